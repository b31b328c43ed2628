// The adventure mode's field: a tile map with doors, chests, exits and the other map
// objects, the party's tick and the screens it hosts (menus, dialogue, minigames).
#pragma once
#include "adventure/field/AdventureLightMap.h"
#include "adventure/field/OverlayPackage.h"
#include "adventure/field/RayCollisionEngine.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "world/tilemaps/TiledLevel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ActorNotice;
class BirchAutoBuffer;
class TilemapActor;
class VirtualFile;
class AdventureDebug;
class AdventureLight;
class AdventureMenu;
class BirchBitmap;
class BirchFont;
class DAvaVurovGame;
class RunningMinigame;
struct DoorPackage;
struct ExaminePackage;
struct ExitPackage;
struct ObjectInfoPack;
struct SpawnPackage;
struct lua_State;

class AdventureLevel : public TiledLevel
{
public:
    static constexpr int cxTypeCode = 2005;
    // The tile size the camera keeps the view inside the map by.
    static constexpr float cxCameraTileSize = 16.0f;

    // The adventure data folder scripts name ("Root Path"): a loaded save rebuilds its
    // map from "%s/Maps/%s/Constructor.lua" below it, and so does a generated floor.
    // Map changes look below the adventure path variable instead.
    static char* xRootPath;
    // A map folder name that stays inside "Maps": not absolute, no ".." part. Every
    // name that comes from a script, a map or a save passes it before a path is built.
    static bool IsMapFolderName(const char* pFolder);
    // Map-name remappings set by scripts: a count and two arrays of that many
    // owned names; slots not yet set are null.
    static int xRemappingsTotal;
    static char** xRemappingsCheck;
    static char** xRemappingsResult;
    // Catalyst chests seen while parsing maps, by kind: health, attack, initiative,
    // dodge, accuracy, movement. Never reset by a level; the treasure census reads them.
    static constexpr int cxCatalystKinds = 6;
    static int xCountCatalyst[cxCatalystKinds];

    // The item-list script ("Item Path"): run with an item name, it makes that
    // item in the party inventory. Owned; null until a script sets it.
    static char* xItemListPath;

    // ---- Level core: statics kept across levels ----
    static char* xItemImageListPath;
    // Run when a catalyst chest opens.
    static char* xCatalystHandlerPath;
    // The map of the last save point used.
    static char* xLastSavePoint;
    // The state of the switch being examined, and the answers of switch and trigger scripts.
    static bool xIsSwitchUp;
    static bool xExaminationDidSomething;
    static bool xTriggerHandledUpdate;
    static char* xLastIgnorePulse;
    // Cleared at the start of every tick; the player step sets it.
    static bool xIsPlayerInInvisZone;
    // Set by field enemies that chase the player; running then costs stamina.
    static bool xEntitiesDrainStamina;
    static float xClosestEnemy;
    static float xLightBoost;
    // Music layering.
    static constexpr int cxLayerTracks = 5;
    static constexpr int cxLayerNameLen = 80;
    static constexpr int cxIntensities = 101;
    static char* xLevelMusic;
    static bool xIsLayeringMusic;
    static bool xIsCombatMaxIntensity;
    static char xLayerNames[cxLayerTracks][cxLayerNameLen];
    static float xLayerVolumes[cxLayerTracks][cxIntensities];
    static char* xLayerResolverPath;
    static int xCurrentlyRunningTracks;
    static float xCurrentIntensity;
    static float xScriptMandatedIntensity;
    static bool xScriptMandateIntensityNow;
    static float xCombatMandatedIntensity;
    static bool xForceZeroLayerVolume;
    static int xZeroOffIntensityTicks;
    // ---- End of level core statics ----

    AdventureLevel();
    ~AdventureLevel() override;

    bool IsOfType(int pCode) override;

    // Turns every object record of the map into its package, in list order.
    void ParseObjectData() override;

    // The active level when it is an adventure level, else null.
    static AdventureLevel* Fetch();

    // The camera rectangle in world pixels, and its zoom (the tile-map level's scale).
    const TwoDimensionReal& GetCameraDimensions() const { return mCameraDimensions; }
    float GetCameraTop() const { return mCameraDimensions.mTop; }
    float GetCameraScale() const { return mCameraScale; }
    // Whether the lighting pass is switched on; tile layers then feed its row override.
    bool IsLightingActive() const { return mIsLightingActive; }

    // The map save block: the level's name, the player's collision depth, the
    // destroyed enemies. ReadFromFile reads what follows the name, which the
    // caller has read already.
    // False, with nothing written, when the destroyed list is too long for the
    // block's count.
    bool WriteToBuffer(BirchAutoBuffer* pBuffer);
    void ReadFromFile(VirtualFile* pFile);
    // Walks what follows the name without applying it; false when the block does
    // not fit in the file.
    static bool CheckBlock(VirtualFile* pFile);

    // The registered tile-map actor whose id the level keeps as its player actor, or null.
    TilemapActor* LocatePlayerActor() const;
    void SetPlayerActorID(int pID) { mPlayerActorID = pID; }

    // Names of destroyed field enemies of every map; they are not spawned again.
    // The list outlives levels; ResetDestroyedEnemiesList frees it (tests, shutdown).
    static BirchLinkedList* xDestroyedEnemiesList;
    static BirchLinkedList* GetDestroyedEnemiesList();
    static void ResetDestroyedEnemiesList();
    static constexpr int cxMaxSavedDestroyed = 32767;
    // Appends the name, also when the list holds it, and removes the enemy of that
    // spawn name from the map.
    void KillSpawnedEnemy(const char* pName);
    void MarkEnemyDestroyed(const char* pName);
    bool IsEnemyDestroyed(const char* pName) const;
    int GetDestroyedEnemyCount() const;

    // The view of the canvas at the level's zoom, centred on the world point and kept
    // inside the map.
    TwoDimensionReal GetIdealCameraPosition(float pX, float pY) const;
    void SetCameraPosition(const TwoDimensionReal& pCamera) { mCameraDimensions = pCamera; }
    // While a cutscene holds the camera it does not follow; clearing the lock also
    // clears the follow target.
    void SetCameraLocking(bool pFlag);
    bool IsCameraLocked() const { return mIsCameraLocked; }
    void SetCameraFollowTarget(unsigned int pID) { mCameraFollowID = pID; }
    unsigned int GetCameraFollowTarget() const { return mCameraFollowID; }

    // Control lockouts by name (case-sensitive): screens such as the dialogue box
    // hold the field while they are open. "ALL" or "CLEAR" removes every lockout.
    void AddLockout(const char* pName);
    void RemoveLockout(const char* pName);
    bool AreControlsLocked() const;
    bool HasLockout(const char* pName) const;

    // --- Party, camera, notices and the player step ------------------------------------
    // The party: a leader steered by the player and followers placed on the leader's
    // trail. Slots count from 0; a slot's entity may be gone.
    static constexpr int cxTrailSteps = 81;
    void SetControlEntityID(unsigned int pID);
    void AddFollowEntityID(unsigned int pID);
    void RemoveFollowEntityName(const char* pName);
    bool IsCharacterInWorldParty(const char* pName) const;
    TilemapActor* LocateFollowingActor(int pSlot) const;
    int GetFollowersTotal() const { return mFollowerList->GetListSize(); }
    // Pushes the leader's state onto the trail and places the followers behind it.
    void MovePartyMembers();
    // One tick of every follower walking to the leader; true once all stand there.
    bool AutofoldPartyMembers();
    // The whole party on one point (a null actor means the leader; -700, -700 folds
    // onto the actor), and the trail refilled with it.
    void RepositionParty(TilemapActor* pActor, float pX, float pY);
    static void CalibrateChaseOffsets(int pSlot, bool pIsRunning, float& sXOffset, float& sYOffset);
    // One step of the trail: where the leader stood, faced, animated, on which layer.
    float GetTrailX(int pStep) const;
    float GetTrailY(int pStep) const;
    int GetTrailFacing(int pStep) const;
    int GetTrailTimer(int pStep) const;
    int GetTrailDepth(int pStep) const;
    bool GetTrailRunning(int pStep) const;
    // The tick's player step: the leader's controls and footsteps, then the followers
    // move behind it or stop. Returns whether a direction control is held.
    bool HandlePlayerStep(TilemapActor* pLeader, bool pAllowRunning);

    // The camera: follows the player's actor inside the map, kept out of camera zones.
    float GetCameraLft() const { return mCameraDimensions.mLft; }
    void SetCameraPosition(float pX, float pY);
    void UpdateCameraPosition();
    void AddCameraZone(float pX, float pY, float pWidth, float pHeight);
    int GetCameraSettleCounter() const { return mCameraSettleCounter; }

    // Floating notices; the level owns them from registration.
    void RegisterNotice(ActorNotice* pNotice);
    bool DoesNoticeExist(const ActorNotice* pNotice) const;
    int GetNoticesTotal() const { return mNoticeList->GetListSize(); }
    // One tick of every notice; expired ones are deleted.
    void UpdateNotices();
    void RenderNotices();

    // What the field answers about a point for the leader's activation, and the named
    // locations and positions that actors are placed on.
    bool ActivateAt(int pX, int pY);
    // Lights the save point nearest the leader as sitting at it does, without opening the
    // campfire: a save loaded where it was made shows the fire as it was left.
    void LightNearestSavePoint();
    // --- End of party, camera, notices and the player step -----------------------------

    static void HookToLuaState(lua_State* pLuaState);

    // ---- Level core ----
    // Stores the name; "RandomLevel" only marks a generated floor. Otherwise spawn
    // names become "STD|level|name" and chests opened before are marked opened.
    void SetName(const char* pName) override;
    void Update() override;

    AdventureMenu* GetMenu() const { return mAdventureMenu; }
    AdventureDebug* GetDebugMenu() const { return mDebugMenu; }
    DAvaVurovGame* GetDanceMinigame() const { return mDanceMinigame; }
    RunningMinigame* GetRunningMinigame() const { return mRunningMinigame; }
    bool IsRandomLevel() const { return mIsRandomLevel; }
    const char* GetBasePath() const { return mBasePath; }
    void SetBasePath(const char* pPath);
    const char* GetExaminationScript() const { return mExaminationScript; }
    void SetExaminationScript(const char* pPath);
    void SetParallelCutsceneDuringDialogueFlag(bool pFlag) { mParallelDuringDialogue = pFlag; }
    void SetParallelCutsceneDuringCutsceneFlag(bool pFlag) { mParallelDuringCutscene = pFlag; }
    void FlagCatalystTone();
    bool IsCatalystTonePending() const { return mCatalystTone; }

    // Whether something other than the field holds the tick: the debug menu, the
    // rest, a blocking pause menu, the dialogue box or cutscene events.
    static bool IsWorldStopped();
    // True when only cutscene events stop the world.
    static bool IsWorldStoppedFromCutsceneOnly();
    bool IsLevelTransitioning() const { return mIsArriving || mIsLeaving; }
    bool IsPulsing() const { return mIsReinforcementPulse; }
    bool IsStaminaBarVisible() const;

    // The level owns the minigame it receives and deletes the one it held.
    void ReceiveRunningMinigame(RunningMinigame* pGame);
    void ReceiveKPopMinigame(DAvaVurovGame* pGame);

    void BeginRestSequence();
    bool IsResting() const { return mIsResting; }
    int GetRestTick() const { return mRestTick; }

    // Objectives by text; the same text may be registered twice, flags reach the first.
    void RegisterObjective(const char* pText);
    void FlagObjectiveIncomplete(const char* pText);
    void FlagObjectiveComplete(const char* pText);
    void ClearObjectives();
    BirchLinkedList* GetObjectiveList() const { return mObjectives; }

    float GetStamina() const { return mStamina; }
    void SetStamina(float pStamina) { mStamina = pStamina; }
    float GetStaminaMax() const { return mStaminaMax; }
    bool IsExhausted() const { return mIsExhausted; }
    int GetStaminaBarTimer() const { return mStaminaBarTimer; }
    int GetLetterboxTimer() const { return mLetterboxTimer; }
    int GetMenuCooldown() const { return mMenuCooldown; }
    bool WasDebugMenuTicked() const { return mDebugMenuTicked; }
    bool AreImagesComplete() const { return mImagesComplete; }
    unsigned int GetFramebuffer() const { return mFramebuffer; }
    // ---- End of level core ----

    // ---- Features the tick and the script interface reach ----
    // Music layering.
    static void UpdateMusicLayering();
    static void SetMusic(const char* pName, bool pIsSlow);
    static void ActivateMusicLayering();
    static void DeactivateMusicLayering();
    static bool IsLayeringMusic() { return xIsLayeringMusic; }
    static void SetForceZeroVolumeForLayers(bool pFlag);
    static void SetLowIntensityTicks(int pTicks);
    // The target intensity for a closest-enemy distance when nothing mandates one.
    static float GetEnemyIntensityTarget(float pClosestEnemy);
    // Image layers, overlays and per-map animations.
    void UpdateScreenShake();
    void UpdateRockFalls();
    void UpdatePerMapAnimations();
    void UpdateImageLayers();
    void UpdateScriptFade();
    // Lighting.
    void UpdateEntityLightPositions();
    static float GetLightBoost() { return xLightBoost; }
    static void SetLightBoost(float pValue);
    void ActivateLighting();
    void DeactivateLighting();
    // Map transitions and exits.
    bool HandleTransition();
    void SetTransitionDestination(const char* pMap, const char* pExit);
    void SetTransitionPostExec(const char* pText);
    void SetTransitionPosition(int pFacing, float pFraction);
    void HandleTransitionToRandom();
    const char* GetTransitionExit() const { return mTransitionExit; }
    bool IsLeaving() const { return mIsLeaving; }
    bool IsArriving() const { return mIsArriving; }
    int GetFadeOutCountdown() const { return mFadeOutCountdown; }
    bool IsOnArrivalStaircase() const { return mArrivedOnStaircase; }
    float GetArrivalFraction() const { return mArrivalFraction; }
    int GetArrivalFacing() const { return mArrivalFacing; }
    void RepositionActorToExit(const char* pExit, int pFacing, float pFraction, TilemapActor* pActor);
    void SetTriggerScript(const char* pPath);
    void CheckActorAgainstInvisZones(TilemapActor* pActor);
    bool CheckActorAgainstExits(TilemapActor* pActor);
    bool CheckActorAgainstTriggers(TilemapActor* pActor);
    // Field enemies.
    void SpawnEnemies();
    static void WipeDestroyedEnemies();
    static bool IsEnemyDead(const char* pName);
    static void KillEnemy(const char* pName);
    void PulseIgnore(const char* pName);
    void SetReinforcementPulseMode(bool pFlag);
    int GetReinforcementPulseTick() const { return mReinforcementPulseTick; }
    // Lights.
    void AttachLightToEntity(const char* pLight, const char* pEntity);
    void EnableLight(const char* pName);
    void DisableLight(const char* pName);
    void ModifyLightColor(const char* pName, float pRed, float pGreen, float pBlue, float pAlpha);
    void ActivatePlayerLight();
    void DeactivatePlayerLight();
    void SetPlayerLightPower(int pPower);
    void SetPlayerLightPowerMax(int pPower);
    void SetPlayerLightNoDrain(bool pFlag);
    // Rendering switches.
    void SetRenderingDisabled(const char* pLayer, bool pFlag);
    void SetAnimationDisabled(const char* pLayer, bool pFlag);
    void SetAlternateBlending(bool pFlag);
    void ActivateUnderwaterShader();
    void DeactivateUnderwaterShader();
    void SetHideViewcones(bool pFlag);
    // Image layers, dislocations, animations, shaking and falling rocks.
    void SetBackground(const char* pImage);
    void SetBackgroundPositions(float pX, float pY);
    void SetBackgroundScrolls(float pX, float pY);
    // Counts above cxMostImageLayers make no layers.
    static constexpr int cxMostImageLayers = 65536;
    void AllocateForegroundPacks(int pCount);
    void SetForegroundImage(int pSlot, const char* pImage);
    void SetForegroundOffsets(int pSlot, float pA, float pB, float pC, float pD);
    void SetForegroundAlpha(int pSlot, float pAlpha, int pTicks);
    void SetForegroundAutoscroll(int pSlot, float pX, float pY);
    void SetForegroundScaler(int pSlot, float pScale);
    void AllocateBackgroundPacks(int pCount);
    void SetBackgroundImage(int pSlot, const char* pImage);
    void SetBackgroundOffsets(int pSlot, float pA, float pB, float pC, float pD);
    void SetBackgroundAlpha(int pSlot, float pAlpha, int pTicks);
    void SetBackgroundAutoscroll(int pSlot, float pX, float pY);
    void SetBackgroundScaler(int pSlot, float pScale);
    void RegisterDislocationPack(const char* pName, const char* pLayer, int pA, int pB, int pC, int pD, float pE, float pF);
    void ModifyDislocationPack(const char* pName, float pX, float pY);
    void SetMajorAnimationMode(const char* pName);
    void AddAnimation(const char* pName, float pA, float pB, float pC);
    void SetAnimationFromPattern(const char* pName, const char* pPattern, int pCount);
    void SetAnimationRender(const char* pName, bool pFlag);
    void SetAnimationDestinationFrame(const char* pName, float pFrame);
    void SetAnimationDestinationFrame(const char* pName, float pFrame, float pSpeed);
    void SetAnimationLoop(const char* pName, float pA, float pB, const char* pC, float pD, float pE);
    void SetAnimationCurrentFrame(const char* pName, float pFrame);
    void SetScreenShake(int pTicks);
    void SetScreenShakePeriodicity(int pDuration, int pInterval, int pRandomExtra);
    void AddShakeSoundEffect(const char* pSound);
    void SetRockFallChance(int pChance);
    void AddRockFallImage(const char* pPath);
    // The last chest opened, for scripts.
    float GetLastChestX() const { return mLastChestX; }
    float GetLastChestY() const { return mLastChestY; }
    // ---- End of those features ----

    // ---- Map objects ----
    // The records the map's object layer and scripts made, each list keyed as noted;
    // names compare case-sensitively. Doors, chests, fake chests and switches hold
    // DoorPackage; exits ExitPackage (staircases too); save points SavePointPackage
    // ("X"); triggers TriggerPackage; examinables ExaminePackage; chargers
    // ExaminePackage rectangles ("X"); climbables ClimbablePackage; collision
    // inflections InflectionPackage; positions PositionPackage; enemy spawns
    // SpawnPackage ("X"); patrol nodes, locations and camera zones ("X")
    // TwoDimensionReal; invisibility zones InvisZonePackage ("X").
    BirchLinkedList* GetChestList() const { return mChestList; }
    BirchLinkedList* GetFakeChestList() const { return mFakeChestList; }
    BirchLinkedList* GetDoorList() const { return mDoorList; }
    BirchLinkedList* GetSwitchList() const { return mSwitchList; }
    BirchLinkedList* GetExitList() const { return mExitList; }
    BirchLinkedList* GetSavePointList() const { return mSavePointList; }
    BirchLinkedList* GetTriggerList() const { return mTriggerList; }
    BirchLinkedList* GetExaminableList() const { return mExaminableList; }
    BirchLinkedList* GetChargerList() const { return mChargerList; }
    BirchLinkedList* GetClimbableList() const { return mClimbableList; }
    BirchLinkedList* GetInflectionList() const { return mInflectionList; }
    BirchLinkedList* GetPositionList() const { return mPositionList; }
    BirchLinkedList* GetSpawnList() const { return mSpawnList; }
    BirchLinkedList* GetPatrolNodeList() const { return mPatrolNodeList; }
    BirchLinkedList* GetLocationList() const { return mLocationList; }
    BirchLinkedList* GetCameraZoneList() const { return mCameraZones.get(); }
    BirchLinkedList* GetInvisZoneList() const { return mInvisZoneList; }
    bool HasCameraZones() const { return mHasCameraZones; }

    // Turns one object record into its package by type; unknown types are reported and skipped.
    void HandleObject(ObjectInfoPack* pObject);

    // Script adders; a null text adds nothing.
    void AddChest(const char* pName, int pX, int pY, bool pIsFuture, const char* pContents);
    void AddCharger(int pX, int pY, int pW, int pH);
    void AddExaminable(int pX, int pY, const char* pName);
    void AddExaminable(int pX, int pY, int pW, int pH, bool pIsNotNorth, const char* pName);
    void AddExaminableTransition(const char* pName, int pX, int pY, int pW, int pH, bool pIsNotNorth, const char* pRoom,
                                 const char* pLocation, const char* pSound);
    void AddPatrolNode(const char* pName, int pX, int pY, int pW, int pH);
    void AddEnemy(const char* pName, int pX, int pY, const char* pParty, const char* pAppearance, const char* pScene,
                  int pToughness, const char* pPatrolPath, const char* pFollow);
    void RegisterEnemyPack(SpawnPackage* pPack);
    void RegisterStaircase(const char* pName, float pX, float pY, float pW, float pH, const char* pDirection,
                           const char* pExitDestination, const char* pMapDestination);

    // Queries; names not present answer false, -1 or zeros and print nothing.
    float GetPlayerStartX() const { return mPlayerStartX; }
    float GetPlayerStartY() const { return mPlayerStartY; }
    // Where an actor goes when the entry point it asks for does not exist, in tiles.
    void SetFallbackPosition(float pX, float pY)
    {
        mPlayerStartX = pX;
        mPlayerStartY = pY;
    }
    bool GetLocationByName(const char* pName, float& sX, float& sY) const;
    bool DoesExitExist(const char* pName) const;
    void GetExaminablePos(const char* pName, int& sLft, int& sTop, int& sRgt, int& sBot) const;
    TwoDimensionReal GetPatrolNode(const char* pName) const;
    bool IsDoorOpen(const char* pName) const;

    // Places the actor on the named position: tile, depth, facing, activation script
    // ("[MAPDIR]" becomes the map's folder), autofire, sprite and wandering.
    void SetActorToPositionPack(TilemapActor* pActor, const char* pPosition);
    // Places every bound actor again, so placed characters pick up rebuilt graphics.
    void ResetActorGraphics();
    // The activation script path of a position's dialogue field; a new string or null.
    char* BuildActivationPath(const char* pDialogue) const;

    // Door state; the door's collision segments leave or return to every collision layer.
    void OpenDoor(const char* pName);
    void CloseDoor(const char* pName);
    void SetSwitchState(const char* pName, bool pIsUp);
    // "Chest", "Door", "Exit", "To Fake Chest" or "Enemy" (without case).
    void RemoveObject(const char* pKind, const char* pName);

    // The collision segment names of the door in the given build slot, side 0 to 3
    // ("slot|side"); a door keeps its build slot in DoorPackage::mLineSlot.
    static void GetDoorLineName(char* pBuffer, int pBufferSize, int pSlot, int pSide);

    // Map coordinates that are not finite or do not fit an int land here, off the map.
    static constexpr int cxOffMapCoordinate = -1000000;
    static int TruncateMapCoordinate(float pValue);
    // Copies map or script text into a fixed field; text that does not fit is cut
    // and reported with the field and owner names.
    static void CopyField(char* pDest, size_t pSize, const char* pSource, const char* pField, const char* pOwner);
    // ---- End of map objects ----

    // ---- Activation, exits, transitions ----
    // Whether this level is still the map manager's active level; walks that run
    // scripts stop once it is not.
    bool IsStillActive() const;
    // Stores the opened chest as a saved script variable unless the level is generated.
    void RecordChestOpened(const char* pChestName);
    // Takes the party out of the entity manager and clears the rest; the list owns nothing.
    void TakeOutParty(TilemapActor*& sLeader, BirchLinkedList* pFollowers);
    // Lays the trail out behind the leader standing on step 0 and puts the followers on it.
    void LineUpFollowersBehindLeader();
    // Registers the party again and places it on the new level.
    void SettlePartyOn(AdventureLevel* pNewLevel, TilemapActor* pLeader, BirchLinkedList* pFollowers,
                       const char* pExitName, bool pIsLastSave);
    // When no adventure level came of a change: the party goes back to the entity
    // manager and the old level to the deletion queue.
    void AbandonTransition(TilemapActor* pLeader, BirchLinkedList* pFollowers, const char* pFolder);
    void ApplyPostExec(const char* pText, TilemapActor* pLeader, BirchLinkedList* pFollowers);
    char* mTransitionExit = nullptr;
    int mArrivalFacing = 0;
    float mArrivalFraction = 0.0f;
    bool mArrivedOnStaircase = false;
    // The staircases the leader stood on as it arrived: only these hold still under it
    // while the arrived-on-staircase flag is set; another one it steps onto takes it.
    std::vector<std::string> mArrivalStaircases;
    // Sets the flag when the leader stands on a staircase, and notes which ones.
    void NoteArrivalStaircases(TilemapActor* pActor);
    // ---- End of activation, exits, transitions ----

    // ---- Lighting (the pass itself is in AdventureLevelLighting.cpp) ----
    // The level takes ownership of the light; null is ignored.
    void RegisterLight(AdventureLight* pLight);
    BirchLinkedList* GetLightList() const { return mLightList; }
    // The lighting pass's cache of the light sum per window pixel.
    const AdventureLightMap& GetLightMap() const { return mLightMap; }
    const KestrelColor& GetAmbientLight() const { return mAmbientLight; }
    void SetAmbientLight(float pRed, float pGreen, float pBlue, float pAlpha);
    // ---- End of lighting ----

    // ---- Frame (AdventureLevelRender.cpp) ----
    // One frame of the field in its fixed order; nothing without the white pixel
    // and the UI font. The steps are public so they can be drawn one at a time.
    void Render() override;
    // Draws every tile-map actor whose pass matches (false: before the tiles).
    void RenderEntities(bool pIsSecondPass);
    void RenderTilemap(int pLft, int pTop, int pRgt, int pBot);
    void RenderDoors();
    void RenderClimbables();
    void RenderChests();
    void RenderExits();
    void RenderSwitches();
    void RenderSavePoints();
    void RenderViewcones();
    void RenderPerMapAnimations();
    void RenderEntityUILayer();
    void RenderFieldDisplays();
    void RenderFades();
    // The turning spiral over the field while joining enemies show their turn counts.
    void RenderPulseSpiral();
    void RenderScriptFade(int pPass);
    // Depth of a map object standing at world y on a collision layer.
    static float ObjectDepth(float pY, int pDepth) { return -0.5f + (pY / 16.0f) * 0.0001f + pDepth * 0.0002f; }
    // Image layers, dislocations, rocks and the major animation at their places in the
    // frame (AdventureLevelLayers.cpp), and the lighting pass (AdventureLevelLighting.cpp).
    void RenderBackgroundLayers();
    void RenderForegroundLayers();
    void RenderDislocations();
    void RenderRockFalls();
    void RenderMajorAnimation();
    void RenderLights();
    int GetShakeTimer() const { return mShakeTimer; }
    // Null outside the list.
    const OverlayPackage* GetBackgroundPack(int pIndex) const;
    const OverlayPackage* GetForegroundPack(int pIndex) const;
    struct PerMapAnimation* GetPerMapAnimation(const char* pName) const;
    int GetFallingRocksTotal() const { return mFallingRocks->GetListSize(); }
    bool IsMajorAnimationOn() const { return mIsMajorAnimation; }
    // Whether the player carries a light that is on; party members then draw fully lit.
    bool DoesPlayerHaveLightSource() const { return mHasPlayerLight && mPlayerLightOn; }
    AdventureLight* GetPlayerLight() const { return mPlayerLight; }
    int GetPlayerLightPower() const { return mPlayerLightPower; }
    int GetPlayerLightPowerMax() const { return mPlayerLightPowerMax; }
    // ---- End of frame ----

    // --- Developer hooks the debug menu calls (AdventureLevelDebug.cpp) ---
    // The transition is only recorded for the level's update to pick up; the place
    // of arrival is always "PlayerStart". The script fade is drawn by the frame.
    void Debug_TransitionTo(const char* pMapName);
    const char* GetTransitionDestination() const { return mTransitionDestination; }
    void Debug_FireCutscene(const char* pName);
    void Debug_WipeFieldEnemies();
    void Debug_RespawnFieldEnemies();
    struct ScriptFade
    {
        // The timer end (1 when the fade was set at once).
        int mTicks = 0;
        KestrelColor mStart = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
        KestrelColor mEnd = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
        int mPass = 0;
        bool mHold = false;
        // Running: the colour moves from start to end as the timer goes up.
        bool mIsActive = false;
        int mTimer = 0;
        // The colour shown now while running.
        KestrelColor Current() const;
    };
    void ActivateScriptFade(int pTicks, const KestrelColor& pStart, const KestrelColor& pEnd, int pPass, bool pHold);
    const ScriptFade& GetScriptFade() const { return mScriptFade; }

    // ---- Collision queries and ray collision (AdventureLevelCollision.cpp) ----
    // Blocked by map objects, actors or the layer's tiles with their shapes. Layers out
    // of range and points off the map (not finite, or beyond int range) are blocked.
    bool GetClipAt(float pX, float pY, float pZ) override;
    bool GetClipAt(float pX, float pY, float pZ, int pLayer) override;
    // The layer's tiles alone, with their shapes; off the map is a wall.
    bool IsWallAt(float pX, float pY, int pLayer);
    // Whether the pixel at the offset within a tile of that value is solid.
    static bool IsClippedWithin(uint8_t pValue, int& rOffsetX, int& rOffsetY);
    // Closed doors, chests, blocking actors, corner-placed save points, inactive climbables.
    bool GetEntityClipAt(float pX, float pY, float pZ);
    // The player's box and the exits, which a wandering enemy must not enter.
    bool GetWanderClipAt(float pX, float pY);
    // Walks the line a pixel at a time; the end point is tested only when reached.
    bool IsLineClipped(float pX1, float pY1, float pX2, float pY2, int pLayer);
    // The nearest wall hit on that layer; (x2, y2) when nothing is hit.
    void GetLineCollision(int pLayer, float pX1, float pY1, float pX2, float pY2, float& sOutX, float& sOutY);
    // Where a sight ray from (x1, y1) towards (x2, y2) stops: at the nearest wall line
    // (closed doors among them), and before the first wall tile or the map's edge.
    void ClipSightRay(int pLayer, float pX1, float pY1, float pX2, float pY2, float& sOutX, float& sOutY);
    // The layer of the first inflection or climbable zone holding the point, or -1.
    int GetEffectiveDepth(float pX, float pY);
    bool IsInClimbableZone(float pX, float pY);
    // Changes one tile's clip value; the ray collision engines keep their outline.
    void SetCollision(int pTileX, int pTileY, int pLayer, int pValue);

    // Reads each layer's outline from its "RCE%02i" lump or builds it and writes the
    // lumps back into the map archive; then gives every door its four segments.
    void CompileAfterParse() override;
    int GetRayCollisionEnginesTotal() const { return static_cast<int>(mRayCollisionEngines.size()); }
    // Null outside 0 .. total - 1.
    RayCollisionEngine* GetRayCollisionEngine(int pLayer) const;
    // ---- End of collision ----

protected:
    TwoDimensionReal mCameraDimensions;
    bool mIsLightingActive = false;

private:
    // ---- Level core ----
    void CreateFramebuffer();
    // The player's step of the tick: controls, footsteps, stamina, followers, zones.
    void UpdatePlayerStep(TilemapActor* pPlayer);
    // Returns true when the rest sequence took the tick.
    bool UpdateRestSequence();
    // Returns true when the transition fade took the tick.
    bool UpdateTransitionFade();

    bool mIsRandomLevel = false;
    char* mBasePath = nullptr;
    int mMenuCooldown = 1;
    bool mParallelDuringDialogue = false;
    bool mParallelDuringCutscene = false;
    RunningMinigame* mRunningMinigame = nullptr;
    DAvaVurovGame* mDanceMinigame = nullptr;
    bool mDebugMenuTicked = false;
    AdventureDebug* mDebugMenu = nullptr;
    AdventureMenu* mAdventureMenu = nullptr;
    bool mIsResting = false;
    int mRestTick = 0;
    bool mCatalystTone = false;
    int mCatalystToneCountdown = 0;
    char* mExaminationScript = nullptr;
    int mLetterboxTimer = 0;
    int mStaminaBarTimer = 0;
    bool mIsExhausted = false;
    float mStamina = 100.0f;
    float mStaminaMax = 100.0f;
    BirchLinkedList* mObjectives = nullptr;
    unsigned int mFramebuffer = 0;
    unsigned int mFramebufferColor = 0;
    unsigned int mFramebufferDepth = 0;
    BirchBitmap* rWhitePixel = nullptr;
    BirchFont* rUIFont = nullptr;
    static constexpr int cxSpriteImages = 10;
    BirchBitmap* rSpriteImages[cxSpriteImages] = {};
    bool mImagesComplete = false;
    // ---- End of level core ----

    // ---- Those features' state ----
    bool mIsArriving = true;
    bool mIsLeaving = false;
    int mTransitionFadeTimer = 0;
    int mFadeOutCountdown = -1;
    char* mTransitionPostExec = nullptr;
    char* mTriggerScript = nullptr;
    bool mIsReinforcementPulse = false;
    int mReinforcementPulseTick = 0;
    float mLastChestX = 0.0f;
    float mLastChestY = 0.0f;
    bool mAlternateBlending = false;
    bool mIsUnderwater = false;
    bool mHideViewcones = false;
    bool mHasPlayerLight = false;
    bool mPlayerLightOn = false;
    bool mPlayerLightNoDrain = false;
    int mPlayerLightPower = 0;
    int mPlayerLightPowerMax = 3600;
    AdventureLight* mPlayerLight = nullptr;
    int mShakeTimer = 0;
    int mShakeBurst = 0;
    int mShakeQuietMin = 0;
    int mShakeQuietRange = 0;
    std::unique_ptr<BirchLinkedList> mShakeSounds{new BirchLinkedList(true)};
    int mRockChance = 0;
    std::unique_ptr<BirchLinkedList> mRockImages{new BirchLinkedList(false)};
    std::unique_ptr<BirchLinkedList> mFallingRocks{new BirchLinkedList(true)};
    BirchBitmap* rBackground = nullptr;
    float mBackgroundX = 0.0f;
    float mBackgroundY = 0.0f;
    float mBackgroundScrollX = 0.0f;
    float mBackgroundScrollY = 0.0f;
    std::vector<OverlayPackage> mBackgroundPacks;
    std::vector<OverlayPackage> mForegroundPacks;
    std::unique_ptr<BirchLinkedList> mPerMapAnimations{new BirchLinkedList(true)};
    bool mIsMajorAnimation = false;
    char mMajorAnimationName[80] = {};
    std::unique_ptr<BirchLinkedList> mDislocations{new BirchLinkedList(true)};
    bool mLightsChanged = false;
    // ---- End of those features' state ----

    // ---- Map objects ----
    BirchLinkedList* mChestList = nullptr;
    BirchLinkedList* mFakeChestList = nullptr;
    BirchLinkedList* mDoorList = nullptr;
    BirchLinkedList* mSwitchList = nullptr;
    BirchLinkedList* mExitList = nullptr;
    BirchLinkedList* mSavePointList = nullptr;
    BirchLinkedList* mTriggerList = nullptr;
    BirchLinkedList* mExaminableList = nullptr;
    BirchLinkedList* mChargerList = nullptr;
    BirchLinkedList* mClimbableList = nullptr;
    BirchLinkedList* mInflectionList = nullptr;
    BirchLinkedList* mPositionList = nullptr;
    BirchLinkedList* mSpawnList = nullptr;
    BirchLinkedList* mPatrolNodeList = nullptr;
    BirchLinkedList* mLocationList = nullptr;
    BirchLinkedList* mInvisZoneList = nullptr;
    float mPlayerStartX = 0.0f;
    float mPlayerStartY = 0.0f;
    void ApplyDoorProperty(DoorPackage* pDoor, const char* pKey, const char* pValue);
    void HandleLightObject(ObjectInfoPack* pObject);
    static void AppendIgnoreName(SpawnPackage* pSpawn, const char* pName);
    // Removes (false) or restores (true) the door's four segments in every
    // collision layer's ray engine; a slot below 0 has none.
    void SetDoorLinesActive(int pSlot, bool pActive);
    // ---- End of map objects ----

    // Every owning object list, for building and freeing them together.
    std::array<BirchLinkedList**, 16> ObjectLists();

    // ---- Lighting ----
    BirchLinkedList* mLightList = nullptr;
    KestrelColor mAmbientLight = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    AdventureLightMap mLightMap;
    // ---- End of lighting ----

    bool mIsCameraLocked = false;
    unsigned int mCameraFollowID = 0;
    BirchLinkedList* mControlLockouts = nullptr;
    int mPlayerActorID = 0;

    // --- Developer hooks ---
    char* mTransitionDestination = nullptr;
    ScriptFade mScriptFade;

    // --- Party, camera and notices ------------------------------------------------------
    // Follower entity ids, each a separately allocated unsigned int freed with free.
    std::unique_ptr<BirchLinkedList> mFollowerList{new BirchLinkedList(true)};
    float mTrailX[cxTrailSteps] = {};
    float mTrailY[cxTrailSteps] = {};
    int mTrailFacing[cxTrailSteps] = {};
    int mTrailTimer[cxTrailSteps] = {};
    int mTrailDepth[cxTrailSteps] = {};
    bool mTrailRunning[cxTrailSteps] = {};
    bool mHasCameraZones = false;
    // Camera zones, each a separately allocated TwoDimensionReal freed with free.
    std::unique_ptr<BirchLinkedList> mCameraZones{new BirchLinkedList(true)};
    int mCameraSettleCounter = 0;
    std::unique_ptr<BirchLinkedList> mNoticeList{new BirchLinkedList(true)};
    // ---- Collision ----
    // One engine per collision layer, index = collision depth.
    std::vector<std::unique_ptr<RayCollisionEngine>> mRayCollisionEngines;
    // The tile-map actors of the entity registry in registry order, for the actor test
    // of GetEntityClipAt: taken again whenever the registry's change stamp moves (or it
    // is another registry), so it never holds an actor the registry has let go.
    std::vector<TilemapActor*> mClipActors;
    const BirchLinkedList* rClipActorsSource = nullptr;
    uint64_t mClipActorsStamp = 0;
    const std::vector<TilemapActor*>& GetClipActors();
    // ---- End of collision ----
};
