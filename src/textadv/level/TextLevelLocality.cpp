// The text level's portrait layers, its locality tree (list and icon modes,
// order, scrolling, hover and clicks) and the popup menus built from it.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "textadv/level/LocalityCategory.h"
#include "textadv/level/PopupCommand.h"
#include "textadv/level/TextImagePack.h"
#include "textadv/level/TextInstructionPack.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// The audio manager is fetched on every call and may be missing, in which case the sound is
// skipped and the caller's scrolling or toggling goes on as usual.
void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// Builds an entry in raw memory, so Initialize has to run before ResetString touches the fields:
// no constructor has given them a value. Returns null when the allocation fails, which AddCategory
// accepts. The caller owns the result until it passes it on.
LocalityCategory* NewCategory(const char* pName, const char* pAction, int pPriority)
{
    KEST_MEMORY_HERE();
    LocalityCategory* nCategory = static_cast<LocalityCategory*>(kestmemoryalloc(sizeof(LocalityCategory)));
    if (!nCategory) return nullptr;
    nCategory->Initialize();
    ResetString(nCategory->mName, pName);
    ResetString(nCategory->mAction, pAction);
    nCategory->mPriority = pPriority;
    return nCategory;
}

// Takes over pCategory whatever happens. On success the list holds it together with its delete
// function; if the list refuses it, it is deleted here. Callers must therefore set up icons and
// children beforehand and not touch the entry afterwards.
void AddCategory(BirchLinkedList* pList, LocalityCategory* pCategory)
{
    if (!pCategory) return;
    if (!pList->AddElementAsTail(pCategory->mName, pCategory, LocalityCategory::DeleteThis)) {
        LocalityCategory::DeleteThis(pCategory);
    }
}

// Higher priority first, then names in byte order.
int CompareByPriority(const void* pA, const void* pB)
{
    // The sort passes pointers to entry pointers, as qsort does over an array, hence the extra
    // dereference before rData.
    const LocalityCategory* rA =
        static_cast<const LocalityCategory*>((*static_cast<BirchLinkedListEntry* const*>(pA))->rData);
    const LocalityCategory* rB =
        static_cast<const LocalityCategory*>((*static_cast<BirchLinkedListEntry* const*>(pB))->rData);
    // Comparing instead of subtracting keeps extreme priorities from overflowing. Priorities 5 and
    // 2 give -1, which puts the 5 first.
    if (rA->mPriority != rB->mPriority) return rA->mPriority > rB->mPriority ? -1 : 1;
    // A null name sorts as an empty one, since strcmp must not be given null.
    return strcmp(rA->mName ? rA->mName : "", rB->mName ? rB->mName : "");
}

// Converting a NaN or an out-of-range floating value to int is undefined in C++, so those cases
// are settled before the cast. Values in range are cut toward zero: 2.9 becomes 2 and -0.5 becomes
// 0.
int ToIntClamped(double pValue)
{
    // NaN is the only value that differs from itself.
    if (!(pValue == pValue)) return 0;
    if (pValue >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (pValue <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(pValue);
}

// One row of the locality window: the base entry it belongs to and what it shows
// (null for the empty row that closes a category in icon mode).
struct LocalityRow
{
    LocalityCategory* rParent = nullptr;
    LocalityCategory* rShown = nullptr;
};

// Walks the tree in display order and counts rows until it reaches pRow. In list mode a base entry
// takes a row, followed by its children if it is open. With A open over two children and B closed,
// list rows are A, child, child, B; icon rows are child, child, empty. CountLocalityRows must
// count by the same rules. On false, rResult is left unchanged.
bool FindRow(const BirchLinkedList* pTree, bool pIconMode, int pRow, LocalityRow& rResult)
{
    // Hovering the icon strip sets the highlight to -1, and such a row matches nothing.
    if (pRow < 0) return false;
    int tRow = 0;
    for (const BirchLinkedListEntry* rEntry = pTree->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        LocalityCategory* rBase = static_cast<LocalityCategory*>(rEntry->rData);
        if (!pIconMode) {
            // The counter moves on even when the row does not match, so it holds the number of the
            // next row to be tested.
            if (tRow++ == pRow) {
                rResult = { rBase, rBase };
                return true;
            }
        }
        // A closed entry adds nothing beyond its heading in list mode, and no rows at all in icon
        // mode.
        if (!rBase->mIsOpen) continue;
        if (rBase->mChildren) {
            for (const BirchLinkedListEntry* rChild = rBase->mChildren->GetHeadEntry(); rChild; rChild = rChild->rNext) {
                if (tRow++ == pRow) {
                    rResult = { rBase, static_cast<LocalityCategory*>(rChild->rData) };
                    return true;
                }
            }
        }
        // The closing row appears under an open entry even if it has no children. Its null rShown
        // is what makes a click on it do nothing.
        if (pIconMode && tRow++ == pRow) {
            rResult = { rBase, nullptr };
            return true;
        }
    }
    return false;
}

} // namespace

// ---- Portraits ----

void TextLevel::RunPortraitInstruction(int pType, const void* pData)
{
    // Removal comes before the pack is read, so it works with a null pData. The current layers
    // move to the previous ones to give the crossfade its starting picture; the default layers and
    // default caption stay as they are.
    if (pType == TextInstructionPack::cxRemoveImages) {
        mPortraitCrossfadeTimer = cxCrossfadeTicks;
        for (int i = 0; i < cxPortraitLayers; i++) {
            rPreviousLayers[i] = rCurrentLayers[i];
            rCurrentLayers[i] = nullptr;
        }
        ResetString(mCurrentCaption, nullptr);
        return;
    }

    const TextImagePack* rPack = static_cast<const TextImagePack*>(pData);
    if (!rPack) return;
    // A layer out of range only skips the bitmap. The caption is still applied, and for cxImage
    // the crossfade still restarts.
    const bool tLayerValid = rPack->mLayer >= 0 && rPack->mLayer < cxPortraitLayers;
    const bool tKeepCaption = !strcasecmp(rPack->mName, TextImagePack::cxNoModify);
    if (pType == TextInstructionPack::cxImage) {
        mPortraitCrossfadeTimer = cxCrossfadeTicks;
        if (tLayerValid) {
            const int tLayer = rPack->mLayer;
            // If nothing was set on this layer, the default picture is the one being replaced, so
            // the fade starts from it and not from an empty layer.
            rPreviousLayers[tLayer] = rCurrentLayers[tLayer] ? rCurrentLayers[tLayer] : rDefaultLayers[tLayer];
            rCurrentLayers[tLayer] = rPack->rImage;
        }
        if (!tKeepCaption) ResetString(mCurrentCaption, rPack->mName);
    } else if (pType == TextInstructionPack::cxDefaultImage) {
        // A new default starts no crossfade and leaves the current layer alone.
        if (tLayerValid) rDefaultLayers[rPack->mLayer] = rPack->rImage;
        if (!tKeepCaption) ResetString(mDefaultCaption, rPack->mName);
    }
}

BirchBitmap* TextLevel::GetDefaultLayer(int pLayer) const
{
    return pLayer >= 0 && pLayer < cxPortraitLayers ? rDefaultLayers[pLayer] : nullptr;
}

BirchBitmap* TextLevel::GetCurrentLayer(int pLayer) const
{
    // There is no fallback to the default layer here: null means either a bad index or no current
    // picture, and the caller has to choose what to show.
    return pLayer >= 0 && pLayer < cxPortraitLayers ? rCurrentLayers[pLayer] : nullptr;
}

BirchBitmap* TextLevel::GetPreviousLayer(int pLayer) const
{
    return pLayer >= 0 && pLayer < cxPortraitLayers ? rPreviousLayers[pLayer] : nullptr;
}

// ---- Locality tree ----

void TextLevel::RegisterLocalityToBase(const char* pName, const char* pAction)
{
    // The entry gets no child list, so a click on it runs its action instead of opening it.
    if (!pName) return;
    AddCategory(mLocalityTree, NewCategory(pName, pAction, 0));
    mLocalityTreeDirty = true;
}

void TextLevel::RegisterLocalityToBaseAsList(const char* pName, const char* pIconPath, const char* pSecondIconPath)
{
    if (!pName) return;
    LocalityCategory* nCategory = NewCategory(pName, nullptr, 0);
    if (!nCategory) return;
    // The child list exists from the start, even while empty, because HandleLocalityClick tells a
    // category from a plain entry by mChildren alone.
    nCategory->mChildren = new BirchLinkedList(true);
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        if (pIconPath) nCategory->rIcon = rLibrary->GetBitmap(pIconPath);
        if (pSecondIconPath) nCategory->rIconSecond = rLibrary->GetBitmap(pSecondIconPath);
    }
    AddCategory(mLocalityTree, nCategory);
    mLocalityTreeDirty = true;
}

void TextLevel::RegisterLocalityToSub(const char* pName, const char* pParentName, const char* pAction, int pPriority)
{
    // The parent is searched among the base entries only, so this builds a tree of two levels. The
    // parent must be registered first: with no exact, case-sensitive match the new entry is
    // dropped. Among equal names the first wins.
    if (!pName || !pParentName) return;
    LocalityCategory* rParent = nullptr;
    for (const BirchLinkedListEntry* rEntry = mLocalityTree->GetHeadEntry(); rEntry && !rParent; rEntry = rEntry->rNext) {
        LocalityCategory* rBase = static_cast<LocalityCategory*>(rEntry->rData);
        if (rBase->mName && !strcmp(rBase->mName, pParentName)) rParent = rBase;
    }
    if (!rParent) return;
    // A parent registered as a plain entry turns into a category here. From then on a click in the
    // list toggles it and no longer runs its own action.
    if (!rParent->mChildren) rParent->mChildren = new BirchLinkedList(true);
    AddCategory(rParent->mChildren, NewCategory(pName, pAction, pPriority));
    mLocalityTreeDirty = true;
}

void TextLevel::ClearLocalityList()
{
    // One older tree is kept so that ResumeLocalityOpenStates can read it. The one before it is
    // deleted first, or its pointer would be lost. Clearing twice in a row makes the empty tree
    // the previous one, and the open states are gone.
    delete mPreviousLocalityTree;
    mPreviousLocalityTree = mLocalityTree;
    mLocalityTree = new BirchLinkedList(true);
    mLocalityTreeDirty = false;
}

void TextLevel::ResumeLocalityOpenStates()
{
    // Call this after the new base entries are registered, since it only visits entries already in
    // the tree. Open states carry over by exact name; a name that the previous tree lacks keeps
    // its present state.
    if (!mPreviousLocalityTree) return;
    for (BirchLinkedListEntry* rEntry = mLocalityTree->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        LocalityCategory* rBase = static_cast<LocalityCategory*>(rEntry->rData);
        for (const BirchLinkedListEntry* rOld = mPreviousLocalityTree->GetHeadEntry(); rOld; rOld = rOld->rNext) {
            const LocalityCategory* rOldBase = static_cast<const LocalityCategory*>(rOld->rData);
            if (rBase->mName && rOldBase->mName && !strcmp(rBase->mName, rOldBase->mName)) {
                rBase->mIsOpen = rOldBase->mIsOpen;
                break;
            }
        }
    }
}

void TextLevel::SetLocalityOpen(const char* pName, bool pIsOpen)
{
    if (!pName) return;
    for (BirchLinkedListEntry* rEntry = mLocalityTree->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        LocalityCategory* rBase = static_cast<LocalityCategory*>(rEntry->rData);
        if (rBase->mName && !strcmp(rBase->mName, pName)) {
            rBase->mIsOpen = pIsOpen;
            return;
        }
    }
}

void TextLevel::SortLocalityWindow()
{
    // Only children are sorted. Base entries stay in the order in which they were registered.
    for (BirchLinkedListEntry* rEntry = mLocalityTree->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        LocalityCategory* rBase = static_cast<LocalityCategory*>(rEntry->rData);
        if (rBase->mChildren) rBase->mChildren->SortListUsing(CompareByPriority);
    }
}

LocalityCategory* TextLevel::GetNthParent(int pRow) const
{
    // Counts in list mode whatever mLocalityIconMode says. For a heading row the parent is the
    // heading itself.
    LocalityRow tRow;
    return FindRow(mLocalityTree, false, pRow, tRow) ? tRow.rParent : nullptr;
}

LocalityCategory* TextLevel::GetNthCategory(int pRow) const
{
    LocalityRow tRow;
    return FindRow(mLocalityTree, false, pRow, tRow) ? tRow.rShown : nullptr;
}

// Mirrors the walk in FindRow, so a change to one needs the same change in the other. Take two
// categories with three and two children, the first open and the second closed: list mode gives 2
// + 3 = 5 rows, icon mode 3 + 1 = 4.
int TextLevel::CountLocalityRows() const
{
    int tRows = 0;
    for (const BirchLinkedListEntry* rEntry = mLocalityTree->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const LocalityCategory* rBase = static_cast<const LocalityCategory*>(rEntry->rData);
        if (!mLocalityIconMode) tRows++;
        if (!rBase->mIsOpen) continue;
        if (rBase->mChildren) tRows += rBase->mChildren->GetListSize();
        if (mLocalityIconMode) tRows++;
    }
    return tRows;
}

int TextLevel::GetVisibleLocalityRows() const
{
    return mLocalityIconMode ? cxLocalityRowsIcons : cxLocalityRowsList;
}

void TextLevel::ClampLocalityScroll()
{
    const float tLineHeight = GetMeasureLineHeight();
    // Without a line height the limit cannot be worked out, so the scroll value is left alone.
    if (tLineHeight <= 0.0f) return;
    const int tRows = CountLocalityRows();
    const int tVisible = GetVisibleLocalityRows();
    if (tRows <= tVisible) {
        mLocalityScroll = 0;
        return;
    }
    // The extra 0.7 lets the list scroll a little past its last row. With a line height of 16, 15
    // rows and 10 visible, the limit is 16 * 5.7 = 91.2, cut to 91.
    const int tLimit = ToIntClamped(static_cast<double>(tLineHeight) * (tRows - tVisible + 0.7));
    if (mLocalityScroll > tLimit) mLocalityScroll = tLimit;
    if (mLocalityScroll < 0) mLocalityScroll = 0;
}

// ---- Locality pointer ----

void TextLevel::UpdateLocalityHover(int pX, int pY)
{
    const float tLineHeight = GetMeasureLineHeight();
    if (tLineHeight <= 0.0f) return;
    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);
    // Rows lie inside the window; the portrait pane above it is not a row.
    if (tX < mLocalityWindow.mLft || tX > mLocalityWindow.mRgt - 25.0f || tY < mLocalityWindow.mTop) return;
    // Adding the scroll turns a position in the window into a depth within the whole list.
    const float tDepth = tY - mLocalityWindow.mTop + static_cast<float>(mLocalityScroll);
    if (!mLocalityIconMode) {
        // With a line height of 20, a scroll of 30 and the pointer 15 below the top, 45 / 20 gives
        // row 2. The result may lie past the last row; FindRow then finds nothing.
        mLocalityHighlight = ToIntClamped(tDepth / tLineHeight);
    } else if (tY - mLocalityWindow.mTop <= 37.0f) {
        mLocalityHighlight = -1;
    } else {
        // At line height 20 without scroll, a pointer 70 below the top gives 28 / 20, cut to 1,
        // less 1: row 0. At 50 it gives -1, so the first line's height under the icons belongs to
        // no row.
        mLocalityHighlight = ToIntClamped((tDepth - 42.0f) / tLineHeight) - 1;
    }
}

void TextLevel::HandleLocalityScrollbar(int pX, int pY, bool pPressed)
{
    // pPressed marks a fresh press, which may hit an arrow, the track or the thumb. Without it the
    // call continues a drag and moves by the distance from mDragAnchorY.
    const float tLineHeight = GetMeasureLineHeight();
    if (tLineHeight <= 0.0f) return;
    const int tRows = CountLocalityRows();
    const int tVisible = GetVisibleLocalityRows();
    const float tY = static_cast<float>(pY);

    if (!pPressed) {
        // The rate turns pointer travel into scroll distance. With a line height of 12 and 37 rows
        // out of view it is (444 - 2) / 221 = 2, so moving 10 down scrolls by 10 * 2 * 2.5 = 50.
        const double tRate = (static_cast<double>(tLineHeight) * (tRows - tVisible) - 2.0) / 221.0;
        mLocalityScroll = ToIntClamped(mLocalityScroll + (tY - mDragAnchorY) * tRate * 2.5);
        // The anchor follows the pointer, so the next call adds only the movement since this one.
        mDragAnchorY = tY;
        ClampLocalityScroll();
        return;
    }

    if (tRows <= tVisible || static_cast<float>(pX) < mLocalityWindow.mRgt - 25.0f) return;
    const float tDepth = tY - mLocalityWindow.mTop;
    const int tLine = static_cast<int>(tLineHeight);
    if (tDepth <= 24.0f) {
        mLocalityScroll -= tLine;
        PlaySound("Menu|ChangeHighlight");
    } else if (tDepth >= 258.0f) {
        // Adding in double and clamping avoids integer overflow; ClampLocalityScroll then applies
        // the real limit.
        mLocalityScroll = ToIntClamped(static_cast<double>(mLocalityScroll) + tLine);
        PlaySound("Menu|ChangeHighlight");
    } else {
        const float tWhole = static_cast<float>(tRows) * tLineHeight;
        // The thumb takes the same share of the 239-high track as the visible rows take of the
        // list. With 40 rows of 20, 20 of them visible and a scroll of 200, it starts at 200 / 800
        // * 239 + 503 = 562.75 and is 119.5 high.
        const float tThumbTop = (static_cast<float>(mLocalityScroll) / tWhole) * 239.0f + 503.0f;
        const float tThumbHeight = (static_cast<float>(tVisible) * tLineHeight / tWhole) * 239.0f;
        if (tY < tThumbTop) {
            mLocalityScroll -= 3 * tLine;
        } else if (tY > tThumbTop + tThumbHeight) {
            mLocalityScroll = ToIntClamped(static_cast<double>(mLocalityScroll) + 3.0 * tLine);
        } else {
            // Pressing the thumb scrolls nothing yet; it records the anchor from which later calls
            // without pPressed measure.
            mLocalityScrollbarDragging = true;
            mDragAnchorY = tY;
            PlaySound("Menu|ChangeHighlight");
        }
    }
    // The steps above may overshoot at either end, below zero included, and are brought back into
    // range here.
    ClampLocalityScroll();
}

bool TextLevel::HandleLocalityClick(int pX, int pY)
{
    // List mode ignores pX and pY and uses mLocalityHighlight, so UpdateLocalityHover must have
    // run for this position. The result is false after an instant command, or when the popup
    // script leaves the level inactive.
    if (!mLocalityIconMode) {
        LocalityRow tRow;
        if (!FindRow(mLocalityTree, false, mLocalityHighlight, tRow) || !tRow.rShown) return true;
        if (tRow.rShown->mChildren) {
            tRow.rShown->mIsOpen = !tRow.rShown->mIsOpen;
            return true;
        }
        return ActOnLocality(tRow.rParent, tRow.rShown);
    }

    const float tDX = static_cast<float>(pX) - mLocalityWindow.mLft;
    const float tDY = static_cast<float>(pY) - mLocalityWindow.mTop;
    if (tDX < 0.0f || tDY < 0.0f) return true;
    if (tDY <= static_cast<float>(cxLocalityIconCell)) {
        if (tDX >= static_cast<float>(cxLocalityIconCell * cxLocalityIconCells)) return true;
        const int tCell = static_cast<int>(tDX) / cxLocalityIconCell;
        // A cell with no entry behind it gives null: nothing toggles, though the sound still
        // plays.
        if (LocalityCategory* rBase = static_cast<LocalityCategory*>(mLocalityTree->GetElementBySlot(tCell))) {
            rBase->mIsOpen = !rBase->mIsOpen;
        }
        PlaySound("Menu|ChangeHighlight");
        return true;
    }
    LocalityRow tRow;
    if (!FindRow(mLocalityTree, true, mLocalityHighlight, tRow) || !tRow.rShown || tRow.rShown->mChildren) return true;
    return ActOnLocality(tRow.rParent, tRow.rShown);
}

bool TextLevel::ActOnLocality(const LocalityCategory* pHeading, const LocalityCategory* pEntry)
{
    if (!pHeading || !pEntry || !pEntry->mAction) return true;
    // Copies: the scripts run below may rebuild the tree.
    const std::string tName(pEntry->mName ? pEntry->mName : "");
    const std::string tHeading(pHeading->mName ? pHeading->mName : "");
    const std::string tAction(pEntry->mAction);
    // For an instant entry the name itself is the command. Any other action is the script that
    // fills the popup.
    if (!strcasecmp(tAction.c_str(), LocalityCategory::cxInstant)) {
        RunCommand(tName.c_str());
        return false;
    }
    return BuildPopup(tHeading.c_str(), tName.c_str(), tAction.c_str());
}

// ---- Popups ----

bool TextLevel::BuildPopup(const char* pHeading, const char* pBase, const char* pAction)
{
    // The flag and both strings must be set before the script runs, because it can read them
    // through TL_GetProperty while it registers its rows. The old rows are cleared first so that
    // they do not mix with the new ones.
    xIsBuildingCommands = true;
    ResetString(xCommandHeadingString, pHeading);
    ResetString(xCommandBaseString, pBase);
    mPopupList->ClearList();
    const bool tStillActive = RunScriptFromTick(this, pAction);
    // The script may have replaced this level, so its members are used only if it is still active.
    // The flag reset below is static and needs no level.
    if (tStillActive) ComputePopupWindowDimensions();
    xIsBuildingCommands = false;
    return tStillActive;
}

void TextLevel::RegisterPopupCommand(const char* pText, const char* pCommand)
{
    if (!pText || !pCommand) return;
    KEST_MEMORY_HERE();
    PopupCommand* nRow = static_cast<PopupCommand*>(kestmemoryalloc(sizeof(PopupCommand)));
    if (!nRow) return;
    nRow->Initialize();
    ResetString(nRow->mText, pText);
    ResetString(nRow->mCommand, pCommand);
    // The rows share one key, so they are told apart by their order and not by name. A row the
    // list refuses is deleted here, as nothing else holds it.
    if (!mPopupList->AddElementAsTail("X", nRow, PopupCommand::DeleteThis)) PopupCommand::DeleteThis(nRow);
}

void TextLevel::ComputePopupWindowDimensions()
{
    // With no rows, or with the skin incomplete, both rectangles keep their former values.
    if (mPopupList->GetListSize() < 1 || !mSkinComplete) return;
    const BirchFont* rFont = GetMeasureFont();
    const float tLineHeight = GetMeasureLineHeight();
    int tX = 0;
    int tY = 0;
    int tWheel = 0;
    if (const ControlManager* rControls = ControlManager::Fetch()) rControls->GetMouseCoords(tX, tY, tWheel);

    int tWidest = 1;
    for (const BirchLinkedListEntry* rEntry = mPopupList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const PopupCommand* rRow = static_cast<const PopupCommand*>(rEntry->rData);
        tWidest = std::max(tWidest, rFont->GetTextWidth(rRow->mText));
    }
    const float tHeight = static_cast<float>(mPopupList->GetListSize()) * tLineHeight + 4.0f;
    const float tWidth = static_cast<float>(tWidest) + 12.0f;
    // The popup is centred on the pointer, with the middle of its first line near it. Three rows
    // of 20 and a widest text of 100 give 112 by 64; at pointer 1350, 760 it would start at 1294,
    // 750 and is moved to 1254, 704.
    float tLeft = static_cast<float>(tX) - tWidth * 0.5f;
    float tTop = static_cast<float>(tY) - tLineHeight * 0.5f;
    if (tLeft + tWidth >= 1366.0f) tLeft = 1366.0f - tWidth;
    if (tTop + tHeight >= 768.0f) tTop = 768.0f - tHeight;
    // The left and top edges are checked last, so a popup larger than the screen loses its right
    // or bottom part and keeps its first rows in view.
    if (tLeft < 0.0f) tLeft = 0.0f;
    if (tTop < 0.0f) tTop = 0.0f;
    mPopupRect.SetWH(tLeft, tTop, tWidth, tHeight);
    mPopupOuterRect.Set(tLeft - cxPopupMargin, tTop - cxPopupMargin, tLeft + tWidth + cxPopupMargin,
                        tTop + tHeight + cxPopupMargin);
}
