// The adventure tile level: so far its type, statics, destroyed enemies, player actor id,
// control lockouts, camera, lighting switch and save block.
#pragma once
#include "adventure/field/RayCollisionEngine.h"
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "world/tilemaps/TiledLevel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class BirchAutoBuffer;
class BirchLinkedList;
class TilemapActor;
class VirtualFile;
class AdventureLight;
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

    // The adventure mode's data folder; map constructors lie at
    // "%s/Maps/%s/Constructor.lua" below it.
    static char* xRootPath;
    // The item-list script: run with an item name, it creates that item in the inventory.
    static char* xItemListPath;
    // Map-name remappings set by scripts: a count and two arrays of that many
    // owned names; slots not yet set are null.
    static int xRemappingsTotal;
    static char** xRemappingsCheck;
    static char** xRemappingsResult;
    // Catalyst chests seen while parsing maps, by kind: health, attack, initiative,
    // dodge, accuracy, movement. Never reset by a level; the treasure census reads them.
    static constexpr int cxCatalystKinds = 6;
    static int xCountCatalyst[cxCatalystKinds];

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
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    void ReadFromFile(VirtualFile* pFile);
    // Walks what follows the name without applying it; false when the block does
    // not fit in the file.
    static bool CheckBlock(VirtualFile* pFile);

    // The registered tile-map actor whose id the level keeps as its player actor, or null.
    TilemapActor* LocatePlayerActor() const;
    void SetPlayerActorID(int pID) { mPlayerActorID = pID; }

    // Enemies destroyed on this map, by name; they are not spawned again.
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

    // The party: the trail step with the leader standing still, and the followers'
    // walk to the leader (true once all stand there; no followers exist yet).
    void MovePartyMembers();
    bool AutofoldPartyMembers();

    // Control lockouts by name (case-sensitive): screens such as the dialogue box
    // hold the field while they are open. "ALL" or "CLEAR" removes every lockout.
    void AddLockout(const char* pName);
    void RemoveLockout(const char* pName);
    bool AreControlsLocked() const;
    bool HasLockout(const char* pName) const;

    static void HookToLuaState(lua_State* pLuaState);

    // ---- Collision queries and ray collision (AdventureLevelCollision.cpp) ----
    // Blocked by map objects, actors or the layer's tiles with their shapes. Layers out
    // of range and points off the map (not finite, or beyond int range) are blocked.
    bool GetClipAt(float pX, float pY, float pZ) override;
    bool GetClipAt(float pX, float pY, float pZ, int pLayer) override;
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
    BirchLinkedList* GetCameraZoneList() const { return mCameraZoneList; }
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
    bool GetLocationByName(const char* pName, float& sX, float& sY) const;
    bool DoesExitExist(const char* pName) const;
    void GetExaminablePos(const char* pName, int& sLft, int& sTop, int& sRgt, int& sBot) const;
    TwoDimensionReal GetPatrolNode(const char* pName) const;
    bool IsDoorOpen(const char* pName) const;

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

    // ---- Lighting (what the map objects need so far) ----
    // The level takes ownership of the light; null is ignored.
    void RegisterLight(AdventureLight* pLight);
    BirchLinkedList* GetLightList() const { return mLightList; }
    const KestrelColor& GetAmbientLight() const { return mAmbientLight; }
    void SetAmbientLight(float pRed, float pGreen, float pBlue, float pAlpha);
    // ---- End of lighting ----

    // --- Developer hooks the debug menu calls (AdventureLevelDebug.cpp) ---
    // So far the transition and the fade are only recorded for the level's
    // update to pick up; the place of arrival is always "PlayerStart".
    void Debug_TransitionTo(const char* pMapName);
    const char* GetTransitionDestination() const { return mTransitionDestination; }
    void Debug_FireCutscene(const char* pName);
    void Debug_WipeFieldEnemies();
    void Debug_RespawnFieldEnemies();
    struct ScriptFade
    {
        int mTicks = 0;
        KestrelColor mStart;
        KestrelColor mEnd;
        int mPass = 0;
        bool mHold = false;
        bool mIsActive = false;
    };
    void ActivateScriptFade(int pTicks, const KestrelColor& pStart, const KestrelColor& pEnd, int pPass, bool pHold);
    const ScriptFade& GetScriptFade() const { return mScriptFade; }

protected:
    TwoDimensionReal mCameraDimensions;
    bool mIsLightingActive = false;

private:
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
    BirchLinkedList* mCameraZoneList = nullptr;
    BirchLinkedList* mInvisZoneList = nullptr;
    bool mHasCameraZones = false;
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
    std::array<BirchLinkedList**, 17> ObjectLists();

    // ---- Lighting ----
    BirchLinkedList* mLightList = nullptr;
    KestrelColor mAmbientLight = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    // ---- End of lighting ----

    bool mIsCameraLocked = false;
    unsigned int mCameraFollowID = 0;
    BirchLinkedList* mDestroyedEnemies = nullptr;
    BirchLinkedList* mControlLockouts = nullptr;
    int mPlayerActorID = 0;

    // ---- Collision ----
    // One engine per collision layer, index = collision depth.
    std::vector<std::unique_ptr<RayCollisionEngine>> mRayCollisionEngines;
    // ---- End of collision ----

    // --- Developer hooks ---
    char* mTransitionDestination = nullptr;
    ScriptFade mScriptFade;
};
