// The gallery overlay: entries, selection with caption wrapping, the click column
// and the drawing of the entry cards, the picture and its caption.
#include "menus/gallery/GalleryMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/flex/FlexMenu.h"
#include "menus/gallery/GalleryEntry.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/images/QuadDraw.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
constexpr float cxWrapWidth = 887.9f;
constexpr float cxMeasureHeight = 18.0f;
constexpr float cxCaptionTop = 652.8f;
// The caption reads at the entry names' size.
constexpr float cxCaptionScale = 1.0f;
// Room inside an entry's box on either side of its name, so the word stays off the frame.
constexpr float cxEntryPad = 8.0f;
constexpr float cxMarkedFill[3] = { 0.78f, 0.86f, 1.0f };
} // namespace

GalleryMenu::GalleryMenu()
{
    mType = cxTypeCode;
    mEntryList = new BirchLinkedList(true);
}

GalleryMenu::~GalleryMenu()
{
    delete mEntryList;
}

GalleryMenu* GalleryMenu::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    return rMaps ? rMaps->GetGalleryMenu() : nullptr;
}

void GalleryMenu::Construct()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    rCardImage = rLibrary->GetBitmap("Root/Images/GUI/3DUI/CardBorder");
    rFont = rLibrary->GetFont("Gallery Menu Main");
    mIsReady = rCardImage && rFont;
}

void GalleryMenu::ClearEntries()
{
    mSelectedEntry = -1;
    mKeyCursor = -1;
    mEntryList->ClearList();
}

void GalleryMenu::AddEntry(const char* pName, const char* pText, const char* pImagePath)
{
    if (!pName || !pText || !pImagePath) return;
    KEST_MEMORY_HERE();
    GalleryEntry* tEntry = static_cast<GalleryEntry*>(kestmemoryalloc(sizeof(GalleryEntry)));
    if (!tEntry) return;
    tEntry->Initialize();
    tEntry->mName = InitializeString("%s", pName);
    tEntry->mText = InitializeString("%s", pText);
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        tEntry->rImage = rLibrary->GetBitmap(pImagePath);
    }
    mEntryList->AddElementAsTail(pName, tEntry, GalleryEntry::DeleteThis);
}

void GalleryMenu::SetSelectedEntry(int pIndex)
{
    const int tCount = mEntryList->GetListSize();
    // The last entry closes the gallery.
    if (pIndex == tCount - 1 || (pIndex == 0 && tCount == 0)) {
        if (MapManager* rMaps = MapManager::Fetch()) rMaps->HideGallery();
        return;
    }
    if (pIndex == mSelectedEntry) return;
    if (pIndex < 0 || pIndex >= tCount) {
        mSelectedEntry = -1;
        return;
    }

    memset(mCaptionLines, 0, sizeof(mCaptionLines));
    mSelectedEntry = pIndex;
    // The font is otherwise looked up by the first draw; a click may come first.
    if (!rFont) Construct();
    const GalleryEntry* rEntry = static_cast<GalleryEntry*>(mEntryList->GetElementBySlot(pIndex));
    if (!rEntry || !rFont) {
        SetSelectedEntry(-1);
        return;
    }
    WrapCaption(rEntry->mText);
}

void GalleryMenu::WrapCaption(const char* pText)
{
    const float tHeight = static_cast<float>(rFont->GetTextHeight());
    const float tMeasure = tHeight > 0.0f ? cxMeasureHeight / tHeight : 1.0f;
    int tSource = 0;
    // A caption that needs more than the ten lines stops at the tenth.
    for (int tLine = 0; tLine < cxCaptionLines; tLine++) {
        char* rLine = mCaptionLines[tLine];
        int tLen = 0;
        bool tEnded = false;
        while (true) {
            if (!pText[tSource]) {
                tEnded = true;
                break;
            }
            rLine[tLen++] = pText[tSource++];
            rLine[tLen] = '\0';
            if (static_cast<float>(rFont->GetTextWidth(rLine)) * tMeasure > cxWrapWidth) {
                int tSpace = tLen - 1;
                while (tSpace >= 0 && rLine[tSpace] != ' ') tSpace--;
                if (tSpace >= 0) {
                    tSource -= tLen - (tSpace + 1);
                    rLine[tSpace] = '\0';
                } else {
                    tSource--;
                }
                break;
            }
            if (tLen >= cxCaptionLineLen - 1) {
                tEnded = true;
                break;
            }
        }
        if (tEnded) break;
    }
}

void GalleryMenu::Update()
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    UpdateKeys(rControls);
    if (!rControls->IsFirstPress("MouseLft")) return;
    float tX = 0.0f;
    float tY = 0.0f;
    float tWheel = 0.0f;
    rControls->GetMouseCoordsF(tX, tY, tWheel);
    if (tX >= cxColumnLeft && tX <= cxColumnLeft + mColumnWidth) {
        const int tIndex = static_cast<int>((tY - cxColumnLeft) / mRowStep);
        SetSelectedEntry(tIndex);
        // The keys carry on from the entry clicked.
        if (tIndex >= 0 && tIndex < mEntryList->GetListSize()) mKeyCursor = tIndex;
    } else {
        SetSelectedEntry(-1);
    }
}

void GalleryMenu::UpdateKeys(ControlManager* pControls)
{
    // The keys of the menu that opened the gallery work here as they do there.
    const int tCount = mEntryList->GetListSize();
    if (tCount < 1) return;
    const bool tUp = pControls->IsFirstPress("Up") || pControls->IsFirstPress("PageUp");
    const bool tDown = pControls->IsFirstPress("Down") || pControls->IsFirstPress("PageDn");
    if (tUp || tDown) {
        if (mKeyCursor < 0) mKeyCursor = mSelectedEntry >= 0 ? mSelectedEntry : (tUp ? 1 : -1);
        mKeyCursor += tDown ? 1 : -1;
        if (mKeyCursor < 0) mKeyCursor = 0;
        if (mKeyCursor >= tCount) mKeyCursor = tCount - 1;
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("Menu|ChangeHighlight");
        // The picture follows the keys as it follows a click; the closing entry waits
        // for Enter.
        if (mKeyCursor < tCount - 1) SetSelectedEntry(mKeyCursor);
    }
    // Escape leaves as the closing entry does.
    if (pControls->IsFirstPress("Escape")) {
        if (MapManager* rMaps = MapManager::Fetch()) rMaps->HideGallery();
        return;
    }
    if (pControls->IsFirstPress("Enter") && mKeyCursor >= 0 && mKeyCursor < tCount) {
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("Menu|Select");
        SetSelectedEntry(mKeyCursor);
    }
}

float GalleryMenu::ComputePictureScale(int pIndex, float pW, float pH)
{
    // The first six pictures are shown as they are.
    if (pIndex < 6 || pW <= 0.0f || pH <= 0.0f) return 1.0f;
    if (pW > cxPictureMaxW && pH <= cxPictureMaxH) return cxPictureMaxW / pW;
    if (pW <= cxPictureMaxW && pH > cxPictureMaxH) return cxPictureMaxH / pH;
    return std::fmin(cxPictureMaxW / pW, cxPictureMaxH / pH);
}

void GalleryMenu::Render()
{
    if (!mIsReady) Construct();
    if (!mIsReady) return;

    // The boxes and words take the look chosen for the main menu, which opens the gallery.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    TwoDimensionReal tPage;
    tPage.Set(15.0f, 15.0f, 1351.0f, 753.0f);
    FlexMenu::RenderLookBox(rCardImage, tPage, false);
    int tIndex = 0;
    for (BirchLinkedListEntry* rNode = mEntryList->GetHeadEntry(); rNode; rNode = rNode->rNext, tIndex++) {
        const GalleryEntry* rEntry = static_cast<GalleryEntry*>(rNode->rData);
        const float tY = cxColumnLeft + static_cast<float>(tIndex) * mRowStep;
        const float tNameW = static_cast<float>(rFont->GetTextWidth(rEntry->mName));
        const float tRgt = cxColumnLeft + cxEntryPad + tNameW + cxEntryPad;
        const float tBot = tY + 4.5f + 18.0f + 4.5f;
        // The entry the keys are on stands filled, as a highlighted box of the menus does.
        const bool tKeyed = tIndex == mKeyCursor;
        if (FlexMenu::xUseClassicUI) {
            TwoDimensionReal tEntry;
            tEntry.Set(cxColumnLeft, tY, tRgt, tBot);
            FlexMenu::RenderLookBox(rCardImage, tEntry, tKeyed);
        } else {
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            VisualLevel::RenderBorderCardOver(rCardImage, cxColumnLeft, tY, tRgt, tBot, 495);
            if (tKeyed) {
                // The menus' dark blue fill hardly shows on the gallery's near-black page:
                // the marked entry stands light, the classic look's highlight, in dark ink.
                glDisable(GL_TEXTURE_2D);
                glColor4f(cxMarkedFill[0], cxMarkedFill[1], cxMarkedFill[2], 1.0f);
                quaddraw::FillQuad(cxColumnLeft + 2.0f, tY + 2.0f, tRgt - 2.0f, tBot - 2.0f);
                glEnable(GL_TEXTURE_2D);
            }
        }
        FlexMenu::UseLookInk();
        if (tKeyed && !FlexMenu::xUseClassicUI) glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        rFont->DrawText(cxColumnLeft + cxEntryPad, tY + 4.5f, 0, 1.0f, rEntry->mName);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // Until a picture is picked the big pane says how to pick one.
    if (mSelectedEntry < 0 && mEntryList->GetListSize() > 1) {
        FlexMenu::UseLookInk();
        rFont->DrawText(cxPictureCentreX, cxPictureCentreY, cxFontCenterX | cxFontCenterY, 1.0f,
                        "Click a name on the left, or press Up or Down, to see its picture.");
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    const GalleryEntry* rSelected = static_cast<GalleryEntry*>(mEntryList->GetElementBySlot(mSelectedEntry));
    if (rSelected && rSelected->rImage) {
        BirchBitmap* rImage = rSelected->rImage;
        const float tW = static_cast<float>(rImage->GetTrueWidth());
        const float tH = static_cast<float>(rImage->GetTrueHeight());
        const float tScale = ComputePictureScale(mSelectedEntry, tW, tH);
        rImage->DrawScaled(cxPictureCentreX - tW * tScale / 2.0f, cxPictureCentreY - tH * tScale / 2.0f, tScale,
                           tScale, 0);
        FlexMenu::UseLookInk();
        RenderAccompanyText(rSelected->mText, cxCaptionTop);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GalleryMenu::RenderAccompanyText(const char*, float pY)
{
    if (!mIsReady) return;
    // Each line centred under the picture, one line of the font below the one before.
    const float tStep = static_cast<float>(rFont->GetTextHeight()) * cxCaptionScale;
    for (int i = 0; i < cxCaptionLines && mCaptionLines[i][0]; i++) {
        const float tW = static_cast<float>(rFont->GetTextWidth(mCaptionLines[i])) * cxCaptionScale;
        rFont->DrawText(cxPictureCentreX - tW / 2.0f, pY + static_cast<float>(i) * tStep, 0, cxCaptionScale,
                        mCaptionLines[i]);
    }
}
