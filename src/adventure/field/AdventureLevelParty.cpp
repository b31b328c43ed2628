// The adventure level's party: the leader and follower bookkeeping, the leader's
// trail that the followers walk on, folding and placing the whole party, and the
// tick's player step.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/BodySquare.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/ThreeDimensionReal.h"
#include "present/audio/AudioManager.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/TileLayer.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

// The trail step each follower slot stands on; every slot past the third uses the last.
constexpr int cxFollowerSteps[3] = { 12, 24, 36 };
constexpr int cxFarthestStep = AdventureLevel::cxTrailSteps - 1;

// Whether an actor's body square, from its position, touches an exit or a staircase: a
// follower put there by the level would stand where the leader is carried off.
bool IsBodyOnExit(const AdventureLevel& pLevel, float pX, float pY)
{
    const float tFar = static_cast<float>(TilemapActor::cxBoxSize - 1);
    const BirchLinkedList* rExits = pLevel.GetExitList();
    for (BirchLinkedListEntry* rEntry = rExits ? rExits->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const auto* rExit = static_cast<const ExitPackage*>(rEntry->rData);
        if (!rExit) continue;
        const float tLft = static_cast<float>(rExit->mX);
        const float tTop = static_cast<float>(rExit->mY);
        if (pX + tFar >= tLft && pX < tLft + static_cast<float>(rExit->mW) && pY + tFar >= tTop &&
            pY < tTop + static_cast<float>(rExit->mH)) {
            return true;
        }
    }
    return false;
}

// Two party members this far apart on either axis are drawn side by side or one above
// the other, not on top of each other.
constexpr float cxApartSideways = 12.0f;
constexpr float cxApartUpDown = 22.0f;

bool AreDrawnApart(float pX1, float pY1, float pX2, float pY2)
{
    return std::fabs(pX1 - pX2) >= cxApartSideways || std::fabs(pY1 - pY2) >= cxApartUpDown;
}

int FollowerStep(int pSlot)
{
    return pSlot >= 0 && pSlot < 3 ? cxFollowerSteps[pSlot] : cxFarthestStep;
}

TilemapActor* ActorOfID(unsigned int pID)
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities || pID == 0) return nullptr;
    RootEntity* rEntity = rEntities->GetEntityI(static_cast<int>(pID));
    if (!rEntity || !rEntity->IsOfType(TilemapActor::cxTypeCode)) return nullptr;
    return static_cast<TilemapActor*>(rEntity);
}

float PartyDepthOf(float pY, int pPartyDepth)
{
    return -0.5f + (pY / TileLayer::cxSizePerTile) * 0.0001f + static_cast<float>(pPartyDepth) * 0.0002f;
}

} // namespace

// --- Leader and followers ------------------------------------------------------------------

void AdventureLevel::SetControlEntityID(unsigned int pID)
{
    const unsigned int tCurrent = static_cast<unsigned int>(mPlayerActorID);
    if (pID != tCurrent && tCurrent != 0) {
        if (TilemapActor* rOld = ActorOfID(tCurrent)) rOld->SetPartyEntityFlag(false);
    }
    mPlayerActorID = static_cast<int>(pID);
    if (TilemapActor* rNew = ActorOfID(pID)) rNew->SetPartyEntityFlag(true);
}

void AdventureLevel::AddFollowEntityID(unsigned int pID)
{
    auto* tRecord = static_cast<unsigned int*>(malloc(sizeof(unsigned int)));
    if (!tRecord) return;
    *tRecord = pID;
    mFollowerList->AddElementAsTail("X", tRecord);
    if (TilemapActor* rActor = ActorOfID(pID)) rActor->SetPartyEntityFlag(true);
}

void AdventureLevel::RemoveFollowEntityName(const char* pName)
{
    if (!pName) return;
    int tSlot = 0;
    for (BirchLinkedListEntry* rEntry = mFollowerList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
        TilemapActor* rActor = ActorOfID(*static_cast<unsigned int*>(rEntry->rData));
        if (!rActor || !rActor->GetName() || strcasecmp(rActor->GetName(), pName) != 0) continue;
        rActor->SetPartyEntityFlag(false);
        mFollowerList->RemoveElementI(tSlot);
        return;
    }
}

bool AdventureLevel::IsCharacterInWorldParty(const char* pName) const
{
    if (!pName) return false;
    TilemapActor* rLeader = LocatePlayerActor();
    if (rLeader && rLeader->GetName() && !strcasecmp(rLeader->GetName(), pName)) return true;
    for (BirchLinkedListEntry* rEntry = mFollowerList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        TilemapActor* rActor = ActorOfID(*static_cast<unsigned int*>(rEntry->rData));
        if (rActor && rActor->GetName() && !strcasecmp(rActor->GetName(), pName)) return true;
    }
    return false;
}

TilemapActor* AdventureLevel::LocateFollowingActor(int pSlot) const
{
    const auto* rID = static_cast<const unsigned int*>(mFollowerList->GetElementBySlot(pSlot));
    return rID ? ActorOfID(*rID) : nullptr;
}

// --- The trail -----------------------------------------------------------------------------------

float AdventureLevel::GetTrailX(int pStep) const { return pStep >= 0 && pStep < cxTrailSteps ? mTrailX[pStep] : 0.0f; }
float AdventureLevel::GetTrailY(int pStep) const { return pStep >= 0 && pStep < cxTrailSteps ? mTrailY[pStep] : 0.0f; }
int AdventureLevel::GetTrailFacing(int pStep) const { return pStep >= 0 && pStep < cxTrailSteps ? mTrailFacing[pStep] : 0; }
int AdventureLevel::GetTrailTimer(int pStep) const { return pStep >= 0 && pStep < cxTrailSteps ? mTrailTimer[pStep] : 0; }
int AdventureLevel::GetTrailDepth(int pStep) const { return pStep >= 0 && pStep < cxTrailSteps ? mTrailDepth[pStep] : 0; }
bool AdventureLevel::GetTrailRunning(int pStep) const
{
    return pStep >= 0 && pStep < cxTrailSteps && mTrailRunning[pStep];
}

void AdventureLevel::MovePartyMembers()
{
    TilemapActor* rLeader = LocatePlayerActor();
    if (!rLeader) return;
    const float tX = rLeader->GetWorldX();
    const float tY = rLeader->GetWorldY();
    for (int i = cxTrailSteps - 1; i >= 1; i--) {
        mTrailX[i] = mTrailX[i - 1];
        mTrailY[i] = mTrailY[i - 1];
        mTrailFacing[i] = mTrailFacing[i - 1];
        mTrailTimer[i] = mTrailTimer[i - 1];
        mTrailDepth[i] = mTrailDepth[i - 1];
        mTrailRunning[i] = mTrailRunning[i - 1];
    }
    mTrailX[0] = tX;
    mTrailY[0] = tY;
    mTrailFacing[0] = rLeader->GetFacing();
    mTrailTimer[0] = rLeader->GetMoveTimer();
    mTrailDepth[0] = rLeader->GetCollisionDepth();
    mTrailRunning[0] = rLeader->IsRunning();

    // The party is drawn on the highest layer any of the first three followers stands
    // on, so that a party on a staircase stays together.
    int tPartyDepth = rLeader->GetCollisionDepth();
    for (int tSlot = 0; tSlot < 3; tSlot++) {
        if (!LocateFollowingActor(tSlot)) continue;
        if (mTrailDepth[cxFollowerSteps[tSlot]] > tPartyDepth) tPartyDepth = mTrailDepth[cxFollowerSteps[tSlot]];
    }
    if (tPartyDepth == rLeader->GetCollisionDepth()) rLeader->SetOverrideDepth(TilemapActor::cxNoOverrideDepth);
    else rLeader->SetOverrideDepth(PartyDepthOf(mTrailY[0], tPartyDepth));

    for (int tSlot = 0;; tSlot++) {
        TilemapActor* rFollower = LocateFollowingActor(tSlot);
        if (!rFollower) break;
        const int tStep = FollowerStep(tSlot);
        const float tTrailDX = mTrailX[tStep] - mTrailX[0];
        const float tTrailDY = mTrailY[tStep] - mTrailY[0];
        float tDX = tTrailDX;
        float tDY = tTrailDY;
        CalibrateChaseOffsets(tSlot, mTrailRunning[tStep], tDX, tDY);
        // The calibration moves a follower a pixel off the trail, away from the leader;
        // where that pixel is wall or something that stops a walker (a campfire, a chest,
        // a closed door) and the trail is not, the follower keeps to the trail, where the
        // leader itself stood.
        if (IsBodyBlocked(*this, mTrailX[0] + tDX, mTrailY[0] + tDY, mTrailDepth[tStep]) &&
            !IsBodyBlocked(*this, mTrailX[tStep], mTrailY[tStep], mTrailDepth[tStep])) {
            tDX = tTrailDX;
            tDY = tTrailDY;
        }
        rFollower->SetPositionByPixel(mTrailX[0] + tDX, mTrailY[0] + tDY);
        rFollower->SetFacing(mTrailFacing[tStep]);
        rFollower->ForceMoving(mTrailTimer[tStep]);
        rFollower->SetCollisionDepth(mTrailDepth[tStep]);
        rFollower->SetRunning(mTrailRunning[tStep]);
        rFollower->SetOverrideDepth(PartyDepthOf(mTrailY[0] + tDY, tPartyDepth));
    }
}

void AdventureLevel::CalibrateChaseOffsets(int /*pSlot*/, bool /*pIsRunning*/, float& sXOffset, float& sYOffset)
{
    static const float cxTable[][2] = { { 10.0f, 11.0f }, { 15.0f, 16.0f }, { 21.0f, 22.0f }, { 23.0f, 22.0f },
                                        { 32.0f, 31.0f }, { 47.0f, 48.0f }, { 68.0f, 67.0f } };
    for (const auto& rRow : cxTable) {
        if (sXOffset == rRow[0]) sXOffset = rRow[1];
        else if (sXOffset == -rRow[0]) sXOffset = -rRow[1];
        if (sYOffset == rRow[0]) sYOffset = rRow[1];
        else if (sYOffset == -rRow[0]) sYOffset = -rRow[1];
    }
}

bool AdventureLevel::AutofoldPartyMembers()
{
    TilemapActor* rLeader = LocatePlayerActor();
    if (!rLeader) return true;
    const int tX = TruncateToPixel(rLeader->GetWorldX());
    const int tY = TruncateToPixel(rLeader->GetWorldY());
    bool tAllArrived = true;
    for (int tSlot = 0;; tSlot++) {
        TilemapActor* rFollower = LocateFollowingActor(tSlot);
        if (!rFollower) break;
        if (!rFollower->HandleMoveTo(tX, tY, -1.0f)) tAllArrived = false;
    }
    return tAllArrived;
}

void AdventureLevel::RepositionParty(TilemapActor* pActor, float pX, float pY)
{
    TilemapActor* rActor = pActor ? pActor : LocatePlayerActor();
    // Folding puts the whole party on one point on purpose.
    const bool tFolding = pActor == nullptr && pX == -700.0f && pY == -700.0f;
    if (pX == -700.0f && pY == -700.0f && rActor) {
        pX = rActor->GetWorldX();
        pY = rActor->GetWorldY();
    }
    int tFacing = TilemapActor::cxFaceSouth;
    if (rActor) {
        rActor->SetPositionByPixel(pX, pY);
        rActor->SetPartyEntityFlag(true);
        tFacing = rActor->GetFacing();
    }
    const int tTotal = mFollowerList->GetListSize();
    for (int tSlot = 0; tSlot < tTotal; tSlot++) {
        TilemapActor* rFollower = LocateFollowingActor(tSlot);
        if (!rFollower) continue;
        rFollower->SetPositionByPixel(pX, pY);
        rFollower->SetFacing(tFacing);
    }
    for (int i = 0; i < cxTrailSteps; i++) {
        mTrailX[i] = pX;
        mTrailY[i] = pY;
        mTrailFacing[i] = tFacing;
        mTrailTimer[i] = 0;
        mTrailDepth[i] = 0;
        mTrailRunning[i] = false;
    }
    // Any other placement of the leader lines the followers up behind it, so that a party
    // arriving somewhere shows every member.
    if (!tFolding && rActor && rActor == LocatePlayerActor()) LineUpFollowersBehindLeader();
}

void AdventureLevel::LineUpFollowersBehindLeader()
{
    TilemapActor* rLeader = LocatePlayerActor();
    if (!rLeader) return;
    // Back from the leader, the way it faces turned round, one walking step per trail
    // step; the line stops where a wall, an exit or a staircase would take the body, so
    // that with no room behind the leader the followers stay on it.
    const float tAngle = (static_cast<float>(mTrailFacing[0]) * 45.0f - 90.0f) * 3.1415926f / 180.0f;
    const float tStride = rLeader->GetMoveSpeed() > 0.0f ? rLeader->GetMoveSpeed() : 1.0f;
    const float tStepX = -std::round(std::cos(tAngle) * 1000.0f) / 1000.0f * tStride;
    const float tStepY = -std::round(std::sin(tAngle) * 1000.0f) / 1000.0f * tStride;
    bool tBlocked = false;
    for (int i = 1; i < cxTrailSteps; i++) {
        const float tX = mTrailX[i - 1] + tStepX;
        const float tY = mTrailY[i - 1] + tStepY;
        tBlocked = tBlocked || IsBodyBlocked(*this, tX, tY, mTrailDepth[0]) || IsBodyOnExit(*this, tX, tY);
        mTrailX[i] = tBlocked ? mTrailX[i - 1] : tX;
        mTrailY[i] = tBlocked ? mTrailY[i - 1] : tY;
    }
    // Where the line stopped short, a follower left on the leader (or on the one before
    // it) stands on the nearest open spot beside the leader instead, off the exits; on
    // the leader only when there is no such spot. The trail then runs from the leader
    // through those spots, so that the party walks on from there as one line.
    if (tBlocked) {
        const float tFwdX = std::round(std::cos(tAngle) * 1000.0f) / 1000.0f;
        const float tFwdY = std::round(std::sin(tAngle) * 1000.0f) / 1000.0f;
        const float tWays[8][2] = { { -tFwdY, tFwdX },          { tFwdY, -tFwdX },          { -tFwdY - tFwdX, tFwdX - tFwdY },
                                    { tFwdY - tFwdX, -tFwdX - tFwdY }, { -tFwdY + tFwdX, tFwdX + tFwdY }, { tFwdY + tFwdX, -tFwdX + tFwdY },
                                    { tFwdX, tFwdY },           { -tFwdX, -tFwdY } };
        const float tReaches[4] = { 12.0f, 16.0f, 24.0f, 32.0f };
        std::vector<std::pair<float, float>> tTaken = { { mTrailX[0], mTrailY[0] } };
        std::vector<std::pair<int, std::pair<float, float>>> tAnchors = { { 0, { mTrailX[0], mTrailY[0] } } };
        bool tMoved = false;
        for (int tSlot = 0; tSlot < 3 && LocateFollowingActor(tSlot); tSlot++) {
            const int tStep = FollowerStep(tSlot);
            std::pair<float, float> tSpot = { mTrailX[tStep], mTrailY[tStep] };
            const auto tClearOfTaken = [&](float pX, float pY) {
                for (const auto& rTaken : tTaken) {
                    if (!AreDrawnApart(pX, pY, rTaken.first, rTaken.second)) return false;
                }
                return true;
            };
            bool tOnTaken = false;
            for (const auto& rTaken : tTaken) {
                tOnTaken = tOnTaken || (std::fabs(tSpot.first - rTaken.first) < TilemapActor::cxBoxSize &&
                                        std::fabs(tSpot.second - rTaken.second) < TilemapActor::cxBoxSize);
            }
            if (tOnTaken) {
                bool tFound = false;
                for (float tReach : tReaches) {
                    for (const auto& rWay : tWays) {
                        const float tLen = std::sqrt(rWay[0] * rWay[0] + rWay[1] * rWay[1]);
                        const float tX = mTrailX[0] + std::round(rWay[0] / tLen * tReach);
                        const float tY = mTrailY[0] + std::round(rWay[1] / tLen * tReach);
                        const float tMidX = std::round((mTrailX[0] + tX) * 0.5f);
                        const float tMidY = std::round((mTrailY[0] + tY) * 0.5f);
                        if (!tClearOfTaken(tX, tY) || IsBodyBlocked(*this, tX, tY, mTrailDepth[0]) ||
                            IsBodyOnExit(*this, tX, tY) || IsBodyBlocked(*this, tMidX, tMidY, mTrailDepth[0])) {
                            continue;
                        }
                        tSpot = { tX, tY };
                        tFound = tMoved = true;
                        break;
                    }
                    if (tFound) break;
                }
            }
            tTaken.push_back(tSpot);
            tAnchors.push_back({ tStep, tSpot });
        }
        if (tMoved) {
            for (size_t a = 1; a < tAnchors.size(); a++) {
                const int tFrom = tAnchors[a - 1].first;
                const int tTo = tAnchors[a].first;
                for (int i = tFrom + 1; i <= tTo; i++) {
                    const float tPart = static_cast<float>(i - tFrom) / static_cast<float>(tTo - tFrom);
                    mTrailX[i] = std::round(tAnchors[a - 1].second.first + (tAnchors[a].second.first - tAnchors[a - 1].second.first) * tPart);
                    mTrailY[i] = std::round(tAnchors[a - 1].second.second + (tAnchors[a].second.second - tAnchors[a - 1].second.second) * tPart);
                }
            }
            for (int i = tAnchors.back().first + 1; i < cxTrailSteps; i++) {
                mTrailX[i] = tAnchors.back().second.first;
                mTrailY[i] = tAnchors.back().second.second;
            }
        }
    }
    for (int tSlot = 0;; tSlot++) {
        TilemapActor* rFollower = LocateFollowingActor(tSlot);
        if (!rFollower) break;
        const int tStep = FollowerStep(tSlot);
        rFollower->SetPositionByPixel(mTrailX[tStep], mTrailY[tStep]);
        rFollower->SetFacing(mTrailFacing[tStep]);
        rFollower->SetCollisionDepth(mTrailDepth[tStep]);
        rFollower->StopMoving();
        rFollower->SetOverrideDepth(PartyDepthOf(mTrailY[tStep], mTrailDepth[0]));
    }
}

// --- The player step --------------------------------------------------------------------------------

bool AdventureLevel::HandlePlayerStep(TilemapActor* pLeader, bool pAllowRunning)
{
    if (!pLeader) return false;
    const float tFromX = pLeader->GetWorldX();
    const float tFromY = pLeader->GetWorldY();
    const bool tHeld = pLeader->HandlePlayerControls(pAllowRunning);
    if (pLeader->RanThisTick() && pLeader->GetMovementLastTick() >= 1.0f) {
        const char* rCue = pLeader->GetFootstepSFX(mFollowerList->GetListSize() > 0);
        AudioManager* rAudio = AudioManager::Fetch();
        if (rCue && rAudio) rAudio->PlaySound(rCue);
    }
    // The trail grows only with the leader's steps: a leader held against a wall, a chest
    // or a figure leaves its followers standing where they are, a tile or so behind it,
    // instead of closing them up onto it.
    const bool tStepped = pLeader->GetWorldX() != tFromX || pLeader->GetWorldY() != tFromY;
    if (tHeld && tStepped) {
        MovePartyMembers();
    } else {
        for (int tSlot = 0;; tSlot++) {
            TilemapActor* rFollower = LocateFollowingActor(tSlot);
            if (!rFollower) break;
            rFollower->StopMoving();
        }
    }
    return tHeld;
}
