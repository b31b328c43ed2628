// Script functions of the dialogue portraits: DialogueActor_Create, _Exists,
// _Push and _SetProperty.
#include "menus/dialogue/DialogueActor.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "menus/dialogue/WorldDialogue.h"

namespace {

// Lets Lua scripts create, find and edit dialogue portraits through the data library's stack of
// active objects. Create and Push put an actor on that stack, and SetProperty then edits the
// object on top, so a script calls one of the first two before it. SetProperty passes its
// arguments to the property table, which picks a handler by property name and argument count. The
// actors themselves are looked up in and registered with the WorldDialogue.
DialogueActor* Subject(void* pSubject)
{
    // The cast checks nothing; it relies on SetProperty having tested the type code before
    // dispatching.
    return static_cast<DialogueActor*>(pSubject);
}

int Set_AddAlias(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddAlias(LuaArgString(L, 2));
    return 0;
}

int Set_AddEmotion(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddPortrait(LuaArgString(L, 2), LuaArgString(L, 3), false);
    return 0;
}

int Set_AddEmotionNarrow(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddPortrait(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgBool(L, 4));
    return 0;
}

int Set_AddEmotionRev(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddPortraitRev(LuaArgString(L, 2), LuaArgString(L, 3), false);
    return 0;
}

int Set_AddEmotionRevFlag(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddPortraitRev(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgBool(L, 4));
    return 0;
}

int Set_RemoveAlias(lua_State* L, void* pSubject)
{
    Subject(pSubject)->RemoveAlias(LuaArgString(L, 2));
    return 0;
}

// The count includes the property name. "Add Emotion" with 3 arguments reads the emotion and path
// from 2 and 3; with 4 it also reads the narrow flag.
const LuaPropertyTable cxActorProperties("DialogueActor_SetProperty", {
                                                                          { "Add Alias", 2, Set_AddAlias },
                                                                          { "Add Emotion", 3, Set_AddEmotion },
                                                                          { "Add Emotion", 4, Set_AddEmotionNarrow },
                                                                          { "Add Emotion Rev", 3, Set_AddEmotionRev },
                                                                          { "Add Emotion Rev", 4, Set_AddEmotionRevFlag },
                                                                          { "Remove Alias", 2, Set_RemoveAlias },
                                                                      });

int Hook_DialogueActor_Create(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // An empty entry goes on before any check, so after a failed call the script's next
    // SetProperty calls do not edit the actor that was active before.
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("DialogueActor_Create");
    const char* rName = LuaArgString(L, 1);
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    if (!rName || !rDialogue || !rLibrary) return LuaArgError("DialogueActor_Create");
    DialogueActor* rActor = rDialogue->GetActor(rName);
    // An existing actor of that name is reused with its aliases and portraits, so a script can run
    // Create twice without making a duplicate.
    if (!rActor) {
        rActor = new DialogueActor();
        rActor->SetName(rName);
        rDialogue->RegisterDialogueActor(rActor);
    }
    // The stack was pushed above; the new active object replaces the empty one.
    rLibrary->PopActiveEntity();
    // Swapping the entry leaves the stack one deeper than before the call, the same depth a failed
    // call leaves.
    rLibrary->PushActiveEntity(rActor);
    return 0;
}

int Hook_DialogueActor_Exists(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        LuaArgError("DialogueActor_Exists");
        // Even without an argument the script gets a boolean back, so its condition reads false.
        lua_pushboolean(L, false);
        return 1;
    }
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    lua_pushboolean(L, rDialogue && rDialogue->GetActor(LuaArgString(L, 1)));
    return 1;
}

int Hook_DialogueActor_Push(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("DialogueActor_Push");
    const char* rName = LuaArgString(L, 1);
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    DialogueActor* rActor = rDialogue ? rDialogue->GetActor(rName) : nullptr;
    // A missing library ends up here too and prints the same message as an unknown actor; the
    // empty entry pushed above stays on the stack.
    if (!rActor || !rLibrary) {
        LuaManager* rLua = LuaManager::Fetch();
        const char* rStack = rLua ? rLua->GetCallStack(0) : nullptr;
        DebugManager::ForcePrint("%s: Failed, actor %s was not found. %s\n", "DialogueActor_Push", rName ? rName : "NULL",
                                 rStack ? rStack : "");
        return 0;
    }
    rLibrary->PopActiveEntity();
    rLibrary->PushActiveEntity(rActor);
    return 0;
}

int Hook_DialogueActor_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("DialogueActor_SetProperty");
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // This test is what makes the handlers' cast valid: an active object of another type is
    // refused here.
    if (!rLibrary || !rLibrary->IsActiveValid(DialogueActor::cxTypeCode)) return LuaTypeError("DialogueActor_SetProperty");
    return cxActorProperties.Dispatch(L, rLibrary->GetActiveObject());
}

// The null pair marks the end of the table, so new functions go above it.
const LuaFunctionEntry cxActorFunctions[] = {
    { "DialogueActor_Create", Hook_DialogueActor_Create },
    { "DialogueActor_Exists", Hook_DialogueActor_Exists },
    { "DialogueActor_Push", Hook_DialogueActor_Push },
    { "DialogueActor_SetProperty", Hook_DialogueActor_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void DialogueActor::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxActorFunctions);
}
