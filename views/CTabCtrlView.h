#pragma once
// A document window's tab view: a tab strip over the window, each tab a frame of its own that
// holds the actual views. In Configuration Mode a tab change swaps the cart and quote menus.
#include "presentation/CRegistrator.h"
#include "views/WorkspaceContext.h"

#include <QPixmap>
#include <QTabWidget>

#include <functional>
#include <vector>

namespace TSLY::Presentation::Views::Windows {

class CTabCtrlView : public QTabWidget {
    Q_OBJECT
public:
    CTabCtrlView(WorkspaceContext context, QWidget* parent);
    ~CTabCtrlView() override;
    // Appends a tab showing the frame; its index, or -1 without a frame.
    int AddTab(QWidget* frame, const QString& text, int image);
    // Appends a tab whose frame is built (given its parent) when the tab is first shown or asked
    // for: a window opens without building the views that wait behind other tabs.
    using FrameFactory = std::function<QWidget*(QWidget* parent)>;
    int AddTab(FrameFactory build, const QString& text, int image);
    // The frame of the tab at index, built now when it waited; null for no such tab.
    QWidget* Frame(int index);
    QWidget* GetSelectedFrame() { return Frame(currentIndex()); }
    Services::Registration::CRegistrator& GetRegistrator() { return m_registrator; }
    const WorkspaceContext& GetContext() const { return m_context; }

protected:
    WorkspaceContext m_context;
    // The registration group of the tab frames: 2 for Solution Mode, 1 for Configuration Mode.
    int m_frameGroup = 2;

private:
    struct Page {
        QWidget* frame = nullptr;  // null until built
        QWidget* holder = nullptr; // the tab's page while its frame waits; null for a frame shown at once
        FrameFactory build;
    };
    void OnTabChanged(int index);
    int AppendPage(QWidget* page, Page entry, const QString& text, int image);
    void Register(QWidget* frame);
    Services::Registration::CRegistrator m_registrator;
    Services::Registration::CRegistrable m_registrable{this};
    std::vector<std::unique_ptr<Services::Registration::CRegistrable>> m_tabs;
    std::vector<Page> m_pages; // by tab index
    QPixmap m_strip;           // the tab pictures
};

// The solution window's six tabs: "Workspace View", "Component List", "Component Connections",
// "Connection Overview", "Resources", "Floor Plan".
class CSolutionView : public CTabCtrlView {
    Q_OBJECT
public:
    static constexpr int COMPONENT_CONNECTIONS_TAB = 2; // its place in the order above
    CSolutionView(WorkspaceContext context, QWidget* parent);
};

// The configuration window's two tabs: "Shopping Cart" and "Quote".
class CConfigurationView : public CTabCtrlView {
    Q_OBJECT
public:
    CConfigurationView(WorkspaceContext context, QWidget* parent);
};

} // namespace TSLY::Presentation::Views::Windows
