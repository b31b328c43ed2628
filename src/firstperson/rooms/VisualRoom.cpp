// First-person rooms: placement on nodes, connections through node facings, the
// path search over them and the direction words of movement lines.
#include "firstperson/rooms/VisualRoom.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "firstperson/level/VisualLevel.h"
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/nodes/ZoneNode.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/actors/ActorRoomLine.h"
#include "roomgraph/rooms/PathInstructions.h"
#include "world/entities/EntityManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Ties rooms to movement nodes and works out how they connect. SetPositionByNode gives a room its
// node id and follows each connected facing through automatic transitions to the node where the
// player would come to rest, storing those ids by slot. BuildConnectivity later turns the ids into
// room pointers, so the rooms it is given must have been placed first. The path search walks the
// same slots, and the actor responses compare the positions of two rooms' nodes to choose a
// direction word.
float VisualRoom::xDistanceScale = VisualRoom::cxStartDistanceScale;

namespace {

// Above this height difference two nodes are a floor apart.
constexpr float cxFloorGap = 32.0f;

// The compass point of B seen from A; 0 north, 1 west, 2 south, 3 east.
int CompassOf(float pAX, float pAY, float pBX, float pBY)
{
    // atan2 measures counter-clockwise from east; taking 90 away puts north at 0 and west at 90. B
    // due east of A gives 0, then -90, normalised to 270, which is 3.
    float tAngle = std::atan2(pBY - pAY, pBX - pAX) * 180.0f / 3.1415926f - 90.0f;
    tAngle = ZoneNode::NormaliseAngle(tAngle);
    // The north sector straddles 0, so it needs two tests joined by "or"; the later tests can then
    // rely on an angle from 45 up to 315.
    if (tAngle >= 315.0f || tAngle < 45.0f) return 0;
    if (tAngle < 135.0f) return 1;
    if (tAngle < 225.0f) return 2;
    return 3;
}

} // namespace

VisualRoom::VisualRoom()
{
    mType = cxTypeCode;
}

// Accepts the base class code as well as its own. The other methods ask for cxTypeCode before they
// cast a MirefellRoom to VisualRoom.
bool VisualRoom::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == MirefellRoom::cxTypeCode;
}

uint32_t VisualRoom::GetConnectionNodeID(int pSlot) const
{
    // An out-of-range slot reads the same as one without a connection.
    if (pSlot < 0 || pSlot >= cxDirections) return 0;
    return mConnectionNodeIDs[pSlot];
}

void VisualRoom::SetPositionByNode(const char* pName)
{
    // Uses the level under construction, not the one Fetch returns, so its nodes must be loaded
    // before rooms are placed.
    VisualLevel* rLevel = VisualLevel::xrConstructionLevel;
    if (!pName || !rLevel) return;
    ZoneNode* rNode = rLevel->GetNodeByName(pName);
    if (!rNode) {
        DebugManager::ForcePrint("VisualRoom:SetPositionByNode - Error, no node %s.\n", pName);
        return;
    }
    mNodeID = rNode->GetNodeID();
    // Truncated toward zero like the room map's own whole-number positions.
    mMapX = std::trunc(rNode->GetX() * cxNodeToMap);
    // The sign flips because the room map's Y runs opposite to the node's Y.
    mMapY = std::trunc(-rNode->GetY() * cxNodeToMap);

    int tSlot = 0;
    for (int i = 0; i < rNode->GetFacingsTotal() && tSlot < cxDirections; i++) {
        const NodeFacing* rFacing = rNode->GetFacing(i);
        // Unconnected facings use up no slot: facings leading to 0, 5 and 7 fill slots 0 and 1, so
        // a slot number is not a facing number.
        if (rFacing->mConnectedNodeID == 0) continue;
        const uint32_t tEnd = FollowIDTrail(mNodeID, rFacing->mConnectedNodeID, rLevel);
        if (rLevel->GetNodeByID(tEnd)) mConnectionNodeIDs[tSlot] = tEnd;
        // Advances even when the trail ends nowhere, so a broken trail does not renumber the
        // connections after it.
        tSlot++;
    }
}

// Walks from node to node while the current one has a transition for the node just left, and
// returns where the walk stops. Going from 1 to 2, where node 2 sends arrivals from 1 on to 3 and
// node 3 has no transitions, the result is 3. A missing node gives 0.
uint32_t VisualRoom::FollowIDTrail(uint32_t pFromID, uint32_t pToID, const VisualLevel* pLevel)
{
    if (!pLevel) return 0;
    // Transitions that lead round in a circle would never end the walk; no trail
    // is longer than the graph has nodes.
    const int tMaxSteps = pLevel->GetNodeEditor() ? pLevel->GetNodeEditor()->GetNodesTotal() : 0;
    uint32_t tFromID = pFromID;
    ZoneNode* rCurrent = pLevel->GetNodeByID(pToID);
    for (int tStep = 0; rCurrent && rCurrent->GetAutoTransitionsTotal() > 0 && tStep < tMaxSteps; tStep++) {
        const NodeAutoTransition* rTransition = nullptr;
        for (int i = 0; i < rCurrent->GetAutoTransitionsTotal(); i++) {
            if (rCurrent->GetAutoTransition(i)->mFromNodeID == tFromID) {
                rTransition = rCurrent->GetAutoTransition(i);
                break;
            }
        }
        // Transitions depend on where the player came from; with none for this approach, the
        // player stops here.
        if (!rTransition) break;
        // Must be set before rCurrent moves on, since the next node looks up its transitions by
        // the node just left.
        tFromID = rCurrent->GetNodeID();
        rCurrent = pLevel->GetNodeByID(rTransition->mToNodeID);
    }
    return rCurrent ? rCurrent->GetNodeID() : 0;
}

// The reverse question to FollowIDTrail: which neighbour to step to so that the trail ends at
// pToID. The first facing that fits wins, and 0 means none does.
uint32_t VisualRoom::FindFirstID(uint32_t pFromID, uint32_t pToID, const VisualLevel* pLevel)
{
    if (!pLevel || pFromID == 0 || pToID == 0) return 0;
    const ZoneNode* rFrom = pLevel->GetNodeByID(pFromID);
    if (!rFrom) return 0;
    for (int i = 0; i < rFrom->GetFacingsTotal(); i++) {
        const uint32_t tFirstHop = rFrom->GetFacing(i)->mConnectedNodeID;
        if (FollowIDTrail(pFromID, tFirstHop, pLevel) == pToID) return tFirstHop;
    }
    return 0;
}

const char* VisualRoom::GetDepartureWord(float pAX, float pAY, float pAZ, float pBX, float pBY, float pBZ)
{
    // Height is tested before compass direction, and the gap must be exceeded: a drop of exactly
    // 32 still gets a compass word.
    if (pAZ > pBZ + cxFloorGap) return "down";
    if (pAZ < pBZ - cxFloorGap) return "up";
    static const char* const cxWords[4] = { "north", "west", "south", "east" };
    return cxWords[CompassOf(pAX, pAY, pBX, pBY)];
}

const char* VisualRoom::GetArrivalWord(float pAX, float pAY, float pAZ, float pBX, float pBY, float pBZ)
{
    if (pAZ > pBZ + cxFloorGap) return "below";
    if (pAZ < pBZ - cxFloorGap) return "above";
    static const char* const cxWords[4] = { "the north", "the west", "the south", "the east" };
    return cxWords[CompassOf(pAX, pAY, pBX, pBY)];
}

void VisualRoom::BuildConnectivity(int pCount, MirefellRoom** pRooms)
{
    if (pCount < 1 || !pRooms) return;
    for (int tSlot = 0; tSlot < cxDirections; tSlot++) {
        const uint32_t tWanted = mConnectionNodeIDs[tSlot];
        if (tWanted == 0) continue;
        for (int i = 0; i < pCount; i++) {
            MirefellRoom* rRoom = pRooms[i];
            // The type test must come before the cast below. Skipping this room means a trail that
            // leads back to its own node makes no connection.
            if (!rRoom || rRoom == this || !rRoom->IsOfType(cxTypeCode)) continue;
            if (static_cast<VisualRoom*>(rRoom)->mNodeID != tWanted) continue;
            rConnections[tSlot] = rRoom;
            break;
        }
    }
}

// Searches depth first from pTarget, where pMoves lists the pLength slots taken to reach it. A
// room first reached in 5 moves and later in 3 has its path replaced and its neighbours searched
// again. Circles end because a room already on the current path holds a shorter length. False
// means that the target, level or path entry could not be used; a branch cut short still returns
// true.
bool VisualRoom::RecursivePather(MirefellRoom* pTarget, int pLength, const int* pMoves)
{
    if (!pTarget || !pTarget->IsOfType(cxTypeCode)) return false;
    VisualLevel* rLevel = VisualLevel::Fetch();
    if (!rLevel) return false;
    PathInstructions* rEntry = GetPathingPackP(pTarget);
    if (!rEntry) return false;
    VisualRoom* rTarget = static_cast<VisualRoom*>(pTarget);

    // The stored path is compared before it is replaced: a path no shorter than the
    // one held ends this branch, so every room is searched from its shortest path.
    if (rEntry->mLength != -1 && rEntry->mLength <= pLength) return true;
    rEntry->mLength = pLength;
    rEntry->CopyPathList(pLength, pMoves);
    if (xFirstPath) rTarget->mDistance = pLength;

    // Each call works on its own copy, so deeper calls cannot disturb the moves leading here. A
    // null pMoves is accepted for the starting room, where the length is 0.
    std::vector<int> tMoves(pMoves, pMoves + (pMoves ? pLength : 0));
    tMoves.resize(static_cast<size_t>(pLength) + 1);
    for (int i = 0; i < cxDirections; i++) {
        const uint32_t tEnd = FollowIDTrail(rTarget->mNodeID, rTarget->mConnectionNodeIDs[i], rLevel);
        if (tEnd == 0) continue;
        VisualRoom* rNext = rLevel->GetRoomByNodeID(tEnd);
        if (!rNext) continue;
        // Only the last move changes between directions; the earlier ones are shared by all the
        // branches from this room.
        tMoves[static_cast<size_t>(pLength)] = i;
        RecursivePather(rNext, pLength + 1, tMoves.data());
    }
    return true;
}

// Takes the actor's current room as the destination, so it must run after that room has been
// changed. Nothing is printed unless the last player is on this room's actor list.
void VisualRoom::RespondToActorExit(Actor* pActor)
{
    if (!pActor) return;
    VisualLevel* rLevel = VisualLevel::Fetch();
    Actor* rPlayer = Actor::FetchLastPlayer();
    if (!rLevel || !rPlayer || !mActors->IsElementOnList(rPlayer)) return;
    MirefellRoom* rNewRoom = pActor->GetRoom();
    if (!rNewRoom || !rNewRoom->IsOfType(cxTypeCode)) return;
    const ZoneNode* rA = rLevel->GetNodeByID(mNodeID);
    const ZoneNode* rB = rLevel->GetNodeByID(static_cast<VisualRoom*>(rNewRoom)->mNodeID);
    if (!rA || !rB) return;
    const char* rWord = GetDepartureWord(rA->GetX(), rA->GetY(), rA->GetZ(), rB->GetX(), rB->GetY(), rB->GetZ());

    if (!pActor->WasLastMoveFlee()) {
        pActor->PrintByCode(9, false, pActor->GetName(), "Name2", rWord);
        return;
    }
    const char* rFledFrom = nullptr;
    // Names the first hostile actor in list order, leaving out the one who fled.
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        Actor* rOther = static_cast<Actor*>(rEntry->rData);
        if (rOther != pActor && pActor->IsHostileTo(rOther)) {
            rFledFrom = rOther->GetName();
            break;
        }
    }
    pActor->PrintByCode(11, false, pActor->GetName(), rFledFrom, rWord);
}

void VisualRoom::RespondToActorEntry(Actor* pActor, MirefellRoom* pRoomLeft)
{
    if (!pActor || !pRoomLeft || !pRoomLeft->IsOfType(cxTypeCode)) return;
    VisualLevel* rLevel = VisualLevel::Fetch();
    Actor* rPlayer = Actor::FetchLastPlayer();
    if (!rLevel || !rPlayer || !mActors->IsElementOnList(rPlayer)) return;
    const ZoneNode* rA = rLevel->GetNodeByID(mNodeID);
    const ZoneNode* rB = rLevel->GetNodeByID(static_cast<VisualRoom*>(pRoomLeft)->mNodeID);
    if (!rA || !rB) return;
    // This room comes first and the room left second, so the word tells where the actor came from:
    // someone who departed "north" arrives from "the south".
    const char* rWord = GetArrivalWord(rA->GetX(), rA->GetY(), rA->GetZ(), rB->GetX(), rB->GetY(), rB->GetZ());
    const int tCode = pActor->WasLastMoveFlee() ? 12 : 10;
    // The view shows only the part of the room ahead, so the line that names the
    // people here says where those out of sight stand.
    if (pActor->PrintByCode(tCode, true, pActor->GetName(), mName, rWord) && pActor == rPlayer)
        PrintEntitiesInRoomWithPlaces(mActors, [this, rLevel](const Actor* pOther) { return rLevel->PlaceOnArrival(this, pOther); });
}
