// Placeholder art for the sample data: flat, bordered rectangles written as IMAGE
// lumps placed on the 1366 x 768 canvas, an archive of them, and the script that
// extracts each to its data-library path. Shared by the art tools.
#pragma once
#include "core/base/BirchAutoBuffer.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/lumps/RootLump.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace placeholder {

struct Shape
{
    const char* mSuffix;
    int mX, mY, mW, mH;
    uint8_t mR, mG, mB, mA;
    bool mBorder;
};

// A colour of its own for each path, so that neighbouring icons differ.
inline void IconColour(const std::string& pPath, uint8_t& rR, uint8_t& rG, uint8_t& rB)
{
    uint32_t tHash = 2166136261u;
    for (char c : pPath) tHash = (tHash ^ static_cast<uint8_t>(c)) * 16777619u;
    rR = static_cast<uint8_t>(80 + tHash % 160);
    rG = static_cast<uint8_t>(80 + (tHash >> 8) % 160);
    rB = static_cast<uint8_t>(80 + (tHash >> 16) % 160);
}

// The first shape whose suffix ends the path, or null.
inline const Shape* FindShape(const Shape* pShapes, size_t pCount, const std::string& pPath)
{
    for (size_t i = 0; i < pCount; i++) {
        const size_t tLen = strlen(pShapes[i].mSuffix);
        if (pPath.size() >= tLen && pPath.compare(pPath.size() - tLen, tLen, pShapes[i].mSuffix) == 0) return &pShapes[i];
    }
    return nullptr;
}

// One IMAGE lump of w x h pixels (rows top first) placed at (x, y) on its canvas.
inline bool AddPixels(BirchLumpManager& pManager, const std::string& pName, int pX, int pY, int pW, int pH,
                      const std::vector<uint8_t>& pRows)
{
    if (pW <= 0 || pH <= 0 || pRows.size() != static_cast<size_t>(pW) * pH * 4) return false;
    std::vector<uint8_t> tPixels(pRows.size());
    for (int y = 0; y < pH; y++) {
        // Rows are stored bottom row first, as the engine keeps pixels.
        memcpy(&tPixels[static_cast<size_t>(pH - 1 - y) * pW * 4], &pRows[static_cast<size_t>(y) * pW * 4],
               static_cast<size_t>(pW) * 4);
    }
    BirchAutoBuffer tBuffer;
    char tTag[BirchLumpManager::cxTagLen] = {};
    memcpy(tTag, "IMAGE", 5);
    tBuffer.AppendVoidData(tTag, BirchLumpManager::cxTagLen);
    tBuffer.AppendUInt8(1);
    // The canvas reaches the image's far corner, so that its offset places it.
    tBuffer.AppendInt32(pX + pW);
    tBuffer.AppendInt32(pY + pH);
    tBuffer.AppendInt32(pX);
    tBuffer.AppendInt32(pY);
    tBuffer.AppendInt32(pW);
    tBuffer.AppendInt32(pH);
    tBuffer.AppendUInt32(static_cast<uint32_t>(tPixels.size()));
    tBuffer.AppendVoidData(tPixels.data(), static_cast<uint32_t>(tPixels.size()));
    tBuffer.AppendUInt8(0);
    RootLump* tLump = BirchLumpManager::CreateLump(pName.c_str());
    if (!tLump) return false;
    tLump->mLength = tBuffer.GetCursor();
    tLump->mData = tBuffer.LiberateData();
    tLump->mOwnsData = true;
    pManager.RegisterLump(tLump);
    return true;
}

inline bool AddImage(BirchLumpManager& pManager, const std::string& pName, const Shape& pShape)
{
    const int tW = pShape.mW;
    const int tH = pShape.mH;
    std::vector<uint8_t> tRows(static_cast<size_t>(tW) * tH * 4);
    for (int y = 0; y < tH; y++) {
        for (int x = 0; x < tW; x++) {
            const bool tEdge = pShape.mBorder && (x < 2 || y < 2 || x >= tW - 2 || y >= tH - 2);
            uint8_t* rOut = &tRows[(static_cast<size_t>(y) * tW + x) * 4];
            rOut[0] = tEdge ? 220 : pShape.mR;
            rOut[1] = tEdge ? 220 : pShape.mG;
            rOut[2] = tEdge ? 230 : pShape.mB;
            rOut[3] = tEdge ? 255 : pShape.mA;
        }
    }
    return AddPixels(pManager, pName, pShape.mX, pShape.mY, tW, tH, tRows);
}

// The placeholder art's plain 5 x 7 capitals: each row five bits, the leftmost column
// the highest. A small letter finds its capital; null for anything but a letter.
inline const uint8_t* CapitalRows(char pLetter)
{
    static const uint8_t cxFace[26][7] = {
        { 14, 17, 17, 31, 17, 17, 17 }, { 30, 17, 17, 30, 17, 17, 30 }, { 14, 17, 16, 16, 16, 17, 14 },
        { 30, 17, 17, 17, 17, 17, 30 }, { 31, 16, 16, 30, 16, 16, 31 }, { 31, 16, 16, 30, 16, 16, 16 },
        { 14, 17, 16, 23, 17, 17, 15 }, { 17, 17, 17, 31, 17, 17, 17 }, { 14, 4, 4, 4, 4, 4, 14 },
        { 7, 2, 2, 2, 2, 18, 12 },      { 17, 18, 20, 24, 20, 18, 17 }, { 16, 16, 16, 16, 16, 16, 31 },
        { 17, 27, 21, 21, 17, 17, 17 }, { 17, 17, 25, 21, 19, 17, 17 }, { 14, 17, 17, 17, 17, 17, 14 },
        { 30, 17, 17, 30, 16, 16, 16 }, { 14, 17, 17, 17, 21, 18, 13 }, { 30, 17, 17, 30, 20, 18, 17 },
        { 15, 16, 16, 14, 1, 1, 30 },   { 31, 4, 4, 4, 4, 4, 4 },       { 17, 17, 17, 17, 17, 17, 14 },
        { 17, 17, 17, 17, 17, 10, 4 },  { 17, 17, 17, 21, 21, 21, 10 }, { 17, 17, 10, 4, 10, 17, 17 },
        { 17, 17, 10, 4, 4, 4, 4 },     { 31, 1, 2, 4, 8, 16, 31 },
    };
    if (pLetter >= 'a' && pLetter <= 'z') pLetter = static_cast<char>(pLetter - 'a' + 'A');
    if (pLetter < 'A' || pLetter > 'Z') return nullptr;
    return cxFace[pLetter - 'A'];
}

inline bool NoExtraImages(BirchLumpManager&) { return true; }

// Writes the archive of images and the script that extracts them from pArchiveName
// (the archive's path as the game opens it). Every path names its own lump; images
// drawn pixel by pixel come from pAddExtra, under the names in pExtraPaths.
template <typename ShapeFor>
int WriteArt(const char* pTool, const char* pArchive, const char* pLoader, const char* pArchiveName, const char* pComment,
             const std::vector<std::string>& pPaths, ShapeFor pShapeFor,
             const std::vector<std::string>& pExtraPaths = {}, bool (*pAddExtra)(BirchLumpManager&) = NoExtraImages)
{
    {
        FILE* tEmpty = fopen(pArchive, "wb");
        const char tHeader[20] = {'B', 'i', 'r', 'c', 'h', 'L', 'u', 'm', 'p', 'F', 'i', 'l', 'e', '1', '0', '0', 0, 0, 0, 0};
        if (!tEmpty || fwrite(tHeader, 1, sizeof(tHeader), tEmpty) != sizeof(tHeader) || fclose(tEmpty) != 0) {
            fprintf(stderr, "%s: cannot write %s\n", pTool, pArchive);
            return 1;
        }
    }
    BirchLumpManager tManager;
    tManager.Open(pArchive);
    if (!tManager.IsFileOpen()) return 1;
    for (const std::string& rPath : pPaths) {
        if (!AddImage(tManager, rPath, pShapeFor(rPath))) {
            fprintf(stderr, "%s: out of memory\n", pTool);
            remove(pArchive);
            return 1;
        }
    }
    if (!pAddExtra(tManager)) {
        fprintf(stderr, "%s: out of memory\n", pTool);
        remove(pArchive);
        return 1;
    }
    tManager.MergeLumps();
    tManager.Write(pArchive);

    FILE* tLoader = fopen(pLoader, "wb");
    if (!tLoader) {
        fprintf(stderr, "%s: cannot write %s\n", pTool, pLoader);
        return 1;
    }
    fprintf(tLoader, "-- Written by %s at build time: %s\n", pTool, pComment);
    fprintf(tLoader, "BLF_Open(\"%s\")\n", pArchiveName);
    std::set<std::string> tFolders;
    std::vector<std::string> tAll = pPaths;
    tAll.insert(tAll.end(), pExtraPaths.begin(), pExtraPaths.end());
    for (const std::string& rPath : tAll) {
        const std::string tFolder = rPath.substr(0, rPath.rfind('/') + 1);
        if (tFolders.insert(tFolder).second) fprintf(tLoader, "DL_AddPath(\"%s\")\n", tFolder.c_str());
        fprintf(tLoader, "DL_ExtractBitmap(\"%s\", \"%s\")\n", rPath.c_str(), rPath.c_str());
    }
    fprintf(tLoader, "BLF_Close()\n");
    return fclose(tLoader) == 0 ? 0 : 1;
}

} // namespace placeholder
