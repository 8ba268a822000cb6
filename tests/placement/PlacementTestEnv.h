#pragma once
// Built-in tests: a rule text run over a working memory filled with components of the bundled
// catalogue (or bare ones), read back before the interpreter goes.
#include "component/PlacementTestEnv.h"
#include "rules/RulesTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CContainer.h"
#include "domain/component/CGroupComponent.h"
#include "domain/rules/CRuleInterpreter.h"
#include "foundation/CMessages.h"
#include "platform/InstallKey.h"
#include "platform/Registry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Test {

class BuiltinTest : public RulesTest {
protected:
    using CRuleMemory = TSLY::Domain::Rules::CRuleMemory;
    using IComponent = TSLY::Domain::Component::IComponent;

    void SetUp() override {
        RulesTest::SetUp();
        // The settings too come from this test's copy of the installation.
        TSLY::Platform::Registry::WriteString(TSLY::Platform::Hive::Machine, INSTALL_KEY, INSTALL_VALUE,
                                              copy.path());
        TSLY::Services::INIManager::CIni::Destroy();
        // The catalogue of the same installation copy that the settings and messages come from.
        ASSERT_TRUE(CatalogueTestEnv::Db()->LoadDb(copy.path() + "Solutions/GeneralPurpose/", "AM", "US"))
            << Log();
    }
    void TearDown() override {
        // Components go before the catalogue that their templates live in; a holder deletes what
        // it holds.
        std::vector<IComponent*> roots;
        for (IComponent* component : owned)
            if (!component->GetContainer())
                roots.push_back(component);
        for (IComponent* component : roots)
            delete component;
        owned.clear();
        RulesTest::TearDown();
    }

    // A component of the catalogue kept by the test (its holder deletes it with itself).
    template <class Component = TSLY::Domain::Component::CContainer> Component* Part(const std::string& gid) {
        Component* part = Make<Component>(gid);
        owned.push_back(part);
        return part;
    }
    // A bare component of the given kinds.
    template <class Component = TSLY::Domain::Component::CComponent>
    Component* Bare(std::initializer_list<const char*> kinds, const std::string& description = {}) {
        auto* part = new Component;
        for (const char* kind : kinds)
            part->AddKind(kind);
        part->SetDescription(description);
        owned.push_back(part);
        return part;
    }
    // Stops the test from deleting a component that a container or a built-in took over.
    void Release(IComponent* component) { std::erase(owned, component); }

    // Runs the text over a memory that fill prepares; check reads the memory before it goes.
    int Run(const std::string& text, const std::function<void(CRuleMemory&)>& fill,
            const std::function<void(CRuleMemory&)>& check = {}) {
        auto file = Tokens(text);
        TSLY::Domain::Rules::CRuleInterpreter rules;
        CRuleMemory* memory = rules.GetThisMemory();
        if (fill)
            fill(*memory);
        const int result = rules.Run(file.get());
        if (check)
            check(*memory);
        for (CMessages* message : memory->GetMessages()) {
            messages.push_back(message->GetStyle() + ": " + message->GetMessage());
            delete message;
        }
        return result;
    }
    static bool Holds(const TSLY::Domain::Component::VisualObjectList& objects, const void* object) {
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }

    CatalogueTestEnv catalogue;
    std::vector<IComponent*> owned;
    std::vector<std::string> messages;
};

} // namespace TSLY::Test
