#pragma once
// Field reads of the catalogue rows the component model keeps: every read of a template,
// device record, connector row or cable row goes through here. A missing row reads as
// empty or 0.
#include <string>

namespace TSLY::Services::Database {
class CTBasicDevice;
class CTComponent;
class CTConnector;
class CTPlugElement;
} // namespace TSLY::Services::Database

namespace TSLY::Domain::Component::TemplateFields {

using Services::Database::CTBasicDevice;
using Services::Database::CTComponent;
using Services::Database::CTConnector;
using Services::Database::CTPlugElement;

std::string Text(const CTComponent* row, const char* field);
int Int(const CTComponent* row, const char* field);
float Float(const CTComponent* row, const char* field);
// The template's height in rack units, taken as unsigned.
unsigned HeightUnits(const CTComponent* row);
int IconIndex(const CTComponent* row);
// Cables and adapters only; 0 and empty for other templates.
float CableLength(const CTComponent* row);
std::string OptionPartNumber(const CTComponent* row);

// The device record's power data.
float DevicePower(const CTBasicDevice* row);
float DevicePowerCapacity(const CTBasicDevice* row);
float DeviceCurrentCapacity(const CTBasicDevice* row);
// The current for a voltage code (100 low, 200 high); 0 for any other code.
float DeviceCurrent(const CTBasicDevice* row, int voltage);
int DeviceVoltage(const CTBasicDevice* row);
int DeviceRedundancy(const CTBasicDevice* row);
int DeviceInputs(const CTBasicDevice* row);

std::string Text(const CTConnector* row, const char* field);
int Int(const CTConnector* row, const char* field);
// The "cnttyp" and "matchcnt" of the row's first connector type; empty without one.
std::string ConnectorType(const CTConnector* row);
std::string MatchCount(const CTConnector* row);

std::string Text(const CTPlugElement* row, const char* field);
float Float(const CTPlugElement* row, const char* field);

// Offset of a position code (1 start ... 5 end) along a length; 0 for any other code.
double PositionOffset(int code, double length);

} // namespace TSLY::Domain::Component::TemplateFields
