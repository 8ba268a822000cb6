#pragma once
// A selection of reports laid out into pages: the one road printing, the print preview, the PDF
// file and the tests take from the ticked reports to the display list of every page.
#include "presentation/reports/ReportTree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
    // A font as the cache tells fonts apart: its height's fraction by its bits.
    struct FontKey {
        std::string face;
        int height = 0;
        std::uint64_t fraction = 0;
        int weight = 0;
        bool italic = false;
        bool underline = false;
        bool operator==(const FontKey&) const = default;
    };
    struct FontHash {
        std::size_t operator()(const FontKey& key) const;
    };
    // Looked up by a view of the text, so that a width already measured costs no copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Widths = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;

    const ITextMeasure& m_inner;
    double m_xFactor;
    mutable std::unordered_map<FontKey, Widths, FontHash> m_widths;
    // The widths of the font measured last: a row measures many texts in one font.
    mutable const FontKey* m_lastFont = nullptr;
    mutable Widths* m_lastWidths = nullptr;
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
