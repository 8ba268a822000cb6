/*
 * Keeps the installed notice as a bare pointer, which must stay valid until replaced.
 */
#include "platform/BusyNotice.h"

namespace TSLY::Platform {
namespace {
IBusyNotice* g_notice = nullptr;
}

void SetBusyNotice(IBusyNotice* notice) {
    g_notice = notice;
}

IBusyNotice& BusyNotice() {
    static NoBusyNotice fallback;
    return g_notice ? *g_notice : fallback;
}

} // namespace TSLY::Platform
