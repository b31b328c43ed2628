// Image and palette lumps for the bitmap tests, written into a real archive with
// the engine's own lump writer. Pixels are RGBA, buffer row 0 first.
#pragma once
#include "core/lumps/BirchLumpManager.h"
#include "core/lumps/LumpFixtures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace imgfix {

using lumpfix::Bytes;

struct Pixel
{
    uint8_t r, g, b, a;
};

inline std::string Pixels(const std::vector<Pixel>& pPixels)
{
    std::string tOut;
    for (const Pixel& tPixel : pPixels) {
        tOut += static_cast<char>(tPixel.r);
        tOut += static_cast<char>(tPixel.g);
        tOut += static_cast<char>(tPixel.b);
        tOut += static_cast<char>(tPixel.a);
    }
    return tOut;
}

// An IMAGE lump body with stored size w x h, the given true size and offsets.
inline std::string Image(uint8_t pCode, int32_t pWidth, int32_t pHeight, const std::string& pPayload, int32_t pTrueW = -1,
                         int32_t pTrueH = -1, int32_t pOffX = 0, int32_t pOffY = 0)
{
    return Bytes()
        .Tag("IMAGE")
        .U8(pCode)
        .I32(pTrueW < 0 ? pWidth : pTrueW).I32(pTrueH < 0 ? pHeight : pTrueH)
        .I32(pOffX).I32(pOffY)
        .I32(pWidth).I32(pHeight)
        .U32(static_cast<uint32_t>(pPayload.size())).Text(pPayload)
        .U8(0)
        .Str();
}

// Writes the lumps through BirchLumpManager's writer, which adds them to an open
// archive: an empty one is made first.
inline void WriteArchive(const std::string& pPath, const std::vector<std::pair<std::string, std::string>>& pLumps)
{
    const std::string tEmpty = lumpfix::Archive({});
    if (FILE* tFile = fopen(pPath.c_str(), "wb")) {
        fwrite(tEmpty.data(), 1, tEmpty.size(), tFile);
        fclose(tFile);
    }
    BirchLumpManager tWriter;
    tWriter.Open(pPath.c_str());
    for (const auto& tLump : pLumps) {
        RootLump* tRecord = BirchLumpManager::CreateLump(tLump.first.c_str());
        tRecord->mLength = static_cast<uint32_t>(tLump.second.size());
        tRecord->mData = static_cast<uint8_t*>(malloc(tLump.second.size()));
        memcpy(tRecord->mData, tLump.second.data(), tLump.second.size());
        tRecord->mOwnsData = true;
        tWriter.RegisterLump(tRecord);
    }
    tWriter.MergeLumps();
    tWriter.Write(pPath.c_str());
}

} // namespace imgfix
