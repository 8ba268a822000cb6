/*
 * Reads catalogue rows for the component model and turns a missing row into an empty or zero
 * value. The overloads pass generic text and number reads to three row helpers, which work on the
 * rows' common base class; the number reads there run under a guard that turns a type exception
 * into zero. The device reads call their getters directly.
 */
#include "domain/component/TemplateFields.h"

#include "database/CTBasicDevice.h"
#include "database/CTComponent.h"
#include "database/CTConnector.h"
#include "database/CTPlugElement.h"
#include "database/CTXmlException.h"

namespace TSLY::Domain::Component::TemplateFields {

using Services::Database::CTXmlBase;
using Services::Database::CTXmlException;

namespace {

// A field declared with another type raises; the row has logged it, and the model reads 0.
template <typename Read> auto Guarded(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const CTXmlException&) {
        // Value-initialises the type the trailing decltype names, so an int read gives 0 and a
        // float read 0.0f; plain return type deduction could not take bare braces.
        return {};
    }
}

std::string RowText(const CTXmlBase* row, const char* field) {
    return row ? row->GetValue(field) : std::string();
}

int RowInt(const CTXmlBase* row, const char* field) {
    return row ? Guarded([&] { return row->GetIntValue(field); }) : 0;
}

float RowFloat(const CTXmlBase* row, const char* field) {
    return row ? Guarded([&] { return row->GetFloatValue(field); }) : 0.0f;
}

} // namespace

std::string Text(const CTComponent* row, const char* field) {
    // The row converts to its base class here, which needs the full class from the includes; a
    // null row stays null and is caught in the helper.
    return RowText(row, field);
}
int Int(const CTComponent* row, const char* field) {
    return RowInt(row, field);
}
float Float(const CTComponent* row, const char* field) {
    return RowFloat(row, field);
}
unsigned HeightUnits(const CTComponent* row) {
    // The cast stands outside the guard, so the guard's fallback has the getter's own type and
    // becomes 0u afterwards.
    return row ? static_cast<unsigned>(Guarded([&] { return row->GetHeightUnits(); })) : 0u;
}

int IconIndex(const CTComponent* row) {
    return row ? Guarded([&] { return row->GetIconIndex(); }) : 0;
}
float CableLength(const CTComponent* row) {
    return row ? Guarded([&] { return row->GetCableLength(); }) : 0.0f;
}
std::string OptionPartNumber(const CTComponent* row) {
    return row ? row->GetOptionPartNumber() : std::string();
}

float DevicePower(const CTBasicDevice* row) {
    return row ? row->GetPower() : 0.0f;
}
float DevicePowerCapacity(const CTBasicDevice* row) {
    return row ? row->GetPowerCapacity() : 0.0f;
}
float DeviceCurrentCapacity(const CTBasicDevice* row) {
    return row ? row->GetCurrentCapacity() : 0.0f;
}
float DeviceCurrent(const CTBasicDevice* row, int voltage) {
    return row ? row->GetVoltageValue(voltage) : 0.0f;
}
int DeviceVoltage(const CTBasicDevice* row) {
    return row ? row->GetVoltage() : 0;
}
int DeviceRedundancy(const CTBasicDevice* row) {
    return row ? row->GetRedundancy() : 0;
}
int DeviceInputs(const CTBasicDevice* row) {
    return row ? row->GetInputs() : 0;
}

std::string Text(const CTConnector* row, const char* field) {
    return RowText(row, field);
}
int Int(const CTConnector* row, const char* field) {
    return RowInt(row, field);
}
std::string ConnectorType(const CTConnector* row) {
    return row ? row->GetConnectorType() : std::string();
}
std::string MatchCount(const CTConnector* row) {
    return row ? row->GetMatchCount() : std::string();
}

std::string Text(const CTPlugElement* row, const char* field) {
    return RowText(row, field);
}
float Float(const CTPlugElement* row, const char* field) {
    return RowFloat(row, field);
}

double PositionOffset(int code, double length) {
    static constexpr double fractions[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    if (code < 1 || code > 5)
        return 0.0;
    // Codes start at 1, hence the minus one: code 4 along a length of 200 gives 0.75 * 200 = 150.
    // Code 1 and a code outside 1 to 5 both give 0, so the result does not tell them apart.
    return fractions[code - 1] * length;
}

} // namespace TSLY::Domain::Component::TemplateFields
