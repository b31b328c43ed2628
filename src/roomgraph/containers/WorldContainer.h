// A closed box standing in a room: its contents, an optional trap item and extra trap
// script, opening it into its room (or the trap into the opener's hands), the
// sentence that tells of it, the name generator for new boxes and its first-person fade.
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
    static constexpr int cxSentenceLength = 255;
    static constexpr int cxPieceLength = 127;

    // Script run to name each new container, and the name and description it hands over.
    static char* xContainerNameGeneratorPath;
    static char* xNextContainerName;
    static char* xNextContainerDescription;
    // The trap script's verdicts: the trap item vanishes; the trap failed (cleared).
    static bool xTrapDespawn;
    static bool xTrapSucceeded;
    // The logic tick before which the open sound stays silent; -1 at start.
    static int xOpenSoundTimer;

    WorldContainer();
    ~WorldContainer() override;

    const char* GetName() const { return mName; }
    void SetName(const char* pText);
    const char* GetDescription() const { return mDescription; }
    void SetDescription(const char* pText);
    const char* GetExtraTrapScript() const { return mExtraTrapScript; }
    void SetExtraTrap(const char* pText);
    bool IsSelfDestructing() const { return mSelfDestruct; }
    void SetDestruct(bool pFlag) { mSelfDestruct = pFlag; }
    // True while Open runs; the room leaves such a container in its list.
    bool IsOpening() const { return mIsOpening; }
    MirefellRoom* GetOwner() const { return rOwner; }
    void SetOwner(MirefellRoom* pRoom) { rOwner = pRoom; }

    // Empties every slot (deleting what is in them), then makes n empty slots.
    void SetContentsSize(int pCount);
    // The container owns the item; outside the slots the item is deleted at once.
    void SetContents(int pSlot, InventoryItem* pItem);
    int GetContentsCount() const { return mContentsCount; }
    InventoryItem* GetContents(int pSlot) const;
    // Deletes the current trap item and takes the new one (null allowed).
    void SetTrap(InventoryItem* pItem);
    InventoryItem* GetTrap() const { return mTrap; }

    // A new one-slot container holding the item, named by the generator script (or
    // "Black Box"), in the named room of the active room-graph level; without that
    // room it comes back flagged for removal and the caller deletes it.
    static WorldContainer* SpawnContainerIn(const char* pRoomName, InventoryItem* pItem);
    static void SetNameGeneratorPath(const char* pPath);
    static void SetNextName(const char* pText);
    static void SetNextDescription(const char* pText);

    // The fade counter of the first-person view, 0 to 15.
    int GetVisibilityTimer() const { return mVisibilityTimer; }
    void IncrementVisible();
    void DecrementVisible();
    // The first-person display slot the chest was last drawn in; -1 until placed.
    int GetRenderSlot() const { return mRenderSlot; }
    void SetRenderSlot(int pSlot) { mRenderSlot = pSlot; }

    // Springs the trap, empties the contents into the room, runs the extra trap
    // script and flags the container for removal.
    void Open();
    // "You open the %s, revealing ..." or "%s opens the %s, revealing ..."; the caller frees it.
    char* AssembleOpenString(const char* pSubject, bool pIsPlayer) const;
    static void PlayOpenSound();

    static void HookToLuaState(lua_State* pLuaState);

private:
    void FreeContents();
    void SpringTrap(InventoryItem* pTrap, RootObject* pActing);

    bool mSelfDestruct = false;
    bool mIsOpening = false;
    char* mName = nullptr;
    char* mDescription = nullptr;
    int mContentsCount = 0;
    InventoryItem** mContents = nullptr;
    InventoryItem* mTrap = nullptr;
    char* mExtraTrapScript = nullptr;
    MirefellRoom* rOwner = nullptr;
    unsigned int mLastVisibleTick = 0;
    int mVisibilityTimer = 0;
    int mRenderSlot = -1;
};
