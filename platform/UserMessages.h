#pragma once
// How the core reaches the user: modal message boxes and yes/no questions. The program
// installs its window implementation at start-up; tests install a scripted one.
#include <string>

namespace TSLY::Platform {

enum class MessageKind { Error, Warning, Information, Question };

class IUserMessages {
public:
    virtual ~IUserMessages() = default;
    // Shows one modal box captioned with the caption; true only for a question answered Yes.
    virtual bool Show(MessageKind kind, const std::string& caption, const std::string& text) = 0;
};

// Writes every box to standard error and answers every question No.
class StderrUserMessages : public IUserMessages {
public:
    bool Show(MessageKind kind, const std::string& caption, const std::string& text) override;
};

// Not owned; null restores the standard-error implementation.
void SetUserMessages(IUserMessages* messages);
IUserMessages& UserMessages();

} // namespace TSLY::Platform
