// Icon grids of the campfire's chat and costume screens: layout from the grid
// handler, movement by the arrow controls, the per-entry highlight timers and the
// veil behind the grid.
#include "adventure/menu/AdventureMenuSupport.h"

#include "adventure/menu/GridPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/GridHandler.h"
#include "present/images/BirchBitmap.h"

namespace adventure_menu {

void LayOutIconGrid(BirchLinkedList* pGridList, int pWidth, int pHeight, int pStartX, int pStartY, int pCount)
{
    if (!pGridList) return;
    pGridList->ClearList();
    const int tCells = pWidth * pHeight;
    const int tPlaced = pCount < tCells ? pCount : tCells;
    if (tPlaced < 1) return;
    int** tGrid = GridHandler::BuildGrid(pWidth, pHeight, pStartX, pStartY, tPlaced);
    GridHandler::BuildGridList(pGridList, tGrid, pWidth, pHeight, tPlaced, 683.0f, 307.2f, 136.6f, 136.6f);
    GridHandler::DeallocateGrid(tGrid, pWidth);
}

int MoveOnIconGrid(BirchLinkedList* pGridList, int pCursor)
{
    if (!pGridList) return pCursor;
    const char* const cxControls[4] = { "Up", "Down", "Left", "Right" };
    for (int i = 0; i < 4; i++) {
        const GridPackage* rGrid = static_cast<const GridPackage*>(pGridList->GetElementBySlot(pCursor));
        if (!rGrid || !Pressed(cxControls[i])) continue;
        const int tNext = i == 0 ? rGrid->mTop : i == 1 ? rGrid->mBot : i == 2 ? rGrid->mLft : rGrid->mRgt;
        if (tNext != -1) pCursor = tNext;
    }
    return pCursor;
}

void StepIconHighlights(BirchLinkedList* pGridList, int pCursor)
{
    if (!pGridList) return;
    int tSlot = 0;
    for (BirchLinkedListEntry* rEntry = pGridList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
        // A menu grid record's first field is its entry's highlight timer.
        int& rTimer = static_cast<GridPackage*>(rEntry->rData)->mUnused;
        if (tSlot == pCursor) {
            if (rTimer < 10) rTimer++;
        } else if (rTimer > 0) {
            rTimer--;
        }
    }
}

int StepOnIconGrid(BirchLinkedList* pGridList, int pCursor)
{
    const int tCursor = MoveOnIconGrid(pGridList, pCursor);
    if (tCursor != pCursor) PlaySound("Menu|ChangeHighlight");
    StepIconHighlights(pGridList, tCursor);
    return tCursor;
}

void DrawIconGridVeil(int pFade)
{
    // Dark enough that the dimmed names of unselected entries stand well clear of the
    // brightest ground; the field still shows through faintly.
    constexpr float cxVeilAlpha = 0.85f;
    if (pFade < 1) return;
    BirchBitmap::DrawFullBlack(cxVeilAlpha * static_cast<float>(pFade > 10 ? 10 : pFade) / 10.0f);
}

} // namespace adventure_menu
