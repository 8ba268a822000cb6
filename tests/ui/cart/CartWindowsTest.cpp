// The "Shopping Cart" and "Quote" tabs offscreen over parts added through the document on the
// demo installation: the quote's quantities, extended prices, markers, totals and price editor;
// the cart tree's order; drags between the cart's groups.
#include "ui/PointDropClipboard.h"
#include "ui/WholeText.h"
#include "ui/shell/ShellTestEnv.h"

#include "database/CDatabase.h"
#include "database/CTBase.h"
#include "document/CClipboardManager.h"
#include "document/QuoteModel.h"
#include "domain/component/CComponentPool.h"
#include "domain/component/CGarbageCollector.h"
#include "domain/component/IComponent.h"
#include "domain/configurator/CLocator.h"
#include "domain/configurator/CShoppingArea.h"
#include "domain/configurator/CSolutionCtr.h"
#include "domain/rules/CRuleManager.h"
#include "foundation/CIni.h"
#include "foundation/NumberText.h"
#include "platform/Clipboard.h"
#include "presentation/PresentationTestEnv.h"
#include "pricing/CSecurityCtr.h"
#include "pricing/_PRICE_TYPE.h"
#include "views/CCartTreeModel.h"
#include "views/CQuoteView.h"
#include "views/CShoppingCartChildFrame.h"
#include "views/CartViewSupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <fstream>
#include <sstream>

namespace {

using namespace TSLY::Presentation::Views::Windows;
using TSLY::Domain::Component::IComponent;
using TSLY::Services::Database::CDatabase;
namespace Shopping = TSLY::Domain::Shopping;

using TSLY::Test::PointDropClipboard;

// Runs the quote and cart windows offscreen over a real document and compares what their models
// show with what the document, its groups and the component pool hold. A test puts parts in
// through Add, opens a frame, lets Settle work off the pending events and only then reads cells or
// sends clicks and drags. Database, pool, locator and rules are singletons shared by the whole
// process, so what a test selects there has to be taken back in TearDown. Refreshes can move rows,
// so indexes and positions are looked up again after each change or held as persistent indexes.
class CartWindowsTest : public TSLY::Test::PresentationTest {
protected:
    // The application object comes first because no widget can be built without it. The rule files
    // are read from the installation copy reached through env, so the base set-up runs before they
    // are loaded. If loading fails, the fatal assertion makes GoogleTest skip the test's body,
    // while TearDown still runs.
    void SetUp() override {
        TSLY::Test::EnsureApplication();
        PresentationTest::SetUp();
        ASSERT_TRUE(TSLY::Domain::Rules::CRuleManager::GetInstance()->LoadRuleFiles(env->copy.path()));
        document->SetWorkingMode(2);
        document->GetConfiguration()->SetActiveArea(document->GetConfiguration()->GetSuite());
    }
    void TearDown() override {
        // The selected template would otherwise stay selected for the next test. It is cleared
        // before the base class tears down, while the test's own environment still stands.
        CDatabase::GetInstance()->SetSelectedTemplate(nullptr);
        TSLY::Domain::Configurator::CLocator::Destroy();
        PresentationTest::TearDown();
    }
    // Creates a part the way the program does: select the template, let the document create from
    // it, then refresh the views. Only the result 7 counts as created. Any other result returns
    // null, and it fails the test only when the part is required.
    IComponent* Add(const std::string& gid, bool required = true) {
        CDatabase::GetInstance()->SetSelectedTemplate(
            dynamic_cast<TSLY::Services::Database::CTBase*>(CDatabase::GetInstance()->GetTemplate(gid)));
        const int result = document->CreateComponent();
        EXPECT_TRUE(result == 7 || !required) << gid;
        if (result != 7)
            return nullptr;
        TSLY::Domain::Component::ComponentList all;
        TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
        IComponent* newest = nullptr;
        // Several parts can share a global id, so the one with the highest run-time id is taken as
        // the part just made. After the second "G-VX110" the pool holds two matches, and the later
        // one is returned.
        for (IComponent* component : all)
            if (component->GetGlobalId() == gid &&
                (!newest || component->GetRunTimeID() > newest->GetRunTimeID()))
                newest = component;
        document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
        return newest;
    }
    // The rack, two equal servers and a piece of software for the suite.
    void FillCart() {
        ASSERT_NE(Add("G-VR42"), nullptr);
        // The first of the two equal servers is the one kept. Add returns the newest match, so it
        // has to be stored before the second server is added.
        server = Add("G-VX110");
        ASSERT_NE(server, nullptr);
        ASSERT_NE(Add("G-VX110"), nullptr);
        // A memory option of the selected server.
        server->Select();
        // Adding the second server moved the document's selection to it, which is why the first
        // one is selected again before the option is created.
        option = Add("G-MEM-16G");
        ASSERT_NE(option, nullptr);
    }
    // Several passes are made because handling one event can queue others, such as a layout or a
    // repaint after a refill, and the checks need the finished state.
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Reads another cell of the same line: the row number and parent come from the index given,
    // only the column changes. For an invalid index the text is empty, so a row that was not found
    // shows up as a failed comparison.
    static QString Text(const QAbstractItemModel& model, const QModelIndex& row, int column) {
        return model.index(row.row(), column, row.parent()).data().toString();
    }
    // The first row, depth-first, whose column holds the text.
    static QModelIndex FindRow(const QAbstractItemModel& model, int column, const QString& text,
                               const QModelIndex& parent = {}) {
        // A row is compared before its children are searched, which gives the depth-first order.
        // Children hang on column 0, so the recursion and the result both use that column even
        // when the text is sought in another one. An invalid index means that no row matched.
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (Text(model, index, column) == text)
                return index;
            if (const QModelIndex found = FindRow(model, column, text, index); found.isValid())
                return found;
        }
        return {};
    }
    // Writes a picture of the window into the build directory for looking at by eye. Its content
    // is not compared, but a picture that can't be written fails the test.
    static void Save(QWidget& widget, const char* name) {
        EXPECT_TRUE(widget.grab().save(QStringLiteral(TESSALY_BINARY_DIR "/") + QLatin1String(name)));
    }

    // Set by FillCart and null in a test that does not call it. The component itself belongs to
    // the document's side, not to the fixture.
    IComponent* server = nullptr;
    IComponent* option = nullptr;
};

// Follows one quote window through filling, refilling, totals, ticking and a refused deletion.
// Columns 1 to 4 are the part number, the quantity, and the unit and extended price of the first
// price type.
TEST_F(CartWindowsTest, TheQuoteCountsEqualServersAndPricesThemTwice) {
    FillCart();
    // The software has no price of the first type: its marker stands in both cells.
    const int type = TSLY::Document::QuoteModel(document->GetPriceFormat()).Columns().at(0).type;
    // The marker is set before the frame is made, so the window's first filling already has to
    // deal with it.
    option->SetPrice(type, Shopping::PRICE_STANDARD);
    CQuoteFrame frame(nullptr, *document);
    // Checks the model's consistency at each signal it sends and aborts on the first breach, so a
    // wrong insert or remove during the refills below is caught where it happens.
    QAbstractItemModelTester tester(frame.GetActiveView()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    frame.resize(1200, 360);
    frame.show();
    Settle();
    CQuoteView& view = *frame.GetActiveView();
    const QAbstractItemModel& model = *view.model();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Description");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Qty");

    const QModelIndex servers = FindRow(model, 1, QString::fromStdString(server->GetPartNumber()));
    ASSERT_TRUE(servers.isValid());
    EXPECT_EQ(Text(model, servers, 2), "2");
    const double unit = server->GetPrice(type);
    // With a unit price of zero, the unit and extended cells would read the same and the doubling
    // below would prove nothing.
    ASSERT_GT(unit, 0);
    EXPECT_EQ(Text(model, servers, 3).toStdString(), TSLY::Document::QuoteModel::FormatPrice(type, unit));
    // Both servers stand on one line, so the extended price is the quantity times the unit price:
    // 1000 each would give 1000 in column 3 and 2000 in column 4. The expected text goes through
    // the same formatter as the cell, which keeps the test free of number styles.
    EXPECT_EQ(Text(model, servers, 4).toStdString(), TSLY::Document::QuoteModel::FormatPrice(type, 2 * unit));

    // A refill keeps the rows that stay where they are, and takes in a new one.
    const QPersistentModelIndex kept = servers;
    // The persistent index shows that the row survived, and the item's address shows that it was
    // not replaced by a new item at the same place. Both are needed to tell an update from a
    // rebuild.
    const QStandardItem* keptItem = view.GetItemModel()->itemFromIndex(servers);
    IComponent* third = Add("G-VX110");
    ASSERT_NE(third, nullptr);
    Settle();
    ASSERT_TRUE(kept.isValid());
    EXPECT_EQ(view.GetItemModel()->itemFromIndex(kept), keptItem);
    EXPECT_EQ(Text(model, kept, 2), "3");
    // Going from index to table row and back to the item has to end at the same item, which shows
    // that the refill kept the table and the model in step.
    EXPECT_EQ(view.ItemOf(*view.RowOf(kept)), keptItem);
    ASSERT_EQ(document->DeleteComponent(third), 7);
    // The views are told by hand after the deletion, as Add does after a creation. Without this
    // the quantity would not have been asked to go back from 3 to 2.
    document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    Settle();
    ASSERT_TRUE(kept.isValid());
    EXPECT_EQ(Text(model, kept, 2), "2");

    const QModelIndex software = FindRow(model, 1, QString::fromStdString(option->GetPartNumber()));
    ASSERT_TRUE(software.isValid());
    EXPECT_EQ(Text(model, software, 3), "standard");
    EXPECT_EQ(Text(model, software, 4), "standard");

    // The totals leave the marker out: everything else, each counted as often as it stands.
    const QModelIndex totals = model.index(model.rowCount() - 1, 0);
    // The totals are the last top-level row. The title stands in the unit price column and the sum
    // beside it in the extended price column.
    EXPECT_EQ(Text(model, totals, 3), "Total :");
    double sum = 0;
    // The ids list each part by itself, so two equal servers add their price twice without any
    // quantity. Each price is rounded before it is added, because rounding only the sum could give
    // a different last digit. Parts that don't count, ids without a component and prices not above
    // zero are passed over.
    for (int id : document->GetShoppingArea()->GetComponentIds())
        if (IComponent* part = TSLY::Domain::Component::CComponentPool::GetInstance()->GetComponent(id);
            part && TSLY::Document::QuoteModel::IsCounted(part) && part->GetPrice(type) > 0)
            sum += TSLY::RoundPrice(part->GetPrice(type));
    EXPECT_EQ(Text(model, totals, 4).toStdString(), TSLY::Document::QuoteModel::FormatPrice(type, sum));

    // Ticking the group ticks its rows; the deletion then asks first.
    QStandardItem* group = view.ItemOf(view.GetTable().rows.front());
    ASSERT_NE(group, nullptr);
    // The tick is set on the model's item and then read from the view's table, so this checks that
    // the table follows the item and hands the tick down to the group's rows.
    group->setCheckState(Qt::Checked);
    EXPECT_TRUE(view.IsSelection());
    EXPECT_TRUE(view.GetTable().rows.front().children.front().ticked);
    Save(frame, "tessaly-quote.png");
    // The answer is laid ready before the call, since the deletion asks its question while it
    // runs. False stands for the user's no, and the group and the totals then remain as the two
    // top-level rows.
    boxes.answers = {false};
    view.OnDeleteSelection();
    Settle();
    EXPECT_EQ(model.rowCount(), 2) << "a no keeps everything";

    // A click on a group's box clears it and its rows; a row's box then ticks that row alone.
    QStandardItem* shownGroup = view.ItemOf(view.GetTable().rows.front());
    ASSERT_NE(shownGroup, nullptr);
    // Asks the style where it draws the check box, so the click hits it in any style. The row's
    // rectangle has to be set after initFrom, which fills in the whole widget's, and without the
    // check indicator feature the style would leave no room for a box.
    const auto boxOf = [&](const QModelIndex& index) {
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = view.visualRect(index);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view).center();
    };
    const QModelIndex groupIndex = shownGroup->index();
    ASSERT_EQ(shownGroup->checkState(), Qt::Checked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, boxOf(groupIndex));
    EXPECT_EQ(shownGroup->checkState(), Qt::Unchecked);
    EXPECT_FALSE(view.IsSelection());
    const QModelIndex firstRow = model.index(0, 0, groupIndex);
    // The group was cleared by the click before, so a selection now can only come from this row.
    // The table must show the row ticked and its group not.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, boxOf(firstRow));
    EXPECT_TRUE(view.IsSelection());
    EXPECT_FALSE(view.GetTable().rows.front().ticked);
    EXPECT_TRUE(view.GetTable().rows.front().children.front().ticked);
}

// With a distributor's price types, the quote's headings ("Distributor price - Extended") and its
// part numbers, quantities and prices are whole where the window has room.
TEST_F(CartWindowsTest, TheQuoteShowsItsHeadingsAndFiguresWhole) {
    auto* security = TSLY::Services::Security::CSecurityCtr::GetInstance();
    // The order matters: the access level is set before the price columns are loaded, the format
    // is read from the loaded columns, and the document has it before the frame is built.
    security->SetAccessLevel(2);
    security->LoadPriceColumns();
    document->SetPriceFormat(security->GetPriceFormat());
    FillCart();
    CQuoteFrame frame(nullptr, *document);
    frame.resize(1900, 300);
    frame.show();
    Settle();
    CQuoteView& view = *frame.GetActiveView();
    const QAbstractItemModel& model = *view.model();
    QStringList headings;
    std::vector<int> figures;
    // The headings are collected from every column, the figures from all but the first and the
    // last. With nine columns that is 1 to 7, so the texts at both ends may be cut short while
    // their headings are still checked.
    for (int column = 0; column < model.columnCount(); ++column) {
        headings << model.headerData(column, Qt::Horizontal).toString();
        if (column > 0 && column + 1 < model.columnCount())
            figures.push_back(column);
    }
    EXPECT_TRUE(headings.contains("Distributor price - Extended")) << headings.join(", ").toStdString();
    TSLY::Test::ExpectWhole(view, *view.header(), figures, "Quote");
    Save(frame, "tessaly-quote-whole.png");
}

// Without FillCart the cart holds no parts. The sums have to stay blank instead of showing a zero
// price.
TEST_F(CartWindowsTest, AnEmptyCartShowsOnlyTheTotalsTitles) {
    CQuoteFrame frame(nullptr, *document);
    frame.resize(900, 200);
    frame.show();
    Settle();
    const QAbstractItemModel& model = *frame.GetActiveView()->model();
    ASSERT_EQ(model.rowCount(), 2); // the empty first group and the totals
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    const QModelIndex totals = model.index(1, 0);
    // Each price type takes two columns, the title in the first and the sum in the second,
    // starting after description, part number and quantity. With eight columns the loop visits 3
    // and 5 and leaves out column 7, which belongs to no pair.
    for (int column = 3; column + 1 < model.columnCount(); column += 2) {
        EXPECT_EQ(Text(model, totals, column), "Total :");
        EXPECT_EQ(Text(model, totals, column + 1), "");
    }
}

// Types into the price editor three times: a negative price that is refused, a positive one that
// is kept, and one given up with Escape. Each time the part's own price is checked, since a cell
// could look right over a wrong value.
TEST_F(CartWindowsTest, ATypedNegativeAdjustedPriceRestoresTheCellAndAPositiveOneIsKept) {
    FillCart();
    document->GetShoppingArea()->SetAutomaticAdjustment(false);
    document->SetPriceFormat(Shopping::PA | Shopping::PADJ);
    CQuoteFrame frame(nullptr, *document);
    frame.resize(1200, 360);
    frame.show();
    Settle();
    CQuoteView& view = *frame.GetActiveView();
    ASSERT_TRUE(view.GetTable().padjLast);
    const QAbstractItemModel& model = *view.model();
    // The adjusted price is the last price type, which the assertion on padjLast makes sure of,
    // and one more column follows its pair. With eight columns the unit price is in column 5, the
    // extended price in 6 and the other column is 7.
    const int padjUnit = model.columnCount() - 3;
    // Looks the cell up anew on each call, because closing the editor may refill the quote and
    // leave an older index stale.
    auto serverCell = [&] {
        const QModelIndex row = FindRow(model, 1, QString::fromStdString(server->GetPartNumber()));
        return model.index(row.row(), padjUnit, row.parent());
    };
    const QString before = serverCell().data().toString();
    const double adjusted = server->GetPrice(Shopping::PADJ);
    // The first click remembers the row, the second opens the editor over the cell.
    const QPoint at = view.visualRect(serverCell()).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // One click must not open the editor, so that simply choosing a row never starts an edit.
    EXPECT_EQ(view.GetEditor(), nullptr);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_NE(view.GetEditor(), nullptr);
    QLineEdit* editor = view.GetEditor();
    editor->setText(QStringLiteral("-5"));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    // The cell has to show its old text and the part has to keep its old price. Checking only one
    // would miss a refused value that still reached the other.
    EXPECT_EQ(serverCell().data().toString(), before);
    EXPECT_DOUBLE_EQ(server->GetPrice(Shopping::PADJ), adjusted);

    const QPoint again = view.visualRect(serverCell()).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, again);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, again);
    // The editor is asked for again, as the pointer from the first edit may belong to an editor
    // that has been closed.
    ASSERT_NE(view.GetEditor(), nullptr);
    view.GetEditor()->setText(QStringLiteral("1234"));
    QTest::keyClick(view.GetEditor(), Qt::Key_Return);
    Settle();
    EXPECT_DOUBLE_EQ(server->GetPrice(Shopping::PADJ), 1234);
    EXPECT_EQ(serverCell().data().toString().toStdString(),
              TSLY::Document::QuoteModel::FormatPrice(Shopping::PADJ, 1234));
    // Escape leaves the cell as it is.
    const QPoint third = view.visualRect(serverCell()).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, third);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, third);
    ASSERT_NE(view.GetEditor(), nullptr);
    view.GetEditor()->setText(QStringLiteral("77"));
    QTest::keyClick(view.GetEditor(), Qt::Key_Escape);
    Settle();
    // The price stays at the 1234 accepted before, not at the value the test began with: Escape
    // drops the 77 and undoes nothing earlier.
    EXPECT_DOUBLE_EQ(server->GetPrice(Shopping::PADJ), 1234);
}

// Checks the order of the tree, the menus for each kind of row, and how both views react to a bare
// selection hint compared with a hint that also names the components.
TEST_F(CartWindowsTest, TheCartTreeListsTheConfigurationsThenTheUnconfiguredArea) {
    FillCart();
    document->CreateConfiguration();
    CShoppingCartChildFrame frame(nullptr, *document);
    QAbstractItemModelTester cartTester(frame.GetCartView()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester treeTester(frame.GetTreeView()->GetItemModel(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    frame.resize(1300, 420);
    frame.show();
    Settle();
    const QAbstractItemModel& tree = *frame.GetTreeView()->GetItemModel();
    ASSERT_EQ(tree.rowCount(), 1);
    const QModelIndex root = tree.index(0, 0);
    EXPECT_EQ(root.data().toString(), "Shopping Cart");
    // The second configuration was created above, so the root has three children: configurations 0
    // and 1, then the unconfigured area.
    ASSERT_EQ(tree.rowCount(root), 3);
    EXPECT_EQ(tree.index(0, 0, root).data().toString().toStdString(), document->GetConfigurationName(0));
    EXPECT_EQ(tree.index(1, 0, root).data().toString().toStdString(), document->GetConfigurationName(1));
    const QModelIndex unconfigured = tree.index(2, 0, root);
    EXPECT_NE(dynamic_cast<CAreaTreeEntry*>(frame.GetTreeView()->EntryOf(unconfigured)), nullptr);
    EXPECT_EQ(frame.GetTreeView()->ContextMenuIdAt(root), 196);

    // The cart list: the group with each part on a row, its context menus by entry.
    CShoppingCartView& cart = *frame.GetCartView();
    const QModelIndex group = cart.IndexOfGroup(0);
    EXPECT_EQ(group.data().toString().toStdString(),
              document->GetShoppingArea()->GetGroupList()[0]->GetName());
    // The rack, both servers and the option each have a row of their own. Unlike the quote, the
    // cart list does not merge equal parts.
    EXPECT_GE(cart.model()->rowCount(group), 4);
    EXPECT_EQ(cart.ContextMenuIdAt(group), MENU_CART_GROUP);
    EXPECT_EQ(cart.ContextMenuIdAt(QModelIndex()), MENU_CART_VIEW);
    EXPECT_TRUE(cart.IndexOfComponent(server->GetRunTimeID()).isValid());
    Save(frame, "tessaly-cart.png");

    // A bare selection hint reselects the row of the selected part and keeps the rows; any other
    // hint of the mask builds them again.
    document->SetConfigurationPosition(0);
    server->Select();
    const IComponent* selected = document->GetSelectedComponent();
    ASSERT_NE(selected, nullptr);
    ASSERT_TRUE(cart.IndexOfComponent(selected->GetRunTimeID()).isValid());
    // The current row is moved off the selected part on purpose. Otherwise the check after the
    // hint would pass even if the view did nothing.
    cart.setCurrentIndex(group);
    // A persistent index turns invalid once its row is removed, so its staying valid shows that
    // the row was not thrown away and built again.
    const QPersistentModelIndex kept = group;
    cart.OnUpdate(TSLY::Document::HINT_SELECTED);
    EXPECT_TRUE(kept.isValid());
    EXPECT_EQ(cart.currentIndex(), cart.IndexOfComponent(selected->GetRunTimeID()));
    CShoppingCartTreeView& treeView = *frame.GetTreeView();
    treeView.setCurrentIndex(root);
    treeView.OnUpdate(TSLY::Document::HINT_SELECTED);
    EXPECT_EQ(treeView.currentIndex(), root) << "an item without entry stays selected";
    // This item has an entry, unlike the root, so the same hint now has to move the current item
    // on to the selected part.
    treeView.setCurrentIndex(unconfigured);
    treeView.OnUpdate(TSLY::Document::HINT_SELECTED);
    const CTreeEntry* reselected = treeView.EntryOf(treeView.currentIndex());
    ASSERT_NE(reselected, nullptr);
    EXPECT_TRUE(reselected->IsRunTimeId(selected->GetRunTimeID()));
    // The rows are brought up to date by key: the group's row stays, and stays the group's.
    cart.OnUpdate(TSLY::Document::HINT_COMPONENTS | TSLY::Document::HINT_SELECTED);
    ASSERT_TRUE(kept.isValid());
    EXPECT_EQ(QModelIndex(kept), cart.IndexOfGroup(0));
    EXPECT_EQ(cart.currentIndex(), cart.IndexOfComponent(selected->GetRunTimeID()));

    // A click beside an item's label leaves the tree as it is; on the label it selects the item.
    treeView.setCurrentIndex(root);
    const QModelIndex area = tree.index(2, 0, tree.index(0, 0));
    const QRect row = treeView.visualRect(area);
    // Three pixels in from the right edge, at the row's height. The two assertions below make sure
    // that the point is on the row but not on its label, since only then does the click test
    // anything.
    const QPoint beside(treeView.viewport()->width() - 3, row.center().y());
    ASSERT_TRUE(treeView.indexAt(beside).isValid());
    ASSERT_FALSE(treeView.ItemOnLabel(beside).isValid()) << "the pane is too narrow for this check";
    QTest::mouseClick(treeView.viewport(), Qt::LeftButton, Qt::NoModifier, beside);
    EXPECT_EQ(treeView.currentIndex(), tree.index(0, 0));
    // The left edge of the item's rectangle already lies behind the tree's indentation, so 30
    // pixels further in hits the item itself.
    QTest::mouseClick(treeView.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(row.left() + 30, row.center().y()));
    EXPECT_EQ(treeView.currentIndex(), area);
}

// Two refreshes are watched through the model's signals: one with nothing changed, which may touch
// no row, and one after a new server, which may only insert.
TEST_F(CartWindowsTest, TheCartTreeUpdatesItsRowsByKeyKeepingTheCurrentItemAndWhatIsCollapsed) {
    FillCart();
    CShoppingCartChildFrame frame(nullptr, *document);
    CCartTreeModel& model = *frame.GetTreeView()->GetItemModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    frame.resize(1300, 420);
    frame.show();
    Settle();
    CShoppingCartTreeView& tree = *frame.GetTreeView();
    const QPersistentModelIndex current = tree.currentIndex();
    ASSERT_TRUE(current.isValid());
    ASSERT_EQ(tree.EntryOf(current)->GetComponent(), document->GetSelectedComponent());
    const QPersistentModelIndex options = FindRow(model, 0, QStringLiteral("Options"));
    ASSERT_TRUE(options.isValid());
    ASSERT_TRUE(tree.isExpanded(options));
    tree.collapse(options);
    // The spies are made after the first filling, so they count only what the later updates do.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    document->UpdateAllViews(TSLY::Document::HINT_COMPONENTS);
    Settle();
    // Counts can't be negative, so a sum of zero means that each of the three is zero.
    EXPECT_EQ(removed.count() + inserted.count() + reset.count(), 0) << "nothing changed, no row changes";
    EXPECT_TRUE(current.isValid());
    EXPECT_EQ(tree.currentIndex(), QModelIndex(current));
    EXPECT_FALSE(tree.isExpanded(options)) << "what the user collapsed stays collapsed";

    IComponent* added = Add("G-VX110");
    ASSERT_NE(added, nullptr);
    Settle();
    EXPECT_EQ(removed.count() + reset.count(), 0);
    // At least one insertion, not exactly one, because rows may be inserted in several steps.
    EXPECT_GE(inserted.count(), 1);
    EXPECT_TRUE(current.isValid()) << "the earlier item keeps its row";
    EXPECT_FALSE(tree.isExpanded(options));
    // A part's key is "R:" followed by its run-time id, so id 12 is found under "R:12". The key
    // finds the new server's own row even though other servers carry the same text.
    const QModelIndex row = model.IndexOfKey("R:" + std::to_string(added->GetRunTimeID()));
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(tree.currentIndex(), row) << "the document's new selection";
    EXPECT_EQ(tree.EntryOf(row)->GetComponent(), added);
}

// Drags one part onto its own group, onto another group and onto a row that is no group. In
// between, it checks with mouse events when a drag starts at all.
TEST_F(CartWindowsTest, ADragOntoItsOwnGroupDropsNothingOntoAnotherGroupFilesThePart) {
    FillCart();
    CShoppingCartChildFrame frame(nullptr, *document);
    frame.resize(1300, 420);
    frame.show();
    Settle();
    document->CreateGroup();
    Settle();
    CShoppingCartView& cart = *frame.GetCartView();
    ASSERT_EQ(cart.model()->rowCount(), 2);
    const int id = server->GetRunTimeID();
    auto& groups = document->GetShoppingArea()->GetGroupList();
    ASSERT_TRUE(groups[0]->HasComponent(id));

    // Target and at decide where the drag ends, so a drop needs no real pointer. Accepted tells
    // afterwards whether the view took it, and drags counts the drags begun.
    PointDropClipboard clipboard;
    clipboard.target = cart.viewport();
    clipboard.at = cart.visualRect(cart.IndexOfGroup(0)).center();
    EXPECT_EQ(cart.DragItem(cart.IndexOfComponent(id)), TSLY::Platform::DROP_NONE);
    EXPECT_FALSE(clipboard.accepted) << "the group that holds the part refuses it";
    Settle();
    EXPECT_TRUE(groups[0]->HasComponent(id));

    clipboard.at = cart.visualRect(cart.IndexOfGroup(1)).center();
    // The drop reports a copy although the part changes groups. The checks that follow show that
    // it left the first group and that the pool still holds it once.
    EXPECT_EQ(cart.DragItem(cart.IndexOfComponent(id)), TSLY::Platform::DROP_COPY);
    EXPECT_TRUE(clipboard.accepted);
    Settle();
    EXPECT_TRUE(groups[1]->HasComponent(id));
    EXPECT_FALSE(groups[0]->HasComponent(id));
    EXPECT_EQ(TSLY::Domain::Component::CComponentPool::GetInstance()->CountComponents(id, false), 1)
        << "filing a part in a group moves nothing in the model";
    EXPECT_TRUE(cart.IndexOfComponent(id).parent() == cart.IndexOfGroup(1));

    // With the mouse, a drag starts only once the pointer leaves the system's distance around
    // the point where the button went down.
    clipboard.target = nullptr;
    const QPoint press = cart.visualRect(cart.IndexOfComponent(id)).center();
    // Builds the move by hand so that it carries the left button as held down, which marks it as
    // part of a drag. As for any move event, no button is named as its cause.
    auto move = [&](QPoint to) {
        QMouseEvent event(QEvent::MouseMove, QPointF(to), cart.viewport()->mapToGlobal(QPointF(to)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cart.viewport(), &event);
    };
    const int drags = clipboard.drags;
    QTest::mousePress(cart.viewport(), Qt::LeftButton, Qt::NoModifier, press);
    // One pixel is within the system's distance, so the count may not change yet. The next move
    // goes 20 pixels beyond that distance and has to start exactly one drag.
    move(press + QPoint(1, 0));
    EXPECT_EQ(clipboard.drags, drags);
    move(press + QPoint(QApplication::startDragDistance() + 20, 0));
    EXPECT_EQ(clipboard.drags, drags + 1);
    QTest::mouseRelease(cart.viewport(), Qt::LeftButton, Qt::NoModifier, press);
    Settle();
    clipboard.target = cart.viewport();

    // A row that is no group takes nothing.
    clipboard.at = cart.visualRect(cart.IndexOfComponent(option->GetRunTimeID())).center();
    EXPECT_EQ(cart.DragItem(cart.IndexOfComponent(id)), TSLY::Platform::DROP_NONE);
    EXPECT_FALSE(clipboard.accepted);
}

// The texts of a menu's entries, a separator as "-", a popup as "text[...]".
QString Entries(const QMenu& menu) {
    // Popups are followed recursively, so a submenu's texts stand in brackets after its own, as in
    // "Set Status[New,Existing,-,Installed]".
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-")
                  : action->menu()      ? action->text() + "[" + Entries(*action->menu()) + "]"
                                        : action->text());
    return texts.join(',');
}

TEST_F(CartWindowsTest, TheSolutionAddsItsEntriesToTheCartsContextMenusAndTheDragCarriesTheRowsPicture) {
    using TSLY::Domain::Configurator::CSolutionCtr;
    using TSLY::Services::INIManager::CIni;
    FillCart();
    // The solution offers "New Group..." in the group's menu, after "Delete Group".
    const std::string path = env->copy.path() + "Settings/Ini/solution_ini.xml";
    // The unchanged text is kept so that the profile can be put back at the end.
    std::stringstream original;
    original << std::ifstream(path).rdbuf();
    std::string profile = original.str();
    const std::string records = R"(<MENU TYPE="item_container" DESC="-" MENU_ID="148" ENABLED="true">
        <MENU_ITEM ENABLED="true" DESC="New Group..." MENU_ID="33096"><ITEM_LOCATION SUB_MENU="Delete Group"/></MENU_ITEM>
      </MENU>
    </MENU_SETTINGS_INFO>)";
    const auto at = profile.find("</MENU_SETTINGS_INFO>");
    ASSERT_NE(at, std::string::npos);
    // The new records end with the closing tag they replace, so the profile stays well-formed and
    // the added menu comes last within the settings.
    profile.replace(at, std::string("</MENU_SETTINGS_INFO>").size(), records);
    // The temporary stream is closed at the end of its statement, so the file is complete before
    // anything reads it. Both singletons are dropped before the reload, or the solution could be
    // built from settings still held in memory.
    auto reload = [](const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::trunc) << text;
        CIni::Destroy();
        CSolutionCtr::Destroy();
        CSolutionCtr::GetInstance()->Reload();
    };
    reload(path, profile);

    CShoppingCartChildFrame frame(nullptr, *document);
    frame.resize(1300, 420);
    frame.show();
    Settle();
    CShoppingCartView& cart = *frame.GetCartView();
    const QModelIndex group = cart.IndexOfGroup(0);
    std::unique_ptr<QMenu> menu(BuildContextMenu(cart.ContextMenuIdAt(group), &cart, cart.GetActionSource()));
    EXPECT_EQ(Entries(*menu), "Group Name...,-,Delete Group,New Group...");
    // A part's menu follows its status; the solution adds nothing there.
    const QModelIndex part = cart.IndexOfComponent(server->GetRunTimeID());
    menu.reset(BuildContextMenu(cart.ContextMenuIdAt(part), &cart, cart.GetActionSource()));
    EXPECT_EQ(Entries(*menu), "Set Status[New,Existing,-,Installed],Delete,Copy,Paste");
    // The solution's settings are process-wide, so the added entry would otherwise show up in the
    // menus of later tests.
    reload(path, original.str());

    // The picture a drag carries: the row's icon, held at the middle of its bottom edge.
    const QIcon icon = part.data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    const DragPicture picture = DragPictureOf(icon);
    ASSERT_FALSE(picture.pixmap.isNull());
    // The size is taken in device-independent pixels: a picture 64 pixels wide at a ratio of 2
    // counts as 32. For 32 by 32 the hot spot is then (16, 32), the middle of the bottom edge.
    const QSize size = picture.pixmap.deviceIndependentSize().toSize();
    EXPECT_EQ(picture.hotSpot, QPoint(size.width() / 2, size.height()));
    EXPECT_FALSE(DragPictureOf(QIcon()).pixmap.isNull()) << "a row without icon still drags a picture";
}

TEST_F(CartWindowsTest, ACatalogueItemDroppedOnAGroupIsCreatedThereAndTheGroupIsSelected) {
    FillCart();
    CShoppingCartChildFrame frame(nullptr, *document);
    frame.resize(1300, 420);
    frame.show();
    Settle();
    document->CreateGroup();
    Settle();
    auto& cart = *document->GetShoppingArea();
    ASSERT_EQ(cart.GetGroupList().size(), 2u);
    // The first group is the selected one again, so the drop alone decides where the part goes.
    cart.GetGroupList()[0]->Select();
    ASSERT_EQ(cart.GetSelectedGroup(), cart.GetGroupList()[0].get());
    // Counts the "G-VX110" servers filed in one group, so the state before and after the drop can
    // be compared group by group.
    const auto servers = [&](const Shopping::CShoppingGroup& group) {
        std::vector<IComponent*> found;
        group.GetComponentQtyList("G-VX110", found);
        return found.size();
    };
    const std::size_t before = servers(*cart.GetGroupList()[0]);
    ASSERT_EQ(servers(*cart.GetGroupList()[1]), 0u);

    CShoppingCartView& view = *frame.GetCartView();
    PointDropClipboard clipboard;
    clipboard.target = view.viewport();
    clipboard.at = view.visualRect(view.IndexOfGroup(1)).center();
    // The template selected in the database is what gets created, just as in Add, so it has to be
    // chosen before the catalogue drag starts.
    CDatabase::GetInstance()->SetSelectedTemplate(
        dynamic_cast<TSLY::Services::Database::CTBase*>(CDatabase::GetInstance()->GetTemplate("G-VX110")));
    EXPECT_EQ(TSLY::Services::Persistent::CClipboardManager::GetInstance()->DoCatalogDrag(),
              TSLY::Platform::DROP_COPY);
    Settle();
    EXPECT_EQ(servers(*cart.GetGroupList()[1]), 1u)
        << "the new server is filed in the group it was dropped on";
    // The first group was the selected one when the drag began. Its unchanged count shows that the
    // new server did not go to the selection.
    EXPECT_EQ(servers(*cart.GetGroupList()[0]), before);
    EXPECT_EQ(cart.GetSelectedGroup(), cart.GetGroupList()[1].get());
    // The window shows it under that group.
    std::vector<IComponent*> filed;
    cart.GetGroupList()[1]->GetComponentQtyList("G-VX110", filed);
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_TRUE(view.IndexOfComponent(filed.front()->GetRunTimeID()).parent() == view.IndexOfGroup(1));
}

TEST_F(CartWindowsTest, AServerDraggedInTheCartTreeOntoAnotherRackMovesThere) {
    IComponent* from = Add("G-VR42");
    IComponent* to = Add("G-VR42");
    ASSERT_TRUE(from && to);
    // Adding the second rack left that one selected, so the first is selected again for the server
    // to be placed in it. The assertion on its container confirms this before the drag.
    from->Select();
    IComponent* server = Add("G-VX110");
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(server->GetContainer("RACK"), from);
    // Copied now because the clean-up after the move may destroy the dragged server, and its
    // pointer must not be read after that.
    const std::string gid = server->GetGlobalId();
    CShoppingCartChildFrame frame(nullptr, *document);
    frame.resize(1300, 600);
    frame.show();
    Settle();
    CShoppingCartTreeView& tree = *frame.GetTreeView();
    const QAbstractItemModel& model = *tree.GetItemModel();
    // Searches by the object behind each entry, as both racks look alike by text. It is a
    // std::function because a lambda held in auto could not call itself by name.
    std::function<QModelIndex(const QModelIndex&, const void*)> find =
        [&](const QModelIndex& parent, const void* object) -> QModelIndex {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (const CTreeEntry* entry = tree.EntryOf(index); entry && entry->GetObject() == object)
                return index;
            if (const QModelIndex found = find(index, object); found.isValid())
                return found;
        }
        return {};
    };
    const QModelIndex item = find({}, server);
    const QModelIndex target = find({}, to);
    ASSERT_TRUE(item.isValid() && target.isValid());
    // Brings the rack into view before its rectangle is read, so that the drop point lies inside
    // the viewport.
    tree.scrollTo(target);

    PointDropClipboard clipboard;
    clipboard.target = tree.viewport();
    clipboard.at = tree.visualRect(target).center();
    EXPECT_EQ(tree.DragItem(item), TSLY::Platform::DROP_COPY);
    EXPECT_TRUE(clipboard.accepted);
    Settle();
    // A copy stands in the other rack and the dragged server is gone: moved, not copied.
    TSLY::Domain::Component::CGarbageCollector::GetInstance()->CleanUp();
    TSLY::Domain::Component::ComponentList all;
    TSLY::Domain::Component::CComponentPool::GetInstance()->GetAllComponents(all);
    std::vector<IComponent*> servers;
    // Released parts can still be listed in the pool, so they are left out. The single server that
    // remains must be the one in the second rack.
    for (IComponent* component : all)
        if (component->GetGlobalId() == gid && !component->IsReleased())
            servers.push_back(component);
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers.front()->GetContainer("RACK"), to);
    EXPECT_EQ(document->GetSelectedComponent(), servers.front()) << "the moved server is selected";
}

} // namespace
