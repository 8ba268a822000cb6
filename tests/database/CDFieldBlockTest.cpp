// A data field's attributes and children lie in one block: whether they come one by one, all at
// once (as a table is read) or by a copy, they are walked in the order the catalogue's small
// maps walk their keys (bucket by bucket, the newest first within one), each name's children in
// the order they came, and a later text of an attribute replaces the earlier one in its place.
#include "database/CDField.h"
#include "foundation/CClassicMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TSLY::Services::Database;

namespace {

// "b", "gid" and "s" share a bucket, as do "c" and "t"; "famk" has one of its own.
struct Step {
    bool attribute;
    std::string name;
    std::string text;
};

std::string Walk(const CDField& field) {
    std::string out;
    field.GetAttributes().ForEach(
        [&](const std::string& name, const std::string& text) { out += "@" + name + "=" + text + " "; });
    if (const CDField::ChildMap* children = field.GetChildMap())
        children->ForEach([&](const std::string& name, const CDField::ChildList& list) {
            out += name + "[";
            for (const auto& child : list)
                out += std::string(child->GetValue()) +
                       (child->GetChildMap() ? "(" + Walk(*child) + ")" : "") + ",";
            out += "] ";
        });
    return out;
}

// What the small maps give for the same steps, the reference the block must match.
std::string Expected(const std::vector<Step>& steps) {
    TSLY::CClassicSmallMap<std::string> attributes;
    TSLY::CClassicSmallMap<std::vector<std::string>> children;
    for (const Step& step : steps) {
        if (step.attribute) {
            attributes.SetAt(step.name, step.text);
        } else if (auto* list = children.Lookup(step.name)) {
            list->push_back(step.text);
        } else {
            children.SetAt(step.name, {step.text});
        }
    }
    std::string out;
    attributes.ForEach(
        [&](const std::string& name, const std::string& text) { out += "@" + name + "=" + text + " "; });
    children.ForEach([&](const std::string& name, const std::vector<std::string>& list) {
        out += name + "[";
        for (const auto& text : list)
            out += text + ",";
        out += "] ";
    });
    return out;
}

std::unique_ptr<CDField> Leaf(const std::string& text) {
    auto leaf = std::make_unique<CDField>();
    leaf->SetValue(text);
    return leaf;
}

} // namespace

TEST(CDFieldBlock, AttributesAndChildrenWalkAsTheSmallMapsWhateverWayTheyCome) {
    const std::vector<std::vector<Step>> cases = {
        {},
        {{false, "famk", "SERVER"}, {false, "famk", "BOX"}, {false, "famk", "FF_RACK"}},
        {{true, "b", "1"}, {true, "gid", "2"}, {true, "s", "3"}, {true, "famk", "4"}},
        {{false, "s", "1"}, {false, "b", "2"}, {false, "s", "3"}, {false, "gid", "4"}, {false, "b", "5"}},
        {{true, "c", "1"},
         {false, "t", "x"},
         {true, "t", "2"},
         {false, "c", "y"},
         {true, "c", "3"},
         {false, "t", "z"},
         {false, "famk", "long text of more than fifteen bytes"}},
    };
    for (const auto& steps : cases) {
        const std::string expected = Expected(steps);

        CDField oneByOne;
        for (const Step& step : steps) {
            if (step.attribute)
                oneByOne.SetAttribute(step.name, step.text);
            else
                oneByOne.AddChild(step.name, Leaf(step.text));
        }
        EXPECT_EQ(Walk(oneByOne), expected);

        // All at once, then a step more of each kind on the block already made.
        std::vector<CDField::NewAttribute> attributes;
        std::vector<CDField::NewChild> children;
        for (const Step& step : steps) {
            if (step.attribute) {
                attributes.emplace_back(CDField::Key(step.name), step.text);
            } else {
                children.emplace_back(CDField::Key(step.name), CDField());
                children.back().second.SetValue(step.text);
            }
        }
        CDField atOnce;
        atOnce.Add(attributes, children);
        EXPECT_EQ(Walk(atOnce), expected);
        std::vector<Step> more = steps;
        more.push_back({true, "gid", "late"});
        more.push_back({false, "s", "late"});
        atOnce.SetAttribute("GID", "late");
        atOnce.AddChild("S", Leaf("late"));
        EXPECT_EQ(Walk(atOnce), Expected(more));
        ASSERT_NE(atOnce.GetChildren("S"), nullptr);
        EXPECT_EQ(atOnce.GetChildren("s")->back()->GetValue(), "late");
        EXPECT_EQ(atOnce.GetAttributeValue("Gid"), "late");
    }
}

TEST(CDFieldBlock, ACopyIsAsDeepAsTheOriginalAndKeepsItsOwnTexts) {
    CDField original;
    original.SetValue("top");
    original.SetAttribute("famk", "A");
    auto inner = Leaf("inner");
    inner->SetAttribute("desc", std::string(40, 'd'));
    inner->AddChild("s", Leaf("deepest"));
    original.AddChild("b", std::move(inner));
    original.AddChild("b", Leaf("second"));
    original.AddChild("famk", Leaf("third"));

    CDField copy;
    copy.CopyFrom(original);
    EXPECT_EQ(Walk(copy), Walk(original));
    EXPECT_EQ(copy.GetValue(), "top");
    (*original.GetChildren("b"))[0]->SetValue("changed");
    original.SetAttribute("famk", "B");
    EXPECT_EQ((*copy.GetChildren("b"))[0]->GetValue(), "inner");
    EXPECT_EQ((*copy.GetChildren("b"))[0]->GetAttributeValue("desc"), std::string(40, 'd'));
    EXPECT_EQ(copy.GetAttributeValue("famk"), "A");

    // A moved field takes the block along; the one it came from is empty.
    CDField moved(std::move(copy));
    EXPECT_EQ(moved.GetChildren("s"), nullptr);
    EXPECT_EQ(moved.GetChildren("b")->size(), 2u);
    EXPECT_EQ(copy.GetChildMap(), nullptr);
    EXPECT_TRUE(copy.GetAttributes().empty());
}
