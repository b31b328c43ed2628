// The title of the visual-novel mode, a level of its own: a disclaimer shown once
// per run, the title with Continue, New Game and Gallery, a load screen of three
// save slots with previews, and a gallery of unlocked images in pages of nine.
// Letters typed on the title are matched against five built-in codes.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "world/maps/RootLevel.h"

#include <cstdint>

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
struct lua_State;

class VeilwoodMenu : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2012;
    static constexpr int cxSlots = 3;
    static constexpr int cxGalleryCells = 9;
    // 99 pages of nine: the page text is laid out for two-digit page counts.
    static constexpr int cxMaxGalleryImages = 99 * cxGalleryCells;
    static constexpr int cxFadeTicks = 15;
    static constexpr int cxLoadingTicks = 90;
    static constexpr int cxPreviewTextLen = 32;
    // The card of a slot whose file a load refuses reads this over the reason.
    static constexpr const char* cxRefusedCaption = "Cannot load";
    // The load screen's cards, centred in its panel (x 280 to 1100): card k's picture
    // starts at cxCardLft + k x cxCardStep; its selection frame stands cxCardMargin
    // around the picture, inside the panel, and is where the card takes clicks; the
    // rename pencil sits inside the frame's lower right corner and takes clicks where
    // it is drawn.
    static constexpr float cxCardLft = 306.0f;
    static constexpr float cxCardStep = 270.0f;
    static constexpr float cxCardPictureW = 227.0f;
    static constexpr float cxCardMargin = 18.0f;
    static constexpr float cxCardFrameTop = 158.0f;
    static constexpr float cxCardFrameH = 330.0f;
    static constexpr float cxPencilDX = 215.0f;
    static constexpr float cxPencilTop = 454.0f;
    static constexpr float cxPencilSize = 25.0f;

    enum Screen
    {
        cxScreenTitle = 0,
        cxScreenGallery = 1,
        cxScreenDisclaimer = 2,
        cxScreenLoad = 3,
    };
    enum TitleButton
    {
        cxBtnContinue,
        cxBtnNewGame,
        cxBtnGallery,
        cxBtnQuit,
        cxBtnSettings,
        cxTitleButtons,
    };
    enum Code
    {
        cxCodeLevelSelect,
        cxCodeFastText,
        cxCodeChapter2,
        cxCodeScriptChecker,
        cxCodeRename,
        cxCodes,
    };

    // What the load screen shows of one save slot. An empty name: no readable save;
    // then a refusal (a static text) when a file is there that a load would refuse.
    struct SlotPreview
    {
        BirchBitmap* rBackground;
        char mPlayerName[cxPreviewTextLen];
        char mPlayTime[cxPreviewTextLen];
        const char* rRefusal;
    };

    // Hidden options the codes switch on for the rest of the run.
    static bool xIsLevelSelectEnabled;
    // The dialogue engine types text ten times faster and skips its pauses.
    static bool xSpeedupFlag;
    static bool xSkipToChapter2;
    // The dialogue engine opens the name entry on its next update and clears this.
    static bool xImmediateRename;

    VeilwoodMenu();
    ~VeilwoodMenu() override;

    bool IsOfType(int pCode) override;

    // The active title, else a stand-by menu made once (with a constructor's effects).
    static VeilwoodMenu* Fetch();

    void AddToRenderList(BirchLinkedList* pList) override;
    void Update() override;
    void Render() override;

    void RecheckFileExistence();
    // Registers the mode's fonts from the story's "Datafiles" folder; registered ones are skipped.
    static void BootVeilwoodFonts();
    // Offers a key name to one code; true when it completes the code.
    static bool HandleCheatCode(const char* pKeyName, int32_t& rProgress, int pLength, const char* pCode);
    // The save slot file of a slot number.
    static const char* GetSlotPath(int pSlot, char* pBuffer, int pSize);

    // --- Gallery ---------------------------------------------------------------------
    // Empties the gallery and makes pCount empty names; a count above
    // cxMaxGalleryImages is refused with a message and changes nothing.
    void AllocateGallerySpace(int pCount);
    void SetGalleryImage(int pIndex, const char* pPath);
    void RefreshImagesByPage(int pPage);
    int GetGalleryLength() const { return mGalleryLength; }
    const char* GetGalleryName(int pIndex) const;
    int GetGalleryPage() const { return mGalleryPage; }
    int GetGalleryPageCount() const;
    BirchBitmap* GetPageImage(int pCell) const;
    int GetZoomedCell() const { return mZoomedCell; }

    // --- Load screen -----------------------------------------------------------------
    void OpenLoadMenu();
    // Reads one slot file's preview; false (the preview left empty) when it is
    // missing or a load would refuse it, and then, for a file that is there, the
    // preview's refusal says why in a player's words.
    static bool ReadSlotPreview(const char* pPath, SlotPreview& rPreview);
    // Whether Delete removes the slot's file: a readable save or a refused save
    // file, never a folder or device standing in its place.
    static bool IsDeletable(const SlotPreview& pPreview);
    // Play time in ticks as "h:mm".
    static void FormatPlayTime(int32_t pTicks, char* pBuffer, int pSize);
    const SlotPreview& GetPreview(int pSlot) const { return mPreviews[pSlot]; }
    int GetSelectedSlot() const { return mSelectedSlot; }
    bool IsLoading() const { return mIsLoading; }

    // --- State for callers and tests ----------------------------------------------
    int GetScreen() const { return mScreen; }
    int GetHoveredButton() const { return mHoveredButton; }
    int GetHoveredDisclaimer() const { return mHoveredDisclaimer; }
    bool AreAllSlotsUsed() const { return mAllSlotsUsed; }
    bool HasAnySave() const { return mAnySave; }
    int GetCodeProgress(int pCode) const { return mCodeProgress[pCode]; }
    bool AreAssetsReady() const { return mAssetsReady; }
    int GetGalleryFadeTick() const { return mGalleryFadeTick; }
    int GetLoadFadeTick() const { return mLoadFadeTick; }
    const TwoDimensionReal& GetTitleRect(int pButton) const { return mTitleRects[pButton]; }
    const TwoDimensionReal& GetSlotCardRect(int pSlot) const { return mSlotCards[pSlot]; }
    const TwoDimensionReal& GetPencilRect(int pSlot) const { return mPencils[pSlot]; }
    static float GetCardLeft(int pSlot) { return cxCardLft + cxCardStep * static_cast<float>(pSlot); }

    static void HookToLuaState(lua_State* pLuaState);

private:
    void UpdateTitle();
    void UpdateCodes();
    void UpdateDisclaimer();
    void RenderDisclaimer();
    void UpdateGallery();
    void RenderGallery();
    void UpdateLoadMenu();
    void RenderLoadMenu();
    void RenderRefusedSlot(const char* pRefusal, int pSlot, bool pSelected, float pAlpha);
    void RenderTitle();
    bool IsTitleButtonShown(int pButton) const;
    void ClearPreviews();

    bool mAllSlotsUsed = false;
    bool mAnySave = false;
    int32_t mCodeProgress[cxCodes] = {};
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    int32_t mScreen = cxScreenTitle;
    int32_t mTitleTick = 0;
    BirchBitmap* rTitleBackground = nullptr;
    BirchBitmap* rBackdrop = nullptr;
    int32_t mHoveredButton = -1;
    TwoDimensionReal mTitleRects[cxTitleButtons];
    TwoDimensionReal mGalleryBack;
    TwoDimensionReal mGalleryCells[cxGalleryCells];
    TwoDimensionReal mGalleryPrevious;
    TwoDimensionReal mGalleryNext;
    TwoDimensionReal mGalleryCloseZoom;
    TwoDimensionReal mLoadBack;
    TwoDimensionReal mSlotCards[cxSlots];
    TwoDimensionReal mPlayRect;
    TwoDimensionReal mDeleteRect;
    TwoDimensionReal mPencils[cxSlots];
    TwoDimensionReal mAgreeRect;
    TwoDimensionReal mNotReadyRect;
    int32_t mHoveredDisclaimer = -1;
    int32_t mGalleryFadeTick = 0;
    int32_t mGalleryPage = 0;
    int32_t mZoomedCell = -1;
    char** mGalleryNames = nullptr;
    int32_t mGalleryLength = 0;
    BirchBitmap* rPageImages[cxGalleryCells] = {};
    bool mIsLoading = false;
    int32_t mLoadingTick = 0;
    int32_t mLoadFadeTick = 0;
    int32_t mSelectedSlot = -1;
    // The card whose pencil asked for the rename, -1 when none did on this screen.
    int32_t mRenameSlot = -1;
    // Play was pressed with no playable save chosen, or Delete with no save chosen: the
    // screen says why until a card is clicked.
    bool mPlayRefused = false;
    bool mDeleteRefused = false;
    SlotPreview mPreviews[cxSlots] = {};

    // Assets: three fonts and twenty-one images, all needed for any drawing.
    enum Image
    {
        cxImgBack,
        cxImgClose,
        cxImgSettings,
        cxImgTitleCard,
        cxImgBoxBlack,
        cxImgBoxWhite,
        cxImgLoadBacking,
        cxImgLoadDelete,
        cxImgLoadHeader,
        cxImgLoadPencil,
        cxImgLoadPlay,
        cxImgLoadSelected,
        cxImgGalleryBlackBack,
        cxImgGalleryBack,
        cxImgGalleryRgt,
        cxImgGalleryLft,
        cxImgDisclaimer,
        cxImgReadySelected,
        cxImgReadyUnselected,
        cxImgNotReadySelected,
        cxImgNotReadyUnselected,
        cxImageCount,
    };
    bool mAssetsReady = false;
    BirchFont* rFont20 = nullptr;
    BirchFont* rFont40 = nullptr;
    BirchFont* rFont60 = nullptr;
    BirchBitmap* rImages[cxImageCount] = {};
};
