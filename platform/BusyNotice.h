#pragma once
// A small modeless note ("Building...") that the core shows while a long step runs on the one
// user-interface thread (auto-connect, reloading a configuration). The program installs its
// window; without one nothing is shown.
#include <string>

namespace TSLY::Platform {

class IBusyNotice {
public:
    virtual ~IBusyNotice() = default;
    virtual void Show(const std::string& text) = 0;
    virtual void Close() = 0;
};

// Not owned; null restores the one that shows nothing.
void SetBusyNotice(IBusyNotice* notice);
IBusyNotice& BusyNotice();

// Shows the note for a scope; every exit closes it.
class BusyScope {
public:
    explicit BusyScope(const std::string& text) { BusyNotice().Show(text); }
    ~BusyScope() { BusyNotice().Close(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace TSLY::Platform
