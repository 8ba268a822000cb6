#pragma once
// Takes drops of catalogue parts on the workspace windows: a part dragged out of the catalogue
// tree is placed in the current configuration as Add places it.
#include <QObject>

class CBriselDoc;
class QWidget;

namespace TSLY::Presentation::Views::Windows {

class CSuiteDropTarget : public QObject {
    Q_OBJECT
public:
    // Watches the area (the workspaces' common parent) for drags.
    CSuiteDropTarget(CBriselDoc& document, QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CBriselDoc& m_document;
};

} // namespace TSLY::Presentation::Views::Windows
