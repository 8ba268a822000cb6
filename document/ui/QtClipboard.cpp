/*
 * Carries component payloads through Qt's clipboard and drag and drop under one MIME type.
 * Outgoing payloads are wrapped in QMimeData by WritePayload and StartDrag; incoming ones are
 * unwrapped by PayloadOf and handed to CClipboardManager, which decides whether a target takes
 * them. The drop helper translates that decision into the answer Qt expects on the event. A
 * refusal is also told in the status bar, and a shared flag remembers that there is a text to take
 * back.
 */
#include "document/ui/QtClipboard.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "document/CClipboardManager.h"
#include "document/CDragDropCache.h"
#include "domain/component/IComponent.h"
#include "foundation/CMessageList.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QStatusTipEvent>

namespace TSLY::Ui {

using TSLY::Services::Persistent::CClipboardManager;

namespace {
const QString MIME = QString::fromLatin1(TSLY::Platform::COMPONENT_MIME_TYPE);

// The explicit size keeps zero bytes inside the payload; building from the bare pointer would stop
// at the first one.
QByteArray Bytes(const std::string& payload) {
    return QByteArray(payload.data(), static_cast<qsizetype>(payload.size()));
}

Qt::DropAction Action(int effect) {
    return effect == TSLY::Platform::DROP_COPY ? Qt::CopyAction : Qt::IgnoreAction;
}
} // namespace

// No value means the format is absent; a payload that is present but empty comes back as an empty
// string.
std::optional<std::string> QtClipboard::PayloadOf(const QMimeData* data) {
    if (!data || !data->hasFormat(MIME))
        return std::nullopt;
    const QByteArray bytes = data->data(MIME);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool QtClipboard::HasPayload() {
    return QGuiApplication::clipboard()->mimeData() &&
           QGuiApplication::clipboard()->mimeData()->hasFormat(MIME);
}

std::optional<std::string> QtClipboard::ReadPayload() {
    return PayloadOf(QGuiApplication::clipboard()->mimeData());
}

bool QtClipboard::WritePayload(const std::string& payload) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    // Carries the other formats over, so that writing a component does not wipe, say, a text
    // already on the clipboard. This must happen before setMimeData, which replaces the data that
    // current points to.
    if (const QMimeData* current = clipboard->mimeData())
        for (const QString& format : current->formats())
            if (format != MIME)
                data->setData(format, current->data(format));
    data->setData(MIME, Bytes(payload));
    // The clipboard takes ownership of the data here, so it must not be deleted afterwards.
    clipboard->setMimeData(data);
    // The clipboard took it only when it now offers exactly this payload.
    return ReadPayload() == payload;
}

int QtClipboard::StartDrag(const std::string& payload) {
    // Qt needs a source widget for a drag; without a set source or an active window no drag
    // starts.
    QWidget* source = m_pDragSource ? m_pDragSource.data() : QApplication::activeWindow();
    if (!source)
        return TSLY::Platform::DROP_NONE;
    // Neither object is deleted here: the drag owns its data, and Qt disposes of the drag once it
    // is over.
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setData(MIME, Bytes(payload));
    drag->setMimeData(data);
    if (!m_dragPicture.isNull()) {
        drag->setPixmap(QPixmap::fromImage(m_dragPicture));
        drag->setHotSpot(m_hotSpot);
        // The picture serves one drag only; kept, it would also appear on a later drag that sets
        // none.
        m_dragPicture = QImage();
    }
    // The drag's own event loop must not run a load or a command that deletes its source.
    m_bDragging = true;
    // Blocks until the drop or the cancel, so the flag covers exactly the time of the drag. Copy
    // is the default among the offered actions.
    const Qt::DropAction action =
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    m_bDragging = false;
    switch (action) {
    case Qt::CopyAction:
        return TSLY::Platform::DROP_COPY;
    case Qt::MoveAction:
        return TSLY::Platform::DROP_MOVE;
    case Qt::LinkAction:
        return TSLY::Platform::DROP_LINK;
    default:
        return TSLY::Platform::DROP_NONE;
    }
}

namespace {
// Whether the status bar holds a refusal's reason, to be taken back once a target takes the drag.
bool g_bToldRefusal = false;

// The main window's status bar says what the target refused, as a refused Add says it.
void TellRefusal(const TSLY::Domain::Component::CVisualObject* target) {
    using TSLY::Services::Persistent::CDragDropCache;
    // Stays empty without a target, and sending the empty text is what clears an earlier refusal.
    std::string text;
    if (target) {
        const auto* cache = CDragDropCache::GetInstance();
        std::string dragged =
            cache->GetSourceComponent() ? cache->GetSourceComponent()->GetDescription() : "";
        const auto* part = TSLY::Services::Database::CDatabase::GetInstance()->GetSelectedTemplate();
        // A catalogue drag may have no source component to describe, so the selected template's
        // name fills in.
        if (dragged.empty() && cache->IsCatalogDrag() && part)
            dragged = part->GetName();
        std::vector<std::string> arguments{dragged, target->GetDescription()};
        CMessageList::GetInstance()->GetMessage("ERR_MSG_NOT_COMPATIBLE", arguments, text);
    } else if (!g_bToldRefusal) {
        // With no refusal showing, an accepted move leaves the status bar alone instead of wiping
        // it on each mouse move.
        return;
    }
    g_bToldRefusal = target != nullptr;
    if (QWidget* window = QApplication::activeWindow()) {
        QStatusTipEvent tip(QString::fromStdString(text));
        QApplication::sendEvent(window, &tip);
    }
}
} // namespace

// Only the format is checked, as the target is not known yet. Accepting matters even so: Qt sends
// no move events to a widget that ignored the enter.
void QtDropHelper::DragEnter(QDragEnterEvent* event) {
    CClipboardManager::GetInstance()->DragEnter();
    if (event->mimeData() && event->mimeData()->hasFormat(MIME))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QtDropHelper::DragLeave(QDragLeaveEvent* event) {
    CClipboardManager::GetInstance()->DragLeave();
    event->accept();
}

void QtDropHelper::DragMove(QDragMoveEvent* event, TSLY::Domain::Component::CVisualObject* target,
                            TSLY::Domain::Component::CSpace* dropSpace, bool treeView,
                            TSLY::Domain::Configurator::CConfiguration* into) {
    const std::optional<std::string> payload = QtClipboard::PayloadOf(event->mimeData());
    // Without a payload, a target and a configuration the manager is not asked, and the effect of
    // 0 leads to the refusal below.
    const int effect =
        payload && target && into
            ? CClipboardManager::GetInstance()->DragOver(&*payload, target, dropSpace, treeView, *into)
            : 0;
    if (effect == TSLY::Platform::DROP_COPY) {
        // Forces a copy even when the proposed action is a move; acceptProposedAction would put
        // the proposed one back, so plain accept follows.
        event->setDropAction(Action(effect));
        event->accept();
        TellRefusal(nullptr);
    } else {
        event->ignore();
        // Foreign data is refused silently. With a payload but no target, this call takes an
        // earlier refusal back.
        if (payload)
            TellRefusal(target);
    }
}

void QtDropHelper::Drop(QDropEvent* event, TSLY::Domain::Component::CVisualObject* target,
                        TSLY::Domain::Component::CSpace* dropSpace,
                        TSLY::Domain::Configurator::CConfiguration* into) {
    const std::optional<std::string> payload = QtClipboard::PayloadOf(event->mimeData());
    if (payload && target && into &&
        CClipboardManager::GetInstance()->Drop(&*payload, target, dropSpace, *into)) {
        // The copy action set here is what the drag's exec returns, so a StartDrag in this program
        // reports DROP_COPY.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
        if (payload)
            TellRefusal(target);
    }
}

} // namespace TSLY::Ui
