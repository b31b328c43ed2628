// The settings overlay of the visual-novel mode, one for the whole run: volume and
// text-speed sliders, four two-way choices, and Defaults, Cancel and Accept. The
// volumes follow the sliders at once; the rest takes effect on Accept.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/TwoDimensionReal.h"

#include <cstdint>

class BirchBitmap;
class BirchFont;

class VeilwoodSettingsMenu : public RootObject
{
public:
    static constexpr int cxTypeCode = 2013;
    static constexpr int cxFadeTicks = 15;

    // Rectangle numbers: the lowest that holds a press takes it.
    enum Rect
    {
        cxRectDefaults,
        cxRectCancel,
        cxRectAccept,
        cxRectMusic,
        cxRectSound,
        cxRectSpeed,
        cxRectFontSwagger,
        cxRectFontOxygen,
        cxRectFlashingOn,
        cxRectFlashingOff,
        cxRectVoiceOn,
        cxRectVoiceOff,
        cxRectHintsOn,
        cxRectHintsOff,
        cxRectCount,
    };

    // The one instance; null until the first Fetch. Never freed by the program.
    static VeilwoodSettingsMenu* xStaticMenu;

    VeilwoodSettingsMenu();
    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    static VeilwoodSettingsMenu* Fetch();
    void Construct();

    bool IsOpen() const { return mIsOpen; }
    void Open();
    void Update();
    void NotUpdate();
    void ResetToDefaults();
    void Cancel();
    void CloseAndSave();
    void Render();

    // One choice's box as drawn: where its checked and unchecked art stand, and the
    // word beside it in its font. The box's rectangle reaches over the word, so a
    // press on either sets the choice.
    struct ChoiceArt
    {
        int mRect;
        float mCheckedX, mCheckedY, mUncheckedX, mUncheckedY;
        const char* mWord;
        float mWordX, mWordY;
        bool mOxygenFont;
    };
    static constexpr int cxChoiceCount = cxRectCount - cxRectFontSwagger;
    static const ChoiceArt xChoiceArt[cxChoiceCount];

    // The slider value of an append speed and back: 1/6 to 7/6 over 0 to 1.
    static float SpeedToSlider(float pSpeed);
    static float SliderToSpeed(float pValue);

    int GetFadeTick() const { return mFadeTick; }
    int GetDraggedSlider() const { return mDraggedSlider; }
    float GetMusicValue() const { return mMusicValue; }
    float GetSoundValue() const { return mSoundValue; }
    float GetSpeedValue() const { return mSpeedValue; }
    bool GetAllowFlashing() const { return mAllowFlashing; }
    bool GetUseSwagger() const { return mUseSwagger; }
    bool GetAllowVoiceTicks() const { return mAllowVoiceTicks; }
    bool GetShowHints() const { return mShowHints; }
    bool AreAssetsReady() const { return mAssetsReady; }
    const TwoDimensionReal& GetRect(int pRect) const { return mRects[pRect]; }

private:
    // Sets a slider from the mouse; the two volume sliders move their volume by
    // the difference.
    void DragSlider(int pRect, float pMouseX);
    // Whether the choice that a box's rectangle sets is the one now picked.
    bool IsPicked(int pRect) const;

    int32_t mFadeTick = 0;
    bool mIsOpen = false;
    TwoDimensionReal mRects[cxRectCount];
    int32_t mDraggedSlider = -1;
    float mMusicValue = 0.5f;
    float mSoundValue = 0.75f;
    float mSpeedValue = 0.5f;
    bool mAllowFlashing = false;
    bool mUseSwagger = false;
    bool mAllowVoiceTicks = true;
    bool mShowHints = false;
    bool mAssetsReady = false;
    BirchBitmap* rBacking = nullptr;
    BirchBitmap* rBoxChecked = nullptr;
    BirchBitmap* rBoxUnchecked = nullptr;
    BirchBitmap* rHeaderBox = nullptr;
    BirchBitmap* rBtnAccept = nullptr;
    BirchBitmap* rBtnClose = nullptr;
    BirchBitmap* rBtnDefaults = nullptr;
    BirchBitmap* rVolumeSliders = nullptr;
    BirchFont* rSwagger = nullptr;
    BirchFont* rOxygen = nullptr;
};
