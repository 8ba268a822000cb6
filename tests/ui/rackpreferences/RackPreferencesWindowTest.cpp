// The "Rack Preferences" window over the rack preferences: it shows what the holder says, rewrites
// the distances when the unit changes, filters typed text, stays open on a refused distance and
// hands OK, Defaults and Cancel to the holder.
#include "domain/configurator/ui/CRackPreferencesWindow.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/TestEnv.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using Model = TSLY::Domain::Configurator::CRackPreferencesDlg;
using TSLY::Presentation::Views::Dialogs::CRackPreferencesWindow;

namespace {

QApplication& Application() {
    return TSLY::Test::EnsureApplication();
}

// Each test gets its own holder in a known state: millimetres, 600 between racks, a floor distance
// that isn't offered, two or three bays allowed and three chosen.
class RackPreferencesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Application();
        TSLY::Platform::SetAppPath(copy.path());
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
        model.SetMeasureType('m');
        model.SetDistanceRacks(600.0f);
        model.SetDistanceFloor(-6.0f); // 5 mm, not offered by the rack
        // Bit 1 allows two bays and bit 2 allows three. Bit 4, set only by the defaults test,
        // allows four.
        model.SetBayMax(1 | 2);
        model.SetBayQty(3);
        model.SetRsmMode(Model::RSM_RIGHT);
    }
    // The runner, the message list, the INI manager and the application path all outlive the test.
    // The runners capture locals of their test by reference, so one left installed would be called
    // with dangling references.
    void TearDown() override {
        Model::SetRunner(nullptr);
        CMessageList::Destroy();
        TSLY::Services::INIManager::CIni::Destroy();
        TSLY::Platform::SetAppPath("");
    }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

    // Members are destroyed in reverse order, so the Xerces scope outlasts the installation copy,
    // the message recorder and the holder.
    TSLY::Platform::XercesScope xerces;
    TSLY::Test::InstallationCopy copy;
    TSLY::Test::ScriptedUserMessages user;
    Model model;
};

TEST_F(RackPreferencesWindow, ShowsTheHolderAndRewritesTheDistancesInTheChosenUnit) {
    // The window is built straight on an opened holder, without DoModal, so the test closes the
    // session itself with Cancel at the end.
    model.Open();
    CRackPreferencesWindow window(model);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rack Preferences"));
    EXPECT_TRUE(window.BayButton(3)->isChecked());
    EXPECT_TRUE(window.BayButton(2)->isEnabled());
    EXPECT_TRUE(window.BayButton(3)->isEnabled());
    EXPECT_FALSE(window.BayButton(4)->isEnabled());
    EXPECT_TRUE(window.SequenceButton(3)->isChecked());
    EXPECT_TRUE(window.UnitButton('m')->isChecked());
    // Distances are written with two decimals and padded to six characters, which is why shorter
    // values below carry leading blanks.
    EXPECT_EQ(Text(window.DistanceRacksEdit()), "600.00");
    EXPECT_TRUE(window.DistanceRacksEdit()->isEnabled());
    // A distance the rack does not offer shows greyed, mapped back.
    EXPECT_EQ(Text(window.DistanceFloorEdit()), "  5.00");
    EXPECT_FALSE(window.DistanceFloorEdit()->isEnabled());

    // 600 / 25.4 gives 23.62 and 5 / 25.4 gives 0.20. The greyed field is converted along with the
    // open one.
    window.UnitButton('i')->click();
    EXPECT_EQ(Text(window.DistanceRacksEdit()), " 23.62");
    EXPECT_EQ(Text(window.DistanceFloorEdit()), "  0.20");
    // The conversion starts from the rounded text and not from the holder's 600: 23.62 * 25.4 is
    // 599.948, shown as 599.95. In centimetres that is 59.995, shown as 60.00.
    window.UnitButton('m')->click();
    EXPECT_EQ(Text(window.DistanceRacksEdit()), "599.95"); // single-precision factors, rounded twice
    window.UnitButton('c')->click();
    EXPECT_EQ(Text(window.DistanceRacksEdit()), " 60.00");

    // Only digits and points stay in a distance.
    window.DistanceRacksEdit()->clear();
    // The text goes in as key events, one character at a time, so the filter sees what a user
    // types; the letters drop out and 75.5 is left.
    QTest::keyClicks(window.DistanceRacksEdit(), QStringLiteral("7a5.x5"));
    EXPECT_EQ(Text(window.DistanceRacksEdit()), "75.5");
    model.Cancel();
}

TEST_F(RackPreferencesWindow, ARefusedDistanceKeepsTheWindowOpenAndOkStoresWhatItShows) {
    int runs = 0;
    bool stayedOpen = false;
    // DoModal calls this runner in place of a real dialog loop, and the holder it passes is the
    // fixture's model.
    Model::SetRunner([&](Model& holder) {
        ++runs;
        CRackPreferencesWindow window(holder);
        // exec() blocks, so the clicks are queued first and run once its event loop starts.
        QTimer::singleShot(0, &window, [&] {
            // The unit changes before the text is set, because a unit change rewrites the distance
            // fields. 78.75 inches are 2000.25 mm and are refused; 78.74 inches are 1999.996 mm
            // and pass.
            window.UnitButton('i')->click();
            window.DistanceRacksEdit()->setText(QStringLiteral("78.75")); // over 2000 mm
            window.BayButton(2)->click();
            window.SequenceButton(2)->click();
            window.OkButton()->click();
            // Visibility has to be read between the two OK clicks, as the second one closes the
            // window.
            stayedOpen = window.isVisible();
            window.DistanceRacksEdit()->setText(QStringLiteral("78.74"));
            window.OkButton()->click();
        });
        return window.exec() == QDialog::Accepted ? Model::IDOK : Model::IDCANCEL;
    });
    EXPECT_EQ(model.DoModal(), Model::IDOK);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(stayedOpen);
    // One message in all: the first OK is refused with it and the second one adds none.
    ASSERT_EQ(user.shown.size(), 1u);
    std::string limit;
    // The limit is given in the chosen unit with one decimal, 2000 / 25.4 = 78.7, beside the limit
    // in millimetres.
    std::vector<std::string> arguments{"78.7", "2000"};
    CMessageList::GetInstance()->GetMessage("INF_MSG_MAX_DISTANCE_RACKS", arguments, limit);
    EXPECT_EQ(user.shown.front().text, limit);
    EXPECT_EQ(model.GetMeasureType(), 'i');
    // The holder keeps the distance in the chosen unit, here inches, and doesn't turn it back into
    // millimetres.
    EXPECT_FLOAT_EQ(model.GetDistanceRacks(), 78.74f);
    EXPECT_EQ(model.GetDistanceFloor(), -6.0f); // not offered: kept as it was
    EXPECT_EQ(model.GetBayQty(), 2);
    EXPECT_EQ(model.GetRsmMode(), Model::RSM_LEFT_RIGHT);
    EXPECT_TRUE(model.WasChanged());
}

TEST_F(RackPreferencesWindow, DefaultsShowTheRacksValuesAndCancelKeepsTheOldOnes) {
    bool defaultsShown = false;
    Model::SetRunner([&](Model& holder) {
        CRackPreferencesWindow window(holder);
        window.resize(520, 300);
        QTimer::singleShot(0, &window, [&] {
            // Defaults runs the rackValues function that is handed to DoModal below, and the
            // window then shows the holder's new values.
            window.DefaultsButton()->click();
            defaultsShown = window.BayButton(4)->isChecked() &&
                            window.DistanceRacksEdit()->text() == "  0.00" &&
                            window.DistanceFloorEdit()->isEnabled();
            const QPixmap picture = window.grab();
            EXPECT_FALSE(picture.isNull());
            EXPECT_TRUE(
                picture.save(QStringLiteral(TESSALY_BINARY_DIR) + "/tessaly-rack-preferences-window.png"));
            // Rejecting ends exec() with a result other than Accepted, which the runner turns into
            // IDCANCEL.
            window.reject();
        });
        return window.exec() == QDialog::Accepted ? Model::IDOK : Model::IDCANCEL;
    });
    // The rack's own values: four bays, distances offered and zero.
    const auto rackValues = [this] {
        // These calls change the live holder itself, so after Cancel the old values are there
        // again only if DoModal puts them back.
        model.SetBayMax(1 | 2 | 4);
        model.SetBayQty(4);
        model.SetDistanceRacks(0.0f);
        model.SetDistanceFloor(0.0f);
    };
    EXPECT_EQ(model.DoModal(rackValues), Model::IDCANCEL);
    EXPECT_TRUE(defaultsShown);
    EXPECT_EQ(model.GetBayQty(), 3);
    EXPECT_EQ(model.GetDistanceRacks(), 600.0f);
    EXPECT_EQ(model.GetDistanceFloor(), -6.0f);
    EXPECT_FALSE(model.WasChanged());
}

} // namespace
