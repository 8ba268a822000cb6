// The Export dialog as the user works it: a type chosen from the list, a name typed without an
// extension, OK.
#include "platform/ui/QtFileChooser.h"
#include "document/CFileManager.h"
#include "support/TestEnv.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using TSLY::Platform::FileDialogRequest;
using TSLY::Platform::QtFileChooser;
using TSLY::Services::Persistent::CFileManager;

// Never destroyed: the dialog's file system model outlives a static one.
QApplication& Application() {
    return TSLY::Test::EnsureApplication();
}

// Once the dialog is up, does what the user does in it.
void WhenTheDialogShows(const std::function<void(QFileDialog&)>& act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            WhenTheDialogShows(act);
            return;
        }
        act(*dialog);
    });
}

TEST(QtFileChooser, ABareNameTakesTheExtensionOfTheTypeChosen) {
    Application();
    TSLY::Test::TempDir folder;
    EXPECT_EQ(QtFileChooser::FilterSuffixes(CFileManager::EXPORT_FILTER),
              (QStringList{"csv", "csv", "txt", "xlsx"}));
    struct Case {
        int type; // the entry chosen in the list, from 0
        const char* expected;
    };
    for (const Case& c : {Case{2, "quote.txt"}, Case{3, "quote.xlsx"}, Case{1, "quote.csv"}}) {
        FileDialogRequest request;
        request.open = false;
        request.title = "Export";
        request.defaultExtension = "csv";
        request.filter = CFileManager::EXPORT_FILTER;
        WhenTheDialogShows([&](QFileDialog& dialog) {
            dialog.setDirectory(QString::fromStdString(folder.str()));
            auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            if (!types || !name) {
                ADD_FAILURE() << "not the dialog's own widgets";
                dialog.reject();
                return;
            }
            // The type by the keyboard, as a user picks it from the list.
            QTest::keyClick(types, Qt::Key_Home);
            for (int i = 0; i < c.type; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            QTest::keyClicks(name, "quote");
            const std::string picture =
                std::string(TESSALY_BINARY_DIR) + "/QtFileChooser-" + c.expected + ".png";
            dialog.grab().save(QString::fromStdString(picture));
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "Return did not confirm the dialog";
                dialog.reject();
            }
        });
        const auto choice = QtFileChooser().Choose(request);
        ASSERT_TRUE(choice.has_value()) << c.expected;
        EXPECT_EQ(choice->path, (folder / c.expected).string());
        EXPECT_EQ(choice->filterIndex, c.type + 1);
    }
}

} // namespace
