#include "database/CTMenu.h"

#include "database/CComponentEntry.h"
#include "database/CDatabase.h"
#include "database/CMenuEntry.h"
#include "database/CTBase.h"
#include "database/CTComponent.h"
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

namespace TSLY::Services::Database {

using TSLY::Platform::ToUtf8;
using TSLY::Platform::XStr;

namespace {

const XMLCh* Attribute(const xercesc::Attributes& attributes, const char* name) {
    return attributes.getValue(XStr(name).get());
}

std::string Text(const xercesc::Attributes& attributes, const char* name) {
    return ToUtf8(Attribute(attributes, name));
}

bool Flag(const xercesc::Attributes& attributes, const char* name) {
    return EqualsNoCase(Text(attributes, name), "true");
}
} // namespace

CTMenu::CTMenu(CDatabase* database) : m_pDb(database) {}

CTMenu::~CTMenu() {
    // Every node on the stack is the root or held by its parent.
    m_menuStack.clear();
    m_pRoot.reset();
}

void CTMenu::Fail(const std::string& text) {
    CBriselLog::GetInstance()->Log(LEVEL_ERROR, text);
    m_bLoadFailed = true;
}

bool CTMenu::GetIntAttribute(const XMLCh* value, int& result) {
    if (!value)
        return false;
    result = static_cast<int>(ParseLongC(ToUtf8(value)));
    return true;
}

bool CTMenu::LoadMenu(const std::string& directory) {
    CBriselLog::GetInstance()->LogFormat(LEVEL_INFO, "Loading menu started. path=[%s]", directory);
    const std::string file = TSLY::Platform::ResolvePathIgnoringCase(directory, "Menu.xml");
    static const CatalogueParseTexts kTexts{"CTMenu::LoadMenu parseFirst failed.File %s",
                                            "SaxParseException in CTMenu::LoadMenu:%s in line:%d, column:%d",
                                            "SaxParseException in CTMenu::LoadMenu:%s ",
                                            "SaxParseException in CTMenu::LoadMenu:%s ",
                                            "Error in CTMenu::LoadMenu"};
    m_bDump = EqualsNoCase(TSLY::Services::INIManager::CIni::GetInstance()->GetValue("TSLY_ini", "DUMP", "V"),
                           "true");
    m_bCustomPrices = m_pDb && m_pDb->FindTable("CustomPrices");
    bool result = false;
    try {
        TSLY::Platform::XercesScope scope;
        const CatalogueParse parse = ParseCatalogueFile(
            file, this, [this] { return m_bLoadFailed; }, kTexts);
        if (parse == CatalogueParse::FirstFailed)
            return false;
        result = parse == CatalogueParse::Done && !m_bLoadFailed;
    } catch (...) {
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
    const std::string element = ToUtf8(localName);
    if (EqualsNoCase(element, "DATABASE"))
        ProcessDatabase(attributes);
    else if (EqualsNoCase(element, "MENU"))
        ProcessMenuEntry(attributes);
    else if (EqualsNoCase(element, "ENTRY_ID"))
        ProcessEntry(attributes);
    else if (EqualsNoCase(element, "KEY"))
        AddEntry(attributes);
}

void CTMenu::endElement(const XMLCh*, const XMLCh* localName, const XMLCh*) {
    if (m_bLoadFailed)
        return;
    const std::string element = ToUtf8(localName);
    if (EqualsNoCase(element, "MENU")) {
        if (m_menuStack.empty())
            return;
        CMenuEntry* top = m_menuStack.back();
        m_menuStack.pop_back();
        // Folders left without parts do not appear; the root always stays.
        if (!top->HasChildren() && top->GetParent())
            top->GetParent()->RemoveChild(top);
    } else if (EqualsNoCase(element, "ENTRY_ID")) {
        m_bInEntry = false;
    }
}

void CTMenu::ProcessDatabase(const xercesc::Attributes& attributes) {
    m_strDescription = Text(attributes, "description");
    m_strCountryName = m_pDb ? m_pDb->GetCountryName() : std::string();
    if (!Attribute(attributes, "voltage")) {
        Fail("CTMenu:startElement Error retrieving voltage/iconID from main menu.");
        return;
    }
    if (m_pRoot) {
        // The tree has one root; a second would orphan the folders read so far.
        Fail("CTMenu:startElement second DATABASE element in the menu.");
        return;
    }
    int icon = 0;
    GetIntAttribute(Attribute(attributes, "iconIdx"), icon);
    m_pRoot = std::make_unique<CMenuEntry>(m_strCountryName, icon);
    m_pRoot->SetDescription(m_strDescription);
    m_menuStack.push_back(m_pRoot.get());
}

void CTMenu::ProcessMenuEntry(const xercesc::Attributes& attributes) {
    const std::string description = Text(attributes, "description");
    const std::string displayText = Text(attributes, "displayText");
    int icon = 0;
    if (!GetIntAttribute(Attribute(attributes, "iconIdx"), icon)) {
        CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR,
                                             "CTMenu::ProcessMenuEntry iconID does not exist for menu %s[%s]",
                                             description.c_str(), displayText.c_str());
        m_bLoadFailed = true;
        return;
    }
    auto menu = std::make_unique<CMenuEntry>(displayText, icon);
    menu->SetDescription(description);
    const XMLCh* withdrawnDescription = Attribute(attributes, "withdrawnDescription");
    menu->SetWithdrawnDescription(withdrawnDescription ? ToUtf8(withdrawnDescription) : displayText);
    menu->SetWithdrawnParent(Flag(attributes, "withdrawnParent"));
    menu->SetWithdrawnHide(Flag(attributes, "withdrawnHide"));
    menu->SetTop(Flag(attributes, "top"));
    menu->SetDefault(Flag(attributes, "default"));
    if (const XMLCh* tid = Attribute(attributes, "tid")) {
        const std::string text = ToUtf8(tid);
        menu->SetTid(&text);
    }
    int withdrawnIcon = icon;
    GetIntAttribute(Attribute(attributes, "withdrawnIconIdx"), withdrawnIcon);
    menu->SetWithdrawnIconIndex(withdrawnIcon);

    CMenuEntry* raw = menu.get();
    CMenuEntry* parent = nullptr;
    if (!m_menuStack.empty())
        parent = m_menuStack.back();
    else if (m_pRoot)
        parent = m_pRoot.get();
    if (parent) {
        menu->SetParent(parent);
        parent->AddChild(std::move(menu));
    } else {
        m_pRoot = std::move(menu);
    }
    m_menuStack.push_back(raw);
}

void CTMenu::ProcessEntry(const xercesc::Attributes& attributes) {
    const std::string name = Trim(Text(attributes, "file"));
    if (name.empty()) {
        Fail("CTMenu::ProcessEntry entry without file attribute.");
        return;
    }
    m_bInEntry = true;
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
    m_pKey = key;
    m_strTableName = name;
    m_usedTables.insert(ToLower(name));
}

bool CTMenu::UsesTable(const std::string& name) const {
    return m_usedTables.count(ToLower(name)) != 0;
}

void CTMenu::AddEntry(const xercesc::Attributes& attributes) {
    if (!m_bInEntry || !m_pKey) {
        Fail("CTMenu::AddEntry key found without entry parent.");
        return;
    }
    if (m_menuStack.empty()) {
        Fail("CTMenu::AddEntry key found without menu parent.");
        return;
    }
    const std::string value = Text(attributes, "v");
    CTXmlBase* row = m_pKey->FindFirst(value);
    if (!row) {
        if (m_bDump)
            CBriselLog::GetInstance()->LogPrintf(LEVEL_WARNING,
                                                 "CTMenu::AddEntry record [%s] not found in table %s",
                                                 value.c_str(), m_strTableName.c_str());
        return;
    }
    std::string field = Text(attributes, "pnType");
    if (field.empty())
        field = "pn";
    if (!row->HasField(field) || row->GetValue(field).empty())
        return;
    auto* component = dynamic_cast<CTComponent*>(row);
    if (!component) {
        CBriselLog::GetInstance()->LogPrintf(LEVEL_ERROR,
                                             "CTMenu::AddEntry record [%s] is not CTComponent in table %s",
                                             value.c_str(), m_strTableName.c_str());
        m_bLoadFailed = true;
        return;
    }

    bool withdrawn = false;
    const std::string active = row->GetValue(m_strActiveField);
    if (EqualsNoCase(active, "true") && row->HasField("wdfmDate")) {
        const std::string date = row->GetValue("wdfmDate");
        if (!m_pDb->IsComponentActive(date)) {
            if (m_pDb->IsComponentRemoved(date))
                return;
            row->AddValue(m_strActiveField, "false");
            withdrawn = true;
        }
    } else if (EqualsNoCase(active, "false")) {
        withdrawn = true;
    }

    auto entry = std::make_unique<CComponentEntry>(component);
    SetEntryTexts(entry.get(), field);
    if (withdrawn)
        AddWithdrawn(std::move(entry));
    else
        m_menuStack.back()->AddChild(std::move(entry));
}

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
        const bool isRoot = node == m_pRoot.get();
        if (node->IsWithdrawnHide() && !node->IsWithdrawnParent() && !isRoot) {
            node = node->GetParent();
            continue;
        }
        auto folder =
            std::make_unique<CMenuEntry>(node->GetWithdrawnDescription(), node->GetWithdrawnIconIndex());
        folder->SetWithdrawn(true);
        folder->SetWithdrawnHide(true);
        folder->SetWithdrawnParent(node->IsWithdrawnParent());
        folder->SetTid(node->GetTid());
        if (auto* menu = dynamic_cast<CMenuEntry*>(item.get()))
            menu->SetParent(folder.get());
        folder->AddChild(std::move(item));
        node->SetWithdrawnMenu(folder.get());
        if (node->IsWithdrawnParent() || isRoot) {
            folder->SetParent(node);
            node->AddChild(std::move(folder));
            return;
        }
        item = std::move(folder);
        node = node->GetParent();
    }
    CBriselLog::GetInstance()->LogPrintf(
        LEVEL_ERROR, "CTMenu::AddEntry %s Withdrawn menu could not be added.Description=%s",
        item->GetName().c_str(), item->GetDescription().c_str());
    m_bLoadFailed = true;
}

void CTMenu::SetEntryTexts(CComponentEntry* entry, std::string fieldName) {
    if (fieldName.empty())
        fieldName = "pn";
    const int type = fieldName == "sbbpn" ? 2 : fieldName == "pn" ? 1 : 0;
    entry->SetPnType(type);
    CTBase* row = entry->GetTemplate();
    if (m_bCustomPrices) {
        entry->SetPartNumberText(row->GetPartNumber(type));
        entry->SetDescriptionText(row->GetName());
    } else {
        entry->SetDescriptionText(row->GetValue("desc"));
        entry->SetPartNumberText(row->GetValue(fieldName));
    }
}

void CTMenu::warning(const xercesc::SAXParseException& e) {
    LogParseProblem(3, e);
}

void CTMenu::error(const xercesc::SAXParseException& e) {
    LogParseProblem(4, e);
    m_bLoadFailed = true;
}

void CTMenu::fatalError(const xercesc::SAXParseException& e) {
    LogParseProblem(5, e);
    m_bLoadFailed = true;
}

} // namespace TSLY::Services::Database
