#include "platform/XercesScope.h"

#include <xercesc/util/TransService.hpp>

namespace TSLY::Platform {

XStr::XStr(const std::string& text) {
    try {
        xercesc::TranscodeFromStr from(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
        const XMLSize_t n = from.length();
        m_data = std::make_unique<XMLCh[]>(n + 1);
        std::char_traits<XMLCh>::copy(m_data.get(), from.str(), n);
        m_data[n] = 0;
        return;
    } catch (...) {
    }
    // Not UTF-8: take the bytes as Windows-era single-byte text (Latin-1).
    m_data = std::make_unique<XMLCh[]>(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i)
        m_data[i] = static_cast<unsigned char>(text[i]);
    m_data[text.size()] = 0;
}

std::string ToUtf8(const XMLCh* text) {
    if (!text || !*text)
        return {};
    xercesc::TranscodeToStr to(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(to.str()), to.length());
}

} // namespace TSLY::Platform
