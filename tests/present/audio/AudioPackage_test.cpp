// Audio packages on the mixing core in virtual time: the two forms, fades, loops
// and the playing state each form answers.
#include "present/audio/AudioPackage.h"

#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using ktest::IndexOf;

// These tests load a package as a stream or as a sample, play it on a mixer and render frames to
// move time on. The generated files carry each frame's index in its value, so the output shows
// which source frame was played and where a loop jumped. Positions, fades and loop points all come
// down to frame counts at 44100 a second. A stream answers IsPlaying false while it runs and true
// when paused or stopped; a sample answers true while a voice sounds. The mixer must be current
// and audio unblocked before a package loads.
class AudioPackageTest : public ::testing::Test
{
protected:
    std::vector<float> Render(int pFrames)
    {
        // The mixer writes left and right in turn, so the left channel is every second float. One
        // channel is enough to read the frame index.
        std::vector<float> tStereo(static_cast<size_t>(pFrames) * 2);
        mMixer.Render(tStereo.data(), pFrames);
        std::vector<float> tLeft(static_cast<size_t>(pFrames));
        for (int i = 0; i < pFrames; i++) tLeft[static_cast<size_t>(i)] = tStereo[static_cast<size_t>(i) * 2];
        return tLeft;
    }

    // A stream over a 2-second file whose frames spell out their index.
    std::unique_ptr<AudioPackage> IndexStream()
    {
        const std::string tPath = mDir.File("index.wav");
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(ktest::WriteIndexWav(tPath, 88200));
        auto tPackage = std::make_unique<AudioPackage>();
        tPackage->LoadStream(tPath.c_str());
        EXPECT_TRUE(tPackage->IsLoaded());
        return tPackage;
    }

    std::unique_ptr<AudioPackage> ShortSample()
    {
        // 4410 frames last a tenth of a second, long enough for several plays to overlap.
        const std::string tPath = mDir.File("short.wav");
        EXPECT_TRUE(ktest::WriteIndexWav(tPath, 4410));
        auto tPackage = std::make_unique<AudioPackage>();
        tPackage->LoadSample(tPath.c_str());
        EXPECT_TRUE(tPackage->IsSample());
        return tPackage;
    }

    ktest::ValueGuard<bool> mBlockGuard{AudioManager::xBlockAllAudio, false};
    ktest::TempDir mDir;
    AudioMixer mMixer;
    // Packages are created without being handed a mixer, so this makes the fixture's own the
    // current one. It is declared after the mixer and so ends before it.
    AudioMixer::CurrentScope mScope{&mMixer};
};

TEST_F(AudioPackageTest, TickTimesBecomeWholeMilliseconds)
{
    EXPECT_EQ(AudioPackage::TicksToMilliseconds(60), 1000u);
    EXPECT_EQ(AudioPackage::TicksToMilliseconds(120), 2000u);
    EXPECT_EQ(AudioPackage::TicksToMilliseconds(15), 250u);
    // One tick is 16.67 milliseconds, and the fraction is dropped, not rounded.
    EXPECT_EQ(AudioPackage::TicksToMilliseconds(1), 16u);
    EXPECT_EQ(AudioPackage::TicksToMilliseconds(0), 0u);
}

TEST_F(AudioPackageTest, StreamPlaysAtLocalTimesGlobalVolume)
{
    auto tPackage = IndexStream();
    tPackage->SetVolume(0.5f);
    tPackage->SetGlobalVolume(0.5f);
    tPackage->Play();
    EXPECT_FLOAT_EQ(mMixer.GetVolume(tPackage->GetTempoStream()), 0.25f);
    EXPECT_FALSE(tPackage->IsPlaying()); // a playing stream answers false
    // 4410 frames are 0.1 seconds at 44100 a second, which the position must match.
    Render(4410);
    EXPECT_NEAR(tPackage->GetPosition(), 0.1f, 1e-6f);
    tPackage->Pause();
    EXPECT_TRUE(tPackage->IsPlaying());
}

TEST_F(AudioPackageTest, FadeOutZeroSilencesAtOnceAndKeepsPlaying)
{
    auto tPackage = IndexStream();
    tPackage->Play();
    Render(1000);
    tPackage->FadeOut(0);
    EXPECT_EQ(ktest::PeakOf(Render(1000)), 0.0f);
    EXPECT_FALSE(tPackage->IsPlaying());
    // The position kept moving through the silence: 1000 frames before the fade and 1000 after it.
    EXPECT_EQ(mMixer.GetPosition(tPackage->GetTempoStream()), 2000);
    // Fading works on the channel and leaves the local volume as it was, which gives the fade-in
    // below its target.
    EXPECT_FLOAT_EQ(tPackage->GetVolume(), 1.0f);
    tPackage->FadeIn(60);
    Render(44100);
    EXPECT_FLOAT_EQ(mMixer.GetVolume(tPackage->GetTempoStream()), 1.0f);
}

TEST_F(AudioPackageTest, FadeOutToStopHasStoppedOneSecondLater)
{
    auto tPackage = IndexStream();
    tPackage->Play();
    tPackage->FadeOutToStop(60);
    // The 60-tick fade takes 44100 frames. This stops 100 short of it, and the next render reaches
    // the end exactly.
    Render(44000);
    EXPECT_FALSE(tPackage->IsPlaying());
    Render(100);
    EXPECT_TRUE(tPackage->IsPlaying());
    EXPECT_EQ(mMixer.GetState(tPackage->GetTempoStream()), cxAudioStopped);
}

TEST_F(AudioPackageTest, AGlobalVolumeChangeLeavesARunningFadeOutAlone)
{
    auto tPackage = IndexStream();
    tPackage->Play();
    tPackage->FadeOut(60);
    Render(22050);
    tPackage->SetGlobalVolume(0.8f);
    // By now 22150 of the fade's 44100 frames have passed, so the volume is about 0.498. Had the
    // new global volume been applied, it would be heading for 0.8.
    Render(100);
    EXPECT_NEAR(mMixer.GetVolume(tPackage->GetTempoStream()), 0.5f, 0.01f) << "still sliding down";
    Render(22050);
    EXPECT_EQ(mMixer.GetVolume(tPackage->GetTempoStream()), 0.0f);
    // A plain fade-out ends in silence with the stream still running, unlike FadeOutToStop.
    EXPECT_EQ(mMixer.GetState(tPackage->GetTempoStream()), cxAudioPlaying);

    // Once the fade has run, a volume change applies as before, and so does one
    // after a play or a fade-in.
    tPackage->SetGlobalVolume(0.6f);
    // The new volume is reached by a short slide, which 100 frames, a little over 2 milliseconds,
    // are enough to finish.
    Render(100);
    EXPECT_FLOAT_EQ(mMixer.GetVolume(tPackage->GetTempoStream()), 0.6f);
    tPackage->FadeOutToStop(60);
    // Playing again ends the fade that was just begun, so the next volume change is applied and
    // not held back.
    tPackage->Play();
    tPackage->SetGlobalVolume(0.4f);
    Render(100);
    EXPECT_FLOAT_EQ(mMixer.GetVolume(tPackage->GetTempoStream()), 0.4f);
}

TEST_F(AudioPackageTest, LoopJumpsFromItsEndToItsStart)
{
    auto tPackage = IndexStream();
    tPackage->AddLoop(0.5f, 1.0f);
    EXPECT_TRUE(tPackage->IsLooping());
    tPackage->Play();
    const std::vector<float> tOut = Render(66150);
    EXPECT_EQ(IndexOf(tOut[44099]), 44099);
    // The end point is exclusive: frame 44100 is replaced by the loop's start, 0.5 seconds or
    // frame 22050.
    EXPECT_EQ(IndexOf(tOut[44100]), 22050);
    // The second pass has played 22050 more frames and is again at the last one before the end.
    EXPECT_EQ(IndexOf(tOut[66149]), 44099);
}

TEST_F(AudioPackageTest, ReplacedLoopOnlyJumpsAtTheNewEnd)
{
    auto tPackage = IndexStream();
    tPackage->AddLoop(0.5f, 1.0f);
    tPackage->AddLoop(0.5f, 1.1f);
    EXPECT_FLOAT_EQ(tPackage->GetEndLoopTime(), 1.1f);
    tPackage->Play();
    const std::vector<float> tOut = Render(50000);
    // The old end at 1.0 seconds must be gone. If both jumps were kept, this frame would already
    // be 22050.
    EXPECT_EQ(IndexOf(tOut[44100]), 44100);
    // The new end, 1.1 seconds, is frame 48510.
    EXPECT_EQ(IndexOf(tOut[48510]), 22050);
}

TEST_F(AudioPackageTest, EqualLoopPointsClearTheLoop)
{
    auto tPackage = IndexStream();
    tPackage->AddLoop(0.5f, 1.0f);
    // Two equal points form an empty loop. They remove the one set before and reset the stored
    // times to zero.
    tPackage->AddLoop(1.5f, 1.5f);
    EXPECT_FALSE(tPackage->IsLooping());
    EXPECT_EQ(tPackage->GetStartLoopTime(), 0.0f);
    tPackage->Play();
    // This is 100 frames more than the file holds, enough to pass the old loop end and run off the
    // end of the stream.
    const std::vector<float> tOut = Render(88300);
    EXPECT_EQ(IndexOf(tOut[44100]), 44100);
    EXPECT_EQ(IndexOf(tOut[88199]), 88199);
    EXPECT_TRUE(tPackage->IsPlaying()); // ended: stopped
}

TEST_F(AudioPackageTest, SamplesNeitherLoopNorChangeTempo)
{
    auto tPackage = ShortSample();
    // Both points lie inside the 0.1-second file, so they are turned down because this is a sample
    // and not because of their range.
    tPackage->AddLoop(0.01f, 0.05f);
    EXPECT_FALSE(tPackage->IsLooping());
    EXPECT_EQ(tPackage->GetEndLoopTime(), 0.0f);
    tPackage->SetTempo(50.0f);
    tPackage->SeekTo(0.05f);
    // A sample reports zero for both position and duration, so the seek leaves no trace.
    EXPECT_EQ(tPackage->GetPosition(), 0.0f);
    EXPECT_EQ(tPackage->GetDuration(), 0.0f);
}

TEST_F(AudioPackageTest, SixQuickPlaysOfASampleKeepFiveVoices)
{
    auto tPackage = ShortSample();
    EXPECT_FALSE(tPackage->IsPlaying());
    // Six plays take 60 frames in all, far less than the sample's 4410, so no voice ends by itself
    // and the limit of five decides the count.
    for (int i = 0; i < 6; i++) {
        tPackage->Play();
        Render(10);
    }
    EXPECT_TRUE(tPackage->IsPlaying());
    // With no array and a size of zero the call just returns the number of voices.
    EXPECT_EQ(mMixer.GetSampleChannels(tPackage->GetHandle(), nullptr, 0), 5);
    Render(4410);
    EXPECT_FALSE(tPackage->IsPlaying());
}

TEST_F(AudioPackageTest, DeletingAPackageFreesItsStream)
{
    for (int i = 0; i < 20; i++) {
        // Each package is destroyed at the end of its round while still playing, so the final
        // count shows whether a running stream is released too.
        auto tPackage = IndexStream();
        tPackage->Play();
        Render(100);
    }
    EXPECT_EQ(mMixer.GetChannelCount(), 0);
}

TEST_F(AudioPackageTest, TempoStreamAdvancesFasterAndSlower)
{
    auto tPackage = IndexStream();
    tPackage->Play();
    tPackage->SetTempo(50.0f);
    Render(22050);
    // Half a second of output at 50 percent more speed uses 0.75 seconds of the file. At 50
    // percent less, the next half second adds 0.25.
    EXPECT_NEAR(tPackage->GetPosition(), 0.75f, 0.001f);
    tPackage->SetTempo(-50.0f);
    Render(22050);
    EXPECT_NEAR(tPackage->GetPosition(), 1.0f, 0.001f);
}

TEST_F(AudioPackageTest, LoadFailuresAreReportedAndLeaveThePackageSilent)
{
    ktest::StderrCapture tCapture;
    AudioPackage tSample;
    tSample.LoadSample(mDir.File("absent.wav").c_str());
    AudioPackage tStream;
    tStream.LoadStream(mDir.File("absent.ogg").c_str());
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("AudioManager:  Error loading sample " + mDir.File("absent.wav") + ".\n"), std::string::npos);
    EXPECT_NE(tText.find("AudioManager:  Error loading stream " + mDir.File("absent.ogg") + ".\n"), std::string::npos);
    // The mixer's own reason follows as a line of its own, here the system's text for a missing
    // file.
    EXPECT_NE(tText.find("AudioManager:  Reason: System error : No such file or directory.\n"), std::string::npos) << tText;
    // Calls on a package that failed to load do nothing to the mixer, but the local volume is
    // still stored and can be read back.
    tSample.Play();
    tStream.Play();
    tStream.FadeIn(10);
    tStream.SetVolume(0.3f);
    EXPECT_FALSE(tSample.IsLoaded());
    EXPECT_FALSE(tStream.IsPlaying());
    EXPECT_FLOAT_EQ(tStream.GetVolume(), 0.3f);
    EXPECT_EQ(mMixer.GetChannelCount(), 0);
}

TEST_F(AudioPackageTest, BlockedAudioLoadsNothing)
{
    ktest::ValueGuard<bool> tBlock(AudioManager::xBlockAllAudio, true);
    const std::string tPath = mDir.File("index.wav");
    // The file does exist, so the package stays empty because of the flag and not because of a
    // failed load.
    ASSERT_TRUE(ktest::WriteIndexWav(tPath, 100));
    AudioPackage tPackage;
    tPackage.LoadStream(tPath.c_str());
    tPackage.Play();
    EXPECT_FALSE(tPackage.IsLoaded());
    EXPECT_EQ(mMixer.GetChannelCount(), 0);
}

} // namespace
