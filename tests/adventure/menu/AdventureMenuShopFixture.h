// A vendor page on the live test level: an item-list script that makes the shop's
// goods, a stock script written per test, and the purchase cue registered.
#pragma once
#include "adventure/combat/CombatFixtures.h"
#include "adventure/menu/AdventureMenuFixture.h"

#include <string>

namespace ktest {

class AdventureMenuShopTest : public AdventureMenuTest
{
protected:
    void SetUp() override
    {
        AdventureMenuTest::SetUp();
        AudioPackage* tPackage = new AudioPackage();
        tPackage->LoadSample(mDir.File("cue.wav").c_str());
        mAudio->RegisterSound("Menu|BuyOrSell", tPackage);
        const std::string tItems = Script("Items.lua", R"(
local sName = LM_GetScriptArgument(0)
if (sName == nil) then return end
AdInv_CreateItem(sName)
if (sName == "Rope") then AdItem_SetProperty("Value", 10)
elseif (sName == "Tonic") then AdItem_SetProperty("Value", 5) AdItem_SetProperty("Is Stackable")
elseif (sName == "Crown") then AdItem_SetProperty("Value", 50) AdItem_SetProperty("Is Unique", true)
elseif (sName == "Key") then AdItem_SetProperty("Value", 1) AdItem_SetProperty("Is Key Item", true)
elseif (sName == "Blade") then
    AdItem_SetProperty("Value", 30) AdItem_SetProperty("Is Equipment", true) AdItem_SetProperty("Equip Slot", 1)
    AdItem_SetProperty("Add Equippable Character", "Mei") AdItem_SetProperty("Add Equippable Character", "Kit")
elseif (sName == "Dagger") then
    AdItem_SetProperty("Value", 20) AdItem_SetProperty("Is Equipment", true) AdItem_SetProperty("Equip Slot", 1)
    AdItem_SetProperty("Add Equippable Character", "Kit")
else AdItem_SetProperty("Value", 2) AdItem_SetProperty("Is Adamantite")
end
DL_PopActiveObject()
)");
        ResetString(AdventureLevel::xItemListPath, tItems.c_str());
    }

    // Opens the pause menu and the shop with a stock script of the given body.
    void OpenShop(const std::string& pStockBody, const char* pClose = "Null")
    {
        static int xCounter = 0;
        const std::string tStock = Script("Stock" + std::to_string(xCounter++) + ".lua", pStockBody);
        mMenu->Show();
        mMenu->InitializeShopMode("Merchant", tStock.c_str(), pClose);
    }
    // Runs the opening fade out so that input is read.
    void FinishOpening()
    {
        for (int i = 0; i < 16 + 31 + 16; i++) Tick();
        ASSERT_EQ(mMenu->GetShopStage(), 0);
    }
    std::string StockNames() const { return mMenu->AssembleInventoryString(); }
    bool Played(const std::set<std::string>& pCues, const char* pCue) const { return pCues.count(pCue) > 0; }
    // Presses a key and reports whether the purchase cue started.
    std::set<std::string> PressKeyShop(int pScancode)
    {
        Key(pScancode);
        Tick();
        std::set<std::string> tCues;
        for (const char* rCue : { "Menu|ChangeHighlight", "Menu|Select", "Menu|Failed", "Menu|BuyOrSell" }) {
            if (mAudio->GetSoundPack(rCue)->IsPlaying()) tCues.insert(rCue);
        }
        std::vector<float> tBuffer(2 * 4410);
        mMixer.Render(tBuffer.data(), 4410);
        Tick();
        return tCues;
    }

    OwnedStringGuard mItemPathGuard{ AdventureLevel::xItemListPath };
};

} // namespace ktest
