#pragma once
// The upper right pane of the "Component Connections" tab: the sheet of the selected component,
// its picture and title, and for the chosen connection tab how many of its ports are connected,
// with the power and current figures on the power tab.
#include "presentation/CRegistrator.h"
#include "presentation/DetailSheet.h"
#include "views/WorkspaceContext.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QImage>

#include <functional>

class CBriselDoc;
class QMenu;

namespace TSLY::Presentation::Views::Windows {

class CViewHintBridge;

class CExplorerDetailScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CExplorerDetailScrollView(QWidget* parent, CBriselDoc& document, ConfigurationSource configuration = {});

    // The selected connection tab (-1: none) and the component picked in the power list; the
    // frame that holds the connection lists answers them.
    void SetTabSource(std::function<int()> tab) { m_tab = std::move(tab); }
    void SetPickedPowerDevice(std::function<TSLY::Domain::Component::IComponent*()> picked) {
        m_picked = std::move(picked);
    }
    // What the sheet shows now, and where its texts stand in the sheet's fonts.
    Detail::DetailSheet CurrentSheet() const;
    Detail::SheetPlacement CurrentPlacement() const;
    // The sheet's normal or bold font.
    QFont SheetFont(bool bold) const;
    void OnUpdate(long hint);
    // Runs a command the sheet answers itself ("What is this?"); false for any other.
    bool OnCommand(int id);
    // The "Connection Type" menu as the sheet opens it on a right click.
    QMenu* CreateContextMenu(QWidget* parent);
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateScrollBars();
    // The sheet's picture as it is drawn; null without one.
    QImage Picture(const Detail::DetailSheet& sheet) const;
    Detail::SheetPlacement Place(const Detail::DetailSheet& sheet, const QImage& picture) const;

    CBriselDoc& m_document;
    ConfigurationSource m_configuration;
    CViewHintBridge* m_pHints;
    std::function<int()> m_tab;
    std::function<TSLY::Domain::Component::IComponent*()> m_picked;
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Views::Windows
