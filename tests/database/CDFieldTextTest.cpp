// A data field's own text, kept in place when short and on the heap when long: every length
// around the border reads back whole, also when the text given is a view of the field's own
// text, and a copied field keeps its texts after the original changes.
#include "database/CDField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TSLY::Services::Database;

TEST(CDFieldText, TextsOfEveryLengthAroundTheBorderReadBackWhole) {
    const std::string texts[] = {"",
                                 "x",
                                 std::string(14, 'a'),
                                 std::string(15, 'b'),
                                 std::string(16, 'c'),
                                 std::string(300, 'd'),
                                 "caf\xC3\xA9 \xE2\x82\xAC 12\0 4" /* not ASCII */,
                                 std::string("with\0nul", 8)};
    CDField field;
    for (const std::string& first : texts) {
        for (const std::string& second : texts) {
            field.SetValue(first);
            EXPECT_EQ(field.GetValue(), first);
            field.SetValue(second);
            EXPECT_EQ(field.GetValue(), second);
            // A view of its own text, whole or in part, given back to it.
            field.SetValue(field.GetValue());
            EXPECT_EQ(field.GetValue(), second);
            field.SetValue(field.GetValue().substr(second.size() / 2));
            EXPECT_EQ(field.GetValue(), second.substr(second.size() / 2));
        }
    }

    field.SetValue(std::string(40, 'p'));
    auto child = std::make_unique<CDField>();
    child->SetValue("short");
    field.AddChild("c", std::move(child));
    CDField copy;
    copy.CopyFrom(field);
    field.SetValue("changed");
    (*field.GetChildren("c"))[0]->SetValue(std::string(20, 'q'));
    EXPECT_EQ(copy.GetValue(), std::string(40, 'p'));
    EXPECT_EQ((*copy.GetChildren("c"))[0]->GetValue(), "short");
}
