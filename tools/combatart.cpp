// combatart writes the sample data's placeholder art for the combat screen:
//   combatart <archive.blf> <loader.lua>
// Every image the combat screen asks for that the pause menu's art does not already
// give (panels, bars, frames, the victory and inspection screens, the status icons),
// the sample combatants' portraits, the party's faces and the sample abilities' icons,
// as plain shapes placed on the 1366 x 768 canvas, and a script that extracts each to
// its path.
#include "PlaceholderArt.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/menu/AdventureMenu.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using placeholder::Shape;

// Where the screen draws each piece (images carry their own place); anything not
// listed is a small invisible image.
const Shape cxShapes[] = {
    // The player panel at the lower left, its portrait ring, bars and command cells.
    // Wide enough for the longest description line, drawn from x 596.
    { "Combat/MainTopicFrames", 0, 540, 1000, 228, 20, 20, 40, 220, true },
    { "Combat/MainPortraitRingBack", 36, 546, 184, 104, 30, 30, 60, 255, false },
    { "Combat/MainPortraitMask", 40, 550, 176, 96, 255, 255, 255, 255, false },
    { "Combat/MainPortraitRing", 36, 546, 184, 104, 0, 0, 0, 0, true },
    // The name plate holds the header font's line about its middle (y 664).
    { "Combat/MainNameBar", 50, 646, 156, 36, 30, 30, 80, 230, true },
    { "Combat/MainComboBar", 14, 690, 42, 24, 90, 50, 20, 230, true },
    { "Combat/MainHealthBarBack", 48, 712, 160, 12, 10, 10, 10, 255, false },
    { "Combat/MainHealthBarFill", 48, 712, 160, 12, 40, 200, 60, 255, false },
    { "Combat/MainHealthBarFrame", 46, 710, 164, 16, 0, 0, 0, 0, true },
    { "Abilities/BackGrey", 0, 0, 56, 56, 60, 60, 60, 255, true },
    { "Abilities/Retreat", 0, 0, 56, 56, 190, 120, 40, 255, true },
    // A clear colour: a light grey command reads as one that cannot be chosen.
    { "Abilities/Surrender", 0, 0, 56, 56, 176, 52, 84, 255, true },
    // The party list at the upper left, a row every 23 pixels, and the turn-order strip
    // at the upper right. A row's health text is drawn about 17 below the row's top and
    // its glyphs reach some 26 down, so the frame lies 5 lower, within its own row. The
    // frame is opaque, so nothing of the map shows through a row, and its portrait
    // window is a square chip: a wide one reads as a health bar that never moves.
    { "Combat/AllyFrame", 0, 5, 180, 23, 20, 20, 40, 255, true },
    { "Combat/AllyPortraitMask", 2, 7, 19, 19, 255, 255, 255, 255, false },
    // The strip's slots are 60 apart leftward from x 1286; the back holds nine of them
    // and starts right of the turn banner, whose letters come to rest across y 35 either
    // side of x 683 (some 170 wide for a two-figure round).
    { "Combat/TurnOrderBack", 790, 0, 576, 72, 20, 20, 40, 200, true },
    { "Combat/TurnOrderCircle", 1282, 2, 68, 68, 0, 0, 0, 0, true },
    // The status block under each enemy: the health number is drawn centred about
    // (45, 22) and its glyphs end some 8 lower, so the bar lies under it and the frame
    // around both. During the party's turn the enemies' row is squeezed into the right
    // half of the canvas, six enemies some 97 apart, so a block stays narrower than that.
    { "Combat/EnemyComboBar", 0, 0, 8, 40, 90, 50, 20, 230, true },
    { "Combat/EnemyHealthBarUnder", 10, 32, 78, 5, 10, 10, 10, 255, false },
    { "Combat/EnemyHealthBarFill", 10, 32, 78, 5, 200, 50, 50, 255, false },
    { "Combat/EnemyHealthBarFrame", 0, 0, 94, 40, 0, 0, 0, 0, true },
    { "Symbols18/Underlay", 0, 0, 8, 8, 20, 20, 30, 200, false },
    // The inspection screen.
    { "CombatInsp/Frames", 310, 0, 1056, 768, 0, 0, 0, 0, true },
    { "CombatInsp/CharacterBack", 0, 0, 300, 58, 40, 40, 70, 230, true },
    { "CombatInsp/EffectInset", 975, 40, 380, 100, 30, 30, 55, 230, true },
    // The victory screen: banners, experience cards (card coordinates; a card comes
    // to rest 171 to the right), the loot panel and the doctor bag.
    { "Victory/BannerBig", 320, 225, 520, 110, 120, 30, 30, 230, true },
    { "Victory/Banner", 383, 10, 600, 60, 90, 20, 20, 230, true },
    { "Victory/ExpBack", 470, 90, 700, 136, 25, 25, 50, 235, true },
    { "Victory/ExpHeader", 700, 100, 416, 34, 40, 40, 90, 255, true },
    { "Victory/ExpBarFill", 820, 180, 180, 12, 80, 140, 255, 255, false },
    { "Victory/ExpBarFrame", 818, 178, 184, 16, 0, 0, 0, 0, true },
    { "Victory/ExpLevel", 1010, 180, 40, 34, 60, 60, 20, 255, true },
    // The card shows the member's field portrait at half size from y 103: its window
    // ends above the name plate, whose letters would be too small to read at that size
    // (the card's header names the member).
    { "Victory/ExpPortraitMask", 653, 96, 124, 72, 255, 255, 255, 255, false },
    { "Victory/ExpPortrait", 480, 94, 128, 76, 0, 0, 0, 0, true },
    { "Victory/MenuBack", 300, 90, 300, 560, 25, 25, 50, 235, true },
    { "Victory/MenuInsert", 310, 360, 280, 280, 15, 15, 35, 255, false },
    { "Victory/MenuHeaderA", 320, 96, 262, 30, 40, 40, 90, 255, true },
    { "Victory/MenuHeaderB", 320, 180, 262, 30, 40, 40, 90, 255, true },
    { "Victory/DoctorBarBack", 350, 680, 500, 40, 25, 25, 50, 235, true },
    { "Victory/DoctorBarFill", 505, 692, 130, 16, 200, 60, 60, 255, false },
    { "Victory/DoctorBarFrame", 503, 690, 134, 20, 0, 0, 0, 0, true },
};

// The sample combatants: a field portrait (drawn centred on the field) and a turn
// portrait (the strip and the inspection list) each. Zev in the Golem form he takes at
// the campfire has his own pair, which his form script puts on him.
const char* const cxCombatants[] = { "Zev", "ZevGolem", "Radavidovi", "StingWasp", "MossGolem" };
// The words a field portrait's plate shows: its name, or these for a form's portrait.
std::string PlateLabel(const char* pName)
{
    return std::strcmp(pName, "ZevGolem") == 0 ? "Zev Golem" : pName;
}
// The words a turn portrait's plate shows, one a line: the strip shows only these
// squares, so each names its combatant. The inspection list shows a square with its left
// 12 columns cut off, so no line is wider than the 36 columns centred in the square
// keep inside what is left.
std::string TurnLabel(const char* pName)
{
    if (std::strcmp(pName, "StingWasp") == 0) return "Sting Wasp";
    if (std::strcmp(pName, "MossGolem") == 0) return "Moss Golem";
    if (std::strcmp(pName, "Radavidovi") == 0) return "Rada vidovi";
    return PlateLabel(pName);
}
// The party's faces, with which the pack marks what each member wears: the pack draws
// a face into a 32-pixel square over rows 23 apart, so the face's chip, in the member's
// colour with its initial, fills only the square's upper 22 rows and clears the next row.
const char* const cxPartyFaces[] = { "Zev", "Radavidovi" };
constexpr int cxFaceSide = 32;
constexpr int cxFaceChipRows = 22;
std::string FacePath(const char* pName)
{
    return std::string("Root/Images/Portraits/Face/") + pName;
}
// The enemies among them: their field portraits stand in the squeezed row.
const char* const cxEnemyCombatants[] = { "StingWasp", "MossGolem" };
// The sample abilities and categories that show in the command grid, and the combat
// items worn in the item slots.
const char* const cxAbilityIcons[] = { "Attack", "Skills", "Riposte", "Lunge", "Slam", "Stone", "Harden",
                                       "Crush", "Remedies", "Poultice", "Rally", "Tonic", "Smoke" };
// The pictures of what the sample enemies drop, which the victory screen's loot list shows
// at half size beside each name (the item-image script names them).
const char* const cxDropItems[] = { "WaspStinger", "HealingTincture", "AdamantiteFlakes", "MossyCharm" };
// A loot row is 45 high and its name starts 45 right of the picture: 40 across at half size.
constexpr int cxDropItemSide = 80;

// The defeat letters spell DEFEAT side by side across the middle, each a red block
// letter in a 3 x 5 face drawn at 18 pixels a cell, on a clear ground. The red is light
// enough to read on the black the screen has faded to (better than 6 to 1).
const char cxDefeatWord[] = "DEFEAT";
constexpr int cxDefeatLeft = 383;
constexpr int cxDefeatTop = 334;
constexpr int cxDefeatW = 90;
constexpr int cxDefeatH = 100;
constexpr int cxDefeatCell = 18;

const uint8_t* DefeatGlyph(char pLetter)
{
    static const uint8_t cxD[5] = { 6, 5, 5, 5, 6 };
    static const uint8_t cxE[5] = { 7, 4, 6, 4, 7 };
    static const uint8_t cxF[5] = { 7, 4, 6, 4, 4 };
    static const uint8_t cxA[5] = { 2, 5, 7, 5, 5 };
    static const uint8_t cxT[5] = { 7, 2, 2, 2, 2 };
    switch (pLetter) {
    case 'D': return cxD;
    case 'E': return cxE;
    case 'F': return cxF;
    case 'A': return cxA;
    default: return cxT;
    }
}

std::string DefeatLetterPath(int pSlot)
{
    return "Root/Images/AdventureUI/Combat/Defeat" + std::to_string(pSlot);
}

bool AddDefeatLetters(BirchLumpManager& pManager)
{
    for (int i = 0; i < 6; i++) {
        std::vector<uint8_t> tRows(static_cast<size_t>(cxDefeatW) * cxDefeatH * 4, 0);
        const uint8_t* rGlyph = DefeatGlyph(cxDefeatWord[i]);
        const int tLeft = (cxDefeatW - 3 * cxDefeatCell) / 2;
        const int tTop = (cxDefeatH - 5 * cxDefeatCell) / 2;
        for (int y = 0; y < cxDefeatH; y++) {
            for (int x = 0; x < cxDefeatW; x++) {
                const int tCol = (x - tLeft) / cxDefeatCell;
                const int tRow = (y - tTop) / cxDefeatCell;
                if (x < tLeft || y < tTop || tCol > 2 || tRow > 4 || !(rGlyph[tRow] & (4 >> tCol))) continue;
                uint8_t* rOut = &tRows[(static_cast<size_t>(y) * cxDefeatW + x) * 4];
                rOut[0] = 255;
                rOut[1] = 80;
                rOut[2] = 80;
                rOut[3] = 255;
            }
        }
        if (!placeholder::AddPixels(pManager, DefeatLetterPath(i), cxDefeatLeft + 100 * i, cxDefeatTop, cxDefeatW, cxDefeatH, tRows)) {
            return false;
        }
    }
    return true;
}

// The width of a line in the narrow face at pScale, its letters still a pixel apart.
int NarrowWidth(const std::string& pText, int pScale)
{
    return (static_cast<int>(pText.size()) * 5 - 1) * pScale;
}

bool IsVowel(char pLetter)
{
    const char c = static_cast<char>(pLetter >= 'a' && pLetter <= 'z' ? pLetter - 'a' + 'A' : pLetter);
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y';
}

// The words of a name written as one ("StingWasp" gives STING and WASP), one a line. A
// word too long to stand pMargin inside a plate pWidth wide even in the narrow face is
// broken in two after a vowel that a consonant follows, the break nearest its middle:
// closed up, its letters ran together from edge to edge.
std::vector<std::string> WordsOf(const std::string& pName, int pWidth, int pMargin, int pScale)
{
    std::vector<std::string> tWords;
    for (char c : pName) {
        if (c == ' ') continue;
        if (tWords.empty() || (c >= 'A' && c <= 'Z' && !tWords.back().empty())) tWords.emplace_back();
        tWords.back() += c;
    }
    std::vector<std::string> tLines;
    for (const std::string& rWord : tWords) {
        const int tLen = static_cast<int>(rWord.size());
        if (NarrowWidth(rWord, pScale) <= pWidth - 2 * pMargin || tLen < 2) {
            tLines.push_back(rWord);
            continue;
        }
        int tBreak = tLen / 2;
        int tBest = tLen;
        for (int i = 1; i < tLen; i++) {
            const bool tSyllable = IsVowel(rWord[i - 1]) && !IsVowel(rWord[i]);
            const int tFromMiddle = 2 * i > tLen ? 2 * i - tLen : tLen - 2 * i;
            if (tSyllable && tFromMiddle < tBest) {
                tBest = tFromMiddle;
                tBreak = i;
            }
        }
        tLines.push_back(rWord.substr(0, static_cast<size_t>(tBreak)));
        tLines.push_back(rWord.substr(static_cast<size_t>(tBreak)));
    }
    return tLines;
}

// Writes a line of the face into RGBA rows w pixels wide, centred on pCentreX, its top
// at pTop, each face pixel pScale pixels wide and pTallScale (pScale when 0) tall. A
// line that would not fit pMargin inside either edge is written in the narrow face,
// whose two middle columns are one, so its letters keep the pixel between them; only a
// line too long even for that closes up.
constexpr int cxLabelMargin = 1;
void StampLine(std::vector<uint8_t>& pRows, int pW, const std::string& pText, int pCentreX, int pTop, int pScale,
               int pTallScale = 0, int pMargin = cxLabelMargin)
{
    const int tTall = pTallScale > 0 ? pTallScale : pScale;
    const int tLen = static_cast<int>(pText.size());
    const int tRoom = pW - 2 * pMargin;
    const bool tNarrow = (tLen * 6 - 1) * pScale > tRoom;
    const int tFaceW = tNarrow ? 4 : 5;
    const int tGap = !tNarrow || (tLen * 5 - 1) * pScale <= tRoom ? 1 : 0;
    const int tAdvance = (tFaceW + tGap) * pScale;
    int tX = pCentreX - (tLen * tAdvance - tGap * pScale) / 2;
    for (char c : pText) {
        if (const uint8_t* rGlyph = placeholder::CapitalRows(c)) {
            // A letter that leaves its outer columns empty (I) keeps its three middle ones
            // in the narrow face, so that its bar stays between its serifs.
            bool tInner = true;
            for (int y = 0; y < 7; y++) tInner = tInner && (rGlyph[y] & 17) == 0;
            for (int y = 0; y < 7 * tTall; y++) {
                const uint8_t tRow = rGlyph[y / tTall];
                // The narrow face: the first column, the second and third as one, the last two.
                const uint8_t tFolded = tInner ? static_cast<uint8_t>(tRow & 14)
                                               : static_cast<uint8_t>((tRow & 16) >> 1 | ((tRow & 12) ? 4 : 0) | (tRow & 3));
                const uint8_t tBits = tNarrow ? tFolded : tRow;
                for (int x = 0; x < tFaceW * pScale; x++) {
                    if (!(tBits & ((tNarrow ? 8 : 16) >> (x / pScale)))) continue;
                    const int tPX = tX + x;
                    const int tPY = pTop + y;
                    if (tPX < 0 || tPX >= pW || tPY < 0 || static_cast<size_t>(tPY + 1) * pW * 4 > pRows.size()) continue;
                    uint8_t* rOut = &pRows[(static_cast<size_t>(tPY) * pW + tPX) * 4];
                    rOut[0] = 255;
                    rOut[1] = 255;
                    rOut[2] = 255;
                    rOut[3] = 255;
                }
            }
        }
        tX += tAdvance;
    }
}

// Pictures that carry a label, drawn pixel by pixel: their paths and labels. A command
// icon's label is split into its lines by '|'.
struct LabelledPicture
{
    std::string mPath;
    std::string mLabel;
};

// A command icon's label: its name, one whole word a line. The face at twice its size
// holds only four letters across a 56-pixel icon, so a label is written narrower, one
// face pixel wide and two tall. A label keeps three clear pixels inside the one-pixel
// rim; a longer one (SURRENDER) is written in the narrow face to keep them.
constexpr int cxCommandRim = 1;
constexpr int cxCommandClear = 3;
constexpr int cxCommandWideScale = 1;
constexpr int cxCommandTallScale = 2;
std::vector<std::string> LinesOf(const std::string& pLabel)
{
    std::vector<std::string> tLines;
    std::string tWord;
    for (char c : pLabel) {
        if (c == ' ') {
            if (!tWord.empty()) tLines.push_back(tWord);
            tWord.clear();
        } else {
            tWord += c;
        }
    }
    if (!tWord.empty()) tLines.push_back(tWord);
    return tLines;
}
std::vector<LabelledPicture> xLabelled;

Shape ShapeFor(const std::string& pPath);

bool AddPartyFaces(BirchLumpManager& pManager)
{
    for (const char* rName : cxPartyFaces) {
        uint8_t tR = 0, tG = 0, tB = 0;
        // The colour of the member's portraits.
        placeholder::IconColour(std::string("/") + rName, tR, tG, tB);
        std::vector<uint8_t> tRows(static_cast<size_t>(cxFaceSide) * cxFaceSide * 4, 0);
        for (int y = 0; y < cxFaceChipRows; y++) {
            for (int x = 0; x < cxFaceSide; x++) {
                const bool tEdge = x < 2 || y < 2 || x >= cxFaceSide - 2 || y >= cxFaceChipRows - 2;
                uint8_t* rOut = &tRows[(static_cast<size_t>(y) * cxFaceSide + x) * 4];
                rOut[0] = tEdge ? 15 : tR;
                rOut[1] = tEdge ? 15 : tG;
                rOut[2] = tEdge ? 25 : tB;
                rOut[3] = 255;
            }
        }
        // The initial, in the face at twice its size, dark on the light chip.
        std::vector<uint8_t> tInitial(tRows.size(), 0);
        StampLine(tInitial, cxFaceSide, std::string(1, rName[0]), cxFaceSide / 2, (cxFaceChipRows - 14) / 2, 2);
        for (size_t i = 0; i < tRows.size(); i += 4) {
            if (tInitial[i + 3] == 0) continue;
            tRows[i] = 15;
            tRows[i + 1] = 15;
            tRows[i + 2] = 25;
        }
        if (!placeholder::AddPixels(pManager, FacePath(rName), 0, 0, cxFaceSide, cxFaceSide, tRows)) return false;
    }
    return true;
}

// A channel moved towards white (pBy above 0) or black (below 0) by |pBy| of the way.
uint8_t Shade(uint8_t pChannel, float pBy)
{
    const float tTo = pBy > 0.0f ? 255.0f : 0.0f;
    const float tBy = pBy > 0.0f ? pBy : -pBy;
    return static_cast<uint8_t>(static_cast<float>(pChannel) + (tTo - static_cast<float>(pChannel)) * tBy + 0.5f);
}

// A portrait stands as a card: a dark rim, a bevel lit from the upper left, light falling
// in at its top and shade gathering at its foot; its middle keeps the combatant's colour.
constexpr int cxPortraitRim = 1;
constexpr int cxPortraitBevel = 3;
constexpr int cxPortraitLightRows = 6;
constexpr int cxPortraitShadeRows = 12;
void PaintPortraitCard(std::vector<uint8_t>& pRows, int pW, int pH, const Shape& pShape)
{
    for (int y = 0; y < pH; y++) {
        for (int x = 0; x < pW; x++) {
            uint8_t* rOut = &pRows[(static_cast<size_t>(y) * pW + x) * 4];
            const int tIn = std::min(std::min(x, y), std::min(pW - 1 - x, pH - 1 - y));
            float tBy = 0.0f;
            if (tIn < cxPortraitRim) {
                tBy = -0.85f;
            } else if (tIn < cxPortraitRim + cxPortraitBevel) {
                // The upper and left sides catch the light; the lower and right ones not.
                const bool tLit = (x - cxPortraitRim < cxPortraitBevel && x <= pH - 1 - y) ||
                                  (y - cxPortraitRim < cxPortraitBevel && y <= pW - 1 - x);
                tBy = tLit ? 0.6f : -0.55f;
            } else {
                const int tFromTop = y - cxPortraitRim - cxPortraitBevel;
                const int tFromFoot = pH - 1 - cxPortraitRim - cxPortraitBevel - y;
                if (tFromTop < cxPortraitLightRows) tBy = 0.3f * static_cast<float>(cxPortraitLightRows - tFromTop) / cxPortraitLightRows;
                else if (tFromFoot < cxPortraitShadeRows) tBy = -0.35f * static_cast<float>(cxPortraitShadeRows - tFromFoot) / cxPortraitShadeRows;
            }
            rOut[0] = tBy == 0.0f ? pShape.mR : Shade(pShape.mR, tBy);
            rOut[1] = tBy == 0.0f ? pShape.mG : Shade(pShape.mG, tBy);
            rOut[2] = tBy == 0.0f ? pShape.mB : Shade(pShape.mB, tBy);
            rOut[3] = 255;
        }
    }
}

// A party member's card shows the member as the field shows them, facing south: the
// card is the shirt's colour, and the head of the walk frames (PartySprites), hair, face
// and eyes, stands on it, each frame pixel a square of cxBustScale, its top cxBustTop
// below the card's top.
struct PartyLook
{
    const char* mName;
    uint8_t mHair[3];
    uint8_t mShirt[3];
    uint8_t mSkin[3];
};
// The Golem form's card is the field golem's: moss over a stone face on a moss-green card.
const PartyLook cxPartyLooks[] = {
    { "Zev", { 230, 210, 120 }, { 60, 110, 200 }, { 240, 200, 160 } },
    { "ZevGolem", { 70, 130, 50 }, { 60, 105, 45 }, { 150, 145, 130 } },
    { "Radavidovi", { 40, 40, 40 }, { 140, 70, 170 }, { 240, 200, 160 } },
};
constexpr uint8_t cxEyes[3] = { 20, 20, 30 };
const char* const cxBust[] = {
    "HHHHHHHH", "HHHHHHHH", "SSSSSSSS", "SSSSSSSS", "SEESSEES", "SEESSEES", "SSSSSSSS", "SSSSSSSS",
};
constexpr int cxBustScale = 5;
constexpr int cxBustTop = 58;
void PaintPartyBust(std::vector<uint8_t>& pRows, int pW, const PartyLook& pLook, int pScale = cxBustScale,
                    int pTop = cxBustTop)
{
    const int tCols = static_cast<int>(strlen(cxBust[0]));
    const int tLeft = (pW - tCols * pScale) / 2;
    for (size_t tRow = 0; tRow < sizeof(cxBust) / sizeof(cxBust[0]); tRow++) {
        for (int tCol = 0; tCol < tCols; tCol++) {
            const char tInk = cxBust[tRow][tCol];
            const uint8_t* rInk = tInk == 'H' ? pLook.mHair : tInk == 'S' ? pLook.mSkin : tInk == 'E' ? cxEyes : nullptr;
            if (!rInk) continue;
            for (int y = 0; y < pScale; y++) {
                for (int x = 0; x < pScale; x++) {
                    const int tX = tLeft + tCol * pScale + x;
                    const int tY = pTop + static_cast<int>(tRow) * pScale + y;
                    uint8_t* rOut = &pRows[(static_cast<size_t>(tY) * pW + tX) * 4];
                    rOut[0] = rInk[0];
                    rOut[1] = rInk[1];
                    rOut[2] = rInk[2];
                    rOut[3] = 255;
                }
            }
        }
    }
}

// The campfire chat's picture of a party member: the member as the field figure shows
// them from the front, the head of the walk frames (hair, face and eyes, two picture
// pixels to a frame pixel) over the shoulders in the shirt's colour, on a clear ground
// that lets the chat card show through. The chat draws it four times over in the upper
// part of its card, which leaves the card's foot to the name.
constexpr int cxChatFaceW = 24;
constexpr int cxChatFaceH = 20;
constexpr int cxChatBustScale = 2;
std::string ChatFacePath(const char* pName)
{
    return std::string("Root/Images/Portraits/Chat/") + pName;
}

bool AddChatFaces(BirchLumpManager& pManager)
{
    for (const PartyLook& rLook : cxPartyLooks) {
        std::vector<uint8_t> tRows(static_cast<size_t>(cxChatFaceW) * cxChatFaceH * 4, 0);
        const int tHeadRows = static_cast<int>(sizeof(cxBust) / sizeof(cxBust[0])) * cxChatBustScale;
        for (int y = tHeadRows; y < cxChatFaceH; y++) {
            for (int x = 1; x < cxChatFaceW - 1; x++) {
                uint8_t* rOut = &tRows[(static_cast<size_t>(y) * cxChatFaceW + x) * 4];
                rOut[0] = rLook.mShirt[0];
                rOut[1] = rLook.mShirt[1];
                rOut[2] = rLook.mShirt[2];
                rOut[3] = 255;
            }
        }
        PaintPartyBust(tRows, cxChatFaceW, rLook, cxChatBustScale, 0);
        if (!placeholder::AddPixels(pManager, ChatFacePath(rLook.mName), 0, 0, cxChatFaceW, cxChatFaceH, tRows)) return false;
    }
    return true;
}

// The picture's shape with a dark plate holding its label: near the foot of a portrait,
// one word a line, and along the foot of a command icon.
// The save browser's portraits of the human forms ("LoadingImg", 24 pixels: the head of
// the walk frames over the shoulders in the shirt's colour) and the campfire pickers'
// card faces ("CardFaces", the head alone high in a 30-pixel ring, which keeps the card's
// foot for the name): the same hair, face and eyes as the field figure, so that a save
// card and a costume or forms card show the member the field shows.
constexpr int cxBrowserFaceSide = 24;
constexpr int cxBrowserFaceTop = 7;
// The campfire's save cards draw a save's four faces at twice their size, 32 pixels
// apart from 12 pixels left of the card's edge. The picture is placed 4 pixels in, and
// the face (the head less its outermost picture column on each side, over shoulders as
// wide) fills picture columns 5 to 18: on the card it starts 6 pixels inside the left
// edge and is 28 wide, 4 clear of the next face, as the golem faces are.
constexpr int cxBrowserFaceInset = 4;
constexpr int cxBrowserShoulders = 5;
constexpr int cxCardFaceSide = 30;
constexpr int cxCardFaceTop = 4;
std::string BrowserFacePath(const char* pName)
{
    return std::string("Root/Images/GUI/LoadingImg/") + pName + "_Human";
}
std::string CardFacePath(const char* pName)
{
    return std::string("Root/Images/GUI/CardFaces/") + pName + "_Human";
}

bool AddFormFaces(BirchLumpManager& pManager)
{
    const int tHeadRows = static_cast<int>(sizeof(cxBust) / sizeof(cxBust[0])) * cxChatBustScale;
    for (const PartyLook& rLook : cxPartyLooks) {
        std::vector<uint8_t> tBrowser(static_cast<size_t>(cxBrowserFaceSide) * cxBrowserFaceSide * 4, 0);
        for (int y = cxBrowserFaceTop + tHeadRows; y < cxBrowserFaceSide; y++) {
            for (int x = cxBrowserShoulders; x < cxBrowserFaceSide - cxBrowserShoulders; x++) {
                uint8_t* rOut = &tBrowser[(static_cast<size_t>(y) * cxBrowserFaceSide + x) * 4];
                rOut[0] = rLook.mShirt[0];
                rOut[1] = rLook.mShirt[1];
                rOut[2] = rLook.mShirt[2];
                rOut[3] = 255;
            }
        }
        PaintPartyBust(tBrowser, cxBrowserFaceSide, rLook, cxChatBustScale, cxBrowserFaceTop);
        for (int y = 0; y < cxBrowserFaceSide; y++) {
            for (int x : { cxBrowserShoulders - 1, cxBrowserFaceSide - cxBrowserShoulders }) {
                tBrowser[(static_cast<size_t>(y) * cxBrowserFaceSide + x) * 4 + 3] = 0;
            }
        }
        // The card face keeps only the head, placed by its offset inside the ring's edge:
        // the picker writes the name under the picture's lowest row, so the chin's last
        // row is left off to keep the name its room.
        const int tHeadSide = static_cast<int>(strlen(cxBust[0])) * cxChatBustScale;
        const int tCardRows = tHeadSide - cxChatBustScale;
        std::vector<uint8_t> tCard(static_cast<size_t>(tHeadSide) * tHeadSide * 4, 0);
        PaintPartyBust(tCard, tHeadSide, rLook, cxChatBustScale, 0);
        tCard.resize(static_cast<size_t>(tHeadSide) * tCardRows * 4);
        if (!placeholder::AddPixels(pManager, BrowserFacePath(rLook.mName), cxBrowserFaceInset, 0, cxBrowserFaceSide, cxBrowserFaceSide, tBrowser) ||
            !placeholder::AddPixels(pManager, CardFacePath(rLook.mName), (cxCardFaceSide - tHeadSide) / 2, cxCardFaceTop, tHeadSide,
                                    tCardRows, tCard)) {
            return false;
        }
    }
    return true;
}

bool AddLabelledPictures(BirchLumpManager& pManager)
{
    if (!AddDefeatLetters(pManager) || !AddPartyFaces(pManager) || !AddChatFaces(pManager) || !AddFormFaces(pManager)) return false;
    for (const LabelledPicture& rPicture : xLabelled) {
        const Shape tShape = ShapeFor(rPicture.mPath);
        const int tW = tShape.mW;
        const int tH = tShape.mH;
        std::vector<uint8_t> tRows(static_cast<size_t>(tW) * tH * 4);
        const bool tPortrait = tH > tW;
        if (tPortrait) {
            PaintPortraitCard(tRows, tW, tH, tShape);
            const std::string tName = rPicture.mPath.substr(rPicture.mPath.rfind('/') + 1);
            for (const PartyLook& rLook : cxPartyLooks) {
                if (tName == rLook.mName) PaintPartyBust(tRows, tW, rLook);
            }
        } else {
            for (int y = 0; y < tH; y++) {
                for (int x = 0; x < tW; x++) {
                    const bool tEdge = x < cxCommandRim || y < cxCommandRim || x >= tW - cxCommandRim || y >= tH - cxCommandRim;
                    uint8_t* rOut = &tRows[(static_cast<size_t>(y) * tW + x) * 4];
                    rOut[0] = tEdge ? 220 : tShape.mR;
                    rOut[1] = tEdge ? 220 : tShape.mG;
                    rOut[2] = tEdge ? 230 : tShape.mB;
                    rOut[3] = 255;
                }
            }
        }
        // A portrait's plate lies inside its bevel; its lines keep a clear margin there.
        const int tPlateInset = tPortrait ? cxPortraitRim + cxPortraitBevel : cxCommandRim;
        // A portrait writes its name in the face at twice its size, a word too long for
        // the plate in the narrow face at that size ("Radavidovi" stays one line of full
        // height letters); a word too long even so is written one face pixel wide and two
        // tall, so that no word of it breaks.
        int tScale = tPortrait ? 2 : cxCommandWideScale;
        if (tPortrait && WordsOf(rPicture.mLabel, tW - 2 * tPlateInset, 2 * tScale, tScale) !=
                             WordsOf(rPicture.mLabel, 1 << 20, 0, tScale)) {
            tScale = cxCommandWideScale;
        }
        const int tTallScale = tPortrait ? 2 : cxCommandTallScale;
        const std::vector<std::string> tWords =
            tPortrait ? WordsOf(rPicture.mLabel, tW - 2 * tPlateInset, 2 * tScale, tScale) : LinesOf(rPicture.mLabel);
        const int tLineH = tPortrait ? 9 * tTallScale : 8 * tTallScale;
        const int tPlateH = tLineH * static_cast<int>(tWords.size()) + 2 * tTallScale;
        // A party member's plate ends 40 above its foot. An enemy's stands at its head:
        // the status block drawn under an enemy starts some 10 above the foot and stacks
        // one line upward for each effect, over whatever the lower portrait shows.
        bool tEnemy = false;
        for (const char* rName : cxEnemyCombatants) tEnemy = tEnemy || rPicture.mLabel == rName;
        // A command icon's plate lies along its foot, leaving the upper half to the
        // number of turns that the combat screen writes there while it cools down.
        const int tPlateTop = !tPortrait ? tH - cxCommandRim - tPlateH : tEnemy ? tPlateInset + 2 : tH - 40 - tPlateH;
        for (int y = tPlateTop; y < tPlateTop + tPlateH; y++) {
            for (int x = tPlateInset; x < tW - tPlateInset; x++) {
                uint8_t* rOut = &tRows[(static_cast<size_t>(y) * tW + x) * 4];
                rOut[0] = 15;
                rOut[1] = 15;
                rOut[2] = 25;
            }
        }
        for (size_t i = 0; i < tWords.size(); i++) {
            StampLine(tRows, tW, tWords[i], tW / 2, tPlateTop + 2 * tTallScale + static_cast<int>(i) * tLineH, tScale, tTallScale,
                      tPortrait ? tPlateInset + 2 * tScale : cxCommandRim + cxCommandClear);
        }
        if (!placeholder::AddPixels(pManager, rPicture.mPath, tShape.mX, tShape.mY, tW, tH, tRows)) return false;
    }
    return true;
}

Shape ShapeFor(const std::string& pPath)
{
    if (const Shape* rShape = placeholder::FindShape(cxShapes, sizeof(cxShapes) / sizeof(cxShapes[0]), pPath)) return *rShape;
    Shape tShape = { "", 0, 0, 4, 4, 0, 0, 0, 0, false };
    const bool tField = pPath.find("Portraits/Combat/") != std::string::npos;
    const bool tTurn = pPath.find("Portraits/Turn/") != std::string::npos;
    const bool tIcon = pPath.find("Symbols18/") != std::string::npos;
    const bool tAbility = pPath.find("AdventureUI/Abilities/") != std::string::npos;
    const bool tItem = pPath.find("AdventureUI/Items/") != std::string::npos;
    if (tField || tTurn || tIcon || tAbility || tItem) {
        // Six enemies stand some 97 apart during the party's turn: an enemy's field
        // portrait is narrower. A party member's is wide enough for its name to keep a
        // letter's width clear of its plate's ends, and narrower than the 125 between
        // two members' cards.
        bool tEnemy = false;
        const std::string tName = pPath.substr(pPath.rfind('/') + 1);
        for (const char* rName : cxEnemyCombatants) tEnemy = tEnemy || tName == rName;
        tShape.mW = tField ? (tEnemy ? 90 : 122) : tTurn ? 60 : tIcon ? 18 : tItem ? cxDropItemSide : 56;
        tShape.mH = tField ? 220 : tShape.mW;
        tShape.mA = 255;
        tShape.mBorder = true;
        // A combatant's two portraits share its colour.
        std::string tKey = (tField || tTurn) ? pPath.substr(pPath.rfind('/')) : pPath;
        // A dropped crafting material wears the colour of its symbol in the pause menu.
        if (tItem && tName == "AdamantiteFlakes") tKey = "Root/Images/AdventureUI/Symbols22/AdmFlakes";
        placeholder::IconColour(tKey, tShape.mR, tShape.mG, tShape.mB);
        // A party member's are the colour of the shirt the field figure wears.
        for (const PartyLook& rLook : cxPartyLooks) {
            if (!(tField || tTurn) || tName != rLook.mName) continue;
            tShape.mR = rLook.mShirt[0];
            tShape.mG = rLook.mShirt[1];
            tShape.mB = rLook.mShirt[2];
        }

    }
    return tShape;
}

} // namespace

int main(int pArgc, char** pArgv)
{
    if (pArgc != 3) {
        fprintf(stderr, "usage: combatart <archive.blf> <loader.lua>\n");
        return 1;
    }
    // The pause menu's art already gives what both screens share (the cursor cell,
    // the stat icons); images outside the adventure folders come with the interface archive.
    delete new AdventureMenu();
    std::set<std::string> tSeen;
    for (const std::string& rPath : AdventureMenu::GetRequestedImages()) tSeen.insert(rPath);
    std::vector<std::string> tPaths;
    auto Add = [&](const std::string& pPath) {
        if (tSeen.insert(pPath).second) tPaths.push_back(pPath);
    };
    for (const std::string& rPath : AdventureCombatUI::GetRequestedImages()) {
        if (rPath.rfind("Root/Images/AdventureUI/", 0) == 0) Add(rPath);
    }
    for (const char* rName : cxCombatants) {
        Add(std::string("Root/Images/Portraits/Combat/") + rName);
        Add(std::string("Root/Images/Portraits/Turn/") + rName);
    }
    for (const char* rName : cxAbilityIcons) Add(std::string("Root/Images/AdventureUI/Abilities/") + rName);
    for (const char* rName : cxDropItems) Add(std::string("Root/Images/AdventureUI/Items/") + rName);
    // The defeat letters, the combatants' field portraits and the command icons are
    // drawn pixel by pixel.
    for (const char* rName : cxCombatants) xLabelled.push_back({ std::string("Root/Images/Portraits/Combat/") + rName, PlateLabel(rName) });
    for (const char* rName : cxCombatants) xLabelled.push_back({ std::string("Root/Images/Portraits/Turn/") + rName, TurnLabel(rName) });
    for (const char* rName : cxAbilityIcons) xLabelled.push_back({ std::string("Root/Images/AdventureUI/Abilities/") + rName, rName });
    xLabelled.push_back({ "Root/Images/AdventureUI/Abilities/Retreat", "Retreat" });
    xLabelled.push_back({ "Root/Images/AdventureUI/Abilities/Surrender", "Surrender" });
    std::vector<std::string> tExtra;
    for (int i = 0; i < 6; i++) tExtra.push_back(DefeatLetterPath(i));
    for (const char* rName : cxPartyFaces) tExtra.push_back(FacePath(rName));
    for (const PartyLook& rLook : cxPartyLooks) {
        tExtra.push_back(ChatFacePath(rLook.mName));
        tExtra.push_back(BrowserFacePath(rLook.mName));
        tExtra.push_back(CardFacePath(rLook.mName));
    }
    for (const LabelledPicture& rPicture : xLabelled) tExtra.push_back(rPicture.mPath);
    for (const std::string& rPath : tExtra) tPaths.erase(std::remove(tPaths.begin(), tPaths.end(), rPath), tPaths.end());

    return placeholder::WriteArt("combatart", pArgv[1], pArgv[2], "Data/AdventureCombat.blf",
                                 "the combat screen's placeholder art.", tPaths, ShapeFor, tExtra, AddLabelledPictures);
}
