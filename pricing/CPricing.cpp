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
#include "foundation/DocumentLimits.h"
#include "foundation/NumberText.h"
#include "platform/AppInfo.h"
#include "platform/FileAccess.h"
#include "platform/XercesScope.h"
#include "pricing/CSecurityCtr.h"

#include <xercesc/dom/DOM.hpp>

#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace TSLY::Services::Persistent {

using TSLY::Platform::ToUtf8;
using TSLY::Services::Database::CDatabase;
using TSLY::Services::Database::CTXmlDb;
using TSLY::Services::Database::IProgress;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Services::XMLManager::CXmlDOM;
using TSLY::Services::XMLManager::IXmlDOM;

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

// A file that declares a document type could expand entities of its own; a custom prices file
// never needs one.
bool DeclaresDocumentType(const std::string& content) {
    return content.find("<!DOCTYPE") != std::string::npos;
}

std::vector<xercesc::DOMElement*> ChildElements(xercesc::DOMNode* parent, const std::string& name = "") {
    std::vector<xercesc::DOMElement*> children;
    for (xercesc::DOMNode* child = parent ? parent->getFirstChild() : nullptr; child;
         child = child->getNextSibling()) {
        if (child->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            continue;
        auto* element = static_cast<xercesc::DOMElement*>(child);
        if (name.empty() || ToUtf8(element->getTagName()) == name)
            children.push_back(element);
    }
    return children;
}

std::string Name(xercesc::DOMElement* element) {
    return ToUtf8(element->getTagName());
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
        if (!TSLY::Platform::ReadRegularFile(path, content, reason,
                                             TSLY::Services::XMLManager::MAX_DOCUMENT_BYTES) ||
            !(reason = TSLY::Services::XMLManager::WhyBeyondLimits(content)).empty()) {
            errorText = "The pricing import file cannot be read: " + reason + ".";
            CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CPricing::Import.%s", errorText);
            report(100);
            return -1;
        }
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        if (!dom || DeclaresDocumentType(content))
            throw std::runtime_error(INVALID_FORMAT);
        dom->SetSchemaLocation(InstallationFolder() + SCHEMA_FILE);
        dom->LoadContent(path, content, "CUSTOM_PRICES", true);
        std::string().swap(content);
        xercesc::DOMElement* root = dom->GetRoot();
        if (dom->HasError() || !root || Name(root) != "CUSTOM_PRICES")
            throw std::runtime_error(INVALID_FORMAT);

        const std::string country = dom->GetAttribute(root, "country");
        if (country != database->GetCountryName()) {
            errorText = TSLY::Services::Database::FormatText(
                "The country (%s) of the pricing import file does not match with the current database "
                "country.",
                country.c_str());
            CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CPricing::Import.%s", errorText);
            report(100);
            return 1;
        }

        for (xercesc::DOMElement* section : ChildElements(root)) {
            const std::string name = Name(section);
            if (name == "ENCRYPTED_KEYS") {
                for (xercesc::DOMElement* key : ChildElements(section, "KEY_DATA")) {
                    long type = 0;
                    if (!ReadInt(dom->GetAttribute(key, "TYPE"), type))
                        throw std::runtime_error(INVALID_FORMAT);
                    const std::string value = dom->GetAttribute(key, "V");
                    const bool installed = type < 3 ? security->SetEncryptedKey(value, static_cast<int>(type))
                                                    : security->SetEncryptedKey(value);
                    if (!installed)
                        CBriselLog::GetInstance()->Log(LEVEL_ERROR,
                                                       "CPricing::Import. A key of the file cannot be "
                                                       "installed.");
                }
            } else if (name == "ENCRYPTION_LEVELS") {
                for (xercesc::DOMElement* level : ChildElements(section, "LEVEL_DATA")) {
                    long type = 0;
                    if (!ReadInt(dom->GetAttribute(level, "TYPE"), type))
                        throw std::runtime_error(INVALID_FORMAT);
                    const std::string column = CDatabase::IdentifyPrice(static_cast<int>(type));
                    if (!column.empty())
                        m_levels.SetAt(column, dom->GetAttribute(level, "V"));
                }
            } else if (name == "DATA") {
                const std::vector<xercesc::DOMElement*> rows = ChildElements(section, "ROW");
                long total = 0;
                // A count that does not cover the rows cannot be the file's own.
                if (!ReadInt(dom->GetAttribute(section, "records"), total) || (total <= 0 && !rows.empty()))
                    throw std::runtime_error(INVALID_FORMAT);

                // Deciphered with the file's keys, in memory only.
                int done = 0;
                for (xercesc::DOMElement* row : rows) {
                    for (xercesc::DOMElement* field : ChildElements(row)) {
                        const std::string* level = m_levels.Lookup(Name(field));
                        const std::string value = dom->GetAttribute(field, "V");
                        // The file names a level for every price column, also for one its writer
                        // keeps plain: a value that cannot be a cipher text is stored as it stands.
                        if (!level || value.empty() || !IsCipherShaped(value))
                            continue;
                        std::string plain;
                        if (security->Decrypt(value, *level, plain)) {
                            dom->SetAttribute(field, "V", plain);
                        } else {
                            // Stored again it would be enciphered twice: unreadable for good.
                            CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR,
                                                                 "CPricing::Import. A value of the field %s "
                                                                 "does not decipher and is left out.",
                                                                 Name(field));
                            row->removeChild(field)->release();
                        }
                    }
                    ++done;
                    report(static_cast<int>(done * 100 / (2 * total)));
                }
                fileKeys.Restore();

                CTXmlDb* table = database->FindXmlTable("CustomPrices");
                if (!table) {
                    CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CustomPrice table was not found.");
                    errorText = "The custom price table was not found.";
                    result = -1;
                    break;
                }
                const auto* primary = table->GetPrimaryKey();
                const std::string keyField = primary ? primary->GetKeyField() : std::string();
                for (xercesc::DOMElement* row : rows) {
                    ++count;
                    std::map<std::string, std::string> values;
                    for (xercesc::DOMElement* field : ChildElements(row))
                        values[Name(field)] = dom->GetAttribute(field, "V");
                    const auto key = values.find(keyField);
                    if (key != values.end() && !key->second.empty() && KeepPrices(key->second, values)) {
                        result = database->CustomizePrices(key->second, values, false, errorText);
                        if (result != 0) {
                            if (errorText.empty())
                                errorText = "The custom price of " + key->second + " could not be stored.";
                            break;
                        }
                    }
                    report(static_cast<int>(count * 100 / total));
                }
                if (result != 0)
                    break;
                if (commit && table->Commit() != 0) {
                    errorText = "The custom prices could not be written.";
                    result = -1;
                }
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

} // namespace TSLY::Services::Persistent
