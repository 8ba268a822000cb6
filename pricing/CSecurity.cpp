/*
 * Enciphers and deciphers texts with DES-CBC and checks passwords against installed MD5 hashes,
 * all through one shared object. A text passes through a Windows-1252 conversion, a prepared
 * cipher context and Base64; deciphering takes the same path backwards. The contexts are cached
 * per key and direction and dropped when that key is replaced. Work left with DeferSetup runs
 * ahead of the calls that use or change keys or passwords, so that they see the finished set. The
 * key of index 3 enciphers the other three when they are handed in or out.
 */
#include "pricing/CSecurity.h"

#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/NamedMutex.h"
#include "platform/Windows1252.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <climits>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <strings.h>

namespace TSLY::Services::Security {

using TSLY::Platform::FromWindows1252;
using TSLY::Platform::ToWindows1252;

std::atomic<CSecurity*> CSecurity::m_pInstance{nullptr};

// DES lives only in OpenSSL's legacy provider; it is loaded into a library context of our
// own so that the rest of the process keeps the default algorithms only. Fetching an algorithm
// first builds the table of every algorithm its providers offer, which costs more than the rest
// of the start of the cipher service: the legacy provider's table is built when DES is first
// used, and the default provider (for MD5) joins only when a password is first checked.
struct CSecurity::Library {
    OSSL_LIB_CTX* context = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* base = nullptr;
    bool offersDes = false;

    Library() {
        context = OSSL_LIB_CTX_new();
        // Without a context offersDes stays false, and both Des and Md5 return null, which their
        // callers turn into a failure.
        if (!context)
            return;
        legacy = OSSL_PROVIDER_load(context, "legacy");
        offersDes = legacy && Offers(legacy, OSSL_OP_CIPHER, "DES-CBC");
    }
    ~Library() {
        // The algorithms belong to the providers and the providers to the context, so they are
        // released in that order; what was never fetched is null, which the free functions accept.
        EVP_CIPHER_free(des);
        EVP_MD_free(md5);
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
        if (base)
            OSSL_PROVIDER_unload(base);
        OSSL_LIB_CTX_free(context);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The fetch is tried once for the life of the library, even when several threads ask together;
    // a failed try leaves null for good. The library keeps ownership, so callers must not free the
    // result.
    EVP_CIPHER* Des() {
        std::call_once(desFetched, [this] {
            if (offersDes)
                des = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
        });
        return des;
    }
    EVP_MD* Md5() {
        std::call_once(md5Fetched, [this] {
            if (context)
                base = OSSL_PROVIDER_load(context, "default");
            if (base)
                md5 = EVP_MD_fetch(context, "MD5", nullptr);
            // Being inside the call_once, this is logged a single time however many passwords are
            // tried afterwards.
            if (!md5)
                CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                               "CSecurity::EncryptPwd. The MD5 digest is not available.");
        });
        return md5;
    }

private:
    // Whether the provider names the algorithm among those of the operation, without building
    // any table of algorithms.
    static bool Offers(OSSL_PROVIDER* provider, int operation, std::string_view name) {
        int noCache = 0;
        const OSSL_ALGORITHM* algorithms = OSSL_PROVIDER_query_operation(provider, operation, &noCache);
        bool found = false;
        // The provider's table ends with an entry that has no names; the names of one entry are
        // aliases joined by colons.
        for (const OSSL_ALGORITHM* a = algorithms; a && a->algorithm_names && !found; ++a) {
            std::string_view names = a->algorithm_names; // "DES-CBC:DES:1.3.14.3.2.7"
            while (!found && !names.empty()) {
                const size_t colon = names.find(':');
                const std::string_view one = names.substr(0, colon);
                // A piece of a view is not null-terminated, so the lengths are compared first and
                // strncasecmp then reads exactly that many characters. In the example above the
                // first piece has 7 characters and matches "DES-CBC"; a longer name that merely
                // begins the same is passed over.
                found = one.size() == name.size() && strncasecmp(one.data(), name.data(), name.size()) == 0;
                // The last piece has no colon after it; the empty view then ends the loop.
                names = colon == std::string_view::npos ? std::string_view() : names.substr(colon + 1);
            }
        }
        if (algorithms)
            OSSL_PROVIDER_unquery_operation(provider, operation, algorithms);
        return found;
    }

    std::once_flag desFetched;
    std::once_flag md5Fetched;
    EVP_CIPHER* des = nullptr;
    EVP_MD* md5 = nullptr;
};

// A cipher context with its key schedule prepared for one key and one direction.
struct CSecurity::Transform {
    EVP_CIPHER_CTX* ctx = nullptr;
    // The start vector stays beside the context because RunTransform hands it in again for each
    // text. A DES block is 8 bytes, the same length as the key.
    unsigned char iv[KEY_LENGTH] = {};
    ~Transform() {
        EVP_CIPHER_CTX_free(ctx);
        OPENSSL_cleanse(iv, sizeof iv);
    }
};

namespace {

// Maps a level name to a key index regardless of case: "L2" gives 1, "l3" gives 2 and "lk" gives
// 3. Everything else, including "L1", an empty name and an unknown one, gives key 0, so a misspelt
// level is not reported.
int KeyIndex(const std::string& level) {
    if (level.size() != 2 || (level[0] != 'l' && level[0] != 'L'))
        return 0;
    switch (level[1]) {
    case '2':
        return 1;
    case '3':
        return 2;
    case 'k':
    case 'K':
        return 3;
    default:
        return 0;
    }
}

std::string EncodeBase64(const std::vector<unsigned char>& bytes) {
    // Four characters for every begun group of 3 bytes, plus one for the null that EVP_EncodeBlock
    // appends. For 8 bytes that is 4 * 3 + 1 = 13, of which the resize below keeps 12.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict Base64 of the standard alphabet; blanks and line breaks anywhere are ignored.
bool DecodeBase64(const std::string& text, std::vector<unsigned char>& bytes) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            clean += c;
    if (clean.size() % 4 != 0 || clean.size() > INT_MAX)
        return false;
    size_t padding = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        const char c = clean[i];
        if (c == '=') {
            // Padding may stand only in the last two places, and nothing but padding may follow
            // it. "AB==" passes; "A=BC" fails here at i = 1, since 1 + 2 < 4, and "AB=C" fails in
            // the branch below at the C.
            if (i + 2 < clean.size())
                return false;
            ++padding;
        } else if (!IsBase64Char(c) || padding > 0) {
            return false;
        }
    }
    bytes.assign(clean.size() / 4 * 3 + 1, 0);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (n < 0 || static_cast<size_t>(n) < padding)
        return false;
    // EVP_DecodeBlock counts padding characters as zero bytes, so they are taken off here: "QQ=="
    // yields n = 3, less 2 for the padding, which leaves one byte.
    bytes.resize(static_cast<size_t>(n) - padding);
    return true;
}

// Enciphered texts are Windows-1252 bytes both ways: whatever the bytes look like (valid
// UTF-8, a byte-order mark), they are read as Windows-1252, so every text comes back as it went in.
std::string DecodePlain(const std::vector<unsigned char>& b) {
    std::string bytes(b.begin(), b.end());
    std::string text = FromWindows1252(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return text;
}

bool RunTransform(EVP_CIPHER_CTX* ctx, const unsigned char* iv, bool encrypt, const unsigned char* in,
                  size_t length, std::vector<unsigned char>& out) {
    // OpenSSL takes lengths as int; this bound keeps both the input length and the enlarged output
    // size within that range.
    if (length > static_cast<size_t>(INT_MAX) - 2 * CSecurity::KEY_LENGTH)
        return false;
    // Restarting with the same cipher and no key keeps the prepared key schedule.
    if (EVP_CipherInit_ex2(ctx, nullptr, nullptr, iv, encrypt ? 1 : 0, nullptr) != 1)
        return false;
    // Padding adds 1 to 8 bytes when enciphering, so 5 bytes become 8 and 8 become 16. Two spare
    // blocks cover that in either direction.
    out.assign(length + 2 * CSecurity::KEY_LENGTH, 0);
    int n = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx, out.data(), &n, in, static_cast<int>(length)) != 1 ||
        EVP_CipherFinal_ex(ctx, out.data() + n, &last) != 1) {
        // The final call checks the padding when deciphering, so a failure may come after part of
        // the plain text was written; that part is wiped before the buffer is emptied.
        OPENSSL_cleanse(out.data(), out.size());
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(n) + static_cast<size_t>(last));
    return true;
}

} // namespace

std::array<std::string, CSecurity::KEY_COUNT> ReadDeploymentKeys() {
    auto* ini = TSLY::Services::INIManager::CIni::GetInstance();
    // A missing setting is not an error here: InstallKey refuses the short text later and leaves
    // the key as it was.
    std::array<std::string, CSecurity::KEY_COUNT> keys;
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = ini->GetValue(SECURITY_SETTINGS_DOCUMENT, SECURITY_KEY_SETTINGS[i], "V");
    return keys;
}

CSecurity* CSecurity::GetInstance() {
    // The usual path takes no lock. The acquire pairs with the release store below, so a thread
    // that sees the pointer also sees the finished object.
    if (CSecurity* instance = m_pInstance.load(std::memory_order_acquire))
        return instance;
    TSLY::Platform::NamedMutex mutex("CSecurity");
    if (!mutex.lock())
        CBriselLog::GetInstance()->Log(LEVEL_WARNING,
                                       "CSecurity::GetInstance. Cannot take the mutex CSecurity.");
    // Looked at again under the mutex, because another thread may have created the instance while
    // this one waited.
    CSecurity* instance = m_pInstance.load(std::memory_order_acquire);
    if (!instance) {
        instance = new CSecurity(ReadDeploymentKeys());
        m_pInstance.store(instance, std::memory_order_release);
    }
    return instance;
}

// The pointer is cleared before the object is deleted. Pointers obtained earlier dangle
// afterwards, and the installed passwords, the access level and any setup still waiting are lost
// with the object.
void CSecurity::Destroy() {
    delete m_pInstance.exchange(nullptr);
}

CSecurity::CSecurity(const std::array<std::string, KEY_COUNT>& keys)
    : m_pLibrary(std::make_unique<Library>()) {
    // A missing cipher is only logged: the object is still created, and password hashing, which
    // needs MD5 alone, can go on.
    if (!m_pLibrary->offersDes)
        CBriselLog::GetInstance()->Log(
            LEVEL_ERROR,
            "CSecurity::CSecurity. The DES cipher is not available: OpenSSL's legacy provider cannot be "
            "loaded. Enciphered prices cannot be read.");
    for (int i = 0; i < KEY_COUNT; ++i)
        if (!InstallKey(keys[static_cast<size_t>(i)], i))
            CBriselLog::GetInstance()->Log(LEVEL_ERROR, std::string("CSecurity::CSecurity. Setting ") +
                                                            SECURITY_KEY_SETTINGS[static_cast<size_t>(i)] +
                                                            " is missing or shorter than 8 characters.");
}

CSecurity::~CSecurity() {
    // The contexts go while the library that supplied their cipher still exists; the members are
    // destroyed only after this body.
    for (int i = 0; i < KEY_COUNT; ++i)
        DropTransforms(i);
    for (auto& key : m_pStrKeys)
        OPENSSL_cleanse(key.data(), key.size());
}

// Returns the cached context for a key and direction, or builds it on first use. Null means that
// the key is absent or the cipher cannot be had. A failed build is not cached, so the next call
// tries again.
CSecurity::Transform* CSecurity::PreparedTransform(int index, bool encrypt) {
    auto& slot = (encrypt ? m_pEncryptor : m_pDecryptor)[static_cast<size_t>(index)];
    if (slot)
        return slot.get();
    // The key is held as UTF-8 text and turned back into its 8 bytes here. A key that was never
    // installed is empty and fails the length test.
    const std::string bytes = ToWindows1252(m_pStrKeys[static_cast<size_t>(index)]);
    EVP_CIPHER* des = bytes.size() == KEY_LENGTH ? m_pLibrary->Des() : nullptr;
    if (!des)
        return nullptr;
    auto transform = std::make_unique<Transform>();
    std::copy(bytes.begin(), bytes.end(), transform->iv);
    transform->ctx = EVP_CIPHER_CTX_new();
    if (!transform->ctx ||
        EVP_CipherInit_ex2(transform->ctx, des, transform->iv, transform->iv, encrypt ? 1 : 0, nullptr) != 1)
        return nullptr;
    slot = std::move(transform);
    return slot.get();
}

void CSecurity::DeferSetup(std::function<void(CSecurity&)> setup) {
    // The earlier work runs first so that its keys and passwords cannot later overwrite those of
    // the new setup.
    RunDeferredSetup();
    m_deferredSetup = std::move(setup);
}

void CSecurity::RunDeferredSetup() {
    // Taken out first: the setup itself deciphers through this service.
    if (auto setup = std::exchange(m_deferredSetup, nullptr))
        setup(*this);
}

bool CSecurity::IsCipherAvailable() const {
    return m_pLibrary->offersDes;
}

// Both directions hold a schedule made from the old key; leaving either would mix old and new keys
// between Encrypt and Decrypt.
void CSecurity::DropTransforms(int index) {
    m_pEncryptor[static_cast<size_t>(index)].reset();
    m_pDecryptor[static_cast<size_t>(index)].reset();
}

// Example: "12.50" is 5 bytes, which padding fills to one block of 8, and Base64 writes that as 12
// characters.
bool CSecurity::Encrypt(const std::string& plainText, std::string& cipherText, const std::string& level) {
    RunDeferredSetup();
    Transform* transform = PreparedTransform(KeyIndex(level), true);
    if (!transform) {
        CBriselLog::GetInstance()->Log(LEVEL_DEBUG, "CSecurity::Encrypt. No usable key for the level.");
        return false;
    }
    const std::string bytes = ToWindows1252(plainText);
    std::vector<unsigned char> cipher;
    if (!RunTransform(transform->ctx, transform->iv, true,
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), cipher)) {
        CBriselLog::GetInstance()->Log(LEVEL_DEBUG, "CSecurity::Encrypt. The text cannot be enciphered.");
        return false;
    }
    cipherText = EncodeBase64(cipher);
    return true;
}

bool CSecurity::Decrypt(const std::string& cipherText, std::string& plainText, const std::string& level) {
    RunDeferredSetup();
    std::vector<unsigned char> cipher;
    std::vector<unsigned char> plain;
    Transform* transform = PreparedTransform(KeyIndex(level), false);
    if (!transform || !DecodeBase64(cipherText, cipher) ||
        !RunTransform(transform->ctx, transform->iv, false, cipher.data(), cipher.size(), plain)) {
        // Callers such as the reader of the settings lists ignore the result and depend on this
        // copy to get an unenciphered text as it stands.
        plainText = cipherText;
        return false;
    }
    plainText = DecodePlain(plain);
    OPENSSL_cleanse(plain.data(), plain.size());
    return true;
}

// Needs no key and reads no installed password, so waiting setup is not run. The 16 bytes of the
// digest become 24 Base64 characters, the form in which the installed hashes are compared.
bool CSecurity::EncryptPwd(const std::string& password, std::string& hash) {
    EVP_MD* md5 = m_pLibrary->Md5();
    if (!md5)
        return false;
    std::string bytes = ToWindows1252(password);
    std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    const bool done = EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, md5, nullptr) == 1;
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (!done)
        return false;
    digest.resize(length);
    hash = EncodeBase64(digest);
    return true;
}

bool CSecurity::ValidatePwd(const std::string& password) {
    RunDeferredSetup();
    std::string hash;
    if (!EncryptPwd(password, hash))
        return false;
    for (int i = 0; i < PWD_COUNT; ++i) {
        const std::string& installed = m_pStrPwds[static_cast<size_t>(i)];
        // An empty slot is skipped. The index of the first match becomes the access level, so the
        // password at index 2 gives level 2, and of two equal hashes the lower index wins. Without
        // a match the level stays as it was.
        if (!installed.empty() && installed == hash) {
            m_nUserLevel = i;
            return true;
        }
    }
    return false;
}

bool CSecurity::SetEncryptedPwd(const std::string& hash, int index) {
    // Run before the change, or the waiting entry would later overwrite the hash stored here.
    RunDeferredSetup();
    if (index < 0 || index >= PWD_COUNT)
        return false;
    m_pStrPwds[static_cast<size_t>(index)] = hash;
    return true;
}

// A key is 8 characters; a longer text gives its first 8, a shorter one is refused.
bool CSecurity::InstallKey(const std::string& key, int index) {
    // The length counts Windows-1252 bytes, not UTF-8 ones: eight letters with one accented among
    // them are 8 bytes here, though 9 in UTF-8.
    std::string bytes = ToWindows1252(key);
    if (bytes.size() < KEY_LENGTH) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
        return false;
    }
    std::string& slot = m_pStrKeys[static_cast<size_t>(index)];
    // Wiped before the assignment, which may otherwise release the old buffer with the key still
    // in it.
    OPENSSL_cleanse(slot.data(), slot.size());
    slot = FromWindows1252(bytes.substr(0, KEY_LENGTH));
    OPENSSL_cleanse(bytes.data(), bytes.size());
    DropTransforms(index);
    return true;
}

bool CSecurity::SetKey(const std::string& key, int index) {
    RunDeferredSetup();
    if (index < 0 || index >= KEY_COUNT)
        return false;
    return InstallKey(key, index);
}

bool CSecurity::SetEncryptedKey(const std::string& cipherText, int index) {
    RunDeferredSetup();
    // Indexes 0 to 2 only: the key of index 3 deciphers the replacements and can be changed only
    // through SetKey.
    if (index < 0 || index >= KEY_COUNT - 1)
        return false;
    std::string key;
    // When Decrypt fails, key holds the cipher text itself; the short circuit keeps that from
    // being installed as a key.
    bool done = Decrypt(cipherText, key, KEY_LEVEL) && InstallKey(key, index);
    OPENSSL_cleanse(key.data(), key.size());
    return done;
}

bool CSecurity::GetEncryptedKey(std::string& cipherText, int index) {
    RunDeferredSetup();
    if (index < 0 || index >= KEY_COUNT - 1)
        return false;
    return Encrypt(m_pStrKeys[static_cast<size_t>(index)], cipherText, KEY_LEVEL);
}

} // namespace TSLY::Services::Security
