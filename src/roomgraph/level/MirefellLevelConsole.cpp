// The console pane of the room-graph level: wrapping lines into the log and drawing
// the newest at the bottom of the box.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "present/fonts/BirchFont.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/level/ConsoleString.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Width of the first n characters of a text in the console font.
float PieceWidth(const BirchFont* pFont, const char* pText, size_t pCount)
{
    char tBuffer[MirefellLevel::cxConsoleLineChars + 1];
    const size_t tCount = pCount < sizeof(tBuffer) - 1 ? pCount : sizeof(tBuffer) - 1;
    memcpy(tBuffer, pText, tCount);
    tBuffer[tCount] = '\0';
    return static_cast<float>(pFont->GetTextWidth(tBuffer)) * 1.0f;
}

// Whether a whole text is wider than the width. Prefixes of doubling length are
// measured until one passes the width or the whole text has been, so a long text
// is not measured in full for every piece cut from it.
bool IsWiderThan(const BirchFont* pFont, const char* pText, float pWidth)
{
    std::string tPrefix;
    for (size_t tLength = 2 * (MirefellLevel::cxConsoleLineChars + 1);; tLength *= 2) {
        if (strnlen(pText, tLength) < tLength) return static_cast<float>(pFont->GetTextWidth(pText)) * 1.0f > pWidth;
        tPrefix.assign(pText, tLength);
        if (static_cast<float>(pFont->GetTextWidth(tPrefix.c_str())) * 1.0f > pWidth) return true;
    }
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

    // Each pass stores one piece, so a long text never deepens the call stack. A piece
    // is the whole rest when that fits the width; otherwise its first 255 characters,
    // or fewer up to the first that passes the width, cut after their last blank.
    const char* rRest = pText;
    while (true) {
        size_t tCopied = 0;
        bool tPassedWidth = false;
        while (rRest[tCopied] && tCopied < static_cast<size_t>(cxConsoleLineChars)) {
            tCopied++;
            if (PieceWidth(rConsoleFont, rRest, tCopied) > cxConsoleWrapWidth) {
                tPassedWidth = true;
                break;
            }
        }
        size_t tTaken = tCopied;
        if (!tPassedWidth && rRest[tCopied] && !IsWiderThan(rConsoleFont, rRest, cxConsoleWrapWidth)) {
            tTaken = strlen(rRest);
        } else if (tPassedWidth || rRest[tCopied]) {
            for (size_t i = tCopied; i > 0; i--) {
                if (rRest[i - 1] == ' ') {
                    tTaken = i;
                    break;
                }
            }
        }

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

        rRest += tTaken;
        if (!*rRest) return;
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
    float tBaseline = mConsoleH - mConsoleIndent + tStep;
    if (mConsoleWaitsForKey) {
        KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
        rConsoleFont->DrawText(mConsoleIndent, tBaseline, 0, 1.0f, "Press any key to continue.");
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
        rConsoleFont->DrawText(mConsoleIndent, tBaseline, 0, 1.0f, rLine->mText ? rLine->mText : "");
        tBaseline -= rLine->mHeight + 2.0f;
        if (tBaseline < mConsoleIndent - 0.7f * tStep) break;
    }
    glTranslatef(-mConsoleX, -mConsoleY, 0.0f);
    KestrelColor::ClearMixer();

    if (mMagicScript) mCorrupterMenu->RenderUnrolledMenu(mUnrolledRect);
}
