#include "reports/ReportPrinting.h"

#include "document/CBriselDoc.h"
#include "foundation/CMessageList.h"
#include "platform/FileChooser.h"
#include "reports/CPrintReportDlg.h"
#include "shell/DialogRunner.h"
#include "views/CDisplayListPainter.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace TSLY::Presentation::Reports {

using namespace Views::Print;

int PaperCodeOf(const QPrinter& printer) {
    switch (printer.pageLayout().pageSize().id()) {
    case QPageSize::A4:
        return PAPER_A4;
    case QPageSize::Legal:
        return PAPER_LEGAL;
    case QPageSize::Executive:
        return PAPER_EXECUTIVE;
    case QPageSize::Tabloid:
    case QPageSize::Ledger:
        return PAPER_TABLOID;
    case QPageSize::B4:
    case QPageSize::EnvelopeB4:
        return PAPER_B4;
    case QPageSize::Folio:
        return PAPER_FOLIO;
    case QPageSize::Imperial10x14:
        return PAPER_10X14;
    default:
        return PAPER_LETTER;
    }
}

namespace {

// Paints the run's pages; the job's facts outlive the painting.
int PaintRun(mk_BriselReport& run, CBriselDoc* document, QPrinter& printer) {
    static const Views::CQtTextMeasure measure;
    PrintJob job = MakePrintJob(document);
    job.measure = &measure;
    job.paperCode = PaperCodeOf(printer);
    job.paperHeightInches = printer.pageLayout().fullRect(QPageLayout::Inch).height();
    run.SetData(document, &job);
    run.SetPaper(job.paperCode);
    run.CountPages();
    const int pages = run.GetPageCount();
    if (pages == 0)
        return 0;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return PRINT_FAILED;
    // The whole sheet, whatever margins the printer keeps.
    const QRectF sheet = painter.window();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            printer.newPage();
        const DisplayList list = run.RenderPage(page);
        Views::PaintDisplayList(painter, list, sheet);
    }
    painter.end();
    return pages;
}

std::unique_ptr<mk_BriselReport> Prepare(const std::vector<CNodeData>& selection, CBriselDoc* document) {
    auto run = CreateReports(selection, document);
    run->SetData(document, nullptr);
    run->Collect();
    return run;
}

} // namespace

int PrintSelection(const std::vector<CNodeData>& selection, CBriselDoc* document, QPrinter& printer) {
    auto run = Prepare(selection, document);
    return PaintRun(*run, document, printer);
}

std::unique_ptr<QPrintPreviewDialog> CreatePreview(const std::vector<CNodeData>& selection,
                                                   CBriselDoc* document, QPrinter& printer, QWidget* parent) {
    auto preview = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    // Its own size hint is little more than its tool bar: a page would show as a thumbnail.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        preview->resize(screen->availableGeometry().size() * 9 / 10);
    std::shared_ptr<mk_BriselReport> run = Prepare(selection, document);
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                     [run, document](QPrinter* target) { PaintRun(*run, document, *target); });
    return preview;
}

bool HasSomethingToPrint(CBriselDoc* document) {
    if (!document)
        return false;
    CReportTree tree;
    tree.Build(document);
    return !tree.IsEmpty();
}

bool RunPrintCommand(QWidget* parent, CBriselDoc* document, PrintMode mode, std::function<void()> help) {
    if (!document)
        return false;
    CPrintReportDlg dialog(document, parent);
    dialog.SetHelp(std::move(help));
    if (Shell::RunModal(dialog) != QDialog::Accepted)
        return false;
    const std::vector<CNodeData> selection = dialog.Selection();
    if (selection.empty())
        return false;
    QPrinter& printer = dialog.Printer();
    if (dialog.IsPdfChosen() && mode == PrintMode::Print) {
        TSLY::Platform::FileDialogRequest request;
        request.open = false;
        request.defaultExtension = "pdf";
        request.filter = "PDF Files (*.pdf)|*.pdf||";
        request.initialName = "reports.pdf";
        const auto choice = TSLY::Platform::FileChooser().Choose(request);
        if (!choice)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(choice->path));
    }
    if (mode == PrintMode::Preview) {
        document->SetPrintPreview(true);
        auto preview = CreatePreview(selection, document, printer, parent);
        Shell::RunModal(*preview);
        document->SetPrintPreview(false);
        return true;
    }
    const int printed = PrintSelection(selection, document, printer);
    if (printed == PRINT_FAILED) {
        // A file that cannot be written, or a printer that refuses the job, is said.
        const QString where =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        std::vector<std::string> arguments{where.toStdString()};
        std::string text;
        CMessageList::GetInstance()->GetMessage("ERR_MSG_PRINT_FAILED", arguments, text);
        CMessageList::GetInstance()->DisplayErrorMessage(text);
    }
    return printed > 0;
}

} // namespace TSLY::Presentation::Reports
