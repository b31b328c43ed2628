// The visual-novel settings overlay: life, opening, the tick with its slider drags
// and button presses, and the three closing paths. Drawing is in
// VeilwoodSettingsMenuRender.cpp.
#include "novel/menus/VeilwoodSettingsMenu.h"

#include "core/options/OptionsManager.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "present/fonts/BirchFont.h"

#include <algorithm>

// Holds the working copies of the visual-novel settings while the player edits them, and moves
// them to and from the objects that own them. Open copies the current values in, Update changes
// the copies from mouse and keyboard, and CloseAndSave writes them back. Music and sound are the
// exception: a drag or a reset passes them to the AudioManager at once, so CloseAndSave has
// nothing to write for them. One shared instance, built on the first Fetch, serves all callers,
// and its mRects table ties the layout set in Construct to the hit test in Update.
VeilwoodSettingsMenu* VeilwoodSettingsMenu::xStaticMenu = nullptr;

namespace {
// The two ends of the speed slider: position 0 stands for 1/6 and position 1 for 7/6. They must
// differ, since SpeedToSlider divides by their distance.
constexpr float cxSpeedLow = 1.0f / 6.0f;
constexpr float cxSpeedHigh = 7.0f / 6.0f;
constexpr float cxDefaultMusic = 0.5f;
constexpr float cxDefaultSound = 0.75f;
constexpr float cxDefaultSpeed = 5.0f / 6.0f;
// The choice rows stand 47 pixels apart with 37-pixel boxes: a row's rectangle
// reaches this far above and below its box, so the rows meet without a dead gap.
constexpr float cxRowReach = 4.0f;
// Room past the last letter of a choice's word that still takes its press.
constexpr float cxWordReach = 6.0f;
} // namespace

// In drawing order. The two font words are written in the font each names; the
// other words in the label font.
const VeilwoodSettingsMenu::ChoiceArt VeilwoodSettingsMenu::xChoiceArt[cxChoiceCount] = {
    {cxRectVoiceOn, 318.0f, 343.0f, 331.0f, 362.0f, "On", 398.0f, 354.0f, false},
    {cxRectVoiceOff, 318.0f, 390.0f, 331.0f, 409.0f, "Off", 398.0f, 401.0f, false},
    {cxRectHintsOn, 751.0f, 343.0f, 766.0f, 362.0f, "On", 831.0f, 354.0f, false},
    {cxRectHintsOff, 751.0f, 390.0f, 766.0f, 409.0f, "Off", 831.0f, 401.0f, false},
    {cxRectFontOxygen, 318.0f, 504.0f, 331.0f, 523.0f, "Oxygen", 398.0f, 515.0f, true},
    {cxRectFontSwagger, 318.0f, 551.0f, 331.0f, 570.0f, "Swagger", 398.0f, 562.0f, false},
    {cxRectFlashingOn, 751.0f, 504.0f, 766.0f, 523.0f, "On", 831.0f, 515.0f, false},
    {cxRectFlashingOff, 751.0f, 551.0f, 766.0f, 570.0f, "Off", 831.0f, 562.0f, false},
};

VeilwoodSettingsMenu::VeilwoodSettingsMenu()
{
    mType = cxTypeCode;
}

// Creates the instance on first use and returns the same one afterwards, so a caller never gets
// null. The pointer is stored before Construct runs.
VeilwoodSettingsMenu* VeilwoodSettingsMenu::Fetch()
{
    if (!xStaticMenu) {
        xStaticMenu = new VeilwoodSettingsMenu();
        xStaticMenu->Construct();
    }
    return xStaticMenu;
}

// Fetch runs this once, right after creation, so the images and both fonts must already be loaded
// by then for mAssetsReady to come out true. A single missing one leaves it false. The rectangles
// are set either way.
void VeilwoodSettingsMenu::Construct()
{
    using veilwood::QuietBitmap;
    rBacking = QuietBitmap("Root/Images/UI/Settings/Backing");
    rBoxChecked = QuietBitmap("Root/Images/UI/Settings/BoxChecked");
    rBoxUnchecked = QuietBitmap("Root/Images/UI/Settings/BoxUnchecked");
    rHeaderBox = QuietBitmap("Root/Images/UI/Settings/HeaderBox");
    rBtnAccept = QuietBitmap("Root/Images/UI/Settings/LowerBtnAccept");
    rBtnClose = QuietBitmap("Root/Images/UI/Settings/LowerBtnClose");
    rBtnDefaults = QuietBitmap("Root/Images/UI/Settings/LowerBtnDefaults");
    rVolumeSliders = QuietBitmap("Root/Images/UI/Settings/VolumeSliders");
    rSwagger = veilwood::QuietFont("Root/Fonts/System/TTF/Swagger40");
    rOxygen = veilwood::QuietFont("Root/Fonts/System/TTF/Oxygen40");
    mAssetsReady = rBacking && rBoxChecked && rBoxUnchecked && rHeaderBox && rBtnAccept && rBtnClose && rBtnDefaults &&
                   rVolumeSliders && rSwagger && rOxygen;

    // The lower buttons are as wide as their words need at a readable size; narrower,
    // "DEFAULTS" would have to be drawn in letters too small to read.
    mRects[cxRectDefaults].SetWH(703.0f, 635.0f, 112.0f, 73.0f);
    mRects[cxRectCancel].SetWH(823.0f, 635.0f, 112.0f, 73.0f);
    mRects[cxRectAccept].SetWH(943.0f, 635.0f, 112.0f, 73.0f);
    // The three tracks share one left edge and one width. DragSlider divides by that width, so it
    // must not be zero.
    mRects[cxRectMusic].SetWH(654.0f, 141.0f, 274.0f, 31.0f);
    mRects[cxRectSound].SetWH(654.0f, 201.0f, 274.0f, 31.0f);
    mRects[cxRectSpeed].SetWH(654.0f, 261.0f, 274.0f, 31.0f);
    mRects[cxRectFontSwagger].SetWH(331.0f, 570.0f, 37.0f, 37.0f);
    mRects[cxRectFontOxygen].SetWH(331.0f, 523.0f, 37.0f, 37.0f);
    mRects[cxRectFlashingOn].SetWH(766.0f, 523.0f, 37.0f, 37.0f);
    mRects[cxRectFlashingOff].SetWH(766.0f, 570.0f, 37.0f, 37.0f);
    mRects[cxRectVoiceOn].SetWH(331.0f, 364.0f, 37.0f, 37.0f);
    mRects[cxRectVoiceOff].SetWH(331.0f, 412.0f, 37.0f, 37.0f);
    mRects[cxRectHintsOn].SetWH(766.0f, 364.0f, 37.0f, 37.0f);
    mRects[cxRectHintsOff].SetWH(766.0f, 412.0f, 37.0f, 37.0f);

    // Each choice answers over its whole row, the box and the word beside it.
    for (const ChoiceArt& rArt : xChoiceArt) {
        // This has to follow the SetWH calls above, because it widens the plain box rectangles
        // they set, and the font lookups, because it measures the words.
        TwoDimensionReal& rRect = mRects[rArt.mRect];
        const BirchFont* rFont = rArt.mOxygenFont ? rOxygen : rSwagger;
        // The word is measured in the font it is written in. Without that font the row keeps its
        // box's right edge, and the max below stops a short word from ever making the row narrower
        // than its box.
        const float tWordRgt = rFont ? rArt.mWordX + rFont->GetTextWidth(rArt.mWord) + cxWordReach : rRect.mRgt;
        rRect.Set(rRect.mLft, rRect.mTop - cxRowReach, std::max(rRect.mRgt, tWordRgt), rRect.mBot + cxRowReach);
    }
}

// Both rows of a pair read the same flag, one of them negated, so exactly one of the two is picked
// at any time. Sliders and buttons are never picked.
bool VeilwoodSettingsMenu::IsPicked(int pRect) const
{
    switch (pRect) {
    case cxRectFontSwagger: return mUseSwagger;
    case cxRectFontOxygen: return !mUseSwagger;
    case cxRectFlashingOn: return mAllowFlashing;
    case cxRectFlashingOff: return !mAllowFlashing;
    case cxRectVoiceOn: return mAllowVoiceTicks;
    case cxRectVoiceOff: return !mAllowVoiceTicks;
    case cxRectHintsOn: return mShowHints;
    case cxRectHintsOff: return !mShowHints;
    default: return false;
    }
}

// Inverse of SliderToSpeed. A speed of 2/3 gives (2/3 - 1/6) / 1 = 0.5, the middle of the track.
// Nothing is clamped here, so a speed outside the two ends gives a position outside 0 to 1.
float VeilwoodSettingsMenu::SpeedToSlider(float pSpeed)
{
    return (pSpeed - cxSpeedLow) / (cxSpeedHigh - cxSpeedLow);
}

float VeilwoodSettingsMenu::SliderToSpeed(float pValue)
{
    return cxSpeedLow + pValue * (cxSpeedHigh - cxSpeedLow);
}

// Reads every value afresh, so edits left over from an earlier visit that was not saved do not
// reappear. The music and sound copies must match the real volumes from here on, because
// DragSlider sends only differences.
void VeilwoodSettingsMenu::Open()
{
    mIsOpen = true;
    mFadeTick = 0;
    mMusicValue = AudioManager::xMusicVolume;
    mSoundValue = AudioManager::xSoundVolume;
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    mSpeedValue = SpeedToSlider(rDialogue->GetAppendSpeed());
    mAllowFlashing = OptionsManager::xAllowFlashingImages;
    mUseSwagger = rDialogue->IsUsingSwagger();
    mAllowVoiceTicks = VeilwoodDialogue::xAllowVoiceTicks;
    mShowHints = VeilwoodDialogue::xShowInvestigationHints;
}

// Steps the fade back by one for each call and stops at 0, the reverse of the count in Update.
void VeilwoodSettingsMenu::NotUpdate()
{
    if (mFadeTick > 0) mFadeTick--;
}

void VeilwoodSettingsMenu::DragSlider(int pRect, float pMouseX)
{
    const TwoDimensionReal& rTrack = mRects[pRect];
    // The position along the track, held to 0 to 1 when the mouse runs past either end: 137 pixels
    // into the 274-pixel track gives 0.5.
    const float tValue = std::min(1.0f, std::max(0.0f, (pMouseX - rTrack.mLft) / (rTrack.mRgt - rTrack.mLft)));
    AudioManager* rAudio = AudioManager::Fetch();
    if (pRect == cxRectMusic) {
        // The manager takes a change, not a level: going from 0.5 to 0.75 sends 0.25. The old
        // value is therefore needed here and is replaced only afterwards. With no manager the
        // slider still moves.
        if (tValue != mMusicValue && rAudio) rAudio->ChangeMusicVolume(tValue - mMusicValue);
        mMusicValue = tValue;
    } else if (pRect == cxRectSound) {
        if (tValue != mSoundValue && rAudio) rAudio->ChangeSoundVolume(tValue - mSoundValue);
        mSoundValue = tValue;
    } else if (pRect == cxRectSpeed) {
        mSpeedValue = tValue;
    }
}

void VeilwoodSettingsMenu::Update()
{
    if (mFadeTick < cxFadeTicks) mFadeTick++;
    float tMouseX = 0.0f;
    float tMouseY = 0.0f;
    veilwood::ReadMouse(tMouseX, tMouseY);

    // Runs before the button checks, so the frame in which the mouse is released still counts its
    // last position. Only the x coordinate matters, so a drag goes on when the mouse leaves the
    // track vertically.
    if (mDraggedSlider != -1) DragSlider(mDraggedSlider, tMouseX);

    // Escape backs out of the panel as the Cancel button does.
    if (veilwood::Pressed("Escape")) {
        // Ends the drag with the panel; otherwise the slider would still be held at the next
        // opening.
        mDraggedSlider = -1;
        Cancel();
        veilwood::PlaySound("UI|Select");
        return;
    }

    if (!veilwood::Pressed("MouseLft")) {
        if (veilwood::Released("MouseLft")) mDraggedSlider = -1;
        return;
    }

    int tHit = -1;
    // The first rectangle that contains the mouse wins, so where two overlap the lower index takes
    // the press.
    for (int i = 0; i < cxRectCount && tHit == -1; i++)
        if (mRects[i].IsPointWithin(tMouseX, tMouseY)) tHit = i;
    switch (tHit) {
    // A press on empty panel space returns here, which also skips the sound at the end.
    case -1: return;
    case cxRectDefaults: ResetToDefaults(); break;
    case cxRectCancel: Cancel(); break;
    case cxRectAccept: CloseAndSave(); break;
    case cxRectMusic:
    case cxRectSound:
    case cxRectSpeed:
        // The slider jumps to the pressed point in this same frame, then follows the mouse through
        // the call at the top of Update until release.
        mDraggedSlider = tHit;
        DragSlider(tHit, tMouseX);
        break;
    case cxRectFontSwagger: mUseSwagger = true; break;
    case cxRectFontOxygen: mUseSwagger = false; break;
    case cxRectFlashingOn: mAllowFlashing = true; break;
    case cxRectFlashingOff: mAllowFlashing = false; break;
    case cxRectVoiceOn: mAllowVoiceTicks = true; break;
    case cxRectVoiceOff: mAllowVoiceTicks = false; break;
    case cxRectHintsOn: mShowHints = true; break;
    case cxRectHintsOff: mShowHints = false; break;
    default: break;
    }
    veilwood::PlaySound("UI|Select");
}

// Leaves the panel open. The volumes are heard at once, while the other settings wait for
// CloseAndSave.
void VeilwoodSettingsMenu::ResetToDefaults()
{
    mMusicValue = cxDefaultMusic;
    mSoundValue = cxDefaultSound;
    // These calls set a level outright, unlike the differences a drag sends. The copies above take
    // the same levels, so the next drag starts from the right value.
    if (AudioManager* rAudio = AudioManager::Fetch()) {
        rAudio->ChangeMusicVolumeTo(cxDefaultMusic);
        rAudio->ChangeSoundVolumeTo(cxDefaultSound);
    }
    mSpeedValue = cxDefaultSpeed;
    mAllowFlashing = true;
    mUseSwagger = true;
    mAllowVoiceTicks = true;
    mShowHints = false;
}

// Writes none of the copies back, and leaves mFadeTick alone so that NotUpdate can run the fade
// down from where it stands.
void VeilwoodSettingsMenu::Cancel()
{
    mIsOpen = false;
}

void VeilwoodSettingsMenu::CloseAndSave()
{
    mIsOpen = false;
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    // Turns the track position back into a speed, undoing the conversion made in Open: 0.5 becomes
    // 1/6 + 0.5 = 2/3.
    rDialogue->SetAppendSpeed(SliderToSpeed(mSpeedValue));
    rDialogue->SetUseSwagger(mUseSwagger);
    OptionsManager::xAllowFlashingImages = mAllowFlashing;
    VeilwoodDialogue::xAllowVoiceTicks = mAllowVoiceTicks;
    VeilwoodDialogue::xShowInvestigationHints = mShowHints;
}
