// menuart writes the sample data's placeholder art for the adventure pause menu:
//   menuart <archive.blf> <loader.lua>
// One IMAGE lump for every image the menu asks for (panels, bars, masks and icons
// of plain shapes and colours, placed on the 1366 x 768 canvas), the layers of the
// sample's maps, the text entry's keyboard (the save note is typed on it), the
// options screen's sliders and buttons, the save screen's veil and the campfire's
// named entries, each named by the image's data-library path, and a script that
// extracts each to that path.
#include "PlaceholderArt.h"
#include "adventure/menu/AdventureMenu.h"
#include "menus/entry/StringEntry.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using placeholder::Shape;

// The campfire list panel's pieces as the screen places them, and the part of that
// width they show: the title plate's.
constexpr int cxPanelPlaced = 566;
constexpr int cxPanelShown = 512;
constexpr int cxPanelMargin = (cxPanelPlaced - cxPanelShown) / 2;

// Where the screens look for their frames and bars; anything not listed is a small
// invisible image, and icons are squares of their own colour.
const Shape cxShapes[] = {
    // Tall enough that the labels' descenders (drawn from 31 pixels down) clear the bottom edge;
    // wide enough that a label, right-aligned to x 138 with the box drawn from x -31, ends
    // well inside the box's right frame.
    { "BaseMenu/BtnBase", 0, 0, 180, 66, 30, 40, 90, 230, true },
    { "BaseMenu/Header", 0, 0, 1366, 70, 20, 20, 40, 220, true },
    { "BaseMenu/Footer", 0, 660, 1366, 108, 20, 20, 40, 220, true },
    { "BaseMenu/InventoryBacks", 1130, 80, 236, 560, 20, 20, 40, 220, true },
    // A party card reaches below its health text, centred on y 749; the health bar
    // stands between the name and that text, right of the level ("Lv 12") centred on
    // x 617, y 721.
    { "BaseMenu/PortraitBack", 586, 380, 182, 384, 40, 40, 60, 230, true },
    { "BaseMenu/PortraitMask", 590, 384, 174, 290, 255, 255, 255, 255, false },
    { "BaseMenu/NameBar", 590, 676, 174, 32, 30, 30, 80, 230, true },
    { "BaseMenu/HealthBarBack", 648, 714, 108, 14, 10, 10, 10, 255, false },
    { "BaseMenu/HealthBarFill", 648, 714, 108, 14, 40, 200, 60, 255, false },
    { "BaseMenu/HealthBarFrame", 646, 712, 112, 18, 0, 0, 0, 0, true },
    { "BaseMenu/PlatinaBanner", 0, 600, 280, 48, 60, 50, 20, 220, true },
    { "BaseMenu/PlatinaText", 20, 610, 1, 1, 0, 0, 0, 0, false },
    // Opaque: the item list is read against it, never against the field. It reaches the
    // screen's right edge, so that the last header icon in sight stands clear of its frame.
    { "Inventory/Frames", 6, 80, 1360, 680, 20, 20, 40, 255, true },
    { "Inventory/ScrollbarFront", 0, 0, 10, 40, 200, 200, 220, 255, true },
    // Opaque, and tall enough to hold the "Properties" heading drawn above its columns;
    // its top stands above the screen's title, whose letters would otherwise cut it.
    { "Equipment/Frames", 10, 6, 1346, 754, 20, 20, 40, 255, true },
    { "Equipment/PortraitMaskA", 40, 80, 230, 270, 255, 255, 255, 255, false },
    // The members before and after the one shown stand whole in two windows of their
    // own, right of the list of what fits the slot and clear of the middle window.
    { "Equipment/PortraitMaskB", 620, 454, 124, 228, 255, 255, 255, 255, false },
    { "Equipment/PortraitMaskC", 880, 454, 124, 228, 255, 255, 255, 255, false },
    // The gem window's top panel holds the socketed gem's description, under the line
    // drawn at y 298, on its own ground: two lines of it end above y 360.
    { "Equipment/SocketA", 330, 40, 710, 330, 25, 25, 50, 255, true },
    { "Equipment/SocketB", 1090, 40, 260, 700, 25, 25, 50, 255, true },
    { "Equipment/SocketC", 30, 425, 1010, 340, 25, 25, 50, 255, true },
    // Opaque: the member's figures are read against it, never against the field.
    { "Status/BackgroundFill", 0, 0, 1366, 768, 15, 15, 35, 255, false },
    // The side windows stand at the screen's two edges, the one after the shown member
    // right of the resistances, so that nothing stands under the "Equipment" heading.
    { "Status/CharOverlayMask", 250, 180, 270, 230, 255, 255, 255, 255, false },
    { "Status/CharOverlayMaskLft", 60, 262, 150, 200, 255, 255, 255, 255, false },
    { "Status/CharOverlayMaskRgt", 1156, 262, 150, 200, 255, 255, 255, 255, false },
    { "Status/HealthBarUnder", 300, 470, 300, 14, 10, 10, 10, 255, false },
    { "Status/HealthBarFill", 300, 470, 300, 14, 40, 200, 60, 255, false },
    { "Status/HealthBarFrame", 298, 468, 304, 18, 0, 0, 0, 0, true },
    { "Status/EXPBarFill", 586, 196, 240, 10, 80, 140, 255, 255, false },
    { "Status/EXPBarFrame", 584, 194, 244, 14, 0, 0, 0, 0, true },
    { "Status/AbilityInspector", 230, 20, 1120, 720, 20, 20, 45, 245, true },
    { "Abilities/Select", 0, 0, 58, 58, 0, 0, 0, 0, true },
    { "DoctorBag/MenuBack", 383, 120, 600, 520, 25, 25, 50, 240, true },
    { "DoctorBag/BarHeader", 483, 400, 400, 24, 10, 10, 10, 255, false },
    { "DoctorBag/BarFill", 483, 400, 400, 24, 200, 60, 60, 255, false },
    { "DoctorBag/BarFrame", 481, 398, 404, 28, 0, 0, 0, 0, true },
    { "DoctorBag/HealAllBtn", 560, 180, 250, 45, 40, 60, 110, 255, true },
    { "DoctorBag/PortraitBtn", 460, 250, 110, 100, 40, 40, 70, 255, true },
    { "DoctorBag/PortraitMask", 465, 255, 100, 70, 255, 255, 255, 255, false },
    // The options screen's panel around its rows, and the title's plate.
    // It reaches below the buttons to hold the line that names the keys.
    { "Options/MenuBack", 420, 110, 526, 612, 20, 20, 40, 235, true },
    { "Options/MenuInsert", 440, 220, 486, 384, 12, 12, 30, 255, false },
    { "Options/Header", 513, 138, 340, 44, 40, 40, 90, 255, true },
    // The knob, drawn where the slider's value puts it.
    { "Options/SliderButtons", 0, 0, 14, 22, 230, 200, 90, 255, true },
    // The campfire's title plate (drawn where each screen wants it) and the selected
    // entry's description box.
    { "CampfireMenu/Header", 0, 0, 512, 42, 40, 40, 90, 245, true },
    { "CampfireMenu/DescriptionBox", 300, 522, 766, 110, 20, 20, 40, 235, true },
    // The campfire's list panel (the skillbook screen's): its top, a middle stretched
    // down its rows, its foot, and one button under each row's name. The screen sets the
    // title plate 30 pixels below the top's corner and the middle from the top's visible
    // height on: the top's visible part starts 16 pixels down, under the plate's foot,
    // and the opaque pieces overlap without a seam. The screen places the pieces 27
    // pixels left of the plate and stretches the middle over 566 pixels; each piece
    // shows only the plate's width, so that plate and panel share their edges.
    { "CampfireMenu/BaseTop", cxPanelMargin, 16, cxPanelShown, 26, 20, 20, 40, 255, false },
    { "CampfireMenu/BaseBot", cxPanelMargin, 0, cxPanelShown, 20, 20, 20, 40, 255, false },
    { "CampfireMenu/Button", 0, 0, 452, 46, 35, 35, 80, 255, true },
    // The forms' comparison panel behind "Stats", "Resistances" and their rows.
    { "CampfireMenu/Comparison", 1140, 84, 176, 538, 20, 20, 40, 255, true },
    // The save slots' blocks, drawn where each place puts them (the page arrows are
    // painted below). Opaque, so that a save's note reads against the card and not the field.
    { "SaveMenu/GridBackingCh0", 0, 0, 240, 110, 25, 25, 50, 255, true },
    // The shop's mark under the party member whose gear the comparison shows; the
    // shop draws it 32 pixels right of the member's sprite, at the sprite's foot.
    { "Vendor/CompareCursor", 0, 0, 16, 12, 240, 200, 60, 255, true },
    // The purchase question's box, opaque over the dimmed list: the question (two lines
    // from y 210 when long) and "Z to confirm" / "X to cancel" below it stand inside.
    { "Vendor/ConfirmOverlay", 383, 180, 600, 220, 20, 20, 40, 255, true },
};

// The map screen's layered maps of the sample's maps, drawn from their tiles at five
// pixels to a world pixel: the ground and walls, and over the meadow two pond shimmers
// that the screen's flicker shows in turn. '.' grass, 'P' path, 'W' wall, '~' water,
// 'F' stone floor, 'D' door, 'C' chest, 'S' flagstone, 'E' steps down off the map.
struct TileMapArt
{
    const char* mBasePath;
    const char* const* mRows;
    int mRowCount;
    // The meadow's walls are drawn as their tops, each with its face over the upper
    // half of the cell below it, as the meadow's own tiles draw them.
    bool mHasFaces;
};
const char* const cxMeadowTiles[8] = {
    "WWWWWWWWWWWWWWWWWWWW", "W...D....~~W.......W", "E......S~~~W.......W", "EPPPPPPPPP.W.......W",
    "E....S...P.W.......W", "W..WWW...P.........W", "W........PPPPP.....W", "WWWWWWWWWEWWWWWWWWWW",
};
// The cave: the gap in its top wall leads back up, the rock wall down the middle has a gap,
// and the door in the south wall leads out below the meadow.
const char* const cxCaveTiles[12] = {
    "WWWFFFWWWWWWWWWWWWWW", "WFFFFFFFFWFFFFFFFFFW", "WFFFFFFFFWFFFFFFFFFW", "WFFFFFFFFWFFFFFFFFFW",
    "WFFFFFFFFFFFFFFFFFFW", "WFFFFFFFFFFFFFFFFFFW", "WFFFFFFFFFFFFFFFFFFW", "WFFFFFFFFFFFFFFFFFFW",
    "WFFFFFFFFWFFFFFFFFFW", "WFFFFFFFFWFFFFFFFFFW", "WFFFFFFFFWFFFFFFFFFW", "WWWWWWWDWWWWWWWWWWWW",
};
// The treasury: a walled store room with its three chests along the north wall.
const char* const cxTreasuryTiles[9] = {
    "WWWWWWWWWWWW", "WFFFFFFFFFFW", "WFCFCFCFFFFW", "WFFFFFFFFFFW", "WFFFFFFFFFFW",
    "WFFFFFFFFFFW", "WFFFFFFFFFFW", "WFFFFFFFFFFW", "WWWWWWWWWWWW",
};
// The field: the lower meadow, the door through its inner wall and the chest by the path.
const char* const cxFieldTiles[10] = {
    "WWWWWWWWWWWW", "W.......WWWW", "W.......WWWW", "WW......WWWW", "WWWWWWDWW..W",
    "W.....P....W", "W.....PPPPCW", "W.........WW", "WPPPPPP....W", "WWWWWWWWWWWW",
};
constexpr int cxMapTile = 16 * 5;
const char* const cxMeadowBase = "Root/Images/AdventureUI/MapLayers/Meadow/Base";
const char* const cxMeadowShimmer[2] = { "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerA",
                                         "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerB" };
const TileMapArt cxTileMaps[] = {
    { cxMeadowBase, cxMeadowTiles, 8, true },
    { "Root/Images/AdventureUI/MapLayers/Cave/Base", cxCaveTiles, 12, false },
    { "Root/Images/AdventureUI/MapLayers/Treasury/Base", cxTreasuryTiles, 9, false },
    { "Root/Images/AdventureUI/MapLayers/Field/Base", cxFieldTiles, 10, false },
};

void TileColour(char pTile, uint8_t rColour[3])
{
    rColour[0] = 120, rColour[1] = 170, rColour[2] = 90;
    if (pTile == 'W') rColour[0] = 90, rColour[1] = 80, rColour[2] = 70;
    if (pTile == 'P') rColour[0] = 200, rColour[1] = 180, rColour[2] = 120;
    if (pTile == '~') rColour[0] = 60, rColour[1] = 110, rColour[2] = 200;
    if (pTile == 'F') rColour[0] = 150, rColour[1] = 140, rColour[2] = 125;
    if (pTile == 'D') rColour[0] = 150, rColour[1] = 90, rColour[2] = 40;
    if (pTile == 'C') rColour[0] = 220, rColour[1] = 170, rColour[2] = 40;
    if (pTile == 'S') rColour[0] = 170, rColour[1] = 164, rColour[2] = 152;
    if (pTile == 'E') rColour[0] = 50, rColour[1] = 40, rColour[2] = 30;
}

// The colours of a wall's top and its face on a map drawn with faces.
void WallColour(bool pIsFace, uint8_t rColour[3])
{
    if (pIsFace) rColour[0] = 60, rColour[1] = 55, rColour[2] = 62;
    else rColour[0] = 150, rColour[1] = 150, rColour[2] = 160;
}

bool AddTileMap(BirchLumpManager& pManager, const TileMapArt& pMap, bool pShimmers)
{
    const int tW = static_cast<int>(strlen(pMap.mRows[0])) * cxMapTile;
    const int tH = pMap.mRowCount * cxMapTile;
    std::vector<uint8_t> tBase(static_cast<size_t>(tW) * tH * 4);
    std::vector<uint8_t> tShimmer[2] = { std::vector<uint8_t>(tBase.size()), std::vector<uint8_t>(tBase.size()) };
    for (int y = 0; y < tH; y++) {
        for (int x = 0; x < tW; x++) {
            const int tRow = y / cxMapTile;
            const char tTile = pMap.mRows[tRow][x / cxMapTile];
            uint8_t tColour[3] = { 0, 0, 0 };
            TileColour(tTile, tColour);
            bool tFace = false;
            if (pMap.mHasFaces) {
                const bool tUnderWall = tRow > 0 && pMap.mRows[tRow - 1][x / cxMapTile] == 'W';
                tFace = tTile != 'W' && tTile != 'D' && tTile != 'E' && tUnderWall && y % cxMapTile < cxMapTile / 2;
                if (tTile == 'W' || tFace) WallColour(tFace, tColour);
            }
            uint8_t* rOut = &tBase[(static_cast<size_t>(y) * tW + x) * 4];
            const bool tGrid = x % cxMapTile == 0 || y % cxMapTile == 0;
            for (int c = 0; c < 3; c++) rOut[c] = static_cast<uint8_t>(tGrid ? tColour[c] * 3 / 4 : tColour[c]);
            rOut[3] = 255;
            // Water tiles glint on alternate diagonals, below any wall's face.
            if (tTile != '~' || tFace) continue;
            const int tHalf = ((x / (cxMapTile / 4)) + (y / (cxMapTile / 4))) % 2;
            uint8_t* rGlint = &tShimmer[tHalf][(static_cast<size_t>(y) * tW + x) * 4];
            rGlint[0] = 170;
            rGlint[1] = 210;
            rGlint[2] = 255;
            rGlint[3] = 160;
        }
    }
    if (!placeholder::AddPixels(pManager, pMap.mBasePath, 0, 0, tW, tH, tBase)) return false;
    return !pShimmers || (placeholder::AddPixels(pManager, cxMeadowShimmer[0], 0, 0, tW, tH, tShimmer[0]) &&
                          placeholder::AddPixels(pManager, cxMeadowShimmer[1], 0, 0, tW, tH, tShimmer[1]));
}

bool AddMapLayers(BirchLumpManager& pManager)
{
    for (const TileMapArt& rMap : cxTileMaps) {
        if (!AddTileMap(pManager, rMap, rMap.mBasePath == cxMeadowBase)) return false;
    }
    return true;
}

// The text entry's keyboard: the picture drawn at (278, 61) with a field for the typed
// text and every key where the entry looks for clicks, labelled but for the letters and
// digits; the same keys lit, which the entry shows over a key just pressed; and the sheet
// of what the letter and digit keys type, from which the entry labels them as shift and
// caps lock stand.
constexpr int cxEntryX = 278;
constexpr int cxEntryY = 61;
constexpr int cxEntryW = 812;
constexpr int cxEntryH = 608;
const char* const cxEntryBase = "Root/Images/AdventureUI/String/Base";
const char* const cxEntryPressed = "Root/Images/AdventureUI/String/Pressed";
const char* const cxEntryLabels = "Root/Images/AdventureUI/String/Labels";

// Key labels in a 3 x 5 pixel face, drawn three times over: each row's bits left to
// right as 4, 2, 1. Letters show as capitals.
struct Glyph
{
    char mCharacter;
    uint8_t mRows[5];
};
const Glyph cxGlyphs[] = {
    { 'A', { 2, 5, 7, 5, 5 } }, { 'B', { 6, 5, 6, 5, 6 } }, { 'C', { 3, 4, 4, 4, 3 } }, { 'D', { 6, 5, 5, 5, 6 } },
    { 'E', { 7, 4, 6, 4, 7 } }, { 'F', { 7, 4, 6, 4, 4 } }, { 'G', { 3, 4, 5, 5, 3 } }, { 'H', { 5, 5, 7, 5, 5 } },
    { 'I', { 7, 2, 2, 2, 7 } }, { 'J', { 1, 1, 1, 5, 2 } }, { 'K', { 5, 5, 6, 5, 5 } }, { 'L', { 4, 4, 4, 4, 7 } },
    { 'M', { 5, 7, 7, 5, 5 } }, { 'N', { 6, 5, 5, 5, 5 } }, { 'O', { 2, 5, 5, 5, 2 } }, { 'P', { 6, 5, 6, 4, 4 } },
    { 'Q', { 2, 5, 5, 6, 3 } }, { 'R', { 6, 5, 6, 5, 5 } }, { 'S', { 3, 4, 2, 1, 6 } }, { 'T', { 7, 2, 2, 2, 2 } },
    { 'U', { 5, 5, 5, 5, 7 } }, { 'V', { 5, 5, 5, 5, 2 } }, { 'W', { 5, 5, 7, 7, 5 } }, { 'X', { 5, 5, 2, 5, 5 } },
    { 'Y', { 5, 5, 2, 2, 2 } }, { 'Z', { 7, 1, 2, 4, 7 } }, { '0', { 7, 5, 5, 5, 7 } }, { '1', { 2, 6, 2, 2, 7 } },
    { '2', { 6, 1, 2, 4, 7 } }, { '3', { 6, 1, 2, 1, 6 } }, { '4', { 5, 5, 7, 1, 1 } }, { '5', { 7, 4, 6, 1, 6 } },
    { '6', { 3, 4, 6, 5, 2 } }, { '7', { 7, 1, 2, 2, 2 } }, { '8', { 2, 5, 2, 5, 2 } }, { '9', { 2, 5, 3, 1, 6 } },
    { ',', { 0, 0, 0, 2, 4 } }, { '.', { 0, 0, 0, 0, 2 } }, { '/', { 1, 1, 2, 4, 4 } }, { '-', { 0, 0, 7, 0, 0 } },
    { '=', { 0, 7, 0, 7, 0 } }, { '\\', { 4, 4, 2, 1, 1 } }, { '`', { 4, 2, 0, 0, 0 } }, { ';', { 0, 2, 0, 2, 4 } },
    { '\'', { 2, 2, 0, 0, 0 } }, { '[', { 6, 4, 4, 4, 6 } }, { ']', { 3, 1, 1, 1, 3 } }, { '>', { 4, 2, 1, 2, 4 } },
};
constexpr int cxGlyphScale = 3;

// In three columns an M or a W differs from an H by a pixel or two; the face draws them
// five columns wide instead (bits 16 to 1), the key face's shapes cut to five rows: the
// M's middle comes down from the top, the W's rises from the bottom.
const Glyph cxWideGlyphs[] = {
    { 'M', { 17, 27, 21, 17, 17 } },
    { 'W', { 17, 17, 21, 21, 10 } },
};

// A character's glyph in one of the faces' tables, a letter found as its capital; null
// when the face has none.
template <typename tGlyph, size_t tCount>
const tGlyph* FindIn(const tGlyph (&pTable)[tCount], char pCharacter)
{
    const char tUpper = (pCharacter >= 'a' && pCharacter <= 'z') ? static_cast<char>(pCharacter - 'a' + 'A') : pCharacter;
    for (const tGlyph& rGlyph : pTable) {
        if (rGlyph.mCharacter == tUpper) return &rGlyph;
    }
    return nullptr;
}

const Glyph* FindWideGlyph(char pCharacter) { return FindIn(cxWideGlyphs, pCharacter); }

// The width a line of the face takes, in the face's pixels: each character and the
// column after it, less the last one's.
int LabelColumns(const char* pText)
{
    int tColumns = 0;
    for (const char* c = pText; *c; c++) tColumns += FindWideGlyph(*c) ? 6 : 4;
    return tColumns > 0 ? tColumns - 1 : 0;
}

// On its own key a three-column letter passes for a digit (a narrow Z for a 2, an O for
// a 0) and cannot tell M and W from H. The keys are wide enough for a face of their own,
// five columns (bits 16 to 1): the letters stand seven rows tall as the placeholder art's
// capitals (a Z with its full diagonal, an O round and open), but for an I whose bars
// span the key's five columns; the digits stand five rows, centred like old-style
// figures, with a slashed 0, a 2 with a round top, a 5 with a full bar, an 8 of two bowls.
struct KeyGlyph
{
    char mCharacter;
    int mRowCount;
    uint8_t mRows[7];
};
const KeyGlyph cxKeyGlyphs[] = {
    { 'I', 7, { 31, 4, 4, 4, 4, 4, 31 } },
    { '0', 5, { 14, 19, 21, 25, 14 } },         { '1', 5, { 4, 12, 4, 4, 14 } },
    { '2', 5, { 14, 17, 2, 4, 31 } },           { '3', 5, { 30, 1, 6, 1, 30 } },
    { '4', 5, { 2, 6, 10, 31, 2 } },            { '5', 5, { 31, 16, 30, 1, 30 } },
    { '6', 5, { 14, 16, 30, 17, 14 } },         { '7', 5, { 31, 1, 2, 4, 4 } },
    { '8', 5, { 14, 17, 14, 17, 14 } },         { '9', 5, { 14, 17, 15, 1, 14 } },
};
constexpr int cxKeyColumns = 5;

// What the letter and digit keys type with shift or caps lock: the small letters ten
// rows tall (the first two an ascender's, six the letter's body, the last two a
// descender's), their body ending where the capitals end; the digits' signs seven rows
// tall, as the capitals.
constexpr int cxSmallRows = 10;
struct TypedGlyph
{
    char mCharacter;
    int mRowCount;
    uint8_t mRows[cxSmallRows];
};
const TypedGlyph cxTypedGlyphs[] = {
    { 'a', 10, { 0, 0, 14, 1, 15, 17, 17, 15 } },     { 'b', 10, { 16, 16, 30, 17, 17, 17, 17, 30 } },
    { 'c', 10, { 0, 0, 14, 17, 16, 16, 17, 14 } },    { 'd', 10, { 1, 1, 15, 17, 17, 17, 17, 15 } },
    { 'e', 10, { 0, 0, 14, 17, 31, 16, 17, 14 } },    { 'f', 10, { 6, 8, 28, 8, 8, 8, 8, 8 } },
    { 'g', 10, { 0, 0, 15, 17, 17, 17, 17, 15, 1, 14 } }, { 'h', 10, { 16, 16, 30, 17, 17, 17, 17, 17 } },
    { 'i', 10, { 4, 0, 12, 4, 4, 4, 4, 14 } },        { 'j', 10, { 2, 0, 6, 2, 2, 2, 2, 2, 18, 12 } },
    { 'k', 10, { 16, 16, 18, 20, 24, 20, 18, 17 } },  { 'l', 10, { 12, 4, 4, 4, 4, 4, 4, 14 } },
    { 'm', 10, { 0, 0, 26, 21, 21, 21, 21, 21 } },    { 'n', 10, { 0, 0, 22, 25, 17, 17, 17, 17 } },
    { 'o', 10, { 0, 0, 14, 17, 17, 17, 17, 14 } },    { 'p', 10, { 0, 0, 30, 17, 17, 17, 17, 30, 16, 16 } },
    { 'q', 10, { 0, 0, 15, 17, 17, 17, 17, 15, 1, 1 } }, { 'r', 10, { 0, 0, 22, 25, 16, 16, 16, 16 } },
    { 's', 10, { 0, 0, 15, 16, 14, 1, 1, 30 } },      { 't', 10, { 8, 8, 28, 8, 8, 8, 9, 6 } },
    { 'u', 10, { 0, 0, 17, 17, 17, 17, 19, 13 } },    { 'v', 10, { 0, 0, 17, 17, 17, 10, 10, 4 } },
    { 'w', 10, { 0, 0, 17, 17, 21, 21, 21, 10 } },    { 'x', 10, { 0, 0, 17, 10, 4, 4, 10, 17 } },
    { 'y', 10, { 0, 0, 17, 17, 17, 17, 17, 15, 1, 14 } }, { 'z', 10, { 0, 0, 31, 2, 4, 8, 16, 31 } },
    { '!', 7, { 4, 4, 4, 4, 4, 0, 4 } },              { '@', 7, { 14, 17, 23, 21, 23, 16, 14 } },
    { '#', 7, { 10, 10, 31, 10, 31, 10, 10 } },       { '$', 7, { 4, 15, 20, 14, 5, 30, 4 } },
    { '%', 7, { 24, 25, 2, 4, 8, 19, 3 } },           { '^', 7, { 4, 10, 17, 0, 0, 0, 0 } },
    { '&', 7, { 12, 18, 20, 8, 21, 18, 13 } },        { '*', 7, { 0, 4, 21, 14, 21, 4, 0 } },
    { '(', 7, { 2, 4, 8, 8, 8, 4, 2 } },              { ')', 7, { 8, 4, 2, 2, 2, 4, 8 } },
};

const KeyGlyph* FindKeyGlyph(char pCharacter) { return FindIn(cxKeyGlyphs, pCharacter); }

const Glyph* FindGlyph(char pCharacter) { return FindIn(cxGlyphs, pCharacter); }

// An RGBA picture, rows top first, that the keyboard is painted into.
struct Canvas
{
    int mW, mH;
    std::vector<uint8_t> mRows;
    Canvas(int pW, int pH) : mW(pW), mH(pH), mRows(static_cast<size_t>(pW) * pH * 4, 0) {}
    void Fill(int pX, int pY, int pW, int pH, uint8_t pR, uint8_t pG, uint8_t pB, uint8_t pA)
    {
        for (int y = pY; y < pY + pH; y++) {
            for (int x = pX; x < pX + pW; x++) {
                if (x < 0 || y < 0 || x >= mW || y >= mH) continue;
                uint8_t* rOut = &mRows[(static_cast<size_t>(y) * mW + x) * 4];
                rOut[0] = pR;
                rOut[1] = pG;
                rOut[2] = pB;
                rOut[3] = pA;
            }
        }
    }
    // A filled box inside a two-pixel frame.
    void Box(int pX, int pY, int pW, int pH, const uint8_t pFill[4], const uint8_t pEdge[4])
    {
        Fill(pX, pY, pW, pH, pEdge[0], pEdge[1], pEdge[2], pEdge[3]);
        Fill(pX + 2, pY + 2, pW - 4, pH - 4, pFill[0], pFill[1], pFill[2], pFill[3]);
    }
    // A label centred in a box, each pixel of the face pScale pixels wide; characters
    // the face lacks are left as gaps.
    void Label(int pX, int pY, int pW, int pH, const char* pText, const uint8_t pInk[4], int pScale = cxGlyphScale)
    {
        Label(pX, pY, pW, pH, pText, pInk, pScale, pScale);
    }
    // A key's label: a lone letter or digit takes the keys' own face, centred.
    void KeyLabel(int pX, int pY, int pW, int pH, const char* pText, const uint8_t pInk[4])
    {
        const bool tLone = pText && pText[0] && !pText[1];
        const KeyGlyph* rGlyph = tLone ? FindKeyGlyph(pText[0]) : nullptr;
        const uint8_t* rRows = rGlyph ? rGlyph->mRows : (tLone ? placeholder::CapitalRows(pText[0]) : nullptr);
        if (!rRows) {
            Label(pX, pY, pW, pH, pText, pInk);
            return;
        }
        const int tRowCount = rGlyph ? rGlyph->mRowCount : 7;
        const int tX = pX + (pW - cxKeyColumns * cxGlyphScale) / 2;
        const int tY = pY + (pH - tRowCount * cxGlyphScale) / 2;
        for (int r = 0; r < tRowCount; r++) {
            for (int c = 0; c < cxKeyColumns; c++) {
                if (!(rRows[r] & (16 >> c))) continue;
                Fill(tX + c * cxGlyphScale, tY + r * cxGlyphScale, cxGlyphScale, cxGlyphScale, pInk[0], pInk[1], pInk[2], pInk[3]);
            }
        }
    }
    // A character as its key types it, centred in a box: small letters and the digits'
    // signs in their own faces, capitals and digits in the keys' face. False when no face
    // has it.
    bool TypedLabel(int pX, int pY, int pW, int pH, char pCharacter, const uint8_t pInk[4])
    {
        const TypedGlyph* rGlyph = nullptr;
        for (const TypedGlyph& rCandidate : cxTypedGlyphs) {
            if (rCandidate.mCharacter == pCharacter) rGlyph = &rCandidate;
        }
        if (!rGlyph) {
            const bool tCapitalOrDigit = (pCharacter >= 'A' && pCharacter <= 'Z') || (pCharacter >= '0' && pCharacter <= '9');
            const char tText[2] = { pCharacter, '\0' };
            if (!tCapitalOrDigit || !(FindKeyGlyph(pCharacter) || placeholder::CapitalRows(pCharacter))) return false;
            KeyLabel(pX, pY, pW, pH, tText, pInk);
            return true;
        }
        // A small letter's body ends on the capitals' last row: its top stands one row
        // above theirs, its descender below.
        const int tTop = rGlyph->mRowCount == cxSmallRows ? (pH - 7 * cxGlyphScale) / 2 - cxGlyphScale
                                                          : (pH - rGlyph->mRowCount * cxGlyphScale) / 2;
        const int tX = pX + (pW - cxKeyColumns * cxGlyphScale) / 2;
        const int tY = pY + tTop;
        for (int r = 0; r < rGlyph->mRowCount; r++) {
            for (int c = 0; c < cxKeyColumns; c++) {
                if (!(rGlyph->mRows[r] & (16 >> c))) continue;
                Fill(tX + c * cxGlyphScale, tY + r * cxGlyphScale, cxGlyphScale, cxGlyphScale, pInk[0], pInk[1], pInk[2], pInk[3]);
            }
        }
        return true;
    }
    // The same with the face's pixels pScaleX wide and pScaleY tall.
    void Label(int pX, int pY, int pW, int pH, const char* pText, const uint8_t pInk[4], int pScaleX, int pScaleY)
    {
        const int tLength = static_cast<int>(strlen(pText));
        int tX = pX + (pW - LabelColumns(pText) * pScaleX) / 2;
        const int tY = pY + (pH - 5 * pScaleY) / 2;
        for (int i = 0; i < tLength; i++) {
            const Glyph* rWide = FindWideGlyph(pText[i]);
            const Glyph* rGlyph = rWide ? rWide : FindGlyph(pText[i]);
            const int tColumns = rWide ? 5 : 3;
            const int tX0 = tX;
            tX += (tColumns + 1) * pScaleX;
            if (!rGlyph) continue;
            for (int r = 0; r < 5; r++) {
                for (int c = 0; c < tColumns; c++) {
                    if (!(rGlyph->mRows[r] & ((1 << (tColumns - 1)) >> c))) continue;
                    Fill(tX0 + c * pScaleX, tY + r * pScaleY, pScaleX, pScaleY, pInk[0], pInk[1], pInk[2], pInk[3]);
                }
            }
        }
    }
};

bool AddStringEntry(BirchLumpManager& pManager)
{
    // An entry made with no data library lays its keys out and looks for nothing.
    const StringEntry tEntry;
    Canvas tBase(cxEntryW, cxEntryH);
    Canvas tPressed(cxEntryW, cxEntryH);
    // Opaque: whatever screen the entry opens over (the save cards) must not show through.
    const uint8_t cxPanel[4] = { 20, 20, 40, 255 };
    const uint8_t cxPanelEdge[4] = { 220, 220, 230, 255 };
    const uint8_t cxField[4] = { 8, 8, 20, 255 };
    const uint8_t cxKey[4] = { 45, 55, 95, 255 };
    const uint8_t cxKeyEdge[4] = { 150, 160, 200, 255 };
    // The lit key is laid over the plain one, half strength under the mouse and fading
    // after a stroke: its letter stays light on a fill as dark as the plain key's, so
    // that at every strength in between the letter stands out.
    const uint8_t cxLit[4] = { 150, 95, 25, 255 };
    const uint8_t cxLitEdge[4] = { 255, 245, 200, 255 };
    const uint8_t cxInk[4] = { 235, 235, 245, 255 };
    const uint8_t cxLitInk[4] = { 255, 255, 255, 255 };
    tBase.Box(0, 0, cxEntryW, cxEntryH, cxPanel, cxPanelEdge);
    // The field around the text's room, with a margin of 12 either side.
    constexpr int cxFieldLeft = static_cast<int>(StringEntry::cxTextX) - 12;
    constexpr int cxFieldRight = static_cast<int>(StringEntry::cxTextRight) + 12;
    tBase.Box(cxFieldLeft - cxEntryX, 144 - cxEntryY, cxFieldRight - cxFieldLeft, 44, cxField, cxKeyEdge);
    for (int i = 0; i < StringEntry::cxKeys; i++) {
        const TwoDimensionReal& rKey = tEntry.GetKeyRect(i);
        const int tX = static_cast<int>(rKey.mLft) - cxEntryX;
        const int tY = static_cast<int>(rKey.mTop) - cxEntryY;
        const int tW = static_cast<int>(rKey.mRgt - rKey.mLft);
        const int tH = static_cast<int>(rKey.mBot - rKey.mTop);
        if (tX < 0 || tY < 0 || tX + tW > cxEntryW || tY + tH > cxEntryH) {
            fprintf(stderr, "menuart: the text entry's key %i lies outside its keyboard\n", i);
            return false;
        }
        tBase.Box(tX, tY, tW, tH, cxKey, cxKeyEdge);
        tPressed.Box(tX, tY, tW, tH, cxLit, cxLitEdge);
        // The letter and digit keys take their labels from the sheet below, as they type.
        if (i < StringEntry::cxLabelledKeys) continue;
        tBase.KeyLabel(tX, tY, tW, tH, tEntry.GetKeyLabel(i), cxInk);
        tPressed.KeyLabel(tX, tY, tW, tH, tEntry.GetKeyLabel(i), cxLitInk);
    }
    // Every character those keys can type, a key's size each, on a clear ground.
    const int tCell = StringEntry::cxLabelCellSide;
    const int tCount = static_cast<int>(strlen(StringEntry::cxLabelCharacters));
    const int tSheetW = tCell * StringEntry::cxLabelColumns;
    const int tSheetH = tCell * ((tCount + StringEntry::cxLabelColumns - 1) / StringEntry::cxLabelColumns);
    Canvas tLabels(tSheetW, tSheetH);
    for (int i = 0; i < tCount; i++) {
        const char tCharacter = StringEntry::cxLabelCharacters[i];
        if (!tLabels.TypedLabel(tCell * (i % StringEntry::cxLabelColumns), tCell * (i / StringEntry::cxLabelColumns), tCell,
                                tCell, tCharacter, cxLitInk)) {
            fprintf(stderr, "menuart: the keys' face has no '%c'\n", tCharacter);
            return false;
        }
    }
    // The entry draws the picture where it wants it; the images carry no place of their own.
    return placeholder::AddPixels(pManager, cxEntryBase, 0, 0, cxEntryW, cxEntryH, tBase.mRows) &&
           placeholder::AddPixels(pManager, cxEntryPressed, 0, 0, cxEntryW, cxEntryH, tPressed.mRows) &&
           placeholder::AddPixels(pManager, cxEntryLabels, 0, 0, tSheetW, tSheetH, tLabels.mRows);
}

// The options screen's three slider tracks (music, sound, light boost) and its two
// buttons: each reaches as far as the knob travels, from x 709 over 145 pixels.
const char* const cxOptionsSliders = "Root/Images/AdventureUI/Options/Sliders";
const char* const cxOptionsButtons = "Root/Images/AdventureUI/Options/ConfirmButtons";
constexpr int cxSlidersX = 700;
constexpr int cxSlidersY = 220;

bool AddOptionsImages(BirchLumpManager& pManager)
{
    const uint8_t cxTrack[4] = { 70, 70, 110, 255 };
    const uint8_t cxTrackEdge[4] = { 170, 170, 200, 255 };
    Canvas tSliders(180, 290);
    // Knobs stand at y 232, 273 and 486 and are 22 pixels tall: the track runs through their middle.
    for (int tKnobY : { 232, 273, 486 }) {
        tSliders.Box(709 - cxSlidersX, tKnobY + 8 - cxSlidersY, 145 + 14, 6, cxTrack, cxTrackEdge);
    }

    const uint8_t cxButton[4] = { 40, 60, 110, 255 };
    const uint8_t cxButtonEdge[4] = { 200, 200, 230, 255 };
    Canvas tButtons(466, 40);
    // "Okay" and "Defaults" are centred on x 526 and 792, from y 642.
    tButtons.Box(0, 0, 200, 40, cxButton, cxButtonEdge);
    tButtons.Box(266, 0, 200, 40, cxButton, cxButtonEdge);
    return placeholder::AddPixels(pManager, cxOptionsSliders, cxSlidersX, cxSlidersY, 180, 290, tSliders.mRows) &&
           placeholder::AddPixels(pManager, cxOptionsButtons, 426, 636, 466, 40, tButtons.mRows);
}

// The save screen's button to a new file, over a veil that darkens the field behind
// the whole screen (the button is drawn before the title plate, the blocks and the key
// help, so the veil runs whole and everything else stands over it).
const char* const cxSaveNewFile = "Root/Images/AdventureUI/SaveMenu/NewFileButton";

// The page arrows at the grid's two sides: triangles pointing out of the screen, so that
// they read as "more pages this way" and not as a scroll bar's handle.
const char* const cxSaveArrowLft = "Root/Images/AdventureUI/SaveMenu/ArrowLft";
const char* const cxSaveArrowRgt = "Root/Images/AdventureUI/SaveMenu/ArrowRgt";
constexpr int cxSaveArrowW = 30, cxSaveArrowH = 60, cxSaveArrowTop = 350;

bool AddSaveArrow(BirchLumpManager& pManager, const char* pPath, int pX, bool pPointsRight)
{
    const uint8_t cxOutline[4] = { 10, 10, 20, 255 };
    const uint8_t cxFill[4] = { 200, 200, 220, 255 };
    Canvas tArrow(cxSaveArrowW, cxSaveArrowH);
    // Twice over: the outline one pixel wider, then the fill.
    for (int tPass = 0; tPass < 2; tPass++) {
        const uint8_t* rColour = tPass == 0 ? cxOutline : cxFill;
        const float tGrow = tPass == 0 ? 0.0f : -1.5f;
        for (int y = 0; y < cxSaveArrowH; y++) {
            for (int x = 0; x < cxSaveArrowW; x++) {
                // Distance from the base: the half-height narrows from 30 at the base to 0 at the tip.
                const float tFromBase = pPointsRight ? x + 0.5f : cxSaveArrowW - (x + 0.5f);
                const float tHalf = 30.0f * (1.0f - tFromBase / cxSaveArrowW) + tGrow;
                const float tDY = y + 0.5f - cxSaveArrowH / 2.0f;
                if ((tDY < 0 ? -tDY : tDY) <= tHalf && tFromBase >= -tGrow)
                    tArrow.Fill(x, y, 1, 1, rColour[0], rColour[1], rColour[2], rColour[3]);
            }
        }
    }
    return placeholder::AddPixels(pManager, pPath, pX, cxSaveArrowTop, cxSaveArrowW, cxSaveArrowH, tArrow.mRows);
}

bool AddSaveImages(BirchLumpManager& pManager)
{
    if (!AddSaveArrow(pManager, cxSaveArrowLft, 8, false) || !AddSaveArrow(pManager, cxSaveArrowRgt, 1328, true))
        return false;
    Canvas tVeil(1366, 768);
    tVeil.Fill(0, 0, 1366, 768, 0, 0, 0, 170);
    const uint8_t cxButton[4] = { 40, 60, 110, 255 };
    const uint8_t cxButtonEdge[4] = { 200, 200, 230, 255 };
    // "Create New Savefile" is centred on x 683 from y 105.
    tVeil.Box(463, 98, 440, 40, cxButton, cxButtonEdge);
    return placeholder::AddPixels(pManager, cxSaveNewFile, 0, 0, 1366, 768, tVeil.mRows);
}

// The campfire list panel's middle, stretched whole over the placed width: its sides
// are clear, so that it shows the plate's width as the top and foot do.
const char* const cxPanelMiddle = "Root/Images/AdventureUI/CampfireMenu/BaseMid";

bool AddPanelMiddle(BirchLumpManager& pManager)
{
    Canvas tMiddle(cxPanelPlaced, 4);
    tMiddle.Fill(cxPanelMargin, 0, cxPanelShown, 4, 20, 20, 40, 255);
    return placeholder::AddPixels(pManager, cxPanelMiddle, 0, 0, cxPanelPlaced, 4, tMiddle.mRows);
}

// The campfire's entries: a ring and, inside it, an icon of its own colour that
// carries its name, so that every entry reads without being selected. The screens set
// the rings 136.6 pixels apart and grow the selected one to four and a half times the
// ring: at 30 pixels it stays clear of its neighbours, and the name over it clear of
// the card above and of the title plate over the top row.
const char* const cxCampfireFrame = "Root/Images/AdventureUI/CampfireMenu/ICO|Frame";
constexpr int cxCampfireIcon = 30;
// The chat's card: a member's portrait (24 pixels, shown four times over) with the
// name under it, inside the frame, as wide as a long name needs to stand above the
// font's own size. Grown by half for the chosen member it keeps clear of the
// neighbours 136.6 pixels away.
const char* const cxChatFrame = "Root/Images/AdventureUI/CampfireMenu/CHATICO|Frame";
constexpr int cxChatFrameW = 106;
constexpr int cxChatFrameH = 120;
struct CampfireIcon
{
    const char* mPath;
    // Six characters of the one-pixel face fill a line inside the ring. Each entry carries
    // the words of the title written under the entries (and over the screen it opens); a
    // longer word is broken after a hyphen, so that it still reads as one ("COS-", "TUMES").
    const char* mLines[4];
};
const CampfireIcon cxCampfireIcons[] = {
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Rest", { "REST" } },
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Chat", { "CHAT" } },
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Save", { "SAVE", "GAME" } },
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Costume", { "COS-", "TUMES" } },
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Skills", { "RE-", "VIEW", "SKILL-", "BOOKS" } },
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Transform", { "TRANS-", "FORM" } },
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Warp", { "WARP" } },
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Relive", { "RELIVE" } },
    { "Root/Images/AdventureUI/CampfireMenu/ICO|Password", { "ENTER", "PASS-", "WORD" } },
};

// The warp screen's pins, drawn 9 pixels left of and 30 above a destination: a round
// head over a point whose tip stands on the spot the party arrives at. The selected
// one is gold, the others red, both ringed in black so that they read on any ground.
const char* const cxMapPin = "Root/Images/AdventureUI/CampfireMenu/MapPin";
const char* const cxMapPinSelected = "Root/Images/AdventureUI/CampfireMenu/MapPinSelected";
constexpr int cxMapPinW = 18;
constexpr int cxMapPinH = 30;

bool AddMapPin(BirchLumpManager& pManager, const char* pPath, const uint8_t pFill[4])
{
    const uint8_t cxOutline[4] = { 10, 10, 10, 255 };
    Canvas tPin(cxMapPinW, cxMapPinH);
    // Twice over: the outline one pixel wider, then the fill.
    for (int tPass = 0; tPass < 2; tPass++) {
        const uint8_t* rColour = tPass == 0 ? cxOutline : pFill;
        const float tGrow = tPass == 0 ? 1.0f : 0.0f;
        for (int y = 0; y < cxMapPinH; y++) {
            for (int x = 0; x < cxMapPinW; x++) {
                const float tDX = x + 0.5f - 9.0f;
                const float tDY = y + 0.5f - 8.0f;
                const bool tHead = tDX * tDX + tDY * tDY <= (7.0f + tGrow) * (7.0f + tGrow);
                // The point narrows from the head's width at y 8 to nothing at the foot.
                const float tHalf = 7.0f * (30.0f - (y + 0.5f)) / 22.0f + tGrow;
                const bool tPoint = y >= 8 && (tDX < 0 ? -tDX : tDX) <= tHalf;
                if (tHead || tPoint) tPin.Fill(x, y, 1, 1, rColour[0], rColour[1], rColour[2], rColour[3]);
            }
        }
    }
    return placeholder::AddPixels(pManager, pPath, 0, 0, cxMapPinW, cxMapPinH, tPin.mRows);
}

bool AddMapPins(BirchLumpManager& pManager)
{
    const uint8_t cxPin[4] = { 200, 50, 50, 255 };
    const uint8_t cxPinSelected[4] = { 250, 210, 60, 255 };
    return AddMapPin(pManager, cxMapPin, cxPin) && AddMapPin(pManager, cxMapPinSelected, cxPinSelected);
}

bool AddCampfireIcons(BirchLumpManager& pManager)
{
    const int tSide = cxCampfireIcon;
    // The ring's inside is a solid card: the pickers that lay a portrait or a picture in
    // it (forms, relive, warp) stand over the field, which must not show through.
    const uint8_t cxCard[4] = { 24, 24, 40, 255 };
    const uint8_t cxRing[4] = { 230, 220, 180, 255 };
    const uint8_t cxInk[4] = { 245, 245, 250, 255 };
    Canvas tFrame(tSide, tSide);
    tFrame.Box(0, 0, tSide, tSide, cxCard, cxRing);
    if (!placeholder::AddPixels(pManager, cxCampfireFrame, 0, 0, tSide, tSide, tFrame.mRows)) return false;
    Canvas tChatFrame(cxChatFrameW, cxChatFrameH);
    tChatFrame.Box(0, 0, cxChatFrameW, cxChatFrameH, cxCard, cxRing);
    if (!placeholder::AddPixels(pManager, cxChatFrame, 0, 0, cxChatFrameW, cxChatFrameH, tChatFrame.mRows)) return false;
    for (const CampfireIcon& rIcon : cxCampfireIcons) {
        uint8_t tFill[4] = { 0, 0, 0, 255 };
        placeholder::IconColour(rIcon.mPath, tFill[0], tFill[1], tFill[2]);
        // A dark tint of the entry's colour, so that the light name stands out on it.
        for (int c = 0; c < 3; c++) tFill[c] = static_cast<uint8_t>(tFill[c] / 3);
        Canvas tIcon(tSide, tSide);
        tIcon.Box(2, 2, tSide - 4, tSide - 4, tFill, tFill);
        int tLines = 0;
        while (tLines < 4 && rIcon.mLines[tLines]) tLines++;
        // Lines of the one-pixel face six pixels apart, centred as a block.
        const int tTop = (tSide - (6 * tLines - 1)) / 2;
        for (int i = 0; i < tLines; i++) tIcon.Label(0, tTop + 6 * i, tSide, 5, rIcon.mLines[i], cxInk, 1);
        if (!placeholder::AddPixels(pManager, rIcon.mPath, 0, 0, tSide, tSide, tIcon.mRows)) return false;
    }
    return true;
}

// The gem sockets of the items and equipment screens, 22 pixels square: an empty socket
// is a dark hole in a light rim; a socketed gem is drawn over it, a faceted stone of its
// own colour that fills the hole and reaches over the rim, so that a filled socket never
// looks like an empty one.
const char* const cxGemSlot = "Root/Images/AdventureUI/Symbols22/GemSlot";
constexpr int cxGemSide = 22;
const struct GemArt
{
    const char* mPath;
    uint8_t mR, mG, mB;
} cxGems[] = {
    { "Root/Images/AdventureUI/Gems/Ruby", 215, 40, 60 },
    { "Root/Images/AdventureUI/Gems/Sapphire", 50, 90, 230 },
};

bool AddGemImages(BirchLumpManager& pManager)
{
    Canvas tSlot(cxGemSide, cxGemSide);
    for (int y = 0; y < cxGemSide; y++) {
        for (int x = 0; x < cxGemSide; x++) {
            const float tDX = x + 0.5f - cxGemSide / 2.0f;
            const float tDY = y + 0.5f - cxGemSide / 2.0f;
            const float tD2 = tDX * tDX + tDY * tDY;
            if (tD2 <= 5.5f * 5.5f) tSlot.Fill(x, y, 1, 1, 12, 12, 18, 255);
            else if (tD2 <= 8.5f * 8.5f) tSlot.Fill(x, y, 1, 1, 175, 175, 190, 255);
        }
    }
    if (!placeholder::AddPixels(pManager, cxGemSlot, 0, 0, cxGemSide, cxGemSide, tSlot.mRows)) return false;
    for (const GemArt& rGem : cxGems) {
        Canvas tGem(cxGemSide, cxGemSide);
        for (int y = 1; y < cxGemSide - 1; y++) {
            for (int x = 1; x < cxGemSide - 1; x++) {
                const float tDX = x + 0.5f - cxGemSide / 2.0f;
                const float tDY = y + 0.5f - cxGemSide / 2.0f;
                const float tReach = (tDX < 0 ? -tDX : tDX) + (tDY < 0 ? -tDY : tDY);
                if (tReach > 9.5f) continue;
                // A darker edge, the stone's own colour inside it, and a glint at its upper left.
                if (tReach > 7.5f) tGem.Fill(x, y, 1, 1, rGem.mR / 2, rGem.mG / 2, rGem.mB / 2, 255);
                else tGem.Fill(x, y, 1, 1, rGem.mR, rGem.mG, rGem.mB, 255);
            }
        }
        tGem.Fill(8, 7, 3, 2, 250, 250, 255, 255);
        if (!placeholder::AddPixels(pManager, rGem.mPath, 0, 0, cxGemSide, cxGemSide, tGem.mRows)) return false;
    }
    return true;
}

// Pictures for the campfire pickers' cards that show a place or a scene (warp's regions,
// relive's scenes). Each fills the upper part of the 30-pixel ring, inside its edge, and
// leaves the lower part free for the name the screen writes under it. A region's
// picture carries the region's name in capitals, as the hub's entries carry theirs; a
// scene's is a small picture of the scene. Relive lays its pictures 3 pixels higher in
// the ring than warp does; the offsets make both land on the same place.
constexpr int cxCardPictureX = 3;
constexpr int cxCardPictureY = 3;
constexpr int cxCardPictureW = 24;
constexpr int cxCardPictureH = 13;
const char* const cxRegionMeadow = "Root/Images/AdventureUI/CampfireMenu/Region|Meadow";
const char* const cxRegionCave = "Root/Images/AdventureUI/CampfireMenu/Region|Cave";
const char* const cxSceneOpening = "Root/Images/AdventureUI/CampfireMenu/Scene|Opening";
const char* const cxSceneSage = "Root/Images/AdventureUI/CampfireMenu/Scene|Sage";

bool AddCardPictures(BirchLumpManager& pManager)
{
    const int tW = cxCardPictureW;
    const int tH = cxCardPictureH;
    const uint8_t cxInk[4] = { 240, 245, 235, 255 };
    // The regions: their names on a ground of their own colour, a name too wide for the
    // picture broken after a hyphen, as the hub's entries break theirs.
    const struct
    {
        const char* mPath;
        const char* mLines[2];
        uint8_t mR, mG, mB;
    } cxRegions[] = { { cxRegionMeadow, { "MEA-", "DOW" }, 40, 100, 50 }, { cxRegionCave, { "CAVE" }, 70, 60, 85 } };
    for (const auto& rRegion : cxRegions) {
        Canvas tPicture(tW, tH);
        tPicture.Fill(0, 0, tW, tH, rRegion.mR, rRegion.mG, rRegion.mB, 255);
        const int tLines = rRegion.mLines[1] ? 2 : 1;
        const int tTop = (tH - (6 * tLines - 1)) / 2;
        for (int i = 0; i < tLines; i++) tPicture.Label(0, tTop + 6 * i, tW, 5, rRegion.mLines[i], cxInk, 1);
        if (!placeholder::AddPixels(pManager, rRegion.mPath, cxCardPictureX, cxCardPictureY, tW, tH, tPicture.mRows)) {
            return false;
        }
    }
    // The opening: a path leading off over the meadow under the morning sun.
    Canvas tOpening(tW, tH);
    tOpening.Fill(0, 0, tW, 7, 80, 130, 200, 255);
    tOpening.Fill(0, 7, tW, tH - 7, 50, 120, 55, 255);
    tOpening.Fill(18, 2, 3, 3, 250, 215, 90, 255);
    for (int y = 7; y < tH; y++) {
        const int tHalf = 1 + (y - 7) / 2;
        tOpening.Fill(tW / 2 - tHalf, y, 2 * tHalf, 1, 200, 175, 120, 255);
    }
    // The sage's advice: the hooded, bearded sage with his staff.
    Canvas tSage(tW, tH);
    tSage.Fill(0, 0, tW, tH, 40, 60, 70, 255);
    tSage.Fill(7, 1, 10, 12, 170, 170, 185, 255);
    tSage.Fill(9, 4, 6, 4, 240, 200, 160, 255);
    tSage.Fill(10, 5, 1, 1, 20, 20, 30, 255);
    tSage.Fill(13, 5, 1, 1, 20, 20, 30, 255);
    tSage.Fill(9, 8, 6, 3, 235, 235, 240, 255);
    tSage.Fill(19, 0, 2, tH, 130, 90, 50, 255);
    // Relive draws its pictures 3 pixels up in the ring.
    return placeholder::AddPixels(pManager, cxSceneOpening, cxCardPictureX, cxCardPictureY + 3, tW, tH, tOpening.mRows) &&
           placeholder::AddPixels(pManager, cxSceneSage, cxCardPictureX, cxCardPictureY + 3, tW, tH, tSage.mRows);
}

// The stat icons beside the comparison's and the pack's rows: each carries the stat's
// short name, so that a row of figures says which stat it is. Two letters of the face
// at twice its width fill the icon: three would not fit at that size, and the face's
// own size is too small to read beside the figures. The icon's top rows are clear, so
// that a heading drawn just above a row of icons (the pack's "Properties") keeps its
// descenders off them; the letters take the whole height below them.
struct StatIcon
{
    const char* mName;
    const char* mLabel;
};
const StatIcon cxStatIcons[] = {
    { "Health", "HP" },     { "Attack", "AT" },     { "Protection", "PR" }, { "Accuracy", "AC" },
    { "Evade", "EV" },      { "Initiative", "IN" }, { "Slash", "SL" },      { "Pierce", "PI" },
    { "Strike", "ST" },     { "Bleed", "BL" },      { "Poison", "PO" },     { "Corrode", "CO" },
    { "Flaming", "FL" },    { "Freezing", "FR" },   { "Shocking", "SH" },   { "Crusading", "CR" },
    { "Obscuring", "OB" },  { "Blind", "BN" },      { "Terrify", "TE" },    { "Downx3", "D3" },
    { "Downx2", "D2" },     { "Downx1", "D1" },     { "Neutral", "N" },     { "Upx1", "U1" },
    { "Upx2", "U2" },       { "Upx3", "U3" },       { "Rarrow", ">" },
};
constexpr int cxStatIconSide = 18;
constexpr int cxStatIconClearRows = 3;
constexpr int cxStatIconScale = 2;
// The letters stand three pixels of the face tall: fifteen canvas pixels, which keep
// their rows at the default window's three quarters, where ten lose them.
constexpr int cxStatIconTall = 3;

std::string StatIconPath(const StatIcon& pIcon)
{
    return std::string("Root/Images/AdventureUI/Symbols18/") + pIcon.mName;
}

// The forms' comparison sets its marks 12 and 14 pixels apart (the base form's, the
// arrow, the new form's): each is a picture 12 pixels wide, not a label, so that the
// three do not run into one another. White triangles, one per step, pointing up on
// green for a rise and down on red for a fall, a white bar on grey for no change, and
// a white chevron between.
constexpr int cxMarkW = 12;
bool AddComparisonMark(BirchLumpManager& pManager, const std::string& pPath, int pSteps, bool pArrow)
{
    Canvas tMark(cxMarkW, cxStatIconSide);
    if (pArrow) {
        for (int y = 2; y < 16; y++) {
            const int tX = 2 + (y < 9 ? y - 2 : 15 - y);
            tMark.Fill(tX, y, 3, 1, 255, 255, 255, 255);
        }
    } else {
        const uint8_t tR = pSteps > 0 ? 30 : pSteps < 0 ? 150 : 70;
        const uint8_t tG = pSteps > 0 ? 130 : pSteps < 0 ? 35 : 70;
        const uint8_t tB = pSteps > 0 ? 50 : pSteps < 0 ? 35 : 80;
        tMark.Fill(0, 0, cxMarkW, cxStatIconSide, tR, tG, tB, 255);
        const int tCount = pSteps < 0 ? -pSteps : pSteps;
        if (tCount == 0) tMark.Fill(2, 7, cxMarkW - 4, 4, 255, 255, 255, 255);
        const int tTop = (cxStatIconSide - (6 * tCount - 1)) / 2;
        for (int i = 0; i < tCount; i++) {
            for (int r = 0; r < 5; r++) {
                // Rising: the point at the top; falling: at the foot.
                const int tHalf = pSteps > 0 ? r : 4 - r;
                tMark.Fill(cxMarkW / 2 - 1 - tHalf, tTop + 6 * i + r, 2 * tHalf + 2, 1, 255, 255, 255, 255);
            }
        }
    }
    return placeholder::AddPixels(pManager, pPath, 0, 0, cxMarkW, cxStatIconSide, tMark.mRows);
}

bool AddStatIcons(BirchLumpManager& pManager)
{
    const uint8_t cxInk[4] = { 255, 255, 255, 255 };
    const struct
    {
        const char* mName;
        int mSteps;
        bool mArrow;
    } cxMarks[] = { { "Downx3", -3, false }, { "Downx2", -2, false }, { "Downx1", -1, false }, { "Neutral", 0, false },
                    { "Upx1", 1, false },    { "Upx2", 2, false },    { "Upx3", 3, false },    { "Rarrow", 0, true } };
    for (const StatIcon& rIcon : cxStatIcons) {
        const std::string tPath = StatIconPath(rIcon);
        bool tIsMark = false;
        for (const auto& rMark : cxMarks) {
            if (strcmp(rMark.mName, rIcon.mName)) continue;
            tIsMark = true;
            if (!AddComparisonMark(pManager, tPath, rMark.mSteps, rMark.mArrow)) return false;
        }
        if (tIsMark) continue;
        if (LabelColumns(rIcon.mLabel) * cxStatIconScale > cxStatIconSide - 2) {
            fprintf(stderr, "menuart: the stat icon label \"%s\" is wider than its icon\n", rIcon.mLabel);
            return false;
        }
        uint8_t tEdge[4] = { 0, 0, 0, 255 };
        placeholder::IconColour(tPath, tEdge[0], tEdge[1], tEdge[2]);
        // The icon's own colour as its edge, a dark tint of it behind the light name.
        const uint8_t tFill[4] = { static_cast<uint8_t>(tEdge[0] / 4), static_cast<uint8_t>(tEdge[1] / 4),
                                   static_cast<uint8_t>(tEdge[2] / 4), 255 };
        const int tTop = cxStatIconClearRows;
        const int tH = cxStatIconSide - tTop;
        Canvas tIcon(cxStatIconSide, cxStatIconSide);
        tIcon.Fill(0, tTop, cxStatIconSide, tH, tEdge[0], tEdge[1], tEdge[2], tEdge[3]);
        tIcon.Fill(1, tTop + 1, cxStatIconSide - 2, tH - 2, tFill[0], tFill[1], tFill[2], tFill[3]);
        tIcon.Label(0, tTop, cxStatIconSide, tH, rIcon.mLabel, cxInk, cxStatIconScale, cxStatIconTall);
        if (!placeholder::AddPixels(pManager, tPath, 0, 0, cxStatIconSide, cxStatIconSide, tIcon.mRows)) return false;
    }
    return true;
}

// The status screen's character panel: the word "LEVEL" left of the level number,
// which the screen centres on (545, 148) in the header face.
const char* const cxStatusCharInfo = "Root/Images/AdventureUI/Status/CharInfo";
constexpr int cxLevelLabelX = 468;
constexpr int cxLevelLabelY = 141;

bool AddStatusCharInfo(BirchLumpManager& pManager)
{
    const uint8_t cxInk[4] = { 235, 235, 245, 255 };
    const char* const cxLabel = "LEVEL";
    const int tW = LabelColumns(cxLabel) * cxGlyphScale;
    const int tH = 5 * cxGlyphScale;
    Canvas tLabel(tW, tH);
    tLabel.Label(0, 0, tW, tH, cxLabel, cxInk);
    return placeholder::AddPixels(pManager, cxStatusCharInfo, cxLevelLabelX, cxLevelLabelY, tW, tH, tLabel.mRows);
}

bool AddExtraImages(BirchLumpManager& pManager)
{
    return AddMapLayers(pManager) && AddStringEntry(pManager) && AddOptionsImages(pManager) &&
           AddSaveImages(pManager) && AddPanelMiddle(pManager) && AddCampfireIcons(pManager) && AddCardPictures(pManager) && AddMapPins(pManager) &&
           AddStatIcons(pManager) && AddStatusCharInfo(pManager) && AddGemImages(pManager);
}

Shape ShapeFor(const std::string& pPath)
{
    if (const Shape* rShape = placeholder::FindShape(cxShapes, sizeof(cxShapes) / sizeof(cxShapes[0]), pPath)) return *rShape;
    Shape tShape = { "", 0, 0, 4, 4, 0, 0, 0, 0, false };
    const bool tSmall = pPath.find("Symbols18/") != std::string::npos;
    const bool tLarge = pPath.find("Symbols22/") != std::string::npos || pPath.find("ICO|") != std::string::npos;
    // The main screen draws each adamantite symbol 20 pixels left of its name: a
    // 22-pixel square would cover the name's first letter.
    const bool tAdamantite = pPath.find("Symbols22/Adm") != std::string::npos;
    if (tSmall || tLarge) {
        tShape.mW = tShape.mH = tSmall || tAdamantite ? 18 : 22;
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

    // A folder's images are listed together: the loader names each folder once, before its first.
    std::vector<std::string> tExtraPaths;
    for (const TileMapArt& rMap : cxTileMaps) {
        tExtraPaths.push_back(rMap.mBasePath);
        if (rMap.mBasePath == cxMeadowBase) tExtraPaths.insert(tExtraPaths.end(), cxMeadowShimmer, cxMeadowShimmer + 2);
    }
    tExtraPaths.insert(tExtraPaths.end(), { cxEntryBase, cxEntryPressed, cxEntryLabels, cxOptionsSliders, cxOptionsButtons,
                                            cxSaveNewFile, cxSaveArrowLft, cxSaveArrowRgt, cxPanelMiddle, cxCampfireFrame, cxChatFrame, cxMapPin, cxMapPinSelected,
                                            cxRegionMeadow, cxRegionCave, cxSceneOpening, cxSceneSage,
                                            cxStatusCharInfo });
    for (const CampfireIcon& rIcon : cxCampfireIcons) tExtraPaths.push_back(rIcon.mPath);
    for (const StatIcon& rIcon : cxStatIcons) tExtraPaths.push_back(StatIconPath(rIcon));
    tExtraPaths.push_back(cxGemSlot);
    for (const GemArt& rGem : cxGems) tExtraPaths.push_back(rGem.mPath);
    // What is painted pixel by pixel is not also written as a plain shape.
    std::vector<std::string> tShapedPaths;
    for (const std::string& rPath : tPaths) {
        const bool tPainted = std::find(tExtraPaths.begin(), tExtraPaths.end(), rPath) != tExtraPaths.end();
        if (!tPainted) tShapedPaths.push_back(rPath);
    }
    return placeholder::WriteArt("menuart", pArgv[1], pArgv[2], "Data/AdventureMenu.blf", "the pause menu's placeholder art.",
                                 tShapedPaths, ShapeFor, tExtraPaths, AddExtraImages);
}
