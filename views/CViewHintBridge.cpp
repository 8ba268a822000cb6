#include "views/CViewHintBridge.h"

#include "document/CBriselDoc.h"

#include <QMetaObject>

namespace TSLY::Presentation::Views::Windows {

CViewHintBridge::CViewHintBridge(CBriselDoc& document, QObject* parent)
    : QObject(parent), m_document(document) {
    m_document.AddObserver(this);
}

CViewHintBridge::~CViewHintBridge() {
    m_document.RemoveObserver(this);
}

void CViewHintBridge::OnUpdate(long hint, void* /*object*/) {
    m_pending |= hint;
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const long pending = m_pending;
            m_pending = 0;
            m_queued = false;
            emit Hint(pending);
        },
        Qt::QueuedConnection);
}

void CViewHintBridge::OnTitleChanged() {
    // At once: a box raised right after (a load's suites left out) shows over captions that name
    // the file already.
    emit TitleChanged();
}

} // namespace TSLY::Presentation::Views::Windows
