#pragma once
// The resources table of a suite as a display list: a column of captions, one column per rack
// of the suite given and a "SUITE" column of sums. The "Resources" tab paints it; the
// specification report prints it with the printing sizes.
#include "presentation/DisplayList.h"
#include "presentation/ResourceAccounting.h"

namespace TSLY::Domain::Component {
class CVisualObject;
}

namespace TSLY::Presentation {

constexpr int ResourcesScrollWidth = 890;
constexpr int ResourcesScrollHeight = 440;
// The specification report's offsets.
constexpr int ResourcesReportOffsetX = 12;
constexpr int ResourcesReportOffsetY = -275;

struct ResourceTableTarget {
    bool printing = false;
    // Logical units per typographic point (screen: 96 / 72).
    double unitsPerPoint = 96.0 / 72.0;
    // The screen passes its scroll position.
    int offsetX = 0;
    int offsetY = 0;
    // The run of columns drawn beside the captions (racks first, then the suite's sums); a
    // printed page of a long suite holds some of them. count -1: to the last column.
    int firstColumn = 0;
    int columnCount = -1;
};

// The metrics the table is placed by, measured in the fonts the target uses.
ResourceTableMetrics MeasureResourceFonts(const Drawing::ITextMeasure& measure,
                                          const ResourceTableTarget& target);

// Appends the table of the racks of this suite (whichever configuration holds it).
void DrawResourceTable(Drawing::DisplayList& list, const TSLY::Domain::Component::CVisualObject* suite,
                       const ResourceSettings& settings, const Drawing::ITextMeasure& measure,
                       const ResourceTableTarget& target);
// The same from counted values.
void DrawResourceTable(Drawing::DisplayList& list, const ResourceTable& table,
                       const Drawing::ITextMeasure& measure, const ResourceTableTarget& target);

} // namespace TSLY::Presentation
