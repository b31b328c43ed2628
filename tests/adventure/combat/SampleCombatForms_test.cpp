// Zev's forms in the sample's golem fight, played from the main menu: the figures the
// fight reads for him are those of the form he wears.
#include "adventure/combat/SampleCombatTextFixture.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"

#include <array>

namespace {

using ktest::SampleCombatText;

// In the Golem form he rolls his turn from a lower speed and initiative, dodges less and
// takes less slashing and more flaming damage than in his own shape.
TEST_F(SampleCombatText, TheGolemFormsFiguresAreTheFightsFigures)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight("LM_ExecuteScript('Data/Adventure/Campfire/Forms/Zev_Golem.lua', 'Loaded')"));
    AdventureCombatEntity* rZev = Combat()->GetPartyMemberS("Zev");
    ASSERT_NE(rZev, nullptr);
    ASSERT_STREQ(rZev->GetForm(), "Golem");
    ASSERT_NE(WaitForPlayer(), nullptr);
    // Each round's roll for his turn adds his initiative to his speed.
    EXPECT_EQ(rZev->GetBaseSpeed(), 9);
    EXPECT_EQ(rZev->GetBaseInitiative(), 1);
    EXPECT_EQ(rZev->GetDodgeBonus(), rZev->GetEvadeGrowthTerm() + 1);
    EXPECT_FLOAT_EQ(rZev->GetResistanceTo(0), 0.7f);
    EXPECT_FLOAT_EQ(rZev->GetResistanceTo(3), 1.1f);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The window pixels of a drawing within a few steps of a colour.
int PixelsOfColour(const ktest::CanvasReadback& pShot, const std::array<int, 3>& pColour)
{
    int tCount = 0;
    for (int y = 0; y < pShot.GetHeight(); y++) {
        for (int x = 0; x < pShot.GetWidth(); x++) {
            const std::array<int, 3> tPixel = pShot.WindowPixel(x, y);
            bool tNear = true;
            for (int c = 0; c < 3; c++) tNear = tNear && std::abs(tPixel[c] - pColour[c]) <= 3;
            if (tNear) tCount++;
        }
    }
    return tCount;
}

// The pause menu's party card and the fight's portraits of Zev show the shape he wears:
// the moss-green card of the Golem, never the blue one of his own shape, and his own
// again once he takes it back.
TEST_F(SampleCombatText, ZevsPortraitsInTheMenuAndTheFightShowTheFormHeWears)
{
    const std::array<int, 3> cxHumanCard = { 60, 110, 200 };
    const std::array<int, 3> cxGolemCard = { 60, 105, 45 };
    auto Draw = [&] {
        return ktest::CanvasReadback([&] {
            if (Level()) Level()->Render();
        });
    };
    auto ExpectCard = [&](const ktest::CanvasReadback& pShot, const std::array<int, 3>& pWorn,
                          const std::array<int, 3>& pOther, const char* pWhere) {
        // A card covers thousands of pixels; his field figure's shirt only some two hundred.
        EXPECT_GT(PixelsOfColour(pShot, pWorn), 1000) << pWhere;
        EXPECT_EQ(PixelsOfColour(pShot, pOther), 0) << pWhere;
    };
    auto MenuShot = [&] {
        Tap(SDL_SCANCODE_X);
        Tick(30);
        EXPECT_TRUE(Level()->GetMenu()->IsVisible());
        const ktest::CanvasReadback tShot = Draw();
        Tap(SDL_SCANCODE_X);
        Tick(30);
        EXPECT_FALSE(Level()->GetMenu()->IsVisible());
        return tShot;
    };
    ktest::StderrCapture tPrinted;
    ASSERT_NE(BootToNewGame(), nullptr);
    ASSERT_TRUE(mLua->LoadLuaString("LM_ExecuteScript('Data/Adventure/Campfire/Forms/Zev_Golem.lua', 'Loaded')") &&
                mLua->ExecuteLoadedFile());
    ExpectCard(MenuShot(), cxGolemCard, cxHumanCard, "the pause menu in the Golem form");
    ASSERT_TRUE(WalkIntoTheGolem());
    // Zev's own turn, so the player panel shows him, besides the party list and the strip.
    ASSERT_NE(ZevUp(), nullptr);
    ExpectCard(Draw(), cxGolemCard, cxHumanCard, "the fight in the Golem form");
    Retreat();
    ReadTheLineOut();
    ASSERT_TRUE(mLua->LoadLuaString("LM_ExecuteScript('Data/Adventure/Campfire/Forms/Zev_Human.lua', 'Loaded')") &&
                mLua->ExecuteLoadedFile());
    ExpectCard(MenuShot(), cxHumanCard, cxGolemCard, "the pause menu in his own shape");
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
