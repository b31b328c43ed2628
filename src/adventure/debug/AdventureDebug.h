// The adventure mode's developer menu: ten text pages over the level (warps, cutscenes,
// script variables, field enemies, party awards, forms, topics, script checker, builds),
// and the static lists that scripts fill for it through ADebug_SetProperty.
#pragma once

class BirchFont;
class BirchLinkedList;
struct lua_State;

// One node of the warp tree: a leaf holds its map name, a folder (no name) its children.
struct WarpListing
{
    char* mName;
    BirchLinkedList* mChildren;

    void Initialize();
    static void DeleteThis(void* pListing);
};

// Frees every text of the array and the array, then makes pCount fresh empty texts.
// A count the allocation refuses leaves the list empty (count 0).
void AllocateSpaceIn(int pCount, int& rTotal, char**& rArray);

class AdventureDebug
{
public:
    // Pages.
    static constexpr int cxPageMain = 0;
    static constexpr int cxPageWarp = 1;
    static constexpr int cxPageScenes = 2;
    static constexpr int cxPageScriptVars = 3;
    static constexpr int cxPageEnemies = 4;
    static constexpr int cxPageParty = 5;
    static constexpr int cxPageForms = 6;
    static constexpr int cxPageTopics = 7;
    static constexpr int cxPageScriptHunter = 8;
    static constexpr int cxPageBuilds = 9;
    static constexpr int cxMainEntries = 11;
    // The scroll window of the variable and topic pages.
    static constexpr int cxScrollLead = 28;
    static constexpr int cxScrollRows = 57;
    static constexpr float cxSecondColumnX = 910.6657f;
    // Output modes of the builds page.
    static constexpr int cxOutputNull = 0;
    static constexpr int cxOutputConsole = 1;
    static constexpr int cxOutputHardDrive = 2;

    // Script-supplied lists; they outlive every level.
    static int xWarpDestinationsTotal;
    static char** xWarpDestinations;
    static int xScenesTotal;
    static char** xSceneListing;
    static int xFormsTotal;
    static char** xFormListing;
    static BirchLinkedList* xmScriptHunterPathsList;
    // While set, field enemies never see the player and draw no sight cone.
    static bool xCamouflageMode;

    AdventureDebug();
    ~AdventureDebug();
    AdventureDebug(const AdventureDebug&) = delete;
    AdventureDebug& operator=(const AdventureDebug&) = delete;

    // --- Static lists ---
    static void AllocateWarpDestinations(int pCount);
    static void AllocateSceneListings(int pCount);
    static void AllocateFormHandlers(int pCount);
    static void SetWarpDestination(int pIndex, const char* pText);
    static void SetSceneListing(int pIndex, const char* pText);
    static void SetFormHandler(int pIndex, const char* pText);
    // The checker folder list, made on first use.
    static BirchLinkedList* FetchScriptHunterPaths();
    // Frees every static list (program end, tests).
    static void ClearStaticLists();

    // --- Visibility ---
    bool IsVisible() const { return mIsVisible; }
    void Show();
    void Hide() { mIsVisible = false; }
    void SetVisibility(bool pFlag);

    // --- Pages ---
    void SetToMain();
    void SetToWarp();
    void SetToScenes();
    void SetToScriptVars();
    void SetToEnemies();
    void SetToParty();
    void SetToForms();
    void SetToTopics();
    void SetToScriptHunter();
    void SetToBuilds();

    // --- Listings ---
    void BuildWarpListing();
    void RebuildVariableListing();
    void BuildTopicListing();
    void AllocateScriptVariables(int pCount);

    // --- Logic and drawing ---
    void Update();
    void Render();
    static void RenderOverlay();
    void RenderText(int pIndex, float pX, float pY, float pScale, const char* pText);

    // --- Read-outs ---
    int GetPage() const { return mPage; }
    int GetCursor() const { return mCursor; }
    int GetEntryCount() const { return mEntryCount; }
    int GetVariableCount() const { return mVariableCount; }
    int GetVariableOffset() const { return mVariableOffset; }
    const char* GetVariableName(int pIndex) const;
    const char* GetVariableValue(int pIndex) const;
    int GetTopicCount() const { return mTopicCount; }
    int GetTopicOffset() const { return mTopicOffset; }
    int GetTopicLevel(int pIndex) const;
    BirchLinkedList* GetWarpTree() const { return mWarpTree; }
    BirchLinkedList* GetCurrentWarpList() const { return rCurrentWarpList; }
    int GetWarpBackDepth() const;
    bool IsEmulating() const { return mEmulateBuilds; }
    int GetOutputMode() const { return mOutputMode; }
    bool IsFontReady() const { return mIsFontReady; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    void StandardCursorUpdate();
    // Back to the main page with the cursor on the entry of the page left.
    void GoBack(int pMainCursor);
    void UpdateMain();
    void UpdateWarp();
    void UpdateScenes();
    void UpdateEnemies();
    void UpdateParty();
    void UpdateForms();
    void UpdateTopics();
    void UpdateScriptHunter();
    void UpdateBuilds();
    void ClearWarpBackStack();
    void ClearTopicListing();

    bool mIsVisible = false;
    int mPage = cxPageMain;
    int mCursor = 0;
    int mEntryCount = cxMainEntries;

    int mVariableCount = 0;
    int mVariableOffset = 0;
    char** mVariableNames = nullptr;
    char** mVariableValues = nullptr;

    int mTopicCount = 0;
    int mTopicOffset = 0;
    const char** mTopicNames = nullptr;
    int* mTopicLevels = nullptr;

    bool mEmulateBuilds = true;
    int mOutputMode = cxOutputConsole;

    bool mIsFontReady = false;
    BirchFont* rFont = nullptr;

    BirchLinkedList* mWarpTree = nullptr;
    BirchLinkedList* rCurrentWarpList = nullptr;
    // Newest first: each record the cursor and the list left when a folder opened.
    BirchLinkedList* mWarpBackStack = nullptr;
};
