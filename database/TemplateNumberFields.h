#pragma once
// The fields that the typed rows (templates) read as numbers, one table for each kind of row. The
// rows read their numbers only through these tables (a name a table does not hold, or holds for
// the other read, does not compile), and the catalogue load checks each table it loads against
// them: a table whose template makes such rows and declares one of these fields with a type the
// read does not take would have every read of it raise, so it is refused when it loads.
#include <cstddef>
#include <string_view>

namespace TSLY::Services::Database {

class CTDdl;

enum class NumberRead { Int, Float };

struct NumberField {
    const char* name;
    NumberRead read;
};

// A field of a table, read the table's way.
template <NumberRead R> struct NumberName { const char* text; };
using IntName = NumberName<NumberRead::Int>;
using FloatName = NumberName<NumberRead::Float>;

namespace NumberFields {

// CTBase: icon, status and nomenclature numbers of every catalogue part.
inline constexpr NumberField PART[] = {{"iconidx", NumberRead::Int},
                                       {"iconidxw", NumberRead::Int},
                                       {"statusext", NumberRead::Int},
                                       {"statusint", NumberRead::Int},
                                       {"nomm", NumberRead::Int}};

// CTComponent: sizes, weights, clearances, pivots, positions, display flags, memory modes and the
// power data of its device record.
inline constexpr NumberField COMPONENT[] = {
    {"h", NumberRead::Float},        {"w", NumberRead::Float},
    {"d", NumberRead::Float},        {"wght", NumberRead::Float},
    {"cgw", NumberRead::Float},      {"cgh", NumberRead::Float},
    {"cgd", NumberRead::Float},      {"lftclr", NumberRead::Float},
    {"rghtclr", NumberRead::Float},  {"rearclr", NumberRead::Float},
    {"frntclr", NumberRead::Float},  {"fwrext", NumberRead::Float},
    {"wghtcap", NumberRead::Float},  {"dynwtcap", NumberRead::Float},
    {"pivfrnt", NumberRead::Float},  {"pivbck", NumberRead::Float},
    {"pivrght", NumberRead::Float},  {"pivleft", NumberRead::Float},
    {"pivv", NumberRead::Float},     {"pivstab", NumberRead::Float},
    {"plcmtadj", NumberRead::Float}, {"posw", NumberRead::Float},
    {"posh", NumberRead::Float},     {"posd", NumberRead::Float},
    {"pwr", NumberRead::Float},      {"pwrcap", NumberRead::Float},
    {"curcap", NumberRead::Float},   {"hivolcur", NumberRead::Float},
    {"lovolcur", NumberRead::Float}, {"hu", NumberRead::Int},
    {"eiadpos", NumberRead::Int},    {"eiahpos", NumberRead::Int},
    {"eialpos", NumberRead::Int},    {"base", NumberRead::Int},
    {"armtyp", NumberRead::Int},     {"hidexplr", NumberRead::Int},
    {"hdprnloc", NumberRead::Int},   {"hdguiloc", NumberRead::Int},
    {"ptyp", NumberRead::Int},       {"rckrtyp", NumberRead::Int},
    {"memintleav", NumberRead::Int}, {"memopt", NumberRead::Int},
    {"mempref", NumberRead::Int},    {"pwrrdtyp", NumberRead::Int},
    {"n", NumberRead::Int},          {"REPLACE_WITH_ADECUATE_TAG_LATER", NumberRead::Int}};

// CTPlugElement: the cable's length, type and route type.
inline constexpr NumberField CABLE[] = {
    {"cbllen", NumberRead::Float}, {"cbltyp", NumberRead::Int}, {"cblrtyp", NumberRead::Int}};

// CTConnector: its position codes.
inline constexpr NumberField CONNECTOR[] = {
    {"posh", NumberRead::Int}, {"posw", NumberRead::Int}, {"posd", NumberRead::Int}};

// CTEmptySpace: the orientation.
inline constexpr NumberField SPACE[] = {{"base", NumberRead::Int}};

// The name as the table holds it for the read; any other does not compile (the throw is never
// a constant expression).
template <NumberRead R, std::size_t N>
consteval NumberName<R> Named(const NumberField (&table)[N], std::string_view name) {
    for (const NumberField& field : table)
        if (name == field.name && field.read == R)
            return {field.name};
    throw "a number field that the table does not hold";
}

consteval IntName PartInt(std::string_view name) {
    return Named<NumberRead::Int>(PART, name);
}
consteval IntName ComponentInt(std::string_view name) {
    return Named<NumberRead::Int>(COMPONENT, name);
}
consteval FloatName ComponentFloat(std::string_view name) {
    return Named<NumberRead::Float>(COMPONENT, name);
}
consteval IntName CableInt(std::string_view name) {
    return Named<NumberRead::Int>(CABLE, name);
}
consteval FloatName CableFloat(std::string_view name) {
    return Named<NumberRead::Float>(CABLE, name);
}
consteval IntName ConnectorInt(std::string_view name) {
    return Named<NumberRead::Int>(CONNECTOR, name);
}
consteval IntName SpaceInt(std::string_view name) {
    return Named<NumberRead::Int>(SPACE, name);
}

} // namespace NumberFields

// True when every field the rows of the definition's template read as a number is, where the
// definition declares it, of a type that read takes (int or long for an int read, float or
// double for a float read). Otherwise logs each field that is not (level 5) and answers false.
bool NumberFieldsFit(const CTDdl& ddl);

} // namespace TSLY::Services::Database
