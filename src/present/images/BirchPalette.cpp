// Palette-swap sets: source colours and named destination palettes.
#include "present/images/BirchPalette.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"

#include <cstdlib>
#include <cstring>

// Keeps one array of source colours and a list of named palettes, and sends a chosen pair to the
// palette-swap shader. Colour i of a palette replaces source colour i, so every array has
// mTotalColors entries and one bounds check serves them all. SetTotalColors has to come first: it
// discards the old set, and until it succeeds the other setters do nothing. AddPalette then
// creates a palette and SetPaletteColor fills it, with a small cache to spare repeated searches by
// name.
BirchPalette::BirchPalette()
{
    mPalettes = new BirchLinkedList(true);
}

BirchPalette::~BirchPalette()
{
    // The colour array came from kestmemoryalloc and is released with free(), while the list was
    // made with new and needs delete.
    free(mSourceColors);
    free(mLastPaletteName);
    delete mPalettes;
}

// Takes an untyped pointer so that it can serve as the deletion callback of a container; the
// pointer must really be a BirchPalette.
void BirchPalette::DeleteThis(void* pPalette)
{
    delete static_cast<BirchPalette*>(pPalette);
}

const KestrelColor* BirchPalette::GetSourceColor(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mTotalColors) return nullptr;
    return &mSourceColors[pIndex];
}

// The result points into the palette's own storage, so it must not be freed or kept across Clear
// or SetTotalColors.
const KestrelColor* BirchPalette::GetPaletteColor(const char* pName, int pIndex) const
{
    if (!pName || pIndex < 0 || pIndex >= mTotalColors) return nullptr;
    const KestrelColor* tPalette = static_cast<const KestrelColor*>(mPalettes->GetElementByName(pName));
    return tPalette ? &tPalette[pIndex] : nullptr;
}

int BirchPalette::GetTotalPalettes() const
{
    return mPalettes->GetListSize();
}

void BirchPalette::SetTotalColors(int pTotal)
{
    // Existing palettes were sized for the old count, so they must go before it changes. This
    // holds even for a total below 1, which simply leaves the set empty.
    Clear();
    if (pTotal < 1) return;
    KEST_MEMORY_HERE();
    mSourceColors = static_cast<KestrelColor*>(kestmemoryalloc(sizeof(KestrelColor) * pTotal));
    if (!mSourceColors) return;
    memset(static_cast<void*>(mSourceColors), 0, sizeof(KestrelColor) * pTotal);
    // The count is set last. If the allocation fails it stays 0, and the index checks then reject
    // every access to the missing array.
    mTotalColors = pTotal;
}

// Returns the set to its empty state, ready for SetTotalColors. The cached pointer refers to a
// palette in the list, so it has to be dropped along with the list's contents.
void BirchPalette::Clear()
{
    mTotalColors = 0;
    free(mSourceColors);
    mSourceColors = nullptr;
    mPalettes->ClearList();
    free(mLastPaletteName);
    mLastPaletteName = nullptr;
    mrLastPalette = nullptr;
}

void BirchPalette::SetSourceColor(int pIndex, const KestrelColor& pColor)
{
    if (pIndex < 0 || pIndex >= mTotalColors) return;
    mSourceColors[pIndex] = pColor;
}

void BirchPalette::AddPalette(const char* pName)
{
    if (!pName || mTotalColors < 1) return;
    // The new palette starts with all components zero, so colours that are never set are black in
    // the shader.
    KEST_MEMORY_HERE();
    KestrelColor* tPalette = static_cast<KestrelColor*>(kestmemoryalloc(sizeof(KestrelColor) * mTotalColors));
    if (!tPalette) return;
    memset(static_cast<void*>(tPalette), 0, sizeof(KestrelColor) * mTotalColors);
    // The list receives the buffer together with FreeThis as its release function, so this class
    // does not free palettes one by one.
    mPalettes->AddElementAsTail(pName, tPalette, &FreeThis);
    // The new palette becomes the cached one, since its colours are likely to be set next.
    ResetString(mLastPaletteName, pName);
    mrLastPalette = tPalette;
}

void BirchPalette::SetPaletteColor(const char* pName, int pIndex, const KestrelColor& pColor)
{
    if (!pName || pIndex < 0 || pIndex >= mTotalColors) return;
    // The name is searched for only when it differs from the cached one. Filling 50 colours of the
    // same palette in a row costs at most one search.
    if (!mLastPaletteName || strcmp(mLastPaletteName, pName) != 0 || !mrLastPalette) {
        KestrelColor* tPalette = static_cast<KestrelColor*>(mPalettes->GetElementByName(pName));
        // An unknown name changes nothing: no palette is created and the cache keeps its previous
        // entry.
        if (!tPalette) return;
        ResetString(mLastPaletteName, pName);
        mrLastPalette = tPalette;
    }
    mrLastPalette[pIndex] = pColor;
}

void BirchPalette::ActivatePaletteShader(const char* pName)
{
    if (!pName) return;
    const KestrelColor* tPalette = static_cast<const KestrelColor*>(mPalettes->GetElementByName(pName));
    DisplayManager* rDisplay = DisplayManager::Fetch();
    // Leaves the current shader program untouched if the palette does not exist or there is no
    // display.
    if (!tPalette || !rDisplay) return;
    rDisplay->ActivateProgram("XPaletteSwap");
    // The handle is read after the switch, because the uniforms below must go to the swap program
    // and not to the one active before it.
    const uint32_t tProgram = rDisplay->GetActiveProgramHandle();
    ShaderUniform1i(tProgram, mTotalColors, "uTotalColors");
    // The shader's arrays hold 128 entries; every colour goes over opaque.
    const int tSent = mTotalColors < cxMaxShaderColors ? mTotalColors : cxMaxShaderColors;
    for (int i = 0; i < tSent; i++) {
        const KestrelColor& tSource = mSourceColors[i];
        const KestrelColor& tDestination = tPalette[i];
        ShaderUniform4fArg(tProgram, tSource.r, tSource.g, tSource.b, 1.0f, "uSrcColor[%i]", i);
        ShaderUniform4fArg(tProgram, tDestination.r, tDestination.g, tDestination.b, 1.0f, "uDstColor[%i]", i);
    }
}

// Static because it needs no palette data; it can be called even after the set that was drawn with
// is gone.
void BirchPalette::DeactivatePaletteShader()
{
    if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->ActivateProgram(nullptr);
}
