// Script functions of the audio event.
#include "world/cutscenes/AudioEvent.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Lets scripts set up the active audio event. AudioEvent_SetProperty fetches that event by type
// code and has a property table choose the handler, which casts the pointer back and stores a
// delay or a name; nothing plays until the event updates.
AudioEvent* Subject(void* pSubject)
{
    return static_cast<AudioEvent*>(pSubject);
}

int Set_Delay(lua_State* L, void* pSubject)
{
    // Counted down by one per update, so 3 plays in the third.
    Subject(pSubject)->SetDelay(LuaArgInt(L, 2));
    return 0;
}

int Set_Sound(lua_State* L, void* pSubject)
{
    // Sound and music share one name field, so the later call replaces the earlier.
    Subject(pSubject)->SetSound(LuaArgString(L, 2));
    return 0;
}

int Set_Music(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetMusic(LuaArgString(L, 2));
    return 0;
}

int Hook_AudioEvent_SetProperty(lua_State* L)
{
    static const LuaPropertyTable xTable("AudioEvent_SetProperty", {
                                                                       { "Delay", 2, Set_Delay },
                                                                       { "Sound", 2, Set_Sound },
                                                                       { "Music", 2, Set_Music },
                                                                   });
    if (lua_gettop(L) < 1) return LuaArgError("AudioEvent_SetProperty");
    // The handlers cast blindly, so an event of another type must be turned away here.
    RootEvent* rEvent = RootEvent::FetchActive(AudioEvent::cxTypeCode);
    if (!rEvent) return LuaTypeError("AudioEvent_SetProperty");
    return xTable.Dispatch(L, rEvent);
}

const LuaFunctionEntry cxAudioEventFunctions[] = {
    { "AudioEvent_SetProperty", Hook_AudioEvent_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void AudioEvent::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxAudioEventFunctions);
}
