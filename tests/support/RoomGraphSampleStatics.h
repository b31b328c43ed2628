// The statics the room-graph and first-person samples change while they are built and
// played, put back when the test ends; the item prototypes they register are freed.
#pragma once
#include "core/base/BirchLinkedList.h"
#include "firstperson/level/VisualLevel.h"
#include "firstperson/rooms/VisualRoom.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "roomgraph/corrupter/PerkPack.h"
#include "roomgraph/corrupter/TransformPack.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/items/InventoryPrototypes.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "support/StaticGuards.h"
#include "support/ValueGuard.h"
#include "world/entities/RootEntity.h"

#include <set>
#include <string>

namespace ktest {

// Holds the samples' statics for the length of a test: its members take them over when it is
// constructed, and its destruction frees the item list the test built before the members let go.
// It must therefore exist before a sample is built. Guards with a second argument name the value
// the test starts from; those without one name none.
struct RoomGraphSampleStatics
{
    RoomGraphSampleStatics() = default;
    RoomGraphSampleStatics(const RoomGraphSampleStatics&) = delete;
    RoomGraphSampleStatics& operator=(const RoomGraphSampleStatics&) = delete;
    // This body runs before any member is destroyed, so the pointer still names the test's list
    // and not the earlier one. If nothing was registered it is null, and deleting null does
    // nothing.
    ~RoomGraphSampleStatics()
    {
        delete InventoryPrototypes::xStorageList;
        InventoryPrototypes::xStorageList = nullptr;
    }

    // The null start matters to the destructor: had the earlier list stayed in place, it would be
    // deleted there and then put back as a dangling pointer.
    ValueGuard<BirchLinkedList*> mPrototypes{InventoryPrototypes::xStorageList, nullptr};
    ValueGuard<bool> mFirstPath{MirefellRoom::xFirstPath, true};
    // The empty braces start the test with an empty set, whatever earlier tests left in it.
    ValueGuard<std::set<std::string>> mReported{MirefellRoom::xMissingSymbolsReported, {}};
    ValueGuard<bool> mLineBreak{MirefellLevel::xNextLineHasBreak, false};
    ValueGuard<bool> mSmallFont{MirefellLevel::xUseSmallConsoleFont, true};
    ValueGuard<float> mZoom{MirefellLevel::xMapZoom};
    ValueGuard<bool> mIcons{MirefellLevel::xActorIconsMove, true};
    ValueGuard<bool> mDamage{MirefellLevel::xAnimateDamage, true};
    ValueGuard<bool> mUnderlays{MirefellLevel::xShow2DUnderlays, true};
    ValueGuard<bool> mFogOff{MirefellLevel::xDisableDynamicFog, false};
    ValueGuard<float> mDistanceScale{VisualRoom::xDistanceScale, 0.2f};
    // Only the pointer is guarded; this struct deletes no level.
    ValueGuard<VisualLevel*> mConstruction{VisualLevel::xrConstructionLevel, nullptr};
    ValueGuard<int> mInstruction{Actor::xInstruction, -1};
    ValueGuard<bool> mControlsOn{Actor::xAreControlsEnabled};
    ValueGuard<bool> mPadding{Actor::xPrintPaddingLines, false};
    ValueGuard<bool> mWakeUp{Actor::xWakeUpFlag, false};
    ValueGuard<bool> mDestruct{RootEntity::xDestructPending, false};
    ValueGuard<int> mOpenSound{WorldContainer::xOpenSoundTimer, -1};
    ValueGuard<int> mPickupSound{InventoryItem::xSoundTimer, -1};
    ValueGuard<int> mMagicPoints{CorrupterMenu::xPlayerMP};
    // The corrupter's spells, perks, forms and summons the manor's setup registers.
    StaticStringGuard mOrders{CorrupterMenu::xStandingOrders};
    StaticListGuard mSummons{CorrupterMenu::xSummonPackList};
    StaticListGuard mOrdersHelp{CorrupterMenu::xOrdersHelpList};
    StaticListGuard mSpells{MagicPack::xMagicList};
    StaticListGuard mPerks{PerkPack::xPerkList};
    // Declared last, so destroyed first; the item list's guard at the top goes last.
    StaticListGuard mForms{TransformPack::xTransformationList};
};

} // namespace ktest
