#pragma once
// What the current solution offers: the menu entries it adds to or removes from the program's
// menus, the interface elements it enables, and its application modes and configuration areas
// with their defaults, all read from the solution's entry in "solution_ini". A solution that
// the settings do not list is answered from their first entry.
#include <memory>
#include <string>
#include <vector>

namespace TSLY::Domain::Component {
class CConfigArea;
class IModelContext;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {

class ISolutionMenu;

struct CSolutionMenuItem {
    std::string strDesc;
    std::string strEnabled;
    std::string strMenuId;
    std::string strLocation;
};

struct CSolutionSubMenu {
    std::string strDesc;
    std::string strCreate;
    std::string strEnabled;
    std::string strLocation;
    std::vector<CSolutionMenuItem> items;
};

struct CSolutionMenu {
    std::string strDesc;
    std::string strEnabled;
    std::string strMenuId;
    std::string strType;
    std::vector<CSolutionMenuItem> items;
    std::vector<CSolutionSubMenu> subMenus;
};

class CSolutionCtr {
public:
    // Entries of one kind beyond this many are not read.
    static constexpr std::size_t MAX_ENTRIES = 20;
    // Interface elements the program asks about.
    enum UIElement {
        UI_QUOTE_REPORT = 0,
        UI_MODE_TOOLBAR = 1,
        UI_WIZARD = 2,
        UI_FIND_A_PART = 3,
        UI_DATABASE_WINDOW = 4,
        UI_ACCESS_LEVEL = 5
    };

    static CSolutionCtr* GetInstance();
    static void Destroy();

    // The document whose configuration and unconfigured area the default area is taken from.
    void SetDocument(Component::IModelContext* document) { m_pDocument = document; }
    // Reads the menu records of the current solution again.
    void Reload();
    const std::vector<CSolutionMenu>& GetMenuRecords() const { return m_menus; }

    // Applies the records to the main menu bar.
    void UpdateMenus(ISolutionMenu& menuBar) const;
    // Applies the records of one menu resource to a context menu about to be shown.
    void CustomizeMenu(ISolutionMenu& menu, int menuId) const;

    // True unless the solution lists the element as not enabled.
    bool IsValidUIElement(int elementId) const;
    bool IsApplicationModeSupported(int mode) const;
    // 0 when the solution names none.
    int GetDefaultApplicationMode() const;
    bool IsConfigAreaSupported(int areaCode) const;
    // The suite (0) or floor (1) of the document's current configuration, or its unconfigured
    // area (2); none for any other default or without a document.
    Component::CConfigArea* GetDefaultConfigArea() const;

private:
    CSolutionCtr() = default;
    static void InsertItems(ISolutionMenu& popup, const std::vector<CSolutionMenuItem>& items);
    static void InsertSubMenus(ISolutionMenu& popup, const std::vector<CSolutionSubMenu>& subMenus);

    static CSolutionCtr* m_pInstance;
    std::vector<CSolutionMenu> m_menus;
    Component::IModelContext* m_pDocument = nullptr;
};

} // namespace TSLY::Domain::Configurator
