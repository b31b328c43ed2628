// Movement nodes: their facings, automatic transitions and angle queries.
#include "firstperson/nodes/ZoneNode.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"

#include <cmath>
#include <cstdlib>

#include <SDL_opengl.h>

// Builds and edits one movement node around two lists, facings and automatic transitions, whose
// elements are allocated with malloc, set up by Initialize and appended with their own DeleteThis.
// Each yaw passes through NormaliseAngle on its way in, so the angle queries normalise only the
// angle they are given and compare plain numbers. The two lists are tied by node ids:
// AddAutoTransition needs a facing already connected to the destination, so SetFacingConnection
// comes first, and RemoveFacing takes the matching transitions away. Id 0 stands for no node
// throughout.
ZoneNode::ZoneNode()
{
    ResetString(mName, "New Node");
    // Three draws in this order, so a seeded run colours nodes the same way.
    const int tRed = rand() % 255;
    const int tGreen = rand() % 255;
    const int tBlue = rand() % 255;
    mColor.SetRGBAI(tRed, tGreen, tBlue, 255);
    mFacings = new BirchLinkedList(true);
    mTransitions = new BirchLinkedList(true);
}

ZoneNode::~ZoneNode()
{
    free(mName);
    delete mFacings;
    delete mTransitions;
}

void ZoneNode::DeleteThis(void* pNode)
{
    delete static_cast<ZoneNode*>(pNode);
}

void ZoneNode::SetName(const char* pName)
{
    if (!pName) return;
    ResetString(mName, pName);
}

void ZoneNode::SetPosition(float pX, float pY, float pZ)
{
    mX = pX;
    mY = pY;
    mZ = pZ;
}

float ZoneNode::NormaliseAngle(float pAngle)
{
    // fmod of an infinity gives NaN, which would pass both range tests below unchanged.
    if (!std::isfinite(pAngle)) return 0.0f;
    // One step instead of repeated turns: a huge angle would never change by 360.
    float tAngle = std::fmod(pAngle, 360.0f);
    // fmod keeps the sign of its input: -450 gives -90 here, then 270.
    if (tAngle < 0.0f) tAngle += 360.0f;
    // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in a float, which would
    // break the half-open range.
    if (tAngle >= 360.0f) tAngle = 0.0f;
    return tAngle;
}

// --- Facings ---------------------------------------------------------------------------

int ZoneNode::GetFacingsTotal() const
{
    return mFacings->GetListSize();
}

NodeFacing* ZoneNode::GetFacing(int pSlot) const
{
    return static_cast<NodeFacing*>(mFacings->GetElementBySlot(pSlot));
}

int ZoneNode::GetSlotOfFacing(const NodeFacing* pFacing) const
{
    if (!pFacing) return -1;
    return mFacings->GetSlotOfElementByPtr(pFacing);
}

// The new facing goes to the tail, so the slots of the facings already held do not change. The
// list keeps the pointer that is returned, so callers may fill in the connection through it but
// must not free it.
NodeFacing* ZoneNode::AddFacing(float pPitch, float pRoll, float pYaw)
{
    if (mFacings->GetListSize() >= cxMaxFacings) return nullptr;
    NodeFacing* nFacing = static_cast<NodeFacing*>(malloc(sizeof(NodeFacing)));
    if (!nFacing) return nullptr;
    // malloc runs no constructor, so the fields hold garbage until this call.
    nFacing->Initialize();
    nFacing->mPitch = pPitch;
    nFacing->mRoll = pRoll;
    nFacing->mYaw = NormaliseAngle(pYaw);
    mFacings->AddElementAsTail("X", nFacing, NodeFacing::DeleteThis);
    return nFacing;
}

void ZoneNode::SetFacingDirection(int pSlot, float pPitch, float pRoll, float pYaw)
{
    NodeFacing* rFacing = GetFacing(pSlot);
    if (!rFacing) return;
    rFacing->mPitch = pPitch;
    rFacing->mRoll = pRoll;
    rFacing->mYaw = NormaliseAngle(pYaw);
}

void ZoneNode::SetFacingConnection(int pSlot, uint32_t pNodeID)
{
    NodeFacing* rFacing = GetFacing(pSlot);
    if (rFacing) rFacing->mConnectedNodeID = pNodeID;
}

void ZoneNode::RemoveFacing(int pSlot)
{
    NodeFacing* rFacing = GetFacing(pSlot);
    if (!rFacing) return;
    // Read before the facing leaves the list, since the pointer must not be used after the
    // removal.
    const uint32_t tLeadsTo = rFacing->mConnectedNodeID;
    // Walks from the tail so that a removal shifts only slots already visited; going forward would
    // skip the element after each one removed.
    for (int i = mTransitions->GetListSize() - 1; i >= 0; i--) {
        if (GetAutoTransition(i)->mToNodeID == tLeadsTo) mTransitions->RemoveElementI(i);
    }
    mFacings->RemoveElementI(pSlot);
}

NodeFacing* ZoneNode::GetFacingByAngle(float pAngle) const
{
    const float tAngle = NormaliseAngle(pAngle);
    for (BirchLinkedListEntry* rEntry = mFacings->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        NodeFacing* rFacing = static_cast<NodeFacing*>(rEntry->rData);
        // The bound is strict: a yaw of 90 answers to 89.5 but not to 91.
        if (std::fabs(rFacing->mYaw - tAngle) < 1.0f) return rFacing;
    }
    return nullptr;
}

NodeFacing* ZoneNode::GetNearestFacingByAngle(float pAngle) const
{
    const float tAngle = NormaliseAngle(pAngle);
    NodeFacing* rBest = nullptr;
    float tBestDistance = 0.0f;
    for (BirchLinkedListEntry* rEntry = mFacings->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        NodeFacing* rFacing = static_cast<NodeFacing*>(rEntry->rData);
        float tDistance = std::fabs(rFacing->mYaw - tAngle);
        // Both angles lie in [0, 360), so the shorter way round is at most 180: yaw 350 against 10
        // differs by 340, which becomes 20.
        if (tDistance >= 180.0f) tDistance = 360.0f - tDistance;
        // The null test accepts the first facing whatever its distance; an empty list therefore
        // returns null.
        if (!rBest || tDistance < tBestDistance) {
            rBest = rFacing;
            tBestDistance = tDistance;
        }
    }
    return rBest;
}

NodeFacing* ZoneNode::GetFacingByDestination(uint32_t pNodeID) const
{
    for (BirchLinkedListEntry* rEntry = mFacings->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        NodeFacing* rFacing = static_cast<NodeFacing*>(rEntry->rData);
        if (rFacing->mConnectedNodeID == pNodeID) return rFacing;
    }
    return nullptr;
}

// --- Automatic transitions -------------------------------------------------------------

int ZoneNode::GetAutoTransitionsTotal() const
{
    return mTransitions->GetListSize();
}

NodeAutoTransition* ZoneNode::GetAutoTransition(int pSlot) const
{
    return static_cast<NodeAutoTransition*>(mTransitions->GetElementBySlot(pSlot));
}

// When several transitions share a source id, the one added first answers.
NodeAutoTransition* ZoneNode::GetAutoTransitionFrom(uint32_t pNodeID) const
{
    if (pNodeID == 0) return nullptr;
    for (BirchLinkedListEntry* rEntry = mTransitions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        NodeAutoTransition* rTransition = static_cast<NodeAutoTransition*>(rEntry->rData);
        if (rTransition->mFromNodeID == pNodeID) return rTransition;
    }
    return nullptr;
}

bool ZoneNode::AddAutoTransition(uint32_t pFromID, uint32_t pToID)
{
    // Must precede the facing search, because an unconnected facing holds 0 and would match a
    // destination of 0.
    if (pFromID == 0 || pToID == 0) return false;
    if (!GetFacingByDestination(pToID)) return false;
    if (mTransitions->GetListSize() >= cxMaxTransitions) return false;
    NodeAutoTransition* nTransition = static_cast<NodeAutoTransition*>(malloc(sizeof(NodeAutoTransition)));
    if (!nTransition) return false;
    nTransition->Initialize();
    nTransition->mFromNodeID = pFromID;
    nTransition->mToNodeID = pToID;
    mTransitions->AddElementAsTail("X", nTransition, NodeAutoTransition::DeleteThis);
    return true;
}

void ZoneNode::RemoveAutoTransition(int pSlot)
{
    if (pSlot < 0 || pSlot >= mTransitions->GetListSize()) return;
    mTransitions->RemoveElementI(pSlot);
}

// Judges a transition by its ids alone: a 0 at either end removes it, while one that no facing
// matches stays.
void ZoneNode::RemoveIllegalAutoTransitions()
{
    for (int i = mTransitions->GetListSize() - 1; i >= 0; i--) {
        const NodeAutoTransition* rTransition = GetAutoTransition(i);
        if (rTransition->mFromNodeID == 0 || rTransition->mToNodeID == 0) mTransitions->RemoveElementI(i);
    }
}

void ZoneNode::ToggleTeleportCase()
{
    const NodeAutoTransition* rFirst = GetAutoTransition(0);
    if (!rFirst) return;
    // The first transition decides for all, so flags that differ come out equal: if the first is a
    // teleport, each becomes 0.
    const uint8_t tNewFlag = rFirst->IsTeleport() ? 0 : 1;
    for (BirchLinkedListEntry* rEntry = mTransitions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        static_cast<NodeAutoTransition*>(rEntry->rData)->mIsTeleport = tNewFlag;
}

// Empties the lists but keeps the list objects, because ReadFromFile appends to them straight
// afterwards.
void ZoneNode::ClearRecords()
{
    mFacings->ClearList();
    mTransitions->ClearList();
}

void ZoneNode::ActivateColorMixer() const
{
    mColor.SetAsMixer();
}

void ZoneNode::ActivateReverseColorMixer() const
{
    // Inverts each channel, so a red of 0.25 becomes 0.75; alpha stays opaque.
    glColor4f(1.0f - mColor.r, 1.0f - mColor.g, 1.0f - mColor.b, 1.0f);
}
