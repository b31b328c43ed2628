// Atlas pages borrow their texture from the data library: the expression being
// loaded names the image, and the library keeps owning it.
#include "platform/skeletal/SkeletalCallbacks.h"

#include "core/data/DataLibrary.h"
#include "novel/characters/SpineExpression.h"
#include "platform/skeletal/SkeletalAtlas.h"
#include "present/images/BirchBitmap.h"

char* _spUtil_readFile(const char* pPath, int* rLength)
{
    return _spReadFile(pPath, rLength);
}

void _spAtlasPage_createTexture(spAtlasPage* pPage, const char*)
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!pPage || !tLibrary || !SpineExpression::xLoadPath) return;
    auto* tBitmap = tLibrary->GetBitmap(SpineExpression::xLoadPath);
    if (!tBitmap) return;
    pPage->rendererObject = tBitmap;
    pPage->width = tBitmap->GetWidth();
    pPage->height = tBitmap->GetHeight();
}

void _spAtlasPage_disposeTexture(spAtlasPage* pPage)
{
    // The image stays registered in the data library, which deletes it; the page
    // only lets go of its reference, so no deleted bitmap stays reachable.
    if (pPage) pPage->rendererObject = nullptr;
}
