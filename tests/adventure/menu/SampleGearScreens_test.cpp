// The sample adventure's gear screens as a player uses them, on a new game played
// through the real tick: the equipment screen's lists and comparison, the gem window's
// table, the status screen and the items screen. Everything is read from drawn pixels.
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "adventure/SampleScreenText.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ktest::CanvasReadback;
using Colour = std::array<int, 3>;

int Brightest(const Colour& pColour) { return std::max({ pColour[0], pColour[1], pColour[2] }); }
bool Near(const Colour& pA, const Colour& pB, int pBy)
{
    return std::abs(pA[0] - pB[0]) <= pBy && std::abs(pA[1] - pB[1]) <= pBy && std::abs(pA[2] - pB[2]) <= pBy;
}
// The placeholder art's frame lines.
const Colour cxFrameLine = { 220, 220, 230 };

class SampleGearScreens : public ktest::SamplePauseMenuTest
{
protected:
    // From Zev's weapon or vest on the equipment screen: the vest's "Socket Gems" entry,
    // and the gem window open on the vest's one setting, its list of gems shown.
    void OpenTheVestsGemList(AdventureMenu* pMenu)
    {
        ASSERT_EQ(pMenu->GetMode(), AdventureMenu::cxModeEquipment);
        if (pMenu->GetCursor() == 0) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(pMenu->GetCursor(), 1);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(pMenu->GetEquippableList()->GetElementBySlot(pMenu->GetCursor()), AdventureInventory::xrDummyGemsItem);
        Tap(SDL_SCANCODE_Z);
        Tick(15);
        ASSERT_TRUE(pMenu->IsSocketMode());
        Tap(SDL_SCANCODE_Z);
        Tick(15);
    }

    // A comparison row's change as the player reads it: the new figure, drawn alone in
    // the panel's face centred on pNewX, and the mark for the change, the stat icon of
    // pMark drawn alone at pMarkX, both found whole on the screen on the row of stat pCode.
    void ExpectChange(const CanvasReadback& pScreen, AdventureMenu* pMenu, const char* pWhat, int pCode, float pNewX,
                      const char* pFigure, float pMarkX, int pMark)
    {
        SCOPED_TRACE(pWhat);
        BirchFont* rSmall = pMenu->GetResources().rFontStatusSmall;
        BirchBitmap* rMark = pMenu->GetResources().rStatIcons[pMark];
        ASSERT_NE(rSmall, nullptr);
        ASSERT_NE(rMark, nullptr);
        const float y = 130.0f + 20.0f * static_cast<float>(pCode);
        const ktest::CanvasRect tRow{ 1100.0f, y - 2.0f, 1366.0f, y + 20.0f };
        const CanvasReadback tFigure([&] { rSmall->DrawText(pNewX, y, 8, 1.0f, pFigure); });
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tFigure, tRow, 128);
        ASSERT_FALSE(tInk.empty());
        EXPECT_GT(ktest::ShareStillBright(pScreen, tInk, 100), 0.9f) << "the new figure is not \"" << pFigure << "\"";
        EXPECT_GT(ShareOfImageShown(pScreen, rMark, pMarkX, y), 0.9f) << "no mark " << pMark << " beside the figure";
    }

    // The share of an image's bright pixels, drawn alone at (pX, pY), that the screen
    // shows in the same colours.
    static float ShareOfImageShown(const CanvasReadback& pScreen, BirchBitmap* pImage, float pX, float pY)
    {
        if (!pImage) return 0.0f;
        const CanvasReadback tAlone([&] { pImage->Draw(pX, pY); });
        int tSeen = 0, tAll = 0;
        for (const ktest::CanvasPoint& rPoint : ktest::BrightPoints(tAlone, { pX - 2.0f, pY - 2.0f, pX + 60.0f, pY + 60.0f }, 100)) {
            tAll++;
            tSeen += Near(tAlone.WindowPixel(rPoint.mX, rPoint.mY), pScreen.WindowPixel(rPoint.mX, rPoint.mY), 12) ? 1 : 0;
        }
        return tAll > 0 ? static_cast<float>(tSeen) / static_cast<float>(tAll) : 0.0f;
    }

    // The leftmost x from pFrom to pTo (either way) on the row at pY that shows a frame line.
    static int FirstFrameLine(const CanvasReadback& pCanvas, int pFrom, int pTo, int pY)
    {
        const int tStep = pTo >= pFrom ? 1 : -1;
        for (int x = pFrom; x != pTo; x += tStep) {
            if (Near(Pixel(pCanvas, static_cast<float>(x), static_cast<float>(pY)), cxFrameLine, 12)) return x;
        }
        return -1;
    }
};

// The gem window's table of gems keeps every column inside its pane: between the pane's
// right frame line and the comparison panel beside it nothing of the table is drawn,
// down the whole height of the table.
TEST_F(SampleGearScreens, TheGemTablesColumnsStayInsideItsPane)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    OpenTheVestsGemList(rMenu);
    const CanvasReadback tScreen = DrawField();

    // Found low on the table's rows, below the headings, from the gap between the two:
    // the pane's right edge to its left and the comparison panel's left edge to its right.
    const int tPaneEdge = FirstFrameLine(tScreen, 1065, 990, 700);
    ASSERT_GT(tPaneEdge, 990) << "no right edge of the gem pane";
    const int tPanelEdge = FirstFrameLine(tScreen, 1065, 1200, 700);
    ASSERT_GT(tPanelEdge, tPaneEdge + 10) << "no comparison panel right of the gem pane";
    for (int y = 440; y < 750; y++) {
        for (int x = tPaneEdge + 3; x < tPanelEdge - 2; x++) {
            const Colour tAt = Pixel(tScreen, static_cast<float>(x), static_cast<float>(y));
            ASSERT_LT(Brightest(tAt), 60) << "the gem table shows outside its pane at " << x << "," << y << " ("
                                          << tAt[0] << ", " << tAt[1] << ", " << tAt[2] << ")";
        }
    }
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// Marks: 19-21 one to three arrows down ("Much lower" first), 22 no change, 23-25 up.
constexpr int cxMuchLower = 19, cxNoChange = 22, cxMuchHigher = 25;

// Every change the equipment screen offers shows each figure it moves as old -> new with
// its mark: taking the vest off drops its health and protection to nothing; setting the
// Ruby in it (in the gem window, the vest's figures before and after) raises its attack
// and bleed; and exchanging the vest with the Ruby for a plain one loses the Ruby's
// attack, which goes back to the pack with the gem, while its health stays.
TEST_F(SampleGearScreens, EveryChangeShowsOldToNewWithItsMark)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    // The equipment screen's new figures stand at x 1295, the gem window's at 1250; the
    // marks 23 pixels right of them.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_EQ(rMenu->GetEquippableList()->GetElementBySlot(rMenu->GetCursor()), AdventureInventory::xrDummyUnequipItem);
    {
        const CanvasReadback tScreen = DrawField();
        ExpectChange(tScreen, rMenu, "taking off: health", 0, 1295.0f, "0", 1318.0f, cxMuchLower);
        ExpectChange(tScreen, rMenu, "taking off: protection", 2, 1295.0f, "0", 1318.0f, cxMuchLower);
    }
    Tap(SDL_SCANCODE_X);
    Tick(5);

    OpenTheVestsGemList(rMenu);
    Tap(SDL_SCANCODE_DOWN);
    Tick(5);
    {
        const CanvasReadback tScreen = DrawField();
        ExpectChange(tScreen, rMenu, "the Ruby: attack", 1, 1250.0f, "2", 1273.0f, cxMuchHigher);
        ExpectChange(tScreen, rMenu, "the Ruby: bleed", 9, 1250.0f, "1", 1273.0f, cxMuchHigher);
        ExpectChange(tScreen, rMenu, "the Ruby: health", 0, 1250.0f, "5", 1273.0f, cxNoChange);
    }
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_NE(Member(0)->GetEquipmentBySlot(1)->GetGemInSlot(0), nullptr) << "the Ruby was not set";
    Tap(SDL_SCANCODE_X);
    Tick(15);
    Tap(SDL_SCANCODE_X);
    Tick(5);
    ASSERT_FALSE(rMenu->IsChoosingEquipment());

    // A plain vest in the pack, made by the sample's item list as a chest makes its find.
    LuaManager::Fetch()->ExecuteLuaFile(AdventureLevel::xItemListPath, 1, "S", "Quilted Vest");
    ASSERT_EQ(rMenu->GetCursor(), 1);
    // Off the vest and back, so its list is built again with the new vest in it.
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(2);
    while (rMenu->GetCursor() < rMenu->GetEquippableList()->GetListSize() - 1) Tap(SDL_SCANCODE_DOWN);
    Tick(5);
    AdventureItem* rChoice = static_cast<AdventureItem*>(rMenu->GetEquippableList()->GetElementBySlot(rMenu->GetCursor()));
    ASSERT_NE(rChoice, nullptr);
    ASSERT_STREQ(rChoice->GetName(), "Quilted Vest");
    {
        const CanvasReadback tScreen = DrawField();
        ExpectChange(tScreen, rMenu, "the plain vest: attack", 1, 1295.0f, "0", 1318.0f, cxMuchLower);
        ExpectChange(tScreen, rMenu, "the plain vest: health", 0, 1295.0f, "5", 1318.0f, cxNoChange);
    }
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// Zev wears no accessories and the pack holds none: each empty accessory slot says that
// nothing carried fits it, where its list would stand, and offers no "Unequip" that would
// take nothing off; Z on it opens no list.
TEST_F(SampleGearScreens, AnEmptySlotWithNothingToWearSaysSo)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rMain, nullptr);
    const CanvasReadback tAlone([&] { rMain->DrawText(54.0f, 484.0f, 0, 1.0f, "Nothing carried fits this slot."); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 40.0f, 470.0f, 700.0f, 520.0f }, 128);
    ASSERT_FALSE(tInk.empty());
    for (const int tSlot : { 2, 3 }) {
        SCOPED_TRACE("slot " + std::to_string(tSlot));
        while (rMenu->GetCursor() < tSlot) Tap(SDL_SCANCODE_DOWN);
        Tick(2);
        ASSERT_EQ(Member(0)->GetEquipmentBySlot(tSlot), nullptr);
        EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 128), 0.9f) << "the slot does not say that nothing fits";
        Tap(SDL_SCANCODE_Z);
        Tick(2);
        EXPECT_FALSE(rMenu->IsChoosingEquipment()) << "a list opened on an empty slot with nothing to wear";
        if (rMenu->IsChoosingEquipment()) Tap(SDL_SCANCODE_X);
    }
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// Zev's sword: its list offers only "Socket Gems", never "Unequip" as every other worn
// piece's does, and the row under the list says why, while the slot is highlighted and
// while its list is open. The vest's list offers "Unequip" and says no such thing.
TEST_F(SampleGearScreens, TheWeaponsListSaysWhyItCannotBeTakenOff)
{
    struct Case
    {
        const char* mWhat;
        int mSlot;
        bool mListOpen;
        bool mSaysWhy;
    };
    const Case cxCases[] = { { "the sword highlighted", 0, false, true },
                             { "the sword's list open", 0, true, true },
                             { "the vest's list open", 1, true, false } };
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    ASSERT_NE(Member(0)->GetEquipmentBySlot(0), nullptr);
    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rMain, nullptr);
    // The row under "Socket Gems", the sword's one entry.
    const CanvasReadback tAlone([&] { rMain->DrawText(54.0f, 509.0f, 0, 1.0f, "A weapon can be exchanged, not taken off."); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 40.0f, 495.0f, 700.0f, 545.0f }, 128);
    ASSERT_FALSE(tInk.empty());
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhat);
        if (rMenu->IsChoosingEquipment()) Tap(SDL_SCANCODE_X);
        while (rMenu->GetCursor() < rCase.mSlot) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetCursor(), rCase.mSlot);
        if (rCase.mListOpen) Tap(SDL_SCANCODE_Z);
        Tick(5);
        ASSERT_EQ(rMenu->IsChoosingEquipment(), rCase.mListOpen);
        const BirchLinkedList* rList = rMenu->GetEquippableList();
        bool tOffersUnequip = false;
        for (int i = 0; i < rList->GetListSize(); i++)
            tOffersUnequip = tOffersUnequip || rList->GetElementBySlot(i) == AdventureInventory::xrDummyUnequipItem;
        EXPECT_EQ(tOffersUnequip, !rCase.mSaysWhy);
        const float tShown = ktest::ShareStillBright(DrawField(), tInk, 128);
        if (rCase.mSaysWhy) EXPECT_GT(tShown, 0.9f) << "the list does not say why the weapon stays";
        else EXPECT_LT(tShown, 0.5f) << "the vest's list says its piece cannot come off";
    }
    ExpectNoTrouble(tPlay);
}

// The Ruby set in Zev's vest: the gem window writes its text under the vest's setting,
// and the text tells what the gem does there, set in armour as in a weapon: it raises
// the wearer's attack and bleed (the figures its comparison showed rising), and no blade.
TEST_F(SampleGearScreens, ARubySetInAVestSaysWhatItDoesThere)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    OpenTheVestsGemList(rMenu);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    AdventureItem* rRuby = Member(0)->GetEquipmentBySlot(1)->GetGemInSlot(0);
    ASSERT_NE(rRuby, nullptr) << "the Ruby was not set";
    ASSERT_STREQ(rRuby->GetName(), "Ruby");
    ASSERT_NE(rRuby->GetDescription(), nullptr);
    const CanvasReadback tAlone([&] { rMenu->RenderEquipmentDescription(rRuby); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 340.0f, 295.0f, 1040.0f, 420.0f }, 128);
    ASSERT_FALSE(tInk.empty());
    EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 100), 0.9f) << "the set Ruby's text is not shown";
    const std::string tText = rRuby->GetDescription();
    EXPECT_EQ(tText.find("blade"), std::string::npos) << "set in a vest, the Ruby reads: " << tText;
    EXPECT_NE(tText.find("attack"), std::string::npos) << tText;
    EXPECT_NE(tText.find("bleed"), std::string::npos) << tText;
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// The text under the slots tells of the entry the player has highlighted: a Healing
// Tonic highlighted in the list for Zev's worn Smoke Bomb shows the tonic's text, not the
// bomb's; in the gem window a Sapphire highlighted among the gems for the vest's setting
// that holds the Ruby shows the Sapphire's text, not the Ruby's.
TEST_F(SampleGearScreens, TheTextTellsOfTheHighlightedCandidate)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    LuaManager::Fetch()->ExecuteLuaFile(AdventureLevel::xItemListPath, 1, "S", "Sapphire");
    const auto tShare = [&](const CanvasReadback& pScreen, AdventureItem* pItem) {
        const CanvasReadback tAlone([&] { rMenu->RenderEquipmentDescription(pItem); });
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 340.0f, 295.0f, 1040.0f, 420.0f }, 128);
        return tInk.empty() ? 0.0f : ktest::ShareStillBright(pScreen, tInk, 100);
    };
    const auto tHighlight = [&](BirchLinkedList* pList, int (AdventureMenu::*pCursor)() const, const char* pName) {
        for (int i = 0; i < pList->GetListSize() + 1; i++) {
            AdventureItem* rItem = static_cast<AdventureItem*>(pList->GetElementBySlot((rMenu->*pCursor)()));
            if (rItem && rItem != AdventureInventory::xrDummyUnequipItem && rItem != AdventureInventory::xrDummyGemsItem &&
                std::string(rItem->GetName()) == pName)
                return rItem;
            Tap(SDL_SCANCODE_DOWN);
        }
        return static_cast<AdventureItem*>(nullptr);
    };
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);

    while (rMenu->GetCursor() < 4) Tap(SDL_SCANCODE_DOWN);
    AdventureItem* rBomb = Member(0)->GetEquipmentBySlot(4);
    ASSERT_NE(rBomb, nullptr);
    ASSERT_STREQ(rBomb->GetName(), "Smoke Bomb");
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(rMenu->IsChoosingEquipment());
    AdventureItem* rTonic = tHighlight(rMenu->GetEquippableList(), &AdventureMenu::GetCursor, "Healing Tonic");
    ASSERT_NE(rTonic, nullptr) << "no Healing Tonic in the item slot's list";
    Tick(2);
    {
        const CanvasReadback tScreen = DrawField();
        EXPECT_GT(tShare(tScreen, rTonic), 0.9f) << "the highlighted tonic's text is not shown";
        EXPECT_LT(tShare(tScreen, rBomb), 0.7f) << "the worn bomb's text is shown with the tonic highlighted";
    }
    Tap(SDL_SCANCODE_X);
    Tick(5);
    while (rMenu->GetCursor() > 1) Tap(SDL_SCANCODE_UP);

    OpenTheVestsGemList(rMenu);
    ASSERT_NE(tHighlight(AdventureInventory::Fetch()->GetGemList(), &AdventureMenu::GetSocketGemCursor, "Ruby"), nullptr);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    AdventureItem* rRuby = Member(0)->GetEquipmentBySlot(1)->GetGemInSlot(0);
    ASSERT_NE(rRuby, nullptr) << "the Ruby was not set";
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    AdventureItem* rSapphire =
        tHighlight(AdventureInventory::Fetch()->GetGemList(), &AdventureMenu::GetSocketGemCursor, "Sapphire");
    ASSERT_NE(rSapphire, nullptr) << "no Sapphire among the gems";
    Tick(2);
    {
        const CanvasReadback tScreen = DrawField();
        EXPECT_GT(tShare(tScreen, rSapphire), 0.9f) << "the highlighted Sapphire's text is not shown";
        EXPECT_LT(tShare(tScreen, rRuby), 0.7f) << "the set Ruby's text is shown with the Sapphire highlighted";
    }
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// The gem window's figures are the item's with its gems, as the items screen shows
// them; its column says so ("Total") rather than reading "Base" like the equipment
// screen's column of figures without gems.
TEST_F(SampleGearScreens, TheGemWindowsFiguresSayTheyHoldTheGems)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    OpenTheVestsGemList(rMenu);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    const ktest::CanvasRect tHeading{ 1120.0f, 98.0f, 1200.0f, 124.0f };
    const auto tShare = [&](const CanvasReadback& pScreen, const char* pWord) {
        const CanvasReadback tAlone([&] { rSmall->DrawText(1160.0f, 105.0f, cxFontCenterX, 1.0f, pWord); });
        return ktest::ShareStillBright(pScreen, ktest::BrightPoints(tAlone, tHeading, 128), 100);
    };
    const CanvasReadback tScreen = DrawField();
    EXPECT_GT(tShare(tScreen, "Total"), 0.9f) << "the gem window's column does not read \"Total\"";
    EXPECT_LT(tShare(tScreen, "Base"), 0.7f) << "the gem window's figures with gems read as \"Base\"";
    ExpectNoTrouble(tPlay);
}

// The gem window's red highlight is for the row's words: the Ruby highlighted in the gem
// list, and then set in the vest's highlighted setting, shows in its own colours.
TEST_F(SampleGearScreens, AHighlightedGemKeepsItsOwnColours)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    OpenTheVestsGemList(rMenu);
    BirchLinkedList* rGems = AdventureInventory::Fetch()->GetGemList();
    int tRow = -1;
    for (int i = 0; i < rGems->GetListSize() && tRow < 0; i++) {
        const AdventureItem* rGem = static_cast<AdventureItem*>(rGems->GetElementBySlot(i));
        if (rGem != AdventureInventory::xrDummyUnequipItem && std::string(rGem->GetName()) == "Ruby") tRow = i;
    }
    ASSERT_GE(tRow, 0) << "no Ruby in the gem list";
    AdventureItem* rRuby = static_cast<AdventureItem*>(rGems->GetElementBySlot(tRow));
    while (rMenu->GetSocketGemCursor() < tRow) Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rMenu->GetSocketGemCursor(), tRow);
    EXPECT_GT(ShareOfImageShown(DrawField(), rRuby->GetIconImage(), 57.0f, 484.0f + 25.0f * tRow), 0.9f)
        << "the Ruby's icon is tinted in the gem list";
    Tap(SDL_SCANCODE_Z);
    Tick(2);
    ASSERT_EQ(rMenu->GetSocketGemCursor(), -1);
    EXPECT_GT(ShareOfImageShown(DrawField(), rRuby->GetIconImage(), 362.0f, 145.0f), 0.9f)
        << "the Ruby's icon is tinted in its setting";
    ExpectNoTrouble(tPlay);
}

// The equipment screen says which keys show the other members, under the shown member's
// name, and they do: Right shows Radavidovi, whose screen says the same.
TEST_F(SampleGearScreens, TheEquipmentScreenSaysWhichKeysShowTheOtherMembers)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    BirchFont* rFont = rMenu->GetResources().rFontCampfireMain;
    ASSERT_NE(rFont, nullptr);
    const char* cxHint = "Left / Right: other members";
    const CanvasReadback tAlone([&] { rFont->DrawText(153.0f, 400.0f, 8, 1.0f, cxHint); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 390.0f, 330.0f, 430.0f }, 128);
    ASSERT_FALSE(tInk.empty());
    EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 128), 0.9f) << "on Zev";
    Tap(SDL_SCANCODE_RIGHT);
    Tick(2);
    ASSERT_EQ(rMenu->GetEquipCharacterIndex(), 1);
    EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 128), 0.9f) << "on Radavidovi";
    ExpectNoTrouble(tPlay);
}

// "Remove Gem" on the vest's empty setting has nothing to take out: its row is dimmed yet
// shows the cursor in red, the text under the settings says why, and Z plays the failed
// sound and stays on the row, the reason still shown, with nothing changed.
TEST_F(SampleGearScreens, RemoveGemOnAnEmptySettingSaysThereIsNone)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    OpenTheVestsGemList(rMenu);
    AdventureItem* rVest = Member(0)->GetEquipmentBySlot(1);
    ASSERT_NE(rVest, nullptr);
    ASSERT_EQ(rVest->GetGemInSlot(0), nullptr);
    BirchLinkedList* rGems = AdventureInventory::Fetch()->GetGemList();
    const int tRow = rGems->GetSlotOfElementByPtr(AdventureInventory::xrDummyUnequipItem);
    ASSERT_GE(tRow, 0);
    while (rMenu->GetSocketGemCursor() < tRow) Tap(SDL_SCANCODE_DOWN);
    while (rMenu->GetSocketGemCursor() > tRow) Tap(SDL_SCANCODE_UP);
    ASSERT_EQ(rMenu->GetSocketGemCursor(), tRow);

    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rMain, nullptr);
    // The share of a text's glyphs, drawn alone in white, that the screen shows at least
    // as bright as pLevel.
    const auto tShare = [&](const CanvasReadback& pScreen, float pX, float pY, const char* pText, int pLevel) {
        const CanvasReadback tAlone([&] { rMain->DrawText(pX, pY, 0, 1.0f, pText); });
        return ktest::ShareStillBright(pScreen, ktest::BrightPoints(tAlone, { pX - 4.0f, pY - 4.0f, pX + 700.0f, pY + 30.0f }, 200), pLevel);
    };
    const CanvasReadback tScreen = DrawField();
    EXPECT_GT(tShare(tScreen, 353.0f, 303.0f, "No gem in this setting.", 128), 0.9f) << "nothing says why";
    EXPECT_LT(tShare(tScreen, 82.0f, 485.0f + 25.0f * tRow, "Remove Gem", 180), 0.5f) << "\"Remove Gem\" is not greyed";
    // The cursor shows: the row's glyphs are reddish, not the grey of an unchosen row.
    {
        const float y = 485.0f + 25.0f * tRow;
        const CanvasReadback tAlone([&] { rMain->DrawText(82.0f, y, 0, 1.0f, "Remove Gem"); });
        int tRed = 0, tAll = 0;
        for (const ktest::CanvasPoint& rPoint : ktest::BrightPoints(tAlone, { 78.0f, y - 4.0f, 400.0f, y + 30.0f }, 200)) {
            const Colour tSeen = tScreen.WindowPixel(rPoint.mX, rPoint.mY);
            tAll++;
            tRed += (tSeen[0] > 60 && tSeen[0] > tSeen[1] + 40) ? 1 : 0;
        }
        ASSERT_GT(tAll, 0);
        EXPECT_GT(static_cast<float>(tRed) / tAll, 0.8f) << "no cursor drawn on the greyed \"Remove Gem\"";
    }
    const int tGemCount = rGems->GetListSize();
    Tap(SDL_SCANCODE_Z);
    AudioPackage* rFailed = AudioManager::Fetch()->GetSoundPack("Menu|Failed");
    EXPECT_TRUE(rFailed && rFailed->IsPlaying()) << "Z makes no failed sound";
    EXPECT_EQ(rMenu->GetSocketGemCursor(), tRow) << "Z leaves the row, and the reason with it";
    const CanvasReadback tAfter = DrawField();
    EXPECT_GT(tShare(tAfter, 353.0f, 303.0f, "No gem in this setting.", 128), 0.9f) << "the reason goes after Z";
    EXPECT_GT(tShare(tAfter, 353.0f, 328.0f, "Nothing to remove: choose a gem below to set one.", 128), 0.9f)
        << "Z changes nothing on the screen";
    EXPECT_EQ(rGems->GetListSize(), tGemCount);
    EXPECT_EQ(rVest->GetGemInSlot(0), nullptr);
    // Off the row and back, the line is gone until Z is pressed there again.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_UP);
    ASSERT_EQ(rMenu->GetSocketGemCursor(), tRow);
    EXPECT_LT(tShare(DrawField(), 353.0f, 328.0f, "Nothing to remove: choose a gem below to set one.", 128), 0.5f);
    ExpectNoTrouble(tPlay);
}

// With no gem carried, the gem list says so under "Remove Gem", and Z there says that
// there is neither a gem to take out nor one to set.
TEST_F(SampleGearScreens, AGemListWithNoGemCarriedSaysSo)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    AdventureInventory::Fetch()->RemoveItem("Ruby");
    ASSERT_EQ(AdventureInventory::Fetch()->GetCountOf("Ruby"), 0);
    OpenEntry(rMenu, 1);
    OpenTheVestsGemList(rMenu);
    ASSERT_EQ(AdventureInventory::Fetch()->GetGemList()->GetListSize(), 1);
    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rMain, nullptr);
    const auto tShare = [&](const CanvasReadback& pScreen, float pX, float pY, const char* pText) {
        const CanvasReadback tAlone([&] { rMain->DrawText(pX, pY, 0, 1.0f, pText); });
        return ktest::ShareStillBright(pScreen, ktest::BrightPoints(tAlone, { pX - 4.0f, pY - 4.0f, pX + 700.0f, pY + 30.0f }, 200), 128);
    };
    EXPECT_GT(tShare(DrawField(), 82.0f, 510.0f, "No gems carried."), 0.9f) << "the empty list says nothing";
    Tap(SDL_SCANCODE_Z);
    EXPECT_GT(tShare(DrawField(), 353.0f, 328.0f, "Nothing to remove, and no gems are carried to set."), 0.9f);
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// Zev's Iron Sword has two empty gem settings and the Ruby is in the pack: Z on the
// weapon's slot opens a list that reads "Socket Gems" on its first row and offers no
// "Unequip"; Z on it opens the gem window on the sword, where the Ruby is set.
TEST_F(SampleGearScreens, TheWeaponsListLeadsToItsGemSettings)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    AdventureItem* rSword = Member(0)->GetEquipmentBySlot(0);
    ASSERT_NE(rSword, nullptr);
    ASSERT_STREQ(rSword->GetName(), "Iron Sword");
    ASSERT_EQ(AdventureInventory::Fetch()->GetCountOf("Ruby"), 1);
    ASSERT_EQ(rMenu->GetCursor(), 0);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(rMenu->IsChoosingEquipment()) << "Z on the weapon's slot opens no list";
    BirchLinkedList* rList = rMenu->GetEquippableList();
    for (int i = 0; i < rList->GetListSize(); i++)
        EXPECT_NE(rList->GetElementBySlot(i), AdventureInventory::xrDummyUnequipItem) << "the weapon's list offers Unequip";

    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rMain, nullptr);
    const CanvasReadback tAlone([&] { rMain->DrawText(77.0f, 484.0f, 0, 1.0f, "Socket Gems"); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 70.0f, 478.0f, 400.0f, 510.0f }, 100);
    ASSERT_FALSE(tInk.empty());
    EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 100), 0.9f) << "the first row does not read \"Socket Gems\"";

    Tap(SDL_SCANCODE_Z);
    Tick(15);
    ASSERT_TRUE(rMenu->IsSocketMode()) << "\"Socket Gems\" opens no gem window";
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    AdventureItem* rGem = rSword->GetGemInSlot(0);
    ASSERT_NE(rGem, nullptr) << "nothing was set in the sword";
    EXPECT_STREQ(rGem->GetName(), "Ruby");
    EXPECT_EQ(AdventureInventory::Fetch()->GetCountOf("Ruby"), 0);
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// The status screen lists what the member wears under its "Equipment" heading: each of
// Zev's worn items, renamed for one drawing, changes what is written under the heading.
// In the ability inspector every name starts at one left edge, the category's and the
// abilities' under it alike.
TEST_F(SampleGearScreens, StatusListsWhatIsWornAndAlignsTheAbilityNames)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);

    // Under the heading (centred on x 677 at y 239), left of the resistances at x 850.
    const auto UnderTheHeading = [&](const CanvasReadback& pScreen) {
        std::vector<Colour> tPixels;
        for (int y = 252; y < 490; y++) {
            for (int x = 520; x < 845; x++) tPixels.push_back(Pixel(pScreen, static_cast<float>(x), static_cast<float>(y)));
        }
        return tPixels;
    };
    const std::vector<Colour> tShown = UnderTheHeading(DrawField());
    int tWorn = 0;
    for (int tSlot = 0; tSlot < 6; tSlot++) {
        AdventureItem* rItem = Member(0)->GetEquipmentBySlot(tSlot);
        if (!rItem) continue;
        tWorn++;
        const std::string tName = rItem->GetName();
        rItem->SetName("Wx");
        const std::vector<Colour> tRenamed = UnderTheHeading(DrawField());
        rItem->SetName(tName.c_str());
        EXPECT_TRUE(tShown != tRenamed) << "\"" << tName << "\" is not listed under \"Equipment\"";
    }
    EXPECT_EQ(tWorn, 4);

    // The inspector's four rows, 55 apart from y 100: where each name's ink starts, right
    // of the entries' pictures (which end by x 316).
    Tap(SDL_SCANCODE_DOWN);
    Tick(12);
    ASSERT_TRUE(rMenu->IsInspecting());
    const CanvasReadback tInspector = DrawField();
    std::vector<float> tLefts;
    for (int k = 0; k < 4; k++) {
        const float tTop = 100.0f + 55.0f * static_cast<float>(k);
        const ktest::CanvasRect tName =
            ktest::BoundsOf(ktest::BrightPoints(tInspector, { 318.0f, tTop + 8.0f, 480.0f, tTop + 42.0f }, 200));
        ASSERT_FALSE(tName.IsEmpty()) << "row " << k << " shows no name";
        tLefts.push_back(tName.mLeft);
    }
    const auto tSpan = std::minmax_element(tLefts.begin(), tLefts.end());
    // A glyph's own side bearing moves its ink a few pixels off the edge it starts at.
    EXPECT_LE(*tSpan.second - *tSpan.first, 5.0f) << "the ability names start from " << *tSpan.first << " to "
                                                  << *tSpan.second;
    ExpectNoTrouble(tPlay);
}

// The chosen ability in the inspector wears a frame as plain as the main screen's lit
// card: what changes round the first row's 58-pixel square when the choice moves on two
// rows (clear of the first's square) is a bright band at least 3 canvas pixels thick
// along each side.
TEST_F(SampleGearScreens, TheChosenAbilityWearsAThickBrightFrame)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    Tap(SDL_SCANCODE_DOWN);
    Tick(12);
    ASSERT_TRUE(rMenu->IsInspecting());
    const CanvasReadback tChosen = DrawField();
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tick(2);
    const CanvasReadback tMovedOn = DrawField();
    // The first row's square: from x 251, y 100, 58 across.
    const float tL = 251.0f, tT = 100.0f, tSide = 58.0f;
    const float tMidX = tL + tSide / 2.0f, tMidY = tT + tSide / 2.0f;
    // The run of pixels that the choice lit (bright, and changed when the choice moved
    // away) met first going in from an edge along a line through the square's middle, in
    // canvas pixels. Read in quarter steps: the window may be smaller than the canvas, and
    // its rounding may leave the edge's first canvas pixel to the neighbouring art.
    const auto Band = [&](float pX, float pY, float pStepX, float pStepY) {
        float tStart = -1.0f;
        for (float d = 0.125f; d < 8.0f; d += 0.25f) {
            const float x = pX + pStepX * d, y = pY + pStepY * d;
            const Colour tOn = Pixel(tChosen, x, y);
            const bool tLit = tOn != Pixel(tMovedOn, x, y) && std::max({ tOn[0], tOn[1], tOn[2] }) >= 180;
            if (tLit && tStart < 0.0f) tStart = d;
            if (!tLit && tStart >= 0.0f) return d - tStart;
            if (!tLit && d > 1.5f) return 0.0f;
        }
        return tStart < 0.0f ? 0.0f : 8.0f - tStart;
    };
    // Three canvas pixels, less what the window's rounding may take.
    const float cxThick = 2.25f;
    EXPECT_GE(Band(tL, tMidY, 1.0f, 0.0f), cxThick) << "left side";
    EXPECT_GE(Band(tL + tSide, tMidY, -1.0f, 0.0f), cxThick) << "right side";
    EXPECT_GE(Band(tMidX, tT, 0.0f, 1.0f), cxThick) << "top side";
    EXPECT_GE(Band(tMidX, tT + tSide, 0.0f, -1.0f), cxThick) << "bottom side";
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// Status shows Golem-Zev's resistances in the fight inspector's colours: each figure in
// the shade the inspector gives it, so better (below 100) and worse (above) read apart.
TEST_F(SampleGearScreens, StatusResistancesTakeTheFightInspectorsColours)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NE(AdventureLevel::xItemListPath, nullptr);
    const std::string tItems = AdventureLevel::xItemListPath;
    const std::string tGolem = tItems.substr(0, tItems.find("Data/Adventure/")) + "Data/Adventure/Campfire/Forms/Zev_Golem.lua";
    LuaManager::Fetch()->ExecuteLuaFile(tGolem.c_str(), 1, "S", "Loaded");
    ASSERT_STREQ(Member(0)->GetForm(), "Golem");
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    const CanvasReadback tScreen = DrawField();

    BirchFont* rMain = rMenu->GetResources().rFontStatusMain;
    ASSERT_NE(rMain, nullptr);
    const float h = static_cast<float>(rMain->GetTextHeight()) + 4.0f;
    bool tBetter = false, tWorse = false;
    for (int d = 0; d < AdventureCombatEntity::cxDamageTypes; d++) {
        const float v = Member(0)->GetResistanceTo(d);
        tBetter = tBetter || (v > 0.0f && v < 1.0f);
        tWorse = tWorse || v > 1.0f;
        char tFigure[32];
        const KestrelColor tShade = AdventureCombatUI::ComputeResistanceText(v, tFigure, sizeof(tFigure));
        SCOPED_TRACE(tFigure);
        const float y = 186.0f + d * h;
        const CanvasReadback tAlone([&] { rMain->DrawText(1098.0f, y, cxFontRightAlign, 1.0f, tFigure); });
        const Colour tWant = { static_cast<int>(tShade.r * 255.0f), static_cast<int>(tShade.g * 255.0f),
                               static_cast<int>(tShade.b * 255.0f) };
        int tSame = 0, tAll = 0;
        for (const ktest::CanvasPoint& rPoint : ktest::BrightPoints(tAlone, { 950.0f, y - 4.0f, 1110.0f, y + h }, 240)) {
            tAll++;
            tSame += Near(tScreen.WindowPixel(rPoint.mX, rPoint.mY), tWant, 40) ? 1 : 0;
        }
        ASSERT_GT(tAll, 0);
        EXPECT_GT(static_cast<float>(tSame) / tAll, 0.8f) << "row " << d << " is not in the inspector's colour";
    }
    EXPECT_TRUE(tBetter && tWorse) << "the Golem has no figure both sides of 100";
    ExpectNoTrouble(tPlay);
}

// Zev's accuracy and evasion read the same on the status screen, beside their names, as
// on the equipment screen, beside the same icons in the member's panel; and the status
// screen's "Abilities" heading stands whole inside the screen, clear of its bottom edge.
TEST_F(SampleGearScreens, StatusAndEquipmentAgreeOnAccuracyAndEvasion)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    const struct { const char* mWhat; int mCode; float mStatusY; } cxRows[] = {
        { "accuracy", 3, 614.0f },
        { "evasion", 4, 640.0f },
    };
    // The figure right-aligned to pX reads pText: its ink, and little else, in its own box
    // (its ink's bounds) and the 12 pixels left of it.
    const auto Shows = [&](const CanvasReadback& pScreen, BirchFont* pFont, float pX, float pY, const std::string& pText) {
        const CanvasReadback tAlone([&] { pFont->DrawText(pX, pY, 32, 1.0f, pText.c_str()); });
        const std::vector<ktest::CanvasPoint> tAll = ktest::BrightPoints(tAlone, { pX - 200.0f, pY - 10.0f, pX + 10.0f, pY + 40.0f }, 128);
        if (tAll.empty()) return false;
        ktest::CanvasRect tArea = ktest::BoundsOf(tAll);
        tArea.mLeft -= 12.0f;
        tArea.mRight += 1.0f;
        std::set<std::pair<int, int>> tInk, tShown;
        for (const ktest::CanvasPoint& rPoint : tAll) tInk.insert({ rPoint.mX, rPoint.mY });
        for (const ktest::CanvasPoint& rPoint : ktest::BrightPoints(pScreen, tArea, 128)) tShown.insert({ rPoint.mX, rPoint.mY });
        // The screen's ground is not black: a stroke's edge may pass the threshold there.
        size_t tMissing = 0, tExtra = 0;
        for (const auto& rPoint : tInk) tMissing += tShown.count(rPoint) ? 0 : 1;
        for (const auto& rPoint : tShown) tExtra += tInk.count(rPoint) ? 0 : 1;
        return !tInk.empty() && tMissing * 10 < tInk.size() && tExtra * 10 < tInk.size() * 3;
    };

    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    std::vector<std::string> tFigures;
    {
        const CanvasReadback tScreen = DrawField();
        for (const auto& rRow : cxRows) {
            // The panel's figures, right-aligned to x 270 from y 227, 20 apart.
            const std::string tFigure = std::to_string(Member(0)->GetPropertyByInventoryHeaders(rRow.mCode, false));
            EXPECT_TRUE(Shows(tScreen, rMenu->GetResources().rFontEquipMain, 270.0f, 227.0f + 20.0f * rRow.mCode, tFigure))
                << "the equipment screen's " << rRow.mWhat << " is not " << tFigure;
            tFigures.push_back(tFigure);
        }
    }
    Tap(SDL_SCANCODE_X);
    Tick(5);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rMenu->GetCursor(), 3);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    const CanvasReadback tStatus = DrawField();
    for (size_t i = 0; i < tFigures.size(); i++) {
        EXPECT_TRUE(Shows(tStatus, rMenu->GetResources().rFontStatusMain, 466.0f, cxRows[i].mStatusY, "+" + tFigures[i]))
            << "the status screen's " << cxRows[i].mWhat << " is not +" << tFigures[i];
    }

    // The heading's ink, centred on x 711 below the statistics.
    const ktest::CanvasRect tHeading = ktest::BoundsOf(ktest::BrightPoints(tStatus, { 560.0f, 670.0f, 860.0f, 768.0f }, 128));
    ASSERT_FALSE(tHeading.IsEmpty()) << "no Abilities heading";
    EXPECT_GE(tHeading.mBottom - tHeading.mTop, 12.0f) << "the heading reads too small";
    EXPECT_LE(tHeading.mBottom, 752.0f) << "the heading runs down to the screen's bottom edge";
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// At the campfire's "Transform", Zev's Human form, the one he wears, is highlighted: its
// panel writes Zev's figures beside the stats' and resistances' icons, right-aligned
// inside the panel at x 1300, on rows 21 apart from y 138 (stats) and 329 (resistances).
TEST_F(SampleGearScreens, TheFormsPanelShowsTheFiguresBesideTheIcons)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 5, 12));
    ASSERT_TRUE(rMenu->IsFormsActive());
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    ASSERT_EQ(rMenu->GetFormsChosenMember(), 0);
    ASSERT_EQ(rMenu->GetFormsFormCursor(), 0);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    const CanvasReadback tScreen = DrawField();
    const struct { const char* mWhat; float mY; const char* mFigure; } cxRows[] = {
        { "health", 138.0f, "107" },          { "attack", 159.0f, "18" },      { "protection", 180.0f, "7" },
        { "slashing", 329.0f, "100" },        { "flaming", 455.0f, "90" },     { "terrifying", 581.0f, "100" },
    };
    for (const auto& rRow : cxRows) {
        const CanvasReadback tAlone([&] { rSmall->DrawText(1300.0f, rRow.mY, 32, 1.0f, rRow.mFigure); });
        const std::vector<ktest::CanvasPoint> tInk =
            ktest::BrightPoints(tAlone, { 1200.0f, rRow.mY - 2.0f, 1366.0f, rRow.mY + 20.0f }, 128);
        ASSERT_FALSE(tInk.empty()) << rRow.mWhat;
        EXPECT_GT(ktest::ShareStillBright(tScreen, tInk, 128), 0.9f) << "the " << rRow.mWhat << " row does not read \""
                                                                    << rRow.mFigure << "\"";
        EXPECT_GE(ktest::BoundsOf(tInk).mBottom - ktest::BoundsOf(tInk).mTop, 7.0f) << rRow.mWhat << " reads too small";
    }
    ExpectNoTrouble(tPlay);
}

} // namespace

namespace {

// Z on an item on the items screen, which only shows the gear, says where the item is put
// to use, under the table, and leaves the pack as it was: a pack tonic goes in an Item
// slot, a gem in a setting through the equipment screen's "Socket Gems"; a tonic or bomb
// a member already wears is named as worn by that member.
TEST_F(SampleGearScreens, ActivateOnAPackItemSaysWhereItIsUsed)
{
    const struct { const char* mOwner; const char* mName; int mCount; const char* mSaid; } cxCases[] = {
        { "Null", "Healing Tonic", 3, "Healing Tonic is used in battle: wear it in an Item slot on the Equipment screen." },
        { "Null", "Ruby", 1, "Ruby is a gem: set gems with Socket Gems on the Equipment screen." },
        { "Zev", "Smoke Bomb", 0, "Smoke Bomb is worn by Zev in an Item slot: it is used in battle." },
        { "Zev", "Healing Tonic", 3, "Healing Tonic is worn by Zev in an Item slot: it is used in battle." },
    };
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rMain, nullptr);
    BirchLinkedList* rList = AdventureInventory::Fetch()->GetExtendedItemList();
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mOwner) + "'s " + rCase.mName);
        int tRow = -1;
        for (int i = 0; i < rList->GetListSize() && tRow < 0; i++) {
            const AdventureItem* rItem = static_cast<AdventureItem*>(rList->GetElementBySlot(i));
            if (std::string(rList->GetNameOfElementBySlot(i)) == rCase.mOwner && std::string(rItem->GetName()) == rCase.mName) tRow = i;
        }
        ASSERT_GE(tRow, 0) << "not on the list";
        while (rMenu->GetCursor() < tRow) Tap(SDL_SCANCODE_DOWN);
        while (rMenu->GetCursor() > tRow) Tap(SDL_SCANCODE_UP);
        Tap(SDL_SCANCODE_Z);
        Tick(2);

        const CanvasReadback tAlone([&] { rMain->DrawText(683.0f, 522.0f, 8, 1.0f, rCase.mSaid); });
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 515.0f, 1366.0f, 556.0f }, 128);
        ASSERT_FALSE(tInk.empty());
        EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 128), 0.9f) << "Z says nothing of where it is used";
        EXPECT_EQ(AdventureInventory::Fetch()->GetCountOf(rCase.mName), rCase.mCount);
    }
    ExpectNoTrouble(tPlay);
}

} // namespace
