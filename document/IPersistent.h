#pragma once
// The base of every format the file manager reads or writes: the solution file, the quote exports
// and the clipboard payloads. A storage is made for one operation, run once and deleted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBriselDoc;

namespace TSLY::Domain::Component {
class IComponent;
}
namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Document {

// Result codes of storages and of the file manager.
enum StorageResult : std::uint32_t {
    STORAGE_DONE = 0x20000001,
    STORAGE_NOT_SUPPORTED = 0x20000002, // or nothing to do
    STORAGE_CANCELLED = 0x20000003,     // the user cancelled (file manager)
    STORAGE_PAYLOAD_UNREADABLE = 0x1000000C,
    STORAGE_LOAD_FIRST = 0x1000000E, // 0x1000000E..0x10000012: load results of a solution file
    STORAGE_LOAD_FAILED = 0x1000000F,
    STORAGE_LOAD_LAST = 0x10000012,
    STORAGE_FAILED = 0x10000013,              // also: no storage for the type
    STORAGE_LOAD_NOT_A_SOLUTION = 0x10000014, // the file is damaged or no solution file at all
    // Some suites were not opened (the storage told the user): a partial load like 0x10000010.
    STORAGE_LOAD_SUITES_LEFT_OUT = 0x10000015,
};

// Something a derived storage attaches; destroyed with the storage.
struct IOwnedObject {
    virtual ~IOwnedObject() = default;
};

class IPersistent {
public:
    using Components = std::vector<TSLY::Domain::Component::IComponent*>;

    // The document the storage works on (none without one); the status starts at 0.
    explicit IPersistent(CBriselDoc* document) : m_pDocument(document) {}
    virtual ~IPersistent() = default;
    IPersistent(const IPersistent&) = delete;
    IPersistent& operator=(const IPersistent&) = delete;

    // Payload writers and readers; the base does nothing.
    virtual std::uint32_t WriteDragData(const Components& /*components*/, std::string& /*payload*/) {
        return STORAGE_NOT_SUPPORTED;
    }
    virtual std::uint32_t WriteCopyData(const Components& /*components*/, std::string& /*payload*/) {
        return STORAGE_NOT_SUPPORTED;
    }
    virtual void ReadConnections(const std::string& /*payload*/) {}
    // The components read from a payload for the configuration they are to land in; none from
    // the base.
    virtual Components ReadData(const std::string& /*payload*/, bool /*flag*/,
                                TSLY::Domain::Configurator::CConfiguration* /*into*/) {
        return {};
    }

    virtual std::uint32_t GetStatus() const { return m_nStatus; }
    virtual std::uint32_t LoadFile(const std::string& path) = 0;
    // Writes the whole file at once; a failed write leaves any old file as it was.
    virtual std::uint32_t SaveFile(const std::string& path) = 0;
    // The base keeps only the two codes of a failed load.
    virtual void SetStatus(std::uint32_t code) {
        if (code == 0x1000000E || code == STORAGE_LOAD_FAILED) {
            m_nStatus = code;
        }
    }

    // Why the last SaveFile wrote nothing, or why the last LoadFile found no solution file in the
    // file, for the user; empty when no reason is known.
    const std::string& GetFailureReason() const { return m_strFailure; }

    CBriselDoc* GetDocument() const { return m_pDocument; }
    void SetOwnedObject(std::unique_ptr<IOwnedObject> object) { m_pOwned = std::move(object); }
    IOwnedObject* GetOwnedObject() const { return m_pOwned.get(); }

protected:
    std::uint32_t m_nStatus = 0;
    std::string m_strFailure;

private:
    CBriselDoc* m_pDocument;
    std::unique_ptr<IOwnedObject> m_pOwned;
};

} // namespace TSLY::Document
