#include "database/CTKey.h"
#include "database/CTDdl.h"
#include "database/CTFKey.h"
#include "database/CTXmlBase.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

using namespace TSLY::Services::Database;

namespace {

class KeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSLY::Test::ResetServices();
        CBriselLog::GetInstance()->Open((dir / "k.log").string(), false);
        CBriselLog::GetInstance()->SetLevel(1);
    }
    void TearDown() override { TSLY::Test::ResetServices(); }

    CTXmlBase* Row(const std::string& value, const std::string& field = "k") {
        rows.push_back(std::make_unique<CTXmlBase>());
        rows.back()->SetDdl(&ddl);
        rows.back()->SetValue(field, value);
        return rows.back().get();
    }
    std::string Log() const { return TSLY::Test::ReadFile(dir / "k.log"); }

    TSLY::Test::TempDir dir;
    CTDdl ddl;
    std::vector<std::unique_ptr<CTXmlBase>> rows;
};

void Configure(CTKey& key, bool unique) {
    key.SetName("k");
    key.SetKeyField("k");
    key.SetUnique(unique);
}

} // namespace

TEST(CTKeyAttributes, TypeAndPriorityWords) {
    struct Case {
        const char* type; // null: no "type"
        bool unique;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"unique", true}, Case{"UNIQUE", true},
                          Case{"multi", false}, Case{"", false}}) {
        CTKey key;
        key.SetAttribute("NAME", "pk");
        key.SetAttribute("keyfield", "gid");
        if (c.type)
            key.SetAttribute("Type", c.type);
        key.SetAttribute("priority", "Primary");
        key.SetAttribute("other", "ignored");
        EXPECT_EQ(key.IsUnique(), c.unique) << (c.type ? c.type : "(none)");
        EXPECT_TRUE(key.IsPrimary());
        EXPECT_EQ(key.GetName(), "pk");
        EXPECT_EQ(key.GetKeyField(), "gid");
    }
}

TEST(CTKeyAttributes, ForeignKey) {
    CTFKey fk;
    fk.SetAttribute("keyField", "famlst.famk");
    fk.SetAttribute("FOREIGNFILE", "MyFamilyTable");
    fk.SetAttribute("foreignKey", "famk");
    fk.SetAttribute("size", "12");
    EXPECT_TRUE(fk.IsFamily());
    EXPECT_EQ(fk.GetSize(), 12);
    EXPECT_EQ(fk.GetTableName(), "MyFamilyTable");
    fk.SetAttribute("name", "fam");
    EXPECT_EQ(fk.GetTableName(), "fam");
}

TEST_F(KeyTest, UniqueKeyRefusesADuplicateTextAndTrimsOnEntry) {
    CTKey key;
    Configure(key, true);
    CTXmlBase* a = Row("  A1 ");
    EXPECT_TRUE(key.AddRow(a));
    EXPECT_FALSE(key.AddRow(Row("A1")));
    EXPECT_EQ(key.FindFirst("A1"), a);
    EXPECT_EQ(key.FindFirst("a1"), nullptr);
    CTRowList found;
    EXPECT_EQ(key.Find("A1", &found), 1);
    EXPECT_EQ(key.Find("A1", nullptr), 0);
    EXPECT_EQ(key.GetCount(), 1);
}

TEST_F(KeyTest, MultiKeyFindsFromTheExactTextOnIgnoringCase) {
    CTKey key;
    Configure(key, false);
    CTXmlBase* lower = Row("abc");
    CTXmlBase* upper = Row("ABC");
    CTXmlBase* other = Row("abd");
    for (CTXmlBase* r : {lower, upper, other})
        ASSERT_TRUE(key.AddRow(r));
    CTRowList found;
    EXPECT_EQ(key.Find("ABC", &found), 2);
    EXPECT_EQ(found, (CTRowList{upper, lower}));
    EXPECT_EQ(key.Find("abc", &found), 1);
    EXPECT_EQ(found, (CTRowList{lower}));
    EXPECT_EQ(key.Find("Abc", &found), 0); // no entry equal byte by byte
    EXPECT_EQ(key.FindAll({"abd", "abc"}, &found), 2);
    EXPECT_EQ(found, (CTRowList{other, lower}));
}

TEST_F(KeyTest, RemovingARowLeavesTheOtherRowsOfItsText) {
    CTKey key;
    Configure(key, false);
    CTXmlBase* first = Row("X");
    CTXmlBase* second = Row("X");
    CTXmlBase* variant = Row("x");
    for (CTXmlBase* r : {first, second, variant})
        ASSERT_TRUE(key.AddRow(r));
    // The row's value changed after it was indexed: it still leaves under its old text.
    first->SetValue("k", "Y");
    EXPECT_TRUE(key.RemoveRow(first));
    EXPECT_FALSE(key.RemoveRow(first));
    CTRowList found;
    EXPECT_EQ(key.Find("X", &found), 2);
    EXPECT_EQ(found, (CTRowList{second, variant}));
    EXPECT_EQ(key.Find("Y", &found), 0);
    // Adding it again enters it under its new text only.
    EXPECT_TRUE(key.AddRow(first));
    EXPECT_TRUE(key.AddRow(first));
    EXPECT_EQ(key.Find("Y", &found), 1);
    EXPECT_EQ(key.GetCount(), 3);
}

TEST_F(KeyTest, UniqueKeyRemovesOnlyItsOwnRow) {
    CTKey key;
    Configure(key, true);
    CTXmlBase* held = Row("A");
    CTXmlBase* refused = Row("A");
    ASSERT_TRUE(key.AddRow(held));
    ASSERT_FALSE(key.AddRow(refused));
    EXPECT_FALSE(key.RemoveRow(refused));
    EXPECT_EQ(key.FindFirst("A"), held);
    // A unique key that refuses a new text keeps the row's old entry.
    CTXmlBase* b = Row("B");
    ASSERT_TRUE(key.AddRow(b));
    b->SetValue("k", "A");
    EXPECT_FALSE(key.AddRow(b));
    EXPECT_EQ(key.FindFirst("B"), b);
}

TEST_F(KeyTest, LockedOperationsNeedTheLock) {
    CTKey key;
    Configure(key, true);
    CTXmlBase* row = Row("G1", "gid");
    EXPECT_FALSE(key.AddRowLocked(row, "gid"));
    key.RemoveAll(); // without a lock: left as it is
    ASSERT_TRUE(key.CreateLock());
    EXPECT_TRUE(key.AddRowLocked(row, "gid"));
    EXPECT_FALSE(key.AddRowLocked(Row("G1", "gid"), "gid"));
    EXPECT_EQ(key.FindFirst("G1"), row);
    EXPECT_TRUE(key.RemoveRowLocked(row, "gid"));
    EXPECT_EQ(key.GetCount(), 0);
    EXPECT_TRUE(key.AddRowLocked(row, "gid"));
    key.RemoveAll();
    EXPECT_EQ(key.GetCount(), 0);
}

TEST_F(KeyTest, RangesByComparison) {
    for (bool unique : {true, false}) {
        CTKey key;
        Configure(key, unique);
        for (const char* v : {"10", "20", "30", "40"})
            ASSERT_TRUE(key.AddRow(Row(v)));
        auto texts = [](const CTRowList& rows) {
            std::vector<std::string> out;
            for (auto* r : rows)
                out.push_back(r->GetValue("k"));
            return out;
        };
        CTRowList found;
        EXPECT_EQ(key.FindRange("30", &found, 2), 3);
        EXPECT_EQ(texts(found), (std::vector<std::string>{"30", "20", "10"}));
        EXPECT_EQ(key.FindRange("30", &found, 3), 2);
        EXPECT_EQ(texts(found), (std::vector<std::string>{"20", "10"}));
        EXPECT_EQ(key.FindRange("20", &found, 4), 3);
        EXPECT_EQ(texts(found), (std::vector<std::string>{"20", "30", "40"}));
        EXPECT_EQ(key.FindRange("20", &found, 5), 2);
        EXPECT_EQ(texts(found), (std::vector<std::string>{"30", "40"}));
        EXPECT_EQ(key.FindRange("20", &found, 1), 0);
        EXPECT_EQ(key.GetAllRows(&found), 4);
        EXPECT_EQ(texts(found), (std::vector<std::string>{"10", "20", "30", "40"}));
    }
    const std::string log = Log();
    EXPECT_NE(log.find("Key <= 30"), std::string::npos);
    EXPECT_NE(log.find("Key > 20"), std::string::npos);
}

// Rows collected while a table loads end up where entering them one by one puts them: sorted,
// equal texts of a non-unique key in the order they came after those held before, and for a
// unique key the first row that a one-by-one entry would refuse is named.
TEST_F(KeyTest, CollectedRowsEnterAsOneByOne) {
    CTKey multi;
    Configure(multi, false);
    CTXmlBase* held = Row("b");
    ASSERT_TRUE(multi.AddNewRow(held));
    multi.StartCollecting();
    CTXmlBase* c1 = Row("c");
    CTXmlBase* b1 = Row("b");
    CTXmlBase* a1 = Row("a");
    CTXmlBase* b2 = Row("b");
    for (CTXmlBase* row : {c1, b1, a1, b2})
        ASSERT_TRUE(multi.AddNewRow(row));
    EXPECT_EQ(multi.FindFirst("c"), nullptr); // not entered yet
    EXPECT_EQ(multi.FirstRefused(), std::string::npos);
    multi.FinishCollecting(std::string::npos);
    CTRowList all;
    multi.GetAllRows(&all);
    EXPECT_EQ(all, (CTRowList{a1, held, b1, b2, c1}));

    struct Case {
        const char* name;
        std::vector<const char*> held;
        std::vector<const char*> collected;
        std::size_t refused;
    };
    const Case cases[] = {
        {"all different", {"x"}, {"c", "a", "b"}, std::string::npos},
        {"two equal collected", {}, {"c", "a", "c", "a"}, 2},
        {"earliest of two pairs", {}, {"b", "a", "a", "b"}, 2},
        {"equal to one held", {"b"}, {"c", "a", "b"}, 2},
        {"held before a pair", {"c"}, {"a", "a", "c"}, 1},
    };
    for (const Case& c : cases) {
        CTKey unique;
        Configure(unique, true);
        for (const char* text : c.held)
            ASSERT_TRUE(unique.AddNewRow(Row(text)));
        unique.StartCollecting();
        std::vector<CTXmlBase*> collected;
        for (const char* text : c.collected) {
            collected.push_back(Row(text));
            ASSERT_TRUE(unique.AddNewRow(collected.back()));
        }
        EXPECT_EQ(unique.FirstRefused(), c.refused) << c.name;
        unique.FinishCollecting(c.refused);
        // Exactly the rows before the refused one are entered.
        for (std::size_t i = 0; i < collected.size(); ++i)
            EXPECT_EQ(unique.HoldsRow(collected[i]), i < c.refused) << c.name << " row " << i;
        EXPECT_EQ(unique.GetCount(), static_cast<int>(c.held.size() + std::min(c.refused, collected.size())))
            << c.name;
        EXPECT_FALSE(unique.IsCollecting());
    }
}

// Texts collected over several loads (as the global index takes table after table) end in
// byte order whatever their first bytes share: a text before the longer ones it begins, bytes
// past ASCII after it, equal texts in the order they came; the trimmed key finds them all.
TEST_F(KeyTest, CollectedTextsEnterInByteOrderOverSeveralLoads) {
    CTKey key;
    Configure(key, false);
    ASSERT_TRUE(key.CreateLock());
    const std::vector<std::vector<std::string>> loads = {
        {"abcde", "a", "ab", "", "abcdf", "abcd", "\xC3\xA9", "Z", "abcde", "b"},
        {"ab", "abc", "\xC3\xA9t\xC3\xA9", "a", "zz"},
        {"abcd", "Zebra"}};
    std::vector<std::pair<std::string, CTXmlBase*>> expected;
    for (const auto& load : loads) {
        key.StartCollecting();
        for (const auto& text : load) {
            expected.emplace_back(text, Row(text));
            ASSERT_TRUE(key.AddNewRow(expected.back().second));
        }
        key.FinishCollecting(key.FirstRefused());
    }
    key.ShrinkToFit();
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CTRowList wanted;
    for (const auto& [text, row] : expected)
        wanted.push_back(row);
    CTRowList all;
    key.GetAllRows(&all);
    EXPECT_EQ(all, wanted);
    for (const auto& [text, row] : expected)
        EXPECT_NE(key.FindFirst(text), nullptr) << text;
}

// The key keeps its texts in one block that is rebuilt once removed texts outweigh the rest:
// every row stays found under its own text through removals, a rebuild and a later load.
TEST_F(KeyTest, TextsStayRightThroughRemovalsAndLaterLoads) {
    CTKey key;
    Configure(key, true);
    ASSERT_TRUE(key.CreateLock());
    auto text = [](int i) { return " part-" + std::to_string(i) + "-of-a-long-enough-name "; };
    std::vector<CTXmlBase*> added;
    for (int i = 0; i < 2000; ++i) {
        added.push_back(Row(text(i)));
        ASSERT_TRUE(key.AddNewRow(added.back()));
    }
    for (int i = 0; i < 2000; ++i) {
        if (i % 4 != 0) {
            ASSERT_TRUE(key.RemoveRow(added[static_cast<std::size_t>(i)]));
        }
    }
    key.StartCollecting();
    for (int i = 2000; i < 2500; ++i) {
        added.push_back(Row(text(i)));
        ASSERT_TRUE(key.AddNewRow(added.back()));
    }
    key.FinishCollecting(key.FirstRefused());
    ASSERT_EQ(key.GetCount(), 500 + 500);
    for (int i = 0; i < 2500; ++i) {
        const bool kept = i >= 2000 || i % 4 == 0;
        EXPECT_EQ(key.FindFirst(Trim(text(i))), kept ? added[static_cast<std::size_t>(i)] : nullptr) << i;
    }
    CTRowList all;
    key.GetAllRows(&all);
    std::vector<std::string> texts;
    for (const CTXmlBase* row : all)
        texts.push_back(Trim(row->GetValue("k")));
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));

    key.RemoveAll();
    EXPECT_EQ(key.GetCount(), 0);
    EXPECT_EQ(key.FindFirst(Trim(text(0))), nullptr);
    ASSERT_TRUE(key.AddNewRow(added[0]));
    EXPECT_EQ(key.FindFirst(Trim(text(0))), added[0]);
}

// A key that takes table after table (as the global index does) holds what entering each row
// one by one would hold, in the same order, whatever the tables bring: texts that come grouped
// or scattered, repeated within a table or across tables, rows removed between tables, and a
// unique key's refused row found in the same place.
TEST_F(KeyTest, TablesCollectedInTurnHoldWhatOneByOneEntryHolds) {
    struct Case {
        const char* name;
        bool unique;
        int texts;     // distinct texts to draw from
        int group;     // the longest run of one text within a table
        bool removals; // rows leave the key between tables
    };
    const Case cases[] = {
        {"multi, long groups of few texts", false, 12, 300, false},
        {"multi, scattered texts", false, 400, 1, false},
        {"multi, groups and removals", false, 30, 60, true},
        {"unique, distinct texts", true, 1000000, 1, false},
        {"unique, texts repeated across tables", true, 5000, 1, true},
        {"unique, a text repeated within a table", true, 1000000, 2, false},
    };
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525U + 1013904223U;
        return (seed >> 8) % bound;
    };
    for (const Case& c : cases) {
        CTKey key;
        Configure(key, c.unique);
        ASSERT_TRUE(key.CreateLock());
        std::vector<std::pair<std::string, CTXmlBase*>> model; // what one-by-one entry holds
        for (int table = 0; table < 12; ++table) {
            key.StartCollecting();
            const int count = 1 + static_cast<int>(next(c.unique ? 400 : 2000));
            std::vector<std::pair<std::string, CTXmlBase*>> collected;
            while (static_cast<int>(collected.size()) < count) {
                // Texts of one length and more, so that most share their first bytes.
                const std::string text = "G-" + std::to_string(next(static_cast<std::uint32_t>(c.texts)));
                const int repeat = 1 + static_cast<int>(next(static_cast<std::uint32_t>(c.group)));
                for (int r = 0; r < repeat && static_cast<int>(collected.size()) < count; ++r) {
                    collected.emplace_back(text, Row(text));
                    ASSERT_TRUE(key.AddNewRow(collected.back().second));
                }
            }
            std::size_t refused = std::string::npos;
            auto entered = model;
            for (std::size_t i = 0; i < collected.size() && refused == std::string::npos; ++i) {
                const auto& [text, row] = collected[i];
                auto at = std::upper_bound(entered.begin(), entered.end(), text,
                                           [](const std::string& t, const auto& e) { return t < e.first; });
                if (c.unique && at != entered.begin() && (at - 1)->first == text)
                    refused = i;
                else
                    entered.insert(at, {text, row});
            }
            ASSERT_EQ(key.FirstRefused(), refused) << c.name << " table " << table;
            key.FinishCollecting(refused);
            model = std::move(entered);
            if (c.removals) {
                // Some rows leave one by one (their texts' room is taken back in time), some in
                // one pass, as a table that is unloaded takes its rows out.
                std::unordered_set<const CTXmlBase*> leaving;
                for (std::size_t i = 0; i < model.size(); ++i) {
                    if (next(5) == 0) {
                        ASSERT_TRUE(key.RemoveRow(model[i].second));
                        model[i].second = nullptr;
                    } else if (next(9) == 0) {
                        leaving.insert(model[i].second);
                        model[i].second = nullptr;
                    }
                }
                key.RemoveRowsLocked(leaving);
                model.erase(
                    std::remove_if(model.begin(), model.end(), [](const auto& e) { return !e.second; }),
                    model.end());
            }
            CTRowList wanted;
            for (const auto& entry : model)
                wanted.push_back(entry.second);
            CTRowList all;
            key.GetAllRows(&all);
            ASSERT_EQ(all, wanted) << c.name << " table " << table;
            for (std::size_t i = 0; i < model.size(); i += 7) {
                CTRowList found;
                key.Find(model[i].first, &found);
                auto first =
                    std::lower_bound(model.begin(), model.end(), model[i].first,
                                     [](const auto& e, const std::string& t) { return e.first < t; });
                ASSERT_FALSE(found.empty()) << c.name;
                EXPECT_EQ(found.front(), first->second) << c.name << " " << model[i].first;
                if (!c.unique) {
                    EXPECT_EQ(found.size(), static_cast<std::size_t>(std::count_if(
                                                model.begin(), model.end(),
                                                [&](const auto& e) { return e.first == model[i].first; })))
                        << c.name;
                }
            }
        }
        key.ShrinkToFit();
        CTRowList all;
        key.GetAllRows(&all);
        EXPECT_EQ(all.size(), model.size()) << c.name;
    }
}
