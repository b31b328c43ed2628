// Script functions of RootEffect: Effect_Create, Effect_SetProperty and Effect_PushOwner.
#include "roomgraph/effects/RootEffect.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"

namespace {

RootEffect* ActiveEffect()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Accepts the whole range of effect codes, 1100 to 1199, and not just the code of RootEffect
    // itself.
    if (!rLibrary || !rLibrary->IsActiveValid(RootEffect::cxTypeCode, RootEffect::cxLastTypeCode)) return nullptr;
    return static_cast<RootEffect*>(rLibrary->GetActiveObject());
}

// A missing argument or an unknown room makes no effect but still leaves the entry pushed at the
// start, so the script's pop stays balanced. Later property calls then fail unless that entry
// happens to be an effect.
int Hook_Effect_Create(lua_State* L)
{
    // The stack is pushed first: the calling script pops it whatever happens.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 2) return LuaArgError("Effect_Create", L);
    const char* rRoomName = LuaArgString(L, 1);
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    MirefellRoom* rRoom = rLevel ? rLevel->GetRoom(rRoomName) : nullptr;
    if (!rRoom) {
        DebugManager::ForcePrint("RootEffect: Error, attempt to create with room %s which doesn't exist.\n",
                                 rRoomName ? rRoomName : "(null)");
        return 0;
    }
    RootEffect* nEffect = new RootEffect();
    nEffect->SetOwningRoom(rRoomName);
    nEffect->SetScriptPath(LuaArgString(L, 2));
    if (rLibrary) {
        // The effect takes the place of the first entry before it boots, so once this call returns
        // the script can set its properties.
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(nEffect);
    }
    rRoom->RegisterEffect(nEffect);
    // Runs after the registration, so the boot script can already count on the effect being in its
    // room. The turns are still 0 at this point: a duration must be set by the boot script or by
    // the caller before the first update, or that update ends the effect.
    nEffect->RespondToBoot();
    return 0;
}

int Set_DisplayName(lua_State* L, void* pSubject)
{
    static_cast<RootEffect*>(pSubject)->SetDisplayName(LuaArgString(L, 2));
    return 0;
}

int Set_Duration(lua_State* L, void* pSubject)
{
    // The number of pulses still to come: 3 gives three script runs by Update, and the update
    // after those ends the effect.
    static_cast<RootEffect*>(pSubject)->SetTurnsLeft(LuaArgInt(L, 2));
    return 0;
}

int Set_CallingScript(lua_State* L, void* pSubject)
{
    // Clearing the script makes the next update end the effect, whatever turns are left. A script
    // may replace its own path here, as the current run uses a copy.
    static_cast<RootEffect*>(pSubject)->SetScriptPath(LuaArgString(L, 2));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    // No miss handler is set, so an unknown property or a wrong count is handled by the table
    // class's own default.
    static const LuaPropertyTable xTable("Effect_SetProperty", {
                                                                   { "Display Name", 2, Set_DisplayName },
                                                                   { "Duration", 2, Set_Duration },
                                                                   { "Calling Script", 2, Set_CallingScript },
                                                               });
    return xTable;
}

int Hook_Effect_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Effect_SetProperty");
    RootEffect* rEffect = ActiveEffect();
    if (!rEffect) return LuaTypeError("Effect_SetProperty");
    return GetSetTable().Dispatch(L, rEffect);
}

int Hook_Effect_PushOwner(lua_State*)
{
    // Has to be read before the push below, which changes what is active; afterwards the effect
    // would no longer be on top.
    RootEffect* rEffect = ActiveEffect();
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (!rEffect) return LuaTypeError("Effect_PushOwner");
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    // The effect stores its room by name, so the room is looked up on each call. When it is not
    // found, the entry pushed above remains for the script to pop.
    MirefellRoom* rRoom = rLevel ? rLevel->GetRoom(rEffect->GetOwningRoomName()) : nullptr;
    if (rLibrary && rRoom) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(rRoom);
    }
    return 0;
}

// The last row must stay the pair of nulls that ends the table.
const LuaFunctionEntry cxFunctions[] = {
    { "Effect_Create", Hook_Effect_Create },
    { "Effect_SetProperty", Hook_Effect_SetProperty },
    { "Effect_PushOwner", Hook_Effect_PushOwner },
    { nullptr, nullptr },
};

} // namespace

void RootEffect::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
