#pragma once
// File choosers of the program: Qt's file dialogs over the active window.
#include "platform/FileChooser.h"

#include <QString>
#include <QStringList>

namespace TSLY::Platform {

class QtFileChooser : public IFileChooser {
public:
    std::optional<FileChoice> Choose(const FileDialogRequest& request) override;

    // "Name (*.a)|*.a|Other (*.b)|*.b||" as Qt's "Name (*.a);;Other (*.b)".
    static QString QtFilter(const std::string& filter);
    // The extension of each entry's pattern ("a", "b"; empty for a pattern without one).
    static QStringList FilterSuffixes(const std::string& filter);
};

} // namespace TSLY::Platform
