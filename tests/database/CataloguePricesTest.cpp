// Catalogue prices: list prices deciphered by column level, custom prices laid over them,
// markers and their texts, currencies, the custom-prices table's round trip through its file.
#include "database/CDatabase.h"
#include "database/CNoteList.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/IProgress.h"
#include "document/CBriselDoc.h"
#include "foundation/CIni.h"
#include "platform/RegionalSettings.h"
#include "pricing/CSecurity.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace TSLY::Services::Database;
using namespace TSLY::Domain::Shopping;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Test::CatalogueTestEnv;

namespace {

// Keeps the percentages in the order they are reported, so a test can compare the whole sequence,
// including repeats and the final 100.
struct Recorder : IProgress {
    void Progress(int percent) override { reported.push_back(percent); }
    std::vector<int> reported;
};

// Enciphers with the same service that the catalogue uses, so the test files need no fixed cipher
// texts. The same price at the same level must give the same text each time, since tests compare
// stored cells and file contents with a new call. A failure is recorded with EXPECT, because the
// ASSERT macros cannot be used in a function that returns a value.
std::string Encipher(const std::string& plain, const std::string& level) {
    std::string cipher;
    EXPECT_TRUE(CSecurityCtr::GetInstance()->Encrypt(plain, level, cipher));
    return cipher;
}

std::string Row(const std::string& fields) {
    return "<ROW>" + fields + "</ROW>\n";
}

// The text goes in as it is, without escaping, so it must not contain markup characters. Base64
// has none.
std::string Value(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

// List and custom prices share the four price columns and differ in their key: "pid" for list
// prices, "cgid" for custom ones. The `encryption` attribute names the level of a column; "pc" and
// "pd" have none and hold plain numbers.
std::string PriceFields(bool withCustomFields) {
    return std::string(
               withCustomFields
                   ? "<FIELD name=\"ComponentId\" shortName=\"cgid\" type=\"varchar\"/>\n"
                     "<FIELD name=\"Description\" shortName=\"desc\" type=\"varchar\" optional=\"true\"/>\n"
                   : "<FIELD name=\"PartId\" shortName=\"pid\" type=\"varchar\" trim=\"full\"/>\n") +
           "<FIELD name=\"PriceA\" shortName=\"pa\" type=\"varchar\" optional=\"true\" encryption=\"L1\"/>\n"
           "<FIELD name=\"PriceB\" shortName=\"pb\" type=\"varchar\" optional=\"true\" encryption=\"L2\"/>\n"
           "<FIELD name=\"PriceC\" shortName=\"pc\" type=\"varchar\" optional=\"true\"/>\n"
           "<FIELD name=\"PriceD\" shortName=\"pd\" type=\"varchar\" optional=\"true\"/>\n"
           "<KEY name=\"pKey\" keyField=\"" +
           (withCustomFields ? "cgid" : "pid") + "\" type=\"unique\" priority=\"primary\"/>";
}

// A table file whose definition is enciphered.
std::string Enciphered(std::string table) {
    // Only the start tag of the definition changes. The cells are not touched, so the caller has
    // to put enciphered prices in. The tag must be present exactly as written here, otherwise
    // `replace` throws.
    const std::string ddl = "<DDL type=\"base\">";
    table.replace(table.find(ddl), ddl.size(), "<DDL type=\"base\" encrypted=\"true\">");
    return table;
}

// A small catalogue of parts with list prices ("pa" at level L1, "pb" at L2, "pc" and "pd" plain),
// custom prices and the price column descriptions.
class CataloguePrices : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed number settings make texts such as "1,234.50" independent of the machine. They are
        // set before the load and withdrawn in `TearDown`.
        TSLY::Platform::SetNumberSettings(TSLY::Platform::NumberSettings{});
        // Only Parts is a shared table. The other three are "nls_only", so their files are written
        // below the country's directory.
        env.WriteIndex("<Table name=\"Parts.xml\" type=\"\" linkField=\"\" globalIndexField=\"gid\"/>\n"
                       "<Table name=\"PCtry.xml\" type=\"nls_only\" linkField=\"\" globalIndexField=\"\"/>\n"
                       "<Table name=\"PDesc.xml\" type=\"nls_only\" linkField=\"\" globalIndexField=\"\"/>\n"
                       "<Table name=\"CustomPrices.xml\" type=\"nls_only\" linkField=\"\" "
                       "globalIndexField=\"\"/>\n");
        auto part = [](const char* gid, const char* pn, const char* more) {
            return Row(Value("gid", gid) + Value("pn", pn) + more);
        };
        // The parts differ in what decides their price: P3 is not active, P4 has a second part
        // number and P6 has a withdrawal date in the past. "active" defaults to true, so the
        // others need not state it.
        env.WriteMini(
            "Database/common/Parts.xml",
            CatalogueTestEnv::Table(
                "Parts", "CTComponent",
                "<FIELD name=\"GlobalId\" shortName=\"gid\" type=\"varchar\"/>\n"
                "<FIELD name=\"PartNumber\" shortName=\"pn\" type=\"varchar\"/>\n"
                "<FIELD name=\"SbbPartNumber\" shortName=\"sbbpn\" type=\"varchar\" optional=\"true\"/>\n"
                "<FIELD name=\"Active\" shortName=\"active\" type=\"varchar\" default=\"true\"/>\n"
                "<FIELD name=\"Withdrawn\" shortName=\"wdfmDate\" type=\"varchar\" optional=\"true\"/>\n"
                "<KEY name=\"pKey\" keyField=\"gid\" type=\"unique\" priority=\"primary\"/>",
                part("P1", "PN-1", "") + part("P2", "PN-2", "") +
                    part("P3", "PN-3", "<active>false</active>") + part("P4", "PN-4", "<sbbpn>S4</sbbpn>") +
                    part("P5", "PN-5", "") + part("P6", "PN-6", "<wdfmDate>20000101</wdfmDate>")));
        // The levels given here must match those of the columns in `PriceFields`: L1 for "pa", L2
        // for "pb". Plain columns are passed in `more`.
        auto prices = [](const char* pid, const char* pa, const char* pb, const char* more) {
            return Row(Value("pid", pid) + Value("pa", Encipher(pa, "L1")) + Value("pb", Encipher(pb, "L2")) +
                       more);
        };
        // Seven rows. PN-5 is left out on purpose, so that P5 has custom prices alone; PN-9 is a
        // price without a part; and SBB-S4 belongs to P4, whose "sbbpn" is S4.
        env.WriteMini("Database/US/PCtry.xml",
                      Enciphered(CatalogueTestEnv::Table(
                          "PCtry", "CTXmlBase", PriceFields(false),
                          prices("PN-1", "100.00", "90.00", "") +
                              prices("PN-2", "200.00", "180.00", "<pc>160.00</pc><pd>150.00</pd>") +
                              prices("PN-3", "300.00", "270.00", "") + prices("PN-4", "40.00", "36.00", "") +
                              prices("SBB-S4", "44.00", "39.60", "") +
                              prices("PN-6", "600.00", "540.00", "") + prices("PN-9", "9.00", "8.10", ""))));
        // Four rows, a number that the progress test relies on. Three are keyed by part number,
        // and X7 by a catalogue id that no part has.
        env.WriteMini("Database/US/CustomPrices.xml",
                      Enciphered(CatalogueTestEnv::Table(
                          "CustomPrices", "CTXmlBase", PriceFields(true),
                          Row(Value("cgid", "PN-2") + Value("pa", Encipher("222.50", "L1"))) +
                              Row(Value("cgid", "PN-5") + Value("pa", Encipher("55.00", "L1")) +
                                  Value("pb", Encipher("50.00", "L2"))) +
                              Row(Value("cgid", "PN-6") + Value("pa", Encipher("66.00", "L1"))) +
                              Row(Value("cgid", "X7") + Value("pa", Encipher("77.00", "L1"))))));
        auto column = [](const char* type, const char* more, const char* acc) {
            return Row(Value("type", type) + more + Value("acc", acc));
        };
        // There is no row for "pd", so that price column has neither a currency nor an access
        // level. "pc" asks for access level 2, the others for 0.
        env.WriteMini("Database/US/PDesc.xml",
                      CatalogueTestEnv::Table(
                          "PDesc", "CTXmlBase",
                          "<FIELD name=\"PriceType\" shortName=\"type\" type=\"varchar\"/>\n"
                          "<FIELD name=\"Currency\" shortName=\"curr\" type=\"varchar\" optional=\"true\"/>\n"
                          "<FIELD name=\"Postfix\" shortName=\"postf\" type=\"varchar\" optional=\"true\"/>\n"
                          "<FIELD name=\"AccessLevel\" shortName=\"acc\" type=\"int\"/>\n"
                          "<KEY name=\"pKey\" keyField=\"type\" type=\"unique\" priority=\"primary\"/>",
                          column("pa", "<curr>USD</curr>", "0") +
                              column("pb", "<curr>USD</curr><postf>net</postf>", "0") +
                              column("pc", "<curr>EUR</curr>", "2") +
                              column("padj", "<curr>ADJ</curr>", "0")));
        env.WriteMenu("US", "");
        // A fatal failure in `SetUp` makes gtest skip the test body, so no test runs with a null
        // `db`.
        ASSERT_TRUE(env.LoadMini()) << env.LogText();
        db = CatalogueTestEnv::Db();
    }
    void TearDown() override { TSLY::Platform::SetNumberSettings(std::nullopt); }

    // The access level comes first, because loading the price columns picks them by that level.
    // Setting the level alone would leave the columns of the previous one.
    static void SetLevel(int level) {
        CSecurityCtr* security = CSecurityCtr::GetInstance();
        security->SetAccessLevel(level);
        security->LoadPriceColumns();
    }
    // Reads the cell through the primary key and not through the price functions, so enciphered
    // columns come back as stored. "(no row)" tells a missing row from an empty cell. The table
    // must be one that the catalogue has loaded.
    std::string Stored(const char* table, const char* key, const char* field) const {
        CTXmlBase* row = db->FindXmlTable(table)->GetPrimaryKey()->FindFirst(key);
        return row ? row->GetValue(field) : "(no row)";
    }
    std::string CustomFile() const {
        return TSLY::Test::ReadFile(env.Mini() + "Database/US/CustomPrices.xml");
    }
    // The text starts with a value that no price gives, so a call that leaves its output alone is
    // told apart from one that sets it to an empty string.
    std::string Format(int type, double value) {
        std::string text = "untouched";
        db->FormatPrice(type, value, text);
        return text;
    }

    CatalogueTestEnv env;
    // Not owned: it points to the catalogue object behind `CatalogueTestEnv::Db()` and must not be
    // used after `CDatabase::Destroy()`.
    CDatabase* db = nullptr;
};

TEST(PriceTypes, NamesAndBits) {
    const std::pair<const char*, int> names[] = {
        {"pa", PA}, {"pb", PB}, {"pc", PC}, {"pd", PD}, {"padj", PADJ}};
    for (const auto& [name, type] : names) {
        EXPECT_EQ(CDatabase::IdentifyPriceType(name), type) << name;
        EXPECT_EQ(CDatabase::IdentifyPrice(type), name) << type;
    }
    // Names are matched exactly; anything else counts as the list price.
    for (const char* other : {"PB", "Pd", "", "price"})
        EXPECT_EQ(CDatabase::IdentifyPriceType(other), PA) << other;
    // In this direction there is no fallback to the list price: a number that is not exactly one
    // of the price types has an empty name.
    for (int other : {0, 3, 32, -1})
        EXPECT_EQ(CDatabase::IdentifyPrice(other), "") << other;
}

TEST_F(CataloguePrices, PricesByTypeWithCustomPricesAndMarkers) {
    SetLevel(2);
    // PD is missing because PDesc has no row for it, although the price table has the column. PC
    // is included from access level 2 on.
    ASSERT_EQ(CSecurityCtr::GetInstance()->GetPriceFormat(), PA | PB | PC | PADJ);
    struct Case {
        const char* gid;
        int nommUse;
        double pa, pb, pc;
    } cases[] = {
        {"P1", 1, 100, 90, -1},     // enciphered columns deciphered by level; a missing column is -1
        {"P2", 1, 222.5, 180, 160}, // the custom price wins
        {"P3", 1, -2, -2, -2},      // not active: withdrawn
        {"P4", 1, 40, 36, -1},      {"P4", 2, 44, 39.6, -1}, // the SBB part number's prices
        {"P5", 1, 55, 50, -1},                               // only custom prices
        {"P6", 1, 66, -2, -2},                               // withdrawn by date, with a custom price
        {"X7", 1, 77, -1, -1},                               // no template: the custom row by catalogue id
        {"NOPE", 1, -1, -1, -1},                             // no price row at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gid + std::string(" ") + std::to_string(c.nommUse));
        // The part number starts empty and the last argument is false, so the catalogue id alone
        // leads to the row. For P6 the custom "pa" gives 66, while "pb" has no custom price and
        // shows the withdrawal marker -2 in place of the stored 540.
        for (const auto& [type, expected] : {std::pair{PA, c.pa}, {PB, c.pb}, {PC, c.pc}}) {
            std::string partNumber;
            EXPECT_DOUBLE_EQ(db->GetPrice(c.gid, partNumber, type, c.nommUse, false), expected) << type;
        }
    }
    std::string partNumber;
    // The part number is filled in by the call. With a use of 2 the price comes from the second
    // part number's row, and the caller gets that number back.
    EXPECT_EQ(db->GetPrice("P4", partNumber, PA, 2, false), 44);
    EXPECT_EQ(partNumber, "SBB-S4");
    // With the last argument true the part number is an input. PN-9 has no part in the catalogue,
    // yet its list price is found.
    partNumber = "PN-9";
    EXPECT_EQ(db->GetPrice("", partNumber, PB, 1, true), 8.1);
    // A type outside the user's columns is not looked up at all.
    EXPECT_EQ(db->GetPrice("P1", partNumber, PD, 1, false), -4);
    // At level 0 "pb" is hidden, so the answer is -4, even though P1 has a price of 90 there. A
    // price that does not exist would be -1.
    SetLevel(0);
    EXPECT_EQ(db->GetPrice("P1", partNumber, PB, 1, false), -4);
    EXPECT_EQ(db->GetPrice("P1", partNumber, PA, 1, false), 100);
}

TEST_F(CataloguePrices, AnsweringPricesLeavesTheTablesAsStored) {
    // The raw texts are taken before any price is asked for, to be compared at the end. They cover
    // a plain list price, a custom price and a withdrawn part, whose answers differ from what is
    // stored.
    const std::string listPa = Stored("PCtry", "PN-1", "pa");
    const std::string customPa = Stored("CustomPrices", "PN-2", "pa");
    const std::string withdrawnPa = Stored("PCtry", "PN-3", "pa");
    for (const char* pn : {"PN-1", "PN-2", "PN-3", "PN-5", "PN-6"}) {
        // The catalogue id is built from the part number: "PN-1" without its first three
        // characters is "1", which gives "P1".
        auto row = db->GetPrices("P" + std::string(pn).substr(3), pn, 1, true);
        ASSERT_NE(row, nullptr) << pn;
    }
    ASSERT_NE(db->GetPrices("X7", "", 1, false), nullptr);
    auto row = db->GetPrices("P1", "", 1, false);
    // The answer is a row prepared for the caller: "pa" is deciphered, and "pd", which PN-1 does
    // not have, is filled with -1.
    EXPECT_EQ(row->GetValue("pid"), "PN-1");
    EXPECT_EQ(row->GetValue("pa"), "100.00");
    EXPECT_EQ(row->GetValue("pd"), "-1");
    // Custom prices are found by catalogue id, unless the part number is asked for.
    EXPECT_EQ(db->GetPrices("P5", "", 1, false), nullptr);
    // A part with custom prices alone still gets an answer in the form of a list price row, with
    // the custom row's "cgid" as its "pid".
    EXPECT_EQ(db->GetPrices("P5", "PN-5", 1, true)->GetValue("pid"), "PN-5");
    EXPECT_EQ(db->GetPrices("P3", "", 1, false)->GetValue("pa"), "-2");

    EXPECT_EQ(Stored("PCtry", "PN-1", "pa"), listPa);
    EXPECT_EQ(Stored("CustomPrices", "PN-2", "pa"), customPa);
    EXPECT_EQ(Stored("PCtry", "PN-3", "pa"), withdrawnPa);
    // The first row is PN-1. Its answer above had a "pd" of -1, which must not have been added to
    // the row in the table.
    EXPECT_FALSE(db->FindXmlTable("PCtry")->GetRows()->front()->HasField("pd"));
    // The part with only custom prices gets no row in the list price table.
    EXPECT_EQ(Stored("PCtry", "PN-5", "pa"), "(no row)");
    EXPECT_EQ(db->FindXmlTable("PCtry")->GetRowCount(), 7);
}

TEST_F(CataloguePrices, CustomPriceRoundTripNeverWritesAClearPrice) {
    SetLevel(2);
    // The text is preset to show that a successful call leaves the error message alone.
    std::string error = "kept";
    std::string partNumber;
    ASSERT_EQ(db->CustomizePrices("PN-1", {{"cgid", "PN-1"}, {"pb", "95.250000"}}, false, error), 0);
    EXPECT_EQ(error, "kept");
    // The price goes in as clear text and is held enciphered at the column's level from then on,
    // not just when the file is written.
    EXPECT_EQ(Stored("CustomPrices", "PN-1", "pb"), Encipher("95.250000", "L2"));
    EXPECT_EQ(db->GetPrice("P1", partNumber, PB, 1, false), 95.25);
    // This second call names only "pc". The "pb" set before must survive it, which the reload
    // below confirms with 95.25 and 81 from the same row.
    ASSERT_EQ(db->CustomizePrices("PN-1", {{"cgid", "PN-1"}, {"pc", "81.000000"}}, false, error), 0);

    // Prices answered before the commit must not reach the file in clear.
    for (const char* gid : {"P1", "P2", "P5", "P6"})
        db->GetPrice(gid, partNumber, PA, 1, false);
    ASSERT_EQ(db->CommitPrices(), 0);
    // The file is read after the commit and searched as plain text, so it shows what is really on
    // disk.
    const std::string file = CustomFile();
    EXPECT_NE(file.find(Encipher("95.250000", "L2")), std::string::npos);
    EXPECT_NE(file.find(Encipher("222.50", "L1")), std::string::npos);
    // The short form 95.25 also matches 95.250000. An enciphered text cannot match by chance,
    // because Base64 has no dot.
    for (const char* clear : {"95.25", "222.5", "55.00", "50.00", "66.00"})
        EXPECT_EQ(file.find(clear), std::string::npos) << clear;
    EXPECT_NE(file.find("<pc>81.000000</pc>"), std::string::npos); // a plain column stays plain

    // Reloading with both values of the flag drops the prices in memory, so the answers below come
    // from the files.
    ASSERT_TRUE(db->ReloadPrices(true));
    ASSERT_TRUE(db->ReloadPrices(false));
    EXPECT_EQ(db->GetPrice("P1", partNumber, PB, 1, false), 95.25);
    EXPECT_EQ(db->GetPrice("P1", partNumber, PC, 1, false), 81);
    // The custom row of PN-1 has no "pa", so the list price of 100 still applies to that column.
    EXPECT_EQ(db->GetPrice("P1", partNumber, PA, 1, false), 100);
    EXPECT_EQ(db->GetPrice("P2", partNumber, PA, 1, false), 222.5);
}

TEST_F(CataloguePrices, RestoringDefaultsEmptiesTheCustomPricesFile) {
    SetLevel(2);
    Recorder progress;
    std::string error;
    EXPECT_EQ(db->RestoreAllDefaultPrices(error, &progress), 0);
    EXPECT_EQ(error, "");
    // Four rows: collecting reports up to 50, each deletion from there on, and 100 at the end.
    EXPECT_EQ(progress.reported, (std::vector<int>{12, 25, 37, 50, 62, 75, 87, 100}));
    EXPECT_EQ(db->FindXmlTable("CustomPrices")->GetRowCount(), 0);
    EXPECT_EQ(CustomFile().find("<ROW"), std::string::npos);
    std::string partNumber;
    // P2 falls back from its custom 222.50 to the list price of 200. P5 has no list price, so
    // nothing is left and it gives -1.
    EXPECT_EQ(db->GetPrice("P2", partNumber, PA, 1, false), 200);
    EXPECT_EQ(db->GetPrice("P5", partNumber, PA, 1, false), -1);

    // Nothing left to restore: only the end is reported.
    Recorder again;
    EXPECT_EQ(db->RestoreAllDefaultPrices(error, &again), 0);
    EXPECT_EQ(again.reported, std::vector<int>{100});
    // The progress receiver is optional.
    EXPECT_EQ(db->RestoreAllDefaultPrices(error, nullptr), 0);
}

TEST_F(CataloguePrices, RestoringDefaultsThatCannotBeWrittenIsNoSuccess) {
    // The prices are written back into the existing file. With the file gone the write fails, and
    // the caller must hear of it through the return value and the message.
    std::filesystem::remove(env.Mini() + "Database/US/CustomPrices.xml");
    std::string error;
    EXPECT_EQ(db->RestoreAllDefaultPrices(error, nullptr), -1);
    EXPECT_EQ(error, "The custom prices could not be written.");
}

TEST_F(CataloguePrices, FormattedPricesAndMarkers) {
    const std::pair<double, const char*> markers[] = {{-1, "???"}, {-2, "WDFM"}, {-3, "standard"}, {-4, " "},
                                                      {-5, "N/A"}, {-6, ""},     {-0.5, ""}};
    // The whole numbers from -1 to -5 have a text of their own. Other negative values, such as -6
    // and -0.5, give an empty text and are not shown as prices.
    for (const auto& [value, text] : markers)
        EXPECT_EQ(Format(PA, value), text) << value;
    // The text is the currency, a space, the number, a space and the postfix. The spaces stay when
    // a part is empty, which explains the trailing one here and the leading one for PD.
    EXPECT_EQ(Format(PA, 1234.5), "USD 1,234.50 ");
    // Zero is a price and not a marker.
    EXPECT_EQ(Format(PB, 0), "USD 0.00 net");
    EXPECT_EQ(Format(PD, 7), " 7.00 "); // no column description
    // Without a document the adjusted price keeps its own description; with one, that of its base.
    EXPECT_EQ(Format(PADJ, 5), "ADJ 5.00 ");
    {
        CBriselDoc document;
        CBriselDoc::SetActiveDocument(&document);
        TSLY::Domain::Shopping::CPriceAdjustment adjustment;
        // The adjusted price is based on PB, so it takes the currency USD and the postfix "net"
        // from that column in place of its own ADJ.
        adjustment.SetBasePriceType(PB);
        document.SetAdjustment(adjustment);
        EXPECT_EQ(Format(PADJ, 5), "USD 5.00 net");
        // The active document is a local object, so it has to be withdrawn before the block ends,
        // or later calls would reach a destroyed document.
        CBriselDoc::SetActiveDocument(nullptr);
    }

    double value = -9;
    // Parsing is the reverse of formatting: currency, postfix and thousands separator of the given
    // type are taken off before the number is read. Text that holds no number gives false.
    EXPECT_TRUE(db->ParsePrice(PB, "USD 1,234.50 net", value));
    EXPECT_EQ(value, 1234.5);
    EXPECT_TRUE(db->ParsePrice(PADJ, "ADJ 3.00 ", value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(db->ParsePrice(PA, "USD twelve", value));
}

TEST_F(CataloguePrices, CurrencyFollowsTheAccessLevel) {
    SetLevel(0);
    EXPECT_EQ(db->GetPriceCurrency(PA), "USD");
    // Two different reasons give an empty currency: "pc" needs access level 2, and "pd" has no
    // description at any level.
    EXPECT_EQ(db->GetPriceCurrency(PC), "");
    EXPECT_EQ(db->GetPriceCurrency(PD), "");
    SetLevel(2);
    EXPECT_EQ(db->GetPriceCurrency(PC), "EUR");
}

TEST_F(CataloguePrices, EncryptionLevelsAndVisibleColumns) {
    const auto* levels = db->GetEncryptionLevelMap();
    ASSERT_NE(levels, nullptr);
    // The map covers the columns that PDesc describes, so PD is absent. PC and PADJ have no level
    // of their own in the price table and get L1.
    EXPECT_EQ(*levels, (std::map<int, std::string>{{PA, "L1"}, {PB, "L2"}, {PC, "L1"}, {PADJ, "L1"}}));
    CSecurityCtr* security = CSecurityCtr::GetInstance();
    EXPECT_EQ(security->GetEncryptionLevel(PB), "L2");
    // Asking for a column outside the map gives L1 too.
    EXPECT_EQ(security->GetEncryptionLevel(PD), "L1");

    // "pb" is open to every level but enciphered above the first: signed-in users only.
    SetLevel(0);
    EXPECT_EQ(security->GetPriceFormat(), PA | PADJ);
    EXPECT_EQ(security->GetNumPriceColumns(), 2);
    SetLevel(1);
    EXPECT_EQ(security->GetPriceFormat(), PA | PB | PADJ);
    SetLevel(2);
    EXPECT_EQ(security->GetPriceFormat(), PA | PB | PC | PADJ);
    // The count is asserted before the third column is read. The columns come in the order of the
    // rows in PDesc: pa, pb, pc, padj.
    ASSERT_EQ(security->GetNumPriceColumns(), 4);
    EXPECT_EQ((*security->GetPriceColumns())[2]->GetValue("type"), "pc");

    // Without a catalogue the columns go with the rows they pointed into; the format stays.
    CDatabase::Destroy();
    security->LoadPriceColumns();
    EXPECT_EQ(security->GetPriceFormat(), PA | PB | PC | PADJ);
    EXPECT_EQ(security->GetNumPriceColumns(), 0);
}

TEST_F(CataloguePrices, EncryptionLevelsFollowANewCatalogue) {
    // The map is asked for before the new load, so that a level remembered from the old catalogue
    // would be noticed.
    ASSERT_EQ(db->GetEncryptionLevelMap()->at(PB), "L2");
    // The next load's price table enciphers "pb" with another key: prices saved after it
    // must use that key, not the one of the catalogue loaded before.
    std::string table = Enciphered(CatalogueTestEnv::Table("PCtry", "CTXmlBase", PriceFields(false), ""));
    // This text must match the column in `PriceFields` word for word; otherwise it is not found
    // and `replace` throws.
    const std::string level = "shortName=\"pb\" type=\"varchar\" optional=\"true\" encryption=\"L2\"";
    table.replace(table.find(level), level.size(),
                  "shortName=\"pb\" type=\"varchar\" optional=\"true\" encryption=\"L3\"");
    env.WriteMini("Database/US/PCtry.xml", table);
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    // `db` is not fetched again, so the test also relies on a new load filling the same catalogue
    // object.
    EXPECT_EQ(db->GetEncryptionLevelMap()->at(PB), "L3");
    // The controller gives the new level without another call of `LoadPriceColumns`.
    EXPECT_EQ(CSecurityCtr::GetInstance()->GetEncryptionLevel(PB), "L3");
}

TEST_F(CataloguePrices, PricesThatDoNotDecipherReadAsNoPrice) {
    const std::string good = Encipher("100.00", "L2");
    std::string cut = Encipher("3890.00", "L1");
    // Base64 writes three bytes as four characters. The seven characters of the price make one DES
    // block of eight bytes, or twelve characters; without four of them, five bytes are left.
    cut.erase(4, 4); // still Base64, but no longer whole blocks
    const std::string otherKey = Encipher("3890.00", "lk");
    // Each row pairs different kinds of bad cells. PN-1 has one bad and one good price, to show
    // that a bad cell does not spoil the row.
    env.WriteMini("Database/US/PCtry.xml",
                  Enciphered(CatalogueTestEnv::Table(
                      "PCtry", "CTXmlBase", PriceFields(false),
                      Row(Value("pid", "PN-1") + Value("pa", otherKey) + Value("pb", good)) +
                          Row(Value("pid", "PN-2") + Value("pa", cut) + Value("pb", "4321.00")) +
                          Row(Value("pid", "PN-4") + Value("pa", "") + Value("pb", "not base64!")) +
                          Row(Value("pid", "PN-5") + Value("pa", Encipher("50.00", "L1"))))));
    // PN-5 has a list price that deciphers to 50.00, but the custom price laid over it does not
    // decipher. The result must be no price, not a silent return to the list price.
    env.WriteMini("Database/US/CustomPrices.xml",
                  Enciphered(CatalogueTestEnv::Table("CustomPrices", "CTXmlBase", PriceFields(true),
                                                     Row(Value("cgid", "PN-5") + Value("pa", otherKey)))));
    ASSERT_TRUE(env.LoadMini()) << env.LogText();
    // The columns are loaded after the new catalogue, because they point into its rows.
    SetLevel(2);
    const struct {
        const char* gid;
        int type;
        const char* why;
    } cases[] = {
        {"P1", PA, "enciphered with another key"},
        {"P2", PA, "Base64 cut short"},
        {"P2", PB, "a clear number"},
        {"P4", PA, "empty"},
        {"P4", PB, "not Base64"},
        {"P5", PA, "a custom price that does not decipher"},
    };
    for (const auto& c : cases) {
        std::string partNumber;
        const double price = db->GetPrice(c.gid, partNumber, c.type, 1, false);
        EXPECT_EQ(price, -1) << c.gid << " " << c.why;
        EXPECT_EQ(Format(c.type, price), "???") << c.gid << " " << c.why;
    }
    std::string partNumber;
    EXPECT_EQ(db->GetPrice("P1", partNumber, PB, 1, false), 100); // the row's other prices still read

    const std::string log = env.LogText();
    // The log names the column, the part and the table, which is enough to find the bad cell.
    EXPECT_NE(log.find("Error: CDatabase::GetPrices. The price [pa] of [PN-1] in PCtry cannot be deciphered"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("The price [pa] of [PN-5] in CustomPrices cannot be deciphered"), std::string::npos);
    // Both bad texts of "pa" were made from 3890.00, so the search for 3890 covers the two of
    // them. The log must report the cell without its content.
    for (const char* secret : {"3890", "Tq7#vK2p", "m9Lx!R4d", "hY6$bE1u"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(CataloguePrices, WithoutTheCipherEveryEncipheredPriceReadsAsNoPrice) {
    // A machine without OpenSSL's legacy provider: the cipher service finds no DES.
    TSLY::Test::TempDir noModules;
    // OpenSSL loads its provider modules from the directory that this variable names, and this one
    // is empty. The directory is declared first, so it outlives the setting.
    TSLY::Test::ScopedEnv modules("OPENSSL_MODULES", noModules.str());
    // The service has to be made anew after the variable is set, because the instance used in
    // `SetUp` already had its cipher. The tables were enciphered with that one, so their prices
    // are valid and just cannot be read now.
    TSLY::Services::Security::CSecurity::Destroy();
    ASSERT_FALSE(TSLY::Services::Security::CSecurity::GetInstance()->IsCipherAvailable());
    SetLevel(2);
    std::string partNumber;
    // X7 is included because its price comes from the custom table, which must behave like the
    // list prices.
    for (const auto& [gid, type] : {std::pair{"P1", PA}, {"P1", PB}, {"P2", PA}, {"X7", PA}})
        EXPECT_EQ(db->GetPrice(gid, partNumber, type, 1, false), -1) << gid << " " << type;
    EXPECT_EQ(db->GetPrice("P2", partNumber, PC, 1, false), 160); // plain columns still read
    EXPECT_TRUE(env.Logged("Error: CSecurity::CSecurity. The DES cipher is not available"));
}

TEST(DemoCataloguePrices, EncipheredAndPlainColumnsReadWithTheInstallationsKeys) {
    CatalogueTestEnv env;
    struct Country {
        const char* id;
        const char* currency;
        double pa, pb, pc, pd;
    } countries[] = {{"US", "USD", 3890, 3423.2, 3112, 2411.8}, {"CA", "CAD", 5290, 4655.2, 4232, 3279.8}};
    // Both countries are loaded into one environment, so the second load must replace the prices
    // and the currency of the first.
    for (const auto& country : countries) {
        SCOPED_TRACE(country.id);
        ASSERT_TRUE(env.LoadDemo(country.id)) << env.LogText();
        CDatabase* db = CatalogueTestEnv::Db();
        // Level 3 opens all four columns. The columns are loaded after each catalogue, since they
        // point into its rows.
        CSecurityCtr::GetInstance()->SetAccessLevel(3);
        CSecurityCtr::GetInstance()->LoadPriceColumns();
        std::string partNumber;
        for (const auto& [type, expected] :
             {std::pair{PA, country.pa}, {PB, country.pb}, {PC, country.pc}, {PD, country.pd}})
            EXPECT_DOUBLE_EQ(db->GetPrice("G-VX110", partNumber, type, 1, false), expected) << type;
        // The call was given a catalogue id and filled in the part number, which is the key of the
        // price row read below.
        EXPECT_EQ(partNumber, "VX110-A1");
        EXPECT_EQ(db->GetPrice("G-HDD-300", partNumber, PA, 1, false), -2); // not active
        EXPECT_EQ(db->GetPriceCurrency(PD), country.currency);
        // The table keeps the enciphered texts.
        const std::string stored =
            db->FindXmlTable("PCtry")->GetPrimaryKey()->FindFirst("VX110-A1")->GetValue("pa");
        // One block of eight bytes becomes twelve Base64 characters ending in "=", a sign that no
        // clear number contains.
        EXPECT_NE(stored.find('='), std::string::npos);
        const auto* levels = db->GetEncryptionLevelMap();
        EXPECT_EQ(levels->at(PB), "L2");
        // A plain column has no level of its own and is listed with L1.
        EXPECT_EQ(levels->at(PC), "L1");
    }
}

TEST(DemoCataloguePrices, EncipheredPricesUnderOtherKeysReadAsNoPrice) {
    CatalogueTestEnv env;
    ASSERT_TRUE(env.LoadDemo("US")) << env.LogText();
    CDatabase* db = CatalogueTestEnv::Db();
    CSecurityCtr::GetInstance()->SetAccessLevel(3);
    CSecurityCtr::GetInstance()->LoadPriceColumns();
    // Keys that are not the catalogue's: "pa" 3890 and "pb" 3423.20 of VX110-A1 are stored as
    // "MqmpWxNXLbM=" and "3+7fXUUtyZI=", which must not read as 0 and 3.
    auto* security = TSLY::Services::Security::CSecurity::GetInstance();
    // DES keys have eight bytes, as these two have. They are exchanged after the load, so the
    // stored texts stay as they were and both enciphered columns meet the wrong key.
    ASSERT_TRUE(security->SetKey("Other-01", 0));
    ASSERT_TRUE(security->SetKey("Other-02", 1));
    std::string partNumber;
    // The two stored texts fail in different ways if read as numbers: the first starts with a
    // letter and would give 0, the second starts with "3+" and would give 3. Both would look like
    // real prices.
    for (const int type : {PA, PB}) {
        const double price = db->GetPrice("G-VX110", partNumber, type, 1, false);
        EXPECT_EQ(price, -1) << type;
        std::string text;
        db->FormatPrice(type, price, text);
        EXPECT_EQ(text, "???") << type;
    }
    // The exchanged keys do not matter to a column without encryption.
    EXPECT_DOUBLE_EQ(db->GetPrice("G-VX110", partNumber, PC, 1, false), 3112); // a plain column
}

} // namespace
