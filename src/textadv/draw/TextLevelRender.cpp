// The text level's screen: the frame, the world pane with the navigation buttons
// and zoom bar, the text log with its prompt and scrollbar, the screens drawn over
// them, the major dialogue's covers and the screen fade.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/entry/StringEntry.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "textadv/draw/TextLevelDrawHelpers.h"
#include "textadv/level/TextPack.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

constexpr float cxWorldPaneDepth = -0.6f;
constexpr float cxPenX = 15.0f;
constexpr float cxPenY = 700.0f;
constexpr float cxLogTop = 404.0f;
constexpr int cxTextStencil = 2;
constexpr uint16_t cxHideNavigation = 0x200;
constexpr int cxWordCombatState = 2;
constexpr float cxDimmedNavShade = 0.65f;

float Height(const BirchFont* pFont)
{
    return pFont ? static_cast<float>(pFont->GetTextHeight()) : 0.0f;
}

// The x of a "[POS:nnn]" line: the number in the three characters after the tag.
float PositionedLineX(const char* pText)
{
    char tDigits[4] = {};
    for (int i = 0; i < 3 && pText[5 + i]; i++) tDigits[i] = pText[5 + i];
    return static_cast<float>(atoi(tDigits));
}

bool IsPositionedLine(const char* pText)
{
    return !strncasecmp(pText, "[POS:", 5);
}

// How far a font's ink reaches below its baseline, which lies a line height below the
// pen: the deepest of its glyphs. A font without glyph records (a character sheet, or
// one not built) reaches no lower than its line.
float Descent(const BirchFont* pFont)
{
    float tDeepest = 0.0f;
    for (int c = 0; pFont && c < cxFontGlyphs; c++) {
        const BirchFontGlyph* rGlyph = pFont->GetGlyph(c);
        if (!rGlyph) break;
        tDeepest = std::max(tDeepest, rGlyph->mBitmapRows - rGlyph->mBearingY);
    }
    return tDeepest;
}

// The pen of the log's walk from the newest shown line upward, shared by the drawing
// and by the scroll limit so that both stop at the same line. A line's row runs from
// its font's deepest descender up a line height; each older line's row ends where the
// newer one's begins, so a large line's descenders stay clear of a small line under
// it, and lines of one size keep one line height apart.
class LogPen
{
public:
    explicit LogPen(float pStartY) : mCeiling(pStartY), mY(pStartY) {}
    // Moves to the row of the next line; false when that row would start above the
    // pane, whose edge would cut it in half: the log shows whole lines only. The
    // newest line stands on the start with its baseline.
    bool Place(const char* pText, const BirchFont* pFont, float pHeight)
    {
        const bool tIsBlank = !strcmp(pText, " ");
        if (tIsBlank && mPreviousBlank) mCeiling += pHeight * 1.2f;
        mPreviousBlank = tIsBlank;
        mDescent = DescentOf(pFont);
        mY = mCeiling - pHeight - (mAnyRow ? mDescent : 0.0f);
        return mY >= cxLogTop;
    }
    // Past the line; a positioned line leaves its row to the next older one.
    void Pass(const char* pText)
    {
        if (IsPositionedLine(pText)) return;
        mCeiling = mY + mDescent;
        mAnyRow = true;
    }
    float GetY() const { return mY; }

private:
    // The log draws in two faces; each is measured once a walk.
    float DescentOf(const BirchFont* pFont)
    {
        for (const Known& rKnown : mKnown) {
            if (rKnown.rFont == pFont) return rKnown.mDescent;
        }
        mKnown.push_back({ pFont, Descent(pFont) });
        return mKnown.back().mDescent;
    }
    struct Known
    {
        const BirchFont* rFont;
        float mDescent;
    };

    // The top of the newer line's row, or the newest line's baseline before any.
    float mCeiling;
    float mY;
    float mDescent = 0.0f;
    bool mAnyRow = false;
    bool mPreviousBlank = false;
    std::vector<Known> mKnown;
};

// Scrolled back, the log stops a row above the prompt, which stays at the pane's foot:
// a rule across the free row keeps the live line from reading as one of the history.
float LogStartY(int pScroll, const BirchFont* pPromptFont)
{
    return pScroll > 0 ? cxPenY - Height(pPromptFont) : cxPenY;
}

} // namespace

void TextLevel::Render()
{
    MapManager::xHasRenderedMenus = true;
    if (!mSkinComplete) return;
    RenderGUI();
    if (IsCombatActive()) {
        RenderCombat();
        RenderHeartsOverCardFight();
    }
    const float tAlpha = GetScreenFadeAlpha();
    if (tAlpha > 0.0f) BirchBitmap::DrawFullBlack(tAlpha);
}

void TextLevel::RenderGUI()
{
    // 1: the frame; the panes draw into its openings.
    glDepthMask(GL_FALSE);
    BirchBitmap::DrawFullColor(KestrelColor::cxWhite);
    BirchBitmap* rFrame = mIsDarkMode ? mSkin.rTextInputDark : mSkin.rTextInput;
    if (rFrame) rFrame->Draw(0.0f, 0.0f);
    glDepthMask(GL_TRUE);

    // 2: the world pane.
    glTranslatef(0.0f, 0.0f, cxWorldPaneDepth);
    RenderAutomap();
    glTranslatef(0.0f, 0.0f, -cxWorldPaneDepth);

    // 3: navigation buttons and the zoom bar.
    if (!(mNavFlags & cxHideNavigation)) {
        if (!mNavigationDisabled) {
            for (int i = 0; i < cxNavigationButtons; i++) {
                if (!mSkin.rNavigation[i]) continue;
                // A button with no way behind it is dimmed. Faded into either theme's
                // frame its letter could not be read, so it is greyed instead: an opaque,
                // darker button whose letter still stands out from its face.
                if (mNavFlags & (1 << i)) KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f);
                else KestrelColor::SetMixer(cxDimmedNavShade, cxDimmedNavShade, cxDimmedNavShade, 1.0f);
                mSkin.rNavigation[i]->Draw(mNavigationRects[i].mLft, mNavigationRects[i].mTop);
            }
            KestrelColor::ClearMixer();
        }
        if (!mZoomDisabled) {
            if (mSkin.rZoomBar) mSkin.rZoomBar->Draw(828.0f, 374.0f);
            if (mSkin.rZoomTick) mSkin.rZoomTick->Draw(848.0f + 12.0f * static_cast<float>(8 - mZoomIndex), 377.0f);
        }
    }

    // 4: the panes. The word-card fight lays its cards over the log, so the log is
    // not drawn under it.
    if (mCombatState != cxWordCombatState) RenderTextZone();
    RenderPortraitWindow();
    RenderLocalityWindow();
    RenderPopupWindow();

    // 5: the deck editor and the options screen, each only while open.
    RenderScreens();

    // 6: the player map.
    RenderPlayerMap();

    // 7: a major dialogue darkens the screen and shows the dialogue box over it.
    const float tFade = static_cast<float>(mDialogueFadeTimer) / static_cast<float>(cxDialogueFadeTicks);
    if (mMajorDialogueActive || mMajorDialogueJustEnded) {
        BirchBitmap::DrawFullBlack(mMajorDialogueClosing ? 1.0f : tFade);
    }
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    if (rDialogue && rDialogue->IsVisible() && mDialogueFadeTimer > 15) rDialogue->Render();
    if (mMajorDialogueActive && mMajorDialogueClosing) BirchBitmap::DrawFullBlack(1.0f - tFade);
    KestrelColor::ClearMixer();
}

void TextLevel::RenderTextZone()
{
    BirchFont* rPromptFont = mIsLargeText ? mSkin.rFontLarge : mSkin.rFontMedium;
    const KestrelColor& rTextColor = mIsDarkMode ? KestrelColor::cxWhite : KestrelColor::cxBlack;

    textdraw::BeginStencilMask(mSkin.rMaskText, cxTextStencil);
    rTextColor.SetAsMixer();

    const int tScroll = std::min(mTextScroll, GetTextScrollLimit());
    LogPen tPen(LogStartY(tScroll, rPromptFont));
    bool tAnyPending = false;
    int tSlot = 0;
    for (BirchLinkedListEntry* rEntry = mTextLog->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
        const TextPack* rLine = static_cast<const TextPack*>(rEntry->rData);
        if (rLine->mRevealTimer < 0) {
            tAnyPending = true;
            continue;
        }
        if (tSlot < tScroll) continue;

        BirchFont* rFont = GetLineFont(tSlot);
        if (!rFont) rFont = rPromptFont;
        const float tHeight = Height(rFont);
        rTextColor.SetAsMixerAlpha(std::min(1.0f, static_cast<float>(rLine->mRevealTimer) / 3.0f));
        const char* tText = rLine->mText ? rLine->mText : "";
        if (!tPen.Place(tText, rFont, tHeight)) break;

        if (IsPositionedLine(tText)) {
            // The text starts at the tenth character; a shorter line has none to draw.
            if (strlen(tText) >= 10 && rFont) rFont->DrawText(PositionedLineX(tText), tPen.GetY(), 0, tText + 9);
        } else if (rFont) {
            rFont->DrawText(cxPenX, tPen.GetY(), 0, tText);
        }
        tPen.Pass(tText);
    }

    if (!tAnyPending && rPromptFont) {
        if (mIsBlocked) {
            KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
            rPromptFont->DrawText(cxPenX, cxPenY, 0, "[Press any key to continue]");
        } else if (mCommandEntry && mCommandEntry->GetString()) {
            rTextColor.SetAsMixer();
            // A command longer than the pane shows its end, where the next letter goes,
            // left of the scrollbar; the whole of it is echoed, wrapped, once entered.
            const char* rTyped = mCommandEntry->GetString();
            const float tRoom = mTextWrapWidth - rPromptFont->GetTextWidth("> ");
            while (*rTyped && rPromptFont->GetTextWidth(rTyped) > tRoom) {
                rTyped++;
                while ((static_cast<unsigned char>(*rTyped) & 0xC0) == 0x80) rTyped++;
            }
            rPromptFont->DrawTextArgs(cxPenX, cxPenY, 0, 1.0f, "> %s", rTyped);
        }
    }
    if (tScroll > 0 && rPromptFont) {
        const float tRuleY = cxPenY - Height(rPromptFont) * 0.5f;
        textdraw::FillRect(cxPenX, tRuleY, mTextWrapWidth + cxPenX, tRuleY + 1.0f,
                           KestrelColor::MapRGBI(137, 110, 83));
    }
    KestrelColor::ClearMixer();
    textdraw::EndStencil();

    const float tThumbBottom = GetTextThumbBottom();
    textdraw::FillRect(948.0f, tThumbBottom - 30.0f, 970.0f, tThumbBottom, KestrelColor::MapRGBI(137, 110, 83));
}

bool TextLevel::ShowsOldestLine(int pScroll) const
{
    BirchFont* rPromptFont = mIsLargeText ? mSkin.rFontLarge : mSkin.rFontMedium;
    LogPen tPen(LogStartY(pScroll, rPromptFont));
    int tSlot = 0;
    for (BirchLinkedListEntry* rEntry = mTextLog->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
        const TextPack* rLine = static_cast<const TextPack*>(rEntry->rData);
        if (rLine->mRevealTimer < 0 || tSlot < pScroll) continue;
        const BirchFont* rFont = GetLineFont(tSlot);
        if (!rFont) rFont = rPromptFont;
        const char* tText = rLine->mText ? rLine->mText : "";
        if (!tPen.Place(tText, rFont, Height(rFont))) return false;
        tPen.Pass(tText);
    }
    return true;
}

int TextLevel::GetTextScrollLimit() const
{
    for (int tScroll = 0; tScroll < cxScrollLimit; tScroll++) {
        if (ShowsOldestLine(tScroll)) return tScroll;
    }
    return cxScrollLimit;
}

float TextLevel::GetTextThumbBottom() const
{
    const int tLimit = GetTextScrollLimit();
    if (tLimit < 1) return 728.0f;
    const float tPlace = static_cast<float>(std::min(std::max(mTextScroll, 0), tLimit)) / static_cast<float>(tLimit);
    return 728.0f - tPlace * 270.0f;
}
