// The pause menu's map screen: the level's simple or layered map, scrolled with
// momentum, zoomed between two levels, entered and left through black.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <strings.h>

using namespace adventure_menu;

namespace {

constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;
constexpr float cxMaxVelocity = 15.0f;
constexpr float cxFriction = 1.5f;

bool IsNone(const char* pPath)
{
    return !pPath || !strcasecmp(pPath, "Null");
}

BirchBitmap* LookUpImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || IsNone(pPath)) return nullptr;
    return rLibrary->GetBitmap(pPath);
}

// A map pixel as an integer; positions beyond any map are held at a far edge so
// that the conversion stays defined.
int ToPixel(float pValue)
{
    if (!(pValue == pValue)) return 0;
    return static_cast<int>(std::max(-1.0e9f, std::min(1.0e9f, pValue)));
}

// The view keeps the screen on the map; along an axis where the whole map fits on the
// screen, the map sits in the middle of it.
int ClampView(int pView, float pMapSize, float pVisible)
{
    if (pMapSize <= pVisible) return static_cast<int>(pMapSize * 0.5f);
    const int tLow = static_cast<int>(pVisible * 0.5f);
    const int tHigh = static_cast<int>(pMapSize - pVisible * 0.5f);
    return std::max(tLow, std::min(tHigh, pView));
}

// The leader's mark on a layered map: half the white square's side, and the black ring.
constexpr float cxLeaderMarkHalf = 7.0f;
constexpr float cxLeaderRing = 3.0f;

void DrawMapSquare(float pX, float pY, float pHalf, float pGrey)
{
    BirchBitmap::DrawRectFill(pX - pHalf, pY - pHalf, pX + pHalf, pY + pHalf,
                              KestrelColor::MapRGBAF(pGrey, pGrey, pGrey, 1.0f));
}

// The hint names the keys the player presses, as bound now: the four that scroll, the
// one that zooms and the one that closes.
std::string MapHint()
{
    return std::string(ControlManager::KeyLabel("Up")) + "/" + ControlManager::KeyLabel("Down") + "/" +
           ControlManager::KeyLabel("Left") + "/" + ControlManager::KeyLabel("Right") + ": Scroll    " +
           ControlManager::KeyLabel("Activate") + ": Zoom    " + ControlManager::KeyLabel("Cancel") + ": Close";
}

int ScrollStep(float pVelocity)
{
    if (pVelocity > 0.0f) return static_cast<int>(3.0f + 12.0f * std::min(pVelocity / cxMaxVelocity, 1.0f));
    if (pVelocity < 0.0f) return static_cast<int>(-3.0f - 12.0f * std::min(-pVelocity / cxMaxVelocity, 1.0f));
    return 0;
}

float Friction(float pVelocity)
{
    if (pVelocity > 0.0f) pVelocity -= cxFriction;
    if (pVelocity < 0.0f) pVelocity += cxFriction;
    if (pVelocity >= -cxFriction && pVelocity <= cxFriction) pVelocity = 0.0f;
    return pVelocity;
}

TilemapActor* Leader()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    return rLevel ? rLevel->LocatePlayerActor() : nullptr;
}

} // namespace

// --- What the level's scripts give the screen -------------------------------------
void AdventureMenu::SetMapInfo(const char* pImagePath, const char* pOverlayPath, int pX, int pY)
{
    if (IsNone(pImagePath)) {
        rMapImage = nullptr;
        return;
    }
    rMapImage = LookUpImage(pImagePath);
    mMapX = pX;
    mMapY = pY;
    rMapOverlay = LookUpImage(pOverlayPath);
}

void AdventureMenu::AddAdvancedLayer(const char* pImagePath, int pLow, int pHigh)
{
    if (!pImagePath) return;
    MapLayer tLayer;
    tLayer.mPath = pImagePath;
    tLayer.rImage = LookUpImage(pImagePath);
    tLayer.mLow = pLow;
    tLayer.mHigh = pHigh;
    mMapLayers.push_back(tLayer);
}

void AdventureMenu::SetAdvancedRemaps(float pXOffset, float pYOffset, float pXScale, float pYScale)
{
    mAdvancedRemaps[0] = pXOffset;
    mAdvancedRemaps[1] = pYOffset;
    mAdvancedRemaps[2] = pXScale;
    mAdvancedRemaps[3] = pYScale;
}

void AdventureMenu::ArchiveAdvancedMap()
{
    mArchivedLayers = std::move(mMapLayers);
    mMapLayers.clear();
    std::copy(mAdvancedRemaps, mAdvancedRemaps + 4, mArchivedRemaps);
    mArchivedFlicker = mMapFlicker;
    mArchivedFlickerCountdown = mMapFlickerCountdown;
    mHasMapArchive = true;
}

void AdventureMenu::UnarchiveAdvancedMap()
{
    // Nothing was put aside, so the live map is the level's own and stays.
    if (!mHasMapArchive) return;
    mMapLayers = std::move(mArchivedLayers);
    mArchivedLayers.clear();
    std::copy(mArchivedRemaps, mArchivedRemaps + 4, mAdvancedRemaps);
    mMapFlicker = mArchivedFlicker;
    mMapFlickerCountdown = mArchivedFlickerCountdown;
    const float cxFresh[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    std::copy(cxFresh, cxFresh + 4, mArchivedRemaps);
    mArchivedFlicker = 0;
    mArchivedFlickerCountdown = 15;
    mHasMapArchive = false;
}

// --- The screen ----------------------------------------------------------------------
void AdventureMenu::RepositionMap(int pX, int pY)
{
    mMapAimX = pX;
    mMapAimY = pY;
    mMapViewX = pX;
    mMapViewY = pY;
    BirchBitmap* rReference = rMapImage;
    if (!rReference && !mMapLayers.empty()) rReference = mMapLayers.front().rImage;
    if (!rReference || !(mMapZoom > 0.0f)) return;

    mMapViewX = ClampView(mMapViewX, static_cast<float>(rReference->GetTrueWidth()), cxCanvasW / mMapZoom);
    mMapViewY = ClampView(mMapViewY, static_cast<float>(rReference->GetTrueHeight()), cxCanvasH / mMapZoom);
}

void AdventureMenu::InitializeMapMode()
{
    if (!IsMapAvailable()) return;
    mMapOpening = true;
    mMapTimer = 0;
    mCurrentMode = cxModeMap;
    mMapAnimTick = rand() % 60;
    RepositionMap(mMapX, mMapY);

    mMapVelX = 0.0f;
    mMapVelY = 0.0f;
    mMapZoom = 0.5f;
    mMapZoomStart = 0.5f;
    mMapZoomTarget = 0.5f;
    mMapZoomTicks = cxMapZoomTicks;

    TilemapActor* rLeader = Leader();
    if (!mMapLayers.empty() && rLeader) {
        RepositionMap(ToPixel(mAdvancedRemaps[0] + rLeader->GetWorldX() * mAdvancedRemaps[2]),
                      ToPixel(mAdvancedRemaps[1] + rLeader->GetWorldY() * mAdvancedRemaps[3]));
    }
}

void AdventureMenu::UpdateMapMode()
{
    mMapAnimTick++;
    if (mMapFlickerCountdown <= 0) {
        mMapFlickerCountdown = 1 + rand() % 2;
        mMapFlicker = rand() % 1000;
    } else {
        mMapFlickerCountdown--;
    }

    if (mMapTimer >= 0) {
        mMapTimer++;
        if (mMapTimer > cxMapTransitionTicks) {
            mMapTimer = -1;
            if (!mMapOpening) {
                SetToMainMenu();
                mCursor = 4;
            }
        }
        RepositionMap(mMapAimX, mMapAimY);
        return;
    }

    if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        mMapOpening = false;
        mMapTimer = 0;
        PlaySound("Menu|ChangeHighlight");
    }

    // A display that has not drawn since the last tick does not let the view run on.
    const int tStepX = mMapDrawn ? ScrollStep(mMapVelX) : 0;
    const int tStepY = mMapDrawn ? ScrollStep(mMapVelY) : 0;
    mMapDrawn = false;

    ControlManager* rControls = ControlManager::Fetch();
    const auto Held = [rControls](const char* pName) { return rControls && rControls->IsDown(pName); };
    const float tPush = 1.0f / mMapZoom;
    const bool tUp = Held("Up");
    const bool tDown = Held("Down");
    const bool tLeft = Held("Left");
    const bool tRight = Held("Right");
    if (tUp) mMapVelY -= tPush;
    if (tDown) mMapVelY += tPush;
    if (tLeft) mMapVelX -= tPush;
    if (tRight) mMapVelX += tPush;

    if (Pressed("Activate")) {
        mMapZoomStart = mMapZoom;
        mMapZoomTicks = 0;
        mMapZoomTarget = mMapZoomTarget == 1.0f ? 0.5f : 1.0f;
    } else if (mMapZoomTicks < cxMapZoomTicks) {
        mMapZoomTicks++;
        mMapZoom = mMapZoomStart + (mMapZoomTarget - mMapZoomStart) *
                                       EasingFunction::QuadraticInOut(static_cast<float>(mMapZoomTicks),
                                                                      static_cast<float>(cxMapZoomTicks));
    }

    mMapVelX = std::max(-cxMaxVelocity, std::min(cxMaxVelocity, mMapVelX));
    mMapVelY = std::max(-cxMaxVelocity, std::min(cxMaxVelocity, mMapVelY));
    // A scroll moves on from what is shown. Without one the view keeps to the point last
    // asked for: a map that fits the screen when zoomed out is shown whole in the middle,
    // and zooming in comes back to the party's corner of it, not to wherever the middle
    // happens to cut the map's edge columns off.
    RepositionMap(tStepX != 0 ? mMapViewX + tStepX : mMapAimX, tStepY != 0 ? mMapViewY + tStepY : mMapAimY);
    if (!tLeft && !tRight) mMapVelX = Friction(mMapVelX);
    if (!tUp && !tDown) mMapVelY = Friction(mMapVelY);
}

void AdventureMenu::RenderMapContents()
{
    BirchBitmap::DrawFullBlack(mMapLayers.empty() ? 0.5f : 1.0f);
    const bool tScaled = mMapZoom != 1.0f;
    if (tScaled) {
        glPushMatrix();
        glTranslatef(683.0f, 384.0f, 0.0f);
        glScalef(mMapZoom, mMapZoom, 1.0f);
        glTranslatef(-683.0f, -384.0f, 0.0f);
    }
    const float tOX = 683.0f - static_cast<float>(mMapViewX);
    const float tOY = 384.0f - static_cast<float>(mMapViewY);
    TilemapActor* rLeader = Leader();
    bool tLeaderMark = false;
    float tMarkX = 0.0f;
    float tMarkY = 0.0f;

    if (!mMapLayers.empty()) {
        for (const MapLayer& rLayer : mMapLayers) {
            if (rLayer.rImage && rLayer.mLow <= mMapFlicker && mMapFlicker <= rLayer.mHigh) rLayer.rImage->Draw(tOX, tOY);
        }
        if (rLeader) {
            tLeaderMark = true;
            tMarkX = tOX + mAdvancedRemaps[0] + rLeader->GetWorldX() * mAdvancedRemaps[2];
            tMarkY = tOY + mAdvancedRemaps[1] + rLeader->GetWorldY() * mAdvancedRemaps[3];
        }
    } else if (rMapImage) {
        rMapImage->Draw(tOX, tOY);
        const auto Figure = [&](BirchBitmap* pImage, float pShift) {
            if (!pImage) return;
            float tX = static_cast<float>(mMapX) + tOX - static_cast<float>(pImage->GetTrueWidth()) * 1.5f + pShift;
            float tY = static_cast<float>(mMapY) + tOY - static_cast<float>(pImage->GetTrueHeight()) * 1.5f;
            if (DisplayManager::xLowDefinitionFlag) {
                tX *= 0.5f;
                tY *= 0.5f;
            }
            pImage->DrawScaled(tX, tY, 3.0f, 3.0f);
        };
        if (rLeader) {
            Figure(rLeader->GetMapImage(mMapAnimTick / 2), 0.0f);
            AdventureLevel* rLevel = AdventureLevel::Fetch();
            for (int i = 0; i < 4 && rLevel; i++) {
                TilemapActor* rFollower = rLevel->LocateFollowingActor(i);
                if (rFollower) Figure(rFollower->GetMapImage(mMapAnimTick / 2 + 20), 48.0f * static_cast<float>(i + 1));
            }
        }
    }
    if (tScaled) glPopMatrix();
    // The leader's mark keeps its size at either zoom, a white square in a black ring, so
    // that it stands out on light and dark ground alike.
    if (tLeaderMark) {
        const float tX = 683.0f + (tMarkX - 683.0f) * mMapZoom;
        const float tY = 384.0f + (tMarkY - 384.0f) * mMapZoom;
        DrawMapSquare(tX, tY, cxLeaderMarkHalf + cxLeaderRing, 0.0f);
        DrawMapSquare(tX, tY, cxLeaderMarkHalf, 1.0f);
    }

    if (rMapOverlay) rMapOverlay->Draw(0.0f, 0.0f);
    adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { MapHint() });
}

void AdventureMenu::RenderMapMode()
{
    mMapDrawn = true;
    if (!mImagesReady) return;
    if (mMapTimer < 0) {
        RenderMapContents();
        return;
    }
    const float t = static_cast<float>(mMapTimer);
    if (mMapTimer >= 10 && mMapTimer < 25) {
        BirchBitmap::DrawFullBlack(1.0f);
        return;
    }
    // The near end shows the main screen, the far end the map.
    const bool tMainSide = mMapOpening ? mMapTimer < 10 : mMapTimer >= 25;
    if (tMainSide) RenderMainMenu();
    else RenderMapContents();
    const bool tDarkening = mMapTimer < 10;
    BirchBitmap::DrawFullBlack(tDarkening ? t / 10.0f : 1.0f - (t - 25.0f) / 10.0f);
}
