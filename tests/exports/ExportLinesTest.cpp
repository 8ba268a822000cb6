// The builders of the text exports: cell separators and quoting, fitted columns, 8-bit text and
// the one-piece write.
#include "document/CCsvLine.h"
#include "document/CTextLine.h"
#include "document/IPersistent.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using TSLY::Document::CCsvLine;
using TSLY::Document::CTextLine;

namespace {

// Drives the two line builders on their own, without a cart or a document: cells or fields go in,
// and the text gathered so far is compared byte for byte. A comma-separated case carries a
// function instead of plain arguments, because the result depends on the order of cells, empty
// cells and line ends; a fitted-column case needs just the arguments of one call. Each case gets a
// fresh builder, so no separator state carries over. The last test sends gathered text to disk and
// checks both the returned status and the file.
struct CsvCase {
    const char* name;
    std::function<void(CCsvLine&)> build;
    std::string expected;
};

TEST(CsvLine, CellsKeepTheirPlacesAndReadBackAsWritten) {
    const std::vector<CsvCase> cases = {
        {"comma quoted", [](CCsvLine& l) { l.AddCell("a,b"); }, "\"a,b\""},
        {"blanks and tabs trimmed", [](CCsvLine& l) { l.AddCell(" \t x\t "); }, "x"},
        {"three empty cells", [](CCsvLine& l) { l.AddCell(""), l.AddCell(""), l.AddCell(""); }, ",,"},
        {"empty first cell keeps its separator",
         [](CCsvLine& l) { l.AddCell(""), l.AddCell("part"), l.AddCell("2"); }, ",part,2"},
        {"empty first cell after a line end",
         [](CCsvLine& l) { l.AddCell("a"), l.EndLine(), l.AddCell(""), l.AddCell("b"); }, "a\r\n,b"},
        {"quotes doubled", [](CCsvLine& l) { l.AddCell("2U \"rack\""); }, "\"2U \"\"rack\"\"\""},
        {"control characters one blank, a row one line",
         [](CCsvLine& l) { l.AddCell("one\r\ntwo"), l.AddCell("x\ny\t\x01z\x7F"), l.AddCell("\x81"); },
         "one two,x y z,"},
        // A spreadsheet runs such a cell: it is text behind an apostrophe. Numbers stay numbers.
        {"formulas shown as text",
         [](CCsvLine& l) {
             // Blanks are trimmed before the first character is examined, so " -2+3" and a tab
             // before "=x" are caught too. A lone "-" is no number and also gets the apostrophe,
             // which goes inside the quotes.
             l.AddCell("=1+2"), l.AddCell("+1-555"), l.AddCell(" -2+3"), l.AddCell("@SUM(A1)"),
                 l.AddCell("=\"a,b\""), l.AddCell("-"), l.AddCell("\t=x");
         },
         "\"'=1+2\",\"'+1-555\",\"'-2+3\",\"'@SUM(A1)\",\"'=\"\"a,b\"\"\",\"'-\",\"'=x\""},
        {"numbers stay numbers",
         [](CCsvLine& l) {
             // "-0,5" counts as a number with a decimal comma: it is quoted for its comma but gets
             // no apostrophe. In "a=b" the sign is not at the start, so the cell stays bare.
             l.AddCell("-5"), l.AddCell("-12.50"), l.AddCell("+42"), l.AddCell("-1.5e3"), l.AddCell("-0,5"),
                 l.AddCell("a=b");
         },
         "-5,-12.50,+42,-1.5e3,\"-0,5\",a=b"},
        {"empty cells at the start",
         [](CCsvLine& l) { l.EndLine(), l.AddEmptyCell(), l.AddEmptyCell(), l.AddCell("x"); }, "\r\n,,,x"},
        {"empty cells inside a row",
         [](CCsvLine& l) {
             // An empty cell adds one comma wherever it stands, and the next cell adds its own
             // separator unless it opens the row. Here that gives two commas plus the one before
             // 9; in the case above, x lands in the fourth column.
             l.AddCell("d"), l.AddCell("p"), l.AddCell("3"), l.AddEmptyCell(), l.AddEmptyCell(),
                 l.AddCell("9");
         },
         "d,p,3,,,9"},
        {"8-bit text", [](CCsvLine& l) { l.AddCell("Caf\xC3\xA9 \xE2\x82\xAC"); }, "Caf\xE9 \x80"},
    };
    for (const CsvCase& c : cases) {
        CCsvLine line;
        c.build(line);
        EXPECT_EQ(line.GetText(), c.expected) << c.name;
    }
}

struct FieldCase {
    std::string text;
    std::string suffix;
    short alignment;
    int width;
    std::string expected;
};

// A text that is too long keeps its first width - 1 characters and its very last one: "12345" in 4
// becomes "1235". Alignment 1 pads on the right, 2 on the left, and the suffix comes on top of the
// width.
TEST(TextLine, FieldsAreFittedToTheirWidth) {
    const std::vector<FieldCase> cases = {
        {"abcdefghij", "|", 1, 4, "abcj|"},
        {"ab", "|", 2, 4, "  ab|"},
        {"ab", "|", 1, 4, "ab  |"},
        {" ab ", "|", 1, 2, "ab|"},
        {"12", "|", 2, 4, "  12|"},
        {"12345", "|", 2, 4, "1235|"},
        // Widths count characters, not the bytes of their UTF-8 form.
        {"\xC3\xA9t\xC3\xA9", "|", 2, 4, " \xE9t\xE9|"},
        // A line end inside a text never breaks the row.
        {"a\r\nb\tc\x02", "|", 1, 6, "a b c |"},
    };
    for (const FieldCase& c : cases) {
        CTextLine line;
        line.AddField(c.text, c.suffix, c.alignment, c.width);
        EXPECT_EQ(line.GetText(), c.expected) << c.text << " in " << c.width;
    }
    CTextLine line;
    line.AddColumn("", "", 1, 3);
    line.AddColumn("   ", "|", 2, 2);
    // Zero repetitions still write the suffix, which is the single dash before the line end.
    line.AddRepeated('-', "-", 0);
    line.EndLine();
    EXPECT_EQ(line.GetText(), "    " + std::string("  |") + "-\r\n");
}

TEST(ExportLines, FlushWritesTheBytesOnceAndFailsWithoutTouchingAnOldFile) {
    TSLY::Test::TempDir dir;
    CCsvLine csv;
    csv.AddCell("a");
    csv.EndLine();
    const auto target = dir / "quote.csv";
    EXPECT_EQ(csv.Flush(target.string()), TSLY::Document::STORAGE_DONE);
    EXPECT_EQ(TSLY::Test::ReadFile(target), "a\r\n");

    TSLY::Test::WriteFile(dir / "old.txt", "old");
    // The folder stays writable, so it is the file's own mode that has to stop the write.
    std::filesystem::permissions(dir / "old.txt", std::filesystem::perms::owner_read);
    CTextLine text;
    text.AddText("new");
    EXPECT_EQ(text.Flush((dir / "old.txt").string()), TSLY::Document::STORAGE_FAILED);
    EXPECT_EQ(TSLY::Test::ReadFile(dir / "old.txt"), "old");
    // A missing folder is not created; the caller learns of it from the status.
    EXPECT_EQ(text.Flush((dir / "missing" / "q.txt").string()), TSLY::Document::STORAGE_FAILED);
}

} // namespace
