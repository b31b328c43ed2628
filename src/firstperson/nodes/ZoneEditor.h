// The first-person level's node editor: the store of the movement node graph (the
// node list, the active and highlighted node, the node file's path, the request
// that the level snap the view to the nearest node after a load) and its in-game
// interface: node cubes and names in the world, and an overlay listing the nodes
// with command buttons, a node panel and a confirmation dialog.
#pragma once
#include "core/math/TwoDimensionReal.h"

#include <cstddef>
#include <cstdint>

class BirchFont;
class BirchLinkedList;
class ZoneNode;
struct CommandPack;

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

    // --- Interface (ZoneEditorCommands.cpp, ZoneEditorRender.cpp) ---
    static constexpr int cxTypeCode = 25;
    static constexpr float cxMargin = 3.0f;
    static constexpr float cxTextSize = 25.0f;
    static constexpr int cxRenameLength = 63;
    static constexpr int cxListedRows = 25;
    static constexpr int cxLetteredButtons = 26;
    // The node panel and the dialog on the 1366 x 768 canvas.
    static TwoDimensionReal GetPanelRect();
    static TwoDimensionReal GetDialogRect();

    // True when a modal step used the tick.
    bool Update();
    bool HandleConfirmationDialog(bool pLeft);
    bool HandleFacingUpdate(bool pLeft);
    bool HandleAutoTransitionUpdate(bool pLeft);
    bool HandleNodeDeletionUpdate(bool pLeft);
    bool HandleRenameNodeUpdate();
    // One typed character of rename mode: printable, -1 erase, -2 confirm, -3 cancel.
    void HandleRenameCharacter(signed char pCode);
    void HandleNormalUpdate(bool pLeft, bool pRight);
    void ExecuteCommand(int pCommand);
    // Null name gives "New Command Pack"; right-align makes the anchor the right edge,
    // bottom-align moves the text up by the layout height.
    CommandPack* CreateCommandPack(const char* pName, float pX, float pY, int pCommand, float pTextSize,
                                   bool pRightAlign, bool pBottomAlign, uint8_t pGroup);
    CommandPack* FindCommandPack(const char* pName) const;
    BirchLinkedList* GetCommandList() const { return mCommandList; }
    void LookAtNode(ZoneNode* pNode);
    ZoneNode* GetHighlightedNode(float pX, float pY) const;
    CommandPack* GetHighlightedCommand(float pX, float pY) const;
    bool IsMouseOverNode(float pX, float pY) const { return GetHighlightedNode(pX, pY) != nullptr; }
    bool IsMouseOverCommand(float pX, float pY) const { return GetHighlightedCommand(pX, pY) != nullptr; }
    CommandPack* GetHighlightedCommand() const { return rHighlightedCommand; }
    void SetHighlightedCommand(CommandPack* pPack) { rHighlightedCommand = pPack; }
    void ResetNodeEditor(ZoneNode* pNode);
    void ResetFacingPacks();
    void ResetTransitionPacks();
    void AddTransitionToNodeEditor();
    // A lettered button's index ("Facing C" is 2); -1 for any other button.
    static int GetLetteredIndex(const CommandPack* pPack, const char* pPrefix);

    bool IsDialogOpen() const { return mIsDialogOpen; }
    bool IsRenaming() const { return mIsRenaming; }
    const char* GetRenameText() const { return mRenameText; }
    int GetFacingState() const { return mFacingState; }
    int GetTransitionState() const { return mTransitionState; }
    int GetDeletionState() const { return mDeletionState; }
    int GetScrollOffset() const { return mScrollOffset; }
    float GetListTop() const { return mListTop; }
    // A listed name: 23 characters or more show their first 21 and "...".
    static void ComposeListedName(char* sBuffer, size_t pSize, uint32_t pID, const char* pName);
    BirchFont* GetFont() const { return rFont; }
    void SetFont(BirchFont* pFont) { rFont = pFont; }

    void Render();
    void RenderBox(const TwoDimensionReal& pRect, float pFillR, float pFillG, float pFillB, float pFillA);
    void RenderCommands();
    void RenderConfirmDialog();
    void RenderNodeEditor();
    void RenderNodeSetFacing();
    void RenderNodeSetTransition();
    void RenderNodeDeletion();
    void RenderNodesInWorld();
    void RenderNodeNames();

private:
    void ClearNodes();
    void BuildCommandPacks();
    void ReleaseCubeList();
    float TextWidth(const char* pText) const;
    void RemoveLetteredPacks(const char* pPrefix);
    void AddFacingPack(int pIndex);
    void AddTransitionPack(int pIndex);
    void RenderPrompt(const char* pText);

    BirchFont* rFont = nullptr;
    BirchLinkedList* mCommandList = nullptr;
    CommandPack* rHighlightedCommand = nullptr;
    CommandPack* rChosenButton = nullptr;
    bool mIsDialogOpen = false;
    bool mIsRenaming = false;
    char mRenameText[cxRenameLength + 1] = {};
    int mFacingState = 0;
    int mTransitionState = 0;
    uint32_t mTransitionSource = 0;
    int mDeletionState = 0;
    int mScrollOffset = 0;
    float mListTop = 85.0f;
    float mLastWheel = 0.0f;
    uint32_t mCubeList = 0;

    BirchLinkedList* mNodeList = nullptr;
    ZoneNode* rActiveNode = nullptr;
    ZoneNode* rHighlightedNode = nullptr;
    char* mSavePath = nullptr;
    bool mRepositionRequested = false;
};
