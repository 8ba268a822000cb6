// The main frame's print commands: both open the "Print" dialog; the job then goes to the
// chosen printer, a PDF file or the print preview.
#include "document/CBriselDoc.h"
#include "reports/ReportPrinting.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"

namespace TSLY::Presentation::Shell {

using namespace Commands;

void CMainFrame::RegisterPrintCommands() {
    Commands::CCommandRegistry& c = *m_pCommands;
    const auto run = [this](Reports::PrintMode mode) {
        Reports::RunPrintCommand(this, CBriselDoc::GetActiveDocument(), mode, [this] { LaunchHelp(); });
    };
    c.SetHandler(ID_FILE_PRINT, [run] { run(Reports::PrintMode::Print); });
    c.SetHandler(ID_FILE_PRINT_PREVIEW, [run] { run(Reports::PrintMode::Preview); });
    const auto printable = [](QAction& a) {
        a.setEnabled(Reports::HasSomethingToPrint(CBriselDoc::GetActiveDocument()));
    };
    c.SetUpdateRule(ID_FILE_PRINT, printable);
    c.SetUpdateRule(ID_FILE_PRINT_PREVIEW, printable);
}

} // namespace TSLY::Presentation::Shell
