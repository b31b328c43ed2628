// The treasure census: the typed code with other keys between its letters, and the
// report written for a generated folder of maps with catalyst chests.
#include "adventure/field/AdventureLevel.h"
#include "core/lumps/BirchLumpManager.h"
#include "world/tilemaps/TileMapFixtures.h"
#include "MenuTestFixture.h"

#include <string>

namespace ktest {
namespace {

// The progress counts the letters matched so far. A key advances it when its name begins with the
// next letter, in either case; another key neither advances nor resets it, so P P P stays at 1,
// waiting for H.
TEST(CensusCode, LettersMatchInOrderWhateverComesBetween)
{
    struct Case
    {
        const char* mKeys;
        int mProgress;
    };
    // Key names separated by spaces; the progress the code reaches.
    const Case cxCases[] = {
        { "P H U Q", 4 },
        { "P 1 H Return U LShift Q", 4 },
        { "p h", 2 },
        { "P P P", 1 },
        { "Space", 0 },
        { "P H U Q J N T Q V A Y F F R L", 15 },
    };
    for (const Case& rCase : cxCases) {
        int tProgress = 0;
        std::string tKeys = rCase.mKeys;
        size_t tStart = 0;
        while (tStart <= tKeys.size()) {
            size_t tEnd = tKeys.find(' ', tStart);
            if (tEnd == std::string::npos) tEnd = tKeys.size();
            const std::string tKey = tKeys.substr(tStart, tEnd - tStart);
            // The longest list stops at 15 of the 16 letters, so each call here returns false.
            EXPECT_FALSE(FlexMenu::HandleCheatCode(tKey.c_str(), tProgress, 16, FlexMenu::cxCensusCode));
            // After the last key tEnd equals the size, so this step goes one beyond it and ends
            // the loop.
            tStart = tEnd + 1;
        }
        EXPECT_EQ(tProgress, rCase.mProgress) << rCase.mKeys;
    }
    // A key whose name begins with the needed letter counts for it.
    int tProgress = 0;
    EXPECT_TRUE(FlexMenu::HandleCheatCode("Space", tProgress, 2, "rs") == false);
    EXPECT_EQ(tProgress, 0);
    // The code rs is two letters long: at progress 0 it wants r and Space does not count, at 1 it
    // wants s and Space completes it.
    tProgress = 1;
    EXPECT_TRUE(FlexMenu::HandleCheatCode("Space", tProgress, 2, "rs"));
    EXPECT_FALSE(FlexMenu::HandleCheatCode(nullptr, tProgress, 2, "rs"));
    EXPECT_FALSE(FlexMenu::HandleCheatCode("R", tProgress, 2, nullptr));
}

class CensusTest : public MenuTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the script state that Run uses below.
        MenuTest::SetUp();
        Global::Shared()->gLumpManager = &mLumps;
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sDebugAdventurePath', 'S', '" + mDir.File("Debug") +
                        "')"));
        // Creates the Maps folder, so a test that writes no map still has one to list.
        mDir.Write("Debug/Maps/.keep", "");
    }
    void WriteMap(const std::string& pName, const std::vector<mapfix::MapObject>& pObjects)
    {
        mDir.Write("Debug/Maps/" + pName + "/.keep", "");
        imgfix::WriteArchive(mDir.File("Debug/Maps/" + pName + "/MapData.blf"),
                             { { "AMapInfo", mapfix::MapInfo({}) }, { "Layer 00", mapfix::ObjectLayer(pObjects) } });
    }
    static mapfix::MapObject Chest(const std::string& pName, const std::string& pContents,
                                   const std::string& pType = "Chest")
    {
        return { pName, pType, 16.0f, 16.0f, 16.0f, 16.0f, 0, { { "Contents", pContents } } };
    }
    // Types the census code with a digit between every two letters.
    void TypeCode()
    {
        for (const char* rLetter = FlexMenu::cxCensusCode; *rLetter; rLetter++) {
            Tick();
            // SDL numbers the letter keys from 4 for A in alphabetical order, so p is 4 + 15 = 19;
            // scancode 30 is the 1 key. The tick after each letter lets the menu handle it before
            // the digit is pressed.
            Key(4 + (*rLetter - 'a'));
            Tick();
            Key(30);
        }
    }

    BirchLumpManager mLumps;
    ValueGuard<BirchLumpManager*> mLumpsGuard{Global::Shared()->gLumpManager};
    // The catalyst counters are static and the census overwrites them, so their old values are put
    // back after each test.
    ValueGuard<int> mCount0{AdventureLevel::xCountCatalyst[0]};
    ValueGuard<int> mCount1{AdventureLevel::xCountCatalyst[1]};
    ValueGuard<int> mCount2{AdventureLevel::xCountCatalyst[2]};
    ValueGuard<int> mCount3{AdventureLevel::xCountCatalyst[3]};
    ValueGuard<int> mCount4{AdventureLevel::xCountCatalyst[4]};
    ValueGuard<int> mCount5{AdventureLevel::xCountCatalyst[5]};
    // The report goes to the working directory, so that is moved to the temporary folder. As a
    // member of the derived class this guard is destroyed before mDir in the base, while the
    // folder object still exists.
    WorkingDirGuard mCwd{mDir.Path()};
};

TEST_F(CensusTest, TypedCodeWritesTheReportOfEveryMapFolder)
{
    // Health is matched in any mix of case, giving 2. The movement catalyst shows up in the totals
    // but not on Alpha's line, and Potion is no catalyst.
    WriteMap("Alpha", { Chest("A", "CATALYST|Health"), Chest("B", "catalyst|HEALTH"), Chest("C", "Catalyst|movement"),
                        Chest("D", "Potion") });
    // The health catalyst in a Door is not counted, nor is the unknown kind Nothing. Dodge reaches
    // the totals only.
    WriteMap("Beta", { Chest("A", "CATALYST|Attack"), Chest("B", "CATALYST|Health", "Door"),
                       Chest("C", "CATALYST|Dodge"), Chest("D", "CATALYST|Nothing") });
    // Accuracy adds to the totals only, so Gamma gets no line in the map listing.
    WriteMap("Gamma", { Chest("A", "CATALYST|Accuracy") });
    mDir.Write("Debug/Maps/NoArchive/Notes.txt", "x");
    mDir.Write("Debug/Maps/Readme.txt", "x");

    FlexMenu* rMenu = PushMenu("");
    MouseTo(0, 0);
    TypeCode();
    EXPECT_EQ(rMenu->GetCensusProgress(), 0);
    EXPECT_EQ(TempDir::Read(mDir.File("Treasure Results.txt")),
              "[Map Data Listing]\n"
              "/Alpha contains 2 health catalysts.\n"
              "/Beta contains 1 attack catalysts.\n"
              "\n"
              "[Catalyst Counts]\n"
              " Health 2\n"
              " Attack 1\n"
              " Initiative 0\n"
              " Dodge 1\n"
              " Accuracy 1\n"
              " Movement 1\n");
    EXPECT_FALSE(mLumps.IsFileOpen());
}

TEST_F(CensusTest, AnEmptyFolderGivesHeadingsAndZeroTotals)
{
    // Index 0 is the health count. The census must clear this stale 9, or the report would not say
    // Health 0.
    AdventureLevel::xCountCatalyst[0] = 9;
    FlexMenu tMenu;
    tMenu.CountTreasures();
    EXPECT_EQ(TempDir::Read(mDir.File("Treasure Results.txt")),
              "[Map Data Listing]\n\n[Catalyst Counts]\n Health 0\n Attack 0\n Initiative 0\n Dodge 0\n Accuracy 0\n"
              " Movement 0\n");
}

TEST_F(CensusTest, TheLastLetterPlaysTheCueAndTheNextMatchStartsOver)
{
    FlexMenu* rMenu = PushMenu("");
    MouseTo(0, 0);
    // Testing rLetter[1] ends the loop before the last letter, leaving the progress at 15.
    for (const char* rLetter = FlexMenu::cxCensusCode; rLetter[1]; rLetter++) {
        Tick();
        Key(4 + (*rLetter - 'a'));
        Tick();
    }
    EXPECT_EQ(rMenu->GetCensusProgress(), 15);
    Tick();
    Key(4 + ('o' - 'a'));
    EXPECT_EQ(TickCues().count("World|GetCatalyst"), 1u);
    Tick();
    // Finishing the code put the progress back to 0, so this p counts as the first letter of a new
    // round.
    Key(4 + ('p' - 'a'));
    Tick();
    EXPECT_EQ(rMenu->GetCensusProgress(), 1);
}

} // namespace
} // namespace ktest
