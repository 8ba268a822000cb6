// Rule text to tokens: codes, texts and lines, with the scanner's pitfalls.
#include "RulesTestEnv.h"

#include "domain/rules/CParser.h"
#include "domain/rules/LanguageTables.h"
#include "domain/rules/RuleCodes.h"

#include <set>

using namespace TSLY::Domain::Rules;

namespace {

// Feeds small rule texts to the scanner and compares what comes out. Scan loads a text into a
// fresh CTokenizer and copies each token's code, text and line into an Expected, so a whole token
// list is checked by one comparison. Columns are not in that list, so they are tested on CParser
// directly. The last two tests step through a file with NextToken, which moves a position along
// and takes a push-back flag and the expected code; the fixture's scripted user records the boxes
// shown, and the tests count them.
struct Expected {
    int code;
    std::string text;
    int line;
    bool operator==(const Expected&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Expected& t) {
    return os << "{" << std::hex << "0x" << t.code << std::dec << ", \"" << t.text << "\", " << t.line << "}";
}

std::vector<Expected> Scan(const std::string& text) {
    CTokenizer file;
    file.LoadText("Scan.rul", text);
    std::vector<Expected> out;
    for (const CRuleToken& token : file.GetTokens())
        out.push_back({token.code, token.text, token.line});
    return out;
}

using ScannerTest = TSLY::Test::RulesTest;

TEST_F(ScannerTest, TextBecomesTokens) {
    const int ID = TOKEN_IDENTIFIER, INT = TOKEN_INTEGER, REAL = TOKEN_REAL, HEX = TOKEN_HEX,
              STR = TOKEN_STRING;
    // Code 0 marks text the scanner could not classify; the token is still delivered with its text
    // and line. So "x=5" gives the identifier x and then "=5" with code 0, while "x = 5" gives a
    // lone "=" with code 0 and the integer 5. String tokens come without their quotes and with ~
    // turned into a line feed; an unclosed one ends at the line end and falls back to code 0.
    const struct {
        const char* name;
        std::string text;
        std::vector<Expected> tokens;
    } cases[] = {
        {"statement",
         "if ( Mode ( A ) ) {\n return EXIT ;\n}",
         {{Keyword::IF, "if", 1},
          {OP_OPEN_PAREN, "(", 1},
          {Builtin::MODE, "Mode", 1},
          {OP_OPEN_PAREN, "(", 1},
          {ID, "A", 1},
          {OP_CLOSE_PAREN, ")", 1},
          {OP_CLOSE_PAREN, ")", 1},
          {OP_OPEN_BRACE, "{", 1},
          {Keyword::RETURN, "return", 2},
          {Keyword::EXIT, "EXIT", 2},
          {OP_SEMICOLON, ";", 2},
          {OP_CLOSE_BRACE, "}", 3}}},
        {"case matters",
         "If IF if place Place",
         {{ID, "If", 1}, {ID, "IF", 1}, {Keyword::IF, "if", 1}, {ID, "place", 1}, {0x20000002, "Place", 1}}},
        {"= and - only start two-character operators",
         "x=5 -1 x = 5",
         {{ID, "x", 1}, {0, "=5", 1}, {0, "-1", 1}, {ID, "x", 1}, {0, "=", 1}, {INT, "5", 1}}},
        {"relations",
         "<= < = >= != == ->",
         {{OP_LE, "<=", 1},
          {OP_LT, "<", 1},
          {0, "=", 1},
          {OP_GE, ">=", 1},
          {OP_NE, "!=", 1},
          {OP_EQ, "==", 1},
          {OP_ARROW, "->", 1}}},
        {"numbers",
         "12 12. 12.5 1.2.3 .5 0x1F",
         {{INT, "12", 1},
          {REAL, "12.", 1},
          {REAL, "12.5", 1},
          {REAL, "1.2", 1},
          {0, ".3", 1},
          {0, ".5", 1},
          {HEX, "0x1F", 1}}},
        {"0x before a blank", "0x 7", {{HEX, "0x", 1}, {INT, "7", 1}}},
        {"0x at the end of the text", "a 0x", {{ID, "a", 1}, {HEX, "0x", 1}}},
        {"0 at the end of the text", "0", {{INT, "0", 1}}},
        {"strings", "\"a~b\" \"x y\"", {{STR, "a\nb", 1}, {STR, "x y", 1}}},
        {"string broken by a line end", "\"ab\ncd", {{0, "ab", 1}, {ID, "cd", 2}}},
        {"string without its closing quote", "a \"open", {{ID, "a", 1}, {0, "open", 1}}},
        {"a quote at the end", "a \"", {{ID, "a", 1}, {0, "", 1}}},
        {"line comment", "a// b c\nd", {{ID, "a", 1}, {ID, "d", 2}}},
        {"comment at the end without a line end", "a // b", {{ID, "a", 1}}},
        {"block comments are not comments",
         "a /* b */ c",
         {{ID, "a", 1}, {0, "/*", 1}, {ID, "b", 1}, {0, "*/", 1}, {ID, "c", 1}}},
        {"other runs to white space", "a.b) c", {{ID, "a", 1}, {0, ".b)", 1}, {ID, "c", 1}}},
        {"high byte", "\xc8x y", {{0, "\xc8x", 1}, {ID, "y", 1}}},
        {"include",
         "#include \"Place.rul\"",
         {{OP_HASH, "#", 1}, {Keyword::INCLUDE, "include", 1}, {STR, "Place.rul", 1}}},
        {"lines count over CR LF and blank lines",
         "a\r\n\r\nb\n\tc",
         {{ID, "a", 1}, {ID, "b", 3}, {ID, "c", 4}}},
        {"empty", "", {}},
        {"white space only", " \t\r\n\x1a", {}},
    };
    for (const auto& c : cases) {
        // The rows share one EXPECT_EQ, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(c.text), c.tokens);
    }
}

TEST_F(ScannerTest, ColumnsCountTabsAsTheTabWidthPlusOne) {
    CParser parser;
    parser.SetCodes(1, 16, 17, 18, 2, 0);
    std::string text = "\tab\n  cd";
    parser.SetBuffer(text.data(), text.size());
    auto first = parser.NextToken();
    ASSERT_TRUE(first);
    // The tab moves the column from 1 to 1 + 4 + 1 = 6, where "ab" starts.
    EXPECT_EQ(first->column, 6); // tab width 4, plus one, from column 1
    EXPECT_EQ(first->code, 1);
    auto second = parser.NextToken();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->line, 2);
    // Columns start again at 1 on each line, so the two blanks put "cd" at 3.
    EXPECT_EQ(second->column, 3);
    EXPECT_FALSE(parser.NextToken());
}

TEST_F(ScannerTest, TablesHoldEveryWordWithItsCode) {
    EXPECT_EQ(KeywordTable().size(), 172u);
    EXPECT_EQ(BuiltinTable().size(), 116u);
    // Sets drop duplicates: a set as large as its table proves that no two words share a code, and
    // a smaller one counts the sharing.
    std::set<int> keywordCodes, builtinCodes;
    for (const LanguageWord& w : KeywordTable())
        keywordCodes.insert(w.code);
    for (const LanguageWord& w : BuiltinTable())
        builtinCodes.insert(w.code);
    EXPECT_EQ(keywordCodes.size(), 172u);
    EXPECT_EQ(builtinCodes.size(), 115u); // two names share one code
    EXPECT_FALSE(keywordCodes.count(0x40000048));
    // A std::set is sorted, so rbegin gives the highest code.
    EXPECT_EQ(*keywordCodes.rbegin(), 0x400000AD);
    EXPECT_EQ(*builtinCodes.rbegin(), 0x2000007A);
    // Scans the word alone and takes the first token's code; at(0) throws when there is no token,
    // which fails the test instead of reading past the end.
    const auto code = [](const std::string& word) { return Scan(word).at(0).code; };
    // The pair behind the 116 names with 115 codes.
    EXPECT_EQ(code("NotPlacedComponentAdded"), code("RestoreComponent"));
    EXPECT_EQ(code("@@IDENTITY"), 0); // not a word of the scanner
    EXPECT_EQ(code("EXTERNAL_COMPONENT"), 0x400000AD);
    EXPECT_EQ(code("SEARCHCONNTYPE"), 0x40000049);
    EXPECT_EQ(code("ExtractBoxes"), 0x2000007A);
    EXPECT_EQ(code("CheckInside"), Builtin::CHECK_INSIDE);
}

TEST_F(ScannerTest, ReadingPastTheEndGivesZeroWithoutABox) {
    auto file = Tokens("a");
    TokenPosition at = file->GetFirstPosition();
    bool pushBack = false;
    EXPECT_EQ(file->NextToken(at, pushBack, TOKEN_IDENTIFIER), TOKEN_IDENTIFIER);
    // The only token is used up, so the expected parenthesis cannot come. The end is reported as
    // 0, not as a mismatch, and asking again gives 0 again.
    EXPECT_EQ(file->NextToken(at, pushBack, OP_CLOSE_PAREN), 0);
    EXPECT_EQ(file->NextToken(at, pushBack, OP_CLOSE_PAREN), 0);
    EXPECT_TRUE(user.shown.empty());
    // With no tokens there is no first position to start from.
    EXPECT_EQ(Tokens("")->GetFirstPosition(), NO_POSITION);
}

TEST_F(ScannerTest, AMismatchShowsOneBoxAndTheTokenIsDelivered) {
    auto file = Tokens("a\n , b");
    TokenPosition at = file->GetFirstPosition();
    bool pushBack = false;
    file->NextToken(at, pushBack, CLASS_BUILTIN); // an identifier where a built-in is expected
    // The second mismatch: the comma is returned as it stands, not the code that was expected, so
    // a caller has to look at the result itself.
    EXPECT_EQ(file->NextToken(at, pushBack, OP_CLOSE_PAREN), OP_COMMA);
    // One box for each of the two calls so far; it has to be an ASSERT because shown[1] is read
    // next.
    ASSERT_EQ(user.shown.size(), 2u);
    EXPECT_EQ(user.shown[1].kind, TSLY::Platform::MessageKind::Error);
    EXPECT_EQ(user.shown[1].text,
              Message("ERR_MSG_COMPILATION_ERROR", {"Test.rul", "2", ",", Message("ERR_MSG_REINSTALL")}));
    // A pushed-back token is checked against the new expectation only.
    pushBack = true;
    EXPECT_EQ(file->NextToken(at, pushBack, OP_COMMA), OP_COMMA);
    // The same flag is passed again without being reset here, yet "b" is delivered: the call that
    // gave the comma back has cleared it. "b" is no keyword, so this call adds the third box; the
    // repeated comma matched and added none.
    EXPECT_EQ(file->NextToken(at, pushBack, CLASS_KEYWORD), TOKEN_IDENTIFIER);
    EXPECT_EQ(user.shown.size(), 3u);
    EXPECT_EQ(file->GetTokenText(), "b");
}

} // namespace
