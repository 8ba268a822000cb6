#pragma once
// Prints a run of reports on any printer: a real one, a PDF file or the print preview. Each page
// is the report's display list replayed over the whole sheet.
#include "presentation/reports/Report.h"
#include "presentation/reports/ReportTree.h"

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

// The printer (or its output file) could not be opened.
inline constexpr int PRINT_FAILED = -1;

// Collects, counts and paints every page of the selection on the printer; the number of pages,
// or PRINT_FAILED.
int PrintSelection(const std::vector<Views::Print::CNodeData>& selection, CBriselDoc* document,
                   QPrinter& printer);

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
