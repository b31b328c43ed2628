// The visual-novel title's life, its stand-by copy, the slot files, the mode's
// fonts, the built-in codes and the title screen's tick. The disclaimer, gallery
// and load screen tick in files of their own; drawing is in VeilwoodMenuRender.cpp.
#include "novel/menus/VeilwoodMenu.h"

#include "adventure/debug/ScriptHunter.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/base/RootObject.h"
#include "core/saves/SaveManager.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "novel/menus/VeilwoodSettingsMenu.h"
#include "present/fonts/BirchFont.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

bool VeilwoodMenu::xIsLevelSelectEnabled = false;
bool VeilwoodMenu::xSpeedupFlag = false;
bool VeilwoodMenu::xSkipToChapter2 = false;
bool VeilwoodMenu::xImmediateRename = false;

namespace {
constexpr const char* cxImagePaths[] = {
    "Common/Back", "Common/Close", "Common/Settings", "Title/TitleCard", "Title/BoxBlack", "Title/BoxWhite",
    "LoadMenu/Backing", "LoadMenu/DeleteBtn", "LoadMenu/Header", "LoadMenu/Pencil", "LoadMenu/PlayBtn",
    "LoadMenu/SelectedBacking", "Title/GalleryBlackBack", "Title/GalleryBack", "Title/GalleryRgt", "Title/GalleryLft",
    "Derived/Disclaimer", "Derived/DisclaimerBtn|Ready|Selected", "Derived/DisclaimerBtn|Ready|Unselected",
    "Derived/DisclaimerBtn|NotReady|Selected", "Derived/DisclaimerBtn|NotReady|Unselected",
};

struct FontEntry
{
    const char* mPath;
    const char* mFile;
    int mSize;
};
constexpr FontEntry cxFonts[] = {
    {"Root/Fonts/System/TTF/Swagger20", "/Datafiles/Swagger.ttf", 20},
    {"Root/Fonts/System/TTF/Swagger40", "/Datafiles/Swagger.ttf", 40},
    {"Root/Fonts/System/TTF/Swagger60", "/Datafiles/Swagger.ttf", 60},
    {"Root/Fonts/System/TTF/DyslexicMono40", "/Datafiles/DyslexicMono.otf", 40},
    {"Root/Fonts/System/TTF/Oxygen40", "/Datafiles/Oxygen-Regular.ttf", 40},
};

// A punctuation mark steps its pen on by its bare ink width, which leaves out the
// margin it is drawn at: the next word starts that much early, so "Oh! You" reads
// "Oh!You" and "..." runs into one blot. A letter before a mark is squeezed a tenth,
// which sets a wide letter on it: the "'" of "I'm" touches the "I". The story's faces
// have no kerning script to make up for either; a letter steps to a mark as to any
// letter, and a mark steps past its own margin and ink, so that the gap after it is
// the space's own, as after a letter.
void SpacePunctuation(BirchFont* pFont)
{
    if (!pFont || !pFont->IsReady()) return;
    const char* const cxMarks = ".,'\";:!";
    auto HasInk = [pFont](int pCode) {
        const BirchFontGlyph* rGlyph = pFont->GetGlyph(pCode);
        return rGlyph && rGlyph->mBitmapWidth > 0.0f;
    };
    const float tScaler = pFont->GetKerningScaler();
    pFont->SetKerningScaler(1.0f);
    for (const char* rMark = cxMarks; *rMark; rMark++) {
        const int tMark = static_cast<unsigned char>(*rMark);
        if (!HasInk(tMark)) continue;
        for (int c = '!'; c < cxFontGlyphs; c++) {
            if (HasInk(c) && !strchr(cxMarks, c)) pFont->SetKerning(c, tMark, 1.0f);
        }
        const float tMargin = std::max(pFont->GetGlyph(tMark)->mBearingX, 0.0f);
        pFont->SetKerning(tMark, -1, tMargin);
    }
    pFont->SetKerningScaler(tScaler);
}

// Whether anything stands at a slot file's path. A folder or device there keeps
// the slot from New Game as a save does; it is not opened, so a pipe cannot stall
// the title.
bool SlotIsTaken(const char* pPath)
{
    struct stat tInfo = {};
    return stat(pPath, &tInfo) == 0;
}
} // namespace

VeilwoodMenu::VeilwoodMenu()
{
    mType = cxTypeCode;
    // The global record's first title-menu flag remembers that the disclaimer was shown.
    Global* rGlobal = Global::Shared();
    mScreen = rGlobal->gTitleMenuFlagA ? cxScreenTitle : cxScreenDisclaimer;
    rGlobal->gTitleMenuFlagA = true;

    rTitleBackground = veilwood::QuietBitmap("Root/Images/Backgrounds/All/SchoolExterior");
    rBackdrop = rTitleBackground;
    mTitleRects[cxBtnContinue].SetWH(82.0f, 336.0f, 452.0f, 65.0f);
    mTitleRects[cxBtnNewGame].SetWH(82.0f, 426.0f, 452.0f, 65.0f);
    mTitleRects[cxBtnGallery].SetWH(82.0f, 519.0f, 452.0f, 65.0f);
    // The corner buttons, as large as their art (and the story's own pair) draws them.
    mTitleRects[cxBtnQuit].SetWH(2.0f, 2.0f, 38.0f, 32.0f);
    mTitleRects[cxBtnSettings].SetWH(46.0f, 2.0f, 38.0f, 32.0f);
    mGalleryBack.SetWH(37.0f, 2.0f, 33.0f, 28.0f);
    for (int k = 0; k < cxGalleryCells; k++) {
        const float cxLefts[3] = {315.0f, 568.0f, 821.0f};
        const float cxTops[3] = {130.0f, 313.0f, 496.0f};
        mGalleryCells[k].SetWH(cxLefts[k % 3], cxTops[k / 3], 228.0f, 158.0f);
    }
    mGalleryPrevious.SetWH(681.0f, 683.0f, 71.0f, 71.0f);
    mGalleryNext.SetWH(768.0f, 683.0f, 71.0f, 71.0f);
    // Below the panel's lower right corner, in line with the page buttons: over the
    // corner it would hide the panel's edge.
    mGalleryCloseZoom.SetWH(1022.0f, 683.0f, 54.0f, 52.0f);
    mLoadBack.SetWH(37.0f, 2.0f, 33.0f, 28.0f);
    mPlayRect.SetWH(417.0f, 549.0f, 393.0f, 91.0f);
    mDeleteRect.SetWH(860.0f, 557.0f, 71.0f, 71.0f);
    for (int k = 0; k < cxSlots; k++) {
        const float tX = GetCardLeft(k);
        mSlotCards[k].SetWH(tX - cxCardMargin, cxCardFrameTop, cxCardPictureW + 2.0f * cxCardMargin, cxCardFrameH);
        mPencils[k].SetWH(tX + cxPencilDX, cxPencilTop, cxPencilSize, cxPencilSize);
    }
    // The agree button is the whole drawn button: it is wider than the not-ready one
    // to hold its two lines, and a player clicks what is drawn.
    mAgreeRect.SetWH(301.0f, 605.0f, 734.0f, 126.0f);
    mNotReadyRect.SetWH(421.0f, 504.0f, 520.0f, 93.0f);
    ClearPreviews();

    rFont20 = veilwood::QuietFont("Root/Fonts/System/TTF/Swagger20");
    rFont40 = veilwood::QuietFont("Root/Fonts/System/TTF/Swagger40");
    rFont60 = veilwood::QuietFont("Root/Fonts/System/TTF/Swagger60");
    bool tAllFound = rFont20 && rFont40 && rFont60;
    for (int i = 0; i < cxImageCount; i++) {
        rImages[i] = veilwood::QuietBitmap((std::string("Root/Images/UI/") + cxImagePaths[i]).c_str());
        if (!rImages[i]) tAllFound = false;
    }
    mAssetsReady = tAllFound;

    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlayMusic("Theme");
    RecheckFileExistence();
    VeilwoodSettingsMenu::Fetch();
    VeilwoodDialogue::Fetch();
}

VeilwoodMenu::~VeilwoodMenu()
{
    AllocateGallerySpace(0);
}

bool VeilwoodMenu::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == RootLevel::cxTypeCode;
}

VeilwoodMenu* VeilwoodMenu::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    RootLevel* rLevel = rMaps ? rMaps->GetActiveLevel() : nullptr;
    if (rLevel && rLevel->IsOfType(cxTypeCode)) return static_cast<VeilwoodMenu*>(rLevel);
    static VeilwoodMenu* xVeilwoodMenu = new VeilwoodMenu();
    return xVeilwoodMenu;
}

void VeilwoodMenu::AddToRenderList(BirchLinkedList* pList)
{
    if (pList) pList->AddElement("X", this);
}

const char* VeilwoodMenu::GetSlotPath(int pSlot, char* pBuffer, int pSize)
{
    snprintf(pBuffer, static_cast<size_t>(pSize), "%s/../../Saves/Save%02i.blf",
             DataLibrary::GetGamePath(veilwood::cxStoryPathVar), pSlot);
    return pBuffer;
}

void VeilwoodMenu::RecheckFileExistence()
{
    int tFound = 0;
    char tPath[1024];
    for (int k = 0; k < cxSlots; k++)
        if (SlotIsTaken(GetSlotPath(k, tPath, sizeof(tPath)))) tFound++;
    mAllSlotsUsed = tFound == cxSlots;
    mAnySave = tFound > 0;
}

void VeilwoodMenu::BootVeilwoodFonts()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    rLibrary->AddPath("Root/Fonts/System/TTF/");
    const char* tStory = DataLibrary::GetGamePath(veilwood::cxStoryPathVar);
    fprintf(stderr, "Booting veilwood fonts: %s\n", tStory);
    for (const FontEntry& rEntry : cxFonts) {
        {
            DataLibrary::QuietScope tQuiet(rLibrary);
            if (rLibrary->DoesEntryExist(rEntry.mPath)) continue;
        }
        BirchFont* tFont = new BirchFont();
        tFont->ConstructWith((std::string(tStory) + rEntry.mFile).c_str(), rEntry.mSize, 0);
        SpacePunctuation(tFont);
        if (!rLibrary->RegisterPointer(rEntry.mPath, tFont, RootObject::DeleteThis)) delete tFont;
    }
}

bool VeilwoodMenu::HandleCheatCode(const char* pKeyName, int32_t& rProgress, int pLength, const char* pCode)
{
    if (!pKeyName || !pCode || !pKeyName[0]) return false;
    // A length longer than the code would read past it.
    const int tLetters = static_cast<int>(strnlen(pCode, static_cast<size_t>(pLength > 0 ? pLength : 0)));
    if (rProgress < 0 || rProgress >= tLetters) return false;
    char tLetter = pKeyName[0];
    if (tLetter >= 'A' && tLetter <= 'Z') tLetter = static_cast<char>(tLetter - 'A' + 'a');
    // A wrong key does not restart the code: its letters need not come in a row.
    if (tLetter != pCode[rProgress]) return false;
    rProgress++;
    if (rProgress != pLength - 1) return false;
    veilwood::PlaySound("Special|CheatTone");
    return true;
}

// --- Title ----------------------------------------------------------------------

void VeilwoodMenu::Update()
{
    mTitleTick++;
    // A screen left behind fades out whatever comes next, another screen or the
    // settings overlay, so that it never stays drawn over the one that replaced it.
    if (mScreen != cxScreenGallery && mGalleryFadeTick > 0) mGalleryFadeTick--;
    if (mScreen != cxScreenLoad && mLoadFadeTick > 0) mLoadFadeTick--;
    VeilwoodSettingsMenu* rSettings = VeilwoodSettingsMenu::Fetch();
    if (rSettings->IsOpen()) {
        rSettings->Update();
        return;
    }
    rSettings->NotUpdate();

    switch (mScreen) {
    case cxScreenDisclaimer: UpdateDisclaimer(); return;
    case cxScreenGallery: UpdateGallery(); return;
    case cxScreenLoad: UpdateLoadMenu(); return;
    default: UpdateTitle(); return;
    }
}

bool VeilwoodMenu::IsTitleButtonShown(int pButton) const
{
    return mAnySave || (pButton != cxBtnContinue && pButton != cxBtnGallery);
}

void VeilwoodMenu::UpdateCodes()
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    int tKeyboard = -1;
    int tMouse = -1;
    int tJoystick = -1;
    rControls->GetKeyPressCodes(tKeyboard, tMouse, tJoystick);
    const char* tName = rControls->GetNameOfKeyIndex(tKeyboard);
    if (!tName) return;

    auto Offer = [&](int pCode, const char* pText) {
        return HandleCheatCode(tName, mCodeProgress[pCode], static_cast<int>(strlen(pText)) + 1, pText);
    };
    if (!xIsLevelSelectEnabled && Offer(cxCodeLevelSelect, "pebblestream")) xIsLevelSelectEnabled = true;
    if (!xSpeedupFlag && Offer(cxCodeFastText, "quickhopper")) xSpeedupFlag = true;
    if (Offer(cxCodeChapter2, "leapahead")) xSkipToChapter2 = true;
    if (Offer(cxCodeRename, "renamenow")) xImmediateRename = true;
    if (Offer(cxCodeScriptChecker, "scanmyfiles")) {
        ScriptHunter tHunter;
        tHunter.SetTargetDirectory(DataLibrary::GetGamePath(veilwood::cxStoryPathVar));
        tHunter.Execute();
        mCodeProgress[cxCodeScriptChecker] = 0;
    }
}

void VeilwoodMenu::UpdateTitle()
{
    UpdateCodes();

    veilwood::ReadMouse(mMouseX, mMouseY);
    const int tPrevious = mHoveredButton;
    mHoveredButton = -1;
    for (int i = 0; i < cxTitleButtons; i++) {
        if (IsTitleButtonShown(i) && mTitleRects[i].IsPointWithin(mMouseX, mMouseY)) {
            mHoveredButton = i;
            break;
        }
    }
    if (mHoveredButton != tPrevious) veilwood::PlaySound("UI|MouseOver");

    if (!veilwood::Pressed("MouseLft")) return;
    switch (mHoveredButton) {
    case cxBtnContinue:
        veilwood::PlaySound("UI|Select");
        mScreen = cxScreenLoad;
        OpenLoadMenu();
        return;
    case cxBtnNewGame: {
        veilwood::PlaySound("UI|Select");
        if (mAllSlotsUsed) return;
        char tPath[1024];
        for (int k = 0; k < cxSlots; k++) {
            if (SlotIsTaken(GetSlotPath(k, tPath, sizeof(tPath)))) continue;
            // The hand-over deletes this menu: nothing of it is touched afterwards.
            VeilwoodLevel::StartNewGame(tPath);
            return;
        }
        return;
    }
    case cxBtnGallery: {
        veilwood::PlaySound("UI|Select");
        if (SaveManager* rSaves = SaveManager::Fetch())
            rSaves->LoadVeilwoodGallery(veilwood::StoryFile("/../../Saves/GalleryData.blf").c_str());
        veilwood::RunScript(veilwood::StoryFile("/GalleryController.lua").c_str());
        mScreen = cxScreenGallery;
        RefreshImagesByPage(0);
        return;
    }
    case cxBtnQuit:
        veilwood::PlaySound("UI|Select");
        Global::Shared()->gQuit = true;
        return;
    case cxBtnSettings:
        veilwood::PlaySound("UI|Select");
        VeilwoodSettingsMenu::Fetch()->Open();
        return;
    default: return;
    }
}

// --- Disclaimer -----------------------------------------------------------------

void VeilwoodMenu::UpdateDisclaimer()
{
    veilwood::ReadMouse(mMouseX, mMouseY);
    if (mNotReadyRect.IsPointWithin(mMouseX, mMouseY)) mHoveredDisclaimer = 1;
    else if (mAgreeRect.IsPointWithin(mMouseX, mMouseY)) mHoveredDisclaimer = 0;
    else mHoveredDisclaimer = -1;
    if (!veilwood::Pressed("MouseLft")) return;
    if (mHoveredDisclaimer == 1) Global::Shared()->gQuit = true;
    else if (mHoveredDisclaimer == 0) mScreen = cxScreenTitle;
}
