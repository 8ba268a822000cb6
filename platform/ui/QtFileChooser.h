#pragma once
// File choosers of the program: Qt's file dialogs over the active window.
#include "platform/FileChooser.h"

namespace TSLY::Platform {

class QtFileChooser : public IFileChooser {
public:
    bool ChooseOpen(const std::string& caption, const std::string& filter, std::string& path) override;
    bool ChooseSave(const std::string& caption, const std::string& filter, const std::string& suggested,
                    std::string& path) override;
};

} // namespace TSLY::Platform
