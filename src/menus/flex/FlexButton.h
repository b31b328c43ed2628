// One button of a script-built flexible menu: a plain button that runs its scripts,
// an option button stepping through texts, or a slider over whole numbers, with an
// optional description for the menu's pane. Draws itself in the classic or modern look.
#pragma once
#include "core/base/RootObject.h"
#include "present/ui/BirchButton.h"

class BirchBitmap;
class BirchFont;
struct lua_State;

class FlexButton : public BirchButton, public RootObject
{
public:
    // Option lists longer than this are refused: no menu shows them, and the
    // count comes straight from scripts.
    static constexpr int cxMaxOptions = 65536;

    FlexButton();
    ~FlexButton() override;
    FlexButton(const FlexButton&) = delete;
    FlexButton& operator=(const FlexButton&) = delete;

    bool IsHighlighted() const { return mIsHighlighted; }
    void SetHighlight(bool pFlag) { mIsHighlighted = pFlag; }
    bool IsOptionMode() const { return mIsOptionMode; }
    bool IsSliderMode() const { return mIsSliderMode; }
    bool IsDragging() const { return mIsDragging; }
    int GetOptionCursor() const { return mOptionCursor; }
    int GetOptionCount() const { return mOptionCount; }
    const char* GetOption(int pIndex) const;
    int GetSliderCursor() const { return mSliderValue; }
    int GetSliderMin() const { return mSliderMin; }
    int GetSliderMax() const { return mSliderMax; }
    const char* GetDescription() const { return mDescription; }
    BirchBitmap* GetDescriptionImage() const { return rDescriptionImage; }
    const char* GetLyingLength() const { return mLyingLength; }
    float GetFontSize() const { return mTextScale; }
    BirchFont* ResolveFont() const { return rClassicFont; }
    bool IsReady() const { return mIsReady; }

    void SetFontSize(float pScale);
    void ActivateOptionMode(int pCount);
    void SetOption(int pIndex, const char* pText);
    void SetOptionCursor(int pIndex);
    void SetSliderMode(int pA, int pB);
    void SetSliderCurrent(int pValue);
    void SetLyingLengthString(const char* pText);
    void SetDescription(const char* pText);
    void SetImageS(const char* pPath);

    // Measurements in the look now selected; 0 without that look's font. A slider's
    // width holds its value, drawn this far right of the right cap.
    float GetTextWidth() const;
    float CalcSliderLeftEdge() const;
    float SliderValueWidth() const;
    static constexpr float cxSliderValueGap = 10.0f;
    // Classic look: how far above the row's foot the names' baseline lies.
    static constexpr float cxClassicBaselineRise = 5.0f;
    bool IsMouseOverMe(float pX, float pY) const;

    void Execute() override;
    // Slider dragging, with the mouse point in card coordinates.
    void Update(int pX, int pY) override;
    void Render();

    static void HookToLuaState(lua_State* pLuaState);

private:
    const char* NameText() const { return const_cast<FlexButton*>(this)->GetName(); }
    // The font and scale measurements use in the current look.
    BirchFont* MeasureFont() const;
    float MeasureScale() const;
    float WidthOf(const char* pText) const;
    void FreeOptions();
    // Where the indicator's tip stands along the bar, 0..1.
    float SliderFraction() const;
    // The value under a pointer at a button-relative x, clamped to the range.
    void FollowPointer(float pX);

    bool mIsHighlighted = false;
    // The indicator's tip rests on the bar's top edge, so the triangle stays inside its
    // own row, clear of the text of the row above.
    float mIndicatorOffset = 0.0f;
    float mCapWidth = 3.0f;
    float mCapHeight = 10.0f;
    float mBarThickness = 3.0f;
    float mTextScale = 1.0f;
    BirchFont* rClassicFont = nullptr;

    bool mIsOptionMode = false;
    int mOptionCursor = 0;
    int mOptionCount = 0;
    char** mOptions = nullptr;

    bool mIsSliderMode = false;
    int mSliderValue = 0;
    int mSliderMin = 0;
    int mSliderMax = 1;
    float mBarWidth = 150.0f;
    char* mLyingLength = nullptr;
    bool mIsDragging = false;

    char* mDescription = nullptr;
    BirchBitmap* rDescriptionImage = nullptr;

    bool mIsReady = false;
    BirchFont* rModernFont = nullptr;
};
