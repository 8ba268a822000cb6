/*
 * Turns the current solution's entry in the settings into menu edits and into answers about
 * interface elements, modes and areas. Reload copies the menu part into records in m_menus;
 * UpdateMenus and CustomizeMenu then apply those records through ISolutionMenu, so both do nothing
 * until Reload has run. The other queries go to the settings entry on each call and do not depend
 * on Reload. Menu entries are matched by their text, which makes that text the key between
 * settings and menus and lets the insertions be repeated without doubling entries.
 */
#include "domain/configurator/CSolutionCtr.h"

#include "domain/component/CConfigArea.h"
#include "domain/component/CFloor.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IModelContext.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/ISolutionMenu.h"
#include "foundation/CIni.h"
#include "platform/XercesScope.h"

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace TSLY::Domain::Configurator {

using Services::INIManager::CIni;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

const char* const DOCUMENT = "solution_ini";

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts are needed because tolower is undefined for a negative char, which bytes of UTF-8 text can
// be.
bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A number of the settings; text that is no number reads as 0.
int ToNumber(const std::string& text) {
    // from_chars skips no white space itself, so it is skipped here. It stops at the first
    // character that is no digit: " 12px" reads as 12, while "+5", "abc" and a number too large
    // for int read as 0.
    int value = 0;
    const char* begin = text.data();
    while (begin != text.data() + text.size() && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc())
        return 0;
    return value;
}

// A null element and a missing attribute both give empty text, so callers cannot tell an absent
// attribute from an empty one.
std::string Attribute(const DOMElement* element, const char* name) {
    return element ? TSLY::Platform::ToUtf8(element->getAttribute(TSLY::Platform::XStr(name).get()))
                   : std::string();
}

// The element children of the parent with the name, in order.
std::vector<DOMElement*> Children(const DOMElement* parent, const char* name) {
    std::vector<DOMElement*> out;
    if (!parent)
        return out;
    const TSLY::Platform::XStr wanted(name);
    // Only direct children are looked at, not deeper elements of the same name. The node type
    // check passes over text and comments between the elements and is what makes the cast valid.
    for (DOMNode* node = parent->getFirstChild(); node; node = node->getNextSibling())
        if (node->getNodeType() == DOMNode::ELEMENT_NODE &&
            xercesc::XMLString::equals(node->getNodeName(), wanted.get()))
            out.push_back(static_cast<DOMElement*>(node));
    return out;
}

// The entry of the current solution; the first entry when none carries its name.
DOMElement* FindSolutionEntry() {
    // The entry is looked up anew for each query, while m_menus keeps what the last Reload read.
    // After a change of the current solution, Reload has to run before the menus follow it. Null
    // comes back when there is no SOLUTION node at all, which Children accepts as a parent without
    // children.
    CIni* ini = CIni::GetInstance();
    const std::string current = ini->GetValue(DOCUMENT, "CURRENT_SOLUTION", "V");
    xercesc::DOMNodeList* nodes = ini->GetNodes(DOCUMENT, "SOLUTION");
    if (!nodes || nodes->getLength() == 0)
        return nullptr;
    for (XMLSize_t i = 0; i < nodes->getLength(); ++i) {
        auto* entry = static_cast<DOMElement*>(nodes->item(i));
        if (EqualsNoCase(Attribute(entry, "V"), current))
            return entry;
    }
    return static_cast<DOMElement*>(nodes->item(0));
}

// Only the first location element counts; without one the location is empty, which InsertItems and
// InsertSubMenus treat differently.
std::string Location(const DOMElement* element, const char* child) {
    const std::vector<DOMElement*> locations = Children(element, child);
    return locations.empty() ? std::string() : Attribute(locations.front(), "SUB_MENU");
}

std::vector<CSolutionMenuItem> ReadItems(const DOMElement* parent, const char* name) {
    std::vector<CSolutionMenuItem> items;
    for (const DOMElement* element : Children(parent, name)) {
        // Counts the elements read, enabled or not: with a limit of 20, the 21st and later ones
        // are dropped without notice.
        if (items.size() == CSolutionCtr::MAX_ENTRIES)
            break;
        items.push_back({Attribute(element, "DESC"), Attribute(element, "ENABLED"),
                         Attribute(element, "MENU_ID"), Location(element, "ITEM_LOCATION")});
    }
    return items;
}

// True when some entry of some group lists the value.
bool IsListed(const char* group, const char* entry, int value) {
    // A solution without the group lists nothing, so the answer is false. An entry whose V is no
    // number reads as 0 and therefore matches the value 0.
    for (const DOMElement* groupElement : Children(FindSolutionEntry(), group))
        for (const DOMElement* element : Children(groupElement, entry))
            if (ToNumber(Attribute(element, "V")) == value)
                return true;
    return false;
}

// Only the first group's DEFAULT counts. A missing group, a missing attribute and text that is no
// number all give 0, the same as a default that really is 0.
int ReadDefault(const char* group) {
    const std::vector<DOMElement*> groups = Children(FindSolutionEntry(), group);
    return groups.empty() ? 0 : ToNumber(Attribute(groups.front(), "DEFAULT"));
}

// The position of the first entry whose text equals the text without regard to case, or -1.
int FindEntry(const ISolutionMenu& menu, const std::string& text) {
    for (int i = 0; i < menu.GetItemCount(); ++i)
        if (EqualsNoCase(menu.GetItemText(i), text))
            return i;
    return -1;
}

} // namespace

CSolutionCtr* CSolutionCtr::m_pInstance = nullptr;

// The instance is made at the first call and starts without menu records and without a document.
CSolutionCtr* CSolutionCtr::GetInstance() {
    if (!m_pInstance)
        m_pInstance = new CSolutionCtr;
    return m_pInstance;
}

// Pointers handed out by GetInstance are invalid afterwards. A later GetInstance makes a fresh
// instance, which needs SetDocument and Reload again.
void CSolutionCtr::Destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void CSolutionCtr::Reload() {
    // Clearing first makes a repeated call replace the records instead of appending to them.
    // References to single records taken through GetMenuRecords end here.
    m_menus.clear();
    for (const DOMElement* settings : Children(FindSolutionEntry(), "MENU_SETTINGS_INFO"))
        for (const DOMElement* element : Children(settings, "MENU")) {
            CSolutionMenu menu{Attribute(element, "DESC"),
                               Attribute(element, "ENABLED"),
                               Attribute(element, "MENU_ID"),
                               Attribute(element, "TYPE"),
                               {},
                               {}};
            menu.items = ReadItems(element, "MENU_ITEM");
            for (const DOMElement* sub : Children(element, "SUB_MENU")) {
                // The limit applies to the sub-menus of one menu; the number of menus itself is
                // not limited.
                if (menu.subMenus.size() == MAX_ENTRIES)
                    break;
                CSolutionSubMenu subMenu{Attribute(sub, "DESC"), Attribute(sub, "CREATE"),
                                         Attribute(sub, "ENABLED"), Location(sub, "SUB_MENU_LOCATION"),
                                         ReadItems(sub, "SUB_MENU_ITEM")};
                menu.subMenus.push_back(std::move(subMenu));
            }
            m_menus.push_back(std::move(menu));
        }
}

void CSolutionCtr::InsertItems(ISolutionMenu& popup, const std::vector<CSolutionMenuItem>& items) {
    // Items are placed only behind an existing entry, so an empty popup offers no place for them.
    if (popup.GetItemCount() == 0)
        return;
    for (const CSolutionMenuItem& item : items) {
        // Skipping an entry that is already there keeps a repeated run from inserting it twice.
        if (item.strEnabled != "true" || FindEntry(popup, item.strDesc) >= 0)
            continue;
        // The location is searched again for each item, because earlier insertions move positions
        // and may themselves be the location. With "Open" at 0 and "Save" at 1, an item located at
        // "Open" goes to position 1; a second item naming "Open" also goes to 1, ahead of the
        // first. An item whose location is not found is skipped.
        const int location = FindEntry(popup, item.strLocation);
        if (location >= 0)
            popup.InsertItem(location + 1, ToNumber(item.strMenuId), item.strDesc);
    }
}

// The records form a path, not a list of siblings: once a record's popup is found or created,
// current moves into it, and the following records are looked up and inserted inside that popup.
// Nothing moves back up, so the order of the records matters.
void CSolutionCtr::InsertSubMenus(ISolutionMenu& popup, const std::vector<CSolutionSubMenu>& subMenus) {
    ISolutionMenu* current = &popup;
    for (const CSolutionSubMenu& subMenu : subMenus) {
        const int entry = FindEntry(*current, subMenu.strDesc);
        bool fill = false;
        // This ends the whole call, not just this record, so the records after it are not applied
        // again either.
        if (subMenu.strCreate == "true" && entry >= 0)
            return; // inserted by an earlier run
        if (subMenu.strCreate == "false" && subMenu.strEnabled == "true" && entry >= 0) {
            // An entry that is a plain command has no popup to enter; current then stays where it
            // was for the next record.
            ISolutionMenu* existing = current->GetSubMenu(entry);
            if (!existing)
                continue;
            current = existing;
            fill = true;
        } else if (subMenu.strCreate == "true" && subMenu.strEnabled == "true") {
            // A popup whose location is not found is appended at the end and gets no items, yet it
            // becomes current for the records that follow.
            const int location = FindEntry(*current, subMenu.strLocation);
            ISolutionMenu* created = current->InsertSubMenu(
                location >= 0 ? location + 1 : current->GetItemCount(), subMenu.strDesc);
            if (!created)
                continue;
            current = created;
            fill = location >= 0;
        }
        if (!fill)
            continue;
        for (std::size_t i = 0; i < subMenu.items.size(); ++i) {
            const CSolutionMenuItem& item = subMenu.items[i];
            if (item.strEnabled != "true" || FindEntry(*current, item.strDesc) >= 0)
                continue;
            // An item without a location goes to its own index in the record, cut to the number of
            // entries: index 3 in a popup with one entry becomes position 1, the end. A location
            // that is named but not found leaves -1, and the item is skipped.
            int position = -1;
            if (item.strLocation.empty()) {
                position = std::min(static_cast<int>(i), current->GetItemCount());
            } else if (const int location = FindEntry(*current, item.strLocation); location >= 0) {
                position = location + 1;
            }
            if (position >= 0)
                current->InsertItem(position, ToNumber(item.strMenuId), item.strDesc);
        }
    }
}

void CSolutionCtr::UpdateMenus(ISolutionMenu& menuBar) const {
    for (const CSolutionMenu& record : m_menus) {
        // The type decides which of the record's two lists is applied; a record of any other type
        // is ignored.
        const bool items = record.strType == "item_container";
        const bool subMenus = record.strType == "menu_container";
        if (!items && !subMenus)
            continue;
        const int entry = FindEntry(menuBar, record.strDesc);
        ISolutionMenu* popup = entry >= 0 ? menuBar.GetSubMenu(entry) : nullptr;
        if (!popup)
            continue;
        // The flag is compared exactly: "true" inserts, "false" removes, and any other text leaves
        // the popup as it is.
        if (record.strEnabled == "true") {
            if (items)
                InsertItems(*popup, record.items);
            else
                InsertSubMenus(*popup, record.subMenus);
        } else if (record.strEnabled == "false") {
            if (items) {
                // Only items marked "false" themselves are removed. Each is searched by text right
                // before its removal, since every removal shifts the positions behind it.
                for (const CSolutionMenuItem& item : record.items)
                    if (item.strEnabled == "false")
                        if (const int found = FindEntry(*popup, item.strDesc); found >= 0)
                            popup->RemoveItem(found);
            } else {
                for (const CSolutionSubMenu& subMenu : record.subMenus) {
                    // Only popups that the solution does not create itself are handled here.
                    if (subMenu.strCreate != "false")
                        continue;
                    const int found = FindEntry(*popup, subMenu.strDesc);
                    if (found < 0)
                        continue;
                    // All listed items are removed from the popup, whatever their own enabled flag
                    // says. This comes before the removal of the popup's entry, because sub is
                    // reached through that entry.
                    if (ISolutionMenu* sub = popup->GetSubMenu(found))
                        for (const CSolutionMenuItem& item : subMenu.items)
                            if (const int at = FindEntry(*sub, item.strDesc); at >= 0)
                                sub->RemoveItem(at);
                    if (subMenu.strEnabled == "false")
                        popup->RemoveItem(found);
                }
            }
            menuBar.Redraw();
        }
    }
}

void CSolutionCtr::CustomizeMenu(ISolutionMenu& menu, int menuId) const {
    for (const CSolutionMenu& record : m_menus) {
        // Records are chosen by id here, not by text as in UpdateMenus, and all records with the
        // id are applied. The record's own type and enabled flag are not consulted; those of its
        // items and sub-menus are.
        if (ToNumber(record.strMenuId) != menuId)
            continue;
        InsertItems(menu, record.items);
        InsertSubMenus(menu, record.subMenus);
    }
}

bool CSolutionCtr::IsValidUIElement(int elementId) const {
    for (const DOMElement* info : Children(FindSolutionEntry(), "UI_ELEMENTS_INFO"))
        for (const DOMElement* element : Children(info, "ELEMENT"))
            if (ToNumber(Attribute(element, "ELEMENT_ID")) == elementId)
                return Attribute(element, "ENABLED") == "true";
    return true;
}

bool CSolutionCtr::IsApplicationModeSupported(int mode) const {
    return IsListed("APPLICATION_MODES", "MODE", mode);
}

int CSolutionCtr::GetDefaultApplicationMode() const {
    return ReadDefault("APPLICATION_MODES");
}

bool CSolutionCtr::IsConfigAreaSupported(int areaCode) const {
    return IsListed("CONFIG_AREAS", "CONFIG_AREA", areaCode);
}

Component::CConfigArea* CSolutionCtr::GetDefaultConfigArea() const {
    // A document given by SetDocument takes precedence over the active one.
    Component::IModelContext* document = m_pDocument ? m_pDocument : Component::IModelContext::GetActive();
    if (!document)
        return nullptr;
    CConfiguration* configuration = document->GetConfiguration();
    // A solution without a default reads as 0 and so gets the suite. The suite and the floor need
    // a current configuration; the unconfigured area does not.
    switch (ReadDefault("CONFIG_AREAS")) {
    case 0:
        return configuration ? configuration->GetSuite() : nullptr;
    case 1:
        return configuration ? configuration->GetFloor() : nullptr;
    case 2:
        return document->GetUnConfigured();
    default:
        return nullptr;
    }
}

} // namespace TSLY::Domain::Configurator
