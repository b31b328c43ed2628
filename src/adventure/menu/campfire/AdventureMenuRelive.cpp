// The campfire's relive screen: the scenes a script registers, shown as a grid of
// icons over the hub; choosing one hides the menu and plays the scene's script.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/menu/AdventureMenuSupport.h"
#include "adventure/menu/campfire/RelivePackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <cstdio>

namespace {

using adventure_menu::PlaySound;
using adventure_menu::Pressed;

// A 5 x 3 grid numbered from its middle cell outward.
constexpr int cxGridWidth = 5;
// With the width this caps the screen at 15 cells: a sixteenth scene stays in the list, but
// BuildIconGrid makes no cell for it.
constexpr int cxGridHeight = 3;

} // namespace

// Appends one scene; its place in the list is also its cell number. Without a name or a script
// nothing is added, while a missing image only leaves the picture out of the cell.
void AdventureMenu::RegisterReliveScript(const char* pName, const char* pScript, const char* pImage)
{
    if (IsNoneText(pName) || IsNoneText(pScript)) return;
    if (!mReliveList) mReliveList = std::make_unique<BirchLinkedList>(true);
    KEST_MEMORY_HERE();
    auto* tPackage = static_cast<RelivePackage*>(kestmemoryalloc(sizeof(RelivePackage)));
    if (!tPackage) return;
    // The memory comes raw from the allocator and no constructor runs, so this must come before
    // any field is used.
    tPackage->Initialize();
    // A path longer than the field is cut to fit, still terminated.
    snprintf(tPackage->mScriptPath, sizeof(tPackage->mScriptPath), "%s", pScript);
    tPackage->rImage = FindImage(pImage);
    // When the list refuses the entry, the package still belongs to this method and is freed here.
    if (!mReliveList->AddElementAsTail(pName, tPackage, RelivePackage::DeleteThis)) RelivePackage::DeleteThis(tPackage);
}

void AdventureMenu::ClearReliveList()
{
    // The cells in mReliveGrid stay until the screen is opened again, so the loops below also stop
    // at the end of the list.
    if (mReliveList) mReliveList->ClearList();
}

void AdventureMenu::SetToReliveMode()
{
    mIsReliveActive = true;
    mReliveCursor = 0;
    // Cell 2, 1, counted from zero, is the middle of the 5 x 3 grid. The cells are counted once,
    // here: a scene registered later gets none until the next opening.
    mReliveGrid = BuildIconGrid(cxGridWidth, cxGridHeight, 2, 1, mReliveList ? mReliveList->GetListSize() : 0);
}

void AdventureMenu::UpdateReliveMode()
{
    // A hidden menu takes no input: the scene already playing must not start again.
    if (!mIsReliveActive || !mIsVisible) {
        if (mReliveFade > 0) mReliveFade--;
        return;
    }
    if (mReliveFade < 10) mReliveFade++;
    // MoveGridCursor indexes the grid with the cursor unchecked, so it must be in range by then;
    // the empty grid, where even 0 is out of range, returns just below.
    if (mReliveCursor < 0 || mReliveCursor >= static_cast<int>(mReliveGrid.size())) mReliveCursor = 0;
    if (mReliveGrid.empty()) {
        mStartedHidingThisTick = true;
        mIsReliveActive = false;
        PlaySound("Menu|ChangeHighlight");
        return;
    }
    MoveGridCursor(mReliveGrid, mReliveCursor);
    const bool tClickChooses = ClickOnGrid(mReliveGrid, mReliveCursor, mReliveFade);

    if (Pressed("Activate") || tClickChooses) {
        BirchLinkedListEntry* rEntry = mReliveList ? mReliveList->GetHeadEntry() : nullptr;
        // Cursor 3 takes three steps from the head, to the fourth entry. A list now shorter than
        // the grid ends in null and nothing is played.
        for (int i = 0; rEntry && i < mReliveCursor; i++) rEntry = rEntry->rNext;
        if (!rEntry) return;
        // The script may register entries again; hold what it needs first.
        const std::string tName = rEntry->rName;
        const std::string tScript = static_cast<RelivePackage*>(rEntry->rData)->mScriptPath;
        LuaManager* rLua = LuaManager::Fetch();
        if (rLua) rLua->ExecuteLuaFile(tScript.c_str(), 1, "S", tName.c_str());
        // mIsReliveActive stays set; it is the hidden menu that stops input and lets the fade run
        // down from the next tick.
        Hide();
        PlaySound("Menu|ChangeHighlight");
        return;
    }
    if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        mIsReliveActive = false;
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::RenderReliveMode()
{
    if (mReliveFade < 1 || !mImagesReady) return;
    // Ten ticks make a full fade: at 5 the screen is drawn half transparent.
    const float tAlpha = mReliveFade / 10.0f;
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    if (mRes.rCampfire[5]) mRes.rCampfire[5]->Draw(427.0f, 45.0f);
    if (mRes.rFontCampfireHeader) mRes.rFontCampfireHeader->DrawText(683.0f, 57.0f, 8, 1.0f, "Relive Menu");
    KestrelColor::ClearMixer();

    const float tOut = EasingFunction::QuadraticOut(static_cast<float>(mReliveFade), 10.0f);
    BirchLinkedListEntry* rEntry = mReliveList ? mReliveList->GetHeadEntry() : nullptr;
    for (size_t i = 0; i < mReliveGrid.size() && rEntry; i++, rEntry = rEntry->rNext) {
        RenderIconCell(mReliveGrid[i], static_cast<RelivePackage*>(rEntry->rData)->rImage, -3.0f, tOut, tAlpha);
    }
    // The names take a second pass, so that no card drawn later covers the name of an earlier one.
    rEntry = mReliveList ? mReliveList->GetHeadEntry() : nullptr;
    for (size_t i = 0; i < mReliveGrid.size() && rEntry; i++, rEntry = rEntry->rNext) {
        RenderIconName(mReliveGrid[i], rEntry->rName, static_cast<RelivePackage*>(rEntry->rData)->rImage, -3.0f, tOut,
                       tAlpha, 1.5f);
    }
    KestrelColor::ClearMixer();
    // What each key does here, with the keys as the player has them bound.
    const std::string tKeys = std::string(ControlManager::KeyLabel("Activate")) + ": relive it    " +
                              ControlManager::KeyLabel("Cancel") + ": back to the campfire";
    adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { "Arrows: choose a scene", tKeys }, tAlpha);
}
