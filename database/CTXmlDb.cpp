/*
 * Loads one catalogue table from an XML file through SAX events, answers key lookups on its rows,
 * changes rows in memory and writes them back through a DOM. LoadDbFile drives the parse: m_nState
 * sends the definition's elements to a CTDdl and the rows' elements to a CTData, and once m_bError
 * is set the element and text handlers do nothing. The definition must come before the data, since
 * rows are built on it and the national or sub part is joined when the data begins. Changes to
 * rows keep the indexes in step and reach the file only when a commit is asked for.
 */
#include "database/CTXmlDb.h"
#include "database/CatalogueReader.h"

#include "database/CDatabase.h"
#include "database/CTXmlBase.h"
#include "database/TableGrammarResolver.h"
#include "database/TemplateNumberFields.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/CXmlDOM.h"
#include "platform/AppInfo.h"
#include "platform/NamedMutex.h"
#include "platform/XercesScope.h"
#include "pricing/CSecurity.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace TSLY::Services::Database {

using TSLY::Platform::NameIsNoCase;
using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;
using TSLY::Services::XMLManager::CXmlDOM;
using TSLY::Services::XMLManager::IXmlDOM;

namespace {

// Every CTXmlDb makes its mutex under this one name, so the lock is not tied to a table or a path.
const char* const kMutexName = "TableSemaphore";

// Holds the named mutex for a scope.
class MutexHold {
public:
    // Taking the lock can fail, and the constructor does not report it: the user of the hold must
    // ask Locked() before going on.
    explicit MutexHold(TSLY::Platform::NamedMutex& mutex) : m_mutex(mutex), m_locked(mutex.lock()) {}
    // Gives back only a lock that was really taken, on every way out of the scope, exceptions
    // included.
    ~MutexHold() {
        if (m_locked)
            m_mutex.unlock();
    }
    bool Locked() const { return m_locked; }

private:
    // Only a reference is held, so the mutex must outlive the hold; in Commit it is a member of
    // the table.
    TSLY::Platform::NamedMutex& m_mutex;
    bool m_locked;
};
} // namespace

CTXmlDb::CTXmlDb() : m_pMutex(std::make_unique<TSLY::Platform::NamedMutex>(kMutexName)) {}

// Goes through Unload because plain member destruction would not take the rows out of the global
// index first.
CTXmlDb::~CTXmlDb() {
    Unload();
}

// A name that is empty once trimmed on the right counts as no index field. It has to be set before
// a load, because the rows' owner receives it when the DATA element starts.
void CTXmlDb::SetGlobalIndexField(const std::string& name) {
    m_strGlobalIndexField = name;
    m_bHasGlobalIndexField = !TrimRight(name).empty();
}

void CTXmlDb::Unload() {
    // The global index must never keep a row that is deleted here.
    if (m_pData)
        m_pData->LeaveGlobalIndex();
    // Rows go before the definition: CTData was built with a raw pointer to it, and rows keep such
    // a pointer too.
    m_pData.reset();
    m_pDdl.reset();
}

// Marks the load as failed. The handlers then ignore whatever elements and text still come, and
// LoadDbFile ends with false. The return value lets a caller fail and return in one statement.
bool CTXmlDb::Fail() {
    m_bError = true;
    return false;
}

// The part is only borrowed: it must stay alive until the load returns, and LoadDbFile then
// forgets it. A later load without a new part is a plain one.
bool CTXmlDb::LoadWithNlsSource(const std::string& path, CTXmlDb* nationalPart) {
    m_pNlsSource = nationalPart;
    return LoadDbFile(path);
}

// Both refusals leave the loaded rows as they are. Past them, LoadDbFile drops the old rows before
// it reads, so row and key pointers taken earlier are dead afterwards, even if the new load fails.
bool CTXmlDb::Reload() {
    if (m_bJoined) {
        // Its own file alone would bring back the rows the part filtered out, without the
        // part's values; and whatever points at its rows (menu, other tables) would dangle.
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR,
            "CTXmlDb::Reload table [%s] was joined with its national or sub part; it is "
            "reloaded only with the whole catalogue.",
            m_strName);
        return false;
    }
    if (m_pDatabase && m_pDatabase->HoldsRowsOf(*this)) {
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR,
            "CTXmlDb::Reload table [%s] has rows that the catalogue points at (catalogue ids, "
            "menu, other tables); it is reloaded only with the whole catalogue.",
            m_strName);
        return false;
    }
    return LoadDbFile(m_strPath);
}

// True only when the parse ran to its end, no handler failed and the indexes accepted the rows.
// After a false result the table can still hold the rows read up to the failure.
bool CTXmlDb::LoadDbFile(const std::string& path) {
    // Every load starts afresh: no rows, definition, error or state of an earlier one.
    Unload();
    m_bError = false;
    m_nState = 0;
    // Remembered in a flag of its own because both part pointers are cleared at the end of the
    // load, while Reload and Commit must still know that the rows are mixed.
    m_bJoined = m_pNlsSource || m_pSubTable;
    m_strPath = path;
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "Starting CTXmlDb::LoadDbFile [%s]", path);

    static const CatalogueParseTexts kTexts{
        "CTXmlDb::LoadDbFile parseFirst failed.File %s", "CTXmlDb::LoadDbFile :%s in line:%d, column:%d",
        "XMLException in CTXmlDb::LoadDbFile:%s ", "XMLException in CTXmlDb::LoadDbFile:%s ",
        "Error in CTXmlDb::LoadDbFile"};
    bool result = false;
    try {
        TSLY::Platform::XercesScope scope;
        // This object is the handler and can set m_bError during the call, so even a parse
        // reported as Done counts only if the flag is still clear.
        const CatalogueParse parse = ParseCatalogueFile(path, this, m_bError, kTexts);
        if (parse == CatalogueParse::FirstFailed)
            m_bError = true;
        else
            result = parse == CatalogueParse::Done && !m_bError;
    } catch (...) {
        // The exception stops here on purpose: the steps below must still run, or the part
        // pointers would survive the load.
        CBriselLog::GetInstance()->Log(LEVEL_FATAL, "Error in CTXmlDb::LoadDbFile");
        result = false;
    }
    // The rows read enter the indexes now, also when the parse stopped early.
    if (m_pData && !m_pData->FinishCollecting())
        result = false;
    // A failure from the indexes or from an exception has not set the flag yet; here it is brought
    // in line with the result.
    if (!result)
        m_bError = true;
    // The parts were needed only while loading; their owner deletes them now.
    m_pNlsSource = nullptr;
    m_pSubTable = nullptr;
    // The links were made from keys that belong to the parts' definitions, so they must go
    // together with the part pointers.
    if (m_pData)
        m_pData->ClearLinks();
    return result;
}

// The state tells whose element this is: 0 the table's own level, 1 the definition, 2 the rows.
// DDL and DATA switch it on, and their closing tags set it back to 0.
void CTXmlDb::startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                           const xercesc::Attributes& attributes) {
    if (m_bError)
        return;
    // The rows' elements come by the hundred thousand: their way is kept short.
    if (m_nState == 2) {
        if (m_pData && !m_pData->startElement(uri, localName, qName, attributes))
            Fail();
        return;
    }
    StartOtherElement(uri, localName, qName, attributes);
}

// Handles everything outside the rows. At the table's own level, elements other than TABLE, DDL
// and DATA are passed over without an error.
void CTXmlDb::StartOtherElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName,
                                const xercesc::Attributes& attributes) {
    // No null check is needed here: only the DDL branch below sets state 1, and it creates the
    // definition right after.
    if (m_nState == 1) {
        if (!m_pDdl->startElement(uri, localName, qName, attributes))
            Fail();
        return;
    }
    const std::string element = ToUtf8(localName);
    if (EqualsNoCase(element, "TABLE")) {
        // Name and template are read from TABLE first because the DDL branch hands them on to the
        // new definition.
        m_strId = ToUtf8(attributes.getValue(XStr("id").get()));
        m_strName = ToUtf8(attributes.getValue(XStr("name").get()));
        m_strTemplate = ToUtf8(attributes.getValue(XStr("template").get()));
    } else if (EqualsNoCase(element, "DDL")) {
        if (m_pDdl) {
            // The rows read so far point at the first definition.
            CBriselLog::GetInstance()->LogFormat(LEVEL_FATAL, "CTXmlDb::startElement second DDL in [%s].",
                                                 m_strPath);
            Fail();
            return;
        }
        m_nState = 1;
        m_pDdl = std::make_unique<CTDdl>();
        m_pDdl->SetTemplate(m_strTemplate);
        m_pDdl->SetName(m_strName);
        // The definition also sees its own opening tag, so what that tag carries can be read
        // there.
        if (!m_pDdl->startElement(uri, localName, qName, attributes))
            Fail();
    } else if (EqualsNoCase(element, "DATA")) {
        m_nState = 2;
        // The set-up happens once per load. A second DATA element finds the data already there and
        // adds its rows to the same table, with the same links.
        if (!m_pData) {
            if (!m_pDdl) {
                CBriselLog::GetInstance()->LogFormat(
                    LEVEL_FATAL, "CTXmlDb::startElement DATA before DDL in [%s].", m_strPath);
                Fail();
                return;
            }
            m_pData = std::make_unique<CTData>(m_pDdl.get());
            m_pData->SetDatabase(m_pDatabase);
            // Handed over before the first row is read, so that no row can miss the index.
            if (m_bHasGlobalIndexField && m_pGlobalIndex)
                m_pData->SetGlobalIndex(m_strGlobalIndexField, m_pGlobalIndex);
            // The join has to precede the rows, which are read against the widened definition and
            // may need the parts' links.
            JoinParts();
            // The definition is whole now, the parts' fields included.
            if (!NumberFieldsFit(*m_pDdl))
                Fail();
            // Pairs with FinishCollecting in LoadDbFile: between the two calls the rows are
            // gathered, and they enter the indexes together at the end.
            m_pData->StartCollecting();
        }
        // The DATA tag itself is passed on as well, unless the join or the check of the number
        // fields has just failed.
        if (!m_bError && !m_pData->startElement(uri, localName, qName, attributes))
            Fail();
    }
}

// For each part, first its missing fields are added to this definition, then CTData learns the
// part's primary key and link field, by which a row finds its counterpart. A sub table that
// reports IsSubIntr is linked the way a national part is, others through a link of their own.
void CTXmlDb::JoinParts() {
    if (m_pNlsSource) {
        if (!AddNlsFields2dll(m_pNlsSource))
            Fail();
        m_pData->SetNlsLink(m_pNlsSource->GetPrimaryKey(), m_pNlsSource->GetLinkField());
    }
    if (m_pSubTable) {
        if (!AddNlsFields2dll(m_pSubTable))
            Fail();
        if (m_pSubTable->IsSubIntr())
            m_pData->SetNlsLink(m_pSubTable->GetPrimaryKey(), m_pSubTable->GetLinkField());
        else
            m_pData->SetSubLink(m_pSubTable->GetPrimaryKey(), m_pSubTable->GetLinkField());
    }
}

// Passes the closing tag to the owner of the current section and then decides whether the section
// ends. Closing tags at the table's own level, such as that of TABLE, need no work.
void CTXmlDb::endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qName) {
    if (m_bError)
        return;
    if (m_nState == 1) {
        if (!m_pDdl->endElement(uri, localName, qName)) {
            Fail();
            return;
        }
        if (!NameIsNoCase(localName, "DDL"))
            return;
    } else if (m_nState == 2) {
        // Read before CTData sees the tag, since that call may close the row. A field named DATA
        // inside a row gives true here and so does not end the section.
        const bool insideRow = m_pData && m_pData->IsInsideRow();
        if (m_pData && !m_pData->endElement(uri, localName, qName)) {
            Fail();
            return;
        }
        if (insideRow || !NameIsNoCase(localName, "DATA"))
            return;
    } else {
        return;
    }
    // Reached only by the closing tag of DDL or DATA. A definition without a primary key fails the
    // load at once, because deleting, changing and linking rows all go through that key.
    m_nState = 0;
    if (!m_pDdl || !m_pDdl->HasPrimaryKey()) {
        CBriselLog::GetInstance()->Log(LEVEL_FATAL, "CTXmlDb::endElement DDl does not have primary key.");
        Fail();
    }
}

// Only text inside a field of a row is wanted; the indentation between elements is dropped here.
// The parser may deliver one text in several pieces, so a call does not stand for a whole value.
void CTXmlDb::characters(const XMLCh* text, const XMLSize_t length) {
    if (m_bError || m_nState != 2 || !m_pData || !m_pData->IsInsideField())
        return;
    if (!m_pData->characters(text, length))
        Fail();
}

// A warning is logged and nothing more. The two handlers below also set m_bError, so the load ends
// with false even if the parser carries on.
void CTXmlDb::warning(const xercesc::SAXParseException& e) {
    LogParseProblem(3, e);
}

void CTXmlDb::error(const xercesc::SAXParseException& e) {
    LogParseProblem(4, e);
    m_bError = true;
}

void CTXmlDb::fatalError(const xercesc::SAXParseException& e) {
    LogParseProblem(5, e);
    m_bError = true;
}

// Widens this table's definition by the fields that only the part has. With own fields A and B and
// part fields B and C the result is A, B, C: the own B stays, and a differing type is merely
// logged. If either side has no definition there is nothing to add, which counts as success.
bool CTXmlDb::AddNlsFields2dll(CTXmlDb* part) {
    if (!part) {
        CBriselLog::GetInstance()->Log(LEVEL_ERROR, "CTXmlDb::AddNlsField2dll CTXmlDb source is null.");
        return false;
    }
    if (!part->m_pDdl || !m_pDdl)
        return true;
    bool ok = true;
    part->m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        // The walk cannot be left early, so after a failure the remaining fields are skipped one
        // by one.
        if (!ok)
            return;
        const std::string shortName = field->GetShortName();
        if (CTField* own = m_pDdl->GetField(shortName)) {
            if (own->GetType() != field->GetType())
                CBriselLog::GetInstance()->LogPrintf(
                    LEVEL_WARNING,
                    "CTXmlDb::AddNlsFields2dll Nls field and common field are not of same type. "
                    "Table=%s,Field=%s,NlsType=%s,CommonType=%s",
                    m_strName.c_str(), shortName.c_str(), field->GetType().c_str(), own->GetType().c_str());
            return;
        }
        // A copy is added, because the part keeps its own field and is deleted by its owner after
        // the load.
        if (!m_pDdl->AddField(std::make_unique<CTField>(*field)))
            ok = false;
    });
    return ok;
}

CTKey* CTXmlDb::GetKey(const std::string& name) const {
    return m_pDdl ? m_pDdl->GetKey(name) : nullptr;
}

// The key belongs to the definition: the pointer is null before a definition is read and dead
// after the next Unload.
CTKey* CTXmlDb::GetPrimaryKey() {
    return m_pDdl ? m_pDdl->GetPrimaryKey() : nullptr;
}

// Null means that no DATA element was taken in, which differs from a table with an empty list of
// rows.
const CTOwnedRows* CTXmlDb::GetRows() {
    return m_pData ? &m_pData->GetRows() : nullptr;
}

// The key name is lowered here because GetKey passes names on as they are. An unknown key gives 0
// and leaves the caller's list untouched.
int CTXmlDb::FindByKey(const std::string& keyName, const std::string& value, CTRowList* rows) {
    CTKey* key = GetKey(ToLower(keyName));
    return key ? key->Find(value, rows) : 0;
}

CTXmlBase* CTXmlDb::FindFirstByKey(const std::string& keyName, const std::string& value) {
    CTKey* key = GetKey(ToLower(keyName));
    return key ? key->FindFirst(value) : nullptr;
}

// The last step of every change. Without commit, 0 means the change stands in memory only. With
// commit, -1 can also mean that the file was not written, while the change in memory stays.
int CTXmlDb::Finish(bool commit) {
    return commit ? Commit() : 0;
}

// Takes no new row in: the row must already belong to this table, and its index entries are made
// anew, as is needed after its values were changed from outside. A foreign or null row gives -1.
int CTXmlDb::AddRow(CTXmlBase* row, bool commit) {
    if (!row || !m_pData || !m_pData->HoldsRow(row))
        return -1;
    if (!m_pData->ReindexRow(row))
        return -1;
    return Finish(commit);
}

// The row serves only to give its key text, and the deletion goes by that text: every row that the
// primary key finds under it is removed, not just this one.
int CTXmlDb::DeleteRow(CTXmlBase* row, bool commit) {
    if (!row)
        return -1;
    CTKey* primary = GetPrimaryKey();
    if (!primary)
        return -1;
    // The row's primary-key text, read through the key's field.
    return DeleteByKey(Trim(row->GetValue(primary->GetKeyField())), commit);
}

int CTXmlDb::DeleteByKey(const std::string& value, bool commit) {
    CTKey* primary = GetPrimaryKey();
    if (!primary || !m_pData)
        return -1;
    // The matches are gathered in a list of their own first, because each deletion changes the
    // index they were found in. If none could be removed the result is -1 and nothing is
    // committed.
    CTRowList rows;
    primary->Find(value, &rows);
    bool removed = false;
    for (CTXmlBase* row : rows)
        if (m_pData->DeleteRowFromIndex(row, true))
            removed = true;
    if (!removed)
        return -1;
    return Finish(commit);
}

// Only fields that a row holds as plain text can be set: anything else could not be
// written back into a file that loads again.
bool CTXmlDb::CheckSettableFields(const std::map<std::string, std::string>& values) {
    // All names are checked before the caller changes anything, so one bad name refuses the whole
    // call with the table untouched.
    for (const auto& [name, text] : values) {
        (void)text;
        CTField* field = m_pDdl->GetField(name);
        if (!field || field->HasSubfieldsOrAttributes() || field->IsList()) {
            CBriselLog::GetInstance()->LogPrintf(
                LEVEL_ERROR, "CTXmlDb::SetValue field [%s] cannot take a value in table %s.", name.c_str(),
                m_strName.c_str());
            return false;
        }
    }
    return true;
}

// Replaces the texts in place, and only for fields that name an encryption level. On failure some
// texts may already be replaced, so the caller must drop the whole map, as SetValue does.
bool CTXmlDb::EncipherValues(std::map<std::string, std::string>& values) {
    if (!m_pDdl->GetEncrypted())
        return true;
    TSLY::Services::Security::CSecurity* security = nullptr;
    for (auto& [name, text] : values) {
        CTField* field = m_pDdl->GetField(name);
        const std::string level = field ? field->GetEncryption() : std::string();
        if (level.empty())
            continue;
        // Fetched when the first field needs it, so a call that touches no enciphered field does
        // without it.
        if (!security)
            security = TSLY::Services::Security::CSecurity::GetInstance();
        std::string cipher;
        if (!security->Encrypt(text, cipher, level)) {
            // Never store the plain value of an enciphered field.
            CBriselLog::GetInstance()->LogPrintf(
                LEVEL_ERROR,
                "CTXmlDb::SetValue field [%s] of table %s cannot be enciphered; nothing is changed.",
                name.c_str(), m_strName.c_str());
            return false;
        }
        text = cipher;
    }
    return true;
}

// Changes every row found under the primary key value, or adds a row when there is none. The order
// matters: names are checked first, then texts are trimmed, then enciphered, since blanks could no
// longer be trimmed from a cipher. A result of -1 before the last step leaves the rows as they
// were.
int CTXmlDb::SetValue(const std::string& keyValue, const std::map<std::string, std::string>& values,
                      bool commit) {
    if (!m_pData || !m_pDdl || values.empty())
        return -1;
    CTKey* primary = GetPrimaryKey();
    if (!primary)
        return -1;
    CTRowList rows;
    primary->Find(keyValue, &rows);
    if (!CheckSettableFields(values))
        return -1;
    // Stored as the file will give it back: trimmed as the field says.
    std::map<std::string, std::string> stored;
    for (const auto& [name, text] : values) {
        // The field is sure to exist, as CheckSettableFields has refused unknown names above.
        const int trim = m_pDdl->GetField(name)->GetTrim();
        // For the text " a ", code 1 gives " a", code 2 gives "a " and code 3 gives "a"; with
        // other codes it stays " a ".
        stored[name] = trim == 1   ? TrimRight(text)
                       : trim == 2 ? TrimLeft(text)
                       : trim == 3 ? Trim(text)
                                   : text;
    }
    if (!EncipherValues(stored))
        return -1;
    if (!rows.empty())
        return ChangeRows(rows, stored, commit);
    return AddNewRow(keyValue, stored, commit);
}

// Gives the same values to all the rows, or to none: the first row that the indexes refuse ends
// the loop and starts the undo.
int CTXmlDb::ChangeRows(const CTRowList& rows, const std::map<std::string, std::string>& values,
                        bool commit) {
    struct Change {
        CTXmlBase* row;
        // The row's own texts before the change. An empty optional means it had none, so the undo
        // clears the value and an inherited one shows again, instead of storing an empty text.
        std::vector<std::pair<std::string, std::optional<std::string>>> previous;
    };
    std::vector<Change> changes;
    bool ok = true;
    for (CTXmlBase* row : rows) {
        Change change{row, {}};
        // It leaves its keys under the texts it was entered with, before they change.
        m_pData->LeaveIndexes(row);
        for (const auto& [name, text] : values) {
            // The view is valid only until the row's texts change, so it is copied into the record
            // before AddValue runs.
            const auto own = row->OwnText(name);
            change.previous.emplace_back(name, own ? std::optional<std::string>(*own) : std::nullopt);
            row->AddValue(name, text);
        }
        // Recorded before the row is entered again, so that a refused row is itself among those
        // undone.
        changes.push_back(std::move(change));
        if (!m_pData->AddRowToIndex(row)) {
            ok = false;
            break;
        }
    }
    if (ok)
        return Finish(commit);
    // A refused change is undone whole: every row gets its values and index entries back.
    for (auto& change : changes) {
        // The entries made under the new texts must go before the old texts return, for the same
        // reason as above. Rows after the refused one were never touched and are not in the list.
        m_pData->LeaveIndexes(change.row);
        for (const auto& [name, old] : change.previous) {
            if (old)
                change.row->SetValue(name, *old);
            else
                change.row->ClearValue(name);
        }
        m_pData->AddRowToIndex(change.row);
    }
    return -1;
}

// Builds the row in layers, each overriding the one before: defaults, then the key, then the given
// values. A field with default "0" and a given "5" ends up as "5". The row joins the table only
// when it is complete.
int CTXmlDb::AddNewRow(const std::string& keyValue, const std::map<std::string, std::string>& values,
                       bool commit) {
    auto row = std::make_unique<CTXmlBase>();
    row->SetDdl(m_pDdl.get());
    // A new row is completed as a row read from the file would be, so that the written
    // table loads again: defaults, the key it was asked for, the required fields.
    m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        // Fields with subfields or attributes are left out because a row holds them as data
        // fields, not as plain text.
        if (field->HasDefault() && !field->HasSubfieldsOrAttributes())
            row->SetValue(field->GetShortName(), field->GetDefault());
    });
    CTKey* primary = GetPrimaryKey();
    const std::string& keyField = primary->GetKeyField();
    // Names are compared without case, so a key given in another spelling is not set twice. A key
    // field with a dot, such as "a.b", names something inside a data field and cannot be stored as
    // plain text.
    const bool keyGiven = std::any_of(values.begin(), values.end(),
                                      [&](const auto& v) { return EqualsNoCase(v.first, keyField); });
    if (!keyGiven && keyField.find('.') == std::string::npos)
        if (CTField* field = m_pDdl->GetField(keyField))
            row->SetValue(field->GetShortName(), keyValue);
    for (const auto& [name, text] : values)
        row->AddValue(name, text);

    // The walk goes on after the first gap, so the log names every required field that is missing
    // before the row is refused.
    bool complete = true;
    m_pDdl->GetFieldMap().ForEach([&](const std::string&, const std::unique_ptr<CTField>& field) {
        if (field->IsOptional() || row->HasField(field->GetShortName()))
            return;
        CBriselLog::GetInstance()->LogPrintf(
            LEVEL_ERROR, "CTXmlDb::SetValue new row [%s] does not have field [%s] in %s.", keyValue.c_str(),
            field->GetShortName().c_str(), m_strName.c_str());
        complete = false;
    });
    if (!complete)
        return -1;

    // AppendRow takes ownership and leaves the unique pointer empty, so the address is kept for
    // the index calls that follow.
    CTXmlBase* raw = row.get();
    m_pData->AppendRow(std::move(row));
    if (!m_pData->AddRowToIndex(raw)) {
        // The refused row leaves the table again.
        m_pData->DiscardRow(raw);
        return -1;
    }
    return Finish(commit);
}

} // namespace TSLY::Services::Database

namespace TSLY::Services::Database {

namespace {
// The text a row inherits for a name from its parent rows: that of the nearest one holding
// the name, none when that one holds it as a data field. The walk stops there.
std::optional<std::string_view> InheritedText(const CTXmlBase* parent, const std::string& name) {
    for (const CTXmlBase* row = parent; row; row = row->GetParent()) {
        // Asked before the text, because a data field hides the texts further up. With no text
        // returned, the caller has nothing to compare and writes the row's own.
        if (row->GetIndexMap() && row->GetIndexMap()->Contains(name))
            return std::nullopt;
        if (const auto text = row->OwnText(name))
            return text;
    }
    return std::nullopt;
}

// An empty text adds no node, so the element stays empty.
void AppendText(IXmlDOM& dom, xercesc::DOMElement* element, const std::string& text) {
    if (element && !text.empty())
        dom.AppendText(element, text);
}
} // namespace

// Reads the file into a DOM again and exchanges only the rows, so that the definition and whatever
// else stands outside DATA are kept. Returns 0 when saved, otherwise -1; the rows in memory are
// not changed either way.
int CTXmlDb::Commit() {
    if (m_strPath.empty())
        return -1;
    if (m_bJoined) {
        // The shared file would lose the rows other countries keep and gain fields it does
        // not define.
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR,
            "CTXmlDb::Commit table [%s] holds the rows and values of its national or sub "
            "part; %s is left as it is.",
            m_strName, m_strPath);
        return -1;
    }
    try {
        TSLY::Platform::XercesScope scope;
        // Declared after the scope and therefore destroyed before it, so the document is gone by
        // the time the scope closes.
        std::unique_ptr<IXmlDOM> dom(CXmlDOM::Create());
        if (!dom)
            return -1;
        // Taken before the file is read and held until after the save, so that no other holder of
        // the mutex can write between the two.
        MutexHold hold(*m_pMutex);
        if (!hold.Locked()) {
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_ERROR, "CTXmlDb::Commit cannot take the mutex TableSemaphore for %s", m_strPath);
            return -1;
        }
        dom->SetInstallationFolder(TSLY::Platform::GetAppPath());
        dom->Load(m_strPath, "TABLE", true);
        if (dom->HasError()) {
            // A file that cannot be read again is not written.
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_ERROR, "CTXmlDb::Commit cannot read %s; the file is left as it is.", m_strPath);
            return -1;
        }
        xercesc::DOMElement* root = dom->GetRoot();
        xercesc::DOMElement* data = nullptr;
        if (root) {
            // Every row goes under the first "DATA"; later ones would bring the old rows back.
            for (xercesc::DOMNode* child = root->getFirstChild(); child;) {
                // Fetched first, because the child may be removed and released below and could not
                // lead to its sibling any more.
                xercesc::DOMNode* next = child->getNextSibling();
                if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE &&
                    ToUtf8(child->getNodeName()) == "DATA") {
                    if (!data)
                        data = static_cast<xercesc::DOMElement*>(child);
                    else
                        root->removeChild(child)->release();
                }
                child = next;
            }
        }
        if (data) {
            // WriteRows writes the whole table from memory, so the old rows must go first or they
            // would stand in the file twice.
            dom->RemoveChildren(data);
            WriteRows(*dom, data);
        }
        if (!dom->Save(true)) {
            CBriselLog::GetInstance()->LogFormat(
                LEVEL_ERROR, "CTXmlDb::Commit cannot write %s; the file is left as it is.", m_strPath);
            return -1;
        }
        return 0;
    } catch (...) {
        CBriselLog::GetInstance()->LogFormat(
            LEVEL_ERROR, "CTXmlDb::Commit failed for %s; the file is left as it is.", m_strPath);
        return -1;
    }
}

// Turns the flat row list back into nested ROW elements. Say Q lies under P, and the rows have the
// parents P, Q, P and none. The first opens P, the second keeps P and opens Q inside it, the third
// closes Q, the fourth closes P. A parent that is closed and needed again gets a second element,
// so the order of the rows matters.
void CTXmlDb::WriteRows(IXmlDOM& dom, xercesc::DOMElement* data) {
    if (!m_pData)
        return;
    // The "parent" ROW elements open at this point, outermost first, and where each stands.
    std::vector<std::pair<const CTXmlBase*, xercesc::DOMElement*>> open;
    // Gives the place of a row in the open list, so the climb need not search it. Both must change
    // together.
    std::unordered_map<const CTXmlBase*, std::size_t> openAt;
    std::vector<const CTXmlBase*> added;
    for (const auto& row : m_pData->GetRows()) {
        // Climb only to the nearest parent row whose element is open: its ancestors are open
        // before it, so each row costs the elements it opens and closes, not its whole chain.
        added.clear();
        const CTXmlBase* shared = row->GetParent();
        for (; shared && !openAt.count(shared); shared = shared->GetParent())
            added.push_back(shared);
        // The number of open elements that stay: a shared parent at place 1 keeps places 0 and 1,
        // so 2. Without a shared parent everything is closed.
        const std::size_t keep = shared ? openAt[shared] + 1 : 0;
        while (open.size() > keep) {
            openAt.erase(open.back().first);
            open.pop_back();
        }
        xercesc::DOMElement* container = open.empty() ? data : open.back().second;
        // The climb gathered the nearest parent first; walking backwards opens the outermost
        // first, each inside the one before.
        for (auto it = added.rbegin(); it != added.rend(); ++it) {
            xercesc::DOMElement* element = dom.AddElement("ROW", container);
            dom.SetAttribute(element, "type", "parent");
            WriteValues(dom, **it, element);
            openAt[*it] = open.size();
            open.emplace_back(*it, element);
            container = element;
        }
        WriteValues(dom, *row, dom.AddElement("ROW", container));
    }
}

// A row's own values, each written where its definition reads it: the element's text, or
// the attribute its "syn" names. A value equal to the one the row inherits is not repeated.
void CTXmlDb::WriteValues(IXmlDOM& dom, const CTXmlBase& row, xercesc::DOMElement* element) {
    if (!element || !m_pDdl)
        return;
    const CTXmlBase* parent = row.GetParent();
    const CTXmlBase::DataFieldMap* dataFields = row.GetIndexMap();

    // The values in the order the row's value map walks them.
    TSLY::CClassicMap<std::string> texts(17);
    m_pDdl->GetFieldMap().ForEach([&](const std::string& key, const std::unique_ptr<CTField>& field) {
        // A text may be stored under the short name, the map's key or another spelling from the
        // definition's positions that differs only in case. All are tried, each once, so that no
        // stored text is lost.
        std::vector<std::string> names{field->GetShortName()};
        if (key != field->GetShortName())
            names.push_back(key);
        for (const auto& [name, position] : m_pDdl->GetPositions()) {
            (void)position;
            if (EqualsNoCase(name, key) && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
        for (const std::string& name : names) {
            if (dataFields && dataFields->Contains(name))
                continue;
            const auto own = row.OwnText(name);
            if (!own)
                continue;
            if (parent) {
                // With "10" in the parent, an own "10" is left out and comes back by inheritance
                // when the file is read, while an own "12" is written.
                const auto inherited = InheritedText(parent, name);
                if (inherited && *inherited == *own)
                    continue;
            }
            texts.SetAt(name, std::string(*own));
        }
    });
    texts.ForEach([&](const std::string& name, const std::string& text) {
        CTField* field = m_pDdl->GetField(name);
        xercesc::DOMElement* child = dom.AddElement(name, element);
        if (field && field->HasSyn())
            dom.SetAttribute(child, field->GetSyn(), text);
        else
            AppendText(dom, child, text);
    });
    // Data fields in the definition's order, so that a reread table writes the same file.
    if (dataFields) {
        // The outer walk only sets the order; the inner one picks the data fields whose name
        // matches the key without regard to case.
        m_pDdl->GetFieldMap().ForEach([&](const std::string& key, const std::unique_ptr<CTField>& field) {
            dataFields->ForEach([&](const std::string& name, const std::unique_ptr<CDField>& data) {
                if (EqualsNoCase(name, key))
                    WriteDataField(dom, *data, field.get(), dom.AddElement(name, element));
            });
        });
    }
}

// Writes attributes, then the value, then the children, calling itself for each child. A null
// definition means that the field is not described; it and everything below it are then written
// under the names they were stored with.
void CTXmlDb::WriteDataField(IXmlDOM& dom, const CDField& field, CTField* definition,
                             xercesc::DOMElement* element) {
    if (!element)
        return;
    if (definition) {
        // Attribute names as the definition spells them: the reader looks them up so.
        for (const auto& attrib : definition->GetAttributes()) {
            // The field keeps its attributes under lower-case names, so the lookup uses that form
            // while the file gets the definition's spelling.
            const std::string key = ToLower(attrib->GetShortName());
            if (const std::string* value = field.GetAttributes().Lookup(key))
                dom.SetAttribute(element, attrib->GetShortName(), *value);
        }
    } else {
        field.GetAttributes().ForEach([&](const std::string& name, const std::string& value) {
            dom.SetAttribute(element, name, value);
        });
    }
    if (definition && definition->HasSyn())
        dom.SetAttribute(element, definition->GetSyn(), std::string(field.GetValue()));
    else
        AppendText(dom, element, std::string(field.GetValue()));
    const CDField::ChildMap* children = field.GetChildMap();
    if (!children)
        return;
    // Children in the order the definition gives their fields, under the names it spells.
    auto writeList = [&](const CDField::ChildList& list, CTField* sub, const std::string& name) {
        // A subfield can occur several times: three children under one name give three elements,
        // in the order of the list.
        for (const auto& child : list)
            WriteDataField(dom, *child, sub, dom.AddElement(name, element));
    };
    if (definition) {
        for (const auto& sub : definition->GetSubfields())
            if (const CDField::ChildList* list = children->Lookup(ToLower(sub->GetShortName())))
                writeList(*list, sub.get(), sub->GetShortName());
    }
    // Picks up the children that the definition does not describe; the FindField test keeps those
    // written above from appearing twice. Without a definition all children are written here.
    children->ForEach([&](const std::string& name, const CDField::ChildList& list) {
        if (!definition || !definition->FindField(name))
            writeList(list, nullptr, name);
    });
}

} // namespace TSLY::Services::Database
