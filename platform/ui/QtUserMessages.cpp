#include "platform/ui/QtUserMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace TSLY::Platform {
namespace {
QWidget* Owner() {
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}
} // namespace

bool QtUserMessages::Show(MessageKind kind, const std::string& caption, const std::string& text) {
    const QString title = QString::fromStdString(caption);
    const QString body = QString::fromStdString(text);
    switch (kind) {
    case MessageKind::Error:
        QMessageBox::critical(Owner(), title, body);
        return false;
    case MessageKind::Warning:
        QMessageBox::warning(Owner(), title, body);
        return false;
    case MessageKind::Information:
        QMessageBox::information(Owner(), title, body);
        return false;
    case MessageKind::Question:
        return QMessageBox::question(Owner(), title, body, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    return false;
}

Answer QtUserMessages::AskYesNoCancel(const std::string& caption, const std::string& text) {
    const auto button =
        QMessageBox::question(Owner(), QString::fromStdString(caption), QString::fromStdString(text),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

} // namespace TSLY::Platform
