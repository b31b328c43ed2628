// wadsmith writes the sample data's first-person map file: a palette, flats with a sky,
// patch pictures composed into wall textures, thing sprites, a text map (MAP01) and a
// binary map (MAP02), each of three rooms in a row. Every byte is made here, so no
// map file of any other origin is kept in the repository.
// Usage: wadsmith <output.wad>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Builds a complete map archive in memory as byte strings and writes it to the path given on the
// command line. Small writers append little-endian numbers and fixed-width names; the picture,
// flat, texture and map builders use them to return the contents of one lump or, for the binary
// map, a list of lumps. Both maps take the three rooms from the same tables, and the text map then
// adds further shapes whose indices carry on from those rooms. main puts the lumps in order, Wad
// lays them out behind a header and ahead of a directory, and a failed write leaves no partial
// file behind.
struct Lump
{
    std::string mName;
    std::string mData;
};

void U8(std::string& rOut, int pValue)
{
    rOut += static_cast<char>(pValue & 0xFF);
}

// Low byte first. Only the low 16 bits survive, so 0xFFFF comes out as FF FF and 300 as 2C 01.
void I16(std::string& rOut, int pValue)
{
    U8(rOut, pValue);
    U8(rOut, pValue >> 8);
}

void U32(std::string& rOut, uint32_t pValue)
{
    for (int i = 0; i < 4; i++) U8(rOut, static_cast<int>(pValue >> (8 * i)));
}

// Names longer than eight characters are cut and shorter ones are padded with zero bytes. A name
// of exactly eight, such as TEXTURE1, has no terminator, so the field is always eight bytes wide
// and record sizes stay fixed.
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
        // Multiplying before dividing keeps the integer result from collapsing to zero. Shade 31
        // gives the ramp's full colour and shade 0 a thirty-second of it, so 255 becomes 7 rather
        // than black.
        for (int c = 0; c < 3; c++) U8(tOut, cxRamps[tRamp][c] * (tShade + 1) / 32);
    }
    return tOut;
}

// Palette index of a ramp at a shade 0..31.
int Shade(int pRamp, int pShade)
{
    // Clamping keeps a shade that is out of range inside its own ramp instead of spilling into the
    // next: Shade(5, 40) gives 191, the last entry of ramp 5. The ramp itself is not clamped and
    // must be 0..7.
    return pRamp * 32 + (pShade < 0 ? 0 : (pShade > 31 ? 31 : pShade));
}

std::string Flat(int pRamp, bool pChecked)
{
    std::string tOut;
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            const bool tDark = pChecked && (((x / 16) + (y / 16)) % 2 == 1);
            // The modulo adds a grain of 0..4, so light squares use shades 22..26 and dark ones
            // 14..18; the two ranges never meet and the checks stay visible.
            U8(tOut, Shade(pRamp, (tDark ? 14 : 22) + (x * 7 + y * 3) % 5));
        }
    }
    return tOut;
}

std::string SkyFlat()
{
    std::string tOut;
    for (int y = 0; y < 64; y++) {
        // Brightens down the rows, from shade 18 at the top to 28 at row 63.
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
    // Column offsets count from the start of the picture, so they must skip the 8-byte header and
    // the offset table itself. An 8-wide picture has its first column at 8 + 32 = 40.
    const uint32_t tFirst = 8 + 4 * static_cast<uint32_t>(pWidth);
    for (int x = 0; x < pWidth; x++) {
        tOffsets.push_back(tFirst + static_cast<uint32_t>(tColumns.size()));
        int y = 0;
        while (y < pHeight) {
            if (pTexel(x, y) < 0) {
                y++;
                continue;
            }
            // A post stores its top row in one byte, and 255 in that place ends the column, so
            // drawn rows must stay below 255. A run longer than 128 texels is split, as the outer
            // loop opens another post where the last one stopped. The texel function is called
            // more than once per texel and must give the same answer each time.
            const int tTop = y;
            std::string tPixels;
            while (y < pHeight && pTexel(x, y) >= 0 && tPixels.size() < 128) U8(tPixels, pTexel(x, y++));
            U8(tColumns, tTop);
            U8(tColumns, static_cast<int>(tPixels.size()));
            // One padding byte goes before the pixels and one after. In the candle, column 2 is
            // clear down to row 5, then yields top 5, length 11, padding, 11 pixels, padding.
            U8(tColumns, 0);
            tColumns += tPixels;
            U8(tColumns, 0);
        }
        // Written even for a column with nothing drawn, which then consists of this byte alone.
        U8(tColumns, 255);
    }
    std::string tOut;
    I16(tOut, pWidth);
    I16(tOut, pHeight);
    // The picture's origin: the middle of its width and four rows above its bottom edge, so a
    // 16-high picture gets 12.
    I16(tOut, pWidth / 2);
    I16(tOut, pHeight - 4);
    for (uint32_t tOffset : tOffsets) U32(tOut, tOffset);
    return tOut + tColumns;
}

std::string BrickPatch()
{
    return Picture(64, 64, [](int x, int y) {
        // A course is 16 rows high and has a joint every 32 texels. Odd courses shift by 16, so
        // rows 0..15 have joints at x 0 and 32, and rows 16..31 at x 16 and 48.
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
        // The crown widens by one texel on each side every three rows: row 0 covers x 10..13, and
        // from row 30 on it fills all 24 columns, the bounds beyond the picture doing no harm.
        const int tHalf = 2 + y / 3;
        return (x >= 12 - tHalf && x <= 11 + tHalf) ? Shade(6, 14 + (x + y) % 8) : -1;
    });
}

// The order here fixes the patch numbers that PatchUse::mIndex refers to: WALLPAT is 0 and TRIMPAT
// is 1. Changing it means changing the texture definitions in main as well.
std::string PatchNames()
{
    std::string tOut;
    U32(tOut, 2);
    tOut += Name8("WALLPAT") + Name8("TRIMPAT");
    return tOut;
}

// Places one patch in a texture: its top left corner in texels and its number in the PNAMES list.
struct PatchUse
{
    int mX;
    int mY;
    int mIndex;
};

// Writes a count, a table of offsets and then the texture records. pSizes runs parallel to
// pTextures and must have at least as many entries. With no textures the result is just a zero
// count of four bytes.
std::string Textures(const std::vector<std::pair<std::string, std::vector<PatchUse>>>& pTextures, const std::vector<std::pair<int, int>>& pSizes)
{
    std::string tBodies;
    std::vector<uint32_t> tOffsets;
    const uint32_t tFirst = 4 + 4 * static_cast<uint32_t>(pTextures.size());
    for (size_t i = 0; i < pTextures.size(); i++) {
        // Offsets count from the start of the lump. With two textures the table ends at 12; BRICK
        // takes 22 bytes plus 10 for each of its two patches, so TRIM starts at 54.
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
    // Sector behind the line, or -1 for a solid outer wall with one side.
    int mBack;
};
constexpr int cxRoomFloors[3] = {0, 16, 0};
constexpr int cxRoomCeilings[3] = {128, 112, 160};
const char* const cxRoomCeilingFlats[3] = {"CEIL1", "CEIL1", "F_SKY1"};
// Each line runs with its front sector on the left, as counter-clockwise around a room. The front
// of a map line is on its right, so both map writers swap the two vertices on output; a new entry
// must keep this direction or its wall faces away from the room.
const std::vector<Line> cxLines = {
    {0, 1, 0, -1}, {1, 2, 1, -1}, {2, 3, 2, -1}, {5, 4, 0, -1}, {6, 5, 1, -1},
    {7, 6, 2, -1}, {4, 0, 0, -1}, {3, 7, 2, -1}, {1, 5, 0, 1},  {2, 6, 1, 2},
};

// Index 5 gives 128 here and 128 from VertexY, so vertex n + 4 lies straight across the room from
// vertex n.
int VertexX(int pIndex)
{
    return (pIndex % 4) * 128;
}

int VertexY(int pIndex)
{
    return pIndex < 4 ? 0 : 128;
}

// Geometry only the text map has, east of the three rooms and not joined to them: a
// concave room with a raised inner sector and a 3D floor standing in it, a triangle
// sloped by its vertex heights, and a room whose floor rises to its neighbour's along
// a plane-aligned line. Indices continue after the three rooms' records.
struct ExtraGeometry
{
    std::string mText;
    // Records in a text map are numbered by their position among records of the same kind. These
    // counters must therefore start at the number of records TextMap has already written: 8
    // vertices, 3 sectors, and 12 sides from eight one-sided and two two-sided lines. Any change
    // to the room tables has to be carried over here.
    int mVertices = 8;
    int mSides = 12;
    int mSectors = 3;

    int Vertex(int pX, int pY, const std::string& pExtra = "")
    {
        mText += "vertex // " + std::to_string(mVertices) + "\n{\nx = " + std::to_string(pX) + ".000;\ny = " + std::to_string(pY) +
                 ".000;\n" + pExtra + "}\n\n";
        return mVertices++;
    }
    int Sector(int pFloor, int pCeiling, const std::string& pExtra = "")
    {
        mText += "sector\n{\nheightfloor = " + std::to_string(pFloor) + ";\nheightceiling = " + std::to_string(pCeiling) +
                 ";\ntexturefloor = \"FLOOR1\";\ntextureceiling = \"CEIL1\";\nlightlevel = 176;\n" + pExtra + "}\n\n";
        return mSectors++;
    }
    int Side(int pSector, const std::string& pTextures)
    {
        mText += "sidedef\n{\nsector = " + std::to_string(pSector) + ";\n" + pTextures + "}\n\n";
        return mSides++;
    }
    // Takes the vertices with the front sector on the left and writes them swapped, like the
    // shared room lines. A negative pBack makes a solid wall without a back side.
    void Line(int pV1, int pV2, int pFront, int pBack, const std::string& pExtra = "")
    {
        mText += "linedef\n{\nv1 = " + std::to_string(pV2) + ";\nv2 = " + std::to_string(pV1) + ";\nsidefront = " + std::to_string(pFront) +
                 ";\n";
        if (pBack >= 0) mText += "sideback = " + std::to_string(pBack) + ";\ntwosided = true;\n";
        else mText += "blocking = true;\n";
        mText += pExtra + "}\n\n";
    }
    // Closes a sector with solid walls. The vertices must go counter-clockwise for the walls to
    // face inwards; the modulo joins the last vertex to the first, so six vertices give six lines.
    void Ring(const std::vector<int>& pVertices, int pSector)
    {
        for (size_t i = 0; i < pVertices.size(); i++) {
            Line(pVertices[i], pVertices[(i + 1) % pVertices.size()], Side(pSector, "texturemiddle = \"BRICK\";\n"), -1);
        }
    }
    // Two-sided lines around an inner sector, facing it, with the outer sector behind.
    void InnerRing(const std::vector<int>& pVertices, int pInner, int pOuter)
    {
        for (size_t i = 0; i < pVertices.size(); i++) {
            const int tFront = Side(pInner, "texturebottom = \"TRIM\";\n");
            Line(pVertices[i], pVertices[(i + 1) % pVertices.size()], tFront, Side(pOuter, "texturebottom = \"TRIM\";\n"));
        }
    }
};

// Ties the sector that receives the 3D floor, through its id, to the control line, through its
// arg0.
constexpr int cx3DFloorTag = 9;

std::string ExtraTextGeometry()
{
    ExtraGeometry tMap;
    // The concave room, an L, with the 3D floor's tag.
    const int tConcave = tMap.Sector(0, 128, "id = " + std::to_string(cx3DFloorTag) + ";\n");
    // The Vertex calls sit in a braced list, which C++ evaluates from left to right, so vertices
    // are written and numbered in the order of the outline.
    tMap.Ring({tMap.Vertex(512, 0), tMap.Vertex(768, 0), tMap.Vertex(768, 128), tMap.Vertex(640, 128), tMap.Vertex(640, 256),
               tMap.Vertex(512, 256)},
              tConcave);
    // A raised square inside the L.
    const int tInner = tMap.Sector(8, 128);
    tMap.InnerRing({tMap.Vertex(544, 32), tMap.Vertex(608, 32), tMap.Vertex(608, 96), tMap.Vertex(544, 96)}, tInner, tConcave);
    // A triangle whose corners carry their own floor heights.
    const int tSloped = tMap.Sector(0, 128);
    // Three points always lie in one plane, so corner heights of 0, 32 and 0 describe a single
    // slope: the floor rises 32 over 128 units along x and stays level along y.
    tMap.Ring({tMap.Vertex(832, 0, "zfloor = 0.000;\n"), tMap.Vertex(960, 0, "zfloor = 32.000;\n"), tMap.Vertex(832, 128, "zfloor = 0.000;\n")},
              tSloped);
    // Two rooms joined by a plane-aligned line: the lower one's floor rises to the step.
    const int tLow = tMap.Sector(0, 128);
    const int tHigh = tMap.Sector(32, 128);
    const int a = tMap.Vertex(1024, 0), b = tMap.Vertex(1152, 0), c = tMap.Vertex(1280, 0);
    const int d = tMap.Vertex(1280, 128), e = tMap.Vertex(1152, 128), f = tMap.Vertex(1024, 128);
    // The outer walls of both rooms, each with the sector it faces. The border from b to e is left
    // out, as it needs two sides and is added below.
    for (const auto& rWall : {std::array<int, 3>{a, b, tLow}, {e, f, tLow}, {f, a, tLow}, {b, c, tHigh}, {c, d, tHigh}, {d, e, tHigh}}) {
        tMap.Line(rWall[0], rWall[1], tMap.Side(rWall[2], "texturemiddle = \"BRICK\";\n"), -1);
    }
    // Running from b to e puts the low room in front and the high room, 32 units up, behind. Each
    // Side call returns the number of the record it has just appended, so the references hold
    // whichever call runs first.
    tMap.Line(b, e, tMap.Side(tLow, "texturebottom = \"TRIM\";\n"), tMap.Side(tHigh, "texturebottom = \"TRIM\";\n"),
              "special = 181;\narg0 = 1;\n");
    // The 3D floor's control sector, out of the way, and its control line.
    const int tControl = tMap.Sector(48, 64);
    const int g = tMap.Vertex(512, 512), h = tMap.Vertex(576, 512), i = tMap.Vertex(576, 576), j = tMap.Vertex(512, 576);
    tMap.Line(g, h, tMap.Side(tControl, "texturemiddle = \"BRICK\";\n"), -1,
              "special = 160;\narg0 = " + std::to_string(cx3DFloorTag) + ";\n");
    tMap.Line(h, i, tMap.Side(tControl, "texturemiddle = \"BRICK\";\n"), -1);
    tMap.Line(i, j, tMap.Side(tControl, "texturemiddle = \"BRICK\";\n"), -1);
    tMap.Line(j, g, tMap.Side(tControl, "texturemiddle = \"BRICK\";\n"), -1);
    return tMap.mText;
}

std::string TextMap()
{
    std::string tText = "// The sample world: three rooms in a row, and shapes the geometry passes handle.\nnamespace = \"zdoom\";\n\n";
    for (int v = 0; v < 8; v++) {
        tText += "vertex // " + std::to_string(v) + "\n{\nx = " + std::to_string(VertexX(v)) + ".000;\ny = " +
                 std::to_string(VertexY(v)) + ".000;\n}\n\n";
    }
    // Side numbers are handed out here, but the sidedefs are written by the next loop. Both walk
    // cxLines in the same order, front before back, which keeps them matched: the eight outer
    // walls take 0..7, then the two openings take 8, 9 and 10, 11.
    int tSide = 0;
    for (const Line& rLine : cxLines) {
        tText += "linedef\n{\nv1 = " + std::to_string(rLine.mV2) + ";\nv2 = " + std::to_string(rLine.mV1) +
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
    // Has to come after all the room records, since ExtraGeometry numbers its own from where these
    // end.
    tText += ExtraTextGeometry();
    const struct
    {
        int mType;
        int mX;
        int mY;
        int mHeight;
        int mArg0;
    } cxThings[] = {{1, 64, 64, 0, 0}, {34, 32, 96, 0, 60}, {2014, 192, 64, 16, 0}, {43, 348, 96, 0, 0}, {9825, 320, 64, 96, 120}};
    for (const auto& rThing : cxThings) {
        tText += "thing\n{\nx = " + std::to_string(rThing.mX) + ".000;\ny = " + std::to_string(rThing.mY) +
                 ".000;\nheight = " + std::to_string(rThing.mHeight) + ".000;\narg0 = " + std::to_string(rThing.mArg0) +
                 ";\ntype = " + std::to_string(rThing.mType) + ";\n}\n\n";
    }
    return tText;
}

// Writes the same rooms as TextMap in fixed-size binary records, without the extra geometry. The
// empty MAP02 lump marks the start of the level, and the lumps after it belong to it by position,
// so their order matters.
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
        I16(tLines, rLine.mV2);
        I16(tLines, rLine.mV1);
        // Flag 4 marks a two-sided line and 1 a blocking one, matching the twosided and blocking
        // keys of the text map.
        I16(tLines, rLine.mBack >= 0 ? 4 : 1);
        I16(tLines, 0);
        I16(tLines, 0);
        I16(tLines, tSide++);
        // 0xFFFF stands for no back side. The counter moves on only for a side that exists, in
        // step with the records appended to tSides below.
        I16(tLines, rLine.mBack >= 0 ? tSide++ : 0xFFFF);
        for (int tSector : {rLine.mFront, rLine.mBack}) {
            if (tSector < 0) continue;
            I16(tSides, 0);
            I16(tSides, 0);
            const bool tTwoSided = rLine.mBack >= 0;
            // The fields go upper, lower, middle, and a dash means no texture.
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
    // Each row is x, y, angle and type, the order of the binary record; the flags follow as a
    // fifth number. This record has no room for the height and argument that the text map's things
    // carry.
    const int cxThings[][4] = {{64, 64, 90, 1}, {32, 96, 0, 34}, {192, 64, 0, 2014}, {348, 96, 0, 43}};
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

// Joins the lumps into one archive: a 12-byte header, the data, then a directory of 16 bytes per
// lump. Lumps keep the order they are given in, which the map and flat markers depend on.
std::string Wad(const std::vector<Lump>& pLumps)
{
    std::string tData;
    std::string tDirectory;
    // Position of the next lump in the finished file, starting just past the header. PLAYPAL lands
    // at 12 and is 768 bytes long, so PNAMES follows at 780. After the loop the value is where the
    // directory begins, and it goes into the header.
    uint32_t tAt = 12;
    for (const Lump& rLump : pLumps) {
        // Lumps without data, such as the markers, get offset 0 and size 0.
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
    // Order carries meaning here: F_START and F_END enclose the flats, and MAP01 and ENDMAP
    // enclose the text map.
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
    // Binary mode keeps bytes that look like line ends from being translated on platforms that do
    // so, which would shift every offset.
    FILE* tFile = fopen(pArgv[1], "wb");
    if (!tFile) {
        fprintf(stderr, "wadsmith: cannot write %s\n", pArgv[1]);
        return 1;
    }
    const bool tWritten = fwrite(tBytes.data(), 1, tBytes.size(), tFile) == tBytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here first.
    // The file is closed even after a short write, before remove deletes the incomplete output.
    const bool tClosed = fclose(tFile) == 0;
    if (!tWritten || !tClosed) {
        fprintf(stderr, "wadsmith: writing %s failed\n", pArgv[1]);
        remove(pArgv[1]);
        return 1;
    }
    return 0;
}
