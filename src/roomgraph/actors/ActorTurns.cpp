// The room actor's instruction queue, its moves between rooms with the flight and
// lake rules, and the turn procedure the entity manager's turn system runs.
#include "roomgraph/actors/Actor.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/ScriptNumbers.h"
#include "firstperson/level/VisualLevel.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "roomgraph/rooms/PathInstructions.h"

#include <string>
#include <strings.h>

namespace {
struct InstructionName
{
    const char* mText;
    // Moves are the room's direction index plus one, so north is 0 as a direction and 1 as a code.
    // This offset recurs wherever paths, connections and instructions meet.
    int mCode;
};
const InstructionName cxInstructionNames[] = {
    { "Skip Turn", 0 }, { "Move North", 1 }, { "N", 1 }, { "Move East", 2 }, { "E", 2 },
    { "Move South", 3 }, { "S", 3 },        { "Move West", 4 }, { "W", 4 }, { "Move Up", 5 },
    { "U", 5 },         { "Move Down", 6 },  { "D", 6 },
};

// Matches the whole name without regard to case. A null name counts as not lakeside, which makes
// the movement checks refuse it.
bool IsLakesideName(const char* pName)
{
    if (!pName) return false;
    return !strcasecmp(pName, "Lakeside West") || !strcasecmp(pName, "Lakeside East") ||
           !strcasecmp(pName, "Lakeside Centre");
}

// Names the moving actor for the disguise rule while it lives.
class CorrupterCheckScope
{
public:
    // Keeps the old name so that nested scopes put back what they found. The pointer is stored
    // without a copy, so the name must outlive the scope.
    explicit CorrupterCheckScope(const char* pName) : rPrevious(Actor::xrCorrupterCheckName)
    {
        Actor::xrCorrupterCheckName = pName;
    }
    ~CorrupterCheckScope() { Actor::xrCorrupterCheckName = rPrevious; }
    // A copy would restore the old name a second time, perhaps in the middle of another check.
    CorrupterCheckScope(const CorrupterCheckScope&) = delete;
    CorrupterCheckScope& operator=(const CorrupterCheckScope&) = delete;

private:
    const char* rPrevious;
};

const KestrelColor cxWarningRed = KestrelColor::MapRGBAF(1.0f, 0.4f, 0.4f, 1.0f);
// With the first-person view up, the view walks after a move the player's command made.
void FollowInFirstPerson()
{
    if (VisualLevel* rLevel = VisualLevel::Fetch()) rLevel->HandlePlayerCommandOverride();
}

} // namespace

// --- Queue ------------------------------------------------------------------------------

int Actor::GetInstructionFromString(const char* pText)
{
    // Null gives cxInstructionNone without a word, while unknown text gives the same result and is
    // logged.
    if (!pText) return cxInstructionNone;
    for (const InstructionName& rName : cxInstructionNames)
        if (!strcasecmp(rName.mText, pText)) return rName.mCode;
    DebugManager::ForcePrint("Actor:GetInstructionFromString - Error: Unknown instruction %s\n", pText);
    return cxInstructionNone;
}

void Actor::AppendInstruction(int pCode)
{
    // Fullness is tested before the code is looked at, so even cxInstructionNone is logged when
    // the list is full.
    if (mInstructionCount >= cxMaxInstructions) {
        DebugManager::ForcePrint("Actor:AppendInstruction - Failed, instruction list too long.\n");
        return;
    }
    if (pCode == cxInstructionNone) return;
    mInstructions[mInstructionCount++] = pCode;
}

void Actor::AppendInstructionS(const char* pText)
{
    AppendInstruction(GetInstructionFromString(pText));
}

// Free slots must hold cxInstructionNone, because GetQueuedInstruction reads by slot without
// looking at the count.
void Actor::WipeInstructions()
{
    for (int& rSlot : mInstructions) rSlot = cxInstructionNone;
    mInstructionCount = 0;
}

int Actor::GetQueuedInstruction(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxMaxInstructions) return cxInstructionNone;
    return mInstructions[pSlot];
}

// Takes the instruction off the list before running it, so anything the move sets off sees the
// queue without it. A queue of 2, 1 becomes 1 with a count of one, and then 2 is handled.
void Actor::HandleFirstQueued()
{
    if (mInstructionCount < 1) return;
    const int tCode = mInstructions[0];
    for (int i = 0; i < cxMaxInstructions - 1; i++) mInstructions[i] = mInstructions[i + 1];
    mInstructions[cxMaxInstructions - 1] = cxInstructionNone;
    mInstructionCount--;
    HandleInstruction(tCode);
}

// Replaces the queue with the whole path to the named room. Asking for the current room leaves the
// queue alone, but a room with no path leaves it empty, since the wipe comes first. Path moves 0,
// 1 are queued as 2 codes, 1 and 2.
void Actor::AppendMoveToRoom(const char* pName)
{
    if (!pName || !rCurrentRoom || !rCurrentRoom->GetName() || !strcasecmp(rCurrentRoom->GetName(), pName)) return;
    WipeInstructions();
    const PathInstructions* rPath = rCurrentRoom->GetPathTo(pName);
    if (!rPath) return;
    for (int i = 0; i < rPath->mMoveCount; i++) AppendInstruction(rPath->mMoves[i] + 1);
}

// Looks up the same path as AppendMoveToRoom but returns just its first step and leaves the queue
// untouched.
int Actor::GetInstructionForMoveTo(const char* pName)
{
    if (!pName || !rCurrentRoom || !rCurrentRoom->GetName() || !strcasecmp(rCurrentRoom->GetName(), pName))
        return cxInstructionNone;
    const PathInstructions* rPath = rCurrentRoom->GetPathTo(pName);
    if (!rPath || rPath->mMoveCount < 1) return cxInstructionNone;
    return rPath->mMoves[0] + 1;
}

// --- One instruction --------------------------------------------------------------------

bool Actor::IsFleeingHostiles() const
{
    if (!rCurrentRoom) return false;
    // Names this actor for the length of the room's hostility check; the old name comes back on
    // return.
    const CorrupterCheckScope tScope(GetName());
    return rCurrentRoom->HasHostileEntity(mTeam);
}

void Actor::HandleInstructionS(const char* pText)
{
    HandleInstruction(GetInstructionFromString(pText));
}

// Codes that end the turn come first, then the checks that can refuse a move, and last the move
// itself. mHasHandledTurn tells the caller whether the turn was used up; a missing exit or an
// unknown code leaves it as it was.
void Actor::HandleInstruction(int pCode)
{
    // Ends the turn silently, unlike a skip, which prints that time passes. HandleTurnUpdate uses
    // it for a stunned player after printing a line of its own.
    if (pCode == cxInstructionDone) {
        mHasHandledTurn = true;
        mLastInstruction = 0;
        return;
    }
    if (pCode == cxInstructionSkip) {
        mHasHandledTurn = true;
        mLastInstruction = 0;
        PrintByCode(cxPrintTimePasses, true, GetName(), "Null", "Null");
        return;
    }
    if (pCode < 1 || pCode > MirefellRoom::cxDirections) {
        DebugManager::ForcePrint("Error: Instruction code %i cannot be handled.\n", pCode);
        return;
    }
    if (!rCurrentRoom) return;
    mLastMoveWasFlight = false;

    bool tIsFlight = false;
    if (mNeedsStaminaToFlee && IsFleeingHostiles()) {
        // Stamina equal to the cost is enough: with a cost of 3, an actor with 3 may run and one
        // with 2 loses the turn. This comes before the exit is looked up, so a blocked flight
        // costs the turn in any direction.
        if (mStats.mStamina < DetermineFleeCost()) {
            mHasHandledTurn = true;
            mLastInstruction = 0;
            PrintFleeBlocked();
            return;
        }
        tIsFlight = true;
        mLastMoveWasFlight = true;
    }

    MirefellRoom* rTarget = rCurrentRoom->GetConnection(pCode - 1);
    if (!rTarget) {
        mLastMoveWasFlight = false;
        // The turn stays open; the player is told why the key moved nothing.
        if (mIsPlayerControlled) AppendNoExitToConsole(pCode - 1);
        return;
    }
    if (mMovementRestricted && !IsLakesideName(rTarget->GetName())) {
        MirefellLevel::AppendToConsoleStatic("You cannot move away from the lake in your current form.");
        return;
    }

    // The flight is paid only now that the move is sure to happen.
    if (tIsFlight) SetStamina(script_numbers::ClampedDifference(mStats.mStamina, DetermineFleeCost()));
    // Remembered before SetRoom so that the room left behind can still be told of the exit.
    MirefellRoom* rOld = rCurrentRoom;
    SetRoom(rTarget);
    mHasHandledTurn = true;
    mLastInstruction = pCode;
    // Both rooms are told after the actor has changed rooms and while mLastMoveWasFlight still
    // holds, so their responses can tell a flight from a walk. Clearing the flag earlier would
    // hide that from them.
    rTarget->RespondToActorEntry(this, rOld);
    rOld->RespondToActorExit(this);
    mLastMoveWasFlight = false;
}

// --- Movement checks --------------------------------------------------------------------

bool Actor::CanChangeRooms(const char* pRoomName)
{
    // Asks without moving or printing. The tests stand in the same order as in
    // AppendNoMoveErrorToConsole, so keep the two in step or the player may be given the wrong
    // reason.
    if (!rCurrentRoom || IsControlled() || IsStunned()) return false;
    if (mNeedsStaminaToFlee && IsFleeingHostiles() && mStats.mStamina < DetermineFleeCost()) return false;
    if (mMovementRestricted) return IsLakesideName(pRoomName);
    return true;
}

void Actor::AppendNoMoveErrorToConsole(const char* pRoomName)
{
    if (!rCurrentRoom) return;
    // Stays in place when none of the reasons below applies, for instance for a lakeside room the
    // actor may enter.
    const char* rText = "You can't move for an undefined reason!";
    if (IsControlled()) {
        rText = "You can't move, something is controlling your actions!";
    } else if (IsStunned()) {
        rText = "You can't move, you're stunned!";
    } else if (mNeedsStaminaToFlee && IsFleeingHostiles() && mStats.mStamina < DetermineFleeCost()) {
        rText = "You can't run, you're out of stamina!";
    } else if (mMovementRestricted) {
        if (!pRoomName) return;
        if (!IsLakesideName(pRoomName)) rText = "You can't move away from the lake as a rusalka.";
    }
    MirefellLevel::AppendToConsoleStatic(rText, 0.0f, cxWarningRed);
}

void Actor::AppendNoExitToConsole(int pDirection)
{
    if (!rCurrentRoom || pDirection < 0 || pDirection >= MirefellRoom::cxDirections) return;
    // An open way needs no explanation, so nothing is printed.
    if (rCurrentRoom->GetConnection(pDirection)) return;
    const char* cxWords[MirefellRoom::cxDirections] = { "north", "east", "south", "west", "up", "down" };
    std::string tLine = std::string(rCurrentRoom->GetName() ? rCurrentRoom->GetName() : "This room") + " has no way " +
                        cxWords[pDirection] + ".";
    std::string tWays;
    for (int i = 0; i < MirefellRoom::cxDirections; i++) {
        if (!rCurrentRoom->GetConnection(i)) continue;
        tWays += (tWays.empty() ? "" : ", ") + std::string(cxWords[i]);
    }
    // With exits east and down, a try north from "Hall" gives "Hall has no way north. Ways out:
    // east, down." A room with no exits gets the first sentence alone.
    if (!tWays.empty()) tLine += " Ways out: " + tWays + ".";
    MirefellLevel::AppendToConsoleStatic(tLine.c_str());
}

// --- Turns ------------------------------------------------------------------------------

void Actor::RunScriptAsActive(const char* pPath)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!pPath || !rLua) return;
    // The script may replace its own path while it runs.
    const std::string tPath(pPath);
    rLua->PushExecPop(this, tPath.c_str());
}

// Runs repeatedly until mHasHandledTurn is set. Stun, lost willpower and the queue are tried in
// that order, then one of override script, player command, AI script or nothing. PushPrint must be
// matched by one PopPrint on each way out, so a new return needs its own.
void Actor::HandleTurnUpdate()
{
    RecheckObscurers();
    if (mHasHandledTurn) return;
    DebugManager::PushPrint(false, "Non-player AI %s updates.\n", GetName());

    bool tCheckQueue = true;
    if (mTurnsToRecovery > 0) {
        DebugManager::Print("A\n");
        mHasHandledTurn = true;
        // One point of stun per turn, however many ticks the turn takes.
        if (!mStunCounted) mTurnsToRecovery--;
        mStunCounted = true;
        if (mTurnsToRecovery == 0) {
            Revive(false);
        } else if (mIsPlayerControlled) {
            // Reopens the turn so that the player still has to give a command; the branches below
            // turn that command into a turn spent stunned.
            mHasHandledTurn = false;
        } else {
            DebugManager::PopPrint("Non-player AI completes, stunned.\n");
            return;
        }
        tCheckQueue = false;
    }

    if (tCheckQueue) {
        // An actor with combat statistics and no willpower loses the turn. HandleEndOfTurn gives
        // the willpower back slowly.
        if (mHasCombatStatistics && mStats.mWillpower < 1) {
            DebugManager::Print("B\n");
            mHasHandledTurn = true;
            DebugManager::PopPrint("Non-player AI completes, confounded.\n");
            return;
        }
        if (mInstructionCount > 0) {
            DebugManager::Print("C\n");
            // Cleared first so that a flag left by another actor's script cannot count. If the
            // wakeup script sets it, the queue is kept but passed over and the actor decides
            // afresh below; without a script the queue simply runs.
            xWakeUpFlag = false;
            if (mWakeupScript && !mOverrideScript) RunScriptAsActive(mWakeupScript);
            if (!xWakeUpFlag) {
                HandleFirstQueued();
                // Closes the turn even when the queued move was refused, so an actor facing a
                // missing exit does not hold up the turn.
                mHasHandledTurn = true;
                DebugManager::PopPrint("Non-player AI completes, no wakeup.\n");
                return;
            }
        }
    }

    if (mOverrideScript) {
        DebugManager::Print("D\n");
        if (!mIsPlayerControlled) {
            RunScriptAsActive(mOverrideScript);
            // An instruction the script set directly goes before the queue, which is used when
            // there is none.
            if (mInstructionCount > 0 && xInstruction == cxInstructionNone) {
                HandleFirstQueued();
                mHasHandledTurn = true;
                DebugManager::PopPrint("Non-player AI completes, command overrided.\n");
                return;
            }
            if (xInstruction != cxInstructionNone) {
                // Copied and cleared before it is handled, since xInstruction is shared and must
                // not be taken for a later command.
                const int tCode = xInstruction;
                xInstruction = cxInstructionNone;
                HandleInstruction(tCode);
            } else {
                mHasHandledTurn = true;
            }
        } else if (!xAreControlsEnabled) {
            // The player's turn under an override script has two stages. This first tick opens the
            // controls, runs the script and stores its choice; a later tick waits for a command
            // and then carries out the stored choice.
            xAreControlsEnabled = true;
            xInstruction = cxInstructionNone;
            RunScriptAsActive(mOverrideScript);
            mPendingOverrideInstruction = xInstruction;
            xInstruction = cxInstructionNone;
            if (MirefellLevel* rLevel = MirefellLevel::Fetch()) {
                rLevel->SetActivePortraitName(GetName());
                rLevel->SetActivePortrait(GetActiveImage());
            }
        } else if (xInstruction != cxInstructionNone) {
            DebugManager::ForcePrint("Instruction received. %i %i\n", xInstruction, mPendingOverrideInstruction);
            // The command decides when, the script decides what: if the script chose 2 and the
            // player sends 1, the actor moves east.
            int tCode = mPendingOverrideInstruction;
            if (IsStunned() || tCode == cxInstructionNone) {
                tCode = cxInstructionDone;
                PrintByCode(cxPrintTimePassesStunned, true, GetName(), "Null", "Null");
            }
            xInstruction = cxInstructionNone;
            HandleInstruction(tCode);
            // The controls close once the turn is used up. After a refused move they stay open and
            // the next command tries the stored choice again.
            if (mHasHandledTurn) xAreControlsEnabled = false;
            FollowInFirstPerson();
        }
    } else if (mIsPlayerControlled) {
        DebugManager::Print("E\n");
        if (!xAreControlsEnabled) {
            xAreControlsEnabled = true;
            // Drops any command left from before the controls opened, so the player starts the
            // turn with a fresh choice.
            xInstruction = cxInstructionNone;
            if (MirefellLevel* rLevel = MirefellLevel::Fetch()) {
                rLevel->SetActivePortraitName(GetName());
                rLevel->SetActivePortrait(GetActiveImage());
            }
        } else if (xInstruction != cxInstructionNone) {
            int tCode = xInstruction;
            if (IsStunned()) {
                // Any command from a stunned player passes the turn instead of moving.
                tCode = cxInstructionDone;
                PrintByCode(cxPrintTimePassesStunned, true, GetName(), "Null", "Null");
            }
            xInstruction = cxInstructionNone;
            HandleInstruction(tCode);
            if (mHasHandledTurn) xAreControlsEnabled = false;
        }
    } else if (mAIScript) {
        DebugManager::Print("F\n");
        RunScriptAsActive(mAIScript);
        if (mInstructionCount > 0 && xInstruction == cxInstructionNone) {
            DebugManager::Print("1\n");
            HandleFirstQueued();
            mHasHandledTurn = true;
            DebugManager::PopPrint("Non-player AI completes, AI handled.\n");
            return;
        }
        if (xInstruction != cxInstructionNone) {
            DebugManager::Print("2\n");
            const int tCode = xInstruction;
            xInstruction = cxInstructionNone;
            HandleInstruction(tCode);
        } else {
            DebugManager::Print("3\n");
            // A script that chose nothing ends the turn here; otherwise the script would run again
            // on the next update.
            mHasHandledTurn = true;
        }
    } else {
        DebugManager::Print("G\n");
        mHasHandledTurn = true;
    }
    DebugManager::PopPrint("Non-player AI completes, normally.\n");
}

void Actor::HandleEndOfTurn()
{
    mHasHandledTurn = false;
    mStunCounted = false;
    DebugManager::Print(" %s ends turn.\n", GetName() ? GetName() : "");

    if (mHasCombatStatistics && mStats.mWillpower < mStats.mWillpowerMax) {
        mWillpowerRegen++;
        // One point returns after three ended turns below the maximum.
        if (mWillpowerRegen >= 3) {
            mWillpowerRegen = 0;
            mStats.mWillpower++;
            // Going from 0 to 1 is the moment HandleTurnUpdate stops taking the actor's turns
            // away, so the message belongs to this step alone.
            if (mStats.mWillpower == 1) PrintByCode(cxPrintRefocused, true, GetName(), "Null", "Null");
        }
    }

    // Stamina returns only in peace: a hostile in the room sets the count back to zero, so two
    // calm turns followed by a threat earn nothing.
    if (!rCurrentRoom || IsFleeingHostiles()) {
        mStaminaRegen = 0;
        return;
    }
    mStaminaRegen++;
    if (mStaminaRegen > 2) {
        mStaminaRegen = 0;
        // The third calm turn in a row gives one point, up to the maximum. The count restarts even
        // when stamina is already full.
        if (mStats.mStamina < mStats.mStaminaMax) mStats.mStamina++;
    }
}
