// The sample's victory screen, played from the main menu: what the fight won stays
// readable once it is counted in, the cards, the loot and the doctor bag say in words
// what the fight brought, and the loot wears the colours the pause menu gives it.
#include "adventure/combat/SampleCombatTextFixture.h"
#include "adventure/inventory/AdventureInventory.h"

#include <array>

namespace {

using ktest::SampleCombatText;

// The share of a text's ink, drawn alone in pFont at (pX, pY), that the screen shows bright.
float ShownShare(const ktest::CanvasReadback& pScreen, BirchFont* pFont, float pX, float pY, int pFlags, const char* pText)
{
    const ktest::CanvasReadback tAlone([&] { pFont->DrawText(pX, pY, pFlags, 1.0f, pText); });
    const auto tGlyphs = ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel);
    return tGlyphs.empty() ? 0.0f : ktest::ShareStillBright(pScreen, tGlyphs, ktest::cxGlyphLevel);
}

// Each card says how much experience its member wins, the amount the member's total then
// rises by, and "Level up!" for a member the win lifts past a level: here Zev, new, levels
// and Radavidovi, well into her level, does not.
TEST_F(SampleCombatText, TheVictoryCardsShowTheExperienceWonAndALevelUp)
{
    AdventureCombatEntity* rMembers[2] = {};
    int32_t tBefore[2] = {};
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        rMembers[0] = Combat()->GetMemberInSlot(0);
        rMembers[1] = Combat()->GetMemberInSlot(1);
        ASSERT_TRUE(rMembers[0] && rMembers[1]);
        ASSERT_STREQ(rMembers[0]->GetName(), "Zev");
        rMembers[1]->GainXP(AdventureCombatEntity::ComputeXPNeededForLevel(2) - rMembers[1]->GetXP());
        for (int i = 0; i < 2; i++) tBefore[i] = rMembers[i]->GetXP();
        ASSERT_NO_FATAL_FAILURE(WinToTheCountedVictory());
    }
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    ASSERT_NE(rHeader, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    const int tLevelBefore[2] = { rMembers[0]->GetLevel(), rMembers[1]->GetLevel() };
    for (int i = 0; i < 30 && InCombat(); i++) Tap(SDL_SCANCODE_Z);
    ASSERT_FALSE(InCombat());

    const bool tLevels[2] = { true, false };
    for (int i = 0; i < 2; i++) {
        const char* rName = rMembers[i]->GetName();
        ASSERT_EQ(rMembers[i]->GetLevel() > tLevelBefore[i], tLevels[i]) << rName;
        const int tWon = rMembers[i]->GetXP() - tBefore[i];
        ASSERT_GT(tWon, 0);
        char tLine[32];
        snprintf(tLine, sizeof(tLine), "+%i Exp", tWon);
        // Cards rest 512 pixels left of where they are drawn, one under another.
        const float tX = 712.0f + 171.0f;
        const float tY = 144.0f * static_cast<float>(i);
        EXPECT_GT(ShownShare(tScreen, rHeader, tX, 150.0f + tY, 8, tLine), 0.95f) << rName << "'s card does not say " << tLine;
        const float tLevelUp = ShownShare(tScreen, rHeader, tX, 185.0f + tY, 8, "Level up!");
        if (tLevels[i]) EXPECT_GT(tLevelUp, 0.95f) << rName << "'s card does not say \"Level up!\"";
        else EXPECT_LT(tLevelUp, 0.5f) << rName << "'s card says \"Level up!\" without one";
    }
}

// Once the victory screen has counted the platina into the total, the amount the fight
// won is still written under it.
TEST_F(SampleCombatText, TheVictoryKeepsThePlatinaWonReadableOnceCounted)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NO_FATAL_FAILURE(WinToTheCountedVictory());
    }
    const int tWon = Combat()->GetPlatinaEarned();
    ASSERT_GT(tWon, 0);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Combat Description");
    ASSERT_NE(rFont, nullptr);
    char tLine[64];
    snprintf(tLine, sizeof(tLine), "+%i won in this battle", tWon);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    const ktest::CanvasReadback tAlone([&] { rFont->DrawText(451.0f, 298.0f, 24, 1.0f, tLine); });
    const auto tGlyphs = ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel);
    ASSERT_FALSE(tGlyphs.empty());
    EXPECT_GT(ktest::ShareStillBright(tScreen, tGlyphs, ktest::cxGlyphLevel), 0.95f) << "\"" << tLine << "\" is not under the total";
}

// The loot list says "None" when the fight dropped nothing.
TEST_F(SampleCombatText, TheVictoryLootSaysNoneWhenNothingDropped)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            static_cast<AdventureCombatEntity*>(rEntry->rData)->GetDropList()->ClearList();
        }
        ASSERT_NO_FATAL_FAILURE(WinToTheCountedVictory());
    }
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Combat Description");
    ASSERT_NE(rFont, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    EXPECT_GT(ShownShare(tScreen, rFont, 451.0f, 392.0f, 8, "None"), 0.95f) << "the empty loot list does not say \"None\"";
}

// Beside the doctor-bag gauge the victory says in words what the win put in the bag, the
// charges the bag then holds more, and what the charges are for: here the bag was empty.
TEST_F(SampleCombatText, TheVictorySaysWhatTheDoctorBagGotAndWhatItIsFor)
{
    AdventureInventory* rInventory = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        rInventory = AdventureInventory::Fetch();
        ASSERT_NE(rInventory, nullptr);
        rInventory->SetDoctorBagCharges(0);
        ASSERT_NO_FATAL_FAILURE(WinToTheCountedVictory());
    }
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Combat Description");
    ASSERT_NE(rFont, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    const int tRounds = Combat()->GetRoundNumber();
    ASSERT_GE(tRounds, 1);
    for (int i = 0; i < 30 && InCombat(); i++) Tap(SDL_SCANCODE_Z);
    ASSERT_FALSE(InCombat());
    const int tGot = rInventory->GetDoctorBagCharges();
    ASSERT_GT(tGot, 0);
    // Only foes beaten within four rounds fill the bag, which a longer win says.
    char tHappened[64];
    if (tRounds <= 4) snprintf(tHappened, sizeof(tHappened), "Won in %i round%s: +%i charges.", tRounds, tRounds == 1 ? "" : "s", tGot);
    else snprintf(tHappened, sizeof(tHappened), "Won in %i rounds: +%i for foes beaten by round 4.", tRounds, tGot);
    const char* const cxFor = "Its charges heal the party outside fights (pause menu).";
    EXPECT_GT(ShownShare(tScreen, rFont, 862.0f, 684.0f, 0, tHappened), 0.95f) << "the bag's line does not say " << tHappened;
    EXPECT_GT(ShownShare(tScreen, rFont, 862.0f, 706.0f, 0, cxFor), 0.95f) << "the bag's line does not say what it is for";
    // Both lines end inside the canvas, clear of its right edge.
    for (const char* rLine : { static_cast<const char*>(tHappened), cxFor }) {
        EXPECT_LT(862.0f + static_cast<float>(rFont->GetTextWidth(rLine)), 1356.0f) << rLine;
    }
}

// Once it has counted everything in, the victory screen names the key bound to go on, and
// that key closes it.
TEST_F(SampleCombatText, TheVictoryNamesTheKeyThatGoesOn)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NO_FATAL_FAILURE(WinToTheCountedVictory());
    }
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    ASSERT_NE(rHeader, nullptr);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    const std::string tHint = std::string("Press ") + ControlManager::KeyLabel("Activate") + " to continue";
    EXPECT_GT(ShownShare(tScreen, rHeader, 683.0f, 735.0f, 8, tHint.c_str()), 0.95f) << "the screen does not say \"" << tHint << "\"";
    const SDL_Scancode tKey = SDL_GetScancodeFromName(ControlManager::KeyLabel("Activate"));
    ASSERT_NE(tKey, SDL_SCANCODE_UNKNOWN);
    Tap(tKey);
    for (int i = 0; i < 300 && InCombat(); i++) Tick();
    EXPECT_FALSE(InCombat()) << "the key named does not close the screen";
}

// A key pressed while the victory still counts the experience and the platina in does not
// close it: the screen shows everything counted at once, the platina won and the key to
// go on, and only the next press closes it.
TEST_F(SampleCombatText, AKeyDuringTheVictorysCountShowsItAllBeforeClosing)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        for (int tTurns = 0; tTurns < 60 && WaitForPlayer(); tTurns++) AttackTheFirstTarget();
        ASSERT_TRUE(Combat()->IsCombatEnding() && Combat()->IsVictory());
        for (int i = 0; i < 3000 && InCombat() && Combat()->GetEndingStage() < 7; i++) Tick();
        ASSERT_EQ(Combat()->GetEndingStage(), 7);
        Tick(10);
    }
    const SDL_Scancode tKey = SDL_GetScancodeFromName(ControlManager::KeyLabel("Activate"));
    ASSERT_NE(tKey, SDL_SCANCODE_UNKNOWN);
    Tap(tKey);
    Tick(20);
    ASSERT_TRUE(InCombat()) << "a key during the count closed the victory";
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Combat Description");
    ASSERT_TRUE(rHeader && rFont);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    char tWon[64];
    snprintf(tWon, sizeof(tWon), "+%i won in this battle", Combat()->GetPlatinaEarned());
    EXPECT_GT(ShownShare(tScreen, rFont, 451.0f, 298.0f, 24, tWon), 0.95f) << "\"" << tWon << "\" is not shown after the key";
    const std::string tHint = std::string("Press ") + ControlManager::KeyLabel("Activate") + " to continue";
    EXPECT_GT(ShownShare(tScreen, rHeader, 683.0f, 735.0f, 8, tHint.c_str()), 0.95f) << "the count is not finished after the key";
    Tap(tKey);
    for (int i = 0; i < 300 && InCombat(); i++) Tick();
    EXPECT_FALSE(InCombat()) << "the key after the count does not close the screen";
}

// A key pressed to hurry the count just as the count ends by itself does not close the
// screen: for a moment keys do nothing and no key is named, then the named key closes it.
TEST_F(SampleCombatText, AKeyJustAsTheCountEndsLeavesTheWinningsShown)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NO_FATAL_FAILURE(WinToTheCountsEnd());
    }
    const SDL_Scancode tKey = SDL_GetScancodeFromName(ControlManager::KeyLabel("Activate"));
    ASSERT_NE(tKey, SDL_SCANCODE_UNKNOWN);
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Combat Description");
    ASSERT_TRUE(rHeader && rFont);
    const std::string tHint = std::string("Press ") + ControlManager::KeyLabel("Activate") + " to continue";
    char tWon[64];
    snprintf(tWon, sizeof(tWon), "+%i won in this battle", Combat()->GetPlatinaEarned());
    // Keys in the ticks straight after the count ends.
    for (int i = 0; i < 3; i++) Tap(tKey);
    ASSERT_TRUE(InCombat()) << "a key just as the count ended closed the victory";
    ASSERT_EQ(Combat()->GetEndingStage(), 10);
    {
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        EXPECT_GT(ShownShare(tScreen, rFont, 451.0f, 298.0f, 24, tWon), 0.95f) << "\"" << tWon << "\" is not shown";
        EXPECT_LT(ShownShare(tScreen, rHeader, 683.0f, 735.0f, 8, tHint.c_str()), 0.5f) << "a key is named while keys do nothing";
    }
    Tick(30);
    {
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        EXPECT_GT(ShownShare(tScreen, rHeader, 683.0f, 735.0f, 8, tHint.c_str()), 0.95f) << "the key to go on is not named";
    }
    Tap(tKey);
    for (int i = 0; i < 300 && InCombat(); i++) Tick();
    EXPECT_FALSE(InCombat()) << "the named key does not close the screen";
}

// A crafting material that a fight drops shows in the victory's loot in the colour its
// symbol has in the pause menu.
TEST_F(SampleCombatText, TheLootsFlakesWearTheirPauseMenuColour)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_NE(BootToNewGame(), nullptr);
    }
    struct Case
    {
        const char* mPath;
        std::array<int, 3> mColour;
    };
    Case tCases[] = {
        { "Root/Images/AdventureUI/Items/AdamantiteFlakes", {} },
        { "Root/Images/AdventureUI/Symbols22/AdmFlakes", {} },
    };
    for (Case& rCase : tCases) {
        BirchBitmap* rImage = DataLibrary::Fetch()->GetBitmap(rCase.mPath);
        ASSERT_NE(rImage, nullptr) << rCase.mPath;
        // The middle of the picture, clear of its rim.
        const float tW = static_cast<float>(rImage->GetWidth());
        const float tH = static_cast<float>(rImage->GetHeight());
        const ktest::CanvasReadback tAlone([&] { rImage->Draw(100.0f - static_cast<float>(rImage->GetXOffset()), 100.0f - static_cast<float>(rImage->GetYOffset())); });
        ASSERT_TRUE(tAlone.IsRead());
        const std::vector<uint8_t> tMiddle = tAlone.Region(100.0f + tW * 0.4f, 100.0f + tH * 0.4f, 100.0f + tW * 0.6f, 100.0f + tH * 0.6f);
        ASSERT_GE(tMiddle.size(), 3u);
        for (int c = 0; c < 3; c++) rCase.mColour[c] = tMiddle[c];
    }
    for (int c = 0; c < 3; c++) EXPECT_NEAR(tCases[0].mColour[c], tCases[1].mColour[c], 8) << "channel " << c;
}

} // namespace
