#pragma once
// The connection lists of the "Component Connections" tab, one per connection kind: the
// connections the selected component has and the components it could be connected to, with the
// combo box of the cables or adapters that can make the picked connection.
#include "presentation/CRegistrator.h"
#include "presentation/ConnectionLists.h"
#include "views/CListViewEx.h"
#include "views/WorkspaceContext.h"

#include <QComboBox>
#include <QToolBar>

class CBriselDoc;

namespace TSLY::Services::Database {
class CTPlugElement;
}

namespace TSLY::Presentation::Views::Windows {

class CViewHintBridge;

// The cables and adapters that can make a connection, each entry carrying its catalogue element.
class CPlugElementComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CPlugElementComboBox(QWidget* parent = nullptr);
    // Orders the elements and adds one entry each; entry 0 selected. The caller empties the box.
    void Fill(std::vector<TSLY::Services::Database::CTPlugElement*> elements);
    void AddPlugElement(TSLY::Services::Database::CTPlugElement* element);
    // Null when nothing is selected.
    TSLY::Services::Database::CTPlugElement* GetSelectedPlugElement() const;

protected:
    // The arrows open the list; Enter hands the focus back to the list of the frame.
    void keyPressEvent(QKeyEvent* event) override;
};

// The toolbar of the explorer and connection windows, with the connection windows' combo box.
class CExplorerToolBar : public QToolBar {
    Q_OBJECT
public:
    CExplorerToolBar(QWidget* parent, int resourceId, const QString& title);
    int GetResourceID() const { return m_nResourceID; }
    // Null until a frame places it.
    CPlugElementComboBox* GetComboBox() const { return m_pCombo; }
    CPlugElementComboBox* CreateComboBox();
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    int m_nResourceID;
    CPlugElementComboBox* m_pCombo = nullptr;
    Services::Registration::CRegistrable m_registrable{this};
};

class CExplorerConnectionView : public CListViewEx {
    Q_OBJECT
public:
    CExplorerConnectionView(QWidget* parent, CBriselDoc& document, Connections::ConnectionKind kind,
                            ConfigurationSource configuration = {});

    Connections::ConnectionKind GetKind() const { return m_kind; }
    void SetComboBox(CPlugElementComboBox* combo) { m_pCombo = combo; }
    CPlugElementComboBox* GetComboBox() const { return m_pCombo; }
    const Connections::ConnectionListData& GetData() const { return m_data; }
    bool IsRefillPending() const { return m_bRefillPending; }

    void Refill();
    void OnUpdate(long hint);
    // The component the row at the selection mark points at (a pending refill is done first).
    TSLY::Domain::Component::IComponent* GetPickedComponent();
    // Fills the combo box for a row: the cable of a connection, the candidates' elements of a
    // candidate row.
    void RefreshCombo(int row);
    // Connects the candidate row at the selection mark with the element chosen in the combo box;
    // true when a connection was made.
    bool Connect();
    // Releases the connection of the row at the selection mark; true when one was released.
    bool Disconnect();
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A list that missed changes while hidden catches up as it is shown.
    void showEvent(QShowEvent* event) override;

private:
    void SelectAgain(const TSLY::Domain::Component::IComponent* component);
    void LoadStateImages();

    CBriselDoc& m_document;
    ConfigurationSource m_configuration;
    CViewHintBridge* m_pHints;
    Connections::ConnectionKind m_kind;
    Connections::ConnectionListData m_data;
    CPlugElementComboBox* m_pCombo = nullptr;
    bool m_bRefillPending = false;
    Services::Registration::CRegistrable m_registrable{this};
};

// One class per list, as each tab creates its own.
template <Connections::ConnectionKind Kind> class CExplorerConnectionViewOf : public CExplorerConnectionView {
public:
    CExplorerConnectionViewOf(QWidget* parent, CBriselDoc& document, ConfigurationSource configuration = {})
        : CExplorerConnectionView(parent, document, Kind, std::move(configuration)) {}
};
using CExplorerPowerConnectionView = CExplorerConnectionViewOf<Connections::ConnectionKind::Power>;
using CExplorerFCConnectionView = CExplorerConnectionViewOf<Connections::ConnectionKind::FibreChannel>;
using CExplorerConsoleConnectionsView = CExplorerConnectionViewOf<Connections::ConnectionKind::Console>;
using CExplorerNetworkConnectionView = CExplorerConnectionViewOf<Connections::ConnectionKind::Network>;
using CExplorerStorageConnectionView = CExplorerConnectionViewOf<Connections::ConnectionKind::Storage>;
using CExplorerRIOConnectionView = CExplorerConnectionViewOf<Connections::ConnectionKind::Rio>;

} // namespace TSLY::Presentation::Views::Windows
