// Script functions of AdventureCombatAction, acting on the active ability:
// ACA_SetProperty configures it, ACA_GetProperty answers only "Dummy".
#include "adventure/combat/AdventureCombatAction.h"

#include "adventure/combat/AdventureCombatAnimation.h"
#include "core/script/ScriptNumbers.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Lets scripts configure whichever combat ability is the data library's active object. Both hooks
// check for an argument first, fetch the ability through ActiveAbility, and leave the rest to a
// property table that pairs a key with an argument count and a small handler. Handlers receive the
// ability as an untyped pointer and convert it back. A script must therefore have made an ability
// the active object before calling either function. HookToLuaState makes the two functions known
// to a Lua state.
AdventureCombatAction* ActiveAbility()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // The cast below has no check of its own. It rests on this test of the type code, so the two
    // must stay together.
    if (!rLibrary || !rLibrary->IsActiveValid(AdventureCombatAction::cxTypeCode)) return nullptr;
    return static_cast<AdventureCombatAction*>(rLibrary->GetActiveObject());
}

int Get_Dummy(lua_State*, void*)
{
    // A Lua C function returns its number of results, so 0 here means the script receives no value
    // for "Dummy".
    return 0;
}

const LuaPropertyTable& GetGetTable()
{
    // Built on the first call and shared by later ones, as a static local is. The number after the
    // key counts the key itself, hence 1 for a property without further arguments.
    static const LuaPropertyTable xTable("ACA_GetProperty", { { "Dummy", 1, Get_Dummy } });
    return xTable;
}

int Hook_ACA_GetProperty(lua_State* L)
{
    // With no arguments there is not even a key to look up, so this comes before the search for an
    // ability.
    if (lua_gettop(L) < 1) return LuaArgError("ACA_GetProperty");
    AdventureCombatAction* rAbility = ActiveAbility();
    if (!rAbility) return LuaTypeError("ACA_GetProperty");
    return GetGetTable().Dispatch(L, rAbility);
}

// Makes one handler from one statement, in which rAbility and L are available. pSubject must be
// exactly the pointer the hooks pass to Dispatch, an AdventureCombatAction, because the cast back
// from void is unchecked. Commas are fine inside a call's parentheses, but one outside them would
// be taken as a further macro argument.
#define ACA_SETTER(pName, pStatement)                                     \
    int pName(lua_State* L, void* pSubject)                               \
    {                                                                     \
        AdventureCombatAction* rAbility = static_cast<AdventureCombatAction*>(pSubject); \
        pStatement;                                                       \
        return 0;                                                         \
    }

// Argument 1 is the property key, so values start at 2 in these handlers. "Targetting" keeps the
// low byte only: 0x1FF arrives as 0xFF. "Set Animation Frame" does nothing while the ability has
// no animation, so a script calls "Attach Animation" first. A new setter also needs its row in
// GetSetTable, with the count matching the highest argument it reads.
ACA_SETTER(Set_AIPriority, rAbility->SetDumbAIPriority(LuaArgInt(L, 2)))
ACA_SETTER(Set_IsToggleAction, rAbility->SetToggleAction(LuaArgBool(L, 2)))
ACA_SETTER(Set_IsFreeAction, rAbility->SetFreeAction(LuaArgBool(L, 2)))
ACA_SETTER(Set_Description, rAbility->SetDescription(LuaArgString(L, 2)))
ACA_SETTER(Set_Targetting, rAbility->SetTargettingFlag(static_cast<uint8_t>(LuaArgInt(L, 2) & 0xFF)))
ACA_SETTER(Set_ProtectionBypass, rAbility->SetProtectionBypass(LuaArgInt(L, 2)))
ACA_SETTER(Set_NeverCrits, rAbility->SetNeverCriticalFlag(LuaArgBool(L, 2)))
ACA_SETTER(Set_NeverMisses, rAbility->SetNeverMissFlag(LuaArgBool(L, 2)))
ACA_SETTER(Set_Devastates, rAbility->SetDevastateFlag(LuaArgBool(L, 2)))
ACA_SETTER(Set_NoScatter, rAbility->SetDamageScatterFlag(LuaArgBool(L, 2)))
ACA_SETTER(Set_ChangesStateTo, rAbility->SetChangeStateFlag(LuaArgString(L, 2)))
ACA_SETTER(Set_SpeedModifier, rAbility->SetSpeedModifier(LuaArgInt(L, 2)))
ACA_SETTER(Set_Cooldown, rAbility->SetCategoryCooldown(LuaArgInt(L, 2)))
ACA_SETTER(Set_TargetHealing, rAbility->SetTargetHealing(LuaArgInt(L, 2)))
ACA_SETTER(Set_TargetHealingPercent, rAbility->SetTargetHealingPercent(LuaArgInt(L, 2)))
ACA_SETTER(Set_SelfHealing, rAbility->SetSelfHealing(LuaArgInt(L, 2)))
ACA_SETTER(Set_SelfHealingPercent, rAbility->SetSelfHealingPercent(LuaArgInt(L, 2)))
ACA_SETTER(Set_Absorption, rAbility->SetAbsorption(LuaArgInt(L, 2)))
ACA_SETTER(Set_AddDurationOnNonself, rAbility->SetGainDurationOnNonself(LuaArgBool(L, 2)))
ACA_SETTER(Set_NewEffect, rAbility->AddEffect(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5)))
ACA_SETTER(Set_AttachAnimation, rAbility->AttachAnimation(LuaArgInt(L, 2), LuaArgInt(L, 3)))
ACA_SETTER(Set_AnimationFrame, if (rAbility->GetAnimation()) rAbility->GetAnimation()->SetAnimationFrameS(LuaArgInt(L, 2), LuaArgString(L, 3)))
ACA_SETTER(Set_CureSelfBleed, rAbility->SetBleedRemovalSelf(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureTargetBleed, rAbility->SetBleedRemovalTarget(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureSelfBlind, rAbility->SetBlindRemovalSelf(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureTargetBlind, rAbility->SetBlindRemovalTarget(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureSelfCorrosion, rAbility->SetCorrodeRemovalSelf(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureTargetCorrosion, rAbility->SetCorrodeRemovalTarget(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureSelfPoison, rAbility->SetPoisonRemovalSelf(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureTargetPoison, rAbility->SetPoisonRemovalTarget(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureSelfTerrify, rAbility->SetTerrifyRemovalSelf(LuaArgBool(L, 2)))
ACA_SETTER(Set_CureTargetTerrify, rAbility->SetTerrifyRemovalTarget(LuaArgBool(L, 2)))
ACA_SETTER(Set_ComboGeneration, rAbility->SetComboPointGeneration(LuaArgInt(L, 2)))
ACA_SETTER(Set_ComboCost, rAbility->SetComboPointRequirement(LuaArgInt(L, 2)))
ACA_SETTER(Set_ImpactSFX, rAbility->SetSoundEffectImpact(LuaArgString(L, 2)))
ACA_SETTER(Set_CriticalSFX, rAbility->SetSoundEffectCrit(LuaArgString(L, 2)))
ACA_SETTER(Set_MissSFX, rAbility->SetSoundEffectMiss(LuaArgString(L, 2)))
ACA_SETTER(Set_SelfHealSFX, rAbility->SetSoundEffectSelfHeal(LuaArgString(L, 2)))

#undef ACA_SETTER

// Damage figures become whole damage later: a value that is not a finite float is
// refused and the key changes nothing.
int Set_DamageAmount(lua_State* L, void* pSubject)
{
    float tAmount = 0.0f;
    // The value is argument 3 and the damage type argument 2. The value is read first, so a
    // refusal leaves before the ability is touched.
    if (!script_numbers::ReadFiniteFloat(L, 3, "ACA_SetProperty", "Damage Amount", tAmount)) return 0;
    // The sign matters to ComputeDamage: positive amounts scale with the user's damage, negative
    // ones are flat.
    static_cast<AdventureCombatAction*>(pSubject)->SetDamageAmount(LuaArgInt(L, 2), tAmount);
    return 0;
}

int Set_DamageBonusFromTargets(lua_State* L, void* pSubject)
{
    float tBonus = 0.0f;
    // Here the value follows the key directly, so it is argument 2. Returning 0 on refusal looks
    // the same to the script as success: no results either way.
    if (!script_numbers::ReadFiniteFloat(L, 2, "ACA_SetProperty", "Damage Bonus From Targets", tBonus)) return 0;
    static_cast<AdventureCombatAction*>(pSubject)->SetDamageBonusFromTargets(tBonus);
    return 0;
}

// The keys are the scripts' interface, so changing one breaks the scripts that use it. Each count
// includes the key: "Damage Amount" has 3 for key, type and value, and "New Effect" has 5 for the
// key and four numbers.
const LuaPropertyTable& GetSetTable()
{
    // "Speed Modifer" is spelled as the scripts have always spelled it.
    static const LuaPropertyTable xTable("ACA_SetProperty", {
                                                                { "AI Priority", 2, Set_AIPriority },
                                                                { "Is Toggle Action", 2, Set_IsToggleAction },
                                                                { "Is Free Action", 2, Set_IsFreeAction },
                                                                { "Description", 2, Set_Description },
                                                                { "Targetting", 2, Set_Targetting },
                                                                { "Damage Amount", 3, Set_DamageAmount },
                                                                { "Damage Bonus From Targets", 2, Set_DamageBonusFromTargets },
                                                                { "Protection Bypass", 2, Set_ProtectionBypass },
                                                                { "Action Never Crits", 2, Set_NeverCrits },
                                                                { "Action Never Misses", 2, Set_NeverMisses },
                                                                { "Action Devastates", 2, Set_Devastates },
                                                                { "Damage No Scatter", 2, Set_NoScatter },
                                                                { "Changes State To", 2, Set_ChangesStateTo },
                                                                { "Speed Modifer", 2, Set_SpeedModifier },
                                                                { "Cooldown", 2, Set_Cooldown },
                                                                { "Target Healing", 2, Set_TargetHealing },
                                                                { "Target Healing Percent", 2, Set_TargetHealingPercent },
                                                                { "Self Healing", 2, Set_SelfHealing },
                                                                { "Self Healing Percent", 2, Set_SelfHealingPercent },
                                                                { "Absorption", 2, Set_Absorption },
                                                                { "Add Duration On Nonself", 2, Set_AddDurationOnNonself },
                                                                { "New Effect", 5, Set_NewEffect },
                                                                { "Attach Animation", 3, Set_AttachAnimation },
                                                                { "Set Animation Frame", 3, Set_AnimationFrame },
                                                                { "Cure Self Bleed", 2, Set_CureSelfBleed },
                                                                { "Cure Target Bleed", 2, Set_CureTargetBleed },
                                                                { "Cure Self Blind", 2, Set_CureSelfBlind },
                                                                { "Cure Target Blind", 2, Set_CureTargetBlind },
                                                                { "Cure Self Corrosion", 2, Set_CureSelfCorrosion },
                                                                { "Cure Target Corrosion", 2, Set_CureTargetCorrosion },
                                                                { "Cure Self Poison", 2, Set_CureSelfPoison },
                                                                { "Cure Target Poison", 2, Set_CureTargetPoison },
                                                                { "Cure Self Terrify", 2, Set_CureSelfTerrify },
                                                                { "Cure Target Terrify", 2, Set_CureTargetTerrify },
                                                                { "Combo Generation", 2, Set_ComboGeneration },
                                                                { "Combo Cost", 2, Set_ComboCost },
                                                                { "Impact SFX", 2, Set_ImpactSFX },
                                                                { "Critical SFX", 2, Set_CriticalSFX },
                                                                { "Miss SFX", 2, Set_MissSFX },
                                                                { "SelfHeal SFX", 2, Set_SelfHealSFX },
                                                            });
    return xTable;
}

// What a script handed to a call made on the wrong object, to find the script by.
// Gathered in a script buffer and printed once: the printer indents every call it is
// given. Nothing of the engine's own is held while a __tostring runs.
void PrintArgumentDump(lua_State* L)
{
    // Taken before the buffer is set up, because a luaL_Buffer may place values of its own on the
    // stack. Counting later could include them in the dump.
    const int tCount = lua_gettop(L);
    luaL_Buffer tLine;
    luaL_buffinit(L, &tLine);
    luaL_addstring(&tLine, " Arg Dump: ");
    for (int i = 1; i <= tCount; i++) {
        // Pushes a text form of any value, tables and nil included, and leaves the argument itself
        // unchanged. lua_tostring would turn a number into a string in place and give null for a
        // table. A __tostring metamethod may run here.
        luaL_tolstring(L, i, nullptr);
        // Takes the text from the top of the stack and removes it, so it has to follow
        // luaL_tolstring with nothing pushed in between.
        luaL_addvalue(&tLine);
        luaL_addchar(&tLine, ' ');
    }
    luaL_addchar(&tLine, '\n');
    // Finishes the buffer and leaves the whole line as one string on top of the stack.
    luaL_pushresult(&tLine);
    // Passed through "%s" so that a percent sign in a script's text is printed and not read as a
    // format.
    DebugManager::ForcePrint("%s", lua_tostring(L, -1));
    // Popped only after printing, since the characters belong to the Lua string and may be
    // collected once it has left the stack.
    lua_pop(L, 1);
}

int Hook_ACA_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("ACA_SetProperty");
    AdventureCombatAction* rAbility = ActiveAbility();
    if (!rAbility) {
        // The result count is kept while the dump runs. The dump leaves the stack as it found it,
        // so the count still fits whatever results the error call left on top.
        const int tResults = LuaTypeError("ACA_SetProperty");
        PrintArgumentDump(L);
        return tResults;
    }
    // The ability travels as the untyped subject that the handlers cast back.
    return GetSetTable().Dispatch(L, rAbility);
}

// Registration receives no length, so the null row marks the end and must remain last.
const LuaFunctionEntry cxActionFunctions[] = {
    { "ACA_SetProperty", Hook_ACA_SetProperty },
    { "ACA_GetProperty", Hook_ACA_GetProperty },
    { nullptr, nullptr },
};

} // namespace

// Both names go to the given state in one call. They look up the active ability anew each time
// they are called, so no ability need exist at this point.
void AdventureCombatAction::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxActionFunctions);
}
