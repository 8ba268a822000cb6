// The tree-list view: rows may come before any column, the last column reaches the client's right
// edge, and a dragged thumb lands on the next line above it.
#include "ui/shell/ShellTestEnv.h"

#include "views/CTreeListView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItem>
#include <QStandardItemModel>

namespace {

using TSLY::Presentation::Views::Windows::CTreeListView;
namespace TL = TSLY::Presentation::TreeList;

// Covers a row inserted before the header exists. The same label is read before and after the
// columns are added, so InsertColumn must leave existing rows as they are.
TEST(CTreeListViewUi, ARowWithoutColumnsKeepsItsLabel) {
    TSLY::Test::EnsureApplication();
    CTreeListView view;
    QStandardItem* group = view.InsertItem(QStringLiteral("Group 1"));
    ASSERT_NE(group, nullptr);
    QString text;
    ASSERT_TRUE(view.GetItemText(group, 0, text));
    EXPECT_EQ(text, QStringLiteral("Group 1"));
    // With no columns, index 1 lies outside the header and the write is refused with false. Once
    // two columns exist the same index is accepted.
    EXPECT_FALSE(view.SetItemText(group, 1, QStringLiteral("x")));

    view.InsertColumn(0, QStringLiteral("Description"));
    view.InsertColumn(1, QStringLiteral("Quantity"), TL::Align::Right, 60);
    ASSERT_TRUE(view.GetItemText(group, 0, text));
    EXPECT_EQ(text, QStringLiteral("Group 1"));
    QStandardItem* row = view.InsertItem(QStringLiteral("VX220"), group);
    EXPECT_TRUE(view.SetItemText(row, 1, QStringLiteral("2")));
    ASSERT_TRUE(view.GetItemText(row, 1, text));
    EXPECT_EQ(text, QStringLiteral("2"));
    // Two columns make 0 and 1 the valid indexes, so reading 2 fails although the row exists.
    EXPECT_FALSE(view.GetItemText(row, 2, text));

    view.DeleteAllColumns();
    EXPECT_EQ(view.GetColumnCount(), 0);
}

TEST(CTreeListViewUi, TheLastColumnEndsAtTheRightEdgeAndTheThumbStepsByLines) {
    TSLY::Test::EnsureApplication();
    CTreeListView view;
    view.resize(400, 200);
    view.InsertColumn(0, QStringLiteral("Description"), TL::Align::Left, 120);
    view.InsertColumn(1, QStringLiteral("Price"), TL::Align::Right, 80);
    view.InsertItem(QStringLiteral("VX220"));
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.GetItemModel()->horizontalHeaderItem(1)->textAlignment(),
              Qt::AlignRight | Qt::AlignVCenter);
    const QHeaderView* header = view.header();
    // The requested widths sum to 120 + 80 = 200 in a view 400 wide, so this holds only if the
    // last section has been stretched past its 80.
    EXPECT_EQ(header->sectionViewportPosition(1) + header->sectionSize(1), view.viewport()->width());

    // Wide columns: the view scrolls, a thumb at 5 lands on 6, at 6 on 12, at 0 on 0.
    view.InsertColumn(2, QStringLiteral("Notes"), TL::Align::Left, 900);
    // Stretching has to go off first, or the header would keep fitting the last section to the
    // viewport instead of taking the 900.
    view.header()->setStretchLastSection(false);
    view.header()->resizeSection(2, 900);
    QApplication::processEvents();
    // A scroll bar clamps its value to its maximum, so a range of 12 or less could not tell a
    // correct step to 12 from a clamped one.
    ASSERT_GT(view.horizontalScrollBar()->maximum(), 12);
    // Lines are 6 apart and the thumb goes to the next one strictly above: 5 gives 6, and 6,
    // already on a line, gives 12. Only 0 stays, so the start can be reached again.
    for (const auto& [thumb, expected] : {std::pair{5, 6}, std::pair{6, 12}, std::pair{0, 0}}) {
        view.Scroll(TL::ScrollCode::ThumbTrack, thumb);
        EXPECT_EQ(view.horizontalScrollBar()->value(), expected) << thumb;
    }
}

} // namespace
