#pragma once
// What the wizard's controllers need of its windows and panels. The window layer implements
// every kind and installs a factory; without one the wizard cannot open. A widget takes part in
// events through its WidgetImpl, and the few layout and trimming calls below are all that the
// engine asks beyond events: placing a panel on a grid, adding pages, hiding buttons, entries
// and sections, and showing a window modally (the call returns when the window closes).
#include "wizard/MVC.h"
#include "wizard/MVCEvent.h"

#include <memory>
#include <string>

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Wizard {

enum class WidgetKind {
    ConfigSelect,    // the window of the model-selection and form-factor steps
    Catalog,         // brand, family, model and price type lists
    ComponentInfo,   // description, picture, starting price and links of a model family
    CTOSelector,     // the form-factor list
    MessageBox,      // shows validation messages ("Validation Error")
    Wizard,          // the wizard window: banner, navigation buttons, price type and total
    TabControl,      // pages moved through with Back and Next
    TabPage,         // one page; its caption is its name
    Selector,        // orderable and installed lists with their buttons
    InstalledInfo,   // the installed-information lines of a section
    TextBox,         // the additional information of a section
    Summary,         // the summary list and the configuration name
    Raid,            // RAID level and storage choices
    Memory,          // memory option, interleaving and preference
    ComponentBitmap, // the front or rear picture of the server
};

// Sections and entries of the memory options panel.
namespace MemoryEntry {
constexpr int MEMORY_OPTION_SECTION = 0;
constexpr int MEMORY_INTERLEAVING_SECTION = 1;
constexpr int MEMORY_PREFERENCES_SECTION = 2;
constexpr int NONE_ENTRY = 10;
constexpr int MIRRORING_ENTRY = 11;
constexpr int HOT_SPARE_ENTRY = 12;
constexpr int TALVERIN_ENTRY = 13;
constexpr int TWO_WAY_ENTRY = 14;
constexpr int FOUR_WAY_ENTRY = 15;
constexpr int COST_ENTRY = 16;
constexpr int PERFORMANCE_ENTRY = 17;
constexpr int PREF_MIRRORING_ENTRY = 18;
} // namespace MemoryEntry

// How a widget is made: its kind and, where it has them, a title or caption, a section, a side
// of the picture (0 front, 1 rear) and the server it shows.
struct WidgetSpec {
    WidgetSpec(WidgetKind kind_, std::string title_ = std::string(), SectionType section_ = SectionType::ALL,
               int side_ = 0, TSLY::Domain::Component::IComponent* component_ = nullptr)
        : kind(kind_), title(std::move(title_)), section(section_), side(side_), component(component_) {}
    WidgetKind kind;
    std::string title;
    SectionType section = SectionType::ALL;
    int side = 0;
    TSLY::Domain::Component::IComponent* component = nullptr;
};

class WizardWidget : public IWidget {
public:
    explicit WizardWidget(WidgetSpec spec) : m_spec(std::move(spec)) { m_sName = m_spec.title; }

    void AddListener(IMVCComponent* component) override { m_WidgetImpl.AddListener(component); }
    void FireEvent(int id, IMVCComponent* sender, MVCArgs& args) override {
        m_WidgetImpl.FireEvent(id, sender, args);
    }
    bool ProcessEvent(int id, IMVCComponent* sender, MVCArgs& args) override {
        return m_WidgetImpl.ProcessEvent(id, sender, args);
    }
    void RegisterHandler(int id, EventProcessor handler) override {
        m_WidgetImpl.RegisterHandler(id, std::move(handler));
    }
    void RemoveListener(IMVCComponent* component) override { m_WidgetImpl.RemoveListener(component); }
    void LoadWidget() override {}
    void SetName(const std::string& name) override { m_sName = name; }
    std::string GetName() const override { return m_sName; }

    const WidgetSpec& GetSpec() const { return m_spec; }
    WidgetKind GetKind() const { return m_spec.kind; }

    // Panels and pages: places a widget on the grid (cells counted from 1).
    virtual void PlaceItem(WizardWidget* item, int row, int column, int width, int height,
                           bool resizable) = 0;
    // Windows: the panel that fills the window; its size in pixels; shown modally.
    virtual void SetContentPanel(WizardWidget* panel) = 0;
    virtual void SetWindowSize(int width, int height) = 0;
    virtual void ShowModal() = 0;
    // The wizard window's banner: the server's description and the price-file date.
    virtual void SetBanner(const std::string& description, const std::string& date) = 0;
    // Tab controls and pages.
    virtual void AddPage(WizardWidget* page) = 0;
    virtual int GetPageCount() const = 0;
    virtual WizardWidget* GetPage(int index) const = 0;
    virtual void SetContainedControl(WizardWidget* tabControl) = 0;
    // Buttons of the selector and the windows (ButtonTypes names).
    virtual void HideButton(const std::string& name) = 0;
    // The selector's installed view of a compound server.
    virtual void SetInstalledView(TSLY::Domain::Component::IComponent* server) = 0;
    // RAID panel: sections 0 internal, 1 external, 2 Fibre Channel, 3 tape, 4 SCSI and 5 PCI
    // expansion; the internal and external tape choices. Memory panel: MemoryEntry values.
    virtual void HideSection(int section) = 0;
    virtual void HideEntry(int entry) = 0;
    virtual void AddInternalTape() = 0;
    virtual void AddExternalTape() = 0;

protected:
    WidgetSpec m_spec;
    std::string m_sName;
    WidgetImpl m_WidgetImpl;
};

class IWizardWidgetFactory {
public:
    virtual ~IWizardWidgetFactory() = default;
    virtual std::unique_ptr<WizardWidget> Create(const WidgetSpec& spec) = 0;
};

// The window layer's factory (not owned); null withdraws it.
void SetWizardWidgetFactory(IWizardWidgetFactory* factory);
IWizardWidgetFactory* GetWizardWidgetFactory();

} // namespace TSLY::Wizard
