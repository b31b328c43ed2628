// The campfire hub and its save-file selection driven by key presses through the
// engine's tick: the icon grid, the rest, and saving, sorting, paging, deleting
// and note edits over a temporary "Saves" folder.
#include "adventure/menu/AdventureMenuFixture.h"
#include "core/base/SysVar.h"
#include "core/saves/SaveManager.h"
#include "menus/entry/StringEntry.h"
#include "minigames/running/RunningMinigame.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace ktest {
namespace {

using CueSet = std::set<std::string>;

// Plays the campfire menu through scan codes and checks three things after each press: where the
// cursor stands, which cues sounded, and what is on disk. SetUp swaps in a save manager owned by
// the fixture, points the game at a temporary folder and shows the menu in save mode, so tests
// begin on hub entry 0. Hit presses one key and returns the cues of that step; an expected empty
// set therefore asserts silence. WriteSave prepares slots before OpenFiles enters the selection
// screen. Note reads what the menu holds in memory, while TempDir::Read looks at the file itself.
class CampfireTest : public AdventureMenuTest
{
protected:
    static constexpr int cxEnter = 40;
    static constexpr int cxEscape = 41;
    static constexpr int cxDelete = 76;
    static constexpr int cxF1 = 58;
    static constexpr int cxF2 = 59;
    static constexpr int cxCtrl = 224;

    void SetUp() override
    {
        AdventureMenuTest::SetUp();
        // Both names are needed twice, here as cues to listen for and below as sounds with a
        // sample. A new cue for these tests belongs in both lists.
        mListenedCues.push_back("Menu|Save");
        mListenedCues.push_back("World|TranqShot");
        for (const char* rCue : { "Menu|Save", "World|TranqShot" }) {
            AudioPackage* tPackage = new AudioPackage();
            tPackage->LoadSample(mDir.File("cue.wav").c_str());
            mAudio->RegisterSound(rCue, tPackage);
        }
        Global::Shared()->gSaveManager = &mSaves;
        // The empty files exist for the sake of their folders. The failed-save test later removes
        // this one's neighbour and the "Saves" folder again to make writing impossible.
        mDir.Write("Game/Adventure/Keep.txt", "");
        mDir.Write("Saves/Keep.txt", "");
        // The tests count on slot numbers resolving into the temporary folder from here on: slot 0
        // is "Saves/File00.blf", which some of them write directly.
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mDir.File("Game/Adventure") +
                        "')"));
        mMenu->Show();
        mMenu->SetSaveMode(true);
        mMenu->SetBenchMode(false);
        // The result is dropped on purpose: this tick uses up the cues of opening the menu, so a
        // test's first Hit reports only its own.
        Cues();
    }

    CueSet Cues() { return TickAndCues(); }
    CueSet Hit(int pScancode) { return PressKey(pScancode); }
    // Opens the save-file selection from the hub.
    void OpenFiles()
    {
        // A failing ASSERT leaves only this helper, and the calling test carries on with its next
        // line. The route needs the cursor on entry 0, from which one Down reaches entry 2.
        ASSERT_EQ(mMenu->GetHubCursor(), 0);
        Hit(cxDown);
        ASSERT_EQ(mMenu->GetHubCursor(), 2);
        Hit(cxActivate);
        ASSERT_TRUE(mMenu->IsFileSelectionActive());
    }
    // A save with a note and a time text written as the game writes it.
    std::string WriteSave(int pSlot, const char* pNote, const char* pTime)
    {
        const std::string tPath = AdventureMenu::GetSaveSlotPath(pSlot);
        mSaves.SetSavegameName(pNote);
        // EXPECT instead of ASSERT, because the fatal form returns without a value and cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(mSaves.SaveAdventureFile(tPath.c_str()));
        // Replace the time text in place; both are 17 characters.
        std::string tBytes = TempDir::Read(tPath);
        // The match points into tBytes, so its position has to be read before the replacement
        // changes that string, and not afterwards.
        std::smatch tMatch;
        const std::regex cxTime("[0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
        EXPECT_TRUE(std::regex_search(tBytes, tMatch, cxTime));
        // Only the first match is replaced. The note lies near the start of the file, so a pNote
        // that itself looked like a date and time would be overwritten instead. A pTime of another
        // length would shift all bytes behind it.
        if (!tMatch.empty()) tBytes.replace(tMatch.position(0), 17, pTime);
        // Binary mode keeps the bytes as they are; text mode would translate line ends on Windows.
        FILE* fOut = fopen(tPath.c_str(), "wb");
        fwrite(tBytes.data(), 1, tBytes.size(), fOut);
        fclose(fOut);
        return tPath;
    }
    std::string Note(int pSlot) const
    {
        const LoadingPack* rPack = mMenu->GetSavePreview(pSlot);
        return rPack ? rPack->mNote : "<none>";
    }

    SaveManager mSaves;
    // Built with the fixture, before SetUp repoints the global, and declared after mSaves so that
    // it is destroyed first, while the save manager still exists.
    ValueGuard<SaveManager*> mSavesGuard{ Global::Shared()->gSaveManager };
};

TEST_F(CampfireTest, ArrowsWalkTheGridWithoutWrapping)
{
    // Entry 0 is in the middle, with 5 to its left, 1 above, 2 below and 6 to its right; 4 and 8
    // are corners. A row with equal mFrom and mTo is a key that points off the grid.
    struct Case { int mFrom; int mKey; int mTo; };
    const Case cxCases[] = {
        { 0, cxLeft, 5 }, { 0, cxUp, 1 }, { 0, cxDown, 2 }, { 0, cxRight, 6 },
        { 4, cxUp, 4 }, { 4, cxLeft, 4 }, { 4, cxRight, 1 }, { 8, cxDown, 8 }, { 8, cxLeft, 2 },
    };
    // Routes from Rest to each starting entry.
    for (const Case& rCase : cxCases) {
        // Walks back to entry 0 by moving away from an edge, where -1 marks a missing neighbour.
        // From 8 there is nothing to the right, so Left leads to 2; that one has neighbours on
        // both sides and above, so Up leads to 0.
        while (mMenu->GetHubCursor() != 0) {
            const GridPackage& rGrid = mMenu->GetCampfireGrid(mMenu->GetHubCursor());
            Hit(rGrid.mRgt == -1 ? cxLeft : rGrid.mLft == -1 ? cxRight : rGrid.mTop == -1 ? cxDown : cxUp);
        }
        if (rCase.mFrom == 4) { Hit(cxUp); Hit(cxLeft); }
        if (rCase.mFrom == 8) { Hit(cxDown); Hit(cxRight); }
        ASSERT_EQ(mMenu->GetHubCursor(), rCase.mFrom);
        const CueSet tCues = Hit(rCase.mKey);
        EXPECT_EQ(mMenu->GetHubCursor(), rCase.mTo) << rCase.mFrom << " key " << rCase.mKey;
        // The highlight cue follows the movement, not the key: a refused arrow has to stay silent.
        EXPECT_EQ(tCues.count("Menu|ChangeHighlight"), rCase.mFrom != rCase.mTo ? 1u : 0u);
    }
    // 683.0 - 136.6 and 307.2 + 136.6: one cell left of and one below the spot where the forms and
    // relive grids place their first entry.
    EXPECT_FLOAT_EQ(mMenu->GetCampfireGrid(3).mXPos, 546.4f);
    EXPECT_FLOAT_EQ(mMenu->GetCampfireGrid(3).mYPos, 443.8f);
}

TEST_F(CampfireTest, ActivateWinsOverCancelAndCancelClosesOnlyTheSubScreen)
{
    Hit(cxDown);
    // Key sends a press without ticking, unlike Hit, so Activate and Cancel both reach the menu in
    // the single tick that Cues runs.
    Key(cxActivate);
    Key(cxCancel);
    EXPECT_EQ(Cues(), CueSet({ "Menu|Select" }));
    // One more tick shows that the losing Cancel was dropped and not merely put off, since the
    // selection is still open afterwards.
    Tick();
    EXPECT_TRUE(mMenu->IsFileSelectionActive());
    EXPECT_TRUE(mMenu->IsVisible());

    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_FALSE(mMenu->IsFileSelectionActive());
    EXPECT_TRUE(mMenu->IsVisible());
    // Twelve ticks against an expected 10 also show that the fade stops at its upper end.
    for (int i = 0; i < 12; i++) Tick();
    EXPECT_EQ(mMenu->GetHubFade(), 10);

    Hit(cxCancel);
    EXPECT_FALSE(mMenu->IsVisible());
    // Visibility ends with the key press but drawing does not, which leaves the hub time to fade
    // out.
    EXPECT_TRUE(mMenu->NeedsToRender());
}

TEST_F(CampfireTest, WarpIsRefusedOnABench)
{
    // With a destination registered, the refusal below can come only from the bench and not from
    // an empty list.
    mMenu->RegisterWarpDestination("Region", "Map", "Campfire", "A", "B", 1.0f, 2.0f);
    mMenu->SetBenchMode(true);
    Hit(cxRight);
    ASSERT_EQ(mMenu->GetHubCursor(), 6);
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Failed" }));
}

TEST_F(CampfireTest, RestRestoresThePartyAndBagAndZeroesRestVariables)
{
    AdventureCombatEntity* rMei = AddMember("Mei", 0, 10, 100);
    mInventory->SetDoctorBagMaxCharges(300);
    mInventory->SetDoctorBagCharges(5);
    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/Chapter1/RestReset/iChestOpened', 'N', 4)"));

    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
    // The press only starts the level's rest sequence. Healing, refilling and resetting happen in
    // ExecuteRest, which the test calls itself instead of ticking up to it.
    EXPECT_TRUE(mLevel->IsResting());
    // The level's rest sequence calls this at its thirtieth tick.
    mMenu->ExecuteRest();

    EXPECT_EQ(rMei->GetHealth(), rMei->GetHealthMax());
    // Equality with the maximum alone would also hold if the maximum were 10, the starting health.
    // This line proves that something was healed.
    EXPECT_GT(rMei->GetHealth(), 10);
    EXPECT_EQ(mInventory->GetDoctorBagCharges(), 300);
    const SysVar* rVar = static_cast<const SysVar*>(mLibrary->GetEntry("Root/Variables/Chapter1/RestReset/iChestOpened"));
    ASSERT_NE(rVar, nullptr);
    EXPECT_EQ(rVar->mNumeric, 0.0f);
    EXPECT_EQ(mMenu->GetRestCount(), 1);
}

TEST_F(CampfireTest, NewSaveThenOverwriteKeepTheSlotAndHideTheMenu)
{
    OpenFiles();
    EXPECT_EQ(mMenu->GetFileEmptyCount(), 100);
    // -1 is the new-file button above the grid. Activating it picks the slot by itself, here slot
    // 0 as the first empty one.
    EXPECT_EQ(mMenu->GetFileGridCursor(), -1);
    Hit(cxActivate);
    ASSERT_TRUE(mMenu->IsNoteEntryOpen());
    EXPECT_STREQ(mMenu->GetStringEntry()->GetString(), "New Save Game");
    mMenu->GetStringEntry()->SetString("Before the gate");
    EXPECT_EQ(Hit(cxEnter), CueSet({ "Menu|Save" }));
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetFileEmptyCount(), 99);
    // The caller owns the returned pack and has to release it with free, not delete.
    LoadingPack* tPack = mSaves.GetSaveInfo(AdventureMenu::GetSaveSlotPath(0).c_str());
    ASSERT_NE(tPack, nullptr);
    EXPECT_STREQ(tPack->mNote, "Before the gate");
    free(tPack);

    // Back at the fire: the same slot again, chosen on the grid, with its note offered.
    mMenu->Show();
    // The hub cursor was left on entry 2. OpenFiles asserts 0, so Show has to have put it back.
    mMenu->SetSaveMode(true);
    Tick();
    OpenFiles();
    EXPECT_EQ(mMenu->GetFileEmptyCount(), 99);
    // Down from the button lands in the middle column, 2, of a row numbered 0 to 4. Two Lefts then
    // reach slot 0.
    Hit(cxDown);
    ASSERT_EQ(mMenu->GetFileGridCursor(), 2);
    Hit(cxLeft);
    Hit(cxLeft);
    Hit(cxActivate);
    EXPECT_STREQ(mMenu->GetStringEntry()->GetString(), "Before the gate");
    mMenu->GetStringEntry()->SetString("After the gate");
    EXPECT_EQ(Hit(cxEnter), CueSet({ "Menu|Save" }));
    tPack = mSaves.GetSaveInfo(AdventureMenu::GetSaveSlotPath(0).c_str());
    ASSERT_NE(tPack, nullptr);
    EXPECT_STREQ(tPack->mNote, "After the gate");
    free(tPack);
    // Read gives an empty string for a file that does not exist. The second save thus replaced
    // slot 0 and did not take the next free slot.
    EXPECT_EQ(TempDir::Read(AdventureMenu::GetSaveSlotPath(1)), "");
}

TEST_F(CampfireTest, AFailedSaveKeepsTheScreenOpenAndTheEmptyCount)
{
    // The file has to go before the folder, because a folder that still holds something cannot be
    // removed.
    std::remove(mDir.File("Saves/Keep.txt").c_str());
    std::remove(mDir.File("Saves").c_str());
    OpenFiles();
    Hit(cxActivate);
    StderrCapture tErrors;
    EXPECT_EQ(Hit(cxEnter), CueSet({ "Menu|Failed" }));
    EXPECT_NE(tErrors.Stop().find("could not be saved"), std::string::npos);
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_TRUE(mMenu->IsFileSelectionActive());
    EXPECT_EQ(mMenu->GetFileEmptyCount(), 100);
}

TEST_F(CampfireTest, SortingPagesAndTheEmptyButtonSkipUnreadableFiles)
{
    WriteSave(3, "Older", "01/02/26 10:00:00");
    WriteSave(7, "Newer", "03/04/26 09:00:00");
    mDir.Write("Saves/File00.blf", "not a save");
    OpenFiles();
    // A file that cannot be read as a save still occupies its slot: it has no preview, yet only
    // 100 - 3 = 97 slots count as empty.
    EXPECT_TRUE(mMenu->DoesSaveSlotExist(0));
    EXPECT_EQ(mMenu->GetSavePreview(0), nullptr);
    EXPECT_EQ(mMenu->GetFileEmptyCount(), 97);

    // One row per press of F2: slots descending, newest first, oldest first, and ascending again.
    // Slot 7 is later by date but earlier by hour, so the date has to weigh more. In both time
    // orders the unreadable slot 0 follows the dated saves, together with the empty ones.
    const int cxExpected[4][4] = { { 99, 98, 97, 96 }, { 7, 3, 0, 1 }, { 3, 7, 0, 1 }, { 0, 1, 2, 3 } };
    for (const auto& rOrder : cxExpected) {
        Hit(cxF2);
        for (int i = 0; i < 4; i++) EXPECT_EQ(mMenu->GetFileOrder(i), rOrder[i]) << mMenu->GetFileSortMode();
    }

    // Pages: Right from column 4 slides to the next page over ten quiet ticks.
    Hit(cxDown);
    for (int i = 0; i < 2; i++) Hit(cxRight);
    ASSERT_EQ(mMenu->GetFileGridCursor(), 4);
    Hit(cxRight);
    EXPECT_TRUE(mMenu->IsFilePageScrolling());
    EXPECT_EQ(mMenu->GetFileGridCursor(), 0);
    for (int i = 0; i < 10; i++) Tick();
    EXPECT_FALSE(mMenu->IsFilePageScrolling());
    EXPECT_EQ(mMenu->GetFilePageOffset(), 25);
    // The fourth press of F2 restored plain slot order, so the first cell of the second page is
    // slot 25 itself.
    EXPECT_EQ(mMenu->GetArraySlotFromLookups(0), 25);
    // With Ctrl held the page turns from any column and the cursor stays.
    Hit(cxRight);
    // Press keeps Ctrl down through the tick in Cues, and Release follows it. Without Ctrl this
    // Right would only move the cursor from column 1 to 2.
    Press(cxCtrl);
    Key(cxRight);
    Cues();
    Release(cxCtrl);
    for (int i = 0; i < 12; i++) Tick();
    EXPECT_EQ(mMenu->GetFilePageOffset(), 50);
    EXPECT_EQ(mMenu->GetFileGridCursor(), 1);
}

TEST_F(CampfireTest, DeletionAsksFirstAndRemovesTheFile)
{
    const std::string tPath = WriteSave(0, "Doomed", "01/02/26 10:00:00");
    OpenFiles();
    Hit(cxDown);
    Hit(cxLeft);
    Hit(cxLeft);
    ASSERT_EQ(mMenu->GetFileGridCursor(), 0);
    EXPECT_EQ(Hit(cxDelete), CueSet({ "Menu|ChangeHighlight" }));
    // The delete place is the slot the question is about; -1 means nothing is being asked. The
    // file is touched only once Activate confirms.
    EXPECT_EQ(mMenu->GetDeletePlace(), 0);
    Tick();
    Tick();
    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetDeletePlace(), -1);
    EXPECT_TRUE(mMenu->IsFileSelectionActive());
    EXPECT_NE(TempDir::Read(tPath), "");

    Hit(cxDelete);
    Tick();
    Tick();
    Tick();
    // Keeps anything printed to stderr during the deletion out of the test output. The text itself
    // is not examined.
    StderrCapture tQuiet;
    EXPECT_EQ(Hit(cxActivate), CueSet({ "World|TranqShot" }));
    EXPECT_EQ(TempDir::Read(tPath), "");
    EXPECT_EQ(mMenu->GetSavePreview(0), nullptr);
    // The new-file button cannot be deleted.
    Hit(cxUp);
    EXPECT_EQ(Hit(cxDelete), CueSet({ "Menu|Failed" }));
}

TEST_F(CampfireTest, NoteEditsRewriteOnlyTheNote)
{
    const std::string tPath = WriteSave(0, "Old note", "01/02/26 10:00:00");
    const std::string tBefore = TempDir::Read(tPath);
    OpenFiles();
    Hit(cxDown);
    Hit(cxLeft);
    Hit(cxLeft);
    Hit(cxF1);
    ASSERT_TRUE(mMenu->IsNoteEntryOpen());
    mMenu->GetStringEntry()->SetString("A much longer note than before");
    EXPECT_EQ(Hit(cxEnter), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(Note(0), "A much longer note than before");
    EXPECT_TRUE(mMenu->IsVisible());
    const std::string tAfter = TempDir::Read(tPath);
    // The file starts with a 17-byte header and a two-byte note length, then the note without
    // padding. "Old note" has 8 characters and the new one 30, so the rest moves from offset 27 to
    // 49 and must otherwise be identical.
    const std::string tOldTail = tBefore.substr(17 + 2 + 8);
    EXPECT_EQ(tAfter.substr(0, 17), tBefore.substr(0, 17));
    EXPECT_EQ(tAfter.substr(19, 30), "A much longer note than before");
    EXPECT_EQ(tAfter.substr(17 + 2 + 30), tOldTail);

    // F1 on an empty slot is refused.
    Hit(cxRight);
    EXPECT_EQ(Hit(cxF1), CueSet({ "Menu|Failed" }));
    EXPECT_FALSE(mMenu->IsNoteEntryOpen());
}

TEST_F(CampfireTest, NoteEditsOfOldOrBrokenFilesKeepTheFile)
{
    // An old save keeps its one-byte length.
    const std::string tOld = std::string("KESTv100LOADINFO_") + '\x03' + "abc" + "TAIL";
    // The length is appended as a separate char because "\x03abc" in one literal would read the
    // letters as further hex digits.
    const std::string tOldPath = mDir.Write("Saves/File00.blf", tOld);
    // A note length running past the end of the file.
    const std::string tBroken = std::string("KESTv101LOADINFO_") + '\x10' + '\x00' + "short";
    // The slot is first written as a valid save so that the screen loads a preview and allows the
    // edit. The broken bytes that replace it later claim 16 characters of note where only 5
    // follow.
    const std::string tBrokenPath = WriteSave(1, "Fine", "01/02/26 10:00:00");
    OpenFiles();
    // Edit slot 1's note after breaking its file behind the screen's back.
    mDir.Write("Saves/File01.blf", tBroken);
    Hit(cxDown);
    Hit(cxLeft);
    Hit(cxF1);
    mMenu->GetStringEntry()->SetString("New");
    StderrCapture tErrors;
    EXPECT_EQ(Hit(cxEnter), CueSet({ "Menu|Failed" }));
    // A failed edit has to leave both copies alone: the preview keeps its old text and the file
    // stays equal byte for byte.
    EXPECT_EQ(Note(1), "Fine");
    EXPECT_EQ(TempDir::Read(tBrokenPath), tBroken);
    EXPECT_NE(tErrors.Stop().find("not changed"), std::string::npos);

    // The old file, read as a save or not, is never rewritten into a new layout.
    if (mMenu->GetSavePreview(0)) {
        Hit(cxLeft);
        Hit(cxF1);
        mMenu->GetStringEntry()->SetString("xy");
        Hit(cxEnter);
        // Only the length, from 3 to 2, and the text change. The length stays a single byte under
        // the v100 header, with the tail directly behind the note.
        EXPECT_EQ(TempDir::Read(tOldPath), std::string("KESTv100LOADINFO_") + '\x02' + "xy" + "TAIL");
    } else {
        EXPECT_EQ(TempDir::Read(tOldPath), tOld);
    }
}


TEST_F(CampfireTest, PasswordCodesGoToTheMinigameOrTheCostumeScript)
{
    // The script logs its argument in CostumeArgs, and only for "Blue" does it report the password
    // as handled. The menu's reaction to the other codes rests on that missing report.
    mDir.Write("Costume.lua", "CostumeArgs = (CostumeArgs or '') .. LM_GetScriptArgument(0) .. ';'\n"
                              "if LM_GetScriptArgument(0) == 'Blue' then AM_SetProperty('Flag Handled Password') end\n");
    // Copied to the heap because the string returned by File is gone at the end of this statement.
    AdventureMenu::xCostumeResolveScript = strdup(mDir.File("Costume.lua").c_str());
    Hit(cxDown);
    Hit(cxRight);
    ASSERT_EQ(mMenu->GetHubCursor(), 8);
    // A code nothing takes keeps the box open, emptied, with a prompt that says so;
    // Escape then leaves it.
    struct Case { const char* mCode; CueSet mCues; bool mStaysOpen; };
    // The leading dot in ".Blue" has to reach the script unchanged and spoil the match. An empty
    // code closes the box without a cue.
    const Case cxCases[] = {
        { "Blue", { "Menu|Save" }, false },
        { "Green", { "Menu|Failed" }, true },
        { ".Blue", { "Menu|Failed" }, true },
        { "", {}, false },
    };
    for (const Case& rCase : cxCases) {
        EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
        ASSERT_TRUE(mMenu->IsPasswordActive());
        EXPECT_STREQ(mMenu->GetStringEntry()->GetString(), "");
        EXPECT_STREQ(mMenu->GetStringEntry()->GetPrompt(), "Enter Password");
        mMenu->GetStringEntry()->SetString(rCase.mCode);
        EXPECT_EQ(Hit(cxEnter), rCase.mCues) << rCase.mCode;
        EXPECT_EQ(mMenu->IsPasswordActive(), rCase.mStaysOpen) << rCase.mCode;
        if (rCase.mStaysOpen) {
            EXPECT_STREQ(mMenu->GetStringEntry()->GetString(), "");
            EXPECT_STRNE(mMenu->GetStringEntry()->GetPrompt(), "Enter Password");
            Hit(cxEscape);
            EXPECT_FALSE(mMenu->IsPasswordActive());
        }
        EXPECT_TRUE(mMenu->IsVisible());
    }
    // One entry per code that was typed. The empty one would have added a lone semicolon, so it
    // never reached the script.
    EXPECT_EQ(LuaGlobal("CostumeArgs"), "Blue;Green;.Blue;");

    Hit(cxActivate);
    mMenu->GetStringEntry()->SetString("hOP oN, 42!");
    EXPECT_EQ(Hit(cxEnter), CueSet({ "Menu|Save" }));
    EXPECT_FALSE(mMenu->IsVisible());
    ASSERT_NE(mLevel->GetRunningMinigame(), nullptr);
    EXPECT_TRUE(mLevel->GetRunningMinigame()->IsHolding());
    // The unchanged log shows that a code taken by the minigame is not passed on to the costume
    // script. Its odd capitals did not prevent the match.
    EXPECT_EQ(LuaGlobal("CostumeArgs"), "Blue;Green;.Blue;");
}

TEST_F(CampfireTest, QuitPromptConfirmsAndFadesBeforeEitherQuit)
{
    ValueGuard<bool> tQuitGuard(Global::Shared()->gQuit, false);
    mMenu->Show();
    Cues();
    mMenu->SetToQuitMenu();
    // The list does not wrap: Up on the first of its three entries and a third Down on the last
    // are silent.
    EXPECT_EQ(Hit(cxUp), CueSet());
    Hit(cxDown);
    Hit(cxDown);
    EXPECT_EQ(Hit(cxDown), CueSet());
    ASSERT_EQ(mMenu->GetQuitCursor(), 2);
    // "No" returns to the entry; Cancel likewise.
    Hit(cxActivate);
    EXPECT_TRUE(mMenu->IsQuitConfirming());
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
    EXPECT_FALSE(mMenu->IsQuitConfirming());
    EXPECT_EQ(mMenu->GetQuitCursor(), 2);

    // Quit Program, Yes: thirty ticks of fade, then the quit flag.
    Hit(cxActivate);
    Hit(cxRight);
    Hit(cxActivate);
    EXPECT_TRUE(mMenu->IsQuitting());
    while (mMenu->GetQuitTicks() < 29) Tick();
    // Checked at 29 and again one tick later, which pins the flag to exactly the thirtieth tick.
    EXPECT_FALSE(Global::Shared()->gQuit);
    Tick();
    EXPECT_TRUE(Global::Shared()->gQuit);
    EXPECT_FALSE(mMaps->IsBackToTitleRequested());

    // Quit To Title, Yes: the map manager's flag instead.
    Global::Shared()->gQuit = false;
    mMenu->SetToQuitMenu();
    // One Down is enough for the second entry because SetToQuitMenu starts at the top again,
    // although the cursor was last on 2.
    Hit(cxDown);
    Hit(cxActivate);
    Hit(cxRight);
    Hit(cxActivate);
    // Ticked directly: the map manager's own tick would act on the flag at once.
    while (mMenu->GetQuitTicks() < 29) mMenu->UpdateQuitMenu();
    EXPECT_FALSE(mMaps->IsBackToTitleRequested());
    mMenu->UpdateQuitMenu();
    EXPECT_TRUE(mMaps->IsBackToTitleRequested());
    EXPECT_FALSE(Global::Shared()->gQuit);
    // Has to be cleared before the next Hit, whose tick includes the map manager and would act on
    // the request.
    mMaps->SetBackToTitle(false);

    // Cancel on the list goes back to the main screen with its cursor kept.
    mMenu->SetToQuitMenu();
    Hit(cxActivate);
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
}

} // namespace
} // namespace ktest
