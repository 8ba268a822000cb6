#pragma once
// A selection of reports laid out into pages: the one road printing, the print preview, the PDF
// file and the tests take from the ticked reports to the display list of every page.
#include "presentation/reports/ReportTree.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CBriselDoc;

namespace TSLY::Presentation::Views::Print {

// The sheet a run is laid out for: the paper's code and the part of it the printer can print
// on, in inches. The logical page is stretched over that area.
struct PrintSheet {
    int paperCode = PAPER_LETTER;
    double printableWidth = 8.0;
    double printableHeight = 10.5;
};

// Measures as another measure does, with text widths in the units of a page whose horizontal
// unit is not as long as its vertical one: texts are scaled by their height when painted, so a
// text is xFactor times as wide on the logical page as the fonts measure it. A run measures the
// same cells when it counts its pages and when it prints them: each width is measured once.
class StretchedMeasure : public ITextMeasure {
public:
    StretchedMeasure(const ITextMeasure& inner, double xFactor) : m_inner(inner), m_xFactor(xFactor) {}
    int LineHeight(const Font& font) const override { return m_inner.LineHeight(font); }
    int TextWidth(const Font& font, std::string_view text) const override;

private:
    const ITextMeasure& m_inner;
    double m_xFactor;
    mutable std::unordered_map<std::string, int> m_widths;
};

struct LaidOutReports {
    std::unique_ptr<mk_BriselReport> run;
    std::unique_ptr<PrintJob> job;
    std::unique_ptr<StretchedMeasure> measure;
    std::vector<DisplayList> pages; // page n of the run at index n - 1
};

// Creates the selection's reports, collects them, counts their pages on the sheet and draws every
// page. measure measures the fonts as the target draws them; facts are the header's, the
// document's when none are given.
LaidOutReports LayOutSelection(const std::vector<CNodeData>& selection, CBriselDoc* document,
                               const ITextMeasure& measure, const PrintSheet& sheet,
                               const PrintJob* facts = nullptr);

} // namespace TSLY::Presentation::Views::Print
