// Layered field music in virtual time on the deviceless mixer: the intensity table,
// ramps, mandates, low-intensity ticks, forced zero, and SetMusic with a Lua routing
// script.
#include "adventure/field/AdventureLevel.h"

#include "AdventureLevelFixture.h"
#include "core/base/Global.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Read while the program starts, before any test changes them: both statics are
// constant-initialised, so these copies see their first values.
const float gxStartClosestEnemy = AdventureLevel::xClosestEnemy;
const int gxStartRunningTracks = AdventureLevel::xCurrentlyRunningTracks;

// Until enemies report, none is near (the calm target); no stems play before a
// routing script names them.
TEST(MusicStatics, StartWithNoEnemyNearAndNoTracks)
{
    EXPECT_FLOAT_EQ(gxStartClosestEnemy, 10000.0f);
    EXPECT_EQ(gxStartRunningTracks, 0);
}

class MusicTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        AudioManager::HookToLuaState(L());
        AdventureLevel::HookToLuaState(L());
        ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("stem.wav"), 44100));
        mManager = std::make_unique<AudioManager>(&mMixer);
        Global::Shared()->gAudioManager = mManager.get();
        for (const char* tName : { "Low", "High", "Plain" }) {
            ASSERT_TRUE(Run(std::string("AudioManager_Register('") + tName + "', 'AsMusic', 'AsStream', '" + mDir.File("stem.wav") + "')"));
        }
        // Two stems: "Low" loud at rest, "High" rising with the intensity.
        std::ofstream(mDir.File("Route.lua"))
            << "local sName = LM_GetScriptArgument(0)\n"
               "if sName ~= 'Field' then return end\n"
               "AL_SetProperty('Is Layering Music', true)\n"
               "AL_SetProperty('Total Layering Tracks', 2)\n"
               "AL_SetProperty('Layered Track Name', 0, 'Low')\n"
               "AL_SetProperty('Layered Track Name', 1, 'High')\n"
               "for i = 0, 100 do\n"
               "  AL_SetProperty('Layered Track Volume At Intensity', 0, i, 1.0)\n"
               "  AL_SetProperty('Layered Track Volume At Intensity', 1, i, i / 100.0)\n"
               "end\n";
        ASSERT_TRUE(Run("AL_SetProperty('Layered Track Routing Path', '" + mDir.File("Route.lua") + "')"));
        AdventureLevel::xIsLayeringMusic = false;
        AdventureLevel::xCurrentIntensity = 0.0f;
        AdventureLevel::xScriptMandatedIntensity = -1.0f;
        AdventureLevel::xCombatMandatedIntensity = -1.0f;
        AdventureLevel::xForceZeroLayerVolume = false;
        AdventureLevel::xZeroOffIntensityTicks = 0;
        AdventureLevel::xClosestEnemy = 10000.0f;
        ResetString(AdventureLevel::xLevelMusic, nullptr);
    }
    void TearDown() override
    {
        Global::Shared()->gAudioManager = nullptr;
        mManager.reset();
        ktest::LuaTest::TearDown();
    }
    AudioPackage* Pack(const char* pName) { return mManager->GetMusicPack(pName); }

    ktest::LevelStaticsGuard mStatics;
    ktest::ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ktest::ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ktest::ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    ktest::TempDir mDir;
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mManager;
};

TEST(MusicIntensity, TargetTable)
{
    const struct
    {
        float mDistance, mTarget;
    } tCases[] = { { 0.0f, 100.0f }, { 9.5f, 90.0f }, { 10.0f, 60.0f }, { 191.9f, 60.0f }, { 192.0f, 30.0f }, { 10000.0f, 30.0f } };
    for (const auto& rCase : tCases) EXPECT_FLOAT_EQ(AdventureLevel::GetEnemyIntensityTarget(rCase.mDistance), rCase.mTarget);
}

TEST_F(MusicTest, LayeredPieceStartsAndFollowsTheIntensity)
{
    ASSERT_TRUE(Run("AL_SetProperty('Music', 'LAYER|Field')"));
    ASSERT_TRUE(AdventureLevel::IsLayeringMusic());
    EXPECT_STREQ(AdventureLevel::xLevelMusic, "Field");
    EXPECT_FLOAT_EQ(Pack("Low")->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Pack("High")->GetVolume(), 0.0f);

    // No enemy: ramps toward 30 by 0.15 a tick.
    AdventureLevel::UpdateMusicLayering();
    EXPECT_FLOAT_EQ(AdventureLevel::xCurrentIntensity, 0.15f);
    EXPECT_FLOAT_EQ(AdventureLevel::xClosestEnemy, 10000.0f);
    AdventureLevel::xCurrentIntensity = 59.9f;
    AdventureLevel::xClosestEnemy = 50.0f;
    AdventureLevel::UpdateMusicLayering();
    EXPECT_FLOAT_EQ(AdventureLevel::xCurrentIntensity, 60.0f);
    EXPECT_FLOAT_EQ(Pack("High")->GetVolume(), 0.6f);

    // Script mandate "Now" jumps at once, then ramps by 0.5.
    ASSERT_TRUE(Run("AL_SetProperty('Mandated Music Intensity Now', 100)"));
    AdventureLevel::UpdateMusicLayering();
    EXPECT_FLOAT_EQ(AdventureLevel::xCurrentIntensity, 100.0f);
    EXPECT_FLOAT_EQ(Pack("High")->GetVolume(), 1.0f);
    ASSERT_TRUE(Run("AL_SetProperty('Mandated Music Intensity', 90)"));
    AdventureLevel::UpdateMusicLayering();
    EXPECT_FLOAT_EQ(AdventureLevel::xCurrentIntensity, 99.5f);
    // A non-finite mandate is refused.
    {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run("AL_SetProperty('Mandated Music Intensity', 0/0)"));
    }
    EXPECT_FLOAT_EQ(AdventureLevel::xScriptMandatedIntensity, 90.0f);
    ASSERT_TRUE(Run("AL_SetProperty('Mandated Music Intensity', -1)"));

    // Combat mandate steps by 1; low-intensity ticks jump to the enemy target.
    AdventureLevel::xCombatMandatedIntensity = 100.0f;
    AdventureLevel::UpdateMusicLayering();
    EXPECT_FLOAT_EQ(AdventureLevel::xCurrentIntensity, 100.0f);
    AdventureLevel::xCombatMandatedIntensity = -1.0f;
    AdventureLevel::SetLowIntensityTicks(5);
    for (int i = 0; i < 5; i++) AdventureLevel::UpdateMusicLayering();
    EXPECT_FLOAT_EQ(AdventureLevel::xCurrentIntensity, 30.0f);
    EXPECT_EQ(AdventureLevel::xZeroOffIntensityTicks, 0);

    // Forced zero: every track at volume 0, the intensity still moves.
    AdventureLevel::SetForceZeroVolumeForLayers(true);
    AdventureLevel::xClosestEnemy = 0.0f;
    AdventureLevel::UpdateMusicLayering();
    EXPECT_FLOAT_EQ(Pack("Low")->GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AdventureLevel::xCurrentIntensity, 30.15f);
}

TEST_F(MusicTest, SetMusicCases)
{
    // A routing script that does not turn layering on starts nothing.
    AdventureLevel::SetMusic("LAYER|Other", false);
    EXPECT_FALSE(AdventureLevel::IsLayeringMusic());
    EXPECT_STREQ(AdventureLevel::xLevelMusic, "Other");
    AdventureLevel::SetMusic("Null", false);
    EXPECT_EQ(AdventureLevel::xLevelMusic, nullptr);

    AdventureLevel::SetMusic("Plain", false);
    EXPECT_EQ(mManager->GetPlayingMusic(), Pack("Plain"));
    AdventureLevel::SetMusic("LAYER|Field", false);
    EXPECT_TRUE(AdventureLevel::IsLayeringMusic());
    // The same piece again, with or without the prefix, leaves the layers running.
    AdventureLevel::SetMusic("LAYER|Field", false);
    AdventureLevel::SetMusic("Field", false);
    EXPECT_TRUE(AdventureLevel::IsLayeringMusic());
    // "NullSlow" is a name like any other: the layers stop and it stays the piece.
    AdventureLevel::SetMusic("NullSlow", true);
    EXPECT_FALSE(AdventureLevel::IsLayeringMusic());
    EXPECT_STREQ(AdventureLevel::xLevelMusic, "NullSlow");

    // Without any registered stem layering switches itself off at the next update.
    AdventureLevel::xIsLayeringMusic = true;
    snprintf(AdventureLevel::xLayerNames[0], AdventureLevel::cxLayerNameLen, "Missing");
    AdventureLevel::xCurrentlyRunningTracks = 1;
    AdventureLevel::UpdateMusicLayering();
    EXPECT_FALSE(AdventureLevel::IsLayeringMusic());
}

TEST_F(MusicTest, NonFiniteVolumeIsRefused)
{
    ktest::StderrCapture tCapture;
    AdventureLevel::xLayerVolumes[0][5] = 0.25f;
    ASSERT_TRUE(Run("AL_SetProperty('Layered Track Volume At Intensity', 0, 5, 1/0)"));
    EXPECT_FLOAT_EQ(AdventureLevel::xLayerVolumes[0][5], 0.25f);
}

} // namespace
