/*
 * Turns a selection of reports into rendered pages for one sheet. LayOutSelection wraps the
 * caller's font measure so that widths suit a page stretched unequally across and down, hands it
 * to the reports through the job, then collects, counts and renders them in that order. Measured
 * widths are kept by font and text, so rendering can reuse what counting measured.
 */
#include "presentation/reports/ReportLayout.h"

#include <bit>
#include <cmath>

namespace TSLY::Presentation::Views::Print {

std::size_t StretchedMeasure::FontHash::operator()(const FontKey& key) const {
    std::size_t hash = std::hash<std::string>{}(key.face);
    for (const std::uint64_t part :
         {static_cast<std::uint64_t>(key.height), key.fraction, static_cast<std::uint64_t>(key.weight),
          static_cast<std::uint64_t>(key.italic) << 1 | static_cast<std::uint64_t>(key.underline)})
        hash = hash * 1099511628211ULL ^ std::hash<std::uint64_t>{}(part);
    return hash;
}

int StretchedMeasure::TextWidth(const Font& font, std::string_view text) const {
    FontKey key{font.face,   font.height, std::bit_cast<std::uint64_t>(font.fraction),
                font.weight, font.italic, font.underline};
    if (!m_lastFont || !(*m_lastFont == key)) {
        const auto at = m_widths.try_emplace(std::move(key)).first;
        // Elements of an unordered_map keep their addresses when it rehashes, so both remembered
        // pointers stay valid as fonts are added.
        m_lastFont = &at->first;
        m_lastWidths = &at->second;
    }
    if (const auto known = m_lastWidths->find(text); known != m_lastWidths->end())
        return known->second;
    // Rounded up so that a text never gets less than its stretched width: 101 units at a factor of
    // 1.05 make 106.05, kept as 107.
    const int width = static_cast<int>(std::ceil(m_inner.TextWidth(font, text) * m_xFactor));
    m_lastWidths->emplace(std::string(text), width);
    return width;
}

LaidOutReports LayOutSelection(const std::vector<CNodeData>& selection, CBriselDoc* document,
                               const ITextMeasure& measure, const PrintSheet& sheet, const PrintJob* facts) {
    LaidOutReports out;
    const double width = sheet.printableWidth > 0 ? sheet.printableWidth : 8.0;
    const double height = sheet.printableHeight > 0 ? sheet.printableHeight : 10.5;
    // Inches per logical unit down the page over inches per unit across it.
    const double xFactor = (height / LOGICAL_HEIGHT) / (width / LOGICAL_WIDTH);
    // The wrapper refers to the caller's measure, which must outlive the result. Its own heap
    // address survives a move of the result, so the job's pointer to it holds.
    out.measure = std::make_unique<StretchedMeasure>(measure, xFactor);
    out.job = std::make_unique<PrintJob>(facts ? *facts : MakePrintJob(document));
    out.job->measure = out.measure.get();
    out.job->paperCode = sheet.paperCode;
    out.job->paperHeightInches = height;
    out.run = CreateReports(selection, document);
    out.run->SetData(document, out.job.get());
    out.run->Collect();
    out.run->SetPaper(sheet.paperCode);
    out.run->CountPages();
    for (int page = 1; page <= out.run->GetPageCount(); ++page)
        out.pages.push_back(out.run->RenderPage(page));
    return out;
}

} // namespace TSLY::Presentation::Views::Print
