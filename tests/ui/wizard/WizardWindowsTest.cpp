// The wizard's windows offscreen on the demo installation, driven by clicks and keys: the
// Wizard command, the model selection, the pages walked with Next, a part inserted, and the
// configuration added or cancelled.
#include "ui/WholeText.h"
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTComponent.h"
#include "document/CBriselDoc.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/CSuite.h"
#include "domain/component/CUnConfigured.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CConfiguration.h"
#include "domain/configurator/CShoppingArea.h"
#include "platform/FileChooser.h"
#include "presentation/CommandIds.h"
#include "pricing/CSecurityCtr.h"
#include "shell/CBriselDocLink.h"
#include "support/ScriptedFileChooser.h"
#include "views/CBriselView.h"
#include "views/CExplorerTreeView.h"
#include "views/CShoppingCartChildFrame.h"
#include "views/wizard/WizardPictureView.h"
#include "wizard/MVCEvent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

namespace TSLY::Test {
namespace {

using TSLY::Domain::Component::IComponent;
using namespace TSLY::Presentation::Commands;

// Drives the wizard's real dialogs through their own widgets, then checks both what they showed
// and what they left in the document. A test sets the fixture's fields, such as family, model,
// finish and onPage, and runs a command; Act then receives each dialog, and SelectModel or
// WalkPages works it until a button closes it. The walk writes what it saw into pages, inserted,
// total and pictures, which the test compares with the component tree and the shopping area. The
// later fixtures repeat the same walk on a screen of a given size, which must be chosen before the
// application starts.
class WizardWindows : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(Start({}, {}, true));
        link = dynamic_cast<TSLY::Presentation::Shell::CBriselDocLink*>(app->GetDocument());
        ASSERT_NE(link, nullptr);
        // Each dialog handed to the script goes through Act, so a test has to set the fields that
        // steer the walk before it runs the command.
        script = [this](QDialog& dialog) { return Act(dialog); };
        // The price types of a distributor, as the engine's walk chooses among them.
        auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
        // The order matters: the price columns are loaded for the level just set, and the document
        // takes its price format from the result. A test that changes the level has to repeat all
        // three steps.
        security->SetAccessLevel(2);
        security->LoadPriceColumns();
        Doc().SetPriceFormat(security->GetPriceFormat());
    }
    // Holds only after SetUp has found the link; the assertion there keeps a test body from
    // running with a null one.
    CBriselDoc& Doc() { return *link->GetDocument(); }

    int Act(QDialog& dialog) {
        // The dialog is shown without an event loop of its own, so the calls below can work it
        // step by step. Its result is whatever the clicked button left there; a dialog with
        // another object name is shown and answered with its untouched result.
        dialog.show();
        QApplication::processEvents();
        if (dialog.objectName() == "ConfigSelectW")
            SelectModel(dialog);
        else if (dialog.objectName() == "WizardW")
            WalkPages(dialog);
        return dialog.result();
    }
    // Chooses a drop-down's entry with the arrow keys, as a user would.
    static bool Choose(QDialog& dialog, const char* name, const QString& text) {
        auto* box = dialog.findChild<QComboBox*>(name);
        if (!box)
            return false;
        // The entry's data is compared first and its caption only if no data matches. A short key
        // such as "2" therefore picks the entry that carries 2 as data, not the first caption with
        // a 2 somewhere in it.
        int at = -1;
        for (int i = 0; i < box->count() && at < 0; ++i)
            if (box->itemData(i).toString() == text)
                at = i;
        if (at < 0)
            at = box->findText(text, Qt::MatchContains);
        if (at < 0)
            return false;
        box->setFocus();
        // The direction is worked out anew before each key: from entry 0 to entry 2 it takes two
        // Downs, from 3 to 2 one Up. The count of entries bounds the presses, so a box that does
        // not react to keys ends in false instead of an endless loop.
        for (int step = 0; step < box->count() && box->currentIndex() != at; ++step)
            QTest::keyClick(box, box->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
        return box->currentIndex() == at;
    }
    static void Click(QDialog& dialog, const std::string& name) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromStdString(name));
        // A fatal assertion here leaves Click alone and the caller goes on. In the walk this still
        // ends the loop, since the page is then the same as before the click.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void SelectModel(QDialog& dialog) {
        if (pickPriceType) {
            EXPECT_TRUE(Choose(dialog, "PriceType", "2"));
        }
        // The family comes before the model, so that the model is looked up in the list as it
        // stands after the family was chosen.
        EXPECT_TRUE(Choose(dialog, "Family", QString::fromStdString(family)));
        EXPECT_TRUE(Choose(dialog, "Model", QString::fromStdString(model)));
        QApplication::processEvents();
        dialog.grab().save(QString(TESSALY_BINARY_DIR) + "/tessaly-wizard-selection.png");
        Click(dialog, "CONFIGURE_BUTTON");
    }
    // The caption of the page shown, nested pages as "Group/Page".
    static std::string Page(QDialog& dialog) {
        std::string caption;
        // Tab widgets on a page that is not in front are not visible, so only the open branch adds
        // its captions. With a group "Storage" open on its page "Internal", the answer would be
        // "Storage/Internal"; without nested tabs it is the one caption.
        for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>("WizardTabs"))
            if (tabs->isVisible() && tabs->currentIndex() >= 0)
                caption += (caption.empty() ? "" : "/") + tabs->tabText(tabs->currentIndex()).toStdString();
        return caption;
    }
    // Inserts the orderable part of the number on the page shown, with ">>" or the Insert key.
    static bool Insert(QDialog& dialog, const QString& number, bool byKey = false) {
        for (QTreeWidget* list : dialog.findChildren<QTreeWidget*>("Orderable")) {
            if (!list->isVisible())
                continue;
            // The number need only be the start of the first column's text, and the search goes
            // below the top level because parts stand under category rows. A visible list without
            // a match is passed over for the next one.
            const auto found = list->findItems(number, Qt::MatchStartsWith | Qt::MatchRecursive, 0);
            if (found.isEmpty())
                continue;
            list->setCurrentItem(found.front());
            if (byKey) {
                // True means that the key or click was sent to a matching row, not that the part
                // arrived. The tests look for the part itself in the model afterwards.
                QTest::keyClick(list, Qt::Key_Insert);
                return true;
            }
            // The button is searched from the list's own parent, since other pages of the dialog
            // can hold a button of the same name.
            auto* add = list->parentWidget()->findChild<QPushButton*>("ADD_BUTTON");
            QTest::mouseClick(add, Qt::LeftButton);
            return true;
        }
        return false;
    }
    void WalkPages(QDialog& dialog) {
        auto* next = dialog.findChild<QPushButton*>("NEXT_BUTTON");
        ASSERT_NE(next, nullptr);
        // The walk ends where Next is hidden or disabled, which is how the last page is
        // recognised. The guard of 40 pages stops a wizard that would go round in circles.
        for (int guard = 0; guard < 40 && next->isVisible() && next->isEnabled(); ++guard) {
            const std::string page = Page(dialog);
            pages.push_back(page);
            // The hook runs before the scripted inserts below, so it sees the page as the wizard
            // opened it. What it inserts itself comes in addition to them.
            if (onPage)
                onPage(dialog, page);
            if (page == "Processors") {
                EXPECT_TRUE(Insert(dialog, "CPU12"));
                QApplication::processEvents();
                dialog.grab().save(QString(TESSALY_BINARY_DIR) + "/tessaly-wizard-section.png");
            }
            // Memory pages that do not offer this part are passed without a failure. The insert
            // goes by the keyboard here, so that one walk covers both ways of adding a part.
            if (page.find("Memory") != std::string::npos && Insert(dialog, "MEM16", true))
                inserted.push_back("G-MEM-16G");
            // A walk that is going to be cancelled leaves out the storage steps; it still inserts
            // the processor, and memory where offered, so the cancel has something to undo.
            const bool adding = finish != TSLY::Wizard::ButtonTypes::CANCEL_BUTTON;
            if (adding && page.find("RAID Type") != std::string::npos) {
                // A new server holds no internal storage yet: the user ticks it, then picks the level.
                QCheckBox* internal = nullptr;
                for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
                    if (box->text() == "Internal" && box->isVisible())
                        internal = box;
                ASSERT_NE(internal, nullptr);
                // The click aims 8 pixels from the left edge, at the tick box itself. The default
                // target is the widget's centre, which in a stretched check box can lie beyond its
                // text, where a click has no effect. A box already ticked is left alone, as a
                // click would clear it.
                if (!internal->isChecked())
                    QTest::mouseClick(internal, Qt::LeftButton, {}, QPoint(8, internal->height() / 2));
                EXPECT_TRUE(internal->isChecked());
                EXPECT_TRUE(Choose(dialog, "RaidLevel", "3"));
            }
            if (adding && page.find("Internal") != std::string::npos) {
                // Two inserts of the same part must give two separate disks; each one sent is
                // recorded, so the test can compare the record with the model.
                for (int i = 0; i < 2; ++i)
                    if (Insert(dialog, "HDD600"))
                        inserted.push_back("G-HDD-600");
            }
            if (page.find("Front, Rear View") != std::string::npos) {
                QApplication::processEvents();
                dialog.grab().save(QString(TESSALY_BINARY_DIR) + "/tessaly-wizard-picture.png");
                // The drawings are collected here, ahead of the cancel check below, because a
                // filled list of pictures is one of the two things that end a cancelled walk.
                for (QWidget* widget : dialog.findChildren<QWidget*>())
                    if (auto* view = dynamic_cast<TSLY::Views::Wizard::PictureView*>(widget);
                        view && view->isVisible())
                        pictures.push_back(view->Drawing());
            }
            // A tab header click must not change the page: only Next and Back do.
            if (auto* tabs = dialog.findChild<QTabWidget*>("WizardTabs"); tabs && tabs->count() > 1) {
                // The click goes to a tab other than the current one: from tab 0 to tab 1, from
                // any other to tab 0. Clicking the current tab would leave the index alone in any
                // case and prove nothing.
                const int before = tabs->currentIndex();
                const int other = before == 0 ? 1 : 0;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                                  tabs->tabBar()->tabRect(other).center());
                EXPECT_EQ(tabs->currentIndex(), before) << page;
            }
            // A cancelled walk stops after a few pages, or once the pictures are taken.
            if (finish == TSLY::Wizard::ButtonTypes::CANCEL_BUTTON &&
                (pages.size() >= cancelAfter || !pictures.empty()))
                break;
            // The page's caption is compared before and after the click. An unchanged caption
            // means that Next was refused, and going on would insert the same parts again.
            Click(dialog, "NEXT_BUTTON");
            QApplication::processEvents();
            if (Page(dialog) == page)
                break; // refused by the validation
        }
        // Adds the page the walk ended on, "Summary" after a full one. After a break it is the
        // page recorded last, which then stands twice: a cancelled walk with cancelAfter at 3
        // leaves four entries, the last two alike.
        pages.push_back(Page(dialog));
        if (finish == TSLY::Wizard::ButtonTypes::CANCEL_BUTTON) {
            Click(dialog, finish);
            return;
        }
        // The total and the picture are taken before the closing click, while the summary is still
        // on display.
        total = dialog.findChild<QLabel*>("Total")->text().toStdString();
        dialog.grab().save(QString(TESSALY_BINARY_DIR) + "/tessaly-wizard-summary.png");
        Click(dialog, finish);
    }
    IComponent* Server() {
        // Looks only at the direct children of the unconfigured area, so a server standing in a
        // rack is not found. The first match wins, and null means that there is none.
        for (IComponent* child : Doc().GetUnConfigured()->GetChildList())
            if (child->IsA_m("SERVER"))
                return child;
        return nullptr;
    }
    std::vector<std::string> Parts(IComponent* server, const char* kind) {
        std::vector<std::string> found;
        TSLY::Domain::Component::ComponentList list;
        server->GetChildsType(kind, list);
        // Parts that are associated, as those a server comes with, are left out. The answer is the
        // parts added on top, one entry for each piece, so two equal disks give the same id twice.
        for (IComponent* each : list)
            if (!each->IsAssociated())
                found.push_back(each->GetTemplate()->GetGlobalId());
        return found;
    }
    bool Run(int id) {
        // The command states are brought up to date first, since a test has often changed the
        // selection or the document just before.
        Frame().GetCommands().UpdateAll();
        return Frame().GetCommands().Execute(id);
    }

    TSLY::Presentation::Shell::CBriselDocLink* link = nullptr;
    // Names the button that closes the walk and also shapes it: with CANCEL_BUTTON the storage
    // steps are left out and the walk stops early.
    std::string finish = TSLY::Wizard::ButtonTypes::EXIT_BUTTON;
    std::string family = "VXR", model = "G-VX220";
    bool pickPriceType = true;
    size_t cancelAfter = 3; // pages a cancelled walk shows
    // Both lists grow from walk to walk and have to be cleared before a second one in the same
    // test. Otherwise pages would already have reached cancelAfter, and a cancelled walk would
    // stop on its first page.
    std::vector<std::string> pages, inserted;
    // Called on each page the walk goes on from or breaks at, not on the last one, where Next is
    // no longer offered. A hook that captures a test's locals must not be called after they are
    // gone.
    std::function<void(QDialog&, const std::string&)> onPage;
    // Filled only by a walk that ends with something other than Cancel.
    std::string total;
    std::vector<TSLY::Presentation::PictureDrawing> pictures; // front and rear, as shown
};

// Takes the full walk with the fixture's defaults, compares the model and the cart with the
// choices made, then reopens the same server and cancels. The second half relies on the server the
// first half added.
TEST_F(WizardWindows, WizardCommandAddsTheChosenServerWithTheInsertedPart) {
    Frame().GetCommands().UpdateAll();
    ASSERT_TRUE(Frame().Action(ID_CONFIGURATION_WIZARD)->isEnabled());
    ASSERT_TRUE(Run(ID_CONFIGURATION_WIZARD));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"ConfigSelectW", "WizardW"}));
    // A message box would mean that the wizard complained on the way; each one is reported with
    // its text, so that the log shows the reason.
    for (const auto& box : user.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front(), "Processors") << ::testing::PrintToString(pages);
    EXPECT_EQ(pages.back(), "Summary") << ::testing::PrintToString(pages);
    EXPECT_NE(total, "$0.00");

    IComponent* server = Server();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetTemplate()->GetGlobalId(), "G-VX220");
    // The model and cart the engine's own walk gives for the same choices.
    EXPECT_EQ(Parts(server, "PROCESSOR"), (std::vector<std::string>{"G-CPU-12C24"}));
    EXPECT_EQ(inserted, (std::vector<std::string>{"G-MEM-16G", "G-HDD-600", "G-HDD-600"}))
        << ::testing::PrintToString(pages);
    EXPECT_EQ(Parts(server, "MEMORY"), (std::vector<std::string>{"G-MEM-16G"}));
    EXPECT_EQ(Parts(server, "HDD"), (std::vector<std::string>{"G-HDD-600", "G-HDD-600"}));
    // The 2 here and the 3 below are the entries the walk chose as "PriceType" and "RaidLevel";
    // they must have reached the server itself and not just the dialog.
    EXPECT_EQ(server->GetIntMode("WIZARD_PRICE_TYPE"), 2);
    EXPECT_EQ(server->GetRaidMode("DEFAULT_MODE"), 3);
    auto* group = Doc().GetShoppingArea()->FindGroup(server->GetRunTimeID());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group, Doc().GetShoppingArea()->GetSelectedGroup());
    // Builds the expected order of the cart group: the server, then its processors, memory and
    // disks. For this walk that is 1 + 1 + 1 + 2 = 5 ids, and as vectors are compared, the same
    // ids in another order would fail.
    std::vector<int> ids{server->GetRunTimeID()};
    for (const char* kind : {"PROCESSOR", "MEMORY", "HDD"}) {
        TSLY::Domain::Component::ComponentList found;
        server->GetChildsType(kind, found);
        for (IComponent* each : found)
            if (!each->IsAssociated())
                ids.push_back(each->GetRunTimeID());
    }
    EXPECT_EQ(group->GetComponentList(), ids);

    // Selected, the server opens in the pages again; a cancelled walk there undoes its inserts.
    Frame().GetCommands().UpdateAll();
    EXPECT_FALSE(Frame().Action(ID_COMPONENT_CONFIGSELECTEDWZD)->isEnabled());
    // The command needs a selected server, and the action shows the change only after the next
    // UpdateAll. The check above finds it disabled, although the wizard has just added one.
    Doc().GetConfiguration()->SetActiveArea(Doc().GetUnConfigured());
    Doc().GetConfiguration()->SetSelected(server);
    Frame().GetCommands().UpdateAll();
    ASSERT_TRUE(Frame().Action(ID_COMPONENT_CONFIGSELECTEDWZD)->isEnabled());
    const std::vector<int> cart = Doc().GetShoppingArea()->GetComponentIds();
    finish = TSLY::Wizard::ButtonTypes::CANCEL_BUTTON;
    pages.clear();
    inserted.clear();
    ASSERT_TRUE(Run(ID_COMPONENT_CONFIGSELECTEDWZD));
    EXPECT_EQ(dialogs.back(), "WizardW");
    // The list still holds the two dialogs of the first walk. One more means that the pages opened
    // directly, without the model selection.
    EXPECT_EQ(dialogs.size(), 3u);
    ASSERT_EQ(Server(), server);
    // The second walk has inserted another processor of the same kind, so a single one here shows
    // that the cancel took it out again. The cart's ids are compared for the same reason.
    EXPECT_EQ(Parts(server, "PROCESSOR"), (std::vector<std::string>{"G-CPU-12C24"}));
    EXPECT_EQ(Doc().GetShoppingArea()->GetComponentIds(), cart);
}

TEST_F(WizardWindows, TheEnclosuresFrontAndRearViewShowsItsBladeBays) {
    family = "VXB";
    model = "G-BX700";
    finish = TSLY::Wizard::ButtonTypes::CANCEL_BUTTON;
    cancelAfter = 4; // the module pages come before the view
    // Two blades in the bays first, so the picture has something in them.
    onPage = [this](QDialog& dialog, const std::string& page) {
        // The check on inserted keeps the blades to one round, even if the hook meets the page
        // again.
        if (page == "Main" && inserted.empty())
            for (int i = 0; i < 2; ++i)
                if (Insert(dialog, "BL20"))
                    inserted.push_back("G-BL20");
        QApplication::processEvents();
    };
    ASSERT_TRUE(Run(ID_CONFIGURATION_WIZARD));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"ConfigSelectW", "WizardW"}));
    // Fatal, because the code below reads both entries. The front comes first, in the order in
    // which the views were found.
    ASSERT_EQ(pictures.size(), 2u) << ::testing::PrintToString(pages);
    const auto& front = pictures[0];
    std::vector<TSLY::Presentation::GridRect> bays;
    for (const auto& item : front.items)
        if (item.kind == TSLY::Presentation::PictureItem::Kind::Cell)
            bays.push_back(item.rect);
    ASSERT_EQ(bays.size(), 6u) << "six blade bays side by side";
    for (size_t i = 0; i < bays.size(); ++i) {
        // The bays are measured against the drawing's own outline, so the test holds for another
        // scale of the picture. Equal tops and a changing left edge stand for one row of bays.
        EXPECT_GT(bays[i].width, 20);
        EXPECT_GT(bays[i].height, bays[i].width) << "a blade stands upright";
        EXPECT_GE(bays[i].x, front.outline.x);
        EXPECT_LE(bays[i].x + bays[i].width, front.outline.x + front.outline.width);
        EXPECT_GE(bays[i].y, front.outline.y);
        EXPECT_LE(bays[i].y + bays[i].height, front.outline.y + front.outline.height);
        if (i > 0) {
            EXPECT_EQ(bays[i].y, bays[0].y);
            EXPECT_NE(bays[i].x, bays[i - 1].x);
        }
    }
    // The rear: bays for power supplies, fans, network and management modules, with the power
    // supplies, fans and management module the enclosure comes with.
    const auto& rear = pictures[1];
    EXPECT_TRUE(rear.drawn);
    // Cells and boxes are counted apart, so a missing bay and a missing part in a bay show up as
    // different failures.
    size_t cells = 0, boxes = 0;
    for (const auto& item : rear.items) {
        cells += item.kind == TSLY::Presentation::PictureItem::Kind::Cell ? 1 : 0;
        boxes += item.kind == TSLY::Presentation::PictureItem::Kind::Box ? 1 : 0;
    }
    EXPECT_EQ(cells, 14u);
    EXPECT_EQ(boxes, 7u);
    for (const auto& box : user.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(WizardWindows, TheOthersPageOrdersAnAccessoryByItsCategory) {
    QStringList categories;
    // Starts at -1, so that a walk that never reaches the page fails the check for at least one
    // installed row, just as an empty list does.
    int installed = -1;
    onPage = [&](QDialog& dialog, const std::string& page) {
        if (page != "Others")
            return;
        // The captions are read before the insert. Only top-level rows are taken, as these are the
        // categories and the parts lie below them.
        for (QTreeWidget* list : dialog.findChildren<QTreeWidget*>("Orderable"))
            if (list->isVisible())
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    categories << list->topLevelItem(i)->text(0);
        EXPECT_TRUE(Insert(dialog, "RKS"));
        QApplication::processEvents();
        for (QTreeWidget* list : dialog.findChildren<QTreeWidget*>())
            if (list->isVisible() && list->objectName() != "Orderable")
                installed = std::max(installed, list->topLevelItemCount());
        dialog.grab().save(QString(TESSALY_BINARY_DIR) + "/tessaly-wizard-others.png");
    };
    ASSERT_TRUE(Run(ID_CONFIGURATION_WIZARD));
    EXPECT_NE(std::find(pages.begin(), pages.end(), "Others"), pages.end())
        << ::testing::PrintToString(pages);
    EXPECT_EQ(categories.size(), 3) << categories.join(", ").toStdString();
    EXPECT_GE(installed, 1);
    // Added with the server, the rail kit is its option.
    ASSERT_NE(Server(), nullptr);
    TSLY::Domain::Component::ComponentList accessories;
    // Asked on the server in the document after the dialog has closed, so it shows that the
    // accessory outlived the wizard and did not just appear in its list.
    Server()->GetOptionType("OTHERS", accessories);
    ASSERT_EQ(accessories.size(), 1u);
    EXPECT_EQ(accessories.front()->GetGlobalId(), "G-ACC-RAIL-S");
    for (const auto& box : user.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(WizardWindows, CancelledWalkLeavesModelAndCartAsTheyWere) {
    // Counts and ids are taken before the command and compared after it, so the test does not
    // depend on what the document starts with.
    const size_t unconfigured = Doc().GetUnConfigured()->GetChildList().size();
    const size_t groups = Doc().GetShoppingArea()->GetGroupList().size();
    const std::vector<int> cart = Doc().GetShoppingArea()->GetComponentIds();
    finish = TSLY::Wizard::ButtonTypes::CANCEL_BUTTON;
    ASSERT_TRUE(Run(ID_CONFIGURATION_WIZARD));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"ConfigSelectW", "WizardW"}));
    EXPECT_GT(pages.size(), 1u);
    EXPECT_EQ(Server(), nullptr);
    EXPECT_EQ(Doc().GetUnConfigured()->GetChildList().size(), unconfigured);
    EXPECT_EQ(Doc().GetShoppingArea()->GetGroupList().size(), groups);
    EXPECT_EQ(Doc().GetShoppingArea()->GetComponentIds(), cart);
}

TEST_F(WizardWindows, AlwaysAddWithWizardOpensThePagesOnEachServerAdded) {
    finish = TSLY::Wizard::ButtonTypes::CANCEL_BUTTON;
    auto* database = TSLY::Services::Database::CDatabase::GetInstance();
    auto add = [&](const char* gid) {
        // The add command works on the database's selected template, so this has to be set before
        // each run.
        database->SetSelectedTemplate(database->GetTemplate(gid));
        return Run(ID_COMPONENT_ADD);
    };
    Frame().GetCommands().UpdateAll();
    QAction* always = Frame().Action(ID_COMPONENT_ALWAYSADDWZD);
    EXPECT_TRUE(always->isCheckable());
    EXPECT_FALSE(always->isChecked());
    // A rack and a server are added with the option still off. The empty list of dialogs after
    // them is the base for the counts below.
    ASSERT_TRUE(add("G-VR42"));
    ASSERT_TRUE(add("G-VX110"));
    EXPECT_TRUE(dialogs.empty());

    ASSERT_TRUE(Run(ID_COMPONENT_ALWAYSADDWZD));
    Frame().GetCommands().UpdateAll();
    EXPECT_TRUE(always->isChecked());
    ASSERT_TRUE(add("G-VX220"));
    // Only the pages open here: the template is already chosen, so the model selection is not
    // needed.
    EXPECT_EQ(dialogs, (std::vector<std::string>{"WizardW"}));
    // A cancel keeps the server added.
    std::vector<IComponent*> inside;
    // Searches the whole suite instead of calling Server(), which sees just the direct children of
    // the unconfigured area.
    Doc().GetConfiguration()->GetSuite()->CollectDescendants(inside, 0x7fffffff, 0x7fffffff);
    EXPECT_EQ(std::count_if(inside.begin(), inside.end(),
                            [](IComponent* c) { return c->GetTemplate()->GetGlobalId() == "G-VX220"; }),
              1);
    // Only servers open the wizard.
    ASSERT_TRUE(add("G-VR42"));
    // The list of dialogs runs on through the whole test, so a size that stays at 1 means that
    // this add opened nothing. The same holds after the option is switched off again.
    EXPECT_EQ(dialogs.size(), 1u);

    ASSERT_TRUE(Run(ID_COMPONENT_ALWAYSADDWZD));
    Frame().GetCommands().UpdateAll();
    EXPECT_FALSE(always->isChecked());
    ASSERT_TRUE(add("G-VX110"));
    EXPECT_EQ(dialogs.size(), 1u);
    for (const auto& box : user.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
}

TEST_F(WizardWindows, ADoubleClickOnAServerOpensItsPages) {
    TSLY::Test::ScriptedFileChooser chooser;
    TSLY::Platform::SetFileChooser(&chooser);
    // The scripted chooser answers the open command with this path, so no file dialog waits for a
    // user.
    chooser.paths = {copy.path() + "Samples/TwoRacks.tp3"};
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    TSLY::Platform::SetFileChooser(nullptr);
    Frame().showNormal();
    // A large window gives the view room to show both the rack and the server; the checks on the
    // viewport below confirm it before each double click.
    Frame().resize(1400, 1050);
    QApplication::processEvents();
    finish = TSLY::Wizard::ButtonTypes::CANCEL_BUTTON;
    using TSLY::Presentation::Views::Windows::CBriselView;
    CBriselView* view = nullptr;
    for (CBriselView* each : Frame().findChildren<CBriselView*>())
        if (each->isVisible())
            view = each;
    ASSERT_NE(view, nullptr);
    IComponent* rack = Doc().GetConfiguration()->GetSuite()->GetChildList().front();
    IComponent* server = nullptr;
    std::vector<IComponent*> inside;
    rack->CollectDescendants(inside, 0x7fffffff, 0x7fffffff);
    // The descendants are gone through in the order collected, and the first server is kept.
    for (IComponent* each : inside)
        if (!server && each->IsA_m("SERVER"))
            server = each;
    ASSERT_NE(server, nullptr);
    // Gives the centre of a component's hit area in viewport coordinates. Hits are laid out on the
    // whole drawing, so the scroll position is taken off: a rectangle from 100 to 200 across and
    // 40 to 60 down, scrolled down by 30, gives (150, 20). A component without a hit gives (-1,
    // -1), which no viewport contains, so the check before the click fails.
    auto pointOf = [&](const IComponent* component) {
        for (const auto& hit : view->GetLayout().hits)
            if (hit.component == component)
                return QPoint((hit.rect.left + hit.rect.right) / 2, (hit.rect.top + hit.rect.bottom) / 2) -
                       view->ScrollPosition();
        return QPoint(-1, -1);
    };
    // On the rack itself nothing opens; on the server its pages do.
    const QPoint onRack = pointOf(rack);
    ASSERT_TRUE(view->viewport()->rect().contains(onRack));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onRack);
    // Checked before the second double click; afterwards the one dialog in the list could have
    // come from either.
    EXPECT_TRUE(dialogs.empty());
    const QPoint onServer = pointOf(server);
    ASSERT_TRUE(view->viewport()->rect().contains(onServer));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onServer);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"WizardW"}));
    EXPECT_GT(pages.size(), 1u);

    // The explorer's double click asks its window for the same command.
    TSLY::Presentation::Views::Windows::CExplorerTreeView tree(nullptr, Doc());
    QSignalSpy commands(&tree, &TSLY::Presentation::Views::Windows::CExplorerTreeView::Command);
    emit tree.doubleClicked(tree.model()->index(0, 0));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.front().front().toInt(), ID_COMPONENT_CONFIGSELECTEDWZD);
}

// The selector's menu, status and filter on the pages of a server added by the wizard.
TEST_F(WizardWindows, SelectorMenuSetsTheStatusOfAnInstalledPartAndTheFilterNarrowsTheList) {
    std::string statusBefore, statusAfter;
    std::vector<QStringList> menus;
    // Both counts start at -1, a value no list can give, so a hook that stopped early is caught by
    // the checks at the end.
    int shownWithFilter = -1, shownWithout = -1;
    onPage = [&](QDialog& dialog, const std::string& page) {
        if (page != "Processors")
            return;
        QTreeWidget* orderable = nullptr;
        QTreeWidget* installed = nullptr;
        // On this page two trees are visible: the one named "Orderable", and the other, which is
        // taken as the installed list.
        for (QTreeWidget* list : dialog.findChildren<QTreeWidget*>())
            if (list->isVisible())
                (list->objectName() == "Orderable" ? orderable : installed) = list;
        ASSERT_TRUE(orderable && installed);
        // The filter hides rows and does not remove them, so the rows still shown have to be
        // counted one by one.
        auto visible = [&] {
            int count = 0;
            for (int i = 0; i < orderable->topLevelItemCount(); ++i)
                count += orderable->topLevelItem(i)->isHidden() ? 0 : 1;
            return count;
        };
        auto* filter = orderable->parentWidget()->findChild<QLineEdit*>("OrderableFilter");
        ASSERT_NE(filter, nullptr);
        shownWithout = visible();
        QTest::keyClicks(filter, "12c");
        shownWithFilter = visible();
        // The filter is cleared before the menu is tried, so that the later insert searches the
        // full list again.
        filter->clear();
        auto* menu = orderable->parentWidget()->findChild<QMenu*>("SelectorMenu");
        ASSERT_NE(menu, nullptr);
        // Sends the request a right click on the current row would send, reads the entries the
        // menu then holds, and hides it. Both lists use the one menu, so its entries have to be
        // read right after each opening.
        auto open = [&](QTreeWidget* list) {
            emit list->customContextMenuRequested(list->visualItemRect(list->currentItem()).center());
            QStringList texts;
            for (QAction* action : menu->actions())
                texts << action->text();
            menus.push_back(texts);
            menu->hide();
        };
        open(orderable);
        // The processor the server comes with is part of it; one inserted is the user's own.
        installed->setCurrentItem(installed->topLevelItem(0));
        open(installed);
        ASSERT_TRUE(Insert(dialog, "CPU12"));
        QApplication::processEvents();
        // The part just inserted is taken as the last row, below the processor the server came
        // with.
        const int last = installed->topLevelItemCount() - 1;
        installed->setCurrentItem(installed->topLevelItem(last));
        // Reads the status from the model and not from the list. The digits of all added
        // processors are joined, so "1" also proves that there is exactly one; two would give
        // "11". Server() finds it although the wizard is still open, as the server is in the
        // document during the walk.
        auto status = [&] {
            std::string text;
            TSLY::Domain::Component::ComponentList found;
            Server()->GetChildsType("PROCESSOR", found);
            for (IComponent* each : found)
                if (!each->IsAssociated())
                    text += std::to_string(each->GetExternalStatus());
            return text;
        };
        statusBefore = status();
        open(installed);
        // Set Status is the second entry, and its choices hang on it as a submenu. A menu with a
        // single entry gives null and fails the check below instead of reading past its end.
        QMenu* choices = menu->actions().size() > 1 ? menu->actions()[1]->menu() : nullptr;
        ASSERT_NE(choices, nullptr);
        ASSERT_EQ(choices->actions().size(), 2);
        EXPECT_TRUE(choices->actions()[0]->isChecked()); // New
        choices->actions()[0]->trigger();                // the ticked one changes nothing
        EXPECT_EQ(status(), statusBefore);
        choices->actions()[1]->trigger(); // Existing
        QApplication::processEvents();
        // Taken inside the hook, since the walk inserts another processor straight after it and
        // the cancel later removes the server.
        statusAfter = status();
    };
    finish = TSLY::Wizard::ButtonTypes::CANCEL_BUTTON;
    ASSERT_TRUE(Run(ID_CONFIGURATION_WIZARD));
    EXPECT_EQ(menus, (std::vector<QStringList>{{"Add"}, {"Remove"}, {"Remove", "Set Status"}}));
    EXPECT_EQ(statusBefore, "1");
    EXPECT_EQ(statusAfter, "2");
    EXPECT_EQ(shownWithFilter, 1);
    EXPECT_GT(shownWithout, 1);
}

} // namespace
} // namespace TSLY::Test

namespace TSLY::Test {
namespace {

// A server taken as it comes, with the first user's access level and in the Configuration Mode
// window, is in the model, the cart and the cart window after Add and Exit.
TEST_F(WizardWindows, AServerAddedUnchangedIsShownInTheCartWindowAtOnce) {
    // Replaces the price settings made in SetUp, in the same order: level, columns, then the
    // document's format.
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    security->SetAccessLevel(0);
    security->LoadPriceColumns();
    Doc().SetPriceFormat(security->GetPriceFormat());
    Frame().SwitchMode(MODE_CONFIGURATION);
    QApplication::processEvents();
    model = "G-VX110";
    // The selection dialog keeps the price type it opens with.
    pickPriceType = false;
    onPage = [](QDialog&, const std::string&) {};
    ASSERT_TRUE(Run(ID_CONFIGURATION_WIZARD));
    for (const auto& box : user.shown)
        ADD_FAILURE() << box.caption << ": " << box.text;
    // The program's idle time empties the deletion queue.
    TSLY::Domain::Component::CGarbageCollector::GetInstance()->CleanUp();
    QApplication::processEvents();
    IComponent* server = Server();
    ASSERT_NE(server, nullptr) << ::testing::PrintToString(pages);
    EXPECT_NE(Doc().GetShoppingArea()->FindGroup(server->GetRunTimeID()), nullptr);
    // The cart window shows it at once, without another change to make it redraw.
    auto* cart = Frame().findChild<TSLY::Presentation::Views::Windows::CShoppingCartView*>();
    ASSERT_NE(cart, nullptr);
    // An invalid index would mean that the cart view has no row for the server, even though the
    // shopping area already holds its group.
    EXPECT_TRUE(cart->IndexOfComponent(server->GetRunTimeID()).isValid());
}

// The offscreen platform takes its screens from a file named before the application starts; each
// test runs in a process of its own (ctest), which starts on the test's screen.
void ChooseAScreen(int width, int height) {
    // Once an application exists its platform is loaded, and a change of the variable would have
    // no effect. SetUp compares the real screen afterwards and skips the test if it differs.
    if (QCoreApplication::instance())
        return;
    // The process id in the name keeps tests that run side by side from overwriting each other's
    // screen.
    const std::string path =
        std::string(TESSALY_BINARY_DIR) + "/wizard-screen-" + std::to_string(::getpid()) + ".json";
    WriteFile(path, R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" + std::to_string(width) +
                        R"(, "height": )" + std::to_string(height) +
                        R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.c_str());
}

// The wizard within the screen's free area, and each of its buttons inside the window and on the
// screen; empty when it fits, else what sticks out.
std::string OffScreen(QDialog& dialog) {
    const QRect area = dialog.screen()->availableGeometry();
    std::string off;
    // The frame counts too, so a title bar or border beyond the free area is reported although the
    // contents may fit.
    if (!area.contains(dialog.frameGeometry()))
        off = "the window at " + std::to_string(dialog.x()) + " is " +
              std::to_string(dialog.frameGeometry().width()) + " wide";
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // The button's place is first taken relative to the dialog, however deep it is nested,
        // then moved by the dialog's position on the screen. At (700, 550) in a dialog whose
        // corner is at (100, 50), it lies at (800, 600) on the screen.
        const QRect at(button->mapTo(&dialog, QPoint()), button->size());
        if (button->isVisible() &&
            (!dialog.rect().contains(at) || !area.contains(at.translated(dialog.mapToGlobal(QPoint())))))
            off += " \"" + button->text().toStdString() + "\" is off the screen";
    }
    return off;
}

// Runs the wizard on a screen of Width by Height. The size is part of the type, so each alias
// below is a fixture class of its own, as GoogleTest wants for each test suite name.
template <int Width, int Height> class WizardOnAScreen : public WizardWindows {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which starts the application and with it the platform
        // that reads the screen file.
        ChooseAScreen(Width, Height);
        WizardWindows::SetUp();
        if (QGuiApplication::primaryScreen()->availableGeometry().size() != QSize(Width, Height))
            GTEST_SKIP() << "the screen is chosen as the application starts: run this test alone";
    }
    // Walks every page: the window and its buttons within the screen, every part list whole; a
    // picture of the processors' page. Answers the widest the window was.
    int CheckEveryPage() {
        int lists = 0;
        int widest = 0;
        onPage = [&](QDialog& dialog, const std::string& page) {
            // Lets the layout settle first, so that the width and the button positions are those
            // the user would see.
            QApplication::processEvents();
            widest = std::max(widest, dialog.width());
            EXPECT_EQ(OffScreen(dialog), "") << page;
            for (const char* name : {"Orderable", "Installed"})
                for (QTreeWidget* list : dialog.findChildren<QTreeWidget*>(name))
                    if (list->isVisible() && list->topLevelItemCount() > 0) {
                        // The user opens every category.
                        for (int i = 0; i < list->topLevelItemCount(); ++i)
                            list->topLevelItem(i)->setExpanded(true);
                        QApplication::processEvents();
                        // Rows under a closed category have no place on the screen, which is why
                        // they were opened above. The columns 0, 1 and 2 are checked, and the page
                        // and list name tell failures apart.
                        ExpectWhole(*list, *list->header(), {0, 1, 2}, (page + " " + name).c_str());
                        ++lists;
                    }
            if (page == "Processors")
                dialog.grab().save(QString(TESSALY_BINARY_DIR) +
                                   QString("/tessaly-wizard-%1x%2.png").arg(Width).arg(Height));
        };
        EXPECT_TRUE(Run(ID_CONFIGURATION_WIZARD));
        // The hook above refers to this method's locals, so it is replaced before they go out of
        // scope.
        onPage = [](QDialog&, const std::string&) {};
        // Keeps the walk from passing without having checked much: at least five filled lists must
        // have been seen.
        EXPECT_GT(lists, 4) << ::testing::PrintToString(pages);
        return widest;
    }
};
using WizardOnAWideScreen = WizardOnAScreen<1600, 1000>;
using WizardOnAnEverydayScreen = WizardOnAScreen<1024, 768>;

// Where the screen has room, the wizard widens until its part lists show every part number,
// description and price whole, on every page.
TEST_F(WizardOnAWideScreen, ThePartListsShowTheirTextsWhole) {
    EXPECT_GT(CheckEveryPage(), 800) << "the window widened for its lists";
}

// On an everyday screen the wizard widens only as far as the screen has room: the window and its
// buttons stay on the screen, and the longest descriptions break between words.
TEST_F(WizardOnAnEverydayScreen, TheWizardStaysWithinTheScreenAndItsListsShowTheirTextsWhole) {
    // The width answered is not needed here: OffScreen has already held the window against the
    // screen on each page the hook saw.
    CheckEveryPage();
}

} // namespace
} // namespace TSLY::Test
