// Flexible button: modes, measurements, slider dragging and both looks.
#include "menus/flex/FlexButton.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/HitDetection.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

FlexButton::FlexButton()
{
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        rModernFont = rLibrary->GetFont("Flex Button Main");
        // The classic look has a face of its own: it is drawn at the menu's text scale
        // (1.5), so it must be small enough for its letters to stay in a 24-pixel row.
        rClassicFont = rLibrary->GetFont("Flex Button Classic");
    }
    mIsReady = rModernFont != nullptr;
}

FlexButton::~FlexButton()
{
    FreeOptions();
    free(mLyingLength);
    free(mDescription);
}

void FlexButton::FreeOptions()
{
    for (int i = 0; i < mOptionCount; i++) free(mOptions[i]);
    free(mOptions);
    mOptions = nullptr;
    mOptionCount = 0;
}

const char* FlexButton::GetOption(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mOptionCount) return nullptr;
    return mOptions[pIndex];
}

void FlexButton::SetFontSize(float pScale)
{
    mTextScale = pScale == 0.0f ? 0.000001f : pScale;
}

void FlexButton::ActivateOptionMode(int pCount)
{
    mIsOptionMode = false;
    mIsSliderMode = false;
    mOptionCursor = 0;
    FreeOptions();
    if (pCount < 1) return;
    if (pCount > cxMaxOptions) {
        DebugManager::ForcePrint("FlexButton: %i options asked for, more than the %i a button can hold. Refused.\n",
                                 pCount, cxMaxOptions);
        return;
    }
    KEST_MEMORY_HERE();
    mOptions = static_cast<char**>(kestmemoryalloc(sizeof(char*) * static_cast<size_t>(pCount)));
    if (!mOptions) return;
    for (int i = 0; i < pCount; i++) mOptions[i] = nullptr;
    mOptionCount = pCount;
    mIsOptionMode = true;
}

void FlexButton::SetOption(int pIndex, const char* pText)
{
    if (pIndex < 0 || pIndex >= mOptionCount) return;
    ResetString(mOptions[pIndex], pText);
}

void FlexButton::SetOptionCursor(int pIndex)
{
    if (pIndex >= mOptionCount) pIndex = mOptionCount - 1;
    if (pIndex < 0) pIndex = 0;
    mOptionCursor = pIndex;
}

void FlexButton::SetSliderMode(int pA, int pB)
{
    if (pA == pB) return;
    mIsSliderMode = true;
    mIsOptionMode = false;
    mSliderMin = pA < pB ? pA : pB;
    mSliderMax = pA < pB ? pB : pA;
    mSliderValue = mSliderMin;
}

void FlexButton::SetSliderCurrent(int pValue)
{
    if (pValue < mSliderMin) pValue = mSliderMin;
    if (pValue > mSliderMax) pValue = mSliderMax;
    mSliderValue = pValue;
}

void FlexButton::SetLyingLengthString(const char* pText)
{
    ResetString(mLyingLength, pText);
}

void FlexButton::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void FlexButton::SetImageS(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    rDescriptionImage = rLibrary && pPath ? rLibrary->GetBitmap(pPath) : nullptr;
}

// ---- Measurements ----

BirchFont* FlexButton::MeasureFont() const
{
    return FlexMenu::xUseClassicUI ? rClassicFont : rModernFont;
}

float FlexButton::MeasureScale() const
{
    return FlexMenu::xUseClassicUI ? mTextScale : 1.0f;
}

float FlexButton::WidthOf(const char* pText) const
{
    BirchFont* rFont = MeasureFont();
    if (!rFont || !pText) return 0.0f;
    return static_cast<float>(rFont->GetTextWidth(pText)) * MeasureScale();
}

float FlexButton::GetTextWidth() const
{
    if (!MeasureFont()) return 0.0f;
    if (mIsSliderMode) {
        return WidthOf(mLyingLength ? mLyingLength : NameText()) + mBarWidth + 30.0f + cxSliderValueGap +
               SliderValueWidth();
    }
    return WidthOf(NameText());
}

float FlexButton::SliderValueWidth() const
{
    // The wider end of the range stands for every value between.
    char tText[16];
    snprintf(tText, sizeof(tText), "%i", mSliderMin);
    const float tMin = WidthOf(tText);
    snprintf(tText, sizeof(tText), "%i", mSliderMax);
    const float tMax = WidthOf(tText);
    return tMin > tMax ? tMin : tMax;
}

float FlexButton::CalcSliderLeftEdge() const
{
    if (!MeasureFont()) return 0.0f;
    return WidthOf(mLyingLength ? mLyingLength : NameText()) + 25.0f;
}

bool FlexButton::IsMouseOverMe(float pX, float pY) const
{
    return IsPointWithin2DReal(pX, pY, GetDimensions());
}

float FlexButton::SliderFraction() const
{
    // Wide arithmetic: the range of two extreme values does not fit an int.
    const double tRange = static_cast<double>(mSliderMax) - static_cast<double>(mSliderMin);
    if (tRange <= 0.0) return 0.0f;
    return static_cast<float>((static_cast<double>(mSliderValue) - static_cast<double>(mSliderMin)) / tRange);
}

// ---- Ticks ----

void FlexButton::Execute()
{
    if (mIsOptionMode) {
        mOptionCursor++;
        if (mOptionCursor >= mOptionCount) mOptionCursor = 0;
        return;
    }
    if (mIsSliderMode) return;
    BirchButton::Execute();
}

void FlexButton::Update(int pX, int pY)
{
    if (!mIsSliderMode) return;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    const TwoDimensionReal& rDim = GetDimensions();
    const float tX = static_cast<float>(pX) - std::trunc(rDim.mLft);
    const float tY = static_cast<float>(pY) - std::trunc(rDim.mTop);
    const float tH = rDim.mBot - rDim.mTop;

    if (rControls->IsFirstRelease("MouseLft")) {
        mIsDragging = false;
    } else if (rControls->IsFirstPress("MouseLft")) {
        const float tL = CalcSliderLeftEdge();
        const float tHx = tL + mCapWidth + SliderFraction() * mBarWidth - 9.0f;
        const float tHy = tH / 2.0f - mBarThickness / 2.0f + mIndicatorOffset - 9.0f;
        // The handle is held by a press on it or anywhere along the track of its row; a
        // press on the track moves the handle there at once.
        const bool tOnHandle = IsPointWithin(tX, tY, tHx, tHy, tHx + 18.0f, tHy + 9.0f);
        const bool tOnTrack = IsPointWithin(tX, tY, tL - 9.0f, 0.0f, tL + 2.0f * mCapWidth + mBarWidth + 9.0f, tH);
        if (tOnHandle || tOnTrack) {
            mIsDragging = true;
            FollowPointer(tX);
        }
    } else if (mIsDragging) {
        FollowPointer(tX);
    }
}

void FlexButton::FollowPointer(float pX)
{
    const double tRange = static_cast<double>(mSliderMax) - static_cast<double>(mSliderMin);
    const double tOffset = (static_cast<double>(pX) - (CalcSliderLeftEdge() + 3.0)) / mBarWidth * tRange;
    double tValue = static_cast<double>(mSliderMin) + std::trunc(tOffset);
    if (tValue < mSliderMin) tValue = mSliderMin;
    if (tValue > mSliderMax) tValue = mSliderMax;
    mSliderValue = static_cast<int>(tValue);
}

// ---- Drawing ----

void FlexButton::Render()
{
    const char* rName = NameText();
    if (!rName || !mIsReady) return;
    const bool tClassic = FlexMenu::xUseClassicUI;
    BirchFont* rFont = tClassic ? rClassicFont : rModernFont;
    if (!rFont) return;

    const TwoDimensionReal& rDim = GetDimensions();
    const float tH = rDim.mBot - rDim.mTop;
    const float tS = mTextScale;
    glTranslatef(rDim.mLft, rDim.mTop, 0.0f);

    const char* rOption = mIsOptionMode ? GetOption(mOptionCursor) : nullptr;
    if (tClassic) {
        glColor3f(0.0f, 0.0f, 0.0f);
        // The name stands on a baseline 5 pixels above the row's foot, its descenders
        // inside the row. The font draws from the top of its line, which is the line
        // height above the baseline.
        const float tBaseline = tH - cxClassicBaselineRise;
        const float tY = tBaseline - static_cast<float>(rFont->GetTextHeight()) * tS;
        rFont->DrawText(0.0f, tY, 0, tS, rName);
        const float tNameW = static_cast<float>(rFont->GetTextWidth(rName)) * tS;
        // With a lying length the option stands where a slider below begins, one column.
        if (rOption) rFont->DrawText(mLyingLength ? CalcSliderLeftEdge() : tNameW + 25.0f, tY, 0, tS, rOption);
        // A slider's row is marked like any other, under its name: its value stands
        // beside the bar, so the mark crosses nothing. The mark lies just under the
        // baseline, inside the row: at the text's top edge it would stand between this
        // row and the one above, and read as the mark of that one.
        if (mIsHighlighted) {
            const float tMarkY = tBaseline + 1.0f;
            glDisable(GL_TEXTURE_2D);
            glBegin(GL_QUADS);
            glVertex2f(0.0f, tMarkY);
            glVertex2f(tNameW, tMarkY);
            glVertex2f(tNameW, tMarkY + 2.0f);
            glVertex2f(0.0f, tMarkY + 2.0f);
            glEnd();
            glEnable(GL_TEXTURE_2D);
        }
    } else {
        rFont->DrawText(0.0f, 3.0f, 0, 1.0f, rName);
        const float tNameW = static_cast<float>(rFont->GetTextWidth(rName));
        if (rOption) rFont->DrawText(mLyingLength ? CalcSliderLeftEdge() : tNameW + 25.0f, 3.0f, 0, 1.0f, rOption);
        if (mIsHighlighted) {
            glDisable(GL_TEXTURE_2D);
            glBegin(GL_QUADS);
            glVertex2f(0.0f, 20.0f);
            glVertex2f(tNameW, 20.0f);
            glVertex2f(tNameW, 22.0f);
            glVertex2f(0.0f, 22.0f);
            glEnd();
            glEnable(GL_TEXTURE_2D);
        }
    }

    if (mIsSliderMode) {
        const float tL = CalcSliderLeftEdge();
        const float tC = mCapWidth;
        const float tE = mCapHeight;
        const float tT = mBarThickness;
        const float tW = mBarWidth;
        const float tY0 = tH / 2.0f - tE / 2.0f;
        glDisable(GL_TEXTURE_2D);
        glColor3f(0.5f, 0.5f, 0.5f);
        glBegin(GL_QUADS);
        const float tQuads[3][4] = {
            { tL, tY0, tL + tC, tY0 + tE },
            { tL + tC, tH / 2.0f - tT / 2.0f, tL + tC + tW, tH / 2.0f + tT / 2.0f },
            { tL + tC + tW, tY0, tL + 2.0f * tC + tW, tY0 + tE },
        };
        for (const auto& rQuad : tQuads) {
            glVertex2f(rQuad[0], rQuad[1]);
            glVertex2f(rQuad[2], rQuad[1]);
            glVertex2f(rQuad[2], rQuad[3]);
            glVertex2f(rQuad[0], rQuad[3]);
        }
        glEnd();

        const float tPx = tL + tC + SliderFraction() * tW;
        const float tPy = tH / 2.0f - tT / 2.0f + mIndicatorOffset;
        if (tClassic) glColor3f(0.0f, 0.0f, 0.0f);
        else glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_TRIANGLES);
        glVertex2f(tPx, tPy);
        glVertex2f(tPx + 9.0f, tPy - 9.0f);
        glVertex2f(tPx - 9.0f, tPy - 9.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);

        // The value beside the right cap, on the name's line and at the name's size: under
        // the bar there is no room for text a player can read before the next row.
        char tValue[16];
        snprintf(tValue, sizeof(tValue), "%i", mSliderValue);
        const float tValueX = tL + 2.0f * tC + tW + cxSliderValueGap;
        if (tClassic) {
            const float tTop = tH - cxClassicBaselineRise - static_cast<float>(rFont->GetTextHeight()) * tS;
            rFont->DrawText(tValueX, tTop, 0, tS, tValue);
        } else {
            rFont->DrawText(tValueX, 3.0f, 0, 1.0f, tValue);
        }
    }

    glColor3f(1.0f, 1.0f, 1.0f);
    glTranslatef(-rDim.mLft, -rDim.mTop, 0.0f);
}
