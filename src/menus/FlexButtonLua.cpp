// Script functions of FlexButton: FlexButton_SetProperty and FlexButton_GetProperty.
#include "menus/FlexButton.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Gives scripts two functions that write and read properties of the active button. Each checks
// that there is an argument, then that the data library's active object is a button, and hands
// over to a property table that picks the handler for the key. Handlers receive the button as an
// untyped pointer, which is turned back here without a check, so a table may only be dispatched
// with a FlexButton. Setters read their values from argument 2 on and return 0; getters push one
// integer and return 1. Keys missing from the set table go on to the button base.
FlexButton* Subject(void* pSubject)
{
    return static_cast<FlexButton*>(pSubject);
}

// Buttons carry no type code: the active object is a flexible button by its class.
FlexButton* ActiveButton()
{
    // Null when there is no library, no active object or an object of another class; both hooks
    // report each of these cases as a type error.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    return rLibrary ? dynamic_cast<FlexButton*>(rLibrary->GetActiveObject()) : nullptr;
}

int Set_OptionCount(lua_State* L, void* pSubject)
{
    Subject(pSubject)->ActivateOptionMode(LuaArgInt(L, 2));
    return 0;
}

// Takes the option's index from argument 2 and its text from argument 3.
int Set_OptionText(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetOption(LuaArgInt(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_CurrentOption(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetOptionCursor(LuaArgInt(L, 2));
    return 0;
}

// Passes two integers on in script order; neither is checked against the other here.
int Set_SliderMode(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetSliderMode(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Set_CurrentSlider(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetSliderCurrent(LuaArgInt(L, 2));
    return 0;
}

int Set_SliderIncVals(lua_State*, void*)
{
    return 0;
}

int Set_LyingLength(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetLyingLengthString(LuaArgString(L, 2));
    return 0;
}

int Set_Description(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetDescription(LuaArgString(L, 2));
    return 0;
}

int Set_Image(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetImageS(LuaArgString(L, 2));
    return 0;
}

// Keys this button does not know belong to the button base, which names itself
// in its own errors.
int PassToButtonBase(lua_State* L, const char*, const char*, int)
{
    // Only the Lua state is passed on, so the base function has to take the key and values from
    // the stack itself. The arguments must therefore still be there untouched.
    return Hook_BirchButton_SetProperty(L);
}

// The number in a row goes with the arguments its handler reads: "Option Text" has 3 and reads
// arguments 2 and 3. A new setter needs a matching number. The miss handler is set within the
// initialiser because the table is const afterwards.
const LuaPropertyTable cxSetProperties = LuaPropertyTable("FlexButton_SetProperty",
                                                          {
                                                              { "Option Count", 2, Set_OptionCount },
                                                              { "Option Text", 3, Set_OptionText },
                                                              { "Current Option", 2, Set_CurrentOption },
                                                              { "Slider Mode", 3, Set_SliderMode },
                                                              { "Current Slider", 2, Set_CurrentSlider },
                                                              { "Slider IncVals", 3, Set_SliderIncVals },
                                                              { "Lying Length", 2, Set_LyingLength },
                                                              { "Description", 2, Set_Description },
                                                              { "Image", 2, Set_Image },
                                                          })
                                             .SetMissHandler(PassToButtonBase);

// The returned 1 tells Lua that one pushed value is the result; it must match the number of
// pushes.
int Get_CurrentOption(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetOptionCursor());
    return 1;
}

int Get_CurrentSlider(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Subject(pSubject)->GetSliderCursor());
    return 1;
}

// The rows have 1, as a getter needs no value after the key. Unlike the set table, this one gets
// no miss handler, so unknown keys are not passed to the button base.
const LuaPropertyTable cxGetProperties("FlexButton_GetProperty", {
                                                                     { "Current Option", 1, Get_CurrentOption },
                                                                     { "Current Slider", 1, Get_CurrentSlider },
                                                                 });

int Hook_FlexButton_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("FlexButton_SetProperty");
    FlexButton* rButton = ActiveButton();
    if (!rButton) return LuaTypeError("FlexButton_SetProperty");
    // Returns the handler's own result count to Lua unchanged.
    return cxSetProperties.Dispatch(L, rButton);
}

int Hook_FlexButton_GetProperty(lua_State* L)
{
    // Tested before the active object, so a call without arguments is reported as an argument
    // error even when no button is active.
    if (lua_gettop(L) < 1) return LuaArgError("FlexButton_GetProperty");
    FlexButton* rButton = ActiveButton();
    if (!rButton) return LuaTypeError("FlexButton_GetProperty");
    return cxGetProperties.Dispatch(L, rButton);
}

// The names scripts call. The row of nulls ends the list, so new functions go above it.
const LuaFunctionEntry cxFlexButtonFunctions[] = {
    { "FlexButton_SetProperty", Hook_FlexButton_SetProperty },
    { "FlexButton_GetProperty", Hook_FlexButton_GetProperty },
    { nullptr, nullptr },
};

} // namespace

void FlexButton::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFlexButtonFunctions);
}
