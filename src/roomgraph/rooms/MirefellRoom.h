// One room of the room-graph level: a named place on the map with up to six one-way
// connections, its actors, items, containers and timed effects, the stacked view of
// its items, and its path table to every room of the level.
#pragma once
#include "core/base/RootObject.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class Actor;
class BirchBitmap;
class BirchLinkedList;
class InventoryItem;
class InventorySubClass;
class RootEffect;
class WorldContainer;
struct InventoryPack;
struct PathInstructions;
struct lua_State;

// One marker spot in a room square: offsets from the centre in map units and a size.
struct DicePackage
{
    float mXOffset;
    float mYOffset;
    float mSize;
};

class MirefellRoom : public RootObject
{
public:
    static constexpr int cxTypeCode = 3000;
    static constexpr int cxDirections = 6;
    static constexpr int cxNorth = 0;
    static constexpr int cxEast = 1;
    static constexpr int cxSouth = 2;
    static constexpr int cxWest = 3;
    static constexpr int cxUp = 4;
    static constexpr int cxDown = 5;
    static constexpr float cSquareOuter = 50.0f;
    static constexpr float cSquareInner = 40.0f;

    // Marker layouts for one to six markers: row k holds k + 1 spots.
    static bool xHasSetupRenderingPositions;
    static DicePackage xDicePackages[cxDirections][cxDirections];
    // Where an actor goes, and where an arriving one comes from, by direction.
    static bool xHasBuiltDirectionNames;
    static char xDirectionNames[cxDirections][32];
    static char xReverseNames[cxDirections][32];
    // While set, every stored path writes its length into its target's distance.
    static bool xFirstPath;
    // Symbol images already reported missing: each is named once, not every frame.
    static std::set<std::string> xMissingSymbolsReported;

    MirefellRoom();
    ~MirefellRoom() override;

    static void SetupPathingNames();

    // --- Identity and connections ---
    const char* GetName() const { return mName; }
    void SetName(const char* pName);
    void SetPosition(int pX, int pY, int pZ);
    int GetWorldX() const { return static_cast<int>(mMapX); }
    int GetWorldY() const { return static_cast<int>(mMapY); }
    int GetWorldZ() const { return mMapZ; }
    void SetConnectivity(int pDirection, const char* pName);
    const char* GetConnectionName(int pDirection) const;
    MirefellRoom* GetConnection(int pDirection) const;
    // "North" or "N" .. "Down" or "D", in any case.
    MirefellRoom* GetConnection(const char* pWord) const;
    // Turns the connection names into rooms of the array.
    virtual void BuildConnectivity(int pCount, MirefellRoom** pRooms);
    int GetDistance() const { return mDistance; }

    // --- Path tables ---
    void ClearPathing();
    void BuildPathing(int pCount, MirefellRoom** pRooms);
    virtual bool RecursivePather(MirefellRoom* pTarget, int pLength, const int* pMoves);
    PathInstructions* GetPathingPackS(const char* pName) const;
    PathInstructions* GetPathingPackP(const MirefellRoom* pRoom) const;
    // The stored path to the named room; null when unknown or unreachable.
    virtual PathInstructions* GetPathTo(const char* pName);
    int GetPathingEntries() const { return mPathEntries; }
    PathInstructions* GetPathingEntry(int pSlot) const;

    // --- Actors ---
    void RegisterActor(Actor* pActor);
    void UnregisterActor(Actor* pActor);
    // Takes every actor out, leaving each without a room; done before the room goes.
    void ReleaseActors();
    BirchLinkedList* GetEntityList() const { return mActors; }
    int GetEntitiesPresentTotal() const;
    Actor* GetEntity(int pSlot) const;

    // --- Items ---
    // The store refuses an item when full; the room then deletes it with a debug line.
    void RegisterItem(InventoryItem* pItem);
    // Hands an item of the store to the caller; false when the store does not hold it.
    bool LiberateItem(InventoryItem* pItem);
    int GetItemsTotal() const;
    InventoryItem* GetItem(int pSlot) const;
    InventoryItem* GetItem(const char* pName) const;
    InventorySubClass* GetLocalInventory() const { return mItems; }
    int GetCompressedInventorySize() const;
    InventoryPack* GetItemPack(int pSlot);
    bool IsOneItemPresent() const;
    bool IsOneWeaponPresent() const;
    // Rebuilds the stacked item list when the store changed.
    void ReconstituteInventory();

    // --- Containers and effects ---
    void RegisterContainer(WorldContainer* pContainer);
    BirchLinkedList* GetContainerList() const { return mContainers; }
    int GetContainersTotal();
    void OpenContainer(int pSlot, const char* pOpenerName, bool pIsPlayer);
    void RegisterEffect(RootEffect* pEffect);
    BirchLinkedList* GetEffectList() const { return mEffects; }
    bool IsEffectPresent(const char* pName) const;

    // --- Queries ---
    Actor* IsPlayerPresent() const;
    bool IsPlayerAdjacent() const;
    bool HasHostileEntity(int pTeam) const;
    bool HasDarknessCloud() const;
    bool IsActorWithTagPresent(int pCode) const;

    // --- Pulses ---
    void UpdatePulse();
    void EffectPulse();
    // Whether an effect pulse of this room is under way.
    bool IsPulsing() const { return mPulseDepth > 0; }

    // --- Movement lines ---
    virtual void RespondToActorExit(Actor* pActor);
    virtual void RespondToActorEntry(Actor* pActor, MirefellRoom* pRoomLeft);

    // --- Drawing on the room map (MirefellRoomRender.cpp) ---
    // In map units with the origin at the room's corner; the room's centre is 50, 50
    // in from its grid point.
    virtual void Render();
    virtual void RenderBody();
    virtual void RenderReducedBody();
    // True: place the markers (or icons) only, without the special icons.
    virtual void RenderEntities(bool pNoIcons);
    virtual void RenderConnections();
    virtual void RenderSpecialIcons();
    // How the room shows on the map: 0 seen, 1 pulsing under darkness, 2 dimmed.
    int GetVisibilityState() const;
    // The darkness pulse factor at a logic tick (0.1 to 0.3).
    static float GetPulseFactor(uint32_t pTick);
    // The markers a room would place now, without moving icons.
    int CountVisibleMarkers() const;
    unsigned int GetConnectionListHandle() const { return mConnectionList; }

    // Map symbols, each drawn at a point of the current transform.
    static void RenderHumanSymbol(float pX, float pY);
    static void RenderMonsterSymbol(float pX, float pY);
    static void RenderTubeSymbol(float pX, float pY);
    static void RenderMirrorSymbol(float pX, float pY);
    static void RenderNestSymbol(float pX, float pY);
    static void RenderCoffinSymbol(float pX, float pY);
    static void RenderChestSymbol(float pX, float pY);
    static void RenderItemSymbol(float pX, float pY);
    static void RenderWeaponSymbol(float pX, float pY);
    static void RenderGlyphSymbol(float pX, float pY);
    // A line loop around a point, one vertex every pStep degrees.
    static void RenderCircle(float pX, float pY, float pRadius, float pStep);

    static void HookToLuaState(lua_State* pLuaState);

protected:
    char* mName = nullptr;
    float mMapX = 0.0f;
    float mMapY = 0.0f;
    int mMapZ = 0;
    unsigned int mConnectionList = 0;
    char* mConnectionNames[cxDirections] = {};
    MirefellRoom* rConnections[cxDirections] = {};
    int mPathEntries = 0;
    PathInstructions* mPathTable = nullptr;
    BirchLinkedList* mActors = nullptr;
    BirchLinkedList* mEffects = nullptr;
    InventorySubClass* mItems = nullptr;
    BirchLinkedList* mItemPacks = nullptr;
    BirchLinkedList* mContainers = nullptr;
    BirchBitmap* rUpArrow = nullptr;
    BirchBitmap* rDnArrow = nullptr;
    BirchBitmap* rUpDnArrow = nullptr;
    int mDistance = -1;

private:
    void RemoveFlaggedContainers(bool& rRemovedAny);
    // The whole table of this room in one breadth-first search.
    bool SearchFromOrigin();
    // The names of the first room's table when they are those of the rooms given, in
    // the same order; null otherwise.
    std::shared_ptr<char> MatchingPathNames(int pCount, MirefellRoom* const* pRooms) const;
    // What a table's entries point into, one block each, so that a table costs a few
    // allocations and not two for every room of the level: the target names, which
    // the tables of a level's rooms share while they list the same rooms under the
    // same names, and the moves that the breadth-first build lays out.
    std::shared_ptr<char> mPathNames;
    int* mPathMoves = nullptr;
    int mPulseDepth = 0;
    // The room's slot in the array its level last built tables over (-1 before).
    int mBuildSlot = -1;
    // Set while this room builds its own table.
    bool mIsBuildingTable = false;
};
