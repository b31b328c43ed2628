// The node store of the node editor: adding, naming, finding and deleting nodes.
#include "firstperson/nodes/ZoneEditor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneNode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

// Keeps the nodes in one linked list, keyed by name, while links between nodes are stored as
// numeric IDs with 0 for none. The active and highlighted nodes are plain pointers into that list,
// so whatever removes nodes must also reset them. Lookups by ID, name or distance walk the list
// from its head, so the earliest match wins.
ZoneEditor::ZoneEditor()
{
    mNodeList = new BirchLinkedList(true);
    mNodeList->SetCaseSensitivity(true);
    mCommandList = new BirchLinkedList(true);
    BuildCommandPacks();
}

ZoneEditor::~ZoneEditor()
{
    ReleaseCubeList();
    delete mCommandList;
    delete mNodeList;
    // Released with free, so whatever sets the path must allocate it with malloc or strdup.
    free(mSavePath);
}

int ZoneEditor::GetNodesTotal() const
{
    return mNodeList->GetListSize();
}

ZoneNode* ZoneEditor::GetNodeBySlot(int pSlot) const
{
    return static_cast<ZoneNode*>(mNodeList->GetElementBySlot(pSlot));
}

void ZoneEditor::ClearNodes()
{
    mNodeList->ClearList();
    // Both pointers would otherwise refer to nodes no longer on the list.
    rActiveNode = nullptr;
    rHighlightedNode = nullptr;
}

uint32_t ZoneEditor::GetNextAvailableNodeID() const
{
    // Starts at 1 because 0 means no node, and fills gaps: with 1, 2 and 4 in use it returns 3. A
    // deleted node's ID can therefore come back.
    for (uint32_t tCandidate = 1;; tCandidate++) {
        if (!GetNode(tCandidate)) return tCandidate;
    }
}

void ZoneEditor::AddNode(const char* pBaseName)
{
    if (!pBaseName) return;
    char tCandidate[256] = {};
    snprintf(tCandidate, sizeof(tCandidate), "%s", pBaseName);
    // The plain name is tried first, then numbers from 0: if "Door" is taken, the next is "Door
    // 0", then "Door 1".
    for (int i = 0; mNodeList->GetElementByName(tCandidate); i++) snprintf(tCandidate, sizeof(tCandidate), "%s %i", pBaseName, i);

    ZoneNode* nNode = new ZoneNode();
    nNode->SetName(tCandidate);
    nNode->SetUniqueID(GetNextAvailableNodeID());
    // The new node becomes active, so the unnamed SetNodePosition places it.
    rActiveNode = nNode;
    mNodeList->AddElementAsTail(tCandidate, nNode, ZoneNode::DeleteThis);
}

void ZoneEditor::SetHighlightedNodeP(void* pNode)
{
    // The pointer is looked up on the list before it is used as a node; one that is not there
    // clears the highlight.
    rHighlightedNode = (pNode && mNodeList->IsElementOnList(pNode)) ? static_cast<ZoneNode*>(pNode) : nullptr;
}

void ZoneEditor::SetActiveNodeS(const char* pName)
{
    // An unknown name clears the active node instead of keeping the old one.
    rActiveNode = pName ? static_cast<ZoneNode*>(mNodeList->GetElementByName(pName)) : nullptr;
}

void ZoneEditor::SetActiveNodeP(void* pNode)
{
    rActiveNode = (pNode && mNodeList->IsElementOnList(pNode)) ? static_cast<ZoneNode*>(pNode) : nullptr;
}

void ZoneEditor::SetNodePosition(float pX, float pY, float pZ)
{
    if (rActiveNode) rActiveNode->SetPosition(pX, pY, pZ);
}

void ZoneEditor::SetNodePosition(const char* pName, float pX, float pY, float pZ)
{
    if (!pName) return;
    ZoneNode* rNode = static_cast<ZoneNode*>(mNodeList->GetElementByName(pName));
    if (rNode) rNode->SetPosition(pX, pY, pZ);
}

void ZoneEditor::DeleteNodeI(int pSlot)
{
    ZoneNode* rDoomed = GetNodeBySlot(pSlot);
    if (!rDoomed) return;
    const uint32_t tDoomedID = rDoomed->GetNodeID();
    // Links to the doomed ID must go, since GetNextAvailableNodeID may hand it to a new node,
    // which would inherit them.
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ZoneNode* rNode = static_cast<ZoneNode*>(rEntry->rData);
        for (int i = 0; i < rNode->GetFacingsTotal(); i++) {
            // The facing itself stays as a view direction; only its way forward is cut.
            if (rNode->GetFacing(i)->mConnectedNodeID == tDoomedID) rNode->SetFacingConnection(i, 0);
        }
        for (int i = 0; i < rNode->GetAutoTransitionsTotal(); i++) {
            NodeAutoTransition* rTransition = rNode->GetAutoTransition(i);
            // One matching end is enough to void the transition. Records are zeroed, not removed,
            // inside this loop, so the index stays valid.
            if (rTransition->mFromNodeID == tDoomedID || rTransition->mToNodeID == tDoomedID) {
                rTransition->mFromNodeID = 0;
                rTransition->mToNodeID = 0;
            }
        }
        rNode->RemoveIllegalAutoTransitions();
    }
    if (rActiveNode == rDoomed) rActiveNode = nullptr;
    if (rHighlightedNode == rDoomed) rHighlightedNode = nullptr;
    // Comes last, because the steps above still use the node and its ID.
    mNodeList->RemoveElementI(pSlot);
}

ZoneNode* ZoneEditor::GetNode(uint32_t pNodeID) const
{
    // 0 marks an empty link, so it never resolves to a node.
    if (pNodeID == 0) return nullptr;
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ZoneNode* rNode = static_cast<ZoneNode*>(rEntry->rData);
        if (rNode->GetNodeID() == pNodeID) return rNode;
    }
    return nullptr;
}

ZoneNode* ZoneEditor::GetNode(const char* pName) const
{
    if (!pName) return nullptr;
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ZoneNode* rNode = static_cast<ZoneNode*>(rEntry->rData);
        // Ignores case, whereas the list's own name lookup is set to be case-sensitive, so "Door"
        // and "door" can both exist and the first is returned here.
        if (!strcasecmp(rNode->GetName(), pName)) return rNode;
    }
    return nullptr;
}

ZoneNode* ZoneEditor::GetNodeNearestTo(float pX, float pY) const
{
    ZoneNode* rBest = nullptr;
    float tBestDistance = 0.0f;
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ZoneNode* rNode = static_cast<ZoneNode*>(rEntry->rData);
        const float tDistance = std::hypot(rNode->GetX() - pX, rNode->GetY() - pY);
        // The first node is taken unconditionally. The strict comparison keeps the earlier node on
        // a tie, and an empty list gives null. Height is ignored: offsets of 3 and 4 make a
        // distance of 5.
        if (!rBest || tDistance < tBestDistance) {
            rBest = rNode;
            tBestDistance = tDistance;
        }
    }
    return rBest;
}
