// Script functions of VisualRoom: VR_SetProperty on the active first-person room.
#include "firstperson/rooms/VisualRoom.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Lets scripts place the active first-person room, either at map coordinates or on a named node.
// The hook checks the type of the library's active object, then hands it to the property table as
// a void pointer, which the handlers cast back to a room before they call its setters.
VisualRoom* Room(void* pSubject)
{
    return static_cast<VisualRoom*>(pSubject);
}

const LuaPropertyTable& SetTable()
{
    // Built on the first call and then reused for every later dispatch.
    static const LuaPropertyTable cxTable("VR_SetProperty", {
        { "Position", 3, [](lua_State* L, void* p) {
              // The integer reader truncates, clamps and reads NaN as 0.
              Room(p)->SetPosition(LuaArgInt(L, 2), LuaArgInt(L, 3), 0);
              return 0;
          } },
        { "Position Node", 2, [](lua_State* L, void* p) {
              Room(p)->SetPositionByNode(LuaArgString(L, 2));
              return 0;
          } },
    });
    return cxTable;
}

int Hook_VR_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("VR_SetProperty");
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // This check must come before Dispatch, because Room casts without testing the type.
    if (!rLibrary || !rLibrary->IsActiveValid(VisualRoom::cxTypeCode)) return LuaTypeError("VR_SetProperty");
    return SetTable().Dispatch(L, rLibrary->GetActiveObject());
}

const LuaFunctionEntry cxFunctions[] = {
    { "VR_SetProperty", Hook_VR_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void VisualRoom::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
