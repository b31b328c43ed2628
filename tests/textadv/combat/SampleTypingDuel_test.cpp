// The sample text adventure's typing duel as a player meets it: "fight" typed on the
// meadow, a word typed in the real tick until the turn's time runs out, and the
// results panel read back from the drawn canvas in the faces the sample builds.
#include "textadv/screens/SampleTextFixture.h"

#include "core/base/BirchLinkedList.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/TypingCombat.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SampleTypingDuel : public ktest::SampleTextScreens
{
protected:
    void RegisterLevelFonts() override
    {
        mLibrary->RegisterFont("Plain Text", new BirchFont(), "None");
        RegisterSampleLevelFonts();
        // The duel's faces as the sample's start-up names them.
        ASSERT_TRUE(Run("Font_SetProperty('Add Alias', 'Sans 24', 'Typing Combat Header')\n"
                        "Font_SetProperty('Add Alias', 'Sans 16', 'Typing Combat Medium')\n"
                        "Font_SetProperty('Add Alias', 'Sans 16', 'Typing Combat Command')"));
    }
    // The faces the results panel writes in: its heading's and its lines'.
    void ResultsFonts(BirchFont*& pHeader, BirchFont*& pCommand)
    {
        pHeader = mLibrary->GetFont("Typing Combat Header");
        pCommand = mLibrary->GetFont("Typing Combat Command");
        ASSERT_NE(pHeader, nullptr);
        ASSERT_NE(pCommand, nullptr);
    }
    // A word of the ring typed letter by letter, one tick each.
    void TypeOnTheRing(const std::string& pWord)
    {
        for (char tChar : pWord) {
            Key(SDL_SCANCODE_A + (tChar - 'a'));
            Tick();
        }
    }
    // The opening, then the phase banner, until the ring of the turn stands open.
    void UntilTheRing(TypingCombat* pCombat)
    {
        for (int i = 0; i < 600 && (pCombat->GetPreTurnTimer() < 90 || pCombat->IsResultsRunning()); i++) Tick();
        Ticks(TypingCombat::cxRingOpenTicks + 1);
    }
    // The duel opened from a fresh game by "fight", in the light or dark look, its
    // pictures and fonts found and its first ring of words up; null when it did not open.
    // A fresh ring up and nothing typed on it yet: the player types its first word, as
    // soon as the ring has opened. False, and nothing done, at any other time.
    bool TypeOnAFreshRing(TypingCombat* pCombat)
    {
        if (pCombat->GetCombatState() != TypingCombat::cxStateRunning || pCombat->GetPreTurnTimer() < 90 ||
            pCombat->IsResultsRunning() || pCombat->GetCompleted()->GetListSize() != 0 || pCombat->GetSelectedWord() != -1 ||
            pCombat->GetTurnTimer() != 0) {
            return false;
        }
        Ticks(TypingCombat::cxRingOpenTicks + 1);
        TypeOnTheRing(pCombat->GetChoices()->GetNameOfElementBySlot(0));
        return true;
    }
    // A fresh game's duel opened by "fight" in the light look, the wanderer down to one
    // hit point: the next blow loses it.
    void OpenTheDuelAtOneHitPoint(TextLevel*& pLevel, TypingCombat*& pCombat)
    {
        TextLevel* rLevel = Launch();
        ASSERT_NE(rLevel, nullptr);
        rLevel->SetDarkMode(false);
        ASSERT_TRUE(Run("TL_SetProperty('Set Player Stats', 1, 20, 5, 3, 'Root/Images/TxtAdv/Portraits/Wanderer')"));
        Type("fight");
        BeginFight();
        TypingCombat* rCombat = rLevel->GetTypingCombatHandler();
        ASSERT_NE(rCombat, nullptr);
        ASSERT_TRUE(rCombat->AreResourcesReady());
        pLevel = rLevel;
        pCombat = rCombat;
    }
    // The portrait pane's "HP: a / b" line, at its top left, drawn afresh.
    static std::vector<int> PortraitHPLine(ktest::PieceReader& pFrame)
    {
        pFrame.Redraw();
        std::vector<int> tLine;
        for (int y = 0; y < 26; y++) {
            for (int x = 985; x < 1110; x++) {
                const ktest::RGB tAt = pFrame.At(x, y);
                tLine.push_back(tAt.r + tAt.g + tAt.b);
            }
        }
        return tLine;
    }
    TypingCombat* OpenTheDuel(bool pDark)
    {
        TextLevel* rLevel = Launch();
        if (!rLevel) return nullptr;
        rLevel->SetDarkMode(pDark);
        Type("fight");
        BeginFight();
        TypingCombat* rCombat = rLevel->GetTypingCombatHandler();
        if (!rCombat || !rCombat->AreResourcesReady()) return nullptr;
        UntilTheRing(rCombat);
        return rCombat;
    }

    ktest::ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
};

// The results panel stands mid-field, clear of the player's portrait and of the foes,
// and hides the play field: under and between its letters lies only the panel's own
// dark fill, and the letters stand out against it.
TEST_F(SampleTypingDuel, TheResultsPanelHidesThePlayFieldBehindItsText)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    rLevel->SetDarkMode(false);
    Type("fight");
    BeginFight();
    ASSERT_TRUE(rLevel->IsCombatActive());
    TypingCombat* rCombat = rLevel->GetTypingCombatHandler();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_TRUE(rCombat->AreResourcesReady());
    // The opening and the phase banner, then the first word of the ring.
    for (int i = 0; i < 600 && (rCombat->GetPreTurnTimer() < 90 || rCombat->IsResultsRunning()); i++) Tick();
    ASSERT_TRUE(rCombat->IsAttackPhase());
    ASSERT_GT(rCombat->GetChoices()->GetListSize(), 0);
    TypeOnTheRing(rCombat->GetChoices()->GetNameOfElementBySlot(0));
    for (int i = 0; i < 2000 && !rCombat->IsResultsRunning(); i++) Tick();
    ASSERT_TRUE(rCombat->IsResultsRunning());
    // Every line shown, the bonus and the total with them.
    for (int i = 0; i < 90; i++) Tick();
    ASSERT_TRUE(rCombat->IsResultsRunning());

    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    auto Sum = [&](int pX, int pY) {
        const ktest::RGB tAt = tFrame.At(pX, pY);
        return tAt.r + tAt.g + tAt.b;
    };
    // The panel as drawn: its light frame found left, right and below from a point
    // under its heading, mid-field.
    const int tMidX = static_cast<int>((TypingCombat::cxPlayerX + TypingCombat::cxEnemyX) / 2.0f);
    const int tMidY = 240;
    int tLeft = tMidX, tRight = tMidX;
    while (tLeft > 0 && Sum(tLeft, tMidY) < 500) tLeft--;
    while (tRight < 1365 && Sum(tRight, tMidY) < 500) tRight++;
    // Down the margin left of the letters.
    int tBottom = tMidY;
    while (tBottom < 767 && Sum(tLeft + 8, tBottom) < 500) tBottom++;
    ASSERT_GT(tLeft, 0) << "no panel";
    ASSERT_LT(tBottom, 767) << "no panel";
    // The letters of the results stand out light in it.
    int tLetters = 0;
    for (int y = 175; y < tBottom - 4; y++)
        for (int x = tLeft + 4; x < tRight - 4; x++) tLetters += Sum(x, y) > 500 ? 1 : 0;
    EXPECT_GT(tLetters, 300) << "no results written";

    // Clear of the portrait on its left and of the first foe on its right.
    BirchBitmap* rPortrait = rCombat->GetPlayerPortrait();
    ASSERT_NE(rPortrait, nullptr);
    EXPECT_GT(static_cast<float>(tLeft), TypingCombat::cxPlayerX + rPortrait->GetTrueWidth() / 2.0f)
        << "the panel covers the player's portrait";
    const CombatEnemyPack* rFoe = static_cast<const CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
    ASSERT_NE(rFoe, nullptr);
    ASSERT_NE(rFoe->rImage, nullptr);
    EXPECT_LT(static_cast<float>(tRight), TypingCombat::cxEnemyX - rFoe->rImage->GetTrueWidth() / 2.0f)
        << "the panel covers the foe";
    // Below the last line, inside the frame, the panel's own dark fill.
    const ktest::RGB tOverField = tFrame.At(tLeft + 8, tBottom - 10);
    EXPECT_LT(tOverField.r + tOverField.g + tOverField.b, 3 * 60) << "the panel's fill is not dark";
}

// Words typed one after another at typing pace, a key every 150 ms with no pause
// between words, all count: neither one key a tick nor, as a slow frame delivers
// them, two keys in one tick loses the first letters of the next word.
TEST_F(SampleTypingDuel, WordsTypedBackToBackAtTypingSpeedAllCount)
{
    for (const int tKeysPerTick : { 1, 2 }) {
        SCOPED_TRACE(std::to_string(tKeysPerTick) + " keys a tick");
        TypingCombat* rCombat = OpenTheDuel(false);
        ASSERT_NE(rCombat, nullptr);
        ASSERT_GE(rCombat->GetChoices()->GetListSize(), 3);
        std::vector<std::string> tWords;
        std::string tKeys;
        for (int k = 0; k < 3; k++) {
            tWords.push_back(rCombat->GetChoices()->GetNameOfElementBySlot(k));
            tKeys += tWords.back();
        }
        for (size_t i = 0; i < tKeys.size(); i++) {
            Key(SDL_SCANCODE_A + (tKeys[i] - 'a'));
            if ((i + 1) % tKeysPerTick == 0 || i + 1 == tKeys.size()) Ticks(9 * tKeysPerTick);
        }
        ASSERT_FALSE(rCombat->IsResultsRunning()) << "the turn ran out while typing";
        std::vector<std::string> tCompleted;
        for (BirchLinkedListEntry* rEntry = rCombat->GetCompleted()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tCompleted.push_back(rEntry->rName);
        }
        EXPECT_EQ(tCompleted, tWords);
    }
}

// The hit points of the wanderer and of both foes stand in a row of their own under
// the timer bar, and no ring the duel lays out, attacking or defending, reaches it.
TEST_F(SampleTypingDuel, TheHitPointsStayClearOfEveryWordRing)
{
    TypingCombat* rCombat = OpenTheDuel(false);
    ASSERT_NE(rCombat, nullptr);

    // The white letters of each combatant's hit points, in the rows under the bar.
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    for (const float tColumn : { TypingCombat::cxPlayerX, rCombat->ComputeEnemyColumnX(0), rCombat->ComputeEnemyColumnX(1) }) {
        int tInk = 0;
        for (int y = 609; y < 660; y++) {
            for (int x = static_cast<int>(tColumn) - 70; x < static_cast<int>(tColumn) + 70; x++) {
                const ktest::RGB tAt = tFrame.At(x, y);
                tInk += tAt.r > 235 && tAt.g > 235 && tAt.b > 235 ? 1 : 0;
            }
        }
        EXPECT_GT(tInk, 40) << "no hit points under the bar at x " << tColumn;
    }
    // Every card of every ring ends above the bar.
    for (const bool tAttack : { true, false }) {
        for (const unsigned tSeed : { 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u }) {
            SCOPED_TRACE(std::string(tAttack ? "attack" : "defend") + " ring " + std::to_string(tSeed));
            srand(tSeed);
            if (tAttack) rCombat->BeginPlayerAttackTurn();
            else rCombat->BeginPlayerDefendTurn();
            UntilTheRing(rCombat);
            ASSERT_TRUE(TextLevel::Fetch()->IsCombatActive());
            for (int k = 0; k < rCombat->GetChoices()->GetListSize(); k++) {
                EXPECT_LT(rCombat->ComputeAnchorY(k) + 27.0f, 576.0f) << rCombat->GetChoices()->GetNameOfElementBySlot(k);
            }
        }
    }
}

// The bat waiting behind the slime is seen whole beside every ring of attack words that
// stands around the slime: no word card reaches over its picture, and the picture stays
// on the canvas.
TEST_F(SampleTypingDuel, NoAttackRingCoversTheFoeWaitingItsTurn)
{
    TypingCombat* rCombat = OpenTheDuel(false);
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    const CombatEnemyPack* rBat = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetElementBySlot(1));
    ASSERT_NE(rBat->rImage, nullptr);
    const float tHalfW = static_cast<float>(rBat->rImage->GetTrueWidth()) / 2.0f;
    const float tHalfH = static_cast<float>(rBat->rImage->GetTrueHeight()) / 2.0f;
    const float tBatLft = rCombat->ComputeEnemyColumnX(1) - tHalfW, tBatRgt = rCombat->ComputeEnemyColumnX(1) + tHalfW;
    const float tBatTop = TypingCombat::cxCentreY - tHalfH, tBatBot = TypingCombat::cxCentreY + tHalfH;
    EXPECT_LE(tBatRgt, 1366.0f) << "the bat runs off the canvas";

    // The bat's own pixels, as drawn, lie in that rectangle.
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    int tBatInk = 0;
    for (int y = static_cast<int>(tBatTop); y < static_cast<int>(tBatBot); y++) {
        for (int x = static_cast<int>(tBatLft); x < static_cast<int>(tBatRgt); x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            tBatInk += tAt.r + tAt.g + tAt.b > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(tBatInk, 500) << "no bat drawn where it stands";

    for (const unsigned tSeed : { 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u }) {
        SCOPED_TRACE("ring " + std::to_string(tSeed));
        srand(tSeed);
        rCombat->BeginPlayerAttackTurn();
        UntilTheRing(rCombat);
        ASSERT_TRUE(TextLevel::Fetch()->IsCombatActive());
        ASSERT_FLOAT_EQ(rCombat->GetRingCentreX(), rCombat->ComputeEnemyColumnX(0));
        for (int k = 0; k < rCombat->GetChoices()->GetListSize(); k++) {
            const char* rWord = rCombat->GetChoices()->GetNameOfElementBySlot(k);
            const float tLft = rCombat->ComputeTextStartX(k) - 27.0f;
            const float tRgt = rCombat->ComputeTextStartX(k) + 27.0f + rCombat->MeasureHeader(rWord);
            const float tTop = rCombat->ComputeAnchorY(k) - 20.0f, tBot = rCombat->ComputeAnchorY(k) + 27.0f;
            const bool tApart = tRgt <= tBatLft || tBatRgt <= tLft || tBot <= tBatTop || tBatBot <= tTop;
            EXPECT_TRUE(tApart) << "\"" << rWord << "\" from " << tLft << " to " << tRgt << " covers the bat from " << tBatLft;
        }
    }
}

// Away from the three labels, the row of hit points under the bar is solid black from one
// edge of the canvas to the other: no word of the log or of the lower-right pane's list
// shows beside a label, in light theme or dark.
TEST_F(SampleTypingDuel, TheHitPointsRowHidesThePanesBesideItsLabels)
{
    for (const bool tDark : { false, true }) {
        SCOPED_TRACE(tDark ? "dark" : "light");
        TypingCombat* rCombat = OpenTheDuel(tDark);
        ASSERT_NE(rCombat, nullptr);
        ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
        int tShowing = 0;
        for (int y = 611; y < 631; y++) {
            for (int x = 0; x < 1366; x++) {
                bool tOnLabel = false;
                for (const float tColumn : { TypingCombat::cxPlayerX, rCombat->ComputeEnemyColumnX(0),
                                             rCombat->ComputeEnemyColumnX(1) }) {
                    tOnLabel = tOnLabel || std::abs(x - static_cast<int>(tColumn)) < 70;
                }
                if (tOnLabel) continue;
                const ktest::RGB tAt = tFrame.At(x, y);
                tShowing += tAt.r + tAt.g + tAt.b > 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(tShowing, 0);
    }
}

// A blow that strikes past the last hit point: the label under the bar reads 0, the same
// as one left at exactly 0, never a count below zero.
TEST_F(SampleTypingDuel, AHitPointLabelStopsAtZero)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    Type("fight");
    BeginFight();
    TypingCombat* rCombat = rLevel->GetTypingCombatHandler();
    ASSERT_NE(rCombat, nullptr);
    UntilTheRing(rCombat);

    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    const auto tLabel = [&](int pHP) {
        rCombat->SetPlayerStats(pHP, 20, 5, 3, 7, "Root/Images/TxtAdv/Portraits/Wanderer");
        tFrame.Redraw();
        std::vector<int> tInk;
        for (int y = 609; y < 640; y++) {
            for (int x = static_cast<int>(TypingCombat::cxPlayerX) - 70; x < static_cast<int>(TypingCombat::cxPlayerX) + 70; x++) {
                const ktest::RGB tAt = tFrame.At(x, y);
                tInk.push_back(tAt.r + tAt.g + tAt.b);
            }
        }
        return tInk;
    };
    const std::vector<int> tZero = tLabel(0);
    EXPECT_EQ(tLabel(-3), tZero) << "three points past the last do not read 0";
    EXPECT_NE(tLabel(3), tZero) << "the label does not show the hit points at all";
}

// The portrait pane's hit points follow the duel while it runs, not only once it is over.
TEST_F(SampleTypingDuel, ThePortraitPaneShowsTheDuelsHitPoints)
{
    TypingCombat* rCombat = OpenTheDuel(false);
    ASSERT_NE(rCombat, nullptr);

    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    const auto tHPLine = [&]() { return PortraitHPLine(tFrame); };
    const std::string cxPortrait = "'Root/Images/TxtAdv/Portraits/Wanderer'";
    // Wounded in the duel: the pane shows 13 whatever the level kept from before it.
    rCombat->SetPlayerStats(13, 20, 5, 3, 7, nullptr);
    const std::vector<int> tWounded = tHPLine();
    ASSERT_TRUE(Run("TL_SetProperty('Set Player Stats', 13, 20, 5, 3, " + cxPortrait + ")"));
    EXPECT_EQ(tHPLine(), tWounded) << "the pane does not show the duel's 13 hit points";
    // Healed in the duel: the pane changes with it.
    rCombat->SetPlayerStats(20, 20, 5, 3, 7, nullptr);
    EXPECT_NE(tHPLine(), tWounded) << "the pane does not follow the duel";
    ASSERT_TRUE(Run("TL_SetProperty('Set Player Stats', 20, 20, 5, 3, " + cxPortrait + ")"));
}

// A lost duel whose last blow strikes past the one hit point left: the portrait pane's
// hit points read 0 from that blow to the line that tells of the defeat, never a count
// below zero, and the pane's "HP" line is drawn as a 0 would be.
TEST_F(SampleTypingDuel, ThePortraitPaneStopsAtZeroWhenTheDuelIsLost)
{
    TextLevel* rLevel = nullptr;
    TypingCombat* rCombat = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheDuelAtOneHitPoint(rLevel, rCombat));

    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    const auto tHPLine = [&]() { return PortraitHPLine(tFrame); };
    const std::string cxBeaten = "You are beaten, and wake later in the long grass, rested.";
    bool tStruck = false;
    bool tDrawn = false;
    for (int i = 0; i < 6000 && NewestLine() != cxBeaten; i++) {
        // One word of every ring, as the player types it.
        if (rLevel->IsCombatActive()) TypeOnAFreshRing(rCombat);
        Tick();
        EXPECT_GE(rLevel->GetShownPlayerHP(), 0) << "at tick " << i;
        if (!rLevel->IsCombatActive()) continue;
        tStruck = tStruck || rCombat->GetPlayerHP() < 1;
        if (tStruck) {
            EXPECT_EQ(rLevel->GetShownPlayerHP(), 0) << "at tick " << i;
        }
        if (tStruck && !tDrawn && rCombat->GetCombatState() == TypingCombat::cxStateDefeat) {
            tDrawn = true;
            const std::vector<int> tShown = tHPLine();
            rCombat->SetPlayerStats(0, 20, 5, 3, 7, nullptr);
            EXPECT_EQ(tShown, tHPLine()) << "the pane does not read \"HP: 0 / 20\" at the defeat";
        }
    }
    EXPECT_TRUE(tStruck);
    EXPECT_TRUE(tDrawn);
    EXPECT_EQ(NewestLine(), cxBeaten);
    EXPECT_GE(rCombat->GetLastDamage(), 2) << "the last blow did not strike past the hit point left";
}

// What the player has typed stays on the ring: after two letters of a word, those
// letters are still drawn in their place, in green, beside the rest of the word.
TEST_F(SampleTypingDuel, TheLettersTypedStayInTheirWord)
{
    TypingCombat* rCombat = OpenTheDuel(false);
    ASSERT_NE(rCombat, nullptr);
    const std::string tWord = rCombat->GetChoices()->GetNameOfElementBySlot(0);
    ASSERT_GE(tWord.size(), 3u);
    TypeOnTheRing(tWord.substr(0, 2));
    ASSERT_EQ(rCombat->GetSelectedWord(), 0);
    ASSERT_EQ(rCombat->GetLettersTyped(), 2);
    // Let the letters that flew off land, so only the ring's own ink is read.
    Ticks(40);
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    // Drawing the frame sets the ring's centre that the word's place follows.
    tFrame.At(0, 0);
    const int tLft = static_cast<int>(rCombat->ComputeTextStartX(0));
    const int tMid = static_cast<int>(rCombat->ComputeAnchorY(0));
    const int tTwoLetters = static_cast<int>(rCombat->MeasureHeader(tWord.substr(0, 2).c_str()));
    int tGreen = 0;
    for (int y = tMid - 16; y < tMid + 16; y++) {
        for (int x = tLft; x < tLft + tTwoLetters; x++) {
            const ktest::RGB p = tFrame.At(x, y);
            tGreen += p.g > 150 && p.r < p.g - 60 && p.b < p.g - 60 ? 1 : 0;
        }
    }
    EXPECT_GT(tGreen, 20) << "the typed letters of \"" << tWord << "\" are not shown";

    // The next letter to type, blue, stands out from the card under it at least 4.5 to 1.
    const auto tLuminance = [](const ktest::RGB& p) {
        const auto tLinear = [](int c) {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * tLinear(p.r) + 0.7152 * tLinear(p.g) + 0.0722 * tLinear(p.b);
    };
    const int tThreeLetters = static_cast<int>(rCombat->MeasureHeader(tWord.substr(0, 3).c_str()));
    double tInk = 0.0;
    double tCard = 1.0;
    for (int y = tMid - 16; y < tMid + 16; y++) {
        for (int x = tLft + tTwoLetters; x < tLft + tThreeLetters; x++) {
            const ktest::RGB p = tFrame.At(x, y);
            if (p.b > p.r + 40) tInk = std::max(tInk, tLuminance(p));
            tCard = std::min(tCard, tLuminance(p));
        }
    }
    EXPECT_GE((tInk + 0.05) / (tCard + 0.05), 4.5) << "the next letter of \"" << tWord << "\" is hard to read";
}

// The timer bar names what it counts: dark letters over its left end, readable on the
// red of the time left.
TEST_F(SampleTypingDuel, TheTimerBarSaysItIsTheTimeLeft)
{
    TypingCombat* rCombat = OpenTheDuel(false);
    ASSERT_NE(rCombat, nullptr);
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    // Light letters on a dark tag: dark letters on the red bar read as a darker red.
    int tDark = 0;
    int tLight = 0;
    for (int y = 580; y < 605; y++) {
        for (int x = 8; x < 120; x++) {
            const ktest::RGB p = tFrame.At(x, y);
            tDark += p.r < 90 && p.g < 90 && p.b < 90 ? 1 : 0;
            tLight += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(tDark, 60) << "no dark tag under the label";
    EXPECT_GT(tLight, 60) << "no light letters on the timer bar";
}

// A turn with no word finished: the blow of 0% is raised to the least a blow deals, and
// the results say so, counting as defended only what there was of the blow to stop; the
// line stands drawn inside the panel.
TEST_F(SampleTypingDuel, ABlowRaisedToTheLeastSaysSoInTheResults)
{
    TypingCombat* rCombat = OpenTheDuel(false);
    ASSERT_NE(rCombat, nullptr);
    ASSERT_TRUE(rCombat->IsAttackPhase());
    // The first letter of a word starts the clock; the word is never finished.
    TypeOnTheRing(std::string(1, rCombat->GetChoices()->GetNameOfElementBySlot(0)[0]));
    for (int i = 0; i < 2000 && !(rCombat->IsResultsRunning() && rCombat->GetResultsTick() >= 50); i++) Tick();
    ASSERT_TRUE(rCombat->IsResultsRunning());
    ASSERT_EQ(rCombat->GetCompleted()->GetListSize(), 0);
    EXPECT_STREQ(rCombat->GetBonusText(), "Attack Bonus: 0%");
    EXPECT_STREQ(rCombat->GetTotalText(), "Total: 1 (minimum, 0 Defended)");

    BirchFont* rHeader = nullptr;
    BirchFont* rCommand = nullptr;
    ASSERT_NO_FATAL_FAILURE(ResultsFonts(rHeader, rCommand));
    const TypingCombat::ResultsPanel tPanel = rCombat->ComputeResultsPanel();
    const float tLineH = static_cast<float>(rCommand->GetTextHeight());
    // The heading at twice its size, no word's line, a gap, the bonus, then the total.
    const float tTop = tPanel.mTextTop + 2.0f * static_cast<float>(rHeader->GetTextHeight()) + 2.0f * tLineH;
    const float tWidth = static_cast<float>(rCommand->GetTextWidth(rCombat->GetTotalText()));
    EXPECT_LE(tPanel.mTextLft + tWidth, tPanel.mRgt) << "the total runs out of its panel";
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    int tLight = 0;
    for (int y = static_cast<int>(tTop); y < static_cast<int>(tTop + tLineH); y++) {
        for (int x = static_cast<int>(tPanel.mTextLft); x < static_cast<int>(tPanel.mTextLft + tWidth); x++) {
            const ktest::RGB p = tFrame.At(x, y);
            tLight += p.r + p.g + p.b > 500 ? 1 : 0;
        }
    }
    EXPECT_GT(tLight, 20) << "the total is not drawn";
}

// A word's line of the results says what each of its two amounts is for: the word
// itself, and its letters.
TEST(TypingDuelResults, EachWordsLineSaysWhatItsAmountsAreFor)
{
    EXPECT_EQ(TypingCombat::FormatResultLine("blade", true), "blade: +30% for the word, +50% for 5 letters");
    EXPECT_EQ(TypingCombat::FormatResultLine("ward", false), "ward: +15% for the word, +20% for 4 letters");
}

// Over the light look's panes the duel's backdrop is dark enough that nothing of the log
// below it can be read: the log's pane reads the same in the light look and the dark one.
TEST_F(SampleTypingDuel, NoLineOfTheLogShowsThroughTheDuel)
{
    TypingCombat* rCombat = OpenTheDuel(false);
    ASSERT_NE(rCombat, nullptr);
    TextLevel* rLevel = TextLevel::Fetch();
    const auto tLog = [rLevel](bool pDark) {
        rLevel->SetDarkMode(pDark);
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        std::vector<ktest::RGB> tPixels;
        for (int y = 650; y < 760; y += 2) {
            for (int x = 10; x < 940; x += 2) tPixels.push_back(tReader.At(x, y));
        }
        return tPixels;
    };
    const std::vector<ktest::RGB> tLight = tLog(false);
    const std::vector<ktest::RGB> tDark = tLog(true);
    size_t tSeen = 0;
    for (size_t i = 0; i < tLight.size(); i++) {
        const int tDiffer = std::abs(tLight[i].r - tDark[i].r) + std::abs(tLight[i].g - tDark[i].g) +
                            std::abs(tLight[i].b - tDark[i].b);
        tSeen += tDiffer > 60 ? 1 : 0;
    }
    EXPECT_LT(tSeen, tLight.size() / 100) << "the log's pane shows through the duel";
}

// The duel won: "VICTORY!" is spelled out, then stands whole and at full strength for
// a good second and a half, tick by tick, before the duel fades out and closes.
TEST_F(SampleTypingDuel, TheVictoryStandsWholeForAReadableTimeBeforeTheFade)
{
    TypingCombat* rCombat = OpenTheDuel(true);
    ASSERT_NE(rCombat, nullptr);
    // The last foe falls.
    rCombat->GetEnemies()->ClearList();
    Tick();
    ASSERT_EQ(rCombat->GetCombatState(), TypingCombat::cxStateVictory);

    ktest::ExpectStandsWholeThenFades(ClosingWordPerTick(rCombat, 150), "title");
}

// Each foe of the duel is named on the line under its hit points, in its own column.
TEST_F(SampleTypingDuel, EachFoeIsNamedUnderItsHitPoints)
{
    TypingCombat* rCombat = OpenTheDuel(true);
    ASSERT_NE(rCombat, nullptr);
    BirchFont* rFont = mLibrary->GetFont("Typing Combat Medium");
    ASSERT_NE(rFont, nullptr);
    const char* const cxNames[2] = { "Slime", "Bat" };
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(cxNames[i]);
        CombatEnemyPack* rFoe = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetElementBySlot(i));
        EXPECT_STREQ(rFoe->mName, cxNames[i]);
        // The light ink of the line under the foe's hit points, within its column.
        const auto tInk = [&]() {
            tFrame.Redraw();
            const int tX = static_cast<int>(rCombat->ComputeEnemyColumnX(i));
            const int tHalf = static_cast<int>(TypingCombat::cxEnemySpacing / 2.0f);
            const int tTop = 616 + rFont->GetTextHeight();
            int tLight = 0;
            for (int y = tTop; y < tTop + rFont->GetTextHeight() + 4; y++) {
                for (int x = tX - tHalf; x < tX + tHalf; x++) {
                    const ktest::RGB p = tFrame.At(x, y);
                    tLight += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
                }
            }
            return tLight;
        };
        const int tWith = tInk();
        const std::string tName = rFoe->mName;
        rFoe->SetName(nullptr);
        const int tWithout = tInk();
        rFoe->SetName(tName.c_str());
        EXPECT_GT(tWith - tWithout, 30) << "no name drawn under the hit points";
    }
}

// "VICTORY!" stands whole above the player's portrait with a plain gap between: its
// lowest light row, soft edge included, ends 16 rows or more above the portrait's top.
TEST_F(SampleTypingDuel, TheVictoryKeepsClearOfThePortrait)
{
    TypingCombat* rCombat = OpenTheDuel(true);
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NE(rCombat->GetPlayerPortrait(), nullptr);
    rCombat->GetEnemies()->ClearList();
    for (int t = 0; t < 60; t++) Tick();
    ASSERT_EQ(rCombat->GetCombatState(), TypingCombat::cxStateVictory);
    const int tPortraitTop =
        static_cast<int>(TypingCombat::cxCentreY - static_cast<float>(rCombat->GetPlayerPortrait()->GetTrueHeight()) / 2.0f);
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    int tLowest = -1;
    for (int y = 150; y < 420; y++) {
        for (int x = 150; x < 1000; x++) {
            const ktest::RGB p = tFrame.At(x, y);
            // Left and right of the portrait, whose own light face is no part of the word.
            if (x >= TypingCombat::cxPlayerX - 70 && x <= TypingCombat::cxPlayerX + 70 && y >= tPortraitTop) continue;
            if (std::min({ p.r, p.g, p.b }) >= 120) tLowest = y;
        }
    }
    ASSERT_GE(tLowest, 0) << "no title drawn";
    EXPECT_LE(tLowest, tPortraitTop - 16) << "the title touches the portrait";
}

// "VICTORY!" is drawn in solid strokes: its letters' soft edge is a pixel wide, with no
// grey stripes running beside or through the strokes as in a small face scaled up.
TEST_F(SampleTypingDuel, TheVictoryIsDrawnInSolidStrokes)
{
    TypingCombat* rCombat = OpenTheDuel(true);
    ASSERT_NE(rCombat, nullptr);
    rCombat->GetEnemies()->ClearList();
    for (int t = 0; t < 60; t++) Tick();
    ASSERT_EQ(rCombat->GetCombatState(), TypingCombat::cxStateVictory);

    // Over the title's band, left of the portrait.
    ktest::ExpectSolidStrokes("VICTORY!", 150, 150, 1000, 400, [](int pX, int pY) { return pX > 260 && pX < 425 && pY > 300; });
}

// The last turn's results stand whole to the end of the duel, won or lost: every line of
// the panel, heading, words, bonus and total, reads the same from the tick its total
// comes in to the last tick before the duel closes or the winning title takes over; a
// DEFEAT! spelled out beside the panel covers none of it.
TEST_F(SampleTypingDuel, TheLastTurnsResultsStayWholeToTheEnd)
{
    struct Case
    {
        const char* mName;
        const char* mStats; // hit points, maximum, attack, defense
        bool mWon;
    };
    for (const Case& rCase : { Case{ "lost", "1, 20, 5, 3", false }, Case{ "won", "20, 20, 50, 3", true } }) {
        SCOPED_TRACE(rCase.mName);
        TextLevel* rLevel = Launch();
        ASSERT_NE(rLevel, nullptr);
        rLevel->SetDarkMode(false);
        ASSERT_TRUE(Run(std::string("TL_SetProperty('Set Player Stats', ") + rCase.mStats +
                        ", 'Root/Images/TxtAdv/Portraits/Wanderer')"));
        Type("fight");
        BeginFight();
        TypingCombat* rCombat = rLevel->GetTypingCombatHandler();
        ASSERT_NE(rCombat, nullptr);
        ASSERT_TRUE(rCombat->AreResourcesReady());

        // One word of every ring, until the blow that ends the duel has landed.
        const auto tEnded = [&]() {
            if (rCase.mWon) return rCombat->GetEnemies()->GetListSize() == 1 && rCombat->GetDeathCountdown() > 0;
            return rCombat->GetCombatState() == TypingCombat::cxStateDefeat;
        };
        for (int i = 0; i < 6000 && !tEnded(); i++) {
            if (TypeOnAFreshRing(rCombat)) continue;
            Tick();
        }
        ASSERT_TRUE(tEnded());
        ASSERT_TRUE(rCombat->IsResultsRunning());
        const int tWords = rCombat->GetCompleted()->GetListSize();
        ASSERT_GE(tWords, 1);
        ASSERT_GE(rCombat->GetResultsTick(), 25 * tWords + 50) << "the total is not in";

        // Each line's rectangle: the heading at twice its size, then a line a word, a gap,
        // the bonus and the total.
        BirchFont* rHeader = nullptr;
        BirchFont* rCommand = nullptr;
        ASSERT_NO_FATAL_FAILURE(ResultsFonts(rHeader, rCommand));
        const TypingCombat::ResultsPanel tPanel = rCombat->ComputeResultsPanel();
        const float tLineH = static_cast<float>(rCommand->GetTextHeight());
        struct Line
        {
            std::string mText;
            float mTop, mWidth, mHeight;
        };
        std::vector<Line> tLines;
        tLines.push_back({ "Results:", tPanel.mTextTop - static_cast<float>(rHeader->GetTextHeight()) / 2.0f,
                           2.0f * rCombat->MeasureHeader("Results:"), 2.0f * static_cast<float>(rHeader->GetTextHeight()) });
        float tY = tPanel.mTextTop + 2.0f * static_cast<float>(rHeader->GetTextHeight());
        for (BirchLinkedListEntry* rEntry = rCombat->GetCompleted()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tLines.push_back({ TypingCombat::FormatResultLine(rEntry->rName, rCombat->IsAttackPhase()), tY, 0.0f, tLineH });
            tY += tLineH;
        }
        tY += tLineH;
        for (const char* rText : { rCombat->GetBonusText(), rCombat->GetTotalText() }) {
            tLines.push_back({ rText, tY, 0.0f, tLineH });
            tY += tLineH;
        }
        ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
        const auto tRead = [&]() {
            tFrame.Redraw();
            std::vector<std::vector<int>> tInk;
            for (Line& rLine : tLines) {
                if (rLine.mWidth <= 0.0f) rLine.mWidth = static_cast<float>(rCommand->GetTextWidth(rLine.mText.c_str()));
                std::vector<int> tPixels;
                for (int y = static_cast<int>(rLine.mTop); y < static_cast<int>(rLine.mTop + rLine.mHeight); y++) {
                    for (int x = static_cast<int>(tPanel.mTextLft); x < static_cast<int>(tPanel.mTextLft + rLine.mWidth); x++) {
                        const ktest::RGB p = tFrame.At(x, y);
                        tPixels.push_back(p.r + p.g + p.b);
                    }
                }
                tInk.push_back(tPixels);
            }
            return tInk;
        };
        const std::vector<std::vector<int>> tWhole = tRead();
        for (size_t k = 0; k < tLines.size(); k++) {
            const long tLight = std::count_if(tWhole[k].begin(), tWhole[k].end(), [](int v) { return v > 500; });
            EXPECT_GT(tLight, 20) << "\"" << tLines[k].mText << "\" is not drawn";
        }

        // To the last tick of the duel's ending that still shows the panel.
        int tCompared = 0;
        bool tCovered = false;
        for (int i = 0; i < 400 && !tCovered; i++) {
            Tick();
            if (!rLevel->IsCombatActive() || !rCombat->IsResultsRunning() ||
                rCombat->GetCombatState() == TypingCombat::cxStateVictory) {
                break;
            }
            if (i % 10 != 0 && rCombat->GetDeathCountdown() != 1) continue;
            const std::vector<std::vector<int>> tNow = tRead();
            tCompared++;
            for (size_t k = 0; k < tLines.size(); k++) {
                tCovered = tCovered || tNow[k] != tWhole[k];
                EXPECT_EQ(tNow[k], tWhole[k]) << "\"" << tLines[k].mText << "\" is covered at tick " << i;
            }
        }
        EXPECT_GT(tCompared, 2);
        if (!rCase.mWon) {
            EXPECT_GE(rCombat->GetSequenceTimer(), 60) << "DEFEAT! was not spelled out whole";
        }
        for (int i = 0; i < 400 && rLevel->IsCombatActive(); i++) Tick();
    }
}

// The blow that loses the duel is still rising in red when DEFEAT! is spelled out: in
// every frame that shows both, no red of the number lies among the title's rows and
// columns.
TEST_F(SampleTypingDuel, TheLastBlowsNumberKeepsClearOfTheDefeat)
{
    TextLevel* rLevel = nullptr;
    TypingCombat* rCombat = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheDuelAtOneHitPoint(rLevel, rCombat));
    for (int i = 0; i < 6000 && rCombat->GetCombatState() != TypingCombat::cxStateDefeat; i++) {
        if (TypeOnAFreshRing(rCombat)) continue;
        Tick();
    }
    ASSERT_EQ(rCombat->GetCombatState(), TypingCombat::cxStateDefeat);
    ASSERT_NE(rCombat->GetPlayerPortrait(), nullptr);
    const int tPortraitTop =
        static_cast<int>(TypingCombat::cxCentreY - static_cast<float>(rCombat->GetPlayerPortrait()->GetTrueHeight()) / 2.0f);

    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    bool tBoth = false;
    for (int i = 0; i < 60 && rCombat->GetPlayerHurtTimer() > 0; i++) {
        tFrame.Redraw();
        // The title's white box above the portrait, left of the results panel, and the
        // number's red pixels.
        const int tRight = rCombat->IsResultsRunning() ? static_cast<int>(rCombat->ComputeResultsPanel().mLft) : 1000;
        int tLeft = tRight, tTop = tPortraitTop, tRgt = -1, tBot = -1;
        std::vector<std::pair<int, int>> tRed;
        for (int y = 0; y < tPortraitTop; y++) {
            for (int x = 0; x < tRight; x++) {
                const ktest::RGB p = tFrame.At(x, y);
                if (std::min({ p.r, p.g, p.b }) >= 200) {
                    tLeft = std::min(tLeft, x);
                    tRgt = std::max(tRgt, x);
                    tTop = std::min(tTop, y);
                    tBot = std::max(tBot, y);
                }
                if (p.r >= 150 && p.g < 80 && p.b < 80) tRed.emplace_back(x, y);
            }
        }
        Tick();
        if (tRgt < 0 || tRed.empty()) continue;
        tBoth = true;
        for (const auto& rAt : tRed) {
            const bool tInside = rAt.first >= tLeft && rAt.first <= tRgt && rAt.second >= tTop && rAt.second <= tBot;
            EXPECT_FALSE(tInside) << "red at " << rAt.first << ", " << rAt.second << " inside the title at tick " << i;
            if (tInside) break;
        }
    }
    EXPECT_TRUE(tBoth) << "the number and the title never showed together";
}

} // namespace

// The portrait pane's "HP: a / b" line while the duel runs: the slash stands as far from
// the count before it as from the maximum after it, one word gap each side, whatever the
// count. The inked columns of the line, left to right, end in the slash and the two
// digits of 20.
TEST_F(SampleTypingDuel, TheHitPointsSlashHasOneGapEachSide)
{
    TypingCombat* rCombat = OpenTheDuel(false);
    ASSERT_NE(rCombat, nullptr);
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    for (const int tHP : { 14, 9, 20, 1 }) {
        SCOPED_TRACE("HP " + std::to_string(tHP));
        rCombat->SetPlayerStats(tHP, 20, 5, 3, 7, "Root/Images/TxtAdv/Portraits/Wanderer");
        tFrame.Redraw();
        std::vector<std::pair<int, int>> tRuns;
        for (int x = 985; x < 1110; x++) {
            int tDarkest = 765;
            int tBrightest = 0;
            for (int y = 3; y < 20; y++) {
                const ktest::RGB tAt = tFrame.At(x, y);
                tDarkest = std::min(tDarkest, tAt.r + tAt.g + tAt.b);
                tBrightest = std::max(tBrightest, tAt.r + tAt.g + tAt.b);
            }
            if (tBrightest - tDarkest <= 30) continue;
            if (!tRuns.empty() && tRuns.back().second == x - 1) {
                tRuns.back().second = x;
            } else {
                tRuns.push_back({ x, x });
            }
        }
        ASSERT_GE(tRuns.size(), 5u) << "no \"HP: a / 20\" line in the pane";
        const std::pair<int, int>& rBefore = tRuns[tRuns.size() - 4];
        const std::pair<int, int>& rSlash = tRuns[tRuns.size() - 3];
        const std::pair<int, int>& rAfter = tRuns[tRuns.size() - 2];
        const int tGapBefore = rSlash.first - rBefore.second - 1;
        const int tGapAfter = rAfter.first - rSlash.second - 1;
        EXPECT_LE(std::abs(tGapAfter - tGapBefore), 1)
            << "the slash stands " << tGapBefore << " after the count and " << tGapAfter << " before the maximum";
    }
}
