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

// A piece of text in one look; colour 0xRRGGBB, or WINDOW_TEXT for the window's text colour.
inline constexpr int WINDOW_TEXT = -1;
struct InfoRun {
    std::string text;
    int colour = WINDOW_TEXT;
    bool underline = false;
    bool bold = false;
    bool operator==(const InfoRun&) const = default;
};
// A paragraph of the pane's text with its indents in twips (1440 to the inch): the first line
// starts at startIndent, the ones it wraps to offset further.
struct InfoParagraph {
    int startIndent = 0;
    int rightIndent = 0;
    int offset = 0;
    std::vector<InfoRun> runs;
};
// The lines as the pane's rich text holds them: each line appends its text in its style's look
// and gives its indents to every paragraph that text touches, from the one it begins in.
std::vector<InfoParagraph> LayOutLines(const std::vector<InfoLine>& lines);

// A sum of capacities: below 1 with two significant digits ("0.5", "0.033"), else its integer part.
std::string CapacityText(double value);
// "Rack", "Blade" or "Tower" by the template's kinds, then " (" units "U)".
std::string FormFactorText(const TSLY::Services::Database::CTXmlBase& row, int heightUnits);
// Whether a hint asks the pane to show anything again, and whether it is the catalogue selection.
bool IsInformationHint(long hint);
bool IsCatalogSelectionHint(long hint);
// Whether the pane shows the catalogue's choice for the hint: for a catalogue pick; for a hint to
// every view (a file opened, or hints that came together) only while the catalogue has a choice,
// else the selected component.
bool ShowsCatalogSelection(long hint, bool catalogueHasChoice);
// Whether a part or a family is chosen in the catalogue.
bool CatalogueHasChoice();

// A catalogue template: its technical-information lines and its picture.
ComponentInformation TemplateInformation(TSLY::Services::Database::CTBase& row);
// A placed component: what its template shows; nothing without a template.
ComponentInformation ComponentInfo(TSLY::Domain::Component::IComponent& component);
// A family's technical information: its title (bold), its text and one line per web link.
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
