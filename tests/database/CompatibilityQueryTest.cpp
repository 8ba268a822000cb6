// Compatibility queries: by part, by a family of a brand and by category type, in the three
// modes of the names list (compatibility types, kinds, "ALL"), with the life-cycle,
// nomenclature, duplicate and not-compatible filters; on the bundled catalogue and on a small
// one whose specification sets refer to each other in a cycle.
#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "database/CTXmlBase.h"
#include "database/ITableDb.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

namespace {

CTStringList Gids(const CTRowList& rows) {
    CTStringList gids;
    for (const CTXmlBase* row : rows)
        gids.push_back(row->GetValue("gid"));
    return gids;
}

CTStringList Sorted(CTStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

const CTStringList ALL{"ALL"};

// Parts P1 to P7 (P2 to P4 with nomenclatures 4, 0x50 and 0x48, P6 not active, P7 long
// withdrawn) and BOX, whose own set refers to S-A and S-B, which refer to each other and back
// to BOX.
void WriteCompatibilityCatalogue(const CatalogueTestEnv& env) {
    env.WriteIndex("<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n"
                   "<Table name=\"Specifications.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n");
    env.WriteMini(
        "Database/common/Parts.xml",
        CatalogueTestEnv::Table(
            "Parts", "CTComponent",
            "<FIELD name=\"GlobalId\" shortName=\"gid\" type=\"varchar\"/>\n"
            "<FIELD name=\"Active\" shortName=\"active\" type=\"varchar\"/>\n"
            "<FIELD name=\"Nomenclature\" shortName=\"nomm\" type=\"int\" optional=\"true\"/>\n"
            "<FIELD name=\"Specification\" shortName=\"sid\" type=\"varchar\" optional=\"true\"/>\n"
            "<FIELD name=\"Withdrawn\" shortName=\"wdfmDate\" type=\"varchar\" optional=\"true\"/>\n"
            "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>",
            "<ROW><gid>P1</gid><active>true</active></ROW>"
            "<ROW><gid>P2</gid><active>true</active><nomm>4</nomm></ROW>"
            "<ROW><gid>P3</gid><active>true</active><nomm>80</nomm></ROW>"
            "<ROW><gid>P4</gid><active>true</active><nomm>72</nomm></ROW>"
            "<ROW><gid>P5</gid><active>true</active></ROW>"
            "<ROW><gid>P6</gid><active>false</active></ROW>"
            "<ROW><gid>P7</gid><active>true</active><wdfmDate>20000101</wdfmDate></ROW>"
            "<ROW><gid>BOX</gid><active>true</active><sid>S-BOX</sid></ROW>"));
    struct Row {
        const char* set;
        const char* type;
        const char* table;
        const char* cid;
        const char* cgid;
    };
    const Row rows[] = {
        {"BOX", "Type1", "Parts", "", "P1"},
        // A plain row of type Common is a part like any other.
        {"BOX", "Common", "Parts", "", "P2"},
        {"BOX", "Type1", "Specifications", "S-A", ""},
        {"BOX", "Common", "Specifications", "S-B", ""},
        {"S-A", "Type1", "Parts", "", "P3"},
        {"S-A", "Common", "Specifications", "S-B", ""},
        {"S-B", "Type1", "Parts", "", "P4"},
        {"S-B", "Type2", "Parts", "", "P5"},
        {"S-B", "Common", "Specifications", "S-A", ""},
        {"S-B", "Common", "Specifications", "BOX", ""},
        {"S-SELF", "Common", "Specifications", "S-SELF", ""},
        {"S-SELF", "Type1", "Parts", "", "P1"},
        // The part's id wins over table and key.
        {"CG", "Type1", "Nowhere", "X", "P5"},
        {"CG", "Type1", "Parts", "P1", ""},
        {"CG", "Type1", "Nowhere", "P2", ""},
        {"CG", "Type1", "Parts", "", "NOPE"},
        // A row without a table is skipped, part id or not.
        {"CG", "Type1", "", "P3", "P3"},
        {"LIFE", "Type1", "Parts", "", "P6"},
        {"LIFE", "Type1", "Parts", "", "P7"},
        {"LIFE", "Type1", "Parts", "P1", ""},
        {"EMPTY", "Common", "Specifications", "", ""},
        {"NC_S-BOX", "Type1", "Parts", "", "P2"},
        {"NC_BOX", "Type1", "Parts", "", "P3"},
        {"DUP", "Type1", "A", "", "P1"},
        {"DUP", "Type2", "B", "", "P1"},
        {"DUP", "Type1", "Parts", "P5", ""},
        {"DUP", "Type2", "Parts", "P5", ""},
        {"DUP", "Type1", "Parts", "P6", ""},
    };
    std::string data;
    for (const Row& row : rows)
        data += std::string("<ROW><sgid>") + row.set + "</sgid><cmpType>" + row.type + "</cmpType><tbl>" +
                row.table + "</tbl><cid>" + row.cid + "</cid><cgid>" + row.cgid + "</cgid></ROW>\n";
    env.WriteMini("Database/common/Specifications.xml",
                  CatalogueTestEnv::Table(
                      "Specifications", "CTXmlBase",
                      "<FIELD name=\"SpecifiedId\" shortName=\"sgid\" type=\"varchar\"/>\n"
                      "<FIELD name=\"CompatibilityType\" shortName=\"cmpType\" type=\"varchar\"/>\n"
                      "<FIELD name=\"Table\" shortName=\"tbl\" type=\"varchar\"/>\n"
                      "<FIELD name=\"PartKey\" shortName=\"cid\" type=\"varchar\" optional=\"true\"/>\n"
                      "<FIELD name=\"ComponentId\" shortName=\"cgid\" type=\"varchar\" optional=\"true\"/>\n"
                      "<KEY name=\"pKey\" keyField=\"sgid\" type=\"multi\" priority=\"primary\"/>",
                      data));
    env.WriteMenu("US", "");
}

class CompatibilityOnDemo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(env.LoadDemo()) << env.LogText(); }

    CTStringList Of(const char* gid, const CTStringList& names, bool excludeDropped = false,
                    bool removeDuplicates = true, int nomm = 0) {
        CTRowList out;
        std::string error;
        EXPECT_EQ(db->GetCompatibilities(db->GetTemplate(gid), names, out, error, excludeDropped,
                                         removeDuplicates, nomm),
                  0)
            << error;
        return Gids(out);
    }

    CatalogueTestEnv env;
    CDatabase* db = CatalogueTestEnv::Db();
};

TEST_F(CompatibilityOnDemo, ByCompatibilityType) {
    EXPECT_EQ(Of("G-VX110", {"Memory"}), (CTStringList{"G-MEM-8G", "G-MEM-16G", "G-MEM-32G"}));
    // The part's second set ("sid") comes first.
    EXPECT_EQ(Of("G-VX110", {"Software", "Memory"}),
              (CTStringList{"G-SW-OS-STD", "G-SW-OS-DC", "G-SW-MGMT", "G-MEM-8G", "G-MEM-16G", "G-MEM-32G"}));
    // Through the common reference to the rack servers' set; the Canadian display is not
    // in this catalogue.
    EXPECT_EQ(Of("G-VX110", {"KVM"}), (CTStringList{"G-VK8", "G-VD1U-US"}));
    EXPECT_TRUE(Of("G-VX110", {"Common"}).empty());
    EXPECT_TRUE(Of("G-VX110", {"memory"}).empty());
    EXPECT_TRUE(Of("G-VX110", {}).empty());
}

TEST_F(CompatibilityOnDemo, WithdrawnOrDroppedPartsAreLeftOut) {
    // The 146 GB disk left the market in 2019 (withdrawn and dropped); the 300 GB disk is
    // not active (withdrawn, but has no date to be dropped by).
    EXPECT_EQ(Of("G-VX110", {"Internal Storage"}), (CTStringList{"G-HDD-600", "G-HDD-1200", "G-SSD-480"}));
    EXPECT_EQ(Of("G-VX110", {"Internal Storage"}, true),
              (CTStringList{"G-HDD-300", "G-HDD-600", "G-HDD-1200", "G-SSD-480"}));
}

TEST_F(CompatibilityOnDemo, AllTypesAndDuplicates) {
    const CTStringList all = Of("G-VX110", ALL, false, false);
    EXPECT_EQ(all, Of("G-VX110", {"Memory", "ALL"}, false, false));
    EXPECT_EQ(std::count(all.begin(), all.end(), "G-CARD-SCSI"), 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), "G-VK8"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "G-SW-MGMT"), 1);

    const CTStringList unique = Of("G-VX110", ALL);
    EXPECT_EQ(unique.size(), all.size() - 1);
    EXPECT_EQ(std::count(unique.begin(), unique.end(), "G-CARD-SCSI"), 1);
    CTRowList rows;
    for (const auto& gid : all)
        rows.push_back(db->GetTemplate(gid));
    EXPECT_EQ(CDatabase::RemoveDuplicates(rows), 1);
    EXPECT_EQ(Gids(rows), unique);
}

TEST_F(CompatibilityOnDemo, ByKindsWithCommaGroups) {
    ASSERT_TRUE(db->VerifyFamily({"NOT_A_KIND", "PSU"}));
    EXPECT_EQ(Of("G-VX110", {"MEMORY", "PSU"}),
              (CTStringList{"G-MEM-8G", "G-MEM-16G", "G-MEM-32G", "G-PSU-550"}));
    // A comma group is no kind of "SpecificationsSec": alone it names compatibility types.
    EXPECT_FALSE(db->VerifyFamily({"HDD,SSD"}));
    EXPECT_TRUE(Of("G-VX110", {"HDD,SSD"}).empty());
    EXPECT_EQ(Of("G-VX110", {"HDD,SSD", "PSU"}), (CTStringList{"G-SSD-480", "G-PSU-550"}));
    EXPECT_EQ(Of("G-VX110", {"OS"}), (CTStringList{"G-SW-OS-STD", "G-SW-OS-DC"}));
}

TEST_F(CompatibilityOnDemo, TemplateErrors) {
    CTRowList out{db->GetTemplate("G-VX110")};
    std::string error;
    EXPECT_EQ(db->GetCompatibilities(static_cast<const CTXmlBase*>(nullptr), ALL, out, error, false, true, 0),
              -1);
    EXPECT_EQ(error, "The specified component has not a valid Template.");
    // A row without a global id or a set of its own.
    CTRowList rows;
    db->FindTable("Categories")->FindByKey("pKey", "RACKS", &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(db->GetCompatibilities(rows.front(), "ALL", out, error, false, true, 0), -1);
    EXPECT_EQ(error, "The specified component template has not a valid gid.");

    EXPECT_EQ(db->GetCompatibles("", ALL, out, error, false), -1);
    EXPECT_EQ(error, "The specified gid param can not be empty.");
    // An unknown id has no set: nothing, and no error.
    error.clear();
    EXPECT_EQ(db->GetCompatibles("G-NONE", ALL, out, error, false), 0);
    EXPECT_EQ(error, "");
}

TEST_F(CompatibilityOnDemo, ByBoxFamilyAndComposedString) {
    struct Case {
        const char* box;
        CTStringList names;
        int result;
        CTStringList parts;
    };
    const Case cases[] = {
        {"VXT", {"Servers"}, 0, {"G-VT150", "G-VT250"}},
        // Brand only: every family of the brand, through their model tables (the inactive
        // G-VX100 withdrawn).
        {"/VRN/", {"Servers"}, 0, {"G-VX110", "G-VX220", "G-VX440", "G-VT150", "G-VT250", "G-BX700"}},
        {"/VRN", {"Servers"}, 0, {"G-VX110", "G-VX220", "G-VX440", "G-VT150", "G-VT250", "G-BX700"}},
        {"/VRN/VXT", {"Servers"}, 0, {"G-VT150", "G-VT250"}},
        {"/VRN//VXT/", {"Servers"}, 0, {"G-VT150", "G-VT250"}},
        {"/*/VXT", {"Processors"}, 0, {"G-CPU-8C20", "G-CPU-12C24"}},
        {"/*/VXT", {"PROCESSOR"}, 0, {"G-CPU-8C20", "G-CPU-12C24"}},
        {"/NONE/", {"Servers"}, 0, {}},
        // A part piece asks for that part's compatibilities.
        {"/VRN/VXR/G-VX100", {"Processors"}, 0, {"G-CPU-8C20"}},
        // A composed string answers 0 whatever it finds.
        {"/x/y/", {"Processors"}, 0, {}},
        // Slashes only: no pieces, and no brand has an empty id.
        {"//", {"Servers"}, 0, {}},
        {"", {}, 0, {}},
        {"", {"Servers"}, -1, {}},
        {"V/X", {"Servers"}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        CTRowList out{db->GetTemplate("G-VX110")};
        std::string error;
        EXPECT_EQ(db->GetCompatibilities(std::string(c.box), c.names, out, error, false, true, 0), c.result);
        EXPECT_EQ(Gids(out), c.parts);
        if (std::string(c.box) == "V/X") {
            EXPECT_EQ(error, "The sBoxFamily param must start with '/' for composed string.");
        }
    }
}

TEST_F(CompatibilityOnDemo, ByCategoryTypeOfThePartsFamily) {
    CTRowList out;
    std::string error;
    EXPECT_EQ(
        db->GetCompatibilitiesByType(db->GetTemplate("G-VX220"), "Software", out, error, false, true, 0), 0);
    EXPECT_EQ(Gids(out), (CTStringList{"G-SW-OS-STD", "G-SW-OS-DC", "G-SW-MGMT"}));
    EXPECT_EQ(
        db->GetCompatibilitiesByType(db->GetTemplate("G-VT150"), "Unconfigured", out, error, false, true, 0),
        0);
    EXPECT_EQ(Sorted(Gids(out)), Sorted({"G-CPU-8C20", "G-CPU-12C24", "G-MEM-8G", "G-MEM-16G", "G-PSU-550",
                                         "G-CARD-NIC2", "G-CARD-NIC4FH", "G-CARD-SCSI", "G-CARD-RAID8",
                                         "G-HDD-600", "G-HDD-1200", "G-SSD-480"}));
    // A part without a family, and no part.
    EXPECT_EQ(
        db->GetCompatibilitiesByType(db->GetTemplate("G-MEM-8G"), "Software", out, error, false, true, 0),
        -1);
    EXPECT_EQ(db->GetCompatibilitiesByType(nullptr, "Software", out, error, false, true, 0), -1);
}

TEST_F(CompatibilityOnDemo, ByCategoryWithTheBoxsIncompatiblePartsLeftOut) {
    CDbCategoryList categories;
    EXPECT_EQ(db->GetCompatiblesByCategory("Unconfigured", nullptr, "VXR", "G-VX100", false, 0), -1);
    // The rack family offers the 16-core processor and the full-height card, which do not fit
    // the VX100.
    ASSERT_EQ(db->GetCompatiblesByCategory("Unconfigured", &categories, "VXR", "G-VX100", false, 0), 5);
    std::map<std::string, CTStringList> byCategory;
    for (const auto& category : categories)
        byCategory[category->GetName()] = Gids(category->GetCategoryComponentsList());
    EXPECT_EQ(byCategory["UNC_PROC"], (CTStringList{"G-CPU-8C20", "G-CPU-12C24"}));
    EXPECT_EQ(byCategory["UNC_MEM"], (CTStringList{"G-MEM-8G", "G-MEM-16G", "G-MEM-32G"}));
    EXPECT_EQ(byCategory["UNC_PCI"],
              (CTStringList{"G-CARD-NIC2", "G-CARD-FC2", "G-CARD-SCSI", "G-CARD-RAID8"}));
    EXPECT_EQ(byCategory["UNC_PSU"], (CTStringList{"G-PSU-550", "G-PSU-1100"}));
    EXPECT_EQ(byCategory["UNC_HDD"], (CTStringList{"G-HDD-600", "G-HDD-1200", "G-SSD-480"}));

    // Without a box to check against, the family's parts all stay.
    categories.clear();
    ASSERT_EQ(db->GetCompatiblesByCategory("Unconfigured", &categories, "VXR", "", false, 0), 5);
    EXPECT_EQ(Gids(categories[0]->GetCategoryComponentsList()),
              (CTStringList{"G-CPU-8C20", "G-CPU-12C24", "G-CPU-16C26"}));
    EXPECT_EQ(db->GetCompatiblesByCategory("NONE", &categories, "VXR", "", false, 0), 0);
}

TEST_F(CompatibilityOnDemo, IsCompatible) {
    EXPECT_TRUE(db->IsCompatible("G-VX110", "G-MEM-8G", 0));
    EXPECT_TRUE(db->IsCompatible("G-VX110", "G-VK8", 0));
    EXPECT_FALSE(db->IsCompatible("G-VX110", "G-CARD-NIC4FH", 0));
    // Only dropped parts are left out: the inactive disk still counts, the old one not.
    EXPECT_TRUE(db->IsCompatible("G-VX110", "G-HDD-300", 0));
    EXPECT_FALSE(db->IsCompatible("G-VX110", "G-HDD-146", 0));
    EXPECT_FALSE(db->IsCompatible("G-VX110", "G-NONE", 0));
    EXPECT_FALSE(db->IsCompatible("G-NONE", "G-MEM-8G", 0));
}

class CompatibilityOnSmallCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        WriteCompatibilityCatalogue(env);
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
    }

    CTStringList Set(const char* gid, const CTStringList& names, bool excludeDropped = false) {
        CTRowList out;
        std::string error;
        EXPECT_EQ(db->GetCompatibles(gid, names, out, error, excludeDropped), 0) << error;
        return Gids(out);
    }

    CatalogueTestEnv env;
    CDatabase* db = CatalogueTestEnv::Db();
};

TEST_F(CompatibilityOnSmallCatalogue, ReferencesInACycleAreFollowedOncePerChain) {
    EXPECT_EQ(Set("S-A", {"Type1"}), (CTStringList{"P3", "P4", "P1"}));
    EXPECT_TRUE(env.Logged("Warning: CDatabase::GetCompatibles Specification [S-B] refers back to [S-A]"));
    EXPECT_EQ(Set("S-SELF", ALL), CTStringList{"P1"});
    EXPECT_TRUE(env.Logged("Specification [S-SELF] refers back to [S-SELF]"));
    // Sets reached on two roads still give their parts on each.
    EXPECT_EQ(Set("BOX", ALL), (CTStringList{"P1", "P2", "P3", "P4", "P5", "P4", "P5", "P3"}));
    CTRowList out;
    std::string error;
    EXPECT_TRUE(db->IsCompatible("BOX", "P4", 0));
    EXPECT_EQ(db->GetCompatibilities(db->GetTemplateBase("P1"), ALL, out, error, false, true, 0), 0);
}

TEST_F(CompatibilityOnSmallCatalogue, CommonReferencesApplyToEveryType) {
    // Type1 reference and common reference followed; the plain common row is not of Type1.
    EXPECT_EQ(Set("BOX", {"Type1"}), (CTStringList{"P1", "P3", "P4", "P4", "P3"}));
    // Only the common references lead to the Type2 part.
    EXPECT_EQ(Set("BOX", {"Type2"}), (CTStringList{"P5"}));
    EXPECT_EQ(Set("BOX", {"Common"}), (CTStringList{"P2"}));
}

TEST_F(CompatibilityOnSmallCatalogue, APartsIdWinsOverTableAndKey) {
    EXPECT_EQ(Set("CG", ALL), (CTStringList{"P5", "P1"}));
}

TEST_F(CompatibilityOnSmallCatalogue, AReferenceWithoutASetIsAnError) {
    CTRowList out;
    std::string error;
    EXPECT_EQ(db->GetCompatibles("EMPTY", ALL, out, error, false), -1);
    EXPECT_EQ(error, "The specified gid param can not be empty.");
}

TEST_F(CompatibilityOnSmallCatalogue, LifeCycleExclusion) {
    EXPECT_EQ(Set("LIFE", ALL), CTStringList{"P1"});
    EXPECT_EQ(Set("LIFE", ALL, true), (CTStringList{"P6", "P1"}));
}

TEST_F(CompatibilityOnSmallCatalogue, NomenclatureFilter) {
    struct Case {
        int flags;
        CTStringList parts;
    };
    // Parts without nomenclature and P2 (4), P3 (0x50) and P4 (0x48); both of the bits 1 and
    // 2 together filter nothing.
    const Case cases[] = {
        {0, {"P1", "P2", "P3", "P4", "P5"}},
        {3, {"P1", "P2", "P3", "P4", "P5"}},
        {7, {"P1", "P2", "P3", "P4", "P5"}},
        {1, {"P1", "P5"}},
        {4, {"P1", "P2", "P5"}},
        {0x10, {"P1", "P3", "P5"}},
        {0x48, {"P1", "P3", "P4", "P5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CTRowList out;
        std::string error;
        EXPECT_EQ(db->GetCompatibilities(db->GetTemplateBase("BOX"), ALL, out, error, false, true, c.flags),
                  0);
        EXPECT_EQ(Gids(out), c.parts);
    }
    CTRowList parts{db->GetTemplateBase("P2"), db->GetTemplateBase("P3"), db->GetTemplateBase("P1")};
    EXPECT_EQ(CDatabase::FilterNomenclature(parts, 0x40), 1);
    EXPECT_EQ(Gids(parts), (CTStringList{"P3", "P1"}));
}

TEST_F(CompatibilityOnSmallCatalogue, IsCompatibleByNomenclature) {
    // 0x50 has the bit 0x40 and shifts to 0x0A, which shares the bit 2: the search decides.
    EXPECT_TRUE(db->IsCompatible("BOX", "P3", 2));
    // 0x48 shifts to 0x09: no bit 2, refused before any search.
    EXPECT_FALSE(db->IsCompatible("BOX", "P4", 2));
    EXPECT_TRUE(db->IsCompatible("BOX", "P4", 1));
    EXPECT_TRUE(db->IsCompatible("BOX", "P4", 0));
    // 4 is not shifted.
    EXPECT_FALSE(db->IsCompatible("BOX", "P2", 2));
    EXPECT_TRUE(db->IsCompatible("BOX", "P2", 4));
    // A part without nomenclature is decided by the search.
    EXPECT_TRUE(db->IsCompatible("BOX", "P1", 2));
    EXPECT_FALSE(db->IsCompatible("P1", "BOX", 2));
}

TEST_F(CompatibilityOnSmallCatalogue, PartsThatDoNotFitTheBoxAreRemoved) {
    const auto parts = [&](std::initializer_list<const char*> gids) {
        CTRowList rows;
        for (const char* gid : gids)
            rows.push_back(db->GetTemplateBase(gid));
        return rows;
    };
    // The box's own "NC_" set and that of its second set.
    CTRowList rows = parts({"P3", "P1", "P2", "P4", "P3"});
    db->FilterNoCompatiblesWithBox("BOX", rows);
    EXPECT_EQ(Gids(rows), (CTStringList{"P1", "P4"}));
    for (const char* box : {"P1", "", "NONE"}) {
        rows = parts({"P3", "P2"});
        db->FilterNoCompatiblesWithBox(box, rows);
        EXPECT_EQ(Gids(rows), (CTStringList{"P3", "P2"})) << box;
    }
}

TEST_F(CompatibilityOnSmallCatalogue, DuplicateSpecificationRows) {
    CTRowList rows;
    db->FindTable("Specifications")->FindByKey("pKey", "DUP", &rows);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(CDatabase::FilterDuplicateComponentsOnSpecifications(rows), 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetValue("tbl"), "A");
    EXPECT_EQ(rows[1]->GetValue("cid"), "P5");
    EXPECT_EQ(rows[2]->GetValue("cid"), "P6");
}

} // namespace
