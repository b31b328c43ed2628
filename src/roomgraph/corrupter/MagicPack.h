// A spell: a script-defined action that costs the player magic points. Spells sit
// in one class-wide list; the context menu offers them around targets and the
// corrupter menu lists and casts them, always asking the spell's script first.
#pragma once
#include "core/base/RootObject.h"

#include <cstdint>

class Actor;
class BirchLinkedList;
class InventoryItem;
class WorldContainer;
struct lua_State;

class MagicPack : public RootObject
{
public:
    static constexpr int cxTypeCode = 29;
    // Context target flags.
    static constexpr uint8_t cxTargetActors = 1;
    static constexpr uint8_t cxTargetItems = 2;
    static constexpr uint8_t cxTargetContainers = 4;
    // Room for a context-menu label, the terminator not counted.
    static constexpr int cxLabelChars = 71;

    MagicPack();
    ~MagicPack() override;

    const char* GetName() const { return mName; }
    const char* GetDescription() const { return mDescription; }
    const char* GetScript() const { return mScript; }
    int GetMPCost() const { return mMPCost; }
    uint8_t GetContextMenuFlags() const { return mContextFlags; }
    bool IsCastFromContextMenu() const { return mIsContextSpell; }
    bool IsCastFromCorrupterMenu() const { return mIsCorrupterSpell; }
    bool CanCastNow() const { return mCanCastNow; }

    // A null name is ignored; the other texts are copied, null clears them.
    void SetName(const char* pName);
    void SetDescription(const char* pText);
    void SetScript(const char* pPath);
    void SetMPCost(int pCost) { mMPCost = pCost; }
    void SetContextMenuFlags(uint8_t pFlags);
    void SetCorrupterMenuFlag(bool pFlag) { mIsCorrupterSpell = pFlag; }

    // The script protocol: every check runs the script with the spell active and
    // reads the verdict the script left in xCanTargetThis.
    void RecheckMenuCast();
    bool AppearsOnContextActor(Actor* pActor);
    bool AppearsOnContextItem(InventoryItem* pItem);
    bool AppearsOnContextContainer(WorldContainer* pContainer);
    void Cast(RootObject* pTarget);
    // "%s (%i)" when the spell costs MP, else the name; cut to cxLabelChars.
    void ComposeLabel(char* pBuffer, int pBufferSize) const;

    // The function of a context-menu spell entry; its argument is a MagicCastPack.
    static void ExecuteMagicCommand(void* pPack);

    // The class-wide spell list (filed under the names, in creation order), made
    // on first use.
    static BirchLinkedList* xMagicList;
    static BirchLinkedList* GetMagicList();
    static MagicPack* GetSpellBySlot(int pSlot);
    static bool IsListed(const MagicPack* pSpell);
    // Empties the list. A spell's script may be the one asking, so the spells go
    // to the deletion queue instead of being freed here.
    static void ClearMagicList();

    // The verdict a script gives during a check, and the object the running script
    // is about (null outside checks and casts).
    static bool xCanTargetThis;
    static RootObject* xrTargetObject;

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool RunContextCheck(RootObject* pTarget, uint8_t pFlag, int pKind);

    char* mName = nullptr;
    int mMPCost = 0;
    char* mScript = nullptr;
    char* mDescription = nullptr;
    bool mIsContextSpell = false;
    uint8_t mContextFlags = 0;
    bool mCanCastNow = false;
    bool mIsCorrupterSpell = false;
};

// The argument of a context-menu spell entry, owned (and freed with free) by the
// entry. The target is kept by kind and id and found again when the entry is
// chosen, so a target that went away in between is not touched.
struct MagicCastPack
{
    static constexpr int cxKindActor = 0;
    static constexpr int cxKindItem = 1;
    static constexpr int cxKindContainer = 2;

    MagicPack* rSpell;
    int mTargetKind;
    int mTargetID;

    // A new pack from malloc; null when memory runs out.
    static MagicCastPack* Create(MagicPack* pSpell, int pKind, int pTargetID);
    // The target if it still exists: an actor registered with the entity manager,
    // an item in a room or carried by an actor, or a container in a room.
    RootObject* FindTarget() const;
};
