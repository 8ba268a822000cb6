// The rack preferences: units, the encoding of distances not offered, the options the rules ask,
// the printable summary and the decisions of the dialog.
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/ServiceReset.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using TSLY::Domain::Configurator::CRackPreferencesDlg;
using OkResult = CRackPreferencesDlg::OkResult;

namespace {

// The dialog is driven without a window: Open gives what it would show, Ok takes an Edits with
// what the user would have left in the fields, and boxes records the messages.
class RackPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousPath = TSLY::Platform::GetAppPath();
        // The path is set before LoadMessages, so that the English texts the tests expect are
        // found in the source tree's installation.
        TSLY::Platform::SetAppPath(TSLY::Test::SourceDir() + "/installation/");
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
    }
    void TearDown() override {
        TSLY::Test::ResetServices();
        TSLY::Platform::SetAppPath(m_previousPath);
    }
    CRackPreferencesDlg::Edits EditsOf(char unit, const std::string& racks, const std::string& floor) const {
        CRackPreferencesDlg::Edits edits;
        edits.cUnit = unit;
        edits.strDistanceRacks = racks;
        edits.strDistanceFloor = floor;
        // The two radio choices are taken over from the preferences, so an edit changes nothing
        // but what the test names.
        edits.nRsmMode = preferences.GetRsmMode();
        edits.nBayQty = preferences.GetBayQty();
        return edits;
    }

    TSLY::Platform::XercesScope parser;
    TSLY::Test::ScriptedUserMessages boxes;
    CRackPreferencesDlg preferences;
    std::string m_previousPath;
};

TEST_F(RackPreferencesTest, DistancesConvertBetweenUnitsAndMapBackWhenNotOffered) {
    struct Case {
        char stored;
        float value;
        char asked;
        float expected;
    };
    // A distance not offered is stored as -1 minus its value: 5 becomes -6, and -11 in centimeters
    // reads as 10 cm or 100 mm. An unknown unit on either side leaves the number as it is.
    const Case cases[] = {
        {'m', 100.0f, 'm', 100.0f}, {'m', 100.0f, 'c', 10.0f},  {'m', 254.0f, 'i', 10.0f},
        {'c', 10.0f, 'm', 100.0f},  {'c', 25.4f, 'i', 10.0f},   {'i', 10.0f, 'm', 254.0f},
        {'i', 10.0f, 'c', 25.4f},   {'i', 10.0f, 'x', 10.0f},   {'x', 7.0f, 'm', 7.0f},
        {'m', -6.0f, 'm', 5.0f},    {'c', -11.0f, 'm', 100.0f},
    };
    for (const Case& c : cases) {
        preferences.SetMeasureType(c.stored);
        preferences.SetDistanceRacks(c.value);
        preferences.SetDistanceFloor(c.value);
        EXPECT_NEAR(preferences.GetDistanceRacks(c.asked), c.expected, 1e-3)
            << c.stored << " " << c.value << c.asked;
        EXPECT_NEAR(preferences.GetDistanceFloor(c.asked), c.expected, 1e-3)
            << c.stored << " " << c.value << c.asked;
    }
    preferences.SetMeasureType('m');
    preferences.SetDistanceRacks(-6.0f);
    preferences.SetDistanceFloor(1.0f);
    // The text shows the stored number as it is, padded to six characters, whereas Open shows the
    // decoded 5 in a disabled box.
    EXPECT_EQ(preferences.GetDistanceRacksText(), " -6.00");
    const CRackPreferencesDlg::Shown shown = preferences.Open();
    EXPECT_EQ(shown.strDistanceRacks, "  5.00");
    EXPECT_FALSE(shown.bDistanceRacksEnabled);
    // OK leaves a distance not offered as it is stored.
    EXPECT_EQ(preferences.Ok(EditsOf('m', "40", "10")), OkResult::Changed);
    // The 40 typed for the racks is dropped; the change reported is that of the floor from 1 to
    // 10.
    EXPECT_EQ(preferences.GetDistanceRacks(), -6.0f);
    EXPECT_EQ(preferences.GetDistanceFloor(), 10.0f);
}

TEST_F(RackPreferencesTest, OkRefusesDistancesOutOfRangeInEveryUnit) {
    struct Case {
        char unit;
        const char* racks;
        const char* floor;
        bool accepted;
    };
    // The limits are 2000 mm and 610 mm, both still accepted, and the other units follow from
    // them: 78.74 in is 1999.996 mm and passes, 78.75 in is 2000.25 mm and does not; 24.01 in is
    // 609.85 mm, 24.02 in is 610.11 mm.
    const Case cases[] = {
        {'m', "2000", "610", true},      {'m', "2000.01", "0", false}, {'i', "78.74", "0", true},
        {'i', "78.75", "0", false},      {'c', "200", "61", true},     {'c', "200.1", "0", false},
        {'i', "0", "24.01", true},       {'i', "0", "24.02", false},   {'m', "0", "610.5", false},
        {'m', "not a number", "", true}, // reads as 0
    };
    for (const Case& c : cases) {
        // An accepted case stores its unit and distances, so all three are set back before the
        // next.
        preferences.SetMeasureType('m');
        preferences.SetDistanceRacks(1.0f);
        preferences.SetDistanceFloor(1.0f);
        boxes.shown.clear();
        preferences.Open();
        const OkResult result = preferences.Ok(EditsOf(c.unit, c.racks, c.floor));
        EXPECT_EQ(result != OkResult::Refused, c.accepted) << c.unit << " " << c.racks << " " << c.floor;
        if (c.accepted) {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(preferences.GetMeasureType(), c.unit);
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(preferences.GetDistanceRacks(), 1.0f); // nothing stored
            EXPECT_EQ(preferences.GetMeasureType(), 'm');
        }
    }
    preferences.Open();
    boxes.shown.clear();
    preferences.Ok(EditsOf('m', "2001", "1"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "The distance between racks can be at most 78.7 inches or 2000 millimeters.");
    boxes.shown.clear();
    preferences.Ok(EditsOf('m', "1", "611"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(
        boxes.shown[0].text,
        "The distance from the cabinet to the cable channel can be at most 24.0 inches or  610 millimeters.");
}

TEST_F(RackPreferencesTest, OkTellsAChangeFieldByField) {
    preferences.SetDistanceRacks(1.0f);
    preferences.SetDistanceFloor(1.0f);
    preferences.Open();
    // Numbers are compared, not texts: the padded 1.00 and the plain 1 both equal the stored 1.
    EXPECT_EQ(preferences.Ok(EditsOf('m', "  1.00", "1")), OkResult::Unchanged);
    // A sum of the fields, truncated, would see neither of these.
    preferences.Open();
    EXPECT_EQ(preferences.Ok(EditsOf('m', "1.5", "1")), OkResult::Changed);
    preferences.Open();
    // The distances were 1.5 and 1 and become 2.5 and 0, so their sum stays 2.5. In the step
    // before, the sum went from 2 to 2.5, which truncates to 2 again.
    EXPECT_EQ(preferences.Ok(EditsOf('m', "2.5", "0")), OkResult::Changed);
    // A bay radio out of range stores 2.
    preferences.Open();
    CRackPreferencesDlg::Edits edits = EditsOf('m', "1", "1");
    edits.nBayQty = 7;
    edits.nRsmMode = 3;
    preferences.Ok(edits);
    EXPECT_EQ(preferences.GetBayQty(), 2);
    EXPECT_EQ(preferences.GetRsmMode(), 3);
}

TEST_F(RackPreferencesTest, DefaultsShowTheRacksValuesAndCancelPutsEverythingBack) {
    preferences.SetRackType("RK-OLD");
    preferences.SetBayMax(1);
    preferences.SetEnableRsm(false);
    preferences.SetDistanceRacks(30.0f);
    preferences.Open();
    // Defaults lets the function write the rack's values into the preferences, reads them off for
    // the boxes and then puts the user's distance and mode back, so the new ones are so far only
    // shown.
    const CRackPreferencesDlg::Shown shown = preferences.Defaults([this] {
        preferences.SetRackType("RK-NEW");
        preferences.SetBayMax(7);
        preferences.SetEnableRsm(true);
        preferences.SetRsmMode(3);
        preferences.SetDistanceRacks(600.0f);
        preferences.SetBayQty(4);
    });
    EXPECT_EQ(shown.strDistanceRacks, "600.00");
    EXPECT_EQ(shown.nRsmMode, 3);
    EXPECT_EQ(shown.nBayQty, 4);
    EXPECT_TRUE(shown.bRsmEnabled);
    // The user's values are back while the dialog is open; the rack's stay until Cancel.
    EXPECT_EQ(preferences.GetDistanceRacks(), 30.0f);
    EXPECT_EQ(preferences.GetRsmMode(), 1);
    EXPECT_EQ(preferences.GetRackType(), "RK-NEW");
    preferences.Cancel();
    // Type, bay maximum and the RSM switch kept the rack's values until now; Cancel brings back
    // what they were at Open.
    EXPECT_EQ(preferences.GetRackType(), "RK-OLD");
    EXPECT_EQ(preferences.GetBayMax(), 1);
    EXPECT_FALSE(preferences.IsRsmEnabled());
    EXPECT_EQ(preferences.GetDistanceRacks(), 30.0f);
}

TEST_F(RackPreferencesTest, OptionsAndSummary) {
    struct Case {
        const char* name;
        bool set;
    };
    // A quantity of 3 and a mode of 2 switch on one option in their group and leave the others
    // off; names must match in case.
    preferences.SetBayQty(3);
    preferences.SetRsmMode(2);
    for (const Case& c : {Case{"TWO_BAYS", false}, Case{"THREE_BAYS", true}, Case{"FOUR_BAYS", false},
                          Case{"RSM_LEFT", false}, Case{"RSM_LEFT_RIGHT", true}, Case{"RSM_RIGHT", false},
                          Case{"PRINT_PREFERENCES", true}, Case{"three_bays", false}, Case{"OTHER", false}})
        EXPECT_EQ(preferences.IsOptionSet(c.name), c.set) << c.name;
    preferences.SetEnableRsm(false);
    // -1 is how a 0 not offered is stored, so the racks drop out. The floor distance alone then
    // keeps the option on, until it too is negative.
    preferences.SetDistanceRacks(-1.0f);
    EXPECT_TRUE(preferences.IsOptionSet("PRINT_PREFERENCES"));
    preferences.SetDistanceFloor(-3.0f);
    EXPECT_FALSE(preferences.IsOptionSet("PRINT_PREFERENCES"));

    preferences.SetEnableRsm(true);
    preferences.SetMeasureType('i');
    preferences.SetDistanceRacks(12.5f);
    // The floor distance is still -3 and gets no line of its own; the unit follows the padded
    // number directly.
    EXPECT_EQ(preferences.GetPreferencesText(),
              "Rack sequence mode: Alternate left and right\r\nDistance between racks:  12.50in");
}

TEST_F(RackPreferencesTest, ShownUnitsRewriteTheBoxesAndTypedTextIsFiltered) {
    EXPECT_EQ(CRackPreferencesDlg::ConvertShownText("2000", 'm', 'i'), " 78.74");
    // 2000 / 25.4 is 78.7402, shown as 78.74; converted back that is 1999.996, which two decimals
    // round to 2000.00.
    EXPECT_EQ(CRackPreferencesDlg::ConvertShownText(" 78.74", 'i', 'm'), "2000.00");
    EXPECT_EQ(CRackPreferencesDlg::ConvertShownText("10", 'c', 'm'), "100.00");
    EXPECT_EQ(CRackPreferencesDlg::ConvertShownText("10", 'i', 'c'), " 25.40");
    // No value means the text needs no change, so the box can be left alone.
    EXPECT_FALSE(CRackPreferencesDlg::FilterTypedText("12.5", 3));
    // The letter in front of position 2 is removed, so the position moves to 1; the comma behind
    // it does not count.
    EXPECT_EQ(CRackPreferencesDlg::FilterTypedText("1a2,5", 2), std::make_pair(std::string("125"), 1));
    EXPECT_EQ(CRackPreferencesDlg::FilterTypedText("x", 0), std::make_pair(std::string(), 0));
}

} // namespace
