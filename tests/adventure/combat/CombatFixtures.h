// Shared pieces of the combat tests: a world with the combat screen, a damage font
// stand-in, quick combatants and abilities, and guards for the combat statics.
#pragma once
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "core/base/Common.h"
#include "present/fonts/BirchFont.h"
#include "support/WorldFixture.h"

#include <cstdlib>
#include <string>

namespace ktest {

// Puts an owned static string back to a copy of what it held.
class OwnedStringGuard
{
public:
    explicit OwnedStringGuard(char*& pTarget) : rTarget(pTarget), mHadValue(pTarget != nullptr), mSaved(pTarget ? pTarget : "") {}
    ~OwnedStringGuard() { ResetString(rTarget, mHadValue ? mSaved.c_str() : nullptr); }
    OwnedStringGuard(const OwnedStringGuard&) = delete;
    OwnedStringGuard& operator=(const OwnedStringGuard&) = delete;

private:
    char*& rTarget;
    bool mHadValue;
    std::string mSaved;
};

// Saves the combat sound queue and empties it; puts it back afterwards.
class SoundQueueGuard
{
public:
    SoundQueueGuard() : mSaved(AdventureCombatAction::xSoundEffectQueue), mPriority(AdventureCombatAction::xSoundEffectPriority)
    {
        AdventureCombatAction::xSoundEffectPriority = -1;
        AdventureCombatAction::xSoundEffectQueue[0] = '\0';
    }
    ~SoundQueueGuard()
    {
        CopyBounded(AdventureCombatAction::xSoundEffectQueue, sizeof(AdventureCombatAction::xSoundEffectQueue), mSaved.c_str());
        AdventureCombatAction::xSoundEffectPriority = mPriority;
    }

private:
    std::string mSaved;
    int mPriority;
};

class CombatTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // A font without glyphs: numbers and texts take their modes without drawing.
        mLibrary->RegisterFont("Combat Test Font", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Combat Test Font", "Adventure Combat Damage");
        AdventureCombatAction::HookToLuaState(L());
        AdventureCombatEntity::HookToLuaState(L());
        srand(1);
    }

    AdventureCombatUI* UI() const { return AdventureCombatUI::Fetch(); }

    // An owned-by-the-caller combatant with plain figures (set directly, no growth).
    static AdventureCombatEntity* MakeFighter(const char* pName, int pHealth, int pDamage = 10, int pSpeed = 0)
    {
        AdventureCombatEntity* nEntity = new AdventureCombatEntity();
        nEntity->SetName(pName);
        nEntity->FlagAsEnemy();
        nEntity->SetHealthMax(pHealth);
        nEntity->SetHealth(pHealth);
        nEntity->SetDamageAverage(pDamage);
        nEntity->SetBaseSpeed(pSpeed);
        return nEntity;
    }

    // A party member placed in a slot of the combat screen, which owns it.
    AdventureCombatEntity* AddMember(const char* pName, int pSlot, int pHealth = 100, int pDamage = 10, int pSpeed = 0)
    {
        AdventureCombatEntity* rMember = MakeFighter(pName, pHealth, pDamage, pSpeed);
        UI()->RegisterPartyCharacter(rMember);
        UI()->ActivateMember(pName, pSlot);
        return rMember;
    }

    // An enemy on the combat screen's field, which owns it.
    AdventureCombatEntity* AddEnemy(const char* pName, int pHealth = 100, int pDamage = 10, int pSpeed = 0)
    {
        AdventureCombatEntity* rEnemy = MakeFighter(pName, pHealth, pDamage, pSpeed);
        UI()->RegisterEnemyCharacter(rEnemy);
        return rEnemy;
    }

    OwnedStringGuard mUseActionGuard{AdventureCombatEntity::xUseAction};
    OwnedStringGuard mUseTargetGuard{AdventureCombatEntity::xUseTarget};
    OwnedStringGuard mItemImageGuard{AdventureCombatEntity::xLastItemImagePath};
    OwnedStringGuard mItemImageScriptGuard{AdventureLevel::xItemImageListPath};
    SoundQueueGuard mSoundGuard;
};

} // namespace ktest
