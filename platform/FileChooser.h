#pragma once
// How the core asks the user for a file: the open and save dialogs. The program installs its
// window implementation at start-up; tests install a scripted one.
#include <optional>
#include <string>

namespace TSLY::Platform {

struct FileChoice {
    std::string path;    // the full path chosen
    int filterIndex = 1; // the filter entry chosen, from 1
};

struct FileDialogRequest {
    bool open = true;
    std::string title;            // caption; empty for the standard one
    std::string defaultExtension; // without the dot
    std::string filter;           // "Name (*.ext)|*.ext|...||"
    std::string initialName;
    bool mustExist = false; // open: the file; save: its folder
};

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // None when the user cancelled.
    virtual std::optional<FileChoice> Choose(const FileDialogRequest& request) = 0;
};

// Without a window there is no one to ask: every dialog counts as cancelled.
class CancellingFileChooser : public IFileChooser {
public:
    std::optional<FileChoice> Choose(const FileDialogRequest& /*request*/) override { return std::nullopt; }
};

// Not owned; null restores the cancelling implementation.
void SetFileChooser(IFileChooser* chooser);
IFileChooser& FileChooser();

} // namespace TSLY::Platform
