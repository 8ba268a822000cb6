#pragma once
// Message boxes and questions of the program: modal Qt boxes over the active window.
#include "platform/UserMessages.h"

namespace TSLY::Platform {

class QtUserMessages : public IUserMessages {
public:
    bool Show(MessageKind kind, const std::string& caption, const std::string& text) override;
    Answer AskYesNoCancel(const std::string& caption, const std::string& text) override;
};

} // namespace TSLY::Platform
