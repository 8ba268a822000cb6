#include "pricing/CPricing.h"

#include "database/CDatabase.h"
#include "database/CTDdl.h"
#include "database/CTField.h"
#include "database/CTKey.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/IProgress.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CXmlDOM.h"
#include "foundation/NumberText.h"
#include "foundation/XmlRecord.h"
#include "platform/AppInfo.h"
#include "platform/DocumentLimits.h"
#include "pricing/CSecurityCtr.h"

#include <xercesc/dom/DOM.hpp>

#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace TSLY::Services::Persistent {

using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTXmlDb;
using TSLY::Services::Database::IProgress;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Services::XMLManager::CXmlDOM;
using TSLY::Services::XMLManager::IXmlDOM;
using TSLY::Services::XMLManager::XmlRecord;

namespace {

constexpr const char* INVALID_FORMAT = "Couldn't parse document, invalid format.";
constexpr const char* PRICE_COLUMNS[] = {"pa", "pb", "pc", "pd"};

// Reports a percentage only when it changed.
class ProgressReport {
public:
    explicit ProgressReport(IProgress* progress) : m_pProgress(progress) {}
    void operator()(int percent) {
        if (m_pProgress && percent != m_nLast) {
            m_pProgress->Progress(percent);
            m_nLast = percent;
        }
    }

private:
    IProgress* m_pProgress;
    int m_nLast = -1;
};

std::string InstallationFolder() {
    std::string folder =
        TSLY::Services::INIManager::CIni::GetInstance()->GetValue("TSLY_ini", "APPLICATION_PATH");
    if (folder.empty())
        folder = TSLY::Platform::GetAppPath();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Whole decimal text only: the file is checked by its grammar, this guards the arithmetic.
bool ReadInt(const std::string& text, long& value) {
    const std::string trimmed = TSLY::Services::Database::Trim(text);
    if (trimmed.empty())
        return false;
    size_t i = trimmed[0] == '-' || trimmed[0] == '+' ? 1 : 0;
    if (i == trimmed.size())
        return false;
    for (size_t j = i; j < trimmed.size(); ++j)
        if (trimmed[j] < '0' || trimmed[j] > '9')
            return false;
    value = TSLY::Services::Database::ParseLongC(trimmed);
    return true;
}

// Base64 of whole cipher blocks, as every enciphered value is; a plain price ("12.500000") never is.
bool IsCipherShaped(const std::string& text) {
    constexpr std::size_t BLOCK = 8;
    if (text.empty() || text.size() % 4 != 0)
        return false;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=' && i + 2 >= text.size())
            ++padding;
        else if (padding > 0 || !(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/'))
            return false;
    }
    return (text.size() / 4 * 3 - padding) % BLOCK == 0;
}

// The rows of a "DATA" section as they were read: each field as its name and its value, each
// ended by a zero byte (no XML text holds one), and each row by one more. A few bytes a field,
// less than the file spends on it.
class RowTexts {
public:
    void Add(const std::string& name, const std::string& value) {
        m_text.append(name).push_back('\0');
        m_text.append(value).push_back('\0');
    }
    void EndRow() { m_text.push_back('\0'); }
    // The fields of the row from `at` on, a later field of a name in place of an earlier one;
    // false past the last row.
    bool NextRow(std::size_t& at, std::map<std::string, std::string>& values) const {
        values.clear();
        if (at >= m_text.size())
            return false;
        while (at < m_text.size() && m_text[at] != '\0') {
            const std::size_t nameEnd = m_text.find('\0', at);
            const std::size_t valueEnd = m_text.find('\0', nameEnd + 1);
            values[m_text.substr(at, nameEnd - at)] = m_text.substr(nameEnd + 1, valueEnd - nameEnd - 1);
            at = valueEnd + 1;
        }
        ++at;
        return true;
    }

private:
    std::string m_text;
};

// Walks the child elements of a record as they are read; the walk gives each back once it is
// past it, and never makes what was left unread in it, so that no more than one is held at a time.
template <typename Visit> void WalkChildren(CXmlDOM& xml, const XmlRecord& parent, const Visit& visit) {
    for (const XmlRecord* child = xml.FirstChildElement(&parent); child;
         child = xml.NextSiblingElement(child))
        visit(*child);
}

} // namespace

bool CPricing::Export(const std::string& path, IProgress* progress, int& count) {
    count = 0;
    ProgressReport report(progress);
    try {
        CDatabase* database = CDatabase::GetInstance();
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        if (!dom || !dom->CreateDocument(path, "Core", "CUSTOM_PRICES"))
            return false;
        xercesc::DOMElement* root = dom->GetRoot();
        dom->SetAttribute(root, "country", database->GetCountryName());

        xercesc::DOMElement* levels = dom->AddElement("ENCRYPTION_LEVELS", root);
        CTXmlDb* customPrices = database->FindXmlTable("CustomPrices");
        const auto* ddl = customPrices ? customPrices->GetDdl() : nullptr;
        if (const auto* levelMap = database->GetEncryptionLevelMap())
            for (const auto& [type, level] : *levelMap) {
                // A column the table enciphers is written with the level of its own field, which
                // is the catalogue's level where the two agree.
                const auto* field =
                    ddl && ddl->GetEncrypted() ? ddl->GetField(CDatabase::IdentifyPrice(type)) : nullptr;
                const std::string own = field ? field->GetEncryption() : std::string();
                xercesc::DOMElement* data = dom->AddElement("LEVEL_DATA", levels);
                dom->SetAttribute(data, "TYPE", std::to_string(type));
                dom->SetAttribute(data, "V", own.empty() ? level : own);
            }

        const std::string keyList = CSecurityCtr::GetInstance()->GetEncryptedKey();
        if (keyList.empty())
            return false; // prices without the keys they are enciphered with would be unreadable
        xercesc::DOMElement* keys = dom->AddElement("ENCRYPTED_KEYS", root);
        xercesc::DOMElement* key = dom->AddElement("KEY_DATA", keys);
        dom->SetAttribute(key, "TYPE", "3");
        dom->SetAttribute(key, "V", keyList);

        xercesc::DOMElement* data = dom->AddElement("DATA", root);
        if (CTXmlDb* table = customPrices)
            if (const auto* rows = table->GetRows()) {
                const int total = static_cast<int>(static_cast<double>(rows->size()) * 1.2);
                for (const auto& row : *rows) {
                    xercesc::DOMElement* rowElement = dom->AddElement("ROW", data);
                    TSLY::Services::Database::CTXmlBase::ValueMap values;
                    row->GetAllValues(values);
                    values.ForEach([&](const std::string& name, const std::string& value) {
                        dom->SetAttribute(dom->AddElement(name, rowElement), "V", value);
                    });
                    ++count;
                    if (total > 0)
                        report(count * 100 / total);
                }
            }
        dom->SetAttribute(data, "records", std::to_string(count));
        if (!dom->Save(true)) {
            count = 0;
            CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                           "CPricing::Export. The custom prices file cannot be written.");
            return false;
        }
        report(100);
        return true;
    } catch (...) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                       "CPricing::Export. The custom prices file cannot be written.");
    }
    count = 0;
    return false;
}

bool CPricing::KeepPrices(const std::string& key, std::map<std::string, std::string>& values) {
    bool refused = false;
    for (const char* column : PRICE_COLUMNS) {
        const auto price = values.find(column);
        if (price == values.end() || TSLY::ReadPriceText(price->second))
            continue;
        m_refused.push_back({key, column, price->second});
        values.erase(price);
        refused = true;
    }
    // A row whose prices were all refused has nothing left to store.
    return !refused || values.size() > 1;
}

int CPricing::Import(const std::string& path, IProgress* progress, int& count, std::string& errorText,
                     bool commit) {
    count = 0;
    m_levels.RemoveAll();
    m_refused.clear();
    ProgressReport report(progress);
    CSecurityCtr* security = CSecurityCtr::GetInstance();
    // Whatever happens below, the installation's keys are in force again when this returns.
    CSecurityCtr::FileKeyScope fileKeys;
    int result = 0;
    try {
        CDatabase* database = CDatabase::GetInstance();
        // Read once, within the limits of a solution file: a FIFO is not waited on, and a file
        // too large to parse in bounded memory is refused unread.
        std::string content;
        std::string reason;
        if (!TSLY::Platform::ReadBoundedDocument(path, content, reason)) {
            errorText = "The pricing import file cannot be read: " + reason + ".";
            CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CPricing::Import.%s", errorText);
            report(100);
            return -1;
        }
        // Read as records, made as the walk reaches them and given back behind it: the whole file
        // is checked against its grammar first, and nothing is stored from a file it refuses.
        std::unique_ptr<CXmlDOM> xml = CXmlDOM::CreateRecordReader();
        if (!xml)
            throw std::runtime_error(INVALID_FORMAT);
        xml->SetSchemaLocation(InstallationFolder() + SCHEMA_FILE);
        xml->StreamRecords(path, content, true);
        std::string().swap(content);
        // A file past the limits, or one that declares a document type, is told as such.
        if (const std::string refusal = xml->GetRefusal(); !refusal.empty()) {
            errorText = "The pricing import file cannot be read: " + refusal + ".";
            CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CPricing::Import.%s", errorText);
            report(100);
            return -1;
        }
        const XmlRecord* root = xml->HasError() ? nullptr : xml->GetRootRecord();
        if (!root || root->Name() != "CUSTOM_PRICES")
            throw std::runtime_error(INVALID_FORMAT);

        const std::string& country = root->Attribute("country");
        if (country != database->GetCountryName()) {
            errorText = TSLY::Services::Database::FormatText(
                "The country (%s) of the pricing import file does not match with the current database "
                "country.",
                country.c_str());
            CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CPricing::Import.%s", errorText);
            report(100);
            return 1;
        }

        for (const XmlRecord* section = xml->FirstChildElement(root); section && result == 0;
             section = xml->NextSiblingElement(section)) {
            const std::string& name = section->Name();
            if (name == "ENCRYPTED_KEYS") {
                WalkChildren(*xml, *section, [&](const XmlRecord& key) {
                    if (key.Name() != "KEY_DATA")
                        return;
                    long type = 0;
                    if (!ReadInt(key.Attribute("TYPE"), type))
                        throw std::runtime_error(INVALID_FORMAT);
                    // Keys after rows are the file's as well: they go again when the import ends.
                    fileKeys.Keep();
                    const std::string& value = key.Attribute("V");
                    const bool installed = type < 3 ? security->SetEncryptedKey(value, static_cast<int>(type))
                                                    : security->SetEncryptedKey(value);
                    if (!installed)
                        CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                                       "CPricing::Import. A key of the file cannot be "
                                                       "installed.");
                });
            } else if (name == "ENCRYPTION_LEVELS") {
                WalkChildren(*xml, *section, [&](const XmlRecord& level) {
                    if (level.Name() != "LEVEL_DATA")
                        return;
                    long type = 0;
                    if (!ReadInt(level.Attribute("TYPE"), type))
                        throw std::runtime_error(INVALID_FORMAT);
                    const std::string column = CDatabase::IdentifyPrice(static_cast<int>(type));
                    if (!column.empty())
                        m_levels.SetAt(column, level.Attribute("V"));
                });
            } else if (name == "DATA") {
                result = ImportRows(
                    *xml, *section, fileKeys, [&report](int percent) { report(percent); }, count, errorText,
                    commit);
            }
        }
    } catch (...) {
        errorText = INVALID_FORMAT;
        CBriselLog::GetInstance()->Log(LEVEL_FATAL, std::string("CPricing::Import. ") + INVALID_FORMAT);
        result = -1;
    }
    fileKeys.Restore();
    report(100);
    return result;
}

int CPricing::ImportRows(CXmlDOM& xml, const XmlRecord& data, CSecurityCtr::FileKeyScope& fileKeys,
                         const std::function<void(int)>& report, int& count, std::string& errorText,
                         bool commit) {
    CSecurityCtr* security = CSecurityCtr::GetInstance();
    long total = 0;
    if (!ReadInt(data.Attribute("records"), total))
        throw std::runtime_error(INVALID_FORMAT);

    // Deciphered with the file's keys, in memory only.
    RowTexts rows;
    int done = 0;
    WalkChildren(xml, data, [&](const XmlRecord& row) {
        if (row.Name() != "ROW")
            return;
        // A count that does not cover the rows cannot be the file's own.
        if (total <= 0)
            throw std::runtime_error(INVALID_FORMAT);
        WalkChildren(xml, row, [&](const XmlRecord& field) {
            const std::string* level = m_levels.Lookup(field.Name());
            const std::string& value = field.Attribute("V");
            // The file names a level for every price column, also for one its writer keeps
            // plain: a value that cannot be a cipher text is stored as it stands.
            if (!level || value.empty() || !IsCipherShaped(value)) {
                rows.Add(field.Name(), value);
                return;
            }
            std::string plain;
            if (security->Decrypt(value, *level, plain)) {
                rows.Add(field.Name(), plain);
            } else {
                // Stored again it would be enciphered twice: unreadable for good.
                CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR,
                                                     "CPricing::Import. A value of the field %s "
                                                     "does not decipher and is left out.",
                                                     field.Name());
            }
        });
        rows.EndRow();
        ++done;
        report(static_cast<int>(done * 100 / (2 * total)));
    });
    fileKeys.Restore();

    CTXmlDb* table = CDatabase::GetInstance()->FindXmlTable("CustomPrices");
    if (!table) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CustomPrice table was not found.");
        errorText = "The custom price table was not found.";
        return -1;
    }
    const auto* primary = table->GetPrimaryKey();
    const std::string keyField = primary ? primary->GetKeyField() : std::string();
    std::map<std::string, std::string> values;
    for (std::size_t at = 0; rows.NextRow(at, values);) {
        ++count;
        const auto key = values.find(keyField);
        if (key != values.end() && !key->second.empty() && KeepPrices(key->second, values)) {
            const int result =
                CDatabase::GetInstance()->CustomizePrices(key->second, values, false, errorText);
            if (result != 0) {
                if (errorText.empty())
                    errorText = "The custom price of " + key->second + " could not be stored.";
                return result;
            }
        }
        report(static_cast<int>(count * 100 / total));
    }
    if (commit && table->Commit() != 0) {
        errorText = "The custom prices could not be written.";
        return -1;
    }
    return 0;
}

} // namespace TSLY::Services::Persistent
