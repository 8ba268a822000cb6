/*
 * Checks a table definition against the numeric reads its template's rows make. The template name
 * selects one or more of the field lists below, and Check looks up each listed field in the
 * definition and compares its type code with the read. Each mismatch is logged and the check goes
 * on, so one load reports them all. A template that matches no list passes unchecked.
 */
#include "database/TemplateFields.h"

#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"

#include <initializer_list>
#include <string_view>

namespace TSLY::Services::Database {

namespace {

enum class Read { Int, Float };

// One field and the way rows read it. The lists stay apart by kind of row because a name can
// differ in its read: posh is a float for a component but an int for a connector.
struct NumberField {
    const char* name;
    Read read;
};

// CTBase: icon, status and nomenclature numbers of every catalogue part.
constexpr NumberField PART_FIELDS[] = {{"iconidx", Read::Int},
                                       {"iconidxw", Read::Int},
                                       {"statusext", Read::Int},
                                       {"statusint", Read::Int},
                                       {"nomm", Read::Int}};

// CTComponent: sizes, weights, clearances, pivots, positions, display flags, memory modes and the
// power data of its device record.
constexpr NumberField COMPONENT_FIELDS[] = {
    {"h", Read::Float},        {"w", Read::Float},
    {"d", Read::Float},        {"wght", Read::Float},
    {"cgw", Read::Float},      {"cgh", Read::Float},
    {"cgd", Read::Float},      {"lftclr", Read::Float},
    {"rghtclr", Read::Float},  {"rearclr", Read::Float},
    {"frntclr", Read::Float},  {"fwrext", Read::Float},
    {"wghtcap", Read::Float},  {"dynwtcap", Read::Float},
    {"pivfrnt", Read::Float},  {"pivbck", Read::Float},
    {"pivrght", Read::Float},  {"pivleft", Read::Float},
    {"pivv", Read::Float},     {"pivstab", Read::Float},
    {"plcmtadj", Read::Float}, {"posw", Read::Float},
    {"posh", Read::Float},     {"posd", Read::Float},
    {"pwr", Read::Float},      {"pwrcap", Read::Float},
    {"curcap", Read::Float},   {"hivolcur", Read::Float},
    {"lovolcur", Read::Float}, {"hu", Read::Int},
    {"eiadpos", Read::Int},    {"eiahpos", Read::Int},
    {"eialpos", Read::Int},    {"base", Read::Int},
    {"armtyp", Read::Int},     {"hidexplr", Read::Int},
    {"hdprnloc", Read::Int},   {"hdguiloc", Read::Int},
    {"ptyp", Read::Int},       {"rckrtyp", Read::Int},
    {"memintleav", Read::Int}, {"memopt", Read::Int},
    {"mempref", Read::Int},    {"pwrrdtyp", Read::Int},
    {"n", Read::Int},          {"REPLACE_WITH_ADECUATE_TAG_LATER", Read::Int}};

// CTPlugElement: the cable's length, type and route type.
constexpr NumberField CABLE_FIELDS[] = {
    {"cbllen", Read::Float}, {"cbltyp", Read::Int}, {"cblrtyp", Read::Int}};

// CTConnector: its position codes.
constexpr NumberField CONNECTOR_FIELDS[] = {{"posh", Read::Int}, {"posw", Read::Int}, {"posd", Read::Int}};

// CTEmptySpace: the orientation.
constexpr NumberField SPACE_FIELDS[] = {{"base", Read::Int}};

// There is no crossing between the two groups: hu, an int read, fails when declared float (code
// 3), and cbllen, a float read, fails when declared int (code 1). Any other code fits neither
// read.
bool Takes(Read read, int typeCode) {
    // Type codes of CTField: 1 int, 2 long, 3 float, 4 double.
    return read == Read::Int ? typeCode == 1 || typeCode == 2 : typeCode == 3 || typeCode == 4;
}

// N comes from the array itself, so an entry added to a list is checked with no count to update.
template <std::size_t N> bool Check(const CTDdl& ddl, const NumberField (&fields)[N]) {
    bool fit = true;
    for (const NumberField& number : fields) {
        // Looked up in lower case, which changes just the one list name written in capitals.
        const auto* found = ddl.GetFieldMap().Lookup(ToLower(number.name));
        const CTField* field = found ? found->get() : nullptr;
        // A field the table does not declare is no mismatch; only a declared one of the wrong type
        // is.
        if (!field || Takes(number.read, field->GetTypeCode()))
            continue;
        CBriselLog::GetInstance()->LogPrintf(
            LEVEL_FATAL,
            "CTDdl::VerifyDdl. Field [%s] of table %s is declared [%s]; template %s reads it as %s.",
            field->GetShortName().c_str(), ddl.GetName().c_str(), field->GetType().c_str(),
            ddl.GetTemplate().c_str(), number.read == Read::Int ? "int" : "float");
        fit = false;
    }
    return fit;
}

// Whole names are compared, letter case aside, so CTConnector does not match CTConnectorType.
bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    for (std::string_view candidate : names)
        if (EqualsNoCase(name, candidate))
            return true;
    return false;
}

} // namespace

// The lists add up by template: CTPlugElement is checked against the part, component and cable
// lists, CTEmptySpace against part and space, CTConnectorType against part alone, and CTConnector
// against its own list alone.
bool TemplateFieldsFit(const CTDdl& ddl) {
    const std::string& name = ddl.GetTemplate();
    const bool component =
        IsOneOf(name, {"CTComponent", "CTContainer", "CTPlugElement", "CTCompartment", "CTGroup"});
    bool fit = true;
    // Check stands before fit in each of these steps: the other way round, an earlier failure
    // would skip the call and its log lines.
    if (component || IsOneOf(name, {"CTConnectorType", "CTEmptySpace"}))
        fit = Check(ddl, PART_FIELDS) && fit;
    if (component)
        fit = Check(ddl, COMPONENT_FIELDS) && fit;
    if (EqualsNoCase(name, "CTPlugElement"))
        fit = Check(ddl, CABLE_FIELDS) && fit;
    if (EqualsNoCase(name, "CTConnector"))
        fit = Check(ddl, CONNECTOR_FIELDS) && fit;
    if (EqualsNoCase(name, "CTEmptySpace"))
        fit = Check(ddl, SPACE_FIELDS) && fit;
    return fit;
}

} // namespace TSLY::Services::Database
