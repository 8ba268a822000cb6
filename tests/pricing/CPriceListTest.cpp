/*
 * Tests CPriceList with fixed keys and no price columns loaded, so the visible reads give "not
 * visible" while the entries still hold their values. Prices go in through SetPrice or as
 * enciphered text, and come out as entries, stored forms or running totals. The stored form is a
 * number with four decimals and a decimal point, enciphered at the level of its price type.
 */
#include "pricing/CPriceList.h"
#include "pricing/_PRICE_TYPE.h"

#include "SecurityTestEnv.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace TSLY::Domain::Shopping;
using TSLY::Services::Security::CSecurity;
using TSLY::Services::Security::CSecurityCtr;

namespace {

using Entries = std::vector<std::pair<int, double>>;

// Reads types and values straight from the entries, in their order. GetPrice would not do here, as
// it answers -4 for each type while the column mask is empty.
Entries EntriesOf(const CPriceList& list) {
    Entries out;
    for (const auto& entry : list.GetEntries())
        out.emplace_back(entry->GetType(), entry->GetValue());
    return out;
}

class PriceListTest : public TSLY::Test::SecurityTestEnv {
protected:
    // The base class sets up first and the four keys then replace whatever it left. The key at
    // index 0 serves level L1.
    void SetUp() override {
        SecurityTestEnv::SetUp();
        // Keys of our own, so that the stored forms below can be checked byte for byte.
        const char* keys[] = {"AbCdEfGh", "k3y-L2-x", "k3y-L3-y", "LkKey!09"};
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(CSecurity::GetInstance()->SetKey(keys[i], i));
    }
    // A failure is reported with EXPECT because the ASSERT macros return without a value and so
    // cannot be used in a function that returns a string.
    std::string Encipher(const std::string& plain, const std::string& level) {
        std::string cipher;
        EXPECT_TRUE(CSecurityCtr::GetInstance()->Encrypt(plain, level, cipher));
        return cipher;
    }
    std::string Decipher(const std::string& cipher, const std::string& level) {
        std::string plain;
        EXPECT_TRUE(CSecurityCtr::GetInstance()->Decrypt(cipher, level, plain));
        return plain;
    }
};

TEST_F(PriceListTest, TypesOutsideTheVisibleColumnsReadAsNotVisible) {
    // No catalogue has opened any price column, so the column mask is empty.
    ASSERT_EQ(CSecurityCtr::GetInstance()->GetPriceFormat(), 0);
    CPriceList list;
    // A price really held, and one of zero, are hidden just like types with no entry at all.
    list.SetPrice(PA, 100);
    list.SetPrice(PADJ, 0);
    for (int type : {PA, PB, PC, PD, PADJ}) {
        EXPECT_EQ(list.GetPrice(type), -4) << type;
        EXPECT_EQ(list.FormatPrice(type), " ") << type;
    }
    EXPECT_EQ(CPriceList().GetPrice(PB), -4);
}

TEST_F(PriceListTest, SetPriceKeepsOneEntryPerTypeInFirstSetOrder) {
    CPriceList list;
    EXPECT_TRUE(list.GetEntries().empty());
    list.SetPrice(PB, 5);
    list.SetPrice(PA, 10);
    // Setting a type again replaces its value in place, markers such as -3 included. PB is set
    // three times, keeps its first position and ends at 7.
    list.SetPrice(PB, -3);
    list.SetPrice(PADJ, 0.5);
    list.SetPrice(PB, 7);
    EXPECT_EQ(EntriesOf(list), (Entries{{PB, 7}, {PA, 10}, {PADJ, 0.5}}));
    for (const auto& entry : list.GetEntries())
        EXPECT_EQ(entry->GetText(), "");
}

TEST_F(PriceListTest, CopiesAreDeepAndIndependent) {
    CPriceList source;
    source.SetPrice(PC, 3);
    source.SetPrice(PA, 1);

    CPriceList copy(source);
    CPriceList assigned;
    // An entry the source lacks must disappear on assignment; the price of 99 is gone from the
    // result.
    assigned.SetPrice(PD, 99);
    assigned = source;
    source.SetPrice(PC, 30);
    source.SetPrice(PB, 2);

    EXPECT_EQ(EntriesOf(copy), (Entries{{PC, 3}, {PA, 1}}));
    EXPECT_EQ(EntriesOf(assigned), (Entries{{PC, 3}, {PA, 1}}));
    EXPECT_EQ(EntriesOf(source), (Entries{{PC, 30}, {PA, 1}, {PB, 2}}));

    // Self-assignment through a reference. An assignment that emptied the target before copying
    // would lose both entries here.
    const CPriceList& alias = assigned;
    assigned = alias;
    EXPECT_EQ(EntriesOf(assigned), (Entries{{PC, 3}, {PA, 1}}));
}

TEST_F(PriceListTest, StoredFormIsFourDecimalsEncipheredAtTheTypesLevel) {
    CPriceList list;
    list.SetPrice(PA, 123.45);
    list.SetPrice(PB, 12.5);
    list.SetPrice(PC, -3);
    list.SetPrice(PD, 1234567.89);
    list.SetPrice(PADJ, 0);
    // "123.4500" under the first key, computed apart with the openssl command line tool.
    EXPECT_EQ(list.GetEncryptedPrice(PA), "MhlY8JbIO39AxoNt+HhqFA==");
    const std::pair<int, const char*> plain[] = {
        {PA, "123.4500"}, {PB, "12.5000"}, {PC, "-3.0000"}, {PD, "1234567.8900"}, {PADJ, "0.0000"}};
    // With no columns loaded each type is enciphered at L1, so one level deciphers them all.
    // Markers and zero are stored like ordinary prices.
    for (const auto& [type, text] : plain)
        EXPECT_EQ(Decipher(list.GetEncryptedPrice(type), "L1"), text) << type;
    // A type without an entry gives an empty text, not an enciphered zero.
    EXPECT_EQ(CPriceList().GetEncryptedPrice(PA), "");
}

// Number formatting and parsing that follow the C locale would write "1234,5000" here and stop at
// the point in "12.5000". Both directions must ignore the locale.
TEST_F(PriceListTest, StoredFormsKeepAPointUnderADecimalCommaLocale) {
    TSLY::Test::DecimalCommaLocale comma;
    SKIP_WITHOUT_DECIMAL_COMMA(comma);
    CPriceList list;
    list.SetPrice(PB, 1234.5);
    EXPECT_EQ(Decipher(list.GetEncryptedPrice(PB), "L1"), "1234.5000");
    list.SetEncryptedPrice(PA, Encipher("12.5000", "L1"), "L1");
    EXPECT_EQ(EntriesOf(list), (Entries{{PB, 1234.5}, {PA, 12.5}}));
}

TEST_F(PriceListTest, StoredFormsReadBackOnlyWhenTheyArePrices) {
    // A text that deciphers to no price keeps the price held (42) and is logged.
    const std::pair<const char*, double> cases[] = {
        {"12.5000", 12.5}, {"letters", 42}, {"  7.25xyz", 42}, {"-3.0000", -3}, {"+4", 4},  {"1e2", 42},
        {".5", 0.5},       {"1,5", 42},     {" 12 ", 12},      {"-1.5", 42},    {"inf", 42}};
    // The whole text has to be a plain decimal number: outer blanks, a leading plus and a missing
    // leading zero pass, while trailing letters, an exponent, a comma or "inf" do not. A negative
    // is taken when it is a marker such as -3, but -1.5 is refused.
    for (const auto& [text, value] : cases) {
        CPriceList list;
        list.SetPrice(PA, 42);
        list.SetPrice(PB, 42);
        list.SetEncryptedPrice(PA, Encipher(text, "L1"), "L1");
        // Enciphered under "l2" and read under "L2": the case of a level name does not matter.
        list.SetEncryptedPrice(PB, Encipher(text, "l2"), "L2");
        EXPECT_EQ(EntriesOf(list), (Entries{{PA, value}, {PB, value}})) << text;
    }
    EXPECT_NE(LogText().find("CPriceList::SetEncryptedPrice. The stored price of type 2 is no price"),
              std::string::npos);
}

TEST_F(PriceListTest, TextsThatDoNotDecipherKeepThePrice) {
    CPriceList list;
    list.SetPrice(PA, 42);
    list.SetEncryptedPrice(PA, "", "L1");
    list.SetEncryptedPrice(PA, "not base64 at all", "L1");
    // Well-formed cipher text, but made with another level's key, so it must not replace the 42.
    list.SetEncryptedPrice(PA, Encipher("55.0000", "l3"), "L1");
    // PB held nothing before, and a failed read must not create an entry for it.
    list.SetEncryptedPrice(PB, "", "L1");
    EXPECT_EQ(EntriesOf(list), (Entries{{PA, 42}}));
}

TEST_F(PriceListTest, StoredFormsCarryEveryEntryAcrossAFile) {
    CPriceList source;
    source.SetPrice(PD, 0.1);
    source.SetPrice(PA, 1999.99);
    source.SetPrice(PB, -2);
    CPriceList read;
    // Reading in entry order rebuilds the same order as well as the same values, the -2 marker
    // included.
    for (const auto& entry : source.GetEntries())
        read.SetEncryptedPrice(entry->GetType(), source.GetEncryptedPrice(entry->GetType()), "L1");
    EXPECT_EQ(EntriesOf(read), EntriesOf(source));
}

TEST_F(PriceListTest, AddToTotalsClaimsSlotsByTypeAndAddsOnlyPositiveValues) {
    CPriceList first, second;
    first.SetPrice(PA, 10);
    first.SetPrice(PB, -3);
    second.SetPrice(PB, 5);
    second.SetPrice(PA, 2);
    double totals[3] = {};
    // A type of 0 marks a free slot, so both arrays must start zeroed.
    int types[3] = {};
    // Slots are claimed in entry order: PA takes the first with 10, PB the second, where its -3
    // adds nothing. The next list then finds both by type, whatever its own order, giving 10 + 2 =
    // 12 and 0 + 5 = 5.
    first.AddToTotals(totals, types, 3);
    second.AddToTotals(totals, types, 3);
    EXPECT_EQ(types[0], PA);
    EXPECT_EQ(totals[0], 12);
    EXPECT_EQ(types[1], PB);
    EXPECT_EQ(totals[1], 5);
    EXPECT_EQ(types[2], 0);
    EXPECT_EQ(totals[2], 0);

    // The access level does not apply; once every slot is taken, other types are skipped.
    CPriceList both;
    both.SetPrice(PA, 1);
    both.SetPrice(PB, 2);
    double one[1] = {};
    int oneType[1] = {};
    // PA takes the only slot and PB is dropped without touching it, so two rounds give 1 + 1 = 2.
    both.AddToTotals(one, oneType, 1);
    both.AddToTotals(one, oneType, 1);
    EXPECT_EQ(oneType[0], PA);
    EXPECT_EQ(one[0], 2);

    CPriceList zero;
    // A price of zero still claims a slot for its type, though it adds nothing to the total.
    zero.SetPrice(PC, 0);
    double z[2] = {};
    int zTypes[2] = {};
    zero.AddToTotals(z, zTypes, 2);
    EXPECT_EQ(zTypes[0], PC);
    EXPECT_EQ(z[0], 0);
}

} // namespace
