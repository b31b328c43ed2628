// The first-person level's node editor. Today it is the store of the movement node
// graph: the node list, the active and highlighted node, the node file's path, and
// the request that the level snap the view to the nearest node after a load. Its
// in-game editing interface is built by its own work on this store.
#pragma once
#include <cstdint>

class BirchLinkedList;
class ZoneNode;

class ZoneEditor
{
public:
    static constexpr int cxNodeFileVersion = 10;

    ZoneEditor();
    ~ZoneEditor();
    ZoneEditor(const ZoneEditor&) = delete;
    ZoneEditor& operator=(const ZoneEditor&) = delete;

    // --- Node store ---
    BirchLinkedList* GetNodeList() const { return mNodeList; }
    int GetNodesTotal() const;
    ZoneNode* GetNodeBySlot(int pSlot) const;
    // The smallest id from 1 up that no node uses.
    uint32_t GetNextAvailableNodeID() const;
    // A new node named after the base (made unique with " 0", " 1", ...), which
    // becomes the active node. Null: nothing.
    void AddNode(const char* pBaseName);
    ZoneNode* GetActiveNode() const { return rActiveNode; }
    ZoneNode* GetHighlightedNode() const { return rHighlightedNode; }
    void SetHighlightedNodeP(void* pNode);
    // Case-sensitive name; none when absent.
    void SetActiveNodeS(const char* pName);
    // The pointer when it is on the node list, else none.
    void SetActiveNodeP(void* pNode);
    void SetNodePosition(float pX, float pY, float pZ);
    void SetNodePosition(const char* pName, float pX, float pY, float pZ);
    // Deletes the node at the slot and clears every facing and transition that named it.
    void DeleteNodeI(int pSlot);
    // Null for id 0.
    ZoneNode* GetNode(uint32_t pNodeID) const;
    // Without regard to case; null text gives null.
    ZoneNode* GetNode(const char* pName) const;
    // The node nearest in the map plane; ties keep the earlier node.
    ZoneNode* GetNodeNearestTo(float pX, float pY) const;

    // --- Reposition request, consumed by the level ---
    bool IsRepositionRequested() const { return mRepositionRequested; }
    void SetRepositionRequest(bool pFlag) { mRepositionRequested = pFlag; }

    // --- Node file (ZoneEditorFile.cpp) ---
    void SetSavePath(const char* pPath);
    const char* GetSavePath() const { return mSavePath; }
    // Written whole to a temporary file and renamed over the old one; false, with
    // a message, when the file cannot be written. A null path does nothing.
    bool SaveToFile(const char* pPath);
    // Reads a version-10 node file in place of the current nodes; a bad record ends
    // the read, keeping the nodes before it.
    void LoadFromFile(const char* pPath);

private:
    void ClearNodes();

    BirchLinkedList* mNodeList = nullptr;
    ZoneNode* rActiveNode = nullptr;
    ZoneNode* rHighlightedNode = nullptr;
    char* mSavePath = nullptr;
    bool mRepositionRequested = false;
};
