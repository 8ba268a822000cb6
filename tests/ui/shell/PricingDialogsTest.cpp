/*
 * Exercises the access, price format and price adjustment dialogs, some through the main window's
 * command and some as dialogs built directly in the test. In the command tests the script callback
 * plays the user: it fills in the dialog and returns the result code that the command acts on.
 * Those tests call Start() first, because they use Frame() and the user level held by the
 * CSecurityCtr singleton; purely local dialogs need only EnsureApplication() before the first
 * widget. The adjustment tests hand the dialog a pointer to their own CPriceAdjustment and read
 * the outcome back from that object.
 */
#include "ShellTestEnv.h"

#include "presentation/CommandIds.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/ui/CAccessDlg.h"
#include "pricing/ui/CPriceAdjustDlg.h"
#include "pricing/ui/CPriceFormatDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Shopping::CPriceAdjustment;
using TSLY::Presentation::Views::Dialogs::CAccessDlg;
using TSLY::Presentation::Views::Dialogs::CPriceAdjustDlg;
using TSLY::Presentation::Views::Dialogs::CPriceFormatDlg;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Test::ShellFixture;

namespace {

class PricingDialogs : public ShellFixture {};

TEST_F(PricingDialogs, ThreeWrongPasswordsThenCancelLeaveTheLevel) {
    ASSERT_TRUE(Start());
    const int level = CSecurityCtr::GetInstance()->GetUserLevel();
    int runs = 0;
    bool basicShown = true;
    // Runs inside Execute() below, once for each dialog shown, so the captured locals are still
    // alive; basicShown keeps what the last dialog showed.
    script = [&](QDialog& dialog) {
        auto& access = static_cast<CAccessDlg&>(dialog);
        basicShown = !access.BasicAccessButton()->isHidden();
        // The counter goes up before the comparison: runs 1 to 3 type wrong1 to wrong3 and accept,
        // run 4 cancels. That makes four dialogs but only three error messages.
        if (++runs > 3)
            return static_cast<int>(QDialog::Rejected);
        access.PasswordEdit()->setText("wrong" + QString::number(runs));
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(Frame().GetCommands().Execute(ID_DATABASE_ENABLE));
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(user.Count(Message("ERR_MSG_PWD_INCORRECT")), 3u);
    EXPECT_EQ(CSecurityCtr::GetInstance()->GetUserLevel(), level);
    // Level 0 is where basic access leads, so the button is expected to be hidden only when the
    // test started there.
    if (level == 0) {
        EXPECT_FALSE(basicShown);
    }
}

TEST_F(PricingDialogs, AccessPasswordRaisesAndBasicAccessLowersTheLevel) {
    ASSERT_TRUE(Start());
    script = [](QDialog& dialog) {
        static_cast<CAccessDlg&>(dialog).PasswordEdit()->setText("manager");
        return static_cast<int>(QDialog::Accepted);
    };
    Frame().GetCommands().Execute(ID_DATABASE_ENABLE);
    EXPECT_EQ(user.Count(Message("INF_MSG_ACCESS_GRANTED")), 1u);
    EXPECT_EQ(CSecurityCtr::GetInstance()->GetUserLevel(), 2);
    script = [](QDialog& dialog) {
        auto& access = static_cast<CAccessDlg&>(dialog);
        EXPECT_FALSE(access.BasicAccessButton()->isHidden());
        access.BasicAccessButton()->click();
        // The click itself has to end the dialog, so the command gets the result code the button
        // set rather than one chosen here.
        return dialog.result();
    };
    Frame().GetCommands().Execute(ID_DATABASE_ENABLE);
    EXPECT_EQ(user.Count(Message("INF_MSG_BASIC_ACCESS_GRANTED")), 1u);
    EXPECT_EQ(CSecurityCtr::GetInstance()->GetUserLevel(), 0);
}

TEST_F(PricingDialogs, ThePasswordFieldTakesTwentyCharacters) {
    TSLY::Test::EnsureApplication();
    CAccessDlg dialog;
    // QLineEdit applies its maximum length to setText() as well as to typing, so 30 characters can
    // show the limit of 20.
    dialog.PasswordEdit()->setText(QString(30, 'x'));
    EXPECT_EQ(dialog.GetPassword().size(), 20u);
}

// However many price columns the level shows, each gets its item and its type.
TEST_F(PricingDialogs, PriceFormatListsEveryVisibleColumn) {
    TSLY::Test::EnsureApplication();
    std::vector<CPriceFormatDlg::Column> columns;
    // Columns 0 to 10 share type 1 and only column 11 has type 8, so the final format shows
    // whether the last item kept its own type.
    for (int i = 0; i < 12; ++i)
        columns.emplace_back("Column " + std::to_string(i), i == 11 ? 8 : 1);
    CPriceFormatDlg dialog;
    dialog.SetPriceFormat(1);
    dialog.Fill(columns);
    // Stops the test on a wrong count, since topLevelItem() returns null for an index past the end
    // and the loop below dereferences it.
    ASSERT_EQ(dialog.Tree()->topLevelItemCount(), 12);
    for (int i = 0; i < 11; ++i)
        dialog.Tree()->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    dialog.Tree()->topLevelItem(11)->setCheckState(0, Qt::Checked);
    dialog.accept();
    EXPECT_EQ(dialog.GetPriceFormat(), 8);
}

TEST_F(PricingDialogs, PriceFormatKeepsOnlyTickedVisibleTypes) {
    TSLY::Test::EnsureApplication();
    CPriceFormatDlg dialog;
    dialog.SetPriceFormat(1 | 2 | 8);
    // The format is a set of bits. Types 1 and 2 are set and listed, so they start ticked; 16 is
    // listed but not set; 8 is set but has no column, so accept() drops it and 11 becomes 3.
    dialog.Fill({{"List", 1}, {"Partner", 2}, {"Adjusted", 16}});
    EXPECT_EQ(dialog.Tree()->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(dialog.Tree()->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(dialog.Tree()->topLevelItem(2)->checkState(0), Qt::Unchecked);
    dialog.accept();
    EXPECT_EQ(dialog.GetPriceFormat(), 1 | 2);
}

TEST_F(PricingDialogs, DiscountShowsSizesWithTheirSide) {
    TSLY::Test::EnsureApplication();
    CPriceAdjustment adjustment;
    // The sign carries the side: -5 shows as "5" with discount checked, 7.5 as "7.5" with uplift
    // checked. Category 0 is left unset and shows "0" on the discount side.
    adjustment.SetPercentage(1, -5.0f);
    adjustment.SetPercentage(2, 7.5f);
    CPriceAdjustDlg dialog;
    dialog.SetPriceAdjustment(&adjustment);
    EXPECT_EQ(dialog.CategoryRow(1).edit->text(), "5");
    EXPECT_TRUE(dialog.CategoryRow(1).discount->isChecked());
    EXPECT_EQ(dialog.CategoryRow(2).edit->text(), "7.5");
    EXPECT_TRUE(dialog.CategoryRow(2).uplift->isChecked());
    EXPECT_EQ(dialog.CategoryRow(0).edit->text(), "0");
    EXPECT_TRUE(dialog.CategoryRow(0).discount->isChecked());
}

// The range is checked on the whole value: 100.9 is as much beyond 100 as 150 is.
TEST_F(PricingDialogs, DiscountRangeChecksTheWholeValue) {
    TSLY::Test::EnsureApplication();
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"150", false}, {"100.9", false}, {"100", true}, {"99.5", true}, {"0", true}};
    for (const auto& c : cases) {
        // A fresh adjustment and dialog for each case, so a refused entry falls back to the stored
        // 4 and not to text from the case before.
        CPriceAdjustment adjustment;
        adjustment.SetPercentage(3, 4.0f);
        CPriceAdjustDlg dialog;
        dialog.SetPriceAdjustment(&adjustment);
        dialog.CategoryRow(3).edit->setText(c.typed);
        EXPECT_EQ(dialog.ValidateEditBox(3), c.accepted) << c.typed;
        EXPECT_EQ(dialog.CategoryRow(3).edit->text(), c.accepted ? QString(c.typed) : QString("4"))
            << c.typed;
    }
}

TEST_F(PricingDialogs, DiscountOkStoresSignedPercentagesAndManualClearsThem) {
    ASSERT_TRUE(Start());
    // The price columns offered depend on the user level, so it is raised before the dialog is
    // built.
    ASSERT_TRUE(CSecurityCtr::GetInstance()->ValidatePwd("manager"));
    CPriceAdjustment adjustment;
    {
        CPriceAdjustDlg dialog;
        dialog.SetPriceAdjustment(&adjustment);
        if (dialog.BasePrice()->count() == 0)
            GTEST_SKIP() << "The demo catalogue shows no price column at this level";
        dialog.CategoryRow(1).edit->setText("12.5");
        dialog.CategoryRow(1).discount->setChecked(true);
        dialog.CategoryRow(4).edit->setText("3");
        dialog.CategoryRow(4).uplift->setChecked(true);
        dialog.accept();
        // accept() is called without exec(), so result() is what tells that the dialog really
        // closed as accepted.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_FLOAT_EQ(adjustment.GetPercentage(1), -12.5f);
    EXPECT_FLOAT_EQ(adjustment.GetPercentage(4), 3.0f);
    {
        CPriceAdjustDlg dialog;
        // Opens on the adjustment that already holds -12.5 and 3, so the zero expected below must
        // come from choosing manual.
        dialog.SetPriceAdjustment(&adjustment);
        dialog.Manual()->click();
        dialog.accept();
    }
    EXPECT_EQ(adjustment.GetAutomatic(), 0);
    EXPECT_FLOAT_EQ(adjustment.GetPercentage(1), 0.0f);
}

} // namespace
