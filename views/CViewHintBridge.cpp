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
    QMetaObject::invokeMethod(
        this, [this, hint] { emit Hint(hint); }, Qt::QueuedConnection);
}

} // namespace TSLY::Presentation::Views::Windows
