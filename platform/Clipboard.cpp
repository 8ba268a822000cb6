#include "platform/Clipboard.h"

namespace TSLY::Platform {
namespace {
IClipboard* g_clipboard = nullptr;
}

void SetClipboard(IClipboard* clipboard) {
    g_clipboard = clipboard;
}

IClipboard& Clipboard() {
    static NoClipboard fallback;
    return g_clipboard ? *g_clipboard : fallback;
}

} // namespace TSLY::Platform
