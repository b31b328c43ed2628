// What a won fight adds to the sample party's bag, as a player sees it in the inventory,
// and that a save keeps it: the meadow golem drops two wasp stingers and a tincture, the
// fight is won by attacking, the game is saved, ended and loaded from the title.
#include "adventure/combat/SampleCombatTextFixture.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/saves/SaveManager.h"
#include "menus/flex/FlexMenu.h"
#include "support/TroubleLines.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = boost::filesystem;

// The inventory's rows as the items screen lists them: name and count.
std::vector<std::pair<std::string, int>> Rows()
{
    std::vector<std::pair<std::string, int>> tRows;
    for (BirchLinkedListEntry* rEntry = AdventureInventory::Fetch()->GetItemList()->GetHeadEntry(); rEntry;
         rEntry = rEntry->rNext) {
        const AdventureItem* rItem = static_cast<AdventureItem*>(rEntry->rData);
        tRows.emplace_back(rItem->GetName(), rItem->IsStackable() ? rItem->GetStackSize() : 1);
    }
    return tRows;
}

std::string Listed(const std::vector<std::pair<std::string, int>>& pRows)
{
    std::string tText;
    for (const auto& rRow : pRows) tText += rRow.first + " x" + std::to_string(rRow.second) + "; ";
    return tText;
}

using SampleLootSave = ktest::SampleCombatText;

TEST_F(SampleLootSave, TwoStingersWonInAFightShowAsOneRowAndASaveKeepsIt)
{
    ktest::StderrCapture tPrinted;
    ASSERT_TRUE(StartTheGolemFight());
    AdventureCombatEntity* rGolem = nullptr;
    for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
        if (rEnemy && std::strcmp(rEnemy->GetDisplayName(), "Moss Golem") == 0) rGolem = rEnemy;
    }
    ASSERT_NE(rGolem, nullptr);
    rGolem->GetDropList()->ClearList();
    for (const char* rDrop : { "Wasp Stinger", "Healing Tincture", "Wasp Stinger" }) rGolem->RegisterDrop(0, 99, rDrop);
    for (int tTurns = 0; tTurns < 60 && WaitForPlayer(); tTurns++) AttackTheFirstTarget();
    ASSERT_TRUE(Combat()->IsCombatEnding() && Combat()->IsVictory());
    for (int i = 0; i < 3000 && InCombat(); i++) {
        if (i % 20 == 0) Tap(SDL_SCANCODE_Z);
        else Tick();
    }
    ASSERT_FALSE(InCombat());
    Tick(30);

    const std::vector<std::pair<std::string, int>> tBefore = Rows();
    int tStingerRows = 0;
    for (const auto& rRow : tBefore) {
        if (rRow.first != "Wasp Stinger") continue;
        tStingerRows++;
        EXPECT_EQ(rRow.second, 2) << Listed(tBefore);
    }
    EXPECT_EQ(tStingerRows, 1) << Listed(tBefore);

    const std::string tSave = (mGame / "Saves" / "File09.blf").string();
    ASSERT_FALSE(fs::exists(tSave));
    ASSERT_TRUE(mSaves.SaveAdventureFile(tSave.c_str()));
    ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
    ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle(tSave));
    Tick(28);
    ASSERT_NE(Level(), nullptr);

    const std::vector<std::pair<std::string, int>> tAfter = Rows();
    EXPECT_EQ(tAfter, tBefore) << "saved: " << Listed(tBefore) << "\nloaded: " << Listed(tAfter);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
