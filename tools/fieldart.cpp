// fieldart writes the sample data's placeholder walk frames for the field characters
// that are not in the party: the meadow sage and the merchant by the pond, each in four
// facings of four frames:
//   fieldart <archive.blf> <loader.lua>
// Each frame is a 32 x 32 image holding a 24 x 24 figure drawn from the character maps
// below (the size, stance and place of the party's frames), named by the data-library path the engine builds for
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
// An actor's frame is drawn 12 pixels left of and 24 above its 8 x 8 collision box, so
// a 32 x 32 frame stands on the box's bottom, centred across it; the figure sits at the
// bottom of the frame, its feet on the box.
constexpr int cxFrameSize = 32;
constexpr int cxFigureX = 4;
constexpr int cxFigureY = 8;

struct Ink
{
    char mKey;
    uint8_t mR, mG, mB;
};

// Hood, skin, eyes, beard, robe, belt, staff and feet.
const Ink cxSageInks[] = {
    { 'H', 170, 170, 185 }, { 'S', 240, 200, 160 }, { 'E', 20, 20, 30 },  { 'W', 235, 235, 240 },
    { 'R', 60, 120, 130 },  { 'B', 200, 170, 80 },  { 'T', 130, 90, 50 }, { 'F', 60, 45, 35 },
};

// The sage faces the viewer with the staff in the hand on the viewer's right, turns
// its hooded back with the staff on the left, and walks east with the staff ahead;
// west is east mirrored. Feet stand on rows 21 and 22; a step lifts one of them.
const char* const cxSageSouth[cxSize] = {
    "........................", "..................TT....", "........HHHHHHHH..TT....", ".......HHHHHHHHHH.TT....",
    ".......HHSSSSSSHH.TT....", ".......HHSESSESHH.TT....", ".......HHSSSSSSHH.TT....", ".......HHWWWWWWHH.TT....",
    "........HWWWWWWH..TT....", "..........WWWW....TT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRSTT....",
    "......RRRRRRRRRRRRTT....", "......RBBBBBBBBBBRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....",
    "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....",
    "......RRRRRRRRRRRRTT....", "........FFF..FFF..TT....", "........FFF..FFF..TT....", "........................",
};
const char* const cxSageNorth[cxSize] = {
    "........................", "....TT..................", "....TT..HHHHHHHH........", "....TT.HHHHHHHHHH.......",
    "....TT.HHHHHHHHHH.......", "....TT.HHHHHHHHHH.......", "....TT.HHHHHHHHHH.......", "....TT.HHHHHHHHHH.......",
    "....TT..HHHHHHHH........", "....TT....HHHH..........", "....TTRRRRRRRRRRRR......", "....TTSRRRRRRRRRRR......",
    "....TTRRRRRRRRRRRR......", "....TTRBBBBBBBBBBR......", "....TTRRRRRRRRRRRR......", "....TTRRRRRRRRRRRR......",
    "....TTRRRRRRRRRRRR......", "....TTRRRRRRRRRRRR......", "....TTRRRRRRRRRRRR......", "....TTRRRRRRRRRRRR......",
    "....TTRRRRRRRRRRRR......", "....TT..FFF..FFF........", "....TT..FFF..FFF........", "........................",
};
const char* const cxSageEast[cxSize] = {
    "........................", "..................TT....", "........HHHHHHHH..TT....", ".......HHHHHHHHHH.TT....",
    ".......HHHHHSSSSS.TT....", ".......HHHHHSSESS.TT....", ".......HHHHHSSSSS.TT....", ".......HHHHHSWWWW.TT....",
    "........HHHHWWWWW.TT....", "...........WWWW...TT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRSTT....",
    "......RRRRRRRRRRRRTT....", "......RBBBBBBBBBBRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....",
    "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....", "......RRRRRRRRRRRRTT....",
    "......RRRRRRRRRRRRTT....", "........FFF..FFF..TT....", "........FFF..FFF..TT....", "........................",
};

// Hat, skin, eyes, moustache and hair, coat, straps and belt, pack, buckle and
// purse, trousers and feet.
const Ink cxMerchantInks[] = {
    { 'A', 110, 75, 45 },  { 'S', 230, 190, 150 }, { 'E', 20, 20, 30 },   { 'M', 80, 50, 30 },
    { 'C', 220, 170, 30 }, { 'T', 90, 60, 35 },    { 'P', 160, 110, 60 }, { 'G', 245, 225, 120 },
    { 'L', 70, 80, 110 },  { 'F', 60, 45, 35 },
};

// The merchant wears a wide hat and a mustard coat and carries a pack: from the front
// its corners show at the shoulders, from behind it covers the back, and walking east
// it rides behind. Same feet rows as the sage.
const char* const cxMerchantSouth[cxSize] = {
    "........................", "........................", ".........AAAAAA.........", "........AAAAAAAA........",
    "......AAAAAAAAAAAA......", "........SSSSSSSS........", "........SESSSSES........", "........SSSSSSSS........",
    "........SMMMMMMS........", ".........SSSSSS.........", ".....PPCCCCCCCCCCPP.....", ".....PPCCTCCCCTCCPP.....",
    ".....PPCCTCCCCTCCPP.....", ".....PSCCTCCCCTCCSP.....", "......SCCCCCCCCCCS......", "......CTTTTTTTTTTC......",
    "......CCCCCGGCCCCC......", "......CCCCCGGCCCCC......", "......CCCCCCCCCCCC......", ".......CCCCCCCCCC.......",
    ".......LLLLL.LLLLL......", "........FFF..FFF........", "........FFF..FFF........", "........................",
};
const char* const cxMerchantNorth[cxSize] = {
    "........................", "........................", ".........AAAAAA.........", "........AAAAAAAA........",
    "......AAAAAAAAAAAA......", "........MMMMMMMM........", "........MMMMMMMM........", "........MMMMMMMM........",
    "........MMMMMMMM........", ".........SSSSSS.........", ".....CCPPPPPPPPPPCC.....", ".....CCPPPPPPPPPPCC.....",
    ".....CCPTTTTTTTTPCC.....", ".....SCPPPPGGPPPPCS.....", "......CPPPPPPPPPPC......", "......CPPPPPPPPPPC......",
    "......CTTTTTTTTTTC......", "......CCCCCCCCCCCC......", "......CCCCCCCCCCCC......", ".......CCCCCCCCCC.......",
    ".......LLLLL.LLLLL......", "........FFF..FFF........", "........FFF..FFF........", "........................",
};
const char* const cxMerchantEast[cxSize] = {
    "........................", "........................", "..........AAAAAA........", ".........AAAAAAAA.......",
    ".......AAAAAAAAAAAAA....", ".........MMMSSSSSS......", ".........MMMSSSESS......", ".........MMMSSSSSSS.....",
    ".........MMMSSMMMM......", "...........SSSSSS.......", "...PPPPPCCCCCCCC........", "..PPPPPPCCCCCCCC........",
    "..PTTTTPCCCCCCCC........", "..PPPGPPCCCCCCCS........", "..PPPPPPCCCCCCCS........", "...PPPPPCTTTTTTC........",
    ".......CCCCCCCGG........", ".......CCCCCCCCC........", ".......CCCCCCCCC........", "........CCCCCCCC........",
    "........LLLL.LLLL.......", "........FFF..FFF........", "........FFF..FFF........", "........................",
};

struct Figure
{
    const char* mName; // the sprite folder and the name the maps give
    const Ink* mInks;
    size_t mInkCount;
    const char* const* mNorth;
    const char* const* mEast;
    const char* const* mSouth;
};
const Figure cxFigures[] = {
    { "Sage", cxSageInks, sizeof(cxSageInks) / sizeof(cxSageInks[0]), cxSageNorth, cxSageEast, cxSageSouth },
    { "Merchant", cxMerchantInks, sizeof(cxMerchantInks) / sizeof(cxMerchantInks[0]), cxMerchantNorth, cxMerchantEast,
      cxMerchantSouth },
};

struct Facing
{
    const char* mName;
    const char* const* Figure::*mMap;
    bool mMirror;
};
const Facing cxFacings[] = {
    { "North", &Figure::mNorth, false }, { "East", &Figure::mEast, false },
    { "South", &Figure::mSouth, false }, { "West", &Figure::mEast, true },
};

std::string FramePath(const Figure& pFigure, const Facing& pFacing, int pFrame)
{
    return std::string("Root/Images/Sprites/") + pFigure.mName + "/" + pFacing.mName + "|" + std::to_string(pFrame);
}

// One walk frame, rows top first: frames 1 and 3 lift the foot on the viewer's left
// and right off the ground row.
bool DrawFrame(const Figure& pFigure, const Facing& pFacing, int pFrame, std::vector<uint8_t>& rRows)
{
    rRows.assign(static_cast<size_t>(cxFrameSize) * cxFrameSize * 4, 0);
    const char* const* rMap = pFigure.*pFacing.mMap;
    for (int y = 0; y < cxSize; y++) {
        const char* rRow = rMap[y];
        if (strlen(rRow) != static_cast<size_t>(cxSize)) return false;
        for (int x = 0; x < cxSize; x++) {
            const char tKey = rRow[pFacing.mMirror ? cxSize - 1 - x : x];
            if (tKey == '.') continue;
            const bool tLifted = y == 22 && ((pFrame == 1 && x < cxSize / 2) || (pFrame == 3 && x >= cxSize / 2));
            if (tLifted && tKey == 'F') continue;
            const Ink* rInk = nullptr;
            for (size_t i = 0; i < pFigure.mInkCount; i++) {
                if (pFigure.mInks[i].mKey == tKey) rInk = &pFigure.mInks[i];
            }
            if (!rInk) return false;
            uint8_t* rOut = &rRows[(static_cast<size_t>(y + cxFigureY) * cxFrameSize + x + cxFigureX) * 4];
            rOut[0] = rInk->mR;
            rOut[1] = rInk->mG;
            rOut[2] = rInk->mB;
            rOut[3] = 255;
        }
    }
    return true;
}

bool AddFigures(BirchLumpManager& pManager)
{
    std::vector<uint8_t> tRows;
    for (const Figure& rFigure : cxFigures) {
        for (const Facing& rFacing : cxFacings) {
            for (int tFrame = 0; tFrame < cxFrames; tFrame++) {
                if (!DrawFrame(rFigure, rFacing, tFrame, tRows)) {
                    fprintf(stderr, "fieldart: the %s's %s map is malformed\n", rFigure.mName, rFacing.mName);
                    return false;
                }
                const std::string tPath = FramePath(rFigure, rFacing, tFrame);
                if (!placeholder::AddPixels(pManager, tPath, 0, 0, cxFrameSize, cxFrameSize, tRows)) return false;
            }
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
    for (const Figure& rFigure : cxFigures) {
        for (const Facing& rFacing : cxFacings) {
            for (int tFrame = 0; tFrame < cxFrames; tFrame++) tPaths.push_back(FramePath(rFigure, rFacing, tFrame));
        }
    }
    // Every frame is drawn pixel by pixel; there are no plain shapes.
    const auto tNoShape = [](const std::string&) { return placeholder::Shape{ "", 0, 0, 1, 1, 0, 0, 0, 0, false }; };
    return placeholder::WriteArt("fieldart", pArgv[1], pArgv[2], "Data/FieldCharacters.blf",
                                 "the walk frames of the field characters outside the party.", {}, tNoShape, tPaths,
                                 AddFigures);
}
