// Text-adventure saves: gzTextVar round trips through ".tls" files, damaged and cut
// files are refused before anything changes, paths stay inside the game's folder,
// and the save names of a folder are listed.
#include "textadv/level/TextLevelFixture.h"

#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

using ktest::TextLevelTest;

// Tests here save, load and list the game's files both through the Lua functions and through the
// level's own methods, inside a work folder. SetUp fills gzTextVar with a string, a number, a
// boolean, an array and a nested table; a round trip saves that table, swaps in a smaller one and
// loads the file again. Describe flattens the table into one line of text, so a single comparison
// shows both what came back and which stale key went away.
class TextLevelSaves : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        // The placeholder file brings the Saves folder into being. SaveFile does not create a
        // missing folder, so without this the saves below would write nothing.
        mWorkDir.Write("Saves/.keep", "");
        ASSERT_TRUE(Run("gzTextVar = { sName = 'Mara', iHP = 12, bDoor = true, "
                        "tInventory = { 'lamp', 'rope' }, tDeep = { tMore = { sLast = 'end' } } }"));
    }
    std::string Describe()
    {
        // A missing key prints as nil through tostring, and the "and" guards stop a missing
        // tInventory or tDeep from raising an index error. A tDeep without tMore would still raise
        // one. The table from SetUp reads Mara,12,true,rope,end,nil.
        EXPECT_TRUE(Run("gDescribed = tostring(gzTextVar.sName) .. ',' .. tostring(gzTextVar.iHP) .. ',' .. "
                        "tostring(gzTextVar.bDoor) .. ',' .. tostring(gzTextVar.tInventory and gzTextVar.tInventory[2]) "
                        ".. ',' .. tostring(gzTextVar.tDeep and gzTextVar.tDeep.tMore.sLast) .. ',' .. "
                        "tostring(gzTextVar.sExtra)"));
        return GlobalText("gDescribed");
    }
};

TEST_F(TextLevelSaves, ASaveRoundTripsAndLoadingDropsKeysTheFileDoesNotHold)
{
    ASSERT_TRUE(Run("TL_Save('Saves/Game.tls')"));
    // sExtra is not in the file, so it would survive a load that merged the saved keys into the
    // present table. The nil at the end of the expected line rules that out.
    ASSERT_TRUE(Run("gzTextVar = { sName = 'Other', sExtra = 'stale' }"));
    ASSERT_TRUE(Run("gExists = TL_Exists('Saves/Game.tls')"));
    EXPECT_EQ(GlobalText("gExists"), "true");
    ASSERT_TRUE(Run("TL_Load('Saves/Game.tls')"));
    EXPECT_EQ(Describe(), "Mara,12,true,rope,end,nil");
}

TEST_F(TextLevelSaves, EveryCutOfASaveIsRefusedAndLeavesTheTableAlone)
{
    mLevel->SaveFile("Saves/Whole.tls");
    const std::string tWhole = ktest::TempDir::Read(mWorkDir.File("Saves/Whole.tls"));
    // A nearly empty file would let the loop below pass after few rounds or none.
    ASSERT_GT(tWhole.size(), 10u);
    ASSERT_TRUE(Run("gzTextVar = { sName = 'Kept', sExtra = 'here' }"));
    // Length 0 gives an empty file, and the last round lacks only the final byte.
    for (size_t tLength = 0; tLength < tWhole.size(); tLength++) {
        mWorkDir.Write("Saves/Cut.tls", tWhole.substr(0, tLength));
        ktest::StderrCapture tCapture;
        mLevel->LoadFile("Saves/Cut.tls");
        EXPECT_NE(tCapture.Stop().find("is not a whole save"), std::string::npos) << tLength;
        // This stops the test at the first cut that changes the table, because later rounds rely
        // on starting from the Kept table.
        ASSERT_EQ(Describe(), "Kept,nil,nil,nil,nil,here") << tLength;
    }
    // Bytes after the table are refused too.
    mWorkDir.Write("Saves/Long.tls", tWhole + "x");
    mLevel->LoadFile("Saves/Long.tls");
    EXPECT_EQ(Describe(), "Kept,nil,nil,nil,nil,here");
    // The undamaged file must still load, which shows that the refusals came from the damage and
    // not from a loader that turns everything away.
    mLevel->LoadFile("Saves/Whole.tls");
    EXPECT_EQ(Describe(), "Mara,12,true,rope,end,nil");
}

TEST_F(TextLevelSaves, ScriptsChooseAnyFolderInsideTheGamesFolder)
{
    struct Case
    {
        const char* mPath;
        bool mAllowed;
    };
    // A whole ".." part is refused even where the path would end inside the folder, as in
    // Saves/../Game.tls, while "..x" is an ordinary folder name and passes. A backslash parts
    // folders just as a slash does, the ending matches in either case, and a bare ".tls" has no
    // name in front of it.
    const Case cxCases[] = {
        { "Saves/Game.tls", true },      { "Saves/Sub/Game.TLS", true },     { "Chapter2/game.tls", true },
        { "Game.tls", true },            { "saves/Game.lua", false },        { "Saves/..x/Game.tls", true },
        { "../Game.tls", false },        { "Saves/../Game.tls", false },     { "Saves/Sub/../../x.tls", false },
        { "Saves/..\\x.tls", false },    { "Saves/..", false },              { "/tmp/Game.tls", false },
        { "\\Game.tls", false },         { "C:/Game.tls", false },           { "", false },
        { nullptr, false },              { "Config_Engine.lua", false },     { ".tls", false },
    };
    for (const Case& rCase : cxCases) {
        EXPECT_EQ(TextLevel::IsAllowedSavePath(rCase.mPath), rCase.mAllowed) << (rCase.mPath ? rCase.mPath : "null");
    }
    // A script's own folder round-trips through the script functions.
    mWorkDir.Write("Chapter2/.keep", "");
    ASSERT_TRUE(Run("TL_Save('Chapter2/game.tls')\ngzTextVar = { sName = 'Other', sExtra = 'stale' }\n"
                    "TL_Load('Chapter2/game.tls')"));
    EXPECT_EQ(Describe(), "Mara,12,true,rope,end,nil");
    // A refused save writes nothing; a refused load changes nothing.
    mLevel->SaveFile("Saves/../Escaped.tls");
    // Saves/../Escaped.tls would land in the work folder itself, so that is where the stray file
    // is looked for.
    EXPECT_FALSE(TextLevel::SaveFileExists("Escaped.tls"));
    mLevel->SaveFile("Saves/Real.tls");
    ASSERT_TRUE(Run("gzTextVar = { sName = 'Kept' }"));
    // A good save is copied to the very place the refused path points at, so the load can fail
    // only because of its path, not because the file is missing or damaged.
    mWorkDir.Write("Real.tls", ktest::TempDir::Read(mWorkDir.File("Saves/Real.tls")));
    ktest::StderrCapture tCapture;
    mLevel->LoadFile("Saves/../Real.tls");
    EXPECT_NE(tCapture.Stop().find("Refused to load Saves/../Real.tls"), std::string::npos);
    EXPECT_EQ(Describe(), "Kept,nil,nil,nil,nil,nil");
}

TEST_F(TextLevelSaves, LinkedRoomsSaveAndARunawayTableKeepsTheOldFile)
{
    // Four rooms in a two by two square link to their neighbours both ways, so a plain recursive
    // walk over them would never end. After the load, room 1 (NW) leads through tEast to NE and
    // through tSouth to SE, which shows that the links came back along with the rooms.
    ASSERT_TRUE(Run(R"LUA(
        local nw, ne, sw, se = { sName = 'NW' }, { sName = 'NE' }, { sName = 'SW' }, { sName = 'SE' }
        nw.tEast, nw.tSouth, ne.tWest, ne.tSouth = ne, sw, nw, se
        sw.tEast, sw.tNorth, se.tWest, se.tNorth = se, nw, sw, ne
        gzTextVar.tRooms = { nw, ne, sw, se }
        TL_Save('Saves/Grid.tls')
        gzTextVar = {}
        TL_Load('Saves/Grid.tls')
        gSouthEast = gzTextVar.tRooms[1].tEast.tSouth.sName
    )LUA"));
    EXPECT_EQ(GlobalText("gSouthEast"), "SE");
    const std::string tGrid = ktest::TempDir::Read(mWorkDir.File("Saves/Grid.tls"));

    // One table under two keys, twenty levels down: two million places.
    ktest::StderrCapture tCapture;
    // Only 21 tables exist, but the entries double at each level: 2 + 4 + ... + 2^20 = 2,097,150,
    // well past the limit of 1,000,000.
    ASSERT_TRUE(Run("local t = {}\nfor i = 1, 20 do t = { a = t, b = t } end\ngzTextVar.tWeb = t\n"
                    "TL_Save('Saves/Grid.tls')"));
    const std::string tText = tCapture.Stop();
    EXPECT_EQ(tText, "TextLevel: gzTextVar holds more than 1000000 entries, counting a table shared by several keys at "
                     "each place; Saves/Grid.tls was not written and the old file is kept.\n");
    // Comparing the bytes also catches a save that emptied the old file before it gave up.
    EXPECT_EQ(ktest::TempDir::Read(mWorkDir.File("Saves/Grid.tls")), tGrid);
}

TEST_F(TextLevelSaves, NothingIsWrittenWithoutATableOrAFolder)
{
    mLevel->SaveFile("Saves/Missing/Game.tls");
    EXPECT_FALSE(TextLevel::SaveFileExists("Saves/Missing/Game.tls"));
    ASSERT_TRUE(Run("gzTextVar = 5"));
    mLevel->SaveFile("Saves/NotATable.tls");
    EXPECT_FALSE(TextLevel::SaveFileExists("Saves/NotATable.tls"));
    // A missing file leaves the global alone.
    mLevel->LoadFile("Saves/Never.tls");
    EXPECT_EQ(GlobalText("gzTextVar"), "5");
}

TEST_F(TextLevelSaves, AFolderOfTwentyFiveSavesListsTwentyNames)
{
    for (int i = 0; i < 25; i++) mWorkDir.Write("Saves/List/Save" + std::to_string(i) + ".tls", "x");
    mWorkDir.Write("Saves/List/Notes.txt", "x");
    ASSERT_TRUE(Run("gCount = TL_GetSaveFileList('Saves/List/')\n"
                    "gFirst = TL_GetProperty('Save Path At', 0)\n"
                    "gLast = TL_GetProperty('Save Path At', 19)\n"
                    "gPast = TL_GetProperty('Save Path At', 25)"));
    EXPECT_EQ(GlobalNumber("gCount"), 20);
    // With position 0, rfind can match only at the very start, so this is a prefix test. The names
    // from Save0 to Save24 would pass, which leaves the listing order open.
    EXPECT_EQ(GlobalText("gFirst").rfind("Save", 0), 0u);
    EXPECT_EQ(GlobalText("gFirst").find(".tls"), std::string::npos);
    EXPECT_NE(GlobalText("gLast"), "Null");
    EXPECT_EQ(GlobalText("gPast"), "Null");
}

TEST_F(TextLevelSaves, UpperCaseEndingsAreListedAndOtherEndingsAreNot)
{
    mWorkDir.Write("Saves/Mixed/Loud.TLS", "x");
    mWorkDir.Write("Saves/Mixed/Quiet.tlsx", "x");
    mWorkDir.Write("Saves/Mixed/tls", "x");
    EXPECT_EQ(mLevel->PopulateSavePaths("Saves/Mixed/"), 1);
    EXPECT_STREQ(mLevel->GetSaveIndex(0), "Loud");
    EXPECT_STREQ(mLevel->GetSaveIndex(1), "Null");
    // A missing folder or none at all lists nothing and empties the slots.
    for (const char* rFolder : { "Saves/Nowhere/", static_cast<const char*>(nullptr) }) {
        EXPECT_EQ(mLevel->PopulateSavePaths(rFolder), 0);
        EXPECT_STREQ(mLevel->GetSaveIndex(0), "Null");
    }
    EXPECT_STREQ(mLevel->GetSaveIndex(-1), "Null");
    EXPECT_STREQ(mLevel->GetSaveIndex(20), "Null");
}

TEST_F(TextLevelSaves, SaveFunctionsReportMissingArgumentsAndLevels)
{
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("gNoArgs = TL_Exists()\ngMissing = TL_Exists('Saves/None.tls')\ngCount = TL_GetSaveFileList()\n"
                    "TL_Save()\nTL_Load()"));
    // From here on there is no level, and the fixture's pointer is cleared along with it. The next
    // TL_Save has its argument, so it gets as far as the check on the active object.
    mMaps->ReceiveLevel(nullptr);
    mLevel = nullptr;
    ASSERT_TRUE(Run("TL_Save('Saves/Game.tls')\ngNoLevel = TL_GetSaveFileList('Saves/')"));
    const std::string tText = tCapture.Stop();
    EXPECT_EQ(GlobalText("gNoArgs"), "false");
    EXPECT_EQ(GlobalText("gMissing"), "false");
    EXPECT_EQ(GlobalNumber("gCount"), 0);
    EXPECT_EQ(GlobalNumber("gNoLevel"), 0);
    for (const char* rExpected : { "TL_Exists: Failed, invalid argument list", "TL_Save: Failed, invalid argument list",
                                   "TL_Load: Failed, invalid argument list", "TL_Save: Failed, rActiveObject was wrong type",
                                   "TL_GetSaveFileList: Failed, invalid argument list" }) {
        EXPECT_NE(tText.find(rExpected), std::string::npos) << rExpected;
    }
    // The path is allowed and its folder exists, so only the missing level can have stopped this
    // write.
    EXPECT_FALSE(TextLevel::SaveFileExists("Saves/Game.tls"));
}

} // namespace
