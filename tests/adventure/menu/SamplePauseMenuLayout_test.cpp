// The sample adventure's pause menu as a player sees it, opened on the meadow of a new
// game started from the main menu: the party's panels cover none of the menu's entries
// nor the money bar, and the version text covers no entry. Each is read from drawn
// pixels: the covered places are drawn alike with and without the thing that could
// cover them.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "support/CanvasReadback.h"

#include <gtest/gtest.h>

namespace {

using SamplePauseMenuLayout = ktest::SamplePauseMenuTest;

TEST_F(SamplePauseMenuLayout, PartyPanelsAndVersionTextLeaveEveryEntryAndTheMoneyBarUncovered)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_EQ(rCombat->GetPartyCount(), 2);
    ASSERT_NE(rGlobal->gVersionText[0], '\0');

    const auto tDrawn = DrawWithAndWithoutVersionText([&] { rMenu->Render(); });
    const ktest::CanvasReadback& tShown = tDrawn.first;
    const ktest::CanvasReadback& tNoVersion = tDrawn.second;
    ASSERT_TRUE(tShown.IsRead());
    rCombat->ClearParty();
    const ktest::CanvasReadback tNoParty([&] { rMenu->Render(); });

    // The party is drawn, and so is the version text, somewhere.
    EXPECT_NE(tShown.Region(0, 380, 1130, 740), tNoParty.Region(0, 380, 1130, 740));
    EXPECT_NE(tShown.Region(0, 0, 1366, 768), tNoVersion.Region(0, 0, 1366, 768));

    // The seven entries, "Inventory" at the top to "End Game", and the money bar.
    struct Place { const char* mName; float mLeft, mTop, mRight, mBottom; };
    const Place cxPlaces[] = {
        { "Inventory", 0, 0, 139, 60 },   { "Equipment", 0, 67, 139, 127 }, { "Doctor Bag", 0, 134, 139, 194 },
        { "Status", 0, 201, 139, 261 },   { "Map", 0, 268, 139, 328 },     { "Options", 0, 335, 139, 395 },
        { "End Game", 0, 402, 139, 462 }, { "money bar", 0, 600, 280, 648 },
    };
    for (const Place& rPlace : cxPlaces) {
        EXPECT_EQ(tShown.Region(rPlace.mLeft, rPlace.mTop, rPlace.mRight, rPlace.mBottom),
                  tNoParty.Region(rPlace.mLeft, rPlace.mTop, rPlace.mRight, rPlace.mBottom))
            << rPlace.mName << " lies under a party panel";
        EXPECT_EQ(tShown.Region(rPlace.mLeft, rPlace.mTop, rPlace.mRight, rPlace.mBottom),
                  tNoVersion.Region(rPlace.mLeft, rPlace.mTop, rPlace.mRight, rPlace.mBottom))
            << rPlace.mName << " lies under the version text";
    }
}

} // namespace
