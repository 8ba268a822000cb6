// Owners that do not form a tree are cut, and only the links that break it.
#include "ComponentTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/OwnerTree.h"

#include <functional>

using namespace TSLY::Domain::Component;

namespace {

// Two relations meet here: containers hold children, and owners list parts that name them back.
// The tests break the second one and sometimes need the first to see why it is broken.
class OwnerTreeTest : public TSLY::Test::ComponentTest {
protected:
    // A rack holding a server with a power supply inside it that the server owns, and a loose
    // manual that owns a loose cable.
    void Build() {
        rack = new CGroupComponent;
        server = new CGroupComponent;
        psu = new CComponent;
        manual = new CComponent;
        cable = new CComponent;
        rack->AddChild(server, nullptr);
        server->AddChild(psu, nullptr);
        Own(server, psu);
        Own(manual, cable);
    }
    // However the links were left, every component goes as a closing document takes them.
    static void Free() { CComponentPool::GetInstance()->CleanUp(false); }
    // An owner link has two halves, the owner's list and the part's single back link. Setting them
    // separately lets the cases below build links that disagree.
    static void Own(IComponent* owner, IComponent* part) {
        owner->AddVirtualComponent(part);
        part->SetLinkedComponent(owner);
    }
    ComponentList All() const { return {rack, server, psu, manual, cable}; }

    CGroupComponent* rack = nullptr;
    CGroupComponent* server = nullptr;
    CComponent* psu = nullptr;
    CComponent* manual = nullptr;
    CComponent* cable = nullptr;
};

TEST_F(OwnerTreeTest, OnlyTheLinksThatBreakTheTreeAreCut) {
    // The table is built before Build runs, while the members are still null. The expected lists
    // are therefore functions, called once the components of that case exist.
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<ComponentList()> blamed;
        std::function<void()> check;
    } cases[] = {
        {"a tree", [] {}, [] { return ComponentList{}; },
         [&] {
             EXPECT_EQ(server->GetAssociatedComponents(true), ComponentList{psu});
             EXPECT_EQ(psu->GetLinkedComponent(), server);
             EXPECT_EQ(manual->GetAssociatedComponents(true), ComponentList{cable});
         }},
        {"a server that names itself as its owner twice",
         [&] {
             Own(server, server);
             Own(server, server);
         },
         [&] { return ComponentList{server}; },
         [&] {
             // Both self entries are gone, but the list keeps the power supply, which was a proper
             // part.
             EXPECT_EQ(server->GetAssociatedComponents(true), ComponentList{psu});
             EXPECT_EQ(server->GetLinkedComponent(), nullptr);
             EXPECT_EQ(psu->GetLinkedComponent(), server);
         }},
        {"a power supply that names itself as its owner twice",
         [&] {
             Own(psu, psu);
             Own(psu, psu);
         },
         [&] { return ComponentList{psu}; },
         [&] {
             EXPECT_TRUE(psu->GetAssociatedComponents(true).empty());
             // The self link is cleared and not replaced by the server, although the server still
             // lists the part.
             EXPECT_EQ(psu->GetLinkedComponent(), nullptr);
             EXPECT_EQ(server->GetAssociatedComponents(true), ComponentList{psu});
         }},
        {"an owner listed twice", [&] { Own(server, psu); }, [&] { return ComponentList{psu}; },
         [&] {
             // One of the two equal entries goes; the other and the back link stay.
             EXPECT_EQ(server->GetAssociatedComponents(true), ComponentList{psu});
             EXPECT_EQ(psu->GetLinkedComponent(), server);
         }},
        {"an owner that stands inside its part", [&] { Own(psu, server); },
         [&] { return ComponentList{server}; },
         [&] {
             // The server contains the power supply, so it cannot also be its part. The opposite
             // link, a server owning what stands inside it, is allowed and survives.
             EXPECT_TRUE(psu->GetAssociatedComponents(true).empty());
             EXPECT_EQ(server->GetLinkedComponent(), nullptr);
             EXPECT_EQ(server->GetAssociatedComponents(true), ComponentList{psu});
         }},
        {"a part listed by two owners keeps the one it names", [&] { rack->AddVirtualComponent(psu); },
         [&] { return ComponentList{psu}; },
         [&] {
             // The back link decides: the power supply names the server, so the rack's entry is
             // the one dropped.
             EXPECT_TRUE(rack->GetAssociatedComponents(true).empty());
             EXPECT_EQ(server->GetAssociatedComponents(true), ComponentList{psu});
         }},
        {"a circle of owners",
         [&] {
             // With the manual already owning the cable, the circle is cable, rack, manual, cable.
             // Cutting the cable's hold on the rack leaves the chain from rack to manual to cable.
             Own(cable, rack);
             Own(rack, manual);
         },
         [&] { return ComponentList{rack}; },
         [&] {
             EXPECT_TRUE(cable->GetAssociatedComponents(true).empty());
             EXPECT_EQ(rack->GetLinkedComponent(), nullptr);
             EXPECT_EQ(rack->GetAssociatedComponents(true), ComponentList{manual});
             EXPECT_EQ(manual->GetLinkedComponent(), rack);
         }},
        {"a circle through a part's containers",
         [&] {
             // Owner links lead from the power supply to the manual, the cable and the rack; the
             // rack then contains the server, which contains the power supply. The circle closes
             // only if containers are followed as well.
             Own(psu, manual);
             Own(cable, rack);
         },
         [&] { return ComponentList{rack}; },
         [&] {
             EXPECT_TRUE(cable->GetAssociatedComponents(true).empty());
             EXPECT_EQ(rack->GetLinkedComponent(), nullptr);
             EXPECT_EQ(psu->GetAssociatedComponents(true), ComponentList{manual});
         }},
        {"a circle of owner links alone", [&] { manual->SetLinkedComponent(cable); },
         [&] { return ComponentList{cable}; },
         [&] {
             // The cable already named the manual as its owner, so the two name each other.
             // Clearing one back link ends the circle.
             EXPECT_EQ(cable->GetLinkedComponent(), nullptr);
             EXPECT_EQ(manual->GetLinkedComponent(), cable);
         }},
    };
    for (const auto& c : cases) {
        Build();
        c.make();
        // The call both repairs the links and returns the components at fault, so the check must
        // come after it.
        EXPECT_EQ(RepairOwnerTree(All()), c.blamed()) << c.name;
        c.check();
        // A second pass that finds nothing shows that the first one left a real tree.
        EXPECT_TRUE(RepairOwnerTree(All()).empty()) << c.name << ": repaired once for all";
        // Frees this case's components; the members dangle until the next Build sets them again.
        Free();
    }
}

} // namespace
