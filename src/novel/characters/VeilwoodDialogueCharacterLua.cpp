// Script functions of VeilwoodDialogueCharacter: DiaChar_SetProperty on the active character.
#include "novel/characters/VeilwoodDialogueCharacter.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "core/script/ScriptNumbers.h"

namespace {

// Lets a script change the data library's active character. The entry function checks the argument
// count and the object's type, then a table picks the handler for the named property. Handlers
// read their values from stack index 2 up, as index 1 holds the property name, and return 0
// because they push no results.
constexpr const char* cxFunction = "DiaChar_SetProperty";

const char* S(lua_State* L, int pIndex)
{
    return LuaArgString(L, pIndex);
}

VeilwoodDialogueCharacter* Character(void* pObject)
{
    return static_cast<VeilwoodDialogueCharacter*>(pObject);
}

int Set_AddExpression(lua_State* L, void* pObject)
{
    Character(pObject)->AddExpression(S(L, 2), S(L, 3), S(L, 4), S(L, 5), S(L, 6));
    return 0;
}

int Set_RemapEmotion(lua_State* L, void* pObject)
{
    Character(pObject)->AddEmotionMap(S(L, 2), S(L, 3), S(L, 4));
    return 0;
}

int Set_HalfWidth(lua_State* L, void* pObject)
{
    float tValue = 0.0f;
    // The setter runs only after a successful read, so a rejected value leaves the character's
    // width unchanged.
    if (script_numbers::ReadFiniteFloat(L, 2, cxFunction, "Half Width", tValue)) Character(pObject)->SetHalfWidth(tValue);
    return 0;
}

int Set_RenderOffset(lua_State* L, void* pObject)
{
    float tValue = 0.0f;
    if (script_numbers::ReadFiniteFloat(L, 2, cxFunction, "Render Offset", tValue)) Character(pObject)->SetRenderOffset(tValue);
    return 0;
}

int Set_RenderHFlip(lua_State* L, void* pObject)
{
    Character(pObject)->SetRenderHFlip(LuaArgBool(L, 2));
    return 0;
}

// Each number equals the highest stack index its handler reads: Add Expression takes five strings
// at 2 to 6, hence 6.
const LuaPropertyTable cxSetProperties(cxFunction, {
    { "Add Expression", 6, Set_AddExpression },
    { "Remap Emotion", 4, Set_RemapEmotion },
    { "Half Width", 2, Set_HalfWidth },
    { "Render Offset", 2, Set_RenderOffset },
    { "Render HFlip", 2, Set_RenderHFlip },
});

int Hook_DiaChar_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError(cxFunction);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    RootObject* rObject = rLibrary ? rLibrary->GetActiveObject() : nullptr;
    if (!rObject || !rObject->IsOfType(VeilwoodDialogueCharacter::cxTypeCode)) return LuaTypeError(cxFunction);
    // The cast to the character type comes before the conversion to void*, because Character()
    // casts back to exactly that type.
    return cxSetProperties.Dispatch(L, static_cast<VeilwoodDialogueCharacter*>(rObject));
}

// The table is passed without a size, so the null row must stay last.
const LuaFunctionEntry cxCharacterFunctions[] = {
    { "DiaChar_SetProperty", Hook_DiaChar_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void VeilwoodDialogueCharacter::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCharacterFunctions);
}
