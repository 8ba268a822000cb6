#include "platform/ui/QtFileChooser.h"

#include <QApplication>
#include <QFileDialog>

namespace TSLY::Platform {

bool QtFileChooser::ChooseOpen(const std::string& caption, const std::string& filter, std::string& path) {
    const QString chosen =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(caption), QString(),
                                     QString::fromStdString(filter));
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

bool QtFileChooser::ChooseSave(const std::string& caption, const std::string& filter,
                               const std::string& suggested, std::string& path) {
    const QString chosen =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(caption),
                                     QString::fromStdString(suggested), QString::fromStdString(filter));
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

} // namespace TSLY::Platform
