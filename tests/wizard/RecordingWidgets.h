#pragma once
// Widgets of the wizard that record what they are told: every event that reaches them (with a
// copy of its arguments), where they were placed, which buttons, entries and sections were
// hidden, the pages added. A window's ShowModal runs the next scripted step, as a user would
// act while the window is open; the step raises events through the widgets, as the windows do.
#include "wizard/MVCEvent.h"
#include "wizard/WizardData.h"
#include "wizard/WizardWidgets.h"

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TSLY::Test {

class RecordingFactory;

class RecordingWidget : public TSLY::Wizard::WizardWidget {
public:
    struct Received {
        int id;
        TSLY::Wizard::MVCArgs args;
    };
    RecordingWidget(const TSLY::Wizard::WidgetSpec& spec, RecordingFactory& factory);
    ~RecordingWidget() override;

    void PlaceItem(TSLY::Wizard::WizardWidget* item, int row, int column, int width, int height,
                   bool) override {
        placed.push_back({item, row, column, width, height});
    }
    void SetContentPanel(TSLY::Wizard::WizardWidget* panel) override { content = panel; }
    void SetWindowSize(int width, int height) override { size = {width, height}; }
    void ShowModal() override;
    void SetBanner(const std::string& description, const std::string& date) override {
        banner = {description, date};
    }
    void AddPage(TSLY::Wizard::WizardWidget* page) override {
        pages.push_back(static_cast<RecordingWidget*>(page));
    }
    int GetPageCount() const override { return static_cast<int>(pages.size()); }
    TSLY::Wizard::WizardWidget* GetPage(int index) const override {
        return pages.at(static_cast<size_t>(index));
    }
    void SetContainedControl(TSLY::Wizard::WizardWidget* tabControl) override {
        contained = static_cast<RecordingWidget*>(tabControl);
    }
    void HideButton(const std::string& name) override { hiddenButtons.insert(name); }
    void SetInstalledView(TSLY::Domain::Component::IComponent* server) override { installedView = server; }
    void HideSection(int section) override { hiddenSections.insert(section); }
    void HideEntry(int entry) override { hiddenEntries.insert(entry); }
    void AddInternalTape() override { internalTape = true; }
    void AddExternalTape() override { externalTape = true; }

    // Raises an event of the widget side (direction 2) and returns its arguments afterwards.
    TSLY::Wizard::MVCArgs Raise(int id, int dataType = 0, std::any data = std::any());
    // The events received with the id, oldest first.
    std::vector<const TSLY::Wizard::MVCArgs*> Got(int id) const;
    const TSLY::Wizard::MVCArgs* Last(int id) const;
    // The page captions of a tab control, nested ones as "Group/Page".
    std::vector<std::string> PageNames() const;

    struct Placement {
        TSLY::Wizard::WizardWidget* item;
        int row, column, width, height;
    };
    std::vector<Received> received;
    std::vector<Placement> placed;
    TSLY::Wizard::WizardWidget* content = nullptr;
    std::pair<int, int> size{0, 0};
    std::pair<std::string, std::string> banner;
    std::vector<RecordingWidget*> pages;
    RecordingWidget* contained = nullptr;
    std::set<std::string> hiddenButtons;
    std::set<int> hiddenSections, hiddenEntries;
    TSLY::Domain::Component::IComponent* installedView = nullptr;
    bool internalTape = false, externalTape = false;

private:
    RecordingFactory& m_factory;
};

class RecordingFactory : public TSLY::Wizard::IWizardWidgetFactory {
public:
    using Step = std::function<void(RecordingWidget& window)>;
    RecordingFactory() { TSLY::Wizard::SetWizardWidgetFactory(this); }
    ~RecordingFactory() override { TSLY::Wizard::SetWizardWidgetFactory(nullptr); }
    std::unique_ptr<TSLY::Wizard::WizardWidget> Create(const TSLY::Wizard::WidgetSpec& spec) override {
        return std::make_unique<RecordingWidget>(spec, *this);
    }
    // The newest live widget of the kind (and section, when given).
    RecordingWidget* Find(TSLY::Wizard::WidgetKind kind,
                          std::optional<TSLY::Wizard::SectionType> section = std::nullopt) const;
    // The newest live page of the caption.
    RecordingWidget* Page(const std::string& caption) const;

    std::deque<Step> steps;
    std::vector<RecordingWidget*> live;
    int shown = 0;
};

} // namespace TSLY::Test
