// wadsmith writes the sample data's first-person map file: a palette, flats with a sky,
// patch pictures composed into wall textures, thing sprites, a text map (MAP01) and a
// binary map (MAP02), each of three rooms in a row. Every byte is made here, so no
// map file of any other origin is kept in the repository.
// Usage: wadsmith <output.wad>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Lump
{
    std::string mName;
    std::string mData;
};

void U8(std::string& rOut, int pValue)
{
    rOut += static_cast<char>(pValue & 0xFF);
}

void I16(std::string& rOut, int pValue)
{
    U8(rOut, pValue);
    U8(rOut, pValue >> 8);
}

void U32(std::string& rOut, uint32_t pValue)
{
    for (int i = 0; i < 4; i++) U8(rOut, static_cast<int>(pValue >> (8 * i)));
}

std::string Name8(const std::string& pName)
{
    std::string tName = pName.substr(0, 8);
    tName.resize(8, '\0');
    return tName;
}

// Palette ramps of 32 shades each: grey, brick red, moss green, sky blue, wood brown,
// candle yellow, leaf green and stone blue.
std::string Palette()
{
    const int cxRamps[8][3] = {{255, 255, 255}, {200, 80, 60}, {90, 160, 70}, {110, 160, 230},
                               {150, 100, 50},  {255, 220, 90}, {40, 130, 40}, {120, 130, 170}};
    std::string tOut;
    for (int i = 0; i < 256; i++) {
        const int tRamp = i / 32;
        const int tShade = i % 32;
        for (int c = 0; c < 3; c++) U8(tOut, cxRamps[tRamp][c] * (tShade + 1) / 32);
    }
    return tOut;
}

// Palette index of a ramp at a shade 0..31.
int Shade(int pRamp, int pShade)
{
    return pRamp * 32 + (pShade < 0 ? 0 : (pShade > 31 ? 31 : pShade));
}

std::string Flat(int pRamp, bool pChecked)
{
    std::string tOut;
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            const bool tDark = pChecked && (((x / 16) + (y / 16)) % 2 == 1);
            U8(tOut, Shade(pRamp, (tDark ? 14 : 22) + (x * 7 + y * 3) % 5));
        }
    }
    return tOut;
}

std::string SkyFlat()
{
    std::string tOut;
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) U8(tOut, Shade(3, 18 + y / 6));
    }
    return tOut;
}

// A column-post picture from a function giving the palette index of (x, y), or -1 for
// a clear texel; each run of drawn texels in a column becomes one post.
template <typename Texel>
std::string Picture(int pWidth, int pHeight, Texel pTexel)
{
    std::string tColumns;
    std::vector<uint32_t> tOffsets;
    const uint32_t tFirst = 8 + 4 * static_cast<uint32_t>(pWidth);
    for (int x = 0; x < pWidth; x++) {
        tOffsets.push_back(tFirst + static_cast<uint32_t>(tColumns.size()));
        int y = 0;
        while (y < pHeight) {
            if (pTexel(x, y) < 0) {
                y++;
                continue;
            }
            const int tTop = y;
            std::string tPixels;
            while (y < pHeight && pTexel(x, y) >= 0 && tPixels.size() < 128) U8(tPixels, pTexel(x, y++));
            U8(tColumns, tTop);
            U8(tColumns, static_cast<int>(tPixels.size()));
            U8(tColumns, 0);
            tColumns += tPixels;
            U8(tColumns, 0);
        }
        U8(tColumns, 255);
    }
    std::string tOut;
    I16(tOut, pWidth);
    I16(tOut, pHeight);
    I16(tOut, pWidth / 2);
    I16(tOut, pHeight - 4);
    for (uint32_t tOffset : tOffsets) U32(tOut, tOffset);
    return tOut + tColumns;
}

std::string BrickPatch()
{
    return Picture(64, 64, [](int x, int y) {
        const bool tMortar = y % 16 == 0 || (x + (y / 16 % 2) * 16) % 32 == 0;
        return tMortar ? Shade(0, 10) : Shade(1, 18 + (x * 5 + y * 3) % 7);
    });
}

std::string TrimPatch()
{
    return Picture(64, 16, [](int x, int y) { return Shade(4, y < 2 || y > 13 ? 10 : 20 + x % 4); });
}

std::string CandleSprite()
{
    return Picture(8, 16, [](int x, int y) {
        if (y < 5) return (x >= 3 && x <= 4) ? Shade(5, 31 - y) : -1;
        return (x >= 2 && x <= 5) ? Shade(0, 28) : -1;
    });
}

std::string BottleSprite()
{
    return Picture(12, 12, [](int x, int y) {
        if (y < 4) return (x >= 5 && x <= 6) ? Shade(6, 18) : -1;
        return (x >= 3 && x <= 8) ? Shade(6, 22 + y % 3) : -1;
    });
}

std::string TreeSprite()
{
    return Picture(24, 48, [](int x, int y) {
        if (y >= 36) return (x >= 10 && x <= 13) ? Shade(4, 16) : -1;
        const int tHalf = 2 + y / 3;
        return (x >= 12 - tHalf && x <= 11 + tHalf) ? Shade(6, 14 + (x + y) % 8) : -1;
    });
}

std::string PatchNames()
{
    std::string tOut;
    U32(tOut, 2);
    tOut += Name8("WALLPAT") + Name8("TRIMPAT");
    return tOut;
}

struct PatchUse
{
    int mX;
    int mY;
    int mIndex;
};

std::string Textures(const std::vector<std::pair<std::string, std::vector<PatchUse>>>& pTextures, const std::vector<std::pair<int, int>>& pSizes)
{
    std::string tBodies;
    std::vector<uint32_t> tOffsets;
    const uint32_t tFirst = 4 + 4 * static_cast<uint32_t>(pTextures.size());
    for (size_t i = 0; i < pTextures.size(); i++) {
        tOffsets.push_back(tFirst + static_cast<uint32_t>(tBodies.size()));
        tBodies += Name8(pTextures[i].first);
        U32(tBodies, 0);
        I16(tBodies, pSizes[i].first);
        I16(tBodies, pSizes[i].second);
        U32(tBodies, 0);
        I16(tBodies, static_cast<int>(pTextures[i].second.size()));
        for (const PatchUse& rPatch : pTextures[i].second) {
            I16(tBodies, rPatch.mX);
            I16(tBodies, rPatch.mY);
            I16(tBodies, rPatch.mIndex);
            I16(tBodies, 1);
            I16(tBodies, 0);
        }
    }
    std::string tOut;
    U32(tOut, static_cast<uint32_t>(pTextures.size()));
    for (uint32_t tOffset : tOffsets) U32(tOut, tOffset);
    return tOut + tBodies;
}

// Three rooms of 128 x 128 in a row along x: the middle one raised by 16, the last one
// open to the sky. Vertices 0..3 run along y 0, 4..7 along y 128.
struct Line
{
    int mV1;
    int mV2;
    int mFront;
    int mBack;
};
constexpr int cxRoomFloors[3] = {0, 16, 0};
constexpr int cxRoomCeilings[3] = {128, 112, 160};
const char* const cxRoomCeilingFlats[3] = {"CEIL1", "CEIL1", "F_SKY1"};
const std::vector<Line> cxLines = {
    {0, 1, 0, -1}, {1, 2, 1, -1}, {2, 3, 2, -1}, {5, 4, 0, -1}, {6, 5, 1, -1},
    {7, 6, 2, -1}, {4, 0, 0, -1}, {3, 7, 2, -1}, {1, 5, 0, 1},  {2, 6, 1, 2},
};

int VertexX(int pIndex)
{
    return (pIndex % 4) * 128;
}

int VertexY(int pIndex)
{
    return pIndex < 4 ? 0 : 128;
}

std::string TextMap()
{
    std::string tText = "// The sample world: three rooms in a row.\nnamespace = \"zdoom\";\n\n";
    for (int v = 0; v < 8; v++) {
        tText += "vertex // " + std::to_string(v) + "\n{\nx = " + std::to_string(VertexX(v)) + ".000;\ny = " +
                 std::to_string(VertexY(v)) + ".000;\n}\n\n";
    }
    int tSide = 0;
    for (const Line& rLine : cxLines) {
        tText += "linedef\n{\nv1 = " + std::to_string(rLine.mV1) + ";\nv2 = " + std::to_string(rLine.mV2) +
                 ";\nsidefront = " + std::to_string(tSide++) + ";\n";
        if (rLine.mBack >= 0) tText += "sideback = " + std::to_string(tSide++) + ";\ntwosided = true;\n";
        else tText += "blocking = true;\n";
        tText += "}\n\n";
    }
    for (const Line& rLine : cxLines) {
        for (int tSector : {rLine.mFront, rLine.mBack}) {
            if (tSector < 0) continue;
            tText += "sidedef\n{\nsector = " + std::to_string(tSector) + ";\n";
            if (rLine.mBack < 0) tText += "texturemiddle = \"BRICK\";\n";
            else tText += "texturebottom = \"TRIM\";\ntexturetop = \"BRICK\";\n";
            tText += "}\n\n";
        }
    }
    for (int s = 0; s < 3; s++) {
        tText += "sector\n{\nheightfloor = " + std::to_string(cxRoomFloors[s]) + ";\nheightceiling = " +
                 std::to_string(cxRoomCeilings[s]) + ";\ntexturefloor = \"FLOOR1\";\ntextureceiling = \"" +
                 cxRoomCeilingFlats[s] + "\";\nlightlevel = " + std::to_string(160 + 32 * s) + ";\n}\n\n";
    }
    const struct
    {
        int mType;
        int mX;
        int mY;
        int mHeight;
        int mArg0;
    } cxThings[] = {{1, 64, 64, 0, 0}, {34, 32, 96, 0, 60}, {2014, 192, 64, 16, 0}, {43, 320, 96, 0, 0}, {9825, 320, 64, 96, 120}};
    for (const auto& rThing : cxThings) {
        tText += "thing\n{\nx = " + std::to_string(rThing.mX) + ".000;\ny = " + std::to_string(rThing.mY) +
                 ".000;\nheight = " + std::to_string(rThing.mHeight) + ".000;\narg0 = " + std::to_string(rThing.mArg0) +
                 ";\ntype = " + std::to_string(rThing.mType) + ";\n}\n\n";
    }
    return tText;
}

std::vector<Lump> BinaryMap()
{
    std::string tVertices;
    for (int v = 0; v < 8; v++) {
        I16(tVertices, VertexX(v));
        I16(tVertices, VertexY(v));
    }
    std::string tLines;
    std::string tSides;
    int tSide = 0;
    for (const Line& rLine : cxLines) {
        I16(tLines, rLine.mV1);
        I16(tLines, rLine.mV2);
        I16(tLines, rLine.mBack >= 0 ? 4 : 1);
        I16(tLines, 0);
        I16(tLines, 0);
        I16(tLines, tSide++);
        I16(tLines, rLine.mBack >= 0 ? tSide++ : 0xFFFF);
        for (int tSector : {rLine.mFront, rLine.mBack}) {
            if (tSector < 0) continue;
            I16(tSides, 0);
            I16(tSides, 0);
            const bool tTwoSided = rLine.mBack >= 0;
            tSides += Name8(tTwoSided ? "BRICK" : "-") + Name8(tTwoSided ? "TRIM" : "-") + Name8(tTwoSided ? "-" : "BRICK");
            I16(tSides, tSector);
        }
    }
    std::string tSectors;
    for (int s = 0; s < 3; s++) {
        I16(tSectors, cxRoomFloors[s]);
        I16(tSectors, cxRoomCeilings[s]);
        tSectors += Name8("FLOOR1") + Name8(cxRoomCeilingFlats[s]);
        I16(tSectors, 160 + 32 * s);
        I16(tSectors, 0);
        I16(tSectors, 0);
    }
    std::string tThings;
    const int cxThings[][4] = {{64, 64, 90, 1}, {32, 96, 0, 34}, {192, 64, 0, 2014}, {320, 96, 0, 43}};
    for (const auto& rThing : cxThings) {
        for (int tField : rThing) I16(tThings, tField);
        I16(tThings, 7);
    }
    // The node lumps must be present for the level to be found; nothing reads them,
    // so each holds one empty record.
    return {{"MAP02", ""},
            {"THINGS", tThings},
            {"LINEDEFS", tLines},
            {"SIDEDEFS", tSides},
            {"VERTEXES", tVertices},
            {"SEGS", std::string(12, '\0')},
            {"SSECTORS", std::string(4, '\0')},
            {"NODES", std::string(28, '\0')},
            {"SECTORS", tSectors},
            {"REJECT", std::string(1, '\0')},
            {"BLOCKMAP", std::string(8, '\0')}};
}

std::string Wad(const std::vector<Lump>& pLumps)
{
    std::string tData;
    std::string tDirectory;
    uint32_t tAt = 12;
    for (const Lump& rLump : pLumps) {
        U32(tDirectory, rLump.mData.empty() ? 0 : tAt);
        U32(tDirectory, static_cast<uint32_t>(rLump.mData.size()));
        tDirectory += Name8(rLump.mName);
        tData += rLump.mData;
        tAt += static_cast<uint32_t>(rLump.mData.size());
    }
    std::string tOut = "PWAD";
    U32(tOut, static_cast<uint32_t>(pLumps.size()));
    U32(tOut, tAt);
    return tOut + tData + tDirectory;
}

} // namespace

int main(int pArgc, char** pArgv)
{
    if (pArgc != 2) {
        fprintf(stderr, "Usage: wadsmith <output.wad>\n");
        return 1;
    }
    std::vector<Lump> tLumps = {
        {"PLAYPAL", Palette()},
        {"PNAMES", PatchNames()},
        {"TEXTURE1", Textures({{"BRICK", {{0, 0, 0}, {0, 64, 0}}}, {"TRIM", {{0, 0, 1}}}}, {{64, 128}, {64, 16}})},
        {"TEXTURE2", Textures({}, {})},
        {"WALLPAT", BrickPatch()},
        {"TRIMPAT", TrimPatch()},
        {"CANDA0", CandleSprite()},
        {"BON1A0", BottleSprite()},
        {"TRE1A0", TreeSprite()},
        {"F_START", ""},
        {"FLOOR1", Flat(7, true)},
        {"CEIL1", Flat(4, false)},
        {"F_SKY1", SkyFlat()},
        {"F_END", ""},
        {"MAP01", ""},
        {"TEXTMAP", TextMap()},
        {"ENDMAP", ""},
    };
    for (const Lump& rLump : BinaryMap()) tLumps.push_back(rLump);

    const std::string tBytes = Wad(tLumps);
    FILE* tFile = fopen(pArgv[1], "wb");
    if (!tFile) {
        fprintf(stderr, "wadsmith: cannot write %s\n", pArgv[1]);
        return 1;
    }
    const bool tWritten = fwrite(tBytes.data(), 1, tBytes.size(), tFile) == tBytes.size();
    const bool tClosed = fclose(tFile) == 0;
    if (!tWritten || !tClosed) {
        fprintf(stderr, "wadsmith: writing %s failed\n", pArgv[1]);
        remove(pArgv[1]);
        return 1;
    }
    return 0;
}
