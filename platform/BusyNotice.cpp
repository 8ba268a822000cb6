#include "platform/BusyNotice.h"

namespace TSLY::Platform {
namespace {
class SilentNotice : public IBusyNotice {
public:
    void Show(const std::string&) override {}
    void Close() override {}
};
IBusyNotice* g_notice = nullptr;
} // namespace

void SetBusyNotice(IBusyNotice* notice) {
    g_notice = notice;
}

IBusyNotice& BusyNotice() {
    static SilentNotice fallback;
    return g_notice ? *g_notice : fallback;
}

} // namespace TSLY::Platform
