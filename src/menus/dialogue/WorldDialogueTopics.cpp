// The dialogue box's conversation topics: the registry, the two-column listing
// that topics mode shows, and the topics save block.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/files/VirtualFile.h"
#include "core/math/EasingFunction.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/DialogueTopic.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace {
// A length prefix of at least one byte and a 32-bit level.
constexpr int64_t cxSmallestRecord = 5;
constexpr float cxColumnWidth = 460.0f;

// Without a ControlManager this answers false, so UpdateTopicsMode sees no press and changes
// nothing.
bool IsFirstPress(const char* pName)
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pName);
}

void PlaySound(const char* pCue)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pCue);
}

// Starts from zero, so a read that delivers nothing yields 0. The value alone can't tell failure
// from a stored zero, which is why ReadBlock also asks the file whether its data ran out.
int32_t ReadInt32(VirtualFile* pFile)
{
    int32_t tValue = 0;
    pFile->Read(&tValue, sizeof(tValue), 1);
    return tValue;
}

// A count that cannot exceed what the rest of the file could hold.
bool IsPlausibleCount(VirtualFile* pFile, int32_t pCount)
{
    // Dividing the remaining bytes, instead of multiplying the count, cannot overflow. With 42
    // bytes left, 42 / 5 allows at most 8 records; a count of 9 or a negative one is refused
    // before any loop runs on it.
    return pCount >= 0 && pCount <= pFile->GetRemainingBytes() / cxSmallestRecord;
}

// The first visible slot that shows the end of the listing, always even.
int LastPageStart(int pListingSize)
{
    // Slots come in pairs, so an odd excess is rounded up to keep a page starting in the left
    // column: an excess of 3 gives 4. A listing that fits gives zero or less, which callers must
    // treat as no scrolling.
    int tLimit = pListingSize - WorldDialogue::cxTopicSlotsShown;
    if (tLimit > 0 && tLimit % 2 == 1) tLimit++;
    return tLimit;
}

// Holding place between the file and the registry. ReadFromFile fills a whole vector of these
// before it touches mTopics, so a block that fails halfway leaves the topics as they were.
struct StoredTopic
{
    std::string mName;
    int32_t mLevel = 0;
    std::vector<std::pair<std::string, int32_t>> mNPCs;
};

// Reads the whole block; false, with nothing kept, when it does not fit in the file.
bool ReadBlock(VirtualFile* pFile, std::vector<StoredTopic>* pTopics)
{
    // The order of reads here must match WriteToBuffer: a topic count, then per topic its name,
    // level and NPC count, then a name and level per NPC.
    const int32_t tTopics = ReadInt32(pFile);
    if (!IsPlausibleCount(pFile, tTopics)) return false;
    for (int32_t t = 0; t < tTopics; t++) {
        // ReadLenString hands over a buffer that is released with free. The unique_ptr does that
        // on the early returns too.
        std::unique_ptr<char, void (*)(void*)> tName(pFile->ReadLenString(), free);
        const int32_t tLevel = ReadInt32(pFile);
        const int32_t tNPCs = ReadInt32(pFile);
        // Checked before the NPC count drives a loop. The count is measured against the bytes left
        // at this point, not against the size of the whole file.
        if (pFile->IsEndOfData() || !IsPlausibleCount(pFile, tNPCs)) return false;
        StoredTopic tTopic;
        // With a null pTopics the same bytes are walked and the same checks made, but nothing is
        // stored. CheckBlock relies on this to accept exactly what ReadFromFile would accept.
        if (pTopics) {
            tTopic.mName = tName ? tName.get() : "";
            tTopic.mLevel = tLevel;
        }
        for (int32_t n = 0; n < tNPCs; n++) {
            std::unique_ptr<char, void (*)(void*)> tNPC(pFile->ReadLenString(), free);
            const int32_t tNPCLevel = ReadInt32(pFile);
            if (pFile->IsEndOfData()) return false;
            if (pTopics) tTopic.mNPCs.emplace_back(tNPC ? tNPC.get() : "", tNPCLevel);
        }
        if (pTopics) pTopics->push_back(std::move(tTopic));
    }
    return !pFile->IsEndOfData();
}
} // namespace

// Null for a null or unknown name, which the callers here test for. The cast holds because
// RegisterTopic and ReadFromFile put only DialogueTopic objects into mTopics.
DialogueTopic* WorldDialogue::GetTopic(const char* pName) const
{
    return pName ? static_cast<DialogueTopic*>(mTopics->GetElementByName(pName)) : nullptr;
}

// Adds a topic, or raises the level of one already there. It never lowers a level, so scripts can
// repeat a registration without undoing progress: registering at 1 a topic that stands at 2 leaves
// it at 2.
void WorldDialogue::RegisterTopic(const char* pName, const char* pDisplayName, int pLevel)
{
    if (!pName || !pDisplayName) return;
    if (DialogueTopic* rTopic = GetTopic(pName)) {
        if (pLevel > rTopic->GetLevel()) rTopic->SetLevel(pLevel);
        return;
    }
    DialogueTopic* tTopic = new DialogueTopic();
    tTopic->SetName(pName);
    tTopic->SetDisplayName(pDisplayName);
    tTopic->SetLevel(pLevel);
    // The registry owns the topic through the deletion function passed here. The listing adds the
    // same pointers without one, so it must be cleared before a topic is removed from the
    // registry.
    mTopics->AddElementAsTail(pName, tTopic, RootObject::DeleteThis);
}

// An unknown topic is passed over silently, so RegisterTopic has to run before this call for the
// NPC to be recorded.
void WorldDialogue::RegisterTopicFor(const char* pTopic, const char* pNPC, int pLevel)
{
    if (DialogueTopic* rTopic = GetTopic(pTopic)) rTopic->RegisterNPC(pNPC, pLevel);
}

// Returns the level from before the call and only ever raises it. A topic at 1 unlocked to 3
// returns 1 and becomes 3; unlocking it to 2 afterwards returns 3 and changes nothing. An unknown
// topic returns 0, the same as a topic standing at level 0.
int WorldDialogue::UnlockTopic(const char* pTopic, int pLevel)
{
    DialogueTopic* rTopic = GetTopic(pTopic);
    if (!rTopic) return 0;
    const int tOld = rTopic->GetLevel();
    if (pLevel > tOld) rTopic->SetLevel(pLevel);
    return tOld;
}

void WorldDialogue::ClearTopicReadFlag(const char* pTopic)
{
    if (DialogueTopic* rTopic = GetTopic(pTopic)) rTopic->MarkAsUnread();
}

// Decided by the topic's own level: -1 and 0 both give false. The levels kept per NPC play no
// part.
bool WorldDialogue::IsTopicRead(const char* pTopic) const
{
    const DialogueTopic* rTopic = GetTopic(pTopic);
    return rTopic && rTopic->GetLevel() > 0;
}

void WorldDialogue::WipeTopicData()
{
    // The listing points into the registry: it goes first, and only the goodbye
    // entry may stay while a listing is shown.
    mTopicListing->ClearList();
    mTopics->ClearList();
    if (mIsTopicsMode) {
        mTopicListing->AddElementAsTail("Yes", mGoodbyeTopic);
        // One entry is left, so a highlight further down would point past the end of the listing.
        if (mHighlightedTopic > 0) mHighlightedTopic = 0;
        mFirstVisibleTopic = 0;
    }
}

// Only arms topics mode and stores the NPC's name; ActivateTopicsMode does the switch. A null name
// or "Null" in any letter case disarms it. The goodbye label is reset here, so a custom one from
// SetGoodbyeName must be set after this call.
void WorldDialogue::ActivateTopicsModeAfterDialogue(const char* pNPC)
{
    mIsTopicsPending = false;
    if (!pNPC || !strcasecmp(pNPC, "Null")) return;
    mIsTopicsPending = true;
    CopyBounded(mPendingNPCName, sizeof(mPendingNPCName), pNPC);
    mGoodbyeTopic->SetDisplayName("Goodbye");
}

void WorldDialogue::SetGoodbyeName(const char* pLabel)
{
    if (pLabel) mGoodbyeTopic->SetDisplayName(pLabel);
}

// Highlight and scroll return to the top before the listing is rebuilt, since slots from an
// earlier listing may not exist in the new one. With a null NPC the listing holds just the goodbye
// entry.
void WorldDialogue::ActivateTopicsMode(const char* pNPC)
{
    mIsTopicsMode = true;
    mIsMajorSequence = false;
    mIsScenesMode = false;
    mHighlightedTopic = 0;
    mFirstVisibleTopic = 0;
    BuildTopicListing(pNPC);
}

// Fills the listing from the registry in registration order and puts the goodbye entry last, where
// Cancel expects it. Each entry's list name doubles as its read mark, "Yes" or "No", which
// RenderTopicsMode turns into a colour.
void WorldDialogue::BuildTopicListing(const char* pNPC)
{
    // Must come before the registry is pruned below, or the listing would still point at topics
    // that were just removed.
    mTopicListing->ClearList();
    if (pNPC) {
        CopyBounded(mCurrentNPCName, sizeof(mCurrentNPCName), pNPC);
        // Topics that only a save named were never registered by the scripts.
        mTopics->SetRandomPointerToHead();
        while (DialogueTopic* rTopic = static_cast<DialogueTopic*>(mTopics->GetRandomPointerEntry())) {
            // The pointer is advanced only when nothing was removed; a removal goes straight back
            // to the loop's test.
            if (!rTopic->GetDisplayName()) mTopics->RemoveRandomPointerEntry();
            else mTopics->IncrementRandomPointer();
        }
        for (int i = 0; i < mTopics->GetListSize(); i++) {
            DialogueTopic* rTopic = static_cast<DialogueTopic*>(mTopics->GetElementBySlot(i));
            // A level of -1 hides a topic, whether it is the topic's own level or the one held for
            // this NPC.
            if (rTopic->GetLevel() == -1 || rTopic->GetLevelOfNPC(pNPC) == -1) continue;
            mTopicListing->AddElementAsTail(rTopic->HasDiscussedBefore(pNPC) ? "Yes" : "No", rTopic);
        }
    }
    mTopicListing->AddElementAsTail("Yes", mGoodbyeTopic);
}

// Handles one press per tick, the first that matches. Slots run left to right in two columns, so
// even slots are on the left and a step of 2 moves one row.
void WorldDialogue::UpdateTopicsMode()
{
    const int tSize = mTopicListing->GetListSize();
    if (IsFirstPress("Up")) {
        if (mHighlightedTopic >= 2) {
            mHighlightedTopic -= 2;
            PlaySound("Menu|ChangeHighlight");
        }
        // Scrolls back before the highlight reaches the top row. With slot 4 shown first, moving
        // from 8 to 6 gives 6 < 4 + 4, so the first shown slot becomes 2.
        if (mFirstVisibleTopic > 0 && mHighlightedTopic < mFirstVisibleTopic + 4) mFirstVisibleTopic -= 2;
    } else if (IsFirstPress("Down")) {
        // The slot directly below must exist. With 5 entries, slot 2 can move down to 4, but slot
        // 3 stays because there is no slot 5.
        if (mHighlightedTopic < tSize - 2) {
            mHighlightedTopic += 2;
            PlaySound("Menu|ChangeHighlight");
        }
        // Scrolls once the highlight enters the fourth shown row, as long as entries remain below.
        // From first slot 0, moving from 4 to 6 satisfies 6 >= 0 + 6 and the first slot becomes 2.
        if (mFirstVisibleTopic < LastPageStart(tSize) && mHighlightedTopic >= mFirstVisibleTopic + 6)
            mFirstVisibleTopic += 2;
    } else if (IsFirstPress("Left")) {
        if (mHighlightedTopic % 2 == 1) {
            mHighlightedTopic--;
            PlaySound("Menu|ChangeHighlight");
        }
    } else if (IsFirstPress("Right")) {
        if (mHighlightedTopic % 2 == 0 && mHighlightedTopic < tSize - 1) {
            mHighlightedTopic++;
            PlaySound("Menu|ChangeHighlight");
        }
    } else if (IsFirstPress("Activate")) {
        DialogueTopic* rTopic = static_cast<DialogueTopic*>(mTopicListing->GetElementBySlot(mHighlightedTopic));
        if (!rTopic) return;
        mIsTopicsMode = false;
        PlaySound("Menu|Select");
        if (!xTopicsDirectory) {
            DebugManager::ForcePrint("WorldDialogue: no topic directory is set, topic %s of %s has no script to run.\n",
                                     rTopic->GetInternalName() ? rTopic->GetInternalName() : "NULL", mCurrentNPCName);
            Clear();
            return;
        }
        if (rTopic == mGoodbyeTopic) {
            // The path is built before Clear(), so it does not depend on what Clear() leaves in
            // mCurrentNPCName.
            char* tPath = InitializeString("%s/%s/100 %s.lua", xTopicsDirectory, mCurrentNPCName, "Goodbye");
            Clear();
            if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tPath);
            free(tPath);
            return;
        }
        // For directory "D", NPC "Ann" and topic "River" this gives "D/Ann/100 River.lua".
        char* tPath = InitializeString("%s/%s/100 %s.lua", xTopicsDirectory, mCurrentNPCName,
                                       rTopic->GetInternalName() ? rTopic->GetInternalName() : "");
        // Stores the topic's current level for this NPC before the script runs, so a level the
        // script raises later is not counted as already discussed.
        rTopic->SetNPCLevel(mCurrentNPCName, rTopic->GetLevel());
        // Clearing comes before the script: done afterwards, it would wipe any dialogue the script
        // had just started.
        Clear();
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tPath, 1, "S", "Hello");
        free(tPath);
    } else if (IsFirstPress("Cancel")) {
        // Cancel does not leave the mode. It jumps to the last entry, the goodbye, and scrolls to
        // the end of the listing, so leaving still takes an Activate press.
        mHighlightedTopic = tSize - 1 < 0 ? 0 : tSize - 1;
        const int tStart = LastPageStart(tSize);
        mFirstVisibleTopic = tStart < 0 ? 0 : tStart;
        PlaySound("Menu|ChangeHighlight");
    }
}

void WorldDialogue::RenderTopicsMode()
{
    if (!mIsConstructed) return;
    // A timer of -1 means no hide is running and the box is fully opaque. Otherwise the eased
    // progress over 30 ticks is taken away from 1.
    const float tAlpha = mHideTimer == -1
                             ? 1.0f
                             : 1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mHideTimer), 30.0f);
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.1f, 0.1f, 0.1f, 0.8f * tAlpha));
    KestrelColor::ClearMixer();
    rNamelessBox->Draw();

    glPushMatrix();
    glTranslatef(42.0f, 592.0f, 0.0f);
    const float tLineHeight = rMainFont->GetTextHeight() * mTextScale;
    for (int k = 0; k < cxTopicSlotsShown; k++) {
        const int tSlot = mFirstVisibleTopic + k;
        DialogueTopic* rTopic = static_cast<DialogueTopic*>(mTopicListing->GetElementBySlot(tSlot));
        if (!rTopic) break;
        const char* rRead = mTopicListing->GetNameOfElementBySlot(tSlot);
        if (rRead && !strcmp(rRead, "No")) KestrelColor::SetMixer(0.9f, 0.0f, 0.9f, tAlpha);
        else KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        // k % 2 picks the column and k / 2 the row: k = 3 lands at x = 12 + 460 on the second
        // line.
        rMainFont->DrawText(12.0f + (k % 2) * cxColumnWidth, (k / 2) * tLineHeight, 0, mTextScale,
                            rTopic->GetDisplayName() ? rTopic->GetDisplayName() : "");
    }
    // The highlight is a slot in the whole listing, so the scroll offset is taken off to find its
    // place on screen.
    const int tCursor = mHighlightedTopic - mFirstVisibleTopic;
    RenderCursor((tCursor % 2) * cxColumnWidth, (tCursor / 2) * tLineHeight + 5.0f, 0.8f * tLineHeight - 2.0f, tAlpha);
    glPopMatrix();
    KestrelColor::ClearMixer();
    RenderDialogueActors(1.0f);
    RenderFlash();
}

// --- The topics save block ----------------------------------------------------------

void WorldDialogue::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    // The format carries no version or length, so a change to the order or width of these fields
    // must be made in ReadBlock as well.
    if (!pBuffer) return;
    pBuffer->AppendInt32(mTopics->GetListSize());
    for (int i = 0; i < mTopics->GetListSize(); i++) {
        DialogueTopic* rTopic = static_cast<DialogueTopic*>(mTopics->GetElementBySlot(i));
        pBuffer->AppendStringWithLen(rTopic->GetInternalName() ? rTopic->GetInternalName() : "");
        pBuffer->AppendInt32(rTopic->GetLevel());
        BirchLinkedList* rNPCs = rTopic->GetNPCList();
        pBuffer->AppendInt32(rNPCs->GetListSize());
        for (int n = 0; n < rNPCs->GetListSize(); n++) {
            pBuffer->AppendStringWithLen(rNPCs->GetNameOfElementBySlot(n));
            pBuffer->AppendInt32(*static_cast<int32_t*>(rNPCs->GetElementBySlot(n)));
        }
    }
}

// Works in two phases: the block is read and checked as a whole, then applied. Topics the block
// does not name keep their present state.
void WorldDialogue::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    std::vector<StoredTopic> tStored;
    if (!ReadBlock(pFile, &tStored)) {
        DebugManager::ForcePrint("WorldDialogue: the topics block overruns its file. No topic was changed.\n");
        return;
    }
    for (const StoredTopic& rStored : tStored) {
        DialogueTopic* rTopic = GetTopic(rStored.mName.c_str());
        if (!rTopic) {
            // Known only to the save: no display name until the scripts register it.
            DialogueTopic* tTopic = new DialogueTopic();
            tTopic->SetName(rStored.mName.c_str());
            mTopics->AddElementAsTail(rStored.mName.c_str(), tTopic, RootObject::DeleteThis);
            rTopic = tTopic;
        }
        // The saved level replaces the current one even when it is lower, unlike RegisterTopic: a
        // topic registered at 2 and saved at 1 ends at 1.
        rTopic->SetLevel(rStored.mLevel);
        for (const auto& rNPC : rStored.mNPCs) rTopic->RegisterOrOverrideNPC(rNPC.first.c_str(), rNPC.second);
    }
}

// Tests a block without changing topics. It reads from the file's current position and moves it,
// so a caller that wants to load the same block afterwards has to go back first.
bool WorldDialogue::CheckBlock(VirtualFile* pFile)
{
    return pFile && ReadBlock(pFile, nullptr);
}
