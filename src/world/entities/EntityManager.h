// The registry of world objects that act every tick, the named special lists, the
// cleaner script of a full reset and the turn fields. Held in the global record.
#pragma once
#include "core/base/IResettable.h"

#include <cstdint>
#include <vector>

class BirchLinkedList;
struct BirchLinkedListEntry;
class RootEntity;
class RootObject;
class VuduriVovo;
struct lua_State;
typedef void (*DeletionFunctionPtr)(void*);

class EntityManager : public IResettable
{
public:
    EntityManager();
    ~EntityManager() override;
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    static EntityManager* Fetch();

    // The deleter of entries that survive ClearAll; it deletes nothing.
    static void PreserveThis(void* pObject);

    // Registry. Names compare with case; the first match wins.
    void RegisterPointer(const char* pName, RootEntity* pEntity);
    void RegisterPointer(const char* pName, RootEntity* pEntity, DeletionFunctionPtr pDeleter);
    unsigned int GetLastReggedID() const { return mLastRegisteredID; }
    // "This" (any case) is the active object whatever it is, "PlayerEntity" the
    // adventure level's player actor; other names look in the registry.
    RootObject* GetEntity(const char* pName) const;
    RootEntity* GetEntityI(int pID) const;
    RootEntity* GetEntityPartialS(const char* pPrefix) const;
    bool IsRegistered(const RootEntity* pEntity) const;
    void RenamePointer(const char* pName, RootEntity* pEntity);
    void RemovePointer(const char* pName);
    void RemovePointerUC(int pID);
    // Removes the entry without deleting the entity, which the caller keeps.
    void LiberatePointerP(RootEntity* pEntity);
    // Removes every entry but those registered with PreserveThis, which come back
    // in their order.
    void ClearAll();
    // New non-owning lists of the registered entities of one type code or a range.
    BirchLinkedList* GetListContaining(int pType) const;
    BirchLinkedList* GetListContaining(int pLowType, int pHighType) const;
    VuduriVovo* GetPlayer() const { return mPlayer; }
    BirchLinkedList* GetEntityList() const { return mRegistry; }
    bool IsClipped(int /*pX*/, int /*pY*/) const { return false; }
    void SetCleanerScript(const char* pPath);
    const char* GetCleanerScript() const { return mCleanerScript; }

    // Per tick: every entity updates, then those asking to be destroyed go.
    void Update();
    void PostUpdate();
    void PurgeDestructingEntities();
    void AddToRenderingList(BirchLinkedList* pList);

    // The post-tick step clears the registry when a reset asked for it.
    bool IsClearingAtEndOfTick() const { return mClearAtEndOfTick; }
    void SetClearAtEndOfTick(bool pFlag) { mClearAtEndOfTick = pFlag; }

    // "Full Game Reset" alternates: the first call cleans, the second rebuilds the
    // main menu. Any other list asks for a clear at the end of the tick.
    void Reset(const char* pResetName) override;

    // Special lists: named sub-lists of objects kept for other parts.
    void BootSpecialLists();
    void RegisterSpecialObject(const char* pList, const char* pName, void* pObject);
    void RegisterSpecialObject(const char* pList, const char* pName, void* pObject, DeletionFunctionPtr pDeleter);
    BirchLinkedList* GetSpecialList(const char* pName) const;
    // Takes the object off every sub-list without deleting it.
    void AutoPurge(void* pObject);
    void ClearSpecialLists();
    void DebugSpecialLists() const;

    // Turn fields. Turns run only while a controller script is set.
    void SetTurnControlScript(const char* pPath);
    const char* GetTurnControlScript() const { return mTurnControlScript; }
    unsigned int GetTurnCount() const { return mTurnCount; }
    RootEntity* GetActingEntity() const { return mActingEntity; }
    // The cached last player entity; with none cached, the first registered room
    // actor that the player drives is cached and returned.
    RootEntity* GetLastPlayerEntity();
    // One tick of the turn system, and the start of a new turn.
    void UpdateTurns();
    void NewTurn();

    static void HookToLuaState(lua_State* pLuaState);

private:
    // A walk of the registry that calls out to entities. The next entry is taken
    // before each call, and every removal moves the walks standing on the removed
    // entry on to the one after it, so scripts may add or remove any entity
    // (the one being called included) while the walk runs.
    class Walk;
    friend class Walk;

    // Unlinks the entry under the registry's cursor without deleting its entity.
    RootEntity* DetachCursorEntry(DeletionFunctionPtr& sDeleter);
    // Positions the cursor on the first entry holding the entity; false when none.
    bool FindEntryOf(const RootEntity* pEntity) const;
    // After an entity left the registry: clears every stored pointer to it that no
    // longer names a registered entity, then deletes it with its deleter, at once or,
    // while it may still be running, through the deletion queue.
    void DropEntity(RootEntity* pEntity, DeletionFunctionPtr pDeleter);
    void ForgetUnregistered();
    // Takes the registry's order again when it changed since it was last taken.
    void RefreshWalkOrder();

    VuduriVovo* mPlayer = nullptr;
    unsigned int mLastRegisteredID = 0;
    BirchLinkedList* mRegistry = nullptr;
    BirchLinkedList* mSpecialLists = nullptr;
    unsigned int mTurnCount = 0;
    RootEntity* mActingEntity = nullptr;
    RootEntity* mLastPlayerEntity = nullptr;
    char* mTurnControlScript = nullptr;
    bool mHasCleaned = true;
    char* mCleanerScript = nullptr;
    bool mClearAtEndOfTick = false;

    // Calls into entities in progress; while above 0 removed entities are queued.
    int mCallDepth = 0;
    // The entry each walk in progress reaches next, oldest walk first.
    std::vector<BirchLinkedListEntry*> mWalkNext;
    // The registry's entries and their entities in order, as of the registry's change
    // stamp mWalkOrderStamp (the registry's values are never rewritten in place).
    struct WalkStep
    {
        BirchLinkedListEntry* rEntry;
        RootEntity* rEntity;
    };
    std::vector<WalkStep> mWalkOrder;
    uint64_t mWalkOrderStamp = 0;
};
