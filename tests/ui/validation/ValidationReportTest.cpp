// The "Validation Report" window offscreen: its buttons, the styled lines of a report it keeps a
// copy of, and a picture of it in the build folder for a person to look at.
#include "domain/rules/CValidator.h"
#include "domain/rules/ui/CValidationReportDlg.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "support/TestEnv.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

using TSLY::Domain::Configurator::CValidator;
using TSLY::Presentation::Views::Dialogs::CValidationReportDlg;

namespace {

// Every test starts with its own copy of the installation and the English messages loaded, and
// leaves nothing behind in the window, message list and application path, which are shared by the
// whole process. The two members are built before SetUp and destroyed after TearDown, so the
// copy's folder outlives every use of its path.
class ValidationReportTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, so it is made once ahead
    // of all the tests.
    static void SetUpTestSuite() { TSLY::Test::EnsureApplication(); }
    void SetUp() override {
        TSLY::Platform::SetAppPath(copy.path());
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp and the test: first the window, then the messages,
        // then the path.
        CValidationReportDlg::Uninstall();
        CMessageList::Destroy();
        TSLY::Platform::SetAppPath("");
    }
    // The pane's lines with the colour, weight and underline of each line's first character.
    static std::vector<std::string> Lines(QTextEdit* pane) {
        std::vector<std::string> lines;
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            std::string line = block.text().toStdString();
            // An empty line skips this loop and stays "", without an indent. For other lines the
            // break at the end lets only the first fragment speak.
            for (auto it = block.begin(); !it.atEnd() && !line.empty(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                const QColor colour = format.foreground().color();
                // Only the exact colour earns a tag; another shade of blue would leave the line
                // untagged and fail the comparison.
                if (colour == QColor(0, 0, 255))
                    line += " [blue]";
                if (colour == QColor(255, 0, 0))
                    line += " [red]";
                if (format.fontWeight() == QFont::Bold)
                    line += " [bold]";
                if (format.fontUnderline())
                    line += " [underlined]";
                line += " indent " + std::to_string(block.blockFormat().indent());
                break;
            }
            lines.push_back(line);
        }
        return lines;
    }

    TSLY::Platform::XercesScope xerces;
    TSLY::Test::InstallationCopy copy;
};

TEST_F(ValidationReportTest, ShowsAReportItKeepsACopyOf) {
    CValidationReportDlg::Install();
    CValidationReportDlg* window = CValidationReportDlg::Instance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Validation Report");
    EXPECT_EQ(window->CloseButton()->text().toStdString(), "Close");
    EXPECT_TRUE(window->CloseButton()->isDefault());
    // No report has been shown yet, so there is nothing to refresh or build from.
    EXPECT_FALSE(window->RefreshButton()->isEnabled());
    EXPECT_FALSE(window->BuildButton()->isEnabled());
    EXPECT_EQ(window->ConnectionsButton()->text().toStdString(), "Go and make connections...");
    EXPECT_TRUE(window->Pane()->isReadOnly());

    // The messages are deleted as soon as the report is handed over, as the validator does.
    auto messages = std::make_unique<std::vector<CValidator::ReportLine>>(
        std::vector<CValidator::ReportLine>{{"CATEGORY", "Power"},
                                            {"MESSAGE", "x"},
                                            {"WARNING", "Rack A is overloaded"},
                                            {"ODD", "never shown"}});
    window->ShowMessages(*messages);
    // From here on the caller's lines are gone, and the checks below can only pass on the window's
    // own copy.
    messages.reset();
    EXPECT_TRUE(window->isVisible());
    // The "ODD" line counts among the four kept, although the pane shows no text for it.
    EXPECT_EQ(window->GetReport().size(), 4u);
    EXPECT_EQ(Lines(window->Pane()),
              (std::vector<std::string>{"", "Power [blue] [bold] [underlined] indent 0", "x indent 2",
                                        "Warning: Rack A is overloaded [red] [bold] indent 2", "", ""}));

    // Beside the test program, in the build folder.
    const QString picture = QCoreApplication::applicationDirPath() + "/validation-report.png";
    EXPECT_TRUE(window->grab().save(picture));

    bool connections = false;
    window->SetConnectionsAction([&connections] { connections = true; });
    window->ConnectionsButton()->click();
    EXPECT_TRUE(connections);
    // One click does both: it runs the action and hides the window.
    EXPECT_FALSE(window->isVisible());
}

} // namespace
