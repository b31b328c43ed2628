// Music, sounds and speech by name: registries of music tracks, sound effects and
// random-sound groups, the track now playing with cross-fades between tracks, one
// speech stream, and the global volumes. Held in the global record.
#pragma once
#include "platform/audio/AudioMixer.h"

#include <cstdint>
#include <memory>

class AudioDevice;
class AudioPackage;
class BirchLinkedList;
struct lua_State;

class AudioManager
{
public:
    // Starts the audio device unless all audio is blocked. With a mixer given, no
    // device is opened and that mixer plays everything instead (virtual time).
    explicit AudioManager(AudioMixer* pMixer = nullptr);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    static AudioManager* Fetch();

    // Set from the command line before the manager exists; a failed device start
    // sets the first.
    static bool xBlockAllAudio;
    static bool xBlockMusic;
    static bool xBlockSound;
    // Global volumes, 0..1; the master factor scales sounds at play time.
    static float xMusicVolume;
    static float xSoundVolume;
    static float xMasterVolume;

    // Registries. The first entry of a name wins.
    void RegisterMusic(const char* pName, AudioPackage* pPackage);
    void RegisterSound(const char* pName, AudioPackage* pPackage);
    void RegisterRandomSound(const char* pName, int pCount);
    void ClearLastPackage() { rLastPackage = nullptr; }
    AudioPackage* GetLastPackage() const { return rLastPackage; }
    bool MusicExists(const char* pName) const;
    bool SoundExists(const char* pName) const;
    AudioPackage* GetMusicPack(const char* pName) const;
    AudioPackage* GetSoundPack(const char* pName) const;
    AudioPackage* GetPlayingMusic() const { return rCurrentMusic; }
    AudioPackage* GetVoicePack() const { return mSpeechPackage; }

    // Volumes run 0..1; the ...To forms set, the others add.
    void ChangeMusicVolume(float pDelta);
    void ChangeSoundVolume(float pDelta);
    void ChangeMusicVolumeTo(float pVolume);
    void ChangeSoundVolumeTo(float pVolume);
    // Both volumes as the player saved them ("MusicVolume" and "SoundVolume", in
    // percent): at start-up and whenever the game starts afresh. A volume whose
    // option is missing or out of 0..100 stays as it is.
    void ApplySavedVolumes();

    // Music.
    void PlayMusic(const char* pName);
    void PlayMusicStartingAt(const char* pName, float pSeconds);
    void PlayMusicNoFade(const char* pName);
    void FadeMusic(int pTicks);
    void StopAllMusic();
    void SeekMusicTo(float pSeconds);
    void AdvanceMusicToLoopPoint();
    void ModifyLoopPointForward();
    void ModifyLoopPointBackward();

    // Sounds.
    void PlaySound(const char* pName);
    void StopSound(const char* pName);
    void PauseSound(const char* pName);
    void StopAllSound();
    void PlayRandomSound(const char* pName, int pCount);
    void PlayRandomSound(const char* pName);

    // Speech.
    void PlaySpeech(const char* pPath);
    bool StopSpeech();

    void Update();

    // Runs on the mixing side when a looping track reaches its loop end: moves the
    // channel back to the frame held in pUser.
    static void LoopCallback(AudioHandle pSync, AudioHandle pChannel, uint32_t pData, void* pUser);

    static void HookToLuaState(lua_State* pLuaState);

private:
    void Register(BirchLinkedList* pRegistry, const char* pName, AudioPackage* pPackage);
    void ApplyVolume(BirchLinkedList* pRegistry, float pVolume);
    void MoveLoopEnd(float pDelta);
    void PlayMusicWith(const char* pName, bool pFade);

    std::unique_ptr<AudioDevice> mDevice;
    std::unique_ptr<AudioMixer::CurrentScope> mMixerScope;
    BirchLinkedList* mMusicList = nullptr;
    BirchLinkedList* mSoundList = nullptr;
    BirchLinkedList* mRandomSoundList = nullptr;
    AudioPackage* rCurrentMusic = nullptr;
    AudioPackage* mSpeechPackage = nullptr;
    AudioPackage* rLastPackage = nullptr;
};
