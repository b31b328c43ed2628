// Script functions of the audio manager: registration, music, sounds, speech and
// the volume properties.
#include "present/audio/AudioManager.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "present/audio/AudioPackage.h"

#include <cstring>

namespace {

// Lets Lua scripts register and play audio and read or set the volumes. A hook that takes
// arguments checks their count first, then fetches the manager and passes the values on; with no
// manager it does nothing. Registration builds an AudioPackage, loads it, gives it the current
// global volume and hands it to the manager under its name. Volumes go through two property
// tables, which pick a handler by property name and argument count.
bool TextIs(const char* pText, const char* pExpected)
{
    return pText && !strcmp(pText, pExpected);
}

int Hook_AudioManager_Register(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 4) return LuaArgError("AudioManager_Register");
    AudioManager* rManager = AudioManager::Fetch();
    if (!rManager) return 0;
    const char* tName = LuaArgString(L, 1);
    const char* tKind = LuaArgString(L, 2);
    // A package under no name could never be found nor freed.
    if (!tName) return LuaArgError("AudioManager_Register");
    // A random sound is only a name and a count, so no package is made and nothing is loaded here.
    if (TextIs(tKind, "AsRandomSound")) {
        rManager->RegisterRandomSound(tName, LuaArgInt(L, 3));
        return 0;
    }
    // TextIs answers false for null, so any kind other than "AsMusic" counts as a sound and any
    // mode other than "AsStream" loads a sample.
    const bool tIsMusic = TextIs(tKind, "AsMusic");
    const bool tAsStream = TextIs(LuaArgString(L, 3), "AsStream");
    // Music and sounds are looked up separately, so one name may stand in both. A duplicate loads
    // nothing, and the last package is cleared so that AudioPackage_ActivateLoop and
    // AudioPackage_SetLocalVolume calls that follow in the script do not change some earlier
    // package.
    if (tIsMusic ? rManager->MusicExists(tName) : rManager->SoundExists(tName)) {
        rManager->ClearLastPackage();
        return 0;
    }
    AudioPackage* tPackage = new AudioPackage();
    const char* tPath = LuaArgString(L, 4);
    // A failed load is not reported to the script: the package is registered all the same, stays
    // silent, and keeps its name taken.
    if (tAsStream) tPackage->LoadStream(tPath);
    else tPackage->LoadSample(tPath);
    // A new package starts with a global volume of 1, so without this it would play louder than
    // the player's setting until the next volume change.
    tPackage->SetGlobalVolume(tIsMusic ? AudioManager::xMusicVolume : AudioManager::xSoundVolume);
    if (tIsMusic) {
        rManager->RegisterMusic(tName, tPackage);
        // Both loop points are needed; a fifth argument alone is ignored. AddLoop acts only on
        // streams, so music loaded as a sample gets no loop.
        if (tArgs >= 6) tPackage->AddLoop(LuaArgFloat(L, 5), LuaArgFloat(L, 6));
    } else {
        rManager->RegisterSound(tName, tPackage);
    }
    return 0;
}

int Hook_AudioManager_PlayMusic(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("AudioManager_PlayMusic");
    if (AudioManager* rManager = AudioManager::Fetch()) rManager->PlayMusic(LuaArgString(L, 1));
    return 0;
}

int Hook_AudioManager_PlaySound(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("AudioManager_PlaySound");
    if (AudioManager* rManager = AudioManager::Fetch()) rManager->PlaySound(LuaArgString(L, 1));
    return 0;
}

int Hook_AudioManager_PlaySpeech(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("AudioManager_PlaySpeech");
    if (AudioManager* rManager = AudioManager::Fetch()) rManager->PlaySpeech(LuaArgString(L, 1));
    return 0;
}

int Hook_AudioManager_StopMusic(lua_State*)
{
    // Arguments are neither needed nor checked here, unlike in the other hooks.
    if (AudioManager* rManager = AudioManager::Fetch()) rManager->StopAllMusic();
    return 0;
}

int Hook_AudioManager_FadeMusic(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("AudioManager_FadeMusic");
    if (AudioManager* rManager = AudioManager::Fetch()) rManager->FadeMusic(LuaArgInt(L, 1));
    return 0;
}

int Hook_AudioManager_StopSound(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("AudioManager_StopSound");
    if (AudioManager* rManager = AudioManager::Fetch()) rManager->StopSound(LuaArgString(L, 1));
    return 0;
}

int GetMusicVolume(lua_State* L, void*)
{
    // Pushes one number and returns 1, the count of results Lua takes from the stack. The volume
    // is static, so the subject pointer is not used.
    lua_pushnumber(L, AudioManager::xMusicVolume);
    return 1;
}

int GetSoundVolume(lua_State* L, void*)
{
    lua_pushnumber(L, AudioManager::xSoundVolume);
    return 1;
}

int GetDefaultMusicVolume(lua_State* L, void*)
{
    // A fixed value that does not follow the current volume, so a script can offer it as a reset.
    lua_pushnumber(L, 0.5f);
    return 1;
}

int GetDefaultSoundVolume(lua_State* L, void*)
{
    lua_pushnumber(L, 0.650001f);
    return 1;
}

const LuaPropertyTable& GetTable()
{
    // Built on the first call and kept for later ones. The number in each row is the argument
    // count, with the property name included.
    static const LuaPropertyTable xTable("AudioManager_GetProperty", {
                                                                         {"Music Volume", 1, GetMusicVolume, true},
                                                                         {"Sound Volume", 1, GetSoundVolume, true},
                                                                         {"Default Music Volume", 1, GetDefaultMusicVolume, true},
                                                                         {"Default Sound Volume", 1, GetDefaultSoundVolume, true},
                                                                     });
    return xTable;
}

// The volume is set through the change by the difference, so it lands clamped.
int SetMusicVolume(lua_State* L, void* pSubject)
{
    if (AudioManager* rManager = static_cast<AudioManager*>(pSubject)) {
        // Argument 1 is the property name, so the value is argument 2. With the volume at 0.5 and
        // 0.8 asked for, the change passed on is 0.3.
        rManager->ChangeMusicVolume(LuaArgFloat(L, 2) - AudioManager::xMusicVolume);
    }
    return 0;
}

int SetSoundVolume(lua_State* L, void* pSubject)
{
    // The subject is the manager that the dispatching hook fetched; when it is null the volume
    // stays as it was.
    if (AudioManager* rManager = static_cast<AudioManager*>(pSubject)) {
        rManager->ChangeSoundVolume(LuaArgFloat(L, 2) - AudioManager::xSoundVolume);
    }
    return 0;
}

// A volume property without its value is refused instead of read as silence.
int RefuseMissingValue(lua_State*, void*)
{
    return LuaArgError("AudioManager_SetProperty");
}

const LuaPropertyTable& SetTable()
{
    // Each volume has two rows: the name alone is refused, the name with a value sets it.
    static const LuaPropertyTable xTable("AudioManager_SetProperty", {
                                                                         {"Music Volume", 1, RefuseMissingValue},
                                                                         {"Music Volume", 2, SetMusicVolume, true},
                                                                         {"Sound Volume", 1, RefuseMissingValue},
                                                                         {"Sound Volume", 2, SetSoundVolume, true},
                                                                     });
    return xTable;
}

int Hook_AudioManager_GetProperty(lua_State* L)
{
    return GetTable().Dispatch(L, AudioManager::Fetch());
}

int Hook_AudioManager_SetProperty(lua_State* L)
{
    return SetTable().Dispatch(L, AudioManager::Fetch());
}

// The pair of nulls ends the table. No count is passed along with it, so new functions must go
// above that row.
const LuaFunctionEntry cxAudioManagerFunctions[] = {
    {"AudioManager_Register", Hook_AudioManager_Register},
    {"AudioManager_PlayMusic", Hook_AudioManager_PlayMusic},
    {"AudioManager_PlaySound", Hook_AudioManager_PlaySound},
    {"AudioManager_PlaySpeech", Hook_AudioManager_PlaySpeech},
    {"AudioManager_StopMusic", Hook_AudioManager_StopMusic},
    {"AudioManager_FadeMusic", Hook_AudioManager_FadeMusic},
    {"AudioManager_StopSound", Hook_AudioManager_StopSound},
    {"AudioManager_GetProperty", Hook_AudioManager_GetProperty},
    {"AudioManager_SetProperty", Hook_AudioManager_SetProperty},
    {nullptr, nullptr},
};

} // namespace

void AudioManager::HookToLuaState(lua_State* pLuaState)
{
    if (!pLuaState) return;
    RegisterLuaFunctionTable(pLuaState, cxAudioManagerFunctions);
}
