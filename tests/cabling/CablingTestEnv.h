/*
 * Each test starts with freshly loaded shared services: SetUp puts messages and rules on top of
 * the placement fixture's catalogue, makes one document the active one and lends the pool a cart,
 * and TearDown takes these away again, users before what they use. Create, AddRack and AddTo make
 * real catalogue parts and place them through the configuration's suite, while Bare makes loose
 * components that belong to the caller. ConnectorOf and Plug hand out raw pointers into such a
 * component and into the catalogue, from which derived fixtures build connection candidates. A
 * derived fixture calls this SetUp first and this TearDown last, because its own cleanup still
 * needs the configuration.
 */
#pragma once
// Cabling on a copy of the bundled installation: the demo catalogue and rules loaded, a
// document with its configuration, a cart that the component pool fills, and components made
// by the factory and put into racks.
#include "component/PlacementTestEnv.h"
#include "database/CTPlugElement.h"
#include "document/CBriselDoc.h"
#include "domain/component/CBasicDevice.h"
#include "domain/component/CComponent.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CConnector.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CAutoConnectPreferencesDlg.h"
#include "domain/configurator/CCableLengthCalculator.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CMessageList.h"

#include <gtest/gtest.h>
#include <memory>

namespace TSLY::Test {

class CablingTest : public DemoPlacementTest {
protected:
    using CConfiguration = TSLY::Domain::Configurator::CConfiguration;
    using IComponent = TSLY::Domain::Component::IComponent;

    void SetUp() override {
        DemoPlacementTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be asked for here before anything builds on it.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CMessageList::GetInstance()->LoadMessages("English"));
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(catalogue.copy.path()));
        document = std::make_unique<CBriselDoc>();
        CBriselDoc::SetActiveDocument(document.get());
        configuration = document->GetConfiguration();
        TSLY::Domain::Component::CComponentPool::GetInstance()->SetShoppingArea(&cart);
        // Answers OK in place of the dialog and leaves the preferences untouched, so an
        // auto-connect runs on the values they already hold.
        TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::SetRunner(
            [](auto&) { return TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::IDOK; });
        auto* preferences = document->GetRackPreferencesDlg();
        preferences->SetMeasureType('m');
        preferences->SetDistanceRacks(0.0f);
        preferences->SetDistanceFloor(0.0f);
    }
    void TearDown() override {
        TSLY::Domain::Configurator::CAutoConnectPreferencesDlg::SetRunner(nullptr);
        TSLY::Domain::Configurator::CRackPreferencesDlg::SetRunner(nullptr);
        // When SetUp stopped at an assertion there is no document, and configuration is still
        // null.
        if (document)
            configuration->Reset(); // connections and components go before the catalogue
        // The cart is a member of this fixture, so the pool must drop its address before the
        // fixture dies.
        TSLY::Domain::Component::CComponentPool::GetInstance()->SetShoppingArea(nullptr);
        document.reset();
        CBriselDoc::SetActiveDocument(nullptr);
        TSLY::Domain::Configurator::CCabler::Destroy();
        TSLY::Domain::Configurator::CCableLengthCalculator::Destroy();
        TSLY::Domain::Configurator::CLocator::Destroy();
        TSLY::Domain::Rules::CRuleManager::Destroy();
        CMessageList::Destroy();
        DemoPlacementTest::TearDown();
    }

    // A part made by the factory, as a pick from the catalogue makes it.
    IComponent* Create(const std::string& gid) {
        IComponent* component = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
            gid, 0, nullptr, true);
        // ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded
        // and the null still reaches the caller.
        EXPECT_NE(component, nullptr) << gid;
        return component;
    }
    // Racks stand in the order of the calls: the first and the third are two rack gaps apart,
    // which the distance tests count on.
    IComponent* AddRack() {
        IComponent* rack = Create("G-VR42");
        EXPECT_EQ(configuration->GetSuite()->AddChild(rack, nullptr, 0, 0, 0),
                  TSLY::Domain::Component::PLACE_DONE);
        return rack;
    }
    IComponent* AddTo(IComponent* rack, const std::string& gid) {
        IComponent* component = Create(gid);
        EXPECT_EQ(rack->AddChild(component, nullptr, 0, 0, 0), TSLY::Domain::Component::PLACE_DONE) << gid;
        return component;
    }
    static int Used(const IComponent* component, const std::string& type) {
        return component->GetUsedConnectorCount(type);
    }
    // The part numbers of the cart's components.
    std::vector<std::string> CartPartNumbers() const {
        std::vector<std::string> numbers;
        for (int id : cart.GetComponentIds())
            if (IComponent* component =
                    TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponent(id))
                numbers.push_back(component->GetPartNumber());
        return numbers;
    }
    // Compares addresses only and never follows the argument, so it may be asked about a component
    // that is already deleted.
    static bool IsLive(const IComponent* component) {
        TSLY::Domain::Component::ComponentList all;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
        return std::find(all.begin(), all.end(), component) != all.end();
    }

    // A bare component with one connector per accepted-type list, at a place.
    static IComponent* Bare(const std::vector<std::vector<std::string>>& connectors, double x = 0.0,
                            double y = 0.0) {
        auto* component = new TSLY::Domain::Component::CComponent;
        component->AddKind("COMPONENT");
        // The connectors belong to the device, so it has to be set before the loop adds them.
        component->SetDevice(TSLY::Domain::Component::CBasicDevice::CreateObject());
        for (const auto& types : connectors) {
            auto connector = std::make_unique<TSLY::Domain::Component::CConnector>();
            connector->AddAcceptedTypes(types);
            component->GetDevice()->AddConnector(std::move(connector));
        }
        component->SetX(x);
        component->SetY(y);
        // All bare components have the same size, so a difference in x is also the distance
        // between their connectors.
        component->SetWidth(10.0);
        component->SetHeight(10.0);
        return component;
    }
    static TSLY::Domain::Component::CConnector* ConnectorOf(const IComponent* component, size_t index = 0) {
        return component->GetDevice()->GetConnectorList().at(index);
    }
    static TSLY::Services::Database::CTPlugElement* Plug(const std::string& gid) {
        return dynamic_cast<TSLY::Services::Database::CTPlugElement*>(
            CatalogueTestEnv::Db()->GetTemplate(gid));
    }

    ScriptedUserMessages user;
    std::unique_ptr<CBriselDoc> document;
    // Borrowed from the document. It keeps pointing at the first workspace even when a test makes
    // another one current.
    CConfiguration* configuration = nullptr;
    TSLY::Domain::Shopping::CShoppingArea cart;
};

} // namespace TSLY::Test
