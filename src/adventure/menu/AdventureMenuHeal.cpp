// The pause menu's heal screen: spends the doctor bag's charges on the whole
// party or on one member, drawn as a panel over the darkened main screen.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/RenderTextToFit.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace adventure_menu;

namespace {

// The cursor's value for what lies under a canvas point: 0 the "Heal All" button, 1..n
// the portrait buttons of the members drawn, -1 nothing.
int HealButtonAt(const AdventureMenuResources& pRes, AdventureCombatUI* pCombat, float pX, float pY)
{
    if (IsOverImage(pRes.rBagHealAllBtn, pX, pY)) return 0;
    const int tPartyCount = pCombat ? pCombat->GetPartyCount() : 0;
    for (int i = 0; i < tPartyCount && pCombat->GetPartyMember(i); i++) {
        if (IsOverImage(pRes.rBagPortraitBtn, pX - 116.0f * static_cast<float>(i), pY)) return i + 1;
    }
    return -1;
}

} // namespace

void AdventureMenu::SetToHealMode()
{
    mCurrentMode = cxModeHeal;
    mCursor = 0;
    mHealNote.clear();
}

void AdventureMenu::UpdateHealMode()
{
    AdventureCombatUI* rCombat = Combat();
    const int tPartyCount = rCombat ? rCombat->GetPartyCount() : 0;
    const bool tUp = Pressed("Up");
    const bool tDown = Pressed("Down");
    const bool tLeft = Pressed("Left");
    const bool tRight = Pressed("Right");

    const int tWasAt = mCursor;
    if (tUp && !tDown && mCursor > 0) {
        mCursor = 0;
        PlaySound("Menu|ChangeHighlight");
    }
    if (tDown && !tUp && mCursor == 0) {
        mCursor = 1;
        PlaySound("Menu|ChangeHighlight");
    }
    if (tLeft && !tRight && mCursor > 1) {
        mCursor--;
        PlaySound("Menu|ChangeHighlight");
    }
    if (tRight && !tLeft && mCursor < tPartyCount) {
        mCursor++;
        PlaySound("Menu|ChangeHighlight");
    }
    // A click on a button highlights it, a click on the highlighted one chooses it.
    float tClickX = 0.0f, tClickY = 0.0f;
    const int tClicked = Clicked(tClickX, tClickY) ? HealButtonAt(mRes, rCombat, tClickX, tClickY) : -1;
    const bool tClickChooses = tClicked >= 0 && ClickHighlightsOrChooses(mCursor, tClicked);
    // The note speaks of the button it was made on.
    if (mCursor != tWasAt) mHealNote.clear();

    if (Pressed("Activate") || tClickChooses) {
        mStartedHidingThisTick = true;
        if (!xWarpExecuteScript || !rCombat) return;
        // Those the press would heal: the whole party, or the member drawn at the cursor.
        std::vector<AdventureCombatEntity*> tPatients;
        if (mCursor == 0) {
            for (int i = 0; i < tPartyCount; i++) {
                if (AdventureCombatEntity* rMember = rCombat->GetPartyMember(i)) tPatients.push_back(rMember);
            }
        } else if (AdventureCombatEntity* rMember = rCombat->GetPartyMember(mCursor - 1)) {
            tPatients.push_back(rMember);
        }
        if (tPatients.empty()) return;
        int64_t tHealthBefore = 0;
        bool tIsHurt = false;
        for (const AdventureCombatEntity* rMember : tPatients) {
            tHealthBefore += rMember->GetHealth();
            if (rMember->GetHealth() < rMember->GetHealthMax()) tIsHurt = true;
        }
        // A press that could heal nothing says why instead of spending the turn silently.
        AdventureInventory* rInventory = Inventory();
        if (!tIsHurt) {
            const char* rName = tPatients[0]->GetDisplayName();
            mHealNote = mCursor == 0 ? "Everyone is at full health." : std::string(rName ? rName : "") + " is at full health.";
            PlaySound("Menu|Failed");
            return;
        }
        if (!rInventory || rInventory->GetDoctorBagCharges() < 1) {
            mHealNote = "The doctor bag is empty.";
            PlaySound("Menu|Failed");
            return;
        }
        if (mCursor == 0) rCombat->HealFromDoctorBag(-1);
        else rCombat->HealFromDoctorBag(rCombat->GetSlotOfPartyCharacter(tPatients[0]->GetName()));
        int64_t tHealthAfter = 0;
        for (const AdventureCombatEntity* rMember : tPatients) tHealthAfter += rMember->GetHealth();
        char tNote[64];
        snprintf(tNote, sizeof(tNote), "Restored %lld health.", static_cast<long long>(tHealthAfter - tHealthBefore));
        mHealNote = tNote;
        PlaySound("Combat|DoctorBag");
    } else if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        mCurrentMode = cxModeMain;
        mCursor = 2;
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::RenderHealMode()
{
    if (!mImagesReady) return;
    const AdventureMenuResources& r = mRes;
    const int tCursor = mCursor;
    mCursor = 2;
    RenderMainMenu();
    mCursor = tCursor;

    BirchBitmap::DrawFullBlack(0.8f);
    r.rBagMenuBack->Draw(0.0f, 0.0f);
    r.rBagMenuHeaderA->Draw(0.0f, 0.0f);
    r.rBagMenuHeaderB->Draw(0.0f, 0.0f);
    r.rFontBagHeader->DrawText(685.0f, 146.0f, cxFontCenterX | cxFontCenterY, 1.0f, "Heal");

    AdventureInventory* rInventory = Inventory();
    const int tCharges = rInventory ? rInventory->GetDoctorBagCharges() : 0;
    const int tMax = rInventory ? rInventory->GetDoctorBagChargesMax() : 0;
    float tPotency = rInventory ? rInventory->GetDoctorBagPotency() : 1.0f;
    r.rBagBarHeader->Draw(0.0f, 0.0f);
    // An empty bag with no maximum shows no fill rather than dividing by zero.
    if (tMax > 0) BirchBitmap::DrawHorizontalPercent(r.rBagBarFill, static_cast<float>(tCharges) / static_cast<float>(tMax));
    r.rBagBarFrame->Draw(0.0f, 0.0f);
    if (tPotency < 1.0f) tPotency = 1.0f;
    r.rFontBagMain->DrawTextArgs(685.0f, 373.0f, cxFontCenterX | cxFontCenterY, 1.0f, "Doctor Bag: %i / %i", tCharges,
                                 tMax);
    // A potency from a script may be any finite number; the percentage is held at the int limit.
    r.rFontBagMain->DrawTextArgs(685.0f, 443.0f, cxFontCenterX | cxFontCenterY, 1.0f, "Potency: %i%%",
                                 script_numbers::TruncateToInt32((tPotency + 0.001f) * 100.0f));

    if (mCursor != 0) glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    r.rBagHealAllBtn->Draw(0.0f, 0.0f);
    r.rFontBagHeader->DrawText(685.0f, 203.0f, cxFontCenterX | cxFontCenterY, 1.0f, "Heal All");
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    AdventureCombatUI* rCombat = Combat();
    const int tPartyCount = rCombat ? rCombat->GetPartyCount() : 0;
    for (int i = 0; i < tPartyCount; i++) {
        AdventureCombatEntity* rMember = rCombat->GetPartyMember(i);
        if (!rMember) break;
        const float X = 116.0f * i;
        if (mCursor != 0 && mCursor != i + 1) glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        r.rBagPortraitBtn->Draw(X, 0.0f);

        // Stencil values 6-9 leave the main screen's clip values 1-4 alone.
        BeginStencilMasks();
        WriteStencilMask(r.rBagPortraitMask, X, 0.0f, i + 6);
        if (rMember->GetFieldPortrait()) {
            float tX = 0.0f;
            float tY = 0.0f;
            rMember->GetUIRenderPosition(6, tX, tY);
            glPushMatrix();
            glTranslatef(tX + X, tY, 0.0f);
            glScalef(0.5f, 0.5f, 1.0f);
            WriteStencilMask(rMember->GetCountermask(), 0.0f, 0.0f, 0);
            BeginStencilDrawing(i + 6);
            DrawFieldPortrait(rMember->GetFieldPortrait(), 0.0f, 0.0f);
            glPopMatrix();
        }
        EndStencil();
        RenderTextToFit(r.rFontBagMain, 515.0f + X, 332.0f, 77.0f, "%i / %i", rMember->GetHealth(),
                        rMember->GetHealthMax());
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // What the last press did, in the panel's free space under the potency.
    if (!mHealNote.empty()) {
        r.rFontBagHeader->DrawText(685.0f, 520.0f, cxFontCenterX | cxFontCenterY, 1.0f, mHealNote.c_str());
    }
    // What each key does here, with the keys as the player has them bound, left of the
    // panel where the main screen's own hint stood.
    const std::string tKeys = std::string(ControlManager::KeyLabel("Activate")) + ": heal    " +
                              ControlManager::KeyLabel("Cancel") + ": back";
    DrawKeyHint(r.rFontCampfireMain, { "Arrows: choose who to heal", tKeys });
}
