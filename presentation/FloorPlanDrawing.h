#pragma once
// The floor plan of a suite seen from above: its racks side by side with doors, casters, feet,
// letters and weights, the clearances their templates ask for, dimension lines for every
// clearance and for the whole area, and the distance between racks. The "Floor Plan" tab
// paints it on screen and the floor plan report prints it; both replay the same list.
#include "presentation/DisplayList.h"

#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Presentation {

// What the plan measures over the whole suite (millimetres): its racks' widths summed, the
// largest depth and clearances, and the last rack's width, which sets the scale.
struct FloorPlanRow {
    int racks = 0;
    double width = 0;
    double depth = 0;
    double left = 0;
    double right = 0;
    double rear = 0;
    double front = 0;
    double lastWidth = 0;
};
FloorPlanRow MeasureFloorPlanRow(const TSLY::Domain::Component::CVisualObject* suite);

// Where and how the plan is drawn. Coordinates are the list's logical units.
struct FloorPlanTarget {
    bool printing = false;
    // The page's logical width when printing (512 for reports); the screen uses 512 as well.
    int extent = 512;
    int originX = 0;
    int originY = 0;
    // Sizes only the fonts: the screen passes 20, the report 10.
    int scale = 20;
    // Logical units per typographic point of the target (screen: 96 / 72).
    double unitsPerPoint = 96.0 / 72.0;
    // The window text colour on screen.
    Drawing::Colour text = Drawing::Black;
    // The run of the suite's racks drawn (a printed page of a long suite holds some of them);
    // count -1: to the last rack. The racks keep their letters in the suite.
    int firstRack = 0;
    int rackCount = -1;
    // The suite's row measured once for all its runs; measured afresh when not given.
    const FloorPlanRow* row = nullptr;
};

// What the plan reads beyond the suite: the rack preferences of the suite's document.
struct FloorPlanSettings {
    float distanceRacksMm = 0.0f;
};

constexpr int FloorPlanScrollWidth = 1000;
constexpr int FloorPlanScrollHeight = 500;
// The screen's origin before scrolling.
constexpr int FloorPlanScreenX = 450;
constexpr int FloorPlanScreenY = 120;

// The millimetres per logical unit the plan is drawn at (a row of eight racks as wide as the
// last one, with the clearances, fills the extent); never below 1.
int FloorPlanDivisor(double lastWidth, double left, double right, int extent, bool printing);
// "%<width>.1f" without trailing zeros and point ("762.0" gives "762").
std::string TrimmedNumber(double value, int width);
// The text without its leading blanks (a padded figure in a sentence).
std::string LeftTrimmed(std::string text);

// Where the parts of a plan (or of a run of its racks) stand, in the list's logical units: the
// scale, the area and its clearances, the racks' places and the cuts where a run stops short of
// an end of the suite. Computed before anything is drawn.
struct FloorPlanGeometry {
    int first = 0; // the run's racks [first, last) in the suite
    int last = 0;
    bool rightEnd = false; // the run holds the suite's first rack, at the right
    bool leftEnd = false;  // and its last, at the left
    int divisor = 1;       // millimetres per unit
    int line = 0;          // the plan font's line height
    int top = 0;           // the area's rear side
    int depth = 0;
    int left = 0; // the area's sides; a cut where the run stops short of an end
    int right = 0;
    int leftClearance = 0;
    int rightClearance = 0;
    int rearClearance = 0;
    int frontClearance = 0;
    std::vector<int> rackRights; // each rack's right edge, the run's first rack first
    std::vector<int> rackWidths;
    // The millimetres of the suite's width the run stands for: its racks and the spaces right of
    // them, and the clearance at an end it holds; the runs of a suite add up to its width.
    double widthMm = 0;
    double suiteWidthMm = 0;
    int Width() const { return right - left; }
    // How far a cut's zig-zag reaches either side of its line.
    int CutReach() const { return line / 2; }
};
// The geometry of the run of racks (their widths, in the suite's order) as the target draws it.
FloorPlanGeometry LayOutFloorPlan(const std::vector<double>& rackWidths, const FloorPlanRow& row,
                                  const FloorPlanSettings& settings, const Drawing::ITextMeasure& measure,
                                  const FloorPlanTarget& target);

// Appends the plan of the suite's racks (in the suite's list order, the first at the right),
// or of the target's run of them. A suite without racks adds nothing.
void DrawFloorPlan(Drawing::DisplayList& list, const TSLY::Domain::Component::CVisualObject* suite,
                   const FloorPlanSettings& settings, const Drawing::ITextMeasure& measure,
                   const FloorPlanTarget& target);

// One rack with its top-right corner at (x, y), drawn at divisor millimetres per unit.
void DrawRackFootprint(Drawing::DisplayList& list, const TSLY::Domain::Component::IComponent* rack,
                       const Drawing::ITextMeasure& measure, const FloorPlanTarget& target, int divisor,
                       int x, int y, const std::string& label);

} // namespace TSLY::Presentation
