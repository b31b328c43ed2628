// The sky cube of the first-person world: six face images drawn as a cube around
// the viewer behind everything else, so that it shows only where no surface is drawn.
#pragma once
#include "core/base/RootObject.h"

class BirchBitmap;

class Skybox : public RootObject
{
public:
    static constexpr int cxTypeCode = 24;
    static constexpr int cxFacesTotal = 6;
    static constexpr float cxHalfSize = 2000.0f;
    // Room for a pattern with its one-letter suffix and terminator.
    static constexpr int cxPathLength = 256;
    // Face suffixes in slot order: north, east, south, west, up, down.
    static const char* const cxSuffixes[cxFacesTotal];
    // Corners of each face in drawing order, three floats each.
    static const float cxCorners[cxFacesTotal][4][3];

    Skybox();
    ~Skybox() override;

    BirchBitmap* GetImage(int pSlot) const;
    bool OwnsImage(int pSlot) const;
    // A slot outside 0..5 changes nothing; the old image goes when it was owned.
    void SetImage(int pSlot, bool pOwned, BirchBitmap* pImage);
    // The data library's image at the path, borrowed.
    void SetImage(int pSlot, const char* pPath);
    // The pattern followed by each face's suffix; a pattern too long for the path
    // buffer is refused whole, with a message.
    void SetImagesFromPattern(const char* pPattern);
    void Render();

private:
    BirchBitmap* rImages[cxFacesTotal] = {};
    bool mOwnsImage[cxFacesTotal] = {};
};
