// The campfire's warp screen: regions as a grid of icons, then the chosen region's
// map panned to the selected campfire pin; choosing one hides the menu and hands
// its identifier to the warp script.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/menu/AdventureMenuSupport.h"
#include "adventure/menu/campfire/WarpPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using adventure_menu::PlaySound;
using adventure_menu::Pressed;

constexpr int cxPanTicks = 15;
// The region map's panel keeps this much clear of the screen's edges and of the key
// hint's plate, which holds this many lines.
constexpr float cxWarpPanelMargin = 12.0f;
constexpr int cxWarpHintLines = 3;
constexpr int cxImgMapPin = 7, cxImgMapPinSelected = 8, cxImgFrame = 9, cxImgHeader = 5;

void CopyCut(char* pDest, size_t pSize, const char* pSource)
{
    snprintf(pDest, pSize, "%s", pSource);
}

// Where a region's map stands on the screen: the whole map, made smaller where it must
// be to fit the panel above the key hint, centred in it.
struct WarpMapPlace
{
    float mLeft = 0.0f, mTop = 0.0f, mFit = 1.0f;
};

WarpMapPlace PlaceWarpMap(const WarpPackage* pRegion, const std::vector<AdventureMenu::MapLayer>& pLayers, BirchFont* pHintFont)
{
    float tMapW = 0.0f, tMapH = 0.0f;
    const auto Extend = [&](const BirchBitmap* rImage) {
        if (!rImage) return;
        tMapW = std::max(tMapW, static_cast<float>(rImage->GetTrueWidth()));
        tMapH = std::max(tMapH, static_cast<float>(rImage->GetTrueHeight()));
    };
    if (pLayers.empty() && pRegion) Extend(pRegion->rMapImage);
    for (const AdventureMenu::MapLayer& rLayer : pLayers) Extend(rLayer.rImage);
    if (tMapW < 1.0f || tMapH < 1.0f) {
        tMapW = 1366.0f;
        tMapH = 768.0f;
    }
    const float tPanelBottom = adventure_menu::KeyHintTop(pHintFont, cxWarpHintLines) - cxWarpPanelMargin;
    const float tPanelW = 1366.0f - 2.0f * cxWarpPanelMargin;
    const float tPanelH = tPanelBottom - cxWarpPanelMargin;
    WarpMapPlace tPlace;
    tPlace.mFit = std::min(1.0f, std::min(tPanelW / tMapW, tPanelH / tMapH));
    tPlace.mLeft = 683.0f - tMapW * tPlace.mFit / 2.0f;
    tPlace.mTop = cxWarpPanelMargin + (tPanelH - tMapH * tPlace.mFit) / 2.0f;
    return tPlace;
}

// The destination whose pin (18 x 30, its tip on the spot) lies under a screen point, the
// selected one first as it is drawn over the others; -1 for none.
int WarpPinAt(const WarpPackage* pRegion, const WarpMapPlace& pPlace, int pSelected, float pX, float pY)
{
    const auto Under = [&](int i) {
        const float tTipX = pPlace.mLeft + pRegion->mDestinationX[i] * pPlace.mFit;
        const float tTipY = pPlace.mTop + pRegion->mDestinationY[i] * pPlace.mFit;
        return pX >= tTipX - 9.0f && pX < tTipX + 9.0f && pY >= tTipY - 30.0f && pY < tTipY;
    };
    if (pSelected >= 0 && pSelected < pRegion->mDestinationsTotal && Under(pSelected)) return pSelected;
    for (int i = pRegion->mDestinationsTotal - 1; i >= 0; i--) {
        if (Under(i)) return i;
    }
    return -1;
}

} // namespace

// --- Registering ---------------------------------------------------------------
void AdventureMenu::RegisterWarpRegionImage(const char* pRegion, const char* pImagePath)
{
    if (IsNoneText(pRegion) || IsNoneText(pImagePath)) return;
    // An image that is not there leaves the region its frame, as no registration would.
    BirchBitmap* rImage = FindImage(pImagePath);
    if (rImage) mWarpRegionImages.emplace_back(pRegion, rImage);
}

void AdventureMenu::ClearWarpRegionImages()
{
    mWarpRegionImages.clear();
}

void AdventureMenu::RegisterWarpDestination(const char* pRegion, const char* pName, const char* pIdentifier,
                                            const char* pMap, const char* pOverlay, float pX, float pY)
{
    if (IsNoneText(pRegion) || IsNoneText(pName) || IsNoneText(pIdentifier) || IsNoneText(pMap)) return;
    if (!mWarpRegionList) mWarpRegionList = std::make_unique<BirchLinkedList>(true);

    // Exact names: a region differing only in case is another region.
    WarpPackage* rRegion = nullptr;
    for (BirchLinkedListEntry* rEntry = mWarpRegionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(rEntry->rName, pRegion)) {
            rRegion = static_cast<WarpPackage*>(rEntry->rData);
            break;
        }
    }
    if (rRegion) {
        if (rRegion->mDestinationsTotal >= WarpPackage::cxDestinationsMax) {
            DebugManager::ForcePrint("AdventureMenu: Warp region %s already holds %i destinations; %s is refused.\n",
                                     pRegion, WarpPackage::cxDestinationsMax, pName);
            return;
        }
    } else {
        KEST_MEMORY_HERE();
        rRegion = static_cast<WarpPackage*>(kestmemoryalloc(sizeof(WarpPackage)));
        if (!rRegion) return;
        rRegion->Initialize();
        if (!strncmp(pMap, "CALL|", 5)) {
            CopyCut(rRegion->mMapScript, sizeof(rRegion->mMapScript), pMap + 5);
        } else {
            char tPath[256];
            snprintf(tPath, sizeof(tPath), "Root/Images/AdvMaps/General/%s", pMap);
            rRegion->rMapImage = FindImage(tPath);
            if (!IsNoneText(pOverlay)) {
                snprintf(tPath, sizeof(tPath), "Root/Images/AdvMaps/General/%s", pOverlay);
                rRegion->rOverlayImage = FindImage(tPath);
            }
        }
        if (!mWarpRegionList->AddElementAsTail(pRegion, rRegion, WarpPackage::DeleteThis)) {
            WarpPackage::DeleteThis(rRegion);
            return;
        }
        BirchBitmap* rIcon = nullptr;
        for (const auto& rPair : mWarpRegionImages) {
            if (rPair.first == pRegion) {
                rIcon = rPair.second;
                break;
            }
        }
        mWarpRegionIcons.push_back(rIcon ? rIcon : FindImage("Root/Images/AdventureUI/CampfireMenu/ICO|Frame"));
    }
    const int tSlot = rRegion->mDestinationsTotal;
    CopyCut(rRegion->mDestinationNames[tSlot], WarpPackage::cxTextLength, pName);
    CopyCut(rRegion->mDestinationIdentifiers[tSlot], WarpPackage::cxTextLength, pIdentifier);
    rRegion->mDestinationX[tSlot] = pX;
    rRegion->mDestinationY[tSlot] = pY;
    rRegion->mDestinationsTotal++;
}

// --- Opening and the focus ----------------------------------------------------
void AdventureMenu::SetToWarpMode()
{
    mIsWarpActive = true;
    mWarpZoom = 1.0f;
    mWarpRegionCursor = 0;
    mWarpChosenRegion = -1;
    mWarpGrid = BuildIconGrid(5, 3, 2, 1, mWarpRegionList ? mWarpRegionList->GetListSize() : 0);
}

void AdventureMenu::ClampWarpFocusPoint(BirchBitmap* pImage, float& rX, float& rY) const
{
    if (!pImage) return;
    const float tHalfW = 1366.0f / mWarpZoom / 2.0f;
    const float tHalfH = 768.0f / mWarpZoom / 2.0f;
    const float tLowX = static_cast<float>(static_cast<int>(tHalfW));
    const float tLowY = static_cast<float>(static_cast<int>(tHalfH));
    const float tHighX = static_cast<float>(static_cast<int>(static_cast<float>(pImage->GetTrueWidth()) - tHalfW));
    const float tHighY = static_cast<float>(static_cast<int>(static_cast<float>(pImage->GetTrueHeight()) - tHalfH));
    // A NaN from a script counts as below the bound.
    if (!(rX >= tLowX)) rX = tLowX;
    if (!(rY >= tLowY)) rY = tLowY;
    if (rX > tHighX) rX = tHighX;
    if (rY > tHighY) rY = tHighY;
}

// --- Ticks -------------------------------------------------------------------------
void AdventureMenu::UpdateWarpMode()
{
    UpdateWarpRegionMode();
    // A hidden menu takes no input: a warp already chosen must not run again.
    if (!mIsWarpActive || mWarpChosenRegion != -1 || !mIsVisible) {
        if (mWarpFade > 0) mWarpFade--;
        return;
    }
    if (mWarpFade < 10) mWarpFade++;
    if (mWarpRegionCursor < 0 || mWarpRegionCursor >= static_cast<int>(mWarpGrid.size())) mWarpRegionCursor = 0;
    if (mWarpGrid.empty()) {
        mStartedHidingThisTick = true;
        mIsWarpActive = false;
        PlaySound("Menu|ChangeHighlight");
        return;
    }
    MoveGridCursor(mWarpGrid, mWarpRegionCursor);
    const bool tClickChooses = ClickOnGrid(mWarpGrid, mWarpRegionCursor, mWarpFade);

    if ((Pressed("Activate") || tClickChooses) && xWarpExecuteScript) {
        mWarpChosenRegion = mWarpRegionCursor;
        PlaySound("Menu|ChangeHighlight");
        WarpPackage* rRegion = mWarpRegionList
                                   ? static_cast<WarpPackage*>(mWarpRegionList->GetElementBySlot(mWarpChosenRegion))
                                   : nullptr;
        if (!rRegion) {
            mWarpChosenRegion = -1;
            return;
        }
        ArchiveAdvancedMap();
        if (rRegion->mMapScript[0]) {
            const char* rRoot = DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath");
            char tPath[256];
            const int tLength = snprintf(tPath, sizeof(tPath), "%s/%s", rRoot, rRegion->mMapScript);
            // A cut path would name some other script.
            if (tLength < 0 || tLength >= static_cast<int>(sizeof(tPath))) {
                DebugManager::ForcePrint("AdventureMenu: The map script path of warp region %s is too long: %s/%s\n",
                                         mWarpRegionList->GetNameOfElementBySlot(mWarpChosenRegion), rRoot,
                                         rRegion->mMapScript);
            } else if (LuaManager* rLua = LuaManager::Fetch()) {
                rLua->ExecuteLuaFile(tPath);
            }
        }
        // The map script may have changed the lists; look the region up again.
        rRegion = mWarpRegionList ? static_cast<WarpPackage*>(mWarpRegionList->GetElementBySlot(mWarpChosenRegion))
                                  : nullptr;
        mWarpDestinationCursor = 0;
        mWarpPanTimer = cxPanTicks;
        mWarpFocusX = mWarpTargetX = rRegion ? rRegion->mDestinationX[0] : 0.0f;
        mWarpFocusY = mWarpTargetY = rRegion ? rRegion->mDestinationY[0] : 0.0f;
        BirchBitmap* rMap = rRegion ? rRegion->rMapImage : nullptr;
        ClampWarpFocusPoint(rMap, mWarpFocusX, mWarpFocusY);
        ClampWarpFocusPoint(rMap, mWarpTargetX, mWarpTargetY);
        return;
    }
    if (Pressed("Cancel")) {
        if (mStartedHidingThisTick) return;
        mIsWarpActive = false;
        mStartedHidingThisTick = true;
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::UpdateWarpRegionMode()
{
    if (mWarpChosenRegion == -1 || !mIsVisible) {
        if (mWarpRegionMapFade > 0) mWarpRegionMapFade--;
        return;
    }
    if (mWarpRegionMapFade < 10) mWarpRegionMapFade++;
    if (mMapFlickerCountdown < 1) {
        mMapFlickerCountdown = 3 + rand() % 3;
        mMapFlicker = rand() % 1000;
    } else {
        mMapFlickerCountdown--;
    }
    if (mWarpPanTimer < cxPanTicks) mWarpPanTimer++;

    WarpPackage* rRegion =
        mWarpRegionList ? static_cast<WarpPackage*>(mWarpRegionList->GetElementBySlot(mWarpChosenRegion)) : nullptr;
    if (!rRegion) {
        UnarchiveAdvancedMap();
        mWarpChosenRegion = -1;
        mStartedHidingThisTick = true;
        PlaySound("Menu|ChangeHighlight");
        return;
    }

    const int tCount = rRegion->mDestinationsTotal;
    const int tOldCursor = mWarpDestinationCursor;
    const bool tUp = Pressed("Up");
    const bool tDown = Pressed("Down");
    if (tUp && !tDown) {
        mWarpDestinationCursor--;
        if (mWarpDestinationCursor < 0) mWarpDestinationCursor = tCount - 1;
        PlaySound("Menu|ChangeHighlight");
    } else if (tDown && !tUp) {
        mWarpDestinationCursor++;
        if (mWarpDestinationCursor >= tCount) mWarpDestinationCursor = 0;
        PlaySound("Menu|ChangeHighlight");
    }
    // A click on a pin selects its place; a click on the selected pin warps there.
    bool tClickChooses = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    if (adventure_menu::Clicked(tClickX, tClickY) && mWarpRegionMapFade >= 10) {
        const WarpMapPlace tPlace = PlaceWarpMap(rRegion, mMapLayers, mRes.rFontCampfireMain);
        const int tPin = WarpPinAt(rRegion, tPlace, mWarpDestinationCursor, tClickX, tClickY);
        if (tPin >= 0) tClickChooses = adventure_menu::ClickHighlightsOrChooses(mWarpDestinationCursor, tPin);
    }
    if (mWarpDestinationCursor != tOldCursor && mWarpDestinationCursor >= 0 && mWarpDestinationCursor < tCount) {
        // The new pan starts where the view has got to, so the view never jumps.
        const float tProgress = EasingFunction::QuadraticOut(static_cast<float>(mWarpPanTimer), cxPanTicks);
        mWarpPanTimer = 0;
        mWarpFocusX = mWarpFocusX + (mWarpTargetX - mWarpFocusX) * tProgress;
        mWarpFocusY = mWarpFocusY + (mWarpTargetY - mWarpFocusY) * tProgress;
        mWarpTargetX = rRegion->mDestinationX[mWarpDestinationCursor];
        mWarpTargetY = rRegion->mDestinationY[mWarpDestinationCursor];
        ClampWarpFocusPoint(rRegion->rMapImage, mWarpFocusX, mWarpFocusY);
        ClampWarpFocusPoint(rRegion->rMapImage, mWarpTargetX, mWarpTargetY);
    }

    if ((Pressed("Activate") || tClickChooses) && xWarpExecuteScript) {
        UnarchiveAdvancedMap();
        const int tSlot = (mWarpDestinationCursor >= 0 && mWarpDestinationCursor < tCount) ? mWarpDestinationCursor : 0;
        const std::string tIdentifier = rRegion->mDestinationIdentifiers[tSlot];
        const std::string tScript = xWarpExecuteScript;
        LuaManager* rLua = LuaManager::Fetch();
        if (rLua) rLua->ExecuteLuaFile(tScript.c_str(), 1, "S", tIdentifier.c_str());
        Hide();
        PlaySound("Menu|ChangeHighlight");
        return;
    }
    if (Pressed("Cancel")) {
        UnarchiveAdvancedMap();
        mWarpChosenRegion = -1;
        mStartedHidingThisTick = true;
        PlaySound("Menu|ChangeHighlight");
    }
}

// --- Drawing -----------------------------------------------------------------------
void AdventureMenu::RenderWarpMode()
{
    RenderWarpRegionMode();
    if (mWarpFade < 1 || !mImagesReady) return;
    const float tAlpha = mWarpFade / 10.0f;
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    if (mRes.rCampfire[cxImgHeader]) mRes.rCampfire[cxImgHeader]->Draw(427.0f, 45.0f);
    if (mRes.rFontCampfireHeader) mRes.rFontCampfireHeader->DrawText(683.0f, 57.0f, 8, 1.0f, "Select a Region");
    KestrelColor::ClearMixer();

    const float tOut = EasingFunction::QuadraticOut(static_cast<float>(mWarpFade), 10.0f);
    BirchLinkedListEntry* rEntry = mWarpRegionList ? mWarpRegionList->GetHeadEntry() : nullptr;
    for (size_t i = 0; i < mWarpGrid.size() && rEntry && i < mWarpRegionIcons.size(); i++, rEntry = rEntry->rNext) {
        RenderIconCell(mWarpGrid[i], mWarpRegionIcons[i], 0.0f, tOut, tAlpha);
    }
    rEntry = mWarpRegionList ? mWarpRegionList->GetHeadEntry() : nullptr;
    for (size_t i = 0; i < mWarpGrid.size() && rEntry; i++, rEntry = rEntry->rNext) {
        const BirchBitmap* rIcon = i < mWarpRegionIcons.size() ? mWarpRegionIcons[i] : nullptr;
        RenderIconName(mWarpGrid[i], rEntry->rName, rIcon, 0.0f, tOut, tAlpha, 1.5f);
    }
    KestrelColor::ClearMixer();
    // What each key does here, with the keys as the player has them bound, as the region
    // map below says its own.
    const std::string tOpen = std::string(ControlManager::KeyLabel("Activate")) + ": open its map";
    const std::string tBack = std::string(ControlManager::KeyLabel("Cancel")) + ": back to the campfire";
    adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { "Arrows: choose a region", tOpen, tBack }, tAlpha);
}

void AdventureMenu::RenderWarpRegionMode()
{
    if (mWarpRegionMapFade < 1 || !mImagesReady) return;
    WarpPackage* rRegion =
        mWarpRegionList ? static_cast<WarpPackage*>(mWarpRegionList->GetElementBySlot(mWarpChosenRegion)) : nullptr;
    if (!rRegion) return;

    // The region map stands on black: a map smaller than the canvas must not show the
    // field it is previewing a way out of.
    BirchBitmap::DrawFullBlack(mWarpRegionMapFade / 10.0f);
    const float tAlpha = mWarpRegionMapFade / 10.0f;
    // The whole map is shown: no place on it is cut off at the screen's edges, so no pin
    // goes unseen.
    const WarpMapPlace tPlace = PlaceWarpMap(rRegion, mMapLayers, mRes.rFontCampfireMain);
    const float tLeft = tPlace.mLeft, tTop = tPlace.mTop, tFit = tPlace.mFit;

    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    glPushMatrix();
    glTranslatef(tLeft, tTop, 0.0f);
    glScalef(tFit, tFit, 1.0f);
    if (mMapLayers.empty()) {
        if (rRegion->rMapImage) rRegion->rMapImage->Draw(0.0f, 0.0f);
    } else {
        for (const MapLayer& rLayer : mMapLayers) {
            if (rLayer.rImage && rLayer.mLow <= mMapFlicker && mMapFlicker <= rLayer.mHigh) rLayer.rImage->Draw(0.0f, 0.0f);
        }
    }
    glPopMatrix();
    // The pins keep their size; the selected one last, so that no other pin covers it.
    int tSelected = -1;
    for (int i = 0; i < rRegion->mDestinationsTotal; i++) {
        if (i == mWarpDestinationCursor) {
            tSelected = i;
            continue;
        }
        if (mRes.rCampfire[cxImgMapPin]) {
            mRes.rCampfire[cxImgMapPin]->Draw(tLeft + rRegion->mDestinationX[i] * tFit - 9.0f,
                                              tTop + rRegion->mDestinationY[i] * tFit - 30.0f);
        }
    }
    if (tSelected >= 0) {
        const float tX = tLeft + rRegion->mDestinationX[tSelected] * tFit - 9.0f;
        const float tY = tTop + rRegion->mDestinationY[tSelected] * tFit - 30.0f;
        if (mRes.rCampfire[cxImgMapPinSelected]) mRes.rCampfire[cxImgMapPinSelected]->Draw(tX, tY);
        // The place's name over its pin, white on a dark plate that keeps it readable on
        // any tile, and inside the screen.
        BirchFont* rFont = mRes.rFontCampfireMain;
        const char* rName = rRegion->mDestinationNames[tSelected];
        if (rFont && rName[0]) {
            constexpr float cxScale = 2.0f;
            constexpr float cxPad = 6.0f;
            const float tW = static_cast<float>(rFont->GetTextWidth(rName)) * cxScale;
            const float tH = static_cast<float>(rFont->GetLineHeight()) * cxScale;
            const float tHalf = tW / 2.0f + cxPad;
            const float tCentre = std::max(cxWarpPanelMargin + tHalf, std::min(1366.0f - cxWarpPanelMargin - tHalf, tX));
            const float tTextTop = std::max(cxWarpPanelMargin + cxPad, tY - 45.0f);
            BirchBitmap::DrawRectFill(tCentre - tHalf, tTextTop - cxPad, tCentre + tHalf, tTextTop + tH + cxPad / 2.0f,
                                      KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.75f * tAlpha));
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
            rFont->DrawText(tCentre, tTextTop, 8, cxScale, rName);
        }
    }
    if (rRegion->rOverlayImage) rRegion->rOverlayImage->Draw(0.0f, 0.0f);
    KestrelColor::ClearMixer();
    // What each key does here, with the keys as the player has them bound: the arrows
    // move between the region's pins, one key warps to the pin chosen, one goes back.
    const std::string tWarp = std::string(ControlManager::KeyLabel("Activate")) + ": warp there";
    const std::string tBack = std::string(ControlManager::KeyLabel("Cancel")) + ": back to the regions";
    adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { "Up / Down: choose where to go", tWarp, tBack }, tAlpha);
}
