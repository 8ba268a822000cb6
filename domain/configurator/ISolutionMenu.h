#pragma once
// A menu as the solution profile edits it: entries found by their text, plain commands and
// popups inserted at a position, entries removed. The window layer implements it over its own
// menus; the profile decides what goes where without knowing them.
#include <string>

namespace TSLY::Domain::Configurator {

class ISolutionMenu {
public:
    virtual ~ISolutionMenu() = default;
    virtual int GetItemCount() const = 0;
    virtual std::string GetItemText(int position) const = 0;
    // The popup of the entry at the position, or none when the entry is a plain command.
    virtual ISolutionMenu* GetSubMenu(int position) = 0;
    virtual void InsertItem(int position, int commandId, const std::string& text) = 0;
    // Inserts a new, empty popup with the text and answers it; the menu that holds it owns it.
    virtual ISolutionMenu* InsertSubMenu(int position, const std::string& text) = 0;
    virtual void RemoveItem(int position) = 0;
    // Shows a changed menu bar again.
    virtual void Redraw() {}
};

} // namespace TSLY::Domain::Configurator
