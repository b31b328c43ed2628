// One menu of the text-adventure title: its entries, each entry's value column and
// help lines, the slide timer and the handler its clicks go to.
#pragma once
#include "textadv/screens/HRTMenuOptionPack.h"

class HollowRegentTitle;

// Title, entry index, right click, Ctrl held.
typedef void (*HRTClickHandler)(HollowRegentTitle* pTitle, int pEntry, bool pRightClick, bool pCtrlHeld);

struct HRTMenuPack
{
    static constexpr int cxSlideTicks = 45;
    // Description lines hold at most this many characters.
    static constexpr int cxOptionTextLimit = 79;

    int mSlideTimer;
    int mEntryCount;
    char** mEntryTexts;
    HRTMenuOptionPack* mOptions;
    HRTClickHandler rClickHandler;

    void Initialize();
    // Replaces the entries with n empty texts and fresh rows; none for n below 1.
    void AllocateEntries(int pCount);
    // Each setter ignores an index outside the entries.
    void SetEntryText(int pIndex, const char* pText);
    void SetClickHandler(HRTClickHandler pHandler) { rClickHandler = pHandler; }
    void SetOptionType(int pIndex, int pType);
    void SetOptionValsI(int pIndex, int pValue, int pSecond);
    // The text is borrowed, not copied.
    void SetOptionStringOverride(int pIndex, const char* pText);
    void SetOptionText(int pIndex, int pLine, const char* pText);
    const char* GetEntryText(int pIndex) const;
    HRTMenuOptionPack* GetOption(int pIndex) const;
    static void DeleteThis(void* pPack);

private:
    void FreeEntries();
};
