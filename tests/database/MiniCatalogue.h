#pragma once
// The small catalogue the database tests write: kinds in family/Family.xml, parts in
// Database/common/Parts.xml (with their global ids), plain rows in Database/common/Plain.xml,
// and a menu per country.
#include "support/CatalogueTestEnv.h"

#include <ctime>
#include <string>

namespace TSLY::Test {

// The local date "%Y%m%d", days after today (before it for a negative count).
inline std::string DateFromToday(int days) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_mday += days;
    local.tm_isdst = -1;
    std::mktime(&local);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

inline std::string Field(const std::string& shortName, const std::string& type = "varchar",
                         const std::string& extra = " optional=\"true\"") {
    return "<FIELD name=\"" + shortName + "Field\" shortName=\"" + shortName + "\" type=\"" + type + "\"" +
           extra + "/>\n";
}

inline std::string PartsDdl(const std::string& more = "") {
    return Field("gid", "varchar", " trim=\"full\"") + Field("pn") + Field("sbbpn") + Field("optpn") +
           Field("desc") + Field("active") + Field("wdfmDate") + Field("iconidx", "int") +
           Field("iconidxw", "int") + Field("famk") + more +
           "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>\n";
}

// A part offered as "active" says, withdrawn from marketing on the date when one is given.
inline std::string PartRow(const std::string& gid, const std::string& active = "true",
                           const std::string& date = "", const std::string& more = "") {
    return "<ROW><gid>" + gid + "</gid><pn>PN-" + gid + "</pn><desc>Part " + gid + "</desc><active>" +
           active + "</active>" + (date.empty() ? "" : "<wdfmDate>" + date + "</wdfmDate>") +
           "<iconidx>5</iconidx><iconidxw>6</iconidxw>" + more + "</ROW>\n";
}

inline void WriteMiniCatalogue(const CatalogueTestEnv& env, const std::string& partRows,
                               const std::string& menu = "") {
    env.WriteIndex("<Table name=\"Family.xml\" type=\"family\" linkField=\"\" globalIndexField=\"\"/>\n"
                   "<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n"
                   "<Table name=\"Plain.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n");
    env.WriteMini("family/Family.xml",
                  CatalogueTestEnv::Table(
                      "Family", "CTFamily",
                      Field("famk", "varchar", "") + "<KEY name=\"pKey\" keyField=\"famk\" type=\"unique\" "
                                                     "priority=\"primary\"/>",
                      "<ROW><famk>SRV</famk></ROW><ROW><famk>OPT</famk></ROW>", "../Schemas/Table.xsd"));
    env.WriteMini("Database/common/Parts.xml",
                  CatalogueTestEnv::Table("Parts", "CTComponent", PartsDdl(), partRows));
    env.WriteMini("Database/common/Plain.xml",
                  CatalogueTestEnv::Table("Plain", "CTXmlBase", PartsDdl(), PartRow("PLAIN-1")));
    env.WriteMenu("US", menu);
}

} // namespace TSLY::Test
