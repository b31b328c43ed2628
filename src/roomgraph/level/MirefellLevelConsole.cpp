// The console pane of the room-graph level: wrapping lines into the log and drawing
// the newest at the bottom of the box.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/BirchFontWrap.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/level/ConsoleString.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The glyph sheet is sampled texel for pixel: a line placed between two pixel rows
// loses or doubles rows of its letters (the bar of a "T", a minus sign), so each line
// is drawn on the whole pixel nearest to its place in the log.
float WholePixel(float pY)
{
    return std::floor(pY + 0.5f);
}

// The text stands this far inside the pane's border, as the other panes' text does:
// with the widest wrapped line it keeps the same room at the right edge.
constexpr float cxConsoleTextInset = 5.0f;

} // namespace

void MirefellLevel::AppendToConsoleStatic(const char* pText)
{
    if (MirefellLevel* rLevel = Fetch()) rLevel->AppendToConsole(pText);
}

void MirefellLevel::AppendToConsoleStatic(const char* pText, float pHeight, KestrelColor pColor)
{
    if (MirefellLevel* rLevel = Fetch()) rLevel->AppendToConsole(pText, pHeight, pColor);
}

void MirefellLevel::AppendToConsole(const char* pText)
{
    AppendToConsole(pText, mTextScale, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f));
}

void MirefellLevel::AppendToConsole(const char* pText, float pHeight, KestrelColor pColor)
{
    if (!pText || !mAssetsReady || !rConsoleFont) return;
    const float tFontHeight = static_cast<float>(rConsoleFont->GetTextHeight());
    // Also takes a height that is not a number.
    if (!(pHeight >= tFontHeight)) pHeight = tFontHeight;
    if (pColor.r == 0.0f && pColor.g == 0.0f && pColor.b == 0.0f) pColor = KestrelColor::MapRGBAF(0.8f, 0.8f, 0.8f, pColor.a);

    // Each pass stores one piece, so a long text never deepens the call stack.
    const size_t tLength = strlen(pText);
    BirchFontWrap tWrap(rConsoleFont, pText, tLength, cxConsoleWrapWidth);
    size_t tPlace = 0;
    while (true) {
        const char* rRest = pText + tPlace;
        const size_t tTaken = tWrap.NextPiece(tPlace, static_cast<size_t>(cxConsoleLineChars));

        KEST_MEMORY_HERE();
        ConsoleString* nLine = static_cast<ConsoleString*>(kestmemoryalloc(sizeof(ConsoleString)));
        if (!nLine) return;
        nLine->Initialize();
        nLine->mHasBreak = xNextLineHasBreak;
        nLine->mHeight = pHeight;
        nLine->mColor = pColor;
        nLine->mText = InitializeString("%.*s", static_cast<int>(tTaken), rRest);
        xNextLineHasBreak = false;
        mConsoleLines->AddElementAsHead("X", nLine, ConsoleString::DeleteThis);

        tPlace += tTaken;
        if (tPlace >= tLength) return;
    }
}

int MirefellLevel::GetConsoleLineCount() const
{
    return mConsoleLines->GetListSize();
}

const char* MirefellLevel::GetConsoleLine(int pLine) const
{
    const int tCount = GetConsoleLineCount();
    if (pLine < 0 || pLine >= tCount) return nullptr;
    const ConsoleString* rLine = static_cast<const ConsoleString*>(mConsoleLines->GetElementBySlot(tCount - 1 - pLine));
    return rLine ? rLine->mText : nullptr;
}

void MirefellLevel::RenderConsolePane()
{
    if (!mAssetsReady || !rConsoleFont) return;
    glTranslatef(mConsoleX, mConsoleY, 0.0f);
    RenderBorder(0.0f, 0.0f, mConsoleW, mConsoleH, mConsoleIndent, mBorderColor, mFillColor);

    const float tStep = (static_cast<float>(rConsoleFont->GetTextHeight()) + 2.0f) * -1.3f * 1.0f;
    const float tTextX = mConsoleIndent + cxConsoleTextInset;
    float tBaseline = mConsoleH - mConsoleIndent + tStep;
    if (mConsoleWaitsForKey) {
        KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
        rConsoleFont->DrawText(tTextX, WholePixel(tBaseline), 0, 1.0f, "Press any key to continue.");
        tBaseline += tStep;
    }
    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = mConsoleLines->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        const ConsoleString* rLine = static_cast<const ConsoleString*>(rEntry->rData);
        if (rLine->mText && !strcmp(rLine->mText, " ")) {
            if (tIndex > 0) tBaseline += tStep * 0.25f;
            continue;
        }
        rLine->mColor.SetAsMixer();
        rConsoleFont->DrawText(tTextX, WholePixel(tBaseline), 0, 1.0f, rLine->mText ? rLine->mText : "");
        tBaseline -= rLine->mHeight + 2.0f;
        if (tBaseline < mConsoleIndent - 0.7f * tStep) break;
    }
    glTranslatef(-mConsoleX, -mConsoleY, 0.0f);
    KestrelColor::ClearMixer();

    if (mMagicScript) mCorrupterMenu->RenderUnrolledMenu(mUnrolledRect);
}
