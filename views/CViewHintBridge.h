#pragma once
// Receives the document's hints and hands them to the windows queued, so that no window code
// runs in the middle of a document change. The hints of one change arrive as one: a view that
// holds pointers into the model sees the rebuild bits of a deletion together with whatever hint
// came first, never a hint that finds its items already gone.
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
    void TitleChanged();

private:
    void OnUpdate(long hint, void* object) override;
    void OnTitleChanged() override;
    CBriselDoc& m_document;
    long m_pending = 0;
    bool m_queued = false;
};

} // namespace TSLY::Presentation::Views::Windows
