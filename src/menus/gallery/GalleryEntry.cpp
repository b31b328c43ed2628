// One entry of the gallery overlay.
#include "menus/gallery/GalleryEntry.h"

#include <cstdlib>

// Sets up and tears down plain allocated entry records; the picture is left alone, and null
// strings are harmless to free.
void GalleryEntry::Initialize()
{
    mName = nullptr;
    mText = nullptr;
    rImage = nullptr;
}

void GalleryEntry::DeleteThis(void* pEntry)
{
    GalleryEntry* rEntry = static_cast<GalleryEntry*>(pEntry);
    if (!rEntry) return;
    free(rEntry->mName);
    free(rEntry->mText);
    free(rEntry);
}
