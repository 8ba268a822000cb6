#include "platform/UserMessages.h"

#include <iostream>

namespace TSLY::Platform {
namespace {
IUserMessages* g_messages = nullptr;
}

bool StderrUserMessages::Show(MessageKind kind, const std::string& caption, const std::string& text) {
    static const char* const words[] = {"Error", "Warning", "Information", "Question"};
    std::cerr << caption << " - " << words[static_cast<int>(kind)] << ": " << text << '\n';
    return false;
}

void SetUserMessages(IUserMessages* messages) {
    g_messages = messages;
}

IUserMessages& UserMessages() {
    static StderrUserMessages fallback;
    return g_messages ? *g_messages : fallback;
}

} // namespace TSLY::Platform
