/*
 * Shows the details of a component: title, text, picture and web links. The constructor builds the
 * labels once, and from then on the update handler sets or clears them together, so nothing of an
 * earlier component stays beside a new one. A clicked link goes to OpenWizardLink.
 */
#include "views/wizard/ComponentInfoPanel.h"

#include "views/CheckedPicture.h"
#include "views/wizard/WizardQtSupport.h"
#include "wizard/WizardData.h"

#include <QLabel>
#include <QScrollArea>
#include <QUrl>

namespace TSLY::Views::Wizard {

using namespace TSLY::Wizard;
namespace E = MVCEvent;
namespace D = DataType;
using TSLY::Presentation::Views::Windows::CheckedPictureFile;
using TSLY::Presentation::Views::Windows::ForScheme;

ComponentInfoPanel::ComponentInfoPanel(const WidgetSpec& spec) : QtWizardWidget(spec) {
    m_panel = new GridPanel(21, 6);
    m_panel->setObjectName("ComponentInfoW");
    // The selector names the panel, so the labels inside don't get a border too.
    m_panel->setStyleSheet("#ComponentInfoW{border:1px solid gray;}");
    m_picture = new QLabel(m_panel);
    m_picture->setAlignment(Qt::AlignCenter);
    m_title = new QLabel(m_panel);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(14);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_text = new QLabel(m_panel);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The links get two rows of their own and scroll when there are more than fit.
    auto* links = new QScrollArea(m_panel);
    links->setObjectName("Links");
    links->setFrameShape(QFrame::NoFrame);
    links->setWidgetResizable(true);
    links->setBackgroundRole(QPalette::Window);
    m_links = new QLabel;
    m_links->setObjectName("LinkList");
    m_links->setTextFormat(Qt::RichText);
    m_links->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    links->setWidget(m_links);
    QObject::connect(m_links, &QLabel::linkActivated, m_links,
                     [](const QString& address) { OpenWizardLink(QUrl(address, QUrl::StrictMode)); });
    m_panel->Place(m_picture, 2, 1, 9, 4);
    m_panel->Place(m_title, 1, 10, 11, 1);
    m_panel->Place(m_text, 2, 10, 11, 3);
    m_panel->Place(links, 5, 10, 11, 2);
    RegisterHandler(E::UPDATE_COMPONENT_INFO, [this](IMVCComponent*, MVCArgs& args) {
        const auto* data = args.Get<std::shared_ptr<ComponentInfoData>>();
        // The shared_ptr itself can be empty, so the pointer to it and its content are checked in
        // turn before **data is used.
        if (args.GetDataType() != D::COMPONENT_INFO || !data || !*data) {
            m_title->clear();
            m_text->clear();
            m_picture->clear();
            m_links->clear();
            return;
        }
        const ComponentInfoData& info = **data;
        m_title->setText(Q(info.GetInfoTitle()));
        m_text->setText(Q(info.GetInfo()));
        const QPixmap picture = QPixmap::fromImage(
            ForScheme(CheckedPictureFile(info.GetBitmapPath()), info.GetBitmapPath(), m_picture->palette()));
        // A null picture clears the label instead of being scaled. Otherwise the whole picture is
        // fitted into the label: 400 x 200 in a label of 100 x 100 becomes 100 x 50.
        m_picture->setPixmap(picture.isNull() ? QPixmap()
                                              : picture.scaled(m_picture->size(), Qt::KeepAspectRatio));
        QString links;
        // A link needs a description and a web address to be listed. Both texts are escaped
        // because they go into HTML, where a quote in the address would end the href early. They
        // go to arg() in one call, so a %2 inside the address isn't taken for the second
        // placeholder.
        for (const LinkData& link : info.GetLinks())
            if (!link.GetDescription().empty() && IsWebAddress(QUrl(Q(link.GetUrl()), QUrl::StrictMode)))
                links += QString("<a href=\"%1\">%2</a><br>")
                             .arg(Q(link.GetUrl()).toHtmlEscaped(), Q(link.GetDescription()).toHtmlEscaped());
        m_links->setText(links.isEmpty() ? QString() : "<b>Interesting Links:</b><br>" + links);
    });
    SetWidget(m_panel);
}

} // namespace TSLY::Views::Wizard
