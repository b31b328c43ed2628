// One entry of the gallery overlay: the label in the entry column, its caption and
// the picture it shows (owned by the data library).
#pragma once

class BirchBitmap;

struct GalleryEntry
{
    char* mName;
    char* mText;
    BirchBitmap* rImage;

    void Initialize();
    // Frees the name, the text and the record.
    static void DeleteThis(void* pEntry);
};
