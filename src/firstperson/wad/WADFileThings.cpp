// Map things: the thing table, text map things becoming lights and world sprites,
// the binary things lump with the player start, and the sprite pictures, which the
// data library keeps so that sprites of one name share a picture.
#include "firstperson/wad/WADFile.h"

#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "firstperson/wad/WADNameKey.h"
#include "firstperson/world/WorldLight.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

constexpr const char* cxSpritePath = "Root/Images/WorldSprites/";

// Joins two little-endian bytes as an unsigned value before narrowing, so the sign comes from the
// high byte: F0 FF becomes 0xFFF0, which is -16.
int16_t ReadI16(const uint8_t* pBytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(pBytes[0] | (pBytes[1] << 8)));
}

// The precision of 8 stops the copy at eight characters, so the longest path is 25 + 8 + 3 = 36
// characters and fits the buffer with its terminator.
std::string SpritePath(const char* pName)
{
    char tPath[64];
    snprintf(tPath, sizeof(tPath), "Root/Images/WorldSprites/%.8s/00", pName);
    return tPath;
}

} // namespace

void WADFile::BuildThingLookups()
{
    struct Row
    {
        int mType;
        const char* mName;
    };
    static const Row cxRows[] = {
        {24, "POL5"},  {48, "ELEC"}, {79, "POB1"}, {80, "POB2"}, {81, "BRS1"}, {2028, "COLU"}, {85, "TLMP"},
        {86, "TLP2"},  {34, "CAND"}, {35, "CBRA"}, {43, "TRE1"}, {47, "SMIT"}, {44, "TBLU"},   {45, "TGRE"},
        {46, "TRED"},  {55, "SMBT"}, {56, "SMGT"}, {57, "SMRT"}, {70, "FCAN"}, {2014, "BON1"},
    };
    // Emptied first, so a second call rebuilds the table instead of doubling it.
    mThingLookups.clear();
    for (const Row& rRow : cxRows) {
        WAD_ThingLookup tLookup = {};
        tLookup.Set(rRow.mType, rRow.mName, 0);
        mThingLookups.push_back(tLookup);
    }
}

// Returns the name of the first row with this type, or null when there is none. The binary reader
// then drops the thing, while the text reader stores "-" as its name.
const char* WADFile::GetThingSpriteName(int pType) const
{
    for (const WAD_ThingLookup& rLookup : mThingLookups) {
        if (rLookup.mType == pType) return rLookup.mName;
    }
    return nullptr;
}

// Sorts the parsed things into lights and world sprites and leaves rThings empty. Positions are
// taken as they stand, since HandleThing has already negated y. Lights are appended to mLights,
// while the sprite list is replaced.
void WADFile::HandleUDMFThings(std::vector<WAD_WorldSprite>& rThings)
{
    mWorldSprites.clear();
    for (const WAD_WorldSprite& rThing : rThings) {
        // This type becomes a light alone: the continue keeps it out of the sprite list.
        if (rThing.mType == 9825) {
            std::unique_ptr<WorldLight> tLight(new WorldLight());
            tLight->SetPosition(rThing.mX, rThing.mY, rThing.mZ);
            tLight->SetIntensity(rThing.mArgs[0]);
            mLights.push_back(std::move(tLight));
            continue;
        }
        // These two types stay visible as sprites and also give light when their first argument is
        // not zero. The light sits 10 units above the thing, so one at z 16 is lit from z 26.
        if ((rThing.mType == 34 || rThing.mType == 57) && rThing.mArgs[0] != 0.0f) {
            std::unique_ptr<WorldLight> tLight(new WorldLight());
            tLight->SetPosition(rThing.mX, rThing.mY, rThing.mZ + 10.0f);
            tLight->SetIntensity(rThing.mArgs[0]);
            mLights.push_back(std::move(tLight));
        }
        mWorldSprites.push_back(rThing);
    }
    rThings.clear();
}

void WADFile::ProcessThingsLump(WAD_Directory_Entry* pEntry)
{
    if (!pEntry) return;
    if (mThingLookups.empty()) BuildThingLookups();
    std::vector<WAD_WorldSprite> tSprites;
    // Whole records only: the division drops a partial record at the end, and a lump without data
    // counts as zero, which still replaces the old sprites with an empty list.
    const uint32_t tCount = pEntry->mData ? pEntry->mSize / cxThingRecordSize : 0;
    // Each thing asks for the outline and the floor piece under it; indexed, a thing
    // reads only the sides near it instead of every corner of the map.
    BuildOutlineLocator();
    BuildFloorLocator();
    for (uint32_t i = 0; i < tCount; i++) {
        const uint8_t* rRecord = pEntry->mData.get() + i * cxThingRecordSize;
        const float tX = ReadI16(rRecord);
        const float tY = ReadI16(rRecord + 2);
        const int tAngle = ReadI16(rRecord + 4);
        const int tType = ReadI16(rRecord + 6);
        // Map y is negated for lookups and sprites alike, so a record at y 128 is looked up and
        // placed at -128.
        const float tHeight = GetHeightAtPoint(tX, -tY);
        // A start moves the active camera and never becomes a sprite. With several starts the last
        // one read wins.
        if (tType == 1) {
            if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D()) {
                rCamera->SetPosition(-tX, tY, tHeight - 48.0f);
                // The angle is turned about 90: a record angle of 90 gives 0, 0 gives 90 and 180
                // gives -90.
                rCamera->SetRotation(90.0f, 0.0f, static_cast<float>(-(tAngle - 90)));
            }
            continue;
        }
        const char* rName = GetThingSpriteName(tType);
        if (!rName) continue;
        std::unique_ptr<WAD_WorldSprite> tSprite(WAD_WorldSprite::Construct(tX, -tY, tHeight, rName));
        const WAD_FloorPoly* rFloor = FindContainingFloorPoly(tX, -tY);
        // The sector index is checked against the table before use. Without a usable sector the
        // sprite keeps the brightness Construct gave it.
        if (rFloor && rFloor->mSectorIndex >= 0 && rFloor->mSectorIndex < static_cast<int>(mSectors.size())) {
            tSprite->mBrightness = mSectors[rFloor->mSectorIndex].mLightLevel / 255.0f;
        }
        tSprites.push_back(*tSprite);
    }
    ReleaseLocators();
    // The new list must be in place before LoadThingSprites, which works on mWorldSprites.
    mWorldSprites = std::move(tSprites);
    LoadThingSprites();
}

// Gives each sprite a borrowed picture, or null when none can be had. The bitmaps are registered
// with the library together with their deleter, so sprites must not delete them.
void WADFile::LoadThingSprites()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) {
        for (WAD_WorldSprite& rSprite : mWorldSprites) rSprite.rTexture = nullptr;
        return;
    }
    DataLibrary::QuietScope tQuiet(rLibrary);
    rLibrary->Purge(cxSpritePath);
    rLibrary->AddPath(cxSpritePath);

    // Each sprite path is settled once, whatever number of things share it: a missing
    // lump is looked for once and a refused picture measured once. The directory is
    // hashed once for all of them (the first lump of a name outside the flat runs).
    std::unordered_map<uint64_t, const WAD_Directory_Entry*> tPictureLumps;
    for (const WAD_Directory_Entry& rEntry : mLumps) {
        if (!rEntry.mIsFlat) tPictureLumps.emplace(WADNameKey(rEntry.mName), &rEntry);
    }
    std::unordered_map<std::string, BirchBitmap*> tSettled;
    for (WAD_WorldSprite& rSprite : mWorldSprites) {
        rSprite.rTexture = nullptr;
        // A leading dash marks a thing without a picture, so no lump is sought and no error is
        // reported.
        if (rSprite.mName[0] == '-') continue;
        const std::string tPath = SpritePath(rSprite.mName);
        const auto tKnown = tSettled.find(tPath);
        if (tKnown != tSettled.end()) {
            rSprite.rTexture = tKnown->second;
            continue;
        }
        // The null is stored before anything can fail, so every early continue below leaves the
        // failure remembered for later sprites with this path.
        BirchBitmap*& rSettled = tSettled[tPath];
        rSettled = nullptr;
        char tLumpName[9] = {};
        // Only the first four characters of the name choose the lump: "POL5" looks for "POL5A0".
        snprintf(tLumpName, sizeof(tLumpName), "%.4sA0", rSprite.mName);
        const auto tFound = mFileLoaded ? tPictureLumps.find(WADNameKey(tLumpName)) : tPictureLumps.end();
        if (tFound == tPictureLumps.end()) {
            ReportLimited("WADFile:LoadThingSprites - Error, could not find lump %s.\n", tLumpName);
            continue;
        }
        BirchBitmap* tPicture = LoadSprite(tFound->second);
        if (!tPicture) continue;
        rLibrary->AddPath(tPath.c_str());
        rLibrary->RegisterPointer(tPath.c_str(), tPicture, &BirchBitmap::DeleteThis);
        if (rLibrary->DoesEntryExist(tPath.c_str())) rSettled = rLibrary->GetBitmap(tPath.c_str());
        rSprite.rTexture = rSettled;
    }
}

// Turns a picture lump into four bytes per pixel. Any refusal returns an empty canvas with both
// sizes zero, so callers need test only the canvas.
std::vector<uint8_t> WADFile::DecodeSprite(const WAD_Directory_Entry* pEntry, int& sWidth, int& sHeight)
{
    static const char* const cxCaller = "WADFile:DecodeSprite";
    std::vector<uint8_t> tCanvas;
    sWidth = 0;
    sHeight = 0;
    std::vector<uint64_t> tColumnBytes;
    int tReachedRows = 0;
    std::string tFault;
    if (!pEntry) return tCanvas;
    if (!MeasurePicture(pEntry, cxCaller, tColumnBytes, tReachedRows, &tFault)) {
        if (!tFault.empty()) ReportLimited("%s", tFault.c_str());
        return tCanvas;
    }
    const int tWidth = ReadI16(pEntry->mData.get());
    const int tHeight = ReadI16(pEntry->mData.get() + 2);
    if (tWidth < 1 || tHeight < 1 || tWidth > BirchBitmap::cxLargestTextureSide || tHeight > BirchBitmap::cxLargestTextureSide) {
        return tCanvas;
    }
    uint64_t tWalk = 0;
    for (uint64_t tBytes : tColumnBytes) tWalk += tBytes;
    // Both limits are asked before the canvas is allocated, and texels are charged only once the
    // walk over the column bytes is allowed.
    if (!AllowsWalk(cxCaller, pEntry->mName, tWalk) || !ChargeTexels(cxCaller, "picture", pEntry->mName, tWidth, tHeight)) {
        return tCanvas;
    }
    tCanvas.assign(static_cast<size_t>(tWidth) * tHeight * 4, 255);
    // Every fourth byte is alpha. Clearing it makes the canvas transparent white, so pixels the
    // picture's columns do not cover stay see-through.
    for (size_t i = 3; i < tCanvas.size(); i += 4) tCanvas[i] = 0;
    DrawPictureOnto(pEntry, tCanvas, tWidth, tHeight, 0, 0);
    sWidth = tWidth;
    sHeight = tHeight;
    return tCanvas;
}

// Returns a new bitmap that the caller must own, or null when decoding fails.
BirchBitmap* WADFile::LoadSprite(const WAD_Directory_Entry* pEntry)
{
    if (!pEntry) return nullptr;
    int tWidth = 0;
    int tHeight = 0;
    std::vector<uint8_t> tCanvas = DecodeSprite(pEntry, tWidth, tHeight);
    if (tCanvas.empty()) return nullptr;
    // These flags are static and shared, so they are set just before the constructor runs, and
    // they keep these values afterwards.
    BirchBitmap::xStaticFlags[0] = GL_NEAREST;
    BirchBitmap::xStaticFlags[1] = GL_NEAREST;
    BirchBitmap::xStaticFlags[4] = GL_CLAMP_TO_EDGE;
    BirchBitmap::xStaticFlags[5] = GL_CLAMP_TO_EDGE;
    return new BirchBitmap(tCanvas.data(), tWidth, tHeight);
}
