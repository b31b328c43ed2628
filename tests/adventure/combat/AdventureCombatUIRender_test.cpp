// The combat screen's drawing read back with glReadPixels: solid-colour portraits and
// panel pieces stand in for the art, the whole canvas shrunk into the test window.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/combat/RenderTextToFit.h"
#include "adventure/combat/StatusIconPack.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/FontFixtures.h"
#include "present/images/BirchBitmap.h"
#include "support/GLContext.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// The flow state the drawing reads, set directly.
struct AdventureCombatUIDrawAccess
{
    AdventureCombatUI* rUI;
    bool& ResourcesLoaded() { return rUI->mResourcesLoaded; }
    int& PhaseTimer() { return rUI->mPhaseTimer; }
    int& TurnPhase() { return rUI->mTurnPhase; }
    bool& IsTargetting() { return rUI->mIsTargetting; }
    int& EnemyDeathTimer() { return rUI->mEnemyDeathTimer; }
    bool& HideBattlefield() { return rUI->mHideBattlefield; }
    int& PlayerPanelMode() { return rUI->mPlayerPanelMode; }
    int& PlayerPanelTimer() { return rUI->mPlayerPanelTimer; }
    bool& KeepCursor() { return rUI->mKeepCursor; }
    BirchLinkedList* TurnOrder() { return rUI->mTurnOrder.get(); }
    int& TurnStripMode() { return rUI->mTurnStripMode; }
    int& TurnStripSlideTimer() { return rUI->mTurnStripSlideTimer; }
    BirchLinkedList* DyingEnemies() { return rUI->mDyingEnemies.get(); }
};

namespace ktest {
namespace {

BirchBitmap* SolidImage(int pWidth, int pHeight, int pR, int pG, int pB)
{
    std::vector<uint8_t> tPixels(static_cast<size_t>(pWidth) * pHeight * 4);
    for (size_t i = 0; i < tPixels.size(); i += 4) {
        tPixels[i] = static_cast<uint8_t>(pR);
        tPixels[i + 1] = static_cast<uint8_t>(pG);
        tPixels[i + 2] = static_cast<uint8_t>(pB);
        tPixels[i + 3] = 255;
    }
    return new BirchBitmap(tPixels.data(), pWidth, pHeight);
}

TEST(CombatLayout, CellAlphasFadeInAlongTheDiagonals)
{
    struct Case
    {
        int mColumn, mRow, mTimer, mState;
        float mAlpha;
    };
    const Case cxCases[] = {
        { 0, 0, 20, 1, 5.0f / 15.0f }, { 1, 0, 20, 1, 0.0f }, { 4, 2, 20, 1, 0.0f },
        { 4, 2, 60, 1, 1.0f },         { 0, 0, 60, 1, 3.0f }, { 4, 2, 0, 2, 1.0f },
        { 0, 0, 0, 0, 0.0f },          { 1, 1, 25, 1, 0.0f }, { 1, 1, 26, 1, 1.0f / 15.0f },
    };
    for (const Case& c : cxCases) {
        EXPECT_FLOAT_EQ(ComputeAlphaForIcon(c.mColumn, c.mRow, c.mTimer, c.mState), c.mAlpha)
            << c.mColumn << "," << c.mRow << " at " << c.mTimer;
    }
}

TEST(CombatLayout, EnemyHomesSlidesAndPartyCentres)
{
    const float cxHomes[3] = { 341.5f, 683.0f, 1024.5f };
    const float cxSlides[3] = { 853.75f, 1024.5f, 1195.25f };
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeEnemyHomeX(i, 3), cxHomes[i]);
        EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeEnemySlideX(cxHomes[i]), cxSlides[i]);
    }
    EXPECT_NEAR(AdventureCombatUI::ComputePartyPortraitCentreX(0, 1, 1.0f), 478.1f, 0.001f);
    EXPECT_NEAR(AdventureCombatUI::ComputePartyPortraitCentreX(0, 2, 1.0f), 546.4f, 0.001f);
    EXPECT_NEAR(AdventureCombatUI::ComputePartyPortraitCentreX(1, 2, 1.0f), 421.4f, 0.001f);
    EXPECT_FLOAT_EQ(AdventureCombatUI::ComputePartyPortraitCentreX(0, 1, 0.0f), -200.0f);
}

TEST(CombatLayout, BannerLettersDropInByTickAndFade)
{
    // "TURN 1": six letters starting at ticks 15, 23, ... 55; opaque until 78, gone at 138.
    struct Case
    {
        int mTimer, mLetter;
        bool mStarted;
        float mY;
    };
    const Case cxCases[] = {
        { 14, 0, false, -35.0f }, { 15, 0, true, -35.0f }, { 19, 0, true, 17.5f }, { 23, 0, true, 35.0f },
        { 54, 5, false, -35.0f }, { 55, 5, true, -35.0f }, { 63, 5, true, 35.0f }, { 200, 5, true, 35.0f },
    };
    for (const Case& c : cxCases) {
        float tY = 0.0f;
        EXPECT_EQ(AdventureCombatUI::ComputeBannerLetterY(c.mTimer, c.mLetter, tY), c.mStarted) << c.mTimer;
        EXPECT_FLOAT_EQ(tY, c.mY) << c.mTimer;
    }
    EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeBannerAlpha(78, 6), 1.0f);
    EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeBannerAlpha(108, 6), 0.5f);
    EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeBannerAlpha(138, 6), 0.0f);
}

TEST(CombatLayout, StripSlotsForEachMode)
{
    struct Case
    {
        int mSlot, mMode;
        float mStartX;
        int mSlide, mAdvance;
        float mX;
    };
    const Case cxCases[] = {
        { 0, 0, 0.0f, 0, 0, 1286.0f },     { 1, 0, 0.0f, 0, 0, 1226.0f },   { 2, 0, 0.0f, 0, 0, 1166.0f },
        { 0, 1, 0.0f, 0, 0, 1366.0f },     { 0, 1, 0.0f, 15, 0, 1326.0f },  { 1, 1, 0.0f, 30, 0, 1226.0f },
        { 0, 2, 1226.0f, 0, 0, 1226.0f },  { 0, 2, 1226.0f, 0, 15, 1256.0f }, { 0, 2, 1226.0f, 0, 30, 1286.0f },
    };
    for (const Case& c : cxCases) {
        EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeStripX(c.mSlot, c.mMode, c.mStartX, c.mSlide, c.mAdvance), c.mX)
            << c.mSlot << " mode " << c.mMode;
    }
}

class CombatRenderTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        mGL = GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << GLContext::Error();
        for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; i++) {
        }
        mGLState.emplace();
        mLibrary->AddPath("Root/Images/Test/Combat/");
        D().ResourcesLoaded() = true;
    }
    void TearDown() override
    {
        mGLState.reset();
        CombatTest::TearDown();
    }

    // An image under a test path, owned by the library.
    std::string Register(const char* pName, BirchBitmap* pImage)
    {
        const std::string tPath = std::string("Root/Images/Test/Combat/") + pName;
        mLibrary->RegisterPointer(tPath.c_str(), pImage, BirchBitmap::DeleteThis);
        return tPath;
    }

    // The 1366 x 768 canvas squeezed into the 256-pixel window over a clear colour.
    void BeginCanvas(float pClear = 0.0f)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 1366.0, 768.0, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, cxCanvasSide, cxCanvasSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(pClear, pClear, pClear, 1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    static Pixel At(const Readback& pPixels, float pX, float pY)
    {
        return pPixels.At(static_cast<int>(pX * cxCanvasSide / 1366.0f), static_cast<int>(pY * cxCanvasSide / 768.0f));
    }
    // Puts a party member at the head of the turn order.
    void PutAtHead(AdventureCombatEntity* pEntity)
    {
        CombatDisplayPack* nRecord = static_cast<CombatDisplayPack*>(calloc(1, sizeof(CombatDisplayPack)));
        nRecord->rEntity = pEntity;
        D().TurnOrder()->AddElementAsHead("X", nRecord);
    }

    AdventureCombatUIDrawAccess D() const { return AdventureCombatUIDrawAccess{ UI() }; }

    GLContext* mGL = nullptr;
    std::optional<GLStateScope> mGLState;
};

bool IsRed(const Pixel& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsGreen(const Pixel& p) { return p.g > 200 && p.r < 60 && p.b < 60; }
bool IsBlue(const Pixel& p) { return p.b > 200 && p.r < 60 && p.g < 60; }

TEST_F(CombatRenderTest, ThreeEnemiesRestAtHomeThenSlideRight)
{
    const char* cxNames[3] = { "Red", "Green", "Blue" };
    const int cxColours[3][3] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 } };
    for (int i = 0; i < 3; i++) {
        const std::string tPath = Register(cxNames[i], SolidImage(60, 60, cxColours[i][0], cxColours[i][1], cxColours[i][2]));
        AdventureCombatEntity* rEnemy = MakeFighter(cxNames[i], 50);
        rEnemy->SetFieldPortrait(tPath.c_str());
        UI()->RegisterEnemyCharacter(rEnemy);
    }
    bool (*cxTests[3])(const Pixel&) = { IsRed, IsGreen, IsBlue };

    D().PhaseTimer() = 30;
    BeginCanvas();
    UI()->Render();
    Readback tHome;
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(cxTests[i](At(tHome, AdventureCombatUI::ComputeEnemyHomeX(i, 3), 384.0f))) << i;
    }
    // Away from the portraits only the darkened backdrop shows.
    EXPECT_EQ(tHome.At(5, 5).r, 0);

    D().TurnPhase() = 1;
    BeginCanvas();
    UI()->Render();
    Readback tSlid;
    const float cxSlides[3] = { 853.75f, 1024.5f, 1195.25f };
    for (int i = 0; i < 3; i++) EXPECT_TRUE(cxTests[i](At(tSlid, cxSlides[i], 384.0f))) << i;
    EXPECT_FALSE(IsRed(At(tSlid, 341.5f, 384.0f)));
}

TEST_F(CombatRenderTest, PartyPortraitsCentreOnTheirRestingPlaces)
{
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    AdventureCombatEntity* rFlorentina = AddMember("Florentina", 1);
    rMei->SetFieldPortrait(Register("Mei", SolidImage(40, 40, 255, 0, 0)).c_str());
    rFlorentina->SetFieldPortrait(Register("Florentina", SolidImage(40, 40, 0, 255, 0)).c_str());
    PutAtHead(rMei);
    D().TurnPhase() = 1;
    D().PhaseTimer() = 30;

    BeginCanvas();
    UI()->Render();
    Readback tAlone;
    EXPECT_TRUE(IsRed(At(tAlone, 478.1f, 384.0f)));
    EXPECT_EQ(UI()->GetPartyPortraitList()->GetListSize(), 1);

    // An ally-targeting ability lists the other member beside the actor.
    UI()->BuildTargetList(rMei, 3);
    D().IsTargetting() = true;
    BeginCanvas();
    UI()->Render();
    Readback tPair;
    EXPECT_TRUE(IsRed(At(tPair, 546.4f, 384.0f)));
    EXPECT_TRUE(IsGreen(At(tPair, 421.4f, 384.0f)));
    EXPECT_FALSE(IsRed(At(tPair, 478.1f - 30.0f, 384.0f)));
}

TEST_F(CombatRenderTest, DyingEnemyFlashesWhiteThenFadesAsASilhouette)
{
    CombatDisplayPack* nRecord = static_cast<CombatDisplayPack*>(calloc(1, sizeof(CombatDisplayPack)));
    nRecord->rImage = SolidImage(120, 120, 255, 0, 0);
    std::unique_ptr<BirchBitmap> tOwner(nRecord->rImage);
    nRecord->mStartX = 600.0f;
    nRecord->mStartY = 300.0f;
    D().DyingEnemies()->AddElementAsTail("X", nRecord);
    D().PhaseTimer() = 30;

    struct Case
    {
        int mTimer;
        int mMinR, mMaxR, mMinG, mMaxG;
    };
    // Over a white clear colour the backdrop leaves 64; the silhouette is black.
    const Case cxCases[] = {
        { 0, 250, 255, 0, 5 },      // the image itself
        { 14, 250, 255, 240, 255 }, // nearly all white
        { 15, 0, 3, 0, 3 },         // black silhouette
        { 29, 58, 66, 58, 66 },     // faded back to the backdrop
    };
    for (const Case& c : cxCases) {
        D().EnemyDeathTimer() = c.mTimer;
        BeginCanvas(1.0f);
        UI()->Render();
        Readback tPixels;
        const Pixel p = At(tPixels, 660.0f, 360.0f);
        EXPECT_GE(p.r, c.mMinR) << c.mTimer;
        EXPECT_LE(p.r, c.mMaxR) << c.mTimer;
        EXPECT_GE(p.g, c.mMinG) << c.mTimer;
        EXPECT_LE(p.g, c.mMaxG) << c.mTimer;
        // Outside the shape only the backdrop.
        EXPECT_NEAR(At(tPixels, 100.0f, 100.0f).r, 64, 3) << c.mTimer;
    }
}

TEST_F(CombatRenderTest, PlayerPanelSlidesUpAndCellsFadeIn)
{
    BirchBitmap* rFrame = SolidImage(200, 100, 0, 255, 0);
    rFrame->SetOffset(0, 620);
    mLibrary->AddPath("Root/Images/AdventureUI/Combat/");
    mLibrary->AddPath("Root/Images/AdventureUI/Abilities/");
    mLibrary->RegisterPointer("Root/Images/AdventureUI/Combat/MainTopicFrames", rFrame, BirchBitmap::DeleteThis);
    mLibrary->RegisterPointer("Root/Images/AdventureUI/Abilities/Retreat", SolidImage(50, 50, 0, 0, 255),
                              BirchBitmap::DeleteThis);
    UI()->LoadRenderArt();
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    PutAtHead(rMei);
    D().HideBattlefield() = true;

    struct Case
    {
        int mMode, mTimer;
        bool mKeepCursor;
        bool mFrame, mRetreat;
    };
    const Case cxCases[] = {
        { 1, 0, false, false, false }, // still below the screen
        { 1, 30, false, true, false }, // up; the Retreat cell has not begun to fade in
        { 1, 60, false, true, true },  // every cell in
        { 2, 30, false, false, false }, // gone down again
        { 2, 30, true, true, true },   // a free action keeps it up
        { 0, 30, false, false, false }, // idle draws nothing
    };
    for (const Case& c : cxCases) {
        D().PlayerPanelMode() = c.mMode;
        D().PlayerPanelTimer() = c.mTimer;
        D().KeepCursor() = c.mKeepCursor;
        BeginCanvas();
        UI()->RenderPlayerPanel();
        Readback tPixels;
        EXPECT_EQ(IsGreen(At(tPixels, 100.0f, 660.0f)), c.mFrame) << c.mMode << " " << c.mTimer;
        EXPECT_EQ(IsBlue(At(tPixels, 473.0f, 710.0f)), c.mRetreat) << c.mMode << " " << c.mTimer;
    }
}

TEST_F(CombatRenderTest, WideTextIsSqueezedAroundItsCentre)
{
    bool tOwnsLibrary = false;
    if (!BirchFont::xFTLibrary) {
        ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
        tOwnsLibrary = true;
    }
    {
        BirchFont tFont;
        tFont.ConstructWith(cxTestFontPath, 16, cxFontPrecacheNearest);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, cxCanvasSide, cxCanvasSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, cxCanvasSide, cxCanvasSide);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        const char* cxText = "MMMMMMMMMMMMMMMMMMMM";
        const float tWidth = static_cast<float>(tFont.GetTextWidth(cxText));
        ASSERT_GT(tWidth, 120.0f);
        for (float tMax : { 100.0f, 1000.0f }) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            // Script text goes through "%s", so a stray '%' in it prints as itself.
            RenderTextToFit(&tFont, 128.0f, 128.0f, tMax, "%s", cxText);
            Readback tPixels;
            int tLeft = cxCanvasSide;
            int tRight = -1;
            for (int y = 0; y < cxCanvasSide; y++) {
                for (int x = 0; x < cxCanvasSide; x++) {
                    if (tPixels.At(x, y).r < 128) continue;
                    tLeft = std::min(tLeft, x);
                    tRight = std::max(tRight, x);
                }
            }
            const float tExpected = std::min(tMax, tWidth);
            EXPECT_LE(static_cast<float>(tRight - tLeft + 1), tExpected + 1.0f) << tMax;
            EXPECT_GE(static_cast<float>(tRight - tLeft + 1), tExpected - 8.0f) << tMax;
            EXPECT_NEAR((tLeft + tRight) / 2.0f, 128.0f, 4.0f) << tMax;
        }
    }
    if (tOwnsLibrary) {
        FT_Done_FreeType(BirchFont::xFTLibrary);
        BirchFont::xFTLibrary = nullptr;
    }
}

TEST_F(CombatRenderTest, OverlayBarSlidesAfterAHitAndIsCutOffNotSqueezed)
{
    AdventureCombatEntity* rWasp = AddEnemy("Wasp", 100);
    rWasp->SetHealth(50);
    struct Case
    {
        int mTicks;
        float mShown;
    };
    // The old value holds for 45 ticks, then slides in 30 with a quadratic ease-out.
    const Case cxCases[] = { { 0, 1.0f }, { 45, 1.0f }, { 60, 0.625f }, { 75, 0.5f }, { 200, 0.5f } };
    int tDone = 0;
    for (const Case& c : cxCases) {
        for (; tDone < c.mTicks; tDone++) rWasp->Update();
        EXPECT_FLOAT_EQ(rWasp->ComputeShownHealth(), c.mShown) << c.mTicks;
    }
    AdventureCombatEntity* rEmpty = MakeFighter("Empty", 0);
    std::unique_ptr<AdventureCombatEntity> tOwner(rEmpty);
    EXPECT_FLOAT_EQ(rEmpty->ComputeShownHealth(), 0.0f);

    // The fill drawn at timer 15 of the slide covers 62.5% of its 200 pixels.
    rWasp->SetHealth(100);
    rWasp->SetHealth(50);
    for (int i = 0; i < 60; i++) rWasp->Update();
    std::unique_ptr<BirchBitmap> tFrame(SolidImage(200, 20, 0, 0, 0));
    std::unique_ptr<BirchBitmap> tFill(SolidImage(200, 20, 0, 255, 0));
    std::unique_ptr<BirchBitmap> tClear(SolidImage(2, 2, 0, 0, 0));
    StatusIconPack tPack;
    tPack.rEnemyComboBar = tClear.get();
    tPack.rEnemyHealthBarFill = tFill.get();
    tPack.rEnemyHealthBarFrame = tClear.get();
    tPack.rEnemyHealthBarUnder = tClear.get();
    tPack.rStun = tClear.get();
    tPack.rUnderlay = tClear.get();
    tFrame.reset();
    ValueGuard<bool> tIconsGuard(AdventureCombatUI::xAreIconsValid);
    BirchFont tFont;
    for (bool tValid : { false, true }) {
        AdventureCombatUI::xAreIconsValid = tValid;
        BeginCanvas();
        rWasp->RenderStatOverlay(683.0f, 400.0f, &tFont, tPack);
        Readback tPixels;
        // The bar's left edge is x - 1 (half the 2-pixel frame); 62.5% of 200 is 125.
        EXPECT_EQ(IsGreen(At(tPixels, 700.0f, 410.0f)), tValid);
        EXPECT_EQ(IsGreen(At(tPixels, 800.0f, 410.0f)), tValid);
        EXPECT_FALSE(IsGreen(At(tPixels, 840.0f, 410.0f)));
    }
}

TEST_F(CombatRenderTest, StripAndPartyFramesDraw)
{
    mLibrary->AddPath("Root/Images/AdventureUI/Combat/");
    mLibrary->RegisterPointer("Root/Images/AdventureUI/Combat/AllyFrame", SolidImage(160, 20, 0, 255, 0), BirchBitmap::DeleteThis);
    UI()->LoadRenderArt();
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    AddMember("Florentina", 2);
    rMei->SetTurnPortrait(Register("MeiTurn", SolidImage(60, 60, 255, 0, 0)).c_str());
    PutAtHead(rMei);
    D().HideBattlefield() = true;
    struct Case
    {
        int mMode, mTimer;
        float mRedX;
        float mEmptyX;
    };
    // Still: slot 0 at 1286; sliding in from the right edge: at 1326 halfway.
    const Case cxCases[] = { { 0, 0, 1300.0f, 1250.0f }, { 1, 15, 1340.0f, 1300.0f } };
    for (const Case& c : cxCases) {
        D().TurnStripMode() = c.mMode;
        D().TurnStripSlideTimer() = c.mTimer;
        BeginCanvas();
        UI()->RenderTurnOrder();
        Readback tPixels;
        EXPECT_TRUE(IsRed(At(tPixels, c.mRedX, 36.0f))) << c.mMode;
        EXPECT_FALSE(IsRed(At(tPixels, c.mEmptyX, 36.0f))) << c.mMode;
        // Two frames for the members in slots 0 and 2, 23 apart, none below them.
        EXPECT_TRUE(IsGreen(At(tPixels, 80.0f, 10.0f)));
        EXPECT_TRUE(IsGreen(At(tPixels, 80.0f, 33.0f)));
        EXPECT_FALSE(IsGreen(At(tPixels, 80.0f, 52.0f)));
    }
}

} // namespace
} // namespace ktest
