// What the sample game's launch and new-game scripts set beyond the managers a test
// owns: the item, gem and retreat scripts, the field enemies' party folder, the
// experience table, item ids, the pause menu's statics and the debug menu's lists.
// All put back when the guard goes.
#pragma once
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/debug/AdventureDebugFixtures.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/Common.h"
#include "support/ValueGuard.h"

#include <cstring>

namespace ktest {

class NewGameGuard
{
public:
    NewGameGuard() { memcpy(mTable, AdventureCombatEntity::xExperienceTable, sizeof(mTable)); }
    // Runs before the members put the old values back.
    ~NewGameGuard()
    {
        ResetString(AdventureLevel::xItemListPath, nullptr);
        ResetString(AdventureMenu::xGemcutterResolveScript, nullptr);
        ResetString(AdventureCombatUI::xDefaultRetreatScript, nullptr);
        ResetString(TilemapActor::xEnemyCreationPath, nullptr);
        AdventureMenu::ClearGemAdjectiveList();
        // The campfire's scripts and the menu's other statics.
        AdventureMenu::ResetStatics();
        memcpy(AdventureCombatEntity::xExperienceTable, mTable, sizeof(mTable));
    }
    NewGameGuard(const NewGameGuard&) = delete;
    NewGameGuard& operator=(const NewGameGuard&) = delete;

private:
    int32_t mTable[AdventureCombatEntity::cxMaxLevel] = {};
    ValueGuard<char*> mItemPath{AdventureLevel::xItemListPath, nullptr};
    ValueGuard<char*> mGemPath{AdventureMenu::xGemcutterResolveScript, nullptr};
    ValueGuard<char*> mRetreatPath{AdventureCombatUI::xDefaultRetreatScript, nullptr};
    ValueGuard<char*> mEnemyPath{TilemapActor::xEnemyCreationPath, nullptr};
    ValueGuard<uint32_t> mItemIds{AdventureItem::xItemUniqueIDCounter};
    DebugListsGuard mDebugLists;
};

} // namespace ktest
