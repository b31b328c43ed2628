// Perks: the record, unlocking and the class-wide list.
#include "roomgraph/corrupter/PerkPack.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/script/LuaManager.h"

#include <cstdlib>

BirchLinkedList* PerkPack::xPerkList = nullptr;

PerkPack::PerkPack()
{
    mType = cxTypeCode;
    // Gives the perk a name from the start. As SetName ignores null, a perk registered without a
    // usable name is still listed under this one.
    mName = InitializeString("Unnamed Perk");
}

PerkPack::~PerkPack()
{
    free(mName);
    free(mDescription);
    free(mUnlockScript);
}

void PerkPack::SetName(const char* pName)
{
    if (!pName) return;
    ResetString(mName, pName);
}

void PerkPack::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void PerkPack::SetUnlockScript(const char* pPath)
{
    ResetString(mUnlockScript, pPath);
}

void PerkPack::SetMaxUnlocks(int pMaximum)
{
    mMaxUnlocks = pMaximum;
    // With 3 unlocks made, a new maximum of 2 lowers the count to 2; raising the maximum leaves
    // the count alone.
    if (mUnlockCount > mMaxUnlocks) mUnlockCount = mMaxUnlocks;
}

void PerkPack::Unlock()
{
    if (mUnlockCount >= mMaxUnlocks) return;
    // Counted before the script runs, so a script that unlocks its own perk again meets the new
    // count and the recursion stops at the maximum.
    mUnlockCount++;
    if (!mUnlockScript) return;
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->PushExecPop(this, mUnlockScript);
}

BirchLinkedList* PerkPack::GetPerkList()
{
    if (!xPerkList) {
        xPerkList = new BirchLinkedList(true);
        xPerkList->SetCaseSensitivity(true);
    }
    return xPerkList;
}

PerkPack* PerkPack::GetPerkBySlot(int pSlot)
{
    // A lookup does not create the list; before the first registration there is simply nothing to
    // find.
    if (!xPerkList || pSlot < 0) return nullptr;
    return static_cast<PerkPack*>(xPerkList->GetElementBySlot(pSlot));
}

PerkPack* PerkPack::GetPerkByName(const char* pName)
{
    if (!xPerkList || !pName) return nullptr;
    return static_cast<PerkPack*>(xPerkList->GetElementByName(pName));
}

bool PerkPack::IsListed(const PerkPack* pPerk)
{
    return pPerk && xPerkList && xPerkList->IsElementOnList(pPerk);
}

void PerkPack::ClearPerkList()
{
    if (!xPerkList) return;
    while (xPerkList->GetListSize() > 0) {
        BirchLinkedListEntry* rEntry = xPerkList->GetHeadEntry();
        void* rPerk = rEntry->rData;
        // The entry must stop owning the perk before DeleteHead, or the perk would be destroyed at
        // once and then queued for deletion a second time. The pointer is saved first because the
        // entry is gone afterwards.
        rEntry->rDeletionFunc = DontDeleteThis;
        xPerkList->DeleteHead();
        MemoryManager::AddGarbage(rPerk, RootObject::DeleteThis);
    }
}
