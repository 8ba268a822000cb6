#pragma once
// A small modeless window that tells the user a long operation runs (the "Auto Connect"
// window). The program installs its window implementation at start-up; the core's default
// shows nothing.
#include <string>

namespace TSLY::Platform {

class IBusyWindow {
public:
    virtual ~IBusyWindow() = default;
    // Shows the window with its title and one centred line of text, drawn at once.
    virtual void Open(const std::string& title, const std::string& text) = 0;
    virtual void Close() = 0;
};

// Not owned; null restores the silent default.
void SetBusyWindow(IBusyWindow* window);
IBusyWindow& BusyWindow();

// Opens the window for the scope and closes it however the scope ends.
class BusyWindowScope {
public:
    BusyWindowScope(const std::string& title, const std::string& text) { BusyWindow().Open(title, text); }
    ~BusyWindowScope() { BusyWindow().Close(); }
    BusyWindowScope(const BusyWindowScope&) = delete;
    BusyWindowScope& operator=(const BusyWindowScope&) = delete;
};

} // namespace TSLY::Platform
