// The small dialogs on the program's own roads: the country dialog's OK waits for a country and
// gives its code, the quantity takes two digits and refuses an empty field, names and the
// customer's fields stop at their lengths.
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "document/CCustomer.h"
#include "presentation/CommandIds.h"
#include "views/CSmallDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <sstream>

namespace {

using namespace TSLY::Presentation::Commands;
using namespace TSLY::Presentation::Views::Dialogs;
using TSLY::Test::ShellFixture;

// Tests here put their clicks and checks in the inherited script member before calling Run,
// because the command opens its dialog inside Execute and the test body gets control back after
// that call.
class SmallDialogsUi : public ShellFixture {
protected:
    // Refreshes the commands before executing one, so the command runs against the state the test
    // has just set up, such as a newly selected template. The result is Execute's own, and the
    // tests assert it.
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    // A geography without countries beside the demo's.
    void AddEmptyGeography() {
        // The file is edited on disk in the fixture's copy, so this has to come before Start for
        // the program to load the extra geography.
        const std::string path = copy.path() + "Settings/Ini/region_ini.xml";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        // 13 is the length of the closing tag </REGION_INI>. The new text ends with that same tag,
        // so the XML stays well formed. Were the tag not found, replace would throw
        // std::out_of_range and the test would fail here.
        content.replace(content.find("</REGION_INI>"), 13,
                        "  <REGION V=\"EU\" DESC=\"Europe\"/>\n</REGION_INI>");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before Start reads the file.
        std::ofstream(path) << content;
    }
    static QStringList Rows(const QListWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
};

// Goes from US preselected in AM, to the empty EU, back to AM and on to CA. Results needed after
// the dialog has closed are kept in locals that the script captures by reference.
TEST_F(SmallDialogsUi, CountryOkDoesNothingUntilACountryIsSelected) {
    AddEmptyGeography();
    ASSERT_TRUE(Start({}, {}, true));
    bool stayedOpen = false;
    bool okDisabled = false;
    QString preselected;
    script = [&](QDialog& dialog) {
        auto* country = dynamic_cast<CCountrySettingsDlg*>(&dialog);
        if (!country)
            return int(QDialog::Rejected);
        dialog.show();
        // Read before the geography changes: with the empty EU list there would be no current item
        // to take the text from.
        preselected = country->Countries()->currentItem()->text();
        // An empty list: OK is disabled and, pressed anyway, does nothing.
        country->Geographies()->setCurrentText(QStringLiteral("EU"));
        EXPECT_EQ(country->Countries()->count(), 0);
        okDisabled = !country->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        // Calling accept() reaches the dialog's own check, which a click could not do, since a
        // disabled button ignores clicks.
        dialog.accept();
        stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        // Back to a geography with countries: its first one is selected.
        country->Geographies()->setCurrentText(QStringLiteral("AM"));
        EXPECT_EQ(country->Countries()->currentRow(), 0);
        EXPECT_EQ(Rows(country->Countries()), (QStringList{"US", "CA"}));
        // The rows are US and CA, so row 1 is CA. That differs from the preselected US, which
        // proves that the stored value comes from this choice.
        country->Countries()->setCurrentRow(1);
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(Run(ID_CONFIGURATION_COUNTRY));
    EXPECT_EQ(preselected, QStringLiteral("US"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(okDisabled);
    // Read after Run has returned, so it shows what the command stored once the dialog was
    // accepted.
    EXPECT_EQ(TSLY::Services::INIManager::CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY", "V"),
              "CA");
}

// Builds the dialog directly, without a command or a script. SetCountry gets the country code
// alone, and the dialog must find the geography that goes with it: CA leads to AM.
TEST_F(SmallDialogsUi, CountryGivenByCodeIsPreselectedAndDoubleClickActsAsOk) {
    ASSERT_TRUE(Start({}, {}, true));
    CCountrySettingsDlg dialog;
    dialog.SetCountry("CA");
    EXPECT_EQ(dialog.Countries()->currentItem()->text(), QStringLiteral("CA"));
    EXPECT_EQ(dialog.Geographies()->currentText(), QStringLiteral("AM"));
    dialog.show();
    QListWidgetItem* us = dialog.Countries()->item(0);
    dialog.Countries()->setCurrentItem(us);
    // The signal is emitted by hand, which does not move the selection as a real double click
    // would. The item is therefore made current first, so that GetCountry gives US and no longer
    // CA.
    emit dialog.Countries()->itemDoubleClicked(us);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetCountry(), "US");
    EXPECT_EQ(dialog.GetGeography(), "AM");
}

TEST_F(SmallDialogsUi, QuantityTakesTwoDigitsAndAnEmptyFieldIsRefused) {
    ASSERT_TRUE(Start({}, {}, true));
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    // The command is run for a chosen template, so one is selected before Run refreshes the
    // commands.
    database->SetSelectedTemplate(database->GetTemplate("G-VR42"));
    std::vector<int> seen;
    script = [&](QDialog& dialog) {
        auto* quantity = dynamic_cast<CAddByQtyDlg*>(&dialog);
        if (!quantity)
            return int(QDialog::Rejected);
        dialog.show();
        QLineEdit* edit = quantity->GetEdit();
        // The field starts empty; OK then says why and stays.
        EXPECT_TRUE(edit->text().isEmpty());
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.isVisible());
        // Letters are not taken, a third digit neither.
        QTest::keyClicks(edit, QStringLiteral("a1x23"));
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        dialog.accept();
        seen.push_back(quantity->GetQty());
        // Rejected is returned although the dialog has just accepted 12, so the command is told of
        // a cancelled dialog while the quantity is kept in seen.
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Run(ID_COMPONENT_ADDBYQTY));
    // A vector and not a single number: it also proves that the script got through the quantity
    // dialog exactly once.
    EXPECT_EQ(seen, (std::vector<int>{12}));
    std::string refused;
    std::vector<std::string> none;
    CMessageList::GetInstance()->GetMessage("ERR_MSG_WRONG_QUANTITY", none, refused);
    // The refusal text is fetched from the message list, so the test does not depend on its
    // wording. A count of 1 means that the empty field was reported and the later 12 was not.
    EXPECT_EQ(user.Count(refused), 1u);
}

TEST(SmallDialogsLimits, NamesAndCustomerFieldsStopAtTheirLengths) {
    TSLY::Test::EnsureApplication();
    // 130 characters exceed the limits of all three name dialogs, 100, 100 and 20, so each of them
    // has to cut.
    const std::string longName(130, 'n');
    CGroupNameDlg group;
    group.SetGroupName(longName);
    CWorkspaceNameDlg workspace;
    workspace.SetWorkspaceName(longName);
    CSetNameDlg custom;
    custom.SetName(longName);
    const struct {
        CNameDlg* dialog;
        std::size_t length;
    } cases[] = {{&group, 100}, {&workspace, 100}, {&custom, 20}};
    for (const auto& c : cases) {
        c.dialog->accept();
        // The name and the edit field are checked separately, because a cut made in just one of
        // them would leave the user seeing a different name from the one that is used.
        EXPECT_EQ(c.dialog->GetName().size(), c.length) << c.dialog->windowTitle().toStdString();
        EXPECT_EQ(static_cast<std::size_t>(c.dialog->GetEdit()->text().size()), c.length);
    }

    CCustomerInfoDlg customer;
    CCustomer record;
    // Customer fields count from 1. The 50 characters are longer than the longest line limit, 35,
    // so fields 1 to 7 are all cut on loading.
    for (int i = 1; i <= 8; ++i)
        record.Field(i) = std::string(50, 'c');
    record.Field(8) = "first line\nsecond line";
    customer.Load(record);
    std::vector<int> lengths;
    // Stops at 7 because field 8 is the multi-line comment, which the dialog shows in a plain text
    // edit without a maxLength.
    for (int field = 1; field <= 7; ++field)
        lengths.push_back(customer.Field(field)->maxLength());
    EXPECT_EQ(lengths, (std::vector<int>{34, 27, 35, 35, 35, 35, 35}));
    CCustomer stored;
    // Storing into a fresh record shows that the values come from the dialog: 50 characters come
    // back as 34, 27 and 35, while field 8 keeps its line break.
    customer.Store(stored);
    EXPECT_EQ(stored.Field(1).size(), 34u);
    EXPECT_EQ(stored.Field(2).size(), 27u);
    EXPECT_EQ(stored.Field(7).size(), 35u);
    EXPECT_EQ(stored.Field(8), "first line\nsecond line");
}

// Customer Information opens with the caret in its first field, and Tab walks the fields in the
// order shown: from the last line into the comments and on out of them, typing no tab there.
TEST(SmallDialogsFocus, CustomerInformationStartsInTheFirstFieldAndTabMovesOn) {
    TSLY::Test::EnsureApplication();
    CCustomerInfoDlg customer;
    customer.show();
    QApplication::setActiveWindow(&customer);
    // Keyboard focus depends on the window being active, so the test waits for that before it asks
    // for the focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&customer));
    EXPECT_EQ(QApplication::focusWidget(), customer.Field(1));
    for (int field = 2; field <= 7; ++field) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one ended, and a wrong stop is reported with its field number.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), customer.Field(field)) << field;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), customer.Comments());
    // A QPlainTextEdit takes Tab as text by default. The two checks below therefore belong
    // together: the focus has left, and no tab character stayed behind.
    QTest::keyClick(customer.Comments(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), customer.Comments());
    EXPECT_TRUE(customer.Comments()->toPlainText().isEmpty());
}

} // namespace
