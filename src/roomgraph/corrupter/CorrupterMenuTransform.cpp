// The corrupter menu's transform tab: the list of transformations, the selected
// one's picture and description, and activating it.
#include "roomgraph/corrupter/CorrupterMenu.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/level/VisualLevel.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "roomgraph/corrupter/TransformPack.h"

namespace {
// Both RowAt and the drawing loop start from this height; with different values a click would pick
// another row than the one shown.
constexpr float cxFirstRow = 76.0f;
constexpr float cxTextLeft = 284.0f;
// The description starts 30 below this, at the 638 written out in RenderTransformMode, and
// UpdateTransformMode adds the same 30 to place the button, so the three must change together.
constexpr float cxTextTop = 608.0f;

int TransformationCount()
{
    return TransformPack::xTransformationList ? TransformPack::xTransformationList->GetListSize() : 0;
}
} // namespace

// Slot -1 means no selection. Updating and drawing both pass it to GetTransformationBySlot, which
// must answer null for it. The hints then take the place of the old description, which is not
// cleared here.
void CorrupterMenu::SetToTransformMode()
{
    mMode = cxModeTransform;
    mTransformSelection = -1;
}

// Needs a transformation that is not null. The menu is hidden before Execute, so if Execute shows
// it again, that is not undone here.
void CorrupterMenu::ActivateTransformation(TransformPack* pTransformation)
{
    SetVisibility(false);
    pTransformation->Execute();
    PlaySound("Menu|Select");
}

void CorrupterMenu::UpdateTransformMode()
{
    const int tPrevious = mTransformSelection;
    ControlManager* rControls = ControlManager::Fetch();
    int tMouseX = 0, tMouseY = 0, tWheel = 0;
    if (rControls) rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    const float tX = static_cast<float>(tMouseX);
    const float tY = static_cast<float>(tMouseY);
    const bool tInList = tX >= mTransformList.mLft && tX <= mTransformList.mRgt;

    if (rControls && rControls->IsFirstPress("MouseLft")) {
        if (tInList) {
            mTransformSelection = RowAt(tY, cxFirstRow, cxLineHeight);
        } else if (mActivateButton.IsPointWithin(tX, tY)) {
            if (TransformPack* rTransformation = TransformPack::GetTransformationBySlot(mTransformSelection)) {
                ActivateTransformation(rTransformation);
            }
        }
    }
    // Selects and activates in one step. Control then still reaches the code below, so a newly
    // picked row also gets its description and button.
    if (rControls && rControls->IsFirstPress("MouseRgt") && tInList) {
        mTransformSelection = RowAt(tY, cxFirstRow, cxLineHeight);
        if (TransformPack* rTransformation = TransformPack::GetTransformationBySlot(mTransformSelection)) {
            ActivateTransformation(rTransformation);
        }
    }

    // Compared with the selection at the start of the call, so a second click on the same row
    // neither refills the text nor plays the sound.
    if (mTransformSelection == tPrevious || mTransformSelection < 0) return;
    // A row past the end empties the description and hides the button.
    TransformPack* rTransformation = TransformPack::GetTransformationBySlot(mTransformSelection);
    // Must come before CountDescriptionLines, on which the button's place depends: with three
    // lines its top is 608 + 30 + 10 = 648 plus three line heights.
    FillTransformDescription(rTransformation);
    PlaySound("Menu|ChangeHighlight");
    if (rTransformation && rMainFont) {
        const float tTop = cxTextTop + 30.0f + cxLineHeight * static_cast<float>(CountDescriptionLines()) + 10.0f;
        const float tWidth = static_cast<float>(rMainFont->GetTextWidth("Activate")) + cxPadding * 2.0f;
        mActivateButton.SetWH(cxTextLeft, tTop, tWidth, cxButtonHeight);
    } else {
        // Moved out of reach, the old rectangle cannot catch a click for a row that holds nothing.
        HideOffCanvas(mActivateButton);
    }
}

void CorrupterMenu::RenderTransformMode()
{
    if (!mIsReady) return;
    rMainFont->DrawText(cxMargin, 56.0f, 0, 1.0f, "Available Transformations");
    const int tCount = TransformationCount();
    for (int i = 0; i < tCount; i++) {
        const TransformPack* rTransformation = TransformPack::GetTransformationBySlot(i);
        if (!rTransformation) continue;
        if (i == mTransformSelection) mHighlightColor.SetAsMixer();
        else mNormalColor.SetAsMixer();
        const char* rName = rTransformation->GetName();
        rMainFont->DrawText(20.0f, cxFirstRow + cxLineHeight * static_cast<float>(i), 0, 1.0f, rName ? rName : "");
    }
    // Keeps the last row's colour off the hints, the picture and the text.
    KestrelColor::ClearMixer();

    const TransformPack* rSelected = TransformPack::GetTransformationBySlot(mTransformSelection);
    if (!rSelected) {
        rMainFont->DrawText(cxTextLeft, cxTextTop, 0, 1.0f, "Left-click a transformation to view its information.");
        rMainFont->DrawText(cxTextLeft, cxTextTop + cxLineHeight, 0, 1.0f,
                            "Right-click a transformation to activate it.");
        return;
    }
    if (BirchBitmap* rImage = rSelected->GetDisplayImage()) {
        float tCenterX = 0.0f, tCenterY = 0.0f;
        GetCenterPoints2DReal(mPictureArea, tCenterX, tCenterY);
        // An image of 200 by 100 around a centre of 600, 300 is drawn from 500, 250.
        rImage->Draw(tCenterX - static_cast<float>(rImage->GetTrueWidth()) / 2.0f,
                     tCenterY - static_cast<float>(rImage->GetTrueHeight()) / 2.0f);
    }
    const char* rName = rSelected->GetName();
    rMainFont->DrawTextArgs(cxTextLeft, cxTextTop, 0, 1.0f, "Transformation: %s", rName ? rName : "");
    for (int i = 0; i < cxDescriptionLines; i++) {
        rMainFont->DrawText(cxTextLeft, 638.0f + cxLineHeight * static_cast<float>(i), 0, 1.0f, mDescriptionLines[i]);
    }
    VisualLevel::RenderTextButton(rBorderImage, rMainFont, mActivateButton, cxPadding, "Activate");
}
