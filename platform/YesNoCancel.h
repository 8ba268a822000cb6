#pragma once
// A question with Yes, No and Cancel ("Save changes to ...?"). The program installs its
// window implementation at start-up; tests install a scripted one.
#include <string>

namespace TSLY::Platform {

enum class Answer { Yes, No, Cancel };

class IYesNoCancel {
public:
    virtual ~IYesNoCancel() = default;
    virtual Answer Ask(const std::string& caption, const std::string& text) = 0;
};

// Not owned; null restores the default, which answers Cancel: without a window nothing is
// decided for the user.
void SetYesNoCancel(IYesNoCancel* question);
IYesNoCancel& YesNoCancel();

} // namespace TSLY::Platform
