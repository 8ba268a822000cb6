/*
 * Turns a component and a chosen connection tab into a DetailSheet of plain text lines, then works
 * out where those texts stand. BuildDetailSheet gathers the connectors of the tab's kinds, splits
 * them into groups of one connector type and one family suffix, and adds a line per group; on the
 * power tab the watt and ampere lines follow. A line's top comes from the number of lines already
 * in the sheet, so the order of adding is the order on the sheet. PlaceSheet works on a finished
 * sheet and needs only the text widths its caller supplies.
 */
#include "presentation/DetailSheet.h"

#include "database/CTComponent.h"
#include "database/CTConnector.h"
#include "domain/component/CConnector.h"
#include "domain/component/ComponentConstants.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CFinder.h"
#include "presentation/ConnectionTexts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace TSLY::Presentation::Detail {

using TSLY::Domain::Component::CConnector;
using TSLY::Domain::Component::IComponent;

namespace {

// The codes are also indexes into the kind texts of PortGroupLabel, so a new kind needs an entry
// in both places.
constexpr std::array<std::pair<const char*, int>, 7> kPortKinds{
    {{"POWER", 1}, {"CONSOLE", 2}, {"NETWORK", 3}, {"FC", 4}, {"STORAGE", 5}, {"RIO", 6}, {"SMP", 7}}};

// A tab lists one or two connector kinds; a null second kind is skipped when the sheet is built.
struct TabPorts {
    const char* kinds[2];
    // The connector kind whose presence makes the header "Connected/Available"; null: always.
    const char* available;
};
// Indexed directly by the tab number, so the rows must stay in the order of SheetTab: power, fibre
// channel, console, network, SCSI, RIO.
constexpr std::array<TabPorts, 6> kTabs{{
    {{"POWER", nullptr}, "POWER_OUT"},
    {{"FC", nullptr}, nullptr},
    {{"CONSOLE", nullptr}, "CONSOLE_IN"},
    {{"NETWORK", nullptr}, nullptr},
    {{"STORAGE", nullptr}, nullptr},
    {{"RIO", "SMP"}, nullptr},
}};

// A connector without a template has no tags, so it gets an empty family suffix and a label
// without a direction taken from tags.
std::vector<std::string> TypeTexts(const CConnector& connector) {
    return connector.GetTemplate() ? connector.GetTemplate()->GetTagList() : std::vector<std::string>{};
}

bool Contains(const std::string& text, const char* mark) {
    return text.find(mark) != std::string::npos;
}

std::string TypeName(const CConnector& connector) {
    std::string name =
        connector.GetTemplate() ? connector.GetTemplate()->GetConnectorTypes("cntn") : std::string();
    // Cuts trailing blanks. For an empty or all-blank name find_last_not_of gives npos, and npos +
    // 1 wraps to 0, so the whole text is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// Connectors without a template share the empty type and can therefore end up in one group.
std::string ConnectorType(const CConnector* connector) {
    return connector->GetTemplate() ? connector->GetTemplate()->GetConnectorType() : std::string();
}

// The connectors of a kind on the component's descendants, then its own.
std::vector<CConnector*> PortsOf(IComponent& component, const std::string& kind) {
    TSLY::Domain::Component::ComponentList descendants;
    component.CollectDescendants(descendants, TSLY::Domain::Component::ALL_EXT, 29);
    // The order of this list matters to BuildDetailSheet: the first connector left in it heads the
    // next group and supplies the label's texts.
    std::vector<CConnector*> ports;
    for (IComponent* descendant : descendants)
        descendant->GetConnectors(kind, ports);
    component.GetConnectors(kind, ports);
    return ports;
}

void AddLine(DetailSheet& sheet, std::string label, std::string figures, int left) {
    // The first line stands at 50, the third at 50 + 2 * 20 = 90. Lines pushed without this helper
    // must use the same formula, or later ones would overlap them.
    const int top = FIRST_LINE_TOP + static_cast<int>(sheet.lines.size()) * LINE_STEP;
    sheet.lines.push_back({std::move(label), std::move(figures), top, left});
}

// Adds the pair of watt and ampere lines. A voltage of 100 gives the 100-120V text, every other
// value the 200-240V text. The trailing spaces bring the power label to 35 characters with or
// without "Required "; ShownLabel strips them again before PlaceSheet measures the label.
void AddPowerLines(DetailSheet& sheet, const std::string& watts, const std::string& amps, int voltage,
                   bool required, int left) {
    const std::string r = required ? "Required " : "";
    const std::string volts = voltage == 100 ? "@100-120V (A):" : "@200-240V (A):";
    AddLine(sheet, "Power " + r + "(Watts):" + std::string(required ? 12 : 21, ' '), watts, left);
    AddLine(sheet, "Current " + r + volts + std::string(required ? 4 : 12, ' '), amps, left);
}

// A component that is no power device gets its own draw against its rating, at the voltage of the
// picked power device, and nothing when no such device is picked. A power device uses its own
// voltage and gets totals over itself and its descendants, followed by the required figures if it
// has a total power.
void AddPowerBlock(DetailSheet& sheet, const TSLY::Domain::Configurator::CConfiguration& configuration,
                   IComponent& c, IComponent* picked, int left) {
    if (!c.IsKind("POWER_DEVICE", false)) {
        if (!picked || !picked->IsKind("POWER_DEVICE", false))
            return;
        const int v = configuration.GetVoltageType(picked);
        TSLY::Domain::Component::ComponentList upstream;
        TSLY::Domain::Configurator::CFinder::GetInstance()->FollowChain(&c, "COMPONENT", "POWER_DEVICE",
                                                                        "POWER_IN", upstream);
        // Any power device found along the chain counts as feeding the component; it need not be
        // the picked one, which only supplies the voltage. Without one the figure before the slash
        // is "0", while the rating still stands after it.
        const bool fed = !upstream.empty();
        const std::string watts = (fed ? FigureText(configuration.GetPowerDraw(&c)) : "0") + "/" +
                                  FigureText(configuration.GetPowerRating(&c));
        const std::string amps = (fed ? FigureText(configuration.GetCurrentDraw(&c, v)) : "0") + "/" +
                                 FigureText(configuration.GetCurrent(&c, v));
        AddPowerLines(sheet, watts, amps, v, false, left);
        return;
    }
    const int v = configuration.GetVoltageType(&c);
    TSLY::Domain::Component::ComponentList all;
    c.CollectDescendants(all, TSLY::Domain::Component::ALL_EXT, 29);
    // The device itself joins its descendants so that its own draw and remaining capacity enter
    // the four sums.
    all.insert(all.begin(), &c);
    double chain = 0, remaining = 0, chainCurrent = 0, remainingCurrent = 0;
    for (IComponent* part : all) {
        chain += configuration.GetChainPowerDraw(part);
        remaining += configuration.GetRemainingPowerCapacity(part);
        chainCurrent += configuration.GetChainCurrentDraw(part, v);
        remainingCurrent += configuration.GetRemainingCurrentCapacity(part, v);
    }
    AddPowerLines(sheet, FigureFraction(chain, remaining), FigureFraction(chainCurrent, remainingCurrent), v,
                  false, left);
    if (c.GetTotalPower() == 0)
        return;
    // One empty line before the required figures.
    sheet.lines.push_back({{}, {}, FIRST_LINE_TOP + static_cast<int>(sheet.lines.size()) * LINE_STEP, left});
    // The required power starts from the chain draw of this device alone, not from the sum over
    // its descendants above, and adds its own total power.
    const double power = configuration.GetChainPowerDraw(&c) + c.GetTotalPower();
    const double current = (v == 100 || v == 200)
                               ? configuration.GetChainCurrentDraw(&c, v) + configuration.GetCurrent(&c, v)
                               : power;
    AddPowerLines(sheet, RequiredFigures(power, c), RequiredFigures(current, c), v, true, left);
}

} // namespace

int PortKindCode(const std::string& kind) {
    for (const auto& [name, code] : kPortKinds)
        if (kind == name)
            return code;
    return 0;
}

// Tags are searched in their order, and the first one holding a mark of the kind decides. Kinds
// other than "NETWORK" and "FC" look for "_IN" and "_OUT". Connectors without a mark get an empty
// suffix, which is a family of its own when grouping.
std::string FamilySuffix(const std::string& kind, const std::vector<std::string>& typeTexts) {
    // "_10_100_1G" must stay before "_1G", which it contains: with the order reversed, a tag
    // ending in "_10_100_1G" would be put in the "_1G" family.
    static const std::vector<const char*> network{"_SERIAL", "_10__100", "_10_100_1G",
                                                  "_1G",     "_10G",     "_MYRINET"};
    static const std::vector<const char*> fc{"_UP", "_DOWN"};
    static const std::vector<const char*> other{"_IN", "_OUT"};
    const auto& marks = kind == "NETWORK" ? network : kind == "FC" ? fc : other;
    for (const auto& text : typeTexts)
        for (const char* mark : marks)
            if (Contains(text, mark))
                return mark;
    return {};
}

// Joins kind text, direction, the word "Ports" and the type name in brackets. A console connector
// tagged "_OUT" gives "Console Output Ports (type):", a storage connector "SCSI Ports (type):".
// Only the head's tags are read, which suffices because its group shares one family suffix.
std::string PortGroupLabel(const std::string& kind, const CConnector& head, const IComponent& component) {
    const int code = PortKindCode(kind);
    // Indexed by the port kind code. The entry for code 3 is empty because a network label takes
    // its name from the tags below.
    static const std::array<const char*, 8> kKindTexts{"UNKNOWN", "Power", "Console", "",
                                                       "FC",      "SCSI",  "RIO",     "SMP"};
    std::string kindText = kKindTexts[static_cast<std::size_t>(code)];
    std::string direction = " ";
    std::string ports = "Ports";
    const auto texts = TypeTexts(head);
    if (code == 1 || code == 2 || code == 6 || code == 7) {
        for (const auto& text : texts) {
            const bool in = Contains(text, "_IN");
            if (!in && !Contains(text, "_OUT"))
                continue;
            // Power labels say "Inlets" or "Outlets" in place of "Ports", so that word is dropped.
            if (code == 1) {
                direction = in ? " Inlets " : " Outlets ";
                ports.clear();
            } else {
                direction = in ? " Input " : " Output ";
            }
            break;
        }
    } else if (code == 3) {
        // The network name brings its own trailing blank, so the default blank direction would
        // only double it.
        direction.clear();
        for (const auto& text : texts)
            if (auto name = NetworkTypeName(text); !name.empty()) {
                kindText += name + " ";
                break;
            }
    } else if (code == 4) {
        direction.clear();
        const bool storage = component.IsKind("FC_STORAGE", false);
        // A switch gets one wording whatever its tags say, and this test comes before the one for
        // storage.
        if (component.IsKind("FC_SWITCH", false)) {
            kindText += " Switch ";
        } else {
            // Storage reads "Upstream" for both directions and tells them apart by a further word:
            // "_UP" gives "FC Upstream OUT Ports", "_DOWN" gives "FC Upstream IN Ports". Other
            // components read "Upstream" or "Downstream".
            for (const auto& text : texts) {
                if (Contains(text, "_UP")) {
                    kindText += " Upstream ";
                    if (storage)
                        direction = "OUT ";
                    break;
                }
                if (Contains(text, "_DOWN")) {
                    kindText += storage ? " Upstream " : " Downstream ";
                    if (storage)
                        direction = "IN ";
                    break;
                }
            }
        }
    }
    return kindText + direction + ports + " (" + TypeName(head) + "):";
}

std::string RequiredFigures(double value, const IComponent& component) {
    TSLY::Domain::Component::ConnectorList inlets;
    component.GetConnectors("POWER_IN", inlets);
    const std::string x = FigureText(value);
    if (inlets.empty())
        return x;
    // Only the first inlet decides; a connection on a second inlet leaves the figure before the
    // slash at "0".
    return (inlets.front()->IsConnected() ? x : "0") + "/" + x;
}

DetailSheet BuildDetailSheet(const TSLY::Domain::Configurator::CConfiguration& configuration,
                             IComponent* component, int tab, IComponent* pickedPowerDevice) {
    DetailSheet sheet;
    if (!component)
        return sheet;
    sheet.component = component;
    if (const auto* row = component->GetTemplate())
        sheet.picture = row->GetBitmapName(0);
    sheet.title = component->GetLabel(nullptr) + " in [ " + component->GetDisplayName() + " ]";
    // Built-in components and tabs outside the table keep just picture and title. The range test
    // also guards the index into kTabs below.
    if (component->GetInternalStatus() == TSLY::Domain::Component::BUILT_IN || tab < 0 ||
        tab >= static_cast<int>(kTabs.size()))
        return sheet;
    const TabPorts& ports = kTabs[static_cast<std::size_t>(tab)];
    sheet.header = (!ports.available || component->CountConnectors(ports.available) > 0)
                       ? "Connected/Available"
                       : "Connected/Required";
    int left = LINE_LEFT;
    // Such a device starts its lines at 170 - 35 = 135. On the RIO tab the shift is applied once
    // per kind, so its SMP lines start at 100.
    const bool ratedPowerDevice = component->IsKind("POWER_DEVICE", false) && component->GetTotalPower() != 0;
    for (const char* kind : ports.kinds) {
        if (!kind)
            continue;
        // The widening carries over to the lines that follow.
        if (PortKindCode(kind) == 3 || ratedPowerDevice)
            left -= WIDE_LABEL_SHIFT;
        std::vector<CConnector*> list = PortsOf(*component, kind);
        // Each round takes the head's whole group out of the list, so the list shrinks until it is
        // empty. Ports of types A, A, B, A, B give a line with total 3 for A and then one with
        // total 2 for B, provided their suffixes agree within each type.
        while (!list.empty()) {
            CConnector* head = list.front();
            const std::string type = ConnectorType(head);
            const std::string suffix = FamilySuffix(kind, TypeTexts(*head));
            int total = 0;
            int connected = 0;
            std::vector<CConnector*> rest;
            for (CConnector* connector : list) {
                if (connector == head || (ConnectorType(connector) == type &&
                                          FamilySuffix(kind, TypeTexts(*connector)) == suffix)) {
                    ++total;
                    connected += connector->IsConnected() ? 1 : 0;
                } else {
                    rest.push_back(connector);
                }
            }
            AddLine(sheet, PortGroupLabel(kind, *head, *component),
                    std::to_string(connected) + "/" + std::to_string(total), left);
            list = std::move(rest);
        }
    }
    // Runs after the port lines so that the power figures stand below them, and takes over the
    // left edge as the loop left it.
    if (tab == static_cast<int>(SheetTab::Power))
        AddPowerBlock(sheet, configuration, *component, pickedPowerDevice, left);
    return sheet;
}

std::string ShownLabel(const std::string& label) {
    constexpr const char* blanks = " \t\r\n";
    const std::size_t first = label.find_first_not_of(blanks);
    // A label of blanks alone gives an empty text; without this exit substr would be called with
    // npos and throw.
    if (first == std::string::npos)
        return {};
    return label.substr(first, label.find_last_not_of(blanks) - first + 1);
}

// Texts can only push edges outward from the fixed geometry. With a picture 100 pixels wide the
// title starts at 170 and reaches to 720, or further if its text needs it.
SheetPlacement PlaceSheet(const DetailSheet& sheet, int pictureWidth, const SheetTextWidth& width) {
    SheetPlacement place;
    const int titleLeft = pictureWidth + TITLE_LEFT;
    place.title = {titleLeft, TITLE_TOP,
                   std::max(pictureWidth + TITLE_RIGHT, titleLeft + width(sheet.title, true)),
                   TITLE_TOP + LINE_HEIGHT};
    int bottom = place.title.bottom;
    // Labels and figures a blank apart, the figures of every line ending in one column.
    for (const SheetLine& line : sheet.lines) {
        const int needed =
            width(ShownLabel(line.label), false) + width(" ", false) + width(line.figures, false);
        // Starts at 350 and only grows. A line at 170 that needs 200 pixels moves the common right
        // edge to 370.
        place.lineRight = std::max(place.lineRight, line.left + needed);
        bottom = std::max(bottom, line.top + LINE_HEIGHT);
    }
    // Never negative, because the right edge starts at LINE_RIGHT. With the edge at 370 the header
    // moves 20 pixels, from 287 to 307.
    const int shift = place.lineRight - LINE_RIGHT;
    place.header = {HEADER_LEFT + shift, HEADER_TOP, HEADER_RIGHT + shift, HEADER_TOP + LINE_HEIGHT};
    if (!sheet.header.empty())
        place.header.right = std::max(place.header.right, place.header.left + width(sheet.header, false));
    // The sheet keeps its margin right of and below the texts.
    place.width = std::max({SHEET_WIDTH, place.title.right + PICTURE_LEFT, place.header.right + PICTURE_LEFT,
                            place.lineRight + PICTURE_LEFT});
    // The twentieth line is the first to make the sheet higher: its top is 430, its bottom 445,
    // and with the margin of 10 the height becomes 455 instead of 450.
    place.height = std::max(SHEET_HEIGHT, bottom + PICTURE_TOP);
    return place;
}

} // namespace TSLY::Presentation::Detail
