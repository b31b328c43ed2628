// The meadow merchant's shop and the field's own words as a player reads them: a new
// game, the merchant talked to through the real tick, and the drawn pixels read back.
// The shop says which keys do what and marks its tab; the panel names a tonic's kind,
// shows who may wear the sword and letters its stat icons; the stamina bar says what it
// is and the field's text is drawn tall enough to read.
#include "adventure/combat/CombatFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "SampleScreenText.h"
#include "support/CanvasReadback.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleShopReadable : public ktest::SampleMapTest
{
protected:
    void TearDown() override
    {
        AdventureMenu::ResetStatics();
        AdventureMenu::ClearGemAdjectiveList();
        ResetString(AdventureLevel::xItemListPath, nullptr);
        SampleMapTest::TearDown();
    }
    void Press(SDL_Scancode pKey)
    {
        Key(true, pKey);
        Ticks(1);
        Key(false, pKey);
        Ticks(1);
    }
    AdventureLevel* NewGame()
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
        mLua->ExecuteLuaFile("Data/Maps/Sample/Constructor.lua", 1, "N", 0.0);
        tCapture.Stop();
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        if (rLevel) Ticks(20);
        return rLevel;
    }
    // Opens the merchant's shop and waits out its fade.
    AdventureMenu* OpenShop(AdventureLevel* pLevel)
    {
        if (!pLevel->ActivateAt(112 + 8, 32 + 8)) return nullptr;
        AdventureMenu* rMenu = pLevel->GetMenu();
        for (int i = 0; i < 200 && rMenu->GetShopStage() != 0; i++) Ticks(1);
        return rMenu->IsShopActive() && rMenu->GetShopStage() == 0 ? rMenu : nullptr;
    }
    // Pixels whose every channel is at least pLevel: white text, never the shop's blue.
    static int WhitePixels(const ktest::CanvasReadback& pShot, const ktest::CanvasRect& pArea, int pLevel = 200)
    {
        const std::vector<uint8_t> tPixels = pShot.Region(pArea.mLeft, pArea.mTop, pArea.mRight, pArea.mBottom);
        int tCount = 0;
        for (size_t i = 0; i + 2 < tPixels.size(); i += 3) {
            if (tPixels[i] >= pLevel && tPixels[i + 1] >= pLevel && tPixels[i + 2] >= pLevel) tCount++;
        }
        return tCount;
    }

    ktest::ValueGuard<char*> mItemPathGuard{AdventureLevel::xItemListPath, nullptr};
    ktest::OwnedStringGuard mRetreatGuard{AdventureCombatUI::xDefaultRetreatScript};
};

// The foot of the page names the keys that work where the player stands, and a white
// line under a tab's label follows the highlight from tab to tab.
TEST_F(SampleShopReadable, TheShopNamesItsKeysAndUnderlinesTheHighlightedTab)
{
    AdventureLevel* rLevel = NewGame();
    ASSERT_NE(rLevel, nullptr);
    AdventureMenu* rMenu = OpenShop(rLevel);
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Menu Vendor Header");
    ASSERT_NE(rHeader, nullptr);
    const float tLineTop = 81.0f + static_cast<float>(rHeader->GetTextHeight()) + 1.0f;
    const float cxTabX[4] = { 77.0f, 205.0f, 336.0f, 465.0f };

    for (int tTab = 0; tTab < 3; tTab++) {
        ASSERT_EQ(rMenu->GetShopCursor(), tTab);
        const ktest::CanvasReadback tShot([&] { rMenu->Render(); });
        ASSERT_TRUE(tShot.IsRead());
        // The hint line: white text across the foot, where the page is otherwise plain blue.
        const ktest::CanvasRect tFoot{ 0.0f, 720.0f, 1366.0f, 768.0f };
        const ktest::CanvasRect tHint = ktest::BoundsOf(ktest::BrightPoints(tShot, tFoot, 200));
        EXPECT_GT(tHint.mRight - tHint.mLeft, 300.0f) << "tab " << tTab;
        EXPECT_GE(tHint.mBottom - tHint.mTop, 10.0f) << "tab " << tTab;
        for (int k = 0; k < 4; k++) {
            const int tLit = WhitePixels(tShot, { cxTabX[k] - 15.0f, tLineTop, cxTabX[k] + 15.0f, tLineTop + 8.0f });
            if (k == tTab) EXPECT_GT(tLit, 0) << "no mark under tab " << k;
            else EXPECT_EQ(tLit, 0) << "a mark under tab " << k << " while " << tTab << " is highlighted";
        }
        Press(SDL_SCANCODE_RIGHT);
    }
}

// In Buy: the tonic's panel says what kind of thing it is, and on the sword's row the
// party stands under "Usable:" and each stat icon carries white letters.
TEST_F(SampleShopReadable, TheBuyPanelNamesTheKindShowsThePartyAndLettersTheStats)
{
    AdventureLevel* rLevel = NewGame();
    ASSERT_NE(rLevel, nullptr);
    AdventureMenu* rMenu = OpenShop(rLevel);
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Menu Equipment Main");
    ASSERT_NE(rMain, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);

    // Row 0, the tonic: the type line reaches well past "Type: ".
    {
        const ktest::CanvasReadback tShot([&] { rMenu->Render(); });
        const float tLineH = static_cast<float>(rMain->GetTextHeight());
        const ktest::CanvasRect tLine =
            ktest::BoundsOf(ktest::BrightPoints(tShot, { 755.0f, 150.0f, 950.0f, 150.0f + tLineH }, 200));
        EXPECT_GT(tLine.mRight, 761.0f + rMain->GetTextWidth("Type: ") + 20.0f);
    }

    while (rMenu->GetShopCursor() < 3) Press(SDL_SCANCODE_DOWN);
    const ktest::CanvasReadback tShot([&] { rMenu->Render(); });
    // Zev, who may wear the sword, drawn three times over from y 190 at x 735.
    const std::vector<uint8_t> tSprite = tShot.Region(735.0f, 190.0f, 785.0f, 285.0f);
    int tNotBlue = 0;
    for (size_t i = 0; i + 2 < tSprite.size(); i += 3) {
        if (tSprite[i] > 30 || tSprite[i + 1] > 30) tNotBlue++;
    }
    EXPECT_GT(tNotBlue, 100) << "no party sprite under Usable:";
    // The 27 stat icons at (960, 180 + 20 k), 18 pixels square: white letters inside the edge.
    for (int k = 0; k < 27; k++) {
        const float tY = 180.0f + 20.0f * static_cast<float>(k);
        EXPECT_GT(WhitePixels(tShot, { 962.0f, tY + 2.0f, 976.0f, tY + 16.0f }, 245), 0) << "stat icon " << k;
    }
}

// The stamina bar's frame carries its name in white beside the bar, and the field's
// own font draws "Floor 0" at least eleven canvas pixels tall.
TEST_F(SampleShopReadable, TheStaminaBarIsNamedAndTheFieldTextIsTall)
{
    AdventureLevel* rLevel = NewGame();
    ASSERT_NE(rLevel, nullptr);
    const ktest::CanvasReadback tShot([&] { rLevel->Render(); });
    ASSERT_TRUE(tShot.IsRead());
    EXPECT_GT(WhitePixels(tShot, { 110.0f, 0.0f, 180.0f, 16.0f }, 245), 20) << "no name beside the stamina bar";

    BirchFont* rUIFont = DataLibrary::Fetch()->GetFont("Adventure Level UI");
    ASSERT_NE(rUIFont, nullptr);
    const ktest::CanvasReadback tText([&] { rUIFont->DrawText(10.0f, 30.0f, 0, 1.0f, "Floor 0"); });
    const ktest::CanvasRect tBox = ktest::BoundsOf(ktest::BrightPoints(tText, { 0.0f, 0.0f, 300.0f, 100.0f }, 200));
    EXPECT_GE(tBox.mBottom - tBox.mTop, 11.0f);
}

} // namespace
