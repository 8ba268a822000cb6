/*
 * Connects the cipher service with the installation's settings, the catalogue's price columns and
 * the open document. Initializing resets the keys to those of the settings and leaves the matching
 * entries' passwords and keys for later installation. A change of access level reloads the visible
 * columns, then updates the document's price format and its views. Keys also travel as one
 * enciphered list, and SaveKeys and RestoreKeys bracket a stretch in which other keys are in
 * force.
 */
#include "pricing/CSecurityCtr.h"

#include "database/CDatabase.h"
#include "database/CTDdl.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/TextUtil.h"
#include "domain/UpdateHint.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/XercesScope.h"
#include "pricing/CSecurity.h"

#include <xercesc/dom/DOM.hpp>

#include <exception>

namespace TSLY::Services::Security {

CSecurityCtr* CSecurityCtr::m_pSecurityCtr = nullptr;

namespace {

// One settings entry: type is compared with the controller's country price type, and value is the
// enciphered list of passwords and keys.
struct DbEntry {
    std::string type;
    std::string value;
};

// The "DBENTRY" elements of "database_ini", in document order.
std::vector<DbEntry> ReadDbEntries() {
    using TSLY::Platform::ToUtf8;
    using TSLY::Platform::XStr;
    std::vector<DbEntry> entries;
    xercesc::DOMNodeList* nodes =
        TSLY::Services::INIManager::CIni::GetInstance()->GetNodes(SECURITY_SETTINGS_DOCUMENT, "DBENTRY");
    if (!nodes)
        return entries;
    const XStr type("type"), value("v");
    for (XMLSize_t i = 0; i < nodes->getLength(); ++i) {
        // Nodes that are not elements are passed over. A missing attribute reads as an empty
        // string, and InitializeSecurity leaves out entries with an empty value.
        auto* element = dynamic_cast<xercesc::DOMElement*>(nodes->item(i));
        if (element)
            entries.push_back(
                {ToUtf8(element->getAttribute(type.get())), ToUtf8(element->getAttribute(value.get()))});
    }
    return entries;
}

// The comma-separated pieces of a list; consecutive commas count as one.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        // For "a,,b," the pieces are "a" and "b": at the second comma start and end are both 2, so
        // nothing is added. An empty text gives an empty list.
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// A list enciphered with the key level; a list that does not decipher is read as it stands.
std::vector<std::string> DecipherList(const std::string& text) {
    std::string plain;
    // This also runs from within the deferred setup; the service has already taken that setup out,
    // so the call does not start it again.
    CSecurity::GetInstance()->Decrypt(text, plain, KEY_LEVEL);
    return SplitList(plain);
}

// The passwords, then keys 0 to 2, of a settings entry's enciphered list.
void InstallEntry(CSecurity& security, const std::string& list) {
    try {
        const std::vector<std::string> pieces = DecipherList(list);
        // One running position serves both loops. With five pieces, the first three become
        // passwords 0 to 2 and the other two keys 0 and 1, while key 2 stays as it was. Each key
        // piece is itself enciphered with the key level, inside the enciphered list.
        size_t next = 0;
        for (int j = 0; j < CSecurity::PWD_COUNT && next < pieces.size(); ++j)
            security.SetEncryptedPwd(pieces[next++], j);
        for (int j = 0; j < CSecurity::KEY_COUNT - 1 && next < pieces.size(); ++j)
            if (!security.SetEncryptedKey(pieces[next++], j))
                CBriselLog::GetInstance()->Log(LEVEL_WARNING,
                                               "CSecurityCtr::InitializeSecurity. A key of the settings "
                                               "entry cannot be installed.");
    } catch (const std::exception&) {
        // The work runs inside some later cipher or password call, so an exception is stopped here
        // instead of surfacing in a caller that has nothing to do with the settings.
        CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                       "CSecurityCtr::InitializeSecurity. The settings entry cannot be "
                                       "read.");
    }
}

} // namespace

CSecurityCtr* CSecurityCtr::GetInstance() {
    if (!m_pSecurityCtr)
        m_pSecurityCtr = new CSecurityCtr();
    return m_pSecurityCtr;
}

void CSecurityCtr::Destroy() {
    delete m_pSecurityCtr;
    m_pSecurityCtr = nullptr;
}

// The catalogue's price reads ask the controller for the visible columns.
CSecurityCtr::CSecurityCtr() {
    TSLY::Services::Database::PriceContext::SetFormatSource(this);
}

CSecurityCtr::~CSecurityCtr() {
    // Cleared only while this controller is still the registered source, so that a source set by
    // someone else in the meantime is left in place.
    if (TSLY::Services::Database::PriceContext::GetFormatSource() == this)
        TSLY::Services::Database::PriceContext::SetFormatSource(nullptr);
}

void CSecurityCtr::InitializeSecurity() {
    CSecurity* security = CSecurity::GetInstance();
    // Keys a loaded file brought in give way to the installation's own, so that the catalogue
    // still deciphers when the settings entry carries no keys.
    const auto keys = ReadDeploymentKeys();
    // The first SetKey runs any setup still waiting from an earlier initialization, so the keys it
    // installs are overwritten by this loop and not the other way round. A setting that is missing
    // or too short is refused, and the key in force stays.
    for (int i = 0; i < CSecurity::KEY_COUNT; ++i)
        security->SetKey(keys[static_cast<size_t>(i)], i);
    std::vector<std::string> lists;
    // Several entries may match; they are installed in document order, so a later one replaces the
    // passwords and keys of an earlier one.
    for (DbEntry& entry : ReadDbEntries())
        if (entry.type == m_strCountryPriceType && !entry.value.empty())
            lists.push_back(std::move(entry.value));
    // Without a matching entry the keys just set from the settings remain in force.
    if (lists.empty())
        return;
    // The entry's passwords and keys are first needed when a price, a password or a key is: its
    // deciphering, which starts the cipher, waits until then.
    security->DeferSetup([lists = std::move(lists)](CSecurity& deferred) {
        for (const std::string& list : lists)
            InstallEntry(deferred, list);
    });
}

void CSecurityCtr::LoadPriceColumns() {
    using namespace TSLY::Services::Database;
    const int level = GetUserLevel();
    CDatabase* database = CDatabase::GetInstance();
    // The columns point into the catalogue's rows: they go whenever the catalogue is read again.
    if (!m_pPriceColumns)
        m_pPriceColumns = std::make_unique<PriceColumnList>();
    // Emptied before the lookups, so a catalogue without price descriptions leaves no column
    // visible and no pointer to old rows.
    m_pPriceColumns->clear();
    CTXmlDb* descriptions = database->FindXmlTable("PDesc");
    if (!descriptions)
        return;
    const CTOwnedRows* rows = descriptions->GetRows();
    if (!rows || rows->empty())
        return;
    m_nPriceFormat = 0;
    CTXmlDb* prices = database->FindXmlTable("PCtry");
    for (const auto& row : *rows) {
        const std::string type = row->GetValue("type");
        // A positive "acc" is the level needed and is taken as it is; otherwise the column's
        // encryption decides. A column with "acc" 0 enciphered at "L2" needs level 1 and is hidden
        // at level 0, while one at "L1" is visible to everyone at level 0 or above.
        long required = ParseLongC(row->GetValue("acc"));
        if (required <= 0 && prices && prices->GetDdl()) {
            // A column enciphered above the first level is for a signed-in user only. A column
            // without a level is not enciphered, as one at the first level.
            const CTField* field = prices->GetDdl()->GetField(type);
            const std::string encryption = field ? field->GetEncryption() : std::string();
            if (field && !encryption.empty() && !EqualsNoCase(encryption, "L1"))
                required = 1;
        }
        if (level >= required) {
            m_pPriceColumns->push_back(row.get());
            m_nPriceFormat |= CDatabase::IdentifyPriceType(type);
        }
    }
}

int CSecurityCtr::GetNumPriceColumns() const {
    return m_pPriceColumns ? static_cast<int>(m_pPriceColumns->size()) : 0;
}

int CSecurityCtr::GetUserLevel() const {
    return CSecurity::GetInstance()->GetUserLevel();
}

bool CSecurityCtr::ValidatePwd(const std::string& password) {
    CSecurity* security = CSecurity::GetInstance();
    const int oldLevel = security->GetUserLevel();
    if (!security->ValidatePwd(password))
        return false;
    // The service has already stored the new level, so the old one had to be read before the
    // check. A correct password that leaves the level unchanged still returns true, without a
    // reload.
    if (security->GetUserLevel() != oldLevel)
        AccessLevelChanged(m_nPriceFormat);
    return true;
}

void CSecurityCtr::SetAccessLevel(int level) {
    CSecurity* security = CSecurity::GetInstance();
    const int oldLevel = security->GetUserLevel();
    security->SetUserLevel(level);
    if (level != oldLevel)
        AccessLevelChanged(m_nPriceFormat);
}

// The old mask is taken by value because LoadPriceColumns overwrites m_nPriceFormat, and the merge
// needs both the old and the new one. The columns are reloaded even when no document is attached.
void CSecurityCtr::AccessLevelChanged(int oldMask) {
    LoadPriceColumns();
    if (!m_pBriselDoc)
        return;
    m_pBriselDoc->SetPriceFormat(MergePriceFormat(m_pBriselDoc->GetPriceFormat(), oldMask, m_nPriceFormat));
    m_pBriselDoc->UpdateAllViews(TSLY::Document::HINT_PRICE_FORMAT);
}

bool CSecurityCtr::Encrypt(const std::string& plain, const std::string& level, std::string& cipherOut) {
    // The service takes the output before the level, the controller the level before the output.
    // All are strings, so the compiler does not notice a swap.
    return CSecurity::GetInstance()->Encrypt(plain, cipherOut, level);
}

bool CSecurityCtr::Decrypt(const std::string& cipherText, const std::string& level, std::string& plainOut) {
    return CSecurity::GetInstance()->Decrypt(cipherText, plainOut, level);
}

std::string CSecurityCtr::GetEncryptionLevel(int priceType) const {
    const auto* levels = TSLY::Services::Database::CDatabase::GetInstance()->GetEncryptionLevelMap();
    // Before the level map exists, and for a price type it does not hold, the first level applies,
    // which selects key 0.
    if (!levels)
        return "L1";
    const auto it = levels->find(priceType);
    return it == levels->end() ? "L1" : it->second;
}

// Each key is enciphered on its own, followed by a comma, and the whole list is enciphered once
// more; the list form of SetEncryptedKey undoes both layers. Three keys of 8 bytes give 24
// characters each, so 75 with the commas, and 108 after the second pass. An empty result means
// failure.
std::string CSecurityCtr::GetEncryptedKey() {
    CSecurity* security = CSecurity::GetInstance();
    std::string list;
    for (int i = 0; i < CSecurity::KEY_COUNT - 1; ++i) {
        std::string key;
        if (security->GetEncryptedKey(key, i))
            list += key;
        list += ',';
    }
    std::string cipher;
    if (!security->Encrypt(list, cipher, KEY_LEVEL)) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                       "CSecurityCtr::GetEncryptedKey. The key list cannot be enciphered.");
        return {};
    }
    return cipher;
}

bool CSecurityCtr::SetEncryptedKey(const std::string& keyList) {
    CSecurity* security = CSecurity::GetInstance();
    const std::vector<std::string> pieces = DecipherList(keyList);
    // Stops at the first key that is refused; those before it stay replaced, so a caller that must
    // have the old ones back needs SaveKeys first. A shorter list changes only the leading keys,
    // and an empty one changes nothing and returns true.
    for (int j = 0; j < CSecurity::KEY_COUNT - 1 && static_cast<size_t>(j) < pieces.size(); ++j)
        if (!security->SetEncryptedKey(pieces[static_cast<size_t>(j)], j))
            return false;
    return true;
}

bool CSecurityCtr::SetEncryptedKey(const std::string& encryptedKey, int index) {
    return CSecurity::GetInstance()->SetEncryptedKey(encryptedKey, index);
}

void CSecurityCtr::SaveKeys() {
    // Calls nest, and only the outermost one saves; an inner call would otherwise record the
    // foreign keys as the ones to bring back.
    if (m_nSaveDepth++ > 0)
        return;
    CSecurity* security = CSecurity::GetInstance();
    // The copies are kept enciphered under the key of index 3, which is not saved itself. It must
    // stay the same until RestoreKeys, or the copies no longer decipher.
    m_savedKeys.assign(CSecurity::KEY_COUNT - 1, std::string());
    for (int i = 0; i < CSecurity::KEY_COUNT - 1; ++i)
        if (!security->GetEncryptedKey(m_savedKeys[static_cast<size_t>(i)], i))
            m_savedKeys[static_cast<size_t>(i)].clear();
}

void CSecurityCtr::RestoreKeys() {
    // A call without a matching SaveKeys does nothing, and the depth never falls below 0. After
    // two saves the first restore only lowers the depth from 2 to 1; the second brings the keys
    // back.
    if (m_nSaveDepth == 0 || --m_nSaveDepth > 0)
        return;
    CSecurity* security = CSecurity::GetInstance();
    for (int i = 0; i < CSecurity::KEY_COUNT - 1; ++i) {
        const std::string& key = m_savedKeys[static_cast<size_t>(i)];
        // A key that could not be saved was not usable; the installation's settings then decide.
        if (key.empty() || !security->SetEncryptedKey(key, i)) {
            const auto deployment = ReadDeploymentKeys();
            security->SetKey(deployment[static_cast<size_t>(i)], i);
            CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                                 "CSecurityCtr::RestoreKeys. Key %s came back from the "
                                                 "settings.",
                                                 std::to_string(i));
        }
    }
    m_savedKeys.clear();
}

} // namespace TSLY::Services::Security
