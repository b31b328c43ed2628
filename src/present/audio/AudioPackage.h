// One loaded piece of audio and the only code that talks to the audio layer: a
// sample played on up to five voices (sounds), or a tempo stream over a decoding
// stream that can fade, pause, seek, loop and change tempo (music and speech).
#pragma once
#include "platform/audio/AudioMixer.h"

#include <cstdint>

struct lua_State;

class AudioPackage
{
public:
    // Voices a sample may play on at once.
    static constexpr int cxMaxSampleVoices = 5;

    AudioPackage();
    ~AudioPackage();
    AudioPackage(const AudioPackage&) = delete;
    AudioPackage& operator=(const AudioPackage&) = delete;
    static void DeleteThis(void* pPackage);

    // Loading: once, as one form or the other.
    void LoadSample(const char* pPath);
    void LoadStream(const char* pPath);

    void Play();
    void Stop();
    void Pause();
    void FadeIn(int pTicks);
    void FadeOut(int pTicks);
    void FadeOutToStop(int pTicks);
    void SeekTo(float pSeconds);
    float GetPosition();
    void SetTempo(float pPercent);

    void SetVolume(float pVolume);
    void SetGlobalVolume(float pVolume);
    void SlideVolume(float pVolume, int pTicks);

    float GetVolume() const { return mLocalVolume; }
    float GetGlobalVolume() const { return mGlobalVolume; }
    bool IsLooping() const { return mLoopStart != mLoopEnd; }
    float GetStartLoopTime() const { return mLoopStart; }
    float GetEndLoopTime() const { return mLoopEnd; }
    float GetDuration() const { return 0.0f; }
    bool IsPlaying();
    void SetLoop(bool pFlag);
    void AddLoop(float pStart, float pEnd);

    bool IsLoaded() const { return mIsLoaded; }
    bool IsSample() const { return mIsSample; }
    bool IsStream() const { return mIsStream; }
    AudioHandle GetHandle() const { return mHandle; }
    AudioHandle GetTempoStream() const { return mTempoStream; }

    // Ticks of 1/60 s as whole milliseconds.
    static uint32_t TicksToMilliseconds(int pTicks);
    // Volumes live in 0..1; NaN reads as silence.
    static float ClampVolume(float pVolume);

    static void HookToLuaState(lua_State* pLuaState);

private:
    // The channel that volumes act on: the tempo stream, else the handle itself.
    AudioHandle VolumeChannel() const { return mTempoStream ? mTempoStream : mHandle; }

    bool mIsLoaded = false;
    float mLocalVolume = 1.0f;
    float mGlobalVolume = 1.0f;
    AudioHandle mHandle = 0;
    AudioHandle mTempoStream = 0;
    bool mIsSample = false;
    bool mIsStream = false;
    float mLoopStart = 0.0f;
    float mLoopEnd = 0.0f;
    // Handed to the loop callback on the mixing side; freed only after the sync
    // that reads it is gone.
    int64_t* mLoopStartPosition = nullptr;
    AudioHandle mLoopSync = 0;
    // Set by the fades towards silence, cleared by anything that sets the volume
    // afresh: a volume change leaves a fade-out running.
    bool mIsFadingOut = false;
    // The mixer the handles belong to.
    AudioMixer* mMixer = nullptr;
};
