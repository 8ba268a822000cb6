#pragma once
// How the core asks the user for a file: the program installs its window implementation at
// start-up; tests install a scripted one. Without one, every choice is cancelled.
#include <string>

namespace TSLY::Platform {

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // filter: "Name (*.ext *.ext2)". False when the user cancelled.
    virtual bool ChooseOpen(const std::string& caption, const std::string& filter, std::string& path) = 0;
    virtual bool ChooseSave(const std::string& caption, const std::string& filter,
                            const std::string& suggested, std::string& path) = 0;
};

// Not owned; null restores the implementation that cancels every choice.
void SetFileChooser(IFileChooser* chooser);
IFileChooser& FileChooser();

} // namespace TSLY::Platform
