// The button's script function, BirchButton_SetProperty, acting on the active object.
#include "present/ui/BirchButton.h"

#include "core/base/RootObject.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Routes BirchButton_SetProperty to a handler chosen by property name. The hook finds the button
// behind the active object and passes it through Dispatch as an untyped pointer, which Subject
// turns back into a BirchButton. Stack index 1 holds the property name, so handlers read their
// values from index 2 on.
BirchButton* Subject(void* pSubject)
{
    return static_cast<BirchButton*>(pSubject);
}

int Set_Name(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetName(LuaArgString(L, 2));
    return 0;
}

int Set_Priority(lua_State* L, void* pSubject)
{
    Subject(pSubject)->SetPriority(LuaArgInt(L, 2));
    return 0;
}

int Set_NewLuaExec(lua_State* L, void* pSubject)
{
    // The script's argument is read as an integer and then stored as a float. The priority at
    // index 2 orders this pack among the button's packs and is separate from the button's own
    // priority.
    Subject(pSubject)->RegisterLuaExecPack(LuaArgInt(L, 2), LuaArgString(L, 3), static_cast<float>(LuaArgInt(L, 4)));
    return 0;
}

// Each number equals the highest stack index its handler reads, name included.
const LuaPropertyTable cxButtonProperties("BirchButton_SetProperty", {
                                                                         { "Name", 2, Set_Name },
                                                                         { "Priority", 2, Set_Priority },
                                                                         { "NewLuaExec", 4, Set_NewLuaExec },
                                                                     });

} // namespace

int Hook_BirchButton_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("BirchButton_SetProperty");
    // Buttons carry no type code: the active object is a button only when its
    // class derives from one.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // The cast goes across from RootObject to BirchButton, which are unrelated bases, so it has to
    // be dynamic; it also gives null when nothing is active.
    BirchButton* rButton = rLibrary ? dynamic_cast<BirchButton*>(rLibrary->GetActiveObject()) : nullptr;
    if (!rButton) return LuaTypeError("BirchButton_SetProperty");
    return cxButtonProperties.Dispatch(L, rButton);
}

namespace {

const LuaFunctionEntry cxButtonFunctions[] = {
    { "BirchButton_SetProperty", Hook_BirchButton_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void BirchButton::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxButtonFunctions);
}
