// The mixing core in virtual time: voices, slides, syncs, seeks and tempo, checked
// frame by frame against files written in the test.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioFixtures.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using ktest::IndexOf;

// Nothing here runs on a clock: positions, slides and syncs move on when Render pulls frames, so a
// test knows exactly where a channel stands after each call. Most tests play an index file, whose
// frame values give back their own frame number through IndexOf, and so can tell which source
// frame came out at which output frame. Tone files serve where a codec or a tempo change alters
// the values.
class AudioMixerTest : public ::testing::Test
{
protected:
    // Renders and returns the left channel of each frame.
    std::vector<float> Render(int pFrames)
    {
        std::vector<float> tStereo(static_cast<size_t>(pFrames) * 2);
        mMixer.Render(tStereo.data(), pFrames);
        std::vector<float> tLeft(static_cast<size_t>(pFrames));
        // Output is interleaved stereo: frame i has its left value at 2i and its right at 2i + 1.
        for (int i = 0; i < pFrames; i++) tLeft[static_cast<size_t>(i)] = tStereo[static_cast<size_t>(i) * 2];
        return tLeft;
    }

    // Writes an index file and wraps its decoder in a tempo stream, the handle that is then
    // played, moved and freed. EXPECT is used because a gtest ASSERT cannot return from a function
    // with a value.
    AudioHandle IndexStream(int pFrames)
    {
        const std::string tPath = mDir.File("index.wav");
        EXPECT_TRUE(ktest::WriteIndexWav(tPath, pFrames));
        const AudioHandle tDecoder = mMixer.CreateDecodingStream(tPath.c_str());
        EXPECT_NE(tDecoder, 0u);
        return mMixer.CreateTempoStream(tDecoder);
    }

    // Declared before the mixer, so it is destroyed after it and the files outlive the streams
    // that read them.
    ktest::TempDir mDir;
    AudioMixer mMixer;
};

// The loop callback: pUser carries the mixer. It runs from within Render and calls back into the
// same mixer, and the next frame mixed must already come from 10000.
void JumpTo10000(AudioHandle, AudioHandle pChannel, uint32_t, void* pUser)
{
    static_cast<AudioMixer*>(pUser)->SetPosition(pChannel, 10000);
}

TEST_F(AudioMixerTest, SixthPlayTakesOverTheVoiceThatHasPlayedLongest)
{
    ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("hit.wav"), 44100));
    // The 5 is the most voices this sample may have at once.
    const AudioHandle tSample = mMixer.LoadSample(mDir.File("hit.wav").c_str(), 5);
    ASSERT_NE(tSample, 0u);
    std::vector<AudioHandle> tVoices;
    for (int i = 0; i < 5; i++) {
        const AudioHandle tVoice = mMixer.GetSampleChannel(tSample);
        ASSERT_NE(tVoice, 0u);
        mMixer.Play(tVoice, true);
        tVoices.push_back(tVoice);
        // Spaces the starts 100 frames apart, so the voices end up 500, 400, 300, 200 and 100
        // frames in and the oldest is unambiguous.
        Render(100);
    }
    EXPECT_EQ(mMixer.GetPosition(tVoices[0]), 500);
    const AudioHandle tSixth = mMixer.GetSampleChannel(tSample);
    mMixer.Play(tSixth, true);
    // The voice taken over keeps its handle, so whoever still holds the first handle now addresses
    // the sixth play.
    EXPECT_EQ(tSixth, tVoices[0]);
    EXPECT_EQ(mMixer.GetPosition(tSixth), 0);
    AudioHandle tListed[5] = {};
    EXPECT_EQ(mMixer.GetSampleChannels(tSample, tListed, 5), 5);
    // The other four must play on undisturbed.
    for (int i = 1; i < 5; i++) EXPECT_EQ(mMixer.GetState(tVoices[static_cast<size_t>(i)]), cxAudioPlaying);
}

TEST_F(AudioMixerTest, VoicesEndWithTheirSampleAndFreeTheirSlot)
{
    ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("tick.wav"), 300));
    const AudioHandle tSample = mMixer.LoadSample(mDir.File("tick.wav").c_str(), 5);
    const AudioHandle tVoice = mMixer.GetSampleChannel(tSample);
    mMixer.Play(tVoice, true);
    const std::vector<float> tOut = Render(400);
    // The 300 frames are numbered 0 to 299, so output frame 300 is the first silent one.
    EXPECT_EQ(IndexOf(tOut[299]), 299);
    EXPECT_EQ(tOut[300], 0.0f);
    // A null list of size zero asks just for the count of live voices.
    EXPECT_EQ(mMixer.GetSampleChannels(tSample, nullptr, 0), 0);
    // The handle of an ended voice can still be queried and reads as stopped.
    EXPECT_EQ(mMixer.GetState(tVoice), cxAudioStopped);
}

TEST_F(AudioMixerTest, SlideToMinusOneFadesOutThenStops)
{
    const AudioHandle tStream = IndexStream(44100);
    mMixer.Play(tStream, true);
    // A target of -1 means fade to zero and then stop; it is not a volume to reach.
    mMixer.SlideVolume(tStream, -1.0f, 100); // 4410 frames
    Render(2205);
    // Half the time gives half the volume, so the ramp runs from 1 to 0 over the full 4410 frames.
    // A ramp to -1 would already be at 0 here.
    EXPECT_NEAR(mMixer.GetVolume(tStream), 0.5f, 0.001f);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioPlaying);
    Render(2205);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioStopped);
    EXPECT_EQ(mMixer.GetVolume(tStream), 0.0f);
    EXPECT_EQ(ktest::PeakOf(Render(1000)), 0.0f);
}

TEST_F(AudioMixerTest, SlideToAVolumeKeepsPlaying)
{
    const AudioHandle tStream = IndexStream(44100);
    mMixer.Play(tStream, true);
    // A slide of zero milliseconds takes effect at once, without a Render. Unlike -1, a target of
    // 0 leaves the stream playing.
    mMixer.SlideVolume(tStream, 0.0f, 0);
    EXPECT_EQ(mMixer.GetVolume(tStream), 0.0f);
    mMixer.SlideVolume(tStream, 0.25f, 10); // 441 frames
    Render(441);
    // Compared exactly: a finished slide has to land on its target without leftover rounding.
    EXPECT_EQ(mMixer.GetVolume(tStream), 0.25f);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioPlaying);
    EXPECT_EQ(mMixer.GetPosition(tStream), 441);
}

TEST_F(AudioMixerTest, PositionSyncJumpsBackToExactlyTheLoopStart)
{
    const AudioHandle tStream = IndexStream(44100);
    ASSERT_NE(mMixer.SetPositionSync(tStream, 30000, JumpTo10000, &mMixer), 0u);
    mMixer.Play(tStream, true);
    // One call spans the jump, so the mixer has to break off at frame 30000 in the middle of the
    // buffer and go on from 10000.
    const std::vector<float> tOut = Render(40000);
    EXPECT_EQ(IndexOf(tOut[29999]), 29999);
    // The sync fires before its own frame is heard: 29999 is the last one out, and 30000 is
    // replaced by 10000.
    EXPECT_EQ(IndexOf(tOut[30000]), 10000);
    EXPECT_EQ(IndexOf(tOut[30001]), 10001);
    // Second pass through the loop: 10000 frames later it jumps again.
    EXPECT_EQ(IndexOf(tOut[39999]), 19999);
    // 30000 frames to the sync and 10000 more from the loop start end at 20000.
    EXPECT_EQ(mMixer.GetPosition(tStream), 20000);
    const std::vector<float> tMore = Render(20000);
    // The sync stays set after firing. From 20000 it takes another 10000 frames to reach it, so
    // the jump falls at tMore[10000].
    EXPECT_EQ(IndexOf(tMore[9999]), 29999);
    EXPECT_EQ(IndexOf(tMore[10000]), 10000);
}

TEST_F(AudioMixerTest, RemovedSyncLetsTheStreamPlayToItsEnd)
{
    const AudioHandle tStream = IndexStream(44100);
    const AudioHandle tSync = mMixer.SetPositionSync(tStream, 30000, JumpTo10000, &mMixer);
    mMixer.Play(tStream, true);
    Render(20000);
    EXPECT_TRUE(mMixer.RemoveSync(tStream, tSync));
    // Removing the same sync twice reports false the second time.
    EXPECT_FALSE(mMixer.RemoveSync(tStream, tSync));
    const std::vector<float> tOut = Render(25000);
    // This render starts at 20000, so its frame 10000 is where the removed sync would have jumped.
    EXPECT_EQ(IndexOf(tOut[10000]), 30000);
    // The last of the 44100 frames, 20000 + 24099; silence follows in the same buffer.
    EXPECT_EQ(IndexOf(tOut[24099]), 44099);
    EXPECT_EQ(tOut[24100], 0.0f);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioStopped);
}

TEST_F(AudioMixerTest, SeekingInSecondsLandsOnTheFrame)
{
    const AudioHandle tStream = IndexStream(44100);
    mMixer.Play(tStream, true);
    Render(100);
    mMixer.SetPosition(tStream, AudioMixer::SecondsToFrames(0.5));
    // A seek shows in the position at once, before anything is rendered.
    EXPECT_EQ(mMixer.GetPosition(tStream), 22050);
    EXPECT_EQ(IndexOf(Render(1)[0]), 22050);
    // One frame has been rendered since the seek, hence 22051.
    EXPECT_DOUBLE_EQ(AudioMixer::FramesToSeconds(mMixer.GetPosition(tStream)), 22051.0 / 44100.0);
    // Past the end: clamped, and the stream ends at once.
    mMixer.SetPosition(tStream, 1000000);
    Render(10);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioStopped);
}

TEST_F(AudioMixerTest, CompressedStreamSeeksAndLoopsFrameExactly)
{
    ASSERT_TRUE(ktest::WriteIndexFlac(mDir.File("index.flac"), 100000));
    const AudioHandle tStream = mMixer.CreateTempoStream(mMixer.CreateDecodingStream(mDir.File("index.flac").c_str()));
    ASSERT_NE(tStream, 0u);
    mMixer.SetPositionSync(tStream, 80000, JumpTo10000, &mMixer);
    mMixer.Play(tStream, true);
    // Lands at an arbitrary frame after playback has begun, so the decoder cannot merely stop at a
    // convenient block boundary.
    mMixer.SetPosition(tStream, 54321);
    const std::vector<float> tOut = Render(30000);
    // FLAC holds 24-bit integers, so its index files use the smaller scale of 2^23.
    EXPECT_EQ(IndexOf(tOut[0], ktest::cxFlacIndexScale), 54321);
    EXPECT_EQ(IndexOf(tOut[25678], ktest::cxFlacIndexScale), 79999);
    // 80000 - 54321 = 25679 frames until the sync. The 4320 frames after the jump then lead to
    // 14320 at the end of the buffer.
    EXPECT_EQ(IndexOf(tOut[25679], ktest::cxFlacIndexScale), 10000);
    EXPECT_EQ(IndexOf(tOut[29999], ktest::cxFlacIndexScale), 14320);
}

TEST_F(AudioMixerTest, PauseHoldsThePositionAndRestartBeginsAgain)
{
    const AudioHandle tStream = IndexStream(44100);
    mMixer.Play(tStream, true);
    Render(1000);
    mMixer.Pause(tStream);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioPaused);
    EXPECT_EQ(ktest::PeakOf(Render(500)), 0.0f);
    // False resumes where the pause left off; true, as below, starts again from frame 0.
    mMixer.Play(tStream, false);
    // The 500 frames rendered during the pause did not count: the next one is still 1000.
    EXPECT_EQ(IndexOf(Render(1)[0]), 1000);
    mMixer.Play(tStream, true);
    // Looks at the second frame because index 0 is stored as 0.0 and could not be told from
    // silence.
    EXPECT_EQ(IndexOf(Render(2)[1]), 1);
}

TEST_F(AudioMixerTest, FiftyPercentFasterAdvancesOneAndAHalfSecondsPerSecond)
{
    ASSERT_TRUE(ktest::WriteTone(mDir.File("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 4.0));
    const AudioHandle tStream = mMixer.CreateTempoStream(mMixer.CreateDecodingStream(mDir.File("tone.wav").c_str()));
    ASSERT_NE(tStream, 0u);
    mMixer.Play(tStream, true);
    // The tempo is a change in percent, so 50 means 1.5 times the normal speed.
    ASSERT_TRUE(mMixer.SetTempo(tStream, 50.0f));
    const std::vector<float> tOut = Render(44100);
    // The position counts source frames, not output frames: 44100 rendered at 1.5 times the speed
    // consume 66150, or 1.5 seconds.
    EXPECT_NEAR(AudioMixer::FramesToSeconds(mMixer.GetPosition(tStream)), 1.5, 0.001);
    // The tone peaks at 0.5, so stretching must not lose much of its level.
    EXPECT_GT(ktest::PeakOf(tOut), 0.4f);
    Render(44100);
    EXPECT_NEAR(AudioMixer::FramesToSeconds(mMixer.GetPosition(tStream)), 3.0, 0.001);
    // The rest of the four seconds ends the stream well within another second.
    Render(44100);
    // Four seconds at this speed last about 2.67 seconds, so the stream ends within the third
    // render and its position stops at 4.0.
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioStopped);
    EXPECT_NEAR(AudioMixer::FramesToSeconds(mMixer.GetPosition(tStream)), 4.0, 0.001);
}

TEST_F(AudioMixerTest, LoopUnderATempoChangeStaysInsideTheLoop)
{
    const AudioHandle tStream = IndexStream(44100);
    mMixer.SetPositionSync(tStream, 30000, JumpTo10000, &mMixer);
    mMixer.Play(tStream, true);
    // At 1.25 times the speed the first jump comes after 24000 output frames, in block 10, and the
    // second after 40000, in block 18.
    mMixer.SetTempo(tStream, 25.0f);
    // Above any index in the file, so the first value seen replaces it.
    int64_t tLowest = 1 << 30;
    int64_t tHighest = 0;
    for (int i = 0; i < 20; i++) {
        // Each block of 2205 output frames consumes about 2756 source frames.
        const std::vector<float> tOut = Render(2205);
        const int64_t tPosition = mMixer.GetPosition(tStream);
        // By block 5 the position has passed 16000, so from here on a value under 10000 would mean
        // a jump to the wrong place.
        if (i >= 5) {
            EXPECT_GE(tPosition, 10000);
        }
        EXPECT_LT(tPosition, 30000);
        // After the first pass the sound holds only frames of the loop, without gaps.
        if (i < 12) continue;
        // Blocks 12 to 19 are checked, which takes in the second jump in block 18.
        for (float tValue : tOut) {
            tLowest = std::min(tLowest, IndexOf(tValue));
            tHighest = std::max(tHighest, IndexOf(tValue));
        }
    }
    // A gap would show as values near 0. The bound leaves some room below the loop start of 10000
    // for what stretching does to the values.
    EXPECT_GE(tLowest, 9000);
    EXPECT_LT(tHighest, 30000);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioPlaying);
}

TEST_F(AudioMixerTest, FreeingAStreamRemovesItsChannel)
{
    const AudioHandle tStream = IndexStream(4410);
    // The decoder and the tempo stream around it count as one channel, and freeing the outer
    // handle removes both.
    EXPECT_EQ(mMixer.GetChannelCount(), 1);
    mMixer.FreeStream(tStream);
    EXPECT_EQ(mMixer.GetChannelCount(), 0);
    // A freed handle is refused, not an error that ends the program: Play returns false and the
    // state reads as stopped.
    EXPECT_FALSE(mMixer.Play(tStream, true));
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioStopped);
}

// Every format the layer reads, recognised by content whatever the file is called.
struct FormatCase
{
    // Serves as file name and as test name suffix, so it has to be unique and made of characters
    // gtest allows in a name.
    const char* mName;
    int mFormat;
    int mRate;
};

class AudioFormatTest : public AudioMixerTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(AudioFormatTest, DecodesByContent)
{
    const FormatCase& rCase = GetParam();
    // The extension gives no hint of the format, so the content has to decide.
    const std::string tPath = mDir.File(std::string(rCase.mName) + ".data");
    ASSERT_TRUE(ktest::WriteTone(tPath, rCase.mFormat, rCase.mRate, 0.5));
    const AudioHandle tSample = mMixer.LoadSample(tPath.c_str(), 5);
    ASSERT_NE(tSample, 0u);
    const AudioHandle tVoice = mMixer.GetSampleChannel(tSample);
    mMixer.Play(tVoice, true);
    // A quarter of a second leaves room for silence a codec may put first, and 0.3 allows for loss
    // against the tone's peak of 0.5.
    EXPECT_GT(ktest::PeakOf(Render(11025)), 0.3f);
    // Half a second at 44100 Hz, give or take the codec's padding.
    EXPECT_NEAR(static_cast<double>(mMixer.GetLength(tVoice)), 22050.0, 2400.0);
}

// The rates differ on purpose: at 22050 Hz half a second is 11025 frames in the file, but has to
// come out as 22050 frames at the mixer's rate.
INSTANTIATE_TEST_SUITE_P(Formats, AudioFormatTest,
                         ::testing::Values(FormatCase{"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
                                           FormatCase{"wav22k", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050},
                                           FormatCase{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
                                           FormatCase{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000},
                                           FormatCase{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100}),
                         [](const ::testing::TestParamInfo<FormatCase>& pInfo) { return std::string(pInfo.param.mName); });

TEST_F(AudioMixerTest, UnreadableFilesGiveNoHandle)
{
    const std::string tText = mDir.Write("notes.txt", "these are not samples");
    EXPECT_EQ(mMixer.LoadSample(tText.c_str(), 5), 0u);
    EXPECT_EQ(mMixer.CreateDecodingStream(tText.c_str()), 0u);
    EXPECT_EQ(mMixer.LoadSample(mDir.File("missing.wav").c_str(), 5), 0u);
    EXPECT_EQ(mMixer.LoadSample(nullptr, 5), 0u);
    // A handle that was not issued by the mixer is refused in the same way as a bad file.
    EXPECT_EQ(mMixer.CreateTempoStream(12345), 0u);
}

// Cut and with bytes flipped, a file either decodes or is refused; nothing crashes
// and nothing reads out of bounds. WAV is cut at every length; an OGG open costs a
// few milliseconds, so it is cut at every length of its headers and then in steps.
struct DamageCase
{
    const char* mName;
    int mFormat;
    // Below this length the cut grows by one byte at a time, above it by mLengthStep.
    size_t mEveryLengthUpTo;
    size_t mLengthStep;
    // Distance between the bytes flipped, one in each damaged copy.
    size_t mFlipStep;
    // Kept short because each cut and each flip costs a full load and a full open.
    double mSeconds;
};

class AudioDamageTest : public AudioMixerTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(AudioDamageTest, DamagedFilesDecodeOrAreRefused)
{
    const DamageCase& rCase = GetParam();
    const std::string tPath = mDir.File("whole.bin");
    ASSERT_TRUE(ktest::WriteTone(tPath, rCase.mFormat, 8000, rCase.mSeconds));
    const std::string tBytes = ktest::TempDir::Read(tPath);
    ASSERT_FALSE(tBytes.empty());
    std::vector<float> tOut(512 * 2);
    // Puts one damaged copy through both ways in, the sample loaded whole and the stream decoded
    // as it plays. A refusal by either is fine; what opens is played and then freed, so that the
    // channel count at the end can be zero.
    auto tTry = [&](const std::string& pBytes) {
        const std::string tCut = mDir.Write("cut.bin", pBytes);
        const AudioHandle tSample = mMixer.LoadSample(tCut.c_str(), 1);
        if (tSample) {
            mMixer.Play(mMixer.GetSampleChannel(tSample), true);
            mMixer.Render(tOut.data(), 512);
            mMixer.FreeSample(tSample);
        }
        const AudioHandle tDecoder = mMixer.CreateDecodingStream(tCut.c_str());
        if (tDecoder) {
            const AudioHandle tStream = mMixer.CreateTempoStream(tDecoder);
            mMixer.Play(tStream, true);
            // Seeking makes the decoder find its place in damaged data, and in a short cut the
            // target lies past the end.
            mMixer.SetPosition(tStream, 100);
            mMixer.Render(tOut.data(), 512);
            mMixer.FreeStream(tStream);
        }
    };
    // Starts with the empty file and stops one byte short of the whole one.
    for (size_t tLength = 0; tLength < tBytes.size();
         tLength += tLength < rCase.mEveryLengthUpTo ? 1 : rCase.mLengthStep) {
        tTry(tBytes.substr(0, tLength));
    }
    for (size_t tAt = 0; tAt < tBytes.size(); tAt += rCase.mFlipStep) {
        std::string tFlipped = tBytes;
        // XOR with a nonzero value is sure to change the byte.
        tFlipped[tAt] = static_cast<char>(tFlipped[tAt] ^ 0x5A);
        tTry(tFlipped);
    }
    Render(2000);
    EXPECT_EQ(mMixer.GetChannelCount(), 0);
}

// The WAV takes every cut and every flip. The OGG is cut at each length up to 128, then at 157,
// 186 and so on, and has one byte in 31 flipped.
INSTANTIATE_TEST_SUITE_P(Files, AudioDamageTest,
                         ::testing::Values(DamageCase{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, SIZE_MAX, 1, 1, 0.01},
                                           DamageCase{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 128, 29, 31, 0.05}),
                         [](const ::testing::TestParamInfo<DamageCase>& pInfo) { return std::string(pInfo.param.mName); });

// An Ogg Vorbis file cut or damaged in its last page: libsndfile cannot tell its
// length and reports the largest count, yet every page before the last decodes.
// Three seconds make at least two whole audio pages at each rate.
struct DamagedOggCase
{
    const char* mName;
    int mRate;
    bool mCut; // else bytes of the last page are flipped
};

class AudioDamagedOggTest : public AudioMixerTest, public ::testing::WithParamInterface<DamagedOggCase>
{
protected:
    // Builds the damaged file and works out from its pages how many frames must still decode, so
    // the tests compare the mixer with a count it did not supply itself.
    void SetUp() override
    {
        const DamagedOggCase& rCase = GetParam();
        const std::string tWhole = mDir.File("whole.ogg");
        ASSERT_TRUE(ktest::WriteTone(tWhole, SF_FORMAT_OGG | SF_FORMAT_VORBIS, rCase.mRate, 3.0));
        std::string tBytes = ktest::TempDir::Read(tWhole);
        const size_t tLast = ktest::LastOggPage(tBytes);
        ASSERT_NE(tLast, std::string::npos);
        const int64_t tDecodable = ktest::GranuleBefore(tBytes, tLast);
        // Header pages carry a granule position of 0, so a positive one shows that an audio page
        // comes before the damaged one.
        ASSERT_GT(tDecodable, 0);
        // What decodes, at 44100 Hz.
        mFrames = tDecodable * 44100 / rCase.mRate;
        if (rCase.mCut) {
            // Leaves a single byte of the last page, too little to be recognised as a page.
            tBytes.resize(tLast + 1);
        } else {
            // Starts behind the "OggS" mark, so the page is still found but no longer matches its
            // checksum.
            for (size_t tAt = tLast + 6; tAt < tBytes.size(); tAt += 7) tBytes[tAt] = static_cast<char>(tBytes[tAt] ^ 0x5A);
        }
        mPath = mDir.Write("damaged.ogg", tBytes);
    }

    // Returns 0 if the file does not open, so the caller has to check the handle before using it.
    AudioHandle Stream()
    {
        const AudioHandle tDecoder = mMixer.CreateDecodingStream(mPath.c_str());
        EXPECT_NE(tDecoder, 0u) << mMixer.GetLastError();
        return tDecoder ? mMixer.CreateTempoStream(tDecoder) : 0;
    }

    std::string mPath;
    // Frames expected to decode, at the mixer's 44100 Hz and not at the file's rate.
    int64_t mFrames = 0;
};

TEST_P(AudioDamagedOggTest, SampleHoldsEveryFrameBeforeTheLastPage)
{
    const AudioHandle tSample = mMixer.LoadSample(mPath.c_str(), 5);
    ASSERT_NE(tSample, 0u) << mMixer.GetLastError();
    const AudioHandle tVoice = mMixer.GetSampleChannel(tSample);
    // The length has to be what was decoded, not the huge count libsndfile reports.
    EXPECT_EQ(mMixer.GetLength(tVoice), mFrames);
    mMixer.Play(tVoice, true);
    const std::vector<float> tOut = Render(static_cast<int>(mFrames) + 1000);
    // A tenth of a second at the start and one right before the end must both hold the tone, so
    // the frames counted are real sound and not padding. The 1000 frames past the end must be
    // silent.
    EXPECT_GT(ktest::PeakOf(std::vector<float>(tOut.begin(), tOut.begin() + 4410)), 0.3f);
    EXPECT_GT(ktest::PeakOf(std::vector<float>(tOut.end() - 1000 - 4410, tOut.end() - 1000)), 0.3f);
    EXPECT_EQ(ktest::PeakOf(std::vector<float>(tOut.end() - 1000, tOut.end())), 0.0f);
    EXPECT_EQ(mMixer.GetSampleChannels(tSample, nullptr, 0), 0);
}

TEST_P(AudioDamagedOggTest, StreamPlaysToTheEndOfWhatDecodes)
{
    const AudioHandle tStream = Stream();
    ASSERT_NE(tStream, 0u);
    EXPECT_EQ(mMixer.GetLength(tStream), mFrames);
    mMixer.Play(tStream, true);
    // Stops one frame short of the end, where the stream must still be playing; the two frames
    // after it cross the end.
    const std::vector<float> tOut = Render(static_cast<int>(mFrames) - 1);
    EXPECT_GT(ktest::PeakOf(std::vector<float>(tOut.end() - 4410, tOut.end())), 0.3f);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioPlaying);
    Render(2);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioStopped);
    EXPECT_EQ(mMixer.GetPosition(tStream), mFrames);
    // A move past the end lands on it.
    mMixer.SetPosition(tStream, mFrames * 4);
    EXPECT_EQ(mMixer.GetPosition(tStream), mFrames);
}

TEST_P(AudioDamagedOggTest, StreamLoopsBackToItsLoopStart)
{
    const AudioHandle tStream = Stream();
    ASSERT_NE(tStream, 0u);
    // The loop end lies inside what decodes, so the sync is reached before the damage matters.
    const int64_t tLoopEnd = mFrames - 1000;
    ASSERT_NE(mMixer.SetPositionSync(tStream, tLoopEnd, JumpTo10000, &mMixer), 0u);
    mMixer.Play(tStream, true);
    Render(static_cast<int>(tLoopEnd) + 5000);
    EXPECT_EQ(mMixer.GetState(tStream), cxAudioPlaying);
    // 5000 frames past the sync, counted from the loop start at 10000.
    EXPECT_EQ(mMixer.GetPosition(tStream), 15000);
}

// One rate equal to the mixer's, one above and one below, as the length has to be right after
// resampling too.
INSTANTIATE_TEST_SUITE_P(Rates, AudioDamagedOggTest,
                         ::testing::Values(DamagedOggCase{"Cut44k", 44100, true}, DamagedOggCase{"Flipped44k", 44100, false},
                                           DamagedOggCase{"Cut48k", 48000, true}, DamagedOggCase{"Flipped48k", 48000, false},
                                           DamagedOggCase{"Cut22k", 22050, true}, DamagedOggCase{"Flipped22k", 22050, false}),
                         [](const ::testing::TestParamInfo<DamagedOggCase>& pInfo) { return std::string(pInfo.param.mName); });

TEST_F(AudioMixerTest, OggWhoseOnlyAudioPageIsDamagedIsRefused)
{
    // One second at 22050 Hz fits in one audio page: cut, nothing of it decodes.
    ASSERT_TRUE(ktest::WriteTone(mDir.File("short.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1.0));
    std::string tBytes = ktest::TempDir::Read(mDir.File("short.ogg"));
    const size_t tLast = ktest::LastOggPage(tBytes);
    // A granule position of 0 means that just headers come before the last page, so cutting that
    // page leaves no sound at all.
    ASSERT_EQ(ktest::GranuleBefore(tBytes, tLast), 0);
    tBytes.resize(tLast + 1);
    const std::string tPath = mDir.Write("cut.ogg", tBytes);
    EXPECT_EQ(mMixer.LoadSample(tPath.c_str(), 5), 0u);
    EXPECT_EQ(mMixer.GetLastError(), "nothing in the file decodes");
    // Streams refuse such a file when it is opened, with the same message as samples, and not
    // later by playing silence.
    EXPECT_EQ(mMixer.CreateDecodingStream(tPath.c_str()), 0u);
    EXPECT_EQ(mMixer.GetLastError(), "nothing in the file decodes");
}

// A FLAC header may claim any length (here 2^36 - 1 frames, over half a terabyte
// decoded): the sample holds what decodes and is not refused for the claim.
TEST_F(AudioMixerTest, SampleWhoseHeaderOverstatesItsLengthHoldsWhatDecodes)
{
    ASSERT_TRUE(ktest::WriteIndexFlac(mDir.File("index.flac"), 10000));
    std::string tBytes = ktest::TempDir::Read(mDir.File("index.flac"));
    // "fLaC", the stream-info block's 4-byte header, then 36 bits of total frames
    // in the low nibble of byte 21 and bytes 22..25.
    ASSERT_EQ(tBytes.compare(0, 4, "fLaC"), 0);
    // The high nibble of this byte belongs to the sample width, so OR is used to fill the low one
    // and leave the rest as it was.
    tBytes[21] = static_cast<char>(tBytes[21] | 0x0F);
    for (size_t i = 22; i < 26; i++) tBytes[i] = static_cast<char>(0xFF);
    const std::string tPath = mDir.Write("overstated.flac", tBytes);
    const AudioHandle tSample = mMixer.LoadSample(tPath.c_str(), 5);
    ASSERT_NE(tSample, 0u) << mMixer.GetLastError();
    const AudioHandle tVoice = mMixer.GetSampleChannel(tSample);
    // The length comes from the 10000 frames that decoded, whatever the header claims.
    EXPECT_EQ(mMixer.GetLength(tVoice), 10000);
    mMixer.Play(tVoice, true);
    // One frame more than the sample holds, to see its last frame and the silence after it.
    const std::vector<float> tOut = Render(10001);
    EXPECT_EQ(IndexOf(tOut[9999], ktest::cxFlacIndexScale), 9999);
    EXPECT_EQ(tOut[10000], 0.0f);
}

// Caps the address space a little above what the process uses and loads a sample
// that decodes to more than the room left (eleven million frames, 88 MB): the load
// is refused with the file named, and the mixer goes on loading what fits. Exits
// 0 when it all holds; the scratch folder goes first, as _exit skips destructors.
void LoadSampleUnderACap(const ktest::TempDir& pDir)
{
    const std::string tLarge = pDir.File("long.wav");
    const std::string tSmall = pDir.File("short.wav");
    int tCode = 0;
    long tPages = 0;
    // The first number in statm is the size of the address space in pages, the same quantity
    // RLIMIT_AS limits.
    FILE* tStatm = fopen("/proc/self/statm", "r");
    if (!tStatm || fscanf(tStatm, "%ld", &tPages) != 1) _exit(2);
    fclose(tStatm);
    // 48 MB of room is too little for the 88 MB sample but plenty for the short one, which needs
    // about 35 KB.
    const rlim_t tLimit = static_cast<rlim_t>(tPages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (48u << 20);
    const struct rlimit tCap = { tLimit, tLimit };
    if (setrlimit(RLIMIT_AS, &tCap) != 0) _exit(3);
    {
        // Scoped so that the mixer is gone before the folder is removed.
        AudioMixer tMixer;
        // The exit code tells what failed: 4 the large file loaded, 5 the message lacks its path,
        // 6 the small file no longer loads. Codes 2 and 3 mean the cap could not be set up.
        if (tMixer.LoadSample(tLarge.c_str(), 5) != 0) tCode = 4;
        else if (tMixer.GetLastError().find(tLarge) == std::string::npos) tCode = 5;
        else if (tMixer.LoadSample(tSmall.c_str(), 5) == 0) tCode = 6;
    }
    std::error_code tIgnored;
    // The overload with an error code does not throw, so a failed removal cannot hide the result
    // in tCode.
    std::filesystem::remove_all(pDir.Path(), tIgnored);
    _exit(tCode);
}

TEST(AudioMixerDeathTest, SampleTooLargeToHoldIsRefused)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer ends the process where operator new would throw";
#endif
    // In this style the child process starts the test program afresh and runs this test up to the
    // death statement. The cap falls on the child, and the folder it removes is one it made
    // itself.
    ktest::ValueGuard<std::string> tStyle(::testing::FLAGS_gtest_death_test_style, "threadsafe");
    ktest::TempDir tDir;
    // Two million frames at 8000 Hz become eleven million at 44100 Hz.
    ASSERT_TRUE(ktest::WriteAudioFile(tDir.File("long.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                      std::vector<float>(2000000, 0.25f)));
    // Loaded after the refusal, to show that a failed allocation leaves the mixer usable.
    ASSERT_TRUE(ktest::WriteIndexWav(tDir.File("short.wav"), 4410));
    EXPECT_EXIT(LoadSampleUnderACap(tDir), ::testing::ExitedWithCode(0), "");
}

} // namespace
