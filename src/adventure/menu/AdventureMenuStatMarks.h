// The words for the comparison marks that close the table of stat icons: each of the
// eight arrows drawn beside a changed figure, named where the table lists it; and the
// stats' own short names, written beside their icons.
#pragma once

namespace adventure_menu {

constexpr int cxFirstStatMarkCode = 19;
constexpr int cxStatMarkCount = 8;

// What a comparison mark among the stat icons means, or null for a stat's own icon.
inline const char* StatMarkMeaning(int pCode)
{
    static const char* const cxMeanings[cxStatMarkCount] = {
        "Much lower", "Lower", "Slightly lower", "No change", "Slightly higher", "Higher", "Much higher", "Changes to",
    };
    if (pCode < cxFirstStatMarkCode || pCode >= cxFirstStatMarkCode + cxStatMarkCount) return nullptr;
    return cxMeanings[pCode - cxFirstStatMarkCode];
}

// The mark for a stat that changes from pOld to pNew: no change, or one to three arrows
// up or down as the change is up to a third, up to two thirds or more of the larger figure.
inline int StatMarkFor(int pOld, int pNew)
{
    constexpr int cxNoChange = cxFirstStatMarkCode + 3;
    if (pOld == pNew) return cxNoChange;
    const long long tChange = pNew > pOld ? static_cast<long long>(pNew) - pOld : static_cast<long long>(pOld) - pNew;
    const long long tOld = pOld < 0 ? -static_cast<long long>(pOld) : pOld;
    const long long tNew = pNew < 0 ? -static_cast<long long>(pNew) : pNew;
    const long long tScale = tOld > tNew ? tOld : tNew;
    const int tSteps = tChange * 3 <= tScale ? 1 : (tChange * 3 <= tScale * 2 ? 2 : 3);
    return pNew > pOld ? cxNoChange + tSteps : cxNoChange - tSteps;
}

// The mark that stands between a figure and what it changes to.
constexpr int cxChangesToMarkCode = cxFirstStatMarkCode + cxStatMarkCount - 1;

// The two letters a stat's icon carries, written out in a face that reads at the
// panel's size; null for the marks and codes past the stats.
inline const char* StatShortName(int pCode)
{
    static const char* const cxNames[cxFirstStatMarkCode] = {
        "HP", "AT", "PR", "AC", "EV", "IN", "SL", "PI", "ST", "BL", "PO", "CO", "FL", "FR", "SH", "CR", "OB", "BN", "TE",
    };
    if (pCode < 0 || pCode >= cxFirstStatMarkCode) return nullptr;
    return cxNames[pCode];
}

} // namespace adventure_menu
