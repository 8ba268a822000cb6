// Brands, families, the parts of a family and the categories of a category type: on the
// bundled catalogue and on a small one with several brands and nomenclatures.
#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "database/CTBase.h"
#include "database/CTDdl.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/_TFAMILY_INFO.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

namespace {

// Keeps the order of the rows and any repeats, so the comparisons below also check in which order
// a query returned its rows and whether one came twice.
CTStringList Values(const CTRowList& rows, const char* field) {
    CTStringList values;
    for (const CTXmlBase* row : rows)
        values.push_back(row->GetValue(field));
    return values;
}

// Brands B1 (families F1 in Models, F2 without a table) and B2 (F3 in Models, F4 in a table
// that is not loaded); categories of type T with nomenclatures 0, 4 and 0x50, two of them
// listing the kind K1.
void WriteFamilyCatalogue(const CatalogueTestEnv& env) {
    // F4 names the table Missing, which is neither listed here nor written below, so it stays
    // unloaded. The files must be in place before LoadMini is called.
    env.WriteIndex("<Table name=\"Brands.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
                   "<Table name=\"BrandFamilies.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
                   "<Table name=\"Models.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
                   "<Table name=\"Categories.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n");
    env.WriteMini("Database/common/Brands.xml",
                  CatalogueTestEnv::Table("Brands", "CTXmlBase",
                                          "<FIELD name=\"BrandId\" shortName=\"bid\" type=\"varchar\"/>\n"
                                          "<KEY name=\"pKey\" keyField=\"bid\" type=\"unique\" "
                                          "priority=\"primary\"/>",
                                          "<ROW><bid>B1</bid></ROW><ROW><bid>B2</bid></ROW>"));
    // fid is unique but bid is a multi key, so one brand can lead to several families: B1 to F1
    // and F2. tbl is optional, which lets F2 leave it out.
    env.WriteMini("Database/common/BrandFamilies.xml",
                  CatalogueTestEnv::Table(
                      "BrandFamilies", "CTXmlBase",
                      "<FIELD name=\"FamilyId\" shortName=\"fid\" type=\"varchar\"/>\n"
                      "<FIELD name=\"BrandId\" shortName=\"bid\" type=\"varchar\"/>\n"
                      "<FIELD name=\"Table\" shortName=\"tbl\" type=\"varchar\" optional=\"true\"/>\n"
                      "<KEY name=\"pKey\" keyField=\"fid\" type=\"unique\" priority=\"primary\"/>\n"
                      "<KEY name=\"bKey\" keyField=\"bid\" type=\"multi\"/>",
                      "<ROW><fid>F1</fid><bid>B1</bid><tbl>Models</tbl></ROW>"
                      "<ROW><fid>F2</fid><bid>B1</bid></ROW>"
                      "<ROW><fid>F3</fid><bid>B2</bid><tbl>Models</tbl></ROW>"
                      "<ROW><fid>F4</fid><bid>B2</bid><tbl>Missing</tbl></ROW>"));
    // M4 and M5 belong to F2 and F4, whose rows in BrandFamilies do not name this table. A query
    // that went by famkey alone, without the family's tbl, would wrongly return them. M2 stands
    // between M1 and M3 so that family order and file order differ.
    env.WriteMini("Database/common/Models.xml",
                  CatalogueTestEnv::Table(
                      "Models", "CTXmlBase",
                      "<FIELD name=\"Id\" shortName=\"mid\" type=\"varchar\"/>\n"
                      "<FIELD name=\"FamilyId\" shortName=\"famkey\" type=\"varchar\"/>\n"
                      "<KEY name=\"pKey\" keyField=\"mid\" type=\"unique\" priority=\"primary\"/>\n"
                      "<KEY name=\"famKey\" keyField=\"famkey\" type=\"multi\"/>",
                      "<ROW><mid>M1</mid><famkey>F1</famkey></ROW><ROW><mid>M2</mid><famkey>F3</famkey></ROW>"
                      "<ROW><mid>M3</mid><famkey>F1</famkey></ROW><ROW><mid>M4</mid><famkey>F2</famkey></ROW>"
                      "<ROW><mid>M5</mid><famkey>F4</famkey></ROW>"));
    // C0 and U1 leave nomm out and take the default 0; C5 writes 80, the decimal form of 0x50. C4
    // lists K2 before K1, so the order within a list can be checked, and U1 of type U must not
    // show up in a query for T.
    env.WriteMini("Database/common/Categories.xml",
                  CatalogueTestEnv::Table(
                      "Categories", "CTXmlBase",
                      "<FIELD name=\"Category\" shortName=\"category\" type=\"varchar\"/>\n"
                      "<FIELD name=\"CategoryType\" shortName=\"cattype\" type=\"varchar\"/>\n"
                      "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\"/>\n"
                      "<FIELD name=\"Nomenclature\" shortName=\"nomm\" type=\"int\" default=\"0\" "
                      "optional=\"true\"/>\n"
                      "<FIELD name=\"Families\" shortName=\"famlst\" type=\"list\">\n"
                      "  <FIELD name=\"FamilyKey\" shortName=\"famk\" type=\"varchar\"/>\n"
                      "</FIELD>\n"
                      "<KEY name=\"pKey\" keyField=\"category\" type=\"multi\" priority=\"primary\"/>\n"
                      "<KEY name=\"categoryType\" keyField=\"cattype\" type=\"multi\"/>",
                      "<ROW><category>C0</category><cattype>T</cattype><desc>Zero</desc>"
                      "<famlst><famk>K1</famk></famlst></ROW>"
                      "<ROW><category>C4</category><cattype>T</cattype><desc>Four</desc>"
                      "<nomm>4</nomm><famlst><famk>K2</famk><famk>K1</famk></famlst></ROW>"
                      "<ROW><category>C5</category><cattype>T</cattype><desc>Fifty</desc>"
                      "<nomm>80</nomm><famlst><famk>K3</famk></famlst></ROW>"
                      "<ROW><category>U1</category><cattype>U</cattype><desc>Other</desc>"
                      "<famlst><famk>K9</famk></famlst></ROW>"));
    env.WriteMenu("US", "");
}

TEST(FamilyQueries, BrandsAndTheirFamilies) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();

    CTRowList brands;
    EXPECT_EQ(db->GetBrands(brands), 0);
    EXPECT_EQ(Values(brands, "bid"), CTStringList{"VRN"});

    CTRowList families;
    EXPECT_EQ(db->GetFamilies("VRN", families), 0);
    EXPECT_EQ(Values(families, "fid"), (CTStringList{"VXR", "VXT", "VXB"}));
    // Appended to what the list held: a list that held rows before is never empty after.
    EXPECT_EQ(db->GetFamilies("VRN", families), 0);
    EXPECT_EQ(families.size(), 6u);
    EXPECT_EQ(db->GetFamilies("NONE", families), 0);
    CTRowList none;
    // The result depends on the list after the call, not on whether the brand was found: NONE gave
    // 0 above with six old rows in the list, and gives -1 here with none. Case counts, so vrn
    // finds nothing either.
    EXPECT_EQ(db->GetFamilies("NONE", none), -1);
    EXPECT_EQ(db->GetFamilies("vrn", none), -1);
}

// A key reads its field under the lower-cased name: a field whose short name has capitals
// would leave every row under the empty text, and the queries by that key find nothing.
TEST(FamilyQueries, EveryKeyOfTheBundledCatalogueIndexesItsRowsByValue) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    for (const auto& table : CatalogueTestEnv::Db()->GetTableList()) {
        // A table without rows has 0 blanks and a count of 0, and the check 0 < 0 would fail
        // though nothing is wrong.
        if (table->GetRowCount() == 0)
            continue;
        table->GetDdl()->GetKeyMap().ForEach([&](const std::string& name, const std::unique_ptr<CTKey>& key) {
            CTRowList blank;
            // Find with the empty text counts the rows under the blank value. Some blanks are
            // allowed; the check fails only when they make up the whole count of the key.
            // EXPECT_LT lets the loop go on, so one run names every key that fails.
            EXPECT_LT(key->Find("", &blank), key->GetCount()) << table->GetName() << " " << name;
        });
    }
}

TEST(FamilyQueries, PartsOfTheFamiliesOfABrand) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();

    // The list starts with a row to show that the query replaces what was there, unlike
    // GetFamilies, which appends. An unknown brand empties the list too.
    CTRowList parts{db->GetTemplate("G-VX110")};
    db->GetAllComponentsByBrand("VRN", parts);
    EXPECT_EQ(Values(parts, "fmid"), (CTStringList{"FM-VX110", "FM-VX220", "FM-VX440", "FM-VX100", "FM-VT150",
                                                   "FM-VT250", "FM-BX700"}));
    db->GetAllComponentsByBrand("NONE", parts);
    EXPECT_TRUE(parts.empty());

    db->GetAllComponentsByFamilyBrand("VRN", "VXT", parts);
    EXPECT_EQ(Values(parts, "fmid"), (CTStringList{"FM-VT150", "FM-VT250"}));
    // The brand "*" reads the family's rows of the specifications instead.
    db->GetAllComponentsByFamilyBrand("*", "VXT", parts);
    EXPECT_EQ(parts.size(), 23u); // with the tower lock of the accessories
    for (const CTXmlBase* row : parts)
        EXPECT_EQ(row->GetValue("sgid"), "VXT");
}

TEST(FamilyQueries, BrandsWithSeveralFamiliesAndTables) {
    CatalogueTestEnv env;
    WriteFamilyCatalogue(env);
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();

    CTRowList parts;
    // A family without a table or with a table that is not loaded adds nothing.
    db->GetAllComponentsByBrand("B1", parts);
    EXPECT_EQ(Values(parts, "mid"), (CTStringList{"M1", "M3"}));
    // "*" takes in both brands. Rows come family by family, F1 with M1 and M3 and then F3 with M2,
    // not in the order of Models, where M2 is second.
    db->GetAllComponentsByBrand("*", parts);
    EXPECT_EQ(Values(parts, "mid"), (CTStringList{"M1", "M3", "M2"}));

    db->GetAllComponentsByFamilyBrand("B2", "F3", parts);
    EXPECT_EQ(Values(parts, "mid"), CTStringList{"M2"});
    // A family of another brand, or one whose table is missing, leaves the list as it was.
    db->GetAllComponentsByFamilyBrand("B1", "F3", parts);
    // M2 is what the query for F3 under B2 left, so a caller who reuses a list must not read it as
    // an answer for B1.
    EXPECT_EQ(Values(parts, "mid"), CTStringList{"M2"});
    db->GetAllComponentsByFamilyBrand("B2", "F4", parts);
    EXPECT_EQ(Values(parts, "mid"), CTStringList{"M2"});
    // Without a specifications table the brand "*" finds nothing.
    db->GetAllComponentsByFamilyBrand("*", "F1", parts);
    // The list still held M2 before this call, so the brand "*" does clear it even when there is
    // nothing to read.
    EXPECT_TRUE(parts.empty());
}

TEST(FamilyQueries, FamiliesOfAPart) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();

    CTStringList families{"before"};
    // The result is the length of the whole list after the append, not the number added: "before"
    // and VXT make 2, while one family in a cleared list makes 1.
    EXPECT_EQ(db->GetComponentFamily("G-VT150", families), 2);
    EXPECT_EQ(families, (CTStringList{"before", "VXT"}));
    families.clear();
    EXPECT_EQ(db->GetComponentFamily(db->GetTemplate("G-VX110"), families), 1);
    EXPECT_EQ(families, CTStringList{"VXR"});
    // A part whose table has no family field, and an unknown id, have none.
    EXPECT_EQ(db->GetComponentFamily("G-MEM-8G", families), 0);
    EXPECT_EQ(db->GetComponentFamily("G-NONE", families), 0);
    EXPECT_EQ(db->GetComponentFamily(static_cast<const CTXmlBase*>(nullptr), families), 0);
    EXPECT_EQ(families, CTStringList{"VXR"});
}

// An entry of the list is one choice, and commas inside an entry join kinds that the part must all
// have. G-SSD-480 has both HDD and SSD, so "HDD,SSD" fits; G-HDD-600 has HDD but not SSD, so that
// entry fails and a second entry "HDD" is what matches. Case counts, and an empty list gives
// false.
TEST(FamilyQueries, KindsOfAPartWithCommaGroups) {
    struct Case {
        const char* gid;
        CTStringList kinds;
        bool has;
    };
    const Case cases[] = {
        {"G-SSD-480", {"SSD"}, true},
        {"G-SSD-480", {"HDD,SSD"}, true},
        {"G-HDD-600", {"HDD,SSD"}, false},
        {"G-HDD-600", {"HDD,SSD", "HDD"}, true},
        {"G-HDD-600", {"SSD", "MEMORY", "HDD"}, true},
        {"G-HDD-600", {"hdd"}, false},
        {"G-HDD-600", {}, false},
        // An empty piece asks for a kind no part has.
        {"G-SSD-480", {"HDD,"}, false},
    };
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    for (const Case& c : cases) {
        std::string trace = c.gid;
        for (const auto& kind : c.kinds)
            trace += " [" + kind + "]";
        SCOPED_TRACE(trace);
        EXPECT_EQ(db->HasComponentFamily(db->GetTemplate(c.gid), c.kinds), c.has);
    }
    EXPECT_FALSE(db->HasComponentFamily(nullptr, {"HDD"}));
}

TEST(FamilyQueries, InformationPageOfAFamily) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    // The note list is a single shared instance, so one left by an earlier test is dropped before
    // the English notes are loaded, and this one is dropped again at the end.
    CNoteList::Destroy();
    CNoteList::GetInstance()->LoadNotes("English");
    CDatabase* db = CatalogueTestEnv::Db();

    _TFAMILY_INFO info;
    db->GetFamilyInfo("VXT", info);
    EXPECT_EQ(info.m_strTitle, "VT tower servers");
    EXPECT_EQ(info.m_strText, "VT tower servers: quiet, compact servers for offices and branch sites.");
    EXPECT_EQ(info.m_strStartingPrice, "Starting at ");
    ASSERT_EQ(info.m_links.size(), 1u);
    EXPECT_EQ(info.m_links.front().m_strDescription, "Family overview");
    EXPECT_EQ(info.m_links.front().m_strAddress, "https://www.vornel.example/servers/vt");

    // A brand key is no family key; nothing is filled for it or for an unknown family.
    _TFAMILY_INFO none;
    // A title set beforehand shows whether a lookup that finds nothing leaves the structure alone.
    // vxt finds nothing because case counts.
    none.m_strTitle = "kept";
    db->GetFamilyInfo("VRN", none);
    db->GetFamilyInfo("vxt", none);
    EXPECT_EQ(none.m_strTitle, "kept");
    EXPECT_TRUE(none.m_links.empty());
    CNoteList::Destroy();
}

TEST(FamilyQueries, ActiveFamiliesHaveCompatiblePartsOfTheName) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();

    CTRowList active;
    EXPECT_EQ(db->GetActiveFamilies("VRN", "Servers", active), 0);
    EXPECT_EQ(Values(active, "fid"), (CTStringList{"VXR", "VXT", "VXB"}));
    // No family lists a part of that type.
    active.clear();
    // 0 with an empty list: the brand has families, but none of them is active for this name. An
    // unknown brand gives -1 instead, so 0 does not promise a row.
    EXPECT_EQ(db->GetActiveFamilies("VRN", "Controllers", active), 0);
    EXPECT_TRUE(active.empty());
    EXPECT_EQ(db->GetActiveFamilies("NONE", "Servers", active), -1);
    EXPECT_TRUE(active.empty());
}

TEST(CategoryQueries, CategoriesOfATypeWithTheirFamilies) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();

    CTStringList categories;
    CTStringList descriptions;
    EXPECT_EQ(db->GetCategories("Software", categories, descriptions, 0), 2);
    EXPECT_EQ(categories, (CTStringList{"SW_OS", "SW_MGMT"}));
    EXPECT_EQ(descriptions, (CTStringList{"Operating systems", "Systems management"}));
    // The result is the number added by this call: 12 after the 2 from before, making 14 in the
    // list. GetComponentFamily returns the length of the list instead.
    EXPECT_EQ(db->GetCategories("Catalog", categories, descriptions, 0), 12);
    EXPECT_EQ(categories.size(), 14u);
    EXPECT_EQ(db->GetCategories("catalog", categories, descriptions, 0), 0);

    std::string description;
    db->GetCategoryDescription("UNC_PSU", description);
    EXPECT_EQ(description, "Power supplies");
    db->GetCategoryDescription("NO_SUCH", description);
    // An unknown category gets its own name back as the description, which overwrites what the
    // string held.
    EXPECT_EQ(description, "NO_SUCH");

    CTStringList families{"before"};
    EXPECT_EQ(db->GetCategoryFamily("NETWORK", families), 2);
    EXPECT_EQ(families, (CTStringList{"before", "NETWORK_SWITCH", "FC_SWITCH"}));
    EXPECT_EQ(db->GetCategoryFamily("NO_SUCH", families), 0);
    families.clear();
    EXPECT_EQ(db->GetCategoryTypeFamilies("Services", families, 0), 2);
    EXPECT_EQ(families, (CTStringList{"WARRANTY", "INSTALLATION"}));
}

TEST(CategoryQueries, CategoriesByNomenclature) {
    struct Case {
        // A mask of 0 filters nothing. Otherwise a category stays when its own value is 0 or
        // shares a bit with the mask: 5 & 0x50 is 0 and drops C5, while 0x44 meets the 4 of C4 and
        // the 0x40 in C5 and keeps all three.
        int mask;
        CTStringList categories;
    };
    // 0 belongs to every nomenclature; 4 to masks with the bit 4; 0x50 to masks with 0x10 or 0x40.
    const Case cases[] = {
        {0, {"C0", "C4", "C5"}}, {1, {"C0"}},          {4, {"C0", "C4"}},
        {5, {"C0", "C4"}},       {0x10, {"C0", "C5"}}, {0x44, {"C0", "C4", "C5"}},
    };
    CatalogueTestEnv env;
    WriteFamilyCatalogue(env);
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // Fresh lists for each mask, as GetCategories appends and would carry over the rows of the
        // mask before.
        CTStringList categories;
        CTStringList descriptions;
        EXPECT_EQ(db->GetCategories("T", categories, descriptions, c.mask),
                  static_cast<int>(c.categories.size()));
        EXPECT_EQ(categories, c.categories);
    }
    CTStringList families;
    // Mask 1 keeps C0 alone and adds its K1. Mask 4 keeps C0 and C4 and adds K1, K2 and K1, so the
    // result is 3 while the list grows to 4. Repeats are kept.
    EXPECT_EQ(db->GetCategoryTypeFamilies("T", families, 1), 1);
    EXPECT_EQ(db->GetCategoryTypeFamilies("T", families, 4), 3);
    EXPECT_EQ(families, (CTStringList{"K1", "K1", "K2", "K1"}));
}

TEST(CategoryQueries, LoadedCategoriesMapEachFamilyToTheLastCategoryListingIt) {
    CatalogueTestEnv env;
    WriteFamilyCatalogue(env);
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();

    CDbCategoryList categories;
    CDbCategoryMap families;
    // Both outputs are required: a null one gives -1, and a category list passed beside a null map
    // stays empty.
    EXPECT_EQ(db->LoadDbCategories("T", nullptr, &families, 0), -1);
    EXPECT_EQ(db->LoadDbCategories("T", &categories, nullptr, 0), -1);
    EXPECT_TRUE(categories.empty());

    EXPECT_EQ(db->LoadDbCategories("T", &categories, &families, 4), 2);
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0]->GetName(), "C0");
    EXPECT_EQ(categories[0]->GetDescription(), "Zero");
    EXPECT_EQ(categories[1]->GetName(), "C4");
    EXPECT_EQ(categories[1]->GetDescription(), "Four");
    EXPECT_TRUE(categories[1]->GetCategoryComponentsList().empty());
    ASSERT_EQ(families.size(), 2u);
    // The map holds plain pointers to objects that categories owns, so it must not be used after
    // the list is gone. K1 is entered for C0 first and then replaced by C4, which lists it too.
    EXPECT_EQ(families.at("K1"), categories[1].get());
    EXPECT_EQ(families.at("K2"), categories[1].get());

    // A type without categories adds none.
    EXPECT_EQ(db->LoadDbCategories("NONE", &categories, &families, 0), 0);
    EXPECT_EQ(categories.size(), 2u);
}

} // namespace
