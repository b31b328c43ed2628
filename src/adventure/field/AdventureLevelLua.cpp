// Script functions of the adventure level (AL_): creating it, reading its map,
// its two property tables, transitions, removals, ignore pulses and script objects.
// They act on the active adventure level, not on the active object.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/AdventureLight.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "minigames/dance/DAvaVurovGame.h"
#include "minigames/running/RunningMinigame.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace
{
using Row = LuaPropertyTable::Row;

// Connects the AL_ script functions to AdventureLevel. The two property functions go through
// DispatchSplit, which looks for a static row first and then for a level row; a row pairs a key
// and an argument count with a handler. Argument 1 is the key and is included in the count, so a
// handler's own values start at argument 2, and its return value is the number of results it
// pushed. Static rows get a null subject and use only static members; level rows get the active
// level, cast back from the void pointer. The other hooks check arguments and level themselves.
AdventureLevel* Level(void* pSubject)
{
    return static_cast<AdventureLevel*>(pSubject);
}

// The result can be null, so code that needs a text tests it before use.
const char* Str(lua_State* L, int pIndex)
{
    return LuaArgString(L, pIndex);
}

int Int(lua_State* L, int pIndex)
{
    return LuaArgInt(L, pIndex);
}

float Num(lua_State* L, int pIndex)
{
    return LuaArgFloat(L, pIndex);
}

bool Bool(lua_State* L, int pIndex)
{
    return LuaArgBool(L, pIndex);
}

// A null pointer reaches the script as nil, so an unset value can be told apart from an actual
// text.
void PushOptionalString(lua_State* L, const char* pText)
{
    if (pText) lua_pushstring(L, pText);
    else lua_pushnil(L);
}

// ---- AL_GetProperty ----

const LuaPropertyTable& GetStaticTable()
{
    // Built on the first call and reused afterwards. These rows read static members, so they
    // answer even before a level has been created.
    static const LuaPropertyTable cxTable("AL_GetProperty", {
        { "Last Save", 1, [](lua_State* L, void*) { PushOptionalString(L, AdventureLevel::xLastSavePoint); return 1; } },
        { "Switch State", 1, [](lua_State* L, void*) { lua_pushboolean(L, AdventureLevel::xIsSwitchUp); return 1; } },
        { "Music", 1, [](lua_State* L, void*) { PushOptionalString(L, AdventureLevel::xLevelMusic); return 1; } },
    });
    return cxTable;
}

// Queries on the active level. Handlers may use the subject without a test, because DispatchSplit
// gives up before this table when there is no level.
const LuaPropertyTable& GetLevelTable()
{
    static const LuaPropertyTable cxTable("AL_GetProperty", {
        { "Name", 1, [](lua_State* L, void* p) { PushOptionalString(L, Level(p)->GetName()); return 1; } },
        { "Is Door Open", 2, [](lua_State* L, void* p) { lua_pushboolean(L, Level(p)->IsDoorOpen(Str(L, 2))); return 1; } },
        { "Player Start", 1,
          [](lua_State* L, void* p) {
              // The start position goes out as two integers, so each coordinate is truncated
              // before it is pushed.
              lua_pushinteger(L, AdventureLevel::TruncateMapCoordinate(Level(p)->GetPlayerStartX()));
              lua_pushinteger(L, AdventureLevel::TruncateMapCoordinate(Level(p)->GetPlayerStartY()));
              // Must equal the number of values pushed above, or Lua would hand the script the
              // wrong results.
              return 2;
          } },
        { "Is Character Following", 2,
          [](lua_State* L, void* p) { lua_pushboolean(L, Level(p)->IsCharacterInWorldParty(Str(L, 2))); return 1; } },
        { "Party Leader Name", 1,
          [](lua_State* L, void* p) {
              const TilemapActor* rPlayer = Level(p)->LocatePlayerActor();
              // No player actor, or one without a name, is reported as the text "Null", so the
              // script gets a string in every case, unlike "Name", which can give nil.
              lua_pushstring(L, rPlayer && rPlayer->GetName() ? rPlayer->GetName() : "Null");
              return 1;
          } },
        { "Follower Name", 2,
          [](lua_State* L, void* p) {
              const TilemapActor* rFollower = Level(p)->LocateFollowingActor(Int(L, 2));
              // Follows the rule for the party leader: a follower number that nobody fills gives
              // the text "Null", which a script can use to end a loop over followers.
              lua_pushstring(L, rFollower && rFollower->GetName() ? rFollower->GetName() : "Null");
              return 1;
          } },
        { "Last Chest Position", 1,
          [](lua_State* L, void* p) {
              // Pushed as Lua numbers with no truncation, in contrast to "Player Start".
              lua_pushnumber(L, Level(p)->GetLastChestX());
              lua_pushnumber(L, Level(p)->GetLastChestY());
              return 2;
          } },
        { "Exit Exists", 2, [](lua_State* L, void* p) { lua_pushboolean(L, Level(p)->DoesExitExist(Str(L, 2))); return 1; } },
    });
    return cxTable;
}

// ---- AL_SetProperty ----

void FreeRemappings()
{
    // The total must be the length of both arrays, since it alone bounds this loop. Slots that
    // were never filled hold null, which free accepts.
    for (int i = 0; i < AdventureLevel::xRemappingsTotal; i++) {
        if (AdventureLevel::xRemappingsCheck) free(AdventureLevel::xRemappingsCheck[i]);
        if (AdventureLevel::xRemappingsResult) free(AdventureLevel::xRemappingsResult[i]);
    }
    free(AdventureLevel::xRemappingsCheck);
    free(AdventureLevel::xRemappingsResult);
    // Clearing the pointers and the total together makes a second call harmless, and leaves
    // SetRemapping with no slot it would accept.
    AdventureLevel::xRemappingsCheck = nullptr;
    AdventureLevel::xRemappingsResult = nullptr;
    AdventureLevel::xRemappingsTotal = 0;
}

// Starts a new remapping list of the given length. The old list goes first, so a count of zero or
// less serves to clear it.
int SetRemappingsTotal(lua_State* L, void*)
{
    FreeRemappings();
    const int tCount = Int(L, 2);
    if (tCount <= 0) return 0;
    // Zeroed memory is needed: FreeRemappings passes every slot to free, whether it was filled or
    // not.
    char** nCheck = static_cast<char**>(calloc(static_cast<size_t>(tCount), sizeof(char*)));
    char** nResult = static_cast<char**>(calloc(static_cast<size_t>(tCount), sizeof(char*)));
    // Either allocation may have failed, and freeing a null pointer does nothing, so one branch
    // covers both. The statics remain empty, as FreeRemappings left them.
    if (!nCheck || !nResult) {
        free(nCheck);
        free(nResult);
        return 0;
    }
    // Published only when both arrays exist, so a total above zero means that both can be indexed
    // up to it.
    AdventureLevel::xRemappingsCheck = nCheck;
    AdventureLevel::xRemappingsResult = nResult;
    AdventureLevel::xRemappingsTotal = tCount;
    return 0;
}

// Fills one pair of an existing list. "Remappings Total" has to come first: with a total of 3,
// slots 0, 1 and 2 are accepted and others are ignored without a message.
int SetRemapping(lua_State* L, void*)
{
    const int tSlot = Int(L, 2);
    if (tSlot < 0 || tSlot >= AdventureLevel::xRemappingsTotal) return 0;
    // The text to check and its result are tied together only by having the same slot number in
    // the two arrays.
    ResetString(AdventureLevel::xRemappingsCheck[tSlot], Str(L, 3));
    ResetString(AdventureLevel::xRemappingsResult[tSlot], Str(L, 4));
    return 0;
}

// A non-finite intensity would stall the mixer's ramp, so it is refused.
bool FiniteIntensity(float pValue)
{
    // False for NaN and for both infinities. The message is printed here, so callers only need to
    // leave their value alone.
    if (std::isfinite(pValue)) return true;
    DebugManager::ForcePrint("Error setting mandated music intensity: Intensity is not a finite number.\n");
    return false;
}

// Names one music layer. The slot is checked against the array's capacity, not the running track
// count, so names can be set before "Total Layering Tracks".
int SetLayeredTrackName(lua_State* L, void*)
{
    const int tSlot = Int(L, 2);
    if (tSlot < 0 || tSlot >= AdventureLevel::cxLayerTracks) {
        DebugManager::ForcePrint("Error setting layered track name: Slot %i is out of range.\n", tSlot);
        return 0;
    }
    // Names live in fixed buffers, not heap strings, so the buffer length is passed along and
    // ResetString is not used here.
    AdventureLevel::CopyField(AdventureLevel::xLayerNames[tSlot], AdventureLevel::cxLayerNameLen, Str(L, 3), "Layered track name", "AL_SetProperty");
    return 0;
}

// Sets one cell of a table with a row for each track and a column for each intensity. A track
// therefore needs one call for each intensity level it should react to.
int SetLayeredTrackVolume(lua_State* L, void*)
{
    const int tSlot = Int(L, 2);
    const int tIntensity = Int(L, 3);
    // Both indices go straight into a plain array, so each is checked at its lower and upper end
    // before the write.
    if (tSlot < 0 || tSlot >= AdventureLevel::cxLayerTracks) {
        DebugManager::ForcePrint("Error setting layered track volume: Slot %i is out of range.\n", tSlot);
        return 0;
    }
    if (tIntensity < 0 || tIntensity >= AdventureLevel::cxIntensities) {
        DebugManager::ForcePrint("Error setting layered track intensity: Intensity %i is out of range.\n", tIntensity);
        return 0;
    }
    const float tVolume = Num(L, 4);
    // A refused volume leaves the cell's earlier value in place.
    if (!std::isfinite(tVolume)) {
        DebugManager::ForcePrint("Error setting layered track volume: Volume is not a finite number.\n");
        return 0;
    }
    // Any finite value is stored as given; nothing is clamped at this point.
    AdventureLevel::xLayerVolumes[tSlot][tIntensity] = tVolume;
    return 0;
}

// Settings that belong to no single level. Because their handlers ignore the subject, scripts can
// set paths, music and remappings before AL_Create has run.
const LuaPropertyTable& SetStaticTable()
{
    static const LuaPropertyTable cxTable("AL_SetProperty", {
        { "Root Path", 2, [](lua_State* L, void*) { ResetString(AdventureLevel::xRootPath, Str(L, 2)); return 0; } },
        { "Item Path", 2, [](lua_State* L, void*) { ResetString(AdventureLevel::xItemListPath, Str(L, 2)); return 0; } },
        { "Item Image Path", 2, [](lua_State* L, void*) { ResetString(AdventureLevel::xItemImageListPath, Str(L, 2)); return 0; } },
        { "Catalyst Path", 2, [](lua_State* L, void*) { ResetString(AdventureLevel::xCatalystHandlerPath, Str(L, 2)); return 0; } },
        { "Trigger Handled Update", 1, [](lua_State*, void*) { AdventureLevel::xTriggerHandledUpdate = true; return 0; } },
        { "Switch Handled Update", 1, [](lua_State*, void*) { AdventureLevel::xExaminationDidSomething = true; return 0; } },
        { "Last Save Point", 2, [](lua_State* L, void*) { ResetString(AdventureLevel::xLastSavePoint, Str(L, 2)); return 0; } },
        { "Music", 2,
          [](lua_State* L, void*) {
              const char* tName = Str(L, 2);
              // The second argument is true only for the name "NullSlow", in any letter case. The
              // name is tested first because strcasecmp must not be given a null pointer.
              AdventureLevel::SetMusic(tName, tName && !strcasecmp(tName, "NullSlow"));
              return 0;
          } },
        { "Remappings Total", 2, SetRemappingsTotal },
        { "Remapping", 4, SetRemapping },
        // The list outlives levels: a new game or a loaded save wipes it with no map built yet.
        { "Wipe Destroyed Enemies", 1, [](lua_State*, void*) { AdventureLevel::WipeDestroyedEnemies(); return 0; } },
        { "Ambient Light Boost", 2, [](lua_State* L, void*) { AdventureLevel::SetLightBoost(Num(L, 2)); return 0; } },
        { "Mandated Music Intensity", 2,
          [](lua_State* L, void*) {
              // Argument 2 is read once for the check and once for the store; a refused value
              // leaves the current mandate as it was.
              if (FiniteIntensity(Num(L, 2))) AdventureLevel::xScriptMandatedIntensity = Num(L, 2);
              return 0;
          } },
        { "Mandated Music Intensity Now", 2,
          [](lua_State* L, void*) {
              // Returns before either static is touched, so a bad value can't raise the flag on
              // its own.
              if (!FiniteIntensity(Num(L, 2))) return 0;
              AdventureLevel::xScriptMandatedIntensity = Num(L, 2);
              // This flag is the only difference from "Mandated Music Intensity", which sets the
              // value and nothing else.
              AdventureLevel::xScriptMandateIntensityNow = true;
              return 0;
          } },
        { "Layered Track Routing Path", 2, [](lua_State* L, void*) { ResetString(AdventureLevel::xLayerResolverPath, Str(L, 2)); return 0; } },
        { "Is Layering Music", 2, [](lua_State* L, void*) { AdventureLevel::xIsLayeringMusic = Bool(L, 2); return 0; } },
        { "Is Combat Max Intensity", 2, [](lua_State* L, void*) { AdventureLevel::xIsCombatMaxIntensity = Bool(L, 2); return 0; } },
        { "Total Layering Tracks", 2,
          [](lua_State* L, void*) {
              int tCount = Int(L, 2);
              // The count is held between 1 and cxLayerTracks instead of being refused: 0 becomes
              // 1, and anything past the capacity becomes the capacity.
              if (tCount < 1) tCount = 1;
              if (tCount > AdventureLevel::cxLayerTracks) tCount = AdventureLevel::cxLayerTracks;
              AdventureLevel::xCurrentlyRunningTracks = tCount;
              return 0;
          } },
        { "Layered Track Name", 3, SetLayeredTrackName },
        { "Layered Track Volume At Intensity", 4, SetLayeredTrackVolume },
    });
    return cxTable;
}

// Serves both "Activate Fade" rows. Arguments 5 to 8 are the start colour and 9 to 12 the end
// colour, each as red, green, blue and alpha. ActivateScriptFade takes the colours between
// arguments 2 and 3, so the script order differs from the call order.
int SetActivateFade(lua_State* L, void* p)
{
    const KestrelColor tStart = KestrelColor::MapRGBAF(Num(L, 5), Num(L, 6), Num(L, 7), Num(L, 8));
    const KestrelColor tEnd = KestrelColor::MapRGBAF(Num(L, 9), Num(L, 10), Num(L, 11), Num(L, 12));
    Level(p)->ActivateScriptFade(Int(L, 2), tStart, tEnd, Int(L, 3), Bool(L, 4));
    // Only the longer row has an argument 13. The 12-argument form leaves the blending choice to
    // whatever ActivateScriptFade set or kept.
    if (lua_gettop(L) == 13) Level(p)->SetAlternateBlending(Bool(L, 13));
    return 0;
}

// Creates a light and gives it to the level, which holds it from then on; nothing here deletes it.
int SetRegisterRadialLight(lua_State* L, void* p)
{
    AdventureLight* nLight = new AdventureLight();
    // RegisterLight receives no separate name, so the light must carry its own beforehand. Later
    // calls such as "Enable Light" find it by name.
    nLight->SetName(Str(L, 2));
    nLight->SetPosition(Num(L, 3), Num(L, 4));
    nLight->SetRadial(Num(L, 5));
    Level(p)->RegisterLight(nLight);
    return 0;
}

// The game is fully set up before the level receives it, so the level never holds a half-built
// one. Keep the order: construct, images, level, activation, holding pattern.
int SetActivateRunningMinigame(lua_State*, void* p)
{
    RunningMinigame* nGame = new RunningMinigame();
    nGame->Construct();
    nGame->AssemblePlayerImages();
    nGame->GenerateLevel();
    nGame->Activate();
    // Set after Activate, so the game is handed over active but already in its holding pattern.
    nGame->SetHoldingPattern(true);
    Level(p)->ReceiveRunningMinigame(nGame);
    return 0;
}

// Commands for the active level; none returns a value. Some keys, such as "Add Examinable" and
// "Reposition Party", have two rows that differ only in argument count, so a new form of a key
// needs a count not yet used for it.
const LuaPropertyTable& SetLevelTable()
{
    static const LuaPropertyTable cxTable("AL_SetProperty", {
        { "Name", 2, [](lua_State* L, void* p) { Level(p)->SetName(Str(L, 2)); return 0; } },
        { "Background", 6,
          [](lua_State* L, void* p) {
              // One script call feeds three setters: the image, its position with the camera at
              // the origin, and the scroll factors.
              Level(p)->SetBackground(Str(L, 2));
              Level(p)->SetBackgroundPositions(Num(L, 3), Num(L, 4));
              Level(p)->SetBackgroundScrolls(Num(L, 5), Num(L, 6));
              return 0;
          } },
        { "Player Actor ID", 2, [](lua_State* L, void* p) { Level(p)->SetControlEntityID(static_cast<unsigned int>(Int(L, 2))); return 0; } },
        { "Follow Actor ID", 2, [](lua_State* L, void* p) { Level(p)->AddFollowEntityID(static_cast<unsigned int>(Int(L, 2))); return 0; } },
        { "Unfollow Actor Name", 2, [](lua_State* L, void* p) { Level(p)->RemoveFollowEntityName(Str(L, 2)); return 0; } },
        { "Open Door", 2, [](lua_State* L, void* p) { Level(p)->OpenDoor(Str(L, 2)); return 0; } },
        { "Close Door", 2, [](lua_State* L, void* p) { Level(p)->CloseDoor(Str(L, 2)); return 0; } },
        { "Set Layer Disabled", 3, [](lua_State* L, void* p) { Level(p)->SetRenderingDisabled(Str(L, 2), Bool(L, 3)); return 0; } },
        { "Set Animation Disabled", 3, [](lua_State* L, void* p) { Level(p)->SetAnimationDisabled(Str(L, 2), Bool(L, 3)); return 0; } },
        { "Base Path", 2, [](lua_State* L, void* p) { Level(p)->SetBasePath(Str(L, 2)); return 0; } },
        { "Examine Script", 2, [](lua_State* L, void* p) { Level(p)->SetExaminationScript(Str(L, 2)); return 0; } },
        { "Trigger Script", 2, [](lua_State* L, void* p) { Level(p)->SetTriggerScript(Str(L, 2)); return 0; } },
        { "Add Examinable", 4, [](lua_State* L, void* p) { Level(p)->AddExaminable(Int(L, 3), Int(L, 4), Str(L, 2)); return 0; } },
        { "Add Examinable", 6,
          [](lua_State* L, void* p) {
              // The longer form adds arguments 5 and 6 and passes a fixed false. The name comes
              // first in the script but last in the call.
              Level(p)->AddExaminable(Int(L, 3), Int(L, 4), Int(L, 5), Int(L, 6), false, Str(L, 2));
              return 0;
          } },
        { "Add Enemy Spawn", 10,
          [](lua_State* L, void* p) {
              // The nine values after the key are passed on in script order. Arguments 3, 4 and 8
              // are integers and the others are texts.
              Level(p)->AddEnemy(Str(L, 2), Int(L, 3), Int(L, 4), Str(L, 5), Str(L, 6), Str(L, 7), Int(L, 8), Str(L, 9), Str(L, 10));
              return 0;
          } },
        { "Add Chest", 6, [](lua_State* L, void* p) { Level(p)->AddChest(Str(L, 2), Int(L, 3), Int(L, 4), Bool(L, 5), Str(L, 6)); return 0; } },
        { "Camera Lock", 2, [](lua_State* L, void* p) { Level(p)->SetCameraLocking(Bool(L, 2)); return 0; } },
        { "Run Enemy Spawner", 1, [](lua_State*, void* p) { Level(p)->SpawnEnemies(); return 0; } },
        { "Switch State", 3, [](lua_State* L, void* p) { Level(p)->SetSwitchState(Str(L, 2), Bool(L, 3)); return 0; } },
        { "Activate Fade", 12, SetActivateFade },
        { "Activate Fade", 13, SetActivateFade },
        { "Reposition Party", 3, [](lua_State* L, void* p) { Level(p)->RepositionParty(nullptr, Int(L, 2), Int(L, 3)); return 0; } },
        { "Reposition Party", 4,
          [](lua_State* L, void* p) {
              // Unlike the three-argument form, which passes null, this one turns the player first
              // and hands the actor over. If no player is found the pointer is null, and the call
              // becomes the same as the shorter form.
              TilemapActor* rPlayer = Level(p)->LocatePlayerActor();
              if (rPlayer) rPlayer->SetFacing(Int(L, 4));
              Level(p)->RepositionParty(rPlayer, Int(L, 2), Int(L, 3));
              return 0;
          } },
        { "Light Nearest Save Point", 1, [](lua_State*, void* p) { Level(p)->LightNearestSavePoint(); return 0; } },
        { "Fold Party", 1, [](lua_State*, void* p) { Level(p)->RepositionParty(nullptr, -700, -700); return 0; } },
        { "Activate Underwater", 1, [](lua_State*, void* p) { Level(p)->ActivateUnderwaterShader(); return 0; } },
        { "Deactivate Underwater", 1, [](lua_State*, void* p) { Level(p)->DeactivateUnderwaterShader(); return 0; } },
        { "Set Parallel Cutscenes During Dialogue Flag", 2,
          [](lua_State* L, void* p) { Level(p)->SetParallelCutsceneDuringDialogueFlag(Bool(L, 2)); return 0; } },
        { "Set Parallel Cutscenes During Cutscenes Flag", 2,
          [](lua_State* L, void* p) { Level(p)->SetParallelCutsceneDuringCutsceneFlag(Bool(L, 2)); return 0; } },
        { "Activate Lights", 1, [](lua_State*, void* p) { Level(p)->ActivateLighting(); return 0; } },
        { "Deactivate Lights", 1, [](lua_State*, void* p) { Level(p)->DeactivateLighting(); return 0; } },
        { "Set Ambient Light", 5, [](lua_State* L, void* p) { Level(p)->SetAmbientLight(Num(L, 2), Num(L, 3), Num(L, 4), Num(L, 5)); return 0; } },
        { "Register Radial Light", 5, SetRegisterRadialLight },
        { "Attach Light To Entity", 3, [](lua_State* L, void* p) { Level(p)->AttachLightToEntity(Str(L, 2), Str(L, 3)); return 0; } },
        { "Enable Light", 2, [](lua_State* L, void* p) { Level(p)->EnableLight(Str(L, 2)); return 0; } },
        { "Disable Light", 2, [](lua_State* L, void* p) { Level(p)->DisableLight(Str(L, 2)); return 0; } },
        { "Modify Light Color", 6,
          [](lua_State* L, void* p) { Level(p)->ModifyLightColor(Str(L, 2), Num(L, 3), Num(L, 4), Num(L, 5), Num(L, 6)); return 0; } },
        { "Activate Player Light", 3,
          [](lua_State* L, void* p) {
              Level(p)->ActivatePlayerLight();
              Level(p)->SetPlayerLightPower(Int(L, 2));
              Level(p)->SetPlayerLightPowerMax(Int(L, 3));
              return 0;
          } },
        { "Deactivate Player Light", 1, [](lua_State*, void* p) { Level(p)->DeactivatePlayerLight(); return 0; } },
        { "Set Player Light No Drain", 2, [](lua_State* L, void* p) { Level(p)->SetPlayerLightNoDrain(Bool(L, 2)); return 0; } },
        { "Set Collision", 5, [](lua_State* L, void* p) { Level(p)->SetCollision(Int(L, 2), Int(L, 3), Int(L, 4), Int(L, 5)); return 0; } },
        { "Allocate Foregrounds", 2, [](lua_State* L, void* p) { Level(p)->AllocateForegroundPacks(Int(L, 2)); return 0; } },
        { "Foreground Image", 3, [](lua_State* L, void* p) { Level(p)->SetForegroundImage(Int(L, 2), Str(L, 3)); return 0; } },
        { "Foreground Render Offsets", 6,
          [](lua_State* L, void* p) { Level(p)->SetForegroundOffsets(Int(L, 2), Num(L, 3), Num(L, 4), Num(L, 5), Num(L, 6)); return 0; } },
        { "Foreground Alpha", 4, [](lua_State* L, void* p) { Level(p)->SetForegroundAlpha(Int(L, 2), Num(L, 3), Int(L, 4)); return 0; } },
        { "Foreground Autoscroll", 4, [](lua_State* L, void* p) { Level(p)->SetForegroundAutoscroll(Int(L, 2), Num(L, 3), Num(L, 4)); return 0; } },
        { "Foreground Scale", 3, [](lua_State* L, void* p) { Level(p)->SetForegroundScaler(Int(L, 2), Num(L, 3)); return 0; } },
        { "Allocate Backgrounds", 2, [](lua_State* L, void* p) { Level(p)->AllocateBackgroundPacks(Int(L, 2)); return 0; } },
        { "Background Image", 3, [](lua_State* L, void* p) { Level(p)->SetBackgroundImage(Int(L, 2), Str(L, 3)); return 0; } },
        { "Background Render Offsets", 6,
          [](lua_State* L, void* p) { Level(p)->SetBackgroundOffsets(Int(L, 2), Num(L, 3), Num(L, 4), Num(L, 5), Num(L, 6)); return 0; } },
        { "Background Alpha", 4, [](lua_State* L, void* p) { Level(p)->SetBackgroundAlpha(Int(L, 2), Num(L, 3), Int(L, 4)); return 0; } },
        { "Background Autoscroll", 4, [](lua_State* L, void* p) { Level(p)->SetBackgroundAutoscroll(Int(L, 2), Num(L, 3), Num(L, 4)); return 0; } },
        { "Background Scale", 3, [](lua_State* L, void* p) { Level(p)->SetBackgroundScaler(Int(L, 2), Num(L, 3)); return 0; } },
        { "Register Objective", 2, [](lua_State* L, void* p) { Level(p)->RegisterObjective(Str(L, 2)); return 0; } },
        { "Flag Objective False", 2, [](lua_State* L, void* p) { Level(p)->FlagObjectiveIncomplete(Str(L, 2)); return 0; } },
        { "Flag Objective True", 2, [](lua_State* L, void* p) { Level(p)->FlagObjectiveComplete(Str(L, 2)); return 0; } },
        { "Clear Objectives", 1, [](lua_State*, void* p) { Level(p)->ClearObjectives(); return 0; } },
        { "Add Dislocation", 9,
          [](lua_State* L, void* p) {
              // Arguments 4 to 7 are the tile rectangle as x, y, width and height, all integers; 8
              // and 9 are the drawing offsets and may be fractions.
              Level(p)->RegisterDislocationPack(Str(L, 2), Str(L, 3), Int(L, 4), Int(L, 5), Int(L, 6), Int(L, 7), Num(L, 8), Num(L, 9));
              return 0;
          } },
        { "Modify Dislocation", 4, [](lua_State* L, void* p) { Level(p)->ModifyDislocationPack(Str(L, 2), Num(L, 3), Num(L, 4)); return 0; } },
        { "Major Animation", 2,
          [](lua_State* L, void* p) {
              const char* tName = Str(L, 2);
              // The text "Null", in any letter case, becomes a real null pointer, which
              // SetMajorAnimationMode takes as the order to switch the mode off.
              Level(p)->SetMajorAnimationMode(tName && !strcasecmp(tName, "Null") ? nullptr : tName);
              return 0;
          } },
        { "Add Animation", 5, [](lua_State* L, void* p) { Level(p)->AddAnimation(Str(L, 2), Num(L, 3), Num(L, 4), Num(L, 5)); return 0; } },
        { "Set Animation From Pattern", 4,
          [](lua_State* L, void* p) { Level(p)->SetAnimationFromPattern(Str(L, 2), Str(L, 3), Int(L, 4)); return 0; } },
        { "Set Animation Rendering", 3, [](lua_State* L, void* p) { Level(p)->SetAnimationRender(Str(L, 2), Bool(L, 3)); return 0; } },
        { "Set Animation Destination", 3,
          [](lua_State* L, void* p) { Level(p)->SetAnimationDestinationFrame(Str(L, 2), Num(L, 3)); return 0; } },
        { "Set Animation Destination", 4,
          [](lua_State* L, void* p) { Level(p)->SetAnimationDestinationFrame(Str(L, 2), Num(L, 3), Num(L, 4)); return 0; } },
        { "Set Animation Loop", 7,
          [](lua_State* L, void* p) {
              // The mode text sits in the middle, as argument 5, after the low and high frame and
              // before speed and period.
              Level(p)->SetAnimationLoop(Str(L, 2), Num(L, 3), Num(L, 4), Str(L, 5), Num(L, 6), Num(L, 7));
              return 0;
          } },
        { "Set Animation Frame", 3, [](lua_State* L, void* p) { Level(p)->SetAnimationCurrentFrame(Str(L, 2), Num(L, 3)); return 0; } },
        { "Reset Actor Graphics", 1, [](lua_State*, void* p) { Level(p)->ResetActorGraphics(); return 0; } },
        { "Screen Shake", 2, [](lua_State* L, void* p) { Level(p)->SetScreenShake(Int(L, 2)); return 0; } },
        { "Screen Shake Periodicity", 4,
          [](lua_State* L, void* p) { Level(p)->SetScreenShakePeriodicity(Int(L, 2), Int(L, 3), Int(L, 4)); return 0; } },
        { "Add Shake Sound", 2, [](lua_State* L, void* p) { Level(p)->AddShakeSoundEffect(Str(L, 2)); return 0; } },
        { "Rock Fall Chance", 2, [](lua_State* L, void* p) { Level(p)->SetRockFallChance(Int(L, 2)); return 0; } },
        { "Add Rock Fall Image", 2, [](lua_State* L, void* p) { Level(p)->AddRockFallImage(Str(L, 2)); return 0; } },
        { "Hide All Viewcones", 2, [](lua_State* L, void* p) { Level(p)->SetHideViewcones(Bool(L, 2)); return 0; } },
        { "Create Staircase", 9,
          [](lua_State* L, void* p) {
              Level(p)->RegisterStaircase(Str(L, 2), Num(L, 3), Num(L, 4), Num(L, 5), Num(L, 6), Str(L, 7), Str(L, 8), Str(L, 9));
              return 0;
          } },
        { "Activate Running Minigame", 1, SetActivateRunningMinigame },
        { "Activate KPop Minigame", 1, [](lua_State*, void* p) { Level(p)->ReceiveKPopMinigame(new DAvaVurovGame()); return 0; } },
    });
    return cxTable;
}

// Static entries answer without a level; the rest need one, and a missing level is
// reported before the key is looked at.
int DispatchSplit(lua_State* L, const char* pFunction, const LuaPropertyTable& pStatic, const LuaPropertyTable& pLevel)
{
    // Counts the key as well, matching the counts written in the tables: "Foreground Alpha" with
    // three values is a count of 4.
    const int tArgs = lua_gettop(L);
    // With no arguments the stack isn't read at all. A null key ends in the same argument error,
    // before either table is searched.
    const char* tKey = tArgs >= 1 ? Str(L, 1) : nullptr;
    if (!tKey) return LuaArgError(pFunction);
    // The argument count takes part in the search, so a static key with another count is not
    // answered here. "Music" set with three arguments, for instance, goes on to the level table.
    if (const Row* rRow = pStatic.Find(tKey, tArgs)) return rRow->mHandler(L, nullptr);
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return LuaTypeError(pFunction);
    // The level travels as the untyped subject that Level() casts back in each handler, so nothing
    // but an AdventureLevel may be passed with this table.
    return pLevel.Dispatch(L, rLevel);
}

// The level is constructed only when there is a MapManager to receive it, so none is left without
// an owner.
int Hook_AL_Create(lua_State*)
{
    MapManager* rMaps = MapManager::Fetch();
    if (rMaps) rMaps->ReceiveLevel(new AdventureLevel());
    return 0;
}

// Reads a map file into the active level, so AL_Create has to come first; this function makes no
// level of its own.
int Hook_AL_ParseBLF(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("AL_ParseBLF");
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return LuaTypeError("AL_ParseBLF");
    const char* tPath = Str(L, 1);
    if (!tPath) return LuaArgError("AL_ParseBLF");
    // Tile sizes are statics shared beyond this level. They are set before the file is read and,
    // unlike the loading flag below, they stay set afterwards.
    TileLayer::cxSizePerTile = 16.0f;
    BirchLumpManager::xTileSizeX = 16;
    BirchLumpManager::xTileSizeY = 16;
    // The flag is global, so its old value is kept and put back; otherwise every later file would
    // be opened in the mode chosen for this one.
    const bool tWasRAMLoading = VirtualFile::xUseRAMLoading;
    VirtualFile::xUseRAMLoading = true;
    BirchLumpManager* rLumps = BirchLumpManager::Fetch();
    // With no lump manager nothing is read, but control still reaches the line that restores the
    // flag. An early return here would skip it.
    if (rLumps) {
        rLumps->Open(tPath);
        // Parsing must happen between Open and Close, as ParseFile reads through the manager and
        // is given no path.
        rLevel->ParseFile(rLumps);
        rLumps->Close();
    }
    VirtualFile::xUseRAMLoading = tWasRAMLoading;
    return 0;
}

int Hook_AL_GetProperty(lua_State* L)
{
    // The name is passed for error reports; static rows are tried before level rows.
    return DispatchSplit(L, "AL_GetProperty", GetStaticTable(), GetLevelTable());
}

int Hook_AL_SetProperty(lua_State* L)
{
    return DispatchSplit(L, "AL_SetProperty", SetStaticTable(), SetLevelTable());
}

int Hook_AL_BeginTransitionTo(lua_State* L)
{
    // Two arguments are required even for LASTSAVEINSTANT, which makes no use of the second.
    if (lua_gettop(L) < 2) return LuaArgError("AL_BeginTransitionTo");
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return LuaTypeError("AL_BeginTransitionTo");
    const char* tMap = Str(L, 1);
    // A special destination, accepted in any letter case: the player is moved to the exit
    // "SavePoint" in the present level, and the return keeps a transition from being set up.
    // Without a player actor nothing happens.
    if (tMap && !strcasecmp(tMap, "LASTSAVEINSTANT")) {
        if (TilemapActor* rPlayer = rLevel->LocatePlayerActor()) rLevel->RepositionActorToExit("SavePoint", 4, 1.0f, rPlayer);
        return 0;
    }
    // Arrival is fixed at "PlayerStart"; a script can't choose another exit through this function.
    rLevel->SetTransitionDestination(tMap, "PlayerStart");
    rLevel->SetTransitionPostExec(Str(L, 2));
    return 0;
}

int Hook_AL_RemoveObject(lua_State* L)
{
    // Only too few arguments are an error; further ones are ignored.
    if (lua_gettop(L) < 2) return LuaArgError("AL_RemoveObject");
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return LuaTypeError("AL_RemoveObject");
    rLevel->RemoveObject(Str(L, 1), Str(L, 2));
    return 0;
}

int Hook_AL_PulseIgnore(lua_State* L)
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    // Having no level is accepted silently here, whereas the other hooks that need one raise a
    // type error.
    if (!rLevel) return 0;
    // Called without an argument, it passes null on to the level instead of failing.
    rLevel->PulseIgnore(lua_gettop(L) >= 1 ? Str(L, 1) : nullptr);
    return 0;
}

// Both kinds need exactly six arguments, counting the kind. A known kind with another count falls
// through to the same error as an unknown one.
int Hook_AL_CreateObject(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("AL_CreateObject");
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return LuaTypeError("AL_CreateObject");
    const char* tKind = Str(L, 1);
    if (tKind && tArgs == 6 && !strcasecmp(tKind, "Examinable")) {
        // Makes the same call as the six-argument "Add Examinable" property, so the two script
        // forms must be kept in step.
        rLevel->AddExaminable(Int(L, 3), Int(L, 4), Int(L, 5), Int(L, 6), false, Str(L, 2));
        return 0;
    }
    if (tKind && tArgs == 6 && !strcasecmp(tKind, "Path Node")) {
        // The name is passed first here, while AddExaminable takes it last; arguments 3 to 6 keep
        // their order in both.
        rLevel->AddPatrolNode(Str(L, 2), Int(L, 3), Int(L, 4), Int(L, 5), Int(L, 6));
        return 0;
    }
    // The report needs a text, so a missing kind is shown as "Null". The count is passed too,
    // since a wrong count alone leads here.
    return LuaPropertyError("AL_CreateObject", tKind ? tKind : "Null", tArgs);
}

// No length is passed with this table, so the pair of nulls marks its end. New functions must be
// added above that pair.
const LuaFunctionEntry cxAdventureLevelFunctions[] = {
    { "AL_Create", Hook_AL_Create },
    { "AL_ParseBLF", Hook_AL_ParseBLF },
    { "AL_GetProperty", Hook_AL_GetProperty },
    { "AL_SetProperty", Hook_AL_SetProperty },
    { "AL_BeginTransitionTo", Hook_AL_BeginTransitionTo },
    { "AL_RemoveObject", Hook_AL_RemoveObject },
    { "AL_PulseIgnore", Hook_AL_PulseIgnore },
    { "AL_CreateObject", Hook_AL_CreateObject },
    { nullptr, nullptr },
};

} // namespace

// Makes the AL_ names known to one Lua state, so it has to run for a state before any script in it
// calls them.
void AdventureLevel::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxAdventureLevelFunctions);
}
