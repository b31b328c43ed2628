// blfpack: builds a ".blf" lump archive from a folder, with the engine's own writer.
//   blfpack <archive.blf> <source folder>
// Files of the folder (and its subfolders) become lumps:
//   *.png      an IMAGE lump of raw pixels named after the file without extension;
//              "<name>.trim.png" keeps only the rectangle around its visible pixels,
//              placed by the image's offset in the untrimmed canvas (lump "<name>");
//              inside a folder named "Tilesets" the lump is named "Tileset|" and the
//              file name without extension, and its rows are stored top row first,
//              the order in which tile layers cut tilesets
//   *.mapinfo  a tile map's MAPINFO lump (text, see below)
//   *.layer    a tile map's LAYERDATA lump (text, see below)
//   *.palette  a PALETTE lump named after the file without extension (text, see below)
//   *.lua      a script lump named by its path inside the folder ("Menus/Main.lua")
//   *.lump     copied as it stands (type tag included), named without extension
// A palette file holds lines "source R G B" for the source colours, then for each
// palette a line "palette NAME" followed by one "R G B" line per source colour.
// A map-info file holds "tileset NAME FIRST COUNT" lines in tileset order (an optional
// "type N" line sets the map type, 4 by default).
// A layer file begins "kind Tile", "kind Object" or "kind Image", then "name NAME" and
// "property KEY VALUE" lines (the value is the rest of the line, possibly empty).
// A tile layer goes on with "size W H", "tiles" and H lines of W numbers (top row
// first, -1 for an empty cell) and optionally "flips" and H lines of W flip codes.
// An object layer goes on with one line per object:
//   object "NAME" "TYPE" X Y WIDTH HEIGHT TILE
// each followed by its own "property" lines.
// Blank lines and lines beginning '#' are skipped.
#include "core/lumps/BirchLumpManager.h"
#include "core/base/BirchAutoBuffer.h"

#include <boost/filesystem.hpp>
#include <png.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

constexpr int cxTagLen = BirchLumpManager::cxTagLen;

bool Fail(const std::string& pMessage)
{
    fprintf(stderr, "blfpack: %s\n", pMessage.c_str());
    return false;
}

void AppendTag(BirchAutoBuffer& pBuffer, const char* pTag)
{
    char tTag[cxTagLen] = {};
    memcpy(tTag, pTag, strnlen(pTag, cxTagLen));
    pBuffer.AppendVoidData(tTag, cxTagLen);
}

std::set<std::string> gxLumpNames;

// Hands the buffer's bytes to a new lump record registered with the manager.
bool RegisterBuffer(BirchLumpManager& pManager, const std::string& pName, BirchAutoBuffer& pBuffer)
{
    if (pName.empty() || pName.size() > 255) return Fail("lump name \"" + pName + "\" must be 1 to 255 bytes");
    if (!gxLumpNames.insert(pName).second) return Fail("two files give the lump name \"" + pName + "\"");
    RootLump* tLump = BirchLumpManager::CreateLump(pName.c_str());
    if (!tLump) return Fail("out of memory");
    tLump->mLength = pBuffer.GetCursor();
    tLump->mData = pBuffer.LiberateData();
    tLump->mOwnsData = true;
    pManager.RegisterLump(tLump);
    return true;
}

// The smallest rectangle holding every pixel with some alpha, y counted from the top;
// the whole image when no pixel has any.
void FindVisibleRect(const std::vector<uint8_t>& pPixels, int32_t pWidth, int32_t pHeight, bool pTopRowFirst,
                     int32_t& rLft, int32_t& rTop, int32_t& rRgt, int32_t& rBot)
{
    rLft = pWidth;
    rTop = pHeight;
    rRgt = -1;
    rBot = -1;
    for (int32_t y = 0; y < pHeight; y++) {
        const int32_t tRow = pTopRowFirst ? y : pHeight - 1 - y;
        const uint8_t* rRow = &pPixels[static_cast<size_t>(tRow) * pWidth * 4];
        for (int32_t x = 0; x < pWidth; x++) {
            if (!rRow[x * 4 + 3]) continue;
            rLft = std::min(rLft, x);
            rRgt = std::max(rRgt, x);
            rTop = std::min(rTop, y);
            rBot = std::max(rBot, y);
        }
    }
    if (rRgt < 0) {
        rLft = 0;
        rTop = 0;
        rRgt = pWidth - 1;
        rBot = pHeight - 1;
    }
}

bool PackImage(BirchLumpManager& pManager, const fs::path& pFile, const std::string& pStem, bool pTopRowFirst)
{
    const std::string cxTrimSuffix = ".trim";
    const bool tTrim = pStem.size() > cxTrimSuffix.size() &&
                       pStem.compare(pStem.size() - cxTrimSuffix.size(), cxTrimSuffix.size(), cxTrimSuffix) == 0;
    const std::string pName = tTrim ? pStem.substr(0, pStem.size() - cxTrimSuffix.size()) : pStem;
    png_image tImage;
    memset(&tImage, 0, sizeof(tImage));
    tImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&tImage, pFile.string().c_str())) {
        return Fail(pFile.string() + ": " + tImage.message);
    }
    tImage.format = PNG_FORMAT_RGBA;
    const int32_t tWidth = static_cast<int32_t>(tImage.width);
    const int32_t tHeight = static_cast<int32_t>(tImage.height);
    std::vector<uint8_t> tPixels(PNG_IMAGE_SIZE(tImage));
    // A negative stride stores the bottom row first, which is how the engine keeps pixels.
    const png_int_32 tStride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(tImage));
    if (!png_image_finish_read(&tImage, nullptr, tPixels.data(), pTopRowFirst ? tStride : -tStride, nullptr)) {
        const std::string tMessage = tImage.message;
        png_image_free(&tImage);
        return Fail(pFile.string() + ": " + tMessage);
    }

    int32_t tLft = 0, tTop = 0, tRgt = tWidth - 1, tBot = tHeight - 1;
    if (tTrim) FindVisibleRect(tPixels, tWidth, tHeight, pTopRowFirst, tLft, tTop, tRgt, tBot);
    const int32_t tKeptWidth = tRgt - tLft + 1;
    const int32_t tKeptHeight = tBot - tTop + 1;
    std::vector<uint8_t> tKept;
    tKept.reserve(static_cast<size_t>(tKeptWidth) * tKeptHeight * 4);
    // The kept rows in the source's row order.
    for (int32_t i = 0; i < tKeptHeight; i++) {
        const int32_t y = pTopRowFirst ? tTop + i : tBot - i;
        const int32_t tRow = pTopRowFirst ? y : tHeight - 1 - y;
        const uint8_t* rRow = &tPixels[static_cast<size_t>(tRow) * tWidth * 4];
        tKept.insert(tKept.end(), rRow + tLft * 4, rRow + (tRgt + 1) * 4);
    }

    BirchAutoBuffer tBuffer;
    AppendTag(tBuffer, "IMAGE");
    tBuffer.AppendUInt8(1); // raw pixels
    tBuffer.AppendInt32(tWidth);
    tBuffer.AppendInt32(tHeight);
    tBuffer.AppendInt32(tLft);
    tBuffer.AppendInt32(tTop);
    tBuffer.AppendInt32(tKeptWidth);
    tBuffer.AppendInt32(tKeptHeight);
    tBuffer.AppendUInt32(static_cast<uint32_t>(tKept.size()));
    tBuffer.AppendVoidData(tKept.data(), static_cast<uint32_t>(tKept.size()));
    tBuffer.AppendUInt8(0); // no hitboxes
    return RegisterBuffer(pManager, pName, tBuffer);
}

bool ParseRGB(std::istringstream& pLine, uint8_t pRGB[3])
{
    for (int i = 0; i < 3; i++) {
        int tValue = -1;
        if (!(pLine >> tValue) || tValue < 0 || tValue > 255) return false;
        pRGB[i] = static_cast<uint8_t>(tValue);
    }
    std::string tRest;
    return !(pLine >> tRest);
}

bool PackPalette(BirchLumpManager& pManager, const fs::path& pFile, const std::string& pName)
{
    std::ifstream tIn(pFile.string());
    if (!tIn) return Fail(pFile.string() + ": cannot be read");
    std::vector<uint8_t> tSources;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> tPalettes;
    std::string tText;
    int tLineNumber = 0;
    while (std::getline(tIn, tText)) {
        tLineNumber++;
        std::istringstream tLine(tText);
        std::string tWord;
        if (!(tLine >> tWord) || tWord[0] == '#') continue;
        const std::string tWhere = pFile.string() + " line " + std::to_string(tLineNumber);
        uint8_t tRGB[3];
        if (tWord == "source") {
            if (!tPalettes.empty()) return Fail(tWhere + ": source colours must come before the palettes");
            if (!ParseRGB(tLine, tRGB)) return Fail(tWhere + ": expected three values 0..255");
            tSources.insert(tSources.end(), tRGB, tRGB + 3);
        } else if (tWord == "palette") {
            std::string tPaletteName;
            std::getline(tLine >> std::ws, tPaletteName);
            if (tPaletteName.empty() || tPaletteName.size() > 63) return Fail(tWhere + ": palette names are 1 to 63 characters");
            tPalettes.push_back({tPaletteName, {}});
        } else {
            std::istringstream tAgain(tText);
            if (tPalettes.empty() || !ParseRGB(tAgain, tRGB)) return Fail(tWhere + ": expected \"source\", \"palette\" or a colour");
            tPalettes.back().second.insert(tPalettes.back().second.end(), tRGB, tRGB + 3);
        }
    }
    for (const auto& tPalette : tPalettes) {
        if (tPalette.second.size() != tSources.size()) {
            return Fail(pFile.string() + ": palette \"" + tPalette.first + "\" needs one colour per source colour");
        }
    }

    BirchAutoBuffer tBuffer;
    AppendTag(tBuffer, "PALETTE");
    tBuffer.AppendUInt32(static_cast<uint32_t>(tSources.size() / 3));
    if (!tSources.empty()) tBuffer.AppendVoidData(tSources.data(), static_cast<uint32_t>(tSources.size()));
    tBuffer.AppendUInt32(static_cast<uint32_t>(tPalettes.size()));
    tBuffer.Set8BitsForStringLengths(true);
    for (const auto& tPalette : tPalettes) {
        tBuffer.AppendStringWithLen(tPalette.first.c_str());
        if (!tPalette.second.empty()) tBuffer.AppendVoidData(tPalette.second.data(), static_cast<uint32_t>(tPalette.second.size()));
    }
    return RegisterBuffer(pManager, pName, tBuffer);
}

bool ReadWholeFile(const fs::path& pFile, std::string& sBytes)
{
    std::ifstream tIn(pFile.string(), std::ios::binary);
    if (!tIn) return false;
    std::ostringstream tOut;
    tOut << tIn.rdbuf();
    sBytes = tOut.str();
    return true;
}

bool PackScript(BirchLumpManager& pManager, const fs::path& pFile, const std::string& pName)
{
    std::string tSource;
    if (!ReadWholeFile(pFile, tSource)) return Fail(pFile.string() + ": cannot be read");
    BirchAutoBuffer tBuffer;
    AppendTag(tBuffer, "SCRIPT");
    tBuffer.AppendUInt32(static_cast<uint32_t>(tSource.size()));
    if (!tSource.empty()) tBuffer.AppendVoidData(tSource.data(), static_cast<uint32_t>(tSource.size()));
    return RegisterBuffer(pManager, pName, tBuffer);
}

bool PackRaw(BirchLumpManager& pManager, const fs::path& pFile, const std::string& pName)
{
    std::string tBytes;
    if (!ReadWholeFile(pFile, tBytes)) return Fail(pFile.string() + ": cannot be read");
    if (tBytes.size() < cxTagLen) return Fail(pFile.string() + ": a raw lump needs at least its 10-byte type tag");
    BirchAutoBuffer tBuffer;
    tBuffer.AppendVoidData(tBytes.data(), static_cast<uint32_t>(tBytes.size()));
    return RegisterBuffer(pManager, pName, tBuffer);
}

// The lines of a text file without blank lines and comments, each with its number.
bool ReadLines(const fs::path& pFile, std::vector<std::pair<int, std::string>>& sLines)
{
    std::ifstream tIn(pFile.string());
    if (!tIn) return Fail(pFile.string() + ": cannot be read");
    std::string tText;
    int tLineNumber = 0;
    while (std::getline(tIn, tText)) {
        tLineNumber++;
        if (!tText.empty() && tText.back() == '\r') tText.pop_back();
        const size_t tFirst = tText.find_first_not_of(" \t");
        if (tFirst == std::string::npos || tText[tFirst] == '#') continue;
        sLines.push_back({tLineNumber, tText});
    }
    return true;
}

bool AppendShortString(BirchAutoBuffer& pBuffer, const std::string& pText, const std::string& pWhere)
{
    if (pText.size() > 255) return Fail(pWhere + ": texts are at most 255 bytes");
    pBuffer.AppendUInt8(static_cast<uint8_t>(pText.size()));
    if (!pText.empty()) pBuffer.AppendVoidData(pText.data(), static_cast<uint32_t>(pText.size()));
    return true;
}

bool PackMapInfo(BirchLumpManager& pManager, const fs::path& pFile, const std::string& pName)
{
    std::vector<std::pair<int, std::string>> tLines;
    if (!ReadLines(pFile, tLines)) return false;
    int tType = 4;
    std::vector<std::pair<std::string, std::pair<int, int>>> tTilesets;
    for (const auto& tLine : tLines) {
        const std::string tWhere = pFile.string() + " line " + std::to_string(tLine.first);
        std::istringstream tIn(tLine.second);
        std::string tWord;
        tIn >> tWord;
        if (tWord == "type") {
            if (!(tIn >> tType) || tType < 0 || tType > 255) return Fail(tWhere + ": expected a type 0..255");
        } else if (tWord == "tileset") {
            std::string tTileset;
            int tFirst = -1, tCount = -1;
            if (!(tIn >> tTileset >> tFirst >> tCount) || tFirst < 0 || tFirst > 65535 || tCount < 0 || tCount > 65535) {
                return Fail(tWhere + ": expected \"tileset NAME FIRST COUNT\" with numbers 0..65535");
            }
            tTilesets.push_back({tTileset, {tFirst, tCount}});
        } else {
            return Fail(tWhere + ": expected \"type\" or \"tileset\"");
        }
    }
    if (tTilesets.size() > 65535) return Fail(pFile.string() + ": too many tilesets");
    BirchAutoBuffer tBuffer;
    AppendTag(tBuffer, "MAPINFO");
    tBuffer.AppendUInt8(static_cast<uint8_t>(tType));
    tBuffer.AppendUInt16(static_cast<uint16_t>(tTilesets.size()));
    for (const auto& tTileset : tTilesets) {
        if (!AppendShortString(tBuffer, tTileset.first, pFile.string())) return false;
        tBuffer.AppendUInt16(static_cast<uint16_t>(tTileset.second.first));
        tBuffer.AppendUInt16(static_cast<uint16_t>(tTileset.second.second));
    }
    return RegisterBuffer(pManager, pName, tBuffer);
}

using PropertyList = std::vector<std::pair<std::string, std::string>>;

bool AppendProperties(BirchAutoBuffer& pBuffer, const PropertyList& pProperties, const std::string& pWhere)
{
    if (pProperties.size() > 32767) return Fail(pWhere + ": too many properties");
    pBuffer.AppendInt16(static_cast<int16_t>(pProperties.size()));
    for (const auto& tPair : pProperties) {
        if (!AppendShortString(pBuffer, tPair.first, pWhere) || !AppendShortString(pBuffer, tPair.second, pWhere)) return false;
    }
    return true;
}

// Reads H lines of W numbers in -32768..32767 into a column-major grid.
bool ReadGrid(const std::vector<std::pair<int, std::string>>& pLines, size_t& rNext, int pWidth, int pHeight,
              const std::string& pFile, std::vector<int16_t>& sGrid)
{
    sGrid.assign(static_cast<size_t>(pWidth) * pHeight, 0);
    for (int y = 0; y < pHeight; y++) {
        if (rNext >= pLines.size()) return Fail(pFile + ": the grid ends after " + std::to_string(y) + " rows");
        const std::string tWhere = pFile + " line " + std::to_string(pLines[rNext].first);
        std::istringstream tIn(pLines[rNext++].second);
        for (int x = 0; x < pWidth; x++) {
            int tValue = 0;
            if (!(tIn >> tValue) || tValue < -32768 || tValue > 32767) return Fail(tWhere + ": expected " + std::to_string(pWidth) + " numbers");
            sGrid[static_cast<size_t>(x) * pHeight + y] = static_cast<int16_t>(tValue);
        }
        std::string tRest;
        if (tIn >> tRest) return Fail(tWhere + ": more than " + std::to_string(pWidth) + " numbers");
    }
    return true;
}

bool PackLayer(BirchLumpManager& pManager, const fs::path& pFile, const std::string& pName)
{
    std::vector<std::pair<int, std::string>> tLines;
    if (!ReadLines(pFile, tLines)) return false;
    const std::string tFile = pFile.string();
    std::string tKind, tLayerName;
    PropertyList tProperties;
    int tWidth = 0, tHeight = 0;
    std::vector<int16_t> tTiles, tFlips;
    bool tHasTiles = false, tHasFlips = false;
    struct MapObject
    {
        std::string mName, mType;
        float mX = 0, mY = 0, mWidth = 0, mHeight = 0;
        int mTile = 0;
        PropertyList mProperties;
    };
    std::vector<MapObject> tObjects;

    for (size_t i = 0; i < tLines.size();) {
        const std::string tWhere = tFile + " line " + std::to_string(tLines[i].first);
        std::istringstream tIn(tLines[i++].second);
        std::string tWord;
        tIn >> tWord;
        if (tWord == "kind") {
            tIn >> tKind;
        } else if (tWord == "name") {
            std::getline(tIn >> std::ws, tLayerName);
        } else if (tWord == "property") {
            std::string tKey, tValue;
            tIn >> tKey;
            std::getline(tIn >> std::ws, tValue);
            if (tKey.empty()) return Fail(tWhere + ": expected \"property KEY VALUE\"");
            (tObjects.empty() ? tProperties : tObjects.back().mProperties).push_back({tKey, tValue});
        } else if (tWord == "size") {
            if (!(tIn >> tWidth >> tHeight) || tWidth < 1 || tHeight < 1 || tWidth > 32767 || tHeight > 32767) {
                return Fail(tWhere + ": expected \"size W H\" of 1..32767");
            }
        } else if (tWord == "tiles" || tWord == "flips") {
            if (tWidth < 1) return Fail(tWhere + ": \"size\" must come first");
            if (!ReadGrid(tLines, i, tWidth, tHeight, tFile, tWord == "tiles" ? tTiles : tFlips)) return false;
            (tWord == "tiles" ? tHasTiles : tHasFlips) = true;
        } else if (tWord == "object") {
            MapObject tObject;
            if (!(tIn >> std::quoted(tObject.mName) >> std::quoted(tObject.mType) >> tObject.mX >> tObject.mY >> tObject.mWidth >>
                  tObject.mHeight >> tObject.mTile) || tObject.mTile < 0 || tObject.mTile > 65535) {
                return Fail(tWhere + ": expected object \"NAME\" \"TYPE\" X Y WIDTH HEIGHT TILE");
            }
            tObjects.push_back(tObject);
        } else {
            return Fail(tWhere + ": unknown word \"" + tWord + "\"");
        }
    }

    BirchAutoBuffer tBuffer;
    AppendTag(tBuffer, tHasFlips ? "LAYERDATA1" : "LAYERDATA0");
    if (!AppendShortString(tBuffer, tKind, tFile)) return false;
    if (!strcasecmp(tKind.c_str(), "Tile")) {
        if (!tHasTiles) return Fail(tFile + ": a tile layer needs \"size\" and \"tiles\"");
        if (!AppendShortString(tBuffer, tLayerName, tFile) || !AppendProperties(tBuffer, tProperties, tFile)) return false;
        tBuffer.AppendInt16(0);
        tBuffer.AppendInt16(0);
        tBuffer.AppendInt16(static_cast<int16_t>(tWidth));
        tBuffer.AppendInt16(static_cast<int16_t>(tHeight));
        for (int16_t tValue : tTiles) tBuffer.AppendInt16(tValue);
        for (int16_t tValue : tFlips) tBuffer.AppendInt16(tValue);
    } else if (!strcasecmp(tKind.c_str(), "Object")) {
        if (tObjects.size() > 65535) return Fail(tFile + ": too many objects");
        if (!AppendShortString(tBuffer, tLayerName, tFile) || !AppendProperties(tBuffer, tProperties, tFile)) return false;
        tBuffer.AppendUInt16(static_cast<uint16_t>(tObjects.size()));
        for (const MapObject& tObject : tObjects) {
            if (!AppendShortString(tBuffer, tObject.mName, tFile) || !AppendShortString(tBuffer, tObject.mType, tFile)) return false;
            tBuffer.AppendFloat(tObject.mX);
            tBuffer.AppendFloat(tObject.mY);
            tBuffer.AppendFloat(tObject.mWidth);
            tBuffer.AppendFloat(tObject.mHeight);
            tBuffer.AppendUInt16(static_cast<uint16_t>(tObject.mTile));
            if (!AppendProperties(tBuffer, tObject.mProperties, tFile)) return false;
        }
    } else if (strcasecmp(tKind.c_str(), "Image") != 0) {
        return Fail(tFile + ": \"kind\" must be Tile, Object or Image");
    }
    return RegisterBuffer(pManager, pName, tBuffer);
}

} // namespace

int main(int pArgc, char** pArgv)
{
    if (pArgc != 3) {
        fprintf(stderr, "usage: blfpack <archive.blf> <source folder>\n");
        return 2;
    }
    const std::string tOutput = pArgv[1];
    const fs::path tSourceRoot(pArgv[2]);
    boost::system::error_code tError;
    if (!fs::is_directory(tSourceRoot, tError)) {
        fprintf(stderr, "blfpack: %s is not a folder\n", pArgv[2]);
        return 1;
    }

    // The writer adds to an open archive, so the output starts as an empty one.
    {
        FILE* tEmpty = fopen(tOutput.c_str(), "wb");
        const char tHeader[20] = {'B', 'i', 'r', 'c', 'h', 'L', 'u', 'm', 'p', 'F', 'i', 'l', 'e', '1', '0', '0', 0, 0, 0, 0};
        if (!tEmpty || fwrite(tHeader, 1, sizeof(tHeader), tEmpty) != sizeof(tHeader) || fclose(tEmpty) != 0) {
            fprintf(stderr, "blfpack: cannot write %s\n", tOutput.c_str());
            return 1;
        }
    }
    BirchLumpManager tManager;
    tManager.Open(tOutput.c_str());
    if (!tManager.IsFileOpen()) return 1;

    // Files are taken in sorted order so that the same folder always gives the same archive.
    std::vector<fs::path> tFiles;
    for (fs::recursive_directory_iterator tWalk(tSourceRoot, tError), tEnd; !tError && tWalk != tEnd; tWalk.increment(tError)) {
        if (fs::is_regular_file(tWalk->path())) tFiles.push_back(tWalk->path());
    }
    if (tError) {
        fprintf(stderr, "blfpack: cannot list %s: %s\n", pArgv[2], tError.message().c_str());
        return 1;
    }
    std::sort(tFiles.begin(), tFiles.end());

    for (const fs::path& tFile : tFiles) {
        const std::string tExtension = tFile.extension().string();
        const std::string tStem = tFile.stem().string();
        bool tGood = true;
        if (tExtension == ".png" && tFile.parent_path().filename() == "Tilesets") {
            tGood = PackImage(tManager, tFile, "Tileset|" + tStem, true);
        } else if (tExtension == ".png") {
            tGood = PackImage(tManager, tFile, tStem, false);
        } else if (tExtension == ".mapinfo") {
            tGood = PackMapInfo(tManager, tFile, tStem);
        } else if (tExtension == ".layer") {
            tGood = PackLayer(tManager, tFile, tStem);
        } else if (tExtension == ".palette") {
            tGood = PackPalette(tManager, tFile, tStem);
        } else if (tExtension == ".lua") {
            tGood = PackScript(tManager, tFile, fs::relative(tFile, tSourceRoot).generic_string());
        } else if (tExtension == ".lump") {
            tGood = PackRaw(tManager, tFile, tStem);
        } else {
            fprintf(stderr, "blfpack: skipping %s (unknown kind)\n", tFile.string().c_str());
        }
        if (!tGood) {
            remove(tOutput.c_str());
            return 1;
        }
    }

    tManager.MergeLumps();
    tManager.Write(tOutput.c_str());
    // Reopen what was written: a write that did not land leaves the lump count short.
    const int tExpected = tManager.GetTotalLumps();
    tManager.Close();
    tManager.Open(tOutput.c_str());
    if (!tManager.IsFileOpen() || tManager.GetTotalLumps() != tExpected) {
        remove(tOutput.c_str());
        return 1;
    }
    return 0;
}
