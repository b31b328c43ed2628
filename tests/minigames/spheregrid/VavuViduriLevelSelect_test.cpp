// The level select driven by pushed keys: pages of ten and the cursor rules with 25,
// 20 and no levels, starting a level from its file under the game path, rows without
// a level, Quit back to the stored level or to the title, and the script functions
// that make and configure the level, with their errors.
#include "SphereGridFixture.h"

#include "core/lumps/LumpFixtures.h"
#include "present/images/ImageFixtures.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

using Level = VavuViduriLevel;
using lumpfix::Bytes;

// Drives the level select through key presses and script calls, and follows a chosen row into a
// stage and back. A helper writes small level archives and another points the game path at them,
// so starting a row reads a real file whose number is ten times the page plus the row. Row 10 is
// Quit on every page. The later tests cover who owns the stored level and how script arguments are
// checked, and they need the created level to be the active one, because the script calls act on
// that.
class VavuViduriSelect : public SphereGridTest
{
protected:
    // Writes a 3 x 1 level file "Level%04i.blf" into the game path: blue, start facing right, blue.
    void WriteLevelFile(int pNumber)
    {
        // The layer gives its width and height as 3 and 1, followed by one tile number for each
        // cell. Tile 0 loads as a blue sphere, and tile 19 places the runner facing right and
        // leaves an empty cell.
        Bytes tInfo;
        tInfo.Tag("MAPINFO").U8(4).U16(0);
        Bytes tLayer;
        tLayer.Tag("LAYERDATA0").U8(4).Text("Tile").U8(1).Text("L").U16(0).U16(0).U16(0).U16(3).U16(1);
        tLayer.U16(0).U16(19).U16(0);
        char tName[32];
        // The number is padded to four digits, so level 3 becomes Level0003.blf.
        snprintf(tName, sizeof(tName), "Game/Level%04i.blf", pNumber);
        mDir.Write(tName, "");
        imgfix::WriteArchive(mDir.File(tName), { { "AMapInfo", tInfo.Str() }, { "Layer 00", tLayer.Str() } });
    }
    void SetGamePath()
    {
        // A failed ASSERT leaves just this helper, not the test that called it, so the test would
        // go on without a game path.
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sVavuViduriPath', 'S', '" + mDir.File("Game") + "')"));
    }
    // The rows visited by pressing the key again and again, starting row included.
    std::vector<int> Walk(VavuViduriLevel* pLevel, int pKey, int pPresses)
    {
        // Returns one row more than the number of presses. The cursor stays where the walk ended,
        // so the next walk begins with the last row of this one.
        std::vector<int> tRows{ pLevel->GetCursorRow() };
        for (int i = 0; i < pPresses; i++) {
            Key(pKey);
            Tick();
            tRows.push_back(pLevel->GetCursorRow());
        }
        return tRows;
    }
};

// The third page holds levels 20 to 24, so its rows are 0 to 4. Down from the last shown row goes
// to Quit at 10 and then to row 0, and Up runs the same ring backwards.
TEST_F(VavuViduriSelect, TwentyFiveLevelsMakeThreePagesAndEveryShownRowIsReached)
{
    VavuViduriLevel* rLevel = MakeLevel();
    rLevel->ActivateLevelSelect(25);
    EXPECT_EQ(rLevel->GetPagesTotal(), 3);
    EXPECT_EQ(rLevel->GetRowsOnPage(0), 10);
    EXPECT_EQ(rLevel->GetRowsOnPage(2), 5);
    EXPECT_EQ(Walk(rLevel, cxKeyDown, 12), (std::vector<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1 }));
    EXPECT_EQ(Walk(rLevel, cxKeyUp, 3), (std::vector<int>{ 1, 0, 10, 9 }));

    Key(cxKeyRight);
    Tick();
    Key(cxKeyRight);
    Tick();
    EXPECT_EQ(rLevel->GetPage(), 2);
    EXPECT_EQ(rLevel->GetCursorRow(), 9) << "a page change keeps the row";
    Key(cxKeyRight);
    Tick();
    EXPECT_EQ(rLevel->GetPage(), 2) << "no page past the last";
    // The cursor still stands on row 9, which this page does not show. Down goes from there to
    // Quit, and from then on the walk keeps to the five rows that exist.
    EXPECT_EQ(Walk(rLevel, cxKeyDown, 7), (std::vector<int>{ 9, 10, 0, 1, 2, 3, 4, 10 }));
    EXPECT_EQ(Walk(rLevel, cxKeyUp, 6), (std::vector<int>{ 10, 4, 3, 2, 1, 0, 10 }));
    // Two presses reach page 0, and the other two must not go below it.
    for (int i = 0; i < 4; i++) {
        Key(cxKeyLeft);
        Tick();
    }
    EXPECT_EQ(rLevel->GetPage(), 0);
}

// A count that is a multiple of ten still gets one more page: 20 levels give three pages, the last
// with no rows. From row 0 there, Down finds Quit, and both directions then stay on it.
TEST_F(VavuViduriSelect, TwentyLevelsLeaveAnEmptyThirdPageWhereTheCursorStaysOnQuit)
{
    VavuViduriLevel* rLevel = MakeLevel();
    rLevel->ActivateLevelSelect(20);
    EXPECT_EQ(rLevel->GetPagesTotal(), 3);
    EXPECT_EQ(rLevel->GetRowsOnPage(2), 0);
    for (int i = 0; i < 2; i++) {
        Key(cxKeyRight);
        Tick();
    }
    ASSERT_EQ(rLevel->GetPage(), 2);
    EXPECT_EQ(Walk(rLevel, cxKeyDown, 2), (std::vector<int>{ 0, 10, 10 }));
    EXPECT_EQ(Walk(rLevel, cxKeyUp, 2), (std::vector<int>{ 10, 10, 10 }));
}

TEST_F(VavuViduriSelect, WithoutLevelsOnlyQuitIsShown)
{
    // The select is not activated with a count here, so this is the state of a new level: no
    // levels, but still one page.
    VavuViduriLevel* rLevel = MakeLevel();
    EXPECT_EQ(rLevel->GetLevelsTotal(), 0);
    EXPECT_EQ(rLevel->GetPagesTotal(), 1);
    EXPECT_EQ(rLevel->GetRowsOnPage(0), 0);
    Key(cxKeyRight);
    Tick();
    EXPECT_EQ(rLevel->GetPage(), 0);
    Key(cxKeyActivate);
    Tick();
    EXPECT_TRUE(rLevel->IsLevelSelectMode()) << "row 0 holds no level";
    EXPECT_EQ(Walk(rLevel, cxKeyDown, 2), (std::vector<int>{ 0, 10, 10 }));
}

TEST_F(VavuViduriSelect, ActivatingARowWithoutALevelDoesNothing)
{
    SetGamePath();
    // Page 1 with row 5 means level 15, beyond the 12 that exist. The file for level 5 is written
    // so that a start that forgot the page would find it and fail the test.
    WriteLevelFile(5);
    VavuViduriLevel* rLevel = MakeLevel();
    rLevel->ActivateLevelSelect(12);
    for (int i = 0; i < 5; i++) {
        Key(cxKeyDown);
        Tick();
    }
    Key(cxKeyRight);
    Tick();
    ASSERT_EQ(rLevel->GetCursorRow(), 5);
    ASSERT_EQ(rLevel->GetPage(), 1);
    Key(cxKeyActivate);
    Tick();
    EXPECT_TRUE(rLevel->IsLevelSelectMode());
    EXPECT_FALSE(rLevel->HasPlayableGrid());
    EXPECT_EQ(mMaps->GetActiveLevel(), rLevel);
}

TEST_F(VavuViduriSelect, ALevelRowStartsItsFileAndTheStageReturnsToTheSelect)
{
    SetGamePath();
    WriteLevelFile(3);
    VavuViduriLevel* rLevel = MakeLevel();
    rLevel->ActivateLevelSelect(5);
    // With five levels the valid numbers are 0 to 4. The state for level 3 is stored, while those
    // for 5 and -1 must be ignored, and reading level 5 later gives 0.
    rLevel->SetLevelState(3, 2);
    rLevel->SetLevelState(5, 1);
    rLevel->SetLevelState(-1, 1);
    for (int i = 0; i < 3; i++) {
        Key(cxKeyDown);
        Tick();
    }
    Key(cxKeyActivate);
    {
        StderrCapture tCapture;
        Tick();
    }
    EXPECT_FALSE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(rLevel->GetSelectedLevel(), 3);
    EXPECT_EQ(GridRows(*rLevel), (std::vector<std::string>{ "B.B" }));
    EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 1.0f);
    EXPECT_EQ(rLevel->GetFacing(), Level::cxFaceRight);
    EXPECT_EQ(rLevel->GetStartCountdown(), Level::cxStartCountdown);

    // The runner starts in the middle of B.B facing right. The first 17 ticks reach the blue
    // sphere at column 2, and the next 17 wrap to the one at column 0, which ends the stage.
    rLevel->SetStartCountdown(0);
    Ticks(17);
    EXPECT_EQ(rLevel->GetEndState(), Level::cxEndPlaying);
    Ticks(17);
    ASSERT_EQ(rLevel->GetEndState(), Level::cxEndFading) << "both blue spheres touched";
    // Thirty ticks finish the fade, one key completes the result slide, a second one leaves, and
    // the last tick returns to the select.
    Ticks(30);
    Key(cxKeyJump);
    Tick();
    Key(cxKeyJump);
    Tick();
    Tick();
    EXPECT_TRUE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(rLevel->GetPage(), 0);
    EXPECT_EQ(rLevel->GetCursorRow(), 0);
    EXPECT_EQ(rLevel->GetLevelsTotal(), 5);
    EXPECT_EQ(rLevel->GetLevelState(3), 2) << "the states are kept";
    EXPECT_EQ(rLevel->GetLevelState(5), 0);

    // The same level again, from the select it came back to.
    for (int i = 0; i < 3; i++) {
        Key(cxKeyDown);
        Tick();
    }
    Key(cxKeyActivate);
    {
        StderrCapture tCapture;
        Tick();
    }
    EXPECT_FALSE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(GridRows(*rLevel), (std::vector<std::string>{ "B.B" }));
}

TEST_F(VavuViduriSelect, TheStageMusicStartsFollowsTheSpeedAndStops)
{
    ASSERT_TRUE(WriteIndexWav(mDir.File("song.wav"), 44100 * 4));
    AudioPackage* tSong = new AudioPackage();
    tSong->LoadStream(mDir.File("song.wav").c_str());
    ASSERT_TRUE(tSong->IsStream());
    // The song is registered before the level starts, under the name the stage asks for, so it can
    // be compared by pointer once the stage plays.
    mAudio->RegisterMusic("VavuViduri", tSong);
    SetGamePath();
    WriteLevelFile(0);
    VavuViduriLevel* rLevel = MakeLevel();
    rLevel->ActivateLevelSelect(1);
    Key(cxKeyActivate);
    {
        StderrCapture tCapture;
        Tick();
    }
    ASSERT_FALSE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(mAudio->GetPlayingMusic(), tSong);

    // The tempo is set from the speed before each speed-up; a long lane keeps the runner going.
    FillGrid(*rLevel, { std::string(20, '.') + "B" + std::string(19, '.') });
    rLevel->SetStartCountdown(0);
    rLevel->SetSpeed(12.0f);
    // The thirtieth tick sets the tempo and then raises the speed. The tempo of 50 belongs to 12,
    // although the level already reports 12.02 afterwards.
    Ticks(30);
    EXPECT_NEAR(mMixer.GetTempo(tSong->GetTempoStream()), 50.0f, 0.01f);
    EXPECT_FLOAT_EQ(rLevel->GetSpeed(), 12.02f);

    TickUntil([&] { return rLevel->GetEndState() != Level::cxEndPlaying; }, 200);
    ASSERT_EQ(rLevel->GetEndState(), Level::cxEndFading);
    Ticks(30);
    Key(cxKeyJump);
    Tick();
    Key(cxKeyJump);
    Tick();
    Tick();
    EXPECT_TRUE(rLevel->IsLevelSelectMode());
    EXPECT_EQ(mAudio->GetPlayingMusic(), nullptr) << "the select stops the music";
}

// Row 0 is a valid level of three, but no file was written for it. The failed load must name the
// file, say that the select stays, and leave the mode unchanged.
TEST_F(VavuViduriSelect, ALevelWithoutAGridIsNotStarted)
{
    SetGamePath();
    VavuViduriLevel* rLevel = MakeLevel();
    rLevel->ActivateLevelSelect(3);
    Key(cxKeyActivate);
    StderrCapture tCapture;
    Tick();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_TRUE(rLevel->IsLevelSelectMode());
    EXPECT_NE(tPrinted.find("Level0000.blf"), std::string::npos) << tPrinted;
    EXPECT_NE(tPrinted.find("The level select stays"), std::string::npos) << tPrinted;
}

// Counts from 1 to 10000 are accepted. A refused count leaves both the total and the stored states
// alone, while an accepted one starts with fresh states.
TEST_F(VavuViduriSelect, LevelCountsOutsideTheirRangeKeepTheOldCount)
{
    VavuViduriLevel* rLevel = MakeLevel();
    rLevel->ActivateLevelSelect(4);
    rLevel->SetLevelState(2, 1);
    for (int tCount : { 0, -3, 10001, 2147483647 }) {
        rLevel->ActivateLevelSelect(tCount);
        EXPECT_EQ(rLevel->GetLevelsTotal(), 4) << tCount;
        EXPECT_EQ(rLevel->GetLevelState(2), 1);
    }
    rLevel->ActivateLevelSelect(10000);
    EXPECT_EQ(rLevel->GetLevelsTotal(), 10000);
    EXPECT_EQ(rLevel->GetLevelState(2), 0) << "a new count makes new states";
}

// A level that counts its deletions.
class CountedLevel : public RootLevel
{
public:
    // Inside the parentheses the name means the parameter, so the member is bound to the caller's
    // counter.
    explicit CountedLevel(int& rDeleted) : rDeleted(rDeleted) {}
    ~CountedLevel() override { rDeleted++; }

private:
    // A reference, so the count can still be read after the level is gone. The counter must
    // outlive the level that holds it.
    int& rDeleted;
};

// Follows ownership through the deletion count: replacing a held level deletes it, handing in the
// same pointer does not, and the holder's destructor deletes whatever it still holds.
TEST_F(VavuViduriSelect, TheStoredLevelIsOwnedUntilItIsHandedBack)
{
    int tDeleted = 0;
    {
        Level tLevel;
        tLevel.ProvideSuspendedLevel(new CountedLevel(tDeleted));
        tLevel.ProvideSuspendedLevel(new CountedLevel(tDeleted));
        EXPECT_EQ(tDeleted, 1) << "a level held before is deleted";
        // Without a check for the same pointer, this call would delete the level and then keep a
        // pointer to freed memory.
        tLevel.ProvideSuspendedLevel(tLevel.GetSuspendedLevel());
        EXPECT_EQ(tDeleted, 1) << "the same level again is kept";
    }
    EXPECT_EQ(tDeleted, 2) << "deleting the level deletes the one it holds";

    // A stored level a script still acts on waits in the deletion queue.
    CountedLevel* tActive = new CountedLevel(tDeleted);
    {
        Level tLevel;
        tLevel.ProvideSuspendedLevel(tActive);
        mLibrary->PushActiveEntity(tActive);
        // Letting go of a level that is on the active entity stack must not delete it at once,
        // since the script would be left with a dead pointer. It goes into the garbage list, so
        // the count stays at 2.
        tLevel.ProvideSuspendedLevel(nullptr);
        EXPECT_EQ(tDeleted, 2);
        EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 1);
        mLibrary->PopActiveEntity();
    }
    // The list is cleared after the entity has been popped, when nothing on the script's stack
    // points at the level any more. That makes the third deletion.
    MemoryManager::xGarbageList->ClearList();
    EXPECT_EQ(tDeleted, 3);
}

// --- Script functions ----------------------------------------------------------------

TEST_F(VavuViduriSelect, QuitAfterCreateAndStoreRestoresTheStoredLevel)
{
    RootLevel* tPrevious = new RootLevel();
    tPrevious->SetName("Field");
    mMaps->ReceiveLevel(tPrevious);
    // Both calls run in one script: the first makes the new level active and stores the old one in
    // it, so the second already configures the new level.
    ASSERT_TRUE(Run("BSL_CreateAndStore() BSL_SetProperty('Levels Total', 3)"));
    VavuViduriLevel* rLevel = VavuViduriLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_EQ(rLevel->GetSuspendedLevel(), tPrevious);
    EXPECT_EQ(rLevel->GetLevelsTotal(), 3);
    // From row 0, Up goes straight to Quit, whatever the number of levels.
    Key(cxKeyUp);
    Tick();
    ASSERT_EQ(rLevel->GetCursorRow(), Level::cxQuitRow);
    Key(cxKeyActivate);
    Tick();
    // The same pointer must be active again, and reading its name shows that the level was kept
    // alive while it was stored. No fade runs, because this way back does not go through the
    // title.
    EXPECT_EQ(mMaps->GetActiveLevel(), tPrevious);
    EXPECT_STREQ(tPrevious->GetName(), "Field");
    EXPECT_FALSE(mMaps->IsFading());
}

TEST_F(VavuViduriSelect, QuitAfterCreateReturnsToTheTitle)
{
    mMaps->ReceiveLevel(new RootLevel());
    ASSERT_TRUE(Run("BSL_Create()"));
    VavuViduriLevel* rLevel = VavuViduriLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_EQ(rLevel->GetSuspendedLevel(), nullptr);
    // The level count was not set, so the page has no level rows and a single Down reaches Quit.
    Key(cxKeyDown);
    Tick();
    ASSERT_EQ(rLevel->GetCursorRow(), Level::cxQuitRow);
    EXPECT_FALSE(mMaps->IsFading());
    Key(cxKeyActivate);
    Tick();
    // The end of the tick answered the request: the title's fresh start fades in.
    EXPECT_FALSE(mMaps->IsBackToTitleRequested());
    EXPECT_TRUE(mMaps->IsFading());
}

// Escape leaves the list from a level row the way the Quit row does: back to the stored
// level after BSL_CreateAndStore, back to the title after BSL_Create.
TEST_F(VavuViduriSelect, EscapeLeavesTheListFromAnyRowAsQuitDoes)
{
    constexpr int cxKeyEscape = 41;
    for (const bool tStored : { true, false }) {
        SCOPED_TRACE(tStored ? "stored" : "created");
        RootLevel* tPrevious = new RootLevel();
        mMaps->ReceiveLevel(tPrevious);
        // Three levels are set so that one Down lands on level row 1 and not on Quit, which a
        // level without any rows would reach at once.
        ASSERT_TRUE(Run(tStored ? "BSL_CreateAndStore() BSL_SetProperty('Levels Total', 3)"
                                : "BSL_Create() BSL_SetProperty('Levels Total', 3)"));
        VavuViduriLevel* rLevel = VavuViduriLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        Key(cxKeyDown);
        Tick();
        ASSERT_EQ(rLevel->GetCursorRow(), 1);
        Key(cxKeyEscape);
        Tick();
        if (tStored) {
            EXPECT_EQ(mMaps->GetActiveLevel(), tPrevious);
        } else {
            EXPECT_TRUE(mMaps->IsFading()) << "the title was not asked for";
        }
        // Both passes use the same fixture, so the active level is dropped here, and the ticks
        // give any transition time to run before the next pass.
        mMaps->ReceiveLevel(nullptr);
        Ticks(120);
    }
}

TEST_F(VavuViduriSelect, SetPropertyConfiguresTheActiveLevel)
{
    ASSERT_TRUE(Run("BSL_Create()"));
    VavuViduriLevel* rLevel = VavuViduriLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    // The names are matched without regard to case. On the 4 x 3 grid, column -1 wraps to 3 and
    // row 5 wraps to 2, so the blue sphere given as 3 lands in the last corner. A facing of 6
    // means left.
    ASSERT_TRUE(Run("BSL_SetProperty('sizes', 4, 3) BSL_SetProperty('Element At', -1, 5, 3)"
                    " BSL_SetProperty('ELEMENT AT', 1, 1, 1) BSL_SetProperty('Player Start', 2, 1, 6)"));
    EXPECT_EQ(GridRows(*rLevel), (std::vector<std::string>{ "....", ".R..", "...B" }));
    EXPECT_EQ(rLevel->GetBlueCount(), 1);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 2.0f);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerY(), 1.0f);
    EXPECT_EQ(rLevel->GetFacing(), Level::cxFaceLeft);
    EXPECT_FLOAT_EQ(rLevel->GetFacingAngle(), -1.0f);

    const std::string tPath = mDir.Write("one.blf", "");
    // A layer of one cell with tile 1, which loads as a red sphere. Parsing replaces the earlier 4
    // x 3 grid together with its size.
    imgfix::WriteArchive(tPath, { { "AMapInfo", Bytes().Tag("MAPINFO").U8(4).Str() },
                                  { "Layer 00", Bytes().Tag("LAYERDATA0").U8(4).Text("Tile").U8(0).U16(0).U16(0).U16(0)
                                                     .U16(1).U16(1).U16(1).Str() } });
    StderrCapture tCapture;
    ASSERT_TRUE(Run("BSL_SetProperty('Parse Data', '" + tPath + "')"));
    tCapture.Stop();
    EXPECT_EQ(GridRows(*rLevel), (std::vector<std::string>{ "R" }));
}

// The argument count in a message includes the property name, so Sizes with one number is reported
// as 2 args. A refused call prints its message but does not make the script run fail.
TEST_F(VavuViduriSelect, SetPropertyErrorsAreReportedAndChangeNothing)
{
    struct Case { const char* mCall; const char* mMessage; };
    const Case cxCases[] = {
        { "BSL_SetProperty()", "BSL_SetProperty: Failed, invalid argument list" },
        { "BSL_SetProperty('Sizes')", "BSL_SetProperty: Failed, cannot resolve Sizes with 1 args" },
        { "BSL_SetProperty('Sizes', 5)", "BSL_SetProperty: Failed, cannot resolve Sizes with 2 args" },
        { "BSL_SetProperty('Sizes', 5, 5, 5)", "BSL_SetProperty: Failed, cannot resolve Sizes with 4 args" },
        { "BSL_SetProperty('Levels Total')", "cannot resolve Levels Total with 1 args" },
        { "BSL_SetProperty('Element At', 1, 1)", "cannot resolve Element At with 3 args" },
        { "BSL_SetProperty('Player Start', 1, 1)", "cannot resolve Player Start with 3 args" },
        { "BSL_SetProperty('Parse Data')", "cannot resolve Parse Data with 1 args" },
        { "BSL_SetProperty('Colour', 1)", "cannot resolve Colour with 2 args" },
    };
    // Sets a count of 7 and a 2 x 2 grid as known values, so that a refused call that changed
    // something would show.
    ASSERT_TRUE(Run("BSL_Create() BSL_SetProperty('Levels Total', 7) BSL_SetProperty('Sizes', 2, 2)"));
    VavuViduriLevel* rLevel = VavuViduriLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    for (const Case& rCase : cxCases) {
        // A new capture for each call ties the printed text to that call and not to an earlier
        // one.
        StderrCapture tCapture;
        EXPECT_TRUE(Run(rCase.mCall)) << rCase.mCall;
        const std::string tPrinted = tCapture.Stop();
        EXPECT_NE(tPrinted.find(rCase.mMessage), std::string::npos) << rCase.mCall << ": " << tPrinted;
        EXPECT_EQ(rLevel->GetLevelsTotal(), 7);
        EXPECT_EQ(rLevel->GetGridW(), 2);
    }
    // Numbers out of range are refused or wrapped, never trusted.
    StderrCapture tCapture;
    // The huge coordinates must still land on a cell of the 2 x 2 grid, which the blue count of 1
    // proves. The huge level count is refused, so 7 stays.
    EXPECT_TRUE(Run("BSL_SetProperty('Element At', 1e300, -1e300, 3) BSL_SetProperty('Player Start', 0/0, 1e300, 2)"
                    " BSL_SetProperty('Levels Total', 1e300)"));
    tCapture.Stop();
    EXPECT_EQ(rLevel->GetBlueCount(), 1);
    EXPECT_EQ(rLevel->GetLevelsTotal(), 7);
    // Sizes this large leave the level without a playable grid.
    EXPECT_TRUE(Run("BSL_SetProperty('Sizes', 1e300, 1e300)"));
    EXPECT_FALSE(rLevel->HasPlayableGrid());
}

TEST_F(VavuViduriSelect, SetPropertyNeedsAnActiveSphereGridLevel)
{
    // The first pass has no active level and the second has one of the plain base type. Both must
    // give the same message, and the script run still succeeds.
    for (bool tWithOtherLevel : { false, true }) {
        if (tWithOtherLevel) mMaps->ReceiveLevel(new RootLevel());
        StderrCapture tCapture;
        EXPECT_TRUE(Run("BSL_SetProperty('Sizes', 3, 3)"));
        EXPECT_NE(tCapture.Stop().find("BSL_SetProperty: Failed, rActiveObject was wrong type, or NULL"), std::string::npos);
    }
}

} // namespace
} // namespace ktest
