#pragma once
// The security controller: the front through which the program reaches the cipher
// service, with the access level, the visible price columns and the key exchange of files.
#include "database/IPriceContext.h"
#include "pricing/IPriceFormatDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace TSLY::Services::Database {
class CTXmlBase;
}

namespace TSLY::Services::Security {

class CSecurityCtr : public TSLY::Services::Database::IPriceFormatSource {
public:
    using PriceColumnList = std::vector<TSLY::Services::Database::CTXmlBase*>;

    static CSecurityCtr* GetInstance();
    static void Destroy();

    // The document whose price format and views follow access level changes; not owned.
    void SetBriselDoc(IPriceFormatDocument* document) { m_pBriselDoc = document; }
    const std::string& GetCountryPriceType() const { return m_strCountryPriceType; }
    void SetCountryPriceType(const std::string& type) { m_strCountryPriceType = type; }

    // Puts the installation's keys back and installs the password hashes and replacement keys
    // of the country price type from the "DBENTRY" entries of the settings document
    // "database_ini"; those are deciphered when a key or a password is first needed.
    void InitializeSecurity();

    void LoadPriceColumns();
    // Null before the first load that found the price column table.
    const PriceColumnList* GetPriceColumns() const { return m_pPriceColumns.get(); }
    int GetNumPriceColumns() const;
    // The OR of the price type bits of the visible columns.
    int GetPriceFormat() const override { return m_nPriceFormat; }

    int GetUserLevel() const;
    bool ValidatePwd(const std::string& password);
    void SetAccessLevel(int level);

    // False when the text cannot be enciphered: the caller must not store the plain value.
    // The output keeps its value then.
    bool Encrypt(const std::string& plain, const std::string& level, std::string& cipherOut);
    // False when the text cannot be deciphered; the output then receives the input unchanged.
    bool Decrypt(const std::string& cipherText, const std::string& level, std::string& plainOut);

    std::string GetEncryptionLevel(int priceType) const;

    // The three replaceable keys as one enciphered list, for files that carry enciphered prices;
    // empty when it cannot be made.
    std::string GetEncryptedKey();
    // Installs a key list made by GetEncryptedKey; false at the first key that cannot be installed.
    bool SetEncryptedKey(const std::string& keyList);
    bool SetEncryptedKey(const std::string& encryptedKey, int index);

    // Keys a file brings in are in force only while that file is read. SaveKeys keeps the
    // installation's keys 0 to 2 (enciphered, never in clear) before the first file key goes in;
    // RestoreKeys puts them back. Nested saves keep the first snapshot; the outermost restore
    // installs it. Use FileKeyScope so that every exit path restores.
    void SaveKeys();
    void RestoreKeys();
    bool HasSavedKeys() const { return m_nSaveDepth > 0; }

    class FileKeyScope {
    public:
        FileKeyScope() { CSecurityCtr::GetInstance()->SaveKeys(); }
        ~FileKeyScope() { Restore(); }
        // Restores before the scope ends, once.
        void Restore() {
            if (m_bActive)
                CSecurityCtr::GetInstance()->RestoreKeys();
            m_bActive = false;
        }
        // Before a file key goes in after Restore: the keys in force are kept again, so that
        // the scope's end restores them as well.
        void Keep() {
            if (!m_bActive)
                CSecurityCtr::GetInstance()->SaveKeys();
            m_bActive = true;
        }
        FileKeyScope(const FileKeyScope&) = delete;
        FileKeyScope& operator=(const FileKeyScope&) = delete;

    private:
        bool m_bActive = true;
    };

    // The document's price format after the visible columns changed from oldMask to newMask:
    // types that stay visible keep their state, newly visible ones are shown, hidden ones go.
    static int MergePriceFormat(int oldFormat, int oldMask, int newMask) {
        return (oldFormat | ~oldMask) & newMask;
    }

    ~CSecurityCtr() override;
    CSecurityCtr(const CSecurityCtr&) = delete;
    CSecurityCtr& operator=(const CSecurityCtr&) = delete;

private:
    CSecurityCtr();
    void AccessLevelChanged(int oldMask);

    static CSecurityCtr* m_pSecurityCtr;

    std::unique_ptr<PriceColumnList> m_pPriceColumns;
    int m_nPriceFormat = 0;
    IPriceFormatDocument* m_pBriselDoc = nullptr;
    std::string m_strCountryPriceType = "AM";
    std::vector<std::string> m_savedKeys; // keys 0 to 2 enciphered at the key level
    int m_nSaveDepth = 0;
};

} // namespace TSLY::Services::Security
