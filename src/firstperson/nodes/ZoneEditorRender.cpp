// The node editor's drawing: the overlay with the node list, the command buttons,
// the node panel, the prompts and the dialog; and in the world the node cubes and
// their names.
#include "firstperson/nodes/ZoneEditor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "firstperson/nodes/CommandPack.h"
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneNode.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/QuadDraw.h"

#include <cstdio>
#include <cstring>

#include <SDL_opengl.h>

// Draws the editor's state and leaves input to the command code. Render lays out the overlay in
// canvas units: backdrop, camera readout, node rows, buttons, then the node panel if a node is
// active and the dialog if it is open. RenderNodesInWorld and RenderNodeNames draw in the level's
// space with Y negated. Highlights come from the last Update, and the drawing methods set the GL
// colour back to white after tinting. The cube's display list is built on first use and lasts
// until it is released here.
void ZoneEditor::ReleaseCubeList()
{
    if (mCubeList) glDeleteLists(mCubeList, 1);
    mCubeList = 0;
}

void ZoneEditor::RenderBox(const TwoDimensionReal& pRect, float pFillR, float pFillG, float pFillB, float pFillA)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(pFillR, pFillG, pFillB, pFillA);
    quaddraw::FillQuad(pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    quaddraw::FillQuad(pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mTop + 3.0f);
    quaddraw::FillQuad(pRect.mLft, pRect.mBot - 3.0f, pRect.mRgt, pRect.mBot);
    quaddraw::FillQuad(pRect.mLft, pRect.mTop, pRect.mLft + 3.0f, pRect.mBot);
    quaddraw::FillQuad(pRect.mRgt - 3.0f, pRect.mTop, pRect.mRgt, pRect.mBot);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZoneEditor::Render()
{
    if (!rFont) return;
    const int tWindow = Global::Shared()->gWindowWidth;
    // Widens the backdrop past the canvas on both sides: a window 1920 wide gives (1920 - 1366) /
    // 2 = 277, so it runs from -277 to 1643.
    const float tReach = tWindow > 1366 ? static_cast<float>(tWindow - 1366) * 0.5f : 0.0f;
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
    quaddraw::FillQuad(-tReach, 0.0f, 1366.0f + tReach, 768.0f);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    char tText[128];
    float tPX = 0.0f, tPY = 0.0f, tPZ = 0.0f, tRX = 0.0f, tRY = 0.0f, tRZ = 0.0f;
    if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D()) {
        rCamera->Get3DPosition(tPX, tPY, tPZ);
        rCamera->Get3DRotation(tRX, tRY, tRZ);
    }
    snprintf(tText, sizeof(tText), "Position: %5.0f %5.0f %5.0f", -tPX, tPY, -tPZ);
    rFont->DrawText(10.0f, 10.0f, tText);
    snprintf(tText, sizeof(tText), "Rotation: %5.0f %5.0f %5.0f", tRX, tRY, tRZ);
    rFont->DrawText(10.0f, 35.0f, tText);
    rFont->DrawText(10.0f, 85.0f, "Node Listing:");
    // GetHighlightedNode measures rows from this value plus one row, which has to match the 110
    // where drawing starts below.
    mListTop = 85.0f;

    int k = 0;
    float tY = 110.0f;
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
        if (k < mScrollOffset) continue;
        ZoneNode* rNode = static_cast<ZoneNode*>(rEntry->rData);
        // The active node stays red even with the mouse on it; yellow marks other rows only.
        if (rNode == rActiveNode) glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        else if (rNode == rHighlightedNode) glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        else glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        ComposeListedName(tText, sizeof(tText), rNode->GetNodeID(), rEntry->rName);
        rFont->DrawText(10.0f, tY, tText);
        tY += 25.0f;
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    RenderCommands();
    // The panel and then the dialog are drawn after the buttons, so each covers what lies beneath
    // it.
    if (rActiveNode) RenderNodeEditor();
    if (mIsDialogOpen) RenderConfirmDialog();
}

void ZoneEditor::RenderCommands()
{
    if (!rFont) return;
    for (BirchLinkedListEntry* rEntry = mCommandList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CommandPack* rPack = static_cast<const CommandPack*>(rEntry->rData);
        if (rPack->mGroup != 0) continue;
        if (rPack == rHighlightedCommand) glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        else glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        rFont->DrawText(rPack->mX, rPack->mY, 0, 1.0f, rPack->mName);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZoneEditor::RenderNodeEditor()
{
    if (!rFont || !rActiveNode) return;
    const TwoDimensionReal tPanel = GetPanelRect();
    RenderBox(tPanel, 0.0f, 0.0f, 0.0f, 0.3f);
    // Scales text to three quarters of the button size: a font 50 high gives 0.75 * 25 / 50 =
    // 0.375. A height of 0 is replaced by 1 to avoid dividing by zero.
    const float tSmall = 0.75f * cxTextSize / static_cast<float>(rFont->GetTextHeight() > 0 ? rFont->GetTextHeight() : 1);
    char tText[128];
    for (BirchLinkedListEntry* rEntry = mCommandList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CommandPack* rPack = static_cast<const CommandPack*>(rEntry->rData);
        if (rPack->mGroup != 1) continue;
        const bool tHighlighted = rPack == rHighlightedCommand;
        const int tFacing = GetLetteredIndex(rPack, "Facing");
        const int tTransition = GetLetteredIndex(rPack, "Trans");
        if (tHighlighted) glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        else if (tFacing >= 0 || tTransition >= 0) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        else glColor4f(0.5f, 1.0f, 1.0f, 1.0f);

        // This button shows the node's name, or the text being typed, in place of its own label.
        // The clickable width still comes from the label.
        if (!strcmp(rPack->mName, "Name of Node")) {
            if (mIsRenaming) {
                // The caret shows for five logic ticks out of ten.
                const bool tCaret = Global::Shared()->gLogicTicks % 10 > 4;
                snprintf(tText, sizeof(tText), "%s%s", mRenameText, tCaret ? "|" : "");
            } else {
                snprintf(tText, sizeof(tText), "%s", rActiveNode->GetName() ? rActiveNode->GetName() : "");
            }
            rFont->DrawText(rPack->mX, rPack->mY, 0, 1.0f, tText);
            snprintf(tText, sizeof(tText), "Position: %5.0f %5.0f %5.0f", rActiveNode->GetX(), rActiveNode->GetY(), rActiveNode->GetZ());
            rFont->DrawText(rPack->mX, rPack->mY + 25.0f, 0, tSmall, tText);
        } else if (tFacing >= 0) {
            const NodeFacing* rFacing = rActiveNode->GetFacing(tFacing);
            // A button whose facing no longer exists is passed over instead of drawn.
            if (!rFacing) continue;
            // Id 0 means not connected, so the arrow is left out. A facing of 90, 0, 45 connected
            // to node 7 ends in "->  7".
            if (rFacing->mConnectedNodeID != 0)
                snprintf(tText, sizeof(tText), "Facing: %3.0f %3.0f %3.0f -> %2i", rFacing->mPitch, rFacing->mRoll, rFacing->mYaw,
                         static_cast<int>(rFacing->mConnectedNodeID));
            else
                snprintf(tText, sizeof(tText), "Facing: %3.0f %3.0f %3.0f", rFacing->mPitch, rFacing->mRoll, rFacing->mYaw);
            rFont->DrawText(rPack->mX, rPack->mY, 0, 1.0f, tText);
        } else if (tTransition >= 0) {
            const NodeAutoTransition* rTransition = rActiveNode->GetAutoTransition(tTransition);
            if (!rTransition) continue;
            snprintf(tText, sizeof(tText), "%i -> %i%s", static_cast<int>(rTransition->mFromNodeID),
                     static_cast<int>(rTransition->mToNodeID), rTransition->IsTeleport() ? " (T) " : "");
            rFont->DrawText(rPack->mX, rPack->mY, 0, 1.0f, tText);
        } else {
            rFont->DrawText(rPack->mX, rPack->mY, 0, 1.0f, rPack->mName);
        }
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // One row above the first transition button, which AddTransitionPack puts at the panel's top +
    // 100.
    rFont->DrawText(tPanel.mRgt - 150.0f, tPanel.mTop + 75.0f, 0, tSmall, "Auto Trans:");
    // The prompts come last so that their box covers the panel's top edge.
    RenderNodeSetFacing();
    RenderNodeSetTransition();
    RenderNodeDeletion();
}

void ZoneEditor::RenderPrompt(const char* pText)
{
    if (!rFont || !pText) return;
    const TwoDimensionReal tPanel = GetPanelRect();
    TwoDimensionReal tBox;
    // 75 wider than the panel on both sides and centred on its top edge: x 408 to 1158, y 159 to
    // 209.
    tBox.SetWH(tPanel.mLft - 75.0f, tPanel.mTop - 25.0f, 750.0f, 50.0f);
    RenderBox(tBox, 0.0f, 0.0f, 0.0f, 1.0f);
    rFont->DrawText(tBox.mLft + 15.0f, tBox.mTop + 15.0f, pText);
}

// The states are those HandleFacingUpdate steps through; state 0 draws nothing.
void ZoneEditor::RenderNodeSetFacing()
{
    if (mFacingState == 1) RenderPrompt("Select the Facing to set...");
    else if (mFacingState == 2) RenderPrompt("Select the Node to connect to...");
}

void ZoneEditor::RenderNodeSetTransition()
{
    if (mTransitionState == 1) RenderPrompt("Select the Source Node...");
    else if (mTransitionState == 2) RenderPrompt("Select the Destination Node...");
}

void ZoneEditor::RenderNodeDeletion()
{
    if (mDeletionState == 1) RenderPrompt("Select the node to delete...");
}

void ZoneEditor::RenderConfirmDialog()
{
    if (!rFont) return;
    const TwoDimensionReal tDialog = GetDialogRect();
    RenderBox(tDialog, 0.0f, 0.0f, 0.0f, 1.0f);
    const float tScale = cxTextSize / static_cast<float>(rFont->GetTextHeight() > 0 ? rFont->GetTextHeight() : 1);
    // GetTextWidth is unscaled, so the scale is applied before centring. A width of 200 at scale
    // 0.5 takes 100, and the text starts at 533 + (300 - 100) / 2 = 633.
    const float tWidth = static_cast<float>(rFont->GetTextWidth("Are you sure?")) * tScale;
    rFont->DrawText(tDialog.mLft + (tDialog.GetWidth() - tWidth) * 0.5f, tDialog.mTop + 30.0f, 0, tScale, "Are you sure?");
    for (BirchLinkedListEntry* rEntry = mCommandList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CommandPack* rPack = static_cast<const CommandPack*>(rEntry->rData);
        if (rPack->mGroup != 2) continue;
        if (rPack == rHighlightedCommand) glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        else glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        rFont->DrawText(rPack->mX, rPack->mY, 0, 1.0f, rPack->mName);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZoneEditor::RenderNodesInWorld()
{
    if (GetNodesTotal() < 1) return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    // 0 means not built yet. The list is compiled once and called for each node, which only needs
    // a translation.
    if (!mCubeList) {
        // One cube of side 20 about the origin, compiled once.
        mCubeList = glGenLists(1);
        glNewList(mCubeList, GL_COMPILE);
        const float h = 10.0f;
        const float tCorners[8][3] = { { -h, -h, -h }, { h, -h, -h }, { h, h, -h }, { -h, h, -h },
                                       { -h, -h, h },  { h, -h, h },  { h, h, h },  { -h, h, h } };
        // Corners run counterclockwise seen from outside, which GL takes as the front by default.
        // With culling on, a face listed the other way round would vanish from outside.
        const int tFaces[6][4] = { { 0, 3, 2, 1 }, { 4, 5, 6, 7 }, { 0, 1, 5, 4 }, { 2, 3, 7, 6 }, { 1, 2, 6, 5 }, { 0, 4, 7, 3 } };
        glBegin(GL_QUADS);
        for (const auto& rFace : tFaces)
            for (int i : rFace) glVertex3fv(tCorners[i]);
        glEnd();
        glEndList();
    }
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ZoneNode* rNode = static_cast<const ZoneNode*>(rEntry->rData);
        rNode->ActivateColorMixer();
        // The map's Y runs opposite to the drawing's, hence the minus. The cube's centre lies 15
        // below the node in Z, so it spans Z - 25 to Z - 5, just under the name at Z - 3.
        glTranslatef(rNode->GetX(), -rNode->GetY(), rNode->GetZ() - 15.0f);
        glCallList(mCubeList);
        // Undoes the move by its exact opposite, since no matrix is pushed here and offsets would
        // add up from node to node.
        glTranslatef(-rNode->GetX(), rNode->GetY(), -(rNode->GetZ() - 15.0f));
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
}

// Draws each name as upright text at its node. GL applies the transforms to the text from last to
// first: shrink to 0.4, stand it up about X, turn it by the camera's yaw, then move it to the
// node. Pitch and roll are read but not used, so names do not tilt.
void ZoneEditor::RenderNodeNames()
{
    if (GetNodesTotal() < 1 || !rFont) return;
    float tPitch = 90.0f, tRoll = 0.0f, tYaw = 0.0f;
    if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D()) rCamera->Get3DRotation(tPitch, tRoll, tYaw);
    glDisable(GL_BLEND);
    for (BirchLinkedListEntry* rEntry = mNodeList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ZoneNode* rNode = static_cast<const ZoneNode*>(rEntry->rData);
        const char* rName = rNode->GetName() ? rNode->GetName() : "";
        rNode->ActivateColorMixer();
        glPushMatrix();
        glTranslatef(rNode->GetX(), -rNode->GetY(), rNode->GetZ() - 3.0f);
        glRotatef(-tYaw, 0.0f, 0.0f, 1.0f);
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        glScalef(0.4f, 0.4f, 0.4f);
        // Centres the name on the node in unscaled text units: a width of 100 starts at -50, which
        // the 0.4 scale turns into -20 in the world.
        rFont->DrawText(-static_cast<float>(rFont->GetTextWidth(rName)) * 0.5f, 0.0f, rName);
        glPopMatrix();
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
}
