// The sample meadow drawn as a new game first shows it: the constructor's dusk and the
// leader's lamp through the sample's lighting program, the party in its own walk frames,
// the meadow golem in the cave golem's, and the merchant by the pond in its own.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "boot/Startup.h"
#include "present/display/DisplayManager.h"
#include "adventure/NewGameGuard.h"
#include "adventure/field/FieldFrameDisplay.h"
#include "support/DisplayStaticsGuard.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window shows the 1366 x 768 canvas at half size.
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

class SampleMapLighting : public ktest::SampleMapTest
{
protected:
    void SetUp() override
    {
        ktest::SampleMapTest::SetUp();
        mDisplay = ktest::MakeFieldFrameDisplay(cxViewW, cxViewH);
        ASSERT_NE(mDisplay, nullptr);
        rGlobal->gDisplayManager = mDisplay.get();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    void TearDown() override
    {
        ktest::SampleMapTest::TearDown();
        rGlobal->gDisplayManager = nullptr;
        mDisplay.reset();
    }
    void Frame(AdventureLevel* pLevel)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The game's frame starts from the standard state; earlier tests may have left
        // the depth test off, and the tiles would then cover the actors drawn before them.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glLoadIdentity();
        pLevel->Render();
        glLoadIdentity();
        glFinish();
    }
    // The window pixel showing a world position under the level's camera.
    static RGB ReadWorld(const AdventureLevel* pLevel, float pX, float pY)
    {
        const float tScale = pLevel->GetCameraScale() * 0.5f;
        const int tX = static_cast<int>((pX - pLevel->GetCameraLft()) * tScale);
        const int tY = static_cast<int>((pY - pLevel->GetCameraTop()) * tScale);
        uint8_t tRGBA[4] = {};
        glReadPixels(tX, cxViewH - 1 - tY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        return {tRGBA[0], tRGBA[1], tRGBA[2]};
    }

    ktest::NewGameGuard mNewGame;
    ktest::ValueGuard<DisplayManager*> mDisplayGuard{rGlobal->gDisplayManager};
    ktest::DisplayStaticsGuard mDisplayStatics;
    ktest::ValueGuard<bool> mAllow{TilemapActor::xAllowRender};
    ktest::ValueGuard<bool> mBefore{TilemapActor::xIsRenderingBeforeTiles};
    ktest::ValueGuard<bool> mMenus{MapManager::xHasRenderedMenus};
    std::unique_ptr<DisplayManager> mDisplay;
};

TEST_F(SampleMapLighting, NewGameMeadowShowsThePartyByTheLeadersLamp)
{
    {
        // Start-up loads the white pixel and the interface font the field draws with.
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_TRUE(rLevel->IsLightingActive());
    // Every walker has a frame to draw, and so has everyone who stands in the way; the
    // golem has its sight drawn.
    for (const char* rName : {"Zev", "Radavidovi", "Meadow Golem", "Sage", "Merchant"}) {
        TilemapActor* rActor = Actor(rName);
        ASSERT_NE(rActor, nullptr) << rName;
        EXPECT_NE(rActor->ResolveFrame(), nullptr) << rName;
    }
    EXPECT_TRUE(TilemapActor::xRenderViewcone);
    // The arrival fade runs out and the camera settles on the leader.
    Ticks(90);
    ASSERT_FALSE(rLevel->IsLevelTransitioning());

    TilemapActor* rZev = Actor("Zev");
    const float tZevX = rZev->GetWorldX();
    const float tZevY = rZev->GetWorldY();
    // Far from the lamp, on the meadow's bottom row and out of the golem's sight.
    const float tFarX = 200.0f;
    const float tFarY = 120.0f;

    rLevel->DeactivateLighting();
    Frame(rLevel);
    const RGB tFullFar = ReadWorld(rLevel, tFarX, tFarY);
    const RGB tFullNear = ReadWorld(rLevel, tZevX - 16.0f, tZevY);
    // A coat of the party about where Zev stands (a new game stacks the follower on
    // him until they walk): Zev's blue or Radavidovi's purple, never the
    // meadow's green.
    auto tCoatPixels = [&]() {
        int tCoat = 0;
        for (float y = tZevY - 24.0f; y < tZevY + 16.0f; y += 1.0f) {
            for (float x = tZevX - 8.0f; x < tZevX + 16.0f; x += 1.0f) {
                const RGB tPixel = ReadWorld(rLevel, x, y);
                const bool tRed = tPixel.r > 180 && tPixel.g < 120 && tPixel.b < 140;
                const bool tBlue = tPixel.b > 180 && tPixel.r < 120 && tPixel.g < 180;
                const bool tPurple = tPixel.r > 120 && tPixel.b > 150 && tPixel.g < 120;
                if (tRed || tBlue || tPurple) tCoat++;
            }
        }
        return tCoat;
    };
    EXPECT_GT(tCoatPixels(), 20) << "unlit";
    rLevel->ActivateLighting();
    Frame(rLevel);
    EXPECT_GT(tCoatPixels(), 20) << "lit";
    // The merchant by the pond, at the edge of the lamp's light, shows its mustard coat
    // where it stands.
    TilemapActor* rMerchant = Actor("Merchant");
    int tMerchantCoat = 0;
    for (float y = rMerchant->GetWorldY() - 24.0f; y < rMerchant->GetWorldY() + 24.0f; y += 1.0f) {
        for (float x = rMerchant->GetWorldX() - 8.0f; x < rMerchant->GetWorldX() + 24.0f; x += 1.0f) {
            const RGB tPixel = ReadWorld(rLevel, x, y);
            if (tPixel.r > 140 && tPixel.g > tPixel.r / 2 && tPixel.g < tPixel.r && tPixel.b < 50) tMerchantCoat++;
        }
    }
    EXPECT_GT(tMerchantCoat, 20);
    // Beside him the meadow keeps its colour; far off it sinks to the dusk.
    const RGB tNear = ReadWorld(rLevel, tZevX - 16.0f, tZevY);
    const RGB tFar = ReadWorld(rLevel, tFarX, tFarY);
    EXPECT_GE(tNear.g + 8, tFullNear.g) << tNear << " of " << tFullNear;
    EXPECT_LT(tFar.g * 10, tFullFar.g * 8) << tFar << " of " << tFullFar;
    EXPECT_GT(tFar.g, 0) << tFar;
}

// The meadow's campfire, lit as the player lights it, warms the ground around it to the
// colours it has unlit and no further: the art shows as painted, never washed to white.
TEST_F(SampleMapLighting, TheLitCampfireShowsTheMeadowAsPainted)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        tCapture.Stop();
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Ticks(90);
    ASSERT_TRUE(rLevel->IsLightingActive());
    ASSERT_GE(rLevel->GetSavePointList()->GetListSize(), 1);
    const auto* rFire = static_cast<const SavePointPackage*>(rLevel->GetSavePointList()->GetElementBySlot(0));
    const float tFireX = static_cast<float>(rFire->mX) + 8.0f;
    const float tFireY = static_cast<float>(rFire->mY) + 8.0f;
    ASSERT_TRUE(rLevel->ActivateAt(static_cast<int>(tFireX), static_cast<int>(tFireY)));
    ASSERT_TRUE(rFire->mIsLit);
    rLevel->GetMenu()->Hide();
    // The camera over the fire.
    rLevel->SetCameraPosition(tFireX - 120.0f, tFireY - 100.0f);

    // The ground within four tiles of the fire, unlit and lit.
    std::vector<RGB> tUnlit, tLit;
    const auto Read = [&](std::vector<RGB>& rInto) {
        Frame(rLevel);
        for (float y = tFireY - 48.0f; y <= tFireY + 8.0f; y += 4.0f) {
            for (float x = tFireX - 64.0f; x <= tFireX + 64.0f; x += 4.0f) rInto.push_back(ReadWorld(rLevel, x, y));
        }
    };
    rLevel->DeactivateLighting();
    Read(tUnlit);
    rLevel->ActivateLighting();
    Read(tLit);
    ASSERT_EQ(tUnlit.size(), tLit.size());
    int tBrighter = 0, tWhite = 0;
    for (size_t i = 0; i < tLit.size(); i++) {
        if (tLit[i].r > tUnlit[i].r + 8 || tLit[i].g > tUnlit[i].g + 8 || tLit[i].b > tUnlit[i].b + 8) tBrighter++;
        if (tLit[i].r >= 240 && tLit[i].g >= 240 && tLit[i].b >= 240) tWhite++;
    }
    EXPECT_EQ(tBrighter, 0) << "the fire's light washes the ground past its own colours";
    EXPECT_EQ(tWhite, 0);
}

// A party standing still: where a new game puts it, the follower stands a step behind the
// leader (who faces east), both drawn; held against a wall, it closes up on the leader's
// spot, and the leader, Zev, is drawn in front of his follower there: his blue coat shows,
// not Radavidovi's purple over it.
TEST_F(SampleMapLighting, TheLeaderStaysInFrontOfHisPartyStandingStill)
{
    struct Case
    {
        const char* mWhat;
        SDL_Scancode mHeld;
        int mHeldTicks;
        float mBehindX;  // how far west of the leader the follower stands
        float mBehindY;  // and how far south
    };
    // Held against the wall half a tile up from the start, the leader stops and his
    // follower stops on his trail where she stood when he did, not on him.
    const Case cxCases[] = {
        {"as the new game starts", SDL_SCANCODE_UNKNOWN, 0, 15.0f, 0.0f},
        {"held against the north wall", SDL_SCANCODE_UP, 120, 6.25f, -8.0f},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhat);
        {
            ktest::StderrCapture tCapture;
            mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
            ProgramFlexibleResources();
            mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
            const std::string tPrinted = tCapture.Stop();
            EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
        }
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        Ticks(90);
        if (rCase.mHeldTicks > 0) {
            Key(true, rCase.mHeld);
            Ticks(rCase.mHeldTicks);
            Key(false, rCase.mHeld);
            Ticks(10);
        }
        TilemapActor* rZev = Actor("Zev");
        ASSERT_NE(rZev, nullptr);
        for (const char* rName : {"Radavidovi"}) {
            TilemapActor* rFollower = Actor(rName);
            ASSERT_NE(rFollower, nullptr);
            EXPECT_FLOAT_EQ(rFollower->GetWorldX(), rZev->GetWorldX() - rCase.mBehindX) << rName;
            EXPECT_FLOAT_EQ(rFollower->GetWorldY(), rZev->GetWorldY() - rCase.mBehindY) << rName;
        }
        rLevel->DeactivateLighting();
        Frame(rLevel);
        // The red, blue and purple pixels of a figure's square at a position.
        const auto Colours = [&](float pX, float pY, int& rRed, int& rBlue, int& rPurple) {
            rRed = rBlue = rPurple = 0;
            for (float y = pY - 24.0f; y < pY + 16.0f; y += 1.0f) {
                for (float x = pX - 8.0f; x < pX + 16.0f; x += 1.0f) {
                    const RGB tPixel = ReadWorld(rLevel, x, y);
                    if (tPixel.r > 180 && tPixel.g < 120 && tPixel.b < 140) rRed++;
                    if (tPixel.b > 180 && tPixel.r < 120 && tPixel.g < 180) rBlue++;
                    if (tPixel.r > 120 && tPixel.b > 150 && tPixel.g < 120) rPurple++;
                }
            }
        };
        int tRed = 0;
        int tBlue = 0;
        int tPurple = 0;
        Colours(rZev->GetWorldX(), rZev->GetWorldY(), tRed, tBlue, tPurple);
        EXPECT_EQ(tRed, 0);
        EXPECT_GT(tBlue, 20);
        if (rCase.mBehindX == 0.0f && rCase.mBehindY == 0.0f) {
            EXPECT_EQ(tPurple, 0);
        } else {
            // Apart from him, she is drawn too.
            Colours(rZev->GetWorldX() - rCase.mBehindX, rZev->GetWorldY() - rCase.mBehindY, tRed, tBlue, tPurple);
            EXPECT_GT(tPurple, 20) << "the follower is not drawn behind the leader";
        }
    }
}

// The golem of the east meadow on the meadow's top walkable row, under the north wall:
// its feet stand in its own row and at most its head reaches up over the wall, whose
// upper half stays as the wall draws it.
// The campfire where the party rests and saves stands on its tile by the meadow path: its
// ring of stones and its logs are drawn there, not the grass alone, and the logs stand
// leant together in a cone that rises well over the stones, so that the unlit fire reads
// as a fire laid ready for lighting, not as a pot or a barrel.
TEST_F(SampleMapLighting, TheCampfireIsDrawnOnItsTile)
{
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Ticks(90);
    rLevel->DeactivateLighting();
    // The tile's pixels with the fire, and without it: the pixels that differ are the fire's.
    ASSERT_GE(rLevel->GetSavePointList()->GetListSize(), 1);
    auto* rFire = static_cast<SavePointPackage*>(rLevel->GetSavePointList()->GetElementBySlot(0));
    const auto ReadTile = [&]() {
        Frame(rLevel);
        std::vector<RGB> tPixels;
        for (float y = 96.0f; y < 112.0f; y += 1.0f) {
            for (float x = 48.0f; x < 64.0f; x += 1.0f) tPixels.push_back(ReadWorld(rLevel, x, y));
        }
        return tPixels;
    };
    const std::vector<RGB> tWith = ReadTile();
    BirchBitmap* rUnlit = rFire->rUnlitImage;
    rFire->rUnlitImage = nullptr;
    const std::vector<RGB> tWithout = ReadTile();
    rFire->rUnlitImage = rUnlit;
    int tStone = 0, tLog = 0;
    // The highest and lowest world rows of the fire showing stone and log.
    float tStoneTop = 112.0f, tLogTop = 112.0f, tLogBottom = 0.0f;
    for (size_t i = 0; i < tWith.size(); i++) {
        const RGB& tPixel = tWith[i];
        if (tPixel.r == tWithout[i].r && tPixel.g == tWithout[i].g && tPixel.b == tWithout[i].b) continue;
        const float y = 96.0f + static_cast<float>(i / 16);
        if (tPixel.r > 80 && std::abs(tPixel.r - tPixel.g) < 20 && tPixel.b >= tPixel.r) {
            tStone++;
            tStoneTop = std::min(tStoneTop, y);
        }
        if (tPixel.r > 70 && tPixel.g < tPixel.r * 2 / 3 && tPixel.b < tPixel.g) {
            tLog++;
            tLogTop = std::min(tLogTop, y);
            tLogBottom = std::max(tLogBottom, y);
        }
    }
    EXPECT_GT(tStone, 10) << "no stones round the campfire";
    EXPECT_GT(tLog, 10) << "no logs in the campfire";
    EXPECT_LE(tLogTop, tStoneTop - 5.0f) << "the logs lie flat inside the stones; they rise to world y " << tLogTop
                                         << ", the stones to " << tStoneTop;
    EXPECT_GE(tLogBottom - tLogTop, 8.0f) << "the logs stand " << tLogBottom - tLogTop << " pixels high";
}

TEST_F(SampleMapLighting, AnActorOnTheTopWalkableRowStandsInItsRowBelowTheWall)
{
    ktest::ValueGuard<bool> tNoCone(TilemapActor::xRenderViewcone);
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        tCapture.Stop();
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Ticks(90);
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    // Row 0 is the wall; the golem faces the player from row 1, in the middle of the meadow.
    rGolem->SetPosition(15.0f, 1.0f);
    rGolem->SetFacing(4);
    TilemapActor::xRenderViewcone = false;
    rLevel->DeactivateLighting();

    // What the golem changes in the column of tiles around it, world rows 0 to 47.
    const float tLeft = 15.0f * 16.0f - 16.0f;
    auto tShot = [&]() {
        Frame(rLevel);
        std::vector<RGB> tPixels;
        for (float y = 0.0f; y < 48.0f; y += 1.0f) {
            for (float x = tLeft; x < tLeft + 48.0f; x += 1.0f) tPixels.push_back(ReadWorld(rLevel, x, y));
        }
        return tPixels;
    };
    const std::vector<RGB> tWith = tShot();
    rGolem->SetDisable(true);
    const std::vector<RGB> tWithout = tShot();
    rGolem->SetDisable(false);
    int tTop = 48;
    int tBottom = -1;
    for (size_t i = 0; i < tWith.size(); i++) {
        const RGB& a = tWith[i];
        const RGB& b = tWithout[i];
        if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
        const int tY = static_cast<int>(i / 48);
        tTop = std::min(tTop, tY);
        tBottom = std::max(tBottom, tY);
    }
    ASSERT_GE(tBottom, 0) << "the golem is drawn";
    EXPECT_GE(tTop, 8) << "the golem covers the wall row from world y " << tTop;
    EXPECT_GE(tBottom, 24) << "its feet at world y " << tBottom << " stand above the lower half of its row";
    EXPECT_LT(tBottom, 32) << "its feet at world y " << tBottom << " stand below its row";
}

} // namespace
