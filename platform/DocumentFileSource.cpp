/*
 * Feeds a file to the XML parser in chunks. The source opens the file once, and each makeStream
 * call gives out a stream with its own duplicate of that descriptor and its own position. Source
 * and streams share one refusal text: the first failure fills it, and from then on their streams
 * report the end of input. To the parser this looks like a file that simply ends, so the refusal
 * has to be looked at after the parse to tell a cut file from a whole one.
 */
#include "platform/DocumentFileSource.h"

#include "platform/DocumentLimits.h"
#include "platform/FileAccess.h"
#include "platform/XercesScope.h"

#include <xercesc/util/BinInputStream.hpp>

#include <cerrno>
#include <system_error>
#include <unistd.h>

XERCES_CPP_NAMESPACE_USE

namespace TSLY::Platform {
namespace {

class BoundedFileStream : public BinInputStream {
public:
    // The duplicate lets the stream go on reading after the source has closed its own descriptor.
    BoundedFileStream(int fd, std::shared_ptr<std::string> refusal)
        : m_fd(::dup(fd)), m_pRefusal(std::move(refusal)) {
        if (m_fd < 0)
            Refuse(std::error_code(errno, std::generic_category()).message());
    }
    ~BoundedFileStream() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BoundedFileStream(const BoundedFileStream&) = delete;
    BoundedFileStream& operator=(const BoundedFileStream&) = delete;

    XMLFilePos curPos() const override { return m_nRead; }
    const XMLCh* getContentType() const override { return nullptr; }

    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override {
        if (m_fd < 0 || !m_pRefusal->empty())
            return 0;
        while (true) {
            // Positioned reads: every stream of the source starts at the file's start.
            const ssize_t n = ::pread(m_fd, toFill, maxToRead, static_cast<off_t>(m_nRead));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                Refuse(std::error_code(errno, std::generic_category()).message());
                return 0;
            }
            // Here n is zero or more, and zero is the file's end. A file of exactly the bound
            // passes; one byte more is refused and the chunk that brought it is dropped.
            m_nRead += static_cast<std::uint64_t>(n);
            // A file that grew past the bound since it was opened ends here, and is refused.
            if (m_nRead > MAX_DOCUMENT_BYTES) {
                Refuse(LargerThan(MAX_DOCUMENT_BYTES));
                return 0;
            }
            return static_cast<XMLSize_t>(n);
        }
    }

private:
    void Refuse(const std::string& reason) {
        if (m_pRefusal->empty())
            *m_pRefusal = reason;
    }

    int m_fd;
    std::uint64_t m_nRead = 0;
    std::shared_ptr<std::string> m_pRefusal;
};

} // namespace

DocumentFileSource::DocumentFileSource(const std::string& path)
    : m_pRefusal(std::make_shared<std::string>()) {
    setSystemId(XStr(path).get());
    // A failure does not throw: the descriptor is -1, the reason is in the refusal text and
    // makeStream returns null.
    m_fd = OpenRegularFile(path, MAX_DOCUMENT_BYTES, m_nBytes, *m_pRefusal);
}

DocumentFileSource::~DocumentFileSource() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DocumentFileSource::Opened() const {
    return m_fd >= 0;
}

BinInputStream* DocumentFileSource::makeStream() const {
    if (m_fd < 0)
        return nullptr;
    return new BoundedFileStream(m_fd, m_pRefusal);
}

} // namespace TSLY::Platform
