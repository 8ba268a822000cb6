// File > Print and Print Preview through the main window: both open the "Print" dialog; Print on
// the PDF file entry writes the ticked reports into the file the user names.
#include "ShellTestEnv.h"
#include "reports/CPrintReportDlg.h"
#include "shell/CommandIds.h"
#include "support/ScriptedFileChooser.h"

#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace TSLY::Presentation::Commands;

namespace {

class PrintCommands : public TSLY::Test::ShellFixture {};

// The "Print" dialog with its first report ticked for the PDF file entry; false for other dialogs.
bool PrintFirstReportToPdf(QDialog& dialog) {
    auto* print = qobject_cast<TSLY::Presentation::Reports::CPrintReportDlg*>(&dialog);
    if (!print)
        return false;
    QComboBox* printers = print->PrinterBox();
    printers->setCurrentIndex(printers->findText(TSLY::Presentation::Reports::CPrintReportDlg::PDF_ENTRY));
    print->Tick(print->TreeWidget()->topLevelItem(0), true);
    return true;
}

TEST_F(PrintCommands, PrintWritesThePdfFileAndPreviewOpens) {
    ASSERT_TRUE(Start({}, {}, true));
    Frame().GetCommands().UpdateAll();
    EXPECT_TRUE(Frame().Action(ID_FILE_PRINT)->isEnabled()) << "a new solution can print its quote";
    EXPECT_TRUE(Frame().Action(ID_FILE_PRINT_PREVIEW)->isEnabled());

    const std::string path = std::string(TESSALY_BINARY_DIR) + "/tessaly-print-command.pdf";
    std::filesystem::remove(path);
    TSLY::Test::ScriptedFileChooser chooser;
    chooser.paths.push_back(path);
    bool previewed = false;
    script = [&](QDialog& dialog) {
        if (PrintFirstReportToPdf(dialog))
            return static_cast<int>(QDialog::Accepted);
        previewed = previewed || qobject_cast<QPrintPreviewDialog*>(&dialog) != nullptr;
        return static_cast<int>(QDialog::Rejected);
    };
    Frame().Action(ID_FILE_PRINT)->trigger();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].defaultExtension, "pdf");

    Frame().Action(ID_FILE_PRINT_PREVIEW)->trigger();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "printReportDlg"), 2);
}

// The preview opens large enough to read a page, whatever small size its tool bar asks for.
TEST_F(PrintCommands, ThePreviewTakesMostOfTheScreen) {
    ASSERT_TRUE(Start({}, {}, true));
    QSize previewSize;
    QRect area;
    script = [&](QDialog& dialog) {
        if (auto* print = qobject_cast<TSLY::Presentation::Reports::CPrintReportDlg*>(&dialog)) {
            print->Tick(print->TreeWidget()->topLevelItem(0), true);
            return static_cast<int>(QDialog::Accepted);
        }
        if (qobject_cast<QPrintPreviewDialog*>(&dialog)) {
            previewSize = dialog.size();
            area = dialog.screen()->availableGeometry();
        }
        return static_cast<int>(QDialog::Rejected);
    };
    Frame().Action(ID_FILE_PRINT_PREVIEW)->trigger();
    ASSERT_TRUE(previewSize.isValid());
    EXPECT_GE(previewSize.width(), area.width() * 2 / 3) << previewSize.width() << " of " << area.width();
    EXPECT_GE(previewSize.height(), area.height() * 2 / 3) << previewSize.height() << " of " << area.height();
    EXPECT_LE(previewSize.height(), area.height());
}

// A PDF file that cannot be written is said, never passed over as printed.
TEST_F(PrintCommands, APdfFileThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(Start({}, {}, true));
    const std::string path = std::string(TESSALY_BINARY_DIR) + "/no-such-folder/tessaly-print.pdf";
    TSLY::Test::ScriptedFileChooser chooser;
    chooser.paths.push_back(path);
    script = [&](QDialog& dialog) {
        if (PrintFirstReportToPdf(dialog))
            return static_cast<int>(QDialog::Accepted);
        return static_cast<int>(QDialog::Rejected);
    };
    const std::size_t before = user.shown.size();
    Frame().Action(ID_FILE_PRINT)->trigger();
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(user.shown.size(), before + 1);
    EXPECT_EQ(user.shown.back().kind, TSLY::Platform::MessageKind::Error);
    EXPECT_NE(user.shown.back().text.find(path), std::string::npos) << user.shown.back().text;
}

} // namespace
