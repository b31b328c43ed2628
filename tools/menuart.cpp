// menuart writes the sample data's placeholder art for the adventure pause menu:
//   menuart <archive.blf> <loader.lua>
// One IMAGE lump for every image the menu asks for (panels, bars, masks and icons
// of plain shapes and colours, placed on the 1366 x 768 canvas) and the layers of
// the sample meadow's map, each named by the image's data-library path, and a
// script that extracts each to that path.
#include "PlaceholderArt.h"
#include "adventure/menu/AdventureMenu.h"

#include <set>
#include <string>
#include <vector>

namespace {

using placeholder::Shape;

// Where the screens look for their frames and bars; anything not listed is a small
// invisible image, and icons are squares of their own colour.
const Shape cxShapes[] = {
    { "BaseMenu/BtnBase", 0, 0, 170, 60, 30, 40, 90, 230, true },
    { "BaseMenu/Header", 0, 0, 1366, 70, 20, 20, 40, 220, true },
    { "BaseMenu/Footer", 0, 660, 1366, 108, 20, 20, 40, 220, true },
    { "BaseMenu/InventoryBacks", 1130, 80, 236, 560, 20, 20, 40, 220, true },
    { "BaseMenu/PortraitBack", 586, 380, 182, 360, 40, 40, 60, 230, true },
    { "BaseMenu/PortraitMask", 590, 384, 174, 290, 255, 255, 255, 255, false },
    { "BaseMenu/NameBar", 590, 676, 174, 32, 30, 30, 80, 230, true },
    { "BaseMenu/HealthBarBack", 600, 735, 150, 14, 10, 10, 10, 255, false },
    { "BaseMenu/HealthBarFill", 600, 735, 150, 14, 40, 200, 60, 255, false },
    { "BaseMenu/HealthBarFrame", 598, 733, 154, 18, 200, 200, 200, 255, true },
    { "BaseMenu/PlatinaBanner", 0, 600, 420, 48, 60, 50, 20, 220, true },
    { "BaseMenu/PlatinaText", 20, 610, 1, 1, 0, 0, 0, 0, false },
    { "Inventory/Frames", 10, 80, 1346, 680, 20, 20, 40, 220, true },
    { "Inventory/ScrollbarFront", 0, 0, 10, 40, 200, 200, 220, 255, true },
    { "Equipment/Frames", 10, 80, 1346, 680, 20, 20, 40, 220, true },
    { "Equipment/PortraitMaskA", 40, 80, 230, 270, 255, 255, 255, 255, false },
    { "Equipment/PortraitMaskB", 0, 80, 36, 270, 255, 255, 255, 255, false },
    { "Equipment/PortraitMaskC", 274, 80, 36, 270, 255, 255, 255, 255, false },
    { "Equipment/SocketA", 330, 40, 710, 270, 25, 25, 50, 240, true },
    { "Equipment/SocketB", 1090, 40, 260, 700, 25, 25, 50, 240, true },
    { "Equipment/SocketC", 30, 425, 1010, 340, 25, 25, 50, 240, true },
    { "Status/BackgroundFill", 0, 0, 1366, 768, 15, 15, 35, 220, false },
    { "Status/CharOverlayMask", 250, 180, 270, 230, 255, 255, 255, 255, false },
    { "Status/CharOverlayMaskLft", 60, 200, 150, 200, 255, 255, 255, 255, false },
    { "Status/CharOverlayMaskRgt", 560, 200, 150, 200, 255, 255, 255, 255, false },
    { "Status/HealthBarUnder", 300, 470, 300, 14, 10, 10, 10, 255, false },
    { "Status/HealthBarFill", 300, 470, 300, 14, 40, 200, 60, 255, false },
    { "Status/HealthBarFrame", 298, 468, 304, 18, 200, 200, 200, 255, true },
    { "Status/EXPBarFill", 586, 196, 300, 10, 80, 140, 255, 255, false },
    { "Status/EXPBarFrame", 584, 194, 304, 14, 200, 200, 200, 255, true },
    { "Status/AbilityInspector", 230, 20, 1120, 720, 20, 20, 45, 245, true },
    { "Abilities/Select", 0, 0, 58, 58, 0, 0, 0, 0, true },
    { "DoctorBag/MenuBack", 383, 120, 600, 520, 25, 25, 50, 240, true },
    { "DoctorBag/BarHeader", 483, 400, 400, 24, 10, 10, 10, 255, false },
    { "DoctorBag/BarFill", 483, 400, 400, 24, 200, 60, 60, 255, false },
    { "DoctorBag/BarFrame", 481, 398, 404, 28, 200, 200, 200, 255, true },
    { "DoctorBag/HealAllBtn", 560, 180, 250, 45, 40, 60, 110, 255, true },
    { "DoctorBag/PortraitBtn", 460, 250, 110, 100, 40, 40, 70, 255, true },
    { "DoctorBag/PortraitMask", 465, 255, 100, 70, 255, 255, 255, 255, false },
};

// The map screen's layered map of the sample meadow, drawn from its tiles at five
// pixels to a world pixel: the ground and walls, then two pond shimmers that the
// screen's flicker shows in turn.
const char* const cxMeadowTiles[8] = {
    "WWWWWWWWWWWWWWWWWWWW", "W........~~W.......W", "W.......~~~W.......W", "PPPPPPPPPP.W.......W",
    "W........P.W.......W", "W..WWW...P.........W", "W........PPPPP.....W", "WWWWWWWWWPWWWWWWWWWW",
};
constexpr int cxMeadowColumns = 20;
constexpr int cxMeadowTile = 16 * 5;
const char* const cxMeadowBase = "Root/Images/AdventureUI/MapLayers/Meadow/Base";
const char* const cxMeadowShimmer[2] = { "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerA",
                                         "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerB" };

bool AddMeadowMap(BirchLumpManager& pManager)
{
    const int tW = cxMeadowColumns * cxMeadowTile;
    const int tH = 8 * cxMeadowTile;
    std::vector<uint8_t> tBase(static_cast<size_t>(tW) * tH * 4);
    std::vector<uint8_t> tShimmer[2] = { std::vector<uint8_t>(tBase.size()), std::vector<uint8_t>(tBase.size()) };
    for (int y = 0; y < tH; y++) {
        for (int x = 0; x < tW; x++) {
            const int tCol = x / cxMeadowTile;
            const int tRow = y / cxMeadowTile;
            const char tTile = cxMeadowTiles[tRow][tCol];
            uint8_t tColour[3] = { 120, 170, 90 };
            if (tTile == 'W') tColour[0] = 90, tColour[1] = 80, tColour[2] = 70;
            if (tTile == 'P') tColour[0] = 200, tColour[1] = 180, tColour[2] = 120;
            if (tTile == '~') tColour[0] = 60, tColour[1] = 110, tColour[2] = 200;
            uint8_t* rOut = &tBase[(static_cast<size_t>(y) * tW + x) * 4];
            const bool tGrid = x % cxMeadowTile == 0 || y % cxMeadowTile == 0;
            for (int c = 0; c < 3; c++) rOut[c] = static_cast<uint8_t>(tGrid ? tColour[c] * 3 / 4 : tColour[c]);
            rOut[3] = 255;
            // Water tiles glint on alternate diagonals.
            if (tTile != '~') continue;
            const int tHalf = ((x / (cxMeadowTile / 4)) + (y / (cxMeadowTile / 4))) % 2;
            uint8_t* rGlint = &tShimmer[tHalf][(static_cast<size_t>(y) * tW + x) * 4];
            rGlint[0] = 170;
            rGlint[1] = 210;
            rGlint[2] = 255;
            rGlint[3] = 160;
        }
    }
    return placeholder::AddPixels(pManager, cxMeadowBase, 0, 0, tW, tH, tBase) &&
           placeholder::AddPixels(pManager, cxMeadowShimmer[0], 0, 0, tW, tH, tShimmer[0]) &&
           placeholder::AddPixels(pManager, cxMeadowShimmer[1], 0, 0, tW, tH, tShimmer[1]);
}

Shape ShapeFor(const std::string& pPath)
{
    if (const Shape* rShape = placeholder::FindShape(cxShapes, sizeof(cxShapes) / sizeof(cxShapes[0]), pPath)) return *rShape;
    Shape tShape = { "", 0, 0, 4, 4, 0, 0, 0, 0, false };
    const bool tSmall = pPath.find("Symbols18/") != std::string::npos;
    const bool tLarge = pPath.find("Symbols22/") != std::string::npos || pPath.find("ICO|") != std::string::npos;
    if (tSmall || tLarge) {
        tShape.mW = tShape.mH = tSmall ? 18 : 22;
        tShape.mA = 255;
        tShape.mBorder = true;
        placeholder::IconColour(pPath, tShape.mR, tShape.mG, tShape.mB);
    }
    return tShape;
}

} // namespace

int main(int pArgc, char** pArgv)
{
    if (pArgc != 3) {
        fprintf(stderr, "usage: menuart <archive.blf> <loader.lua>\n");
        return 1;
    }
    // A menu made with no data library lists what it asks for.
    delete new AdventureMenu();
    std::set<std::string> tSeen;
    std::vector<std::string> tPaths;
    // Images outside the menu's own folder (the card border) come with the interface archive.
    for (const std::string& rPath : AdventureMenu::GetRequestedImages()) {
        if (rPath.rfind("Root/Images/AdventureUI/", 0) != 0) continue;
        if (tSeen.insert(rPath).second) tPaths.push_back(rPath);
    }

    const std::vector<std::string> tMeadowPaths = { cxMeadowBase, cxMeadowShimmer[0], cxMeadowShimmer[1] };
    return placeholder::WriteArt("menuart", pArgv[1], pArgv[2], "Data/AdventureMenu.blf", "the pause menu's placeholder art.",
                                 tPaths, ShapeFor, tMeadowPaths, AddMeadowMap);
}
