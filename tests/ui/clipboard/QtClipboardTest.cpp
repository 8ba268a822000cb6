// The desktop clipboard under the offscreen platform: a copy puts the payload under the
// component MIME type beside what was there; the deep copies never touch it.
#include "clipboard/ClipboardTestEnv.h"

#include "document/ui/QtClipboard.h"
#include "domain/component/CComponentFactory.h"
#include "domain/rules/CRuleInterpreter.h"
#include "domain/rules/CTokenizer.h"

#include "document/CFileFactory.h"
#include "document/CFileManager.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

using namespace TSLY::Test;

namespace {

QApplication& App() {
    return TSLY::Test::EnsureApplication();
}

// Runs the clipboard tests against the real Qt clipboard. Text is put there before each test, so a
// copy that wiped the clipboard, or a deep copy that went through it, would show.
class QtClipboardTest : public ClipboardTest {
protected:
    void SetUp() override {
        // The application has to exist first, since QGuiApplication::clipboard() needs one. The Qt
        // clipboard is registered after the base set-up, so it is the one in force when the test
        // body starts.
        App();
        ClipboardTest::SetUp();
        TSLY::Platform::SetClipboard(&desktop);
        QGuiApplication::clipboard()->setText("notes from another program");
    }
    void TearDown() override {
        // Unregisters the clipboard while desktop still exists; the fixture's members are
        // destroyed after TearDown, and the platform would otherwise keep a dangling pointer.
        TSLY::Platform::SetClipboard(nullptr);
        ClipboardTest::TearDown();
    }
    // Joins each format with its bytes, so the seeded text gives a piece like "text/plain=notes
    // from another program;". Two snapshots differ when a format is added or removed or when its
    // data changes.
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
    // The memory gives the server one attached part, so the clones below can be checked for having
    // copied the attachments and not just the server.
    server->AttachChild(Make("G-MEM-16G"));
    const QByteArray before = Snapshot();

    IComponent* duplicate = CClipboardManager::GetInstance()->Duplicate(server);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_NE(duplicate->GetRunTimeID(), server->GetRunTimeID());

    // The rules' clone built-in, run as a rule file runs it.
    TSLY::Domain::Rules::CTokenizer file;
    // The 2 in the rule is the number of clones asked for, and two auto-added components are
    // expected below.
    file.LoadText("Clone.rul", "CloneComponent ( COMP_ADDED , 2 ) ; return EXIT;");
    TSLY::Domain::Rules::CRuleInterpreter rules;
    // The interpreter gets the server as the added component before the run, because the rule
    // names its subject as COMP_ADDED and not by an identifier.
    rules.GetThisMemory()->AddComponentAdded(server);
    rules.Run(&file);
    const auto clones = rules.GetThisMemory()->GetAutoAdded();
    ASSERT_EQ(clones.size(), 2u);
    for (const IComponent* clone : clones) {
        EXPECT_EQ(clone->GetGlobalId(), "G-VX220");
        EXPECT_EQ(clone->GetAttachedList().size(), 1u);
        // The global id is the same as the server's, but the run-time id has to differ, or the
        // clone could not be told from its source in the document.
        EXPECT_NE(clone->GetRunTimeID(), server->GetRunTimeID());
    }
    // Compared after both the duplicate and the rule's clones, so one check covers the two ways of
    // copying.
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(TSLY::Platform::COMPONENT_MIME_TYPE));
}

TEST_F(QtClipboardTest, ACopyAddsThePayloadUnderItsTypeAndKeepsTheOtherFormats) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    ASSERT_EQ(CClipboardManager::GetInstance()->CopyToClipboard(server), 1);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The type is spelled out here and not taken from COMPONENT_MIME_TYPE, so a change to the
    // constant would be noticed.
    ASSERT_TRUE(data->hasFormat("application/x-tessaly-icomponent"));
    EXPECT_TRUE(data->data("application/x-tessaly-icomponent").startsWith("<writeClipboardData>"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "notes from another program");
    EXPECT_TRUE(CClipboardManager::GetInstance()->IsClipboardFormatAvailable());

    IComponent* copy = nullptr;
    // Pasting reads the payload back and creates a new component, which the differing run-time id
    // confirms.
    ASSERT_TRUE(CClipboardManager::GetInstance()->PasteComponents(copy, *document->GetConfiguration()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetRunTimeID(), server->GetRunTimeID());
}

// A view hands its drag events to the drop helper: a component payload is accepted, tested
// once per target and placed by the drop; anything else is ignored.
TEST_F(QtClipboardTest, TheDropHelperAcceptsTestsAndDropsAComponentPayload) {
    using TSLY::Ui::QtDropHelper;
    IComponent* server = AddServer(AddRack(), "G-VX220");
    IComponent* target = AddRack();
    std::string payload;
    // The payload is written into a string and wrapped in the test's own mime data, so the drag
    // does not depend on what the clipboard holds.
    TSLY::Services::Persistent::CFileManager::GetInstance()->WriteClipboard(
        {server}, payload, TSLY::Services::Persistent::CFileFactory::DRAG_CLIPBOARD);
    ASSERT_FALSE(payload.empty());
    // Drag events keep just a pointer to their mime data, so these objects have to outlive the
    // events built on them.
    QMimeData component;
    component.setData(TSLY::Platform::COMPONENT_MIME_TYPE, QByteArray::fromStdString(payload));
    QMimeData text;
    text.setText("just words");
    const QPoint at(10, 10);
    // Copy, move and link are all offered, so the copy action checked below is the helper's choice
    // and not the only one possible.
    const auto actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

    QDragEnterEvent foreign(at, actions, &text, Qt::LeftButton, Qt::NoModifier);
    QtDropHelper::DragEnter(&foreign);
    EXPECT_FALSE(foreign.isAccepted());

    QDragEnterEvent enter(at, actions, &component, Qt::LeftButton, Qt::NoModifier);
    QtDropHelper::DragEnter(&enter);
    EXPECT_TRUE(enter.isAccepted());
    // Three moves over the same target, as a view sends them while the mouse travels. Each is
    // accepted, yet the placement test is counted once, and the target still has no children
    // before the drop.
    for (int move = 0; move < 3; ++move) {
        QDragMoveEvent over(at, actions, &component, Qt::LeftButton, Qt::NoModifier);
        QtDropHelper::DragMove(&over, target, nullptr, true, document->GetConfiguration());
        EXPECT_TRUE(over.isAccepted());
        EXPECT_EQ(over.dropAction(), Qt::CopyAction);
    }
    EXPECT_EQ(Count("Place"), 1) << "one test per component and target";
    EXPECT_TRUE(target->GetChildList().empty());

    QDropEvent drop(QPointF(at), actions, &component, Qt::LeftButton, Qt::NoModifier);
    QtDropHelper::Drop(&drop, target, nullptr, document->GetConfiguration());
    EXPECT_TRUE(drop.isAccepted());
    // The child appears with the drop: the list was empty after the moves and holds one component
    // now.
    ASSERT_EQ(target->GetChildList().size(), 1u);
    EXPECT_EQ(CDragDropCache::GetInstance()->GetDropResult(), 2);

    // A payload that reads to nothing is refused with one "Drop failed" for the whole drag.
    QMimeData broken;
    broken.setData(TSLY::Platform::COMPONENT_MIME_TYPE, "not a payload");
    QDragEnterEvent again(at, actions, &broken, Qt::LeftButton, Qt::NoModifier);
    QtDropHelper::DragEnter(&again);
    // The enter event alone is not judged here. The moves have to refuse the payload, and three
    // refusals may show just one box, or the user would get a new one with each mouse movement.
    for (int move = 0; move < 3; ++move) {
        QDragMoveEvent over(at, actions, &broken, Qt::LeftButton, Qt::NoModifier);
        QtDropHelper::DragMove(&over, target, nullptr, true, document->GetConfiguration());
        EXPECT_FALSE(over.isAccepted());
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Drop failed");
    // A refused payload is never dropped, so the drag ends by leaving.
    QDragLeaveEvent leave;
    QtDropHelper::DragLeave(&leave);
}

} // namespace
