// The combat screen's drawing read back with glReadPixels: solid-colour portraits and
// panel pieces stand in for the art, the whole canvas shrunk into the test window.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/combat/RenderTextToFit.h"
#include "adventure/combat/StatusIconPack.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/FontFixtures.h"
#include "present/images/BirchBitmap.h"
#include "support/GLContext.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstring>
#include <utility>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

// The flow state the drawing reads, set directly.
struct AdventureCombatUIDrawAccess
{
    // Borrowed. The accessors that return references point into this object, so assigning through
    // them changes the UI itself, and they are good only as long as it lives.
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
    // The lists are owned by the UI's smart pointers; callers may add to them but must not delete
    // them.
    BirchLinkedList* TurnOrder() { return rUI->mTurnOrder.get(); }
    int& TurnStripMode() { return rUI->mTurnStripMode; }
    int& TurnStripSlideTimer() { return rUI->mTurnStripSlideTimer; }
    BirchLinkedList* DyingEnemies() { return rUI->mDyingEnemies.get(); }
    bool& IsEnding() { return rUI->mIsEnding; }
    bool& IsVictory() { return rUI->mIsVictory; }
    int& EndingStage() { return rUI->mEndingStage; }
    int& EndingTimer() { return rUI->mEndingTimer; }
    int& DoctorBagChargesEarned() { return rUI->mDoctorBagChargesEarned; }
    BirchLinkedList* DropNames() { return rUI->mDropNames.get(); }
    BirchLinkedList* DropImages() { return rUI->mDropImages.get(); }
    int& EnemyActionTimer() { return rUI->mEnemyActionTimer; }
    int& IntroStage() { return rUI->mIntroStage; }
    int& CursorSlideTimer() { return rUI->mCursorSlideTimer; }
    void RestartCursorSlide() { rUI->RestartCursorSlide(); }
    // A reference to the image slot itself, so a test can plant its own picture there. The slot
    // keeps a bare pointer, and whoever plants one has to clear it before the picture goes.
    BirchBitmap*& DefeatLetter(int pIndex) { return rUI->rImages[AdventureCombatUI::cxFirstDefeatLetter + pIndex]; }
};

namespace ktest {
namespace {

// The caller owns the result and either hands it to the library with a deleter or keeps it in a
// unique_ptr. Alpha is full, so whatever transparency a test reads back comes from the drawing and
// not from the picture.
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

// The cases fit a fade that starts at tick 15 + 5 * (column + row) and gains 1/15 a tick. Cell (4,
// 2) starts at 45 and reaches 1.0 at 60. The result isn't capped above: cell (0, 0) at tick 60
// gives 45 / 15 = 3. State 2 is fully shown and state 0 hidden, whatever the timer.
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
        // A script's position far off the grid is far down the diagonals, never wrapped back.
        { INT32_MAX, INT32_MAX, 20, 1, 0.0f },
    };
    for (const Case& c : cxCases) {
        EXPECT_FLOAT_EQ(ComputeAlphaForIcon(c.mColumn, c.mRow, c.mTimer, c.mState), c.mAlpha)
            << c.mColumn << "," << c.mRow << " at " << c.mTimer;
    }
}

// Homes divide the 1366-wide canvas evenly: with three enemies the step is 1366 / 4 = 341.5. A
// slide halves that position into the right half, so 341.5 becomes 683 + 170.75 = 853.75, and the
// enemies keep their order from left to right.
TEST(CombatLayout, EnemyHomesSlidesAndPartyCentres)
{
    const float cxHomes[3] = { 341.5f, 683.0f, 1024.5f };
    const float cxSlides[3] = { 853.75f, 1024.5f, 1195.25f };
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeEnemyHomeX(i, 3), cxHomes[i]);
        EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeEnemySlideX(cxHomes[i]), cxSlides[i]);
    }
    // The last argument is how far the portrait has slid in: 1 is its resting place, 0 is -200,
    // off the left edge. One portrait rests at 35% of the width; with two, the first moves to 40%
    // and the second stands 125 to its left.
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
    // A letter starts at 15 + 8 * index and falls from -35 to 35 in 8 ticks, easing out: 4 ticks
    // in it has covered 1 - 0.5 * 0.5 = 0.75 of the 70, which is 17.5. Before its start the
    // function returns false but still writes -35.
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
    // The fade takes 60 ticks from 78, so 108 is halfway.
    EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeBannerAlpha(108, 6), 0.5f);
    EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeBannerAlpha(138, 6), 0.0f);
}

// Mode 0 stands still, 60 to the left for every further slot from 1286. Mode 1 brings the strip in
// from 1366 over 30 ticks, so slot 0 at tick 15 is halfway at 1326. Mode 2 moves an entry from its
// own start to its slot over 30 ticks: from 1226, tick 15 gives 1256.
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

// Adds a GL context, a saved GL state and a small canvas to the combat fixture. A test sets the
// flow state through D(), calls BeginCanvas, draws, and then constructs a Readback to take the
// pixels; the Readback has to come before the next BeginCanvas, which clears them.
class CombatRenderTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        mGL = GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << GLContext::Error();
        // Drops errors left by earlier work so they aren't blamed on this test. The count is
        // bounded because glGetError may go on reporting an error when the context is unusable.
        for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; i++) {
        }
        // Made only after the context is there, since saving GL state needs a current one.
        mGLState.emplace();
        mLibrary->AddPath("Root/Images/Test/Combat/");
        // No combat resources are loaded in these tests, so the flag is set by hand.
        D().ResourcesLoaded() = true;
    }
    void TearDown() override
    {
        // The GL state goes first, before the base fixture takes down what the test drew with. If
        // SetUp stopped at its assertion the optional is still empty and the reset does nothing.
        mGLState.reset();
        CombatTest::TearDown();
    }

    // An image under a test path, owned by the library.
    std::string Register(const char* pName, BirchBitmap* pImage)
    {
        const std::string tPath = std::string("Root/Images/Test/Combat/") + pName;
        // The library releases the picture through DeleteThis, so a registered picture must not
        // also sit in a unique_ptr.
        mLibrary->RegisterPointer(tPath.c_str(), pImage, BirchBitmap::DeleteThis);
        return tPath;
    }

    // The 1366 x 768 canvas squeezed into the 256-pixel window over a clear colour.
    void BeginCanvas(float pClear = 0.0f)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Top is 0 and bottom 768, so y grows downwards as in the UI's own coordinates.
        glOrtho(0.0, 1366.0, 768.0, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // One window pixel covers about 5.3 canvas units across and 3 down. Samples therefore have
        // to lie well inside a shape, not on its edge.
        glViewport(0, 0, cxCanvasSide, cxCanvasSide);
        // The state is set afresh for each canvas, because the drawing before it may have changed
        // blending, colour or texturing.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(pClear, pClear, pClear, 1.0f);
        glClearStencil(0);
        // The stencil is cleared along with the colour, or marks from an earlier draw could mask
        // the next one.
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    static Pixel At(const Readback& pPixels, float pX, float pY)
    {
        // Scales a canvas position down to a window pixel and cuts off the fraction: (683, 384)
        // reads pixel (128, 128).
        return pPixels.At(static_cast<int>(pX * cxCanvasSide / 1366.0f), static_cast<int>(pY * cxCanvasSide / 768.0f));
    }
    // Puts a party member at the head of the turn order.
    void PutAtHead(AdventureCombatEntity* pEntity)
    {
        // calloc leaves the rest of the record at zero or null; only the entity is filled in.
        CombatDisplayPack* nRecord = static_cast<CombatDisplayPack*>(calloc(1, sizeof(CombatDisplayPack)));
        nRecord->rEntity = pEntity;
        D().TurnOrder()->AddElementAsHead("X", nRecord);
    }

    // The accessor is a temporary holding one pointer, but what it returns refers to the UI, so
    // assignments such as D().PhaseTimer() = 30 last beyond the statement.
    AdventureCombatUIDrawAccess D() const { return AdventureCombatUIDrawAccess{ UI() }; }

    GLContext* mGL = nullptr;
    // Optional so that it can be filled after the context is acquired and emptied before the base
    // teardown.
    std::optional<GLStateScope> mGLState;
};

// The limits leave room for rounding but not for a half-faded colour: red at half strength over
// black reads about 128 and fails.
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
    // Matched by index with the names and colours above, so a portrait standing in another's place
    // fails.
    bool (*cxTests[3])(const Pixel&) = { IsRed, IsGreen, IsBlue };

    // The timer is put at 30 so the portraits are read at rest and not on their way.
    D().PhaseTimer() = 30;
    BeginCanvas();
    UI()->Render();
    Readback tHome;
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(cxTests[i](At(tHome, AdventureCombatUI::ComputeEnemyHomeX(i, 3), 384.0f))) << i;
    }
    // Away from the portraits only the darkened backdrop shows.
    EXPECT_EQ(tHome.At(5, 5).r, 0);

    // Only the turn phase changes; with the timer still at 30 the move to the right is already
    // complete.
    D().TurnPhase() = 1;
    BeginCanvas();
    UI()->Render();
    Readback tSlid;
    const float cxSlides[3] = { 853.75f, 1024.5f, 1195.25f };
    for (int i = 0; i < 3; i++) EXPECT_TRUE(cxTests[i](At(tSlid, cxSlides[i], 384.0f))) << i;
    // Red has left its home, so the portraits are moved and not drawn twice.
    EXPECT_FALSE(IsRed(At(tSlid, 341.5f, 384.0f)));
}

TEST_F(CombatRenderTest, PartyPortraitsCentreOnTheirRestingPlaces)
{
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    AdventureCombatEntity* rFlorentina = AddMember("Florentina", 1);
    rMei->SetFieldPortrait(Register("Mei", SolidImage(40, 40, 255, 0, 0)).c_str());
    rFlorentina->SetFieldPortrait(Register("Florentina", SolidImage(40, 40, 0, 255, 0)).c_str());
    // The head of the turn order is the one acting, and the acting member's portrait is shown even
    // without targets.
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
    // The target list alone isn't enough; this flag is set as well before the second portrait is
    // expected.
    D().IsTargetting() = true;
    BeginCanvas();
    UI()->Render();
    Readback tPair;
    EXPECT_TRUE(IsRed(At(tPair, 546.4f, 384.0f)));
    EXPECT_TRUE(IsGreen(At(tPair, 421.4f, 384.0f)));
    // The portraits are 40 wide, so one ends at 441.4 and the other begins at 526.4; 448.1 lies in
    // the gap between them.
    EXPECT_FALSE(IsRed(At(tPair, 478.1f - 30.0f, 384.0f)));
}

TEST_F(CombatRenderTest, DyingEnemyFlashesWhiteThenFadesAsASilhouette)
{
    CombatDisplayPack* nRecord = static_cast<CombatDisplayPack*>(calloc(1, sizeof(CombatDisplayPack)));
    nRecord->rImage = SolidImage(120, 120, 255, 0, 0);
    // The record only borrows the picture, so the test keeps it alive until the drawing is over.
    std::unique_ptr<BirchBitmap> tOwner(nRecord->rImage);
    // The picture covers 600 to 720 across and 300 to 420 down, which makes (660, 360) its middle.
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
        // Setting the timer directly draws single ticks: the first 15 whiten the picture and the
        // next 15 fade its silhouette. At 29 the fade is 14/15 done, so about 64 * 14 / 15 = 60
        // shows through.
        D().EnemyDeathTimer() = c.mTimer;
        // White, because over black a black silhouette would look the same as the darkened
        // backdrop.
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
    // The offset is the picture's place on the canvas: 0 to 200 across and 620 to 720 down, so
    // (100, 660) is inside it.
    rFrame->SetOffset(0, 620);
    mLibrary->AddPath("Root/Images/AdventureUI/Combat/");
    mLibrary->AddPath("Root/Images/AdventureUI/Abilities/");
    mLibrary->RegisterPointer("Root/Images/AdventureUI/Combat/MainTopicFrames", rFrame, BirchBitmap::DeleteThis);
    mLibrary->RegisterPointer("Root/Images/AdventureUI/Abilities/Retreat", SolidImage(50, 50, 0, 0, 255),
                              BirchBitmap::DeleteThis);
    // The art is looked up here, so the pictures have to be registered before this call.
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
    // The timer means opposite things in modes 1 and 2: at 30 the panel is fully up in the first
    // and fully down in the second. Reading both at the same tick tells them apart.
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
        // Retreat sits in column 3, row 2, at (447, 684) with its middle near (472, 709). By the
        // diagonal fade it starts at 15 + 5 * 5 = 40, so it is missing at tick 30 and full at 60.
        EXPECT_EQ(IsBlue(At(tPixels, 473.0f, 710.0f)), c.mRetreat) << c.mMode << " " << c.mTimer;
    }
}

TEST_F(CombatRenderTest, WideTextIsSqueezedAroundItsCentre)
{
    bool tOwnsLibrary = false;
    // The FreeType handle is shared by the whole program. It is started only if nobody has done
    // so, and only then shut down again at the end.
    if (!BirchFont::xFTLibrary) {
        ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
        tOwnsLibrary = true;
    }
    {
        // The inner block destroys the font before FT_Done_FreeType; a face must not outlive its
        // library.
        BirchFont tFont;
        tFont.ConstructWith(cxTestFontPath, 16, cxFontPrecacheNearest);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel here, so measured pixels compare directly with text widths.
        glOrtho(0.0, cxCanvasSide, cxCanvasSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, cxCanvasSide, cxCanvasSide);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        const char* cxText = "MMMMMMMMMMMMMMMMMMMM";
        const float tWidth = static_cast<float>(tFont.GetTextWidth(cxText));
        // Makes sure the text is wider than the 100 limit; otherwise the squeeze would go
        // untested.
        ASSERT_GT(tWidth, 120.0f);
        // 100 forces a squeeze, while 1000 is no limit and must leave the text at its natural
        // width.
        for (float tMax : { 100.0f, 1000.0f }) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            // Script text goes through "%s", so a stray '%' in it prints as itself.
            RenderTextToFit(&tFont, 128.0f, 128.0f, tMax, "%s", cxText);
            Readback tPixels;
            // Starting values turned inside out: if nothing is drawn the width comes to -1 - 256 +
            // 1 = -256 and the lower check fails.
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
            // The 8 pixels allow for the blank margins of the outer letters and for edge pixels
            // darker than 128.
            EXPECT_GE(static_cast<float>(tRight - tLeft + 1), tExpected - 8.0f) << tMax;
            EXPECT_NEAR((tLeft + tRight) / 2.0f, 128.0f, 4.0f) << tMax;
        }
    }
    if (tOwnsLibrary) {
        FT_Done_FreeType(BirchFont::xFTLibrary);
        BirchFont::xFTLibrary = nullptr;
    }
}

// The plate's number ends on the health kept, whatever the maximum, and slides between
// the old and the new value without passing either: the wasp's 30 once read 3 for 4.
TEST_F(CombatRenderTest, OverlayNumberEndsOnTheHealthKept)
{
    for (int tMax : { 30, 7, 100, 113 }) {
        AdventureCombatEntity* rFoe = MakeFighter("Foe", tMax);
        std::unique_ptr<AdventureCombatEntity> tOwner(rFoe);
        // Runs through every drop from a higher to a lower value, down to 0, because a rounding
        // slip may show for only a few pairs.
        for (int tFrom = tMax; tFrom > 0; tFrom--) {
            for (int tTo = tFrom - 1; tTo >= 0; tTo--) {
                rFoe->SetHealth(tFrom);
                // 80 updates outlast the 45 of holding and 30 of sliding, so the number has
                // settled on tFrom before the next hit.
                for (int i = 0; i < 80; i++) rFoe->Update();
                rFoe->SetHealth(tTo);
                for (int i = 0; i < 80; i++) {
                    rFoe->Update();
                    const int32_t tShown = rFoe->ComputeShownHealthNumber();
                    // Checked on each update, since a number could overshoot on the way and still
                    // end correctly.
                    ASSERT_TRUE(tShown <= tFrom && tShown >= tTo) << tFrom << " -> " << tTo << " of " << tMax << " reads " << tShown;
                }
                // The end has to be exact, not just within the range.
                ASSERT_EQ(rFoe->ComputeShownHealthNumber(), tTo) << tFrom << " -> " << tTo << " of " << tMax;
            }
        }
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
    // The ticks in the table count from the hit, so updates run on from the case before instead of
    // starting over. At 60 the slide is half done: 1 - 0.5 * 0.75 = 0.625.
    int tDone = 0;
    for (const Case& c : cxCases) {
        for (; tDone < c.mTicks; tDone++) rWasp->Update();
        EXPECT_FLOAT_EQ(rWasp->ComputeShownHealth(), c.mShown) << c.mTicks;
    }
    // With a maximum of 0 there is no fraction to take; the share shown has to be 0.
    AdventureCombatEntity* rEmpty = MakeFighter("Empty", 0);
    std::unique_ptr<AdventureCombatEntity> tOwner(rEmpty);
    EXPECT_FLOAT_EQ(rEmpty->ComputeShownHealth(), 0.0f);

    // The fill drawn at timer 15 of the slide covers 62.5% of its 200 pixels.
    rWasp->SetHealth(100);
    // Healing to 100 and dropping to 50 repeats the same slide; the 60 updates are 45 of holding
    // and 15 of sliding.
    rWasp->SetHealth(50);
    for (int i = 0; i < 60; i++) rWasp->Update();
    std::unique_ptr<BirchBitmap> tFrame(SolidImage(200, 20, 0, 0, 0));
    std::unique_ptr<BirchBitmap> tFill(SolidImage(200, 20, 0, 255, 0));
    std::unique_ptr<BirchBitmap> tClear(SolidImage(2, 2, 0, 0, 0));
    // The pack borrows its pictures. The other pieces get a tiny black one, so the green read back
    // can only come from the fill.
    StatusIconPack tPack;
    tPack.rEnemyComboBar = tClear.get();
    tPack.rEnemyHealthBarFill = tFill.get();
    tPack.rEnemyHealthBarFrame = tClear.get();
    tPack.rEnemyHealthBarUnder = tClear.get();
    tPack.rStun = tClear.get();
    tPack.rUnderlay = tClear.get();
    tFrame.reset();
    // The flag is static and would leak into later tests; the guard puts the old value back.
    ValueGuard<bool> tIconsGuard(AdventureCombatUI::xAreIconsValid);
    BirchFont tFont;
    // With the flag false the bar has to be missing altogether, even though the pack is filled in.
    for (bool tValid : { false, true }) {
        AdventureCombatUI::xAreIconsValid = tValid;
        BeginCanvas();
        rWasp->RenderStatOverlay(683.0f, 400.0f, &tFont, tPack);
        Readback tPixels;
        // The bar's left edge is x - 1 (half the 2-pixel frame); 62.5% of 200 is 125.
        EXPECT_EQ(IsGreen(At(tPixels, 700.0f, 410.0f)), tValid);
        EXPECT_EQ(IsGreen(At(tPixels, 800.0f, 410.0f)), tValid);
        // The fill runs from 682 to 682 + 125 = 807, so 800 is green and 840 isn't; a full bar
        // would reach 882 and cover both.
        EXPECT_FALSE(IsGreen(At(tPixels, 840.0f, 410.0f)));
    }
}

TEST_F(CombatRenderTest, StripAndPartyFramesDraw)
{
    mLibrary->AddPath("Root/Images/AdventureUI/Combat/");
    mLibrary->RegisterPointer("Root/Images/AdventureUI/Combat/AllyFrame", SolidImage(160, 20, 0, 255, 0), BirchBitmap::DeleteThis);
    UI()->LoadRenderArt();
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    // Slot 1 is left empty on purpose: the frame for slot 2 has to move up under the first one.
    AddMember("Florentina", 2);
    rMei->SetTurnPortrait(Register("MeiTurn", SolidImage(60, 60, 255, 0, 0)).c_str());
    PutAtHead(rMei);
    D().HideBattlefield() = true;
    struct Case
    {
        int mMode, mTimer;
        float mRedX;
        // A place that must not be red. For the sliding case it is 1300, which is red at rest, so
        // a strip that ignored the slide would fail.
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
        // With 23 between frames a third would cover this spot.
        EXPECT_FALSE(IsGreen(At(tPixels, 80.0f, 52.0f)));
    }
}

TEST(CombatLayout, VictoryLettersExperienceFillAndDoctorBagText)
{
    // "V" once the reveal passes 0.30 of 35 ticks, a letter every further 0.08.
    const int cxLetters[][2] = { { 10, 0 }, { 11, 1 }, { 14, 2 }, { 30, 7 }, { 31, 8 }, { 35, 8 } };
    for (const auto& c : cxLetters) EXPECT_EQ(AdventureCombatUI::ComputeVictoryLetters(c[0]), c[1]) << c[0];

    struct BagCase
    {
        int mCurrent, mMax, mEarned;
        float mFill;
        const char* mText;
    };
    // The gain is counted in with the square of the fill: at 0.5, 20 * 0.25 = 5 has moved over, so
    // 10 becomes 15 and 15 is still to come. The sum stops at the maximum, so 95 + 20 shows 100,
    // and the bracket disappears once nothing is left to add.
    const BagCase cxBags[] = {
        { 10, 100, 20, 0.0f, "10 / 100 (+20)" },
        { 10, 100, 20, 0.5f, "15 / 100 (+15)" },
        { 10, 100, 20, 1.0f, "30 / 100" },
        { 95, 100, 20, 1.0f, "100 / 100" },
        // A full bag shows no gain, whatever was earned.
        { 100, 100, 20, 0.0f, "100 / 100" },
    };
    for (const BagCase& c : cxBags) {
        char tText[64];
        AdventureCombatUI::ComposeDoctorBagText(c.mCurrent, c.mMax, c.mEarned, c.mFill, tText, sizeof(tText));
        EXPECT_STREQ(tText, c.mText) << c.mCurrent << " " << c.mFill;
    }

    // Levels 100 experience apart: a quarter into level 0, halfway into level 1, the
    // top of a level (which still counts as that level), and past the last level.
    int32_t tSaved[AdventureCombatEntity::cxMaxLevel];
    // The experience table is shared by the whole program, so it is copied out before being
    // overwritten.
    memcpy(tSaved, AdventureCombatEntity::xExperienceTable, sizeof(tSaved));
    for (int32_t& rStep : AdventureCombatEntity::xExperienceTable) rStep = 100;
    const std::pair<int32_t, float> cxFills[] = { { 0, 0.0f }, { 25, 0.25f }, { 150, 0.5f }, { 200, 1.0f }, { INT32_MAX, 1.0f } };
    for (const auto& c : cxFills) EXPECT_FLOAT_EQ(AdventureCombatUI::ComputeExperienceFill(c.first), c.second) << c.first;
    // The checks above don't stop the test when they fail, so the table is put back in that case
    // too.
    memcpy(AdventureCombatEntity::xExperienceTable, tSaved, sizeof(tSaved));
}

TEST(CombatLayout, ResistanceTextsAndColours)
{
    struct Case
    {
        float mMultiplier;
        const char* mText;
        float mR, mG, mB;
    };
    // 1.001 still counts as neutral and stays white, so a tiny rounding error doesn't tint the
    // text. Below 1 the colours lean to green, above 1 to orange and then red; 0 gets a word of
    // its own instead of a number.
    const Case cxCases[] = {
        { 1.0f, "100", 1.0f, 1.0f, 1.0f },    { 1.001f, "100", 1.0f, 1.0f, 1.0f }, { 0.0f, "Immune", 0.5f, 0.5f, 1.0f },
        { 0.25f, "25", 0.3f, 1.0f, 0.3f },    { 0.5f, "50", 0.3f, 1.0f, 0.3f },    { 0.7f, "70", 0.65f, 1.0f, 0.55f },
        { 1.2f, "120", 1.0f, 0.75f, 0.3f },   { 1.5f, "150", 1.0f, 0.75f, 0.3f },  { 2.0f, "200", 1.0f, 0.45f, 0.45f },
    };
    for (const Case& c : cxCases) {
        char tText[32];
        const KestrelColor tColour = AdventureCombatUI::ComputeResistanceText(c.mMultiplier, tText, sizeof(tText));
        EXPECT_STREQ(tText, c.mText);
        EXPECT_FLOAT_EQ(tColour.r, c.mR) << c.mText;
        EXPECT_FLOAT_EQ(tColour.g, c.mG) << c.mText;
        EXPECT_FLOAT_EQ(tColour.b, c.mB) << c.mText;
    }
}

bool IsYellow(const Pixel& p) { return p.r > 200 && p.g > 200 && p.b < 60; }
// The lower limit is looser than for the other colours, so a picture that is still fading in
// counts: 60% of 255 is 153.
bool IsMagenta(const Pixel& p) { return p.r > 150 && p.b > 150 && p.g < 60; }

// Every victory piece gets its own colour, so one pixel tells which piece is there. SetUp puts the
// UI into a won fight, and Draw then picks the stage and tick to look at.
class VictoryRenderTest : public CombatRenderTest
{
protected:
    void SetUp() override
    {
        CombatRenderTest::SetUp();
        mLibrary->AddPath("Root/Images/AdventureUI/Victory/");
        Victory("BannerBig", SolidImage(400, 100, 255, 0, 0), 300, 220);
        Victory("Banner", SolidImage(1366, 80, 0, 255, 0), 0, 0);
        Victory("ExpBack", SolidImage(400, 100, 0, 0, 255), 500, 100);
        Victory("MenuBack", SolidImage(200, 60, 255, 255, 0), 350, 200);
        Victory("DoctorBarBack", SolidImage(300, 40, 255, 0, 255), 300, 690);
        // Has to follow the five registrations above, because this is where the art is looked up.
        UI()->LoadRenderArt();
        // Two members in slots 0 and 1 give two cards; the other slots stay empty.
        AddMember("Mei", 0);
        AddMember("Zev", 1);
        D().HideBattlefield() = true;
        D().IsEnding() = true;
        D().IsVictory() = true;
        AdventureInventory* rInventory = AdventureInventory::Fetch();
        ASSERT_NE(rInventory, nullptr);
        // The bag panel is drawn only for a bag that can hold something.
        rInventory->SetDoctorBagMaxCharges(100);
    }
    void Victory(const char* pName, BirchBitmap* pImage, int pX, int pY)
    {
        pImage->SetOffset(pX, pY);
        mLibrary->RegisterPointer((std::string("Root/Images/AdventureUI/Victory/") + pName).c_str(), pImage,
                                  BirchBitmap::DeleteThis);
    }
    Readback Draw(int pStage, int pTimer)
    {
        // Nothing is updated between setting the stage and drawing, so the picture shows exactly
        // the stage and tick asked for.
        D().EndingStage() = pStage;
        D().EndingTimer() = pTimer;
        BeginCanvas();
        UI()->Render();
        return Readback();
    }
};

TEST_F(VictoryRenderTest, BannerRevealsThenShrinksAway)
{
    // Stage 2 at 14 of 35 ticks: the left 40% of the big banner.
    Readback tReveal = Draw(2, 14);
    // The banner covers 300 to 700, and 40% of its 400 ends at 460: 380 is shown, 620 isn't yet.
    EXPECT_TRUE(IsRed(At(tReveal, 380.0f, 270.0f)));
    EXPECT_FALSE(IsRed(At(tReveal, 620.0f, 270.0f)));
    EXPECT_FALSE(IsGreen(At(tReveal, 683.0f, 40.0f)));

    // Stage 4 at 6 of 15 ticks: the left 40% cut away, the small banner 60.6 above its place.
    Readback tShrink = Draw(4, 6);
    EXPECT_FALSE(IsRed(At(tShrink, 380.0f, 270.0f)));
    EXPECT_TRUE(IsRed(At(tShrink, 620.0f, 270.0f)));
    // The small banner is 80 high; raised by 60.6 its lower edge is at 19.4, so y = 8 hits it and
    // y = 40 doesn't.
    EXPECT_TRUE(IsGreen(At(tShrink, 683.0f, 8.0f)));
    EXPECT_FALSE(IsGreen(At(tShrink, 683.0f, 40.0f)));

    // Stages 0 and 1 darken only; the backdrop over black stays black.
    Readback tDark = Draw(1, 10);
    EXPECT_FALSE(IsRed(At(tDark, 380.0f, 270.0f)));
    EXPECT_FALSE(IsGreen(At(tDark, 683.0f, 8.0f)));
}

TEST_F(VictoryRenderTest, CardsSlideInOneAfterAnotherWithLootAndBag)
{
    // Stage 5 at 15 ticks: card 0 in place (moved 171), card 1 a quarter of the way (moved 555).
    Readback tSliding = Draw(5, 15);
    EXPECT_TRUE(IsGreen(At(tSliding, 683.0f, 40.0f)));
    // Card 0 begins at 500 + 171 = 671, which puts 700 inside it.
    EXPECT_TRUE(IsBlue(At(tSliding, 700.0f, 150.0f)));
    EXPECT_FALSE(IsBlue(At(tSliding, 700.0f, 294.0f)));
    // Card 1 lies 144 lower and has come only as far as 500 + 555 = 1055, so it is seen at 1100
    // but not yet at 700.
    EXPECT_TRUE(IsBlue(At(tSliding, 1100.0f, 294.0f)));
    // Slots 2 and 3 are empty: no cards below.
    EXPECT_FALSE(IsBlue(At(tSliding, 1100.0f, 438.0f)));
    EXPECT_TRUE(IsYellow(At(tSliding, 450.0f, 230.0f)));
    EXPECT_TRUE(IsMagenta(At(tSliding, 450.0f, 710.0f)));

    // At its start the loot panel is still off to the left and the bag panel 300 lower.
    Readback tStart = Draw(5, 0);
    EXPECT_FALSE(IsYellow(At(tStart, 450.0f, 230.0f)));
    EXPECT_FALSE(IsBlue(At(tStart, 700.0f, 150.0f)));
    // 300 lower puts the panel's top at 990, below the 768-high canvas.
    EXPECT_FALSE(IsMagenta(At(tStart, 450.0f, 710.0f)));

    // A bag that holds nothing draws no panel.
    AdventureInventory::Fetch()->SetDoctorBagMaxCharges(0);
    Readback tNoBag = Draw(6, 0);
    // The card is still there, so the missing panel is down to the empty bag and not to the stage.
    EXPECT_TRUE(IsBlue(At(tNoBag, 700.0f, 150.0f)));
    EXPECT_FALSE(IsMagenta(At(tNoBag, 450.0f, 710.0f)));
}

TEST_F(VictoryRenderTest, LootAppearsOneDropAtATime)
{
    BirchBitmap* rStinger = SolidImage(80, 80, 255, 0, 255);
    // Two drops share this one picture and the list only borrows it, so it is owned here once.
    std::unique_ptr<BirchBitmap> tOwner(rStinger);
    for (const char* rName : { "Stinger", "Wing", "Nothing" }) {
        char* nName = nullptr;
        ResetString(nName, rName);
        D().DropNames()->AddElementAsTail(rName, nName);
    }
    D().DropImages()->AddElementAsTail("Stinger", rStinger);
    D().DropImages()->AddElementAsTail("Wing", rStinger);
    // The address of xDummyPtr stands for a drop without a picture; the drawing has to recognise
    // it and not treat it as a bitmap.
    D().DropImages()->AddElementAsTail("Nothing", &AdventureCombatEntity::xDummyPtr);

    struct Case
    {
        int mTimer;
        bool mFirst, mSecond;
    };
    // Each drop fades in over 30 ticks, 30 after the one before; one without an image never shows.
    const Case cxCases[] = { { 0, false, false }, { 25, true, false }, { 55, true, true } };
    for (const Case& c : cxCases) {
        Readback tPixels = Draw(9, c.mTimer);
        EXPECT_EQ(IsMagenta(At(tPixels, 353.0f, 400.0f)), c.mFirst) << c.mTimer;
        // Drops are 45 apart down the panel. At tick 55 the second is 25 ticks into the fade it
        // began at 30, strong enough for IsMagenta.
        EXPECT_EQ(IsMagenta(At(tPixels, 353.0f, 445.0f)), c.mSecond) << c.mTimer;
        EXPECT_FALSE(IsMagenta(At(tPixels, 353.0f, 490.0f))) << c.mTimer;
    }
    // Stage 10 shows every drop at once.
    Readback tAll = Draw(10, 0);
    EXPECT_TRUE(IsMagenta(At(tAll, 353.0f, 445.0f)));
}

TEST_F(CombatRenderTest, InspectionListsEveryoneAndHighlightsTheCursor)
{
    mLibrary->AddPath("Root/Images/AdventureUI/CombatInsp/");
    mLibrary->RegisterPointer("Root/Images/AdventureUI/CombatInsp/CharacterBack", SolidImage(300, 56, 255, 255, 255),
                              BirchBitmap::DeleteThis);
    BirchBitmap* rInset = SolidImage(100, 90, 0, 255, 0);
    // The first inset covers 10 to 100 down; a second group is drawn 105 lower, hence the samples
    // at 50, 155 and 260.
    rInset->SetOffset(1000, 10);
    mLibrary->RegisterPointer("Root/Images/AdventureUI/CombatInsp/EffectInset", rInset, BirchBitmap::DeleteThis);
    // The alias has to exist before LoadRenderArt, which looks the font up by that name.
    mLibrary->RegisterFontAlias("Combat Test Font", "Adventure Combat Main");
    UI()->LoadRenderArt();
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    AddMember("Zev", 2);
    AddEnemy("Wasp");
    D().HideBattlefield() = true;

    // Two effects of one name and duration share a group; a third of another duration starts a second.
    for (int i = 0; i < 3; i++) {
        // calloc zeroes the fields not set below.
        CombatEffectPack* nEffect = static_cast<CombatEffectPack*>(calloc(1, sizeof(CombatEffectPack)));
        CopyBounded(nEffect->mSourceName, sizeof(nEffect->mSourceName), i < 2 ? "Rally" : "rally");
        nEffect->mCode = i;
        nEffect->mStrength = 5;
        nEffect->mDuration = i < 2 ? 3 : 2;
        rMei->GetEffectList()->AddElementAsTail("X", nEffect);
    }

    UI()->ActivateInspection();
    // Two members and one enemy. Rows are 62 apart, so the samples at 30, 92 and 154 hit the three
    // and 216 lies where a fourth would be.
    ASSERT_EQ(UI()->GetInspectionEntryCount(), 3);
    BeginCanvas();
    UI()->Render();
    Readback tPixels;
    // The cursor's row is white, the others grey; over the 0.8 black cover.
    EXPECT_GT(At(tPixels, 150.0f, 30.0f).r, 240);
    EXPECT_NEAR(At(tPixels, 150.0f, 92.0f).r, 128, 4);
    EXPECT_NEAR(At(tPixels, 150.0f, 154.0f).r, 128, 4);
    EXPECT_EQ(At(tPixels, 150.0f, 216.0f).r, 0);
    // Two effect groups, one inset each.
    EXPECT_TRUE(IsGreen(At(tPixels, 1050.0f, 50.0f)));
    EXPECT_TRUE(IsGreen(At(tPixels, 1050.0f, 155.0f)));
    EXPECT_FALSE(IsGreen(At(tPixels, 1050.0f, 260.0f)));

    UI()->DeactivateInspection();
    BeginCanvas();
    UI()->Render();
    Readback tClosed;
    // The same spot was white while the inspection was open, so closing it has to remove the
    // drawing.
    EXPECT_EQ(At(tClosed, 150.0f, 30.0f).r, 0);
}

TEST_F(CombatRenderTest, CombatItemsFillTheirCellsOnlyAtTheTopLevel)
{
    mLibrary->AddPath("Root/Images/AdventureUI/Abilities/");
    // The white backing makes an empty cell easy to tell: if a backing were drawn there, red would
    // not read 0.
    mLibrary->RegisterPointer("Root/Images/AdventureUI/Abilities/BackGrey", SolidImage(50, 50, 255, 255, 255),
                              BirchBitmap::DeleteThis);
    UI()->LoadRenderArt();
    AdventureCombatEntity* rMei = AddMember("Mei", 0);
    PutAtHead(rMei);
    D().HideBattlefield() = true;
    D().PlayerPanelMode() = 1;
    // Late enough for the item cells: cell 10 is column 0, row 2, and starts to fade in at 15 + 5
    // * 2 = 25.
    D().PlayerPanelTimer() = 60;

    // Worn gear belongs to its wearer.
    AdventureItem* tBomb = new AdventureItem();
    tBomb->SetName("Bomb");
    AdventureCombatAction* nBlast = new AdventureCombatAction();
    nBlast->SetName("Blast");
    nBlast->SetMainImg(Register("Blast", SolidImage(50, 50, 255, 0, 0)).c_str());
    tBomb->RegisterAction(nBlast);
    tBomb->SetMaxCharges(2);
    tBomb->SetCharges(1);
    rMei->EquipItemA(tBomb);

    BeginCanvas();
    UI()->RenderPlayerPanel();
    Readback tReady;
    // Cell 10 holds the bomb; cell 11 (no second item) stays empty.
    EXPECT_TRUE(IsRed(At(tReady, 284.0f, 710.0f)));
    EXPECT_EQ(At(tReady, 347.0f, 710.0f).r, 0);

    // Out of charges: greyed and covered, still there.
    tBomb->SetCharges(0);
    BeginCanvas();
    UI()->RenderPlayerPanel();
    Readback tSpent;
    const Pixel p = At(tSpent, 284.0f, 710.0f);
    EXPECT_GT(p.r, 20);
    // Between the two limits the cell is dimmed but not gone, unlike an empty cell, which reads 0.
    EXPECT_LT(p.r, 100);

    // Inside a sublist the cell is an ordinary one: no item.
    BirchLinkedList tSublist(false);
    // An entry on this stack is what tells the panel that a sublist is open.
    UI()->GetSubmenuStack()->AddElementAsTail("X", &tSublist);
    // Charged again, so the blank cell below can only come from the open sublist.
    tBomb->SetCharges(1);
    BeginCanvas();
    UI()->RenderPlayerPanel();
    Readback tInside;
    EXPECT_EQ(At(tInside, 284.0f, 710.0f).r, 0);
    // The stack points at a local list, so it must be emptied before that list goes out of scope.
    UI()->GetSubmenuStack()->ClearList();
}

// The enemy whose action is under way blinks: dimmed for 7 of every 15 ticks of its
// first 30, then steady.
TEST_F(CombatRenderTest, ActingEnemyBlinksWhileItActs)
{
    AdventureCombatEntity* rWasp = MakeFighter("Wasp", 50);
    rWasp->SetFieldPortrait(Register("Wasp", SolidImage(60, 60, 255, 0, 0)).c_str());
    UI()->RegisterEnemyCharacter(rWasp);
    PutAtHead(rWasp);
    // Together with the head of the turn order, these three values place the UI at the first tick
    // of the enemy's action.
    D().TurnPhase() = 3;
    D().IntroStage() = 2;
    D().EnemyActionTimer() = 0;
    // One enemy at rest during an enemy's turn stands at 1024.5.
    const float cxX = AdventureCombatUI::ComputeEnemySlideX(AdventureCombatUI::ComputeEnemyHomeX(0, 1));
    std::string tSeen;
    // 40 ticks take in the 30 of blinking and 10 of steady light after them.
    for (int tTick = 0; tTick < 40; tTick++) {
        BeginCanvas();
        UI()->Render();
        Readback tPixels;
        const int tRed = At(tPixels, cxX, 384.0f).r;
        // Only two brightnesses are allowed, full or about 40%; anything between would mean a fade
        // and not a blink.
        EXPECT_TRUE(tRed > 240 || (tRed > 90 && tRed < 115)) << tTick << ": " << tRed;
        tSeen += tRed > 240 ? 'L' : 'D';
        // Advances after the drawing, so letter n of tSeen belongs to tick n of the action.
        UI()->UpdateField();
    }
    // 7 dim and 8 light, twice over, then 10 light.
    EXPECT_EQ(tSeen, "DDDDDDDLLLLLLLLDDDDDDDLLLLLLLLLLLLLLLLLL");
}

// The six defeat letters stand at their own images' places.
TEST_F(CombatRenderTest, DefeatLettersStandAtTheirOwnPlaces)
{
    // Keeps the letters alive while the UI's image slots point at them.
    std::vector<std::unique_ptr<BirchBitmap>> tLetters;
    for (int i = 0; i < 6; i++) {
        tLetters.emplace_back(SolidImage(40, 40, 255, 0, 0));
        tLetters.back()->SetOffset(100 + 200 * i, 600);
        D().DefeatLetter(i) = tLetters.back().get();
    }
    D().IsEnding() = true;
    D().IsVictory() = false;
    D().EndingStage() = 3;
    D().EndingTimer() = 0;
    BeginCanvas();
    UI()->RenderDefeatScreen();
    Readback tPixels;
    for (int i = 0; i < 6; i++) {
        // Sampled 20 in from the corner, the middle of a 40 by 40 letter.
        EXPECT_TRUE(IsRed(At(tPixels, 120.0f + 200.0f * i, 620.0f))) << i;
        // These spots are far above the pictures' own row, so red here would mean the letters were
        // laid out by some other rule than their offsets.
        EXPECT_FALSE(IsRed(At(tPixels, 403.0f + 100.0f * i, 354.0f))) << i;
    }
    // Clears the borrowed pointers before the vector frees the letters.
    for (int i = 0; i < 6; i++) D().DefeatLetter(i) = nullptr;
}

// The grid cursor slides from where it is drawn: a move in the middle of a slide
// carries on from there instead of jumping back to a cell.
TEST_F(CombatRenderTest, GridCursorSlidesFromWhereItIsDrawn)
{
    mLibrary->AddPath("Root/Images/AdventureUI/Abilities/");
    mLibrary->RegisterPointer("Root/Images/AdventureUI/Abilities/Select", SolidImage(50, 50, 255, 0, 0), BirchBitmap::DeleteThis);
    UI()->LoadRenderArt();
    PutAtHead(AddMember("Mei", 0));
    D().HideBattlefield() = true;
    D().PlayerPanelMode() = 1;
    D().PlayerPanelTimer() = 60;
    // Cells are 63 apart across and 61 down from (258, 562); the cursor's middle is 25 in.
    auto CursorAt = [this](float pX, float pY) {
        BeginCanvas();
        UI()->RenderPlayerPanel();
        Readback tPixels;
        return IsRed(At(tPixels, pX + 25.0f, pY + 25.0f));
    };
    UI()->SetCommandCursor(0);
    // 4 is the end of a slide, so the cursor stands on cell 0.
    D().CursorSlideTimer() = 4;
    ASSERT_TRUE(CursorAt(258.0f, 562.0f));

    // To cell 2: halfway after 2 of its 4 ticks.
    UI()->SetCommandCursor(2);
    // The start of the new slide is taken from where the cursor is drawn at this moment, so the
    // timer must still hold the old slide's value when this is called.
    D().RestartCursorSlide();
    EXPECT_TRUE(CursorAt(258.0f, 562.0f));
    D().CursorSlideTimer() = 2;
    // Cell 2 is at 258 + 2 * 63 = 384, and halfway there from 258 is 321.
    EXPECT_TRUE(CursorAt(321.0f, 562.0f));

    // On to cell 7 from there: it starts at (321, 562), not at cell 2 or cell 7.
    UI()->SetCommandCursor(7);
    // Called in the middle of the slide, which is the case this test is for.
    D().RestartCursorSlide();
    D().CursorSlideTimer() = 0;
    EXPECT_TRUE(CursorAt(321.0f, 562.0f));
    // The cursor at 321 covers up to 371, and the sample for 384 is taken at 409, so the two
    // places can't be confused.
    EXPECT_FALSE(CursorAt(384.0f, 562.0f));
    D().CursorSlideTimer() = 4;
    // Five cells to a row put cell 7 in column 2, row 1: 258 + 126 = 384 and 562 + 61 = 623.
    EXPECT_TRUE(CursorAt(384.0f, 623.0f));
}

} // namespace
} // namespace ktest
