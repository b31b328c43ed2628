// The adventure tile level: so far its type, statics, destroyed enemies, player actor id,
// control lockouts, camera, lighting switch and save block.
#pragma once
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "world/tilemaps/TiledLevel.h"

#include <cstdint>

class BirchAutoBuffer;
class BirchLinkedList;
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

    // --- Party inventory scripts ---
    // The item-list script ("Item Path"): run with an item name, it makes that
    // item in the party inventory. Owned; null until a script sets it.
    static char* xItemListPath;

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
    bool mIsCameraLocked = false;
    unsigned int mCameraFollowID = 0;
    BirchLinkedList* mDestroyedEnemies = nullptr;
    BirchLinkedList* mControlLockouts = nullptr;
    int mPlayerActorID = 0;

    // --- Developer hooks ---
    char* mTransitionDestination = nullptr;
    ScriptFade mScriptFade;
};
