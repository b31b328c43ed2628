// Hand-made WAD map files for the map world's tests: every byte is spelled out here,
// so that the tests pin the published layouts rather than the reader's idea of them.
#pragma once
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/lumps/LumpFixtures.h"
#include "firstperson/wad/WADFile.h"
#include "present/cameras/CameraManager.h"
#include "present/images/BirchBitmap.h"
#include "support/GLContext.h"
#include "support/PrintLevelGuard.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace wadfix {

using lumpfix::Bytes;

struct Lump
{
    std::string mName;
    std::string mData;
};

// The 8-byte zero-padded form of a name.
inline std::string Name8(const std::string& pName)
{
    std::string tName = pName.substr(0, 8);
    tName.resize(8, '\0');
    return tName;
}

inline Bytes& I16(Bytes& rBytes, int pValue)
{
    return rBytes.U16(static_cast<uint16_t>(static_cast<int16_t>(pValue)));
}

// A WAD: the header, then the lump data in order, then the directory; or, with
// pDirectoryFirst, the directory straight after the header.
inline std::string Wad(const std::vector<Lump>& pLumps, const std::string& pType = "PWAD", bool pDirectoryFirst = false)
{
    uint32_t tDataSize = 0;
    for (const Lump& rLump : pLumps) tDataSize += static_cast<uint32_t>(rLump.mData.size());
    const uint32_t tDirectorySize = static_cast<uint32_t>(pLumps.size() * 16);
    const uint32_t tDirectoryAt = pDirectoryFirst ? 12 : 12 + tDataSize;
    uint32_t tLumpAt = pDirectoryFirst ? 12 + tDirectorySize : 12;

    Bytes tDirectory;
    for (const Lump& rLump : pLumps) {
        tDirectory.U32(rLump.mData.empty() ? 0 : tLumpAt).U32(static_cast<uint32_t>(rLump.mData.size())).Text(Name8(rLump.mName));
        tLumpAt += static_cast<uint32_t>(rLump.mData.size());
    }
    Bytes tData;
    for (const Lump& rLump : pLumps) tData.Text(rLump.mData);

    Bytes tOut;
    tOut.Text(pType.substr(0, 4)).U32(static_cast<uint32_t>(pLumps.size())).U32(tDirectoryAt);
    if (pDirectoryFirst) tOut.Text(tDirectory.Str()).Text(tData.Str());
    else tOut.Text(tData.Str()).Text(tDirectory.Str());
    return tOut.Str();
}

// --- Binary map records ---
inline std::string Vertex(int pX, int pY)
{
    Bytes tOut;
    I16(I16(tOut, pX), pY);
    return tOut.Str();
}

inline std::string Linedef(int pV1, int pV2, int pTag, int pFront, int pBack)
{
    Bytes tOut;
    tOut.U16(static_cast<uint16_t>(pV1)).U16(static_cast<uint16_t>(pV2)).U16(0).U16(0).U16(static_cast<uint16_t>(pTag));
    I16(I16(tOut, pFront), pBack);
    return tOut.Str();
}

inline std::string Sidedef(int pX, int pY, const std::string& pUpper, const std::string& pLower, const std::string& pMiddle, int pSector)
{
    Bytes tOut;
    I16(I16(tOut, pX), pY).Text(Name8(pUpper)).Text(Name8(pLower)).Text(Name8(pMiddle));
    I16(tOut, pSector);
    return tOut.Str();
}

inline std::string Sector(int pFloor, int pCeiling, const std::string& pFloorFlat, const std::string& pCeilingFlat, int pLight,
                          int pSpecial, int pTag)
{
    Bytes tOut;
    I16(I16(tOut, pFloor), pCeiling).Text(Name8(pFloorFlat)).Text(Name8(pCeilingFlat));
    I16(I16(I16(tOut, pLight), pSpecial), pTag);
    return tOut.Str();
}

inline std::string Thing(int pX, int pY, int pAngle, int pType)
{
    Bytes tOut;
    I16(I16(I16(I16(I16(tOut, pX), pY), pAngle), pType), 7);
    return tOut.Str();
}

// --- Pictures and textures ---
struct Post
{
    int mTopRow;
    std::string mPixels;
};

// A column-post picture; each column a list of posts.
inline std::string Picture(int pWidth, int pHeight, const std::vector<std::vector<Post>>& pColumns)
{
    Bytes tColumns;
    std::vector<uint32_t> tOffsets;
    const uint32_t tFirst = 8 + 4 * static_cast<uint32_t>(pColumns.size());
    for (const std::vector<Post>& rColumn : pColumns) {
        tOffsets.push_back(tFirst + static_cast<uint32_t>(tColumns.Size()));
        for (const Post& rPost : rColumn) {
            tColumns.U8(static_cast<uint8_t>(rPost.mTopRow)).U8(static_cast<uint8_t>(rPost.mPixels.size())).U8(0).Text(rPost.mPixels).U8(0);
        }
        tColumns.U8(255);
    }
    Bytes tOut;
    I16(I16(I16(I16(tOut, pWidth), pHeight), 0), 0);
    for (uint32_t tOffset : tOffsets) tOut.U32(tOffset);
    tOut.Text(tColumns.Str());
    return tOut.Str();
}

// A picture of w x h where every texel holds the palette index.
inline std::string SolidPicture(int pWidth, int pHeight, uint8_t pIndex)
{
    std::vector<std::vector<Post>> tColumns;
    for (int c = 0; c < pWidth; c++) tColumns.push_back({{0, std::string(static_cast<size_t>(pHeight), static_cast<char>(pIndex))}});
    return Picture(pWidth, pHeight, tColumns);
}

inline std::string PatchNames(const std::vector<std::string>& pNames)
{
    Bytes tOut;
    tOut.U32(static_cast<uint32_t>(pNames.size()));
    for (const std::string& rName : pNames) tOut.Text(Name8(rName));
    return tOut.Str();
}

struct PatchUse
{
    int mX;
    int mY;
    int mIndex;
};

struct Definition
{
    std::string mName;
    int mWidth;
    int mHeight;
    std::vector<PatchUse> mPatches;
};

inline std::string Textures(const std::vector<Definition>& pDefinitions)
{
    Bytes tBodies;
    std::vector<uint32_t> tOffsets;
    const uint32_t tFirst = 4 + 4 * static_cast<uint32_t>(pDefinitions.size());
    for (const Definition& rDef : pDefinitions) {
        tOffsets.push_back(tFirst + static_cast<uint32_t>(tBodies.Size()));
        tBodies.Text(Name8(rDef.mName)).U32(0);
        I16(I16(tBodies, rDef.mWidth), rDef.mHeight).U32(0);
        I16(tBodies, static_cast<int>(rDef.mPatches.size()));
        for (const PatchUse& rPatch : rDef.mPatches) {
            I16(I16(I16(tBodies, rPatch.mX), rPatch.mY), rPatch.mIndex).U16(1).U16(0);
        }
    }
    Bytes tOut;
    tOut.U32(static_cast<uint32_t>(pDefinitions.size()));
    for (uint32_t tOffset : tOffsets) tOut.U32(tOffset);
    tOut.Text(tBodies.Str());
    return tOut.Str();
}

inline std::string Flat(uint8_t pIndex)
{
    return std::string(4096, static_cast<char>(pIndex));
}

// Colour i is (i, 255 - i, 7) for every index, so each index reads back distinctly.
inline std::string Palette(int pColors = 256)
{
    Bytes tOut;
    for (int i = 0; i < pColors; i++) tOut.U8(static_cast<uint8_t>(i)).U8(static_cast<uint8_t>(255 - i)).U8(7);
    return tOut.Str();
}

// The ten binary lumps of one square room of 128 units: four walls of "WALL1"
// textures, a floor "FLOOR1" and the ceiling flat given, with pThings as its things.
inline std::vector<Lump> BinaryRoom(const std::string& pMarker, const std::string& pThings, const std::string& pCeiling = "CEIL1")
{
    const std::string tVertices = Vertex(0, 0) + Vertex(128, 0) + Vertex(128, 128) + Vertex(0, 128);
    const std::string tLines = Linedef(0, 1, 0, 0, -1) + Linedef(1, 2, 0, 1, -1) + Linedef(2, 3, 0, 2, -1) + Linedef(3, 0, 0, 3, -1);
    std::string tSides;
    for (int i = 0; i < 4; i++) tSides += Sidedef(0, 0, "-", "-", "WALL1", 0);
    return {{pMarker, ""},
            {"THINGS", pThings},
            {"LINEDEFS", tLines},
            {"SIDEDEFS", tSides},
            {"VERTEXES", tVertices},
            {"SEGS", "s"},
            {"SSECTORS", "s"},
            {"NODES", "n"},
            {"SECTORS", Sector(0, 128, "FLOOR1", pCeiling, 200, 0, 0)},
            {"REJECT", "r"},
            {"BLOCKMAP", "b"}};
}

// The shared lumps of a small texture set: palette, patch names, one 16 x 16 wall
// texture "WALL1" drawn from patch "PATCH1" (index 5), and flats "FLOOR1" (index 9),
// "CEIL1" (index 10) and "F_SKY1" (index 11).
inline std::vector<Lump> TextureSet()
{
    return {{"PLAYPAL", Palette()},
            {"PNAMES", PatchNames({"PATCH1"})},
            {"TEXTURE1", Textures({{"WALL1", 16, 16, {{0, 0, 0}}}})},
            {"PATCH1", SolidPicture(16, 16, 5)},
            {"F_START", ""},
            {"FLOOR1", Flat(9)},
            {"CEIL1", Flat(10)},
            {"F_SKY1", Flat(11)},
            {"F_END", ""}};
}

inline std::vector<Lump> Join(std::vector<Lump> pFirst, const std::vector<Lump>& pSecond)
{
    pFirst.insert(pFirst.end(), pSecond.begin(), pSecond.end());
    return pFirst;
}

// A UDMF square room like BinaryRoom's, with the extra text inside.
inline std::string UdmfRoom(const std::string& pExtra = "")
{
    std::string tText = "namespace = \"zdoom\";\n";
    const int tCorners[4][2] = {{0, 0}, {128, 0}, {128, 128}, {0, 128}};
    for (const auto& rCorner : tCorners) {
        tText += "vertex\n{\nx = " + std::to_string(rCorner[0]) + ".0;\ny = " + std::to_string(rCorner[1]) + ".0;\n}\n";
    }
    for (int i = 0; i < 4; i++) {
        tText += "linedef\n{\nv1 = " + std::to_string(i) + ";\nv2 = " + std::to_string((i + 1) % 4) +
                 ";\nsidefront = " + std::to_string(i) + ";\nblocking = true;\n}\n";
        tText += "sidedef\n{\nsector = 0;\ntexturemiddle = \"WALL1\";\n}\n";
    }
    tText += "sector\n{\nheightfloor = 0;\nheightceiling = 128;\ntexturefloor = \"FLOOR1\";\ntextureceiling = \"CEIL1\";\n}\n";
    return tText + pExtra;
}

// Installs a data library and a camera manager for the test, holds the shared GL
// context (texture uploads need one) and puts back every static the reader sets.
class WADTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        mLibrary.reset(new DataLibrary());
        Global::Shared()->gDataLibrary = mLibrary.get();
        mCameras.reset(new CameraManager());
        Global::Shared()->gCameraManager = mCameras.get();
    }
    void TearDown() override
    {
        mFile.reset();
        Global::Shared()->gCameraManager = nullptr;
        mCameras.reset();
        Global::Shared()->gDataLibrary = nullptr;
        mLibrary.reset();
        std::copy(mSavedFlags.begin(), mSavedFlags.end(), BirchBitmap::xStaticFlags);
        mGLState.reset();
    }

    // Writes the bytes as a file of the scratch folder and returns its path.
    std::string WriteFile(const std::string& pName, const std::string& pBytes) { return mDir.Write(pName, pBytes); }
    // A fresh WADFile that has read the files in order.
    WADFile* Load(const std::vector<std::string>& pFiles)
    {
        mFile.reset(new WADFile());
        mFile->Clear(false);
        for (size_t i = 0; i < pFiles.size(); i++) mFile->ParseFile(WriteFile("map" + std::to_string(i) + ".wad", pFiles[i]).c_str());
        return mFile.get();
    }

    ktest::TempDir mDir;
    ktest::PrintLevelGuard mPrintLevels;
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<CameraManager*> mCamerasGuard{Global::Shared()->gCameraManager};
    ktest::ValueGuard<bool> mRecurseGuard{WADFile::xIsRecurse};
    std::array<int32_t, BirchBitmap::cxTextureFlagsTotal> mSavedFlags = [] {
        std::array<int32_t, BirchBitmap::cxTextureFlagsTotal> tFlags{};
        std::copy(BirchBitmap::xStaticFlags, BirchBitmap::xStaticFlags + BirchBitmap::cxTextureFlagsTotal, tFlags.begin());
        return tFlags;
    }();
    std::optional<ktest::GLStateScope> mGLState;
    std::unique_ptr<DataLibrary> mLibrary;
    std::unique_ptr<CameraManager> mCameras;
    std::unique_ptr<WADFile> mFile;
};

} // namespace wadfix
