#pragma once
// The rule language's lexical scanner: cuts one file's text into raw tokens by a table of
// character classes. It knows nothing of keywords; the tokenizer sets its codes and operators.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace TSLY::Domain::Rules {

// A raw token: points into the scanned text, which the tokenizer owns.
struct CToken {
    int code = 0;
    const char* text = nullptr;
    int length = 0;
    int line = 1;
    int column = 1;
    std::string Text() const { return std::string(text, static_cast<size_t>(length)); }
};

class CParser {
public:
    // Character classes; a character may carry several.
    static constexpr std::uint32_t WORD_START = 0x1;
    static constexpr std::uint32_t WORD_PART = 0x2;
    static constexpr std::uint32_t STRING_OPEN = 0x10;
    static constexpr std::uint32_t STRING_CLOSE = 0x20;
    static constexpr std::uint32_t NUMBER_START = 0x100;
    static constexpr std::uint32_t DIGIT = 0x200;
    static constexpr std::uint32_t DECIMAL_POINT = 0x400;
    static constexpr std::uint32_t HEX_PREFIX1 = 0x1000;
    static constexpr std::uint32_t HEX_PREFIX2 = 0x2000;
    static constexpr std::uint32_t HEX_DIGIT = 0x4000;
    static constexpr std::uint32_t OPERATOR1 = 0x100000;
    static constexpr std::uint32_t OPERATOR2_START = 0x200000;
    static constexpr std::uint32_t STRING_LINE_BREAK = 0x400000;
    static constexpr std::uint32_t BLANK = 0x1000000;
    static constexpr std::uint32_t LINE_END = 0x2000000;
    static constexpr std::uint32_t CARRIAGE_RETURN = 0x4000000;
    static constexpr std::uint32_t END_OF_FILE_MARK = 0x8000000;
    static constexpr std::uint32_t WHITE_SPACE = 0xf000000;

    CParser();

    void SetCodes(int word, int integer, int real, int hex, int string, int other);
    void SetTabWidth(int width) { m_nTabWidth = width; }
    void RegisterOperator(const std::string& text, int code);
    // The text must stay alive and unmoved while tokens are read; "~" inside string literals
    // is turned into a line feed in place.
    void SetBuffer(char* text, size_t length);
    // The next raw token, or null when only white space is left.
    std::unique_ptr<CToken> NextToken();
    void SkipLine();

    std::uint32_t GetClass(char c) const { return m_classes[static_cast<unsigned char>(c)]; }

private:
    bool AtEnd() const { return m_pCurrent == nullptr || m_pCurrent > m_pLast; }
    bool Has(const char* p) const { return p && p <= m_pLast; }
    void Advance(int count = 1);
    std::unique_ptr<CToken> Start(int code);
    std::unique_ptr<CToken> ReadWord();
    std::unique_ptr<CToken> ReadNumber();
    std::unique_ptr<CToken> ReadOperator();
    std::unique_ptr<CToken> ReadString();
    std::unique_ptr<CToken> ReadOther();

    int m_nColumn = 1;
    int m_nLine = 1;
    char* m_pStart = nullptr;
    char* m_pCurrent = nullptr;
    char* m_pLast = nullptr;
    int m_nWordCode = 1;
    int m_nIntegerCode = 16;
    int m_nRealCode = 17;
    int m_nHexCode = 18;
    int m_nStringCode = 2;
    int m_nOtherCode = 0;
    int m_nTabWidth = 4;
    std::array<std::uint32_t, 256> m_classes{};
    std::map<std::string, int> m_operators1;
    std::map<std::string, int> m_operators2;
};

} // namespace TSLY::Domain::Rules
