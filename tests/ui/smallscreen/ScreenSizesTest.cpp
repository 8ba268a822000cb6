// The program's windows on an everyday screen and on a wide one (1024 by 768 and 1600 by 1000
// pixels): with the manager's access the cart shows its descriptions and every price column whole
// within the window, and the connection tab's lists their texts; a picture of each in the build
// folder.
#include "ui/WholeText.h"
#include "ui/shell/ShellTestEnv.h"

#include "domain/component/CSuite.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/configurator/CConfiguration.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/ui/CAccessDlg.h"
#include "shell/CBriselDocLink.h"
#include "views/CConnectionListViews.h"
#include "views/CExplorerFrames.h"
#include "views/CExplorerTreeView.h"
#include "views/CShoppingCartChildFrame.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <unistd.h>

using namespace TSLY::Presentation::Commands;
using TSLY::Test::ShellFixture;

namespace {

// The offscreen platform takes its screens from a file named before the application starts; each
// test runs in a process of its own (ctest), which starts on the test's screen.
void ChooseAScreenOfSize(QSize size) {
    if (QCoreApplication::instance())
        return;
    const std::string path =
        std::string(TESSALY_BINARY_DIR) + "/sized-screen-" + std::to_string(::getpid()) + ".json";
    TSLY::Test::WriteFile(path, R"({"screens": [{"name": "sized", "x": 0, "y": 0, "width": )" +
                                    std::to_string(size.width()) + R"(, "height": )" +
                                    std::to_string(size.height()) +
                                    R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.c_str());
}

template <int Width, int Height> class ScreenSizes : public ShellFixture {
protected:
    // The sample, connected, with the manager's access, in a window that fills the screen.
    void SetUp() override {
        ChooseAScreenOfSize({Width, Height});
        ShellFixture::SetUp();
        if (QGuiApplication::primaryScreen()->availableGeometry().size() != QSize(Width, Height))
            GTEST_SKIP() << "the screen is chosen as the application starts: run this test alone";
        ASSERT_TRUE(Start({}, {}, true));
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
        link->OpenPath(copy.path() + "Samples/TwoRacks.tp3");
        ASSERT_NE(link->GetConfiguration(), nullptr);
        using Preferences = TSLY::Domain::Configurator::CAutoConnectPreferencesDlg;
        Preferences::SetRunner([](Preferences&) { return int(Preferences::IDOK); });
        ASSERT_TRUE(Run(ID_WORKSPACE_AUTOCONNECT));
        Preferences::SetRunner({});
        script = [](QDialog& dialog) {
            static_cast<TSLY::Presentation::Views::Dialogs::CAccessDlg&>(dialog).PasswordEdit()->setText(
                "manager");
            return int(QDialog::Accepted);
        };
        ASSERT_TRUE(Run(ID_DATABASE_ENABLE));
        script = {};
        ASSERT_EQ(TSLY::Services::Security::CSecurityCtr::GetInstance()->GetUserLevel(), 2);
        Frame().showMaximized();
        Settle();
    }
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    template <class T> T* Shown() {
        for (T* widget : Frame().findChildren<T*>())
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    void Picture(const std::string& what, QSize size) {
        const QString path = QStringLiteral(TESSALY_BINARY_DIR "/tessaly-") + QString::fromStdString(what) +
                             QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
        EXPECT_TRUE(Frame().grab().save(path)) << what;
    }

    // Every text whole, and the pictures.
    void CheckCartAndConnections() {
        const QSize size(Width, Height);
        const std::string where = std::to_string(size.width()) + "x" + std::to_string(size.height());
        Frame().SwitchMode(MODE_CONFIGURATION);
        Settle();
        auto* cart = Shown<TSLY::Presentation::Views::Windows::CShoppingCartView>();
        ASSERT_NE(cart, nullptr);
        const int columns = cart->model()->columnCount();
        ASSERT_GT(columns, 6) << "the manager's price columns";
        std::vector<int> texts;
        for (int column = 0; column + 1 < columns; ++column)
            texts.push_back(column);
        TSLY::Test::ExpectWhole(*cart, *cart->header(), texts, ("cart " + where).c_str());
        Picture("cart-manager", size);

        // The server's power list in the connection tab.
        Frame().SwitchMode(MODE_SOLUTION);
        Settle();
        QTabWidget* tabs = nullptr;
        for (auto* each : Frame().findChildren<QTabWidget*>())
            if (each->isVisible() && each->count() > 2 && each->tabText(2) == "Component Connections")
                tabs = each;
        ASSERT_NE(tabs, nullptr);
        tabs->setCurrentIndex(2);
        Settle();
        auto* explorer = Shown<TSLY::Presentation::Views::Windows::CExplorerChildFrame>();
        ASSERT_NE(explorer, nullptr);
        auto* tree = explorer->GetTree();
        std::string key;
        for (auto* rack : link->GetConfiguration()->GetSuite()->GetChildList())
            for (auto* part : rack->GetChildList())
                if (part->GetGlobalId() == "G-VX220")
                    key = "R:" + std::to_string(part->GetRunTimeID());
        const QModelIndex server = tree->IndexOfKey(key);
        ASSERT_TRUE(server.isValid());
        tree->scrollTo(server);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualRect(server).center());
        Settle();
        auto* lists = explorer->GetConnectionView();
        for (int tab : {0, 2}) {
            lists->setCurrentIndex(tab);
            Settle();
            auto* list = lists->GetFrame(tab)->GetList();
            ASSERT_GT(list->model()->rowCount(), 0) << tab;
            std::vector<int> all;
            for (int column = 0; column < list->model()->columnCount(); ++column)
                all.push_back(column);
            TSLY::Test::ExpectWhole(
                *list, *list->header(), all,
                ("connections " + where + " " + lists->tabText(tab).toStdString()).c_str());
        }
        lists->setCurrentIndex(0);
        Settle();
        Picture("connections", size);
    }

    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
};

using OnAnEverydayScreen = ScreenSizes<1024, 768>;
using OnAWideScreen = ScreenSizes<1600, 1000>;

// Beside the catalogue, the cart's and the explorer's trees leave the lists about 550 pixels here,
// less than the manager's columns take on one line: headings and descriptions break between words.
TEST_F(OnAnEverydayScreen, TheCartAndTheConnectionListsShowTheirTextsWhole) {
    CheckCartAndConnections();
}

TEST_F(OnAWideScreen, TheCartAndTheConnectionListsShowTheirTextsWhole) {
    CheckCartAndConnections();
}

} // namespace
