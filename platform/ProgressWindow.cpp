/*
 * Holds one process-wide pointer to the window in use and hands callers either that window or one
 * whose methods do nothing, so they need no null check before reporting progress.
 */
#include "platform/ProgressWindow.h"

namespace TSLY::Platform {

namespace {

class SilentProgressWindow : public IProgressWindow {
public:
    void Open(const std::string&) override {}
    void SetRange(int, int, int) override {}
    void Step() override {}
    void Close() override {}
};

IProgressWindow*& Installed() {
    static IProgressWindow* window = nullptr;
    return window;
}

} // namespace

void SetProgressWindow(IProgressWindow* window) {
    Installed() = window;
}

IProgressWindow& ProgressWindow() {
    static SilentProgressWindow silent;
    return Installed() ? *Installed() : silent;
}

} // namespace TSLY::Platform
