// The plain texts a row holds: replaced by shorter and longer texts, cleared, inherited, and
// copied from another row, each read back whole whatever the order they came in.
#include "database/CTDdl.h"
#include "database/CTXmlBase.h"

#include <gtest/gtest.h>

#include <string>

using namespace TSLY::Services::Database;

TEST(RowTexts, ReplacedClearedAndInheritedTextsReadBackWhole) {
    CTDdl ddl;
    CTXmlBase parent;
    parent.SetDdl(&ddl);
    CTXmlBase row;
    row.SetDdl(&ddl);
    row.SetParent(&parent);

    // Positions are handed out in this order; the row stores them out of it.
    ASSERT_TRUE(row.SetValue("c", "third"));
    ASSERT_TRUE(row.SetValue("a", "first"));
    ASSERT_TRUE(parent.SetValue("b", "from the parent"));
    ASSERT_TRUE(row.SetValue("d", ""));
    EXPECT_EQ(row.GetValue("a"), "first");
    EXPECT_EQ(row.GetValue("b"), "from the parent");
    EXPECT_EQ(row.GetValue("c"), "third");
    EXPECT_TRUE(row.HasField("d"));
    EXPECT_EQ(row.GetValue("d"), "");

    row.SetValue("a", "1st");
    row.SetValue("c", "a text longer than any before it, past the short-string size");
    row.SetValue("d", "x");
    EXPECT_EQ(row.GetValue("a"), "1st");
    EXPECT_EQ(row.GetValue("c"), "a text longer than any before it, past the short-string size");
    EXPECT_EQ(row.GetValue("d"), "x");
    // A row's own text given back to it.
    row.SetValue("a", row.GetValue("c"));
    EXPECT_EQ(row.GetValue("a"), row.GetValue("c"));

    row.ClearValue("a");
    EXPECT_FALSE(row.StoresText("a"));
    EXPECT_EQ(row.GetValue("c"), "a text longer than any before it, past the short-string size");
    row.SetValue("b", "own");
    EXPECT_EQ(row.GetValue("b"), "own");
    row.ClearValue("b");
    EXPECT_EQ(row.GetValue("b"), "from the parent");

    CTXmlBase copy;
    copy.SetDdl(&ddl);
    copy.SetValue("e", "before");
    copy.SetValue("c", std::string(*row.OwnText("c")));
    EXPECT_EQ(copy.GetValue("c"), row.GetValue("c"));
    EXPECT_EQ(copy.GetValue("e"), "before");
    EXPECT_FALSE(copy.OwnText("a").has_value());
}
