// The mixing core: channels, slides, syncs and the tempo pipeline. No device here.
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioDecoder.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

// Mixes sample voices and decoded streams into one float stereo buffer. Samples are decoded whole
// into shared memory and played by voices; a stream owns a decoder and may pass through a
// SoundTouch stretcher. Render walks the playing channels: ReadSource or ReadTempo fills a scratch
// block, firing position syncs on the way, and MixInto adds it to the output with volume and
// slides applied. Control calls change the same channel maps under the lock given to SetLock,
// while Render takes none and relies on its caller to hold it.
AudioMixer* AudioMixer::xCurrent = nullptr;

namespace {
// The most frames RenderChannel may be asked for at once, since the scratch buffer is sized from
// it.
constexpr int cxRenderChunk = 1024;
constexpr int cxFeedFrames = 1024;
// Tempo is a percentage change, so the limits are 1 - 0.95 = 0.05 times and 1 + 50 = 51 times
// normal speed; the lower one keeps the ratio above zero.
constexpr float cxMinTempo = -95.0f;
constexpr float cxMaxTempo = 5000.0f;
// One minute is 60 * 44100 = 2646000 frames, or about 21 MB as stereo floats.
constexpr int64_t cxSampleReserveFrames = 60 * AudioMixer::cxSampleRate;
} // namespace

struct AudioMixer::Sample
{
    // Interleaved stereo, shared with the voices so that freeing the sample cannot pull the memory
    // from under one still playing.
    std::shared_ptr<const std::vector<float>> mFrames;
    int64_t mFrameCount = 0;
    int mMaxVoices = 1;
    // Handles rather than pointers: each is looked up again through FindChannel before use, so a
    // voice that has gone is simply not found.
    std::vector<AudioHandle> mVoices;
};

struct AudioMixer::Sync
{
    AudioHandle mHandle = 0;
    // Counted in source frames, so a tempo change does not move the point in the music where the
    // sync fires.
    int64_t mFrame = 0;
    AudioSyncProc mProc = nullptr;
    void* mUser = nullptr;
};

struct AudioMixer::Channel
{
    AudioHandle mHandle = 0;
    bool mIsVoice = false;
    AudioChannelState mState = cxAudioStopped;

    float mVolume = 1.0f;
    bool mSliding = false;
    float mSlideTarget = 0.0f;
    // Volume change per output frame; the slide advances only while the channel is being mixed, so
    // a pause holds it where it is.
    float mSlideStep = 0.0f;
    int64_t mSlideLeft = 0;
    bool mStopAfterSlide = false;

    std::vector<Sync> mSyncs;
    // The source has no more frames. A stretched stream can still have sound left in its
    // stretcher, so this alone does not stop it.
    bool mSourceEnded = false;

    // A sample voice reads from memory.
    AudioHandle mSample = 0;
    std::shared_ptr<const std::vector<float>> mSampleFrames;
    int64_t mSampleLength = 0;
    int64_t mVoicePosition = 0;

    // A tempo stream reads its decoder, through the time stretcher once a tempo
    // other than 0 has been asked for.
    AudioHandle mDecoderHandle = 0;
    std::unique_ptr<AudioDecoder> mDecoder;
    float mTempo = 0.0f;
    std::unique_ptr<soundtouch::SoundTouch> mStretch;
    // Set once the stretcher has been told to give up its tail, so that the flush happens once per
    // run to the end.
    bool mFlushed = false;
    // What has been mixed, in source frames. Ahead of it the stretcher holds
    // decoded audio, so a gapless move asked for by a sync is applied to this
    // count only when the mix reaches the sync's frame.
    double mMixPosition = 0.0;
    // A move made by a sync: when the mixed count reaches mAt, it carries on from mTo.
    struct Jump
    {
        int64_t mAt;
        int64_t mTo;
    };
    std::vector<Jump> mPendingJumps;

    // Where the next read starts, which for a stretched stream is usually ahead of what has been
    // heard; mMixPosition holds the latter.
    int64_t SourcePosition() const { return mIsVoice ? mVoicePosition : mDecoder->GetPosition(); }
};

// Holds the mixer's lock for a scope and releases it on each return path. Without lock functions
// it does nothing, so the mixer also works with no device. A sync runs inside Render and may call
// methods that lock again, so the lock must allow nesting on one thread, as SDL's does.
class AudioMixer::LockScope
{
public:
    explicit LockScope(const AudioMixer* pMixer) : mMixer(pMixer)
    {
        if (mMixer->mLock) mMixer->mLock(mMixer->mLockUser);
    }
    ~LockScope()
    {
        if (mMixer->mUnlock) mMixer->mUnlock(mMixer->mLockUser);
    }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    const AudioMixer* mMixer;
};

AudioMixer::AudioMixer()
{
    mScratch.assign(static_cast<size_t>(cxRenderChunk) * 2, 0.0f);
    mFeed.assign(static_cast<size_t>(cxFeedFrames) * 2, 0.0f);
}

AudioMixer::~AudioMixer()
{
    if (xCurrent == this) xCurrent = nullptr;
}

// The functions must not change while a LockScope is alive, or the unlock would not match the lock
// taken.
void AudioMixer::SetLock(LockFunc pLock, LockFunc pUnlock, void* pUser)
{
    mLock = pLock;
    mUnlock = pUnlock;
    mLockUser = pUser;
}

AudioHandle AudioMixer::NextHandle()
{
    AudioHandle tHandle = mNextHandle++;
    // Zero means failure or no handle to callers, so it is skipped. Samples, decoders, channels
    // and syncs all draw from this one counter.
    if (tHandle == 0) tHandle = mNextHandle++;
    return tHandle;
}

int AudioMixer::GetChannelCount() const
{
    LockScope tLock(this);
    return static_cast<int>(mChannels.size());
}

AudioMixer::Channel* AudioMixer::FindChannel(AudioHandle pHandle)
{
    const auto tIt = mChannels.find(pHandle);
    return tIt == mChannels.end() ? nullptr : tIt->second.get();
}

int64_t AudioMixer::SecondsToFrames(double pSeconds)
{
    // Written as a negation so that NaN gives 0 too, along with zero and negative times. For a
    // normal value, 1.5 seconds gives 66150 frames.
    if (!(pSeconds > 0.0)) return 0;
    // Far beyond any file; keeps the conversion defined for absurd script values.
    if (pSeconds > 1.0e9) pSeconds = 1.0e9;
    return static_cast<int64_t>(std::llround(pSeconds * cxSampleRate));
}

double AudioMixer::FramesToSeconds(int64_t pFrames)
{
    return static_cast<double>(pFrames) / cxSampleRate;
}

// ---- Samples ---------------------------------------------------------------------------

AudioHandle AudioMixer::LoadSample(const char* pPath, int pMaxVoices)
{
    // Decoding happens outside the lock: the device keeps mixing meanwhile.
    AudioDecoder tDecoder;
    if (!tDecoder.Open(pPath) || pMaxVoices < 1) {
        mLastError = pMaxVoices < 1 ? "no voices allowed" : tDecoder.GetError();
        return 0;
    }
    std::shared_ptr<std::vector<float>> tFrames;
    try {
        tFrames = std::make_shared<std::vector<float>>();
        // A header may overstate the length: beyond a minute the storage grows
        // with what actually decodes.
        tFrames->reserve(static_cast<size_t>(std::max<int64_t>(0, std::min(tDecoder.GetFrameCount(), cxSampleReserveFrames))) * 2);
        float tBlock[2048 * 2];
        for (;;) {
            const int tGot = tDecoder.Read(tBlock, 2048);
            if (tGot <= 0) break;
            tFrames->insert(tFrames->end(), tBlock, tBlock + static_cast<size_t>(tGot) * 2);
        }
    } catch (const std::exception&) {
        // Only the storage's growth throws (bad_alloc, or length_error past its
        // largest size): the sample is refused and the game goes on without it.
        mLastError = std::string("not enough memory to hold ") + pPath + " decoded";
        return 0;
    }
    auto tSample = std::make_unique<Sample>();
    tSample->mFrameCount = static_cast<int64_t>(tFrames->size() / 2);
    tSample->mFrames = std::move(tFrames);
    tSample->mMaxVoices = pMaxVoices;
    // Only entering the finished sample into the map needs the lock.
    LockScope tLock(this);
    const AudioHandle tHandle = NextHandle();
    mSamples[tHandle] = std::move(tSample);
    return tHandle;
}

// Hands out a voice in three steps: a stopped one, else a new one while under the limit, else the
// busy one furthest along. A new voice starts out stopped, so asking twice without a Play in
// between returns the same handle.
AudioHandle AudioMixer::GetSampleChannel(AudioHandle pSample)
{
    LockScope tLock(this);
    const auto tIt = mSamples.find(pSample);
    if (tIt == mSamples.end()) return 0;
    Sample& rSample = *tIt->second;
    Channel* rVoice = nullptr;
    // A voice that has finished is reused before a new one is made.
    for (AudioHandle tHandle : rSample.mVoices) {
        Channel* rCandidate = FindChannel(tHandle);
        if (rCandidate && rCandidate->mState == cxAudioStopped) {
            rVoice = rCandidate;
            break;
        }
    }
    if (!rVoice && static_cast<int>(rSample.mVoices.size()) < rSample.mMaxVoices) {
        auto tChannel = std::make_unique<Channel>();
        tChannel->mHandle = NextHandle();
        tChannel->mIsVoice = true;
        tChannel->mSample = pSample;
        tChannel->mSampleFrames = rSample.mFrames;
        tChannel->mSampleLength = rSample.mFrameCount;
        rVoice = tChannel.get();
        rSample.mVoices.push_back(tChannel->mHandle);
        mChannels[tChannel->mHandle] = std::move(tChannel);
        return rVoice->mHandle;
    }
    if (!rVoice) {
        // Every voice busy: take over the one that has played longest.
        for (AudioHandle tHandle : rSample.mVoices) {
            Channel* rCandidate = FindChannel(tHandle);
            // Paused voices count as busy here. With voices at frames 5000 and 30000, the one at
            // 30000 is taken.
            if (rCandidate && (!rVoice || rCandidate->mVoicePosition > rVoice->mVoicePosition)) rVoice = rCandidate;
        }
    }
    if (!rVoice) return 0;
    rVoice->mState = cxAudioStopped;
    rVoice->mVoicePosition = 0;
    rVoice->mVolume = 1.0f;
    rVoice->mSliding = false;
    // Clearing this keeps the clean-up at the end of Render from erasing the voice before its new
    // owner calls Play.
    rVoice->mSourceEnded = false;
    // Syncs of the previous use must not fire for the new one.
    rVoice->mSyncs.clear();
    return rVoice->mHandle;
}

// Returns the number of living voices even when pOut is null or too small: with five voices and a
// pMax of 3 it writes three handles and returns 5, so callers must not read past pMax.
int AudioMixer::GetSampleChannels(AudioHandle pSample, AudioHandle* pOut, int pMax)
{
    LockScope tLock(this);
    const auto tIt = mSamples.find(pSample);
    if (tIt == mSamples.end()) return 0;
    int tCount = 0;
    for (AudioHandle tHandle : tIt->second->mVoices) {
        if (!FindChannel(tHandle)) continue;
        if (pOut && tCount < pMax) pOut[tCount] = tHandle;
        tCount++;
    }
    return tCount;
}

void AudioMixer::FreeSample(AudioHandle pSample)
{
    LockScope tLock(this);
    const auto tIt = mSamples.find(pSample);
    if (tIt == mSamples.end()) return;
    // The voices keep their own reference to the frames and end on their own.
    for (AudioHandle tHandle : tIt->second->mVoices) {
        // Zero marks the voice as orphaned; Render then erases it as soon as it is stopped, even
        // if it never reached its end.
        if (Channel* rVoice = FindChannel(tHandle)) rVoice->mSample = 0;
    }
    mSamples.erase(tIt);
}

// ---- Streams ---------------------------------------------------------------------------

AudioHandle AudioMixer::CreateDecodingStream(const char* pPath)
{
    // Opening may count through the whole file, so it is done before the lock is taken and does
    // not hold up the mix.
    auto tDecoder = std::make_unique<AudioDecoder>();
    if (!tDecoder->Open(pPath)) {
        mLastError = tDecoder->GetError();
        return 0;
    }
    LockScope tLock(this);
    const AudioHandle tHandle = NextHandle();
    mDecoders[tHandle] = std::move(tDecoder);
    return tHandle;
}

// Turns a decoding stream into a playable channel, which starts out stopped. The decoder moves
// into the channel and leaves the map, so a second call with the same handle fails.
AudioHandle AudioMixer::CreateTempoStream(AudioHandle pDecodingStream)
{
    LockScope tLock(this);
    const auto tIt = mDecoders.find(pDecodingStream);
    if (tIt == mDecoders.end()) {
        mLastError = "no such decoding stream";
        return 0;
    }
    auto tChannel = std::make_unique<Channel>();
    tChannel->mHandle = NextHandle();
    tChannel->mDecoderHandle = pDecodingStream;
    tChannel->mDecoder = std::move(tIt->second);
    mDecoders.erase(tIt);
    const AudioHandle tHandle = tChannel->mHandle;
    mChannels[tHandle] = std::move(tChannel);
    return tHandle;
}

void AudioMixer::FreeStream(AudioHandle pStream)
{
    LockScope tLock(this);
    if (mDecoders.erase(pStream) > 0) return;
    for (auto tIt = mChannels.begin(); tIt != mChannels.end(); ++tIt) {
        Channel& rChannel = *tIt->second;
        if (rChannel.mIsVoice) continue;
        // Either handle frees the stream: the one from CreateTempoStream or the decoding handle it
        // was made from.
        if (rChannel.mHandle == pStream || rChannel.mDecoderHandle == pStream) {
            // ReadSource goes on using the channel after the sync returns, so a stream is not
            // erased from inside its own sync; the call leaves it as it was.
            if (mFiringChannel == &rChannel) return;
            mChannels.erase(tIt);
            return;
        }
    }
}

// ---- Channels --------------------------------------------------------------------------

void AudioMixer::MoveChannel(Channel& rChannel, int64_t pFrame)
{
    const int64_t tTarget = std::max<int64_t>(0, std::min(pFrame, rChannel.mIsVoice ? rChannel.mSampleLength
                                                                                      : rChannel.mDecoder->GetFrameCount()));
    rChannel.mSourceEnded = false;
    if (rChannel.mIsVoice) {
        rChannel.mVoicePosition = tTarget;
        return;
    }
    if (mFiringChannel == &rChannel && rChannel.mStretch) {
        // Asked by a sync while the stretcher already holds what comes before this
        // point: the source jumps now, the mixed count when the mix gets there.
        rChannel.mPendingJumps.push_back({rChannel.mDecoder->GetPosition(), tTarget});
        rChannel.mDecoder->Seek(tTarget);
        return;
    }
    rChannel.mDecoder->Seek(tTarget);
    if (rChannel.mStretch) rChannel.mStretch->clear();
    rChannel.mFlushed = false;
    rChannel.mPendingJumps.clear();
    rChannel.mMixPosition = static_cast<double>(tTarget);
}

bool AudioMixer::Play(AudioHandle pChannel, bool pRestart)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return false;
    // A stopped channel starts from frame 0 even without pRestart, so a position set while it is
    // stopped is lost; only a paused or playing one carries on from where it is.
    if (pRestart || rChannel->mState == cxAudioStopped) MoveChannel(*rChannel, 0);
    rChannel->mState = cxAudioPlaying;
    return true;
}

bool AudioMixer::Stop(AudioHandle pChannel)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return false;
    rChannel->mState = cxAudioStopped;
    // The volume stays at whatever the slide had reached.
    rChannel->mSliding = false;
    return true;
}

bool AudioMixer::Pause(AudioHandle pChannel)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return false;
    if (rChannel->mState == cxAudioPlaying) rChannel->mState = cxAudioPaused;
    return true;
}

AudioChannelState AudioMixer::GetState(AudioHandle pChannel)
{
    LockScope tLock(this);
    const Channel* rChannel = FindChannel(pChannel);
    return rChannel ? rChannel->mState : cxAudioStopped;
}

bool AudioMixer::SetVolume(AudioHandle pChannel, float pVolume)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return false;
    rChannel->mVolume = std::max(0.0f, std::min(1.0f, pVolume));
    // A volume set directly wins over a running slide, including one that was going to stop the
    // channel.
    rChannel->mSliding = false;
    return true;
}

float AudioMixer::GetVolume(AudioHandle pChannel)
{
    LockScope tLock(this);
    const Channel* rChannel = FindChannel(pChannel);
    return rChannel ? rChannel->mVolume : 0.0f;
}

// Moves the volume in equal steps per frame, at 44.1 frames a millisecond: 500 ms is 22050 frames,
// so going from 1 to 0 takes about 0.000045 off each frame. A negative target fades to silence and
// then stops the channel; a length of 0 applies the result at once.
bool AudioMixer::SlideVolume(AudioHandle pChannel, float pTarget, uint32_t pMilliseconds)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return false;
    const bool tStops = pTarget < 0.0f;
    const float tTarget = tStops ? 0.0f : std::min(1.0f, pTarget);
    const int64_t tFrames = static_cast<int64_t>(std::llround(pMilliseconds * (cxSampleRate / 1000.0)));
    if (tFrames <= 0) {
        rChannel->mVolume = tTarget;
        rChannel->mSliding = false;
        if (tStops) rChannel->mState = cxAudioStopped;
        return true;
    }
    rChannel->mSliding = true;
    rChannel->mSlideTarget = tTarget;
    rChannel->mSlideStep = (tTarget - rChannel->mVolume) / static_cast<float>(tFrames);
    rChannel->mSlideLeft = tFrames;
    rChannel->mStopAfterSlide = tStops;
    return true;
}

bool AudioMixer::IsSliding(AudioHandle pChannel)
{
    LockScope tLock(this);
    const Channel* rChannel = FindChannel(pChannel);
    return rChannel && rChannel->mSliding;
}

bool AudioMixer::SetTempo(AudioHandle pChannel, float pPercent)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    // Voices have no stretcher, and the self-comparison refuses NaN, which the clamp below would
    // not handle as a number.
    if (!rChannel || rChannel->mIsVoice || !(pPercent == pPercent)) return false;
    rChannel->mTempo = std::max(cxMinTempo, std::min(cxMaxTempo, pPercent));
    if (!rChannel->mStretch && rChannel->mTempo != 0.0f) {
        // Until a tempo is first asked for the stream plays straight from its
        // decoder, frame-exact and at no cost.
        rChannel->mStretch = std::make_unique<soundtouch::SoundTouch>();
        rChannel->mStretch->setChannels(2);
        rChannel->mStretch->setSampleRate(cxSampleRate);
        rChannel->mStretch->setSetting(SETTING_USE_QUICKSEEK, 1);
        rChannel->mStretch->setSetting(SETTING_USE_AA_FILTER, 0);
        rChannel->mFlushed = false;
        rChannel->mPendingJumps.clear();
        // So far each decoded frame went straight to the mix, so the decoder's position is also
        // the mixed one.
        rChannel->mMixPosition = static_cast<double>(rChannel->mDecoder->GetPosition());
    }
    // A tempo of 50 gives a ratio of 1.5. Going back to 0 keeps the stretcher and runs it at 1.0,
    // so the audio it holds is not lost.
    if (rChannel->mStretch) rChannel->mStretch->setTempo(1.0 + rChannel->mTempo / 100.0);
    return true;
}

float AudioMixer::GetTempo(AudioHandle pChannel)
{
    LockScope tLock(this);
    const Channel* rChannel = FindChannel(pChannel);
    return rChannel ? rChannel->mTempo : 0.0f;
}

int64_t AudioMixer::GetPosition(AudioHandle pChannel)
{
    LockScope tLock(this);
    const Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return 0;
    if (rChannel->mIsVoice) return rChannel->mVoicePosition;
    // This is what has been mixed, not what has been decoded, so audio waiting in the stretcher is
    // not counted.
    return static_cast<int64_t>(std::floor(rChannel->mMixPosition));
}

bool AudioMixer::SetPosition(AudioHandle pChannel, int64_t pFrame)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return false;
    MoveChannel(*rChannel, pFrame);
    // With a stretcher the count belongs to MoveChannel, which may have put the jump off until the
    // mix arrives; writing it here would apply the jump too early.
    if (rChannel->mIsVoice || !rChannel->mStretch) rChannel->mMixPosition = static_cast<double>(rChannel->SourcePosition());
    return true;
}

int64_t AudioMixer::GetLength(AudioHandle pChannel)
{
    LockScope tLock(this);
    const Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return 0;
    return rChannel->mIsVoice ? rChannel->mSampleLength : rChannel->mDecoder->GetFrameCount();
}

// Registers a call for when reading arrives at a source frame. It runs inside Render, usually on
// the audio thread, so it must be quick. The sync stays after firing and fires again on a later
// arrival, which is what makes a loop repeat. pUser is only passed back and must outlive the sync.
AudioHandle AudioMixer::SetPositionSync(AudioHandle pChannel, int64_t pFrame, AudioSyncProc pProc, void* pUser)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    if (!rChannel || !pProc) return 0;
    Sync tSync;
    tSync.mHandle = NextHandle();
    tSync.mFrame = std::max<int64_t>(0, pFrame);
    tSync.mProc = pProc;
    tSync.mUser = pUser;
    rChannel->mSyncs.push_back(tSync);
    return tSync.mHandle;
}

bool AudioMixer::RemoveSync(AudioHandle pChannel, AudioHandle pSync)
{
    LockScope tLock(this);
    Channel* rChannel = FindChannel(pChannel);
    if (!rChannel) return false;
    auto& rSyncs = rChannel->mSyncs;
    const auto tIt = std::find_if(rSyncs.begin(), rSyncs.end(), [pSync](const Sync& pEntry) { return pEntry.mHandle == pSync; });
    if (tIt == rSyncs.end()) return false;
    rSyncs.erase(tIt);
    return true;
}

// ---- Mixing ----------------------------------------------------------------------------

void AudioMixer::FireSyncsAt(Channel& rChannel, int64_t pFrame)
{
    // Copied first: a sync may remove itself or others.
    Sync tDue[8];
    int tCount = 0;
    for (const Sync& rSync : rChannel.mSyncs) {
        // Up to eight syncs on one frame are taken, in the order they were added.
        if (rSync.mFrame == pFrame && tCount < 8) tDue[tCount++] = rSync;
    }
    Channel* rSaved = mFiringChannel;
    // Tells MoveChannel and FreeStream that this channel is in the middle of a read. The former
    // value is put back afterwards, so nested firing stays correct.
    mFiringChannel = &rChannel;
    for (int i = 0; i < tCount; i++) tDue[i].mProc(tDue[i].mHandle, rChannel.mHandle, 0, tDue[i].mUser);
    mFiringChannel = rSaved;
}

int AudioMixer::ReadSource(Channel& rChannel, float* pOut, int pFrames)
{
    int tDone = 0;
    // The frame where syncs have just fired, so that they fire once per arrival.
    int64_t tFiredAt = -1;
    while (tDone < pFrames && rChannel.mState == cxAudioPlaying) {
        const int64_t tPosition = rChannel.SourcePosition();
        bool tDueNow = false;
        int64_t tNext = tPosition + (pFrames - tDone);
        for (const Sync& rSync : rChannel.mSyncs) {
            if (rSync.mFrame == tPosition && tPosition != tFiredAt) tDueNow = true;
            // Cuts the read short at the nearest sync ahead: from frame 1000 with 1024 wanted and
            // a sync at 1500, 500 frames are read, the sync fires, and the rest is read from
            // wherever it left the position.
            if (rSync.mFrame > tPosition && rSync.mFrame < tNext) tNext = rSync.mFrame;
        }
        if (tDueNow) {
            FireSyncsAt(rChannel, tPosition);
            // Taken after the call, so a loop that lands on a frame with its own sync does not
            // fire that one straight away. The loop condition then checks the state again, since
            // the sync may have stopped or paused the channel.
            tFiredAt = rChannel.SourcePosition();
            continue;
        }
        const int tWant = static_cast<int>(tNext - tPosition);
        int tGot = 0;
        if (rChannel.mIsVoice) {
            tGot = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(tWant, rChannel.mSampleLength - tPosition)));
            if (tGot > 0) {
                memcpy(pOut + static_cast<size_t>(tDone) * 2, rChannel.mSampleFrames->data() + static_cast<size_t>(tPosition) * 2,
                       sizeof(float) * 2 * tGot);
            }
            rChannel.mVoicePosition += tGot;
        } else {
            tGot = rChannel.mDecoder->Read(pOut + static_cast<size_t>(tDone) * 2, tWant);
        }
        tDone += tGot;
        tFiredAt = -1;
        if (tGot < tWant) {
            // A sync standing exactly at the end still fires before the end is declared.
            const int64_t tEnd = rChannel.SourcePosition();
            bool tAtEnd = false;
            for (const Sync& rSync : rChannel.mSyncs) tAtEnd = tAtEnd || rSync.mFrame == tEnd;
            if (tAtEnd) {
                FireSyncsAt(rChannel, tEnd);
                tFiredAt = rChannel.SourcePosition();
                // A sync that moved the position has cancelled the end, and reading goes on from
                // the new place.
                if (tFiredAt != tEnd) continue;
            }
            rChannel.mSourceEnded = true;
            break;
        }
    }
    return tDone;
}

// Pulls stretched audio first and feeds the stretcher only when it is empty. Once the source has
// ended, one flush brings out the tail, and the channel stops when that too is used up.
int AudioMixer::ReadTempo(Channel& rChannel, float* pOut, int pFrames)
{
    soundtouch::SoundTouch& rStretch = *rChannel.mStretch;
    const double tRatio = 1.0 + rChannel.mTempo / 100.0;
    int tDone = 0;
    while (tDone < pFrames && rChannel.mState == cxAudioPlaying) {
        if (rStretch.numSamples() > 0) {
            const int tGot = static_cast<int>(rStretch.receiveSamples(pOut + static_cast<size_t>(tDone) * 2, pFrames - tDone));
            tDone += tGot;
            // Each output frame stands for tRatio source frames: at tempo 50, 1000 frames out move
            // the count by 1500.
            rChannel.mMixPosition += tGot * tRatio;
            while (!rChannel.mPendingJumps.empty() && rChannel.mMixPosition >= rChannel.mPendingJumps.front().mAt) {
                const Channel::Jump tJump = rChannel.mPendingJumps.front();
                rChannel.mPendingJumps.erase(rChannel.mPendingJumps.begin());
                // The overshoot is carried over: with a jump from 88200 to 0 and a count of 88300,
                // the new count is 100. The loop above handles several short jumps passed in one
                // block.
                rChannel.mMixPosition = tJump.mTo + (rChannel.mMixPosition - tJump.mAt);
            }
            continue;
        }
        if (rChannel.mSourceEnded) {
            if (rChannel.mFlushed) {
                rChannel.mState = cxAudioStopped;
                break;
            }
            rStretch.flush();
            rChannel.mFlushed = true;
            continue;
        }
        const int tFed = ReadSource(rChannel, mFeed.data(), cxFeedFrames);
        if (tFed > 0) rStretch.putSamples(mFeed.data(), static_cast<unsigned>(tFed));
    }
    // The count never runs past the end of the source.
    if (rChannel.mState == cxAudioStopped) {
        // Flushing can give out more than the source held, since the stretcher is pushed with
        // padding.
        rChannel.mMixPosition = std::min(rChannel.mMixPosition, static_cast<double>(rChannel.mDecoder->GetFrameCount()));
    }
    return tDone;
}

void AudioMixer::MixInto(Channel& rChannel, const float* pSource, float* pOut, int pFrames)
{
    float tVolume = rChannel.mVolume;
    int i = 0;
    if (rChannel.mSliding) {
        for (; i < pFrames; i++) {
            if (rChannel.mSlideLeft <= 0) break;
            tVolume += rChannel.mSlideStep;
            rChannel.mSlideLeft--;
            // Sets the exact target on the last step, so rounding over thousands of additions
            // leaves no error.
            if (rChannel.mSlideLeft == 0) tVolume = rChannel.mSlideTarget;
            pOut[i * 2] += pSource[i * 2] * tVolume;
            pOut[i * 2 + 1] += pSource[i * 2 + 1] * tVolume;
        }
        if (rChannel.mSlideLeft <= 0) {
            rChannel.mSliding = false;
            tVolume = rChannel.mSlideTarget;
            if (rChannel.mStopAfterSlide) {
                rChannel.mVolume = tVolume;
                rChannel.mState = cxAudioStopped;
                // The rest of the block is dropped, as the channel is now silent and stopped.
                return;
            }
        }
    }
    for (; i < pFrames; i++) {
        pOut[i * 2] += pSource[i * 2] * tVolume;
        pOut[i * 2 + 1] += pSource[i * 2 + 1] * tVolume;
    }
    rChannel.mVolume = tVolume;
}

void AudioMixer::RenderChannel(Channel& rChannel, float* pOut, int pFrames)
{
    int tGot = 0;
    if (rChannel.mStretch) {
        tGot = ReadTempo(rChannel, mScratch.data(), pFrames);
    } else {
        tGot = ReadSource(rChannel, mScratch.data(), pFrames);
        // Without a stretcher, what was read is what gets mixed, so the two positions agree after
        // each block.
        if (!rChannel.mIsVoice) rChannel.mMixPosition = static_cast<double>(rChannel.SourcePosition());
        if (rChannel.mSourceEnded) rChannel.mState = cxAudioStopped;
    }
    // Frames read before the channel stopped are still mixed; any shortfall stays silent because
    // MixInto only adds.
    if (tGot > 0) MixInto(rChannel, mScratch.data(), pOut, tGot);
}

void AudioMixer::Render(float* pOut, int pFrames)
{
    if (!pOut || pFrames <= 0) return;
    memset(pOut, 0, sizeof(float) * 2 * static_cast<size_t>(pFrames));
    // Chunks keep each request within the scratch buffer: 2500 frames are done as 1024, 1024 and
    // 452.
    for (int tStart = 0; tStart < pFrames; tStart += cxRenderChunk) {
        const int tCount = std::min(cxRenderChunk, pFrames - tStart);
        for (auto& rEntry : mChannels) {
            Channel& rChannel = *rEntry.second;
            if (rChannel.mState == cxAudioPlaying) RenderChannel(rChannel, pOut + static_cast<size_t>(tStart) * 2, tCount);
        }
    }
    // Voices that have ended go; their sample's slot frees up.
    for (auto tIt = mChannels.begin(); tIt != mChannels.end();) {
        Channel& rChannel = *tIt->second;
        // A voice that was stopped by hand or not yet played stays for reuse as long as its sample
        // lives. Streams are not removed here and wait for FreeStream.
        const bool tGone = rChannel.mSourceEnded || rChannel.mSample == 0;
        if (!rChannel.mIsVoice || rChannel.mState != cxAudioStopped || !tGone) {
            ++tIt;
            continue;
        }
        const auto tSample = mSamples.find(rChannel.mSample);
        if (tSample != mSamples.end()) {
            auto& rVoices = tSample->second->mVoices;
            rVoices.erase(std::remove(rVoices.begin(), rVoices.end(), rChannel.mHandle), rVoices.end());
        }
        tIt = mChannels.erase(tIt);
    }
}
