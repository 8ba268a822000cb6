// A component's price list read through the catalogue: the columns the access level shows,
// display texts with the column's currency, stored forms at the column's encryption level.
#include "platform/RegionalSettings.h"
#include "pricing/CPriceList.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/CatalogueTestEnv.h"

#include <gtest/gtest.h>

#include <optional>

using namespace TSLY::Domain::Shopping;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Test::CatalogueTestEnv;

namespace {

class PriceListWithCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        TSLY::Platform::SetNumberSettings(TSLY::Platform::NumberSettings{});
        ASSERT_TRUE(env.LoadDemo("US")) << env.LogText();
        CSecurityCtr::GetInstance()->LoadPriceColumns();
    }
    void TearDown() override { TSLY::Platform::SetNumberSettings(std::nullopt); }
    CatalogueTestEnv env;
};

TEST_F(PriceListWithCatalogue, VisibleTypesReadTheirValueOrStandard) {
    // Level 0 sees the list price and the adjusted price of the bundled catalogue.
    ASSERT_EQ(CSecurityCtr::GetInstance()->GetPriceFormat(), PA | PADJ);
    CPriceList list;
    list.SetPrice(PA, 1234.5);
    list.SetPrice(PB, 99);
    EXPECT_EQ(list.GetPrice(PA), 1234.5);
    EXPECT_EQ(list.FormatPrice(PA), "USD 1,234.50 ");
    EXPECT_EQ(list.GetPrice(PADJ), -3);
    EXPECT_EQ(list.FormatPrice(PADJ), "standard");
    EXPECT_EQ(list.GetPrice(PB), -4);
    EXPECT_EQ(list.FormatPrice(PB), " ");
    list.SetPrice(PA, -2);
    EXPECT_EQ(list.FormatPrice(PA), "WDFM");

    // A higher level shows more of the same list at once.
    CSecurityCtr::GetInstance()->SetAccessLevel(1);
    EXPECT_EQ(list.GetPrice(PB), 99);
    EXPECT_EQ(list.FormatPrice(PB), "USD 99.00 ");
}

TEST_F(PriceListWithCatalogue, StoredFormsUseTheColumnsEncryptionLevel) {
    CPriceList list;
    list.SetPrice(PB, 12.5);
    list.SetPrice(PC, 7);
    std::string plain;
    // "pb" is enciphered at level L2 in the bundled catalogue, "pc" is a plain column.
    EXPECT_TRUE(CSecurityCtr::GetInstance()->Decrypt(list.GetEncryptedPrice(PB), "l2", plain));
    EXPECT_EQ(plain, "12.5000");
    EXPECT_FALSE(CSecurityCtr::GetInstance()->Decrypt(list.GetEncryptedPrice(PB), "L1", plain));
    EXPECT_TRUE(CSecurityCtr::GetInstance()->Decrypt(list.GetEncryptedPrice(PC), "L1", plain));
    EXPECT_EQ(plain, "7.0000");

    CPriceList read;
    read.SetEncryptedPrice(PB, list.GetEncryptedPrice(PB),
                           CSecurityCtr::GetInstance()->GetEncryptionLevel(PB));
    EXPECT_EQ(read.GetEntries().front()->GetValue(), 12.5);
}

} // namespace
