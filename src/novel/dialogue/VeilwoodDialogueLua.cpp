// Script functions of the visual-novel dialogue engine: Dia_CreateCharacter and
// Dia_SetProperty. Dia_SetProperty calls
// made while a loaded game replays its story up to the saved checkpoint change
// nothing but the two standard investigation settings.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "world/cutscenes/RootEvent.h"

#include <cstdio>

namespace {

constexpr const char* cxFunction = "Dia_SetProperty";

const char* S(lua_State* L, int pIndex)
{
    return LuaArgString(L, pIndex);
}

// The engine, or null while the checkpoint replay runs.
VeilwoodDialogue* Engine()
{
    if (RootEvent::xCurrentCheckpointState) return nullptr;
    return VeilwoodDialogue::Fetch();
}

int Set_InvestigationImage(lua_State* L, void*)
{
    ResetString(VeilwoodDialogue::xInvestigationStdImg, S(L, 2));
    return 0;
}

int Set_InvestigationScript(lua_State* L, void*)
{
    ResetString(VeilwoodDialogue::xInvestigationStdPath, S(L, 2));
    return 0;
}

int Set_AddTagRemap(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->RegisterTagRemap(S(L, 2), S(L, 3));
    return 0;
}

int Set_Dialogue(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->AppendDialogue(S(L, 2));
    return 0;
}

int Set_ActivateDecisions(lua_State*, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->ActivateDecisions();
    return 0;
}

int Set_AppendDecision(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->AppendDecision(S(L, 2), S(L, 3), S(L, 4));
    return 0;
}

int Set_StartInvestigation(lua_State*, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->ActivateInvestigationMode();
    return 0;
}

int Set_StopInvestigation(lua_State*, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->DeactivateInvestigationMode();
    return 0;
}

int Set_ShowSceneImage(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->ShowMajorScene(S(L, 2));
    return 0;
}

int Set_HideSceneImage(lua_State*, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->HideMajorScene();
    return 0;
}

int Get_InvestigationTime(lua_State* L, void*)
{
    // The one property that answers even during the replay, with a note.
    if (RootEvent::xCurrentCheckpointState) fprintf(stderr, "Can't get time, running to checkpoint.\n");
    lua_pushinteger(L, VeilwoodDialogue::Fetch()->GetInvestigationTime());
    return 1;
}

int Set_InvestigationTimeMax(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->SetInvestigationTimeMax(LuaArgInt(L, 2));
    return 0;
}

int Set_InvestigationTimeLeft(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->SetInvestigationTime(LuaArgInt(L, 2));
    return 0;
}

const LuaPropertyTable cxSetProperties(cxFunction, {
    { "Set Investigation Image", 2, Set_InvestigationImage },
    { "Set Investigation Script", 2, Set_InvestigationScript },
    { "Add Tag Remap", 3, Set_AddTagRemap },
    { "Set Dialogue", 2, Set_Dialogue },
    { "Activate Decisions", 1, Set_ActivateDecisions },
    { "Append Decision", 4, Set_AppendDecision },
    { "Start Investigation", 1, Set_StartInvestigation },
    { "Stop Investigation", 1, Set_StopInvestigation },
    { "Show Scene Image", 2, Set_ShowSceneImage },
    { "Hide Scene Image", 1, Set_HideSceneImage },
    { "Get Investigation Time", 1, Get_InvestigationTime },
    { "Investigation Time Max", 2, Set_InvestigationTimeMax },
    { "Investigation Time Left", 2, Set_InvestigationTimeLeft },
});

int Hook_Dia_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError(cxFunction);
    return cxSetProperties.Dispatch(L, nullptr);
}

// A character the registry refused (its name was taken) belongs to nobody: it is
// freed once no script holds it as the active object.
void DeleteUnregisteredCharacter(void* pCharacter)
{
    auto* rCharacter = static_cast<VeilwoodDialogueCharacter*>(pCharacter);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary && rLibrary->IsOnActiveStack(rCharacter)) {
        MemoryManager::AddGarbage(rCharacter, DeleteUnregisteredCharacter);
        return;
    }
    delete rCharacter;
}

int Hook_Dia_CreateCharacter(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("Dia_CreateCharacter");

    auto* tCharacter = new VeilwoodDialogueCharacter();
    if (!VeilwoodDialogue::Fetch()->RegisterCharacter(LuaArgString(L, 1), tCharacter)) {
        MemoryManager::AddGarbage(tCharacter, DeleteUnregisteredCharacter);
    }
    // The stack was pushed above; the new active object replaces the empty one.
    if (rLibrary) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(tCharacter);
    }
    return 0;
}

const LuaFunctionEntry cxDialogueFunctions[] = {
    { "Dia_CreateCharacter", Hook_Dia_CreateCharacter },
    { "Dia_SetProperty", Hook_Dia_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void VeilwoodDialogue::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxDialogueFunctions);
}
