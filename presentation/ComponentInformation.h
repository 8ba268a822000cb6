#pragma once
// What the "Component Information" bar shows for a catalogue template, a family or a placed
// component, as plain data: styled lines and the picture's path. The window only paints them.
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTBase;
class CTXmlBase;
} // namespace TSLY::Services::Database
namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Presentation::Information {

// Styles of a line; a line of any other style is not shown.
inline constexpr const char* STYLE_CATEGORY = "CATEGORY";
inline constexpr const char* STYLE_SUBCATEGORY = "SUBCATEGORY";
inline constexpr const char* STYLE_ARROW = "MESSAGE_ARROW";
inline constexpr const char* STYLE_WARNING = "WARNING";
inline constexpr const char* STYLE_TITLE = "MESSAGE_TITLE";
inline constexpr const char* STYLE_MESSAGE = "MESSAGE";

struct InfoLine {
    std::string text;
    std::string style;
    bool operator==(const InfoLine&) const = default;
};

struct ComponentInformation {
    std::vector<InfoLine> lines;
    // Full path of the picture; empty when there is none.
    std::string picture;
    bool empty() const { return lines.empty() && picture.empty(); }
};

// A number as the pane writes it: at most two decimals, no trailing zeros ("1.8", "25", "0.25").
std::string TrimNumber(double value);
// A sum of capacities: below 1 with two significant digits ("0.5", "0.033"), else its integer part.
std::string CapacityText(double value);
// "Rack", "Blade" or "Tower" by the template's kinds, then " (" units "U)".
std::string FormFactorText(const TSLY::Services::Database::CTXmlBase& row, int heightUnits);
// Whether a hint asks the pane to show anything again, and whether it is the catalogue selection.
bool IsInformationHint(long hint);
bool IsCatalogSelectionHint(long hint);

// The lines of a catalogue template: name, part number, description, form factor, size, weight
// and power, the prices of the visible price columns, then its technical-information lines.
ComponentInformation TemplateInformation(TSLY::Services::Database::CTBase& row);
// A placed component: its template's lines, its own name and prices.
ComponentInformation ComponentInfo(TSLY::Domain::Component::IComponent& component);
// A family's title (bold), text and web links.
ComponentInformation FamilyInformation(const std::string& family);
// The catalogue's selected template, else its selected family, else nothing.
ComponentInformation CatalogSelectionInformation();

// The technical-information lines of a template: the data items of its "TechnicalInformation"
// row, each a note, a computed value or a fixed information entry.
std::vector<InfoLine> TechnicalLines(TSLY::Services::Database::CTBase& row);
// The value of a method of a data item on its own (no summary ran before it); "0" for an unknown
// method or an empty value.
std::string EvaluateMethod(TSLY::Services::Database::CTBase& row, const std::string& method);

} // namespace TSLY::Presentation::Information
