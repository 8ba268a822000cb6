#pragma once
// The mode windows of the main window: one workspace window per suite (Solution Mode) and the
// configuration window (Configuration Mode). They register as mode windows; the views they host
// come with the workspace, cart and quote windows.
#include "shell/CRegistrator.h"

#include <QMdiSubWindow>

namespace TSLY::Presentation::Shell {

class CSolutionChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CSolutionChildFrame(QWidget* parent, const QString& configurationName);
    const QString& GetConfigurationName() const { return m_strConfiguration; }
    void SetConfigurationName(const QString& name);
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    QString m_strConfiguration;
    Services::Registration::CRegistrable m_registrable{this};
};

class CConfigurationChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CConfigurationChildFrame(QWidget* parent);
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

private:
    Services::Registration::CRegistrable m_registrable{this};
};

} // namespace TSLY::Presentation::Shell
