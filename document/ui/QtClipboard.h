#pragma once
// The desktop's clipboard and drag-and-drop for component payloads: the payload travels as
// QMimeData under the component MIME type. Views that accept drops hand their drag events to
// the drop helpers below, which ask the clipboard manager.
#include "platform/Clipboard.h"

#include <QImage>
#include <QPixmap>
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

namespace TSLY::Ui {

class QtClipboard : public TSLY::Platform::IClipboard {
public:
    // Drags start from the source widget (the main window when none is given).
    explicit QtClipboard(QWidget* dragSource = nullptr) : m_pDragSource(dragSource) {}
    void SetDragSource(QWidget* source) { m_pDragSource = source; }
    // The picture under the pointer for the next drag only.
    void SetDragPicture(const QPixmap& pixmap, const QPoint& hotSpot) {
        m_dragPicture = pixmap.toImage();
        m_dragHotSpot = hotSpot;
    }

    bool HasPayload() override;
    std::optional<std::string> ReadPayload() override;
    // Keeps the formats other programs put on the clipboard and adds the payload.
    bool WritePayload(const std::string& payload) override;
    int StartDrag(const std::string& payload) override;

    // The payload a drag carries; none when it carries no component.
    static std::optional<std::string> PayloadOf(const QMimeData* data);

private:
    QPointer<QWidget> m_pDragSource;
    // An image: the clipboard also serves programs without a screen, where no pixmap may exist.
    QImage m_dragPicture;
    QPoint m_dragHotSpot;
};

// What a view does with the drag events over one of its targets.
class QtDropHelper {
public:
    static void DragEnter(QDragEnterEvent* event);
    static void DragLeave(QDragLeaveEvent* event);
    // treeView: a tree or list view (no drop space); otherwise a graphical view.
    static void DragMove(QDragMoveEvent* event, TSLY::Domain::Component::CVisualObject* target,
                         TSLY::Domain::Component::CSpace* dropSpace, bool treeView);
    static void Drop(QDropEvent* event, TSLY::Domain::Component::CVisualObject* target,
                     TSLY::Domain::Component::CSpace* dropSpace);
};

} // namespace TSLY::Ui
