// Small pieces every screen of the pause menu shares: the press (a right click counts
// as the cancel key) and sound calls, the party and inventory lookups, the stencil
// clip for portraits and the three-slice scroll thumb.
#pragma once
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/options/OptionsManager.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"

#include <cstring>
#include <string>
#include <vector>

class AdventureCombatEntity;
class AdventureItem;
class BirchBitmap;
class BirchFont;
class BirchLinkedList;
struct TwoDimensionReal;

namespace adventure_menu {

inline bool Pressed(const char* pControl)
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return false;
    if (rControls->IsFirstPress(pControl)) return true;
    // A right click goes back as the cancel key does, on every screen of the menu.
    return std::strcmp(pControl, "Cancel") == 0 && rControls->IsFirstPress("MouseRgt");
}

// A first press of the left mouse button in this tick; sX, sY take the canvas point it fell on.
inline bool Clicked(float& sX, float& sY)
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls || !rControls->IsFirstPress("MouseLft")) return false;
    float tWheel = 0.0f;
    rControls->GetMouseCoordsF(sX, sY, tWheel);
    return true;
}

// Whether a canvas point lies inside the box an image covers when drawn at the canvas origin.
bool IsOverImage(const BirchBitmap* pImage, float pX, float pY);

inline void PlaySound(const char* pCue)
{
    AudioManager* rAudio = AudioManager::Fetch();
    if (rAudio) rAudio->PlaySound(pCue);
}

// A click on row pRow of a list: on the highlighted row it chooses it (true); on another
// row it highlights that row with the cue (false).
inline bool ClickHighlightsOrChooses(int& rCursor, int pRow)
{
    if (pRow == rCursor) return true;
    rCursor = pRow;
    PlaySound("Menu|ChangeHighlight");
    return false;
}

inline AdventureCombatUI* Combat()
{
    return AdventureCombatUI::Fetch();
}

inline AdventureInventory* Inventory()
{
    return AdventureInventory::Fetch();
}

inline bool IsLowRes()
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions && rOptions->GetOptionB("LowResAdventureMode");
}

// Stencil clipping: masks write a value where they cover, with colour and depth
// writes off; then drawing passes only where the stored value equals another.
// Wears pItem (null takes off) in a party member's equipment slot: 0 weapon, 1 armor,
// 2 and 3 accessories, 4 and 5 combat items; other slots do nothing.
void EquipBySlot(AdventureCombatEntity* pMember, int pSlot, AdventureItem* pItem);

// Has the item-list script make one piece of the named item, kept off every stack, and
// takes it out of the inventory; null when the script made none.
AdventureItem* MakeLonePiece(AdventureInventory* pInventory, const char* pName);

void BeginStencilMasks();
void WriteStencilMask(BirchBitmap* pMask, float pX, float pY, int pValue);
void BeginStencilDrawing(int pValue);
void EndStencil();

// A scroll thumb stretched from top to bottom with 6-pixel caps cut from the
// top and bottom texels of the image; its width and cap share come from the
// sizing image when one is given (the vendor's thumb takes the inventory's size).
void DrawScrollThumb(BirchBitmap* pImage, float pX, float pTop, float pBottom, const BirchBitmap* pSizing = nullptr);

// Lines that name a screen's keys, stacked at the canvas's bottom left inside a margin on
// a dark plate of their own, so that they read over any map or picture behind them;
// pAlpha fades plate and text together. The colour is cleared afterwards.
void DrawKeyHint(BirchFont* pFont, const std::vector<std::string>& pLines, float pAlpha = 1.0f);
// The top of the plate DrawKeyHint draws for pLineCount lines (the canvas's bottom when
// there is no font or no line), for screens that keep their own drawing above it.
float KeyHintTop(BirchFont* pFont, int pLineCount);
// The same plate at the canvas's top left, for screens whose own text fills the foot.
void DrawKeyHintAtTop(BirchFont* pFont, const std::vector<std::string>& pLines, float pAlpha = 1.0f);
// The same plate with its top left corner at pLeft, pTop, for screens whose frame lines
// run along the canvas's edges.
void DrawKeyHintAt(BirchFont* pFont, const std::vector<std::string>& pLines, float pLeft, float pTop, float pAlpha = 1.0f);

// The face cut of a character's face table, drawn into a 32-pixel square.
void DrawFace(BirchBitmap* pImage, const TwoDimensionReal& pDim, float pX, float pY);

// A field portrait at a point, four times larger in the low-resolution mode.
void DrawFieldPortrait(BirchBitmap* pPortrait, float pX, float pY);

// A shown member in the big frame and its neighbours in the side frames, each clipped
// by its mask: the member at its render point pFirstPoint, the one before at the next
// point, the one after at the one past that. Null members are left out.
void DrawPortraitTrio(BirchBitmap* pMainMask, BirchBitmap* pLftMask, BirchBitmap* pRgtMask, AdventureCombatEntity* pMain,
                      AdventureCombatEntity* pPrevious, AdventureCombatEntity* pNext, int pFirstPoint);

// --- Icon grids of the campfire's chat and costume screens ---
// Lays out pCount entries on a pWidth x pHeight grid from the start cell (a list of
// GridPackage records, emptied first). Entries past the grid's cells get no record,
// so they are neither drawn nor selectable.
void LayOutIconGrid(BirchLinkedList* pGridList, int pWidth, int pHeight, int pStartX, int pStartY, int pCount);
// "Up", "Down", "Left", "Right" in that order, each moving to the neighbour in its
// direction when there is one; the new cursor.
int MoveOnIconGrid(BirchLinkedList* pGridList, int pCursor);
// The record under the cursor brightens a step, all others dim a step (0..10).
void StepIconHighlights(BirchLinkedList* pGridList, int pCursor);
// One tick of a grid's cursor: the arrows move it (with the highlight cue when it
// moved), then the highlights step; the new cursor.
int StepOnIconGrid(BirchLinkedList* pGridList, int pCursor);
// The dark veil the chat and costume grids stand on, so that their names read over
// any field; pFade is the screen's fade, 0..10.
void DrawIconGridVeil(int pFade);

} // namespace adventure_menu
