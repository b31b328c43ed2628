// The sample data's combat music as the start-up script registers it: the tunes that
// audiosynth writes at build time, played on a virtual-time mixer from where the combat
// screen starts them, through their loop points.
#include "present/audio/AudioManager.h"

#include "present/audio/AudioPackage.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class SampleMusic : public ktest::SampleDataTest
{
protected:
    void SetUp() override
    {
        SampleDataTest::SetUp();
        mAudio = std::make_unique<AudioManager>(&mMixer);
        rGlobal->gAudioManager = mAudio.get();
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Audio/RegisterAudio.lua");
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted, "");
    }
    void TearDown() override
    {
        rGlobal->gAudioManager = nullptr;
        mAudio.reset();
        SampleDataTest::TearDown();
    }

    // Plays on for some seconds in tenth-second steps; returns the loudest sample of the last step.
    float Advance(double pSeconds)
    {
        std::vector<float> tBuffer(2 * 4410);
        float tPeak = 0.0f;
        for (int i = 0; i < static_cast<int>(pSeconds * 10.0 + 0.5); i++) {
            mMixer.Render(tBuffer.data(), 4410);
            tPeak = 0.0f;
            for (float tValue : tBuffer) tPeak = std::fmax(tPeak, std::fabs(tValue));
        }
        return tPeak;
    }

    bool IsRunning(AudioPackage* pPackage) { return mMixer.GetState(pPackage->GetTempoStream()) == cxAudioPlaying; }

    ktest::ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager};
    ktest::ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ktest::ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    ktest::ValueGuard<float> mMusicVolume{AudioManager::xMusicVolume, 1.0f};
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
};

TEST_F(SampleMusic, TheBattleMusicStartsLateInTheTuneAndLoopsOverItsLastPhrase)
{
    AudioPackage* rBattle = mAudio->GetMusicPack("BattleTheme");
    ASSERT_NE(rBattle, nullptr);
    ASSERT_NE(rBattle, mAudio->GetMusicPack("MainMenu"));
    mAudio->PlayMusicNoFade("BattleTheme");
    mAudio->SeekMusicTo(93.816f);
    EXPECT_NEAR(rBattle->GetPosition(), 93.816f, 0.01f) << "the tune is long enough for the combat's start";
    EXPECT_GT(Advance(1.0), 0.02f);
    // 94.8 s on: 8.6 s later the tune has passed 102.4 s and gone back to 89.6 s.
    EXPECT_GT(Advance(8.6), 0.02f);
    EXPECT_NEAR(rBattle->GetPosition(), 89.6f + (94.816f + 8.6f - 102.4f), 0.1f);
    EXPECT_TRUE(IsRunning(rBattle));
}

TEST_F(SampleMusic, TheVictoryMusicLoopsAfterItsFanfareAndTheDefeatMusicEnds)
{
    AudioPackage* rVictory = mAudio->GetMusicPack("CombatVictory");
    ASSERT_NE(rVictory, nullptr);
    mAudio->PlayMusicNoFade("CombatVictory");
    EXPECT_GT(Advance(0.5), 0.02f);
    // 12.5 s in: once through the loop from 3 s to 11 s, then 1.5 s into it again.
    EXPECT_GT(Advance(12.0), 0.02f);
    EXPECT_NEAR(rVictory->GetPosition(), 4.5f, 0.1f);

    AudioPackage* rDefeat = mAudio->GetMusicPack("DesolateShort");
    ASSERT_NE(rDefeat, nullptr);
    mAudio->PlayMusicNoFade("DesolateShort");
    EXPECT_GT(Advance(1.0), 0.02f);
    EXPECT_TRUE(IsRunning(rDefeat));
    Advance(9.0);
    EXPECT_FALSE(IsRunning(rDefeat)) << "played once, nine and a half seconds";
}

} // namespace
