// The adventure pause menu: the main, items, equipment, status, heal, options and
// map screens with the gem socketing overlay, the vendor page, the campfire hub and
// its services, its fonts and images, and what scripts register for them.
#pragma once
#include "adventure/combat/CombatFormFigures.h"
#include "adventure/menu/GridPackage.h"
#include "adventure/menu/campfire/TFComparisonPack.h"
#include "adventure/menu/campfire/PickerCardNames.h"
#include "core/base/RootObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AdventureCombatEntity;
class AdventureItem;
class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class FlexMenu;
class StringEntry;
struct LoadingPack;
struct TwoDimensionReal;
struct lua_State;

// Everything the menu draws with, fetched by the constructor in this order. The
// data library owns all of it.
struct AdventureMenuResources
{
    // Base.
    BirchFont* rFontMain = nullptr;
    BirchFont* rFontHeader = nullptr;
    BirchFont* rFontMainline = nullptr;
    BirchFont* rFontSmall = nullptr;
    BirchBitmap* rCardBorder = nullptr;
    BirchBitmap* rBtnBase = nullptr;
    BirchBitmap* rComboBar = nullptr;
    BirchBitmap* rFooter = nullptr;
    BirchBitmap* rHeader = nullptr;
    BirchBitmap* rHealthBarBack = nullptr;
    BirchBitmap* rHealthBarFill = nullptr;
    BirchBitmap* rHealthBarFrame = nullptr;
    BirchBitmap* rInventoryBacks = nullptr;
    BirchBitmap* rInventoryBanners = nullptr;
    BirchBitmap* rNameBar = nullptr;
    BirchBitmap* rPlatinaBanner = nullptr;
    BirchBitmap* rPlatinaText = nullptr;
    BirchBitmap* rPortraitBack = nullptr;
    BirchBitmap* rPortraitFront = nullptr;
    BirchBitmap* rPortraitMask = nullptr;
    BirchBitmap* rMaterials[6] = {};

    // Campfire.
    BirchFont* rFontCampfireHeader = nullptr;
    BirchFont* rFontCampfireMain = nullptr;
    BirchBitmap* rCampfire[20] = {};

    // Costume.
    BirchFont* rFontCostumeHeader = nullptr;
    BirchFont* rFontCostumeSmall = nullptr;
    BirchBitmap* rCostume[6] = {};

    // Equipment.
    BirchFont* rFontEquipHeader = nullptr;
    BirchFont* rFontEquipMain = nullptr;
    BirchBitmap* rEquipFrames = nullptr;
    BirchBitmap* rEquipNamePlate = nullptr;
    BirchBitmap* rEquipPortraitMaskA = nullptr;
    BirchBitmap* rEquipPortraitMaskB = nullptr;
    BirchBitmap* rEquipPortraitMaskC = nullptr;
    BirchBitmap* rSystemUnequip = nullptr;
    BirchBitmap* rSocketA = nullptr;
    BirchBitmap* rSocketB = nullptr;
    BirchBitmap* rSocketC = nullptr;
    BirchBitmap* rGemSlot = nullptr;
    BirchBitmap* rEquipFramesScroll = nullptr;
    BirchBitmap* rSocketScroll = nullptr;
    BirchBitmap* rEquipScrollbarFront = nullptr;

    // File select.
    BirchFont* rFontFileHeader = nullptr;
    BirchFont* rFontFileMain = nullptr;
    BirchBitmap* rFileSelect[5] = {};

    // Gem cutter.
    BirchFont* rFontGemcutterHeader = nullptr;
    BirchFont* rFontGemcutterMain = nullptr;
    BirchBitmap* rGemcutter[7] = {};

    // Inventory.
    BirchFont* rFontInventoryHeader = nullptr;
    BirchFont* rFontInventoryMain = nullptr;
    BirchBitmap* rInventoryFrames = nullptr;
    BirchBitmap* rScrollbarBack = nullptr;
    BirchBitmap* rScrollbarFront = nullptr;
    BirchBitmap* rStatIcons[27] = {};

    // Options.
    BirchFont* rFontOptionsHeader = nullptr;
    BirchFont* rFontOptionsMain = nullptr;
    BirchBitmap* rOptions[8] = {};

    // Status.
    BirchFont* rFontStatusHeader = nullptr;
    BirchFont* rFontStatusMain = nullptr;
    BirchFont* rFontStatusSmall = nullptr;
    BirchBitmap* rAbilitySelect = nullptr;
    BirchBitmap* rAbilityInspector = nullptr;
    BirchBitmap* rStatusBackgroundFill = nullptr;
    BirchBitmap* rStatusBannerTop = nullptr;
    BirchBitmap* rStatusBtnBack = nullptr;
    BirchBitmap* rStatusCharInfo = nullptr;
    BirchBitmap* rStatusMask = nullptr;
    BirchBitmap* rStatusMaskLft = nullptr;
    BirchBitmap* rStatusMaskRgt = nullptr;
    BirchBitmap* rStatusEXPBarFill = nullptr;
    BirchBitmap* rStatusEXPBarFrame = nullptr;
    BirchBitmap* rStatusHealthBarFill = nullptr;
    BirchBitmap* rStatusHealthBarFrame = nullptr;
    BirchBitmap* rStatusHealthBarUnder = nullptr;
    BirchBitmap* rStatusInventory = nullptr;
    BirchBitmap* rStatusNavButtons = nullptr;

    // Doctor bag.
    BirchFont* rFontBagHeader = nullptr;
    BirchFont* rFontBagMain = nullptr;
    BirchFont* rFontBagSmall = nullptr;
    BirchBitmap* rBagBackButton = nullptr;
    BirchBitmap* rBagBarFill = nullptr;
    BirchBitmap* rBagBarFrame = nullptr;
    BirchBitmap* rBagBarHeader = nullptr;
    BirchBitmap* rBagHealAllBtn = nullptr;
    BirchBitmap* rBagMenuBack = nullptr;
    BirchBitmap* rBagMenuHeaderA = nullptr;
    BirchBitmap* rBagMenuHeaderB = nullptr;
    BirchBitmap* rBagMenuInset = nullptr;
    BirchBitmap* rBagOptionsDeactivated = nullptr;
    BirchBitmap* rBagPortraitBtn = nullptr;
    BirchBitmap* rBagPortraitMask = nullptr;

    // Vendor.
    BirchFont* rFontVendorHeader = nullptr;
    BirchFont* rFontVendorMain = nullptr;
    BirchBitmap* rVendor[9] = {};
};

class AdventureMenu : public RootObject
{
public:
    static constexpr int cxTypeCode = 33;
    static constexpr int cxStatCodes = 27;
    static constexpr int cxFontsTotal = 26;
    static constexpr int cxImagesTotal = 148;
    static constexpr int cxPauseFadeTicks = 15;

    // Pause screens by mode byte.
    static constexpr uint8_t cxModeMain = 0;
    static constexpr uint8_t cxModeItems = 1;
    static constexpr uint8_t cxModeEquipment = 2;
    static constexpr uint8_t cxModeStatus = 3;
    static constexpr uint8_t cxModeMap = 4;
    static constexpr uint8_t cxModeOptions = 5;
    static constexpr uint8_t cxModeQuit = 6;
    static constexpr uint8_t cxModeHeal = 7;

    // Screen layouts the input rules depend on.
    static constexpr int cxItemsRows = 16;
    static constexpr int cxEquipListRows = 10;
    static constexpr int cxGemListRows = 10;
    static constexpr int cxInspectorRows = 11;

    // --- Statics shared by the screens; script paths are owned, null when unset ---
    static char* xGemcutterResolveScript;
    static char* xChatResolveScript;
    static char* xRestResolveScript;
    static char* xWarpResolveScript;
    static char* xWarpExecuteScript;
    static char* xReliveResolveScript;
    static char* xCostumeResolveScript;
    static char* xFormResolveScript;
    static char* xFormPartyResolveScript;
    static bool xIsSkillbookMenu;
    static int32_t xCatalystTotal;
    static bool xHandledPassword;
    static int xTextImgRemapsTotal;
    static char** xTextImgRemap;
    static char** xTextImgPath;
    static bool xHasBuiltIconRemaps;
    static char xUpgradeIconRemaps[cxStatCodes][4];
    static int xLastSavefileSortingType;

    // The font aliases and image paths the last menu constructed asked for, in
    // the order it asked; data tools and tests lay out art from these.
    static const std::vector<std::string>& GetRequestedFonts() { return xRequestedFonts; }
    static const std::vector<std::string>& GetRequestedImages() { return xRequestedImages; }

    // Frees every owned static path and the text image remap table and puts the
    // flags and counts back to their start values.
    static void ResetStatics();
    // Replaces the text image remap table by one of n empty entries; a negative
    // count, or one the allocation refuses, leaves an empty table.
    static void AllocateTextImageRemaps(int pCount);
    static void SetTextImageRemap(int pIndex, const char* pRemap, const char* pPath);

    AdventureMenu();
    ~AdventureMenu() override;
    AdventureMenu(const AdventureMenu&) = delete;
    AdventureMenu& operator=(const AdventureMenu&) = delete;

    // The current adventure level's menu, or null.
    static AdventureMenu* Fetch();

    // --- Core ---
    void Show();
    void Hide();
    bool IsVisible() const { return mIsVisible; }
    bool NeedsToBlockControls() const { return mIsVisible; }
    bool StartedHidingThisTick() const { return mStartedHidingThisTick; }
    bool NeedsToRender() const { return mIsVisible || mPauseFade > 0 || mHubFade > 0; }
    void SetSaveMode(bool pFlag);
    void SetBenchMode(bool pFlag) { mIsBenchMode = pFlag; }
    bool IsBenchMode() const { return mIsBenchMode; }
    bool IsCampfireMode() const { return mIsCampfireMode; }
    bool IsShopActive() const { return mIsShopActive; }
    bool AreImagesReady() const { return mImagesReady; }
    uint8_t GetMode() const { return mCurrentMode; }
    void SetMode(uint8_t pMode) { mCurrentMode = pMode; }
    int GetCursor() const { return mCursor; }
    int GetPauseFade() const { return mPauseFade; }
    const AdventureMenuResources& GetResources() const { return mRes; }
    void Update();
    void Render();
    static void RenderBox(float pX, float pY, float pWidth, float pHeight);
    static void RenderCursor(float pX, float pY);

    // --- Main screen ---
    void SetToMainMenu();
    // The main screen's entry whose button lies under a canvas point, or -1.
    int MainEntryAt(float pX, float pY) const;
    // The party card under a canvas point (the member's index), or -1.
    int MainCardAt(float pX, float pY) const;
    // The card a click has highlighted, or -1; a second click on it opens its member's status.
    int GetMainCardCursor() const { return mMainCardCursor; }
    void UpdateMainMenu();
    void RenderMainMenu();
    // The map screen opens only when the level gave the menu a picture to show.
    bool IsMapAvailable() const;

    // --- Options screen ---
    void SetToOptionsMode();
    void HandleOptionChange(int pRow, bool pLeft);
    void UpdateOptionsMode();
    // A click on the screen: selects the row under it and moves a slider to the point or
    // flips a True/False value; the row a click on a button or "Rebind Controls" works,
    // otherwise -1.
    int HandleOptionsClick(float pX, float pY);
    void RenderOptionsMode();
    int GetOptionsCursor() const { return mOptionsCursor; }
    // While the left button is held after a press on a slider's knob or track, the knob
    // follows the pointer along the track.
    void DragOptionsSlider();
    bool IsRebinding() const { return mIsRebinding; }

    // --- Map screen ---
    // A simple map (one picture, the party drawn at a start point) or a layered one
    // (pictures shown by a flickering value, the leader a dot placed through offset
    // and scale). Scrolls with momentum and zooms between 0.5 and 1.
    static constexpr int cxMapTransitionTicks = 35;
    static constexpr int cxMapZoomTicks = 15;
    void InitializeMapMode();
    void RepositionMap(int pX, int pY);
    void UpdateMapMode();
    void RenderMapMode();
    // Keeps the level's layered map aside while another is shown in its place.
    void ArchiveAdvancedMap();
    void UnarchiveAdvancedMap();
    int GetMapViewX() const { return mMapViewX; }
    int GetMapViewY() const { return mMapViewY; }
    float GetMapZoom() const { return mMapZoom; }
    float GetMapVelocityX() const { return mMapVelX; }
    float GetMapVelocityY() const { return mMapVelY; }
    int GetMapTimer() const { return mMapTimer; }
    bool IsMapOpening() const { return mMapOpening; }
    int GetMapFlicker() const { return mMapFlicker; }
    BirchBitmap* GetMapImage() const { return rMapImage; }
    BirchBitmap* GetMapOverlay() const { return rMapOverlay; }

    // --- Items screen ---
    void SetToItemsMenu();
    void UpdateItemsMenu();
    void RenderItemsMenu();
    void RenderItemDescription(AdventureItem* pItem);
    int GetItemsScrollOffset() const { return mItemsScrollOffset; }
    // Puts the items window on a row directly, as browsing to it would; for tools
    // and benchmarks that open the screen at a given place.
    void SetItemsWindow(int pCursor, int pOffset)
    {
        mCursor = pCursor;
        mItemsScrollOffset = pOffset;
    }

    // --- Equipment screen and socketing overlay ---
    void SetToEquipMenu();
    void BuildSlotList(int pCharacterIndex, int pSlot);
    void UpdateEquipMenu();
    // A click on the screen: a neighbour's window shows that member, a slot or list row is
    // highlighted; true when the click fell on the row already highlighted, to choose it.
    bool HandleEquipClick(float pX, float pY);
    void RenderEquipMenu();
    void RenderEquipKeyHint();
    void RenderEquipmentDescription(AdventureItem* pItem);
    void RenderEquipmentComparison(AdventureItem* pCurrent, AdventureItem* pCandidate);
    void ActivateSocketMode();
    void UpdateSocketMode();
    // A click on the gem window: a setting or gem row is highlighted; true when the click
    // fell on the row already highlighted, to choose it.
    bool HandleSocketClick(AdventureItem* pItem, float pX, float pY);
    void RenderSocketMode();
    // The gem in the highlighted setting of pItem against the gem list's entry under the
    // cursor, shown as what pItem gives before and after the exchange.
    void RenderGemComparison(AdventureItem* pItem, AdventureItem* pCurrent, AdventureItem* pCandidate);
    // Beside the comparisons' last icons, which are marks and not stats, what each mark means.
    void RenderMarkMeanings(BirchFont* pFont);
    // One comparison row's change: the "changes to" mark at pArrowX, the new figure centred
    // on pNewX (green above the old one, red below) and the mark for the change after it.
    void RenderComparisonChange(BirchFont* pFont, float pArrowX, float pNewX, float pY, int pOld, int pNew);
    int GetEquipCharacterIndex() const { return mEquipCharacterIndex; }
    bool IsChoosingEquipment() const { return mIsChoosingEquipment; }
    int GetEquipChosenSlot() const { return mEquipChosenSlot; }
    int GetEquipScrollOffset() const { return mEquipScrollOffset; }
    BirchLinkedList* GetEquippableList() const { return mEquippableList; }
    bool IsSocketMode() const { return mIsSocketMode; }
    int GetSocketFade() const { return mSocketFade; }
    int GetSocketSlotCursor() const { return mSocketSlotCursor; }
    int GetSocketGemCursor() const { return mSocketGemCursor; }
    int GetSocketScrollOffset() const { return mSocketScrollOffset; }

    // --- Heal screen ---
    void SetToHealMode();
    void UpdateHealMode();
    void RenderHealMode();

    // --- Status screen ---
    // Opens the status screen on the party member at an index (the first when it has none).
    void SetToStatusMenu(int pMember = 0);
    void UpdateStatusMenu();
    void RenderStatusMenu();
    void RenderAbilityInspector(AdventureCombatEntity* pMember);
    int GetStatusMemberIndex() const { return mStatusMemberIndex; }
    bool IsInspecting() const { return mIsInspecting; }
    int GetAbilityCursor() const { return mAbilityCursor; }
    int GetAbilityScrollOffset() const { return mAbilityScrollOffset; }
    int GetAbilityCount() const { return mAbilityCount; }

    // --- What scripts register for the campfire, vendor, map and forms screens ---
    // Each is kept as registered; the screens that show them draw from these.
    struct ScriptEntry { std::string mName, mScript, mImage; };
    struct MapLayer { std::string mPath; BirchBitmap* rImage = nullptr; int mLow = 0, mHigh = 0; };

    void AddAdvancedLayer(const char* pImagePath, int pLow, int pHigh);
    void SetAdvancedRemaps(float pA, float pB, float pC, float pD);
    void SetMapInfo(const char* pImagePath, const char* pOverlayPath, int pX, int pY);
    void ExecuteRest();
    void InitializeCampfireVariables();

    const std::vector<MapLayer>& GetMapLayers() const { return mMapLayers; }
    const float* GetAdvancedRemaps() const { return mAdvancedRemaps; }
    int GetRestCount() const { return mRestCount; }

    // --- Campfire hub and save-file selection ---
    static constexpr int cxCampfireEntries = 9;
    static constexpr int cxSaveSlots = 100;
    static constexpr int cxSavesPerPage = 25;
    void BuildCampfirePositions();
    // How many times its art an entry's icon stands on the hub, growing while highlighted.
    float CampfireIconScale(int pEntry) const;
    // The hub entry whose icon lies under a canvas point, or -1.
    int CampfireEntryAt(float pX, float pY) const;
    void UpdateCampfireMenu();
    void RenderCampfireMenu();
    // Draws the campfire list panel; the first row's top, or 0 before the images are ready.
    float RenderCampfireMenuBacking(int pRows, bool pDescription);
    int GetHubCursor() const { return mHubCursor; }
    int GetHubFade() const { return mHubFade; }
    const GridPackage& GetCampfireGrid(int pEntry) const { return mCampfireGrid[pEntry]; }
    int GetCampfireHighlight(int pEntry) const { return mCampfireHighlight[pEntry]; }

    // The path of a save slot under the adventure data's "Saves" folder.
    static std::string GetSaveSlotPath(int pSlot);
    void ScanExistingFiles();
    void UpdateFileSelection();
    void RenderFileSelection();
    void RenderFileBlock(int pPlace, float pX, float pY, bool pSelected, float pAlpha);
    int GetArraySlotFromLookups(int pPlace) const;
    void SortFilesBySlot();
    void SortFilesBySlotRev();
    void SortFilesByDate();
    void SortFilesByDateRev();
    bool IsFileSelectionActive() const { return mIsFileSelectActive; }
    int GetFileGridCursor() const { return mFileGridCursor; }
    int GetFilePageOffset() const { return mFilePageOffset; }
    bool IsFilePageScrolling() const { return mFileScrollActive; }
    int GetFileSortMode() const { return mFileSortMode; }
    int GetFileEmptyCount() const { return mFileEmptyCount; }
    int GetFileOrder(int pIndex) const { return mFileOrder[pIndex]; }
    bool DoesSaveSlotExist(int pSlot) const { return mFileExists[pSlot]; }
    const LoadingPack* GetSavePreview(int pSlot) const { return mFilePreviews[pSlot]; }
    bool IsNoteEntryOpen() const { return mIsEnteringNote; }
    StringEntry* GetStringEntry() const { return mStringEntry; }
    int GetDeletePlace() const { return mFileDeletePlace; }

    // Password box and quit prompt.
    void SetToPasswordMode();
    void UpdatePasswordMode();
    void RenderPasswordMode();
    bool IsPasswordActive() const { return mIsPasswordActive; }
    void SetToQuitMenu();
    void UpdateQuitMenu();
    void RenderQuitMenu();
    // The quit prompt's box and line height as drawn now.
    void QuitBox(TwoDimensionReal& sBox, float& sLine) const;
    // The prompt's entry, or the question's No (0) or Yes (1), under a canvas point, or -1.
    int QuitEntryAt(float pX, float pY) const;
    int GetQuitCursor() const { return mQuitCursor; }
    bool IsQuitConfirming() const { return mIsQuitTitleConfirm || mIsQuitProgramConfirm; }
    bool IsQuitting() const { return mIsQuitting; }
    int GetQuitTicks() const { return mQuitTicks; }

    // --- Campfire chat, costumes and skillbooks ---
    // A chat member: the script that plays its conversation and its portrait (the
    // data library owns the portrait).
    struct ChatMemberPack
    {
        std::string mScript;
        BirchBitmap* rPortrait = nullptr;
        static void DeleteThis(void* pPack) { delete static_cast<ChatMemberPack*>(pPack); }
    };
    // A character whose look can change, and the place of its costume list.
    struct CostumeHeadingPack
    {
        BirchBitmap* rImage = nullptr;
        // The row of its own pixels the picture is drawn at in the card, found from what it
        // shows when the character is registered.
        float mImageY = -3.0f;
        std::string mTextAbove;
        std::string mTextBelow;
        int32_t mEntryListIndex = 0;
        static void DeleteThis(void* pPack) { delete static_cast<CostumeHeadingPack*>(pPack); }
    };
    // One costume; its script path is relative to the adventure data folder.
    struct CostumeEntryPack
    {
        bool mIsWorn = false;
        BirchBitmap* rImage = nullptr;
        // The rows of the picture's canvas its visible pixels span (top, and one past the
        // bottom), read from the picture when the look is registered; both 0 without one.
        int mShownTop = 0;
        int mShownBottom = 0;
        std::string mScript;
        static void DeleteThis(void* pPack) { delete static_cast<CostumeEntryPack*>(pPack); }
    };
    static constexpr int cxCostumeTextMax = 79;
    static constexpr int cxCostumeScriptMax = 255;

    void AddChatEntity(const char* pName, const char* pScript, const char* pImagePath);
    void ClearChatMembers();
    void ActivateChatMenu();
    void DeactivateChatMenu() { mIsChatActive = false; }
    void UpdateChatMenu();
    void RenderChatMenu();
    BirchLinkedList* GetChatMembers() const { return mChatMembers.get(); }
    BirchLinkedList* GetChatGrid() const { return mChatGrid.get(); }
    bool IsChatActive() const { return mIsChatActive; }
    int GetChatCursor() const { return mChatCursor; }
    int GetChatFade() const { return mChatFade; }

    void AddCostumeHeading(const char* pName, const char* pAbove, const char* pBelow, const char* pImagePath);
    void AddCostumeEntry(const char* pHeading, const char* pName, const char* pImagePath, const char* pScript);
    void SetActiveCostumeEntry(const char* pHeading, const char* pEntry);
    void ActivateCostumesMenu();
    void DeactivateCostumesMenu();
    void ActivateCostumeSubMenu(int pHeading);
    void UpdateCostumeMenu();
    void UpdateCostumeMenuSub();
    void RenderCostumeMenu();
    void RenderCostumeMenuSub();
    BirchLinkedList* GetCostumeHeadings() const { return mCostumeHeadings.get(); }
    // The entry list of a heading by its place in the heading list, or null.
    BirchLinkedList* GetCostumeEntries(int pHeading) const;
    BirchLinkedList* GetCostumeHeadingGrid() const { return mCostumeHeadingGrid.get(); }
    BirchLinkedList* GetCostumeEntryGrid() const { return mCostumeEntryGrid.get(); }
    bool IsCostumeMenuActive() const { return mIsCostumeActive; }
    bool IsCostumeEntryGridActive() const { return mIsCostumeEntryGridActive; }
    int GetCostumeHeadingCursor() const { return mCostumeHeadingCursor; }
    int GetCostumeEntryCursor() const { return mCostumeEntryCursor; }
    int GetCostumeOpenHeading() const { return mCostumeOpenHeading; }
    int GetCostumeHeadingFade() const { return mCostumeHeadingFade; }
    int GetCostumeEntryFade() const { return mCostumeEntryFade; }

    void SetToSkillbookMode();
    void RegisterSkillbookEntry(const char* pName, const char* pPath);
    void OpenSkillbooksTo(const char* pCharacter, const char* pPath);
    void UpdateSkillbookMode();
    void RenderSkillbookMode();
    bool IsSkillbookMode() const { return mIsSkillbookActive; }
    int GetSkillbookCursor() const { return mSkillbookCursor; }
    BirchLinkedList* GetSkillbookList() const { return mSkillbookList.get(); }

    // --- Relive, warp and forms screens ---
    // One cell of a campfire icon grid and the highlight that grows its icon.
    struct IconCell
    {
        GridPackage mGrid = {};
        int32_t mHighlight = 0;
    };
    // Cells for pCount entries on a width x height grid numbered outward from the
    // start cell; entries past the grid's cells get none, so they are neither
    // drawn nor selectable.
    static std::vector<IconCell> BuildIconGrid(int pWidth, int pHeight, int pStartX, int pStartY, int pCount);

    static constexpr int cxIconGridCentreX = 683;
    static constexpr int cxWarpDestinationsMax = 32;
    static constexpr int cxWarpTextLength = 80;

    void RegisterReliveScript(const char* pName, const char* pScript, const char* pImage);
    void ClearReliveList();
    void SetToReliveMode();
    void UpdateReliveMode();
    void RenderReliveMode();
    BirchLinkedList* GetReliveList() const { return mReliveList.get(); }
    bool IsReliveActive() const { return mIsReliveActive; }
    int GetReliveCursor() const { return mReliveCursor; }
    int GetReliveFade() const { return mReliveFade; }
    const std::vector<IconCell>& GetReliveGrid() const { return mReliveGrid; }

    void RegisterWarpRegionImage(const char* pRegion, const char* pImagePath);
    void ClearWarpRegionImages();
    void RegisterWarpDestination(const char* pRegion, const char* pName, const char* pIdentifier, const char* pMap,
                                 const char* pOverlay, float pX, float pY);
    void SetToWarpMode();
    void ClampWarpFocusPoint(BirchBitmap* pImage, float& rX, float& rY) const;
    void UpdateWarpMode();
    void UpdateWarpRegionMode();
    void RenderWarpMode();
    void RenderWarpRegionMode();
    BirchLinkedList* GetWarpRegionList() const { return mWarpRegionList.get(); }
    const std::vector<BirchBitmap*>& GetWarpRegionIcons() const { return mWarpRegionIcons; }
    bool IsWarpActive() const { return mIsWarpActive; }
    int GetWarpRegionCursor() const { return mWarpRegionCursor; }
    int GetWarpChosenRegion() const { return mWarpChosenRegion; }
    int GetWarpDestinationCursor() const { return mWarpDestinationCursor; }
    int GetWarpPanTimer() const { return mWarpPanTimer; }
    float GetWarpFocusX() const { return mWarpFocusX; }
    float GetWarpFocusY() const { return mWarpFocusY; }
    float GetWarpTargetX() const { return mWarpTargetX; }
    float GetWarpTargetY() const { return mWarpTargetY; }
    const std::vector<IconCell>& GetWarpGrid() const { return mWarpGrid; }

    void ActivateFormsMenu();
    void ActivateFormsSubMenu(int pSlot);
    void DeactivateFormsMenu() { mIsFormsActive = false; }
    void UpdateFormsMenu();
    void UpdateFormsSubMenu();
    void RenderFormsMenu();
    void RenderFormsSubMenu();
    void RegisterFormPartyMember(const char* pName, const char* pPortraitPath);
    void RegisterBaseStats(const char* pText);
    void RegisterForm(const char* pFormName, const char* pScriptPath, const char* pComparison, const char* pPicturePath);
    void SetInfoFromString(TFComparisonPack* pPack, const char* pText) const;
    // A figure of the form added last, which the panel shows beside the character's
    // own: false when no form was added or the name is no figure's.
    bool SetFormFigure(const char* pName, int32_t pValue);
    bool SetFormResistance(int pType, float pValue);
    static int GetIconIndex(const char* pCode);
    bool IsFormsActive() const { return mIsFormsActive; }
    int GetFormsChosenMember() const { return mFormsChosenMember; }
    int GetFormsMemberCursor() const { return mFormsMemberCursor; }
    int GetFormsFormCursor() const { return mFormsFormCursor; }
    int GetFormsMemberFade() const { return mFormsMemberFade; }
    int GetFormsFormFade() const { return mFormsFormFade; }
    const std::vector<std::string>& GetFormMemberNames() const { return mFormMemberNames; }
    const std::vector<IconCell>& GetFormMemberGrid() const { return mFormMemberGrid; }
    std::vector<BirchBitmap*>& GetFormMemberPortraits() { return mFormMemberPortraits; }
    const std::vector<IconCell>& GetFormGrid() const { return mFormGrid; }
    const std::vector<std::pair<std::string, std::string>>& GetFormScripts() const { return mFormScripts; }
    std::vector<BirchBitmap*>& GetFormPictures() { return mFormPictures; }
    const std::vector<TFComparisonPack>& GetFormComparisonPacks() const { return mFormComparisonPacks; }
    const std::vector<CombatFormFigures>& GetFormFigures() const { return mFormFigures; }
    const TFComparisonPack& GetBaseComparisonPack() const { return mBaseComparisonPack; }

    static void HookToLuaState(lua_State* pLuaState);

    // --- Vendor shop ---
    // A full-screen page a merchant's script opens; while active it replaces the
    // pause menu's own screens, fading in and out through black.
    static constexpr int cxShopRows = 17;
    static constexpr int cxShopFadeTicks = 16;
    static constexpr int cxShopBlackTicks = 31;
    // How long the line saying why a purchase was refused stays up.
    static constexpr int cxShopRefusalTicks = 150;
    void InitializeShopMode(const char* pTitle, const char* pStockScript, const char* pCloseScript);
    void SetSellFlag(bool pFlag) { mShopSellFlag = pFlag; }
    void RegisterItem(const char* pName);
    void RegisterItemUnlimited(const char* pName);
    // Allows the "Gems" tab for this opening.
    void InitializeGemcutterMode();
    void UpdateGemcutterMode();
    void RenderGemcutterMode(bool pActive, float pBrightness);
    int GetGemCursor() const { return mGemCursor; }
    int GetChosenGem() const { return mChosenGem; }
    // The stock's names, each followed by "|"; "" for an empty stock.
    std::string AssembleInventoryString() const;
    void UpdateShopMenu();
    void UpdateShopBuy();
    void UpdateShopSell();
    void RenderShopMenu();
    void RenderShopBuy(bool pActive, float pBrightness);
    void RenderShopSell(bool pActive, float pBrightness);
    void RenderShopBuyProperties(AdventureItem* pItem, int pComparedMember, float pBrightness);
    BirchLinkedList* GetShopStock() const { return mShopStock.get(); }
    bool GetShopSellFlag() const { return mShopSellFlag; }
    bool IsGemcutterMode() const { return mIsGemcutterMode; }
    const std::string& GetShopTitle() const { return mShopTitle; }
    int GetShopSubScreen() const { return mShopSubScreen; }
    int GetShopCursor() const { return mShopCursor; }
    int GetShopFirstRow() const { return mShopFirstRow; }
    bool IsShopConfirming() const { return mShopConfirm; }
    int GetShopComparedMember() const { return mShopCompared; }
    int GetShopStage() const { return mShopStage; }
    int GetShopTimer() const { return mShopTimer; }

    // --- Gem cutter upgrade options ---
    // The options the gem-cutter script registers for one gem: entries named by
    // adjective, each owning a sub-list whose first name is the upgrade code in
    // decimal and whose other names are stat lines ("ATP 2"). Emptied before each
    // run of the gem-cutter script.
    static BirchLinkedList* xGemAdjectiveList;
    static void ClearGemAdjectiveList();
    // Adds one option; nothing for a null adjective or code or a count under 1.
    // Only the lines given are read: a null line adds no entry.
    static void RegisterGemAdjective(const char* pAdjective, const char* pCode, const char* const* pLines, int pLineCount);
    // Empties the options and runs the gem-cutter script for the gem; false when no script is set.
    static bool ResolveGemAdjectives(const char* pGemName);
    static void HookGemcutterToLuaState(lua_State* pLuaState);

private:
    static std::vector<std::string> xRequestedFonts;
    static std::vector<std::string> xRequestedImages;
    void FetchResources();

    // --- Shared state ---
    bool mStartedHidingThisTick = false;
    int32_t mPauseFade = 0;
    bool mIsVisible = false;
    bool mIsCampfireMode = false;
    uint8_t mCurrentMode = cxModeMain;
    int32_t mCursor = 0;
    // The heal screen's line: what the last press did, or why it did nothing.
    std::string mHealNote;
    // The main screen's line: why the entry under the cursor did nothing.
    std::string mMainNote;
    int32_t mMainCardCursor = -1;
    bool mIsBenchMode = false;
    bool mIsShopActive = false;
    int32_t mHubFade = 0;
    int32_t mHubCursor = 0;
    bool mImagesReady = false;
    AdventureMenuResources mRes;

    // --- Items screen ---
    int32_t mItemsScrollOffset = 0;
    // Why the item under the cursor cannot be used here, after "Activate" on it; cleared
    // when the cursor moves or the screen closes.
    std::string mItemsNotice;

    // --- Equipment screen and socketing overlay ---
    int32_t mEquipCharacterIndex = 0;
    bool mIsChoosingEquipment = false;
    int32_t mEquipChosenSlot = 0;
    bool mEquipRebuild = false;
    BirchLinkedList* mEquippableList = nullptr;
    int32_t mEquipScrollOffset = 0;
    bool mIsSocketMode = false;
    int32_t mSocketFade = 0;
    int32_t mSocketSlotCursor = 0;
    int32_t mSocketGemCursor = -1;
    int32_t mSocketScrollOffset = 0;
    // Set by a "Remove Gem" refused on an empty setting, until the cursor moves: the note
    // then says what to do instead.
    bool mSocketRemoveRefused = false;

    // --- Status screen ---
    int32_t mStatusMemberIndex = 0;
    bool mIsInspecting = false;
    int32_t mAbilityCursor = 0;
    int32_t mAbilityScrollOffset = 0;
    int32_t mAbilityCount = 0;
    int32_t mInspectorFade = 0;

    // --- Registered for the other screens ---
    int mRestCount = 0;
    BirchBitmap* rMapImage = nullptr;
    BirchBitmap* rMapOverlay = nullptr;
    int32_t mMapX = -100;
    int32_t mMapY = -100;
    std::vector<MapLayer> mMapLayers;
    // x offset, y offset, x scale, y scale: a world point's place on the layered map.
    float mAdvancedRemaps[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t mMapFlicker = 0;
    int32_t mMapFlickerCountdown = 15;
    bool mHasMapArchive = false;
    std::vector<MapLayer> mArchivedLayers;
    float mArchivedRemaps[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    int32_t mArchivedFlicker = 0;
    int32_t mArchivedFlickerCountdown = 15;
    int32_t mMapViewX = 0;
    int32_t mMapViewY = 0;
    // The point last asked to be shown; the view is that point held on the map at the zoom
    // of the moment, so a zoom that had to move the view gives it back when it allows.
    int32_t mMapAimX = 0;
    int32_t mMapAimY = 0;
    float mMapZoom = 1.0f;
    float mMapZoomStart = 1.0f;
    float mMapZoomTarget = 1.0f;
    int32_t mMapZoomTicks = cxMapZoomTicks;
    float mMapVelX = 0.0f;
    float mMapVelY = 0.0f;
    int32_t mMapTimer = -1;
    bool mMapOpening = false;
    bool mMapDrawn = false;
    int32_t mMapAnimTick = 0;
    void RenderMapContents();

    // --- Options screen ---
    struct OptionsSnapshot {
        float mMusic = 0.0f;
        float mSound = 0.0f;
        bool mAutoDoctorBag = false;
        bool mLeftTurnOrder = false;
        bool mTouristMode = false;
        float mLightBoost = 0.0f;
        bool mMemoryCursor = false;
    };
    int32_t mOptionsCursor = 0;
    // The slider row whose knob the held left button drags, or -1.
    int32_t mOptionsDragRow = -1;
    bool mIsRebinding = false;
    OptionsSnapshot mOptionsSnapshot;
    std::unique_ptr<FlexMenu> mRebindMenu;
    // --- Campfire hub and save-file selection ---
    GridPackage mCampfireGrid[cxCampfireEntries] = {};
    int32_t mCampfireHighlight[cxCampfireEntries] = {};
    bool mIsFileSelectActive = false;
    int32_t mFileFade = 0;
    bool mFileExists[cxSaveSlots] = {};
    LoadingPack* mFilePreviews[cxSaveSlots] = {};
    int32_t mFileEmptyCount = cxSaveSlots;
    int32_t mFileGridCursor = 0;
    int32_t mFileRememberedColumn = 2;
    int32_t mFilePageOffset = 0;
    bool mFileScrollActive = false;
    bool mFileScrollRight = false;
    int32_t mFileScrollTicks = 0;
    int32_t mFileArrowFadeL = 0;
    int32_t mFileArrowFadeR = 0;
    int32_t mFileAnimTick = 0;
    int32_t mFileSortMode = 0;
    int32_t mFileOrder[cxSaveSlots] = {};
    bool mIsEnteringNote = false;
    int32_t mNoteSlot = 0;
    int32_t mSaveSlot = -1;
    bool mIsNewSlot = false;
    int32_t mFileDeletePlace = -1;
    int32_t mFileLastDeletePlace = -1;
    int32_t mFileDeleteFade = 0;
    // Ticks left of the line that says F1 found no save to write a note on.
    int32_t mFileNoNoteTicks = 0;
    StringEntry* mStringEntry = nullptr;
    bool mIsPasswordActive = false;
    int32_t mPasswordFade = 0;
    int32_t mQuitCursor = 0;
    bool mIsQuitTitleConfirm = false;
    bool mIsQuitProgramConfirm = false;
    bool mIsQuitting = false;
    int32_t mQuitTicks = 0;
    void FreeSavePreviews();
    void FinishNoteEntry(const char* pText);
    void UpdateFileGrid();

    // --- Campfire chat, costumes and skillbooks ---
    std::unique_ptr<BirchLinkedList> mChatMembers; // made on the first registration
    std::unique_ptr<BirchLinkedList> mChatGrid;
    bool mIsChatActive = false;
    int32_t mChatCursor = 0;
    int32_t mChatFade = 0;
    std::unique_ptr<BirchLinkedList> mCostumeHeadings;
    std::unique_ptr<BirchLinkedList> mCostumeEntryLists;
    std::unique_ptr<BirchLinkedList> mCostumeHeadingGrid;
    std::unique_ptr<BirchLinkedList> mCostumeEntryGrid;
    bool mIsCostumeActive = false;
    bool mIsCostumeEntryGridActive = false;
    int32_t mCostumeHeadingCursor = 0;
    int32_t mCostumeEntryCursor = 0;
    int32_t mCostumeOpenHeading = -1;
    int32_t mCostumeHeadingFade = 0;
    int32_t mCostumeEntryFade = 0;
    // The size the open grid's look cards stand at when not highlighted, and the share of
    // a card's scale their pictures stand at, both fixed as it opens.
    float mCostumeLookRestScale = 3.0f;
    float mCostumeLookPictureShare = 0.4f;
    bool mIsSkillbookActive = false;
    int32_t mSkillbookCursor = -1;
    std::unique_ptr<BirchLinkedList> mSkillbookList;
    void ClearCostumeLists();

    // --- Relive, warp and forms screens ---
    // A script text that names nothing: missing, or "Null" in any case.
    static bool IsNoneText(const char* pText);
    // The data library's image at a path, quietly; null for none or a missing entry.
    static BirchBitmap* FindImage(const char* pPath);
    // Draws one icon of a campfire grid and, after all icons, its name inside its card
    // under the same picture, so that no later card covers a name.
    // pLook is the grid's cards' size at rest and their pictures' share of it.
    void RenderIconCell(const IconCell& pCell, BirchBitmap* pPicture, float pPictureY, float pOut, float pAlpha,
                        const adventure_menu::RestCardLook& pLook = {}) const;
    void RenderIconName(const IconCell& pCell, const char* pName, const BirchBitmap* pPicture, float pPictureY,
                        float pOut, float pAlpha, float pGrowth, const adventure_menu::RestCardLook& pLook = {}) const;
    // The look of a grid's cards at rest that holds every name whole at the name font's own
    // size, and each picture's row in its card at that look.
    adventure_menu::RestCardLook IconCardLookFor(const std::vector<std::string>& pNames,
                                                 const std::vector<BirchBitmap*>& pPictures,
                                                 std::vector<float>& rPictureYs) const;
    // Moves a grid cursor by the arrows from the cell it starts on and steps the highlights.
    static bool MoveGridCursor(std::vector<IconCell>& rGrid, int32_t& rCursor);
    // A click this tick on one of a grid's cards, as RenderIconCell draws them at the
    // screen's fade pFade (0..10): on the card under the cursor it chooses it (true); on
    // another it moves the cursor there with the highlight cue. Clicks wait until the
    // cards have flown out.
    bool ClickOnGrid(const std::vector<IconCell>& pGrid, int32_t& rCursor, int pFade,
                     const adventure_menu::RestCardLook& pLook = {}) const;
    bool mIsReliveActive = false;
    int32_t mReliveFade = 0;
    int32_t mReliveCursor = 0;
    std::unique_ptr<BirchLinkedList> mReliveList;
    std::vector<IconCell> mReliveGrid;

    bool mIsWarpActive = false;
    float mWarpZoom = 1.0f;
    int32_t mWarpRegionCursor = 0;
    int32_t mWarpFade = 0;
    int32_t mWarpChosenRegion = -1;
    int32_t mWarpDestinationCursor = 0;
    int32_t mWarpRegionMapFade = 0;
    int32_t mWarpPanTimer = 0;
    float mWarpFocusX = 0.0f;
    float mWarpFocusY = 0.0f;
    float mWarpTargetX = 0.0f;
    float mWarpTargetY = 0.0f;
    std::unique_ptr<BirchLinkedList> mWarpRegionList;
    std::vector<BirchBitmap*> mWarpRegionIcons;
    std::vector<std::pair<std::string, BirchBitmap*>> mWarpRegionImages;
    std::vector<IconCell> mWarpGrid;

    bool mIsFormsActive = false;
    int32_t mFormsChosenMember = -1;
    int32_t mFormsMemberFade = 0;
    int32_t mFormsMemberCursor = 0;
    int32_t mFormsFormFade = 0;
    int32_t mFormsFormCursor = 0;
    std::vector<std::string> mFormMemberNames;
    std::vector<IconCell> mFormMemberGrid;
    std::vector<BirchBitmap*> mFormMemberPortraits;
    // The row of its own pixels each member's portrait is drawn at in its card.
    std::vector<float> mFormMemberPictureYs;
    adventure_menu::RestCardLook mFormMemberLook;
    std::vector<IconCell> mFormGrid;
    std::vector<std::pair<std::string, std::string>> mFormScripts;
    std::vector<std::string> mFormComparisonTexts;
    std::vector<BirchBitmap*> mFormPictures;
    // The row of its own pixels each form's picture is drawn at in its card.
    std::vector<float> mFormPictureYs;
    adventure_menu::RestCardLook mFormLook;
    std::vector<TFComparisonPack> mFormComparisonPacks;
    std::vector<CombatFormFigures> mFormFigures;
    TFComparisonPack mBaseComparisonPack = {};
    int32_t mFormsCompareA[6] = { 0, 0, 0, 0, 0, 0 };
    int32_t mFormsCompareB[13] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

    // --- Vendor shop ---
    bool mShopSellFlag = false;
    bool mIsGemcutterMode = false;
    std::string mShopTitle;
    int32_t mShopSubScreen = 0;
    int32_t mShopCursor = 0;
    int32_t mShopFirstRow = 0;
    bool mShopConfirm = false;
    std::string mShopCloseScript;
    bool mHasShopCloseScript = false;
    int32_t mShopCompared = 0;
    int32_t mShopAnimTick = 0;
    int32_t mShopRefusedTicks = 0;
    std::unique_ptr<BirchLinkedList> mShopStock;
    int32_t mShopStage = 0;
    int32_t mShopTimer = 0;
    int32_t mGemCursor = 0;
    int32_t mChosenGem = -1;
    void ShopMoveWindow(bool pMovedUp, int pRowCount);
    bool ShopCycleCompared(AdventureItem* pItem, int pDirection);
    void ShopFollowCompared(AdventureItem* pItem);
    void BuyShopRow();
    void SellShopRow();
    // One tick of the buy or sell list: while the question is up, Activate carries out the
    // row; else the cursor moves, the compared member follows, and Activate asks the
    // question when pCanConfirm allows the row's item.
    void UpdateShopList(BirchLinkedList* pList, void (AdventureMenu::*pCarryOut)(), bool (*pCanConfirm)(AdventureItem*));
};

// One entry button of the main screen.
void RenderMainMenuButton(BirchBitmap* pBitmap, BirchFont* pFont, int pIndex, bool pSelected, bool pGreyed,
                          const char* pText);
// Writes a text to standard error one character at a time; a debugging aid.
void PrintLetters(const char* pText);
// One line, printf-style, with the menu's image tags; y moves down one line.
void RenderAndAdvance(float pX, float& rY, BirchFont* pFont, const char* pFormat, ...)
    __attribute__((format(printf, 4, 5)));
// A text word-wrapped to a pixel width from (x, y); y is not changed.
void RenderLineBounded(float pX, float pY, float pWidth, BirchFont* pFont, const char* pText);
// The flat number of entries of an ability list, categories' sublists included.
int ComputeAbilityCursorMax(BirchLinkedList* pAbilityList);

// Selected text is white, the rest grey; the colour stays set.
void ConditionalColor(bool pSelected);

// --- Campfire drawing and save sorting ---
class KestrelColor;
// Draws a text in one of two colours by a condition; the colour stays set.
void RenderTextConditionalColor(BirchFont* pFont, float pX, float pY, int pFlags, float pScale, const char* pText,
                                bool pCondition, const KestrelColor& pIfTrue, const KestrelColor& pIfFalse);
// Sorts keys[low..high] ascending, moving the slots alongside.
void Quicksort(int64_t* pKeys, int* pSlots, int pLow, int pHigh);
int QuicksortPartition(int64_t* pKeys, int* pSlots, int pLow, int pHigh);
