// The adventure level's frame steps drawn under a real GL context and read back:
// the two actor passes, actor depth and the map screen frame, map objects, ladders
// on the map's edge, and the script fade by pass.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/ClimbablePackage.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/PerMapAnimation.h"
#include "adventure/field/TilemapActor.h"
#include "core/math/KestrelColor.h"
#include "present/images/BirchBitmap.h"
#include "support/GLContext.h"
#include "world/entities/EntityManager.h"

#include "AdventureLevelFixture.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Side of the square test canvas. The viewport, the projection and the row flip in Read all depend
// on it, and the pixel positions in the tests are chosen for 64.
constexpr int cxSide = 64;

// A pixel as the tests compare it, without alpha. The channels are int so that a failed check
// prints numbers, where uint8_t would stream as characters.
struct RGB
{
    int r, g, b;
    bool operator==(const RGB& pOther) const { return r == pOther.r && g == pOther.g && b == pOther.b; }
};
std::ostream& operator<<(std::ostream& pStream, const RGB& pPixel)
{
    return pStream << pPixel.r << "," << pPixel.g << "," << pPixel.b;
}
// The clear colour set in SetUp, so a pixel that reads grey was not drawn on.
const RGB cxGrey = {50, 50, 50};
const RGB cxRed = {255, 0, 0};
const RGB cxBlue = {0, 0, 255};

// Fixture that draws single render steps of the level into a 64 x 64 view and reads pixels back.
// SetUp gets a GL context, sets a projection with one unit per pixel and the origin at the top
// left, and starts with a level without objects. Tests add actors, chests, ladders, layers or
// animations, run update steps by hand, call one render method and compare pixels or the stored
// values. The fixture owns the bitmaps; the library, the actors and the level hold plain pointers
// to them.
class AdventureLevelRender : public ktest::AdventureLevelTest
{
protected:
    void SetUp() override
    {
        ktest::AdventureLevelTest::SetUp();
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        // Created once a context exists and before the calls below change any GL state; TearDown
        // drops it last.
        mGLState.emplace();
        glViewport(0, 0, cxSide, cxSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom and top are swapped so that y grows downwards, as in the level's own coordinates.
        glOrtho(0.0, cxSide, cxSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Drawing order alone decides what is visible unless a test turns the depth test on
        // itself.
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The sizes matter: red is one 16-pixel tile, blue is two tiles high, which the open chest
        // needs.
        mRed = Solid(16, 16, 255, 0, 0);
        mBlue = Solid(16, 32, 0, 0, 255);
        ParseObjects({});
    }
    void TearDown() override
    {
        glLoadIdentity();
        // The base fixture is taken down while the bitmaps still exist, because the library holds
        // pointers to them. The bitmaps go next, and the GL state scope last.
        ktest::AdventureLevelTest::TearDown();
        mImages.clear();
        mGLState.reset();
    }
    // Makes an opaque image of one colour. The bitmap belongs to mImages and the returned pointer
    // is good until TearDown; later additions to the vector do not move the bitmap itself.
    BirchBitmap* Solid(int pW, int pH, uint8_t pR, uint8_t pG, uint8_t pB)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW * pH * 4));
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = pR;
            tPixels[i + 1] = pG;
            tPixels[i + 2] = pB;
            tPixels[i + 3] = 255;
        }
        mImages.emplace_back(new BirchBitmap(tPixels.data(), pW, pH));
        return mImages.back().get();
    }
    // An actor facing south whose standing frame is the image, registered with the entity manager.
    TilemapActor* Actor(const char* pName, BirchBitmap* pImage, float pX, float pY)
    {
        const std::string tPath = std::string("Root/Images/Test/Actors/") + pName;
        AddTestImage(tPath.c_str(), pImage);
        TilemapActor* nActor = new TilemapActor();
        nActor->SetName(pName);
        nActor->SetFacing(TilemapActor::cxFaceSouth);
        // All walk frames of this direction share the image, so the picture does not depend on the
        // move timer.
        for (int f = 0; f < TilemapActor::cxFrames; f++) nActor->SetMoveImage(TilemapActor::cxFaceSouth, f, tPath.c_str());
        nActor->SetPositionByPixel(pX, pY);
        // The entity manager takes over the actor and deletes it, so tests keep plain pointers.
        mEntities->RegisterPointer(pName, nActor, &RootObject::DeleteThis);
        return nActor;
    }
    // Test images all sit in one folder of the library, which never frees them.
    void AddTestImage(const char* pPath, BirchBitmap* pImage)
    {
        mLibrary->AddPath("Root/Images/Test/Actors/");
        mLibrary->RegisterPointer(pPath, pImage, &BirchBitmap::KeepThis);
    }
    static RGB Read(int pX, int pY)
    {
        uint8_t tRGBA[4] = {};
        // GL counts rows from the bottom, so row 0 of the canvas is read as row 63.
        glReadPixels(pX, cxSide - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        return {tRGBA[0], tRGBA[1], tRGBA[2]};
    }
    static void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
    std::vector<std::unique_ptr<BirchBitmap>> mImages;
    BirchBitmap* mRed = nullptr;
    BirchBitmap* mBlue = nullptr;
    // These two flags are static members, so a value left behind would reach the tests that
    // follow.
    ktest::ValueGuard<bool> mAllow{TilemapActor::xAllowRender};
    ktest::ValueGuard<bool> mBefore{TilemapActor::xIsRenderingBeforeTiles};
};

TEST_F(AdventureLevelRender, EachActorDrawsOnlyInItsOwnPass)
{
    // Pixel (20, 30) with offsets (-8, -16) puts the sprite's corner at (8, 6).
    Actor("Early", mRed, 20.0f, 30.0f);
    // Late stands 24 pixels to the right of Early, so its sprite starts at x 32. Pixel 34 lies
    // inside it and pixel 10 inside Early.
    TilemapActor* rLate = Actor("Late", mBlue, 44.0f, 30.0f);
    rLate->SetRendersAfterTiles(true);

    mLevel->RenderEntities(false);
    EXPECT_EQ(Read(10, 10), cxRed);
    EXPECT_EQ(Read(8, 6), cxRed);
    EXPECT_EQ(Read(7, 6), cxGrey);
    EXPECT_EQ(Read(34, 10), cxGrey);
    EXPECT_TRUE(TilemapActor::xAllowRender);

    Clear();
    mLevel->RenderEntities(true);
    EXPECT_EQ(Read(10, 10), cxGrey);
    EXPECT_EQ(Read(34, 10), cxBlue);

    // Outside the level's passes the frame's own render list draws nothing.
    Clear();
    // Render checks this flag on its own, so even a direct call on an enabled actor leaves the
    // canvas alone.
    TilemapActor::xAllowRender = false;
    rLate->Render();
    EXPECT_EQ(Read(34, 10), cxGrey);
}

TEST_F(AdventureLevelRender, DisabledAndHiddenActorsDrawNothing)
{
    TilemapActor* rActor = Actor("Gone", mRed, 20.0f, 30.0f);
    rActor->SetDisable(true);
    mLevel->RenderEntities(false);
    EXPECT_EQ(Read(10, 10), cxGrey);
    rActor->SetDisable(false);
    // The actor is enabled again here, so it is the negative move timer alone that hides it.
    rActor->SetNegativeMoveTimer(5);
    mLevel->RenderEntities(false);
    EXPECT_EQ(Read(10, 10), cxGrey);
}

TEST_F(AdventureLevelRender, LowerActorsComeInFront)
{
    TilemapActor* rActor = Actor("Deep", mRed, 0.0f, 160.0f);
    rActor->SetCollisionDepth(1);
    // y 160 is ten tiles, giving 0.001, and collision depth 1 adds 0.0002: -0.5 + 0.0012 =
    // -0.4988. An override depth replaces the whole sum.
    EXPECT_NEAR(rActor->ComputeRenderDepth(), -0.4988f, 1e-6f);
    rActor->SetOverrideDepth(-0.25f);
    EXPECT_FLOAT_EQ(rActor->ComputeRenderDepth(), -0.25f);

    // Two overlapping actors: the one standing lower hides the other whatever the order.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // With this projection a larger z is nearer to the viewer, and z grows with y, so y 36 beats y
    // 30. The sprites start at rows 12 and 6, which puts pixel (10, 14) inside both.
    Actor("Low", mBlue, 20.0f, 36.0f);
    Actor("High", mRed, 20.0f, 30.0f);
    mLevel->RenderEntities(false);
    EXPECT_EQ(Read(10, 14), cxBlue);
}

TEST_F(AdventureLevelRender, MapScreenShowsTheSouthWestWalkCycle)
{
    TilemapActor* rActor = Actor("Walker", mRed, 0.0f, 0.0f);
    BirchBitmap* rFrames[4] = {mRed, mBlue, Solid(1, 1, 0, 255, 0), Solid(1, 1, 9, 9, 9)};
    for (int f = 0; f < 4; f++) {
        const std::string tPath = "Root/Images/Test/Actors/SW" + std::to_string(f);
        AddTestImage(tPath.c_str(), rFrames[f]);
        // Direction 5 is the one GetMapImage reads. Images are compared by pointer, so their size
        // and colour do not matter.
        rActor->SetMoveImage(5, f, tPath.c_str());
    }
    // Each frame lasts ten ticks and four frames make a cycle of 40: tick 39 is the last of frame
    // 3, and 45 is back in frame 0.
    const struct { int mTick; int mFrame; } cxCases[] = {{0, 0}, {9, 0}, {10, 1}, {29, 2}, {39, 3}, {40, 0}, {45, 0}};
    for (const auto& tCase : cxCases) EXPECT_EQ(rActor->GetMapImage(tCase.mTick), rFrames[tCase.mFrame]) << tCase.mTick;
    // A fractional frame length is not cut to a whole one first.
    rActor->SetFrameSpeed(7.5f);
    // Tick 14 tells the two ways apart: 14 / 7.5 is 1.87 and gives frame 1, whereas a length cut
    // to 7 would give frame 2. A negative tick falls back to frame 0.
    const struct { int mTick; int mFrame; } cxFractional[] = {{7, 0}, {14, 1}, {15, 2}, {29, 3}, {30, 0}, {-5, 0}};
    for (const auto& tCase : cxFractional) EXPECT_EQ(rActor->GetMapImage(tCase.mTick), rFrames[tCase.mFrame]) << tCase.mTick;
}

TEST_F(AdventureLevelRender, ClosedChestDrawsWholeAndOpenChestInHalves)
{
    DoorPackage* rChest = DoorPackage::Create();
    rChest->mX = 16;
    rChest->mY = 32;
    rChest->rClosedImage = mRed;
    rChest->rOpenImage = mBlue;
    // The list takes over the chest and its deleter; the two images stay with the fixture.
    mLevel->GetChestList()->AddElement("Box", rChest, &DoorPackage::DeleteThis);
    mLevel->RenderChests();
    // Drawn from (x, y - 16): a 16 x 16 image.
    EXPECT_EQ(Read(16, 16), cxRed);
    EXPECT_EQ(Read(31, 31), cxRed);
    EXPECT_EQ(Read(20, 33), cxGrey);
    Clear();
    rChest->mIsOpened = true;
    mLevel->RenderChests();
    EXPECT_EQ(Read(20, 17), cxBlue);
    // The open image is 32 pixels high and also starts at y - 16, so it covers rows 16 to 47. Row
    // 17 checks the upper half and row 46 the lower.
    EXPECT_EQ(Read(20, 46), cxBlue);
    EXPECT_EQ(Read(20, 49), cxGrey);
}

TEST_F(AdventureLevelRender, InactiveLaddersAreNotDrawnAndHugeOnesStopAtTheMapEdge)
{
    // Every missing ladder piece becomes the white pixel, here a red 16 x 16 image.
    RegisterImage("Root/Images/System/System/WhitePixel", mRed);
    // The level is parsed again after the white pixel is registered, so that its image lookup can
    // find it.
    ParseObjects({});
    // Zeroed memory from calloc, which is why the list gets free as the deleter. Fields not set
    // here are zero.
    ClimbablePackage* rLadder = static_cast<ClimbablePackage*>(calloc(1, sizeof(ClimbablePackage)));
    rLadder->mX = 16;
    rLadder->mY = 16;
    rLadder->mIsLadder = true;
    rLadder->mIsActive = false;
    // Far taller than any map, so drawing must stop at the map's edge and not at the ladder's own
    // end.
    rLadder->mH = 2000000000;
    mLevel->GetClimbableList()->AddElement("L", rLadder, &free);
    mLevel->RenderClimbables();
    EXPECT_EQ(Read(20, 4), cxGrey);

    // The map is 0 tiles high: the top piece, then straight the bottom piece below it.
    rLadder->mIsActive = true;
    mLevel->RenderClimbables();
    // The top piece sits one tile above mY, in rows 0 to 15, and the bottom piece follows in rows
    // 16 to 31. Row 40 shows that nothing comes after it.
    EXPECT_EQ(Read(20, 4), cxRed);
    EXPECT_EQ(Read(20, 20), cxRed);
    EXPECT_EQ(Read(20, 40), cxGrey);
}

TEST_F(AdventureLevelRender, ScriptFadeByPass)
{
    const KestrelColor tRed = KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 1.0f);
    const KestrelColor tBlue = KestrelColor::MapRGBAF(0.0f, 0.0f, 1.0f, 1.0f);
    // One fade and the moment it is looked at: mTicks is its length, mPass the pass it is made
    // for, mUpdates the steps taken before drawing, and mDrawPass the pass asked to draw.
    struct Case
    {
        const char* mName;
        int mTicks;
        int mPass;
        bool mHold;
        int mUpdates;
        int mDrawPass;
        RGB mExpected;
    };
    // The end is inclusive: after 30 updates a 30-tick fade still shows its end colour, and the
    // 31st update ends it. From then on the hold flag decides between the end colour and nothing.
    // A length of 0 holds in any case.
    const Case cxCases[] = {
        {"held at once, even without hold", 0, 1, false, 5, 1, cxBlue},
        {"other pass draws nothing", 0, 1, false, 0, 2, cxGrey},
        {"running at its start", 30, 0, false, 0, 0, cxRed},
        {"running at its end", 30, 0, false, 30, 0, cxBlue},
        {"over and not held", 30, 0, false, 31, 0, cxGrey},
        {"over and held", 30, 0, true, 31, 0, cxBlue},
        {"pass 3 is black in pass 1", 30, 3, true, 31, 1, RGB{0, 0, 0}},
        {"pass 3 fades in pass 2", 30, 3, true, 31, 2, cxBlue},
    };
    for (const Case& tCase : cxCases) {
        // Parsing again drops the fade of the previous case, which could otherwise still be held.
        ParseObjects({});
        Clear();
        mLevel->ActivateScriptFade(tCase.mTicks, tRed, tBlue, tCase.mPass, tCase.mHold);
        for (int i = 0; i < tCase.mUpdates; i++) mLevel->UpdateScriptFade();
        mLevel->RenderScriptFade(tCase.mDrawPass);
        EXPECT_EQ(Read(30, 30), tCase.mExpected) << tCase.mName;
    }
}

TEST_F(AdventureLevelRender, ContinuedFadeStartsFromTheColourShown)
{
    mLevel->ActivateScriptFade(10, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.0f), KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f), 0, false);
    // Four of ten ticks from clear black to white leave every channel at 0.4, alpha included.
    for (int i = 0; i < 4; i++) mLevel->UpdateScriptFade();
    // A start alpha of -1 is a request to continue: the given start colour is ignored, the colour
    // now shown takes its place, and the timer starts over with the new length.
    mLevel->ActivateScriptFade(20, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, -1.0f), KestrelColor::MapRGBAF(0.0f, 1.0f, 0.0f, 1.0f), 0, false);
    const AdventureLevel::ScriptFade& rFade = mLevel->GetScriptFade();
    EXPECT_FLOAT_EQ(rFade.mStart.r, 0.4f);
    EXPECT_FLOAT_EQ(rFade.mStart.a, 0.4f);
    EXPECT_EQ(rFade.mTimer, 0);
    EXPECT_EQ(rFade.mTicks, 20);

    // With nothing running or held, a continued fade rises from the end colour made clear.
    ParseObjects({});
    mLevel->ActivateScriptFade(5, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, -1.0f), KestrelColor::MapRGBAF(0.0f, 1.0f, 0.0f, 1.0f), 0, false);
    // The start takes the end colour's green with alpha 0, so the fade gains opacity without
    // passing through black.
    EXPECT_FLOAT_EQ(mLevel->GetScriptFade().mStart.g, 1.0f);
    EXPECT_FLOAT_EQ(mLevel->GetScriptFade().mStart.a, 0.0f);
}

TEST_F(AdventureLevelRender, ForegroundAlphaFadesAndHoldsItsCourse)
{
    mLevel->AllocateForegroundPacks(1);
    mLevel->SetForegroundAlpha(0, 1.0f, 10);
    mLevel->UpdateImageLayers();
    EXPECT_FLOAT_EQ(mLevel->GetForegroundPack(0)->mAlpha, 0.1f);
    for (int i = 0; i < 4; i++) mLevel->UpdateImageLayers();
    // The same target again does not restart the change.
    mLevel->SetForegroundAlpha(0, 1.0f, 10);
    // Five updates before the repeated call and five after it make the full ten. Had the second
    // call restarted the change at 0.5, alpha would only be 0.75 here.
    for (int i = 0; i < 5; i++) mLevel->UpdateImageLayers();
    EXPECT_FLOAT_EQ(mLevel->GetForegroundPack(0)->mAlpha, 1.0f);
    // One tick or none sets it at once; out of range it is clamped; bad indexes are ignored.
    mLevel->SetForegroundAlpha(0, -3.0f, 1);
    EXPECT_FLOAT_EQ(mLevel->GetForegroundPack(0)->mAlpha, 0.0f);
    mLevel->SetForegroundAlpha(5, 1.0f, 0);
    EXPECT_EQ(mLevel->GetForegroundPack(5), nullptr);
    mLevel->AllocateForegroundPacks(0);
    EXPECT_EQ(mLevel->GetForegroundPack(0), nullptr);
}

TEST_F(AdventureLevelRender, BackgroundLayerMapsItsImageAcrossTheCanvasAndScrolls)
{
    // A 2 x 1 image, red left and blue right, repeated across the canvas.
    const uint8_t tPixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    mImages.emplace_back(new BirchBitmap(const_cast<uint8_t*>(tPixels), 2, 1));
    AddTestImage("Root/Images/Test/Actors/Stripe", mImages.back().get());
    // Unbinds the texture left over from making the bitmap, so the layer has to bind its own.
    glBindTexture(GL_TEXTURE_2D, 0);
    mLevel->AllocateBackgroundPacks(1);
    mLevel->SetBackgroundImage(0, "Root/Images/Test/Actors/Stripe");
    // Alpha 0 (the default) draws nothing.
    mLevel->RenderBackgroundLayers();
    EXPECT_EQ(Read(10, 10), cxGrey);
    mLevel->SetBackgroundAlpha(0, 1.0f, 0);
    // Scale 2 / 1366 spreads the 2-pixel image over the whole canvas width.
    mLevel->SetBackgroundScaler(0, 2.0f / 1366.0f);
    glPushMatrix();
    // Layers are drawn for a canvas of 1366 x 768; this squeezes it into the test view. Pixel 8 is
    // then about canvas x 171 and a quarter into the image's first pixel, which is red, while
    // pixel 56 falls in the second.
    glScalef(cxSide / 1366.0f, cxSide / 768.0f, 1.0f);
    mLevel->RenderBackgroundLayers();
    glPopMatrix();
    EXPECT_EQ(Read(8, 30), cxRed);
    EXPECT_EQ(Read(56, 30), cxBlue);
    // Autoscroll moves the offset by one image pixel a tick.
    mLevel->SetBackgroundAutoscroll(0, 1.0f, 0.0f);
    mLevel->UpdateImageLayers();
    EXPECT_FLOAT_EQ(mLevel->GetBackgroundPack(0)->mOffsetX, 1.0f);
    Clear();
    glPushMatrix();
    glScalef(cxSide / 1366.0f, cxSide / 768.0f, 1.0f);
    mLevel->RenderBackgroundLayers();
    glPopMatrix();
    // The offset of one image pixel is half the image, so with repetition the two colours change
    // places.
    EXPECT_EQ(Read(8, 30), cxBlue);
}

TEST_F(AdventureLevelRender, AnimationLoopsByMode)
{
    struct Case
    {
        const char* mMode;
        int mTicks;
        float mFrame;
    };
    // Loop 0..4 over a period of 10 ticks, entered at its start value.
    const Case cxCases[] = {
        {"Loop", 1, 0.4f}, {"Loop", 2, 0.8f}, {"Loop", 9, 3.6f}, {"Loop", 10, 0.0f}, {"Loop", 11, 0.4f},
        {"Reverse", 5, 2.0f}, {"Reverse", 10, 4.0f}, {"Reverse", 15, 2.0f}, {"Reverse", 20, 0.0f},
        {"Sin", 5, 4.0f}, {"Sin", 10, 2.0f}, {"Sin", 15, 0.0f},
    };
    for (const Case& tCase : cxCases) {
        ParseObjects({});
        mLevel->AddAnimation("A", 0.0f, 0.0f, 0.0f);
        mLevel->SetAnimationRender("A", true);
        mLevel->SetAnimationLoop("A", 0.0f, 4.0f, tCase.mMode, 100.0f, 10.0f);
        // Fetched anew in each case, because the parse above starts the level's objects over.
        PerMapAnimation* rAnimation = mLevel->GetPerMapAnimation("A");
        ASSERT_NE(rAnimation, nullptr);
        mLevel->UpdatePerMapAnimations(); // the entering tick reaches the start value
        EXPECT_FALSE(rAnimation->mIsEntering);
        for (int i = 0; i < tCase.mTicks; i++) mLevel->UpdatePerMapAnimations();
        EXPECT_NEAR(rAnimation->mFrameTimer, tCase.mFrame, 1e-4f) << tCase.mMode << " " << tCase.mTicks;
    }
    // A period below 1 or an unknown mode changes nothing.
    mLevel->SetAnimationLoop("A", 0.0f, 9.0f, "Bounce", 1.0f, 10.0f);
    mLevel->SetAnimationLoop("A", 0.0f, 9.0f, "Loop", 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(mLevel->GetPerMapAnimation("A")->mLoopHigh, 4.0f);
}

TEST_F(AdventureLevelRender, MajorAnimationDarkensAndSkipsEmptyFrames)
{
    mLibrary->AddPath("Root/Images/TempImg/Burst/");
    mLibrary->RegisterPointer("Root/Images/TempImg/Burst/F0", mRed, &BirchBitmap::KeepThis);
    mLevel->AddAnimation("Burst", 0.0f, 0.0f, 0.0f);
    // Three slots but one image: frames 1 and 2 are empty.
    mLevel->SetAnimationFromPattern("Burst", "Burst", 3);
    mLevel->SetMajorAnimationMode("Burst");
    ASSERT_TRUE(mLevel->IsMajorAnimationOn());
    glPushMatrix();
    // Moves the middle of the 1366 x 768 canvas to the middle of the view, (32, 32). The centred
    // 16-pixel image then covers 24 to 39, and (2, 2) shows the darkening alone, with grey 50 down
    // to 13.
    glTranslatef(-(1366.0f - 64.0f) / 2.0f, -(768.0f - 64.0f) / 2.0f, 0.0f);
    mLevel->RenderMajorAnimation();
    glPopMatrix();
    EXPECT_EQ(Read(26, 26), cxRed);
    EXPECT_EQ(Read(2, 2), (RGB{13, 13, 13}));
    Clear();
    // Frame 2 has a slot but no image: the darkening is still drawn and the image is left out.
    mLevel->SetAnimationCurrentFrame("Burst", 2.0f);
    mLevel->RenderMajorAnimation();
    EXPECT_EQ(Read(26, 26), (RGB{13, 13, 13}));
    // A name that matches no animation is the way to turn the mode off.
    mLevel->SetMajorAnimationMode("Nothing");
    EXPECT_FALSE(mLevel->IsMajorAnimationOn());
}

TEST_F(AdventureLevelRender, ShakeBurstsAfterQuietPeriodsAndRocksFallOut)
{
    // Bursts of 30 ticks with 60 quiet ticks between them. The timer is negative while quiet and
    // positive while shaking: it climbs from -60 to -1, jumps to 30 on the 60th update, and counts
    // down until it returns to -60.
    mLevel->SetScreenShakePeriodicity(30, 60, 0);
    for (int i = 0; i < 59; i++) mLevel->UpdateScreenShake();
    EXPECT_EQ(mLevel->GetShakeTimer(), -1);
    mLevel->UpdateScreenShake();
    EXPECT_EQ(mLevel->GetShakeTimer(), 30);
    for (int i = 0; i < 30; i++) mLevel->UpdateScreenShake();
    EXPECT_EQ(mLevel->GetShakeTimer(), -60);

    // Seeds the C random generator so that the rocks come out the same on every run.
    srand(5);
    mLevel->SetRockFallChance(9999);
    mLevel->UpdateRockFalls();
    EXPECT_EQ(mLevel->GetFallingRocksTotal(), 1);
    // A rock made every tick, each gone on the 128th tick after it was made.
    for (int i = 0; i < 200; i++) mLevel->UpdateRockFalls();
    EXPECT_EQ(mLevel->GetFallingRocksTotal(), 127);
}

} // namespace
