// Music, sounds and speech. Held in the global record; updated once per tick.
#pragma once

struct lua_State;

class AudioManager
{
public:
    AudioManager();
    ~AudioManager();

    static AudioManager* Fetch();

    // Set from the command line before the manager exists.
    static bool xBlockAllAudio;
    static bool xBlockMusic;
    static bool xBlockSound;
    // Global volumes, 0..1; the master factor scales sounds at play time.
    static float xMusicVolume;
    static float xSoundVolume;
    static float xMasterVolume;

    void Update();
    void PlaySound(const char* pName);
    // Starts the music registered under the name.
    void PlayMusic(const char* pName);
    void StopAllMusic();

    // Volumes run 0..1; the ...To forms set, the others add.
    void ChangeMusicVolumeTo(float pVolume);
    void ChangeSoundVolumeTo(float pVolume);
    void ChangeMusicVolume(float pDelta);
    void ChangeSoundVolume(float pDelta);

    static void HookToLuaState(lua_State* pLuaState);
};
