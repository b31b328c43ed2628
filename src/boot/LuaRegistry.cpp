// Every scriptable class registers its script functions, in a fixed order: a later
// registration of the same global name replaces an earlier one.
#include "boot/Startup.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/debug/AdventureDebug.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/debug/BuildPackage.h"
#include "core/files/BirchFileSystem.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/base/BirchTag.h"
#include "core/data/DataLibrary.h"
#include "core/base/DebugManager.h"
#include "core/options/OptionsManager.h"
#include "core/base/RootObject.h"
#include "core/saves/SaveManager.h"
#include "firstperson/VisualLevel.h"
#include "firstperson/VisualRoom.h"
#include "menus/dialogue/DialogueActor.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "menus/gallery/GalleryMenu.h"
#include "menus/dialogue/WorldDialogue.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "minigames/dance/DAvaVurovGame.h"
#include "minigames/spheregrid/VavuViduriLevel.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodMenu.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/cameras/BirchCamera2D.h"
#include "present/cameras/CameraManager.h"
#include "present/input/ControlManager.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchAnimation.h"
#include "present/images/BirchBitmap.h"
#include "present/fonts/BirchFont.h"
#include "present/ui/BirchButton.h"
#include "present/ui/LoadInterrupt.h"
#include "present/transitions/TransitionManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/CorrupterMenu.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/MagicPack.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "roomgraph/PerkPack.h"
#include "roomgraph/effects/RootEffect.h"
#include "roomgraph/TransformPack.h"
#include "roomgraph/containers/WorldContainer.h"
#include "textadv/screens/HollowRegentTitle.h"
#include "textadv/level/TextLevel.h"
#include "world/cutscenes/ActorEvent.h"
#include "world/cutscenes/AudioEvent.h"
#include "world/cutscenes/CameraEvent.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/cutscenes/RootEvent.h"
#include "world/cutscenes/TimerEvent.h"
#include "world/entities/EntityManager.h"
#include "world/entities/RootEntity.h"
#include "world/maps/MapManager.h"
#include "world/resets/ResetManager.h"
#include "world/player/LuaContextOption.h"
#include "world/player/VuduriVovo.h"

void RegisterLuaFunctions(lua_State* pLuaState)
{
    // Without a state nothing is registered and the caller is not told: the function returns
    // nothing and boot goes on to its first script.
    if (!pLuaState) return;
    // The four Root classes come first, so on a shared name any class further down takes
    // precedence over them. If RootEntity and Actor both set a global called X, scripts get
    // Actor's.
    RootEffect::HookToLuaState(pLuaState);
    RootEntity::HookToLuaState(pLuaState);
    RootEvent::HookToLuaState(pLuaState);
    RootObject::HookToLuaState(pLuaState);
    Actor::HookToLuaState(pLuaState);
    ActorEvent::HookToLuaState(pLuaState);
    AdventureCombatUI::HookToLuaState(pLuaState);
    AdventureCombatAction::HookToLuaState(pLuaState);
    AdventureCombatActionCategory::HookToLuaState(pLuaState);
    AdventureCombatEntity::HookToLuaState(pLuaState);
    AdventureDebug::HookToLuaState(pLuaState);
    AdventureInventory::HookToLuaState(pLuaState);
    AdventureItem::HookToLuaState(pLuaState);
    AdventureLevel::HookToLuaState(pLuaState);
    AdventureLevelGenerator::HookToLuaState(pLuaState);
    AdventureMenu::HookToLuaState(pLuaState);
    AudioEvent::HookToLuaState(pLuaState);
    // Out of alphabetical order, unlike its neighbours. The position decides who wins a shared
    // name, so sorting the list can change what scripts call. As it stands, this class overrides
    // AdventureLevel and is overridden by MirefellLevel, TextLevel and VisualLevel.
    VavuViduriLevel::HookToLuaState(pLuaState);
    BuildPackage::HookToLuaState(pLuaState);
    CameraEvent::HookToLuaState(pLuaState);
    CorrupterMenu::HookToLuaState(pLuaState);
    DialogueActor::HookToLuaState(pLuaState);
    // The menu comes before the button here, against the alphabet, so a name set by both ends up
    // as FlexButton's.
    FlexMenu::HookToLuaState(pLuaState);
    FlexButton::HookToLuaState(pLuaState);
    GalleryMenu::HookToLuaState(pLuaState);
    InventoryItem::HookToLuaState(pLuaState);
    DAvaVurovGame::HookToLuaState(pLuaState);
    LuaContextOption::HookToLuaState(pLuaState);
    MagicPack::HookToLuaState(pLuaState);
    VeilwoodDialogue::HookToLuaState(pLuaState);
    VeilwoodDialogueCharacter::HookToLuaState(pLuaState);
    VeilwoodLevel::HookToLuaState(pLuaState);
    VeilwoodMenu::HookToLuaState(pLuaState);
    MirefellLevel::HookToLuaState(pLuaState);
    MirefellRoom::HookToLuaState(pLuaState);
    PerkPack::HookToLuaState(pLuaState);
    HollowRegentTitle::HookToLuaState(pLuaState);
    BirchTag::HookToLuaState(pLuaState);
    TextLevel::HookToLuaState(pLuaState);
    TimerEvent::HookToLuaState(pLuaState);
    TransformPack::HookToLuaState(pLuaState);
    TilemapActor::HookToLuaState(pLuaState);
    VisualLevel::HookToLuaState(pLuaState);
    VisualRoom::HookToLuaState(pLuaState);
    WorldContainer::HookToLuaState(pLuaState);
    WorldDialogue::HookToLuaState(pLuaState);
    // From here on the engine's bitmap, font, file and manager classes follow, so on a clash
    // BirchFont or BirchBitmap beats an actor, menu or level above. A game class cannot replace
    // one of their functions from its hook at its present place.
    BirchAnimation::HookToLuaState(pLuaState);
    BirchButton::HookToLuaState(pLuaState);
    BirchBitmap::HookToLuaState(pLuaState);
    BirchCamera2D::HookToLuaState(pLuaState);
    BirchFont::HookToLuaState(pLuaState);
    BirchFileSystem::HookToLuaState(pLuaState);
    LoadInterrupt::HookToLuaState(pLuaState);
    DataLibrary::HookToLuaState(pLuaState);
    // The managers' functions are registered here, but most of the managers are not yet built: the
    // audio manager, for one, is created only after the configuration scripts have run. An early
    // script such as Bootstrap.lua can therefore name these functions before there is an instance
    // behind them.
    AudioManager::HookToLuaState(pLuaState);
    AudioPackage::HookToLuaState(pLuaState);
    CameraManager::HookToLuaState(pLuaState);
    ControlManager::HookToLuaState(pLuaState);
    CutsceneManager::HookToLuaState(pLuaState);
    DebugManager::HookToLuaState(pLuaState);
    DisplayManager::HookToLuaState(pLuaState);
    EntityManager::HookToLuaState(pLuaState);
    MapManager::HookToLuaState(pLuaState);
    OptionsManager::HookToLuaState(pLuaState);
    ResetManager::HookToLuaState(pLuaState);
    SaveManager::HookToLuaState(pLuaState);
    BirchLumpManager::HookToLuaState(pLuaState);
    TransitionManager::HookToLuaState(pLuaState);
    // No hook follows this one, so no other class in the list replaces its names. A new class
    // appended below would win over all the others; one that should yield to an existing class
    // must be placed above it.
    VuduriVovo::HookToLuaState(pLuaState);
}
