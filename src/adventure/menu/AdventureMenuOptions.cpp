// The pause menu's options screen: volumes, combat and dialogue settings, the light
// boost and the controls rebinding, applied at once and put back by "Cancel".
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/math/KestrelColor.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "present/images/BirchBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace adventure_menu;

namespace {

enum OptionsImage { cxBars, cxConfirmButtons, cxHeader, cxMenuBack, cxMenuInsert, cxSliderButtons, cxSliders,
                    cxTextBoxes };

constexpr int cxRowRebind = 8;
constexpr int cxRowOkay = 9;
constexpr int cxRowDefaults = 10;
constexpr float cxStep = 0.05f;
// The centre of a slider's value, between the end of the knob's travel and the panel's edge.
constexpr float cxSliderValueX = 897.0f;
// A slider's track runs under the knob's whole travel: the knob, 14 wide, stands at
// 709 + 145 x value, so a value lies under the knob's middle.
constexpr float cxTrackLeft = 709.0f;
constexpr float cxTrackTravel = 145.0f;
constexpr float cxKnobWidth = 14.0f;
constexpr float cxKnobHeight = 22.0f;
// A row's band, and the two buttons under the rows.
constexpr float cxRowLeft = 440.0f, cxRowRight = 926.0f;
constexpr float cxButtonTop = 636.0f, cxButtonBottom = 676.0f;
constexpr float cxOkayLeft = 426.0f, cxDefaultsLeft = 692.0f, cxButtonWidth = 200.0f;

struct OptionRow { const char* mLabel; float mLabelY; float mKnobY; };
const OptionRow cxRows[9] = {
    { "Music Volume", 236.0f, 232.0f },          { "Sound Volume", 277.0f, 273.0f },
    { "Auto-use Doctor Bag", 319.0f, 0.0f },     { "Auto-hasten Dialogue", 364.0f, 0.0f },
    { "Left-sided Turn Order", 406.0f, 0.0f },   { "Tourist Mode", 446.0f, 0.0f },
    { "Ambient Light Boost", 489.0f, 486.0f },   { "Combat Memory Cursor", 532.0f, 0.0f },
    { "Rebind Controls", 574.0f, 0.0f },
};

// What each entry does, said under the highlighted one's name (rows 0..8, then "Okay"
// and "Defaults"); each stands in lines short enough for the column left of the panel.
const std::vector<std::string> cxDescriptions[11] = {
    { "Music Volume: how loud the music plays." },
    { "Sound Volume: how loud the sound effects", "play." },
    { "Auto-use Doctor Bag: after a victory, the", "doctor bag heals the party by itself." },
    { "Auto-hasten Dialogue: dialogue text always", "runs at its quick speed." },
    { "Left-sided Turn Order: in fights, the turn", "order strip stands at the top left." },
    { "Tourist Mode: easier fights. Hits on foes", "never miss and deal triple damage." },
    { "Ambient Light Boost: brightens the dark of", "the field." },
    { "Combat Memory Cursor: in fights, each", "member's commands reopen on their last", "choice." },
    { "Rebind Controls: choose which keys do what." },
    { "Okay: keep these settings and go back." },
    { "Defaults: every setting but Auto-hasten", "Dialogue back to its first value." },
};
// The key hint's plate keeps this clear of the canvas's edges; the description's keeps
// as much from the canvas's left edge and from the key hint's plate under it.
constexpr float cxPlateMargin = 12.0f;

// Writes a setting into its script variable when the game declared one.
void Mirror(const char* pPath, bool pFlag)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    DataLibrary::QuietScope tQuiet(rLibrary);
    if (SysVar* rVar = rLibrary->GetSysVar(pPath)) rVar->mNumeric = pFlag ? 1.0f : 0.0f;
}

float MusicVolume() { return AudioManager::xMusicVolume; }
float SoundVolume() { return AudioManager::xSoundVolume; }

// Volumes move by their difference so that the audio manager applies its own limits.
void SetVolumes(float pMusic, float pSound)
{
    AudioManager* rAudio = AudioManager::Fetch();
    if (!rAudio) return;
    rAudio->ChangeMusicVolume(pMusic - AudioManager::xMusicVolume);
    rAudio->ChangeSoundVolume(pSound - AudioManager::xSoundVolume);
}

// Puts a slider row's knob under a canvas x, on the steps the arrows move by.
void SetSliderFromPoint(int pRow, float pX)
{
    float tValue = (pX - cxTrackLeft - cxKnobWidth / 2.0f) / cxTrackTravel;
    tValue = std::min(1.0f, std::max(0.0f, tValue));
    tValue = std::round(tValue / cxStep) * cxStep;
    if (pRow == 0) SetVolumes(tValue, SoundVolume());
    else if (pRow == 1) SetVolumes(MusicVolume(), tValue);
    else AdventureLevel::SetLightBoost(tValue);
}

// Flips a True/False row of the menu's options; false for a row that is none.
bool FlipOption(AdventureMenu& pMenu, int pRow)
{
    AdventureCombatUI* rCombat = Combat();
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    bool tOn = false;
    switch (pRow) {
    case 2: tOn = rCombat && rCombat->IsAutoDoctorBag(); break;
    case 3: tOn = rDialogue && rDialogue->IsAutoHastening(); break;
    case 4: tOn = rCombat && rCombat->IsLeftTurnOrder(); break;
    case 5: tOn = rCombat && rCombat->IsTouristMode(); break;
    case 7: tOn = rCombat && rCombat->IsMemoryCursor(); break;
    default: return false;
    }
    // Left turns a setting off and Right on.
    pMenu.HandleOptionChange(pRow, tOn);
    return true;
}

} // namespace

// The grey is light enough to read on the screen's buttons as well as on its dark panel.
void ConditionalColor(bool pSelected)
{
    if (pSelected) KestrelColor::ClearMixer();
    else KestrelColor::SetMixer(0.75f, 0.75f, 0.75f, 1.0f);
}

void AdventureMenu::SetToOptionsMode()
{
    mCurrentMode = cxModeOptions;
    mOptionsCursor = 0;
    mOptionsDragRow = -1;
    mIsRebinding = false;
    mOptionsSnapshot.mMusic = MusicVolume();
    mOptionsSnapshot.mSound = SoundVolume();
    AdventureCombatUI* rCombat = Combat();
    mOptionsSnapshot.mAutoDoctorBag = rCombat && rCombat->IsAutoDoctorBag();
    mOptionsSnapshot.mLeftTurnOrder = rCombat && rCombat->IsLeftTurnOrder();
    mOptionsSnapshot.mTouristMode = rCombat && rCombat->IsTouristMode();
    mOptionsSnapshot.mMemoryCursor = rCombat && rCombat->IsMemoryCursor();
    mOptionsSnapshot.mLightBoost = AdventureLevel::GetLightBoost();
}

void AdventureMenu::HandleOptionChange(int pRow, bool pLeft)
{
    const float tDelta = pLeft ? -cxStep : cxStep;
    const bool tOn = !pLeft;
    AudioManager* rAudio = AudioManager::Fetch();
    AdventureCombatUI* rCombat = Combat();
    switch (pRow) {
    case 0: if (rAudio) rAudio->ChangeMusicVolume(tDelta); break;
    case 1: if (rAudio) rAudio->ChangeSoundVolume(tDelta); break;
    case 2:
        if (rCombat) rCombat->SetAutoDoctorBag(tOn);
        Mirror("Root/Variables/System/Special/iAutoUseDoctorBag", tOn);
        break;
    case 3:
        if (WorldDialogue* rDialogue = WorldDialogue::Fetch()) {
            rDialogue->SetAutoHastenFlag(tOn);
            Mirror("Root/Variables/System/Special/iAutoHastenDialogue", rDialogue->IsAutoHastening());
        }
        break;
    case 4:
        if (rCombat) rCombat->SetLeftTurnOrder(tOn);
        Mirror("Root/Variables/System/Special/iLeftHandedTurnOrder", tOn);
        break;
    case 5:
        if (rCombat) rCombat->SetTouristMode(tOn);
        Mirror("Root/Variables/System/Special/iIsTouristMode", tOn);
        break;
    case 6: AdventureLevel::SetLightBoost(AdventureLevel::GetLightBoost() + tDelta); break;
    case 7:
        if (rCombat) {
            rCombat->SetMemoryCursorFlag(tOn);
            Mirror("Root/Variables/System/Special/iMemoryCursor", rCombat->IsMemoryCursor());
        }
        break;
    default: break;
    }
}

int AdventureMenu::HandleOptionsClick(float pX, float pY)
{
    if (pY >= cxButtonTop && pY < cxButtonBottom) {
        if (pX >= cxOkayLeft && pX < cxOkayLeft + cxButtonWidth) return mOptionsCursor = cxRowOkay;
        if (pX >= cxDefaultsLeft && pX < cxDefaultsLeft + cxButtonWidth) return mOptionsCursor = cxRowDefaults;
        return -1;
    }
    if (pX < cxRowLeft || pX >= cxRowRight) return -1;
    for (int tRow = 0; tRow < 9; tRow++) {
        const OptionRow& rRow = cxRows[tRow];
        // Rows stand about 42 apart; each takes the band from a little above its label.
        const float tTop = rRow.mKnobY > 0.0f ? rRow.mKnobY - 4.0f : rRow.mLabelY - 8.0f;
        if (pY < tTop || pY >= tTop + 38.0f) continue;
        // "Rebind Controls" opens at a click once it is highlighted, as the screen's other entries do.
        const bool tWasHighlighted = mOptionsCursor == tRow;
        mOptionsCursor = tRow;
        PlaySound("Menu|ChangeHighlight");
        if (tRow == cxRowRebind) return tWasHighlighted ? tRow : -1;
        if (rRow.mKnobY > 0.0f) {
            const bool tOnTrack = pX >= cxTrackLeft && pX < cxTrackLeft + cxTrackTravel + cxKnobWidth &&
                                  pY >= rRow.mKnobY - 4.0f && pY < rRow.mKnobY + cxKnobHeight + 4.0f;
            if (!tOnTrack) return -1;
            SetSliderFromPoint(tRow, pX);
            mOptionsDragRow = tRow;
            return -1;
        }
        // A True/False row is a box to tick: a click on its name flips it as a click on
        // its value does.
        FlipOption(*this, tRow);
        return -1;
    }
    return -1;
}

void AdventureMenu::DragOptionsSlider()
{
    if (mOptionsDragRow < 0) return;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls || !rControls->IsDown("MouseLft")) {
        mOptionsDragRow = -1;
        return;
    }
    float tX = 0.0f, tY = 0.0f, tWheel = 0.0f;
    rControls->GetMouseCoordsF(tX, tY, tWheel);
    SetSliderFromPoint(mOptionsDragRow, tX);
}

void AdventureMenu::UpdateOptionsMode()
{
    if (mIsRebinding) {
        if (mRebindMenu) mRebindMenu->Update();
        if (!mRebindMenu || !mRebindMenu->IsRebindingMode()) mIsRebinding = false;
        return;
    }

    DragOptionsSlider();
    float tClickX = 0.0f, tClickY = 0.0f;
    const int tClickedRow = Clicked(tClickX, tClickY) ? HandleOptionsClick(tClickX, tClickY) : -1;

    if (Pressed("Left")) {
        if (mOptionsCursor >= cxRowOkay) mOptionsCursor = cxRowOkay;
        else HandleOptionChange(mOptionsCursor, true);
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Right")) {
        if (mOptionsCursor >= cxRowOkay) mOptionsCursor = cxRowDefaults;
        else HandleOptionChange(mOptionsCursor, false);
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Up")) {
        if (mOptionsCursor > 0) mOptionsCursor--;
        if (mOptionsCursor == cxRowOkay) mOptionsCursor--;
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Down")) {
        if (mOptionsCursor < cxRowOkay) mOptionsCursor++;
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Activate") || tClickedRow >= 0) {
        if (tClickedRow >= 0) mOptionsCursor = tClickedRow;
        if (mOptionsCursor == cxRowRebind) {
            // The rebinding screen is made on first use: it loads the flexible menu's art.
            if (!mRebindMenu) mRebindMenu.reset(new FlexMenu());
            mIsRebinding = true;
            mRebindMenu->ActivateRebindingMode();
            PlaySound("Menu|ChangeHighlight");
        } else if (mOptionsCursor == cxRowOkay) {
            mStartedHidingThisTick = true;
            mCurrentMode = cxModeMain;
            mCursor = 5;
            PlaySound("Menu|ChangeHighlight");
        } else if (mOptionsCursor == cxRowDefaults) {
            SetVolumes(0.5f, 0.75f);
            AdventureCombatUI* rCombat = Combat();
            if (rCombat) {
                rCombat->SetAutoDoctorBag(true);
                rCombat->SetLeftTurnOrder(false);
                rCombat->SetTouristMode(false);
            }
            AdventureLevel::SetLightBoost(0.0f);
            if (rCombat) rCombat->SetMemoryCursorFlag(true);
            PlaySound("Menu|ChangeHighlight");
        } else if (tClickedRow < 0 && FlipOption(*this, mOptionsCursor)) {
            // The key flips a True/False row as a click on its value does.
            PlaySound("Menu|ChangeHighlight");
        }
    }
    // Read even when Activate acted: Defaults and Cancel in one tick end on the snapshot.
    if (Pressed("Cancel")) {
        SetVolumes(mOptionsSnapshot.mMusic, mOptionsSnapshot.mSound);
        AdventureCombatUI* rCombat = Combat();
        if (rCombat) {
            rCombat->SetAutoDoctorBag(mOptionsSnapshot.mAutoDoctorBag);
            rCombat->SetLeftTurnOrder(mOptionsSnapshot.mLeftTurnOrder);
            rCombat->SetTouristMode(mOptionsSnapshot.mTouristMode);
        }
        AdventureLevel::SetLightBoost(mOptionsSnapshot.mLightBoost);
        if (rCombat) rCombat->SetMemoryCursorFlag(mOptionsSnapshot.mMemoryCursor);
        mStartedHidingThisTick = true;
        mCurrentMode = cxModeMain;
        mCursor = 5;
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::RenderOptionsMode()
{
    if (!mImagesReady) return;
    for (int tImage : { cxMenuBack, cxMenuInsert, cxHeader, cxBars, cxSliders, cxTextBoxes, cxConfirmButtons }) {
        mRes.rOptions[tImage]->Draw(0.0f, 0.0f);
    }
    BirchFont* rHeader = mRes.rFontOptionsHeader;
    BirchFont* rMain = mRes.rFontOptionsMain;
    rHeader->DrawText(683.0f, 147.0f, cxFontCenterX, 1.0f, "Settings");

    AdventureCombatUI* rCombat = Combat();
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    const bool cxFlags[9] = {
        false, false,
        rCombat && rCombat->IsAutoDoctorBag(),
        rDialogue && rDialogue->IsAutoHastening(),
        rCombat && rCombat->IsLeftTurnOrder(),
        rCombat && rCombat->IsTouristMode(),
        false,
        rCombat && rCombat->IsMemoryCursor(),
        false,
    };
    const float cxSliderValues[9] = { MusicVolume(), SoundVolume(), 0, 0, 0, 0, AdventureLevel::GetLightBoost(), 0, 0 };
    for (int tRow = 0; tRow < 9; tRow++) {
        ConditionalColor(mOptionsCursor == tRow);
        const OptionRow& rRow = cxRows[tRow];
        rMain->DrawText(602.0f, rRow.mLabelY, cxFontCenterX, 1.0f, rRow.mLabel);
        if (tRow == cxRowRebind) continue;
        if (rRow.mKnobY > 0.0f) {
            mRes.rOptions[cxSliderButtons]->Draw(709.0f + 145.0f * cxSliderValues[tRow], rRow.mKnobY);
            // The knob alone does not say how far: its value in percent stands right of the track.
            char tValue[8];
            snprintf(tValue, sizeof(tValue), "%i", static_cast<int>(cxSliderValues[tRow] * 100.0f + 0.5f));
            rMain->DrawText(cxSliderValueX, rRow.mLabelY, cxFontCenterX, 1.0f, tValue);
        } else {
            rMain->DrawText(817.0f, rRow.mLabelY, cxFontCenterX, 1.0f, cxFlags[tRow] ? "True" : "False");
        }
    }
    ConditionalColor(mOptionsCursor == cxRowOkay);
    rHeader->DrawText(526.0f, 642.0f, cxFontCenterX, 1.0f, "Okay");
    ConditionalColor(mOptionsCursor == cxRowDefaults);
    rHeader->DrawText(792.0f, 642.0f, cxFontCenterX, 1.0f, "Defaults");
    KestrelColor::ClearMixer();
    // The keys that work the screen besides the mouse, on the plate the other screens use,
    // at the canvas's foot left of the settings' panel.
    // Okay keeps the changes and Cancel puts them back: the hint says which key does which.
    const std::vector<std::string> tKeys = {
        "Arrows: choose and change",
        std::string(ControlManager::KeyLabel("Activate")) + ": select; on Okay, keep the changes",
        std::string(ControlManager::KeyLabel("Cancel")) + ": back, undoing the changes",
    };
    BirchFont* rHintFont = mRes.rFontCampfireMain;
    DrawKeyHint(rHintFont, tKeys);
    // The highlighted entry's description on a plate of its own just above the keys'.
    if (rHintFont && mOptionsCursor >= 0 && mOptionsCursor <= cxRowDefaults) {
        const std::vector<std::string>& rLines = cxDescriptions[mOptionsCursor];
        // A plate is as tall as the one at the foot would be: from its top to the margin.
        const float tHeight = 768.0f - cxPlateMargin - KeyHintTop(rHintFont, static_cast<int>(rLines.size()));
        const float tTop = std::floor(KeyHintTop(rHintFont, static_cast<int>(tKeys.size())) - cxPlateMargin - tHeight);
        DrawKeyHintAt(rHintFont, rLines, cxPlateMargin, tTop);
    }

    if (mIsRebinding && mRebindMenu) {
        // The rebinding rows stand apart with gaps; the settings must not read through them.
        BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f));
        mRebindMenu->Render();
    }
}
