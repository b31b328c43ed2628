// The adventure level's frame steps drawn under a real GL context and read back:
// the two actor passes, actor depth and the map screen frame, map objects, ladders
// on the map's edge, and the script fade by pass.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/ClimbablePackage.h"
#include "adventure/field/DoorPackage.h"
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

constexpr int cxSide = 64;

struct RGB
{
    int r, g, b;
    bool operator==(const RGB& pOther) const { return r == pOther.r && g == pOther.g && b == pOther.b; }
};
std::ostream& operator<<(std::ostream& pStream, const RGB& pPixel)
{
    return pStream << pPixel.r << "," << pPixel.g << "," << pPixel.b;
}
const RGB cxGrey = {50, 50, 50};
const RGB cxRed = {255, 0, 0};
const RGB cxBlue = {0, 0, 255};

class AdventureLevelRender : public ktest::AdventureLevelTest
{
protected:
    void SetUp() override
    {
        ktest::AdventureLevelTest::SetUp();
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        glViewport(0, 0, cxSide, cxSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, cxSide, cxSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mRed = Solid(16, 16, 255, 0, 0);
        mBlue = Solid(16, 32, 0, 0, 255);
        ParseObjects({});
    }
    void TearDown() override
    {
        glLoadIdentity();
        ktest::AdventureLevelTest::TearDown();
        mImages.clear();
        mGLState.reset();
    }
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
        for (int f = 0; f < TilemapActor::cxFrames; f++) nActor->SetMoveImage(TilemapActor::cxFaceSouth, f, tPath.c_str());
        nActor->SetPositionByPixel(pX, pY);
        mEntities->RegisterPointer(pName, nActor);
        return nActor;
    }
    // Test images all sit in one folder of the library, which never frees them.
    void AddTestImage(const char* pPath, BirchBitmap* pImage)
    {
        mLibrary->AddPath("Root/Images/Test/Actors/");
        mLibrary->RegisterPointer(pPath, pImage, &DontDeleteThis);
    }
    static RGB Read(int pX, int pY)
    {
        uint8_t tRGBA[4] = {};
        glReadPixels(pX, cxSide - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        return {tRGBA[0], tRGBA[1], tRGBA[2]};
    }
    static void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
    std::vector<std::unique_ptr<BirchBitmap>> mImages;
    BirchBitmap* mRed = nullptr;
    BirchBitmap* mBlue = nullptr;
    ktest::ValueGuard<bool> mAllow{TilemapActor::xAllowRender};
    ktest::ValueGuard<bool> mBefore{TilemapActor::xIsRenderingBeforeTiles};
};

TEST_F(AdventureLevelRender, EachActorDrawsOnlyInItsOwnPass)
{
    // Pixel (20, 30) with offsets (-8, -16) puts the sprite's corner at (8, 6).
    Actor("Early", mRed, 20.0f, 30.0f);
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
    rActor->SetNegativeMoveTimer(5);
    mLevel->RenderEntities(false);
    EXPECT_EQ(Read(10, 10), cxGrey);
}

TEST_F(AdventureLevelRender, LowerActorsComeInFront)
{
    TilemapActor* rActor = Actor("Deep", mRed, 0.0f, 160.0f);
    rActor->SetCollisionDepth(1);
    EXPECT_NEAR(rActor->ComputeRenderDepth(), -0.4988f, 1e-6f);
    rActor->SetOverrideDepth(-0.25f);
    EXPECT_FLOAT_EQ(rActor->ComputeRenderDepth(), -0.25f);

    // Two overlapping actors: the one standing lower hides the other whatever the order.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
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
        rActor->SetMoveImage(5, f, tPath.c_str());
    }
    const struct { int mTick; int mFrame; } cxCases[] = {{0, 0}, {9, 0}, {10, 1}, {29, 2}, {39, 3}, {40, 0}, {45, 0}};
    for (const auto& tCase : cxCases) EXPECT_EQ(rActor->GetMapImage(tCase.mTick), rFrames[tCase.mFrame]) << tCase.mTick;
}

TEST_F(AdventureLevelRender, ClosedChestDrawsWholeAndOpenChestInHalves)
{
    DoorPackage* rChest = DoorPackage::Create();
    rChest->mX = 16;
    rChest->mY = 32;
    rChest->rClosedImage = mRed;
    rChest->rOpenImage = mBlue;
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
    EXPECT_EQ(Read(20, 46), cxBlue);
    EXPECT_EQ(Read(20, 49), cxGrey);
}

TEST_F(AdventureLevelRender, InactiveLaddersAreNotDrawnAndHugeOnesStopAtTheMapEdge)
{
    // Every missing ladder piece becomes the white pixel, here a red 16 x 16 image.
    RegisterImage("Root/Images/System/System/WhitePixel", mRed);
    ParseObjects({});
    ClimbablePackage* rLadder = static_cast<ClimbablePackage*>(calloc(1, sizeof(ClimbablePackage)));
    rLadder->mX = 16;
    rLadder->mY = 16;
    rLadder->mIsLadder = true;
    rLadder->mIsActive = false;
    rLadder->mH = 2000000000;
    mLevel->GetClimbableList()->AddElement("L", rLadder, &free);
    mLevel->RenderClimbables();
    EXPECT_EQ(Read(20, 4), cxGrey);

    // The map is 0 tiles high: the top piece, then straight the bottom piece below it.
    rLadder->mIsActive = true;
    mLevel->RenderClimbables();
    EXPECT_EQ(Read(20, 4), cxRed);
    EXPECT_EQ(Read(20, 20), cxRed);
    EXPECT_EQ(Read(20, 40), cxGrey);
}

TEST_F(AdventureLevelRender, ScriptFadeByPass)
{
    const KestrelColor tRed = KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 1.0f);
    const KestrelColor tBlue = KestrelColor::MapRGBAF(0.0f, 0.0f, 1.0f, 1.0f);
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
    for (int i = 0; i < 4; i++) mLevel->UpdateScriptFade();
    mLevel->ActivateScriptFade(20, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, -1.0f), KestrelColor::MapRGBAF(0.0f, 1.0f, 0.0f, 1.0f), 0, false);
    const AdventureLevel::ScriptFade& rFade = mLevel->GetScriptFade();
    EXPECT_FLOAT_EQ(rFade.mStart.r, 0.4f);
    EXPECT_FLOAT_EQ(rFade.mStart.a, 0.4f);
    EXPECT_EQ(rFade.mTimer, 0);
    EXPECT_EQ(rFade.mTicks, 20);

    // With nothing running or held, a continued fade rises from the end colour made clear.
    ParseObjects({});
    mLevel->ActivateScriptFade(5, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, -1.0f), KestrelColor::MapRGBAF(0.0f, 1.0f, 0.0f, 1.0f), 0, false);
    EXPECT_FLOAT_EQ(mLevel->GetScriptFade().mStart.g, 1.0f);
    EXPECT_FLOAT_EQ(mLevel->GetScriptFade().mStart.a, 0.0f);
}

} // namespace
