// Story mode's page: the darkened screen with the active portrait and the text card
// at the bottom; the page just left slides down and fades out under the new one.
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/level/ConsoleString.h"

#include <cstring>

#include <SDL_opengl.h>

namespace {

// Canvas units: a line of text moves the next one down by the line height, while a gap entry moves
// it by only half as much.
constexpr float cxStoryLineHeight = 20.0f;
constexpr float cxStoryGap = 10.0f;
// The page's one prompt, said in the card's bottom right corner: inside the card, clear
// of the radar pane above its right end and below the page's lines.
constexpr const char* cxStoryKeyHint = "Press any key to continue.";

// A gap is a line whose text is exactly one space. Null or empty text doesn't count and still
// takes a full line's height.
bool IsGap(const ConsoleString* pLine)
{
    return pLine->mText && !strcmp(pLine->mText, " ");
}

} // namespace

float VisualLevel::GetStoryFirstLineY()
{
    // 768 - 8 - 130 gives 630, which is 8 below the card's top edge at 622 and leaves room for six
    // and a half lines above an 8 unit bottom margin.
    return 768.0f - 8.0f - 6.5f * cxStoryLineHeight;
}

// Gives one y per entry, gaps included, so callers can walk the list and sYs by the same index.
// From a top of 630, the lines "A", " ", "B" yield 630, -1, 660. A null list leaves sYs empty.
void VisualLevel::LayOutStoryLines(BirchLinkedList* pLines, float pTop, std::vector<float>& sYs)
{
    sYs.clear();
    float tY = pTop;
    bool tFirst = true;
    for (BirchLinkedListEntry* rEntry = pLines ? pLines->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const ConsoleString* rLine = static_cast<const ConsoleString*>(rEntry->rData);
        if (IsGap(rLine)) {
            // A gap that opens the page adds no space, so the first text isn't pushed down.
            if (!tFirst) tY += cxStoryGap;
            // The negative value marks an entry that has a place in the list but nothing to draw.
            sYs.push_back(-1.0f);
        } else {
            sYs.push_back(tY);
            tY += cxStoryLineHeight;
        }
        tFirst = false;
    }
}

void VisualLevel::RenderStoryLines(BirchLinkedList* pLines, float pTop, float pAlpha)
{
    if (!rMainFont) return;
    std::vector<float> tYs;
    LayOutStoryLines(pLines, pTop, tYs);
    size_t i = 0;
    for (BirchLinkedListEntry* rEntry = pLines->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, i++) {
        const ConsoleString* rLine = static_cast<const ConsoleString*>(rEntry->rData);
        if (tYs[i] < 0.0f) continue;
        const KestrelColor& rColor = rLine->mColor;
        // Pure black would vanish on the black card, so it is drawn white, and the line's own
        // alpha is then ignored.
        if (rColor.r == 0.0f && rColor.g == 0.0f && rColor.b == 0.0f) glColor4f(1.0f, 1.0f, 1.0f, pAlpha);
        else glColor4f(rColor.r, rColor.g, rColor.b, rColor.a * pAlpha);
        rMainFont->DrawText(8.0f, tYs[i], 0, 1.0f, rLine->mText ? rLine->mText : "");
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void VisualLevel::RenderScreenShade(float pAlpha)
{
    // The offsets widen the shade over the window's margins beyond the 1366 by 768 canvas; a
    // negative offset counts as none.
    const float tReachX = DisplayManager::xScaledOffsetX > 0.0f ? DisplayManager::xScaledOffsetX : 0.0f;
    const float tReachY = DisplayManager::xScaledOffsetY > 0.0f ? DisplayManager::xScaledOffsetY : 0.0f;
    // Texturing is off so the quad takes the flat colour, and must come back on for the pictures
    // and text drawn afterwards.
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, pAlpha);
    glBegin(GL_QUADS);
    glVertex2f(-tReachX, -tReachY);
    glVertex2f(1366.0f + tReachX, -tReachY);
    glVertex2f(1366.0f + tReachX, 768.0f + tReachY);
    glVertex2f(-tReachX, 768.0f + tReachY);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void VisualLevel::RenderStoryMode()
{
    RenderScreenShade(0.75f);
    if (rActivePortrait) {
        const float tW = static_cast<float>(rActivePortrait->GetWidth());
        const float tH = static_cast<float>(rActivePortrait->GetHeight());
        rActivePortrait->Draw((1366.0f - tW) * 0.5f, (768.0f - tH) * 0.5f);
    }

    // The text card is filled solid: the portrait above reaches down behind it.
    RenderBorderCardOver(rCardBorder, 0.0f, 622.0f, 1366.0f, 768.0f, 511, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f));
    const float tTop = GetStoryFirstLineY();
    // The old page goes first so the new one lies over it. Its alpha falls linearly: at timer 5 it
    // is 1 - 5/15, about 0.67. From 15 on it is skipped.
    if (mStoryTimer < 15) {
        const float tDrop = 3.0f * EasingFunction::QuadraticOut(static_cast<float>(mStoryTimer), 15.0f);
        RenderStoryLines(mPreviousStoryLines, tTop + tDrop, 1.0f - static_cast<float>(mStoryTimer) / 15.0f);
    }
    RenderStoryLines(mStoryLines, tTop, 1.0f);
    if (rMainFont) {
        // The measured width sets the hint's left edge, so its right end stays 8 units from the
        // canvas edge.
        const float tWidth = static_cast<float>(rMainFont->GetTextWidth(cxStoryKeyHint));
        glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
        rMainFont->DrawText(1366.0f - 8.0f - tWidth, 768.0f - 6.0f - cxStoryLineHeight, 0, 1.0f, cxStoryKeyHint);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
