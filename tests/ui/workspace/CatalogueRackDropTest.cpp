// A rack dragged out of the catalogue onto the workspace drawing, an empty one or beside the
// racks already there, stands in the suite as Add places it and is ordered; where the rules
// refuse it the drag is refused over the drawing, as every refused drop is, and nothing changes.
#include "ui/PointDropClipboard.h"
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "document/CClipboardManager.h"
#include "domain/component/CSuite.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "domain/rules/CRuleMemory.h"
#include "platform/FileChooser.h"
#include "presentation/CommandIds.h"
#include "shell/CBriselDocLink.h"
#include "support/ScriptedFileChooser.h"
#include "views/CBriselView.h"
#include "views/CTabCtrlView.h"
#include "views/CWorkspaceTabFrames.h"

#include <QMdiArea>

#include <algorithm>

namespace {

using namespace TSLY::Presentation::Commands;
using TSLY::Domain::Component::IComponent;
using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Presentation::Shell::CSolutionChildFrame;
using TSLY::Presentation::Views::Windows::CBriselView;
using TSLY::Presentation::Views::Windows::CPictureChildFrame;
using TSLY::Presentation::Views::Windows::CSolutionView;
using TSLY::Test::PointDropClipboard;

enum class Workspace { Empty, BesideRacks };

// One run of a test's loop: the name goes into the trace of a failure, the workspace tells Prepare
// where to drop.
struct RackDropCase {
    const char* name;
    Workspace workspace;
};

// Beside the sample suite's racks first: the empty case opens a new workspace, which stays current.
const RackDropCase RackDropCases[] = {{"beside the racks", Workspace::BesideRacks},
                                      {"empty workspace", Workspace::Empty}};

// Runs the tests in a started application with the sample solution open. The chooser, the rule
// runner, the selected template and the clipboard are set through static or singleton calls and so
// outlive a test object; TearDown resets all four, or the next test would inherit them.
class CatalogueRackDrop : public TSLY::Test::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The chooser has to be in place before OpenSample, which opens the sample through this
        // same object.
        TSLY::Platform::SetFileChooser(&chooser);
        ASSERT_TRUE(Start({}, {}, true));
        // A fatal assertion inside a helper returns from that helper alone; the wrapper stops
        // SetUp as well when the sample does not open.
        ASSERT_NO_FATAL_FAILURE(OpenSample(chooser));
        QApplication::processEvents();
    }
    void TearDown() override {
        CRuleFunctionCall::SetRunner(nullptr);
        TSLY::Services::Database::CDatabase::GetInstance()->SetSelectedTemplate(nullptr);
        TSLY::Platform::SetClipboard(nullptr);
        ShellFixture::TearDown();
        // Taken out last, so that the chooser can still be reached while the application shuts
        // down. It is a member of the fixture, and the platform must not keep a pointer to it once
        // the fixture is destroyed.
        TSLY::Platform::SetFileChooser(nullptr);
    }
    CBriselDoc& Doc() {
        return *dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    }
    TSLY::Domain::Component::CSuite* Suite() { return Doc().GetConfiguration()->GetSuite(); }
    // Walks from the current window through its tabs to the picture frame and its drawing. A
    // missing step gives null instead of a crash, which Prepare turns into a failed assertion. The
    // result follows the current window, so it is fetched again after a new workspace opens.
    CBriselView* View() {
        auto* window = qobject_cast<CSolutionChildFrame*>(Frame().GetMdiArea()->currentSubWindow());
        auto* tabs = window ? qobject_cast<CSolutionView*>(window->widget()) : nullptr;
        auto* picture = tabs ? tabs->findChild<CPictureChildFrame*>() : nullptr;
        return picture ? picture->GetWorkspaceView() : nullptr;
    }
    // The workspace the case drops on, current, and the point of its drawing the drag goes to:
    // the middle of a new empty workspace, or left of the sample suite's racks.
    void Prepare(Workspace workspace, PointDropClipboard& clipboard) {
        if (workspace == Workspace::Empty) {
            ASSERT_TRUE(Frame().GetCommands().Execute(ID_NEW_WORKSPACE));
            QApplication::processEvents();
            ASSERT_TRUE(Suite()->GetChildList().empty());
        }
        CBriselView* view = View();
        ASSERT_NE(view, nullptr);
        const auto& layout = view->GetLayout();
        // The drawing has to agree with the case before a point is taken from it: racks.back()
        // below needs at least one rack.
        ASSERT_EQ(layout.racks.empty(), workspace == Workspace::Empty);
        clipboard.target = view->viewport();
        if (workspace == Workspace::Empty) {
            clipboard.at = view->viewport()->rect().center();
        } else {
            const PixelRect& last = layout.racks.back().rect;
            // The layout is in drawing coordinates and the drop point in viewport coordinates,
            // hence the scroll offset is taken off. With a rack at left 300, top 100, bottom 500
            // and a scroll of (50, 20), the point is (260, 300) in the drawing and (210, 280) in
            // the viewport.
            clipboard.at = QPoint(last.left - 40, (last.top + last.bottom) / 2) - view->ScrollPosition();
        }
    }
    int CatalogueDrag(const std::string& gid) {
        auto* database = TSLY::Services::Database::CDatabase::GetInstance();
        // DoCatalogDrag takes no argument, so the part to be dragged is handed over as the
        // selected template beforehand.
        database->SetSelectedTemplate(database->GetTemplate(gid));
        const int effect = TSLY::Services::Persistent::CClipboardManager::GetInstance()->DoCatalogDrag();
        QApplication::processEvents();
        return effect;
    }
    // Returns a copy of the list, so a snapshot taken before the drag stays as it was when the
    // suite gains a rack.
    std::vector<IComponent*> Racks() { return Suite()->GetChildList(); }

    TSLY::Test::ScriptedFileChooser chooser;
};

TEST_F(CatalogueRackDrop, StandsInTheSuiteAsAnAddedRackDoes) {
    for (const RackDropCase& drop : RackDropCases) {
        SCOPED_TRACE(drop.name);
        PointDropClipboard clipboard;
        ASSERT_NO_FATAL_FAILURE(Prepare(drop.workspace, clipboard));
        const std::vector<IComponent*> before = Racks();
        // Reset just before the drag, so that the check for a modified configuration below speaks
        // of the drop and not of opening the sample or a workspace.
        Doc().SetModifiedFlag(false);
        EXPECT_EQ(CatalogueDrag("G-VR42"), TSLY::Platform::DROP_COPY);
        ASSERT_EQ(clipboard.drags, 1);
        EXPECT_TRUE(clipboard.accepted) << "the drawing takes the rack";
        const std::vector<IComponent*> after = Racks();
        ASSERT_EQ(after.size(), before.size() + 1);
        // The new rack is told from the old ones by pointer, as a rack with the same catalogue key
        // may already have stood there.
        IComponent* added = nullptr;
        for (IComponent* rack : after)
            if (std::find(before.begin(), before.end(), rack) == before.end())
                added = rack;
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetGlobalId(), "G-VR42");
        EXPECT_TRUE(Doc().GetConfiguration()->IsModified());
        // The cart lists run-time ids, so it is this very rack that must be ordered, not just one
        // with its catalogue key.
        const auto cart = Doc().GetShoppingArea()->GetComponentIds();
        EXPECT_NE(std::find(cart.begin(), cart.end(), added->GetRunTimeID()), cart.end()) << "it is ordered";
        EXPECT_EQ(View()->GetLayout().racks.size(), after.size()) << "the drawing shows it";
        EXPECT_TRUE(user.shown.empty());
    }
}

TEST_F(CatalogueRackDrop, WhereTheRulesRefuseItTheDrawingRefusesTheDrag) {
    // Stands in for one rule: "Compatible" answers 8 when the first component added is a rack.
    // Other rule functions, and "Compatible" for other components, return RUN_REAL and go to the
    // real rules.
    CRuleFunctionCall::SetRunner([](const std::string& name, TSLY::Domain::Rules::CRuleMemory& memory) {
        if (name != "Compatible")
            return CRuleFunctionCall::RUN_REAL;
        const auto& added = memory.GetComponentsAdded();
        // The emptiness check comes first because front() on an empty list is undefined.
        const bool rack = !added.empty() && added.front()->IsKind("RACK", false);
        return rack ? 8 : CRuleFunctionCall::RUN_REAL;
    });
    for (const RackDropCase& drop : RackDropCases) {
        SCOPED_TRACE(drop.name);
        PointDropClipboard clipboard;
        ASSERT_NO_FATAL_FAILURE(Prepare(drop.workspace, clipboard));
        const std::vector<IComponent*> before = Racks();
        const auto cart = Doc().GetShoppingArea()->GetComponentIds();
        EXPECT_EQ(CatalogueDrag("G-VR42"), TSLY::Platform::DROP_NONE);
        // One drag was really made, so DROP_NONE above is the answer of the drawing and not the
        // result of a drag that did not start.
        ASSERT_EQ(clipboard.drags, 1);
        EXPECT_FALSE(clipboard.accepted);
        // Compares the pointers in their order, so a rack replaced by a like one or moved within
        // the list would fail too.
        EXPECT_EQ(Racks(), before);
        EXPECT_EQ(Doc().GetShoppingArea()->GetComponentIds(), cart);
    }
}

} // namespace
