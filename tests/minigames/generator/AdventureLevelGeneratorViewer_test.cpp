// The generator as a viewer, driven by pushed key events through the main loop's
// handlers: stage keys, several keys in one tick, seed entry, reset, the wall-grid
// reload without its script, zoom anchors and limits, scrolling and path filter.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "GeneratorFixture.h"
#include "adventure/field/FieldFixture.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

class GeneratorViewerTest : public ktest::FieldControlTest
{
protected:
    void SetUp() override
    {
        ktest::FieldControlTest::SetUp();
        AdventureLevelGenerator::HookToLuaState(L());
        mGenerator = new AdventureLevelGenerator();
        mMaps->ReceiveLevel(mGenerator);
    }
    // Presses the keys together, runs one tick, then releases them.
    void Press(std::initializer_list<SDL_Scancode> pKeys)
    {
        for (SDL_Scancode tKey : pKeys) Key(true, tKey);
        Tick();
        for (SDL_Scancode tKey : pKeys) Key(false, tKey);
        Tick();
    }
    void Wheel(int pX, int pY, int pWheel)
    {
        mControls->SetMouseCoordsByCanvas(pX, pY, pWheel);
        Tick();
    }

    ktest::GeneratorScope mScope{ true };
    ktest::ValueGuard<int> mZoomIndex{ AdventureLevelGenerator::xZoomIndex, AdventureLevelGenerator::cxDefaultZoomIndex };
    AdventureLevelGenerator* mGenerator = nullptr;
};

TEST_F(GeneratorViewerTest, StageKeysRunUpToTheirStage)
{
    Press({ SDL_SCANCODE_3 });
    EXPECT_EQ(mGenerator->GetStage(), 3);
    Press({ SDL_SCANCODE_5 });
    EXPECT_EQ(mGenerator->GetStage(), 5);
    // A lower key does nothing.
    Press({ SDL_SCANCODE_2 });
    EXPECT_EQ(mGenerator->GetStage(), 5);
    // 9 starts over.
    Press({ SDL_SCANCODE_9 });
    EXPECT_EQ(mGenerator->GetStage(), 0);
    EXPECT_EQ(mGenerator->GetWidth(), 0);
    // Several keys in one tick: the highest counts, though 9 is not among them.
    Press({ SDL_SCANCODE_2, SDL_SCANCODE_4, SDL_SCANCODE_1 });
    EXPECT_EQ(mGenerator->GetStage(), 4);
}

TEST_F(GeneratorViewerTest, SevenAtStageZeroRunsEveryStageThatCan)
{
    // Without a texture map stage 7 stops: the first six run in one tick.
    Press({ SDL_SCANCODE_7 });
    EXPECT_EQ(mGenerator->GetStage(), 6);
    BirchBitmap tMap;
    ktest::ApplyTextureLayout(*mGenerator, tMap);
    Press({ SDL_SCANCODE_7 });
    EXPECT_EQ(mGenerator->GetStage(), 7);

    // Key 8 without the grid script's path does nothing, and scrolling waits a tick.
    const float tOffsetX = mGenerator->GetViewOffsetX();
    Key(true, SDL_SCANCODE_8);
    Key(true, SDL_SCANCODE_LEFT);
    Tick();
    EXPECT_EQ(mGenerator->GetStage(), 7);
    EXPECT_FLOAT_EQ(mGenerator->GetViewOffsetX(), tOffsetX);
    Key(false, SDL_SCANCODE_8);
    Tick();
    EXPECT_FLOAT_EQ(mGenerator->GetViewOffsetX(), tOffsetX + 12.0f);
    Key(false, SDL_SCANCODE_LEFT);

    // With the path set, the script runs and the textures are rebuilt from it.
    mWorkDir.Write("Grids.lua", "gxGridRuns = (gxGridRuns or 0) + 1\n");
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sGridsPath', 'S', '" + mWorkDir.File("Grids.lua") + "')"));
    Press({ SDL_SCANCODE_8 });
    EXPECT_EQ(GlobalNumber("gxGridRuns"), 1.0);
    EXPECT_EQ(mGenerator->GetStage(), 7);
    // The script set no wall pieces, so walls lost theirs.
    EXPECT_EQ(mGenerator->GetWallGridEntry(255).rBasePiece, nullptr);
}

TEST_F(GeneratorViewerTest, SeedEntry)
{
    Press({ SDL_SCANCODE_RETURN });
    ASSERT_TRUE(mGenerator->IsSeedEntryActive());
    Press({ SDL_SCANCODE_4 });
    Press({ SDL_SCANCODE_2 });
    Press({ SDL_SCANCODE_0 });
    Press({ SDL_SCANCODE_BACKSPACE });
    Press({ SDL_SCANCODE_7 });
    EXPECT_STREQ(mGenerator->GetSeedText(), "427");
    // No stage runs while typing.
    EXPECT_EQ(mGenerator->GetStage(), 0);
    Press({ SDL_SCANCODE_RETURN });
    EXPECT_FALSE(mGenerator->IsSeedEntryActive());
    EXPECT_EQ(mGenerator->GetSeed(), 427);
    Press({ SDL_SCANCODE_1 });
    EXPECT_EQ(mGenerator->GetStage(), 1);
    EXPECT_EQ(AdventureLevelGenerator::xLastSeed, 427);

    // Only at stage 0; after 9 it opens again.
    Press({ SDL_SCANCODE_RETURN });
    EXPECT_FALSE(mGenerator->IsSeedEntryActive());
    Press({ SDL_SCANCODE_9 });
    Press({ SDL_SCANCODE_RETURN });
    EXPECT_TRUE(mGenerator->IsSeedEntryActive());
    // At most 32 digits are kept.
    for (int i = 0; i < 40; i++) Press({ SDL_SCANCODE_9 });
    EXPECT_EQ(std::string(mGenerator->GetSeedText()), std::string(32, '9'));
    Press({ SDL_SCANCODE_RETURN });
    EXPECT_EQ(mGenerator->GetSeed(), INT_MAX);
}

TEST(GeneratorViewerSeed, TypedSeedsClampToIntRange)
{
    struct Case
    {
        const char* mText;
        int mSeed;
    };
    const Case cxCases[] = { { "", 0 }, { "0", 0 }, { "2147483647", INT_MAX }, { "2147483648", INT_MAX }, { "99999999999999999999999999999999", INT_MAX }, { "007", 7 } };
    for (const Case& rCase : cxCases) EXPECT_EQ(AdventureLevelGenerator::ParseSeedText(rCase.mText), rCase.mSeed) << rCase.mText;
}

TEST_F(GeneratorViewerTest, WheelZoomKeepsItsAnchorAndLimits)
{
    // The first reading only records the wheel.
    Wheel(683, 384, 0);
    EXPECT_FLOAT_EQ(mGenerator->GetZoom(), 1.0f);
    // In at the mouse: the point under (1366, 768) stays put.
    Wheel(1366, 768, 1);
    EXPECT_FLOAT_EQ(mGenerator->GetZoom(), 1.5f);
    EXPECT_FLOAT_EQ(mGenerator->GetViewOffsetX(), -(1366.0f - 1366.0f / 1.5f));
    EXPECT_FLOAT_EQ(mGenerator->GetViewOffsetY(), -(768.0f - 768.0f / 1.5f));
    Wheel(0, 0, 2);
    Wheel(0, 0, 3);
    EXPECT_FLOAT_EQ(mGenerator->GetZoom(), 2.0f);
    EXPECT_EQ(AdventureLevelGenerator::xZoomIndex, 4);
    // Out keeps the centre: back to 1.5 moves the offsets by half the size change.
    const float tX = mGenerator->GetViewOffsetX();
    Wheel(0, 0, 2);
    EXPECT_FLOAT_EQ(mGenerator->GetZoom(), 1.5f);
    EXPECT_FLOAT_EQ(mGenerator->GetViewOffsetX(), tX - (1366.0f / 2.0f - 1366.0f / 1.5f) * 0.5f);
    for (int w = 1; w >= -5; w--) Wheel(0, 0, w);
    EXPECT_FLOAT_EQ(mGenerator->GetZoom(), 0.5f);
    EXPECT_EQ(AdventureLevelGenerator::xZoomIndex, 0);
}

TEST_F(GeneratorViewerTest, PathFilterAndEscape)
{
    Press({ SDL_SCANCODE_PAGEUP });
    EXPECT_EQ(AdventureLevelGenerator::xPathVis, -1);
    for (int i = 0; i < 30; i++) Press({ SDL_SCANCODE_PAGEDOWN });
    EXPECT_EQ(AdventureLevelGenerator::xPathVis, 25);
    Press({ SDL_SCANCODE_PAGEUP });
    EXPECT_EQ(AdventureLevelGenerator::xPathVis, 24);

    // Filter: -1 shows every enemy, otherwise only that one.
    EXPECT_TRUE(ALGTile::IsEnemyShown(3, -1));
    EXPECT_TRUE(ALGTile::IsEnemyShown(3, 3));
    EXPECT_FALSE(ALGTile::IsEnemyShown(2, 3));

    // Escape asks for the title and ends the tick there: the stage key in the same
    // tick runs nothing.
    Key(true, SDL_SCANCODE_ESCAPE);
    Key(true, SDL_SCANCODE_3);
    Tick();
    EXPECT_EQ(mGenerator->GetStage(), 0);
    Key(false, SDL_SCANCODE_ESCAPE);
    Key(false, SDL_SCANCODE_3);
}

} // namespace
