// The bundled solution's own rules on a copy of the installation: components added and deleted
// through the configuration, placed, powered and validated by "Place", "Delete" and
// "Validation".
#include "PlacementTestEnv.h"

#include "domain/component/CComponentFactory.h"
#include "domain/component/CSuite.h"
#include "domain/component/ComponentConstants.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CLocator.h"
#include "domain/rules/CRuleManager.h"
#include "domain/rules/CValidator.h"

#include <fstream>

using namespace TSLY::Domain::Component;
using TSLY::Domain::Configurator::CConfiguration;
using TSLY::Domain::Configurator::CLocator;
using TSLY::Domain::Configurator::CValidator;
using TSLY::Domain::Rules::CRuleManager;

namespace {

class DemoRulesTest : public TSLY::Test::BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        StandInForMissingFunctions();
        ASSERT_TRUE(CRuleManager::GetInstance()->LoadRuleFiles(copy.path()));
        for (const char* function :
             {"Compatible", "Filter", "ValidTargetContainer", "Place", "Delete", "Validation"})
            ASSERT_NE(CRuleManager::GetInstance()->FindFunction(function), nullptr) << function;
        document = std::make_unique<CBriselDoc>();
        CBriselDoc::SetActiveDocument(document.get());
        configuration = document->GetConfiguration();
        suite = configuration->GetSuite();
        configuration->SetActiveArea(suite);
        rack = Create("G-VR42");
        ASSERT_EQ(configuration->AddComponent(rack), 7);
        suite->SelectComponent(rack);
        user.shown.clear();
    }
    void TearDown() override {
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

    // A component as the document builds one from the catalogue's selection.
    IComponent* Create(const std::string& gid) {
        IComponent* component = CComponentFactory::GetInstance()->CreateBriselObject(gid, 1, nullptr, true);
        EXPECT_NE(component, nullptr) << gid;
        return component;
    }
    // Adds as the document does: a component that is not placed goes again.
    IComponent* Add(const std::string& gid) {
        IComponent* component = Create(gid);
        if (configuration->AddComponent(component) == 7)
            return component;
        delete component;
        return nullptr;
    }
    // Deletes as the document does: the rule first, then the component.
    bool Remove(IComponent* component) {
        if (!configuration->DeleteComponent(component, nullptr))
            return false;
        component->DetachFromContainer();
        delete component;
        return true;
    }
    std::vector<IComponent*> RackParts(const std::string& kind) const {
        std::vector<IComponent*> parts;
        for (IComponent* child : rack->GetChildList())
            if (child->IsKind(kind, false))
                parts.push_back(child);
        return parts;
    }

    std::unique_ptr<CBriselDoc> document;
    CConfiguration* configuration = nullptr;
    CSuite* suite = nullptr;
    IComponent* rack = nullptr;
};

TEST_F(DemoRulesTest, ServersTakeTheLowestUnitsAndBringOnePduThatGoesWithTheLast) {
    EXPECT_EQ(rack->GetContainer(), suite);
    IComponent* first = Add("G-VX110");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetContainer(), rack);
    EXPECT_EQ(TSLY::Test::SpacesOf(first), (std::vector<std::string>{"U_1"}));
    ASSERT_EQ(RackParts("PDU").size(), 1u) << Log();
    IComponent* pdu = RackParts("PDU").front();
    EXPECT_EQ(pdu->GetAddedBy(), 1);
    EXPECT_EQ(TSLY::Test::SpacesOf(pdu), (std::vector<std::string>{"U_42"}));

    IComponent* second = Add("G-VX110");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TSLY::Test::SpacesOf(second), (std::vector<std::string>{"U_2"}));
    EXPECT_EQ(RackParts("PDU"), std::vector<IComponent*>{pdu});

    EXPECT_TRUE(Remove(second));
    EXPECT_EQ(RackParts("PDU"), std::vector<IComponent*>{pdu});
    EXPECT_TRUE(Remove(first));
    EXPECT_TRUE(RackParts("PDU").empty());
    EXPECT_TRUE(rack->GetChildList().empty());
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

TEST_F(DemoRulesTest, AMonitorIsRefusedAndTheRackStaysAsItWas) {
    ASSERT_NE(Add("G-VX110"), nullptr);
    const ComponentList before = rack->GetChildList();
    suite->SelectComponent(rack);
    user.shown.clear();
    EXPECT_EQ(Add("G_VM19"), nullptr);
    ASSERT_EQ(user.shown.size(), 1u);
    EXPECT_EQ(user.shown[0].text,
              Message("ERR_MSG_NOT_COMPATIBLE",
                      {"19-inch flat-panel monitor, desktop stand", rack->GetDescription()}));
    EXPECT_EQ(rack->GetChildList(), before);
}

TEST_F(DemoRulesTest, OptionsGoIntoTheBaysOfTheSelectedServer) {
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    suite->SelectComponent(server);
    IComponent* disk = Add("G-HDD-300");
    ASSERT_NE(disk, nullptr);
    ASSERT_NE(disk->GetContainer(), nullptr);
    EXPECT_TRUE(disk->GetContainer()->IsKind("STORAGE_BAY", false));
    EXPECT_EQ(disk->GetContainer(std::string("SERVER")), server);
    suite->SelectComponent(server);
    IComponent* card = Add("G-CARD-NIC2");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->GetContainer()->IsKind("PCI_SLOT", false));
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

TEST_F(DemoRulesTest, ValidationReportsRacksLoadAndPowerUnderTheirCategories) {
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    CValidator::Report shown;
    CValidator::SetReportViewer([&shown](const CValidator::Report& report) { shown = report; });
    CValidator::Report report = CValidator::GetInstance()->ValidateConfigArea(configuration);
    EXPECT_EQ(report, shown);
    const std::string rackName = rack->GetName();
    const CValidator::ReportLine overloaded{"WARNING", Message("MSG_VALIDATION_OVERLOADED", {rackName})};
    const CValidator::ReportLine category{"CATEGORY", Message("MSG_VALIDATION_STABILITY")};
    ASSERT_NE(std::find(report.begin(), report.end(), category), report.end());
    EXPECT_EQ(std::find(report.begin(), report.end(), overloaded), report.end());

    server->SetWeight(900); // more than the rack's 800 kg
    report = CValidator::GetInstance()->ValidateConfigArea(configuration);
    const auto heading = std::find(report.begin(), report.end(), category);
    const auto warning = std::find(report.begin(), report.end(), overloaded);
    ASSERT_NE(warning, report.end());
    EXPECT_LT(heading, warning);

    // A powered part without a PDU is reported too.
    for (IComponent* pdu : RackParts("PDU")) {
        pdu->DetachFromContainer();
        delete pdu;
    }
    server->SetWeight(16);
    report = CValidator::GetInstance()->ValidateConfigArea(configuration);
    const CValidator::ReportLine unpowered{"MESSAGE", Message("MSG_VALIDATION_UNPOWERED", {rackName})};
    EXPECT_NE(std::find(report.begin(), report.end(), unpowered), report.end());
    CValidator::SetReportViewer(nullptr);
    EXPECT_TRUE(user.shown.empty()) << user.shown.front().text;
}

} // namespace
