// The lit field drawn through the light map against the same frame with every fragment
// summing the lights itself: a hand-made level of a full floor layer, a midground layer
// lit by rows (some of them slid into view from rows nobody foresaw), actors, a view
// cone and lights of every kind, read back whole. Still frames reuse the map; a moved
// camera or light, or any other change of what was sent, draws it again, and a moved
// actor its row table.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/AdventureLight.h"
#include "adventure/field/AdventureLightMap.h"
#include "adventure/field/FieldFrameDisplay.h"
#include "adventure/field/TilemapActor.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/DisplayStaticsGuard.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include "AdventureLevelFixture.h"
#include "CollisionFixtures.h"
#include "FieldFixture.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int cxWindowW = 683;
constexpr int cxWindowH = 384;
constexpr int cxColumns = 48;
constexpr int cxRows = 28;

class LitLevel : public colfix::GridLevel
{
public:
    void Zoom(float pScale) { mCameraScale = pScale; }
    void AddLayer(const char* pName, TileLayer* pLayer) { mLayers->AddElementAsTail(pName, pLayer, &TileLayer::DeleteThis); }
};

// The window's pixels, bottom row first.
using Pixels = std::vector<uint8_t>;

class AdventureLightMapFrame : public ktest::FieldTest
{
protected:
    void SetUp() override
    {
        ktest::FieldTest::SetUp();
        mDisplay = ktest::MakeFieldFrameDisplay(cxWindowW, cxWindowH);
        ASSERT_NE(mDisplay, nullptr);
        Global::Shared()->gDisplayManager = mDisplay.get();
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);

        // Without the white pixel and the interface font the level draws nothing.
        mWhite = Image(1, 1, [](int, int, uint8_t* rPixel) { rPixel[0] = rPixel[1] = rPixel[2] = rPixel[3] = 255; });
        Register("Root/Images/System/System/WhitePixel", mWhite);
        if (!BirchFont::xFTLibrary) {
            ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
            mOwnsFreeType = true;
        }
        BirchFont* nFont = new BirchFont();
        nFont->ConstructWith(KESTREL_TEST_FONT, 20, cxFontPrecacheNearest);
        mLibrary->RegisterFont("Light Map Test Font", nFont, "None");
        mLibrary->RegisterFontAlias("Light Map Test Font", "Adventure Level UI");
        MakeScene();
    }
    void TearDown() override
    {
        mLevel = nullptr;
        ktest::FieldTest::TearDown();
        Global::Shared()->gDisplayManager = nullptr;
        mImages.clear();
        mDisplay.reset();
        if (mOwnsFreeType) {
            FT_Done_FreeType(BirchFont::xFTLibrary);
            BirchFont::xFTLibrary = nullptr;
        }
    }
    BirchBitmap* Image(int pW, int pH, const std::function<void(int, int, uint8_t*)>& pPaint)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW * pH * 4), 0);
        for (int y = 0; y < pH; y++) {
            for (int x = 0; x < pW; x++) pPaint(x, y, &tPixels[static_cast<size_t>((y * pW + x) * 4)]);
        }
        mImages.emplace_back(new BirchBitmap(tPixels.data(), pW, pH));
        return mImages.back().get();
    }
    void Register(const char* pPath, BirchBitmap* pImage)
    {
        mLibrary->AddPath(pPath);
        mLibrary->RegisterPointer(pPath, pImage, &BirchBitmap::KeepThis);
    }
    TilemapActor* Actor(const char* pName, BirchBitmap* pImage, float pX, float pY)
    {
        const std::string tPath = std::string("Root/Images/Test/LightMap/") + pName;
        Register(tPath.c_str(), pImage);
        TilemapActor* rActor = MakeActor(pName, pX, pY);
        rActor->SetFacing(TilemapActor::cxFaceSouth);
        for (int tFacing = 0; tFacing < 8; tFacing++) {
            for (int f = 0; f < TilemapActor::cxFrames; f++) rActor->SetMoveImage(tFacing, f, tPath.c_str());
        }
        return rActor;
    }
    AdventureLight* Light(const char* pName, float pX, float pY, float pIntensity, float pR, float pG, float pB)
    {
        AdventureLight* nLight = new AdventureLight();
        nLight->SetName(pName);
        nLight->SetPosition(pX, pY);
        nLight->SetRadial(pIntensity);
        nLight->SetColor(pR, pG, pB, 1.0f);
        mLevel->RegisterLight(nLight);
        return nLight;
    }

    // A floor of varied tiles, a sparse midground layer with clear and half-clear pixels,
    // the player with its light, a tough actor, an enemy looking east, and lights of
    // every kind: spots of three strengths, a square, a disabled and a far one.
    // The camera shows rows 0 to 23 of the map's 28.
    void MakeScene()
    {
        mTileset = Image(128, 128, [](int x, int y, uint8_t* rPixel) {
            rPixel[0] = static_cast<uint8_t>(x * 2);
            rPixel[1] = static_cast<uint8_t>(y * 2);
            rPixel[2] = static_cast<uint8_t>(255 - x - y);
            // The lower half of the tileset: a clear left half and a half-clear stripe.
            rPixel[3] = y < 64 ? 255 : (x % 16 < 6 ? 0 : (x % 16 < 9 ? 128 : 255));
        });
        mTilesetPack.Initialize();
        mTilesetPack.mBitmap = mTileset;
        mTilesetPack.mTileCount = 64;

        colfix::Rows tOpen(cxRows, std::vector<int>(cxColumns, 0));
        mLevel = new LitLevel();
        mLevel->InstallLayers({tOpen});
        mLevel->CompileAfterParse();
        mMaps->ReceiveLevel(mLevel);
        for (int i = 0; i < 60 && mLevel->IsLevelTransitioning(); i++) mLevel->AdventureLevel::Update();
        ASSERT_FALSE(mLevel->IsLevelTransitioning());
        std::vector<int16_t> tNumbers(static_cast<size_t>(cxColumns) * cxRows);
        for (size_t i = 0; i < tNumbers.size(); i++) tNumbers[i] = static_cast<int16_t>((i * 7) % 32);
        TileLayer* nFloor = new TileLayer();
        nFloor->ProvideTileReferences(1, &mTilesetPack);
        nFloor->ProvideTileData(cxColumns, cxRows, tNumbers.data(), false);
        nFloor->SetDepth(-0.9f);
        mLevel->AddLayer("Floor", nFloor);
        for (size_t i = 0; i < tNumbers.size(); i++) tNumbers[i] = static_cast<int16_t>(i % 3 == 0 ? 32 + (i * 5) % 32 : -1);
        TileLayer* nMidground = new TileLayer();
        nMidground->ProvideTileReferences(1, &mTilesetPack);
        nMidground->ProvideTileData(cxColumns, cxRows, tNumbers.data(), false);
        nMidground->SetMidgroundFlag(true);
        nMidground->SetDepth(-0.4998f);
        mLevel->AddLayer("Midground", nMidground);
        ASSERT_NE(nMidground->ComputeRowOverrideMode(), 0) << "the midground layer lights its tiles by rows";
        // Rows 25 to 27, below the view, slid up into it: rows the level does not foresee.
        mLevel->RegisterDislocationPack("Slide", "Midground", 2, 25, 8, 3, 120.0f, 200.0f);

        auto tSquare = [](int x, int y, uint8_t* rPixel) {
            const bool tInside = x >= 3 && x < 13 && y >= 2 && y < 14;
            rPixel[0] = 230;
            rPixel[1] = 220;
            rPixel[2] = 200;
            rPixel[3] = tInside ? 255 : 0;
        };
        mPlayer = Actor("Player", Image(16, 16, tSquare), 200.0f, 150.0f);
        mLevel->SetPlayerActorID(mPlayer->GetID());
        Actor("Brute", Image(16, 16, tSquare), 330.0f, 210.0f)->SetToughness(2);
        TilemapActor* rWatcher = Actor("Watcher", Image(16, 16, tSquare), 480.0f, 300.0f);
        rWatcher->ActivateEnemyMode("Watcher");
        rWatcher->AddCombatEnemy("Slime");
        rWatcher->SetFacing(2);

        mLevel->Zoom(2.0f);
        mLevel->SetCameraLocking(true);
        SetCamera(0.0f, 0.0f);
        ASSERT_TRUE(mLevel->AreImagesComplete());

        mLevel->SetAmbientLight(0.15f, 0.1f, 0.25f, 1.0f);
        mLamp = Light("Lamp", 120.0f, 90.0f, 900.0f, 1.0f, 0.8f, 0.5f);
        Light("Spark", 400.0f, 60.0f, 16.0f, 0.2f, 1.0f, 0.4f);
        Light("Glow", 560.0f, 250.0f, 20000.0f, 0.3f, 0.3f, 0.9f);
        AdventureLight* rWindow = Light("Window", 0.0f, 0.0f, 0.0f, 0.9f, 0.9f, 1.0f);
        rWindow->SetSquareRadial(60.0f, 20.0f, 400.0f);
        rWindow->SetPosition(250.0f, 320.0f);
        Light("Off", 300.0f, 100.0f, 5000.0f, 1.0f, 0.0f, 0.0f);
        mLevel->DisableLight("Off");
        Light("Far", 1500.0f, 100.0f, 900.0f, 1.0f, 1.0f, 1.0f);
        mLevel->ActivatePlayerLight();
        mLevel->ActivateLighting();
        mLevel->UpdateEntityLightPositions();
        // The player is left out of the level's first frame; every later one shows it.
        Frame(false);
    }
    void SetCamera(float pX, float pY)
    {
        TwoDimensionReal tCamera;
        tCamera.Set(pX, pY, pX + 683.0f, pY + 384.0f);
        mLevel->SetCameraPosition(tCamera);
    }
    // One frame, through the light map or with every fragment summing for itself.
    Pixels Frame(bool pThroughMap)
    {
        ktest::ValueGuard<bool> tMap{AdventureLightMap::xIsEnabled, pThroughMap};
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        mLevel->Render();
        glLoadIdentity();
        Pixels tPixels(static_cast<size_t>(cxWindowW) * cxWindowH * 4);
        glReadPixels(0, 0, cxWindowW, cxWindowH, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
        return tPixels;
    }
    // The largest difference of any channel of any pixel.
    static int LargestDifference(const Pixels& pA, const Pixels& pB)
    {
        int tLargest = 0;
        for (size_t i = 0; i < pA.size() && i < pB.size(); i++) tLargest = std::max(tLargest, std::abs(pA[i] - pB[i]));
        return tLargest;
    }
    int Builds() const { return mLevel->GetLightMap().GetBuildCount(); }
    int RowBuilds() const { return mLevel->GetLightMap().GetRowBuildCount(); }

    ktest::LevelStaticsGuard mStatics;
    ktest::ValueGuard<DisplayManager*> mDisplayGuard{Global::Shared()->gDisplayManager};
    ktest::DisplayStaticsGuard mDisplayStatics;
    ktest::ValueGuard<bool> mAllow{TilemapActor::xAllowRender};
    ktest::ValueGuard<bool> mBefore{TilemapActor::xIsRenderingBeforeTiles};
    ktest::ValueGuard<bool> mMenus{MapManager::xHasRenderedMenus};
    ktest::ValueGuard<float> mTileSize{TileLayer::cxSizePerTile, 16.0f};
    ktest::ValueGuard<bool> mMapSwitch{AdventureLightMap::xIsEnabled};
    std::unique_ptr<DisplayManager> mDisplay;
    std::vector<std::unique_ptr<BirchBitmap>> mImages;
    BirchBitmap* mWhite = nullptr;
    BirchBitmap* mTileset = nullptr;
    TilesetInfoPack mTilesetPack;
    LitLevel* mLevel = nullptr;
    TilemapActor* mPlayer = nullptr;
    AdventureLight* mLamp = nullptr;
    bool mOwnsFreeType = false;
};

TEST_F(AdventureLightMapFrame, MatchesTheSumPerFragmentInEveryViewport)
{
    const struct { const char* mName; int mX, mY, mW, mH; bool mUnderwater; } cxCases[] = {
        {"whole window", 0, 0, cxWindowW, cxWindowH, false},
        {"letterboxed", 21, 12, 640, 360, false},
        {"underwater", 0, 0, cxWindowW, cxWindowH, true},
    };
    for (const auto& tCase : cxCases) {
        DisplayManager::xViewportW = tCase.mW;
        DisplayManager::xViewportH = tCase.mH;
        DisplayManager::xHorizontalOffset = tCase.mX;
        DisplayManager::xVerticalOffset = tCase.mY;
        DisplayManager::xScaledOffsetX = static_cast<float>(tCase.mX);
        DisplayManager::xScaledOffsetY = static_cast<float>(tCase.mY);
        glViewport(tCase.mX, tCase.mY, tCase.mW, tCase.mH);
        if (tCase.mUnderwater) mLevel->ActivateUnderwaterShader();

        const int tBuilds = Builds();
        const Pixels tMapped = Frame(true);
        EXPECT_EQ(Builds(), tBuilds + 1) << tCase.mName;
        const Pixels tSummed = Frame(false);
        EXPECT_LE(LargestDifference(tMapped, tSummed), 1) << tCase.mName;

        // Not a frame of one colour: the lamps light some places far more than others.
        // Light shows the art at most as painted, so the brightest places are the art's own.
        int tBright = 0;
        int tDark = 0;
        for (size_t i = 0; i < tSummed.size(); i += 4) {
            const int tSum = tSummed[i] + tSummed[i + 1] + tSummed[i + 2];
            if (tSum > 400) tBright++;
            if (tSum < 120) tDark++;
        }
        EXPECT_GT(tBright, 1500) << tCase.mName;
        EXPECT_GT(tDark, 2000) << tCase.mName;
    }
    mLevel->DeactivateUnderwaterShader();
}

TEST_F(AdventureLightMapFrame, StillFramesReuseTheMapAndChangesDrawItAgain)
{
    AdventureLight* rSpark = static_cast<AdventureLight*>(mLevel->GetLightList()->GetElementByName("Spark"));
    TilemapActor* rBrute = static_cast<TilemapActor*>(mEntities->GetEntity("Brute"));
    ktest::ValueGuard<float> tBoost{AdventureLevel::xLightBoost};
    enum Drawn { cxNothing, cxRows, cxWhole };
    const struct { const char* mName; std::function<void()> mChange; Drawn mDrawn; } cxSteps[] = {
        {"first frame", [] {}, cxWhole},
        {"still, the player's light sent again unchanged", [] {}, cxNothing},
        {"camera moved a pixel", [&] { SetCamera(1.0f, 0.0f); }, cxWhole},
        {"camera moved down", [&] { SetCamera(1.0f, 2.0f); }, cxWhole},
        {"lamp moved", [&] { mLamp->SetPosition(126.0f, 94.0f); }, cxWhole},
        {"every light sent again with the same values", [&] { mLevel->ActivateLighting(); }, cxNothing},
        {"lamp recoloured", [&] { mLevel->ModifyLightColor("Lamp", 0.5f, 1.0f, 0.5f, 1.0f); }, cxWhole},
        {"spark left the view", [&] { rSpark->SetPosition(1200.0f, 60.0f); }, cxWhole},
        {"spark moved out of view", [&] { rSpark->SetPosition(1210.0f, 60.0f); }, cxNothing},
        {"ambient", [&] { mLevel->SetAmbientLight(0.3f, 0.1f, 0.25f, 1.0f); }, cxWhole},
        {"light boost", [&] { AdventureLevel::SetLightBoost(0.1f); }, cxWhole},
        {"an actor stepped down, lights and camera still", [&] { rBrute->SetPositionByPixel(330.0f, 213.0f); }, cxRows},
        {"an actor stepped sideways", [&] { rBrute->SetPositionByPixel(333.0f, 213.0f); }, cxNothing},
        {"player walked, its light along", [&] { mPlayer->SetPositionByPixel(204.0f, 150.0f); mLevel->UpdateEntityLightPositions(); }, cxWhole},
        {"lamp disabled", [&] { mLevel->DisableLight("Lamp"); }, cxWhole},
        {"still again", [] {}, cxNothing},
    };
    for (const auto& tStep : cxSteps) {
        tStep.mChange();
        const int tBuilds = Builds();
        const int tRowBuilds = RowBuilds();
        const Pixels tMapped = Frame(true);
        EXPECT_EQ(Builds(), tBuilds + (tStep.mDrawn == cxWhole ? 1 : 0)) << tStep.mName;
        EXPECT_EQ(RowBuilds(), tRowBuilds + (tStep.mDrawn == cxRows ? 1 : 0)) << tStep.mName;
        EXPECT_LE(LargestDifference(tMapped, Frame(false)), 1) << tStep.mName;
    }
}

TEST_F(AdventureLightMapFrame, TheRowTableHoldsEveryActorAndMidgroundRowInView)
{
    Frame(true);
    // The midground's rows 0 to 24 (the view's rows and one beyond) at canvas y 32 to 800
    // and the three actors' feet at 308, 428 and 608, the last shared with midground row
    // 18; the slid rows are not among them.
    EXPECT_EQ(mLevel->GetLightMap().GetRowCount(), 25 + 3 - 1);
}

TEST_F(AdventureLightMapFrame, SwitchedOffEveryFragmentSums)
{
    Frame(false);
    EXPECT_EQ(Builds(), 0);
    EXPECT_FALSE(mLevel->GetLightMap().IsInUse());
}

} // namespace
