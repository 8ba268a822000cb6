#pragma once
// A document from outside the installation read from its file as the parser asks for it, within
// the document bound (platform/DocumentLimits.h): the file is never held whole, however large.
#include <xercesc/sax/InputSource.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace TSLY::Platform {

class DocumentFileSource : public xercesc::InputSource {
public:
    // Opens the file; the path is the document's system id, beside which relative names resolve.
    explicit DocumentFileSource(const std::string& path);
    ~DocumentFileSource() override;
    DocumentFileSource(const DocumentFileSource&) = delete;
    DocumentFileSource& operator=(const DocumentFileSource&) = delete;

    // Each stream reads the file from its start.
    xercesc::BinInputStream* makeStream() const override;

    // Whether the file could be read (a regular file within the bound).
    bool Opened() const;
    // The file's size when it was opened.
    std::uint64_t Bytes() const { return m_nBytes; }
    // Why the file is not read whole, for the user: it cannot be opened, a read failed, or it grew
    // past the bound while read. Empty while it is read as it is.
    const std::string& Refusal() const { return *m_pRefusal; }

private:
    int m_fd = -1;
    std::uint64_t m_nBytes = 0;
    // Shared with the streams, which the parser owns and may outlive this source.
    std::shared_ptr<std::string> m_pRefusal;
};

} // namespace TSLY::Platform
