#pragma once
// File dialogs without a desktop: each dialog takes the next path (with its filter entry) and keeps
// the request; a dialog is cancelled once the paths run out.
#include "platform/FileChooser.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace TSLY::Test {

class ScriptedFileChooser : public TSLY::Platform::IFileChooser {
public:
    ScriptedFileChooser() { TSLY::Platform::SetFileChooser(this); }
    ~ScriptedFileChooser() override { TSLY::Platform::SetFileChooser(nullptr); }
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

    std::optional<TSLY::Platform::FileChoice>
    Choose(const TSLY::Platform::FileDialogRequest& request) override {
        requests.push_back(request);
        if (paths.empty())
            return std::nullopt;
        TSLY::Platform::FileChoice choice{paths.front(), filter};
        paths.pop_front();
        return choice;
    }

    std::deque<std::string> paths;
    int filter = 1;
    std::vector<TSLY::Platform::FileDialogRequest> requests;
};

} // namespace TSLY::Test
