// The AL_ script functions as scripts call them: creation, reading a map archive, the
// two property tables with their static and level rows, the error protocol, object
// creation, removal, transitions and ignore pulses.
#include "AdventureLevelFixture.h"

#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExaminePackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/files/VirtualFile.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/script/LuaManager.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The tests run short scripts against the AL_ functions and check what they leave behind: Lua
// globals, AdventureLevel's statics, or the active level. No level exists until a script calls
// AL_Create, and several tests depend on that to separate calls that need one from calls that do
// not. A refused call prints a message and lets the script go on, so the printed text is captured
// and searched while the script itself still has to succeed.
class AdventureLevelLua : public ktest::AdventureLevelTest
{
protected:
    void SetUp() override
    {
        AdventureLevelTest::SetUp();
        AdventureLevel::HookToLuaState(L());
        // The LM_ functions are needed too: the examination script written by one test reads its
        // argument through LM_GetScriptArgument.
        LuaManager::HookToLuaState(L());
    }
    // Runs the code and returns what it printed.
    std::string RunCaptured(const std::string& pCode)
    {
        ktest::StderrCapture tCapture;
        // A refused AL_ call does not stop the script, so a false result means a syntax or runtime
        // error. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(Run(pCode));
        return tCapture.Stop();
    }
    // Null before the first AL_Create. Fetch again after a script that creates a level, rather
    // than keeping the older pointer.
    AdventureLevel* Active() const { return AdventureLevel::Fetch(); }

    // Declared before the guard that points the global at it. Members are destroyed in reverse
    // order, so the guard goes first and the global is not left on a dead manager.
    BirchLumpManager mLumps;
    ktest::ValueGuard<BirchLumpManager*> mLumpsGuard{Global::Shared()->gLumpManager, &mLumps};
};

TEST_F(AdventureLevelLua, ErrorsWithoutALevel)
{
    // Static rows answer without a level; "Name" needs one.
    AdventureLevel::SetMusic("Town", false);
    // Music is held in a static and is answered; Name belongs to a level, so it gives nil and a
    // message.
    std::string tPrinted = RunCaptured("m = AL_GetProperty('Music')\nn = AL_GetProperty('Name')\n");
    EXPECT_EQ(GlobalText("m"), "Town");
    EXPECT_EQ(GlobalText("n"), "nil");
    EXPECT_NE(tPrinted.find("AL_GetProperty: Failed, rActiveObject was wrong type, or NULL."), std::string::npos);
    // A missing level is reported even for keys that match nothing.
    tPrinted = RunCaptured("AL_SetProperty('No Such Key', 1)\n");
    EXPECT_NE(tPrinted.find("AL_SetProperty: Failed, rActiveObject was wrong type"), std::string::npos);
    // Each of these calls has too few arguments, and there is no level either. The argument
    // message shows that the count is checked before the level.
    tPrinted = RunCaptured("AL_SetProperty()\nAL_ParseBLF()\nAL_RemoveObject('Door')\nAL_BeginTransitionTo('Town')\nAL_CreateObject()\n");
    for (const char* tName : {"AL_SetProperty", "AL_ParseBLF", "AL_RemoveObject", "AL_BeginTransitionTo", "AL_CreateObject"}) {
        EXPECT_NE(tPrinted.find(std::string(tName) + ": Failed, invalid argument list."), std::string::npos) << tName;
    }
    // With enough arguments the calls get as far as the level check. AL_PulseIgnore is the
    // exception: without a level it prints nothing and leaves the last pulse null.
    tPrinted = RunCaptured("AL_ParseBLF('x.blf')\nAL_RemoveObject('Door', 'A')\nAL_CreateObject('Examinable')\nAL_PulseIgnore('Mei')\n");
    EXPECT_NE(tPrinted.find("AL_ParseBLF: Failed, rActiveObject"), std::string::npos);
    EXPECT_NE(tPrinted.find("AL_RemoveObject: Failed, rActiveObject"), std::string::npos);
    EXPECT_NE(tPrinted.find("AL_CreateObject: Failed, rActiveObject"), std::string::npos);
    EXPECT_EQ(tPrinted.find("AL_PulseIgnore"), std::string::npos);
    EXPECT_EQ(AdventureLevel::xLastIgnorePulse, nullptr);
}

TEST_F(AdventureLevelLua, StaticRowsSetTheStatics)
{
    // No AL_Create here: every row must work on the statics alone. The lower-case 'root path'
    // shows that a key's case does not matter.
    const std::string tPrinted = RunCaptured(
        "AL_SetProperty('root path', 'Data/Adventure')\n"
        "AL_SetProperty('Item Path', 'Items.lua')\n"
        "AL_SetProperty('Last Save Point', 'Town')\n"
        "AL_SetProperty('Trigger Handled Update')\n"
        "AL_SetProperty('Switch Handled Update')\n"
        "AL_SetProperty('Total Layering Tracks', 0)\n"
        "t0 = 1\n"
        "AL_SetProperty('Layered Track Name', 2, 'Drums')\n"
        "AL_SetProperty('Layered Track Name', 5, 'Bad')\n"
        "AL_SetProperty('Layered Track Volume At Intensity', 1, 100, 0.5)\n"
        "AL_SetProperty('Layered Track Volume At Intensity', 1, 101, 0.5)\n"
        "AL_SetProperty('Layered Track Volume At Intensity', -1, 0, 0.5)\n"
        "AL_SetProperty('Mandated Music Intensity Now', 40)\n"
        "AL_SetProperty('Ambient Light Boost', 3)\n"
        "s = AL_GetProperty('Last Save')\n"
        "w = AL_GetProperty('Switch State')\n");
    EXPECT_STREQ(AdventureLevel::xRootPath, "Data/Adventure");
    EXPECT_STREQ(AdventureLevel::xItemListPath, "Items.lua");
    EXPECT_EQ(GlobalText("s"), "Town");
    EXPECT_EQ(GlobalText("w"), "false");
    EXPECT_TRUE(AdventureLevel::xTriggerHandledUpdate);
    // This is the static that 'Switch Handled Update' sets, despite the different name.
    EXPECT_TRUE(AdventureLevel::xExaminationDidSomething);
    // The track count is held between 1 and 5: the 0 given above became 1, and the 9 given next
    // becomes 5.
    EXPECT_EQ(AdventureLevel::xCurrentlyRunningTracks, 1);
    ASSERT_TRUE(Run("AL_SetProperty('Total Layering Tracks', 9)\n"));
    EXPECT_EQ(AdventureLevel::xCurrentlyRunningTracks, 5);
    EXPECT_STREQ(AdventureLevel::xLayerNames[2], "Drums");
    // Intensities run from 0 to 100 inclusive, so 100 is stored while 101 is refused below.
    EXPECT_FLOAT_EQ(AdventureLevel::xLayerVolumes[1][100], 0.5f);
    // Slots count from 0, so with five tracks slot 5 is one past the end. An index out of range is
    // refused with a message, not moved to the nearest slot.
    EXPECT_NE(tPrinted.find("Error setting layered track name: Slot 5 is out of range."), std::string::npos);
    EXPECT_NE(tPrinted.find("Error setting layered track intensity: Intensity 101 is out of range."), std::string::npos);
    EXPECT_NE(tPrinted.find("Error setting layered track volume: Slot -1 is out of range."), std::string::npos);
    EXPECT_FLOAT_EQ(AdventureLevel::xScriptMandatedIntensity, 40.0f);
    // The one script call sets both the intensity of 40 and this flag.
    EXPECT_TRUE(AdventureLevel::xScriptMandateIntensityNow);
    // The script asked for 3; the boost is held to at most 1.
    EXPECT_FLOAT_EQ(AdventureLevel::xLightBoost, 1.0f);
}

// The destroyed list outlives levels, so a new game or a load wipes it before any map
// is built; the wipe is announced on standard error.
TEST_F(AdventureLevelLua, WipeDestroyedEnemiesNeedsNoLevel)
{
    // Called as a static, so the list has an entry to wipe although no level was ever made.
    AdventureLevel::KillEnemy("STD|Cave|Bat");
    ASSERT_EQ(Active(), nullptr);
    const std::string tPrinted = RunCaptured("AL_SetProperty('Wipe Destroyed Enemies')\n");
    EXPECT_EQ(AdventureLevel::GetDestroyedEnemiesList()->GetListSize(), 0);
    // Compared whole, so an added complaint about the missing level would fail the test.
    EXPECT_EQ(tPrinted, "Wiped mugged enemies.\n");
}

TEST_F(AdventureLevelLua, Remappings)
{
    // Indices count from 0, so with a total of 2 the valid ones are 0 and 1, and the entry for
    // index 2 is dropped.
    ASSERT_TRUE(Run("AL_SetProperty('Remappings Total', 2)\n"
                    "AL_SetProperty('Remapping', 1, 'OldTown', 'NewTown')\n"
                    "AL_SetProperty('Remapping', 2, 'Out', 'Of Range')\n"));
    // Asserted because the next lines read the arrays at indices 0 and 1.
    ASSERT_EQ(AdventureLevel::xRemappingsTotal, 2);
    // Setting the total leaves the entries null until a script fills them; index 0 was never
    // filled.
    EXPECT_EQ(AdventureLevel::xRemappingsCheck[0], nullptr);
    EXPECT_STREQ(AdventureLevel::xRemappingsCheck[1], "OldTown");
    EXPECT_STREQ(AdventureLevel::xRemappingsResult[1], "NewTown");
    // A total of 0 leaves no arrays at all, so the write to index 0 that follows has to be refused
    // before it touches them.
    ASSERT_TRUE(Run("AL_SetProperty('Remappings Total', 0)\nAL_SetProperty('Remapping', 0, 'A', 'B')\n"));
    EXPECT_EQ(AdventureLevel::xRemappingsTotal, 0);
    EXPECT_EQ(AdventureLevel::xRemappingsCheck, nullptr);
}

TEST_F(AdventureLevelLua, CreateParseAndQuery)
{
    const std::string tPath = WriteMap({{"Start", "PlayerStart", 40, 72, 16, 16, 0, {}},
                                        {"Front", "Door", 16, 16, 16, 16, 0, {}},
                                        {"Out", "Exit", 0, 0, 16, 16, 0, {{"MapDest", "Town"}}}});
    // Noted before parsing, to check further down that reading the map leaves the loading mode as
    // it found it.
    const bool tRAMLoading = VirtualFile::xUseRAMLoading;
    // The tile size starts at 32 so that the 16 found afterwards can come only from parsing the
    // map.
    ktest::ValueGuard<float> tTileGuard{TileLayer::cxSizePerTile, 32.0f};
    const std::string tPrinted = RunCaptured("AL_Create()\n"
                                             "AL_ParseBLF('" + tPath + "')\n"
                                             "AL_SetProperty('Name', 'Town')\n"
                                             "n = AL_GetProperty('Name')\n"
                                             "sx, sy = AL_GetProperty('Player Start')\n"
                                             "d0 = AL_GetProperty('Is Door Open', 'Front')\n"
                                             "AL_SetProperty('Open Door', 'Front')\n"
                                             "d1 = AL_GetProperty('Is Door Open', 'Front')\n"
                                             "e = AL_GetProperty('Exit Exists', 'Out')\n"
                                             "l = AL_GetProperty('Party Leader Name')\n"
                                             "f = AL_GetProperty('Follower Name', 0)\n"
                                             "AL_SetProperty('Open Door')\n");
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(TileLayer::cxSizePerTile, 16.0f);
    EXPECT_EQ(VirtualFile::xUseRAMLoading, tRAMLoading);
    EXPECT_EQ(GlobalText("n"), "Town");
    // The start is given in tiles, rounded down: 40 / 16 = 2.5 gives 2, and 72 / 16 = 4.5 gives 4.
    EXPECT_EQ(GlobalText("sx"), "2");
    EXPECT_EQ(GlobalText("sy"), "4");
    EXPECT_EQ(GlobalText("d0"), "false");
    EXPECT_EQ(GlobalText("d1"), "true");
    EXPECT_EQ(GlobalText("e"), "true");
    // Without a leader or followers the answer is the text "Null", not Lua's nil, so scripts have
    // to compare strings.
    EXPECT_EQ(GlobalText("l"), "Null");
    EXPECT_EQ(GlobalText("f"), "Null");
    // The key is known but the door's name is missing. The count in the message includes the key
    // itself, hence 1.
    EXPECT_NE(tPrinted.find("AL_SetProperty: Failed, cannot resolve Open Door with 1 args."), std::string::npos);
}

TEST_F(AdventureLevelLua, LevelRowsReachTheLevel)
{
    // Several rows accept more than one argument count: an examinable takes a position alone or
    // with a size, and the fade takes 12 or 13 arguments. A count between the accepted ones is
    // refused, and the script carries on.
    const std::string tPrinted = RunCaptured(
        "AL_Create()\n"
        "AL_SetProperty('Base Path', 'Data/Maps/Town/')\n"
        "AL_SetProperty('Examine Script', 'Examine.lua')\n"
        "AL_SetProperty('Add Examinable', 'Sign', 3, 4)\n"
        "AL_SetProperty('Add Examinable', 'Sign2', 3, 4, 5)\n"
        "AL_SetProperty('Add Examinable', 'Board', 1, 2, 3, 4)\n"
        "AL_SetProperty('Add Chest', 'Box', 32, 48, false, 'Potion')\n"
        "AL_SetProperty('Add Enemy Spawn', 'Wolf', 1, 2, 'Wolves', 'Wolf', 'Forest', 3, '', '')\n"
        "AL_SetProperty('Register Objective', 'Find the key')\n"
        "AL_SetProperty('Flag Objective True', 'Find the key')\n"
        "AL_SetProperty('Register Radial Light', 'Lamp', 10, 20, 30)\n"
        "AL_SetProperty('Set Ambient Light', 0.1, 0.2, 0.3, 0.4)\n"
        "AL_SetProperty('Activate Lights')\n"
        "AL_SetProperty('Create Staircase', 'Up', 0, 0, 16, 16, 'Up', 'Top', 'Tower')\n"
        "AL_SetProperty('Activate Fade', 10, 1, false, 0, 0, 0, 0, 1, 1, 1, 1)\n"
        "AL_SetProperty('Activate Fade', 10, 1, false, 0, 0, 0, 0, 1, 1, 1, 1, true)\n"
        "AL_SetProperty('Music', 'nullslow')\n"
        "AL_CreateObject('path node', 'N1', 1, 2, 3, 4)\n"
        "AL_CreateObject('Path Node', 'N2', 1, 2, 3)\n"
        "AL_CreateObject('EXAMINABLE', 'Crate', 5, 6, 7, 8)\n"
        "AL_RemoveObject('Chest', 'Box')\n"
        "AL_PulseIgnore('Mei')\n");
    AdventureLevel* rLevel = Active();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_STREQ(rLevel->GetBasePath(), "Data/Maps/Town/");
    EXPECT_STREQ(rLevel->GetExaminationScript(), "Examine.lua");
    int tL = 0, tT = 0, tR = 0, tB = 0;
    rLevel->GetExaminablePos("Sign", tL, tT, tR, tB);
    // Given only a position, an examinable is one unit wide.
    EXPECT_EQ(tR - tL, 1);
    // Five arguments, key included, fit neither form, so nothing is added under this name.
    EXPECT_EQ(rLevel->GetExaminableList()->GetElementByName("Sign2"), nullptr);
    EXPECT_NE(tPrinted.find("cannot resolve Add Examinable with 5 args"), std::string::npos);
    rLevel->GetExaminablePos("Board", tL, tT, tR, tB);
    // The last two numbers are a size, not a corner: top 2 plus height 4 gives 6. For Crate, left
    // 5 plus width 7 gives 12.
    EXPECT_EQ(tB, 6);
    rLevel->GetExaminablePos("Crate", tL, tT, tR, tB);
    EXPECT_EQ(tR, 12);
    // The chest was added earlier in the same script, so its absence is the work of
    // AL_RemoveObject.
    EXPECT_EQ(rLevel->GetChestList()->GetElementByName("Box"), nullptr);
    EXPECT_EQ(rLevel->GetSpawnList()->GetListSize(), 1);
    // An objective is stored as a single byte, which 'Flag Objective True' sets to 1.
    EXPECT_EQ(*static_cast<uint8_t*>(rLevel->GetObjectiveList()->GetElementByName("Find the key")), 1);
    EXPECT_NE(rLevel->GetLightList()->GetElementByName("Lamp"), nullptr);
    EXPECT_FLOAT_EQ(rLevel->GetAmbientLight().b, 0.3f);
    EXPECT_TRUE(rLevel->IsLightingActive());
    EXPECT_TRUE(rLevel->DoesExitExist("Up"));
    EXPECT_TRUE(rLevel->GetScriptFade().mIsActive);
    EXPECT_STREQ(AdventureLevel::xLevelMusic, "nullslow");
    // Left 1 plus width 3 gives 4. N2 came without a height and was refused, and asking for an
    // unknown node gives a zero position instead of failing.
    EXPECT_EQ(rLevel->GetPatrolNode("N1").mRgt, 4.0f);
    EXPECT_EQ(rLevel->GetPatrolNode("N2").mRgt, 0.0f);
    EXPECT_NE(tPrinted.find("AL_CreateObject: Failed, cannot resolve Path Node with 5 args."), std::string::npos);
    EXPECT_STREQ(AdventureLevel::xLastIgnorePulse, "Mei");
    // Called without a name, the pulse clears the one remembered before.
    ASSERT_TRUE(Run("AL_PulseIgnore()\n"));
    EXPECT_EQ(AdventureLevel::xLastIgnorePulse, nullptr);
}

// Numbers a script may hand the level that do not fit what they set: each is held in
// range or refused before it is negated, summed or used as a count.
TEST_F(AdventureLevelLua, ScriptNumbersOutOfRange)
{
    // The script stores the name of the examined object in a global, which shows after the loop
    // that the examination really ran.
    const std::string tExamine = mWorkDir.Write("Examine.lua", "gxExamined = LM_GetScriptArgument(0)\n");
    // The code runs right after AL_Create; the check then gets the new level and the text printed.
    struct Case
    {
        const char* mWhat;
        std::string mCode;
        std::function<void(AdventureLevel*, const std::string&)> mCheck;
    };
    const Case cCases[] = {
        {"shake quiet time past the int range",
         "AL_SetProperty('Screen Shake Periodicity', 5, 2147483647, 2147483647) AL_SetProperty('Screen Shake', 1)",
         [](AdventureLevel* pLevel, const std::string&) {
             // The burst ends and the quiet time begins: minimum plus a random part, negated.
             pLevel->UpdateScreenShake();
             // Both parts of the quiet time are held to 1000000000, so minimum plus random part
             // stays below 2000000000 and fits an int. The same limit turns the lowest int of the
             // next case into -1000000000, which can be negated, while -2147483648 cannot.
             EXPECT_LE(pLevel->GetShakeTimer(), -1000000000);
             EXPECT_GT(pLevel->GetShakeTimer(), -2000000000);
         }},
        {"shake quiet minimum of the lowest int", "AL_SetProperty('Screen Shake Periodicity', 5, -2147483648, 0)",
         [](AdventureLevel* pLevel, const std::string&) { EXPECT_EQ(pLevel->GetShakeTimer(), 1000000000); }},
        {"shake in range", "AL_SetProperty('Screen Shake Periodicity', 5, 30, 0)",
         [](AdventureLevel* pLevel, const std::string&) { EXPECT_EQ(pLevel->GetShakeTimer(), -30); }},
        {"dislocation ending past the int range", "AL_SetProperty('Add Dislocation', 'Crack', 'Floor', 2147483647, 0, 5, 5, 1, 1)",
         [](AdventureLevel*, const std::string& pPrinted) {
             // 2147483647 + 5 does not fit an int, so the dislocation is refused instead of having
             // its end wrap round to a negative tile.
             EXPECT_NE(pPrinted.find("dislocation Crack ends past the last tile"), std::string::npos) << pPrinted;
         }},
        {"examinable reaching past the int range",
         "AL_SetProperty('Examine Script', '" + tExamine + "') AL_SetProperty('Add Examinable', 'Far', 2147483600, 0, 1000, 10)",
         [](AdventureLevel* pLevel, const std::string&) {
             // The right edge would be 2147483600 + 1000. It is held at 2147483647, so the point
             // at 2147483640 still lies inside; a wrapped edge would be negative and the hit would
             // miss.
             EXPECT_TRUE(pLevel->ActivateAt(2147483640, 5));
             int tL = 0, tT = 0, tR = 0, tB = 0;
             pLevel->GetExaminablePos("Far", tL, tT, tR, tB);
             EXPECT_EQ(tR, 2147483647);
             EXPECT_EQ(tB, 10);
         }},
        // Without the limit, making these layers would throw.
        {"more image layers than a map may hold",
         "AL_SetProperty('Allocate Backgrounds', 2147483647) AL_SetProperty('Allocate Foregrounds', 65537)",
         [](AdventureLevel* pLevel, const std::string& pPrinted) {
             // A count over the limit is refused outright, not cut down to 65536, so not even the
             // first layer exists.
             EXPECT_EQ(pLevel->GetBackgroundPack(0), nullptr);
             EXPECT_EQ(pLevel->GetForegroundPack(0), nullptr);
             EXPECT_NE(pPrinted.find("2147483647 background layers are more than 65536"), std::string::npos) << pPrinted;
             EXPECT_NE(pPrinted.find("65537 foreground layers are more than 65536"), std::string::npos) << pPrinted;
         }},
        {"image layers in range", "AL_SetProperty('Allocate Backgrounds', 3)",
         [](AdventureLevel* pLevel, const std::string&) {
             EXPECT_NE(pLevel->GetBackgroundPack(2), nullptr);
             // Three layers have indices 0 to 2; asking for one past the end gives null.
             EXPECT_EQ(pLevel->GetBackgroundPack(3), nullptr);
         }},
    };
    for (const Case& rCase : cCases) {
        SCOPED_TRACE(rCase.mWhat);
        // AL_Create runs in every round, so no case sees what an earlier one set on its level.
        const std::string tPrinted = RunCaptured("AL_Create() " + rCase.mCode + "\n");
        ASSERT_NE(Active(), nullptr);
        rCase.mCheck(Active(), tPrinted);
    }
    // Read after the loop: the global lives in the Lua state and outlasts the level whose script
    // set it.
    EXPECT_EQ(GlobalText("gxExamined"), "Far");
}

TEST_F(AdventureLevelLua, TransitionsAndTheLastSave)
{
    // LASTSAVEINSTANT is handled as a special name and is not stored as a destination. The same
    // level then accepts an ordinary transition.
    ASSERT_TRUE(Run("AL_Create()\nAL_BeginTransitionTo('LASTSAVEINSTANT', 'x')\n"));
    EXPECT_EQ(Active()->GetTransitionDestination(), nullptr);
    ASSERT_TRUE(Run("AL_BeginTransitionTo('Cave', 'Post.lua')\n"));
    EXPECT_STREQ(Active()->GetTransitionDestination(), "Cave");
}

} // namespace
