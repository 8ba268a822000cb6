/*
 * Listens to the document's change hints and shows either the catalogue's selection or the
 * document's selected component, as styled text beside a picture. OnUpdate sorts the hints and
 * picks one of the two sources, and both end in Show, which stores the information, lays out the
 * text and loads the picture. While the pane is hidden it notes just which source is due, and
 * showEvent does the work later. The painting code draws the background and picture itself, while
 * a child text browser covers the area right of the picture strip.
 */
#include "views/CComponentInformationView.h"

#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "views/CViewHintBridge.h"
#include "views/CheckedPicture.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

#include <filesystem>
#include <utility>

namespace TSLY::Presentation::Views::Windows {

namespace Info = TSLY::Presentation::Information;

namespace {
// The picture strip ends here; the text starts a border further.
constexpr int PICTURE_STRIP = 200;
// At 96 dots per inch a pixel is 15 twips, so an indent of 720 twips becomes 48 pixels.
constexpr int TWIPS_PER_INCH = 1440;
} // namespace

CComponentInformationView::CComponentInformationView(CBriselDoc& document, CViewHintBridge& hints,
                                                     QWidget* parent)
    : QWidget(parent), m_document(document), m_pText(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("componentInformation"));
    m_pText->setObjectName(QStringLiteral("componentText"));
    m_pText->setReadOnly(true);
    m_pText->setOpenExternalLinks(false);
    // With no menu of its own the text passes the request up to this widget, whose
    // contextMenuEvent then answers for the whole pane.
    m_pText->setContextMenuPolicy(Qt::NoContextMenu);
    m_pText->setFrameShape(QFrame::NoFrame);
    m_pText->setFont(QFont(QStringLiteral("Arial"), 9));
    m_pText->document()->setDocumentMargin(0);
    connect(&hints, &CViewHintBridge::Hint, this, &CComponentInformationView::OnUpdate);
}

void CComponentInformationView::OnUpdate(long hint) {
    // An add, a double click or a paste selects the part it placed and tells only of the change
    // of components: the pane then shows the new selection as a selection hint would.
    const bool selectionMoved = (hint & TSLY::Document::HINT_COMPONENTS) != 0 &&
                                m_document.GetSelectedComponent() != nullptr &&
                                m_document.GetSelectedComponent() != m_pSelectionSeen;
    // Another configuration became current (a file opened, another suite): a component shown
    // belongs to the one left, and may already be gone, as while a load's box is up.
    const bool configurationReplaced =
        (hint & TSLY::Document::HINT_CURRENT_CONFIGURATION) != 0 && m_showsComponent;
    if (!Info::IsInformationHint(hint) && !selectionMoved && !configurationReplaced)
        return;
    const bool catalogue = Info::ShowsCatalogSelection(hint, Info::CatalogueHasChoice());
    // A hidden pane keeps the kind of source, not its content, so a later hint simply replaces an
    // earlier one and the selection is looked up afresh on showing.
    if (!isVisible()) {
        m_stale = catalogue ? Stale::Catalog : Stale::Component;
        return;
    }
    if (catalogue)
        ShowCatalogInfo();
    else
        ShowComponentInfo();
}

void CComponentInformationView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The mark is cleared as it is read, so showing the pane again without a new hint leaves its
    // content alone.
    const Stale stale = std::exchange(m_stale, Stale::None);
    if (stale == Stale::Catalog)
        ShowCatalogInfo();
    else if (stale == Stale::Component)
        ShowComponentInfo();
}

void CComponentInformationView::ShowCatalogInfo() {
    m_showsComponent = false;
    Show(Info::CatalogSelectionInformation());
}

void CComponentInformationView::ShowComponentInfo() {
    TSLY::Domain::Component::IComponent* component = m_document.GetSelectedComponent();
    // Set even when nothing is selected: the pane then shows empty information, but it still
    // counts as following the document.
    m_showsComponent = true;
    Show(component ? Info::ComponentInfo(*component) : Info::ComponentInformation{});
}

void CComponentInformationView::Show(Info::ComponentInformation information) {
    // Noted for catalogue content too, so a later change of components with the same selection
    // does not push the catalogue's part out of the pane. The pointer may outlive its component
    // and must not be dereferenced.
    m_pSelectionSeen = m_document.GetSelectedComponent();
    m_shown = std::move(information);
    RenderLines(*m_pText, m_shown.lines);
    // Dropped first, so a part without a picture does not keep the one shown before it.
    m_picture = QPixmap();
    if (!m_shown.picture.empty()) {
        const std::string name = std::filesystem::path(m_shown.picture).filename().string();
        m_picture = QPixmap::fromImage(ForScheme(CheckedPictureFile(m_shown.picture), name, palette()));
    }
    update();
}

void CComponentInformationView::RenderLines(QTextBrowser& text, const std::vector<Info::InfoLine>& lines) {
    const double pixelsPerTwip = text.logicalDpiX() / static_cast<double>(TWIPS_PER_INCH);
    const auto pixels = [pixelsPerTwip](int twips) { return twips * pixelsPerTwip; };
    text.clear();
    QTextCursor cursor(text.document());
    bool first = true;
    for (const Info::InfoParagraph& paragraph : Info::LayOutLines(lines)) {
        QTextBlockFormat format;
        // Makes a hanging indent: the margin holds both indents and the first line is pulled back
        // by the offset. With startIndent 300 and offset 300 at 96 dots per inch, the first line
        // starts at 20 pixels and the following ones at 40.
        format.setLeftMargin(pixels(paragraph.startIndent + paragraph.offset));
        format.setTextIndent(-pixels(paragraph.offset));
        format.setRightMargin(pixels(paragraph.rightIndent));
        // A cleared document still has one empty block. The first paragraph formats that block,
        // since inserting another would leave a blank line on top.
        if (first)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        first = false;
        for (const Info::InfoRun& run : paragraph.runs) {
            QTextCharFormat look;
            // Text in the window colour gets no brush of its own and so follows the widget's
            // palette.
            if (run.colour != Info::WINDOW_TEXT)
                look.setForeground(QColor(QRgb(static_cast<unsigned>(run.colour))));
            look.setFontUnderline(run.underline);
            look.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            cursor.insertText(QString::fromStdString(run.text), look);
        }
    }
    // The text was written through a separate cursor; moving the widget's own one brings the view
    // back to the top.
    text.moveCursor(QTextCursor::Start);
}

void CComponentInformationView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // One border pixel around the text; the strip keeps the picture's place even without one.
    constexpr int border = 1;
    // The second point is the last pixel inside the rectangle. In a pane 500 wide the text covers
    // columns 201 to 498, leaving column 499 as the border.
    m_pText->setGeometry(
        QRect(QPoint(PICTURE_STRIP + border, border), QPoint(width() - 1 - border, height() - 1 - border)));
}

void CComponentInformationView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const bool dark = palette().color(QPalette::Base) == QColor(Qt::black);
    painter.fillRect(rect(), dark ? Qt::black : Qt::white);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
}

void CComponentInformationView::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_fillMenu)
        return;
    // popup returns at once, so the menu has to live on the heap and delete itself when it closes.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_fillMenu(*menu);
    menu->popup(event->globalPos());
}

} // namespace TSLY::Presentation::Views::Windows
