// How a table file's field elements become values: the text the parser gives in pieces,
// the children of list fields, and rows read inside a row that is refused.
#include "TableTestEnv.h"

#include "database/CTData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TSLY::Services::Database;
using TSLY::Test::TableTestEnv;
using TSLY::Test::TableText;

namespace {

std::vector<std::string> Values(const CDField::ChildList* children) {
    std::vector<std::string> out;
    if (children)
        for (const auto& child : *children)
            out.emplace_back(child->GetValue());
    return out;
}

} // namespace

// The parser may cut a text anywhere, a surrogate pair too: the pieces give what the whole
// text would, trimmed as the field says (1 right, 2 left, 3 both).
TEST(TableElementText, PiecesGiveTheWholeTextTrimmed) {
    struct Case {
        std::vector<std::u16string> pieces;
        int trim;
        std::string expected;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const std::string smile = "\xF0\x9F\x98\x80";
    const Case cases[] = {
        {{u"  ab", u"c  "}, 3, "abc"},
        {{u" x "}, 0, " x "},
        {{u"\f x\v"}, 1, "\f x"},
        {{u" \tx \n"}, 2, "x \n"},
        {{u" \r\n\t\f\v "}, 3, ""},
        {{u"caf\u00e9 ", u"\u20ac "}, 1, "caf\xC3\xA9 \xE2\x82\xAC"},
        {{u"a\xD83D", u"\xDE00"
                      u"b"},
         0,
         "a" + smile + "b"},
        {{u"\xD83D", u"", u"\xDE00"}, 0, smile},
        {{u"a\xD83D"}, 0, "a" + replacement},
        {{u"a\xD83D", u"b"}, 0, "a" + replacement + "b"},
        {{u"\xDE00"
          u"a"},
         0,
         replacement + "a"},
        {{u" a\xD83D", u" "}, 3, "a" + replacement},
        // Long pieces, with a first character that is not ASCII before, in and after a run of eight.
        {{u"0123456789abcdefXYZ "}, 1, "0123456789abcdefXYZ"},
        {{u"01234567\u00e9abcdefgh\u00e9"},
         0,
         "01234567\xC3\xA9"
         "abcdefgh\xC3\xA9"},
        {{u"0123\u00e9"
          u"56789abcdef01234567"},
         0,
         "0123\xC3\xA9"
         "56789abcdef01234567"},
        {{u"0123456789abcdef\xD83D", u"\xDE00"
                                     u"0123456789abcdef"},
         0,
         "0123456789abcdef" + smile + "0123456789abcdef"},
    };
    CTDataSlot slot;
    CTDataElement element;
    for (const Case& c : cases) {
        element.Open(&slot);
        for (const auto& piece : c.pieces)
            element.AppendText(piece.data(), piece.size());
        EXPECT_EQ(element.TakeText(c.trim), c.expected) << c.expected;
    }

    // Layout before a child element goes; a high surrogate waiting for its pair ends the text.
    element.Open(&slot);
    element.AppendText(u"ab \n\t", 5);
    element.DropTrailingSpace();
    EXPECT_EQ(element.TakeText(0), "ab");
    element.Open(&slot);
    element.AppendText(u" \xD83D", 2);
    element.DropTrailingSpace();
    element.AppendText(u"\xDE00", 1);
    EXPECT_EQ(element.TakeText(0), " " + smile);
}

// Children of one name keep the order they came in, whichever other names come between and
// in whatever letter case the name is written.
TEST(TableElementText, ListChildrenKeepTheirOrderByName) {
    TableTestEnv env;
    const char* const ddl = R"(<DDL type="base">
    <FIELD name="GlobalId" shortName="gid" description="Global id" type="varchar"/>
    <FIELD name="List" shortName="lst" description="List" type="list">
      <FIELD name="A" shortName="a" description="A" type="varchar"/>
      <FIELD name="B" shortName="b" description="B" type="varchar" optional="true"/>
    </FIELD>
    <KEY name="gid" keyField="gid" priority="primary"/>
  </DDL>)";
    const std::string data = "<DATA><ROW><gid>L-1</gid><lst>\n  <b>1</b>\n  <a>2</a><B>3</B><a> 4 </a>"
                             "<b>5</b></lst></ROW><ROW><gid>L-2</gid><lst><a>6</a></lst></ROW></DATA>";
    CTXmlDb table;
    ASSERT_TRUE(table.LoadDbFile(env.Write("Lists.xml", TableText("Lists", ddl, data)))) << env.LogText();
    CDField* first = table.FindFirstByKey("gid", "L-1")->FindFieldValue("lst");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Values(first->GetChildren("a")), (std::vector<std::string>{"2", " 4 "}));
    EXPECT_EQ(Values(first->GetChildren("B")), (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_EQ(first->GetValue(), "");
    CDField* second = table.FindFirstByKey("gid", "L-2")->FindFieldValue("lst");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Values(second->GetChildren("a")), (std::vector<std::string>{"6"}));
    EXPECT_EQ(second->GetChildren("b"), nullptr);
}

// A refused row that rows were read in stays with the definition's parent rows, so that
// they do not point at a freed row; a refused row without such rows is gone.
TEST(TableElementText, ARefusedRowWithRowsInsideStaysAParentRow) {
    const char* const ddl = R"(<DDL type="base">
    <FIELD name="GlobalId" shortName="gid" description="Global id" type="varchar"/>
    <FIELD name="Name" shortName="nm" description="Name" type="varchar"/>
    <KEY name="gid" keyField="gid" priority="primary"/>
  </DDL>)";
    struct Case {
        const char* data;
        std::size_t parentRows;
    };
    const Case cases[] = {
        {"<DATA><ROW><gid>O-1</gid><ROW><gid>I-1</gid><nm>in</nm></ROW></ROW></DATA>", 1},
        {"<DATA><ROW><gid>O-1</gid></ROW></DATA>", 0},
    };
    for (const Case& c : cases) {
        TableTestEnv env;
        CTXmlDb table;
        EXPECT_FALSE(table.LoadDbFile(env.Write("Refused.xml", TableText("Refused", ddl, c.data))));
        EXPECT_TRUE(env.Logged("CTData:VerifyRequiredFieldsInRow Row [")) << env.LogText();
        ASSERT_EQ(table.GetDdl()->GetParentRows().size(), c.parentRows) << c.data;
        if (c.parentRows == 0)
            continue;
        const CTXmlBase* outer = table.GetDdl()->GetParentRows().front().get();
        EXPECT_EQ(outer->GetValue("gid"), "O-1");
        ASSERT_EQ(table.GetRowCount(), 1);
        EXPECT_EQ(table.GetData()->GetRows().front()->GetParent(), outer);
    }
}
