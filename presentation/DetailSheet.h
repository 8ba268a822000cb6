#pragma once
// The detail sheet of the selected component as plain data: its picture, its title, and for the
// connection tab chosen below it how many ports of each kind are connected, with the power and
// current figures on the power tab. The window places the texts at the sheet's fixed places.
#include "domain/UpdateHint.h"

#include <functional>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CConnector;
class IComponent;
} // namespace TSLY::Domain::Component
namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Presentation::Detail {

// The sheet's fixed geometry in pixels.
inline constexpr int SHEET_WIDTH = 675;
inline constexpr int SHEET_HEIGHT = 450;
inline constexpr int PICTURE_LEFT = 10;
inline constexpr int PICTURE_TOP = 10;
// The title runs from the picture's width + 70 to + 620 at least, 15 pixels high.
inline constexpr int TITLE_LEFT = 70;
inline constexpr int TITLE_RIGHT = 620;
inline constexpr int TITLE_TOP = 10;
inline constexpr int LINE_HEIGHT = 15;
inline constexpr int HEADER_LEFT = 287;
inline constexpr int HEADER_RIGHT = 550;
inline constexpr int HEADER_TOP = 30;
inline constexpr int LINE_LEFT = 170;
inline constexpr int LINE_RIGHT = 350;
inline constexpr int FIRST_LINE_TOP = 50;
// Each further line lies its height and 5 pixels below the previous one.
inline constexpr int LINE_STEP = 20;
// How far network labels and those of a rated power device start further left.
inline constexpr int WIDE_LABEL_SHIFT = 35;

// The hints on which the sheet is painted again.
inline constexpr long DETAIL_SHEET_HINTS =
    TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED | TSLY::Document::HINT_SOLUTION |
    TSLY::Document::HINT_SHOWN_LINKS | TSLY::Document::HINT_CONNECTIONS |
    TSLY::Document::HINT_EXPLORER_FOCUS | TSLY::Document::HINT_KEY_SELECTION |
    TSLY::Document::HINT_ROW_PICKED;

// The connection tabs in their order.
enum class SheetTab { Power = 0, FibreChannel, Console, Network, Scsi, Rio };

struct SheetLine {
    std::string label;   // drawn left in the line
    std::string figures; // drawn right in the same line
    int top = 0;
    int left = LINE_LEFT;
};

struct DetailSheet {
    // The selected component; null leaves the sheet empty.
    const TSLY::Domain::Component::IComponent* component = nullptr;
    // The picture's file name in the installation's "Bitmaps" folder; empty without one.
    std::string picture;
    std::string title;
    // "Connected/Available" or "Connected/Required"; empty without a connection section.
    std::string header;
    std::vector<SheetLine> lines;
};

// A text's place on the sheet.
struct SheetBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where a sheet's texts stand once their widths are known. Each is whole: the title reaches as far
// right as its text needs, the port lines as far as the widest label beside its figures (the
// header moving right with the figures), and the sheet grows to hold them.
struct SheetPlacement {
    SheetBox title;
    SheetBox header;
    // The right edge of every port line, where its figures end.
    int lineRight = LINE_RIGHT;
    int width = SHEET_WIDTH;
    int height = SHEET_HEIGHT;
};
// The width in pixels of a text in the sheet's bold or normal font.
using SheetTextWidth = std::function<int(const std::string& text, bool bold)>;
SheetPlacement PlaceSheet(const DetailSheet& sheet, int pictureWidth, const SheetTextWidth& width);
// A port line's label as it is drawn: without the blanks around it.
std::string ShownLabel(const std::string& label);

// A port kind's code: "POWER" 1, "CONSOLE" 2, "NETWORK" 3, "FC" 4, "STORAGE" 5, "RIO" 6,
// "SMP" 7, else 0.
int PortKindCode(const std::string& kind);
// The family suffix by which connectors of one type group together ("_IN", "_1G", ...).
std::string FamilySuffix(const std::string& kind, const std::vector<std::string>& typeTexts);
// The label of a group of ports whose first connector is the head, on component C.
std::string PortGroupLabel(const std::string& kind, const TSLY::Domain::Component::CConnector& head,
                           const TSLY::Domain::Component::IComponent& component);
// Both numbers of the required power or current line: "x/x" when the first power inlet is
// connected, "0/x" when it is not, "x" without an inlet.
std::string RequiredFigures(double value, const TSLY::Domain::Component::IComponent& component);

// The sheet of the component for a tab (-1: no connection lists); the power device picked in
// the power list gives the voltage of a component that is no power device itself.
DetailSheet BuildDetailSheet(const TSLY::Domain::Configurator::CConfiguration& configuration,
                             TSLY::Domain::Component::IComponent* component, int tab,
                             TSLY::Domain::Component::IComponent* pickedPowerDevice);

} // namespace TSLY::Presentation::Detail
