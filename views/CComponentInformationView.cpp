#include "views/CComponentInformationView.h"

#include "document/CBriselDoc.h"
#include "domain/component/IComponent.h"
#include "views/CViewHintBridge.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTextBrowser>

namespace TSLY::Presentation::Views::Windows {

namespace Info = TSLY::Presentation::Information;

namespace {
// Width of the picture strip, in device-independent pixels.
constexpr int PICTURE_WIDTH = 200;
} // namespace

CComponentInformationView::CComponentInformationView(CBriselDoc& document, CViewHintBridge& hints,
                                                     QWidget* parent)
    : QWidget(parent), m_document(document), m_pPicture(new QLabel(this)), m_pText(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("componentInformation"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pPicture->setObjectName(QStringLiteral("componentPicture"));
    m_pPicture->setFixedWidth(PICTURE_WIDTH);
    m_pPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pPicture->hide();
    m_pText->setObjectName(QStringLiteral("componentText"));
    m_pText->setReadOnly(true);
    m_pText->setOpenExternalLinks(false);
    m_pText->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_pPicture);
    layout->addWidget(m_pText, 1);
    connect(&hints, &CViewHintBridge::Hint, this, &CComponentInformationView::OnUpdate);
}

void CComponentInformationView::OnUpdate(long hint) {
    if (!Info::IsInformationHint(hint))
        return;
    if (!isVisible()) {
        m_bStale = true;
        return;
    }
    if (Info::IsCatalogSelectionHint(hint))
        ShowCatalogInfo();
    else
        ShowComponentInfo();
}

void CComponentInformationView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_bStale) {
        m_bStale = false;
        ShowCatalogInfo();
    }
}

void CComponentInformationView::ShowCatalogInfo() {
    Show(Info::CatalogSelectionInformation());
}

void CComponentInformationView::ShowComponentInfo() {
    TSLY::Domain::Component::IComponent* component = m_document.GetSelectedComponent();
    Show(component ? Info::ComponentInfo(*component) : Info::ComponentInformation{});
}

void CComponentInformationView::Show(Info::ComponentInformation information) {
    m_shown = std::move(information);
    m_pText->setHtml(RenderLines(m_shown.lines));
    QPixmap picture;
    if (!m_shown.picture.empty())
        picture.load(QString::fromStdString(m_shown.picture));
    m_pPicture->setPixmap(picture);
    m_pPicture->setVisible(!picture.isNull());
}

QString CComponentInformationView::RenderLines(const std::vector<Info::InfoLine>& lines) {
    QString html;
    for (const Info::InfoLine& line : lines) {
        const QString text =
            QString::fromStdString(line.text).toHtmlEscaped().replace('\n', QStringLiteral("<br>"));
        if (line.style == Info::STYLE_CATEGORY)
            html +=
                QStringLiteral(
                    "<p style=\"margin-top:8px\"><span style=\"color:#0000ff\"><b><u>%1</u></b></span></p>")
                    .arg(text);
        else if (line.style == Info::STYLE_SUBCATEGORY)
            html += QStringLiteral("<p style=\"margin:0; margin-left:48px\">%1</p>").arg(text);
        else if (line.style == Info::STYLE_ARROW)
            html += QStringLiteral("<p style=\"margin-left:96px; text-indent:-15px\">-&gt; %1</p>").arg(text);
        else if (line.style == Info::STYLE_WARNING)
            html += QStringLiteral("<p style=\"margin-left:96px; margin-top:8px\"><span "
                                   "style=\"color:#ff0000\"><b>%1</b></span></p>")
                        .arg(text);
        else if (line.style == Info::STYLE_TITLE)
            html += QStringLiteral("<p style=\"margin:0\"><b>%1</b></p>").arg(text);
        else if (line.style == Info::STYLE_MESSAGE)
            html += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(text);
    }
    return html;
}

void CComponentInformationView::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_fillMenu)
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_fillMenu(*menu);
    menu->popup(event->globalPos());
}

} // namespace TSLY::Presentation::Views::Windows
