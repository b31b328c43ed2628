// The node editor's commands and input: its buttons, the commands they run, the
// modal steps (dialog, facing connect, transition, deletion, rename) and the hit
// tests of node rows and buttons.
#include "firstperson/nodes/ZoneEditor.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "firstperson/nodes/CommandPack.h"
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneNode.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Turns one tick of mouse and keyboard input into edits of the node graph. Update scrolls the
// list, finds the row and button under the mouse, then offers the tick to the dialog, the facing,
// transition and deletion picks and the rename, in that order. If none is active,
// HandleNormalUpdate runs the button's command or changes the active node. Buttons are records in
// mCommandList, told apart by name and group; the lettered ones mirror the active node's facings
// and transitions by index.
constexpr float cxRadiansToDegrees = 57.29578f;
// Shared by the hit test of the node list and the panel's lettered buttons. Render steps its rows
// by a 25 of its own, so the two have to change together.
constexpr float cxRowStep = 25.0f;

bool Pressed(ControlManager* pControls, const char* pName)
{
    return pControls && pControls->IsFirstPress(pName);
}

// The map point the camera stands for: its translation undone.
void CameraMapPoint(BirchCamera3D* pCamera, float& sX, float& sY, float& sZ)
{
    float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
    if (pCamera) pCamera->Get3DPosition(tX, tY, tZ);
    // X and Z change sign and Y does not: a camera translation of (-100, 50, -30) stands for the
    // map point (100, 50, 30).
    sX = -tX;
    sY = tY;
    sZ = -tZ;
}

} // namespace

TwoDimensionReal ZoneEditor::GetPanelRect()
{
    TwoDimensionReal tRect;
    tRect.SetWH(483.0f, 184.0f, 600.0f, 400.0f);
    return tRect;
}

TwoDimensionReal ZoneEditor::GetDialogRect()
{
    TwoDimensionReal tRect;
    tRect.SetWH(533.0f, 334.0f, 300.0f, 100.0f);
    return tRect;
}

float ZoneEditor::TextWidth(const char* pText) const
{
    if (!rFont || !pText) return 0.0f;
    return static_cast<float>(rFont->GetTextWidth(pText));
}

void ZoneEditor::BuildCommandPacks()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // The font comes first because right-aligned buttons are placed by their text width, which is
    // 0 without a font.
    if (rLibrary && rLibrary->FontAliasExists("Zone Editor Main")) rFont = rLibrary->GetFont("Zone Editor Main");

    const TwoDimensionReal tPanel = GetPanelRect();
    const float tL = tPanel.mLft, tT = tPanel.mTop, tR = tPanel.mRgt, tB = tPanel.mBot;
    CreateCommandPack("New Node", 1356.0f, 648.0f, 0, cxTextSize, true, false, 0);
    CreateCommandPack("Remove Node", 1356.0f, 673.0f, 16, cxTextSize, true, false, 0);
    CreateCommandPack("Reset Pitch", 1356.0f, 698.0f, 1, cxTextSize, true, false, 0);
    CreateCommandPack("Save", 1356.0f, 723.0f, 5, cxTextSize, true, false, 0);
    CreateCommandPack("Load", 1356.0f, 748.0f, 6, cxTextSize, true, false, 0);
    CreateCommandPack("Name of Node", tL + cxMargin, tT + cxMargin, 2, cxTextSize, false, false, 1);
    CreateCommandPack("Set To Here", tL + cxMargin, tT + 50.0f, 3, cxTextSize, false, false, 1);
    CreateCommandPack("Move To Node", tL + 153.0f, tT + 50.0f, 4, cxTextSize, false, false, 1);
    CreateCommandPack("Look At Node", tL + 313.0f, tT + 50.0f, 12, cxTextSize, false, false, 1);
    CreateCommandPack("New Facing", tL + cxMargin, tT + 100.0f, 10, cxTextSize, false, false, 1);
    CreateCommandPack("Set Connection", tL + cxMargin, tB - 35.0f, 14, cxTextSize, false, false, 1);
    CreateCommandPack("Set Auto Trans", tR - cxMargin, tB - 35.0f, 15, cxTextSize, true, false, 1);
    CreateCommandPack("Toggle Teleport", tR - cxMargin, tB - 60.0f, 17, cxTextSize, true, false, 1);
    CreateCommandPack("Snap 8", tR - cxMargin, tB - 85.0f, 18, cxTextSize, true, false, 1);
    CreateCommandPack("Snap 16", tR - cxMargin, tB - 110.0f, 19, cxTextSize, true, false, 1);
    // -1 does nothing in ExecuteCommand; commands 5 and 6 change it to 7 or 8 when they open the
    // dialog.
    CreateCommandPack("Yes", 573.0f, 384.0f, -1, cxTextSize, false, false, 2);
    CreateCommandPack("No", 733.0f, 384.0f, 9, cxTextSize, false, false, 2);
}

// The list owns the button and gets free as its deleter to match calloc; the returned pointer is
// borrowed. The text size is unnamed and has no effect here, as hit tests use cxTextSize.
CommandPack* ZoneEditor::CreateCommandPack(const char* pName, float pX, float pY, int pCommand, float,
                                           bool pRightAlign, bool pBottomAlign, uint8_t pGroup)
{
    CommandPack* nPack = static_cast<CommandPack*>(calloc(1, sizeof(CommandPack)));
    snprintf(nPack->mName, sizeof(nPack->mName), "%s", pName ? pName : "New Command Pack");
    nPack->mX = pRightAlign ? pX - TextWidth(nPack->mName) : pX;
    nPack->mY = pBottomAlign ? pY - CommandPack::cxLayoutHeight : pY;
    nPack->mCommand = pCommand;
    nPack->mGroup = pGroup;
    nPack->mHeight = CommandPack::cxLayoutHeight;
    mCommandList->AddElementAsTail("X", nPack, free);
    return nPack;
}

CommandPack* ZoneEditor::FindCommandPack(const char* pName) const
{
    if (!pName) return nullptr;
    for (BirchLinkedListEntry* rEntry = mCommandList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        CommandPack* rPack = static_cast<CommandPack*>(rEntry->rData);
        if (!strcasecmp(rPack->mName, pName)) return rPack;
    }
    return nullptr;
}

// Accepts exactly the prefix, a space and one capital letter. "Facing C" has its space at 6, its
// letter at 7 and its end at 8, giving 2; "New Facing" fails on the prefix.
int ZoneEditor::GetLetteredIndex(const CommandPack* pPack, const char* pPrefix)
{
    // The letter names the record: buttons made later sit at the list's tail, so
    // the distance in the list from the "A" button is not the index.
    if (!pPack || !pPrefix) return -1;
    const size_t tLength = strlen(pPrefix);
    if (strncmp(pPack->mName, pPrefix, tLength) || pPack->mName[tLength] != ' ') return -1;
    const char tLetter = pPack->mName[tLength + 1];
    if (tLetter < 'A' || tLetter > 'Z' || pPack->mName[tLength + 2] != '\0') return -1;
    return tLetter - 'A';
}

void ZoneEditor::RemoveLetteredPacks(const char* pPrefix)
{
    BirchLinkedListEntry* rEntry = mCommandList->GetHeadEntry();
    while (rEntry) {
        BirchLinkedListEntry* rNext = rEntry->rNext;
        CommandPack* rPack = static_cast<CommandPack*>(rEntry->rData);
        if (GetLetteredIndex(rPack, pPrefix) >= 0) {
            // Both pointers are cleared before the removal so that neither the highlight nor a
            // pending facing pick refers to a button that is gone.
            if (rHighlightedCommand == rPack) rHighlightedCommand = nullptr;
            if (rChosenButton == rPack) rChosenButton = nullptr;
            mCommandList->RemoveElementP(rPack);
        }
        rEntry = rNext;
    }
}

// Index 2 becomes "Facing C" at y 184 + 100 + 50 = 334. Past index 25 no letter is left, so such a
// facing exists without a button.
void ZoneEditor::AddFacingPack(int pIndex)
{
    if (pIndex < 0 || pIndex >= cxLetteredButtons) return;
    char tName[16];
    snprintf(tName, sizeof(tName), "Facing %c", 'A' + pIndex);
    const TwoDimensionReal tPanel = GetPanelRect();
    CreateCommandPack(tName, tPanel.mLft + cxMargin, tPanel.mTop + 100.0f + cxRowStep * static_cast<float>(pIndex), 11,
                      cxTextSize, false, false, 1);
}

void ZoneEditor::AddTransitionPack(int pIndex)
{
    if (pIndex < 0 || pIndex >= cxLetteredButtons) return;
    char tName[16];
    snprintf(tName, sizeof(tName), "Trans %c", 'A' + pIndex);
    const TwoDimensionReal tPanel = GetPanelRect();
    // Command -1 makes a left click do nothing; a right click on the button removes the
    // transition.
    CreateCommandPack(tName, tPanel.mRgt - 150.0f, tPanel.mTop + 100.0f + cxRowStep * static_cast<float>(pIndex), -1,
                      cxTextSize, false, false, 1);
}

// Rebuilds the facing buttons from the active node, pushing "New Facing" down a row for each so
// that it stays just below them. With no active node it returns to its first row.
void ZoneEditor::ResetFacingPacks()
{
    const TwoDimensionReal tPanel = GetPanelRect();
    CommandPack* rNewFacing = FindCommandPack("New Facing");
    if (rNewFacing) {
        rNewFacing->mX = tPanel.mLft + cxMargin;
        rNewFacing->mY = tPanel.mTop + 100.0f;
    }
    RemoveLetteredPacks("Facing");
    if (!rActiveNode) return;
    for (int i = 0; i < rActiveNode->GetFacingsTotal() && i < cxLetteredButtons; i++) {
        AddFacingPack(i);
        if (rNewFacing) rNewFacing->mY += cxRowStep;
    }
}

void ZoneEditor::ResetTransitionPacks()
{
    RemoveLetteredPacks("Trans");
    if (!rActiveNode) return;
    for (int i = 0; i < rActiveNode->GetAutoTransitionsTotal() && i < cxLetteredButtons; i++) AddTransitionPack(i);
}

void ZoneEditor::AddTransitionToNodeEditor()
{
    if (!rActiveNode) return;
    // Takes the last transition as the new one, so this must run right after a successful
    // AddAutoTransition.
    AddTransitionPack(rActiveNode->GetAutoTransitionsTotal() - 1);
}

void ZoneEditor::ResetNodeEditor(ZoneNode* pNode)
{
    if (pNode == rActiveNode) return;
    rActiveNode = pNode;
    if (!rActiveNode) return;
    ResetFacingPacks();
    ResetTransitionPacks();
}

void ZoneEditor::LookAtNode(ZoneNode* pNode)
{
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    if (!pNode || !rCamera) return;
    float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
    CameraMapPoint(rCamera, tX, tY, tZ);
    // Yaw 0 looks along +Y: a node straight along that axis has an atan2 of 90 degrees, less 90.
    const float tYaw = std::atan2(pNode->GetY() - tY, pNode->GetX() - tX) * cxRadiansToDegrees - 90.0f;
    const float tPlanar = std::hypot(pNode->GetX() - tX, pNode->GetY() - tY);
    // A level node gives 0 + 90, the pitch that command 1 restores. One 100 away in the plane and
    // 100 higher in Z gives 45 + 90 = 135.
    const float tPitch = std::atan2(pNode->GetZ() - tZ, tPlanar) * cxRadiansToDegrees + 90.0f;
    rCamera->SetRotation(tPitch, 0.0f, tYaw);
}

// Cases 5 and 6 only open the dialog and 7 and 8 do the confirmed work; 14 to 16 start a pick that
// the modal handlers finish on later clicks. A number without a case does nothing.
void ZoneEditor::ExecuteCommand(int pCommand)
{
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    float tPitch = 90.0f, tRoll = 0.0f, tYaw = 0.0f;
    if (rCamera) rCamera->Get3DRotation(tPitch, tRoll, tYaw);
    ZoneNode* rNode = rActiveNode;
    switch (pCommand) {
    case 0:
        AddNode("New Node");
        ResetFacingPacks();
        ResetTransitionPacks();
        break;
    case 1:
        if (rCamera) rCamera->SetRotation(90.0f, tRoll, tYaw);
        break;
    case 2:
        mIsRenaming = true;
        snprintf(mRenameText, sizeof(mRenameText), "%s", rNode && rNode->GetName() ? rNode->GetName() : "");
        if (ControlManager* rControls = ControlManager::Fetch()) rControls->ClearInputBuffer();
        break;
    case 3:
        if (rNode && rCamera) {
            float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
            CameraMapPoint(rCamera, tX, tY, tZ);
            rNode->SetPosition(tX, tY, tZ);
        }
        break;
    case 4:
        mRepositionRequested = true;
        if (rNode && rCamera) rCamera->SetPosition(rNode->GetX(), rNode->GetY(), rNode->GetZ());
        break;
    case 5:
    case 6:
        mIsDialogOpen = true;
        if (CommandPack* rYes = FindCommandPack("Yes")) rYes->mCommand = pCommand == 5 ? 7 : 8;
        break;
    case 7:
        mIsDialogOpen = false;
        SaveToFile(mSavePath);
        break;
    case 8:
        mIsDialogOpen = false;
        LoadFromFile(mSavePath);
        // LoadFromFile leaves the request alone when the path is null or the file cannot be
        // opened; here it is raised in those cases too.
        mRepositionRequested = true;
        ResetFacingPacks();
        ResetTransitionPacks();
        break;
    case 9:
        mIsDialogOpen = false;
        break;
    case 10:
        if (rNode && rNode->AddFacing(tPitch, tRoll, tYaw)) {
            const int tFacings = rNode->GetFacingsTotal();
            if (tFacings <= cxLetteredButtons) {
                // The highlighted button is the "New Facing" just clicked; it moves down a row and
                // the new lettered button takes its place.
                if (rHighlightedCommand) rHighlightedCommand->mY += cxRowStep;
                AddFacingPack(tFacings - 1);
            }
        }
        break;
    case 11: {
        const int tIndex = GetLetteredIndex(rHighlightedCommand, "Facing");
        if (rNode && tIndex >= 0 && tIndex < rNode->GetFacingsTotal()) rNode->SetFacingDirection(tIndex, tPitch, tRoll, tYaw);
        break;
    }
    case 12: LookAtNode(rNode); break;
    case 14: mFacingState = 1; break;
    case 15: mTransitionState = 1; break;
    case 16: mDeletionState = 1; break;
    case 17:
        if (rNode) rNode->ToggleTeleportCase();
        break;
    case 18:
    case 19:
        if (rNode) {
            const float tStep = pCommand == 18 ? 8.0f : 16.0f;
            // Truncation goes toward zero: with a step of 8, an X of 13 becomes 8 and an X of -13
            // becomes -8.
            rNode->SetPosition(std::trunc(rNode->GetX() / tStep) * tStep, std::trunc(rNode->GetY() / tStep) * tStep, rNode->GetZ());
        }
        break;
    default: break;
    }
}

// Uses the same scroll offset, row height and composed text as Render, so the hit area matches the
// drawn name. With an offset of 3, slot 3 lies at 85 + 25 = 110. On the line between two rows the
// upper one wins.
ZoneNode* ZoneEditor::GetHighlightedNode(float pX, float pY) const
{
    char tRow[64];
    int k = 0;
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
        if (k < mScrollOffset) continue;
        ZoneNode* rNode = static_cast<ZoneNode*>(rEntry->rData);
        const float tY0 = mListTop + cxRowStep * static_cast<float>(k - mScrollOffset + 1);
        ComposeListedName(tRow, sizeof(tRow), rNode->GetNodeID(), rEntry->rName);
        const float tX1 = 10.0f + TextWidth(tRow);
        if (pX >= 10.0f && pX <= tX1 && pY >= tY0 && pY <= tY0 + cxRowStep) return rNode;
    }
    return nullptr;
}

CommandPack* ZoneEditor::GetHighlightedCommand(float pX, float pY) const
{
    for (BirchLinkedListEntry* rEntry = mCommandList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        CommandPack* rPack = static_cast<CommandPack*>(rEntry->rData);
        // An open dialog hides the other buttons from the mouse; a closed one hides Yes and No.
        const bool tGroupFits = mIsDialogOpen ? rPack->mGroup == 2 : rPack->mGroup != 2;
        if (!tGroupFits) continue;
        if (pX >= rPack->mX && pX <= rPack->mX + TextWidth(rPack->mName) && pY >= rPack->mY && pY <= rPack->mY + cxTextSize)
            return rPack;
    }
    return nullptr;
}

void ZoneEditor::ComposeListedName(char* sBuffer, size_t pSize, uint32_t pID, const char* pName)
{
    if (!sBuffer || pSize == 0) return;
    if (!pName) pName = "";
    if (strlen(pName) >= 23) snprintf(sBuffer, pSize, "%2i: %.21s...", static_cast<int>(pID), pName);
    else snprintf(sBuffer, pSize, "%2i: %s", static_cast<int>(pID), pName);
}

bool ZoneEditor::Update()
{
    ControlManager* rControls = ControlManager::Fetch();
    float tX = 0.0f, tY = 0.0f, tWheel = 0.0f;
    if (rControls) rControls->GetMouseCoordsF(tX, tY, tWheel);
    // The finite and size tests keep the cast to int in range; beyond it the conversion is
    // undefined.
    if (tWheel != mLastWheel && std::isfinite(tWheel) && std::fabs(tWheel - mLastWheel) < 1.0e6f) {
        mScrollOffset += static_cast<int>(mLastWheel - tWheel);
        const int tNodes = GetNodesTotal();
        // The last full page is the limit: 30 nodes stop at offset 5, while 10 nodes give -15,
        // which the next line raises to 0.
        if (mScrollOffset + cxListedRows >= tNodes) mScrollOffset = tNodes - cxListedRows;
        if (mScrollOffset < 0) mScrollOffset = 0;
    }
    // Stored even when the step was refused, so a wild jump is not applied one tick later.
    mLastWheel = tWheel;

    rHighlightedNode = GetHighlightedNode(tX, tY);
    rHighlightedCommand = GetHighlightedCommand(tX, tY);
    const bool tLeft = Pressed(rControls, "MouseLft");
    const bool tRight = Pressed(rControls, "MouseRgt");
    // The first active step ends the chain, so a click meant for a pick does not also run a button
    // or change the active node.
    if (HandleConfirmationDialog(tLeft) || HandleFacingUpdate(tLeft) || HandleAutoTransitionUpdate(tLeft) ||
        HandleNodeDeletionUpdate(tLeft) || HandleRenameNodeUpdate())
        return true;
    HandleNormalUpdate(tLeft, tRight);
    return false;
}

bool ZoneEditor::HandleConfirmationDialog(bool pLeft)
{
    if (!mIsDialogOpen) return false;
    if (pLeft && rHighlightedCommand && rHighlightedCommand->mGroup == 2) {
        mIsDialogOpen = false;
        ExecuteCommand(rHighlightedCommand->mCommand);
    }
    return true;
}

// State 1 waits for a click on a facing button, state 2 for one on a node. The click that ran
// command 14 was spent in HandleNormalUpdate, so the first pick comes on a later tick. Missing
// either target ends the pick.
bool ZoneEditor::HandleFacingUpdate(bool pLeft)
{
    if (mFacingState == 0) return false;
    if (!pLeft) return true;
    if (mFacingState == 1) {
        rChosenButton = rHighlightedCommand;
        mFacingState = rChosenButton ? 2 : 0;
        return true;
    }
    if (rHighlightedNode && rActiveNode) {
        // A chosen button that is not a lettered facing gives -1 and connects nothing. The two
        // slots below are only printed.
        const int tIndex = GetLetteredIndex(rChosenButton, "Facing");
        const int tSlot = rChosenButton ? mCommandList->GetSlotOfElementByPtr(rChosenButton) : -1;
        const int tFirst = mCommandList->GetSlotOfElementByPtr(FindCommandPack("Facing A"));
        fprintf(stderr, "Nodes: %i %i - %i\n", tSlot, tFirst, tIndex);
        if (tIndex >= 0 && tIndex < rActiveNode->GetFacingsTotal())
            rActiveNode->SetFacingConnection(tIndex, rHighlightedNode->GetNodeID());
    }
    mFacingState = 0;
    rChosenButton = nullptr;
    return true;
}

// One click takes the source, the next the destination; a miss on either ends the pick. The
// transition goes to the active node, which may be neither of them.
bool ZoneEditor::HandleAutoTransitionUpdate(bool pLeft)
{
    if (mTransitionState == 0) return false;
    if (!pLeft) return true;
    if (mTransitionState == 1) {
        mTransitionSource = rHighlightedNode ? rHighlightedNode->GetNodeID() : 0;
        mTransitionState = rHighlightedNode ? 2 : 0;
        return true;
    }
    mTransitionState = 0;
    if (rHighlightedNode && rActiveNode && rActiveNode->AddAutoTransition(mTransitionSource, rHighlightedNode->GetNodeID()))
        AddTransitionToNodeEditor();
    return true;
}

bool ZoneEditor::HandleNodeDeletionUpdate(bool pLeft)
{
    if (mDeletionState == 0) return false;
    if (!pLeft) return true;
    if (rHighlightedNode) {
        // Compared before the deletion, while the highlighted pointer still names a live node.
        const bool tWasActive = rHighlightedNode == rActiveNode;
        DeleteNodeI(mNodeList->GetSlotOfElementByPtr(rHighlightedNode));
        if (tWasActive) {
            RemoveLetteredPacks("Facing");
            RemoveLetteredPacks("Trans");
        }
    }
    mDeletionState = 0;
    return true;
}

// Feeds waiting characters to HandleRenameCharacter until the code is 0 or the rename ends.
// Without a control manager the first code is 0, so the null pointer is not used.
bool ZoneEditor::HandleRenameNodeUpdate()
{
    if (!mIsRenaming) return false;
    ControlManager* rControls = ControlManager::Fetch();
    for (signed char tCode = rControls ? rControls->PopKeyboardInputBuffer() : 0; tCode != 0 && mIsRenaming;
         tCode = rControls->PopKeyboardInputBuffer())
        HandleRenameCharacter(tCode);
    return true;
}

void ZoneEditor::HandleRenameCharacter(signed char pCode)
{
    if (!mIsRenaming) return;
    const size_t tLength = strlen(mRenameText);
    if (pCode == -1) {
        if (tLength > 0) mRenameText[tLength - 1] = '\0';
    } else if (pCode == -2) {
        // An empty name is refused: the box stays open until a name is typed or the
        // rename is cancelled.
        if (tLength == 0) return;
        mIsRenaming = false;
        if (rActiveNode) {
            rActiveNode->SetName(mRenameText);
            // The list keeps a name of its own, which the node listing shows, so it has to change
            // along with the node's.
            mNodeList->RenameElementP(rActiveNode, mRenameText);
        }
    } else if (pCode == -3) {
        mIsRenaming = false;
    } else if (pCode >= 32 && pCode < 127 && tLength < static_cast<size_t>(cxRenameLength)) {
        // A character past the 63rd is dropped.
        mRenameText[tLength] = static_cast<char>(pCode);
        // At length 62 the character goes to index 62 and the terminator to 63, the last place in
        // the buffer.
        mRenameText[tLength + 1] = '\0';
    }
}

// Left runs a button or, outside the panel, makes the row under the mouse the active node, or
// none. Right removes a lettered button's record, or turns the camera to a row's node without
// activating it.
void ZoneEditor::HandleNormalUpdate(bool pLeft, bool pRight)
{
    if (pLeft) {
        if (rHighlightedCommand && rHighlightedCommand->mGroup != 2) {
            ExecuteCommand(rHighlightedCommand->mCommand);
            return;
        }
        ControlManager* rControls = ControlManager::Fetch();
        float tX = 0.0f, tY = 0.0f, tWheel = 0.0f;
        if (rControls) rControls->GetMouseCoordsF(tX, tY, tWheel);
        if (!GetPanelRect().IsPointWithin(tX, tY)) ResetNodeEditor(rHighlightedNode);
    }
    if (!pRight) return;
    if (rHighlightedCommand && rActiveNode) {
        const int tFacing = GetLetteredIndex(rHighlightedCommand, "Facing");
        const int tTransition = GetLetteredIndex(rHighlightedCommand, "Trans");
        if (tFacing >= 0 && tFacing < rActiveNode->GetFacingsTotal()) {
            rActiveNode->RemoveFacing(tFacing);
            rHighlightedCommand = nullptr;
            // Letters follow the record index: after removing B of A, B and C, the old C has to
            // become B, so the buttons are made anew.
            ResetFacingPacks();
            ResetTransitionPacks();
            return;
        }
        if (tTransition >= 0 && tTransition < rActiveNode->GetAutoTransitionsTotal()) {
            rActiveNode->RemoveAutoTransition(tTransition);
            rHighlightedCommand = nullptr;
            ResetTransitionPacks();
            return;
        }
    }
    if (rHighlightedNode) LookAtNode(rHighlightedNode);
}
