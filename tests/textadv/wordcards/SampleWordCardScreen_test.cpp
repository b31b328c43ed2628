// The sample's word-card fight as a new player meets it: a page that tells how to
// play before the fight opens, the wisps' hit points readable under their bars, no
// line of the log showing through the cards, the breakdown clear of the options
// button, notices readable over the dimmed screen, cards, nameplates and buttons
// within their frames, and a full hand on its line.
#include "textadv/screens/SampleTextFixture.h"

#include "present/images/BirchBitmap.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/wordcards/CombatEnemyAttackPack.h"
#include "textadv/wordcards/IndicatorPack.h"
#include "textadv/wordcards/SentencePack.h"
#include "textadv/wordcards/PlayerUIObject.h"
#include "textadv/wordcards/WordCard.h"
#include "textadv/wordcards/WordCombat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class SampleWordCardScreen : public ktest::SampleTextScreens
{
protected:
    // The sample's own faces, so the numbers and the log are drawn as the player sees them.
    void RegisterLevelFonts() override { RegisterSampleLevelFonts(); }

    std::string WholeLog() const
    {
        std::string tLog;
        BirchLinkedList* rLog = TextLevel::Fetch()->GetTextLog();
        for (int i = rLog->GetListSize() - 1; i >= 0; i--) {
            const TextPack* rLine = static_cast<const TextPack*>(rLog->GetElementBySlot(i));
            if (rLine->mText) tLog += std::string(rLine->mText) + " ";
        }
        return tLog;
    }

    // The light letters over the fight in a band above a point.
    int LightAbove(float pX, float pY)
    {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tLight = 0;
        for (int y = static_cast<int>(pY) - 60; y < static_cast<int>(pY); y++) {
            for (int x = std::max(0, static_cast<int>(pX) - 150); x < std::min(1366, static_cast<int>(pX) + 150); x++) {
                const ktest::RGB p = tReader.At(x, y);
                tLight += p.r > 220 && p.g > 220 && p.b > 220 ? 1 : 0;
            }
        }
        return tLight;
    }
    // The text of the notice made last over the fight.
    static std::string NewestNotice(WordCombat* pCombat)
    {
        const IndicatorPack* rNotice = static_cast<const IndicatorPack*>(pCombat->GetIndicators()->GetTail());
        return std::string(rNotice ? rNotice->mText : "");
    }

    // Where ink lies on the canvas; right and bottom are -1 when there is none.
    struct InkBox
    {
        int mLft = 1366, mTop = 768, mRgt = -1, mBot = -1;
        bool Meets(const InkBox& pOther) const
        {
            return mRgt >= pOther.mLft && pOther.mRgt >= mLft && mBot >= pOther.mTop && pOther.mBot >= mTop;
        }
    };
    // Reads every piece of the canvas' width that rows pTop to pBot cross, so that the
    // reader holds them as drawn now.
    static void ReadRows(ktest::PieceReader& pReader, int pTop, int pBot)
    {
        for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) {
            for (int y = pTop / ktest::PieceReader::cxPiece * ktest::PieceReader::cxPiece; y < pBot;
                 y += ktest::PieceReader::cxPiece) {
                pReader.At(x, y);
            }
        }
    }
    // The box of the pixels in rows pTop to pBot, across the canvas, that one frame shows
    // apart from the other.
    static InkBox InkBetween(ktest::PieceReader& pWith, ktest::PieceReader& pWithout, int pTop, int pBot)
    {
        InkBox tBox;
        for (int y = pTop; y < pBot; y++) {
            for (int x = 0; x < 1366; x++) {
                const ktest::RGB tA = pWith.At(x, y);
                const ktest::RGB tB = pWithout.At(x, y);
                if (std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) <= 6) continue;
                tBox.mLft = std::min(tBox.mLft, x);
                tBox.mRgt = std::max(tBox.mRgt, x);
                tBox.mTop = std::min(tBox.mTop, y);
                tBox.mBot = std::max(tBox.mBot, y);
            }
        }
        return tBox;
    }
    // Where an indicator's ink lies on the canvas: the frame drawn with it against the
    // frame drawn without it.
    static InkBox InkOf(IndicatorPack* pIndicator)
    {
        const std::string tText = pIndicator->mText;
        ktest::PieceReader tWith([]() { TextLevel::Fetch()->Render(); });
        ReadRows(tWith, 0, 768);
        pIndicator->SetString("");
        ktest::PieceReader tWithout([]() { TextLevel::Fetch()->Render(); });
        const InkBox tBox = InkBetween(tWith, tWithout, 0, 768);
        pIndicator->SetString(tText.c_str());
        return tBox;
    }
    // Where an enemy's picture inks in rows pTop to pBot: the frame drawn with it against
    // the frame drawn without it, both read in those rows before the picture comes back.
    static InkBox InkOfPicture(CombatEnemyPack* pEnemy, int pTop, int pBot)
    {
        ktest::PieceReader tWith([]() { TextLevel::Fetch()->Render(); });
        ReadRows(tWith, pTop, pBot);
        BirchBitmap* rImage = pEnemy->rImage;
        pEnemy->rImage = nullptr;
        ktest::PieceReader tWithout([]() { TextLevel::Fetch()->Render(); });
        ReadRows(tWithout, pTop, pBot);
        pEnemy->rImage = rImage;
        return InkBetween(tWith, tWithout, pTop, pBot);
    }

    // Clicks the first hand card that fits, drawing cards until one comes; true once
    // it has left the hand for the sentence.
    bool PlaceCard(WordCombat* pCombat, const std::function<bool(const WordCard*)>& pFits)
    {
        for (int tDraws = 0; tDraws < 12; tDraws++) {
            for (BirchLinkedListEntry* rEntry = pCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
                if (!pFits(rCard)) continue;
                const TwoDimensionReal tBox = rCard->GetDimensions();
                const int tHand = pCombat->GetHand()->GetListSize();
                ClickAt(tBox.mXCenter, tBox.mYCenter);
                return pCombat->GetHand()->GetListSize() == tHand - 1;
            }
            const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
            ClickAt(rDraw.mXCenter, rDraw.mYCenter);
            Ticks(30);
        }
        return false;
    }
    // The strike: the action card whose effect is a plain blow.
    static bool IsStrike(const WordCard* pCard)
    {
        return pCard->GetCardType() == WordCard::cxKindAction && pCard->GetEffectType() == 0;
    }
    // A click on the fight's Act button, acting on the sentence as laid.
    void ClickAct()
    {
        const TwoDimensionReal& rAct = WordCombat::GetActButton();
        ClickAt(rAct.mXCenter, rAct.mYCenter);
    }
    // The enemy brought to its last point and a lone strike acted on against it: the
    // blow that beats it, its end begun.
    void StrikeTheLastBlow(WordCombat* pCombat, CombatEnemyPack* pEnemy)
    {
        pEnemy->mHP = 1;
        ASSERT_TRUE(PlaceCard(pCombat, IsStrike));
        ClickAct();
        ASSERT_TRUE(pCombat->IsEnemyDying());
    }
    // Deals fresh hands, shuffling, until the hand holds a card that fits each test.
    void DealUntil(WordCombat* pCombat, const std::vector<std::function<bool(const WordCard*)>>& pWanted)
    {
        const TwoDimensionReal& rShuffle = WordCombat::GetShuffleButton();
        for (int tDeals = 0; tDeals < 30; tDeals++) {
            size_t tFound = 0;
            for (const auto& rFits : pWanted) {
                for (BirchLinkedListEntry* rEntry = pCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                    if (!rFits(static_cast<const WordCard*>(rEntry->rData))) continue;
                    tFound++;
                    break;
                }
            }
            if (tFound == pWanted.size()) return;
            ClickAt(rShuffle.mXCenter, rShuffle.mYCenter);
            for (int t = 0; t < 200 && pCombat->IsShuffling(); t++) Tick();
            // The dealt cards slide to their places.
            Ticks(40);
        }
    }
    // The sentence "<water> and/of <earth> strike", acted on: a breakdown of six
    // lines (three cards, the ember wisp's water
    // weakness, the length and the total), and a water and an earth notice.
    void ActWaterAndEarth(WordCombat* pCombat)
    {
        const auto Word = [](uint8_t pElement) {
            return [pElement](const WordCard* pCard) {
                return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == pElement;
            };
        };
        ASSERT_TRUE(PlaceCard(pCombat, Word(WordCombat::cxWater))) << "water";
        ASSERT_TRUE(PlaceCard(pCombat, [](const WordCard* pCard) {
            return pCard->GetCardType() == WordCard::cxKindAnd || pCard->GetCardType() == WordCard::cxKindOf;
        })) << "and, of";
        ASSERT_TRUE(PlaceCard(pCombat, Word(WordCombat::cxEarth))) << "earth";
        ASSERT_TRUE(PlaceCard(pCombat, IsStrike)) << "strike";
        ASSERT_NE(pCombat->GetSentenceCard(5), nullptr);
        ClickAct();
    }

    // Clicks Draw, up to pClicks times, until the hand holds its nine cards.
    void DrawToAFullHand(WordCombat* pCombat, int pClicks = 4)
    {
        const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
        for (int i = 0; i < pClicks && pCombat->GetHand()->GetListSize() < 9; i++) {
            ClickAt(rDraw.mXCenter, rDraw.mYCenter);
            Ticks(40);
        }
        ASSERT_EQ(pCombat->GetHand()->GetListSize(), 9);
    }
    // A click on the ace card, which sends it to the sentence.
    void ClickTheAce(WordCombat* pCombat)
    {
        ASSERT_NE(pCombat->GetAceCard(), nullptr);
        const TwoDimensionReal tAce = pCombat->GetAceCard()->GetDimensions();
        ClickAt(tAce.mXCenter, tAce.mYCenter);
    }
    // The ace and a strike acted on, and a second gone by: the ace recharging.
    void ActTheAceWithAStrike(WordCombat* pCombat)
    {
        ASSERT_NO_FATAL_FAILURE(ClickTheAce(pCombat));
        ASSERT_TRUE(PlaceCard(pCombat, IsStrike)) << "strike";
        ClickAct();
        Ticks(60);
    }
    // The mist wisp leaves, and the ember wisp, on its last point, falls to the sentence
    // of water and earth.
    void ActTheEmbersLastBlow(WordCombat* pCombat)
    {
        ASSERT_EQ(pCombat->GetEnemies()->GetListSize(), 2);
        pCombat->GetEnemies()->DeleteTail();
        static_cast<CombatEnemyPack*>(pCombat->GetEnemies()->GetHead())->mHP = 1;
        ActWaterAndEarth(pCombat);
    }

    // Whether there is light within two pixels of a point of the frame a reader holds.
    static bool LightNear(ktest::PieceReader& pReader, int pX, int pY)
    {
        for (int y = pY - 2; y <= pY + 2; y++) {
            for (int x = pX - 2; x <= pX + 2; x++) {
                const ktest::RGB p = pReader.At(x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200) return true;
            }
        }
        return false;
    }
    // A pie's round as the fight draws it now: its light rim near each of the points
    // given, and the dark track, not light, at the point inside where the pie has not come.
    static void ExpectARimmedRound(const std::vector<std::pair<int, int>>& pRim, std::pair<int, int> pTrack)
    {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        for (const auto& rPoint : pRim) {
            EXPECT_TRUE(LightNear(tReader, rPoint.first, rPoint.second)) << "no rim at " << rPoint.first << ", " << rPoint.second;
        }
        EXPECT_FALSE(LightNear(tReader, pTrack.first, pTrack.second)) << "light on the track at " << pTrack.first << ", " << pTrack.second;
    }

    // The light the fight draws now in the canvas' box from pLft, pTop to pRgt, pBot: the
    // sum of the least channel over its pixels that are not dark, which a shift of part
    // of a pixel leaves much as it was.
    static int LightIn(int pLft, int pTop, int pRgt, int pBot)
    {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tLight = 0;
        for (int y = pTop; y < pBot; y++) {
            for (int x = pLft; x < pRgt; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tLight += std::min({ p.r, p.g, p.b }) > 60 ? std::min({ p.r, p.g, p.b }) : 0;
            }
        }
        return tLight;
    }
    // The ember wisp's light blow lands again and again, for up to pTicks ticks, until one
    // shakes the fight as pShaken asks: true then, with the fight shaken so.
    bool ShakeUntil(WordCombat* pCombat, int pTicks, const std::function<bool(const WordCombat*)>& pShaken)
    {
        CombatEnemyPack* rEmber = static_cast<CombatEnemyPack*>(pCombat->GetEnemies()->GetHead());
        for (int t = 0; t < pTicks; t++) {
            if (pCombat->GetShakeTimer() <= 1) {
                rEmber->mChosenAttack = 0;
                rEmber->mWindUpLeft = 0;
                rEmber->mStrikeTick = rEmber->mStrikeLength - 1;
            }
            Tick();
            if (pShaken(pCombat)) return true;
        }
        return false;
    }
    // Shaken far to the right and hardly up or down.
    static bool ShakenFarRight(const WordCombat* pCombat)
    {
        return pCombat->GetShakeX() >= 13.0f && std::fabs(pCombat->GetShakeY()) <= 2.0f;
    }
    // The light of the ace's corner as the frame draws it, summed.
    static long AceCornerLight()
    {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        return ktest::Brightness(tReader, 50, 645, 140, 768);
    }
};

// A guard of two elemental words: the Act button's number, the breakdown's total and
// the numbers its lines add up to all tell the shields the player gains; the words'
// own points, which a guard does not use, are not listed as points.
TEST_F(SampleWordCardScreen, AGuardsBreakdownAddsUpToTheShieldsItGives)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const auto tElemental = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() != 0;
    };
    ASSERT_TRUE(PlaceCard(rCombat, tElemental)) << "word";
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) { return pCard->GetCardType() == WordCard::cxKindAnd; }))
        << "and";
    ASSERT_TRUE(PlaceCard(rCombat, tElemental)) << "word";
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAction && pCard->GetEffectType() == 1;
    })) << "guard";
    const int tPreview = rCombat->GetPreviewedPower();
    const int tShieldsBefore = rCombat->GetShields()->GetListSize();
    ClickAct();

    int tSum = 0;
    int tTotal = -1;
    std::string tAll;
    for (BirchLinkedListEntry* rEntry = rCombat->GetBreakdown()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const char* tText = static_cast<const SentencePack*>(rEntry->rData)->mText;
        tAll += std::string(tText) + " | ";
        if (tText[0] == '+') tSum += atoi(tText + 1);
        if (strncmp(tText, "Total Guard: ", 13) == 0) tTotal = atoi(tText + 13);
    }
    SCOPED_TRACE(tAll);
    EXPECT_EQ(tSum, tTotal) << "the numbered lines and the total disagree";
    EXPECT_EQ(tPreview, tTotal) << "the Act button promised another number";
    EXPECT_EQ(rCombat->GetShields()->GetListSize() - tShieldsBefore, tTotal) << "the shields gained";
}

// The deck editor's bonus panel is what the fight gives: it opens with the Starting
// Shields, a strike hits for its own points and the Attack Bonus, a guard raises its own
// and the Defend Bonus, and a fire word adds the +Fire Damage to its points, on the Act
// button, in the breakdown's total and on the wisp or in the shields.
TEST_F(SampleWordCardScreen, TheDeckEditorsBonusesAreWhatTheFightGives)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const DeckEditor* rPanel = TextLevel::Fetch()->GetDeckEditor();
    ASSERT_NE(rPanel, nullptr);
    const int tAttack = rPanel->GetBonus(0);
    const int tDefend = rPanel->GetBonus(1);
    const int tShields = rPanel->GetBonus(2);
    const int tFire = rPanel->GetBonus(4);
    // The sample's panel shows each of these above 0, so each case reads one.
    ASSERT_GT(tAttack, 0);
    ASSERT_GT(tDefend, 0);
    ASSERT_GT(tShields, 0);
    ASSERT_GT(tFire, 0);
    EXPECT_EQ(rCombat->GetShields()->GetListSize(), tShields) << "the shields the fight opens with";

    using Fits = std::function<bool(const WordCard*)>;
    const Fits tStrike = IsStrike;
    const Fits tGuard = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAction && pCard->GetEffectType() == 1;
    };
    const Fits tFireWord = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == WordCombat::cxFire;
    };
    struct Case
    {
        const char* mName;
        std::vector<Fits> mCards;
        bool mGuard;
        int mPower; // the sample's strike, guard and fire word are worth 2 each
    };
    const Case cxCases[] = {
        { "strike", { tStrike }, false, 2 + tAttack },
        { "guard", { tGuard }, true, 2 + tDefend },
        { "fire word and strike", { tFireWord, tStrike }, false, 2 + tFire + 2 + tAttack },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        for (const Fits& rFits : rCase.mCards) ASSERT_TRUE(PlaceCard(rCombat, rFits));
        Ticks(20);
        EXPECT_EQ(rCombat->GetPreviewedPower(), rCase.mPower) << "the Act button's number";
        const CombatEnemyPack* rWisp = static_cast<const CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
        ASSERT_NE(rWisp, nullptr);
        const int tHPBefore = rWisp->mHP;
        const int tShieldsBefore = rCombat->GetShields()->GetListSize();
        ClickAct();
        const char* tTotalLine = rCase.mGuard ? "Total Guard: " : "Total Damage: ";
        int tTotal = -1;
        for (BirchLinkedListEntry* rEntry = rCombat->GetBreakdown()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const char* tText = static_cast<const SentencePack*>(rEntry->rData)->mText;
            if (strncmp(tText, tTotalLine, strlen(tTotalLine)) == 0) tTotal = atoi(tText + strlen(tTotalLine));
        }
        EXPECT_EQ(tTotal, rCase.mPower) << "the breakdown's total";
        if (rCase.mGuard) {
            EXPECT_EQ(rCombat->GetShields()->GetListSize() - tShieldsBefore, rCase.mPower) << "the shields gained";
        } else {
            EXPECT_EQ(tHPBefore - rWisp->mHP, rCase.mPower) << "the wisp's hit points lost";
        }
        Ticks(30);
    }
}

// The half-size hearts at the top of the portrait pane say whose they are: under them,
// over the fight's shade, a light label runs from the row's left edge, where before
// the pane showed nothing.
TEST_F(SampleWordCardScreen, ThePanesHeartsCarryTheirOwnersHitPoints)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // The hearts are 16 pixels tall at half size from y 15: the label below them.
    int tLft = 1366, tRgt = -1, tInk = 0;
    for (int y = 33; y < 58; y++) {
        for (int x = 985; x < 1190; x++) {
            const ktest::RGB p = tReader.At(x, y);
            if (p.r < 200 || p.g < 200 || p.b < 200) continue;
            tInk++;
            tLft = std::min(tLft, x);
            tRgt = std::max(tRgt, x);
        }
    }
    EXPECT_GT(tInk, 80) << "no label under the pane's hearts";
    EXPECT_LE(std::abs(tLft - 990), 4) << "the label does not start under the first heart";
    EXPECT_GT(tRgt - tLft, 80) << "the label is too short to name the hit points";
}

// With a sentence ready, the Act button and the damage it will do stand below the rim
// between the map's pane and the log's (canvas rows 400 to 403): the damage line wholly
// above the button, the button's red box and white frame wholly below the line.
TEST_F(SampleWordCardScreen, TheActButtonAndItsDamageStandClearOfThePaneRim)
{
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_TRUE(PlaceCard(rCombat, IsStrike)) << "strike";
    ASSERT_NE(rCombat->GetSentenceCard(5), nullptr);
    Ticks(30);

    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const TwoDimensionReal& rAct = WordCombat::GetActButton();
    const auto IsButton = [](const ktest::RGB& p) {
        const bool tRed = std::abs(p.r - 150) < 30 && p.g < 70 && p.b < 70;
        const bool tWhite = p.r > 225 && p.g > 225 && p.b > 225;
        return tRed || tWhite;
    };
    const int tTop = static_cast<int>(rAct.mTop);
    int tOnRim = 0, tBelow = 0, tLowestWord = -1, tHighestWord = 768;
    for (int x = static_cast<int>(rAct.mLft) - 40; x < std::min(1366, static_cast<int>(rAct.mRgt) + 40); x++) {
        for (int y = 398; y < tTop; y++) {
            const ktest::RGB p = tReader.At(x, y);
            if (p.r > 170 && p.g > 170 && p.b > 170) {
                tLowestWord = std::max(tLowestWord, y);
                tHighestWord = std::min(tHighestWord, y);
            }
        }
        if (x < static_cast<int>(rAct.mLft) || x >= static_cast<int>(rAct.mRgt)) continue;
        for (int y = 400; y < 404; y++) tOnRim += IsButton(tReader.At(x, y)) ? 1 : 0;
        for (int y = tTop + 10; y < tTop + 50; y++) tBelow += IsButton(tReader.At(x, y)) ? 1 : 0;
    }
    EXPECT_GE(tLowestWord, tTop - 30) << "no damage line above the button";
    EXPECT_LT(tLowestWord, tTop) << "the damage line reaches the button";
    EXPECT_GE(tHighestWord, 404) << "the damage line reaches the rim";
    EXPECT_EQ(tOnRim, 0) << "the button lies on the rim";
    EXPECT_GT(tBelow, 2000) << "no button under its damage line";
}

TwoDimensionReal Box(float pLft, float pTop, float pWidth, float pHeight)
{
    TwoDimensionReal tBox;
    tBox.SetWH(pLft, pTop, pWidth, pHeight);
    return tBox;
}

bool Overlap(const TwoDimensionReal& pA, const TwoDimensionReal& pB)
{
    return pA.mLft < pB.mRgt && pB.mLft < pA.mRgt && pA.mTop < pB.mBot && pB.mTop < pA.mBot;
}

// Contrast ratio of two colours, as sRGB luminances compare.
double Contrast(const ktest::RGB& pA, const ktest::RGB& pB)
{
    const auto tLuminance = [](const ktest::RGB& pColor) {
        const auto tLinear = [](int pChannel) {
            const double tValue = pChannel / 255.0;
            return tValue <= 0.03928 ? tValue / 12.92 : std::pow((tValue + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * tLinear(pColor.r) + 0.7152 * tLinear(pColor.g) + 0.0722 * tLinear(pColor.b);
    };
    const double tA = tLuminance(pA);
    const double tB = tLuminance(pB);
    return (std::max(tA, tB) + 0.05) / (std::min(tA, tB) + 0.05);
}

TEST_F(SampleWordCardScreen, TheFightTellsHowItIsPlayedBeforeItOpens)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    Type("cards");
    Ticks(5);
    // The lesson's first two pages; its last waits for a key before the fight opens.
    TurnPages(2);
    EXPECT_FALSE(rLevel->IsCombatActive());
    const std::string tLog = WholeLog();
    // The line places each card by its kind, whatever order they are clicked in.
    // Each wisp is named by where it stands, and its charge bar is told apart from its
    // hit points. The gold-framed ace and the potion in the corner are named too.
    for (const char* rWords : { "How to fight", "attack or defend card", "ACT", "first wisp", "its own place on the line",
                                "each new word goes in front", "Ember Wisp is the orange one on the left",
                                "Mist Wisp the pale one on the right", "upright red bar",
                                "its charge: it fills as the wisp gathers its next blow", "in a gold frame, is your ace",
                                "recharges", "your potion", "fill your hearts again",
                                // The amounts beside the charge bar: red time given, green taken back.
                                "red amount beside the first wisp's charge bar is the time you gave the wisps",
                                "+15 to place or draw, +30 to act, +120 to shuffle", "a green one is time that water or earth took back",
                                // Taking a word back from the line is two clicks.
                                "Click a word on the line to choose it (blue frame), and again to take it back;",
                                // A connector comes back at one click, with what it joins.
                                "'and' or 'of' comes back at one click." }) {
        EXPECT_NE(tLog.find(rWords), std::string::npos) << rWords << " in " << tLog;
    }
    // The wait for a key is asked once, by the level's own prompt under the log.
    EXPECT_EQ(tLog.find("any key"), std::string::npos) << tLog;
    // The whole page stands in the log's view: its first line, written otherwise, changes
    // what the log shows.
    TextPack* rFirst = nullptr;
    BirchLinkedList* rLines = rLevel->GetTextLog();
    for (int i = 0; i < rLines->GetListSize() && !rFirst; i++) {
        TextPack* rLine = static_cast<TextPack*>(rLines->GetElementBySlot(i));
        if (rLine->mText && std::string(rLine->mText).rfind("Two wisps drift", 0) == 0) rFirst = rLine;
    }
    ASSERT_NE(rFirst, nullptr);
    // Once every line of the page has come out.
    const auto tPending = [rLines]() {
        for (int i = 0; i < rLines->GetListSize(); i++) {
            if (static_cast<const TextPack*>(rLines->GetElementBySlot(i))->mRevealTimer < 0) return true;
        }
        return false;
    };
    for (int t = 0; t < 3000 && tPending(); t++) Tick();
    ASSERT_FALSE(tPending());
    Ticks(5);
    {
        const auto tReadLog = [](ktest::PieceReader& pReader) {
            for (int x = 0; x < 948; x += ktest::PieceReader::cxPiece) {
                for (int y = 404 / ktest::PieceReader::cxPiece * ktest::PieceReader::cxPiece; y < 768;
                     y += ktest::PieceReader::cxPiece) {
                    pReader.At(x, y);
                }
            }
        };
        ktest::PieceReader tShown([]() { TextLevel::Fetch()->Render(); });
        tReadLog(tShown);
        char* rOwn = rFirst->mText;
        std::string tOther(rOwn);
        std::transform(tOther.begin(), tOther.end(), tOther.begin(), [](char c) { return static_cast<char>(toupper(c)); });
        rFirst->mText = &tOther[0];
        ktest::PieceReader tOtherwise([]() { TextLevel::Fetch()->Render(); });
        tReadLog(tOtherwise);
        rFirst->mText = rOwn;
        int tChanged = 0;
        for (int y = 404; y < 768; y++) {
            for (int x = 0; x < 948; x++) {
                const ktest::RGB tA = tShown.At(x, y);
                const ktest::RGB tB = tOtherwise.At(x, y);
                tChanged += std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) > 30 ? 1 : 0;
            }
        }
        EXPECT_GT(tChanged, 50) << "the page's first line is above the log's view";
    }
    EXPECT_FALSE(rLevel->CanRunInstructions());
    BeginFight();
    EXPECT_TRUE(rLevel->IsCombatActive());
}

TEST_F(SampleWordCardScreen, HitPointsStandClearOfTheirBarsAndTheLogIsNotUnderTheCards)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    // Lines enough to fill the log's pane behind the hand.
    for (int i = 0; i < 4; i++) Type("look");
    WordCombat* rCombat = EnterCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_TRUE(rCombat->AreResourcesReady());
    Ticks(80);

    BirchBitmap* rFrame = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/HealthBarFrame");
    BirchBitmap* rEmber = mLibrary->GetBitmap("Root/Images/TxtAdv/Enemies/WispEmber");
    ASSERT_NE(rFrame, nullptr);
    ASSERT_NE(rEmber, nullptr);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });

    // The first wisp's "14/14": light pixels of its numbers below the frame, around
    // the point the numbers are centred on, and none needed inside the frame.
    const int tBarX = static_cast<int>(WordCombat::GetEnemyX(2, 0) - rEmber->GetTrueWidth() / 2.0f - rFrame->GetTrueWidth() / 2.0f + 188.0f);
    const int tFrameBottom = 15 + static_cast<int>(rFrame->GetTrueHeight());
    int tLight = 0;
    for (int y = tFrameBottom + 1; y < tFrameBottom + 26; y++) {
        for (int x = tBarX + 40; x < tBarX + 120; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (tPixel.r > 160 && tPixel.g > 160 && tPixel.b > 160) tLight++;
        }
    }
    EXPECT_GT(tLight, 30) << "numbers under the bar";

    // Each wisp's bar stands over the wisp, not between the two: the ember wisp's
    // warm core and the green of the left bar share their middle.
    const ktest::RGB cxEmberCore{ 255, 232, 160 };
    double tCoreX = 0.0;
    int tCore = 0;
    for (int y = 150; y < 350; y++) {
        for (int x = 0; x < 683; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (tPixel.b < 0.5f * cxEmberCore.b) continue;
            const float tStrength = static_cast<float>(tPixel.b) / static_cast<float>(cxEmberCore.b);
            if (std::abs(tPixel.r - tStrength * cxEmberCore.r) > 3.0f || std::abs(tPixel.g - tStrength * cxEmberCore.g) > 3.0f) continue;
            tCoreX += x;
            tCore++;
        }
    }
    double tGreenX = 0.0;
    int tGreen = 0;
    for (int y = 16; y < tFrameBottom; y++) {
        for (int x = 0; x < 683; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (tPixel.g > tPixel.r + 40 && tPixel.g > tPixel.b + 40) {
                tGreenX += x;
                tGreen++;
            }
        }
    }
    ASSERT_GT(tCore, 20);
    ASSERT_GT(tGreen, 20);
    EXPECT_NEAR(tGreenX / tGreen, tCoreX / tCore, 30.0) << "the left bar over the ember wisp";

    // Left of the hand and of the line above it, where the log's lines began, the pane
    // is one even shade.
    int tInk = 0;
    const ktest::RGB tShade = tReader.At(150, 420);
    for (int y = 410; y < 560; y++) {
        for (int x = 12; x < 186; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (std::abs(tPixel.r - tShade.r) > 6 || std::abs(tPixel.g - tShade.g) > 6 || std::abs(tPixel.b - tShade.b) > 6) tInk++;
        }
    }
    EXPECT_EQ(tInk, 0) << "log lines under the fight";

    // Nor do the rows of the lower-right pane's list, over which the hand reaches.
    int tRows = 0;
    // The pane's own shade, right of its list's words.
    const ktest::RGB tPane = tReader.At(1175, 495);
    for (int y = 487; y < 535; y++) {
        for (int x = 984; x < 1180; x++) {
            const ktest::RGB tPixel = tReader.At(x, y);
            if (std::abs(tPixel.r - tPane.r) > 6 || std::abs(tPixel.g - tPane.g) > 6 || std::abs(tPixel.b - tPane.b) > 6) tRows++;
        }
    }
    EXPECT_EQ(tRows, 0) << "the pane's list under the fight";
}

// The damage breakdown slides in beside the options button of the level's frame,
// which the fight dims but does not hide: the button's box looks the same before
// and after the breakdown is in, and the breakdown's lines stand below it.
TEST_F(SampleWordCardScreen, TheBreakdownStandsClearOfTheOptionsButton)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ktest::PieceReader tBefore([]() { TextLevel::Fetch()->Render(); });
    tBefore.At(0, 0);

    ASSERT_NO_FATAL_FAILURE(ActWaterAndEarth(rCombat));
    ASSERT_EQ(rCombat->GetBreakdown()->GetListSize(), 6);
    // Every line in place, and the shake of any blow over.
    Ticks(100);
    ASSERT_EQ(rCombat->GetShakeTimer(), 0);
    ktest::PieceReader tAfter([]() { TextLevel::Fetch()->Render(); });
    int tOnButton = 0;
    for (int y = 4; y < 46; y++) {
        for (int x = 6; x < 48; x++) {
            const ktest::RGB tA = tBefore.At(x, y);
            const ktest::RGB tB = tAfter.At(x, y);
            if (std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) > 6) tOnButton++;
        }
    }
    EXPECT_EQ(tOnButton, 0) << "breakdown pixels over the options button";
    // The lines themselves: light text in the column below the button.
    int tText = 0;
    for (int y = 46; y < 170; y++) {
        for (int x = 40; x < 300; x++) {
            const ktest::RGB tPixel = tAfter.At(x, y);
            if (tPixel.r > 160 && tPixel.g > 160 && tPixel.b > 160) tText++;
        }
    }
    EXPECT_GT(tText, 100) << "breakdown lines below the button";
}

// The notices that rise over the fight after acting stand out from the dimmed screen
// behind them: each notice's text, told apart by drawing the screen with and without
// it, is in a colour of at least 3 times the contrast of what it covers, the least
// that large text and marks need to be read.
TEST_F(SampleWordCardScreen, TheFightsNoticesAreReadableOverTheDimmedScreen)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(ActWaterAndEarth(rCombat));
    // Faded in, still rising.
    Ticks(30);
    std::vector<std::string> tSeen;
    for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IndicatorPack* rNotice = static_cast<IndicatorPack*>(rEntry->rData);
        const std::string tText = rNotice->mText;
        tSeen.push_back(tText);
        ktest::PieceReader tWith([]() { TextLevel::Fetch()->Render(); });
        for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) {
            for (int y = 0; y < 768; y += ktest::PieceReader::cxPiece) tWith.At(x, y);
        }
        rNotice->SetString("");
        ktest::PieceReader tWithout([]() { TextLevel::Fetch()->Render(); });
        double tBest = 1.0;
        int tInk = 0;
        for (int y = 0; y < 768; y++) {
            for (int x = 0; x < 1366; x++) {
                const ktest::RGB tA = tWith.At(x, y);
                const ktest::RGB tB = tWithout.At(x, y);
                if (std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) <= 6) continue;
                tInk++;
                tBest = std::max(tBest, Contrast(tA, tB));
            }
        }
        rNotice->SetString(tText.c_str());
        EXPECT_GT(tInk, 10) << tText;
        EXPECT_GE(tBest, 3.0) << tText;
    }
    const auto Seen = [&tSeen](const std::string& pText) {
        return std::find(tSeen.begin(), tSeen.end(), pText) != tSeen.end();
    };
    EXPECT_TRUE(Seen("+15 Water Slowdown"));
    EXPECT_TRUE(Seen("+5 Earth Slowdown"));
}

// The time that quick actions give the wisps stands beside the first wisp's bar as
// "+15" and the like; two given one after the other are both read whole while they
// are shown: the rows of their ink never meet.
TEST_F(SampleWordCardScreen, TheTimeGivenToTheWispsIsReadAmountByAmount)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == WordCombat::cxWater;
    }));
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAnd || pCard->GetCardType() == WordCard::cxKindOf;
    }));
    std::vector<IndicatorPack*> tAmounts;
    for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IndicatorPack* rNotice = static_cast<IndicatorPack*>(rEntry->rData);
        if (rNotice->mText[0] == '+' && strspn(rNotice->mText + 1, "0123456789") == strlen(rNotice->mText + 1)) {
            tAmounts.push_back(rNotice);
        }
    }
    ASSERT_EQ(tAmounts.size(), 2u);
    for (int tStep = 0; tStep < 8; tStep++) {
        SCOPED_TRACE("tick " + std::to_string(tStep * 10));
        // The rows each amount inks: the frame with it against the frame without it.
        std::vector<std::pair<int, int>> tRows;
        for (IndicatorPack* rAmount : tAmounts) {
            const std::string tText = rAmount->mText;
            ktest::PieceReader tWith([]() { TextLevel::Fetch()->Render(); });
            for (int x = 512; x < 1024; x += ktest::PieceReader::cxPiece) tWith.At(x, 0);
            rAmount->SetString("");
            ktest::PieceReader tWithout([]() { TextLevel::Fetch()->Render(); });
            int tTop = 768, tBot = -1;
            for (int y = 0; y < 256; y++) {
                for (int x = 512; x < 1024; x++) {
                    const ktest::RGB tA = tWith.At(x, y);
                    const ktest::RGB tB = tWithout.At(x, y);
                    if (std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) <= 6) continue;
                    tTop = std::min(tTop, y);
                    tBot = std::max(tBot, y);
                }
            }
            rAmount->SetString(tText.c_str());
            tRows.emplace_back(tTop, tBot);
        }
        if (tRows[0].second >= 0 && tRows[1].second >= 0) {
            EXPECT_TRUE(tRows[0].second < tRows[1].first || tRows[1].second < tRows[0].first)
                << "rows " << tRows[0].first << "-" << tRows[0].second << " and " << tRows[1].first << "-" << tRows[1].second;
        }
        if (tStep == 1) {
            EXPECT_GE(tRows[0].second, 0) << "the first amount is not shown";
            EXPECT_GE(tRows[1].second, 0) << "the second amount is not shown";
        }
        Ticks(10);
    }
}

// Acting on water and earth takes time back from the wisps while the time the sentence's
// words gave is still shown beside the first wisp's bar: every amount there ("+30",
// "-15", "-5") is read whole, none of their rimmed inks meeting another's.
TEST_F(SampleWordCardScreen, TheTimeGivenAndTakenBackStandApart)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(ActWaterAndEarth(rCombat));
    for (int tStep = 0; tStep < 4; tStep++) {
        SCOPED_TRACE("tick " + std::to_string(tStep * 15));
        std::vector<std::pair<std::string, InkBox>> tAmounts;
        bool tGiven = false, tTaken = false;
        for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            IndicatorPack* rAmount = static_cast<IndicatorPack*>(rEntry->rData);
            const char* rText = rAmount->mText;
            if ((rText[0] != '+' && rText[0] != '-') || !rText[1] || strspn(rText + 1, "0123456789") != strlen(rText + 1)) {
                continue;
            }
            const InkBox tBox = InkOf(rAmount);
            if (tBox.mBot < 0) continue;
            tGiven = tGiven || rText[0] == '+';
            tTaken = tTaken || rText[0] == '-';
            tAmounts.emplace_back(rText, tBox);
        }
        // Faded in after the first steps.
        if (tStep == 1) {
            std::string tAll;
            for (const auto& rAmount : tAmounts) tAll += rAmount.first + " ";
            ASSERT_TRUE(tGiven) << "no time given shown: " << tAll;
            ASSERT_TRUE(tTaken) << "no time taken back shown";
        }
        for (size_t i = 0; i < tAmounts.size(); i++) {
            for (size_t j = i + 1; j < tAmounts.size(); j++) {
                EXPECT_FALSE(tAmounts[i].second.Meets(tAmounts[j].second))
                    << tAmounts[i].first << " and " << tAmounts[j].first << " drawn over each other";
            }
        }
        Ticks(15);
    }
}

// The water notice of a long sentence keeps clear of the breakdown at the left: its
// ink never reaches down onto the rows of the breakdown's lines, the length and the
// total at the bottom included.
TEST_F(SampleWordCardScreen, TheWaterNoticeLeavesTheBreakdownReadable)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(ActWaterAndEarth(rCombat));
    IndicatorPack* rWater = nullptr;
    for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IndicatorPack* rNotice = static_cast<IndicatorPack*>(rEntry->rData);
        if (std::string(rNotice->mText) == "+15 Water Slowdown") rWater = rNotice;
    }
    ASSERT_NE(rWater, nullptr);
    const int tLines = rCombat->GetBreakdown()->GetListSize();
    ASSERT_GE(tLines, 6);
    BirchFont* rFont = mLibrary->GetFont("Word Combat Cards");
    ASSERT_NE(rFont, nullptr);
    // The last line's letters end this far down.
    const int tBreakdownBottom = 56 + 20 * (tLines - 1) + rFont->GetTextHeight();
    for (const int tWait : { 20, 40, 60 }) {
        Ticks(tWait);
        SCOPED_TRACE("after " + std::to_string(tWait) + " more ticks");
        const InkBox tNotice = InkOf(rWater);
        ASSERT_GE(tNotice.mBot, 0) << "the notice is not shown";
        EXPECT_GT(tNotice.mTop, tBreakdownBottom) << "the notice reaches onto the breakdown's lines";
    }
}

// With the draw pile nearly spent the shuffle hint turns and swells around the SHUFFLE
// button; the button's face and its word stay whole over the turn: no pixel of the
// yellow frame within it, and none on the canvas' last column or row, where a frame
// run past the edge would be cut.
TEST_F(SampleWordCardScreen, TheShuffleHintLeavesTheShuffleButtonWhole)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    // The pile holds no cards of its own: the deck keeps them.
    rCombat->GetDrawPile()->ClearList();
    Ticks(WordCombat::cxHintMax + 5);
    ASSERT_EQ(rCombat->GetHintLevel(), WordCombat::cxHintMax);
    const TwoDimensionReal& rShuffle = WordCombat::GetShuffleButton();
    int tWorst = 0;
    int tYellowAround = 0;
    int tOnEdge = 0;
    for (int tFrame = 0; tFrame < 12; tFrame++) {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tYellow = 0;
        for (int y = static_cast<int>(rShuffle.mTop) - 70; y < 768; y++) {
            for (int x = static_cast<int>(rShuffle.mLft) - 40; x < 1366; x++) {
                const ktest::RGB tAt = tReader.At(x, y);
                if (!(tAt.r > 170 && tAt.g > 150 && tAt.b < 110)) continue;
                tOnEdge += x == 1365 || y == 767 ? 1 : 0;
                if (rShuffle.IsPointWithin(static_cast<float>(x), static_cast<float>(y))) tYellow++;
                else tYellowAround++;
            }
        }
        tWorst = std::max(tWorst, tYellow);
        Ticks(7);
    }
    EXPECT_GT(tYellowAround, 0) << "no hint drawn";
    EXPECT_EQ(tWorst, 0) << "the hint covers the button";
    EXPECT_EQ(tOnEdge, 0) << "the hint runs past the canvas' edge";
}

// While the deck shuffles, its pie fills a dark round with a light rim, as the ace's
// charge does: the rim shows where the pie has not come yet, over a dark track.
TEST_F(SampleWordCardScreen, TheShufflePieFillsARimmedRound)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const TwoDimensionReal& rShuffle = WordCombat::GetShuffleButton();
    ClickAt(rShuffle.mXCenter, rShuffle.mYCenter);
    Ticks(3);
    ASSERT_TRUE(rCombat->IsShuffling());
    // The rim (centre 683, 593, radius 64) at the top, left and upper left.
    ExpectARimmedRound({ { 683, 530 }, { 620, 593 }, { 638, 548 } }, { 660, 570 });
}

// Every card of the opening hand wears its whole face over its box with its word on it,
// and a card that can go to the sentence has its frame round its face and nameplate,
// below the sentence's nameplates; the ace card's frame ends on the canvas, and the
// potion button shows a flask with the number of potions readable on it.
TEST_F(SampleWordCardScreen, CardsButtonsAndTheirWordsStandWithinTheirFrames)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const auto IsLight = [](const ktest::RGB& p) { return p.r + p.g + p.b > 200; };
    const auto IsFrame = [](const ktest::RGB& p) { return p.r > 200 && p.g > 180 && p.b < 110; };

    int tFramed = 0;
    for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
        SCOPED_TRACE(rCard->GetDisplayString());
        const TwoDimensionReal tBox = rCard->GetDimensions();
        const int tX = static_cast<int>(tBox.mXCenter);
        const int tY = static_cast<int>(tBox.mYCenter);
        // The face's light rim, met first from either side, lies on the box's edges.
        int tRimLft = -1, tRimRgt = -1;
        for (int x = static_cast<int>(tBox.mLft) - 5; x < tX && tRimLft < 0; x++) {
            if (IsLight(tReader.At(x, tY + 20))) tRimLft = x;
        }
        for (int x = static_cast<int>(tBox.mRgt) + 5; x > tX && tRimRgt < 0; x--) {
            if (IsLight(tReader.At(x, tY + 20))) tRimRgt = x;
        }
        EXPECT_NEAR(tRimLft, tBox.mLft, 2.0f);
        EXPECT_NEAR(tRimRgt, tBox.mRgt, 2.0f);
        if (rCard->GetHighlightFlag() != 2) continue;
        tFramed++;
        // The frame's foot below the nameplate (which ends 62 under the centre), and
        // nothing of it where the sentence's nameplates lie (canvas rows 542 to 562).
        bool tFoot = false;
        for (int y = tY + 62; y < tY + 72; y++) tFoot = tFoot || IsFrame(tReader.At(tX, y));
        EXPECT_TRUE(tFoot) << "no frame under the nameplate";
        for (int x = tX - 45; x <= tX + 45; x++) {
            for (int y = 540; y <= 564; y++) {
                ASSERT_FALSE(IsFrame(tReader.At(x, y))) << "frame at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(tFramed, 0);

    // The ace card's nameplate ends at row 762; its frame closes under it and above the
    // canvas's last rows, so its foot is seen whole.
    ASSERT_NE(rCombat->GetAceCard(), nullptr);
    const auto IsWhite = [](const ktest::RGB& p) { return p.r > 225 && p.g > 225 && p.b > 225; };
    int tFootTop = -1, tFootBottom = -1;
    for (int y = 755; y < 768; y++) {
        if (!IsWhite(tReader.At(95, y))) continue;
        if (tFootTop < 0) tFootTop = y;
        tFootBottom = y;
    }
    EXPECT_GT(tFootTop, 762);
    EXPECT_LE(tFootBottom, 765);

    // The potion button: a red flask above the number, the number's light blue on a dark field.
    ASSERT_GT(rCombat->GetPotions(), 0);
    bool tFlask = false;
    for (int y = 680; y < 710; y++) {
        const ktest::RGB p = tReader.At(205, y);
        tFlask = tFlask || (p.r > 150 && p.g < 90 && p.b < 110);
    }
    EXPECT_TRUE(tFlask);
    const ktest::RGB cxNumber{ 102, 204, 255 };
    int tInk = 0;
    for (int x = 195; x < 216; x++) {
        for (int y = 710; y < 731; y++) tInk += tReader.Near(x, y, cxNumber, 40) ? 1 : 0;
    }
    EXPECT_GT(tInk, 5) << "no number on the potion";
    EXPECT_GE(Contrast(cxNumber, tReader.At(192, 720)), 4.5);
}

// With a full hand of nine every card stands on the line that parts the hand from
// the sentence: the line runs on both sides of each of the nine places.
TEST_F(SampleWordCardScreen, EveryPlaceOfAFullHandStandsOnTheLine)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(DrawToAFullHand(rCombat));
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // The line: a light grey band a few pixels high just above the hand's cards.
    const auto OnLine = [&tReader](int pX) {
        for (int y = 544; y < 556; y++) {
            const ktest::RGB tPixel = tReader.At(pX, y);
            if (tPixel.r > 100 && std::abs(tPixel.r - tPixel.g) < 12 && std::abs(tPixel.r - tPixel.b) < 12) return true;
        }
        return false;
    };
    for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
        const TwoDimensionReal tBox = rCard->GetDimensions();
        for (const float tX : { tBox.mLft - 12.0f, tBox.mRgt + 12.0f }) {
            EXPECT_TRUE(OnLine(static_cast<int>(tX))) << rCard->GetDisplayString() << " at " << tX;
        }
    }
}

// A click that cannot act says why: on a card with no free place in the sentence, and
// where the Draw button stood once the hand is full of nine. The reason stands in the
// free band under the map's pane, over no card of the hand or the sentence and clear
// of the portrait's pane: all the light letters it adds lie in that band.
TEST_F(SampleWordCardScreen, ACardOrDrawThatCannotActSaysWhyInTheFreeBand)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const TwoDimensionReal cxPortraitPane = Box(982.0f, 3.0f, 382.0f, 450.0f);
    const auto tNewestNotice = [rCombat]() {
        return static_cast<IndicatorPack*>(rCombat->GetIndicators()->GetTail());
    };
    // The notice's own pixels, told apart by drawing the fight with and without it, and
    // the box they fill.
    const auto tCheckNotice = [&](const char* pText) {
        IndicatorPack* rNotice = tNewestNotice();
        ASSERT_NE(rNotice, nullptr);
        ASSERT_STREQ(rNotice->mText, pText);
        ktest::PieceReader tWith([]() { TextLevel::Fetch()->Render(); });
        for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) {
            for (int y = 0; y < 768; y += ktest::PieceReader::cxPiece) tWith.At(x, y);
        }
        rNotice->SetString("");
        ktest::PieceReader tWithout([]() { TextLevel::Fetch()->Render(); });
        for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) {
            for (int y = 0; y < 768; y += ktest::PieceReader::cxPiece) tWithout.At(x, y);
        }
        rNotice->SetString(pText);
        int tLft = 1366, tTop = 768, tRgt = -1, tBot = -1, tLight = 0;
        for (int y = 0; y < 768; y++) {
            for (int x = 0; x < 1366; x++) {
                const ktest::RGB tA = tWith.At(x, y);
                const ktest::RGB tB = tWithout.At(x, y);
                if (std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) <= 6) continue;
                tLft = std::min(tLft, x);
                tTop = std::min(tTop, y);
                tRgt = std::max(tRgt, x);
                tBot = std::max(tBot, y);
                tLight += tA.r > 220 && tA.g > 220 && tA.b > 220 ? 1 : 0;
            }
        }
        EXPECT_GT(tLight, 100) << "the reason is not shown";
        ASSERT_GE(tRgt, 0);
        const TwoDimensionReal tInk = Box(static_cast<float>(tLft), static_cast<float>(tTop),
                                           static_cast<float>(tRgt - tLft + 1), static_cast<float>(tBot - tTop + 1));
        // Below the rim under the map's pane (rows 400 to 403), above the sentence's places.
        EXPECT_GE(tTop, 404);
        EXPECT_LT(tBot, static_cast<int>(WordCombat::GetSlotRect(0).mTop));
        EXPECT_FALSE(Overlap(tInk, cxPortraitPane)) << "over the portrait's pane";
        std::vector<const WordCard*> tCards;
        for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tCards.push_back(static_cast<const WordCard*>(rEntry->rData));
        }
        for (int i = 0; i < WordCombat::cxSlots; i++) {
            if (rCombat->GetSentenceCard(i)) tCards.push_back(rCombat->GetSentenceCard(i));
        }
        for (const WordCard* rCard : tCards) {
            EXPECT_FALSE(Overlap(tInk, rCard->GetDimensions())) << "over " << rCard->GetDisplayString();
        }
        if (rCombat->GetSentenceCard(WordCombat::cxActionSlot)) {
            EXPECT_FALSE(Overlap(tInk, WordCombat::GetActButton())) << "over the Act button";
        }
    };

    const WordCard* rDimmed = nullptr;
    for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry && !rDimmed; rEntry = rEntry->rNext) {
        const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
        if (rCard->GetHighlightFlag() <= 1) rDimmed = rCard;
    }
    ASSERT_NE(rDimmed, nullptr) << "the opening hand holds no card without a place";
    const TwoDimensionReal tCard = rDimmed->GetDimensions();
    ClickAt(tCard.mXCenter, tCard.mYCenter);
    Ticks(20);
    ASSERT_NO_FATAL_FAILURE(tCheckNotice("No free place in the sentence for this card."));
    // Still in the band near the end of its life.
    Ticks(100);
    ASSERT_NO_FATAL_FAILURE(tCheckNotice("No free place in the sentence for this card."));

    const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
    ASSERT_NO_FATAL_FAILURE(DrawToAFullHand(rCombat, 6));
    Ticks(130);
    ClickAt(rDraw.mXCenter, rDraw.mYCenter);
    Ticks(20);
    EXPECT_EQ(rCombat->GetHand()->GetListSize(), 9);
    ASSERT_NO_FATAL_FAILURE(tCheckNotice("Your hand is full: place cards or ACT first."));
}

// With cards in the sentence, whose nameplates reach over the top of the hand, the
// mark and name on every hand card's face are seen whole: drawing the fight without
// any card's nameplate or word leaves each face's light ink as it was.
TEST_F(SampleWordCardScreen, NoNameplateOrWordCoversAHandCardsMark)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) { return pCard->GetHighlightFlag() == 2; })) << i;
        Ticks(30);
    }
    ktest::PieceReader tWith([]() { TextLevel::Fetch()->Render(); });
    for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) {
        for (int y = 0; y < 768; y += ktest::PieceReader::cxPiece) tWith.At(x, y);
    }
    std::vector<WordCard*> tCards;
    for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tCards.push_back(static_cast<WordCard*>(rEntry->rData));
    }
    const size_t tHandSize = tCards.size();
    for (int i = 0; i < WordCombat::cxSlots; i++) {
        if (rCombat->GetSentenceCard(i)) tCards.push_back(rCombat->GetSentenceCard(i));
    }
    ASSERT_GE(tCards.size(), tHandSize + 3);
    for (WordCard* rCard : tCards) {
        rCard->SetExpandableNameplates(nullptr, nullptr, nullptr);
        rCard->SetDisplayedWord(" ");
    }
    ktest::PieceReader tWithout([]() { TextLevel::Fetch()->Render(); });

    int tFaces = 0;
    for (size_t k = 0; k < tHandSize; k++) {
        const WordCard* rCard = tCards[k];
        if (rCard->GetCardType() != WordCard::cxKindAction && rCard->GetCardType() != WordCard::cxKindWord) continue;
        tFaces++;
        const TwoDimensionReal tBox = rCard->GetDimensions();
        // The face's own colour, inside its rim; its ink is far lighter.
        const ktest::RGB tFace = tWithout.At(static_cast<int>(tBox.mLft) + 5, static_cast<int>(tBox.mTop) + 5);
        int tInk = 0, tCovered = 0;
        for (int y = static_cast<int>(tBox.mTop) + 3; y < static_cast<int>(tBox.mBot) - 3; y++) {
            for (int x = static_cast<int>(tBox.mLft) + 3; x < static_cast<int>(tBox.mRgt) - 3; x++) {
                const ktest::RGB tB = tWithout.At(x, y);
                if (tB.r + tB.g + tB.b < tFace.r + tFace.g + tFace.b + 100) continue;
                tInk++;
                const ktest::RGB tA = tWith.At(x, y);
                if (std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) > 6) tCovered++;
            }
        }
        EXPECT_GT(tInk, 40) << "card " << k << " shows no mark";
        EXPECT_EQ(tCovered, 0) << "card " << k << ": " << tCovered << " of " << tInk << " pixels of its mark covered";
    }
    EXPECT_GT(tFaces, 2);
}

// Once the ace is played its charge shows as a white pie above which the word
// "Recharging" stands, just as the cards' face writes it.
TEST_F(SampleWordCardScreen, TheAcesPieSaysItIsRecharging)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    BirchFont* rFont = mLibrary->GetFont("Word Combat Cards");
    ASSERT_NE(rFont, nullptr);
    // The light ink just above the pie (centre 95, 718, radius 32).
    const auto tLabelInk = []() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        std::vector<bool> tInk;
        for (int y = 655; y < 686; y++) {
            for (int x = 20; x < 170; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tInk.push_back(p.r > 200 && p.g > 200 && p.b > 200);
            }
        }
        return tInk;
    };
    const auto tCount = [](const std::vector<bool>& pInk) {
        return static_cast<int>(std::count(pInk.begin(), pInk.end(), true));
    };
    ASSERT_EQ(rCombat->GetAceCharge(), WordCombat::cxAceCharged);
    ASSERT_NO_FATAL_FAILURE(ActTheAceWithAStrike(rCombat));
    ASSERT_LT(rCombat->GetAceCharge(), WordCombat::cxAceCharged);
    const std::vector<bool> tShown = tLabelInk();

    // The word as the cards' face writes it, centred over the pie, on a black canvas.
    ktest::PieceReader tWord([rFont]() {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f);
        rFont->DrawText(95.0f, 662.0f, 8, 1.0f, "Recharging");
        KestrelColor::ClearMixer();
    });
    std::vector<bool> tWanted;
    for (int y = 655; y < 686; y++) {
        for (int x = 20; x < 170; x++) {
            const ktest::RGB p = tWord.At(x, y);
            tWanted.push_back(p.r > 200 && p.g > 200 && p.b > 200);
        }
    }
    ASSERT_GT(tCount(tWanted), 50);
    int tSame = 0;
    for (size_t i = 0; i < tWanted.size(); i++) tSame += tWanted[i] && tShown[i] ? 1 : 0;
    EXPECT_GE(tSame, tCount(tWanted) * 9 / 10) << "the word is not beside the pie";
    EXPECT_LE(tCount(tShown), tCount(tWanted) + 10) << "more than the word beside the pie";
}

// While the ace stands in the sentence, its empty round says where it went.
TEST_F(SampleWordCardScreen, TheAcesEmptyRoundSaysTheAceIsInPlay)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickTheAce(rCombat));
    Ticks(40);
    ASSERT_LT(rCombat->GetAceCharge(), WordCombat::cxAceCharged) << "the ace did not go into the sentence";
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    int tInk = 0;
    for (int y = 655; y < 686; y++) {
        for (int x = 20; x < 170; x++) {
            const ktest::RGB p = tReader.At(x, y);
            tInk += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(tInk, 50) << "a bare round where the ace was";
}

// The ace put on the line and taken back before any act was never used: it is no hand
// card, it stands charged in its gold corner as before, and an act without it leaves it
// charged. Taken back on its own (two clicks on it) or with the "of" it follows.
TEST_F(SampleWordCardScreen, AnAceTakenBackReturnsChargedToItsCorner)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    WordCard* rAce = rCombat->GetAceCard();
    ASSERT_NE(rAce, nullptr);
    // The light of the ace's corner, once any shake of a blow has passed.
    const auto tCornerLight = [this, rCombat]() {
        for (int t = 0; t < 60 && rCombat->GetShakeTimer() > 1; t++) Tick();
        return AceCornerLight();
    };
    const long tCharged = tCornerLight();
    struct Case
    {
        const char* mHow;
        bool mAfterOf;
    };
    for (const Case& rCase : { Case{ "two clicks on it", false }, Case{ "its of", true } }) {
        SCOPED_TRACE(rCase.mHow);
        int tAceSlot = 4;
        if (rCase.mAfterOf) {
            ASSERT_NO_FATAL_FAILURE(DealUntil(rCombat, { [](const WordCard* pCard) {
                return pCard->GetCardType() == WordCard::cxKindOf;
            } }));
            ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) { return pCard->GetCardType() == WordCard::cxKindWord; }));
            ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) { return pCard->GetCardType() == WordCard::cxKindOf; }));
            tAceSlot = 7;
        }
        const int tHand = rCombat->GetHand()->GetListSize();
        ASSERT_NO_FATAL_FAILURE(ClickTheAce(rCombat));
        Ticks(30);
        ASSERT_EQ(rCombat->GetSentenceCard(tAceSlot), rAce);

        const TwoDimensionReal tBack = WordCombat::GetSlotRect(rCase.mAfterOf ? 6 : tAceSlot);
        ClickAt(tBack.mXCenter, tBack.mYCenter);
        Ticks(5);
        if (!rCase.mAfterOf) ClickAt(tBack.mXCenter, tBack.mYCenter);
        Ticks(40);
        EXPECT_EQ(rCombat->GetSentenceCard(tAceSlot), nullptr);
        EXPECT_FALSE(rCombat->GetHand()->IsElementOnList(rAce)) << "the ace is a hand card";
        EXPECT_EQ(rCombat->GetHand()->GetListSize(), tHand + (rCase.mAfterOf ? 1 : 0));
        EXPECT_EQ(rCombat->GetAceCharge(), WordCombat::cxAceCharged);
        EXPECT_FLOAT_EQ(rAce->GetDimensions().mXCenter, 95.0f);
        EXPECT_FLOAT_EQ(rAce->GetDimensions().mYCenter, 700.0f);
        // With the word before the "of" taken back too, the ace has its place again.
        if (rCase.mAfterOf) {
            const TwoDimensionReal tWord = WordCombat::GetSlotRect(4);
            for (int i = 0; i < 2; i++) {
                ClickAt(tWord.mXCenter, tWord.mYCenter);
                Ticks(5);
            }
            Ticks(40);
            ASSERT_EQ(rCombat->GetSentenceCard(4), nullptr);
        }
        EXPECT_NEAR(static_cast<double>(tCornerLight()), static_cast<double>(tCharged), tCharged * 0.02)
            << "the corner does not show the charged ace";

        // An act without the ace spends nothing of it.
        ASSERT_TRUE(PlaceCard(rCombat, IsStrike));
        ClickAct();
        Ticks(60);
        EXPECT_EQ(rCombat->GetAceCharge(), WordCombat::cxAceCharged);
        EXPECT_FALSE(rCombat->GetHand()->IsElementOnList(rAce));
        // The act's cards fly off before the next case lays its own.
        Ticks(60);
    }
}

// The charged ace, a word, is as bright as a playable card while a word may go in front;
// once a word stands with no "and" before it the ace has no place: it is greyed with its
// gold frame, and a click on it says why and leaves it charged in its corner.
TEST_F(SampleWordCardScreen, AnAceWithNoPlaceIsGreyedAndSaysWhy)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    WordCard* rAce = rCombat->GetAceCard();
    ASSERT_NE(rAce, nullptr);
    ASSERT_EQ(rAce->GetCardType(), WordCard::cxKindWord);
    ASSERT_EQ(rCombat->GetAceCharge(), WordCombat::cxAceCharged);
    // The light of the ace's corner: its frame, its face and its nameplate.
    const auto tCornerLight = []() { return AceCornerLight(); };
    const long tPlayable = tCornerLight();
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetHighlightFlag() == 2;
    })) << "a word";
    Ticks(30);
    ASSERT_EQ(rCombat->GetSentenceCard(3), nullptr);
    EXPECT_LT(tCornerLight(), tPlayable * 6 / 10) << "the ace with no place stays bright";

    const TwoDimensionReal tAce = rAce->GetDimensions();
    ClickAt(tAce.mXCenter, tAce.mYCenter);
    Ticks(5);
    EXPECT_EQ(rCombat->GetAceCharge(), WordCombat::cxAceCharged);
    EXPECT_EQ(NewestNotice(rCombat), "No free place in the sentence for this card.");
}

// A first click on a word of the sentence chooses it: the word stays on the line, its
// face in full sight on every tick, in a steady light-blue frame; a second click takes it
// back to the hand.
TEST_F(SampleWordCardScreen, AChosenWordStaysInSightInItsFrameUntilTakenBack)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetHighlightFlag() == 2;
    })) << "a word";
    Ticks(30);
    const WordCard* rWord = rCombat->GetSentenceCard(4);
    ASSERT_NE(rWord, nullptr);
    const TwoDimensionReal tBox = rWord->GetDimensions();
    // The light of the card's face, and the light-blue ink of a ring just outside it.
    const auto tRead = [tBox](long& rFace, int& rFrame) {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        rFace = 0;
        rFrame = 0;
        for (int y = static_cast<int>(tBox.mTop) - 10; y < static_cast<int>(tBox.mBot) + 2; y++) {
            for (int x = static_cast<int>(tBox.mLft) - 10; x < static_cast<int>(tBox.mRgt) + 10; x++) {
                const ktest::RGB p = tReader.At(x, y);
                if (x >= tBox.mLft && x < tBox.mRgt && y >= tBox.mTop && y < tBox.mBot) rFace += p.r + p.g + p.b;
                else rFrame += p.b > 200 && p.g > 170 && p.r < 160 ? 1 : 0;
            }
        }
    };
    long tFace = 0;
    int tFrame = 0;
    tRead(tFace, tFrame);
    const long tPlaced = tFace;
    EXPECT_LT(tFrame, 20) << "a frame before the word is chosen";

    const int tHand = rCombat->GetHand()->GetListSize();
    ClickAt(tBox.mXCenter, tBox.mYCenter);
    EXPECT_EQ(rCombat->GetSentenceCard(4), rWord);
    EXPECT_EQ(rCombat->GetHand()->GetListSize(), tHand);
    // Two whole turns of the old blink.
    for (int t = 0; t < 32; t++) {
        SCOPED_TRACE("tick " + std::to_string(t));
        tRead(tFace, tFrame);
        EXPECT_GT(tFace, tPlaced * 9 / 10) << "the chosen word is hidden";
        EXPECT_GT(tFrame, 200) << "no frame marks the chosen word";
        Tick();
    }

    ClickAt(tBox.mXCenter, tBox.mYCenter);
    EXPECT_EQ(rCombat->GetSentenceCard(4), nullptr);
    EXPECT_EQ(rCombat->GetHand()->GetListSize(), tHand + 1);
    Ticks(30);
    tRead(tFace, tFrame);
    EXPECT_LT(tFrame, 20) << "the frame stays after the word went back";
}

// While the ace recharges, its pie fills a round with a light rim: the rim shows all
// the way round, where the pie has not come yet too, over a dark track.
TEST_F(SampleWordCardScreen, TheAcesPieFillsARimmedRound)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(ActTheAceWithAStrike(rCombat));
    // Less than a quarter charged: the pie covers only the lower right of the round.
    ASSERT_LT(rCombat->GetAceCharge(), WordCombat::cxAceCharged / 4);
    // The rim (centre 95, 718, radius 32) at the top, left and upper left.
    ExpectARimmedRound({ { 95, 687 }, { 64, 718 }, { 73, 696 } }, { 85, 705 });
}

// While the deck shuffles, the word "Shuffling!" stands whole above the growing white
// pie, as the header face writes it, however far the pie has filled.
TEST_F(SampleWordCardScreen, TheShufflePieLeavesItsWordReadable)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    BirchFont* rFont = mLibrary->GetFont("Word Combat Header");
    ASSERT_NE(rFont, nullptr);
    const float tTop = 593.0f - 64.0f - 6.0f - static_cast<float>(rFont->GetTextHeight());
    const int tTopRow = static_cast<int>(tTop) - 6;
    const int tBottomRow = static_cast<int>(tTop) + rFont->GetTextHeight() + 6;
    const auto tInk = [&](ktest::PieceReader& pReader) {
        std::vector<bool> tLit;
        for (int y = tTopRow; y < tBottomRow; y++) {
            for (int x = 560; x < 806; x++) {
                const ktest::RGB p = pReader.At(x, y);
                tLit.push_back(p.r > 200 && p.g > 200 && p.b > 200);
            }
        }
        return tLit;
    };
    const auto tCount = [](const std::vector<bool>& pInk) {
        return static_cast<int>(std::count(pInk.begin(), pInk.end(), true));
    };
    // The word as the header face writes it, centred over the pie, on a black canvas.
    ktest::PieceReader tWord([rFont, tTop]() {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f);
        rFont->DrawText(683.0f, tTop, 8, 1.0f, "Shuffling!");
        KestrelColor::ClearMixer();
    });
    const std::vector<bool> tWanted = tInk(tWord);
    ASSERT_GT(tCount(tWanted), 50);

    const TwoDimensionReal& rShuffle = WordCombat::GetShuffleButton();
    ClickAt(rShuffle.mXCenter, rShuffle.mYCenter);
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    for (const int tWait : { 0, 20, 20 }) {
        Ticks(tWait);
        ASSERT_TRUE(rCombat->IsShuffling());
        SCOPED_TRACE("shuffle tick " + std::to_string(rCombat->GetShuffleTick()));
        tFrame.Redraw();
        const std::vector<bool> tShown = tInk(tFrame);
        int tSame = 0;
        for (size_t i = 0; i < tWanted.size(); i++) tSame += tWanted[i] && tShown[i] ? 1 : 0;
        EXPECT_GE(tSame, tCount(tWanted) * 9 / 10) << "the word is not whole above the pie";
        EXPECT_LE(tCount(tShown), tCount(tWanted) + 10) << "more than the word above the pie";
    }
}

// The amounts the fight shows in numbers (the damage a ready sentence will do, the
// time quick actions give the wisps) are drawn large and light: their ink is at least
// 18 rows high and its lightest colour stands out 4.5 times from what lies behind it.
TEST_F(SampleWordCardScreen, DamageAndTimeAmountsAreLargeAndLight)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    // The rows of an amount's light ink, told apart by drawing the fight with and
    // without it, and the most its colour stands out from what it covers.
    const auto tMeasure = [](ktest::PieceReader& pWith, ktest::PieceReader& pWithout, int pLft, int pRgt, int pTop,
                             int pBot) {
        int tTop = 768, tBot = -1;
        double tBest = 1.0;
        for (int y = pTop; y < pBot; y++) {
            for (int x = pLft; x < pRgt; x++) {
                const ktest::RGB tA = pWith.At(x, y);
                const ktest::RGB tB = pWithout.At(x, y);
                if (std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) <= 6) continue;
                // Light ink only: a dark rim round it may reach further.
                if (tA.r + tA.g + tA.b <= tB.r + tB.g + tB.b) continue;
                tTop = std::min(tTop, y);
                tBot = std::max(tBot, y);
                tBest = std::max(tBest, Contrast(tA, tB));
            }
        }
        EXPECT_GE(tBot, 0) << "nothing shown";
        EXPECT_GE(tBot - tTop + 1, 18) << "rows " << tTop << " to " << tBot;
        EXPECT_GE(tBest, 4.5);
    };

    // A strike in the sentence: its damage stands above the Act button, in the map's
    // pane, and the time placing it cost beside the first wisp's bar.
    ktest::PieceReader tBefore([]() { TextLevel::Fetch()->Render(); });
    for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) tBefore.At(x, 300);
    ASSERT_TRUE(PlaceCard(rCombat, IsStrike)) << "strike";
    Ticks(15);
    ASSERT_GE(rCombat->GetPreviewedPower(), 1);
    ktest::PieceReader tAfter([]() { TextLevel::Fetch()->Render(); });
    const TwoDimensionReal& rAct = WordCombat::GetActButton();
    {
        SCOPED_TRACE("damage");
        tMeasure(tAfter, tBefore, static_cast<int>(rAct.mLft) - 100, static_cast<int>(rAct.mRgt) + 100, 300,
                 static_cast<int>(rAct.mTop));
    }

    IndicatorPack* rTime = nullptr;
    for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IndicatorPack* rNotice = static_cast<IndicatorPack*>(rEntry->rData);
        if (rNotice->mText[0] == '+' && !rNotice->IsComplete()) rTime = rNotice;
    }
    ASSERT_NE(rTime, nullptr) << "no time amount shown";
    const std::string tTime = rTime->mText;
    ktest::PieceReader tWith([]() { TextLevel::Fetch()->Render(); });
    for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) tWith.At(x, 0);
    rTime->SetString("");
    ktest::PieceReader tWithout([]() { TextLevel::Fetch()->Render(); });
    for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) tWithout.At(x, 0);
    rTime->SetString(tTime.c_str());
    SCOPED_TRACE("time " + tTime);
    tMeasure(tWith, tWithout, 0, 1366, 0, 400);
}

// A potion clicked at full health is kept, and the fight says why it was not drunk.
TEST_F(SampleWordCardScreen, APotionAtFullHealthIsKeptAndSaysWhy)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetPlayerHP(), rCombat->GetPlayerHPMax()) << "the fight opened wounded";
    ASSERT_GT(rCombat->GetPotions(), 0) << "the sample's first fight carries a potion";
    const int tPotions = rCombat->GetPotions();
    const TwoDimensionReal& rPotion = WordCombat::GetPotionButton();
    const TwoDimensionReal& rBand = WordCombat::GetNoticeBand();
    const int tBefore = LightAbove(rBand.mXCenter, rBand.mBot);
    ClickAt(rPotion.mXCenter, rPotion.mYCenter);
    Ticks(20);
    EXPECT_EQ(rCombat->GetPotions(), tPotions);
    EXPECT_EQ(NewestNotice(rCombat), "You are already at full health.");
    EXPECT_GT(LightAbove(rBand.mXCenter, rBand.mBot), tBefore + 100) << "nothing shows in the notices' band";
}

// The fanned draw pile stands whole on the canvas: every card of it, nameplate and all
// (62 below its centre), ends above the canvas's last row, its face's rim is seen at
// its foot, and its top stays below the frames of the hand's places beside it.
TEST_F(SampleWordCardScreen, TheDrawPileStandsWholeOnTheCanvas)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(DrawToAFullHand(rCombat));
    ASSERT_GT(rCombat->GetDrawPile()->GetListSize(), 5);
    float tFramesFoot = 0.0f;
    for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
        ASSERT_NE(rCard->GetHighlightImage(), nullptr);
        const float tHalf = static_cast<float>(rCard->GetHighlightImage()->GetTrueHeight()) / 2.0f;
        tFramesFoot = std::max(tFramesFoot, rCard->GetDimensions().mYCenter + tHalf);
    }

    const WordCard* rTopCard = nullptr;
    for (BirchLinkedListEntry* rEntry = rCombat->GetDrawPile()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        rTopCard = static_cast<const WordCard*>(rEntry->rData);
        const TwoDimensionReal tBox = rTopCard->GetDimensions();
        SCOPED_TRACE(rTopCard->GetDisplayString());
        EXPECT_FALSE(rTopCard->IsMoving());
        EXPECT_LE(tBox.mYCenter + 62.0f, 767.0f) << "the nameplate runs off the canvas";
        EXPECT_GT(tBox.mTop, tFramesFoot) << "the pile reaches into the hand's frames";
    }
    // The card drawn last lies on top: its rim (light grey, dimmed) closes its foot.
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const TwoDimensionReal tTop = rTopCard->GetDimensions();
    bool tFoot = false;
    for (int y = static_cast<int>(tTop.mBot) - 3; y <= static_cast<int>(tTop.mBot) && y < 768; y++) {
        const ktest::RGB p = tReader.At(static_cast<int>(tTop.mXCenter), y);
        tFoot = tFoot || (p.r > 150 && p.g > 150 && p.b > 150);
    }
    EXPECT_TRUE(tFoot) << "no foot under the pile's top card";
}

// A hand card that has no place in the sentence is faded, but its word still reads:
// within the word's rows the lightest ink stands at least 4.5 times the contrast of
// the face or nameplate it is written on. The "and" of the opening hand has no place
// before a word is in the sentence; a second action card has none once one is there.
TEST_F(SampleWordCardScreen, AFadedCardKeepsAReadableWord)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    BirchFont* rFont = mLibrary->GetFont("Word Combat Cards");
    ASSERT_NE(rFont, nullptr);
    const auto tCheckFaded = [&](int pKind) {
        const WordCard* rFaded = nullptr;
        const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
        for (int tDraws = 0; tDraws < 6; tDraws++) {
            for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry && !rFaded; rEntry = rEntry->rNext) {
                const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
                if (rCard->GetCardType() == pKind && rCard->GetHighlightFlag() < 2) rFaded = rCard;
            }
            if (rFaded) break;
            ClickAt(rDraw.mXCenter, rDraw.mYCenter);
            Ticks(40);
        }
        ASSERT_NE(rFaded, nullptr) << "no such card without a place in the hand";
        Ticks(40);
        ASSERT_FALSE(rFaded->IsMoving());

        const TwoDimensionReal tBox = rFaded->GetDimensions();
        const float tWidth = static_cast<float>(rFont->GetTextWidth(rFaded->GetDisplayString()));
        // The word's rows on its own ground: a connector's on its face, above the card's
        // foot; any other's on the nameplate, under the foot.
        const bool tOnFace = rFaded->IsAndOfCard();
        const int tTop = static_cast<int>(tBox.mYCenter) + (tOnFace ? -13 : 44);
        const int tBot = tOnFace ? tTop + rFont->GetTextHeight() : static_cast<int>(tBox.mYCenter) + 60;
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        ktest::RGB tLight{ 0, 0, 0 }, tDark{ 255, 255, 255 };
        for (int y = tTop; y < tBot; y++) {
            for (int x = static_cast<int>(tBox.mXCenter - tWidth / 2.0f); x <= static_cast<int>(tBox.mXCenter + tWidth / 2.0f); x++) {
                const ktest::RGB p = tReader.At(x, y);
                if (p.r + p.g + p.b > tLight.r + tLight.g + tLight.b) tLight = p;
                if (p.r + p.g + p.b < tDark.r + tDark.g + tDark.b) tDark = p;
            }
        }
        EXPECT_GE(Contrast(tLight, tDark), 4.5) << rFaded->GetDisplayString() << ": ink " << tLight.r << "," << tLight.g
                                                << "," << tLight.b << " on " << tDark.r << "," << tDark.g << "," << tDark.b;
    };
    {
        SCOPED_TRACE("and before any word");
        tCheckFaded(WordCard::cxKindAnd);
    }
    ASSERT_TRUE(PlaceCard(rCombat, IsStrike)) << "strike";
    {
        SCOPED_TRACE("an action card beside the placed strike");
        tCheckFaded(WordCard::cxKindAction);
    }
}

// The mark that circles a shield for each element it carries is large enough to read
// its colour at a glance: a shield of one element shows a spot of that element's colour
// of at least 60 pixels, where a 6-pixel square was hard to make out at all.
TEST_F(SampleWordCardScreen, AShieldsElementMarkIsLargeEnoughToRead)
{
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const struct
    {
        uint8_t mElement;
        const char* mName;
        int mR, mG, mB;
    } cxElements[] = {
        { WordCombat::cxFire, "fire", 231, 140, 0 },   { WordCombat::cxWater, "water", 60, 150, 255 },
        { WordCombat::cxWind, "wind", 76, 165, 38 },   { WordCombat::cxEarth, "earth", 160, 105, 50 },
        { WordCombat::cxLife, "life", 255, 124, 255 },
    };
    for (const auto& rCase : cxElements) {
        SCOPED_TRACE(rCase.mName);
        rCombat->GetShields()->ClearList();
        rCombat->GainShield(rCase.mElement);
        Ticks(40);
        ASSERT_EQ(rCombat->GetShields()->GetListSize(), 1);
        const PlayerUIObject* rShield = static_cast<const PlayerUIObject*>(rCombat->GetShields()->GetHead());
        ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
        int tMark = 0;
        for (int y = static_cast<int>(rShield->mY) - 40; y < static_cast<int>(rShield->mY) + 40; y++) {
            for (int x = static_cast<int>(rShield->mX) - 40; x < static_cast<int>(rShield->mX) + 40; x++) {
                const ktest::RGB tAt = tFrame.At(x, y);
                tMark += std::abs(tAt.r - rCase.mR) + std::abs(tAt.g - rCase.mG) + std::abs(tAt.b - rCase.mB) < 40 ? 1 : 0;
            }
        }
        EXPECT_GE(tMark, 60) << "the mark is too small to read";
    }
}

// A blow that spends some of the shields closes their row up at once: the shields left
// stand 30 apart in a row centred on the canvas, as a gained shield lays it out, with no
// gap where a spent one stood.
TEST_F(SampleWordCardScreen, ABlowsSpentShieldsLeaveNoGapInTheRow)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    // A guard first, so that a blow leaves some shields standing.
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAction && pCard->GetEffectType() == WordCard::cxEffectDefend;
    })) << "guard";
    ClickAct();
    Ticks(30);
    BirchLinkedList* rShields = rCombat->GetShields();
    ASSERT_GE(rShields->GetListSize(), 4);

    // The wisps move while the player pays time: shuffling again and again gives them plenty.
    const TwoDimensionReal& rShuffle = WordCombat::GetShuffleButton();
    int tBlows = 0;
    for (int t = 0; t < 3000 && tBlows < 2 && rCombat->GetPlayerHP() > 0; t++) {
        const int tBefore = rShields->GetListSize();
        if (rCombat->IsShuffling() || rCombat->GetEnemyTime() > 0) Tick();
        else ClickAt(rShuffle.mXCenter, rShuffle.mYCenter);
        const int tLeft = rShields->GetListSize();
        if (tLeft >= tBefore || tLeft == 0) continue;
        // A token slides to its place within 15 ticks.
        Ticks(20);
        if (rShields->GetListSize() != tLeft) continue;
        tBlows++;
        SCOPED_TRACE(std::to_string(tLeft) + " of " + std::to_string(tBefore) + " shields left");
        int k = 0;
        for (BirchLinkedListEntry* rEntry = rShields->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
            const PlayerUIObject* rShield = static_cast<const PlayerUIObject*>(rEntry->rData);
            ASSERT_NE(rShield->rImage, nullptr);
            const float tWidth = static_cast<float>(rShield->rImage->GetTrueWidth());
            const float tPlace = (1366.0f - 30.0f * static_cast<float>(tLeft)) / 2.0f + 30.0f * static_cast<float>(k) + tWidth / 2.0f;
            EXPECT_NEAR(rShield->mX, tPlace, 0.5f) << "shield " << k;
        }
    }
    EXPECT_GT(tBlows, 0) << "no blow left some shields standing";
}

// A guard of one elemental word: its line tells what the shields get, and the marks
// circling the shields show just that, in the colour of the word's cards and icon.
TEST_F(SampleWordCardScreen, AGuardsWordLineTellsTheMarksItsShieldsShow)
{
    srand(2);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const struct
    {
        uint8_t mElement;
        const char* mLine;
        // How many of the guard's shields show a mark, -1 for all of them.
        int mMarked;
        bool (*mHue)(const ktest::RGB&);
    } cxCases[] = {
        { WordCombat::cxWater, ": water shields", -1,
          [](const ktest::RGB& p) { return p.b > 200 && p.b > p.r + 80 && p.b > p.g + 40; } },
        { WordCombat::cxLife, ": one life shield", 1,
          [](const ktest::RGB& p) { return p.r > 200 && p.b > 200 && p.g < 170; } },
        { WordCombat::cxDeath, ": death adds nothing to a defense", 0, [](const ktest::RGB&) { return false; } },
    };
    const auto Guard = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAction && pCard->GetEffectType() == WordCard::cxEffectDefend;
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLine);
        const uint8_t tElement = rCase.mElement;
        const auto Word = [tElement](const WordCard* pCard) {
            return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == tElement;
        };
        DealUntil(rCombat, { Word, Guard });
        ASSERT_TRUE(PlaceCard(rCombat, Word)) << "word";
        ASSERT_TRUE(PlaceCard(rCombat, Guard)) << "guard";
        rCombat->GetShields()->ClearList();
        ClickAct();
        Ticks(30);
        std::string tLine;
        for (BirchLinkedListEntry* rEntry = rCombat->GetBreakdown()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const std::string tText = static_cast<const SentencePack*>(rEntry->rData)->mText;
            if (tText.find(':') != std::string::npos && tText.rfind("Total", 0) != 0) tLine = tText;
        }
        EXPECT_NE(tLine.find(rCase.mLine), std::string::npos) << "the word's line reads \"" << tLine << "\"";

        // The first mark of each shield, where its orbit has carried it now: 8 pixels from
        // the shield's centre, which keeps the 12-pixel mark in the shield's 30-pixel room.
        ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
        int tMarked = 0;
        const int tShields = rCombat->GetShields()->GetListSize();
        ASSERT_GE(tShields, 2);
        for (BirchLinkedListEntry* rEntry = rCombat->GetShields()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const PlayerUIObject* rShield = static_cast<const PlayerUIObject*>(rEntry->rData);
            const float tAngle = 0.261795f + 0.034906f * static_cast<float>(rShield->mAge);
            tMarked += rCase.mHue(tFrame.At(static_cast<int>(std::lround(rShield->mX + cosf(tAngle) * 8.0f)),
                                            static_cast<int>(std::lround(rShield->mY + sinf(tAngle) * 8.0f))))
                           ? 1
                           : 0;
        }
        EXPECT_EQ(tMarked, rCase.mMarked < 0 ? tShields : rCase.mMarked) << "of " << tShields << " shields";
    }
}

// A guard with a life word gives one life shield beside plain ones. An ordinary blow that
// the other shields can stop spends those and leaves the life shield standing, so that
// the mist wisp's piercing blow, which only a life shield stops, is still stopped by it.
TEST_F(SampleWordCardScreen, OrdinaryBlowsSpareTheLifeShieldForAPiercingOne)
{
    srand(2);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const auto Life = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == WordCombat::cxLife;
    };
    const auto Guard = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAction && pCard->GetEffectType() == WordCard::cxEffectDefend;
    };
    // The deck's one life word and a guard.
    DealUntil(rCombat, { Life, Guard });
    ASSERT_TRUE(PlaceCard(rCombat, Life)) << "life word";
    ASSERT_TRUE(PlaceCard(rCombat, Guard)) << "guard";
    ClickAct();

    BirchLinkedList* rShields = rCombat->GetShields();
    const TwoDimensionReal& rShuffle = WordCombat::GetShuffleButton();
    const auto Count = [rShields](bool pLife) {
        int tCount = 0;
        for (BirchLinkedListEntry* rEntry = rShields->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const bool tLife = (static_cast<const PlayerUIObject*>(rEntry->rData)->mElements & WordCombat::cxLife) != 0;
            tCount += tLife == pLife ? 1 : 0;
        }
        return tCount;
    };
    ASSERT_EQ(Count(true), 1);
    ASSERT_GE(Count(false), 3);

    // The wisps move while the player pays time: shuffling gives them plenty.
    int tOrdinaryBlows = 0;
    bool tPiercingStopped = false;
    for (int t = 0; t < 6000 && !tPiercingStopped && rCombat->GetPlayerHP() > 0 && Count(true) > 0; t++) {
        // The blow about to land this tick, if any.
        const CombatEnemyAttackPack* rBlow = nullptr;
        for (BirchLinkedListEntry* rEntry = rCombat->GetEnemies()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const CombatEnemyPack* rWisp = static_cast<const CombatEnemyPack*>(rEntry->rData);
            if (rWisp->mChosenAttack < 0 || rWisp->mWindUpLeft > 0 || rWisp->mStunTimer > 0) continue;
            if (rWisp->mStrikeTick != rWisp->mStrikeLength - 1) continue;
            rBlow = static_cast<const CombatEnemyAttackPack*>(rWisp->mSentenceAttacks->GetElementBySlot(rWisp->mChosenAttack));
        }
        const int tOthers = Count(false);
        const int tHP = rCombat->GetPlayerHP();
        if (rCombat->IsShuffling() || rCombat->GetEnemyTime() > 0) Tick();
        else ClickAt(rShuffle.mXCenter, rShuffle.mYCenter);
        if (!rBlow) continue;
        if (rBlow->mIsPiercing) {
            EXPECT_EQ(rCombat->GetPlayerHP(), tHP) << "the life shield let a piercing blow through";
            EXPECT_EQ(Count(true), 0) << "the piercing blow did not spend the life shield";
            tPiercingStopped = true;
        } else if (rBlow->mDamage <= tOthers) {
            tOrdinaryBlows++;
            EXPECT_EQ(Count(true), 1) << "an ordinary blow of " << rBlow->mDamage << " spent the life shield while "
                                      << tOthers << " other shields stood";
            EXPECT_EQ(Count(false), tOthers - rBlow->mDamage);
            EXPECT_EQ(rCombat->GetPlayerHP(), tHP);
        }
    }
    EXPECT_GT(tOrdinaryBlows, 0) << "no ordinary blow met the shields";
    EXPECT_TRUE(tPiercingStopped) << "no piercing blow met the life shield";
}

// The portrait pane's row of hearts, which follows the fight's hit points, is as
// bright as the fight's own row at the foot of the screen instead of lying dimmed
// under the fight's shade like a switched-off control.
TEST_F(SampleWordCardScreen, ThePanesHeartsAreAsBrightAsTheFightsOwn)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_GT(rCombat->GetPlayerHP(), 1);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // The reddest pixel of a band.
    const auto tReddest = [&tReader](int pLft, int pTop, int pRgt, int pBot) {
        int tBest = 0;
        for (int y = pTop; y < pBot; y++) {
            for (int x = pLft; x < pRgt; x++) {
                const ktest::RGB p = tReader.At(x, y);
                if (p.g < p.r / 2 && p.b < p.r / 2) tBest = std::max(tBest, p.r);
            }
        }
        return tBest;
    };
    const int tFightsRow = tReddest(300, 700, 1066, 760);
    const int tPanesRow = tReddest(985, 10, 1190, 36);
    ASSERT_GT(tFightsRow, 150) << "no hearts at the foot of the fight";
    EXPECT_GE(tPanesRow, tFightsRow * 9 / 10) << "the pane's hearts are dimmed";
}

// With the hand full, the place of the Draw button says why it is gone, and the draw
// pile lies face down: its cards, overlapping but for a strip each, show one plain back
// whatever they are, and no fragment of the words on their faces.
TEST_F(SampleWordCardScreen, AFullHandSaysSoWhereDrawStoodAndThePileLiesFaceDown)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
    const auto tLightInDraw = [&rDraw]() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tLight = 0;
        for (int y = static_cast<int>(rDraw.mTop); y < static_cast<int>(rDraw.mBot); y++) {
            for (int x = static_cast<int>(rDraw.mLft); x < static_cast<int>(rDraw.mRgt); x++) {
                const ktest::RGB p = tReader.At(x, y);
                tLight += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
            }
        }
        return tLight;
    };
    ASSERT_NO_FATAL_FAILURE(DrawToAFullHand(rCombat));
    ASSERT_GT(rCombat->GetDrawPile()->GetListSize(), 5);
    EXPECT_GT(tLightInDraw(), 40) << "the Draw button's place says nothing";

    // The pile drawn as it is, then with every card of it given another kind's face.
    const auto tPile = [rCombat]() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        std::vector<ktest::RGB> tPixels;
        for (BirchLinkedListEntry* rEntry = rCombat->GetDrawPile()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const TwoDimensionReal tCard = static_cast<const WordCard*>(rEntry->rData)->GetDimensions();
            for (int y = static_cast<int>(tCard.mTop); y < std::min(768, static_cast<int>(tCard.mBot) + 20); y++) {
                for (int x = static_cast<int>(tCard.mLft); x < static_cast<int>(tCard.mRgt); x++) {
                    tPixels.push_back(tReader.At(x, y));
                }
            }
        }
        return tPixels;
    };
    const std::vector<ktest::RGB> tAsDealt = tPile();
    BirchBitmap* rOtherFace = static_cast<const WordCard*>(rCombat->GetHand()->GetHead())->GetBackingImage();
    std::vector<std::pair<WordCard*, BirchBitmap*>> tFaces;
    for (BirchLinkedListEntry* rEntry = rCombat->GetDrawPile()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        tFaces.emplace_back(rCard, rCard->GetBackingImage());
        rCard->SetBackingImage(rOtherFace);
    }
    const std::vector<ktest::RGB> tOtherFaces = tPile();
    for (const auto& rFace : tFaces) rFace.first->SetBackingImage(rFace.second);
    ASSERT_EQ(tAsDealt.size(), tOtherFaces.size());
    int tDiffer = 0;
    for (size_t i = 0; i < tAsDealt.size(); i++) {
        const ktest::RGB& rA = tAsDealt[i];
        const ktest::RGB& rB = tOtherFaces[i];
        tDiffer += std::abs(rA.r - rB.r) + std::abs(rA.g - rB.g) + std::abs(rA.b - rB.b) > 6 ? 1 : 0;
    }
    EXPECT_EQ(tDiffer, 0) << "the pile shows its cards' faces";
}

// The notices that rise after acting stay inside the map's pane, where the wisps are,
// from start to end: none crosses the rim to the portrait's pane or reaches the canvas
// edge; the breakdown's lines come in without ever being cut by the canvas' left edge;
// and an amount fading out leaves no dark ghost: no pixel darker than its fade allows.
TEST_F(SampleWordCardScreen, NoticesStayInTheFightsPaneWholeAndFadeCleanly)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(ActWaterAndEarth(rCombat));
    const TwoDimensionReal& rPane = WordCombat::GetFightPane();
    int tCutAtEdge = 0;
    for (int tTick = 0; tTick < 180; tTick += 3) {
        SCOPED_TRACE(tTick);
        if (tTick == 15 || tTick == 150) {
            for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                IndicatorPack* rNotice = static_cast<IndicatorPack*>(rEntry->rData);
                if (rNotice->mSize < 2.0f) continue;
                SCOPED_TRACE(rNotice->mText);
                const InkBox tInk = InkOf(rNotice);
                ASSERT_GE(tInk.mRgt, 0) << "no ink";
                EXPECT_GE(tInk.mLft, rPane.mLft);
                EXPECT_LE(tInk.mRgt, rPane.mRgt);
                EXPECT_GE(tInk.mTop, rPane.mTop);
                EXPECT_LE(tInk.mBot, rPane.mBot);
            }
        }
        if (rCombat->GetBreakdown()->GetListSize() > 0 && rCombat->GetBreakdownTick() < 100) {
            ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
            for (int y = 50; y < 260; y++) {
                for (int x = 0; x < 4; x++) {
                    const ktest::RGB p = tReader.At(x, y);
                    tCutAtEdge += p.r > 120 || p.g > 120 || p.b > 120 ? 1 : 0;
                }
            }
        }
        Ticks(3);
    }
    EXPECT_EQ(tCutAtEdge, 0) << "breakdown lines cut by the canvas edge";

    // A time amount in the last ticks of its fade, drawn over a mid grey: wherever it
    // darkens what is behind it, it darkens it no more than its own faded strength.
    const TwoDimensionReal& rAct = WordCombat::GetActButton();
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) { return pCard->GetCardType() == WordCard::cxKindAction; }));
    ClickAt(rAct.mXCenter, rAct.mYCenter);
    IndicatorPack* rAmount = nullptr;
    for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IndicatorPack* rNotice = static_cast<IndicatorPack*>(rEntry->rData);
        if (rNotice->mText[0] == '+' && rNotice->mSize < 2.0f) rAmount = rNotice;
    }
    ASSERT_NE(rAmount, nullptr);
    rAmount->SetCurTimer(rAmount->mLength - 9);
    float tY = 0.0f;
    float tAlpha = 0.0f;
    rAmount->ComputeDrawState(tY, tAlpha);
    ASSERT_GT(tAlpha, 0.2f);
    ASSERT_LT(tAlpha, 0.5f);
    const auto tOverGrey = [](IndicatorPack* pAmount) {
        return [pAmount]() {
            BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.5f, 0.5f, 0.5f, 1.0f));
            pAmount->Render();
            KestrelColor::ClearMixer();
        };
    };
    ktest::PieceReader tWith(tOverGrey(rAmount));
    const std::string tText = rAmount->mText;
    IndicatorPack tBlank = *rAmount;
    tBlank.SetString("");
    ktest::PieceReader tWithout(tOverGrey(&tBlank));
    int tInk = 0;
    int tGhost = 0;
    const int tLft = std::max(0, static_cast<int>(rAmount->mX) - 20);
    const int tTop = std::max(0, static_cast<int>(tY) - 30);
    for (int y = tTop; y < tTop + 80; y++) {
        for (int x = tLft; x < tLft + 140; x++) {
            const ktest::RGB tA = tWith.At(x, y);
            const ktest::RGB tB = tWithout.At(x, y);
            const int tBack = tB.r + tB.g + tB.b;
            const int tDarker = tBack - (tA.r + tA.g + tA.b);
            tInk += tDarker != 0 ? 1 : 0;
            tGhost += tDarker > static_cast<int>(tAlpha * static_cast<float>(tBack)) + 9 ? 1 : 0;
        }
    }
    EXPECT_GT(tInk, 20) << tText << " is not drawn";
    EXPECT_EQ(tGhost, 0) << "the fading amount's rim is darker than the amount has faded to";
}

// Earth and wind in one blow float their two notices at once: each stands clear of the
// other, side by side or one over the other, never nearly touching.
TEST_F(SampleWordCardScreen, TwoNoticesOfOneBlowStandClearOfEachOther)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const auto Word = [](uint8_t pElement) {
        return [pElement](const WordCard* pCard) {
            return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == pElement;
        };
    };
    const auto Connector = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAnd || pCard->GetCardType() == WordCard::cxKindOf;
    };
    ASSERT_NO_FATAL_FAILURE(DealUntil(rCombat, { Word(WordCombat::cxEarth), Word(WordCombat::cxWind), Connector, IsStrike }));
    ASSERT_TRUE(PlaceCard(rCombat, Word(WordCombat::cxEarth))) << "earth";
    ASSERT_TRUE(PlaceCard(rCombat, Connector)) << "and, of";
    ASSERT_TRUE(PlaceCard(rCombat, Word(WordCombat::cxWind))) << "wind";
    ASSERT_TRUE(PlaceCard(rCombat, IsStrike)) << "strike";
    ClickAct();
    Ticks(20);
    std::vector<std::pair<std::string, InkBox>> tInk;
    for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IndicatorPack* rNotice = static_cast<IndicatorPack*>(rEntry->rData);
        if (rNotice->mSize < 2.0f) continue;
        tInk.emplace_back(rNotice->mText, InkOf(rNotice));
    }
    ASSERT_GE(tInk.size(), 2u) << "no earth and wind notices";
    // A clear gap: as wide as a letter of the notices' size at least.
    const int cxGap = 16;
    for (size_t i = 0; i < tInk.size(); i++) {
        for (size_t k = i + 1; k < tInk.size(); k++) {
            SCOPED_TRACE(tInk[i].first + " / " + tInk[k].first);
            InkBox tGrown = tInk[i].second;
            tGrown.mLft -= cxGap;
            tGrown.mTop -= cxGap;
            tGrown.mRgt += cxGap;
            tGrown.mBot += cxGap;
            EXPECT_FALSE(tGrown.Meets(tInk[k].second))
                << tInk[i].second.mLft << "," << tInk[i].second.mTop << "-" << tInk[i].second.mRgt << "," << tInk[i].second.mBot
                << " and " << tInk[k].second.mLft << "," << tInk[k].second.mTop << "-" << tInk[k].second.mRgt << ","
                << tInk[k].second.mBot;
        }
    }
}

// The mist wisp on the right stands wholly in the fight's pane: its picture, its hit
// points and its upright charge bar never cross the rim into the portrait pane. And
// many quick places and draws stack their time amounts beside the first wisp's bar
// only as far as the bar goes: every amount is read inside the pane and no lower than
// the bar's foot, none over another. Each amount is the first wisp's: it stands close
// right of that wisp's bar, within the span of that wisp's picture, never out in the
// gap towards the mist wisp.
TEST_F(SampleWordCardScreen, TheWispsAndTheirTimeAmountsStayInTheFightsPane)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const TwoDimensionReal& rPane = WordCombat::GetFightPane();
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    CombatEnemyPack* rMist = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetElementBySlot(1));
    const CombatEnemyPack* rEmber = static_cast<const CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
    ASSERT_TRUE(rEmber->rImage && mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/AttackBarFrame"));
    const int tEmberBarRgt =
        static_cast<int>(rCombat->GetChargeBarLeft(2, 0, rEmber->rImage)) +
        mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/AttackBarFrame")->GetTrueWidth();
    const float tEmberX = WordCombat::GetEnemyX(2, 0);
    const int tEmberColumnRgt = static_cast<int>(std::min(tEmberX + rEmber->rImage->GetTrueWidth() / 2.0f,
                                                          (tEmberX + WordCombat::GetEnemyX(2, 1)) / 2.0f));
    {
        // The mist wisp's ink above the cards.
        const InkBox tInk = InkOfPicture(rMist, 0, 420);
        ASSERT_GE(tInk.mRgt, 0) << "the mist wisp is not drawn";
        EXPECT_GE(tInk.mLft, rPane.mLft) << "the mist wisp";
        EXPECT_LE(tInk.mRgt, rPane.mRgt) << "the mist wisp reaches across the rim";
        EXPECT_LE(tInk.mBot, rPane.mBot) << "the mist wisp";
    }

    // Quick actions, each giving the wisps time: a card placed, a card drawn, over and over.
    const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
    for (int i = 0; i < 12; i++) {
        for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
            if (rCard->GetHighlightFlag() != 2) continue;
            ClickAt(rCard->GetDimensions().mXCenter, rCard->GetDimensions().mYCenter);
            break;
        }
        ClickAt(rDraw.mXCenter, rDraw.mYCenter);
    }
    const int tBarBottom = 60 + mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/AttackBarFrame")->GetTrueHeight();
    for (int tStep = 0; tStep < 3; tStep++) {
        SCOPED_TRACE("tick " + std::to_string(tStep * 20));
        int tShown = 0;
        std::vector<InkBox> tInks;
        for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            IndicatorPack* rAmount = static_cast<IndicatorPack*>(rEntry->rData);
            const char* rText = rAmount->mText;
            if ((rText[0] != '+' && rText[0] != '-') || !rText[1] || strspn(rText + 1, "0123456789") != strlen(rText + 1)) {
                continue;
            }
            const InkBox tInk = InkOf(rAmount);
            if (tInk.mBot < 0) continue;
            tShown++;
            for (const InkBox& rOther : tInks) EXPECT_FALSE(tInk.Meets(rOther)) << rText << " over another amount";
            tInks.push_back(tInk);
            EXPECT_GE(tInk.mTop, rPane.mTop) << rText;
            EXPECT_LE(tInk.mBot, tBarBottom) << rText << " stands below the bar, away from it";
            EXPECT_LE(tInk.mRgt, rPane.mRgt) << rText;
            EXPECT_GT(tInk.mLft, tEmberBarRgt) << rText << " over the ember wisp's bar";
            EXPECT_LE(tInk.mLft, tEmberBarRgt + 16) << rText << " stands off the ember wisp's bar";
            EXPECT_LE(tInk.mRgt, tEmberColumnRgt) << rText << " reaches out of the ember wisp's column";
        }
        // Right after the burst, the newest amounts stand one over another beside the bar.
        if (tStep == 0) {
            EXPECT_GE(tShown, 2) << "too few amounts shown at once";
        }
        Ticks(20);
    }
}

// A full sentence over a full hand: every card of the hand lies wholly below the divider,
// every card of the sentence, nameplate and word included, wholly above it, the Act
// button beside the sentence's cards, and the draw pile below the hand.
TEST_F(SampleWordCardScreen, TheSentenceTheDividerTheHandAndThePileStandApart)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const auto tKind = [](int pKind) { return [pKind](const WordCard* pCard) { return pCard->GetCardType() == pKind; }; };
    const auto tStrike = IsStrike;
    const std::vector<std::function<bool(const WordCard*)>> tSentence = {
        tKind(WordCard::cxKindWord), tKind(WordCard::cxKindAnd), tKind(WordCard::cxKindWord), tKind(WordCard::cxKindAnd),
        tKind(WordCard::cxKindWord), tStrike, tKind(WordCard::cxKindOf), tKind(WordCard::cxKindWord),
    };
    // Each card taken from the hand, or from the pile into the hand when the hand has none.
    for (const auto& rFits : tSentence) {
        WordCard* rFound = nullptr;
        for (BirchLinkedList* rList : { rCombat->GetHand(), rCombat->GetDrawPile() }) {
            for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry && !rFound; rEntry = rEntry->rNext) {
                if (rFits(static_cast<WordCard*>(rEntry->rData))) rFound = static_cast<WordCard*>(rEntry->rData);
            }
        }
        ASSERT_NE(rFound, nullptr);
        if (rCombat->GetDrawPile()->RemoveElementP(rFound)) rCombat->GetHand()->AddElementAsTail("X", rFound);
        ASSERT_TRUE(rCombat->AutoplaceCard(rFound)) << rFound->GetDisplayString();
    }
    for (int i = 0; i < 8; i++) ASSERT_NE(rCombat->GetSentenceCard(i), nullptr) << "place " << i;
    while (rCombat->GetHand()->GetListSize() < 9 && rCombat->GetDrawPile()->GetListSize() > 0) {
        const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
        ClickAt(rDraw.mXCenter, rDraw.mYCenter);
    }
    ASSERT_EQ(rCombat->GetHand()->GetListSize(), 9);
    Ticks(60);

    // The divider's rows, read where no card stands.
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    int tDividerTop = -1, tDividerBot = -1;
    for (int y = 480; y < 620; y++) {
        const ktest::RGB p = tReader.At(200, y);
        if (p.r > 100 && p.g > 100 && p.b > 100) {
            if (tDividerTop < 0) tDividerTop = y;
            tDividerBot = y;
        }
    }
    ASSERT_GE(tDividerTop, 0) << "no divider";

    // What a card covers: its picture, and under it the nameplate with the word.
    const auto tDrawn = [](const WordCard* pCard) {
        const TwoDimensionReal tBox = pCard->GetDimensions();
        const bool tPlate = pCard->GetCardType() == WordCard::cxKindWord || pCard->GetCardType() == WordCard::cxKindAction;
        return Box(tBox.mXCenter - 28.0f, tBox.mYCenter - 42.5f, 56.0f, tPlate ? 104.5f : 85.0f);
    };
    for (int i = 0; i < 8; i++) {
        const TwoDimensionReal tPlaced = tDrawn(rCombat->GetSentenceCard(i));
        EXPECT_LT(tPlaced.mBot, tDividerTop) << "sentence place " << i << " reaches the divider";
        EXPECT_FALSE(Overlap(tPlaced, WordCombat::GetActButton())) << "the Act button covers place " << i;
    }
    for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
        SCOPED_TRACE(rCard->GetDisplayString());
        const TwoDimensionReal tHeld = tDrawn(rCard);
        EXPECT_GT(tHeld.mTop, tDividerBot) << "a hand card lies over the divider";
        for (BirchLinkedListEntry* rPile = rCombat->GetDrawPile()->GetHeadEntry(); rPile; rPile = rPile->rNext) {
            EXPECT_FALSE(Overlap(tHeld, static_cast<const WordCard*>(rPile->rData)->GetDimensions())) << "over the pile";
        }
    }
}

// While the fight is on, nothing of the level behind it shows: the map's pane reads the
// same in the light look and the dark one.
TEST_F(SampleWordCardScreen, NothingOfTheLevelShowsUnderTheFight)
{
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    TextLevel* rLevel = TextLevel::Fetch();
    const auto tPane = [rLevel](bool pDark) {
        rLevel->SetDarkMode(pDark);
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        std::vector<int> tPixels;
        const TwoDimensionReal& rPane = WordCombat::GetFightPane();
        for (int y = static_cast<int>(rPane.mTop); y < static_cast<int>(rPane.mBot); y += 2) {
            for (int x = static_cast<int>(rPane.mLft); x < static_cast<int>(rPane.mRgt); x += 2) {
                const ktest::RGB p = tReader.At(x, y);
                tPixels.push_back(p.r * 65536 + p.g * 256 + p.b);
            }
        }
        return tPixels;
    };
    const std::vector<int> tLight = tPane(false);
    const std::vector<int> tDark = tPane(true);
    size_t tDiffer = 0;
    for (size_t i = 0; i < tLight.size(); i++) tDiffer += tLight[i] != tDark[i] ? 1 : 0;
    EXPECT_EQ(tDiffer, 0u) << "the level's panes show through the fight";
}

// A lost fight spells "DEFEAT!" in white over the light look: the backdrop stays dark
// under the word while it is read, so the letters stand out from what lies beside them.
TEST_F(SampleWordCardScreen, TheClosingWordStaysReadableOverTheLightPanes)
{
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    TextLevel::Fetch()->SetDarkMode(false);
    const TwoDimensionReal& rSurrender = WordCombat::GetSurrenderButton();
    ClickAt(rSurrender.mXCenter, rSurrender.mYCenter);
    for (int i = 0; i < 200 && rCombat->GetPhaseTicks() < 75; i++) Tick();
    ASSERT_EQ(rCombat->GetPhase(), 3);
    ASSERT_EQ(rCombat->GetPhaseTicks(), 75);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    ktest::RGB tLetter{ 0, 0, 0 };
    for (int y = 250; y < 350; y++) {
        for (int x = 361; x < 800; x++) {
            const ktest::RGB p = tReader.At(x, y);
            if (p.r + p.g + p.b > tLetter.r + tLetter.g + tLetter.b) tLetter = p;
        }
    }
    for (const int tY : { 262, 300, 338 }) {
        const ktest::RGB tBeside = tReader.At(352, tY);
        EXPECT_GE(Contrast(tLetter, tBeside), 4.5) << "at row " << tY << ": " << tBeside.r << "," << tBeside.g << ","
                                                   << tBeside.b << " beside the letters' " << tLetter.r;
    }
}

// While the mist wisp gathers its piercing blow, its charge bar says the blow goes
// through shields; its lighter blow says nothing. And a beaten wisp's hit-point bar fades
// out with it instead of standing whole until it is gone.
TEST_F(SampleWordCardScreen, ThePiercingBlowIsToldAndABeatenWispsBarFades)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    CombatEnemyPack* rMist = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetTail());
    ASSERT_NE(rMist->rImage, nullptr);
    // The light ink in a band under the mist's charge bar.
    const auto tUnderBar = [rCombat, rMist]() {
        const float tBar = rCombat->GetChargeBarLeft(2, 1, rMist->rImage);
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tInk = 0;
        for (int y = 182; y < 215; y++) {
            for (int x = static_cast<int>(tBar) - 80; x < static_cast<int>(tBar) + 60; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tInk += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
            }
        }
        return tInk;
    };
    // The sample gives the mist a light blow (slot 0) and a piercing one (slot 1).
    for (const int tSlot : { 0, 1 }) {
        SCOPED_TRACE(tSlot);
        rMist->mChosenAttack = tSlot;
        rMist->mWindUpLeft = 100;
        rMist->mWindUpLength = 200;
        if (tSlot == 0) EXPECT_LT(tUnderBar(), 20);
        else EXPECT_GT(tUnderBar(), 60) << "the piercing blow is not told";
    }

    // The ember wisp beaten: its bar's light at the start of its end and near its close.
    CombatEnemyPack* rEmber = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
    ASSERT_NE(rEmber->rImage, nullptr);
    const float tX = WordCombat::GetEnemyX(2, 0);
    const auto tBarLight = [tX]() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        long tSum = 0;
        for (int y = 10; y < 60; y++) {
            for (int x = static_cast<int>(tX) - 100; x < static_cast<int>(tX) + 100; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tSum += p.r + p.g + p.b;
            }
        }
        return tSum;
    };
    ASSERT_NO_FATAL_FAILURE(StrikeTheLastBlow(rCombat, rEmber));
    while (rCombat->GetDeathCountdown() > 35) Tick();
    const long tEarly = tBarLight();
    while (rCombat->GetDeathCountdown() > 5) Tick();
    ASSERT_TRUE(rCombat->IsEnemyDying());
    EXPECT_LT(tBarLight(), tEarly * 3 / 10) << "the beaten wisp's bar stands whole";
}

// The red time amounts beside a beaten wisp's charge bar go with the wisp: once it is
// gone none floats on where its bar stood.
TEST_F(SampleWordCardScreen, ABeatenWispsTimeAmountsGoWithIt)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    CombatEnemyPack* rEmber = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
    ASSERT_NE(rEmber->rImage, nullptr);
    const int tBar = static_cast<int>(rCombat->GetChargeBarLeft(2, 0, rEmber->rImage));
    // The red ink right of where the ember's bar stands.
    const auto tRedBesideBar = [tBar]() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tRed = 0;
        for (int y = 20; y < 230; y++) {
            for (int x = tBar + 25; x < tBar + 125; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tRed += p.r > 200 && p.g < 170 && p.b < 170 && p.r - p.g > 60 ? 1 : 0;
            }
        }
        return tRed;
    };
    ASSERT_NO_FATAL_FAILURE(StrikeTheLastBlow(rCombat, rEmber));
    // Faded in.
    Ticks(16);
    EXPECT_GT(tRedBesideBar(), 30) << "no amount was shown for the killing blow";
    for (int t = 0; t < 100 && rCombat->GetEnemies()->GetListSize() > 1; t++) Tick();
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 1);
    EXPECT_EQ(tRedBesideBar(), 0) << "an amount floats where the beaten wisp's bar stood";
}

// While the first wisp dies, and once it is gone, the time amounts stand close right of
// the mist wisp's bar, the bar of the wisp still standing, level with it: never beside
// the dying wisp's hidden bar, nor left where the mist wisp's bar stood before the row
// closed up.
TEST_F(SampleWordCardScreen, TheTimeAmountsStandBesideALivingWispsBar)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    CombatEnemyPack* rEmber = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
    CombatEnemyPack* rMist = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetTail());
    const BirchBitmap* rFrame = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/AttackBarFrame");
    ASSERT_NE(rFrame, nullptr);
    const int tBarBottom = 60 + rFrame->GetTrueHeight();
    const auto tAmounts = [rCombat]() {
        std::vector<IndicatorPack*> tFound;
        for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            IndicatorPack* rAmount = static_cast<IndicatorPack*>(rEntry->rData);
            const char* rText = rAmount->mText;
            if ((rText[0] == '+' || rText[0] == '-') && rText[1] && strspn(rText + 1, "0123456789") == strlen(rText + 1)) {
                tFound.push_back(rAmount);
            }
        }
        return tFound;
    };
    // Every amount shown stands right of the mist wisp's bar as drawn now.
    const auto tBesideTheMist = [&](const char* pWhen, bool pShown) {
        SCOPED_TRACE(pWhen);
        const int tCount = rCombat->GetEnemies()->GetListSize();
        const int tBarRgt =
            static_cast<int>(rCombat->GetChargeBarLeft(tCount, tCount - 1, rMist->rImage)) + rFrame->GetTrueWidth();
        int tShown = 0;
        for (IndicatorPack* rAmount : tAmounts()) {
            const InkBox tInk = InkOf(rAmount);
            if (tInk.mBot < 0) continue;
            tShown++;
            EXPECT_GT(tInk.mLft, tBarRgt) << rAmount->mText << " over or left of the mist wisp's bar";
            EXPECT_LE(tInk.mLft, tBarRgt + 16) << rAmount->mText << " away from the mist wisp's bar at " << tBarRgt;
            EXPECT_GE(tInk.mTop, WordCombat::GetFightPane().mTop) << rAmount->mText;
            EXPECT_LE(tInk.mBot, tBarBottom) << rAmount->mText << " below the mist wisp's bar";
        }
        if (pShown) {
            EXPECT_GT(tShown, 0) << "no amount shown";
        }
    };
    const auto tPlaceAny = [this, rCombat]() {
        return PlaceCard(rCombat, [](const WordCard* pCard) { return pCard->GetHighlightFlag() == 2; });
    };
    ASSERT_NO_FATAL_FAILURE(StrikeTheLastBlow(rCombat, rEmber));
    // The killing blow's own amounts go with the ember wisp; those given while it dies
    // are the mist wisp's.
    for (IndicatorPack* rAmount : tAmounts()) rAmount->SetCurTimer(rAmount->mLength);
    Tick();
    ASSERT_TRUE(tPlaceAny());
    ASSERT_TRUE(rCombat->IsEnemyDying());
    ASSERT_FALSE(tAmounts().empty());
    Ticks(12);
    tBesideTheMist("while the ember wisp dies", false);
    for (int t = 0; t < 100 && rCombat->GetEnemies()->GetListSize() > 1; t++) Tick();
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 1);
    tBesideTheMist("as the row closes up", true);
}

// Cards drawn from anywhere in the pile leave no gaps in it: once the pile has closed up,
// the backs stand 10 pixels apart from its right end, the first under "Draw pile".
TEST_F(SampleWordCardScreen, TheDrawPileClosesUpAfterEachDraw)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
    // Draws, with cards put on the line to make room in the hand, until one came from
    // inside the pile rather than from its left end.
    bool tFromInside = false;
    for (int i = 0; i < 8 && !tFromInside; i++) {
        if (rCombat->GetHand()->GetListSize() >= 9) {
            ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) { return pCard->GetHighlightFlag() == 2; }));
        }
        const void* rEnd = rCombat->GetDrawPile()->GetTail();
        ClickAt(rDraw.mXCenter, rDraw.mYCenter);
        tFromInside = rCombat->GetDrawPile()->GetTail() == rEnd;
    }
    ASSERT_TRUE(tFromInside);
    Ticks(60);
    ASSERT_GE(rCombat->GetDrawPile()->GetListSize(), 3);
    float tX = 1161.0f;
    for (BirchLinkedListEntry* rEntry = rCombat->GetDrawPile()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tX -= 10.0f) {
        EXPECT_FLOAT_EQ(static_cast<WordCard*>(rEntry->rData)->GetDimensions().mXCenter, tX) << "a gap in the pile";
    }
}

// The killing blow's tally of six lines or more stands whole, its total included, before the
// closing word begins, and stays beside the word until the fight hands back to the log.
TEST_F(SampleWordCardScreen, TheLastBlowsTallyStandsWholeBesideTheClosingWord)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(ActTheEmbersLastBlow(rCombat));
    const int tLines = rCombat->GetBreakdown()->GetListSize();
    ASSERT_GE(tLines, 6);
    const SentencePack* rTotal = static_cast<const SentencePack*>(rCombat->GetBreakdown()->GetTail());
    ASSERT_EQ(std::string(rTotal->mText).rfind("Total Damage", 0), 0u) << rTotal->mText;
    // The light ink of the tally's last line, the total, as drawn.
    const auto tTotalInk = [tLines]() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tInk = 0;
        for (int y = 56 + 20 * (tLines - 1); y < 56 + 20 * tLines; y++) {
            for (int x = 40; x < 300; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tInk += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
            }
        }
        return tInk;
    };
    int tTicks = 0;
    while (rCombat->GetPhase() != 2 && tTicks < 400) {
        Tick();
        tTicks++;
    }
    ASSERT_EQ(rCombat->GetPhase(), 2);
    EXPECT_GT(tTotalInk(), 40) << "the closing began before the total stood";
    // Just before the word starts to fade, and on the fight's last tick, the tally is there.
    while (rCombat->GetPhaseTicks() < ClosingTitle::cxFadeStart) Tick();
    EXPECT_EQ(rCombat->GetBreakdown()->GetListSize(), tLines);
    EXPECT_GT(tTotalInk(), 40) << "the total is gone while VICTORY is read";
    while (rCombat->GetPhaseTicks() < WordCombat::cxClosingTicks - 1) Tick();
    EXPECT_EQ(rCombat->GetBreakdown()->GetListSize(), tLines) << "the tally left before the word had faded";
}

// Either closing word is spelled out and then stands whole and at full strength for a
// good second and a half, tick by tick, as the duel's does, before the fight fades out
// and hands back to the log.
TEST_F(SampleWordCardScreen, TheClosingWordStandsWholeForAReadableTimeBeforeTheFade)
{
    for (const bool tWon : { true, false }) {
        SCOPED_TRACE(tWon ? "VICTORY!" : "DEFEAT!");
        srand(5);
        WordCombat* rCombat = OpenTheCardFight();
        ASSERT_NE(rCombat, nullptr);
        if (tWon) rCombat->GetEnemies()->ClearList();
        else rCombat->SetPlayerProperties(0, 20, 0);
        Tick();
        ASSERT_EQ(rCombat->GetPhase(), tWon ? 2 : 3);

        ktest::ExpectStandsWholeThenFades(ClosingWordPerTick(rCombat, 300), "word");
    }
}

// The last blow's notices ("+15 Water Slowdown", the green amounts beside the charge bar)
// do not float on over the closing word: they go as the fight closes.
TEST_F(SampleWordCardScreen, NoNoticeOfATurnFloatsOverTheClosingWord)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_NO_FATAL_FAILURE(ActTheEmbersLastBlow(rCombat));
    int tNotices = 0;
    for (int t = 0; t < 400 && rCombat->GetPhase() != 2; t++) {
        tNotices = rCombat->GetIndicators()->GetListSize();
        Tick();
    }
    ASSERT_EQ(rCombat->GetPhase(), 2);
    ASSERT_GT(tNotices, 0) << "the blow's notices were gone before the closing anyway";
    for (int t = 0; t < 60; t++) {
        ASSERT_EQ(rCombat->GetIndicators()->GetListSize(), 0) << NewestNotice(rCombat) << " over the closing word";
        Tick();
    }
}

// SURRENDER takes the hit points to 0, and the row of hearts at the foot of the fight
// goes with them, as the pane's small hearts do: no full heart is left standing under
// the closing word.
TEST_F(SampleWordCardScreen, SurrenderTakesTheHeartsRowWithTheHitPoints)
{
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_GT(rCombat->GetHearts()->GetListSize(), 0);
    const auto tRedInRow = []() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tRed = 0;
        for (int y = 700; y < 760; y++) {
            for (int x = 400; x < 966; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tRed += p.r > 120 && p.g < 70 && p.b < 70 ? 1 : 0;
            }
        }
        return tRed;
    };
    ASSERT_GT(tRedInRow(), 200) << "no hearts in the row before";
    ClickIn(WordCombat::GetSurrenderButton());
    Ticks(45);
    EXPECT_EQ(rCombat->GetPhase(), 3);
    EXPECT_EQ(rCombat->GetPlayerHP(), 0);
    EXPECT_EQ(rCombat->GetHearts()->GetListSize(), 0);
    EXPECT_LT(tRedInRow(), 20) << "hearts still stand in the row";
}

// The opening page speaks of the potion beside the ace only when the player carries
// one (as a fresh game does, read above): a fight without a potion, whose corner shows
// none, says there is none.
TEST_F(SampleWordCardScreen, AFightWithoutAPotionSaysSoOnItsOpeningPage)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(Run("gzTextVar.iPotions = 0"));
    Type("cards");
    Ticks(5);
    TurnPages(2);
    const std::string tLog = WholeLog();
    EXPECT_EQ(tLog.find("your potion"), std::string::npos) << tLog;
    EXPECT_NE(tLog.find("You carry no potion"), std::string::npos) << tLog;
    BeginFight();
    WordCombat* rCombat = rLevel->GetWordCombatHandler();
    ASSERT_NE(rCombat, nullptr);
    EXPECT_EQ(rCombat->GetPotions(), 0);
}

// Each wisp is named under its hit points, as the fight's script names it, on its own
// side of the row and clear of its charge bar.
TEST_F(SampleWordCardScreen, EachWispIsNamedUnderItsHitPoints)
{
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    BirchFont* rFont = mLibrary->GetFont("Word Combat Cards");
    ASSERT_NE(rFont, nullptr);
    const char* const cxNames[2] = { "Ember Wisp", "Mist Wisp" };
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(cxNames[i]);
        CombatEnemyPack* rWisp = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetElementBySlot(i));
        EXPECT_STREQ(rWisp->mName, cxNames[i]);
        // The light ink of the name's line, with the name and without it.
        const auto tInk = [rFont, i]() {
            ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
            const float tX = WordCombat::GetEnemyX(2, i);
            const int tTop = 15 + 40;
            int tLight = 0;
            for (int y = tTop; y < tTop + rFont->GetTextHeight() + 10; y++) {
                for (int x = static_cast<int>(tX) - 150; x < static_cast<int>(tX) + 150; x++) {
                    const ktest::RGB p = tReader.At(x, y);
                    tLight += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
                }
            }
            return tLight;
        };
        const int tWith = tInk();
        const std::string tName = rWisp->mName;
        rWisp->SetName(nullptr);
        const int tWithout = tInk();
        rWisp->SetName(tName.c_str());
        EXPECT_GT(tWith - tWithout, 40) << "no name drawn under the hit points";
    }
}

// The draw pile's top card tells how many cards are left to draw, and the number
// follows the pile as a card is drawn.
TEST_F(SampleWordCardScreen, TheDrawPileShowsHowManyCardsAreLeft)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    // The light ink on the pile's top card, whose back is dark.
    const auto tInk = [rCombat]() {
        std::vector<int> tLit;
        const WordCard* rTop = static_cast<const WordCard*>(rCombat->GetDrawPile()->GetTail());
        if (!rTop) return tLit;
        const TwoDimensionReal tCard = rTop->GetDimensions();
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        for (int y = static_cast<int>(tCard.mTop); y < static_cast<int>(tCard.mBot); y++) {
            for (int x = static_cast<int>(tCard.mLft); x < static_cast<int>(tCard.mRgt); x++) {
                const ktest::RGB p = tReader.At(x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200) tLit.push_back((x - static_cast<int>(tCard.mLft)) * 1000 + y);
            }
        }
        return tLit;
    };
    ASSERT_GT(rCombat->GetDrawPile()->GetListSize(), 9);
    // A card to the sentence first leaves the hand room for one more.
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) { return pCard->GetCardType() == WordCard::cxKindAction; }));
    Ticks(40);
    const std::vector<int> tBefore = tInk();
    EXPECT_GT(tBefore.size(), 20u) << "no count on the pile";
    const int tLeft = rCombat->GetDrawPile()->GetListSize();
    const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
    ClickAt(rDraw.mXCenter, rDraw.mYCenter);
    Ticks(40);
    ASSERT_EQ(rCombat->GetDrawPile()->GetListSize(), tLeft - 1) << "hand " << rCombat->GetHand()->GetListSize();
    const std::vector<int> tAfter = tInk();
    EXPECT_GT(tAfter.size(), 20u) << "no count on the pile after a draw";
    EXPECT_NE(tBefore, tAfter) << "the count did not change with a draw";
}

} // namespace

// The draw pile's stacked edges are drawn alike on a window of any size: across a row
// of the pile every card's edge line is as many whole pixels wide and of the same shade
// as the others, on the sample's own window and on windows the canvas is scaled to.
TEST_F(SampleWordCardScreen, ThePilesEdgeLinesAreEvenOnAnyWindow)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_GT(rCombat->GetDrawPile()->GetListSize(), 8);
    float tLft = 1366.0f;
    float tRgt = 0.0f;
    for (BirchLinkedListEntry* rEntry = rCombat->GetDrawPile()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
        ASSERT_FALSE(rCard->IsMoving());
        tLft = std::min(tLft, rCard->GetDimensions().mLft - 10.0f);
        tRgt = std::max(tRgt, rCard->GetDimensions().mRgt + 10.0f);
    }
    // A row through the backs above the count on the top card. The window widths: the
    // sample's own, a small one, a wide one and one a little larger.
    const float cxRow = static_cast<const WordCard*>(rCombat->GetDrawPile()->GetHead())->GetDimensions().mTop + 15.0f;
    for (const float tScale : { 1.0f, 1024.0f / 1366.0f, 1920.0f / 1366.0f, 1600.0f / 1366.0f }) {
        SCOPED_TRACE(tScale);
        ktest::PieceReader tReader([tScale]() {
            glScalef(tScale, tScale, 1.0f);
            TextLevel::Fetch()->Render();
        });
        const int tY = static_cast<int>(cxRow * tScale);
        std::vector<std::vector<ktest::RGB>> tLines;
        bool tInLine = false;
        for (int x = static_cast<int>(tLft * tScale); x < static_cast<int>(tRgt * tScale); x++) {
            const ktest::RGB p = tReader.At(x, tY);
            // The edges are light grey; the backs between them dark.
            const bool tEdge = p.r > 110 && p.g > 110 && p.b > 110;
            if (tEdge && !tInLine) tLines.emplace_back();
            if (tEdge) tLines.back().push_back(p);
            tInLine = tEdge;
        }
        // The first line is the top card's own left rim; the rest are the cards' edges
        // one after the other.
        ASSERT_GT(tLines.size(), 8u) << "the pile's edges are not in the row";
        const std::vector<ktest::RGB>& rFirst = tLines[1];
        for (size_t i = 2; i < tLines.size(); i++) {
            SCOPED_TRACE(i);
            ASSERT_EQ(tLines[i].size(), rFirst.size()) << "edge lines of two widths";
            for (size_t k = 0; k < rFirst.size(); k++) {
                EXPECT_EQ(tLines[i][k].r, rFirst[k].r);
                EXPECT_EQ(tLines[i][k].g, rFirst[k].g);
                EXPECT_EQ(tLines[i][k].b, rFirst[k].b);
            }
        }
    }
}

// The notices of a blow (water and earth taking time back, and the fire, wind and earth
// notices a longer sentence raises with them) never cover a wisp: from start to end of
// its rise each notice's ink lies clear of each wisp's figure as drawn.
TEST_F(SampleWordCardScreen, NoNoticeCoversAWisp)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    // Each wisp's figure: its ink in the rows below the bars.
    std::vector<InkBox> tWisps;
    for (BirchLinkedListEntry* rEntry = rCombat->GetEnemies()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const InkBox tBox = InkOfPicture(static_cast<CombatEnemyPack*>(rEntry->rData), 256, 380);
        ASSERT_GE(tBox.mBot, 0) << "a wisp draws nothing";
        tWisps.push_back(tBox);
    }
    ASSERT_NO_FATAL_FAILURE(ActWaterAndEarth(rCombat));
    rCombat->CreateFireDamageIndicator(1);
    rCombat->CreateEarthShieldIndicator(1);
    rCombat->CreateWindDrawIndicator(3);
    int tTicks = 0;
    for (const int tAt : { 10, 50, 100, 150 }) {
        Ticks(tAt - tTicks);
        tTicks = tAt;
        SCOPED_TRACE("tick " + std::to_string(tAt));
        for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            IndicatorPack* rNotice = static_cast<IndicatorPack*>(rEntry->rData);
            if (rNotice->mSize < 2.0f) continue;
            const InkBox tInk = InkOf(rNotice);
            if (tInk.mBot < 0) continue;
            for (size_t i = 0; i < tWisps.size(); i++) {
                EXPECT_FALSE(tInk.Meets(tWisps[i])) << rNotice->mText << " over wisp " << i << ": notice " << tInk.mLft
                                                    << "," << tInk.mTop << "-" << tInk.mRgt << "," << tInk.mBot;
            }
        }
    }
}

// DEFEAT! stands over the wisps on a plate of its own: every pixel of the word's box
// is the same with the wisps' glowing pictures behind it as without them.
TEST_F(SampleWordCardScreen, TheClosingWordHidesTheWispsGlow)
{
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const TwoDimensionReal& rSurrender = WordCombat::GetSurrenderButton();
    ClickAt(rSurrender.mXCenter, rSurrender.mYCenter);
    for (int i = 0; i < 200 && rCombat->GetPhaseTicks() < 60; i++) Tick();
    ASSERT_EQ(rCombat->GetPhase(), 3);
    ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
    const auto tDrawn = [](std::vector<ktest::RGB>& rPixels) {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        for (int y = 150; y < 350; y++) {
            for (int x = 300; x < 900; x++) rPixels.push_back(tReader.At(x, y));
        }
    };
    std::vector<ktest::RGB> tWith;
    tDrawn(tWith);
    std::vector<BirchBitmap*> tImages;
    for (BirchLinkedListEntry* rEntry = rCombat->GetEnemies()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        CombatEnemyPack* rWisp = static_cast<CombatEnemyPack*>(rEntry->rData);
        tImages.push_back(rWisp->rImage);
        rWisp->rImage = nullptr;
    }
    std::vector<ktest::RGB> tWithout;
    tDrawn(tWithout);
    int i = 0;
    for (BirchLinkedListEntry* rEntry = rCombat->GetEnemies()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<CombatEnemyPack*>(rEntry->rData)->rImage = tImages[i++];
    }
    // The word's box: its light letters as drawn without the wisps.
    InkBox tWord;
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 600; x++) {
            const ktest::RGB& p = tWithout[static_cast<size_t>(y) * 600 + x];
            if (p.r < 200 || p.g < 200 || p.b < 200) continue;
            tWord.mLft = std::min(tWord.mLft, x);
            tWord.mRgt = std::max(tWord.mRgt, x);
            tWord.mTop = std::min(tWord.mTop, y);
            tWord.mBot = std::max(tWord.mBot, y);
        }
    }
    ASSERT_GT(tWord.mRgt - tWord.mLft, 200) << "DEFEAT! is not drawn";
    int tChanged = 0;
    for (int y = tWord.mTop; y <= tWord.mBot; y++) {
        for (int x = tWord.mLft; x <= tWord.mRgt; x++) {
            const ktest::RGB& rA = tWith[static_cast<size_t>(y) * 600 + x];
            const ktest::RGB& rB = tWithout[static_cast<size_t>(y) * 600 + x];
            tChanged += rA.r != rB.r || rA.g != rB.g || rA.b != rB.b ? 1 : 0;
        }
    }
    EXPECT_EQ(tChanged, 0) << "the wisps' glow shows in DEFEAT!'s box";
}

// A blow shakes the fight, but the ace's corner (its frame, card and nameplate) stays on
// the canvas: at the shake's largest offset down it shows as much of itself as when
// still.
TEST_F(SampleWordCardScreen, TheShakeKeepsTheAcesCornerOnTheCanvas)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    // What is drawn in the ace's corner.
    const auto tDrawn = []() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tCount = 0;
        for (int y = 600; y < 768; y++) {
            for (int x = 0; x < 170; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tCount += p.r + p.g + p.b > 60 ? 1 : 0;
            }
        }
        return tCount;
    };
    ASSERT_EQ(rCombat->GetShakeTimer(), 0);
    const int tStill = tDrawn();
    ASSERT_GT(tStill, 1000);

    ASSERT_TRUE(ShakeUntil(rCombat, 300, [](const WordCombat* pShaken) { return pShaken->GetShakeY() >= 12.0f; }))
        << "no blow shook the fight far down";
    SCOPED_TRACE("shaken down " + std::to_string(rCombat->GetShakeY()));
    EXPECT_GE(tDrawn(), tStill * 98 / 100) << "the ace's corner is cut by the canvas' foot";
}

// Two fire words in an attack, turn by turn: the notice over the fight names the fire's
// extra damage as the tally's line does, word for word.
TEST_F(SampleWordCardScreen, TheFireNoticeReadsAsTheTallysLine)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const auto Fire = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == WordCombat::cxFire;
    };
    const auto Connector = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAnd || pCard->GetCardType() == WordCard::cxKindOf;
    };
    const auto Attack = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindAction && pCard->GetEffectType() == WordCard::cxEffectAttack;
    };
    // A hand with two fire words.
    const auto SecondFire = [rCombat, Fire](const WordCard* pCard) {
        int tFires = 0;
        for (BirchLinkedListEntry* rEntry = rCombat->GetHand()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tFires += Fire(static_cast<const WordCard*>(rEntry->rData)) ? 1 : 0;
        }
        return tFires >= 2 && Fire(pCard);
    };
    DealUntil(rCombat, { SecondFire, Connector, Attack });
    ASSERT_TRUE(PlaceCard(rCombat, Fire)) << "fire";
    ASSERT_TRUE(PlaceCard(rCombat, Connector)) << "and, of";
    ASSERT_TRUE(PlaceCard(rCombat, Fire)) << "fire";
    ASSERT_TRUE(PlaceCard(rCombat, Attack)) << "attack";
    ClickAct();
    std::string tLine;
    for (BirchLinkedListEntry* rEntry = rCombat->GetBreakdown()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const std::string tText = static_cast<const SentencePack*>(rEntry->rData)->mText;
        if (tText.find("Fire") != std::string::npos && tText.find("Set") == std::string::npos) tLine = tText;
    }
    ASSERT_FALSE(tLine.empty()) << "no fire line in the tally";
    std::string tNotice;
    for (BirchLinkedListEntry* rEntry = rCombat->GetIndicators()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const std::string tText = static_cast<const IndicatorPack*>(rEntry->rData)->mText;
        if (tText.find("Fire") != std::string::npos) tNotice = tText;
    }
    EXPECT_EQ(tNotice, tLine);
}

namespace {

// The ace, the potion, the draw pile, the shields' row and each wisp's charge bar carry
// their names on the fight itself from its first frame, each name's grey letters clear of every card, button,
// token, bar and line of numbers; the shields' name stands just before its row.
TEST_F(SampleWordCardScreen, ThePotionThePileTheShieldsAndTheChargeBarsAreNamed)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    BirchFont* rFont = mLibrary->GetFont("Word Combat Cards");
    BirchBitmap* rShield = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/Bar_Shield");
    BirchBitmap* rCharge = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/AttackBarFrame");
    BirchBitmap* rHeart = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/Bar_Heart");
    BirchBitmap* rOrbit = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/Bar_ShieldOrbit");
    BirchBitmap* rAceFrame = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/Btn_Ace");
    ASSERT_TRUE(rFont && rShield && rCharge && rHeart && rOrbit && rAceFrame);
    ASSERT_NE(rCombat->GetAceCard(), nullptr);
    ASSERT_GT(rCombat->GetPotions(), 0);
    ASSERT_GT(rCombat->GetShields()->GetListSize(), 0);
    ASSERT_GT(rCombat->GetDrawPile()->GetListSize(), 0);

    using Box = WordCombat::NoticeBox;
    // Everything else on the fight's lower rows and around the charge bars.
    std::vector<Box> tOthers;
    const auto tAdd = [&tOthers](const TwoDimensionReal& pBox) {
        tOthers.push_back({ pBox.mLft, pBox.mTop, pBox.mRgt, pBox.mBot });
    };
    for (BirchLinkedList* rCards : { rCombat->GetHand(), rCombat->GetDrawPile() }) {
        for (BirchLinkedListEntry* rEntry = rCards->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tAdd(static_cast<const WordCard*>(rEntry->rData)->GetDimensions());
        }
    }
    if (rCombat->GetAceCard()) tAdd(rCombat->GetAceCard()->GetDimensions());
    const Box tAceFrame{ static_cast<float>(rAceFrame->GetXOffset()), static_cast<float>(rAceFrame->GetYOffset()),
                         static_cast<float>(rAceFrame->GetXOffset() + rAceFrame->GetWidth()),
                         static_cast<float>(rAceFrame->GetYOffset() + rAceFrame->GetHeight()) };
    tOthers.push_back(tAceFrame);
    for (const TwoDimensionReal* rButton : { &WordCombat::GetPotionButton(), &WordCombat::GetDrawButton(),
                                             &WordCombat::GetShuffleButton() }) {
        tAdd(*rButton);
    }
    for (BirchLinkedList* rTokens : { rCombat->GetShields(), rCombat->GetHearts() }) {
        const float tHalfW = rShield->GetTrueWidth() / 2.0f;
        const float tHalfH = rShield->GetTrueHeight() / 2.0f;
        for (BirchLinkedListEntry* rEntry = rTokens->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const PlayerUIObject* rToken = static_cast<const PlayerUIObject*>(rEntry->rData);
            tOthers.push_back({ rToken->mX - tHalfW, rToken->mY - tHalfH, rToken->mX - tHalfW + rHeart->GetTrueWidth(),
                                rToken->mY - tHalfH + rHeart->GetTrueHeight() });
        }
    }
    // The marks that circle each shield, within its own room in the row: a pixel short of
    // halfway to the next shield.
    const float tReach = WordCombat::cxShieldSpacing / 2.0f - 1.0f;
    for (BirchLinkedListEntry* rEntry = rCombat->GetShields()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const PlayerUIObject* rToken = static_cast<const PlayerUIObject*>(rEntry->rData);
        tOthers.push_back({ rToken->mX - tReach, rToken->mY - tReach, rToken->mX + tReach, rToken->mY + tReach });
    }
    // Each wisp's charge bar, and its hit-point numbers and name under its bar.
    const int tFoes = rCombat->GetEnemies()->GetListSize();
    std::vector<Box> tChargeBars;
    for (int i = 0; i < tFoes; i++) {
        const CombatEnemyPack* rFoe = static_cast<const CombatEnemyPack*>(rCombat->GetEnemies()->GetElementBySlot(i));
        const float tLft = rCombat->GetChargeBarLeft(tFoes, i, rFoe->rImage);
        tChargeBars.push_back({ tLft, 60.0f, tLft + rCharge->GetTrueWidth(), 60.0f + rCharge->GetTrueHeight() });
        tOthers.push_back(tChargeBars.back());
    }
    for (const Box& rFoe : rCombat->GetFoeBoxes()) {
        if (rFoe.mTop == 15.0f) tOthers.push_back(rFoe);
    }

    // Where each name should stand, searched for its grey letters.
    struct Part
    {
        const char* mName;
        Box mSearch;
    };
    std::vector<Part> tParts;
    const float tAceMid = (tAceFrame.mLft + tAceFrame.mRgt) / 2.0f;
    tParts.push_back({ WordCombat::cxAceName, { tAceMid - 60.0f, tAceFrame.mTop - 40.0f, tAceMid + 60.0f, tAceFrame.mTop } });
    const TwoDimensionReal& rPotion = WordCombat::GetPotionButton();
    tParts.push_back({ WordCombat::cxPotionName, { rPotion.mXCenter - 60.0f, rPotion.mTop - 40.0f, rPotion.mXCenter + 60.0f, rPotion.mTop } });
    float tPileRgt = 0.0f;
    float tPileTop = 768.0f;
    for (BirchLinkedListEntry* rEntry = rCombat->GetDrawPile()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const TwoDimensionReal tCard = static_cast<const WordCard*>(rEntry->rData)->GetDimensions();
        tPileRgt = std::max(tPileRgt, tCard.mRgt);
        tPileTop = std::min(tPileTop, tCard.mTop);
    }
    tParts.push_back({ WordCombat::cxPileName, { tPileRgt - 120.0f, tPileTop - 40.0f, tPileRgt + 10.0f, tPileTop } });
    const PlayerUIObject* rFirstShield = static_cast<const PlayerUIObject*>(rCombat->GetShields()->GetHead());
    float tShieldsLft = rFirstShield->mX - rShield->GetTrueWidth() / 2.0f;
    for (BirchLinkedListEntry* rEntry = rCombat->GetShields()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tShieldsLft = std::min(tShieldsLft, static_cast<const PlayerUIObject*>(rEntry->rData)->mX - rShield->GetTrueWidth() / 2.0f);
    }
    tParts.push_back({ WordCombat::cxShieldsName, { tShieldsLft - 130.0f, rFirstShield->mY - 25.0f, tShieldsLft, rFirstShield->mY + 25.0f } });
    // Where the shields' row begins: its first shield or the marks round it.
    float tRowLft = tShieldsLft;
    for (BirchLinkedListEntry* rEntry = rCombat->GetShields()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tRowLft = std::min(tRowLft, static_cast<const PlayerUIObject*>(rEntry->rData)->mX - tReach);
    }
    for (const Box& rBar : tChargeBars) {
        const float tMid = (rBar.mTop + rBar.mBot) / 2.0f;
        tParts.push_back({ WordCombat::cxChargeName, { rBar.mLft - 120.0f, tMid - 25.0f, rBar.mLft, tMid + 25.0f } });
    }

    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    for (const Part& rPart : tParts) {
        SCOPED_TRACE(std::string(rPart.mName) + " near " + std::to_string(rPart.mSearch.mLft) + ", " +
                     std::to_string(rPart.mSearch.mTop));
        InkBox tInk;
        for (int y = static_cast<int>(rPart.mSearch.mTop); y < static_cast<int>(rPart.mSearch.mBot); y++) {
            for (int x = static_cast<int>(rPart.mSearch.mLft); x < static_cast<int>(rPart.mSearch.mRgt); x++) {
                const ktest::RGB p = tReader.At(x, y);
                if (std::abs(p.r - p.g) > 3 || std::abs(p.g - p.b) > 3 || p.r < 170 || p.r > 212) continue;
                tInk.mLft = std::min(tInk.mLft, x);
                tInk.mRgt = std::max(tInk.mRgt, x);
                tInk.mTop = std::min(tInk.mTop, y);
                tInk.mBot = std::max(tInk.mBot, y);
            }
        }
        ASSERT_GE(tInk.mRgt - tInk.mLft, rFont->GetTextWidth(rPart.mName) * 6 / 10) << "no name drawn";
        // The shields' name stands right before its row, not apart from it.
        if (rPart.mName == WordCombat::cxShieldsName) {
            EXPECT_LE(tRowLft - static_cast<float>(tInk.mRgt), 12.0f) << "the name stands apart from its row";
        }
        for (const Box& rOther : tOthers) {
            const InkBox tOther{ static_cast<int>(rOther.mLft), static_cast<int>(rOther.mTop),
                                 static_cast<int>(rOther.mRgt), static_cast<int>(rOther.mBot) };
            EXPECT_FALSE(tInk.Meets(tOther)) << "the name's letters " << tInk.mLft << "," << tInk.mTop << " - "
                                             << tInk.mRgt << "," << tInk.mBot << " meet " << rOther.mLft << ","
                                             << rOther.mTop << " - " << rOther.mRgt << "," << rOther.mBot;
        }
    }
}

// The free draws a wind word gives are counted flush with the Draw button's right edge,
// close to the canvas' own; shaken far to the right by a blow, the line keeps its last
// letter on the canvas.
TEST_F(SampleWordCardScreen, TheFreeDrawsLineStaysOnTheCanvasAtAnyShake)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_TRUE(PlaceCard(rCombat, [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == WordCombat::cxWind;
    })) << "wind";
    ASSERT_TRUE(PlaceCard(rCombat, IsStrike)) << "strike";
    ClickAct();
    Ticks(60);
    ASSERT_GT(rCombat->GetFreeDraws(), 0);

    // The light of the line's rows in the canvas' last column, and in all its rows.
    const TwoDimensionReal& rDraw = WordCombat::GetDrawButton();
    const int tTop = static_cast<int>(rDraw.mTop) - 45;
    const int tBot = static_cast<int>(rDraw.mTop) - 3;
    ASSERT_EQ(rCombat->GetShakeTimer(), 0);
    const int tStill = LightIn(1210, tTop, 1366, tBot);
    ASSERT_GT(tStill, 100 * 255) << "no free draws line";

    // Shaken hardly up or down, so the line's rows keep out the button's frame.
    ASSERT_TRUE(ShakeUntil(rCombat, 600, ShakenFarRight)) << "no blow shook the fight far to the right";
    SCOPED_TRACE("shaken right " + std::to_string(rCombat->GetShakeX()));
    EXPECT_EQ(LightIn(1365, tTop, 1366, tBot), 0) << "the line's last letter runs into the canvas' edge";
    EXPECT_GE(LightIn(1210, tTop, 1366, tBot), tStill * 98 / 100) << "the line is cut by the canvas' edge";
}

// The marks round a shield take the colours of their element's cards: each mark's colour
// lies nearer its own card's face than any other element card's. Alone or all five
// together, they stay in their shield's own room in the row, clear of its neighbours,
// of the hand above and of the hearts below.
TEST_F(SampleWordCardScreen, ShieldMarksWearTheirCardsColoursWithinTheirShieldsRoom)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    while (rCombat->GetShields()->GetListSize() < 3) rCombat->AddShields(1);
    Ticks(40);
    for (BirchLinkedListEntry* rEntry = rCombat->GetShields()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<PlayerUIObject*>(rEntry->rData)->mElements = 0;
    }
    PlayerUIObject* rMiddle = static_cast<PlayerUIObject*>(rCombat->GetShields()->GetElementBySlot(1));
    ASSERT_NE(rMiddle, nullptr);

    // Each element card's face colour, read from its plain top.
    struct Element
    {
        uint8_t mBit;
        const char* mCard;
    };
    const Element cxElements[] = { { WordCombat::cxFire, "Card_Fire" },   { WordCombat::cxWater, "Card_Water" },
                                   { WordCombat::cxWind, "Card_Wind" },   { WordCombat::cxEarth, "Card_Earth" },
                                   { WordCombat::cxLife, "Card_Life" },   { WordCombat::cxDeath, "Card_Death" } };
    std::vector<ktest::RGB> tFaces;
    for (const Element& rElement : cxElements) {
        BirchBitmap* rCard = mLibrary->GetBitmap((std::string("Root/Images/Thornhouse/Combat/") + rElement.mCard).c_str());
        ASSERT_NE(rCard, nullptr) << rElement.mCard;
        ktest::PieceReader tFace([rCard]() {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f);
            rCard->Draw(0.0f, 0.0f);
            KestrelColor::ClearMixer();
        });
        tFaces.push_back(tFace.At(10, 10));
    }
    const auto tDistance = [](const ktest::RGB& pA, const ktest::RGB& pB) {
        return (pA.r - pB.r) * (pA.r - pB.r) + (pA.g - pB.g) * (pA.g - pB.g) + (pA.b - pB.b) * (pA.b - pB.b);
    };

    const int cxLft = static_cast<int>(rMiddle->mX - WordCombat::cxShieldSpacing / 2.0f);
    const int cxRgt = static_cast<int>(rMiddle->mX + WordCombat::cxShieldSpacing / 2.0f);
    ktest::PieceReader tPlain([]() { TextLevel::Fetch()->Render(); });
    ReadRows(tPlain, 600, 768);
    // What the marks change, with the shield carrying the given elements.
    const auto tMarks = [&](uint8_t pElements, InkBox& rBox, std::vector<ktest::RGB>& rColours) {
        rMiddle->mElements = pElements;
        ktest::PieceReader tMarked([]() { TextLevel::Fetch()->Render(); });
        ReadRows(tMarked, 600, 768);
        rMiddle->mElements = 0;
        for (int y = 600; y < 768; y++) {
            for (int x = cxLft - 60; x < cxRgt + 60; x++) {
                const ktest::RGB a = tMarked.At(x, y);
                const ktest::RGB b = tPlain.At(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 30) continue;
                rBox.mLft = std::min(rBox.mLft, x);
                rBox.mRgt = std::max(rBox.mRgt, x);
                rBox.mTop = std::min(rBox.mTop, y);
                rBox.mBot = std::max(rBox.mBot, y);
                if (std::max({ a.r, a.g, a.b }) > 80) rColours.push_back(a);
            }
        }
    };
    const auto tInRoom = [&](const InkBox& pBox) {
        EXPECT_GE(pBox.mLft, cxLft) << "a mark crosses into the shield on the left";
        EXPECT_LE(pBox.mRgt, cxRgt) << "a mark crosses into the shield on the right";
        EXPECT_GE(pBox.mTop, static_cast<int>(rMiddle->mY) - 16) << "a mark reaches up towards the hand";
        EXPECT_LT(pBox.mBot, 710) << "a mark reaches the hearts";
    };
    for (size_t i = 0; i + 1 < sizeof(cxElements) / sizeof(cxElements[0]); i++) {
        SCOPED_TRACE(cxElements[i].mCard);
        InkBox tBox;
        std::vector<ktest::RGB> tColours;
        tMarks(cxElements[i].mBit, tBox, tColours);
        ASSERT_GT(tColours.size(), 20u) << "no mark drawn";
        tInRoom(tBox);
        // The mark's face: its most common light colour.
        std::map<std::tuple<int, int, int>, int> tCounts;
        for (const ktest::RGB& p : tColours) tCounts[std::make_tuple(p.r, p.g, p.b)]++;
        const auto tMost = std::max_element(tCounts.begin(), tCounts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
        const ktest::RGB tFace{ std::get<0>(tMost->first), std::get<1>(tMost->first), std::get<2>(tMost->first) };
        size_t tNearest = 0;
        for (size_t k = 1; k < tFaces.size(); k++) {
            if (tDistance(tFace, tFaces[k]) < tDistance(tFace, tFaces[tNearest])) tNearest = k;
        }
        EXPECT_EQ(cxElements[tNearest].mCard, std::string(cxElements[i].mCard))
            << "the mark's colour " << tFace.r << "," << tFace.g << "," << tFace.b;
    }
    SCOPED_TRACE("all five marks");
    InkBox tAll;
    std::vector<ktest::RGB> tColours;
    tMarks(0x1F, tAll, tColours);
    tInRoom(tAll);
}

// A tally line's swatch is edged in light grey, so death's dark swatch shows on the
// black canvas as plainly as the others.
TEST_F(SampleWordCardScreen, TheDeathSwatchInTheTallyShows)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const auto Death = [](const WordCard* pCard) {
        return pCard->GetCardType() == WordCard::cxKindWord && pCard->GetElementalFlag() == WordCombat::cxDeath;
    };
    DealUntil(rCombat, { Death, IsStrike });
    ASSERT_TRUE(PlaceCard(rCombat, Death)) << "death";
    ASSERT_TRUE(PlaceCard(rCombat, IsStrike)) << "strike";
    ClickAct();
    Ticks(150);
    BirchBitmap* rDeathIcon = mLibrary->GetBitmap("Root/Images/Thornhouse/Combat/Icon_Death");
    ASSERT_NE(rDeathIcon, nullptr);
    int tLine = -1;
    int k = 0;
    for (BirchLinkedListEntry* rEntry = rCombat->GetBreakdown()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
        if (static_cast<const SentencePack*>(rEntry->rData)->rIcon == rDeathIcon && tLine < 0) tLine = k;
    }
    ASSERT_GE(tLine, 0) << "no death line in the tally";
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // Round the swatch, left of the line's words.
    const int tTop = 56 + 20 * tLine;
    const int tH = static_cast<int>(static_cast<float>(rDeathIcon->GetTrueHeight()) * 0.2f);
    int tLight = 0;
    for (int y = tTop - 3; y < tTop + tH + 3; y++) {
        for (int x = 5; x < 38; x++) {
            const ktest::RGB p = tReader.At(x, y);
            tLight += std::min({ p.r, p.g, p.b }) > 110 ? 1 : 0;
        }
    }
    EXPECT_GT(tLight, 2 * tH) << "the swatch does not stand out from the black canvas";
}

// Shaken far to the right by a blow, the Draw and Shuffle buttons keep their right
// edges on the canvas: as much of them shows as when the fight stands still.
TEST_F(SampleWordCardScreen, TheDrawAndShuffleButtonsStayWholeAtAnyShake)
{
    srand(5);
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_GT(rCombat->GetDrawPile()->GetListSize(), 0);
    // The rows of both buttons, from just left of them and in the canvas' last column.
    const int tLft = static_cast<int>(WordCombat::GetDrawButton().mLft) - 4;
    const int tTop = static_cast<int>(WordCombat::GetDrawButton().mTop) - 2;
    const int tBot = static_cast<int>(WordCombat::GetShuffleButton().mBot) + 2;
    ASSERT_EQ(rCombat->GetShakeTimer(), 0);
    const int tStill = LightIn(tLft, tTop, 1366, tBot);
    ASSERT_GT(tStill, 100 * 255) << "no buttons drawn";

    ASSERT_TRUE(ShakeUntil(rCombat, 600, ShakenFarRight)) << "no blow shook the fight far to the right";
    SCOPED_TRACE("shaken right " + std::to_string(rCombat->GetShakeX()));
    EXPECT_EQ(LightIn(1365, tTop, 1366, tBot), 0) << "the buttons run into the canvas' edge";
    EXPECT_GE(LightIn(tLft, tTop, 1366, tBot), tStill * 98 / 100) << "the buttons are cut by the canvas' edge";
}

// "DEFEAT!" is drawn in solid strokes: its letters' soft edge is a pixel wide, with no
// grey stripes running beside or through the strokes as in a small face scaled up.
TEST_F(SampleWordCardScreen, TheClosingWordIsDrawnInSolidStrokes)
{
    WordCombat* rCombat = OpenTheCardFight();
    ASSERT_NE(rCombat, nullptr);
    const TwoDimensionReal& rSurrender = WordCombat::GetSurrenderButton();
    ClickAt(rSurrender.mXCenter, rSurrender.mYCenter);
    for (int i = 0; i < 200 && rCombat->GetPhaseTicks() < 60; i++) Tick();
    ASSERT_EQ(rCombat->GetPhase(), WordCombat::cxPhaseDefeat);
    // Over the word's band, left of the wisps.
    ktest::ExpectSolidStrokes("DEFEAT!", 300, 180, 800, 340);
}


// A fight given up or lost fades out whole: the wisps' row (bars, numbers, names,
// "Charge", "Pierces shields!", the wisps) and the light label and hearts laid over the
// portrait pane dim as the dark backdrop lifts, and none of them is left over the light
// level once the fight has closed.
TEST_F(SampleWordCardScreen, TheFoesRowAndThePanesHeartsFadeOutWithTheFight)
{
    struct Band
    {
        const char* mName;
        int mLft, mTop, mRgt, mBot;
    };
    const Band cxBands[] = { { "the wisps' row", 0, 0, 970, 230 }, { "the pane's hearts", 985, 10, 1190, 58 } };
    const auto tIsLight = [](const ktest::RGB& p) { return std::min({ p.r, p.g, p.b }) > 240; };
    for (const bool tSurrender : { true, false }) {
        SCOPED_TRACE(tSurrender ? "surrendered" : "lost");
        srand(5);
        WordCombat* rCombat = OpenTheCardFight();
        ASSERT_NE(rCombat, nullptr);
        TextLevel* rLevel = TextLevel::Fetch();
        rLevel->SetDarkMode(false);
        ASSERT_EQ(rCombat->GetEnemies()->GetListSize(), 2);
        if (tSurrender) ClickIn(WordCombat::GetSurrenderButton());
        else rCombat->SetPlayerProperties(0, 20, 0);
        Tick();
        ASSERT_EQ(rCombat->GetPhase(), WordCombat::cxPhaseDefeat);

        // The fight's light pixels while it stands whole: over its opaque backdrop.
        while (rCombat->GetPhaseTicks() < ClosingTitle::cxFadeStart) Tick();
        std::vector<std::vector<std::pair<int, int>>> tLight(std::size(cxBands));
        {
            ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
            for (size_t b = 0; b < std::size(cxBands); b++) {
                for (int y = cxBands[b].mTop; y < cxBands[b].mBot; y++) {
                    for (int x = cxBands[b].mLft; x < cxBands[b].mRgt; x++) {
                        if (tIsLight(tReader.At(x, y))) tLight[b].push_back({ x, y });
                    }
                }
                ASSERT_GT(tLight[b].size(), 40u) << cxBands[b].mName << " shows nothing light";
            }
        }

        // Halfway through the fade a white pixel drawn at the fight's strength over the
        // level under the lifting backdrop is no brighter than this.
        while (rCombat->GetPhaseTicks() < ClosingTitle::cxFadeStart + ClosingTitle::cxFadeTicks / 2) Tick();
        const float tAlpha = ClosingTitle::Alpha(rCombat->GetPhaseTicks());
        const int tBound = static_cast<int>(255.0f * (tAlpha + (1.0f - tAlpha) * (1.0f - tAlpha))) + 4;
        {
            ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
            for (size_t b = 0; b < std::size(cxBands); b++) {
                int tBrightest = 0;
                for (const auto& rAt : tLight[b]) {
                    const ktest::RGB p = tReader.At(rAt.first, rAt.second);
                    tBrightest = std::max({ tBrightest, p.r, p.g, p.b });
                }
                EXPECT_LE(tBrightest, tBound) << cxBands[b].mName << ": drawn whole at alpha " << tAlpha;
            }
        }

        // Closed: the level alone.
        for (int t = 0; t < 200 && rLevel->IsCombatActive(); t++) Tick();
        ASSERT_FALSE(rLevel->IsCombatActive());
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        for (size_t b = 0; b < std::size(cxBands); b++) {
            int tLeft = 0;
            for (const auto& rAt : tLight[b]) tLeft += tIsLight(tReader.At(rAt.first, rAt.second)) ? 1 : 0;
            EXPECT_EQ(tLeft, 0) << cxBands[b].mName << ": left over the level";
        }
    }
}

} // namespace
