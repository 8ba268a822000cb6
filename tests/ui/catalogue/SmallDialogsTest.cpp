// The small dialogs on the program's own roads: the country dialog's OK waits for a country,
// the quantity stops at 99, the customer's fields at their lengths.
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "shell/CDocumentDialogs.h"
#include "shell/CommandIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace TSLY::Presentation::Commands;
using TSLY::Test::ShellFixture;

class SmallDialogsUi : public ShellFixture {
protected:
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    // A geography without countries beside the demo's.
    void AddEmptyGeography() {
        const std::string path = copy.path() + "Settings/Ini/region_ini.xml";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        content.replace(content.find("</REGION_INI>"), 13,
                        "  <REGION V=\"EU\" DESC=\"Europe\"/>\n</REGION_INI>");
        std::ofstream(path) << content;
    }
};

TEST_F(SmallDialogsUi, CountryOkDoesNothingUntilACountryIsSelected) {
    AddEmptyGeography();
    ASSERT_TRUE(Start({}, {}, true));
    bool stayedOpen = false;
    bool okDisabled = false;
    script = [&](QDialog& dialog) {
        auto* country = dynamic_cast<TSLY::Presentation::Shell::CCountryDlg*>(&dialog);
        if (!country)
            return int(QDialog::Rejected);
        dialog.show();
        country->Regions()->setCurrentText(QStringLiteral("EU"));
        EXPECT_EQ(country->Countries()->count(), 0);
        okDisabled = !country->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        dialog.accept();
        stayedOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        country->Regions()->setCurrentText(QStringLiteral("AM"));
        country->Countries()->setCurrentIndex(country->Countries()->findData(QStringLiteral("CA")));
        dialog.accept();
        return dialog.result();
    };
    ASSERT_TRUE(Run(ID_CONFIGURATION_COUNTRY));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(okDisabled);
    EXPECT_EQ(TSLY::Services::INIManager::CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY", "V"),
              "CA");
}

TEST_F(SmallDialogsUi, QuantityStopsAt99AndCustomerFieldsAtTheirLengths) {
    ASSERT_TRUE(Start({}, {}, true));
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(database->GetTemplate("G-VR42"));
    int maximum = -1;
    script = [&](QDialog& dialog) {
        if (auto* input = qobject_cast<QInputDialog*>(&dialog))
            maximum = input->intMaximum();
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Run(ID_COMPONENT_ADDBYQTY));
    EXPECT_EQ(maximum, 99);

    std::vector<int> lengths;
    script = [&](QDialog& dialog) {
        if (auto* customer = dynamic_cast<TSLY::Presentation::Shell::CCustomerDlg*>(&dialog))
            for (int field = 1; field <= 7; ++field)
                lengths.push_back(customer->Field(field)->maxLength());
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(Run(ID_CONFIGURATION_CUSTOMER));
    EXPECT_EQ(lengths, (std::vector<int>{34, 27, 35, 35, 35, 35, 35}));
}

} // namespace
