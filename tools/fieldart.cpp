// fieldart writes the sample data's placeholder walk frames for the field characters
// that are not in the party: the meadow sage, in four facings of four frames each:
//   fieldart <archive.blf> <loader.lua>
// Each frame is a 24 x 24 image drawn from the character maps below (the size and
// stance of the party's frames), named by the data-library path the engine builds for
// a map position's sprite ("Root/Images/Sprites/Sage/North|0"), and a script that
// extracts each to that path.
#include "PlaceholderArt.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int cxSize = 24;
constexpr int cxFrames = 4;

struct Ink
{
    char mKey;
    uint8_t mR, mG, mB;
};

// Hood, skin, eyes, beard, robe, belt, staff and feet.
const Ink cxInks[] = {
    { 'H', 170, 170, 185 }, { 'S', 240, 200, 160 }, { 'E', 20, 20, 30 },  { 'W', 235, 235, 240 },
    { 'R', 60, 120, 130 },  { 'B', 200, 170, 80 },  { 'T', 130, 90, 50 }, { 'F', 60, 45, 35 },
};

// The sage faces the viewer with the staff in the hand on the viewer's right, turns
// its hooded back with the staff on the left, and walks east with the staff ahead;
// west is east mirrored. Feet stand on rows 21 and 22; a step lifts one of them.
const char* const cxSouth[cxSize] = {
    "........................", "..................TT....", "........HHHHHHHH..TT....", ".......HHHHHHHHHH.TT....",
    ".......HHSSSSSSHH.TT....", ".......HHSESSESHH.TT....", ".......HHSSSSSSHH.TT....", ".......HHWWWWWWHH.TT....",
    "........HWWWWWWH..TT....", "..........WWWW....TT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRSTT....",
    "......RRRRRRRRRRRRTT....", "......RBBBBBBBBBBRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....",
    "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....",
    "......RRRRRRRRRRRRTT....", "........FFF..FFF..TT....", "........FFF..FFF..TT....", "........................",
};
const char* const cxNorth[cxSize] = {
    "........................", "....TT..................", "....TT..HHHHHHHH........", "....TT.HHHHHHHHHH.......",
    "....TT.HHHHHHHHHH.......", "....TT.HHHHHHHHHH.......", "....TT.HHHHHHHHHH.......", "....TT.HHHHHHHHHH.......",
    "....TT..HHHHHHHH........", "....TT....HHHH..........", "....TTRRRRRRRRRRRR......", "....TTSRRRRRRRRRRR......",
    "....TTRRRRRRRRRRRR......", "....TTRBBBBBBBBBBR......", "....TTRRRRRRRRRRRR......", "....TTRRRRRRRRRRRR......",
    "....TTRRRRRRRRRRRR......", "....TTRRRRRRRRRRRR......", "....TTRRRRRRRRRRRR......", "....TTRRRRRRRRRRRR......",
    "....TTRRRRRRRRRRRR......", "....TT..FFF..FFF........", "....TT..FFF..FFF........", "........................",
};
const char* const cxEast[cxSize] = {
    "........................", "..................TT....", "........HHHHHHHH..TT....", ".......HHHHHHHHHH.TT....",
    ".......HHHHHSSSSS.TT....", ".......HHHHHSSESS.TT....", ".......HHHHHSSSSS.TT....", ".......HHHHHSWWWW.TT....",
    "........HHHHWWWWW.TT....", "...........WWWW...TT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRSTT....",
    "......RRRRRRRRRRRRTT....", "......RBBBBBBBBBBRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....",
    "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....",
    "......RRRRRRRRRRRRTT....", "........FFF..FFF..TT....", "........FFF..FFF..TT....", "........................",
};

struct Facing
{
    const char* mName;
    const char* const* mMap;
    bool mMirror;
};
const Facing cxFacings[] = {
    { "North", cxNorth, false }, { "East", cxEast, false }, { "South", cxSouth, false }, { "West", cxEast, true }
};

const char* const cxBase = "Root/Images/Sprites/Sage/";

std::string FramePath(const Facing& pFacing, int pFrame)
{
    return std::string(cxBase) + pFacing.mName + "|" + std::to_string(pFrame);
}

// One walk frame, rows top first: frames 1 and 3 lift the foot on the viewer's left
// and right off the ground row.
bool DrawFrame(const Facing& pFacing, int pFrame, std::vector<uint8_t>& rRows)
{
    rRows.assign(static_cast<size_t>(cxSize) * cxSize * 4, 0);
    for (int y = 0; y < cxSize; y++) {
        const char* rRow = pFacing.mMap[y];
        if (strlen(rRow) != static_cast<size_t>(cxSize)) return false;
        for (int x = 0; x < cxSize; x++) {
            const char tKey = rRow[pFacing.mMirror ? cxSize - 1 - x : x];
            if (tKey == '.') continue;
            const bool tLifted = y == 22 && ((pFrame == 1 && x < cxSize / 2) || (pFrame == 3 && x >= cxSize / 2));
            if (tLifted && tKey == 'F') continue;
            const Ink* rInk = nullptr;
            for (const Ink& rCandidate : cxInks) {
                if (rCandidate.mKey == tKey) rInk = &rCandidate;
            }
            if (!rInk) return false;
            uint8_t* rOut = &rRows[(static_cast<size_t>(y) * cxSize + x) * 4];
            rOut[0] = rInk->mR;
            rOut[1] = rInk->mG;
            rOut[2] = rInk->mB;
            rOut[3] = 255;
        }
    }
    return true;
}

bool AddSage(BirchLumpManager& pManager)
{
    std::vector<uint8_t> tRows;
    for (const Facing& rFacing : cxFacings) {
        for (int tFrame = 0; tFrame < cxFrames; tFrame++) {
            if (!DrawFrame(rFacing, tFrame, tRows)) {
                fprintf(stderr, "fieldart: the sage's %s map is malformed\n", rFacing.mName);
                return false;
            }
            if (!placeholder::AddPixels(pManager, FramePath(rFacing, tFrame), 0, 0, cxSize, cxSize, tRows)) return false;
        }
    }
    return true;
}

} // namespace

int main(int pArgc, char** pArgv)
{
    if (pArgc != 3) {
        fprintf(stderr, "usage: fieldart <archive.blf> <loader.lua>\n");
        return 1;
    }
    std::vector<std::string> tPaths;
    for (const Facing& rFacing : cxFacings) {
        for (int tFrame = 0; tFrame < cxFrames; tFrame++) tPaths.push_back(FramePath(rFacing, tFrame));
    }
    // Every frame is drawn pixel by pixel; there are no plain shapes.
    const auto tNoShape = [](const std::string&) { return placeholder::Shape{ "", 0, 0, 1, 1, 0, 0, 0, 0, false }; };
    return placeholder::WriteArt("fieldart", pArgv[1], pArgv[2], "Data/FieldCharacters.blf",
                                 "the walk frames of the field characters outside the party.", {}, tNoShape, tPaths,
                                 AddSage);
}
