/*
 * Keeps the one chooser the program has installed and falls back on one that cancels each request,
 * so callers get a usable reference without testing for null.
 */
#include "platform/FileChooser.h"

namespace TSLY::Platform {
namespace {
class CancellingChooser : public IFileChooser {
public:
    bool ChooseOpen(const std::string&, const std::string&, std::string&) override { return false; }
    bool ChooseSave(const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
};
IFileChooser* g_chooser = nullptr;
} // namespace

void SetFileChooser(IFileChooser* chooser) {
    // Only the pointer is kept, so the chooser must outlive its use here.
    g_chooser = chooser;
}

IFileChooser& FileChooser() {
    static CancellingChooser fallback;
    return g_chooser ? *g_chooser : fallback;
}

} // namespace TSLY::Platform
