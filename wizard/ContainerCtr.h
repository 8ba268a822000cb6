#pragma once
// Builds and runs the configuration pages of one server: the model, the wizard window with its
// banner, the tab control and one page per section that applies to the server, in the order of
// the page table; answers Cancel (undo what the wizard placed), Add and restart (a new server of
// the same template) and Add and restart with current (a copy of the server).
#include "wizard/Controllers.h"
#include "wizard/MVC.h"
#include "wizard/WizardCheckpoint.h"
#include "wizard/WizardWidgets.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Wizard {

class ConfigModel;
using TSLY::Domain::Component::IComponent;

// What one step of the wizard made and owns: its widgets, controllers and models.
class WizardArena {
public:
    template <typename T, typename... A> T* Make(A&&... args) {
        auto owned = std::make_shared<T>(std::forward<A>(args)...);
        m_objects.push_back(owned);
        return owned.get();
    }
    // A widget of the window layer; null without a factory or when it makes none.
    WizardWidget* Widget(const WidgetSpec& spec);
    void Clear();
    ~WizardArena() { Clear(); }

private:
    std::vector<std::shared_ptr<void>> m_objects;
};

class ContainerCtr : public AbstractController {
public:
    ContainerCtr();
    void SetPriceType(int type) { m_priceType = type; }
    // Builds the wizard on the component and shows it; returns when the window closes.
    void Configure(IComponent* component);
    // Undoes what the wizard placed; a wizard opened on its own (not from the model selection)
    // then puts the document back as it was when it opened.
    void Cancel();
    bool WasCancelled() const { return m_bCancelled; }
    void Destroy() override;
    void Exit() {}
    ConfigModel* GetModel() const { return m_pConfigModel; }

    // The page table's tests.
    static bool CanDisplayMemoryOptionTab(IComponent* server);
    static bool CanDisplayMemoryTab(IComponent* server);

    // A page triad as the tab control holds it: page widget and page controller.
    struct Page {
        WizardWidget* widget = nullptr;
        AbstractController* controller = nullptr;
    };

private:
    void CreateTabs(const Page& tabs, ConfigModel* model, IComponent* component);
    void CreateMemoryTab(ConfigModel* model, IComponent* component, const Page& tabs);
    void CreateStorageTab(ConfigModel* model, IComponent* component, const Page& tabs);
    Page CreateStandardPage(ConfigModel* model, const std::string& caption, SectionType section,
                            const std::string& infoTitle, int infoWidth, bool hideCopy, bool hideConfigure,
                            IComponent* installedView = nullptr);
    Page CreateRaidTab(ConfigModel* model, const std::vector<bool>& present);
    Page CreateMemoryOptionTab(ConfigModel* model, IComponent* server);
    Page CreateFrontRearTab(ConfigModel* model, IComponent* server);
    Page CreateSummaryTab(ConfigModel* model);
    // A group page holding a nested tab control; returns the nested tab control's triad.
    Page CreateGroupPage(ConfigModel* model, const Page& tabs, const std::string& caption,
                         SectionType section, const std::string& childName, const std::string& tabChildName);
    void AddPage(const Page& tabs, const std::string& childName, const Page& page);
    // Restart: drops the component into the unconfigured area and configures it in a fresh
    // wizard; a refused drop deletes it and tells the user.
    void ConfigureAnother(IComponent* component);

    ConfigModel* m_pConfigModel = nullptr;
    int m_priceType = 1;
    bool m_bCancelled = false;
    // Taken when the wizard opens, unless the controller that opened it keeps one.
    std::optional<WizardCheckpoint> m_checkpoint;
    WizardArena m_arena;
};

// The key with which the wizard drops a server into the unconfigured area: the placement rules
// learn that the wizard, not a drag, asks.
inline const std::vector<std::string> kUnconfiguredModes{"WIZARD_RUNNING"};

// Tells the user that a new server could not be placed (it has been deleted again), unless the
// rules already told why (a box came up during the drop).
void ReportRefusedDrop(const std::string& description, bool rulesToldWhy);

} // namespace TSLY::Wizard
