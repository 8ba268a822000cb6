/*
 * Gives clipboard tests a fixture whose rule engine is a callback: each rule that runs is logged
 * in a shared list and answered from fields the test may change between two actions. SetUp first
 * builds the document through its base class and then installs the callback; TearDown removes it
 * before the clipboard singletons and the document go, because it points back into the fixture.
 * Small helpers place racks and servers, collect run-time ids and look up connections. A scripted
 * drop takes a payload through the manager's enter, over and drop steps, or through leave when the
 * target refuses.
 */
#pragma once
// A document on a copy of the bundled installation with a scripted clipboard and scripted rule
// results: the paste validation, "ConnectionsPaste.rul" and the placement rules answer as the
// test says, and "Place" puts the component into its target.
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "document/PayloadXml.h"
#include "document/SolutionTestEnv.h"
#include "domain/component/CContainer.h"
#include "domain/component/ComponentConstants.h"
#include "domain/rules/CRuleFunctionCall.h"
#include "platform/ProcessIdentity.h"
#include "support/ScriptedClipboard.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace TSLY::Test {

using TSLY::Domain::Rules::CRuleFunctionCall;
using TSLY::Domain::Rules::CRuleMemory;
using TSLY::Services::Persistent::CClipboardManager;
using TSLY::Services::Persistent::CDragDropCache;

class ClipboardTest : public SolutionTest {
protected:
    void SetUp() override {
        SolutionTest::SetUp();
        // Every price type in view, so that prices can be compared.
        TSLY::Services::Security::CSecurityCtr::GetInstance()->SetAccessLevel(2);
        // The callback captures the fixture and reads its fields at the moment a rule runs, so a
        // value set just before a paste already counts for it.
        CRuleFunctionCall::SetRunner([this](const std::string& name, CRuleMemory& memory) {
            runs.push_back(name);
            if (name == "Validation") {
                IComponent* component =
                    memory.GetComponentsAdded().empty() ? nullptr : memory.GetComponentsAdded().front();
                // With no added component the lookup yields end(), the same value as for an id
                // without an entry, so one test below covers both.
                const auto replaced =
                    component ? replacements.find(component->GetGlobalId()) : replacements.end();
                // A replacement travels back as a string: an entry from A to B pushes PASTE_GID_B
                // before the validation result is returned.
                if (replaced != replacements.end())
                    memory.GetStrings().push_back("PASTE_GID_" + replaced->second);
                return validation;
            }
            if (name == "ConnectionsPaste.rul")
                return connectionsPaste;
            if (name == "Delete") {
                // The configuration is noted before the answer is chosen, so a refused component
                // appears in deletedIn too.
                for (IComponent* component : memory.GetComponentsToDelete())
                    deletedIn[component] = memory.GetConfiguration();
                const auto& deleting = memory.GetComponentsToDelete();
                return std::find(deleting.begin(), deleting.end(), keptByRules) != deleting.end() ? 8 : 7;
            }
            if (name == "Place") {
                // The target is tested first, so a null one gives the failure code without
                // touching the added list, which must otherwise hold a component.
                auto* target = memory.GetTargetContainer();
                return target && target->AddChild(memory.GetComponentsAdded().front(), nullptr, 0, 0, 0) ==
                                     TSLY::Domain::Component::PLACE_DONE
                           ? 7
                           : 0x10000001;
            }
            return 7;
        });
    }
    void TearDown() override {
        CRuleFunctionCall::SetRunner(nullptr);
        CClipboardManager::DestroyInstance();
        CDragDropCache::DestroyInstance();
        SolutionTest::TearDown();
    }

    int Count(const std::string& rule) const {
        return static_cast<int>(std::count(runs.begin(), runs.end(), rule));
    }
    // Ids come in a fixed order: the component, its attached options, then each child's subtree.
    // Rack 1 with option 2 and a child 3 that carries option 4 gives 1, 2, 3, 4.
    static std::vector<int> Ids(const IComponent* component) {
        std::vector<int> ids{component->GetRunTimeID()};
        for (const IComponent* option : component->GetAttachedList())
            ids.push_back(option->GetRunTimeID());
        for (const IComponent* child : component->GetChildList()) {
            const std::vector<int> below = Ids(child);
            ids.insert(ids.end(), below.begin(), below.end());
        }
        return ids;
    }
    TSLY::Domain::Component::CSuite* Suite() const { return document->GetConfiguration()->GetSuite(); }
    // EXPECT lets the helper go on after a failed placement, so the rack is returned even then.
    IComponent* AddRack() {
        IComponent* rack = Make("G-VR42");
        EXPECT_EQ(
            static_cast<TSLY::Domain::Component::CVisualObject*>(Suite())->AddChild(rack, nullptr, 0, 0, 0),
            TSLY::Domain::Component::PLACE_DONE);
        return rack;
    }
    static IComponent* AddServer(IComponent* rack, const std::string& gid) {
        IComponent* server = Make(gid);
        EXPECT_EQ(static_cast<TSLY::Domain::Component::CVisualObject*>(rack)->AddChild(server, nullptr),
                  TSLY::Domain::Component::PLACE_DONE);
        return server;
    }
    std::vector<int> SelectedGroup() const {
        return document->GetShoppingArea()->GetSelectedGroup()->GetComponentList();
    }
    static bool Connected(IComponent* a, IComponent* b) {
        for (auto* connector : a->GetDevice()->GetConnectorList())
            for (auto* connection : connector->GetConnections())
                if (connection->GetComponent(1) == b || connection->GetComponent(2) == b)
                    return true;
        return false;
    }

    // A drag over the target that drops when the drag-over test allows it.
    void DropOn(TSLY::Domain::Component::CVisualObject* target) {
        clipboard.drop = [this, target](const std::string& payload) {
            CClipboardManager* manager = CClipboardManager::GetInstance();
            manager->DragEnter();
            if (manager->DragOver(&payload, target, nullptr, true, *document->GetConfiguration()) !=
                TSLY::Platform::DROP_COPY) {
                manager->DragLeave();
                // Each return is spelled as int because a lambda with a deduced return type needs
                // the same type at every exit.
                return int{TSLY::Platform::DROP_NONE};
            }
            return manager->Drop(&payload, target, nullptr, *document->GetConfiguration())
                       ? int{TSLY::Platform::DROP_COPY}
                       : int{TSLY::Platform::DROP_NONE};
        };
    }
    // The payload as another program, or someone guessing, would write it.
    static std::string WithApplication(std::string payload, const std::string& application) {
        const std::string open = "<APPLICATION V=\"";
        const std::size_t at = payload.find(open);
        if (at == std::string::npos)
            return payload;
        // For a tag at 0 the value starts at 16; if it is abc, the closing quote is at 19 and 19 -
        // 0 - 16 = 3 characters are replaced.
        const std::size_t end = payload.find('"', at + open.size());
        return payload.replace(at + open.size(), end - at - open.size(), application);
    }

    ScriptedClipboard clipboard;
    std::vector<std::string> runs;
    int validation = 7;
    // With 7 a paste restores the connections inside the copy; a test sets 0 to have them left
    // out.
    int connectionsPaste = 7;
    // Maps the global id of an added component to the id that the validation rule offers in its
    // place.
    std::map<std::string, std::string> replacements;
    // The rule "Delete" refuses this component; it notes the configuration each component was
    // deleted through.
    const IComponent* keptByRules = nullptr;
    std::map<const IComponent*, TSLY::Domain::Configurator::CConfiguration*> deletedIn;
};

} // namespace TSLY::Test
