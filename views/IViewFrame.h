#pragma once
// What the views ask of the main window. The views sit below the window that hosts them, so they
// reach it only through this; the main window implements it.
class QAction;

namespace TSLY::Presentation::Views::Windows {

class IViewFrame {
public:
    virtual ~IViewFrame() = default;

    // The frame's action of a command, so that a view's menu entry or key runs and updates like
    // every other entry of it; none for a command it does not know.
    virtual QAction* Action(int id) = 0;
    // Asks every command's enabled and checked state anew.
    virtual void UpdateCommands() = 0;
    // A command the document runs itself, by its number.
    virtual void ExecuteDocumentCommand(int id) = 0;
    // Keys a view does not take: Insert adds the catalogue item, Delete deletes the selected
    // component; true when the key did something.
    virtual bool OnKeyDown(int key) = 0;

    // 0 none, 1 Configuration Mode, 2 Solution Mode.
    virtual int GetMode() const = 0;
    // The "&Quote" and "C&art" popups of the configuration window's menu, while their tab shows.
    virtual void EnableQuoteMenu(bool enable) = 0;
    virtual void EnableCartMenu(bool enable) = 0;

    // A double click on a component in a view: the wizard's pages when it is a server.
    virtual void ConfigureSelectedOnDoubleClick() = 0;
};

} // namespace TSLY::Presentation::Views::Windows
