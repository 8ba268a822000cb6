// Copies of a 2U server with options in its bays, an attached service, modes, a reserved slot,
// a connected port and an added power input: the clipboard's copy with ids of its own, and the
// clone that shares its source's ids.
#include "FactoryTestEnv.h"

#include "domain/component/CConnector.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSpace.h"
#include "domain/component/IMode.h"
#include "pricing/CPriceList.h"

#include <map>
#include <set>
#include <tuple>

using namespace TSLY::Domain::Component;

namespace {

// Each test starts from a freshly built server and compares copy and source as value snapshots
// (Contents, Modes, Ids) that hold no component pointers, so a snapshot stays usable after the
// components it describes are deleted.
class CopyTest : public TSLY::Test::FactoryTest {
protected:
    void SetUp() override {
        TSLY::Test::FactoryTest::SetUp();
        server = Make("G-VX220");
        ASSERT_TRUE(server);
        // The same drive is placed twice on purpose: two parts with one catalogue id show whether
        // a copy keeps duplicates and their separate places. A failed placement ends SetUp, and
        // the test body is then not run.
        for (const auto& [gid, kind] :
             {std::pair{"G-HDD-600", "HDD"}, {"G-HDD-600", "HDD"}, {"G-CARD-NIC2", "PCI_CARD"}}) {
            IComponent* option = Make(gid).release();
            const KindList kinds{kind};
            ASSERT_EQ(server->PlaceInChildren(option, &kinds, 0, 0, 0), PLACE_DONE) << gid;
        }
        server->AttachChild(Make("G-SVC-INST").release());
        server->SetRaidMode("ARRAY_1", 5);
        server->SetBoolMode("ADD_INTERNAL_STORAGE_MODE", 1);
        CEmptySpace* memory = Compartment(*server, "G-CMP-VX220-MEM")->GetEmptySpace();
        memory->AddReservedSpace(memory->FindSpaceByName("MEMORY_SLOT_16"));
        server->FindConnector("CN-VX220-ETH1")->SetConnected(true);
        Factory()->AddConnectorOfType("POWER_IN", server.get());
        // One power input came with the server and one was added above, so a copy holding only
        // what the catalogue gives would count 1 here, not 2.
        ASSERT_EQ(server->GetConnectorCount("POWER_IN"), 2);
    }
    void TearDown() override {
        // The member would otherwise live until the fixture is destroyed, which is after the base
        // teardown has run. Tests that have already reset or released it leave null, and resetting
        // that does nothing.
        server.reset();
        TSLY::Test::FactoryTest::TearDown();
    }

    // Searches direct children only, not deeper levels or attached components, and returns the
    // first match or null.
    static IComponent* Compartment(const IComponent& holder, const std::string& gid) {
        for (IComponent* child : holder.GetChildList())
            if (child->GetGlobalId() == gid)
                return child;
        return nullptr;
    }

    // Every component that comes with the server (with its associated parts, or only what it
    // holds), with its place: catalogue id, the id of the holder it sits in (none when it sits
    // nowhere) and the location text there.
    static void Held(IComponent& holder, ComponentList& out) {
        // Walks depth first through children, then attached components, listing each part before
        // what it holds. The top component itself is not listed.
        for (const ComponentList* list : {&holder.GetChildList(), &holder.GetAttachedList()})
            for (IComponent* part : *list) {
                out.push_back(part);
                Held(*part, out);
            }
    }
    // A multiset keeps equal entries apart, so losing one of two identical parts changes the
    // result, while the order in which parts are visited does not matter.
    static std::multiset<std::tuple<std::string, std::string, std::string>> Contents(IComponent& top,
                                                                                     bool associated = true) {
        ComponentList all;
        if (associated)
            top.GetAllLoaded(all);
        else
            Held(top, all);
        std::multiset<std::tuple<std::string, std::string, std::string>> contents;
        for (IComponent* part : all) {
            // The cast gives null both for a part without a container and for one whose container
            // is not a component; either is recorded as "-" with an empty place.
            auto* holder = dynamic_cast<IComponent*>(part->GetContainer());
            const std::string place = holder && holder->GetEmptySpace()
                                          ? holder->GetEmptySpace()->GetLocationText(part)
                                          : std::string();
            contents.emplace(part->GetGlobalId(), holder ? holder->GetGlobalId() : "-", place);
        }
        return contents;
    }

    // Ids that occur twice collapse in the set, so its size is the number of distinct ids, the top
    // component's included.
    static std::set<int> Ids(IComponent& top) {
        ComponentList all;
        top.GetAllLoaded(all);
        std::set<int> ids{top.GetRunTimeID()};
        for (const IComponent* part : all)
            ids.insert(part->GetRunTimeID());
        return ids;
    }

    // Compared without regard to order, because a clone lists its modes in reverse.
    static std::multiset<std::tuple<int, std::string, std::string>> Modes(const IComponent& component) {
        std::vector<Mode::IMode*> modes;
        component.GetModes(modes);
        std::multiset<std::tuple<int, std::string, std::string>> texts;
        for (const Mode::IMode* mode : modes)
            texts.emplace(mode->GetType(), mode->GetName(), mode->GetValueText());
        return texts;
    }

    // The ASSERT below returns from this helper only; the calling test carries on after it. Pass
    // false for associated to compare just what the components hold.
    static void ExpectSameContent(IComponent& copy, IComponent& source, bool associated) {
        EXPECT_EQ(Contents(copy, associated), Contents(source, associated));
        EXPECT_EQ(Modes(copy), Modes(source));
        for (int type : {1, 2, 4, 8, 16})
            EXPECT_DOUBLE_EQ(copy.GetTotalPrice(type), source.GetTotalPrice(type)) << type;
        EXPECT_EQ(copy.GetPriceObject()->GetEntries().size(), source.GetPriceObject()->GetEntries().size());
        EXPECT_TRUE(copy.FindConnector("CN-VX220-ETH1")->IsConnected());
        // The unconnected port matters as much as the connected one: it would expose a copy that
        // marks every connector as connected.
        EXPECT_FALSE(copy.FindConnector("CN-VX220-ETH2")->IsConnected());
        EXPECT_EQ(copy.GetConnectorCount("POWER_IN"), 2);
        const SpaceList& reserved =
            Compartment(copy, "G-CMP-VX220-MEM")->GetEmptySpace()->GetReservedSpaces();
        // Must stop here on a wrong size, since front() on an empty list is undefined.
        ASSERT_EQ(reserved.size(), 1u);
        EXPECT_EQ(reserved.front()->GetName(), "MEMORY_SLOT_16");
    }

    std::unique_ptr<IComponent> server;
};

TEST_F(CopyTest, TheClipboardsCopyHasIdsOfItsOwnAndLivesOnWithoutItsSource) {
    const auto contents = Contents(*server);
    // The sum is 14; the last 3 are the two drives and the card placed in SetUp.
    ASSERT_EQ(contents.size(), 1u + 5u + 1u + 4u + 3u) << "compartments, associated, service, parts, options";
    std::unique_ptr<IComponent> copy(Factory()->DuplicateComponent(server.get(), 1));
    ASSERT_TRUE(copy);
    ExpectSameContent(*copy, *server, true);
    std::set<int> shared;
    const std::set<int> copyIds = Ids(*copy);
    const std::set<int> sourceIds = Ids(*server);
    // set_intersection needs sorted input, which std::set provides. An empty result means no part
    // of the copy reuses an id from the source.
    std::set_intersection(copyIds.begin(), copyIds.end(), sourceIds.begin(), sourceIds.end(),
                          std::inserter(shared, shared.begin()));
    EXPECT_TRUE(shared.empty());
    // Disjoint ids alone would also hold if several parts of the copy shared one new id; equal
    // counts rule that out.
    EXPECT_EQ(copyIds.size(), sourceIds.size());
    // The link has to lead to the copy, not the source, which is deleted before the copy further
    // down.
    for (IComponent* part : copy->GetAssociatedComponents(true))
        EXPECT_EQ(part->GetLinkedComponent(), copy.get()) << part->GetGlobalId();

    // Deleting the copy leaves the source whole; a second copy outlives the source.
    copy.reset();
    EXPECT_EQ(Contents(*server), contents);
    copy.reset(Factory()->DuplicateComponent(server.get(), 1));
    server.reset();
    // Reads the whole copy after its source is gone, against the snapshot taken at the start.
    EXPECT_EQ(Contents(*copy), contents);
    copy.reset();
    // Meaningful only now that the source and both copies are deleted: a component left in the
    // pool would be a leftover of the copying.
    EXPECT_TRUE(CComponentPool::GetInstance()->IsEmpty());
}

TEST_F(CopyTest, ACloneSharesTheIdsAndAssociatedPartsOfItsSource) {
    std::unique_ptr<IComponent> clone(Factory()->DuplicateComponent(server.get(), 0));
    ASSERT_TRUE(clone);
    // Associated parts are left out here and compared as lists of pointers below, because the
    // clone refers to the very same objects.
    ExpectSameContent(*clone, *server, false);
    EXPECT_EQ(clone->GetRunTimeID(), server->GetRunTimeID());
    EXPECT_EQ(clone->GetAssociatedComponents(true), server->GetAssociatedComponents(true));
    // Children and attached components are clones carrying their sources' ids.
    ASSERT_EQ(clone->GetChildList().size(), server->GetChildList().size());
    // Pairs children by index, so their order must match too. Each pair must be two objects with
    // one id.
    for (std::size_t i = 0; i < clone->GetChildList().size(); ++i) {
        EXPECT_NE(clone->GetChildList()[i], server->GetChildList()[i]);
        EXPECT_EQ(clone->GetChildList()[i]->GetRunTimeID(), server->GetChildList()[i]->GetRunTimeID());
    }
    ASSERT_EQ(clone->GetAttachedList().size(), 1u);
    EXPECT_EQ(clone->GetAttachedList().front()->GetRunTimeID(),
              server->GetAttachedList().front()->GetRunTimeID());
    // The modes come over in reverse order.
    std::vector<Mode::IMode*> sourceModes;
    std::vector<Mode::IMode*> cloneModes;
    server->GetModes(sourceModes);
    clone->GetModes(cloneModes);
    ASSERT_EQ(cloneModes.size(), sourceModes.size());
    EXPECT_EQ(cloneModes.front()->GetName(), sourceModes.back()->GetName());

    // Deleting the clone leaves the source's own parts alone.
    const auto contents = Contents(*server);
    // The clone's associated parts are also the source's, so its destruction must not delete them.
    clone.reset();
    EXPECT_EQ(Contents(*server), contents);
    // Mode 1 gives new ids and mode 0 shared ones; 2 is neither and yields null.
    EXPECT_EQ(Factory()->DuplicateComponent(server.get(), 2), nullptr);
}

TEST_F(CopyTest, ARefusedCloneIsDiscardedWithoutTakingTheSourcesPartsAlong) {
    const auto contents = Contents(*server);
    std::unique_ptr<IComponent> leaf(Make("G-SVC-INST"));
    IComponent* clone = Factory()->CloneComponent(server.get(), leaf.get());
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(Contents(*server), contents);
    for (IComponent* part : server->GetAssociatedComponents(true)) {
        // Contents writes "-" for a missing container and for one that is not a component alike,
        // so this loop checks directly that the containers are still set. The one id named here is
        // exempt.
        if (part->GetGlobalId() != "G-SVC-WTY3-STD") {
            EXPECT_NE(part->GetContainer(), nullptr) << part->GetGlobalId();
        }
    }
}

TEST_F(CopyTest, AClonedChildTakesTheSpacesOfItsSource) {
    IComponent* drives = Compartment(*server, "G-CMP-VX220-HDD");
    ASSERT_TRUE(drives);
    std::unique_ptr<IComponent> copy(Factory()->CloneComponent(drives, nullptr));
    ASSERT_EQ(copy->GetChildList().size(), drives->GetChildList().size());
    // Drives of one catalogue id differ only by place, so the location text shows whether each
    // clone took its source's space.
    for (std::size_t i = 0; i < copy->GetChildList().size(); ++i)
        EXPECT_EQ(copy->GetEmptySpace()->GetLocationText(copy->GetChildList()[i]),
                  drives->GetEmptySpace()->GetLocationText(drives->GetChildList()[i]));
}

TEST_F(CopyTest, AFloorIsCopiedWithCopiesOfItsComponents) {
    CFloor floor;
    // release() leaves the fixture's pointer null, so from here the server is reached through the
    // floor.
    ASSERT_EQ(floor.AddChild(server.release(), nullptr), 7);
    IComponent* placed = floor.GetChildList().front();
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        std::unique_ptr<CConfigArea> copy(floor.Clone(mode));
        ASSERT_EQ(copy->GetChildList().size(), 1u);
        IComponent* server = copy->GetChildList().front();
        EXPECT_NE(server, placed);
        // Covers both modes in one check: the ids must be equal for mode 0 and differ for mode 1.
        EXPECT_EQ(server->GetRunTimeID() == placed->GetRunTimeID(), mode == 0);
        EXPECT_EQ(Contents(*server, false), Contents(*placed, false));
    }
    // Both copies were destroyed at the end of their loop pass, and the original floor must still
    // hold its component.
    EXPECT_EQ(floor.GetChildList().size(), 1u);
}

} // namespace
