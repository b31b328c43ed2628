// The two atlases the geometry cache loader builds: every distinct texture
// shelf-packed into one texture, so the whole world draws without a texture change,
// and the flat grey lightmap every polygon then shares.
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/world/WorldPolygon.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>
#include <vector>

// Shelf packing in the order given: each texture goes to the right of the last one, and a new row
// opens when the running width passes pMaxSide. With a side of 1024, widths 600 and 600 give
// positions (0, 0) and (0, height of the first). A row that ends exactly at the side still fits.
// rPositions keeps the input's indices, so a texture slot finds its place directly.
void WADFile::PackAtlas(const int16_t* pWidths, const int16_t* pHeights, int pCount, int pMaxSide,
                        std::vector<WAD_AtlasPosition>& rPositions, int& rWidth, int& rHeight)
{
    rPositions.assign(static_cast<size_t>(pCount > 0 ? pCount : 0), WAD_AtlasPosition());
    rWidth = 0;
    rHeight = 0;
    if (pCount < 1 || !pWidths || !pHeights) return;
    int tX = 0, tY = 0, tRowHeight = 0;
    bool tOpenedRow = false;
    for (int i = 0; i < pCount; i++) {
        rPositions[i].mX = tX;
        rPositions[i].mY = tY;
        tX += pWidths[i];
        if (tX > pMaxSide) {
            tOpenedRow = true;
            rWidth = pMaxSide;
            // tRowHeight still holds the tallest texture of the finished row here, so this must
            // come before it is replaced by the new texture's height.
            tY += tRowHeight;
            rPositions[i].mX = 0;
            rPositions[i].mY = tY;
            tX = pWidths[i];
            tRowHeight = pHeights[i];
        } else if (pHeights[i] > tRowHeight) {
            tRowHeight = pHeights[i];
        }
    }
    // Once a second row has opened, the width stays at the full side, even if no row fills it.
    if (!tOpenedRow) rWidth = tX;
    rHeight = tY + tRowHeight;
}

// Returns false when the textures have to stay single. Each of the three arrays needs an entry for
// every texture in mCompressedTextures, and the pixels are four bytes per texel, row by row.
bool WADFile::BuildTextureAtlas(const int16_t* pWidths, const int16_t* pHeights, uint8_t* const* pPixels)
{
    if (!mCompressedTextures || !pWidths || !pHeights || !pPixels) return false;
    const int tCount = mCompressedTextures->GetListSize();
    int tAtlasW = 0, tAtlasH = 0;
    PackAtlas(pWidths, pHeights, tCount, BirchBitmap::xMaxTextureSize, mAtlasPositions, tAtlasW, tAtlasH);
    if (tAtlasW < 1 || tAtlasH < 1) return false;
    // An atlas past the largest side cannot be uploaded, and a texture wider than it
    // would lose texels: the textures then stay single.
    bool tTooWide = false;
    // PackAtlas puts an overwide texture at the start of a row and still reports pMaxSide as the
    // width, so the atlas size alone would not show it.
    for (int i = 0; i < tCount; i++) tTooWide = tTooWide || pWidths[i] > BirchBitmap::xMaxTextureSize;
    if (tTooWide || tAtlasW > BirchBitmap::xMaxTextureSize || tAtlasH > BirchBitmap::xMaxTextureSize) {
        DebugManager::ForcePrint("WADFile:BuildTextureAtlas - Atlas of %i x %i exceeds the largest texture side %i, textures kept single.\n",
                                 tAtlasW, tAtlasH, BirchBitmap::xMaxTextureSize);
        mAtlasPositions.clear();
        return false;
    }

    const size_t tBlockTexels = static_cast<size_t>(tAtlasW) * static_cast<size_t>(tAtlasH);
    // Zero filled, so gaps beside short textures and slots without pixels stay fully transparent.
    std::vector<uint8_t> tBlock(tBlockTexels * 4, 0);
    for (int i = 0; i < tCount; i++) {
        const uint8_t* rSource = pPixels[i];
        if (!rSource) continue;
        const int tW = pWidths[i], tH = pHeights[i];
        for (int tRow = 0; tRow < tH; tRow++) {
            for (int tColumn = 0; tColumn < tW; tColumn++) {
                const size_t tTarget = static_cast<size_t>(mAtlasPositions[i].mX + tColumn) +
                                       static_cast<size_t>(mAtlasPositions[i].mY + tRow) * static_cast<size_t>(tAtlasW);
                if (tTarget >= tBlockTexels) continue;
                const uint8_t* rTexel = rSource + (static_cast<size_t>(tColumn) + static_cast<size_t>(tRow) * tW) * 4;
                uint8_t* rOut = &tBlock[tTarget * 4];
                rOut[0] = rTexel[0];
                rOut[1] = rTexel[1];
                rOut[2] = rTexel[2];
                // Alpha becomes all or nothing: 191 turns into 0 and 192 into 255.
                rOut[3] = rTexel[3] >= 192 ? 255 : 0;
            }
        }
    }

    // Nearest filtering keeps neighbouring textures in the atlas from blending into each other at
    // their edges.
    BirchBitmap::xStaticFlags[0] = GL_NEAREST;
    BirchBitmap::xStaticFlags[1] = GL_NEAREST;
    BirchBitmap::xStaticFlags[4] = GL_CLAMP_TO_EDGE;
    BirchBitmap::xStaticFlags[5] = GL_CLAMP_TO_EDGE;
    delete mTextureAtlas;
    mTextureAtlas = new BirchBitmap(tBlock.data(), tAtlasW, tAtlasH);
    BirchBitmap::RestoreDefaultTextureFlags();

    if (!mWorldPolygons) return true;
    const float tAtlasWF = static_cast<float>(tAtlasW), tAtlasHF = static_cast<float>(tAtlasH);
    for (BirchLinkedListEntry* rEntry = mWorldPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WorldPolygon* rPolygon = static_cast<WorldPolygon*>(rEntry->rData);
        const int tSlot = rPolygon->mTextureSlot;
        // A polygon without a valid slot keeps its own texture and coordinates.
        if (tSlot < 0 || tSlot >= tCount) continue;
        const float tW = pWidths[tSlot], tH = pHeights[tSlot];
        const float tLeft = static_cast<float>(mAtlasPositions[tSlot].mX);
        const float tTop = static_cast<float>(mAtlasPositions[tSlot].mY);
        for (Point3D& rCoord : rPolygon->mTexCoords) {
            // The coordinate goes to a whole texel, then into the atlas: 0.5 on a 64 wide texture
            // placed at 256 in a 1024 wide atlas gives (256 + 32) / 1024 = 0.28125. The result
            // overwrites the input, so a second pass over the same polygons would shrink the
            // coordinates again.
            const float tU = (tLeft + truncf(rCoord.mX * tW)) / tAtlasWF;
            const float tV = (tTop + truncf(rCoord.mY * tH)) / tAtlasHF;
            rCoord.mX = tU;
            rCoord.mY = tV;
        }
        rPolygon->rTexture = mTextureAtlas;
    }
    return true;
}

void WADFile::BuildLightmapAtlas(bool)
{
    BirchBitmap::xStaticFlags[0] = GL_NEAREST;
    BirchBitmap::xStaticFlags[1] = GL_NEAREST;
    BirchBitmap::xStaticFlags[4] = GL_REPEAT;
    BirchBitmap::xStaticFlags[5] = GL_REPEAT;
    // A single texel is enough, because every polygon reads the same light value.
    uint8_t tTexel[4] = {192, 192, 192, 255};
    delete mLightmapAtlas;
    mLightmapAtlas = new BirchBitmap(tTexel, 1, 1);
    if (!mWorldPolygons) return;
    for (BirchLinkedListEntry* rEntry = mWorldPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WorldPolygon* rPolygon = static_cast<WorldPolygon*>(rEntry->rData);
        for (Point3D& rCoord : rPolygon->mLightmapCoords) {
            // The middle of the only texel, so no lookup sits on a border.
            rCoord.mX = 0.5f;
            rCoord.mY = 0.5f;
        }
    }
}
