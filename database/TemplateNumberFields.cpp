/*
 * Compares a table definition with the NumberFields tables, the same ones that the compile-time
 * name functions draw on. The template name picks the tables that apply, and Check tests every
 * entry of each against the declared type code. A field added to one of those tables is therefore
 * checked here without a change to this code.
 */
#include "database/TemplateNumberFields.h"

#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"

#include <initializer_list>
#include <string_view>

namespace TSLY::Services::Database {

namespace {

bool Takes(NumberRead read, int typeCode) {
    // Type codes of CTField: 1 int, 2 long, 3 float, 4 double.
    return read == NumberRead::Int ? typeCode == 1 || typeCode == 2 : typeCode == 3 || typeCode == 4;
}

template <std::size_t N> bool Check(const CTDdl& ddl, const NumberField (&fields)[N]) {
    bool fit = true;
    for (const NumberField& number : fields) {
        // Two steps to a field: the lookup may find no entry, and the entry's pointer may be null;
        // both count as not declared.
        const auto* found = ddl.GetFieldMap().Lookup(ToLower(number.name));
        const CTField* field = found ? found->get() : nullptr;
        if (!field || Takes(number.read, field->GetTypeCode()))
            continue;
        CBriselLog::GetInstance()->LogPrintf(
            LEVEL_FATAL,
            "CTDdl::VerifyDdl. Field [%s] of table %s is declared [%s]; template %s reads it as %s.",
            field->GetShortName().c_str(), ddl.GetName().c_str(), field->GetType().c_str(),
            ddl.GetTemplate().c_str(), number.read == NumberRead::Int ? "int" : "float");
        // No early return, so that every misfit of the table is logged in one load.
        fit = false;
    }
    return fit;
}

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    for (std::string_view candidate : names)
        if (EqualsNoCase(name, candidate))
            return true;
    return false;
}

} // namespace

bool NumberFieldsFit(const CTDdl& ddl) {
    const std::string& name = ddl.GetTemplate();
    const bool component =
        IsOneOf(name, {"CTComponent", "CTContainer", "CTPlugElement", "CTCompartment", "CTGroup"});
    bool fit = true;
    // Check is called first so that it runs, and logs, even when fit is already false.
    if (component || IsOneOf(name, {"CTConnectorType", "CTEmptySpace"}))
        fit = Check(ddl, NumberFields::PART) && fit;
    if (component)
        fit = Check(ddl, NumberFields::COMPONENT) && fit;
    if (EqualsNoCase(name, "CTPlugElement"))
        fit = Check(ddl, NumberFields::CABLE) && fit;
    if (EqualsNoCase(name, "CTConnector"))
        fit = Check(ddl, NumberFields::CONNECTOR) && fit;
    if (EqualsNoCase(name, "CTEmptySpace"))
        fit = Check(ddl, NumberFields::SPACE) && fit;
    // Still true for a template that none of the conditions names.
    return fit;
}

} // namespace TSLY::Services::Database
