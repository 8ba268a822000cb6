#pragma once
// A small captioned window with one progress bar, shown while a solution file is read on the
// user-interface thread. The window layer installs its window at start-up; the core's default
// shows nothing.
#include <string>

namespace TSLY::Platform {

class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;
    // Shows the window with its caption.
    virtual void Open(const std::string& caption) = 0;
    // The bar runs from lower to upper; each step advances it by upper / steps.
    virtual void SetRange(int lower, int upper, int steps) = 0;
    virtual void Step() = 0;
    virtual void Close() = 0;
};

// Not owned; null restores the silent default.
void SetProgressWindow(IProgressWindow* window);
IProgressWindow& ProgressWindow();

// Opens the window for the scope and closes it however the scope ends. A range without steps
// leaves the bar where it is.
class ProgressWindowScope {
public:
    explicit ProgressWindowScope(const std::string& caption) { ProgressWindow().Open(caption); }
    ~ProgressWindowScope() { ProgressWindow().Close(); }
    ProgressWindowScope(const ProgressWindowScope&) = delete;
    ProgressWindowScope& operator=(const ProgressWindowScope&) = delete;
    void SetRange(int lower, int upper, int steps) {
        m_bRanged = steps > 0;
        if (m_bRanged)
            ProgressWindow().SetRange(lower, upper, steps);
    }
    void Step() {
        if (m_bRanged)
            ProgressWindow().Step();
    }

private:
    bool m_bRanged = false;
};

} // namespace TSLY::Platform
