#include "pricing/CSecurity.h"

#include "SecurityTestEnv.h"
#include "platform/NamedMutex.h"
#include "platform/Windows1252.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

using TSLY::Services::Security::CSecurity;

namespace {

// Expected texts were computed apart from this code with the openssl command line tool
// (enc -des-cbc -provider legacy, key and IV = the key's bytes; dgst -md5 -binary | base64).
constexpr const char* KEYS[] = {"AbCdEfGh", "k3y-L2-x", "k3y-L3-y", "LkKey!09"};
constexpr const char* PRICE = "123.4500";
constexpr const char* PRICE_BY_KEY[] = {"MhlY8JbIO39AxoNt+HhqFA==", "tF+yizPWAArB9snPu8VDKQ==",
                                        "J81Mf1hHwOF7Vt3VQjIIFA==", "WAq1IFoRTSukzs65Y/vMGA=="};

class CipherTest : public TSLY::Test::SecurityTestEnv {
protected:
    void SetUp() override {
        SecurityTestEnv::SetUp();
        security = CSecurity::GetInstance();
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(security->SetKey(KEYS[i], i));
    }
    std::string Enc(const std::string& plain, const std::string& level) {
        std::string out;
        EXPECT_TRUE(security->Encrypt(plain, out, level)) << plain << " at " << level;
        return out;
    }
    std::string Dec(const std::string& cipher, const std::string& level) {
        std::string out;
        EXPECT_TRUE(security->Decrypt(cipher, out, level)) << cipher << " at " << level;
        return out;
    }
    CSecurity* security = nullptr;
};

TEST_F(CipherTest, LevelWordSelectsKeyWithoutRegardToCase) {
    const struct {
        const char* level;
        int key;
    } cases[] = {{"L1", 0}, {"l1", 0}, {"", 0},   {"l4", 0}, {"lk2", 0}, {"pa", 0}, {"l2", 1},
                 {"L2", 1}, {"l3", 2}, {"L3", 2}, {"lk", 3}, {"LK", 3},  {"Lk", 3}, {"lK", 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(Enc(PRICE, c.level), PRICE_BY_KEY[c.key]) << "level '" << c.level << "'";
        EXPECT_EQ(Dec(PRICE_BY_KEY[c.key], c.level), PRICE) << "level '" << c.level << "'";
    }
}

TEST_F(CipherTest, CipherTextIsWholeBlocksInBase64) {
    // An empty text is one block of padding; nine characters take two blocks.
    EXPECT_EQ(Enc("", "L1"), "zIuoS00HIts=");
    EXPECT_EQ(Dec("zIuoS00HIts=", "L1"), "");
    EXPECT_EQ(Enc("1234.5000", "L1"), "nZf7Qh3dG096u/DnVdKHKA==");
    // The prepared transform starts afresh each time: the same text gives the same cipher.
    EXPECT_EQ(Enc(PRICE, "L1"), PRICE_BY_KEY[0]);
    EXPECT_EQ(Enc(PRICE, "L1"), PRICE_BY_KEY[0]);
}

TEST_F(CipherTest, RoundTripAtEveryLevel) {
    for (const char* level : {"L1", "l2", "l3", "lk"})
        for (const std::string& text : std::vector<std::string>{
                 "", "0.0000", "12345678", "-1", "a,b,,c", "Xr4ilOzQ4PCOq3aQ0qbuaQ==", std::string(100, 'x')})
            EXPECT_EQ(Dec(Enc(text, level), level), text) << level;
}

TEST_F(CipherTest, EnciphersWindows1252BytesAndReadsThemBack) {
    // One byte per character: "\u00D2\u00A9" is the two bytes D2 A9, which happen to be UTF-8 too.
    const struct {
        const char* plain;
        const char* cipher;
    } known[] = {{"Prix \u20AC 12", "xL73HJrn0xoaz4Swgh/sFA=="},
                 {"caf\u00E9", "zYoYGyAu7UQ="},
                 {"\u00D2\u00A9", "50DL0SgTilY="},
                 {"\u00EF\u00BB\u00BF42", "mhNQ9dZt15Q="}}; // the bytes of a UTF-8 byte-order mark
    for (const auto& c : known) {
        EXPECT_EQ(Enc(c.plain, "L1"), c.cipher) << c.plain;
        EXPECT_EQ(Dec(c.cipher, "L1"), c.plain) << c.cipher;
    }
}

TEST_F(CipherTest, EveryWindows1252TextComesBackUnchanged) {
    using namespace std::string_literals;
    std::string everyCharacter;
    for (char32_t cp = 0x20; cp <= 0xFF; ++cp)
        if (cp < 0x7F || cp >= 0xA0)
            TSLY::Platform::AppendUtf8(everyCharacter, cp);
    everyCharacter += "\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"
                      "\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178";
    const std::string texts[] = {
        "\u00D2\u00A9",                // D2 A9: valid UTF-8 of another character
        "\u00C3\u00A9t\u00C3\u00A9",   // C3 A9: UTF-8 of "\u00E9"
        "\u00EF\u00BB\u00BF",          // a UTF-8 byte-order mark
        "\u00FF\u00FE42",              // a UTF-16 byte-order mark
        "\u00FE\u00FF\u00004\u00002"s, // big-endian UTF-16 of "42" after its mark
        "\u00F0\u0178\u02DC\u20AC",    // F0 9F 98 80: a four-byte UTF-8 sequence
        "Stra\u00DFe \u2013 \u00BD \u0160ipka \u201Ezitat\u201C",
        everyCharacter,
        "1234.5000",
        "-3.0000",
        "Xr4ilOzQ4PCOq3aQ0qbuaQ==,,a",
    };
    for (const char* level : {"L1", "l2", "l3", "lk"})
        for (const std::string& text : texts)
            EXPECT_EQ(Dec(Enc(text, level), level), text) << level << " " << text;
}

TEST_F(CipherTest, WhiteSpaceInsideTheBase64IsIgnored) {
    EXPECT_EQ(Dec(" MhlY8JbI\r\nO39A\txoNt+HhqFA== \n", "L1"), PRICE);
}

TEST_F(CipherTest, UndecipherableTextAnswersFalseWithTheInputUnchanged) {
    const char* inputs[] = {
        "",                         // no block at all
        "not base64!",              // outside the alphabet
        "MhlY8JbIO39AxoNt+HhqFA=",  // length not a multiple of four
        "MhlY8JbIO39AxoNt+Hh=FA==", // padding in the middle
        "MhlY8JbIO39AxoNt+HhqFA==", // key 0's cipher under key 1 (level l2)
        "QUJD",                     // three bytes: not a whole block
        "MhlY8JbIO39AxoNt",         // a block cut off: padding cannot check
    };
    for (const char* input : inputs) {
        std::string out = "previous";
        EXPECT_FALSE(security->Decrypt(input, out, "l2")) << input;
        EXPECT_EQ(out, input);
    }
}

TEST_F(CipherTest, PasswordHashIsBase64OfMd5) {
    const struct {
        const char* password;
        const char* hash;
    } cases[] = {{"secret", "Xr4ilOzQ4PCOq3aQ0qbuaQ=="},
                 {"", "1B2M2Y8AsgTpgAmY7PhCfg=="},
                 {"caf\u00E9", "lh9Q9igiOdCeSPgSwcpydg=="}};
    for (const auto& c : cases) {
        std::string hash;
        EXPECT_TRUE(security->EncryptPwd(c.password, hash));
        EXPECT_EQ(hash, c.hash) << c.password;
    }
}

TEST_F(CipherTest, ValidatePwdSetsTheLevelOfTheFirstMatchingHash) {
    security->SetUserLevel(5);
    EXPECT_FALSE(security->ValidatePwd("a")); // nothing installed
    EXPECT_EQ(security->GetUserLevel(), 5);

    const std::string hashA = "DMF1ucDxtqgxw5niaXcmYQ==", hashB = "kutf/uauL+w61xx3dTFXjw==";
    EXPECT_FALSE(security->SetEncryptedPwd(hashA, 3));
    EXPECT_FALSE(security->SetEncryptedPwd(hashA, -1));
    ASSERT_TRUE(security->SetEncryptedPwd(hashA, 0));
    ASSERT_TRUE(security->SetEncryptedPwd(hashB, 1));
    ASSERT_TRUE(security->SetEncryptedPwd(hashB, 2));

    EXPECT_TRUE(security->ValidatePwd("b")); // two equal hashes: the lower index wins
    EXPECT_EQ(security->GetUserLevel(), 1);
    EXPECT_TRUE(security->ValidatePwd("a"));
    EXPECT_EQ(security->GetUserLevel(), 0);
    EXPECT_FALSE(security->ValidatePwd("B"));
    EXPECT_EQ(security->GetUserLevel(), 0);

    // The comparison is exact.
    ASSERT_TRUE(security->SetEncryptedPwd("dmf1ucdxtqgxw5niaxcmyq==", 0));
    security->SetUserLevel(2);
    EXPECT_FALSE(security->ValidatePwd("a"));
    EXPECT_EQ(security->GetUserLevel(), 2);
}

TEST_F(CipherTest, SetKeyTakesEightCharactersAndDropsOnlyThatKeysTransforms) {
    EXPECT_FALSE(security->SetKey("NewKey01", 4));
    EXPECT_FALSE(security->SetKey("NewKey01", -1));

    EXPECT_EQ(Enc(PRICE, "L1"), PRICE_BY_KEY[0]); // prepares key 0
    EXPECT_FALSE(security->SetKey("Short12", 0));
    EXPECT_EQ(Enc(PRICE, "L1"), PRICE_BY_KEY[0]);

    ASSERT_TRUE(security->SetKey("Key12345 and more", 0));
    EXPECT_EQ(Enc(PRICE, "L1"), "1ZgR6OW50GFtGSfSZMQzYw==");
    std::string out;
    EXPECT_FALSE(security->Decrypt(PRICE_BY_KEY[0], out, "L1")); // enciphered before the change
    EXPECT_EQ(Dec(PRICE_BY_KEY[1], "l2"), PRICE);                // other keys untouched

    ASSERT_TRUE(security->SetKey("NewKey01", 3)); // the key level's key can be set plainly
    EXPECT_EQ(Enc(PRICE, "lk"), "f6XLVXEOkBQ57jxJOpG4lg==");
}

TEST_F(CipherTest, EncipheredKeysUseTheKeyLevel) {
    std::string out = "previous";
    EXPECT_FALSE(security->GetEncryptedKey(out, 3));
    EXPECT_FALSE(security->GetEncryptedKey(out, -1));
    EXPECT_EQ(out, "previous");
    ASSERT_TRUE(security->GetEncryptedKey(out, 0));
    EXPECT_EQ(out, "KkJsJxoEJYWCH4A+vP+4RA==");

    EXPECT_FALSE(security->SetEncryptedKey("IMAF2G/IBchIJMoaHRlWZg==", 3));
    EXPECT_FALSE(security->SetEncryptedKey("garbage!", 1));
    EXPECT_FALSE(security->SetEncryptedKey("mDABYuVq2uE=", 1)); // deciphers to a 5-character key
    EXPECT_EQ(Enc(PRICE, "l2"), PRICE_BY_KEY[1]);

    ASSERT_TRUE(security->SetEncryptedKey("IMAF2G/IBchIJMoaHRlWZg==", 1)); // "NewKey01"
    EXPECT_EQ(Enc(PRICE, "l2"), "f6XLVXEOkBQ57jxJOpG4lg==");

    // An exported key installs elsewhere as the same key.
    ASSERT_TRUE(security->GetEncryptedKey(out, 0));
    ASSERT_TRUE(security->SetEncryptedKey(out, 2));
    EXPECT_EQ(Enc(PRICE, "l3"), PRICE_BY_KEY[0]);
}

TEST_F(CipherTest, UserLevelStoresAnyInteger) {
    EXPECT_EQ(security->GetUserLevel(), 0);
    security->SetUserLevel(-7);
    EXPECT_EQ(security->GetUserLevel(), -7);
}

TEST_F(CipherTest, DestroyGivesAFreshInstance) {
    security->SetUserLevel(2);
    ASSERT_TRUE(security->SetEncryptedPwd("DMF1ucDxtqgxw5niaXcmYQ==", 0));
    CSecurity::Destroy();
    security = CSecurity::GetInstance();
    EXPECT_EQ(security->GetUserLevel(), 0);
    EXPECT_FALSE(security->ValidatePwd("a"));
}

TEST_F(CipherTest, CreationWaitsForTheNamedMutex) {
    CSecurity::Destroy();
    TSLY::Platform::NamedMutex other("CSecurity");
    ASSERT_TRUE(other.lock());
    auto created = std::async(std::launch::async, [] { return CSecurity::GetInstance(); });
    EXPECT_EQ(created.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    other.unlock();
    security = created.get();
    EXPECT_NE(security, nullptr);
    EXPECT_EQ(CSecurity::GetInstance(), security);
}

// The bundled installation's keys, and the price under each (computed as above).
constexpr const char* INSTALLED_KEYS[] = {"Tq7#vK2p", "m9Lx!R4d", "Zc3@wN8s", "hY6$bE1u"};
constexpr const char* PRICE_BY_INSTALLED_KEY[] = {"ylmxIGo3uxfD007cindGaw==", "9ECF7If9i6HcmgBKNSdUYg==",
                                                  "JZSnX480Af4Nx7C324b2fw==", "juGhy1pM+71GZYPUBOgAGw=="};

using DeploymentKeysTest = TSLY::Test::SecurityTestEnv;

TEST_F(DeploymentKeysTest, InitialKeysComeFromTheDatabaseSettings) {
    CSecurity* security = CSecurity::GetInstance();
    const char* levels[] = {"L1", "l2", "l3", "lk"};
    for (int i = 0; i < 4; ++i) {
        std::string out;
        ASSERT_TRUE(security->Encrypt(PRICE, out, levels[i]));
        EXPECT_EQ(out, PRICE_BY_INSTALLED_KEY[i]) << levels[i];
    }
}

TEST_F(DeploymentKeysTest, LevelWithoutAUsableKeyFailsAndNoKeyReachesTheLog) {
    WriteDatabaseIni("  <CIPHER_KEY_L1 V=\"Tq7#vK2p\"/>\n"
                     "  <CIPHER_KEY_L3 V=\"Zc3@wN\"/>\n"
                     "  <CIPHER_KEY_LK V=\"hY6$bE1u and more\"/>\n");
    CSecurity* security = CSecurity::GetInstance();
    for (const char* level : {"l2", "l3"}) {
        std::string out = "kept";
        EXPECT_FALSE(security->Encrypt(PRICE, out, level)) << level;
        EXPECT_EQ(out, "kept");
        EXPECT_FALSE(security->Decrypt(PRICE_BY_INSTALLED_KEY[0], out, level));
        EXPECT_EQ(out, PRICE_BY_INSTALLED_KEY[0]);
    }
    std::string out;
    ASSERT_TRUE(security->Encrypt(PRICE, out, "L1"));
    EXPECT_EQ(out, PRICE_BY_INSTALLED_KEY[0]);
    ASSERT_TRUE(security->Encrypt(PRICE, out, "lk")); // a longer setting gives its first 8 characters
    EXPECT_EQ(out, PRICE_BY_INSTALLED_KEY[3]);

    // Failures of every kind, then the log names the missing settings but holds no key.
    security->ValidatePwd("secret");
    security->SetKey("Short12", 0);
    security->SetEncryptedKey("garbage!", 1);
    security->Decrypt("not base64!", out, "L1");
    CBriselLog::Destroy();
    const std::string log = LogText();
    EXPECT_NE(log.find("CIPHER_KEY_L2"), std::string::npos);
    EXPECT_NE(log.find("CIPHER_KEY_L3"), std::string::npos);
    for (const char* secret : {"Tq7#vK2p", "Zc3@wN", "hY6$bE1u", "secret", "Short12", PRICE})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

} // namespace
