// The visual-novel title's gallery: the list of image names the story's gallery
// script fills, pages of nine cells, and the tick with its page buttons and zoom.
#include "novel/menus/VeilwoodMenu.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "novel/menus/VeilwoodScreenSupport.h"

#include <cstdlib>

// Holds the gallery's image names in a heap array and looks up bitmaps for the page on show. The
// order matters: the array is sized first, then filled by index, and a page refresh then turns
// names into bitmaps. The tick works on that page alone and handles at most one click, with an
// open zoom taking it before the buttons and cells.
void VeilwoodMenu::AllocateGallerySpace(int pCount)
{
    if (pCount > cxMaxGalleryImages) {
        DebugManager::ForcePrint("VeilwoodMenu: Gallery Images Total %i is more than the %i a gallery holds; the gallery is unchanged.\n",
                                 pCount, cxMaxGalleryImages);
        return;
    }
    for (int i = 0; i < mGalleryLength; i++) free(mGalleryNames[i]);
    free(mGalleryNames);
    // Pointer and length are cleared together, so a zero count or a failed calloc leaves a valid
    // empty gallery and a later call frees nothing twice.
    mGalleryNames = nullptr;
    mGalleryLength = 0;
    mGalleryPage = 0;
    if (pCount <= 0) return;
    // Zeroed entries keep names not yet set null, which free accepts.
    mGalleryNames = static_cast<char**>(calloc(static_cast<size_t>(pCount), sizeof(char*)));
    if (mGalleryNames) mGalleryLength = pCount;
}

void VeilwoodMenu::SetGalleryImage(int pIndex, const char* pPath)
{
    if (pIndex < 0 || pIndex >= mGalleryLength || !pPath) return;
    ResetString(mGalleryNames[pIndex], pPath);
}

const char* VeilwoodMenu::GetGalleryName(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mGalleryLength) return nullptr;
    return mGalleryNames[pIndex];
}

int VeilwoodMenu::GetGalleryPageCount() const
{
    // Every page holds at least one name; an empty gallery still shows its one page.
    const int tPages = (mGalleryLength + cxGalleryCells - 1) / cxGalleryCells;
    // Rounds up: 10 names give 18 / 9 = 2 pages, while 0 names give 8 / 9 = 0, raised to 1.
    return tPages > 1 ? tPages : 1;
}

BirchBitmap* VeilwoodMenu::GetPageImage(int pCell) const
{
    if (pCell < 0 || pCell >= cxGalleryCells) return nullptr;
    return rPageImages[pCell];
}

void VeilwoodMenu::RefreshImagesByPage(int pPage)
{
    if (pPage < 0 || pPage >= GetGalleryPageCount()) return;
    mGalleryPage = pPage;
    for (int k = 0; k < cxGalleryCells; k++) {
        rPageImages[k] = nullptr;
        // Page 2, cell 4 is name 22; cells past the last name stay null.
        const int tIndex = pPage * cxGalleryCells + k;
        if (tIndex < mGalleryLength) rPageImages[k] = veilwood::QuietBitmap(mGalleryNames[tIndex]);
    }
}

void VeilwoodMenu::UpdateGallery()
{
    if (mGalleryFadeTick < cxFadeTicks) mGalleryFadeTick++;
    veilwood::ReadMouse(mMouseX, mMouseY);
    if (!veilwood::Pressed("MouseLft")) return;

    if (mZoomedCell != -1) {
        if (mGalleryCloseZoom.IsPointWithin(mMouseX, mMouseY)) {
            mZoomedCell = -1;
            veilwood::PlaySound("UI|Select");
        }
        return;
    }
    if (mGalleryBack.IsPointWithin(mMouseX, mMouseY)) {
        mScreen = cxScreenTitle;
        veilwood::PlaySound("UI|Select");
        return;
    }
    if (mGalleryPrevious.IsPointWithin(mMouseX, mMouseY)) {
        if (mGalleryPage > 0) RefreshImagesByPage(mGalleryPage - 1);
        veilwood::PlaySound("UI|Select");
        return;
    }
    if (mGalleryNext.IsPointWithin(mMouseX, mMouseY)) {
        // Needs no bound here: on the last page the refresh rejects the number and the page stays.
        RefreshImagesByPage(mGalleryPage + 1);
        veilwood::PlaySound("UI|Select");
        return;
    }
    for (int k = 0; k < cxGalleryCells; k++) {
        if (!mGalleryCells[k].IsPointWithin(mMouseX, mMouseY)) continue;
        // A cell without a bitmap leaves the zoom closed.
        mZoomedCell = rPageImages[k] ? k : -1;
        veilwood::PlaySound("UI|Select");
        return;
    }
}
