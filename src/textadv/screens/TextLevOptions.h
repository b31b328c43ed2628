// The text level's options and endings screen. The options page sets volumes,
// theme, text size, resolution, fullscreen and (once an ending is reached) the doll
// preferences, and offers a return to the title or the end of the game behind a
// confirmation; the endings page replays an unlocked ending through a script.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/TwoDimensionReal.h"
#include "textadv/screens/TLO_Option_Pack.h"

class BirchBitmap;
class BirchFont;
class TextLevel;

class TextLevOptions : public RootObject
{
public:
    static constexpr int cxTypeCode = 46;
    static constexpr int cxFadeTicks = 30;
    static constexpr int cxConfirmTicks = 5;
    static constexpr int cxOptionRows = 10;
    static constexpr int cxEndingRows = 15;
    static constexpr int cxTextLen = 80;
    static constexpr int cxConfirmNone = -1;
    static constexpr int cxConfirmTitle = 8;
    static constexpr int cxConfirmQuit = 9;
    // Rows hidden while no ending is unlocked stand here, out of sight and reach.
    static constexpr float cxHiddenY = -10000.0f;

    enum Row
    {
        cxRowMusic,
        cxRowSound,
        cxRowTheme,
        cxRowTextSize,
        cxRowResolution,
        cxRowFullscreen,
        cxRowDollType,
        cxRowDollColor,
        cxRowTitle,
        cxRowQuit
    };

    // Owned paths set by scripts without a level; null until set.
    static char* xResetExec;
    static char* xPostExecPath;
    static char* xEndingExec;
    // The ending (0-14) chosen last; -1 before any.
    static int xEndingOverride;

    TextLevOptions();
    ~TextLevOptions() override = default;

    void Construct(TextLevel* pLevel);
    // Reloads every option row's value from the current state; called on each opening.
    void RefreshValues(TextLevel* pLevel);
    void Activate();
    // Open the screen on one confirmation alone, over the level: "Exit Game" for the
    // typed "quit", "Back to Title Screen" for "restart". Its cancel closes the whole screen.
    void AskToQuit() { AskAlone(cxConfirmQuit); }
    void AskToReturnToTitle() { AskAlone(cxConfirmTitle); }
    void Deactivate() { mIsActive = false; }
    bool IsActive() const { return mIsActive; }
    // One tick; pReadInput is false while another screen has the input.
    void Update(bool pReadInput);
    void Render();

    // --- State, read by tests and the drawing ---
    const TLO_Option_Pack& GetOptionRow(int pRow) const { return mOptionRows[pRow]; }
    TLO_Option_Pack& GetOptionRow(int pRow) { return mOptionRows[pRow]; }
    const TLO_Option_Pack& GetEndingRow(int pRow) const { return mEndingRows[pRow]; }
    bool IsEndingsPage() const { return mShowingEndings; }
    bool IsConfirmationShown() const { return mConfirmShown; }
    bool IsConfirmationAlone() const { return mConfirmAlone; }
    int GetConfirmKind() const { return mConfirmKind; }
    const char* GetConfirmText() const { return mConfirmText; }
    int GetHighlight() const { return mHighlight; }
    int GetFadeTimer() const { return mFadeTimer; }
    int GetConfirmTimer() const { return mConfirmTimer; }
    bool AreResourcesReady() const { return mResourcesReady; }

private:
    void ConstructOptions(TextLevel* pLevel);
    void ConstructEndings(TextLevel* pLevel);
    void ShowConfirmation(int pKind);
    void AskAlone(int pKind);
    void SetResolutionRow(int pModeIndex);
    void SetDollTypeRow(int pValue);
    void SetDollColorRow(int pValue);
    // Each answers false when a script it ran handed the map manager another level.
    bool SaveChanges();
    bool HandleConfirmClick();
    bool UpdateConfirmation(float pX, float pY);
    bool UpdateEndings(float pX, float pY);
    bool UpdateOptions(float pX, float pY, float pWheel);
    void ClickOptionRow(int pRow, bool pRightClick, bool pCtrlHeld);
    void RenderOptions(float pAlpha);
    void RenderEndings(float pAlpha);
    void RenderConfirmation(float pAlpha);
    void RenderRows(const TLO_Option_Pack* pRows, int pCount, float pAlpha, bool pShowValues);

    TextLevel* rLevel = nullptr;
    bool mIsActive = false;
    int mFadeTimer = 0;
    float mTitleX = 683.0f;
    float mTitleY = 85.0f;
    float mConfirmTextX = 683.0f;
    float mConfirmTextY = 230.0f;
    TwoDimensionReal mSaveBox;
    TwoDimensionReal mCancelBox;
    TwoDimensionReal mEndingsBox;
    TwoDimensionReal mBackBox;
    float mLastWheel = 0.0f;
    int mHighlight = 0;
    TLO_Option_Pack mOptionRows[cxOptionRows];
    bool mShowingEndings = false;
    TLO_Option_Pack mEndingRows[cxEndingRows];
    char mThemeText[cxTextLen] = {};
    char mTextSizeText[cxTextLen] = {};
    char mResolutionText[cxTextLen] = {};
    char mDollTypeText[cxTextLen] = {};
    char mDollColorText[cxTextLen] = {};
    bool mConfirmShown = false;
    int mConfirmTimer = 0;
    char mConfirmText[cxTextLen] = {};
    int mConfirmKind = cxConfirmNone;
    // Set by AskAlone: no options page stands behind the confirmation.
    bool mConfirmAlone = false;
    // The window's fullscreen state as the screen opened: Cancel puts it back.
    bool mFullscreenAtOpen = false;
    TwoDimensionReal mConfirmCancelBox;
    TwoDimensionReal mConfirmAcceptBox;

    // Resources, in the order VerifyStructure checks them.
    bool mResourcesReady = false;
    struct
    {
        BirchFont* rHeaderFont;
        BirchFont* rMainFont;
        BirchBitmap* rBacking;
        BirchBitmap* rBtnBack;
        BirchBitmap* rBtnCancel;
        BirchBitmap* rBtnSave;
        BirchBitmap* rBtnEndings;
        BirchBitmap* rConfirm;
    } mImages = {};
};
