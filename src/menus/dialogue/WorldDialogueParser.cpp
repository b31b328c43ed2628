// The dialogue box's text: name references, the speaker colon, markup sequences
// run as the parser reaches them, and word wrap into lines of letters.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/DialogueActor.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
// Ignores case, so "[block]" matches "[BLOCK]". pLength is the count of characters left from pText
// on, and a tag longer than that is rejected before the comparison.
bool StartsWith(const char* pText, size_t pLength, const char* pTag)
{
    const size_t tTagLength = strlen(pTag);
    return pLength >= tTagLength && !strncasecmp(pText, pTag, tTagLength);
}

// Whether the terminator occurs at or after the start, before the text ends.
bool HasTerminator(const char* pText, int pStart, char pTerminator)
{
    const size_t tLength = strlen(pText);
    if (pStart < 0 || static_cast<size_t>(pStart) > tLength) return false;
    return strchr(pText + pStart, pTerminator) != nullptr;
}

// One argument of a sequence; false when its terminator never comes, so the
// sequence is plain letters and the parser never reads past the text.
bool ReadArgument(const char* pText, char* pBuffer, int pStart, char pTerminator, int& rCount)
{
    // The count is 0 both for an empty argument and for a failed read, so callers must go by the
    // returned bool. The buffer is emptied first because ResolveNextWord leaves it untouched when
    // it refuses its input.
    pBuffer[0] = '\0';
    rCount = 0;
    if (!HasTerminator(pText, pStart, pTerminator)) return false;
    rCount = WorldDialogue::ResolveNextWord(pText, pBuffer, pStart, pTerminator);
    return true;
}
} // namespace

// Copies from pStart up to the terminator and returns the number of characters copied, without the
// terminator. In "[E|Happy]" with pStart 3 it yields "Happy" and 5, so 3 + 5 is the index of the
// bracket. pBuffer must hold cxWordLen + 1 characters, since copying stops at cxWordLen and the
// closing zero follows.
int WorldDialogue::ResolveNextWord(const char* pText, char* pBuffer, int pStart, char pTerminator)
{
    if (!pText || !pBuffer || pStart < 0) return 0;
    const size_t tLength = strlen(pText);
    if (static_cast<size_t>(pStart) > tLength) return 0;
    int tCount = 0;
    pBuffer[0] = '\0';
    for (size_t i = static_cast<size_t>(pStart); i < tLength; i++) {
        if (pText[i] == pTerminator || tCount >= cxWordLen) return tCount;
        pBuffer[tCount++] = pText[i];
        pBuffer[tCount] = '\0';
    }
    // The text ended before the terminator.
    pBuffer[0] = '\0';
    return 0;
}

// Starts the word afresh at each space, so what remains is the text after the last one, or an
// empty string when the line ends in a space. The caller owns the result and releases it with
// free.
char* WorldDialogue::ResolveLastWord(BirchLinkedList* pLine)
{
    std::string tWord;
    for (BirchLinkedListEntry* rEntry = FirstEntry(pLine); rEntry; rEntry = rEntry->rNext) {
        const char tLetter = static_cast<DialogueLetterPack*>(rEntry->rData)->mLetter;
        if (tLetter == ' ') tWord.clear();
        else tWord.push_back(tLetter);
    }
    return InitializeString("%s", tWord.c_str());
}

// Adds up the kerned advance of each letter against its successor, with 0 standing for the
// successor of the last one. The result is unscaled: WrapAfterLetter multiplies it by mTextScale
// before comparing.
float WorldDialogue::ComputeLengthOf(BirchLinkedList* pLine) const
{
    if (!pLine || !mIsConstructed || !rMainFont) return 0.0f;
    float tWidth = 0.0f;
    for (BirchLinkedListEntry* rEntry = FirstEntry(pLine); rEntry; rEntry = rEntry->rNext) {
        const DialogueLetterPack* rLetter = static_cast<DialogueLetterPack*>(rEntry->rData);
        const DialogueLetterPack* rNext = rEntry->rNext ? static_cast<DialogueLetterPack*>(rEntry->rNext->rData) : nullptr;
        tWidth += rMainFont->GetKerningBetween(static_cast<unsigned char>(rLetter->mLetter),
                                               rNext ? static_cast<unsigned char>(rNext->mLetter) : 0);
    }
    return tWidth;
}

void WorldDialogue::NewLine()
{
    BirchLinkedList* tLine = new BirchLinkedList(true);
    // mDialogueLines owns the new line and deletes it; rCurrentLine merely points at it.
    mDialogueLines->AddElementAsTail("X", tLine, BirchLinkedList::DeleteThis);
    rCurrentLine = tLine;
}

void WorldDialogue::AppendLetter(char pLetter)
{
    if (!rCurrentLine) NewLine();
    KEST_MEMORY_HERE();
    DialogueLetterPack* tLetter = static_cast<DialogueLetterPack*>(kestmemoryalloc(sizeof(DialogueLetterPack)));
    if (!tLetter) return;
    // The memory is raw and no constructor has run, so Initialize has to come before the fields
    // are set.
    tLetter->Initialize();
    tLetter->mLetter = pLetter;
    // Staggers the letters of one append: the first starts at 0, the second at -2, the sixth at
    // -10.
    tLetter->mProgress = -2 * mLetterCount;
    tLetter->mIsRainbow = mIsRainbow;
    // A pointer, not a copy: drawing reads the colour through it, so a change to mTextColor also
    // recolours letters already written. The rainbow flag, in contrast, is fixed when the letter
    // is added.
    tLetter->rColor = &mTextColor;
    rCurrentLine->AddElementAsTail("X", tLetter, DialogueLetterPack::DeleteThis);
    mLetterCount++;
}

// Runs after each plain letter, once the letter is in the line, and breaks the line when its
// scaled width reaches cxWrapWidth. rLastWrap is the first slot that may be searched for a space,
// which keeps letters of an earlier append where they are. Without a space in that range the old
// line stays whole and the next letter opens the new one.
void WorldDialogue::WrapAfterLetter(int& rLastWrap)
{
    if (ComputeLengthOf(rCurrentLine) * mTextScale < cxWrapWidth) return;
    // NewLine repoints rCurrentLine, so the full line has to be remembered first.
    BirchLinkedList* rOldLine = rCurrentLine;
    NewLine();

    int tLastSpace = -1;
    for (int i = rOldLine->GetListSize() - 1; i >= rLastWrap && i >= 0; i--) {
        if (static_cast<DialogueLetterPack*>(rOldLine->GetElementBySlot(i))->mLetter == ' ') {
            tLastSpace = i;
            break;
        }
    }
    if (tLastSpace >= 0) {
        // The word being written moves whole; the space stays behind.
        rOldLine->SetDeallocation(false);
        // Removing the same slot again and again keeps the letters in order. For "the cat sat" the
        // last space is slot 7, so slot 8 is taken until eight letters remain, and "sat" opens the
        // new line. Deallocation is off meanwhile because the letters change owner and must
        // survive their removal.
        while (rOldLine->GetListSize() > tLastSpace + 1) {
            void* rLetter = rOldLine->RemoveElementI(tLastSpace + 1);
            rCurrentLine->AddElementAsTail("X", rLetter, DialogueLetterPack::DeleteThis);
        }
        rOldLine->SetDeallocation(true);
    }
    // The new line holds nothing but text of this append, so the next search may go back to its
    // first slot.
    rLastWrap = 0;
}

// Adds text to the box in three stages: name references are replaced, a leading speaker is split
// off, and the rest is walked character by character through HandleSpecialSequences. Because
// replacement comes first, sequences inside a display name are run as well. While a block is
// pending, text is stored instead of parsed.
void WorldDialogue::AppendString(const char* pText)
{
    if (!pText) return;
    mIsRestarting = false;
    mIsTextComplete = false;

    // Name references become their display names.
    std::string tText;
    const size_t tSourceLength = strlen(pText);
    for (size_t i = 0; i < tSourceLength; i++) {
        const char* rClose = nullptr;
        // Eight characters is the shortest full reference, "[NAME|" with one letter and a bracket.
        // Without a closing bracket the text is kept as plain characters.
        if (tSourceLength - i >= 8 && !strncasecmp(pText + i, "[NAME|", 6)) rClose = strchr(pText + i + 6, ']');
        if (!rClose) {
            tText.push_back(pText[i]);
            continue;
        }
        std::string tName(pText + i + 6, rClose);
        if (tName.size() > static_cast<size_t>(cxWordLen)) tName.resize(cxWordLen);
        const char* rRemap = static_cast<const char*>(mNameRemaps->GetElementByName(tName.c_str()));
        // A name that has no remap is shown as it was written.
        tText += rRemap ? rRemap : tName.c_str();
        i = static_cast<size_t>(rClose - pText);
    }

    // This is also how the text behind a block marker gets stored: the loop below calls
    // AppendString with it once mIsBlocked is set, and the call ends here. The joined string must
    // be built before the old remainder is freed, as it reads from it.
    if (mIsBlocked) {
        char* tJoined = InitializeString("%s%s", mBlockRemainder ? mBlockRemainder : "", tText.c_str());
        free(mBlockRemainder);
        mBlockRemainder = tJoined;
        return;
    }

    const int tSavedStack = xAppendStack;
    xAppendStack++;
    const char* rText = tText.c_str();
    const int tLength = static_cast<int>(tText.size());
    int tStart = 0;

    // Only an outermost append looks for a speaker. The display name is dropped first, so text
    // without a speaker gets the box without a name panel.
    if (mTargetAutoresolve && xAppendStack == 1) {
        ResetString(mDisplayName, nullptr);
        int tNameStart = 0;
        std::string tSpeaker;
        bool tHasSpeaker = false;
        for (int p = 0; p < tLength; p++) {
            // A colon behind a block belongs to text that is not shown yet, so the search ends
            // there.
            if (StartsWith(rText + p, tLength - p, "[BLOCK]") || StartsWith(rText + p, tLength - p, "[SOFTBLOCK]")) break;
            if (rText[p] == ']') {
                // Keeps a sequence that stands before the name from becoming part of it.
                tNameStart = p + 1;
            } else if (rText[p] == ':' && p + 1 < tLength && rText[p + 1] != ':' && p >= tNameStart + 1 &&
                       !mIsScenesMode) {
                // With "Mei:Hello" the colon is at 3, the speaker is "Mei" and parsing starts at
                // 4, so neither name nor colon is written as letters.
                tSpeaker.assign(rText + tNameStart, rText + p);
                if (tSpeaker.size() > static_cast<size_t>(cxWordLen)) tSpeaker.resize(cxWordLen);
                tHasSpeaker = true;
                tStart = p + 1;
                break;
            }
        }
        if (tHasSpeaker) {
            SetSpeaker(tSpeaker.c_str());
            DialogueActor* rFound = nullptr;
            for (int i = 0; i < mActors->GetListSize(); i++) {
                DialogueActor* rActor = static_cast<DialogueActor*>(mActors->GetElementBySlot(i));
                if (IsActorOnStage(rActor) != -1 && rActor->IsSpeaking(tSpeaker.c_str())) rFound = rActor;
            }
            // In a major sequence the name is shown only if an actor on stage speaks under it;
            // otherwise mDisplayName stays cleared. Outside one, any speaker's name is shown.
            if (rFound || !mIsMajorSequence) {
                ResetString(mDisplayName, tSpeaker.c_str());
                const char* rRemap = static_cast<const char*>(mNameRemaps->GetElementByName(tSpeaker.c_str()));
                ResetString(mRemappedDisplayName, rRemap ? rRemap : tSpeaker.c_str());
            }
        }
    }

    if (!rCurrentLine) {
        // Each append ends by clearing rCurrentLine, so the next one picks up the last line and
        // continues it.
        rCurrentLine = static_cast<BirchLinkedList*>(mDialogueLines->GetTail());
        if (!rCurrentLine) NewLine();
    }
    mLetterCount = 0;
    // Slots filled by earlier appends are out of bounds for the wrap search. If the line already
    // holds 10 letters, spaces count from slot 10 on.
    int tLastWrap = rCurrentLine->GetListSize();
    BirchLinkedList* rWrapLine = rCurrentLine;

    for (int p = tStart; p < tLength; p++) {
        // Zero means the character is written as a letter, or as a colon when xIsColon is set. A
        // positive result is the offset of the last character of the sequence, and a negative one
        // means a block was reached.
        const int tResult = HandleSpecialSequences(rText + p);
        if (tResult == 0) {
            if (xIsColon == 1) {
                AppendLetter(':');
                // A doubled colon is written once, so its second character is skipped.
                p++;
            } else if (xIsColon == 2) {
                AppendLetter(':');
            } else {
                // Spaces are dropped until the first plain letter has been written, such as the
                // one in "Mei: Hello". [CLEAR] brings this state back.
                if (rText[p] == ' ' && !mIsLineStarted) continue;
                // A line begun by a sequence or a wrap is looked back over from its start.
                if (rCurrentLine != rWrapLine) tLastWrap = 0;
                AppendLetter(rText[p]);
                mIsLineStarted = true;
                WrapAfterLetter(tLastWrap);
                rWrapLine = rCurrentLine;
            }
        } else if (tResult > 0) {
            if (mIsRestarting) {
                // The rest starts over as an outermost append.
                const std::string tRest(rText + p + 7);
                // With the counter at 0 the nested call counts as outermost and looks for a
                // speaker again. The saved value is restored at the end of this call.
                xAppendStack = 0;
                AppendString(tRest.c_str());
                break;
            }
            // Lands on the last character of the sequence; the loop's own increment then steps
            // past it.
            p += tResult;
        } else {
            // The lengths of "[SOFTBLOCK]" and "[BLOCK]", so the marker itself is not stored with
            // the remainder.
            const int tMarker = mIsSoftBlock ? 11 : 7;
            const std::string tRest(rText + p + tMarker);
            AppendString(tRest.c_str());
            break;
        }
    }
    rCurrentLine = nullptr;
    xAppendStack = tSavedStack;
}

// Tests the start of pText for a sequence, runs it at once and reports how far to skip. A sequence
// whose argument is not terminated has no effect and returns 0, so its bracket is written like any
// other letter.
int WorldDialogue::HandleSpecialSequences(const char* pText)
{
    xIsColon = 0;
    if (!pText) return 0;
    const size_t tLength = strlen(pText);
    char tFirst[cxWordLen + 1] = {};
    char tSecond[cxWordLen + 1] = {};
    char tThird[cxWordLen + 1] = {};
    int n1 = 0, n2 = 0, n3 = 0;

    if (tLength >= 2 && pText[0] == '\\' && pText[1] == 'n') {
        NewLine();
        return 1;
    }
    if (pText[0] == '\n') {
        NewLine();
        return 0;
    }
    if (!mIsScenesMode && pText[0] == ':' && pText[1] != ':') {
        // A single colon inside the text makes the word just before it the speaker: after "Well,
        // Mei" that is "Mei". The colon is still written, which xIsColon 2 requests.
        char* tWord = ResolveLastWord(rCurrentLine);
        SetSpeaker(tWord);
        free(tWord);
        xIsColon = 2;
        return 0;
    }
    if (!mIsScenesMode && tLength >= 2 && pText[0] == ':' && pText[1] == ':') {
        xIsColon = 1;
        return 0;
    }
    if (StartsWith(pText, tLength, "[BLOCK]")) {
        mIsBlocked = true;
        mIsSoftBlock = false;
        return -1;
    }
    if (StartsWith(pText, tLength, "[SOFTBLOCK]")) {
        mIsBlocked = true;
        mIsSoftBlock = true;
        mSoftBlockTimer = 0;
        return -1;
    }
    if (StartsWith(pText, tLength, "[VOICE|")) {
        // A final "[VOICE|" names nobody, which selects the default voice.
        if (tLength == 7) {
            SetVoice("");
            return 6;
        }
        if (ReadArgument(pText, tFirst, 7, ']', n1)) {
            if (!strcasecmp(tFirst, "Leader") || !strcasecmp(tFirst, "Thought")) SetVoice(mLeaderName);
            else SetVoice(tFirst);
            return 7 + n1;
        }
        return 0;
    }
    if (StartsWith(pText, tLength, "[SPOOKY]")) {
        mIsRainbow = true;
        return 7;
    }
    if (StartsWith(pText, tLength, "[NOSPOOKY]")) {
        mIsRainbow = false;
        return 9;
    }
    if (StartsWith(pText, tLength, "[CLEAR]")) {
        Clear();
        mIsLineStarted = false;
        // Makes AppendString hand the rest of the text to a new outermost append, so the result 7
        // only has to be positive here and is not used as a skip.
        mIsRestarting = true;
        mIsTextComplete = false;
        mLetterCount = 0;
        NewLine();
        return 7;
    }
    if (tLength >= 5 && StartsWith(pText, tLength, "[E|")) {
        if (!ReadArgument(pText, tFirst, 3, ']', n1)) return 0;
        SetActorEmotionS("ACTIVE", tFirst);
        return 3 + n1;
    }
    if (tLength >= 13 && StartsWith(pText, tLength, "[EMOTION|")) {
        // The second argument starts one past the separator. In "[EMOTION|Mei|Happy]" n1 is 3, so
        // it starts at 13, and with n2 at 5 the result is 18, the index of the bracket. Both
        // arguments must be read before anything is changed.
        if (!ReadArgument(pText, tFirst, 9, '|', n1) || !ReadArgument(pText, tSecond, 9 + n1 + 1, ']', n2)) return 0;
        SetActorEmotionS(tFirst, tSecond);
        return 9 + n1 + 1 + n2;
    }
    if (tLength >= 15 && StartsWith(pText, tLength, "[ADDCHAR|")) {
        if (!ReadArgument(pText, tFirst, 9, '|', n1) || !ReadArgument(pText, tSecond, 9 + n1 + 1, '|', n2) ||
            !ReadArgument(pText, tThird, 9 + n1 + 1 + n2 + 1, ']', n3))
            return 0;
        HandleAddChar(tFirst, tSecond, tThird);
        return 9 + n1 + 1 + n2 + 1 + n3;
    }
    if (tLength >= 11 && StartsWith(pText, tLength, "[REMCHAR|")) {
        if (!ReadArgument(pText, tFirst, 9, ']', n1)) return 0;
        // Does not stop at the first match: each slot holding an actor of that name is emptied.
        for (int i = 0; i < cxSlots; i++)
            if (rSlots[i] && !strcasecmp(rSlots[i]->GetName(), tFirst)) RemoveActor(i);
        return 9 + n1;
    }
    if (tLength >= 17 && StartsWith(pText, tLength, "[REMCHARBYSLOT|")) {
        if (!ReadArgument(pText, tFirst, 15, ']', n1)) return 0;
        RemoveActor(atoi(tFirst));
        return 15 + n1;
    }
    if (tLength >= 14 && StartsWith(pText, tLength, "[BACKGROUND|")) {
        if (!ReadArgument(pText, tFirst, 12, ']', n1)) return 0;
        SetVisualNovelBackground(tFirst);
        return 12 + n1;
    }
    if (tLength >= 9 && StartsWith(pText, tLength, "[FOCUS|")) {
        if (!ReadArgument(pText, tFirst, 7, ']', n1)) return 0;
        SetSpeaker(tFirst);
        return 7 + n1;
    }
    if (tLength >= 9 && StartsWith(pText, tLength, "[SOUND|")) {
        if (!ReadArgument(pText, tFirst, 7, ']', n1)) return 0;
        // Without an audio manager nothing plays, but the sequence is still skipped and not
        // written out.
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(tFirst);
        return 7 + n1;
    }
    if (tLength >= 9 && StartsWith(pText, tLength, "[MUSIC|")) {
        if (!ReadArgument(pText, tFirst, 7, ']', n1)) return 0;
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlayMusic(tFirst);
        return 7 + n1;
    }
    // Reached only when none of the sequences above matched, so those take precedence in a visual
    // novel too.
    if (mIsVisualNovel) return HandleSpecialSequencesVN(pText);
    return 0;
}

// Brings an actor on stage or moves one that is already there. For an actor on stage, slot -1
// means stay put, and pEmotion is not applied.
void WorldDialogue::HandleAddChar(const char* pActor, const char* pSlot, const char* pEmotion)
{
    const int tSlot = atoi(pSlot);
    int tFound = -1;
    for (int i = 0; i < cxSlots && tFound == -1; i++)
        if (rSlots[i] && !strcasecmp(rSlots[i]->GetName(), pActor)) tFound = i;

    if (tFound != -1) {
        if (tSlot != -1) MoveActorToSlotI(tFound, tSlot);
        return;
    }
    int tTarget = tSlot;
    // A slot outside the valid range, -1 included, means the first free one. With all slots taken
    // the actor is not added.
    if (tTarget < 0 || tTarget >= cxSlots) {
        tTarget = -1;
        for (int i = 0; i < cxSlots && tTarget == -1; i++)
            if (!rSlots[i]) tTarget = i;
        if (tTarget == -1) return;
    }
    AddActorToSlot(pActor, tTarget);
    SetActorEmotionS(pActor, pEmotion);
    // SetSpeaker replaces the current speaker with its own copy.
    const std::string tSpeaker = mCurrentSpeaker ? mCurrentSpeaker : "";
    SetSpeaker(mCurrentSpeaker ? tSpeaker.c_str() : nullptr);
}

// Asks the Lua function fnResolvePortraitForForm for the emotion to use. "Neutral" is written
// first and stays whenever the function is missing, fails or returns something other than a
// string. pResult must hold cxWordLen + 1 characters.
void WorldDialogue::ResolveEmotionForForm(const char* pActor, const char* pEmotion, char* pResult)
{
    if (!pResult) return;
    CopyBounded(pResult, cxWordLen + 1, "Neutral");
    LuaManager* rLua = LuaManager::Fetch();
    if (!pActor || !pEmotion || !rLua) return;
    lua_State* L = rLua->GetLuaState();
    const int tTop = lua_gettop(L);
    lua_getglobal(L, "fnResolvePortraitForForm");
    if (lua_isfunction(L, -1)) {
        lua_pushstring(L, pActor);
        lua_pushstring(L, pEmotion);
        if (lua_pcall(L, 2, 1, 0) != LUA_OK) {
            const char* rMessage = lua_tostring(L, -1);
            DebugManager::ForcePrint("WorldDialogue::ResolveEmotionForForm - Error in lua function: %s\n",
                                     rMessage ? rMessage : "");
        } else if (lua_type(L, -1) != LUA_TSTRING) {
            DebugManager::ForcePrint("WorldDialogue::ResolveEmotionForForm - Error, function did not return a string.\n");
        } else {
            // The copy has to be made before the stack is reset, because Lua may collect the
            // string once it is popped.
            CopyBounded(pResult, cxWordLen + 1, lua_tostring(L, -1));
        }
    }
    // Restores the stack height on each path after the global was pushed, whether a result, an
    // error message or a non-function is on top.
    lua_settop(L, tTop);
}
