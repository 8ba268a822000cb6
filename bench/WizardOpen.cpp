// Opening the configuration wizard on a rack server of the synthetic catalogue: the model, the
// window with its banner, the tab control with every page that applies to the server (each
// page's display tests ask the catalogue's compatibilities), and the first page's section
// update (orderable and installed lists, additional information from the rules, installed
// information and the total), as the window does when it shows its first page.
//
//   bench_WizardOpen [--parts=N] [--keep-catalogue] [benchmark options]
//
// N (default 20000) is the number of parts of the synthetic catalogue. The server is made and
// placed in the unconfigured area untimed; pages counts the pages of the wizard.
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "domain/rules/CRuleManager.h"
#include "platform/XercesScope.h"
#include "support/BenchInstallation.h"
#include "support/LoadedCatalogue.h"
#include "wizard/ContainerCtr.h"
#include "wizard/WizardWidgets.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace TSLY::Wizard;

const TSLY::Bench::BenchInstallation* g_installation = nullptr;

// A widget that draws nothing; the wizard window shows its first page and closes.
class SilentWidget : public WizardWidget {
public:
    explicit SilentWidget(const WidgetSpec& spec) : WizardWidget(spec) {}
    void PlaceItem(WizardWidget*, int, int, int, int, bool) override {}
    void SetContentPanel(WizardWidget* panel) override { m_content = panel; }
    void SetWindowSize(int, int) override {}
    void ShowModal() override {
        if (!m_content || m_content->GetPageCount() == 0)
            return;
        MVCArgs args(2, 0, std::any());
        m_content->GetPage(0)->FireEvent(MVCEvent::UPDATE_SECTION, m_content->GetPage(0), args);
        pages = m_content->GetPageCount();
    }
    void SetBanner(const std::string&, const std::string&) override {}
    void AddPage(WizardWidget* page) override { m_pages.push_back(page); }
    int GetPageCount() const override { return static_cast<int>(m_pages.size()); }
    WizardWidget* GetPage(int index) const override { return m_pages.at(static_cast<size_t>(index)); }
    void SetContainedControl(WizardWidget*) override {}
    void HideButton(const std::string&) override {}
    void SetInstalledView(IComponent*) override {}
    void HideSection(int) override {}
    void HideEntry(int) override {}
    void AddInternalTape() override {}
    void AddExternalTape() override {}
    static inline int pages = 0;

private:
    WizardWidget* m_content = nullptr;
    std::vector<WizardWidget*> m_pages;
};

class SilentFactory : public IWizardWidgetFactory {
public:
    std::unique_ptr<WizardWidget> Create(const WidgetSpec& spec) override {
        return std::make_unique<SilentWidget>(spec);
    }
};

void BM_OpenWizard(benchmark::State& state) {
    TSLY::Platform::XercesScope parser;
    const TSLY::Bench::LoadedCatalogue catalogue(*g_installation, state);
    if (!catalogue.Loaded())
        return;
    if (!TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(g_installation->Installation())) {
        state.SkipWithError("the rules did not load");
        return;
    }
    SilentFactory factory;
    SetWizardWidgetFactory(&factory);
    {
        CBriselDoc document;
        CBriselDoc::SetActiveDocument(&document);
        for (auto _ : state) {
            state.PauseTiming();
            IComponent* server =
                TSLY::Domain::Component::CComponentFactory::GetInstance()->CreateBriselObject("G-VX220", 1,
                                                                                              nullptr, true);
            if (!server ||
                TSLY::Domain::Configurator::CLocator::GetInstance()->DropComponent(
                    nullptr, server, document.GetUnConfigured(), nullptr, &kUnconfiguredModes) != 7) {
                state.SkipWithError("the server was not placed");
                break;
            }
            state.ResumeTiming();
            {
                ContainerCtr container;
                container.Configure(server);
                container.Destroy();
            }
            state.PauseTiming();
            document.DeleteComponent(server);
            state.ResumeTiming();
        }
        CBriselDoc::SetActiveDocument(nullptr);
    }
    SetWizardWidgetFactory(nullptr);
    TSLY::Domain::Rules::CRuleManager::Destroy();
    state.counters["pages"] = SilentWidget::pages;
}
BENCHMARK(BM_OpenWizard)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return TSLY::Bench::RunBenchmarks(argc, argv, [](const TSLY::Bench::BenchInstallation& installation) {
        g_installation = &installation;
    });
}
