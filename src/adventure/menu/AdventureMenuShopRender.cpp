// Drawing of the vendor page: the fades through black, the tab bar, the Buy and
// Sell lists, the question, the scroll bar and the comparison panel.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuStatMarks.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

enum VendorImage { cxConfirm, cxFramesBuy, cxFramesSell, cxFramesPurify, cxFramesGems, cxGemSlot, cxCompareCursor,
                   cxScrollBack, cxScrollFront };

constexpr float cxRowTop = 168.0f;
constexpr float cxRowHeight = 23.0f;
constexpr float cxStackGap = 10.0f;

void Mix(float pR, float pG, float pB)
{
    KestrelColor::SetMixer(pR, pG, pB, 1.0f);
}

// An item's one or two name lines, centred at x.
void DrawNameLines(BirchFont* pFont, const AdventureItem* pItem, float pX)
{
    if (!pFont || !pItem) return;
    const char* rTop = pItem->GetTopName();
    const char* rBot = pItem->GetBotName();
    if (rTop && rBot && rBot[0]) {
        pFont->DrawText(pX, 147.0f, cxFontCenterX, 1.0f, rTop);
        pFont->DrawText(pX, 160.0f, cxFontCenterX, 1.0f, rBot);
    } else if (rTop) {
        pFont->DrawText(pX, 160.0f, cxFontCenterX, 1.0f, rTop);
    }
}

// A control's key as bound now, or the control's own name when it has none.
std::string KeyName(const char* pControl)
{
    ControlManager* rControls = ControlManager::Fetch();
    const char* rKey = rControls ? rControls->GetNameOfKeyPrimary(pControl) : nullptr;
    return (rKey && rKey[0]) ? rKey : pControl;
}

// Whether Left or Right hands the comparison to someone else: a member at another
// active position may use the item, which is a piece of gear the panel compares.
bool AnotherMayCompare(const AdventureItem* pItem, int pCompared)
{
    AdventureCombatUI* rCombat = adventure_menu::Combat();
    if (!pItem || !rCombat || pItem->GetEquipSlot() == 0) return false;
    for (int p = 0; p < 4; p++) {
        AdventureCombatEntity* rMember = p == pCompared ? nullptr : rCombat->GetPartyMember(p);
        if (rMember && pItem->IsEquippableBy(rMember->GetName())) return true;
    }
    return false;
}

// The page takes keys only, so its foot says which ones do what where the player stands;
// Left and Right are offered in a list only on a row where they change the comparison,
// in the words the panel uses for them.
std::string ShopHint(int pSubScreen, bool pCanCompare, bool pTooDear)
{
    const std::string tSides = KeyName("Left") + "/" + KeyName("Right");
    const std::string tRows = KeyName("Up") + "/" + KeyName("Down");
    const std::string tGo = KeyName("Activate");
    const std::string tBack = KeyName("Cancel");
    const std::string tCompare = pCanCompare ? tSides + ": Change Character    " : std::string();
    switch (pSubScreen) {
    case 0: return tSides + ": Choose Tab    " + tGo + ": Open Tab    " + tBack + ": Leave Shop";
    case 1:
        // Activate refuses a row dearer than the platina; the foot says why instead of offering it.
        return tRows + ": Choose    " + (pTooDear ? std::string("Not enough Platina") : tGo + ": Buy") + "    " + tCompare +
               tBack + ": Tabs";
    case 2: return tRows + ": Choose    " + tGo + ": Sell    " + tCompare + tBack + ": Tabs";
    default: return tRows + ": Choose    " + tGo + ": Select    " + tBack + ": Back";
    }
}

constexpr float cxHintY = 728.0f;
constexpr float cxRefusalY = 700.0f;

} // namespace

void AdventureMenu::RenderShopMenu()
{
    if (!mImagesReady) return;
    const float tFade = static_cast<float>(mShopTimer) / 15.0f;
    switch (mShopStage) {
    case 1: BirchBitmap::DrawFullBlack(tFade); return;
    case 2:
    case 5: BirchBitmap::DrawFullBlack(1.0f); return;
    case 6: BirchBitmap::DrawFullBlack(1.0f - tFade); return;
    default: break;
    }

    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.35f, 1.0f));
    const int tShown = mShopSubScreen == 0 ? mShopCursor : mShopSubScreen - 1;
    const bool tEntered = mShopSubScreen != 0;
    const float tBright = tEntered ? 1.0f : 0.5f;
    if (tShown >= 0 && tShown <= 3 && mRes.rVendor[cxFramesBuy + tShown]) mRes.rVendor[cxFramesBuy + tShown]->Draw(0.0f, 0.0f);

    BirchFont* rHeader = mRes.rFontVendorHeader;
    if (rHeader) {
        const char* const cxLabels[4] = { "Buy", "Sell", "Purify", "Gems" };
        const float cxLabelX[4] = { 77.0f, 205.0f, 336.0f, 465.0f };
        for (int i = 0; i < 4; i++) {
            if (i == tShown) KestrelColor::ClearMixer();
            else KestrelColor::cxGrey.SetAsMixer();
            rHeader->DrawText(cxLabelX[i], 81.0f, cxFontCenterX, 1.0f, cxLabels[i]);
        }
        KestrelColor::ClearMixer();
        // The shown tab is underlined, so the highlight reads without comparing greys.
        if (tShown >= 0 && tShown <= 3) {
            const float tHalf = 0.5f * rHeader->GetTextWidth(cxLabels[tShown]) + 4.0f;
            const float tLine = 81.0f + static_cast<float>(rHeader->GetTextHeight()) + 3.0f;
            BirchBitmap::DrawRectFill(cxLabelX[tShown] - tHalf, tLine, cxLabelX[tShown] + tHalf, tLine + 3.0f,
                                      KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }

    if (tShown == 0) RenderShopBuy(tEntered, tBright);
    else if (tShown == 1) RenderShopSell(tEntered, tBright);
    else if (tShown == 3) RenderGemcutterMode(tEntered, tBright);
    KestrelColor::ClearMixer();
    // Purify has no service; its pane says so rather than standing blank.
    if (tShown == 2 && mRes.rFontEquipHeader) {
        mRes.rFontEquipHeader->DrawText(19.0f, 124.0f, 0, 1.0f, "There is nothing to purify.");
    }

    AdventureInventory* rInventory = adventure_menu::Inventory();
    if (rHeader) {
        rHeader->DrawText(29.0f, 19.0f, 0, 1.0f, mShopTitle.c_str());
        rHeader->DrawTextArgs(902.0f, 19.0f, 0, 1.0f, "Platina: %i", rInventory ? rInventory->GetPlatina() : 0);
    }
    if (mRes.rFontVendorMain && !mShopConfirm) {
        BirchLinkedList* rRows = nullptr;
        if (mShopSubScreen == 1) rRows = mShopStock.get();
        else if (mShopSubScreen == 2 && rInventory) rRows = rInventory->GetItemList();
        const AdventureItem* rRowItem =
            rRows ? static_cast<AdventureItem*>(rRows->GetElementBySlot(mShopCursor)) : nullptr;
        const bool tCanCompare = AnotherMayCompare(rRowItem, mShopCompared);
        const int32_t tPlatina = rInventory ? rInventory->GetPlatina() : 0;
        const bool tTooDear = mShopSubScreen == 1 && rRowItem && rRowItem->GetValue() > tPlatina;
        mRes.rFontVendorMain->DrawText(29.0f, cxHintY, 0, 1.0f, ShopHint(mShopSubScreen, tCanCompare, tTooDear).c_str());
        // A refused purchase is answered with the sums, above the foot.
        if (tTooDear && mShopRefusedTicks > 0) {
            Mix(1.0f, 0.6f, 0.5f);
            mRes.rFontVendorMain->DrawTextArgs(29.0f, cxRefusalY, 0, 1.0f, "Not enough Platina: %s costs %i, you have %i.",
                                               rRowItem->GetName(), rRowItem->GetValue(), tPlatina);
            KestrelColor::ClearMixer();
        }
    }
    if (mShopStage == 3) BirchBitmap::DrawFullBlack(1.0f - tFade);
    else if (mShopStage == 4) BirchBitmap::DrawFullBlack(tFade);
}

namespace {

// One list of the page; Buy greys rows dearer than the platina, Sell shows stacks.
struct ListLook {
    bool mIsBuy;
    bool mActive;
    float mBright;
};

} // namespace

// How many rows of the stock sell the named item once each; 0 when it is on sale without end.
static int LimitedCount(BirchLinkedList* pList, const char* pName)
{
    int tCount = 0;
    for (BirchLinkedListEntry* rEntry = pList ? pList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const AdventureItem* rItem = static_cast<const AdventureItem*>(rEntry->rData);
        if (!rItem || !pName || strcmp(rItem->GetName(), pName)) continue;
        if (rEntry->rName && !strcasecmp(rEntry->rName, "UNLIMITED")) return 0;
        tCount++;
    }
    return tCount;
}

static void RenderShopList(AdventureMenu& rMenu, const AdventureMenuResources& rRes, BirchLinkedList* pList,
                           const ListLook& pLook, int pCursor, int pFirstRow, bool pConfirm)
{
    const float b = pLook.mBright;
    AdventureInventory* rInventory = adventure_menu::Inventory();
    const int32_t tPlatina = rInventory ? rInventory->GetPlatina() : 0;
    Mix(b, b, b);
    if (rRes.rFontEquipHeader) {
        rRes.rFontEquipHeader->DrawText(30.0f, 124.0f, 0, 1.0f, "Name");
        rRes.rFontEquipHeader->DrawText(470.0f, 124.0f, 0, 1.0f, "Cost");
        rRes.rFontEquipHeader->DrawText(555.0f, 124.0f, 0, 1.0f, "Gems");
    }
    const int tRows = pList ? pList->GetListSize() : 0;
    const int tFirst = pFirstRow < 0 ? 0 : pFirstRow;
    AdventureItem* rCursorItem = nullptr;
    for (int i = tFirst; i < tRows && i < tFirst + AdventureMenu::cxShopRows; i++) {
        AdventureItem* rItem = static_cast<AdventureItem*>(pList->GetElementBySlot(i));
        if (!rItem) continue;
        const float tY = cxRowTop + cxRowHeight * static_cast<float>(i - tFirst);
        if (i % 2 == 1) {
            BirchBitmap::DrawRectFill(15.0f, tY, 728.0f, tY + cxRowHeight, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f));
        }
        const bool tHighlighted = pLook.mActive && i == pCursor;
        if (tHighlighted) {
            rCursorItem = rItem;
            rMenu.RenderItemDescription(rItem);
            rMenu.RenderShopBuyProperties(rItem, rMenu.GetShopComparedMember(), b);
        }
        Mix(b, b, b);
        if (rItem->GetIconImage()) rItem->GetIconImage()->Draw(30.0f, tY);
        if (tHighlighted) Mix(1.0f, 0.0f, 0.0f);
        else if (pLook.mIsBuy && rItem->GetValue() > tPlatina) Mix(0.5f * b, 0.5f * b, 0.5f * b);
        else Mix(b, b, b);
        BirchFont* rMain = rRes.rFontEquipMain;
        // A row sold once leaves the list when bought: after a dash, as one line with the
        // name ("Sapphire - last one"), it says how many of its kind are left, in the name's
        // colour and without brackets, whose one-pixel curves (like a dimmer colour's edges)
        // break up in a window smaller than the canvas.
        if (pLook.mIsBuy && rMain) {
            const int tLeft = LimitedCount(pList, rItem->GetName());
            if (tLeft > 0) {
                char tLine[128];
                if (tLeft == 1) snprintf(tLine, sizeof(tLine), "%s - last one", rItem->GetName());
                else snprintf(tLine, sizeof(tLine), "%s - %i left", rItem->GetName(), tLeft);
                rMain->DrawText(84.0f, tY, 0, 1.0f, tLine);
            } else {
                rMain->DrawText(84.0f, tY, 0, 1.0f, rItem->GetName());
            }
        } else if (rMain) {
            rMain->DrawText(84.0f, tY, 0, 1.0f, rItem->GetName());
        }
        // A stack's count stands a space clear of the name, in the name's own face and a
        // light green that reads on the page's navy at either brightness.
        if (!pLook.mIsBuy && rItem->IsStackable() && rItem->GetStackSize() > 1 && rMain) {
            const float tW = rMain->GetTextWidth(rItem->GetName());
            Mix(0.55f * b, b, 0.55f * b);
            rMain->DrawTextArgs(84.0f + tW + cxStackGap, tY, 0, 1.0f, "x%i", rItem->GetStackSize());
            Mix(b, b, b);
        }
        if (rMain) rMain->DrawTextArgs(542.0f, tY, cxFontRightAlign, 1.0f, "%i", rItem->GetValue());
        Mix(b, b, b);
        for (int k = 0; k < rItem->GetGemSlots(); k++) {
            if (rRes.rVendor[cxGemSlot]) rRes.rVendor[cxGemSlot]->Draw(555.0f + 23.0f * k, tY);
        }
    }
    KestrelColor::ClearMixer();

    if (tRows > AdventureMenu::cxShopRows) {
        const float tTop = 158.0f + 366.0f * static_cast<float>(tFirst) / static_cast<float>(tRows);
        const float tBot = 158.0f + 366.0f * static_cast<float>(tFirst + AdventureMenu::cxShopRows) / static_cast<float>(tRows);
        adventure_menu::DrawScrollThumb(rRes.rVendor[cxScrollFront], 699.0f, tTop, tBot, rRes.rScrollbarFront);
        if (rRes.rVendor[cxScrollBack]) rRes.rVendor[cxScrollBack]->Draw(0.0f, 0.0f);
    }

    if (!pConfirm || !rCursorItem) return;
    BirchBitmap::DrawFullBlack(0.75f);
    if (rRes.rVendor[cxConfirm]) rRes.rVendor[cxConfirm]->Draw(0.0f, 0.0f);
    BirchFont* rHeader = rRes.rFontVendorHeader;
    if (rHeader) {
        char tLine[256];
        snprintf(tLine, sizeof(tLine), pLook.mIsBuy ? "Purchase %s for %i Platina?" : "Sell %s for %i Platina?",
                 rCursorItem->GetName(), rCursorItem->GetValue());
        if (rHeader->GetTextWidth(tLine) < 500.0f) {
            rHeader->DrawText(683.0f, 210.0f, cxFontCenterX, 1.0f, tLine);
        } else {
            rHeader->DrawTextArgs(683.0f, 210.0f, cxFontCenterX, 1.0f, pLook.mIsBuy ? "Purchase %s" : "Sell %s",
                                  rCursorItem->GetName());
            rHeader->DrawTextArgs(683.0f, 245.0f, cxFontCenterX, 1.0f,
                                  "for %i Platina?", rCursorItem->GetValue());
        }
    }
    if (rRes.rFontVendorMain) {
        rRes.rFontVendorMain->DrawText(683.0f, 345.0f, cxFontCenterX, 1.0f, "Z to confirm");
        rRes.rFontVendorMain->DrawText(683.0f, 365.0f, cxFontCenterX, 1.0f, "X to cancel");
    }
}

void AdventureMenu::RenderShopBuy(bool pActive, float pBrightness)
{
    RenderShopList(*this, mRes, mShopStock.get(), { true, pActive, pBrightness }, mShopCursor, mShopFirstRow,
                   pActive && mShopConfirm);
}

void AdventureMenu::RenderShopSell(bool pActive, float pBrightness)
{
    AdventureInventory* rInventory = adventure_menu::Inventory();
    RenderShopList(*this, mRes, rInventory ? rInventory->GetItemList() : nullptr, { false, pActive, pBrightness },
                   mShopCursor, mShopFirstRow, pActive && mShopConfirm);
}

void AdventureMenu::RenderShopBuyProperties(AdventureItem* pItem, int pComparedMember, float)
{
    if (!pItem) return;
    KestrelColor::ClearMixer();
    AdventureInventory* rInventory = adventure_menu::Inventory();
    BirchFont* rMain = mRes.rFontEquipMain;
    BirchFont* rSmall = mRes.rFontStatusSmall;
    if (rMain) {
        rMain->DrawTextArgs(761.0f, 130.0f, 0, 1.0f, "You have: %i", rInventory ? rInventory->GetCountOf(pItem->GetName()) : 0);
        rMain->DrawTextArgs(761.0f, 150.0f, 0, 1.0f, "Type: %s", pItem->GetItemTypeString() ? pItem->GetItemTypeString() : "");
    }
    const int tKind = pItem->GetEquipSlot();
    if (tKind == 0) return;
    // Offered only where Left and Right hand the comparison to someone else.
    if (rSmall && AnotherMayCompare(pItem, pComparedMember)) rSmall->DrawText(755.0f, 306.0f, 0, 1.0f, "<- -> Change Character");

    AdventureCombatUI* rCombat = adventure_menu::Combat();
    // The faces alone leave the player guessing whether a grey one means "not this
    // member": the line names who may use the item, or says all of them may.
    if (rMain) {
        std::string tWho;
        int tMembers = 0;
        int tMay = 0;
        for (int p = 0; p < 4 && rCombat; p++) {
            AdventureCombatEntity* rMember = rCombat->GetPartyMember(p);
            if (!rMember) continue;
            tMembers++;
            if (!pItem->IsEquippableBy(rMember->GetName())) continue;
            tMay++;
            if (!tWho.empty()) tWho += ", ";
            tWho += rMember->GetDisplayName() ? rMember->GetDisplayName() : "";
        }
        if (tMay == 0) tWho = "None";
        else if (tMay == tMembers && tMembers > 1) tWho = "All";
        rMain->DrawTextArgs(761.0f, 170.0f, 0, 1.0f, "Usable: %s", tWho.c_str());
    }
    AdventureCombatEntity* rCompared = nullptr;
    for (int p = 0; p < 4 && rCombat; p++) {
        AdventureCombatEntity* rMember = rCombat->GetPartyMember(p);
        if (!rMember) continue;
        const float tX = 735.0f + 50.0f * static_cast<float>(p);
        const bool tMay = pItem->IsEquippableBy(rMember->GetName());
        BirchBitmap* rSprite = rMember->GetVendorSprite(tMay ? (mShopAnimTick / 32) % 4 : 0);
        if (!tMay) KestrelColor::cxGrey.SetAsMixer();
        if (rSprite) rSprite->DrawScaled(tX, 190.0f, 3.0f, 3.0f);
        KestrelColor::ClearMixer();
        if (p == pComparedMember) {
            if (mRes.rVendor[cxCompareCursor]) mRes.rVendor[cxCompareCursor]->Draw(tX + 32.0f, 289.0f);
            if (tMay) rCompared = rMember;
        }
    }

    // The panel's own words are in the main font; only the items' name lines are small.
    if (rMain) rMain->DrawText(1147.0f, 123.0f, cxFontCenterX, 1.0f, "Comparison");
    for (int k = 0; k < cxStatCodes; k++) {
        if (mRes.rStatIcons[k]) mRes.rStatIcons[k]->Draw(960.0f, 180.0f + 20.0f * k);
        // The icons' letters are too small to read: each stat's name is written beside it.
        const char* rMeaning = adventure_menu::StatMarkMeaning(k);
        if (!rMeaning) rMeaning = adventure_menu::StatShortName(k);
        if (rMeaning && rSmall) rSmall->DrawText(984.0f, 180.0f + 20.0f * k, 0, 1.0f, rMeaning);
    }
    if (pItem->GetIconImage()) pItem->GetIconImage()->Draw(987.0f, 153.0f);
    DrawNameLines(rSmall, pItem, 1047.0f);

    // What the compared member wears in the slots the item would take.
    AdventureItem* rFirst = nullptr;
    AdventureItem* rSecond = nullptr;
    int tColumns = 0;
    if (rCompared) {
        switch (tKind) {
        case 1: rFirst = rCompared->GetWeapon(); tColumns = 1; break;
        case 2: rFirst = rCompared->GetArmor(); tColumns = 1; break;
        case 3: rFirst = rCompared->GetAccessoryA(); rSecond = rCompared->GetAccessoryB(); tColumns = 2; break;
        case 4: rFirst = rCompared->GetItemA(); rSecond = rCompared->GetItemB(); tColumns = 2; break;
        default: break;
        }
    }
    if (tColumns >= 1 && rSmall && rMain) {
        if (rFirst) {
            if (rFirst->GetIconImage()) rFirst->GetIconImage()->Draw(1107.0f, 153.0f);
            DrawNameLines(rSmall, rFirst, 1167.0f);
        } else if (tColumns == 1) {
            rMain->DrawText(1167.0f, 160.0f, cxFontCenterX, 1.0f, "(Unequipped)");
        } else {
            rMain->DrawText(1167.0f, 160.0f, 0, 1.0f, "(None)");
        }
    }
    if (tColumns == 2 && rSmall && rMain) {
        if (rSecond) {
            if (rSecond->GetIconImage()) rSecond->GetIconImage()->Draw(1227.0f, 153.0f);
            DrawNameLines(rSmall, rSecond, 1287.0f);
        } else {
            rMain->DrawText(1287.0f, 160.0f, 0, 1.0f, "(None)");
        }
    }
    if (!rSmall) return;

    // One compared item: the one that fills its slot, or the first when both are empty.
    const int tCompared = (rFirst ? 1 : 0) + (rSecond ? 1 : 0);
    bool tArrowShown = false;
    for (int k = 0; k < cxStatCodes; k++) {
        const float tY = 180.0f + 20.0f * static_cast<float>(k);
        const int32_t tMine = pItem->GetPropertyByInventoryHeaders(k, true);
        const int32_t tA = rFirst ? rFirst->GetPropertyByInventoryHeaders(k, true) : 0;
        const int32_t tB = rSecond ? rSecond->GetPropertyByInventoryHeaders(k, true) : 0;
        if (tCompared == 0) {
            if (tMine != 0) rSmall->DrawTextArgs(1047.0f, tY, cxFontCenterX, 1.0f, "%i", tMine);
        } else if (tCompared == 1) {
            const int32_t tOther = rFirst ? tA : tB;
            if (tMine == 0 && tOther == 0) continue;
            if (tMine > tOther) Mix(0.0f, 1.0f, 0.0f);
            else if (tMine < tOther) Mix(1.0f, 0.0f, 0.0f);
            rSmall->DrawTextArgs(1047.0f, tY, cxFontCenterX, 1.0f, "%i", tMine);
            KestrelColor::ClearMixer();
            rSmall->DrawText(1097.0f, tY, 0, 1.0f, "<-");
            tArrowShown = true;
            rSmall->DrawTextArgs(rFirst ? 1167.0f : 1287.0f, tY, cxFontCenterX, 1.0f, "%i", tOther);
        } else {
            if (tMine == 0 && tA == 0 && tB == 0) continue;
            rSmall->DrawTextArgs(1047.0f, tY, cxFontCenterX, 1.0f, "%i", tMine);
            rSmall->DrawText(1097.0f, tY, 0, 1.0f, "<-");
            tArrowShown = true;
            rSmall->DrawTextArgs(1167.0f, tY, cxFontCenterX, 1.0f, "%i", tA);
            rSmall->DrawTextArgs(1287.0f, tY, cxFontCenterX, 1.0f, "%i", tB);
        }
    }
    KestrelColor::ClearMixer();
    // The arrow between a figure of the item and the worn one's is named under the marks.
    if (tArrowShown) {
        const float tY = 180.0f + 20.0f * static_cast<float>(cxStatCodes);
        rSmall->DrawText(960.0f, tY, 0, 1.0f, "<-");
        rSmall->DrawText(984.0f, tY, 0, 1.0f, "Replaces worn");
    }
}
