#pragma once
// A small window without buttons that says the program is busy ("Building..."), shown while
// a long operation runs on the user-interface thread. The window layer installs its own.
#include <string>

namespace TSLY::Platform {

class IBusyNotice {
public:
    virtual ~IBusyNotice() = default;
    virtual void Show(const std::string& caption, const std::string& text) = 0;
    virtual void Close() = 0;
};

// Shows nothing.
class NoBusyNotice : public IBusyNotice {
public:
    void Show(const std::string&, const std::string&) override {}
    void Close() override {}
};

// Not owned; null restores the one that shows nothing.
void SetBusyNotice(IBusyNotice* notice);
IBusyNotice& BusyNotice();

// Shows the notice for as long as it lives.
class BusyScope {
public:
    BusyScope(const std::string& caption, const std::string& text) { BusyNotice().Show(caption, text); }
    ~BusyScope() { BusyNotice().Close(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace TSLY::Platform
