#include "pricing/CSecurityCtr.h"

#include "pricing/CSecurity.h"
#include "pricing/_PRICE_TYPE.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

using TSLY::Services::Security::CSecurity;
using TSLY::Services::Security::CSecurityCtr;
using namespace TSLY::Domain::Shopping;

namespace {

constexpr const char* KEYS[] = {"AbCdEfGh", "k3y-L2-x", "k3y-L3-y", "LkKey!09"};
constexpr const char* PRICE = "123.4500";
constexpr const char* PRICE_BY_KEY[] = {"MhlY8JbIO39AxoNt+HhqFA==", "tF+yizPWAArB9snPu8VDKQ==",
                                        "J81Mf1hHwOF7Vt3VQjIIFA==", "WAq1IFoRTSukzs65Y/vMGA=="};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSALY_REGISTRY_DIR", registry.str().c_str(), 1);
        CSecurity::Destroy();
        CSecurityCtr::Destroy();
        security = CSecurity::GetInstance();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(security->SetKey(KEYS[i], i));
        controller = CSecurityCtr::GetInstance();
    }
    void TearDown() override {
        CSecurityCtr::Destroy();
        CSecurity::Destroy();
        unsetenv("TESSALY_REGISTRY_DIR");
    }
    // The level-2 key's cipher of the price tells which key is installed at index 1, and so on.
    std::string CipherAt(const char* level) {
        std::string out;
        EXPECT_TRUE(controller->Encrypt(PRICE, level, out));
        return out;
    }
    TSLY::Test::TempDir registry;
    CSecurity* security = nullptr;
    CSecurityCtr* controller = nullptr;
};

TEST_F(ControllerTest, StartsEmptyForCountryAM) {
    EXPECT_EQ(controller->GetPriceColumns(), nullptr);
    EXPECT_EQ(controller->GetNumPriceColumns(), 0);
    EXPECT_EQ(controller->GetPriceFormat(), 0);
    EXPECT_EQ(controller->GetCountryPriceType(), "AM");
    controller->SetCountryPriceType("EU");
    CSecurityCtr::Destroy();
    EXPECT_EQ(CSecurityCtr::GetInstance()->GetCountryPriceType(), "AM");
}

TEST_F(ControllerTest, EncryptAndDecryptAnswerLikeTheCipherService) {
    std::string out = "kept";
    ASSERT_TRUE(controller->Encrypt(PRICE, "LK", out));
    EXPECT_EQ(out, PRICE_BY_KEY[3]);
    ASSERT_TRUE(controller->Decrypt(PRICE_BY_KEY[1], "l2", out));
    EXPECT_EQ(out, PRICE);
    EXPECT_FALSE(controller->Decrypt("not base64!", "l2", out));
    EXPECT_EQ(out, "not base64!");
}

TEST_F(ControllerTest, EncryptFailureIsReportedAndLeavesTheOutput) {
    // A controller whose cipher has no usable key for a level must say so, so that no
    // caller stores the plain value in place of its cipher.
    CSecurity::Destroy(); // the fresh service has no keys: the registry names no installation
    std::string out = "kept";
    EXPECT_FALSE(CSecurityCtr::GetInstance()->Encrypt(PRICE, "L1", out));
    EXPECT_EQ(out, "kept");
}

TEST_F(ControllerTest, EveryPriceTypeIsL1WithoutTheCatalogue) {
    for (int type : {1, 2, 4, 8, 16, 0, 3})
        EXPECT_EQ(controller->GetEncryptionLevel(type), "L1");
}

TEST_F(ControllerTest, AccessLevelFollowsThePasswordAndSetAccessLevel) {
    ASSERT_TRUE(security->SetEncryptedPwd("kutf/uauL+w61xx3dTFXjw==", 2)); // "b"
    EXPECT_FALSE(controller->ValidatePwd("a"));
    EXPECT_EQ(controller->GetUserLevel(), 0);
    EXPECT_TRUE(controller->ValidatePwd("b"));
    EXPECT_EQ(controller->GetUserLevel(), 2);
    EXPECT_TRUE(controller->ValidatePwd("b")); // the level held already
    controller->SetAccessLevel(0);
    EXPECT_EQ(controller->GetUserLevel(), 0);
}

TEST_F(ControllerTest, PriceFormatKeepsShownTypesShowsNewOnesAndDropsHiddenOnes) {
    // Level 0 to 1: the columns grow from pa to pa and pb while only pa is shown.
    EXPECT_EQ(CSecurityCtr::MergePriceFormat(PA, PA, PA | PB), PA | PB);
    // Level 1 to 0 while only pb is shown: nothing remains shown.
    EXPECT_EQ(CSecurityCtr::MergePriceFormat(PB, PA | PB, PA), 0);
    // A visible type the user hid stays hidden.
    EXPECT_EQ(CSecurityCtr::MergePriceFormat(PA, PA | PB, PA | PB | PC), PA | PC);
}

TEST_F(ControllerTest, ExportedKeyListIsThreeEncipheredKeysEncipheredOnceMore) {
    const std::string exported = controller->GetEncryptedKey();
    EXPECT_EQ(exported.size(), 108u);
    std::string list;
    ASSERT_TRUE(security->Decrypt(exported, list, "lk"));
    // "AbCdEfGh" under the key level, then the other two keys, each followed by a comma.
    ASSERT_EQ(list.size(), 75u);
    EXPECT_EQ(list.substr(0, 25), "KkJsJxoEJYWCH4A+vP+4RA==,");
    EXPECT_EQ(list.back(), ',');
}

TEST_F(ControllerTest, ImportedKeyListReplacesTheThreeKeys) {
    const std::string exported = controller->GetEncryptedKey();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(security->SetKey("Other00" + std::to_string(i), i));
    EXPECT_TRUE(controller->SetEncryptedKey(exported));
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_KEY[0]);
    EXPECT_EQ(CipherAt("l2"), PRICE_BY_KEY[1]);
    EXPECT_EQ(CipherAt("l3"), PRICE_BY_KEY[2]);
    EXPECT_TRUE(controller->SetEncryptedKey("")); // an empty list installs nothing and is fine
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_KEY[0]);
}

TEST_F(ControllerTest, KeyImportStopsAtTheFirstKeyThatCannotBeInstalled) {
    // Key 0 := "NewKey01", then a piece that does not decipher, then "NewKey02"; the list itself
    // is plain, which is read as well.
    const std::string list = "IMAF2G/IBchIJMoaHRlWZg==,,garbage!,3RttKSZI0Fili35Ac5WxJw==";
    EXPECT_FALSE(controller->SetEncryptedKey(list));
    EXPECT_EQ(CipherAt("L1"), "f6XLVXEOkBQ57jxJOpG4lg==");
    EXPECT_EQ(CipherAt("l2"), PRICE_BY_KEY[1]);
    EXPECT_EQ(CipherAt("l3"), PRICE_BY_KEY[2]);
    EXPECT_FALSE(controller->SetEncryptedKey("IMAF2G/IBchIJMoaHRlWZg==", 3));
    EXPECT_TRUE(controller->SetEncryptedKey("3RttKSZI0Fili35Ac5WxJw==", 2));
}

} // namespace
