// Script functions of TilemapActor: creation, placement on a map position, the
// property reader and setter of the active actor, and the collision switch by name.
#include "adventure/field/TilemapActor.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "world/entities/EntityManager.h"

#include <cmath>
#include <cstdlib>

namespace {

// Lua enters through the TA_ hooks, which check the argument count, find the actor and pass the
// call to a handler picked from a property table. Creation registers a new actor and leaves it as
// the active object of DataLibrary, where the property hooks then look for it. Both property hooks
// try a free table first, whose handlers need no actor, and then hand the active actor to the
// second table as an untyped pointer. The cast here checks nothing and relies on the type test in
// ActiveActor. The collision hook instead looks its actor up by name.
TilemapActor* Actor(void* pSubject)
{
    return static_cast<TilemapActor*>(pSubject);
}

// Returns null alike for no library, no active object and an active object of another type. The
// type code has to be tested before the cast, because static_cast does no check at run time.
TilemapActor* ActiveActor()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    RootObject* rObject = rLibrary ? rLibrary->GetActiveObject() : nullptr;
    if (!rObject || !rObject->IsOfType(TilemapActor::cxTypeCode)) return nullptr;
    return static_cast<TilemapActor*>(rObject);
}

// sTarget must be null or heap text, since it is passed to free. The old text goes before the new
// is made, so pText must not point into sTarget. Null text is stored as an empty string, and the
// text is passed as an argument to the format, so a percent sign in a path stays a plain
// character.
void ReplaceText(char*& sTarget, const char* pText)
{
    free(sTarget);
    sTarget = InitializeString("%s", pText ? pText : "");
}

// Makes a new actor the active object, registered under its name; null without a name.
TilemapActor* CreateActor(lua_State* L, const char* pFunction, int pNeeded)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // Pushed before any check, so after a failed creation the script's next property calls meet an
    // empty active object instead of changing the actor that was active before. The stack ends one
    // entry deeper on failure as on success, where the empty entry is swapped for the new actor.
    if (rLibrary) rLibrary->PushActiveEntity();
    EntityManager* rEntities = EntityManager::Fetch();
    // A missing entity manager is reported in the same way as too few arguments, and nothing has
    // been allocated yet in either case.
    if (lua_gettop(L) < pNeeded || !rEntities) {
        LuaArgError(pFunction);
        return nullptr;
    }
    const char* rName = LuaArgString(L, 1);
    if (!rName) {
        LuaArgError(pFunction);
        return nullptr;
    }
    auto* tActor = new TilemapActor();
    tActor->SetName(rName);
    // The registry hands dropped script actors to the deletion queue, so a map change
    // does not leak them and a script still acting on one is not left dangling.
    rEntities->RegisterPointer(rName, tActor, TilemapActor::DeleteThroughQueue);
    // The stack was pushed above; the new active object replaces the empty one.
    if (rLibrary) {
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(tActor);
    }
    return tActor;
}

int Hook_TA_Create(lua_State* L)
{
    CreateActor(L, "TA_Create", 1);
    // Nothing is returned to Lua; the script reaches the new actor through the active object or by
    // its name.
    return 0;
}

int Hook_TA_CreateUsingPosition(lua_State* L)
{
    TilemapActor* tActor = CreateActor(L, "TA_CreateUsingPosition", 2);
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    // Placement is a separate step after creation. Without a level the actor still exists,
    // registered and active, but is not moved to the named position.
    if (tActor && rLevel) rLevel->SetActorToPositionPack(tActor, LuaArgString(L, 2));
    return 0;
}

// --- Reading --------------------------------------------------------------------------------

int Get_IsMuggingCheck(lua_State* L, void*)
{
    // Reads a static, so the null subject passed by the free table is not touched. As in the other
    // readers, the return value counts the results left on the Lua stack.
    lua_pushboolean(L, TilemapActor::xIsMugCheck ? 1 : 0);
    return 1;
}

int Get_ID(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, static_cast<lua_Integer>(Actor(pSubject)->GetID()));
    return 1;
}

int Get_Name(lua_State* L, void* pSubject)
{
    // lua_pushstring turns a null pointer into nil, so the empty string keeps the result a string
    // for scripts that join or compare it.
    lua_pushstring(L, Actor(pSubject)->GetName() ? Actor(pSubject)->GetName() : "");
    return 1;
}

int Get_Position(lua_State* L, void* pSubject)
{
    // Gives two results, X and then Y, in world coordinates. Set_Position takes tiles instead, so
    // values read here cannot be passed back to it unchanged.
    lua_pushnumber(L, Actor(pSubject)->GetWorldX());
    lua_pushnumber(L, Actor(pSubject)->GetWorldY());
    return 2;
}

int Get_Facing(lua_State* L, void* pSubject)
{
    lua_pushinteger(L, Actor(pSubject)->GetFacing());
    return 1;
}

int Get_PrintSpecialFrames(lua_State*, void* pSubject)
{
    // The property is an action in the reader's table: it leaves no result, so a script that
    // assigns it gets nil.
    Actor(pSubject)->PrintSpecialFrames();
    return 0;
}

int Hook_TA_GetProperty(lua_State* L)
{
    // Both tables are function statics, built on the first call and reused afterwards. The number
    // beside a name counts the property name itself, so a reader without further arguments asks
    // for 1.
    static const LuaPropertyTable xFree("TA_GetProperty", { { "Is Mugging Check", 1, Get_IsMuggingCheck } });
    static const LuaPropertyTable xTable("TA_GetProperty", {
                                                               { "ID", 1, Get_ID },
                                                               { "Name", 1, Get_Name },
                                                               { "Position", 1, Get_Position },
                                                               { "Facing", 1, Get_Facing },
                                                               { "Print Special Frames", 1, Get_PrintSpecialFrames },
                                                           });
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("TA_GetProperty");
    // Tried before the active actor is fetched, so the free property can be read while no actor is
    // active.
    if (xFree.Find(LuaArgString(L, 1), tArgs)) return xFree.Dispatch(L, nullptr);
    TilemapActor* rActor = ActiveActor();
    if (!rActor) return LuaTypeError("TA_GetProperty");
    return xTable.Dispatch(L, rActor);
}

// --- Setting: statics ---------------------------------------------------------------------------

int Set_EnemyPath(lua_State* L, void*)
{
    // The path is static and so shared by the whole class, not kept for the active actor.
    ReplaceText(TilemapActor::xEnemyCreationPath, LuaArgString(L, 2));
    return 0;
}

int Set_EnemyShadow(lua_State* L, void*)
{
    ReplaceText(TilemapActor::xEnemyShadowPath, LuaArgString(L, 2));
    return 0;
}

int Set_StoreImagePaths(lua_State* L, void*)
{
    TilemapActor::xShouldStoreImagePaths = LuaArgBool(L, 2);
    return 0;
}

int Set_ReresolveAll(lua_State*, void*)
{
    TilemapActor::ReresolveAllImages();
    return 0;
}

int Set_MugPlatina(lua_State* L, void*)
{
    // Assigned, not added: a second call replaces the amount. Items behave differently, since each
    // Mug Item call appends to a list.
    TilemapActor::xMugPlatina = LuaArgInt(L, 2);
    return 0;
}

int Set_MugExperience(lua_State* L, void*)
{
    TilemapActor::xMugExperience = LuaArgInt(L, 2);
    return 0;
}

int Set_MugJobPoints(lua_State* L, void*)
{
    TilemapActor::xMugJobPoints = LuaArgInt(L, 2);
    return 0;
}

int Set_MugItem(lua_State* L, void*)
{
    const char* rName = LuaArgString(L, 2);
    // Created on first use, so a null list has to be expected by code that reads it before a
    // script has named an item. It is made even when the name turns out to be missing.
    if (!TilemapActor::xMugItemList) TilemapActor::xMugItemList = new BirchLinkedList(false);
    // The list holds names only; each entry points at the list itself as its value.
    if (rName) TilemapActor::xMugItemList->AddElementAsTail(rName, TilemapActor::xMugItemList);
    return 0;
}

// --- Setting: the active actor ---------------------------------------------------------------------

int Set_Disabled(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetDisable(LuaArgBool(L, 2));
    return 0;
}

int Set_Name(lua_State* L, void* pSubject)
{
    const char* rName = LuaArgString(L, 2);
    // A missing name leaves both the actor and the registry as they were.
    if (!rName) return 0;
    Actor(pSubject)->SetName(rName);
    // The registry has to follow the actor's own name, or a lookup by name such as the one in
    // TA_ChangeCollisionFlag would not find the actor under the new one.
    if (EntityManager* rEntities = EntityManager::Fetch()) rEntities->RenamePointer(rName, Actor(pSubject));
    return 0;
}

int Set_Position(lua_State* L, void* pSubject)
{
    // The numbers are tiles and may have fractions: SetPosition turns 3, 2 into pixel 52, 40.
    Actor(pSubject)->SetPosition(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Set_PositionByEntity(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetPositionByEntity(LuaArgString(L, 2));
    return 0;
}

int Set_Depth(lua_State* L, void* pSubject)
{
    // This is the depth the clip tests use, not the drawing depth. EmulateMovement can replace it
    // after a move with the depth the level reports at the actor's place.
    Actor(pSubject)->SetCollisionDepth(LuaArgInt(L, 2));
    return 0;
}

int Set_RenderingDepth(lua_State* L, void* pSubject)
{
    // The render list is sorted by depth; a depth that is not a number cannot be ordered.
    const float tDepth = LuaArgFloat(L, 2);
    // Infinities are refused along with not-a-number, and the early return comes before either
    // setter is called.
    if (!std::isfinite(tDepth)) {
        DebugManager::ForcePrint("TA_SetProperty: Rendering Depth is not a finite number; the depth is unchanged.\n");
        return 0;
    }
    Actor(pSubject)->SetOverrideDepth(tDepth);
    // Set together with the depth, so a refused value changes neither of them.
    Actor(pSubject)->SetIgnoreDepthOverride(true);
    return 0;
}

int Set_RendersAfterTiles(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetRendersAfterTiles(LuaArgBool(L, 2));
    return 0;
}

int Set_ClippingFlag(lua_State* L, void* pSubject)
{
    // Same setter as TA_ChangeCollisionFlag, which finds its actor by name instead of through the
    // active object.
    Actor(pSubject)->SetCollisionFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_ActivationScript(lua_State* L, void* pSubject)
{
    // Passing the text Null, in any letter case, removes the script, because SetActivationScript
    // treats it like a null path.
    Actor(pSubject)->SetActivationScript(LuaArgString(L, 2));
    return 0;
}

int Set_ExtendedActivation(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetExtendedActivationDirection(LuaArgInt(L, 2));
    return 0;
}

int Set_MoveFrame(lua_State* L, void* pSubject)
{
    // Two integers and then a text, which with the property name make the 4 arguments the table
    // asks for.
    Actor(pSubject)->SetMoveImage(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgString(L, 4));
    return 0;
}

int Set_RunFrame(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetRunImage(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgString(L, 4));
    return 0;
}

int Set_RenderingOffsets(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetOffsets(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
    return 0;
}

int Set_Shadow(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetShadow(LuaArgString(L, 2));
    return 0;
}

int Set_Facing(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetFacing(LuaArgInt(L, 2));
    return 0;
}

int Set_FacePosition(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetFacingToPoint(LuaArgInt(L, 2), LuaArgInt(L, 3));
    return 0;
}

int Set_FaceCharacter(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetFacingToNPC(LuaArgString(L, 2));
    return 0;
}

int Set_StopMoving(lua_State*, void* pSubject)
{
    Actor(pSubject)->StopMoving();
    return 0;
}

int Set_AddSpecialFrame(lua_State* L, void* pSubject)
{
    Actor(pSubject)->AddSpecialFrame(LuaArgString(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_SetSpecialFrame(lua_State* L, void* pSubject)
{
    Actor(pSubject)->ActivateSpecialFrame(LuaArgString(L, 2));
    return 0;
}

int Set_WipeSpecialFrames(lua_State*, void* pSubject)
{
    Actor(pSubject)->WipeSpecialFrames();
    return 0;
}

int Set_Tiny(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetTinyFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_Flashwhite(lua_State*, void* pSubject)
{
    Actor(pSubject)->ActivateFlashwhite();
    return 0;
}

int Set_FlashwhiteReserve(lua_State* L, void* pSubject)
{
    // Starts the same flash as the form with one argument, then names the reserve frame.
    Actor(pSubject)->ActivateFlashwhite();
    Actor(pSubject)->SetReserveFrame(LuaArgString(L, 2));
    return 0;
}

int Set_AutoAnimates(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetAutoAnimateFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_AutoAnimatesFast(lua_State* L, void* pSubject)
{
    const bool tFlag = LuaArgBool(L, 2);
    // One value drives both flags, so false stops the normal animation as well. Going from fast to
    // normal takes two calls: this property with false, then Auto Animates with true.
    Actor(pSubject)->SetAutoAnimateFlag(tFlag);
    Actor(pSubject)->SetAutoAnimateFastFlag(tFlag);
    return 0;
}

int Set_WalkTicksPerFrame(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetFrameSpeed(LuaArgFloat(L, 2));
    return 0;
}

int Set_YOscillates(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetOscillateFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_WanderMode(lua_State*, void* pSubject)
{
    // Takes no flag, and the property table has no entry that ends the mode. In ProbeEdge an enemy
    // in wander mode also obeys the level's wander clips.
    Actor(pSubject)->ActivateWanderMode();
    return 0;
}

int Set_IgnoreWorldStop(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetIgnoreWorldStop(LuaArgBool(L, 2));
    return 0;
}

int Set_IgnoreSpecialLights(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetIgnoreSpecialLights(LuaArgBool(L, 2));
    return 0;
}

int Set_IgnoreClips(lua_State* L, void* pSubject)
{
    // With mIgnoreClipsWhenMoving set, the wide edge tests answer free and HandleMovement takes
    // its steps at once. The narrow tests still ask the level.
    Actor(pSubject)->SetIgnoreClipsWhenMoving(LuaArgBool(L, 2));
    return 0;
}

int Set_NoFootstepSound(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetNoFootstepSounds(LuaArgBool(L, 2));
    return 0;
}

int Set_NoAutomaticShadow(lua_State* L, void* pSubject)
{
    // True switches the automatic shadow off, matching the negative in the property's name.
    Actor(pSubject)->DisableAutomaticShadow(LuaArgBool(L, 2));
    return 0;
}

int Set_RefaceOnNode(lua_State* L, void* pSubject)
{
    Actor(pSubject)->SetDontRefaceFlag(LuaArgBool(L, 2));
    return 0;
}

int Hook_TA_SetProperty(lua_State* L)
{
    // These handlers touch statics and class functions, so a script can use them before it has
    // made an actor. Mug Item asks for 2, the property name and the item, while Reresolve All
    // Images asks for 1, the name alone.
    static const LuaPropertyTable xFree("TA_SetProperty", {
                                                              { "Enemy Path", 2, Set_EnemyPath },
                                                              { "Standard Enemy Shadow", 2, Set_EnemyShadow },
                                                              { "Store Image Paths", 2, Set_StoreImagePaths },
                                                              { "Reresolve All Images", 1, Set_ReresolveAll },
                                                              { "Mug Platina", 2, Set_MugPlatina },
                                                              { "Mug Experience", 2, Set_MugExperience },
                                                              { "Mug Job Points", 2, Set_MugJobPoints },
                                                              { "Mug Item", 2, Set_MugItem },
                                                          });
    // The counts must match what the handlers read: Position has 3 because its handler reads
    // arguments 2 and 3. Flashwhite is listed twice, with count 1 for the plain flash and count 2
    // for the one with a reserve frame.
    static const LuaPropertyTable xTable("TA_SetProperty",
                                         {
                                             { "Disabled", 2, Set_Disabled },
                                             { "Name", 2, Set_Name },
                                             { "Position", 3, Set_Position },
                                             { "Position By Entity", 2, Set_PositionByEntity },
                                             { "Depth", 2, Set_Depth },
                                             { "Rendering Depth", 2, Set_RenderingDepth },
                                             { "Renders After Tiles", 2, Set_RendersAfterTiles },
                                             { "Clipping Flag", 2, Set_ClippingFlag },
                                             { "Activation Script", 2, Set_ActivationScript },
                                             { "Extended Activation Direction", 2, Set_ExtendedActivation },
                                             { "Move Frame", 4, Set_MoveFrame },
                                             { "Run Frame", 4, Set_RunFrame },
                                             { "Rendering Offsets", 3, Set_RenderingOffsets },
                                             { "Shadow", 2, Set_Shadow },
                                             { "Facing", 2, Set_Facing },
                                             { "Face Position", 3, Set_FacePosition },
                                             { "Face Character", 2, Set_FaceCharacter },
                                             { "Stop Moving", 1, Set_StopMoving },
                                             { "Add Special Frame", 3, Set_AddSpecialFrame },
                                             { "Set Special Frame", 2, Set_SetSpecialFrame },
                                             { "Wipe Special Frames", 1, Set_WipeSpecialFrames },
                                             { "Tiny", 2, Set_Tiny },
                                             { "Flashwhite", 1, Set_Flashwhite },
                                             { "Flashwhite", 2, Set_FlashwhiteReserve },
                                             { "Auto Animates", 2, Set_AutoAnimates },
                                             { "Auto Animates Fast", 2, Set_AutoAnimatesFast },
                                             { "Walk Ticks Per Frame", 2, Set_WalkTicksPerFrame },
                                             { "Y Oscillates", 2, Set_YOscillates },
                                             { "Activate Wander Mode", 1, Set_WanderMode },
                                             { "Set Ignore World Stop", 2, Set_IgnoreWorldStop },
                                             { "Set Ignore Special Lights", 2, Set_IgnoreSpecialLights },
                                             { "Set Ignore Clips", 2, Set_IgnoreClips },
                                             { "No Footstep Sound", 2, Set_NoFootstepSound },
                                             { "No Automatic Shadow", 2, Set_NoAutomaticShadow },
                                             { "Reface On Node Flag", 2, Set_RefaceOnNode },
                                         });
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("TA_SetProperty");
    if (xFree.Find(LuaArgString(L, 1), tArgs)) return xFree.Dispatch(L, nullptr);
    TilemapActor* rActor = ActiveActor();
    // Without an actor the arguments are printed after the error, so the failing script call can
    // be recognised. A call with Position, 3 and 2 prints the three of them in that order.
    if (!rActor) {
        LuaTypeError("TA_SetProperty");
        DebugManager::ForcePrint(" Data: ");
        for (int i = 1; i <= tArgs; i++) {
            // lua_tostring returns null for whatever is neither text nor number, so booleans and
            // tables are also printed as nil. It turns numbers on the stack into text in place,
            // which does not matter here because the call ends after the loop.
            const char* rText = lua_tostring(L, i);
            DebugManager::ForcePrint("%s ", rText ? rText : "nil");
        }
        DebugManager::ForcePrint("\n");
        return 0;
    }
    return xTable.Dispatch(L, rActor);
}

int Hook_TA_ChangeCollisionFlag(lua_State* L)
{
    if (lua_gettop(L) < 2) return LuaArgError("TA_ChangeCollisionFlag");
    EntityManager* rEntities = EntityManager::Fetch();
    RootObject* rObject = rEntities ? rEntities->GetEntity(LuaArgString(L, 1)) : nullptr;
    // An unknown name and an entity of another type get the same error. The test must stay ahead
    // of the cast below.
    if (!rObject || !rObject->IsOfType(TilemapActor::cxTypeCode)) return LuaTypeError("TA_ChangeCollisionFlag");
    static_cast<TilemapActor*>(rObject)->SetCollisionFlag(LuaArgBool(L, 2));
    return 0;
}

// These names are what scripts call, so changing one breaks the scripts that use it. The null pair
// marks the end, as the table is passed on without a length.
const LuaFunctionEntry cxTilemapActorFunctions[] = {
    { "TA_Create", Hook_TA_Create },
    { "TA_CreateUsingPosition", Hook_TA_CreateUsingPosition },
    { "TA_GetProperty", Hook_TA_GetProperty },
    { "TA_SetProperty", Hook_TA_SetProperty },
    { "TA_ChangeCollisionFlag", Hook_TA_ChangeCollisionFlag },
    { nullptr, nullptr },
};

} // namespace

// The hooks have internal linkage, so other source files reach them through this member. It has to
// run on a Lua state before a script there calls a TA_ function.
void TilemapActor::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxTilemapActorFunctions);
}
