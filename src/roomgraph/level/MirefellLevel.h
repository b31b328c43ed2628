// The level of the room-graph mode: it owns the rooms, the console, the context
// menu and corrupter menu and the state of every pane, builds the rooms' path
// tables, and runs its fixed per-tick update and frame while the entity manager's
// turn system asks it whether a turn may end.
#pragma once
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "roomgraph/panes/ButtonStruct.h"
#include "world/maps/RootLevel.h"

class Actor;
class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class ContextMenu;
class CorrupterMenu;
class InventoryItem;
class MapManager;
class MirefellRoom;
class WorldContainer;
struct ActorIconPack;
struct lua_State;

class MirefellLevel : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2001;
    static constexpr int cxNavigationButtons = 7;
    static constexpr float cxNavigationButtonSize = 32.0f;
    static constexpr int cxImageCount = 12;
    static constexpr int cxFogGridSize = 48;
    static constexpr float cxFogCellSize = 31.25f;
    static constexpr float cxFogHalfSpan = 750.0f;
    static constexpr int cxFogBlendTicks = 20;
    static constexpr int cxEntitiesRows = 8;
    // Console wrapping: pixels per line and characters per piece.
    static constexpr float cxConsoleWrapWidth = 950.0f;
    static constexpr int cxConsoleLineChars = 255;
    static constexpr float cInvOffset = -85.0f;
    // More than fit on the character pane, or under one map; larger counts from a script are refused.
    static constexpr int cxMaxSystemLines = 64;
    static constexpr int cxMaxUnderlays = 1024;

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
    // True when this tick's keys and clicks went to a menu, the context menu or the
    // key wait, so that nothing under it acts on them.
    bool DidMenuTakeInput() const { return mMenuTookInput; }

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

    // --- Character pane (MirefellLevelCharacterPane.cpp) ---
    void SetActivePortrait(BirchBitmap* pImage) { rActivePortrait = pImage; }
    BirchBitmap* GetActivePortrait() const { return rActivePortrait; }
    void SetActivePortraitName(const char* pName);
    const char* GetActivePortraitName() const { return mActivePortraitName ? mActivePortraitName : ""; }
    void RenderCharacterPaneItem(const char* pLabel, const char* pAction, bool pShow, bool pActionLit, bool pDropLit,
                                 float& rY);
    void RenderCharacterPaneItemNoDrop(const char* pLabel, const char* pAction, bool pShow, bool pActionLit,
                                       bool pDropLit, float& rY);
    void RenderInventory(float& rY);
    void ReconstituteInventory();
    // Rebuilds the stacked rows when the player's items changed since the last rebuild.
    void RebuildInventoryIfChanged();
    // Hover and click over the pane, in screen coordinates. Once the player has walked
    // into another room, a pointer left resting on a row lights nothing until it moves
    // or clicks.
    void HandleCharacterPaneInput(int pMouseX, int pMouseY, bool pClicked);
    // No row lit and no action shown: the pane is not taking the mouse this tick.
    void ClearCharacterPaneHover();
    void CharacterHandleItemUse(int pRow, bool pActionHover, bool pDropHover);
    int GetCharacterHoverRow() const { return mCharacterHoverRow; }
    bool IsActionHovered() const { return mIsActionHovered; }
    bool IsDropHovered() const { return mIsDropHovered; }
    int GetHeaderRows() const { return mHeaderRows; }
    int GetInventoryLineCount() const { return mInventoryLineCount; }
    int GetPlayerInventorySize() const { return mPlayerInventorySize; }
    BirchLinkedList* GetStackedInventory() const { return mStackedInventory; }
    float GetLineHeight() const { return mLineHeight; }

    // --- Actor icons (MirefellLevelActorIcons.cpp) ---
    void AddActorToList(Actor* pActor, float pX, float pY);
    ActorIconPack* FindIconPack(unsigned int pActorID) const;
    bool RecheckVisibility(ActorIconPack* pPack);
    // Takes the pack off the list without freeing it: it belongs to its actor.
    void RemoveActorPack(void* pPack);
    void UpdateActorIcons();
    void RenderActorIcons();
    // Where the icon stands at its current timer.
    static void ResolveIconPosition(ActorIconPack* pPack);
    BirchLinkedList* GetActorIconList() const { return mActorIcons; }

    // --- Fog of war (MirefellLevelFog.cpp) ---
    void ClearFog();
    void AddBrightnessAt(float pX, float pY, float pAmount);
    void RebuildFogInfo();
    void RenderFogOverlay();
    int GetFogTimer() const { return mFogTimer; }
    float GetFogCurrent(int pI, int pJ) const;
    float GetFogPrevious(int pI, int pJ) const;
    // The overlay's darkness at a corner of cell (i, j), with the blend applied.
    float GetFogAlpha(int pI, int pJ) const;

    // --- Damage pop-ups (MirefellLevelDamageAnimation.cpp) ---
    void BeginDamageAnimation(Actor* pActor, int pHealthDamage, int pWillpowerDamage);
    bool IsDamageAnimating() const { return mIsDamageAnimating; }
    void UpdateDamageAnimation();
    void RenderDamageAnimation();
    void SubRenderDamageAnimation(float pX, float pY);
    // Where the character pane shows a picture in its portrait space: the centre's y and
    // the scale, in pane coordinates; false when there is no room for it.
    bool GetPortraitPlacement(const BirchBitmap* pImage, float& rCentreY, float& rScale) const;
    BirchLinkedList* GetDamageQueue() const { return mDamageQueue; }
    // Whether the first pop-up's picture is left out this tick.
    static bool IsDamageBlinking(int pTimer, int pHealthDamage, int pWillpowerDamage);
    // Whether a knocked-out actor's pop-up has flashed and now fades as a silhouette.
    static bool IsKnockoutFading(int pTimer, bool pIsKnockout);

    // --- Underlays (MirefellLevelUnderlays.cpp) ---
    // A count that cannot be allocated is refused with a message; the old underlays stay.
    void AllocateUnderlays(int pCount);
    void SetUnderlay(int pIndex, int pFloor, float pX, float pY, const char* pImagePath);
    void RenderUnderlay(int pFloor);
    int GetUnderlayCount() const { return mUnderlayCount; }
    BirchBitmap* GetUnderlayImage(int pIndex) const;

    // --- Navigation (MirefellLevelNavigation.cpp) ---
    void SetupButtons();
    void RecheckDisabledCases();
    // The instruction of the first enabled navigation button holding both the press
    // and the release point, or of the lit arrow toward a neighbouring map room holding
    // both; -1 when none does or while the corrupter menu is open.
    int EmulateClick(int pX0, int pY0, int pX1, int pY1) const;
    // A press and release on one dimmed direction button during the player's turn:
    // the console says the room has no way there.
    void ExplainDimmedClick(int pX0, int pY0, int pX1, int pY1) const;
    // A click on a room of the map that the pad cannot walk to now says how to get there.
    void ExplainMapClick(float pX, float pY);
    // The room of the map under a canvas point, on the player's floor; none over the pad,
    // the console, the character pane or while the corrupter menu is open.
    MirefellRoom* MapRoomAt(float pX, float pY) const;
    // The slot of the lit pad arrow that walks into the map room under a point; -1 when
    // the room is not next to the player's or no lit arrow leads there.
    int MapStepToward(float pX, float pY) const;
    // Where the map stands on the screen: map point (u, v) is drawn at
    // (offset x + zoom x u, offset y + zoom x v).
    void GetMapPlacement(float& sOffsetX, float& sOffsetY, float& sZoom) const;
    int GetNavigationFade(int pSlot) const;
    const ButtonStruct& GetButton(int pSlot) const { return mButtons[pSlot < 0 ? 0 : pSlot % cxNavigationButtons]; }
    bool AreButtonsSetUp() const { return mButtonsSetUp; }

    // --- Entities pane and context menu (MirefellLevelEntitiesPane.cpp, MirefellLevelContextMenu.cpp) ---
    void HandleEntitiesPaneInput(int pMouseX, int pMouseY, bool pClicked, bool pHeld);
    // Whether an actor's name makes it a map object without statistics.
    static bool IsObjectLikeName(const char* pName);
    void ShowContextMenuAroundActor(Actor* pActor);
    void ShowContextMenuAroundItem(InventoryItem* pItem);
    void ShowContextMenuAroundContainer(WorldContainer* pContainer);
    void ShowContextMenu();
    void HideContextMenu();
    void SetContextVisibility(bool pFlag);
    void SetContextPosition(int pX, int pY);
    void SetContextPositionAround(int pX, int pY);
    // The menu is hidden once what it was opened on has left the player's room or gone.
    bool IsContextTargetGone() const;
    bool IsContextMenuVisible() const { return mIsContextMenuVisible; }
    ContextMenu* GetContextMenu() const { return mContextMenu; }
    int GetEntitiesHoverRow() const { return mEntitiesHoverRow; }
    int GetEntitiesScroll() const { return mEntitiesScroll; }
    void SetEntitiesScroll(int pOffset) { mEntitiesScroll = pOffset; }
    int GetEntitiesTotalRows() const { return mEntitiesTotalRows; }
    int GetEntitiesLastDrawnRow() const { return mEntitiesLastDrawnRow; }
    bool IsDraggingScroll() const { return mIsDragging; }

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
    float GetEntitiesX() const { return mEntitiesX; }
    float GetEntitiesY() const { return mEntitiesY; }
    const TwoDimensionReal& GetSystemButton() const { return mSystemButton; }
    const TwoDimensionReal& GetCorrupterButton() const { return mCorrupterButton; }
    // The spell strip's box, as the last tick placed it.
    const TwoDimensionReal& GetUnrolledRect() const { return mUnrolledRect; }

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
    // Escape closes the menu on top of the map manager's stack as its Close or Back
    // button does; true when it did, and the tick then does nothing else.
    bool CloseTopMenuOnEscape(MapManager* pMaps);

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

    bool mMenuTookInput = false;

    // Context menu and character pane.
    bool mIsContextMenuVisible = false;
    ContextMenu* mContextMenu = nullptr;
    char* mActivePortraitName = nullptr;
    BirchBitmap* rActivePortrait = nullptr;
    BirchLinkedList* mStackedInventory = nullptr;
    bool mHasWeapon = false;
    bool mIsActionHovered = false;
    bool mIsDropHovered = false;
    int mCharacterHoverRow = -1;
    // The player's room as the pane last saw it, and where the pointer rested when the
    // player left it; the rows stay unlit while the pointer rests there.
    const MirefellRoom* rPaneRoom = nullptr;
    bool mIsPaneHoverHeld = false;
    int mPaneHeldX = 0;
    int mPaneHeldY = 0;
    int mPlayerInventorySize = 0;
    int mHeaderRows = 0;
    int mEntitiesHoverRow = -1;
    int mEntitiesLastDrawnRow = 0;
    int mEntitiesScroll = 0;
    int mEntitiesTotalRows = 0;
    bool mIsDragging = false;
    int mDragStartOffset = 0;
    int mDragStartY = 0;
    // What the context menu was opened on: 0 nothing, 1 an actor (by id), 2 an item
    // of the player's room, 3 a container of it.
    int mContextTargetKind = 0;
    int mContextTargetID = 0;
    void* rContextTarget = nullptr;

    // Menus.
    bool mCloseTopMenu = false;
    char* mSelfMenuScript = nullptr;
    char* mSystemMenuScript = nullptr;
    CorrupterMenu* mCorrupterMenu = nullptr;
    char* mMagicScript = nullptr;
    TwoDimensionReal mUnrolledRect;

    // Icons, damage pop-ups, underlays and fog.
    BirchLinkedList* mActorIcons = nullptr;
    bool mIsDamageAnimating = false;
    BirchLinkedList* mDamageQueue = nullptr;
    int mUnderlayCount = 0;
    int* mUnderlayFloors = nullptr;
    float* mUnderlayX = nullptr;
    float* mUnderlayY = nullptr;
    BirchBitmap** mUnderlayImages = nullptr;
    int mFogTimer = 20;
    float mFogPrevious[cxFogGridSize][cxFogGridSize] = {};
    float mFogCurrent[cxFogGridSize][cxFogGridSize] = {};

    // Navigation buttons in slot order: up, down, north, east, south, west, skip.
    bool mButtonsSetUp = false;
    ButtonStruct mButtons[cxNavigationButtons];

    // Assets.
    bool mAssetsReady = false;
    BirchBitmap* rImages[cxImageCount] = {};
    BirchFont* rMainFont = nullptr;
    BirchFont* rSmallFont = nullptr;
    BirchFont* rConsoleFont = nullptr;

private:
    // The actor, item or container the context menu was opened on, remembered.
    void SetContextTarget(int pKind, void* pTarget);
    void ClearRoomArray();
    void FreeSystemLines();
    void FreeUnderlays();
};
