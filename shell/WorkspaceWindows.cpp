/*
 * Fills the main window's sub-windows with their views and keeps captions and the current
 * configuration in step with the document. AttachWorkspaceWindows installs a callback that gives a
 * window its context, view and caption source. A workspace window is tied to a configuration by
 * name, which PositionOf turns into a position at each use, while a configuration window follows
 * whichever one is current. Hints from the bridge refresh the captions, and activating a workspace
 * window sets the current position.
 */
#include "shell/WorkspaceWindows.h"

#include "document/CBriselDoc.h"
#include "domain/configurator/CConfiguration.h"
#include "shell/CChildFrames.h"
#include "shell/CMainFrame.h"
#include "views/CTabCtrlView.h"
#include "views/CViewHintBridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPointer>

namespace TSLY::Presentation::Shell {

using Domain::Configurator::CConfiguration;
using Views::Windows::CConfigurationView;
using Views::Windows::CSolutionView;
using Views::Windows::CViewHintBridge;
using Views::Windows::WorkspaceContext;

namespace {

// Gives the index of the first configuration with this name, or -1 when none has it: among "A",
// "B", "B", a search for "B" gives 1.
int PositionOf(const CBriselDoc& document, const QString& name) {
    const auto list = document.GetConfigurationList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (QString::fromStdString(list[i]->GetName()) == name)
            return static_cast<int>(i);
    return -1;
}

QString WithTitle(QString caption, const CBriselDoc& document) {
    if (!document.GetTitle().empty())
        caption += " - " + QString::fromStdString(document.GetTitle());
    return caption;
}

void UpdateCaptions(QMdiArea& area) {
    for (QMdiSubWindow* window : area.subWindowList()) {
        if (auto* workspace = qobject_cast<CSolutionChildFrame*>(window))
            workspace->UpdateCaption();
        else if (auto* configuration = qobject_cast<CConfigurationChildFrame*>(window))
            configuration->UpdateCaption();
    }
}

// Qt adds the active maximised window's caption to the main window's only while that window is
// shown: one set while the main window was hidden (a file named at start) is passed on again
// when the main window shows.
class CaptionOnShow : public QObject {
public:
    // The frame is the parent and so owns the filter; m_area turns null once the area is
    // destroyed, and the filter then does nothing.
    CaptionOnShow(CMainFrame& frame, QMdiArea* area) : QObject(&frame), m_area(area) {
        frame.installEventFilter(this);
    }
    // Each path returns false, so the frame still handles its own events.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::Show || !m_area)
            return false;
        if (QMdiSubWindow* active = m_area->activeSubWindow(); active && active->isVisible()) {
            QEvent changed(QEvent::WindowTitleChange);
            // sendEvent delivers before it returns, so the event can live on the stack.
            QCoreApplication::sendEvent(active, &changed);
        }
        return false;
    }

private:
    QPointer<QMdiArea> m_area;
};

} // namespace

void AttachWorkspaceWindows(CMainFrame& frame, CBriselDoc& document) {
    auto* hints = new CViewHintBridge(document, &frame);
    hints->setObjectName(QStringLiteral("workspaceHints"));
    CBriselDoc* doc = &document;
    CMainFrame* owner = &frame;
    // The callbacks hold plain pointers to the document, which must outlive the windows and
    // connections that use them.
    frame.SetModeWindowContent([doc, hints, owner](QMdiSubWindow& window) {
        WorkspaceContext context;
        context.document = doc;
        context.hints = hints;
        context.frame = owner;
        if (auto* workspace = qobject_cast<CSolutionChildFrame*>(&window)) {
            QPointer<CSolutionChildFrame> bound(workspace);
            // Looked up again at each call, so a configuration that changed position is still
            // found; the result is null once the window is gone or the name no longer matches.
            context.configuration = [doc, bound]() -> CConfiguration* {
                const int position = bound ? PositionOf(*doc, bound->GetConfigurationName()) : -1;
                return position < 0 ? nullptr : doc->GetConfigurationAt(position);
            };
            workspace->setWidget(new CSolutionView(context, workspace));
            workspace->SetCaptionSource([doc](const QString& name) {
                const int position = PositionOf(*doc, name);
                // With label "L", name "N" and title "T" the caption is "L - N - T"; without a
                // label it is "N - T".
                const QString label =
                    position < 0 ? QString() : QString::fromStdString(doc->GetConfigurationLabel(position));
                return WithTitle(label.isEmpty() ? name : label + " - " + name, *doc);
            });
        } else if (auto* configuration = qobject_cast<CConfigurationChildFrame*>(&window)) {
            context.configuration = [doc]() { return doc->GetConfiguration(); };
            configuration->setWidget(new CConfigurationView(context, configuration));
            configuration->SetCaptionSource([doc](const QString&) {
                const auto* current = doc->GetConfiguration();
                QString caption = QStringLiteral("Configuration Mode");
                if (current)
                    caption += " - " + QString::fromStdString(current->GetName());
                return WithTitle(caption, *doc);
            });
        }
    });
    QMdiArea* area = frame.GetMdiArea();
    // Focusing a workspace window makes its configuration the current one. Queued: windows are
    // activated while the frame opens them, before their order is settled.
    QObject::connect(
        area, &QMdiArea::subWindowActivated, hints,
        [doc, area] {
            // Reads the window active when the queued call runs, so after several quick
            // activations the calls settle on the last one.
            auto* workspace = qobject_cast<CSolutionChildFrame*>(area->activeSubWindow());
            if (!workspace)
                return;
            const int position = PositionOf(*doc, workspace->GetConfigurationName());
            // An unknown name leaves the current configuration alone, and a position that is
            // already current is not set again.
            if (position >= 0 && position != doc->GetConfigurationPosition())
                doc->SetConfigurationPosition(position);
        },
        Qt::QueuedConnection);
    new CaptionOnShow(frame, area);
    QObject::connect(hints, &CViewHintBridge::Hint, area, [area] { UpdateCaptions(*area); });
    QObject::connect(hints, &CViewHintBridge::TitleChanged, area, [area] { UpdateCaptions(*area); });
}

} // namespace TSLY::Presentation::Shell
