// The manor played the way a player plays it, through its own scripts and the level's
// tick: the opening text ends on one key, the spell box is named once it shows and casts, a foe is
// fought from its own menu and the fight reads in the console's larger face, a summoned
// imp is described and spared the hostile spell, each spell and form shows what it did,
// the manor is called quiet only once its foe is gone, and Escape closes the corrupter menu.
#include "roomgraph/SampleRoomGraphFixture.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DataList.h"
#include "core/options/OptionsManager.h"
#include "core/data/DataLibrary.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/BirchFont.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/overlays/DamageAnimPack.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "support/DeletionQueueGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class SampleManorPlay : public ktest::SampleRoomGraphTest
{
protected:
    // The sample's own option for the console's face, read from its options file into
    // the options the engine binds.
    void ApplyConsoleFontOption()
    {
        mOptions.SetupOptionList();
        std::ifstream tConfig("Config_Classic.lua");
        std::string tLine;
        while (std::getline(tConfig, tLine))
            if (tLine.find("\"UseSmallConsoleFont\"") != std::string::npos && mLua->LoadLuaString(tLine.c_str()))
                mLua->ExecuteLoadedFile();
    }
    std::string NewestLine() const
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        const int tCount = rLevel ? rLevel->GetConsoleLineCount() : 0;
        return tCount > 0 ? rLevel->GetConsoleLine(tCount - 1) : "";
    }
    int CountStarting(const std::string& pStart) const
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        int tCount = 0;
        for (int i = 0; rLevel && i < rLevel->GetConsoleLineCount(); i++)
            if (std::string(rLevel->GetConsoleLine(i)).compare(0, pStart.size(), pStart) == 0) tCount++;
        return tCount;
    }
    bool WrittenStarting(const std::string& pStart) const { return CountStarting(pStart) > 0; }
    // One tick of the level with a press of a mouse button (1 left, 3 right), then one with its release.
    void ClickAt(MirefellLevel* pLevel, float pX, float pY, int pButton = 1)
    {
        mControls.SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), -700);
        mControls.InformOfPress(-2, pButton, -2);
        mControls.Update(true, true);
        pLevel->Update();
        mControls.InformOfRelease(-2, pButton, -2);
        mControls.Update(true, true);
        pLevel->Update();
    }
    void ClickIn(MirefellLevel* pLevel, const TwoDimensionReal& pRect, int pButton = 1)
    {
        ClickAt(pLevel, pRect.mLft + 3.0f, pRect.mTop + 3.0f, pButton);
    }
    // Plays the turns, and the pop-ups that hold them, until the traveller may act.
    bool UntilTravellersTurn(MirefellLevel* pLevel)
    {
        for (int i = 0; i < 400 && (!Actor::xAreControlsEnabled || pLevel->IsBlockingTurnChange()); i++) {
            if (pLevel->IsBlockingTurnChange()) pLevel->Update();
            else mEntities->UpdateTurns();
        }
        return Actor::xAreControlsEnabled && !pLevel->IsBlockingTurnChange();
    }
    bool Command(MirefellLevel* pLevel, int pInstruction)
    {
        if (!UntilTravellersTurn(pLevel)) return false;
        Actor::xInstruction = pInstruction;
        mEntities->UpdateTurns();
        return UntilTravellersTurn(pLevel);
    }
    // The labels of the context menu the level shows, top to bottom.
    std::vector<std::string> MenuLabels(MirefellLevel* pLevel) const
    {
        std::vector<std::string> tLabels;
        BirchLinkedList* rOptions = pLevel->GetContextMenu()->GetOptionList();
        for (BirchLinkedListEntry* rEntry = rOptions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            tLabels.push_back(rOption->mText ? rOption->mText : "");
        }
        return tLabels;
    }
    // Chooses an entry of the shown context menu by its label, as a click on it would.
    bool Choose(MirefellLevel* pLevel, const char* pLabel)
    {
        BirchLinkedList* rOptions = pLevel->GetContextMenu()->GetOptionList();
        for (BirchLinkedListEntry* rEntry = rOptions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (!rOption->mText || strcmp(rOption->mText, pLabel)) continue;
            ContextMenu::ExecuteContextOption(rOption);
            pLevel->HideContextMenu();
            return true;
        }
        pLevel->HideContextMenu();
        return false;
    }
    Actor* Named(const char* pName) const { return static_cast<Actor*>(mEntities->GetEntity(pName)); }
    // The traveller and the cellar rat, found; the traveller walked into the Great Hall
    // and its turns skipped there until the rat comes into its room.
    void MeetTheRat(MirefellLevel* pLevel, Actor*& pTraveller, Actor*& pRat)
    {
        pTraveller = Actor::FetchLastPlayer();
        pRat = Named("Cellar Rat");
        ASSERT_NE(pTraveller, nullptr);
        ASSERT_NE(pRat, nullptr);
        ASSERT_TRUE(Command(pLevel, 2));
        ASSERT_TRUE(Command(pLevel, 3));
        for (int i = 0; i < 12 && pRat->GetCurrentRoom() != pTraveller->GetCurrentRoom(); i++)
            ASSERT_TRUE(Command(pLevel, 0));
    }
    // Summons an imp beside the traveller through the corrupter menu's summon tab.
    void SummonImp(MirefellLevel* pLevel)
    {
        CorrupterMenu* rMenu = pLevel->GetCorrupterMenu();
        ClickIn(pLevel, pLevel->GetCorrupterButton());
        ClickIn(pLevel, rMenu->GetTabRect(CorrupterMenu::cxModeSummon));
        ClickAt(pLevel, 100.0f, 112.0f);
        ClickIn(pLevel, rMenu->GetConfirmButton());
    }

    OptionsManager mOptions;
    ktest::ValueGuard<OptionsManager*> mOptionsGuard{rGlobal->gOptionsManager, &mOptions};
    ktest::DeletionQueueGuard mQueue;
    ktest::ValueGuard<bool> mVerdict{MagicPack::xCanTargetThis, false};
    ktest::ValueGuard<bool> mIcons{MirefellLevel::xActorIconsMove, false};
    ktest::ValueGuard<bool> mDamage{MirefellLevel::xAnimateDamage, false};
    ktest::ValueGuard<int> mMP{CorrupterMenu::xPlayerMP, 0};
};

// "Press any key to continue." means one key: it ends the opening text, the clock
// starts at turn 1, and the next click opens the corrupter menu. The garden's fog then
// thins with the turns and lifts.
TEST_F(SampleManorPlay, OneKeyEndsTheOpeningTextAndTheFogLiftsWithTheTurns)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->IsWaitingOnKeypress());
    EXPECT_STREQ(rLevel->GetSystemLine(0), "Day 1");

    PressAndTick(rLevel);
    EXPECT_FALSE(rLevel->IsWaitingOnKeypress()) << "the prompt stays after its key";
    EXPECT_STREQ(rLevel->GetSystemLine(0), "Day 1, turn 1");
    EXPECT_FALSE(Written("Time passes."));
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    EXPECT_TRUE(rLevel->GetCorrupterMenu()->IsVisible()) << "the click after the key opens the menu";
    ClickIn(rLevel, rLevel->GetCorrupterMenu()->GetCloseRect());
    ASSERT_FALSE(rLevel->GetCorrupterMenu()->IsVisible());

    for (int i = 0; i < 8 && !WrittenStarting("The fog has lifted"); i++) ASSERT_TRUE(Command(rLevel, 0));
    // The rat has come in by then, so the manor is not called quiet.
    EXPECT_TRUE(Written("The fog has lifted.")) << "the fog has not lifted";
    EXPECT_EQ(CountStarting("The fog in the garden thins a little."), 3) << "three pulses of fog, one a turn";
    EXPECT_STRNE(rLevel->GetSystemLine(0), "Day 1, turn 1") << "the clock counts the turns";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The box of spells at the console's top right is named once the opening text ends,
// and a click on its row casts the spell, which says what it did.
TEST_F(SampleManorPlay, TheSpellBoxIsNamedAndCastsOnAClick)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    rLevel->Update();
    EXPECT_TRUE(Written("The box at the top right of this log lists your spells; click one to cast it."));
    // The box spans 225 to the left of the character pane from the console's top; its
    // first row starts 8 below that and is 17 high.
    ClickAt(rLevel, 966.0f - 225.0f + 20.0f, 368.0f + 8.0f + 8.0f);
    EXPECT_EQ(NewestLine(), "Your wounds are already closed; the dark has nothing to mend.");

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The console names the spell box only while the box is on screen: not under the
// opening text, where the level draws no box, and as soon as the key shows it.
TEST_F(SampleManorPlay, TheOpeningTextNamesTheSpellBoxOnlyWhenItIsDrawn)
{
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    // The box's left border, three grey pixels wide at 225 left of the character pane,
    // from the console's top; without the box the console's dark inside is there.
    auto tBoxDrawn = [rLevel]() {
        ktest::CanvasScope tCanvas;
        glTranslatef(-(966.0f - 225.0f - 10.0f), -(368.0f - 10.0f), 0.0f);
        rLevel->RenderConsolePane();
        const ktest::Readback tPixels;
        const ktest::Pixel tAt = tPixels.At(11, 16);
        return tAt.r > 150 && tAt.g > 150 && tAt.b > 150;
    };
    const char* cxBoxLine = "The box at the top right of this log lists your spells; click one to cast it.";
    const struct { const char* mStage; bool mKey; } cxStages[] = { { "under the opening text", false },
                                                                   { "after the key", true } };
    for (const auto& rStage : cxStages) {
        if (rStage.mKey) PressAndTick(rLevel);
        rLevel->Update();
        const bool tDrawn = tBoxDrawn();
        EXPECT_EQ(tDrawn, rStage.mKey) << rStage.mStage;
        EXPECT_EQ(Written(cxBoxLine), tDrawn) << rStage.mStage;
    }
}

// Every line of the log shows all of its ink, whatever the lines and the padding gaps
// below it add up to: after each turn of a walk, each line is found on the drawn pane,
// walked from the newest, as the same text drawn alone on a whole pixel, with no row of
// it lost or moved against the rest of its letters.
TEST_F(SampleManorPlay, EveryLineOfTheLogKeepsAllItsRowsAsItGrows)
{
    ktest::StderrCapture tCapture;
    ApplyConsoleFontOption();
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    BirchFont* rFont = rLevel->GetConsoleFont();
    ASSERT_NE(rFont, nullptr);
    const int tHigh = rFont->GetTextHeight() + 6;
    auto tLit = [](const ktest::Pixel& pPixel, int pLevel) {
        return pPixel.r > pLevel || pPixel.g > pLevel || pPixel.b > pLevel;
    };
    // The ink of a text drawn alone in white where the pane starts its lines, 5 inside
    // its border of 3, its top on row 100, as offsets from there.
    auto tInkOf = [&](const std::string& pText) {
        std::vector<std::pair<int, int>> tInk;
        ktest::CanvasScope tCanvas;
        rFont->DrawText(8.0f, 100.0f, 0, 1.0f, pText.c_str());
        const ktest::Readback tPixels;
        for (int y = 100 - 6; y < 100 + tHigh; y++)
            for (int x = 3; x < ktest::cxCanvasSide; x++)
                if (tLit(tPixels.At(x, y), 100)) tInk.push_back({ x, y - 100 });
        return tInk;
    };
    auto tCheckPane = [&](const std::string& pStage) {
        // The bottom 256 rows of the pane, one pixel to one pixel.
        std::vector<ktest::Pixel> tPane(ktest::cxCanvasSide * ktest::cxCanvasSide);
        {
            ktest::CanvasScope tCanvas;
            glTranslatef(0.0f, -(368.0f + 400.0f - static_cast<float>(ktest::cxCanvasSide)), 0.0f);
            rLevel->RenderConsolePane();
            const ktest::Readback tPixels;
            for (int y = 0; y < ktest::cxCanvasSide; y++)
                for (int x = 0; x < ktest::cxCanvasSide; x++) tPane[y * ktest::cxCanvasSide + x] = tPixels.At(x, y);
        }
        int tChecked = 0;
        int tBelow = ktest::cxCanvasSide - 3;
        for (int i = rLevel->GetConsoleLineCount() - 1; i >= 0; i--) {
            const std::string tText = rLevel->GetConsoleLine(i);
            if (tText == " ") continue;
            const std::vector<std::pair<int, int>> tInk = tInkOf(tText);
            ASSERT_FALSE(tInk.empty()) << tText;
            int tLowest = -1000;
            int tHighest = 1000;
            for (const auto& rInk : tInk) {
                tLowest = std::max(tLowest, rInk.second);
                tHighest = std::min(tHighest, rInk.second);
            }
            // The place above the line below where most of the ink is found.
            int tBestTop = -1000;
            size_t tBestFound = 0;
            for (int tTop = tBelow - tLowest - 1; tTop > tBelow - tLowest - 1 - 3 * tHigh && tTop > 6; tTop--) {
                size_t tFound = 0;
                for (const auto& rInk : tInk)
                    if (tLit(tPane[(tTop + rInk.second) * ktest::cxCanvasSide + rInk.first], 50)) tFound++;
                if (tFound > tBestFound) {
                    tBestFound = tFound;
                    tBestTop = tTop;
                }
            }
            if (tBestTop < 8) break;
            EXPECT_EQ(tBestFound, tInk.size()) << pStage << ": \"" << tText << "\" lost ink near row " << tBestTop;
            tBelow = tBestTop + tHighest;
            tChecked++;
        }
        EXPECT_GE(tChecked, 4) << pStage << ": the pane shows the log from its newest line up";
    };

    tCheckPane("under the opening text");
    PressAndTick(rLevel);
    tCheckPane("after the key");
    // East and back twice, then waits while the garden's fog thins and lifts.
    const int cxMoves[] = { 2, 4, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0 };
    int tTurn = 0;
    for (int tMove : cxMoves) {
        ASSERT_TRUE(Command(rLevel, tMove));
        tCheckPane("after turn " + std::to_string(++tTurn));
    }
    EXPECT_TRUE(WrittenStarting("The fog has lifted"));
    // Lines the scripts write one at a time, each with its padding gap after it, so the
    // lines above them stand over every count of gaps in turn.
    for (int i = 0; i < 12; i++) {
        ASSERT_TRUE(mLua->LoadLuaString("ML_WriteToConsole(\"There is nothing here to do.\")"));
        mLua->ExecuteLoadedFile();
        tCheckPane("after " + std::to_string(i + 1) + " written lines");
    }
    // Lines a script writes at heights of its own, whole or not, as the closing line's 20.
    for (int i = 0; i <= 40; i++) {
        const std::string tHeight = std::to_string(18 + i / 10) + "." + std::to_string(i % 10);
        ASSERT_TRUE(mLua->LoadLuaString(
            ("ML_WriteToConsole(\"A bitter green herb.\", " + tHeight + ", 0.8, 0.8, 0.8, 1.0, false)").c_str()));
        mLua->ExecuteLoadedFile();
        tCheckPane("after a line " + tHeight + " high");
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The rat's menu offers "Attack", which strikes it and spends the traveller's turn; the
// fight's lines read in the console's larger face, the one the panes' text uses.
TEST_F(SampleManorPlay, TheRatIsFoughtFromItsMenuAndTheFightReadsLarge)
{
    ktest::StderrCapture tCapture;
    ApplyConsoleFontOption();
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    srand(3);
    const BirchFont* rMain = DataLibrary::Fetch()->GetFont("Classic Level Main");
    ASSERT_NE(rMain, nullptr);
    ASSERT_NE(rLevel->GetConsoleFont(), nullptr);
    EXPECT_GE(rLevel->GetConsoleFont()->GetTextHeight(), rMain->GetTextHeight()) << "the console's lines are small";

    Actor* rTraveller = nullptr;
    Actor* rRat = nullptr;
    ASSERT_NO_FATAL_FAILURE(MeetTheRat(rLevel, rTraveller, rRat));
    ASSERT_EQ(rRat->GetCurrentRoom(), rTraveller->GetCurrentRoom());

    rLevel->ShowContextMenuAroundActor(rRat);
    EXPECT_EQ(MenuLabels(rLevel), (std::vector<std::string>{ "Examine", "Attack", "Dread Gaze (3)" }));
    const int tHealth = rRat->GetCombatStatistics().mHealth;
    const int tAttacks = CountStarting("You attack Cellar Rat!");
    const int tBlows = CountStarting("You deal ");
    ASSERT_TRUE(Choose(rLevel, "Attack"));
    EXPECT_EQ(CountStarting("You attack Cellar Rat! ("), tAttacks + 1) << NewestLine();
    const bool tHit = rRat->GetCombatStatistics().mHealth < tHealth;
    EXPECT_EQ(tHit, CountStarting("You deal ") > tBlows) << "the line says what the blow did";
    EXPECT_TRUE(UntilTravellersTurn(rLevel)) << "the attack spent the turn and the next one came";
    EXPECT_EQ(CountStarting("You attack Cellar Rat!"), tAttacks + 1) << "the next turn struck again on its own";

    // Fought to the end from the menu.
    for (int i = 0; i < 20 && Named("Cellar Rat") && !rRat->IsSelfDestructing(); i++) {
        if (rRat->GetCurrentRoom() != rTraveller->GetCurrentRoom()) break;
        rLevel->ShowContextMenuAroundActor(rRat);
        ASSERT_TRUE(Choose(rLevel, "Attack"));
        ASSERT_TRUE(UntilTravellersTurn(rLevel));
    }
    EXPECT_TRUE(Written("Defeated, Cellar Rat vanishes with a *poof*."));

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// A traveller who loses to the rat lies stunned while the rat waits over them, then gets
// back up at full health: the fall is told once and the stun runs out.
TEST_F(SampleManorPlay, LosingToTheRatEndsWithTheTravellerBackOnTheirFeet)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    srand(5);
    Actor* rTraveller = nullptr;
    Actor* rRat = nullptr;
    ASSERT_NO_FATAL_FAILURE(MeetTheRat(rLevel, rTraveller, rRat));
    ASSERT_EQ(rRat->GetCurrentRoom(), rTraveller->GetCurrentRoom());

    const char* cFall = "You fall to the ground, too hurt to move!";
    rTraveller->SetHealthBypass(1);
    for (int i = 0; i < 30 && !Written(cFall); i++) ASSERT_TRUE(Command(rLevel, 0));
    ASSERT_TRUE(Written(cFall));
    ASSERT_TRUE(rTraveller->IsStunned());

    int tTurns = 0;
    for (; tTurns < 40 && rTraveller->IsStunned(); tTurns++) ASSERT_TRUE(Command(rLevel, 0));
    EXPECT_FALSE(rTraveller->IsStunned()) << "still down after " << tTurns << " turns";
    EXPECT_LE(tTurns, 15);
    EXPECT_TRUE(Written("You get back up!"));
    EXPECT_EQ(CountStarting(cFall), 1) << "the rat kept biting the fallen traveller";
    EXPECT_EQ(rTraveller->GetCombatStatistics().mHealth, rTraveller->GetCombatStatistics().mHealthMax);
    EXPECT_TRUE(Named("Cellar Rat")) << "the rat is still there to fight";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Every line a fight and the thinning fog write keeps the log's gap after it, as the
// other events' lines do, so the next event's line never sits glued under it.
TEST_F(SampleManorPlay, FightAndFogLinesKeepTheLogsGapAfterThem)
{
    ktest::StderrCapture tCapture;
    // The gaps the game writes by default.
    ktest::ValueGuard<bool> tPadding{Actor::xPrintPaddingLines, true};
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    srand(7);
    Actor* rTraveller = nullptr;
    Actor* rRat = nullptr;
    ASSERT_NO_FATAL_FAILURE(MeetTheRat(rLevel, rTraveller, rRat));
    for (int i = 0; i < 6 && Named("Cellar Rat") && !rRat->IsSelfDestructing(); i++) ASSERT_TRUE(Command(rLevel, 0));

    const char* cxEventLines[] = { "Cellar Rat bites at you!", "You attack Cellar Rat!", "You deal ", "Cellar Rat deals ",
                                   "Your attack missed", "Cellar Rat's attack missed", "The fog in the garden thins" };
    int tSeen = 0;
    for (int i = 0; i + 1 < rLevel->GetConsoleLineCount(); i++) {
        const std::string tLine = rLevel->GetConsoleLine(i);
        for (const char* rStart : cxEventLines) {
            if (tLine.compare(0, strlen(rStart), rStart)) continue;
            tSeen++;
            EXPECT_STREQ(rLevel->GetConsoleLine(i + 1), " ") << "no gap after \"" << tLine << "\"";
        }
    }
    EXPECT_GE(tSeen, 6) << "the fight and the fog were not seen";
    EXPECT_TRUE(WrittenStarting("The fog in the garden thins"));
    EXPECT_TRUE(WrittenStarting("Cellar Rat bites at you!"));

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// A summoned imp is the traveller's own: Examine tells what it is and shows it, and its
// menu offers neither the hostile spell nor an attack.
TEST_F(SampleManorPlay, TheImpIsDescribedAndSparedTheHostileSpell)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    SummonImp(rLevel);
    Actor* rImp = Named("Imp 1");
    ASSERT_NE(rImp, nullptr);

    rLevel->ShowContextMenuAroundActor(rImp);
    EXPECT_EQ(MenuLabels(rLevel), (std::vector<std::string>{ "Examine" }));
    ASSERT_TRUE(Choose(rLevel, "Examine"));
    EXPECT_FALSE(Written("This Actor has no description."));
    EXPECT_TRUE(WrittenStarting("Your imp: ")) << NewestLine();
    EXPECT_STREQ(rLevel->GetActivePortraitName(), "Imp 1");
    EXPECT_EQ(rLevel->GetActivePortrait(), DataLibrary::Fetch()->GetBitmap("Root/Images/Corrupter/Monsters/CMImpPortrait"));

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// A summoned imp keeps to its orders as the traveller walks off: on "Follow", its own
// or the standing orders it defers to, it steps after the traveller every turn; on
// "Guard" it stays where it stands, and once following again it catches up.
TEST_F(SampleManorPlay, TheImpFollowsOrGuardsAsItsOrdersSay)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    SummonImp(rLevel);
    Actor* rImp = Named("Imp 1");
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rImp, nullptr);
    ASSERT_NE(rTraveller, nullptr);
    ASSERT_EQ(rImp->GetCurrentRoom(), rTraveller->GetCurrentRoom()) << "summoned beside the traveller";

    enum Expect { cxWithTraveller, cxStaysPut };
    struct Step {
        const char* mStanding;
        const char* mOwn;
        int mMove;
        Expect mExpect;
    };
    // From the Gatehouse: east, east, south, west, north.
    const Step cxSteps[] = {
        { "Follow", "Standing Orders", 2, cxWithTraveller },
        { "Guard", "Follow", 2, cxWithTraveller },
        { "Guard", "Standing Orders", 3, cxStaysPut },
        { "Follow", "Guard", 4, cxStaysPut },
        { "Follow", "Standing Orders", 1, cxWithTraveller },
    };
    for (const Step& rStep : cxSteps) {
        CorrupterMenu::SetStandingOrders(rStep.mStanding);
        rImp->GetDataList()->AddDataEntryS("sMonsterCommand", rStep.mOwn);
        MirefellRoom* rImpWas = rImp->GetCurrentRoom();
        ASSERT_TRUE(Command(rLevel, rStep.mMove));
        const std::string tWhere = std::string(rStep.mStanding) + " / " + rStep.mOwn + ", the imp in " +
                                   rImp->GetCurrentRoom()->GetName() + ", the traveller in " +
                                   rTraveller->GetCurrentRoom()->GetName();
        if (rStep.mExpect == cxWithTraveller) {
            EXPECT_EQ(rImp->GetCurrentRoom(), rTraveller->GetCurrentRoom()) << tWhere;
        } else {
            EXPECT_EQ(rImp->GetCurrentRoom(), rImpWas) << tWhere;
        }
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Every spell and form shows what it did or says where it works: Corrode, right-clicked
// on the magic tab, says it is cast from a thing's own menu; cast on the sword, the
// sword's Examine shows its lost edge; Shadow Form puts the shadow in the portrait and
// in Examine Self.
TEST_F(SampleManorPlay, SpellsAndFormsShowWhatTheyDid)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();

    // The magic tab: the rows are Dark Mending, Dread Gaze and Corrode.
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeMagic));
    struct QuickCast {
        int mRow;
        const char* mWhere;
    };
    const QuickCast cxNotHere[] = {
        { 1, "Cast it from a foe's own menu" },
        { 2, "Cast it from the item's or the chest's own menu" },
    };
    for (const QuickCast& rCase : cxNotHere) {
        ClickAt(rLevel, 30.0f, 80.0f + 20.0f * static_cast<float>(rCase.mRow), 3);
        EXPECT_TRUE(rMenu->IsVisible()) << rCase.mRow;
        std::string tShown;
        for (int i = 0; i < 12; i++) tShown += std::string(rMenu->GetDescriptionLine(i)) + " ";
        EXPECT_NE(tShown.find(rCase.mWhere), std::string::npos) << tShown;
    }
    ClickIn(rLevel, rMenu->GetCloseRect());

    // Corrode on the Great Hall's sword, then the sword examined.
    ASSERT_TRUE(Command(rLevel, 2));
    ASSERT_TRUE(Command(rLevel, 3));
    ASSERT_TRUE(Written("Entered Great Hall."));
    InventoryItem* rSword = rLevel->GetRoom("Great Hall")->GetItem("Short Sword");
    ASSERT_NE(rSword, nullptr);
    rLevel->ShowContextMenuAroundItem(rSword);
    ASSERT_TRUE(Choose(rLevel, "Corrode (2)"));
    EXPECT_EQ(NewestLine(), "Rust and rot spread over the Short Sword. (Damage +0, -2 MP, 28 MP left)");
    rLevel->ShowContextMenuAroundItem(rSword);
    ASSERT_TRUE(Choose(rLevel, "Examine"));
    EXPECT_TRUE(Written("Its edge is pitted with rust and will not bite."));
    EXPECT_TRUE(Written("Damage: +0"));
    EXPECT_FALSE(Written("Damage: +2"));

    // Shadow Form, quick-activated on the transform tab.
    ASSERT_TRUE(UntilTravellersTurn(rLevel));
    ClickIn(rLevel, rLevel->GetCorrupterButton());
    ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeTransform));
    ClickAt(rLevel, 30.0f, 80.0f, 3);
    ASSERT_TRUE(WrittenStarting("Your body dissolves into living shadow."));
    BirchBitmap* rShadow = DataLibrary::Fetch()->GetBitmap("Root/Images/Corrupter/Forms/CMShadowForm");
    ASSERT_NE(rShadow, nullptr);
    EXPECT_EQ(rLevel->GetActivePortrait(), rShadow) << "the portrait stays human";
    // It stays the shadow when the traveller's next turn sets the portrait again.
    ASSERT_TRUE(Command(rLevel, 0));
    EXPECT_EQ(rLevel->GetActivePortrait(), rShadow);
    // Examine Self, from the self menu.
    rLevel->PushSelfMenu();
    rLevel->Update();
    FlexMenu* rSelf = mMaps->GetMenuStackHead();
    ASSERT_NE(rSelf, nullptr);
    FlexButton* rExamine = nullptr;
    for (int i = 0; FlexButton* rButton = rSelf->GetButtonI(i); i++)
        if (!strcmp(rButton->GetName(), "Examine Self")) rExamine = rButton;
    ASSERT_NE(rExamine, nullptr);
    rExamine->Execute();
    EXPECT_TRUE(WrittenStarting("You, dissolved into living shadow")) << NewestLine();

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// A form is worn once: choosing the form the traveller already wears takes no MP and
// says so, and the True Form, the way back, gives the traveller its own portrait and
// words again for nothing.
TEST_F(SampleManorPlay, AFormIsWornOnceAndTheTrueFormLeadsBack)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    BirchBitmap* rShadow = DataLibrary::Fetch()->GetBitmap("Root/Images/Corrupter/Forms/CMShadowForm");
    BirchBitmap* rFlesh = DataLibrary::Fetch()->GetBitmap("Root/Images/RoomGraph/Portraits/Traveller");
    ASSERT_NE(rShadow, nullptr);
    ASSERT_NE(rFlesh, nullptr);
    ASSERT_EQ(CorrupterMenu::xPlayerMP, 30);

    // The transform tab's rows: Shadow Form, then True Form.
    struct FormCase {
        int mRow, mMPAfter;
        const char* mLine;
        BirchBitmap* rPortrait;
        const char* mSelf;
    };
    const FormCase cxForms[] = {
        { 1, 30, "You already wear your true form.", rFlesh, "You, come to see the manor" },
        { 0, 22, "Your body dissolves into living shadow. (-8 MP, 22 MP left)", rShadow,
          "You, dissolved into living shadow" },
        { 0, 22, "You already move as living shadow; there is nothing more to dissolve.", rShadow,
          "You, dissolved into living shadow" },
        { 1, 22, "The shadow lets you go, and you stand in your own flesh again.", rFlesh, "You, come to see the manor" },
    };
    for (const FormCase& rCase : cxForms) {
        ASSERT_TRUE(UntilTravellersTurn(rLevel));
        ClickIn(rLevel, rLevel->GetCorrupterButton());
        ClickIn(rLevel, rMenu->GetTabRect(CorrupterMenu::cxModeTransform));
        ClickAt(rLevel, 30.0f, 80.0f + 20.0f * static_cast<float>(rCase.mRow), 3);
        EXPECT_FALSE(rMenu->IsVisible()) << rCase.mLine;
        EXPECT_EQ(NewestLine(), rCase.mLine);
        EXPECT_EQ(CorrupterMenu::xPlayerMP, rCase.mMPAfter) << rCase.mLine;
        EXPECT_EQ(rLevel->GetActivePortrait(), rCase.rPortrait) << rCase.mLine;
        const char* rSelf = Actor::FetchLastPlayer()->GetDescription();
        EXPECT_EQ(std::string(rSelf ? rSelf : "").rfind(rCase.mSelf, 0), 0u) << rCase.mLine;
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// One Enter is one turn: where the room holds nothing to act on, the wait passes a
// single turn, so a following imp comes one room nearer, the clock moves by one and the
// traveller may act again at once; the log still says there is nothing to do.
TEST_F(SampleManorPlay, AWaitWithNothingToDoPassesOneTurn)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    ASSERT_TRUE(UntilTravellersTurn(rLevel));
    // The rat lies stunned in the cellar, so only the imp moves.
    Actor* rRat = Named("Cellar Rat");
    ASSERT_NE(rRat, nullptr);
    rRat->SetTurnsToRecover(99);
    SummonImp(rLevel);
    Actor* rImp = Named("Imp 1");
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rImp, nullptr);
    ASSERT_NE(rTraveller, nullptr);

    // The imp guards the gatehouse while the traveller walks to the chapel, two rooms off.
    rImp->GetDataList()->AddDataEntryS("sMonsterCommand", "Guard");
    ASSERT_TRUE(Command(rLevel, 2));
    ASSERT_TRUE(Command(rLevel, 2));
    ASSERT_STREQ(rTraveller->GetCurrentRoom()->GetName(), "Chapel");
    ASSERT_STREQ(rImp->GetCurrentRoom()->GetName(), "Gatehouse");
    rImp->GetDataList()->AddDataEntryS("sMonsterCommand", "Follow");

    const std::string tClockBefore = rLevel->GetSystemLine(0);
    const int tNothingBefore = CountStarting("There is nothing here to do.");
    ASSERT_TRUE(Command(rLevel, Actor::cxInstructionSkip));
    EXPECT_STREQ(rImp->GetCurrentRoom()->GetName(), "Courtyard") << "the imp came more than one room for one wait";
    EXPECT_EQ(CountStarting("There is nothing here to do."), tNothingBefore + 1);
    const std::string tClockAfter = rLevel->GetSystemLine(0);
    const int tTurnBefore = std::atoi(tClockBefore.substr(tClockBefore.rfind(' ') + 1).c_str());
    EXPECT_EQ(tClockAfter, "Day 1, turn " + std::to_string(tTurnBefore + 1));

    // The next wait brings it the rest of the way.
    ASSERT_TRUE(Command(rLevel, Actor::cxInstructionSkip));
    EXPECT_STREQ(rImp->GetCurrentRoom()->GetName(), "Chapel");

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The pane shows an examined imp or rat only while it is being looked at: once the
// traveller's turn is spent, or the examined one is gone, the traveller's own picture
// comes back.
TEST_F(SampleManorPlay, AnExaminedPortraitLeavesWithTheTurnOrWithWhatWasExamined)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    ASSERT_TRUE(UntilTravellersTurn(rLevel));
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);
    BirchBitmap* rOwn = rTraveller->GetActiveImage();
    ASSERT_NE(rOwn, nullptr);
    ASSERT_EQ(rLevel->GetActivePortrait(), rOwn);
    SummonImp(rLevel);
    Actor* rImp = Named("Imp 1");
    ASSERT_NE(rImp, nullptr);
    ASSERT_TRUE(UntilTravellersTurn(rLevel));

    // Examined, the imp shows while the traveller looks; a step east spends the turn.
    rLevel->ShowContextMenuAroundActor(rImp);
    ASSERT_TRUE(Choose(rLevel, "Examine"));
    rLevel->Update();
    EXPECT_EQ(rLevel->GetActivePortrait(), rImp->GetActiveImage()) << "the examined imp is not shown";
    Actor::xInstruction = 2;
    mEntities->UpdateTurns();
    ASSERT_FALSE(Actor::xAreControlsEnabled) << "the step did not spend the turn";
    rLevel->Update();
    EXPECT_EQ(rLevel->GetActivePortrait(), rOwn) << "the imp stays in the pane after the turn it was examined in";

    // The rat, examined and then frightened out of the manor by Dread Gaze, leaves the
    // pane with its going, before the turn ends.
    Actor* rRat = Named("Cellar Rat");
    ASSERT_NE(rRat, nullptr);
    CorrupterMenu::xPlayerMP = 30;
    for (int i = 0; i < 12 && rRat->GetCurrentRoom() != rTraveller->GetCurrentRoom(); i++) ASSERT_TRUE(Command(rLevel, 0));
    ASSERT_EQ(rRat->GetCurrentRoom(), rTraveller->GetCurrentRoom());
    rLevel->ShowContextMenuAroundActor(rRat);
    ASSERT_TRUE(Choose(rLevel, "Examine"));
    rLevel->Update();
    ASSERT_EQ(rLevel->GetActivePortrait(), rRat->GetActiveImage());
    for (int i = 0; i < 4 && !Written("Its courage broken, Cellar Rat flees the manor and is gone."); i++) {
        rLevel->ShowContextMenuAroundActor(rRat);
        ASSERT_TRUE(Choose(rLevel, "Dread Gaze (3)"));
    }
    ASSERT_TRUE(Written("Its courage broken, Cellar Rat flees the manor and is gone."));
    ASSERT_TRUE(Actor::xAreControlsEnabled) << "the spell spent the turn";
    rLevel->Update();
    EXPECT_EQ(rLevel->GetActivePortrait(), rOwn) << "the rat stays in the pane after it is gone";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The fog lifts on the fourth turn after the opening text. With the rat put into the
// traveller's room the turn before, the green line says only that the fog has lifted: the
// manor is not called quiet with a foe at hand.
TEST_F(SampleManorPlay, TheFogLiftsWithoutCallingTheManorQuietBesideAFoe)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    for (int i = 0; i < 8 && CountStarting("The fog in the garden thins a little.") < 2; i++) ASSERT_TRUE(Command(rLevel, 0));
    ASSERT_EQ(CountStarting("The fog in the garden thins a little."), 2);
    ASSERT_FALSE(WrittenStarting("The fog has lifted"));
    Actor* rTraveller = Actor::FetchLastPlayer();
    Actor* rRat = static_cast<Actor*>(mEntities->GetEntity("Cellar Rat"));
    ASSERT_NE(rTraveller, nullptr);
    ASSERT_NE(rRat, nullptr);
    ASSERT_NE(rTraveller->GetCurrentRoom(), nullptr);
    const std::string tMove = "EM_PushEntity(\"By ID\", " + std::to_string(rRat->GetID()) +
                              ")\nActor_SetProperty(\"CurrentRoom\", \"" + rTraveller->GetCurrentRoom()->GetName() +
                              "\")\nDL_PopActiveEntity()";
    ASSERT_TRUE(mLua->LoadLuaString(tMove.c_str()));
    mLua->ExecuteLoadedFile();
    ASSERT_EQ(rRat->GetCurrentRoom(), rTraveller->GetCurrentRoom());

    for (int i = 0; i < 8 && !WrittenStarting("The fog has lifted"); i++) ASSERT_TRUE(Command(rLevel, 0));
    ASSERT_EQ(CountStarting("The fog has lifted"), 1);
    ASSERT_EQ(rRat->GetCurrentRoom(), rTraveller->GetCurrentRoom()) << "the rat left before the fog lifted";
    EXPECT_TRUE(Written("The fog has lifted."));
    EXPECT_FALSE(WrittenStarting("The fog has lifted. The manor is quiet."));

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The manor is called quiet only once no foe is left in it: not when the fog lifts as
// the traveller walks to the garden the opening text points to, with the cellar rat
// still about, but after the rat falls, and only once.
TEST_F(SampleManorPlay, TheManorIsCalledQuietOnlyOnceItsFoeIsGone)
{
    ktest::StderrCapture tCapture;
    srand(11);
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    const auto QuietLines = [rLevel]() {
        int tCount = 0;
        for (int i = 0; i < rLevel->GetConsoleLineCount(); i++)
            if (std::string(rLevel->GetConsoleLine(i)).find("The manor is quiet") != std::string::npos) tCount++;
        return tCount;
    };
    PressAndTick(rLevel);
    // East to the courtyard and the chapel, south to the library and the garden.
    for (const int tStep : { 2, 2, 3, 3 }) ASSERT_TRUE(Command(rLevel, tStep));
    ASSERT_TRUE(Written("Entered Garden."));
    for (int i = 0; i < 4 && !WrittenStarting("The fog has lifted"); i++) ASSERT_TRUE(Command(rLevel, 0));
    ASSERT_TRUE(WrittenStarting("The fog has lifted"));
    ASSERT_TRUE(mEntities->GetEntity("Cellar Rat"));
    EXPECT_EQ(QuietLines(), 0) << "the manor is called quiet with the rat about";

    for (int i = 0; i < 60 && !Written("Defeated, Cellar Rat vanishes with a *poof*."); i++) ASSERT_TRUE(Command(rLevel, 0));
    ASSERT_TRUE(Written("Defeated, Cellar Rat vanishes with a *poof*."));
    for (int i = 0; i < 3; i++) ASSERT_TRUE(Command(rLevel, 0));
    EXPECT_EQ(QuietLines(), 1) << "the manor is not called quiet, or called so more than once, once the rat is gone";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Escape closes the corrupter menu from every tab, as its Close button does, and the
// level takes the clicks again: the next one on the menu's button opens it anew.
TEST_F(SampleManorPlay, EscapeClosesTheCorrupterMenuFromEveryTab)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    CorrupterMenu* rMenu = rLevel->GetCorrupterMenu();
    for (const int tTab : { CorrupterMenu::cxModeStatus, CorrupterMenu::cxModeMinions, CorrupterMenu::cxModeSummon,
                            CorrupterMenu::cxModeMagic, CorrupterMenu::cxModeTransform }) {
        ClickIn(rLevel, rLevel->GetCorrupterButton());
        ASSERT_TRUE(rMenu->IsVisible()) << "tab " << tTab;
        ClickIn(rLevel, rMenu->GetTabRect(tTab));
        ASSERT_TRUE(rMenu->IsVisible()) << "tab " << tTab;
        mControls.InformOfPress(SDL_SCANCODE_ESCAPE, -2, -2);
        mControls.Update(true, true);
        rLevel->Update();
        mControls.InformOfRelease(SDL_SCANCODE_ESCAPE, -2, -2);
        mControls.Update(true, true);
        rLevel->Update();
        EXPECT_FALSE(rMenu->IsVisible()) << "Escape left the menu open on tab " << tTab;
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

} // namespace

// The traveller's portrait comes back as the defeated rat goes: once the rat has flashed
// white, its fading silhouette lies over the traveller's picture, and the pane never
// stands empty until the pop-up ends.
TEST_F(SampleManorPlay, TheTravellerShowsAgainAsTheDefeatedRatFades)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    ktest::ValueGuard<bool> tPopUps(MirefellLevel::xAnimateDamage, true);
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    Actor* rTraveller = Actor::FetchLastPlayer();
    Actor* rRat = Named("Cellar Rat");
    ASSERT_NE(rTraveller, nullptr);
    ASSERT_NE(rRat, nullptr);
    for (int i = 0; i < 12 && rRat->GetCurrentRoom() != rTraveller->GetCurrentRoom(); i++) ASSERT_TRUE(Command(rLevel, 0));
    ASSERT_EQ(rRat->GetCurrentRoom(), rTraveller->GetCurrentRoom());
    ASSERT_TRUE(UntilTravellersTurn(rLevel));
    ASSERT_EQ(rLevel->GetActivePortrait(), rTraveller->GetActiveImage());

    // One blow fells the rat: the traveller's accuracy of 3 always meets its defence of 1.
    rRat->SetHealthBypass(1);
    rLevel->ShowContextMenuAroundActor(rRat);
    ASSERT_TRUE(Choose(rLevel, "Attack"));
    ASSERT_TRUE(Written("Defeated, Cellar Rat vanishes with a *poof*."));
    ASSERT_TRUE(rLevel->IsDamageAnimating());

    // The traveller's blue coat in the character pane, every other pixel.
    const auto CoatPixels = [rLevel]() {
        ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });
        int tCoat = 0;
        for (int y = 0; y < 600; y += 2)
            for (int x = 966; x < 1366; x += 2) {
                const ktest::RGB tAt = tPane.At(x, y);
                if (abs(tAt.r - 60) <= 20 && abs(tAt.g - 90) <= 20 && abs(tAt.b - 150) <= 20) tCoat++;
            }
        return tCoat;
    };
    int tFadingTicks = 0;
    for (int i = 0; i < 200 && rLevel->IsDamageAnimating(); i++) {
        rLevel->Update();
        const DamageAnimPack* rPopUp = static_cast<const DamageAnimPack*>(rLevel->GetDamageQueue()->GetHead());
        if (!rPopUp || !rPopUp->mIsKnockout || rPopUp->mTimer < 50 || rPopUp->mTimer % 5 != 0) continue;
        tFadingTicks++;
        EXPECT_GT(CoatPixels(), 250) << "the pane stands empty at tick " << rPopUp->mTimer << " of the rat's fall";
    }
    EXPECT_GT(tFadingTicks, 4) << "the rat's fall was not seen fading";
    EXPECT_FALSE(rLevel->IsDamageAnimating());
    EXPECT_GT(CoatPixels(), 250) << "the traveller is not shown after the pop-up";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// With the rat beside a traveller too winded to run, every direction key, toward an
// open way or a wall, spends the turn and the console says, in a red that reads, why
// the flight failed.
TEST_F(SampleManorPlay, AFailedFlightSaysItNeedsStamina)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    ASSERT_TRUE(UntilTravellersTurn(rLevel));
    Actor* rTraveller = Actor::FetchLastPlayer();
    Actor* rRat = Named("Cellar Rat");
    ASSERT_NE(rTraveller, nullptr);
    ASSERT_NE(rRat, nullptr);
    MirefellRoom* rRoom = rTraveller->GetCurrentRoom();
    ASSERT_NE(rRoom, nullptr);
    const std::string tMove = "EM_PushEntity(\"By ID\", " + std::to_string(rRat->GetID()) +
                              ")\nActor_SetProperty(\"CurrentRoom\", \"" + rRoom->GetName() +
                              "\")\nDL_PopActiveEntity()";
    ASSERT_TRUE(mLua->LoadLuaString(tMove.c_str()));
    mLua->ExecuteLoadedFile();
    ASSERT_EQ(rRat->GetCurrentRoom(), rRoom);

    int tOpen = -1;
    int tClosed = -1;
    for (int d = 0; d < MirefellRoom::cxDirections; d++) {
        if (rRoom->GetConnection(d) && tOpen < 0) tOpen = d;
        if (!rRoom->GetConnection(d) && tClosed < 0) tClosed = d;
    }
    ASSERT_GE(tOpen, 0);
    ASSERT_GE(tClosed, 0);
    const std::string tWhy = "You try to flee, but can't! Running away takes 3 stamina and you have 0.";
    for (int tDirection : { tOpen, tClosed }) {
        SCOPED_TRACE(tDirection);
        rRat->SetTurnsToRecover(0);
        rTraveller->SetStamina(0);
        const std::string tClockBefore = rLevel->GetSystemLine(0);
        const int tBefore = CountStarting(tWhy);
        ASSERT_TRUE(Command(rLevel, tDirection + 1));
        EXPECT_EQ(rTraveller->GetCurrentRoom(), rRoom);
        EXPECT_NE(rLevel->GetSystemLine(0), tClockBefore) << "the failed flight did not spend the turn";
        EXPECT_EQ(CountStarting(tWhy), tBefore + 1);
    }

    // The red of the line reads clearly against the pane under it.
    const auto tLight = [](const ktest::Pixel& pPixel) {
        const auto tLinear = [](int pChannel) {
            const double tValue = pChannel / 255.0;
            return tValue <= 0.04045 ? tValue / 12.92 : std::pow((tValue + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * tLinear(pPixel.r) + 0.7152 * tLinear(pPixel.g) + 0.0722 * tLinear(pPixel.b);
    };
    ktest::Pixel tGround;
    double tRedInk = -1.0;
    {
        ktest::CanvasScope tCanvas;
        glTranslatef(0.0f, -(368.0f + 400.0f - static_cast<float>(ktest::cxCanvasSide)), 0.0f);
        rLevel->RenderConsolePane();
        const ktest::Readback tPixels;
        // The pane's fill is its commonest colour.
        std::map<int, int> tCounts;
        for (int y = 0; y < ktest::cxCanvasSide; y++)
            for (int x = 0; x < ktest::cxCanvasSide; x++) {
                const ktest::Pixel tAt = tPixels.At(x, y);
                tCounts[(tAt.r << 16) | (tAt.g << 8) | tAt.b]++;
                if (tAt.r > 2 * tAt.g + 20 && tAt.r > 2 * tAt.b + 20) tRedInk = std::max(tRedInk, tLight(tAt));
            }
        const auto tCommonest = std::max_element(tCounts.begin(), tCounts.end(),
                                                 [](const auto& a, const auto& b) { return a.second < b.second; });
        tGround = ktest::Pixel{ tCommonest->first >> 16, (tCommonest->first >> 8) & 255, tCommonest->first & 255 };
    }
    ASSERT_GE(tRedInk, 0.0) << "no red line in the pane";
    const double tGroundLight = tLight(tGround);
    const double tContrast =
        (std::max(tRedInk, tGroundLight) + 0.05) / (std::min(tRedInk, tGroundLight) + 0.05);
    EXPECT_GE(tContrast, 4.5) << "the red line fades into the pane";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// While a hit on the traveller plays, the picture stays in the portrait's space: the
// "Inventory" and "Open Self-Menu" rows and the item rows under them look as they do at rest.
TEST_F(SampleManorPlay, AHitPopUpLeavesTheInventoryRowsClear)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    PressAndTick(rLevel);
    Actor* rTraveller = Actor::FetchLastPlayer();
    ASSERT_NE(rTraveller, nullptr);
    rTraveller->ReceiveClonedItem("Herb");
    rLevel->Update();
    ASSERT_FALSE(rLevel->IsDamageAnimating());

    // From the "Inventory" line to the pane's bottom border.
    const int tRowsTop = static_cast<int>(600.0f - 85.0f + 15.0f - rLevel->GetInventoryLineCount() * rLevel->GetLineHeight());
    const auto tRows = [&]() {
        std::vector<ktest::RGB> tPixels;
        ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });
        for (int y = tRowsTop; y < 597; y++)
            for (int x = 969; x < 1363; x++) tPixels.push_back(tPane.At(x, y));
        return tPixels;
    };
    const std::vector<ktest::RGB> tAtRest = tRows();

    MirefellLevel::xAnimateDamage = true;
    rLevel->BeginDamageAnimation(rTraveller, 4, 0);
    ASSERT_TRUE(rLevel->IsDamageAnimating());
    for (int tTick = 0; tTick < 34; tTick++) {
        rLevel->UpdateDamageAnimation();
        if (MirefellLevel::IsDamageBlinking(tTick + 1, 4, 0)) continue;
        SCOPED_TRACE(tTick + 1);
        const std::vector<ktest::RGB> tNow = tRows();
        int tChanged = 0;
        for (size_t i = 0; i < tNow.size(); i++)
            if (abs(tNow[i].r - tAtRest[i].r) > 8 || abs(tNow[i].g - tAtRest[i].g) > 8 || abs(tNow[i].b - tAtRest[i].b) > 8)
                tChanged++;
        EXPECT_EQ(tChanged, 0) << "the pop-up's picture covers the inventory rows";
        if (tChanged) break;
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}
