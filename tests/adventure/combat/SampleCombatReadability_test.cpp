// The sample's combat screen read as a player reads it, in the meadow golem's fight from a
// new game: the inspection screen's resistances stand out from its black, a command
// cooling down shows its turns and its name apart, a friendly target's forecast stands
// by the card it belongs to, a crowded enemy row keeps every card whole, and the names
// of the items and party members keep clear of their frames, and the inspection's side
// list shows each combatant's name plate whole.
#include "adventure/combat/ACInfoBox.h"
#include "adventure/combat/SampleCombatTextFixture.h"

#include <SDL_opengl.h>
#include <cmath>
#include <map>

namespace {

using ktest::BrightPoints;
using ktest::CanvasPoint;
using ktest::CanvasRect;
using ktest::SampleCombatText;
using ktest::cxGlyphLevel;
using ktest::cxWholeCanvas;

// Relative luminance of a window pixel, as the contrast ratio reads it.
double LuminanceOf(const std::array<int, 3>& pPixel)
{
    const double cxWeights[3] = { 0.2126, 0.7152, 0.0722 };
    double tL = 0.0;
    for (int c = 0; c < 3; c++) {
        const double tV = pPixel[static_cast<size_t>(c)] / 255.0;
        tL += cxWeights[c] * (tV <= 0.04045 ? tV / 12.92 : std::pow((tV + 0.055) / 1.055, 2.4));
    }
    return tL;
}

// The contrast of a text against the black ground: the mean luminance on screen of the
// pixels its glyphs cover fully.
double ContrastOnBlack(const std::vector<std::array<int, 3>>& pPixels)
{
    if (pPixels.empty()) return 0.0;
    double tSum = 0.0;
    for (const std::array<int, 3>& rPixel : pPixels) tSum += LuminanceOf(rPixel);
    return (tSum / static_cast<double>(pPixels.size()) + 0.05) / 0.05;
}

// F1's inspection screen, every combatant of the fight in turn: each of the thirteen
// resistance values, the wasp's "Immune" to poison among them, reads against the black
// at 4.5 to 1 or better.
TEST_F(SampleCombatText, InspectedResistancesReadAgainstTheBlack)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheInspection());
    ASSERT_GE(Combat()->GetInspectionEntryCount(), 4);
    std::vector<InspectedFigure> tFigures;
    ASSERT_NO_FATAL_FAILURE(ReadTheInspectedFigures(tFigures));
    bool tSawImmune = false;
    for (const InspectedFigure& rFigure : tFigures) {
        tSawImmune = tSawImmune || rFigure.mText == "Immune";
        EXPECT_GE(ContrastOnBlack(rFigure.mPixels), 4.5) << rFigure.rEntry->GetDisplayName() << "'s \"" << rFigure.mText
                                                         << "\" for damage type " << rFigure.mType << " is too dark to read";
    }
    EXPECT_TRUE(tSawImmune) << "no combatant of the fight is immune to anything";
}

// The same screen's resistance figures tell better from worse by colour alone: each
// figure below 100 (less damage taken) shows green, each above 100 warm, each of 100
// white, read off the pixels of every combatant's thirteen figures.
TEST_F(SampleCombatText, InspectedResistancesBelowAndAboveNormalShowApart)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheInspection());
    std::vector<InspectedFigure> tFigures;
    ASSERT_NO_FATAL_FAILURE(ReadTheInspectedFigures(tFigures));
    std::set<int> tKindsSeen; // -1 below normal, 0 normal, 1 above
    for (const InspectedFigure& rFigure : tFigures) {
        if (rFigure.mText == "Immune") continue;
        const int tNumber = std::atoi(rFigure.mText.c_str());
        const int tKind = tNumber < 100 ? -1 : tNumber > 100 ? 1 : 0;
        tKindsSeen.insert(tKind);
        std::array<double, 3> tMean{};
        for (const std::array<int, 3>& rPixel : rFigure.mPixels) {
            for (size_t c = 0; c < 3; c++) tMean[c] += rPixel[c] / static_cast<double>(rFigure.mPixels.size());
        }
        const double tRed = tMean[0], tGreen = tMean[1], tBlue = tMean[2];
        SCOPED_TRACE(std::string(rFigure.rEntry->GetDisplayName()) + "'s " + rFigure.mText + " for damage type " +
                     std::to_string(rFigure.mType));
        if (tKind < 0) {
            EXPECT_GT(tGreen, tRed + 40.0) << "a figure below 100 does not show green";
        } else if (tKind > 0) {
            EXPECT_GT(tRed, tGreen + 40.0) << "a figure above 100 does not show warm";
            EXPECT_GT(tRed, tBlue + 40.0) << "a figure above 100 does not show warm";
        } else {
            EXPECT_GT(std::min({ tRed, tGreen, tBlue }), 200.0) << "a figure of 100 does not show white";
        }
    }
    EXPECT_EQ(tKindsSeen, (std::set<int>{ -1, 0, 1 })) << "the fight lacks a figure below, at or above 100";
}

// The inspection screen's side list: each combatant's small portrait shows whole, its name
// plate at the foot not cut by the row under it. The plate drawn alone, found where the
// screen draws it, is still bright there; every combatant in turn is the lit one.
TEST_F(SampleCombatText, TheInspectionSideListShowsEveryNamePlateWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheInspection());
    const int tCount = Combat()->GetInspectionEntryCount();
    ASSERT_GE(tCount, 4);
    constexpr float cxRow = 62.0f;
    constexpr float cxPlate = 20.0f;
    for (int k = 0; k < tCount; k++) {
        if (k > 0) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(Combat()->GetInspectionCursor(), k);
        AdventureCombatEntity* rEntry = Combat()->GetInspectionEntry(k);
        ASSERT_NE(rEntry, nullptr);
        SCOPED_TRACE(rEntry->GetDisplayName());
        BirchBitmap* rPortrait = rEntry->GetTurnPortrait();
        ASSERT_NE(rPortrait, nullptr);
        const float tW = static_cast<float>(rPortrait->GetTrueWidth());
        const float tH = static_cast<float>(rPortrait->GetTrueHeight());
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        // Wherever in its row the portrait stands, the best match of its plate.
        float tBest = 0.0f;
        const float tRowTop = cxRow * static_cast<float>(k);
        for (float y = tRowTop - 6.0f; y <= tRowTop + 14.0f && tBest < 0.97f; y += 1.0f) {
            for (float x = -14.0f; x <= 6.0f && tBest < 0.97f; x += 1.0f) {
                const ktest::CanvasReadback tAlone([&] {
                    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                    rPortrait->Draw(x, y);
                });
                const CanvasRect tPlate{ std::max(0.0f, x), y + tH - cxPlate, x + tW, y + tH };
                tBest = std::max(tBest, ktest::ShareStillBright(tScreen, BrightPoints(tAlone, tPlate, cxGlyphLevel), cxGlyphLevel));
            }
        }
        EXPECT_GT(tBest, 0.97f) << "the name plate of the portrait is cut or covered";
    }
}

// While a target is chosen, its forecast box ("Acc: 100%" and the like) stands over the
// card it belongs to: over Zev's own card when he guards himself with Riposte, over the
// wasp's when he attacks it. The box's middle lies above the card, its foot just over
// the card's top, neither covering the card nor floating off towards the field's top.
TEST_F(SampleCombatText, AForecastBoxStandsOverTheCardItBelongsTo)
{
    struct Case
    {
        const char* mCommand;
        int mCell;
        int mSubCell;
        const char* mTarget;
    };
    const Case cxCases[] = { { "Riposte on Zev himself", 1, 0, "Zev" }, { "Attack on the wasp", 0, -1, "Sting Wasp" } };
    AdventureCombatEntity* rZev = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        rZev = ZevUp();
    }
    ASSERT_NE(rZev, nullptr);
    const SDL_Scancode tCancel = SDL_GetScancodeFromName(ControlManager::KeyLabel("Cancel"));
    for (const Case& c : cxCases) {
        SCOPED_TRACE(c.mCommand);
        // Back out to the top of the grid, then the command and its target.
        for (int i = 0; i < 3 && (Combat()->IsTargetting() || Combat()->GetSubmenuStack()->GetListSize() > 0); i++) {
            Tap(tCancel);
            Tick(5);
        }
        ASSERT_FALSE(Combat()->IsTargetting());
        MoveCursorTo(c.mCell);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        if (c.mSubCell >= 0) {
            MoveCursorTo(c.mSubCell);
            Tap(SDL_SCANCODE_Z);
            Tick(5);
        }
        // Onto the target named, when the first one offered is another.
        for (int i = 0; i < 6 && Combat()->IsTargetting() && std::strcmp(c.mTarget, "Zev") != 0; i++) {
            bool tOnIt = false;
            for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
                tOnIt = tOnIt || (Combat()->IsTargettedNow(rRecord->rEntity) && std::strcmp(rRecord->rEntity->GetName(), c.mTarget) == 0);
            }
            if (tOnIt) break;
            Tap(SDL_SCANCODE_RIGHT);
            Tick(2);
        }
        Tick(30);
        ASSERT_TRUE(Combat()->IsTargetting());
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());

        // The target's card, as drawn this frame.
        CanvasRect tCard{};
        for (BirchLinkedList* rList : { Combat()->GetEnemyFieldRecords(), Combat()->GetPartyPortraitList() }) {
            for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
                if (!rRecord->rEntity || !rRecord->rImage || std::strcmp(rRecord->rEntity->GetName(), c.mTarget) != 0) continue;
                if (!Combat()->IsTargettedNow(rRecord->rEntity)) continue;
                tCard = { rRecord->mStartX, rRecord->mStartY, rRecord->mStartX + static_cast<float>(rRecord->rImage->GetTrueWidth()),
                          rRecord->mStartY + static_cast<float>(rRecord->rImage->GetTrueHeight()) };
            }
        }
        ASSERT_FALSE(tCard.IsEmpty()) << c.mTarget << " is not targeted on the field";
        BirchLinkedList* rBoxes = Combat()->GetTargetInfoBoxes();
        ASSERT_EQ(rBoxes->GetListSize(), 1);
        const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rBoxes->GetHeadEntry()->rData);
        ASSERT_GT(rBox->mLineCount, 0);
        EXPECT_STREQ(rBox->mLines[0], std::strcmp(c.mTarget, "Zev") == 0 ? "Acc: 100%" : rBox->mLines[0]);
        // The box's white frame is drawn where the box says.
        const CanvasRect tFrame{ rBox->mBox.mLft, rBox->mBox.mTop, rBox->mBox.mRgt, rBox->mBox.mTop + 2.0f };
        EXPECT_FALSE(BrightPoints(tScreen, tFrame, 240).empty()) << "no frame drawn at the box's top";
        const float tMiddle = (rBox->mBox.mLft + rBox->mBox.mRgt) / 2.0f;
        EXPECT_GE(tMiddle, tCard.mLeft) << "the box stands left of its card";
        EXPECT_LE(tMiddle, tCard.mRight) << "the box stands right of its card";
        EXPECT_LE(rBox->mBox.mBot, tCard.mTop) << "the box covers its card's top";
        EXPECT_LE(tCard.mTop - rBox->mBox.mBot, 64.0f) << "the box floats " << tCard.mTop - rBox->mBox.mBot << " pixels over its card";
    }
}

// A command cooling down, Zev's Skills at his turn after he used Riposte from them: the
// number of turns left and the command's name on its icon stand apart, each readable,
// the name at 4.5 to 1 against its plate under the cover.
TEST_F(SampleCombatText, ACoolingCommandShowsItsTurnsAndItsNameApart)
{
    AdventureCombatEntity* rZev = nullptr;
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        rZev = ZevWithHisSkillsCooling();
        ASSERT_NE(rZev, nullptr);
        // The cursor on Attack, away from the Skills cell.
        MoveCursorTo(0);
        Tick(30);
    }
    AdventureCombatActionCategory* rSkills = ActionNamed(rZev, "Skills");
    ASSERT_NE(rSkills, nullptr);
    ASSERT_GT(rSkills->GetCooldownRemaining(), 0);
    BirchBitmap* rIcon = rSkills->GetDisplayImg();
    ASSERT_NE(rIcon, nullptr);

    const float tX = 259.0f + 63.0f * static_cast<float>(rSkills->GetUIRenderX());
    const float tY = 563.0f + 61.0f * static_cast<float>(rSkills->GetUIRenderY());
    const CanvasRect tCell{ tX + 2.0f, tY + 2.0f, tX + static_cast<float>(rIcon->GetWidth()) - 2.0f,
                            tY + static_cast<float>(rIcon->GetHeight()) - 2.0f };
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    const ktest::CanvasReadback tAlone([&] { rIcon->Draw(tX, tY); });
    ASSERT_TRUE(tScreen.IsRead() && tAlone.IsRead());

    // The name's letters, from the icon drawn alone; the number, what is bright on screen
    // in the cell besides them.
    const auto tLetters = BrightPoints(tAlone, tCell, 250);
    ASSERT_FALSE(tLetters.empty()) << "the Skills icon carries no name";
    std::set<std::pair<int, int>> tLetterSet;
    for (const CanvasPoint& rPoint : tLetters) tLetterSet.insert({ rPoint.mX, rPoint.mY });
    std::vector<CanvasPoint> tNumber;
    for (const CanvasPoint& rPoint : BrightPoints(tScreen, tCell, cxGlyphLevel)) {
        if (!tLetterSet.count({ rPoint.mX, rPoint.mY })) tNumber.push_back(rPoint);
    }
    ASSERT_GT(tNumber.size(), 10u) << "no number of turns on the cooling Skills";
    const CanvasRect tNumberBox = ktest::BoundsOf(tNumber);
    const CanvasRect tNameBox = ktest::BoundsOf(tLetters);
    const CanvasRect tNameAround{ tNameBox.mLeft - 1.0f, tNameBox.mTop - 1.0f, tNameBox.mRight + 1.0f, tNameBox.mBottom + 1.0f };
    EXPECT_FALSE(tNumberBox.Overlaps(tNameAround)) << "the number (rows " << tNumberBox.mTop << " to " << tNumberBox.mBottom
                                                   << ") runs into the name (rows " << tNameBox.mTop << " to " << tNameBox.mBottom << ")";

    // The name against its plate, the dark pixels around its letters, as shown on screen.
    double tPlate = 0.0;
    int tPlateCount = 0;
    float tSX = 1.0f, tSY = 1.0f;
    int tW = 0, tH = 0;
    ASSERT_TRUE(ktest::WindowScale(tSX, tSY, tW, tH));
    for (int y = static_cast<int>(tNameBox.mTop * tSY); y < static_cast<int>(tNameBox.mBottom * tSY); y++) {
        for (int x = static_cast<int>(tNameBox.mLeft * tSX); x < static_cast<int>(tNameBox.mRight * tSX); x++) {
            // Not the name's letters, nor anything bright drawn over the plate.
            const std::array<int, 3> tOwn = tAlone.WindowPixel(x, y);
            const std::array<int, 3> tOver = tScreen.WindowPixel(x, y);
            if (tOwn[0] + tOwn[1] + tOwn[2] > 3 * 60 || tOver[0] + tOver[1] + tOver[2] > 3 * cxGlyphLevel) continue;
            tPlate += LuminanceOf(tOver);
            tPlateCount++;
        }
    }
    ASSERT_GT(tPlateCount, 0);
    double tInk = 0.0;
    for (const CanvasPoint& rPoint : tLetters) tInk += LuminanceOf(tScreen.WindowPixel(rPoint.mX, rPoint.mY));
    tInk /= static_cast<double>(tLetters.size());
    tPlate /= tPlateCount;
    EXPECT_GE((tInk + 0.05) / (tPlate + 0.05), 4.5) << "the name under the cover is too dim to read";
}

// Columns of a band of the screen holding white ink, grouped into runs that lie at least
// pGap window pixels apart: one run per card when the cards stand apart.
std::vector<std::pair<int, int>> InkRuns(const ktest::CanvasReadback& pScreen, const CanvasRect& pBand, int pGap)
{
    float tSX = 1.0f, tSY = 1.0f;
    int tW = 0, tH = 0;
    std::vector<std::pair<int, int>> tRuns;
    if (!ktest::WindowScale(tSX, tSY, tW, tH)) return tRuns;
    for (int x = static_cast<int>(pBand.mLeft * tSX); x < static_cast<int>(pBand.mRight * tSX) && x < tW; x++) {
        bool tInk = false;
        for (int y = static_cast<int>(pBand.mTop * tSY); y < static_cast<int>(pBand.mBottom * tSY) && !tInk; y++) {
            const std::array<int, 3> tPixel = pScreen.WindowPixel(x, y);
            tInk = std::min({ tPixel[0], tPixel[1], tPixel[2] }) >= 235;
        }
        if (!tInk) continue;
        if (tRuns.empty() || x - tRuns.back().second > pGap) tRuns.push_back({ x, x });
        else tRuns.back().second = x;
    }
    return tRuns;
}

// Ten enemies, the golem fight joined by four more golem parties as the generated floor's
// reinforcements do: during the party's turn, right of the acting member's card, the row
// still shows ten whole cards, in ranks where one line has no room for them. Across the
// names on the cards' heads and across their status blocks, rank by rank, the white ink
// falls into ten runs with clear space between them, and each name is drawn at no less
// than four fifths of its size.
TEST_F(SampleCombatText, TenEnemiesShowTenWholeCardsOnThePartysTurn)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        for (int i = 0; i < 4; i++) mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
    }
    ASSERT_NE(PlayerUp(), nullptr);
    ASSERT_EQ(Combat()->GetEnemyFieldRecords()->GetListSize(), 10);
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    // The enemies stand right of the acting member's card, which ends before x 560.
    const float tRowLeft = 560.0f;
    // The cards of each rank by the height of their middles, in the row's order.
    std::map<int, std::vector<const CombatDisplayPack*>> tRanks;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
        ASSERT_TRUE(rRecord->rImage && rRecord->rEntity);
        const float tMiddle = rRecord->mCurrentY + static_cast<float>(rRecord->rImage->GetTrueHeight()) / 2.0f;
        tRanks[static_cast<int>(std::lround(tMiddle))].push_back(rRecord);
    }
    float tSX = 1.0f, tSY = 1.0f;
    int tW = 0, tH = 0;
    ASSERT_TRUE(ktest::WindowScale(tSX, tSY, tW, tH));
    size_t tNameRuns = 0, tBlockRuns = 0;
    for (const auto& [tMiddle, rCards] : tRanks) {
        const float tY = static_cast<float>(tMiddle);
        // Above a rank's middle the names; below it the stun lines and health numbers.
        // Ranked cards stand wider apart than a line's cards: a status block's own gaps
        // between its icon, its words and its numbers are wider than 3 pixels here.
        const auto tNames = InkRuns(tScreen, { tRowLeft, std::max(76.0f, tY - 100.0f), 1366.0f, tY - 4.0f }, 8);
        const auto tBlocks = InkRuns(tScreen, { tRowLeft, tY + 4.0f, 1366.0f, std::min(536.0f, tY + 120.0f) }, 8);
        std::string tSeen;
        for (const auto& rRun : tNames) tSeen += " " + std::to_string(rRun.first) + "-" + std::to_string(rRun.second);
        EXPECT_EQ(tNames.size(), rCards.size()) << "the names of the rank at " << tMiddle << " run into each other:" << tSeen;
        EXPECT_EQ(tBlocks.size(), rCards.size()) << "the status blocks of the rank at " << tMiddle << " run into each other";
        tNameRuns += tNames.size();
        tBlockRuns += tBlocks.size();
        if (tNames.size() != rCards.size()) continue;
        // The names read at no less than four fifths of their size: each card's run of name
        // ink against the same name on its portrait drawn alone at full size.
        for (size_t k = 0; k < rCards.size(); k++) {
            const ktest::CanvasReadback tAlone([&] { rCards[k]->rImage->Draw(0.0f, 0.0f); });
            const auto tFull = InkRuns(tAlone, { 0.0f, 0.0f, 200.0f, 300.0f }, 3);
            ASSERT_EQ(tFull.size(), 1u);
            const float tFullWidth = static_cast<float>(tFull[0].second - tFull[0].first + 1) / tSX;
            const float tShownWidth = static_cast<float>(tNames[k].second - tNames[k].first + 1) / tSX;
            EXPECT_GE(tShownWidth, 0.8f * tFullWidth) << rCards[k]->rEntity->GetName() << " " << k << "'s name is shown "
                                                      << tShownWidth << " wide, " << tFullWidth << " at full size";
        }
    }
    EXPECT_EQ(tNameRuns, 10u);
    EXPECT_EQ(tBlockRuns, 10u);
}

} // namespace

namespace {

using ktest::SampleCombatText;

// The white ink of a readback (every channel at 235 or more), the way the cards write
// their names and numbers, looked up by window pixel.
struct WhiteInk
{
    int mW = 0;
    int mH = 0;
    std::vector<bool> mLit;
    explicit WhiteInk(const ktest::CanvasReadback& pShot) : mW(pShot.GetWidth()), mH(pShot.GetHeight())
    {
        mLit.assign(static_cast<size_t>(mW) * mH, false);
        for (int y = 0; y < mH; y++) {
            for (int x = 0; x < mW; x++) {
                const std::array<int, 3> tPixel = pShot.WindowPixel(x, y);
                mLit[static_cast<size_t>(y) * mW + x] = std::min({ tPixel[0], tPixel[1], tPixel[2] }) >= 235;
            }
        }
    }
    bool At(int pX, int pY) const { return pX >= 0 && pY >= 0 && pX < mW && pY < mH && mLit[static_cast<size_t>(pY) * mW + pX]; }
    std::vector<ktest::CanvasPoint> Points() const
    {
        std::vector<ktest::CanvasPoint> tOut;
        for (int y = 0; y < mH; y++) {
            for (int x = 0; x < mW; x++) {
                if (At(x, y)) tOut.push_back({ x, y });
            }
        }
        return tOut;
    }
};

// The rows from the first to the last in the window rectangle holding white ink: the
// height of a white text on a dark plate.
int WhiteInkHeight(const ktest::CanvasReadback& pShot, int pLeft, int pTop, int pRight, int pBottom)
{
    int tFirst = -1, tLast = -1;
    for (int y = pTop; y < pBottom; y++) {
        for (int x = pLeft; x < pRight; x++) {
            const std::array<int, 3> tPixel = pShot.WindowPixel(x, y);
            if (std::min({ tPixel[0], tPixel[1], tPixel[2] }) < 235) continue;
            if (tFirst < 0) tFirst = y;
            tLast = y;
            break;
        }
    }
    return tFirst < 0 ? 0 : tLast - tFirst + 1;
}

// The best share of a drawing's bright points found bright on the screen, moved together
// to any spot whose points all fall inside pArea (window pixels).
float BestShareInside(const WhiteInk& pScreen, const std::vector<ktest::CanvasPoint>& pPattern, int pLeft, int pTop, int pRight, int pBottom)
{
    if (pPattern.empty()) return 0.0f;
    int tL = pPattern[0].mX, tT = pPattern[0].mY, tR = tL, tB = tT;
    for (const ktest::CanvasPoint& rPoint : pPattern) {
        tL = std::min(tL, rPoint.mX);
        tT = std::min(tT, rPoint.mY);
        tR = std::max(tR, rPoint.mX);
        tB = std::max(tB, rPoint.mY);
    }
    float tBest = 0.0f;
    for (int dy = pTop - tT; dy + tB < pBottom; dy++) {
        for (int dx = pLeft - tL; dx + tR < pRight; dx++) {
            int tHit = 0;
            for (const ktest::CanvasPoint& rPoint : pPattern) tHit += pScreen.At(rPoint.mX + dx, rPoint.mY + dy) ? 1 : 0;
            tBest = std::max(tBest, static_cast<float>(tHit) / static_cast<float>(pPattern.size()));
        }
    }
    return tBest;
}

// The generated floors' reinforcements grow a golem fight by a golem and its wasp for
// every golem near the party: the meadow golem's fight joined by more golem parties
// through the sample's own script, up to Radavidovi's turn, in the plain view or while
// she aims Rally with both members' cards shown. Every foe's status block (its health
// and stun lines) stands on screen whole at the size it is drawn alone, within its own
// card, and every foe's name stands at no less than four fifths of its full height.
class SampleCrowdedFight : public SampleCombatText
{
protected:
    void ReadEveryFoesCard(int pFoes, bool pAiming)
    {
        {
            ktest::StderrCapture tQuiet;
            ASSERT_TRUE(StartTheGolemFight());
            for (int i = 2; i < pFoes; i += 2) mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
            ASSERT_NE(MemberUp("Radavidovi"), nullptr);
            Tick(60);
            if (pAiming) ChooseSkill(1);
            Tick(60);
        }
        ASSERT_EQ(Combat()->GetEnemyFieldRecords()->GetListSize(), pFoes);
        // The canvas 1:1, as the player sees it; the resized window's buffers come with
        // its next frame.
        const ktest::SampleWindowSize tSampleWindow;
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        ASSERT_EQ(tScreen.GetWidth(), 1366);
        const WhiteInk tLit(tScreen);
        if (pAiming) {
            ASSERT_EQ(Combat()->GetPartyPortraitList()->GetListSize(), 2);
        }
        float tSX = 1.0f, tSY = 1.0f;
        int tW = 0, tH = 0;
        ASSERT_TRUE(ktest::WindowScale(tSX, tSY, tW, tH));
        BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
        ASSERT_NE(rMain, nullptr);
        int k = 0;
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyFieldRecords()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
            const CombatDisplayPack* rRecord = static_cast<const CombatDisplayPack*>(rEntry->rData);
            ASSERT_TRUE(rRecord->rImage && rRecord->rEntity);
            const std::string tWho = std::string(rRecord->rEntity->GetName()) + " " + std::to_string(k);
            const float tHalfW = static_cast<float>(rRecord->rImage->GetTrueWidth()) / 2.0f;
            const float tHalfH = static_cast<float>(rRecord->rImage->GetTrueHeight()) / 2.0f;
            const float tCentreX = rRecord->mCurrentX + tHalfW;
            const float tCentreY = rRecord->mCurrentY + tHalfH;
            // The card's column: as wide as the status block, from the portrait's top (under
            // the turn-order strip) to its foot and the block under it.
            const float tColumnL = tCentreX - 50.0f, tColumnR = tCentreX + 50.0f;
            const float tColumnT = std::max(76.0f, tCentreY - tHalfH), tColumnB = std::min(540.0f, tCentreY + tHalfH + 40.0f);

            // The status block drawn alone at full size, at the card's own x and at each
            // quarter of a pixel down, then looked for in the column.
            float tBest = 0.0f;
            for (int q = 0; q < 4; q++) {
                const ktest::CanvasReadback tAlone([&] {
                    rRecord->rEntity->RenderStatOverlay(tCentreX, 300.0f + 0.25f * static_cast<float>(q), rMain, AdventureCombatUI::xIconPack);
                });
                const auto tBlock = WhiteInk(tAlone).Points();
                ASSERT_GT(tBlock.size(), 20u) << tWho;
                tBest = std::max(tBest, BestShareInside(tLit, tBlock, static_cast<int>(tColumnL * tSX), static_cast<int>(tColumnT * tSY),
                                                        static_cast<int>(tColumnR * tSX), static_cast<int>(tColumnB * tSY)));
            }
            EXPECT_GE(tBest, 0.95f) << tWho << "'s health and stun lines are not shown whole at their size in its card";

            // The name plate's letters: their height on screen against the portrait alone.
            const ktest::CanvasReadback tPortrait([&] { rRecord->rImage->Draw(0.0f, 0.0f); });
            const int tFull = WhiteInkHeight(tPortrait, 0, 0, static_cast<int>(2.0f * tHalfW), 100);
            const int tShown = WhiteInkHeight(tScreen, static_cast<int>(tCentreX - tHalfW + 6.0f), static_cast<int>(tColumnT),
                                              static_cast<int>(tCentreX + tHalfW - 6.0f), static_cast<int>(tCentreY - 20.0f));
            ASSERT_GT(tFull, 0) << tWho;
            EXPECT_GE(tShown, 0.8f * static_cast<float>(tFull)) << tWho << "'s name is " << tShown << " high, " << tFull << " at full size";
        }
    }
};

TEST_F(SampleCrowdedFight, TwelveFoesReadWhole) { ReadEveryFoesCard(12, false); }

// Aiming an attack at the first foe of twelve, which stands in the upper rank: its
// forecast box lies wholly on the canvas.
TEST_F(SampleCrowdedFight, AForecastOverTheUpperRankStaysOnTheCanvas)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        for (int i = 0; i < 5; i++) mLua->ExecuteLuaFile("Data/Adventure/Combat/Parties/Moss Golem.lua", 1, "N", 0.0);
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
        MoveCursorTo(0);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        ASSERT_TRUE(Combat()->IsTargetting());
        AdventureCombatEntity* rFirst = static_cast<AdventureCombatEntity*>(Combat()->GetEnemyList()->GetHead());
        ASSERT_NE(rFirst, nullptr);
        ASSERT_NO_FATAL_FAILURE(AimAt(rFirst));
        Tick(30);
    }
    const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
    ASSERT_TRUE(tScreen.IsRead());
    int tBoxes = 0;
    for (BirchLinkedListEntry* rEntry = Combat()->GetTargetInfoBoxes()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tBoxes++) {
        const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
        EXPECT_GE(rBox->mBox.mTop, 0.0f);
        EXPECT_LE(rBox->mBox.mBot, 768.0f);
    }
    EXPECT_EQ(tBoxes, 1);
}
TEST_F(SampleCrowdedFight, TwelveFoesReadWholeWhileRallyIsAimed) { ReadEveryFoesCard(12, true); }
TEST_F(SampleCrowdedFight, FourteenFoesReadWholeWhileRallyIsAimed) { ReadEveryFoesCard(14, true); }

} // namespace
