#pragma once
// Receives the document's hints and hands them to the windows queued, so that no window code
// runs in the middle of a document change.
#include "document/IDocumentObserver.h"

#include <QObject>

class CBriselDoc;

namespace TSLY::Presentation::Views::Windows {

class CViewHintBridge : public QObject, private TSLY::Document::IDocumentObserver {
    Q_OBJECT
public:
    CViewHintBridge(CBriselDoc& document, QObject* parent);
    ~CViewHintBridge() override;
    CBriselDoc& GetDocument() const { return m_document; }

signals:
    void Hint(long hint);

private:
    void OnUpdate(long hint, void* object) override;
    CBriselDoc& m_document;
};

} // namespace TSLY::Presentation::Views::Windows
