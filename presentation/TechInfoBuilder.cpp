/*
 * Builds the lines of technical information for one database row. The constructor groups the row's
 * associated parts by table and then picks the compartments whose capacities are summed. Build
 * walks the data items of the row's technical information record and adds notes, computed values
 * and fixed texts in their order. Evaluate computes a value from its method name. CategorySummary
 * leaves sizes, units and counts in m_values, and some later methods read them from there, so the
 * order of evaluation matters.
 */
#include "presentation/TechInfoBuilder.h"

#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "database/CTBase.h"
#include "database/CTCompartment.h"
#include "database/CTComponent.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace TSLY::Presentation::Information {

using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTBase;
using TSLY::Services::Database::CTComponent;
using TSLY::Services::Database::CTXmlBase;

namespace {

// The capacity methods: the compartment field each one sums.
const std::pair<const char*, const char*> SLOT_METHODS[] = {
    {"GetMemoryMaxSlots", "memSlots"}, {"GetProcessorMaxSlots", "procSlots"}, {"GetHDDMaxBays", "hddBays"},
    {"GetMaxPci", "pciSlots"},         {"GetPUSMaxBays", "psuBays"},          {"GetQXBays", "maxQXBays"},
    {"GetQXModBays", "maxQXModBays"}};

// The motherboard's fields a method reads.
const std::pair<const char*, const char*> MOTHERBOARD_METHODS[] = {
    {"GetOBCtrl", "obctrl"}, {"GetOBNet", "obnet"}, {"GetFHPci", "fhpci"}, {"GetHHPci", "hhpci"}};

const char* const MOTHERBOARDS = "Motherboards";

// An unknown table gives an empty list, the same as a key without rows, so callers test only for
// empty.
std::vector<CTXmlBase*> RowsByKey(const std::string& table, const std::string& key) {
    std::vector<CTXmlBase*> rows;
    if (auto* xml = CDatabase::GetInstance()->FindXmlTable(table))
        xml->FindByKey("pKey", key, &rows);
    return rows;
}

// A field's value as a number, whatever its declared type; 0 when it is none.
double Number(const CTXmlBase& row, const std::string& field) {
    const std::string text = row.GetValue(field);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "16" gives 16, while "16 GB", an empty text, "inf" and
    // "nan" all give 0.
    return end && end != text.c_str() && *end == '\0' && std::isfinite(value) ? value : 0.0;
}

std::string Note(const std::string& name) {
    std::string text;
    if (auto* notes = TSLY::Services::Database::CNoteList::GetInstance())
        notes->GetNote(name, text);
    return text;
}

} // namespace

// Everything the other methods read from m_categories and m_compartments is filled here, before
// the first Evaluate.
CTechInfoBuilder::CTechInfoBuilder(CTBase& row) : m_row(row) {
    GroupAssociations();
}

// Kits never become a category of their own. Their member rows stand beside direct associations
// and are later read through the same fields, such as tbl, cid, famp and qty.
void CTechInfoBuilder::GroupAssociations() {
    const auto* associations = m_row.GetListField("ComponentAssociated");
    if (associations)
        for (CTXmlBase* association : *associations) {
            if (!association)
                continue;
            const std::string table = association->GetValue("tbl");
            if (table != "Kits") {
                m_categories[table].push_back(association);
                continue;
            }
            // A kit counts with its members, each in the category of its own table.
            for (const CTXmlBase* kit : RowsByKey("Kits", association->GetValue("cid")))
                for (CTXmlBase* member : RowsByKey("KitMembers", kit->GetValue("kitmk")))
                    m_categories[member->GetValue("tbl")].push_back(member);
        }
    // This must come after the grouping, since it looks for the board in the Motherboards
    // category, where a kit may have put it.
    SelectCompartmentSource();
}

// The first motherboard's compartments replace those of the row itself, because the slots then
// belong to the board. If the board's row is not found, the row's own compartments are used. A
// source that is no CTComponent leaves the list empty, and each capacity sum is then 0.
void CTechInfoBuilder::SelectCompartmentSource() {
    CTBase* source = &m_row;
    if (const Rows& boards = Category(MOTHERBOARDS); !boards.empty()) {
        const Rows named = ResolveAssociation(*boards.front());
        if (!named.empty())
            source = dynamic_cast<CTBase*>(named.front());
    }
    auto* component = dynamic_cast<CTComponent*>(source);
    if (const auto* compartments = component ? component->GetCompartments() : nullptr)
        m_compartments.assign(compartments->begin(), compartments->end());
}

CTechInfoBuilder::Rows CTechInfoBuilder::ResolveAssociation(const CTXmlBase& association) {
    return RowsByKey(association.GetValue("tbl"), association.GetValue("cid"));
}

// The static empty list lets a reference be returned for a category that does not exist, without
// adding one to the map.
const CTechInfoBuilder::Rows& CTechInfoBuilder::Category(const std::string& name) const {
    static const Rows none;
    const auto found = m_categories.find(name);
    return found == m_categories.end() ? none : found->second;
}

std::string CTechInfoBuilder::Stored(const std::string& name) const {
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::string() : found->second;
}

// Counts the associations that resolve to a row and shows the description of the last one, so two
// matches give "2 X " before that text. The line break is added even when nothing matches, so the
// result is never empty and Evaluate does not replace it with "0".
std::string CTechInfoBuilder::CategoryNames(const std::string& category, const std::string& slot) const {
    int count = 0;
    std::string description;
    for (const CTXmlBase* association : Category(category)) {
        // Either bit is enough: a statusint of 4, 8 or 12 passes, while 3 or a value that is no
        // number is passed over.
        if (!(static_cast<long long>(Number(*association, "statusint")) & (4 | 8)))
            continue;
        if (!slot.empty() && association->GetValue("famp") != slot)
            continue;
        const Rows named = ResolveAssociation(*association);
        if (named.empty())
            continue;
        description = named.front()->GetValue("desc");
        ++count;
    }
    return (count > 1 ? std::to_string(count) + " X " : std::string()) + description + "\n";
}

// Returns the description with its count and, as a side effect, stores the unit, total size and
// used slots under keys made from the category name. Each call overwrites the values of an earlier
// call for the same category.
std::string CTechInfoBuilder::CategorySummary(const std::string& category, const std::string& slot) {
    const Rows& associations = Category(category);
    int quantity = 0;
    int skipped = 0;
    double size = 0;
    std::string unit;
    std::string description;
    for (const CTXmlBase* association : associations) {
        // The slot is matched as part of famp, so "HDD_BAY" also accepts "HDD_BAY_1";
        // CategoryNames wants the whole text equal. Skipped entries are counted so that they can
        // be taken off the fallback quantity below.
        if (!slot.empty() && association->GetValue("famp").find(slot) == std::string::npos) {
            ++skipped;
            continue;
        }
        quantity += static_cast<int>(Number(*association, "qty"));
        for (const CTXmlBase* part : ResolveAssociation(*association)) {
            size += Number(*part, "size");
            unit = part->GetValue("su");
            description = part->GetValue("desc");
        }
    }
    // Stored before the change to MB below, so GetMaxMemory gets the unit of the parts and not
    // that of the converted total.
    m_values["Get" + category + "Units"] = unit;
    // Parts listed without quantities count one each.
    if (quantity < 1)
        quantity = static_cast<int>(associations.size()) - skipped;
    else
        size *= quantity;
    // A total below one unit is shown in the next smaller one: 0.5 becomes 512 MB. The cast below
    // cuts off decimals and would otherwise show 0.
    if (size < 1.0) {
        size *= 1024;
        unit = "MB";
    }
    m_values["Get" + category + "Size"] = std::to_string(static_cast<long long>(size)) + " " + unit;
    m_values["GetUsed" + category + "Slots"] = std::to_string(quantity);
    return (quantity > 1 ? std::to_string(quantity) + " X " : std::string()) + description;
}

// A missing board, row or field gives an empty text, which Evaluate shows as "0".
std::string CTechInfoBuilder::MotherboardValue(const std::string& field) const {
    const Rows& boards = Category(MOTHERBOARDS);
    if (boards.empty())
        return {};
    const Rows named = ResolveAssociation(*boards.front());
    if (named.empty() || !named.front()->HasField(field))
        return {};
    return named.front()->GetValue(field);
}

// Compartments without the field are passed over, and a value that is no number adds 0.
double CTechInfoBuilder::SumField(const std::string& field) const {
    double sum = 0;
    for (const auto* compartment : m_compartments)
        if (compartment && compartment->HasField(field))
            sum += Number(*compartment, field);
    return sum;
}

// GetMemorySize, GetUsedMemorySlots and the unit in GetMaxMemory come from what GetMemoryName
// stored, so GetMemoryName must be evaluated first. The power supply, disk and card counts run
// their own summary and need no such order. A name that matches nothing ends as "0".
std::string CTechInfoBuilder::Evaluate(const std::string& method) {
    std::string value;
    if (method == "GetName")
        value = m_row.GetName();
    else if (method == "GetUHeight") {
        const auto* component = dynamic_cast<CTComponent*>(&m_row);
        value = FormFactorText(m_row, component ? component->GetHeightUnits() : 0);
    } else if (method == "GetPartNumber")
        value = m_row.GetPartNumber(0);
    else if (method == "GetFamily")
        value = m_row.GetValue("fid");
    else if (method == "GetPrice") {
        std::string partNumber;
        CDatabase* database = CDatabase::GetInstance();
        database->FormatPrice(1, database->GetPrice(m_row.GetGlobalId(), partNumber, 1, 1, false), value);
    } else if (method == "GetSize")
        value = m_row.GetValue("base");
    else if (method == "GetHeader")
        value = m_row.GetPartNumber(0) + " - " + m_row.GetValue("fid");
    else if (method == "GetProcessorName")
        value = CategoryNames("Processors", {});
    else if (method == "GetOpticalName")
        value = CategoryNames("DiskDrives", "OPTICAL_BAY_1");
    else if (method == "GetQXName")
        value = CategoryNames("SpindaraOptions", "QX_MODULE_BAY_1");
    else if (method == "GetMemoryName")
        value = CategorySummary("Memory", {});
    else if (method == "GetMemorySize")
        value = Stored("GetMemorySize");
    else if (method == "GetUsedMemorySlots")
        value = Stored("GetUsedMemorySlots");
    else if (method == "GetUsedPowerSupplySlots") {
        CategorySummary("PowerSupply", {});
        value = Stored("GetUsedPowerSupplySlots");
    } else if (method == "GetUsedHDDBays") {
        // Called for what it stores, not for its result. The key below carries the table name
        // DiskDrives, not the name of the method.
        CategorySummary("DiskDrives", "HDD_BAY");
        value = Stored("GetUsedDiskDrivesSlots");
    } else if (method == "GetUsedPci") {
        CategorySummary("Cards", {});
        value = Stored("GetUsedCardsSlots");
    } else if (method == "GetMaxMemory")
        value = CapacityText(SumField("maxMem")) + " " + Stored("GetMemoryUnits");
    for (const auto& [name, field] : SLOT_METHODS)
        if (method == name)
            value = std::to_string(static_cast<long long>(SumField(field)));
    for (const auto& [name, field] : MOTHERBOARD_METHODS)
        if (method == name)
            value = MotherboardValue(field);
    // An empty value becomes "0", so a method always yields a line with some text.
    return value.empty() ? "0" : value;
}

// Adds nothing when the record, its infolst or its data items are missing. One item can add up to
// three lines, in this order: its note, its method's value and its fixed text.
void CTechInfoBuilder::Build(std::vector<InfoLine>& lines) {
    const CTXmlBase* info = CDatabase::GetInstance()->GetTechnicalInfoRow(m_row.GetValue("ti"));
    const auto* entries = info ? info->FindFieldValue("infolst") : nullptr;
    const auto* dataList = info ? info->FindFieldValue("datalst") : nullptr;
    const auto* items = dataList ? dataList->GetChildren("dataItm") : nullptr;
    if (!entries || !items)
        return;
    const auto* infoEntries = entries->GetChildren("info");
    for (const auto& item : *items) {
        const std::string style = item->GetAttributeValue("type");
        // A note that is not found or is empty adds no line, unlike a method.
        if (const std::string note = item->GetAttributeValue("desc"); !note.empty())
            if (std::string text = Note(note); !text.empty())
                lines.push_back({std::move(text), style});
        if (const std::string method = item->GetAttributeValue("mtd"); !method.empty())
            lines.push_back({Evaluate(method), style});
        const std::string source = item->GetAttributeValue("srcInf");
        if (source.empty() || !infoEntries)
            continue;
        for (const auto& entry : *infoEntries)
            if (entry->GetAttributeValue("valnm") == source) {
                // The style is the type of the entry found, not that of the item pointing to it.
                // Only the first entry with the name is used.
                lines.push_back({entry->GetAttributeValue("value"), entry->GetAttributeValue("type")});
                break;
            }
    }
}

} // namespace TSLY::Presentation::Information
