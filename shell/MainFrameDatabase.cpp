// The main frame's catalogue dialogs: the Database Window, Find a Part and About.
#include "document/CBriselDoc.h"
#include "document/IDocumentObserver.h"
#include "presentation/CSearchProgress.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"
#include "shell/DialogRunner.h"
#include "shell/IShellDocument.h"
#include "views/database/AboutWindowW.h"
#include "views/database/DatabaseWindowW.h"
#include "views/database/FindAPartW.h"

#include <QAction>

namespace TSLY::Presentation::Shell {

using TSLY::Presentation::Views::NetDialogs::AboutWindowW;
using TSLY::Presentation::Views::NetDialogs::CSearchProgress;
using TSLY::Presentation::Views::NetDialogs::DatabaseWindowW;
using TSLY::Presentation::Views::NetDialogs::FindAPartW;
using namespace TSLY::Presentation::Commands;

void CMainFrame::RegisterDatabaseCommands() {
    auto& c = *m_pCommands;
    c.SetHandler(ID_VIEW_DATABASEWINDOW, [this] { OnDatabaseWindow(); });
    c.SetHandler(ID_VIEW_FINDAPART, [this] { OnFindAPart(); });
    // Picks go into the solution document's unconfigured area.
    c.SetUpdateRule(ID_VIEW_FINDAPART,
                    [](QAction& a) { a.setEnabled(FindAPartW::GetBriselDoc() != nullptr); });
    c.SetHandler(ID_APP_ABOUT, [this] { OnAbout(); });

    // Catalogue progress without a dialog of its own shows in Find a Part.
    QPointer<CMainFrame> frame(this);
    CSearchProgress::SetFallbackOwner([frame]() -> Views::NetDialogs::ISearchProgress* {
        return frame ? FindAPartW::GetInstance(frame) : nullptr;
    });
    connect(this, &QObject::destroyed, [] {
        CSearchProgress::SetFallbackOwner({});
        DatabaseWindowW::Destroy();
        FindAPartW::Destroy();
        AboutWindowW::Destroy();
    });
}

void CMainFrame::OnDatabaseWindow() {
    // Each opening works on a newly built window.
    DatabaseWindowW* window = DatabaseWindowW::GetInstance(this);
    RunModal(*window);
    const bool relabel = window->GetUpdateDesc();
    DatabaseWindowW::Destroy();
    if (relabel && m_pDocument)
        m_pDocument->UpdateAllViews(TSLY::Document::HINT_CATALOG_TEXTS);
}

void CMainFrame::OnFindAPart() {
    FindAPartW* dialog = FindAPartW::GetInstance(this);
    dialog->CleanUp();
    dialog->InitializePricesCombo();
    RunModal(*dialog);
}

void CMainFrame::OnAbout() {
    RunModal(*AboutWindowW::GetInstance(this));
}

} // namespace TSLY::Presentation::Shell
