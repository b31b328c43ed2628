// Audio manager: volumes and the per-tick update.
#include "present/audio/AudioManager.h"

#include "core/base/Global.h"

bool AudioManager::xBlockAllAudio = false;
bool AudioManager::xBlockMusic = false;
bool AudioManager::xBlockSound = false;
float AudioManager::xMusicVolume = 0.5f;
float AudioManager::xSoundVolume = 0.650001f;
float AudioManager::xMasterVolume = 1.0f;

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

AudioManager* AudioManager::Fetch()
{
    return Global::Shared()->gAudioManager;
}

void AudioManager::Update()
{
}

void AudioManager::PlaySound(const char*)
{
}

void AudioManager::PlayMusic(const char*)
{
}

void AudioManager::StopAllMusic()
{
}

namespace {
float ClampVolume(float pVolume)
{
    if (pVolume < 0.0f) return 0.0f;
    if (pVolume > 1.0f) return 1.0f;
    return pVolume;
}
} // namespace

void AudioManager::ChangeMusicVolumeTo(float pVolume)
{
    xMusicVolume = ClampVolume(pVolume);
}

void AudioManager::ChangeSoundVolumeTo(float pVolume)
{
    xSoundVolume = ClampVolume(pVolume);
}

void AudioManager::ChangeMusicVolume(float pDelta)
{
    xMusicVolume = ClampVolume(xMusicVolume + pDelta);
}

void AudioManager::ChangeSoundVolume(float pDelta)
{
    xSoundVolume = ClampVolume(xSoundVolume + pDelta);
}

void AudioManager::HookToLuaState(lua_State*)
{
}
