// Ambient tracks, tileset animation frames and indicator layout offsets.
#include "../level/TextLevelFixture.h"
#include "support/StderrCapture.h"
#include "textadv/map/AutomapPack.h"
#include "textadv/map/TextLevMusicPack.h"
#include "textadv/map/TilesetAnimation.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

// Tracks, animations and indicators are registered directly or through TL_SetProperty, and the
// update methods are then called by hand so that the number of ticks is exact. A track holds a
// current and a target volume: ducking, restoring and modifying set the target, and
// UpdateAmbientTracks moves the current volume towards it. UpdateMapAnimations both advances the
// tileset frames and places the indicators when their layout is dirty.
class TextLevelAmbientTest : public TextLevelTest
{
protected:
    TextLevMusicPack* Track(const char* pHandle) const
    {
        return static_cast<TextLevMusicPack*>(mLevel->GetAmbientTracks()->GetElementByName(pHandle));
    }
    void RegisterMusic()
    {
        ASSERT_TRUE(Run("AudioManager_Register(\"Wind\", \"AsMusic\", \"AsSample\", \"" + mWorkDir.File("beep.wav") + "\")"));
    }
    // No ambient track is registered while this static flag is set, so the guard holds it off for
    // the tests here.
    ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
};

TEST_F(TextLevelAmbientTest, DuckedTracksGlideDownAndBackOver180Ticks)
{
    RegisterMusic();
    mLevel->RegisterAmbientMusicTrack("Wind", "A", 1.0f);
    // Handle A is already taken, so this call changes nothing and the volume stays at 1.0. The
    // unknown sound and the null name are turned away too, which leaves one track.
    mLevel->RegisterAmbientMusicTrack("Wind", "A", 0.2f);
    mLevel->RegisterAmbientMusicTrack("Missing", "B", 1.0f);
    mLevel->RegisterAmbientMusicTrack(nullptr, "C", 1.0f);
    ASSERT_EQ(mLevel->GetAmbientTracks()->GetListSize(), 1);
    TextLevMusicPack* rTrack = Track("A");
    EXPECT_FLOAT_EQ(rTrack->mCurrentVolume, 1.0f);

    mLevel->DuckAmbientTracks();
    EXPECT_FLOAT_EQ(rTrack->mTargetVolume, 0.1f);
    // Going from 1.0 to 0.1 in 180 even steps takes 0.005 a tick, so after 179 ticks the volume is
    // still about 0.105.
    for (int i = 0; i < 179; i++) mLevel->UpdateAmbientTracks();
    EXPECT_GT(rTrack->mCurrentVolume, 0.1f);
    mLevel->UpdateAmbientTracks();
    EXPECT_NEAR(rTrack->mCurrentVolume, 0.1f, 1e-5f);
    // Single-precision steps may leave a hair to snap on the next tick.
    mLevel->UpdateAmbientTracks();
    EXPECT_EQ(rTrack->mCurrentVolume, 0.1f);
    EXPECT_FLOAT_EQ(rTrack->rTrack->GetVolume(), 0.1f);

    mLevel->RestoreAmbientTracks();
    EXPECT_FLOAT_EQ(rTrack->mTargetVolume, 1.0f);
    for (int i = 0; i < 179; i++) mLevel->UpdateAmbientTracks();
    EXPECT_LT(rTrack->mCurrentVolume, 1.0f);
    for (int i = 0; i < 2; i++) mLevel->UpdateAmbientTracks();
    EXPECT_EQ(rTrack->mCurrentVolume, 1.0f);

    // A combat that did not duck (a typing combat) leaves the tracks alone.
    mLevel->ModifyAmbientMusicTrack("A", 0.6f);
    mLevel->ModifyAmbientMusicTrack("Nope", 0.1f);
    mLevel->RestoreAmbientTracks();
    EXPECT_FLOAT_EQ(rTrack->mTargetVolume, 0.6f);
}

TEST_F(TextLevelAmbientTest, ScriptKeysRegisterTracksAndAnimations)
{
    RegisterMusic();
    StderrCapture tCapture;
    // In Lua 0/0 is not a number and 1/0 is infinity. Neither is usable as a volume, so B is never
    // registered and A keeps its old target until the 0.25 arrives. The refusal counts the
    // property key as argument 1.
    ASSERT_TRUE(Run("TL_SetProperty(\"Register Music\", \"Wind\", \"A\", 0.5)\n"
                    "TL_SetProperty(\"Register Music\", \"Wind\", \"B\", 0/0)\n"
                    "TL_SetProperty(\"Modify Music\", \"A\", 1/0)\n"
                    "TL_SetProperty(\"Modify Music\", \"A\", 0.25)\n"
                    "TL_SetProperty(\"Register Animation\", \"Water\", 4, 1, 2, 3, 5)\n"));
    EXPECT_NE(tCapture.Stop().find("Modify Music refused argument 3"), std::string::npos);
    ASSERT_EQ(mLevel->GetAmbientTracks()->GetListSize(), 1);
    EXPECT_FLOAT_EQ(Track("A")->mTargetVolume, 0.25f);
    const TilesetAnimation* rWater = static_cast<const TilesetAnimation*>(mLevel->GetTilesetAnimations()->GetElementByName("Water"));
    ASSERT_NE(rWater, nullptr);
    EXPECT_EQ(rWater->mTicksPerFrame, 4);
    EXPECT_EQ(rWater->mCurrentX, 1);
    EXPECT_EQ(rWater->mCurrentY, 2);
    EXPECT_EQ(rWater->mEndX, 5);
}

TEST_F(TextLevelAmbientTest, BlockedMusicRegistersNothing)
{
    RegisterMusic();
    // The sound itself is registered by now, so only the flag can keep the track out. This guard
    // ends before the fixture's own.
    ValueGuard<bool> tBlock(AudioManager::xBlockMusic, true);
    mLevel->RegisterAmbientMusicTrack("Wind", "A", 1.0f);
    EXPECT_EQ(mLevel->GetAmbientTracks()->GetListSize(), 0);
}

TEST_F(TextLevelAmbientTest, AnimationFramesRunToTheEndOfTheirRow)
{
    // Six frames in rows of four fill one row and half of the next, and the count runs on to the
    // end of that row. The index therefore goes from 0 to 7 before it wraps, with frames 0 to 3 in
    // row 2 and 4 to 7 in row 3.
    mLevel->RegisterAnimation("Water", 1, 0, 2, 6, 4);
    mLevel->RegisterAnimation("Bad", 0, 0, 0, 6, 4);
    mLevel->RegisterAnimation("Bad", 1, 0, 0, 0, 4);
    mLevel->RegisterAnimation(nullptr, 1, 0, 0, 6, 4);
    ASSERT_EQ(mLevel->GetTilesetAnimations()->GetListSize(), 1);
    const TilesetAnimation* rWater = static_cast<const TilesetAnimation*>(mLevel->GetTilesetAnimations()->GetHead());
    EXPECT_EQ(rWater->mCurrentY, 2);
    const int cxFrames[] = {1, 2, 3, 4, 5, 6, 7, 0, 1};
    const int cxRows[] = {2, 2, 2, 3, 3, 3, 3, 2, 2};
    for (int i = 0; i < 9; i++) {
        SCOPED_TRACE(i);
        mLevel->UpdateMapAnimations();
        EXPECT_EQ(rWater->mFrameIndex, cxFrames[i]);
        EXPECT_EQ(rWater->mCurrentY, cxRows[i]);
    }

    TilesetAnimation tSlow;
    tSlow.Initialize();
    tSlow.mTicksPerFrame = 3;
    tSlow.mEndX = 10;
    tSlow.mFrameCount = 10;
    // With three ticks to a frame, the first two calls only move the timer; the third moves the
    // frame and sets the timer back to 0.
    tSlow.Advance();
    tSlow.Advance();
    EXPECT_EQ(tSlow.mFrameIndex, 0);
    tSlow.Advance();
    EXPECT_EQ(tSlow.mFrameIndex, 1);
    EXPECT_EQ(tSlow.mTimer, 0);
}

TEST_F(TextLevelAmbientTest, IndicatorLayoutOffsets)
{
    ConstructSkin();
    AutomapPack* rRoom = mLevel->RegisterAutomapRoom("R", 2, 3, 0);
    // Only this room is made visible. The indicator in the other room still gets its position, but
    // its alpha is 0.
    mLevel->SetRoomVisible(2, 3, 0, true);
    // The last argument picks the layout: 1 starts at the upper left and steps down by 14 (-22,
    // -8, 6), -1 sits at the upper right, 2 starts at the lower left and steps right by 14, and -2
    // gets no offset.
    for (const char* rName : {"A", "B", "C"}) mLevel->RegisterTilemapIndicator(2, 3, 0, rName, 0, 0, 1);
    mLevel->RegisterTilemapIndicator(2, 3, 0, "D", 0, 0, -1);
    mLevel->RegisterTilemapIndicator(2, 3, 0, "E", 0, 0, 2);
    mLevel->RegisterTilemapIndicator(2, 3, 0, "F", 0, 0, 2);
    mLevel->RegisterTilemapIndicator(2, 3, 0, "G", 0, 0, -2);
    AutomapPack* rLone = mLevel->RegisterAutomapRoom("L", 5, 5, 0);
    mLevel->RegisterTilemapIndicator(5, 5, 0, "H", 0, 0, 2);
    mLevel->UpdateMapAnimations();
    EXPECT_FALSE(mLevel->IsIndicatorLayoutDirty());

    struct Case { const AutomapPack* mRoom; const char* mName; float mX, mY, mAlpha; };
    const Case cxCases[] = {
        {rRoom, "A", -22, -22, 1}, {rRoom, "B", -22, -8, 1}, {rRoom, "C", -22, 6, 1}, {rRoom, "D", 22, -22, 1},
        {rRoom, "E", -22, 22, 1}, {rRoom, "F", -8, 22, 1}, {rRoom, "G", 0, 0, 1}, {rLone, "H", -22, 22, 0},
    };
    for (const Case& tCase : cxCases) {
        SCOPED_TRACE(tCase.mName);
        const AutomapPackTilemapLayer* rIndicator =
            static_cast<const AutomapPackTilemapLayer*>(tCase.mRoom->mIndicators->GetElementByName(tCase.mName));
        ASSERT_NE(rIndicator, nullptr);
        // Offsets are added to the room's tile position times 64: for A in the room at (2, 3), x
        // is 128 - 22 = 106 and y is 192 - 22 = 170.
        EXPECT_FLOAT_EQ(rIndicator->mX, tCase.mRoom->mX * 64.0f + tCase.mX);
        EXPECT_FLOAT_EQ(rIndicator->mY, tCase.mRoom->mY * 64.0f + tCase.mY);
        EXPECT_FLOAT_EQ(rIndicator->mAlpha, tCase.mAlpha);
        EXPECT_EQ(rIndicator->mIsNew, 0);
    }
}

} // namespace
} // namespace ktest
