// The first-person console: lines wrapped to the pane (or to the story card while
// story mode runs), and the sliding pane in the lower left with its skip-turn
// button and toggle.
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/EasingFunction.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/BirchFontWrap.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/level/ConsoleString.h"

#include <cstdlib>
#include <cstring>

#include <SDL_opengl.h>

namespace {

// The most characters a piece cut from a wider text holds.
constexpr size_t cxLineChars = 255;
constexpr float cxStoryWidth = 1320.0f;
constexpr float cxSlideDistance = 250.0f;
// The distance between the baselines of two log lines; the key prompt keeps it too.
constexpr float cxLogLineStep = 22.0f;

} // namespace

void VisualLevel::AppendToConsole(const char* pText, float pHeight, KestrelColor pColor)
{
    if (!pText || !mIsReady) return;
    BirchFont* rFont = xUseSmallConsoleFont ? rSmallFont : rMainFont;
    if (!rFont) rFont = rConsoleFont;
    if (!rFont) return;
    const float tLimit = mIsStoryMode ? cxStoryWidth : mConsoleW - 2.0f * mConsoleIndent - 45.0f;

    // One piece per pass, so a long text never deepens the call stack.
    const size_t tLength = strlen(pText);
    BirchFontWrap tWrap(rFont, pText, tLength, tLimit);
    size_t tPlace = 0;
    while (true) {
        const char* rRest = pText + tPlace;
        const size_t tTaken = tWrap.NextPiece(tPlace, cxLineChars);

        ConsoleString* nLine = static_cast<ConsoleString*>(malloc(sizeof(ConsoleString)));
        if (!nLine) return;
        nLine->Initialize();
        nLine->mHasBreak = xNextLineHasBreak;
        nLine->mHeight = pHeight;
        nLine->mColor = pColor;
        nLine->mText = InitializeString("%.*s", static_cast<int>(tTaken), rRest);
        xNextLineHasBreak = false;
        if (mIsStoryMode) AppendStoryString(nLine);
        else mConsoleLines->AddElementAsHead("X", nLine, ConsoleString::DeleteThis);

        tPlace += tTaken;
        if (tPlace >= tLength) return;
    }
}

void VisualLevel::LayOutConsoleLines(BirchLinkedList* pLines, float pHeight, float pIndent, float pLineHeight,
                                     bool pWaitsForKey, float& sKeyLine, std::vector<float>& sBaselines)
{
    sBaselines.clear();
    const float tStep = -1.15f * pLineHeight;
    float tBaseline = pHeight - pIndent + tStep - 15.0f;
    sKeyLine = tBaseline;
    // The prompt is one more line of the log: the newest line stands a line above it.
    if (pWaitsForKey) tBaseline -= cxLogLineStep;
    bool tFirst = true;
    for (BirchLinkedListEntry* rEntry = pLines ? pLines->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const ConsoleString* rLine = static_cast<const ConsoleString*>(rEntry->rData);
        if (rLine->mText && !strcmp(rLine->mText, " ")) {
            if (!tFirst) tBaseline -= 9.0f;
            sBaselines.push_back(cxGapLine);
        } else {
            sBaselines.push_back(tBaseline);
            tBaseline -= cxLogLineStep;
        }
        tFirst = false;
        if (tBaseline < pIndent - 0.7f * tStep) break;
    }
}

TwoDimensionReal VisualLevel::GetConsoleToggleRect(float pSlide) const
{
    // The button is as large as the image shown; without an image (or an empty one) it
    // keeps a 32-pixel square.
    const BirchBitmap* rSkip = rInterfaceImages[5];
    const BirchBitmap* rToggle = (mConsoleSlideTimer < 20) ? rImages[10] : rImages[11];
    const bool tSized = rToggle && rToggle->GetTrueWidth() > 0 && rToggle->GetTrueHeight() > 0;
    const float tSkipW = rSkip ? static_cast<float>(rSkip->GetWidth()) : 0.0f;
    const float tW = tSized ? static_cast<float>(rToggle->GetTrueWidth()) : 32.0f;
    const float tH = tSized ? static_cast<float>(rToggle->GetTrueHeight()) : 32.0f;
    TwoDimensionReal tRect;
    tRect.SetWH(mConsoleX + tSkipW, mConsoleY + pSlide - tH, tW, tH);
    return tRect;
}

void VisualLevel::RenderConsolePane()
{
    if (!mIsReady) return;
    const float tSlide = EasingFunction::QuadraticInOut(static_cast<float>(mConsoleSlideTimer), 20.0f) * cxSlideDistance;

    // The skip-turn button and the toggle stay on screen when the pane slides away.
    BirchBitmap* rSkip = rInterfaceImages[5];
    BirchBitmap* rToggle = (mConsoleSlideTimer < 20) ? rImages[10] : rImages[11];
    const float tSkipW = rSkip ? static_cast<float>(rSkip->GetWidth()) : 0.0f;
    const float tSkipH = rSkip ? static_cast<float>(rSkip->GetHeight()) : 0.0f;
    if (rToggle) {
        const TwoDimensionReal tToggle = GetConsoleToggleRect(tSlide);
        rToggle->Draw(tToggle.mLft, tToggle.mTop);
    }
    if (rSkip) rSkip->Draw(mConsoleX, mConsoleY + tSlide - tSkipH);
    mSkipTurnRect.SetWH(mConsoleX, mConsoleY + tSlide - tSkipH, tSkipW, tSkipH);
    if (mConsoleSlideTimer >= 20) return;

    glTranslatef(0.0f, tSlide, 0.0f);
    glTranslatef(mConsoleX, mConsoleY, 0.0f);
    RenderBorderCardOver(0.0f, 0.0f, mConsoleW, mConsoleH, 511);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);

    BirchFont* rFont = xUseSmallConsoleFont ? rSmallFont : rMainFont;
    if (!rFont) rFont = rConsoleFont;
    std::vector<float> tBaselines;
    float tKeyLine = 0.0f;
    LayOutConsoleLines(mConsoleLines, mConsoleH, mConsoleIndent, mLineHeight, IsWaitingOnKeypress(), tKeyLine, tBaselines);
    if (rFont && IsWaitingOnKeypress()) {
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        rFont->DrawText(mConsoleIndent, tKeyLine, "Press any key to continue.");
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    size_t i = 0;
    for (BirchLinkedListEntry* rEntry = rFont ? mConsoleLines->GetHeadEntry() : nullptr; rEntry && i < tBaselines.size();
         rEntry = rEntry->rNext, i++) {
        const ConsoleString* rLine = static_cast<const ConsoleString*>(rEntry->rData);
        if (tBaselines[i] == cxGapLine) continue;
        const KestrelColor& rColor = rLine->mColor;
        if (rColor.r == 0.0f && rColor.g == 0.0f && rColor.b == 0.0f) glColor4f(1.0f, 1.0f, 1.0f, rColor.a);
        else glColor4f(rColor.r, rColor.g, rColor.b, rColor.a);
        rFont->DrawText(2.5f * mConsoleIndent, tBaselines[i], rLine->mText ? rLine->mText : "");
    }

    if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->ActivateProgram(nullptr);
    glTranslatef(-mConsoleX, -mConsoleY, 0.0f);
    glTranslatef(0.0f, -tSlide, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
