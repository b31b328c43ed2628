// A palette-swap set: source colours and any number of named palettes holding one
// colour for each source colour. A swap shader recolours sprites with them.
#pragma once
#include "core/math/KestrelColor.h"

class BirchLinkedList;

class BirchPalette
{
public:
    BirchPalette();
    ~BirchPalette();
    BirchPalette(const BirchPalette&) = delete;
    BirchPalette& operator=(const BirchPalette&) = delete;
    static void DeleteThis(void* pPalette);

    int GetTotalColors() const { return mTotalColors; }
    // Source colour i, or null outside 0..count-1.
    const KestrelColor* GetSourceColor(int pIndex) const;
    // Colour i of the named palette, or null.
    const KestrelColor* GetPaletteColor(const char* pName, int pIndex) const;
    int GetTotalPalettes() const;

    void SetTotalColors(int pTotal);
    void Clear();
    void SetSourceColor(int pIndex, const KestrelColor& pColor);
    void AddPalette(const char* pName);
    void SetPaletteColor(const char* pName, int pIndex, const KestrelColor& pColor);

    // Makes the swap shader current with this set and the named palette; the caller
    // draws, then calls DeactivatePaletteShader.
    static constexpr int cxMaxShaderColors = 128;
    void ActivatePaletteShader(const char* pName);
    static void DeactivatePaletteShader();

private:
    int mTotalColors = 0;
    KestrelColor* mSourceColors = nullptr;
    // One-entry cache: the palette edited last, since readers set colours in order.
    char* mLastPaletteName = nullptr;
    KestrelColor* mrLastPalette = nullptr;
    BirchLinkedList* mPalettes = nullptr;
};
