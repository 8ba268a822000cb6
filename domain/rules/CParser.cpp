/*
 * Hands out tokens on demand: the constructor fills a table of class bits, and NextToken passes
 * over white space, looks up the next character and calls the reader that suits it. The readers
 * share the current pointer, line and column, begin a token with Start and set its length before
 * returning. Codes and operators must be set before reading, because a token takes its code as it
 * is read. SetBuffer can be called again to begin another text with the same table.
 */
#include "domain/rules/CParser.h"

namespace TSLY::Domain::Rules {

CParser::CParser() {
    for (int c = 'A'; c <= 'Z'; ++c) {
        m_classes[c] |= WORD_START | WORD_PART;
        m_classes[c + ('a' - 'A')] |= WORD_START | WORD_PART;
    }
    m_classes['_'] |= WORD_START | WORD_PART;
    for (int c = '0'; c <= '9'; ++c)
        m_classes[c] |= WORD_PART | NUMBER_START | DIGIT | HEX_DIGIT;
    for (int c = 'A'; c <= 'F'; ++c) {
        m_classes[c] |= HEX_DIGIT;
        m_classes[c + ('a' - 'A')] |= HEX_DIGIT;
    }
    m_classes['.'] |= DECIMAL_POINT;
    m_classes['0'] |= HEX_PREFIX1;
    m_classes['x'] |= HEX_PREFIX2;
    m_classes['X'] |= HEX_PREFIX2;
    m_classes['"'] |= STRING_OPEN | STRING_CLOSE;
    m_classes['~'] |= STRING_LINE_BREAK;
    m_classes[' '] |= BLANK;
    m_classes['\t'] |= BLANK;
    m_classes['\n'] |= LINE_END;
    m_classes['\r'] |= CARRIAGE_RETURN;
    m_classes[26] |= END_OF_FILE_MARK;
}

void CParser::SetCodes(int word, int integer, int real, int hex, int string, int other) {
    m_nWordCode = word;
    m_nIntegerCode = integer;
    m_nRealCode = real;
    m_nHexCode = hex;
    m_nStringCode = string;
    m_nOtherCode = other;
}

// A character may gain both operator classes: with "<" and "<=" registered, "<" is a single
// operator and also starts a double one. Registering the same text again replaces its code.
void CParser::RegisterOperator(const std::string& text, int code) {
    if (text.empty())
        return;
    if (text.size() == 1) {
        m_operators1[text] = code;
        m_classes[static_cast<unsigned char>(text[0])] |= OPERATOR1;
    } else {
        m_operators2[text] = code;
        m_classes[static_cast<unsigned char>(text[0])] |= OPERATOR2_START;
    }
}

void CParser::SetBuffer(char* text, size_t length) {
    m_nLine = 1;
    m_nColumn = 1;
    if (!text || length == 0) {
        m_pStart = m_pCurrent = m_pLast = nullptr;
        return;
    }
    m_pStart = m_pCurrent = text;
    // The last pointer is inclusive, so the end is reached once the current pointer has passed it:
    // for 5 characters it is text + 4.
    m_pLast = text + length - 1;
}

// Does not test for the end or for line feeds, so callers check first and count lines themselves.
void CParser::Advance(int count) {
    m_pCurrent += count;
    m_nColumn += count;
}

std::unique_ptr<CToken> CParser::Start(int code) {
    auto token = std::make_unique<CToken>();
    token->code = code;
    token->text = m_pCurrent;
    token->line = m_nLine;
    token->column = m_nColumn;
    return token;
}

std::unique_ptr<CToken> CParser::NextToken() {
    while (!AtEnd() && (GetClass(*m_pCurrent) & WHITE_SPACE)) {
        if (*m_pCurrent == '\n') {
            ++m_nLine;
            // Column 0 becomes 1 in the step shared by all white space below.
            m_nColumn = 0;
        } else if (*m_pCurrent == '\t') {
            m_nColumn += m_nTabWidth;
        }
        ++m_nColumn;
        ++m_pCurrent;
    }
    if (AtEnd())
        return nullptr;
    const std::uint32_t cls = GetClass(*m_pCurrent);
    // The order decides when a character has several classes: an operator that begins with a
    // letter would be read as a word.
    if (cls & WORD_START)
        return ReadWord();
    if (cls & NUMBER_START)
        return ReadNumber();
    if (cls & (OPERATOR2_START | OPERATOR1))
        return ReadOperator();
    if (cls & STRING_OPEN)
        return ReadString();
    return ReadOther();
}

std::unique_ptr<CToken> CParser::ReadWord() {
    auto token = Start(m_nWordCode);
    Advance();
    while (!AtEnd() && (GetClass(*m_pCurrent) & WORD_PART))
        Advance();
    token->length = static_cast<int>(m_pCurrent - token->text);
    return token;
}

std::unique_ptr<CToken> CParser::ReadNumber() {
    auto token = Start(m_nIntegerCode);
    // The check for a second character keeps a "0" at the very end from reading past the buffer.
    // "0x1F" gives a hex token of length 4, "12.5" a real one.
    if ((GetClass(*m_pCurrent) & HEX_PREFIX1) && Has(m_pCurrent + 1) &&
        (GetClass(m_pCurrent[1]) & HEX_PREFIX2)) {
        token->code = m_nHexCode;
        Advance(2);
        while (!AtEnd() && (GetClass(*m_pCurrent) & HEX_DIGIT))
            Advance();
    } else {
        Advance();
        while (!AtEnd() && (GetClass(*m_pCurrent) & DIGIT))
            Advance();
        if (!AtEnd() && (GetClass(*m_pCurrent) & DECIMAL_POINT)) {
            token->code = m_nRealCode;
            Advance();
            while (!AtEnd() && (GetClass(*m_pCurrent) & DIGIT))
                Advance();
        }
    }
    token->length = static_cast<int>(m_pCurrent - token->text);
    return token;
}

std::unique_ptr<CToken> CParser::ReadOperator() {
    // The pair is tried first, so "<=" is not split into "<" and "=". A code of 0 counts as
    // unregistered and falls through to the single operator.
    if ((GetClass(*m_pCurrent) & OPERATOR2_START) && Has(m_pCurrent + 1)) {
        auto it = m_operators2.find(std::string(m_pCurrent, 2));
        if (it != m_operators2.end() && it->second != 0) {
            auto token = Start(it->second);
            token->length = 2;
            Advance(2);
            return token;
        }
    }
    if (GetClass(*m_pCurrent) & OPERATOR1) {
        auto it = m_operators1.find(std::string(1, *m_pCurrent));
        auto token = Start(it != m_operators1.end() ? it->second : m_nOtherCode);
        token->length = 1;
        Advance();
        return token;
    }
    return ReadOther();
}

std::unique_ptr<CToken> CParser::ReadString() {
    // Stepping first keeps the quote out of the token: "ab" in quotes gives length 2.
    Advance(); // the opening quote
    auto token = Start(m_nStringCode);
    while (true) {
        if (AtEnd()) {
            token->code = m_nOtherCode;
            token->length = static_cast<int>(m_pCurrent - token->text);
            return token;
        }
        const std::uint32_t cls = GetClass(*m_pCurrent);
        if (cls & STRING_CLOSE) {
            token->length = static_cast<int>(m_pCurrent - token->text);
            Advance();
            return token;
        }
        // A literal may not run over a line end; it comes back with the other code, as it does at
        // the end of the text.
        if (*m_pCurrent == '\n') {
            token->code = m_nOtherCode;
            token->length = static_cast<int>(m_pCurrent - token->text);
            ++m_pCurrent;
            ++m_nLine;
            m_nColumn = 1;
            return token;
        }
        // Done after the line-end test, so the new line feed neither ends the literal nor raises
        // the line number.
        if (cls & STRING_LINE_BREAK)
            *m_pCurrent = '\n';
        Advance();
    }
}

std::unique_ptr<CToken> CParser::ReadOther() {
    auto token = Start(m_nOtherCode);
    // Takes one character unconditionally, so each call moves forward.
    Advance();
    while (!AtEnd() && !(GetClass(*m_pCurrent) & WHITE_SPACE))
        Advance();
    token->length = static_cast<int>(m_pCurrent - token->text);
    return token;
}

void CParser::SkipLine() {
    while (!AtEnd()) {
        const char c = *m_pCurrent++;
        if (c == '\n')
            break;
    }
    ++m_nLine;
    m_nColumn = 1;
}

} // namespace TSLY::Domain::Rules
