// The corrupter menu: the full-screen, five-tab menu of the room-graph mode through
// which the player spends magic points on perks (status), orders minions, summons
// monsters, casts spells and transforms; plus the compact "unrolled" spell strip
// the level draws in its console pane. The class-wide MP, standing orders and
// summonable monsters outlive levels and are read and set by scripts.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"

class Actor;
class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class ContextMenu;
class InventoryItem;
class MagicPack;
class PerkPack;
class TransformPack;
class WorldContainer;
struct SummonPack;
struct lua_State;

class CorrupterMenu : public RootObject
{
public:
    static constexpr int cxTypeCode = 27;
    // Tabs, in header order.
    static constexpr int cxModeStatus = 0;
    static constexpr int cxModeMinions = 1;
    static constexpr int cxModeSummon = 2;
    static constexpr int cxModeMagic = 3;
    static constexpr int cxModeTransform = 4;
    static constexpr int cxTabCount = 5;
    // Description lines and their room, the terminator included.
    static constexpr int cxDescriptionLines = 12;
    static constexpr int cxDescriptionChars = 128;
    // Layout of the 1366 x 768 canvas.
    static constexpr float cxMargin = 12.0f;
    static constexpr float cxGap = 8.0f;
    static constexpr float cxLineHeight = 20.0f;
    static constexpr float cxButtonHeight = 36.0f;
    static constexpr float cxPadding = 8.0f;
    // Rows of the unrolled strip.
    static constexpr float cxUnrolledRow = 17.0f;

    CorrupterMenu();
    ~CorrupterMenu() override;

    // The corrupter menu of the active room-graph level, or null.
    static CorrupterMenu* Fetch();

    bool IsReady() const { return mIsReady; }
    bool IsVisible() const { return mIsVisible; }
    // Showing a hidden menu asks the magic tab to check its spells again.
    void SetVisibility(bool pFlag);
    int GetMode() const { return mMode; }
    bool IsSpellRecheckPending() const { return mRecheckSpells; }
    int GetHeaderHover() const { return mHeaderHover; }
    const TwoDimensionReal& GetTabRect(int pTab) const;
    const TwoDimensionReal& GetCloseRect() const { return mCloseRect; }
    const char* GetDescriptionLine(int pLine) const;

    // --- Frame ---
    void Update();
    void Render();
    // True when the header took the tick (a tab switch or Close).
    bool UpdateHeader();
    void RenderHeader();

    // --- Description lines, shared by the status, magic and transform tabs ---
    void ClearDescription();
    void FillSpellDescription(MagicPack* pSpell);
    void FillStatusDescription(PerkPack* pPerk);
    void FillTransformDescription(TransformPack* pTransformation);

    // --- Unrolled spell strip ---
    TwoDimensionReal CalculateUnrolledSize(float pLft, float pTop, float pRgt);
    bool UpdateUnrolledMenu(const TwoDimensionReal& pBounds);
    void RenderUnrolledMenu(const TwoDimensionReal& pBounds);
    int GetUnrolledHover() const { return mUnrolledHover; }

    // --- Magic tab and context entries ---
    void PopulateContextAroundActor(Actor* pActor, ContextMenu* pMenu);
    void PopulateContextAroundItem(InventoryItem* pItem, ContextMenu* pMenu);
    void PopulateContextAroundContainer(WorldContainer* pContainer, ContextMenu* pMenu);
    bool IsMagicMode() const { return mMode == cxModeMagic; }
    void SetToMagicMode();
    void UpdateMagicMode();
    void RenderMagicMode();
    int GetSpellSelection() const { return mSpellSelection; }
    const TwoDimensionReal& GetCastButton() const { return mCastButton; }

    // --- Minions tab ---
    bool IsMinionsMode() const { return mMode == cxModeMinions; }
    void SetToMinionsMode();
    void RefreshMonsterListing();
    void UpdateMinionsMode();
    void RenderMinionsMode();
    // The line on what the hovered orders do (null: the standing orders) and how orders change.
    void RenderOrdersHelp(const char* pHoveredOrders);
    BirchLinkedList* GetMinionListing() const { return mMinionListing; }
    int GetMinionHover() const { return mMinionHover; }
    const TwoDimensionReal& GetOrdersButton() const { return mOrdersButton; }

    // --- Summon tab ---
    bool IsSummonMode() const { return mMode == cxModeSummon; }
    void SetToSummonMode();
    void SetSummonExecScript(const char* pPath);
    const char* GetSummonExecScript() const { return mSummonScript; }
    void ExecuteSummon(SummonPack* pPack);
    void UpdateSummonMode();
    void RenderSummonMode();
    void RenderSummonConfirmation();
    // The card border's middle lets what lies under it show through; the menu and its
    // confirmation windows are laid on solid black first so their text stands alone.
    static void RenderSolidBackdrop(const TwoDimensionReal& pRect);
    // What the summon tab adds to every monster's shown hit points and willpower:
    // the unlock count of the perk "Army of Monsters", 0 without it.
    static int GetSummonBonus();
    int GetSummonSelection() const { return mSummonSelection; }
    bool IsConfirmingSummon() const { return mIsConfirmingSummon; }
    bool IsSummonShortOfMP() const { return mNotEnoughMP; }
    const TwoDimensionReal& GetConfirmWindow() const { return mConfirmWindow; }
    const TwoDimensionReal& GetConfirmButton() const { return mConfirmButton; }
    const TwoDimensionReal& GetCancelButton() const { return mCancelButton; }

    // --- Status tab ---
    bool IsStatusMode() const { return mMode == cxModeStatus; }
    void SetToStatusMode();
    void UpdateStatusMode();
    void RenderStatusMode();
    // The window that asks whether to buy the selected perk; nothing while it is closed.
    void RenderPerkConfirmation();
    int GetPerkSelection() const { return mPerkSelection; }
    bool IsConfirmingPerk() const { return mIsConfirmingPerk; }
    float GetPerkListLeft() const { return mPerkListLeft; }

    // --- Transform tab ---
    bool IsTransformMode() const { return mMode == cxModeTransform; }
    void SetToTransformMode();
    void UpdateTransformMode();
    void RenderTransformMode();
    int GetTransformSelection() const { return mTransformSelection; }
    const TwoDimensionReal& GetActivateButton() const { return mActivateButton; }

    // Class-wide state shared with scripts: the player's MP, the minions' standing
    // orders ("Follow" at start) and the summonable monsters in registration order.
    static int xPlayerMP;
    static char* xStandingOrders;
    static BirchLinkedList* xSummonPackList;
    static BirchLinkedList* GetSummonPackList();
    static const char* GetStandingOrders() { return xStandingOrders ? xStandingOrders : "Follow"; }
    static void SetStandingOrders(const char* pOrders);
    // What each order does, in the words of the game's scripts, which decide what orders
    // mean: one line per order name ("Standing Orders" included), shown on the minions tab.
    static BirchLinkedList* xOrdersHelpList;
    static void SetOrdersHelp(const char* pOrders, const char* pHelp);
    // The line for an order, matched without regard to case; null when the scripts gave none.
    static const char* GetOrdersHelp(const char* pOrders);

    static void HookToLuaState(lua_State* pLuaState);

private:
    void ComputeLayout();
    // Fills the description lines from a text cut to the width in the main font.
    void FillDescription(const char* pText, float pWidth);
    // Rows: the number of description lines before the first empty one.
    int CountDescriptionLines() const;
    // The tab's row under a height, counting rows of pRowHeight from pFirstRow; -1 above.
    static int RowAt(float pY, float pFirstRow, float pRowHeight);
    static void PlaySound(const char* pName);
    static Actor* PlayerActor();
    static void HideOffCanvas(TwoDimensionReal& rRect);
    void BuyPerk(PerkPack* pPerk);
    void ActivateTransformation(TransformPack* pTransformation);
    void CastFromMenu(MagicPack* pSpell);

    // Frame.
    bool mIsVisible = false;
    int mMode = cxModeMinions;
    char mDescriptionLines[cxDescriptionLines][cxDescriptionChars] = {};
    bool mRecheckSpells = false;
    int mHeaderHover = 0;
    TwoDimensionReal mTabRects[cxTabCount];
    TwoDimensionReal mCloseRect;
    int mUnrolledHover = -1;
    int mUnrolledHeight = 0;
    KestrelColor mNormalColor;
    KestrelColor mUnaffordableColor;
    KestrelColor mHighlightColor;
    bool mIsReady = false;
    BirchBitmap* rBorderImage = nullptr;
    BirchFont* rMainFont = nullptr;
    BirchFont* rSmallFont = nullptr;

    // Magic tab.
    int mSpellSelection = -1;
    TwoDimensionReal mCastButton;

    // Minions and summon tabs.
    BirchLinkedList* mMinionListing = nullptr;
    int mMinionHover = -1;
    TwoDimensionReal mOrdersButton;
    bool mOrdersHover = false;
    int mSummonSelection = -1;
    bool mIsConfirmingSummon = false;
    bool mNotEnoughMP = false;
    char* mSummonScript = nullptr;
    TwoDimensionReal mConfirmWindow;
    TwoDimensionReal mConfirmButton;
    TwoDimensionReal mCancelButton;

    // Status tab.
    int mPerkSelection = -1;
    bool mIsConfirmingPerk = false;
    float mPerkListLeft = 0.0f;
    float mPerkListTop = 56.0f;
    float mPerkListWidth = 280.0f;
    float mPerkRowHeight = 36.0f;

    // Transform tab.
    int mTransformSelection = -1;
    TwoDimensionReal mTransformList;
    TwoDimensionReal mPictureArea;
    TwoDimensionReal mActivateButton;
};
