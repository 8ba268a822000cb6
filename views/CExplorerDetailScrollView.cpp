/*
 * Paints a sheet of texts and a picture for the selected component of the shown configuration.
 * Nothing is cached: CurrentSheet builds the sheet from the document, the selected tab and the
 * picked component each time it is needed, and Place turns it into coordinates. Scroll bar ranges
 * and painting both go through these two, so they agree on size. A document hint first recomputes
 * the ranges and then repaints, while a right click opens a menu of connection types.
 */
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
    // Painting shifts everything by the bar values, so a move of either bar has to repaint the
    // viewport.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    // The tab and picked sources are still unset here, so this first pass works with tab -1 and no
    // picked component.
    UpdateScrollBars();
    AddWhatIsThis(*this, [this] { OnCommand(Explorer::ID_WHAT_IS_DETAIL_SHEET); });
}

bool CExplorerDetailScrollView::OnCommand(int id) {
    return Explorer::RunWhatIsThis(id, {Explorer::ID_WHAT_IS_DETAIL_SHEET});
}

// Without a configuration the result is an empty sheet. Callers test its component before they
// place or paint anything. The two callbacks are optional: a missing tab source counts as -1 and a
// missing picked source as null.
DetailSheet CExplorerDetailScrollView::CurrentSheet() const {
    auto* configuration = ShownConfiguration(m_configuration, m_document);
    if (!configuration)
        return {};
    return BuildDetailSheet(*configuration, configuration->GetSelected(), m_tab ? m_tab() : -1,
                            m_picked ? m_picked() : nullptr);
}

// The size is set in pixels, so the texts keep to a layout that is itself in pixels. Place
// measures with these fonts and paintEvent draws with them; a change made in only one of those
// places would cut or misplace texts.
QFont CExplorerDetailScrollView::SheetFont(bool bold) const {
    QFont sheetFont = font();
    sheetFont.setPixelSize(12);
    sheetFont.setBold(bold);
    return sheetFont;
}

// Gives a null image both when the sheet names no picture and when the document has no bytes for
// that name. Otherwise the picture is adapted to the current palette on each call, so a change of
// colour scheme shows at the next paint.
QImage CExplorerDetailScrollView::Picture(const DetailSheet& sheet) const {
    if (sheet.picture.empty())
        return {};
    const std::string* bytes = m_document.GetBitmap(sheet.picture);
    return bytes ? ForScheme(CheckedPicture(*bytes, sheet.picture), sheet.picture, palette()) : QImage();
}

// Supplies what PlaceSheet can't know by itself: the picture's width, 0 without a picture, and a
// function that measures a text in the normal or the bold font.
SheetPlacement CExplorerDetailScrollView::Place(const DetailSheet& sheet, const QImage& picture) const {
    const QFontMetrics normal(SheetFont(false));
    const QFontMetrics bold(SheetFont(true));
    return PlaceSheet(sheet, picture.isNull() ? 0 : picture.width(),
                      [&](const std::string& text, bool isBold) {
                          return (isBold ? bold : normal).horizontalAdvance(QString::fromStdString(text));
                      });
}

// Repeats the steps of paintEvent without drawing, which lets the scroll ranges be computed before
// the first paint. A sheet without a component takes no room.
SheetPlacement CExplorerDetailScrollView::CurrentPlacement() const {
    const DetailSheet sheet = CurrentSheet();
    return sheet.component ? Place(sheet, Picture(sheet)) : SheetPlacement{};
}

void CExplorerDetailScrollView::OnUpdate(long hint) {
    if ((hint & DETAIL_SHEET_HINTS) && isVisible()) {
        // The ranges come first, because a smaller sheet can pull the scroll position back and the
        // repaint has to use the corrected position.
        UpdateScrollBars();
        viewport()->update();
    }
}

// A sheet 500 wide in a page of 300 scrolls from 0 to 200; one that fits gives 0 to 0, which hides
// the bar under Qt's default policy. setRange also moves a value that lies outside the new range
// back into it.
void CExplorerDetailScrollView::UpdateScrollBars() {
    const SheetPlacement place = CurrentPlacement();
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, place.width - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setRange(0, std::max(0, place.height - page.height()));
    verticalScrollBar()->setPageStep(page.height());
}

void CExplorerDetailScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CExplorerDetailScrollView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette& colours = palette();
    // Filled before the shift below, so the background covers the whole viewport at any scroll
    // position, and also when there is no component to show.
    painter.fillRect(viewport()->rect(), colours.color(QPalette::Base));
    const DetailSheet sheet = CurrentSheet();
    if (!sheet.component)
        return;
    // From here on all coordinates are those of the sheet, not of the viewport.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.setPen(colours.color(QPalette::Text));
    const QImage picture = Picture(sheet);
    if (!picture.isNull())
        painter.drawImage(PICTURE_LEFT, PICTURE_TOP, picture);
    const SheetPlacement place = Place(sheet, picture);
    // A QRect made from two points includes both corners: left 10 and right 19 give a width of 10,
    // not 9.
    const auto rect = [](const SheetBox& box) {
        return QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
    };
    const QFont normal = SheetFont(false);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(SheetFont(true));
    painter.drawText(rect(place.title), flags, QString::fromStdString(sheet.title));
    painter.setFont(normal);
    if (!sheet.header.empty())
        painter.drawText(rect(place.header), flags, QString::fromStdString(sheet.header));
    const QFontMetrics metrics(normal);
    for (const SheetLine& line : sheet.lines) {
        // The figures and the label share this rectangle, one aligned right and the other left, so
        // the figures of all lines end at the same edge.
        const QRect lineRect(QPoint(line.left, line.top), QPoint(place.lineRight, line.top + LINE_HEIGHT));
        const QString figures = QString::fromStdString(line.figures);
        painter.drawText(lineRect, flags | Qt::AlignRight, figures);
        // A label never runs under its figures.
        const int room = lineRect.width() - metrics.horizontalAdvance(figures) -
                         metrics.horizontalAdvance(QLatin1Char(' '));
        painter.drawText(
            lineRect, flags | Qt::AlignLeft,
            metrics.elidedText(QString::fromStdString(ShownLabel(line.label)), Qt::ElideRight, room));
    }
}

// Keys that ScrollByKey doesn't take go to the base class, which keeps Qt's own handling for them.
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
    // Each action carries its command id as data, and no handler is connected here. An entry is
    // enabled only if its id is an explorer frame command and that command is enabled for the
    // current view mode and contents; the first test alone turns the remaining entries grey.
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
    // popup returns at once while the menu stays open, so the menu has to live on the heap and
    // delete itself on closing. Otherwise each right click would leave one more menu with the view
    // until the view itself is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace TSLY::Presentation::Views::Windows
