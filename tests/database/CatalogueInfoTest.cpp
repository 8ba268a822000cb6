// Information pages with their web links, the SBB part numbers of options and the date of the
// price file.
#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "database/CTXmlBase.h"
#include "database/_TFAMILY_INFO.h"
#include "foundation/CIni.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace TSLY::Services::Database;
using TSLY::Test::CatalogueTestEnv;

namespace {

std::string Row(const std::string& fields) {
    return "<ROW>" + fields + "</ROW>\n";
}

using Links = std::vector<std::pair<std::string, std::string>>;

// Turns the links into plain pairs of description and address, in the same order, so that a whole
// list can be compared at once.
Links Pairs(const TNoteTypeList& links) {
    Links out;
    for (const auto& link : links)
        out.emplace_back(link.m_strDescription, link.m_strAddress);
    return out;
}

// Gives each test a small catalogue of its own with notes to match. SetUp writes the notes and
// tables, loads the catalogue and only then loads the notes; the tests ask the database through
// db. A test that needs other notes writes them again and has to reload them.
class CatalogueInfo : public ::testing::Test {
protected:
    void SetUp() override {
        // NTS_NO_SUCH_NOTE and NTS_NONE, which rows below refer to, are left out on purpose to
        // show what an unknown note gives. The blank at the end of "Starting at " is part of the
        // text and is expected back.
        WriteNotes("<NOTE KEY=\"NTS_HOME\">Home page</NOTE>\n"
                   "<NOTE KEY=\"NTS_TEXT\">Racks of every size.</NOTE>\n"
                   "<NOTE KEY=\"NTS_PRC_STARTING\">Starting at </NOTE>\n");
        // CustomPrices is the one table with the type "nls_only", and its file is written under
        // Database/US instead of Database/common.
        env.WriteIndex(
            "<Table name=\"TechnicalInformation.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"Brands.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n"
            "<Table name=\"SBBOptions.xml\" type=\"\" linkField=\"\" globalIndexField=\"\"/>\n"
            "<Table name=\"CustomPrices.xml\" type=\"nls_only\" linkField=\"\" "
            "globalIndexField=\"\"/>\n");
        // The four links of RK cover each case: a known note with an address, an unknown note, no
        // note, and no address. BARE has no links, an unknown note and a picture path that climbs
        // out of its folder.
        env.WriteMini(
            "Database/common/TechnicalInformation.xml",
            CatalogueTestEnv::Table(
                "TechnicalInformation", "CTXmlBase",
                "<FIELD name=\"Key\" shortName=\"ti\" type=\"varchar\"/>\n"
                "<FIELD name=\"Title\" shortName=\"title\" type=\"varchar\"/>\n"
                "<FIELD name=\"TextNote\" shortName=\"tid\" type=\"varchar\" optional=\"true\"/>\n"
                "<FIELD name=\"Image\" shortName=\"img\" type=\"varchar\" optional=\"true\"/>\n"
                "<FIELD name=\"Links\" shortName=\"linklst\" type=\"list\" optional=\"true\">\n"
                "  <FIELD name=\"Link\" shortName=\"link\" type=\"list\">\n"
                "    <ATTRIBUTE name=\"LinkNote\" shortName=\"desc\" type=\"varchar\" optional=\"true\"/>\n"
                "    <ATTRIBUTE name=\"Address\" shortName=\"url\" type=\"varchar\" optional=\"true\"/>\n"
                "  </FIELD>\n</FIELD>\n"
                "<KEY name=\"pKey\" keyField=\"ti\" type=\"unique\" priority=\"primary\"/>",
                Row("<ti>RK</ti><title>Racks</title><tid>NTS_TEXT</tid><img>racks.bmp</img><linklst>"
                    "<link desc=\"NTS_HOME\" url=\"https://racks.example/\"/>"
                    "<link desc=\"NTS_NO_SUCH_NOTE\" url=\"https://racks.example/b\"/>"
                    "<link url=\"https://racks.example/c\"/><link desc=\"NTS_HOME\"/></linklst>") +
                    Row("<ti>BARE</ti><title>Bare</title><tid>NTS_NONE</tid><img>../../secret</img>")));
        // B1 leads to the information row RK, while B2 names a row that does not exist, so a brand
        // can be known and still have no links.
        env.WriteMini(
            "Database/common/Brands.xml",
            CatalogueTestEnv::Table("Brands", "CTXmlBase",
                                    "<FIELD name=\"Brand\" shortName=\"bid\" type=\"varchar\"/>\n"
                                    "<FIELD name=\"Info\" shortName=\"ti\" type=\"varchar\"/>\n"
                                    "<KEY name=\"pKey\" keyField=\"bid\" type=\"unique\" "
                                    "priority=\"primary\"/>",
                                    Row("<bid>B1</bid><ti>RK</ti>") + Row("<bid>B2</bid><ti>NONE</ti>")));
        auto part = [](const std::string& fields) { return Row(fields); };
        // The parts differ in what they say about an SBB number: SRV and OPT have no such field,
        // OWN has one with a value, and NONE has an empty one. SRV also carries the family F1,
        // which a lookup by server needs, and OPT is marked as express.
        env.WriteMini("Database/common/Parts.xml",
                      CatalogueTestEnv::Table(
                          "Parts", "CTComponent",
                          "<FIELD name=\"GlobalId\" shortName=\"gid\" type=\"varchar\"/>\n"
                          "<FIELD name=\"PartNumber\" shortName=\"pn\" type=\"varchar\"/>\n"
                          "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\"/>\n"
                          "<FIELD name=\"Family\" shortName=\"fid\" type=\"varchar\" optional=\"true\"/>\n"
                          "<FIELD name=\"Sbb\" shortName=\"sbbpn\" type=\"varchar\" optional=\"true\"/>\n"
                          "<FIELD name=\"Express\" shortName=\"xprs\" type=\"varchar\" optional=\"true\"/>\n"
                          "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>",
                          part("<gid>SRV</gid><pn>SRV-1</pn><desc>Server</desc><fid>F1</fid>") +
                              part("<gid>OPT</gid><pn>OPT-1</pn><desc>Option</desc><xprs>true</xprs>") +
                              part("<gid>OWN</gid><pn>OWN-1</pn><desc>Own number</desc><sbbpn>OWN</sbbpn>") +
                              part("<gid>NONE</gid><pn>NONE-1</pn><desc>No number</desc><sbbpn></sbbpn>")));
        // The key is "multi", as one option has a row per family. OPT has F0 before F1, so a
        // lookup that took the first row without looking at the family would give O-F0 for F1.
        env.WriteMini(
            "Database/common/SBBOptions.xml",
            CatalogueTestEnv::Table(
                "SBBOptions", "CTXmlBase",
                "<FIELD name=\"OptionId\" shortName=\"ogid\" type=\"varchar\"/>\n"
                "<FIELD name=\"Family\" shortName=\"fid\" type=\"varchar\"/>\n"
                "<FIELD name=\"Sbb\" shortName=\"sbbpn\" type=\"varchar\"/>\n"
                "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\"/>\n"
                "<KEY name=\"pKey\" keyField=\"ogid\" type=\"multi\" priority=\"primary\"/>",
                Row("<ogid>OPT</ogid><fid>F0</fid><sbbpn>O-F0</sbbpn><desc>Option for F0</desc>") +
                    Row("<ogid>OPT</ogid><fid>F1</fid><sbbpn>O-F1</sbbpn><desc>Option for F1</desc>") +
                    Row("<ogid>OWN</ogid><fid>F1</fid><sbbpn>OWN-F1</sbbpn><desc>Own for F1</desc>")));
        // The key here is the finished SBB number with its prefix, SBB-OWN-F1, and not the
        // option's id OWN.
        env.WriteMini(
            "Database/US/CustomPrices.xml",
            CatalogueTestEnv::Table(
                "CustomPrices", "CTXmlBase",
                "<FIELD name=\"ComponentId\" shortName=\"cgid\" type=\"varchar\"/>\n"
                "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\" optional=\"true\"/>\n"
                "<KEY name=\"pKey\" keyField=\"cgid\" type=\"unique\" priority=\"primary\"/>",
                Row("<cgid>SBB-OWN-F1</cgid><desc>My own option</desc>")));
        env.WriteMenu("US", "");
        // A failure here ends SetUp, and GoogleTest then does not run the test body, so no test
        // goes on with db still null.
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
        db = CatalogueTestEnv::Db();
        // The setting must be in place before LoadNotes, which takes the name of the notes file
        // from it.
        TSLY::Services::INIManager::CIni::GetInstance()->SetValue("notes_ini", "NOTES_FILE", "Mini.xml",
                                                                  "NAME");
        CNoteList::GetInstance()->LoadNotes("English");
    }

    // A notes file of the installation, read in place of the bundled one.
    void WriteNotes(const std::string& notes) const {
        TSLY::Test::WriteFile(env.copy.path() + "Notes/Mini.xml",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NOTES "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                              "xsi:noNamespaceSchemaLocation=\"Notes.xsd\">\n" +
                                  notes + "</NOTES>\n");
    }

    CatalogueTestEnv env;
    // Borrowed from the environment after the load; the fixture does not delete it.
    CDatabase* db = nullptr;
};

TEST_F(CatalogueInfo, InformationPageWithLinksInReverseOrder) {
    _TFAMILY_INFO info;
    db->GetGetTechnicalInfo("RK", info);
    EXPECT_EQ(info.m_strTitle, "Racks");
    EXPECT_EQ(info.m_strText, "Racks of every size.");
    // The row holds only "racks.bmp"; the page gets the full path in the images folder of the
    // installation copy.
    EXPECT_EQ(info.m_strImage, env.copy.path() + "images/racks.bmp");
    EXPECT_EQ(info.m_strStartingPrice, "Starting at ");
    // A link without a note, or without an address, keeps an empty text there.
    EXPECT_EQ(Pairs(info.m_links), (Links{{"Home page", ""},
                                          {"", "https://racks.example/c"},
                                          {"", "https://racks.example/b"},
                                          {"Home page", "https://racks.example/"}}));

    _TFAMILY_INFO bare;
    // The old text shows that an unknown note empties the field. Leaving it as it was would show
    // the text of an earlier page under the title "Bare".
    bare.m_strText = "old";
    db->GetGetTechnicalInfo("BARE", bare);
    EXPECT_EQ(bare.m_strTitle, "Bare");
    EXPECT_EQ(bare.m_strText, "");
    EXPECT_EQ(bare.m_strImage, ""); // a picture outside the pictures folder is not named
    EXPECT_TRUE(bare.m_links.empty());

    _TFAMILY_INFO none;
    // With an unknown key nothing is written at all, unlike the page above, where the row exists
    // and its missing parts are emptied.
    none.m_strTitle = "kept";
    db->GetGetTechnicalInfo("nothing", none);
    EXPECT_EQ(none.m_strTitle, "kept");
    EXPECT_EQ(db->GetTechnicalInfoRow("nothing"), nullptr);
    ASSERT_NE(db->GetTechnicalInfoRow("RK"), nullptr);
    EXPECT_EQ(db->GetTechnicalInfoRow("RK")->GetValue("title"), "Racks");
}

TEST_F(CatalogueInfo, BrandLinksComeFromTheBrandsInformationRow) {
    TNoteTypeList links;
    // An entry put in beforehand shows that GetBrandLink adds to the list and does not replace it.
    links.push_back({"first", "https://kept.example/"});
    db->GetBrandLink("B1", links);
    // One entry was there and RK brings four. Each new link goes to the front, so the last link of
    // the row, "Home page" without an address, comes first and the earlier entry stays at the end.
    ASSERT_EQ(links.size(), 5u);
    EXPECT_EQ(links.front().m_strDescription, "Home page");
    EXPECT_EQ(links.back().m_strAddress, "https://kept.example/");
    // B2 points to a missing information row and B9 is no brand at all. Neither adds a link or
    // clears the five already there.
    db->GetBrandLink("B2", links);
    db->GetBrandLink("B9", links);
    EXPECT_EQ(links.size(), 5u);
    EXPECT_EQ(db->GetLinksList(nullptr, links), 0);
}

TEST_F(CatalogueInfo, SbbPartNumbersOfOptions) {
    std::string pn = "unset", desc = "unset";
    // The server only supplies the family: SRV belongs to F1, the row of OPT for F1 holds O-F1,
    // and "SBB-" is put before it. As OPT is marked express, "Express " goes before the row's
    // description.
    EXPECT_TRUE(db->GetSbbPartForServer("SRV", "OPT", pn, desc));
    EXPECT_EQ(pn, "SBB-O-F1");
    EXPECT_EQ(desc, "Express Option for F1");
    EXPECT_EQ(CDatabase::GetExpressTag(), "Express ");

    // The custom description replaces the option's own.
    EXPECT_TRUE(db->GetSbbPartForFamily("F1", "OWN", pn, desc));
    // The row for F1 gives OWN-F1 and so SBB-OWN-F1, and that number finds the custom price row
    // whose text is used. The part's own "sbbpn", OWN, does not come into it when the family has a
    // row.
    EXPECT_EQ(pn, "SBB-OWN-F1");
    EXPECT_EQ(desc, "My own option");

    // No row for the family: nothing changes.
    pn = desc = "unset";
    // OPT has rows, but only for F0 and F1. A row of another family must not stand in for F9.
    EXPECT_FALSE(db->GetSbbPartForFamily("F9", "OPT", pn, desc));
    EXPECT_EQ(pn, "unset");
    EXPECT_EQ(desc, "unset");

    // No option row at all: the template's own number, which is not a hit.
    EXPECT_FALSE(db->GetSbbPartForFamily("F1", "NONE", pn, desc));
    // The return value is false and yet both texts were written, so false alone does not tell a
    // caller that they are unchanged. The empty number gets no "SBB-" prefix.
    EXPECT_EQ(pn, "");
    EXPECT_EQ(desc, "No number");
    pn = desc = "unset";
    EXPECT_FALSE(db->GetSbbPartForFamily("F1", "SRV", pn, desc)); // no "sbbpn" at all
    EXPECT_EQ(pn, "unset");
    // An unknown server has no family to look under, so the option is not found although it has
    // rows.
    EXPECT_FALSE(db->GetSbbPartForServer("NOPE", "OPT", pn, desc));
    EXPECT_EQ(pn, "unset");
}

TEST_F(CatalogueInfo, PriceFileDateIsShownAsAShortDate) {
    const char* saved = std::getenv("LC_ALL");
    // The value is copied because the setenv call below may make the pointer from getenv invalid.
    // After that the pointer serves only to tell whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    // The form of a short date depends on the locale; in "C" it is month, day and two-digit year
    // with slashes.
    setenv("LC_ALL", "C", 1);
    TSLY::Services::INIManager::CIni* ini = TSLY::Services::INIManager::CIni::GetInstance();
    WriteNotes("<NOTE KEY=\"NTS_PRC_DATE\">Prices valid as of</NOTE>\n");
    // SetUp has already loaded the earlier notes, so the rewritten file takes effect only after
    // this reload.
    CNoteList::GetInstance()->LoadNotes("English");
    std::string note, date;
    db->GetPriceDateFile(note, date);
    EXPECT_EQ(note, "Prices valid as of");
    // The digits are read as month 12, day 01 and year 2026.
    EXPECT_EQ(date, "12/01/26"); // the bundled settings' "12012026"

    // A value that is not in the form of eight digits is passed on as it stands and not turned
    // into a date.
    ini->SetValue("database_ini", "PRICE_FILE_DATE", "2026-12-01");
    db->GetPriceDateFile(note, date);
    EXPECT_EQ(date, "2026-12-01");
    // The locale belongs to the whole process, so later tests would see the change. The checks
    // above are EXPECTs, which do not leave the test on failure, so this line is still reached. A
    // variable that was not set before is removed and not left empty.
    saved ? setenv("LC_ALL", savedValue.c_str(), 1) : unsetenv("LC_ALL");
}

} // namespace
