/*
 * Reads Menu.xml through SAX callbacks and builds the tree of folders and parts from it. DATABASE
 * makes the root, MENU opens a folder on the stack, ENTRY_ID chooses the table whose primary key
 * is searched, and KEY turns one row of that table into a part of the folder on top of the stack.
 * Withdrawn parts go to separate folders that are made when first needed. The tables must be
 * loaded before the menu, since keys are looked up while parsing. The first failure sets
 * m_bLoadFailed, after which the element callbacks do nothing and the load returns false.
 */
#include "database/CTMenu.h"

#include "database/CComponentEntry.h"
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "database/CTComponent.h"
#include "database/CTDdl.h"
#include "database/CTKey.h"
#include "database/CatalogueReader.h"
#include "database/ITableDb.h"
#include "database/TableGrammarResolver.h"
#include "database/TextUtil.h"
#include "foundation/CBriselLog.h"
#include "foundation/CIni.h"
#include "platform/AppInfo.h"
#include "platform/XercesScope.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <algorithm>
#include <typeinfo>

namespace TSLY::Services::Database {

using TSLY::Platform::NameIsNoCase;
using TSLY::Platform::ToUtf8;

namespace {

// Element and attribute names are compared and looked up in the parser's own text, so that
// no name is converted per element.
const XMLCh* Attribute(const xercesc::Attributes& attributes, const XMLCh* name) {
    // Null when the element lacks the attribute; callers use this to tell a missing attribute from
    // an empty one.
    return attributes.getValue(name);
}

std::string Text(const xercesc::Attributes& attributes, const XMLCh* name) {
    return ToUtf8(Attribute(attributes, name));
}

bool Flag(const xercesc::Attributes& attributes, const XMLCh* name) {
    return NameIsNoCase(Attribute(attributes, name), "true");
}

// ReadValue recognises this name by its address, not by its text, so reads of "active" must pass
// this very object.
const std::string kActive = "active";
const std::string kWithdrawalDate = "wdfmDate";
const std::string kDescription = "desc";
const std::string kPartNumber = "pn";
const std::string kOfferedIcon = "iconidx";
const std::string kWithdrawnIcon = "iconidxw";
const std::string kExpress = "xprs";
const std::string kNoText;
// The value positions of IconTypes: a name not looked up yet, and one the definition lacks.
constexpr int kNotLookedUp = -1;
// Kept apart from kNotLookedUp so that a name the definition lacks is searched for once and not
// again for each row.
constexpr int kAbsent = -2;
} // namespace

// The database may be null: an ENTRY_ID then finds no table and fails the load.
CTMenu::CTMenu(CDatabase* database) : m_pDb(database) {}

CTMenu::~CTMenu() {
    // Every node on the stack is the root or held by its parent.
    m_menuStack.clear();
    m_pRoot.reset();
}

// Does not throw or stop the parser, so the caller has to return by itself; the element callbacks
// then pass over the rest of the file.
void CTMenu::Fail(const std::string& text) {
    CBriselLog::GetInstance()->Log(LEVEL_ERROR, text);
    m_bLoadFailed = true;
}

// Leaves result untouched when the attribute is missing, so a value set beforehand serves as the
// default.
bool CTMenu::GetIntAttribute(const XMLCh* value, int& result) {
    if (!value)
        return false;
    result = static_cast<int>(ParseLongC(ToUtf8(value)));
    return true;
}

// The root of an earlier call is not cleared here, so a DATABASE element read by a second call on
// the same object would be refused.
bool CTMenu::LoadMenu(const std::string& directory) {
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "Loading menu started. path=[%s]", directory);
    const std::string file = TSLY::Platform::ResolvePathIgnoringCase(directory, "Menu.xml");
    static const CatalogueParseTexts kTexts{"CTMenu::LoadMenu parseFirst failed.File %s",
                                            "SaxParseException in CTMenu::LoadMenu:%s in line:%d, column:%d",
                                            "SaxParseException in CTMenu::LoadMenu:%s ",
                                            "SaxParseException in CTMenu::LoadMenu:%s ",
                                            "Error in CTMenu::LoadMenu"};
    // Decides whether AddEntry logs the keys for which the table has no row.
    m_bDump = EqualsNoCase(TSLY::Services::INIManager::CIni::GetInstance()->GetValue("TSLY_ini", "DUMP", "V"),
                           "true");
    m_bCustomPrices = m_pDb && m_pDb->FindTable("CustomPrices");
    // Cleared first, so that a load without the table does not go on with the key of an earlier
    // one.
    m_pCustomNames = nullptr;
    if (m_pDb)
        if (ITableDb* custom = CDatabase::GetInstance()->FindTable("CustomPrices"))
            m_pCustomNames = custom->GetPrimaryKey();
    // The cached positions are tied to a definition by its address alone. Starting afresh keeps a
    // new definition at a reused address from being read with old positions.
    m_iconTypes = IconTypes();
    bool result = false;
    try {
        TSLY::Platform::XercesScope scope;
        const CatalogueParse parse = ParseCatalogueFile(file, this, m_bLoadFailed, kTexts);
        if (parse == CatalogueParse::FirstFailed)
            return false;
        // The parser can reach the end of a well-formed file whose content a callback has refused,
        // so both conditions are needed.
        result = parse == CatalogueParse::Done && !m_bLoadFailed;
    } catch (...) {
        // Whatever a callback throws ends here as a failed load; the part of the tree built so far
        // stays in m_pRoot.
        CBriselLog::GetInstance()->Log(LEVEL_FATAL, "Error in CTMenu::LoadMenu");
        result = false;
    }
    CBriselLog::GetInstance()->Log(LEVEL_INFO, "Loading menu end.");
    return result;
}

void CTMenu::startElement(const XMLCh*, const XMLCh* localName, const XMLCh*,
                          const xercesc::Attributes& attributes) {
    if (m_bLoadFailed)
        return;
    if (NameIsNoCase(localName, "KEY"))
        AddEntry(attributes);
    else if (NameIsNoCase(localName, "ENTRY_ID"))
        ProcessEntry(attributes);
    else if (NameIsNoCase(localName, "MENU"))
        ProcessMenuEntry(attributes);
    else if (NameIsNoCase(localName, "DATABASE"))
        ProcessDatabase(attributes);
}

void CTMenu::endElement(const XMLCh*, const XMLCh* localName, const XMLCh*) {
    if (m_bLoadFailed)
        return;
    if (NameIsNoCase(localName, "ENTRY_ID")) {
        // Only the flag is reset. The key and the table name stay, so a following ENTRY_ID for the
        // same table needs no new lookup.
        m_bInEntry = false;
    } else if (NameIsNoCase(localName, "MENU")) {
        if (m_menuStack.empty())
            return;
        CMenuEntry* top = m_menuStack.back();
        // Popped before the folder may be removed below, so that the stack holds no pointer to a
        // folder its parent has given up.
        m_menuStack.pop_back();
        // Parts come only to open folders and their withdrawn folders.
        top->ShrinkChildren();
        if (CMenuEntry* withdrawn = top->GetWithdrawnMenu())
            withdrawn->ShrinkChildren();
        // Folders left without parts do not appear; the root always stays.
        if (!top->HasChildren() && top->GetParent())
            top->GetParent()->RemoveChild(top);
    } else if (NameIsNoCase(localName, "DATABASE") && m_pRoot) {
        // The root is not popped: it stays at the bottom of the stack, and each MENU takes off
        // only the folder it pushed.
        m_pRoot->ShrinkChildren();
        if (CMenuEntry* withdrawn = m_pRoot->GetWithdrawnMenu())
            withdrawn->ShrinkChildren();
    }
}

void CTMenu::ProcessDatabase(const xercesc::Attributes& attributes) {
    m_strDescription = Text(attributes, u"description");
    m_strCountryName = m_pDb ? m_pDb->GetCountryName() : std::string();
    // Only the presence of the attribute is required; its value is not used here.
    if (!Attribute(attributes, u"voltage")) {
        Fail("CTMenu:startElement Error retrieving voltage/iconID from main menu.");
        return;
    }
    if (m_pRoot) {
        // The tree has one root; a second would orphan the folders read so far.
        Fail("CTMenu:startElement second DATABASE element in the menu.");
        return;
    }
    // Unlike a MENU, the root may lack iconIdx and then gets icon 0.
    int icon = 0;
    GetIntAttribute(Attribute(attributes, u"iconIdx"), icon);
    m_pRoot = std::make_unique<CMenuEntry>(m_strCountryName, icon);
    m_pRoot->SetDescription(m_strDescription);
    m_menuStack.push_back(m_pRoot.get());
}

void CTMenu::ProcessMenuEntry(const xercesc::Attributes& attributes) {
    const std::string description = Text(attributes, u"description");
    const std::string displayText = Text(attributes, u"displayText");
    int icon = 0;
    if (!GetIntAttribute(Attribute(attributes, u"iconIdx"), icon)) {
        CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR,
                                             "CTMenu::ProcessMenuEntry iconID does not exist for menu %s[%s]",
                                             description.c_str(), displayText.c_str());
        m_bLoadFailed = true;
        return;
    }
    auto menu = std::make_unique<CMenuEntry>(displayText, icon);
    menu->SetDescription(description);
    // Only a missing attribute falls back to the display text; one that is present but empty stays
    // empty.
    const XMLCh* withdrawnDescription = Attribute(attributes, u"withdrawnDescription");
    menu->SetWithdrawnDescription(withdrawnDescription ? ToUtf8(withdrawnDescription) : displayText);
    menu->SetWithdrawnParent(Flag(attributes, u"withdrawnParent"));
    menu->SetWithdrawnHide(Flag(attributes, u"withdrawnHide"));
    menu->SetTop(Flag(attributes, u"top"));
    menu->SetDefault(Flag(attributes, u"default"));
    if (const XMLCh* tid = Attribute(attributes, u"tid")) {
        const std::string text = ToUtf8(tid);
        menu->SetTid(&text);
    }
    // Preset with the normal icon as the fallback: iconIdx 12 without withdrawnIconIdx gives 12
    // for both.
    int withdrawnIcon = icon;
    GetIntAttribute(Attribute(attributes, u"withdrawnIconIdx"), withdrawnIcon);
    menu->SetWithdrawnIconIndex(withdrawnIcon);

    // Taken before the move, which empties menu. The folder itself stays where it is on the heap,
    // so the pointer remains good for the stack.
    CMenuEntry* raw = menu.get();
    // Usually the open folder is the parent. The stack is empty while a root exists once a MENU
    // that became the root has closed; later top-level folders then go under it. With neither,
    // this folder becomes the root, and a DATABASE element after it is refused.
    CMenuEntry* parent = nullptr;
    if (!m_menuStack.empty())
        parent = m_menuStack.back();
    else if (m_pRoot)
        parent = m_pRoot.get();
    if (parent) {
        // Both later climbs depend on this link: endElement uses it to drop an empty folder,
        // AddWithdrawn to find the next folder up.
        menu->SetParent(parent);
        parent->AddChild(std::move(menu));
    } else {
        m_pRoot = std::move(menu);
    }
    m_menuStack.push_back(raw);
}

void CTMenu::ProcessEntry(const xercesc::Attributes& attributes) {
    const std::string name = Trim(Text(attributes, u"file"));
    if (name.empty()) {
        Fail("CTMenu::ProcessEntry entry without file attribute.");
        return;
    }
    m_bInEntry = true;
    // Entries for one table often follow each other; the key found for the last one is still the
    // right one.
    if (m_pKey && EqualsNoCase(name, m_strTableName))
        return;
    ITableDb* table = m_pDb ? m_pDb->FindTable(name) : nullptr;
    if (!table) {
        CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR, "CTMenu::ProcessEntry table %s was not found.",
                                             name.c_str());
        m_bLoadFailed = true;
        return;
    }
    CTKey* key = table->GetPrimaryKey();
    if (!key) {
        CBriselLog::GetInstance()->LogPrintf(
            LEVEL_ERROR, "CTMenu::ProcessEntry table %s does not have primary key.", name.c_str());
        m_bLoadFailed = true;
        return;
    }
    // Key and name change together, and only after both lookups have succeeded, so the name always
    // tells which table the key belongs to.
    m_pKey = key;
    m_strTableName = name;
    // Names are kept in lower case and once each; UsesTable lowers its argument in the same way,
    // so the two must change together.
    std::string lower = ToLower(name);
    if (std::find(m_usedTables.begin(), m_usedTables.end(), lower) == m_usedTables.end())
        m_usedTables.push_back(std::move(lower));
}

// True for a table that an ENTRY_ID has opened, even when none of its keys became a part.
bool CTMenu::UsesTable(const std::string& name) const {
    return std::find(m_usedTables.begin(), m_usedTables.end(), ToLower(name)) != m_usedTables.end();
}

// Looks the key up, reads the part's number, settles whether the part is offered, withdrawn or
// left out, and then builds its entry. A key without a row, a row without a number and a removed
// part are passed over without failing the load; a key outside an entry or a folder fails it.
void CTMenu::AddEntry(const xercesc::Attributes& attributes) {
    if (!m_bInEntry || !m_pKey) {
        Fail("CTMenu::AddEntry key found without entry parent.");
        return;
    }
    if (m_menuStack.empty()) {
        Fail("CTMenu::AddEntry key found without menu parent.");
        return;
    }
    const XMLCh* key = Attribute(attributes, u"v");
    // The length of a null text must not be asked for, so a missing attribute is given length 0.
    // The member string is reused to save an allocation per key.
    ToUtf8(key, key ? std::char_traits<XMLCh>::length(key) : 0, m_strValue);
    const std::string& value = m_strValue;
    CTXmlBase* row = m_pKey->FindFirst(value);
    if (!row) {
        if (m_bDump)
            CBriselLog::GetInstance()->LogPrintf(LEVEL_WARNING,
                                                 "CTMenu::AddEntry record [%s] not found in table %s",
                                                 value.c_str(), m_strTableName.c_str());
        return;
    }
    // Names the field that holds the number; missing or empty means "pn".
    const XMLCh* pnType = Attribute(attributes, u"pnType");
    const bool ownField = pnType && *pnType;
    if (ownField)
        ToUtf8(pnType, std::char_traits<XMLCh>::length(pnType), m_strField);
    const std::string& field = ownField ? m_strField : kPartNumber;
    // A row without the field has no text under it, except through the attribute of a data
    // field that a dotted name reads.
    if (field.find('.') != std::string::npos && !row->HasField(field))
        return;
    CTComponent* component = AsComponent(row);
    const bool isPartNumber = field == kPartNumber;
    if (component) {
        KnowDefinition(component);
        int byName = kNotLookedUp; // another field than "pn" is looked up by its name
        // Kept apart: storing a text in the row below may move the row's own texts.
        m_strNumber.assign(ReadValue(component, isPartNumber ? m_iconTypes.partNumber : byName, field));
    } else {
        m_strNumber = row->GetValue(field);
    }
    const std::string& number = m_strNumber;
    if (number.empty())
        return;
    // Tested after the number on purpose or not, the order counts: a row of another class without
    // a number is skipped above, and only one with a number fails the load.
    if (!component) {
        CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR,
                                             "CTMenu::AddEntry record [%s] is not CTComponent in table %s",
                                             value.c_str(), m_strTableName.c_str());
        m_bLoadFailed = true;
        return;
    }

    // With active "true" the date decides: still active means offered, removed means no entry at
    // all, and anything between means withdrawn. With "false" the part is withdrawn and the date
    // is not read. Any other text, an empty one included, leaves the part offered.
    bool withdrawn = false;
    bool withdrawnByDate = false;
    const std::string_view active = ReadValue(component, m_iconTypes.active, kActive);
    if (EqualsNoCase(active, "true")) {
        // Without a withdrawal date the text is empty: the part stays offered.
        const std::string date(ReadValue(component, m_iconTypes.withdrawalDate, kWithdrawalDate));
        // The database cannot be null here, because m_pKey was found through it.
        if (!m_pDb->IsComponentActive(date)) {
            if (m_pDb->IsComponentRemoved(date))
                return;
            // This changes the table's row, not just the menu: a later KEY for the same row reads
            // "false" and takes the branch below without looking at the date.
            row->AddValue(kActive, "false");
            withdrawn = withdrawnByDate = true;
        }
    } else if (EqualsNoCase(active, "false")) {
        withdrawn = true;
    }

    const int type = field == "sbbpn" ? 2 : isPartNumber ? 1 : 0;
    // The row's texts no longer change: what is read from here on is viewed in place.
    const std::string_view description = ReadValue(component, m_iconTypes.description, kDescription);
    // The "pn" just read is the part number the name is looked up by; else it is read there.
    const std::string_view name = PartName(component, description, type == 1 ? number : kNoText);
    // The picture follows the row's active text as it reads now.
    const bool showWithdrawn =
        withdrawn &&
        (!withdrawnByDate || EqualsNoCase(ReadValue(component, m_iconTypes.active, kActive), "false"));
    // If the row still does not read "false" after the change above, the part goes to the
    // withdrawn folder but keeps its offered icon.
    const int icon = IconIndex(component, showWithdrawn);
    std::unique_ptr<CComponentEntry> entry;
    if (m_bCustomPrices) {
        // The description is the name (the user's own when there is one). The number of the
        // "pn" or "sbbpn" field is the one just read; any other field shows the usual number.
        if (type == 1)
            entry = CComponentEntry::Make(component, name, icon, number, name);
        else if (type == 2)
            entry = CComponentEntry::Make(component, name, icon, "SBB-" + number, name);
        else
            entry = CComponentEntry::Make(component, name, icon, component->GetPartNumber(0), name);
    } else {
        // The description is the row's own here, and the number goes in as read: a "sbbpn" of 42
        // is passed as "42", where the branch above passes "SBB-42".
        entry = CComponentEntry::Make(component, name, icon, number, description);
    }
    entry->SetPnType(type);
    if (withdrawn)
        AddWithdrawn(std::move(entry));
    else
        m_menuStack.back()->AddChild(std::move(entry));
}

// The "xprs" text must be exactly "true"; unlike the "active" text it is compared with regard to
// case. An empty key means that the part number was not read beforehand.
std::string_view CTMenu::PartName(const CTComponent* component, std::string_view description,
                                  const std::string& key) {
    return component->ShownName(m_pCustomNames, key, description,
                                ReadValue(component, m_iconTypes.express, kExpress) == "true", m_strName);
}

// The row must not be null, since typeid reads its class through the pointer.
CTComponent* CTMenu::AsComponent(CTXmlBase* row) {
    // The rows of a table are mostly of one class: its answer is kept.
    const std::type_info& type = typeid(*row);
    if (!m_pRowType || *m_pRowType != type) {
        // Keeping the address is sound because type_info objects live until the program ends.
        m_pRowType = &type;
        m_bRowIsComponent = dynamic_cast<CTComponent*>(row) != nullptr;
    }
    // The unchecked cast holds because the kept answer came from a dynamic_cast on a row of
    // exactly this class.
    return m_bRowIsComponent ? static_cast<CTComponent*>(row) : nullptr;
}

// Must run before ReadValue is given one of the cached positions, since these are valid for one
// definition only. The known flag is needed because a row's definition may be null, which would
// otherwise look the same as nothing cached yet.
void CTMenu::KnowDefinition(const CTBase* row) {
    if (m_iconTypes.known && m_iconTypes.ddl == row->GetDdl())
        return;
    const auto isInt = [row](const std::string& field) {
        const int type = row->GetFieldType(field);
        return type == 1 || type == 2;
    };
    // Drops the positions found under the former definition; here they could point to other
    // fields.
    m_iconTypes = IconTypes();
    m_iconTypes.ddl = row->GetDdl();
    m_iconTypes.known = true;
    m_iconTypes.offeredIsInt = isInt(kOfferedIcon);
    m_iconTypes.withdrawnIsInt = isInt(kWithdrawnIcon);
}

std::string_view CTMenu::ReadValue(const CTBase* row, int& position, const std::string& name) {
    // While the menu loads, only the life cycle stores a text, under "active": another name the
    // definition lacks stays absent, and "active" is looked up again until it has a position.
    if (position == kNotLookedUp && row->GetDdl()) {
        position = row->GetDdl()->GetFieldPosition(name);
        if (position < 0 && &name != &kActive)
            position = kAbsent;
    }
    // Both negative marks are passed on as -1, so kAbsent never leaves this class and the name is
    // handed over for the read.
    return row->ValueViewAt(position < 0 ? kNotLookedUp : position, name, m_strScratch);
}

int CTMenu::IconIndex(const CTBase* row, bool withdrawn) {
    // Costs just a comparison when the definition is unchanged; the type flags and positions used
    // below are right only for this row's definition.
    KnowDefinition(row);
    const std::string& field = withdrawn ? kWithdrawnIcon : kOfferedIcon;
    if (!(withdrawn ? m_iconTypes.withdrawnIsInt : m_iconTypes.offeredIsInt))
        // Refuses the text as any typed read of the field does.
        return static_cast<const CTXmlBase*>(row)->GetIntValue(field);
    // An absent field reads empty, and so 0.
    return static_cast<int>(
        ParseLongC(ReadValue(row, withdrawn ? m_iconTypes.withdrawnIcon : m_iconTypes.offeredIcon, field)));
}

// Climbs from the open folder, and item is whatever still needs a place: first the part, later a
// withdrawn folder around it. Take plain folders A in the root and B in A. The first withdrawn
// part of B gets a folder for B, which goes into a new one for A, which goes into a new one under
// the root. The second part of B finds B's withdrawn folder at once and the climb ends there.
void CTMenu::AddWithdrawn(std::unique_ptr<CComponentEntry> entry) {
    std::unique_ptr<CBaseEntry> item = std::move(entry);
    CMenuEntry* node = m_menuStack.back();
    while (node) {
        if (CMenuEntry* folder = node->GetWithdrawnMenu()) {
            if (auto* menu = dynamic_cast<CMenuEntry*>(item.get()))
                menu->SetParent(folder);
            folder->AddChild(std::move(item));
            return;
        }
        // The root takes a withdrawn folder whatever its flags say, which gives the climb an end.
        const bool isRoot = node == m_pRoot.get();
        if (node->IsWithdrawnHide() && !node->IsWithdrawnParent() && !isRoot) {
            node = node->GetParent();
            continue;
        }
        // Named and pictured by the withdrawn texts of the folder it stands for, not by those of
        // the part.
        auto folder =
            std::make_unique<CMenuEntry>(node->GetWithdrawnDescription(), node->GetWithdrawnIconIndex());
        folder->SetWithdrawn(true);
        folder->SetWithdrawnHide(true);
        folder->SetWithdrawnParent(node->IsWithdrawnParent());
        folder->SetTid(node->GetTid());
        if (auto* menu = dynamic_cast<CMenuEntry*>(item.get()))
            menu->SetParent(folder.get());
        folder->AddChild(std::move(item));
        // Only a plain pointer is kept here; the folder is owned by the node it is added to. A
        // folder with nothing but withdrawn parts can thus be dropped by endElement while its
        // withdrawn counterpart lives on further up.
        node->SetWithdrawnMenu(folder.get());
        if (node->IsWithdrawnParent() || isRoot) {
            folder->SetParent(node);
            node->AddChild(std::move(folder));
            return;
        }
        // The new folder, with the part inside, is now what the next folder up has to take in.
        item = std::move(folder);
        node = node->GetParent();
    }
    // Reached only when the climb runs out of parents without meeting the root.
    CBriselLog::GetInstance()->LogPrintf(
        LEVEL_ERROR, "CTMenu::AddEntry %s Withdrawn menu could not be added.Description=%s",
        item->GetName().c_str(), item->GetDescription().c_str());
    m_bLoadFailed = true;
}

// A warning is just logged; the load can still succeed.
void CTMenu::warning(const xercesc::SAXParseException& e) {
    LogParseProblem(3, e);
}

// Ends the load as a fatal error does, even where the parser could go on: the tree is not extended
// any further and LoadMenu returns false.
void CTMenu::error(const xercesc::SAXParseException& e) {
    LogParseProblem(4, e);
    m_bLoadFailed = true;
}

void CTMenu::fatalError(const xercesc::SAXParseException& e) {
    LogParseProblem(5, e);
    m_bLoadFailed = true;
}

} // namespace TSLY::Services::Database
