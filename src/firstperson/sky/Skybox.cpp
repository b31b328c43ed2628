// The sky cube: face images borrowed from the data library or owned, drawn without
// depth writes so that the world in front of it always wins.
#include "firstperson/sky/Skybox.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <cstring>

// Keeps up to six face images, each with a flag telling whether the cube must free it, and draws
// the filled slots as textured quads. Setting by path or by pattern ends in the three-argument
// SetImage, so releasing an old image and recording ownership happen in one place. A slot number
// means the same face in the suffixes, corners, images and flags, so these must keep one order.
const char* const Skybox::cxSuffixes[cxFacesTotal] = {"N", "E", "S", "W", "U", "D"};

// North is negative y and up is positive z: slot 0 lies wholly at y = -2000 and slot 4 at z =
// 2000. Each row's corners pair by index with the texture coordinates in Render.
const float Skybox::cxCorners[cxFacesTotal][4][3] = {
    {{-2000, -2000, -2000}, {2000, -2000, -2000}, {2000, -2000, 2000}, {-2000, -2000, 2000}},
    {{2000, -2000, -2000}, {2000, 2000, -2000}, {2000, 2000, 2000}, {2000, -2000, 2000}},
    {{2000, 2000, -2000}, {-2000, 2000, -2000}, {-2000, 2000, 2000}, {2000, 2000, 2000}},
    {{-2000, 2000, -2000}, {-2000, -2000, -2000}, {-2000, -2000, 2000}, {-2000, 2000, 2000}},
    {{-2000, -2000, 2000}, {2000, -2000, 2000}, {2000, 2000, 2000}, {-2000, 2000, 2000}},
    {{-2000, 2000, -2000}, {2000, 2000, -2000}, {2000, -2000, -2000}, {-2000, -2000, -2000}},
};

Skybox::Skybox()
{
    mType = cxTypeCode;
}

Skybox::~Skybox()
{
    for (int i = 0; i < cxFacesTotal; i++) {
        if (mOwnsImage[i]) delete rImages[i];
    }
}

BirchBitmap* Skybox::GetImage(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxFacesTotal) return nullptr;
    return rImages[pSlot];
}

bool Skybox::OwnsImage(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxFacesTotal) return false;
    return mOwnsImage[pSlot];
}

void Skybox::SetImage(int pSlot, bool pOwned, BirchBitmap* pImage)
{
    if (pSlot < 0 || pSlot >= cxFacesTotal) return;
    if (mOwnsImage[pSlot]) delete rImages[pSlot];
    rImages[pSlot] = nullptr;
    mOwnsImage[pSlot] = false;
    // Null empties the slot, so Render skips the face and the destructor has nothing to delete.
    if (!pImage) return;
    rImages[pSlot] = pImage;
    mOwnsImage[pSlot] = pOwned;
}

void Skybox::SetImage(int pSlot, const char* pPath)
{
    BirchBitmap* rImage = nullptr;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary && pPath) rImage = rLibrary->GetBitmap(pPath);
    // A null path or absent library passes null on, which clears the face instead of keeping the
    // old one.
    SetImage(pSlot, false, rImage);
}

void Skybox::SetImagesFromPattern(const char* pPattern)
{
    if (!pPattern) return;
    // Every face path is the pattern plus one letter: refuse before asking for any.
    if (strlen(pPattern) + 1 >= static_cast<size_t>(cxPathLength)) {
        DebugManager::ForcePrint("Skybox:SetImagesFromPattern - Error, pattern is too long for a path: %.32s...\n", pPattern);
        return;
    }
    char tPath[cxPathLength];
    for (int i = 0; i < cxFacesTotal; i++) {
        snprintf(tPath, sizeof(tPath), "%s%s", pPattern, cxSuffixes[i]);
        SetImage(i, tPath);
    }
}

void Skybox::Render()
{
    glDepthMask(GL_FALSE);
    static const float cxTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < cxFacesTotal; i++) {
        if (!rImages[i]) continue;
        rImages[i]->Bind();
        glBegin(GL_QUADS);
        for (int c = 0; c < 4; c++) {
            glTexCoord2f(cxTexCoords[c][0], cxTexCoords[c][1]);
            glVertex3f(cxCorners[i][c][0], cxCorners[i][c][1], cxCorners[i][c][2]);
        }
        glEnd();
    }
    // The mask is global GL state that also blocks clearing the depth buffer, so it must not stay
    // off.
    glDepthMask(GL_TRUE);
}
