// The sample's combat screen read as a player reads it, in the meadow golem's fight from a
// new game: the inspection screen's resistances stand out from its black, a command
// cooling down shows its turns and its name apart, a friendly target's forecast stands
// by the card it belongs to, a crowded enemy row keeps every card whole, and the names
// of the items and party members keep clear of their frames.
#include "adventure/combat/SampleCombatTextFixture.h"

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
// pixels its glyphs cover fully, drawn alone in white.
double ContrastOnBlack(const ktest::CanvasReadback& pScreen, const std::vector<CanvasPoint>& pCores)
{
    if (pCores.empty()) return 0.0;
    double tSum = 0.0;
    for (const CanvasPoint& rPoint : pCores) tSum += LuminanceOf(pScreen.WindowPixel(rPoint.mX, rPoint.mY));
    return (tSum / static_cast<double>(pCores.size()) + 0.05) / 0.05;
}

// F1's inspection screen, every combatant of the fight in turn: each of the thirteen
// resistance values, the wasp's "Immune" to poison among them, reads against the black
// at 4.5 to 1 or better.
TEST_F(SampleCombatText, InspectedResistancesReadAgainstTheBlack)
{
    {
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        Tick(60);
        Tap(SDL_SCANCODE_F1);
        Tick(10);
    }
    ASSERT_TRUE(Combat()->IsInspecting());
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_NE(rMain, nullptr);
    const float h = static_cast<float>(rMain->GetTextHeight());
    bool tSawImmune = false;
    const int tCount = Combat()->GetInspectionEntryCount();
    ASSERT_GE(tCount, 4);
    for (int k = 0; k < tCount; k++) {
        if (k > 0) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(Combat()->GetInspectionCursor(), k);
        AdventureCombatEntity* rEntry = Combat()->GetInspectionEntry(k);
        ASSERT_NE(rEntry, nullptr);
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        ASSERT_TRUE(tScreen.IsRead());
        for (int i = 0; i < 13; i++) {
            char tValue[32];
            AdventureCombatUI::ComputeResistanceText(rEntry->GetResistanceTo(i), tValue, sizeof(tValue));
            tSawImmune = tSawImmune || std::strcmp(tValue, "Immune") == 0;
            const float tY = 357.0f + h * static_cast<float>(i);
            const ktest::CanvasReadback tAlone([&] { rMain->DrawText(598.0f, tY, cxFontRightAlign, 1.0f, tValue); });
            const auto tCores = BrightPoints(tAlone, cxWholeCanvas, 250);
            ASSERT_FALSE(tCores.empty()) << tValue;
            EXPECT_GE(ContrastOnBlack(tScreen, tCores), 4.5)
                << rEntry->GetDisplayName() << "'s \"" << tValue << "\" for damage type " << i << " is too dark to read";
        }
    }
    EXPECT_TRUE(tSawImmune) << "no combatant of the fight is immune to anything";
}

} // namespace
