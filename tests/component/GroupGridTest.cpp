// Groups lay their members out in a grid of cells whose lengths follow the members.
#include "PlacementTestEnv.h"

#include "domain/component/CComponent.h"
#include "domain/component/CGroupComponent.h"
#include "domain/component/CGroupGrid.h"

#include <tuple>

using namespace TSLY::Domain::Component;
using TSLY::Test::Dump;
using TSLY::Test::State;

namespace {

class GroupGrid : public TSLY::Test::ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        group = new CGroupComponent;
        // Given as height, width, depth: two rows, three columns, one layer.
        group->SetGridSize(2, 3, 1);
    }
    void TearDown() override {
        // Takes the members still placed with it; a member that was detached has to be deleted by
        // the test.
        delete group;
        ComponentTest::TearDown();
    }

    static CComponent* Member(double width, double height, float depth) {
        auto* member = new CComponent;
        member->SetWidth(width);
        member->SetHeight(height);
        member->SetDepth(depth);
        return member;
    }

    // Start and count for height, width and depth in turn, so one comparison covers the whole
    // record.
    static std::tuple<int, int, int, int, int, int> Cells(const GridRecord& r) {
        return {r.nHeightStart, r.nHeightCount, r.nWidthStart, r.nWidthCount, r.nDepthStart, r.nDepthCount};
    }

    CGroupComponent* group = nullptr;
};

TEST_F(GroupGrid, MembersTakeRunsOfCellsAndTheGridFollowsThem) {
    int x = 0, y = 0, z = 0;
    EXPECT_EQ(group->GetGridSize(x, y, z), 0);
    // Read back as width, height, depth, so the 2, 3, 1 of SetUp comes out as 3, 2, 1.
    EXPECT_EQ(std::make_tuple(x, y, z), std::make_tuple(3, 2, 1));
    EXPECT_EQ(group->GetHeight(), 0.0);

    // Two rows high in the first column, then one row in the second.
    CComponent* tall = Member(200, 88.9, 500);
    ASSERT_EQ(group->PlaceChildInGrid(tall, GridRecord{1, 2, 1, 1, 1, 1}), PLACE_DONE);
    CComponent* small = Member(100, 44.45, 600);
    ASSERT_EQ(group->PlaceChildInGrid(small, GridRecord{1, 1, 2, 1, 1, 1}), PLACE_DONE);
    EXPECT_EQ(group->GetChildList(), (ComponentList{tall, small}));
    EXPECT_EQ(tall->GetContainer(), group);
    // The tall member spreads 88.9 over two rows, 44.45 each, which is just what small needs in
    // the first row. The widths add up to 200 + 100 with nothing for the empty third column, and
    // the depth is the larger one.
    EXPECT_NEAR(group->GetHeight(), 88.9, 1e-4);
    EXPECT_NEAR(group->GetWidth(), 300.0, 1e-4);
    EXPECT_NEAR(group->GetDepth(), 600.0, 1e-4);
    // The second column starts where the first, 200 wide, ends.
    EXPECT_NEAR(small->GetX(), 200.0, 1e-4);
    // Spans are whole numbers: 44.45 becomes 44.
    EXPECT_EQ(std::make_pair(small->GetSpanX(), small->GetSpanY()), std::make_pair(100, 44));

    GridRecord cells;
    EXPECT_EQ(group->GetChildPlacement(tall, cells), 0);
    EXPECT_EQ(Cells(cells), std::make_tuple(1, 2, 1, 1, 1, 1));
    EXPECT_EQ(tall->GetPlacementInContainer(cells), 0);
    EXPECT_EQ(Cells(cells), std::make_tuple(1, 2, 1, 1, 1, 1));

    // Leaving frees the cells, and the grid shrinks to what is left.
    tall->DetachFromContainer();
    // Still 0 for a component that is no longer a member; the zero counts tell that it has no
    // cells.
    EXPECT_EQ(group->GetChildPlacement(tall, cells), 0);
    EXPECT_EQ(Cells(cells), std::make_tuple(0, 0, 0, 0, 0, 0));
    EXPECT_NEAR(group->GetHeight(), 44.45, 1e-4);
    EXPECT_NEAR(group->GetWidth(), 100.0, 1e-4);
    // The same run that tall held, now free again.
    ASSERT_EQ(group->PlaceChildInGrid(Member(10, 10, 10), GridRecord{1, 2, 1, 1, 1, 1}), PLACE_DONE);
    delete tall;
}

TEST_F(GroupGrid, ATakenCellOrARunOutsideTheGridIsRefusedAndChangesNothing) {
    ASSERT_EQ(group->PlaceChildInGrid(Member(200, 88.9, 500), GridRecord{1, 2, 1, 1, 1, 1}), PLACE_DONE);
    // Offered a free run below, row 2 of column 2, so that its status alone is the reason for the
    // refusal.
    auto* builtIn = Member(10, 10, 10);
    builtIn->SetInternalStatus(BUILT_IN);
    // A run that does not fit the grid has its own result: from row 2 with a height of 2 it would
    // need row 3 of 2, and from column 3 with a width of 2 column 4 of 3.
    const struct {
        GridRecord cells;
        int result;
    } cases[] = {
        {{2, 1, 1, 1, 1, 1}, PLACE_REFUSED},     // the first column is taken in the second row
        {{1, 0, 2, 1, 1, 1}, PLACE_REFUSED},     // no height
        {{2, 2, 2, 1, 1, 1}, PLACE_NO_GRID_RUN}, // past the top row
        {{1, 1, 3, 2, 1, 1}, PLACE_NO_GRID_RUN}, // past the last column
        {{1, 1, 2, 1, 1, 2}, PLACE_NO_GRID_RUN}, // deeper than the grid
        {{0, 1, 2, 1, 1, 1}, PLACE_NO_GRID_RUN}, // cells count from 1
    };
    for (const auto& c : cases) {
        CComponent* member = Member(100, 44.45, 100);
        // Covers the group and the member, as a refused placement must leave no trace on either.
        const std::string before = Dump(group) + State(member);
        EXPECT_EQ(group->PlaceChildInGrid(member, c.cells), c.result)
            << c.cells.nHeightStart << " " << c.cells.nWidthStart << " " << c.cells.nDepthCount;
        EXPECT_EQ(Dump(group) + State(member), before);
    }
    const std::string before = Dump(group);
    EXPECT_EQ(group->PlaceChildInGrid(builtIn, GridRecord{2, 1, 2, 1, 1, 1}), PLACE_REFUSED);
    EXPECT_EQ(Dump(group), before);
    EXPECT_EQ(builtIn->GetContainer(), nullptr);
}

TEST(GroupGridCells, CellsShareTheExtentAndAnswerTheirLargestSize) {
    CGroupGrid grid;
    auto* wide = new CComponent;
    wide->SetWidth(100);
    wide->SetHeight(30);
    // Row 2, columns 1 to 4, and a depth count of 0.
    grid.AddCells(wide, GridRecord{2, 1, 1, 4, 1, 0});
    // The first argument is the direction, the second the cell. Direction 2 is the width, 100 / 4
    // = 25 per column; 1 is the height, 30 in one row; 3 is the depth, which has no cells. Column
    // 5 lies past the run and answers 0.
    EXPECT_FLOAT_EQ(grid.GetMaxCellSize(2, 1), 25.0f);
    EXPECT_FLOAT_EQ(grid.GetMaxCellSize(2, 4), 25.0f);
    EXPECT_FLOAT_EQ(grid.GetMaxCellSize(1, 2), 30.0f);
    EXPECT_FLOAT_EQ(grid.GetMaxCellSize(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(grid.GetMaxCellSize(2, 5), 0.0f);
    GridRecord span;
    // The depth start comes back as 0 although 1 was given, because a count of 0 left no cell to
    // find.
    EXPECT_EQ(grid.GetSpan(wide, span), 0);
    EXPECT_EQ(std::make_tuple(span.nHeightStart, span.nHeightCount, span.nWidthStart, span.nWidthCount,
                              span.nDepthStart, span.nDepthCount),
              std::make_tuple(2, 1, 1, 4, 0, 0));
    // Frees the cells but not the component, which is deleted below.
    grid.RemoveCells(wide);
    EXPECT_TRUE(grid.GetCells().empty());
    delete wide;
    // A plain TEST has no fixture to clean up, so the pool is dropped here, after the last
    // component is gone.
    TSLY::Domain::Component::CComponentPool::DestroyInstance();
}

} // namespace
