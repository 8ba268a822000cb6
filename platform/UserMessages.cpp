/*
 * Passes each box and question through a counting wrapper to the installed implementation, or to
 * standard error when none is set. The wrapper looks up its target on each call, so a reference
 * kept from UserMessages() follows later installations.
 */
#include "platform/UserMessages.h"

#include <iostream>

namespace TSLY::Platform {
namespace {
IUserMessages* g_messages = nullptr;
unsigned long g_shown = 0;

IUserMessages& Installed() {
    static StderrUserMessages fallback;
    return g_messages ? *g_messages : fallback;
}

// Counts what reaches the user on its way to the installed implementation.
class CountingUserMessages : public IUserMessages {
public:
    bool Show(MessageKind kind, const std::string& caption, const std::string& text) override {
        ++g_shown;
        return Installed().Show(kind, caption, text);
    }
    // Forwarded as its own call: the inherited default would go through Show and lose the
    // difference between No and Cancel.
    Answer AskYesNoCancel(const std::string& caption, const std::string& text) override {
        ++g_shown;
        return Installed().AskYesNoCancel(caption, text);
    }
};
} // namespace

bool StderrUserMessages::Show(MessageKind kind, const std::string& caption, const std::string& text) {
    static const char* const words[] = {"Error", "Warning", "Information", "Question"};
    std::cerr << caption << " - " << words[static_cast<int>(kind)] << ": " << text << '\n';
    return false;
}

void SetUserMessages(IUserMessages* messages) {
    g_messages = messages;
}

IUserMessages& UserMessages() {
    static CountingUserMessages counting;
    return counting;
}

unsigned long ShownMessageCount() {
    return g_shown;
}

} // namespace TSLY::Platform
