// The "C&art" menu's commands on the program's own road: a new group, its name (never empty) and
// its deletion, asked with its name, taking its parts out of the model with it.
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "document/CBriselDoc.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/configurator/CShoppingArea.h"
#include "presentation/CommandIds.h"
#include "pricing/ui/CPriceAdjustDlg.h"
#include "shell/CBriselDocLink.h"
#include "views/CQuoteView.h"
#include "views/CShoppingCartChildFrame.h"
#include "views/CSmallDialogs.h"
#include "views/CTabCtrlView.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStandardItem>
#include <QTabWidget>

namespace {

using namespace TSLY::Presentation::Commands;

class CartCommandsTest : public TSLY::Test::ShellFixture {
protected:
    bool Run(int id) {
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }
    CBriselDoc& Doc() {
        return *dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument())->GetDocument();
    }
};

TEST_F(CartCommandsTest, GroupsAreMadeNamedAndDeletedWithTheirParts) {
    ASSERT_TRUE(Start({}, {}, true));
    auto& cart = *Doc().GetShoppingArea();
    const std::size_t before = cart.GetGroupList().size();
    ASSERT_TRUE(Run(ID_CART_NEWGROUP));
    ASSERT_EQ(cart.GetGroupList().size(), before + 1);
    EXPECT_EQ(cart.GetSelectedGroup(), cart.GetGroupList().back().get());

    // An empty name is refused with the message and the dialog comes again.
    int runs = 0;
    script = [&](QDialog& dialog) {
        auto* input = dynamic_cast<TSLY::Presentation::Views::Dialogs::CGroupNameDlg*>(&dialog);
        if (!input)
            return int(QDialog::Rejected);
        ++runs;
        input->SetGroupName(runs == 1 ? "   " : "Rack 7, lab");
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Run(ID_CART_GROUPNAME));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(user.Count(Message("ERR_MSG_EMPTY_GROUP_NAME")), 1u);
    EXPECT_EQ(Doc().GetSelectedGroupName(), "Rack 7, lab");
    script = nullptr;

    // A part filed in the named group.
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    database->SetSelectedTemplate(
        dynamic_cast<TSLY::Services::Database::CTBase*>(database->GetTemplate("G-VR42")));
    ASSERT_EQ(Doc().CreateComponent(), 7);
    database->SetSelectedTemplate(nullptr);
    ASSERT_EQ(cart.GetSelectedGroup()->GetComponentList().size(), 1u);
    const int rack = cart.GetSelectedGroup()->GetComponentList().front();

    // Delete Group asks with the group's name: no keeps everything.
    user.answers = {false};
    ASSERT_TRUE(Run(ID_CART_DELETEGROUP));
    EXPECT_EQ(cart.GetGroupList().size(), before + 1);
    ASSERT_FALSE(user.shown.empty());
    EXPECT_NE(user.shown.back().text.find("Rack 7, lab"), std::string::npos) << user.shown.back().text;
    // Yes: the group goes and its part leaves the model with it.
    user.answers = {true, true, true};
    ASSERT_TRUE(Run(ID_CART_DELETEGROUP));
    EXPECT_EQ(cart.GetGroupList().size(), before);
    TSLY::Domain::Component::CGarbageCollector::GetInstance()->CleanUp();
    EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->CountComponents(rack, false), 0);
    EXPECT_EQ(cart.FindGroup(rack), nullptr);
}

TEST_F(CartCommandsTest, TheCartMenuStandsBesideTheConfigurationMenusWhileTheCartIsShown) {
    ASSERT_TRUE(Start({}, {}, true));
    Frame().SwitchMode(TSLY::Presentation::Commands::MODE_CONFIGURATION);
    QApplication::processEvents();
    auto titles = [&] {
        QStringList list;
        for (QAction* action : Frame().menuBar()->actions())
            list << action->text();
        return list;
    };
    Frame().EnableCartMenu(true);
    EXPECT_TRUE(titles().contains(QStringLiteral("C&art"))) << titles().join(',').toStdString();
    Frame().EnableCartMenu(false);
    EXPECT_FALSE(titles().contains(QStringLiteral("C&art")));

    // The quote shown in the Configuration Mode window: Delete Selection waits for a ticked row
    // and asks before it deletes.
    using TSLY::Presentation::Services::Registration::CRegistrator;
    const auto windows = Frame().GetRegistrator()->Resources<QMdiSubWindow>(1, CRegistrator::KIND_FRAME);
    ASSERT_FALSE(windows.empty());
    auto* quote = new TSLY::Presentation::Views::Windows::CQuoteFrame(windows.front()->widget(), Doc());
    quote->show();
    QApplication::processEvents();
    ASSERT_EQ(Frame().GetQuoteView(), quote->GetActiveView());
    Frame().GetCommands().UpdateAll();
    EXPECT_FALSE(Frame().Action(ID_DELETE_SELECTION)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_REFRESH_PRICE)->isEnabled());
    quote->GetActiveView()
        ->ItemOf(quote->GetActiveView()->GetTable().rows.front())
        ->setCheckState(Qt::Checked);
    Frame().GetCommands().UpdateAll();
    EXPECT_TRUE(Frame().Action(ID_DELETE_SELECTION)->isEnabled());
    const std::size_t asked = user.shown.size();
    user.answers = {false};
    ASSERT_TRUE(Run(ID_DELETE_SELECTION));
    ASSERT_EQ(user.shown.size(), asked + 1);
    EXPECT_EQ(user.shown.back().text, Message("QST_MSG_DELETE_SELECTED_ITEMS"));
    quote->hide();
    EXPECT_EQ(Frame().GetQuoteView(), nullptr) << "a hidden quote is no quote shown";
    delete quote;
}

TEST_F(CartCommandsTest, ConfigurationModeOpensTheCartWindowOnceWithTheCartMenuAndExplainsItsPanes) {
    ASSERT_TRUE(Start({}, {}, true));
    Frame().SwitchMode(MODE_SOLUTION);
    Frame().SwitchMode(MODE_CONFIGURATION);
    QApplication::processEvents();
    using TSLY::Presentation::Services::Registration::CRegistrator;
    using namespace TSLY::Presentation::Views::Windows;
    auto windows = [&] {
        return Frame().GetRegistrator()->Resources<QMdiSubWindow>(1, CRegistrator::KIND_FRAME);
    };
    ASSERT_EQ(windows().size(), 1u);
    QMdiSubWindow* window = windows().front();
    EXPECT_TRUE(window->isVisible());
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Shopping Cart");
    EXPECT_EQ(tabs->tabText(1), "Quote");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
    EXPECT_FALSE(tabs->tabIcon(1).isNull());
    // Its tab frames count among the Configuration Mode windows, as the quote lookups expect.
    auto* view = qobject_cast<CTabCtrlView*>(tabs);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetRegistrator().Resources<QWidget>(1, CRegistrator::KIND_FRAME).size(), 2u);
    EXPECT_TRUE(view->GetRegistrator().Resources<QWidget>(2, CRegistrator::KIND_FRAME).empty());
    auto titles = [&] {
        QStringList list;
        for (QAction* action : Frame().menuBar()->actions())
            list << action->text();
        return list;
    };
    // The window opens on its cart: the cart's menu is there, the quote's is not.
    EXPECT_TRUE(titles().contains(QStringLiteral("C&art"))) << titles().join(',').toStdString();
    EXPECT_FALSE(titles().contains(QStringLiteral("&Quote")));
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(titles().contains(QStringLiteral("&Quote")));
    EXPECT_FALSE(titles().contains(QStringLiteral("C&art")));
    EXPECT_NE(Frame().GetQuoteView(), nullptr);
    // The quote's menu opens the Discount/Uplift dialog; a manual adjustment chosen there reaches
    // the cart and the quote.
    ASSERT_NE(Frame().GetQuoteMenu(), nullptr);
    EXPECT_TRUE(Frame().GetQuoteMenu()->actions().contains(Frame().Action(ID_ADJUST_PRICE)));
    script = [](QDialog& dialog) {
        auto* adjust = dynamic_cast<TSLY::Presentation::Views::Dialogs::CPriceAdjustDlg*>(&dialog);
        if (!adjust)
            return int(QDialog::Rejected);
        adjust->Manual()->click();
        adjust->accept();
        return adjust->result();
    };
    ASSERT_TRUE(Run(ID_ADJUST_PRICE));
    script = nullptr;
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back(), "discountUplift");
    EXPECT_FALSE(Doc().GetShoppingArea()->IsAutomaticAdjustment());
    // Refresh Prices reaches the quote shown and asks first.
    const std::size_t asked = user.shown.size();
    user.answers = {false};
    ASSERT_TRUE(Run(ID_REFRESH_PRICE));
    ASSERT_EQ(user.shown.size(), asked + 1);
    EXPECT_EQ(user.shown.back().text, Message("QST_MSG_SET_REFRESH_PRICES"));
    tabs->setCurrentIndex(0);
    EXPECT_TRUE(titles().contains(QStringLiteral("C&art")));
    EXPECT_EQ(Frame().GetQuoteView(), nullptr) << "the quote tab is hidden";

    // Back and forth between the modes shows the same window again, never a second one.
    Frame().SwitchMode(MODE_SOLUTION);
    Frame().SwitchMode(MODE_CONFIGURATION);
    QApplication::processEvents();
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(windows().front(), window);
    EXPECT_TRUE(titles().contains(QStringLiteral("C&art")));

    // "What is this?" on an empty place of the cart list and of the quote explains the pane.
    auto* cart = window->findChild<CShoppingCartView*>();
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->ContextMenuIdAt(QModelIndex()), MENU_CART_VIEW);
    const auto explain = [&](QMenu* menu, const char* key) {
        ASSERT_NE(menu, nullptr);
        QAction* what = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "What is this?")
                what = action;
        ASSERT_NE(what, nullptr);
        ASSERT_TRUE(what->isEnabled());
        const std::size_t shown = user.shown.size();
        what->trigger();
        ASSERT_EQ(user.shown.size(), shown + 1);
        EXPECT_EQ(user.shown.back().text, Message(key));
        EXPECT_FALSE(Message(key).empty());
        delete menu;
    };
    explain(BuildContextMenu(MENU_CART_VIEW, cart, cart->GetActionSource()), "INF_MSG_CART_WHAT_IS_THIS");
    auto* quote = window->findChild<CQuoteView*>();
    ASSERT_NE(quote, nullptr);
    explain(quote->CreateContextMenu(), "INF_MSG_QUOTE_WHAT_IS_THIS");
}

} // namespace

namespace {

// The adjustment is part of the solution: a discount given after the last save must not be lost
// by closing without the save question; a cancelled dialog changes nothing.
TEST_F(CartCommandsTest, ADiscountChangedInTheDialogIsUnsavedWorkAndACancelIsNot) {
    ASSERT_TRUE(Start({}, {}, true));
    Frame().SwitchMode(MODE_CONFIGURATION);
    QApplication::processEvents();
    Doc().SetStatusDocto(false);
    Doc().SetModifiedFlag(false);
    using TSLY::Presentation::Views::Dialogs::CPriceAdjustDlg;
    script = [](QDialog&) { return int(QDialog::Rejected); };
    ASSERT_TRUE(Run(ID_ADJUST_PRICE));
    EXPECT_FALSE(Doc().GetStatusDocto());
    EXPECT_FALSE(Doc().IsModified());

    script = [](QDialog& dialog) {
        auto* adjust = dynamic_cast<CPriceAdjustDlg*>(&dialog);
        if (!adjust)
            return int(QDialog::Rejected);
        adjust->CategoryRow(0).edit->setText("10");
        adjust->accept();
        return adjust->result();
    };
    ASSERT_TRUE(Run(ID_ADJUST_PRICE));
    script = nullptr;
    EXPECT_TRUE(Doc().GetStatusDocto()) << "closing now must ask to save the discount";
    EXPECT_TRUE(Doc().IsModified());
}

} // namespace
