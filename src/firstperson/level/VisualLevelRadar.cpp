// The radar in the lower-right pane: the rooms of the player's floor around the
// player, turning with the view and clipped to the pane by the stencil, and its
// clicks, which walk to a neighbouring room or turn the view toward a room.
#include "firstperson/level/VisualLevel.h"

#include "firstperson/rooms/VisualRoom.h"
#include "present/display/DisplayManager.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"

#include <cmath>
#include <cstdio>

#include <SDL_opengl.h>

namespace {

constexpr float cxPi = 3.1415926f;
// A room's radar square is its room-map square shrunk by this.
constexpr float cxRadarShrink = 0.4f;

// Whether the window is wider than the canvas, which shifts mouse positions.
bool IsWindowWide()
{
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (!rDisplay || !rDisplay->GetWindow()) return false;
    int tWidth = 0, tHeight = 0;
    SDL_GetWindowSize(rDisplay->GetWindow(), &tWidth, &tHeight);
    return tWidth > 1366;
}

} // namespace

int VisualLevel::GetFloorOfHeight(int pWorldZ)
{
    if (pWorldZ > 100) return 1;
    if (pWorldZ < -100) return -1;
    return 0;
}

float VisualLevel::GetRadarYaw() const
{
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    if (mTargetNodeID != 0) return tYaw;
    return std::round(tYaw / xRadarRotateIncrement) * xRadarRotateIncrement;
}

void VisualLevel::MapMouseToRadar(int pMouseX, int pMouseY, float& sMapX, float& sMapY) const
{
    const float tCentreX = (mLowerRightPane.mLft + mLowerRightPane.mRgt) * 0.5f;
    const float tCentreY = (mLowerRightPane.mTop + mLowerRightPane.mBot) * 0.5f;
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    tYaw = std::round(tYaw / xRadarRotateIncrement) * xRadarRotateIncrement;

    const float tDX = static_cast<float>(pMouseX) - tCentreX;
    const float tDY = static_cast<float>(pMouseY) - tCentreY;
    const float tAngle = std::atan2(tDY, tDX) - tYaw * cxPi / 180.0f;
    const float tRadius = std::sqrt(tDX * tDX + tDY * tDY);
    const float tTurnedX = std::trunc(tCentreX + tRadius * std::cos(tAngle));
    const float tTurnedY = std::trunc(tCentreY + tRadius * std::sin(tAngle));

    int tWorldX = 0, tWorldY = 0, tWorldZ = 0;
    GetPlayerWorldPosition(tWorldX, tWorldY, tWorldZ);
    const float tZoom = xMapZoom != 0.0f ? xMapZoom : 1.0f;
    sMapX = static_cast<float>(tWorldX) * mRadarPositionFactor * VisualRoom::xDistanceScale + (tTurnedX - tCentreX) / tZoom;
    sMapY = static_cast<float>(tWorldY) * mRadarPositionFactor * VisualRoom::xDistanceScale + (tTurnedY - tCentreY) / tZoom;
}

void VisualLevel::ComputeRadarSpread()
{
    // The closest two rooms on one floor, in map units.
    float tClosest = 0.0f;
    for (int i = 0; i < mRoomCount; i++) {
        for (int j = i + 1; mRooms[i] && j < mRoomCount; j++) {
            if (!mRooms[j] || mRooms[j]->GetWorldZ() != mRooms[i]->GetWorldZ()) continue;
            const float tDX = static_cast<float>(mRooms[j]->GetWorldX() - mRooms[i]->GetWorldX());
            const float tDY = static_cast<float>(mRooms[j]->GetWorldY() - mRooms[i]->GetWorldY());
            const float tDistance = std::sqrt(tDX * tDX + tDY * tDY);
            if (tDistance > 0.0f && (tClosest == 0.0f || tDistance < tClosest)) tClosest = tDistance;
        }
    }
    mRadarSpreadScale = tClosest > 0.0f ? (MirefellRoom::cSquareOuter * cxRadarShrink + cxRadarSquareGap) / tClosest : 0.0f;
    // The scale is static: an earlier level's spread must not stay with this one.
    VisualRoom::xDistanceScale = VisualRoom::cxStartDistanceScale;
    ApplyRadarSpread();
}

void VisualLevel::ApplyRadarSpread() const
{
    if (VisualRoom::xDistanceScale < mRadarSpreadScale) VisualRoom::xDistanceScale = mRadarSpreadScale;
}

void VisualLevel::RenderWorld()
{
    if (!mRooms || mRoomCount < 0) return;
    const TwoDimensionReal& rRect = mLowerRightPane;
    RenderBorderCardOver(rRect.mLft, rRect.mTop, rRect.mRgt, rRect.mBot, 511);

    // The inset rectangle is written into the stencil; what follows shows only there.
    const GLboolean tHadDepthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean tHadAlphaTest = glIsEnabled(GL_ALPHA_TEST);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.01f);
    glBegin(GL_QUADS);
    glVertex2f(rRect.mLft + 4.0f, rRect.mTop + 4.0f);
    glVertex2f(rRect.mRgt - 4.0f, rRect.mTop + 4.0f);
    glVertex2f(rRect.mRgt - 4.0f, rRect.mBot - 4.0f);
    glVertex2f(rRect.mLft + 4.0f, rRect.mBot - 4.0f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_ALPHA_TEST);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthMask(GL_TRUE);
    glStencilMask(0x00);

    const float tCentreX = (rRect.mLft + rRect.mRgt) * 0.5f;
    const float tCentreY = (rRect.mTop + rRect.mBot) * 0.5f;
    const float tZoom = xMapZoom;
    glTranslatef(tCentreX, tCentreY, 0.0f);
    if (tZoom != 0.0f) {
        glLineWidth(2.0f * tZoom);
        glScalef(tZoom, tZoom, 1.0f);
    }
    const float tYaw = GetRadarYaw();
    glRotatef(tYaw, 0.0f, 0.0f, 1.0f);
    int tWorldX = 0, tWorldY = 0, tWorldZ = 0;
    GetPlayerWorldPosition(tWorldX, tWorldY, tWorldZ);
    const float tPlayerX = static_cast<float>(tWorldX) * mRadarPositionFactor * VisualRoom::xDistanceScale;
    const float tPlayerY = static_cast<float>(tWorldY) * mRadarPositionFactor * VisualRoom::xDistanceScale;
    glTranslatef(-tPlayerX, -tPlayerY, 0.0f);

    const int tFloor = GetFloorOfHeight(tWorldZ);
    for (int i = 0; i < mRoomCount; i++)
        if (mRooms[i] && mRooms[i]->GetWorldZ() == tFloor) mRooms[i]->Render();

    glTranslatef(tPlayerX, tPlayerY, 0.0f);
    glRotatef(-tYaw, 0.0f, 0.0f, 1.0f);
    if (tZoom != 0.0f) {
        glScalef(1.0f / tZoom, 1.0f / tZoom, 1.0f);
        glLineWidth(1.0f);
    }
    glTranslatef(-tCentreX, -tCentreY, 0.0f);
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    if (tHadDepthTest) glEnable(GL_DEPTH_TEST);
    if (!tHadAlphaTest) glDisable(GL_ALPHA_TEST);
}

bool VisualLevel::HandleRadarClick(int pMouseX, int pMouseY)
{
    ControlManager* rControls = ControlManager::Fetch();
    const bool tLeft = rControls && rControls->IsFirstPress("MouseLft");
    const bool tRight = rControls && rControls->IsFirstPress("MouseRgt");
    const float tHalf = MirefellRoom::cSquareOuter * 0.5f * cxRadarShrink;

    int tMouseX = pMouseX;
    if (IsWindowWide())
        tMouseX = static_cast<int>(static_cast<float>(pMouseX) - static_cast<float>(DisplayManager::xHorizontalOffset) *
                                                                   DisplayManager::xViewportScaleX + 12.0f);
    // Only the pane is the radar: a point elsewhere on the screen may map onto a
    // room square, but a click there is not meant for the radar.
    const bool tInPane = mLowerRightPane.IsPointWithin(static_cast<float>(tMouseX), static_cast<float>(pMouseY));

    float tMapX = 0.0f, tMapY = 0.0f;
    MapMouseToRadar(tMouseX, pMouseY, tMapX, tMapY);
    int tWorldX = 0, tWorldY = 0, tWorldZ = 0;
    GetPlayerWorldPosition(tWorldX, tWorldY, tWorldZ);
    const int tFloor = GetFloorOfHeight(tWorldZ);

    VisualRoom* rHit = nullptr;
    for (int i = 0; i < mRoomCount; i++) {
        if (!mRooms[i] || !mRooms[i]->IsOfType(VisualRoom::cxTypeCode) || mRooms[i]->GetWorldZ() != tFloor) continue;
        VisualRoom* rRoom = static_cast<VisualRoom*>(mRooms[i]);
        if (rHit || !tInPane) {
            rRoom->SetRadarHighlight(false);
            continue;
        }
        const float tRoomX = static_cast<float>(rRoom->GetWorldX()) * VisualRoom::xDistanceScale;
        const float tRoomY = static_cast<float>(rRoom->GetWorldY()) * VisualRoom::xDistanceScale;
        const bool tIsHit = tMapX >= tRoomX - tHalf && tMapX <= tRoomX + tHalf && tMapY >= tRoomY - tHalf && tMapY <= tRoomY + tHalf;
        rRoom->SetRadarHighlight(tIsHit);
        if (tIsHit) rHit = rRoom;
    }
    if (!rHit) return false;

    Actor* rPlayer = GetPlayerActor();
    if (tLeft) {
        const int tLinesBefore = GetConsoleLineCount();
        if (rPlayer) {
            if (rPlayer->CanChangeRooms(rHit->GetName())) {
                const uint32_t tFirstStep = VisualRoom::FindFirstID(mCurrentNodeID, rHit->GetAssociatedNodeID(), this);
                if (tFirstStep != 0) {
                    StartMovementTo(tFirstStep);
                } else {
                    // The radar walks one room at a time; a click it cannot follow says so
                    // rather than leaving the player to guess.
                    char tLine[256];
                    if (rPlayer->GetRoom() == rHit)
                        snprintf(tLine, sizeof(tLine), "You are already in %s.", rHit->GetName());
                    else
                        snprintf(tLine, sizeof(tLine), "You can only walk to a room next to yours; %s is further on.",
                                 rHit->GetName());
                    MirefellLevel::AppendToConsoleStatic(tLine);
                    // The gap that ends the other messages, so the next line stands apart.
                    if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
                }
            } else {
                rPlayer->AppendNoMoveErrorToConsole(rHit->GetName());
            }
        }
        // A reason written while the console is away would go unread: the console
        // slides back in to show it.
        if (GetConsoleLineCount() != tLinesBefore && (mConsoleSlideTimer > 0 || mConsoleSlideStep > 0))
            mConsoleSlideStep = -1;
        return true;
    }
    if (tRight) {
        mIsLookOnly = true;
        StartMovementTo(rHit->GetAssociatedNodeID());
        return true;
    }
    return false;
}
