// The level of the room-graph mode: it owns the rooms, the console, the context
// menu and corrupter menu and the state of every pane, builds the rooms' path
// tables, and runs its fixed per-tick update and frame while the entity manager's
// turn system asks it whether a turn may end.
#pragma once
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "world/maps/RootLevel.h"

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class ContextMenu;
class CorrupterMenu;
class InventoryItem;
class MirefellRoom;
struct lua_State;

class MirefellLevel : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2001;
    static constexpr int cxNavigationButtons = 7;
    static constexpr float cxNavigationButtonSize = 32.0f;
    static constexpr int cxImageCount = 12;
    static constexpr int cxFogGridSize = 48;
    // Console wrapping: pixels per line and characters per piece.
    static constexpr float cxConsoleWrapWidth = 950.0f;
    static constexpr int cxConsoleLineChars = 255;
    static constexpr float cInvOffset = -85.0f;

    MirefellLevel();
    ~MirefellLevel() override;

    bool IsOfType(int pCode) override;

    // The active room-graph level (also its first-person subclass), or null.
    static MirefellLevel* Fetch();

    // --- Rooms ---
    // The level owns the room from here on; null is ignored.
    void RegisterRoom(MirefellRoom* pRoom);
    // Turns the rooms registered so far into the room set, then connects them and
    // builds every path table. Nothing happens while none were registered.
    void FinalizeRooms();
    MirefellRoom* GetRoom(const char* pName) const;
    int GetRoomCount() const { return mRoomCount; }
    MirefellRoom* GetRoomBySlot(int pSlot) const;
    int GetPendingRoomCount() const;
    CorrupterMenu* GetCorrupterMenu() const { return mCorrupterMenu; }
    // Puts a new item into the named room; an item that lands nowhere is deleted.
    void SpawnItemIn(InventoryItem* pItem, const char* pPlace);
    void EffectPulse();

    // --- Turn flow and key wait ---
    bool IsWaitingOnKeypress() const { return mConsoleWaitsForKey; }
    bool IsBlockingTurnChange() const;
    void WaitOnKeypress();
    void WaitOnKeypress(const char* pScript, int pArgument);
    const char* GetKeypressScript() const { return mKeypressScript; }
    int GetKeypressArgument() const { return mKeypressArgument; }
    virtual void HandleNewTurn();

    // --- Menus and system lines ---
    void SetSelfMenuScript(const char* pPath);
    void SetSystemMenuScript(const char* pPath);
    void SetMagicScript(const char* pPath);
    const char* GetSelfMenuScript() const { return mSelfMenuScript; }
    const char* GetSystemMenuScript() const { return mSystemMenuScript; }
    const char* GetMagicScript() const { return mMagicScript; }
    // A count that cannot be allocated is refused with a message.
    void SetTotalSystemLines(int pCount);
    void SetSystemLine(int pIndex, const char* pText);
    int GetTotalSystemLines() const { return mSystemLineCount; }
    const char* GetSystemLine(int pIndex) const;
    void PushSelfMenu();
    void FlagForClose() { mCloseTopMenu = true; }

    // --- Console ---
    static void AppendToConsoleStatic(const char* pText);
    static void AppendToConsoleStatic(const char* pText, float pHeight, KestrelColor pColor);
    void AppendToConsole(const char* pText);
    virtual void AppendToConsole(const char* pText, float pHeight, KestrelColor pColor);
    // Lines in the order they were written (0 the oldest).
    int GetConsoleLineCount() const;
    const char* GetConsoleLine(int pLine) const;
    // The line list itself, newest first.
    BirchLinkedList* GetConsoleLines() const { return mConsoleLines; }
    BirchFont* GetConsoleFont() const { return rConsoleFont; }
    bool AreAssetsReady() const { return mAssetsReady; }

    // --- Character pane ---
    void SetActivePortrait(BirchBitmap* pImage) { rActivePortrait = pImage; }
    BirchBitmap* GetActivePortrait() const { return rActivePortrait; }
    void SetActivePortraitName(const char* pName);
    const char* GetActivePortraitName() const { return mActivePortraitName ? mActivePortraitName : ""; }

    // --- Underlays and damage pop-ups; drawn by the fog and animation work ---
    void AllocateUnderlays(int pCount);
    void SetUnderlay(int pIndex, int pFloor, float pX, float pY, const char* pImagePath);
    int GetUnderlayCount() const { return mUnderlayCount; }
    bool IsDamageAnimating() const;
    void RebuildFogInfo() {}

    // --- Navigation ---
    // The instruction of the enabled navigation button holding both the press and
    // the release point; -1 when none does or while the corrupter menu is open.
    int EmulateClick(int pX0, int pY0, int pX1, int pY1) const;
    int GetNavigationFade(int pButton) const;

    // --- Per tick and per frame ---
    void Update() override;
    void AddToRenderList(BirchLinkedList* pList) override;
    void Render() override;
    virtual void RenderCharacterPane();
    virtual void RenderConsolePane();
    virtual void ShowContextMenuAround(int pEntityID);
    virtual void RenderEntitiesPane();
    virtual void RenderNavigation();
    virtual void RenderWorld();
    static void RenderBorder(float pLft, float pTop, float pRgt, float pBot, float pThickness, KestrelColor pBorder,
                             KestrelColor pFill);
    void SetupUIConstants();
    // The console pane's box on the canvas.
    float GetConsoleX() const { return mConsoleX; }
    float GetConsoleY() const { return mConsoleY; }
    float GetConsoleW() const { return mConsoleW; }
    float GetConsoleH() const { return mConsoleH; }
    float GetConsoleIndent() const { return mConsoleIndent; }
    const TwoDimensionReal& GetSystemButton() const { return mSystemButton; }
    const TwoDimensionReal& GetCorrupterButton() const { return mCorrupterButton; }

    // The level's console starts its next line after a break.
    static bool xNextLineHasBreak;

    // Bound to "ActorsAnimateMove", "ActorsAnimateMoveTicks", "ShowDamageAnimations",
    // "Show2DUnderlays", "UseSmallConsoleFont" and "DisableDynamicFog".
    static bool xActorIconsMove;
    static int xActorMoveTicks;
    static bool xAnimateDamage;
    static bool xShow2DUnderlays;
    static bool xUseSmallConsoleFont;
    static bool xDisableDynamicFog;
    // The map's scale, from the option "Map Zoom" (a percentage) at construction.
    static float xMapZoom;

    static void HookToLuaState(lua_State* pLuaState);

protected:
    // Layout and colours.
    KestrelColor mTextColor;
    KestrelColor mHighlightColor;
    KestrelColor mBorderColor;
    KestrelColor mFillColor;
    float mTextScale = 1.0f;
    float mLineHeight = 0.0f;
    TwoDimensionReal mSystemButton;
    TwoDimensionReal mCorrupterButton;
    float mCharacterIndent = 3.0f, mCharacterX = 966.0f, mCharacterY = 0.0f, mCharacterW = 400.0f, mCharacterH = 600.0f;
    float mEntitiesIndent = 3.0f, mEntitiesX = 966.0f, mEntitiesY = 600.0f, mEntitiesW = 400.0f, mEntitiesH = 168.0f;
    float mConsoleIndent = 3.0f, mConsoleX = 0.0f, mConsoleY = 368.0f, mConsoleW = 966.0f, mConsoleH = 400.0f;
    int mInventoryLineCount = 0;

    // Rooms: those registered while the map is built, then the finished set.
    BirchLinkedList* mRoomConstructionList = nullptr;
    int mRoomCount = 0;
    MirefellRoom** mRooms = nullptr;

    // Key wait and console.
    bool mConsoleWaitsForKey = false;
    char* mKeypressScript = nullptr;
    int mKeypressArgument = 0;
    BirchLinkedList* mConsoleLines = nullptr;
    int mSystemLineCount = 0;
    char** mSystemLines = nullptr;

    // Context menu and character pane.
    bool mIsContextMenuVisible = false;
    ContextMenu* mContextMenu = nullptr;
    char* mActivePortraitName = nullptr;
    BirchBitmap* rActivePortrait = nullptr;
    BirchLinkedList* mStackedInventory = nullptr;

    // Menus.
    bool mCloseTopMenu = false;
    char* mSelfMenuScript = nullptr;
    char* mSystemMenuScript = nullptr;
    CorrupterMenu* mCorrupterMenu = nullptr;
    char* mMagicScript = nullptr;
    TwoDimensionReal mUnrolledRect;

    // Icons, damage pop-ups, underlays and fog.
    BirchLinkedList* mActorIcons = nullptr;
    BirchLinkedList* mDamageQueue = nullptr;
    int mUnderlayCount = 0;
    int* mUnderlayFloors = nullptr;
    float* mUnderlayX = nullptr;
    float* mUnderlayY = nullptr;
    BirchBitmap** mUnderlayImages = nullptr;
    int mFogTimer = 20;
    float mFogPrevious[cxFogGridSize][cxFogGridSize] = {};
    float mFogCurrent[cxFogGridSize][cxFogGridSize] = {};

    // Navigation buttons; laid out by the level's interface, none enabled until then.
    TwoDimensionReal mNavigationButtons[cxNavigationButtons];
    bool mNavigationEnabled[cxNavigationButtons] = {false, false, false, false, false, false, false};
    int mNavigationFade[cxNavigationButtons] = {};

    // Assets.
    bool mAssetsReady = false;
    BirchBitmap* rImages[cxImageCount] = {};
    BirchFont* rMainFont = nullptr;
    BirchFont* rSmallFont = nullptr;
    BirchFont* rConsoleFont = nullptr;

private:
    void ClearRoomArray();
    void FreeSystemLines();
    void FreeUnderlays();
};
