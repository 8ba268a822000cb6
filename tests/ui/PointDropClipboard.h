#pragma once
// A drag that goes straight to one point of a widget, as a user's would: it enters, moves and,
// when the move is accepted, drops there. It is the program's clipboard while it lives.
#include "platform/Clipboard.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace TSLY::Test {

class PointDropClipboard : public TSLY::Platform::IClipboard {
public:
    PointDropClipboard() { TSLY::Platform::SetClipboard(this); }
    ~PointDropClipboard() override { TSLY::Platform::SetClipboard(nullptr); }
    PointDropClipboard(const PointDropClipboard&) = delete;
    PointDropClipboard& operator=(const PointDropClipboard&) = delete;
    bool HasPayload() override { return false; }
    std::optional<std::string> ReadPayload() override { return std::nullopt; }
    bool WritePayload(const std::string&) override { return false; }
    int StartDrag(const std::string& payload) override {
        ++drags;
        if (!target)
            return TSLY::Platform::DROP_NONE;
        QMimeData data;
        data.setData(TSLY::Platform::COMPONENT_MIME_TYPE, QByteArray::fromStdString(payload));
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        accepted = move.isAccepted();
        if (overTarget)
            overTarget();
        if (!accepted)
            return TSLY::Platform::DROP_NONE;
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction ? TSLY::Platform::DROP_COPY
                                                                        : TSLY::Platform::DROP_NONE;
    }
    QWidget* target = nullptr;
    QPoint at;
    // Called while the drag stands over the point, before it drops.
    std::function<void()> overTarget;
    bool accepted = false; // the target took the move
    int drags = 0;
};

// Presses at a point of a viewport, moves eight pixels down with the button held (past the
// distance that starts a drag) and releases there.
inline void DragDownFrom(QWidget* viewport, QPoint from) {
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 8)), viewport->mapToGlobal(QPointF(from)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 8));
}

} // namespace TSLY::Test
