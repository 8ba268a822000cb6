/*
 * Turns the text of a rule file into a flat list of coded tokens and hands them out one at a time.
 * Loading copies the text into a buffer closed by a NUL, lets the parser cut it, and gives each
 * raw token its final code through the keyword and built-in maps. Readers bring their own position
 * and push-back flag, but the current token belongs to the tokenizer, so the text, line and place
 * queries describe the last token delivered to any reader. Loading comes before reading, because
 * it replaces the list.
 */
#include "domain/rules/CTokenizer.h"

#include "domain/rules/CRuleRunBudget.h"
#include "domain/rules/LanguageTables.h"
#include "domain/rules/RuleCodes.h"
#include "foundation/CBriselLog.h"
#include "foundation/CMessageList.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace TSLY::Domain::Rules {

namespace {

struct Operator {
    const char* text;
    int code;
};

// A code added here needs a bit of OPERATOR_MASK, otherwise Classify turns the token into
// TOKEN_OTHER.
const Operator OPERATORS[] = {
    {"||", OP_OR},          {"&&", OP_AND},
    {"(", OP_OPEN_PAREN},   {")", OP_CLOSE_PAREN},
    {"{", OP_OPEN_BRACE},   {"}", OP_CLOSE_BRACE},
    {",", OP_COMMA},        {";", OP_SEMICOLON},
    {"[", OP_OPEN_BRACKET}, {"]", OP_CLOSE_BRACKET},
    {"!", OP_NOT},          {"==", OP_EQ},
    {"!=", OP_NE},          {"<", OP_LT},
    {"<=", OP_LE},          {">", OP_GT},
    {">=", OP_GE},          {"/*", OP_BLOCK_OPEN},
    {"*/", OP_BLOCK_CLOSE}, {"//", OP_LINE_COMMENT},
    {"#", OP_HASH},         {"->", OP_ARROW},
    {"%", OP_PERCENT},
};

// When a name occurs twice in the table, emplace keeps the code of the first entry.
std::unordered_map<std::string, int> BuildMap(std::span<const LanguageWord> table) {
    std::unordered_map<std::string, int> map;
    for (const LanguageWord& word : table)
        map.emplace(word.name, word.code);
    return map;
}

// The whole file, or false with errno's text when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<char>& out, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    out.clear();
    char chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The text is taken before close, which may overwrite errno.
            reason = std::strerror(errno);
            ::close(fd);
            // Drops the chunks read so far, so a failure halfway does not leave part of a file in
            // the caller's buffer.
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

} // namespace

const std::unordered_map<std::string, int>& KeywordMap() {
    static const std::unordered_map<std::string, int> map = BuildMap(KeywordTable());
    return map;
}

const std::unordered_map<std::string, int>& BuiltinMap() {
    static const std::unordered_map<std::string, int> map = BuildMap(BuiltinTable());
    return map;
}

CTokenizer::CTokenizer() : m_pParser(std::make_unique<CParser>()) {
    m_pParser->SetCodes(TOKEN_IDENTIFIER, TOKEN_INTEGER, TOKEN_REAL, TOKEN_HEX, TOKEN_STRING, TOKEN_OTHER);
    for (const Operator& op : OPERATORS)
        m_pParser->RegisterOperator(op.text, op.code);
    m_pParser->SetTabWidth(8);
}

CTokenizer::~CTokenizer() = default;

bool CTokenizer::LoadFile(const std::string& path) {
    m_strFileName = path;
    std::string reason;
    if (!ReadWholeFile(path, m_buffer, reason)) {
        // An unreadable file runs as an empty one; its text must never reach the interpreter.
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR, "CTokenizer::LoadFile. Couldn't read the rule file %s: %s", path, reason);
        m_buffer.clear();
        m_buffer.push_back('\0');
        m_tokens.clear();
        m_pCurrent = nullptr;
        return false;
    }
    m_buffer.push_back('\0');
    TokenizeAll();
    return true;
}

void CTokenizer::LoadText(const std::string& fileName, const std::string& text) {
    m_strFileName = fileName;
    m_buffer.assign(text.begin(), text.end());
    m_buffer.push_back('\0');
    TokenizeAll();
}

void CTokenizer::TokenizeAll() {
    m_tokens.clear();
    // The pointer aims into m_tokens, which was just emptied and will reallocate as it grows.
    m_pCurrent = nullptr;
    // The length leaves out the closing NUL, so it is not scanned as text.
    m_pParser->SetBuffer(m_buffer.data(), m_buffer.size() - 1);
    while (std::unique_ptr<CToken> raw = m_pParser->NextToken()) {
        if (raw->code == OP_LINE_COMMENT) {
            m_pParser->SkipLine();
            continue;
        }
        m_tokens.push_back(CRuleToken{Classify(*raw), raw->line, raw->Text()});
    }
}

// Keywords win over built-ins when a word is in both maps. A table code of 0 counts as no match,
// so such a word falls through and ends as a plain identifier.
int CTokenizer::Classify(const CToken& raw) const {
    const int code = raw.code;
    if (code == TOKEN_IDENTIFIER) {
        const std::string text = raw.Text();
        auto keyword = KeywordMap().find(text);
        if (keyword != KeywordMap().end() && keyword->second != 0)
            return keyword->second;
        auto builtin = BuiltinMap().find(text);
        if (builtin != BuiltinMap().end() && builtin->second != 0)
            return builtin->second;
        return TOKEN_IDENTIFIER;
    }
    if (code == TOKEN_INTEGER || code == TOKEN_REAL || code == TOKEN_HEX)
        return code;
    if (static_cast<std::uint32_t>(code) & OPERATOR_MASK)
        return code;
    if (code == TOKEN_STRING)
        return TOKEN_STRING;
    return TOKEN_OTHER;
}

// An expected code of 0 accepts everything. The four class values are bit masks that need only one
// bit in common with the code, while any other value must match exactly.
bool CTokenizer::Accepts(int expected, int code) {
    if (expected == 0)
        return true;
    if (expected == CLASS_LOGICAL || expected == CLASS_BUILTIN || expected == CLASS_KEYWORD ||
        expected == CLASS_RELATION)
        return (static_cast<std::uint32_t>(code) & static_cast<std::uint32_t>(expected)) != 0;
    return code == expected;
}

// A push-back delivers the current token again and leaves the position alone. With three tokens
// the position goes 0, 1, 2, then NO_POSITION as the third is delivered; the fourth call returns 0
// and clears the current token. NO_POSITION therefore does not mean that the last token is still
// unread, and that token can still be pushed back.
int CTokenizer::NextToken(TokenPosition& position, bool& pushBack, int expected) {
    if (pushBack) {
        pushBack = false;
    } else if (position == NO_POSITION || position >= m_tokens.size()) {
        position = NO_POSITION;
        m_pCurrent = nullptr;
        return 0;
    } else {
        m_pCurrent = &m_tokens[position];
        ++position;
        if (position >= m_tokens.size())
            position = NO_POSITION;
    }
    if (!m_pCurrent)
        return 0;
    if (!Accepts(expected, m_pCurrent->code))
        ReportCompilationError();
    return m_pCurrent->code;
}

// The place is the token's index in the list, not its line, so two faults on one line count as
// different places.
std::string CTokenizer::GetPlace() const {
    return m_strFileName + " " +
           (m_pCurrent ? std::to_string(m_pCurrent - m_tokens.data()) : std::string("end"));
}

void CTokenizer::ReportCompilationError() const {
    // A file that restarts meets its faults again at every pass: each is shown once in a run.
    if (!CRuleRunBudget::FirstTime("compilation error " + GetPlace()))
        return;
    CMessageList* messages = CMessageList::GetInstance();
    std::string reinstall;
    messages->GetMessage("ERR_MSG_REINSTALL", reinstall);
    std::vector<std::string> arguments{m_strFileName, GetLineText(), GetTokenText(), reinstall};
    std::string text;
    messages->GetMessage("ERR_MSG_COMPILATION_ERROR", arguments, text);
    messages->DisplayErrorMessage(text);
}

} // namespace TSLY::Domain::Rules
