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
#include "core/script/ScriptNumbers.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "world/cutscenes/RootEvent.h"

#include <cstdio>

namespace {

// One spelling shared by the argument error, the number reader's messages and the property table,
// so that a script error names the function the script called.
constexpr const char* cxFunction = "Dia_SetProperty";

const char* S(lua_State* L, int pIndex)
{
    return LuaArgString(L, pIndex);
}

// The engine, or null while the checkpoint replay runs.
VeilwoodDialogue* Engine()
{
    // Handlers that ask here skip their change on null and still return normally, so a replayed
    // script runs on without an error.
    if (RootEvent::xCurrentCheckpointState) return nullptr;
    return VeilwoodDialogue::Fetch();
}

int Set_InvestigationImage(lua_State* L, void*)
{
    // Written straight to the static, without Engine(), so it also takes effect during the replay:
    // short "Add Investigation Object" calls made after the checkpoint read it as their image.
    ResetString(VeilwoodDialogue::xInvestigationStdImg, S(L, 2));
    return 0;
}

int Set_InvestigationScript(lua_State* L, void*)
{
    // Kept through the replay for the same reason as the standard image; the short form hands this
    // script to each object it adds.
    ResetString(VeilwoodDialogue::xInvestigationStdPath, S(L, 2));
    return 0;
}

int Set_AddTagRemap(lua_State* L, void*)
{
    // Index 1 holds the property name, so a property's own arguments start at 2.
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
    // This empties the decision list, so a script has to call it before its "Append Decision"
    // calls; buttons appended earlier are lost.
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->ActivateDecisions();
    return 0;
}

int Set_AppendDecision(lua_State* L, void*)
{
    // The order is button text, script, argument. A click runs the script with that argument as
    // its one string.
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
    // Fetched directly because the script expects a number back in every case. During the replay
    // the two time setters do nothing, so a script that sets the time and then reads it does not
    // get its own value.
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

int Set_ClearInvestigation(lua_State*, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->ClearInvestigationData();
    return 0;
}

int Set_ClearInvestigationCharacters(lua_State*, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->ClearInvestigationCharacterData();
    return 0;
}

int Set_GoHomeStrings(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->SetGoHomeStrings(S(L, 2), S(L, 3));
    return 0;
}

int Set_ClearDiscoveredObject(lua_State*, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->ClearDiscoveredObjectPtr();
    return 0;
}

int Set_ParseBLFFile(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->ParseBLFFile(S(L, 2));
    return 0;
}

// Reads pCount finite numbers from pFirst on; false (with a message) at the first bad one.
bool ReadNumbers(lua_State* L, int pFirst, int pCount, const char* pKey, float* sValues)
{
    // With pFirst 3 and pCount 4 this reads stack places 3 to 6. Values before a bad one are
    // already stored when it fails, so callers must drop the whole array on false.
    for (int i = 0; i < pCount; i++)
        if (!script_numbers::ReadFiniteFloat(L, pFirst + i, cxFunction, pKey, sValues[i])) return false;
    return true;
}

int Set_AddInvestigationObject(lua_State* L, void*)
{
    VeilwoodDialogue* rEngine = Engine();
    // Leaving before the numbers are read also keeps the replay from reporting bad ones.
    if (!rEngine) return 0;
    const char* cxKey = "Add Investigation Object";
    const int tArgs = lua_gettop(L);
    float tEdges[4] = {};
    // The texture area used by the nine-argument form, which gives none of its own.
    float tTexture[4] = {0.0f, 0.0f, 2560.0f, 1920.0f};
    if (!ReadNumbers(L, 3, 4, cxKey, tEdges)) return 0;
    // Thirteen arguments are the name of the property, the object's name, four edges, three
    // strings and four texture numbers, which puts the last group at 10 to 13. All numbers are
    // checked before anything is added, so a bad one leaves no half-made object.
    if (tArgs == 13 && !ReadNumbers(L, 10, 4, cxKey, tTexture)) return 0;
    TwoDimensionReal tRect;
    // The order is left, top, right, bottom: edges, not a size. 100, 200, 300, 260 makes an area
    // 200 wide and 60 high.
    tRect.Set(tEdges[0], tEdges[1], tEdges[2], tEdges[3]);
    const char* tName = S(L, 2);
    if (tArgs == 6) {
        // The standard image and script, the name as the argument.
        rEngine->AddInvestigationObject(tName, tRect, VeilwoodDialogue::xInvestigationStdImg,
                                        VeilwoodDialogue::xInvestigationStdPath, tName);
        return 0;
    }
    rEngine->AddInvestigationObject(tName, tRect, S(L, 7), S(L, 8), S(L, 9), tTexture[0], tTexture[1], tTexture[2], tTexture[3]);
    return 0;
}

int Set_AddDiscoveredObject(lua_State* L, void*)
{
    VeilwoodDialogue* rEngine = Engine();
    if (!rEngine) return 0;
    float tTexture[4] = {0.0f, 0.0f, 2560.0f, 1920.0f};
    // Five arguments keep the default area; with nine, the four strings fill 2 to 5 and the
    // numbers 6 to 9.
    if (lua_gettop(L) == 9 && !ReadNumbers(L, 6, 4, "Add Discovered Object", tTexture)) return 0;
    rEngine->AddDiscoveredObject(S(L, 2), S(L, 3), S(L, 4), S(L, 5), tTexture[0], tTexture[1], tTexture[2], tTexture[3]);
    return 0;
}

int Set_AddTalkableCharacter(lua_State* L, void*)
{
    if (VeilwoodDialogue* rEngine = Engine()) rEngine->RegisterTalkableCharacter(S(L, 2), S(L, 3));
    return 0;
}

// Each count includes the property name, so "Append Decision" with three values is 4. A property
// with several forms has one row for each, all leading to the same handler, which tells them apart
// by lua_gettop: a new form needs both a row here and a matching branch there.
const LuaPropertyTable cxSetProperties(cxFunction, {
    { "Set Investigation Image", 2, Set_InvestigationImage },
    { "Set Investigation Script", 2, Set_InvestigationScript },
    { "Add Tag Remap", 3, Set_AddTagRemap },
    { "Set Dialogue", 2, Set_Dialogue },
    { "Activate Decisions", 1, Set_ActivateDecisions },
    { "Append Decision", 4, Set_AppendDecision },
    { "Start Investigation", 1, Set_StartInvestigation },
    { "Stop Investigation", 1, Set_StopInvestigation },
    { "Clear Investigation", 1, Set_ClearInvestigation },
    { "Clear Investigation Characters", 1, Set_ClearInvestigationCharacters },
    { "Set Go Home Strings", 3, Set_GoHomeStrings },
    { "Clear Discovered Object", 1, Set_ClearDiscoveredObject },
    { "Parse BLF File", 2, Set_ParseBLFFile },
    { "Add Investigation Object", 6, Set_AddInvestigationObject },
    { "Add Investigation Object", 9, Set_AddInvestigationObject },
    { "Add Investigation Object", 13, Set_AddInvestigationObject },
    { "Add Discovered Object", 5, Set_AddDiscoveredObject },
    { "Add Discovered Object", 9, Set_AddDiscoveredObject },
    { "Add Talkable Character", 3, Set_AddTalkableCharacter },
    { "Show Scene Image", 2, Set_ShowSceneImage },
    { "Hide Scene Image", 1, Set_HideSceneImage },
    { "Get Investigation Time", 1, Get_InvestigationTime },
    { "Investigation Time Max", 2, Set_InvestigationTimeMax },
    { "Investigation Time Left", 2, Set_InvestigationTimeLeft },
});

int Hook_Dia_SetProperty(lua_State* L)
{
    // The table needs a property name at index 1 to choose a handler.
    if (lua_gettop(L) < 1) return LuaArgError(cxFunction);
    return cxSetProperties.Dispatch(L, nullptr);
}

// A character the registry refused (its name was taken) belongs to nobody: it is
// freed once no script holds it as the active object.
void DeleteUnregisteredCharacter(void* pCharacter)
{
    auto* rCharacter = static_cast<VeilwoodDialogueCharacter*>(pCharacter);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // While the character is on the active stack, deleting it would leave a dangling pointer
    // there, so the function queues itself again and tests anew when it is next called.
    if (rLibrary && rLibrary->IsOnActiveStack(rCharacter)) {
        MemoryManager::AddGarbage(rCharacter, DeleteUnregisteredCharacter);
        return;
    }
    delete rCharacter;
}

int Hook_Dia_CreateCharacter(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Pushed before the argument check, so a call that fails still leaves the stack one entry
    // deeper, just as a successful one does.
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("Dia_CreateCharacter");

    auto* tCharacter = new VeilwoodDialogueCharacter();
    // There is no replay check here: characters are created during the replay too. A refused one
    // still becomes the active object below, so the script's next calls have a target, and the
    // queued deleter waits until it has left the stack.
    if (!VeilwoodDialogue::Fetch()->RegisterCharacter(LuaArgString(L, 1), tCharacter)) {
        MemoryManager::AddGarbage(tCharacter, DeleteUnregisteredCharacter);
    }
    // The stack was pushed above; the new active object replaces the empty one.
    if (rLibrary) {
        // Popping first keeps the net change at one entry.
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(tCharacter);
    }
    return 0;
}

// Only the array is passed on, without a count, so the null row marks its end and must stay last.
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
