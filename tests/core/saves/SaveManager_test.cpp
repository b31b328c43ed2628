// The adventure save: its layout, round trip, old "KESTv100" files, the map
// rebuild, the preview, the controls script, and refusal of hostile, truncated,
// corrupt or interrupted files without touching the game or the old file.
#include "core/saves/SaveManager.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/SysVar.h"
#include "core/files/VirtualFile.h"
#include "menus/dialogue/DialogueTopic.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include "SaveManagerFixture.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Fixture for the adventure saves. Tests set up a small game, save it, scramble the live values
// and load, so that each value afterwards tells whether it came from the file. Map constructors
// are small scripts that leave traces in Lua globals, which shows if, how often and with what
// argument they ran.
class AdventureSaveTest : public ktest::SaveFixture
{
protected:
    std::string SavePath() const { return mDir.File("Saves/File00.blf"); }

    // A small game: a note, money, crafting counts and two variables.
    void SetUpGame()
    {
        mSaves.SetSavegameName("First Journey");
        AdventureInventory::Fetch()->SetPlatina(1234);
        // 40000 is above 32767, so a signed 16-bit field on the way through the file would bring
        // it back as another number.
        AdventureInventory::Fetch()->SetCraftingMaterial(5, 40000);
        // One variable is numeric and one is text, so both kinds of value pass through the
        // variable block.
        SetVar("Root/Variables/Story/Flags/iCount", 3.0f, nullptr);
        SetVar("Root/Variables/Story/Flags/sHero", 0.0f, "Mei");
    }

    // Changes everything the save holds, so a load shows what it restored.
    void ScrambleGame()
    {
        mSaves.SetSavegameName("Scrambled");
        AdventureInventory::Fetch()->SetPlatina(7);
        AdventureInventory::Fetch()->SetCraftingMaterial(5, 1);
        SetVar("Root/Variables/Story/Flags/iCount", 99.0f, nullptr);
        SetVar("Root/Variables/Story/Flags/sHero", 0.0f, "Nobody");
    }

    // Besides the values, the run counter must still be unset: a refused load may not have started
    // a map constructor either.
    void ExpectScrambled()
    {
        EXPECT_STREQ(mSaves.GetSavegameName(), "Scrambled");
        EXPECT_EQ(AdventureInventory::Fetch()->GetPlatina(), 7);
        EXPECT_FLOAT_EQ(VarNumber("Root/Variables/Story/Flags/iCount"), 99.0f);
        EXPECT_EQ(VarString("Root/Variables/Story/Flags/sHero"), "Nobody");
        EXPECT_EQ(GlobalText("gxRuns"), "nil");
    }

    // A constructor that counts its runs and records its arguments.
    void WriteConstructor(const char* pMap)
    {
        // The argument trace is "count:first argument;" for each run, appended in order. A load
        // that runs the script first with no argument and then with 1 leaves "0:;1:1.000000;".
        // gxMap holds the map whose constructor ran last.
        mDir.Write(std::string("Data/Adventure/Maps/") + pMap + "/Constructor.lua",
                   std::string("gxRuns = (gxRuns or 0) + 1\n"
                               "gxMap = '") + pMap + "'\n"
                               "local n = LM_GetNumOfArgs()\n"
                               "gxArgs = (gxArgs or '') .. n .. ':' .. (n > 0 and LM_GetScriptArgument(0) or '') .. ';'\n");
    }
};

TEST_F(AdventureSaveTest, RoundTripRestoresEveryBlockAndStartsWithTheMagicAndTag)
{
    SetUpGame();
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));

    const std::string tBytes = ktest::TempDir::Read(SavePath());
    // Guards the offsets below. The subtraction of 13 from an unsigned size would wrap round on a
    // very short file.
    ASSERT_GT(tBytes.size(), 19u);
    EXPECT_EQ(tBytes.substr(0, 17), "KESTv101LOADINFO_");
    // The length is two bytes, low byte first: 13 is 0D 00. The string gets an explicit size
    // because it contains a zero.
    EXPECT_EQ(tBytes.substr(17, 2), std::string("\x0D\x00", 2)); // strlen("First Journey")
    // Saved outside a map: the last block is "MAP_" and "NOLEVEL".
    EXPECT_EQ(tBytes.substr(tBytes.size() - 13), std::string("MAP_\x07\x00NOLEVEL", 13));

    // Without this step the load could do nothing and the checks would still pass.
    ScrambleGame();
    ASSERT_TRUE(mSaves.LoadFrom(SavePath().c_str()));
    EXPECT_STREQ(mSaves.GetSavegameName(), "First Journey");
    EXPECT_EQ(AdventureInventory::Fetch()->GetPlatina(), 1234);
    EXPECT_EQ(AdventureInventory::Fetch()->GetCraftingCount(5), 40000);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/Story/Flags/iCount"), 3.0f);
    EXPECT_EQ(VarString("Root/Variables/Story/Flags/sHero"), "Mei");
    // No map was built.
    EXPECT_EQ(GlobalText("gxRuns"), "nil");
}

// The live settings are kept outside the variables, so a save has to copy them there first. The
// three variables start at 0, and the two volumes differ so that a swap would show.
TEST_F(AdventureSaveTest, SaveMirrorsVolumesAndMemoryCursorIntoTheirVariables)
{
    SetVar("Root/Variables/System/Special/fMusicVolume", 0.0f, nullptr);
    SetVar("Root/Variables/System/Special/fSoundVolume", 0.0f, nullptr);
    SetVar("Root/Variables/System/Special/iMemoryCursor", 0.0f, nullptr);
    ktest::ValueGuard<float> tMusic(AudioManager::xMusicVolume, 0.25f);
    ktest::ValueGuard<float> tSound(AudioManager::xSoundVolume, 0.75f);
    AdventureCombatUI::Fetch()->SetMemoryCursor(true);
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/fMusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/fSoundVolume"), 0.75f);
    // The flag is stored as a number, with true as 1.
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/iMemoryCursor"), 1.0f);
}

// The variables start with values other than the live settings, 0.5 against 0.25 and 0.75. If a
// failed save left its copies behind, they would no longer read 0.5 and 0.
TEST_F(AdventureSaveTest, FailedSaveLeavesTheMirroredVariablesAsTheyWere)
{
    SetVar("Root/Variables/System/Special/fMusicVolume", 0.5f, nullptr);
    SetVar("Root/Variables/System/Special/fSoundVolume", 0.5f, nullptr);
    SetVar("Root/Variables/System/Special/iMemoryCursor", 0.0f, nullptr);
    ktest::ValueGuard<float> tMusic(AudioManager::xMusicVolume, 0.25f);
    ktest::ValueGuard<float> tSound(AudioManager::xSoundVolume, 0.75f);
    AdventureCombatUI::Fetch()->SetMemoryCursor(true);
    ktest::StderrCapture tQuiet;
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(mSaves.SaveAdventureFile(mDir.File("Missing/Folder/File01.blf").c_str()));
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/fMusicVolume"), 0.5f);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/fSoundVolume"), 0.5f);
    EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/iMemoryCursor"), 0.0f);
}

// Empty slots and foreign files are what the slot menus meet on every visit.
TEST_F(AdventureSaveTest, MissingAndForeignFilesAreSilentlyNoSaves)
{
    // The magic is right, but the tag after it ends in X and the file has 16 bytes where magic and
    // tag need 17.
    const std::string tForeign = mDir.Write("Saves/Text.blf", "KESTv101LOADINFX");
    const std::string tPlain = mDir.Write("Saves/Notes.blf", "just some notes");
    ktest::StderrCapture tCapture;
    // LoadFrom is tried with a missing file only. For a file that exists but is bad it prints the
    // file name, as the truncation test expects.
    EXPECT_FALSE(mSaves.LoadFrom(mDir.File("Saves/File98.blf").c_str()));
    EXPECT_EQ(mSaves.GetSaveInfo(mDir.File("Saves/File98.blf").c_str()), nullptr);
    EXPECT_EQ(mSaves.GetSaveInfo(tForeign.c_str()), nullptr);
    EXPECT_EQ(mSaves.GetSaveInfo(tPlain.c_str()), nullptr);
    EXPECT_EQ(tCapture.Stop(), "");
}

// The constructor runs once without an argument and once with 1, so the script can tell the two
// passes apart. Between save and load a fresh level takes the place of the old one, and the two
// destroyed enemies found in it at the end can only have come from the file.
TEST_F(AdventureSaveTest, LoadRunsTheMapConstructorTwiceAroundTheLevelBlock)
{
    AdventureLevel* tLevel = new AdventureLevel();
    tLevel->SetName("Harbour");
    // Two names, so that the count and a lookup of the second one both depend on the whole list
    // being read.
    tLevel->MarkEnemyDestroyed("Goblin A");
    tLevel->MarkEnemyDestroyed("Goblin B");
    MapManager::Fetch()->ReceiveLevel(tLevel);
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));

    // The constructor cannot build a level here, so a fresh one stands ready.
    MapManager::Fetch()->ReceiveLevel(new AdventureLevel());
    WriteConstructor("Harbour");
    ASSERT_TRUE(mSaves.LoadFrom(SavePath().c_str()));
    EXPECT_EQ(GlobalText("gxRuns"), "2");
    // One string checks the number of runs, their order and their arguments.
    EXPECT_EQ(GlobalText("gxArgs"), "0:;1:1.000000;");
    AdventureLevel* tLoaded = AdventureLevel::Fetch();
    ASSERT_NE(tLoaded, nullptr);
    EXPECT_EQ(tLoaded->GetDestroyedEnemyCount(), 2);
    EXPECT_TRUE(tLoaded->IsEnemyDestroyed("Goblin B"));
}

// The save keeps the old name and the load looks it up in the remapping table. The table entry is
// in lower case while the level is called "OldHarbour", so the lookup must ignore letter case.
TEST_F(AdventureSaveTest, RemappedMapNameRunsTheOtherConstructor)
{
    AdventureLevel* tLevel = new AdventureLevel();
    tLevel->SetName("OldHarbour");
    MapManager::Fetch()->ReceiveLevel(tLevel);
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));

    char tCheck[] = "oldharbour";
    char tResult[] = "NewHarbour";
    // The first entry is null in both tables, and the total of 2 counts it. The lookup has to step
    // over it and still find the second.
    char* tChecks[] = {nullptr, tCheck};
    char* tResults[] = {nullptr, tResult};
    ktest::ValueGuard<int> tTotal(AdventureLevel::xRemappingsTotal, 2);
    ktest::ValueGuard<char**> tCheckGuard(AdventureLevel::xRemappingsCheck, tChecks);
    ktest::ValueGuard<char**> tResultGuard(AdventureLevel::xRemappingsResult, tResults);
    // Both constructors exist, so an ignored remapping would leave "OldHarbour" in gxMap and not
    // just fail to run.
    WriteConstructor("OldHarbour");
    WriteConstructor("NewHarbour");
    ASSERT_TRUE(mSaves.LoadFrom(SavePath().c_str()));
    EXPECT_EQ(GlobalText("gxMap"), "NewHarbour");
    EXPECT_EQ(GlobalText("gxRuns"), "2");
}

// An old save, made by hand: 1-byte string lengths everywhere, no "MAP_" block.
std::string HandMadeV100(const char* pMagic, bool pWithMap)
{
    // The blocks follow in a fixed order: load info, combat, inventory, topics, variables and, if
    // wanted, the map. Magic and tags are written without a length; the other strings carry one.
    BirchAutoBuffer tBuffer;
    // Must come before the first string with a length, since it decides how wide the lengths
    // written after it are.
    tBuffer.Set8BitsForStringLengths(true);
    tBuffer.AppendStringWithoutNull(pMagic);
    tBuffer.AppendStringWithoutNull("LOADINFO_");
    tBuffer.AppendStringWithLen("Old Note");
    // Four party slots with a name and a level each. Unused slots are still written, as "NULL" and
    // 0, because the block has no count.
    for (int i = 0; i < 4; i++) {
        tBuffer.AppendStringWithLen(i == 0 ? "Mei_Knight" : "NULL");
        tBuffer.AppendInt32(i == 0 ? 12 : 0);
    }
    // The map name and the time text belong to the load info and show up in the preview. They are
    // separate from the map block at the end, which is why the preview says "Cellar" although that
    // block says "NOLEVEL".
    tBuffer.AppendStringWithLen("Cellar");
    tBuffer.AppendStringWithLen("Sat Jan  3 10:00:00 2026");
    tBuffer.AppendStringWithoutNull("COMBAT_");
    tBuffer.AppendInt8(0);
    for (int i = 0; i < 4; i++) tBuffer.AppendStringWithLen("NULL");
    tBuffer.AppendStringWithoutNull("INVENTORY_");
    // Loading puts this number into the item counter; the test expects exactly 50 afterwards.
    tBuffer.AppendUInt32(50);
    tBuffer.AppendInt32(300);
    // Six 16-bit counts, each equal to its own index, so reading slot 3 must give 3 and a shift by
    // one slot would show.
    for (int i = 0; i < 6; i++) tBuffer.AppendInt16(static_cast<int16_t>(i));
    tBuffer.AppendInt32(1);
    tBuffer.AppendStringWithLen("Potion");
    tBuffer.AppendUInt32(9);
    tBuffer.AppendInt8(2);
    tBuffer.AppendInt32(0);
    tBuffer.AppendStringWithoutNull("TOPICS_");
    // One topic: its name, its level 2, then a list of one NPC with level 1. The levels differ so
    // that the two cannot be mixed up unnoticed.
    tBuffer.AppendInt32(1);
    tBuffer.AppendStringWithLen("Weather");
    tBuffer.AppendInt32(2);
    tBuffer.AppendInt32(1);
    tBuffer.AppendStringWithLen("Jun");
    tBuffer.AppendInt32(1);
    tBuffer.AppendStringWithoutNull("SCRIPTVARS_");
    tBuffer.AppendInt32(1);
    tBuffer.AppendStringWithLen("Root/Variables/Story/Flags/sHero");
    tBuffer.AppendCharacter('S');
    tBuffer.AppendStringWithLen("Old Hero");
    // Without the map block the file ends right after the last variable. That is a complete file,
    // and the load falls back to the default map.
    if (pWithMap) {
        tBuffer.AppendStringWithoutNull("MAP_");
        tBuffer.AppendStringWithLen("NOLEVEL");
    }
    return std::string(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor());
}

// The magic is accepted in both letter cases, unlike the tags, which CheckHeader compares exactly.
// Both the load and the preview read the same file, so they must agree on the one-byte string
// lengths.
TEST_F(AdventureSaveTest, HandMadeVersion100FileLoadsAndPreviewsInAnyLetterCase)
{
    for (const char* tMagic : {"KESTv100", "kestv100"}) {
        SCOPED_TRACE(tMagic);
        const std::string tPath = mDir.Write("Saves/Old.blf", HandMadeV100(tMagic, true));
        ASSERT_TRUE(mSaves.LoadFrom(tPath.c_str()));
        EXPECT_STREQ(mSaves.GetSavegameName(), "Old Note");
        EXPECT_EQ(AdventureInventory::Fetch()->GetPlatina(), 300);
        EXPECT_EQ(AdventureInventory::Fetch()->GetCraftingCount(3), 3);
        // The counter is taken from the file and not raised further by the single item loaded with
        // it.
        EXPECT_EQ(AdventureItem::xItemUniqueIDCounter, 50u);
        DialogueTopic* rWeather = WorldDialogue::Fetch()->GetTopic("Weather");
        ASSERT_NE(rWeather, nullptr);
        EXPECT_EQ(rWeather->GetLevel(), 2);
        EXPECT_EQ(rWeather->GetLevelOfNPC("Jun"), 1);
        EXPECT_EQ(VarString("Root/Variables/Story/Flags/sHero"), "Old Hero");

        // The caller owns the pack and gives it back with one call to free; its text fields are
        // not released separately.
        LoadingPack* tPack = mSaves.GetSaveInfo(tPath.c_str());
        ASSERT_NE(tPack, nullptr);
        EXPECT_STREQ(tPack->mNote, "Old Note");
        EXPECT_STREQ(tPack->mFileName, "Old.blf");
        EXPECT_STREQ(tPack->mPartyNames[0], "Mei_Knight");
        EXPECT_EQ(tPack->mPartyLevels[0], 12);
        EXPECT_STREQ(tPack->mPartyNames[3], "NULL");
        EXPECT_STREQ(tPack->mMapName, "Cellar");
        EXPECT_STREQ(tPack->mTimestamp, "Sat Jan  3 10:00:00 2026");
        // The preview delivers names and levels but leaves the portrait pointer null.
        EXPECT_EQ(tPack->rPortraits[0], nullptr);
        free(tPack);
    }
}

// The default map goes through the same two constructor passes as a saved one, the second again
// with the argument 1.
TEST_F(AdventureSaveTest, FileWithoutMapBlockBuildsTheDefaultMapTwice)
{
    WriteConstructor("VodavidiW");
    const std::string tPath = mDir.Write("Saves/NoMap.blf", HandMadeV100("KESTv100", false));
    ASSERT_TRUE(mSaves.LoadFrom(tPath.c_str()));
    EXPECT_EQ(GlobalText("gxMap"), "VodavidiW");
    EXPECT_EQ(GlobalText("gxArgs"), "0:;1:1.000000;");
}

// A map whose constructor builds no adventure level has nothing to add to its name:
// such a block loads, runs the constructor twice and reads nothing more.
TEST_F(AdventureSaveTest, AMapBlockOfTheNameAloneBuildsThatMap)
{
    SetUpGame();
    AdventureLevel* tLevel = new AdventureLevel();
    tLevel->SetName("Harbour");
    MapManager::Fetch()->ReceiveLevel(tLevel);
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));
    // Takes the level away, so that the load meets the case of a constructor that makes no level.
    MapManager::Fetch()->ReceiveLevel(nullptr);
    const std::string tWhole = ktest::TempDir::Read(SavePath());
    // Keeps everything up to and including the last tag and puts 9 bytes after it: the length 7 in
    // two bytes and the 7 letters of Harbour. The data the level had saved behind its name is
    // gone.
    const std::string tNameOnly = tWhole.substr(0, tWhole.rfind("MAP_") + 4) + std::string("\x07\x00Harbour", 9);
    const std::string tPath = mDir.Write("Saves/NameOnly.blf", tNameOnly);
    WriteConstructor("Harbour");

    ScrambleGame();
    ktest::StderrCapture tErrors;
    ASSERT_TRUE(mSaves.LoadFrom(tPath.c_str()));
    // A block that stops after the name is a valid form, so it must not produce a message.
    EXPECT_EQ(tErrors.Stop(), "");
    EXPECT_STREQ(mSaves.GetSavegameName(), "First Journey");
    EXPECT_EQ(AdventureInventory::Fetch()->GetPlatina(), 1234);
    EXPECT_EQ(GlobalText("gxMap"), "Harbour");
    // Checked before the second load, which appends two more runs to the same global.
    EXPECT_EQ(GlobalText("gxArgs"), "0:;1:1.000000;");

    // An adventure level standing ready when the constructor makes none reads nothing.
    MapManager::Fetch()->ReceiveLevel(new AdventureLevel());
    ASSERT_TRUE(mSaves.LoadFrom(tPath.c_str()));
    // A fresh level has no destroyed enemies. Any other count would mean the load had read level
    // data that the file does not contain.
    EXPECT_EQ(AdventureLevel::Fetch()->GetDestroyedEnemyCount(), 0);
}

TEST_F(AdventureSaveTest, HostileMapNamesRefuseTheWholeLoad)
{
    SetUpGame();
    // "." and ".." contain no separator, so looking for slashes alone would let them through. The
    // list also has both kinds of slash, an absolute path, a drive letter and the empty name.
    const char* tHostile[] = {"../../Escape", "..", ".", "Maps/Inner", "/etc", "C:\\Windows", "Sub\\Map", ""};
    for (const char* tName : tHostile) {
        SCOPED_TRACE(tName);
        AdventureLevel* tLevel = new AdventureLevel();
        tLevel->SetName(tName);
        MapManager::Fetch()->ReceiveLevel(tLevel);
        // Saving takes the name as it is; the check belongs to the load.
        ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));
        // No level may stand ready during the load, so that a refused file is judged on its name
        // alone.
        MapManager::Fetch()->ReceiveLevel(nullptr);

        ScrambleGame();
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(mSaves.LoadFrom(SavePath().c_str()));
        EXPECT_NE(tErrors.Stop().find("File00.blf"), std::string::npos);
        ExpectScrambled();
    }
    // The counterpart to the list above: a space and a digit are allowed in a name.
    EXPECT_TRUE(SaveManager::IsPlainName("Harbour 2"));
}

// The remapping table decides the folder whose constructor runs; a folder outside
// "Maps" is refused as a map transition refuses it, and its script never runs.
TEST_F(AdventureSaveTest, MapFoldersOutsideTheMapsRunNoScript)
{
    SetUpGame();
    AdventureLevel* tLevel = new AdventureLevel();
    tLevel->SetName("Harbour");
    MapManager::Fetch()->ReceiveLevel(tLevel);
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));
    MapManager::Fetch()->ReceiveLevel(nullptr);
    // This file has no map name of its own, so it brings the default map through the same
    // remapping table.
    const std::string tNoMap = mDir.Write("Saves/NoMap.blf", HandMadeV100("KESTv100", false));
    // What a constructor outside the maps would run, were it reached.
    mDir.Write("Data/Adventure/Escape/Constructor.lua", "gxRuns = 'escaped'\n");
    // Creates the folder Sub. A path such as Sub/../../Escape can be followed on disk only if Sub
    // exists, and without it the script would stay unreached for the wrong reason.
    mDir.Write("Data/Adventure/Maps/Sub/.keep", "");
    const std::string tAbsolute = mDir.File("Data/Adventure/Escape");

    struct Case
    {
        const char* mWhat;
        // The name to be replaced, in lower case.
        const char* mCheck;
        std::string mFolder;
        // Chooses between the saved file with a map block and the handmade one without.
        bool mHasMapBlock;
    };
    // The folders are different spellings of one place. From Maps, "../Escape" goes up once;
    // "Sub/../../Escape" goes down once and up twice; the absolute path names it directly. The
    // constructor there exists, so only the refusal keeps it from running.
    const Case cCases[] = {
        {"saved map, parent folder", "harbour", "../Escape", true},
        {"saved map, absolute", "harbour", tAbsolute, true},
        {"default map, parent folder", "vodavidiw", "Sub/../../Escape", false},
        {"default map, absolute", "vodavidiw", tAbsolute, false},
    };
    for (const Case& rCase : cCases) {
        SCOPED_TRACE(rCase.mWhat);
        // The tables hold pointers to writable text, so each entry is a heap copy, released at the
        // end of the round after the load has used it.
        char* tChecks[] = {InitializeString("%s", rCase.mCheck)};
        char* tResults[] = {InitializeString("%s", rCase.mFolder.c_str())};
        ktest::ValueGuard<int> tTotal(AdventureLevel::xRemappingsTotal, 1);
        ktest::ValueGuard<char**> tCheckGuard(AdventureLevel::xRemappingsCheck, tChecks);
        ktest::ValueGuard<char**> tResultGuard(AdventureLevel::xRemappingsResult, tResults);
        ScrambleGame();
        ktest::StderrCapture tErrors;
        // The temporary string from SavePath lives until the end of this whole expression, so its
        // pointer stays valid during the load.
        const bool tLoaded = mSaves.LoadFrom(rCase.mHasMapBlock ? SavePath().c_str() : tNoMap.c_str());
        const std::string tPrinted = tErrors.Stop();
        // The message names the folder after remapping, not the map name found in the file.
        EXPECT_NE(tPrinted.find("\"" + rCase.mFolder + "\", which lies outside the maps"), std::string::npos) << tPrinted;
        EXPECT_EQ(GlobalText("gxRuns"), "nil");
        // A saved name is checked with the rest of the file, so nothing is applied;
        // a file without a map block loads all but the map.
        if (rCase.mHasMapBlock) {
            EXPECT_FALSE(tLoaded);
            ExpectScrambled();
        } else {
            EXPECT_TRUE(tLoaded);
            EXPECT_STREQ(mSaves.GetSavegameName(), "Old Note");
        }
        free(tChecks[0]);
        free(tResults[0]);
    }
}

TEST_F(AdventureSaveTest, TruncatedOrCorruptFilesApplyNothing)
{
    SetUpGame();
    AdventureLevel* tLevel = new AdventureLevel();
    tLevel->SetName("Harbour");
    // The enemy gives the map block data after the map name, so there are cuts that fall inside
    // the level data too.
    tLevel->MarkEnemyDestroyed("Goblin");
    MapManager::Fetch()->ReceiveLevel(tLevel);
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));
    MapManager::Fetch()->ReceiveLevel(nullptr);
    // Both the saved and the default map have a working constructor. If a bad file got as far as
    // building a map, the run counter would show it.
    WriteConstructor("Harbour");
    WriteConstructor("VodavidiW");
    const std::string tWhole = ktest::TempDir::Read(SavePath());
    // Searching from the end finds the tag of the last block; its position is also where the
    // variables end.
    const size_t tVariablesEnd = tWhole.rfind("MAP_");

    // Two cuts make complete files: one that ends exactly after the variables (no
    // map block) and one that ends after the map's name (a block of the name alone).
    const size_t tNameEnd = tVariablesEnd + 4 + 2 + strlen("Harbour");
    std::vector<std::string> tBad;
    // Each length from 0 up to one byte short of the whole is tried, except the two that are
    // complete files. The second of these lies 13 bytes after the first: 4 for the tag, 2 for the
    // length, 7 for the name.
    for (size_t tLength = 0; tLength < tWhole.size(); tLength++)
        if (tLength != tVariablesEnd && tLength != tNameEnd) tBad.push_back(tWhole.substr(0, tLength));
    std::string tFlippedTag = tWhole;
    // Offset 6 is the underscore, the last byte of the tag. A comparison that stopped early would
    // miss it.
    tFlippedTag[tFlippedTag.find("TOPICS_") + 6] = 'X';
    tBad.push_back(tFlippedTag);
    std::string tHugeCount = tWhole;
    // The tag has 11 characters and the 32-bit count follows directly.
    const size_t tCountAt = tHugeCount.find("SCRIPTVARS_") + 11;
    // These bytes are 2147483647 with the low byte first, far more variables than the file has
    // room for. The load must refuse it and not trust the number.
    tHugeCount.replace(tCountAt, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    tBad.push_back(tHugeCount);
    tBad.push_back(tWhole + "junk");
    // Swaps the 8 bytes of the magic for a version the loader does not know and leaves the rest
    // valid.
    tBad.push_back("KESTv102" + tWhole.substr(8));

    // Once is enough: no file in the loop may change anything, so the state must survive all of
    // them.
    ScrambleGame();
    for (size_t i = 0; i < tBad.size(); i++) {
        SCOPED_TRACE(i);
        const std::string tPath = mDir.Write("Saves/Bad.blf", tBad[i]);
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(mSaves.LoadFrom(tPath.c_str()));
        EXPECT_NE(tErrors.Stop().find("Bad.blf"), std::string::npos);
        ExpectScrambled();
    }
}

TEST_F(AdventureSaveTest, InterruptedSaveLeavesThePreviousFileIntact)
{
    SetUpGame();
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));
    const std::string tBefore = ktest::TempDir::Read(SavePath());
    // The first save wrote this script too. With it removed, finding it again later would mean the
    // failed save had still written it.
    std::remove(mDir.File("Saves/AdventureControlsSDL.lua").c_str());

    // The disk fills up part-way through the next save.
    for (int i = 0; i < 40; i++)
        SetVar(("Root/Variables/Story/Many/iFlag" + std::to_string(i)).c_str(), static_cast<float>(i), nullptr);
    // Together with the forty extra variables this makes the new file larger than the old one, so
    // it is sure to hit the limit set below.
    mSaves.SetSavegameName("A much longer note that makes the file larger than before");
    {
        struct sigaction tIgnore = {};
        struct sigaction tOld = {};
        tIgnore.sa_handler = SIG_IGN;
        // Writing past the file size limit raises this signal, which ends the process by default.
        // When it is ignored, the write fails with an error that the save can handle.
        sigaction(SIGXFSZ, &tIgnore, &tOld);
        struct rlimit tLimit = {};
        // Reads both limits so that only the soft one is lowered; a process may raise that again
        // up to the hard limit, but not the hard limit itself.
        getrlimit(RLIMIT_FSIZE, &tLimit);
        const struct rlimit tOldLimit = tLimit;
        // Ten bytes less than the old file, so the write breaks off near the end and not at the
        // start.
        tLimit.rlim_cur = tBefore.size() - 10;
        setrlimit(RLIMIT_FSIZE, &tLimit);
        ktest::StderrCapture tErrors;
        const bool tSaved = mSaves.SaveAdventureFile(SavePath().c_str());
        // Limit and signal handling are put back before the checks, so that nothing else in the
        // test run writes under them.
        setrlimit(RLIMIT_FSIZE, &tOldLimit);
        sigaction(SIGXFSZ, &tOld, nullptr);
        EXPECT_FALSE(tSaved);
        EXPECT_NE(tErrors.Stop().find("File00.blf"), std::string::npos);
    }
    // The old file is compared byte for byte: the new content may not have been written over it in
    // place.
    EXPECT_EQ(ktest::TempDir::Read(SavePath()), tBefore);
    EXPECT_EQ(ListDir("Saves"), (std::vector<std::string>{"File00.blf"})) << "no temporary file and no controls script";

    // A save that cannot even start changes nothing either.
    EXPECT_FALSE(mSaves.SaveAdventureFile(mDir.File("Missing/Folder/File01.blf").c_str()));
    EXPECT_EQ(ktest::TempDir::Read(SavePath()), tBefore);
}

// The script has two lines per control, false for the primary binding and true for the secondary.
// The three numbers are key, mouse button and joystick, with -1 for none: key 82 gives "82, -1,
// -1" and mouse button 3 gives "-1, 3, -1".
TEST_F(AdventureSaveTest, ControlsScriptListsNineControlsPrimaryFirst)
{
    ControlState* tUp = ControlManager::BootControl();
    tUp->mWatchKeyPri = 82;
    tUp->mWatchJoySec = 102;
    mControls.RegisterControl("Up", tUp);
    ControlState* tRun = ControlManager::BootControl();
    tRun->mWatchMouseBtnPri = 3;
    // Registered second but expected seventh, after Cancel: the order in the file is fixed and
    // does not follow registration.
    mControls.RegisterControl("Run", tRun);
    ASSERT_TRUE(mSaves.SaveControlsFile());

    std::string tExpected = "--[Adventure Mode Control Rebinds]\n"
                            "--These rebinds are stored whenever the game is saved and are loaded when a game is loaded or started.\n"
                            "-- Do not hand-edit this file as it will be overwritten during the next save.\n"
                            "CM_Overbind(\"Up\", false, 82, -1, -1)\n"
                            "CM_Overbind(\"Up\", true, -1, -1, 102)\n";
    // These controls were not registered and still get both lines, filled with -1.
    for (const char* tName : {"Left", "Down", "Right", "Activate", "Cancel"})
        tExpected += std::string("CM_Overbind(\"") + tName + "\", false, -1, -1, -1)\nCM_Overbind(\"" + tName + "\", true, -1, -1, -1)\n";
    tExpected += "CM_Overbind(\"Run\", false, -1, 3, -1)\nCM_Overbind(\"Run\", true, -1, -1, -1)\n";
    for (const char* tName : {"UpLevel", "DnLevel"})
        tExpected += std::string("CM_Overbind(\"") + tName + "\", false, -1, -1, -1)\nCM_Overbind(\"" + tName + "\", true, -1, -1, -1)\n";
    EXPECT_EQ(ktest::TempDir::Read(mDir.File("Saves/AdventureControlsSDL.lua")), tExpected);
}

TEST_F(AdventureSaveTest, PreviewNamesTheFileAndCutsOverlongFields)
{
    // Has to be longer than the note field, or nothing would be cut. Raising cxLoadNoteLen above
    // 600 calls for a longer text here.
    const std::string tLong(600, 'n');
    mSaves.SetSavegameName(tLong.c_str());
    const std::string tPath = mDir.File("Saves/File07.blf");
    ASSERT_TRUE(mSaves.SaveAdventureFile(tPath.c_str()));
    LoadingPack* tPack = mSaves.GetSaveInfo(tPath.c_str());
    ASSERT_NE(tPack, nullptr);
    // One place in the field is kept for the terminator, so the note holds one character less than
    // its size.
    EXPECT_EQ(std::string(tPack->mNote), tLong.substr(0, cxLoadNoteLen - 1));
    EXPECT_STREQ(tPack->mFileName, "File07.blf");
    EXPECT_EQ(tPack->mFilePath, tPath);
    EXPECT_STREQ(tPack->mMapName, "NOLEVEL");
    EXPECT_GT(strlen(tPack->mTimestamp), 0u);
    free(tPack);

    {
        // Makes the bare file name resolve. With no separator in the path, the preview has to take
        // the whole text as the file name.
        ktest::WorkingDirGuard tHere(mDir.File("Saves"));
        LoadingPack* tBare = mSaves.GetSaveInfo("File07.blf");
        ASSERT_NE(tBare, nullptr);
        EXPECT_STREQ(tBare->mFileName, "File07.blf");
        free(tBare);
    }
    ktest::StderrCapture tQuiet;
    EXPECT_EQ(mSaves.GetSaveInfo(mDir.File("Saves/File99.blf").c_str()), nullptr);
    EXPECT_EQ(mSaves.GetSaveInfo(mDir.Write("Saves/Text.blf", "KESTv101LOADINFX").c_str()), nullptr);
    // A null path is answered with null, in the same way as a missing file.
    EXPECT_EQ(mSaves.GetSaveInfo(nullptr), nullptr);
}

// Needs no game state, so it works without the fixture on a file of two four-byte tags that differ
// in letter case.
TEST(SaveCheckHeader, ComparesWithRegardToCaseAndConsumesTheBytes)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("tags.bin", "MAP_map_");
    VirtualFile tFile(tPath.c_str(), true);
    EXPECT_TRUE(CheckHeader(&tFile, "MAP_"));
    EXPECT_FALSE(CheckHeader(&tFile, "MAP_"));
    // The failed comparison has moved the position as well: 4 + 4 = 8. A caller that wants to try
    // another tag at the same place must go back itself.
    EXPECT_EQ(tFile.GetCurPosition(), 8);
    // A null file or a null tag counts as a mismatch.
    EXPECT_FALSE(CheckHeader(nullptr, "MAP_"));
    EXPECT_FALSE(CheckHeader(&tFile, nullptr));
}

TEST_F(AdventureSaveTest, ScriptLoadReportsFailureAndNeedsAnArgument)
{
    SaveManager::HookToLuaState(L());
    ASSERT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));
    // A failed load returns false to the script and is no script error. Called without an argument
    // the function returns nothing at all, which select('#', ...) makes visible: it counts 0
    // values, where a returned false or nil would count as 1.
    ASSERT_TRUE(Run("gxGood = Save_ExecuteAdventureLoad('" + SavePath() + "')\n"
                    "gxBad = Save_ExecuteAdventureLoad('" + mDir.File("Saves/None.blf") + "')\n"
                    "gxNone = select('#', Save_ExecuteAdventureLoad())"));
    EXPECT_EQ(GlobalText("gxGood"), "true");
    EXPECT_EQ(GlobalText("gxBad"), "false");
    EXPECT_EQ(GlobalText("gxNone"), "0");
}

} // namespace
