/*
 * Checks how GridHandler numbers the cells of a grid and turns them into a list of linked records.
 * BuildGrid numbers cells breadth-first from a start cell, inside a border of -1, and
 * BuildGridList then appends one GridPackage per number with its neighbours and position. The
 * array is indexed [x][y], with cell 0,0 stored at [1][1]. A grid has to go back to DeallocateGrid
 * with the width it was built with, which GridGuard does when its scope ends.
 */
#include "core/math/GridHandler.h"

#include "adventure/menu/GridPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Frees a grid when the test ends.
struct GridGuard
{
    int** mGrid;
    int mWidth;
    // This also runs when a later ASSERT leaves the test early. The width is kept because a bare
    // int** carries no size of its own.
    ~GridGuard() { GridHandler::DeallocateGrid(mGrid, mWidth); }
};

void ExpectBorder(int** pGrid, int pWidth, int pHeight)
{
    // The array is two cells larger than the grid in both directions. Thanks to the ring of -1, a
    // cell at the edge can read its neighbours without a range check and finds none there.
    for (int x = 0; x < pWidth + 2; x++) {
        EXPECT_EQ(pGrid[x][0], -1);
        EXPECT_EQ(pGrid[x][pHeight + 1], -1);
    }
    for (int y = 0; y < pHeight + 2; y++) {
        EXPECT_EQ(pGrid[0][y], -1);
        EXPECT_EQ(pGrid[pWidth + 1][y], -1);
    }
}

TEST(GridHandler, NumbersARowOutwardFromTheStart)
{
    // Start row 1 lies outside 0..0 and becomes 0.
    int** tGrid = GridHandler::BuildGrid(7, 1, 3, 1, 7);
    ASSERT_NE(tGrid, nullptr);
    GridGuard tGuard{tGrid, 7};
    // Start cell 3 sits at index 4. A single row has no up or down, so the numbers alternate right
    // and left going outward: 1 at index 5, 2 at index 3, 3 at index 6.
    const int tExpected[] = {-1, 6, 4, 2, 0, 1, 3, 5, -1};
    for (int x = 0; x < 9; x++) EXPECT_EQ(tGrid[x][1], tExpected[x]) << "cell " << x;
    ExpectBorder(tGrid, 7, 1);
}

TEST(GridHandler, NumbersBreadthFirstUpDownRightLeft)
{
    // The first index of expected is x, so an inner brace is a column, not a row. From the centre,
    // 1 goes up, 2 down, 3 right and 4 left. Cell 1 is then expanded and gives 5 to its right and
    // 6 to its left, and cell 2 does the same with 7 and 8.
    struct Case { int width, height, startX, startY, count; int expected[3][3]; } const tCases[] = {
        // A full 3 x 3 grid from its centre; the queue runs dry at nine cells.
        {3, 3, 1, 1, 20, {{6, 4, 8}, {1, 0, 2}, {5, 3, 7}}},
        // Stopped after four cells.
        {3, 3, 1, 1, 4, {{-1, -1, -1}, {1, 0, 2}, {-1, 3, -1}}},
        // Out-of-range starts fall back to the middle.
        {3, 3, -4, 9, 3, {{-1, -1, -1}, {1, 0, 2}, {-1, -1, -1}}},
        // From a corner.
        {3, 3, 0, 0, 9, {{0, 1, 3}, {2, 4, 6}, {5, 7, 8}}},
        // Nothing numbered.
        {3, 3, 1, 1, 0, {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}},
    };
    for (const Case& c : tCases) {
        int** tGrid = GridHandler::BuildGrid(c.width, c.height, c.startX, c.startY, c.count);
        ASSERT_NE(tGrid, nullptr);
        GridGuard tGuard{tGrid, c.width};
        for (int x = 0; x < 3; x++)
            for (int y = 0; y < 3; y++)
                EXPECT_EQ(tGrid[x + 1][y + 1], c.expected[x][y])
                    << "start " << c.startX << "," << c.startY << " count " << c.count << " cell " << x << "," << y;
        ExpectBorder(tGrid, c.width, c.height);
    }
    // A width or height below one yields no grid, and freeing a null grid is allowed.
    EXPECT_EQ(GridHandler::BuildGrid(0, 5, 0, 0, 3), nullptr);
    EXPECT_EQ(GridHandler::BuildGrid(5, -1, 0, 0, 3), nullptr);
    GridHandler::DeallocateGrid(nullptr, 3);
}

TEST(GridHandler, RecordsKnowTheirNeighboursAndPositions)
{
    int** tGrid = GridHandler::BuildGrid(7, 1, 3, 1, 7);
    ASSERT_NE(tGrid, nullptr);
    GridGuard tGuard{tGrid, 7};
    BirchLinkedList tList(true);
    GridHandler::BuildGridList(&tList, tGrid, 7, 1, 7, 683.0f, 307.2f, 136.6f, 50.0f);
    ASSERT_EQ(tList.GetListSize(), 7);

    // Slot n holds the record for number n, and the neighbour fields hold numbers too, with -1 for
    // none. Number 1 is cell 5: on its left is cell 4, number 0, and on its right cell 6, number
    // 3. Cell 1 lies three spacings before the middle one, so its x is 683 - 3 * 136.6.
    struct Case { int slot, left, up, right, down; float x; } const tCases[] = {
        {0, 2, -1, 1, -1, 683.0f},                      // cell 4, the middle
        {1, 0, -1, 3, -1, 683.0f + 1.0f * 136.6f},      // cell 5
        {6, -1, -1, 4, -1, 683.0f + -3.0f * 136.6f},    // cell 1: nothing to the left
        {5, 3, -1, -1, -1, 683.0f + 3.0f * 136.6f},     // cell 7: nothing to the right
    };
    for (const Case& c : tCases) {
        const auto* tPackage = static_cast<const GridPackage*>(tList.GetElementBySlot(c.slot));
        ASSERT_NE(tPackage, nullptr);
        EXPECT_EQ(tPackage->mUnused, 0);
        EXPECT_EQ(tPackage->mLft, c.left) << "slot " << c.slot;
        EXPECT_EQ(tPackage->mTop, c.up) << "slot " << c.slot;
        EXPECT_EQ(tPackage->mRgt, c.right) << "slot " << c.slot;
        EXPECT_EQ(tPackage->mBot, c.down) << "slot " << c.slot;
        EXPECT_EQ(tPackage->mXPos, c.x) << "slot " << c.slot;
        EXPECT_EQ(tPackage->mYPos, 307.2f) << "slot " << c.slot;
    }
}

TEST(GridHandler, RecordsGoAfterEntriesAlreadyListed)
{
    int** tGrid = GridHandler::BuildGrid(1, 2, 0, 0, 2);
    ASSERT_NE(tGrid, nullptr);
    GridGuard tGuard{tGrid, 1};
    BirchLinkedList tList(true);
    KEST_MEMORY_HERE();
    // The block arrives as raw bytes, so Initialize has to set the fields. FreeThis goes to the
    // list along with it, so the test does not free it itself.
    auto* tEarlier = static_cast<GridPackage*>(kestmemoryalloc(sizeof(GridPackage)));
    tEarlier->Initialize();
    tList.AddElementAsTail("X", tEarlier, FreeThis);

    GridHandler::BuildGridList(&tList, tGrid, 1, 2, 2, 0.0f, 0.0f, 10.0f, 10.0f);
    ASSERT_EQ(tList.GetListSize(), 3);
    EXPECT_EQ(tEarlier->mBot, 0) << "an earlier entry is left alone";
    const auto* tFirst = static_cast<const GridPackage*>(tList.GetElementBySlot(1));
    const auto* tSecond = static_cast<const GridPackage*>(tList.GetElementBySlot(2));
    // Neighbour numbers count within the grid, not from the head of the list: this says 1 although
    // the record it means sits in slot 2.
    EXPECT_EQ(tFirst->mBot, 1);
    // With two rows the middle one is row 2 / 2 = 1, so row 0 lies one spacing of 10 before the
    // given position and row 1 right on it.
    EXPECT_EQ(tFirst->mYPos, -10.0f);
    EXPECT_EQ(tSecond->mTop, 0);
    EXPECT_EQ(tSecond->mYPos, 0.0f);

    // Refused inputs add nothing.
    GridHandler::BuildGridList(&tList, nullptr, 1, 2, 2, 0, 0, 1, 1);
    GridHandler::BuildGridList(&tList, tGrid, 1, 2, 0, 0, 0, 1, 1);
    GridHandler::BuildGridList(nullptr, tGrid, 1, 2, 2, 0, 0, 1, 1);
    EXPECT_EQ(tList.GetListSize(), 3);
}

} // namespace
