/*
 * Sets up component rows from their catalogue fields and answers questions about size, memory
 * modes, images and related components. InitDevices fills the power and connector record of the
 * rows and shares equal connector lists between neighbours. LinkAssociations walks the quantity
 * rows and hands the cables and adapters they name to that record, which needs its database set by
 * InitDevice first. The getters mostly read the fields afresh, while the associated components are
 * gathered once and kept.
 */
#include "database/CTComponent.h"

#include "database/CTEmptySpace.h"
#include "database/TextUtil.h"
#include "foundation/Globals.h"
#include "foundation/NumberText.h"
#include "platform/CompInfoFile.h"

#include <charconv>
#include <cmath>

namespace TSLY::Services::Database {

namespace {
// "%4.4f" without the user's decimal separator: the file is read on any machine.
std::string Fixed4(float value) {
    return TSLY::FormatFixed(static_cast<double>(value), 4, 4);
}

// The last matching bit of the list wins: catalogue rows with several bits set rely on it.
int PickBits(int value, std::initializer_list<std::pair<int, int>> tests) {
    // With 0x600, the tests {0x200, 2}, {0x400, 3} give 3: both bits match and the later test
    // overwrites the earlier. No matching bit gives -1, the same answer the callers give for a
    // missing field.
    int result = -1;
    for (const auto& [bit, mode] : tests)
        if (value & bit)
            result = mode;
    return result;
}
} // namespace

CTComponent::CTComponent() = default;

CTComponent::~CTComponent() = default;

void CTComponent::InitDevices(CDatabase* database, CTXmlDb* table, const CTOwnedRows& rows) {
    const CTBasicDevice* previous = nullptr;
    for (const auto& row : rows) {
        row->InitDevice(database, table);
        auto* component = dynamic_cast<CTComponent*>(row.get());
        if (!component)
            continue;
        // Only the component just before is compared, which keeps the pass linear. In a run of
        // equal lists, all end up with the first one's; a row of another class in between does not
        // end the run.
        if (previous)
            component->m_device.ShareConnectorsWith(*previous);
        previous = &component->m_device;
    }
}

void CTComponent::InitDevice(CDatabase* database, CTXmlDb* table) {
    CTBase::InitDevice(database, table);
    m_device.SetDatabase(database);
    m_device.SetPower(Float(NumberFields::ComponentFloat("pwr")));
    m_device.SetPowerCapacity(Float(NumberFields::ComponentFloat("pwrcap")));
    m_device.SetCurrentCapacity(Float(NumberFields::ComponentFloat("curcap")));
    m_device.SetHighVoltageCurrent(Float(NumberFields::ComponentFloat("hivolcur")));
    m_device.SetLowVoltageCurrent(Float(NumberFields::ComponentFloat("lovolcur")));
    m_device.SetRedundancy(Int(NumberFields::ComponentInt("pwrrdtyp")));
    m_device.SetInputs(Int(NumberFields::ComponentInt("n")));
    m_device.SetVoltageType(GetValue("volttyp"));
    m_device.SetConnectors(GetListField("Connector"));
}

void CTComponent::LinkAssociations(CDatabase*, CTXmlDb*) {
    // The names as the foreign rows are kept, in lower case: every row of the catalogue
    // passes here, and none should pay for a copy of them.
    static const std::string cablesQuantity = "cablesquantity";
    static const std::string cablesAssociated = "cablesassociated";
    static const std::string adaptersQuantity = "adaptersquantity";
    static const std::string adaptersAssociated = "adaptersassociated";
    const CTRowList* adapterRows = FindListField(adaptersQuantity);
    // Whether the row brings adapters decides which match map both calls below use, so its cables
    // too are then looked up among the matches with adapters.
    const bool adapters = adapterRows && !adapterRows->empty();
    LinkQuantities(FindListField(cablesQuantity), cablesAssociated, adapters);
    // Linked after the cables, so a part named in both lists keeps the quantity given here.
    LinkQuantities(adapterRows, adaptersAssociated, adapters);
}

void CTComponent::LinkAssociatedParts(const std::string& quantityReference,
                                      const std::string& partReference) {
    const CTRowList* adapterRows = GetListField("AdaptersQuantity");
    LinkQuantities(GetListField(quantityReference), ToLower(partReference),
                   adapterRows && !adapterRows->empty());
}

void CTComponent::LinkQuantities(const CTRowList* quantities, const std::string& lowerPartReference,
                                 bool adapters) {
    if (!quantities)
        return;
    // The "qty" of a quantity row counts for each active part it names: a row with 2 and parts A
    // and B stores 2 for both.
    for (CTXmlBase* quantity : *quantities)
        if (quantity)
            m_device.AddAssociatedParts(quantity->FindListField(lowerPartReference),
                                        quantity->GetIntValue("qty"), adapters);
}

void CTComponent::LogCenterOfGravity() {
    using TSLY::Platform::WriteCompInfo;
    using TSLY::Platform::WriteCompInfoNewLine;
    WriteCompInfo("Height: " + Fixed4(Float(NumberFields::ComponentFloat("h"))) + "\n");
    WriteCompInfo("Width: " + Fixed4(Float(NumberFields::ComponentFloat("w"))) + "\n");
    WriteCompInfo("Depth: " + Fixed4(Float(NumberFields::ComponentFloat("d"))) + "\n");
    WriteCompInfoNewLine();
    WriteCompInfo("Weight: " + Fixed4(Float(NumberFields::ComponentFloat("wght"))) + "\n");
    WriteCompInfoNewLine();
    WriteCompInfo("CoGx: " + Fixed4(Float(NumberFields::ComponentFloat("cgw"))) + "\n");
    WriteCompInfo("CoGy: " + Fixed4(Float(NumberFields::ComponentFloat("cgh"))) + "\n");
    WriteCompInfo("CoGz: " + Fixed4(Float(NumberFields::ComponentFloat("cgd"))) + "\n");
    WriteCompInfoNewLine();
    WriteCompInfo("Forward Extension: " + Fixed4(Float(NumberFields::ComponentFloat("fwrext"))) + "\n");
    WriteCompInfoNewLine();
}

int CTComponent::GetHeightUnits() const {
    if (HasField("hu"))
        return Int(NumberFields::ComponentInt("hu"));
    // Whole rack units, rounded up, but a height less than 0.01 mm over a whole number of
    // units counts no further unit.
    const double height = Float(NumberFields::ComponentFloat("h"));
    // 44.45 mm gives about 1.9998 and counts 1 unit; 45 mm gives about 2.012 and counts 2. Adding
    // slightly less than a whole unit before the fraction is dropped is what rounds up.
    return ClampToInt((height + 44.44) * (1.0 / 44.45));
}

bool CTComponent::HasCustomName() const {
    return HasField("cstmName") && GetValue("cstmName") == "true";
}

int CTComponent::GetMemoryInterleaving() const {
    if (!HasField("memintleav"))
        return -1;
    return PickBits(Int(NumberFields::ComponentInt("memintleav")), {{0x200, 2}, {0x400, 3}});
}

int CTComponent::GetMemoryOption() const {
    if (!HasField("memopt"))
        return -1;
    return PickBits(Int(NumberFields::ComponentInt("memopt")),
                    {{0x1000, 1}, {0x200, 2}, {0x400, 3}, {0x800, 4}});
}

int CTComponent::GetMemoryPreference() const {
    if (!HasField("mempref"))
        return -1;
    // 0x800 stands last here and so wins over the others: 0xA00 gives 1, while the same bits in
    // GetMemoryOption give 4.
    return PickBits(Int(NumberFields::ComponentInt("mempref")), {{0x200, 2}, {0x400, 3}, {0x800, 1}});
}

int CTComponent::GetPlaceholderTag() const {
    if (!HasField("REPLACE_WITH_ADECUATE_TAG_LATER"))
        return -1;
    return Int(NumberFields::ComponentInt("REPLACE_WITH_ADECUATE_TAG_LATER"));
}

std::string CTComponent::GetBitmapName(int which) const {
    if (which == 1)
        return GetValue("bmpnm2");
    if (which == 2)
        return GetValue("bmpnm1");
    return GetValue("bmpnm");
}

bool CTComponent::IsDrawable() const {
    return EqualsNoCase(GetValue("isdrwbl"), "true");
}

namespace {
// Six pixels per rack unit, rounded; a size the catalogue gets wrong (negative, huge, not a
// number) still asks for a bitmap that can be made.
int ImagePixels(float millimetres) {
    // 88.9 mm gives 12.5 here, so 12 pixels once the fraction is cut off.
    const double pixels = static_cast<double>(millimetres) * 6 / 44.45 + 0.5;
    // Both limits are tested before the cast, since converting a NaN or a value outside the range
    // of int is undefined in C++.
    if (std::isnan(pixels) || pixels < 0)
        return 0;
    return pixels > CTComponent::kMaxImagePixels ? CTComponent::kMaxImagePixels : static_cast<int>(pixels);
}
} // namespace

int CTComponent::GetImageWidthPixels() const {
    return ImagePixels(Float(NumberFields::ComponentFloat("w")));
}

int CTComponent::GetImageHeightPixels() const {
    return ImagePixels(Float(NumberFields::ComponentFloat("h")));
}

bool CTComponent::IsStandard() const {
    // A number shorter than three characters is taken whole, and an empty one raises nothing,
    // since substr starts at 0. An entry of the prefix list can match only if it is in lower case.
    const std::string prefix = ToLower(GetPartNumber(0).substr(0, 3));
    for (std::string_view standard : STANDARD_PART_PREFIXES)
        if (prefix == standard)
            return true;
    return false;
}

const CTComponent::ComponentList& CTComponent::GetAssociatedComponents() {
    // The flag, not the list's size, marks the gathering as done, so a component with none is not
    // searched again. Rows linked after the first call do not show up.
    if (!m_bAssociatedLoaded) {
        m_associated.clear();
        if (const CTRowList* rows = GetListField("ComponentAssociated"))
            for (CTXmlBase* row : *rows)
                if (auto* component = dynamic_cast<CTComponent*>(row))
                    m_associated.push_back(component);
        m_bAssociatedLoaded = true;
    }
    return m_associated;
}

CTEmptySpace* CTComponent::GetEmptySpaces() const {
    const CTRowList* rows = GetListField("EmptySpaces");
    if (!rows || rows->empty())
        return nullptr;
    // Only the first row counts; one of another class gives null, like an empty list.
    return dynamic_cast<CTEmptySpace*>(rows->front());
}

} // namespace TSLY::Services::Database
