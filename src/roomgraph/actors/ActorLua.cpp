// Script functions of Actor: spawning and finding actors, their two property tables,
// and the calls by which AI, override, wakeup, item and spell scripts steer the
// acting actor.
#include "roomgraph/actors/Actor.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "core/script/ScriptNumbers.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <cstdlib>
#include <strings.h>

namespace {

// The active object when it answers the actor's type code.
Actor* ActiveActor()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(Actor::cxTypeCode)) return nullptr;
    return static_cast<Actor*>(rLibrary->GetActiveObject());
}

// The active object only when its type code is exactly the actor's.
Actor* ActiveActorExact()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || rLibrary->GetActiveObjectType() != Actor::cxTypeCode || !rLibrary->GetActiveObject()) return nullptr;
    return static_cast<Actor*>(rLibrary->GetActiveObject());
}

// The entity manager's acting entity, which is separate from the library's active object. Item
// hooks such as Actor_UseItem work on this one, while property calls work on the active one.
Actor* ActingActor()
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = rEntities ? rEntities->GetActingEntity() : nullptr;
    return (rEntity && rEntity->GetType() == Actor::cxTypeCode) ? static_cast<Actor*>(rEntity) : nullptr;
}

// Returns null for id 0, an unknown id or an entity of another type, so callers need only one null
// check.
Actor* ActorByID(int pID)
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = (rEntities && pID != 0) ? rEntities->GetEntityI(pID) : nullptr;
    return (rEntity && rEntity->GetType() == Actor::cxTypeCode) ? static_cast<Actor*>(rEntity) : nullptr;
}

// An unchecked cast. It holds because both property hooks hand Dispatch a pointer of type Actor*.
// Handlers in the two global tables receive null instead and must not use it.
Actor* AsActor(void* pSubject)
{
    return static_cast<Actor*>(pSubject);
}

// --- Plain functions --------------------------------------------------------------------

int Hook_Actor_Spawn(lua_State* L)
{
    // The active object is saved first, so the calling script's pop always balances.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (lua_gettop(L) < 1) {
        // Even a failed call pushes, here with no entity, so a script that pops afterwards removes
        // its own entry and not its caller's.
        if (rLibrary) rLibrary->PushActiveEntity();
        return LuaArgError("Actor_Spawn");
    }
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) {
        if (rLibrary) rLibrary->PushActiveEntity();
        return 0;
    }
    Actor* nActor = new Actor();
    // The name must be set before RegisterPointer, which is given GetName() as the name to
    // register under.
    nActor->SetName(LuaArgString(L, 1));
    if (rLibrary) rLibrary->PushActiveEntity(nActor);
    // The entity manager receives the actor together with its deleter. The new actor stays the
    // active object, so the script can go on to configure it with Actor_SetProperty.
    rEntities->RegisterPointer(nActor->GetName(), nActor, RootObject::DeleteThis);
    return 0;
}

int Hook_Actor_ExistsWithName(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        LuaArgError("Actor_ExistsWithName");
        // A boolean is pushed even after the argument error, so the script gets false and not a
        // missing result.
        lua_pushboolean(L, false);
        return 1;
    }
    const char* rName = LuaArgString(L, 1);
    EntityManager* rEntities = EntityManager::Fetch();
    BirchLinkedList* rList = rEntities ? rEntities->GetEntityList() : nullptr;
    bool tFound = false;
    // Walks the whole entity list until a match. Name and type must both fit, so an entity of
    // another type with the same name does not end the search. A null name skips the loop and
    // gives false.
    for (BirchLinkedListEntry* rEntry = rList ? rList->GetHeadEntry() : nullptr; rName && rEntry; rEntry = rEntry->rNext) {
        const RootEntity* rEntity = static_cast<RootEntity*>(rEntry->rData);
        if (rEntry->rName && !strcasecmp(rEntry->rName, rName) && rEntity->GetType() == Actor::cxTypeCode) {
            tFound = true;
            break;
        }
    }
    lua_pushboolean(L, tFound);
    return 1;
}

int Hook_Actor_PathTo(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Actor_PathTo");
    Actor* rActor = ActiveActor();
    if (!rActor) return LuaTypeError("Actor_PathTo");
    // The move is appended to the active actor's instructions, unlike the hooks that write the
    // shared xInstruction.
    rActor->AppendMoveToRoom(LuaArgString(L, 1));
    return 0;
}

int Hook_Actor_FlagTurnComplete(lua_State*)
{
    // xInstruction is static, so no actor is needed here: the value counts for whichever actor is
    // having its turn handled.
    Actor::xInstruction = Actor::cxInstructionDone;
    return 0;
}

int Hook_Actor_PrintMessage(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    // Two forms share this name. One argument prints a plain message and needs no actor. Four
    // arguments (code, flag and two strings) go to the acting actor's PrintByCode. Any other count
    // is an argument error, and so is the four-argument form when no actor is acting.
    if (tArgs == 1) {
        Actor::PrintMessage(LuaArgString(L, 1));
        return 0;
    }
    Actor* rActor = ActingActor();
    if (tArgs != 4 || !rActor) return LuaArgError("Actor_PrintMessage");
    rActor->PrintByCode(LuaArgInt(L, 1), LuaArgBool(L, 2), LuaArgString(L, 3), LuaArgString(L, 4), nullptr);
    return 0;
}

int Hook_Actor_IsXHostileToY(lua_State* L)
{
    if (lua_gettop(L) < 2) return LuaArgError("Actor_IsXHostileToY");
    const Actor* rX = ActorByID(LuaArgInt(L, 1));
    const Actor* rY = ActorByID(LuaArgInt(L, 2));
    // If either id does not lead to an actor, the answer is false and no error is raised. The
    // question runs one way, from the first actor to the second.
    lua_pushboolean(L, rX && rY && rX->IsHostileTo(rY));
    return 1;
}

int Hook_Actor_PickUpItem(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Actor_PickUpItem");
    Actor* rActor = ActingActor();
    if (!rActor) return 0;
    rActor->PickUpItemByName(LuaArgString(L, 1));
    // PickUpItemByPtr marks the instruction done only when the item really changes hands. Setting
    // it here as well ends the turn even if the room has no such item.
    Actor::xInstruction = Actor::cxInstructionDone;
    return 0;
}

int Hook_Actor_UseItem(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("Actor_UseItem");
    Actor* rActor = ActingActor();
    if (!rActor) return 0;
    // The second argument is an entity id. With it, a consumable can be used on another actor;
    // without it the acting actor uses the item on itself, or equips it.
    if (tArgs >= 2) rActor->UseItemByNameOn(LuaArgString(L, 1), LuaArgInt(L, 2));
    else rActor->UseItemByName(LuaArgString(L, 1));
    // The inventory methods do not touch the instruction when an item is used, so it is marked
    // done here, whether or not an item of that name was found.
    Actor::xInstruction = Actor::cxInstructionDone;
    return 0;
}

// Works on the active object, not on the acting actor as Actor_PickUpItem and Actor_UseItem do.
int Hook_Actor_DropEverything(lua_State*)
{
    Actor* rActor = ActiveActor();
    if (!rActor) return LuaTypeError("Actor_DropEverything");
    rActor->DropEverything();
    return 0;
}

int Hook_Actor_TripWakeup(lua_State*)
{
    // The flag is static and holds no actor, so it must be read and reset around each wakeup
    // script to tell whose script raised it.
    Actor::xWakeUpFlag = true;
    return 0;
}

int Hook_Actor_OverridePortrait(lua_State* L)
{
    if (lua_gettop(L) < 2) return LuaArgError("Actor_OverridePortrait");
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    if (!rLevel) return 0;
    const char* rMode = LuaArgString(L, 1);
    const char* rName = LuaArgString(L, 2);
    // In ByPath mode the second argument names a bitmap in the data library and no active actor is
    // needed. With any other mode it is an image reference of the active actor, so a missing actor
    // is an error only there.
    if (rMode && !strcasecmp(rMode, "ByPath")) {
        DataLibrary* rLibrary = DataLibrary::Fetch();
        rLevel->SetActivePortrait((rLibrary && rName) ? rLibrary->GetBitmap(rName) : nullptr);
        return 0;
    }
    Actor* rActor = ActiveActor();
    if (!rActor) return LuaTypeError("Actor_OverridePortrait");
    rLevel->SetActivePortrait(rActor->GetImageRef(rName));
    return 0;
}

int Hook_Actor_GetBaneAgainst(lua_State* L)
{
    if (lua_gettop(L) < 1) {
        LuaArgError("Actor_GetBaneAgainst");
        // Both failure paths push 1.0, so a script that calculates with the result always gets a
        // number.
        lua_pushnumber(L, 1.0);
        return 1;
    }
    Actor* rActor = ActiveActor();
    if (!rActor) {
        LuaTypeError("Actor_GetBaneAgainst");
        lua_pushnumber(L, 1.0);
        return 1;
    }
    lua_pushnumber(L, rActor->GetBaneOfTarget(LuaArgInt(L, 1)));
    return 1;
}

int Hook_Actor_SwapWeaponsWith(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Actor_SwapWeaponsWith");
    Actor* rActor = ActiveActor();
    if (!rActor) return LuaTypeError("Actor_SwapWeaponsWith");
    // The argument is the other actor's entity id. An id that does not lead to an actor leaves
    // both weapons where they are.
    rActor->SwapWeaponsWith(LuaArgInt(L, 1));
    return 0;
}

int Hook_Actor_PushWeapon(lua_State*)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return 0;
    Actor* rActor = ActiveActor();
    InventoryItem* rWeapon = rActor ? rActor->GetWeapon() : nullptr;
    // Something is pushed even when there is no actor or no weapon, so the script can pop
    // afterwards in every case. Without a weapon the active object is empty, which the script can
    // test.
    if (rWeapon) rLibrary->PushActiveEntity(rWeapon);
    else rLibrary->PushActiveEntity();
    return 0;
}

// --- Actor_SetProperty ------------------------------------------------------------------

int Set_FleeCost(lua_State* L, void*)
{
    // Writes a static value shared by all actors, which is why this handler sits in the global
    // table and ignores its subject. Index 2 is the first value, since index 1 holds the property
    // name.
    Actor::xBaseFleeCost = LuaArgInt(L, 2);
    return 0;
}

int Set_Name(lua_State* L, void* pSubject)
{
    const char* rName = LuaArgString(L, 2);
    // A null name is refused before anything changes, so the actor and the entity manager keep the
    // same name.
    if (!rName) return 0;
    AsActor(pSubject)->SetName(rName);
    // The manager's list carries its own entry names, and Actor_ExistsWithName compares those, not
    // the actor's. Without this step the actor would still be found under its old name.
    if (EntityManager* rEntities = EntityManager::Fetch()) rEntities->RenamePointer(rName, AsActor(pSubject));
    return 0;
}

int Set_Health(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetHealth(LuaArgInt(L, 2));
    return 0;
}

int Set_HealthBypass(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetHealthBypass(LuaArgInt(L, 2));
    return 0;
}

int Set_Willpower(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetWillPower(LuaArgInt(L, 2));
    return 0;
}

int Set_Stamina(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetStamina(LuaArgInt(L, 2));
    return 0;
}

int Set_Team(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetTeam(LuaArgInt(L, 2));
    return 0;
}

int Set_Description(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetDescription(LuaArgString(L, 2));
    return 0;
}

int Set_CurrentRoom(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetRoomByName(LuaArgString(L, 2));
    return 0;
}

int Set_PlayerControlled(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetPlayerControl(LuaArgBool(L, 2));
    return 0;
}

int Set_IgnoresItems(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetIgnoresItems(LuaArgBool(L, 2));
    return 0;
}

int Set_RenderType(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetRenderFlag(LuaArgInt(L, 2));
    return 0;
}

int Set_Color(lua_State* L, void* pSubject)
{
    // Alpha starts at 1, so a colour given without it is opaque. With four arguments tCount is 3:
    // stack positions 2, 3 and 4 fill red, green and blue, and tParts[3] stays 1. With five
    // arguments position 5 replaces it.
    float tParts[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    const int tCount = lua_gettop(L) - 1;
    for (int i = 0; i < tCount && i < 4; i++)
        if (!script_numbers::ReadFiniteFloat(L, i + 2, "Actor_SetProperty", "Color", tParts[i])) return 0;
    // Reached only when each given part was read as a finite number, so a bad value leaves the old
    // colour whole.
    AsActor(pSubject)->SetLocalColor(KestrelColor::MapRGBAF(tParts[0], tParts[1], tParts[2], tParts[3]));
    return 0;
}

int Set_AIScript(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetAIScript(LuaArgString(L, 2));
    return 0;
}

int Set_OverrideScript(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetOverrideScript(LuaArgString(L, 2));
    return 0;
}

int Set_WakeupScript(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetWakeupScript(LuaArgString(L, 2));
    return 0;
}

int Set_Instruction(lua_State* L, void*)
{
    // The subject is not used, since the instruction is shared static state. As the row is in the
    // actor table, the call still needs an active actor.
    Actor::xInstruction = LuaArgInt(L, 2);
    return 0;
}

int Set_InstructionString(lua_State* L, void*)
{
    Actor::xInstruction = Actor::GetInstructionFromString(LuaArgString(L, 2));
    return 0;
}

int Set_AppendInstruction(lua_State* L, void* pSubject)
{
    // Adds to this actor's own instructions, whereas the Instruction property overwrites the
    // shared xInstruction.
    AsActor(pSubject)->AppendInstruction(LuaArgInt(L, 2));
    return 0;
}

int Set_AppendInstructionString(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->AppendInstructionS(LuaArgString(L, 2));
    return 0;
}

int Set_Image(lua_State* L, void* pSubject)
{
    // Takes two strings after the property name, which is why its table row asks for three
    // arguments.
    AsActor(pSubject)->RegisterImageS(LuaArgString(L, 2), LuaArgString(L, 3));
    return 0;
}

int Set_ActiveImageRef(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetActiveImageS(LuaArgString(L, 2));
    return 0;
}

int Set_ActiveImageDL(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetActiveImageDL(LuaArgString(L, 2));
    return 0;
}

int Set_StatMaxes(lua_State* L, void* pSubject)
{
    CombatStats tStats;
    // The structure is cleared before Set fills it, so no field can reach the actor with an
    // indeterminate value.
    tStats.Clear();
    // Six numbers from stack positions 2 to 7. Together with the property name that makes the
    // seven arguments the table row demands, so no position is missing here.
    tStats.Set(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5), LuaArgInt(L, 6), LuaArgInt(L, 7));
    AsActor(pSubject)->SetCombatStatistics(tStats);
    return 0;
}

int Set_PersistsWhenDowned(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetPersistFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_RecoversToFull(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetRecoverToFullFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_ScoreForKill(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetScoreForKill(LuaArgInt(L, 2));
    return 0;
}

int Set_RemoveStunned(lua_State*, void* pSubject)
{
    // Takes no value: naming the property is the whole command, so its row asks for one argument.
    AsActor(pSubject)->Revive(true);
    return 0;
}

int Set_RequiresStamina(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetFleeingFlag(LuaArgBool(L, 2));
    return 0;
}

int Set_WipeInstructions(lua_State*, void* pSubject)
{
    AsActor(pSubject)->WipeInstructions();
    return 0;
}

int Set_PlayerAttackPhrase(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetAsPlayerAttackPhrase(LuaArgString(L, 2));
    return 0;
}

int Set_EnemyAttackPhrase(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetAsEnemyAttackPhrase(LuaArgString(L, 2));
    return 0;
}

int Set_NeutralAttackPhrase(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetAsNeutralAttackPhrase(LuaArgString(L, 2));
    return 0;
}

int Set_ObscuredBy(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->AddObscurer(LuaArgInt(L, 2));
    return 0;
}

int Set_NotObscuredBy(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->RemoveObscurer(LuaArgInt(L, 2));
    return 0;
}

int Set_Bane(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->AddBane(LuaArgString(L, 2));
    return 0;
}

int Set_MovementRestriction(lua_State* L, void* pSubject)
{
    AsActor(pSubject)->SetMovementRestriction(LuaArgBool(L, 2));
    return 0;
}

int Set_ResetWillpowerRegeneration(lua_State*, void* pSubject)
{
    AsActor(pSubject)->ResetWillpowerRegen();
    return 0;
}

int Set_GiveItem(lua_State* L, void* pSubject)
{
    // The string names an item prototype. Through ReceiveItem a consumable goes to the store,
    // while a weapon or armour is equipped at once and the old one is stored or dropped.
    AsActor(pSubject)->ReceiveClonedItem(LuaArgString(L, 2));
    return 0;
}

int Set_LoseItem(lua_State* L, void* pSubject)
{
    // The word WEAPON removes the equipped weapon; any other string names an item in the store.
    // The item is discarded, not left in the room.
    AsActor(pSubject)->LoseItem(LuaArgString(L, 2));
    return 0;
}

// Answered whatever the active object is.
const LuaPropertyTable& GetSetGlobalTable()
{
    // The table is a function-local static, built on the first call and reused after that. Its
    // handler is run with a null subject.
    static const LuaPropertyTable xTable("Actor_SetProperty", { { "Flee Cost", 2, Set_FleeCost } });
    return xTable;
}

const LuaPropertyTable& GetSetTable()
{
    // Each row holds the property name, the number of arguments counting that name, and the
    // handler. Handlers read fixed stack positions, so a row's count must match what its handler
    // reads. A property with an optional value needs a row for each count, as Color has for 4 and
    // 5.
    static const LuaPropertyTable xTable("Actor_SetProperty",
                                         {
                                             { "Name", 2, Set_Name },
                                             { "Health", 2, Set_Health },
                                             { "Health Bypass", 2, Set_HealthBypass },
                                             { "Willpower", 2, Set_Willpower },
                                             { "Stamina", 2, Set_Stamina },
                                             { "Team", 2, Set_Team },
                                             { "Description", 2, Set_Description },
                                             { "CurrentRoom", 2, Set_CurrentRoom },
                                             { "PlayerControlled", 2, Set_PlayerControlled },
                                             { "IgnoresItems", 2, Set_IgnoresItems },
                                             { "RenderType", 2, Set_RenderType },
                                             { "Color", 4, Set_Color },
                                             { "Color", 5, Set_Color },
                                             { "AIScript", 2, Set_AIScript },
                                             { "OverrideScript", 2, Set_OverrideScript },
                                             { "WakeupScript", 2, Set_WakeupScript },
                                             { "Instruction", 2, Set_Instruction },
                                             { "Instruction String", 2, Set_InstructionString },
                                             { "Append Instruction", 2, Set_AppendInstruction },
                                             { "Append Instruction String", 2, Set_AppendInstructionString },
                                             { "Image", 3, Set_Image },
                                             { "ActiveImage Ref", 2, Set_ActiveImageRef },
                                             { "ActiveImage DL", 2, Set_ActiveImageDL },
                                             { "StatMaxes", 7, Set_StatMaxes },
                                             { "PersistsWhenDowned", 2, Set_PersistsWhenDowned },
                                             { "RecoversToFull", 2, Set_RecoversToFull },
                                             { "ScoreForKill", 2, Set_ScoreForKill },
                                             { "RemoveStunned", 1, Set_RemoveStunned },
                                             { "RequiresStamina", 2, Set_RequiresStamina },
                                             { "Wipe Instructions", 1, Set_WipeInstructions },
                                             { "AsPlayerAttackPhrase", 2, Set_PlayerAttackPhrase },
                                             { "AsEnemyAttackPhrase", 2, Set_EnemyAttackPhrase },
                                             { "AsNeutralAttackPhrase", 2, Set_NeutralAttackPhrase },
                                             { "ObscuredBy", 2, Set_ObscuredBy },
                                             { "NotObscuredBy", 2, Set_NotObscuredBy },
                                             { "Bane", 2, Set_Bane },
                                             { "MovementRestriction", 2, Set_MovementRestriction },
                                             { "ResetWillpowerRegeneration", 1, Set_ResetWillpowerRegeneration },
                                             { "Give Item", 2, Set_GiveItem },
                                             { "Lose Item", 2, Set_LoseItem },
                                         });
    return xTable;
}

int Hook_Actor_SetProperty(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("Actor_SetProperty");
    // The type is tested first because lua_tostring turns a number into a string in place on the
    // stack, which would change the argument for the code that follows.
    if (lua_type(L, 1) == LUA_TSTRING) {
        // Global properties are tried before the active object is looked at, so they work when
        // none is set. Name and count must both fit: "Flee Cost" with one argument is not found
        // here and goes on to the actor path.
        if (const LuaPropertyTable::Row* rRow = GetSetGlobalTable().Find(lua_tostring(L, 1), tArgs))
            return rRow->mHandler(L, nullptr);
    }
    Actor* rActor = ActiveActor();
    if (!rActor) return LuaTypeError("Actor_SetProperty");
    // Dispatch hands rActor to the handler as an untyped pointer, which AsActor turns back into an
    // Actor*.
    return GetSetTable().Dispatch(L, rActor);
}

// --- Actor_GetProperty ------------------------------------------------------------------

int PushInt(lua_State* L, int pValue)
{
    // The returned 1 tells Lua how many results are on the stack. The getters return it unchanged,
    // so each gives exactly one value.
    lua_pushinteger(L, pValue);
    return 1;
}

int PushBool(lua_State* L, bool pValue)
{
    lua_pushboolean(L, pValue);
    return 1;
}

int PushText(lua_State* L, const char* pText)
{
    // Null becomes an empty string, because lua_pushstring would push nil for it and a script
    // joining strings would then fail. Lua makes its own copy, so the caller keeps its buffer.
    lua_pushstring(L, pText ? pText : "");
    return 1;
}

// Both print switches are static members, so these two getters ignore their subject, which is null
// when they run from the global table.
int Get_PrintCombatRolls(lua_State* L, void*) { return PushBool(L, Actor::xPrintCombatRolls); }
int Get_PrintPaddingLines(lua_State* L, void*) { return PushBool(L, Actor::xPrintPaddingLines); }
int Get_Name(lua_State* L, void* pSubject) { return PushText(L, AsActor(pSubject)->GetName()); }
int Get_Team(lua_State* L, void* pSubject) { return PushInt(L, AsActor(pSubject)->GetTeam()); }
int Get_Description(lua_State* L, void* pSubject) { return PushText(L, AsActor(pSubject)->GetDescription()); }

int Get_CurrentRoom(lua_State* L, void* pSubject)
{
    const MirefellRoom* rRoom = AsActor(pSubject)->GetCurrentRoom();
    // An actor without a room, or in a room without a name, gives the text "Null" and not nil.
    // Scripts must compare with that string.
    return PushText(L, (rRoom && rRoom->GetName()) ? rRoom->GetName() : "Null");
}

int Get_IsPlayerInRoom(lua_State* L, void* pSubject)
{
    const Actor* rActor = AsActor(pSubject);
    // The player's own actor answers true before its room is looked at, so it does so even when it
    // has no room.
    if (rActor->IsPlayerControlled()) return PushBool(L, true);
    const MirefellRoom* rRoom = rActor->GetCurrentRoom();
    return PushBool(L, rRoom && rRoom->IsPlayerPresent());
}

int Get_IsPlayerControlled(lua_State* L, void* pSubject) { return PushBool(L, AsActor(pSubject)->IsPlayerControlled()); }
int Get_Persists(lua_State* L, void* pSubject) { return PushBool(L, AsActor(pSubject)->PersistsThroughKnockout()); }
int Get_Health(lua_State* L, void* pSubject) { return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mHealth); }
int Get_MaxHealth(lua_State* L, void* pSubject) { return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mHealthMax); }
int Get_Willpower(lua_State* L, void* pSubject) { return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mWillpower); }
int Get_MaxWillpower(lua_State* L, void* pSubject)
{
    return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mWillpowerMax);
}
int Get_Stamina(lua_State* L, void* pSubject) { return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mStamina); }
int Get_MaxStamina(lua_State* L, void* pSubject)
{
    return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mStaminaMax);
}
// The base values come from the actor's combat statistics. What the weapon adds is read separately
// through the Weapon Boost properties.
int Get_BaseAttack(lua_State* L, void* pSubject) { return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mAttack); }
int Get_BaseAccuracy(lua_State* L, void* pSubject)
{
    return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mAccuracy);
}
int Get_BaseDefense(lua_State* L, void* pSubject) { return PushInt(L, AsActor(pSubject)->GetCombatStatistics().mDefence); }
int Get_HasWeapon(lua_State* L, void* pSubject) { return PushBool(L, AsActor(pSubject)->GetWeapon() != nullptr); }

int Get_WeaponAttackBoost(lua_State* L, void* pSubject)
{
    const InventoryItem* rWeapon = AsActor(pSubject)->GetWeapon();
    // An unarmed actor gives 0, so a script can add the boost without asking for Has Weapon first.
    // The accuracy and defence getters do the same.
    return PushInt(L, rWeapon ? rWeapon->GetAttackPower() : 0);
}

int Get_WeaponAccuracyBoost(lua_State* L, void* pSubject)
{
    const InventoryItem* rWeapon = AsActor(pSubject)->GetWeapon();
    return PushInt(L, rWeapon ? rWeapon->GetAccuracyBonus() : 0);
}

int Get_WeaponDefenseBoost(lua_State* L, void* pSubject)
{
    const InventoryItem* rWeapon = AsActor(pSubject)->GetWeapon();
    return PushInt(L, rWeapon ? rWeapon->GetDefensePower() : 0);
}

int Get_IsStunned(lua_State* L, void* pSubject) { return PushBool(L, AsActor(pSubject)->IsStunned()); }
int Get_IsControlled(lua_State* L, void* pSubject) { return PushBool(L, AsActor(pSubject)->IsControlled()); }
// Only the store is counted. An equipped weapon or armour is kept outside it and does not add to
// the number.
int Get_ItemCount(lua_State* L, void* pSubject) { return PushInt(L, AsActor(pSubject)->GetItemCount(LuaArgString(L, 2))); }

int Get_WeaponTier(lua_State* L, void* pSubject)
{
    const InventoryItem* rWeapon = AsActor(pSubject)->GetWeapon();
    // No weapon is reported as -1, which keeps it apart from a weapon whose tier is 0.
    return PushInt(L, rWeapon ? rWeapon->GetItemTier() : -1);
}

int Get_InstructionToPathTo(lua_State* L, void* pSubject)
{
    // The instruction is returned as a number and not stored by this handler, so the script itself
    // decides whether to issue it.
    return PushInt(L, AsActor(pSubject)->GetInstructionForMoveTo(LuaArgString(L, 2)));
}

int Get_ResolvedAttackPhrase(lua_State* L, void* pSubject)
{
    const Actor* rVictim = ActorByID(LuaArgInt(L, 2));
    // A bad victim id produces an error text in place of the phrase, so the script still receives
    // a string.
    if (!rVictim) return PushText(L, "Error: Victim was invalid.");
    // The phrase comes back in a buffer that this function owns and must release with free. That
    // is done only after PushText, when Lua has its own copy. A null phrase passes through both
    // calls without harm.
    char* tPhrase = AsActor(pSubject)->AssembleAttackPhrase(rVictim);
    PushText(L, tPhrase);
    free(tPhrase);
    return 1;
}

int Get_OverrideScript(lua_State* L, void* pSubject)
{
    const char* rPath = AsActor(pSubject)->GetOverrideScript();
    // Here a missing path is nil, unlike in the getters that use PushText. Lua treats an empty
    // string as true, so only nil lets a script test plainly whether an override is set.
    if (rPath) lua_pushstring(L, rPath);
    else lua_pushnil(L);
    return 1;
}

int Get_IsObscured(lua_State* L, void* pSubject) { return PushBool(L, AsActor(pSubject)->IsObscured()); }
int Get_IsObscuredBy(lua_State* L, void* pSubject) { return PushBool(L, AsActor(pSubject)->IsObscuredBy(LuaArgInt(L, 2))); }

const LuaPropertyTable& GetGetGlobalTable()
{
    // These rows are tried before any actor is looked up, so their handlers must not use the
    // subject they are given.
    static const LuaPropertyTable xTable("Actor_GetProperty", {
                                                                  { "Print Combat Rolls", 1, Get_PrintCombatRolls },
                                                                  { "Print Padding Lines", 1, Get_PrintPaddingLines },
                                                              });
    return xTable;
}

const LuaPropertyTable& GetGetTable()
{
    // Most rows take only the property name. Those with a count of 2 read one more value from
    // stack position 2, such as an item name or an entity id.
    static const LuaPropertyTable xTable("Actor_GetProperty",
                                         {
                                             { "Name", 1, Get_Name },
                                             { "Team", 1, Get_Team },
                                             { "Description", 1, Get_Description },
                                             { "CurrentRoom", 1, Get_CurrentRoom },
                                             { "Is Player In Room", 1, Get_IsPlayerInRoom },
                                             { "IsPlayerControlled", 1, Get_IsPlayerControlled },
                                             { "Persists When Knocked Out", 1, Get_Persists },
                                             { "Health", 1, Get_Health },
                                             { "MaxHealth", 1, Get_MaxHealth },
                                             { "Willpower", 1, Get_Willpower },
                                             { "MaxWillpower", 1, Get_MaxWillpower },
                                             { "Stamina", 1, Get_Stamina },
                                             { "MaxStamina", 1, Get_MaxStamina },
                                             { "Base Attack", 1, Get_BaseAttack },
                                             { "Base Accuracy", 1, Get_BaseAccuracy },
                                             { "Base Defense", 1, Get_BaseDefense },
                                             { "Has Weapon", 1, Get_HasWeapon },
                                             { "Weapon Attack Boost", 1, Get_WeaponAttackBoost },
                                             { "Weapon Accuracy Boost", 1, Get_WeaponAccuracyBoost },
                                             { "Weapon Defense Boost", 1, Get_WeaponDefenseBoost },
                                             { "IsStunned", 1, Get_IsStunned },
                                             { "IsControlled", 1, Get_IsControlled },
                                             { "ItemCount", 2, Get_ItemCount },
                                             { "Weapon Tier", 1, Get_WeaponTier },
                                             { "Instruction To Path To", 2, Get_InstructionToPathTo },
                                             { "Resolved Attack Phrase", 2, Get_ResolvedAttackPhrase },
                                             { "OverrideScript", 1, Get_OverrideScript },
                                             { "IsObscured", 1, Get_IsObscured },
                                             { "IsObscuredBy", 2, Get_IsObscuredBy },
                                         });
    return xTable;
}

int Hook_Actor_GetProperty(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("Actor_GetProperty");
    if (lua_type(L, 1) == LUA_TSTRING) {
        // The order is the same as in Actor_SetProperty: the global rows come first, so the print
        // switches can be read with no active object.
        if (const LuaPropertyTable::Row* rRow = GetGetGlobalTable().Find(lua_tostring(L, 1), tArgs))
            return rRow->mHandler(L, nullptr);
    }
    // Reading uses the exact type comparison, while writing goes through IsActiveValid. An object
    // that merely answers to the actor's type code can therefore be accepted by Actor_SetProperty
    // and refused here.
    Actor* rActor = ActiveActorExact();
    if (!rActor) return LuaTypeError("Actor_GetProperty");
    return GetGetTable().Dispatch(L, rActor);
}

// Pairs the name a script calls with its function. The pair of nulls marks the end of the list, so
// new entries belong above it.
const LuaFunctionEntry cxFunctions[] = {
    { "Actor_Spawn", Hook_Actor_Spawn },
    { "Actor_ExistsWithName", Hook_Actor_ExistsWithName },
    { "Actor_PathTo", Hook_Actor_PathTo },
    { "Actor_SetProperty", Hook_Actor_SetProperty },
    { "Actor_GetProperty", Hook_Actor_GetProperty },
    { "Actor_FlagTurnComplete", Hook_Actor_FlagTurnComplete },
    { "Actor_PrintMessage", Hook_Actor_PrintMessage },
    { "Actor_IsXHostileToY", Hook_Actor_IsXHostileToY },
    { "Actor_PickUpItem", Hook_Actor_PickUpItem },
    { "Actor_UseItem", Hook_Actor_UseItem },
    { "Actor_DropEverything", Hook_Actor_DropEverything },
    { "Actor_TripWakeup", Hook_Actor_TripWakeup },
    { "Actor_OverridePortrait", Hook_Actor_OverridePortrait },
    { "Actor_GetBaneAgainst", Hook_Actor_GetBaneAgainst },
    { "Actor_SwapWeaponsWith", Hook_Actor_SwapWeaponsWith },
    { "Actor_PushWeapon", Hook_Actor_PushWeapon },
    { nullptr, nullptr },
};

} // namespace

void Actor::HookToLuaState(lua_State* pLuaState)
{
    // Must run for a Lua state before any script in it calls an Actor_ function. The hooks have
    // internal linkage, so this table is how they become reachable from outside.
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
