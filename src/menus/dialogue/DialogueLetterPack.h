// One character of the dialogue box's text with its reveal state.
#pragma once
#include <cstdint>

#include "core/base/BirchLinkedList.h"

struct KestrelColor;

struct DialogueLetterPack
{
    char mLetter;
    // Counts up to 4 while the letter appears; negative values wait their turn.
    int32_t mProgress;
    float mAlpha;
    bool mIsRainbow;
    // The box's text colour, shared by every letter.
    KestrelColor* rColor;

    void Initialize();
    static void DeleteThis(void* pPack);
};

// The first entry of a list, for walks that follow the links instead of counting slots.
inline BirchLinkedListEntry* FirstEntry(BirchLinkedList* pList)
{
    return pList && pList->SetToHeadAndReturn() ? pList->GetRandomPointerWholeEntry() : nullptr;
}
