// The meadow merchant's shop and the field's own words as a player reads them: a new
// game, the merchant talked to through the real tick, and the drawn pixels read back.
// The shop says which keys do what and marks its tab; the panel names a tonic's kind,
// shows who may wear the sword and letters its stat icons; the stamina bar says what it
// is and the field's text is drawn tall enough to read.
#include "adventure/combat/CombatFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "adventure/SampleScreenText.h"
#include "adventure/field/FieldFrameDisplay.h"
#include "core/base/Global.h"
#include "support/CanvasReadback.h"
#include "adventure/NewGameGuard.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// A close-up: the canvas square of side cxCloseSide from (pLeft, pTop) drawn over the
// whole test window, so that canvas pixels are read at their own size at least (the
// whole canvas squeezed into the 256-pixel test window blurs an 18-pixel icon away).
constexpr float cxCloseSide = 256.0f;
class CloseShot
{
public:
    CloseShot(float pLeft, float pTop, const std::function<void()>& pDraw)
        : mLeft(pLeft), mTop(pTop), mShot([&] {
              glMatrixMode(GL_PROJECTION);
              glLoadIdentity();
              glOrtho(pLeft, pLeft + cxCloseSide, pTop + cxCloseSide, pTop, 0.0, 1.0);
              glMatrixMode(GL_MODELVIEW);
              pDraw();
          })
    {
    }
    bool IsRead() const { return mShot.IsRead(); }
    // Window pixels inside a canvas rectangle whose every channel passes pTest.
    int Count(const ktest::CanvasRect& pArea, const std::function<bool(int, int, int)>& pTest) const
    {
        const float tSX = static_cast<float>(mShot.GetWidth()) / cxCloseSide;
        const float tSY = static_cast<float>(mShot.GetHeight()) / cxCloseSide;
        int tCount = 0;
        for (int y = static_cast<int>((pArea.mTop - mTop) * tSY); y < static_cast<int>((pArea.mBottom - mTop) * tSY); y++) {
            for (int x = static_cast<int>((pArea.mLeft - mLeft) * tSX); x < static_cast<int>((pArea.mRight - mLeft) * tSX); x++) {
                const std::array<int, 3> tRGB = mShot.WindowPixel(x, y);
                if (tRGB[0] >= 0 && pTest(tRGB[0], tRGB[1], tRGB[2])) tCount++;
            }
        }
        return tCount;
    }
    int White(const ktest::CanvasRect& pArea, int pLevel = 200) const
    {
        return Count(pArea, [pLevel](int r, int g, int b) { return r >= pLevel && g >= pLevel && b >= pLevel; });
    }
    // The canvas rows spanned by white pixels inside a rectangle, as a height.
    float WhiteHeight(const ktest::CanvasRect& pArea, int pLevel = 200) const
    {
        float tTop = pArea.mBottom;
        float tBottom = pArea.mTop;
        const float tStep = cxCloseSide / static_cast<float>(mShot.GetHeight());
        for (float y = pArea.mTop; y < pArea.mBottom; y += tStep) {
            if (White({ pArea.mLeft, y, pArea.mRight, y + tStep }, pLevel) > 0) {
                tTop = std::min(tTop, y);
                tBottom = std::max(tBottom, y + tStep);
            }
        }
        return tBottom > tTop ? tBottom - tTop : 0.0f;
    }

private:
    float mLeft = 0.0f;
    float mTop = 0.0f;
    ktest::CanvasReadback mShot;
};

class SampleShopReadable : public ktest::SampleMapTest
{
protected:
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
        // As the launch script builds it for a new game: no arguments, so the field party is made.
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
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
    // A new game with the merchant's shop open, or null.
    AdventureMenu* OpenShopInNewGame()
    {
        AdventureLevel* rLevel = NewGame();
        return rLevel ? OpenShop(rLevel) : nullptr;
    }
    // Everything the new-game script sets, the experience table among it, goes back.
    ktest::NewGameGuard mNewGame;
};

// The foot of the page names the keys that work where the player stands, and a white
// line under a tab's label follows the highlight from tab to tab.
TEST_F(SampleShopReadable, TheShopNamesItsKeysAndUnderlinesTheHighlightedTab)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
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
            const CloseShot tClose(cxTabX[k] - 128.0f, 0.0f, [&] { rMenu->Render(); });
            ASSERT_TRUE(tClose.IsRead());
            const int tLit = tClose.White({ cxTabX[k] - 15.0f, tLineTop, cxTabX[k] + 15.0f, tLineTop + 8.0f });
            if (k == tTab) EXPECT_GT(tLit, 0) << "no mark under tab " << k;
            else EXPECT_EQ(tLit, 0) << "a mark under tab " << k << " while " << tTab << " is highlighted";
        }
        Press(SDL_SCANCODE_RIGHT);
    }
}

// In Buy the foot offers Left/Right only on a row where they hand the comparison to
// another member: the tonic, which both members may carry; not the sword, which only
// Zev may wear, nor the gem or the crafting powder, which nobody wears. The foot's lit
// ink, left of the comparison's legend, ends where the expected line ends; the panel
// offers the keys in the same words, on the same rows only.
TEST_F(SampleShopReadable, TheFootOffersComparingOnlyWhereLeftAndRightChangeIt)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Vendor Main");
    ASSERT_NE(rFont, nullptr);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    const auto Key = [&](const char* pControl) {
        const char* rName = mControls->GetNameOfKeyPrimary(pControl);
        return std::string(rName ? rName : pControl);
    };
    const std::string tHead = Key("Up") + "/" + Key("Down") + ": Choose    " + Key("Activate") + ": Buy    ";
    const std::string tCompare = Key("Left") + "/" + Key("Right") + ": Change Character    ";
    const std::string tTail = Key("Cancel") + ": Tabs";
    const ktest::CanvasRect tFoot{ 0.0f, 720.0f, 940.0f, 768.0f };
    const auto RightEnd = [&](const std::function<void()>& pDraw) {
        return ktest::BoundsOf(ktest::BrightPoints(ktest::CanvasReadback(pDraw), tFoot, 200)).mRight;
    };
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);

    const struct { int mRow; const char* mItem; bool mCompare; } cxRows[] = {
        { 0, "Healing Tonic", true },
        { 1, "Adamantite Powder", false },
        { 2, "Sapphire", false },
        { 3, "Iron Sword", false },
    };
    for (const auto& rRow : cxRows) {
        while (rMenu->GetShopCursor() < rRow.mRow) Press(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetShopCursor(), rRow.mRow);
        const std::string tExpected = tHead + (rRow.mCompare ? tCompare : "") + tTail;
        const float tShown = RightEnd([&] { rMenu->Render(); });
        const float tAlone = 29.0f + rFont->GetTextWidth(tExpected.c_str());
        EXPECT_NEAR(tShown, tAlone, 6.0f) << rRow.mItem << ": the foot does not read \"" << tExpected << "\"";
        const ktest::CanvasReadback tOffer([&] { rSmall->DrawText(755.0f, 306.0f, 0, 1.0f, "<- -> Change Character"); });
        const std::vector<ktest::CanvasPoint> tOfferInk = ktest::BrightPoints(tOffer, { 740.0f, 300.0f, 960.0f, 330.0f }, 128);
        ASSERT_FALSE(tOfferInk.empty());
        const float tOffered = ktest::ShareStillBright(ktest::CanvasReadback([&] { rMenu->Render(); }), tOfferInk, 128);
        if (rRow.mCompare) EXPECT_GT(tOffered, 0.9f) << rRow.mItem << ": the panel does not offer Left/Right";
        else EXPECT_LT(tOffered, 0.2f) << rRow.mItem << ": the panel offers Left/Right, which change nothing here";
        // What the foot promises, the key does: Right moves the comparison to the other member.
        const int tBefore = rMenu->GetShopComparedMember();
        Press(SDL_SCANCODE_RIGHT);
        EXPECT_EQ(rMenu->GetShopComparedMember() != tBefore, rRow.mCompare) << rRow.mItem;
    }
}

// In Buy: the tonic's panel says what kind of thing it is, and on the sword's row the
// party stands under "Usable:" and each stat icon carries white letters.
TEST_F(SampleShopReadable, TheBuyPanelNamesTheKindShowsThePartyAndLettersTheStats)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Menu Equipment Main");
    ASSERT_NE(rMain, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);

    // Row 0, the tonic: the type line reaches well past "Type: ".
    {
        const CloseShot tClose(730.0f, 120.0f, [&] { rMenu->Render(); });
        ASSERT_TRUE(tClose.IsRead());
        const float tLineH = static_cast<float>(rMain->GetTextHeight());
        const float tPast = 761.0f + rMain->GetTextWidth("Type: ") + 4.0f;
        EXPECT_GT(tClose.White({ tPast, 150.0f, 986.0f, 150.0f + tLineH }), 20) << "nothing after \"Type:\"";
    }

    while (rMenu->GetShopCursor() < 3) Press(SDL_SCANCODE_DOWN);
    // Zev, who may wear the sword, drawn three times over from y 190 at x 735: his
    // colours, not the page's dark blue.
    {
        const CloseShot tClose(730.0f, 120.0f, [&] { rMenu->Render(); });
        const int tSprite = tClose.Count({ 735.0f, 190.0f, 785.0f, 285.0f }, [](int r, int g, int) { return r > 30 || g > 30; });
        EXPECT_GT(tSprite, 500) << "no party sprite under Usable:";
    }
    // The 27 stat icons at (960, 180 + 20 k), 18 pixels square: white letters inside the edge.
    for (float tTop : { 170.0f, 426.0f }) {
        const CloseShot tClose(850.0f, tTop, [&] { rMenu->Render(); });
        ASSERT_TRUE(tClose.IsRead());
        for (int k = 0; k < 27; k++) {
            const float tY = 180.0f + 20.0f * static_cast<float>(k);
            if (tY < tTop || tY + 18.0f > tTop + cxCloseSide) continue;
            EXPECT_GT(tClose.White({ 962.0f, tY + 2.0f, 976.0f, tY + 16.0f }, 245), 4) << "stat icon " << k;
        }
    }
}

// On the tonic's row, which both members may carry, a mark stands at the foot of the
// compared member's sprite, and "Right" moves it to the other member.
TEST_F(SampleShopReadable, TheCompareMarkFollowsTheComparedMember)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    ASSERT_EQ(rMenu->GetShopCursor(), 0);
    // The mark is yellow: red and green high, blue low, unlike the sprites and the page.
    const auto tMarkAt = [&](int pMember) {
        const CloseShot tClose(730.0f, 120.0f, [&] { rMenu->Render(); });
        const float tX = 735.0f + 50.0f * static_cast<float>(pMember) + 32.0f;
        return tClose.Count({ tX, 289.0f, tX + 16.0f, 301.0f },
                            [](int r, int g, int b) { return r > 150 && g > 150 && b < 120; });
    };
    const int tFirst = rMenu->GetShopComparedMember();
    ASSERT_TRUE(tFirst >= 0 && tFirst < 2);
    EXPECT_GT(tMarkAt(tFirst), 20) << "no mark under the compared member";
    EXPECT_EQ(tMarkAt(1 - tFirst), 0) << "a mark under the member not compared";
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetShopComparedMember(), 1 - tFirst);
    EXPECT_GT(tMarkAt(1 - tFirst), 20) << "the mark did not follow the compared member";
    EXPECT_EQ(tMarkAt(tFirst), 0) << "the mark stayed under the member left";
}

// After "Usable:" the panel says in words who may use the highlighted item: both members
// may carry the tonic, only Zev may wear the sword. Each expected line, drawn alone on
// black, is found lit on the page.
TEST_F(SampleShopReadable, TheUsableLineNamesWhoMayUseTheItem)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Menu Equipment Main");
    ASSERT_NE(rMain, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    struct Case {
        int mRow;
        const char* mLine;
    };
    for (const Case& rCase : { Case{ 0, "Usable: All" }, Case{ 3, "Usable: Zev" } }) {
        SCOPED_TRACE(rCase.mLine);
        while (rMenu->GetShopCursor() < rCase.mRow) Press(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetShopCursor(), rCase.mRow);
        const ktest::CanvasReadback tAlone([&] { rMain->DrawText(761.0f, 170.0f, 0, 1.0f, rCase.mLine); });
        const float tPast = 761.0f + rMain->GetTextWidth("Usable:") + 2.0f;
        const std::vector<ktest::CanvasPoint> tGlyphs =
            ktest::BrightPoints(tAlone, { tPast, 160.0f, 960.0f, 170.0f + rMain->GetTextHeight() + 4.0f }, 100);
        ASSERT_FALSE(tGlyphs.empty());
        const ktest::CanvasReadback tPage([&] { rMenu->Render(); });
        EXPECT_GT(ktest::ShareStillBright(tPage, tGlyphs, 100), 0.9f) << "the page does not say " << rCase.mLine;
    }
}

// The comparison's last eight icons are marks, not stats: as on the equipment screen,
// each row says in words, right of its icon, what the mark means.
TEST_F(SampleShopReadable, TheComparisonNamesWhatEachArrowMeans)
{
    AdventureLevel* rLevel = NewGame();
    ASSERT_NE(rLevel, nullptr);
    AdventureMenu* rMenu = OpenShop(rLevel);
    ASSERT_NE(rMenu, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    const ktest::CanvasReadback tPage([&] { rMenu->Render(); });
    const struct { int mCode; const char* mMeaning; } cxMarks[] = {
        { 19, "Much lower" }, { 20, "Lower" },  { 21, "Slightly lower" }, { 22, "No change" },
        { 23, "Slightly higher" }, { 24, "Higher" }, { 25, "Much higher" }, { 26, "Changes to" },
    };
    for (const auto& rMark : cxMarks) {
        const float tY = 180.0f + 20.0f * static_cast<float>(rMark.mCode);
        const ktest::CanvasReadback tAlone([&] { rSmall->DrawText(984.0f, tY, 0, 1.0f, rMark.mMeaning); });
        const std::vector<ktest::CanvasPoint> tGlyphs = ktest::BrightPoints(tAlone, { 980.0f, tY, 1200.0f, tY + 20.0f }, 128);
        ASSERT_FALSE(tGlyphs.empty()) << rMark.mMeaning;
        EXPECT_GT(ktest::ShareStillBright(tPage, tGlyphs, 128), 0.9f) << "row " << rMark.mCode << " does not read \""
                                                                      << rMark.mMeaning << "\"";
    }
}

// The stat icons' letters are too small to read: each stat's two letters are written
// beside its icon in the panel's small face.
TEST_F(SampleShopReadable, TheComparisonWritesEachStatsNameBesideItsIcon)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    const char* const cxNames[] = { "HP", "AT", "PR", "AC", "EV", "IN", "SL", "PI", "ST", "BL",
                                    "PO", "CO", "FL", "FR", "SH", "CR", "OB", "BN", "TE" };
    // Close-ups of the page and of the names drawn alone, read at the canvas's own size.
    for (float tTop : { 170.0f, 426.0f }) {
        const CloseShot tPage(900.0f, tTop, [&] { rMenu->Render(); });
        const CloseShot tAlone(900.0f, tTop, [&] {
            for (int k = 0; k < 19; k++) rSmall->DrawText(984.0f, 180.0f + 20.0f * static_cast<float>(k), 0, 1.0f, cxNames[k]);
        });
        ASSERT_TRUE(tPage.IsRead() && tAlone.IsRead());
        for (int k = 0; k < 19; k++) {
            const float tY = 180.0f + 20.0f * static_cast<float>(k);
            if (tY < tTop || tY + 20.0f > tTop + cxCloseSide) continue;
            const ktest::CanvasRect tBox{ 982.0f, tY, 1030.0f, tY + 20.0f };
            const int tWanted = tAlone.White(tBox);
            ASSERT_GT(tWanted, 10) << cxNames[k];
            EXPECT_GT(tPage.White(tBox), tWanted * 8 / 10) << "no \"" << cxNames[k] << "\" beside stat icon " << k;
        }
    }
}

// Where the panel sets the item's figure against the worn one's with "<-", the legend
// under the marks says what that arrow means; where it sets none (the tonic, whose
// figures are all 0), the legend has no such line.
TEST_F(SampleShopReadable, TheArrowBetweenFiguresIsExplainedWhereItIsShown)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    const float tLegendY = 180.0f + 20.0f * 27.0f;
    const ktest::CanvasReadback tLegend([&] {
        rSmall->DrawText(960.0f, tLegendY, 0, 1.0f, "<-");
        rSmall->DrawText(984.0f, tLegendY, 0, 1.0f, "Replaces worn");
    });
    const std::vector<ktest::CanvasPoint> tLegendInk =
        ktest::BrightPoints(tLegend, { 950.0f, tLegendY, 1200.0f, tLegendY + 20.0f }, 128);
    ASSERT_FALSE(tLegendInk.empty());
    const struct { int mRow; const char* mItem; bool mArrows; } cxRows[] = {
        { 0, "Healing Tonic", false },
        { 3, "Iron Sword", true },
    };
    for (const auto& rRow : cxRows) {
        while (rMenu->GetShopCursor() < rRow.mRow) Press(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetShopCursor(), rRow.mRow);
        const ktest::CanvasReadback tPage([&] { rMenu->Render(); });
        const bool tArrows = !ktest::BrightPoints(tPage, { 1095.0f, 180.0f, 1125.0f, tLegendY }, 200).empty();
        ASSERT_EQ(tArrows, rRow.mArrows) << rRow.mItem;
        const float tShare = ktest::ShareStillBright(tPage, tLegendInk, 128);
        if (rRow.mArrows) EXPECT_GT(tShare, 0.9f) << rRow.mItem << ": \"<-\" is shown but not explained";
        else EXPECT_LT(tShare, 0.2f) << rRow.mItem << ": the legend explains an arrow the panel does not show";
    }
}

// In Sell, the tonic's stack count stands clear of the name, as tall as the name's
// face draws it, and reads in light green both in the tab bar's dimmed preview and in the
// entered tab.
TEST_F(SampleShopReadable, AStacksCountStandsClearOfTheNameAndReads)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rMain, nullptr);
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetShopCursor(), 1);
    const CloseShot tName(60.0f, 150.0f, [&] { rMain->DrawText(84.0f, 168.0f, 0, 1.0f, "Healing Tonic"); });
    const auto tAnyInk = [](int r, int g, int b) { return r > 60 || g > 60 || b > 140; };
    float tNameEnd = 0.0f;
    for (float x = 84.0f; x < 316.0f; x += 1.0f) {
        if (tName.Count({ x, 168.0f, x + 1.0f, 191.0f }, tAnyInk) > 0) tNameEnd = x + 1.0f;
    }
    ASSERT_GT(tNameEnd, 120.0f);
    // "x3" has neither ascenders nor descenders: its height is the face's own "x3".
    const CloseShot tCount(60.0f, 150.0f, [&] { rMain->DrawText(84.0f, 168.0f, 0, 1.0f, "x3"); });
    const float tCountHeight = tCount.WhiteHeight({ 84.0f, 160.0f, 140.0f, 200.0f }, 128);
    ASSERT_GT(tCountHeight, 5.0f);

    for (int tLevel : { 100, 220 }) {
        SCOPED_TRACE(tLevel == 100 ? "tab bar preview" : "entered tab");
        const CloseShot tPage(60.0f, 150.0f, [&] { rMenu->Render(); });
        ASSERT_TRUE(tPage.IsRead());
        const auto tGreen = [tLevel](int r, int g, int b) { return g >= tLevel && g > r + 30 && g > b + 30; };
        float tLeft = 316.0f;
        float tTop = 200.0f;
        float tBottom = 160.0f;
        for (float x = 84.0f; x < 316.0f; x += 1.0f) {
            for (float y = 160.0f; y < 200.0f; y += 1.0f) {
                if (tPage.Count({ x, y, x + 1.0f, y + 1.0f }, tGreen) == 0) continue;
                tLeft = std::min(tLeft, x);
                tTop = std::min(tTop, y);
                tBottom = std::max(tBottom, y + 1.0f);
            }
        }
        ASSERT_LT(tLeft, 316.0f) << "no readable count beside the tonic";
        EXPECT_GE(tLeft - tNameEnd, 5.0f) << "the count touches the name";
        EXPECT_GE(tBottom - tTop, tCountHeight - 2.0f) << "the count is smaller than the name's face";
        Press(SDL_SCANCODE_Z);
        ASSERT_EQ(rMenu->GetShopSubScreen(), 2);
    }
}

// With too little platina for the tonic, the foot says so instead of offering "Buy",
// and pressing Activate there opens no question but a line that gives the sums.
TEST_F(SampleShopReadable, ARowTooDearSaysWhyItCannotBeBought)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_NE(rInventory, nullptr);
    rInventory->SetPlatina(10);
    BirchFont* rFont = rMenu->GetResources().rFontVendorMain;
    ASSERT_NE(rFont, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    ASSERT_EQ(rMenu->GetShopCursor(), 0);
    const auto Key = [&](const char* pControl) {
        const char* rName = mControls->GetNameOfKeyPrimary(pControl);
        return std::string(rName ? rName : pControl);
    };
    const std::string tFoot = Key("Up") + "/" + Key("Down") + ": Choose    Not enough Platina    " + Key("Left") + "/" +
                              Key("Right") + ": Change Character    " + Key("Cancel") + ": Tabs";
    const ktest::CanvasRect tFootArea{ 0.0f, 720.0f, 940.0f, 768.0f };
    const float tFootEnd = ktest::BoundsOf(ktest::BrightPoints(ktest::CanvasReadback([&] { rMenu->Render(); }), tFootArea, 200)).mRight;
    EXPECT_NEAR(tFootEnd, 29.0f + rFont->GetTextWidth(tFoot.c_str()), 6.0f) << "the foot does not read \"" << tFoot << "\"";

    const char* const cxWhy = "Not enough Platina: Healing Tonic costs 15, you have 10.";
    const ktest::CanvasReadback tAlone([&] { rFont->DrawText(29.0f, 700.0f, 0, 1.0f, cxWhy); });
    const std::vector<ktest::CanvasPoint> tWhyInk = ktest::BrightPoints(tAlone, { 0.0f, 690.0f, 940.0f, 720.0f }, 128);
    ASSERT_FALSE(tWhyInk.empty());
    EXPECT_LT(ktest::ShareStillBright(ktest::CanvasReadback([&] { rMenu->Render(); }), tWhyInk, 128), 0.3f)
        << "the reason is shown before Activate was pressed";
    Press(SDL_SCANCODE_Z);
    EXPECT_FALSE(rMenu->IsShopConfirming());
    EXPECT_EQ(rInventory->GetPlatina(), 10);
    EXPECT_GT(ktest::ShareStillBright(ktest::CanvasReadback([&] { rMenu->Render(); }), tWhyInk, 128), 0.9f)
        << "the page does not say \"" << cxWhy << "\"";
}

// Rows the merchant sells once say so after a dash, one plain line with the name
// ("Sapphire - last one"), and leave the list when bought; the tonic, on sale without
// end, carries no such words.
TEST_F(SampleShopReadable, RowsSoldOnceSayTheyAreTheLastOne)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rMain, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    const struct { int mRow; const char* mItem; bool mLast; } cxRows[] = {
        { 0, "Healing Tonic", false },
        { 2, "Sapphire", true },
        { 3, "Iron Sword", true },
    };
    const ktest::CanvasReadback tPage([&] { rMenu->Render(); });
    for (const auto& rRow : cxRows) {
        const float tY = 168.0f + 23.0f * static_cast<float>(rRow.mRow);
        // The words past the name, as the line "<name> - last one" draws them.
        const float tX = 84.0f + rMain->GetTextWidth(rRow.mItem) + 1.0f;
        const std::string tLine = std::string(rRow.mItem) + " - last one";
        const ktest::CanvasReadback tAlone([&] { rMain->DrawText(84.0f, tY, 0, 1.0f, tLine.c_str()); });
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { tX, tY, 460.0f, tY + 23.0f }, 128);
        ASSERT_FALSE(tInk.empty());
        const float tShare = ktest::ShareStillBright(tPage, tInk, 128);
        if (rRow.mLast) EXPECT_GT(tShare, 0.9f) << rRow.mItem << " does not say it is the last one";
        else EXPECT_LT(tShare, 0.2f) << rRow.mItem << " is on sale without end";
    }
    // Bought, the sapphire leaves the list: the words were true.
    const int tRows = rMenu->GetShopStock()->GetListSize();
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rMenu->GetShopCursor(), 2);
    Press(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsShopConfirming());
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(rMenu->GetShopStock()->GetListSize(), tRows - 1);
}

// The purchase and the sale questions spell the money alike: "Platina".
TEST_F(SampleShopReadable, TheQuestionsSpellThePlatinaAlike)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    BirchFont* rHeader = rMenu->GetResources().rFontVendorHeader;
    ASSERT_NE(rHeader, nullptr);
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_NE(rInventory, nullptr);
    rInventory->SetPlatina(500);
    const struct { const char* mTab; int mTabs; int mRow; } cxQuestions[] = {
        { "Buy", 0, 2 },
        { "Sell", 1, 0 },
    };
    for (const auto& rQuestion : cxQuestions) {
        SCOPED_TRACE(rQuestion.mTab);
        for (int i = 0; i < rQuestion.mTabs; i++) Press(SDL_SCANCODE_RIGHT);
        Press(SDL_SCANCODE_Z);
        ASSERT_EQ(rMenu->GetShopSubScreen(), 1 + rQuestion.mTabs);
        while (rMenu->GetShopCursor() < rQuestion.mRow) Press(SDL_SCANCODE_DOWN);
        BirchLinkedList* rRows = rQuestion.mTabs == 0 ? rMenu->GetShopStock() : rInventory->GetItemList();
        const AdventureItem* rItem = static_cast<const AdventureItem*>(rRows->GetElementBySlot(rQuestion.mRow));
        ASSERT_NE(rItem, nullptr);
        const std::string tLine = std::string(rQuestion.mTabs == 0 ? "Purchase " : "Sell ") + rItem->GetName() + " for " +
                                  std::to_string(rItem->GetValue()) + " Platina?";
        ASSERT_LT(rHeader->GetTextWidth(tLine.c_str()), 500.0f);
        Press(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsShopConfirming());
        const ktest::CanvasReadback tAlone([&] { rHeader->DrawText(683.0f, 210.0f, cxFontCenterX, 1.0f, tLine.c_str()); });
        // The whole line, and apart the capital that starts the money's name.
        const float tLeft = 683.0f - rHeader->GetTextWidth(tLine.c_str()) / 2.0f;
        const std::string tBefore = tLine.substr(0, tLine.size() - 8);
        const float tCapital = tLeft + rHeader->GetTextWidth(tBefore.c_str());
        const ktest::CanvasReadback tPage([&] { rMenu->Render(); });
        for (const ktest::CanvasRect& rPart : { ktest::CanvasRect{ 283.0f, 200.0f, 1083.0f, 250.0f },
                                               ktest::CanvasRect{ tCapital, 200.0f, tCapital + rHeader->GetTextWidth("P"), 250.0f } }) {
            const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, rPart, 200);
            ASSERT_FALSE(tInk.empty());
            EXPECT_GT(ktest::ShareStillBright(tPage, tInk, 200), 0.9f)
                << "the question does not read \"" << tLine << "\" (from x " << rPart.mLeft << ")";
        }
        Press(SDL_SCANCODE_X);
        Press(SDL_SCANCODE_X);
        ASSERT_EQ(rMenu->GetShopSubScreen(), 0);
        while (rMenu->GetShopCursor() > 0) Press(SDL_SCANCODE_LEFT);
    }
}

// Asked whether to buy, the player reads the question in a box of its own: between the
// question and the keys that answer it, the box is one plain colour, not the item list
// and the panel showing through.
TEST_F(SampleShopReadable, ThePurchaseQuestionStandsInItsOwnBox)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    while (rMenu->GetShopCursor() < 3) Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsShopConfirming());
    const ktest::CanvasReadback tPage([&] { rMenu->Render(); });
    ASSERT_TRUE(tPage.IsRead());
    EXPECT_FALSE(ktest::BrightPoints(tPage, { 383.0f, 200.0f, 983.0f, 240.0f }, 200).empty()) << "no question";
    const std::vector<uint8_t> tInside = tPage.Region(400.0f, 275.0f, 966.0f, 335.0f);
    ASSERT_FALSE(tInside.empty());
    int tLow[3] = { 255, 255, 255 };
    int tHigh[3] = { 0, 0, 0 };
    for (size_t i = 0; i + 2 < tInside.size(); i += 3) {
        for (int c = 0; c < 3; c++) {
            tLow[c] = std::min(tLow[c], static_cast<int>(tInside[i + c]));
            tHigh[c] = std::max(tHigh[c], static_cast<int>(tInside[i + c]));
        }
    }
    for (int c = 0; c < 3; c++) EXPECT_LE(tHigh[c] - tLow[c], 8) << "channel " << c << " varies behind the question";
}

// Purify offers nothing in the sample; its pane says so in white instead of standing
// blank beneath the tab bar.
TEST_F(SampleShopReadable, ThePurifyPaneSaysThereIsNothingToPurify)
{
    AdventureMenu* rMenu = OpenShopInNewGame();
    ASSERT_NE(rMenu, nullptr);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetShopCursor(), 2);
    // Activate on Purify opens nothing; the pane reads the same either way.
    for (int tPress = 0; tPress < 2; tPress++) {
        const ktest::CanvasReadback tShot([&] { rMenu->Render(); });
        ASSERT_TRUE(tShot.IsRead());
        const ktest::CanvasRect tLine = ktest::BoundsOf(ktest::BrightPoints(tShot, { 15.0f, 118.0f, 728.0f, 700.0f }, 200));
        EXPECT_GT(tLine.mRight - tLine.mLeft, 150.0f) << "no line in the Purify pane";
        EXPECT_GE(tLine.mBottom - tLine.mTop, 10.0f) << "the Purify pane's line is too small to read";
        Press(SDL_SCANCODE_Z);
        EXPECT_EQ(rMenu->GetShopSubScreen(), 0);
    }
}

// The stamina bar's frame carries its name in white beside the bar, and the field's
// own font draws "Floor 0" at least eleven canvas pixels tall.
TEST_F(SampleShopReadable, TheStaminaBarIsNamedAndTheFieldTextIsTall)
{
    // The field draws through the demo's lighting programs, which a display builds.
    const ktest::FieldFrameDisplayScope tDisplay(683, 384);
    ASSERT_TRUE(tDisplay.IsReady());
    AdventureLevel* rLevel = NewGame();
    ASSERT_NE(rLevel, nullptr);
    // The bar fades in over fifteen ticks once the field takes the keys.
    Ticks(20);
    const CloseShot tClose(0.0f, 0.0f, [&] { rLevel->Render(); });
    ASSERT_TRUE(tClose.IsRead());
    EXPECT_GT(tClose.White({ 106.0f, 0.0f, 180.0f, 16.0f }, 245), 40) << "no name beside the stamina bar";
    EXPECT_GE(tClose.WhiteHeight({ 106.0f, 0.0f, 180.0f, 16.0f }, 245), 8.0f) << "the stamina bar's name is too small to read";

    BirchFont* rUIFont = DataLibrary::Fetch()->GetFont("Adventure Level UI");
    ASSERT_NE(rUIFont, nullptr);
    const CloseShot tText(0.0f, 0.0f, [&] { rUIFont->DrawText(10.0f, 30.0f, 0, 1.0f, "Floor 0"); });
    EXPECT_GE(tText.WhiteHeight({ 0.0f, 0.0f, 256.0f, 100.0f }), 11.0f);
}

} // namespace
