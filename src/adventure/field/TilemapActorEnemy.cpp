// Field-enemy behaviour of the tile-map actor: its modes, the per-tick states (idle,
// look-around, chase, give up, patrol turn), the touch that opens a combat, and
// whether it joins a combat that another enemy opened.
#include "adventure/field/TilemapActor.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/BodySquare.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/HitDetection.h"
#include "core/math/ThreeDimensionReal.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "world/entities/EntityManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
// Distances below this, half a tile, count as touching: it is the limit for opening a combat, for
// picking up a bag refill and for ending the trial walk in ComputeReinforcement. The tests are
// strict, so exactly 8 pixels is not yet contact.
constexpr float cxContactRange = 8.0f;
constexpr int cxAlertBlinkTicks = 45;
constexpr float cxTileSize = 16.0f;
constexpr float cxRadToDeg = 57.29578f;

// Brings an angle into 0 up to but not including 360, so facing 0, which gives -90, becomes 270.
// The second loop must follow the first: a tiny negative angle plus 360 can round to exactly 360,
// and is then brought to 0.
float WrapDegrees(float pAngle)
{
    while (pAngle < 0.0f) pAngle += 360.0f;
    while (pAngle >= 360.0f) pAngle -= 360.0f;
    return pAngle;
}

// Gives null for a null name, an unknown entity or an entity of another type, so callers can pass
// an unset mFollowTarget directly. The type check has to come before the cast.
TilemapActor* ActorNamed(const char* pName)
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootObject* rObject = (rEntities && pName) ? rEntities->GetEntity(pName) : nullptr;
    if (!rObject || !rObject->IsOfType(TilemapActor::cxTypeCode)) return nullptr;
    return static_cast<TilemapActor*>(rObject);
}

// Root, scene folder and scene joined into ".../Scene_Begin.lua" for the enemy's defeat
// scene. The root path is kept without a trailing slash elsewhere, so a slash joins it to
// the folder unless either side already carries one.
char* SceneBeginPath(const char* pScene)
{
    const char* tRoot = AdventureLevel::xRootPath ? AdventureLevel::xRootPath : "";
    const char* tFolder = AdventureCombatUI::xCutsceneFolderPath ? AdventureCombatUI::xCutsceneFolderPath : "";
    const size_t tRootLen = strlen(tRoot);
    const bool tJoined = tRootLen == 0 || tRoot[tRootLen - 1] == '/' || tFolder[0] == '/';
    // The caller owns the returned string and must free it; MakeContact does so on both of its
    // ways out.
    return InitializeString("%s%s%s/%s/Scene_Begin.lua", tRoot, tJoined ? "" : "/", tFolder, pScene ? pScene : "");
}
// Whether a body square there meets a wall, anything that blocks a walker, or an exit.
bool IsBodyBlockedForFoe(AdventureLevel& pLevel, float pX, float pY, int pDepth)
{
    if (IsBodyBlocked(pLevel, pX, pY, pDepth)) return true;
    const BirchLinkedList* rExits = pLevel.GetExitList();
    // The exit areas are tested with their edges included, at the points BodySquarePoints returns.
    // This keeps StepOffTheParty from placing an enemy on an exit.
    for (const std::array<float, 2>& rPoint : BodySquarePoints(pX, pY)) {
        const float tX = rPoint[0];
        const float tY = rPoint[1];
        for (BirchLinkedListEntry* rEntry = rExits ? rExits->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
            const auto* rExit = static_cast<const ExitPackage*>(rEntry->rData);
            if (rExit && tX >= rExit->mX && tX <= rExit->mX + rExit->mW && tY >= rExit->mY && tY <= rExit->mY + rExit->mH) return true;
        }
    }
    return false;
}

// Moves an enemy drawn on the party to the nearest open spot where it is not, away from
// the leader where it can; it stays put when there is none within a few tiles.
void StepOffTheParty(TilemapActor& pEnemy)
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    TilemapActor* rLeader = rLevel ? rLevel->LocatePlayerActor() : nullptr;
    if (!rLeader || !IsDrawnOnTheParty(*rLevel, pEnemy.GetWorldX(), pEnemy.GetWorldY())) return;
    const float tFromX = pEnemy.GetWorldX();
    const float tFromY = pEnemy.GetWorldY();
    float tAwayX = tFromX - rLeader->GetWorldX();
    float tAwayY = tFromY - rLeader->GetWorldY();
    // On exact overlap there is no direction away from the leader and all eight ways would score
    // 0, so positive Y is taken as the preferred side.
    if (tAwayX == 0.0f && tAwayY == 0.0f) tAwayY = 1.0f;
    struct Way
    {
        float mX, mY;
    };
    std::vector<Way> tWays;
    for (int i = 0; i < 8; i++) {
        const float tAngle = static_cast<float>(i) * 45.0f / cxRadToDeg;
        // Rounding to three decimals removes the float noise of cos and sin. Straight ways get a
        // true 0 on the other axis, and mirrored diagonals tie exactly in the sort below.
        tWays.push_back({ std::round(std::cos(tAngle) * 1000.0f) / 1000.0f, std::round(std::sin(tAngle) * 1000.0f) / 1000.0f });
    }
    // Orders the ways by how far they point away from the leader, best first, and ties keep their
    // angle order. With an away vector of (0, 1) the 90 degree way scores 1 and comes first, then
    // 45 and 135 degrees with 0.707 each, in that order.
    std::stable_sort(tWays.begin(), tWays.end(), [&](const Way& pA, const Way& pB) {
        return pA.mX * tAwayX + pA.mY * tAwayY > pB.mX * tAwayX + pB.mY * tAwayY;
    });
    const int tDepth = pEnemy.GetCollisionDepth();
    // Distance is the outer loop, so a near spot on a poor side wins over a farther one on the
    // best side. The search ends at 48 pixels.
    for (int tReach = 1; tReach <= 3 * static_cast<int>(cxTileSize); tReach++) {
        for (const Way& rWay : tWays) {
            const float tX = std::round(tFromX + rWay.mX * static_cast<float>(tReach));
            const float tY = std::round(tFromY + rWay.mY * static_cast<float>(tReach));
            // The line test rejects a spot that is open in itself but lies behind a wall, which
            // the enemy would otherwise jump through.
            if (IsDrawnOnTheParty(*rLevel, tX, tY) || IsBodyBlockedForFoe(*rLevel, tX, tY, tDepth) ||
                rLevel->IsLineClipped(tFromX + 4.0f, tFromY + 4.0f, tX + 4.0f, tY + 4.0f, tDepth)) {
                continue;
            }
            pEnemy.SetPositionByPixel(tX, tY);
            return;
        }
    }
}

} // namespace

// --- Modes and members ----------------------------------------------------------------------

void TilemapActor::FreeEnemyMembers()
{
    // Strings are released with free and lists with delete. Each pointer is cleared afterwards, so
    // a second call does no harm, and the node names must go while mPatrolNodeCount still holds
    // their number.
    free(mUniqueEnemyName);
    mUniqueEnemyName = nullptr;
    free(mDefeatScene);
    mDefeatScene = nullptr;
    free(mFollowTarget);
    mFollowTarget = nullptr;
    delete mCombatEnemyList;
    mCombatEnemyList = nullptr;
    delete mIgnoreList;
    mIgnoreList = nullptr;
    delete mFollowers;
    mFollowers = nullptr;
    delete mChaseTrail;
    mChaseTrail = nullptr;
    for (int i = 0; i < mPatrolNodeCount; i++) free(mPatrolNodes[i]);
    free(mPatrolNodes);
    mPatrolNodes = nullptr;
    mPatrolNodeCount = 0;
}

// Does nothing for an actor that is already an enemy, including one put into wander mode. The
// other way round works: ActivateWanderMode has no such guard and can turn a fighting enemy into a
// wanderer.
void TilemapActor::ActivateEnemyMode(const char* pName)
{
    if (!pName || mIsEnemy) return;
    ResetString(mUniqueEnemyName, pName);
    mIsEnemy = true;
    mIsWanderMode = false;
    mEnemyState = cxStateIdle;
    mNewWanderPoint = true;
    // The list starts anew here, so names given to AddCombatEnemy before the activation are
    // dropped. Activate first, then add them.
    delete mCombatEnemyList;
    // The names are the list's entry names; the values are unused.
    mCombatEnemyList = new BirchLinkedList(false);
    // "None" is the unset path: no shadow to look up.
    if (xEnemyShadowPath && strcasecmp(xEnemyShadowPath, "None")) SetShadow(xEnemyShadowPath);
}

// Makes an enemy that strolls around its present position and ignores the player; PulseIgnore
// keeps it that way. The actor must already stand at its post, because the leash is taken from its
// position at this moment.
void TilemapActor::ActivateWanderMode()
{
    mIsEnemy = true;
    mIsWanderMode = true;
    mIgnoringPlayer = true;
    mEnemyState = cxStateLookAround;
    mStateTimer = 0;
    // The first look around lasts 30 to 179 ticks, so wanderers activated together set off at
    // different times.
    mStateDuration = 30 + rand() % 150;
    mLeashX = mWorldX;
    mLeashY = mWorldY;
}

// Replaces any earlier route. "North|South|" gives two nodes and "North|South" only North. A null
// path, "Null" or a path without a bar leaves the actor with no patrol.
void TilemapActor::ActivatePatrolMode(const char* pPath)
{
    mIsPatrolling = false;
    for (int i = 0; i < mPatrolNodeCount; i++) free(mPatrolNodes[i]);
    free(mPatrolNodes);
    mPatrolNodes = nullptr;
    mPatrolNodeCount = 0;
    // A new route may be shorter than the old one, and an index kept from before could then point
    // past its end.
    mPatrolIndex = 0;
    if (!pPath || !strcasecmp(pPath, "Null")) return;
    int tCount = 0;
    for (const char* c = pPath; *c; c++) {
        if (*c == '|') tCount++;
    }
    if (tCount < 1) return;
    // The table is zeroed so that a name whose allocation fails stays null, which both
    // GetPatrolNodeName and the freeing loops can handle.
    mPatrolNodes = static_cast<char**>(calloc(static_cast<size_t>(tCount), sizeof(char*)));
    if (!mPatrolNodes) return;
    // Each name ends at a '|'; text after the last one is not a node.
    const char* rStart = pPath;
    for (int i = 0; i < tCount; i++) {
        // The loop runs once per bar counted above, so strchr finds one each time and rBar is not
        // null.
        const char* rBar = strchr(rStart, '|');
        const size_t tLen = static_cast<size_t>(rBar - rStart);
        mPatrolNodes[i] = static_cast<char*>(malloc(tLen + 1));
        if (mPatrolNodes[i]) {
            memcpy(mPatrolNodes[i], rStart, tLen);
            mPatrolNodes[i][tLen] = '\0';
        }
        rStart = rBar + 1;
    }
    mPatrolNodeCount = tCount;
    mIsPatrolling = true;
}

// The actor keeps ownership of the name. The pointer is good only until the route is replaced or
// FreeEnemyMembers runs; a slot out of range gives null.
const char* TilemapActor::GetPatrolNodeName(int pSlot) const
{
    if (pSlot < 0 || pSlot >= mPatrolNodeCount) return nullptr;
    return mPatrolNodes[pSlot];
}

// "Any" asks only whether this is an enemy and so matches wanderers too, while another name must
// equal the unique name. Case is ignored in both.
bool TilemapActor::IsEnemy(const char* pName) const
{
    if (!pName) return false;
    if (!strcasecmp(pName, "Any")) return mIsEnemy;
    return mIsEnemy && mUniqueEnemyName && !strcasecmp(pName, mUniqueEnemyName);
}

// The leash point is the centre of idle wandering, the place from which a chase's length is
// limited, and the place to return to without a trail. Patrolling and following overwrite it as
// the enemy moves.
void TilemapActor::SetLeashingPoint(float pX, float pY)
{
    mLeashX = pX;
    mLeashY = pY;
}

// The text "Null" leaves a target set earlier in place. UpdateEnemyIdle drops the target itself
// once no such actor can be found.
void TilemapActor::SetFollowTarget(const char* pName)
{
    if (pName && !strcasecmp(pName, "Null")) return;
    ResetString(mFollowTarget, pName);
}

void TilemapActor::AddCombatEnemy(const char* pName)
{
    if (!pName) return;
    if (!mCombatEnemyList) mCombatEnemyList = new BirchLinkedList(false);
    static int sDummy = 0;
    mCombatEnemyList->AddElementAsTail(pName, &sDummy);
    // This name is a switch, not a combatant. It keeps the enemy out of other enemies' combats and
    // makes contact run the scene alone, and both of those ways end before AppendEnemiesToCombat
    // could look for a script of that name.
    if (!strcasecmp(pName, "NOBATTLE")) {
        mNoBattleReinforce = true;
        mNoBattleScene = true;
    }
}

void TilemapActor::SetDefeatScene(const char* pName)
{
    ResetString(mDefeatScene, pName);
}

void TilemapActor::AddIgnoreString(const char* pName)
{
    if (!pName) return;
    if (!mIgnoreList) {
        mIgnoreList = new BirchLinkedList(false);
        mIgnoreList->SetCaseSensitivity(true);
    }
    static int sDummy = 0;
    mIgnoreList->AddElementAsTail(pName, &sDummy);
}

// Works the flag out anew on each call, so an earlier match does not linger. A wanderer ignores
// the player whatever the name, and a null name makes any other enemy attentive. "ALWAYS" matches
// in any case, while the ignore list is set to be case sensitive.
void TilemapActor::PulseIgnore(const char* pName)
{
    mIgnoringPlayer = mIsWanderMode;
    if (!pName || mIsWanderMode) return;
    mIgnoringPlayer = !strcasecmp(pName, "ALWAYS") || (mIgnoreList && mIgnoreList->GetElementByName(pName));
}

bool TilemapActor::HandleEnemyActivation(int, int)
{
    return false;
}

// --- Player data ------------------------------------------------------------------------------

void TilemapActor::GetPlayerPosition(float& sX, float& sY, int& sDepth) const
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    TilemapActor* rPlayer = rLevel ? rLevel->LocatePlayerActor() : nullptr;
    // Without a player the outputs stay as they were, so callers must fill them first. They use
    // -10000 for the position, which puts the player out of reach.
    if (!rPlayer) return;
    sX = rPlayer->GetWorldX();
    sY = rPlayer->GetWorldY();
    sDepth = rPlayer->GetCollisionDepth();
}

// Measures in the plane only and takes no account of depth; callers compare the depths themselves.
// With no player, an actor at the map origin gets about 14142.
float TilemapActor::GetRangeToPlayer() const
{
    float tX = -10000.0f;
    float tY = -10000.0f;
    int tDepth = 0;
    GetPlayerPosition(tX, tY, tDepth);
    return GetPlanarDistance(mWorldX, mWorldY, tX, tY);
}

// --- Combat ---------------------------------------------------------------------------------------

bool TilemapActor::IsEnemyPathSet()
{
    // Until a path is set no enemy can open or join a combat, since UpdateEnemyMode and
    // ComputeReinforcement both ask here first.
    return xEnemyCreationPath && strcmp(xEnemyCreationPath, "Unset") != 0;
}

// Runs one script per listed name with the toughness as its number argument. No slash is inserted,
// so xEnemyCreationPath has to end with its own.
void TilemapActor::AppendEnemiesToCombat()
{
    if (!IsEnemyPathSet() || !mCombatEnemyList) return;
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    for (BirchLinkedListEntry* rEntry = mCombatEnemyList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        char* tPath = InitializeString("%s%s.lua", xEnemyCreationPath, rEntry->rName);
        if (tPath) rLua->ExecuteLuaFile(tPath, 1, "N", static_cast<double>(mToughness));
        free(tPath);
    }
}

// Finds out whether and when this enemy joins a combat by really walking it to the player with
// HandleMoveTo, counting the steps and putting it back. Zero turns can mean either that it stays
// out or that it joined at once; only the registration with the combat tells them apart.
void TilemapActor::ComputeReinforcement()
{
    mReinforcementTurns = 0;
    mPulseTicks = 0;
    // The blink timer test also leaves out the enemy that opened the combat, because MakeContact
    // has already registered it and set that timer.
    if (!mIsEnemy || mIsDying || IsSelfDestructing() || mAlertBlinkTimer > 0 || mIgnoringPlayer || mIsBagRefill ||
        mNoBattleReinforce) {
        return;
    }
    if (!IsEnemyPathSet()) return;
    float tPlayerX = -10000.0f;
    float tPlayerY = -10000.0f;
    int tPlayerDepth = mCollisionDepth;
    GetPlayerPosition(tPlayerX, tPlayerY, tPlayerDepth);
    // Only enemies within 160 pixels in a straight line and at the player's depth are worth the
    // trial walk, which can cost 200 movement steps.
    if (GetRangeToPlayer() > 10.0f * cxTileSize || tPlayerDepth != mCollisionDepth) return;

    // Everything the movement engine may change is put back after the trial walk,
    // including what depth zones and the activation box changed on the way.
    const float tX = mWorldX, tY = mWorldY, tRX = mRemainderX, tRY = mRemainderY;
    const int tTileX = mTileX, tTileY = mTileY, tWalk = mWalkTimer, tFacing = mFacing, tDepth = mCollisionDepth;
    const int tSinceMoved = mTicksSinceMoved;
    const bool tMoving = mIsMoving, tRunning = mIsRunning, tClimbing = mIsClimbing, tSlide = mSlideFlag;
    const bool tFlag = mCollisionFlag;
    const float tView = mViewAngle, tMoved = mPixelsMovedThisTick;
    const TwoDimensionReal tArea = mActivationArea;
    int tSteps = 0;
    // The step limit ends the walk for an enemy that is stuck behind something. It aims at the
    // position read above, as the player does not move during the loop.
    while (tSteps < 200 && GetRangeToPlayer() >= cxContactRange) {
        HandleMoveTo(TruncateToPixel(tPlayerX), TruncateToPixel(tPlayerY), mMoveSpeed);
        tSteps++;
    }
    // This must be measured before the position is restored below, or it would give the range from
    // the starting place.
    const bool tReached = GetRangeToPlayer() < cxContactRange;
    mWorldX = tX;
    mWorldY = tY;
    mRemainderX = tRX;
    mRemainderY = tRY;
    mTileX = tTileX;
    mTileY = tTileY;
    mWalkTimer = tWalk;
    mFacing = tFacing;
    mCollisionDepth = tDepth;
    mTicksSinceMoved = tSinceMoved;
    mIsMoving = tMoving;
    mIsRunning = tRunning;
    mIsClimbing = tClimbing;
    mSlideFlag = tSlide;
    mCollisionFlag = tFlag;
    mViewAngle = tView;
    mPixelsMovedThisTick = tMoved;
    mActivationArea = tArea;
    if (tSteps >= 200 && !tReached) return;

    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    // This is the length walked, not the straight distance, so detours delay an enemy. At a speed
    // of 2, 20 steps make 40 pixels, under the limit of 48, and it joins at once; 60 steps make
    // 120 pixels, and 120 / 48 cuts down to 2 turns.
    const float tDistance = static_cast<float>(tSteps) * mMoveSpeed;
    if (tDistance < 3.0f * cxTileSize) {
        mAlertBlinkTimer = cxAlertBlinkTicks;
        AppendEnemiesToCombat();
        if (rCombat) rCombat->RegisterWorldReference(this, 0);
        return;
    }
    // At least 1, since shorter walks have returned above. The enemy scripts are not run here; the
    // combat is only told the number of turns.
    mReinforcementTurns = static_cast<int>(tDistance / (3.0f * cxTileSize));
    if (rCombat) rCombat->RegisterWorldReference(this, mReinforcementTurns);
}

void TilemapActor::MakeContact()
{
    char* tPath = SceneBeginPath(mDefeatScene);
    // With the no-battle flag the scene runs straight away with this actor, and neither the combat
    // nor the blink is started.
    if (mNoBattleScene) {
        LuaManager* rLua = LuaManager::Fetch();
        if (rLua && tPath) rLua->PushExecPop(this, tPath);
        free(tPath);
        return;
    }
    // While this timer runs, UpdateEnemyMode returns before its contact test, so the same touch
    // does not open a second combat.
    mAlertBlinkTimer = cxAlertBlinkTicks;
    mPulseTicks = 0;
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (rCombat) {
        rCombat->Activate();
        rCombat->SetDefeatScript(tPath);
        // The player moves first only when the enemy had noticed nothing. A meter above 0 means it
        // had begun to see the party, and one that is chasing or giving up knows of it already.
        if (mSpotMeter == 0 && mEnemyState != cxStateChasing && mEnemyState != cxStateGivingUp) rCombat->GivePlayerInitiative();
    }
    AppendEnemiesToCombat();
    if (rCombat) rCombat->RegisterWorldReference(this, 0);
    free(tPath);
}

// Starts a hold in two parts, which UpdateRetreatHold carries on: first a fixed number of ticks in
// which even a touch opens no combat, then a wait until the party is far enough away before the
// enemy looks for it again.
void TilemapActor::HoldOffAfterRetreat()
{
    // Saved only when no hold is running. A second retreat during a hold would otherwise store the
    // temporary value and make it permanent.
    if (!mHoldingOffAfterRetreat) mCollisionFlagBeforeHold = mCollisionFlag;
    // A foe the party fled from stood on it when the fight opened: it steps off first,
    // its own body not in its way.
    mCollisionFlag = false;
    StepOffTheParty(*this);
    mHoldingOffAfterRetreat = true;
    mRetreatHoldTicks = cxRetreatHoldOffTicks;
    mCollisionFlag = true;
    mSpotMeter = 0;
    mUnseenTicks = 0;
    // A chase must not carry on after the retreat. The cleared timer gives the enemy the full
    // pause before it walks back.
    if (mEnemyState == cxStateChasing) {
        mEnemyState = cxStateGivingUp;
        mStateTimer = 0;
    }
}

void TilemapActor::UpdateRetreatHold(float pRange)
{
    if (!mHoldingOffAfterRetreat) return;
    if (mRetreatHoldTicks > 0) {
        // A member that walked onto the held enemy finds it beside the party again.
        mCollisionFlag = false;
        StepOffTheParty(*this);
        mCollisionFlag = true;
        mRetreatHoldTicks--;
        // Once the hold has run out, the party that walks into the enemy fights it again.
        if (mRetreatHoldTicks == 0) mCollisionFlag = mCollisionFlagBeforeHold;
    }
    // A chase does not outrun a walking party by much, so the watch starts again only
    // once the party is beyond the reach of a chase: an enemy wandering about its post
    // that saw the party the moment the hold ended would soon catch it.
    const float tChaseRange = mIsRelentless ? 256.0f : 128.0f;
    // The hold ends only when the ticks are used up and the party is out of chase range. A party
    // at another depth arrives here with a range of 10000, so then only the ticks matter.
    if (mRetreatHoldTicks > 0 || pRange < tChaseRange) return;
    mHoldingOffAfterRetreat = false;
}

// --- Per tick --------------------------------------------------------------------------------------

void TilemapActor::UpdateEnemyMode()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return;
    // During a world stop only an actor that ignores stops goes on, and only if a cutscene is the
    // sole cause.
    if (AdventureLevel::IsWorldStopped() && !(mIgnoreWorldStop && AdventureLevel::IsWorldStoppedFromCutsceneOnly())) return;
    if (rLevel->IsLevelTransitioning()) return;

    // A bag refill uses the enemy machinery only to be found and picked up. It returns here on
    // every tick and so never reaches sight, movement or combat.
    if (mIsBagRefill) {
        float tX = -10000.0f, tY = -10000.0f;
        int tDepth = mCollisionDepth;
        GetPlayerPosition(tX, tY, tDepth);
        const float tRange = tDepth != mCollisionDepth ? 10000.0f : GetRangeToPlayer();
        if (tRange < cxContactRange) {
            SetSelfDestruct(true);
            AdventureLevel::KillEnemy(mUniqueEnemyName);
            if (WorldDialogue* rDialogue = WorldDialogue::Fetch()) {
                rDialogue->Show();
                rDialogue->SetMajorSequence(false);
                rDialogue->AppendString("[VOICE|Leader][SOUND|Combat|DoctorBag]Doctor Bag charges refilled!");
                rDialogue->SetSilenceFlag(true);
            }
            if (AdventureInventory* rInventory = AdventureInventory::Fetch()) {
                rInventory->SetDoctorBagCharges(rInventory->GetDoctorBagChargesMax());
            }
        }
        return;
    }

    if (mIsDying) {
        mDeathTimer++;
        // The actor turns to a random facing every third tick until it is removed; counted from 0,
        // that is on tick 47.
        if (mDeathTimer % 3 == 0) SetFacing(rand() % 8);
        if (mDeathTimer > 46) SetSelfDestruct(true);
        return;
    }

    if (mAlertBlinkTimer > 0) {
        AdventureLevel::xEntitiesDrainStamina = true;
        mAlertBlinkTimer--;
        return;
    }

    if (mRiftSequence) {
        mRiftTimer++;
        // After 120 ticks each further tick has a 5 in 100 chance of picking a new kind, and tick
        // 150 forces it. The new pick can equal the old one.
        if (mRiftTimer >= 150 || (mRiftTimer >= 120 && rand() % 100 < 5)) {
            mRiftTimer = 0;
            mRiftKind = rand() % 3;
        }
    }

    if (!mIgnoringPlayer) AdventureLevel::xEntitiesDrainStamina = true;

    float tPlayerX = -10000.0f, tPlayerY = -10000.0f;
    int tPlayerDepth = mCollisionDepth;
    GetPlayerPosition(tPlayerX, tPlayerY, tPlayerDepth);
    const bool tOtherDepth = tPlayerDepth != mCollisionDepth;
    const bool tInvisible = AdventureLevel::xIsPlayerInInvisZone;
    // Another depth counts as 10000 pixels away, beyond the contact and chase ranges, however
    // close the two are in the plane.
    const float tRange = tOtherDepth ? 10000.0f : GetRangeToPlayer();
    // Has to run before the contact test: it may use up the last hold tick, after which a touch
    // counts again in this same tick.
    UpdateRetreatHold(tRange);
    const bool tEligible = !mIgnoringPlayer && !tOtherDepth && IsEnemyPathSet() && !tInvisible;

    // An enemy that holds off still does not catch the party by itself (it keeps off the
    // party's members and does not look for them), but the party may walk into it.
    if (tRange < cxContactRange && tEligible && mRetreatHoldTicks == 0) {
        mHoldingOffAfterRetreat = false;
        MakeContact();
        return;
    }

    const bool tSeen = !mHoldingOffAfterRetreat && IsPlayerInSightCone();
    // A meter of 0 is left to PassesSpotCheck, which raises it to 1 at the first sighting. From
    // then on this branch fills it, faster when near: with a view distance of 100, a player at 20
    // adds 4, at 40 adds 2 and at 70 adds 1.
    if (mSpotMeter > 0 && tSeen) {
        mUnseenTicks = 0;
        if (tEligible && AdventureLevel::xClosestEnemy > tRange) AdventureLevel::xClosestEnemy = 9.0f;
        if (tRange < 0.25f * mViewDistance) mSpotMeter += 4;
        else if (tRange < 0.5f * mViewDistance) mSpotMeter += 2;
        else mSpotMeter += 1;
        // Until the meter is full the enemy stands and watches, as the return skips all movement.
        // Once full, control falls through to the switch and the chase begins in the same tick.
        if (mSpotMeter < mSpotMeterMax) return;
        mEnemyState = cxStateChasing;
    } else if (mSpotMeter > 0) {
        mUnseenTicks++;
        // Suspicion holds for 45 unseen ticks, then loses a point on every third. A meter of 10
        // drops first on tick 48 and is empty on tick 75.
        if (mUnseenTicks > 45 && mUnseenTicks % 3 == 0) mSpotMeter--;
    }
    if (!tSeen) mViewAngle = HomeInOnAngleDeg(mViewAngle, static_cast<float>(mFacing) * 45.0f - 90.0f, 12.0f);
    if (tEligible && AdventureLevel::xClosestEnemy > tRange) AdventureLevel::xClosestEnemy = tRange;

    // A sight test that passed above holds for the state's spotting check as well: nothing
    // it reads has changed since (the view angle only turns when the player was not seen).
    // Walking its rounds or back to its post the enemy keeps off the others; a chase goes
    // straight for the party.
    mKeepingOffFoes = mEnemyState != cxStateChasing && KeepsItsOwnPlace();
    switch (mEnemyState) {
    case cxStateIdle: UpdateEnemyIdle(tRange, tOtherDepth, tInvisible, tSeen); break;
    case cxStateLookAround:
        if (PassesSpotCheck(tRange, tOtherDepth, tInvisible, tSeen)) break;
        // Turns by one eighth at most, left, right or not at all, on ticks 30, 75, 120 and so on.
        // Adding 8 handles the negative remainder: from facing 0, a step of -1 becomes 7.
        if (mStateTimer % 45 == 30) mFacing = ((mFacing + rand() % 3 - 1) % 8 + 8) % 8;
        mStateTimer++;
        if (mStateTimer >= mStateDuration) {
            mEnemyState = (mIsPatrolling && mPatrolNodeCount > 0) ? cxStatePatrolTurn : cxStateIdle;
            mNewWanderPoint = true;
        }
        break;
    case cxStateChasing: UpdateEnemyChase(tRange, tOtherDepth, tInvisible, tPlayerX, tPlayerY); break;
    case cxStateGivingUp: UpdateEnemyGiveUp(); break;
    case cxStatePatrolTurn: UpdateEnemyPatrolTurn(tRange, tOtherDepth, tInvisible, tSeen); break;
    default: break;
    }
    // The flag covers just the moves made by the states above. Other uses of the movement engine,
    // such as the trial walk in ComputeReinforcement, must not inherit it.
    mKeepingOffFoes = false;
}

// Besides answering, it starts the spotting: a meter raised to 1 makes UpdateEnemyMode fill it
// from the next tick on. Callers stand still for this tick when it returns true. A positive pSeen
// saves a second sight test.
bool TilemapActor::PassesSpotCheck(float pRange, bool pOtherDepth, bool pInvisible, bool pSeen)
{
    if (pRange > mViewDistance || mIgnoringPlayer || mHoldingOffAfterRetreat || pOtherDepth || pInvisible) return false;
    if (!pSeen && !IsPlayerInSightCone()) return false;
    if (mSpotMeter < 1) mSpotMeter = 1;
    return true;
}

// Patrolling goes before following, and following before wandering around the leash. The walks use
// 0.4 of the move speed, well below that of a chase.
void TilemapActor::UpdateEnemyIdle(float pRange, bool pOtherDepth, bool pInvisible, bool pSeen)
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (mIsPatrolling && mPatrolNodeCount > 0) {
        if (PassesSpotCheck(pRange, pOtherDepth, pInvisible, pSeen)) {
            mPreviousFacing = mFacing;
            return;
        }
        if (!rLevel) return;
        const TwoDimensionReal tNode = rLevel->GetPatrolNode(mPatrolNodes[mPatrolIndex]);
        const int tWalkBefore = mWalkTimer;
        if (HandleMoveTo(TruncateToPixel(tNode.mXCenter), TruncateToPixel(tNode.mYCenter), 0.4f * mMoveSpeed)) {
            // The index moves on upon arrival, so the patrol turn that follows already faces the
            // next node. With mDontReface the state stays idle and the walk goes on in the next
            // tick.
            mPatrolIndex = (mPatrolIndex + 1) % mPatrolNodeCount;
            if (!mDontReface) {
                mEnemyState = cxStatePatrolTurn;
                mStateTimer = 30 + rand() % 30;
            }
        } else {
            mIsMoving = true;
            // Lets the walk timer advance by exactly one per tick when the move changed it at all,
            // whatever amount the movement engine added.
            if (mWalkTimer != tWalkBefore) mWalkTimer = tWalkBefore + 1;
            mPatrolPauseCountdown--;
            if (mPatrolPauseCountdown < 1 && !mNeverPauses) {
                mPatrolPauseCountdown = 90 + rand() % 360;
                mEnemyState = cxStateLookAround;
                mStateTimer = 0;
                mStateDuration = 60 + rand() % 60;
            }
        }
        // The leash moves along with the route, so a chase is measured from the node the enemy was
        // heading for, not from where the patrol began.
        mLeashX = tNode.mXCenter;
        mLeashY = tNode.mYCenter;
        mPreviousFacing = mFacing;
        return;
    }

    if (mFollowTarget) {
        TilemapActor* rLeader = ActorNamed(mFollowTarget);
        if (rLeader && rLeader != this) {
            const TwoDimensionReal tPlace = rLeader->GetFollowPosition(GetName());
            // Within 3.5 times the move speed the follower stays put, 7 pixels at a speed of 2,
            // instead of correcting its place constantly.
            if (GetPlanarDistance(mWorldX, mWorldY, tPlace.mXCenter, tPlace.mYCenter) > 0.7f * mMoveSpeed * 5.0f) {
                HandleMoveTo(TruncateToPixel(tPlace.mXCenter), TruncateToPixel(tPlace.mYCenter), 0.4f * mMoveSpeed);
                mPreviousFacing = mFacing;
            }
            // A follower returns here without a spot check of its own; it is brought in by the
            // team call in UpdateEnemyChase. Its leash is wherever it stands, so a chase is
            // measured from there.
            mLeashX = mWorldX;
            mLeashY = mWorldY;
            return;
        }
        free(mFollowTarget);
        mFollowTarget = nullptr;
    }

    if (mNewWanderPoint) {
        mNewWanderPoint = false;
        const float tAngle = static_cast<float>(rand() % 360) / cxRadToDeg;
        // The radius runs from 25 to just under 40 pixels around the leash, so the point never
        // falls on the leash itself.
        const float tRadius = 25.0f + static_cast<float>(rand() % 100) / 100.0f * 15.0f;
        mWanderX = mLeashX + cosf(tAngle) * tRadius;
        mWanderY = mLeashY + sinf(tAngle) * tRadius;
    }
    if (PassesSpotCheck(pRange, pOtherDepth, pInvisible, pSeen)) return;
    if (HandleMoveTo(TruncateToPixel(mWanderX), TruncateToPixel(mWanderY), 0.4f * mMoveSpeed)) {
        StopMoving();
        mEnemyState = cxStateLookAround;
        mStateTimer = 0;
        mStateDuration = 150 + rand() % 30;
    }
    mPreviousFacing = mFacing;
}

void TilemapActor::UpdateEnemyChase(float pRange, bool pOtherDepth, bool pInvisible, float pPlayerX, float pPlayerY)
{
    const float tLeash = GetPlanarDistance(mWorldX, mWorldY, mLeashX, mLeashY);
    const float tChaseRange = mIsRelentless ? 256.0f : 128.0f;
    const float tFactor = mIsFast ? 1.3f * 1.8f : 1.3f;
    // The chase ends at a distance of 128 pixels, or 256 for a relentless enemy, counted both to
    // the player and to the leash. A player who stays close can therefore still draw the enemy
    // only so far from its post.
    if (pRange >= tChaseRange || mIgnoringPlayer || mHoldingOffAfterRetreat || pOtherDepth || pInvisible || tLeash >= tChaseRange) {
        mSpotMeter = 0;
        mStateTimer = 0;
        mEnemyState = cxStateGivingUp;
        return;
    }
    AdventureLevel::xClosestEnemy = 0.0f;
    const float tX = mWorldX, tY = mWorldY;
    HandleMoveTo(TruncateToPixel(pPlayerX), TruncateToPixel(pPlayerY), mMoveSpeed * tFactor);
    // A point is stored only when the enemy really moved, so one pushing against an obstacle does
    // not fill the trail with copies of the same place.
    if (mWorldX != tX || mWorldY != tY) {
        if (!mChaseTrail) mChaseTrail = new BirchLinkedList(true);
        auto* tPoint = new TwoDimensionReal();
        tPoint->mLft = mWorldX;
        tPoint->mTop = mWorldY;
        mChaseTrail->AddElementAsTail("X", tPoint, [](void* p) { delete static_cast<TwoDimensionReal*>(p); });
    }
    mPreviousFacing = mFacing;
    // The whole team is called on every tick of the chase, the leader by this enemy's target name
    // and its own followers by their entry names. Names that no longer resolve are skipped.
    if (TilemapActor* rLeader = ActorNamed(mFollowTarget)) rLeader->ActivateTeamChase();
    if (mFollowers) {
        for (BirchLinkedListEntry* rEntry = mFollowers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (TilemapActor* rFollower = ActorNamed(rEntry->rName)) rFollower->ActivateTeamChase();
        }
    }
}

// After a pause of 15 ticks the enemy walks its chase trail backwards, and heads straight for the
// leash only if there is no trail. It makes no spot check on the way, and the chase emptied the
// meter, so it has to be idle again before it can notice the party; a touch still opens a combat.
void TilemapActor::UpdateEnemyGiveUp()
{
    if (mStateTimer < 15) {
        mStateTimer++;
        return;
    }
    if (mChaseTrail && mChaseTrail->GetListSize() > 0) {
        const auto* rPoint = static_cast<TwoDimensionReal*>(mChaseTrail->GetTail());
        if (HandleMoveTo(TruncateToPixel(rPoint->mLft), TruncateToPixel(rPoint->mTop), 0.6f * mMoveSpeed)) {
            // The newest point goes first, which leads the enemy back around the obstacles it
            // passed. rPoint must not be used after this.
            mChaseTrail->DeleteTail();
            if (mChaseTrail->GetListSize() == 0) {
                mEnemyState = cxStateIdle;
                mNewWanderPoint = true;
            }
        }
    } else if (HandleMoveTo(TruncateToPixel(mLeashX), TruncateToPixel(mLeashY), 0.4f * mMoveSpeed)) {
        mEnemyState = cxStateIdle;
        mNewWanderPoint = true;
    }
    mPreviousFacing = mFacing;
}

// Turns the enemy on the spot, one eighth at a time, until it faces the node it will walk to next,
// then lets the idle state do the walking.
void TilemapActor::UpdateEnemyPatrolTurn(float pRange, bool pOtherDepth, bool pInvisible, bool pSeen)
{
    if (PassesSpotCheck(pRange, pOtherDepth, pInvisible, pSeen)) {
        mPreviousFacing = mFacing;
        return;
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!rLevel) return;
    if (!mIsPatrolling || mPatrolNodeCount < 1) {
        // The route can be taken away while the enemy is turning. It must leave before the node
        // table is read, since that is null then.
        mEnemyState = cxStateIdle;
        return;
    }
    const TwoDimensionReal tNode = rLevel->GetPatrolNode(mPatrolNodes[mPatrolIndex]);
    mStateTimer--;
    if (mStateTimer < 1) {
        mStateTimer = 30 + rand() % 30;
        // An enemy that never pauses turns four times as fast, with 7 to 14 ticks between steps
        // instead of 30 to 59.
        if (mNeverPauses) mStateTimer /= 4;
        const float tCurrent = WrapDegrees(static_cast<float>(mFacing) * 45.0f - 90.0f);
        const float tWanted = WrapDegrees(GetAngleBetween(mWorldX, mWorldY, tNode.mXCenter, tNode.mYCenter) * cxRadToDeg);
        // Arrival counts the short way round, so a bearing just below 360 is reached
        // from facing north; the turn itself keeps its direction rule.
        float tDifference = fabsf(tWanted - tCurrent);
        if (tDifference > 180.0f) tDifference = 360.0f - tDifference;
        // Half of a 45 degree step, so the nearest of the eight facings is accepted. With facing
        // 2, which is 0 degrees, a bearing of 90 needs two steps: 45 is still 45 off, and facing 4
        // hits it.
        if (tDifference <= 22.5f) {
            mEnemyState = cxStateIdle;
        } else if (tWanted < tCurrent) {
            mFacing = ((mFacing - 1) % 8 + 8) % 8;
        } else {
            mFacing = (mFacing + 1) % 8;
        }
    }
    mPreviousFacing = mFacing;
}
