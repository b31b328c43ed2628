// Map objects of the adventure level: turning the object layer into doors, chests,
// exits and the rest, the script adders, the lookups and the changes scripts make.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/AdventureLight.h"
#include "adventure/field/ClimbablePackage.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExaminePackage.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/InflectionPackage.h"
#include "adventure/field/InvisZonePackage.h"
#include "adventure/field/PositionPackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/SpawnPackage.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/field/TriggerPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "world/entities/EntityManager.h"
#include "world/entities/RootEntity.h"
#include "world/tilemaps/ObjectInfoPack.h"
#include "world/tilemaps/PropertiesPack.h"
#include "world/tilemaps/TileLayer.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
constexpr char cxCatalystPrefix[] = "CATALYST|";
constexpr size_t cxCatalystPrefixLen = sizeof(cxCatalystPrefix) - 1;

// Gives null when there is no library. Callers store the result unchecked, so a picture field may
// be null and whatever uses it has to allow for that.
BirchBitmap* LookUpImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetBitmap(pPath);
}

// Which list to give back to the garbage queue with which deleter.
void DiscardLater(void* pRecord, DeletionFunctionPtr pDeleter)
{
    // The record is queued and not deleted here, so a pointer still held by the code that asked
    // for the removal does not dangle at once.
    MemoryManager::AddGarbage(pRecord, pDeleter);
}

// Uses malloc and Initialize in place of new, so no constructor runs: Initialize has to set each
// field the record relies on. Such records are released with free, as the exit branch of
// HandleObject does, and must not be passed to delete.
template <typename T> T* NewRecord()
{
    T* nRecord = static_cast<T*>(malloc(sizeof(T)));
    if (nRecord) nRecord->Initialize();
    return nRecord;
}

// A record that starts as a box: exits, inflections, climbables, chargers, examinables.
template <typename T> T* NewBoxRecord(int pX, int pY, int pW, int pH)
{
    T* nRecord = NewRecord<T>();
    if (!nRecord) return nullptr;
    nRecord->mX = pX;
    nRecord->mY = pY;
    nRecord->mW = pW;
    nRecord->mH = pH;
    return nRecord;
}

// A whole number from a map object's property. Text past the int range is held at the
// range's end, and text that is no number reads 0.
int PropertyInt(const char* pText)
{
    // The parse is done in long long, so a value such as 3000000000 is still intact when it is
    // compared with the int limits and comes out as 2147483647. Trailing text is ignored: "12px"
    // reads 12.
    const long long tValue = pText ? strtoll(pText, nullptr, 10) : 0;
    return tValue > INT_MAX ? INT_MAX : (tValue < INT_MIN ? INT_MIN : static_cast<int>(tValue));
}

// A number from a map object's property; the default when it is not a finite number.
float PropertyFloat(const char* pText, float pDefault)
{
    // Text with no leading number makes strtof return 0, which is finite, so it reads 0 and not
    // the default. The default is used for a null pointer and for "nan", "inf" or a value too
    // large for a float.
    const float tValue = pText ? strtof(pText, nullptr) : pDefault;
    return std::isfinite(tValue) ? tValue : pDefault;
}

// A box's far edge: a script may place a box whose edge lies past the int range, and
// such an edge is held at the range's end.
int SumOfEdge(int pStart, int pSize)
{
    // Added in 64 bits because signed int overflow is undefined. A start of 2147483600 with a size
    // of 100 gives 2147483700, which is then held at 2147483647.
    const int64_t tEdge = static_cast<int64_t>(pStart) + pSize;
    return tEdge > INT_MAX ? INT_MAX : (tEdge < INT_MIN ? INT_MIN : static_cast<int>(tEdge));
}

// Allocated with malloc like the other records, then assigned a default value so that no field is
// left unset before SetWH fills in the box. The caller passes it to a list, or gets null when
// memory runs out.
TwoDimensionReal* NewRectangle(float pX, float pY, float pW, float pH)
{
    TwoDimensionReal* nRect = static_cast<TwoDimensionReal*>(malloc(sizeof(TwoDimensionReal)));
    if (!nRect) return nullptr;
    *nRect = TwoDimensionReal();
    nRect->SetWH(pX, pY, pW, pH);
    return nRect;
}

// Contents beginning with "CATALYST|" in any letter case count as a catalyst, and the kind is
// whatever follows the ninth character. Null contents, as in a chest without that property, are
// not a catalyst.
bool StartsWithCatalyst(const char* pContents)
{
    return pContents && !strncasecmp(pContents, cxCatalystPrefix, cxCatalystPrefixLen);
}
} // namespace

int AdventureLevel::TruncateMapCoordinate(float pValue)
{
    // Truncating NaN or a float outside int range is undefined; such objects are put
    // where nothing on a map can reach them.
    if (!std::isfinite(pValue) || pValue >= 2147483648.0f || pValue < -2147483648.0f) return cxOffMapCoordinate;
    // The cast drops the fraction toward zero, so 31.9 becomes 31 and -0.5 becomes 0.
    return static_cast<int>(pValue);
}

// Copies text into a fixed field and reports when it does not fit, naming the field and the object
// so the map can be corrected. A null source is copied as an empty string, so the field is
// terminated whenever it has any room.
void AdventureLevel::CopyField(char* pDest, size_t pSize, const char* pSource, const char* pField, const char* pOwner)
{
    if (!pDest || pSize == 0) return;
    if (!pSource) pSource = "";
    const size_t tLength = strlen(pSource);
    // The terminator needs one place, so a length equal to the size is already too long: a field
    // of 8 holds 7 characters, and an 8 character text is reported and cut to 7.
    if (tLength >= pSize) {
        DebugManager::ForcePrint("AdventureLevel: %s of %s has %i characters, cut to %i.\n", pField,
                                 pOwner ? pOwner : "object", static_cast<int>(tLength), static_cast<int>(pSize - 1));
    }
    CopyBounded(pDest, pSize, pSource);
}

// Walks the object layer in list order. That order matters: doors get their line slots from it,
// and a later PlayerStart or ambient light replaces an earlier one.
void AdventureLevel::ParseObjectData()
{
    if (!mObjectData) return;
    for (BirchLinkedListEntry* rNode = mObjectData->GetHeadEntry(); rNode; rNode = rNode->rNext) {
        HandleObject(static_cast<ObjectInfoPack*>(rNode->rData));
    }
}

// Picks a branch by the object's type, ignoring case. Most branches build a record, fill it from
// the properties and append it to the matching list, which then holds it. If a record cannot be
// allocated the object is dropped without a message, while an unknown type is printed. Properties
// with unknown keys are skipped.
void AdventureLevel::HandleObject(ObjectInfoPack* pObject)
{
    if (!pObject) return;
    const char* tType = pObject->mType ? pObject->mType : "";
    const char* tName = pObject->mName ? pObject->mName : "";
    const PropertiesPack* rProps = pObject->mProperties;
    // The count is 0 unless both tables exist, so the property loops never run with a null rProps.
    // The two lambdas below depend on this, since they index the tables without a check of their
    // own.
    const int tPropCount = rProps && rProps->mKeys && rProps->mValues ? rProps->mCount : 0;
    const int tX = TruncateMapCoordinate(pObject->mX);
    const int tY = TruncateMapCoordinate(pObject->mY);
    const int tW = TruncateMapCoordinate(pObject->mWidth);
    const int tH = TruncateMapCoordinate(pObject->mHeight);
    // Doors and chests stand on the object's bottom tile.
    const int tBottomTileY = TruncateMapCoordinate(pObject->mY + pObject->mHeight - TileLayer::cxSizePerTile);
    // A null key or value reads as an empty string, because strcasecmp must not be given null.
    auto tKey = [&](int i) -> const char* { return rProps->mKeys[i] ? rProps->mKeys[i] : ""; };
    auto tValue = [&](int i) -> const char* { return rProps->mValues[i] ? rProps->mValues[i] : ""; };

    if (!strcasecmp(tType, "Chest")) {
        DoorPackage* nChest = DoorPackage::Create();
        if (!nChest) return;
        nChest->mX = tX;
        nChest->mY = tBottomTileY;
        bool tIsFuture = false;
        // The ordinary pictures are set first, so a chest without properties is complete. The loop
        // may swap them for the future set.
        nChest->rClosedImage = LookUpImage("Root/Images/Sprites/Objects/ChestC");
        nChest->rOpenImage = LookUpImage("Root/Images/Sprites/Objects/ChestO");
        for (int i = 0; i < tPropCount; i++) {
            if (!strcasecmp(tKey(i), "ScriptLocked")) nChest->mIsScriptLocked = true;
            else if (!strcasecmp(tKey(i), "Examine")) ResetString(nChest->mExamineScript, tValue(i));
            else if (!strcasecmp(tKey(i), "Contents")) ResetString(nChest->mContents, tValue(i));
            else if (!strcasecmp(tKey(i), "Depth")) nChest->mDepth = PropertyInt(tValue(i));
            else if (!strcasecmp(tKey(i), "IsFuture")) {
                tIsFuture = true;
                nChest->rClosedImage = LookUpImage("Root/Images/Sprites/Objects/ChestFC");
                nChest->rOpenImage = LookUpImage("Root/Images/Sprites/Objects/ChestFO");
            }
        }
        // Checked after the loop, because Contents and IsFuture may come in either order and the
        // catalyst picture depends on both.
        if (StartsWithCatalyst(nChest->mContents)) {
            nChest->rClosedImage = LookUpImage(tIsFuture ? "Root/Images/Sprites/Objects/ChestFBC" : "Root/Images/Sprites/Objects/ChestBC");
            nChest->rOpenImage = LookUpImage(tIsFuture ? "Root/Images/Sprites/Objects/ChestFBO" : "Root/Images/Sprites/Objects/ChestBO");
            static const char* const cxKinds[cxCatalystKinds] = { "Health", "Attack", "Initiative", "Dodge", "Accuracy", "Movement" };
            // Tallies the catalyst by kind: "CATALYST|Attack" leaves "Attack" after the prefix,
            // which matches entry 1 and raises xCountCatalyst[1]. The index is the position in
            // cxKinds, so reordering the names would change what each counter means. An unknown
            // kind keeps the catalyst pictures but is not counted.
            for (int k = 0; k < cxCatalystKinds; k++) {
                if (!strcasecmp(nChest->mContents + cxCatalystPrefixLen, cxKinds[k])) xCountCatalyst[k]++;
            }
        }
        mChestList->AddElementAsTail(tName, nChest, &DoorPackage::DeleteThis);
    } else if (!strcasecmp(tType, "Door")) {
        DoorPackage* nDoor = DoorPackage::Create();
        if (!nDoor) return;
        nDoor->mX = tX;
        nDoor->mY = tBottomTileY;
        nDoor->rClosedImage = LookUpImage("Root/Images/Sprites/Objects/DoorNS");
        // Properties are applied in map order, so when two of them set the same picture the later
        // one stays.
        for (int i = 0; i < tPropCount; i++) ApplyDoorProperty(nDoor, tKey(i), tValue(i));
        // Read before the append, so the first door gets 0, the second 1, and so on. OpenDoor,
        // CloseDoor and RemoveObject use this number to find the door's collision lines, so it is
        // kept in the record and not worked out again from the list position, which shifts when a
        // door is removed.
        nDoor->mLineSlot = mDoorList->GetListSize();
        mDoorList->AddElementAsTail(tName, nDoor, &DoorPackage::DeleteThis);
    } else if (!strcasecmp(tType, "PlayerStart")) {
        // The start is kept in tiles, with its fraction, while most records here keep pixels. A
        // map with several starts uses the last one in the layer.
        mPlayerStartX = pObject->mX / TileLayer::cxSizePerTile;
        mPlayerStartY = pObject->mY / TileLayer::cxSizePerTile;
    } else if (!strcasecmp(tType, "Examinable")) {
        bool tIsNotNorth = false;
        // The texts are collected first because the choice between a plain examinable and a
        // transition is made only after all the properties have been read.
        char tRoom[ExaminePackage::cxNameLen] = {};
        char tLocation[ExaminePackage::cxNameLen] = {};
        char tSound[ExaminePackage::cxNameLen] = {};
        for (int i = 0; i < tPropCount; i++) {
            if (!strcasecmp(tKey(i), "NotNorth")) tIsNotNorth = true;
            else if (!strcasecmp(tKey(i), "TransitionRoom")) CopyField(tRoom, sizeof(tRoom), tValue(i), "TransitionRoom", tName);
            else if (!strcasecmp(tKey(i), "TransitionLocation")) CopyField(tLocation, sizeof(tLocation), tValue(i), "TransitionLocation", tName);
            else if (!strcasecmp(tKey(i), "TransitionSound")) CopyField(tSound, sizeof(tSound), tValue(i), "TransitionSound", tName);
        }
        // One filled text is enough to make this a transition. The other two are passed as empty
        // strings, not null, so AddExaminableTransition still sets its transition flag.
        if (tRoom[0] || tLocation[0] || tSound[0]) AddExaminableTransition(tName, tX, tY, tW, tH, tIsNotNorth, tRoom, tLocation, tSound);
        else AddExaminable(tX, tY, tW, tH, tIsNotNorth, tName);
    } else if (!strcasecmp(tType, "Charger")) {
        AddCharger(tX, tY, tW, tH);
    } else if (!strcasecmp(tType, "Exit") || !strcasecmp(tType, "Staircase")) {
        // Exits and staircases share one record and one list. The flag decides which properties
        // are read: a staircase takes StairDest and Direction, a plain exit takes ExitDest and
        // Depth.
        const bool tIsStaircase = !strcasecmp(tType, "Staircase");
        ExitPackage* nExit = NewBoxRecord<ExitPackage>(tX, tY, tW, tH);
        if (!nExit) return;
        nExit->mIsStaircase = tIsStaircase;
        for (int i = 0; i < tPropCount; i++) {
            if (!strcasecmp(tKey(i), "MapDest")) {
                // "None" marks an exit that leads nowhere, and it is left out altogether. The
                // record is not on a list yet, so it has to be freed here before returning.
                if (!strcasecmp(tValue(i), "None")) {
                    free(nExit);
                    return;
                }
                CopyField(nExit->mMapDestination, sizeof(nExit->mMapDestination), tValue(i), "MapDest", tName);
            } else if (!tIsStaircase && !strcasecmp(tKey(i), "ExitDest")) {
                CopyField(nExit->mExitDestination, sizeof(nExit->mExitDestination), tValue(i), "ExitDest", tName);
            } else if (!tIsStaircase && !strcasecmp(tKey(i), "Depth")) {
                nExit->mDepth = PropertyInt(tValue(i));
            } else if (tIsStaircase && !strcasecmp(tKey(i), "StairDest")) {
                // Goes into the same field as ExitDest, so code that follows an exit need not know
                // which kind it is.
                CopyField(nExit->mExitDestination, sizeof(nExit->mExitDestination), tValue(i), "StairDest", tName);
            } else if (tIsStaircase && !strcasecmp(tKey(i), "Direction")) {
                // The property's text becomes the end of the picture's path, so a Direction of
                // "NE" looks for "StairNE". The path string is allocated and is freed once the
                // lookup is done.
                char* tPath = InitializeString("Root/Images/Sprites/Objects/Stair%s", tValue(i));
                nExit->rStaircaseImage = tPath ? LookUpImage(tPath) : nullptr;
                free(tPath);
            }
        }
        mExitList->AddElementAsTail(tName, nExit);
    } else if (!strcasecmp(tType, "SavePoint")) {
        SavePointPackage* nSave = NewRecord<SavePointPackage>();
        if (!nSave) return;
        nSave->mX = tX;
        nSave->mY = tY;
        // Only the paths are chosen inside the loop, and the pictures are looked up once
        // afterwards, since two properties together decide the final set.
        const char* tUnlit = "Root/Images/Sprites/Objects/FireUnlit";
        const char* tLitA = "Root/Images/Sprites/Objects/FireLit0";
        const char* tLitB = "Root/Images/Sprites/Objects/FireLit1";
        for (int i = 0; i < tPropCount; i++) {
            if (!strcasecmp(tKey(i), "IsSpace")) {
                nSave->mIsSpace = true;
                // IsSpace and IsBench may come in either order, so each checks the other's flag.
                // IsSpace first picks the coil and IsBench then changes it to the metal bench;
                // IsBench first picks the wooden one and IsSpace then makes it metal. A bench uses
                // one picture for both the lit and unlit states.
                if (nSave->mIsBench) {
                    tUnlit = tLitA = tLitB = "Root/Images/Sprites/Objects/BenchMetal";
                } else {
                    tUnlit = "Root/Images/Sprites/Objects/CoilUnlit";
                    tLitA = "Root/Images/Sprites/Objects/CoilLit0";
                    tLitB = "Root/Images/Sprites/Objects/CoilLit1";
                }
            } else if (!strcasecmp(tKey(i), "IsBench")) {
                nSave->mIsBench = true;
                tUnlit = tLitA = tLitB = nSave->mIsSpace ? "Root/Images/Sprites/Objects/BenchMetal" : "Root/Images/Sprites/Objects/BenchWood";
            }
        }
        nSave->rUnlitImage = LookUpImage(tUnlit);
        nSave->rLitImageA = LookUpImage(tLitA);
        nSave->rLitImageB = LookUpImage(tLitB);
        mSavePointList->AddElementAsTail("X", nSave);
    } else if (!strcasecmp(tType, "Trigger")) {
        TriggerPackage* nTrigger = NewRecord<TriggerPackage>();
        if (!nTrigger) return;
        // Uses the object's own float values and not the truncated ones, so a trigger keeps any
        // fraction drawn in the map.
        nTrigger->mDimensions.SetWH(pObject->mX, pObject->mY, pObject->mWidth, pObject->mHeight);
        CopyField(nTrigger->mTriggerName, sizeof(nTrigger->mTriggerName), tName, "Trigger name", tName);
        mTriggerList->AddElementAsTail(tName, nTrigger);
    } else if (!strcasecmp(tType, "Enemy")) {
        SpawnPackage* nSpawn = NewRecord<SpawnPackage>();
        if (!nSpawn) return;
        // Set before the properties are read, because AppendIgnoreName prints this name when the
        // ignore list is full.
        CopyField(nSpawn->mName, sizeof(nSpawn->mName), tName, "Enemy name", tName);
        nSpawn->mDimensions.SetWH(pObject->mX, pObject->mY, pObject->mWidth, pObject->mHeight);
        for (int i = 0; i < tPropCount; i++) {
            // Most keys must match in full, but anything beginning with "Ignore" matches, so one
            // enemy can carry Ignore0, Ignore1 and so on, each adding a name. Fast, Relentless and
            // Never Pauses count by being present, and their value is not read.
            const char* rKey = tKey(i);
            if (!strcasecmp(rKey, "Party")) CopyField(nSpawn->mParty, sizeof(nSpawn->mParty), tValue(i), "Party", tName);
            else if (!strcasecmp(rKey, "Appearance")) CopyField(nSpawn->mAppearance, sizeof(nSpawn->mAppearance), tValue(i), "Appearance", tName);
            else if (!strcasecmp(rKey, "Scene")) CopyField(nSpawn->mScene, sizeof(nSpawn->mScene), tValue(i), "Scene", tName);
            else if (!strncasecmp(rKey, "Ignore", 6)) AppendIgnoreName(nSpawn, tValue(i));
            else if (!strcasecmp(rKey, "Depth")) nSpawn->mDepth = PropertyInt(tValue(i));
            else if (!strcasecmp(rKey, "Toughness")) nSpawn->mToughness = PropertyInt(tValue(i));
            else if (!strcasecmp(rKey, "PatrolPath")) CopyField(nSpawn->mPatrolPath, sizeof(nSpawn->mPatrolPath), tValue(i), "PatrolPath", tName);
            else if (!strcasecmp(rKey, "Fast")) nSpawn->mIsFast = true;
            else if (!strcasecmp(rKey, "Relentless")) nSpawn->mIsRelentless = true;
            else if (!strcasecmp(rKey, "Never Pauses")) nSpawn->mNeverPauses = true;
            else if (!strcasecmp(rKey, "Follow")) CopyField(nSpawn->mFollow, sizeof(nSpawn->mFollow), tValue(i), "Follow", tName);
        }
        CopyField(nSpawn->mSpawnName, sizeof(nSpawn->mSpawnName), tName, "Spawn name", tName);
        RegisterEnemyPack(nSpawn);
    } else if (!strcasecmp(tType, "Location")) {
        if (TwoDimensionReal* nRect = NewRectangle(pObject->mX, pObject->mY, pObject->mWidth, pObject->mHeight)) {
            mLocationList->AddElementAsTail(tName, nRect);
        }
    } else if (!strcasecmp(tType, "Switch")) {
        // A switch borrows the door record: the closed picture shows it down and the open picture
        // shows it up, and SetSwitchState writes mIsOpened to match.
        DoorPackage* nSwitch = DoorPackage::Create();
        if (!nSwitch) return;
        nSwitch->mX = tX;
        nSwitch->mY = tY;
        nSwitch->rClosedImage = LookUpImage("Root/Images/Sprites/Objects/SwitchDn");
        nSwitch->rOpenImage = LookUpImage("Root/Images/Sprites/Objects/SwitchUp");
        mSwitchList->AddElementAsTail(tName, nSwitch, &DoorPackage::DeleteThis);
    } else if (!strcasecmp(tType, "CollisionInflection")) {
        InflectionPackage* nInflection = NewBoxRecord<InflectionPackage>(tX, tY, tW, tH);
        if (!nInflection) return;
        // Either depth may be missing, in which case the value from Initialize stays.
        for (int i = 0; i < tPropCount; i++) {
            if (!strcasecmp(tKey(i), "LowerDepth")) nInflection->mLowerDepth = PropertyInt(tValue(i));
            else if (!strcasecmp(tKey(i), "UpperDepth")) nInflection->mUpperDepth = PropertyInt(tValue(i));
        }
        mInflectionList->AddElementAsTail(tName, nInflection);
    } else if (!strcasecmp(tType, "Climbable")) {
        ClimbablePackage* nClimb = NewBoxRecord<ClimbablePackage>(tX, tY, tW, tH);
        if (!nClimb) return;
        // AlwaysActive works by being present, but IsRope is judged by its value: "True" clears
        // mIsLadder, and any other text, even an empty one, sets it.
        for (int i = 0; i < tPropCount; i++) {
            if (!strcasecmp(tKey(i), "AlwaysActive")) nClimb->mIsActive = true;
            else if (!strcasecmp(tKey(i), "IsRope")) nClimb->mIsLadder = strcasecmp(tValue(i), "True") != 0;
            else if (!strcasecmp(tKey(i), "LowerDepth")) nClimb->mLowerDepth = PropertyInt(tValue(i));
            else if (!strcasecmp(tKey(i), "UpperDepth")) nClimb->mUpperDepth = PropertyInt(tValue(i));
        }
        mClimbableList->AddElementAsTail(tName, nClimb);
    } else if (!strcasecmp(tType, "PatrolNode")) {
        if (TwoDimensionReal* nRect = NewRectangle(pObject->mX, pObject->mY, pObject->mWidth, pObject->mHeight)) {
            mPatrolNodeList->AddElementAsTail(tName, nRect);
        }
    } else if (!strcasecmp(tType, "CameraZone")) {
        AddCameraZone(pObject->mX, pObject->mY, pObject->mWidth, pObject->mHeight);
    } else if (!strcasecmp(tType, "InvisZone")) {
        InvisZonePackage* nZone = NewRecord<InvisZonePackage>();
        if (!nZone) return;
        nZone->mDimensions.SetWH(pObject->mX, pObject->mY, pObject->mWidth, pObject->mHeight);
        mInvisZoneList->AddElementAsTail("X", nZone);
    } else if (!strcasecmp(tType, "Light")) {
        // Lights are handled apart because an ambient one makes no record and only sets the
        // level's own light colour.
        HandleLightObject(pObject);
    } else if (!strcasecmp(tType, "Position")) {
        PositionPackage* nPosition = NewRecord<PositionPackage>();
        if (!nPosition) return;
        nPosition->mX = tX;
        nPosition->mY = tY;
        // Facing is stored as an even number clockwise from Up at 0 to Left at 6. A word outside
        // the four leaves the facing from Initialize. The flags EightDir, TwoDir, AutoWander,
        // AutofireDialogue and NoClip count by being present, and NoClip is the one that turns a
        // setting off.
        for (int i = 0; i < tPropCount; i++) {
            const char* rKey = tKey(i);
            if (!strcasecmp(rKey, "Depth")) nPosition->mDepth = PropertyInt(tValue(i));
            else if (!strcasecmp(rKey, "Facing")) {
                if (!strcasecmp(tValue(i), "Up")) nPosition->mFacing = 0;
                else if (!strcasecmp(tValue(i), "Right")) nPosition->mFacing = 2;
                else if (!strcasecmp(tValue(i), "Down")) nPosition->mFacing = 4;
                else if (!strcasecmp(tValue(i), "Left")) nPosition->mFacing = 6;
            } else if (!strcasecmp(rKey, "Dialogue")) CopyField(nPosition->mDialogue, sizeof(nPosition->mDialogue), tValue(i), "Dialogue", tName);
            else if (!strcasecmp(rKey, "Sprite")) CopyField(nPosition->mSprite, sizeof(nPosition->mSprite), tValue(i), "Sprite", tName);
            else if (!strcasecmp(rKey, "EightDir")) nPosition->mIsEightDirectional = true;
            else if (!strcasecmp(rKey, "TwoDir")) nPosition->mIsTwoDirectional = true;
            else if (!strcasecmp(rKey, "AutoWander")) nPosition->mAutoWander = true;
            else if (!strcasecmp(rKey, "AutofireDialogue")) nPosition->mAutofireDialogue = true;
            else if (!strcasecmp(rKey, "NoClip")) nPosition->mClips = false;
        }
        mPositionList->AddElementAsTail(tName, nPosition);
    } else {
        DebugManager::ForcePrint("Object Error: Unable to resolve type %s\n", tType);
    }
}

// Applies one property to a door. IsEW is tried first, then the table of looks, then the remaining
// settings, and the first match ends the search. A look sets pictures and may set flags but never
// clears a flag, so flags from an earlier look stay when a later one replaces the pictures.
void AdventureLevel::ApplyDoorProperty(DoorPackage* pDoor, const char* pKey, const char* pValue)
{
    struct DoorLook
    {
        const char* mKey;
        const char* mClosed;
        const char* mOpen; // null: not drawn while open
        bool mIsAutomatic;
        bool mIsWide;
        bool mIsSpaceEW;
    };
    static const DoorLook cxLooks[] = {
        { "IsDungeon", "Root/Images/Sprites/Objects/DoorNSDungeonC", "Root/Images/Sprites/Objects/DoorNSDungeonO", false, false, false },
        { "IsDungeonVine", "Root/Images/Sprites/Objects/DoorNSDungeonCV", "Root/Images/Sprites/Objects/DoorNSDungeonOV", false, false, false },
        { "IsSilver", "Root/Images/Sprites/Objects/DoorNSSilverC", "Root/Images/Sprites/Objects/DoorNSSilverO", false, false, false },
        { "IsSpooky", "Root/Images/Sprites/Objects/DoorNSSpooky", nullptr, false, false, false },
        { "IsSpace", "Root/Images/Sprites/Objects/DoorNSRegulusC", "Root/Images/Sprites/Objects/DoorNSRegulusO", true, false, false },
        { "IsFlashback", "Root/Images/Sprites/Objects/DoorEWRegulusFC", "Root/Images/Sprites/Objects/DoorEWRegulusFO", false, false, false },
        { "IsSpaceEW", "Root/Images/Sprites/Objects/DoorEWRegulusC", nullptr, true, false, true },
        { "IsSpaceWide", "Root/Images/Sprites/Objects/DoorNSRegulusWC", "Root/Images/Sprites/Objects/DoorNSRegulusWO", true, true, false },
    };
    if (!pDoor || !pKey) return;
    if (!pValue) pValue = "";
    // Kept out of the table because it changes the closed picture alone, whereas a table entry
    // also writes the open picture, even if only with null.
    if (!strcasecmp(pKey, "IsEW")) {
        pDoor->rClosedImage = LookUpImage("Root/Images/Sprites/Objects/DoorEW");
        return;
    }
    for (const DoorLook& rLook : cxLooks) {
        // strcasecmp returns 0 on a match, so a nonzero result means this is another look and the
        // search goes on.
        if (strcasecmp(pKey, rLook.mKey)) continue;
        pDoor->rClosedImage = LookUpImage(rLook.mClosed);
        pDoor->rOpenImage = rLook.mOpen ? LookUpImage(rLook.mOpen) : nullptr;
        if (rLook.mIsAutomatic) pDoor->mIsAutomatic = true;
        if (rLook.mIsWide) pDoor->mIsWide = true;
        if (rLook.mIsSpaceEW) pDoor->mIsSpaceDoorEW = true;
        return;
    }
    if (!strcasecmp(pKey, "ScriptLocked")) pDoor->mIsScriptLocked = true;
    else if (!strcasecmp(pKey, "Examine")) ResetString(pDoor->mExamineScript, pValue);
    else if (!strcasecmp(pKey, "LevelTransition")) ResetString(pDoor->mLevelTransition, pValue);
    else if (!strcasecmp(pKey, "LevelTransitionExit")) ResetString(pDoor->mLevelTransitionExit, pValue);
    else if (!strcasecmp(pKey, "Depth")) pDoor->mDepth = PropertyInt(pValue);
}

// Adds a name followed by '|' to the spawn's list, so "Wolf" and then "Bat" give "Wolf|Bat|". The
// list must already be a terminated string, because strlen finds the place to write.
void AdventureLevel::AppendIgnoreName(SpawnPackage* pSpawn, const char* pName)
{
    if (!pSpawn || !pName) return;
    const size_t tUsed = strlen(pSpawn->mIgnoreList);
    const size_t tNeed = strlen(pName) + 1;
    // tNeed counts the name and its '|', and the terminator takes one place more, so the sum has
    // to stay below the size. With 10 characters used in a field of 16, a 4 letter name needs 5
    // and fits with the terminator at index 15; a 5 letter name does not.
    if (tUsed + tNeed >= sizeof(pSpawn->mIgnoreList)) {
        // A name cut in half would ignore somebody else; the whole name is left out.
        DebugManager::ForcePrint("AdventureLevel: ignore list of %s is full, %s left out.\n", pSpawn->mName, pName);
        return;
    }
    memcpy(pSpawn->mIgnoreList + tUsed, pName, tNeed - 1);
    pSpawn->mIgnoreList[tUsed + tNeed - 1] = '|';
    pSpawn->mIgnoreList[tUsed + tNeed] = '\0';
}

// Reads the properties into local values first, because the mode decides where they go: into the
// level's ambient colour or into a new light. HandleObject has already ruled out a null object.
// Values that are not finite leave the default of 16 for intensity or 1 for a colour.
void AdventureLevel::HandleLightObject(ObjectInfoPack* pObject)
{
    const PropertiesPack* rProps = pObject->mProperties;
    const int tPropCount = rProps && rProps->mKeys && rProps->mValues ? rProps->mCount : 0;
    enum { cxModeRadial, cxModeSquareRadial, cxModeAmbient };
    int tMode = cxModeRadial;
    float tIntensity = 16.0f;
    float tRed = 1.0f;
    float tGreen = 1.0f;
    float tBlue = 1.0f;
    for (int i = 0; i < tPropCount; i++) {
        const char* rKey = rProps->mKeys[i] ? rProps->mKeys[i] : "";
        const char* rValue = rProps->mValues[i] ? rProps->mValues[i] : "";
        if (!strcasecmp(rKey, "Mode")) {
            if (!strcasecmp(rValue, "Radial")) tMode = cxModeRadial;
            else if (!strcasecmp(rValue, "SquareRadial")) tMode = cxModeSquareRadial;
            else if (!strcasecmp(rValue, "Ambient")) tMode = cxModeAmbient;
        } else if (!strcasecmp(rKey, "Intensity")) tIntensity = PropertyFloat(rValue, tIntensity);
        else if (!strcasecmp(rKey, "ColRed")) tRed = PropertyFloat(rValue, tRed);
        else if (!strcasecmp(rKey, "ColGreen")) tGreen = PropertyFloat(rValue, tGreen);
        else if (!strcasecmp(rKey, "ColBlue")) tBlue = PropertyFloat(rValue, tBlue);
    }
    // An ambient object adds no light and its intensity is not used. Each one overwrites the
    // colour, so the last in the layer counts.
    if (tMode == cxModeAmbient) {
        mAmbientLight.r = tRed;
        mAmbientLight.g = tGreen;
        mAmbientLight.b = tBlue;
        return;
    }
    AdventureLight* nLight = new AdventureLight();
    nLight->SetName(pObject->mName);
    // A square light is placed by the object's corner and sized by its box, while a round one sits
    // at the centre: an object at 100, 40 measuring 32 by 32 puts it at 116, 56. The round light
    // takes its reach from the intensity and not from the box.
    if (tMode == cxModeSquareRadial) {
        nLight->SetPosition(pObject->mX, pObject->mY);
        nLight->SetSquareRadial(pObject->mWidth, pObject->mHeight, tIntensity);
    } else {
        nLight->SetPosition(pObject->mX + pObject->mWidth / 2.0f, pObject->mY + pObject->mHeight / 2.0f);
        nLight->SetRadial(tIntensity);
    }
    nLight->SetColor(tRed, tGreen, tBlue, 1.0f);
    RegisterLight(nLight);
}

// ---- Adders ----

void AdventureLevel::AddChest(const char* pName, int pX, int pY, bool pIsFuture, const char* pContents)
{
    // Scripts must name both the chest and its contents, otherwise nothing is added. Unlike a
    // chest from the map, this one takes its position exactly as given, without moving to a bottom
    // tile, and catalyst contents change neither its pictures nor the catalyst counts.
    if (!pName || !pContents) return;
    DoorPackage* nChest = DoorPackage::Create();
    if (!nChest) return;
    nChest->mX = pX;
    nChest->mY = pY;
    nChest->rClosedImage = LookUpImage(pIsFuture ? "Root/Images/Sprites/Objects/ChestFC" : "Root/Images/Sprites/Objects/ChestC");
    nChest->rOpenImage = LookUpImage(pIsFuture ? "Root/Images/Sprites/Objects/ChestFO" : "Root/Images/Sprites/Objects/ChestO");
    ResetString(nChest->mContents, pContents);
    mChestList->AddElementAsTail(pName, nChest, &DoorPackage::DeleteThis);
}

// Reuses the examinable's record for its box alone. The list entry has the fixed name "X", so a
// charger cannot be looked up by its own name.
void AdventureLevel::AddCharger(int pX, int pY, int pW, int pH)
{
    ExaminePackage* nCharger = NewBoxRecord<ExaminePackage>(pX, pY, pW, pH);
    if (!nCharger) return;
    mChargerList->AddElementAsTail("X", nCharger);
}

void AdventureLevel::AddExaminable(int pX, int pY, const char* pName)
{
    // The short form makes a box of one by one pixel, not one tile.
    AddExaminable(pX, pY, 1, 1, false, pName);
}

void AdventureLevel::AddExaminable(int pX, int pY, int pW, int pH, bool pIsNotNorth, const char* pName)
{
    if (!pName) return;
    ExaminePackage* nExamine = NewBoxRecord<ExaminePackage>(pX, pY, pW, pH);
    if (!nExamine) return;
    nExamine->mIsNotNorth = pIsNotNorth;
    mExaminableList->AddElementAsTail(pName, nExamine);
}

void AdventureLevel::AddExaminableTransition(const char* pName, int pX, int pY, int pW, int pH, bool pIsNotNorth,
                                             const char* pRoom, const char* pLocation, const char* pSound)
{
    if (!pName) return;
    ExaminePackage* nExamine = NewBoxRecord<ExaminePackage>(pX, pY, pW, pH);
    if (!nExamine) return;
    nExamine->mIsNotNorth = pIsNotNorth;
    // All three texts must be given, though they may be empty. If one is null the object is still
    // added, but as a plain examinable.
    if (pRoom && pLocation && pSound) {
        nExamine->mIsTransition = true;
        CopyField(nExamine->mTransitionRoom, sizeof(nExamine->mTransitionRoom), pRoom, "TransitionRoom", pName);
        CopyField(nExamine->mTransitionLocation, sizeof(nExamine->mTransitionLocation), pLocation, "TransitionLocation", pName);
        CopyField(nExamine->mTransitionSound, sizeof(nExamine->mTransitionSound), pSound, "TransitionSound", pName);
    }
    mExaminableList->AddElementAsTail(pName, nExamine);
}

void AdventureLevel::AddPatrolNode(const char* pName, int pX, int pY, int pW, int pH)
{
    if (!pName) return;
    if (TwoDimensionReal* nRect = NewRectangle(static_cast<float>(pX), static_cast<float>(pY), static_cast<float>(pW), static_cast<float>(pH))) {
        mPatrolNodeList->AddElementAsTail(pName, nRect);
    }
}

// The script's counterpart of the Enemy branch in HandleObject. All the texts are required, and an
// empty string is the way to leave one out. The box is fixed at 16 by 16, and the ignore list,
// depth and movement flags keep the values from Initialize.
void AdventureLevel::AddEnemy(const char* pName, int pX, int pY, const char* pParty, const char* pAppearance,
                              const char* pScene, int pToughness, const char* pPatrolPath, const char* pFollow)
{
    if (!pName || !pParty || !pAppearance || !pScene || !pPatrolPath || !pFollow) return;
    SpawnPackage* nSpawn = NewRecord<SpawnPackage>();
    if (!nSpawn) return;
    CopyField(nSpawn->mName, sizeof(nSpawn->mName), pName, "Enemy name", pName);
    nSpawn->mDimensions.SetWH(static_cast<float>(pX), static_cast<float>(pY), 16.0f, 16.0f);
    CopyField(nSpawn->mParty, sizeof(nSpawn->mParty), pParty, "Party", pName);
    CopyField(nSpawn->mAppearance, sizeof(nSpawn->mAppearance), pAppearance, "Appearance", pName);
    CopyField(nSpawn->mScene, sizeof(nSpawn->mScene), pScene, "Scene", pName);
    nSpawn->mToughness = pToughness;
    // Set only for enemies added here; the map's own spawns leave it as Initialize made it.
    nSpawn->mDontReface = true;
    CopyField(nSpawn->mPatrolPath, sizeof(nSpawn->mPatrolPath), pPatrolPath, "PatrolPath", pName);
    CopyField(nSpawn->mFollow, sizeof(nSpawn->mFollow), pFollow, "Follow", pName);
    CopyField(nSpawn->mSpawnName, sizeof(nSpawn->mSpawnName), pName, "Spawn name", pName);
    RegisterEnemyPack(nSpawn);
}

// Takes over the record. It is listed under the fixed name "X", so spawns must be told apart by
// the names inside the record.
void AdventureLevel::RegisterEnemyPack(SpawnPackage* pPack)
{
    if (!pPack) return;
    mSpawnList->AddElementAsTail("X", pPack);
}

void AdventureLevel::RegisterStaircase(const char* pName, float pX, float pY, float pW, float pH, const char* pDirection,
                                       const char* pExitDestination, const char* pMapDestination)
{
    if (!pName || !pDirection || !pExitDestination || !pMapDestination) return;
    // An exit of the same name blocks this one, so registering a staircase twice adds it once.
    // "None" is refused as in the map's exits, but here before anything is allocated.
    if (!strcasecmp(pMapDestination, "None") || DoesExitExist(pName)) return;
    ExitPackage* nExit = NewBoxRecord<ExitPackage>(TruncateMapCoordinate(pX), TruncateMapCoordinate(pY),
                                                   TruncateMapCoordinate(pW), TruncateMapCoordinate(pH));
    if (!nExit) return;
    nExit->mIsStaircase = true;
    CopyField(nExit->mExitDestination, sizeof(nExit->mExitDestination), pExitDestination, "Exit destination", pName);
    CopyField(nExit->mMapDestination, sizeof(nExit->mMapDestination), pMapDestination, "Map destination", pName);
    char* tPath = InitializeString("Root/Images/Sprites/Objects/Stair%s", pDirection);
    nExit->rStaircaseImage = tPath ? LookUpImage(tPath) : nullptr;
    free(tPath);
    mExitList->AddElementAsTail(pName, nExit);
}

// ---- Queries ----

bool AdventureLevel::GetLocationByName(const char* pName, float& sX, float& sY) const
{
    if (!pName) return false;
    const TwoDimensionReal* rRect = static_cast<TwoDimensionReal*>(mLocationList->GetElementByName(pName));
    if (!rRect) return false;
    sX = rRect->mLft;
    sY = rRect->mTop;
    return true;
}

bool AdventureLevel::DoesExitExist(const char* pName) const
{
    return pName && mExitList->GetElementByName(pName);
}

void AdventureLevel::GetExaminablePos(const char* pName, int& sLft, int& sTop, int& sRgt, int& sBot) const
{
    // All four start at -1, which is what the caller gets for a null or unknown name.
    sLft = sTop = sRgt = sBot = -1;
    if (!pName) return;
    const ExaminePackage* rPack = static_cast<ExaminePackage*>(mExaminableList->GetElementByName(pName));
    if (!rPack) return;
    sLft = rPack->mX;
    sTop = rPack->mY;
    // The far edges are start plus size: a box at 32, 48 measuring 16 by 16 gives 32, 48, 48, 64.
    sRgt = SumOfEdge(rPack->mX, rPack->mW);
    sBot = SumOfEdge(rPack->mY, rPack->mH);
}

TwoDimensionReal AdventureLevel::GetPatrolNode(const char* pName) const
{
    // Returned by value, so the caller holds a copy that outlasts the list entry. An unknown name
    // gives the default rectangle with no other sign of failure.
    TwoDimensionReal tResult;
    if (!pName) return tResult;
    const TwoDimensionReal* rRect = static_cast<TwoDimensionReal*>(mPatrolNodeList->GetElementByName(pName));
    if (rRect) tResult = *rRect;
    return tResult;
}

// An unknown door reads the same as a closed one.
bool AdventureLevel::IsDoorOpen(const char* pName) const
{
    if (!pName) return false;
    const DoorPackage* rDoor = static_cast<DoorPackage*>(mDoorList->GetElementByName(pName));
    return rDoor && rDoor->mIsOpened;
}

// ---- Changes ----

void AdventureLevel::GetDoorLineName(char* pBuffer, int pBufferSize, int pSlot, int pSide)
{
    if (!pBuffer || pBufferSize < 1) return;
    snprintf(pBuffer, static_cast<size_t>(pBufferSize), "%i|%i", pSlot, pSide);
}

void AdventureLevel::OpenDoor(const char* pName)
{
    if (!pName) return;
    DoorPackage* rDoor = static_cast<DoorPackage*>(mDoorList->GetElementByName(pName));
    if (!rDoor) return;
    // The flag and the collision lines must change together: the flag is what IsDoorOpen reports,
    // and the lines are what blocks the way. CloseDoor does the reverse of both.
    rDoor->mIsOpened = true;
    SetDoorLinesActive(rDoor->mLineSlot, false);
}

void AdventureLevel::CloseDoor(const char* pName)
{
    if (!pName) return;
    DoorPackage* rDoor = static_cast<DoorPackage*>(mDoorList->GetElementByName(pName));
    if (!rDoor) return;
    rDoor->mIsOpened = false;
    SetDoorLinesActive(rDoor->mLineSlot, true);
}

void AdventureLevel::SetSwitchState(const char* pName, bool pIsUp)
{
    if (!pName) return;
    DoorPackage* rSwitch = static_cast<DoorPackage*>(mSwitchList->GetElementByName(pName));
    if (rSwitch) rSwitch->mIsOpened = pIsUp;
}

// Removes one named object by kind. Exits, doors and chests leave their list at once and are
// deleted later through the garbage queue, with a deleter that matches how the record was made.
// Fake chests and enemies return early, since neither deletes a record here. An unknown kind or
// name does nothing.
void AdventureLevel::RemoveObject(const char* pKind, const char* pName)
{
    if (!pKind || !pName) return;
    BirchLinkedList* rList = nullptr;
    // Suits the malloc records such as exits. Doors and chests own strings of their own and need
    // DoorPackage::DeleteThis instead.
    DeletionFunctionPtr rDeleter = &FreeThis;
    if (!strcasecmp(pKind, "Chest")) {
        rList = mChestList;
        rDeleter = &DoorPackage::DeleteThis;
    } else if (!strcasecmp(pKind, "Door")) {
        rList = mDoorList;
        rDeleter = &DoorPackage::DeleteThis;
    } else if (!strcasecmp(pKind, "Exit")) {
        rList = mExitList;
    } else if (!strcasecmp(pKind, "To Fake Chest")) {
        void* rChest = mChestList->GetElementByName(pName);
        if (!rChest) return;
        // Deallocation is switched off around the removal so the chest survives the move. It is
        // switched on again at once, as otherwise later removals from this list would leak their
        // records. The fake chest list then becomes the owner.
        mChestList->SetDeallocation(false);
        mChestList->RemoveElementP(rChest);
        mChestList->SetDeallocation(true);
        mFakeChestList->AddElementAsTail(pName, rChest, &DoorPackage::DeleteThis);
        return;
    } else if (!strcasecmp(pKind, "Enemy")) {
        EntityManager* rEntities = EntityManager::Fetch();
        RootObject* rEntity = rEntities ? rEntities->GetEntity(pName) : nullptr;
        // The type is checked before the cast because the entity manager can hold objects that are
        // not a RootEntity. The entity is only marked here and not deleted on the spot.
        if (rEntity && RootEntity::IsEntityType(rEntity->GetType())) static_cast<RootEntity*>(rEntity)->SetSelfDestruct(true);
        return;
    } else {
        return;
    }
    void* rRecord = rList->GetElementByName(pName);
    if (!rRecord) return;
    // A removed door leaves no wall behind: its segments are hidden under the names
    // they were built with, so the doors after it keep opening their own.
    if (rList == mDoorList) SetDoorLinesActive(static_cast<DoorPackage*>(rRecord)->mLineSlot, false);
    // The record must outlive its list entry because DiscardLater takes it over. Leaving
    // deallocation on would free it here and then a second time from the queue.
    rList->SetDeallocation(false);
    rList->RemoveElementP(rRecord);
    rList->SetDeallocation(true);
    DiscardLater(rRecord, rDeleter);
}

// ---- Placing actors ----

char* AdventureLevel::BuildActivationPath(const char* pDialogue) const
{
    static const char cxToken[] = "[MAPDIR]";
    constexpr size_t cxTokenLen = sizeof(cxToken) - 1;
    const char* tRoot = xRootPath ? xRootPath : "";
    char* tText = InitializeString("%s%s", tRoot, pDialogue ? pDialogue : "");
    if (!tText || strlen(tText) < cxTokenLen) return tText;

    // The map's folder below the root; a missing or shorter base path gives nothing.
    const size_t tRootLen = strlen(tRoot);
    // Skips as many characters as the root has, without comparing them, so the base path is
    // expected to begin with the root. "Maps/" and "Maps/Cave/" leave "Cave/".
    const char* tMapDir = mBasePath && strlen(mBasePath) >= tRootLen ? mBasePath + tRootLen : "";
    std::string tResult;
    for (const char* rCursor = tText; *rCursor;) {
        if (!strncasecmp(rCursor, cxToken, cxTokenLen)) {
            tResult += tMapDir;
            // Together with the dropped separator this turns "Maps/[MAPDIR]/Talk" into
            // "Maps/Cave/Talk". The slash between folder and file comes from the base path, so
            // that path has to end with one.
            rCursor += cxTokenLen;
            // The separator after the token is dropped, unless the text ends there.
            if (*rCursor) rCursor++;
            continue;
        }
        tResult += *rCursor++;
    }
    free(tText);
    return InitializeString("%s", tResult.c_str());
}

void AdventureLevel::SetActorToPositionPack(TilemapActor* pActor, const char* pPosition)
{
    if (!pActor || !pPosition) return;
    PositionPackage* rPosition = static_cast<PositionPackage*>(mPositionList->GetElementByName(pPosition));
    if (!rPosition) return;
    // Remembers which actor stands here, so ResetActorGraphics can find it again by name.
    CopyField(rPosition->mBoundActorName, sizeof(rPosition->mBoundActorName), pActor->GetName(), "Bound actor name", pPosition);
    // Converts pixels to tiles and puts the actor one tile higher than the marker.
    pActor->SetPosition(rPosition->mX / TileLayer::cxSizePerTile, rPosition->mY / TileLayer::cxSizePerTile - 1.0f);
    pActor->SetCollisionDepth(rPosition->mDepth);
    pActor->SetCollisionFlag(rPosition->mClips);
    pActor->SetFacing(rPosition->mFacing);
    // The built path is ours to free, which happens once the actor has been given it.
    char* tScript = BuildActivationPath(rPosition->mDialogue);
    pActor->SetActivationScript(tScript);
    free(tScript);
    if (rPosition->mAutofireDialogue) pActor->SetAutofire(32.0f);
    pActor->BuildGraphicsFromName(rPosition->mSprite, rPosition->mIsEightDirectional, rPosition->mIsTwoDirectional);
    if (rPosition->mAutoWander) pActor->ActivateWanderMode();
}

// Replays the whole placement and not just the sprite: position, depth, facing and script go back
// to the marker's values too, so an actor that has walked off returns to it.
void AdventureLevel::ResetActorGraphics()
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) return;
    for (BirchLinkedListEntry* rNode = mPositionList->GetHeadEntry(); rNode; rNode = rNode->rNext) {
        const PositionPackage* rPosition = static_cast<PositionPackage*>(rNode->rData);
        // An empty name means no actor was ever placed here. A bound name may also outlive its
        // actor or now belong to another kind of entity, so the type is checked before the cast.
        if (!rPosition->mBoundActorName[0]) continue;
        RootObject* rEntity = rEntities->GetEntity(rPosition->mBoundActorName);
        if (!rEntity || !rEntity->IsOfType(TilemapActor::cxTypeCode)) continue;
        SetActorToPositionPack(static_cast<TilemapActor*>(rEntity), rNode->rName);
    }
}
