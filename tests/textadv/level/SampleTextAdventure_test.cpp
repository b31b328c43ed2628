// The sample text adventure as a player meets it: chosen on the main menu, it opens
// its title, where "New Game" and "Start Game" start it; it loads
// its skin from its archive, opens with a page and a wait for a key, answers look,
// n and s, changes the portrait on the hilltop and saves each move.
#include "textadv/screens/SampleTextFixture.h"

#include "menus/entry/StringEntry.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/TypingCombat.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The shared sample set-up; the test starts the sample from the main menu's entry.
class SampleTextAdventure : public ktest::SampleTextScreens
{
protected:
    FlexMenu* Populate()
    {
        FlexMenu* tMenu = new FlexMenu();
        mMaps->PushMenuStack(tMenu);
        mLua->PushExecPop(tMenu, "Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
        Tick();
        return tMenu;
    }
};

TEST_F(SampleTextAdventure, TheMainMenuStartsAWalkUpTheHill)
{
    FlexMenu* rMenu = Populate();
    int tSlot = -1;
    for (int i = 0; FlexButton* rButton = rMenu->GetButtonI(i); i++) {
        if (!strcmp(rButton->GetName(), "Text Adventure")) tSlot = i;
    }
    ASSERT_GE(tSlot, 0);
    Key(40);
    Tick();
    MouseOnButton(rMenu, tSlot);
    Tick();
    Click();
    Tick();
    Tick();
    EXPECT_EQ(mMaps->GetMenuStackHead(), nullptr);

    // The title: "New Game", then "Start Game". Unbuilt fonts measure entries 1 pixel wide.
    ASSERT_NE(HollowRegentTitle::Fetch(), nullptr);
    for (int tEntry : { 0, 1 }) {
        for (int i = 0; i < 45; i++) Tick();
        MouseTo(65.0f, 160.0f + 40.0f * tEntry);
        Click();
        Tick();
    }
    for (int i = 0; i < HollowRegentTitle::cxFadeTicks + 1; i++) Tick();

    TextLevel* rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_TRUE(rLevel->IsSkinComplete());
    BirchBitmap* rWanderer = rLevel->GetDefaultLayer(0);
    EXPECT_NE(rWanderer, nullptr);
    EXPECT_STREQ(rLevel->GetDefaultCaption(), "Wanderer");

    // The opening page waits for a key.
    for (int i = 0; i < 3; i++) Tick();
    EXPECT_FALSE(rLevel->CanRunInstructions());
    EXPECT_EQ(rLevel->GetTextLog()->GetListSize(), 1);
    Key(SDL_SCANCODE_X);
    Tick();
    Tick();
    EXPECT_EQ(NewestLine(), "Type look, n, s, e, w or fight, or help for every command.");
    EXPECT_STREQ(rLevel->GetCommandEntry()->GetString(), "");

    Type("look");
    EXPECT_EQ(NewestLine(), "A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.");
    Type("n");
    EXPECT_EQ(NewestLine(), "You climb the path to the hilltop.");
    EXPECT_STREQ(rLevel->GetCurrentCaption(), "Owl");
    EXPECT_NE(rLevel->GetCurrentLayer(0), nullptr);
    EXPECT_NE(rLevel->GetCurrentLayer(0), rWanderer);
    EXPECT_TRUE(TextLevel::SaveFileExists(cxSavePath));
    Type("s");
    EXPECT_EQ(NewestLine(), "You walk back down to the meadow.");
    EXPECT_EQ(rLevel->GetCurrentLayer(0), nullptr);

    // The save holds the last move.
    ASSERT_TRUE(Run("gzTextVar.sRoom = 'Nowhere'\nTL_Load('Saves/TextAdventure.tls')"));
    ASSERT_TRUE(Run("gRoom = gzTextVar.sRoom\ngMoves = gzTextVar.iMoves"));
    EXPECT_EQ(LuaGlobal("gRoom"), "Meadow");
    EXPECT_EQ(LuaGlobal("gMoves"), "2");
}

TEST_F(SampleTextAdventure, FightIsATypingDuelWithTwoEnemies)
{
    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Launch.lua')"));
    TextLevel* rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Tick();
    Key(SDL_SCANCODE_X);
    Tick();
    Tick();

    // Lost: the defeat script rests the wanderer.
    Type("fight");
    BeginFight();
    ASSERT_TRUE(rLevel->IsCombatActive());
    TypingCombat* rCombat = rLevel->GetTypingCombatHandler();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_NE(static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetElementBySlot(i))->rImage, nullptr);
    }
    EXPECT_EQ(rCombat->GetAttackPool()->GetListSize(), 10);
    EXPECT_EQ(rCombat->GetDefendPool()->GetListSize(), 10);
    EXPECT_NE(rCombat->GetPlayerPortrait(), nullptr);
    EXPECT_EQ(rCombat->GetChoices()->GetListSize(), 5);
    rCombat->SetPlayerStats(0, 20, 5, 3, 7, nullptr);
    for (int i = 0; i < 400 && rLevel->IsCombatActive(); i++) Tick();
    ASSERT_FALSE(rLevel->IsCombatActive());
    Tick();
    EXPECT_EQ(NewestLine(), "You are beaten, and wake later in the long grass, rested.");
    EXPECT_EQ(rLevel->GetPlayerHP(), 20);

    // Won: the victory script keeps the hit points the fight left.
    Type("fight");
    BeginFight();
    ASSERT_TRUE(rLevel->IsCombatActive());
    ASSERT_EQ(rLevel->GetTypingCombatHandler(), rCombat);
    rCombat->SetPlayerStats(13, 20, 5, 3, 7, nullptr);
    rCombat->GetEnemies()->ClearList();
    for (int i = 0; i < 400 && rLevel->IsCombatActive(); i++) Tick();
    ASSERT_FALSE(rLevel->IsCombatActive());
    Tick();
    EXPECT_EQ(NewestLine(), "The slime and the bat are beaten. You have 13 hit points left.");
    EXPECT_EQ(rLevel->GetPlayerHP(), 13);
}

} // namespace
