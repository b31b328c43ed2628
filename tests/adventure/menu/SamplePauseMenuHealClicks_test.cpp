// The sample adventure's doctor-bag screen under the mouse, on a new game played through
// the real tick: a click on a button highlights it, a second click on it heals, as the keys
// do. What changed is read from the drawn pixels.
#include "adventure/SampleScreenText.h"
#include "adventure/combat/RenderTextToFit.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "support/CanvasClick.h"
#include "support/CanvasReadback.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using ktest::CanvasReadback;

class SamplePauseMenuHealClicks : public ktest::SamplePauseMenuTest
{
protected:
    void Click(float pX, float pY)
    {
        ktest::ClickOnCanvas(ControlManager::Fetch(), static_cast<int>(pX), static_cast<int>(pY), [this] { Tick(); });
    }
    // The middle of an image drawn with its left moved by pShift.
    static void Middle(const BirchBitmap* pImage, float pShift, float& sX, float& sY)
    {
        sX = pShift + static_cast<float>(pImage->GetXOffset()) + pImage->GetWidth() / 2.0f;
        sY = static_cast<float>(pImage->GetYOffset()) + pImage->GetHeight() / 2.0f;
    }
    // The share of a drawing's bright ink, drawn alone, that the field shows bright.
    static float ShownShare(const CanvasReadback& pScreen, const std::function<void()>& pDraw)
    {
        const CanvasReadback tAlone(pDraw);
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 200);
        return tInk.empty() ? 0.0f : ktest::ShareStillBright(pScreen, tInk, 200);
    }
};

// With both members hurt, a click on Radavidovi's portrait highlights her (the "Heal All"
// button dims) and heals no one; a second click heals her alone, her health text showing
// the rise. A click on "Heal All" then highlights it, and a second heals Zev too.
TEST_F(SamplePauseMenuHealClicks, PortraitsAndHealAllAnswerClicks)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 2);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeHeal);
    const AdventureMenuResources& r = rMenu->GetResources();
    ASSERT_TRUE(r.rBagPortraitBtn && r.rBagHealAllBtn && r.rFontBagHeader && r.rFontBagMain);
    AdventureCombatEntity* rMembers[2] = { Member(0), Member(1) };
    ASSERT_TRUE(rMembers[0] && rMembers[1]);
    for (AdventureCombatEntity* rMember : rMembers) rMember->SetHealth(1);

    const auto HealthShown = [&](const CanvasReadback& pScreen, int pIndex) {
        AdventureCombatEntity* rMember = rMembers[pIndex];
        return ShownShare(pScreen, [&] {
            RenderTextToFit(r.rFontBagMain, 515.0f + 116.0f * static_cast<float>(pIndex), 332.0f, 77.0f, "%i / %i",
                            rMember->GetHealth(), rMember->GetHealthMax());
        });
    };
    const auto HealAllLit = [&](const CanvasReadback& pScreen) {
        return ShownShare(pScreen, [&] { r.rFontBagHeader->DrawText(685.0f, 203.0f, 24, 1.0f, "Heal All"); });
    };

    float x = 0.0f, y = 0.0f;
    Middle(r.rBagPortraitBtn, 116.0f, x, y);
    Click(x, y);
    Tick(2);
    EXPECT_EQ(rMembers[1]->GetHealth(), 1) << "one click on a portrait healed at once";
    CanvasReadback tOne = DrawField();
    EXPECT_LT(HealAllLit(tOne), 0.5f) << "a click on Radavidovi's portrait left \"Heal All\" highlighted";
    Click(x, y);
    Tick(2);
    EXPECT_GT(rMembers[1]->GetHealth(), 1) << "a second click on Radavidovi's portrait does not heal her";
    EXPECT_EQ(rMembers[0]->GetHealth(), 1) << "healing Radavidovi healed Zev";
    CanvasReadback tTwo = DrawField();
    EXPECT_GT(HealthShown(tTwo, 1), 0.9f) << "Radavidovi's new health is not shown";

    Middle(r.rBagHealAllBtn, 0.0f, x, y);
    Click(x, y);
    Tick(2);
    EXPECT_EQ(rMembers[0]->GetHealth(), 1) << "one click on \"Heal All\" healed at once";
    EXPECT_GT(HealAllLit(DrawField()), 0.9f) << "a click on \"Heal All\" does not highlight it";
    Click(x, y);
    Tick(2);
    EXPECT_GT(rMembers[0]->GetHealth(), 1) << "a second click on \"Heal All\" does not heal Zev";
    EXPECT_GT(HealthShown(DrawField(), 0), 0.9f) << "Zev's new health is not shown";
    ExpectNoTrouble(tPlay);
}

} // namespace
