// The cards on the sample's combat field, played from the main menu: each card's name
// stands clear inside its plate, and what an action shows over a card (its animation,
// the texts that rise) stands over that card, a party member's or an enemy's.
#include "adventure/combat/SampleCombatTextFixture.h"

#include <cstdlib>
#include <string>

namespace {

using ktest::SampleCombatText;

bool IsNear(const std::array<int, 3>& pPixel, int pR, int pG, int pB, int pSlack)
{
    return std::abs(pPixel[0] - pR) <= pSlack && std::abs(pPixel[1] - pG) <= pSlack && std::abs(pPixel[2] - pB) <= pSlack;
}

// Each party member's card (Zev's Golem form's too), drawn 1:1 as the field draws it:
// on each row of its name, the white letters keep at least a letter's width (8 pixels)
// clear of either end of the dark plate they are written on.
TEST_F(SampleCombatText, EveryCardsNameStandsClearOfItsPlatesEnds)
{
    const ktest::SampleWindowSize tWindow;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_NE(BootToNewGame(), nullptr);
    }
    for (const char* rName : { "Zev", "Radavidovi", "ZevGolem" }) {
        const std::string tPath = std::string("Root/Images/Portraits/Combat/") + rName;
        BirchBitmap* rCard = DataLibrary::Fetch()->GetBitmap(tPath.c_str());
        ASSERT_NE(rCard, nullptr) << tPath;
        const float tAt = 20.0f;
        const ktest::CanvasReadback tAlone([&] {
            rCard->Draw(tAt - static_cast<float>(rCard->GetXOffset()), tAt - static_cast<float>(rCard->GetYOffset()));
        });
        ASSERT_EQ(tAlone.GetWidth(), 1366);
        int tLetterRows = 0;
        int tClosest = 1 << 20;
        for (int y = 0; y < 300; y++) {
            int tInkL = -1, tInkR = -1;
            for (int x = 0; x < 300; x++) {
                if (!IsNear(tAlone.WindowPixel(x, y), 255, 255, 255, 5)) continue;
                if (tInkL < 0) tInkL = x;
                tInkR = x;
            }
            if (tInkL < 0) continue;
            // The plate: the dark run either side of the letters.
            int tPlateL = tInkL;
            while (tPlateL > 0 && IsNear(tAlone.WindowPixel(tPlateL - 1, y), 15, 15, 25, 12)) tPlateL--;
            int tPlateR = tInkR;
            while (tPlateR < 299 && IsNear(tAlone.WindowPixel(tPlateR + 1, y), 15, 15, 25, 12)) tPlateR++;
            tLetterRows++;
            tClosest = std::min({ tClosest, tInkL - tPlateL, tPlateR - tInkR });
        }
        EXPECT_GT(tLetterRows, 10) << rName << "'s card shows no name";
        EXPECT_GE(tClosest, 8) << rName << "'s name comes within " << tClosest << " pixels of its plate's end";
    }
}

// Radavidovi's Rally on the party: while it plays, each of its sparkles and each text
// that rises ("+20% Attack") stands centred over the card of a member it reached, and
// both cards get their sparkle.
TEST_F(SampleCombatText, RallysMarksStandOverTheirOwnCards)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
    }
    AdventureCombatEntity* rUp = nullptr;
    for (int tTurns = 0; tTurns < 10 && (rUp = WaitForPlayer()) && std::strcmp(rUp->GetName(), "Radavidovi") != 0; tTurns++) {
        AttackTheFirstTarget();
    }
    ASSERT_NE(rUp, nullptr);
    UseRally();
    ASSERT_TRUE(rUp->IsEffectPresent("Rally"));
    std::set<int> tCardsMarked;
    int tMarks = 0;
    float tWorstSparkle = 0.0f; // the farthest a mark stood from its card's centre
    float tWorstText = 0.0f;
    for (int i = 0; i < 300 && Combat()->IsAnythingAnimating(); i++) {
        // The cards as the field draws them this frame.
        const ktest::CanvasReadback tFrame([&] { Combat()->Render(); });
        std::vector<float> tCards;
        for (BirchLinkedListEntry* rEntry = Combat()->GetPartyPortraitList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const CombatDisplayPack* rCard = static_cast<const CombatDisplayPack*>(rEntry->rData);
            if (rCard->rImage) tCards.push_back(rCard->mStartX + static_cast<float>(rCard->rImage->GetTrueWidth()) / 2.0f);
        }
        for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureCombatAnimation* rMark = static_cast<const AdventureCombatAnimation*>(rEntry->rData);
            float tAlpha = 0.0f;
            const int tFrame = rMark->GetMode() == AdventureCombatAnimation::cxModeFrames ? rMark->ComputeFrame(tAlpha) : -1;
            const BirchBitmap* rImage = tFrame >= 0 ? rMark->GetFrame(tFrame) : nullptr;
            const bool tText = rMark->GetText() && rMark->GetTimer() > 0;
            if (!rImage && !tText) continue;
            const float tCentre = rImage ? rMark->GetXPosition() + static_cast<float>(rImage->GetXOffset()) +
                                               static_cast<float>(rImage->GetWidth()) / 2.0f
                                         : rMark->GetXPosition();
            int tNearest = -1;
            for (size_t c = 0; c < tCards.size(); c++) {
                if (tNearest < 0 || std::fabs(tCards[c] - tCentre) < std::fabs(tCards[static_cast<size_t>(tNearest)] - tCentre)) {
                    tNearest = static_cast<int>(c);
                }
            }
            ASSERT_GE(tNearest, 0) << "a mark shows with no card drawn";
            float& rWorst = rImage ? tWorstSparkle : tWorstText;
            rWorst = std::max(rWorst, std::fabs(tCentre - tCards[static_cast<size_t>(tNearest)]));
            if (rImage) tCardsMarked.insert(tNearest);
            tMarks++;
        }
        Tick();
    }
    EXPECT_GT(tMarks, 0);
    EXPECT_LE(tWorstSparkle, 4.0f) << "a sparkle stands off its card's centre";
    EXPECT_LE(tWorstText, 4.0f) << "a rising text stands off its card's centre";
    EXPECT_EQ(tCardsMarked.size(), 2u);
}

// A party member's attack: its slash stands over the enemy card it strikes, centred
// across the card and within its height, not off in the gap beside the card.
TEST_F(SampleCombatText, AnAttacksSlashStandsOverTheEnemyItStrikes)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
    }
    ASSERT_NE(WaitForPlayer(), nullptr);
    MoveCursorTo(0);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    const AdventureCombatEntity* rTarget =
        static_cast<AdventureCombatEntity*>(Combat()->GetTargetList()->GetElementBySlot(Combat()->GetTargetCursor()));
    ASSERT_NE(rTarget, nullptr);
    // The field as the player sees it while choosing: the cards stand where they are drawn.
    { const ktest::CanvasReadback tChoosing([&] { Combat()->Render(); }); }
    Tap(SDL_SCANCODE_Z);
    int tFramesSeen = 0;
    for (int i = 0; i < 300 && Combat()->IsAnythingAnimating(); i++) {
        const ktest::CanvasReadback tFrame([&] { Combat()->Render(); });
        const CombatDisplayPack* rCard = nullptr;
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
            if (rRecord->rEntity == rTarget && rRecord->rImage) rCard = rRecord;
        }
        ASSERT_NE(rCard, nullptr);
        for (BirchLinkedListEntry* rEntry = Combat()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureCombatAnimation* rMark = static_cast<const AdventureCombatAnimation*>(rEntry->rData);
            float tAlpha = 0.0f;
            const int tShown = rMark->GetMode() == AdventureCombatAnimation::cxModeFrames ? rMark->ComputeFrame(tAlpha) : -1;
            const BirchBitmap* rImage = tShown >= 0 ? rMark->GetFrame(tShown) : nullptr;
            if (!rImage) continue;
            // The middle of the frame's square (the slash itself runs across it).
            const float tX = rMark->GetXPosition() + static_cast<float>(rImage->GetTrueWidth()) / 2.0f;
            const float tY = rMark->GetYPosition() + static_cast<float>(rImage->GetTrueHeight()) / 2.0f;
            const float tCardX = rCard->mCurrentX + static_cast<float>(rCard->rImage->GetTrueWidth()) / 2.0f;
            EXPECT_NEAR(tX, tCardX, 4.0f) << "frame " << tShown;
            EXPECT_GE(tY, rCard->mCurrentY) << "frame " << tShown;
            EXPECT_LE(tY, rCard->mCurrentY + static_cast<float>(rCard->rImage->GetTrueHeight())) << "frame " << tShown;
            tFramesSeen++;
        }
        if (HasFailure()) return;
        Tick();
    }
    EXPECT_GT(tFramesSeen, 0);
}

// Every text on each foe's card keeps inside the card, its portrait with the status block
// under it: with the stun meter at its widest figures, a stun resistance showing, a poison
// and a blind on its last turn, the block drawn where the field draws it leaves no ink,
// box or letter, left or right of the card. The blind's line, at the top of the block,
// reads its strength and "(last)" at the font's own size, not squeezed into the card.
TEST_F(SampleCombatText, EveryTextOnAFoesCardStaysInsideTheCard)
{
    ASSERT_NE(GolemFightUpTo(nullptr, 60), nullptr);
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    ASSERT_TRUE(AdventureCombatUI::xAreIconsValid);
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatEntity* rFoe = static_cast<AdventureCombatEntity*>(rEntry->rData);
        rFoe->SetStunAccumulated(rFoe->ComputeStunResist() - 1);
        rFoe->SetStunLevel(2);
        rFoe->ApplyEffect("Poison Sting", AdventureCombatEntity::cxCodePoison, 30, 1);
        rFoe->ApplyEffect("Pocket Sand", AdventureCombatEntity::cxCodeBlind, 30, 1);
    }
    // The field places the cards as it draws them.
    { const ktest::CanvasReadback tField([&] { Combat()->Render(); }); }
    const float tFrameW = static_cast<float>(AdventureCombatUI::xIconPack.rEnemyHealthBarFrame->GetWidth());
    const float tLineH = static_cast<float>(rMain->GetTextHeight()) + 2.0f;
    std::set<std::string> tFoes;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rCard = static_cast<const CombatDisplayPack*>(rEntry->rData);
        ASSERT_TRUE(rCard->rEntity && rCard->rImage);
        SCOPED_TRACE(rCard->rEntity->GetName());
        const float tCentreX = rCard->mCurrentX + static_cast<float>(rCard->rImage->GetTrueWidth()) / 2.0f;
        const float tCardL = std::min(rCard->mCurrentX, tCentreX - tFrameW / 2.0f);
        const float tCardR = std::max(rCard->mCurrentX + static_cast<float>(rCard->rImage->GetTrueWidth()), tCentreX + tFrameW / 2.0f);
        const ktest::CanvasReadback tBlock(
            [&] { rCard->rEntity->RenderStatOverlay(tCentreX, 483.84f, rMain, AdventureCombatUI::xIconPack); });
        const auto tInk = ktest::BrightPoints(tBlock, ktest::cxWholeCanvas, 1);
        ASSERT_FALSE(tInk.empty());
        const ktest::CanvasRect tBox = ktest::BoundsOf(tInk);
        EXPECT_GE(tBox.mLeft, tCardL - 1.5f) << "the block starts left of the card at " << tCardL;
        EXPECT_LE(tBox.mRight, tCardR + 1.5f) << "the block runs past the card's right edge at " << tCardR;
        // The blind's line, over the resistance, stun and poison lines, as the font draws
        // it at its own size: its letters are not squeezed narrow to fit the card.
        const float tLineTop = 483.84f - 4.0f * tLineH;
        const int tBlind = static_cast<int>(30.0f * rCard->rEntity->GetDamageFactor(AdventureCombatEntity::cxDamageBlinding));
        char tLine[32];
        snprintf(tLine, sizeof(tLine), "%i (last)", tBlind);
        const ktest::CanvasReadback tOwnSize(
            [&] { rMain->DrawText(tCentreX - tFrameW / 2.0f + 18.0f, tLineTop + 2.0f, 0, 1.0f, tLine); });
        const auto tLetters = ktest::BrightPoints(tOwnSize, ktest::cxWholeCanvas, ktest::cxGlyphLevel);
        ASSERT_FALSE(tLetters.empty());
        EXPECT_GT(ktest::ShareStillBright(tBlock, tLetters, ktest::cxGlyphLevel), 0.95f)
            << "the blind's line does not read \"" << tLine << "\" at the font's own size";
        tFoes.insert(rCard->rEntity->GetName());
    }
    EXPECT_EQ(tFoes.size(), 2u) << "the golem fight's foes are not both on the field";
}

} // namespace
