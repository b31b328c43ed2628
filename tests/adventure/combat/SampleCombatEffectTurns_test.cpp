// The turns an effect has left, read where the player reads them in the golem fight:
// the inspection screen's heading, the figures over a foe's health bar and the tooltip
// over a foe while an ability is aimed at it.
#include "adventure/combat/SampleCombatTextFixture.h"

#include "adventure/combat/ACInfoBox.h"
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/StatusIconPack.h"

#include <cstdarg>
#include <cstdlib>
#include <map>

namespace {

using ktest::SampleCombatText;

// The count a drawing shows: n when the text made for n, drawn alone, stands lit on it
// (0 for "ends next turn"), -1 when none of 0 to 4 does.
template <typename TextOf, typename Draw>
int CountShown(const ktest::CanvasReadback& pScreen, TextOf pTextOf, Draw pDraw)
{
    for (int n = 0; n <= 4; n++) {
        const std::string tText = pTextOf(n);
        const ktest::CanvasReadback tAlone([&] { pDraw(tText.c_str()); });
        const auto tGlyphs = ktest::BrightPoints(tAlone, ktest::cxWholeCanvas, ktest::cxGlyphLevel);
        if (!tGlyphs.empty() && ktest::ShareStillBright(pScreen, tGlyphs, ktest::cxGlyphLevel) > 0.95f) return n;
    }
    return -1;
}

std::string Printed(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* pFormat, ...)
{
    char tText[128];
    va_list tArgs;
    va_start(tArgs, pFormat);
    vsnprintf(tText, sizeof(tText), pFormat, tArgs);
    va_end(tArgs);
    return tText;
}

// Zev's Smoke Bomb blinds both foes. The tooltip over each foe while it is aimed, the
// figures over each foe's bar and the inspection's heading over each foe give one count
// at every party turn while the blind lasts: the tooltip's, less the foe's turns since.
TEST_F(SampleCombatText, TheOverlayAndTheTooltipCountAnEffectsTurnsAsTheInspectionDoes)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    MakeTheFoesLast();
    AdventureCombatEntity* rZev = ZevUp();
    ASSERT_NE(rZev, nullptr);
    ASSERT_NE(rZev->GetItemA(), nullptr);
    ASSERT_STREQ(rZev->GetItemA()->GetName(), "Smoke Bomb");
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Combat Header");
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
    ASSERT_TRUE(rHeader && rMain);
    ASSERT_TRUE(AdventureCombatUI::xAreIconsValid);

    // The tooltips as the field draws them over the foes while the bomb is aimed.
    MoveCursorTo(AdventureCombatUI::cxCellItemA);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(Combat()->IsTargetting());
    { const ktest::CanvasReadback tAimed([&] { Combat()->Render(); }); }
    std::vector<std::string> tBlindLines;
    for (BirchLinkedListEntry* rEntry = Combat()->GetTargetInfoBoxes()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ACInfoBox* rBox = static_cast<const ACInfoBox*>(rEntry->rData);
        for (int i = 0; i < rBox->mLineCount; i++) {
            if (std::strncmp(rBox->mLines[i], "Blind:", 6) == 0) tBlindLines.push_back(rBox->mLines[i]);
        }
    }
    ASSERT_EQ(tBlindLines.size(), 2u) << ktest::Joined(tBlindLines);
    const auto CountOfLine = [](const std::string& pLine) {
        const std::string tTurns = pLine.substr(pLine.find(" / ") + 3);
        return tTurns == "ends next turn" ? 0 : std::atoi(tTurns.c_str());
    };
    const int tAimed = CountOfLine(tBlindLines[0]);
    for (const std::string& rLine : tBlindLines) EXPECT_EQ(CountOfLine(rLine), tAimed) << rLine;
    Tap(SDL_SCANCODE_Z);
    Tick(5);

    const SDL_Scancode tCancel = SDL_GetScancodeFromName(ControlManager::KeyLabel("Cancel"));
    int tThrown = -1; // the blind's own count as it landed
    int tReadings = 0;
    for (int tTurn = 0; tTurn < 16; tTurn++) {
        AdventureCombatEntity* rUp = WaitForPlayer();
        ASSERT_NE(rUp, nullptr) << "the fight ended at turn " << tTurn;
        Tap(SDL_SCANCODE_F1);
        Tick(2);
        ASSERT_TRUE(Combat()->IsInspecting());
        bool tBlinded = false;
        for (int k = 0; k < Combat()->GetInspectionEntryCount(); k++) {
            if (k > 0) Tap(SDL_SCANCODE_DOWN);
            AdventureCombatEntity* rFoe = Combat()->GetInspectionEntry(k);
            if (!rFoe || Combat()->IsEntityInParty(rFoe)) continue;
            // The blind, and the line it takes over the bar: after the stun lines, in list order.
            const CombatEffectPack* rBlind = nullptr;
            int tLine = rFoe->GetStunLevel() > 0 ? 2 : 1;
            for (BirchLinkedListEntry* rEntry = rFoe->GetEffectList()->GetHeadEntry(); rEntry && !rBlind; rEntry = rEntry->rNext) {
                const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
                if (rEffect->mCode == AdventureCombatEntity::cxCodeBlind) rBlind = rEffect;
                else if (AdventureCombatEntity::GetImageFromType(rEffect->mCode, AdventureCombatUI::xIconPack)) tLine++;
            }
            if (!rBlind) continue;
            tBlinded = true;
            if (tThrown < 0) tThrown = rBlind->mDuration;
            const std::string tName = rBlind->mSourceName;

            const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
            int tHeading = -1;
            for (int g = 0; g < 4 && tHeading < 0; g++) {
                const float tY = 55.0f + 105.0f * static_cast<float>(g);
                tHeading = CountShown(
                    tScreen,
                    [&](int n) {
                        return n == 0 ? Printed(" %s (ends next turn)", tName.c_str())
                                      : Printed(" %s (%i turn%s)", tName.c_str(), n, n == 1 ? "" : "s");
                    },
                    [&](const char* pText) { rHeader->DrawText(1162.0f, tY, cxFontCenterX, 1.0f, pText); });
            }

            // The block the field draws under the foe's portrait, here centred on the canvas.
            const float tX = 683.0f;
            const float tY = 483.84f;
            const ktest::CanvasReadback tOverlay([&] { rFoe->RenderStatOverlay(tX, tY, rMain, AdventureCombatUI::xIconPack); });
            const float tLeft = tX - static_cast<float>(AdventureCombatUI::xIconPack.rEnemyHealthBarFrame->GetWidth()) * 0.5f;
            const float tTop = tY - static_cast<float>(tLine + 1) * (static_cast<float>(rMain->GetTextHeight()) + 2.0f);
            // A line wider than the room the card leaves after the icon is squeezed into it.
            const float tRoom = static_cast<float>(AdventureCombatUI::xIconPack.rEnemyHealthBarFrame->GetWidth()) - 21.0f;
            const int tValue = static_cast<int>(static_cast<float>(rBlind->mStrength) * rFoe->GetDamageFactor(AdventureCombatEntity::cxDamageBlinding));
            const int tFigures = CountShown(
                tOverlay, [&](int n) { return n == 0 ? Printed("%i (last)", tValue) : Printed("%i (%i)", tValue, n); },
                [&](const char* pText) { RenderTextLeftToFit(rMain, tLeft + 18.0f, tTop + 2.0f, tRoom, pText); });

            SCOPED_TRACE(std::string(rFoe->GetName()) + " at party turn " + std::to_string(tTurn));
            EXPECT_GE(tHeading, 0) << "no heading over the blind";
            EXPECT_EQ(tFigures, tHeading) << "the figures over the bar";
            EXPECT_EQ(tAimed - (tThrown - rBlind->mDuration), tHeading) << "the tooltip's count, less the foe's turns since";
            tReadings++;
        }
        Tap(tCancel);
        Tick(2);
        ASSERT_FALSE(Combat()->IsInspecting());
        if (!tBlinded) break;
        AttackTheFirstTarget();
    }
    EXPECT_GT(tReadings, 1);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
