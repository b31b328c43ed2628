// One layer of the text level's full-screen player map: an image shown or hidden by
// script, drawn in priority order.
#pragma once

class BirchBitmap;

struct TextLevelPlayerMapPack
{
    bool mIsVisible;
    int mPriority;
    // Not owned.
    BirchBitmap* rImage;

    void Initialize();
};

// List-entry comparator: lower priorities first.
int CompareMapEntriesByPriority(const void* pEntryA, const void* pEntryB);
