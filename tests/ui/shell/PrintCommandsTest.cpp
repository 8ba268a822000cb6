// File > Print and Print Preview through the main window: both open the "Print" dialog; Print on
// the PDF file entry writes the ticked reports into the file the user names.
#include "ShellTestEnv.h"
#include "presentation/CommandIds.h"
#include "reports/CPrintReportDlg.h"
#include "support/ScriptedFileChooser.h"

#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <system_error>

using namespace TSLY::Presentation::Commands;

namespace {

class PrintCommands : public TSLY::Test::ShellFixture {};

// The "Print" dialog with its first report ticked for the PDF file entry; false for other dialogs.
bool PrintFirstReportToPdf(QDialog& dialog) {
    auto* print = qobject_cast<TSLY::Presentation::Reports::CPrintReportDlg*>(&dialog);
    // The cast gives null for another dialog class, and the false returned lets a script tell the
    // print dialog from the preview.
    if (!print)
        return false;
    QComboBox* printers = print->PrinterBox();
    // findText() returns -1 when the entry is missing, which would leave the box with no printer
    // selected.
    printers->setCurrentIndex(printers->findText(TSLY::Presentation::Reports::CPrintReportDlg::PDF_ENTRY));
    print->Tick(print->TreeWidget()->topLevelItem(0), true);
    return true;
}

TEST_F(PrintCommands, PrintWritesThePdfFileAndPreviewOpens) {
    ASSERT_TRUE(Start({}, {}, true));
    // Refreshes the commands' state before the enabled flags of the actions are read.
    Frame().GetCommands().UpdateAll();
    EXPECT_TRUE(Frame().Action(ID_FILE_PRINT)->isEnabled()) << "a new solution can print its quote";
    EXPECT_TRUE(Frame().Action(ID_FILE_PRINT_PREVIEW)->isEnabled());

    const std::string path = std::string(TESSALY_BINARY_DIR) + "/tessaly-print-command.pdf";
    // Removes what an earlier run left, so that the file found below can only come from this
    // print.
    std::filesystem::remove(path);
    TSLY::Test::ScriptedFileChooser chooser;
    // The scripted chooser answers with this path in place of a file dialog and records each
    // request for the checks below.
    chooser.paths.push_back(path);
    bool previewed = false;
    // One script serves both commands. Printing shows just the report dialog, which is accepted;
    // previewing shows the report dialog first and then the preview, which is noted and closed.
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
    // One report dialog for each of the two commands.
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "printReportDlg"), 2);
}

// The preview opens large enough to read a page, whatever small size its tool bar asks for.
TEST_F(PrintCommands, ThePreviewTakesMostOfTheScreen) {
    ASSERT_TRUE(Start({}, {}, true));
    QSize previewSize;
    QRect area;
    script = [&](QDialog& dialog) {
        if (auto* print = qobject_cast<TSLY::Presentation::Reports::CPrintReportDlg*>(&dialog)) {
            // The printer entry is left as it stands, because a preview needs only a ticked
            // report.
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
    // A default QSize is invalid, so this fails if the preview never reached the script.
    ASSERT_TRUE(previewSize.isValid());
    // Multiplying before dividing matters in integers: a width of 800 gives 533, whereas 2 / 3
    // taken first would be 0.
    EXPECT_GE(previewSize.width(), area.width() * 2 / 3) << previewSize.width() << " of " << area.width();
    EXPECT_GE(previewSize.height(), area.height() * 2 / 3) << previewSize.height() << " of " << area.height();
    EXPECT_LE(previewSize.height(), area.height());
}

// The reason the system gave for a failing write, as the message names it.
std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

// A PDF file that cannot be written is said with its reason, never passed over as printed.
TEST_F(PrintCommands, APdfFileThatCannotBeWrittenIsReportedWithItsReason) {
    ASSERT_TRUE(Start({}, {}, true));
    // The first path fails because its folder does not exist. The second exists but is a device,
    // and is refused for that, not for the write error it would give.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {std::string(TESSALY_BINARY_DIR) + "/no-such-folder/tessaly-print.pdf", SystemReason(ENOENT)},
        {"/dev/full", "not a regular file"},
    };
    for (const auto& c : cases) {
        TSLY::Test::ScriptedFileChooser chooser;
        chooser.paths.push_back(c.path);
        script = [&](QDialog& dialog) {
            if (PrintFirstReportToPdf(dialog))
                return static_cast<int>(QDialog::Accepted);
            return static_cast<int>(QDialog::Rejected);
        };
        // Counting from here lets each case demand exactly one new message, whatever earlier cases
        // showed.
        const std::size_t before = user.shown.size();
        Frame().Action(ID_FILE_PRINT)->trigger();
        ASSERT_EQ(user.shown.size(), before + 1) << c.path;
        EXPECT_EQ(user.shown.back().kind, TSLY::Platform::MessageKind::Error);
        EXPECT_EQ(user.shown.back().text, Message("ERR_MSG_PRINT_FAILED", {c.path, c.reason}));
    }
    EXPECT_FALSE(std::filesystem::exists(cases[0].path));
}

// Printing to a PDF that cannot be written whole (a full file system, or a file size limit where
// no file system can be mounted) tells the user and leaves the earlier file as it was.
TEST_F(PrintCommands, APdfThatCannotBeWrittenWholeLeavesTheEarlierFile) {
    ASSERT_TRUE(Start({}, {}, true));
    // Must equal what each arrange step writes to earlier.pdf, since the kept file is compared
    // with it byte for byte.
    const std::string earlier(20000, 'E');
    struct Case {
        const char* name;
        int error;
        // Makes writing in the folder fail; false when this machine cannot.
        std::function<bool(const std::string&)> arrange;
        // Also called after an arrange that failed part-way, so it has to cope with a set-up that
        // was never completed.
        std::function<void(const std::string&)> restore;
    };
    const Case cases[] = {
        {"full file system", ENOSPC,
         [](const std::string& folder) {
             // A private mount table, so the small file system is seen by this test only.
             if (::unshare(CLONE_NEWNS) != 0 ||
                 ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
                 return false;
             // Written after the mount, so it lies on the small file system, and before the
             // filler, while its 20000 bytes still fit into the 256 KiB.
             std::ofstream(folder + "/earlier.pdf", std::ios::binary) << std::string(20000, 'E');
             std::ofstream filler(folder + "/filler", std::ios::binary);
             const std::string block(4096, 'F');
             // Flushing after every block brings a full file system to light at once; otherwise
             // the data could wait in the stream's buffer. The loop ends when a block can no
             // longer be written.
             while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
                    filler.flush()) {
             }
             return true;
         },
         [](const std::string& folder) { ::umount2(folder.c_str(), MNT_DETACH); }},
        {"file size limit", EFBIG,
         [](const std::string& folder) {
             // Has to come before the limit is set, as 20000 bytes would not fit under 4096.
             std::ofstream(folder + "/earlier.pdf", std::ios::binary) << std::string(20000, 'E');
             // By default this signal ends the process when a write passes the limit; ignored, the
             // write fails with EFBIG instead, which is the error this case expects.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // Only the soft limit is lowered. A process without privileges may raise it again up
             // to the hard limit, which the restore step relies on.
             limit.rlim_cur = 4096;
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         [](const std::string&) {
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    int tried = 0;
    for (const Case& c : cases) {
        // A skipped case does not raise the number, so the next one reuses the same folder name;
        // the folder is therefore emptied first.
        const std::string folder = std::string(TESSALY_BINARY_DIR) + "/print-full-" + std::to_string(tried);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Mounting needs rights that many machines do not give, so a case that cannot be set up is
        // undone and passed over.
        if (!c.arrange(folder)) {
            c.restore(folder);
            continue;
        }
        ++tried;
        const std::string path = folder + "/earlier.pdf";
        TSLY::Test::ScriptedFileChooser chooser;
        chooser.paths.push_back(path);
        script = [&](QDialog& dialog) {
            return static_cast<int>(PrintFirstReportToPdf(dialog) ? QDialog::Accepted : QDialog::Rejected);
        };
        const std::size_t before = user.shown.size();
        Frame().Action(ID_FILE_PRINT)->trigger();
        std::string kept;
        {
            // The content and the file names are read before restore, because unmounting takes the
            // small file system and its files away.
            std::ifstream in(path, std::ios::binary);
            kept.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Undone ahead of the checks: a failing ASSERT leaves the test at once and would keep the
        // mount or the limit in force for later tests.
        c.restore(folder);
        // Compared as a plain condition, so a failure prints the size and not 20000 characters.
        EXPECT_TRUE(kept == earlier) << c.name << ": the earlier file stays whole (" << kept.size()
                                     << " bytes)";
        EXPECT_EQ(
            std::count_if(names.begin(), names.end(),
                          [](const std::string& name) { return name.find(".tmp") != std::string::npos; }),
            0)
            << c.name << ": no half-written copy is left";
        ASSERT_EQ(user.shown.size(), before + 1) << c.name;
        EXPECT_EQ(user.shown.back().kind, TSLY::Platform::MessageKind::Error) << c.name;
        EXPECT_EQ(user.shown.back().text, Message("ERR_MSG_PRINT_FAILED", {path, SystemReason(c.error)}))
            << c.name;
        std::filesystem::remove_all(folder);
    }
    // Without this the test would pass with every case skipped.
    EXPECT_GE(tried, 1) << "a file size limit can always be set";
}

} // namespace
