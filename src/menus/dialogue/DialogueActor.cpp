// Dialogue portraits: aliases, emotion images, layered emotions, focus and drawing.
#include "menus/dialogue/DialogueActor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
// The shared values of the narrow flags; lists point at them instead of owning a bool each.
bool xNarrowTrue = true;
bool xNarrowFalse = false;
// The placeholder value of an alias entry.
int xAliasDummy = 0;

// Widths before scaling for narrow, wide and layered portraits. Half of one, times the scale, is
// how far the drawing moves left to centre on x.
constexpr float cxNarrowWidth = 694.0f;
constexpr float cxWideWidth = 1392.0f;
constexpr float cxLayerWidth = 700.0f;

// A missing library or a null path gives null, just like an image that is not there, so callers
// need a single check.
BirchBitmap* LookUpImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    return (rLibrary && pPath) ? rLibrary->GetBitmap(pPath) : nullptr;
}

// Repeats until the name is no longer found, so duplicates go as well.
void RemoveEveryEntry(BirchLinkedList* pList, const char* pName)
{
    while (pList->GetWholeEntryByName(pName)) pList->RemoveElementS(pName);
}
} // namespace

// Sets up empty lists keyed by alias or emotion. Aliases decide whether the actor is speaking,
// which sets the darkening; Update turns that into the focus counter, and the counter sets the
// drawing scale.
DialogueActor::DialogueActor()
{
    mType = cxTypeCode;
    mName = InitializeString("Unnamed Dialogue Actor");
    mAliases = new BirchLinkedList(false);
    mEmotionImages = new BirchLinkedList(false);
    mReversedImages = new BirchLinkedList(false);
    mEmotionFlags = new BirchLinkedList(false);
    mLayers = new BirchLinkedList(false);
}

DialogueActor::~DialogueActor()
{
    // Only the name and the lists go: the bitmaps come from the data library and the flags and
    // alias values are file-level variables, so none of them may be freed here.
    free(mName);
    delete mAliases;
    delete mEmotionImages;
    delete mReversedImages;
    delete mEmotionFlags;
    delete mLayers;
}

void DialogueActor::SetName(const char* pName)
{
    if (pName) ResetString(mName, pName);
}

void DialogueActor::AddAlias(const char* pAlias)
{
    if (!pAlias || mAliases->GetElementByName(pAlias)) return;
    // The list needs a non-null value, because IsSpeaking takes a non-null element as a match.
    mAliases->AddElementAsTail(pAlias, &xAliasDummy);
}

void DialogueActor::RemoveAlias(const char* pAlias)
{
    if (pAlias) RemoveEveryEntry(mAliases, pAlias);
}

// Looks at the aliases alone. The actor's own name does not count unless it was added as an alias
// too.
bool DialogueActor::IsSpeaking(const char* pName) const
{
    return pName && mAliases->GetElementByName(pName);
}

// Replaces whatever the emotion held before. The old image goes even if the new one cannot be
// found.
void DialogueActor::AddPortrait(const char* pEmotion, const char* pPath, bool pIsNarrow)
{
    if (!pEmotion || !pPath) return;
    RemoveEveryEntry(mEmotionImages, pEmotion);
    RemoveEveryEntry(mEmotionFlags, pEmotion);
    // The list refuses null values: an image that was not found is simply absent,
    // which selects no image exactly as a stored null would.
    if (BirchBitmap* rImage = LookUpImage(pPath)) mEmotionImages->AddElementAsTail(pEmotion, rImage);
    mEmotionFlags->AddElementAsTail(pEmotion, pIsNarrow ? &xNarrowTrue : &xNarrowFalse);
}

// The last parameter is ignored: whether the portrait is narrow comes from the flag AddPortrait
// stored. The reversed image is used when a narrow portrait is drawn mirrored.
void DialogueActor::AddPortraitRev(const char* pEmotion, const char* pPath, bool)
{
    if (!pEmotion || !pPath) return;
    RemoveEveryEntry(mReversedImages, pEmotion);
    if (BirchBitmap* rImage = LookUpImage(pPath)) mReversedImages->AddElementAsTail(pEmotion, rImage);
}

void DialogueActor::RemovePortrait(const char* pEmotion)
{
    if (!pEmotion) return;
    RemoveEveryEntry(mEmotionImages, pEmotion);
    RemoveEveryEntry(mReversedImages, pEmotion);
    RemoveEveryEntry(mEmotionFlags, pEmotion);
}

// Null selects nothing, a plain name selects one image, and a name starting with LAYER| in any
// letter case builds a stack. An unknown plain name leaves no image and no layers, so nothing is
// drawn.
void DialogueActor::SetActivePortrait(const char* pEmotion)
{
    if (!pEmotion) {
        rActiveImage = nullptr;
        mLayers->ClearList();
        return;
    }
    // strncasecmp returns 0 on a match, so this branch is the one without the prefix.
    if (strncasecmp(pEmotion, "LAYER|", 6)) {
        rActiveImage = static_cast<BirchBitmap*>(mEmotionImages->GetElementByName(pEmotion));
        mLayers->ClearList();
        return;
    }

    // Layered: every name ended by "|" adds its image on top of the layers listed.
    rActiveImage = nullptr;
    char tName[cxLayerNameLen + 1] = {};
    int tLength = 0;
    // Starts after the six characters of the prefix. "LAYER|Base|Smile|" adds Base and then Smile,
    // while "LAYER|Base|Smile" adds only Base, as no bar ends the second name.
    for (const char* rCursor = pEmotion + 6; *rCursor; rCursor++) {
        if (*rCursor != '|') {
            // A longer name keeps its first characters.
            if (tLength < cxLayerNameLen) tName[tLength++] = *rCursor;
            continue;
        }
        tName[tLength] = '\0';
        // A name without an image is passed over and the remaining layers are still added.
        if (BirchBitmap* rImage = static_cast<BirchBitmap*>(mEmotionImages->GetElementByName(tName)))
            mLayers->AddElementAsTail("X", rImage);
        tLength = 0;
    }
}

int DialogueActor::GetLayerCount() const
{
    return mLayers->GetListSize();
}

BirchBitmap* DialogueActor::GetLayer(int pSlot) const
{
    return static_cast<BirchBitmap*>(mLayers->GetElementBySlot(pSlot));
}

// A null speaker matches no one and so darkens the actor.
void DialogueActor::SetDarkeningFromName(const char* pSpeaker)
{
    mIsDarkened = !IsSpeaking(pSpeaker);
}

// Moves the counter one step per call and keeps it between 0 and cxFocusTicks. If the speaker
// changes halfway, the movement turns round from where it is and does not jump.
void DialogueActor::Update()
{
    if (mIsDarkened) {
        if (mFocusCounter > 0) mFocusCounter--;
    } else if (mFocusCounter < cxFocusTicks) {
        mFocusCounter++;
    }
}

float DialogueActor::GetFocusEase() const
{
    return EasingFunction::QuadraticInOut(static_cast<float>(mFocusCounter), static_cast<float>(cxFocusTicks));
}

// Grows from 0.5 without focus to 0.55 with full focus, or to 0.525 in low definition.
float DialogueActor::GetBenchScale() const
{
    const float tZoom = DisplayManager::xLowDefinitionFlag ? 0.025f : 0.05f;
    return 0.5f + GetFocusEase() * tZoom;
}

// The darkening switches at once, while the scale eases over several ticks.
void DialogueActor::SetDrawColor(float pAlpha) const
{
    const float tShade = mIsDarkened ? 0.5f : 1.0f;
    KestrelColor::SetMixer(tShade, tShade, tShade, pAlpha);
}

// Searches backwards from bitmap to emotion name, because the flags and reversed images are keyed
// by name. Returns null for an image that is not in the list.
const char* DialogueActor::FindEmotionOf(BirchBitmap* pImage) const
{
    const int tSlot = mEmotionImages->GetSlotOfElementByPtr(pImage);
    return tSlot < 0 ? nullptr : mEmotionImages->GetNameOfElementBySlot(tSlot);
}

// An image with no known emotion or flag counts as wide.
bool DialogueActor::IsNarrow(BirchBitmap* pImage) const
{
    const char* rEmotion = FindEmotionOf(pImage);
    const bool* rFlag = rEmotion ? static_cast<const bool*>(mEmotionFlags->GetElementByName(rEmotion)) : nullptr;
    return rFlag && *rFlag;
}

void DialogueActor::RenderAt(float pX, float pY, float pAlpha, int pFlags)
{
    RenderAt(rActiveImage, pX, pY, pAlpha, pFlags);
}

// Draws with pX as the horizontal centre and pY as the bottom edge. Without an image it falls back
// to the layers, which is how a layered emotion reaches the screen.
void DialogueActor::RenderAt(BirchBitmap* pImage, float pX, float pY, float pAlpha, int pFlags)
{
    if (!pImage) {
        RenderAtLayered(pX, pY, pAlpha, pFlags);
        return;
    }
    const bool tLowRes = DisplayManager::xLowDefinitionFlag;
    if (tLowRes) pX -= 64.0f;
    const float tScale = GetBenchScale();
    const bool tMirrored = (pFlags & 1) != 0;

    SetDrawColor(pAlpha);
    if (IsNarrow(pImage)) {
        BirchBitmap* rDrawn = pImage;
        if (tMirrored) {
            // IsNarrow has just found a flag through this same lookup, so the name cannot be null
            // here.
            const char* rEmotion = FindEmotionOf(pImage);
            if (BirchBitmap* rReversed = static_cast<BirchBitmap*>(mReversedImages->GetElementByName(rEmotion)))
                rDrawn = rReversed;
        }
        // The original's height: a reversed variant stands where the original would.
        const float tHeight = static_cast<float>(pImage->GetTrueHeight());
        if (!tLowRes) {
            // At scale 0.5 a narrow image 1000 high is drawn from pX - 173.5 and pY - 500.
            rDrawn->DrawScaled(pX - 0.5f * cxNarrowWidth * tScale, pY - tHeight * tScale, tScale, tScale, pFlags);
        } else {
            if (tMirrored) pX -= 600.0f;
            rDrawn->DrawScaled(pX - 0.5f * cxNarrowWidth * tScale * 0.5f, pY - tHeight * tScale * 0.5f, tScale * 2.0f,
                               tScale * 2.0f, pFlags);
        }
    } else {
        const float tHeight = static_cast<float>(pImage->GetTrueHeight());
        if (!tLowRes) {
            // The wide counterpart: at scale 0.5 the shift to the left is 348.
            pImage->DrawScaled(pX - 0.5f * cxWideWidth * tScale, pY - tHeight * tScale, tScale, tScale, pFlags);
        } else {
            if (tMirrored) pX -= 900.0f;
            pImage->DrawScaled(pX - 0.5f * cxWideWidth * tScale, pY - tHeight * tScale * 0.5f, tScale * 2.0f,
                               tScale * 2.0f, pFlags);
        }
    }
    // Puts the colour back to white but keeps the alpha, so later drawing by the caller still
    // fades along with the portrait.
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}

// Draws the layers in list order, so later ones cover earlier ones. The scale runs from 1.0 to
// 1.05, and each layer stands on pY by its own height: unfocused, one 800 high starts at pX - 350
// and pY - 800.
void DialogueActor::RenderAtLayered(float pX, float pY, float pAlpha, int pFlags)
{
    if (mLayers->GetListSize() < 1) return;
    const float tScale = 1.0f + 0.05f * GetFocusEase();
    SetDrawColor(pAlpha);
    for (int i = 0; i < mLayers->GetListSize(); i++) {
        BirchBitmap* rLayer = GetLayer(i);
        const float tHeight = static_cast<float>(rLayer->GetTrueHeight());
        rLayer->DrawScaled(pX - 0.5f * cxLayerWidth * tScale, pY - tHeight * tScale, tScale, tScale, pFlags);
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}

void DialogueActor::RenderAtVN(float pX, float pY, float pAlpha, int pFlags)
{
    RenderAtVN(rActiveImage, pX, pY, pAlpha, pFlags);
}

// Centres by the image's real width, so the narrow flag plays no part. A null image draws nothing
// here, and the layers are not tried.
void DialogueActor::RenderAtVN(BirchBitmap* pImage, float pX, float pY, float pAlpha, int pFlags)
{
    if (!pImage) return;
    const float tScale = 1.0f + 0.05f * GetFocusEase();
    const float tWidth = static_cast<float>(pImage->GetTrueWidth());
    const float tHeight = static_cast<float>(pImage->GetTrueHeight());
    SetDrawColor(pAlpha);
    pImage->DrawScaled(pX - tWidth * 0.5f * tScale, pY - tHeight * tScale, tScale, tScale, pFlags);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}
