// Map objects of the adventure level: every object type read from a map archive, the
// property rules as a table of cases, the script adders, lookups and removals.
#include "AdventureLevelFixture.h"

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
#include "adventure/field/TriggerPackage.h"
#include "core/base/BirchLinkedList.h"

#include <climits>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

using mapfix::MapObject;
using mapfix::Properties;

// Fixture for the map object tests. A test registers the image names it needs, builds a level
// through ParseObjects or by hand, then reads the records back from the level's lists. Images are
// compared by address only, so no bitmap has to be loaded.
class AdventureObjects : public ktest::AdventureLevelTest
{
protected:
    // Stand-in images: each path gets its own address so tests can tell them apart.
    void RegisterImages(const std::vector<std::string>& pNames)
    {
        // All names go into the vector before any c_str() is taken below, because a growing vector
        // moves its strings and can leave earlier pointers dangling.
        for (const std::string& tName : pNames) {
            mImages.push_back("Root/Images/Sprites/Objects/" + tName);
        }
        // Index i ties path i to token i, the same pairing Image() looks up. The token array has
        // 64 entries, so a test can register at most 64 names. The longest list here has 23.
        for (size_t i = 0; i < mImages.size(); i++) RegisterImage(mImages[i].c_str(), &mImageTokens[i]);
    }
    const void* Image(const std::string& pName) const
    {
        // A name that was not registered gives null, so every image a test expects must also be in
        // its RegisterImages list. Otherwise the comparison would be made against null.
        for (size_t i = 0; i < mImages.size(); i++) {
            if (mImages[i] == "Root/Images/Sprites/Objects/" + pName) return &mImageTokens[i];
        }
        return nullptr;
    }
    template <typename T> T* Record(BirchLinkedList* pList, const char* pName) const
    {
        // The cast is unchecked: T has to be the type that the given list stores. A failed lookup
        // stays null through the cast, which is why callers test the result before reading it.
        return static_cast<T*>(pList->GetElementByName(pName));
    }
    std::vector<std::string> mImages;
    BirchBitmap mImageTokens[64];
};

// Puts one object of each supported type through a single parse and reads every record back. The
// coordinates differ from object to object, so a value that lands in the wrong record or field
// shows up.
TEST_F(AdventureObjects, EveryTypeFromTheMap)
{
    RegisterImages({"ChestC", "ChestO", "DoorNS", "FireUnlit", "FireLit0", "FireLit1", "SwitchDn", "SwitchUp", "StairUp"});
    // Each row gives name, type, x, y, width and height in pixels, and ends with the property
    // pairs. Several values are odd on purpose, such as fractional positions, empty strings and
    // keys in mixed case.
    const std::string tPrinted = ParseObjects({
        {"Chest1", "Chest", 32, 48, 16, 32, 0, {{"Contents", "Potion"}, {"Depth", "1"}, {"Examine", "Look"}}},
        {"Door1", "Door", 64, 16, 16, 16, 0, {{"LevelTransition", "Cave"}, {"LevelTransitionExit", "Mouth"}}},
        {"Start", "PlayerStart", 40, 72, 16, 16, 0, {}},
        {"Sign", "Examinable", 8.9f, 16.2f, 32, 16, 0, {{"NotNorth", ""}}},
        {"Charge", "Charger", 1, 2, 3, 4, 0, {}},
        {"ToCave", "Exit", 0, 0, 16, 32, 0, {{"ExitDest", "Mouth"}, {"MapDest", "Cave"}, {"Depth", "2"}}},
        {"Fire", "SavePoint", 80, 96, 16, 16, 0, {}},
        {"Stairs", "Staircase", 96, 96, 32, 16, 0, {{"StairDest", "Top"}, {"MapDest", "Tower"}, {"Direction", "Up"}}},
        {"Ambush", "Trigger", 10, 20, 30, 40, 0, {}},
        {"Slime", "Enemy", 48, 64, 16, 16, 0, {{"Party", "Slimes"}, {"Appearance", "Slime"}, {"Scene", "Forest"},
                                              {"IgnoreA", "Mei"}, {"ignoreB", "Florentina"}, {"Toughness", "3"},
                                              {"Fast", "0"}, {"Never Pauses", ""}, {"PatrolPath", "A|B"}, {"Depth", "1"}}},
        {"Well", "Location", 112, 128, 16, 16, 0, {}},
        {"Lever", "Switch", 144, 160, 16, 32, 0, {}},
        {"Ramp", "CollisionInflection", 0, 32, 48, 64, 0, {{"LowerDepth", "0"}, {"UpperDepth", "1"}}},
        {"Ladder", "Climbable", 16, 0, 16, 48, 0, {{"IsRope", "false"}, {"AlwaysActive", ""}, {"UpperDepth", "1"}}},
        {"NodeA", "PatrolNode", 5, 6, 7, 8, 0, {}},
        {"Cam", "CameraZone", 0, 0, 160, 96, 0, {}},
        {"Bush", "InvisZone", 32, 32, 32, 16, 0, {}},
        {"Lamp", "Light", 100, 200, 20, 40, 0, {{"Intensity", "24"}, {"ColRed", "0.5"}}},
        {"Guard", "Position", 64, 80, 16, 16, 0, {{"Facing", "left"}, {"Sprite", "Guard"}, {"Dialogue", "Talk.lua"},
                                                 {"NoClip", ""}, {"EightDir", ""}, {"Depth", "1"}}},
    });
    // Nothing may be printed: a type the parser does not know would leave a message here, as
    // UnknownTypeIsReportedAndSkipped shows.
    EXPECT_EQ(tPrinted, "");

    const DoorPackage* rChest = Record<DoorPackage>(mLevel->GetChestList(), "Chest1");
    ASSERT_NE(rChest, nullptr);
    EXPECT_EQ(rChest->mX, 32);
    EXPECT_EQ(rChest->mY, 64); // the bottom tile of a 32-pixel object at 48
    EXPECT_EQ(rChest->mDepth, 1);
    EXPECT_STREQ(rChest->mContents, "Potion");
    EXPECT_STREQ(rChest->mExamineScript, "Look");
    EXPECT_EQ(rChest->rClosedImage, Image("ChestC"));
    EXPECT_EQ(rChest->rOpenImage, Image("ChestO"));

    const DoorPackage* rDoor = Record<DoorPackage>(mLevel->GetDoorList(), "Door1");
    ASSERT_NE(rDoor, nullptr);
    EXPECT_EQ(rDoor->mY, 16);
    EXPECT_STREQ(rDoor->mLevelTransition, "Cave");
    EXPECT_STREQ(rDoor->mLevelTransitionExit, "Mouth");
    EXPECT_EQ(rDoor->rClosedImage, Image("DoorNS"));
    EXPECT_EQ(rDoor->rOpenImage, nullptr);
    // Slots are handed out in the order the doors are read, so the only door gets slot 0.
    // DoorsSwitchesAndRemoval checks that the number survives the removal of another door.
    EXPECT_EQ(rDoor->mLineSlot, 0);

    // The start position is kept in tiles of 16 pixels, not in pixels: 40 / 16 = 2.5 and 72 / 16 =
    // 4.5.
    EXPECT_FLOAT_EQ(mLevel->GetPlayerStartX(), 2.5f);
    EXPECT_FLOAT_EQ(mLevel->GetPlayerStartY(), 4.5f);

    const ExaminePackage* rSign = Record<ExaminePackage>(mLevel->GetExaminableList(), "Sign");
    ASSERT_NE(rSign, nullptr);
    // Fractions are cut off, not rounded: 8.9 becomes 8 and 16.2 becomes 16.
    EXPECT_EQ(rSign->mX, 8);
    EXPECT_EQ(rSign->mY, 16);
    // The property came with an empty value, so its presence alone sets the flag.
    EXPECT_TRUE(rSign->mIsNotNorth);
    EXPECT_FALSE(rSign->mIsTransition);
    // Chargers are stored under the fixed key "X" instead of their map name, so "Charge" is not
    // the key to look for. Save points, spawns and invisible zones use the same key.
    const ExaminePackage* rCharger = Record<ExaminePackage>(mLevel->GetChargerList(), "X");
    ASSERT_NE(rCharger, nullptr);
    EXPECT_EQ(rCharger->mW, 3);

    const ExitPackage* rExit = Record<ExitPackage>(mLevel->GetExitList(), "ToCave");
    ASSERT_NE(rExit, nullptr);
    EXPECT_STREQ(rExit->mMapDestination, "Cave");
    EXPECT_STREQ(rExit->mExitDestination, "Mouth");
    EXPECT_EQ(rExit->mDepth, 2);
    EXPECT_EQ(rExit->mH, 32);
    EXPECT_FALSE(rExit->mIsStaircase);
    // Staircases share the list with plain exits and differ by mIsStaircase. StairDest fills the
    // same field that ExitDest fills for an exit.
    const ExitPackage* rStairs = Record<ExitPackage>(mLevel->GetExitList(), "Stairs");
    ASSERT_NE(rStairs, nullptr);
    EXPECT_TRUE(rStairs->mIsStaircase);
    EXPECT_STREQ(rStairs->mExitDestination, "Top");
    EXPECT_STREQ(rStairs->mMapDestination, "Tower");
    EXPECT_EQ(rStairs->rStaircaseImage, Image("StairUp"));

    const SavePointPackage* rFire = Record<SavePointPackage>(mLevel->GetSavePointList(), "X");
    ASSERT_NE(rFire, nullptr);
    EXPECT_EQ(rFire->mX, 80);
    EXPECT_EQ(rFire->rUnlitImage, Image("FireUnlit"));
    EXPECT_EQ(rFire->rLitImageB, Image("FireLit1"));

    const TriggerPackage* rTrigger = Record<TriggerPackage>(mLevel->GetTriggerList(), "Ambush");
    ASSERT_NE(rTrigger, nullptr);
    EXPECT_STREQ(rTrigger->mTriggerName, "Ambush");
    // The record holds edges, not sizes: right is 10 + 30 = 40 and bottom is 20 + 40 = 60.
    EXPECT_FLOAT_EQ(rTrigger->mDimensions.mRgt, 40.0f);
    EXPECT_FLOAT_EQ(rTrigger->mDimensions.mBot, 60.0f);

    const SpawnPackage* rSpawn = Record<SpawnPackage>(mLevel->GetSpawnList(), "X");
    ASSERT_NE(rSpawn, nullptr);
    // The list key is "X", so the map name survives only in the record's own name fields.
    EXPECT_STREQ(rSpawn->mName, "Slime");
    EXPECT_STREQ(rSpawn->mSpawnName, "Slime");
    EXPECT_STREQ(rSpawn->mParty, "Slimes");
    // Each property whose key starts with "Ignore" in any case adds its value and a closing bar,
    // in map order. That is why the list ends with a bar.
    EXPECT_STREQ(rSpawn->mIgnoreList, "Mei|Florentina|");
    EXPECT_EQ(rSpawn->mToughness, 3);
    // Fast was given as "0" and still counts as set, because the flag looks at the key and not at
    // its value.
    EXPECT_TRUE(rSpawn->mIsFast);
    EXPECT_TRUE(rSpawn->mNeverPauses);
    EXPECT_FALSE(rSpawn->mIsRelentless);
    EXPECT_FALSE(rSpawn->mDontReface);
    EXPECT_STREQ(rSpawn->mPatrolPath, "A|B");
    EXPECT_EQ(rSpawn->mDepth, 1);

    float tX = 0.0f, tY = 0.0f;
    EXPECT_TRUE(mLevel->GetLocationByName("Well", tX, tY));
    EXPECT_FLOAT_EQ(tX, 112.0f);
    EXPECT_FLOAT_EQ(tY, 128.0f);

    const DoorPackage* rSwitch = Record<DoorPackage>(mLevel->GetSwitchList(), "Lever");
    ASSERT_NE(rSwitch, nullptr);
    EXPECT_EQ(rSwitch->mY, 160); // a switch keeps the object's own y
    EXPECT_EQ(rSwitch->rClosedImage, Image("SwitchDn"));
    EXPECT_EQ(rSwitch->rOpenImage, Image("SwitchUp"));

    const InflectionPackage* rRamp = Record<InflectionPackage>(mLevel->GetInflectionList(), "Ramp");
    ASSERT_NE(rRamp, nullptr);
    EXPECT_EQ(rRamp->mUpperDepth, 1);
    // This record keeps the height itself, 64, unlike the trigger, which keeps its bottom edge.
    EXPECT_EQ(rRamp->mH, 64);

    const ClimbablePackage* rLadder = Record<ClimbablePackage>(mLevel->GetClimbableList(), "Ladder");
    ASSERT_NE(rLadder, nullptr);
    // IsRope is one of the flags whose value matters: "false" makes a ladder. PropertyCases covers
    // the missing key and other spellings.
    EXPECT_TRUE(rLadder->mIsLadder);
    EXPECT_TRUE(rLadder->mIsActive);
    EXPECT_EQ(rLadder->mUpperDepth, 1);

    const TwoDimensionReal tNode = mLevel->GetPatrolNode("NodeA");
    // The node was given as 5, 6, 7, 8, so its left edge is 5 and its bottom edge is 6 + 8 = 14.
    EXPECT_FLOAT_EQ(tNode.mLft, 5.0f);
    EXPECT_FLOAT_EQ(tNode.mBot, 14.0f);
    EXPECT_TRUE(mLevel->HasCameraZones());
    EXPECT_EQ(mLevel->GetCameraZoneList()->GetListSize(), 1);
    const InvisZonePackage* rBush = Record<InvisZonePackage>(mLevel->GetInvisZoneList(), "X");
    ASSERT_NE(rBush, nullptr);
    EXPECT_TRUE(rBush->mIsActive);

    const AdventureLight* rLamp = static_cast<AdventureLight*>(mLevel->GetLightList()->GetElementByName("Lamp"));
    ASSERT_NE(rLamp, nullptr);
    // A radial light sits at the centre of its map rectangle: 100 + 20 / 2 = 110 and 200 + 40 / 2
    // = 220.
    EXPECT_FLOAT_EQ(rLamp->GetX(), 110.0f);
    EXPECT_FLOAT_EQ(rLamp->GetY(), 220.0f);
    EXPECT_FLOAT_EQ(rLamp->GetIntensity(), 24.0f);
    EXPECT_EQ(rLamp->GetLightType(), AdventureLight::cxTypeRadial);
    EXPECT_FLOAT_EQ(rLamp->GetColor().r, 0.5f);
    // Only ColRed was given, so green keeps its default of 1.
    EXPECT_FLOAT_EQ(rLamp->GetColor().g, 1.0f);

    const PositionPackage* rGuard = Record<PositionPackage>(mLevel->GetPositionList(), "Guard");
    ASSERT_NE(rGuard, nullptr);
    // The word "left" is stored as the facing number 6.
    EXPECT_EQ(rGuard->mFacing, 6);
    EXPECT_STREQ(rGuard->mSprite, "Guard");
    EXPECT_STREQ(rGuard->mDialogue, "Talk.lua");
    // NoClip works in reverse: its presence clears mClips.
    EXPECT_FALSE(rGuard->mClips);
    EXPECT_TRUE(rGuard->mIsEightDirectional);
    EXPECT_FALSE(rGuard->mIsTwoDirectional);
    EXPECT_EQ(rGuard->mDepth, 1);
}

TEST_F(AdventureObjects, UnknownTypeIsReportedAndSkipped)
{
    // The unknown object comes first, so finding "Well" afterwards proves that parsing went on
    // past it.
    const std::string tPrinted = ParseObjects({{"Odd", "Teleporter", 0, 0, 16, 16, 0, {}}, {"Well", "Location", 1, 2, 3, 4, 0, {}}});
    EXPECT_NE(tPrinted.find("Object Error: Unable to resolve type Teleporter"), std::string::npos);
    float tX = 0.0f, tY = 0.0f;
    EXPECT_TRUE(mLevel->GetLocationByName("Well", tX, tY));
}

// One object and its properties, and what the record must look like afterwards.
struct PropertyCase
{
    // Shown by SCOPED_TRACE when a check fails, so it should tell the rows apart.
    const char* mLabel;
    MapObject mObject;
    // PropertyCases compares this with five names, and anything else falls through to the position
    // list, so a misspelt name searches there.
    const char* mList; // "exits", "climbables", "doors", "saves", "chests", "positions"
    // When false, the row checks only that the record is absent. The image and counter checks are
    // skipped.
    bool mExists;
    int mLadder;             // climbables: 1 ladder, 0 rope, -1 not checked
    const char* mClosed;     // image names, null: not checked; "" expects none
    const char* mOpen;
    // An index into AdventureLevel::xCountCatalyst. The rows use 5 for Movement and 0 for Health.
    int mCatalystKind;       // chests: the counter that grows, -1 none
};

// The order of properties within a row matters. IsDungeon followed by IsEW ends with the closed
// picture DoorEW but keeps the dungeon's open picture, since the later key replaces only the
// closed one. IsBench and IsSpace are listed in both orders to show that the metal bench depends
// on having both, not on which comes first.
const PropertyCase cxPropertyCases[] = {
    {"exit to None in lower case is dropped",
     {"Gone", "Exit", 0, 0, 16, 16, 0, {{"ExitDest", "A"}, {"MapDest", "none"}, {"Depth", "1"}}}, "exits", false, -1, nullptr, nullptr, -1},
    {"staircase to NONE is dropped",
     {"Gone", "Staircase", 0, 0, 16, 16, 0, {{"MapDest", "NONE"}}}, "exits", false, -1, nullptr, nullptr, -1},
    {"climbable without IsRope is a rope", {"C", "Climbable", 0, 0, 16, 16, 0, {}}, "climbables", true, 0, nullptr, nullptr, -1},
    {"IsRope tRuE is a rope", {"C", "Climbable", 0, 0, 16, 16, 0, {{"IsRope", "tRuE"}}}, "climbables", true, 0, nullptr, nullptr, -1},
    {"IsRope false is a ladder", {"C", "Climbable", 0, 0, 16, 16, 0, {{"IsRope", "false"}}}, "climbables", true, 1, nullptr, nullptr, -1},
    {"IsDungeon then IsEW", {"D", "Door", 0, 0, 16, 16, 0, {{"IsDungeon", ""}, {"IsEW", ""}}}, "doors", true, -1, "DoorEW", "DoorNSDungeonO", -1},
    {"IsSpooky has no open image", {"D", "Door", 0, 0, 16, 16, 0, {{"IsSilver", ""}, {"isspooky", ""}}}, "doors", true, -1, "DoorNSSpooky", "", -1},
    {"IsSpaceWide", {"D", "Door", 0, 0, 32, 16, 0, {{"IsSpaceWide", ""}}}, "doors", true, -1, "DoorNSRegulusWC", "DoorNSRegulusWO", -1},
    {"bench then space is metal", {"S", "SavePoint", 0, 0, 16, 16, 0, {{"IsBench", ""}, {"IsSpace", ""}}}, "saves", true, -1, "BenchMetal", "BenchMetal", -1},
    {"space then bench is metal", {"S", "SavePoint", 0, 0, 16, 16, 0, {{"IsSpace", ""}, {"IsBench", ""}}}, "saves", true, -1, "BenchMetal", "BenchMetal", -1},
    {"space alone is a coil", {"S", "SavePoint", 0, 0, 16, 16, 0, {{"IsSpace", ""}}}, "saves", true, -1, "CoilUnlit", "CoilLit0", -1},
    {"bench alone is wood", {"S", "SavePoint", 0, 0, 16, 16, 0, {{"IsBench", "no"}}}, "saves", true, -1, "BenchWood", "BenchWood", -1},
    {"catalyst in lower case counts movement", {"K", "Chest", 0, 0, 16, 16, 0, {{"Contents", "catalyst|movement"}}}, "chests", true, -1, "ChestBC", "ChestBO", 5},
    {"future catalyst chest", {"K", "Chest", 0, 0, 16, 16, 0, {{"IsFuture", ""}, {"Contents", "CATALYST|Health"}}}, "chests", true, -1, "ChestFBC", "ChestFBO", 0},
    {"future chest without catalyst", {"K", "Chest", 0, 0, 16, 16, 0, {{"IsFuture", ""}, {"Contents", "Potion"}}}, "chests", true, -1, "ChestFC", "ChestFO", -1},
    {"unknown catalyst kind counts nothing", {"K", "Chest", 0, 0, 16, 16, 0, {{"Contents", "CATALYST|Luck"}}}, "chests", true, -1, "ChestBC", "ChestBO", -1},
};

TEST_F(AdventureObjects, PropertyCases)
{
    // Names that no row expects are registered too. If IsSilver's open picture were left behind by
    // isspooky, it would then show as a wrong address, where an unregistered image could pass as
    // the expected null.
    RegisterImages({"DoorEW", "DoorNSDungeonC", "DoorNSDungeonO", "DoorNSSpooky", "DoorNSSilverC", "DoorNSSilverO",
                    "DoorNSRegulusWC", "DoorNSRegulusWO", "BenchMetal", "BenchWood", "CoilUnlit", "CoilLit0", "CoilLit1",
                    "FireUnlit", "FireLit0", "ChestBC", "ChestBO", "ChestFBC", "ChestFBO", "ChestFC", "ChestFO", "ChestC", "ChestO"});
    for (const PropertyCase& rCase : cxPropertyCases) {
        SCOPED_TRACE(rCase.mLabel);
        // The counters are static and carry over from row to row, so each row compares against a
        // copy taken just before its own parse.
        int tCountsBefore[AdventureLevel::cxCatalystKinds];
        memcpy(tCountsBefore, AdventureLevel::xCountCatalyst, sizeof(tCountsBefore));
        ParseObjects({rCase.mObject});
        const std::string tList = rCase.mList;
        const char* tName = rCase.mObject.mName.c_str();
        BirchLinkedList* rList = tList == "exits" ? mLevel->GetExitList()
                               : tList == "climbables" ? mLevel->GetClimbableList()
                               : tList == "doors" ? mLevel->GetDoorList()
                               : tList == "chests" ? mLevel->GetChestList()
                               : tList == "saves" ? mLevel->GetSavePointList()
                                                  : mLevel->GetPositionList();
        // Save points are filed under "X", so the row's own name would not find them.
        const char* tKey = tList == "saves" ? "X" : tName;
        void* rRecord = rList->GetElementByName(tKey);
        EXPECT_EQ(rRecord != nullptr, rCase.mExists);
        if (tList == "exits") {
            // Holds because both exit rows describe exits that are dropped. The check does not
            // look at mExists, so it does not suit an exit that stays.
            EXPECT_FALSE(mLevel->DoesExitExist(tName));
        }
        // There is nothing to read for a dropped object. If a record is missing against
        // expectation, the check above has already failed, and skipping here lets the remaining
        // rows run.
        if (!rRecord) continue;
        if (rCase.mLadder >= 0) {
            EXPECT_EQ(static_cast<ClimbablePackage*>(rRecord)->mIsLadder, rCase.mLadder == 1);
        }
        // These stay null for climbables and positions, whose rows therefore leave mClosed and
        // mOpen null so that no image is compared.
        const void* tClosed = nullptr;
        const void* tOpen = nullptr;
        if (tList == "saves") {
            tClosed = static_cast<SavePointPackage*>(rRecord)->rUnlitImage;
            // Only the first lit frame is compared. A bench has the same picture lit and unlit, so
            // its rows name it twice.
            tOpen = static_cast<SavePointPackage*>(rRecord)->rLitImageA;
        } else if (tList == "doors" || tList == "chests") {
            tClosed = static_cast<DoorPackage*>(rRecord)->rClosedImage;
            tOpen = static_cast<DoorPackage*>(rRecord)->rOpenImage;
        }
        if (rCase.mClosed) {
            // A null name never reaches this line, an empty one demands that no image is set, and
            // any other is looked up by address.
            EXPECT_EQ(tClosed, *rCase.mClosed ? Image(rCase.mClosed) : nullptr);
        }
        if (rCase.mOpen) {
            EXPECT_EQ(tOpen, *rCase.mOpen ? Image(rCase.mOpen) : nullptr);
        }
        for (int k = 0; k < AdventureLevel::cxCatalystKinds; k++) {
            // Every counter is checked, not just the expected one. For "catalyst|movement",
            // counter 5 must be one higher and the rest unchanged. With -1 no index matches, so
            // none may move.
            EXPECT_EQ(AdventureLevel::xCountCatalyst[k], tCountsBefore[k] + (k == rCase.mCatalystKind ? 1 : 0)) << k;
        }
    }
}

TEST_F(AdventureObjects, AmbientLightChangesTheLevelAndAddsNoLight)
{
    // The two modes are written in different letter case and both are recognised. The ambient
    // object only recolours the level, so its position and size play no part in the checks.
    ParseObjects({{"Sky", "Light", 0, 0, 16, 16, 0, {{"Mode", "Ambient"}, {"ColRed", "0.5"}}},
                  {"Box", "Light", 16, 32, 48, 64, 0, {{"Mode", "squareradial"}, {"Intensity", "8"}}}});
    EXPECT_FLOAT_EQ(mLevel->GetAmbientLight().r, 0.5f);
    EXPECT_FLOAT_EQ(mLevel->GetAmbientLight().g, 1.0f);
    EXPECT_FLOAT_EQ(mLevel->GetAmbientLight().a, 1.0f);
    EXPECT_EQ(mLevel->GetLightList()->GetElementByName("Sky"), nullptr);
    const AdventureLight* rBox = static_cast<AdventureLight*>(mLevel->GetLightList()->GetElementByName("Box"));
    ASSERT_NE(rBox, nullptr);
    EXPECT_EQ(rBox->GetLightType(), AdventureLight::cxTypeSquareRadial);
    // A square radial light keeps its left edge and full width. A plain radial light of this size
    // would have its x at 16 + 48 / 2 = 40.
    EXPECT_FLOAT_EQ(rBox->GetX(), 16.0f);
    EXPECT_FLOAT_EQ(rBox->GetWidth(), 48.0f);
    EXPECT_FLOAT_EQ(rBox->GetIntensity(), 8.0f);
}

// Numbers in a map's object properties are read whole and checked: past the int range
// they are held at its end, text that is no number reads 0, and a light's numbers that
// are not finite keep their defaults.
TEST_F(AdventureObjects, PropertyNumbersOutOfRange)
{
    // The first two texts lie beyond the int range on either side, "moss" holds no digits, and
    // "-3" shows that an ordinary negative depth passes unchanged.
    const struct
    {
        const char* mText;
        int mDepth;
    } cDepths[] = {{"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"moss", 0}, {"-3", -3}};
    for (const auto& rCase : cDepths) {
        SCOPED_TRACE(rCase.mText);
        // The same text is tried on two object types. On the lamp, 1e39 is above the largest
        // float, about 3.4e38, and "nan" parses but is not finite, so both keep their defaults.
        // The valid blue value next to them still applies.
        ParseObjects({{"Front", "Door", 16, 16, 16, 16, 0, {{"Depth", rCase.mText}}},
                      {"Ramp", "CollisionInflection", 0, 32, 48, 64, 0, {{"LowerDepth", rCase.mText}}},
                      {"Lamp", "Light", 100, 200, 20, 40, 0, {{"Intensity", "1e39"}, {"ColRed", "nan"}, {"ColBlue", "0.5"}}}});
        EXPECT_EQ(Record<DoorPackage>(mLevel->GetDoorList(), "Front")->mDepth, rCase.mDepth);
        EXPECT_EQ(Record<InflectionPackage>(mLevel->GetInflectionList(), "Ramp")->mLowerDepth, rCase.mDepth);
        const AdventureLight* rLamp = static_cast<AdventureLight*>(mLevel->GetLightList()->GetElementByName("Lamp"));
        ASSERT_NE(rLamp, nullptr);
        EXPECT_FLOAT_EQ(rLamp->GetIntensity(), 16.0f);
        EXPECT_FLOAT_EQ(rLamp->GetColor().r, 1.0f);
        EXPECT_FLOAT_EQ(rLamp->GetColor().b, 0.5f);
    }
}

TEST_F(AdventureObjects, LongTextIsCutToItsFieldWithAMessage)
{
    // Each text is longer than its field: 100 and 200 characters against the 79 kept for the name
    // and scene, and 70 against the 63 kept for the sprite.
    const std::string tLongName(100, 'n');
    Properties tProperties = {{"Scene", std::string(200, 's')}};
    // Numbered keys keep the properties distinct while sharing the "Ignore" prefix. Thirty entries
    // of nine characters need 270, more than the list holds. 28 entries take 252, and a 29th would
    // reach 261.
    for (int i = 0; i < 30; i++) tProperties.push_back({"Ignore" + std::to_string(i), "Somebody"});
    const std::string tPrinted = ParseObjects({{tLongName, "Enemy", 0, 0, 16, 16, 0, tProperties},
                                               {"P", "Position", 0, 0, 16, 16, 0, {{"Sprite", std::string(70, 'x')}}}});
    EXPECT_NE(tPrinted.find("cut to 79"), std::string::npos);
    EXPECT_NE(tPrinted.find("cut to 63"), std::string::npos);
    EXPECT_NE(tPrinted.find("ignore list"), std::string::npos);
    const SpawnPackage* rSpawn = Record<SpawnPackage>(mLevel->GetSpawnList(), "X");
    ASSERT_NE(rSpawn, nullptr);
    EXPECT_EQ(strlen(rSpawn->mName), 79u);
    EXPECT_EQ(strlen(rSpawn->mScene), 79u);
    // Only whole names: 28 of "Somebody|" fit in 255 characters.
    EXPECT_EQ(strlen(rSpawn->mIgnoreList), 28u * 9u);
    EXPECT_EQ(strlen(Record<PositionPackage>(mLevel->GetPositionList(), "P")->mSprite), 63u);

    // Map strings stop at 255 bytes; a script's patrol path can be longer.
    ktest::StderrCapture tCapture;
    // The temporary string lives until the end of this statement, so its c_str() is valid for the
    // whole call.
    mLevel->AddEnemy("Wolf", 0, 0, "P", "A", "S", 1, std::string(3000, 'p').c_str(), "");
    EXPECT_NE(tCapture.Stop().find("cut to 2047"), std::string::npos);
    // Both spawns are filed under "X", so a lookup by name cannot pick between them. The parsed
    // enemy has slot 0 and the wolf slot 1.
    EXPECT_EQ(strlen(static_cast<SpawnPackage*>(mLevel->GetSpawnList()->GetElementBySlot(1))->mPatrolPath), 2047u);
}

// Converting a float to int is undefined in C++ when the value is NaN, infinite or out of range,
// so such coordinates have to be replaced before the cast. The rows cover each kind for x and y,
// and a NaN width.
TEST_F(AdventureObjects, CoordinatesThatFitNoIntAreOffTheMap)
{
    const float tNaN = std::numeric_limits<float>::quiet_NaN();
    const float tInf = std::numeric_limits<float>::infinity();
    ParseObjects({{"A", "Examinable", tNaN, 3e10f, 16, 16, 0, {}}, {"B", "Chest", -tInf, 0, 16, 16, 0, {}},
                  {"C", "Exit", 5e9f, -5e9f, tNaN, 16, 0, {}}});
    const ExaminePackage* rA = Record<ExaminePackage>(mLevel->GetExaminableList(), "A");
    ASSERT_NE(rA, nullptr);
    EXPECT_EQ(rA->mX, AdventureLevel::cxOffMapCoordinate);
    EXPECT_EQ(rA->mY, AdventureLevel::cxOffMapCoordinate);
    EXPECT_EQ(Record<DoorPackage>(mLevel->GetChestList(), "B")->mX, AdventureLevel::cxOffMapCoordinate);
    const ExitPackage* rC = Record<ExitPackage>(mLevel->GetExitList(), "C");
    EXPECT_EQ(rC->mX, AdventureLevel::cxOffMapCoordinate);
    EXPECT_EQ(rC->mY, AdventureLevel::cxOffMapCoordinate);
    EXPECT_EQ(rC->mW, AdventureLevel::cxOffMapCoordinate);
    // Truncation goes toward zero, so -7.9 gives -7 and not -8.
    EXPECT_EQ(AdventureLevel::TruncateMapCoordinate(-7.9f), -7);
    // The largest float below 2^31: floats are 128 apart there, and the next one no longer fits an
    // int. It must pass through unchanged instead of being treated as off the map.
    EXPECT_EQ(AdventureLevel::TruncateMapCoordinate(2147483520.0f), 2147483520);
}

TEST_F(AdventureObjects, ScriptAddersAndLookups)
{
    RegisterImages({"ChestC", "ChestO", "ChestFC", "ChestFO", "StairDown"});
    // Starts from an empty level without parsing a map, so the list sizes below count only what
    // the adders put in.
    mLevel = new AdventureLevel();
    // Chests added by script differ from map chests. The y is used as given, and catalyst contents
    // neither grow the counter nor select the catalyst picture: the future chest shows ChestFC,
    // where a map chest would show ChestFBC.
    mLevel->AddChest("Box", 10, 20, true, "CATALYST|Movement");
    mLevel->AddChest(nullptr, 0, 0, false, "X");
    mLevel->AddChest("NoContents", 0, 0, false, nullptr);
    // The calls with a null name or null contents added nothing, so only "Box" is left.
    EXPECT_EQ(mLevel->GetChestList()->GetListSize(), 1);
    const DoorPackage* rBox = Record<DoorPackage>(mLevel->GetChestList(), "Box");
    EXPECT_EQ(rBox->mY, 20);
    EXPECT_EQ(rBox->rClosedImage, Image("ChestFC"));
    EXPECT_EQ(AdventureLevel::xCountCatalyst[5], mCatalystGuard.mSaved[5]);

    // Without a size the object covers one unit each way, hence the right and bottom edges of 4
    // and 5 below.
    mLevel->AddExaminable(3, 4, "Small");
    mLevel->AddExaminable(1, 2, 3, 4, true, nullptr);
    mLevel->AddExaminableTransition("Door", 1, 2, 3, 4, false, "Town", "Gate", "Null");
    // A missing exit name does not stop the object from being added. It becomes an ordinary
    // examinable with no transition, unlike the null name above, which adds nothing. That leaves
    // three in the list.
    mLevel->AddExaminableTransition("Half", 1, 2, 3, 4, false, "Town", nullptr, "Null");
    int tL = 0, tT = 0, tR = 0, tB = 0;
    mLevel->GetExaminablePos("Small", tL, tT, tR, tB);
    EXPECT_EQ(tL, 3);
    EXPECT_EQ(tT, 4);
    EXPECT_EQ(tR, 4);
    EXPECT_EQ(tB, 5);
    mLevel->GetExaminablePos("Nobody", tL, tT, tR, tB);
    // A failed lookup overwrites all four outputs with -1, so the values from "Small" do not
    // linger.
    EXPECT_EQ(tL, -1);
    EXPECT_EQ(tT, -1);
    EXPECT_EQ(tR, -1);
    EXPECT_EQ(tB, -1);
    const ExaminePackage* rDoor = Record<ExaminePackage>(mLevel->GetExaminableList(), "Door");
    EXPECT_TRUE(rDoor->mIsTransition);
    EXPECT_STREQ(rDoor->mTransitionLocation, "Gate");
    EXPECT_FALSE(Record<ExaminePackage>(mLevel->GetExaminableList(), "Half")->mIsTransition);
    EXPECT_EQ(mLevel->GetExaminableList()->GetListSize(), 3);

    mLevel->AddPatrolNode("N", 1, 2, 3, 4);
    mLevel->AddPatrolNode(nullptr, 1, 2, 3, 4);
    EXPECT_FLOAT_EQ(mLevel->GetPatrolNode("N").mRgt, 4.0f);
    const TwoDimensionReal tNone = mLevel->GetPatrolNode("Missing");
    // An unknown or null node name gives a rectangle of zeros, not an error.
    EXPECT_EQ(tNone.mLft, 0.0f);
    EXPECT_EQ(tNone.mBot, 0.0f);
    EXPECT_EQ(mLevel->GetPatrolNode(nullptr).mRgt, 0.0f);

    mLevel->AddEnemy("Wolf", 32, 48, "Wolves", "Wolf", "Forest", 2, "A|B", "");
    // One null string is enough for the call to add nothing, so the list size stays 1.
    mLevel->AddEnemy("Bad", 32, 48, "Wolves", nullptr, "Forest", 2, "A|B", "");
    ASSERT_EQ(mLevel->GetSpawnList()->GetListSize(), 1);
    const SpawnPackage* rWolf = Record<SpawnPackage>(mLevel->GetSpawnList(), "X");
    // AddEnemy turns this flag on, while the enemy read from the map in EveryTypeFromTheMap has it
    // off.
    EXPECT_TRUE(rWolf->mDontReface);
    EXPECT_STREQ(rWolf->mSpawnName, "Wolf");
    // The spawn area is one 16-pixel tile: 32 + 16 = 48 and 48 + 16 = 64.
    EXPECT_FLOAT_EQ(rWolf->mDimensions.mRgt, 48.0f);
    EXPECT_FLOAT_EQ(rWolf->mDimensions.mBot, 64.0f);

    mLevel->AddCharger(1, 2, 3, 4);
    EXPECT_EQ(mLevel->GetChargerList()->GetListSize(), 1);

    mLevel->RegisterStaircase("Down", 10.7f, 20.2f, 16, 32, "Down", "Bottom", "Cellar");
    // The name is already taken, so this call changes nothing. The checks below still find the
    // first staircase with "Cellar" and the picture for going down.
    mLevel->RegisterStaircase("Down", 0, 0, 16, 16, "Up", "Top", "Attic");
    mLevel->RegisterStaircase("Other", 0, 0, 16, 16, "Up", "Top", "NONE");
    EXPECT_TRUE(mLevel->DoesExitExist("Down"));
    EXPECT_FALSE(mLevel->DoesExitExist("Other"));
    EXPECT_FALSE(mLevel->DoesExitExist(nullptr));
    const ExitPackage* rStairs = Record<ExitPackage>(mLevel->GetExitList(), "Down");
    EXPECT_EQ(rStairs->mX, 10);
    EXPECT_STREQ(rStairs->mMapDestination, "Cellar");
    EXPECT_EQ(rStairs->rStaircaseImage, Image("StairDown"));

    // The starting values are arbitrary but not zero, to show that a failed lookup leaves the
    // outputs alone. GetExaminablePos behaves differently and writes -1.
    float tX = 7.0f, tY = 8.0f;
    EXPECT_FALSE(mLevel->GetLocationByName("Nowhere", tX, tY));
    EXPECT_EQ(tX, 7.0f);
    EXPECT_EQ(tY, 8.0f);
}

TEST_F(AdventureObjects, DoorsSwitchesAndRemoval)
{
    // The three doors take slots 0, 1 and 2 in this order, which the removal check relies on.
    ParseObjects({{"D0", "Door", 0, 0, 16, 16, 0, {}}, {"D1", "Door", 16, 0, 16, 16, 0, {}}, {"D2", "Door", 32, 0, 16, 16, 0, {}},
                  {"C", "Chest", 0, 32, 16, 16, 0, {{"Contents", "Potion"}}}, {"S", "Switch", 0, 64, 16, 16, 0, {}},
                  {"E", "Exit", 0, 80, 16, 16, 0, {{"MapDest", "Town"}}}});
    EXPECT_FALSE(mLevel->IsDoorOpen("D1"));
    mLevel->OpenDoor("D1");
    EXPECT_TRUE(mLevel->IsDoorOpen("D1"));
    mLevel->CloseDoor("D1");
    EXPECT_FALSE(mLevel->IsDoorOpen("D1"));
    // Opening an unknown door has no effect, and asking about an unknown or null name answers
    // false.
    mLevel->OpenDoor("Nobody");
    EXPECT_FALSE(mLevel->IsDoorOpen("Nobody"));
    EXPECT_FALSE(mLevel->IsDoorOpen(nullptr));

    mLevel->SetSwitchState("S", true);
    EXPECT_TRUE(Record<DoorPackage>(mLevel->GetSwitchList(), "S")->mIsOpened);
    mLevel->SetSwitchState("S", false);
    EXPECT_FALSE(Record<DoorPackage>(mLevel->GetSwitchList(), "S")->mIsOpened);

    // Doors keep the slot their segments were built with.
    mLevel->RemoveObject("door", "D0");
    EXPECT_EQ(mLevel->GetDoorList()->GetElementByName("D0"), nullptr);
    // A removed record goes into the garbage queue instead of being deleted on the spot.
    EXPECT_EQ(mGarbage.Queued(), 1);
    // D2 is now second in the list but keeps slot 2. The number must not be worked out again from
    // the list position.
    EXPECT_EQ(Record<DoorPackage>(mLevel->GetDoorList(), "D2")->mLineSlot, 2);

    // The pointer is kept to show that the same record moves between lists, contents included, and
    // is not copied or queued for deletion.
    DoorPackage* rChest = Record<DoorPackage>(mLevel->GetChestList(), "C");
    mLevel->RemoveObject("To Fake Chest", "C");
    EXPECT_EQ(mLevel->GetChestList()->GetElementByName("C"), nullptr);
    EXPECT_EQ(mLevel->GetFakeChestList()->GetElementByName("C"), rChest);
    EXPECT_STREQ(rChest->mContents, "Potion");

    mLevel->RemoveObject("EXIT", "E");
    // "EXIT" and the earlier "door" are both accepted, so type names are matched without regard to
    // case.
    EXPECT_FALSE(mLevel->DoesExitExist("E"));
    mLevel->RemoveObject("Exit", "Missing");
    mLevel->RemoveObject("Teleporter", "D1");
    mLevel->RemoveObject(nullptr, "D1");
    EXPECT_NE(mLevel->GetDoorList()->GetElementByName("D1"), nullptr);
    // Only door D0 and exit E are queued. Moving the chest, the missing exit, the unknown type and
    // the null type add nothing.
    EXPECT_EQ(mGarbage.Queued(), 2);
    mGarbage.Flush();

    // Enemies are found through the entity list by name. Removal only marks the entity for
    // self-destruction, so the pointer can still be read on the last line.
    RootEntity* tEnemy = new RootEntity();
    mEntities->RegisterPointer("Wolf", tEnemy, &RootObject::DeleteThis);
    mLevel->RemoveObject("Enemy", "Wolf");
    EXPECT_TRUE(tEnemy->IsSelfDestructing());
}

} // namespace
