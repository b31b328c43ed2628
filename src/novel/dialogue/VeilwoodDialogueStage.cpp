// The dialogue engine's characters: the registry that owns them, the five stage
// slots, showing and hiding, placement around the focus, the per-tick character
// updates, and the cast list that saves store.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
// The order in which slots are filled and listed: centre, right, left, far right, far left.
constexpr int cxSlotOrder[VeilwoodDialogue::cxCharacterSlots] = {2, 3, 1, 4, 0};
constexpr int cxCentreSlot = 2;
// Both hide methods pass this negated to the same fade call that placement gives a positive
// cxPlaceTicks.
constexpr int cxHideTicks = 15;
constexpr int cxPlaceTicks = 25;
constexpr float cxCanvasCentre = 683.0f;
constexpr float cxCanvasWidth = 1366.0f;
// Spacings are fractions of the canvas width per slot of distance from the focus. The outer value
// is multiplied by the whole offset, not added to the neighbour step.
constexpr float cxNeighbourSpacing = 0.28f;
constexpr float cxOuterSpacing = 0.23f;
// Names and emotions of a saved cast list are read into fields of this size.
constexpr size_t cxSavedNameLen = 128;

// The speakers that stand for nobody on stage: a change to them moves no one.
bool IsStagelessFocus(const char* pName)
{
    // No focus name at all counts as stageless too.
    if (!pName) return true;
    for (const char* tName : {"Me", "All", "Thought", "Self", "Info"}) {
        if (!strcasecmp(pName, tName)) return true;
    }
    return false;
}

const char* ReadEmotionAlias(const char* pEmotion)
{
    // The comparison is case-sensitive and covers this one spelling; other names, and null, pass
    // through unchanged.
    return pEmotion && !strcmp(pEmotion, "Shock") ? "Shocked" : pEmotion;
}
} // namespace

// On success the list holds the character together with its deleter. On false nothing was stored,
// so the object stays with the caller.
bool VeilwoodDialogue::RegisterCharacter(const char* pName, VeilwoodDialogueCharacter* pCharacter)
{
    if (!pName || !pCharacter) return false;
    // Lookups go by name, so a second character under a taken name is refused. The same object
    // under two names would leave two entries that each delete it.
    if (mCharacters->GetElementByName(pName) || mCharacters->IsElementOnList(pCharacter)) return false;
    pCharacter->SetInternalName(pName);
    mCharacters->AddElement(pName, pCharacter, RootObject::DeleteThis);
    return true;
}

VeilwoodDialogueCharacter* VeilwoodDialogue::GetCharacter(const char* pName) const
{
    if (!pName) return nullptr;
    return static_cast<VeilwoodDialogueCharacter*>(mCharacters->GetElementByName(pName));
}

VeilwoodDialogueCharacter* VeilwoodDialogue::GetSlotCharacter(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxCharacterSlots) return nullptr;
    return rSlots[pSlot];
}

const char* VeilwoodDialogue::GetSlotName(int pSlot) const
{
    const VeilwoodDialogueCharacter* rCharacter = GetSlotCharacter(pSlot);
    return rCharacter ? rCharacter->GetInternalName() : nullptr;
}

const char* VeilwoodDialogue::GetSlotEmotion(int pSlot) const
{
    const VeilwoodDialogueCharacter* rCharacter = GetSlotCharacter(pSlot);
    return rCharacter ? rCharacter->GetEmotionName() : nullptr;
}

int VeilwoodDialogue::FindSlot(const VeilwoodDialogueCharacter* pCharacter) const
{
    // Empty slots hold null, so without this check a null character would match the first empty
    // slot and seem to be on stage.
    if (!pCharacter) return -1;
    for (int i = 0; i < cxCharacterSlots; i++) {
        if (rSlots[i] == pCharacter) return i;
    }
    return -1;
}

void VeilwoodDialogue::ShowCharacter(const char* pName)
{
    ShowCharacter(pName, "NoChange");
}

void VeilwoodDialogue::ShowCharacter(const char* pName, const char* pEmotion)
{
    VeilwoodDialogueCharacter* rCharacter = GetCharacter(pName);
    if (!rCharacter || !pEmotion) return;
    rCharacter->SetEmotion(ReadEmotionAlias(pEmotion));
    // The emotion is already set here, so showing somebody who is on stage changes the emotion and
    // leaves slots, flags and focus alone.
    if (FindSlot(rCharacter) != -1) return;

    mCastChanged = true;
    mReposition = true;
    rCharacter->SetFadeInFlag(true);
    rCharacter->SetOverrideFocus(false);
    // On an empty stage the first character takes slot 2, the second slot 3, the third slot 1.
    // With all five slots taken the loop ends and the character gets no place.
    for (const int tSlot : cxSlotOrder) {
        if (rSlots[tSlot]) continue;
        rSlots[tSlot] = rCharacter;
        // Whoever enters the centre becomes the focus, and mFirstShow makes PlaceCharacters place
        // the row even if the speaker is stageless.
        if (tSlot == cxCentreSlot) {
            mFirstShow = true;
            ResetString(mLastNamedSpeaker, pName);
            ResetString(mFocusName, pName);
        }
        return;
    }
}

void VeilwoodDialogue::HideCharacter(const char* pName)
{
    VeilwoodDialogueCharacter* rCharacter = GetCharacter(pName);
    if (!rCharacter) return;
    mCastChanged = true;
    mReposition = true;

    // The row closes up towards the centre from the side the character left.
    switch (FindSlot(rCharacter)) {
    // The centre is refilled from the right side only. With slots 0 to 4 holding E, C, A, B, D,
    // hiding A gives E, C, B, D and an empty slot 4. The copies must run from the centre outwards,
    // or a neighbour would be overwritten before it moved.
    case 2:
        rSlots[2] = rSlots[3];
        rSlots[3] = rSlots[4];
        rSlots[4] = nullptr;
        break;
    case 3:
        rSlots[3] = rSlots[4];
        rSlots[4] = nullptr;
        break;
    case 1:
        rSlots[1] = rSlots[0];
        rSlots[0] = nullptr;
        break;
    case 4:
        rSlots[4] = nullptr;
        break;
    case 0:
        rSlots[0] = nullptr;
        break;
    default:
        break;
    }
    // Passing the current position makes the character fade where it stands. It has left its slot
    // by now, so the second loop of UpdateCharacters carries the fade on.
    rCharacter->SetRenderPositionByFade(rCharacter->GetRenderX(), rCharacter->GetRenderY(), -cxHideTicks);
}

void VeilwoodDialogue::HideAllCharacters()
{
    // The loop variable is a reference to the slot pointer, so setting it to null empties the slot
    // itself. No reposition is requested, as nobody is left to place.
    for (VeilwoodDialogueCharacter*& rSlot : rSlots) {
        if (rSlot) rSlot->SetRenderPositionByFade(rSlot->GetRenderX(), rSlot->GetRenderY(), -cxHideTicks);
        rSlot = nullptr;
    }
    mCastChanged = true;
}

void VeilwoodDialogue::SetCharacterEmotion(const char* pName, const char* pEmotion)
{
    VeilwoodDialogueCharacter* rCharacter = GetCharacter(pName);
    if (!rCharacter) return;
    rCharacter->SetEmotion(ReadEmotionAlias(pEmotion));
}

void VeilwoodDialogue::HighlightCharacter(const char* pName, bool pFlag)
{
    VeilwoodDialogueCharacter* rCharacter = GetCharacter(pName);
    // ShowCharacter clears this override when a character enters, so a highlight set before the
    // entrance does not last.
    if (rCharacter) rCharacter->SetOverrideFocus(pFlag);
}

void VeilwoodDialogue::ResolvePositionForActor(VeilwoodDialogueCharacter* pCharacter, bool pSpeakerChanged)
{
    // Leaving this early also keeps the fade-in flag, so a newcomer would still fade in at its
    // next placement.
    if (pSpeakerChanged && IsStagelessFocus(mFocusName)) return;
    const int tSlot = FindSlot(pCharacter);
    if (tSlot == -1) return;
    // The row is centred on slot 2 when the focus is null or names nobody on stage.
    int tFocusSlot = cxCentreSlot;
    for (int i = 0; i < cxCharacterSlots; i++) {
        if (rSlots[i] && mFocusName && !strcasecmp(rSlots[i]->GetInternalName(), mFocusName)) {
            tFocusSlot = i;
            break;
        }
    }

    const int tOffset = tSlot - tFocusSlot;
    const float tSpacing = (tOffset == 1 || tOffset == -1) ? cxNeighbourSpacing : cxOuterSpacing;
    // With the focus in slot 2, slot 3 lands at 683 + 1366 * 0.28 = 1065.48 and slot 4 at 683 + 2
    // * 1366 * 0.23 = 1311.36. The focus itself always lands at 683.
    const float tX = cxCanvasCentre + tOffset * cxCanvasWidth * tSpacing;
    const float tY = mTextBox.mTop;
    pCharacter->SetFocus(tOffset == 0);
    // A newcomer fades in at its place; the flag is then cleared, so later placements slide it
    // from where it is.
    if (pCharacter->GetFadeInFlag()) pCharacter->SetRenderPositionByFade(tX, tY, cxPlaceTicks);
    else pCharacter->SetRenderPositionBySlide(tX, tY, cxPlaceTicks);
    pCharacter->SetFadeInFlag(false);
}

void VeilwoodDialogue::UpdateCharacters()
{
    for (VeilwoodDialogueCharacter* rSlot : rSlots) {
        if (rSlot) rSlot->Update(false);
    }
    for (BirchLinkedListEntry* tEntry = mCharacters->GetHeadEntry(); tEntry; tEntry = tEntry->rNext) {
        auto* rCharacter = static_cast<VeilwoodDialogueCharacter*>(tEntry->rData);
        // Hidden characters have no slot but must still finish fading. The slot test keeps one
        // that was shown again during its fade from being updated twice in a tick.
        if (rCharacter->IsFadingOut() && FindSlot(rCharacter) == -1) rCharacter->Update(false);
    }
}

void VeilwoodDialogue::PlaceCharacters()
{
    // Requests are flags, so several cast changes before this call cost one placement.
    // mCastChanged is read here but not cleared.
    if (mReposition || mFirstShow) {
        // A new cast or a first show places everyone, whoever speaks.
        const bool tSpeakerChanged = mSpeakerChanged && !mCastChanged && !mFirstShow;
        for (VeilwoodDialogueCharacter* rSlot : rSlots) {
            if (rSlot) ResolvePositionForActor(rSlot, tSpeakerChanged);
        }
        mReposition = false;
        mFirstShow = false;
    }
    // This follows the placement loop so that it acts on the positions just requested, as when a
    // saved cast is restored.
    if (mMaxOut) {
        mMaxOut = false;
        for (VeilwoodDialogueCharacter* rSlot : rSlots) {
            if (rSlot) rSlot->MaxOutPosition();
        }
    }
}

char* VeilwoodDialogue::ComposeCharacterList() const
{
    std::string tList;
    // Slots are listed in the order ShowCharacter fills them, so a row without gaps returns to the
    // same slots on an empty stage. A in the centre and B on the right give "A|Happy|B|Sad|".
    for (const int tSlot : cxSlotOrder) {
        if (!rSlots[tSlot]) continue;
        tList += rSlots[tSlot]->GetInternalName();
        tList += '|';
        tList += rSlots[tSlot]->GetEmotionName();
        tList += '|';
    }
    if (tList.empty()) tList = "Nobody";
    // The result must outlive tList, so it is a separate string that the caller has to release.
    char* tResult = nullptr;
    ResetString(tResult, tList.c_str());
    return tResult;
}

void VeilwoodDialogue::ShowCharacterBySet(const char* pList)
{
    // The stage is not cleared first: listed characters join whoever is already there.
    if (!pList || !strcasecmp(pList, "Nobody")) return;

    // Each name and emotion ends with '|'; a pair without its closing '|' is
    // incomplete and dropped. The list comes from a save's variable, so a field
    // too long for a name is skipped with its pair rather than read past.
    const std::string tList(pList);
    size_t tStart = 0;
    while (tStart < tList.size()) {
        const size_t tNameEnd = tList.find('|', tStart);
        if (tNameEnd == std::string::npos) break;
        const size_t tEmotionEnd = tList.find('|', tNameEnd + 1);
        if (tEmotionEnd == std::string::npos) break;
        const size_t tNameLen = tNameEnd - tStart;
        // In "A|Happy|" the bars are at 1 and 7, so the emotion is 7 - 1 - 1 = 5 characters long
        // and the next pair starts at 8.
        const size_t tEmotionLen = tEmotionEnd - tNameEnd - 1;
        if (tNameLen < cxSavedNameLen && tEmotionLen < cxSavedNameLen) {
            ShowCharacter(tList.substr(tStart, tNameLen).c_str(), tList.substr(tNameEnd + 1, tEmotionLen).c_str());
        }
        tStart = tEmotionEnd + 1;
    }
    mMaxOut = true;
}
