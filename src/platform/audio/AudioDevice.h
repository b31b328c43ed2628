// The sound card side of the audio layer: opens SDL's audio device as float
// stereo at 44100 Hz and lets its callback render the mixer under SDL's lock.
#pragma once
#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <string>

class AudioDevice
{
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts SDL's audio on the default output and makes the mixer current.
    // False (reason in GetError()) when there is no device to open.
    bool Open();
    void Close();
    bool IsOpen() const { return mDevice != 0; }
    const std::string& GetError() const { return mError; }
    const char* GetDriverName() const;
    AudioMixer& GetMixer() { return mMixer; }

private:
    static void SDLCALL Callback(void* pUser, Uint8* pStream, int pLength);
    static void Lock(void* pUser);
    static void Unlock(void* pUser);

    AudioMixer mMixer;
    SDL_AudioDeviceID mDevice = 0;
    bool mSubsystemStarted = false;
    std::string mError;
};
