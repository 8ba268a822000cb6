// The solution file as a whole: its header sections, the save and the load with its checks.
#include "document/CTp3.h"
#include "document/PayloadXml.h"

#include "document/CBriselDoc.h"
#include "document/CCustomer.h"
#include "document/CFileManager.h"
#include "domain/component/CComponentFactory.h"
#include "domain/configurator/CCabler.h"
#include "domain/configurator/CShoppingArea.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "foundation/CXmlDOM.h"
#include "platform/AppInfo.h"
#include "platform/DocumentLimits.h"
#include "platform/FileAccess.h"
#include "platform/GuardedDOMParser.h"
#include "platform/LocalClock.h"
#include "pricing/CSecurityCtr.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <strings.h>

namespace TSLY::Services::Persistent {

using TSLY::Services::INIManager::CIni;
using TSLY::Services::Security::CSecurityCtr;
using TSLY::Services::XMLManager::CXmlDOM;
using namespace TSLY::Document;

namespace {

std::string Setting(const std::string& document, const std::string& key) {
    return CIni::GetInstance()->GetValue(document, key, "V");
}

using Payload::TagName;

// Whether the installation offers the language (its Language menu lists it).
bool IsInstalledLanguage(const std::string& language) {
    std::vector<std::string> languages;
    CIni::GetInstance()->GetValueList("language_ini", languages, "LANGUAGE");
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

// The price types in the order the file lists their levels.
constexpr std::uint32_t PRICE_TYPES[] = {1, 2, 4, 8, 16};

// Where the texts of Customer Information go from the second on, a V each; the first, the suite
// name, is the NAME of their section.
constexpr const char* CUSTOMER_VALUES[CCustomer::FIELD_COUNT - 1] = {
    "PROJECT", "PREPARED_BY", "LINE1", "LINE2", "LINE3", "LINE4", "COMMENTS"};

// The field of a window where the user types a written value, as the message that refuses the
// value as too long names it; empty for a value the user does not type.
std::string TypedField(const std::string& tag, const std::string& attribute) {
    const auto customer = [](int field) {
        return std::string(CCustomer::Label(field)) + " of " + CCustomer::DIALOG;
    };
    if (tag == "SOLUTION_INFO" && attribute == "NAME")
        return customer(1);
    for (int field = 2; field <= CCustomer::FIELD_COUNT && attribute == "V"; ++field)
        if (tag == CUSTOMER_VALUES[field - 2])
            return customer(field);
    struct Named {
        const char* tag;
        const char* attribute;
        const char* field;
    };
    // The workspace's name is written twice, as the selected one first when it is.
    static constexpr Named NAMED[] = {{"CONFIGURATION_INFO", "SELECTED_CONFIGURATION", "Workspace Name"},
                                      {"CONFIGURATION", "NAME", "Workspace Name"},
                                      {"SHOPPING_GROUP", "NAME", "Group Name"},
                                      {"CUSTOM_NAME", "V", "Custom Name"}};
    for (const Named& named : NAMED)
        if (tag == named.tag && attribute == named.attribute)
            return named.field;
    return {};
}

} // namespace

CTp3::CTp3(CBriselDoc* document) : IPersistent(document) {}

CTp3::~CTp3() {
    if (TSLY::Domain::Component::CComponentPool::HasInstance())
        TSLY::Domain::Component::CComponentPool::GetInstance()->RemoveDeletionListener(this);
    if (m_pXml)
        m_pXml->Close();
}

void CTp3::SetStatus(std::uint32_t code) {
    if (code >= LOAD_VERSION_REFUSED && code <= LOAD_END_NOT_FOUND)
        m_nStatus = code;
}

int CTp3::Number(const std::string& text, int fallback) {
    return Payload::Number(text, fallback);
}

const std::string& CTp3::Value(const Record* element, const char* attribute) {
    return Payload::Attribute(element, attribute);
}

std::string CTp3::Today() {
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    const TSLY::Platform::LocalDay day = TSLY::Platform::GetLocalToday();
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d, %04d", months[(day.month + 11) % 12], day.day, day.year);
    return text;
}

int CTp3::CompareVersions(const std::string& a, const std::string& b) {
    // Missing fields count as 0, so "3" equals "3.0"; a field without digits counts as 0.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const auto field = [](const std::string& text, std::size_t& at) {
            const std::size_t dot = text.find('.', at);
            const std::string part = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
            at = dot == std::string::npos ? text.size() : dot + 1;
            long long value = 0;
            for (char c : part)
                if (c >= '0' && c <= '9')
                    value = value * 10 + (c - '0') > 1000000000LL ? 1000000000LL : value * 10 + (c - '0');
            return value;
        };
        const long long x = field(a, i);
        const long long y = field(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::string CTp3::ReadHeaderValue(const std::string& path, const std::string& key, bool element) {
    std::ifstream file(path, std::ios::binary);
    if (!file || key.empty())
        return {};
    // Four bytes a character at the most.
    std::string head(4 * SNIFF_BYTES, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    return HeaderValue(head, key, element);
}

std::string CTp3::HeaderValue(std::string_view content, const std::string& key, bool element) {
    if (key.empty())
        return {};
    // The header's characters, in whatever encoding the file is written.
    const std::string head = TSLY::Platform::AsciiHead(content.substr(0, 4 * SNIFF_BYTES), SNIFF_BYTES);
    const std::size_t at = head.find(key);
    if (at == std::string::npos || at == 0)
        return {};
    const std::size_t start = at + key.size() + (element ? 4 : 2);
    if (start > head.size())
        return {};
    const std::size_t end = head.find('"', start);
    // A value whose closing quote lies past the sniffed bytes is not taken half.
    if (end == std::string::npos)
        return {};
    return std::string(head.substr(start, end - start));
}

bool CTp3::CheckFileFormat(const std::string& version, std::string& validator) {
    CIni* ini = CIni::GetInstance();
    xercesc::DOMNodeList* formats = ini->GetNodes("filesystem_ini", "FILE_FORMAT");
    bool found = false;
    for (XMLSize_t i = 0; formats && i < formats->getLength(); ++i) {
        auto* format = dynamic_cast<xercesc::DOMElement*>(formats->item(i));
        if (!format)
            continue;
        XMLCh* nameKey = xercesc::XMLString::transcode("NAME");
        char* name = xercesc::XMLString::transcode(format->getAttribute(nameKey));
        const bool tp3 = name && strcasecmp(name, "Tp3") == 0;
        xercesc::XMLString::release(&name);
        if (!tp3) {
            xercesc::XMLString::release(&nameKey);
            continue;
        }
        xercesc::DOMNodeList* validators = ini->GetNodes("filesystem_ini", "VALIDATOR", format);
        XMLCh* versionKey = xercesc::XMLString::transcode("VERSION");
        for (XMLSize_t v = 0; validators && v < validators->getLength(); ++v) {
            auto* node = dynamic_cast<xercesc::DOMElement*>(validators->item(v));
            if (!node)
                continue;
            char* listed = xercesc::XMLString::transcode(node->getAttribute(versionKey));
            const bool match = listed && strcasecmp(listed, version.c_str()) == 0;
            xercesc::XMLString::release(&listed);
            if (match) {
                char* grammar = xercesc::XMLString::transcode(node->getAttribute(nameKey));
                validator = grammar ? grammar : "";
                xercesc::XMLString::release(&grammar);
                found = true;
                break;
            }
        }
        xercesc::XMLString::release(&versionKey);
        xercesc::XMLString::release(&nameKey);
    }
    return found;
}

// Saving.

std::string CTp3::WhyNotOpened(const std::string& copy) {
    // As the load takes the file: its version must name a grammar of the installation, and the
    // text must keep the bounds and follow that grammar.
    const std::string version = Setting("filesystem_ini", "FILE_SYSTEM_VERSION");
    std::string validator;
    const std::string grammar =
        CheckFileFormat(version, validator) ? TSLY::Platform::NormalisePath(validator) : std::string();
    if (grammar.empty() || grammar.front() == '/' || grammar.find("..") != std::string::npos)
        return "this installation opens no solution file of the version " + version;
    std::string application = Setting("TSLY_ini", "APPLICATION_PATH");
    if (application.empty())
        application = TSLY::Platform::GetAppPath();
    return CXmlDOM::WhyUnreadable(copy, TSLY::Platform::ResolvePathIgnoringCase(application, grammar));
}

std::uint32_t CTp3::SaveFile(const std::string& path) {
    m_nStatus = STORAGE_DONE;
    m_strFailure.clear();
    m_strFailureKey.clear();
    try {
        std::string refusal; // the key of the message that tells why the content was refused
        if (!GetDocument()) {
            m_strFailure = "the solution could not be put into the file's form";
            m_nStatus = STORAGE_FAILED;
        } else if (std::string reason; !TSLY::Platform::ReplaceFileContent(
                       path,
                       [this, &path, &refusal](const TSLY::Platform::ContentSink& sink) {
                           bool tooLong = false;
                           std::string stopped = WriteFile(path, sink, tooLong);
                           if (tooLong)
                               refusal = "ERR_MSG_SAVE_TEXT_TOO_LONG";
                           return stopped;
                       },
                       reason,
                       [&refusal](const std::string& copy) {
                           std::string why = WhyNotOpened(copy);
                           if (!why.empty())
                               refusal = "ERR_MSG_SAVE_NOT_READABLE";
                           return why;
                       })) {
            CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CTp3::SaveFile. Couldn't write %s: %s", path,
                                                 reason);
            m_strFailure = reason;
            m_strFailureKey = refusal;
            m_nStatus = STORAGE_FAILED;
        }
    } catch (...) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CTp3::SaveFile. Couldn't write %s", path);
        m_strFailure = "an unexpected error stopped the writing";
        m_nStatus = STORAGE_FAILED;
    }
    m_pOut = nullptr;
    return m_nStatus;
}

void CTp3::AddValue(OutElement parent, const std::string& key, const std::string& value) {
    m_pOut->AddElementWithAttribute(key, "V", value, parent);
}

std::string CTp3::WriteFile(const std::string& path, const TSLY::Platform::ContentSink& sink, bool& tooLong) {
    using TSLY::Services::XMLManager::CXmlStreamWriter;
    // The root carries the number of items the file holds, which only the writing finds: a dry
    // run of the model's sections counts them first.
    m_nSize = 0;
    CXmlStreamWriter count;
    m_pOut = &count;
    WriteConfigurationInfo(CXmlStreamWriter::NO_ELEMENT);
    const int size = m_nSize;

    CXmlStreamWriter out(sink);
    out.NameFields(TypedField);
    m_pOut = &out;
    const OutElement root = out.Begin("FILE");
    out.SetAttribute(root, "VERSION", Setting("filesystem_ini", "FILE_SYSTEM_VERSION"));
    out.SetAttribute(root, "SIZE", std::to_string(size));
    WriteHeader(root, path);
    WriteShoppingInfo(root);
    WriteConfigurationInfo(root);
    m_pOut = nullptr;
    const bool complete = out.Finish();
    tooLong = out.StoppedAtLongText();
    return complete ? std::string() : out.Error();
}

void CTp3::WriteHeader(OutElement root, const std::string& path) {
    CBriselDoc* document = GetDocument();
    OutElement version = m_pOut->AddElement("VERSION_INFO", root);
    AddValue(version, "DATABASE_VERSION", Setting("database_ini", "DATABASE_VERSION"));
    AddValue(version, "BRISEL_VERSION", Setting("TSLY_ini", "BRISEL_VERSION"));

    OutElement file = m_pOut->AddElement("FILE_INFO", root);
    AddValue(file, "FILE_NAME", CFileManager::GetFileTitle(path));
    CFileManager* files = CFileManager::GetInstance();
    std::string created = files->IsSaved() ? files->GetValue("CREATION_DATE") : std::string();
    if (created.empty()) {
        created = Today();
        files->SetValue("CREATION_DATE", created);
    }
    AddValue(file, "CREATION_DATE", created);
    AddValue(file, "MODIFICATION_DATE", Today());

    OutElement encryption = m_pOut->AddElement("ENCRYPTION_INFO", root);
    OutElement levels = m_pOut->AddElement("ENCRYPTION_LEVELS", encryption);
    CSecurityCtr* security = CSecurityCtr::GetInstance();
    for (std::uint32_t type : PRICE_TYPES) {
        OutElement level =
            m_pOut->AddElementWithAttribute("LEVEL_DATA", "TYPE", std::to_string(type), levels);
        m_pOut->SetAttribute(level, "V", security->GetEncryptionLevel(static_cast<int>(type)));
    }
    OutElement keys = m_pOut->AddElement("ENCRYPTED_KEYS", encryption);
    OutElement key = m_pOut->AddElementWithAttribute("KEY_DATA", "TYPE", "3", keys);
    m_pOut->SetAttribute(key, "V", security->GetEncryptedKey());

    const CCustomer& customer = document->GetCustomer();
    OutElement solution = m_pOut->AddElementWithAttribute("SOLUTION_INFO", "NAME", customer.Field(1), root);
    for (int field = 2; field <= CCustomer::FIELD_COUNT; ++field)
        AddValue(solution, CUSTOMER_VALUES[field - 2], customer.Field(field));

    OutElement settings = m_pOut->AddElement("SETTINGS_INFO", root);
    AddValue(settings, "MODE", Setting("TSLY_ini", "CURRENT_MODE"));
    AddValue(settings, "SOLUTION", document->GetSolution());
    AddValue(settings, "REGION", Setting("region_ini", "CURRENT_REGION"));
    AddValue(settings, "COUNTRY", Setting("region_ini", "CURRENT_COUNTRY"));
    AddValue(settings, "LANGUAGE", document->GetLanguage());
}

// Loading.

std::uint32_t CTp3::NotASolution(const std::string& path, const std::string& reason) {
    CBriselLog::GetInstance()->LogFormat(LEVEL_ERROR, "CTp3::LoadFile. %s is not a solution file: %s", path,
                                         reason);
    m_strFailure = reason;
    return LOAD_NOT_A_SOLUTION;
}

std::string CTp3::WhyNotASolution(const std::string& path, const std::string& content) {
    if (content.find_first_not_of(" \t\r\n") == std::string::npos)
        return "the file is empty";
    // Well-formedness only: the version decides the grammar, and the version is what failed. Read
    // as records, so that nothing but the root's name is kept of it.
    std::unique_ptr<CXmlDOM> xml = CXmlDOM::CreateRecordReader();
    if (!xml)
        return "there was not enough memory to read it";
    xml->StreamRecords(path, content, false);
    return WhyNotASolution(*xml);
}

std::string CTp3::WhyNotASolution(CXmlDOM& xml) {
    // A limit of the reader is not a fault of the text: it is named as it is.
    if (std::string refusal = xml.GetRefusal(); !refusal.empty())
        return refusal;
    if (xml.HasError() && !xml.FailedGrammar())
        return "it is not well-formed XML";
    const std::string& root = xml.RootName();
    if (root.empty() || root == "FILE")
        return {};
    // A name longer than any real one is not repeated whole.
    constexpr std::size_t SHOWN = 64;
    if (root.size() > SHOWN)
        return "its root element is not <FILE> but one of a name " + std::to_string(root.size()) +
               " bytes long";
    return "its root element is <" + root + ">, not <FILE>";
}

std::uint32_t CTp3::LoadFile(const std::string& path) {
    m_strFailure.clear();
    CBriselDoc* document = GetDocument();
    if (!document)
        return STORAGE_FAILED;
    CIni* ini = CIni::GetInstance();
    std::string application = Setting("TSLY_ini", "APPLICATION_PATH");
    if (application.empty())
        application = TSLY::Platform::GetAppPath();
    // The file is read whole before anything else: a folder, a FIFO or an unreadable file in its
    // place is refused without waiting, and nothing of the open work is given up for it. So is
    // a file too large to be read in bounded memory, before it is read or parsed.
    std::string content;
    std::string reason;
    if (!TSLY::Platform::ReadBoundedDocument(path, content, reason))
        return NotASolution(path, reason);
    // An encoding the parser cannot decode is told as such, before anything is asked.
    if (const std::string encoding = TSLY::Platform::DeclaredEncoding(
            TSLY::Platform::AsciiHead(content.substr(0, 4 * SNIFF_BYTES), SNIFF_BYTES));
        TSLY::Platform::IsEncodingName(encoding) && !TSLY::Platform::CanDecode(encoding))
        return NotASolution(path, TSLY::Platform::EncodingNotRead(encoding));
    const std::string version = HeaderValue(content, "VERSION", false);
    const std::string databaseVersion = HeaderValue(content, "DATABASE_VERSION", true);

    // A file of a newer catalogue asks first.
    const std::string installed = ini->GetValue("database_ini", "DATABASE_VERSION", "V");
    if (!databaseVersion.empty() && CompareVersions(installed, databaseVersion) < 0) {
        CMessageList* messages = CMessageList::GetInstance();
        std::vector<std::string> arguments{path};
        std::string text;
        messages->GetMessage("QST_MSG_HIGHEST_DB_VERSION", arguments, text);
        if (!messages->DisplayQuestionMessage(text))
            return STORAGE_CANCELLED;
    }
    std::string validator;
    if (version.empty() || !CheckFileFormat(version, validator)) {
        // Only a solution file of another version is the version's fault.
        if (const std::string why = WhyNotASolution(path, content); !why.empty())
            return NotASolution(path, why);
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR, "CTp3::LoadFile. %s has the version [%s], not read here", path, version);
        return LOAD_VERSION_REFUSED;
    }
    // The grammar is the installation's own: a name that leaves its folder is not followed.
    const std::string grammar = TSLY::Platform::NormalisePath(validator);
    if (grammar.empty() || grammar.front() == '/' || grammar.find("..") != std::string::npos) {
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR, "CTp3::LoadFile. The grammar %s is not the installation's", validator);
        return LOAD_VERSION_REFUSED;
    }

    m_strCatalogueVersion = databaseVersion.empty() ? version : databaseVersion;
    m_bUpdatesPending =
        TSLY::Domain::Component::CComponentFactory::GetInstance()->HasComponentUpdates(m_strCatalogueVersion);
    m_nStatus = LOAD_DONE;
    m_pProgress = std::make_unique<TSLY::Platform::ProgressWindowScope>("Loading File...");
    {
        // The file's cipher keys are in force only while it is read.
        CSecurityCtr::FileKeyScope keys;
        // Components deleted while the file is read leave the load's lists as they go.
        auto* pool = TSLY::Domain::Component::CComponentPool::GetInstance();
        pool->AddDeletionListener(this);
        try {
            m_pXml = CXmlDOM::CreateRecordReader();
            m_pXml->SetSchemaLocation(TSLY::Platform::ResolvePathIgnoringCase(application, grammar));
            // Read as records made as they are walked: the whole tree of a large file is never held.
            m_pXml->StreamRecords(path, content, true);
            const Record* root = m_pXml->HasError() ? nullptr : m_pXml->GetRootRecord();
            if (!root || TagName(root) != "FILE") {
                // A damaged file is told as such; a solution file the grammar refuses is not read.
                // Either is told from the parse that failed, which stopped at its first error.
                if (const std::string why = WhyNotASolution(*m_pXml); !why.empty()) {
                    m_nStatus = NotASolution(path, why);
                } else {
                    CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CTp3::LoadFile. " + path +
                                                                    " does not follow the grammar " +
                                                                    grammar + ": " + m_pXml->FirstError());
                    SetStatus(LOAD_NO_DATA);
                }
            } else {
                // The records keep what they need of the text.
                std::string().swap(content);
                const TSLY::Domain::Shopping::CShoppingArea::KeepingSavedPrices keeping(
                    GetDocument()->GetShoppingArea());
                ReadFile();
                RepairOwners(path);
                TakeSavedAdjustment();
            }
        } catch (...) {
            CBriselLog::GetInstance()->Log(LEVEL_FATAL, "CTp3::LoadDocument. Generic application exception.");
            SetStatus(LOAD_NO_DATA);
        }
        // What is left of the records goes now.
        if (m_pXml)
            m_pXml->Close();
        pool->RemoveDeletionListener(this);
    }
    m_pProgress.reset();
    CSecurityCtr::GetInstance()->InitializeSecurity();
    if (m_nSuitesLeftOut > 0) {
        // The suites past the window's limit are not in the document: a save would drop them.
        // The caller tells the user, with the load's other outcome.
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CTp3::LoadFile. %s suites of %s were not opened",
                                             std::to_string(m_nSuitesLeftOut), path);
        // Nor may a plain Save write over the file that still holds them.
        if (m_nStatus == LOAD_DONE)
            m_nStatus = LOAD_SUITES_LEFT_OUT;
    }
    return m_nStatus;
}

void CTp3::ReadFile() {
    CBriselDoc* document = GetDocument();
    const Record* root = m_pXml->GetRootRecord();
    // One step of 20 per item the file says it holds; a file that says none gets no steps.
    const int size = std::clamp(Number(Value(root, "SIZE")), 0, 1000000);
    m_pProgress->SetRange(0, size * 100 / 5, size);
    // The file is known to be readable: only now is the open work given up for it, all of it,
    // so that the file is never merged into what was open.
    document->ChangeAppMode(2);
    if (TSLY::Document::IDocumentFrame* frame = document->GetFrame()) {
        frame->DeleteWorkspaces();
    } else {
        while (document->ConfigurationsCounter() > 1)
            document->DeleteConfiguration(0);
    }
    document->DeleteContents();
    document->CleanConfiguration(document->GetConfigurationPosition());

    for (const Record* section = m_pXml->FirstChildElement(root); section;
         section = m_pXml->NextSiblingElement(section)) {
        // Every section is read as it comes: what it holds beyond what is read is never made.
        const std::string& name = TagName(section);
        if (name == "FILE_INFO") {
            for (const Record* child = m_pXml->FirstChildElement(section); child;
                 child = m_pXml->NextSiblingElement(child))
                if (TagName(child) == "CREATION_DATE")
                    CFileManager::GetInstance()->SetValue("CREATION_DATE", Value(child));
        } else if (name == "ENCRYPTION_INFO") {
            ReadEncryptionInfo(section);
        } else if (name == "SOLUTION_INFO") {
            ReadSolutionInfo(section);
        } else if (name == "SETTINGS_INFO") {
            ReadSettingsInfo(section);
        } else if (name == "SHOPPING_INFO") {
            ReadShoppingInfo(section);
        } else if (name == "CONFIGURATION_INFO") {
            ReadConfigurationInfo(section);
        }
    }

    auto* factory = TSLY::Domain::Component::CComponentFactory::GetInstance();
    for (IComponent* component : m_updates)
        factory->ApplyComponentUpdate(component, m_strCatalogueVersion, true);
    for (IComponent* box : m_boxes) {
        TSLY::Domain::Configurator::CCabler::GetInstance()->ConnectComponent(
            nullptr, {"INTERNAL_STORAGE", "INTERNAL_STORAGE_TAPE"}, box);
    }
    document->ChangeAppMode(m_nAppMode);
}

void CTp3::ReadEncryptionInfo(const Record* section) {
    bool keyTaken = false;
    for (const Record* part = m_pXml->FirstChildElement(section); part;
         part = m_pXml->NextSiblingElement(part)) {
        const std::string& name = TagName(part);
        for (const Record* entry = m_pXml->FirstChildElement(part); entry;
             entry = m_pXml->NextSiblingElement(entry)) {
            const std::string& tag = TagName(entry);
            if (name == "ENCRYPTION_LEVELS" && tag == "LEVEL_DATA") {
                m_levels[static_cast<std::uint32_t>(Number(Value(entry, "TYPE")))] = Value(entry);
            } else if (name == "ENCRYPTED_KEYS" && tag == "KEY_DATA" && !keyTaken &&
                       Number(Value(entry, "TYPE")) >= 3) {
                keyTaken = true;
                CSecurityCtr::GetInstance()->SetEncryptedKey(Value(entry));
            }
        }
    }
}

void CTp3::ReadSolutionInfo(const Record* section) {
    CCustomer& customer = GetDocument()->GetCustomer();
    customer.Field(1) = Value(section, "NAME");
    for (const Record* child = m_pXml->FirstChildElement(section); child;
         child = m_pXml->NextSiblingElement(child)) {
        const std::string& name = TagName(child);
        for (int field = 2; field <= CCustomer::FIELD_COUNT; ++field)
            if (name == CUSTOMER_VALUES[field - 2])
                customer.Field(field) = Value(child);
    }
}

void CTp3::ReadSettingsInfo(const Record* section) {
    CBriselDoc* document = GetDocument();
    m_strSolution = document->GetSolution();
    for (const Record* child = m_pXml->FirstChildElement(section); child;
         child = m_pXml->NextSiblingElement(child)) {
        const std::string& name = TagName(child);
        if (name == "MODE") {
            m_nAppMode = Number(Value(child), 1);
        } else if (name == "SOLUTION") {
            m_strSolution = Value(child);
        } else if (name == "REGION") {
            m_strRegion = Value(child);
        } else if (name == "COUNTRY") {
            m_strCountry = Value(child);
        } else if (name == "LANGUAGE") {
            const std::string language = Value(child);
            if (language == document->GetLanguage())
                continue;
            if (IsInstalledLanguage(language)) {
                document->SetLanguage(language);
                continue;
            }
            // Messages stay readable, and the next save names a language that exists.
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_WARNING, "CTp3::ReadSettingsInfo. The language [%s] is not installed; %s stays",
                language, document->GetLanguage());
            if (!m_bLanguageRefused) {
                m_bLanguageRefused = true;
                CMessageList* messages = CMessageList::GetInstance();
                std::vector<std::string> arguments{language, document->GetLanguage()};
                std::string text;
                messages->GetMessage("ERR_MSG_LANGUAGE_NOT_INSTALLED", arguments, text);
                messages->DisplayErrorMessage(text);
            }
        }
    }
    // The whole solution switches before any component is made: catalogue, settings and rules.
    if (!m_strRegion.empty() && !m_strCountry.empty()) {
        if (!document->ReloadDatabase(m_strSolution, m_strRegion, m_strCountry, CBriselDoc::KEEP_ADJUSTMENT))
            SetStatus(LOAD_NO_DATA);
        else
            document->SetSolution(m_strSolution);
    }
}

} // namespace TSLY::Services::Persistent
