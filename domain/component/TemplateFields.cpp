#include "domain/component/TemplateFields.h"

namespace TSLY::Domain::Component::TemplateFields {

// TODO: the typed catalogue rows are not built yet; until they are, every template field
// reads as empty or 0, as a missing field does.

std::string Text(const CTComponent*, const char*) {
    return {};
}
int Int(const CTComponent*, const char*) {
    return 0;
}
float Float(const CTComponent*, const char*) {
    return 0.0f;
}
unsigned HeightUnits(const CTComponent*) {
    return 0;
}

float DevicePower(const CTBasicDevice*) {
    return 0.0f;
}
float DevicePowerCapacity(const CTBasicDevice*) {
    return 0.0f;
}
float DeviceCurrentCapacity(const CTBasicDevice*) {
    return 0.0f;
}
float DeviceCurrent(const CTBasicDevice*, int) {
    return 0.0f;
}
int DeviceVoltage(const CTBasicDevice*) {
    return 0;
}
int DeviceRedundancy(const CTBasicDevice*) {
    return 0;
}
int DeviceInputs(const CTBasicDevice*) {
    return 0;
}

std::string Text(const CTConnector*, const char*) {
    return {};
}
int Int(const CTConnector*, const char*) {
    return 0;
}
std::string ConnectorType(const CTConnector*) {
    return {};
}
std::string MatchCount(const CTConnector*) {
    return {};
}
std::string ShortName(const CTConnector*) {
    return {};
}

std::string Text(const CTPlugElement*, const char*) {
    return {};
}
float Float(const CTPlugElement*, const char*) {
    return 0.0f;
}

double PositionOffset(int code, double length) {
    static constexpr double fractions[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    if (code < 1 || code > 5)
        return 0.0;
    return fractions[code - 1] * length;
}

} // namespace TSLY::Domain::Component::TemplateFields
