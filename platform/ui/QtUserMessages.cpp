#include "platform/ui/QtUserMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

namespace TSLY::Platform {
namespace {

QWidget* Owner() {
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

// A box is only as wide as its text and buttons; a window manager then cuts a longer caption
// ("Vor… saly"). The box is widened to what the caption needs in a bold title font beside the
// title bar's icon and buttons.
void FitCaption(QMessageBox& box, const QString& caption) {
    QFont font = box.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    constexpr int TITLE_BAR_CONTROLS = 160;
    const int width = QFontMetrics(font).horizontalAdvance(caption) + TITLE_BAR_CONTROLS;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
}

QMessageBox::StandardButton Run(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    const QString title = QString::fromStdString(caption);
    // On the heap and guarded: a box raised during a load may lose its owner before it is answered.
    const QPointer<QMessageBox> box =
        new QMessageBox(icon, title, QString::fromStdString(text), buttons, Owner());
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    FitCaption(*box, title);
    const auto answer = static_cast<QMessageBox::StandardButton>(box->exec());
    delete box.data();
    return answer;
}

} // namespace

bool QtUserMessages::Show(MessageKind kind, const std::string& caption, const std::string& text) {
    switch (kind) {
    case MessageKind::Error:
        Run(QMessageBox::Critical, caption, text, QMessageBox::Ok);
        return false;
    case MessageKind::Warning:
        Run(QMessageBox::Warning, caption, text, QMessageBox::Ok);
        return false;
    case MessageKind::Information:
        Run(QMessageBox::Information, caption, text, QMessageBox::Ok);
        return false;
    case MessageKind::Question:
        return Run(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    return false;
}

Answer QtUserMessages::AskYesNoCancel(const std::string& caption, const std::string& text) {
    const auto button = Run(QMessageBox::Question, caption, text,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (button == QMessageBox::Yes)
        return Answer::Yes;
    return button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

} // namespace TSLY::Platform
