#pragma once
// The process-wide cipher and password service: DES-CBC with one of four keys chosen by
// an encryption-level name, Base64 cipher texts, MD5 password hashes and the access level.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace TSLY::Services::Security {

// The settings document of the four initial keys and of the "DBENTRY" entries; a key is the
// attribute "V" of its element, the elements named by key index.
inline constexpr const char* SECURITY_SETTINGS_DOCUMENT = "database_ini";
inline constexpr std::array<const char*, 4> SECURITY_KEY_SETTINGS = {"CIPHER_KEY_L1", "CIPHER_KEY_L2",
                                                                     "CIPHER_KEY_L3", "CIPHER_KEY_LK"};
// The level that enciphers replacement keys, password lists and exported key lists.
inline constexpr const char* KEY_LEVEL = "lk";

class CSecurity {
public:
    static constexpr int KEY_COUNT = 4;
    static constexpr int PWD_COUNT = 3;
    static constexpr size_t KEY_LENGTH = 8;

    // Created on first use under the system-wide mutex "CSecurity", with the keys of the
    // installation's settings.
    static CSecurity* GetInstance();
    // Forgets the instance; the next GetInstance creates a fresh one.
    static void Destroy();

    // On failure the output keeps its value.
    bool Encrypt(const std::string& plainText, std::string& cipherText, const std::string& level);
    // On failure the output receives the cipher text unchanged.
    bool Decrypt(const std::string& cipherText, std::string& plainText, const std::string& level);

    bool EncryptPwd(const std::string& password, std::string& hash);
    bool ValidatePwd(const std::string& password);
    bool SetEncryptedPwd(const std::string& hash, int index);

    bool SetKey(const std::string& key, int index);
    bool SetEncryptedKey(const std::string& cipherText, int index);
    bool GetEncryptedKey(std::string& cipherText, int index);

    // Work on the keys and passwords that can wait for their first use (the settings entry,
    // whose deciphering starts the cipher): it runs before the next call that reads or changes a
    // key or a password. Deferring again first runs what was still waiting.
    void DeferSetup(std::function<void(CSecurity&)> setup);

    // False when the DES cipher cannot be had (OpenSSL's legacy provider is not installed):
    // nothing enciphered can be read or written then.
    bool IsCipherAvailable() const;

    int GetUserLevel() const { return m_nUserLevel; }
    void SetUserLevel(int level) { m_nUserLevel = level; }

    ~CSecurity();
    CSecurity(const CSecurity&) = delete;
    CSecurity& operator=(const CSecurity&) = delete;

private:
    explicit CSecurity(const std::array<std::string, KEY_COUNT>& keys);

    struct Library;
    struct Transform;
    Transform* PreparedTransform(int index, bool encrypt);
    void DropTransforms(int index);
    bool InstallKey(const std::string& key, int index);
    void RunDeferredSetup();

    static std::atomic<CSecurity*> m_pInstance;

    std::unique_ptr<Library> m_pLibrary;
    std::array<std::string, KEY_COUNT> m_pStrKeys;
    std::array<std::string, PWD_COUNT> m_pStrPwds; // empty = absent
    int m_nUserLevel = 0;
    std::array<std::unique_ptr<Transform>, KEY_COUNT> m_pEncryptor;
    std::array<std::unique_ptr<Transform>, KEY_COUNT> m_pDecryptor;
    std::function<void(CSecurity&)> m_deferredSetup;
};

// The installation's four initial keys, from the settings (empty where a setting is missing).
std::array<std::string, CSecurity::KEY_COUNT> ReadDeploymentKeys();

} // namespace TSLY::Services::Security
