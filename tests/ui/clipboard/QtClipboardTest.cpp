// The desktop clipboard under the offscreen platform: a copy puts the payload under the
// component MIME type beside what was there; the deep copies never touch it.
#include "clipboard/ClipboardTestEnv.h"

#include "document/ui/QtClipboard.h"
#include "domain/component/CComponentFactory.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace TSLY::Test;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "tessaly-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

class QtClipboardTest : public ClipboardTest {
protected:
    void SetUp() override {
        App();
        ClipboardTest::SetUp();
        TSLY::Platform::SetClipboard(&desktop);
        QGuiApplication::clipboard()->setText("notes from another program");
    }
    void TearDown() override {
        TSLY::Platform::SetClipboard(nullptr);
        ClipboardTest::TearDown();
    }
    static QByteArray Snapshot() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QByteArray all;
        for (const QString& format : data->formats())
            all += format.toUtf8() + "=" + data->data(format) + ";";
        return all;
    }

    TSLY::Ui::QtClipboard desktop;
};

TEST_F(QtClipboardTest, DuplicateAndTheRulesCloneLeaveTheSystemClipboardUnchanged) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    server->AttachChild(Make("G-MEM-16G"));
    const QByteArray before = Snapshot();

    IComponent* duplicate = CClipboardManager::GetInstance()->Duplicate(server);
    // The clone built-in of the rules copies through the factory's deep copy.
    IComponent* clone =
        TSLY::Domain::Component::CComponentFactory::GetInstance()->DuplicateComponent(server, 1);
    ASSERT_NE(duplicate, nullptr);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetRunTimeID(), server->GetRunTimeID());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(TSLY::Platform::COMPONENT_MIME_TYPE));
}

TEST_F(QtClipboardTest, ACopyAddsThePayloadUnderItsTypeAndKeepsTheOtherFormats) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat("application/x-tessaly-icomponent"));
    EXPECT_TRUE(data->data("application/x-tessaly-icomponent").startsWith("<writeClipboardData>"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "notes from another program");
    EXPECT_TRUE(CClipboardManager::GetInstance()->IsClipboardFormatAvailable());

    IComponent* copy = nullptr;
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetRunTimeID(), server->GetRunTimeID());
}

} // namespace
