// The main window's commands of the "Shopping Cart" and "Quote" tabs: the cart's groups and the
// quote's refresh and deletion, which reach the quote view the window shows.
#include "document/CBriselDoc.h"
#include "foundation/CMessageList.h"
#include "presentation/CommandIds.h"
#include "presentation/SmallDialogs.h"
#include "shell/CBriselDocLink.h"
#include "shell/CMainFrame.h"
#include "views/CQuoteView.h"
#include "views/CSmallDialogs.h"
#include "views/DialogRunner.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace TSLY::Presentation::Shell {

using namespace TSLY::Presentation::Commands;
using TSLY::Presentation::Services::Registration::CRegistrator;
using TSLY::Presentation::Views::Dialogs::RunModal;
using TSLY::Presentation::Views::Windows::CQuoteView;

// The handlers and rules capture this and look up the document or quote view each time they run,
// so a change of either needs no new registration. m_pCommands must exist before this call.
void CMainFrame::RegisterCartCommands() {
    auto& c = *m_pCommands;
    // The group commands are always offered where they are routed; they need the solution document.
    const auto withDocument = [this](QAction& a) {
        a.setEnabled(CBriselDocLink::DocumentOf(m_pDocument) != nullptr);
    };
    c.SetHandler(ID_CART_NEWGROUP, [this] { OnCartNewGroup(); });
    c.SetUpdateRule(ID_CART_NEWGROUP, withDocument);
    c.SetHandler(ID_CART_GROUPNAME, [this] { OnCartGroupName(); });
    c.SetUpdateRule(ID_CART_GROUPNAME, withDocument);
    c.SetHandler(ID_CART_DELETEGROUP, [this] { OnCartDeleteGroup(); });
    c.SetUpdateRule(ID_CART_DELETEGROUP, withDocument);

    c.SetHandler(ID_REFRESH_PRICE, [this] { OnRefreshPrice(); });
    c.SetUpdateRule(ID_REFRESH_PRICE, [this](QAction& a) { a.setEnabled(GetQuoteView() != nullptr); });
    c.SetHandler(ID_DELETE_SELECTION, [this] { OnDeleteSelection(); });
    c.SetUpdateRule(ID_DELETE_SELECTION, [this](QAction& a) {
        const CQuoteView* view = GetQuoteView();
        // A null view ends the test before IsSelection() is called on it.
        a.setEnabled(view && view->IsSelection());
    });
}

void CMainFrame::EnableCartMenu(bool enable) {
    if (m_bCartMenu == enable)
        return;
    m_bCartMenu = enable;
    const int shown = m_nCurrentMenu;
    // The menu number is saved and then cleared, so ApplyMenu() is asked for a menu that differs
    // from the recorded one: with menu 2 current, the field becomes 0 and the call is
    // ApplyMenu(2). The copy comes first because clearing overwrites the number.
    m_nCurrentMenu = 0;
    ApplyMenu(shown);
}

void CMainFrame::OnCartNewGroup() {
    if (CBriselDoc* document = CBriselDocLink::DocumentOf(m_pDocument))
        document->CreateGroup();
}

void CMainFrame::OnCartGroupName() {
    CBriselDoc* document = CBriselDocLink::DocumentOf(m_pDocument);
    if (!document)
        return;
    // Kept outside the loop so that the next dialog opens with the text just refused; cancelling
    // in any round leaves the group's name as it was.
    std::string name = document->GetSelectedGroupName();
    for (;;) {
        Views::Dialogs::CGroupNameDlg dialog(this);
        dialog.SetGroupName(name);
        if (RunModal(dialog) != QDialog::Accepted)
            return;
        name = dialog.GetGroupName();
        // Trimming serves only this test: three blanks are refused, but " Racks " goes on with its
        // blanks.
        if (!QString::fromStdString(name).trimmed().isEmpty())
            break;
        CMessageList::GetInstance()->DisplayErrorMessageKey("ERR_MSG_EMPTY_GROUP_NAME");
    }
    document->SetSelectedGroupName(
        TSLY::Presentation::Dialogs::Limit(name, TSLY::Presentation::Dialogs::GROUP_NAME_LENGTH));
}

void CMainFrame::OnCartDeleteGroup() {
    CBriselDoc* document = CBriselDocLink::DocumentOf(m_pDocument);
    if (!document)
        return;
    std::vector<std::string> arguments{document->GetSelectedGroupName()};
    std::string question;
    CMessageList::GetInstance()->GetMessage("QST_MSG_DELETE", arguments, question);
    // The cart then asks, part by part, through the document before a part leaves the model.
    if (CMessageList::GetInstance()->DisplayQuestionMessage(question))
        document->DeleteSelectedGroup();
}

void CMainFrame::NewShopping() {
    auto* frame = new CConfigurationChildFrame(m_pMdi);
    // The document's windows fill the frame with its "Shopping Cart" and "Quote" tabs.
    if (m_modeWindowContent)
        m_modeWindowContent(*frame);
    // The number 1 and KIND_FRAME are the pair GetQuoteView() and OnRefreshPrice() search by;
    // registered otherwise, this window's quote would stay out of their reach.
    m_registrator.Register(1, CRegistrator::KIND_FRAME, &frame->GetRegistable());
    AddModeWindow(*m_pMdi, *frame);
    frame->showMaximized();
}

// Walks the registered frames and returns the first visible CQuoteView, or null. Qt reports a
// widget as not visible while a parent is hidden, so a quote on a tab page in the background does
// not count and its commands are disabled.
CQuoteView* CMainFrame::GetQuoteView() const {
    auto* registrator = const_cast<CRegistrator*>(&m_registrator);
    for (QMdiSubWindow* window : registrator->Resources<QMdiSubWindow>(1, CRegistrator::KIND_FRAME))
        for (CQuoteView* view : window->findChildren<CQuoteView*>())
            if (view->isVisible())
                return view;
    return nullptr;
}

// Unlike GetQuoteView(), which stops at the first match, this refreshes every visible quote view
// in the registered frames; with none, nothing happens.
void CMainFrame::OnRefreshPrice() {
    auto* registrator = const_cast<CRegistrator*>(&m_registrator);
    for (QMdiSubWindow* window : registrator->Resources<QMdiSubWindow>(1, CRegistrator::KIND_FRAME))
        for (CQuoteView* view : window->findChildren<CQuoteView*>())
            if (view->isVisible())
                view->OnRefreshPrice();
}

void CMainFrame::OnDeleteSelection() {
    if (CQuoteView* view = GetQuoteView())
        view->OnDeleteSelection();
}

} // namespace TSLY::Presentation::Shell
