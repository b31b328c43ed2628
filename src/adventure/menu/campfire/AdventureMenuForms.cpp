// The campfire's forms menu: a row of party characters, then a grid of the chosen
// character's forms with a panel comparing the highlighted form's stat arrows
// against the base form's beside the character's figures now and in that form;
// choosing a form runs its script and hides the menu.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/menu/AdventureMenu.h"

#include "adventure/menu/AdventureMenuSupport.h"
#include "adventure/menu/campfire/PickerCardNames.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "core/script/ScriptNumbers.h"
#include "present/input/ControlManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

using adventure_menu::Combat;
using adventure_menu::PlaySound;
using adventure_menu::Pressed;

// The codes of the menu's stat-icon table, in its order.
const char* const cxIconCodes[AdventureMenu::cxStatCodes] = {
    "HLT", "ATP", "PRT", "ACC", "EVD", "INI", "SLS", "PRC", "STK", "BLD", "PSN", "CRD", "FLM", "FRZ",
    "SHK", "CRU", "OBS", "BNE", "TFY", "DX3", "DX2", "DX1", "NTR", "UX1", "UX2", "UX3", "RAR",
};
constexpr int cxNeutralIcon = 22;
constexpr int cxArrowIcon = 26;
// Where the character's figures end: the figure in the form inside the comparison
// panel's right edge, the figure now, where the form changes it, before the stat's icon.
constexpr float cxFigureRight = 1300.0f;
constexpr float cxFigureNowRight = 1193.0f;
constexpr int cxMirrorDown = 2;
constexpr const char* cxTakenHeading = "Damage %";
constexpr int cxImgComparison = 6, cxImgHeader = 5;

// Characters stand in one row from the centre outward; forms on a 7 x 3 grid.
constexpr int cxMemberGridWidth = 7, cxMemberGridHeight = 1;
constexpr int cxFormGridWidth = 7, cxFormGridHeight = 3;

// A card without a picture keeps the cards' usual place for one, 3 up.
constexpr float cxUsualPictureY = -3.0f;
// A highlighted card's name grows to half as large again, where its letters keep their gaps.
constexpr float cxNameGrowth = 0.5f;

void Run(const char* pPath, const char* pArgument)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua || !pPath) return;
    if (pArgument) rLua->ExecuteLuaFile(pPath, 1, "S", pArgument);
    else rLua->ExecuteLuaFile(pPath);
}

} // namespace

int AdventureMenu::GetIconIndex(const char* pCode)
{
    if (!pCode) return -1;
    for (int i = 0; i < cxStatCodes; i++) {
        if (!strncasecmp(pCode, cxIconCodes[i], 3)) return i;
    }
    return -1;
}

void AdventureMenu::SetInfoFromString(TFComparisonPack* pPack, const char* pText) const
{
    if (!pPack || !pText) return;
    const size_t tLength = strlen(pText);
    for (size_t tStart = 0; tStart < tLength; tStart += 8) {
        // The icon code must lie whole inside the text; the last separator may be missing.
        if (tStart + 7 > tLength) break;
        const int tRow = GetIconIndex(pText + tStart);
        const int tIcon = GetIconIndex(pText + tStart + 4);
        if (tRow < 0 || tIcon < 0) continue;
        pPack->rIcons[tRow] = mRes.rStatIcons[tIcon];
    }
}

// --- Registering -------------------------------------------------------------------
void AdventureMenu::RegisterFormPartyMember(const char* pName, const char* pPortraitPath)
{
    if (IsNoneText(pName) || !pPortraitPath) return;
    mFormMemberNames.emplace_back(pName);
    mFormMemberPortraits.push_back(FindImage(pPortraitPath));
    mFormMemberPictureYs.push_back(adventure_menu::PictureYUnderRing(mFormMemberPortraits.back()));
}

void AdventureMenu::RegisterBaseStats(const char* pText)
{
    SetInfoFromString(&mBaseComparisonPack, pText);
}

void AdventureMenu::RegisterForm(const char* pFormName, const char* pScriptPath, const char* pComparison,
                                 const char* pPicturePath)
{
    if (!pFormName || !pScriptPath || !pComparison || !pPicturePath) return;
    mFormScripts.emplace_back(pFormName, pScriptPath);
    mFormComparisonTexts.emplace_back(pComparison);
    mFormPictures.push_back(FindImage(pPicturePath));
    mFormPictureYs.push_back(adventure_menu::PictureYUnderRing(mFormPictures.back()));
    mFormFigures.emplace_back();
}

bool AdventureMenu::SetFormFigure(const char* pName, int32_t pValue)
{
    const int tFigure = CombatFormFigures::FigureOf(pName);
    if (mFormFigures.empty() || tFigure < 0) return false;
    mFormFigures.back().mValues[tFigure] = pValue;
    mFormFigures.back().mHas[tFigure] = true;
    return true;
}

bool AdventureMenu::SetFormResistance(int pType, float pValue)
{
    if (mFormFigures.empty() || pType < 0 || pType >= CombatFormFigures::cxResistances) return false;
    mFormFigures.back().mResistances[pType] = pValue;
    mFormFigures.back().mHasResistance[pType] = true;
    return true;
}

// --- Opening -------------------------------------------------------------------------
void AdventureMenu::ActivateFormsMenu()
{
    if (!xFormPartyResolveScript || !xFormResolveScript) return;
    mIsFormsActive = true;
    mFormsChosenMember = -1;
    mFormsMemberCursor = 0;
    mFormsFormCursor = 0;
    mFormMemberNames.clear();
    mFormMemberGrid.clear();
    mFormMemberPortraits.clear();
    mFormMemberPictureYs.clear();
    mFormGrid.clear();
    mFormScripts.clear();
    mFormComparisonTexts.clear();
    mFormPictures.clear();
    mFormPictureYs.clear();
    mFormComparisonPacks.clear();
    mFormFigures.clear();
    Run(xFormPartyResolveScript, nullptr);
    if (mFormMemberNames.empty()) {
        PlaySound("Menu|Failed");
        mIsFormsActive = false;
        return;
    }
    mFormMemberGrid = BuildIconGrid(cxMemberGridWidth, cxMemberGridHeight, 3, 1,
                                    static_cast<int>(mFormMemberNames.size()));
    mFormMemberLook = IconCardLookFor(mFormMemberNames, mFormMemberPortraits, mFormMemberPictureYs);
}

void AdventureMenu::ActivateFormsSubMenu(int pSlot)
{
    if (pSlot < 0 || pSlot >= static_cast<int>(mFormMemberGrid.size())) {
        PlaySound("Menu|Failed");
        return;
    }
    mFormGrid.clear();
    mFormScripts.clear();
    mFormComparisonTexts.clear();
    mFormPictures.clear();
    mFormPictureYs.clear();
    mFormComparisonPacks.clear();
    mFormFigures.clear();
    // The name is copied: the script may register the party again.
    const std::string tName = mFormMemberNames[static_cast<size_t>(pSlot)];
    Run(xFormResolveScript, tName.c_str());
    if (mFormScripts.empty()) {
        PlaySound("Menu|Failed");
        return;
    }
    mFormsChosenMember = pSlot;
    mFormGrid = BuildIconGrid(cxFormGridWidth, cxFormGridHeight, 3, 1, static_cast<int>(mFormScripts.size()));
    std::vector<std::string> tFormNames;
    for (const auto& rForm : mFormScripts) tFormNames.push_back(rForm.first);
    mFormLook = IconCardLookFor(tFormNames, mFormPictures, mFormPictureYs);
    PlaySound("Menu|Select");
    for (const std::string& rText : mFormComparisonTexts) {
        TFComparisonPack tPack;
        tPack.Initialize();
        SetInfoFromString(&tPack, rText.c_str());
        mFormComparisonPacks.push_back(tPack);
    }
}

// --- Ticks ---------------------------------------------------------------------------
void AdventureMenu::UpdateFormsMenu()
{
    // A hidden menu takes no input, so nothing chosen here can run twice.
    if (!mIsFormsActive || !mIsVisible) {
        if (mFormsMemberFade > 0) mFormsMemberFade--;
        if (mFormsFormFade > 0) mFormsFormFade--;
        return;
    }
    if (mFormsChosenMember != -1) {
        if (mFormsMemberFade > 0) mFormsMemberFade--;
        if (mFormsFormFade < 10) mFormsFormFade++;
        return;
    }
    if (mFormsMemberFade < 10) mFormsMemberFade++;
    if (mFormsFormFade > 0) mFormsFormFade--;
    if (mFormsMemberCursor < 0 || mFormsMemberCursor >= static_cast<int>(mFormMemberGrid.size())) mFormsMemberCursor = 0;
    if (mFormMemberGrid.empty()) {
        DeactivateFormsMenu();
        PlaySound("Menu|ChangeHighlight");
        return;
    }
    MoveGridCursor(mFormMemberGrid, mFormsMemberCursor);
    const bool tClickChooses = ClickOnGrid(mFormMemberGrid, mFormsMemberCursor, mFormsMemberFade, mFormMemberLook);
    if (Pressed("Activate") || tClickChooses) {
        ActivateFormsSubMenu(mFormsMemberCursor);
        mStartedHidingThisTick = true;
    } else if (Pressed("Cancel") && !mStartedHidingThisTick) {
        DeactivateFormsMenu();
        mStartedHidingThisTick = true;
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::UpdateFormsSubMenu()
{
    if (!mIsFormsActive || mFormsChosenMember == -1 || !mIsVisible) return;
    if (mFormsFormCursor < 0 || mFormsFormCursor >= static_cast<int>(mFormGrid.size())) mFormsFormCursor = 0;
    if (mFormGrid.empty()) {
        DeactivateFormsMenu();
        PlaySound("Menu|ChangeHighlight");
        return;
    }
    MoveGridCursor(mFormGrid, mFormsFormCursor);
    const bool tClickChooses = !mStartedHidingThisTick && ClickOnGrid(mFormGrid, mFormsFormCursor, mFormsFormFade, mFormLook);
    if ((Pressed("Activate") || tClickChooses) && !mStartedHidingThisTick) {
        // Copied: the form's script may open the menu again and empty the lists.
        const std::string tScript = mFormsFormCursor < static_cast<int>(mFormScripts.size())
                                        ? mFormScripts[static_cast<size_t>(mFormsFormCursor)].second
                                        : std::string();
        if (!tScript.empty()) Run(tScript.c_str(), nullptr);
        PlaySound("Menu|Select");
        DeactivateFormsMenu();
        Hide();
        mFormsChosenMember = -1;
        mStartedHidingThisTick = true;
    } else if (Pressed("Cancel")) {
        mFormsChosenMember = -1;
        mStartedHidingThisTick = true;
        PlaySound("Menu|ChangeHighlight");
    }
}

// --- Drawing ---------------------------------------------------------------------------
void AdventureMenu::RenderFormsMenu()
{
    // One hint under both levels, so that it does not double while the two cross-fade;
    // the keys as the player has them bound.
    const int tFade = std::max(mFormsMemberFade, mFormsFormFade);
    if (mImagesReady && tFade > 0) {
        const bool tInForms = mFormsFormFade > mFormsMemberFade;
        const std::string tKeys = std::string(ControlManager::KeyLabel("Activate")) +
                                  (tInForms ? ": take this form    " : ": their forms    ") +
                                  ControlManager::KeyLabel("Cancel") +
                                  (tInForms ? ": back to the characters" : ": back to the campfire");
        adventure_menu::DrawKeyHint(mRes.rFontCampfireMain,
                                    { tInForms ? "Arrows: choose a form" : "Arrows: choose a character", tKeys },
                                    static_cast<float>(tFade) / 10.0f);
    }
    if (!mImagesReady || mFormsMemberFade < 1) return;
    const float tAlpha = mFormsMemberFade / 10.0f;
    const float tOut = EasingFunction::QuadraticOut(static_cast<float>(mFormsMemberFade), 10.0f);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    if (mRes.rCampfire[cxImgHeader]) mRes.rCampfire[cxImgHeader]->Draw(427.0f, 45.0f);
    if (mRes.rFontCampfireHeader) mRes.rFontCampfireHeader->DrawText(683.0f, 57.0f, 8, 1.0f, "Select a Character");
    // An empty portrait leaves its frame empty; the other cells still show theirs. Each
    // portrait stands in its card as the form cards' faces do, by what it shows.
    for (size_t i = 0; i < mFormMemberGrid.size() && i < mFormMemberPortraits.size(); i++) {
        RenderIconCell(mFormMemberGrid[i], mFormMemberPortraits[i], mFormMemberPictureYs[i], tOut, tAlpha, mFormMemberLook);
    }
    for (size_t i = 0; i < mFormMemberGrid.size() && i < mFormMemberNames.size(); i++) {
        const bool tHasPortrait = i < mFormMemberPortraits.size();
        RenderIconName(mFormMemberGrid[i], mFormMemberNames[i].c_str(), tHasPortrait ? mFormMemberPortraits[i] : nullptr,
                       tHasPortrait ? mFormMemberPictureYs[i] : cxUsualPictureY, tOut, tAlpha, cxNameGrowth,
                       mFormMemberLook);
    }
    KestrelColor::ClearMixer();
}

void AdventureMenu::RenderFormsSubMenu()
{
    if (!mImagesReady || mFormsFormFade < 1) return;
    const float tAlpha = mFormsFormFade / 10.0f;
    const float tOut = EasingFunction::QuadraticOut(static_cast<float>(mFormsFormFade), 10.0f);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    if (mRes.rCampfire[cxImgHeader]) mRes.rCampfire[cxImgHeader]->Draw(427.0f, 45.0f);
    if (mRes.rFontCampfireHeader) mRes.rFontCampfireHeader->DrawText(683.0f, 57.0f, 8, 1.0f, "Select a Form");
    for (size_t i = 0; i < mFormGrid.size() && i < mFormPictures.size(); i++) {
        RenderIconCell(mFormGrid[i], mFormPictures[i], mFormPictureYs[i], tOut, tAlpha, mFormLook);
    }
    for (size_t i = 0; i < mFormGrid.size() && i < mFormScripts.size(); i++) {
        const bool tHasPicture = i < mFormPictures.size();
        RenderIconName(mFormGrid[i], mFormScripts[i].first.c_str(), tHasPicture ? mFormPictures[i] : nullptr,
                       tHasPicture ? mFormPictureYs[i] : cxUsualPictureY, tOut, tAlpha, cxNameGrowth, mFormLook);
    }

    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    const float tSlide = (1.0f - tOut) * 300.0f;
    if (mRes.rCampfire[cxImgComparison]) mRes.rCampfire[cxImgComparison]->Draw(tSlide, 0.0f);
    if (mFormsFormCursor < 0 || mFormsFormCursor >= static_cast<int>(mFormComparisonPacks.size())) {
        KestrelColor::ClearMixer();
        return;
    }
    const TFComparisonPack& rForm = mFormComparisonPacks[static_cast<size_t>(mFormsFormCursor)];
    if (mRes.rFontCampfireHeader) {
        mRes.rFontCampfireHeader->DrawText(1228.0f + tSlide, 100.0f, 8, 1.0f, "Stats");
        // The lower rows' figures are the share of each kind of blow taken, and their
        // marks point the way those figures go: the heading says what they count.
        mRes.rFontCampfireHeader->DrawText(1228.0f + tSlide, 291.0f, 8, 1.0f, cxTakenHeading);
    }
    // The chosen character's figures now and in the highlighted form:
    // where the form changes a figure, the figure now stands left of the stat's icon and
    // the form's right of the marks; a figure the form leaves stands alone on the right.
    // The form's figures come from its own table, with the character's gear, catalysts
    // and growth kept on top of them.
    const AdventureCombatUI* rCombat = Combat();
    const AdventureCombatEntity* rCharacter =
        rCombat && mFormsChosenMember >= 0 && mFormsChosenMember < static_cast<int>(mFormMemberNames.size())
            ? rCombat->GetPartyMemberS(mFormMemberNames[static_cast<size_t>(mFormsChosenMember)].c_str())
            : nullptr;
    const CombatFormFigures tNoChange;
    const CombatFormFigures& rFigures = mFormsFormCursor < static_cast<int>(mFormFigures.size())
                                            ? mFormFigures[static_cast<size_t>(mFormsFormCursor)]
                                            : tNoChange;
    const auto DrawFigure = [&](int pCode, float pY) {
        if (!rCharacter || !mRes.rFontStatusSmall) return;
        // The resistance rows' stat codes, 6 to 18, in the order of the damage types.
        static const int cxDamageTypeOfCode[13] = { 0, 1, 2, 8, 10, 11, 3, 4, 5, 6, 7, 9, 12 };
        const auto Share = [](char* pOut, size_t pSize, float pValue) {
            if (pValue == 0.0f) snprintf(pOut, pSize, "Immune");
            else snprintf(pOut, pSize, "%i", script_numbers::TruncateToInt32(100.0f * pValue));
        };
        char tNow[16], tThen[16];
        if (pCode < 6) {
            snprintf(tNow, sizeof(tNow), "%i", rCharacter->GetPropertyByInventoryHeaders(pCode, false));
            snprintf(tThen, sizeof(tThen), "%i", rCharacter->GetPropertyInForm(pCode, rFigures));
        } else if (pCode <= 18) {
            const int tType = cxDamageTypeOfCode[pCode - 6];
            Share(tNow, sizeof(tNow), rCharacter->GetResistanceTo(tType));
            Share(tThen, sizeof(tThen), rCharacter->GetResistanceInForm(tType, rFigures));
        } else {
            return;
        }
        mRes.rFontStatusSmall->DrawText(cxFigureRight + tSlide, pY, cxFontRightAlign, 1.0f, tThen);
        if (strcmp(tNow, tThen) != 0) {
            mRes.rFontStatusSmall->DrawText(cxFigureNowRight + tSlide, pY, cxFontRightAlign, 1.0f, tNow);
        }
    };
    const auto DrawRow = [&](int pCode, float pY) {
        if (pCode < 0 || pCode >= cxStatCodes) return;
        if (mRes.rStatIcons[pCode]) mRes.rStatIcons[pCode]->Draw(1196.0f + tSlide, pY);
        BirchBitmap* rBase = mBaseComparisonPack.rIcons[pCode];
        BirchBitmap* rThis = rForm.rIcons[pCode];
        DrawFigure(pCode, pY);
        if (!rBase && !rThis) return;
        // A resistance is the share of a blow taken, so a better one is a smaller figure:
        // its marks keep their colour (green better, red worse) but point the way the
        // figure goes.
        const int tFlags = pCode >= 6 ? cxMirrorDown : 0;
        BirchBitmap* rNeutral = mRes.rStatIcons[cxNeutralIcon];
        if (!rBase) {
            // Against the form worn now only the highlighted form's mark is told: the
            // figures either side already say what it changes from.
            if (rThis) rThis->Draw(1242.0f + tSlide, pY, tFlags);
            return;
        }
        BirchBitmap* rRight = rThis ? rThis : rNeutral;
        rBase->Draw(1216.0f + tSlide, pY, tFlags);
        if (mRes.rStatIcons[cxArrowIcon]) mRes.rStatIcons[cxArrowIcon]->Draw(1228.0f + tSlide, pY);
        if (rRight) rRight->Draw(1242.0f + tSlide, pY, tFlags);
    };
    for (int i = 0; i < 6; i++) DrawRow(mFormsCompareA[i], 138.0f + 21.0f * i);
    for (int i = 0; i < 13; i++) DrawRow(mFormsCompareB[i], 329.0f + 21.0f * i);
    KestrelColor::ClearMixer();
}
