// The button menu that scripts build: a card centred on the canvas with header
// lines, a column of flexible buttons ordered by priority and a description pane
// for the hovered button. The main menu and the option screens are such menus.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "present/ui/BirchMenu.h"

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class FlexButton;
struct lua_State;

// One line of a menu's header.
struct FlexHeaderLine
{
    char* mText;
    float mScale;
};

class FlexMenu : public BirchMenu
{
public:
    static constexpr int cxTypeCode = 4001;
    static constexpr int cxDescriptionLines = 8;
    static constexpr int cxDescriptionLineLen = 80;
    // Header sizes past this are refused: they come straight from scripts.
    static constexpr int cxMaxHeaderLines = 65536;
    // The typed code of the treasure census.
    static constexpr const char* cxCensusCode = "phuqjntqvayffrlo";
    static constexpr int cxCensusCodeLen = 16;

    // Bound to the option "UseClassic2DUI": the classic look of menus and buttons.
    static bool xUseClassicUI;
    // Menus constructed while set load placeholder portraits.
    static bool xUseDummySprites;
    // The saved key bindings are loaded by the first menu of a run only.
    static bool xNeedsToLoadControls;
    // Logic tick before which hovering plays no cue.
    static int xNoHighlightTimer;

    FlexMenu();
    ~FlexMenu() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    void Construct();
    bool IsReady() const { return mIsReady; }

    // Rebuilds: the header is emptied and buttons registered until the end of the
    // tick wait on a pending list that then replaces the live one.
    void Clear() override;
    void RegisterButton(BirchButton* pButton) override;
    bool IsRebuilding() const { return mIsRebuilding; }
    BirchLinkedList* GetPendingList() const { return mPendingList; }

    void ResetHeader(int pCount);
    void SetHeaderLine(int pIndex, const char* pText, float pScale);
    int GetHeaderCount() const { return mHeaderCount; }
    const char* GetHeaderText(int pIndex) const;
    float GetHeaderScale(int pIndex) const;
    float GetHeaderWidth() const { return mHeaderWidth; }
    float GetHeaderHeight() const { return mHeaderHeight; }
    float GetHeaderGap() const { return mHeaderGap; }

    void AutoSortButtons();
    static int CompareButtonPriorities(const void* pA, const void* pB);
    bool IsSorted() const { return mIsSorted; }
    bool IsLayoutValid() const { return mLayoutValid; }
    const TwoDimensionReal& GetCard() const { return mCard; }

    void RefreshDescriptionFrom(FlexButton* pButton);
    void SetDescriptionFlag(bool pFlag);
    bool HasDescription() const { return mHasDescription; }
    FlexButton* GetDescriptionSource() const { return rDescriptionSource; }
    BirchBitmap* GetDescriptionImage() const { return rDescriptionImage; }
    const char* GetDescriptionLine(int pLine) const;
    const TwoDimensionReal& GetDescriptionPane() const { return mDescriptionPane; }

    void ActivateIntroMode();
    bool IsIntroRunning() const { return mIsIntro; }
    int GetIntroCounter() const { return mIntroCounter; }

    // One tick of the menu that has the input, and of a menu under it. Virtual so
    // that screens built on the menu can give their own tick and drawing.
    virtual void Update();
    virtual void UpdateInactive();
    virtual void Render();

    int GetKeyboardCursor() const { return mKeyboardCursor; }
    int GetCensusProgress() const { return mCensusProgress; }
    // Matches one key name against the typed code; true when it completed it.
    static bool HandleCheatCode(const char* pKeyName, int& sProgress, int pLength, const char* pCode);
    // The census report of the developer tools; nothing is counted yet.
    void CountTreasures();

    FlexButton* GetButtonI(int pSlot) const;
    FlexButton* GetButtonS(const char* pName) const;
    BirchFont* ResolveFont() const { return rMenuFont; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    void FreeHeader();
    void ClearDescriptionLines();
    // Step 12 of a tick: a waiting pending list replaces the live buttons.
    void SwapInPendingList();
    void HighlightOnly(int pSlot);
    void PlayCue(const char* pName) const;

    int mCensusProgress = 0;
    // A button may be dragging: its Update must run every tick. Buttons of other
    // classes keep it set, as their Update may do anything.
    bool mAnyDragging = false;
    bool mIsRebuilding = false;
    bool mIsSorted = true;
    int mKeyboardCursor = -1;
    int mLastMouseX = -1;
    int mLastMouseY = -1;
    bool mIsIntro = false;
    int mIntroCounter = 0;

    bool mShowHeader = false;
    int mHeaderCount = 0;
    FlexHeaderLine* mHeaderLines = nullptr;
    float mHeaderWidth = 0.0f;
    float mHeaderHeight = 0.0f;
    float mHeaderGap = 0.0f;

    bool mHasDescription = false;
    FlexButton* rDescriptionSource = nullptr;
    BirchBitmap* rDescriptionImage = nullptr;
    TwoDimensionReal mDescriptionPane;
    char mDescriptionLines[cxDescriptionLines][cxDescriptionLineLen] = {};

    bool mLayoutValid = false;
    float mFrameBorder = 4.5f;
    float mMarginX = 11.0f;
    float mMarginY = 11.0f;
    float mDefaultTextScale = 1.5f;
    float mButtonSpacing = 24.0f;
    TwoDimensionReal mCard;

    BirchLinkedList* mPendingList = nullptr;

    bool mIsReady = false;
    BirchBitmap* rCardBorder = nullptr;
    BirchBitmap* rUpArrow = nullptr;
    BirchBitmap* rDnArrow = nullptr;
    BirchFont* rMenuFont = nullptr;

    // Boxes of the full-screen modes, placed by Construct.
    TwoDimensionReal mBackBox;
    TwoDimensionReal mControlsBox;
    TwoDimensionReal mScrollUpBox;
    TwoDimensionReal mScrollDnBox;

    // Portraits of the save-slot browser, by character and form.
    static constexpr int cxCharacters = 6;
    static constexpr int cxForms = 16;
    const char* mCharacterNames[cxCharacters] = {};
    const char* mFormNames[cxForms] = {};
    BirchBitmap* rPortraits[cxCharacters][cxForms] = {};
};
