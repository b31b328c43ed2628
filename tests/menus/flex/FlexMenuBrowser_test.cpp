// The save-slot browser: previews in slot order, portraits, keys, wheel and drag,
// launches through the launch script, and the note rewrite of a save file.
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/saves/SaveManager.h"
#include "menus/entry/StringEntry.h"
#include "support/StderrCapture.h"
#include "menus/MenuTestFixture.h"

#include <cstdio>
#include <string>

namespace ktest {
namespace {

// Save files are written into a temporary directory, a menu opens its browser through the script
// call, and simulated keys, mouse and wheel then steer it. Input takes effect in a tick of the
// menu, so the tests set the input, tick, and only then look at highlight, offset or mode. The
// same byte builder makes the files that are read and the bytes expected after a note rewrite,
// which lets whole files be compared. Launches are observed through a Lua global to which a small
// launch script appends its arguments.
constexpr int cxEscape = 41;
constexpr int cxEnter = 40;
constexpr int cxUp = 82;
constexpr int cxDown = 81;

// The head of an adventure save as the engine writes it, then pTail.
std::string SaveBytes(const char* pNote, const char* pParty0, int pLevel0, const std::string& pTail,
                      const char* pMagic = "KESTv101")
{
    BirchAutoBuffer tBuffer;
    const bool tOld = std::string(pMagic) == "KESTv100";
    // Has to be set before the first string with a length is appended: KESTv100 stores a length in
    // one byte, the newer layout in two, low byte first.
    tBuffer.Set8BitsForStringLengths(tOld);
    // The magic and the tag take 8 + 9 = 17 bytes without any length, so the note's length starts
    // at offset 17. The past-the-end case of the rewrite test cuts the file there.
    tBuffer.AppendStringWithoutNull(pMagic);
    tBuffer.AppendStringWithoutNull("LOADINFO_");
    tBuffer.AppendStringWithLen(pNote);
    // Four party places are written in either layout. Only the first carries the caller's name and
    // level; the others hold the text NULL and level 0.
    for (int i = 0; i < 4; i++) {
        tBuffer.AppendStringWithLen(i == 0 ? pParty0 : "NULL");
        tBuffer.AppendInt32(i == 0 ? pLevel0 : 0);
    }
    tBuffer.AppendStringWithLen("Harbour");
    tBuffer.AppendStringWithLen("Sat Jan  3 10:00:00 2026");
    // The size is passed explicitly because levels and two-byte lengths contain zero bytes, at
    // which a plain C string would end.
    std::string tBytes(reinterpret_cast<const char*>(tBuffer.GetRawData()), static_cast<size_t>(tBuffer.GetCursor()));
    return tBytes + pTail;
}

// Gives a hundred different byte values, so a lost or shifted byte shows in a comparison. The
// values wrap at 256: i = 73 gives 512, a zero byte in the middle, which catches a copy that stops
// at a terminator.
std::string HundredBytes()
{
    std::string tTail;
    for (int i = 0; i < 100; i++) tTail += static_cast<char>(i * 7 + 1);
    return tTail;
}

// Sets up a game tree with the adventure in Game/Adventure and the save slots in Saves, which the
// menu reaches by going two directories up from the adventure path.
class BrowserTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Global::Shared()->gSaveManager = &mSaves;
        // Each run adds one bracket to gxLaunches: [0] without arguments, [1:path] with a save
        // path. The global is nil before the first run, hence the fallback to an empty string.
        mDir.Write("Game/Adventure/ZLaunch.lua",
                   "gxLaunches = (gxLaunches or '') .. '[' .. LM_GetNumOfArgs() .. "
                   "(LM_GetNumOfArgs() > 0 and (':' .. LM_GetScriptArgument(0)) or '') .. ']'\n");
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mDir.File("Game/Adventure") +
                        "')"));
    }
    // Keeps the unshortened spelling with the two steps up, since the launch test compares the
    // path as text. WriteSlot reaches the same file by the short way.
    std::string SlotPath(int pSlot)
    {
        char tName[64];
        snprintf(tName, sizeof(tName), "Game/Adventure/../../Saves/File%02i.blf", pSlot);
        return mDir.File(tName);
    }
    void WriteSlot(int pSlot, const std::string& pBytes)
    {
        char tName[64];
        snprintf(tName, sizeof(tName), "Saves/File%02i.blf", pSlot);
        mDir.Write(tName, pBytes);
    }
    FlexMenu* OpenBrowser()
    {
        // A failed opening is reported with EXPECT, because the ASSERT macros return without a
        // value and cannot be used in a function that returns one.
        FlexMenu* tMenu = PushMenu("FlexMenu_ActivateLoading()");
        EXPECT_TRUE(tMenu->IsLoadingMode());
        return tMenu;
    }
    std::vector<std::string> SlotNames(FlexMenu* pMenu)
    {
        std::vector<std::string> tNames;
        BirchLinkedList* rList = pMenu->GetLoadingList();
        for (int i = 0; i < rList->GetListSize(); i++) tNames.push_back(rList->GetNameOfElementBySlot(i));
        return tNames;
    }
    // A key pressed after a tick in which it was up.
    void Stroke(int pKey)
    {
        Tick();
        Key(pKey);
        Tick();
    }
    // The wheel value is a running position, not a step: the menu compares it with the one before.
    // The pointer stays at 5, 760, off the rows, so that turning the wheel does not also move the
    // highlight.
    void Wheel(int pValue) { mControls->SetMouseCoordsByCanvas(5, 760, pValue); }

    SaveManager mSaves;
    // Takes the old pointer during construction, before SetUp replaces it. Being declared after
    // mSaves it is also destroyed first, while the manager still exists.
    ValueGuard<SaveManager*> mSavesGuard{Global::Shared()->gSaveManager};
    ValueGuard<bool> mExtras{MapManager::xDontRenderExtras, false};
};

TEST_F(BrowserTest, PreviewsRunFromTheHighestSlotAndMissingOrBadSlotsTakeNoRow)
{
    for (int tSlot : { 0, 1, 7 }) WriteSlot(tSlot, SaveBytes(("Note " + std::to_string(tSlot)).c_str(), "NULL", 0, ""));
    // An unknown version in the magic makes slot 3 unreadable, and slots 2, 4, 5 and 6 do not
    // exist. The rows close up over these gaps, so a row number is not a slot number; the list's
    // element names carry the slot.
    WriteSlot(3, "KESTv999LOADINFO_garbage");
    StderrCapture tErr;
    FlexMenu* rMenu = OpenBrowser();
    EXPECT_EQ(SlotNames(rMenu), (std::vector<std::string>{ "7", "1", "0" }));
    EXPECT_STREQ(rMenu->GetPreviewInRow(0)->mNote, "Note 7");
    EXPECT_EQ(rMenu->GetLoadingHover(), 0);
    EXPECT_TRUE(MapManager::xDontRenderExtras);

    Key(cxEscape);
    EXPECT_EQ(TickCues(), (std::set<std::string>{ "Menu|ChangeHighlight" }));
    EXPECT_FALSE(rMenu->IsLoadingMode());
    EXPECT_EQ(rMenu->GetLoadingList()->GetListSize(), 0);
    EXPECT_FALSE(MapManager::xDontRenderExtras);
}

TEST_F(BrowserTest, PortraitsResolveByCharacterAndFormOrNotAtAll)
{
    BirchBitmap* tGolem = new BirchBitmap();
    mLibrary->AddPath("Root/Images/GUI/LoadingImg/");
    mLibrary->RegisterPointer("Root/Images/GUI/LoadingImg/Rozidovid_Golem", tGolem, BirchBitmap::DeleteThis);
    FlexMenu tMenu;
    struct Case
    {
        const char* mText;
        bool mResolves;
    };
    // Matching ignores case and accepts text after the form's name, as in GOLEMISH. Both halves
    // are needed: a name without a form, or with nothing after the underscore, gives no portrait.
    const Case cxCases[] = {
        { "Rozidovid_Golem", true },  { "rozidovid_GOLEMISH", true }, { "NULL", false },
        { "Rozidovid", false },       { "Rozidovid_", false },         { "Rozidovid_Bee", false },
        { "Nobody_Golem", false },
    };
    for (const Case& rCase : cxCases) {
        // Zeroed anew for each case, so a portrait found by the one before cannot carry over.
        LoadingPack tPack{};
        snprintf(tPack.mPartyNames[2], sizeof(tPack.mPartyNames[2]), "%s", rCase.mText);
        tMenu.CrossloadSaveImages(&tPack);
        EXPECT_EQ(tPack.rPortraits[2], rCase.mResolves ? tGolem : nullptr) << rCase.mText;
    }
    tMenu.CrossloadSaveImages(nullptr);

    // Placeholder portraits leave the names unset: nothing resolves.
    FlexMenu::xUseDummySprites = true;
    // Constructed with the flag already on; the very name that resolved for the first menu now
    // gives null.
    FlexMenu tDummy;
    LoadingPack tPack{};
    snprintf(tPack.mPartyNames[0], sizeof(tPack.mPartyNames[0]), "Rozidovid_Golem");
    tDummy.CrossloadSaveImages(&tPack);
    EXPECT_EQ(tPack.rPortraits[0], nullptr);
}

TEST_F(BrowserTest, KeysWheelAndArrowsScrollWithinTheSaves)
{
    // Four saves show at a time, so ten saves allow offsets 0 to 10 - 4 = 6. Highlight 0 is "New
    // Game" and 1 to 4 are the visible rows. Going back up, the highlight first walks from 4 to 1
    // at offset 6, and only the next stroke scrolls to 5.
    for (int i = 0; i < 10; i++) WriteSlot(i, SaveBytes("N", "NULL", 0, ""));
    FlexMenu* rMenu = OpenBrowser();
    MouseTo(5, 760);
    Tick();
    struct Step
    {
        int mKey;
        int mHover;
        int mOffset;
    };
    // Down walks to row 4, then scrolls until the last four saves show.
    const Step cxSteps[] = {
        { cxDown, 0, 0 }, { cxDown, 1, 0 }, { cxDown, 2, 0 }, { cxDown, 3, 0 }, { cxDown, 4, 0 }, { cxDown, 4, 1 },
        { cxDown, 4, 2 }, { cxDown, 4, 3 }, { cxDown, 4, 4 }, { cxDown, 4, 5 }, { cxDown, 4, 6 },
        { cxDown, 4, 6 }, { cxUp, 3, 6 },   { cxUp, 2, 6 },   { cxUp, 1, 6 },   { cxUp, 1, 5 },
    };
    for (const Step& rStep : cxSteps) {
        Stroke(rStep.mKey);
        EXPECT_EQ(rMenu->GetLoadingHover(), rStep.mHover);
        EXPECT_EQ(rMenu->GetLoadingOffset(), rStep.mOffset);
    }

    // The wheel: up scrolls up, down scrolls down, each with the cue.
    Wheel(-99);
    Tick();
    EXPECT_EQ(rMenu->GetLoadingOffset(), 4);
    // One lower than the -99 before it, so this is a turn down; the minus sign itself does not
    // decide the direction.
    Wheel(-100);
    EXPECT_EQ(TickCues(), (std::set<std::string>{ "Menu|ChangeHighlight" }));
    EXPECT_EQ(rMenu->GetLoadingOffset(), 5);

    // The arrows, by mouse.
    MouseTo(940, 240);
    Tick();
    // Negative highlights stand for things other than rows; -4 is the arrow that scrolls up.
    EXPECT_EQ(rMenu->GetLoadingHover(), -4);
    Click();
    Tick();
    EXPECT_EQ(rMenu->GetLoadingOffset(), 4);
    MouseTo(940, 690);
    // Two clicks take the offset from 4 to 6, and the other two must leave it at the limit.
    for (int i = 0; i < 4; i++) {
        Tick();
        Click();
        Tick();
    }
    EXPECT_EQ(rMenu->GetLoadingOffset(), 6);
}

TEST_F(BrowserTest, FewSavesNeverScrollAndUpFromTheFirstRowHighlightsNewGame)
{
    for (int i = 0; i < 3; i++) WriteSlot(i, SaveBytes("N", "NULL", 0, ""));
    FlexMenu* rMenu = OpenBrowser();
    MouseTo(5, 760);
    Tick();
    for (int i = 0; i < 6; i++) Stroke(cxDown);
    EXPECT_EQ(rMenu->GetLoadingOffset(), 0);
    Wheel(9);
    Tick();
    // Going from 9 to 1 turns the wheel down, the direction that would scroll if more than four
    // saves existed.
    Wheel(1);
    Tick();
    EXPECT_EQ(rMenu->GetLoadingOffset(), 0);
    // Four strokes bring the highlight to 0 even from row 4, the lowest one.
    for (int i = 0; i < 4; i++) Stroke(cxUp);
    EXPECT_EQ(rMenu->GetLoadingHover(), 0);
    // No track to press with three saves.
    MouseTo(1260, 400);
    Tick();
    Click();
    Tick();
    EXPECT_FALSE(rMenu->IsDraggingScrollbar());
}

TEST_F(BrowserTest, DraggingTheThumbMovesOneRowPerHalfStepAndClearsOnReopening)
{
    for (int i = 0; i < 10; i++) WriteSlot(i, SaveBytes("N", "NULL", 0, ""));
    FlexMenu* rMenu = OpenBrowser();
    MouseTo(1260, 300);
    Tick();
    Dispatch(MouseEvent(true, 1));
    Tick();
    ASSERT_TRUE(rMenu->IsDraggingScrollbar());
    // One step is 483.84 / 6 = 80.64 pixels; half of it moves a row.
    MouseTo(1260, 300 + 41);
    Tick();
    EXPECT_EQ(rMenu->GetLoadingOffset(), 1);
    // Only 19 pixels beyond the place where the row moved, short of the 40.32 that make half a
    // step.
    MouseTo(1260, 300 + 60);
    Tick();
    EXPECT_EQ(rMenu->GetLoadingOffset(), 1);
    // A jump of 340 pixels covers more than four steps, yet one tick moves the offset by one row
    // only. The same holds for the way back to 250.
    MouseTo(1260, 700);
    Tick();
    EXPECT_EQ(rMenu->GetLoadingOffset(), 2);
    MouseTo(1260, 250);
    Tick();
    EXPECT_EQ(rMenu->GetLoadingOffset(), 1);

    // Closed mid-drag: a new opening with few saves starts without it.
    Key(cxEscape);
    Tick();
    // Saves 0 to 3 remain, exactly as many as fit, so the greatest offset is now 0.
    for (int i = 4; i < 10; i++) std::remove(SlotPath(i).c_str());
    Run("");
    // The same menu object is opened again rather than a new one pushed, since only it could still
    // hold the old drag. The mouse button has not been released yet.
    mLibrary->PushActiveEntity(rMenu);
    Run("FlexMenu_ActivateLoading()");
    mLibrary->PopActiveEntity();
    EXPECT_FALSE(rMenu->IsDraggingScrollbar());
    MouseTo(1260, 500);
    Tick();
    EXPECT_EQ(rMenu->GetLoadingOffset(), 0);
    Dispatch(MouseEvent(false, 1));
}

TEST_F(BrowserTest, DeletingAMenuWithItsBrowserOpenLetsTheExtrasDrawAgain)
{
    WriteSlot(0, SaveBytes("N", "NULL", 0, ""));
    // Not pushed on the menu stack, so the test owns this menu and may delete it itself.
    FlexMenu* tMenu = new FlexMenu();
    mLibrary->PushActiveEntity(tMenu);
    ASSERT_TRUE(Run("FlexMenu_ActivateLoading()"));
    mLibrary->PopActiveEntity();
    ASSERT_TRUE(tMenu->IsLoadingMode());
    EXPECT_TRUE(MapManager::xDontRenderExtras);
    delete tMenu;
    EXPECT_FALSE(MapManager::xDontRenderExtras);

    // A menu that never opened its browser leaves another menu's browser alone.
    FlexMenu* rOpen = OpenBrowser();
    ASSERT_TRUE(rOpen->IsLoadingMode());
    // The flag is shared by all menus, so the destructor may clear it only when its own browser is
    // open.
    delete new FlexMenu();
    EXPECT_TRUE(MapManager::xDontRenderExtras);
}

TEST_F(BrowserTest, LaunchesRunTheLaunchScriptWithTheSavePathOrNothing)
{
    WriteSlot(4, SaveBytes("Fourth", "NULL", 0, ""));
    FlexMenu* rMenu = OpenBrowser();
    MouseTo(683, 170);
    Tick();

    // "New Game" by Enter: the browser stays open.
    Key(cxEnter);
    EXPECT_EQ(TickCues(), (std::set<std::string>{ "Menu|ChangeHighlight" }));
    EXPECT_EQ(LuaGlobal("gxLaunches"), "[0]");
    EXPECT_STREQ(mSaves.GetSavegameName(), "New Game");
    EXPECT_EQ(std::string(mSaves.GetSavegamePath()), mDir.File("Game/Adventure") + "/../../Saves/NewGame.blf");
    EXPECT_TRUE(rMenu->IsLoadingMode());

    // An empty row launches nothing.
    MouseTo(300, 230.4f + 2 * 122.88f + 50);
    Tick();
    Click();
    Tick();
    EXPECT_EQ(LuaGlobal("gxLaunches"), "[0]");

    // Rows start at 230.4 and are 122.88 high. Here y = 280 lies in the first row, which holds
    // slot 4; the click before, at 230.4 + 245.76 + 50 = 526.16, fell in the third, empty with a
    // single save.
    MouseTo(300, 280);
    Tick();
    Click();
    Tick();
    EXPECT_EQ(LuaGlobal("gxLaunches"), "[0][1:" + SlotPath(4) + "]");
    EXPECT_STREQ(mSaves.GetSavegameName(), "Fourth");
    EXPECT_FALSE(rMenu->IsLoadingMode());
}

TEST_F(BrowserTest, ControlsBoxOpensTheRebindingScreenOverTheBrowser)
{
    FlexMenu* rMenu = OpenBrowser();
    MouseTo(1300, 5);
    Tick();
    Click();
    Tick();
    EXPECT_TRUE(rMenu->IsRebindingMode());
    // Both modes are on at this point. Escape reaches the rebinding screen alone, so one press
    // must not close the browser beneath it as well.
    Key(cxEscape);
    Tick();
    EXPECT_FALSE(rMenu->IsRebindingMode());
    EXPECT_TRUE(rMenu->IsLoadingMode());
}

TEST_F(BrowserTest, RightClickEditsTheNoteAndRewritesTheFile)
{
    const std::string tTail = HundredBytes();
    WriteSlot(2, SaveBytes("Old", "NULL", 0, tTail));
    FlexMenu* rMenu = OpenBrowser();
    MouseTo(300, 280);
    Tick();
    Dispatch(MouseEvent(true, 3));
    Tick();
    Dispatch(MouseEvent(false, 3));
    ASSERT_TRUE(rMenu->IsEditingNote());
    EXPECT_STREQ(rMenu->GetNoteEntry()->GetString(), "Old");

    rMenu->GetNoteEntry()->SetString("A new note");
    // The flag stands for the player finishing the entry; the menu picks it up in its next tick,
    // so the text has to be set first.
    rMenu->GetNoteEntry()->SetCompleteFlag(true);
    Tick();
    EXPECT_FALSE(rMenu->IsEditingNote());
    EXPECT_STREQ(rMenu->GetPreviewInRow(0)->mNote, "A new note");
    // The note grows from 3 to 10 characters, so everything behind it moves by 7 bytes and must
    // otherwise arrive unchanged.
    EXPECT_EQ(TempDir::Read(SlotPath(2)), SaveBytes("A new note", "NULL", 0, tTail));

    // An empty note changes nothing.
    Dispatch(MouseEvent(true, 3));
    Tick();
    Dispatch(MouseEvent(false, 3));
    rMenu->GetNoteEntry()->SetString("");
    rMenu->GetNoteEntry()->SetCompleteFlag(true);
    Tick();
    EXPECT_EQ(TempDir::Read(SlotPath(2)), SaveBytes("A new note", "NULL", 0, tTail));
}

TEST_F(BrowserTest, NoteRewriteKeepsEachLayoutAndRefusesWhatItCannotTrust)
{
    const std::string tTail = HundredBytes();
    const std::string tPath = mDir.Write("Saves/Rewrite.blf", SaveBytes("Old", "NULL", 0, tTail));
    ASSERT_TRUE(FlexMenu::RewriteSaveNote(tPath.c_str(), "Brand new"));
    EXPECT_EQ(TempDir::Read(tPath), SaveBytes("Brand new", "NULL", 0, tTail));

    // The old layout keeps its one-byte length; a longer note is cut to 255.
    mDir.Write("Saves/Rewrite.blf", SaveBytes("Old", "NULL", 0, tTail, "KESTv100"));
    // 255 is the largest length one byte can hold, so 45 of the 300 characters are dropped.
    const std::string tLong(300, 'x');
    ASSERT_TRUE(FlexMenu::RewriteSaveNote(tPath.c_str(), tLong.c_str()));
    EXPECT_EQ(TempDir::Read(tPath), SaveBytes(std::string(255, 'x').c_str(), "NULL", 0, tTail, "KESTv100"));

    const std::string tGood = SaveBytes("Old", "NULL", 0, "");
    // The length claims 0x40 = 64 characters, but only three follow. The explicit size 2 keeps the
    // zero byte of the length.
    std::string tPastEnd = tGood.substr(0, 17) + std::string("\x40\x00", 2) + "Old";
    const std::string cxRefused[] = {
        "", "KESTv101", "KESTv101LOADINFO_", "KESTv102LOADINFO_\x03\x00Old", "KESTv101LOADINFX\x03\x00Old", tPastEnd,
    };
    for (const std::string& rBytes : cxRefused) {
        mDir.Write("Saves/Rewrite.blf", rBytes);
        // A new capture for each case, so a message from an earlier refusal cannot satisfy the
        // check for the file name.
        StderrCapture tErr;
        EXPECT_FALSE(FlexMenu::RewriteSaveNote(tPath.c_str(), "New"));
        EXPECT_EQ(TempDir::Read(tPath), rBytes);
        EXPECT_NE(tErr.Text().find("Rewrite.blf"), std::string::npos);
    }
    StderrCapture tErr;
    EXPECT_FALSE(FlexMenu::RewriteSaveNote(mDir.File("Saves/Missing.blf").c_str(), "New"));
}

} // namespace
} // namespace ktest
