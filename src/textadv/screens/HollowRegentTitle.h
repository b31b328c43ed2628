// The text-adventure mode's title screen: four sliding menus (main, new game, load
// game, options) over a layered, flickering background. It starts nothing itself:
// every choice that leaves it fades to black and runs the post-exec script with one
// text saying what was chosen ("Tutorial", "New Game|...", "New Game NoTut|...",
// "Load Game|...").
#pragma once
#include "world/maps/RootLevel.h"

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
struct HRTMenuPack;
struct lua_State;

class HollowRegentTitle : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2015;
    static constexpr int cxFadeTicks = 30;
    static constexpr int cxInputSlide = 22;
    static constexpr int cxLayers = 7;
    static constexpr int cxNameLen = 32;
    static constexpr int cxResolutionLen = 80;
    // The fade-out argument and the file rows are built in buffers of this size.
    static constexpr int cxArgumentLen = 136;
    static constexpr int cxFilesPerPage = 5;
    static constexpr int cxFirstFileEntry = 5;

    enum Menu { cxMenuMain = 0, cxMenuNewGame = 1, cxMenuLoadGame = 2, cxMenuOptions = 3, cxMenuCount = 4 };
    // Entries of the new-game and options menus.
    enum NewGameEntry { cxNewTutorial, cxNewStart, cxNewStartNoIntro, cxNewDifficulty, cxNewStyle, cxNewBack };
    enum OptionsEntry { cxOptMusic, cxOptSound, cxOptResolution, cxOptFullscreen, cxOptApply, cxOptCancel };

    typedef void (*FadeoutHandler)(HollowRegentTitle* pTitle);

    HollowRegentTitle();
    ~HollowRegentTitle() override;

    bool IsOfType(int pCode) override;
    static HollowRegentTitle* Fetch();

    void SetPostExecScript(const char* pPath);
    const char* GetPostExecScript() const { return mPostExecScript; }
    // A null handler starts nothing.
    void BeginFadeout(FadeoutHandler pHandler);
    void ScanSavegames();
    void PopulateSavegames();

    void Update() override;
    void AddToRenderList(BirchLinkedList* pList) override;
    void Render() override;

    // The background layers drawn at background tick t, and each one's share of the
    // overall alpha; fills pAlphas[cxLayers] (0 for a layer not drawn).
    static void ComputeLayerAlphas(int pTick, float* pAlphas);

    static void Fadeout_Tutorial(HollowRegentTitle* pTitle);
    static void Fadeout_NewGame(HollowRegentTitle* pTitle);
    static void Fadeout_NewGameNoIntro(HollowRegentTitle* pTitle);
    static void Fadeout_LoadGame(HollowRegentTitle* pTitle);
    static void HandleClick_Main(HollowRegentTitle* pTitle, int pEntry, bool pRightClick, bool pCtrlHeld);
    static void HandleClick_Newgame(HollowRegentTitle* pTitle, int pEntry, bool pRightClick, bool pCtrlHeld);
    static void HandleClick_LoadGame(HollowRegentTitle* pTitle, int pEntry, bool pRightClick, bool pCtrlHeld);
    static void HandleClick_Options(HollowRegentTitle* pTitle, int pEntry, bool pRightClick, bool pCtrlHeld);

    // --- State, read by tests and the drawing ---
    int GetCurrentMenu() const { return mCurrentMenu; }
    void SetCurrentMenu(int pMenu);
    HRTMenuPack* GetMenu(int pMenu) const;
    int GetHighlight() const { return mHighlight; }
    int GetDifficulty() const { return mDifficulty; }
    int GetCombatStyle() const { return mCombatStyle; }
    int GetFadeInTimer() const { return mFadeInTimer; }
    int GetBackgroundTimer() const { return mBackgroundTimer; }
    bool IsFadingOut() const { return mIsFadingOut; }
    int GetFadeOutTimer() const { return mFadeOutTimer; }
    int GetSaveCount() const { return mSaveCount; }
    const char* GetSaveName(int pIndex) const;
    int GetPageStart() const { return mPageStart; }
    int GetSelectedSave() const { return mSelectedSave; }
    bool AreResourcesReady() const { return mResourcesReady; }
    // The right edge of entry k's hit box, 0 when the large font is missing.
    float GetEntryRight(const HRTMenuPack* pMenu, int pEntry) const;

    // The argument the new-game fade-outs hand to the script, "New Game|Normal|Wait" and the like.
    void BuildNewGameArgument(const char* pPrefix, char* pBuffer, int pSize) const;

    static void HookToLuaState(lua_State* pLuaState);

private:
    void BuildMenuMain();
    void BuildMenuNewgame();
    void BuildMenuLoadGame();
    void BuildMenuOptions();
    void RefreshDifficultyRow();
    void RefreshStyleRow();
    void RefreshResolutionText(int pModeIndex);
    // Loads the option rows from the current volumes, mode and window state: on each opening.
    void OpenOptions();
    // Puts back the fullscreen state the options opened with; the rows are reloaded on the next opening.
    void CancelOptions();
    void ApplyOptions();
    void FreeSaveNames();
    void RunPostExec(const char* pArgument);
    void UpdateInput();
    void RenderBackground(float pAlpha);
    void RenderMenu(const HRTMenuPack* pMenu, float pAlpha);

    int mFadeInTimer = 0;
    char* mPostExecScript = nullptr;
    int mBackgroundTimer = 0;
    bool mIsFadingOut = false;
    int mFadeOutTimer = 0;
    FadeoutHandler rFadeoutHandler = nullptr;
    int mDifficulty = 0;
    char mDifficultyNames[3][cxNameLen] = {};
    int mCombatStyle = 0;
    char mCombatStyleNames[2][cxNameLen] = {};
    char mResolutionText[cxResolutionLen] = {};
    bool mFullscreenAtOptions = false;
    int mHighlight = -1;
    int mCurrentMenu = cxMenuMain;
    BirchLinkedList* mMenus = nullptr;
    int mSelectedSave = 0;
    int mPageStart = 0;
    int mSaveCount = 0;
    char** mSaveNames = nullptr;

    // Resources, in the order VerifyStructure checks them.
    bool mResourcesReady = false;
    struct
    {
        BirchFont* rLargeFont;
        BirchFont* rMediumFont;
        BirchBitmap* rLayers[cxLayers];
    } mImages = {};
};
