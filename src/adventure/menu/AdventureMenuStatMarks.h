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
