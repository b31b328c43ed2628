// Every screen of the sample's pause menu and campfire says which keys work it, with the
// keys as the player has bound them, on a plate of its own that covers none of the
// screen's other texts.
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SampleKeyHint.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ktest::CanvasRect;

struct HintCase
{
    const char* mScreen;
    bool mAtCampfire;                  // the campfire's hub, else the pause menu's main screen
    std::vector<SDL_Scancode> mArrows; // taps from the first entry to the screen's
    int mPresses;                      // presses of the Activate key from there
    std::vector<std::string> mLines;   // the hint, with Activate on Return and Cancel on Backspace
    CanvasRect mWithin;                // where the hint stands
    std::vector<SDL_Scancode> mThen = {}; // taps on the screen reached, to the part shown
    bool mAfterTheSage = false;           // the sage heard first, so that Relive offers his scene
    bool mZevAlone = false;               // the second sample save, Zev alone in the party
};
void PrintTo(const HintCase& pCase, std::ostream* pOut) { *pOut << pCase.mScreen; }

const CanvasRect cxWholeCanvas{ 0.0f, 0.0f, 1366.0f, 768.0f };
const CanvasRect cxMainFooterLeft{ 4.0f, 0.0f, 296.0f, 764.0f };
const HintCase cxHintCases[] = {
    // The items' descriptions run down to the foot: the hint stands in the title band.
    { "Items", false, {}, 1, { "Arrows: choose    Return: use    Backspace: back" }, { 0.0f, 0.0f, 560.0f, 76.0f } },
    // What fits a slot may run down to the foot: the hint stands left of the title, inside
    // the frame line along the canvas's edge.
    { "Equipment", false, { SDL_SCANCODE_DOWN }, 1, { "Up / Down: choose a slot", "Return: change it    Backspace: back" },
      { 14.0f, 10.0f, 560.0f, 94.0f } },
    // The weapon's list holds only "Socket Gems": nothing to wear and nothing to move to.
    { "EquipmentChoosing", false, { SDL_SCANCODE_DOWN }, 2, { "Return: set its gems    Backspace: back to the slots" },
      { 14.0f, 10.0f, 560.0f, 94.0f } },
    // The vest's list: Z does what the highlighted entry says.
    { "EquipmentVestChoosing", false, { SDL_SCANCODE_DOWN }, 1,
      { "Up / Down: choose", "Return: take it off    Backspace: back to the slots" }, { 14.0f, 10.0f, 560.0f, 94.0f },
      { SDL_SCANCODE_DOWN, SDL_SCANCODE_Z } },
    // The gem window's settings run down its left: the hint stands right of them.
    { "SocketGems", false, { SDL_SCANCODE_DOWN }, 3,
      { "Up / Down: choose a setting", "Return: choose its gem", "Backspace: back" }, { 704.0f, 104.0f, 1030.0f, 292.0f } },
    { "SocketGemsChoosing", false, { SDL_SCANCODE_DOWN }, 4,
      { "Up / Down: choose a gem", "Return: set it", "Backspace: back to the settings" }, { 704.0f, 104.0f, 1030.0f, 292.0f } },
    // Left of the "Abilities" heading, which stands in the middle of the foot.
    { "Status", false, { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN }, 1,
      { "Down: Abilities    Left / Right: other members    Backspace: back" }, { 0.0f, 0.0f, 600.0f, 768.0f } },
    // The abilities' pane fills the canvas right of "Back": the hint stands in the column
    // under it, left of the pane's frame.
    { "StatusAbilities", false, { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN }, 1,
      { "Up / Down:", "  choose an ability", "Left / Right:", "  other members", "Backspace: close" },
      { 0.0f, 0.0f, 226.0f, 768.0f }, { SDL_SCANCODE_DOWN } },
    // A member alone in the party: no other members to show, and no keys offered for them.
    { "StatusAlone", false, { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN }, 1,
      { "Down: Abilities    Backspace: back" }, { 0.0f, 0.0f, 600.0f, 768.0f }, {}, false, true },
    { "StatusAbilitiesAlone", false, { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN }, 1,
      { "Up / Down:", "  choose an ability", "Backspace: close" }, { 0.0f, 0.0f, 226.0f, 768.0f }, { SDL_SCANCODE_DOWN },
      false, true },
    { "Heal", false, { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN }, 1,
      { "Arrows: choose who to heal", "Return: heal    Backspace: back" }, cxWholeCanvas },
    // The settings' panel, from x 420, reaches down into the foot: the hint stands left of it.
    // Okay keeps the changes and Cancel puts them back, and the hint says so.
    { "Options", false, { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN },
      1, { "Arrows: choose and change", "Return: select; on Okay, keep the changes", "Backspace: back, undoing the changes" },
      { 0.0f, 0.0f, 416.0f, 768.0f } },
    // The box over the main screen, and its question: where the main screen's hint stands,
    // left of the first card.
    { "EndGame", false, { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
                          SDL_SCANCODE_DOWN }, 1, { "Up / Down: choose", "Return: select    Backspace: back" }, cxMainFooterLeft },
    { "EndGameQuestion", false, { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN,
                                  SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN }, 1,
      { "Left / Right: No or Yes", "Return: select", "Backspace: back" }, cxMainFooterLeft,
      { SDL_SCANCODE_DOWN, SDL_SCANCODE_Z } },
    { "Campfire", true, {}, 0, { "Arrows: choose a service", "Return: open    Backspace: leave the campfire" },
      cxWholeCanvas },
    { "Chat", true, { SDL_SCANCODE_UP }, 1,
      { "Arrows: choose who to talk to", "Return: talk    Backspace: back to the campfire" }, cxWholeCanvas },
    { "Relive", true, { SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT }, 1,
      { "Arrows: choose a scene", "Return: relive it    Backspace: back to the campfire" }, cxWholeCanvas, {}, true },
    { "SkillbookMembers", true, { SDL_SCANCODE_UP, SDL_SCANCODE_LEFT }, 1,
      { "Up / Down: choose a member", "Return: their skillbooks    Backspace: back to the campfire" }, cxWholeCanvas },
    { "Skillbooks", true, { SDL_SCANCODE_UP, SDL_SCANCODE_LEFT }, 2,
      { "Up / Down: choose a skillbook", "Return: read it    Backspace: back to the members" }, cxWholeCanvas },
    // The save grid fills the foot: the hint stands under the corner's texts, left of the
    // new-file button.
    { "SaveGrid", true, { SDL_SCANCODE_DOWN }, 1, { "Arrows: choose    Return: save", "Backspace: back to the campfire" },
      { 8.0f, 76.0f, 460.0f, 176.0f } },
    // The save note's keyboard, from the grid's "Create New Savefile": the save cards stand
    // around its box, so the hint stands inside the box, under its space bar and left of its
    // Done and Cancel buttons.
    { "SaveNote", true, { SDL_SCANCODE_DOWN }, 2,
      { "Type the note, or click its keys", "Return: done    Escape: cancel    Backspace: undo" },
      { 284.0f, 524.0f, 930.0f, 660.0f } },
    { "Costumes", true, { SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT }, 1,
      { "Arrows: choose a character", "Return: choose    Backspace: leave" }, cxWholeCanvas },
    { "CostumeLooks", true, { SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT }, 2,
      { "Arrows: choose a look", "Return: wear    Backspace: go back" }, cxWholeCanvas },
    { "TransformCharacters", true, { SDL_SCANCODE_LEFT }, 1,
      { "Arrows: choose a character", "Return: their forms    Backspace: back to the campfire" }, cxWholeCanvas },
    { "TransformForms", true, { SDL_SCANCODE_LEFT }, 2,
      { "Arrows: choose a form", "Return: take this form    Backspace: back to the characters" }, cxWholeCanvas },
    // Under the keyboard's box; its keys are Enter, Escape and Backspace as bound.
    { "Password", true, { SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT }, 1,
      { "Type the code, or click its keys", "Return: done    Escape: cancel    Backspace: undo" }, cxWholeCanvas },
};

class SamplePauseMenuKeyHints : public ktest::SamplePauseMenuTest, public ::testing::WithParamInterface<HintCase>
{
protected:
    // The second sample save loaded from the title's "Load Game", Zev alone in the party by
    // the meadow's fire, and the pause menu opened there.
    AdventureMenu* OpenPauseMenuOfTheSecondSave()
    {
        ktest::StderrCapture tCapture;
        Boot();
        LoadFromTheTitle((mGame / "Saves" / "File03.blf").string());
        Tick(60);
        Tap(SDL_SCANCODE_X);
        Tick(30);
        mPrinted += tCapture.Stop();
        AdventureMenu* rMenu = Level() ? Level()->GetMenu() : nullptr;
        return rMenu && rMenu->IsVisible() && !rMenu->IsCampfireMode() ? rMenu : nullptr;
    }
};

TEST_P(SamplePauseMenuKeyHints, TheScreenNamesItsBoundKeysClearOfItsTexts)
{
    const HintCase& rCase = GetParam();
    AdventureMenu* rMenu = rCase.mZevAlone       ? OpenPauseMenuOfTheSecondSave()
                           : rCase.mAfterTheSage ? SitAtTheCampfireAfterTheSage()
                           : rCase.mAtCampfire ? SitAtTheCampfire()
                                               : OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    for (SDL_Scancode tKey : rCase.mArrows) Tap(tKey);
    for (int i = 0; i < rCase.mPresses; i++) {
        Tap(SDL_SCANCODE_Z);
        Tick(20);
    }
    for (SDL_Scancode tKey : rCase.mThen) Tap(tKey);
    Tick(12);
    ASSERT_TRUE(rMenu->IsVisible());
    // The player has moved "Activate" and "Cancel" to other keys.
    mControls->OverbindControl("Activate", false, SDL_SCANCODE_RETURN, -1, -1);
    mControls->OverbindControl("Cancel", false, SDL_SCANCODE_BACKSPACE, -1, -1);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    const ktest::CanvasReadback tScreen = DrawField();
    EXPECT_TRUE(ktest::ShowsKeyHint(tScreen, rFont, rCase.mLines, rCase.mWithin));
    EXPECT_TRUE(ktest::KeyHintCoversNoText(tScreen, rFont, rCase.mLines, rCase.mWithin));
    ExpectNoTrouble(tPlay);
}

INSTANTIATE_TEST_SUITE_P(Screens, SamplePauseMenuKeyHints, ::testing::ValuesIn(cxHintCases),
                         [](const ::testing::TestParamInfo<HintCase>& pInfo) { return std::string(pInfo.param.mScreen); });

// The options screen says what the highlighted entry does, on a plate of its own above
// the key hint, left of the settings' panel and clear of its rows and values.
struct DescriptionCase
{
    const char* mEntry;
    int mDowns;                      // taps of Down from "Music Volume"
    bool mRight;                     // then Right, from "Okay" to "Defaults"
    std::vector<std::string> mLines;
};
void PrintTo(const DescriptionCase& pCase, std::ostream* pOut) { *pOut << pCase.mEntry; }

const DescriptionCase cxDescriptionCases[] = {
    { "MusicVolume", 0, false, { "Music Volume: how loud the music plays." } },
    { "SoundVolume", 1, false, { "Sound Volume: how loud the sound effects", "play." } },
    { "AutoDoctorBag", 2, false, { "Auto-use Doctor Bag: after a victory, the", "doctor bag heals the party by itself." } },
    { "AutoHasten", 3, false, { "Auto-hasten Dialogue: dialogue text always", "runs at its quick speed." } },
    { "LeftTurnOrder", 4, false, { "Left-sided Turn Order: in fights, the turn", "order strip stands at the top left." } },
    { "TouristMode", 5, false, { "Tourist Mode: easier fights. Hits on foes", "never miss and deal triple damage." } },
    { "LightBoost", 6, false, { "Ambient Light Boost: brightens the dark of", "the field." } },
    { "MemoryCursor", 7, false,
      { "Combat Memory Cursor: in fights, each", "member's commands reopen on their last", "choice." } },
    { "RebindControls", 8, false, { "Rebind Controls: choose which keys do what." } },
    { "Okay", 9, false, { "Okay: keep these settings and go back." } },
    { "Defaults", 9, true, { "Defaults: every setting but Auto-hasten", "Dialogue back to its first value." } },
};

class SamplePauseMenuOptionDescriptions : public ktest::SamplePauseMenuTest,
                                          public ::testing::WithParamInterface<DescriptionCase>
{
};

TEST_P(SamplePauseMenuOptionDescriptions, TheHighlightedEntrySaysWhatItDoesLeftOfThePanel)
{
    const DescriptionCase& rCase = GetParam();
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 5);
    for (int i = 0; i < rCase.mDowns; i++) Tap(SDL_SCANCODE_DOWN);
    if (rCase.mRight) Tap(SDL_SCANCODE_RIGHT);
    Tick(4);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    // Above the key hint's three lines at the foot, and left of the panel from x 420.
    const float tKeysTop = ktest::KeyHintBand(rFont, 3, cxWholeCanvas).mTop;
    const CanvasRect tAboveTheKeys{ 0.0f, tKeysTop - 5.0f * static_cast<float>(rFont->GetLineHeight()), 416.0f,
                                    ktest::KeyHintBand(rFont, rCase.mLines.size(), cxWholeCanvas).mTop };
    const ktest::CanvasReadback tScreen = DrawField();
    // The lines read whole on their dark plate; the bright ink of that band is as wide as
    // the lines alone, so no row's text stands beside them.
    EXPECT_TRUE(ktest::ShowsKeyHint(tScreen, rFont, rCase.mLines, tAboveTheKeys));
    ExpectNoTrouble(tPlay);
}

INSTANTIATE_TEST_SUITE_P(Entries, SamplePauseMenuOptionDescriptions, ::testing::ValuesIn(cxDescriptionCases),
                         [](const ::testing::TestParamInfo<DescriptionCase>& pInfo) { return std::string(pInfo.param.mEntry); });

} // namespace
