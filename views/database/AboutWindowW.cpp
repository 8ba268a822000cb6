/*
 * Builds and keeps the single About dialog. GetInstance makes the window on first call, and the
 * constructor hands over to Initialize, which reads the texts, creates the controls and lays them
 * out. Nothing is read again afterwards, so changed texts appear only after Destroy and a new
 * GetInstance.
 */
#include "views/database/AboutWindowW.h"

#include "presentation/AboutTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace TSLY::Presentation::Views::NetDialogs {

// A QPointer turns null by itself when a parent widget deletes the dialog, so the next GetInstance
// builds a new one and does not return a dangling pointer.
QPointer<AboutWindowW> AboutWindowW::m_pInstance;

namespace {
// The room of the picture when its file is missing, so the texts keep their places.
constexpr int PICTURE_WIDTH = 405;
constexpr int PICTURE_HEIGHT = 280;
} // namespace

// The parent counts only for the call that creates the window; later calls return the existing one
// under its first parent.
AboutWindowW* AboutWindowW::GetInstance(QWidget* parent) {
    if (!m_pInstance)
        m_pInstance = new AboutWindowW(parent);
    return m_pInstance;
}

// Deleting null does nothing, so this may be called when no window was ever made, or twice.
void AboutWindowW::Destroy() {
    delete m_pInstance.data();
    m_pInstance = nullptr;
}

AboutWindowW::AboutWindowW(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Initialize();
}

void AboutWindowW::Initialize() {
    const CatalogDialogs::AboutTexts texts = CatalogDialogs::ReadAboutTexts();
    setWindowTitle(QString::fromUtf8(CatalogDialogs::AboutTexts::TITLE));

    // The controls join the window in this order (the order of its children); the layouts
    // below place them, the picture above the texts.
    m_pVersion = new QLabel(QString::fromStdString(texts.version), this);
    m_pEmail = new QLabel(QString::fromStdString(texts.support), this);
    m_pEmail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pAppName = new QLabel(QString::fromStdString(texts.applicationName), this);
    m_pAboutTxt = new QPlainTextEdit(QString::fromStdString(texts.advisor), this);
    m_pAboutTxt->setReadOnly(true);
    m_pAboutTxt->setFrameShape(QFrame::NoFrame);
    m_pAboutTxt->setFixedHeight(75);
    // Leaves the text area unfilled, so the advice appears on the dialog's own background like the
    // labels above it.
    m_pAboutTxt->viewport()->setAutoFillBackground(false);
    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setObjectName(QStringLiteral("OK_BUTTON"));
    m_pOk->setDefault(true);
    m_pPictureBox = new QLabel(this);
    m_pPictureBox->setObjectName(QStringLiteral("m_PictureBox"));
    const QPixmap picture(QString::fromStdString(texts.picturePath));
    // A pixmap is null when its file is missing or cannot be read. A loaded picture gives the
    // label its own size instead.
    if (picture.isNull())
        m_pPictureBox->setFixedSize(PICTURE_WIDTH, PICTURE_HEIGHT);
    else
        m_pPictureBox->setPixmap(picture);

    auto* layout = new QVBoxLayout(this);
    // No margins at the sides and top, so the picture reaches the window's edges; the texts get
    // their 5 pixels from the inner column.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(m_pPictureBox);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(5, 0, 5, 0);
    // The casts give the list one element type; with both QLabel and QPlainTextEdit pointers in it
    // the compiler could not deduce one.
    for (QWidget* widget : {static_cast<QWidget*>(m_pAppName), static_cast<QWidget*>(m_pVersion),
                            static_cast<QWidget*>(m_pEmail), static_cast<QWidget*>(m_pAboutTxt)})
        column->addWidget(widget);
    layout->addLayout(column);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addSpacing(10);
    layout->addLayout(buttons);
    // By default Tab follows the order of creation, which would reach the text before the button.
    setTabOrder(m_pOk, m_pAboutTxt);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace TSLY::Presentation::Views::NetDialogs
