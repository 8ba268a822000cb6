#include "views/CExplorerDetailScrollView.h"

#include "document/CBriselDoc.h"
#include "domain/configurator/CConfiguration.h"
#include "presentation/ExplorerActions.h"
#include "views/CViewHintBridge.h"
#include "views/CheckedPicture.h"
#include "views/ScrollKeys.h"
#include "views/WhatIsThisAction.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace TSLY::Presentation::Views::Windows {

using namespace TSLY::Presentation::Detail;

CExplorerDetailScrollView::CExplorerDetailScrollView(QWidget* parent, CBriselDoc& document,
                                                     ConfigurationSource configuration)
    : QAbstractScrollArea(parent), m_document(document), m_configuration(std::move(configuration)),
      m_pHints(new CViewHintBridge(document, this)) {
    setObjectName(QStringLiteral("explorerDetail"));
    connect(m_pHints, &CViewHintBridge::Hint, this, &CExplorerDetailScrollView::OnUpdate);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    UpdateScrollBars();
    AddWhatIsThis(*this, [this] { OnCommand(Explorer::ID_WHAT_IS_DETAIL_SHEET); });
}

bool CExplorerDetailScrollView::OnCommand(int id) {
    return Explorer::RunWhatIsThis(id, {Explorer::ID_WHAT_IS_DETAIL_SHEET});
}

DetailSheet CExplorerDetailScrollView::CurrentSheet() const {
    auto* configuration = ShownConfiguration(m_configuration, m_document);
    if (!configuration)
        return {};
    return BuildDetailSheet(*configuration, configuration->GetSelected(), m_tab ? m_tab() : -1,
                            m_picked ? m_picked() : nullptr);
}

void CExplorerDetailScrollView::OnUpdate(long hint) {
    if ((hint & DETAIL_SHEET_HINTS) && isVisible())
        viewport()->update();
}

void CExplorerDetailScrollView::UpdateScrollBars() {
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, SHEET_WIDTH - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, std::max(0, SHEET_HEIGHT - page.height()));
    verticalScrollBar()->setPageStep(page.height());
}

void CExplorerDetailScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CExplorerDetailScrollView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
    const DetailSheet sheet = CurrentSheet();
    if (!sheet.component)
        return;
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.setPen(colours.color(QPalette::Text));
    int width = 0;
    if (!sheet.picture.empty())
        if (const std::string* bytes = m_document.GetBitmap(sheet.picture)) {
            const QImage picture = ForScheme(CheckedPicture(*bytes, sheet.picture), sheet.picture, colours);
            if (!picture.isNull()) {
                painter.drawImage(PICTURE_LEFT, PICTURE_TOP, picture);
                width = picture.width();
            }
        }
    QFont normal = font();
    normal.setPixelSize(12);
    QFont bold = normal;
    bold.setBold(true);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(bold);
    painter.drawText(
        QRect(QPoint(width + TITLE_LEFT, TITLE_TOP), QPoint(width + TITLE_RIGHT, TITLE_TOP + LINE_HEIGHT)),
        flags, QString::fromStdString(sheet.title));
    painter.setFont(normal);
    if (!sheet.header.empty())
        painter.drawText(
            QRect(QPoint(HEADER_LEFT, HEADER_TOP), QPoint(HEADER_RIGHT, HEADER_TOP + LINE_HEIGHT)), flags,
            QString::fromStdString(sheet.header));
    const QFontMetrics metrics(normal);
    for (const SheetLine& line : sheet.lines) {
        const QRect rect(QPoint(line.left, line.top), QPoint(LINE_RIGHT, line.top + LINE_HEIGHT));
        const QString figures = QString::fromStdString(line.figures);
        painter.drawText(rect, flags | Qt::AlignRight, figures);
        // A label too long for the line gives way to the figures.
        const int room =
            rect.width() - metrics.horizontalAdvance(figures) - metrics.horizontalAdvance(QLatin1Char(' '));
        painter.drawText(
            rect, flags | Qt::AlignLeft,
            metrics.elidedText(QString::fromStdString(line.label).trimmed(), Qt::ElideRight, room));
    }
}

void CExplorerDetailScrollView::keyPressEvent(QKeyEvent* event) {
    if (!ScrollByKey(*this, event->key()))
        QAbstractScrollArea::keyPressEvent(event);
}

QMenu* CExplorerDetailScrollView::CreateContextMenu(QWidget* parent) {
    // The connection types are listed for orientation: only "Power" is answered (by the window
    // that holds the sheet), and it follows the document's view mode; the others do nothing.
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("detailSheetMenu"));
    QMenu* types = menu->addMenu(tr("Connection Type"));
    const std::pair<const char*, int> entries[] = {
        {"Console", 32880}, {"Fibre Channel", 32882}, {"Power", Explorer::ID_SHEET_POWER},
        {"RIO", 32912},     {"SCSI", 32911},          {"Storage", 32881},
        {"Network", 32913}};
    for (const auto& [text, id] : entries) {
        QAction* action = types->addAction(QString::fromUtf8(text));
        action->setData(id);
        action->setEnabled(Explorer::IsExplorerFrameCommand(id) &&
                           Explorer::ExplorerFrameCommandEnabled(id, m_document.GetViewMode(),
                                                                 m_document.IsConfigurationEmpty()));
    }
    return menu;
}

void CExplorerDetailScrollView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace TSLY::Presentation::Views::Windows
