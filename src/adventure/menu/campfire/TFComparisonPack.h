// What a form shows against the base form on the comparison panel: one icon per
// stat code of the menu's stat-icon table, none where the form names nothing.
#pragma once

class BirchBitmap;

struct TFComparisonPack
{
    static constexpr int cxEntries = 27;
    BirchBitmap* rIcons[cxEntries];

    void Initialize();
    static void DeleteThis(void* pPackage);
};
