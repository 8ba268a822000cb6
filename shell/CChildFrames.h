#pragma once
// The mode windows of the main window: one workspace window per suite (Solution Mode) and the
// configuration window (Configuration Mode). They register as mode windows, cannot be closed
// from their caption, and compose their captions from the document. The views they host are
// set in by the window layer's content hook (a plain stand-in without one).
#include "presentation/CRegistrator.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>

namespace TSLY::Presentation::Shell {

// The caption of a window from the name of its configuration.
using CaptionSource = std::function<QString(const QString& configurationName)>;

class CSolutionChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CSolutionChildFrame(QWidget* parent, const QString& configurationName);
    const QString& GetConfigurationName() const { return m_strConfiguration; }
    void SetConfigurationName(const QString& name);
    // The caption then is the solution, the configuration and the document's title.
    void SetCaptionSource(CaptionSource source);
    void UpdateCaption();
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_strConfiguration;
    CaptionSource m_caption;
    Services::Registration::CRegistrable m_registrable{this};
};

class CConfigurationChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CConfigurationChildFrame(QWidget* parent);
    void SetCaptionSource(CaptionSource source);
    void UpdateCaption();
    Services::Registration::CRegistrable& GetRegistable() { return m_registrable; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CaptionSource m_caption;
    Services::Registration::CRegistrable m_registrable{this};
};

// Adds a mode window to the work area without a close box: the area gives every window it takes
// a system menu, and with it a close box.
void AddModeWindow(QMdiArea& area, QMdiSubWindow& window);

} // namespace TSLY::Presentation::Shell
