#pragma once
// Prints a run of reports on any printer: a real one, a PDF file or the print preview. Each page
// is the report's display list replayed over the whole sheet.
#include "presentation/reports/ReportLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBriselDoc;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace TSLY::Presentation::Reports {

// The paper table's code of the printer's paper.
int PaperCodeOf(const QPrinter& printer);
// The paper and the printable area the reports are laid out for.
Views::Print::PrintSheet SheetOf(const QPrinter& printer);

// A PDF file keeps the margins a laser printer cannot print in, so its pages look like paper.
inline constexpr double PDF_MARGIN_MM = 6.35;
void KeepPrinterMargins(QPrinter& printer);
// What a PDF file says it is and what made it, unless the printer names its own.
inline constexpr const char* PDF_TITLE = "Tessaly Reports";
inline constexpr const char* PDF_CREATOR = "Tessaly";

// The printer (or its output file) could not be opened.
inline constexpr int PRINT_FAILED = -1;

// Lays out and paints every page of the selection on the printer; the number of pages, or
// PRINT_FAILED, with the reason in failure when given. A PDF file is replaced only once every page
// is written; when anything fails the earlier file stays as it was.
int PrintSelection(const std::vector<Views::Print::CNodeData>& selection, CBriselDoc* document,
                   QPrinter& printer, std::string* failure = nullptr);

// The print preview of a selection; the caller shows or runs it.
std::unique_ptr<QPrintPreviewDialog> CreatePreview(const std::vector<Views::Print::CNodeData>& selection,
                                                   CBriselDoc* document, QPrinter& printer, QWidget* parent);

enum class PrintMode { Print, Preview };

// File > Print and File > Print Preview: the "Print" dialog, then the job on the chosen printer
// (a PDF file when that is the choice). False when nothing was printed.
bool RunPrintCommand(QWidget* parent, CBriselDoc* document, PrintMode mode, std::function<void()> help);

// Whether the document offers any report.
bool HasSomethingToPrint(CBriselDoc* document);

} // namespace TSLY::Presentation::Reports
