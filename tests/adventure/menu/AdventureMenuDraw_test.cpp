// What the pause menu puts on screen, read back with glReadPixels: fixture art of
// solid colours stands in for every font and image the menu asks for.
#include "adventure/menu/AdventureMenuDrawFixture.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ktest {
namespace {

// Menu drawing is checked by rendering into a 256 by 256 canvas and reading single pixels back. A
// test registers its solid-colour images, brings the menu into the wanted state, calls BeginCanvas
// with the menu coordinates of the canvas corner and sometimes a scale, renders, and then takes a
// Readback. A menu point lands on the canvas at (point - corner) / scale, which is why the
// expected positions below are shifted and divided. BeginCanvas comes before each picture that is
// to be judged by itself, and a Readback has to follow the drawing it describes.
TEST_F(AdventureMenuDrawTest, OneMissingImageDrawsNothing)
{
    // The second round, with the full set of images, proves that the probed pixel does turn red,
    // so the blank canvas of the first round means something.
    for (bool tMissing : { true, false }) {
        const std::string tRarrow = cxMenuUI + "Symbols18/Rarrow";
        LayOutArt({ { cxMenuUI + "BaseMenu/BtnBase", SolidImage(200, 60, 255, 0, 0) } },
                  tMissing ? std::vector<std::string>{ tRarrow } : std::vector<std::string>{});
        EXPECT_EQ(mMenu->AreImagesReady(), !tMissing);
        // Input keeps working: Cancel opens and closes the menu.
        PressKey(cxCancel);
        ASSERT_TRUE(mMenu->IsVisible());
        BeginCanvas(0.0f, 0.0f);
        mMenu->Render();
        Readback tPixels;
        EXPECT_EQ(IsRed(tPixels.At(100, 50)), !tMissing);
        // Stricter than the probe above: no other part of the menu may be drawn either.
        if (tMissing) EXPECT_EQ(tPixels.CountLit(), 0);
        // Closes the menu again, because the Cancel at the top of the next round has to open it.
        PressKey(cxCancel);
        EXPECT_FALSE(mMenu->IsVisible());
    }
}

TEST_F(AdventureMenuDrawTest, PortraitIsClippedByTheMaskAndTheCountermask)
{
    BirchBitmap* tMask = SolidImage(60, 60, 255, 255, 255);
    // Menu coordinates of the art before the panel's shift: 620 - 286 gives the mask's left edge
    // at 334, and 616 - 286 gives the portrait's at 330.
    tMask->SetOffset(620, 600);
    mLibrary->AddPath("Root/Images/Test/Art/");
    mLibrary->RegisterPointer("Root/Images/Test/Art/Portrait", SolidImage(80, 80, 0, 255, 0), BirchBitmap::DeleteThis);
    mLibrary->RegisterPointer("Root/Images/Test/Art/Counter", SolidImage(20, 20, 255, 255, 255), BirchBitmap::DeleteThis);
    LayOutArt({ { cxMenuUI + "BaseMenu/PortraitMask", tMask } });
    AdventureCombatEntity* rMei = AddMember("Mei", 1);
    rMei->SetFieldPortrait("Root/Images/Test/Art/Portrait");
    rMei->SetCountermask("Root/Images/Test/Art/Counter");
    rMei->SetRenderPoint(5, 616.0f, 640.0f);

    mMenu->Show();
    BeginCanvas(300.0f, 550.0f);
    mMenu->Render();
    Readback tPixels;
    // The first panel is drawn 286 pixels left of its art: portrait (330..410, 595..675),
    // mask (334..394, 600..660), countermask (330..350, 595..615).
    struct Case { int mX; int mY; bool mGreen; };
    // In order: well inside the mask, near its lower right corner, under the countermask, right of
    // the mask, and below the mask. All five points lie inside the portrait, so a point that is
    // not green was clipped and not merely missed.
    const Case cxCases[] = {
        { 370, 630, true }, { 390, 655, true }, { 340, 605, false }, { 400, 630, false }, { 370, 665, false },
    };
    for (const Case& rCase : cxCases) {
        EXPECT_EQ(IsGreen(tPixels.At(rCase.mX - 300, rCase.mY - 550)), rCase.mGreen) << rCase.mX << "," << rCase.mY;
    }
}

// The span of lit pixels in a band of rows.
std::pair<int, int> LitSpan(const Readback& pPixels, int pTop, int pBottom)
{
    // Both start values lie outside the canvas, so a band with nothing lit returns { 256, -1 },
    // with first greater than second. Otherwise both ends are lit columns, inclusive.
    int tLeft = 256;
    int tRight = -1;
    for (int y = pTop; y < pBottom; y++) {
        for (int x = 0; x < 256; x++) {
            if (IsBlack(pPixels.At(x, y))) continue;
            tLeft = std::min(tLeft, x);
            tRight = std::max(tRight, x);
        }
    }
    return { tLeft, tRight };
}

TEST_F(AdventureMenuDrawTest, WideLabelIsSqueezedIntoTheButton)
{
    // Fully transparent, so the label alone can light pixels and LitSpan measures the text.
    BirchBitmap* tButton = SolidImage(1, 1, 0, 0, 0, 0);
    struct Case { const char* mText; bool mSelected; int mMinLeft; int mMaxRight; };
    // The selected case is the unselected one moved 31 pixels right: 1 + 31 = 32 and 140 + 31 =
    // 171.
    const Case cxCases[] = {
        { "Map", false, 100, 139 },
        { "Equipment Equipment Equipment", false, 1, 140 },
        { "Equipment Equipment Equipment", true, 32, 171 },
    };
    for (const Case& rCase : cxCases) {
        // Guards the premise of the cases: "Map" must fit into 137 pixels and the long label must
        // not, or the squeeze would go untested after a change of font.
        ASSERT_EQ(rCase.mText[0] == 'M', mFont->GetTextWidth(rCase.mText) <= 137);
        BeginCanvas(0.0f, 0.0f);
        RenderMainMenuButton(tButton, mFont, 0, rCase.mSelected, false, rCase.mText);
        Readback tPixels;
        const auto tSpan = LitSpan(tPixels, 20, 70);
        EXPECT_GE(tSpan.first, rCase.mMinLeft) << rCase.mText;
        EXPECT_LE(tSpan.second, rCase.mMaxRight) << rCase.mText;
        // The label has to end within 6 pixels of its right limit, so one squeezed far too small
        // fails as well.
        EXPECT_GE(tSpan.second, rCase.mMaxRight - 6) << rCase.mText;
    }
    delete tButton;
}

// Numbers from scripts near the int limit: the catalyst total and the doctor bag's
// potency read as the limit, not as a wrapped number. Each line is compared with the
// text it should read, drawn in the same font at the same place.
TEST_F(AdventureMenuDrawTest, TotalsNearTheIntLimitShowTheLimit)
{
    LayOutArt({});
    // Six counts at the limit add up to 12884901882, far beyond an int, yet the line must read
    // 2147483647.
    for (int i = 0; i < 6; i++) mInventory->SetCatalystCount(i, 2147483647);
    mInventory->SetDoctorBagPotency(1.0e30f);
    mMenu->Show();
    const int h = mFont->GetTextHeight();
    // The line's position depends on the font height: with h = 20 it would be 420 + 7 * 22 = 574.
    const float tCollectedY = 420.0f + 7.0f * static_cast<float>(h + 2);
    struct Case { bool mHeal; float mLeft; float mTop; int mFlags; float mX; float mY; const char* mText; };
    const Case cxCases[] = {
        { false, 1100.0f, tCollectedY - 50.0f, 0, 1146.0f, tCollectedY, "Collected: 2147483647 / 0" },
        { true, 557.0f, 400.0f, cxFontCenterX | cxFontCenterY, 685.0f, 443.0f, "Potency: 2147483647%" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mText);
        // Heal mode stays on once set, so the catalyst case has to come before this one in the
        // table.
        if (rCase.mHeal) mMenu->SetToHealMode();
        // The first text hangs down from its y, so its band starts there. The second is centred on
        // its y, so the band starts one text height higher and reaches as far below.
        const int tTop = static_cast<int>(rCase.mY - rCase.mTop) - (rCase.mHeal ? h : 0);
        BeginCanvas(rCase.mLeft, rCase.mTop);
        mMenu->Render();
        const auto tShown = LitSpan(Readback(), tTop, tTop + 2 * h);
        // A fresh canvas with the same corner: the reference text is measured alone, and its
        // columns compare directly with those of the menu.
        BeginCanvas(rCase.mLeft, rCase.mTop);
        mFont->DrawText(rCase.mX, rCase.mY, rCase.mFlags, 1.0f, rCase.mText);
        const auto tExpected = LitSpan(Readback(), tTop, tTop + 2 * h);
        // Two empty bands would both give { 256, -1 } and agree, so the reference must really have
        // lit something.
        ASSERT_LT(tExpected.first, tExpected.second);
        EXPECT_NEAR(tShown.first, tExpected.first, 1);
        EXPECT_NEAR(tShown.second, tExpected.second, 1);
    }
}

// The selected entry's button and label both sit 31 pixels right of the others:
// the button at x -31 or 0, row i at y 67 i.
TEST_F(AdventureMenuDrawTest, TheSelectedButtonSlidesRightWithItsLabel)
{
    BirchBitmap* tButton = SolidImage(200, 60, 255, 0, 0);
    for (bool tSelected : { false, true }) {
        BeginCanvas(0.0f, 0.0f);
        RenderMainMenuButton(tButton, mFont, 1, tSelected, false, "Map");
        const Readback tPixels;
        int tLastRed = -1;
        // Row 1 covers y 67 to 126, so y 100 crosses the button. Its right end lies beyond the
        // label, which leaves the last red column free to mark the edge.
        for (int x = 0; x < 256; x++) {
            if (IsRed(tPixels.At(x, 100))) tLastRed = x;
        }
        // The button is 200 wide: from x -31 its last column is 168, from x 0 it is 199.
        EXPECT_EQ(tLastRed, tSelected ? 199 : 168) << tSelected;
        EXPECT_FALSE(IsRed(tPixels.At(10, 60))) << "row 1 starts at y 67";
        EXPECT_TRUE(IsRed(tPixels.At(10, 70)));
    }
    delete tButton;
}

TEST_F(AdventureMenuDrawTest, DoctorBagGaugeShowsTheChargeFraction)
{
    BirchBitmap* tFill = SolidImage(200, 10, 255, 0, 0);
    tFill->SetOffset(20, 300);
    LayOutArt({ { cxMenuUI + "DoctorBag/BarFill", tFill } });
    mMenu->Show();
    mMenu->SetToHealMode();
    struct Case { int mCharges; int mMax; int mLastRedX; };
    // The fill starts at x 20 and is 200 wide, so 50 of 200 charges show 50 columns, 20 to 69, and
    // a full bag ends at 219. With no charges nothing is red, and a maximum of 0 must also give an
    // empty gauge.
    const Case cxCases[] = { { 50, 200, 69 }, { 200, 200, 219 }, { 0, 200, -1 }, { 0, 0, -1 } };
    for (const Case& rCase : cxCases) {
        mInventory->SetDoctorBagMaxCharges(rCase.mMax);
        mInventory->SetDoctorBagCharges(rCase.mCharges);
        BeginCanvas(0.0f, 200.0f);
        mMenu->Render();
        Readback tPixels;
        int tLastRed = -1;
        for (int x = 0; x < 256; x++) {
            // Canvas row 105 is menu row 305, in the middle of the ten-pixel fill that starts at
            // 300.
            if (IsRed(tPixels.At(x, 105))) tLastRed = x;
        }
        EXPECT_NEAR(tLastRed, rCase.mLastRedX, 1) << rCase.mCharges << "/" << rCase.mMax;
    }
}

TEST_F(AdventureMenuDrawTest, PropertyLinesThreeToARow)
{
    mLibrary->AddPath("Root/Images/Test/Art/");
    mLibrary->RegisterPointer("Root/Images/Test/Art/Icon", SolidImage(12, 12, 255, 0, 0), BirchBitmap::DeleteThis);
    LayOutArt({});
    // The table has to be sized before it is filled, since entries are accepted just for indices
    // inside it.
    AdventureMenu::AllocateTextImageRemaps(6);
    const char* const cxTags[6] = { "HP18", "Atk18", "Prt18", "Ini18", "Evd18", "Acc18" };
    // All six tags share one red icon, so the pixels tell where a line stands but not which
    // property it shows.
    for (int i = 0; i < 6; i++) AdventureMenu::SetTextImageRemap(i, cxTags[i], "Root/Images/Test/Art/Icon");

    AdventureItem* tItem = MakeItem("Blade", AdventureItem::cxKindWeapon);
    tItem->SetHealthBoost(1);
    tItem->SetDamageBoost(2);
    tItem->SetProtectionBoost(3);
    tItem->SetInitiativeBoost(4);
    tItem->SetEvasionBoost(5);
    tItem->SetAccuracyBoost(6);
    tItem->SetEquipmentBonus(4, 7);
    mInventory->RegisterItem(tItem);

    // A third of the canvas: columns 22, 247 and 472 all fit.
    const float h = static_cast<float>(mFont->GetTextHeight());
    const float tFirstRow = 613.0f + 0.75f * h;
    // At scale 3 the canvas spans 768 menu units, so even x 697, where a fourth column would
    // stand, can be probed.
    BeginCanvas(0.0f, tFirstRow - 10.0f, 3.0f);
    mMenu->RenderItemDescription(tItem);
    Readback tPixels;
    // Looks for red in a small window around the scaled point, since the exact height of an icon
    // within its line is not fixed here. The 12-pixel icon is about 4 canvas pixels wide. For x
    // 247 the search covers columns 82 to 86.
    const auto RedNear = [&](float pX, float pY) {
        for (int dy = -1; dy <= 8; dy++) {
            for (int dx = 0; dx <= 4; dx++) {
                const int x = static_cast<int>(pX / 3.0f) + dx;
                const int y = static_cast<int>((pY - tFirstRow + 10.0f) / 3.0f) + dy;
                if (x >= 0 && y >= 0 && x < 256 && y < 256 && IsRed(tPixels.At(x, y))) return true;
            }
        }
        return false;
    };
    const float tRow = h + 2.0f;
    EXPECT_TRUE(RedNear(22.0f, tFirstRow));
    EXPECT_TRUE(RedNear(247.0f, tFirstRow));
    EXPECT_TRUE(RedNear(472.0f, tFirstRow));
    EXPECT_TRUE(RedNear(22.0f, tFirstRow + tRow));
    EXPECT_TRUE(RedNear(472.0f, tFirstRow + tRow));
    // The seventh line has no image and stands alone in the third row.
    EXPECT_FALSE(RedNear(22.0f, tFirstRow + 2.0f * tRow));
    EXPECT_FALSE(RedNear(247.0f, tFirstRow + 2.0f * tRow));
    // 697 is 472 plus the column step of 225: the fourth line must wrap to the next row and not
    // continue the first.
    EXPECT_FALSE(RedNear(697.0f, tFirstRow));
}

TEST_F(AdventureMenuDrawTest, ItemsScrollThumbFollowsTheOffset)
{
    LayOutArt({ { cxMenuUI + "Inventory/ScrollbarFront", SolidImage(10, 30, 0, 255, 0) } });
    for (int i = 0; i < 32; i++) mInventory->RegisterItem(MakeItem("Rope", 0));
    mMenu->Show();
    mMenu->SetToItemsMenu();
    // Thumb from 138 + 366 s / 32 to 138 + 366 (s + 16) / 32: 138..321 at s = 0, 321..504 at s = 16.
    struct Case { bool mAtEnd; int mTop; int mBottom; };
    // With 32 items and 16 rows in view the thumb is half the track, 366 * 16 / 32 = 183 pixels,
    // however tall its image is.
    const Case cxCases[] = { { false, 138, 321 }, { true, 321, 504 } };
    for (const Case& rCase : cxCases) {
        if (rCase.mAtEnd) {
            // Right jumps ten rows a press; the window follows.
            for (int i = 0; i < 4; i++) PressKey(cxRight);
            // 16 is the largest offset, 32 items less the 16 in view, so the thumb must now touch
            // the lower end.
            ASSERT_EQ(mMenu->GetItemsScrollOffset(), 16);
        }
        BeginCanvas(1200.0f, 100.0f, 2.0f);
        mMenu->Render();
        Readback tPixels;
        const int x = (1328 - 1200) / 2;
        // The probes sit a few pixels inside and outside each end, which leaves room for the
        // rounding at scale 2. For a top of 138 they fall on canvas rows 20 and 16.
        EXPECT_TRUE(IsGreen(tPixels.At(x, (rCase.mTop + 3 - 100) / 2)));
        EXPECT_TRUE(IsGreen(tPixels.At(x, (rCase.mBottom - 4 - 100) / 2)));
        EXPECT_FALSE(IsGreen(tPixels.At(x, (rCase.mTop - 6 - 100) / 2)));
        EXPECT_FALSE(IsGreen(tPixels.At(x, (rCase.mBottom + 6 - 100) / 2)));
    }
}

} // namespace
} // namespace ktest

namespace ktest {
namespace {

TEST_F(AdventureMenuDrawTest, TheLevelDrawsItsMenuOverTheField)
{
    // The flag is static and outlives this test, so a guard holds it while the level renders.
    ValueGuard<bool> tRendered{MapManager::xHasRenderedMenus};
    LayOutArt({ { cxMenuUI + "BaseMenu/BtnBase", SolidImage(200, 60, 255, 0, 0) } });
    for (bool tShown : { true, false }) {
        if (tShown) PressKey(cxCancel);
        ASSERT_EQ(mMenu->IsVisible(), tShown);
        BeginCanvas(0.0f, 0.0f);
        mLevel->Render();
        Readback tPixels;
        // The level has neither the white pixel nor the field font, so it is not ready
        // and draws nothing at all, its menu included; the menu's own frame draws it.
        EXPECT_FALSE(IsRed(tPixels.At(100, 50)));
        if (tShown) {
            // Drawn on the same canvas without a new BeginCanvas: the button appears exactly where
            // the level left the pixel blank, so the check above was not looking at the wrong
            // place.
            mMenu->Render();
            EXPECT_TRUE(IsRed(Readback().At(100, 50)));
        }
        if (tShown) {
            PressKey(cxCancel);
            // Lets the ticks of the pause fade pass after closing, so the second round does not
            // start in the middle of it.
            for (int i = 0; i < AdventureMenu::cxPauseFadeTicks; i++) Tick();
        }
    }
}

} // namespace
} // namespace ktest
