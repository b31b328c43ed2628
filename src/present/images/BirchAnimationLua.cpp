// Script functions of sprite animations: create one in the data library, then set
// its frames and timing while it is the active object.
#include "present/images/BirchAnimation.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "present/images/BirchBitmap.h"

namespace {

// Lets scripts build an animation in two steps: Anim_Create stores a new one under a path and
// makes it the active entity, then Anim_SetProperty passes each call through a property table to a
// small setter working on the active object. Scripts set TotalFrames before any Frame, since
// frames outside the current count are ignored, and ManualTiming before a Frame with ticks.
BirchBitmap* BitmapAt(lua_State* L, int pIndex)
{
    const char* tPath = LuaArgString(L, pIndex);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!tPath || !rLibrary) return nullptr;
    return rLibrary->GetBitmap(tPath);
}

// The setters cast pSubject without a check, relying on Hook_Anim_SetProperty having compared the
// type code. Their values start at argument 2, after the property name.
int SetTotalFrames(lua_State* L, void* pSubject)
{
    static_cast<BirchAnimation*>(pSubject)->Setup(LuaArgInt(L, 2));
    return 0;
}

int SetManualTiming(lua_State* L, void* pSubject)
{
    static_cast<BirchAnimation*>(pSubject)->SetManualTiming(LuaArgBool(L, 2));
    return 0;
}

// A missing path or library gives a null bitmap, which is still stored and empties the slot.
int SetFrame(lua_State* L, void* pSubject)
{
    static_cast<BirchAnimation*>(pSubject)->SetFrame(LuaArgInt(L, 2), BitmapAt(L, 3));
    return 0;
}

int SetFrameWithTicks(lua_State* L, void* pSubject)
{
    static_cast<BirchAnimation*>(pSubject)->SetFrame(LuaArgInt(L, 2), BitmapAt(L, 3), LuaArgInt(L, 4));
    return 0;
}

int SetTicksPerFrame(lua_State* L, void* pSubject)
{
    static_cast<BirchAnimation*>(pSubject)->SetTicksPerFrame(LuaArgFloat(L, 2));
    return 0;
}

int ReportUnresolved(lua_State*, const char*, const char* pProperty, int)
{
    DebugManager::ForcePrint("Anim_SetProperty:  Failed to resolve %s\n", pProperty ? pProperty : "");
    return 0;
}

// Built once, at the first call, and then shared. The two Frame entries differ by their number,
// which matches the last argument each setter reads: 3 without ticks, 4 with them.
const LuaPropertyTable& AnimationPropertyTable()
{
    static const LuaPropertyTable xTable = [] {
        LuaPropertyTable tTable("Anim_SetProperty", {
            { "TotalFrames", 2, SetTotalFrames },
            { "ManualTiming", 2, SetManualTiming },
            { "Frame", 3, SetFrame },
            { "Frame", 4, SetFrameWithTicks },
            { "TicksPerFrame", 2, SetTicksPerFrame },
        });
        tTable.SetCaseSensitive(true).SetMissHandler(ReportUnresolved);
        return tTable;
    }();
    return xTable;
}

int Hook_Anim_Create(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return 0;
    rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("Anim_Create");
    const char* tPath = LuaArgString(L, 1);
    if (!tPath) return 0;
    // A taken path discards the new animation inside the store; any other refusal
    // (a heading that does not exist) hands it back, and it is freed here.
    bool tTaken = false;
    {
        // Asked before registering, because afterwards a successful call would have filled the
        // path too. The braces end the quiet scope before RegisterPointer runs.
        DataLibrary::QuietScope tQuiet(rLibrary);
        tTaken = rLibrary->DoesEntryExist(tPath);
    }
    BirchAnimation* tAnimation = new BirchAnimation();
    // Success leaves the animation with the library, DeleteThis being handed over to free it, and
    // swaps the entity pushed at the start for the new one.
    if (rLibrary->RegisterPointer(tPath, tAnimation, &RootObject::DeleteThis)) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(tAnimation);
    } else if (!tTaken) {
        // Deleting in the taken case as well would free the animation twice.
        delete tAnimation;
    }
    return 0;
}

// The type code is compared because the active object may be of another kind, which the setters
// would treat as an animation.
int Hook_Anim_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        DebugManager::ForcePrint("Anim_SetProperty: Failed, invalid argument list\n");
        return 0;
    }
    DataLibrary* rLibrary = DataLibrary::Fetch();
    RootObject* rActive = rLibrary ? rLibrary->GetActiveObject() : nullptr;
    if (!rActive || rActive->GetType() != BirchAnimation::cxTypeCode) {
        DebugManager::ForcePrint("Anim_SetProperty: Failed, invalid object\n");
        return 0;
    }
    return AnimationPropertyTable().Dispatch(L, rActive);
}

// The null pair marks the end, as the table is passed on without a count.
const LuaFunctionEntry cxAnimationFunctions[] = {
    { "Anim_Create", Hook_Anim_Create },
    { "Anim_SetProperty", Hook_Anim_SetProperty },
    { nullptr, nullptr },
};

} // namespace

// Being a member, this is the way in from outside to the hooks, which the unnamed namespace hides.
void BirchAnimation::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxAnimationFunctions);
}
