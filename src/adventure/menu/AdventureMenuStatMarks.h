// The words for the comparison marks that close the table of stat icons: each of the
// eight arrows drawn beside a changed figure, named where the table lists it.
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

} // namespace adventure_menu
