// The adventure tile level: so far its type, statics, destroyed enemies, player actor id,
// control lockouts, camera, lighting switch and save block.
#pragma once
#include "adventure/field/RayCollisionEngine.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/TwoDimensionReal.h"
#include "world/tilemaps/TiledLevel.h"

#include <cstdint>
#include <memory>
#include <vector>

class ActorNotice;
class BirchAutoBuffer;
class TilemapActor;
class VirtualFile;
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

    // The map's objects; so far only the catalyst chests are counted.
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
    bool GetLocationByName(const char* pName, float& sX, float& sY) const;
    void SetActorToPositionPack(TilemapActor* pActor, const char* pPosition);
    // --- End of party, camera, notices and the player step -----------------------------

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

protected:
    TwoDimensionReal mCameraDimensions;
    bool mIsLightingActive = false;

private:
    bool mIsCameraLocked = false;
    unsigned int mCameraFollowID = 0;
    BirchLinkedList* mDestroyedEnemies = nullptr;
    BirchLinkedList* mControlLockouts = nullptr;
    int mPlayerActorID = 0;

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
    // ---- End of collision ----
};
