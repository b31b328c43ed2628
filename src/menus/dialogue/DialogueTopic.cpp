// Conversation topics: a stage per topic and a level per character.
#include "menus/dialogue/DialogueTopic.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <cstdint>
#include <cstdlib>

// Tracks the stage of a conversation topic and, for each character, a level that is compared with
// it. A level at or above the stage means the character has discussed it, so raising the stage or
// calling MarkAsUnread gives them something new.
DialogueTopic::DialogueTopic()
{
    mType = cxTypeCode;
    mNPCList = new BirchLinkedList(true);
}

DialogueTopic::~DialogueTopic()
{
    delete mNPCList;
    free(mInternalName);
    free(mDisplayName);
}

void DialogueTopic::SetName(const char* pName)
{
    ResetString(mInternalName, pName);
}

void DialogueTopic::SetDisplayName(const char* pName)
{
    ResetString(mDisplayName, pName);
}

int DialogueTopic::GetLevelOfNPC(const char* pNPC) const
{
    const int32_t* rLevel = static_cast<const int32_t*>(mNPCList->GetElementByName(pNPC));
    return rLevel ? *rLevel : -1;
}

bool DialogueTopic::HasDiscussedBefore(const char* pNPC) const
{
    const int32_t* rLevel = static_cast<const int32_t*>(mNPCList->GetElementByName(pNPC));
    // At stage 2, a character at level 2 has discussed the topic and one at level 1 has not; an
    // unknown character has not either.
    return rLevel && *rLevel >= mLevel;
}

void DialogueTopic::RegisterNPC(const char* pNPC, int pLevel)
{
    if (!pNPC || mNPCList->GetElementByName(pNPC)) return;
    KEST_MEMORY_HERE();
    // Each character gets a separate block, handed to the list together with FreeThis as its
    // release function.
    int32_t* tLevel = static_cast<int32_t*>(kestmemoryalloc(sizeof(int32_t)));
    if (!tLevel) return;
    *tLevel = pLevel;
    mNPCList->AddElementAsTail(pNPC, tLevel, FreeThis);
}

void DialogueTopic::SetNPCLevel(const char* pNPC, int pLevel)
{
    int32_t* rLevel = static_cast<int32_t*>(mNPCList->GetElementByName(pNPC));
    if (rLevel) *rLevel = pLevel;
}

void DialogueTopic::RegisterOrOverrideNPC(const char* pNPC, int pLevel)
{
    if (!pNPC) return;
    if (mNPCList->GetElementByName(pNPC)) SetNPCLevel(pNPC, pLevel);
    else RegisterNPC(pNPC, pLevel);
}

void DialogueTopic::MarkAsUnread()
{
    for (int i = 0; i < mNPCList->GetListSize(); i++) {
        int32_t* rLevel = static_cast<int32_t*>(mNPCList->GetElementBySlot(i));
        // At stage 3, levels 3 and 5 both become 2, while a level of 1 stays.
        if (rLevel && *rLevel >= mLevel) *rLevel = mLevel - 1;
    }
}
