// Images laid under the room-graph map on one floor, such as a drawn floor plan,
// drawn at 0.45 of their size before the rooms.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdlib>

namespace {

// Keeps the underlays in parallel arrays that share one index and the length mUnderlayCount.
// AllocateUnderlays replaces the whole set, SetUnderlay then fills single slots, and RenderWorld
// calls RenderUnderlay with the player's floor before it draws the rooms.
constexpr float cxUnderlayScale = 0.45f;

} // namespace

void MirefellLevel::AllocateUnderlays(int pCount)
{
    // A count of 0 or less is the way to remove all underlays.
    if (pCount < 1) {
        FreeUnderlays();
        return;
    }
    if (pCount > cxMaxUnderlays) {
        DebugManager::ForcePrint("MirefellLevel: Error, %i underlays asked for, at most %i allowed.\n", pCount,
                                 cxMaxUnderlays);
        return;
    }
    // The new arrays are made before the old ones go, so a refused count leaves
    // the underlays the script set before.
    const size_t tCount = static_cast<size_t>(pCount);
    // Zeroed memory leaves each image null, so a slot that was never set is skipped when drawing.
    int* nFloors = static_cast<int*>(calloc(tCount, sizeof(int)));
    float* nX = static_cast<float*>(calloc(tCount, sizeof(float)));
    float* nY = static_cast<float*>(calloc(tCount, sizeof(float)));
    BirchBitmap** nImages = static_cast<BirchBitmap**>(calloc(tCount, sizeof(BirchBitmap*)));
    if (!nFloors || !nX || !nY || !nImages) {
        // Freeing a null pointer does nothing, so this covers a failure of any of the four.
        free(nFloors);
        free(nX);
        free(nY);
        free(nImages);
        DebugManager::ForcePrint("MirefellLevel: Error, cannot allocate %i underlays.\n", pCount);
        return;
    }
    FreeUnderlays();
    mUnderlayFloors = nFloors;
    mUnderlayX = nX;
    mUnderlayY = nY;
    mUnderlayImages = nImages;
    mUnderlayCount = pCount;
}

void MirefellLevel::SetUnderlay(int pIndex, int pFloor, float pX, float pY, const char* pImagePath)
{
    if (pIndex < 0 || pIndex >= mUnderlayCount) return;
    mUnderlayFloors[pIndex] = pFloor;
    mUnderlayX[pIndex] = pX;
    mUnderlayY[pIndex] = pY;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchBitmap* rImage = nullptr;
    if (rLibrary && pImagePath) {
        DataLibrary::QuietScope tQuiet(rLibrary);
        if (rLibrary->DoesEntryExist(pImagePath)) rImage = rLibrary->GetBitmap(pImagePath);
    }
    // A null path or an unknown entry stores null, which also clears an image the slot held
    // before.
    mUnderlayImages[pIndex] = rImage;
}

BirchBitmap* MirefellLevel::GetUnderlayImage(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mUnderlayCount) return nullptr;
    return mUnderlayImages[pIndex];
}

void MirefellLevel::RenderUnderlay(int pFloor)
{
    for (int i = 0; i < mUnderlayCount; i++) {
        BirchBitmap* rImage = mUnderlayImages[i];
        if (!rImage || mUnderlayFloors[i] != pFloor) continue;
        const float tHalfW = rImage->GetTrueWidth() / 2.0f;
        const float tHalfH = rImage->GetTrueHeight() / 2.0f;
        // Scales about the image's centre, not its corner: an image 200 wide at x 10 keeps its
        // centre at 110 and covers 65 to 155.
        glTranslatef(mUnderlayX[i], mUnderlayY[i], 0.0f);
        glTranslatef(tHalfW, tHalfH, 0.0f);
        glScalef(cxUnderlayScale, cxUnderlayScale, 1.0f);
        glTranslatef(-tHalfW, -tHalfH, 0.0f);
        rImage->Draw();
        // Undoes the steps in reverse, so the next underlay and the rooms start from the same
        // matrix.
        glTranslatef(tHalfW, tHalfH, 0.0f);
        glScalef(1.0f / cxUnderlayScale, 1.0f / cxUnderlayScale, 1.0f);
        glTranslatef(-tHalfW, -tHalfH, 0.0f);
        glTranslatef(-mUnderlayX[i], -mUnderlayY[i], 0.0f);
    }
}
