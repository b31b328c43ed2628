// What the equipment screen's comparison, the status screen and the gem socketing
// overlay put on screen, read back with glReadPixels over fixture art.
#include "adventure/menu/AdventureMenuDrawFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace ktest {
namespace {

// The brightest pixel of a rectangle of the test window.
Pixel Brightest(const Readback& pPixels, int pLeft, int pTop, int pRight, int pBottom)
{
    Pixel tBest;
    for (int y = std::max(pTop, 0); y < std::min(pBottom, 256); y++) {
        for (int x = std::max(pLeft, 0); x < std::min(pRight, 256); x++) {
            const Pixel p = pPixels.At(x, y);
            if (p.r + p.g + p.b > tBest.r + tBest.g + tBest.b) tBest = p;
        }
    }
    return tBest;
}

enum class Ink { None, White, Red, Green, Blue, Violet };

// The colour of the brightest ink in a rectangle, by its channels.
Ink InkOf(const Pixel& p)
{
    const auto High = [](int pValue) { return pValue > 180; };
    const auto Low = [](int pValue) { return pValue < 60; };
    if (p.r < 100 && p.g < 100 && p.b < 100) return Ink::None;
    if (High(p.r) && High(p.g) && High(p.b)) return Ink::White;
    if (High(p.r) && Low(p.g) && Low(p.b)) return Ink::Red;
    if (Low(p.r) && High(p.g) && Low(p.b)) return Ink::Green;
    if (Low(p.r) && Low(p.g) && High(p.b)) return Ink::Blue;
    if (High(p.r) && Low(p.g) && High(p.b)) return Ink::Violet;
    return Ink::None;
}

const char* InkName(Ink pInk)
{
    static const char* const cxNames[] = { "none", "white", "red", "green", "blue", "violet" };
    return cxNames[static_cast<int>(pInk)];
}

// The first and last lit column in a band of rows, from column pFrom on.
std::pair<int, int> LitColumns(const Readback& pPixels, int pTop, int pBottom, int pFrom = 0)
{
    int tLeft = 256;
    int tRight = -1;
    for (int y = std::max(pTop, 0); y < std::min(pBottom, 256); y++) {
        for (int x = pFrom; x < 256; x++) {
            const Pixel p = pPixels.At(x, y);
            if (p.r + p.g + p.b < 90) continue;
            tLeft = std::min(tLeft, x);
            tRight = std::max(tRight, x);
        }
    }
    return { tLeft, tRight };
}

using ScreensDrawTest = AdventureMenuDrawTest;

// --- Equipment comparison --------------------------------------------------------

// Rows at y 130 + 20 s: the base at x 1160, the gems' part at 1205 and the new value
// at 1295, green above the base and the gems together, red below, white when equal: the
// worn item's gems leave with it.
TEST_F(ScreensDrawTest, EquipmentComparisonColoursTheNewValueAgainstTheBaseAndGems)
{
    LayOutArt({});
    AdventureItem* tWorn = MakeItem("Coat", AdventureItem::cxKindArmor, 1);
    tWorn->SetHealthBoost(5);
    tWorn->SetDamageBoost(3);
    tWorn->SetProtectionBoost(4);
    AdventureItem* tGem = MakeGem("Opal", 0);
    tGem->SetAccuracyBoost(2);
    tWorn->PlaceGemInSlot(0, tGem);
    AdventureItem* tNew = MakeItem("Mail", AdventureItem::cxKindArmor);
    tNew->SetHealthBoost(2);
    tNew->SetDamageBoost(5);
    tNew->SetProtectionBoost(4);

    struct Case
    {
        const char* mName;
        AdventureItem* rCurrent;
        AdventureItem* rCandidate;
        Ink mBase[5];
        Ink mGems[5];
        Ink mNew[5];
    };
    const Ink N = Ink::None;
    const Ink W = Ink::White;
    const Ink R = Ink::Red;
    const Ink G = Ink::Green;
    // Rows: health, damage, protection, accuracy (the gem's part only), evade (nothing).
    const Case cxCases[] = {
        { "both", tWorn, tNew, { W, W, W, W, N }, { N, N, N, W, N }, { R, G, W, R, N } },
        { "candidate only", nullptr, tNew, { W, W, W, N, N }, { N, N, N, N, N }, { G, G, G, N, N } },
        { "current only", tWorn, nullptr, { W, W, W, W, N }, { N, N, N, W, N }, { N, N, N, N, N } },
        { "neither", nullptr, nullptr, { N, N, N, N, N }, { N, N, N, N, N }, { N, N, N, N, N } },
    };
    for (const Case& rCase : cxCases) {
        BeginCanvas(1100.0f, 120.0f);
        mMenu->RenderEquipmentComparison(rCase.rCurrent, rCase.rCandidate);
        const Readback tPixels;
        for (int s = 0; s < 5; s++) {
            const int tTop = 10 + 20 * s;
            SCOPED_TRACE(std::string(rCase.mName) + ", row " + std::to_string(s));
            EXPECT_STREQ(InkName(InkOf(Brightest(tPixels, 45, tTop, 75, tTop + 18))), InkName(rCase.mBase[s]));
            EXPECT_STREQ(InkName(InkOf(Brightest(tPixels, 90, tTop, 120, tTop + 18))), InkName(rCase.mGems[s]));
            EXPECT_STREQ(InkName(InkOf(Brightest(tPixels, 180, tTop, 210, tTop + 18))), InkName(rCase.mNew[s]));
        }
    }
    delete tWorn;
    delete tNew;
}

// --- Status screen ---------------------------------------------------------------

class StatusDrawTest : public ScreensDrawTest
{
protected:
    void SetUp() override
    {
        ScreensDrawTest::SetUp();
        BirchBitmap* tFill = SolidImage(200, 10, 255, 0, 0);
        tFill->SetOffset(20, 300);
        LayOutArt({ { cxMenuUI + "Status/HealthBarFill", tFill } });
        rMei = AddMember("Mei", 0, 50, 100);
        mMenu->Show();
        PressKey(cxDown);
        PressKey(cxDown);
        PressKey(cxDown);
        PressKey(cxActivate);
        ASSERT_EQ(mMenu->GetMode(), 3);
    }
    AdventureCombatEntity* rMei = nullptr;
};

// Damage taken by type: the value right-aligned at x 1098 on row 186 + d h, where h is
// the face's line height and 4 pixels of leading, in the fight inspector's colours: green
// below 100, deeper at half or less, warm above, white at 100; 0 reads "Immune" in a light blue.
TEST_F(StatusDrawTest, DamageTakenIsColouredByItsMultiplier)
{
    struct Case
    {
        float mMultiplier;
        int mR, mG, mB;
    };
    const Case cxCases[] = {
        { 0.0f, 128, 128, 255 }, { 0.5f, 77, 255, 77 }, { 0.75f, 166, 255, 140 }, { 1.0f, 255, 255, 255 }, { 1.75f, 255, 115, 115 },
    };
    for (int d = 0; d < 5; d++) rMei->SetResistance(d, cxCases[d].mMultiplier);
    const int h = mFont->GetTextHeight() + 4;
    BeginCanvas(900.0f, 180.0f);
    mMenu->Render();
    const Readback tPixels;
    for (int d = 0; d < 5; d++) {
        SCOPED_TRACE(cxCases[d].mMultiplier);
        const int tTop = 6 + d * h;
        const Pixel p = Brightest(tPixels, 120, tTop, 199, tTop + h);
        EXPECT_NEAR(p.r, cxCases[d].mR, 24);
        EXPECT_NEAR(p.g, cxCases[d].mG, 24);
        EXPECT_NEAR(p.b, cxCases[d].mB, 24);
    }
}

// A number past the int range (a script's multiplier) shows the int limit, not a wrapped
// number, and a speed near the limit leaves the accuracy and evasion rows on the member's
// own bonuses: each row reads exactly as its label and its figure drawn in the same font.
TEST_F(StatusDrawTest, NumbersPastTheIntRangeShowTheLimit)
{
    rMei->SetResistance(0, 1.0e30f);
    rMei->SetBaseSpeed(500000000);
    ASSERT_EQ(rMei->GetBaseSpeed(), 500000000);
    // Bonuses above 0, which the rows show whatever the speed.
    AdventureItem* tRing = MakeItem("Ring", AdventureItem::cxKindAccessory);
    tRing->SetAccuracyBoost(5);
    tRing->SetEvasionBoost(5);
    rMei->EquipAccessoryA(tRing);
    ASSERT_GT(rMei->GetAccuracyBonus(), 0);
    ASSERT_GT(rMei->GetDodgeBonus(), 0);
    const int h = mFont->GetTextHeight();
    struct Case
    {
        float mLeft;
        float mTop;
        float mLabelX;
        const char* mLabel;
        float mValueX;
        std::string mValue;
    };
    const Case cxCases[] = {
        { 840.0f, 180.0f, 850.0f, "Slashing", 1098.0f, "2147483647" },
        { 290.0f, 600.0f, 300.0f, "Accuracy", 466.0f, "+" + std::to_string(rMei->GetAccuracyBonus()) },
        { 290.0f, 626.0f, 300.0f, "Evasion", 466.0f, "+" + std::to_string(rMei->GetDodgeBonus()) },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLabel);
        const int tTop = static_cast<int>(rCase.mValueX == 1098.0f ? 186.0f - rCase.mTop : 14.0f);
        BeginCanvas(rCase.mLeft, rCase.mTop);
        mMenu->Render();
        const Readback tShown;
        BeginCanvas(rCase.mLeft, rCase.mTop);
        mFont->DrawText(rCase.mLabelX, rCase.mTop + static_cast<float>(tTop), 0, 1.0f, rCase.mLabel);
        mFont->DrawText(rCase.mValueX, rCase.mTop + static_cast<float>(tTop), cxFontRightAlign, 1.0f, rCase.mValue.c_str());
        const Readback tExpected;
        int tDiffering = 0;
        for (int y = tTop; y < tTop + h; y++) {
            for (int x = 0; x < 256; x++) {
                const Pixel a = tShown.At(x, y);
                const Pixel b = tExpected.At(x, y);
                // The menu's row may be tinted (a multiplier's colour); what counts is where ink is.
                const auto Inked = [](const Pixel& p) { return std::max(p.r, std::max(p.g, p.b)) > 60; };
                if (Inked(a) != Inked(b)) tDiffering++;
            }
        }
        EXPECT_EQ(tDiffering, 0);
    }
}

// The health bar's fill is cut to health over its maximum; no fill at 0.
TEST_F(StatusDrawTest, HealthBarFillFollowsTheFraction)
{
    const int tMax = rMei->GetHealthMax();
    ASSERT_GT(tMax, 3);
    // The fill is 200 pixels wide from x 20: its last column, by health.
    for (int tHealth : { tMax / 2, tMax, tMax / 4, 0 }) {
        rMei->SetHealth(tHealth);
        ASSERT_EQ(rMei->GetHealth(), tHealth);
        BeginCanvas(0.0f, 200.0f);
        mMenu->Render();
        const Readback tPixels;
        int tLastRed = -1;
        for (int x = 0; x < 256; x++) {
            if (IsRed(tPixels.At(x, 105))) tLastRed = x;
        }
        const int tExpected = tHealth > 0 ? 20 + 200 * tHealth / tMax - 1 : -1;
        EXPECT_NEAR(tLastRed, tExpected, 1) << tHealth << " of " << tMax;
    }
}

// --- Gem socketing overlay -------------------------------------------------------

class SocketDrawTest : public ScreensDrawTest
{
protected:
    void SetUp() override
    {
        ScreensDrawTest::SetUp();
        LayOutArt({ { cxMenuUI + "Equipment/Frames", SolidImage(100, 100, 255, 255, 255) } });
        rMei = AddMember("Mei", 0);
        rArmor = MakeItem("Coat", AdventureItem::cxKindArmor, 2);
        rOpal = MakeGem("Opal", 9);
        rArmor->PlaceGemInSlot(0, rOpal);
        rMei->EquipArmor(rArmor);
        mInventory->RegisterItem(MakeGem("Ruby", 12));
        mMenu->Show();
        mMenu->SetToEquipMenu();
        Tick();
        PressKey(cxDown);
        PressKey(cxActivate);
        PressKey(cxDown);
        PressKey(cxActivate);
        ASSERT_TRUE(mMenu->IsSocketMode());
        for (int i = 0; i < 15; i++) Tick();
        ASSERT_EQ(mMenu->GetSocketFade(), 15);
    }
    Readback Draw(float pLeft, float pTop)
    {
        BeginCanvas(pLeft, pTop);
        mMenu->Render();
        return Readback();
    }
    AdventureCombatEntity* rMei = nullptr;
    AdventureItem* rArmor = nullptr;
    AdventureItem* rOpal = nullptr;
};

// Open, the overlay darkens the screen beneath to a quarter; closed, it fades away. The
// point read lies left of the equipment screen's key hint at the top left.
TEST_F(SocketDrawTest, TheOverlayDarkensTheScreenAndFadesAway)
{
    EXPECT_NEAR(Draw(0.0f, 0.0f).At(10, 10).r, 64, 6);
    PressKey(cxCancel);
    ASSERT_FALSE(mMenu->IsSocketMode());
    for (int i = 0; i < 15; i++) Tick();
    EXPECT_EQ(mMenu->GetSocketFade(), 0);
    EXPECT_EQ(Draw(0.0f, 0.0f).At(10, 10).r, 255);
}

// The item's slots at y 145 + 25 i, the cursor's red; its gem is the comparison's
// current gem, and the gem list's cursor row (red) its candidate.
TEST_F(SocketDrawTest, CursorRowsAreRedAndTheComparisonFollowsThem)
{
    // Slot phase: "Opal" in slot 0 is red, "(Empty Slot)" in slot 1 is not.
    Readback tSlots = Draw(300.0f, 100.0f);
    EXPECT_STREQ(InkName(InkOf(Brightest(tSlots, 87, 45, 160, 63))), "red");
    EXPECT_STREQ(InkName(InkOf(Brightest(tSlots, 87, 70, 160, 88))), "white");
    // The comparison shows the current gem's health alone: its base, no arrow.
    Readback tPanel = Draw(1100.0f, 120.0f);
    EXPECT_STREQ(InkName(InkOf(Brightest(tPanel, 45, 10, 75, 28))), "white");
    EXPECT_STREQ(InkName(InkOf(Brightest(tPanel, 135, 10, 165, 28))), "none");

    // Gem phase on "Remove Gem" (row 0 at y 484): red; the new value 0 is below 9, red.
    PressKey(cxActivate);
    ASSERT_EQ(mMenu->GetSocketGemCursor(), 0);
    Readback tList = Draw(0.0f, 450.0f);
    EXPECT_STREQ(InkName(InkOf(Brightest(tList, 82, 34, 180, 52))), "red");
    EXPECT_STREQ(InkName(InkOf(Brightest(tList, 82, 59, 180, 77))), "white");
    tPanel = Draw(1100.0f, 120.0f);
    EXPECT_STREQ(InkName(InkOf(Brightest(tPanel, 135, 10, 165, 28))), "red");

    // The ruby's 12 is above the opal's 9: green.
    PressKey(cxDown);
    tList = Draw(0.0f, 450.0f);
    EXPECT_STREQ(InkName(InkOf(Brightest(tList, 82, 34, 180, 52))), "white");
    EXPECT_STREQ(InkName(InkOf(Brightest(tList, 82, 59, 180, 77))), "red");
    tPanel = Draw(1100.0f, 120.0f);
    EXPECT_STREQ(InkName(InkOf(Brightest(tPanel, 135, 10, 165, 28))), "green");
    EXPECT_STREQ(InkName(InkOf(Brightest(tPanel, 45, 10, 75, 28))), "white");
}

// The top panel sits 500 (1 - e) pixels above its place, e the eased fade: at
// fade 12 of 15, e is 0.92 and the slot rows are 40 pixels higher.
TEST_F(SocketDrawTest, TheTopPanelSlidesWithTheFade)
{
    PressKey(cxCancel);
    ASSERT_FALSE(mMenu->IsSocketMode());
    while (mMenu->GetSocketFade() > 12) Tick();
    ASSERT_EQ(mMenu->GetSocketFade(), 12);
    const Readback tPixels = Draw(300.0f, 100.0f);
    const auto AnyRed = [&tPixels](int pTop, int pBottom) {
        for (int y = pTop; y < pBottom; y++) {
            for (int x = 87; x < 160; x++) {
                if (IsRed(tPixels.At(x, y))) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(AnyRed(5, 23));
    EXPECT_FALSE(AnyRed(45, 63));
}

} // namespace
} // namespace ktest
