// Custom prices files between installations: the writer's keys travel with the file, the
// reader stores the prices under its own keys and keeps its keys in force afterwards.
#include "pricing/CPricing.h"
#include "database/CTKey.h"
#include "database/CTRowList.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/IProgress.h"
#include "platform/DocumentLimits.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>

using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::IProgress;
using TSLY::Services::Persistent::CPricing;
using TSLY::Services::Security::CSecurity;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Test::CatalogueTestEnv;

namespace {

class RecordedProgress : public IProgress {
public:
    void Progress(int percent) override { steps.push_back(percent); }
    std::vector<int> steps;
};

// The stored (enciphered) text and the readable value of a field of a custom row.
struct Stored {
    std::string cipher;
    std::string readable;
};

Stored Read(const std::string& key, const char* field) {
    Stored out;
    auto* table = CDatabase::GetInstance()->FindXmlTable("CustomPrices");
    TSLY::Services::Database::CTRowList rows;
    if (table && table->GetPrimaryKey())
        table->GetPrimaryKey()->Find(key, &rows);
    if (!rows.empty())
        out.cipher = rows.front()->GetValue(field);
    // No catalogue part of this key: the custom row stands as the price row.
    if (auto row = CDatabase::GetInstance()->GetPrices(key, "", 0, false))
        out.readable = row->GetValue(field);
    return out;
}

std::string CipherOfOne(const char* level) {
    std::string out;
    EXPECT_TRUE(CSecurityCtr::GetInstance()->Encrypt("1.0000", level, out));
    return out;
}

void RestartServices() {
    CDatabase::Destroy();
    CSecurityCtr::Destroy();
    CSecurity::Destroy();
    TSLY::Services::INIManager::CIni::Destroy();
}

// Installation keys of the first and second level other than the bundled ones.
void UseOtherKeys(const CatalogueTestEnv& env) {
    const std::string ini = env.copy.path() + "Settings/Ini/database_ini.xml";
    std::string text = TSLY::Test::ReadFile(ini);
    text = std::regex_replace(text, std::regex("Tq7#vK2p"), "Other-L1");
    text = std::regex_replace(text, std::regex("m9Lx!R4d"), "Other-L2");
    TSLY::Test::WriteFile(ini, text);
    RestartServices();
}

class CustomPricesFile : public ::testing::Test {
protected:
    // Installation A: the bundled keys, with two custom rows; its file in the shared folder.
    void ExportFromA() {
        CatalogueTestEnv a;
        ASSERT_TRUE(a.LoadDemo("US")) << a.LogText();
        std::string error;
        ASSERT_EQ(CDatabase::GetInstance()->CustomizePrices(
                      "MINE-1", {{"cgid", "MINE-1"}, {"pa", "100.5"}, {"pb", "80.25"}, {"desc", "Mine"}},
                      false, error),
                  0);
        ASSERT_EQ(CDatabase::GetInstance()->CustomizePrices("MINE-2", {{"cgid", "MINE-2"}, {"pa", "7"}},
                                                            false, error),
                  0);
        fromA = Read("MINE-1", "pb");
        ASSERT_EQ(fromA.readable.substr(0, 5), "80.25");
        RecordedProgress progress;
        int count = -1;
        CPricing().Export(file.string(), &progress, count);
        EXPECT_EQ(count, 2);
        ASSERT_FALSE(progress.steps.empty());
        EXPECT_EQ(progress.steps.back(), 100);
        exported = TSLY::Test::ReadFile(file);
    }

    TSLY::Test::TempDir shared;
    std::filesystem::path file = shared / "prices.tpri";
    Stored fromA;
    std::string exported;
};

TEST_F(CustomPricesFile, ExportWritesLevelsKeysAndRowsInThatOrder) {
    ExportFromA();
    const size_t levels = exported.find("<ENCRYPTION_LEVELS>");
    const size_t keys = exported.find("<ENCRYPTED_KEYS>");
    const size_t data = exported.find("<DATA records=\"2\">");
    ASSERT_NE(levels, std::string::npos);
    EXPECT_LT(levels, keys);
    EXPECT_LT(keys, data);
    EXPECT_NE(exported.find("<CUSTOM_PRICES country=\"United States\">"), std::string::npos) << exported;
    EXPECT_NE(exported.find("<LEVEL_DATA TYPE=\"2\" V=\"L2\"/>"), std::string::npos);
    // The key list of three enciphered keys, and the price as the writer stores it.
    EXPECT_TRUE(std::regex_search(exported, std::regex("<KEY_DATA TYPE=\"3\" V=\"[A-Za-z0-9+/=]{108}\"/>")));
    EXPECT_NE(exported.find("<pb V=\"" + fromA.cipher + "\"/>"), std::string::npos);
}

TEST_F(CustomPricesFile, PricesReadOnAnInstallationWithOtherKeysAndAfterItRestarts) {
    ExportFromA();
    CatalogueTestEnv b;
    UseOtherKeys(b);
    ASSERT_TRUE(b.LoadDemo("US")) << b.LogText();
    const std::string ownL1 = CipherOfOne("L1"), ownL2 = CipherOfOne("l2");

    RecordedProgress progress;
    int count = 0;
    std::string error;
    ASSERT_EQ(CPricing().Import(file.string(), &progress, count, error, true), 0) << error << b.LogText();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(progress.steps.back(), 100);
    // The file's keys are gone again: what is enciphered now uses this installation's keys.
    EXPECT_EQ(CipherOfOne("L1"), ownL1);
    EXPECT_EQ(CipherOfOne("l2"), ownL2);
    const Stored imported = Read("MINE-1", "pb");
    EXPECT_EQ(imported.readable, fromA.readable);
    EXPECT_NE(imported.cipher, fromA.cipher);
    EXPECT_EQ(Read("MINE-2", "pa").readable.substr(0, 1), "7");

    // A fresh start reads the committed table with the keys of the settings alone.
    RestartServices();
    ASSERT_TRUE(b.LoadDemo("US"));
    CSecurityCtr::GetInstance()->InitializeSecurity();
    EXPECT_EQ(Read("MINE-1", "pb").readable, fromA.readable);
    EXPECT_EQ(Read("MINE-1", "desc").readable, "Mine");
}

// The distributor and cost prices are not enciphered: the file names the catalogue's level for
// them as for every price column, and the reader stores them as they stand instead of dropping
// them as undecipherable.
TEST_F(CustomPricesFile, PlainColumnsRoundTripThoughTheFileNamesTheirLevel) {
    // One level per entry of the catalogue's level map, in its order.
    std::string levels = "<ENCRYPTION_LEVELS>";
    {
        CatalogueTestEnv a;
        ASSERT_TRUE(a.LoadDemo("US")) << a.LogText();
        for (const auto& [type, level] : *CDatabase::GetInstance()->GetEncryptionLevelMap())
            levels += "<LEVEL_DATA TYPE=\"" + std::to_string(type) + "\" V=\"" + level + "\"/>";
        levels += "</ENCRYPTION_LEVELS>";
        std::string error;
        ASSERT_EQ(CDatabase::GetInstance()->CustomizePrices(
                      "MINE-3", {{"cgid", "MINE-3"}, {"pc", "12.500000"}, {"pa", "20"}}, false, error),
                  0);
        int count = 0;
        ASSERT_TRUE(CPricing().Export(file.string(), nullptr, count));
        ASSERT_EQ(count, 1);
        // A file that cannot be written is a failure with no rows, never a count of rows written.
        EXPECT_FALSE(
            CPricing().Export((file.parent_path() / "no-such-folder" / "p.tpri").string(), nullptr, count));
        EXPECT_EQ(count, 0);
    }
    exported = TSLY::Test::ReadFile(file);
    const std::string compact = std::regex_replace(exported, std::regex(">\\s+<"), "><");
    EXPECT_NE(compact.find(levels), std::string::npos) << levels << "\n" << exported;
    EXPECT_NE(exported.find("<LEVEL_DATA TYPE=\"4\" V=\"L1\"/>"), std::string::npos) << exported;
    EXPECT_NE(exported.find("<LEVEL_DATA TYPE=\"2\" V=\"L2\"/>"), std::string::npos);
    CatalogueTestEnv b;
    UseOtherKeys(b);
    ASSERT_TRUE(b.LoadDemo("US")) << b.LogText();
    int count = 0;
    std::string error;
    ASSERT_EQ(CPricing().Import(file.string(), nullptr, count, error, false), 0) << error;
    EXPECT_EQ(Read("MINE-3", "pc").readable, "12.500000");
    EXPECT_EQ(Read("MINE-3", "pa").readable.substr(0, 2), "20");
}

TEST_F(CustomPricesFile, FileOfAnotherCountryChangesNothing) {
    ExportFromA();
    CatalogueTestEnv b;
    UseOtherKeys(b);
    ASSERT_TRUE(b.LoadDemo("CA")) << b.LogText();
    const std::string ownL1 = CipherOfOne("L1");
    int count = 0;
    std::string error;
    EXPECT_NE(CPricing().Import(file.string(), nullptr, count, error, true), 0);
    EXPECT_EQ(
        error,
        "The country (United States) of the pricing import file does not match with the current database "
        "country.");
    EXPECT_TRUE(b.Logged("CPricing::Import.The country (United States)"));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Read("MINE-1", "pa").cipher.empty());
    EXPECT_EQ(CipherOfOne("L1"), ownL1);
}

TEST_F(CustomPricesFile, BrokenFilesAreRefusedAndTheInstallationsKeysStay) {
    ExportFromA();
    CatalogueTestEnv b;
    UseOtherKeys(b);
    ASSERT_TRUE(b.LoadDemo("US")) << b.LogText();
    const std::string ownL1 = CipherOfOne("L1");
    const std::string doctype = "<?xml version=\"1.0\"?>\n<!DOCTYPE CUSTOM_PRICES [<!ENTITY x \"US\">]>\n";
    const std::map<std::string, std::string> cases = {
        // The keys are installed before the row count turns out not to cover the rows.
        {"records 0 with rows", std::regex_replace(exported, std::regex("records=\"2\""), "records=\"0\"")},
        {"not the grammar", std::regex_replace(exported, std::regex("<DATA "), "<DATUM ")},
        {"not XML", "prices"},
        // The rows are read before the grammar error after them: none of them is stored.
        {"not the grammar past the rows",
         std::regex_replace(exported, std::regex("</CUSTOM_PRICES>"), "<DATUM/></CUSTOM_PRICES>")},
    };
    for (const auto& [name, text] : cases) {
        TSLY::Test::WriteFile(file, text);
        int count = 0;
        std::string error;
        EXPECT_EQ(CPricing().Import(file.string(), nullptr, count, error, true), -1) << name;
        EXPECT_EQ(error, "Couldn't parse document, invalid format.") << name;
        EXPECT_EQ(CipherOfOne("L1"), ownL1) << name;
        EXPECT_TRUE(Read("MINE-1", "pa").cipher.empty()) << name;
    }
    EXPECT_TRUE(b.Logged("CPricing::Import. Couldn't parse document, invalid format."));
    // A document type is told as a solution file tells it.
    TSLY::Test::WriteFile(file, doctype + exported.substr(exported.find("<CUSTOM_PRICES")));
    int count = 0;
    std::string error;
    EXPECT_EQ(CPricing().Import(file.string(), nullptr, count, error, true), -1);
    EXPECT_EQ(error, "The pricing import file cannot be read: it declares a document type.");
    EXPECT_EQ(CipherOfOne("L1"), ownL1);
    EXPECT_TRUE(Read("MINE-1", "pa").cipher.empty());
}

// A file beyond the bounds of a solution file is refused before it is parsed, with the reason;
// the same file within them imports.
TEST_F(CustomPricesFile, AFileHoldingATextPastTheBoundIsRefusedWithTheReason) {
    ExportFromA();
    CatalogueTestEnv b;
    ASSERT_TRUE(b.LoadDemo("US")) << b.LogText();
    const std::size_t data = exported.find("<ROW");
    ASSERT_NE(data, std::string::npos);
    for (const std::size_t blanks : {std::size_t{1} << 20, TSLY::Platform::MAX_TEXT_BYTES + 1}) {
        const bool within = blanks < TSLY::Platform::MAX_TEXT_BYTES;
        TSLY::Test::WriteFile(file,
                              exported.substr(0, data) + std::string(blanks, ' ') + exported.substr(data));
        int count = 0;
        std::string error;
        EXPECT_EQ(CPricing().Import(file.string(), nullptr, count, error, false), within ? 0 : -1) << error;
        EXPECT_EQ(count, within ? 2 : 0);
        EXPECT_EQ(error,
                  within ? "" : "The pricing import file cannot be read: it holds a text longer than 16 MB.");
    }
}

TEST_F(CustomPricesFile, EmptyTableExportsNoRowsAndRowsWithoutAKeyAreCountedOnly) {
    {
        CatalogueTestEnv a;
        ASSERT_TRUE(a.LoadDemo("US"));
        int count = -1;
        CPricing().Export(file.string(), nullptr, count);
        EXPECT_EQ(count, 0);
        EXPECT_NE(TSLY::Test::ReadFile(file).find("<DATA records=\"0\"/>"), std::string::npos);
    }
    CatalogueTestEnv b;
    ASSERT_TRUE(b.LoadDemo("US"));
    // No levels in the file: the values are stored as they stand.
    TSLY::Test::WriteFile(file, "<CUSTOM_PRICES country=\"United States\"><DATA records=\"2\">"
                                "<ROW><pa V=\"5\"/></ROW><ROW><cgid V=\"PLAIN-1\"/><pc V=\"12\"/></ROW>"
                                "</DATA></CUSTOM_PRICES>");
    int count = 0;
    std::string error;
    EXPECT_EQ(CPricing().Import(file.string(), nullptr, count, error, false), 0) << error;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Read("PLAIN-1", "pc").cipher, "12");
}

TEST_F(CustomPricesFile, ASingleKeyOfTheFileDeciphersItsRowsAtThatIndex) {
    CatalogueTestEnv b;
    UseOtherKeys(b);
    ASSERT_TRUE(b.LoadDemo("US")) << b.LogText();
    auto* security = CSecurityCtr::GetInstance();
    const std::string ownL1 = CipherOfOne("L1");
    // What a writer with the bundled first key puts into its file.
    std::string key, price;
    ASSERT_TRUE(CSecurity::GetInstance()->SetKey("Tq7#vK2p", 0));
    ASSERT_TRUE(CSecurity::GetInstance()->GetEncryptedKey(key, 0));
    ASSERT_TRUE(security->Encrypt("9.5", "L1", price));
    security->InitializeSecurity();
    ASSERT_EQ(CipherOfOne("L1"), ownL1);

    TSLY::Test::WriteFile(file, "<CUSTOM_PRICES country=\"United States\">"
                                "<ENCRYPTED_KEYS><KEY_DATA TYPE=\"0\" V=\"" +
                                    key +
                                    "\"/></ENCRYPTED_KEYS>"
                                    "<ENCRYPTION_LEVELS><LEVEL_DATA TYPE=\"1\" V=\"L1\"/></ENCRYPTION_LEVELS>"
                                    "<DATA records=\"1\"><ROW><cgid V=\"K-1\"/><pa V=\"" +
                                    price + "\"/></ROW></DATA></CUSTOM_PRICES>");
    int count = 0;
    std::string error;
    EXPECT_EQ(CPricing().Import(file.string(), nullptr, count, error, false), 0) << error;
    EXPECT_EQ(Read("K-1", "pa").readable.substr(0, 3), "9.5");
    EXPECT_NE(Read("K-1", "pa").cipher, price);
    EXPECT_EQ(CipherOfOne("L1"), ownL1);
}

// Rows are stored in file order, each with the last value of a field it names twice; the
// progress goes through the rows twice, deciphering to 50 % and storing to 100 %.
TEST_F(CustomPricesFile, RowsAreStoredInFileOrderWithTheLastValueOfAField) {
    CatalogueTestEnv b;
    ASSERT_TRUE(b.LoadDemo("US")) << b.LogText();
    TSLY::Test::WriteFile(file, "<CUSTOM_PRICES country=\"United States\"><DATA records=\"4\">"
                                "<ROW><cgid V=\"K-1\"/><pc V=\"1\"/></ROW>"
                                "<ROW><cgid V=\"K-2\"/><pc V=\"2\"/><pc V=\"3\"/><desc V=\"Two\"/></ROW>"
                                "<ROW><cgid V=\"K-1\"/><pc V=\"4\"/></ROW>"
                                "<ROW><pc V=\"5\"/></ROW>"
                                "</DATA></CUSTOM_PRICES>");
    RecordedProgress progress;
    int count = 0;
    std::string error;
    EXPECT_EQ(CPricing().Import(file.string(), &progress, count, error, false), 0) << error;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Read("K-1", "pc").cipher, "4");
    EXPECT_EQ(Read("K-2", "pc").cipher, "3");
    EXPECT_EQ(Read("K-2", "desc").readable, "Two");
    EXPECT_EQ(progress.steps, (std::vector<int>{12, 25, 37, 50, 25, 50, 75, 100}));
}

// Content inside a row's fields, which the import does not read, is passed over wherever it is:
// the rows are the ones of the file without it.
TEST_F(CustomPricesFile, ContentInsideFieldsLeavesTheRowsAsTheyAre) {
    CatalogueTestEnv b;
    ASSERT_TRUE(b.LoadDemo("US")) << b.LogText();
    const std::string pad = "<a/><b X=\"1\"><c Y=\"" + std::string(300, 'y') + "\"><d/></c></b><a/>";
    const std::string rows = "<ROW><cgid V=\"K-1\">" + pad + "</cgid><pc V=\"1\">" + pad + "</pc></ROW>" +
                             "<ROW><cgid V=\"K-2\"/><desc V=\"Two\">" + pad + "</desc></ROW>";
    TSLY::Test::WriteFile(file, "<CUSTOM_PRICES country=\"United States\"><DATA records=\"2\">" + rows +
                                    "</DATA></CUSTOM_PRICES>");
    int count = 0;
    std::string error;
    EXPECT_EQ(CPricing().Import(file.string(), nullptr, count, error, false), 0) << error;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Read("K-1", "pc").cipher, "1");
    EXPECT_EQ(Read("K-2", "desc").readable, "Two");
    EXPECT_TRUE(Read("K-1", "desc").readable.empty());
}

// A file may bring its keys after rows of its own: those keys are the file's as well, in force
// only while it is read. The rows after them are deciphered with them and stored under the
// installation's keys, readable after a restart.
TEST_F(CustomPricesFile, KeysAfterRowsAreTheFilesOnlyWhileItIsRead) {
    ExportFromA();
    CatalogueTestEnv b;
    UseOtherKeys(b);
    ASSERT_TRUE(b.LoadDemo("US")) << b.LogText();
    const std::string ownL1 = CipherOfOne("L1");
    const std::size_t levels = exported.find("<ENCRYPTION_LEVELS>");
    ASSERT_NE(levels, std::string::npos);
    TSLY::Test::WriteFile(file,
                          exported.substr(0, levels) +
                              "<DATA records=\"1\"><ROW><cgid V=\"PLAIN-2\"/><pc V=\"12\"/></ROW></DATA>" +
                              exported.substr(levels));
    int count = 0;
    std::string error;
    ASSERT_EQ(CPricing().Import(file.string(), nullptr, count, error, true), 0) << error << b.LogText();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(CipherOfOne("L1"), ownL1);
    EXPECT_EQ(Read("PLAIN-2", "pc").cipher, "12");
    EXPECT_EQ(Read("MINE-1", "pb").readable, fromA.readable);

    RestartServices();
    ASSERT_TRUE(b.LoadDemo("US"));
    CSecurityCtr::GetInstance()->InitializeSecurity();
    EXPECT_EQ(Read("MINE-1", "pb").readable, fromA.readable);
    EXPECT_EQ(Read("MINE-2", "pa").readable.substr(0, 1), "7");
}

} // namespace
