// Player-map layer records and their ordering.
#include "textadv/draw/TextLevelPlayerMapPack.h"

#include "core/base/BirchLinkedList.h"

void TextLevelPlayerMapPack::Initialize()
{
    mIsVisible = false;
    mPriority = 0;
    rImage = nullptr;
}

int CompareMapEntriesByPriority(const void* pEntryA, const void* pEntryB)
{
    const BirchLinkedListEntry* rA = *static_cast<const BirchLinkedListEntry* const*>(pEntryA);
    const BirchLinkedListEntry* rB = *static_cast<const BirchLinkedListEntry* const*>(pEntryB);
    const int tA = static_cast<const TextLevelPlayerMapPack*>(rA->rData)->mPriority;
    const int tB = static_cast<const TextLevelPlayerMapPack*>(rB->rData)->mPriority;
    // Compared rather than subtracted: the difference of two far-apart priorities overflows.
    return (tA > tB) - (tA < tB);
}
