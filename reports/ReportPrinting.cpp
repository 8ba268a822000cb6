/*
 * Turns the reports ticked in the dialog into pages for a printer, a PDF file or the preview.
 * RunPrintCommand drives the job; printing and preview both end in PaintRun, which lays the
 * selection out for the sheet the printer describes and then paints it. The QPrinter is the shared
 * state: its format, file name, margins and paper decide the result, so they must be set before
 * PaintRun reads them. A failure comes back as PRINT_FAILED with a text, and RunPrintCommand is
 * the one that shows it.
 */
#include "reports/ReportPrinting.h"

#include "document/CBriselDoc.h"
#include "foundation/CMessageList.h"
#include "platform/FileAccess.h"
#include "platform/FileChooser.h"
#include "reports/CPrintReportDlg.h"
#include "views/CDisplayListPainter.h"
#include "views/DialogRunner.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace TSLY::Presentation::Reports {

using namespace Views::Print;

// The code depends on the paper's id alone. Turning the sheet does not change it; that shows only
// in the width and height SheetOf returns.
int PaperCodeOf(const QPrinter& printer) {
    switch (printer.pageLayout().pageSize().id()) {
    case QPageSize::A4:
        return PAPER_A4;
    case QPageSize::A4Small:
        return PAPER_A4SMALL;
    case QPageSize::Legal:
        return PAPER_LEGAL;
    case QPageSize::Executive:
        return PAPER_EXECUTIVE;
    case QPageSize::Tabloid:
        return PAPER_TABLOID;
    case QPageSize::Ledger:
        return PAPER_LEDGER;
    // The two B4 papers differ in size: PAPER_B4 stands for the JIS one, and the ISO one has its
    // own code.
    case QPageSize::JisB4:
        return PAPER_B4;
    case QPageSize::B4:
        return PAPER_ISO_B4;
    case QPageSize::EnvelopeB4:
        return PAPER_ENV_B4;
    case QPageSize::Folio:
        return PAPER_FOLIO;
    case QPageSize::Imperial10x14:
        return PAPER_10X14;
    case QPageSize::FanFoldUS:
        return PAPER_FANFOLD_US;
    case QPageSize::FanFoldGerman:
        return PAPER_FANFOLD_STD_GERMAN;
    case QPageSize::FanFoldGermanLegal:
        return PAPER_FANFOLD_LGL_GERMAN;
    // Letter shares this branch with custom sizes and the ids not listed above; their real
    // measures still reach the layout through SheetOf.
    default:
        return PAPER_LETTER;
    }
}

void KeepPrinterMargins(QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return;
    // Margins only grow: 0 mm on the left becomes 6.35, while 10 mm on the right stays 10. A
    // second call changes nothing, so repeated runs on one printer do not drift.
    const QMarginsF now = printer.pageLayout().margins(QPageLayout::Millimeter);
    const double least = PDF_MARGIN_MM;
    printer.setPageMargins(QMarginsF(std::max(now.left(), least), std::max(now.top(), least),
                                     std::max(now.right(), least), std::max(now.bottom(), least)),
                           QPageLayout::Millimeter);
}

PrintSheet SheetOf(const QPrinter& printer) {
    // Qt leaves the margins out here only when full-page mode is off, which PaintRun sees to
    // first. Letter paper with 6.35 mm, a quarter inch, on each side gives about 8.0 by 10.5
    // inches.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Inch);
    return {PaperCodeOf(printer), area.width(), area.height()};
}

namespace {

// Built at the first layout rather than before main, then shared by the later ones.
const Views::CQtTextMeasure& Measure() {
    static const Views::CQtTextMeasure measure;
    return measure;
}

// Paints the pages on a device that is already open, each page over the printable area; false
// when the device refused a page or the end of the document.
template <class Device> bool PaintPages(Device& device, const std::vector<DisplayList>& pages) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF area = painter.window();
    bool ok = true;
    for (std::size_t page = 0; page < pages.size() && ok; ++page) {
        // Beginning the painter has already opened the first page, so three pages need two calls
        // of newPage.
        if (page > 0)
            ok = device.newPage();
        if (ok)
            Views::PaintDisplayList(painter, pages[page], area);
    }
    // The painter is ended first in this expression, so the document is closed even after a
    // refused page.
    return painter.end() && ok;
}

// The PDF is made in memory and replaces the file only once it is whole, so a full disk or a
// failing write leaves the earlier file as it was.
bool WritePdf(const QPrinter& printer, const std::vector<DisplayList>& pages, std::string& reason) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer's life before the buffer is read, so the bytes taken
        // below are the finished document.
        QPdfWriter writer(&buffer);
        // The pages were laid out for this same page layout; another one here would stretch or
        // shift them.
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setTitle(printer.docName().isEmpty() ? QString::fromLatin1(PDF_TITLE) : printer.docName());
        writer.setCreator(printer.creator().isEmpty() ? QString::fromLatin1(PDF_CREATOR) : printer.creator());
        if (!PaintPages(writer, pages)) {
            reason = "the pages could not be drawn";
            return false;
        }
    }
    return TSLY::Platform::ReplaceFileContent(printer.outputFileName().toStdString(),
                                              buffer.data().toStdString(), reason);
}

int PaintRun(const std::vector<CNodeData>& selection, CBriselDoc* document, QPrinter& printer,
             std::string* failure = nullptr) {
    // Laid out over the printable area only: nothing falls in the margin a printer cannot reach.
    printer.setFullPage(false);
    KeepPrinterMargins(printer);
    const LaidOutReports laid = LayOutSelection(selection, document, Measure(), SheetOf(printer));
    // Leaving before a device is opened means an empty selection starts no print job and does not
    // touch an existing PDF file.
    if (laid.pages.empty())
        return 0;
    std::string reason;
    // Only a PDF with a file name goes through memory. The other cases paint straight on the
    // printer and give no reason, hence the general text below.
    const bool done = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
                          ? WritePdf(printer, laid.pages, reason)
                          : PaintPages(printer, laid.pages);
    if (!done && failure)
        *failure = reason.empty() ? std::string("the printer did not take the pages") : reason;
    return done ? static_cast<int>(laid.pages.size()) : PRINT_FAILED;
}

} // namespace

int PrintSelection(const std::vector<CNodeData>& selection, CBriselDoc* document, QPrinter& printer,
                   std::string* failure) {
    return PaintRun(selection, document, printer, failure);
}

// The dialog keeps pointers to the printer and the document, so both must outlive it. The
// selection is copied into the handler and may go earlier.
std::unique_ptr<QPrintPreviewDialog> CreatePreview(const std::vector<CNodeData>& selection,
                                                   CBriselDoc* document, QPrinter& printer, QWidget* parent) {
    auto preview = std::make_unique<QPrintPreviewDialog>(&printer, parent);
    // Its own size hint is little more than its tool bar: a page would show as a thumbnail.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Nine tenths of the free screen area: 1920 by 1040 gives 1728 by 936.
    if (screen)
        preview->resize(screen->availableGeometry().size() * 9 / 10);
    // Laid out afresh on every request: the preview's own setup may change the paper.
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(),
                     [selection, document](QPrinter* target) { PaintRun(selection, document, *target); });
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
    if (Views::Dialogs::RunModal(dialog) != QDialog::Accepted)
        return false;
    const std::vector<CNodeData> selection = dialog.Selection();
    if (selection.empty())
        return false;
    QPrinter& printer = dialog.Printer();
    if (!document->GetTitle().empty())
        printer.setDocName(QString::fromStdString(document->GetTitle()));
    // A preview needs no file, so the name is asked for only when printing. Cancelling gives up
    // the job before the printer is switched to PDF.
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
    // The document knows it is being previewed just while the modal dialog runs. Closing the
    // preview counts as success, whether or not a page was printed from it.
    if (mode == PrintMode::Preview) {
        document->SetPrintPreview(true);
        auto preview = CreatePreview(selection, document, printer, parent);
        Views::Dialogs::RunModal(*preview);
        document->SetPrintPreview(false);
        return true;
    }
    std::string failure;
    const int printed = PrintSelection(selection, document, printer, &failure);
    if (printed == PRINT_FAILED) {
        // A file that cannot be written, or a printer that refuses the job, is said with the reason.
        const QString where =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        std::vector<std::string> arguments{where.toStdString(), failure};
        std::string text;
        CMessageList::GetInstance()->GetMessage("ERR_MSG_PRINT_FAILED", arguments, text);
        CMessageList::GetInstance()->DisplayErrorMessage(text);
    }
    // Zero pages and PRINT_FAILED (-1) both give false, but only the latter has shown a message.
    return printed > 0;
}

} // namespace TSLY::Presentation::Reports
