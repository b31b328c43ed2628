// Breadth-first numbering of a menu grid and the neighbour records built from it.
#include "core/math/GridHandler.h"

#include "adventure/menu/GridPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// A cell waiting in BuildGrid's queue. Its coordinates already include the border, so the first
// proper cell is 1, 1.
struct GridCell
{
    int mX;
    int mY;
};

bool QueueCell(BirchLinkedList& pQueue, int pX, int pY)
{
    KEST_MEMORY_HERE();
    auto* tCell = static_cast<GridCell*>(kestmemoryalloc(sizeof(GridCell)));
    if (!tCell) return false;
    tCell->mX = pX;
    tCell->mY = pY;
    return pQueue.AddElementAsTail("X", tCell, FreeThis) != nullptr;
}

} // namespace

int** GridHandler::BuildGrid(int pWidth, int pHeight, int pStartX, int pStartY, int pCount)
{
    if (pWidth < 1 || pHeight < 1) return nullptr;
    // The border adds two to each size; refuse sizes where that cannot be counted.
    if (pWidth > INT_MAX - 2 || pHeight > INT_MAX - 2) return nullptr;

    // The border gives every proper cell four readable neighbours, so BuildGridList needs no range
    // checks. A 3 by 2 grid takes 5 columns of 4 cells.
    const int tColumns = pWidth + 2;
    const int tRows = pHeight + 2;
    KEST_MEMORY_HERE();
    auto** tGrid = static_cast<int**>(kestmemoryalloc(sizeof(int*) * static_cast<size_t>(tColumns)));
    if (!tGrid) return nullptr;
    for (int x = 0; x < tColumns; x++) {
        KEST_MEMORY_HERE();
        tGrid[x] = static_cast<int*>(kestmemoryalloc(sizeof(int) * static_cast<size_t>(tRows)));
        if (!tGrid[x]) {
            // Releases the columns obtained so far, so a failed build leaves nothing behind.
            for (int tFreed = 0; tFreed < x; tFreed++) free(tGrid[tFreed]);
            free(tGrid);
            return nullptr;
        }
        for (int y = 0; y < tRows; y++) tGrid[x][y] = -1;
    }
    if (pCount < 1) return tGrid;

    // A start outside the grid falls back to the middle: for a width of 5 that is 2, or column 3
    // once the border is added.
    if (pStartX < 0 || pStartX >= pWidth) pStartX = pWidth / 2;
    if (pStartY < 0 || pStartY >= pHeight) pStartY = pHeight / 2;

    BirchLinkedList tQueue(true);
    QueueCell(tQueue, pStartX + 1, pStartY + 1);
    int tSlot = 0;
    while (tQueue.GetListSize() > 0) {
        // Copied out before DeleteHead, because the cell was handed to the list with FreeThis as
        // its release function.
        const GridCell tCell = *static_cast<GridCell*>(tQueue.GetHead());
        tQueue.DeleteHead();
        if (tCell.mX < 1 || tCell.mX > pWidth || tCell.mY < 1 || tCell.mY > pHeight) {
            DebugManager::ForcePrint("Illegal pos %i %i\n", tCell.mX, tCell.mY);
            break;
        }
        // Several neighbours can queue the same cell before its turn comes; only the first visit
        // numbers it.
        if (tGrid[tCell.mX][tCell.mY] != -1) continue;

        tGrid[tCell.mX][tCell.mY] = tSlot;
        tSlot++;
        // Cells not reached by now keep -1. If pCount exceeds the number of cells, the queue
        // simply runs dry instead.
        if (tSlot >= pCount) break;

        // The order of these four lines fixes the numbering. In a 3 by 3 grid started at its
        // middle, the middle is 0, then up is 1, down 2, right 3 and left 4.
        if (tCell.mY > 1) QueueCell(tQueue, tCell.mX, tCell.mY - 1);
        if (tCell.mY < pHeight) QueueCell(tQueue, tCell.mX, tCell.mY + 1);
        if (tCell.mX < pWidth) QueueCell(tQueue, tCell.mX + 1, tCell.mY);
        if (tCell.mX > 1) QueueCell(tQueue, tCell.mX - 1, tCell.mY);
    }
    // The caller owns the grid and releases it with DeallocateGrid.
    return tGrid;
}

void GridHandler::BuildGridList(BirchLinkedList* pList, int** pGrid, int pWidth, int pHeight, int pCount, float pCenterX,
                                float pCenterY, float pSpacingX, float pSpacingY)
{
    if (!pList || !pGrid || pWidth < 1 || pHeight < 1 || pCount < 1) return;

    // The records this call appended, by slot: entries already on the list are
    // never filled by mistake, and no cell walks the list to find its record.
    std::vector<GridPackage*> tPackages;
    for (int i = 0; i < pCount; i++) {
        KEST_MEMORY_HERE();
        auto* tPackage = static_cast<GridPackage*>(kestmemoryalloc(sizeof(GridPackage)));
        if (!tPackage) break;
        tPackage->Initialize();
        if (!pList->AddElementAsTail("X", tPackage, FreeThis)) {
            free(tPackage);
            break;
        }
        tPackages.push_back(tPackage);
    }

    // Counting the border puts the center on a cell: for a width of 3 this is 2, so columns sit at
    // offsets -1, 0 and 1. For a width of 4 it is 3, giving -2 to 1, so even sizes lean left.
    const int tHalfColumns = (pWidth + 2) / 2;
    const int tHalfRows = (pHeight + 2) / 2;
    for (int x = 1; x <= pWidth; x++) {
        for (int y = 1; y <= pHeight; y++) {
            const int tSlot = pGrid[x][y];
            // Skips unnumbered cells and slots whose record was not created because memory ran
            // out. Records with no matching cell stay as Initialize left them.
            if (tSlot < 0 || tSlot >= static_cast<int>(tPackages.size())) continue;
            GridPackage* tPackage = tPackages[static_cast<size_t>(tSlot)];
            // Neighbours are stored as slot numbers, with -1 where there is no entry on that side.
            tPackage->mLft = pGrid[x - 1][y];
            tPackage->mTop = pGrid[x][y - 1];
            tPackage->mRgt = pGrid[x + 1][y];
            tPackage->mBot = pGrid[x][y + 1];
            tPackage->mXPos = pCenterX + static_cast<float>(x - tHalfColumns) * pSpacingX;
            tPackage->mYPos = pCenterY + static_cast<float>(y - tHalfRows) * pSpacingY;
        }
    }
}

void GridHandler::DeallocateGrid(int** pGrid, int pWidth)
{
    if (!pGrid || pWidth < 1) return;
    // pWidth must be the width given to BuildGrid, since the number of columns to free is worked
    // out from it.
    for (int x = 0; x < pWidth + 2; x++) free(pGrid[x]);
    free(pGrid);
}
