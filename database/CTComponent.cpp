#include "database/CTComponent.h"

#include "database/CTDdl.h"
#include "database/CTEmptySpace.h"
#include "database/CTField.h"
#include "database/CTXmlException.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/Globals.h"
#include "foundation/NumberText.h"
#include "platform/CompInfoFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace TSLY::Services::Database {

namespace {
// "%4.4f" without the user's decimal separator: the file is read on any machine.
std::string Fixed4(float value) {
    return TSLY::FormatFixed(static_cast<double>(value), 4, 4);
}

// The last matching bit of the list wins: catalogue rows with several bits set rely on it.
int PickBits(int value, std::initializer_list<std::pair<int, int>> tests) {
    int result = -1;
    for (const auto& [bit, mode] : tests)
        if (value & bit)
            result = mode;
    return result;
}
} // namespace

namespace {
// The fields InitDevice reads, and where a definition keeps them.
enum DeviceField {
    kPower,
    kPowerCapacity,
    kCurrentCapacity,
    kHighVoltageCurrent,
    kLowVoltageCurrent,
    kRedundancy,
    kInputs,
    kVoltageType,
    kDeviceFieldCount
};

const std::string& DeviceFieldName(int field) {
    static const std::string names[kDeviceFieldCount] = {"pwr",      "pwrcap",   "curcap", "hivolcur",
                                                         "lovolcur", "pwrrdtyp", "n",      "volttyp"};
    return names[field];
}

struct DeviceFields {
    explicit DeviceFields(const CTDdl* definition) : ddl(definition) {
        for (int i = 0; i < kDeviceFieldCount; ++i) {
            const CTField* field = ddl->GetField(DeviceFieldName(i));
            position[i] = ddl->GetFieldPosition(DeviceFieldName(i));
            type[i] = field ? field->GetTypeCode() : 0;
        }
    }
    const CTDdl* ddl;
    int position[kDeviceFieldCount] = {};
    int type[kDeviceFieldCount] = {};
};

// Set while InitDevices runs over the rows of one table.
thread_local const DeviceFields* t_pDeviceFields = nullptr;

// What GetDoubleValue / GetIntValue read (typeA, typeB: the type codes they take), trimmed;
// none without the field.
std::optional<std::string_view> TypedView(const CTXmlBase& row, const DeviceFields& fields, int field,
                                          int typeA, int typeB, const char* logFormat, const char* error) {
    const std::string& name = DeviceFieldName(field);
    const int position = fields.position[field];
    // A name without a place in the definition may still be a data field's.
    const auto text = row.FindValueAt(position, name);
    if (!text)
        return std::nullopt;
    const int type = fields.type[field];
    if (type != typeA && type != typeB) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, logFormat, name, fields.ddl->GetName());
        throw CTXmlException(FormatText(error, name.c_str()));
    }
    std::string_view trimmed = *text;
    while (!trimmed.empty() && IsBlank(trimmed.front()))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && IsBlank(trimmed.back()))
        trimmed.remove_suffix(1);
    return trimmed;
}

float DeviceFloat(const CTXmlBase& row, const DeviceFields& fields, int field) {
    const auto text = TypedView(row, fields, field, 3, 4,
                                "CTXmlBase::GetDoubleValue() %s field is not of double type in table %s",
                                "Field [%s] is not of type double");
    if (!text || text->empty())
        return 0.0f;
    // A whole number of a few digits is what the C library would read, exactly, without it.
    if (text->size() <= 15 &&
        std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int64_t whole = 0;
        for (char c : *text)
            whole = whole * 10 + (c - '0');
        return NarrowToFloat(static_cast<double>(whole));
    }
    return NarrowToFloat(ParseDoubleC(*text));
}

int DeviceInt(const CTXmlBase& row, const DeviceFields& fields, int field) {
    const auto text = TypedView(row, fields, field, 1, 2,
                                "CTXmlBase::GetIntValue() %s field is not of INT type in table %s",
                                "Field [%s] is not of type int");
    return text ? static_cast<int>(ParseLongC(*text)) : 0;
}
} // namespace

CTComponent::CTComponent() {
    m_nType = 3;
}

CTComponent::~CTComponent() = default;

void CTComponent::InitDevices(CDatabase* database, CTXmlDb* table, const CTOwnedRows& rows) {
    // Cleared however the loop ends: a refused field type throws.
    struct Scope {
        Scope() = default;
        ~Scope() { t_pDeviceFields = nullptr; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope;
    // The rows of a table share one definition: looked up again only where it changes.
    std::optional<DeviceFields> fields;
    for (const auto& row : rows) {
        if (const CTDdl* ddl = row->GetDdl(); ddl && (!fields || fields->ddl != ddl)) {
            fields.emplace(ddl);
            t_pDeviceFields = &*fields;
        }
        row->InitDevice(database, table);
    }
}

void CTComponent::InitDevice(CDatabase* database, CTXmlDb* table) {
    CTBase::InitDevice(database, table);
    m_device.SetDatabase(database);
    static const std::string connector = "connector";
    if (const DeviceFields* fields = t_pDeviceFields; fields && fields->ddl == GetDdl()) {
        // The same reads as below, in the same order, without a lookup by name.
        m_device.SetPower(DeviceFloat(*this, *fields, kPower));
        m_device.SetPowerCapacity(DeviceFloat(*this, *fields, kPowerCapacity));
        m_device.SetCurrentCapacity(DeviceFloat(*this, *fields, kCurrentCapacity));
        m_device.SetHighVoltageCurrent(DeviceFloat(*this, *fields, kHighVoltageCurrent));
        m_device.SetLowVoltageCurrent(DeviceFloat(*this, *fields, kLowVoltageCurrent));
        m_device.SetRedundancy(DeviceInt(*this, *fields, kRedundancy));
        m_device.SetInputs(DeviceInt(*this, *fields, kInputs));
        m_device.SetVoltageType(FindValueAt(fields->position[kVoltageType], DeviceFieldName(kVoltageType))
                                    .value_or(std::string_view()));
        m_device.SetConnectors(FindListField(connector));
        return;
    }
    m_device.SetPower(GetFloatValue("pwr"));
    m_device.SetPowerCapacity(GetFloatValue("pwrcap"));
    m_device.SetCurrentCapacity(GetFloatValue("curcap"));
    m_device.SetHighVoltageCurrent(GetFloatValue("hivolcur"));
    m_device.SetLowVoltageCurrent(GetFloatValue("lovolcur"));
    m_device.SetRedundancy(GetIntValue("pwrrdtyp"));
    m_device.SetInputs(GetIntValue("n"));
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
    const bool adapters = adapterRows && !adapterRows->empty();
    LinkQuantities(FindListField(cablesQuantity), cablesAssociated, adapters);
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
    for (CTXmlBase* quantity : *quantities)
        if (quantity)
            m_device.AddAssociatedParts(quantity->FindListField(lowerPartReference),
                                        quantity->GetIntValue("qty"), adapters);
}

void CTComponent::LogCenterOfGravity() {
    using TSLY::Platform::WriteCompInfo;
    using TSLY::Platform::WriteCompInfoNewLine;
    WriteCompInfo("Height: " + Fixed4(GetFloatValue("h")) + "\n");
    WriteCompInfo("Width: " + Fixed4(GetFloatValue("w")) + "\n");
    WriteCompInfo("Depth: " + Fixed4(GetFloatValue("d")) + "\n");
    WriteCompInfoNewLine();
    WriteCompInfo("Weight: " + Fixed4(GetFloatValue("wght")) + "\n");
    WriteCompInfoNewLine();
    WriteCompInfo("CoGx: " + Fixed4(GetFloatValue("cgw")) + "\n");
    WriteCompInfo("CoGy: " + Fixed4(GetFloatValue("cgh")) + "\n");
    WriteCompInfo("CoGz: " + Fixed4(GetFloatValue("cgd")) + "\n");
    WriteCompInfoNewLine();
    WriteCompInfo("Forward Extension: " + Fixed4(GetFloatValue("fwrext")) + "\n");
    WriteCompInfoNewLine();
}

int CTComponent::GetHeightUnits() const {
    if (HasField("hu"))
        return GetIntValue("hu");
    // Whole rack units, rounded up, but a height less than 0.01 mm over a whole number of
    // units counts no further unit.
    const double height = GetFloatValue("h");
    return ClampToInt((height + 44.44) * (1.0 / 44.45));
}

bool CTComponent::HasCustomName() const {
    return HasField("cstmName") && GetValue("cstmName") == "true";
}

int CTComponent::GetMemoryInterleaving() const {
    if (!HasField("memintleav"))
        return -1;
    return PickBits(GetIntValue("memintleav"), {{0x200, 2}, {0x400, 3}});
}

int CTComponent::GetMemoryOption() const {
    if (!HasField("memopt"))
        return -1;
    return PickBits(GetIntValue("memopt"), {{0x1000, 1}, {0x200, 2}, {0x400, 3}, {0x800, 4}});
}

int CTComponent::GetMemoryPreference() const {
    if (!HasField("mempref"))
        return -1;
    return PickBits(GetIntValue("mempref"), {{0x200, 2}, {0x400, 3}, {0x800, 1}});
}

int CTComponent::GetPlaceholderTag() const {
    if (!HasField("REPLACE_WITH_ADECUATE_TAG_LATER"))
        return -1;
    return GetIntValue("REPLACE_WITH_ADECUATE_TAG_LATER");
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
    const double pixels = static_cast<double>(millimetres) * 6 / 44.45 + 0.5;
    if (std::isnan(pixels) || pixels < 0)
        return 0;
    return pixels > CTComponent::kMaxImagePixels ? CTComponent::kMaxImagePixels : static_cast<int>(pixels);
}
} // namespace

int CTComponent::GetImageWidthPixels() const {
    return ImagePixels(GetFloatValue("w"));
}

int CTComponent::GetImageHeightPixels() const {
    return ImagePixels(GetFloatValue("h"));
}

bool CTComponent::IsStandard() const {
    const std::string prefix = ToLower(GetPartNumber(0).substr(0, 3));
    for (std::string_view standard : STANDARD_PART_PREFIXES)
        if (prefix == standard)
            return true;
    return false;
}

const CTComponent::ComponentList& CTComponent::GetAssociatedComponents() {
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
    return dynamic_cast<CTEmptySpace*>(rows->front());
}

} // namespace TSLY::Services::Database
