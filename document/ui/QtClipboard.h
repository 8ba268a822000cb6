#pragma once
// The desktop's clipboard and drag-and-drop for component payloads: the payload travels as
// QMimeData under the component MIME type. Views that accept drops hand their drag events to
// the drop helpers below, which ask the clipboard manager.
#include "platform/Clipboard.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace TSLY::Domain::Component {
class CSpace;
class CVisualObject;
} // namespace TSLY::Domain::Component

namespace TSLY::Domain::Configurator {
class CConfiguration;
}

namespace TSLY::Ui {

class QtClipboard : public TSLY::Platform::IClipboard {
public:
    // Drags start from the source widget (the main window when none is given).
    explicit QtClipboard(QWidget* dragSource = nullptr) : m_pDragSource(dragSource) {}
    void SetDragSource(QWidget* source) { m_pDragSource = source; }

    bool HasPayload() override;
    std::optional<std::string> ReadPayload() override;
    // Keeps the formats other programs put on the clipboard and adds the payload.
    bool WritePayload(const std::string& payload) override;
    int StartDrag(const std::string& payload) override;
    bool IsDragging() const override { return m_bDragging; }
    // The picture the next drag carries under the mouse, held at the hot spot; used once.
    void SetDragPicture(const QImage& picture, QPoint hotSpot) {
        m_dragPicture = picture;
        m_hotSpot = hotSpot;
    }

    // The payload a drag carries; none when it carries no component.
    static std::optional<std::string> PayloadOf(const QMimeData* data);

private:
    QPointer<QWidget> m_pDragSource;
    QImage m_dragPicture;
    QPoint m_hotSpot;
    bool m_bDragging = false;
};

// What a view does with the drag events over one of its targets.
class QtDropHelper {
public:
    static void DragEnter(QDragEnterEvent* event);
    static void DragLeave(QDragLeaveEvent* event);
    // treeView: a tree or list view (no drop space); otherwise a graphical view. into: the
    // configuration the view decides the drop lands in (its window's, or the document's current
    // one for a view of no window); the drag does not make it current, the drop acts on it all
    // the same. None (the window's configuration is gone): the drag is refused.
    static void DragMove(QDragMoveEvent* event, TSLY::Domain::Component::CVisualObject* target,
                         TSLY::Domain::Component::CSpace* dropSpace, bool treeView,
                         TSLY::Domain::Configurator::CConfiguration* into);
    static void Drop(QDropEvent* event, TSLY::Domain::Component::CVisualObject* target,
                     TSLY::Domain::Component::CSpace* dropSpace,
                     TSLY::Domain::Configurator::CConfiguration* into);
};

} // namespace TSLY::Ui
