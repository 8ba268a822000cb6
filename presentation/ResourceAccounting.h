#pragma once
// What the resources table shows: per rack of a suite, and summed for the suite, the rack units,
// bays, load, console ports, outlets, power, heat, line cords and weight used against what the
// racks and their power equipment provide. Counted afresh from the model at every call.
#include <array>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CVisualObject;
class IComponent;
} // namespace TSLY::Domain::Component

namespace TSLY::Presentation {

// Rows 0-7 show used / capacity, rows 8-12 one number (in used).
enum ResourceRow {
    RowEiaSpace,
    RowBays,
    RowLoadKg,
    RowLoadLb,
    RowConsolePorts,
    RowOutlets10A,
    RowOutlets16A,
    RowPowerVa,
    RowConsoles,
    RowLineCords,
    RowHeat,
    RowTotalKg,
    RowTotalLb,
    ResourceRowCount
};
constexpr int FirstNumberRow = RowConsoles;

struct ResourceValue {
    int used = 0;
    int capacity = 0;
};
using ResourceColumn = std::array<ResourceValue, ResourceRowCount>;

// What the accounting needs beyond the model: the current solution (ports of some servers depend
// on it) and the rack preferences' bay quantity for side compartments still empty.
struct ResourceSettings {
    std::string solution;
    int bayQuantity = 0;
};

struct ResourceTable {
    std::vector<std::string> rackNames;
    std::vector<ResourceColumn> racks;
    ResourceColumn suite{};
};

// One power input as the outlet counts see it.
struct PowerInput {
    bool accepts10A = false;
    bool accepts16A = false;
    bool connected = false;
    bool farAccepts10A = false; // some connection ends on an outlet that takes 10 A
    bool farAccepts16A = false;
    bool yCable = false; // some connection runs through a Y cable
};
// 10 A outlets used: inputs on a 16 A outlet are not counted, two inputs on a Y cable share one.
int CountUsed10AOutlets(const std::vector<PowerInput>& inputs);
// 16 A outlets used by one set of inputs: an unconnected 16 A input will need one.
int CountUsed16AOutlets(const std::vector<PowerInput>& inputs);

// Heat (Btu/h) of a power draw in VA.
int HeatOfPower(int va);
// A rack's total weight (its own and its contents') as the table shows it: whole kilograms, and
// whole pounds; the floor plan labels the rack with the same figures.
int TotalWeightKg(const TSLY::Domain::Component::IComponent* rack);
int TotalWeightLb(const TSLY::Domain::Component::IComponent* rack);

const char* ResourceCaption(int row);
ResourceColumn CountRackResources(const TSLY::Domain::Component::IComponent* rack,
                                  const ResourceSettings& settings);
// The racks are the suite's children in list order; the suite column adds their integers.
ResourceTable CountSuiteResources(const TSLY::Domain::Component::CVisualObject* suite,
                                  const ResourceSettings& settings);
// "80 / 500" for rows 0-7, "3410" for the others.
std::string FormatResource(int row, const ResourceValue& value);

// Where the table goes, from the metrics of the font the device context holds when drawing
// starts (screen pixels or printer units).
struct ResourceTableMetrics {
    int height = 0; // tmHeight
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int titleWidth = 0; // "CONFIGURATION RESOURCES" in the title font
    int titleHeight = 0;
    int captionWidth = 0; // "Other Compartments (bays)" in the caption font
};

struct ResourceTableGeometry {
    int rowHeight = 0;
    int columnWidth = 0;
    int left = 0; // the caption column ends here and the rack columns start
    int top = 0;  // the table's first row (the "Used/Capacity" band)
    int captionLeft = 0;
    int firstLine = 0; // the text line of the first row
    int rackNameY = 0; // the names above the rack columns
    bool printing = false;

    // The top of a rack column (its name row) and the bottom of every column.
    int ColumnTop() const { return top - rowHeight; }
    int Bottom() const { return top + 15 * rowHeight; }
    int ColumnLeft(int column) const { return left + column * columnWidth; }
    // The y a value of the row is written at; the bands take a row each before rows 0 and 8.
    int ValueY(int row, int internalLeading) const;
};

// On screen the captions start no nearer the view's left edge than this: when they are wider than
// the title places the table, the whole table moves right. Paper is fitted onto its page instead.
constexpr int ResourceTableScreenMargin = 8;

ResourceTableGeometry MeasureResourceTable(const ResourceTableMetrics& metrics, int offsetX, int offsetY,
                                           bool printing);

} // namespace TSLY::Presentation
