// The text level's instruction queue: scripts queue text, key waits, portrait
// changes, script calls, sounds and fades, and the tick runs them in order up to
// the next key wait. Appended text is wrapped into the 100-line log here.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/Subdivide.h"
#include "textadv/level/TextImagePack.h"
#include "textadv/level/TextInstructionPack.h"
#include "textadv/level/TextPack.h"
#include "textadv/level/TextScriptExecPack.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// Owns a queued instruction once it has left the queue.
struct InstructionDeleter
{
    // Runs when an OwnedInstruction goes out of scope, so each way out of a RunQueue pass, early
    // returns included, releases the instruction through the same DeleteThis that the queue is
    // given for entries it still holds.
    void operator()(TextInstructionPack* pPack) const { TextInstructionPack::DeleteThis(pPack); }
};
using OwnedInstruction = std::unique_ptr<TextInstructionPack, InstructionDeleter>;

// Takes over pData: it ends up either in the returned instruction or freed here when the
// allocation fails, so a caller must not touch it afterwards. The null returned on failure can go
// straight to RegisterInstruction, which ignores it.
TextInstructionPack* NewInstruction(int pType, void* pData)
{
    KEST_MEMORY_HERE();
    TextInstructionPack* nPack = static_cast<TextInstructionPack*>(kestmemoryalloc(sizeof(TextInstructionPack)));
    if (!nPack) {
        free(pData);
        return nullptr;
    }
    nPack->Initialize();
    nPack->mType = pType;
    nPack->mData = pData;
    return nPack;
}

// Queued text gets its own copy because the instruction may run many ticks after the caller's
// string is gone.
char* CopyText(const char* pText)
{
    char* nCopy = nullptr;
    KEST_MEMORY_HERE();
    ResetString(nCopy, pText);
    return nCopy;
}

BirchBitmap* LookUpImage(const char* pPath)
{
    // The word "Null" in any letter case means no picture, without asking the library.
    // RegisterImage and SetDefaultImage turn a null path away, so a script that wants an entry
    // without an image has to pass the word.
    if (!pPath || !strcasecmp(pPath, "Null")) return nullptr;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    return rLibrary ? rLibrary->GetBitmap(pPath) : nullptr;
}

TextImagePack* NewImagePack(const char* pName, const char* pPath, int pLayer)
{
    KEST_MEMORY_HERE();
    TextImagePack* nPack = static_cast<TextImagePack*>(kestmemoryalloc(sizeof(TextImagePack)));
    if (!nPack) return nullptr;
    nPack->Initialize();
    nPack->SetName(pName);
    nPack->rImage = LookUpImage(pPath);
    nPack->mLayer = pLayer;
    return nPack;
}

} // namespace

void TextLevel::RegisterInstruction(TextInstructionPack* pInstruction)
{
    if (!pInstruction) return;
    mInstructionQueue->AddElementAsTail("X", pInstruction, TextInstructionPack::DeleteThis);
}

void TextLevel::RegisterBlocker()
{
    RegisterInstruction(NewInstruction(TextInstructionPack::cxBlocker, nullptr));
}

void TextLevel::RegisterAppend(const char* pText)
{
    if (!pText) return;
    char* nCopy = CopyText(pText);
    if (nCopy) RegisterInstruction(NewInstruction(TextInstructionPack::cxAppend, nCopy));
}

void TextLevel::RegisterImage(const char* pName, const char* pPath, int pLayer)
{
    if (!pName || !pPath) return;
    TextImagePack* nPack = NewImagePack(pName, pPath, pLayer);
    if (nPack) RegisterInstruction(NewInstruction(TextInstructionPack::cxImage, nPack));
}

void TextLevel::UnregisterImage()
{
    RegisterInstruction(NewInstruction(TextInstructionPack::cxRemoveImages, nullptr));
}

void TextLevel::SetDefaultImage(const char* pName, const char* pPath, int pLayer)
{
    if (!pName || !pPath) return;
    TextImagePack* nPack = NewImagePack(pName, pPath, pLayer);
    if (nPack) RegisterInstruction(NewInstruction(TextInstructionPack::cxDefaultImage, nPack));
}

void TextLevel::RegisterExecScript(const char* pPath, int pCount, const char* const* pArguments)
{
    if (!pPath) return;
    KEST_MEMORY_HERE();
    TextScriptExecPack* nPack = static_cast<TextScriptExecPack*>(kestmemoryalloc(sizeof(TextScriptExecPack)));
    if (!nPack) return;
    nPack->Initialize();
    nPack->SetPath(pPath);
    // Arguments past cxMaxArguments are dropped and the call is still queued. A negative count or
    // a null array queues the script with no arguments.
    const int tCount = pCount < TextScriptExecPack::cxMaxArguments ? pCount : TextScriptExecPack::cxMaxArguments;
    for (int i = 0; i < tCount && pArguments; i++) nPack->AddArgument(pArguments[i]);
    RegisterInstruction(NewInstruction(TextInstructionPack::cxExecScript, nPack));
}

void TextLevel::RegisterPlaySFX(const char* pName)
{
    if (!pName) return;
    char* nCopy = CopyText(pName);
    if (nCopy) RegisterInstruction(NewInstruction(TextInstructionPack::cxPlaySound, nCopy));
}

void TextLevel::RegisterFadeOut(const char* pScript)
{
    // A fade without a script carries the text "Null" rather than a null pointer, so StartFadeOut
    // and StartFadeIn get a string from here in either case.
    char* nCopy = CopyText(pScript ? pScript : "Null");
    if (nCopy) RegisterInstruction(NewInstruction(TextInstructionPack::cxFadeOut, nCopy));
}

void TextLevel::RegisterFadeIn(const char* pScript)
{
    char* nCopy = CopyText(pScript ? pScript : "Null");
    if (nCopy) RegisterInstruction(NewInstruction(TextInstructionPack::cxFadeIn, nCopy));
}

// True only when this call itself reached a key wait. An emptied queue, a wait that was already
// pending and a level replaced by a script all give false, so false does not promise that the
// level still exists.
bool TextLevel::HandleEvents(bool pForce)
{
    return RunQueue(pForce) == QueueStop::cxBlocked;
}

TextLevel::QueueStop TextLevel::RunQueue(bool pForce)
{
    if (!pForce && mIsBlocked) return QueueStop::cxEnd;
    // Taken before any script runs, so that IsStillActive can be asked about this level by address
    // alone, without reading a member of an object that may be gone.
    const RootLevel* const rSelf = this;

    // Each instruction leaves the queue before it runs, so a script that queues more
    // appends behind it and the walk reaches those too.
    while (mInstructionQueue->GetListSize() > 0) {
        // The walk goes back to the head on each pass instead of holding a position, which keeps
        // it valid when an instruction changes the list, and runs entries in the order they were
        // queued.
        mInstructionQueue->SetRandomPointerToHead();
        OwnedInstruction tInstruction(static_cast<TextInstructionPack*>(mInstructionQueue->LiberateRandomPointerEntry()));
        if (!tInstruction) continue;

        switch (tInstruction->mType) {
        case TextInstructionPack::cxBlocker:
            mIsBlocked = true;
            // The wait has already left the queue, so a later run starts with the instruction
            // behind it. With text A, a wait and text B queued, this run logs A and the next one
            // B.
            return QueueStop::cxBlocked;
        case TextInstructionPack::cxAppend:
            AppendText(static_cast<const char*>(tInstruction->mData));
            break;
        case TextInstructionPack::cxImage:
        case TextInstructionPack::cxRemoveImages:
        case TextInstructionPack::cxDefaultImage:
            RunPortraitInstruction(tInstruction->mType, tInstruction->mData);
            break;
        case TextInstructionPack::cxExecScript: {
            const TextScriptExecPack* rCall = static_cast<const TextScriptExecPack*>(tInstruction->mData);
            LuaManager* rLua = LuaManager::Fetch();
            if (rLua && rCall) {
                rLua->ClearArgumentList();
                // The argument list belongs to the shared Lua manager, so it is cleared, sized and
                // filled anew right before the file runs; otherwise arguments of an earlier call
                // could show up in this script.
                rLua->SetArgumentListSize(rCall->mArgumentCount);
                for (int i = 0; i < rCall->mArgumentCount; i++) rLua->AddArgument(rCall->mArguments[i]);
                rLua->ExecuteLuaFileBypass(rCall->mPath);
                // The script may have handed the map manager another level.
                if (!IsStillActive(rSelf)) return QueueStop::cxLevelGone;
            }
            break;
        }
        case TextInstructionPack::cxPlaySound:
            if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(static_cast<const char*>(tInstruction->mData));
            break;
        case TextInstructionPack::cxFadeOut:
            StartFadeOut(static_cast<const char*>(tInstruction->mData));
            break;
        case TextInstructionPack::cxFadeIn:
            StartFadeIn(static_cast<const char*>(tInstruction->mData));
            break;
        default:
            break;
        }
    }
    return QueueStop::cxEnd;
}

void TextLevel::AppendText(const char* pText)
{
    if (!pText) return;
    BirchFont* rFont = GetLineFontForNewText();
    if (!rFont) {
        // Lines are wrapped by measuring them; before a skin found its fonts nothing can be.
        DebugManager::ForcePrint("TextLevel: Text was appended before a skin found its fonts; it was dropped.\n");
        return;
    }
    // Set before the loop, so an empty string sets it too, though it adds no line.
    mTextRolled = true;

    const int tLength = static_cast<int>(strlen(pText));
    int tCursor = 0;
    while (tCursor < tLength) {
        int tConsumed = 0;
        char* tLine = Subdivide::SubdivideString(tConsumed, pText + tCursor, 0, mTextWrapWidth, rFont, 1.0f);
        // Nothing consumed would never finish; the rest of the text goes on one line.
        if (tConsumed < 1) tConsumed = tLength - tCursor;
        // Moves on before the null check below, so a piece that yields no line is skipped instead
        // of tried forever. A 25-character text whose first line consumes 12 goes on at 12 and
        // ends at 25.
        tCursor += tConsumed;
        if (!tLine) continue;

        KEST_MEMORY_HERE();
        TextPack* nLine = static_cast<TextPack*>(kestmemoryalloc(sizeof(TextPack)));
        if (!nLine) {
            // Until it is stored in nLine->mText the wrapped line belongs to this loop; from then
            // on TextPack::DeleteThis takes care of it.
            free(tLine);
            continue;
        }
        nLine->Initialize();
        nLine->mText = tLine;
        if (!strncasecmp(tLine, "[POS:", 5)) {
            // A "[POS:" line gets a timer one above the counter and leaves the counter alone. With
            // the counter at 0 and a step of S, the lines text, "[POS:", text get 0, 1 - S and -S.
            nLine->mRevealTimer = mRevealCounter + 1;
        } else {
            nLine->mRevealTimer = mRevealCounter;
            // The counter never wraps however much text arrives in one tick.
            if (strlen(tLine) > 1 && mRevealCounter > INT_MIN + cxRevealStep) mRevealCounter -= cxRevealStep;
        }
        if (!mTextLog->AddElementAsHead("X", nLine, TextPack::DeleteThis)) {
            // Skipping the font as well keeps mTextLog and mTextLogFonts in step: entry n of one
            // describes entry n of the other, with the newest line at 0.
            TextPack::DeleteThis(nLine);
            continue;
        }
        mTextLogFonts.push_front(rFont);
        mTextScroll = 0;
        TrimTextLog();
    }
}

void TextLevel::TrimTextLog()
{
    // Both lists lose their oldest entry together. The comparison is strict, so a log of exactly
    // cxLogLimit lines is left whole.
    while (mTextLog->GetListSize() > cxLogLimit) {
        mTextLog->DeleteTail();
        if (!mTextLogFonts.empty()) mTextLogFonts.pop_back();
    }
}

BirchFont* TextLevel::GetLineFont(int pSlot) const
{
    // Slots count from the newest line. With three lines logged, 0 to 2 give a font, while -1 and
    // 3 give null.
    if (pSlot < 0 || static_cast<size_t>(pSlot) >= mTextLogFonts.size()) return nullptr;
    return mTextLogFonts[static_cast<size_t>(pSlot)];
}
