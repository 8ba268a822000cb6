#pragma once
// The fields that the typed rows (templates) read as numbers. A table whose template makes such
// rows and declares one of these fields with a type the read does not take would have every
// read of it raise: such a table is refused when it loads, not when a caller asks.
#include <string>

namespace TSLY::Services::Database {

class CTDdl;

// True when every field the rows of the definition's template read as a number is, where the
// definition declares it, of a type that read takes (int or long for an int read, float or
// double for a float read). Otherwise logs each field that is not (level 5) and answers false.
bool TemplateFieldsFit(const CTDdl& ddl);

} // namespace TSLY::Services::Database
