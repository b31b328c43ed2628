// The pause menu's core: construction with its fonts and images, the statics,
// showing and hiding, campfire mode, and the per-tick and per-frame dispatch to
// the screen of the mode byte.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "menus/entry/StringEntry.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/ui/KeyHintPlate.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// --- Statics ---------------------------------------------------------------------
char* AdventureMenu::xChatResolveScript = nullptr;
char* AdventureMenu::xRestResolveScript = nullptr;
char* AdventureMenu::xWarpResolveScript = nullptr;
char* AdventureMenu::xWarpExecuteScript = nullptr;
char* AdventureMenu::xReliveResolveScript = nullptr;
char* AdventureMenu::xCostumeResolveScript = nullptr;
char* AdventureMenu::xFormResolveScript = nullptr;
char* AdventureMenu::xFormPartyResolveScript = nullptr;
bool AdventureMenu::xIsSkillbookMenu = false;
int32_t AdventureMenu::xCatalystTotal = 0;
bool AdventureMenu::xHandledPassword = false;
int AdventureMenu::xTextImgRemapsTotal = 0;
char** AdventureMenu::xTextImgRemap = nullptr;
char** AdventureMenu::xTextImgPath = nullptr;
// Set by the first constructed menu and left alone by ResetStatics, as the codes copied under it
// are constants.
bool AdventureMenu::xHasBuiltIconRemaps = false;
char AdventureMenu::xUpgradeIconRemaps[AdventureMenu::cxStatCodes][4] = {};
int AdventureMenu::xLastSavefileSortingType = 0;
// Both request lists hold the names asked for by the latest FetchResources run, found or not.
std::vector<std::string> AdventureMenu::xRequestedFonts;
std::vector<std::string> AdventureMenu::xRequestedImages;

namespace {

// This table and cxStatIconNames run in parallel: index 1 is "ATP" here and "Attack" there, index
// 26 is "RAR" and "Rarrow". A code added to one needs its picture at the same place in the other.
const char* const cxStatCodeNames[AdventureMenu::cxStatCodes] = {
    "HLT", "ATP", "PRT", "ACC", "EVD", "INI", "SLS", "PRC", "STK", "BLD", "PSN", "CRD", "FLM", "FRZ",
    "SHK", "CRU", "OBS", "BNE", "TFY", "DX3", "DX2", "DX1", "NTR", "UX1", "UX2", "UX3", "RAR",
};
const char* const cxStatIconNames[AdventureMenu::cxStatCodes] = {
    "Health",   "Attack",   "Protection", "Accuracy", "Evade",     "Initiative", "Slash",
    "Pierce",   "Strike",   "Bleed",      "Poison",   "Corrode",   "Flaming",    "Freezing",
    "Shocking", "Crusading", "Obscuring", "Blind",    "Terrify",   "Downx3",     "Downx2",
    "Downx1",   "Neutral",  "Upx1",       "Upx2",     "Upx3",      "Rarrow",
};

// The strings go before the arrays that point to them. Nulling the pointers and zeroing the count
// makes a second call harmless, since the loop then has no rounds and free accepts null.
void FreeRemapTable()
{
    for (int i = 0; i < AdventureMenu::xTextImgRemapsTotal; i++) {
        if (AdventureMenu::xTextImgRemap) free(AdventureMenu::xTextImgRemap[i]);
        if (AdventureMenu::xTextImgPath) free(AdventureMenu::xTextImgPath[i]);
    }
    free(AdventureMenu::xTextImgRemap);
    free(AdventureMenu::xTextImgPath);
    AdventureMenu::xTextImgRemap = nullptr;
    AdventureMenu::xTextImgPath = nullptr;
    AdventureMenu::xTextImgRemapsTotal = 0;
}

// Does nothing for an unset path or when there is no Lua manager.
void RunResolveScript(const char* pPath)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua && pPath) rLua->ExecuteLuaFile(pPath);
}

} // namespace

// Returns the script paths, flags and remap table to their starting values. xHasBuiltIconRemaps
// and the two request lists are not touched.
void AdventureMenu::ResetStatics()
{
    // The loop walks the addresses of the static pointers, not their values, so that each static
    // itself can be nulled after its string is freed. A new script path has to be added here too,
    // or it outlives the reset.
    for (char** rPath : { &xGemcutterResolveScript, &xChatResolveScript, &xRestResolveScript, &xWarpResolveScript,
                          &xWarpExecuteScript, &xReliveResolveScript, &xCostumeResolveScript, &xFormResolveScript,
                          &xFormPartyResolveScript }) {
        free(*rPath);
        *rPath = nullptr;
    }
    xIsSkillbookMenu = false;
    xCatalystTotal = 0;
    xHandledPassword = false;
    FreeRemapTable();
    xLastSavefileSortingType = 0;
}

void AdventureMenu::AllocateTextImageRemaps(int pCount)
{
    // The old table goes even when the new count is under 1, so a count of 0 serves to empty it.
    FreeRemapTable();
    if (pCount < 1) return;
    // calloc starts each slot at null, so entries that are never set can still be passed to free.
    char** tRemaps = static_cast<char**>(calloc(static_cast<size_t>(pCount), sizeof(char*)));
    char** tPaths = static_cast<char**>(calloc(static_cast<size_t>(pCount), sizeof(char*)));
    if (!tRemaps || !tPaths) {
        DebugManager::ForcePrint("AdventureMenu: Error, no memory for %i text image remaps.\n", pCount);
        // One of the two allocations may have succeeded, so both are freed. The statics stay
        // empty, as FreeRemapTable left them.
        free(tRemaps);
        free(tPaths);
        return;
    }
    xTextImgRemap = tRemaps;
    xTextImgPath = tPaths;
    // The count is set once both arrays exist, as SetTextImageRemap and FreeRemapTable use it as
    // their bound.
    xTextImgRemapsTotal = pCount;
}

// Fills one slot of the table that AllocateTextImageRemaps made, which must come first. With a
// count of 3, indices 0 to 2 are taken and others are dropped without a message.
void AdventureMenu::SetTextImageRemap(int pIndex, const char* pRemap, const char* pPath)
{
    if (pIndex < 0 || pIndex >= xTextImgRemapsTotal || !xTextImgRemap || !xTextImgPath) return;
    ResetString(xTextImgRemap[pIndex], pRemap);
    ResetString(xTextImgPath[pIndex], pPath);
}

// --- Construction ------------------------------------------------------------------
AdventureMenu::AdventureMenu() : mEquippableList(new BirchLinkedList(false))
{
    mType = cxTypeCode;
    // This has to run before the mImagesReady test further down, because it sets that flag.
    FetchResources();
    if (!xHasBuiltIconRemaps) {
        xHasBuiltIconRemaps = true;
        // A three-letter code and its terminator fill the four-character slot exactly, so a longer
        // code would overrun it.
        for (int i = 0; i < cxStatCodes; i++) strcpy(xUpgradeIconRemaps[i], cxStatCodeNames[i]);
    }
    if (mImagesReady) {
        // The two lists split one run of indices: A gets 0 to 5 and B gets 6 to 18. They are not
        // filled when a font or image is missing.
        for (int i = 0; i < 6; i++) mFormsCompareA[i] = i;
        for (int i = 0; i < 13; i++) mFormsCompareB[i] = 6 + i;
    }
    // The hub's neighbours and places are plain data; input works without the art.
    BuildCampfirePositions();
    mMapFlicker = rand() % 1000;
    mArchivedFlicker = rand() % 1000;
    // The static carries the last sorting choice over from an earlier menu object.
    mFileSortMode = xLastSavefileSortingType;
    // The order starts as the identity, with position i showing slot i.
    for (int i = 0; i < cxSaveSlots; i++) mFileOrder[i] = i;
    // The campfire's chat, costume and skillbook lists.
    mChatGrid.reset(new BirchLinkedList(true));
    mCostumeHeadings.reset(new BirchLinkedList(true));
    mCostumeEntryLists.reset(new BirchLinkedList(true));
    mCostumeHeadingGrid.reset(new BirchLinkedList(true));
    mCostumeEntryGrid.reset(new BirchLinkedList(true));
    mSkillbookList.reset(new BirchLinkedList(true));
}

AdventureMenu::~AdventureMenu()
{
    // This list and mStringEntry are raw pointers and must be deleted by hand; the lists given to
    // reset() in the constructor are freed by their owners.
    delete mEquippableList;
    FreeSavePreviews();
    delete mStringEntry;
}

// Fills mRes through three local helpers. Font and Image each record the name, look it up and
// count a miss, leaving a null slot; Images feeds a list of names to Image. The final count
// decides mImagesReady, so one missing item is enough to clear it.
void AdventureMenu::FetchResources()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    int tMissing = 0;
    // Cleared first, or a second menu would append its requests to those of the first.
    xRequestedFonts.clear();
    xRequestedImages.clear();
    const auto Font = [&](BirchFont*& rSlot, const char* pAlias) {
        xRequestedFonts.push_back(pAlias);
        // One summary line below reports what is missing, not a warning per font.
        rSlot = (rLibrary && rLibrary->FontAliasExists(pAlias)) ? rLibrary->GetFont(pAlias) : nullptr;
        if (!rSlot) tMissing++;
    };
    // Resolves a short name under the menu's own image folder, unless it already starts with
    // "Root/". "BaseMenu/Footer" becomes "Root/Images/AdventureUI/BaseMenu/Footer", while the card
    // border's full path is used unchanged.
    const auto Image = [&](BirchBitmap*& rSlot, const char* pPath) {
        char tPath[256];
        if (strncmp(pPath, "Root/", 5) == 0) snprintf(tPath, sizeof(tPath), "%s", pPath);
        else snprintf(tPath, sizeof(tPath), "Root/Images/AdventureUI/%s", pPath);
        xRequestedImages.push_back(tPath);
        rSlot = nullptr;
        if (rLibrary) {
            // The scope object lives to the end of this block, so it covers just this lookup.
            DataLibrary::QuietScope tQuiet(rLibrary);
            rSlot = rLibrary->GetBitmap(tPath);
        }
        if (!rSlot) tMissing++;
    };
    // The position of a name decides its slot, and the slots are not bounds-checked, so the array
    // must be at least as long as the list. For rMaterials, "AdmPowder" lands in slot 0 and
    // "AdmOre" in slot 5.
    const auto Images = [&](BirchBitmap** rSlots, const char* pPrefix, std::initializer_list<const char*> pNames) {
        int i = 0;
        for (const char* rName : pNames) {
            char tPath[128];
            snprintf(tPath, sizeof(tPath), "%s%s", pPrefix, rName);
            Image(rSlots[i++], tPath);
        }
    };
    AdventureMenuResources& r = mRes;

    Image(r.rCardBorder, "Root/Images/GUI/System/CardBorder");
    Font(r.rFontMain, "Adventure Menu Main");
    Font(r.rFontHeader, "Adventure Menu Header");
    Font(r.rFontMainline, "Adventure Menu Mainline");
    Font(r.rFontSmall, "Adventure Menu Small");
    // Slots and names are paired by position and the loop is bounded by the slot array, so both
    // arrays need the same length and order.
    BirchBitmap** const cxBase[] = { &r.rBtnBase, &r.rComboBar, &r.rFooter, &r.rHeader, &r.rHealthBarBack,
                                     &r.rHealthBarFill, &r.rHealthBarFrame, &r.rInventoryBacks, &r.rInventoryBanners,
                                     &r.rNameBar, &r.rPlatinaBanner, &r.rPlatinaText, &r.rPortraitBack,
                                     &r.rPortraitFront, &r.rPortraitMask };
    const char* const cxBaseNames[] = { "BtnBase", "ComboBar", "Footer", "Header", "HealthBarBack",
                                        "HealthBarFill", "HealthBarFrame", "InventoryBacks", "InventoryBanners",
                                        "NameBar", "PlatinaBanner", "PlatinaText", "PortraitBack",
                                        "PortraitFront", "PortraitMask" };
    for (size_t i = 0; i < sizeof(cxBase) / sizeof(cxBase[0]); i++) {
        char tPath[128];
        snprintf(tPath, sizeof(tPath), "BaseMenu/%s", cxBaseNames[i]);
        Image(*cxBase[i], tPath);
    }
    Images(r.rMaterials, "Symbols22/", { "AdmPowder", "AdmFlakes", "AdmShards", "AdmPieces", "AdmChunks", "AdmOre" });

    Font(r.rFontCampfireHeader, "Adventure Menu Campfire Header");
    Font(r.rFontCampfireMain, "Adventure Menu Campfire Main");
    // Reordering these names changes which picture an index yields: "BaseBot" is 0, "ICO|Frame" is
    // 9, "ICO|Rest" is 11 and "ICO|Password" is 19.
    Images(r.rCampfire, "CampfireMenu/",
           { "BaseBot", "BaseMid", "BaseTop", "Button", "DescriptionBox", "Header", "Comparison", "MapPin",
             "MapPinSelected", "ICO|Frame", "CHATICO|Frame", "ICO|Rest", "ICO|Chat", "ICO|Save", "ICO|Costume",
             "ICO|Skills", "ICO|Transform", "ICO|Warp", "ICO|Relive", "ICO|Password" });

    Font(r.rFontCostumeHeader, "Adventure Menu Costume Header");
    Font(r.rFontCostumeSmall, "Adventure Menu Costume Small");
    Images(r.rCostume, "Costume/",
           { "FrameLower", "FrameLowerActive", "FrameUpper", "Header", "SelectorLower", "SelectorUpper" });

    Font(r.rFontEquipHeader, "Adventure Menu Equipment Header");
    Font(r.rFontEquipMain, "Adventure Menu Equipment Main");
    Image(r.rEquipFrames, "Equipment/Frames");
    Image(r.rEquipNamePlate, "Equipment/NamePlate");
    Image(r.rEquipPortraitMaskA, "Equipment/PortraitMaskA");
    Image(r.rEquipPortraitMaskB, "Equipment/PortraitMaskB");
    Image(r.rEquipPortraitMaskC, "Equipment/PortraitMaskC");
    Image(r.rSystemUnequip, "Symbols22/SystemUnequip");
    Image(r.rSocketA, "Equipment/SocketA");
    Image(r.rSocketB, "Equipment/SocketB");
    Image(r.rSocketC, "Equipment/SocketC");
    Image(r.rGemSlot, "Symbols22/GemSlot");
    Image(r.rEquipFramesScroll, "Equipment/FramesScroll");
    Image(r.rSocketScroll, "Equipment/SocketScroll");
    // The equipment screen shares the inventory's scroll thumb; the same path is requested again
    // for rScrollbarFront below.
    Image(r.rEquipScrollbarFront, "Inventory/ScrollbarFront");

    Font(r.rFontFileHeader, "Adventure Menu File Select Header");
    Font(r.rFontFileMain, "Adventure Menu File Select Main");
    Images(r.rFileSelect, "SaveMenu/", { "ArrowLft", "ArrowRgt", "Header", "NewFileButton", "GridBackingCh0" });

    Font(r.rFontGemcutterHeader, "Adventure Menu Gemcutter Header");
    Font(r.rFontGemcutterMain, "Adventure Menu Gemcutter Main");
    Images(r.rGemcutter, "GemCutter/",
           { "Banner", "Base", "ButtonBack", "GemSelectBack", "GemSelectFrame", "InfoBox", "PlatinaBanner" });

    Font(r.rFontInventoryHeader, "Adventure Menu Inventory Header");
    Font(r.rFontInventoryMain, "Adventure Menu Inventory Main");
    Image(r.rInventoryFrames, "Inventory/Frames");
    Image(r.rScrollbarBack, "Inventory/ScrollbarBack");
    Image(r.rScrollbarFront, "Inventory/ScrollbarFront");
    // Icon i belongs to stat code i, so slot 1 loads "Symbols18/Attack" for "ATP".
    for (int i = 0; i < cxStatCodes; i++) {
        char tPath[128];
        snprintf(tPath, sizeof(tPath), "Symbols18/%s", cxStatIconNames[i]);
        Image(r.rStatIcons[i], tPath);
    }

    Font(r.rFontOptionsHeader, "Adventure Menu Options Header");
    Font(r.rFontOptionsMain, "Adventure Menu Options Main");
    Images(r.rOptions, "Options/",
           { "Bars", "ConfirmButtons", "Header", "MenuBack", "MenuInsert", "SliderButtons", "Sliders", "TextBoxes" });

    Font(r.rFontStatusHeader, "Adventure Menu Status Header");
    Font(r.rFontStatusMain, "Adventure Menu Status Main");
    Font(r.rFontStatusSmall, "Adventure Menu Status Small");
    Image(r.rAbilitySelect, "Abilities/Select");
    // Paired by position like the base images. The field names differ in places from the file
    // names: rStatusMask, rStatusMaskLft and rStatusMaskRgt load the CharOverlayMask pictures.
    BirchBitmap** const cxStatus[] = { &r.rAbilityInspector, &r.rStatusBackgroundFill, &r.rStatusBannerTop,
                                       &r.rStatusBtnBack, &r.rStatusCharInfo, &r.rStatusMask, &r.rStatusMaskLft,
                                       &r.rStatusMaskRgt, &r.rStatusEXPBarFill, &r.rStatusEXPBarFrame,
                                       &r.rStatusHealthBarFill, &r.rStatusHealthBarFrame, &r.rStatusHealthBarUnder,
                                       &r.rStatusInventory, &r.rStatusNavButtons };
    const char* const cxStatusNames[] = { "AbilityInspector", "BackgroundFill", "BannerTop", "BtnBack", "CharInfo",
                                          "CharOverlayMask", "CharOverlayMaskLft", "CharOverlayMaskRgt",
                                          "EXPBarFill", "EXPBarFrame", "HealthBarFill", "HealthBarFrame",
                                          "HealthBarUnder", "Inventory", "NavButtons" };
    for (size_t i = 0; i < sizeof(cxStatus) / sizeof(cxStatus[0]); i++) {
        char tPath[128];
        snprintf(tPath, sizeof(tPath), "Status/%s", cxStatusNames[i]);
        Image(*cxStatus[i], tPath);
    }

    Font(r.rFontBagHeader, "Adventure Menu Doctor Bag Header");
    Font(r.rFontBagMain, "Adventure Menu Doctor Bag Main");
    Font(r.rFontBagSmall, "Adventure Menu Doctor Bag Small");
    BirchBitmap** const cxBag[] = { &r.rBagBackButton, &r.rBagBarFill, &r.rBagBarFrame, &r.rBagBarHeader,
                                    &r.rBagHealAllBtn, &r.rBagMenuBack, &r.rBagMenuHeaderA, &r.rBagMenuHeaderB,
                                    &r.rBagMenuInset, &r.rBagOptionsDeactivated, &r.rBagPortraitBtn,
                                    &r.rBagPortraitMask };
    const char* const cxBagNames[] = { "BackButton", "BarFill", "BarFrame", "BarHeader", "HealAllBtn", "MenuBack",
                                       "MenuHeaderA", "MenuHeaderB", "MenuInset", "OptionsDeactivated",
                                       "PortraitBtn", "PortraitMask" };
    for (size_t i = 0; i < sizeof(cxBag) / sizeof(cxBag[0]); i++) {
        char tPath[128];
        snprintf(tPath, sizeof(tPath), "DoctorBag/%s", cxBagNames[i]);
        Image(*cxBag[i], tPath);
    }

    Font(r.rFontVendorHeader, "Adventure Menu Vendor Header");
    Font(r.rFontVendorMain, "Adventure Menu Vendor Main");
    // The names carry their folders here because the list mixes Vendor pictures with one from
    // Symbols22.
    Images(r.rVendor, "", { "Vendor/ConfirmOverlay", "Vendor/FramesBuy", "Vendor/FramesSell", "Vendor/FramesPurify",
                            "Vendor/FramesGemcutter", "Symbols22/GemSlot", "Vendor/CompareCursor",
                            "Vendor/ScrollbarBack", "Vendor/ScrollbarFront" });

    mImagesReady = (tMissing == 0);
    if (!mImagesReady) {
        // The total is taken from constants, not counted, so those must change along with the
        // requests above.
        DebugManager::ForcePrint("AdventureMenu: %i of its %i fonts and images are missing; the menu will not draw.\n",
                                 tMissing, cxFontsTotal + cxImagesTotal);
    }
}

// The menu is reached through the current level, so the result is null when no level exists and
// callers have to check it.
AdventureMenu* AdventureMenu::Fetch()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    return rLevel ? rLevel->GetMenu() : nullptr;
}

// --- Showing and hiding ----------------------------------------------------------
void AdventureMenu::Show()
{
    // The shop and campfire flags are cleared because Update and Render test them before the mode,
    // and either one would keep the main menu from appearing.
    mIsVisible = true;
    mIsShopActive = false;
    mIsCampfireMode = false;
    SetToMainMenu();
    adventure_menu::PlaySound("Menu|ChangeHighlight");
}

void AdventureMenu::Hide()
{
    mIsVisible = false;
    // The flag stays up until the next Update clears it, so other code can tell that the menu
    // closed in this tick. It is set even if the menu was already hidden.
    mStartedHidingThisTick = true;
    DeactivateFormsMenu();
}

// Switches campfire mode on or off. Both directions close the warp, relive, forms and skillbook
// screens; entering also resets the hub and runs the chat, warp and relive scripts that are set.
void AdventureMenu::SetSaveMode(bool pFlag)
{
    mIsCampfireMode = pFlag;
    if (pFlag) mCursor = 0;
    mIsWarpActive = false;
    mIsReliveActive = false;
    mIsFormsActive = false;
    mIsSkillbookActive = false;
    // A region map left open when the menu hid would otherwise come back live.
    mWarpChosenRegion = -1;
    UnarchiveAdvancedMap();
    // Leaving campfire mode needs just the resets above, so no script runs.
    if (!pFlag) return;

    InitializeCampfireVariables();
    if (xChatResolveScript) {
        // The list is emptied before its script runs, so that a second visit does not add to the
        // entries of the first.
        ClearChatMembers();
        RunResolveScript(xChatResolveScript);
    }
    if (xWarpResolveScript) {
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        LuaManager* rLua = LuaManager::Fetch();
        // Without a level or a Lua manager the warp lists keep their former contents, since
        // clearing happens inside this test.
        if (rLevel && rLua) {
            if (mWarpRegionList) mWarpRegionList->ClearList();
            mWarpRegionIcons.clear();
            // Unlike the chat and relive scripts, this one receives an argument: the level's name,
            // as a single string.
            rLua->ExecuteLuaFile(xWarpResolveScript, 1, "S", rLevel->GetName());
        }
    }
    if (xReliveResolveScript) {
        ClearReliveList();
        RunResolveScript(xReliveResolveScript);
    }
}

void AdventureMenu::InitializeCampfireVariables()
{
    mHubFade = 0;
    mHubCursor = 0;
}

// --- Dispatch --------------------------------------------------------------------
void AdventureMenu::Update()
{
    // Cleared ahead of the early returns below; otherwise the flag would stay set in campfire mode
    // or while the menu is hidden.
    mStartedHidingThisTick = false;
    // Campfire mode is tested before visibility, so it is updated even when mIsVisible is false.
    if (mIsCampfireMode) {
        UpdateCampfireMenu();
        return;
    }
    if (!mIsVisible) {
        // While hidden, both fades run down by one a tick and stop at 0.
        if (mHubFade > 0) mHubFade--;
        if (mPauseFade > 0) mPauseFade--;
        return;
    }
    // The fade climbs one a tick up to cxPauseFadeTicks. It comes before the shop test, so the
    // shop screen advances it as well.
    if (mPauseFade < cxPauseFadeTicks) mPauseFade++;
    if (mIsShopActive) {
        UpdateShopMenu();
        return;
    }
    // An unknown mode does nothing, here and in Render. A new mode needs a case in both switches.
    switch (mCurrentMode) {
    case cxModeMain: UpdateMainMenu(); break;
    case cxModeItems: UpdateItemsMenu(); break;
    case cxModeEquipment: UpdateEquipMenu(); break;
    case cxModeStatus: UpdateStatusMenu(); break;
    case cxModeHeal: UpdateHealMode(); break;
    case cxModeQuit: UpdateQuitMenu(); break;
    case cxModeMap: UpdateMapMode(); break;
    case cxModeOptions: UpdateOptionsMode(); break;
    default: break;
    }
}

void AdventureMenu::Render()
{
    // The tests follow the same order as in Update, so the screen drawn is the one that receives
    // the ticks.
    if (mIsCampfireMode) {
        RenderCampfireMenu();
        return;
    }
    // Drawing stops as soon as the menu is hidden, although Update goes on lowering the fades.
    if (!mIsVisible) return;
    if (mIsShopActive) {
        RenderShopMenu();
        return;
    }
    switch (mCurrentMode) {
    case cxModeMain:
    // The quit prompt has its own update but is drawn by the main menu's renderer.
    case cxModeQuit: RenderMainMenu(); break;
    case cxModeItems: RenderItemsMenu(); break;
    case cxModeEquipment: RenderEquipMenu(); break;
    case cxModeStatus: RenderStatusMenu(); break;
    case cxModeHeal: RenderHealMode(); break;
    case cxModeMap: RenderMapMode(); break;
    case cxModeOptions: RenderOptionsMode(); break;
    default: break;
    }
}

// --- Shared drawing ----------------------------------------------------------------
void AdventureMenu::RenderBox(float pX, float pY, float pWidth, float pHeight)
{
    const float tR = pX + pWidth;
    const float tB = pY + pHeight;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    // Four strips, 3 units thick, in the order top, bottom, left, right. They overlap at the
    // corners, which does not show in opaque white. A box at 10, 20 sized 100 by 50 has its right
    // edge at 110 and its bottom at 70, so the top strip runs from 10, 20 to 110, 23 and the dark
    // fill from 13, 23 to 107, 67.
    const float cxEdges[4][4] = {
        { pX, pY, tR, pY + 3.0f },
        { pX, tB - 3.0f, tR, tB },
        { pX, pY, pX + 3.0f, tB },
        { tR - 3.0f, pY, tR, tB },
    };
    for (const auto& rEdge : cxEdges) {
        glVertex2f(rEdge[0], rEdge[1]);
        glVertex2f(rEdge[2], rEdge[1]);
        glVertex2f(rEdge[2], rEdge[3]);
        glVertex2f(rEdge[0], rEdge[3]);
    }
    glEnd();
    glColor4f(0.1f, 0.1f, 0.1f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(pX + 3.0f, pY + 3.0f);
    glVertex2f(tR - 3.0f, pY + 3.0f);
    glVertex2f(tR - 3.0f, tB - 3.0f);
    glVertex2f(pX + 3.0f, tB - 3.0f);
    glEnd();
    // The current colour tints later textured drawing, so it goes back to white.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Draws a right-pointing arrow as a white triangle over a slightly larger black one, which leaves
// a dark outline. At 100, 50 the centre line is y 52, the white tip is at x 107 and the black one
// at x 108.
void AdventureMenu::RenderCursor(float pX, float pY)
{
    const float tY = pY + 2.0f;
    // With texturing on, the bound image would colour the triangles.
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(pX - 1.0f, tY - 7.3f);
    glVertex2f(pX + 8.0f, tY);
    glVertex2f(pX - 1.0f, tY + 7.3f);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(pX, tY - 6.3f);
    glVertex2f(pX + 7.0f, tY);
    glVertex2f(pX, tY + 6.3f);
    glEnd();
    // Texturing is switched on whatever its state was before the call.
    glEnable(GL_TEXTURE_2D);
}

namespace adventure_menu {

// First step of masked drawing: then come WriteStencilMask for each mask, BeginStencilDrawing with
// a value, the drawing itself and EndStencil. The stencil buffer is not cleared here, so the
// caller does that beforehand.
void BeginStencilMasks()
{
    glEnable(GL_STENCIL_TEST);
    // With colour and depth writes off, the masks leave marks in the stencil buffer and nothing on
    // screen.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilMask(0xFF);
}

void WriteStencilMask(BirchBitmap* pMask, float pX, float pY, int pValue)
{
    // A missing mask marks no pixels, so whatever is later drawn for its value stays invisible
    // unless another mask wrote the same value.
    if (!pMask) return;
    // Transparent texels of the mask must not mark the stencil.
    glEnable(GL_ALPHA_TEST);
    // Texels with an alpha of 0.5 or less are discarded before they reach the stencil.
    glAlphaFunc(GL_GREATER, 0.5f);
    // The test passes everywhere and the pass action replaces, so where two masks overlap the
    // later value wins.
    glStencilFunc(GL_ALWAYS, pValue, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    pMask->Draw(pX, pY);
    glDisable(GL_ALPHA_TEST);
}

// Limits drawing to pixels marked with pValue. The stencil is kept as it is, so this can be called
// again with another value to draw through a different mask.
void BeginStencilDrawing(int pValue)
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_EQUAL, pValue, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void EndStencil()
{
    // Colour writes must come back even if BeginStencilDrawing was never reached, or later drawing
    // would not show.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

// Takes the image's own offset as its place on the canvas. The left and top edges count as inside,
// the right and bottom do not: an offset of 40 and a width of 20 cover x from 40 up to but not
// including 60.
bool IsOverImage(const BirchBitmap* pImage, float pX, float pY)
{
    if (!pImage) return false;
    const float tLeft = static_cast<float>(pImage->GetXOffset());
    const float tTop = static_cast<float>(pImage->GetYOffset());
    return pX >= tLeft && pX < tLeft + pImage->GetWidth() && pY >= tTop && pY < tTop + pImage->GetHeight();
}

// Stretches a scroll thumb between pTop and pBottom while its 6-unit end caps keep their height.
// The span should be at least 12 tall, or the caps cross. pSizing, when given, supplies the width
// and height in place of pImage.
void DrawScrollThumb(BirchBitmap* pImage, float pX, float pTop, float pBottom, const BirchBitmap* pSizing)
{
    const BirchBitmap* rSize = pSizing ? pSizing : pImage;
    // A height under 1 would make the cap's division meaningless.
    if (!pImage || rSize->GetHeight() < 1) return;
    const float tW = static_cast<float>(rSize->GetWidth());
    // The cap as a share of the texture: at a height of 24 it is 0.25, so the rows use 1 to 0.75,
    // 0.75 to 0.25 and 0.25 to 0.
    const float tCap = 6.0f / static_cast<float>(rSize->GetHeight());
    const float cxRows[3][4] = {
        // top y, bottom y, texture top, texture bottom (texture rows count from the image's bottom)
        { pTop, pTop + 6.0f, 1.0f, 1.0f - tCap },
        { pTop + 6.0f, pBottom - 6.0f, 1.0f - tCap, tCap },
        { pBottom - 6.0f, pBottom, tCap, 0.0f },
    };
    pImage->Bind();
    glBegin(GL_QUADS);
    for (const auto& rRow : cxRows) {
        glTexCoord2f(0.0f, rRow[2]); glVertex2f(pX, rRow[0]);
        glTexCoord2f(1.0f, rRow[2]); glVertex2f(pX + tW, rRow[0]);
        glTexCoord2f(1.0f, rRow[3]); glVertex2f(pX + tW, rRow[1]);
        glTexCoord2f(0.0f, rRow[3]); glVertex2f(pX, rRow[1]);
    }
    glEnd();
}

namespace {

// The key hint's plate keeps this much clear of the canvas's edges.
constexpr float cxHintMargin = 12.0f;

} // namespace

// Gives the y where a hint at the canvas's foot begins, so that other content can end above it. A
// text 40 tall gives 716 less twice the padding.
float KeyHintTop(BirchFont* pFont, int pLineCount)
{
    // No hint takes no room, so the answer is the canvas's foot itself.
    if (!pFont || pLineCount < 1) return 768.0f;
    return 768.0f - cxHintMargin - key_hint_plate::TextHeight(pFont, pLineCount) - 2.0f * key_hint_plate::cxPadding;
}

namespace {

// Expects a font and at least one line; the public functions below check both. The plate's height
// is 756 minus KeyHintTop, and adding it to pTop moves the same plate anywhere. When pTop is
// KeyHintTop, the bottom comes out at 756.
void DrawKeyHintFrom(BirchFont* pFont, const std::vector<std::string>& pLines, float pAlpha, float pTop,
                     float pLeft = cxHintMargin)
{
    // The plate is as tall as the one KeyHintTop leaves room for at the canvas's foot.
    const float tBottom = pTop + (768.0f - cxHintMargin) - KeyHintTop(pFont, static_cast<int>(pLines.size()));
    key_hint_plate::Draw(pFont, pLines, pLeft, pTop, tBottom, pAlpha);
}

} // namespace

void DrawKeyHint(BirchFont* pFont, const std::vector<std::string>& pLines, float pAlpha)
{
    // Without this, KeyHintTop would return 768 and the plate's height would come out as -12.
    if (!pFont || pLines.empty()) return;
    DrawKeyHintFrom(pFont, pLines, pAlpha, KeyHintTop(pFont, static_cast<int>(pLines.size())));
}

void DrawKeyHintAtTop(BirchFont* pFont, const std::vector<std::string>& pLines, float pAlpha)
{
    if (!pFont || pLines.empty()) return;
    // The margin serves as the top here, so the gap above matches the one DrawKeyHint leaves
    // below.
    DrawKeyHintFrom(pFont, pLines, pAlpha, cxHintMargin);
}

void DrawKeyHintAt(BirchFont* pFont, const std::vector<std::string>& pLines, float pLeft, float pTop, float pAlpha)
{
    if (!pFont || pLines.empty()) return;
    // The helper takes alpha, top, left, while this function takes left, top, alpha; all are
    // floats, so a mix-up would compile.
    DrawKeyHintFrom(pFont, pLines, pAlpha, pTop, pLeft);
}

void DrawFieldPortrait(BirchBitmap* pPortrait, float pX, float pY)
{
    if (!pPortrait) return;
    // Portraits are enlarged four times on both axes when IsLowRes() holds.
    if (IsLowRes()) pPortrait->DrawScaled(pX, pY, 4.0f, 4.0f);
    else pPortrait->Draw(pX, pY);
}

void DrawPortraitTrio(BirchBitmap* pMainMask, BirchBitmap* pLftMask, BirchBitmap* pRgtMask, AdventureCombatEntity* pMain,
                      AdventureCombatEntity* pPrevious, AdventureCombatEntity* pNext, int pFirstPoint)
{
    // Marks left by earlier masked drawing would let portraits show outside their masks.
    glClear(GL_STENCIL_BUFFER_BIT);
    BeginStencilMasks();
    WriteStencilMask(pMainMask, 0.0f, 0.0f, 1);
    WriteStencilMask(pLftMask, 0.0f, 0.0f, 2);
    // Both side masks share the value 2, so each side portrait can show through either of them;
    // its position keeps it on its own side. Where a side mask overlaps the main one, 2 replaces
    // 1.
    WriteStencilMask(pRgtMask, 0.0f, 0.0f, 2);
    // The UI points are consecutive: with pFirstPoint 4, the main portrait uses 4, the previous 5
    // and the next 6.
    const struct { AdventureCombatEntity* rWho; int mPoint; int mStencil; } cxPortraits[3] = {
        { pMain, pFirstPoint, 1 },
        { pPrevious, pFirstPoint + 1, 2 },
        { pNext, pFirstPoint + 2, 2 },
    };
    for (const auto& rPortrait : cxPortraits) {
        // A missing neighbour leaves its place undrawn.
        if (!rPortrait.rWho) continue;
        float tX = 0.0f;
        float tY = 0.0f;
        rPortrait.rWho->GetUIRenderPosition(rPortrait.mPoint, tX, tY);
        // Set anew for each portrait because the value changes from 1 to 2; the first call also
        // turns colour writes back on.
        BeginStencilDrawing(rPortrait.mStencil);
        DrawFieldPortrait(rPortrait.rWho->GetFieldPortrait(), tX, tY);
    }
    // Needed even when all three were null, since BeginStencilMasks had switched colour writes
    // off.
    EndStencil();
}

} // namespace adventure_menu
