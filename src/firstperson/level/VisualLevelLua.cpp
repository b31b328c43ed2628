// Script functions of VisualLevel: the VL_ family that builds a first-person level
// from WAD files, adds its rooms, hands it to the map manager, and reaches the
// active level's story display, teleport and self menu.
#include "firstperson/level/VisualLevel.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "firstperson/rooms/VisualRoom.h"
#include "world/maps/MapManager.h"

#include <cmath>
#include <vector>

namespace {

// The cast is unchecked, so the pointer must have been a VisualLevel before it became void;
// Hook_VL_SetProperty ensures this by passing what ActiveObjectLevel returned.
VisualLevel* Level(void* pSubject)
{
    return static_cast<VisualLevel*>(pSubject);
}

// Gives the library's active object only after its type code matches, so the static cast holds.
// Null covers both a missing library and an active object of another type, and callers report
// either as a type error.
VisualLevel* ActiveObjectLevel()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(VisualLevel::cxTypeCode)) return nullptr;
    return static_cast<VisualLevel*>(rLibrary->GetActiveObject());
}

// The new level stays active after this returns, so later VL_ calls in the script act on it until
// VL_FinishConstruction pops it. Argument 1 is the file and the rest are passed along: three
// arguments give one path and two further strings, none gives a null path and a count of zero.
int Hook_VL_BeginLevelConstruction(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    VisualLevel* nLevel = new VisualLevel();
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) {
        delete nLevel;
        return 0;
    }
    // The level is pushed and published before ConstructWithFile runs, so code reached from there
    // can already find it.
    rLibrary->PushActiveEntity(nLevel);
    VisualLevel::xrConstructionLevel = nLevel;
    std::vector<const char*> tFurther;
    for (int i = 2; i <= tArgs; i++) tFurther.push_back(LuaArgString(L, i));
    nLevel->ConstructWithFile(tArgs >= 1 ? LuaArgString(L, 1) : nullptr, static_cast<int>(tFurther.size()),
                              tFurther.empty() ? nullptr : tFurther.data());
    return 0;
}

// Built once, on the first call, and shared afterwards. Entries marked 2 read a value from
// argument 2, after the property name; those marked 1 use no value.
const LuaPropertyTable& SetTable()
{
    static const LuaPropertyTable cxTable("VL_SetProperty", {
        { "Node Data Path", 2, [](lua_State* L, void* p) { Level(p)->SetSavePath(LuaArgString(L, 2)); return 0; } },
        { "Reload Path", 2, [](lua_State* L, void* p) { Level(p)->SetReloadPath(LuaArgString(L, 2)); return 0; } },
        { "Geometry Path", 2, [](lua_State* L, void* p) { Level(p)->SetGeometryPath(LuaArgString(L, 2)); return 0; } },
        { "Load Geometry Now", 1, [](lua_State*, void* p) { Level(p)->LoadGeometryNow(); return 0; } },
        { "Load Nodes Now", 1, [](lua_State*, void* p) { Level(p)->LoadNodesNow(); return 0; } },
    });
    return cxTable;
}

int Hook_VL_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("VL_SetProperty");
    VisualLevel* rLevel = ActiveObjectLevel();
    if (!rLevel) return LuaTypeError("VL_SetProperty");
    return SetTable().Dispatch(L, rLevel);
}

int Hook_VL_AddSkybox(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("VL_AddSkybox");
    VisualLevel* rLevel = ActiveObjectLevel();
    if (!rLevel) return LuaTypeError("VL_AddSkybox");
    rLevel->BuildSkybox(LuaArgString(L, 1));
    return 0;
}

int Hook_VL_AddRoom(lua_State* L)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return 0;
    // The push comes first and stays whatever follows: the script pops it.
    RootObject* rSaved = rLibrary->GetActiveObject();
    // The active object has to be read before this push, which covers the level with an empty
    // entry.
    rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("VL_AddRoom");
    if (!rSaved || !rSaved->IsOfType(VisualLevel::cxTypeCode)) return LuaTypeError("VL_AddRoom");
    VisualRoom* nRoom = new VisualRoom();
    nRoom->SetName(LuaArgString(L, 1));
    static_cast<VisualLevel*>(rSaved)->RegisterRoom(nRoom);
    // Swaps the empty entry for the room, so the stack goes from level, empty to level, room. One
    // pop by the script therefore uncovers the level after success and after an argument or type
    // error alike.
    rLibrary->PopActiveEntity();
    rLibrary->PushActiveEntity(nRoom);
    return 0;
}

int Hook_VL_ReplaceTexturesFromFile(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("VL_ReplaceTexturesFromFile");
    VisualLevel* rLevel = ActiveObjectLevel();
    if (!rLevel) return LuaTypeError("VL_ReplaceTexturesFromFile");
    rLevel->ReplaceTexturesFrom(LuaArgString(L, 1));
    return 0;
}

// The construction pointer is cleared and the active entry popped before the type check, so a
// wrong object on top is still removed when the call reports an error.
int Hook_VL_FinishConstruction(lua_State*)
{
    VisualLevel::xrConstructionLevel = nullptr;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    RootObject* rPopped = rLibrary ? rLibrary->PopActiveEntity() : nullptr;
    if (!rPopped || !rPopped->IsOfType(VisualLevel::cxTypeCode)) return LuaTypeError("VL_FinishConstruction");
    VisualLevel* rLevel = static_cast<VisualLevel*>(rPopped);
    // The map manager receives the level before Finalize runs; keep this order, since Finalize may
    // then rely on the handover.
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->ReceiveLevel(rLevel);
    rLevel->Finalize();
    return 0;
}

int Hook_VL_CreateTextureRemap(lua_State* L)
{
    if (lua_gettop(L) < 5) return LuaArgError("VL_CreateTextureRemap");
    VisualLevel* rLevel = VisualLevel::Fetch();
    if (!rLevel) return 0;
    float tValues[4] = {};
    // Index 0 reads argument 2 and index 3 reads argument 5. A NaN or infinity ends the call
    // before the level is touched.
    for (int i = 0; i < 4; i++) {
        tValues[i] = LuaArgFloat(L, i + 2);
        if (!std::isfinite(tValues[i])) return LuaArgError("VL_CreateTextureRemap");
    }
    rLevel->CreateRemapPack(LuaArgString(L, 1), tValues[0], tValues[1], tValues[2], tValues[3]);
    return 0;
}

// Acts on the level from Fetch, not on the library's active object, and quietly does nothing when
// there is none.
int Hook_VL_ActivateStoryDisplay(lua_State*)
{
    if (VisualLevel* rLevel = VisualLevel::Fetch()) rLevel->ActivateStoryMode();
    return 0;
}

int Hook_VL_FlagTeleport(lua_State*)
{
    if (VisualLevel* rLevel = VisualLevel::Fetch()) rLevel->FlagTeleportation();
    return 0;
}

int Hook_VL_ShouldTruncateSelfMenu(lua_State* L)
{
    lua_pushboolean(L, VisualLevel::Fetch() != nullptr);
    return 1;
}

// A self menu button's script can call this while HandleCharacterCardClick is still executing that
// button, which is why that method compares mSelfMenu with the old menu afterwards.
int Hook_VL_RebuildSelfMenu(lua_State*)
{
    if (VisualLevel* rLevel = VisualLevel::Fetch()) rLevel->RebuildSelfMenu();
    return 0;
}

// The null pair ends the table, so new entries go above it.
const LuaFunctionEntry cxFunctions[] = {
    { "VL_BeginLevelConstruction", Hook_VL_BeginLevelConstruction },
    { "VL_SetProperty", Hook_VL_SetProperty },
    { "VL_AddSkybox", Hook_VL_AddSkybox },
    { "VL_AddRoom", Hook_VL_AddRoom },
    { "VL_ReplaceTexturesFromFile", Hook_VL_ReplaceTexturesFromFile },
    { "VL_FinishConstruction", Hook_VL_FinishConstruction },
    { "VL_CreateTextureRemap", Hook_VL_CreateTextureRemap },
    { "VL_ActivateStoryDisplay", Hook_VL_ActivateStoryDisplay },
    { "VL_FlagTeleport", Hook_VL_FlagTeleport },
    { "VL_ShouldTruncateSelfMenu", Hook_VL_ShouldTruncateSelfMenu },
    { "VL_RebuildSelfMenu", Hook_VL_RebuildSelfMenu },
    { nullptr, nullptr },
};

} // namespace

void VisualLevel::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
