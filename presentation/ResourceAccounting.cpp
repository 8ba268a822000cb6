/*
 * Adds up what a rack uses and offers, row by row, and works out where the resulting table is
 * placed. CountRackResources collects the rack's descendants once and passes that list to one
 * helper per resource; CountSuiteResources sums the columns of the racks. Power inputs are first
 * copied into plain PowerInput records, so the outlet counts work without the component model.
 * Some rows are derived from rows filled earlier, so the order of the assignments matters.
 * Fractions are cut off, not rounded.
 */
#include "presentation/ResourceAccounting.h"

#include "database/CTComponent.h"
#include "domain/component/CConnector.h"
#include "domain/component/CEmptySpace.h"
#include "domain/component/CSpace.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConnection.h"
#include "domain/configurator/CFinder.h"
#include "foundation/Units.h"

#include <algorithm>
#include <cstdio>

namespace TSLY::Presentation {

using Domain::Component::CConnector;
using Domain::Component::ComponentList;
using Domain::Component::CSpace;
using Domain::Component::IComponent;
using Domain::Connection::CConnection;
using ConnectorList = std::vector<CConnector*>;

namespace {

constexpr int AllStatus = 0x7fffffff;
constexpr double PoundsPerKilogram = TSLY::POUNDS_PER_KILOGRAM;
constexpr double BtuPerVa = 3.41;

bool Is(const IComponent* component, const char* kind) {
    return component->IsKind(kind, false);
}

ConnectorList Connectors(const IComponent* component, const char* type, bool usedOnly) {
    ConnectorList list;
    if (usedOnly)
        component->GetUsedConnectors(type, list);
    else
        component->GetConnectors(type, list);
    return list;
}

// Returns the FROM end unless that is the near one. The result can be null, so callers check it
// before use.
const CConnector* FarEnd(const CConnection* connection, const CConnector* near) {
    const CConnector* from = connection->GetConnector(CConnection::FROM);
    return from == near ? connection->GetConnector(CConnection::TO) : from;
}

bool AnyFarEndAccepts(const CConnector* connector, const char* type) {
    return std::any_of(connector->GetConnections().begin(), connector->GetConnections().end(),
                       [&](const CConnection* connection) {
                           const CConnector* far = FarEnd(connection, connector);
                           return far && far->AcceptsType(type);
                       });
}

// A connection may have no cable, hence the null test before its kind is asked.
bool UsesYCable(const CConnector* connector) {
    return std::any_of(connector->GetConnections().begin(), connector->GetConnections().end(),
                       [](const CConnection* connection) {
                           return connection->GetCable() && Is(connection->GetCable(), "POWER_Y_CABLE");
                       });
}

// A space counts as occupied as soon as it or any space nested in it, at any depth, is not free.
bool SpaceOccupied(const CSpace* space) {
    if (!space->IsFree())
        return true;
    return std::any_of(space->GetSpaceList().begin(), space->GetSpaceList().end(), SpaceOccupied);
}

ComponentList ConnectedThrough(const IComponent* component, const char* connectorType) {
    ComponentList out;
    Domain::Configurator::CFinder::GetInstance()->GetConnectedComponents(component, true, connectorType,
                                                                         "COMPONENT", {}, out, false);
    return out;
}

// Reads the first unit space found and takes each direct space in it as one unit: 42 spaces with
// 10 occupied give 10 / 42. Nested spaces affect only whether their unit is occupied. Without a
// unit space the result is 0 / 0.
ResourceValue EiaSpace(const ComponentList& descendants) {
    ResourceValue value;
    const auto eia = std::find_if(descendants.begin(), descendants.end(),
                                  [](const IComponent* c) { return Is(c, "EIASPACE"); });
    if (eia == descendants.end() || !(*eia)->GetEmptySpace())
        return value;
    for (const CSpace* space : (*eia)->GetEmptySpace()->GetSpaceList()) {
        ++value.capacity;
        value.used += SpaceOccupied(space) ? 1 : 0;
    }
    return value;
}

// An empty side offers the configured number of bays, a filled one its own count. With bayQuantity
// 2, an empty side and a side of 2 bays holding one PDU give 1 / 4.
ResourceValue Bays(const ComponentList& descendants, int bayQuantity) {
    ResourceValue value;
    for (IComponent* side : descendants) {
        if (!Is(side, "SIDE_COMP"))
            continue;
        ComponentList held;
        side->CollectChildren(held, AllStatus, AllStatus);
        for (const IComponent* c : held) {
            // Tested first, so this kind takes up no bay even if it also answers to one of the
            // kinds below. It still makes the side count as filled.
            if (Is(c, "KPR_HD_PDU"))
                continue;
            if (Is(c, "KPR_HD") || Is(c, "CS"))
                value.used += side->GetBayCount();
            else if (Is(c, "PDU"))
                value.used += 1;
        }
        value.capacity += held.empty() ? bayQuantity : side->GetBayCount();
    }
    return value;
}

// The number of console ports a connected component stands for on a ZQV_SWITCH; the solution
// matters for one kind only.
int PortWeight(const IComponent* component, const ResourceSettings& settings) {
    if (Is(component, "SPINDARA_SERVER"))
        return 3;
    if (Is(component, "V6N_SERVER"))
        return settings.solution == "General Purpose" ? 42 : 20;
    return 16;
}

// Servers are the used side, switches and monitors the capacity.
ResourceValue ConsolePorts(const ComponentList& descendants, const ResourceSettings& settings) {
    ResourceValue value;
    for (const IComponent* c : descendants) {
        if (Is(c, "SERVER"))
            ++value.used;
        if (Is(c, "CS")) {
            const bool zqv = Is(c, "ZQV_SWITCH");
            int free = static_cast<int>(Connectors(c, "CONSOLE_IN", false).size());
            int weights = 0;
            for (const IComponent* connected : ConnectedThrough(c, "CONSOLE_IN")) {
                --free;
                if (!Is(connected, "CS") && zqv)
                    weights += PortWeight(connected, settings);
            }
            // On a ZQV_SWITCH a free input counts 16 and a taken one the weight of what is
            // connected. With 8 inputs, one SPINDARA_SERVER and one component of the default
            // weight, that is 3 + 16 + 16 * 6 = 115. A connected CS takes an input and adds no
            // weight. Other switches offer just their free inputs.
            value.capacity += zqv ? weights + 16 * free : free;
        }
        // A monitor offers one port, less one for each connected component that is not a server;
        // connected to a single switch it adds 0.
        if (Is(c, "MONITOR")) {
            ++value.capacity;
            for (const IComponent* connected : ConnectedThrough(c, "CONSOLE_IN"))
                value.capacity -= Is(connected, "SERVER") ? 0 : 1;
        }
    }
    return value;
}

// An outlet that accepts both types is still counted once.
int CountOutletsAccepting(const ComponentList& descendants, const char* first, const char* second) {
    int count = 0;
    for (const IComponent* c : descendants)
        for (const CConnector* out : Connectors(c, "POWER_OUT", false))
            count += out->AcceptsType(first) || out->AcceptsType(second) ? 1 : 0;
    return count;
}

// Takes down all that the outlet counts need to know of an input, including what the other end of
// its connections accepts.
PowerInput Describe(const CConnector* input) {
    PowerInput record;
    record.accepts10A = input->AcceptsType("CONNECTOR_10A");
    record.accepts16A = input->AcceptsType("CONNECTOR_16A");
    record.connected = input->IsConnected();
    record.farAccepts10A = AnyFarEndAccepts(input, "CONNECTOR_10A");
    record.farAccepts16A = AnyFarEndAccepts(input, "CONNECTOR_16A");
    record.yCable = UsesYCable(input);
    return record;
}

std::vector<PowerInput> PowerInputs(const ComponentList& descendants, int set) {
    // set 0: every input of every descendant; 1: used inputs of power devices; 2: every input of
    // the other components.
    std::vector<PowerInput> inputs;
    for (const IComponent* c : descendants) {
        const bool device = Is(c, "POWER_DEVICE");
        if ((set == 1 && !device) || (set == 2 && (device || !Is(c, "COMPONENT"))))
            continue;
        for (const CConnector* input : Connectors(c, "POWER_IN", set == 1))
            inputs.push_back(Describe(input));
    }
    return inputs;
}

// Consumption leaves out the PSU kind, while capacity is summed over all descendants. Each
// component's figure is cut to a whole number before it is added.
ResourceValue PowerVa(const ComponentList& descendants) {
    ResourceValue value;
    for (const IComponent* c : descendants) {
        if (!Is(c, "PSU"))
            value.used += static_cast<int>(c->GetTotalPower());
        double capacity = c->GetPowerCapacity();
        if (Is(c, "FE_PDU") || Is(c, "UPS") || Is(c, "KPR_HD")) {
            ComponentList fed;
            Domain::Configurator::CFinder::GetInstance()->GetConnectedComponents(c, true, "POWER_OUT", "PDU",
                                                                                 {}, fed, false);
            // The capacity of the PDUs fed from here is taken off, because those in the rack add
            // it themselves. A UPS of 3000 feeding a PDU of 2000 adds 1000, and the two together
            // give 3000.
            for (const IComponent* pdu : fed)
                capacity -= pdu->GetPowerCapacity();
        }
        value.capacity += static_cast<int>(capacity);
    }
    return value;
}

// The phase kinds are counted in the first loop, so the second leaves them out to avoid counting
// them twice. A rack PDU with a used power input is fed by something else and adds no cord.
int LineCords(const ComponentList& descendants) {
    int cords = 0;
    // Equipment with its own cord, gathered kind by kind.
    for (const char* kind : {"FE_PDU", "UPS", "KPR_HD_SINGLE_PHASE", "KPR_HD_THREE_PHASE"})
        cords += static_cast<int>(std::count_if(descendants.begin(), descendants.end(),
                                                [kind](const IComponent* c) { return Is(c, kind); }));
    // Rack PDUs fed from nothing in the rack.
    for (const IComponent* c : descendants)
        if (Is(c, "RACK_PDU") && !Is(c, "KPR_HD_SINGLE_PHASE") && !Is(c, "KPR_HD_THREE_PHASE") &&
            !Is(c, "KPR_HD_PDU") && Connectors(c, "POWER_IN", true).empty())
            ++cords;
    return cords;
}

} // namespace

// Starts from one outlet per input that accepts 10A, connected or not, then takes off what does
// not occupy a 10A outlet. Two such inputs on one Y cable give 2 - 2 / 2 = 1. If the cable's far
// end accepts 16A, onBoth takes off one more and leaves 0, and CountUsed16AOutlets counts that
// outlet.
int CountUsed10AOutlets(const std::vector<PowerInput>& inputs) {
    int count = 0;
    int on16Only = 0;
    int onY = 0;
    int onBoth = 0;
    for (const PowerInput& input : inputs) {
        if (input.accepts10A) {
            ++count;
            on16Only += input.farAccepts16A && !input.yCable ? 1 : 0;
            onY += input.yCable ? 1 : 0;
            onBoth += input.farAccepts16A && input.yCable ? 1 : 0;
        } else if (input.farAccepts10A) {
            // An input that does not accept 10A itself but is connected to something that does
            // still occupies one outlet.
            ++count;
        }
    }
    return count - on16Only - onY / 2 - onBoth / 2;
}

// An unconnected input that accepts 16A is counted as needing an outlet. A connected one is judged
// by its far end alone.
int CountUsed16AOutlets(const std::vector<PowerInput>& inputs) {
    int count = 0;
    int onY = 0;
    for (const PowerInput& input : inputs) {
        if (input.accepts16A && !input.connected)
            ++count;
        else if (input.farAccepts16A)
            (input.yCable ? onY : count) += 1;
    }
    // Two inputs share the one outlet of a Y cable, so they count half each; an odd one is
    // dropped, and 3 inputs add 1.
    return count + onY / 2;
}

// Cuts off the fraction: 150 VA is 511.5 and gives 511.
int HeatOfPower(int va) {
    return static_cast<int>(va * BtuPerVa);
}

// The captions stand in the order of the row numbers, so a new row needs its caption at the same
// place. A number outside the table gives an empty text.
const char* ResourceCaption(int row) {
    static constexpr const char* captions[ResourceRowCount] = {
        "EIA Space (U)",    "Other Compartments (bays)", "Load Weight (kg)",    "Load Weight (lb)",
        "Console Ports",    "Power Outlets - 10a",       "Power Outlets - 16a", "Power Capacity (VA)",
        "Consoles",         "Power Line Cords",          "Heat (Btus/hr)",      "Total Weight (kg)",
        "Total Weight (lb)"};
    return row >= 0 && row < ResourceRowCount ? captions[row] : "";
}

// A null rack gives a column of zeros.
ResourceColumn CountRackResources(const IComponent* rack, const ResourceSettings& settings) {
    ResourceColumn column{};
    if (!rack)
        return column;
    ComponentList descendants;
    const_cast<IComponent*>(rack)->CollectDescendants(descendants, AllStatus, AllStatus);

    // A rack that is its own unit space counts its own units.
    column[RowEiaSpace] =
        EiaSpace(Is(rack, "EIASPACE") ? ComponentList{const_cast<IComponent*>(rack)} : descendants);
    column[RowBays] = Bays(descendants, settings.bayQuantity);
    // The rack's own weight is taken off so that the row shows only what it carries; a rack
    // without a template takes nothing off.
    const float ownWeight = rack->GetTemplate() ? rack->GetTemplate()->GetWeight() : 0.0F;
    column[RowLoadKg] = {static_cast<int>(rack->GetTotalWeight() - ownWeight),
                         static_cast<int>(rack->GetWeightCapacity())};
    // Converted from the kilograms already cut to whole numbers, so both load rows agree. The
    // total weight in pounds is converted before cutting: at about 2.2046, a weight of 100.9 gives
    // 222 there but 220 by this way.
    column[RowLoadLb] = {static_cast<int>(column[RowLoadKg].used * PoundsPerKilogram),
                         static_cast<int>(column[RowLoadKg].capacity * PoundsPerKilogram)};
    column[RowConsolePorts] = ConsolePorts(descendants, settings);
    // The 10A count looks at every input. The 16A count takes power devices with their used inputs
    // only, so an unconnected input of such a device does not claim a 16A outlet.
    column[RowOutlets10A] = {CountUsed10AOutlets(PowerInputs(descendants, 0)),
                             CountOutletsAccepting(descendants, "CONNECTOR_10A", "CONNECTOR_C14")};
    column[RowOutlets16A] = {CountUsed16AOutlets(PowerInputs(descendants, 1)) +
                                 CountUsed16AOutlets(PowerInputs(descendants, 2)),
                             CountOutletsAccepting(descendants, "CONNECTOR_16A", "CONNECTOR_C20")};
    column[RowPowerVa] = PowerVa(descendants);
    column[RowConsoles].used = static_cast<int>(std::count_if(
        descendants.begin(), descendants.end(), [](const IComponent* c) { return Is(c, "MONITOR"); }));
    column[RowLineCords].used = LineCords(descendants);
    // Needs the power row above to be filled.
    column[RowHeat].used = HeatOfPower(column[RowPowerVa].used);
    column[RowTotalKg].used = TotalWeightKg(rack);
    column[RowTotalLb].used = TotalWeightLb(rack);
    return column;
}

// Reads the rack without a null test, so the caller must have one.
int TotalWeightKg(const IComponent* rack) {
    return static_cast<int>(rack->GetTotalWeight());
}

int TotalWeightLb(const IComponent* rack) {
    return static_cast<int>(rack->GetTotalWeight() * PoundsPerKilogram);
}

// Names and columns are added in pairs, so the same index belongs to the same rack. The suite sums
// the whole numbers as shown: two racks of 100.6 kg give 200, which matches the sum of the cells.
// A null suite gives an empty table.
ResourceTable CountSuiteResources(const Domain::Component::CVisualObject* suite,
                                  const ResourceSettings& settings) {
    ResourceTable table;
    if (!suite)
        return table;
    for (const IComponent* rack : suite->GetChildList()) {
        table.rackNames.push_back(rack->GetDisplayName());
        table.racks.push_back(CountRackResources(rack, settings));
        for (int row = 0; row < ResourceRowCount; ++row) {
            table.suite[row].used += table.racks.back()[row].used;
            table.suite[row].capacity += table.racks.back()[row].capacity;
        }
    }
    return table;
}

// Rows before FirstNumberRow show used and capacity, the later ones only the used figure. Two ints
// with signs and the separator need at most 26 bytes with the closing zero, so the buffer is large
// enough.
std::string FormatResource(int row, const ResourceValue& value) {
    char text[48];
    if (row < FirstNumberRow)
        std::snprintf(text, sizeof text, "%d / %d", value.used, value.capacity);
    else
        std::snprintf(text, sizeof text, "%d", value.used);
    return text;
}

int ResourceTableGeometry::ValueY(int row, int internalLeading) const {
    // Slot 0 stays free, and one more slot is skipped before the first plain number row: the last
    // ratio row is in slot FirstNumberRow, the next row in FirstNumberRow + 2.
    const int slot = row < FirstNumberRow ? row + 1 : row + 2;
    return firstLine + slot * rowHeight - internalLeading / 2 - (printing && row == RowPowerVa ? 2 : 0);
}

// Derives all positions from the font metrics, less the scroll offsets. The order counts: the
// caption edge builds on the left edge, and the first line and the rack names build on the top.
ResourceTableGeometry MeasureResourceTable(const ResourceTableMetrics& m, int offsetX, int offsetY,
                                           bool printing) {
    // The halves are whole numbers, as the metrics are.
    const int halfLeading = m.internalLeading / 2;
    const int halfHeight = m.height / 2;
    ResourceTableGeometry g;
    g.printing = printing;
    // With a height of 16 and an internal leading of 3 this is 24 + 1 = 25.
    g.rowHeight = static_cast<int>(1.5 * m.height + halfLeading);
    // An average character width of 7 gives 77 on screen and, cut from 115.5, 115 in print.
    g.columnWidth = printing ? static_cast<int>(16.5 * m.aveCharWidth) : 11 * m.aveCharWidth;
    g.left = (5 * m.titleWidth) / 7 - offsetX + 3 - (printing ? g.columnWidth / 3 : 0);
    const int y0 = printing ? static_cast<int>(2 * m.height - offsetY * 5 / 9) : 2 * m.height - 40 - offsetY;
    g.top = y0 + 3 * m.titleHeight;
    g.captionLeft = g.left - (m.captionWidth + (printing ? m.maxCharWidth / 5 : m.maxCharWidth));
    if (!printing) {
        // The scroll range starts at the view's left edge, so a caption left of it could never be read.
        const int shift = std::max(0, ResourceTableScreenMargin - (g.captionLeft + offsetX));
        // Both edges move together, so the gap between captions and values stays as it was. The
        // scroll offset was added back before the test, so the shift does not change while
        // scrolling.
        g.left += shift;
        g.captionLeft += shift;
    }
    g.firstLine = static_cast<int>(g.top + halfHeight + 1.5 * m.externalLeading - 1);
    // Puts the rack names about one row above the top of the values.
    g.rackNameY = static_cast<int>(g.top - (1.5 * m.height + halfLeading) + m.internalLeading + 2);
    return g;
}

} // namespace TSLY::Presentation
