/*
 * Shows a validation report as formatted text in one window that lives for the whole process.
 * Install creates the window and registers a viewer with CValidator; each report then goes through
 * ShowMessages, which stores a copy, rebuilds the pane from it and shows the window. The style
 * word of a line alone decides its indents, colour and weight. Closing only hides the window, so
 * it is ready for the next report until Uninstall removes it.
 */
#include "domain/rules/ui/CValidationReportDlg.h"

#include "foundation/CMessageList.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace TSLY::Presentation::Views::Dialogs {

using Domain::Configurator::CValidator;

namespace {

// Returned by reference so that Install can fill the holder and Uninstall can empty it. It is null
// outside that span.
std::unique_ptr<CValidationReportDlg>& Window() {
    static std::unique_ptr<CValidationReportDlg> window;
    return window;
}

QString Text(const std::string& text) {
    return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.size()));
}

// Paragraph indents in steps of the pane's indent width: start, right and first-line offset.
void SetIndents(QTextCursor& cursor, int start, int right, int offset) {
    // With the pane's indent width of 16, a start of 2 gives 32; a right of 1 gives a margin of 10
    // and an offset of 3 a first line moved in by 30.
    QTextBlockFormat block;
    block.setIndent(start);
    block.setRightMargin(right * 10.0);
    block.setTextIndent(offset * 10.0);
    cursor.mergeBlockFormat(block);
}

} // namespace

CValidationReportDlg::CValidationReportDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Validation Report"));
    // Not modal, so the user can work in the other windows while the report stays open.
    setModal(false);
    resize(710, 465);
    // The child widgets get this dialog as parent, so Qt deletes them with it and the raw pointers
    // need no delete.
    m_pClose = new QPushButton(QStringLiteral("Close"), this);
    m_pClose->setDefault(true);
    m_pRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    // Starts disabled, and SetRefreshAction does not change that; enabling it is done through
    // RefreshButton().
    m_pRefresh->setEnabled(false);
    m_pBuild = new QPushButton(QStringLiteral("Build"), this);
    m_pBuild->setEnabled(false);
    m_pConnections = new QPushButton(QStringLiteral("Go and make connections..."), this);
    m_pPane = new QTextEdit(this);
    m_pPane->setReadOnly(true);
    m_pPane->setLineWrapMode(QTextEdit::NoWrap);
    m_pPane->document()->setIndentWidth(16);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_pClose, m_pRefresh, m_pBuild, m_pConnections})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 7, 1, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_pPane, 1);

    connect(m_pClose, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_pRefresh, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a button without an action does nothing.
        if (m_onRefresh)
            m_onRefresh();
    });
    connect(m_pConnections, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onConnections)
            m_onConnections();
    });
}

void CValidationReportDlg::ShowMessages(const CValidator::Report& report) {
    // Has to come before FillMessages, which reads the stored copy and not the argument.
    m_report = report;
    FillMessages();
    show();
}

void CValidationReportDlg::FillMessages() {
    m_pPane->clear();
    QTextCursor cursor(m_pPane->document());
    const QColor windowText = palette().color(QPalette::WindowText);
    QTextCharFormat plain;
    plain.setForeground(windowText);
    // A window that shows nothing reads as a failure: a report the rules wrote nothing into says so.
    bool written = false;
    for (const CValidator::ReportLine& line : m_report) {
        // Starts afresh from the plain format for each line, so that bold, underline or colour
        // does not run on into the next one.
        QTextCharFormat format = plain;
        QString text = Text(line.text);
        if (line.style == "CATEGORY") {
            // insertBlock() without arguments takes over the current paragraph's format. The
            // indents set here therefore also hold for the new paragraph, and an empty one is left
            // above the heading.
            SetIndents(cursor, 0, 1, 0);
            cursor.insertBlock();
            format.setForeground(QColor(0, 0, 255));
            format.setFontWeight(QFont::Bold);
            format.setFontUnderline(true);
            cursor.insertText(text, format);
        } else if (line.style == "SUBCATEGORY") {
            SetIndents(cursor, 1, 1, 0);
            cursor.insertBlock();
            format.setFontWeight(QFont::Bold);
            cursor.insertText(text, format);
            // Together with the block inserted at the end of the loop, this leaves an empty
            // paragraph below the subheading.
            cursor.insertBlock();
        } else if (line.style == "MESSAGE_ARROW") {
            SetIndents(cursor, 2, 1, 3);
            cursor.insertText(QStringLiteral("-> ") + text, format);
        } else if (line.style == "WARNING") {
            SetIndents(cursor, 2, 1, 0);
            std::string title;
            CMessageList::GetInstance()->GetMessage("ERR_MSG_WARNING_TITLE", title);
            format.setForeground(QColor(255, 0, 0));
            format.setFontWeight(QFont::Bold);
            cursor.insertText(Text(title) + QStringLiteral(": ") + text, format);
        } else if (line.style == "MESSAGE_TITLE") {
            SetIndents(cursor, 2, 1, 0);
            format.setFontWeight(QFont::Bold);
            cursor.insertText(text, format);
            cursor.insertBlock();
        } else if (line.style == "MESSAGE") {
            SetIndents(cursor, 2, 1, 0);
            cursor.insertText(text, format);
        } else {
            // An unknown style gives only an empty paragraph, and its text is not shown. The
            // continue skips the written flag, so a report made up only of such lines still ends
            // with the default message.
            cursor.insertBlock(QTextBlockFormat(), plain);
            continue;
        }
        written = true;
        // The default block format stops the indents of this line from carrying over to the next.
        cursor.insertBlock(QTextBlockFormat(), plain);
    }
    if (!written) {
        std::string nothing;
        CMessageList::GetInstance()->GetMessage("INF_MSG_DEFVALIDATION", nothing);
        SetIndents(cursor, 0, 1, 0);
        cursor.insertText(Text(nothing), plain);
        cursor.insertBlock(QTextBlockFormat(), plain);
    }
    SetIndents(cursor, 0, 0, 0);
}

void CValidationReportDlg::Install() {
    // A repeated call keeps the existing window and only registers the viewer again. As Qt
    // requires for any widget, the QApplication must exist by now.
    if (!Window())
        Window() = std::make_unique<CValidationReportDlg>();
    // The lambda looks the window up at each call and does not test for null, so the viewer may be
    // registered only while the window exists.
    CValidator::SetReportViewer([](const CValidator::Report& report) { Window()->ShowMessages(report); });
}

void CValidationReportDlg::Uninstall() {
    // The viewer goes first, so that no report can reach a window that has been destroyed. Call
    // this while the QApplication still exists, or the static holder would destroy the widget only
    // at process exit.
    CValidator::SetReportViewer(nullptr);
    Window().reset();
}

// Null before Install and after Uninstall. The holder keeps ownership, so the caller must not
// delete the result.
CValidationReportDlg* CValidationReportDlg::Instance() {
    return Window().get();
}

} // namespace TSLY::Presentation::Views::Dialogs
