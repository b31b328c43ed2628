// menuart writes the sample data's placeholder art for the adventure pause menu and
// the region maps of its sample warp screen:
//   menuart <archive.blf> <loader.lua>
// One IMAGE lump for every image the menu asks for (panels, bars, masks and icons
// of plain shapes and colours, placed on the 1366 x 768 canvas), named by the
// image's data-library path, and a script that extracts each to that path.
#include "adventure/inventory/AdventureMenu.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/lumps/RootLump.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct Shape
{
    const char* mSuffix;
    int mX, mY, mW, mH;
    uint8_t mR, mG, mB, mA;
    bool mBorder;
};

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
    { "Abilities/Select", 0, 0, 230, 50, 255, 220, 80, 255, true },
    { "DoctorBag/MenuBack", 383, 120, 600, 520, 25, 25, 50, 240, true },
    { "DoctorBag/BarHeader", 483, 400, 400, 24, 10, 10, 10, 255, false },
    { "DoctorBag/BarFill", 483, 400, 400, 24, 200, 60, 60, 255, false },
    { "DoctorBag/BarFrame", 481, 398, 404, 28, 200, 200, 200, 255, true },
    { "DoctorBag/HealAllBtn", 560, 180, 250, 45, 40, 60, 110, 255, true },
    { "DoctorBag/PortraitBtn", 460, 250, 110, 100, 40, 40, 70, 255, true },
    { "DoctorBag/PortraitMask", 465, 255, 100, 70, 255, 255, 255, 255, false },
};

// Region maps of the sample campfire's warp screen: a plain map of the meadow, and
// the two layers the cave region's map script stacks (the glow flickers).
const Shape cxWarpMaps[] = {
    { "Root/Images/AdvMaps/General/Meadow", 0, 0, 1600, 1000, 40, 110, 50, 255, true },
    { "Root/Images/AdvMaps/General/CaveBase", 0, 0, 1400, 900, 60, 60, 70, 255, true },
    { "Root/Images/AdvMaps/General/CaveGlow", 0, 0, 1400, 900, 200, 120, 40, 60, false },
};

// A square icon in a colour of its own, with a light edge.
void IconColour(const std::string& pPath, uint8_t& rR, uint8_t& rG, uint8_t& rB)
{
    uint32_t tHash = 2166136261u;
    for (char c : pPath) tHash = (tHash ^ static_cast<uint8_t>(c)) * 16777619u;
    rR = static_cast<uint8_t>(80 + tHash % 160);
    rG = static_cast<uint8_t>(80 + (tHash >> 8) % 160);
    rB = static_cast<uint8_t>(80 + (tHash >> 16) % 160);
}

bool AddImage(BirchLumpManager& pManager, const std::string& pName, const Shape& pShape)
{
    const int tW = pShape.mW;
    const int tH = pShape.mH;
    std::vector<uint8_t> tPixels(static_cast<size_t>(tW) * tH * 4);
    for (int y = 0; y < tH; y++) {
        for (int x = 0; x < tW; x++) {
            const bool tEdge = pShape.mBorder && (x < 2 || y < 2 || x >= tW - 2 || y >= tH - 2);
            // Rows are stored bottom row first, as the engine keeps pixels.
            uint8_t* rOut = &tPixels[(static_cast<size_t>(tH - 1 - y) * tW + x) * 4];
            rOut[0] = tEdge ? 220 : pShape.mR;
            rOut[1] = tEdge ? 220 : pShape.mG;
            rOut[2] = tEdge ? 230 : pShape.mB;
            rOut[3] = tEdge ? 255 : pShape.mA;
        }
    }
    BirchAutoBuffer tBuffer;
    char tTag[BirchLumpManager::cxTagLen] = {};
    memcpy(tTag, "IMAGE", 5);
    tBuffer.AppendVoidData(tTag, BirchLumpManager::cxTagLen);
    tBuffer.AppendUInt8(1);
    // The canvas reaches the image's far corner, so that its offset places it.
    tBuffer.AppendInt32(pShape.mX + tW);
    tBuffer.AppendInt32(pShape.mY + tH);
    tBuffer.AppendInt32(pShape.mX);
    tBuffer.AppendInt32(pShape.mY);
    tBuffer.AppendInt32(tW);
    tBuffer.AppendInt32(tH);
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

Shape ShapeFor(const std::string& pPath)
{
    for (const Shape& rShape : cxShapes) {
        const size_t tLen = strlen(rShape.mSuffix);
        if (pPath.size() >= tLen && pPath.compare(pPath.size() - tLen, tLen, rShape.mSuffix) == 0) return rShape;
    }
    Shape tShape = { "", 0, 0, 4, 4, 0, 0, 0, 0, false };
    const bool tSmall = pPath.find("Symbols18/") != std::string::npos;
    const bool tLarge = pPath.find("Symbols22/") != std::string::npos || pPath.find("ICO|") != std::string::npos;
    if (tSmall || tLarge) {
        tShape.mW = tShape.mH = tSmall ? 18 : 22;
        tShape.mA = 255;
        tShape.mBorder = true;
        IconColour(pPath, tShape.mR, tShape.mG, tShape.mB);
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
    const std::string tOutput = pArgv[1];
    {
        FILE* tEmpty = fopen(tOutput.c_str(), "wb");
        const char tHeader[20] = {'B', 'i', 'r', 'c', 'h', 'L', 'u', 'm', 'p', 'F', 'i', 'l', 'e', '1', '0', '0', 0, 0, 0, 0};
        if (!tEmpty || fwrite(tHeader, 1, sizeof(tHeader), tEmpty) != sizeof(tHeader) || fclose(tEmpty) != 0) {
            fprintf(stderr, "menuart: cannot write %s\n", tOutput.c_str());
            return 1;
        }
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

    BirchLumpManager tManager;
    tManager.Open(tOutput.c_str());
    if (!tManager.IsFileOpen()) return 1;
    for (const Shape& rMap : cxWarpMaps) tPaths.push_back(rMap.mSuffix);
    for (const std::string& rPath : tPaths) {
        Shape tShape = ShapeFor(rPath);
        for (const Shape& rMap : cxWarpMaps) {
            if (rPath == rMap.mSuffix) tShape = rMap;
        }
        if (!AddImage(tManager, rPath, tShape)) {
            fprintf(stderr, "menuart: out of memory\n");
            remove(tOutput.c_str());
            return 1;
        }
    }
    tManager.MergeLumps();
    tManager.Write(tOutput.c_str());

    FILE* tLoader = fopen(pArgv[2], "wb");
    if (!tLoader) {
        fprintf(stderr, "menuart: cannot write %s\n", pArgv[2]);
        return 1;
    }
    fprintf(tLoader, "-- Written by menuart at build time: the pause menu's placeholder art.\n");
    fprintf(tLoader, "BLF_Open(\"Data/AdventureMenu.blf\")\n");
    std::set<std::string> tFolders;
    for (const std::string& rPath : tPaths) {
        const std::string tFolder = rPath.substr(0, rPath.rfind('/') + 1);
        if (tFolders.insert(tFolder).second) fprintf(tLoader, "DL_AddPath(\"%s\")\n", tFolder.c_str());
        fprintf(tLoader, "DL_ExtractBitmap(\"%s\", \"%s\")\n", rPath.c_str(), rPath.c_str());
    }
    fprintf(tLoader, "BLF_Close()\n");
    const bool tClosed = fclose(tLoader) == 0;
    return tClosed ? 0 : 1;
}
