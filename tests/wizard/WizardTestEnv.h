#pragma once
// A document on a copy of the demo installation with recording wizard widgets, and helpers that
// act on the wizard's panels as a user does.
#include "document/SolutionTestEnv.h"
#include "domain/component/CComponentPool.h"
#include "domain/configurator/CLocator.h"
#include "wizard/ConfigModel.h"
#include "wizard/ContainerCtr.h"
#include "wizard/RecordingWidgets.h"
#include "wizard/WizardData.h"

#include <gtest/gtest.h>

namespace TSLY::Test {

class WizardTest : public SolutionTest {
protected:
    void SetUp() override {
        SolutionTest::SetUp();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        TSLY::Services::Security::CSecurityCtr::GetInstance()->SetAccessLevel(2);
    }

    // The parts of the newest list event of the id that a widget received.
    static TSLY::Wizard::PartCollection PartsOf(const RecordingWidget* widget, int id) {
        const TSLY::Wizard::MVCArgs* args = widget ? widget->Last(id) : nullptr;
        if (!args)
            return {};
        const auto* data = args->Get<std::shared_ptr<TSLY::Wizard::SectionData>>();
        return data && *data ? (*data)->GetParts() : TSLY::Wizard::PartCollection{};
    }
    static std::vector<std::string> KeysOf(const TSLY::Wizard::PartCollection& parts) {
        std::vector<std::string> keys;
        for (const auto& entry : parts)
            if (auto* part = dynamic_cast<TSLY::Wizard::IPart*>(entry.get()))
                keys.push_back(part->get_Key());
        return keys;
    }
    // The page shown: it asks the model for its section.
    void Show(const std::string& caption) {
        RecordingWidget* page = widgets.Page(caption);
        ASSERT_NE(page, nullptr) << caption;
        page->Raise(TSLY::Wizard::MVCEvent::UPDATE_SECTION);
    }
    // The orderable part of the key on the section's page, added with ">>".
    void Insert(TSLY::Wizard::SectionType section, const std::string& key) {
        RecordingWidget* selector = widgets.Find(TSLY::Wizard::WidgetKind::Selector, section);
        ASSERT_NE(selector, nullptr);
        for (const auto& entry : PartsOf(selector, TSLY::Wizard::MVCEvent::UPDATE_ORDERABLE_LIST))
            if (auto part = std::dynamic_pointer_cast<TSLY::Wizard::IPart>(entry);
                part && part->get_Key() == key) {
                selector->Raise(TSLY::Wizard::MVCEvent::INSERT_ORDERABLE, TSLY::Wizard::DataType::IPART,
                                part);
                return;
            }
        FAIL() << key << " is not offered";
    }
    // Validation of the whole configuration, as the wizard window asks before Add and Exit.
    bool ValidateAll(RecordingWidget& window) {
        auto data = std::make_shared<TSLY::Wizard::ValidateData>();
        data->SetSectionType(TSLY::Wizard::SectionType::ALL);
        window.Raise(TSLY::Wizard::MVCEvent::VALIDATE_SECTION, TSLY::Wizard::DataType::VALIDATE_DATA, data);
        return !data->Cancel();
    }
    // Picks brand, family and the model as the model-selection panel does, then Configure.
    void SelectAndConfigure(RecordingWidget& window, const std::string& family, const std::string& model) {
        using namespace TSLY::Wizard;
        namespace E = MVCEvent;
        RecordingWidget* catalog = widgets.Find(WidgetKind::Catalog);
        ASSERT_NE(catalog, nullptr);
        catalog->Raise(E::GET_PRICE_TYPE);
        catalog->Raise(E::GET_BRAND);
        catalog->Raise(E::SET_BRAND, 0, CatalogData("Vornel", "VRN"));
        catalog->Raise(E::GET_FAMILY_LIST_BY_BRAND, DataType::PROPERTY_STRING, std::string("VRN"));
        catalog->Raise(E::SET_FAMILY, 0, CatalogData("", family));
        catalog->Raise(E::SET_PRICE_TYPE, DataType::PRICE_DATA, 2);
        catalog->Raise(E::GET_MODEL_LIST_BY_FAMILY, DataType::PROPERTY_STRING, family);
        catalog->Raise(E::SET_MODEL, DataType::PROPERTY_INT, CatalogData("", model));
        window.Raise(E::CONFIGURE_SELECTED_MODEL);
    }
    // A server of the demo catalogue in the unconfigured area, as the wizard places one.
    IComponent* NewServer(const std::string& key = "G-VX220") {
        IComponent* server = TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject(
            key, 1, nullptr, true);
        EXPECT_EQ(
            TSLY::Domain::Configurator::CLocator::GetInstance()->DropComponent(
                nullptr, server, document->GetUnConfigured(), nullptr, &TSLY::Wizard::kUnconfiguredModes),
            7);
        return server;
    }
    static int Count(const std::string& kind) {
        TSLY::Wizard::ComponentList found;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponentsOfKind(found, kind);
        return static_cast<int>(found.size());
    }
    // The configuration pages of the server, with the step run while they are open.
    void Open(IComponent* server, RecordingFactory::Step step) {
        widgets.steps.push_back(std::move(step));
        TSLY::Wizard::ContainerCtr container;
        container.Configure(server);
        container.Destroy();
    }
    // The dump without what is selected (the current component and area), which the walk
    // through the pages changes as a user's clicks would.
    std::string Model() const {
        std::string text = Dump();
        for (const char* mark : {" current ", " active "}) {
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
                const size_t end = text.find('\n', at);
                text.erase(at, end - at);
            }
        }
        return text;
    }
    // The ids of the components the group holds, and the dump of the model.
    std::vector<int> CartIds() const { return document->GetShoppingArea()->GetComponentIds(); }

    RecordingFactory widgets;
};

} // namespace TSLY::Test
