// The text-adventure level: a typed-command adventure on a tile map. It keeps the
// text log and command line, the instruction queue that scripts feed, the portrait,
// locality and popup state, the screen and map fades, major dialogues and the
// ".tls" saves, and runs them in its tick. Map, combat and screen parts that other
// code builds hang off the hooks of that tick.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "textadv/draw/TextLevelDrawData.h"
#include "textadv/map/TextLevelMapData.h"
#include "world/tilemaps/TiledLevel.h"

#include <cstdint>
#include <deque>

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class DeckEditor;
class StringEntry;
class TextLevOptions;
class TypingCombat;
class WordCombat;
struct AutomapPack;
struct KestrelColor;
struct LocalityCategory;
struct ObjectInfoPack;
struct TextLevZLevel;
struct TextInstructionPack;
struct lua_State;

class TextLevel : public TiledLevel
{
public:
    static constexpr int cxTypeCode = 2011;

    // Text log and command line.
    static constexpr int cxLogLimit = 100;
    static constexpr int cxHistoryLimit = 50;
    static constexpr int cxScrollLimit = 90;
    static constexpr int cxRevealRest = -3;
    static constexpr int cxRevealStep = 3;
    static constexpr int cxWorldCommandLen = 80;

    // Portraits, saves, storage lines, zoom, fades.
    static constexpr int cxPortraitLayers = 8;
    static constexpr int cxCrossfadeTicks = 15;
    static constexpr int cxSaveSlots = 20;
    static constexpr int cxSaveNameLen = 256;
    static constexpr int cxStorageLines = 3;
    static constexpr int cxStorageLen = 80;
    static constexpr int cxZoomLevels = 9;
    static constexpr int cxScreenFadeTicks = 180;
    static constexpr int cxDialogueFadeTicks = 60;
    static constexpr int cxNoWheelYet = -700;

    // Localities and popups.
    static constexpr int cxLocalityRowsList = 14;
    static constexpr int cxLocalityRowsIcons = 11;
    static constexpr int cxLocalityIconCell = 32;
    static constexpr int cxLocalityIconCells = 7;
    static constexpr float cxPopupMargin = 30.0f;

    // The nine navigation buttons, row by row, and the words they send.
    static constexpr int cxNavigationButtons = 9;
    static const char* const cxNavigationWords[cxNavigationButtons];
    static const float cxZoomTable[cxZoomLevels];

    // The skin's resources, in the order the skin constructors fill them.
    struct Skin
    {
        BirchFont* rFontMedium;
        BirchFont* rFontLarge;
        BirchBitmap* rMapParts;
        BirchBitmap* rScrollbar;
        BirchBitmap* rPopupBorderCard;
        BirchBitmap* rTextInput;
        BirchBitmap* rTextInputDark;
        BirchBitmap* rMaskWorld;
        BirchBitmap* rMaskText;
        BirchBitmap* rMaskCharacter;
        BirchBitmap* rMaskLocality;
        BirchBitmap* rHeartFull;
        BirchBitmap* rHeartHalf;
        BirchBitmap* rHeartEmpty;
        BirchBitmap* rMoveOverlay;
        BirchBitmap* rDoorH;
        BirchBitmap* rDoorV;
        BirchBitmap* rNavigation[cxNavigationButtons];
        BirchBitmap* rZoomBar;
        BirchBitmap* rZoomTick;
        // The nine navigation images in grid order, then "Look" twice more.
        BirchBitmap* rButtons[11];
    };
    static constexpr int cxSkinReferences = 39;

    // How a walk of the instruction queue ended.
    enum class QueueStop
    {
        cxEnd,      // the walk reached the end of the queue
        cxBlocked,  // it stopped at a blocker
        cxLevelGone // a script handed the map manager another level
    };

    // Set while a popup's action script runs, with the names of the entry's
    // heading and of the entry itself; the texts read "Null" while unset (null).
    static bool xIsBuildingCommands;
    static char* xCommandHeadingString;
    static char* xCommandBaseString;

    TextLevel();
    ~TextLevel() override;

    bool IsOfType(int pCode) override;
    static TextLevel* Fetch();

    // --- Core ---
    int GenerateID() { return ++mIdentifierCounter; }
    int GetLastID() const { return mIdentifierCounter; }
    // Takes the level; one held already goes to the deletion queue first.
    void ProvideSuspendedLevel(RootLevel* pLevel);
    RootLevel* LiberateSuspendedLevel();
    RootLevel* GetSuspendedLevel() const { return mSuspendedLevel; }

    void ConstructRavoderadezez();
    void ConstructHollowRegent();
    bool IsSkinComplete() const { return mSkinComplete; }
    const Skin& GetSkin() const { return mSkin; }

    void SetDarkMode(bool pFlag) { mIsDarkMode = pFlag; }
    void SetLargeText(bool pFlag) { mIsLargeText = pFlag; }
    bool IsDarkTheme() const { return mIsDarkMode; }
    bool IsLargeTextMode() const { return mIsLargeText; }
    bool IsOptionsDisabled() const { return mOptionsDisabled; }
    bool IsZoomDisabled() const { return mZoomDisabled; }
    bool IsNavigationDisabled() const { return mNavigationDisabled; }

    // Null or "Null" (without case) stores no script.
    void StartFadeIn(const char* pScript);
    void StartFadeOut(const char* pScript);
    bool IsFadingIn() const { return mIsFadingIn; }
    bool IsFadingOut() const { return mIsFadingOut; }
    int GetFadeTimer() const { return mFadeTimer; }
    // The black cover's alpha this frame; 0 while no fade runs.
    float GetScreenFadeAlpha() const;

    void SetMapFadeTimer(float pValue) { mMapFadeTimer = pValue; }
    void SetMapFadeDelta(float pValue) { mMapFadeDelta = pValue; }
    float GetMapFadeTimer() const { return mMapFadeTimer; }
    float GetMapFadeDelta() const { return mMapFadeDelta; }
    void SetMapFocus(float pX, float pY);
    float GetMapFocusX() const { return mMapFocusX; }
    float GetMapFocusY() const { return mMapFocusY; }
    // 0 to 8 only; also sets the current zoom from the table.
    void SetZoomIndex(int pIndex);
    int GetCurrentZoomIndex() const { return mZoomIndex; }
    float GetCurrentZoom() const { return mCurrentZoom; }
    void SetPlayerWorldTile(int pX, int pY, int pZ);
    int GetPlayerWorldX() const { return mPlayerWorldX; }
    int GetPlayerWorldY() const { return mPlayerWorldY; }
    int GetPlayerWorldZ() const { return mPlayerWorldZ; }
    void SetNavFlags(uint16_t pFlags) { mNavFlags = pFlags; }
    uint16_t GetNavFlags() const { return mNavFlags; }
    // Index 0 to 2 only; the text is cut to 79 characters, null empties the line.
    void SetStorageLine(int pIndex, const char* pText);
    const char* GetStorageLine(int pIndex) const;

    void ActivateMajorDialogueMode();
    void ActivateEndingMode();
    bool IsMajorDialogueActive() const { return mMajorDialogueActive; }
    bool IsMajorDialoguePending() const { return mMajorDialoguePending; }
    bool IsMajorDialogueJustEnded() const { return mMajorDialogueJustEnded; }
    bool IsMajorDialogueClosing() const { return mMajorDialogueClosing; }
    bool IsEndingMode() const { return mEndingMode; }
    int GetDialogueFadeTimer() const { return mDialogueFadeTimer; }

    void ActivateOptionsMenu();
    // The options' "Exit Game" or "Back to Title Screen" confirmation on its own, for a typed command.
    void ActivateQuitConfirmation();
    void ActivateTitleConfirmation();
    TextLevOptions* GetOptionsScreen() const { return mOptionsScreen; }
    DeckEditor* GetDeckEditor() const { return mDeckEditor; }

    // --- Deck editor and options screen (TextLevelScreens.cpp) ---
    void ConstructDeckEditor();
    void ActivateDeckEditor();
    void SetDeckEditorPostExec(const char* pPath);
    void SetDeckEditorHelpExec(const char* pPath);
    void SetDeckEditorHandCount(int pHand, int pCount, int pMinimum, int pMaximum);
    void SetDeckEditorSizeCounts(int pMinimum, int pMaximum);
    void SetDeckEditorBonus(int pSlot, int pValue);
    void SetDeckEditorSentenceBonus(const char* pText);
    void SetDeckEditorHelpHeader(const char* pText);
    void SetDeckEditorHelpLine(int pLine, const char* pText);
    int GetDeckEditorCardCount(int pHand) const;
    // The options screen, then the deck editor over it.
    void RenderScreens();

    bool IsCombatActive() const { return mCombatState != 0; }
    int GetTicksSinceCombat() const { return mTicksSinceCombat; }

    // --- Combat hookup ---
    void SetCombatType(int pType) { mCombatType = pType; }
    void SetCombatActiveMode(bool pFlag) { mCombatActiveMode = pFlag; }
    void SetHideStatsFlag(bool pFlag) { mHideStats = pFlag; }
    // A maximum of 0 or less becomes 1; the hit points are then kept within 0..maximum.
    void SetPlayerStats(int pHP, int pHPMax, int pAttack, int pDefense, const char* pPortraitPath);
    // Null clears a script.
    void SetCombatScripts(const char* pVictoryPath, const char* pDefeatPath);
    void ActivateCombat();
    void FinalizeCombat();
    void RenderCombat();
    void ReresolveStatsAfterCombat();
    int GetCombatState() const { return mCombatState; }
    int GetCombatType() const { return mCombatType; }
    bool IsCombatActiveMode() const { return mCombatActiveMode; }
    bool IsHideStats() const { return mHideStats; }
    int GetPlayerHP() const { return mPlayerHP; }
    int GetPlayerHPMax() const { return mPlayerHPMax; }
    // The hit points the portrait pane shows: the running fight's, else the level's own.
    int GetShownPlayerHP() const;
    int GetShownPlayerHPMax() const;
    int GetPlayerAttack() const { return mPlayerAttack; }
    int GetPlayerDefense() const { return mPlayerDefense; }
    int GetPotions() const { return mPlayerPotions; }
    const char* GetPlayerPortraitPath() const { return mPlayerPortraitPath; }
    const char* GetVictoryScript() const { return mVictoryScript; }
    const char* GetDefeatScript() const { return mDefeatScript; }
    TypingCombat* GetTypingCombatHandler() const { return mTypingCombat; }
    WordCombat* GetWordCombatHandler() const { return mWordCombat; }

    void Update() override;
    void AddToRenderList(BirchLinkedList* pList) override;
    void Render() override;

    // --- Instruction queue ---
    void RegisterInstruction(TextInstructionPack* pInstruction);
    void RegisterBlocker();
    void RegisterAppend(const char* pText);
    void RegisterImage(const char* pName, const char* pPath, int pLayer);
    void UnregisterImage();
    void SetDefaultImage(const char* pName, const char* pPath, int pLayer);
    // Copies the path and the first pCount arguments, at most a hundred.
    void RegisterExecScript(const char* pPath, int pCount, const char* const* pArguments);
    void RegisterPlaySFX(const char* pName);
    void RegisterFadeOut(const char* pScript);
    void RegisterFadeIn(const char* pScript);
    // True when the walk stopped at a blocker. Without pForce nothing runs while blocked.
    bool HandleEvents(bool pForce);
    bool CanRunInstructions() const { return !mIsBlocked; }
    BirchLinkedList* GetInstructionQueue() const { return mInstructionQueue; }

    // --- Text log and command line ---
    // The one way commands reach the handler script. False when a script it ran
    // handed the map manager another level: the caller must then stop at once.
    bool RunCommand(const char* pCommand);
    void SetStringHandler(const char* pPath);
    const char* GetStringHandler() const { return mStringHandler; }
    const char* GetLastCommand() const { return mLastCommand; }
    // Newest line first.
    BirchLinkedList* GetTextLog() const { return mTextLog; }
    // The font each log line was made with, in step with the log; null where none was found.
    BirchFont* GetLineFont(int pSlot) const;
    BirchLinkedList* GetCommandHistory() const { return mCommandHistory; }
    int GetHistoryCursor() const { return mHistoryCursor; }
    StringEntry* GetCommandEntry() const { return mCommandEntry; }
    int GetTextScroll() const { return mTextScroll; }
    // The farthest the log scrolls back: the scroll at which its oldest line is the top
    // one shown (0 while every line fits), at most cxScrollLimit.
    int GetTextScrollLimit() const;
    // Where the text scrollbar's 30-pixel thumb ends below: 728 at the newest lines,
    // 458 at the scroll limit, in proportion between them.
    float GetTextThumbBottom() const;
    int GetRevealCounter() const { return mRevealCounter; }
    bool IsTextRolled() const { return mTextRolled; }
    const char* GetWorldClickCommand() const { return mWorldClickCommand; }
    void HandleWorldMouse();

    // --- Portraits ---
    BirchBitmap* GetDefaultLayer(int pLayer) const;
    BirchBitmap* GetCurrentLayer(int pLayer) const;
    BirchBitmap* GetPreviousLayer(int pLayer) const;
    const char* GetDefaultCaption() const { return mDefaultCaption; }
    const char* GetCurrentCaption() const { return mCurrentCaption; }
    int GetPortraitCrossfadeTimer() const { return mPortraitCrossfadeTimer; }

    // --- Localities ---
    void RegisterLocalityToBase(const char* pName, const char* pAction);
    void RegisterLocalityToBaseAsList(const char* pName, const char* pIconPath, const char* pSecondIconPath);
    void RegisterLocalityToSub(const char* pName, const char* pParentName, const char* pAction, int pPriority);
    void ClearLocalityList();
    void ResumeLocalityOpenStates();
    void SetLocalityOpen(const char* pName, bool pIsOpen);
    void SetLocalityIconMode(bool pFlag) { mLocalityIconMode = pFlag; }
    bool IsLocalityIconMode() const { return mLocalityIconMode; }
    void SortLocalityWindow();
    // Row n of list mode: the base entry it belongs to and the entry shown on it.
    LocalityCategory* GetNthParent(int pRow) const;
    LocalityCategory* GetNthCategory(int pRow) const;
    void ClampLocalityScroll();
    // Rows that scrolling counts (N) and the rows visible at once (R) in the current mode.
    int CountLocalityRows() const;
    int GetVisibleLocalityRows() const;
    BirchLinkedList* GetLocalityTree() const { return mLocalityTree; }
    int GetLocalityScroll() const { return mLocalityScroll; }
    void SetLocalityScroll(int pPixels) { mLocalityScroll = pPixels; }
    int GetLocalityHighlight() const { return mLocalityHighlight; }
    bool IsLocalityTreeDirty() const { return mLocalityTreeDirty; }
    const TwoDimensionReal& GetLocalityWindow() const { return mLocalityWindow; }

    // --- Popups ---
    void RegisterPopupCommand(const char* pText, const char* pCommand);
    void ComputePopupWindowDimensions();
    BirchLinkedList* GetPopupList() const { return mPopupList; }
    const TwoDimensionReal& GetPopupRect() const { return mPopupRect; }
    const TwoDimensionReal& GetPopupOuterRect() const { return mPopupOuterRect; }
    int GetPopupHighlight() const { return mPopupHighlight; }

    // --- Saves ---
    // Save and load refuse absolute paths and paths with a ".." part; any folder
    // under the game's folder is fine.
    static bool IsAllowedSavePath(const char* pPath);
    void SaveFile(const char* pPath);
    // A file that is not a whole, clean snapshot is refused before anything changes.
    void LoadFile(const char* pPath);
    int PopulateSavePaths(const char* pFolder);
    const char* GetSaveIndex(int pIndex) const;
    static bool SaveFileExists(const char* pPath);

    static void HookToLuaState(lua_State* pLuaState);

    // --- Map: floor parser (TextLevelParser.cpp) ---
    void ParseBLFFile(const char* pPath, int pFloor);
    void ParseObjectData() override;
    void HandleObject(ObjectInfoPack* pObject);
    TextLevZLevel* GetZLevel(int pFloor) const;
    void CleanUpTempStructures();
    int GetLftExtent() const { return mMap.mLftExtent; }
    int GetTopExtent() const { return mMap.mTopExtent; }
    int GetRgtExtent() const { return mMap.mRgtExtent; }
    int GetBotExtent() const { return mMap.mBotExtent; }
    int GetZLoExtent() const { return mMap.mZLoExtent; }
    int GetZHiExtent() const { return mMap.mZHiExtent; }
    const TextLevelMapData& GetMapData() const { return mMap; }

    // --- Map: builder world and its queries (TextLevelBuilder.cpp) ---
    void AssembleBuilderWorld();
    void DeallocateBuilderWorld();
    AutomapPack* GetBuilderPack(int pX, int pY, int pZ) const;
    bool DoesBuilderRoomExist(int pX, int pY, int pZ) const;
    bool IsBuilderRoomUnenterable(int pX, int pY, int pZ) const;
    bool IsBuilderRoomNoSee(int pX, int pY, int pZ) const;
    void PopulateBuilderRoomName(int pX, int pY, int pZ);
    void PopulateBuilderRoomIdentity(int pX, int pY, int pZ);
    void PopulateBuilderRoomConnectivity(int pX, int pY, int pZ);
    void PopulateBuilderRoomOpenEdges(int pX, int pY, int pZ);
    void PopulateBuilderRoomDoor(int pX, int pY, int pZ, int pSlot);
    void PopulateBuilderRoomAnimation(int pX, int pY, int pZ, int pSlot);
    void PopulateBuilderRoomAudio(int pX, int pY, int pZ);
    void PopulateBuilderRoomStrangerGroup(int pX, int pY, int pZ);
    void PopulateBuilderPatrolIdentity(int pSlot);
    void PopulateBuilderPatrolEnemyType(int pSlot);
    void PopulateBuilderPatrolLocation(int pSlot, int pNode);
    void PopulateBuilderLocationName(int pSlot);
    void PopulateBuilderLocationRoom(int pSlot);
    int GetBuilderVisOverrideAt(int pX, int pY, int pZ, int pSide) const;
    int GetBuilderVisDown(int pX, int pY, int pZ) const;
    const char* GetBuilderStringBuffer() const { return mMap.mBuilderBuffer; }
    int GetBuilderSizeX() const { return mMap.mBuilderSizeX; }
    int GetBuilderSizeY() const { return mMap.mBuilderSizeY; }
    int GetBuilderSizeZ() const { return mMap.mBuilderSizeZ; }

    // --- Map: automap world (TextLevelAutomap.cpp) ---
    // Null name: nothing. Returns the new room.
    AutomapPack* RegisterAutomapRoom(const char* pName, float pX, float pY, float pZ);
    BirchLinkedList* GetAutomapRooms() const { return mMap.mRooms; }
    BirchLinkedList* GetAutomapConnections() const { return mMap.mConnections; }
    AutomapPack* GetFirstRoomAt(float pX, float pY, float pZ) const;
    // The room in the automap grid's cell for that tile; null outside the grid or before "Finalize World".
    AutomapPack* GetAutomapCell(int pX, int pY, int pZ) const;
    void RegisterRoomConnection(const char* pNameA, const char* pNameB);
    void SetRoomExplored(float pX, float pY, float pZ, bool pFlag);
    void SetRoomVisible(float pX, float pY, float pZ, bool pFlag);
    void SetRoomFlags(float pX, float pY, float pZ, bool pFlag1, bool pFlag2, bool pFlag3, bool pFlag4);
    void ClearRoomFlags(float pX, float pY, float pZ);
    void AddRoomTilemapLayer(float pX, float pY, float pZ, int pColumn, int pRow, int pKind, int pFlip);
    void SetDoorState(float pX, float pY, float pZ, bool pSouthSide, bool pSecond);
    void SetDoorIndicator(float pX, float pY, float pZ, bool pSouthSide, int pColumn, int pRow);
    void RegisterTilemapIndicator(float pX, float pY, float pZ, const char* pName, int pColumn, int pRow, int pKind);
    void UnregisterTilemapIndicator(float pX, float pY, float pZ, const char* pName);
    void UnregisterAllTilemapIndicators();
    void ModifyTilemapIndicator(float pX, float pY, float pZ, const char* pName, int pColumn, int pRow, int pKind);
    void ModifyTilemapIndicatorHostility(float pX, float pY, float pZ, const char* pName, int pColumn, int pRow);
    void MoveTilemapIndicator(float pX, float pY, float pZ, const char* pName, float pToX, float pToY, float pToZ);
    void RegisterAnimationToRoom(float pX, float pY, float pZ, const char* pName);
    void FinalizeWorld();
    void RecomputeFadeVisibility();
    void SetRenderingZ(int pFloor) { mMap.mRenderingZ = pFloor; }
    // A low end of -1000 switches the dimmed floors off (both ends -1000).
    void SetUnderRenderingZ(int pLow, int pHigh);
    int GetRenderingZ() const { return mMap.mRenderingZ; }
    int GetUnderRenderingLo() const { return mMap.mUnderRenderingLo; }
    int GetUnderRenderingHi() const { return mMap.mUnderRenderingHi; }
    bool IsIndicatorLayoutDirty() const { return mMap.mIndicatorLayoutDirty; }
    int GetMapSlideTimer() const { return mMapSlideTimer; }
    int GetMapSlideDuration() const { return mMapSlideDuration; }
    float GetMapSlideOffsetX() const { return mMap.mMapSlideOffsetX; }
    float GetMapSlideOffsetY() const { return mMap.mMapSlideOffsetY; }
    float GetCellWidth() const { return mCellWidth; }
    float GetCellHeight() const { return mCellHeight; }
    // How far the map still lags behind a slide, in map pixels.
    void GetMapSlideRemainder(float& sX, float& sY) const;
    // Advances the room fade timers by one tick.
    void UpdateRoomTimers();

    // --- Map: ambient music and map animation state (TextLevelAmbient.cpp) ---
    void RegisterAmbientMusicTrack(const char* pMusicName, const char* pHandle, float pVolume);
    void ModifyAmbientMusicTrack(const char* pHandle, float pVolume);
    // A word combat turns every track down to a tenth; the restore after it undoes that.
    void DuckAmbientTracks();
    BirchLinkedList* GetAmbientTracks() const { return mMap.mAmbientTracks; }
    void RegisterAnimation(const char* pName, int pTicksPerFrame, int pStartX, int pStartY, int pFrameCount, int pEndX);
    BirchLinkedList* GetTilesetAnimations() const { return mMap.mTilesetAnimations; }
    void ComputeIndicatorPositions();
    // Tick parts: glide the tracks; give back what a word combat ducked; advance
    // animations, room timers and indicator eases (laying indicators out first when asked).
    void UpdateAmbientTracks();
    void RestoreAmbientTracks();
    void UpdateMapAnimations();

    // --- Drawing: screen and panes (src/textadv/draw/) ---
    void RenderGUI();
    void RenderTextZone();
    void RenderPortraitWindow();
    bool IsCardFightShown() const;
    void RenderStatHearts(int pHP, int pHPMax, const KestrelColor& pLabelColor, float pAlpha);
    void RenderHeartsOverCardFight();
    void RenderPortraitNormal();
    void RenderPortraitCrossfade();
    void RenderLocalityWindow();
    void RenderPopupWindow();
    // Locality rows the current mode shows.
    int ComputeVisibleLocalityEntries() const;

    // --- Drawing: automap (src/textadv/draw/) ---
    void SetAutomapTileset(const char* pPath, float pTileWidth, float pTileHeight);
    // Six (column, row) pairs, A to F; nothing without a tileset.
    void SetTilesetFadePositions(const float pPairs[12]);
    // Two (column, row) pairs; nothing without a tileset.
    void SetTilesetAlarmPositions(const float pPairs[4]);
    void RenderAutomap();
    void RenderBlankAutomap(const TwoDimensionReal& pPane);
    void RenderTiledAutomap(const TwoDimensionReal& pPane);
    // Flags: 1 dimmed, 2 tiles, 4 indicators, 8 animations, 16 fog.
    void RenderAutomapTile(AutomapPack* pRoom, float pX, float pY, int pFlags);
    void RenderAutomapTileDoors(AutomapPack* pRoom, float pX, float pY, bool pDimmed);
    void RenderFadeBorder(float pX, float pY, int pShape, int pCorners, float pShapeAlpha, float pCornerAlpha);
    const TextLevelDrawData& GetDrawData() const { return mDraw; }
    bool IsBlankAutomap() const { return mDraw.mIsBlank || !mDraw.rTileset; }
    const float* GetDoorRect(int pSide) const { return mDoorRects[pSide & 3]; }

    // --- Map overlays and player map (src/textadv/draw/) ---
    void ActivateOverlayMode() { mDraw.mOverlayMode = true; }
    void DeactivateOverlayMode() { mDraw.mOverlayMode = false; }
    void ClearOverlays();
    void RegisterOverlay(const char* pName, const char* pImagePath, int pMode, float pOffsetX, float pOffsetY,
                         float pSpeedX, float pSpeedY, float pWrapWidth, float pWrapHeight);
    void ModifyOverlay(const char* pName, const char* pImagePath);
    void UpdateOverlays();
    void RenderOverlays();
    BirchLinkedList* GetOverlays() const { return mDraw.mOverlays; }
    int GetOverlayTimer() const { return mDraw.mOverlayTimer; }
    void RegisterPlayerMapLayer(const char* pName, int pPriority, const char* pImagePath);
    void SetPlayerMapLayerVisible(const char* pName, bool pVisible);
    void ActivatePlayerMap() { mDraw.mPlayerMapActive = true; }
    void DeactivatePlayerMap() { mDraw.mPlayerMapActive = false; }
    // True when the player map holds the input this tick.
    bool UpdatePlayerMap(bool pInputTaken);
    void RenderPlayerMap();
    BirchLinkedList* GetPlayerMapLayers() const { return mDraw.mPlayerMapLayers; }
    bool IsPlayerMapActive() const { return mDraw.mPlayerMapActive; }
    int GetPlayerMapTimer() const { return mDraw.mPlayerMapTimer; }

private:
    // Whether the map manager still holds the level at that address, checked after
    // every script the level runs itself. Static, with the address taken before the
    // script: once it answers false the level may be freed, and not even a member
    // call may reach it.
    static bool IsStillActive(const RootLevel* pLevel);
    // Runs a script with no arguments; false when the level is gone afterwards.
    static bool RunScriptFromTick(const RootLevel* pLevel, const char* pPath);
    void DisposeSuspendedLevel();

    // Tick parts, in the order Update runs them.
    void UpdateScreenFade(bool& rGone);
    void UpdateMapFade();
    bool UpdateMajorDialogue(bool& rGone);
    void UpdateInput();
    // Hooks that the map, music and combat code fill.
    // Sets rGone when the victory or defeat script handed over another level.
    void UpdateCombat(bool& rGone);

    QueueStop RunQueue(bool pForce);
    void AppendText(const char* pText);
    void TrimTextLog();
    void RunPortraitInstruction(int pType, const void* pData);
    void BuildSkin(bool pIsHollowRegent);

    // Input step parts. Each answers false when the tick must end there.
    void ReadWheel(int pX, int pY, int pWheel);
    void HandleHistoryKeys();
    bool HandlePopupPointer(int pX, int pY);
    bool HandlePointerClicks(int pX, int pY);
    void HandleTextScrollbarClick(int pX, int pY);
    // Whether the log, scrolled back by pScroll lines, shows its oldest line.
    bool ShowsOldestLine(int pScroll) const;
    int ClampTextScroll(int64_t pValue) const;
    void UpdateLocalityHover(int pX, int pY);
    void HandleLocalityScrollbar(int pX, int pY, bool pPressed);
    bool HandleLocalityClick(int pX, int pY);
    // Runs the clicked entry's action under its heading; false when the tick must end.
    bool ActOnLocality(const LocalityCategory* pHeading, const LocalityCategory* pEntry);
    bool BuildPopup(const char* pHeading, const char* pBase, const char* pAction);
    void StartMajorDialogue();
    BirchFont* GetMeasureFont() const;
    BirchFont* GetLineFontForNewText() const;
    float GetMeasureLineHeight() const;

    // 1-2: identifiers and the suspended level.
    int mIdentifierCounter = 0;
    RootLevel* mSuspendedLevel = nullptr;
    // 3: interface switches.
    bool mOptionsDisabled = false;
    bool mZoomDisabled = false;
    bool mNavigationDisabled = false;
    // 4-5: owned screens.
    DeckEditor* mDeckEditor = nullptr;
    TextLevOptions* mOptionsScreen = nullptr;
    // 6-7: save names and the text-roll sound.
    char mSaveNames[cxSaveSlots][cxSaveNameLen] = {};
    bool mTextRolled = false;
    // 9: display flags (large text sits here too).
    bool mIsDarkMode = true;
    bool mIsLargeText = true;
    // 10: portraits.
    int mPortraitCrossfadeTimer = 0;
    char* mDefaultCaption = nullptr;
    char* mCurrentCaption = nullptr;
    BirchBitmap* rDefaultLayers[cxPortraitLayers] = {};
    BirchBitmap* rCurrentLayers[cxPortraitLayers] = {};
    BirchBitmap* rPreviousLayers[cxPortraitLayers] = {};
    // 11: text log.
    int mTextScroll = 0;
    bool mTextScrollbarDragging = false;
    float mTextLeftMargin = 15.0f;
    float mTextRightEdge = 940.0f;
    float mTextWrapWidth = 925.0f;
    int mRevealCounter = cxRevealRest;
    BirchLinkedList* mTextLog = nullptr;
    std::deque<BirchFont*> mTextLogFonts;
    // 12: world pane.
    int mMapSlideTimer = 1;
    int mMapSlideDuration = 1;
    int mPlayerWorldX = -1000;
    int mPlayerWorldY = -1000;
    int mPlayerWorldZ = -100;
    char mWorldClickCommand[cxWorldCommandLen] = {};
    // 14: screen fade.
    bool mIsFadingOut = false;
    bool mIsFadingIn = false;
    int mFadeTimer = 0;
    char* mFadeScript = nullptr;
    // 15: map view.
    int mLastWheel = cxNoWheelYet;
    float mMapFocusX = 0.0f;
    float mMapFocusY = 0.0f;
    float mCurrentZoom = 1.0f;
    int mZoomIndex = 4;
    float mMapFadeTimer = 0.0f;
    float mMapFadeDelta = 0.0f;
    // 16: command line.
    char* mLastCommand = nullptr;
    StringEntry* mCommandEntry = nullptr;
    int mHistoryCursor = -1;
    BirchLinkedList* mCommandHistory = nullptr;
    char* mStringHandler = nullptr;
    // 17: instruction queue.
    bool mIsBlocked = false;
    BirchLinkedList* mInstructionQueue = nullptr;
    // 18: combat.
    int mCombatState = 0;
    int mCombatType = -1;
    bool mCombatActiveMode = false;
    char* mPlayerPortraitPath = nullptr;
    TypingCombat* mTypingCombat = nullptr;
    WordCombat* mWordCombat = nullptr;
    char* mVictoryScript = nullptr;
    char* mDefeatScript = nullptr;
    int mTicksSinceCombat = 1003;
    bool mHideStats = false;
    int mPlayerHP = 20;
    int mPlayerHPMax = 20;
    int mPlayerAttack = 5;
    int mPlayerDefense = 3;
    int mPlayerPotions = 0;
    // 19: storage lines.
    char mStorageLines[cxStorageLines][cxStorageLen] = {};
    // 20: locality window.
    bool mLocalityIconMode = false;
    bool mLocalityTreeDirty = false;
    int mLocalityHighlight = -1;
    int mLocalityScroll = 0;
    TwoDimensionReal mLocalityWindow;
    BirchLinkedList* mLocalityTree = nullptr;
    BirchLinkedList* mPreviousLocalityTree = nullptr;
    bool mLocalityScrollbarDragging = false;
    float mDragAnchorY = 0.0f;
    // 21: popup.
    int mPopupHighlight = -1;
    TwoDimensionReal mPopupRect;
    TwoDimensionReal mPopupOuterRect;
    BirchLinkedList* mPopupList = nullptr;
    // 22-23: navigation flags and fixed rectangles.
    uint16_t mNavFlags = 0;
    TwoDimensionReal mOptionsButton;
    TwoDimensionReal mWorldPane;
    TwoDimensionReal mNavigationRects[cxNavigationButtons];
    TwoDimensionReal mZoomInButton;
    TwoDimensionReal mZoomOutButton;
    // 24: major dialogue.
    bool mMajorDialogueActive = false;
    bool mMajorDialogueJustEnded = false;
    bool mMajorDialoguePending = false;
    int mDialogueFadeTimer = 0;
    bool mMajorDialogueClosing = false;
    bool mEndingMode = false;
    // 25: automap metrics.
    float mCellWidth = 0.0f;
    float mCellHeight = 0.0f;
    // North, east, south, west doors: x, y, width, height in fractions of a tile.
    float mDoorRects[4][4] = {};
    // 26: skin.
    bool mSkinComplete = false;
    Skin mSkin = {};
    // 27: map (src/textadv/map/).
    TextLevelMapData mMap;
    // 28: drawing: automap tileset, overlays, player map (src/textadv/draw/).
    TextLevelDrawData mDraw;
};
