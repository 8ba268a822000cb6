#pragma once
// A docking bar of the main window ("Components", "Component Information"). It hosts a pane and
// keeps its side and visibility in the user hive between runs.
#include "presentation/CRegistrator.h"

#include <QDockWidget>

namespace TSLY::Presentation::Shell {

// The hosted pane: the view that lives in the bar registers as a common docked pane.
class CComponentsDlg : public QWidget {
    Q_OBJECT
public:
    CComponentsDlg(QWidget* parent, const QString& paneName);
    const QString& GetPaneName() const { return m_strPaneName; }
    // The window the panel hosts, filling it; the panel takes it over.
    bool AttachChild(QWidget* child);
    QWidget* GetChild() const { return m_pChild; }
    // Floats a docked bar and docks a floating one.
    void ToggleDocking();
    bool IsFloating() const;
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    QString m_strPaneName;
    QWidget* m_pChild = nullptr;
    Services::Registration::CRegistrable m_registrable{this};
};

class CCoolDialogBar : public QDockWidget {
    Q_OBJECT
public:
    // Style words of the stored state: the dock side.
    static constexpr int CBRS_ALIGN_LEFT = 0x1000;
    static constexpr int CBRS_ALIGN_TOP = 0x2000;
    static constexpr int CBRS_ALIGN_RIGHT = 0x4000;
    static constexpr int CBRS_ALIGN_BOTTOM = 0x8000;

    CCoolDialogBar(const QString& name, QWidget* parent);
    static Qt::DockWidgetArea AreaOfStyle(int style);
    static int StyleOfArea(Qt::DockWidgetArea area);
    // The registry key of a bar's state.
    static std::string StateKey(const QString& name);
};

} // namespace TSLY::Presentation::Shell
