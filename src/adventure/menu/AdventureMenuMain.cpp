// The pause menu's main screen: seven entries that open the other screens, and a
// status board of platina, crafting materials, catalysts and the party's panels.
#include "adventure/combat/AdventureCombatEntity.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/Global.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <string>

using namespace adventure_menu;

namespace {
// The party panel art stands at x 586; the first panel is drawn from x 300.
constexpr float cxFirstPartyPanelShift = -286.0f;
// The card's level, centred between the card's left edge and its health bar.
constexpr float cxLevelCentreX = 617.0f;
// Each member's card stands this far right of the one before.
constexpr float cxPartyPanelPitch = 192.0f;

constexpr int cxMainEntries = 7;
const char* const cxMainLabels[cxMainEntries] = {
    "Inventory", "Equipment", "Doctor Bag", "Status", "Map", "Options", "End Game",
};
constexpr int cxEntryMap = 4;
// The main screen's note stands right of the selected button, level with its label.
constexpr float cxMainNoteLeft = 200.0f;
constexpr float cxMainNoteRowTop = 33.0f;
constexpr float cxMainButtonPitch = 67.0f;
// The version text's right edge and top, inside the 70-pixel title bar.
constexpr float cxVersionRight = 1346.0f;
constexpr float cxVersionTop = 29.0f;

} // namespace

void AdventureMenu::SetToMainMenu()
{
    mCurrentMode = cxModeMain;
    mCursor = 0;
    mMainCardCursor = -1;
    mMainNote.clear();
}

bool AdventureMenu::IsMapAvailable() const
{
    return rMapImage || !mMapLayers.empty();
}

void AdventureMenu::SetToStatusMenu(int pMember)
{
    AdventureCombatUI* rCombat = Combat();
    mStatusMemberIndex = rCombat && rCombat->GetPartyMember(pMember) ? pMember : 0;
    AdventureCombatEntity* rShown = rCombat ? rCombat->GetPartyMember(mStatusMemberIndex) : nullptr;
    mAbilityCount = rShown ? ComputeAbilityCursorMax(rShown->GetActionList()) : 0;
    mCurrentMode = cxModeStatus;
}

int AdventureMenu::MainCardAt(float pX, float pY) const
{
    // The cards stand side by side in party order, each covering its backing's box.
    const BirchBitmap* rBack = mRes.rPortraitBack;
    AdventureCombatUI* rCombat = Combat();
    if (!mImagesReady || !rBack || !rCombat) return -1;
    const float tTop = static_cast<float>(rBack->GetYOffset());
    if (pY < tTop || pY >= tTop + rBack->GetHeight()) return -1;
    for (int i = 0; i < 4 && rCombat->GetPartyMember(i); i++) {
        const float tLeft = static_cast<float>(rBack->GetXOffset()) + cxFirstPartyPanelShift + cxPartyPanelPitch * i;
        if (pX >= tLeft && pX < tLeft + rBack->GetWidth()) return i;
    }
    return -1;
}

int AdventureMenu::MainEntryAt(float pX, float pY) const
{
    // Each button is drawn 67 pixels below the last, slid right while highlighted.
    const BirchBitmap* rButton = mRes.rBtnBase;
    if (!mImagesReady || !rButton) return -1;
    const float tHeight = std::min(static_cast<float>(rButton->GetHeight()), cxMainButtonPitch);
    for (int i = 0; i < cxMainEntries; i++) {
        const bool tSlidOut = mCursor == i && mMainCardCursor < 0;
        const float tLeft = static_cast<float>(rButton->GetXOffset()) + (tSlidOut ? 0.0f : -31.0f);
        const float tTop = static_cast<float>(rButton->GetYOffset()) + cxMainButtonPitch * static_cast<float>(i);
        if (pX >= tLeft && pX < tLeft + rButton->GetWidth() && pY >= tTop && pY < tTop + tHeight) return i;
    }
    return -1;
}

void AdventureMenu::UpdateMainMenu()
{
    if (Pressed("Up") && mCursor >= 1) {
        mCursor--;
        mMainCardCursor = -1;
        mMainNote.clear();
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Down") && mCursor < cxMainEntries - 1) {
        mCursor++;
        mMainCardCursor = -1;
        mMainNote.clear();
        PlaySound("Menu|ChangeHighlight");
    }
    // The party cards stand right of the buttons, side by side: "Right" steps from the
    // buttons onto the first card and along the cards, "Left" back along them and off the
    // first card to the buttons.
    AdventureCombatUI* rParty = Combat();
    if (Pressed("Right") && rParty && rParty->GetPartyMember(mMainCardCursor + 1)) {
        mMainCardCursor++;
        mMainNote.clear();
        PlaySound("Menu|ChangeHighlight");
    } else if (Pressed("Left") && mMainCardCursor >= 0) {
        mMainCardCursor--;
        PlaySound("Menu|ChangeHighlight");
    }

    // A click on a button highlights its entry, a click on the highlighted one chooses it.
    // The party cards answer the same way: a card takes the highlight from the buttons and
    // choosing it opens that member's status, the page the keys reach through "Status".
    bool tClickChooses = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    const bool tClick = Clicked(tClickX, tClickY);
    const int tClicked = tClick ? MainEntryAt(tClickX, tClickY) : -1;
    const int tCard = tClick && tClicked < 0 ? MainCardAt(tClickX, tClickY) : -1;
    if (tClicked >= 0 && tClicked == mCursor && mMainCardCursor < 0) {
        tClickChooses = true;
    } else if (tClicked >= 0) {
        mCursor = tClicked;
        mMainCardCursor = -1;
        mMainNote.clear();
        PlaySound("Menu|ChangeHighlight");
    } else if (tCard >= 0 && tCard == mMainCardCursor) {
        tClickChooses = true;
    } else if (tCard >= 0) {
        mMainCardCursor = tCard;
        mMainNote.clear();
        PlaySound("Menu|ChangeHighlight");
    }

    if ((Pressed("Activate") || tClickChooses) && mMainCardCursor >= 0) {
        mStartedHidingThisTick = true;
        const int tMember = mMainCardCursor;
        mMainCardCursor = -1;
        AdventureCombatUI* rCombat = Combat();
        if (!rCombat || !rCombat->GetPartyMember(tMember)) return;
        SetToStatusMenu(tMember);
        PlaySound("Menu|Select");
        return;
    }
    if (Pressed("Activate") || tClickChooses) {
        // The entry acts, and no later screen of this tick may take the same press.
        mStartedHidingThisTick = true;
        switch (mCursor) {
        case 0: SetToItemsMenu(); break;
        case 1: SetToEquipMenu(); break;
        case 2: SetToHealMode(); break;
        case 3: {
            AdventureCombatUI* rCombat = Combat();
            if (!rCombat || rCombat->GetPartyCount() == 0 || !rCombat->GetPartyMember(0)) return;
            SetToStatusMenu();
            break;
        }
        case cxEntryMap:
            if (!IsMapAvailable()) {
                mMainNote = "There is no map of this place.";
                PlaySound("Menu|Failed");
                return;
            }
            InitializeMapMode();
            break;
        case 5: SetToOptionsMode(); break;
        case 6: SetToQuitMenu(); break;
        default: return;
        }
        PlaySound("Menu|Select");
        return;
    }

    if (Pressed("Cancel")) {
        Hide();
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::RenderMainMenu()
{
    if (!mImagesReady) return;
    const AdventureMenuResources& r = mRes;
    const float c = static_cast<float>(r.rFontMainline->GetTextHeight() + 2);

    r.rFooter->Draw(0.0f, 0.0f);
    r.rHeader->Draw(0.0f, 0.0f);
    r.rInventoryBacks->Draw(0.0f, 0.0f);
    r.rInventoryBanners->Draw(0.0f, 0.0f);
    r.rPlatinaBanner->Draw(0.0f, 0.0f);

    r.rFontHeader->DrawText(683.0f, 37.0f, cxFontCenterX | cxFontCenterY, 1.0f, "Menu");
    AdventureInventory* rInventory = Inventory();
    const int tPlatina = rInventory ? rInventory->GetPlatina() : 0;
    r.rFontHeader->DrawTextArgs(static_cast<float>(r.rPlatinaText->GetXOffset()),
                                static_cast<float>(r.rPlatinaText->GetYOffset()), 0, 1.0f, "Platina: %i", tPlatina);

    // Crafting materials.
    static const char* const cxMaterialLabels[6] = { "Powder", "Flakes", "Shards", "Pieces", "Chunks", "Ore" };
    r.rFontHeader->DrawText(1251.0f, 104.0f, cxFontCenterX | cxFontCenterY, 1.0f, "Adamantite");
    for (int i = 0; i < 6; i++) {
        const float tY = 150.0f + c * i;
        r.rMaterials[i]->Draw(1146.0f, tY + 3.0f);
        r.rFontMainline->DrawText(1166.0f, tY, 0, 1.0f, cxMaterialLabels[i]);
        r.rFontMainline->DrawTextArgs(1356.0f, tY, cxFontRightAlign, 1.0f, "%3i",
                                      rInventory ? rInventory->GetCraftingCount(i) : 0);
    }

    // Catalysts: accuracy is listed above evade.
    static const struct { const char* mLabel; int mType; const char* mBonus; } cxCatalystRows[6] = {
        { "HP:", 0, "+%i HP" },   { "Atk:", 1, "+%i Atk" }, { "Ini:", 2, "+%i Ini" },
        { "Acc:", 4, "+%i Acc" }, { "Evd:", 3, "+%i Evd" }, { "Mov:", 5, "+%i Mov" },
    };
    r.rFontHeader->DrawText(1251.0f, 377.0f, cxFontCenterX | cxFontCenterY, 1.0f, "Catalysts");
    int tCollected = 0;
    for (int i = 0; i < 6; i++) {
        const float tY = 420.0f + c * i;
        const int tCount = rInventory ? rInventory->GetCatalystCount(cxCatalystRows[i].mType) : 0;
        const int tBonus = rInventory ? rInventory->ComputeCatalystBonus(cxCatalystRows[i].mType) : 0;
        // Counts come from scripts; six near the int limit must not overflow the total.
        tCollected = script_numbers::ClampedSum(tCollected, tCount);
        r.rFontMainline->DrawText(1146.0f, tY, 0, 1.0f, cxCatalystRows[i].mLabel);
        r.rFontMainline->DrawTextArgs(1216.0f, tY, cxFontRightAlign, 1.0f, "%i", tCount);
        if (tBonus > 0) r.rFontMainline->DrawTextArgs(1280.0f, tY, 0, 1.0f, cxCatalystRows[i].mBonus, tBonus);
    }
    r.rFontMainline->DrawTextArgs(1146.0f, 420.0f + 7.0f * c, 0, 1.0f, "Collected: %i / %i", tCollected,
                                  xCatalystTotal);

    for (int i = 0; i < cxMainEntries; i++) {
        const bool tSelected = mCursor == i && mMainCardCursor < 0;
        RenderMainMenuButton(r.rBtnBase, r.rFontHeader, i, tSelected, i == cxEntryMap && !IsMapAvailable(), cxMainLabels[i]);
    }
    // Why the entry did nothing, beside its button on a dark plate: the field shows
    // through the middle of this screen.
    if (!mMainNote.empty() && mMainCardCursor < 0) {
        const float tW = static_cast<float>(r.rFontMainline->GetTextWidth(mMainNote.c_str()));
        const float tH = static_cast<float>(r.rFontMainline->GetTextHeight());
        const float tY = cxMainNoteRowTop + cxMainButtonPitch * static_cast<float>(mCursor);
        BirchBitmap::DrawRectFill(cxMainNoteLeft - 8.0f, tY - 6.0f, cxMainNoteLeft + tW + 8.0f, tY + tH + 6.0f,
                                  KestrelColor::MapRGBAF(0.0f, 0.0f, 0.1f, 0.85f));
        r.rFontMainline->DrawText(cxMainNoteLeft, tY, 0, 1.0f, mMainNote.c_str());
    }

    // Party panels, side by side whichever slots the members occupy, between the money
    // bar and the inventory column so that no entry or bar lies under them.
    AdventureCombatUI* rCombat = Combat();
    float G = cxFirstPartyPanelShift;
    glClear(GL_STENCIL_BUFFER_BIT);
    for (int i = 0; i < 4 && rCombat; i++) {
        AdventureCombatEntity* rMember = rCombat->GetPartyMember(i);
        if (!rMember) continue;
        r.rPortraitBack->Draw(G, 0.0f);
        r.rComboBar->Draw(G, 0.0f);

        float tX5 = 0.0f;
        float tY5 = 0.0f;
        rMember->GetUIRenderPosition(5, tX5, tY5);
        const float tPX = G + tX5;
        const float tPY = tY5 - 45.0f;
        BeginStencilMasks();
        WriteStencilMask(r.rPortraitMask, G, 0.0f, i + 1);
        WriteStencilMask(rMember->GetCountermask(), tPX, tPY, 0);
        BeginStencilDrawing(i + 1);
        DrawFieldPortrait(rMember->GetFieldPortrait(), tPX, tPY);
        EndStencil();

        r.rNameBar->Draw(G, 0.0f);
        r.rFontHeader->DrawTextArgs(670.0f + G, 692.0f, cxFontCenterX | cxFontCenterY, 1.0f, "%s",
                                    rMember->GetDisplayName() ? rMember->GetDisplayName() : "");
        r.rHealthBarBack->Draw(G, 0.0f);
        const float tFraction = rMember->GetHealthMax() > 0
                                    ? static_cast<float>(rMember->GetHealth()) / static_cast<float>(rMember->GetHealthMax())
                                    : 0.0f;
        if (tFraction > 0.0f) {
            glTranslatef(G, 0.0f, 0.0f);
            BirchBitmap::DrawHorizontalPercent(r.rHealthBarFill, tFraction);
            glTranslatef(-G, 0.0f, 0.0f);
        }
        r.rHealthBarFrame->Draw(G, 0.0f);
        r.rFontMainline->DrawTextArgs(672.0f + G, 749.0f, cxFontCenterX | cxFontCenterY, 1.0f, "%i / %i",
                                      rMember->GetHealth(), rMember->GetHealthMax());
        // The level, labelled, left of the health bar in a face small enough to fit there.
        r.rFontEquipMain->DrawTextArgs(cxLevelCentreX + G, 721.0f, cxFontCenterX | cxFontCenterY, 1.0f, "Lv %i",
                                       rMember->GetLevel() + 1);
        // The highlighted card wears a bright frame along its backing's edges.
        if (i == mMainCardCursor) {
            const float tLeft = static_cast<float>(r.rPortraitBack->GetXOffset()) + G;
            const float tTop = static_cast<float>(r.rPortraitBack->GetYOffset());
            BirchBitmap::DrawRect(tLeft + 2.0f, tTop + 2.0f, tLeft + r.rPortraitBack->GetWidth() - 2.0f,
                                  tTop + r.rPortraitBack->GetHeight() - 2.0f, KestrelColor::MapRGBAF(1.0f, 0.85f, 0.2f, 1.0f),
                                  4.0f);
            glLineWidth(1.0f);
        }
        G += cxPartyPanelPitch;
    }

    // The footer's left end, under the money bar and left of the cards, names the keys
    // that work this screen; other screens that draw this one beneath them have their own.
    if (mCurrentMode == cxModeMain) {
        const std::string tChoose = std::string(ControlManager::KeyLabel("Up")) + " / " + ControlManager::KeyLabel("Down") + ": choose";
        const std::string tCards = std::string(ControlManager::KeyLabel("Left")) + " / " + ControlManager::KeyLabel("Right") + ": party cards";
        const std::string tOpen = std::string(ControlManager::KeyLabel("Activate")) + ": open    " +
                                  ControlManager::KeyLabel("Cancel") + ": close";
        DrawKeyHint(r.rFontCampfireMain, { tChoose, tCards, tOpen });
    }

    if (mCurrentMode == cxModeQuit) RenderQuitMenu();

    // "Inventory" holds the top-left corner and the footer holds the bottom edge, so the
    // version text stands in the title bar's empty right end, clear of its frame.
    if (BirchFont* rStampFont = Global::Shared()->gBitmapFont) {
        rStampFont->DrawText(cxVersionRight, cxVersionTop, cxFontRightAlign, 1.0f, Global::Shared()->gVersionText);
    }
}

void RenderMainMenuButton(BirchBitmap* pBitmap, BirchFont* pFont, int pIndex, bool pSelected, bool pGreyed,
                          const char* pText)
{
    if (!pBitmap || !pFont || !pText) return;
    if (pGreyed) glColor4f(0.5f, 0.5f, 0.5f, 1.0f);

    const float w = static_cast<float>(pFont->GetTextWidth(pText));
    float tSqueeze = 1.0f;
    float tX = 138.0f - w;
    if (w > 137.0f) {
        tSqueeze = 137.0f / w;
        tX = 2.0f;
    }
    const float tSlide = pSelected ? 31.0f : 0.0f;
    pBitmap->Draw(tSlide - 31.0f, 67.0f * pIndex);

    glTranslatef(tX + tSlide, 31.0f + 67.0f * pIndex, 0.0f);
    glScalef(tSqueeze, 1.0f, 1.0f);
    pFont->DrawText(0.0f, 0.0f, 0, 1.0f, pText);
    glScalef(1.0f / tSqueeze, 1.0f, 1.0f);
    glTranslatef(-(tX + tSlide), -(31.0f + 67.0f * pIndex), 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void PrintLetters(const char* pText)
{
    if (!pText) return;
    // Straight to standard error, letter by letter, without the debug printer's indentation.
    for (const char* rLetter = pText; *rLetter != '\0'; rLetter++) fprintf(stderr, "%c", *rLetter);
}
