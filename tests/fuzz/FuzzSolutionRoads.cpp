// libFuzzer target: any bytes as a solution file, opened as Open opens it, then what a user does
// with what it holds: every component selected and copied, the wizard opened on every server
// (every page shown, then Cancel) and every report laid out on two papers. Whatever the file
// says, each of them must end, never crash.
//
//   ./FuzzSolutionRoads corpus-dir tests/fuzz/corpus/FuzzSolutionRoads -max_total_time=600 -timeout=60
#include "FuzzEnv.h"

#include "document/CDocumentCommands.h"
#include "document/CTp3.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "platform/Clipboard.h"
#include "presentation/reports/ReportTree.h"
#include "wizard/MVCEvent.h"
#include "wizard/MVCFacade.h"
#include "wizard/WizardWidgets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using TSLY::Domain::Component::ComponentList;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Persistent::CTp3;
using namespace TSLY::Wizard;

namespace {

// Keeps the copied payload in one optional string in place of a system clipboard. It is empty
// until the first write, and each write replaces the one before, so a read gives back what was
// written last.
class MemoryClipboard : public TSLY::Platform::IClipboard {
public:
    bool HasPayload() override { return content.has_value(); }
    std::optional<std::string> ReadPayload() override { return content; }
    bool WritePayload(const std::string& payload) override {
        content = payload;
        return true;
    }
    // A drag ends at once as one dropped nowhere, so no call waits for a pointer.
    int StartDrag(const std::string&) override { return TSLY::Platform::DROP_NONE; }
    std::optional<std::string> content;
};

// Named ahead because each widget holds its factory and the factory creates the widgets.
class QuietFactory;

// A wizard widget nobody sees; the wizard window, once shown, has every page shown and cancels.
class QuietWidget : public WizardWidget {
public:
    QuietWidget(const WidgetSpec& spec, QuietFactory& factory);
    ~QuietWidget() override;
    void PlaceItem(WizardWidget*, int, int, int, int, bool) override {}
    void SetContentPanel(WizardWidget*) override {}
    void SetWindowSize(int, int) override {}
    void ShowModal() override;
    void SetBanner(const std::string&, const std::string&) override {}
    // The pointer is kept without ownership: Create hands each widget to its caller, who decides
    // how long it lives.
    void AddPage(WizardWidget* page) override { m_pages.push_back(page); }
    int GetPageCount() const override { return static_cast<int>(m_pages.size()); }
    // An index out of range throws std::out_of_range, and so does a negative one, which becomes a
    // huge unsigned number.
    WizardWidget* GetPage(int index) const override { return m_pages.at(static_cast<std::size_t>(index)); }
    void SetContainedControl(WizardWidget*) override {}
    void HideButton(const std::string&) override {}
    void SetInstalledView(IComponent*) override {}
    void HideSection(int) override {}
    void HideEntry(int) override {}
    void AddInternalTape() override {}
    void AddExternalTape() override {}
    // Fires the event with this widget as its source, as if the user had acted on it; ShowModal
    // drives the wizard through it.
    void Raise(int id) {
        MVCArgs args(2, 0, std::any());
        FireEvent(id, this, args);
    }

private:
    // The destructor still uses the factory, so the factory must outlive its widgets.
    QuietFactory& m_factory;
    std::vector<WizardWidget*> m_pages;
};

class QuietFactory : public IWizardWidgetFactory {
public:
    std::unique_ptr<WizardWidget> Create(const WidgetSpec& spec) override {
        return std::make_unique<QuietWidget>(spec, *this);
    }
    // The tab pages now alive, in order of creation, not owned. The widget's constructor enters a
    // page and its destructor takes it out, so no entry outlives its page.
    std::vector<QuietWidget*> pages;
};

QuietWidget::QuietWidget(const WidgetSpec& spec, QuietFactory& factory)
    : WizardWidget(spec), m_factory(factory) {
    if (spec.kind == WidgetKind::TabPage)
        m_factory.pages.push_back(this);
}

QuietWidget::~QuietWidget() {
    // For a widget that is not a tab page this finds nothing and changes nothing.
    std::erase(m_factory.pages, this);
}

// Stands in for the modal loop: it raises the page events and the cancel itself and returns, so
// nothing waits for input. Widgets of another kind return at once.
void QuietWidget::ShowModal() {
    if (GetKind() != WidgetKind::Wizard)
        return;
    // A copy, because a handler may create or destroy pages, which changes the factory's list and
    // would break a loop running over it.
    const std::vector<QuietWidget*> pages = m_factory.pages;
    // Each page is sought in the live list before it is used. The search compares addresses and
    // does not touch the page, so one destroyed by an earlier handler is skipped.
    for (QuietWidget* page : pages)
        if (std::find(m_factory.pages.begin(), m_factory.pages.end(), page) != m_factory.pages.end())
            page->Raise(MVCEvent::UPDATE_SECTION);
    Raise(MVCEvent::CANCEL);
}

// Every character half as wide as it is high.
class FixedMeasure : public TSLY::Presentation::Drawing::ITextMeasure {
public:
    int LineHeight(const TSLY::Presentation::Drawing::Font& font) const override { return font.height + 2; }
    // Counts bytes, not characters: 5 bytes at height 12 give 5 x 12 / 2 = 30, and a two-byte
    // UTF-8 character counts twice. A height of zero or less counts as 1.
    int TextWidth(const TSLY::Presentation::Drawing::Font& font, std::string_view text) const override {
        return static_cast<int>(text.size()) * std::max(font.height, 1) / 2;
    }
};

// Global because their addresses are handed over once at start and are used for input after input.
MemoryClipboard g_clipboard;
QuietFactory g_widgets;

// Relies on the order of the result codes: those from LOAD_COMPONENT_NOT_FOUND upwards still leave
// a document to work on, while the others apart from LOAD_DONE are refusals.
bool Loaded(std::uint32_t result) {
    return result == CTp3::LOAD_DONE || result >= CTp3::LOAD_COMPONENT_NOT_FOUND;
}

// The run-time ids of the components now in the pool: a road may delete components, so each is
// looked up again before it is used.
std::vector<int> LiveIds() {
    ComponentList all;
    TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
    std::vector<int> ids;
    for (const IComponent* component : all)
        ids.push_back(component->GetRunTimeID());
    // Sorting comes first because unique drops only neighbours that are equal: 3, 1, 3 becomes 1,
    // 3, 3 and then 1, 3.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void CopyEveryComponent(CBriselDoc& document) {
    auto* configuration = document.GetConfiguration();
    if (!configuration)
        return;
    TSLY::Document::CDocumentCommands commands(document, nullptr);
    // The ids are taken once, before the loop, so components that appear while it runs are not
    // visited and the loop ends.
    for (int id : LiveIds()) {
        IComponent* component =
            TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(id);
        if (!component)
            continue;
        configuration->SetSelected(component);
        // Copy runs only where the command reports itself enabled, as a menu would allow it.
        if (commands.GetState(TSLY::Document::ID_EDIT_COPY).enabled)
            commands.Execute(TSLY::Document::ID_EDIT_COPY);
    }
    // Leaves nothing selected, so the wizard and the reports do not start from the last component
    // visited.
    configuration->SetSelected(nullptr);
}

void OpenTheWizardOnEveryServer() {
    for (int id : LiveIds()) {
        IComponent* component =
            TSLY::Domain::Component::CComponentPool::GetInstance()->FindFirstComponent(id);
        // A server that belongs to a kit is passed over; the others go to the wizard, whose window
        // is a QuietWidget that cancels itself.
        if (component && component->IsA_m("SERVER") && !component->IsKitMember())
            MVCFacade::GetInstance()->ReloadComponent(component);
    }
}

void LayOutEveryReport(CBriselDoc& document) {
    using namespace TSLY::Presentation::Views::Print;
    CReportTree tree;
    tree.Build(&document);
    if (tree.IsEmpty())
        return;
    tree.SetTicked(tree.Root(), true);
    // Taken after the root is ticked and used for both papers.
    const std::vector<CNodeData> selection = tree.Selection();
    // Static, so the pointer stored in each job stays valid for as long as a report uses it.
    static const FixedMeasure measure;
    for (int paper : {PAPER_LETTER, PAPER_A4}) {
        // Declared before the report that receives its address, so the report is destroyed first.
        PrintJob job = MakePrintJob(&document);
        job.measure = &measure;
        job.paperCode = paper;
        std::unique_ptr<mk_BriselReport> run = CreateReports(selection, &document);
        run->SetData(&document, &job);
        // The data must be set before collecting, and the paper before counting, since the page
        // loop below runs on that count.
        run->Collect();
        run->SetPaper(paper);
        run->CountPages();
        // Pages are numbered from 1, so a report of no pages renders nothing.
        for (int page = 1; page <= run->GetPageCount(); ++page)
            (void)run->RenderPage(page);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TSLY::Fuzz::StartInstallation("roads", [](const fs::path&) {});
    TSLY::Platform::SetClipboard(&g_clipboard);
    SetWizardWidgetFactory(&g_widgets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = TSLY::Fuzz::Installation() / "Fuzz/Input.tp3";
    TSLY::Fuzz::WriteBytes(file, std::string(reinterpret_cast<const char*>(data), size));
    TSLY::Fuzz::FreshDocument document;
    CTp3 load(document.get());
    // A refused file is a proper end for an input, not a failure.
    if (!Loaded(load.LoadFile(file.string())))
        return 0;
    // The three roads share one document, so the wizard and the reports work on whatever the steps
    // before them left.
    CopyEveryComponent(*document.get());
    OpenTheWizardOnEveryServer();
    LayOutEveryReport(*document.get());
    return 0;
}
