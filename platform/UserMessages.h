#pragma once
// How the core reaches the user: modal message boxes and yes/no questions. The program
// installs its window implementation at start-up; tests install a scripted one.
#include <string>

namespace TSLY::Platform {

enum class MessageKind { Error, Warning, Information, Question };
enum class Answer { Yes, No, Cancel };

class IUserMessages {
public:
    virtual ~IUserMessages() = default;
    // Shows one modal box captioned with the caption; true only for a question answered Yes.
    virtual bool Show(MessageKind kind, const std::string& caption, const std::string& text) = 0;
    // A Yes/No/Cancel question. Implementations without a Cancel answer Yes or, safely, Cancel.
    virtual Answer AskYesNoCancel(const std::string& caption, const std::string& text) {
        return Show(MessageKind::Question, caption, text) ? Answer::Yes : Answer::Cancel;
    }
};

// Writes every box to standard error and answers every question No.
class StderrUserMessages : public IUserMessages {
public:
    bool Show(MessageKind kind, const std::string& caption, const std::string& text) override;
};

// Not owned; null restores the standard-error implementation.
void SetUserMessages(IUserMessages* messages);
// Every box goes through here, to the installed implementation.
IUserMessages& UserMessages();
// How many boxes and questions were put before the user so far: a caller that tells of a refusal
// compares it with the count before the step, so that a refusal the rules already explained is
// not told twice.
unsigned long ShownMessageCount();

} // namespace TSLY::Platform
