// A title menu's entries and rows.
#include "textadv/screens/HRTMenuPack.h"

#include "core/base/Common.h"

#include <cstdlib>
#include <cstring>

// Keeps a title menu's entries in two parallel arrays of mEntryCount elements, one of texts and
// one of option rows. Initialize must run first on raw memory, because AllocateEntries begins by
// freeing whatever the fields point to. Access by index is checked against mEntryCount, so an
// empty menu refuses every index.
void HRTMenuPack::Initialize()
{
    mSlideTimer = 0;
    mEntryCount = 0;
    mEntryTexts = nullptr;
    mOptions = nullptr;
    rClickHandler = nullptr;
}

void HRTMenuPack::FreeEntries()
{
    for (int i = 0; i < mEntryCount && mEntryTexts; i++) free(mEntryTexts[i]);
    free(mEntryTexts);
    free(mOptions);
    mEntryTexts = nullptr;
    mOptions = nullptr;
    mEntryCount = 0;
}

void HRTMenuPack::AllocateEntries(int pCount)
{
    FreeEntries();
    if (pCount < 1) return;
    KEST_MEMORY_HERE();
    char** nTexts = static_cast<char**>(kestmemoryalloc(sizeof(char*) * static_cast<size_t>(pCount)));
    KEST_MEMORY_HERE();
    HRTMenuOptionPack* nOptions =
        static_cast<HRTMenuOptionPack*>(kestmemoryalloc(sizeof(HRTMenuOptionPack) * static_cast<size_t>(pCount)));
    // Either both arrays exist or neither is kept. After a failure the menu stays as FreeEntries
    // left it, with no entries.
    if (!nTexts || !nOptions) {
        free(nTexts);
        free(nOptions);
        return;
    }
    for (int i = 0; i < pCount; i++) {
        // ResetString is handed the current pointer, so the slot needs a defined value first.
        nTexts[i] = nullptr;
        ResetString(nTexts[i], "");
        nOptions[i].Initialize();
    }
    mEntryTexts = nTexts;
    mOptions = nOptions;
    mEntryCount = pCount;
}

void HRTMenuPack::SetEntryText(int pIndex, const char* pText)
{
    if (pIndex < 0 || pIndex >= mEntryCount) return;
    ResetString(mEntryTexts[pIndex], pText ? pText : "");
}

void HRTMenuPack::SetOptionType(int pIndex, int pType)
{
    if (HRTMenuOptionPack* rOption = GetOption(pIndex)) rOption->mType = pType;
}

void HRTMenuPack::SetOptionValsI(int pIndex, int pValue, int pSecond)
{
    HRTMenuOptionPack* rOption = GetOption(pIndex);
    if (!rOption) return;
    rOption->mValue = pValue;
    rOption->mSecondValue = pSecond;
}

void HRTMenuPack::SetOptionStringOverride(int pIndex, const char* pText)
{
    if (HRTMenuOptionPack* rOption = GetOption(pIndex)) rOption->rOverrideText = pText;
}

void HRTMenuPack::SetOptionText(int pIndex, int pLine, const char* pText)
{
    HRTMenuOptionPack* rOption = GetOption(pIndex);
    if (!rOption || pLine < 0 || pLine >= HRTMenuOptionPack::cxLines) return;
    // The bound is 79 characters plus the terminator, which is 80 and fits the row's buffer of
    // 128.
    CopyBounded(rOption->mDescriptions[pLine], cxOptionTextLimit + 1, pText ? pText : "");
}

const char* HRTMenuPack::GetEntryText(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mEntryCount) return nullptr;
    return mEntryTexts[pIndex];
}

HRTMenuOptionPack* HRTMenuPack::GetOption(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mEntryCount) return nullptr;
    return &mOptions[pIndex];
}

void HRTMenuPack::DeleteThis(void* pPack)
{
    HRTMenuPack* rPack = static_cast<HRTMenuPack*>(pPack);
    if (!rPack) return;
    rPack->FreeEntries();
    // The pack itself is released with free, so it has to come from the matching allocator and not
    // from new.
    free(rPack);
}
