#pragma once
// The right pane of the "Component List" tab: one row for everything below the item selected in
// the explorer tree of the same tab, or the components a selected cable joins. A header click
// sorts; picking a row selects its component everywhere.
#include "presentation/CRegistrator.h"
#include "views/CListViewEx.h"

#include <unordered_map>

class CBriselDoc;

namespace TSLY::Domain::Component {
class IComponent;
}

namespace TSLY::Presentation::Views::Windows {

class CExplorerTreeView;
class CViewHintBridge;

class CExplorerListView : public CListViewEx {
    Q_OBJECT
public:
    CExplorerListView(QWidget* parent, CBriselDoc& document);

    // The tree whose selected item the list shows; none until the frame sets it.
    void SetTree(CExplorerTreeView* tree);
    void Fill();
    void OnUpdate(long hint);
    // Sorts by a column in its next direction, as a header click does.
    void SortByColumn(int column);
    // Runs a command the list answers itself ("What is this?"); false for any other.
    bool OnCommand(int id);
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

signals:
    void Command(int id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Makes the component of the row at the selection mark the current one; a record row stands
    // for the component that holds the record.
    void ActivateMark();
    TSLY::Domain::Component::IComponent* ComponentOfRow(int row) const;

    CBriselDoc& m_document;
    CViewHintBridge* m_pHints;
    CExplorerTreeView* m_pTree = nullptr;
    // The component that holds each record listed.
    std::unordered_map<const void*, TSLY::Domain::Component::IComponent*> m_recordOwners;
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Views::Windows
