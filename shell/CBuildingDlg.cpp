/*
 * Shows a note under the wait cursor while work holds the thread. Show and Close are counted, so
 * nested steps share one window and one cursor, and each Show needs its own Close.
 */
#include "shell/CBuildingDlg.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace TSLY::Presentation::Shell {

CBuildingDlg::CBuildingDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("building"));
    setWindowTitle(QStringLiteral("Building..."));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_pText = new QLabel(this);
    m_pText->setMinimumWidth(480);
    m_pText->setWordWrap(true);
    layout->addWidget(m_pText);
}

void CBuildingDlg::Show(const std::string& caption, const std::string& text) {
    if (!caption.empty())
        setWindowTitle(QString::fromStdString(caption));
    m_pText->setText(QString::fromStdString(text));
    // Only the outermost Show sets the cursor; nested ones just change the text.
    if (m_nDepth++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    show();
    raise();
    // The step that follows keeps the thread busy: paint the note now.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CBuildingDlg::Close() {
    // A surplus Close is ignored, so the count stays at zero or above and no foreign cursor is
    // restored.
    if (m_nDepth == 0)
        return;
    if (--m_nDepth == 0) {
        hide();
        QApplication::restoreOverrideCursor();
    }
}

QString CBuildingDlg::GetText() const {
    return m_pText->text();
}

} // namespace TSLY::Presentation::Shell
