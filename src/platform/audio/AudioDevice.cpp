// SDL audio device shell around the mixer.
#include "platform/audio/AudioDevice.h"

// Runs the mixer from SDL's audio thread. Open starts the audio subsystem, opens the device, gives
// the mixer its lock functions, makes it current and only then unpauses; from there the callback
// pulls sound by calling Render. Close undoes this in reverse and can be called twice, so the
// destructor simply calls it.
AudioDevice::~AudioDevice()
{
    Close();
}

bool AudioDevice::Open()
{
    if (mDevice) return true;
    mError.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        mError = SDL_GetError();
        return false;
    }
    mSubsystemStarted = true;
    SDL_AudioSpec tWanted;
    SDL_zero(tWanted);
    tWanted.freq = AudioMixer::cxSampleRate;
    tWanted.format = AUDIO_F32SYS;
    tWanted.channels = 2;
    tWanted.samples = 1024;
    tWanted.callback = Callback;
    tWanted.userdata = this;
    SDL_AudioSpec tObtained;
    // No changes allowed: SDL converts to whatever the hardware wants.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &tWanted, &tObtained, 0);
    if (mDevice == 0) {
        mError = SDL_GetError();
        // SDL counts subsystem starts, so a failed open gives back its own start here, and the
        // cleared flag keeps Close from giving it back again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystemStarted = false;
        return false;
    }
    mMixer.SetLock(Lock, Unlock, this);
    AudioMixer::SetCurrent(&mMixer);
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

void AudioDevice::Close()
{
    if (mDevice) {
        SDL_CloseAudioDevice(mDevice);
        mDevice = 0;
        // The lock functions go only after the device is closed, when no callback can run.
        mMixer.SetLock(nullptr, nullptr, nullptr);
    }
    if (AudioMixer::Fetch() == &mMixer) AudioMixer::SetCurrent(nullptr);
    if (mSubsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mSubsystemStarted = false;
    }
}

const char* AudioDevice::GetDriverName() const
{
    const char* tName = mDevice ? SDL_GetCurrentAudioDriver() : nullptr;
    return tName ? tName : "none";
}

void SDLCALL AudioDevice::Callback(void* pUser, Uint8* pStream, int pLength)
{
    AudioDevice* rDevice = static_cast<AudioDevice*>(pUser);
    // SDL gives the length in bytes; a stereo float frame takes 8, so 8192 bytes ask for 1024
    // frames.
    rDevice->mMixer.Render(reinterpret_cast<float*>(pStream), pLength / static_cast<int>(sizeof(float) * 2));
}

void AudioDevice::Lock(void* pUser)
{
    SDL_LockAudioDevice(static_cast<AudioDevice*>(pUser)->mDevice);
}

void AudioDevice::Unlock(void* pUser)
{
    SDL_UnlockAudioDevice(static_cast<AudioDevice*>(pUser)->mDevice);
}
