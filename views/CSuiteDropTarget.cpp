#include "views/CSuiteDropTarget.h"

#include "document/CBriselDoc.h"
#include "document/CDragDropCache.h"
#include "document/ui/QtClipboard.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

namespace TSLY::Presentation::Views::Windows {

namespace {
using TSLY::Services::Persistent::CDragDropCache;

// A drag of a part of the catalogue tree, with the part still the catalogue's selection.
bool IsCatalogueDrag(const QMimeData* data, const CBriselDoc& document) {
    return TSLY::Ui::QtClipboard::PayloadOf(data).has_value() &&
           CDragDropCache::GetInstance()->IsCatalogDrag() && document.IsTemplateSelected();
}
} // namespace

CSuiteDropTarget::CSuiteDropTarget(CBriselDoc& document, QWidget* area)
    : QObject(area), m_document(document) {
    setObjectName(QStringLiteral("suiteDropTarget"));
    area->setAcceptDrops(true);
    area->installEventFilter(this);
}

bool CSuiteDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!IsCatalogueDrag(drag->mimeData(), m_document))
            return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!IsCatalogueDrag(drop->mimeData(), m_document))
            return false;
        // The road of Add: the selected template built and placed by the configuration. The
        // source broadcasts the change once the drag has ended with a copy.
        auto* selectedBefore = m_document.GetSelectedComponent();
        if (m_document.CreateComponent() == CBriselDoc::DONE) {
            // Recorded for the source as every drop into a configuration records it; the placed
            // component is the new selection.
            auto* placed = m_document.GetSelectedComponent();
            CDragDropCache::GetInstance()->SetDroppedComponent(placed != selectedBefore ? placed : nullptr);
            CDragDropCache::GetInstance()->SetDropResult(CDragDropCache::DROP_PLACED);
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace TSLY::Presentation::Views::Windows
