// Life cycle of parts by their withdrawal date, dates shown to the user, and the part search of
// the catalogue dialogs with its progress.
#include "database/CDatabase.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/IProgress.h"
#include "foundation/CIni.h"
#include "platform/LocalClock.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace TSLY::Services::Database;
using TSLY::Services::INIManager::CIni;
using TSLY::Test::CatalogueTestEnv;

namespace {

struct Recorder : IProgress {
    void Progress(int percent) override { reported.push_back(percent); }
    std::vector<int> reported;
};

// The part number of each found row, or its description when it has none.
std::vector<std::string> Names(const CTRowList& rows) {
    // Rows keep the order in which the search returned them, so the tests that compare these lists
    // check order and repeated rows too.
    std::vector<std::string> names;
    for (const CTXmlBase* row : rows) {
        std::string name = row->GetValue("pn");
        // Options rows hold their number in either "pn" or "optpn", and Texts rows have neither
        // field, so "About AB" comes out as its own name.
        if (name.empty())
            name = row->GetValue("optpn");
        if (name.empty())
            name = row->GetValue("desc");
        names.push_back(name);
    }
    return names;
}

std::string Row(const std::string& fields) {
    return "<ROW>" + fields + "</ROW>\n";
}

// Parts with withdrawal dates around a fixed today, options that carry a part number in either of two
// fields, texts without part numbers, and a custom description.
class CatalogueSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // A leap year's 1 March: yesterday is 29 February, 90 days back is 2 December.
        TSLY::Platform::SetLocalToday(TSLY::Platform::LocalDay{2024, 3, 1});
        // Matches are expected in this table order: Parts, then Options, then Texts. Reordering
        // the entries would break the expected lists and the progress percentages.
        env.WriteIndex("<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
                       "<Table name=\"Options.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
                       "<Table name=\"Texts.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
                       "<Table name=\"CustomPrices.xml\" type=\"nls_only\" linkField=\"\" "
                       "globalIndexField=\"\"/>\n");
        // An empty date leaves the optional element out altogether instead of writing an empty
        // one.
        auto part = [](const std::string& pn, const std::string& desc, const std::string& active,
                       const std::string& date) {
            return Row("<pn>" + pn + "</pn><desc>" + desc + "</desc><active>" + active + "</active>" +
                       (date.empty() ? "" : "<wdfmDate>" + date + "</wdfmDate>"));
        };
        // The dates sit on the edges of the rules, counted from 1 March 2024: 20240229 is 1 day
        // back, 20231202 exactly 90 and 20231201 is 91. Adding or removing a row changes the
        // percentages in ProgressPerTable.
        env.WriteMini(
            "Database/common/Parts.xml",
            CatalogueTestEnv::Table(
                "Parts", "CTXmlBase",
                "<FIELD name=\"PartNumber\" shortName=\"pn\" type=\"varchar\"/>\n"
                "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\"/>\n"
                "<FIELD name=\"Active\" shortName=\"active\" type=\"varchar\"/>\n"
                "<FIELD name=\"Withdrawn\" shortName=\"wdfmDate\" type=\"varchar\" optional=\"true\"/>\n"
                "<KEY name=\"pKey\" keyField=\"pn\" type=\"unique\" priority=\"primary\"/>",
                part("AB-100", "Rack Server", "TRUE", "") + part("XAB-200", "rack rail", "true", "20991231") +
                    part("CD-300", "Cable", "true", "20231201") + part("EF-400", "Old switch", "false", "") +
                    part("GH-500", "Yesterday", "true", "20240229") +
                    part("GH-600", "Border", "true", "20231202") +
                    part("GH-700", "Today", "true", "20240301")));
        // Each option fills just one of the two number fields, so a search by number has to look
        // in both.
        env.WriteMini(
            "Database/common/Options.xml",
            CatalogueTestEnv::Table(
                "Options", "CTXmlBase",
                "<FIELD name=\"Id\" shortName=\"id\" type=\"varchar\"/>\n"
                "<FIELD name=\"PartNumber\" shortName=\"pn\" type=\"varchar\" optional=\"true\"/>\n"
                "<FIELD name=\"OptionNumber\" shortName=\"optpn\" type=\"varchar\" optional=\"true\"/>\n"
                "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\"/>\n"
                "<KEY name=\"pKey\" keyField=\"id\" type=\"unique\" priority=\"primary\"/>",
                Row("<id>1</id><pn>AB-OPT</pn><desc>Option one</desc>") +
                    Row("<id>2</id><optpn>AB-OPT2</optpn><desc>Option two</desc>")));
        env.WriteMini(
            "Database/common/Texts.xml",
            CatalogueTestEnv::Table("Texts", "CTXmlBase",
                                    "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\"/>\n"
                                    "<KEY name=\"pKey\" keyField=\"desc\" type=\"unique\" "
                                    "priority=\"primary\"/>",
                                    Row("<desc>About AB</desc>")));
        // The custom row is tied to a part by "cgid". For XAB-200 it puts "Custom rail kit" in
        // place of "rack rail", so "rail" still finds the part but "rack rail" does not. The
        // AB-OPT row has no description to put in place.
        env.WriteMini(
            "Database/US/CustomPrices.xml",
            CatalogueTestEnv::Table(
                "CustomPrices", "CTXmlBase",
                "<FIELD name=\"ComponentId\" shortName=\"cgid\" type=\"varchar\"/>\n"
                "<FIELD name=\"PartNumber\" shortName=\"pn\" type=\"varchar\" optional=\"true\"/>\n"
                "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\" optional=\"true\"/>\n"
                "<KEY name=\"pKey\" keyField=\"cgid\" type=\"unique\" priority=\"primary\"/>",
                Row("<cgid>XAB-200</cgid><desc>Custom rail kit</desc>") +
                    Row("<cgid>AB-OPT</cgid><pn>AB-OPT</pn>")));
        env.WriteMenu("US", "");
        Load();
    }
    // The fixed day is set outside the fixture object and does not go away with it, so it has to
    // be withdrawn here.
    void TearDown() override { TSLY::Platform::SetLocalToday(std::nullopt); }
    void Load() {
        // The old database has to go first, so that the load builds a new one with the current
        // settings. Rows and the db pointer taken before this call must not be used afterwards.
        CDatabase::Destroy();
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
        db = CatalogueTestEnv::Db();
    }
    const CTXmlBase* Part(const std::string& pn) const {
        return db->FindXmlTable("Parts")->GetPrimaryKey()->FindFirst(pn);
    }
    std::vector<std::string> Found(const std::string& text, int type, bool excludeRemoved = false) {
        CTRowList out;
        // The result is 0 whether or not anything matches, so hits show only in the list. EXPECT
        // is needed here because ASSERT does not compile in a function that returns a value.
        EXPECT_EQ(db->Search(text, out, type, nullptr, excludeRemoved), 0);
        return Names(out);
    }

    CatalogueTestEnv env;
    CDatabase* db = nullptr;
};

using Names_t = std::vector<std::string>;

TEST_F(CatalogueSearch, LifeCycleByWithdrawalDate) {
    // Withdrawn means not active or dated before today; dropped also needs a date more than 90
    // days back. EF-400 is inactive but undated, so it is withdrawn and not dropped.
    struct Case {
        const char* pn;
        bool withdrawn, dropped;
    } cases[] = {
        {"AB-100", false, false}, // active in capitals, no date
        {"XAB-200", false, false}, {"CD-300", true, true}, {"EF-400", true, false}, // not active
        {"GH-500", true, false},                                                    // yesterday
        {"GH-600", true, false}, // the last day of the grace period
        {"GH-700", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db->IsComponentWithdrawn(Part(c.pn)), c.withdrawn) << c.pn;
        EXPECT_EQ(db->IsComponentDropped(Part(c.pn)), c.dropped) << c.pn;
    }
    // No part at all counts as withdrawn but not as dropped.
    EXPECT_TRUE(db->IsComponentWithdrawn(nullptr));
    EXPECT_FALSE(db->IsComponentDropped(nullptr));
    // These two take the date text itself; an empty one means no withdrawal date, hence active and
    // not removed.
    EXPECT_TRUE(db->IsComponentActive(""));
    EXPECT_FALSE(db->IsComponentRemoved(""));
    EXPECT_EQ(db->GetDaysForDisable(), 90);
}

TEST_F(CatalogueSearch, GracePeriodComesFromTheSettings) {
    CIni::GetInstance()->SetValue("database_ini", "DAYS_FOR_DISABLE", "1");
    // The changed setting takes effect through a new load. With one day of grace, 29 February is
    // still within it, while 28 February, two days back, is past it.
    Load();
    EXPECT_EQ(db->GetDaysForDisable(), 1);
    EXPECT_FALSE(db->IsComponentDropped(Part("GH-500")));
    EXPECT_TRUE(db->IsComponentRemoved("20240228"));
    EXPECT_FALSE(db->IsComponentDropped(Part("GH-700")));

    // An empty setting falls back to the default of 90 days.
    CIni::GetInstance()->SetValue("database_ini", "DAYS_FOR_DISABLE", "");
    Load();
    EXPECT_EQ(db->GetDaysForDisable(), 90);
}

TEST_F(CatalogueSearch, FindsByTypeEachRowOnce) {
    // The cases show that 4 matches the start of a part number, 6 any place in it and 2 the whole
    // of it, all ignoring case. For descriptions 1 wants the exact text including case, 3 the
    // start and 5 any place. 0 looks in both numbers and descriptions.
    const struct {
        const char* text;
        int type;
        Names_t found;
    } cases[] = {
        {"ab", 4, {"AB-100", "AB-OPT", "AB-OPT2"}},
        {"AB-1", 4, {"AB-100"}},
        // "Options" has both part number fields; its rows are still found once.
        {"ab", 6, {"AB-100", "XAB-200", "AB-OPT", "AB-OPT2"}},
        {"ab-100", 2, {"AB-100"}},
        {"ab-opt2", 7, {"AB-OPT2"}},
        {"AB", 2, {}},
        {"Rack Server", 1, {"AB-100"}},
        {"rack server", 1, {}},
        {"RACK", 3, {"AB-100"}}, // the rail's description is the custom one
        {"rail", 5, {"XAB-200"}},
        {"rack rail", 5, {}},
        {"ab", 0, {"AB-100", "XAB-200", "CD-300", "AB-OPT", "AB-OPT2", "About AB"}}, // "Cable" too
        {"cable", 0, {"CD-300"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.text, c.type), c.found) << c.text << " " << c.type;
}

TEST_F(CatalogueSearch, RemovedPartsCanBeLeftOut) {
    EXPECT_EQ(Found("cable", 0, true), Names_t{});
    EXPECT_EQ(Found("CD-", 4, true), Names_t{});
    EXPECT_EQ(Found("Cable", 1, true), Names_t{});
    // Only dropped parts are left out: GH-500 and GH-600 are withdrawn but still within their 90
    // days, so they stay.
    EXPECT_EQ(Found("gh-", 4, true), (Names_t{"GH-500", "GH-600", "GH-700"}));
}

TEST_F(CatalogueSearch, NothingForAnEmptyTextOrAnUnknownType) {
    // The list starts with one null entry, so that clearing it or adding to it would both show in
    // the comparison below.
    CTRowList out{nullptr};
    Recorder progress;
    for (int type : {8, -1, 100})
        EXPECT_EQ(db->Search("ab", out, type, &progress, false), 0);
    EXPECT_EQ(db->Search("", out, 0, &progress, false), 0);
    EXPECT_EQ(out, CTRowList{nullptr});
    EXPECT_TRUE(progress.reported.empty());
}

TEST_F(CatalogueSearch, ProgressPerTable) {
    // Parts (7 rows), Options (2) and the custom prices (2, counted but not searched).
    Recorder byNumber;
    CTRowList out;
    db->Search("zz", out, 4, &byNumber, false);
    // Each report is the share of rows done after a table, rounded down: 7 of 11 is 63, 9 of 11 is
    // 81. Custom rows stay in the total, so 100 is not reached.
    EXPECT_EQ(byNumber.reported, (std::vector<int>{63, 81}));
    // Texts (1 row) also has a description.
    Recorder byDescription;
    db->Search("zz", out, 5, &byDescription, false);
    // With Texts the total is 12, giving 7, 9 and 10 of 12. Reports come even though "zz" matches
    // nothing.
    EXPECT_EQ(byDescription.reported, (std::vector<int>{58, 75, 83}));
    EXPECT_TRUE(out.empty());
}

// The short date follows the user's LC_TIME.
class ShortDates : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An unset variable is kept apart from an empty one, so that TearDown can unset it
            // again.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // LC_ALL overrides LC_TIME and LANG, so this alone fixes the format to month/day/two-digit
        // year.
        setenv("LC_ALL", "C", 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved)
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(ShortDates, MonthDayYearBecomesTheShortDateAndAnythingElseStays) {
    // The input is eight digits, MMDDYYYY, and has to be a real calendar day: 29 February passes
    // in 2004 but not in 2005, and year 0000 is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"12312005", "12/31/05"},
        {"02292004", "02/29/04"},
        {"01011999", "01/01/99"},
        // Not a day: left as it is.
        {"13012005", "13012005"},
        {"02292005", "02292005"},
        {"00102005", "00102005"},
        {"12002005", "12002005"},
        {"1231200x", "1231200x"},
        {"2005-12-31", "2005-12-31"},
        {"1231", "1231"},
        {"", ""},
        {"12310000", "12310000"},
    };
    for (const auto& [text, shown] : cases) {
        // FormatDate changes its argument in place, so each case works on its own copy.
        std::string date = text;
        CDatabase::FormatDate(date);
        EXPECT_EQ(date, shown) << text;
    }
}

} // namespace
