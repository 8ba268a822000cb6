#pragma once
// One loaded rule file: its text cut into rule tokens, served to interpreters through a
// cursor that each interpreter owns.
#include "domain/rules/CParser.h"
#include "domain/rules/CRuleToken.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace TSLY::Domain::Rules {

// A cursor into a tokenizer's list; NO_POSITION once the list is used up.
using TokenPosition = size_t;
inline constexpr TokenPosition NO_POSITION = static_cast<size_t>(-1);

class CTokenizer {
public:
    CTokenizer();
    ~CTokenizer();
    CTokenizer(const CTokenizer&) = delete;
    CTokenizer& operator=(const CTokenizer&) = delete;

    // Reads and tokenizes the whole file; false when it could not be read (the tokenizer is
    // then empty and the reason logged).
    bool LoadFile(const std::string& path);
    // Tokenizes a text held in memory under the given file name.
    void LoadText(const std::string& fileName, const std::string& text);

    TokenPosition GetFirstPosition() const { return m_tokens.empty() ? NO_POSITION : 0; }
    size_t GetTokenCount() const { return m_tokens.size(); }
    // Delivers the next token and gives its code; a token that does not meet the expected
    // code shows the compilation error box and is delivered all the same.
    int NextToken(TokenPosition& position, bool& pushBack, int expected);

    std::string GetTokenText() const { return m_pCurrent ? m_pCurrent->text : std::string(); }
    std::string GetLineText() const {
        return m_pCurrent ? std::to_string(m_pCurrent->line) : std::string("0");
    }
    int GetTokenCode() const { return m_pCurrent ? m_pCurrent->code : 0; }
    const std::string& GetFileName() const { return m_strFileName; }
    // Where the current token stands: the file and the token's place in it. A restart that meets
    // the same token again is at the same place.
    std::string GetPlace() const;
    const std::vector<CRuleToken>& GetTokens() const { return m_tokens; }

    // Shows "ERR_MSG_COMPILATION_ERROR" for the current token.
    void ReportCompilationError() const;

    static bool Accepts(int expected, int code);

private:
    void TokenizeAll();
    int Classify(const CToken& raw) const;

    std::string m_strFileName;
    std::vector<char> m_buffer; // NUL-terminated
    std::unique_ptr<CParser> m_pParser;
    std::vector<CRuleToken> m_tokens;
    const CRuleToken* m_pCurrent = nullptr;
};

// The two word maps of the language, shared by every tokenizer.
const std::unordered_map<std::string, int>& KeywordMap();
const std::unordered_map<std::string, int>& BuiltinMap();

} // namespace TSLY::Domain::Rules
