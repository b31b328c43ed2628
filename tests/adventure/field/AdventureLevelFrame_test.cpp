// Whole frames of a small hand-made level drawn through the sample's GLSL programs and
// read back: an enemy's toughness outline and its view cone stopped by a wall, actors
// lit by a lamp against ones left in the dark, the spot markers and ring, the pulse
// spiral and texts, the fades, objectives and floor texts, a hosted minigame, and the
// plain maths of the ring colour and the pulse texts.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/AdventureLight.h"
#include "adventure/field/TilemapActor.h"
#include "core/math/KestrelColor.h"
#include "minigames/running/RunningMinigame.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "adventure/field/FieldFrameDisplay.h"
#include "support/DisplayStaticsGuard.h"

#include "AdventureLevelFixture.h"
#include "CollisionFixtures.h"
#include "FieldFixture.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window shows the canvas at half size and the camera zooms by 2, so one world
// pixel is one window pixel; the camera stands at the map's corner.
constexpr int cxViewW = 683;
constexpr int cxViewH = 384;

struct RGB
{
    int r, g, b;
};
std::ostream& operator<<(std::ostream& pStream, const RGB& pPixel)
{
    return pStream << pPixel.r << "," << pPixel.g << "," << pPixel.b;
}
bool Near(const RGB& pA, const RGB& pB, int pSlack = 2)
{
    return std::abs(pA.r - pB.r) <= pSlack && std::abs(pA.g - pB.g) <= pSlack && std::abs(pA.b - pB.b) <= pSlack;
}
const RGB cxGrey = {50, 50, 50};

// A level whose collision layers the test gives, zoomed by 2.
class FrameLevel : public colfix::GridLevel
{
public:
    void Zoom() { mCameraScale = 2.0f; }
};

class AdventureLevelFrame : public ktest::FieldTest
{
protected:
    void SetUp() override
    {
        ktest::FieldTest::SetUp();
        mDisplay = ktest::MakeFieldFrameDisplay(cxViewW, cxViewH);
        ASSERT_NE(mDisplay, nullptr);
        Global::Shared()->gDisplayManager = mDisplay.get();
        glDepthFunc(GL_LEQUAL);
        glClearColor(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);

        // Without the white pixel and the interface font the level draws nothing.
        mWhite = Image(1, 1, 255, 255, 255, 0);
        Register("Root/Images/System/System/WhitePixel", mWhite);
        if (!BirchFont::xFTLibrary) {
            ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
            mOwnsFreeType = true;
        }
        BirchFont* nFont = new BirchFont();
        nFont->ConstructWith(KESTREL_TEST_FONT, 20, cxFontPrecacheNearest);
        mLibrary->RegisterFont("Frame Test Font", nFont, "None");
        mLibrary->RegisterFontAlias("Frame Test Font", "Adventure Level UI");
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
    // A 16 x 16 image: a border of pBorder clear pixels around an opaque square of that colour.
    BirchBitmap* Image(int pW, int pH, uint8_t pR, uint8_t pG, uint8_t pB, int pBorder)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW * pH * 4), 0);
        for (int y = pBorder; y < pH - pBorder; y++) {
            for (int x = pBorder; x < pW - pBorder; x++) {
                uint8_t* rPixel = &tPixels[static_cast<size_t>((y * pW + x) * 4)];
                rPixel[0] = pR;
                rPixel[1] = pG;
                rPixel[2] = pB;
                rPixel[3] = 255;
            }
        }
        mImages.emplace_back(new BirchBitmap(tPixels.data(), pW, pH));
        return mImages.back().get();
    }
    void Register(const char* pPath, BirchBitmap* pImage)
    {
        mLibrary->AddPath(pPath);
        mLibrary->RegisterPointer(pPath, pImage, &BirchBitmap::KeepThis);
    }
    // Twelve tiles by eight, open but for a wall down column 6; unless told otherwise
    // the level's own tick first runs out the arrival fade, which would cover the frame.
    void MakeLevel(bool pSettle = true)
    {
        colfix::Rows tRows(8, std::vector<int>(12, 0));
        for (auto& rRow : tRows) rRow[6] = 1;
        mLevel = new FrameLevel();
        mLevel->InstallLayers({tRows});
        mLevel->CompileAfterParse();
        mMaps->ReceiveLevel(mLevel);
        for (int i = 0; pSettle && i < 60 && mLevel->IsLevelTransitioning(); i++) mLevel->AdventureLevel::Update();
        ASSERT_NE(mLevel->IsLevelTransitioning(), pSettle);
        mLevel->Zoom();
        mLevel->SetCameraLocking(true);
        TwoDimensionReal tCamera;
        tCamera.Set(0.0f, 0.0f, 683.0f, 384.0f);
        mLevel->SetCameraPosition(tCamera);
        ASSERT_TRUE(mLevel->AreImagesComplete());
    }
    // An actor facing south whose every frame in every facing is the image.
    TilemapActor* Actor(const char* pName, BirchBitmap* pImage, float pX, float pY)
    {
        const std::string tPath = std::string("Root/Images/Test/Frame/") + pName;
        Register(tPath.c_str(), pImage);
        TilemapActor* rActor = MakeActor(pName, pX, pY);
        rActor->SetFacing(TilemapActor::cxFaceSouth);
        for (int tFacing = 0; tFacing < 8; tFacing++) {
            for (int f = 0; f < TilemapActor::cxFrames; f++) rActor->SetMoveImage(tFacing, f, tPath.c_str());
        }
        return rActor;
    }
    TilemapActor* Enemy(const char* pName, BirchBitmap* pImage, float pX, float pY, int pFacing)
    {
        TilemapActor* rEnemy = Actor(pName, pImage, pX, pY);
        rEnemy->ActivateEnemyMode(pName);
        rEnemy->AddCombatEnemy("Slime");
        rEnemy->SetFacing(pFacing);
        return rEnemy;
    }
    void Frame()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        mLevel->Render();
        glLoadIdentity();
    }
    // The pixel at a world position (one world pixel is one window pixel).
    static RGB Read(int pX, int pY)
    {
        uint8_t tRGBA[4] = {};
        glReadPixels(pX, cxViewH - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        return {tRGBA[0], tRGBA[1], tRGBA[2]};
    }

    ktest::LevelStaticsGuard mStatics;
    ktest::ValueGuard<DisplayManager*> mDisplayGuard{Global::Shared()->gDisplayManager};
    ktest::DisplayStaticsGuard mDisplayStatics;
    ktest::ValueGuard<bool> mAllow{TilemapActor::xAllowRender};
    ktest::ValueGuard<bool> mBefore{TilemapActor::xIsRenderingBeforeTiles};
    ktest::ValueGuard<bool> mMenus{MapManager::xHasRenderedMenus};
    std::unique_ptr<DisplayManager> mDisplay;
    std::vector<std::unique_ptr<BirchBitmap>> mImages;
    BirchBitmap* mWhite = nullptr;
    FrameLevel* mLevel = nullptr;
    bool mOwnsFreeType = false;
};

// Pixels of a canvas rectangle (window pixels at half size) that pass the test.
template <typename T>
int CountPixels(int pLft, int pTop, int pRgt, int pBot, T pTest)
{
    int tCount = 0;
    for (int y = pTop / 2; y < pBot / 2; y++) {
        for (int x = pLft / 2; x < pRgt / 2; x++) {
            uint8_t tRGBA[4] = {};
            glReadPixels(x, cxViewH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
            if (pTest(RGB{tRGBA[0], tRGBA[1], tRGBA[2]})) tCount++;
        }
    }
    return tCount;
}
bool IsWhite(const RGB& pPixel) { return pPixel.r > 200 && pPixel.g > 200 && pPixel.b > 200; }
bool IsGreen(const RGB& pPixel) { return pPixel.g > 200 && pPixel.r < 80 && pPixel.b < 80; }

TEST_F(AdventureLevelFrame, ToughEnemyIsOutlinedAndItsConeStopsAtTheWall)
{
    MakeLevel();
    TilemapActor* rPlayer = Actor("Player", Image(16, 16, 0, 0, 255, 0), 170.0f, 100.0f);
    mLevel->SetPlayerActorID(rPlayer->GetID());
    // Sprite corner at (x - 12, y - 24): (28, 36); a white square with a four-pixel clear border.
    TilemapActor* rBrute = Enemy("Brute", Image(16, 16, 255, 255, 255, 4), 40.0f, 60.0f, 2);
    const struct { int mToughness; RGB mRim; } cxCases[] = {
        {0, cxGrey}, {1, {0, 128, 51}}, {2, {153, 0, 0}}, {7, {102, 26, 204}}};
    for (const auto& tCase : cxCases) {
        rBrute->SetToughness(tCase.mToughness);
        Frame();
        EXPECT_TRUE(Near(Read(32, 40), {255, 255, 255})) << tCase.mToughness;
        // Just outside the square: the rim, in the toughness colour.
        EXPECT_TRUE(Near(Read(31, 40), tCase.mRim)) << tCase.mToughness << ": " << Read(31, 40);
        EXPECT_TRUE(Near(Read(29, 40), cxGrey)) << tCase.mToughness;
    }

    // The cone looks east from (44, 64) for 80 pixels; the wall starts at x 96.
    const RGB tInCone = Read(88, 64);
    EXPECT_GT(tInCone.r, 80) << tInCone;
    EXPECT_GT(tInCone.g, 80) << tInCone;
    EXPECT_LT(tInCone.b, 50) << tInCone;
    EXPECT_TRUE(Near(Read(110, 64), cxGrey)) << Read(110, 64);
    EXPECT_TRUE(Near(Read(60, 120), cxGrey)) << "behind the cone's opening";

    mLevel->SetHideViewcones(true);
    Frame();
    EXPECT_TRUE(Near(Read(88, 64), cxGrey));
}

TEST_F(AdventureLevelFrame, LampLightsOnlyWhatStandsNearIt)
{
    MakeLevel();
    TilemapActor* rPlayer = Actor("Player", Image(16, 16, 255, 255, 255, 0), 30.0f, 40.0f);
    mLevel->SetPlayerActorID(rPlayer->GetID());
    Actor("Far", Image(16, 16, 255, 255, 255, 0), 170.0f, 100.0f);
    Frame();
    EXPECT_TRUE(Near(Read(25, 25), {255, 255, 255})) << "unlit levels draw at full colour";
    EXPECT_TRUE(Near(Read(165, 85), {255, 255, 255}));

    mLevel->SetAmbientLight(0.1f, 0.1f, 0.1f, 1.0f);
    AdventureLight* nLamp = new AdventureLight();
    nLamp->SetName("Lamp");
    nLamp->SetPosition(30.0f, 40.0f);
    nLamp->SetRadial(2000.0f);
    nLamp->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    mLevel->RegisterLight(nLamp);
    mLevel->ActivateLighting();
    Frame();
    const RGB tLit = Read(25, 25);
    const RGB tDark = Read(165, 85);
    EXPECT_GT(tLit.r, 200) << tLit;
    EXPECT_LT(tDark.r, 60) << tDark;
    EXPECT_GT(tDark.r, 15) << "the ambient light still shows it";

    // Under the lighting program a tough actor by the lamp keeps its rim, lit.
    TilemapActor* rBrute = Actor("Brute", Image(16, 16, 255, 255, 255, 4), 50.0f, 40.0f);
    rBrute->SetToughness(2);
    Frame();
    // Corner (38, 16): the square from (42, 20); the rim just left of it.
    const RGB tRim = Read(41, 25);
    EXPECT_GT(tRim.r, 120) << tRim;
    EXPECT_LT(tRim.g, 30) << tRim;
    EXPECT_TRUE(Near(Read(39, 25), Read(39, 60))) << "no rim further out";
}

TEST_F(AdventureLevelFrame, SpotMarkersAndRing)
{
    BirchBitmap* rMark = Image(4, 4, 255, 0, 255, 0);
    BirchBitmap* rQuery = Image(4, 4, 0, 255, 255, 0);
    Register("Root/Images/Sprites/Spotted/Exclamation", rMark);
    Register("Root/Images/Sprites/Spotted/Question", rQuery);
    MakeLevel();
    TilemapActor* rPlayer = Actor("Player", Image(16, 16, 0, 0, 255, 0), 300.0f, 300.0f);
    mLevel->SetPlayerActorID(rPlayer->GetID());
    mLevel->SetHideViewcones(true);
    // Sprite corner at (100, 100): marks at (113, 96), ring centred on (117, 102).
    TilemapActor* rEnemy = Enemy("Watcher", Image(16, 16, 0, 0, 0, 16), 112.0f, 124.0f, 4);
    const struct { int mSpot; int mState; RGB mMark; } cxCases[] = {
        {0, TilemapActor::cxStateIdle, cxGrey},
        {1, TilemapActor::cxStateIdle, {0, 255, 255}},
        {0, TilemapActor::cxStateGivingUp, {0, 255, 255}},
        {42, TilemapActor::cxStateIdle, {0, 255, 255}},
        {43, TilemapActor::cxStateIdle, {255, 0, 255}},
        {0, TilemapActor::cxStateChasing, {255, 0, 255}},
    };
    for (const auto& tCase : cxCases) {
        rEnemy->SetSpotMeter(tCase.mSpot);
        rEnemy->SetEnemyState(tCase.mState);
        Frame();
        EXPECT_TRUE(Near(Read(114, 97), tCase.mMark)) << tCase.mSpot << " " << tCase.mState << ": " << Read(114, 97);
    }

    // A third full: (2/3, 2/3, 0) from the top clockwise past the right (90 degrees)
    // but not to the bottom.
    rEnemy->SetSpotMeter(15);
    rEnemy->SetEnemyState(TilemapActor::cxStateIdle);
    Frame();
    EXPECT_TRUE(Near(Read(130, 102), {170, 170, 0}, 3)) << Read(130, 102);
    EXPECT_TRUE(Near(Read(117, 115), cxGrey)) << Read(117, 115);
}

TEST_F(AdventureLevelFrame, PulseSpiralDarkensTheMiddle)
{
    MakeLevel();
    mLevel->SetReinforcementPulseMode(true);
    Frame();
    // The middle of the canvas is window pixel (341, 192); the spiral starts 15 wide.
    uint8_t tRGBA[4] = {};
    glReadPixels(341, cxViewH - 1 - 192, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
    EXPECT_NEAR(tRGBA[0], 13, 2);
    glReadPixels(10, cxViewH - 1 - 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
    EXPECT_NEAR(tRGBA[0], 50, 2);
}

TEST_F(AdventureLevelFrame, ArrivalAndRestFadesByTick)
{
    // Black over the grey field: 50 x (1 - alpha).
    const struct { const char* mName; bool mRest; int mTicks; int mGrey; } cxCases[] = {
        {"arriving", false, 0, 0}, {"arrival held dark", false, 9, 0}, {"arrival fading", false, 13, 10},
        {"arrival nearly done", false, 22, 40}, {"arrived", false, 25, 50},
        {"rest falling dark", true, 15, 25}, {"rest dark", true, 29, 2}};
    for (const auto& tCase : cxCases) {
        MakeLevel(tCase.mRest);
        if (tCase.mRest) mLevel->BeginRestSequence();
        for (int i = 0; i < tCase.mTicks; i++) mLevel->AdventureLevel::Update();
        Frame();
        uint8_t tRGBA[4] = {};
        glReadPixels(10, cxViewH - 1 - 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        EXPECT_NEAR(tRGBA[0], tCase.mGrey, 2) << tCase.mName;
    }
}

TEST_F(AdventureLevelFrame, ObjectivesAndTheFloorNumber)
{
    MakeLevel();
    const int tLine = mLibrary->GetFont("Adventure Level UI")->GetTextHeight();
    ASSERT_GT(tLine, 0);
    mLevel->RegisterObjective("Find the key");
    mLevel->RegisterObjective("Light the brazier");
    mLevel->FlagObjectiveComplete("Light the brazier");
    Frame();
    // From y 27 one line each: the open one in white, the completed one in green.
    EXPECT_GT(CountPixels(0, 27, 300, 27 + tLine, IsWhite), 5);
    EXPECT_EQ(CountPixels(0, 27, 300, 27 + tLine, IsGreen), 0);
    EXPECT_GT(CountPixels(0, 27 + tLine, 300, 27 + 2 * tLine, IsGreen), 5);
    EXPECT_EQ(CountPixels(0, 27 + 2 * tLine, 300, 27 + 3 * tLine, IsWhite), 0);

    // A generated floor shows its number and seed under the stamina bar's place.
    mLevel->ClearObjectives();
    Frame();
    EXPECT_EQ(CountPixels(0, 0, 300, 27 + 2 * tLine, IsWhite), 0);
    mLevel->SetName("RandomLevel");
    Frame();
    EXPECT_GT(CountPixels(10, 9, 300, 9 + tLine, IsWhite), 5);
    EXPECT_GT(CountPixels(10, 9 + tLine, 300, 9 + 2 * tLine, IsWhite), 5);

    // Like the objectives, the floor and seed go while the letterbox bars show.
    mLevel->AddLockout("Dialogue");
    for (int i = 0; i < 60 && mLevel->GetLetterboxTimer() < 25; i++) mLevel->AdventureLevel::Update();
    ASSERT_EQ(mLevel->GetLetterboxTimer(), 25);
    Frame();
    EXPECT_EQ(CountPixels(10, 9, 300, 9 + 2 * tLine, IsWhite), 0);
}

TEST_F(AdventureLevelFrame, PulseTextsOverJoiningEnemies)
{
    MakeLevel();
    TilemapActor* rPlayer = Actor("Player", Image(16, 16, 0, 0, 255, 0), 300.0f, 300.0f);
    mLevel->SetPlayerActorID(rPlayer->GetID());
    mLevel->SetHideViewcones(true);
    TilemapActor::xrReinforcementFont = mLibrary->GetFont("Adventure Level UI");
    // Sprite corner at (100, 100), a clear sprite; the text starts ten pixels lower.
    TilemapActor* rEnemy = Enemy("Joiner", Image(16, 16, 0, 0, 0, 16), 112.0f, 124.0f, 4);
    rEnemy->SetPulseTicks(20);
    auto tTextPixels = [&]() { return CountPixels(140, 220, 300, 260, IsWhite); };

    rEnemy->SetReinforcementTurns(3);
    Frame();
    EXPECT_EQ(tTextPixels(), 0) << "only while the level pulses";
    mLevel->SetReinforcementPulseMode(true);
    Frame();
    EXPECT_GT(tTextPixels(), 5);

    // The count reads as words: one turn is "1 Turn!", as wide as that text.
    BirchFont* rFont = TilemapActor::xrReinforcementFont;
    ASSERT_NE(rFont, nullptr);
    rEnemy->SetReinforcementTurns(1);
    Frame();
    int tLft = 1366, tRgt = -1;
    for (int x = 0; x < 400; x++) {
        if (CountPixels(x, 220, x + 1, 260, IsWhite) > 0) {
            tLft = std::min(tLft, x);
            tRgt = std::max(tRgt, x);
        }
    }
    ASSERT_GE(tRgt, tLft) << "no text for one turn";
    // The text is drawn in the world, at the camera's scale.
    const float tInk = static_cast<float>(tRgt - tLft + 1);
    const float tSingular = static_cast<float>(rFont->GetTextWidth("1 Turn!")) * mLevel->GetCameraScale();
    const float tPlural = static_cast<float>(rFont->GetTextWidth("1 Turns!")) * mLevel->GetCameraScale();
    EXPECT_LT(std::abs(tInk - tSingular), std::abs(tInk - tPlural)) << "the singular count reads otherwise: " << tInk;

    // Without turns, the enemy that was struck first says so when the party has the initiative.
    rEnemy->SetReinforcementTurns(0);
    rEnemy->SetAlertBlinkTimer(45);
    Frame();
    EXPECT_EQ(tTextPixels(), 0);
    AdventureCombatUI::Fetch()->GivePlayerInitiative();
    Frame();
    EXPECT_GT(tTextPixels(), 5);
}

// A minigame that paints a red band over the top of the canvas and counts its frames.
class BandGame : public RunningMinigame
{
public:
    explicit BandGame(bool pOpaque) : mOpaque(pOpaque) {}
    bool IsFullyOpaque() const override { return mOpaque; }
    void Render() override
    {
        mFrames++;
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f); glVertex2f(1366.0f, 0.0f); glVertex2f(1366.0f, 20.0f); glVertex2f(0.0f, 20.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    bool mOpaque;
    int mFrames = 0;
};

TEST_F(AdventureLevelFrame, HostedMinigameOverOrInsteadOfTheField)
{
    MakeLevel();
    TilemapActor* rPlayer = Actor("Player", Image(16, 16, 0, 0, 255, 0), 30.0f, 40.0f);
    mLevel->SetPlayerActorID(rPlayer->GetID());
    for (bool tOpaque : {false, true}) {
        BandGame* nGame = new BandGame(tOpaque);
        mLevel->ReceiveRunningMinigame(nGame);
        Frame();
        EXPECT_EQ(nGame->mFrames, 1) << tOpaque;
        EXPECT_TRUE(Near(Read(100, 4), {255, 0, 0})) << tOpaque;
        // The field (the blue actor) shows only under a minigame that lets it through.
        EXPECT_TRUE(Near(Read(25, 25), tOpaque ? cxGrey : RGB{0, 0, 255})) << tOpaque << ": " << Read(25, 25);
    }
    mLevel->ReceiveRunningMinigame(nullptr);
}

TEST(TilemapActorMarks, RingColourAndPulseTextScale)
{
    const struct { float mRatio; float mR, mG; } cxColours[] = {
        {0.0f, 0.0f, 0.0f}, {0.25f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.75f, 1.0f, 0.25f}, {1.0f, 1.0f, 0.0f}};
    for (const auto& tCase : cxColours) {
        const KestrelColor tColor = TilemapActor::ComputeSpotRingColor(tCase.mRatio);
        EXPECT_FLOAT_EQ(tColor.r, tCase.mR) << tCase.mRatio;
        EXPECT_FLOAT_EQ(tColor.g, tCase.mG) << tCase.mRatio;
        EXPECT_FLOAT_EQ(tColor.b, 0.0f);
    }
    // Grows for 15 ticks to 1.25, falls back to 1 by tick 20 and stays.
    const struct { int mTicks; float mScale; } cxScales[] = {
        {0, 0.5f}, {10, 1.0f}, {14, 1.2f}, {15, 1.25f}, {17, 1.15f}, {20, 1.0f}, {60, 1.0f}};
    for (const auto& tCase : cxScales) EXPECT_FLOAT_EQ(TilemapActor::ComputePulseTextScale(tCase.mTicks), tCase.mScale) << tCase.mTicks;
}

} // namespace
