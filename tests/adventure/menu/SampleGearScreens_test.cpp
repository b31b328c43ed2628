// The sample adventure's gear screens as a player uses them, on a new game played
// through the real tick: the equipment screen's lists and comparison, the gem window's
// table, the status screen and the items screen. Everything is read from drawn pixels.
#include "adventure/menu/SamplePauseMenuFixture.h"

#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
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
    // From the main screen: Zev's vest on the equipment screen, its "Socket Gems" entry,
    // and the gem window open on the vest's one setting, its list of gems shown.
    void OpenTheVestsGemList(AdventureMenu* pMenu)
    {
        OpenEntry(pMenu, 1);
        ASSERT_EQ(pMenu->GetMode(), AdventureMenu::cxModeEquipment);
        Tap(SDL_SCANCODE_DOWN);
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
