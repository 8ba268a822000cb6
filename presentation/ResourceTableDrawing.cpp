#include "presentation/ResourceTableDrawing.h"

#include "domain/component/CSuite.h"

#include <algorithm>
#include <cmath>

namespace TSLY::Presentation {

using namespace Drawing;

namespace {

constexpr Colour Band{192, 192, 192};
constexpr int SlotCount = 15; // 13 rows and two bands

// atLeast: never rounded below its points (the table's texts on paper print at 7 points, the
// smallest readable size, whatever the paper's units).
Font PointFont(const ResourceTableTarget& target, double points, int weight, bool atLeast = false) {
    const double units = points * target.unitsPerPoint;
    const long height = atLeast ? std::lround(std::ceil(units - 1e-9)) : std::lround(units);
    return Font{"Arial", std::max(1, static_cast<int>(height)), weight};
}
Font TitleFont(const ResourceTableTarget& t) {
    return PointFont(t, t.printing ? 11 : 12, 400);
}
Font CaptionFont(const ResourceTableTarget& t) {
    return PointFont(t, t.printing ? 7 : 8, 600, t.printing);
}
Font NameFont(const ResourceTableTarget& t) {
    return PointFont(t, t.printing ? 7 : 8, 400, t.printing);
}
// The font a device context holds before anything is selected.
Font BaseFont(const ResourceTableTarget& t) {
    return PointFont(t, 10, 400);
}

// The slot of a row: the bands take slots 0 and 9.
int SlotOf(int row) {
    return row < FirstNumberRow ? row + 1 : row + 2;
}

void Column(DisplayList& list, int left, int right, int top, int tableTop, int rowHeight) {
    list.Add(Box{{left, top, right, tableTop + SlotCount * rowHeight}, Black, std::nullopt, 1});
    for (int i = 1; i < SlotCount; ++i)
        list.Add(Line{{left, tableTop + i * rowHeight}, {right, tableTop + i * rowHeight}, 1, Black});
}

void Bands(DisplayList& list, int left, int right, int top, int rowHeight, const Font* font) {
    for (const auto& [slot, text] : {std::pair<int, const char*>{0, "Used/Capacity"}, {9, "Total"}}) {
        const Rect rect{left, top + slot * rowHeight, right, top + (slot + 1) * rowHeight};
        list.Add(Box{rect, Black, Band, 1});
        if (font)
            list.Add(Text{rect, text, *font, AlignCentre | AlignVCentre, Black});
    }
}

} // namespace

ResourceTableMetrics MeasureResourceFonts(const ITextMeasure& measure, const ResourceTableTarget& target) {
    const Font base = BaseFont(target);
    ResourceTableMetrics m;
    m.height = measure.LineHeight(base);
    m.internalLeading = std::max(0, m.height - base.height);
    m.externalLeading = 0;
    static constexpr const char* Alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    m.aveCharWidth = std::max(1, (measure.TextWidth(base, Alphabet) + 26) / 52);
    m.maxCharWidth = measure.TextWidth(base, "W");
    const Font title = TitleFont(target);
    m.titleWidth = measure.TextWidth(title, "CONFIGURATION RESOURCES");
    m.titleHeight = measure.LineHeight(title);
    m.captionWidth = measure.TextWidth(CaptionFont(target), "Other Compartments (bays)");
    return m;
}

void DrawResourceTable(DisplayList& list, const Domain::Component::CVisualObject* suite,
                       const ResourceSettings& settings, const ITextMeasure& measure,
                       const ResourceTableTarget& target) {
    DrawResourceTable(list, CountSuiteResources(suite, settings), measure, target);
}

void DrawResourceTable(DisplayList& list, const ResourceTable& table, const ITextMeasure& measure,
                       const ResourceTableTarget& target) {
    const ResourceTableMetrics m = MeasureResourceFonts(measure, target);
    const ResourceTableGeometry g = MeasureResourceTable(m, target.offsetX, target.offsetY, target.printing);
    const int h = g.rowHeight;
    const Font caption = CaptionFont(target);
    const Font name = NameFont(target);
    const int line = measure.LineHeight(caption);

    // The captions, left of the table's left edge; on paper their column is as wide as its
    // longest caption needs, so that none runs into the column's edge.
    int captionLeft = g.captionLeft;
    if (target.printing)
        for (int row = 0; row < ResourceRowCount; ++row)
            captionLeft =
                std::min(captionLeft, g.left - 1 - measure.TextWidth(caption, ResourceCaption(row)) - 3 -
                                          std::max(2, m.maxCharWidth / 5));
    Column(list, captionLeft, g.left, g.top, g.top, h);
    Bands(list, captionLeft, g.left, g.top, h, nullptr);
    for (int row = 0; row < ResourceRowCount; ++row) {
        const int top = g.top + SlotOf(row) * h;
        list.Add(Text{
            {captionLeft + 3, top, g.left - 1, top + h}, ResourceCaption(row), caption, AlignVCentre, Black});
    }

    // One column per rack, then the suite's sums; a run of them starts at the table's left.
    const int columns = static_cast<int>(table.racks.size()) + 1;
    const int first = std::clamp(target.firstColumn, 0, columns);
    const int last = target.columnCount < 0 ? columns : std::min(columns, first + target.columnCount);
    const auto addColumn = [&](int index, const std::string& title, const ResourceColumn& values) {
        const int left = g.ColumnLeft(index - first);
        const int right = left + g.columnWidth;
        Column(list, left, right, g.ColumnTop(), g.top, h);
        Bands(list, left, right, g.top, h, &caption);
        list.Add(Text{{left, g.rackNameY, right, g.rackNameY + measure.LineHeight(name)},
                      title,
                      name,
                      AlignCentre,
                      Black});
        for (int row = 0; row < ResourceRowCount; ++row) {
            const int y = g.ValueY(row, m.internalLeading);
            list.Add(Text{
                {left, y, right, y + line}, FormatResource(row, values[row]), caption, AlignCentre, Black});
        }
    };
    // A rack without a name of its own is named by its letter, as the workspace labels it.
    for (int i = first; i < last; ++i) {
        if (i == columns - 1) {
            addColumn(i, "SUITE", table.suite);
            continue;
        }
        const auto rack = static_cast<std::size_t>(i);
        addColumn(i,
                  table.rackNames[rack].empty() ? "Rack " + Domain::Component::CSuite::GetRackLetter(i + 1)
                                                : table.rackNames[rack],
                  table.racks[rack]);
    }
}

} // namespace TSLY::Presentation
