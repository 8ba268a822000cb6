// Drags: a move inside one configuration keeps the component's identity; elsewhere the payload
// is read as a copy; the drag-over answer is found once per component and target; a component
// read for another drag never lands in this one.
#include "ClipboardTestEnv.h"

#include "database/CDatabase.h"
#include "foundation/CIni.h"

using namespace TSLY::Test;

namespace {

// Shares the scripted clipboard and rules of the base fixture. A test sets clipboard.drop, or
// calls DropOn, to decide what happens while DoDragDrop runs; the callback gets the payload and
// returns the drop effect.
class DragTest : public ClipboardTest {
protected:
    // Number of components in the pool with this id: 1 is the normal state, 0 means the component
    // is gone, and 2 would mean that source and moved component both stayed.
    int Live(int id) const {
        return TSLY::Domain::Component::CComponentPool::GetInstance()->CountComponents(id, true);
    }
};

TEST_F(DragTest, AMoveInsideOneConfigurationKeepsTheRunTimeIdAndCartGroupAndDeletesTheSource) {
    IComponent* from = AddRack();
    IComponent* to = AddRack();
    IComponent* server = AddServer(from, "G-VX220");
    server->AttachChild(Make("G-MEM-16G"));
    const int id = server->GetRunTimeID();
    TSLY::Domain::Component::CComponentPool::GetInstance()->AddToShoppingArea(server);
    // The whole group is kept for comparison, so a lost entry, a second entry or a changed order
    // would all show after the move.
    const std::vector<int> cart = SelectedGroup();
    DropOn(to);

    CClipboardManager* manager = CClipboardManager::GetInstance();
    // Starts at -1, so the check below shows that DoDragDrop really wrote the effect.
    int effect = -1;
    ASSERT_EQ(manager->DoDragDrop(server, &effect), 1);
    EXPECT_EQ(effect, TSLY::Platform::DROP_COPY);
    // Must follow the drop: only now is the source deleted, leaving the component in the target as
    // the sole holder of the id.
    EXPECT_TRUE(manager->FinishMove(effect));

    EXPECT_TRUE(from->GetChildList().empty());
    ASSERT_EQ(to->GetChildList().size(), 1u);
    IComponent* moved = to->GetChildList().front();
    EXPECT_EQ(moved->GetRunTimeID(), id);
    EXPECT_EQ(moved->GetAttachedList().size(), 1u);
    EXPECT_EQ(Live(id), 1);
    EXPECT_EQ(SelectedGroup(), cart);
    EXPECT_EQ(clipboard.content, std::nullopt) << "a drag leaves the clipboard alone";
    EXPECT_EQ(Count("Validation"), 0) << "a move is not a paste";
}

TEST_F(DragTest, ADropIntoAnotherConfigurationIsACopyWithNewIds) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    const int id = server->GetRunTimeID();
    CClipboardManager* manager = CClipboardManager::GetInstance();
    std::string payload;
    // Refuses the drop but keeps the payload, which is then read by hand against a different
    // configuration.
    clipboard.drop = [&](const std::string& text) {
        payload = text;
        return int{TSLY::Platform::DROP_NONE};
    };
    int effect = -1;
    ASSERT_EQ(manager->DoDragDrop(server, &effect), 1);
    // No drop took place, so there is no move to finish and the source must stay.
    EXPECT_FALSE(manager->FinishMove(effect));

    // CreateConfiguration returns the position of the new configuration, which becomes the current
    // one, so the payload's home is no longer the place it is read for.
    document->SetConfigurationPosition(document->CreateConfiguration());
    manager->DragEnter();
    IComponent* read = nullptr;
    ASSERT_EQ(manager->GetDropData(read, &payload, true, true, *document->GetConfiguration()), 1);
    EXPECT_NE(read->GetRunTimeID(), id);
    // One validation marks the read as a copy; a move inside one configuration runs none.
    EXPECT_EQ(Count("Validation"), 1);
    // The component was read but never placed, so the test has to discard it itself.
    TSLY::Services::Persistent::Payload::Discard(read);
    EXPECT_EQ(Live(id), 1) << "the source stays";
}

// A drag does not make the window under it current: over another window's suite the payload is
// read for that window's configuration, as a copy, read again after a pass over the source's own
// suite, and the drop changes that configuration alone; the source then goes.
TEST_F(DragTest, ADropOnAnotherWindowsSuiteIsACopyThereWhileTheSourcesSuiteStaysCurrent) {
    IComponent* home = AddRack();
    IComponent* server = AddServer(home, "G-VX220");
    const int id = server->GetRunTimeID();
    TSLY::Domain::Configurator::CConfiguration* source = document->GetConfiguration();
    TSLY::Domain::Configurator::CConfiguration* other =
        document->GetConfigurationAt(document->CreateConfiguration());
    // Both conditions matter: with the same configuration on both sides the drag would be an
    // ordinary move and the test would prove nothing.
    ASSERT_TRUE(other && other != source);
    // Makes the first configuration current again, so the target suite is not the current one
    // during the drag.
    document->SetConfigurationPosition(0);
    ASSERT_EQ(document->GetConfiguration(), source);
    // Placed directly in the other configuration's suite, which is not the current one at this
    // point.
    IComponent* rack = Make("G-VR42");
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(other->GetSuite())
                  ->AddChild(rack, nullptr, 0, 0, 0),
              TSLY::Domain::Component::PLACE_DONE);
    // An empty rack in the source's own suite, used only to hover over before the drag moves on to
    // the other suite.
    IComponent* empty = AddRack();
    // Cleared after all set-up, so the modified flags checked later tell only what the drag
    // changed.
    document->SetModifiedFlag(false);

    CClipboardManager* manager = CClipboardManager::GetInstance();
    // The start value differs from the expected 0, so the test also fails if the drop callback is
    // never called.
    int validatedOverOwn = -1;
    // Plays the path of the mouse: over the own suite, where the component keeps its identity and
    // needs no validation, then over the other suite, where it has to be read again as a copy. The
    // validation count goes from 0 to 1 between the two.
    clipboard.drop = [&](const std::string& payload) {
        manager->DragEnter();
        EXPECT_EQ(manager->DragOver(&payload, empty, nullptr, true, *source), TSLY::Platform::DROP_COPY);
        validatedOverOwn = Count("Validation");
        EXPECT_EQ(manager->DragOver(&payload, rack, nullptr, true, *other), TSLY::Platform::DROP_COPY);
        // Both branches are turned into int so that the lambda has the return type the drop
        // callback expects.
        return manager->Drop(&payload, rack, nullptr, *other) ? int{TSLY::Platform::DROP_COPY}
                                                              : int{TSLY::Platform::DROP_NONE};
    };
    int effect = -1;
    ASSERT_EQ(manager->DoDragDrop(server, &effect), 1);
    EXPECT_EQ(validatedOverOwn, 0) << "over its own suite the drag keeps its identity";
    EXPECT_EQ(Count("Validation"), 1) << "over the other suite it is read again, as a copy";
    ASSERT_EQ(effect, TSLY::Platform::DROP_COPY);
    ASSERT_EQ(rack->GetChildList().size(), 1U);
    IComponent* copy = rack->GetChildList().front();
    EXPECT_NE(copy->GetRunTimeID(), id);
    EXPECT_TRUE(other->IsModified());
    // Checked before FinishMove, because the source configuration only changes when its component
    // is deleted there.
    EXPECT_FALSE(source->IsModified());
    EXPECT_TRUE(empty->GetChildList().empty());

    EXPECT_TRUE(manager->FinishMove(effect));
    EXPECT_TRUE(home->GetChildList().empty());
    EXPECT_EQ(Live(id), 0) << "the source went";
    // The same object is still in the rack, so removing the source did not touch the copy.
    EXPECT_EQ(rack->GetChildList().front(), copy);
}

// A move between windows whose source the rules keep: the copy leaves the other window's suite
// again through that suite's rules and records, and neither suite is left changed.
TEST_F(DragTest, AMoveBetweenWindowsWhoseSourceTheRulesKeepLeavesBothSuitesAsTheyWere) {
    IComponent* home = AddRack();
    IComponent* server = AddServer(home, "G-VX220");
    TSLY::Domain::Configurator::CConfiguration* source = document->GetConfiguration();
    TSLY::Domain::Configurator::CConfiguration* other =
        document->GetConfigurationAt(document->CreateConfiguration());
    ASSERT_TRUE(other && other != source);
    document->SetConfigurationPosition(0);
    IComponent* rack = Make("G-VR42");
    ASSERT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(other->GetSuite())
                  ->AddChild(rack, nullptr, 0, 0, 0),
              TSLY::Domain::Component::PLACE_DONE);
    // Taken after the target rack was added, so it lists the rack but not the dropped copy. It
    // must match exactly once the copy has been taken back.
    const std::vector<IComponent*> otherRecords = other->GetRegistry().GetComponents();
    document->SetModifiedFlag(false);
    // Makes the scripted rules refuse to delete the source, which is the failure the move has to
    // recover from.
    keptByRules = server;

    CClipboardManager* manager = CClipboardManager::GetInstance();
    IComponent* copy = nullptr;
    clipboard.drop = [&](const std::string& payload) {
        manager->DragEnter();
        EXPECT_EQ(manager->DragOver(&payload, rack, nullptr, true, *other), TSLY::Platform::DROP_COPY);
        const bool dropped = manager->Drop(&payload, rack, nullptr, *other);
        // Remembered while it is still in the rack, because FinishMove will take it out again.
        copy = rack->GetChildList().empty() ? nullptr : rack->GetChildList().front();
        return dropped ? int{TSLY::Platform::DROP_COPY} : int{TSLY::Platform::DROP_NONE};
    };
    int effect = -1;
    ASSERT_EQ(manager->DoDragDrop(server, &effect), 1);
    ASSERT_EQ(effect, TSLY::Platform::DROP_COPY);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(document->GetConfiguration(), source) << "the drag left the source's suite current";

    // The source could not be deleted, so the move fails and the copy is withdrawn; otherwise the
    // component would exist in both suites.
    EXPECT_FALSE(manager->FinishMove(effect));
    EXPECT_EQ(home->GetChildList(), std::vector<IComponent*>{server}) << "the source stays";
    // The refused attempt on the source was made in the source's own configuration.
    EXPECT_EQ(deletedIn[server], source);
    EXPECT_TRUE(rack->GetChildList().empty()) << "the copy went";
    // The pointer serves only as a key here. The copy has been removed by now and must not be
    // dereferenced.
    EXPECT_EQ(deletedIn[copy], other) << "through the rules of the suite it stood in";
    EXPECT_EQ(other->GetRegistry().GetComponents(), otherRecords) << "and out of that suite's records";
    EXPECT_EQ(Live(server->GetRunTimeID()), 1);
}

TEST_F(DragTest, HoveringOverTheSameTargetRunsThePlacementOnce) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    IComponent* first = AddRack();
    IComponent* second = AddRack();
    std::string payload;
    clipboard.drop = [&](const std::string& text) {
        payload = text;
        return int{TSLY::Platform::DROP_NONE};
    };
    CClipboardManager* manager = CClipboardManager::GetInstance();
    ASSERT_EQ(manager->DoDragDrop(server, nullptr), 1);

    manager->DragEnter();
    for (int move = 0; move < 5; ++move)
        EXPECT_EQ(manager->DragOver(&payload, first, nullptr, true, *document->GetConfiguration()),
                  TSLY::Platform::DROP_COPY);
    EXPECT_EQ(Count("Place"), 1);
    manager->DragOver(&payload, second, nullptr, true, *document->GetConfiguration());
    manager->DragOver(&payload, second, nullptr, true, *document->GetConfiguration());
    EXPECT_EQ(Count("Place"), 2);
    // Returning to the first rack costs a new check because the second one replaced the remembered
    // answer: five moves gave 1, the second rack gave 2, and this gives 3.
    manager->DragOver(&payload, first, nullptr, true, *document->GetConfiguration());
    EXPECT_EQ(Count("Place"), 3) << "only the last pair is remembered";
    manager->DragLeave();
    EXPECT_TRUE(first->GetChildList().empty()) << "the drag-over test changes nothing";
}

TEST_F(DragTest, AComponentReadForAnotherDragIsNeverDropped) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    IComponent* switchBox = AddServer(AddRack(), "G-VX110");
    IComponent* target = AddRack();
    std::string first, second;
    // The first drag fills the first string and the next one the second, so one callback can
    // capture both payloads.
    clipboard.drop = [&](const std::string& text) {
        (first.empty() ? first : second) = text;
        return int{TSLY::Platform::DROP_NONE};
    };
    CClipboardManager* manager = CClipboardManager::GetInstance();
    ASSERT_EQ(manager->DoDragDrop(server, nullptr), 1);
    ASSERT_EQ(manager->DoDragDrop(switchBox, nullptr), 1);

    // A drag from elsewhere passes over a view and leaves without a drop.
    manager->DragEnter();
    // Hovers over the very rack used for the later drop, so a component kept by mistake would
    // match the target and could be dropped in place of the right one.
    manager->DragOver(&first, target, nullptr, true, *document->GetConfiguration());
    manager->DragLeave();
    // The next drag drops its own component.
    manager->DragEnter();
    ASSERT_EQ(manager->DragOver(&second, target, nullptr, true, *document->GetConfiguration()),
              TSLY::Platform::DROP_COPY);
    ASSERT_TRUE(manager->Drop(&second, target, nullptr, *document->GetConfiguration()));
    ASSERT_EQ(target->GetChildList().size(), 1u);
    // The global id tells the two payloads apart: G-VX220 came from the abandoned drag, G-VX110
    // from the one that was dropped.
    EXPECT_EQ(target->GetChildList().front()->GetGlobalId(), "G-VX110");
}

TEST_F(DragTest, AnUnreadableDropSaysDropFailedOncePerDrag) {
    IComponent* target = AddRack();
    IComponent* server = AddServer(AddRack(), "G-VX220");
    std::string payload;
    clipboard.drop = [&](const std::string& text) {
        payload = text;
        return int{TSLY::Platform::DROP_NONE};
    };
    ASSERT_EQ(CClipboardManager::GetInstance()->DoDragDrop(server, nullptr), 1);
    // The country changes after the payload was made, so each attempt to read it is refused.
    const std::string country =
        TSLY::Services::INIManager::CIni::GetInstance()->GetValue("region_ini", "CURRENT_COUNTRY");
    TSLY::Services::INIManager::CIni::GetInstance()->SetValue("region_ini", "CURRENT_COUNTRY",
                                                              country == "CA" ? "US" : "CA");
    CClipboardManager* manager = CClipboardManager::GetInstance();
    // Each drag makes four hover steps and one drop, five failing calls, yet may report the
    // failure only once. DragEnter starts a new drag, so the second round reports again and the
    // total is 2, not 1 or 10.
    for (int drag = 0; drag < 2; ++drag) {
        manager->DragEnter();
        for (int move = 0; move < 4; ++move)
            EXPECT_EQ(manager->DragOver(&payload, target, nullptr, true, *document->GetConfiguration()),
                      TSLY::Platform::DROP_NONE);
        EXPECT_FALSE(manager->Drop(&payload, target, nullptr, *document->GetConfiguration()));
    }
    int failures = 0;
    // Other boxes may be shown as well, so only those with this exact text are counted; a match
    // adds 1 and a mismatch 0.
    for (const auto& box : boxes.shown)
        failures += box.text == "Drop failed";
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(target->GetChildList().empty());
}

TEST_F(DragTest, ADragPayloadWithAGuessedTokenIsReadAsACopy) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    const int id = server->GetRunTimeID();
    // Pairs an application token with whether a payload carrying it may keep the run-time id of
    // the source.
    struct Case {
        std::string application;
        bool sameId;
    };
    CClipboardManager* manager = CClipboardManager::GetInstance();
    // Read while the drag runs, as a drop into a view does.
    clipboard.drop = [&](const std::string& payload) {
        // Only the exact token of this process keeps the id. The third case is as long as the real
        // token but shifted by one character: 1234 would become 2340.
        for (const Case& each :
             {Case{TSLY::Platform::ProcessToken(), true}, Case{"0", false},
              Case{TSLY::Platform::ProcessToken().substr(1) + "0", false}, Case{"1", false}}) {
            SCOPED_TRACE(each.application);
            const std::string crafted = WithApplication(payload, each.application);
            // Starts afresh for each case, so a component read for the previous token is not taken
            // for this one.
            manager->DragEnter();
            IComponent* read = nullptr;
            EXPECT_EQ(manager->GetDropData(read, &crafted, true, true, *document->GetConfiguration()), 1);
            if (read) {
                EXPECT_EQ(read->GetRunTimeID() == id, each.sameId);
            }
            TSLY::Services::Persistent::Payload::Discard(read);
        }
        return int{TSLY::Platform::DROP_NONE};
    };
    ASSERT_EQ(manager->DoDragDrop(server, nullptr), 1);
    // The crafted reads left no second component with this id, and the refused drop left the
    // source in place.
    EXPECT_EQ(Live(id), 1);
}

// Every payload carries the process token, copies on the clipboard too, so another program can
// make a drag payload that names this run's document and configuration: only the drag this
// process runs moves components.
TEST_F(DragTest, OnlyTheDragThisProcessRunsTakesTheMoveRoad) {
    IComponent* server = AddServer(AddRack(), "G-VX220");
    IComponent* other = AddServer(AddRack(), "G-VX110");
    const int id = server->GetRunTimeID();
    CClipboardManager* manager = CClipboardManager::GetInstance();
    std::string earlier;
    clipboard.drop = [&](const std::string& text) {
        earlier = text;
        return int{TSLY::Platform::DROP_NONE};
    };
    ASSERT_EQ(manager->DoDragDrop(server, nullptr), 1);
    ASSERT_FALSE(earlier.empty());

    // Reads a payload as a new drag and tells whether the component kept the server's id, which is
    // the sign of a move. The component is discarded each time, so the reads don't affect one
    // another.
    auto readsWithItsId = [&](const std::string& payload) {
        manager->DragEnter();
        IComponent* read = nullptr;
        EXPECT_EQ(manager->GetDropData(read, &payload, true, true, *document->GetConfiguration()), 1);
        const bool same = read && read->GetRunTimeID() == id;
        TSLY::Services::Persistent::Payload::Discard(read);
        return same;
    };
    // The payload of a drag that has ended, dropped again from outside.
    EXPECT_FALSE(readsWithItsId(earlier));
    // Dropped while this process drags another component.
    bool duringOther = true, ownDuringOther = false;
    // Both flags start at the value that fails the test, so a callback that never runs can't pass
    // unnoticed. The old payload is read first and the running drag's own payload second, which
    // shows that the foreign read does not spoil the real drag.
    clipboard.drop = [&](const std::string& text) {
        duringOther = readsWithItsId(earlier);
        manager->DragEnter();
        IComponent* read = nullptr;
        EXPECT_EQ(manager->GetDropData(read, &text, true, true, *document->GetConfiguration()), 1);
        ownDuringOther = read && read->GetRunTimeID() == other->GetRunTimeID();
        TSLY::Services::Persistent::Payload::Discard(read);
        return int{TSLY::Platform::DROP_NONE};
    };
    ASSERT_EQ(manager->DoDragDrop(other, nullptr), 1);
    EXPECT_FALSE(duringOther);
    EXPECT_TRUE(ownDuringOther) << "the running drag itself still moves";
    // A copy payload from the clipboard, turned into a drag by another program.
    ASSERT_EQ(manager->CopyToClipboard(server), 1);
    ASSERT_TRUE(clipboard.content.has_value());
    // Works on a copy of the clipboard text and changes only the format name, so the token and ids
    // stay those of this run and only the missing drag can make the difference.
    std::string forged = *clipboard.content;
    const std::string copyFormat = "FILE_FORMAT=\"COPY_CLIPBOARD\"";
    ASSERT_NE(forged.find(copyFormat), std::string::npos);
    forged.replace(forged.find(copyFormat), copyFormat.size(), "FILE_FORMAT=\"DRAG_CLIPBOARD\"");
    EXPECT_FALSE(readsWithItsId(forged));
    EXPECT_EQ(Live(id), 1);
}

} // namespace

namespace {

TEST_F(DragTest, ACatalogueDragDropsANewComponentAndLeavesNoTemporaryBehind) {
    IComponent* target = AddRack();
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    // A catalogue drag takes the selected template as its source, so one must be selected before
    // the drag starts.
    database->SetSelectedTemplate(database->GetTemplate("G-VX110"));
    ASSERT_NE(database->GetSelectedTemplate(), nullptr);
    bool catalogueSeen = false;
    clipboard.drop = [&](const std::string& payload) {
        // Read inside the callback because the cache is marked as a catalogue drag only while the
        // drag runs; afterwards the mark must be gone.
        catalogueSeen = CDragDropCache::GetInstance()->IsCatalogDrag();
        CClipboardManager* manager = CClipboardManager::GetInstance();
        manager->DragEnter();
        if (manager->DragOver(&payload, target, nullptr, true, *document->GetConfiguration()) !=
            TSLY::Platform::DROP_COPY)
            return int{TSLY::Platform::DROP_NONE};
        return manager->Drop(&payload, target, nullptr, *document->GetConfiguration())
                   ? int{TSLY::Platform::DROP_COPY}
                   : int{TSLY::Platform::DROP_NONE};
    };
    // Returns the drop effect directly, unlike DoDragDrop, which returns 1 and gives the effect
    // through its pointer.
    EXPECT_EQ(CClipboardManager::GetInstance()->DoCatalogDrag(), TSLY::Platform::DROP_COPY);
    EXPECT_TRUE(catalogueSeen);
    EXPECT_FALSE(CDragDropCache::GetInstance()->IsCatalogDrag());
    ASSERT_EQ(target->GetChildList().size(), 1u);
    IComponent* dropped = target->GetChildList().front();
    EXPECT_EQ(dropped->GetGlobalId(), "G-VX110");
    // Only the dropped component may hold this id; a temporary left from the drag would make it 2.
    EXPECT_EQ(Live(dropped->GetRunTimeID()), 1);
    EXPECT_EQ(SelectedGroup(), std::vector<int>{dropped->GetRunTimeID()})
        << "a part dropped from the catalogue is priced in the cart like an added one";
    // The database is shared between tests, so the selected template is cleared again.
    database->SetSelectedTemplate(nullptr);
}

} // namespace
