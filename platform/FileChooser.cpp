#include "platform/FileChooser.h"

namespace TSLY::Platform {
namespace {
IFileChooser* g_chooser = nullptr;
}

void SetFileChooser(IFileChooser* chooser) {
    g_chooser = chooser;
}

IFileChooser& FileChooser() {
    static CancellingFileChooser fallback;
    return g_chooser ? *g_chooser : fallback;
}

} // namespace TSLY::Platform
