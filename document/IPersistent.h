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

// Result codes of storages and of the file manager. The numbers are kept: files and callers
// rely on them.
enum StorageResult : std::uint32_t {
    STORAGE_DONE = 0x20000001,
    STORAGE_NOT_SUPPORTED = 0x20000002, // or nothing to do; for a load: the whole file was read
    STORAGE_CANCELLED = 0x20000003,     // the user cancelled (file manager)
    STORAGE_PAYLOAD_UNREADABLE = 0x1000000C,
    STORAGE_LOAD_VERSION_REFUSED = 0x1000000E, // also: not a solution file's name
    STORAGE_LOAD_FAILED = 0x1000000F,          // nothing recovered
    // Partial loads: the file was read without some of its parts.
    STORAGE_LOAD_COMPONENT_NOT_FOUND = 0x10000010,
    STORAGE_LOAD_CONNECTION_NOT_FOUND = 0x10000011,
    STORAGE_LOAD_END_NOT_FOUND = 0x10000012,   // components and connections not found
    STORAGE_FAILED = 0x10000013,               // also: no storage for the type
    STORAGE_LOAD_NOT_A_SOLUTION = 0x10000014,  // the file is damaged or no solution file at all
    STORAGE_LOAD_SUITES_LEFT_OUT = 0x10000015, // partial: suites past the workspace limit
};

// The whole file is the work now.
constexpr bool IsWholeLoad(std::uint32_t code) {
    return code == STORAGE_DONE || code == STORAGE_NOT_SUPPORTED;
}
// The file is the work now, without some of its parts: a plain Save must not write over it.
constexpr bool IsPartialLoad(std::uint32_t code) {
    return code == STORAGE_LOAD_COMPONENT_NOT_FOUND || code == STORAGE_LOAD_CONNECTION_NOT_FOUND ||
           code == STORAGE_LOAD_END_NOT_FOUND || code == STORAGE_LOAD_SUITES_LEFT_OUT;
}
// An end of a solution file load that the document's commands tell; any other the storage or the
// file manager has told already.
constexpr bool IsLoadResult(std::uint32_t code) {
    return IsWholeLoad(code) || IsPartialLoad(code) || code == STORAGE_CANCELLED ||
           code == STORAGE_LOAD_VERSION_REFUSED || code == STORAGE_LOAD_FAILED ||
           code == STORAGE_LOAD_NOT_A_SOLUTION;
}

// How one load of a solution file ended: the code, why the file held no solution (empty when not
// known) and how many of its suites were not opened.
struct LoadOutcome {
    std::uint32_t code = 0;
    std::string reason;
    int suitesLeftOut = 0;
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
    // The copied connections between the components a paste placed in the configuration.
    virtual void ReadConnections(const std::string& /*payload*/,
                                 TSLY::Domain::Configurator::CConfiguration& /*into*/) {}
    // The components read from a payload for the configuration they are to land in; none from
    // the base.
    virtual Components ReadData(const std::string& /*payload*/, bool /*flag*/,
                                TSLY::Domain::Configurator::CConfiguration& /*into*/) {
        return {};
    }

    virtual std::uint32_t GetStatus() const { return m_nStatus; }
    virtual std::uint32_t LoadFile(const std::string& path) = 0;
    // Writes the whole file at once; a failed write leaves any old file as it was.
    virtual std::uint32_t SaveFile(const std::string& path) = 0;
    // The base keeps only the two codes of a failed load.
    virtual void SetStatus(std::uint32_t code) {
        if (code == STORAGE_LOAD_VERSION_REFUSED || code == STORAGE_LOAD_FAILED) {
            m_nStatus = code;
        }
    }

    // Why the last SaveFile wrote nothing, or why the last LoadFile found no solution file in the
    // file, for the user; empty when no reason is known.
    const std::string& GetFailureReason() const { return m_strFailure; }
    // The message that tells the last failed SaveFile, with the path and the reason as its
    // arguments; empty for the file manager's own ("the file could not be written").
    const std::string& GetFailureMessageKey() const { return m_strFailureKey; }
    // How many suites of the file the last LoadFile did not open; the user is told by the caller.
    virtual int GetSuitesLeftOut() const { return 0; }

    CBriselDoc* GetDocument() const { return m_pDocument; }
    void SetOwnedObject(std::unique_ptr<IOwnedObject> object) { m_pOwned = std::move(object); }
    IOwnedObject* GetOwnedObject() const { return m_pOwned.get(); }

protected:
    std::uint32_t m_nStatus = 0;
    std::string m_strFailure;
    std::string m_strFailureKey;

private:
    CBriselDoc* m_pDocument;
    std::unique_ptr<IOwnedObject> m_pOwned;
};

} // namespace TSLY::Document
