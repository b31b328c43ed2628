// The engine's own audio layer: samples held in memory with a few voices each,
// decoding streams with tempo streams over them, volume slides, positions and
// position syncs, mixed into float stereo at 44100 Hz. It owns no device: whoever
// holds it calls Render, so tests drive it in exact virtual time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class AudioDecoder;
namespace soundtouch {
class SoundTouch;
}

typedef uint32_t AudioHandle;
// Called from inside Render when a channel's mix reaches a sync's frame.
typedef void (*AudioSyncProc)(AudioHandle pSync, AudioHandle pChannel, uint32_t pData, void* pUser);

enum AudioChannelState
{
    cxAudioStopped = 0,
    cxAudioPlaying = 1,
    cxAudioStalled = 2,
    cxAudioPaused = 3,
};

class AudioMixer
{
public:
    static constexpr int cxSampleRate = 44100;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The mixer the engine's audio talks to; null while no audio runs.
    static AudioMixer* Fetch() { return xCurrent; }
    static void SetCurrent(AudioMixer* pMixer) { xCurrent = pMixer; }
    // Installs a mixer as the current one for a scope.
    class CurrentScope
    {
    public:
        explicit CurrentScope(AudioMixer* pMixer) : mSaved(xCurrent) { xCurrent = pMixer; }
        ~CurrentScope() { xCurrent = mSaved; }
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        AudioMixer* mSaved;
    };

    // A device that renders from another thread hands in its lock; every call
    // below but Render takes it. Render runs with it already held.
    typedef void (*LockFunc)(void* pUser);
    void SetLock(LockFunc pLock, LockFunc pUnlock, void* pUser);

    // Samples: the whole file decoded into memory. Each play takes a voice; with
    // all voices busy the one that has played longest is taken over. 0 on failure.
    AudioHandle LoadSample(const char* pPath, int pMaxVoices);
    AudioHandle GetSampleChannel(AudioHandle pSample);
    // Voices of the sample that still exist (finished voices are gone).
    int GetSampleChannels(AudioHandle pSample, AudioHandle* pOut, int pMax);
    // Voices already playing finish on their own.
    void FreeSample(AudioHandle pSample);

    // Streams: a decoding stream reads the file; a tempo stream over it is the
    // playable channel. 0 on failure.
    AudioHandle CreateDecodingStream(const char* pPath);
    AudioHandle CreateTempoStream(AudioHandle pDecodingStream);
    // Frees a tempo stream and its decoding stream, or a lone decoding stream.
    void FreeStream(AudioHandle pStream);

    // Channels (sample voices and tempo streams).
    bool Play(AudioHandle pChannel, bool pRestart);
    bool Stop(AudioHandle pChannel);
    bool Pause(AudioHandle pChannel);
    AudioChannelState GetState(AudioHandle pChannel);
    // Volume 0..1; setting it ends a running slide.
    bool SetVolume(AudioHandle pChannel, float pVolume);
    float GetVolume(AudioHandle pChannel);
    // A linear slide over the time; the target -1 slides to silence and then stops.
    bool SlideVolume(AudioHandle pChannel, float pTarget, uint32_t pMilliseconds);
    // Whether a volume slide is still running on the channel.
    bool IsSliding(AudioHandle pChannel);
    // Tempo change in percent (-95..5000), keeping the pitch.
    bool SetTempo(AudioHandle pChannel, float pPercent);
    float GetTempo(AudioHandle pChannel);

    // Positions in frames of 44100 Hz: what has been mixed so far.
    int64_t GetPosition(AudioHandle pChannel);
    bool SetPosition(AudioHandle pChannel, int64_t pFrame);
    int64_t GetLength(AudioHandle pChannel);
    static int64_t SecondsToFrames(double pSeconds);
    static double FramesToSeconds(int64_t pFrames);

    // A sync fires each time the channel's mix reaches the frame. A sync that sets
    // the channel's position moves it without a gap in the sound.
    AudioHandle SetPositionSync(AudioHandle pChannel, int64_t pFrame, AudioSyncProc pProc, void* pUser);
    bool RemoveSync(AudioHandle pChannel, AudioHandle pSync);

    // Mixes every playing channel into pOut (pFrames interleaved stereo frames,
    // overwritten).
    void Render(float* pOut, int pFrames);

    // Channels that exist (playing or not), for tests and reports.
    int GetChannelCount() const;
    // Why the last sample or decoding stream could not be made.
    const std::string& GetLastError() const { return mLastError; }

private:
    struct Sample;
    struct Sync;
    struct Channel;
    class LockScope;

    Channel* FindChannel(AudioHandle pHandle);
    AudioHandle NextHandle();
    void RenderChannel(Channel& rChannel, float* pOut, int pFrames);
    // Source frames of a channel at its own speed, with syncs fired on the way.
    int ReadSource(Channel& rChannel, float* pOut, int pFrames);
    int ReadTempo(Channel& rChannel, float* pOut, int pFrames);
    void FireSyncsAt(Channel& rChannel, int64_t pFrame);
    void MoveChannel(Channel& rChannel, int64_t pFrame);
    void MixInto(Channel& rChannel, const float* pSource, float* pOut, int pFrames);

    static AudioMixer* xCurrent;

    LockFunc mLock = nullptr;
    LockFunc mUnlock = nullptr;
    void* mLockUser = nullptr;

    AudioHandle mNextHandle = 1;
    std::unordered_map<AudioHandle, std::unique_ptr<Sample>> mSamples;
    std::unordered_map<AudioHandle, std::unique_ptr<Channel>> mChannels;
    // Decoding streams not yet wrapped by a tempo stream.
    std::unordered_map<AudioHandle, std::unique_ptr<AudioDecoder>> mDecoders;

    // The channel whose sync is running, so that a move it asks for stays gapless.
    Channel* mFiringChannel = nullptr;
    // Voices that ended during a render, removed once the walk is over.
    std::vector<AudioHandle> mFinished;
    std::string mLastError;
    std::vector<float> mScratch;
    std::vector<float> mFeed;
};
