#include "SecurityTestEnv.h"
#include "pricing/_PRICE_TYPE.h"

using TSLY::Services::Security::CSecurity;
using TSLY::Services::Security::CSecurityCtr;
using namespace TSLY::Domain::Shopping;

namespace {

constexpr const char* KEYS[] = {"AbCdEfGh", "k3y-L2-x", "k3y-L3-y", "LkKey!09"};
constexpr const char* PRICE = "123.4500";
constexpr const char* PRICE_BY_KEY[] = {"MhlY8JbIO39AxoNt+HhqFA==", "tF+yizPWAArB9snPu8VDKQ==",
                                        "J81Mf1hHwOF7Vt3VQjIIFA==", "WAq1IFoRTSukzs65Y/vMGA=="};

class ControllerTest : public TSLY::Test::SecurityTestEnv {
protected:
    void SetUp() override {
        SecurityTestEnv::SetUp();
        security = CSecurity::GetInstance();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(security->SetKey(KEYS[i], i));
        controller = CSecurityCtr::GetInstance();
    }
    // The level-2 key's cipher of the price tells which key is installed at index 1, and so on.
    std::string CipherAt(const char* level) {
        std::string out;
        EXPECT_TRUE(controller->Encrypt(PRICE, level, out));
        return out;
    }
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
    WriteDatabaseIni("");
    RestartServices();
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

TEST_F(ControllerTest, KeySnapshotBringsBackTheKeysOfBeforeTheFirstFileKey) {
    const std::string exported = controller->GetEncryptedKey();
    {
        CSecurityCtr::FileKeyScope outer;
        ASSERT_TRUE(
            controller->SetEncryptedKey("IMAF2G/IBchIJMoaHRlWZg==,3RttKSZI0Fili35Ac5WxJw==")); // as a file
        {
            // A file read inside another keeps the first snapshot.
            CSecurityCtr::FileKeyScope inner;
            ASSERT_TRUE(controller->SetEncryptedKey("3RttKSZI0Fili35Ac5WxJw==", 2));
        }
        EXPECT_EQ(CipherAt("L1"), "f6XLVXEOkBQ57jxJOpG4lg=="); // still the file's keys
        EXPECT_TRUE(controller->HasSavedKeys());
    }
    EXPECT_FALSE(controller->HasSavedKeys());
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_KEY[0]);
    EXPECT_EQ(CipherAt("l2"), PRICE_BY_KEY[1]);
    EXPECT_EQ(CipherAt("l3"), PRICE_BY_KEY[2]);
    EXPECT_EQ(controller->GetEncryptedKey(), exported);
    controller->RestoreKeys(); // nothing saved: changes nothing
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_KEY[0]);
}

// Lists enciphered with the bundled installation's key level (openssl, as for the cipher's tests).
// Hashes of the passwords "a", "b", "c"; "NewKey01" and "NewKey02" enciphered at the key level.
constexpr const char* HASH_A = "DMF1ucDxtqgxw5niaXcmYQ==";
constexpr const char* HASH_B = "kutf/uauL+w61xx3dTFXjw==";
// hash a, (empty piece), hash b, hash c, NewKey01
constexpr const char* LIST_ABC_KEY0 =
    "h2KzCgiqnRc26IaVjjVgRVOefoq+jwEYIoPN7GRSYnpjqWw7DJDhgN0JiL8JFdfNHhhZRhTsBVHD"
    "D4Z9hE8Dse7RON1sixVBHWqt8R0m2JUPR5o3Il0H9nSKm3aZVDG14NCdVeV1krc=";
// hash a, hash b
constexpr const char* LIST_AB =
    "h2KzCgiqnRc26IaVjjVgRVOefoq+jwEYKw2l+beQcTUctYXVjwZ4LKkon8AAmGFpu/XAggtQ0H8=";
// hash c
constexpr const char* LIST_C = "lu8n2QRfR1wb6HUtgTUM3Ksh9vUSfz49Dl7fffiTEio=";
// hash c, hash a, hash b, a key that does not decipher, NewKey02
constexpr const char* LIST_CAB_BAD_KEY1 =
    "lu8n2QRfR1wb6HUtgTUM3Ksh9vUSfz49UJw/"
    "9bUrBmc1BCMPsZphGmrnJr8nT7mzJQw2+MA1M8TD9CcWjy9tSuWlJRYxOOkE6xIPeC7o9"
    "QyJL1ohdKbSmUXzpMTEE5bh0/eCPBJM0rkvulaCm/5pPQ==";
constexpr const char* PRICE_BY_INSTALLED_KEY[] = {"ylmxIGo3uxfD007cindGaw==", "9ECF7If9i6HcmgBKNSdUYg==",
                                                  "JZSnX480Af4Nx7C324b2fw==", "juGhy1pM+71GZYPUBOgAGw=="};
constexpr const char* PRICE_BY_NEW_KEY_01 = "f6XLVXEOkBQ57jxJOpG4lg==";
constexpr const char* PRICE_BY_NEW_KEY_02 = "wNL/j/TkM9boDYSgFJ59Xw==";

class InitializeSecurityTest : public TSLY::Test::SecurityTestEnv {
protected:
    void Entries(const std::string& entries) {
        WriteDatabaseIni("  <CIPHER_KEY_L1 V=\"Tq7#vK2p\"/>\n  <CIPHER_KEY_L2 V=\"m9Lx!R4d\"/>\n"
                         "  <CIPHER_KEY_L3 V=\"Zc3@wN8s\"/>\n  <CIPHER_KEY_LK V=\"hY6$bE1u\"/>\n"
                         "  <PASSWORDS>\n" +
                         entries + "  </PASSWORDS>\n");
    }
    static std::string Entry(const std::string& type, const std::string& v) {
        return "    <DBENTRY type=\"" + type + "\" instance=\"1\" v=\"" + v + "\"/>\n";
    }
    // The level a password grants, or -1 when it is refused.
    static int LevelOf(const char* password) {
        CSecurity* security = CSecurity::GetInstance();
        security->SetUserLevel(-1);
        security->ValidatePwd(password);
        return security->GetUserLevel();
    }
    static std::string CipherAt(const char* level) {
        std::string out;
        EXPECT_TRUE(CSecurity::GetInstance()->Encrypt(PRICE, out, level));
        return out;
    }
};

TEST_F(InitializeSecurityTest, EntryOfTheCountryInstallsHashesThenKeys) {
    Entries(Entry("AM", "") + Entry("AM", LIST_ABC_KEY0) + Entry("am", LIST_C));
    CSecurityCtr::GetInstance()->InitializeSecurity();
    EXPECT_EQ(LevelOf("a"), 0);
    EXPECT_EQ(LevelOf("b"), 1);
    EXPECT_EQ(LevelOf("c"), 2); // "am" differs from "AM"; the empty piece counts for nothing
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_NEW_KEY_01);
    EXPECT_EQ(CipherAt("l2"), PRICE_BY_INSTALLED_KEY[1]);
    EXPECT_EQ(CipherAt("lk"), PRICE_BY_INSTALLED_KEY[3]);
}

TEST_F(InitializeSecurityTest, MissingPiecesKeepTheirValuesAndTheLastEntryWins) {
    Entries(Entry("AM", LIST_AB));
    auto* controller = CSecurityCtr::GetInstance();
    CSecurity::GetInstance()->SetEncryptedPwd(HASH_B, 2);
    controller->SetAccessLevel(2);
    controller->InitializeSecurity();
    EXPECT_EQ(controller->GetUserLevel(), 2); // not touched
    EXPECT_EQ(LevelOf("a"), 0);
    EXPECT_EQ(LevelOf("b"), 1);
    EXPECT_EQ(LevelOf("c"), -1);
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_INSTALLED_KEY[0]);

    // A second matching entry overrides: a key that cannot be installed is passed over and the
    // next piece still goes to the next key.
    RestartServices();
    Entries(Entry("AM", LIST_AB) + Entry("AM", LIST_CAB_BAD_KEY1));
    CSecurityCtr::GetInstance()->InitializeSecurity();
    EXPECT_EQ(LevelOf("c"), 0);
    EXPECT_EQ(LevelOf("a"), 1);
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_INSTALLED_KEY[0]);
    EXPECT_EQ(CipherAt("l2"), PRICE_BY_NEW_KEY_02);
}

TEST_F(InitializeSecurityTest, CountryPriceTypeSelectsTheEntryAndAPlainListIsRead) {
    Entries(Entry("AM", LIST_AB) + Entry("EU", std::string(HASH_B) + "," + HASH_A));
    auto* controller = CSecurityCtr::GetInstance();
    controller->SetCountryPriceType("EU");
    controller->InitializeSecurity();
    EXPECT_EQ(LevelOf("b"), 0);
    EXPECT_EQ(LevelOf("a"), 1);
}

TEST_F(InitializeSecurityTest, KeysOfALoadedFileGiveWayToTheInstallationsKeys) {
    Entries("");
    auto* controller = CSecurityCtr::GetInstance();
    ASSERT_TRUE(controller->SetEncryptedKey("n9UF4W0uCM3snxLPwClsdw==", 0)); // NewKey01, as a file brings it
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_NEW_KEY_01);
    controller->InitializeSecurity();
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_INSTALLED_KEY[0]);
    EXPECT_EQ(LevelOf("a"), -1); // no entry: no password
}

TEST_F(InitializeSecurityTest, BundledInstallationHasKeysAndTheDemoPasswords) {
    CSecurityCtr::GetInstance()->InitializeSecurity();
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_INSTALLED_KEY[0]);
    EXPECT_EQ(CipherAt("l3"), PRICE_BY_INSTALLED_KEY[2]);
    EXPECT_EQ(LevelOf(""), -1);
    EXPECT_EQ(LevelOf("guest"), 0);
    EXPECT_EQ(LevelOf("partner"), 1);
    EXPECT_EQ(LevelOf("manager"), 2);
    // Another country price type has no entry: no password.
    RestartServices();
    CSecurityCtr::GetInstance()->SetCountryPriceType("EU");
    CSecurityCtr::GetInstance()->InitializeSecurity();
    EXPECT_EQ(LevelOf("manager"), -1);
}

} // namespace

// The entry is deciphered when a key or a password is first needed; what changes keys or
// passwords in between is done after it, as if it had been deciphered at once.
TEST_F(InitializeSecurityTest, EntryWaitingForItsFirstUseGoesBeforeWhatComesAfterIt) {
    Entries(Entry("AM", LIST_ABC_KEY0));
    const struct {
        const char* what;
        void (*after)(CSecurity&);
        const char* cipherL1; // key 0 afterwards
        int levelOfC;
    } cases[] = {
        {"a file's key",
         [](CSecurity& s) { ASSERT_TRUE(s.SetEncryptedKey("VAOaGeMopoGDY0R+usDpyw==" /* NewKey02 */, 0)); },
         PRICE_BY_NEW_KEY_02, 2},
        {"a deployment key", [](CSecurity& s) { ASSERT_TRUE(s.SetKey("Tq7#vK2p", 0)); },
         PRICE_BY_INSTALLED_KEY[0], 2},
        {"a password", [](CSecurity& s) { ASSERT_TRUE(s.SetEncryptedPwd(HASH_A, 2)); }, PRICE_BY_NEW_KEY_01,
         -1},
        {"nothing", [](CSecurity&) {}, PRICE_BY_NEW_KEY_01, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RestartServices();
        CSecurityCtr::GetInstance()->InitializeSecurity();
        c.after(*CSecurity::GetInstance());
        EXPECT_EQ(CipherAt("L1"), c.cipherL1);
        EXPECT_EQ(LevelOf("c"), c.levelOfC);
    }
}

TEST_F(InitializeSecurityTest, EntryIsInForceForTheFirstKeyExportAndItsWarningsAreLogged) {
    Entries(Entry("AM", LIST_CAB_BAD_KEY1));
    auto* controller = CSecurityCtr::GetInstance();
    controller->InitializeSecurity();
    // The snapshot of a file's read is the first to ask for the keys.
    {
        CSecurityCtr::FileKeyScope file;
        ASSERT_TRUE(controller->SetEncryptedKey("n9UF4W0uCM3snxLPwClsdw==", 1)); // NewKey01
        EXPECT_EQ(CipherAt("l2"), PRICE_BY_NEW_KEY_01);
    }
    EXPECT_EQ(CipherAt("L1"), PRICE_BY_INSTALLED_KEY[0]);
    EXPECT_EQ(CipherAt("l2"), PRICE_BY_NEW_KEY_02);
    EXPECT_EQ(LevelOf("c"), 0);
    EXPECT_NE(
        LogText().find("CSecurityCtr::InitializeSecurity. A key of the settings entry cannot be installed."),
        std::string::npos)
        << LogText();
    // A second start of the service runs what still waited before it puts the keys back.
    RestartServices();
    Entries(Entry("AM", LIST_AB));
    CSecurity::GetInstance()->SetEncryptedPwd(HASH_B, 2);
    controller = CSecurityCtr::GetInstance();
    controller->InitializeSecurity();
    TSLY::Services::INIManager::CIni::Destroy();
    Entries(Entry("AM", LIST_C));
    controller->InitializeSecurity();
    EXPECT_EQ(LevelOf("c"), 0);
    EXPECT_EQ(LevelOf("b"), 1); // from the first entry, which the second does not reach
}
