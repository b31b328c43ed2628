// The button menu that scripts build: a card centred on the canvas with header
// lines, a column of flexible buttons ordered by priority and a description pane
// for the hovered button. The main menu and the option screens are such menus.
// Full-screen modes of the same menu: the save-slot browser and the key-rebinding screen.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "present/ui/BirchMenu.h"
#include <string>

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class FlexButton;
class StringEntry;
struct LoadingPack;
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

    // The program's version text in the system bitmap font: at the canvas's top-left
    // corner over the menu card, or at its bottom-left corner on full screens whose
    // top-left corner holds a button (the save browser, the adventure pause menu).
    static void RenderVersionText(bool pAtBottom);

    // A box of the menu's full-page screens (the save browser, the rebinding screen)
    // and of the gallery overlay, in the chosen look: the classic grey frame round a
    // white middle (light blue when highlighted), or the modern border card with its
    // dark middle, see-through unless asked to be opaque. The text colour is left at
    // the look's ink, black or white.
    static void RenderLookBox(BirchBitmap* pBorder, const TwoDimensionReal& pBox, bool pHighlighted, bool pOpaque = false);
    // The colour of words on such a box.
    static void UseLookInk();
    // The red of a warning on such a box: deep on the classic white, light on the dark card.
    static void UseLookWarningInk();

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
    // Describes the highlighted button, or clears the pane when none is.
    void DescribeHighlighted();
    // Fills the pane with how to choose an entry, for an Enter that found none chosen.
    void DescribeHowToChoose();
    // The note a card without a pane shows under itself after such an Enter.
    static constexpr const char* cxHowToChooseNote = "No row is chosen yet: point at one, or move to it with Up and Down.";
    bool SaysHowToChoose() const { return mSaysHowToChoose; }
    // Back from a screen this menu opened, however the player left it: no entry is
    // marked or described and the cursor is on none, so Enter says how to choose one
    // rather than running an entry the player does not see chosen.
    void ForgetChoice();
    TwoDimensionReal GetHowToChooseNoteBox() const;
    void RenderHowToChooseNote();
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
    // The developer's treasure census: parses every map under the debug adventure
    // path and writes the catalysts of their chests to "Treasure Results.txt".
    void CountTreasures();

    // ---- Save-slot browser ----
    static constexpr int cxSaveSlots = 100;
    static constexpr int cxBrowserRows = 4;
    void ActivateLoadingMode();
    void DeactivateLoadingMode();
    bool IsLoadingMode() const { return mIsLoadingMode; }
    // Resolves the four portraits of a preview from its party texts.
    void CrossloadSaveImages(LoadingPack* pPack) const;
    void UpdateLoadingMode();
    void RenderLoadingMode();
    // Writes a new note into a save in place of its old one; the rest of the file
    // is kept byte for byte. False, with a message, leaves the file untouched.
    static bool RewriteSaveNote(const char* pPath, const char* pNote);
    int GetLoadingHover() const { return mLoadingHover; }
    int GetLoadingOffset() const { return mLoadingOffset; }
    BirchLinkedList* GetLoadingList() const { return mLoadingList; }
    bool IsEditingNote() const { return mIsEditingNote; }
    bool IsDraggingScrollbar() const { return mIsDraggingScrollbar; }
    StringEntry* GetNoteEntry() const { return mNoteEntry; }
    // The preview in a visible row (0..3), or null.
    LoadingPack* GetPreviewInRow(int pRow) const;

    // ---- Rebinding screen ----
    static constexpr int cxRebindRows = 9;
    void ActivateRebindingMode();
    void DeactivateRebindingMode(bool pApply);
    void DeactivateRebindingModeDefaults();
    bool IsRebindingMode() const { return mIsRebindingMode; }
    void UpdateRebindingMode();
    void RenderRebindingMode();
    // One binding row: its box, its name and its two bindings, the given cell in blue.
    void RenderRebindRow(int pRow, int pMarkedCell);
    int GetRebindHover() const { return mRebindHover; }
    int GetCaptureRow() const { return mCaptureRow; }
    bool IsCapturingSecondary() const { return mCaptureSecondary; }
    int GetRebindCode(int pRow, int pSlot) const { return mRebindCodes[pRow][pSlot]; }
    const TwoDimensionReal& GetRebindRow(int pRow) const { return mRebindRows[pRow]; }
    const TwoDimensionReal& GetSaveChangesBox() const { return mSaveChangesBox; }
    // True while an edited binding differs from the control manager's: Back and Escape
    // would drop it. The note the screen shows then, or null without edits.
    bool HasUnsavedBindings() const;
    const char* GetRebindNote() const;
    TwoDimensionReal GetRebindNoteBox() const;
    // The row whose binding is the same key, mouse or joypad button as the given cell's,
    // or -1: such a key would do two things at once.
    int FindRebindClash(int pRow, int pColumn) const;
    // The entry of the keys the adventure keeps for itself (the debug menu, the music
    // loop) that the given cell's key is, or -1.
    int FindFixedKeyClash(int pRow, int pColumn) const;
    // The line that names the first such key and its two controls (or the control and
    // what the adventure keeps the key for), empty without one,
    // and the box under the unsaved note where it stands.
    std::string GetRebindClashNote() const;
    TwoDimensionReal GetRebindClashBox() const;
    const TwoDimensionReal& GetDefaultsBox() const { return mDefaultsBox; }
    const TwoDimensionReal& GetBackBox() const { return mBackBox; }
    const TwoDimensionReal& GetControlsBox() const { return mControlsBox; }
    // The text a binding cell shows: "Unbound", the key's name, or the mouse or
    // joypad button's number.
    static void FormatBinding(char* pBuffer, int pSize, const int* pCodes);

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
    FlexButton* HighlightedButton() const;
    // Left and Right step the highlighted slider; false when no slider is highlighted.
    bool StepHighlightedSlider(int pDirection);
    bool NeedsLayout() const { return !mIsSorted || (mLayoutValid && mLaidOutClassic != xUseClassicUI); }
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
    // An Enter found no row chosen on a card without a pane: the note under it shows.
    bool mSaysHowToChoose = false;
    FlexButton* rDescriptionSource = nullptr;
    BirchBitmap* rDescriptionImage = nullptr;
    TwoDimensionReal mDescriptionPane;
    char mDescriptionLines[cxDescriptionLines][cxDescriptionLineLen] = {};

    bool mLayoutValid = false;
    // The look the layout was measured in: the two measure names with different faces
    // and scales, so a switch of look lays the card out again.
    bool mLaidOutClassic = false;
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

    // Save-slot browser.
    void LaunchAdventure(const char* pSavePath) const;
    void ScrollBrowser(int pDelta);
    bool mIsLoadingMode = false;
    int mLoadingHover = 0;
    int mLoadingOffset = 0;
    int mLastWheel = -1;
    BirchLinkedList* mLoadingList = nullptr;
    bool mIsEditingNote = false;
    // Ticks left of the footer's line that says a right-click found no save to write a note on.
    int mNoNoteTicks = 0;
    StringEntry* mNoteEntry = nullptr;
    bool mIsDraggingScrollbar = false;
    float mGrabY = 0.0f;

    // Rebinding screen.
    bool mIsRebindingMode = false;
    int mRebindHover = -1;
    int mCaptureRow = -1;
    bool mCaptureSecondary = false;
    char** mRebindNames = nullptr;
    int mRebindCodes[cxRebindRows][6] = {};
    TwoDimensionReal mRebindRows[cxRebindRows];
    TwoDimensionReal mSaveChangesBox;
    TwoDimensionReal mDefaultsBox;
};
