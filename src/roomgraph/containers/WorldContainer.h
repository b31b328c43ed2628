// A container standing in a room: its texts, its contents, opening it into its room
// and the sentence that tells of it. Traps, name generation and its script functions
// come with the mode's own work.
#pragma once
#include "core/base/RootObject.h"

class InventoryItem;
class MirefellRoom;
struct lua_State;

class WorldContainer : public RootObject
{
public:
    static constexpr int cxTypeCode = 22;
    static constexpr int cxMaxVisibility = 15;
    static constexpr int cxSoundGapTicks = 30;

    // The logic tick before which the open sound stays silent; -1 at start.
    static int xOpenSoundTimer;

    WorldContainer();
    ~WorldContainer() override;

    const char* GetName() const { return mName ? mName : ""; }
    void SetName(const char* pText);
    const char* GetDescription() const { return mDescription; }
    void SetDescription(const char* pText);
    bool IsSelfDestructing() const { return mSelfDestruct; }
    void SetDestruct(bool pFlag) { mSelfDestruct = pFlag; }
    MirefellRoom* GetOwner() const { return rOwner; }
    void SetOwner(MirefellRoom* pRoom) { rOwner = pRoom; }

    // Empties every slot (deleting what is in them), then makes n empty slots.
    void SetContentsSize(int pCount);
    // The container owns the item; outside the slots the item is deleted at once.
    void SetContents(int pSlot, InventoryItem* pItem);
    int GetContentsCount() const { return mContentsCount; }
    // Deletes the current trap item and takes the new one (null allowed).
    void SetTrap(InventoryItem* pItem);
    InventoryItem* GetTrap() const { return mTrap; }

    // A new one-slot container holding the item, named "Black Box", in the named room
    // of the active room-graph level; without that room it comes back flagged for
    // removal and the caller deletes it. The name generator script comes with the
    // containers' own work.
    static WorldContainer* SpawnContainerIn(const char* pRoomName, InventoryItem* pItem);

    // The fade counter of the first-person view, 0 to 15.
    int GetVisibilityTimer() const { return mVisibilityTimer; }
    void IncrementVisible();
    void DecrementVisible();
    // The first-person display slot the chest was last drawn in; -1 until placed.
    int GetRenderSlot() const { return mRenderSlot; }
    void SetRenderSlot(int pSlot) { mRenderSlot = pSlot; }

    // Flags the container for removal and puts its contents into its room.
    void Open();
    // "You open the %s, revealing ..." or "%s opens the %s, revealing ..."; the caller frees it.
    char* AssembleOpenString(const char* pSubject, bool pIsPlayer) const;
    static void PlayOpenSound();

    static void HookToLuaState(lua_State* pLuaState);

private:
    void FreeContents();

    char* mName = nullptr;
    char* mDescription = nullptr;
    bool mSelfDestruct = false;
    MirefellRoom* rOwner = nullptr;
    int mContentsCount = 0;
    InventoryItem** mContents = nullptr;
    InventoryItem* mTrap = nullptr;
    int mVisibilityTimer = 0;
    int mLastVisibleTick = -1;
    int mRenderSlot = -1;
};
