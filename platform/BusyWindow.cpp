/*
 * Keeps the one installed window and lends a silent one while there is none. Each call looks it up
 * afresh, so replace it between scopes.
 */
#include "platform/BusyWindow.h"

namespace TSLY::Platform {

namespace {

class SilentBusyWindow : public IBusyWindow {
public:
    void Open(const std::string&, const std::string&) override {}
    void Close() override {}
};

IBusyWindow*& Installed() {
    static IBusyWindow* window = nullptr;
    return window;
}

} // namespace

void SetBusyWindow(IBusyWindow* window) {
    Installed() = window;
}

IBusyWindow& BusyWindow() {
    static SilentBusyWindow silent;
    return Installed() ? *Installed() : silent;
}

} // namespace TSLY::Platform
