#include "views/CResourcesView.h"

#include "document/CBriselDoc.h"
#include "domain/component/CSuite.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CRackPreferencesDlg.h"
#include "foundation/CIni.h"
#include "presentation/ResourceTableDrawing.h"
#include "views/CDisplayListPainter.h"

namespace TSLY::Presentation::Views::Windows {

CResourcesView::CResourcesView(WorkspaceContext context, QWidget* parent)
    : CDrawingScrollView(std::move(context), ResourcesScrollWidth, ResourcesScrollHeight, HintMask, parent) {
    setObjectName(QStringLiteral("resourcesView"));
}

Drawing::DisplayList CResourcesView::Draw(int clientWidth, int clientHeight, QPoint scroll) const {
    Drawing::DisplayList list;
    list.width = clientWidth;
    list.height = clientHeight;
    list.Add(Drawing::Box{
        {0, 0, clientWidth, clientHeight}, std::nullopt, IsDark() ? Drawing::Black : Drawing::White});
    auto* configuration = m_context.Configuration();
    if (!configuration)
        return list;
    ResourceSettings settings;
    settings.solution =
        TSLY::Services::INIManager::CIni::GetInstance()->GetValue("solution_ini", "CURRENT_SOLUTION", "V");
    if (m_context.document)
        if (const auto* preferences = m_context.document->GetRackPreferencesDlg(configuration))
            settings.bayQuantity = preferences->GetBayQty();
    ResourceTableTarget target;
    target.unitsPerPoint = logicalDpiY() / 72.0;
    target.offsetX = scroll.x();
    target.offsetY = scroll.y();
    DrawResourceTable(list, configuration->GetSuite(), settings, CQtTextMeasure(), target);
    return list;
}

} // namespace TSLY::Presentation::Views::Windows
