// The audio manager on a virtual-time mixer, driven through its script functions:
// registration, cross-fades, "NULL", random groups, block flags, speech and the
// volume properties.
#include "present/audio/AudioManager.h"

#include "core/base/Global.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioPackage.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test registers tracks and sounds over generated WAV files, drives the manager through Lua
// calls or its own methods, then renders audio to move time on and checks channel states and
// volumes. No real clock is involved: fades and positions advance as Advance pulls frames from the
// mixer, at 44100 frames a second, so a result can be checked at an exact moment. Fade lengths are
// counted in ticks, 60 to the second. The block flags, volumes and global manager pointer are
// static state shared with other tests, so the guards among the members hold and restore them.
class AudioManagerTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        AudioManager::HookToLuaState(L());
        AudioPackage::HookToLuaState(L());
        // At 44100 frames a second this file lasts 4 seconds, and the next one, with 441 frames,
        // 10 milliseconds. The fade and loop tests rely on the first outlasting them, and the
        // random group test on the second ending quickly.
        ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("long.wav"), 4 * 44100));
        ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("short.wav"), 441));
        mManager = std::make_unique<AudioManager>(&mMixer);
        // Script calls carry no manager argument, so the one under test is published here.
        Global::Shared()->gAudioManager = mManager.get();
    }
    void TearDown() override
    {
        // The pointer is cleared before the manager is destroyed, so it does not dangle in
        // between.
        Global::Shared()->gAudioManager = nullptr;
        mManager.reset();
        ktest::LuaTest::TearDown();
    }

    void Advance(double pSeconds)
    {
        // Adding 0.5 rounds to the nearest frame, so a product that falls just under a whole
        // number does not lose one. For example, 0.001 seconds is 44.1 frames and renders 44.
        const int tFrames = static_cast<int>(pSeconds * 44100.0 + 0.5);
        // Each frame holds two floats, left and right. The sound itself is thrown away, because
        // rendering it is what moves time.
        std::vector<float> tBuffer(static_cast<size_t>(tFrames) * 2);
        mMixer.Render(tBuffer.data(), tFrames);
    }

    // Registers a music stream over the long file.
    void Music(const char* pName, const std::string& pExtra = "")
    {
        // The extra text is pasted in after the file name as further Lua arguments, so it must
        // begin with a comma. A failed assertion here leaves this helper but not the test that
        // called it.
        ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(pName) + "\", \"AsMusic\", \"AsStream\", \"" +
                        mDir.File("long.wav") + "\"" + pExtra + ")"));
    }
    void Sound(const char* pName, const char* pMode = "AsSample")
    {
        // Tests that read a channel's state or volume pass "AsStream", since those helpers look
        // the channel up by the package's stream handle.
        ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(pName) + "\", \"AsSound\", \"" + pMode + "\", \"" +
                        mDir.File("short.wav") + "\")"));
    }

    // This is the volume the mixer applies at this moment, with the fade and the global volume in
    // it. The package's own GetVolume gives its local volume and does not follow a fade.
    float ChannelVolume(AudioPackage* pPackage) { return mMixer.GetVolume(pPackage->GetTempoStream()); }
    AudioChannelState State(AudioPackage* pPackage) { return mMixer.GetState(pPackage->GetTempoStream()); }
    bool SoundVoicePlaying(const char* pName)
    {
        // An unknown name answers false. The helper suits samples: a stream's IsPlaying answers
        // false while it plays, so it would report the reverse.
        AudioPackage* rPackage = mManager->GetSoundPack(pName);
        return rPackage && rPackage->IsPlaying();
    }

    // With no second argument the guard keeps the present pointer and puts it back after the test.
    // The guards below also set a starting value.
    ktest::ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ktest::ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ktest::ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    ktest::ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ktest::ValueGuard<float> mMusicVolume{AudioManager::xMusicVolume, 1.0f};
    ktest::ValueGuard<float> mSoundVolume{AudioManager::xSoundVolume, 1.0f};
    ktest::TempDir mDir;
    AudioMixer mMixer;
    // Declared after the mixer whose address it holds, so it is destroyed first even if TearDown
    // has not reset it.
    std::unique_ptr<AudioManager> mManager;
};

TEST_F(AudioManagerTest, SwitchingTracksCrossFades)
{
    Music("First");
    Music("Second");
    AudioPackage* rFirst = mManager->GetMusicPack("First");
    AudioPackage* rSecond = mManager->GetMusicPack("Second");
    ASSERT_TRUE(rFirst && rSecond);
    ASSERT_TRUE(Run("AudioManager_PlayMusic(\"First\")"));
    EXPECT_EQ(mManager->GetPlayingMusic(), rFirst);
    // A fade-in starts from silence, so the channel is at zero until frames are rendered.
    EXPECT_EQ(ChannelVolume(rFirst), 0.0f);
    Advance(1.0);
    EXPECT_NEAR(ChannelVolume(rFirst), 0.5f, 0.001f); // fades in over 120 ticks
    Advance(1.0);
    EXPECT_FLOAT_EQ(ChannelVolume(rFirst), 1.0f);

    ASSERT_TRUE(Run("AudioManager_PlayMusic(\"Second\")"));
    EXPECT_EQ(mManager->GetPlayingMusic(), rSecond);
    EXPECT_EQ(ChannelVolume(rSecond), 0.0f);
    Advance(0.5);
    EXPECT_NEAR(ChannelVolume(rFirst), 0.5f, 0.001f); // fades out over 60 ticks
    // Half a second is a quarter of the new track's two-second fade-in but half of the old track's
    // one-second fade-out. The two slides run side by side with different lengths.
    EXPECT_NEAR(ChannelVolume(rSecond), 0.25f, 0.001f);
    Advance(0.5);
    // The old track reaches silence after one second and is stopped there, while the new one is
    // still only halfway up.
    EXPECT_EQ(State(rFirst), cxAudioStopped);
    EXPECT_EQ(State(rSecond), cxAudioPlaying);
    EXPECT_NEAR(ChannelVolume(rSecond), 0.5f, 0.001f);
}

TEST_F(AudioManagerTest, AVolumeChangeDuringACrossFadeLetsTheOldTrackStop)
{
    Music("First");
    Music("Second");
    AudioPackage* rFirst = mManager->GetMusicPack("First");
    AudioPackage* rSecond = mManager->GetMusicPack("Second");
    ASSERT_TRUE(rFirst && rSecond);
    // Starting without a fade puts the first track at full volume, so the fade-out that follows
    // has a known starting point.
    mManager->PlayMusicNoFade("First");
    ASSERT_TRUE(Run("AudioManager_PlayMusic(\"Second\")"));
    Advance(0.5);
    // The old track has also come down to 0.5 by now. If the new volume were applied to it, its
    // slide would be replaced and the stop at the end of that slide lost.
    ASSERT_TRUE(Run("AudioManager_SetProperty(\"Music Volume\", 0.5)"));
    Advance(0.01);
    EXPECT_LT(ChannelVolume(rFirst), 0.5f) << "still fading, not back at the new volume";
    // This brings the total to 1.01 seconds, just past the 60-tick fade-out.
    Advance(0.5);
    EXPECT_EQ(State(rFirst), cxAudioStopped);
    EXPECT_EQ(State(rSecond), cxAudioPlaying);

    // The same for FadeMusic, which keeps the fading track current.
    mManager->FadeMusic(60);
    Advance(0.25);
    const float tFading = ChannelVolume(rSecond);
    ASSERT_TRUE(Run("AudioManager_SetProperty(\"Music Volume\", 0.9)"));
    Advance(0.25);
    EXPECT_LT(ChannelVolume(rSecond), tFading);
    // The three steps add up to 1.01 seconds, so the 60-tick fade has finished despite the volume
    // change in its middle.
    Advance(0.51);
    EXPECT_EQ(State(rSecond), cxAudioStopped);
}

TEST_F(AudioManagerTest, PlayingTheCurrentTrackAgainDoesNotRestartIt)
{
    Music("Theme");
    AudioPackage* rTheme = mManager->GetMusicPack("Theme");
    mManager->PlayMusic("Theme");
    Advance(1.0);
    mManager->PlayMusic("Theme");
    // One second was rendered before the second call. A restart would have put the position back
    // to zero.
    EXPECT_NEAR(rTheme->GetPosition(), 1.0f, 0.001f);
    // Faded out with a positive count it stays current, and is still not restarted.
    mManager->FadeMusic(30);
    // The 30-tick fade lasts half a second and this call does not cancel it. After 0.6 seconds the
    // track has stopped, yet it is still the current one.
    mManager->PlayMusic("Theme");
    Advance(0.6);
    EXPECT_EQ(State(rTheme), cxAudioStopped);
    EXPECT_EQ(mManager->GetPlayingMusic(), rTheme);
}

TEST_F(AudioManagerTest, NullFadesTheMusicOutOverOneSecond)
{
    Music("Theme");
    AudioPackage* rTheme = mManager->GetMusicPack("Theme");
    mManager->PlayMusicNoFade("Theme");
    EXPECT_FLOAT_EQ(rTheme->GetVolume(), 1.0f); // 0.4 + music volume, clamped
    ASSERT_TRUE(Run("AudioManager_PlayMusic(\"NULL\")"));
    EXPECT_EQ(mManager->GetPlayingMusic(), nullptr);
    // Checks at 0.99 and 1.01 seconds bracket the moment of the stop, 60 ticks after the call.
    Advance(0.99);
    EXPECT_EQ(State(rTheme), cxAudioPlaying);
    Advance(0.02);
    EXPECT_EQ(State(rTheme), cxAudioStopped);
}

TEST_F(AudioManagerTest, UnknownTrackFadesTheOldOneAndLeavesNoMusic)
{
    Music("Theme");
    mManager->PlayMusic("Theme");
    // The old track's fade does not depend on the new name being found. The current track becomes
    // null instead of staying on the one that is fading.
    mManager->PlayMusic("Nothing By This Name");
    EXPECT_EQ(mManager->GetPlayingMusic(), nullptr);
    Advance(1.01);
    EXPECT_EQ(State(mManager->GetMusicPack("Theme")), cxAudioStopped);
}

TEST_F(AudioManagerTest, FadeMusicCountsDecideWhatStaysCurrent)
{
    Music("Theme");
    AudioPackage* rTheme = mManager->GetMusicPack("Theme");
    mManager->PlayMusicNoFade("Theme");
    // A count of zero silences the channel at once but neither stops the track nor drops it as
    // current.
    mManager->FadeMusic(0);
    EXPECT_EQ(ChannelVolume(rTheme), 0.0f);
    EXPECT_EQ(mManager->GetPlayingMusic(), rTheme);
    Advance(0.1);
    EXPECT_EQ(State(rTheme), cxAudioPlaying);
    // With a negative count the size gives the length and the sign makes the manager let go of the
    // track and stop it at the end. Fifteen ticks are 0.25 seconds, so 0.26 is just past it.
    ASSERT_TRUE(Run("AudioManager_FadeMusic(-15)"));
    EXPECT_EQ(mManager->GetPlayingMusic(), nullptr);
    Advance(0.26);
    EXPECT_EQ(State(rTheme), cxAudioStopped);
}

TEST_F(AudioManagerTest, RegisteredLoopPointsLoopTheTrack)
{
    Music("Theme", ", 1.0, 2.0");
    AudioPackage* rTheme = mManager->GetMusicPack("Theme");
    EXPECT_TRUE(rTheme->IsLooping());
    // From 1.5 seconds, 0.6 seconds of playing would reach 2.1. The loop end at 2.0 sends the last
    // 0.1 back to the start point, giving 1.1.
    mManager->PlayMusicStartingAt("Theme", 1.5f);
    Advance(0.6);
    EXPECT_NEAR(rTheme->GetPosition(), 1.1f, 0.001f);
    mManager->AdvanceMusicToLoopPoint();
    EXPECT_FLOAT_EQ(rTheme->GetPosition(), 0.0f);
    ktest::StderrCapture tCapture;
    // The end point moves by 0.01 seconds and the start stays. The new pair is written to stderr,
    // so the capture has to begin before the call.
    mManager->ModifyLoopPointForward();
    EXPECT_EQ(tCapture.Stop(), "Loop positions set to 1.000000 2.010000\n");
    EXPECT_FLOAT_EQ(rTheme->GetEndLoopTime(), 2.01f);
}

TEST_F(AudioManagerTest, SecondRegistrationOfANameKeepsTheFirstAndTakesNoLoop)
{
    Music("Theme");
    AudioPackage* rFirst = mManager->GetMusicPack("Theme");
    // A repeated name is not a script error, so the helper's assertion still passes.
    Music("Theme");
    EXPECT_EQ(mManager->GetLastPackage(), nullptr);
    // This function acts on the package registered last. After a repeated name there is none, so
    // the loop must not land on the first package.
    ASSERT_TRUE(Run("AudioPackage_ActivateLoop(1.0, 2.0)"));
    EXPECT_FALSE(rFirst->IsLooping());
    EXPECT_EQ(mManager->GetMusicPack("Theme"), rFirst);
    Music("Other");
    // "Other" is a new name and so becomes the last package, which gives both calls a target.
    ASSERT_TRUE(Run("AudioPackage_ActivateLoop(1.0, 2.0) AudioPackage_SetLocalVolume(0.25)"));
    EXPECT_TRUE(mManager->GetMusicPack("Other")->IsLooping());
    EXPECT_FLOAT_EQ(mManager->GetMusicPack("Other")->GetVolume(), 0.25f);
}

TEST_F(AudioManagerTest, RandomGroupPlaysEachOfItsVariants)
{
    Sound("Hit0");
    Sound("Hit1");
    Sound("Hit2");
    // The count 3 stands for the group's name followed by 0, 1 and 2, which are registered above.
    // The last argument is there to complete the argument list.
    ASSERT_TRUE(Run("AudioManager_Register(\"Hit\", \"AsRandomSound\", 3, \"unused\")"));
    // A fixed seed makes the picks repeat from run to run. With even picks, 30 plays would miss
    // one of three variants about twice in 100,000 seeds.
    srand(1234);
    std::set<std::string> tHeard;
    for (int i = 0; i < 30; i++) {
        mManager->PlayRandomSound("Hit");
        int tPlaying = 0;
        for (const char* tName : {"Hit0", "Hit1", "Hit2"}) {
            if (SoundVoicePlaying(tName)) {
                tHeard.insert(tName);
                tPlaying++;
            }
        }
        // Exactly one voice may be heard, which also depends on the previous round's sound having
        // ended: 20 milliseconds are rendered for a 10-millisecond file.
        EXPECT_EQ(tPlaying, 1);
        Advance(0.02); // the variant ends
    }
    EXPECT_EQ(tHeard.size(), 3u);
}

TEST_F(AudioManagerTest, RandomGroupOfNoVariantsPlaysNothing)
{
    // The variant exists, so silence below comes from the count of zero and not from a missing
    // sound.
    Sound("Empty0");
    ASSERT_TRUE(Run("AudioManager_Register(\"Empty\", \"AsRandomSound\", 0, \"unused\")"
                    " AudioManager_Register(\"Negative\", \"AsRandomSound\", -2, \"unused\")"));
    mManager->PlayRandomSound("Empty");
    mManager->PlayRandomSound("Negative");
    mManager->PlayRandomSound("Unregistered");
    // Here the zero is also passed with the call itself, besides the registered count.
    mManager->PlayRandomSound("Empty", 0);
    EXPECT_FALSE(SoundVoicePlaying("Empty0"));
}

TEST_F(AudioManagerTest, BlockedSoundsNeitherPlayNorStopAndMusicGoesOn)
{
    Sound("Ambience", "AsStream");
    Sound("Click");
    Music("Theme");
    // Started before the flag goes up, because a blocked sound would not start and the ignored
    // stops below would prove nothing.
    mManager->PlaySound("Ambience");
    AudioPackage* rAmbience = mManager->GetSoundPack("Ambience");
    ktest::ValueGuard<bool> tBlock(AudioManager::xBlockSound, true);
    mManager->StopSound("Ambience");
    mManager->StopAllSound();
    EXPECT_EQ(State(rAmbience), cxAudioPlaying);
    mManager->PlaySound("Click");
    EXPECT_FALSE(SoundVoicePlaying("Click"));
    // Music has a flag of its own, so blocking sounds leaves it free to start.
    mManager->PlayMusic("Theme");
    EXPECT_EQ(State(mManager->GetMusicPack("Theme")), cxAudioPlaying);
}

TEST_F(AudioManagerTest, BlockedMusicIgnoresMusicCallsButSeeks)
{
    Music("Theme");
    mManager->PlayMusic("Theme");
    ktest::ValueGuard<bool> tBlock(AudioManager::xBlockMusic, true);
    mManager->StopAllMusic();
    mManager->PlayMusic("NULL");
    EXPECT_EQ(State(mManager->GetMusicPack("Theme")), cxAudioPlaying);
    // Seeking is not held back by the flag. The current track is still set because the "NULL" call
    // above was ignored along with the stop.
    mManager->SeekMusicTo(2.0f);
    EXPECT_FLOAT_EQ(mManager->GetPlayingMusic()->GetPosition(), 2.0f);
}

TEST_F(AudioManagerTest, AllAudioBlockedRegistersSilentPackages)
{
    // The flag has to be up before registration, since that is when files are loaded. The names
    // are still recorded, so later calls find packages that hold no audio.
    ktest::ValueGuard<bool> tBlock(AudioManager::xBlockAllAudio, true);
    Music("Theme");
    Sound("Click");
    mManager->PlayMusic("Theme");
    mManager->PlaySound("Click");
    EXPECT_TRUE(mManager->MusicExists("Theme"));
    EXPECT_FALSE(mManager->GetMusicPack("Theme")->IsLoaded());
    EXPECT_EQ(mMixer.GetChannelCount(), 0);
}

TEST_F(AudioManagerTest, SoundsPlayAtTheSoundVolume)
{
    ktest::ValueGuard<float> tVolume(AudioManager::xSoundVolume, 0.5f);
    Sound("Ambience", "AsStream");
    AudioPackage* rAmbience = mManager->GetSoundPack("Ambience");
    rAmbience->SetVolume(0.5f);
    mManager->PlaySound("Ambience");
    // The channel gets the package's own volume times the sound volume: 0.5 times 0.5.
    EXPECT_FLOAT_EQ(ChannelVolume(rAmbience), 0.25f);
    mManager->PauseSound("Ambience");
    EXPECT_EQ(State(rAmbience), cxAudioPaused);
    ASSERT_TRUE(Run("AudioManager_StopSound(\"Ambience\")"));
    EXPECT_EQ(State(rAmbience), cxAudioStopped);
}

TEST_F(AudioManagerTest, MusicVolumePropertyClampsAndChannelsFollowWithinOneMillisecond)
{
    Music("Theme");
    AudioPackage* rTheme = mManager->GetMusicPack("Theme");
    rTheme->SetVolume(0.5f);
    ktest::ValueGuard<float> tVolume(AudioManager::xMusicVolume, 0.2f);
    mManager->PlayMusicNoFade("Theme");
    // Starting without a fade sets the local volume to 0.4 plus the music volume, 0.6 here, so 0.5
    // has to be set again.
    rTheme->SetVolume(0.5f);
    // Property names match whatever their case, and 1.7 is cut to 1.0 before it is stored.
    ASSERT_TRUE(Run("AudioManager_SetProperty(\"music volume\", 1.7)"));
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 1.0f);
    // The channel slides to its new volume instead of jumping, so it needs this millisecond to
    // arrive at 0.5 times 1.0.
    Advance(0.001);
    EXPECT_FLOAT_EQ(ChannelVolume(rTheme), 0.5f);
    ASSERT_TRUE(Run("v = AudioManager_GetProperty(\"Music Volume\")"));
    EXPECT_DOUBLE_EQ(GlobalNumber("v"), 1.0);
}

TEST_F(AudioManagerTest, DefaultVolumesAreTheEnginesOwnNumbers)
{
    // In Lua, select with '#' counts the values returned. An unknown property returns none at all,
    // where a nil would have counted as one.
    ASSERT_TRUE(Run("m = AudioManager_GetProperty(\"Default Music Volume\")"
                    " s = AudioManager_GetProperty(\"DEFAULT SOUND VOLUME\")"
                    " n = select('#', AudioManager_GetProperty(\"Bass Boost\"))"));
    EXPECT_DOUBLE_EQ(GlobalNumber("m"), 0.5);
    EXPECT_FLOAT_EQ(static_cast<float>(GlobalNumber("s")), 0.650001f);
    // The two numbers differ by about 17 float steps near 0.65, more than the four that
    // EXPECT_FLOAT_EQ allows, so rounding cannot blur them.
    EXPECT_NE(static_cast<float>(GlobalNumber("s")), 0.65f);
    EXPECT_EQ(GlobalText("n"), "0");
}

TEST_F(AudioManagerTest, VolumePropertyWithoutItsValueIsRefused)
{
    ktest::ValueGuard<float> tVolume(AudioManager::xSoundVolume, 0.8f);
    ktest::StderrCapture tCapture;
    // The refusal goes to stderr and is not raised as a Lua error, so Run still succeeds.
    ASSERT_TRUE(Run("AudioManager_SetProperty(\"Sound Volume\")"));
    EXPECT_NE(tCapture.Stop().find("AudioManager_SetProperty: Failed, invalid argument list."), std::string::npos);
    EXPECT_FLOAT_EQ(AudioManager::xSoundVolume, 0.8f);
}

TEST_F(AudioManagerTest, ArgumentCountsAreChecked)
{
    ktest::StderrCapture tCapture;
    // Each call has too few or too many arguments. All four messages can appear from one chunk
    // because a refused call lets the script carry on.
    ASSERT_TRUE(Run("AudioManager_Register(\"A\", \"AsMusic\", \"AsStream\")"
                    " AudioManager_PlayMusic()"
                    " AudioManager_FadeMusic(1, 2)"
                    " AudioPackage_ActivateLoop(1)"));
    const std::string tText = tCapture.Stop();
    for (const char* tName : {"AudioManager_Register", "AudioManager_PlayMusic", "AudioManager_FadeMusic",
                              "AudioPackage_ActivateLoop"}) {
        EXPECT_NE(tText.find(std::string(tName) + ": Failed, invalid argument list."), std::string::npos) << tName;
    }
    EXPECT_FALSE(mManager->MusicExists("A"));
}

TEST_F(AudioManagerTest, SpeechReplacesSpeechAndFreesIt)
{
    for (int i = 0; i < 10; i++) {
        ASSERT_TRUE(Run("AudioManager_PlaySpeech(\"" + mDir.File("long.wav") + "\")"));
        Advance(0.01);
    }
    ASSERT_NE(mManager->GetVoicePack(), nullptr);
    // Ten speeches were started but one channel remains, so each new speech released the one
    // before it.
    EXPECT_EQ(mMixer.GetChannelCount(), 1);
    EXPECT_FLOAT_EQ(ChannelVolume(mManager->GetVoicePack()), 1.0f);
    EXPECT_FALSE(mManager->StopSpeech()); // it was playing: streams answer false
    EXPECT_FALSE(mManager->StopSpeech());
    mManager->PlaySpeech(mDir.File("long.wav").c_str());
    // A null path starts nothing new but still ends the current speech and frees its channel.
    mManager->PlaySpeech(nullptr);
    EXPECT_EQ(mManager->GetVoicePack(), nullptr);
    EXPECT_EQ(mMixer.GetChannelCount(), 0);
}

TEST_F(AudioManagerTest, UpdateStopsOnlyQuietTracksThatAnswerPlaying)
{
    Music("Layer");
    Music("Paused");
    AudioPackage* rLayer = mManager->GetMusicPack("Layer");
    AudioPackage* rPaused = mManager->GetMusicPack("Paused");
    // Streams answer IsPlaying the opposite way round. This silent but running track answers
    // false, so Update leaves it alone.
    rLayer->Play();
    rLayer->SetVolume(0.0f);
    rPaused->Play();
    rPaused->SetVolume(0.005f);
    // A paused stream answers true and its volume of 0.005 counts as quiet, so Update stops it.
    rPaused->Pause();
    mManager->Update();
    EXPECT_EQ(State(rLayer), cxAudioPlaying);
    EXPECT_EQ(State(rPaused), cxAudioStopped);
}

TEST_F(AudioManagerTest, ExtremeTimesFromScriptsStayInRange)
{
    Music("Theme");
    AudioPackage* rTheme = mManager->GetMusicPack("Theme");
    mManager->PlayMusicNoFade("Theme");
    // A seek beyond the end is held to the file's length of 4 seconds.
    mManager->SeekMusicTo(1.0e30f);
    EXPECT_FLOAT_EQ(rTheme->GetPosition(), 4.0f);
    // Moves back from the end so that the track still has audio left for the last check.
    mManager->SeekMusicTo(1.0f);
    rTheme->SlideVolume(0.5f, 2147483647);
    // The exact result would be about 35.8 billion milliseconds, too large for 32 bits, so it is
    // capped at two billion.
    EXPECT_EQ(AudioPackage::TicksToMilliseconds(2147483647), 2000000000u);
    // The lowest int has no positive counterpart, so its size cannot be had by plain negation. The
    // track is let go at once, but its fade is so long that it still plays.
    ASSERT_TRUE(Run("AudioManager_FadeMusic(-2147483648)"));
    EXPECT_EQ(mManager->GetPlayingMusic(), nullptr);
    Advance(0.1);
    EXPECT_EQ(State(rTheme), cxAudioPlaying);
}

} // namespace
