// Script functions of the dialogue box: WD_GetProperty and WD_SetProperty, both
// acting on the one box the map manager owns.
#include "menus/dialogue/WorldDialogue.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// The cast is unchecked. It holds because both hooks at the end of the file pass Dispatch nothing
// but the pointer they got from WorldDialogue::Fetch.
WorldDialogue* Subject(void* pSubject)
{
    return static_cast<WorldDialogue*>(pSubject);
}

// Index 1 holds the property name, so the values a script passes start at index 2.
const char* S(lua_State* L, int pIndex)
{
    return LuaArgString(L, pIndex);
}

// Getters push their answer on the Lua stack and return 1, the number of results. The setters
// below push nothing and return 0.
int Get_IsTopicRead(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->IsTopicRead(S(L, 2)));
    return 1;
}

int Get_IsAutoHastening(lua_State* L, void* pSubject)
{
    lua_pushboolean(L, Subject(pSubject)->IsAutoHastening());
    return 1;
}

// The number in each entry counts the property name as well: "Is Topic Read" takes a name and a
// topic, hence 2.
const LuaPropertyTable cxGetProperties("WD_GetProperty", {
                                                             { "Is Topic Read", 2, Get_IsTopicRead },
                                                             { "Is Auto Hastening", 1, Get_IsAutoHastening },
                                                         });

// --- WD_SetProperty ------------------------------------------------------------------

int Set_Construct(lua_State*, void* pSubject)
{
    Subject(pSubject)->Construct();
    return 0;
}

// The directory is set through a static method, so it belongs to the class and not to one box, and
// the subject is ignored.
int Set_TopicDirectory(lua_State* L, void*)
{
    WorldDialogue::SetTopicsDirectory(S(L, 2));
    return 0;
}

int Set_LeaderVoice(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetLeaderVoice(S(L, 2));
    return 0;
}

int Set_Clear(lua_State*, void* pSubject)
{
    Subject(pSubject)->Clear();
    return 0;
}

int Set_WipeTopicData(lua_State*, void* pSubject)
{
    Subject(pSubject)->WipeTopicData();
    return 0;
}

// Showing the box from a script also adds a dialogue lockout. Code that calls WorldDialogue::Show
// directly does not pass through this pairing.
int Set_Show(lua_State*, void* pSubject)
{
    Subject(pSubject)->Show();
    Subject(pSubject)->AddDialogueLockout();
    return 0;
}

// Takes the same steps as "Show" and then bypasses the fade. BypassFade comes last so that it acts
// on the state Show has left behind.
int Set_FastShow(lua_State*, void* pSubject)
{
    Subject(pSubject)->Show();
    Subject(pSubject)->AddDialogueLockout();
    Subject(pSubject)->BypassFade();
    return 0;
}

// Hiding goes through HandleCloseOrContinue, the same class's close-or-continue path, and not
// through a separate hide call.
int Set_Hide(lua_State*, void* pSubject)
{
    Subject(pSubject)->HandleCloseOrContinue();
    return 0;
}

int Set_RestorePreviousActors(lua_State*, void* pSubject)
{
    Subject(pSubject)->RestorePreviousActors();
    return 0;
}

int Set_AutoresolveTarget(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetTargetAutoresolve(LuaArgBool(L, 2));
    return 0;
}

int Set_Append(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AppendString(S(L, 2));
    return 0;
}

// Both strings are handed on in the order the script gives them.
int Set_Continuation(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetContinuationScript(S(L, 2), S(L, 3));
    return 0;
}

// Passing true puts the presentation timer back to 0, so the darkened presentation fades in again
// even if it was already on. Passing false only clears the flag.
int Set_MajorSequence(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetMajorSequence(LuaArgBool(L, 2));
    return 0;
}

// The order matters: SetMajorSequence(true) resets the presentation timer to 0, so a bypass made
// before it would be undone. The bypass is made for false as well.
int Set_MajorSequenceFast(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetMajorSequence(LuaArgBool(L, 2));
    Subject(pSubject)->BypassFade();
    return 0;
}

int Set_Speaker(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetSpeaker(S(L, 2));
    return 0;
}

// The script gives the slot first and the actor second, while AddActorToSlot wants the actor
// first. Arguments 2 and 3 are therefore swapped here.
int Set_ActorInSlot(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddActorToSlot(S(L, 3), LuaArgInt(L, 2));
    return 0;
}

// The actor is placed before the emotion is set, because SetActorEmotionS finds its actor by name
// and not by slot. This is the four-argument form of "Actor In Slot".
int Set_ActorInSlotWithEmotion(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddActorToSlot(S(L, 3), LuaArgInt(L, 2));
    Subject(pSubject)->SetActorEmotionS(S(L, 3), S(L, 4));
    return 0;
}

int Set_ActorEmotion(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetActorEmotionS(S(L, 2), S(L, 3));
    return 0;
}

// Entering decision mode clears the list, so "Activate Decisions" has to come before the "Add
// Decision" calls. At least one decision must be there by the next UpdateDecisions, which
// otherwise switches the mode off again.
int Set_ActivateDecisions(lua_State*, void* pSubject)
{
    Subject(pSubject)->SetDecisionMode(true);
    return 0;
}

// The order is the text shown, the script to run and the argument handed to that script.
// AddDecision ignores the call if any of them is null.
int Set_AddDecision(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddDecision(S(L, 2), S(L, 3), S(L, 4));
    return 0;
}

int Set_ActivateFlash(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ActivateFlash(LuaArgInt(L, 2));
    return 0;
}

// Takes two strings and then a whole number, the same shape as "Register Topic For", so swapping
// the two property names still passes the argument count.
int Set_RegisterTopic(lua_State* L, void* pSubject)
{
    Subject(pSubject)->RegisterTopic(S(L, 2), S(L, 3), LuaArgInt(L, 4));
    return 0;
}

int Set_RegisterTopicFor(lua_State* L, void* pSubject)
{
    Subject(pSubject)->RegisterTopicFor(S(L, 2), S(L, 3), LuaArgInt(L, 4));
    return 0;
}

int Set_UnlockTopic(lua_State* L, void* pSubject)
{
    Subject(pSubject)->UnlockTopic(S(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Set_ClearTopicRead(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ClearTopicReadFlag(S(L, 2));
    return 0;
}

// The two-argument form leaves the goodbye name untouched. The form below sets it too.
int Set_TopicsAfterDialogue(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ActivateTopicsModeAfterDialogue(S(L, 2));
    return 0;
}

// The goodbye name is set after topics mode has been requested. It shares its property name with
// the function above and is told apart by having one more argument.
int Set_TopicsAfterDialogueWithGoodbye(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ActivateTopicsModeAfterDialogue(S(L, 2));
    Subject(pSubject)->SetGoodbyeName(S(L, 3));
    return 0;
}

int Set_RegisterVoice(lua_State* L, void* pSubject)
{
    Subject(pSubject)->RegisterVoice(S(L, 2), S(L, 3));
    return 0;
}

int Set_DialogueHiding(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetHideFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_AutoHasten(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetAutoHastenFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_AddNameRemap(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AddSpeakerRemap(S(L, 2), S(L, 3));
    return 0;
}

int Set_ActivateStringEntry(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ActivateStringEntry(S(L, 2));
    return 0;
}

// --- Scenes, credits and the visual-novel presentation ---------------------------------

int Set_ActivateScene(lua_State*, void* pSubject)
{
    Subject(pSubject)->ActivateScenesMode();
    return 0;
}

// Scenes mode is activated first and the fade bypassed second, as in the other fast variants, so
// the bypass applies to the presentation just started.
int Set_ActivateSceneFast(lua_State*, void* pSubject)
{
    Subject(pSubject)->ActivateScenesMode();
    Subject(pSubject)->BypassFade();
    return 0;
}

int Set_DeactivateScene(lua_State*, void* pSubject)
{
    Subject(pSubject)->DeactivateScenesMode();
    return 0;
}

int Set_IgnoreSceneOffsets(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetIgnoreSceneOffsets(LuaArgBool(L, 2));
    return 0;
}

// The offsets are read as floats, so a script can give fractions.
int Set_SceneOffsets(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetSceneOffsets(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Set_SceneFadeTime(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetSceneFadeTimers(LuaArgInt(L, 2));
    return 0;
}

int Set_SceneImage(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ChangeSceneImage(S(L, 2));
    return 0;
}

int Set_SceneImageFast(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ChangeSceneImageInstantly(S(L, 2));
    return 0;
}

// All three values are whole numbers passed on in script order. The images are not given here:
// "Set Animation Frame" names them one at a time by frame number.
int Set_AllocateAnimation(lua_State* L, void* pSubject)
{
    Subject(pSubject)->AllocateSceneAnimFrames(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4));
    return 0;
}

int Set_AnimationFrame(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetSceneAnimFrame(LuaArgInt(L, 2), S(L, 3));
    return 0;
}

// Credits mode is activated before the background is set, so the background belongs to the credits
// just started.
int Set_ActivateCredits(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ActivateCreditsMode();
    Subject(pSubject)->SetCreditsBackground(S(L, 2));
    return 0;
}

int Set_CreditsTotalTicks(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetCreditsTimeMax(LuaArgInt(L, 2));
    return 0;
}

// Nothing is returned to the script. It fills the new item through WD_SetCreditsProperty, which
// works on the data library's active object and refuses it unless it is on this box's credits
// list. Making another object active in between therefore stops the item from being filled.
int Set_CreateCreditsPack(lua_State*, void* pSubject)
{
    Subject(pSubject)->CreateCreditsPack();
    return 0;
}

// The flag selects which actors RenderMajorSequence draws: the visual-novel ones at their animated
// positions, or the ordinary dialogue ones.
int Set_VisualNovel(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetVisualNovelMode(LuaArgBool(L, 2));
    return 0;
}

// The first string is the name used in scripts and the second is the path it stands for.
// SetVisualNovelBackground looks the name up when it is called, so a remap has to be registered
// before the background is set.
int Set_AddBackgroundRemap(lua_State* L, void* pSubject)
{
    Subject(pSubject)->RegisterBackgroundRemap(S(L, 2), S(L, 3));
    return 0;
}

// Each count includes the property name and must match the highest stack index the function reads:
// "Add Decision" reads 2, 3 and 4, hence 4. "Actor In Slot" and "Activate Topics After Dialogue"
// are each listed twice, so only the count separates their forms. A further form of an existing
// name needs a count of its own.
const LuaPropertyTable cxSetProperties("WD_SetProperty",
                                       {
                                           { "Construct", 1, Set_Construct },
                                           { "Topic Directory", 2, Set_TopicDirectory },
                                           { "Set Leader Voice", 2, Set_LeaderVoice },
                                           { "Clear", 1, Set_Clear },
                                           { "Wipe Topic Data", 1, Set_WipeTopicData },
                                           { "Show", 1, Set_Show },
                                           { "FastShow", 1, Set_FastShow },
                                           { "Hide", 1, Set_Hide },
                                           { "Restore Previous Actors", 1, Set_RestorePreviousActors },
                                           { "Autoresolve Target", 2, Set_AutoresolveTarget },
                                           { "Append", 2, Set_Append },
                                           { "Continuation", 3, Set_Continuation },
                                           { "Major Sequence", 2, Set_MajorSequence },
                                           { "Major Sequence Fast", 2, Set_MajorSequenceFast },
                                           { "Speaker", 2, Set_Speaker },
                                           { "Actor In Slot", 3, Set_ActorInSlot },
                                           { "Actor In Slot", 4, Set_ActorInSlotWithEmotion },
                                           { "Actor Emotion", 3, Set_ActorEmotion },
                                           { "Activate Decisions", 1, Set_ActivateDecisions },
                                           { "Add Decision", 4, Set_AddDecision },
                                           { "Activate Flash", 2, Set_ActivateFlash },
                                           { "Register Topic", 4, Set_RegisterTopic },
                                           { "Register Topic For", 4, Set_RegisterTopicFor },
                                           { "Unlock Topic", 3, Set_UnlockTopic },
                                           { "Clear Topic Read", 2, Set_ClearTopicRead },
                                           { "Activate Topics After Dialogue", 2, Set_TopicsAfterDialogue },
                                           { "Activate Topics After Dialogue", 3, Set_TopicsAfterDialogueWithGoodbye },
                                           { "Register Voice", 3, Set_RegisterVoice },
                                           { "Set Dialogue Hiding", 2, Set_DialogueHiding },
                                           { "Set AutoHasten", 2, Set_AutoHasten },
                                           { "Add Name Remap", 3, Set_AddNameRemap },
                                           { "Activate String Entry", 2, Set_ActivateStringEntry },
                                           { "Activate Scene", 1, Set_ActivateScene },
                                           { "Activate Scene Fast", 1, Set_ActivateSceneFast },
                                           { "Deactivate Scene", 1, Set_DeactivateScene },
                                           { "Set Ignore Scene Offsets", 2, Set_IgnoreSceneOffsets },
                                           { "Set Scene Offsets", 3, Set_SceneOffsets },
                                           { "Set Scene Fade Time", 2, Set_SceneFadeTime },
                                           { "Set Scene Image", 2, Set_SceneImage },
                                           { "Set Scene Image Fast", 2, Set_SceneImageFast },
                                           { "Allocate Animation", 4, Set_AllocateAnimation },
                                           { "Set Animation Frame", 3, Set_AnimationFrame },
                                           { "Activate Credits", 2, Set_ActivateCredits },
                                           { "Set Credits Total Ticks", 2, Set_CreditsTotalTicks },
                                           { "Create Credits Pack", 1, Set_CreateCreditsPack },
                                           { "Visual Novel", 2, Set_VisualNovel },
                                           { "Add Background Remap", 3, Set_AddBackgroundRemap },
                                       });

// A call with no arguments has no property name to look up and is an argument error. A missing box
// is reported separately, before Dispatch, so the getters can use their subject without a null
// test. The value returned is the number of results for Lua.
int Hook_WD_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("WD_GetProperty");
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    if (!rDialogue) return LuaTypeError("WD_GetProperty");
    return cxGetProperties.Dispatch(L, rDialogue);
}

// Makes the same two checks as the getter hook, which is why the setters above use the box without
// testing it.
int Hook_WD_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("WD_SetProperty");
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    if (!rDialogue) return LuaTypeError("WD_SetProperty");
    return cxSetProperties.Dispatch(L, rDialogue);
}

// The pair of nulls ends the table. RegisterLuaFunctionTable is given no length, so the pair has
// to stay last when entries are added.
const LuaFunctionEntry cxDialogueFunctions[] = {
    { "WD_GetProperty", Hook_WD_GetProperty },
    { "WD_SetProperty", Hook_WD_SetProperty },
    { nullptr, nullptr },
};

} // namespace

// Also registers the credits function, so a caller needs only this one call to give a Lua state
// all the dialogue functions.
void WorldDialogue::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxDialogueFunctions);
    HookToLuaStateCredits(pLuaState);
}
