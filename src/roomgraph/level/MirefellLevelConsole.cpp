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
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

// The width of a piece of text without the blanks that end it.
float InkWidth(const BirchFont* pFont, const char* pText, size_t pLength)
{
    while (pLength > 0 && pText[pLength - 1] == ' ') pLength--;
    return static_cast<float>(pFont->GetTextWidth(std::string(pText, pLength).c_str()));
}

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
    // The spell strip stands over the log's top right corner. A line drawn beside it
    // is wrapped again, to the room left of it, and its pieces are stacked upward; a
    // line whose pieces would not all fit in the box is left out with the older ones.
    const bool tHasStrip = mMagicScript && mUnrolledRect.GetWidth() >= 10.0f && mUnrolledRect.GetHeight() >= 10.0f;
    const float tStripTop = mUnrolledRect.mTop - mConsoleY;
    const float tStripBot = mUnrolledRect.mBot - mConsoleY;
    const float tBesideWidth = mUnrolledRect.mLft - mConsoleX - tTextX - cxConsoleTextInset;
    const float tTopLimit = mConsoleIndent - 0.7f * tStep;
    const float tFontHeight = static_cast<float>(rConsoleFont->GetTextHeight());
    std::vector<std::pair<size_t, size_t>> tPieces;
    bool tDrewLine = false;

    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = mConsoleLines->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        const ConsoleString* rLine = static_cast<const ConsoleString*>(rEntry->rData);
        if (rLine->mText && !strcmp(rLine->mText, " ")) {
            if (tIndex > 0) tBaseline += tStep * 0.25f;
            continue;
        }
        const char* rText = rLine->mText ? rLine->mText : "";
        const float tRise = rLine->mHeight + 2.0f;
        const bool tBeside = tHasStrip && tBaseline < tStripBot && tBaseline + tFontHeight > tStripTop;
        rLine->mColor.SetAsMixer();
        if (!tBeside || InkWidth(rConsoleFont, rText, strlen(rText)) <= tBesideWidth) {
            rConsoleFont->DrawText(tTextX, WholePixel(tBaseline), 0, 1.0f, rText);
            tDrewLine = true;
            tBaseline -= tRise;
            if (tBaseline < tTopLimit) break;
            continue;
        }

        tPieces.clear();
        const size_t tLength = strlen(rText);
        BirchFontWrap tWrap(rConsoleFont, rText, tLength, std::max(tBesideWidth, 1.0f));
        for (size_t tPlace = 0; tPlace < tLength;) {
            size_t tTaken = std::max<size_t>(tWrap.NextPiece(tPlace, tLength), 1);
            // A word with no blank to cut at keeps the letter that passed the room,
            // which would stand under the strip: the piece ends before it. A blank
            // ending the piece draws nothing and may pass.
            while (tTaken > 1 && InkWidth(rConsoleFont, rText + tPlace, tTaken) > tBesideWidth) tTaken--;
            tPieces.emplace_back(tPlace, tTaken);
            tPlace += tTaken;
        }
        const float tHighest = tBaseline - tRise * static_cast<float>(tPieces.size() - 1);
        if (tDrewLine && tHighest < tTopLimit) break;
        for (auto rPiece = tPieces.rbegin(); rPiece != tPieces.rend(); ++rPiece) {
            const std::string tPiece(rText + rPiece->first, rPiece->second);
            rConsoleFont->DrawText(tTextX, WholePixel(tBaseline), 0, 1.0f, tPiece.c_str());
            tBaseline -= tRise;
        }
        tDrewLine = true;
        if (tBaseline < tTopLimit) break;
    }
    glTranslatef(-mConsoleX, -mConsoleY, 0.0f);
    KestrelColor::ClearMixer();

    if (mMagicScript) mCorrupterMenu->RenderUnrolledMenu(mUnrolledRect);
}
