// The device shell on SDL's dummy driver: real time passes and the positions of a
// WAV and an OGG stream move on. Without any driver the manager runs silently.
#include "platform/audio/AudioDevice.h"

#include "core/base/Global.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Sets an environment variable for a scope.
class EnvGuard
{
public:
    // Whether the variable existed is kept apart from its text, so a variable that was set but
    // empty is restored as empty and an unset one is removed again.
    EnvGuard(const char* pName, const char* pValue) : mName(pName)
    {
        const char* tOld = getenv(pName);
        mHad = tOld != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (tOld) mOld = tOld;
        setenv(pName, pValue, 1);
    }
    ~EnvGuard()
    {
        if (mHad) setenv(mName.c_str(), mOld.c_str(), 1);
        else unsetenv(mName.c_str());
    }

private:
    std::string mName;
    std::string mOld;
    bool mHad = false;
};

TEST(AudioDevice, DummyDriverPlaysWavAndOggWithAdvancingPositions)
{
    // Has to be set before Open, as SDL picks its audio driver from this variable when audio
    // starts.
    EnvGuard tDriver("SDL_AUDIODRIVER", "dummy");
    ktest::ValueGuard<bool> tBlock(AudioManager::xBlockAllAudio, false);
    ktest::TempDir tDir;
    // Three seconds outlast the waits below, about 2.2 seconds at most, so neither stream should
    // end while its position is still being compared. The two files also differ in rate.
    ASSERT_TRUE(ktest::WriteTone(tDir.File("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 3.0));
    ASSERT_TRUE(ktest::WriteTone(tDir.File("tone.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 3.0));
    AudioDevice tDevice;
    ASSERT_TRUE(tDevice.Open()) << tDevice.GetError();
    // An open device publishes its mixer through Fetch; Close takes it back to null.
    EXPECT_EQ(AudioMixer::Fetch(), &tDevice.GetMixer());
    {
        // The packages live in an inner scope so that they go while the device and its mixer still
        // exist; the channel count after it then has to be zero.
        AudioPackage tWav;
        tWav.LoadStream(tDir.File("tone.wav").c_str());
        AudioPackage tOgg;
        tOgg.LoadStream(tDir.File("tone.ogg").c_str());
        ASSERT_TRUE(tWav.IsLoaded() && tOgg.IsLoaded());
        tWav.Play();
        tOgg.Play();
        float tWavFirst = 0.0f;
        float tOggFirst = 0.0f;
        // The dummy driver mixes in real time; wait up to two seconds for movement.
        for (int i = 0; i < 200 && (tWavFirst <= 0.0f || tOggFirst <= 0.0f); i++) {
            SDL_Delay(10);
            tWavFirst = tWav.GetPosition();
            tOggFirst = tOgg.GetPosition();
        }
        // The loop may also have ended by running out of tries, so both positions are checked
        // again.
        EXPECT_GT(tWavFirst, 0.0f);
        EXPECT_GT(tOggFirst, 0.0f);
        SDL_Delay(200);
        // A second reading shows that mixing goes on and did not stop after one block.
        EXPECT_GT(tWav.GetPosition(), tWavFirst);
        EXPECT_GT(tOgg.GetPosition(), tOggFirst);
    }
    EXPECT_EQ(tDevice.GetMixer().GetChannelCount(), 0);
    tDevice.Close();
    EXPECT_EQ(AudioMixer::Fetch(), nullptr);
}

TEST(AudioDevice, ManagerWithoutADeviceRunsSilently)
{
    // SDL knows no driver of this name, so opening fails even on a machine with sound.
    EnvGuard tDriver("SDL_AUDIODRIVER", "no-such-driver");
    // The manager raises this flag when it finds no device, and it would otherwise stay raised for
    // later tests.
    ktest::ValueGuard<bool> tBlock(AudioManager::xBlockAllAudio, false);
    ktest::StderrCapture tCapture;
    {
        AudioManager tManager;
        EXPECT_TRUE(AudioManager::xBlockAllAudio);
        EXPECT_EQ(AudioMixer::Fetch(), nullptr);
        // With no mixer to fetch, both calls just have to return.
        tManager.PlayMusic("Anything");
        tManager.PlaySpeech("Nothing.ogg");
    }
    EXPECT_NE(tCapture.Stop().find("AudioManager:  Error booting sound system!\n"), std::string::npos);
}

} // namespace
