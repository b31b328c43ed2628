// A pause menu on a live adventure level, driven by pushed SDL events through the
// engine's own tick: the test level hosts the menu as the field does (the menu's
// tick first, then "Cancel" opens it unless it closed in the same tick), with a
// party on the combat screen's roster and items in the inventory.
#pragma once
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "menus/MenuTestFixture.h"

#include <set>
#include <string>
#include <vector>

namespace ktest {

// The field's side of the menu, as the level's tick calls it.
class MenuHostLevel : public AdventureLevel
{
public:
    void Update() override
    {
        AdventureMenu* rMenu = GetMenu();
        rMenu->Update();
        if (rMenu->NeedsToBlockControls()) return;
        ControlManager* rControls = ControlManager::Fetch();
        if (rControls && rControls->IsFirstPress("Cancel") && !rMenu->StartedHidingThisTick()) rMenu->Show();
    }
};

class AdventureMenuTest : public MenuTest
{
protected:
    static constexpr int cxUp = 82;
    static constexpr int cxDown = 81;
    static constexpr int cxLeft = 80;
    static constexpr int cxRight = 79;
    static constexpr int cxActivate = 29;
    static constexpr int cxCancel = 27;

    void SetUp() override
    {
        mWithResources = false;
        MenuTest::SetUp();
        AdventureMenu::ResetStatics();
        for (const char* rCue : { "Menu|Failed", "Combat|DoctorBag" }) {
            AudioPackage* tPackage = new AudioPackage();
            tPackage->LoadSample(mDir.File("cue.wav").c_str());
            mAudio->RegisterSound(rCue, tPackage);
        }
        mLevel = new MenuHostLevel();
        mMaps->ReceiveLevel(mLevel);
        mMenu = mLevel->GetMenu();
        mCombat = mMaps->GetAdventureCombatUI();
        mInventory = mMaps->GetAdventureInventory();
    }
    void TearDown() override
    {
        AdventureMenu::ResetStatics();
        MenuTest::TearDown();
    }

    // One tick; the cues that started in it, of those listened to.
    std::set<std::string> TickAndCues()
    {
        Tick();
        std::set<std::string> tCues;
        for (const std::string& rCue : mListenedCues) {
            if (mAudio->GetSoundPack(rCue.c_str())->IsPlaying()) tCues.insert(rCue);
        }
        std::vector<float> tBuffer(2 * 4410);
        mMixer.Render(tBuffer.data(), 4410);
        return tCues;
    }
    // One key press and the tick that sees it, then a quiet tick so that the key
    // is seen up before it can be pressed again.
    std::set<std::string> PressKey(int pScancode)
    {
        Key(pScancode);
        std::set<std::string> tCues = TickAndCues();
        Tick();
        return tCues;
    }

    // A party character on the roster, placed in an active slot.
    AdventureCombatEntity* AddMember(const char* pName, int pSlot, int pHealth = 100, int pHealthMax = 100)
    {
        AdventureCombatEntity* tMember = new AdventureCombatEntity();
        tMember->SetName(pName);
        tMember->FinalizeStats();
        tMember->SetHealthMax(pHealthMax);
        tMember->SetHealth(pHealth);
        mCombat->RegisterPartyCharacter(tMember);
        mCombat->ActivateMember(pName, pSlot);
        return tMember;
    }
    // A new item of an equip kind that anyone named may wear; not registered.
    static AdventureItem* MakeItem(const char* pName, int pKind, int pGemSlots = 0, const char* pWearer = "Mei")
    {
        AdventureItem* tItem = new AdventureItem();
        tItem->SetName(pName);
        if (pKind != AdventureItem::cxKindNone) {
            tItem->SetEquipmentFlag(true);
            tItem->SetEquipSlot(pKind);
            tItem->AddEquippableCharacer(pWearer);
        }
        tItem->SetGemCap(pGemSlots);
        return tItem;
    }
    static AdventureItem* MakeGem(const char* pName, int pHealth)
    {
        AdventureItem* tGem = new AdventureItem();
        tGem->SetName(pName);
        tGem->SetUpgradeable(true);
        tGem->SetHealthBoost(pHealth);
        return tGem;
    }
    bool InInventory(const AdventureItem* pItem) const { return mInventory->GetItemList()->IsElementOnList(pItem); }

    MenuHostLevel* mLevel = nullptr;
    // The cues TickAndCues reports; fixtures that register more add them.
    std::vector<std::string> mListenedCues = { "Menu|ChangeHighlight", "Menu|Select", "Menu|Failed", "Combat|DoctorBag" };
    AdventureMenu* mMenu = nullptr;
    AdventureCombatUI* mCombat = nullptr;
    AdventureInventory* mInventory = nullptr;
};

} // namespace ktest
