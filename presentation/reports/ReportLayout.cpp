#include "presentation/reports/ReportLayout.h"

#include <cmath>

namespace TSLY::Presentation::Views::Print {

int StretchedMeasure::TextWidth(const Font& font, std::string_view text) const {
    std::string key = font.face + '\n' + std::to_string(font.Height()) + '\n' + std::to_string(font.weight) +
                      (font.italic ? "i" : "") + (font.underline ? "u" : "") + '\n';
    key.append(text);
    const auto [at, added] = m_widths.try_emplace(std::move(key), 0);
    if (added)
        at->second = static_cast<int>(std::ceil(m_inner.TextWidth(font, text) * m_xFactor));
    return at->second;
}

LaidOutReports LayOutSelection(const std::vector<CNodeData>& selection, CBriselDoc* document,
                               const ITextMeasure& measure, const PrintSheet& sheet, const PrintJob* facts) {
    LaidOutReports out;
    const double width = sheet.printableWidth > 0 ? sheet.printableWidth : 8.0;
    const double height = sheet.printableHeight > 0 ? sheet.printableHeight : 10.5;
    // Inches per logical unit down the page over inches per unit across it.
    const double xFactor = (height / LOGICAL_HEIGHT) / (width / LOGICAL_WIDTH);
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
