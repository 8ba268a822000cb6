/*
 * Loads a parts catalogue from XML into memory and answers lookups on it. The index file, read
 * through the SAX handlers, queues table entries; those tables are then read in queue order, their
 * rows are linked to one another, and the menu is built on top, with text dumps if the ini asks
 * for them. Tables are owned by one list, found by lower-case name through a map of raw pointers,
 * and a global index finds rows by gid. The folder paths and the country id must be set before a
 * load. A failed load ends with an empty catalogue, and a flag shared with the handlers stops the
 * later steps.
 */
#include "database/CDatabase.h"

#include "database/CComponentEntry.h"
#include "database/CMenuEntry.h"
#include "database/CPlugMatcher.h"
#include "database/CTBase.h"
#include "database/CTComponent.h"
#include "database/CTConnector.h"
#include "database/CTConnectorType.h"
#include "database/CTDdl.h"
#include "database/CTDump.h"
#include "database/CTFKey.h"
#include "database/CTMenu.h"
#include "database/CTPlugElement.h"
#include "database/CTXmlBase.h"
#include "database/CTXmlDb.h"
#include "database/CatalogueReader.h"
#include "database/DumpWorkers.h"
#include "database/TableGrammarResolver.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/CompInfoFile.h"
#include "platform/HeapGrowth.h"
#include "platform/LocalClock.h"
#include "platform/XercesScope.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <unordered_set>

namespace TSLY::Services::Database {

using TSLY::Domain::Connection::_TMATCH_CONNECTION_INFO;
using TSLY::Domain::Connection::_TMATCH_PLUG_INFO;
using TSLY::Domain::Connection::TMatchList;
using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;
using TSLY::Services::INIManager::CIni;

namespace {

// Gives an empty text for a null node, a node that is no element, or an element without the
// attribute, so callers can't tell these cases apart. The type test is what makes the downcast
// below valid.
std::string ElementAttribute(xercesc::DOMNode* node, const char* name) {
    if (!node || node->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
        return {};
    return ToUtf8(static_cast<xercesc::DOMElement*>(node)->getAttribute(XStr(name).get()));
}

// The local date "%Y%m%d", days before today. Calendar arithmetic only: no time zone is read
// again (the menu asks for every part).
std::string LocalDate(int daysBack) {
    namespace chr = std::chrono;
    const TSLY::Platform::LocalDay today = TSLY::Platform::GetLocalToday();
    // Going through sys_days lets the subtraction carry over month and year ends: 1 March 2024
    // less one day is 29 February 2024.
    const chr::year_month_day day{chr::sys_days{chr::year{today.year} / today.month / today.day} -
                                  chr::days{daysBack}};
    char text[16] = {};
    // Fixed width with leading zeros makes text order equal date order, which the date tests
    // further down rely on: "20240105" sorts before "20240110".
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// An empty path stays empty; adding the slash to it would turn it into the root of the file
// system.
std::string WithSlash(std::string path) {
    path = TSLY::Platform::NormalisePath(path);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}
} // namespace

CDatabase* CDatabase::m_pDatabase = nullptr;

// Creates the catalogue on first use. A call after Destroy builds a new, empty one, so callers
// must not keep the old pointer across Destroy.
CDatabase* CDatabase::GetInstance() {
    if (!m_pDatabase)
        m_pDatabase = new CDatabase();
    return m_pDatabase;
}

// CleanUp runs while m_pDatabase still points to the object, so a callback that calls GetInstance
// gets this catalogue. The destructor runs CleanUp a second time, but the table list is empty by
// then and the callback isn't repeated.
void CDatabase::Destroy() {
    // The rows go while the catalogue is still whole, in case their users ask it anything.
    if (m_pDatabase)
        m_pDatabase->CleanUp();
    delete m_pDatabase;
    m_pDatabase = nullptr;
}

namespace {
// The callback lives in a function static and not in the catalogue, so it can be set before the
// first GetInstance and stays set after Destroy.
std::function<void()>& BeforeUnload() {
    static std::function<void()> callback;
    return callback;
}
} // namespace

// Replaces the callback set before; an empty function switches the call off. CleanUp makes the
// call, so it also comes at the start of a reload and after a load that failed with tables already
// registered.
void CDatabase::SetBeforeUnload(std::function<void()> callback) {
    BeforeUnload() = std::move(callback);
}

// The index is configured once here. CleanUp only empties it, so the same index serves one load
// after another.
CDatabase::CDatabase() {
    m_globalIndex.SetName("GlobalIndex");
    m_globalIndex.SetKeyField("gid");
    m_globalIndex.SetUnique(true);
    m_globalIndex.SetPrimary(true);
    m_globalIndex.CreateLock();
}

CDatabase::~CDatabase() {
    // Done in the destructor's body, while the members still exist: the tables take their rows out
    // of m_globalIndex as they go, so the index has to outlive them.
    CleanUp();
}

// Empties the catalogue from the users of rows down to the rows: selections, menu and derived maps
// first, then the tables, then the index. Paths, region and country stay, since a load calls this
// after they have been set. Can be called on an empty catalogue.
bool CDatabase::CleanUp() {
    // Users of the rows are told only when there are tables to lose, and before anything is
    // released, so they can still read the rows they hold.
    if (!m_tableList.empty() && BeforeUnload())
        BeforeUnload()();
    m_pSelectedTemplate = nullptr;
    // The selected family is a text of the menu deleted here.
    m_pSelectedFamily = nullptr;
    m_pMenu.reset();
    m_pPriceColumnMap.reset();
    // Levels belong to the loaded price table; keeping them would encipher with another key.
    m_pEncryptionLevelMap.reset();
    m_pMatchesMap.reset();
    m_pAssocCablesMap.reset();
    m_pAssocCablesAndAdaptersMap.reset();
    m_longestChains.clear();
    m_loadableTables.clear();
    m_connectorTypes.clear();
    // The map holds raw pointers to tables that m_tableList owns, so it is emptied before they are
    // deleted.
    m_tableMap.RemoveAll();
    // Each table takes its rows out of the global index as it goes.
    m_tableList.clear();
    m_globalIndex.RemoveAll();
    return m_loadableTables.empty() && m_tableList.empty() && m_connectorTypes.empty();
}

// Sets the paths in the order they build on each other: BuildPath needs the solution and root
// paths. With a solution path of "/cat/" and country "DE", the root is "/cat/Database/" and the
// country folder "/cat/Database/DE/".
bool CDatabase::LoadDb(const std::string& path, const std::string& regionId, const std::string& countryId) {
    m_strSolutionPath = WithSlash(path);
    m_strRootPath = m_strSolutionPath + "Database/";
    SetCountryName(regionId, countryId);
    return LoadDb(BuildPath(countryId));
}

// Stores both ids, then looks up the country's description in the region ini; the dumps use it as
// a folder name. The region id is compared without regard to case, the country id exactly. Only a
// match sets the name.
void CDatabase::SetCountryName(const std::string& regionId, const std::string& countryId) {
    m_strRegionId = regionId;
    m_strCountryId = countryId;
    CIni* ini = CIni::GetInstance();
    xercesc::DOMNodeList* regions = ini->GetNodes("region_ini", "REGION");
    if (!regions)
        return;
    for (XMLSize_t i = 0; i < regions->getLength(); ++i) {
        xercesc::DOMNode* region = regions->item(i);
        if (!EqualsNoCase(ElementAttribute(region, "V"), regionId))
            continue;
        // The search is limited to the matched region's element, so the same country id under
        // another region isn't picked up.
        xercesc::DOMNodeList* countries =
            ini->GetNodes("region_ini", "COUNTRY", static_cast<xercesc::DOMElement*>(region));
        for (XMLSize_t j = 0; countries && j < countries->getLength(); ++j) {
            if (ElementAttribute(countries->item(j), "V") == countryId) {
                m_strCountryName = ElementAttribute(countries->item(j), "DESC");
                return;
            }
        }
        // The first region with this id decides; a later one with the same id isn't looked at.
        return;
    }
}

// Sets the default folders and returns the index file's path. The family folder lies directly
// under the solution path, the others under "Database/". The index itself may then rename the
// common, family and subcommon folders in startElement, but not the country folder.
std::string CDatabase::BuildPath(const std::string& countryId) {
    m_strCountryPath = m_strRootPath + countryId + "/";
    m_strCommonPath = m_strRootPath + "common/";
    m_strFamilyPath = m_strSolutionPath + "family/";
    m_strSubCommonPath = m_strRootPath + "subcommon/";
    return m_strSolutionPath + m_strIndexFile;
}

// Only the part below the solution path is matched without regard to case; the solution path
// itself is taken as given. For "/cat/Database/common/x.xml" the resolver gets "/cat/" and
// "Database/common/x.xml". A file outside the solution path comes back unchanged.
std::string CDatabase::Locate(const std::string& file) const {
    // The catalogue was written for a file system that ignores letter case.
    if (file.rfind(m_strSolutionPath, 0) == 0)
        return TSLY::Platform::ResolvePathIgnoringCase(m_strSolutionPath,
                                                       file.substr(m_strSolutionPath.size()));
    return file;
}

// Relies on the country id and the paths being set already, as the other overload does. The steps
// run in a fixed order and each tests m_bLoadFailed first, so one failure skips the rest and leads
// to the CleanUp near the end.
bool CDatabase::LoadDb(const std::string& indexFile) {
    CleanUp();
    // A catalogue's rows take tens of megabytes of fresh memory, written once as they are read.
    const TSLY::Platform::HeapGrowthScope growth;
    // The SAX handlers set this flag too, so one left over from an earlier load would make
    // startElement ignore the whole index.
    m_bLoadFailed = false;
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "Loading database started. path=[%s]", m_strRootPath);
    // Checked before any file is opened. The catalogue was emptied above, so this early return
    // leaves nothing of a former load behind.
    if (!TSLY::Platform::IsPlainName(m_strCountryId)) {
        // The country id names a folder of the catalogue and nothing else.
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR, "CDatabase::LoadDb country id [%s] is not a folder name.", m_strCountryId);
        CBriselLog::GetInstance()->Log(LEVEL_INFO, "Loading database end with error.");
        return false;
    }

    // Held by pointer and declared outside the try block, so the XML library stays up for all the
    // loading below and can be ended by hand after the clean-up.
    std::unique_ptr<TSLY::Platform::XercesScope> parser;
    try {
        parser = std::make_unique<TSLY::Platform::XercesScope>();
    } catch (const xercesc::XMLException& e) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CDatabase::LoadDB unable to initialize sax:%s",
                                             ToUtf8(e.getMessage()));
        return false;
    }
    // The load's files name a few grammar files between them: each is read once.
    const CatalogueGrammarCache grammars;

    bool result = false;
    try {
        CIni* ini = CIni::GetInstance();
        const std::string dump = ini->GetValue("TSLY_ini", "DUMP", "V");
        const std::string mtf = ini->GetValue("TSLY_ini", "MTF", "V");

        static const CatalogueParseTexts kTexts{
            "CDatabase::LoadDb parseFirst failed.File %s",
            "SaxParseException in CDatabase::LoadDb:%s in line:%d, column:%d",
            "SaxParseException in CDatabase::LoadDb:%s ", "SaxParseException in CDatabase::LoadDb:%s ",
            "Error in CDatabase::LoadDb"};
        const std::string index = Locate(indexFile);
        const CatalogueParse parse = ParseCatalogueFile(index, this, m_bLoadFailed, kTexts);
        if (parse == CatalogueParse::FirstFailed) {
            // This return skips the common ending, so the catalogue has to be emptied here.
            CleanUp();
            return false;
        }
        // Unlike the case above, this one only raises the flag: the remaining steps are skipped
        // and the common ending does the clean-up and logging.
        if (parse == CatalogueParse::Failed)
            m_bLoadFailed = true;

        // The table entries come from the index parse, so the tables can be read only once it has
        // ended without error.
        if (!m_bLoadFailed && !LoadTables())
            m_bLoadFailed = true;
        if (!m_bLoadFailed) {
            // Built after the tables, and stored in the member before LoadMenu runs, so
            // HoldsRowsOf can already ask it which tables it uses. If LoadMenu fails, the CleanUp
            // below removes it again.
            m_pMenu = std::make_unique<CTMenu>(this);
            if (!m_pMenu->LoadMenu(Locate(m_strCountryPath)))
                m_bLoadFailed = true;
        }
        // The dumps return no result and can't fail the load that way, but an exception leaving
        // them would be caught below and would empty the catalogue.
        if (!m_bLoadFailed && EqualsNoCase(dump, "true")) {
            DumpDatabase();
            VerifyCompatibilities();
        }
        if (!m_bLoadFailed && EqualsNoCase(mtf, "true"))
            MTFDatabase();
        result = !m_bLoadFailed;
    } catch (const xercesc::SAXParseException& e) {
        CBriselLog::GetInstance()->LogPrintf(
            LEVEL_FATAL, "SaxParseException in CDatabase::LoadDb:%s in line:%d, column:%d",
            ToUtf8(e.getMessage()).c_str(), static_cast<int>(e.getLineNumber()),
            static_cast<int>(e.getColumnNumber()));
        result = false;
    } catch (const xercesc::SAXException& e) {
        // SAXParseException derives from SAXException, so its handler has to stay ahead of this
        // one; otherwise the line and column would be lost from the log.
        CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "SaxParseException in CDatabase::LoadDb:%s ",
                                             ToUtf8(e.getMessage()));
        result = false;
    } catch (const xercesc::XMLException& e) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "SaxParseException in CDatabase::LoadDb:%s ",
                                             ToUtf8(e.getMessage()));
        result = false;
    } catch (...) {
        // Whatever else is thrown stops here, so the clean-up below still runs and the caller sees
        // a plain false.
        CBriselLog::GetInstance()->Log(LEVEL_FATAL, "Error in CDatabase::LoadDb");
        result = false;
    }

    // A failed load leaves an empty catalogue: no table, row or menu of it stays to be found.
    if (!result)
        CleanUp();
    try {
        parser.reset();
    } catch (const xercesc::XMLException& e) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CDatabase::LoadDB unable to Terminate sax:%s",
                                             ToUtf8(e.getMessage()));
        return result;
    }
    CBriselLog::GetInstance()->Log(LEVEL_INFO, result ? "Loading database end sucessfully."
                                                      : "Loading database end with error.");
    return result;
}

// Takes in the index file. DATABASE may rename folders and Table queues an entry; no table file is
// opened here. Entries keep document order, and LoadTables follows it, which matters when two
// tables share a name.
void CDatabase::startElement(const XMLCh*, const XMLCh* localName, const XMLCh*,
                             const xercesc::Attributes& attributes) {
    // After the first error the rest of the index is ignored, though the parser may go on sending
    // elements.
    if (m_bLoadFailed)
        return;
    const std::string element = ToUtf8(localName);
    auto attribute = [&](const char* name) { return ToUtf8(attributes.getValue(XStr(name).get())); };
    if (EqualsNoCase(element, "DATABASE")) {
        // Pairs each attribute with the path it replaces. The family folder is put under the
        // solution path, the other two under the root: common="c2" gives root + "c2/", family="f2"
        // gives solution path + "f2/". An empty value keeps the folder set by BuildPath.
        const std::pair<const char*, std::string*> folders[] = {
            {"common", &m_strCommonPath}, {"family", &m_strFamilyPath}, {"subcommon", &m_strSubCommonPath}};
        for (const auto& [name, path] : folders) {
            const std::string folder = attribute(name);
            if (folder.empty())
                continue;
            if (!TSLY::Platform::IsPlainName(folder)) {
                CBriselLog::GetInstance()->LogPrintf(
                    LEVEL_ERROR, "CDatabase::startElement folder [%s] of \"%s\" is not a folder name.",
                    folder.c_str(), name);
                m_bLoadFailed = true;
                return;
            }
            *path = (path == &m_strFamilyPath ? m_strSolutionPath : m_strRootPath) + folder + "/";
        }
    } else if (EqualsNoCase(element, "Table")) {
        // The values are stored as read. LoadTables checks the name before it becomes part of a
        // path, and checks the link field where a national table needs one.
        auto entry = std::make_unique<CTLoadableTable>();
        entry->SetName(attribute("name"));
        entry->SetLinkField(attribute("linkField"));
        entry->SetType(attribute("type"));
        entry->SetGlobalIndexField(attribute("globalIndexField"));
        m_loadableTables.push_back(std::move(entry));
    }
}

// Only logged: a warning doesn't fail the load, while error and fatalError do.
void CDatabase::warning(const xercesc::SAXParseException& e) {
    CBriselLog::GetInstance()->LogPrintf(LEVEL_WARNING, "CDatabase %s, line=%d, column=%d",
                                         ToUtf8(e.getMessage()).c_str(), static_cast<int>(e.getLineNumber()),
                                         static_cast<int>(e.getColumnNumber()));
}

void CDatabase::error(const xercesc::SAXParseException& e) {
    CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR, "CDatabase %s, line=%d, column=%d",
                                         ToUtf8(e.getMessage()).c_str(), static_cast<int>(e.getLineNumber()),
                                         static_cast<int>(e.getColumnNumber()));
    // A recoverable parse error also fails the load, so the catalogue is never built from an index
    // that the parser objected to.
    m_bLoadFailed = true;
}

void CDatabase::fatalError(const xercesc::SAXParseException& e) {
    CBriselLog::GetInstance()->LogPrintf(LEVEL_FATAL, "CDatabase %s, line=%d, column=%d",
                                         ToUtf8(e.getMessage()).c_str(), static_cast<int>(e.getLineNumber()),
                                         static_cast<int>(e.getColumnNumber()));
    m_bLoadFailed = true;
}

// Reads the queued tables in order, then links them. Linking waits until the loop is over because
// a table may refer to one that comes later in the index. The first failure ends the loop; tables
// registered until then stay until LoadDb calls CleanUp.
bool CDatabase::LoadTables() {
    bool result = true;
    std::unique_ptr<CTXmlDb> sub;
    for (const auto& entry : m_loadableTables) {
        // A sub table serves a single entry. It is loaded first, lent to the main table as a raw
        // pointer and dropped here before the next entry, so a table must not use it after its own
        // load. It isn't registered and can't be found by name.
        sub.reset();
        const std::string& name = entry->GetName();
        if (!TSLY::Platform::IsPlainName(name)) {
            // A table file lies in its folder: no path may lead elsewhere.
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_ERROR, "CDatabase::LoadTables Table [%s] is not a file name.", name);
            result = false;
            break;
        }
        if (entry->IsSub()) {
            sub = std::make_unique<CTXmlDb>();
            sub->SetSubIntr(entry->IsSubIntr());
            sub->SetDatabase(this);
            sub->SetLinkField(entry->GetLinkField());
            if (!sub->LoadDbFile(Locate(m_strSubCommonPath + name))) {
                result = false;
                break;
            }
        }
        // The national file in the country folder is read before the common one, as it is the
        // source the common rows are combined with.
        if (entry->IsNls()) {
            auto national = std::make_unique<CTXmlDb>();
            national->SetDatabase(this);
            if (!national->LoadDbFile(Locate(m_strCountryPath + name))) {
                result = false;
                break;
            }
            // A table that exists only in the country folder is registered as it is. It gets no
            // global index here, so a gid search through that index isn't set up for it.
            if (entry->IsNlsOnly()) {
                RegisterTable(std::move(national));
                continue;
            }
            auto table = std::make_unique<CTXmlDb>();
            table->SetDatabase(this);
            table->SetSubTable(sub.get());
            // The link field ties a national row to its common row; without it the two files can't
            // be joined, so the load fails.
            if (entry->GetLinkField().empty()) {
                CBriselLog::GetInstance()->LogFormat(
                    LEVEL_ERROR, "CDatabase::LoadTables Table [%s] LinkField is missing", name);
                result = false;
                break;
            }
            // Set before the common file is read, because that read already uses the national
            // table.
            national->SetLinkField(entry->GetLinkField());
            table->SetGlobalIndexField(entry->GetGlobalIndexField());
            table->SetGlobalIndex(&m_globalIndex);
            const bool loaded = table->LoadWithNlsSource(Locate(m_strCommonPath + name), national.get());
            // The national table is needed only during the read above and goes on both outcomes;
            // only the combined table is registered.
            national.reset();
            if (!loaded) {
                result = false;
                break;
            }
            RegisterTable(std::move(table));
            continue;
        }
        // Neither national nor national only: the table comes whole from the family or the common
        // folder. Database, sub table and index are handed over before the file is read.
        auto table = std::make_unique<CTXmlDb>();
        table->SetDatabase(this);
        table->SetSubTable(sub.get());
        table->SetGlobalIndexField(entry->GetGlobalIndexField());
        table->SetGlobalIndex(&m_globalIndex);
        const std::string& folder = entry->IsFamily() ? m_strFamilyPath : m_strCommonPath;
        if (!table->LoadDbFile(Locate(folder + name))) {
            result = false;
            break;
        }
        RegisterTable(std::move(table));
    }
    sub.reset();
    if (!result)
        return false;
    // All tables have been read at this point, so the index needs no more room to grow in this
    // load.
    m_globalIndex.ShrinkToFit();
    if (!LoadForeignValues())
        return false;
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "Loading PartialMatches Begin.");
    LoadConnectorTypes();
    LoadPartialMatches();
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "Loading PartialMatches End.");
    // Associations are linked last, when foreign rows, connector types and partial matches have
    // been dealt with.
    return LoadDevices();
}

// Tells whether something can reach this table's rows: the global index, a table name fixed below,
// the menu, or a foreign key. The foreign keys come last, as they need a walk over all tables. A
// table's key to itself counts as well.
bool CDatabase::HoldsRowsOf(CTXmlDb& table) const {
    const std::string name = ToLower(table.GetName());
    CTXmlDb* const* registered = m_tableMap.Lookup(name);
    // Being registered under the same name isn't enough: a second table of that name, which
    // RegisterTable refused, must get false.
    if (!registered || *registered != &table)
        return false;
    if (table.HasGlobalIndexField())
        return true;
    // These names are compared with a lower-case name, so a new one has to be written in lower
    // case.
    for (const char* kept :
         {"connectortypes", "cables", "cablesassociated", "adapters", "adaptersassociated"})
        if (name == kept)
            return true;
    if (m_pMenu && m_pMenu->UsesTable(name))
        return true;
    for (const auto& other : m_tableList)
        if (const auto* foreignKeys = other->GetForeignKeys())
            for (const auto& foreignKey : *foreignKeys)
                if (ToLower(foreignKey->GetForeignFile()) == name)
                    return true;
    return false;
}

// Takes ownership. The name comes from the table itself, not from the index entry. The first table
// of a name wins; a later one is logged and deleted on return, and the load goes on.
void CDatabase::RegisterTable(std::unique_ptr<CTXmlDb> table) {
    const std::string name = ToLower(table->GetName());
    if (m_tableMap.Contains(name)) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING,
                                             "CDatabase::LoadTables Table [%s] was already loaded", name);
        // Deleting the table takes its rows out of the global index.
        return;
    }
    // The raw pointer is taken before the move below, which leaves the local pointer null.
    m_tableMap.SetAt(name, table.get());
    m_tableList.push_back(std::move(table));
}

// Links each table's foreign keys to the tables they name. A missing table or key ends the walk at
// once, since the catalogue then contradicts itself. A value without a matching row is only
// logged, in LinkForeignTable.
bool CDatabase::LoadForeignValues() {
    bool result = true;
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "Start Loading Foreign Values.");
    for (const auto& owned : m_tableList) {
        CTXmlDb* table = owned.get();
        if (table->HasForeignKeys()) {
            for (const auto& foreignKey : *table->GetForeignKeys()) {
                // After a failed link no further key is linked, in this table or a later one, but
                // the walk still calls PostLinkForeign for the remaining tables.
                if (!result)
                    break;
                const std::string foreignFile = ToLower(foreignKey->GetForeignFile());
                // "dynamic" stands in place of a table name, so there is nothing to look up and no
                // error to report.
                if (foreignFile == "dynamic")
                    continue;
                CTXmlDb* const* foreign = m_tableMap.Lookup(foreignFile);
                if (!foreign) {
                    CBriselLog::GetInstance()->LogPrintf(
                        LEVEL_ERROR,
                        "CDatabase::LoadForeignValues Table [%s] has a foreign reference to an invalid "
                        "table=%s",
                        table->GetName().c_str(), foreignKey->GetForeignFile().c_str());
                    return false;
                }
                CTKey* key = (*foreign)->GetKey(foreignKey->GetForeignKey());
                if (!key) {
                    CBriselLog::GetInstance()->LogPrintf(
                        LEVEL_ERROR,
                        "CDatabase::LoadForeignValues Table [%s] has a foreign key to table=%s but the "
                        "key [%s] does not exist.",
                        table->GetName().c_str(), foreignKey->GetForeignFile().c_str(),
                        foreignKey->GetForeignKey().c_str());
                    return false;
                }
                // Must be set before linking: LinkForeignTable reads this flag to decide whether
                // rows receive family keys or the foreign rows themselves.
                foreignKey->SetFamily(EqualsNoCase((*foreign)->GetTemplate(), "CTFamily"));
                if (!LinkForeignTable(table, foreignKey.get(), key))
                    result = false;
            }
        }
        // Runs right after this table's own keys, also for tables without any. Tables later in the
        // list aren't linked yet, so the device set-up can't count on their foreign rows.
        PostLinkForeign(table);
    }
    if (result)
        CBriselLog::GetInstance()->Log(LEVEL_INFO, "Loading Foreign Values was ok.");
    else
        CBriselLog::GetInstance()->Log(LEVEL_WARNING, "Loading Foreign Values had errors.");
    return result;
}

// For each row, reads the key field's values, finds the matching foreign rows and attaches them.
// With values A, A, B in three rows there are two searches: the first two rows share one list, and
// the third starts a new one.
bool CDatabase::LinkForeignTable(CTXmlDb* table, CTFKey* foreignKey, CTKey* key) {
    const std::string reference = ToLower(foreignKey->GetTableName());
    const std::string& field = foreignKey->GetKeyField();
    const CTOwnedRows* rows = table->GetRows();
    if (!rows)
        return true;
    bool result = true;
    // Reused from row to row: most rows find one row or none.
    CTStringList values;
    CTRowList found;
    CTXmlBase::ListPath path(field);
    // Rows next to each other often name the same rows, and linking changes no key: the last
    // search's rows are taken again for the same values, and the rows that find them hold their
    // list (or their family keys) in common.
    CTStringList searched;
    // An empty value list is a possible search too, and searched starts out empty, so the list
    // alone can't show that no search has been made.
    bool haveSearched = false;
    CTXmlBase::SharedRows sharedRows;
    CTXmlBase::SharedTags sharedKeys;
    for (const auto& row : *rows) {
        row->GetListValues(path, values);
        if (!haveSearched || values != searched) {
            key->FindAll(values, &found);
            searched = values;
            haveSearched = true;
            // Both shared lists belong to the last search. They are dropped with it, or the next
            // rows would be given the matches of other values.
            sharedRows = {};
            sharedKeys = {};
        }
        if (!found.empty()) {
            // A reference to a family table gives the row only the keys of the families found, not
            // their rows.
            if (foreignKey->IsFamily()) {
                if (sharedKeys.empty())
                    sharedKeys = CTXmlBase::SharedTags(CTXmlBase::FamilyKeysOf(found));
                row->AddFamilyKeys(sharedKeys);
                result = true;
            } else {
                // Built for the first row that needs it, as a copy of found, because found is used
                // again for the next search.
                if (sharedRows.empty())
                    sharedRows = CTXmlBase::SharedRows(CTRowList(found.begin(), found.end()));
                result = row->AddForeignRows(reference, sharedRows);
            }
            continue;
        }
        // A plain field's value is the one just read (none: empty).
        std::string dotted;
        // The view below may point into this text, so it is declared outside the condition to live
        // as long as the view.
        if (!path.IsPlain())
            dotted = row->GetValue(field);
        const std::string_view value =
            TrimView(path.IsPlain() ? (values.empty() ? std::string_view() : values.front()) : dotted);
        // An empty value or "0" means that the row refers to nothing, so no warning is due. The
        // value is trimmed first, and so a padded "0" is quiet as well.
        if (!value.empty() && value != "0")
            CBriselLog::GetInstance()->LogPrintf(
                LEVEL_WARNING, "Row not found foreign value. Table=%s,FF=%s,Field=%s,Value=%s",
                table->GetName().c_str(), reference.c_str(), field.c_str(), std::string(value).c_str());
    }
    return result;
}

void CDatabase::PostLinkForeign(CTXmlDb* table) {
    if (const CTOwnedRows* rows = table->GetRows())
        CTComponent::InitDevices(this, table, *rows);
}

// A second pass over all rows, separate from LoadForeignValues because here each table already has
// its foreign rows, wherever it stands in the list.
bool CDatabase::LoadDevices() {
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "Loading devices.");
    for (const auto& table : m_tableList)
        if (const CTOwnedRows* rows = table->GetRows())
            for (const auto& row : *rows)
                row->LinkAssociations(this, table.get());
    return true;
}

ITableDb* CDatabase::FindTable(const std::string& name) const {
    return FindXmlTable(name);
}

// The map's names are in lower case, so any spelling of a name finds its table; an unknown name
// gives null. The table stays owned by the catalogue and is gone after CleanUp.
CTXmlDb* CDatabase::FindXmlTable(const std::string& name) const {
    CTXmlDb* const* table = m_tableMap.Lookup(ToLower(name));
    return table ? *table : nullptr;
}

// Null may mean an unknown table as well as one without a row list, so callers have to test it
// before walking the rows.
const CTOwnedRows* CDatabase::GetCompPtrList(const std::string& name) const {
    CTXmlDb* table = FindXmlTable(name);
    return table ? table->GetRows() : nullptr;
}

CTXmlBase* CDatabase::GetTemplateBase(const std::string& gid) const {
    return m_globalIndex.FindFirst(gid);
}

// The cast gives null for a row of another type just as for an unknown gid. GetTemplateBase tells
// the two apart.
CTBase* CDatabase::GetTemplate(const std::string& gid) const {
    return dynamic_cast<CTBase*>(GetTemplateBase(gid));
}

// Appends the tables that have the field, without clearing the caller's list, and returns the sum
// of their row counts. Two such tables with 10 and 5 rows add two entries and return 15. The
// field's values aren't looked at.
int CDatabase::SearchField(const std::string& fieldName, std::vector<CTXmlDb*>& tables) const {
    if (fieldName.empty())
        return 0;
    int count = 0;
    for (const auto& table : m_tableList) {
        if (table->GetDdl() && table->GetDdl()->GetField(fieldName)) {
            tables.push_back(table.get());
            count += table->GetRowCount();
        }
    }
    return count;
}

CMenuEntry* CDatabase::GetFirst() const {
    return m_pMenu ? m_pMenu->GetRoot() : nullptr;
}

// Selecting a row drops the selected family and the other way round, so at most one of them is
// set. Passing null here clears both.
void CDatabase::SetSelectedTemplate(CTBase* row) {
    m_pSelectedTemplate = row;
    m_pSelectedFamily = nullptr;
}

// Keeps the pointer, not a copy of the text. It must stay valid while selected, which is why
// CleanUp resets it before it deletes the menu.
void CDatabase::SetSelectedFamilyTid(const std::string* family) {
    m_pSelectedFamily = family;
    m_pSelectedTemplate = nullptr;
}

// A negative member means that the setting hasn't been read. The default of 90 is stored before
// the ini is asked, so a missing section, node or value leaves it in place. The result is kept
// across reloads.
int CDatabase::GetDaysForDisable() {
    if (m_nDaysForDisable >= 0)
        return m_nDaysForDisable;
    m_nDaysForDisable = 90;
    CIni* ini = CIni::GetInstance();
    if (xercesc::DOMElement* section = ini->GetSectionNode("database_ini", "DB_SETTINGS")) {
        xercesc::DOMNodeList* nodes = ini->GetNodes("database_ini", "DAYS_FOR_DISABLE", section);
        if (nodes && nodes->getLength() > 0) {
            const std::string value = ElementAttribute(nodes->item(0), "V");
            if (!value.empty())
                m_nDaysForDisable = static_cast<int>(ParseLongC(value));
        }
    }
    return m_nDaysForDisable;
}

// Expects "YYYYMMDD", so that comparing texts compares dates. The date itself still counts: on
// 20240315 a part dated 20240315 is active and one dated 20240314 isn't. No date means no end.
bool CDatabase::IsComponentActive(const std::string& date) {
    if (date.empty())
        return true;
    return !(LocalDate(0) > date);
}

// True once the date lies more than GetDaysForDisable days back. With 90 days, on 20240401 the
// limit is 20240102: a part dated 20240101 is removed, one dated 20240102 isn't yet. No date means
// it isn't removed.
bool CDatabase::IsComponentRemoved(const std::string& date) {
    if (date.empty())
        return false;
    return LocalDate(GetDaysForDisable()) > date;
}

// A null row, or one whose active value isn't "true" in any letter case, counts as withdrawn
// whatever its date. Otherwise the date decides, and its last day still counts as not withdrawn.
bool CDatabase::IsComponentWithdrawn(const CTXmlBase* row) {
    if (!row || !EqualsNoCase(row->GetValue("active"), "true"))
        return true;
    return row->HasField("wdfmDate") && !IsComponentActive(row->GetValue("wdfmDate"));
}

// Looks at the date alone and allows the extra days. With 90 days, a part whose date passed ten
// days ago is withdrawn but not dropped. A null row gives false here, though IsComponentWithdrawn
// gives true for it.
bool CDatabase::IsComponentDropped(const CTXmlBase* row) {
    return row && row->HasField("wdfmDate") && IsComponentRemoved(row->GetValue("wdfmDate"));
}

void CDatabase::LogComponentInformation() {
    if (CMenuEntry* root = GetFirst())
        FindComponentInformation(root);
}

// Walks the menu tree depth first. A part entry writes its number and description and ends the
// branch; a folder passes its children on. Null or another kind of entry writes nothing.
void CDatabase::FindComponentInformation(const CBaseEntry* node) {
    if (auto* part = dynamic_cast<const CComponentEntry*>(node)) {
        TSLY::Platform::WriteCompInfoNewLine();
        TSLY::Platform::WriteCompInfoNewLine();
        TSLY::Platform::WriteCompInfo(part->GetPartNumberText() + " " + part->GetDescriptionText());
        TSLY::Platform::WriteCompInfoNewLine();
        TSLY::Platform::WriteCompInfoNewLine();
        // Only rows that are a CTComponent can log a centre of gravity; for others the entry ends
        // with the text above.
        if (auto* component = dynamic_cast<CTComponent*>(part->GetTemplate()))
            component->LogCenterOfGravity();
        return;
    }
    if (auto* folder = dynamic_cast<const CMenuEntry*>(node))
        for (const auto& child : folder->GetChildList())
            FindComponentInformation(child.get());
}

// Logs times, not an amount of memory: the UTC minute, second and millisecond, and in brackets the
// milliseconds since the previous call, which makes it useful for timing the steps between two
// calls.
void CDatabase::LogMemoryAmount(const std::string& caption) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const long millis = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    // Milliseconds since midnight UTC: 01:02:03.004 gives 3723004.
    const long time = ((utc.tm_hour * 60L + utc.tm_min) * 60L + utc.tm_sec) * 1000L + millis;
    CBriselLog::GetInstance()->LogPrintf(LEVEL_INFO, "%d:%d.%d [%ld] %s", utc.tm_min, utc.tm_sec,
                                         static_cast<int>(millis), time - m_nLastLogTime, caption.c_str());
    m_nLastLogTime = time;
}

// The dump service writes the catalogue's tables to text files from here.
// The dump folder: root + "Dumps/" + country name + "/"; empty when it cannot be made or
// the country name would lead out of the dump folder.
std::string CDatabase::MakeDumpDirectory(const char* caller) {
    if (!TSLY::Platform::IsPlainName(m_strCountryName)) {
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_WARNING, "CDatabase::%s Country name [%s] is no folder name; nothing dumped.", caller,
            m_strCountryName);
        return {};
    }
    const std::string dumps = m_strRootPath + "Dumps/";
    const std::string directory = dumps + m_strCountryName + "/";
    try {
        // create_directory makes one level only, so "Dumps/" has to come before the country's
        // folder. For a folder that already exists it returns false without throwing, so the
        // message below appears only for a new one.
        std::filesystem::create_directory(dumps);
        if (std::filesystem::create_directory(directory))
            CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "Directory created: %s", directory);
    } catch (const std::exception&) {
        CBriselLog::GetInstance()->LogFormat(LEVEL_WARNING, "CDatabase::%s Error creating dump directory.",
                                             caller);
    }
    // What counts is that the folder is there now, not how the calls above ended: one left by an
    // earlier dump is used even if creating it failed.
    return std::filesystem::is_directory(directory) ? directory : std::string();
}

void CDatabase::DumpDatabase() {
    const std::string directory = MakeDumpDirectory("DumpDatabase");
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "Dumping Database.");
    if (directory.empty())
        return;
    // The two gid dumps take the whole catalogue and no single table, hence the null table. They
    // finish on this thread before the workers start.
    CTDump(nullptr, directory).DumpGid(this);
    CTDump(nullptr, directory + "GID").DumpGidWwpn(this);
    // The workers read the tables without locks: they are all joined before the load
    // returns, so no later change or reload of the catalogue can meet them.
    DumpWorkers workers;
    for (const auto& table : m_tableList)
        workers.Start(table.get(), directory);
    workers.Join();
}

// Logs the rows whose gid and sid are both found in the primary key of "specifications". A row
// with gid A and sid B is reported if both A and B are there, but not if only B is. It changes
// nothing and doesn't affect the load's result.
void CDatabase::VerifyCompatibilities() {
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "Start VerifyCompatibilities");
    CTXmlDb* specifications =
        m_tableMap.Lookup("specifications") ? *m_tableMap.Lookup("specifications") : nullptr;
    CTKey* key = specifications ? specifications->GetPrimaryKey() : nullptr;
    if (!key)
        return;
    for (const auto& table : m_tableList) {
        // Skips the specifications table itself and tables that don't define a sid field.
        if (table.get() == specifications || !table->GetDdl() ||
            !table->GetDdl()->GetFieldMap().Contains("sid"))
            continue;
        for (const auto& row : *table->GetRows()) {
            const std::string sid = row->GetValue("sid");
            if (sid.empty())
                continue;
            const std::string gid = row->GetValue("gid");
            if (key->FindFirst(gid) && key->FindFirst(sid))
                CBriselLog::GetInstance()->LogPrintf(
                    LEVEL_INFO, "There are diff on Table: %s gid=%s sid=%s pn=%s desc=%s",
                    table->GetName().c_str(), gid.c_str(), sid.c_str(), row->GetValue("pn").c_str(),
                    row->GetValue("desc").c_str());
        }
    }
}

// Asks for the dump folder itself, because its ini switch is separate and it may run without
// DumpDatabase having made the folder.
void CDatabase::MTFDatabase() {
    const std::string directory = MakeDumpDirectory("MTFDatabase");
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "Creating MTF Database.");
    if (!directory.empty())
        CTDump(nullptr, directory + "GID").DumpMtf(this);
}

} // namespace TSLY::Services::Database
