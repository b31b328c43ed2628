// Loading, playing, fading, seeking and looping one sample or stream.
#include "present/audio/AudioPackage.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "present/audio/AudioManager.h"

#include <cstdlib>

namespace {
// About 23 days of ticks: the longest fade whose milliseconds still fit an int.
constexpr int cxMaxFadeTicks = 120000000;
} // namespace

// Turns one audio file into mixer handles and carries out playing, fading, seeking and looping on
// them. A load sets the mixer, the handles and the form flags together; before that, playback
// calls do nothing, while volumes are stored for later. A stream has a decoder in mHandle and is
// heard through mTempoStream; a sample has only mHandle and borrows a channel for each play. The
// level sent to the mixer is the local volume times the global one. Loops rest on a position sync
// that reads a start frame owned by the package.
AudioPackage::AudioPackage() = default;

float AudioPackage::ClampVolume(float pVolume)
{
    // Negated on purpose: NaN fails every comparison, so it lands here as 0, while a plain test
    // for 0 or less would let it through.
    if (!(pVolume > 0.0f)) return 0.0f;
    return pVolume > 1.0f ? 1.0f : pVolume;
}

AudioPackage::~AudioPackage()
{
    Stop();
    if (mMixer) {
        // The sync goes first, because its callback reads the start frame that is freed at the end
        // of this destructor.
        if (mLoopSync) mMixer->RemoveSync(VolumeChannel(), mLoopSync);
        // The decoder and its open file go with the package, so that speech
        // started again and again does not pile up streams.
        if (mIsSample) mMixer->FreeSample(mHandle);
        else if (mTempoStream) mMixer->FreeStream(mTempoStream);
        else if (mHandle) mMixer->FreeStream(mHandle);
    }
    free(mLoopStartPosition);
}

void AudioPackage::DeleteThis(void* pPackage)
{
    // Takes a void pointer so that it can serve as a list's deleter; null does nothing.
    delete static_cast<AudioPackage*>(pPackage);
}

uint32_t AudioPackage::TicksToMilliseconds(int pTicks)
{
    if (pTicks <= 0) return 0;
    // At the limit the result is 2,000,000,000 ms, just inside an int. An ordinary value such as
    // 90 ticks gives 1.5 s, so 1500 ms.
    if (pTicks > cxMaxFadeTicks) pTicks = cxMaxFadeTicks;
    return static_cast<uint32_t>(static_cast<int>(pTicks / 60.0f * 1000.0f));
}

void AudioPackage::LoadSample(const char* pPath)
{
    if (!pPath || AudioManager::xBlockAllAudio || mIsLoaded) return;
    AudioMixer* rMixer = AudioMixer::Fetch();
    // A missing mixer and a failed load both end as handle 0. The members are set only after
    // success, so a failed package may be loaded again.
    const AudioHandle tHandle = rMixer ? rMixer->LoadSample(pPath, cxMaxSampleVoices) : 0;
    if (!tHandle) {
        DebugManager::ForcePrint("AudioManager:  Error loading sample %s.\n", pPath);
        DebugManager::ForcePrint("AudioManager:  Reason: %s\n", rMixer ? rMixer->GetLastError().c_str() : "no audio device");
        return;
    }
    mMixer = rMixer;
    mHandle = tHandle;
    mIsLoaded = true;
    mIsSample = true;
    DebugManager::Print("AudioManager:  Loaded %s to %u.\n", pPath, tHandle);
}

void AudioPackage::LoadStream(const char* pPath)
{
    if (!pPath || AudioManager::xBlockAllAudio || mIsLoaded) return;
    AudioMixer* rMixer = AudioMixer::Fetch();
    const AudioHandle tDecoder = rMixer ? rMixer->CreateDecodingStream(pPath) : 0;
    const AudioHandle tTempo = tDecoder ? rMixer->CreateTempoStream(tDecoder) : 0;
    if (!tDecoder || !tTempo) {
        // The decoder may have opened although the tempo stream over it failed; it is freed here
        // since no member holds it yet.
        if (tDecoder) rMixer->FreeStream(tDecoder);
        DebugManager::ForcePrint("AudioManager:  Error loading stream %s.\n", pPath);
        DebugManager::ForcePrint("AudioManager:  Reason: %s\n", rMixer ? rMixer->GetLastError().c_str() : "no audio device");
        return;
    }
    mMixer = rMixer;
    mHandle = tDecoder;
    mTempoStream = tTempo;
    mIsLoaded = true;
    mIsStream = true;
    DebugManager::Print("AudioManager:  Loaded %s to %u.\n", pPath, tDecoder);
}

void AudioPackage::Play()
{
    if (AudioManager::xBlockAllAudio || !mIsLoaded) return;
    if (mIsStream) {
        // Playing ends the fade-out state, so later global volume changes reach the channel at
        // once again.
        mIsFadingOut = false;
        mMixer->Play(mTempoStream, true);
        mMixer->SetVolume(mTempoStream, mLocalVolume * mGlobalVolume);
        return;
    }
    // Each play asks the mixer for a channel, which lets a sample overlap itself. With none to be
    // had the sound is dropped. The volume is set before the start so that the voice begins at its
    // right level: local 0.5 and global 0.5 give 0.25.
    const AudioHandle tChannel = mMixer->GetSampleChannel(mHandle);
    if (!tChannel) return;
    mMixer->SetVolume(tChannel, mLocalVolume * mGlobalVolume);
    mMixer->Play(tChannel, true);
}

void AudioPackage::Stop()
{
    // Streams only: a sample's voices play on to their end.
    if (AudioManager::xBlockAllAudio || !mIsLoaded || !mIsStream) return;
    mMixer->Stop(mTempoStream);
}

void AudioPackage::Pause()
{
    if (AudioManager::xBlockAllAudio || !mIsLoaded || !mIsStream) return;
    mMixer->Pause(mTempoStream);
}

void AudioPackage::FadeIn(int pTicks)
{
    if (AudioManager::xBlockAllAudio || !mIsLoaded || !mIsStream) return;
    mIsFadingOut = false;
    // The slide has to begin at silence. This does not start the stream, and Play sets the full
    // volume, so Play belongs before FadeIn.
    mMixer->SetVolume(mTempoStream, 0.0f);
    mMixer->SlideVolume(mTempoStream, mLocalVolume * mGlobalVolume, TicksToMilliseconds(pTicks));
}

void AudioPackage::FadeOut(int pTicks)
{
    if (AudioManager::xBlockAllAudio || !mIsLoaded || !mIsStream) return;
    mIsFadingOut = true;
    // The stream keeps running in silence afterwards. The local volume is untouched, so the next
    // Play or FadeIn returns to it.
    mMixer->SlideVolume(mTempoStream, 0.0f, TicksToMilliseconds(pTicks));
}

void AudioPackage::FadeOutToStop(int pTicks)
{
    if (AudioManager::xBlockAllAudio || !mIsLoaded || !mIsStream) return;
    mIsFadingOut = true;
    // The target of -1 instead of 0 is the difference from FadeOut: this fade ends with the stream
    // stopped.
    mMixer->SlideVolume(mTempoStream, -1.0f, TicksToMilliseconds(pTicks));
}

void AudioPackage::SeekTo(float pSeconds)
{
    if (!mHandle || !mTempoStream) return;
    mMixer->SetPosition(mTempoStream, AudioMixer::SecondsToFrames(pSeconds));
}

float AudioPackage::GetPosition()
{
    if (!mHandle || !mTempoStream) return 0.0f;
    return static_cast<float>(AudioMixer::FramesToSeconds(mMixer->GetPosition(mTempoStream)));
}

void AudioPackage::SetTempo(float pPercent)
{
    if (!mHandle || !mTempoStream) return;
    mMixer->SetTempo(mTempoStream, pPercent);
}

void AudioPackage::SetVolume(float pVolume)
{
    mLocalVolume = ClampVolume(pVolume);
    mIsFadingOut = false;
    // Without a handle the volume is only remembered, and takes effect when something is loaded
    // and played.
    if (mHandle) mMixer->SetVolume(VolumeChannel(), mLocalVolume * mGlobalVolume);
}

void AudioPackage::SetGlobalVolume(float pVolume)
{
    mGlobalVolume = ClampVolume(pVolume);
    if (!mHandle) return;
    // A fade-out still running goes on to its end (a cross-fade's old track must
    // still stop); the new volume applies from the next play or fade-in.
    if (mIsFadingOut && mMixer->IsSliding(VolumeChannel())) return;
    mMixer->SlideVolume(VolumeChannel(), mLocalVolume * mGlobalVolume, 1);
}

void AudioPackage::SlideVolume(float pVolume, int pTicks)
{
    mLocalVolume = ClampVolume(pVolume);
    mIsFadingOut = false;
    if (!mHandle) return;
    if (pTicks > cxMaxFadeTicks) pTicks = cxMaxFadeTicks;
    // Here 30 ticks become 500 ms; a negative count is turned into 0 in the call below.
    const int tMilliseconds = static_cast<int>(pTicks * 0.0166667f * 1000.0f);
    mMixer->SlideVolume(VolumeChannel(), mLocalVolume * mGlobalVolume, tMilliseconds > 0 ? tMilliseconds : 0);
}

bool AudioPackage::IsPlaying()
{
    if (!mIsLoaded || !mHandle) return false;
    if (mIsStream) {
        // Deliberately inverted for streams: the manager's tick stops music that
        // answers true at a low volume, so a layer held silent while playing
        // keeps running in step with the others.
        const AudioChannelState tState = mMixer->GetState(mTempoStream);
        return tState == cxAudioStopped || tState == cxAudioPaused;
    }
    AudioHandle tVoices[cxMaxSampleVoices] = {};
    const int tCount = mMixer->GetSampleChannels(mHandle, tVoices, cxMaxSampleVoices);
    // One voice playing or stalled is enough. The loop is held to the array's size as well as to
    // the returned count.
    for (int i = 0; i < tCount && i < cxMaxSampleVoices; i++) {
        const AudioChannelState tState = mMixer->GetState(tVoices[i]);
        if (tState == cxAudioPlaying || tState == cxAudioStalled) return true;
    }
    return false;
}

void AudioPackage::SetLoop(bool)
{
    // Tracks repeat only through their loop points.
}

void AudioPackage::AddLoop(float pStart, float pEnd)
{
    // An empty or reversed range, such as 0 and 0, switches looping off. The start frame's memory
    // stays until the next loop is set or the package is destroyed.
    if (pStart >= pEnd) {
        mLoopStart = 0.0f;
        mLoopEnd = 0.0f;
        if (mMixer && mLoopSync) mMixer->RemoveSync(VolumeChannel(), mLoopSync);
        mLoopSync = 0;
        return;
    }
    if (mLoopStartPosition) {
        // The old sync must be gone before its start frame is freed, or the callback could read
        // released memory.
        if (mMixer && mLoopSync) mMixer->RemoveSync(VolumeChannel(), mLoopSync);
        mLoopSync = 0;
        free(mLoopStartPosition);
        mLoopStartPosition = nullptr;
    }
    if (!mHandle || !mIsStream) return;
    mLoopStart = pStart;
    mLoopEnd = pEnd;
    KEST_MEMORY_HERE();
    mLoopStartPosition = static_cast<int64_t*>(kestmemoryalloc(sizeof(int64_t)));
    if (!mLoopStartPosition) return;
    *mLoopStartPosition = AudioMixer::SecondsToFrames(pStart);
    // With a loop from 2 to 10 seconds, reaching 10 calls LoopCallback, which moves the channel
    // back to the frame stored for 2. The mixer is given the pointer, not the number.
    mLoopSync = mMixer->SetPositionSync(mTempoStream, AudioMixer::SecondsToFrames(pEnd), AudioManager::LoopCallback,
                                        mLoopStartPosition);
}
