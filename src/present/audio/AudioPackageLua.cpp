// Script functions of the audio package: loop points and local volume of the
// package the audio manager registered last.
#include "present/audio/AudioPackage.h"

#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"

namespace {

// Lets a script adjust the package that the audio manager registered last, so these calls belong
// straight after its registration. When there is no manager or no last package, as after a
// duplicate name, they do nothing.
AudioPackage* LastPackage()
{
    AudioManager* rManager = AudioManager::Fetch();
    return rManager ? rManager->GetLastPackage() : nullptr;
}

int Hook_AudioPackage_ActivateLoop(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("AudioPackage_ActivateLoop");
    // The arguments are start and end in seconds; a start at or past the end removes the loop.
    if (AudioPackage* rPackage = LastPackage()) rPackage->AddLoop(LuaArgFloat(L, 1), LuaArgFloat(L, 2));
    return 0;
}

int Hook_AudioPackage_SetLocalVolume(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("AudioPackage_SetLocalVolume");
    // This scales one package on top of the global volume.
    if (AudioPackage* rPackage = LastPackage()) rPackage->SetVolume(LuaArgFloat(L, 1));
    return 0;
}

const LuaFunctionEntry cxAudioPackageFunctions[] = {
    {"AudioPackage_ActivateLoop", Hook_AudioPackage_ActivateLoop},
    {"AudioPackage_SetLocalVolume", Hook_AudioPackage_SetLocalVolume},
    {nullptr, nullptr},
};

} // namespace

void AudioPackage::HookToLuaState(lua_State* pLuaState)
{
    if (!pLuaState) return;
    RegisterLuaFunctionTable(pLuaState, cxAudioPackageFunctions);
}
