// The dialogue box's visual-novel presentation: crossfading backgrounds, portraits
// drawn at horizontal positions that markup sets and animates, and the position
// formulas those sequences are written in.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "menus/dialogue/DialogueActor.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
// Letter case is ignored, so markup tags may be written in either case. pLength is the length of
// pText, which the caller has already measured.
bool StartsWith(const char* pText, size_t pLength, const char* pTag)
{
    const size_t tTagLength = strlen(pTag);
    return pLength >= tTagLength && !strncasecmp(pText, pTag, tTagLength);
}

// One field of a sequence, as the general sequences read theirs: false when its
// terminator never comes, so the sequence stays plain letters.
bool ReadField(const char* pText, char* pBuffer, int pStart, char pTerminator, int& rCount)
{
    // The buffer and count are cleared first, so a failed read leaves an empty word and not the
    // contents of uninitialised memory.
    pBuffer[0] = '\0';
    rCount = 0;
    const size_t tLength = strlen(pText);
    // The start is checked against the length before strchr runs, because a start beyond the end
    // would make it read outside the string.
    if (pStart < 0 || static_cast<size_t>(pStart) > tLength || !strchr(pText + pStart, pTerminator)) return false;
    rCount = WorldDialogue::ResolveNextWord(pText, pBuffer, pStart, pTerminator);
    return true;
}

// The cast is needed because isdigit is undefined for negative values, which a plain char can hold
// for non-ASCII text.
bool StartsWithDigit(const char* pText)
{
    return isdigit(static_cast<unsigned char>(pText[0])) != 0;
}

int ClampToInt(int64_t pValue)
{
    if (pValue > INT32_MAX) return INT32_MAX;
    if (pValue < INT32_MIN) return INT32_MIN;
    return static_cast<int>(pValue);
}

// The leading digits of a term, held within the 32-bit range.
int64_t LeadingNumber(const std::string& pTerm)
{
    int64_t tValue = 0;
    for (const char c : pTerm) {
        if (!isdigit(static_cast<unsigned char>(c))) break;
        tValue = tValue * 10 + (c - '0');
        // Capping after each digit keeps the next multiplication by 10 well inside 64 bits,
        // however many digits follow.
        if (tValue > INT32_MAX) tValue = INT32_MAX;
    }
    return tValue;
}

// Words map to 1 to 5 in the order listed, so "QuadIn" gives 3, matching the cases in
// UpdateVisualNovel. A number is taken as it stands; outside 1 to 5 it leaves the slot still,
// because UpdateVisualNovel skips it. An unknown word gives -1.
int ResolveMoveKind(const char* pWord)
{
    if (StartsWithDigit(pWord)) return atoi(pWord);
    const char* cxWords[] = {"Teleport", "Linear", "QuadIn", "QuadOut", "QuadInOut"};
    for (int i = 0; i < 5; i++)
        if (!strcasecmp(pWord, cxWords[i])) return i + 1;
    return -1;
}
} // namespace

// --- Backgrounds -----------------------------------------------------------------------

void WorldDialogue::RegisterBackgroundRemap(const char* pName, const char* pPath)
{
    if (!pName || !pPath) return;
    // The path is passed through "%s" so that a percent sign in it is not read as a format. The
    // list gets FreeThis to release the string.
    mBackgroundRemaps->AddElementAsTail(pName, InitializeString("%s", pPath), FreeThis);
}

// The current background becomes the previous one and the timer restarts, which sets up the
// crossfade drawn in RenderVisualNovelActors. A name with no remap is used directly as the
// bitmap's name. A null name changes nothing.
void WorldDialogue::SetVisualNovelBackground(const char* pName)
{
    if (!pName) return;
    const char* rRemap = static_cast<const char*>(mBackgroundRemaps->GetElementByName(pName));
    mBackgroundFadeTimer = 0;
    rPreviousNovelBackground = rNovelBackground;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    rNovelBackground = rLibrary ? rLibrary->GetBitmap(rRemap ? rRemap : pName) : nullptr;
}

// --- Positions -------------------------------------------------------------------------

float WorldDialogue::GetNovelX(int pSlot) const
{
    return pSlot >= 0 && pSlot < cxSlots ? mNovelSlots[pSlot].mX : 0.0f;
}

void WorldDialogue::SetNovelX(int pSlot, float pX)
{
    if (pSlot >= 0 && pSlot < cxSlots) mNovelSlots[pSlot].mX = pX;
}

// 0 means the slot is at rest. An invalid slot gives the same answer.
int WorldDialogue::GetNovelMoveKind(int pSlot) const
{
    return pSlot >= 0 && pSlot < cxSlots ? mNovelSlots[pSlot].mMoveKind : 0;
}

// Adds and subtracts terms from left to right, with no precedence or brackets. "Middle - HfBody +
// 10" gives 683 - 105 + 10 = 588. A term is a number, one of the fixed words or an actor's name,
// which stands for that actor's current x. A formula that begins with a sign gives 0.
int WorldDialogue::ComputeAdvancedFormula(const char* pText) const
{
    if (!pText || pText[0] == '+' || pText[0] == '-') return 0;
    int64_t tSum = 0;
    int tSign = 1;
    std::string tTerm;
    auto AddTerm = [&]() {
        if (tTerm.empty()) return;
        int64_t tValue = 0;
        if (StartsWithDigit(tTerm.c_str())) {
            tValue = LeadingNumber(tTerm);
        } else if (!strcasecmp(tTerm.c_str(), "LEdge")) {
            tValue = 0;
        } else if (!strcasecmp(tTerm.c_str(), "HfBody")) {
            tValue = 105;
        } else if (!strcasecmp(tTerm.c_str(), "Body")) {
            tValue = 210;
        } else if (!strcasecmp(tTerm.c_str(), "Middle")) {
            tValue = 683;
        } else if (!strcasecmp(tTerm.c_str(), "REdge")) {
            tValue = 1366;
        } else {
            const int tSlot = GetSlotOfActor(tTerm.c_str());
            // An unknown name is reported and counts as 0, so the rest of the formula still
            // applies.
            if (tSlot == -1) DebugManager::ForcePrint("Error, advanced formula cannot resolve %s.\n", tTerm.c_str());
            else tValue = static_cast<int64_t>(std::trunc(mNovelSlots[tSlot].mX));
        }
        tSum += tSign * tValue;
        // Held within twice the 32-bit range, so no number of terms can overflow.
        if (tSum > 2LL * INT32_MAX) tSum = 2LL * INT32_MAX;
        if (tSum < 2LL * INT32_MIN) tSum = 2LL * INT32_MIN;
        tTerm.clear();
    };
    for (const char* p = pText; *p; p++) {
        if (*p == ' ') continue;
        if (*p == '+' || *p == '-') {
            // The finished term is added before tSign changes, since it belongs to the sign in
            // front of it. Two signs in a row leave an empty term, which is skipped, so the later
            // sign wins: "5+-3" gives 2.
            AddTerm();
            tSign = *p == '+' ? 1 : -1;
            continue;
        }
        tTerm.push_back(*p);
    }
    // No sign follows the last term, so it has to be added here.
    AddTerm();
    return ClampToInt(tSum);
}

// --- Sequences -------------------------------------------------------------------------

int WorldDialogue::HandleSpecialSequencesVN(const char* pText)
{
    // Returns 0 when no sequence is recognised, and otherwise the position the handler reached.
    // Each tag includes its "|", so "[MOVECHAR|" cannot match a "[MOVECHARTIME|" sequence.
    if (!pText) return 0;
    const size_t tLength = strlen(pText);
    if (tLength >= 18 && StartsWith(pText, tLength, "[MOVECHARTIME|")) return HandleMoveChar(pText, tLength, true);
    if (tLength >= 10 && StartsWith(pText, tLength, "[MOVECHAR|")) return HandleMoveChar(pText, tLength, false);
    if (tLength >= 15 && StartsWith(pText, tLength, "[ADDCHARPOS|")) return HandleAddCharPos(pText, tLength);
    return 0;
}

// Reads every field before touching a slot, so a sequence with a missing terminator returns 0 and
// changes nothing. In "[MOVECHAR|0|Middle|Linear]" the fields start at 10, 12 and 19, and the
// result is 25, the place of the closing bracket. An unknown movement or slot also returns that
// position, after a warning, so the sequence is still consumed.
int WorldDialogue::HandleMoveChar(const char* pText, size_t, bool pIsTimed)
{
    char tWho[cxWordLen + 1];
    char tFormula[cxWordLen + 1];
    char tMove[cxWordLen + 1];
    char tTicks[cxWordLen + 1] = "";
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    int tCursor = pIsTimed ? 14 : 10;
    if (!ReadField(pText, tWho, tCursor, '|', n1)) return 0;
    tCursor += n1 + 1;
    if (!ReadField(pText, tFormula, tCursor, '|', n2)) return 0;
    tCursor += n2 + 1;
    if (!ReadField(pText, tMove, tCursor, pIsTimed ? '|' : ']', n3)) return 0;
    tCursor += n3;
    if (pIsTimed) {
        if (!ReadField(pText, tTicks, tCursor + 1, ']', n4)) return 0;
        tCursor += 1 + n4;
    }

    // The first field may be a slot number or an actor's name. An absent actor gives -1, which the
    // range test below rejects.
    const int tSlot = StartsWithDigit(tWho) ? atoi(tWho) : GetSlotOfActor(tWho);
    const int tKind = ResolveMoveKind(tMove);
    if (tKind == -1) {
        DebugManager::ForcePrint("Warning: Unable to resolve movement flag from %s, unknown type.\n", tMove);
        return tCursor;
    }
    const int tTarget = ComputeAdvancedFormula(tFormula);
    int tDuration = cxDefaultMoveTicks;
    if (pIsTimed) {
        tDuration = atoi(tTicks);
        // At least one tick keeps the easing in UpdateVisualNovel from dividing by zero.
        if (tDuration < 1) tDuration = 1;
    }
    if (tSlot < 0 || tSlot >= cxSlots) {
        DebugManager::ForcePrint("Warning: Unable to resolve slot %i from %s, out of range.\n", tSlot, tFormula);
        return tCursor;
    }
    NovelSlot& rSlot = mNovelSlots[tSlot];
    // The move starts from where the slot is now, so a new move given halfway through another
    // carries on without a jump.
    rSlot.mStartX = rSlot.mX;
    rSlot.mTargetX = static_cast<float>(tTarget);
    rSlot.mTimer = 0;
    rSlot.mDuration = tDuration;
    rSlot.mMoveKind = tKind;
    return tCursor;
}

// An actor already present is moved to the given slot, unless that slot is -1. A new actor goes to
// the given slot, or to the first free one when the number is out of range. If no slot is free,
// nobody is added, tSlot stays out of range and no position is set.
int WorldDialogue::HandleAddCharPos(const char* pText, size_t)
{
    char tName[cxWordLen + 1];
    char tSlotText[cxWordLen + 1];
    char tEmotion[cxWordLen + 1];
    char tFormula[cxWordLen + 1];
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    int tCursor = 12;
    if (!ReadField(pText, tName, tCursor, '|', n1)) return 0;
    tCursor += n1 + 1;
    if (!ReadField(pText, tSlotText, tCursor, '|', n2)) return 0;
    tCursor += n2 + 1;
    if (!ReadField(pText, tEmotion, tCursor, '|', n3)) return 0;
    tCursor += n3 + 1;
    if (!ReadField(pText, tFormula, tCursor, ']', n4)) return 0;
    tCursor += n4;

    int tSlot = atoi(tSlotText);
    const int tFound = GetSlotOfActor(tName);
    if (tFound != -1) {
        if (tSlot != -1) MoveActorToSlotI(tFound, tSlot);
    } else {
        bool tAdded = false;
        if (tSlot >= 0 && tSlot < cxSlots) {
            AddActorToSlot(tName, tSlot);
            tAdded = true;
        } else {
            for (int i = 0; i < cxSlots && !tAdded; i++) {
                if (rSlots[i]) continue;
                // tSlot takes over the slot found, so the position further down goes to the place
                // where the actor was really put.
                tSlot = i;
                AddActorToSlot(tName, tSlot);
                tAdded = true;
            }
        }
        if (tAdded) {
            SetActorEmotionS(tName, tEmotion);
            // SetSpeaker replaces the current speaker with its own copy.
            const std::string tSpeaker = mCurrentSpeaker ? mCurrentSpeaker : "";
            // A null speaker is passed on as null, so it does not turn into an empty name.
            SetSpeaker(mCurrentSpeaker ? tSpeaker.c_str() : nullptr);
        }
    }
    if (tSlot >= 0 && tSlot < cxSlots) {
        // Any running move is stopped, or the next UpdateVisualNovel would overwrite the position
        // set here.
        mNovelSlots[tSlot].mMoveKind = 0;
        mNovelSlots[tSlot].mX = static_cast<float>(ComputeAdvancedFormula(tFormula));
    }
    return tCursor;
}

// --- Per tick and drawing ----------------------------------------------------------------

void WorldDialogue::UpdateVisualNovel()
{
    // Runs once per tick. A linear move from 0 to 100 over 4 ticks gives 25, 50 and 75, then lands
    // on 100 and goes to rest.
    if (mBackgroundFadeTimer < cxBackgroundFadeTicks) mBackgroundFadeTimer++;
    for (NovelSlot& rSlot : mNovelSlots) {
        // A teleport ignores its duration and takes effect on the next update, not while the
        // markup is being read.
        if (rSlot.mMoveKind == 1) {
            rSlot.mX = rSlot.mTargetX;
            rSlot.mMoveKind = 0;
            continue;
        }
        if (rSlot.mMoveKind < 2 || rSlot.mMoveKind > 5) continue;
        if (rSlot.mTimer < INT32_MAX) rSlot.mTimer++;
        const float tT = static_cast<float>(rSlot.mTimer);
        const float tD = static_cast<float>(rSlot.mDuration);
        float tProgress = 1.0f;
        switch (rSlot.mMoveKind) {
        case 2: tProgress = rSlot.mDuration > 0 ? tT / tD : 1.0f; break;
        case 3: tProgress = EasingFunction::QuadraticIn(tT, tD); break;
        case 4: tProgress = EasingFunction::QuadraticOut(tT, tD); break;
        default: tProgress = EasingFunction::QuadraticInOut(tT, tD); break;
        }
        if (tProgress < 1.0f) {
            rSlot.mX = rSlot.mStartX + (rSlot.mTargetX - rSlot.mStartX) * tProgress;
        } else {
            // The target is assigned directly, so rounding in the interpolation cannot leave the
            // slot slightly off.
            rSlot.mX = rSlot.mTargetX;
            rSlot.mMoveKind = 0;
        }
    }
}

// Draws the backgrounds first and then the portraits. Each portrait is placed by the x that
// UpdateVisualNovel keeps for its slot and by the top of the dialogue box.
void WorldDialogue::RenderVisualNovelActors(float pAlpha)
{
    const bool tLowRes = DisplayManager::xLowDefinitionFlag;
    const float tScale = tLowRes ? 1.2f : 0.6f;
    // This offset is applied inside the scaled matrix, so 64 becomes 64 * 1.2 = 76.8 units on
    // screen.
    const float tDrawX = tLowRes ? 64.0f : 0.0f;

    const float tFade = EasingFunction::QuadraticInOut(static_cast<float>(mBackgroundFadeTimer),
                                                       static_cast<float>(cxBackgroundFadeTicks));
    // The old background stays at full strength under the new one until the fade ends. Fading both
    // at once would let whatever lies behind show through.
    if (1.0f - tFade > 0.0f && rPreviousNovelBackground) {
        glColor4f(1.0f, 1.0f, 1.0f, pAlpha);
        rPreviousNovelBackground->Draw();
    }
    if (tFade > 0.0f && rNovelBackground) {
        glColor4f(1.0f, 1.0f, 1.0f, tFade * pAlpha);
        rNovelBackground->Draw();
    }

    float tAll = 1.0f;
    if (mHideTimer != -1) tAll = 1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mHideTimer), 30.0f);
    else if (mIsMajorSequence) tAll = EasingFunction::QuadraticInOut(static_cast<float>(mPresentationTimer), 30.0f);
    glColor4f(1.0f, 1.0f, 1.0f, tAll);

    // The first pass draws the fully dark portraits and the second the others.
    for (int tPass = 0; tPass < 2; tPass++) {
        for (int i = 0; i < cxSlots; i++) {
            const bool tDark = rSlots[i] && rSlots[i]->IsFullDark();
            // Absent slots come in both passes; lit portraits go over dark ones.
            if (rSlots[i] && (tPass == 0) != tDark) continue;
            // The matrix is saved and restored for each slot, or the offsets and scales would add
            // up from one portrait to the next.
            glPushMatrix();
            glTranslatef(mNovelSlots[i].mX, mBoxRect.mTop, 0.0f);
            glScalef(tScale, tScale, 1.0f);
            // Actor crossfades wait until the box's own presentation has finished. At full alpha
            // the two portraits' strengths add up to 1: an ease of 0.25 draws the outgoing one at
            // 0.75 and the incoming one at 0.25.
            if (mCrossfadeTimers[i] < cxCrossfadeTicks && mPresentationTimer >= cxPresentationTicks) {
                const float tEase = EasingFunction::QuadraticInOut(static_cast<float>(mCrossfadeTimers[i]),
                                                                   static_cast<float>(cxCrossfadeTicks));
                const float tOutgoing = (1.0f - tEase) * pAlpha;
                if (rPreviousActors[i] && rPreviousImages[i])
                    rPreviousActors[i]->RenderAtVN(rPreviousImages[i], tDrawX, 0.0f, tOutgoing, 0);
                if (rSlots[i]) rSlots[i]->RenderAtVN(tDrawX, 0.0f, 1.0f - tOutgoing, 0);
            } else if (rSlots[i]) {
                rSlots[i]->RenderAtVN(tDrawX, 0.0f, pAlpha, 0);
            }
            glPopMatrix();
        }
    }
    // The OpenGL colour persists between draws, so it is set back to opaque white for whatever is
    // drawn next.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
