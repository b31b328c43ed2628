// The first-person view of the room-graph level: the same rooms, actors and turns
// seen from inside a WAD map. The view stands on movement nodes and glides between
// them; the level owns the map world, the node store and the radar, and draws the
// bordered cards its interface uses.
#pragma once
#include "core/math/KestrelColor.h"
#include "core/math/Point3D.h"
#include "core/math/TwoDimensionReal.h"
#include "roomgraph/level/MirefellLevel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Actor;
class BirchBitmap;
class InventoryItem;
class WorldContainer;
class BirchFont;
class BirchLinkedList;
class FlexMenu;
class VisualRoom;
class WADFile;
class ZoneEditor;
class ZoneNode;
struct ConsoleString;
struct ExtraEntityRenderPack;
struct InventoryPack;
struct RemapPack;
struct lua_State;

// What a display slot of the view holds: at most one of an actor, a room's item
// stack or a container; references only.
struct DisplaySlotRecord
{
    Actor* rActor;
    InventoryPack* rPack;
    WorldContainer* rContainer;
};

// One piece of a card border: where it sits in the border image, in texture
// coordinates (left-top corner first).
struct CardPieceCoords
{
    float mS0;
    float mT0;
    float mS1;
    float mT1;
};

class VisualLevel : public MirefellLevel
{
public:
    static constexpr int cxTypeCode = 2002;
    static constexpr int cxImagesTotal = 7;
    static constexpr int cxDisplaySlots = 13;
    static constexpr float cxBaseWalkSpeed = 7.5f;
    static constexpr float cxEyeHeight = 48.0f;
    static constexpr int cxPaneSize = 250;
    static constexpr int cxFadePauseTicks = 15;
    static constexpr int cxTeleportTicks = 60;
    static constexpr int cxFullSpeed = 100;
    static constexpr int cxLeanSteps = 5;
    static constexpr float cxTurnRate = 3.0f;

    VisualLevel();
    ~VisualLevel() override;

    bool IsOfType(int pCode) override;

    // The active first-person level, or null.
    static VisualLevel* Fetch();

    // A node move or a queued forward step is under way; the world's turn waits.
    bool IsMoving() const { return mTargetNodeID != 0 || mIsStepQueued; }
    // Once per tick while the level is active: actor, item and container visibility.
    void UpdateVisiblityTimers();
    // Re-lays the interface panes after a window change.
    void SetUIConstants();

    // --- Story mode; its page is drawn by the interface's work ---
    bool IsStoryModeActive() const { return mIsStoryMode; }
    bool IsStoryMode() const { return mIsStoryMode; }
    void SetStoryModeActivity(bool pFlag);
    void ActivateStoryMode();
    void DeactivateStoryMode() { mIsStoryMode = false; }
    void ClearStoryMode();
    // The story lines own the line from here on; null is ignored.
    void AppendStoryString(ConsoleString* pLine);
    void UpdateStoryMode();
    void RenderStoryMode();
    // A black shade over the whole window, reaching past the canvas on every side the
    // window extends it (the view has no hard letterbox).
    static void RenderScreenShade(float pAlpha);
    // The y of the story card's first line, and where each line of a page stands
    // from a top (-1 for a paragraph gap, which only moves the lines after it).
    static float GetStoryFirstLineY();
    static void LayOutStoryLines(BirchLinkedList* pLines, float pTop, std::vector<float>& sYs);
    int GetStoryTimer() const { return mStoryTimer; }
    BirchLinkedList* GetStoryLines() const { return mStoryLines; }
    BirchLinkedList* GetPreviousStoryLines() const { return mPreviousStoryLines; }

    // The level owns the pack from here on; null is ignored.
    void RegisterExtraEntityPack(ExtraEntityRenderPack* pPack);
    BirchLinkedList* GetExtraRenderList() const { return mExtraRenderList; }
    // False for id 0.
    bool IsEntityOnExtraRenderList(int pEntityID) const;

    // Bound to the options "UseAlternate3DUI" and "AllowDamageOverlay".
    static bool xUseAlternateUI;
    static bool xAllowDamageOverlay;

    // Bordered cards: a frame of 8-pixel pieces cut from a border image, one piece
    // per bit of the mask (1 top left, 2 top, 4 top right, 8 left, 16 the flat fill
    // inset 6 pixels, 32 right, 64 bottom left, 128 bottom, 256 bottom right). The
    // default fill is black at alpha 0.85. Nothing is drawn for mask 0, a null image
    // or a card narrower or lower than 24 pixels; a fill leaves the colour white.
    void RenderBorderCardOver(float pLft, float pTop, float pRgt, float pBot, uint16_t pMask);
    static void RenderBorderCardOver(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot,
                                     uint16_t pMask);
    static void RenderBorderCardOver(BirchBitmap* pImage, TwoDimensionReal pRect, uint16_t pMask);
    static void RenderBorderCardOver(BirchBitmap* pImage, TwoDimensionReal pRect, uint16_t pMask,
                                     KestrelColor pFill);
    static void RenderBorderCardOver(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot,
                                     uint16_t pMask, KestrelColor pFill);
    // The texture rectangle of piece n (0 top left .. 8 bottom right, 4 the unused
    // centre cell) of a border image; pieces are taken from each image itself.
    static CardPieceCoords GetCardPiece(const BirchBitmap* pImage, int pPiece);
    // A text button: the frame without fill (mask 495) over the rectangle, then the
    // text with its left-top corner inset by the padding, in xTextColor.
    static void RenderTextButton(BirchBitmap* pImage, BirchFont* pFont, TwoDimensionReal pRect, float pPadding,
                                 const char* pText);
    // The text colour of text buttons, opaque white at start; it keeps the last value set.
    static KestrelColor xTextColor;

    static void HookToLuaState(lua_State* pLuaState);

    // --- Construction (VisualLevel.cpp) ---
    // The level the "Position Node" property of rooms places rooms in.
    static VisualLevel* xrConstructionLevel;
    // Builds the map world from the first path, then the further ones in order;
    // no path leaves an empty world.
    void ConstructWithFile(const char* pPath);
    void ConstructWithFile(const char* pPath, int pCount, const char* const* pPaths);
    void Finalize();
    void LoadGeometryNow();
    void LoadNodesNow();
    void SetReloadPath(const char* pPath);
    void SetSavePath(const char* pPath);
    void SetGeometryPath(const char* pPath);
    const char* GetReloadPath() const { return mReloadPath; }
    const char* GetNodeDataPath() const { return mNodeDataPath; }
    const char* GetGeometryPath() const { return mGeometryPath; }
    void BuildSkybox(const char* pPattern);
    // Wall and flat textures of the map replaced by same-named lumps of an archive.
    void ReplaceTexturesFrom(const char* pPath);
    // The part of an image (pixels) the standard portrait window shows of it.
    void CreateRemapPack(const char* pName, float pX, float pY, float pW, float pH);
    void RebuildSelfMenu();
    FlexMenu* GetSelfMenu() const { return mSelfMenu; }

    // --- Placement and turns ---
    void HandlePlayerReposition();
    void HandlePlayerCommandOverride();
    void HandleNewTurn() override;

    // --- Lookups ---
    ZoneNode* GetNodeByID(uint32_t pNodeID) const;
    ZoneNode* GetNodeByName(const char* pName) const;
    VisualRoom* GetRoomByNodeID(uint32_t pNodeID) const;
    static float ResolveLargestScale(BirchFont* pFont, float pWidth, const char* pText);
    BirchFont* GetFont() const { return rMainFont; }
    int GetFixedTextWidth(const char* pText) const;
    static void RenderView() {}
    WADFile* GetWorld() const { return mWorld; }
    ZoneEditor* GetNodeEditor() const { return mNodeEditor; }
    bool IsReady() const { return mIsReady; }
    bool IsPlacementPending() const { return mPlacementPending; }
    bool IsFreeMovement() const { return mIsFreeMovement; }
    bool IsDeveloperLocked() const { return mDeveloperLock; }
    float GetWalkSpeed() const { return mWalkSpeed; }
    uint32_t GetCurrentNodeID() const { return mCurrentNodeID; }
    int GetCurrentFacingSlot() const { return mCurrentFacingSlot; }
    VisualRoom* GetPlayerRoom() const { return rPlayerRoom; }
    float GetViewX() const { return mViewX; }
    float GetViewY() const { return mViewY; }
    float GetViewZ() const { return mViewZ; }
    int GetConsoleSlideTimer() const { return mConsoleSlideTimer; }
    int GetConsoleSlideStep() const { return mConsoleSlideStep; }
    int GetVisibleEntityCount() const { return mVisibleEntityCount; }
    int GetCentreIndex() const { return mCentreIndex; }
    int GetVisibilityFadeCounter() const { return mVisibilityFadeCounter; }
    // Things of the player's room the display slots show: the actors other than the
    // player, the item stacks and the containers not being destroyed.
    int CountVisibleEntities() const;

    // --- Per tick and per frame (VisualLevelUpdate.cpp) ---
    void Update() override;
    void Render() override;
    void RenderCharacterPane() override;
    void RenderEntitiesPane() override;
    void RenderNavigation() override {}
    // The interface's share of the tick; true when it used the tick.
    bool HandleUIUpdate();
    // The map world in 3D (frustum, camera, world, node markers in free movement,
    // skybox). The renderer's work draws it here; today it draws nothing.
    void RenderMapWorld();
    // The hit overlay's alpha at a damage pop-up's tick; at most 0 means unseen.
    static float ComputeHitOverlayAlpha(int pTicks);

    // --- Movement (VisualLevelMovement.cpp) ---
    void HandleNodeMovementUpdate();
    void StartMovementTo(uint32_t pNodeID);
    bool AutoMoveTo(uint32_t pNodeID);
    void FlagTeleportation();
    void HandleMovement();
    // Gravity and steps for the view position with the given fall step.
    void RunVerticalStep(float pFallStep);
    bool IsTeleporting() const { return mIsTeleporting; }
    uint32_t GetTargetNodeID() const { return mTargetNodeID; }
    int GetHeadingPhase() const { return mHeadingPhase; }
    int GetLeanCounter() const { return mLeanCounter; }
    bool IsLookOnly() const { return mIsLookOnly; }
    void SetLookOnly(bool pFlag) { mIsLookOnly = pFlag; }
    float GetVerticalSpeed() const { return mVerticalSpeed; }
    // Where the player's actor stands in the world, as the view last set it.
    void GetPlayerWorldPosition(int& sX, int& sY, int& sZ) const;

    // --- Radar (VisualLevelRadar.cpp) ---
    void RenderWorld() override;
    // True when the click or hover was the radar's.
    bool HandleRadarClick(int pMouseX, int pMouseY);
    // The floor the radar shows for a world height.
    static int GetFloorOfHeight(int pWorldZ);
    // The radar's yaw: the view's, in 3-degree steps while no node move is under way.
    float GetRadarYaw() const;
    // A canvas point moved into the radar's map space.
    void MapMouseToRadar(int pMouseX, int pMouseY, float& sMapX, float& sMapY) const;

    // Rooms of one floor stand on the radar at least a square and a gap apart: the
    // distance scale is raised to that when the map's rooms stand closer (after the
    // rooms are placed, from the start-up scale, and after each zoom).
    float GetRadarSpreadScale() const { return mRadarSpreadScale; }
    void ComputeRadarSpread();
    void ApplyRadarSpread() const;
    static constexpr float cxRadarSquareGap = 4.0f;

    static constexpr bool xRadarRotatesWithPlayer = true;
    static constexpr float xRadarRotateIncrement = 3.0f;

    // --- Things in the view (VisualLevelThings.cpp) ---
    static constexpr float cxRingRadius = 1092.8f;
    static constexpr float cxRingCentreX = 683.0f;
    static constexpr float cxRingImageY = 345.6f;
    bool ShouldEntityRender(Actor* pActor) const;
    void RefreshEntityArray();
    // Where a person of a room the player has just come into stands, seen the way the
    // view looks on arriving there: "behind you", "to your left" or "to your right", or
    // null when the person is in sight (or takes no place in the view).
    const char* PlaceOnArrival(VisualRoom* pRoom, const Actor* pActor);
    // The room's things not yet in a slot, as DisplaySlotRecords (owning, plain free).
    BirchLinkedList* AssembleNewEntityList(BirchLinkedList* pActors, BirchLinkedList* pPacks,
                                           BirchLinkedList* pContainers) const;
    int RenderBitmapInWorld(int pSlot, float pAlpha, BirchBitmap* pImage);
    int RenderBitmapInWorldRot(int pSlot, float pAlpha, BirchBitmap* pImage);
    // Where a slot stands on the ring for the view's yaw: screen x and scale; false
    // when it is behind the view.
    static bool ComputeSlotPlacement(float pRingBase, float pYaw, int pSlot, float& sScreenX, float& sScale);
    // The canvas row at a screen column where the floor seen there meets its wall; 0
    // when no wall is found within reach.
    float FindFloorRowAlong(float pYaw, float pScreenX);
    void RenderActor(Actor* pActor, int pSlot);
    void RenderInventoryPack(InventoryPack* pPack, int pSlot);
    void RenderContainer(WorldContainer* pContainer, int pSlot);
    const DisplaySlotRecord& GetDisplaySlot(int pSlot) const { return mDisplaySlots[pSlot < 0 ? 0 : (pSlot >= cxDisplaySlots ? cxDisplaySlots - 1 : pSlot)]; }
    const TwoDimensionReal& GetSlotHitbox(int pSlot) const { return mSlotHitboxes[pSlot < 0 ? 0 : (pSlot >= cxDisplaySlots ? cxDisplaySlots - 1 : pSlot)]; }
    int GetBillboardSnapCountdown() const { return mBillboardSnapCountdown; }
    float GetRingBaseAngle() const { return mRingBaseAngle; }
    bool IsBillboardHold() const { return mBillboardHold; }
    // Damage pop-ups over an actor. The blink hides a hit actor on ticks 0, 1, 4, 5 ..
    // 13 of a damaging pop-up; the texts rise 60 pixels over 35 ticks.
    struct DamagePopupText
    {
        char mText[16];
        float mR, mG, mB;
        // -1 shifted left by the rise, +1 right, 0 centred.
        int mShift;
    };
    static bool IsDamageBlinkHidden(int pTicks, int pHealthDamage, int pWillDamage);
    static float ComputePopupRise(int pTicks);
    // The texts of a pop-up (at most two); their count.
    static int DescribeDamagePopup(int pHealthDamage, int pWillDamage, DamagePopupText sTexts[2]);
    // The first queued pop-up of the room-graph level, when it targets the actor.
    bool FindDamagePopupFor(const Actor* pActor, int& sTicks, int& sHealthDamage, int& sWillDamage) const;
    // An item stack's label: the name, or name and "x" count; bounded to 63 characters.
    static void ComposeStackLabel(char* sBuffer, size_t pSize, const char* pName, int pCount);
    // The left edge of a label's text pWidth wide: centred on pCentreX, or moved in just
    // far enough that its plate stays within the screen's columns pScreenLft..pScreenRgt.
    // A label wider than the screen starts at its left edge.
    static float PlaceLabelLeft(float pCentreX, float pWidth, float pScreenLft, float pScreenRgt);
    // The columns of the view left open by the interface's cards in the rows pTop..pBot:
    // the screen, less the character cards on the right and the system menu button on
    // the left where they reach into those rows.
    void OpenViewSpan(float pTop, float pBot, float& sLft, float& sRgt) const;

    // --- Console (VisualLevelConsole.cpp) ---
    void AppendToConsole(const char* pText, float pHeight, KestrelColor pColor) override;
    void RenderConsolePane() override;
    const TwoDimensionReal& GetSkipTurnRect() const { return mSkipTurnRect; }
    // The console's show/hide button as drawn, with the pane slid down by pSlide: one
    // rectangle for the drawing and the clicks.
    TwoDimensionReal GetConsoleToggleRect(float pSlide) const;
    // Where the console's lines stand, newest first, from the bottom up: each line's
    // baseline (cxGapLine for a paragraph gap), until the walk leaves the pane; and
    // the baseline of the key prompt.
    static constexpr float cxGapLine = -100000.0f;
    static void LayOutConsoleLines(BirchLinkedList* pLines, float pHeight, float pIndent, float pLineHeight,
                                   bool pWaitsForKey, float& sKeyLine, std::vector<float>& sBaselines);

    // --- Interface layout and input (VisualLevelInput.cpp) ---
    bool HandleCharacterCardClick(int pMouseX, int pMouseY);
    void ShowContextMenuAround(int pSlot) override;
    const TwoDimensionReal& GetLowerRightPane() const { return mLowerRightPane; }
    int GetInventoryScroll() const { return mInventoryScroll; }
    int GetVisibleInventoryRows() const { return mVisibleInventoryRows; }
    int GetUITicks() const { return mUITicks; }
    int GetLastWheel() const { return mLastWheel; }

    // --- Remaps (VisualLevelRemaps.cpp) ---
    BirchLinkedList* GetRemapList() const { return mRemapList; }
    // The first remap of the image, or null.
    RemapPack* FindRemapFor(BirchBitmap* pImage) const;

    // --- Character cards (VisualLevelCharacter.cpp) ---
    void RenderAltCharacterPane();
    static void RenderBar(KestrelColor pColor, float pX, float pY, float pW, float pH, float pFraction);
    // A stack row's text: the name, or "%s x%i"; bounded to 127 characters.
    static void ComposeStackRow(char* sBuffer, size_t pSize, const char* pName, int pCount);
    const TwoDimensionReal& GetSelfMenuRect() const { return mSelfMenuRect; }
    const TwoDimensionReal& GetPortraitRect() const { return mPortraitRect; }
    const TwoDimensionReal& GetInventoryRect() const { return mInventoryRect; }
    const TwoDimensionReal& GetScrollUpRect() const { return mScrollUpRect; }
    const TwoDimensionReal& GetScrollDnRect() const { return mScrollDnRect; }

protected:
    void RenderStoryLines(BirchLinkedList* pLines, float pTop, float pAlpha);
    void RenderStatisticsCard(float pLft, float pTop, int pConfoundBelow);
    void RenderSystemLinesCard(float pMarginRight, float pMarginBelow);
    void RenderSelfMenuCard(float pLft, float pTop, float pWidth);
    void RenderPortraitQuad(BirchBitmap* pImage);

    // The view as the camera holds it, and the camera set from the view.
    void PlaceCamera();
    void ReadCameraRotation(float& sPitch, float& sRoll, float& sYaw) const;
    void SetCameraRotation(float pPitch, float pRoll, float pYaw);
    float GetFloorHeight(float pX, float pY, float pReference);
    Actor* GetPlayerActor() const;
    void SetPlayerWorldPosition();
    void RecountDisplaySlots();
    // Sets the ring of the things in view for the room entered: the room's own, or the
    // given angle, which the room then keeps.
    void LayRingIn(VisualRoom* pRoom, float pFirstAngle);
    // The slots' update from the room's lists, as RefreshEntityArray does it.
    void FillDisplaySlotsFrom(MirefellRoom* pRoom);

    // World, nodes, paths.
    WADFile* mWorld = nullptr;
    ZoneEditor* mNodeEditor = nullptr;
    char* mReloadPath = nullptr;
    char* mNodeDataPath = nullptr;
    char* mGeometryPath = nullptr;
    bool mDeveloperLock = true;
    bool mPlacementPending = false;
    bool mIsFreeMovement = false;

    // The view.
    float mViewX = 0.0f;
    float mViewY = 0.0f;
    float mViewZ = 0.0f;
    float mVerticalSpeed = 0.0f;
    bool mIsOnGround = false;
    float mWalkSpeed = cxBaseWalkSpeed;
    uint32_t mCurrentNodeID = 1;
    int mCurrentFacingSlot = 0;
    VisualRoom* rPlayerRoom = nullptr;
    FlexMenu* mSelfMenu = nullptr;
    int mPlayerWorldX = 0;
    int mPlayerWorldY = 0;
    int mPlayerWorldZ = 0;

    // Console slide: 0 shown .. 20 slid away.
    int mConsoleSlideTimer = 0;
    int mConsoleSlideStep = 0;
    float mPaneSize = static_cast<float>(cxPaneSize);
    float mRadarPositionFactor = -0.3f;
    float mRadarSpreadScale = 0.0f;

    // Display slots of the things in view.
    int mVisibleEntityCount = 0;
    int mCentreIndex = 0;
    int mPreviousCentreIndex = 0;
    int mVisibilityFadeCounter = 0;
    int mBillboardSnapCountdown = 2;
    float mRingBaseAngle = 0.0f;
    float mLabelTextScale = 1.25f;
    TwoDimensionReal mSlotHitboxes[cxDisplaySlots];
    DisplaySlotRecord mDisplaySlots[cxDisplaySlots] = {};
    float mLastDrawX = 0.0f;
    float mLastDrawScale = 1.0f;
    float mLastDrawY = cxRingImageY;
    // Each slot's floor row as last found (0: none), found again while images move.
    float mSlotFloorRows[cxDisplaySlots] = {};
    bool mSlotFloorRowKnown[cxDisplaySlots] = {};
    bool mBillboardHold = false;

    // Interface layout and input. The lower-right pane holds the radar.
    TwoDimensionReal mLowerRightPane;
    float mWindowW = 1366.0f;
    float mWindowH = 768.0f;
    TwoDimensionReal mSkipTurnRect;
    TwoDimensionReal mSelfMenuRect;
    TwoDimensionReal mPortraitRect;
    TwoDimensionReal mInventoryRect;
    TwoDimensionReal mScrollUpRect;
    TwoDimensionReal mScrollDnRect;
    int mInventoryScroll = 0;
    int mVisibleInventoryRows = 2;
    int mLastWheel = 0;
    int mUITicks = 0;
    BirchLinkedList* mRemapList = nullptr;
    // The remap the standard portrait last used; dropped with the remap list.
    RemapPack* rLastRemap = nullptr;

    // Node movement.
    uint32_t mTargetNodeID = 0;
    float mHeadingStartYaw = 0.0f;
    float mHeadingEndYaw = 0.0f;
    int mHeadingPhase = 0;
    int mTurnCounter = 0;
    int mAccelerationCounter = 0;
    int mDecelerationCounter = 0;
    bool mIsStepQueued = false;
    bool mIsLookOnly = false;
    bool mIsTeleporting = false;
    int mTeleportTimer = 0;
    Point3D mTeleportStart;
    Point3D mTeleportEnd;
    int mLeanCounter = 0;
    float mPreviousMouseX = -100.0f;
    float mPreviousMouseY = -100.0f;

    // Story mode.
    bool mIsStoryMode = false;
    int mStoryTimer = 15;
    BirchLinkedList* mStoryLines = nullptr;
    BirchLinkedList* mPreviousStoryLines = nullptr;

    BirchLinkedList* mExtraRenderList = nullptr;

    // Interface images; the level is ready only when all were found.
    bool mIsReady = false;
    BirchBitmap* rInterfaceImages[cxImagesTotal] = {};

private:
    // The level's own border image, "Root/Images/GUI/3DUI/CardBorder", fetched when
    // the level is built; none until then.
    BirchBitmap* rCardBorder = nullptr;
};
