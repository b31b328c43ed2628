// Tile-map lumps for the tile-map tests, built byte by byte and written into real
// archives with the engine's lump writer (imgfix::WriteArchive).
#pragma once
#include "core/lumps/LumpFixtures.h"
#include "present/images/ImageFixtures.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace mapfix {

using lumpfix::Bytes;
using Properties = std::vector<std::pair<std::string, std::string>>;

inline Bytes& Str(Bytes& pBytes, const std::string& pText)
{
    return pBytes.U8(static_cast<uint8_t>(pText.size())).Text(pText);
}

inline Bytes& I16(Bytes& pBytes, int pValue)
{
    return pBytes.U16(static_cast<uint16_t>(static_cast<int16_t>(pValue)));
}

inline Bytes& F32(Bytes& pBytes, float pValue)
{
    uint32_t tBits = 0;
    memcpy(&tBits, &pValue, 4);
    return pBytes.U32(tBits);
}

inline Bytes& Props(Bytes& pBytes, const Properties& pProperties)
{
    I16(pBytes, static_cast<int>(pProperties.size()));
    for (const auto& tPair : pProperties) {
        Str(pBytes, tPair.first);
        Str(pBytes, tPair.second);
    }
    return pBytes;
}

struct TilesetEntry
{
    std::string mName;
    uint16_t mFirst;
    uint16_t mCount;
};

inline std::string MapInfo(const std::vector<TilesetEntry>& pTilesets, uint8_t pType = 4)
{
    Bytes tBytes;
    tBytes.Tag("MAPINFO").U8(pType).U16(static_cast<uint16_t>(pTilesets.size()));
    for (const TilesetEntry& tEntry : pTilesets) Str(tBytes, tEntry.mName).U16(tEntry.mFirst).U16(tEntry.mCount);
    return tBytes.Str();
}

// A tile layer; pRows are given row by row (top row first) for readability and
// written column by column as the lump stores them. pFlips, when not empty, gives
// the flip block in the same row form and the tag "LAYERDATA1"; otherwise the tag
// is "LAYERDATA0".
inline std::string TileLayer(const std::string& pName, const Properties& pProperties,
                             const std::vector<std::vector<int>>& pRows,
                             const std::vector<std::vector<int>>& pFlips = {})
{
    const int tHeight = static_cast<int>(pRows.size());
    const int tWidth = tHeight > 0 ? static_cast<int>(pRows[0].size()) : 0;
    Bytes tBytes;
    tBytes.Tag(pFlips.empty() ? "LAYERDATA0" : "LAYERDATA1");
    Str(tBytes, "Tile");
    Str(tBytes, pName);
    Props(tBytes, pProperties);
    I16(tBytes, 0);
    I16(tBytes, 0);
    I16(tBytes, tWidth);
    I16(tBytes, tHeight);
    for (int x = 0; x < tWidth; x++) {
        for (int y = 0; y < tHeight; y++) I16(tBytes, pRows[y][x]);
    }
    for (int x = 0; x < tWidth && !pFlips.empty(); x++) {
        for (int y = 0; y < tHeight; y++) I16(tBytes, pFlips[y][x]);
    }
    return tBytes.Str();
}

struct MapObject
{
    std::string mName;
    std::string mType;
    float mX, mY, mWidth, mHeight;
    uint16_t mTile;
    Properties mProperties;
};

inline std::string ObjectLayer(const std::vector<MapObject>& pObjects)
{
    Bytes tBytes;
    tBytes.Tag("LAYERDATA0");
    Str(tBytes, "Object");
    Str(tBytes, "Objects");
    Props(tBytes, {{"Dropped", "yes"}});
    tBytes.U16(static_cast<uint16_t>(pObjects.size()));
    for (const MapObject& tObject : pObjects) {
        Str(tBytes, tObject.mName);
        Str(tBytes, tObject.mType);
        F32(tBytes, tObject.mX);
        F32(tBytes, tObject.mY);
        F32(tBytes, tObject.mWidth);
        F32(tBytes, tObject.mHeight);
        tBytes.U16(tObject.mTile);
        Props(tBytes, tObject.mProperties);
    }
    return tBytes.Str();
}

// A layer of another kind: only the tag and the kind text, then the given bytes.
inline std::string KindLayer(const std::string& pKind, const std::string& pRest = "")
{
    Bytes tBytes;
    tBytes.Tag("LAYERDATA0");
    Str(tBytes, pKind);
    return tBytes.Text(pRest).Str();
}

// A tileset image of pColumns x pRows tiles of pSide pixels, rows stored top row
// first; each tile is filled with four quadrant colours made from its number, so
// that tiles, their orientation and their order can be told apart when drawn.
// Quadrant colours of tile n: top-left (n*16+1, 0, 0), top-right (0, n*16+1, 0),
// bottom-left (0, 0, n*16+1), bottom-right (n*16+1, n*16+1, 0).
inline imgfix::Pixel QuadrantColor(int pTile, int pQuadrant)
{
    const uint8_t tValue = static_cast<uint8_t>(pTile * 16 + 1);
    switch (pQuadrant) {
    case 0: return {tValue, 0, 0, 255};
    case 1: return {0, tValue, 0, 255};
    case 2: return {0, 0, tValue, 255};
    default: return {tValue, tValue, 0, 255};
    }
}

inline std::string TilesetImage(int pColumns, int pRows, int pSide)
{
    const int tWidth = pColumns * pSide;
    const int tHeight = pRows * pSide;
    std::vector<imgfix::Pixel> tPixels;
    for (int y = 0; y < tHeight; y++) {
        for (int x = 0; x < tWidth; x++) {
            const int tTile = (y / pSide) * pColumns + x / pSide;
            const int tQuadrant = ((y % pSide) >= pSide / 2 ? 2 : 0) + ((x % pSide) >= pSide / 2 ? 1 : 0);
            tPixels.push_back(QuadrantColor(tTile, tQuadrant));
        }
    }
    return imgfix::Image(1, tWidth, tHeight, imgfix::Pixels(tPixels));
}

} // namespace mapfix
