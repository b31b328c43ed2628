// Lays menu entries out on a rectangular grid: numbers the cells outward from a
// start cell, then turns the numbering into one record per entry that knows its
// four neighbours and its screen position.
#pragma once

class BirchLinkedList;

class GridHandler
{
public:
    GridHandler() = default;

    // A grid of width + 2 columns of height + 2 cells, indexed [x][y]. Cells
    // 1..width by 1..height are the grid proper; the border always holds -1.
    // Up to pCount cells are numbered 0, 1, 2 ... breadth-first from the start
    // cell, neighbours taken up, down, right, left. Null when either size is
    // below 1.
    static int** BuildGrid(int pWidth, int pHeight, int pStartX, int pStartY, int pCount);
    // Appends pCount new GridPackage records (named "X", freed with FreeThis)
    // and fills record s from the cell numbered s.
    static void BuildGridList(BirchLinkedList* pList, int** pGrid, int pWidth, int pHeight, int pCount, float pCenterX,
                              float pCenterY, float pSpacingX, float pSpacingY);
    static void DeallocateGrid(int** pGrid, int pWidth);
};
