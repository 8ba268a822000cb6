/*
 * Holds one process-wide pointer to the installed question and hands out a fallback that answers
 * Cancel for as long as that pointer is null.
 */
#include "platform/YesNoCancel.h"

namespace TSLY::Platform {
namespace {
IYesNoCancel* g_question = nullptr;

class CancelEverything : public IYesNoCancel {
public:
    Answer Ask(const std::string&, const std::string&) override { return Answer::Cancel; }
};
} // namespace

void SetYesNoCancel(IYesNoCancel* question) {
    g_question = question;
}

IYesNoCancel& YesNoCancel() {
    static CancelEverything fallback;
    return g_question ? *g_question : fallback;
}

} // namespace TSLY::Platform
