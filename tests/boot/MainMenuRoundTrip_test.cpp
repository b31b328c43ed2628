// From the main menu into every mode but the novel (whose close ends the program) and
// back, as a player goes: each entry chosen by keys, the mode checked to be up, left by
// its own way back (a menu entry, a key), and the main menu that the return builds
// checked to be laid out as the first one was, with the next entry started from it.
// The text adventure is left twice: from its title, and from inside the game by "quit".
// Nothing may be reported missing or failed on the way. One row per way in.
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/data/DataLibrary.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "minigames/generator/GeneratorFixture.h"
#include "minigames/spheregrid/VavuViduriLevel.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/RoomGraphSampleStatics.h"
#include "support/SampleGameFixture.h"
#include "textadv/level/TextLevelFixture.h"
#include "textadv/screens/HollowRegentTitle.h"
#include "textadv/screens/TextLevOptions.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One way in from the main menu: the entry, what shows the mode is up once it is chosen,
// and the player's way back to the main menu.
struct Trip
{
    const char* mEntry;
    std::function<bool()> mEnter;
    std::function<void()> mLeave;
};

class MainMenuRoundTrip : public ktest::SampleGameTest
{
protected:
    // The main menu at the head of the stack once its intro, if it runs one, is over.
    FlexMenu* SettledMenu()
    {
        FlexMenu* rMenu = MainMenu();
        if (!rMenu) return nullptr;
        Tick(5);
        if (rMenu->IsIntroRunning()) Tap(SDL_SCANCODE_RETURN);
        return rMenu->IsIntroRunning() ? nullptr : rMenu;
    }
    // The slot of the entry with this name, or -1.
    static int SlotOf(FlexMenu* pMenu, const char* pName)
    {
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) {
            if (!strcmp(rButton->GetName(), pName)) return i;
        }
        return -1;
    }
    // The highlight moved down onto the entry, which Return then chooses.
    void ChooseByKeys(int pSlot)
    {
        for (int i = 0; i <= pSlot; i++) Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        Tick(2);
    }
    // The save browser's card by keys: Up reaches "New Game" (0) wherever the pointer
    // left the highlight, Down steps through the save rows (1 and on); Return chooses.
    void ChooseBrowserRow(FlexMenu* pMenu, int pHover)
    {
        Tap(SDL_SCANCODE_UP);
        for (int i = 0; i < pHover; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(pMenu->GetLoadingHover(), pHover);
        Tap(SDL_SCANCODE_RETURN);
    }
    // A click on the canvas.
    void ClickAt(float pX, float pY)
    {
        mControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), -700);
        Tick();
        LeftButton(true);
        Tick();
        LeftButton(false);
        Tick();
    }

    // Leaves the room graph or the halls as a player does: a few keys let the manor's fog
    // pass, a click on the mode's system button opens its menu, and "Main Menu" is chosen.
    void LeaveByTheSystemMenu(const TwoDimensionReal& pSystemButton)
    {
        for (int i = 0; i < 6; i++) Tap(SDL_SCANCODE_SPACE);
        ClickAt((pSystemButton.mLft + pSystemButton.mRgt) / 2.0f, (pSystemButton.mTop + pSystemButton.mBot) / 2.0f);
        FlexMenu* rSystem = mMaps->GetMenuStackHead();
        ASSERT_NE(rSystem, nullptr) << "the system menu opened";
        Tick(30);
        const int tSlot = SlotOf(rSystem, "Main Menu");
        ASSERT_GE(tSlot, 0);
        const TwoDimensionReal& rCard = rSystem->GetCard();
        const TwoDimensionReal& rRect = rSystem->GetButtonI(tSlot)->GetDimensions();
        ClickAt(rCard.mLft + rRect.mLft + 1.0f, rCard.mTop + (rRect.mTop + rRect.mBot) / 2.0f);
        // The pointer is put aside, or the main menu built next would take the entry
        // under it as the keys' starting place.
        mControls->SetMouseCoordsByCanvas(0, 767, -700);
    }

    // The ways in, in the order they are taken; each starts from the menu the last return built.
    std::vector<Trip> Trips()
    {
        return {
            { "Adventure",
              [this] { return Level() && !strcmp(Level()->GetName(), "Meadow"); },
              [this] { Tick(30); EndTheAdventure(); } },
            // "Load Game", then the browser's "New Game" card: the same new game.
            { "Load Game",
              [this] {
                  FlexMenu* rMenu = MainMenu();
                  if (!rMenu || !rMenu->IsLoadingMode()) return false;
                  ChooseBrowserRow(rMenu, 0);
                  Tick(2);
                  return Level() && !strcmp(Level()->GetName(), "Meadow") && !MainMenu();
              },
              [this] { Tick(30); EndTheAdventure(); } },
            // "Load Game", then the second row, File 0: the cave the save was made in.
            { "Load Game",
              [this] {
                  FlexMenu* rMenu = MainMenu();
                  if (!rMenu || !rMenu->IsLoadingMode() || rMenu->GetLoadingList()->GetListSize() != 2) return false;
                  ChooseBrowserRow(rMenu, 2);
                  Tick(2);
                  return Level() && !strcmp(Level()->GetName(), "Cave") && !MainMenu();
              },
              [this] { Tick(30); EndTheAdventure(); } },
            { "Text Adventure", [this] { return HollowRegentTitle::Fetch() != nullptr; },
              [this] {
                  // The title's "Quit" entry, the fourth.
                  Tick(45);
                  ClickAt(65.0f, 280.0f);
              } },
            // Into the game itself by the title's "New Game" and "Start Game"; left by the
            // typed "quit" and the Yes of its question.
            { "Text Adventure",
              [this] {
                  if (!HollowRegentTitle::Fetch()) return false;
                  Tick(45);
                  ClickAt(65.0f, 160.0f);
                  Tick(45);
                  ClickAt(65.0f, 200.0f);
                  for (int i = 0; i < 300 && !TextLevel::Fetch(); i++) Tick();
                  Tap(SDL_SCANCODE_X);
                  return TextLevel::Fetch() != nullptr;
              },
              [this] {
                  for (SDL_Scancode tKey : { SDL_SCANCODE_Q, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_T, SDL_SCANCODE_RETURN }) Tap(tKey);
                  Tick(TextLevOptions::cxFadeTicks);
                  ASSERT_TRUE(TextLevel::Fetch() && TextLevel::Fetch()->GetOptionsScreen()->IsConfirmationShown());
                  ClickAt(800.0f, 380.0f);
                  mControls->SetMouseCoordsByCanvas(0, 767, -700);
                  EXPECT_FALSE(Global::Shared()->gQuit) << "the program goes on";
              } },
            { "Sphere Grid", [this] { return VavuViduriLevel::Fetch() != nullptr; },
              [this] {
                  // Up from the first level onto "Quit", then Activate.
                  Tick(10);
                  Tap(SDL_SCANCODE_UP);
                  Tap(SDL_SCANCODE_Z);
              } },
            { "Room Graph", [] { return MirefellLevel::Fetch() && !VisualLevel::Fetch(); },
              [this] { LeaveByTheSystemMenu(MirefellLevel::Fetch()->GetSystemButton()); } },
            // The halls' system button stands at the top left, as large as its picture.
            { "First Person", [] { return VisualLevel::Fetch() != nullptr; },
              [this] {
                  BirchBitmap* rImage = DataLibrary::Fetch()->GetBitmap("Root/Images/GUI/3DUI/SystemMenuBtn");
                  ASSERT_NE(rImage, nullptr);
                  TwoDimensionReal tButton;
                  tButton.SetWH(4.0f, 4.0f, static_cast<float>(rImage->GetWidth()), static_cast<float>(rImage->GetHeight()));
                  LeaveByTheSystemMenu(tButton);
              } },
            { "Dungeon Generator",
              [this] {
                  RootLevel* rLevel = mMaps->GetActiveLevel();
                  return rLevel && rLevel->IsOfType(AdventureLevelGenerator::cxTypeCode);
              },
              [this] {
                  Tick(10);
                  Tap(SDL_SCANCODE_ESCAPE);
              } },
        };
    }

    ktest::GeneratorScope mGenerator;
    ktest::RoomGraphSampleStatics mRoomGraphStatics;
    // The text adventure's floors set the map tile width; its set-up names the options
    // screen's way back to the title.
    ktest::ValueGuard<float> mTileWidth{TileLayer::cxSizePerTile};
    ktest::StaticTextGuard mTextReset{TextLevOptions::xResetExec};
    ktest::ValueGuard<bool> mQuitGuard{Global::Shared()->gQuit, false};
};

TEST_F(MainMenuRoundTrip, EveryModeIsLeftBackToAWholeMainMenuWhoseEntriesStillStartTheirModes)
{
    mCapture.emplace();
    Boot();
    FlexMenu* rFirst = SettledMenu();
    ASSERT_NE(rFirst, nullptr);
    // The layout every later main menu must have: the card and each entry's place.
    const TwoDimensionReal tCard = rFirst->GetCard();
    std::vector<std::string> tNames;
    std::vector<TwoDimensionReal> tPlaces;
    for (int i = 0; FlexButton* rButton = rFirst->GetButtonI(i); i++) {
        tNames.push_back(rButton->GetName());
        tPlaces.push_back(rButton->GetDimensions());
    }

    FlexMenu* rMenu = rFirst;
    for (const Trip& rTrip : Trips()) {
        SCOPED_TRACE(rTrip.mEntry);
        const int tSlot = SlotOf(rMenu, rTrip.mEntry);
        ASSERT_GE(tSlot, 0);
        ChooseByKeys(tSlot);
        ASSERT_TRUE(rTrip.mEnter()) << "the entry started its mode";
        Tick(60);
        rTrip.mLeave();
        for (int i = 0; i < 300 && !MainMenu(); i++) Tick();
        rMenu = SettledMenu();
        ASSERT_NE(rMenu, nullptr) << "back at the main menu";
        EXPECT_EQ(mMaps->GetActiveLevel(), nullptr);

        // The menu is whole: the same entries where the first menu had them.
        const TwoDimensionReal tNow = rMenu->GetCard();
        EXPECT_FLOAT_EQ(tNow.mLft, tCard.mLft);
        EXPECT_FLOAT_EQ(tNow.mTop, tCard.mTop);
        EXPECT_FLOAT_EQ(tNow.mRgt, tCard.mRgt);
        EXPECT_FLOAT_EQ(tNow.mBot, tCard.mBot);
        for (size_t i = 0; i < tNames.size(); i++) {
            FlexButton* rButton = rMenu->GetButtonI(static_cast<int>(i));
            ASSERT_NE(rButton, nullptr) << tNames[i];
            EXPECT_EQ(std::string(rButton->GetName()), tNames[i]);
            EXPECT_FLOAT_EQ(rButton->GetDimensions().mTop, tPlaces[i].mTop) << tNames[i];
            EXPECT_FLOAT_EQ(rButton->GetDimensions().mBot, tPlaces[i].mBot) << tNames[i];
            EXPECT_FLOAT_EQ(rButton->GetDimensions().mLft, tPlaces[i].mLft) << tNames[i];
        }
        EXPECT_EQ(rMenu->GetButtonI(static_cast<int>(tNames.size())), nullptr);
    }

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

// Back from a mode, the main menu the return builds answers the player's first click:
// a click on an entry, as soon as the menu is there, starts that entry's mode.
TEST_F(MainMenuRoundTrip, BackFromAModeTheFirstClickOnAnEntryStartsIt)
{
    Boot();
    FlexMenu* rMenu = SettledMenu();
    ASSERT_NE(rMenu, nullptr);
    const int tSlot = SlotOf(rMenu, "Text Adventure");
    ASSERT_GE(tSlot, 0);
    ChooseByKeys(tSlot);
    ASSERT_NE(HollowRegentTitle::Fetch(), nullptr);
    // The title's "Quit", then the way back to a new main menu.
    Tick(45);
    ClickAt(65.0f, 280.0f);
    for (int i = 0; i < 300 && !MainMenu(); i++) Tick();
    rMenu = MainMenu();
    ASSERT_NE(rMenu, nullptr) << "back at the main menu";
    Tick(2);

    const TwoDimensionReal& rCard = rMenu->GetCard();
    const TwoDimensionReal& rEntry = rMenu->GetButtonI(tSlot)->GetDimensions();
    ASSERT_STREQ(rMenu->GetButtonI(tSlot)->GetName(), "Text Adventure");
    ClickAt(rCard.mLft + rEntry.mLft + 20.0f, rCard.mTop + (rEntry.mTop + rEntry.mBot) / 2.0f);
    Tick(2);
    EXPECT_NE(HollowRegentTitle::Fetch(), nullptr) << "one click entered the text adventure";
}

} // namespace
