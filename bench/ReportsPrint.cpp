// Printing every report of a solution to a PDF file (BM_PrintAllReports/N): the report tree
// ticked whole, the reports collected from the model, paginated and every page painted into a
// PDF printer, as File > Print does on the "PDF file" printer. The solution holds N components
// (solutions/RackedSolution.h): racks filled with servers, each server linked to the next one of
// its rack, all in the cart.
//
//   bench_ReportsPrint [benchmark options]
//
// Runs on a copy of the bundled installation with its rules (the validation report runs them);
// pages counts the pages of one run.
#include "database/CDatabase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentFactory.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"
#include "presentation/reports/ReportTree.h"
#include "reports/ReportPrinting.h"
#include "solutions/RackedSolution.h"

#include <QApplication>
#include <QPageSize>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace TSLY::Domain::Component;
using namespace TSLY::Presentation::Views::Print;

class DemoInstallation {
public:
    DemoInstallation() {
        m_folder = fs::temp_directory_path() / ("tessaly-bench-reports-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        fs::copy(fs::path(TESSALY_SOURCE_DIR) / "installation", m_folder / "installation",
                 fs::copy_options::recursive);
        m_path = (m_folder / "installation").string() + "/";
        TSLY::Platform::SetAppPath(m_path);
    }
    ~DemoInstallation() { fs::remove_all(m_folder); }
    DemoInstallation(const DemoInstallation&) = delete;
    DemoInstallation& operator=(const DemoInstallation&) = delete;
    const std::string& Path() const { return m_path; }
    std::string Pdf() const { return (m_folder / "reports.pdf").string(); }

private:
    fs::path m_folder;
    std::string m_path;
};

const DemoInstallation* g_installation = nullptr;

void BM_PrintAllReports(benchmark::State& state) {
    CBriselDoc document;
    CBriselDoc::SetActiveDocument(&document);
    if (!TSLY::Bench::BuildRackedSolution(document, {static_cast<int>(state.range(0)), false})) {
        state.SkipWithError("the solution could not be built");
        CBriselDoc::SetActiveDocument(nullptr);
        return;
    }
    CReportTree tree;
    tree.Build(&document);
    tree.SetTicked(tree.Root(), true);
    const std::vector<CNodeData> selection = tree.Selection();
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(g_installation->Pdf()));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        pages = TSLY::Presentation::Reports::PrintSelection(selection, &document, printer);
    }
    if (pages == 0)
        state.SkipWithError("nothing was printed");
    state.counters["pages"] = pages;
    state.counters["components"] = static_cast<double>(state.range(0));
    document.DeleteContents();
    CBriselDoc::SetActiveDocument(nullptr);
}
BENCHMARK(BM_PrintAllReports)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    TSLY::Platform::XercesScope xerces;
    DemoInstallation installation;
    g_installation = &installation;
    CMessageList::GetInstance()->LoadMessages("English");
    if (!TSLY::Services::Database::CDatabase::GetInstance()->LoadDb(
            installation.Path() + "Solutions/GeneralPurpose/", "AM", "US"))
        return 1;
    if (!TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(installation.Path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TSLY::Domain::Configurator::CLocator::Destroy();
    TSLY::Domain::Rules::CRuleManager::Destroy();
    CComponentFactory::DestroyInstance();
    TSLY::Services::Database::CDatabase::Destroy();
    CMessageList::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
    CBriselLog::Destroy();
    return 0;
}
