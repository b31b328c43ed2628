// Shared pieces of the renderer, light builder and geometry cache tests: the
// renderer switches put back, small worlds of hand-made polygons with tiny
// textures, and a square room read through the whole map pipeline.
#pragma once
#include "core/base/BirchLinkedList.h"
#include "firstperson/wad/GeometryFixtures.h"
#include "firstperson/world/WorldPolygon.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "support/ValueGuard.h"

#include <memory>
#include <vector>

namespace renderfix {

// Every switch the renderer and the loader read, put back after the test.
struct SwitchGuard
{
    ktest::ValueGuard<bool> mVAOs{WADFile::xRenderWithVAOs};
    ktest::ValueGuard<bool> mTextures{WADFile::xRenderTextures};
    ktest::ValueGuard<bool> mLightmaps{WADFile::xRenderLightmaps};
    ktest::ValueGuard<bool> mNoAtlas{WADFile::xDisallowTextureAtlas};
    ktest::ValueGuard<bool> mWireframes{WADFile::xAlwaysRenderWireframes};
    ktest::ValueGuard<int> mMaxSide{BirchBitmap::xMaxTextureSize};
};

// A w x h texture of one colour.
inline std::unique_ptr<BirchBitmap> Solid(int pWidth, int pHeight, uint8_t pRed, uint8_t pGreen, uint8_t pBlue, uint8_t pAlpha = 255)
{
    std::vector<uint8_t> tPixels(static_cast<size_t>(pWidth) * pHeight * 4);
    for (size_t i = 0; i < tPixels.size(); i += 4) {
        tPixels[i] = pRed;
        tPixels[i + 1] = pGreen;
        tPixels[i + 2] = pBlue;
        tPixels[i + 3] = pAlpha;
    }
    return std::make_unique<BirchBitmap>(tPixels.data(), pWidth, pHeight);
}

// Appends a polygon through the given corners (x, y, z each) with texture
// coordinates (0,0), (1,0), (1,1), (0,1), ... to the file's world polygons.
inline WorldPolygon* AddPolygon(WADFile* pFile, const std::vector<float>& pCorners, BirchBitmap* pTexture)
{
    WorldPolygon* nPolygon = new WorldPolygon();
    nPolygon->Initialize();
    const int tCount = static_cast<int>(pCorners.size() / 3);
    nPolygon->Allocate(tCount);
    static const float cxCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < tCount; i++) {
        nPolygon->SetPoint(i, pCorners[i * 3], pCorners[i * 3 + 1], pCorners[i * 3 + 2]);
        nPolygon->SetTexCoord(i, cxCoords[i % 4][0], cxCoords[i % 4][1]);
        nPolygon->mLightmapCoords[i].Set(0.25f * i, 0.5f, 0.0f);
    }
    nPolygon->rTexture = pTexture;
    nPolygon->ComputeNormal();
    pFile->GetWorldPolygons()->AddElementAsTail("X", nPolygon, WorldPolygon::DeleteThis);
    return nPolygon;
}

inline std::vector<WorldPolygon*> Polygons(const WADFile* pFile)
{
    std::vector<WorldPolygon*> tOut;
    if (!pFile->GetWorldPolygons()) return tOut;
    for (BirchLinkedListEntry* rEntry = pFile->GetWorldPolygons()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        tOut.push_back(static_cast<WorldPolygon*>(rEntry->rData));
    return tOut;
}

class RenderTest : public geofix::GeometryTest
{
protected:
    void SetUp() override
    {
        geofix::GeometryTest::SetUp();
        // The multitexture and buffer entry points the drawing paths call.
        DisplayManager::WrangleExec();
    }
    // A 128 x 128 room, floor 0 and ceiling 128, walls "WALL1"; the ceiling flat is
    // chosen (F_SKY1 is the sky).
    WADFile* Room(const std::string& pCeiling = "CEIL1", const std::string& pFloor = "FLOOR1", const std::string& pWall = "WALL1")
    {
        geofix::MapText tMap;
        const int tSector = tMap.Sector(0, 128, pFloor, pCeiling, "lightlevel = 255;\n");
        tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(128, 0), tMap.Vertex(128, 128), tMap.Vertex(0, 128)}, tSector,
                  pWall.empty() ? "" : "texturemiddle = \"" + pWall + "\";\n");
        return Activate(tMap);
    }
    // A world of hand-made polygons only: what the cache stores, without a map.
    WADFile* Bare()
    {
        mFile.reset(new WADFile());
        mFile->Clear(false);
        return mFile.get();
    }

    SwitchGuard mSwitches;
    std::vector<std::unique_ptr<BirchBitmap>> mTextures;
};

} // namespace renderfix
