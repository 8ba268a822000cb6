#pragma once
// Small Xerces helpers shared by the platform and foundation code.
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <memory>
#include <string>

namespace TSLY::Platform {

// Keeps the parser library started for the scope; the library counts nested starts.
class XercesScope {
public:
    XercesScope() { xercesc::XMLPlatformUtils::Initialize(); }
    ~XercesScope() { xercesc::XMLPlatformUtils::Terminate(); }
    XercesScope(const XercesScope&) = delete;
    XercesScope& operator=(const XercesScope&) = delete;
};

// UTF-8 text to the parser's UTF-16, whole (never cut).
class XStr {
public:
    explicit XStr(const std::string& text);
    explicit XStr(const char* text) : XStr(std::string(text ? text : "")) {}
    const XMLCh* get() const { return m_data.get(); }

private:
    std::unique_ptr<XMLCh[]> m_data;
};

// The parser's UTF-16 to UTF-8; null gives an empty string, half a surrogate pair U+FFFD.
std::string ToUtf8(const XMLCh* text);
std::string ToUtf8(const XMLCh* text, std::size_t length);
// A parser name against an ASCII word, ignoring ASCII case (null is the empty name).
bool NameIsNoCase(const XMLCh* name, const char* word);
// The same into out, replacing its text and reusing its room.
void ToUtf8(const XMLCh* text, std::size_t length, std::string& out);
// The pieces of that conversion, for text converted piece by piece: a code point as UTF-8 at
// out (at most four bytes; the end of what was written), and the ASCII head of a text narrowed
// into out, eight units at a time where the processor can (the number of units narrowed).
char* PutUtf8(char* out, char32_t cp);
std::size_t NarrowAscii(const XMLCh* text, std::size_t length, char* out);

} // namespace TSLY::Platform
