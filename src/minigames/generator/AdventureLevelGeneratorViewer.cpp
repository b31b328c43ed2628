// The generator as an interactive viewer: number keys run the stages up to a point,
// Enter takes a typed seed, 9 starts over, 8 reloads the wall-grid script, the wheel
// zooms about the mouse, the arrows scroll and the page keys pick the enemy shown.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <climits>
#include <cstring>
#include <string>

const float AdventureLevelGenerator::cxZoomList[cxZoomStepsTotal] = { 0.5f, 0.75f, 1.0f, 1.5f, 2.0f };
int AdventureLevelGenerator::xZoomIndex = AdventureLevelGenerator::cxDefaultZoomIndex;

namespace {

constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;
constexpr float cxScrollSpeed = 12.0f;
// Canvas pixels of a tile at zoom 1, as the floor is drawn.
constexpr float cxTileSize = 16.0f;
// The wheel value a generator starts with: the first reading only records the wheel.
constexpr int cxWheelUnread = -700;
const char* const cxDigitKeys[10] = { "Key_1", "Key_2", "Key_3", "Key_4", "Key_5", "Key_6", "Key_7", "Key_8", "Key_9", "Key_0" };
const char cxDigitChars[10] = { '1', '2', '3', '4', '5', '6', '7', '8', '9', '0' };

bool IsFirstPress(const char* pName)
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pName);
}

bool IsDown(const char* pName)
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsDown(pName);
}

} // namespace

int AdventureLevelGenerator::ParseSeedText(const char* pText)
{
    if (!pText) return 0;
    long long tValue = 0;
    for (const char* rChar = pText; *rChar >= '0' && *rChar <= '9'; rChar++) {
        tValue = tValue * 10 + (*rChar - '0');
        if (tValue > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(tValue);
}

void AdventureLevelGenerator::RunStagesTo(int pTarget)
{
    const bool tNewFloor = mStage < cxStageSizes && pTarget >= cxStageSizes;
    for (int tStage = mStage + 1; tStage <= pTarget && tStage <= cxStageTextures; tStage++) {
        switch (tStage) {
        case cxStageSizes: GenerateSizes(); break;
        case cxStageLayout: GenerateBaseLayout(); break;
        case cxStageTunnels: GenerateTunnels(); break;
        case cxStageExits: PlaceExits(); break;
        case cxStageTreasure: PlaceTreasure(); break;
        case cxStageEnemies: PlaceEnemies(); break;
        default: BuildTextures(); break;
        }
    }
    if (tNewFloor) FitNewFloorInView();
}

void AdventureLevelGenerator::FitNewFloorInView()
{
    if (mWidth < 1 || mHeight < 1) return;
    // The whole floor, its frame included, so that wherever the later stages place the
    // entrance and the exit their marks are on the canvas.
    const float tW = mWidth * cxTileSize;
    const float tH = mHeight * cxTileSize;
    int tIndex = 0;
    for (int i = 0; i < cxZoomStepsTotal; i++) {
        if (cxZoomList[i] > mZoom) break;
        if (tW * cxZoomList[i] <= cxCanvasW && tH * cxZoomList[i] <= cxCanvasH) tIndex = i;
    }
    if (cxZoomList[tIndex] < mZoom) {
        xZoomIndex = tIndex;
        mZoom = cxZoomList[tIndex];
    }
    mViewOffsetX = (cxCanvasW / mZoom - tW) * 0.5f;
    mViewOffsetY = (cxCanvasH / mZoom - tH) * 0.5f;
}

void AdventureLevelGenerator::Update()
{
    if (IsFirstPress("Escape")) {
        if (MapManager* rMaps = MapManager::Fetch()) rMaps->SetBackToTitle(true);
        return;
    }
    UpdateZoom();
    UpdateSeedEntry();
    if (!mIsSeedEntryActive && !UpdateStageKeys()) return;

    if (IsDown("Left")) mViewOffsetX += cxScrollSpeed;
    if (IsDown("Right")) mViewOffsetX -= cxScrollSpeed;
    if (IsDown("Up")) mViewOffsetY += cxScrollSpeed;
    if (IsDown("Down")) mViewOffsetY -= cxScrollSpeed;
    KeepFloorInView();

    if (IsFirstPress("UpLevel") && xPathVis > -1) xPathVis--;
    if (IsFirstPress("DnLevel") && xPathVis < cxMaxEnemies) xPathVis++;
}

void AdventureLevelGenerator::KeepFloorInView()
{
    if (mZoom <= 0.0f) return;
    // Before stage 1 there is no floor to keep.
    float tLft = 0.0f, tTop = 0.0f, tRgt = 0.0f, tBot = 0.0f;
    if (!GetWalkableBounds(tLft, tTop, tRgt, tBot)) return;
    // The walkable floor always reaches the middle of the canvas, which no text covers:
    // however far the arrows scroll, part of the map is in plain view.
    const float tMidX = cxCanvasW * 0.5f / mZoom;
    const float tMidY = cxCanvasH * 0.5f / mZoom;
    if (mViewOffsetX < tMidX - tRgt) mViewOffsetX = tMidX - tRgt;
    if (mViewOffsetX > tMidX - tLft) mViewOffsetX = tMidX - tLft;
    if (mViewOffsetY < tMidY - tBot) mViewOffsetY = tMidY - tBot;
    if (mViewOffsetY > tMidY - tTop) mViewOffsetY = tMidY - tTop;
}

bool AdventureLevelGenerator::GetWalkableBounds(float& sLft, float& sTop, float& sRgt, float& sBot) const
{
    if (mWidth < 1 || mHeight < 1) return false;
    bool tAny = false;
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            if (!GetTile(x, y)->IsFloor()) continue;
            const float tLft = x * cxTileSize;
            const float tTop = y * cxTileSize;
            if (!tAny || tLft < sLft) sLft = tLft;
            if (!tAny || tTop < sTop) sTop = tTop;
            if (!tAny || tLft + cxTileSize > sRgt) sRgt = tLft + cxTileSize;
            if (!tAny || tTop + cxTileSize > sBot) sBot = tTop + cxTileSize;
            tAny = true;
        }
    }
    if (tAny) return true;
    sLft = 0.0f;
    sTop = 0.0f;
    sRgt = mWidth * cxTileSize;
    sBot = mHeight * cxTileSize;
    return true;
}

void AdventureLevelGenerator::UpdateZoom()
{
    const ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    int tMouseX = 0;
    int tMouseY = 0;
    int tWheel = 0;
    rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    if (xZoomIndex < 0 || xZoomIndex >= cxZoomStepsTotal) xZoomIndex = cxDefaultZoomIndex;

    float tNewZoom = mZoom;
    if (tWheel != mLastWheelValue && mLastWheelValue != cxWheelUnread) {
        if (tWheel < mLastWheelValue) {
            if (xZoomIndex > 0) xZoomIndex--;
        } else if (xZoomIndex < cxZoomStepsTotal - 1) {
            xZoomIndex++;
        }
        tNewZoom = cxZoomList[xZoomIndex];
    }
    mLastWheelValue = tWheel;
    if (tNewZoom == mZoom) return;

    // Zooming in keeps the point under the mouse where it is; zooming out, the centre.
    float tAnchorX = 0.5f;
    float tAnchorY = 0.5f;
    if (tNewZoom > mZoom) {
        tAnchorX = static_cast<float>(tMouseX) / cxCanvasW;
        tAnchorY = static_cast<float>(tMouseY) / cxCanvasH;
    }
    mViewOffsetX -= (cxCanvasW / mZoom - cxCanvasW / tNewZoom) * tAnchorX;
    mViewOffsetY -= (cxCanvasH / mZoom - cxCanvasH / tNewZoom) * tAnchorY;
    mZoom = tNewZoom;
}

void AdventureLevelGenerator::UpdateSeedEntry()
{
    if (mStage == cxStageNone && IsFirstPress("Enter")) {
        mIsSeedEntryActive = !mIsSeedEntryActive;
        if (mIsSeedEntryActive) {
            mSeedText[0] = '\0';
            mCursorBlink = 0;
        } else {
            // An empty text gives 0, which makes stage 1 draw a seed.
            mSeed = ParseSeedText(mSeedText);
        }
    }
    if (!mIsSeedEntryActive) return;

    mCursorBlink++;
    if (mCursorBlink >= 30) mCursorBlink = 0;
    for (int i = 0; i < 10; i++) {
        const size_t tLength = strlen(mSeedText);
        if (tLength >= static_cast<size_t>(cxSeedTextLength)) break;
        if (!IsFirstPress(cxDigitKeys[i])) continue;
        mSeedText[tLength] = cxDigitChars[i];
        mSeedText[tLength + 1] = '\0';
    }
    const size_t tLength = strlen(mSeedText);
    if (IsFirstPress("Backspace") && tLength > 0) mSeedText[tLength - 1] = '\0';
}

bool AdventureLevelGenerator::UpdateStageKeys()
{
    int tTarget = 0;
    for (int i = 0; i < 9; i++) {
        if (IsFirstPress(cxDigitKeys[i])) tTarget = i + 1;
    }

    if (tTarget == 8 && mStage == cxStageTextures) {
        DataLibrary* rLibrary = DataLibrary::Fetch();
        const SysVar* rVar = nullptr;
        if (rLibrary) {
            DataLibrary::QuietScope tQuiet(rLibrary);
            rVar = rLibrary->GetSysVar("Root/Paths/System/Startup/sGridsPath");
        }
        if (!rVar || !rVar->mAlpha) return false;
        // The script may rewrite the variable while it runs.
        const std::string tScript = rVar->mAlpha;
        // The script may replace this generator; nothing of it is touched after the run
        // unless it is still the active level.
        for (int i = 0; i < WallGrid::cxEntriesTotal; i++) mWallGrid[i].Initialize();
        MapManager* rMaps = MapManager::Fetch();
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tScript.c_str());
        if (rMaps && rMaps->GetActiveLevel() != this) return false;
        mStage = cxStageEnemies;
        BuildTextures();
        return true;
    }
    if (tTarget == 9) {
        Reset();
        return false;
    }
    if (mStage < tTarget) RunStagesTo(tTarget);
    return true;
}
