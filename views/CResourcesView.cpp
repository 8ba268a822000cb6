/*
 * Builds the resources table as a display list and offers the view's context menu. Draw reads the
 * configuration, the current solution and the bay quantity anew on each call and paints nothing
 * itself; it gathers settings, scale and scroll offset, and DrawResourceTable adds the table to
 * the list.
 */
#include "views/CResourcesView.h"

#include "document/CBriselDoc.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/CIni.h"
#include "foundation/CMessageList.h"
#include "presentation/ResourceTableDrawing.h"
#include "views/CDisplayListPainter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include <utility>

namespace TSLY::Presentation::Views::Windows {

CResourcesView::CResourcesView(WorkspaceContext context, QWidget* parent)
    : CDrawingScrollView(std::move(context), ResourcesScrollWidth, ResourcesScrollHeight, HintMask, parent) {
    setObjectName(QStringLiteral("resourcesView"));
    // The action hangs on the widget and is not part of the context menu; its command id travels
    // as the action's data.
    auto* option = new QAction(this);
    option->setData(ID_OPTION_NOT_AVAILABLE);
    option->setObjectName(QStringLiteral("optionNotAvailable"));
    connect(option, &QAction::triggered, this, &CResourcesView::ShowOptionNotAvailable);
    addAction(option);
}

QMenu* CResourcesView::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("resourcesMenu205"));
    // Nothing in the program answers these two commands, so they are offered greyed.
    for (const auto& [id, text] : {std::pair{ID_HIDE, "Hide"}, std::pair{ID_DOCKING_VIEW, "Docking view"}}) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setData(id);
        action->setEnabled(false);
    }
    return menu;
}

void CResourcesView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // popup() returns at once, so the menu outlives this function and deletes itself on closing;
    // otherwise each right click would leave one more child menu on the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void CResourcesView::ShowOptionNotAvailable() {
    CMessageList::GetInstance()->DisplayInfoMessageKey("INF_MSG_RESOURCES_OPTION_NOT_AVAILABLE");
}

Drawing::DisplayList CResourcesView::Draw(int clientWidth, int clientHeight, QPoint scroll) const {
    Drawing::DisplayList list;
    list.width = clientWidth;
    list.height = clientHeight;
    // The background goes in first so that the table lies over it; without a configuration it is
    // all that is drawn.
    list.Add(Drawing::Box{
        {0, 0, clientWidth, clientHeight}, std::nullopt, IsDark() ? Drawing::Black : Drawing::White});
    auto* configuration = m_context.Configuration();
    if (!configuration)
        return list;
    ResourceSettings settings;
    settings.solution =
        TSLY::Services::INIManager::CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    // Without a document or preferences, bayQuantity keeps the default of ResourceSettings.
    if (m_context.document)
        if (const auto* preferences = m_context.document->GetRackPreferencesDlg(configuration))
            settings.bayQuantity = preferences->GetBayQty();
    ResourceTableTarget target;
    // A point is 1/72 inch: at 96 dpi the factor is 96 / 72 = 1.33, so 12 points take 16 units.
    target.unitsPerPoint = logicalDpiY() / 72.0;
    target.offsetX = scroll.x();
    target.offsetY = scroll.y();
    DrawResourceTable(list, configuration->GetSuite(), settings, CQtTextMeasure(), target);
    return list;
}

} // namespace TSLY::Presentation::Views::Windows
