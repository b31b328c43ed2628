// The sample manor's panes as the traveller meets them: "Open Self-Menu" opens the
// manor's self menu, whose entries look at the traveller and around the room; the room
// map stays above the console wherever the traveller stands; the portrait keeps clear
// of the character pane's rows; a context menu opens clear of the row it was opened on;
// the statistics show the traveller's MP; the room pane labels a foe's values; and a
// worn weapon's row says where taking it off puts it.
#include "core/data/DataLibrary.h"
#include "core/options/OptionsManager.h"
#include "menus/MenuFixtures.h"
#include "menus/flex/FlexButton.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "roomgraph/SampleRoomGraphFixture.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/ConsoleString.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL_opengl.h>
#include <SDL_scancode.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class SampleRoomGraphPanes : public ktest::SampleRoomGraphTest
{
protected:
    MirefellLevel* BuildManor()
    {
        // The map's zoom is the sample's own option, from its options file.
        std::ifstream tConfig("Config_Classic.lua");
        std::string tLine;
        while (std::getline(tConfig, tLine))
            if (tLine.find("\"Map Zoom\"") != std::string::npos && mLua->LoadLuaString(tLine.c_str())) mLua->ExecuteLoadedFile();
        MirefellLevel* rLevel = ktest::SampleRoomGraphTest::BuildManor();
        if (!rLevel) return nullptr;
        // The fog's key presses, then the traveller's first turn.
        for (int i = 0; i < 4; i++) PressAndTick(rLevel);
        return UntilPlayersTurn(rLevel) ? rLevel : nullptr;
    }
    // A left click at a canvas point, seen by the level's tick; a menu it opens takes
    // its buttons in the map manager's next update.
    void ClickAt(MirefellLevel* pLevel, int pX, int pY)
    {
        mControls.SetMouseCoordsByCanvas(pX, pY, 0);
        mControls.InformOfPress(-2, 1, -2);
        mControls.Update(true, true);
        pLevel->Update();
        mControls.InformOfRelease(-2, 1, -2);
        mControls.Update(true, true);
        mControls.Update(true, true);
        mMaps->Update();
    }
    // One south step on the navigation pad and the turns after it.
    void StepSouth(MirefellLevel* pLevel)
    {
        Actor::xInstruction = pLevel->EmulateClick(100, 312, 110, 320);
        mEntities->UpdateTurns();
        UntilPlayersTurn(pLevel);
    }
    // Two south steps from the start, into the kitchen, where the herbs lie.
    void IntoTheKitchen(MirefellLevel* pLevel)
    {
        ASSERT_NE(pLevel, nullptr);
        StepSouth(pLevel);
        StepSouth(pLevel);
        ASSERT_TRUE(Written("Entered Kitchen."));
    }
    // The middle of the room pane's first row, the kitchen's herbs, on the canvas.
    static float HerbsRowY(MirefellLevel* pLevel)
    {
        const float tLine = pLevel->GetLineHeight();
        return 600.0f + 9.0f + tLine + (tLine + 2.0f) * 0.5f;
    }
    // Drawn pixels of the room map (fogged rooms are dim, not black) in a band of screen
    // rows, the screen's left 640 columns squeezed onto the test canvas; rows pFrom to
    // pFrom + 255.
    static std::vector<int> MapRows(MirefellLevel* pLevel, float pFrom)
    {
        ktest::CanvasScope tCanvas;
        glScalef(0.4f, 1.0f, 1.0f);
        glTranslatef(0.0f, -pFrom, 0.0f);
        pLevel->RenderWorld();
        const ktest::Readback tPixels;
        std::vector<int> tRows(256, 0);
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++) {
                const ktest::Pixel tAt = tPixels.At(x, y);
                if (tAt.r + tAt.g + tAt.b > 6) tRows[y]++;
            }
        return tRows;
    }
    OptionsManager mOptions;
    ktest::ValueGuard<OptionsManager*> mOptionsGuard{rGlobal->gOptionsManager, &mOptions};

    static int Sum(const std::vector<int>& pRows, int pFrom, int pTo)
    {
        int tSum = 0;
        for (int y = pFrom; y < pTo; y++) tSum += pRows[y];
        return tSum;
    }
};

TEST_F(SampleRoomGraphPanes, OpenSelfMenuOffersWhatTheManorsScriptsServe)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);

    // "Open Self-Menu" is the first row under "Inventory": 85 above the pane's foot with
    // nothing carried, then one and a half lines down.
    const int tRowY = static_cast<int>(600.0f - 85.0f + 15.0f + 2.0f * rLevel->GetLineHeight());
    ClickAt(rLevel, 1000, tRowY);
    ASSERT_EQ(mMaps->GetMenuStackSize(), 1) << "the self menu opened";
    ASSERT_NE(mMaps->GetMenuStackHead()->GetButtonI(2), nullptr);
    FlexMenu* rMenu = mMaps->GetMenuStackHead();
    std::vector<std::string> tNames;
    for (int i = 0; FlexButton* rButton = rMenu->GetButtonI(i); i++) tNames.push_back(rButton->GetName());
    EXPECT_EQ(tNames, (std::vector<std::string>{ "Examine Self", "Look Around", "Close" }));

    // Each entry writes what it says to the console and closes the menu.
    struct Case
    {
        int mSlot;
        std::vector<std::string> mLines;
    };
    const Case cxCases[] = {
        { 0, { "You, come to see the manor for yourself.", "Health 20/20, willpower 6/6, stamina 6/6." } },
        { 1, { "Gatehouse: nothing but you." } },
        { 2, {} },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(tNames[rCase.mSlot]);
        if (rCase.mSlot > 0) ClickAt(rLevel, 1000, tRowY);
        ASSERT_EQ(mMaps->GetMenuStackSize(), 1);
        ASSERT_NE(mMaps->GetMenuStackHead()->GetButtonI(rCase.mSlot), nullptr);
        const int tLinesBefore = rLevel->GetConsoleLineCount();
        mMaps->GetMenuStackHead()->GetButtonI(rCase.mSlot)->Execute();
        mMaps->Update();
        EXPECT_EQ(mMaps->GetMenuStackSize(), 0) << "the menu closed";
        for (const std::string& rLine : rCase.mLines) EXPECT_TRUE(Written(rLine)) << rLine;
        if (rCase.mLines.empty()) {
            EXPECT_EQ(rLevel->GetConsoleLineCount(), tLinesBefore);
        }
    }
    EXPECT_TRUE(Actor::xAreControlsEnabled) << "looking took no turn";

    // In the kitchen the herbs are named.
    ASSERT_NO_FATAL_FAILURE(IntoTheKitchen(rLevel));
    ClickAt(rLevel, 1000, tRowY);
    ASSERT_EQ(mMaps->GetMenuStackSize(), 1);
    ASSERT_NE(mMaps->GetMenuStackHead()->GetButtonI(1), nullptr);
    mMaps->GetMenuStackHead()->GetButtonI(1)->Execute();
    mMaps->Update();
    EXPECT_TRUE(Written("Kitchen: Herb, Herb."));

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

TEST_F(SampleRoomGraphPanes, TheMapStaysAboveTheConsoleAndThePortraitClearOfTheRows)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    const float tConsoleTop = rLevel->GetConsoleY();
    ASSERT_FLOAT_EQ(tConsoleTop, 368.0f);

    // In the gatehouse the manor's bottom row lies two rooms below: it shows whole just
    // above the console, nothing of the map under it. In the kitchen the top row lies
    // two rooms above: it shows whole below the screen's top edge, nothing above it.
    const std::vector<int> tBelow = MapRows(rLevel, tConsoleTop - 128.0f);
    EXPECT_EQ(Sum(tBelow, 129, 256), 0) << "the map is drawn under the console";
    EXPECT_GT(Sum(tBelow, 68, 128), 200) << "the bottom row shows above the console";
    StepSouth(rLevel);
    StepSouth(rLevel);
    ASSERT_TRUE(Written("Entered Kitchen."));
    // The map follows the traveller's marker, which frames aim and ticks glide.
    for (int i = 0; i < 30; i++) {
        MapRows(rLevel, 0.0f);
        rLevel->Update();
    }
    const std::vector<int> tAbove = MapRows(rLevel, -128.0f);
    EXPECT_EQ(Sum(tAbove, 0, 128), 0) << "the map runs off the top of the screen";
    EXPECT_GT(Sum(tAbove, 128, 188), 200) << "the top row shows below the screen's top";
    const std::vector<int> tKitchenBelow = MapRows(rLevel, tConsoleTop - 128.0f);
    EXPECT_EQ(Sum(tKitchenBelow, 129, 256), 0) << "the map is drawn under the console";

    // The character pane's lower part, its columns halved: the traveller's blue coat ends
    // above the first row ("Inventory"), which stands 85 above the pane's foot.
    rLevel->Update();
    const float tFrom = 600.0f - 256.0f;
    ktest::CanvasScope tCanvas;
    glScalef(0.5f, 1.0f, 1.0f);
    glTranslatef(-966.0f, -tFrom, 0.0f);
    rLevel->RenderCharacterPane();
    const ktest::Readback tPixels;
    const int tRowsTop = static_cast<int>(600.0f - 85.0f + 15.0f - rLevel->GetInventoryLineCount() * rLevel->GetLineHeight() - tFrom);
    int tCoatAbove = 0, tCoatInRows = 0;
    for (int y = 0; y < 256; y++) {
        for (int x = 0; x < 200; x++) {
            const ktest::Pixel tAt = tPixels.At(x, y);
            const bool tCoat = abs(tAt.r - 60) <= 20 && abs(tAt.g - 90) <= 20 && abs(tAt.b - 150) <= 20;
            if (!tCoat) continue;
            if (y < tRowsTop) tCoatAbove++;
            else tCoatInRows++;
        }
    }
    EXPECT_GT(tCoatAbove, 1000) << "the portrait is drawn";
    EXPECT_EQ(tCoatInRows, 0) << "the portrait reaches into the pane's rows";
}

TEST_F(SampleRoomGraphPanes, UsingAnItemDoesWhatItSaysOrSaysItHasNoUse)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NO_FATAL_FAILURE(IntoTheKitchen(rLevel));
    Actor* rPlayer = Actor::FetchLastPlayer();
    ASSERT_NE(rPlayer, nullptr);

    // Both kitchen herbs taken through the context menu's "Take".
    for (int i = 0; i < 2; i++) {
        rLevel->ShowContextMenuAround(0);
        ASSERT_TRUE(rLevel->IsContextMenuVisible());
        ContextOption* rTake = nullptr;
        for (BirchLinkedListEntry* rEntry = rLevel->GetContextMenu()->GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (rOption->mText && !strcmp(rOption->mText, "Take")) rTake = rOption;
        }
        ASSERT_NE(rTake, nullptr);
        ContextMenu::ExecuteContextOption(rTake);
        rLevel->HideContextMenu();
        rLevel->Update();
    }
    // The key of the study's chest, as if found there.
    rPlayer->ReceiveClonedItem("Silver Key");
    rLevel->Update();
    ASSERT_EQ(rLevel->GetInventoryLineCount(), 2) << "Herb x2 and the key";
    ASSERT_EQ(rPlayer->GetItemCount("Herb"), 2);

    // "Use" stands 115 left of the pane's inner right edge on each item's row; the
    // herbs are the row under "Open Self-Menu", the key the one below.
    const float tLine = rLevel->GetLineHeight();
    auto RowY = [&](int pRow) {
        return static_cast<int>(600.0f - rLevel->GetInventoryLineCount() * tLine - 85.0f + 2.5f * tLine + (pRow + 0.5f) * tLine);
    };
    rPlayer->SetHealthBypass(12);
    ClickAt(rLevel, 1255, RowY(1));
    EXPECT_EQ(rPlayer->GetCombatStatistics().mHealth, 17);
    EXPECT_EQ(rPlayer->GetItemCount("Herb"), 1) << "the herb was eaten";
    EXPECT_TRUE(Written("You eat the Herb and feel better. (+5 health)"));
    // Its green stands out on the console's black: a contrast of at least 4.5 to 1.
    for (BirchLinkedListEntry* rEntry = rLevel->GetConsoleLines()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ConsoleString* rLine = static_cast<ConsoleString*>(rEntry->rData);
        if (!rLine->mText || strncmp(rLine->mText, "You eat the Herb", 16)) continue;
        const auto Linear = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
        const float tLuminance =
            0.2126f * Linear(rLine->mColor.r) + 0.7152f * Linear(rLine->mColor.g) + 0.0722f * Linear(rLine->mColor.b);
        EXPECT_GE((tLuminance + 0.05f) / 0.05f, 4.5f) << "the herb's line is too dark on black";
    }

    rPlayer->SetHealthBypass(18);
    ClickAt(rLevel, 1255, RowY(1));
    EXPECT_EQ(rPlayer->GetCombatStatistics().mHealth, 20) << "mended to the maximum and no further";
    EXPECT_TRUE(Written("You eat the Herb and feel better. (+2 health)"));
    EXPECT_EQ(rPlayer->GetItemCount("Herb"), 0);
    rLevel->Update();
    ASSERT_EQ(rLevel->GetInventoryLineCount(), 1);

    ClickAt(rLevel, 1255, RowY(1));
    EXPECT_TRUE(Written("You turn the Silver Key over in your hand. No lock in the manor fits it; you keep it."));
    EXPECT_FALSE(Written("The Silver Key has no use.")) << "the key says why it does nothing";
    EXPECT_EQ(rPlayer->GetItemCount("Silver Key"), 1) << "the key stays";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// A stunned traveller's "Use" and "Drop" on the herb's row do nothing but say why.
TEST_F(SampleRoomGraphPanes, AStunnedTravellersItemClicksSayWhyTheyAreRefused)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    Actor* rPlayer = Actor::FetchLastPlayer();
    ASSERT_NE(rPlayer, nullptr);
    rPlayer->ReceiveClonedItem("Herb");
    rPlayer->SetHealthBypass(5);
    rPlayer->SetTurnsToRecover(10);
    rLevel->Update();
    ASSERT_EQ(rLevel->GetInventoryLineCount(), 1);
    const float tLine = rLevel->GetLineHeight();
    const int tRowY = static_cast<int>(600.0f - tLine - 85.0f + 2.5f * tLine + 1.5f * tLine);

    const struct { const char* mAction; int mX; } cxClicks[] = { { "Use", 1255 }, { "Drop", 1318 } };
    for (const auto& rClick : cxClicks) {
        SCOPED_TRACE(rClick.mAction);
        const int tLines = rLevel->GetConsoleLineCount();
        ClickAt(rLevel, rClick.mX, tRowY);
        EXPECT_EQ(rPlayer->GetItemCount("Herb"), 1);
        EXPECT_EQ(rPlayer->GetCombatStatistics().mHealth, 5);
        ASSERT_EQ(rLevel->GetConsoleLineCount(), tLines + 1) << "the click passed without a word";
        EXPECT_STREQ(rLevel->GetConsoleLine(tLines), "You can't do that, you're stunned!");
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Examined, a herb says what eating it does, and eating it does that: the kitchen's herb
// names the health it mends, and the herb eaten at 12 of 20 mends that much.
TEST_F(SampleRoomGraphPanes, AnExaminedHerbSaysWhatEatingItDoes)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NO_FATAL_FAILURE(IntoTheKitchen(rLevel));
    Actor* rPlayer = Actor::FetchLastPlayer();
    ASSERT_NE(rPlayer, nullptr);

    // The herbs' context menu in the room pane, one option chosen as a click would.
    const auto Choose = [&](const char* pText) {
        rLevel->ShowContextMenuAround(0);
        ContextOption* rChosen = nullptr;
        for (BirchLinkedListEntry* rEntry = rLevel->GetContextMenu()->GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (rOption->mText && !strcmp(rOption->mText, pText)) rChosen = rOption;
        }
        if (rChosen) ContextMenu::ExecuteContextOption(rChosen);
        rLevel->HideContextMenu();
        rLevel->Update();
        return rChosen != nullptr;
    };
    const int tLinesBefore = rLevel->GetConsoleLineCount();
    ASSERT_TRUE(Choose("Examine"));
    ASSERT_GT(rLevel->GetConsoleLineCount(), tLinesBefore);
    EXPECT_STREQ(rLevel->GetConsoleLine(tLinesBefore), "A bitter green herb. Eaten, it mends up to 5 health.");

    ASSERT_TRUE(Choose("Take"));
    ASSERT_EQ(rPlayer->GetItemCount("Herb"), 1);
    rPlayer->SetHealthBypass(12);
    rPlayer->UseItemByName("Herb");
    EXPECT_EQ(rPlayer->GetCombatStatistics().mHealth, 17);

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Taking or equipping from the room's context menu spends the turn and nothing more:
// the next turn does not act on the room by itself, print "There is nothing here to
// do." or take what is left. Enter, which passes a turn where the traveller stands,
// still acts on the room on the next one.
TEST_F(SampleRoomGraphPanes, AMenusActionOnTheRoomIsTheTurnsOnlyAction)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    // The rat lies stunned in the cellar, so only the traveller acts on the rooms.
    Actor* rRat = static_cast<Actor*>(mEntities->GetEntity("Cellar Rat"));
    ASSERT_NE(rRat, nullptr);
    rRat->SetTurnsToRecover(99);
    const auto LinesFrom = [rLevel](int pFrom, const std::string& pLine) {
        int tCount = 0;
        for (int i = pFrom; i < rLevel->GetConsoleLineCount(); i++) tCount += pLine == rLevel->GetConsoleLine(i);
        return tCount;
    };
    const std::string cxNothing = "There is nothing here to do.";

    // Each stop: the steps there from the one before, the option taken, its line, and
    // what Enter does afterwards.
    struct Stop {
        std::vector<int> mSteps;
        const char* mRoom;
        const char* mOption;
        const char* mLine;
        const char* mEnterLine;
    };
    const Stop cxStops[] = {
        { { MirefellRoom::cxSouth, MirefellRoom::cxSouth }, "Kitchen", "Take", "You take the Herb.", "You take the Herb." },
        { { MirefellRoom::cxNorth, MirefellRoom::cxEast }, "Great Hall", "Equip", "You equip the Short Sword.", "There is nothing here to do." },
    };
    for (const Stop& rStop : cxStops) {
        for (const int tStep : rStop.mSteps) {
            Actor::xInstruction = tStep + 1;
            mEntities->UpdateTurns();
            ASSERT_TRUE(UntilPlayersTurn(rLevel)) << rStop.mRoom;
        }
        MirefellRoom* rRoom = rLevel->GetRoom(rStop.mRoom);
        ASSERT_EQ(Actor::FetchLastPlayer()->GetCurrentRoom(), rRoom) << rStop.mRoom;
        const int tItems = rRoom->GetItemsTotal();

        rLevel->ShowContextMenuAround(0);
        ASSERT_TRUE(rLevel->IsContextMenuVisible()) << rStop.mRoom;
        ContextOption* rChosen = nullptr;
        for (BirchLinkedListEntry* rEntry = rLevel->GetContextMenu()->GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (rOption->mText && !strcmp(rOption->mText, rStop.mOption)) rChosen = rOption;
        }
        ASSERT_NE(rChosen, nullptr) << rStop.mRoom;
        const int tBeforeOption = rLevel->GetConsoleLineCount();
        ContextMenu::ExecuteContextOption(rChosen);
        rLevel->HideContextMenu();
        mEntities->UpdateTurns();
        ASSERT_TRUE(UntilPlayersTurn(rLevel)) << rStop.mRoom;
        EXPECT_EQ(LinesFrom(tBeforeOption, rStop.mLine), 1) << rStop.mRoom;
        EXPECT_EQ(LinesFrom(tBeforeOption, cxNothing), 0) << rStop.mRoom;
        EXPECT_EQ(rRoom->GetItemsTotal(), tItems - 1) << rStop.mRoom << ": the chosen item alone left the room";

        // Enter passes the turn; the next one acts on the room.
        const int tBeforeEnter = rLevel->GetConsoleLineCount();
        Actor::xInstruction = Actor::cxInstructionSkip;
        mEntities->UpdateTurns();
        ASSERT_TRUE(UntilPlayersTurn(rLevel)) << rStop.mRoom;
        EXPECT_EQ(LinesFrom(tBeforeEnter, rStop.mEnterLine), 1) << rStop.mRoom;
    }
    EXPECT_EQ(Actor::FetchLastPlayer()->GetItemCount("Herb"), 2);

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The manor's coloured warnings read on the console's black: the needle of the study's
// chest and the traveller's fall, each at a contrast of at least 4.5 to 1.
TEST_F(SampleRoomGraphPanes, TheManorsWarningsReadOnBlack)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    Actor* rPlayer = Actor::FetchLastPlayer();
    Actor* rRat = static_cast<Actor*>(mEntities->GetEntity("Cellar Rat"));
    ASSERT_NE(rRat, nullptr);
    const auto ContrastOf = [rLevel](const char* pStart) {
        float tContrast = -1.0f;
        for (BirchLinkedListEntry* rEntry = rLevel->GetConsoleLines()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ConsoleString* rLine = static_cast<ConsoleString*>(rEntry->rData);
            if (!rLine->mText || strncmp(rLine->mText, pStart, strlen(pStart))) continue;
            const auto Linear = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
            const float tLuminance =
                0.2126f * Linear(rLine->mColor.r) + 0.7152f * Linear(rLine->mColor.g) + 0.0722f * Linear(rLine->mColor.b);
            tContrast = (tLuminance + 0.05f) / 0.05f;
        }
        return tContrast;
    };

    // The study's chest opened; its needle pricks (it misses three times in ten).
    rPlayer->SetRoomByName("Study");
    const char* cxNeedle = "A needle springs from the lock and pricks your hand!";
    srand(3);
    WorldContainer* rChest = static_cast<WorldContainer*>(rLevel->GetRoom("Study")->GetContainerList()->GetElementBySlot(0));
    ASSERT_NE(rChest, nullptr);
    ContextMenu::OpenContainer(rChest);
    ASSERT_GE(ContrastOf(cxNeedle), 0.0f) << "this seed's needle pricks";
    EXPECT_GE(ContrastOf(cxNeedle), 4.5f) << "the needle's line is too dark on black";

    // The rat bites the traveller, down to the last point of health, until one bite lands.
    rRat->SetRoomByName("Study");
    const char* cxFall = "You fall to the ground, too hurt to move!";
    for (int i = 0; i < 40 && ContrastOf(cxFall) < 0.0f; i++) {
        rPlayer->SetHealthBypass(1);
        const std::string tBite = "gfAttack(" + std::to_string(rRat->GetID()) + ", " + std::to_string(rPlayer->GetID()) + ")";
        ASSERT_TRUE(mLua->LoadLuaString(tBite.c_str()));
        mLua->ExecuteLoadedFile();
    }
    ASSERT_GE(ContrastOf(cxFall), 0.0f) << "no bite landed";
    EXPECT_GE(ContrastOf(cxFall), 4.5f) << "the fall's line is too dark on black";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

TEST_F(SampleRoomGraphPanes, TheContextMenuCoversThePaneUnderItAndThePadsButtonsStandApart)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NO_FATAL_FAILURE(IntoTheKitchen(rLevel));

    // A click on the herbs' row opens the menu over the pane's rows under it.
    ClickAt(rLevel, 1000, static_cast<int>(HerbsRowY(rLevel)));
    ASSERT_TRUE(rLevel->IsContextMenuVisible());
    const ContextMenu* rMenu = rLevel->GetContextMenu();
    const int tLft = static_cast<int>(rMenu->GetX()) + 3, tTop = static_cast<int>(rMenu->GetY()) + 3;
    const int tRgt = static_cast<int>(rMenu->GetX() + rMenu->GetWidth()) - 3;
    const int tBot = static_cast<int>(rMenu->GetY() + rMenu->GetHeight()) - 3;
    ASSERT_LT(tLft, tRgt);
    ASSERT_LT(tTop, tBot);

    // Inside its frame the menu looks the same over the screen as over nothing: no row
    // of the pane shows through between "Examine" and "Take".
    ktest::PieceReader tOverScreen([rLevel]() { rLevel->Render(); });
    ktest::PieceReader tAlone([rLevel]() { rLevel->GetContextMenu()->Render(); });
    int tWorst = 0;
    for (int y = tTop; y < tBot; y++) {
        for (int x = tLft; x < tRgt; x++) {
            const ktest::RGB tA = tOverScreen.At(x, y), tB = tAlone.At(x, y);
            tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
        }
    }
    EXPECT_LE(tWorst, 6) << "the pane shows through the menu";

    // Each 32-pixel button of the pad stands clear of the others, and a press anywhere
    // on a lit one, corners included, is that button's.
    for (int i = 0; i < MirefellLevel::cxNavigationButtons; i++) {
        const ButtonStruct& rA = rLevel->GetButton(i);
        for (int j = i + 1; j < MirefellLevel::cxNavigationButtons; j++) {
            const ButtonStruct& rB = rLevel->GetButton(j);
            const bool tApart = rA.mX + 32.0f < rB.mX || rB.mX + 32.0f < rA.mX || rA.mY + 32.0f < rB.mY || rB.mY + 32.0f < rA.mY;
            EXPECT_TRUE(tApart) << "buttons " << i << " and " << j << " overlap";
        }
        if (rA.mIsDisabled) continue;
        for (const float tDX : { 0.0f, 32.0f })
            for (const float tDY : { 0.0f, 32.0f }) {
                const int tX = static_cast<int>(rA.mX + tDX), tY = static_cast<int>(rA.mY + tDY);
                EXPECT_EQ(rLevel->EmulateClick(tX, tY, tX, tY), rA.mCode) << "button " << i << " at " << tX << ", " << tY;
            }
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The context menu opened on a row of the entities pane leaves that row as it was:
// the row the player clicked still reads beside the options it offers.
TEST_F(SampleRoomGraphPanes, TheContextMenuOpensClearOfTheRowItWasOpenedOn)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NO_FATAL_FAILURE(IntoTheKitchen(rLevel));

    // The kitchen's rows under the pane's heading, each a line and a gap high.
    const float tLine = rLevel->GetLineHeight();
    {
        ktest::CanvasScope tCanvas;
        rLevel->Render();
    }
    ASSERT_GE(rLevel->GetEntitiesLastDrawnRow(), 0);
    for (int tRow = 0; tRow <= rLevel->GetEntitiesLastDrawnRow(); tRow++) {
        SCOPED_TRACE("row " + std::to_string(tRow));
        const int tRowTop = static_cast<int>(600.0f + 6.0f + (tLine + 2.0f) * static_cast<float>(tRow + 1));
        // The row's letters with the tails of p, g and y under their line.
        const int tRowBottom = tRowTop + static_cast<int>(tLine) + 4;
        const int tMouseY = tRowTop + static_cast<int>(tLine) / 2;
        mControls.SetMouseCoordsByCanvas(1000, tMouseY, 0);
        mControls.Update(true, true);
        rLevel->Update();
        ASSERT_EQ(rLevel->GetEntitiesHoverRow(), tRow);
        ktest::PieceReader tBefore([rLevel]() { rLevel->Render(); });
        // The reader draws its pieces when first read: the row's pieces are read now,
        // before the click.
        for (int x = 970; x < 1330; x += 128) tBefore.At(x, tRowTop);
        ClickAt(rLevel, 1000, tMouseY);
        ASSERT_TRUE(rLevel->IsContextMenuVisible());
        ktest::PieceReader tAfter([rLevel]() { rLevel->Render(); });
        int tChanged = 0, tInk = 0;
        for (int y = tRowTop; y <= tRowBottom; y++)
            for (int x = 970; x < 1330; x++) {
                const ktest::RGB tA = tBefore.At(x, y), tB = tAfter.At(x, y);
                if (tA.r + tA.g + tA.b > 300) tInk++;
                if (abs(tA.r - tB.r) + abs(tA.g - tB.g) + abs(tA.b - tB.b) > 30) tChanged++;
            }
        EXPECT_GT(tInk, 20) << "the row holds a name";
        EXPECT_EQ(tChanged, 0) << "the menu covers the row it was opened on: menu " << rLevel->GetContextMenu()->GetY() << " to "
                               << rLevel->GetContextMenu()->GetY() + rLevel->GetContextMenu()->GetHeight() << ", row " << tRowTop
                               << " to " << tRowBottom << ", ink " << tInk;
        const ContextMenu* rMenu = rLevel->GetContextMenu();
        EXPECT_GE(rMenu->GetY(), 0.0f);
        EXPECT_LE(rMenu->GetY() + rMenu->GetHeight(), 768.0f) << "the menu runs off the screen";
        rLevel->HideContextMenu();
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Escape closes a context menu as a click beside it does: the screen where it stood
// shows again what was there before it opened, and the tick does nothing more (no
// option runs, nothing is written to the console).
TEST_F(SampleRoomGraphPanes, EscapeClosesTheContextMenuAndDoesNothingElse)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NO_FATAL_FAILURE(IntoTheKitchen(rLevel));

    // The herbs' row under the mouse, and the lower right of the screen as it is then.
    const int tMouseY = static_cast<int>(HerbsRowY(rLevel));
    mControls.SetMouseCoordsByCanvas(1000, tMouseY, 0);
    mControls.Update(true, true);
    rLevel->Update();
    ktest::PieceReader tBefore([rLevel]() { rLevel->Render(); });
    for (int y = 256; y < 768; y += ktest::PieceReader::cxPiece)
        for (int x = 768; x < 1366; x += ktest::PieceReader::cxPiece) tBefore.At(x, y);

    ClickAt(rLevel, 1000, tMouseY);
    ASSERT_TRUE(rLevel->IsContextMenuVisible());
    const ContextMenu* rMenu = rLevel->GetContextMenu();
    const int tLft = static_cast<int>(rMenu->GetX()), tTop = static_cast<int>(rMenu->GetY());
    const int tRgt = static_cast<int>(rMenu->GetX() + rMenu->GetWidth()), tBot = static_cast<int>(rMenu->GetY() + rMenu->GetHeight());
    ASSERT_GE(tLft, 768);
    ASSERT_GE(tTop, 256);
    // Pixels inside the menu's rectangle that differ from the screen before it opened.
    auto tChangedUnderMenu = [&](ktest::PieceReader& pNow) {
        int tChanged = 0;
        for (int y = tTop; y < tBot && y < 768; y++)
            for (int x = tLft; x < tRgt && x < 1366; x++) {
                const ktest::RGB tA = tBefore.At(x, y), tB = pNow.At(x, y);
                if (abs(tA.r - tB.r) + abs(tA.g - tB.g) + abs(tA.b - tB.b) > 30) tChanged++;
            }
        return tChanged;
    };
    ktest::PieceReader tOpen([rLevel]() { rLevel->Render(); });
    ASSERT_GT(tChangedUnderMenu(tOpen), (tRgt - tLft) * (tBot - tTop) / 4) << "the menu is not drawn";

    const int tLines = rLevel->GetConsoleLineCount();
    mControls.InformOfPress(SDL_SCANCODE_ESCAPE, -2, -2);
    mControls.Update(true, true);
    rLevel->Update();
    mControls.InformOfRelease(SDL_SCANCODE_ESCAPE, -2, -2);
    mControls.Update(true, true);
    EXPECT_FALSE(rLevel->IsContextMenuVisible()) << "Escape leaves the menu open";
    EXPECT_EQ(rLevel->GetConsoleLineCount(), tLines) << rLevel->GetConsoleLine(rLevel->GetConsoleLineCount() - 1);
    ktest::PieceReader tAfter([rLevel]() { rLevel->Render(); });
    EXPECT_EQ(tChangedUnderMenu(tAfter), 0) << "the menu is still drawn";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The room's name over the entities pane is its caption, not a row to click: it does not
// wear the white of the rows under it, rules run beside it across the pane, and a click
// on it opens nothing.
TEST_F(SampleRoomGraphPanes, TheRoomsNameIsThePanesCaptionNotARow)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NO_FATAL_FAILURE(IntoTheKitchen(rLevel));
    // The mouse away from the pane, so no row is lit.
    mControls.SetMouseCoordsByCanvas(500, 100, 0);
    mControls.Update(true, true);
    rLevel->Update();

    const int tLine = static_cast<int>(rLevel->GetLineHeight());
    const int tCaptionTop = 606, tRowTop = 606 + tLine + 2;
    ktest::PieceReader tFrame([rLevel]() { rLevel->Render(); });
    // The brightest ink of a band of the pane, and the longest lit run on one of its lines.
    const auto tBrightest = [&](int pTop, int pBot) {
        int tMost = 0;
        for (int y = pTop; y < pBot; y++)
            for (int x = 975; x < 1320; x++) {
                const ktest::RGB tAt = tFrame.At(x, y);
                tMost = std::max({ tMost, tAt.r, tAt.g, tAt.b });
            }
        return tMost;
    };
    int tLongestRun = 0;
    for (int y = tCaptionTop; y < tRowTop; y++) {
        int tRun = 0;
        for (int x = 975; x < 1320; x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            tRun = tAt.r + tAt.g + tAt.b > 240 ? tRun + 1 : 0;
            tLongestRun = std::max(tLongestRun, tRun);
        }
    }
    const int tRowInk = tBrightest(tRowTop, tRowTop + tLine);
    const int tCaptionInk = tBrightest(tCaptionTop, tRowTop - 1);
    EXPECT_GE(tRowInk, 240) << "the herbs' row is not drawn in white";
    EXPECT_GT(tCaptionInk, 120) << "no caption drawn";
    EXPECT_LE(tCaptionInk, tRowInk - 40) << "the room's name is drawn like the rows under it";
    EXPECT_GE(tLongestRun, 60) << "no rule sets the caption apart from the rows";

    ClickAt(rLevel, 1000 + tLine, tCaptionTop + tLine / 2);
    EXPECT_FALSE(rLevel->IsContextMenuVisible());

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// With a weapon and armour worn besides two lines of items, the character pane's
// rows (Inventory, Open Self-Menu, weapon, armour, herbs, key) all stand inside the
// pane: none is drawn on or against its bottom border, and the mouse on the last one
// points at it.
TEST_F(SampleRoomGraphPanes, EveryInventoryRowStandsInsideThePaneWithWeaponAndArmourWorn)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    Actor* rPlayer = Actor::FetchLastPlayer();
    ASSERT_NE(rPlayer, nullptr);
    // Received, the sword and the vest are put on at once; the herbs and the key go
    // into the inventory.
    for (const char* rName : { "Short Sword", "Leather Vest", "Herb", "Herb", "Silver Key" }) rPlayer->ReceiveClonedItem(rName);
    rLevel->Update();
    ASSERT_NE(rPlayer->GetWeapon(), nullptr);
    ASSERT_NE(rPlayer->GetArmor(), nullptr);
    ASSERT_EQ(rLevel->GetInventoryLineCount(), 2) << "Herb x2 and the key";

    ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });
    // The bottom border: the rows near the pane's foot in its grey at the far right,
    // where no row's text reaches.
    int tBorderTop = 600;
    for (int y = 599; y > 560 && tPane.Near(1340, y, { 192, 192, 192 }, 12); y--) tBorderTop = y;
    ASSERT_LT(tBorderTop, 600) << "no bottom border found";
    int tOnBorder = 0;
    for (int y = tBorderTop; y < 600; y++)
        for (int x = 975; x < 1250; x++) {
            const ktest::RGB tAt = tPane.At(x, y);
            if (tAt.r > 225 && tAt.g > 225 && tAt.b > 225) tOnBorder++;
        }
    EXPECT_EQ(tOnBorder, 0) << "a row's text is drawn on the pane's bottom border";

    // The last row's text, above the border, and the mouse on it.
    int tLastInk = -1;
    for (int y = 440; y < tBorderTop; y++)
        for (int x = 975; x < 1250; x++) {
            const ktest::RGB tAt = tPane.At(x, y);
            if (tAt.r > 200 && tAt.g > 200 && tAt.b > 200) tLastInk = y;
        }
    ASSERT_GT(tLastInk, 0);
    // Clear of it by twice the pane's indent at least, as the first row is of the
    // portrait above it: a row pressed against the border reads as part of it.
    EXPECT_GE(tBorderTop - tLastInk, 6) << "the last row runs into the border";
    const float tLine = rLevel->GetLineHeight();
    mControls.SetMouseCoordsByCanvas(1000, static_cast<int>(static_cast<float>(tLastInk) - tLine * 0.4f), 0);
    mControls.Update(true, true);
    rLevel->Update();
    EXPECT_EQ(rLevel->GetCharacterHoverRow(), 4) << "the key's row: after Open Self-Menu, weapon, armour and herbs";
}

// The system menu says where the keys are changed: on the Controls screen that the
// main menu's Load Game screen opens. The line is drawn whole inside the menu's card.
TEST_F(SampleRoomGraphPanes, TheSystemMenuSaysWhereTheKeysAreChanged)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    const TwoDimensionReal tButton = rLevel->GetSystemButton();
    ClickAt(rLevel, static_cast<int>((tButton.mLft + tButton.mRgt) / 2.0f), static_cast<int>((tButton.mTop + tButton.mBot) / 2.0f));
    FlexMenu* rMenu = mMaps->GetMenuStackHead();
    ASSERT_NE(rMenu, nullptr) << "the button opens the system menu";
    ASSERT_TRUE(rMenu->IsReady());
    std::string tHeader;
    for (int i = 0; rMenu->GetHeaderText(i); i++) tHeader += std::string(rMenu->GetHeaderText(i)) + "\n";
    EXPECT_NE(tHeader.find("Load Game"), std::string::npos) << tHeader;
    EXPECT_NE(tHeader.find("Controls"), std::string::npos) << tHeader;

    // Every white pixel of the menu lies inside its card's edge, and the header rows
    // under the title carry the line.
    ktest::PieceReader tMenu([rMenu]() { rMenu->Render(); });
    const TwoDimensionReal& rCard = rMenu->GetCard();
    int tOutside = 0, tInLine = 0;
    for (int y = static_cast<int>(rCard.mTop) - 20; y < static_cast<int>(rCard.mBot) + 20; y++)
        for (int x = static_cast<int>(rCard.mLft) - 40; x < static_cast<int>(rCard.mRgt) + 40; x++) {
            if (x < 0 || y < 0 || x >= 1366 || y >= 768) continue;
            const ktest::RGB tAt = tMenu.At(x, y);
            if (tAt.r < 200 || tAt.g < 200 || tAt.b < 200) continue;
            const bool tInside = x > rCard.mLft + 4.0f && x < rCard.mRgt - 4.0f && y > rCard.mTop + 4.0f && y < rCard.mBot - 4.0f;
            if (!tInside && (x < rCard.mLft || x > rCard.mRgt || y < rCard.mTop || y > rCard.mBot)) tOutside++;
            if (tInside && rMenu->GetButtonI(0) && y > rCard.mTop + 30.0f && y < rCard.mTop + rMenu->GetButtonI(0)->GetDimensions().mTop)
                tInLine++;
        }
    EXPECT_EQ(tOutside, 0) << "text runs out of the card";
    EXPECT_GT(tInLine, 100) << "the line under the title";
}

// Every option of the context menu keeps clear of the menu's frame on both sides: the
// herbs' menu in the kitchen, each row's ink at least four pixels inside the grey.
TEST_F(SampleRoomGraphPanes, TheContextMenusOptionsStandClearOfItsFrame)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NO_FATAL_FAILURE(IntoTheKitchen(rLevel));
    ClickAt(rLevel, 1000, static_cast<int>(HerbsRowY(rLevel)));
    ASSERT_TRUE(rLevel->IsContextMenuVisible());
    const ContextMenu* rMenu = rLevel->GetContextMenu();
    const int tRows = rMenu->GetOptionList()->GetListSize();
    ASSERT_GE(tRows, 2);

    ktest::PieceReader tAlone([rLevel]() { rLevel->GetContextMenu()->Render(); });
    // Inside the three-pixel frame, row by row.
    const int tInnerLft = static_cast<int>(rMenu->GetX()) + 3;
    const int tInnerRgt = static_cast<int>(rMenu->GetX() + rMenu->GetWidth()) - 3;
    const int tRowHeight = static_cast<int>(rMenu->GetHeight() - 9.0f) / tRows;
    for (int tRow = 0; tRow < tRows; tRow++) {
        const int tTop = static_cast<int>(rMenu->GetY()) + 3 + tRow * tRowHeight;
        int tFirstInk = tInnerRgt, tLastInk = tInnerLft;
        for (int y = tTop; y < tTop + tRowHeight; y++)
            for (int x = tInnerLft; x < tInnerRgt; x++)
                if (tAlone.At(x, y).r > 100) {
                    tFirstInk = std::min(tFirstInk, x);
                    tLastInk = std::max(tLastInk, x);
                }
        ASSERT_LT(tFirstInk, tLastInk) << "row " << tRow << " shows no text";
        EXPECT_GE(tFirstInk - tInnerLft, 4) << "row " << tRow << "'s text touches the frame's left side";
        EXPECT_GE(tInnerRgt - 1 - tLastInk, 4) << "row " << tRow << "'s text touches the frame's right side";
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

} // namespace

namespace {

float LinearChannel(int pValue)
{
    const float tC = static_cast<float>(pValue) / 255.0f;
    return tC <= 0.04045f ? tC / 12.92f : std::pow((tC + 0.055f) / 1.055f, 2.4f);
}

float RelativeLuminance(const ktest::RGB& pAt)
{
    return 0.2126f * LinearChannel(pAt.r) + 0.7152f * LinearChannel(pAt.g) + 0.0722f * LinearChannel(pAt.b);
}

} // namespace

// The action under the mouse is lit red on the grey hover bar, and it still reads there:
// the brightest ink of "Drop" on the worn sword's and vest's rows and of "Use" on the
// herb's row stands at 4.5 to 1 or more against the bar.
TEST_F(SampleRoomGraphPanes, TheLitActionReadsOnTheHoverBar)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    Actor* rPlayer = Actor::FetchLastPlayer();
    ASSERT_NE(rPlayer, nullptr);
    for (const char* rName : { "Short Sword", "Leather Vest", "Herb" }) rPlayer->ReceiveClonedItem(rName);
    rLevel->Update();
    ASSERT_NE(rPlayer->GetWeapon(), nullptr);
    ASSERT_NE(rPlayer->GetArmor(), nullptr);

    // The action column, 115 left of the pane's right edge less its indent of 3, and the
    // "Drop" column, 60 left of it.
    const int tActionX = 966 + 400 - 3 - 115;
    const int tDropX = 966 + 400 - 3 - 60;
    struct Case
    {
        int mRow;
        int mColumnX;
        const char* mWhat;
    };
    for (const Case& rCase : { Case{ 1, tDropX, "the sword's Drop" }, Case{ 2, tDropX, "the vest's Drop" },
                               Case{ 3, tActionX, "the herb's Use" } }) {
        SCOPED_TRACE(rCase.mWhat);
        const auto tLit = [&]() {
            return rCase.mColumnX == tDropX ? rLevel->IsDropHovered() : rLevel->IsActionHovered();
        };
        int tRowY = -1;
        for (int y = 300; y < 600 && tRowY < 0; y++) {
            mControls.SetMouseCoordsByCanvas(rCase.mColumnX + 4, y, 0);
            mControls.Update(true, true);
            rLevel->Update();
            if (rLevel->GetCharacterHoverRow() == rCase.mRow && tLit()) tRowY = y;
        }
        ASSERT_GE(tRowY, 0) << "the row's action was never under the mouse";
        // Half a line further down, well inside the row.
        const int tMouseY = tRowY + static_cast<int>(rLevel->GetLineHeight() * 0.5f);
        mControls.SetMouseCoordsByCanvas(rCase.mColumnX + 4, tMouseY, 0);
        mControls.Update(true, true);
        rLevel->Update();
        ASSERT_TRUE(tLit());

        ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });
        const int tTop = tMouseY - static_cast<int>(rLevel->GetLineHeight());
        const int tBottom = tMouseY + static_cast<int>(rLevel->GetLineHeight());
        // The bar: the grey right of the "Drop" column, where no text stands.
        const ktest::RGB tBar = tPane.At(1366 - 3 - 6, tMouseY);
        ASSERT_LT(std::abs(tBar.r - tBar.g), 6) << "no grey bar under the row";
        float tBrightest = 0.0f;
        bool tRed = false;
        for (int y = tTop; y < tBottom; y++)
            for (int x = rCase.mColumnX - 2; x < rCase.mColumnX + 50; x++) {
                const ktest::RGB tAt = tPane.At(x, y);
                if (tAt.r < tAt.g + 40) continue;
                tRed = true;
                tBrightest = std::max(tBrightest, RelativeLuminance(tAt));
            }
        ASSERT_TRUE(tRed) << "the lit action is not drawn red";
        const float tContrast = (tBrightest + 0.05f) / (RelativeLuminance(tBar) + 0.05f);
        EXPECT_GE(tContrast, 4.5f);
    }
}

// Every spell of the manor is paid in MP, so the traveller's stock stands under the
// other statistics: one more line of ink below stamina, which grows as the number in
// it grows from one digit to three.
TEST_F(SampleRoomGraphPanes, TheStatisticsShowTheTravellersMagicPoints)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    std::vector<int> tLastLineEnds;
    for (const int tMP : { 5, 137 }) {
        CorrupterMenu::xPlayerMP = tMP;
        // The pane's upper left corner, where the statistics stand.
        ktest::CanvasScope tCanvas;
        glTranslatef(-966.0f, 0.0f, 0.0f);
        rLevel->RenderCharacterPane();
        const ktest::Readback tPixels;
        // Bands of rows with ink, and the rightmost ink of each.
        std::vector<std::pair<int, int>> tBands;
        bool tInBand = false;
        for (int y = 2; y < 100; y++) {
            int tRight = -1;
            for (int x = 4; x < 256; x++) {
                const ktest::Pixel tAt = tPixels.At(x, y);
                if (tAt.r + tAt.g + tAt.b > 240) tRight = x;
            }
            if (tRight >= 0 && !tInBand) tBands.push_back({ y, tRight });
            if (tRight >= 0) tBands.back().second = std::max(tBands.back().second, tRight);
            tInBand = tRight >= 0;
        }
        ASSERT_EQ(tBands.size(), 5u) << "the title, health, willpower, stamina and MP lines at MP " << tMP;
        tLastLineEnds.push_back(tBands.back().second);
    }
    EXPECT_GE(tLastLineEnds[1] - tLastLineEnds[0], 8) << "the last line does not show the MP";
}

// The cellar rat's row of the room pane, with the sample's own choice of what rows
// show: its health and willpower each read with their label, "HP 8/8" and "WP 3/3",
// the willpower after the health with a gap between them. Each is found along the row
// by which columns hold ink when it is drawn alone in the pane's font.
TEST_F(SampleRoomGraphPanes, TheRoomPaneLabelsAFoesHealthAndWillpower)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    std::ifstream tConfig("Config_Classic.lua");
    std::string tLine;
    while (std::getline(tConfig, tLine))
        if (tLine.find("\"Show Entity") != std::string::npos && mLua->LoadLuaString(tLine.c_str())) mLua->ExecuteLoadedFile();
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    // East to the courtyard, south to the great hall and on to the cellar stair.
    for (const int tCode : { 2, 3, 3 }) {
        Actor::xInstruction = tCode;
        mEntities->UpdateTurns();
        ASSERT_TRUE(UntilPlayersTurn(rLevel));
    }
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_TRUE(rTraveller && rTraveller->GetCurrentRoom());
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Cellar Stair");
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Classic Level Small");
    ASSERT_NE(rFont, nullptr);

    // Whether each column holds ink over a band of rows.
    const auto tProfile = [](ktest::PieceReader& pPixels, int pLft, int pRgt, int pTop, int pBot) {
        std::vector<int> tInk;
        for (int x = pLft; x < pRgt; x++) {
            int tLit = 0;
            for (int y = pTop; y < pBot; y++) {
                const ktest::RGB tAt = pPixels.At(x, y);
                if (tAt.r + tAt.g + tAt.b > 300) tLit = 1;
            }
            tInk.push_back(tLit);
        }
        return tInk;
    };
    // The first row under the caption; the pane's row step is a line and 2.
    const int tRowTop = static_cast<int>(600.0f + 6.0f + rLevel->GetLineHeight() + 2.0f);
    const int tRowBot = static_cast<int>(tRowTop + rLevel->GetLineHeight() + 2.0f);
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderEntitiesPane(); });
    const std::vector<int> tRow = tProfile(tPane, 966, 1366 - 30, tRowTop, tRowBot);

    // Where along the row a text's columns show exactly; -1 when nowhere.
    const auto tFind = [&](const char* pText) {
        ktest::PieceReader tAlone([rFont, pText]() {
            const bool tOld = BirchFont::xScaleAffectsY;
            BirchFont::xScaleAffectsY = false;
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            rFont->DrawText(8.5f, 20.0f, 0, 1.0f, pText);
            BirchFont::xScaleAffectsY = tOld;
        });
        std::vector<int> tInk = tProfile(tAlone, 0, 200, 0, 60);
        while (!tInk.empty() && tInk.back() == 0) tInk.pop_back();
        size_t tFirst = 0;
        while (tFirst < tInk.size() && tInk[tFirst] == 0) tFirst++;
        tInk.erase(tInk.begin(), tInk.begin() + static_cast<long>(tFirst));
        if (tInk.empty()) return -1;
        for (size_t x = 1; x + tInk.size() < tRow.size(); x++) {
            if (tRow[x - 1] != 0 || tRow[x + tInk.size()] != 0) continue;
            // Edges of strokes land on the threshold differently at another height.
            int tDiffering = 0;
            for (size_t i = 0; i < tInk.size(); i++) tDiffering += tInk[i] != tRow[x + i] ? 1 : 0;
            if (tDiffering <= 2) return static_cast<int>(x);
        }
        return -1;
    };
    const int tHealth = tFind("HP 8/8");
    const int tWillpower = tFind("WP 3/3");
    EXPECT_GE(tHealth, 0) << "no \"HP 8/8\" in the rat's row";
    EXPECT_GE(tWillpower, 0) << "no \"WP 3/3\" in the rat's row";
    EXPECT_GT(tWillpower, tHealth + rFont->GetTextWidth("HP 8/8")) << "the willpower runs into the health";
}

// The log's lines stand inside the console pane with a margin from its border, as the
// other panes' text does: the leftmost ink of the opening lines, and of the prompt for
// a key under them, is 8 pixels or more from the pane's left edge, and the widest line
// keeps the same room at the right edge.
TEST_F(SampleRoomGraphPanes, TheConsoleTextKeepsAMarginFromThePanesEdges)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = ktest::SampleRoomGraphTest::BuildManor();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_GT(rLevel->GetConsoleLineCount(), 3);
    std::string tWide;
    while (tWide.size() < 250) tWide += "Wide words ";
    rLevel->AppendToConsole(tWide.c_str());
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderConsolePane(); });
    // Inside the border of 3, over the pane's rows.
    int tLeftmost = 966, tRightmost = -1;
    for (int y = 368 + 3; y < 768 - 3; y++)
        for (int x = 3; x < 966 - 3; x++) {
            const ktest::RGB tAt = tPane.At(x, y);
            if (tAt.r < 150) continue;
            tLeftmost = std::min(tLeftmost, x);
            tRightmost = std::max(tRightmost, x);
        }
    ASSERT_GE(tRightmost, 0) << "no text in the console";
    EXPECT_GE(tLeftmost, 8) << "the text starts close to the pane's left edge";
    EXPECT_LE(tRightmost, 966 - 8) << "the widest line runs close to the pane's right edge";
}

// The worn sword's row says what its actions do, each in its own column: "Drop" stands
// in the "Drop" column as on every row. Where the traveller carries only what it wears,
// taking the sword off throws it on the floor, so the action column stays empty (a
// click there takes nothing off) and "Drop" drops it into the room; where spare weapons
// are kept, the action column offers "Unequip" and its click puts the sword in the pack.
TEST_F(SampleRoomGraphPanes, AWornWeaponsRowSaysWhereTakingItOffPutsIt)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    // The action column, 115 left of the pane's right edge less its indent of 3, and the
    // "Drop" column, 60 left of it.
    const int tActionX = 966 + 400 - 3 - 115;
    const int tDropX = 966 + 400 - 3 - 60;
    // The width of the light ink in a box of a drawing: where a text starts and ends.
    const auto InkWidth = [](ktest::PieceReader& pPixels, int pLft, int pTop, int pRgt, int pBot) {
        int tFirst = pRgt, tLast = pLft - 1;
        for (int y = pTop; y < pBot; y++)
            for (int x = pLft; x < pRgt; x++)
                if (pPixels.At(x, y).r > 150) {
                    tFirst = std::min(tFirst, x);
                    tLast = std::max(tLast, x);
                }
        return tLast - tFirst + 1;
    };

    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    Actor* rPlayer = Actor::FetchLastPlayer();
    ASSERT_NE(rPlayer, nullptr);
    rPlayer->ReceiveClonedItem("Short Sword");
    BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Classic Level Small");
    ASSERT_NE(rSmall, nullptr);

    // The pack's sword is put on again for the second case, whose action column is empty.
    const struct
    {
        bool mCarriesOnlyWorn;
        const char* mAction;
        int mTakeOffX;
        bool mOnTheFloor;
    } cxCases[] = { { false, "Unequip", tActionX, false }, { true, "", tDropX, true } };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCarriesOnlyWorn ? "carries only what it wears" : "keeps spare weapons");
        ktest::ValueGuard<bool> tOneWeapon(Actor::xAllowOneWeapon, rCase.mCarriesOnlyWorn);
        ASSERT_TRUE(UntilPlayersTurn(rLevel));
        if (!rPlayer->GetWeapon()) rPlayer->UseItemByName("Short Sword");
        rLevel->Update();
        ASSERT_NE(rPlayer->GetWeapon(), nullptr);

        int tRowY = -1;
        for (int y = 300; y < 600 && tRowY < 0; y++) {
            mControls.SetMouseCoordsByCanvas(tActionX + 4, y, 0);
            mControls.Update(true, true);
            rLevel->Update();
            if (rLevel->GetCharacterHoverRow() == 1 && rLevel->IsActionHovered()) tRowY = y;
        }
        ASSERT_GE(tRowY, 0) << "the sword's action was never under the mouse";
        const int tMouseY = tRowY + static_cast<int>(rLevel->GetLineHeight() * 0.5f);
        mControls.SetMouseCoordsByCanvas(tActionX + 4, tMouseY, 0);
        mControls.Update(true, true);
        rLevel->Update();
        ASSERT_TRUE(rLevel->IsActionHovered());

        // Each column's ink on the row is as wide as its word drawn alone: the action
        // column's as its action (none at all when it offers none), the "Drop" column's
        // as "Drop". The "Drop" column is read from its own left edge, which the end of
        // "Unequip" comes close to.
        const int tLine = static_cast<int>(rLevel->GetLineHeight());
        ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });
        const auto tShownIn = [&](int pLft, int pRgt) {
            return std::max(0, InkWidth(tPane, pLft, tMouseY - 2 * tLine, pRgt, tMouseY + 2 * tLine));
        };
        const auto tWidthOf = [&](const char* pWord, int pX, int pLft, int pRgt) {
            ktest::PieceReader tWord([rSmall, pX, pWord]() {
                rSmall->DrawText(static_cast<float>(pX), 300.0f, 0, 1.0f, pWord);
            });
            return std::max(0, InkWidth(tWord, pLft, 296, pRgt, 300 + 2 * tLine));
        };
        EXPECT_NEAR(tShownIn(tActionX - 2, tDropX), tWidthOf(rCase.mAction, tActionX, tActionX - 2, tDropX), 1)
            << "the action column does not offer \"" << rCase.mAction << "\"";
        const int tDropWidth = tWidthOf("Drop", tDropX, tDropX, 1366 - 3);
        ASSERT_GT(tDropWidth, 10);
        EXPECT_NEAR(tShownIn(tDropX, 1366 - 3), tDropWidth, 1) << "the \"Drop\" column does not offer \"Drop\"";

        // An empty action column takes nothing off.
        if (!rCase.mAction[0]) {
            ClickAt(rLevel, tActionX + 4, tMouseY);
            ASSERT_NE(rPlayer->GetWeapon(), nullptr) << "a click on the empty action column took the sword off";
            ASSERT_TRUE(UntilPlayersTurn(rLevel));
        }
        // The click on the word that takes the sword off does what the word says.
        const int tLinesBefore = rLevel->GetConsoleLineCount();
        ClickAt(rLevel, rCase.mTakeOffX + 4, tMouseY);
        EXPECT_EQ(rPlayer->GetWeapon(), nullptr);
        EXPECT_EQ(rPlayer->GetCurrentRoom()->GetItem("Short Sword") != nullptr, rCase.mOnTheFloor);
        EXPECT_EQ(rPlayer->GetItemCount("Short Sword"), rCase.mOnTheFloor ? 0 : 1);
        bool tDropLine = false;
        for (int i = tLinesBefore; i < rLevel->GetConsoleLineCount(); i++)
            tDropLine |= std::string(rLevel->GetConsoleLine(i)) == "You drop the Short Sword.";
        EXPECT_EQ(tDropLine, rCase.mOnTheFloor);
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The grey hover bar lies under its own row only: the letters of the row above, their
// tails included, end above it, and the hovered row's letters end inside it.
TEST_F(SampleRoomGraphPanes, TheHoverBarLeavesTheRowAboveWhole)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    Actor* rPlayer = Actor::FetchLastPlayer();
    ASSERT_NE(rPlayer, nullptr);
    // The lowest row holding white letters in the pane's label column.
    const auto LowestInk = [](ktest::PieceReader& pPane) {
        int tLowest = -1;
        // Above the pane's frame at its foot.
        for (int y = 300; y < 590; y++)
            for (int x = 966 + 8; x < 966 + 200; x++) {
                const ktest::RGB tAt = pPane.At(x, y);
                if (tAt.r > 150 && tAt.g > 150 && tAt.b > 150) {
                    tLowest = y;
                    break;
                }
            }
        return tLowest;
    };
    // "(Weapon) Short Sword" as the last row: where its letters' tails end.
    rPlayer->ReceiveClonedItem("Short Sword");
    rLevel->Update();
    ASSERT_NE(rPlayer->GetWeapon(), nullptr);
    mControls.SetMouseCoordsByCanvas(10, 10, 0);
    mControls.Update(true, true);
    rLevel->Update();
    ktest::PieceReader tBefore([rLevel]() { rLevel->RenderCharacterPane(); });
    const int tWeaponBottom = LowestInk(tBefore);

    // The herb below it, its row under the mouse.
    rPlayer->ReceiveClonedItem("Herb");
    rLevel->Update();
    int tRowY = -1;
    for (int y = 300; y < 600 && tRowY < 0; y++) {
        mControls.SetMouseCoordsByCanvas(1000, y, 0);
        mControls.Update(true, true);
        rLevel->Update();
        if (rLevel->GetCharacterHoverRow() == 2) tRowY = y;
    }
    ASSERT_GE(tRowY, 0) << "the herb's row was never under the mouse";
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });
    // The bar's rows: grey at the pane's right end, where no text stands.
    int tBarTop = -1, tBarBottom = -1;
    for (int y = tRowY - 40; y < tRowY + 40; y++) {
        const ktest::RGB tAt = tPane.At(1366 - 3 - 6, y);
        if (tAt.r < 40 || tAt.r > 100 || std::abs(tAt.r - tAt.g) > 6) continue;
        if (tBarTop < 0) tBarTop = y;
        tBarBottom = y;
    }
    ASSERT_GE(tBarTop, 0) << "no grey bar";
    // The pane's rows grow upward: the herb's row lifts the sword's by a line.
    const int tLifted = tWeaponBottom - static_cast<int>(std::lround(rLevel->GetLineHeight()));
    ASSERT_GT(tLifted, tBarTop - 30) << "the sword's row stands just above the bar";
    EXPECT_LT(tLifted, tBarTop) << "the sword's row runs into the bar at " << tBarTop;
    EXPECT_LE(LowestInk(tPane), tBarBottom) << "the herb's row runs out of the bar at " << tBarBottom;
}

// The marks of what lies in a room stand inside the room's square on the map: the
// short sword's mark in the great hall reaches neither above nor beside its inner square.
TEST_F(SampleRoomGraphPanes, TheSwordsMapMarkStandsInsideItsRoomsSquare)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    MirefellRoom* rHall = rLevel->GetRoom("Great Hall");
    ASSERT_NE(rHall, nullptr);
    ASSERT_TRUE(rHall->IsOneWeaponPresent());
    // The hall's marks alone, about the point (200, 200), at the map's own scale.
    ktest::PieceReader tMarks([rHall]() {
        glTranslatef(200.0f, 200.0f, 0.0f);
        rHall->RenderSpecialIcons();
        glTranslatef(-200.0f, -200.0f, 0.0f);
    });
    int tTop = -1, tLft = -1, tRgt = -1;
    for (int y = 150; y < 250; y++)
        for (int x = 150; x < 250; x++) {
            const ktest::RGB tAt = tMarks.At(x, y);
            if (tAt.r + tAt.g + tAt.b < 60) continue;
            if (tTop < 0) tTop = y;
            if (tLft < 0 || x < tLft) tLft = x;
            tRgt = std::max(tRgt, x);
        }
    ASSERT_GE(tTop, 0) << "no mark drawn";
    const int tHalf = static_cast<int>(MirefellRoom::cSquareInner / 2.0f);
    EXPECT_GE(tTop, 200 - tHalf) << "the mark reaches above the square";
    EXPECT_GE(tLft, 200 - tHalf) << "the mark reaches left of the square";
    EXPECT_LT(tRgt, 200 + tHalf) << "the mark reaches right of the square";
}
