// The text level's floor parser: one lump archive per floor, read through the
// tile-map base, its tile data moved into a floor record, and its objects turned
// into automap rooms and the temporary door, sound, patrol and location lists.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/lumps/BirchLumpManager.h"
#include "textadv/map/AutomapPack.h"
#include "textadv/map/TextLevZLevel.h"
#include "textadv/map/TextLevelBuilderPacks.h"
#include "world/tilemaps/ObjectInfoPack.h"
#include "world/tilemaps/PropertiesPack.h"
#include "world/tilemaps/TileLayer.h"

#include <climits>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
// Reads one floor of the text level. ParseBLFFile opens the archive, appends a floor record, has
// the tile-map base parse the lumps, then moves the base's tilesets, layers and objects into that
// record and leaves the base empty. ParseObjectData walks the objects twice, first to find the
// floor's origin and then to pass them to HandleObject, because stored tile positions are relative
// to that origin. HandleObject turns an object into a room, door, patrol node or location. The
// lists and extents in mMap gather across floors, and CleanUpTempStructures empties only the
// temporary lists.
constexpr float cxPixelsPerTile = 64.0f;
// The scope's destructor writes this fixed size rather than a value saved on entry, so two scopes
// must not be nested.
constexpr int cxDefaultLumpTileSize = 16;

// Puts the lump tile sizes back on every way out of a parse, opened or not.
struct LumpTileSizeScope
{
    LumpTileSizeScope()
    {
        BirchLumpManager::xTileSizeX = static_cast<int>(cxPixelsPerTile);
        BirchLumpManager::xTileSizeY = static_cast<int>(cxPixelsPerTile);
    }
    ~LumpTileSizeScope()
    {
        BirchLumpManager::xTileSizeX = cxDefaultLumpTileSize;
        BirchLumpManager::xTileSizeY = cxDefaultLumpTileSize;
    }
};

// trunc(pPixels / 64 - pOrigin - pLower) as an int; false when that is not a
// finite value inside int range, whose conversion would be undefined.
bool PixelToTile(float pPixels, int pOrigin, int pLower, int& rTile)
{
    if (!std::isfinite(pPixels)) return false;
    // The cut to a whole tile comes once, after the subtractions. 200 pixels with origin 1 and
    // lower 1 give 3.125 - 1 - 1 = 1.125, so tile 1; a result of -0.5 becomes 0, not -1.
    const double tValue = std::trunc(static_cast<double>(pPixels) / cxPixelsPerTile - pOrigin - pLower);
    // The limits are compared as doubles, which hold INT_MIN and INT_MAX exactly. A float would
    // round INT_MAX up to 2147483648 and let that value through to the cast.
    if (!(tValue >= static_cast<double>(INT_MIN) && tValue <= static_cast<double>(INT_MAX))) return false;
    rTile = static_cast<int>(tValue);
    return true;
}

// Returns the first value whose key matches, ignoring case. A key that is present without a value
// gives an empty string and an absent key gives null, so a flag such as ZeroPos counts even with
// no value.
const char* PropertyValue(const PropertiesPack* pProperties, const char* pKey)
{
    if (!pProperties) return nullptr;
    for (int i = 0; i < pProperties->mCount; i++) {
        if (pProperties->mKeys[i] && !strcasecmp(pProperties->mKeys[i], pKey)) return pProperties->mValues[i] ? pProperties->mValues[i] : "";
    }
    return nullptr;
}

// "True"/"Always" 1, "Narrow" 2, "Short" 3, "False"/"Never" 4; else the old value.
int ViewOverride(const char* pWord, int pOld)
{
    if (!pWord) return pOld;
    if (!strcasecmp(pWord, "True") || !strcasecmp(pWord, "Always")) return 1;
    if (!strcasecmp(pWord, "Narrow")) return 2;
    if (!strcasecmp(pWord, "Short")) return 3;
    if (!strcasecmp(pWord, "False") || !strcasecmp(pWord, "Never")) return 4;
    return pOld;
}

// The record is zeroed memory on which no constructor has run, so T must be a plain struct. Null
// means out of memory, and each caller has to test for it.
template <typename T> T* NewRecord()
{
    T* nRecord = static_cast<T*>(calloc(1, sizeof(T)));
    return nRecord;
}
} // namespace

// Nodes may arrive in any order and with gaps, so every slot starts as cxUnfilled and keeps that
// mark until HandleObject stores a node there.
void TextLevelPatrolDataPack::Initialize()
{
    CopyCut(mEnemyIdentity, sizeof(mEnemyIdentity), "Null");
    CopyCut(mEnemyType, sizeof(mEnemyType), "Null");
    mNodeCount = 0;
    for (int i = 0; i < cxMostNodes; i++) {
        for (int c = 0; c < 3; c++) mNodes[i][c] = cxUnfilled;
    }
}

// Reads the archive at pPath as floor pFloor. When it cannot be opened or memory runs out, the
// method returns before mFloors, the base's map and the floor extents are touched; only the parse
// floor, the origin and the tile sizes have been set by then.
void TextLevel::ParseBLFFile(const char* pPath, int pFloor)
{
    if (!pPath) return;
    mMap.mParseFloor = pFloor;
    // Without this reset, a floor that has no ZeroPos room would be placed by the origin of the
    // floor parsed before it.
    mMap.mOriginX = 0;
    mMap.mOriginY = 0;
    TileLayer::cxSizePerTile = cxPixelsPerTile;
    // Declared before tArchive and therefore destroyed after it, so the changed sizes hold for the
    // archive's whole life.
    const LumpTileSizeScope tTileSizes;

    BirchLumpManager tArchive;
    tArchive.Open(pPath);
    if (!tArchive.IsFileOpen()) {
        DebugManager::ForcePrint("TextLevel: Error, floor archive %s could not be opened. Floor %i was not read.\n", pPath, pFloor);
        return;
    }

    TextLevZLevel* nFloor = NewRecord<TextLevZLevel>();
    if (!nFloor) {
        DebugManager::ForcePrint("TextLevel: Error, no memory for floor %i of %s.\n", pFloor, pPath);
        tArchive.Close();
        return;
    }
    nFloor->Initialize();
    nFloor->mFloor = pFloor;
    // HandleObject takes the tail of mFloors as the current floor, so the record has to be in the
    // list before any object of this floor is handled.
    mMap.mFloors->AddElementAsTail("X", nFloor, &TextLevZLevel::DeleteThis);

    ParseFile(&tArchive);
    // Each layer's depth is scaled once, for example from 10 to 0.5. That holds because mLayers is
    // replaced by a new list after each floor, so layers of earlier floors are not met again.
    for (BirchLinkedListEntry* rEntry = mLayers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        TileLayer* rLayer = static_cast<TileLayer*>(rEntry->rData);
        if (rLayer) rLayer->SetDepth(rLayer->GetDepth() * 0.05f);
    }
    tArchive.Close();

    // The floor takes the base's map so that the next floor parses into a clean base.
    nFloor->mWidth = mMapWidth;
    nFloor->mHeight = mMapHeight;
    nFloor->mTilesetCount = mTilesetsTotal;
    // Only tilesets the base owns move to the record. Borrowed ones leave it with a null pointer,
    // and the count is then set to 0 to match.
    nFloor->mTilesets = mOwnsTilesets ? mTilesets : nullptr;
    if (!mOwnsTilesets) nFloor->mTilesetCount = 0;
    nFloor->mTileLayers = mLayers;
    nFloor->mObjects = mObjectData;
    nFloor->mExtraData = mExtraData;
    // Whatever was moved is cleared here, so that no pointer stays in both the base and the
    // record. The three lists get new empty ones instead of null, because this method and
    // ParseObjectData use them without a test.
    mMapWidth = 0;
    mMapHeight = 0;
    mTilesetsTotal = 0;
    mTilesets = nullptr;
    mOwnsTilesets = false;
    mLayers = new BirchLinkedList(true);
    mObjectData = new BirchLinkedList(true);
    mExtraData = new BirchLinkedList(true);

    // These are two separate tests because one floor may have to move both bounds.
    if (pFloor < mMap.mZLoExtent) mMap.mZLoExtent = pFloor;
    if (pFloor > mMap.mZHiExtent) mMap.mZHiExtent = pFloor;
}

void TextLevel::ParseObjectData()
{
    // The last "Room" with a "ZeroPos" property sets the floor's origin.
    for (BirchLinkedListEntry* rEntry = mObjectData->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ObjectInfoPack* rObject = static_cast<const ObjectInfoPack*>(rEntry->rData);
        if (!rObject || !rObject->mType || strcasecmp(rObject->mType, "Room")) continue;
        if (!PropertyValue(rObject->mProperties, "ZeroPos")) continue;
        int tOriginX = 0;
        int tOriginY = 0;
        // Both coordinates must convert before either is stored, so a bad room cannot leave half
        // an origin. A room at pixel 640, 320 sets the origin to tile 10, 5; another room at x 768
        // then gets tile x 12 - 10 = 2.
        if (!PixelToTile(rObject->mX, 0, 0, tOriginX) || !PixelToTile(rObject->mY, 0, 0, tOriginY)) {
            DebugManager::ForcePrint("TextLevel: Error, room %s has a position outside the map; its origin was ignored.\n",
                                     rObject->mName ? rObject->mName : "");
            continue;
        }
        mMap.mOriginX = tOriginX;
        mMap.mOriginY = tOriginY;
    }
    // This needs its own loop: the room that sets the origin can stand anywhere in the list, even
    // after objects that depend on it.
    for (BirchLinkedListEntry* rEntry = mObjectData->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        HandleObject(static_cast<ObjectInfoPack*>(rEntry->rData));
    }
}

// Files one object by its type, compared without regard to case. An object without a type and one
// of type Stairs are dropped without a message; an unknown type is reported and leaves no record.
void TextLevel::HandleObject(ObjectInfoPack* pObject)
{
    if (!pObject || !pObject->mType) return;
    const char* rName = pObject->mName ? pObject->mName : "";
    const char* rType = pObject->mType;
    const bool tIsRoom = !strcasecmp(rType, "Room");
    if (!strcasecmp(rType, "Stairs")) return;

    // Every kind but rooms stands one tile lower in the editor.
    int tX = 0;
    int tY = 0;
    // With origin y 5, a door at pixel y 448 lands on tile 7 - 5 - 1 = 1, while a room at the same
    // height lands on tile 2.
    if (!PixelToTile(pObject->mX, mMap.mOriginX, 0, tX) || !PixelToTile(pObject->mY, mMap.mOriginY, tIsRoom ? 0 : 1, tY)) {
        DebugManager::ForcePrint("TextLevel: Error, object %s (%s) has a position outside the map and was skipped.\n", rName, rType);
        return;
    }
    const int tZ = mMap.mParseFloor;
    const PropertiesPack* rProperties = pObject->mProperties;
    const int tCount = rProperties ? rProperties->mCount : 0;

    if (tIsRoom) {
        RegisterAutomapRoom(rName, static_cast<float>(tX), static_cast<float>(tY), static_cast<float>(tZ));
        // One room can move both sides of an axis, so none of these tests is an else. ParseBLFFile
        // does not reset the extents, which therefore span the floors read so far.
        if (tX < mMap.mLftExtent) mMap.mLftExtent = tX;
        if (tY < mMap.mTopExtent) mMap.mTopExtent = tY;
        if (tX > mMap.mRgtExtent) mMap.mRgtExtent = tX;
        if (tY > mMap.mBotExtent) mMap.mBotExtent = tY;
        // The properties below go to the last room in mRooms. This relies on RegisterAutomapRoom
        // having just appended the new room at the tail.
        AutomapPack* rRoom = static_cast<AutomapPack*>(mMap.mRooms->GetTail());
        if (!rRoom) return;
        TextLevZLevel* rFloor = static_cast<TextLevZLevel*>(mMap.mFloors->GetTail());
        for (int i = 0; i < tCount; i++) {
            const char* rKey = rProperties->mKeys[i] ? rProperties->mKeys[i] : "";
            const char* rValue = rProperties->mValues[i] ? rProperties->mValues[i] : "";
            if (!strcasecmp(rKey, "Unenterable")) rRoom->mIsUnenterable = true;
            else if (!strcasecmp(rKey, "NoSeePlayer")) rRoom->mNoSeePlayer = true;
            else if (!strcasecmp(rKey, "Identity")) CopyCut(rRoom->mIdentity, AutomapPack::cxNameLen, rValue);
            else if (!strcasecmp(rKey, "TileOffX")) { if (rFloor) rFloor->mTileOffsetX = atoi(rValue); }
            else if (!strcasecmp(rKey, "TileOffY")) { if (rFloor) rFloor->mTileOffsetY = atoi(rValue); }
            else if (!strcasecmp(rKey, "StrangerGroup")) CopyCut(rRoom->mStrangerGroup, AutomapPack::cxNameLen, rValue);
            else if (!strncasecmp(rKey, "Animation", 9)) {
                // The key is matched on its first nine characters, so a room can have several,
                // such as Animation1 and Animation2. A value not found in mTilesetAnimations adds
                // nothing.
                void* rAnimation = mMap.mTilesetAnimations->GetElementByName(rValue);
                if (rAnimation) rRoom->mAnimations->AddElementAsTail(rValue, rAnimation);
            } else if (!strcasecmp(rKey, "Audio")) {
                TextLevelAudioPack* nSound = NewRecord<TextLevelAudioPack>();
                if (!nSound) continue;
                nSound->mX = tX;
                nSound->mY = tY;
                nSound->mZ = tZ;
                CopyCut(nSound->mSound, sizeof(nSound->mSound), rValue);
                mMap.mRoomSounds->AddElementAsTail("X", nSound);
            }
            else if (!strcasecmp(rKey, "VisNorth")) rRoom->mVisOverride[0] = ViewOverride(rValue, rRoom->mVisOverride[0]);
            else if (!strcasecmp(rKey, "VisEast")) rRoom->mVisOverride[1] = ViewOverride(rValue, rRoom->mVisOverride[1]);
            else if (!strcasecmp(rKey, "VisSouth")) rRoom->mVisOverride[2] = ViewOverride(rValue, rRoom->mVisOverride[2]);
            else if (!strcasecmp(rKey, "VisWest")) rRoom->mVisOverride[3] = ViewOverride(rValue, rRoom->mVisOverride[3]);
            else if (!strcasecmp(rKey, "VisDown")) rRoom->mVisDown = atoi(rValue);
        }
        return;
    }

    if (!strcasecmp(rType, "Door")) {
        const char* rLock = "Normal";
        for (int i = 0; i < tCount; i++) {
            // The loop does not stop at a match, so the last Lock property wins, whereas
            // PropertyValue would return the first.
            if (rProperties->mKeys[i] && !strcasecmp(rProperties->mKeys[i], "Lock")) rLock = rProperties->mValues[i] ? rProperties->mValues[i] : "";
        }
        TextLevelDoorPack* nDoor = NewRecord<TextLevelDoorPack>();
        if (!nDoor) return;
        nDoor->mX = tX;
        nDoor->mY = tY;
        nDoor->mZ = tZ;
        const int tTile = pObject->mTileNumber;
        // A door drawn with any other tile is kept, marked as having no known side.
        nDoor->mDirection = (tTile >= 159 && tTile <= 163) ? 'N' : (tTile >= 179 && tTile <= 183) ? 'E' : '?';
        char tLock[40];
        CopyCut(tLock, sizeof(tLock), rLock);
        // A door without a Lock property gets the state "C Normal".
        snprintf(nDoor->mState, sizeof(nDoor->mState), "C %s", tLock);
        // Doors and sounds are all listed as "X" and can only be walked, while patrols and
        // locations are listed under names of their own.
        mMap.mDoors->AddElementAsTail("X", nDoor);
        return;
    }

    if (!strcasecmp(rType, "PatrolNode")) {
        const char* rIdentity = PropertyValue(rProperties, "PathIdentity");
        if (!rIdentity) {
            DebugManager::ForcePrint("Error, node %s has no path identity.\n", rName);
            return;
        }
        // The index starts at the fifth character, and at least two characters must stand there:
        // Node07 gives 7, but Node7 is refused.
        if (strlen(rName) < 6) {
            DebugManager::ForcePrint("Erroneous name for node %s, no index found.\n", rName);
            return;
        }
        const int tIndex = atoi(rName + 4);
        // The index is used directly in mNodes, so this test has to come before the path is looked
        // up or created.
        if (tIndex < 0 || tIndex >= TextLevelPatrolDataPack::cxMostNodes) {
            DebugManager::ForcePrint("Error, node index %i from %s is out of range.\n", tIndex, rName);
            return;
        }
        char tIdentity[80];
        // Both the lookup and the insert use this cut copy, so nodes that share a very long
        // identity still meet in one path.
        CopyCut(tIdentity, sizeof(tIdentity), rIdentity);
        TextLevelPatrolDataPack* rPath = static_cast<TextLevelPatrolDataPack*>(mMap.mPatrols->GetElementByName(tIdentity));
        if (!rPath) {
            rPath = NewRecord<TextLevelPatrolDataPack>();
            if (!rPath) return;
            rPath->Initialize();
            mMap.mPatrols->AddElementAsTail(tIdentity, rPath);
        }
        // The count is the highest index plus one, not the number of nodes stored. Nodes 0 and 3
        // alone give 4, with slots 1 and 2 still cxUnfilled.
        if (tIndex + 1 > rPath->mNodeCount) rPath->mNodeCount = tIndex + 1;
        rPath->mNodes[tIndex][0] = tX;
        rPath->mNodes[tIndex][1] = tY;
        rPath->mNodes[tIndex][2] = tZ;
        for (int i = 0; i < tCount; i++) {
            const char* rKey = rProperties->mKeys[i] ? rProperties->mKeys[i] : "";
            if (!strcasecmp(rKey, "EnemyIdentity")) CopyCut(rPath->mEnemyIdentity, sizeof(rPath->mEnemyIdentity), rProperties->mValues[i]);
            else if (!strcasecmp(rKey, "EnemyType")) CopyCut(rPath->mEnemyType, sizeof(rPath->mEnemyType), rProperties->mValues[i]);
        }
        return;
    }

    if (!strcasecmp(rType, "Location")) {
        TextLevelLocationPack* nLocation = NewRecord<TextLevelLocationPack>();
        if (!nLocation) return;
        nLocation->mX = tX;
        nLocation->mY = tY;
        nLocation->mZ = tZ;
        CopyCut(nLocation->mName, sizeof(nLocation->mName), rName);
        mMap.mLocations->AddElementAsTail(nLocation->mName, nLocation);
        return;
    }

    DebugManager::ForcePrint("Warning: Unhandled object type %s - %i %i %i\n", rType, tX, tY, tZ);
}

// Searches from the head, so if a floor number was parsed twice the earlier record is returned.
// The result is null when no record has that number.
TextLevZLevel* TextLevel::GetZLevel(int pFloor) const
{
    for (BirchLinkedListEntry* rEntry = mMap.mFloors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        TextLevZLevel* rFloor = static_cast<TextLevZLevel*>(rEntry->rData);
        if (rFloor && rFloor->mFloor == pFloor) return rFloor;
    }
    return nullptr;
}

// Parsing only ever adds to these four lists, so entries of several floors pile up until this
// call. The list objects stay for the next parse, and rooms, floors and extents are not touched.
void TextLevel::CleanUpTempStructures()
{
    mMap.mDoors->ClearList();
    mMap.mRoomSounds->ClearList();
    mMap.mPatrols->ClearList();
    mMap.mLocations->ClearList();
}
