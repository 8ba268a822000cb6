#pragma once
// The bundled solution's rules on a copy of the installation, driven through the document as the
// windows drive it: a catalogue pick goes to CreateComponent, a deletion to
// DeleteSelectedComponent, validation through the validator. A test may replace a rule
// function's file with its own text (UseRule).
#include "PlacementTestEnv.h"

#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CLocator.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CValidator.h"

namespace TSLY::Test {

class DemoRulesTest : public BuiltinTest {
protected:
    using CConfiguration = TSLY::Domain::Configurator::CConfiguration;
    using CLocator = TSLY::Domain::Configurator::CLocator;
    using CValidator = TSLY::Domain::Configurator::CValidator;
    using CRuleManager = TSLY::Domain::Rules::CRuleManager;
    using CDatabase = TSLY::Services::Database::CDatabase;
    using CSuite = TSLY::Domain::Component::CSuite;
    using ComponentList = TSLY::Domain::Component::ComponentList;

    void SetUp() override {
        BuiltinTest::SetUp();
        StandInForMissingFunctions();
        ASSERT_TRUE(CRuleManager::GetInstance()->LoadRuleFiles(copy.path()));
        for (const char* function :
             {"Compatible", "Filter", "ValidTargetContainer", "Place", "Delete", "Validation"})
            ASSERT_NE(CRuleManager::GetInstance()->FindFunction(function), nullptr) << function;
        document = std::make_unique<CBriselDoc>();
        CBriselDoc::SetActiveDocument(document.get());
        document->SetWorkingMode(2); // Solution Mode, as the main window starts
        configuration = document->GetConfiguration();
        suite = configuration->GetSuite();
        configuration->SetActiveArea(suite);
        rack = Add("G-VR42");
        ASSERT_NE(rack, nullptr) << Log();
        configuration->SetSelected(rack);
        user.shown.clear();
    }
    void TearDown() override {
        CDatabase::GetInstance()->SetSelectedTemplate(nullptr);
        configuration->Reset(); // components go before the catalogue
        CBriselDoc::SetActiveDocument(nullptr);
        document.reset();
        CLocator::Destroy();
        CValidator::Destroy();
        BuiltinTest::TearDown();
    }

    // The solution's compatibility, filter, target and naming rules, where the installation
    // does not bring its own yet: everything fits except a free-standing monitor in a rack.
    void StandInForMissingFunctions() {
        const std::string ini = copy.path() + "Settings/Ini/rules_ini.xml";
        std::string text = TSLY::Test::ReadFile(ini);
        const struct {
            const char* function;
            const char* body;
        } standIns[] = {
            {"Compatible",
             "if ( ComponentAdded ( MONITOR && ! FF_RACK ) ) { if ( TargetContainer ( RACK ) ) { "
             "return HALT; } } return EXIT;"},
            {"Filter", "return EXIT;"},
            {"ValidTargetContainer", "return EXIT;"},
            {"Naming", "return EXIT;"},
        };
        std::string entries;
        for (const auto& standIn : standIns) {
            if (text.find(std::string("FUNCTION V=\"") + standIn.function + "\"") != std::string::npos)
                continue;
            const std::string file = std::string("StandIn") + standIn.function + ".rul";
            TSLY::Test::WriteFile(copy.path() + "Solutions/GeneralPurpose/Rules/" + file, standIn.body);
            entries += "<RULE_FILE NAME=\"" + file + "\" PATH=\"Rules\\\"/><FUNCTION V=\"" +
                       standIn.function + "\" MASTER_FILE=\"" + file + "\"/>";
        }
        text.replace(text.find("</SOLUTION>"), 0, entries);
        TSLY::Test::WriteFile(ini, text);
        TSLY::Services::INIManager::CIni::Destroy();
    }

    // From now on the rule function runs the text, saved as the rule file of that name, which
    // comes first in the settings.
    void UseRule(const std::string& function, const std::string& text,
                 const std::string& file = std::string()) {
        const std::string name = file.empty() ? "Test" + function + ".rul" : file;
        TSLY::Test::WriteFile(copy.path() + "Solutions/GeneralPurpose/Rules/" + name, text);
        const std::string ini = copy.path() + "Settings/Ini/rules_ini.xml";
        std::string settings = TSLY::Test::ReadFile(ini);
        settings.replace(settings.find("<SOLUTION"), 0,
                         "<SOLUTION V=\"General Purpose\"><RULE_FILE NAME=\"" + name +
                             "\" PATH=\"Rules\\\"/><FUNCTION V=\"" + function + "\" MASTER_FILE=\"" + name +
                             "\"/></SOLUTION>\n");
        TSLY::Test::WriteFile(ini, settings);
        TSLY::Services::INIManager::CIni::Destroy();
        ASSERT_TRUE(CRuleManager::GetInstance()->LoadRuleFiles(copy.path()));
        ASSERT_NE(CRuleManager::GetInstance()->Lookup(name), nullptr);
    }

    // The Add command: the catalogue's selection goes to the document; the component placed is
    // the one the configuration selects, none when it was refused.
    IComponent* Add(const std::string& gid) {
        CDatabase* database = CDatabase::GetInstance();
        database->SetSelectedTemplate(database->GetTemplate(gid));
        if (!database->GetSelectedTemplate()) {
            ADD_FAILURE() << gid;
            return nullptr;
        }
        return document->CreateComponent() == CBriselDoc::DONE ? document->GetSelectedComponent() : nullptr;
    }
    // The Delete command on a selected component, confirmed by the user.
    void Delete(IComponent* component) {
        configuration->SetSelected(component);
        user.answers = {true};
        document->DeleteSelectedComponent();
    }
    // Every part inside the rack of the kind, at any depth.
    ComponentList RackParts(const std::string& kind) const {
        ComponentList all;
        rack->CollectDescendants(all, TSLY::Domain::Component::ALL_EXT, TSLY::Domain::Component::ALL_INT);
        std::erase_if(all, [&kind](const IComponent* part) { return !part->IsKind(kind, false); });
        return all;
    }
    // The texts the user was shown that were no questions.
    std::vector<std::string> Told() const {
        std::vector<std::string> texts;
        for (const auto& box : user.shown)
            if (box.kind != TSLY::Platform::MessageKind::Question)
                texts.push_back(box.text);
        return texts;
    }

    std::unique_ptr<CBriselDoc> document;
    CConfiguration* configuration = nullptr;
    CSuite* suite = nullptr;
    IComponent* rack = nullptr;
};

} // namespace TSLY::Test
