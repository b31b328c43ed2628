// The sphere-grid level's frame: the chequered globe with the spheres around the
// runner turned to the camera, the runner and its shadow, the overlay texts and
// the end fade; or the level select while it is shown.
#include "minigames/spheregrid/VavuViduriLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/math/EasingFunction.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/images/QuadDraw.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <cmath>
#include <cstdio>

namespace {
void DrawDarkBox(float pLft, float pTop, float pRgt, float pBot, float pAlpha = 0.8f);
void DrawBoxEdge(float pLft, float pTop, float pRgt, float pBot);
constexpr float cxGlobeRadius = 150.0f;
constexpr float cxCellAngle = 5.0f;
constexpr float cxSceneScale = 0.05f;
constexpr float cxRunnerLongitude = 88.0f;
// The runner stands on the latitude of its own column of spheres (the view window's
// row 14 lies at 20 + 14 x 5 degrees), so the sphere it touches is drawn under it and
// not beside it.
constexpr float cxRunnerLatitude = 90.0f;
constexpr float cxSpriteScale = 0.3f;
constexpr float cxPi = 3.14159265358979f;

float Radians(float pDegrees)
{
    return pDegrees * cxPi / 180.0f;
}

// The longitude and latitude of the view window's first cell for a facing.
void GetWindowBase(int pFacing, float& sLongitude, float& sLatitude)
{
    switch (pFacing) {
    case VavuViduriLevel::cxFaceRight: sLongitude = 0.0f; sLatitude = 25.0f; break;
    case VavuViduriLevel::cxFaceDown: sLongitude = -25.0f; sLatitude = 20.0f; break;
    case VavuViduriLevel::cxFaceLeft: sLongitude = -50.0f; sLatitude = 25.0f; break;
    default: sLongitude = 30.0f; sLatitude = 20.0f; break;
    }
}

void DrawImageQuad(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot)
{
    if (!pImage) return;
    pImage->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(pImage->GetAtlasLft(), pImage->GetAtlasTop()); glVertex3f(pLft, pTop, 0.0f);
    glTexCoord2f(pImage->GetAtlasRgt(), pImage->GetAtlasTop()); glVertex3f(pRgt, pTop, 0.0f);
    glTexCoord2f(pImage->GetAtlasRgt(), pImage->GetAtlasBot()); glVertex3f(pRgt, pBot, 0.0f);
    glTexCoord2f(pImage->GetAtlasLft(), pImage->GetAtlasBot()); glVertex3f(pLft, pBot, 0.0f);
    glEnd();
}
} // namespace

void VavuViduriLevel::AddToRenderList(BirchLinkedList* pList)
{
    if (pList) pList->AddElementAsTail("X", this);
}

// --- Maths of the globe --------------------------------------------------------------

void VavuViduriLevel::GlobePoint(float pLongitude, float pLatitude, float pRadius, float& sX, float& sY, float& sZ)
{
    const float tTheta = Radians(pLongitude);
    const float tPhi = Radians(pLatitude);
    sX = pRadius * std::cos(tTheta) * std::sin(tPhi);
    sY = pRadius * std::cos(tPhi);
    sZ = pRadius * std::sin(tTheta) * std::sin(tPhi);
}

bool VavuViduriLevel::IsFirstChequerColor(int pLongitudeIndex, int pLatitudeIndex, int pStepParity)
{
    return (pLongitudeIndex + pLatitudeIndex + pStepParity) % 2 == 0;
}

float VavuViduriLevel::GetSphereAlpha() const
{
    if (mEndState == cxEndPlaying) return 1.0f;
    if (mEndState == cxEndFading) return 1.0f - EasingFunction::QuadraticOut(static_cast<float>(mEndTicks), cxFadeTicks);
    return 0.0f;
}

float VavuViduriLevel::GetSphereRadius() const
{
    const float tBase = cxGlobeRadius + 1.0f;
    if (mEndState == cxEndPlaying) return tBase;
    if (mEndState == cxEndFading) return tBase + 25.0f * EasingFunction::QuadraticOut(static_cast<float>(mEndTicks), cxFadeTicks);
    return tBase + 25.0f;
}

float VavuViduriLevel::GetJumpHeight() const
{
    if (!IsInTheAir() || mJumpLength < 1) return 0.0f;
    const float tPeak = mJumpLength == cxControlJump ? 5.0f : 25.0f;
    return std::sin(cxPi * static_cast<float>(mJumpRemaining) / static_cast<float>(mJumpLength)) * tPeak;
}

void VavuViduriLevel::GetScrollShift(float& sLongitude, float& sLatitude) const
{
    sLongitude = 0.0f;
    sLatitude = 0.0f;
    const float tShift = cxCellAngle * mProgressFraction;
    switch (mFacing) {
    case cxFaceUp: sLongitude = -tShift; break;
    case cxFaceDown: sLongitude = tShift; break;
    case cxFaceRight: sLatitude = tShift; break;
    case cxFaceLeft: sLatitude = -tShift; break;
    default: break;
    }
}

// --- Drawing -------------------------------------------------------------------------

void VavuViduriLevel::Render()
{
    if (!mIsReady) return;
    MapManager::xHasRenderedMenus = true;
    if (mIsLevelSelectMode) {
        RenderLevelSelect();
        return;
    }
    RenderGlobe();
    RenderOverlay();
}

void VavuViduriLevel::DrawFacingQuad(BirchBitmap* pImage, float pLongitude, float pLatitude, float pRadius)
{
    float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
    GlobePoint(pLongitude, pLatitude, pRadius, tX, tY, tZ);
    float tRotX = 0.0f, tRotY = 0.0f, tRotZ = 0.0f;
    if (mCamera) mCamera->Get3DRotation(tRotX, tRotY, tRotZ);
    glPushMatrix();
    glTranslatef(tX, tY, tZ);
    // Undo the view's turns so the sprite faces the camera.
    glRotatef(-(mFacingAngle + mTurnOffset) * 90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(-tRotZ, 0.0f, 0.0f, 1.0f);
    glRotatef(-tRotY, 0.0f, 1.0f, 0.0f);
    glRotatef(-tRotX, 1.0f, 0.0f, 0.0f);
    DrawImageQuad(pImage, -2.0f, -2.0f, 2.0f, 2.0f);
    glPopMatrix();
}

void VavuViduriLevel::RenderGlobe()
{
    DisplayManager::CleanOrtho();
    DisplayManager::StdFrustum();

    float tPosX = 0.0f, tPosY = 0.0f, tPosZ = 0.0f, tRotX = 0.0f, tRotY = 0.0f, tRotZ = 0.0f;
    if (mCamera) {
        mCamera->Get3DPosition(tPosX, tPosY, tPosZ);
        mCamera->Get3DRotation(tRotX, tRotY, tRotZ);
    }
    const float tViewTurn = (mFacingAngle + mTurnOffset) * 90.0f;
    glPushMatrix();
    glScalef(cxSceneScale, cxSceneScale, cxSceneScale);
    glRotatef(tRotX, 1.0f, 0.0f, 0.0f);
    glRotatef(tRotY, 0.0f, 1.0f, 0.0f);
    glRotatef(tRotZ, 0.0f, 0.0f, 1.0f);
    glTranslatef(tPosX, tPosY, tPosZ);
    glRotatef(tViewTurn, 0.0f, 0.0f, 1.0f);

    float tLonShift = 0.0f, tLatShift = 0.0f;
    GetScrollShift(tLonShift, tLatShift);

    // The chequered floor.
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    int tLatIndex = 0;
    for (float tLat = 2.5f; tLat < 180.0f; tLat += cxCellAngle, tLatIndex++) {
        int tLonIndex = 0;
        for (float tLon = 2.5f; tLon < 360.0f; tLon += cxCellAngle, tLonIndex++) {
            if (IsFirstChequerColor(tLonIndex, tLatIndex, mStepParity)) glColor4f(0.376f, 0.126f, 1.0f, 1.0f);
            else glColor4f(0.941f, 0.565f, 0.0f, 1.0f);
            const float tTheta = tLon + tLonShift;
            const float tPhi = tLat + tLatShift;
            float tCX = 0.0f, tCY = 0.0f, tCZ = 0.0f;
            GlobePoint(tTheta, tPhi, cxGlobeRadius, tCX, tCY, tCZ);
            const float tCorners[4][2] = {{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}};
            for (const auto& rCorner : tCorners) {
                float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
                GlobePoint(tTheta + rCorner[0], tPhi + rCorner[1], cxGlobeRadius, tX, tY, tZ);
                glVertex3f((tCX + tX) * 0.5f, (tCY + tY) * 0.5f, (tCZ + tZ) * 0.5f);
            }
        }
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);

    // The spheres of the view window.
    const float tAlpha = GetSphereAlpha();
    const float tRadius = GetSphereRadius();
    float tBaseLon = 0.0f, tBaseLat = 0.0f;
    GetWindowBase(mFacing, tBaseLon, tBaseLat);
    glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
    for (int i = 0; i < cxWindowW && tAlpha > 0.0f; i++) {
        for (int j = 0; j < cxWindowH; j++) {
            BirchBitmap* rImage = nullptr;
            switch (mViewWindow[i][cxWindowH - 1 - j]) {
            case cxCellRedPlaced:
            case cxCellRedTouched: rImage = rRedImage; break;
            case cxCellBlue: rImage = rBlueImage; break;
            case cxCellBumper: rImage = rBumperImage; break;
            case cxCellYellow: rImage = rYellowImage; break;
            default: break;
            }
            if (!rImage) continue;
            DrawFacingQuad(rImage, tBaseLon + cxCellAngle * j + tLonShift, tBaseLat + cxCellAngle * i + tLatShift, tRadius);
        }
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    // The runner stands still on the screen while the globe turns under it. It stands a
    // little inside the globe's radius, so the floor would hide it: it is drawn over.
    glRotatef(-tViewTurn, 0.0f, 0.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    const auto tDrawSprite = [&](BirchBitmap* pImage, float pRadius, float pOffsetX, float pOffsetY) {
        if (!pImage) return;
        float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
        GlobePoint(cxRunnerLongitude, cxRunnerLatitude, pRadius, tX, tY, tZ);
        glPushMatrix();
        glTranslatef(tX, tY, tZ);
        glRotatef(-tRotZ, 0.0f, 0.0f, 1.0f);
        glRotatef(-tRotY, 0.0f, 1.0f, 0.0f);
        glRotatef(-tRotX, 1.0f, 0.0f, 0.0f);
        glScalef(cxSpriteScale, cxSpriteScale, cxSpriteScale);
        glTranslatef(pOffsetX, pOffsetY, -0.7f);
        DrawImageQuad(pImage, 0.0f, 0.0f, static_cast<float>(pImage->GetWidth()), static_cast<float>(pImage->GetHeight()));
        glPopMatrix();
    };
    if (rShadowImage) {
        tDrawSprite(rShadowImage, cxGlobeRadius - 2.0f, -rShadowImage->GetWidth() / 2.0f + 4.8f,
                    -rShadowImage->GetHeight() / 2.0f + 7.0f);
    }
    const int tFrame = (mRunTicks / 12) % 4;
    BirchBitmap* rFirst = rRunnerImages[0];
    if (rFirst) {
        const float tBob = (tFrame == 1 || tFrame == 3) ? 0.5f : 0.0f;
        tDrawSprite(rRunnerImages[tFrame], cxGlobeRadius - 2.0f + GetJumpHeight(), -rFirst->GetWidth() / 2.0f - 1.5f,
                    -rFirst->GetHeight() / 2.0f + 1.0f + tBob);
    }
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();

    DisplayManager::CleanFrustum();
    DisplayManager::StdOrtho();
}

void VavuViduriLevel::RenderOverlay()
{
    if (!rFont) return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The camera and runner readout is for whoever tunes the stage, behind the debug
    // flag "VavuViduri"; a player sees only the globe.
    if (DebugManager::GetDebugFlag("VavuViduri")) RenderReadout();

    if (mEndState < cxEndResult) {
        // Nothing moves before the start: the wait is counted down, so keys pressed
        // meanwhile are not taken for broken ones.
        if (mEndState == cxEndPlaying && mStartCountdown > 0) {
            rFont->DrawTextArgs(DisplayManager::cxCanvasW / 2.0f, cxCountdownTop, cxFontCenterX, cxCountdownScale, "Get ready... %i",
                                (mStartCountdown + cxTicksPerSecond - 1) / cxTicksPerSecond);
        }
        RenderStageHint();
        RenderBlueLeft();
        return;
    }
    float tY = 256.0f;
    if (mEndState == cxEndResult) {
        tY -= 512.0f * (1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mEndTicks), cxResultSlideTicks));
    }
    const char* rResult = mIsStageLost ? "Defeat..." : "Victory! Well done!";
    // Why the run ended, right under the result.
    const float tReasonY = tY + 5.0f * rFont->GetLineHeight() + 8.0f;
    // The result block stands on a dark backing that slides with it: white straight on
    // the globe's orange and purple floor could hardly be read.
    const float tHintY = tReasonY + 2.5f * rFont->GetLineHeight() + 16.0f;
    const float tBlockW = std::fmax(std::fmax(5.0f * rFont->GetTextWidth(rResult), 2.5f * rFont->GetTextWidth(GetResultReason())),
                                    2.0f * rFont->GetTextWidth(cxLeaveHint));
    const float tMidX = DisplayManager::cxCanvasW / 2.0f;
    // The large title's ink rises above its line's top, and over the black sky the
    // backing alone would not show where it begins: it starts well above the line and
    // has a light edge.
    const float tBoxL = tMidX - tBlockW / 2.0f - 24.0f, tBoxT = tY - 24.0f, tBoxR = tMidX + tBlockW / 2.0f + 24.0f;
    const float tBoxB = tHintY + 2.0f * rFont->GetLineHeight() + 12.0f;
    // Opaque: the globe's squares showing through would break up the large letters.
    DrawDarkBox(tBoxL, tBoxT, tBoxR, tBoxB, 1.0f);
    DrawBoxEdge(tBoxL, tBoxT, tBoxR, tBoxB);
    rFont->DrawText(tMidX, tY, cxFontCenterX, 5.0f, rResult);
    rFont->DrawText(DisplayManager::cxCanvasW / 2.0f, tReasonY, cxFontCenterX, 2.5f, GetResultReason());
    // How to go on, once the result has come to rest: the next key leaves.
    if (mEndState == cxEndResult && mEndTicks >= cxResultSlideTicks) {
        rFont->DrawText(DisplayManager::cxCanvasW / 2.0f, tHintY, cxFontCenterX, 2.0f, cxLeaveHint);
    }
    if (mEndState == cxEndLeaving) BirchBitmap::DrawFullBlack(static_cast<float>(mEndTicks) / cxFadeTicks);
}

void VavuViduriLevel::ComposeSelectHints(char (&sLines)[4][96]) const
{
    // Two keys of one row are joined by a word: the face's slash, drawn three times its
    // size, leaves a gap after it that reads as a doubled blank.
    snprintf(sLines[0], sizeof(sLines[0]), "%s: Select", ControlManager::KeyLabel("Activate"));
    snprintf(sLines[1], sizeof(sLines[1]), "%s or %s: Move", ControlManager::KeyLabel("Up"), ControlManager::KeyLabel("Down"));
    if (GetPagesTotal() > 1) {
        snprintf(sLines[2], sizeof(sLines[2]), "%s or %s: Page", ControlManager::KeyLabel("Left"), ControlManager::KeyLabel("Right"));
    } else {
        sLines[2][0] = '\0';
    }
    snprintf(sLines[3], sizeof(sLines[3]), "%s: Quit", ControlManager::KeyLabel("Escape"));
}

void VavuViduriLevel::ComposeStageHint(char* sBuffer, size_t pSize)
{
    if (!sBuffer || pSize == 0) return;
    // The keys as the player has them bound, so the line stays true after a rebinding.
    ControlManager* rControls = ControlManager::Fetch();
    auto tKey = [rControls](const char* pControl, const char* pFallback) {
        const char* rName = rControls ? rControls->GetNameOfKeyPrimary(pControl) : nullptr;
        return rName && rName[0] ? rName : pFallback;
    };
    // A tap is kept for the next cell centre: tapped anywhere between two spheres, it turns
    // the runner on the one it comes to, and the line says so.
    snprintf(sBuffer, pSize, "%s or %s: tap between two spheres, you turn on the next one    %s: jump    %s: back to the level list",
             tKey("Left", "Left"), tKey("Right", "Right"), tKey("Jump", "Space"), tKey("Escape", "Escape"));
}

const char* VavuViduriLevel::GetResultReason() const
{
    return mIsStageLost ? "You ran into a red sphere." : "Every blue sphere is gone.";
}

namespace {
void DrawDarkBox(float pLft, float pTop, float pRgt, float pBot, float pAlpha)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, pAlpha);
    quaddraw::FillQuad(pLft, pTop, pRgt, pBot);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// A two-pixel half-white edge just inside a box.
void DrawBoxEdge(float pLft, float pTop, float pRgt, float pBot)
{
    const float cxWidth = 2.0f;
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBegin(GL_QUADS);
    const float cxStrips[4][4] = { { pLft, pTop, pRgt, pTop + cxWidth },
                                   { pLft, pBot - cxWidth, pRgt, pBot },
                                   { pLft, pTop + cxWidth, pLft + cxWidth, pBot - cxWidth },
                                   { pRgt - cxWidth, pTop + cxWidth, pRgt, pBot - cxWidth } };
    for (const auto& rStrip : cxStrips) {
        glVertex2f(rStrip[0], rStrip[1]);
        glVertex2f(rStrip[2], rStrip[1]);
        glVertex2f(rStrip[2], rStrip[3]);
        glVertex2f(rStrip[0], rStrip[3]);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
} // namespace

void VavuViduriLevel::RenderStageHint()
{
    // What to do and how, under the globe on a dark band, for a player who has only the
    // screen to go by: the goal, what every kind of sphere does (each beside its own
    // picture), the keys, and the two ways a run is won or lost.
    // The ring rule told as a route: round the block's edge, one turn the same way at each corner.
    const char* cxGoal = "Touch every blue sphere; it turns red. Run round a block of blue ones, turning the same way at each corner, to clear it.";
    // An empty lane only wraps round the globe: the line says the way back to the spheres.
    const char* cxEnds = "Victory when no blue sphere is left, defeat on a red one. On an empty lane, turn back toward the spheres.";
    char tKeys[160];
    ComposeStageHint(tKeys, sizeof(tKeys));
    // A little lead between the lines, so that no line touches the next.
    const float tLine = static_cast<float>(rFont->GetLineHeight()) * cxHintScale + 4.0f;
    const float tTop = DisplayManager::cxCanvasH - 4.0f * tLine - 2.0f * cxHintMargin;
    DrawDarkBox(0.0f, tTop, DisplayManager::cxCanvasW, DisplayManager::cxCanvasH);
    const float tMid = DisplayManager::cxCanvasW / 2.0f;
    rFont->DrawText(tMid, tTop + cxHintMargin, cxFontCenterX, cxHintScale, cxGoal);

    // The legend: picture, then what that sphere does.
    struct LegendEntry
    {
        BirchBitmap* rImage;
        const char* rText;
    };
    const LegendEntry cxLegend[4] = { { rBlueImage, "blue: touch it" },
                                      { rRedImage, "red: ends the run" },
                                      { rYellowImage, "yellow: long jump" },
                                      { rBumperImage, "white: bounces you back" } };
    const float tIcon = tLine - 6.0f;
    const float tGap = 3.0f * tIcon;
    float tWidth = 0.0f;
    for (const LegendEntry& rEntry : cxLegend) tWidth += tIcon + 6.0f + cxHintScale * rFont->GetTextWidth(rEntry.rText);
    tWidth += 3.0f * tGap;
    float tX = tMid - tWidth / 2.0f;
    const float tLegendY = tTop + cxHintMargin + tLine;
    for (const LegendEntry& rEntry : cxLegend) {
        // A face without glyphs leaves no room for the pictures either.
        if (tIcon > 0.0f && rEntry.rImage && rEntry.rImage->GetWidth() > 0 && rEntry.rImage->GetHeight() > 0) {
            rEntry.rImage->DrawScaled(tX, tLegendY + 1.0f, tIcon / rEntry.rImage->GetWidth(), tIcon / rEntry.rImage->GetHeight());
        }
        tX += tIcon + 6.0f;
        rFont->DrawText(tX, tLegendY, 0, cxHintScale, rEntry.rText);
        tX += cxHintScale * rFont->GetTextWidth(rEntry.rText) + tGap;
    }
    rFont->DrawText(tMid, tTop + cxHintMargin + 2.0f * tLine, cxFontCenterX, cxHintScale, tKeys);
    rFont->DrawText(tMid, tTop + cxHintMargin + 3.0f * tLine, cxFontCenterX, cxHintScale, cxEnds);
}

void VavuViduriLevel::RenderBlueLeft()
{
    // How far the goal is: the blue spheres still to clear, at the top of the screen.
    char tText[48];
    snprintf(tText, sizeof(tText), "Blue spheres left: %i", mBlueCount);
    const float tScale = 2.5f;
    const float tWidth = tScale * rFont->GetTextWidth(tText);
    const float tHeight = tScale * rFont->GetLineHeight();
    const float tMid = DisplayManager::cxCanvasW / 2.0f;
    DrawDarkBox(tMid - tWidth / 2.0f - cxHintMargin, 0.0f, tMid + tWidth / 2.0f + cxHintMargin, tHeight + 2.0f * cxHintMargin);
    rFont->DrawText(tMid, cxHintMargin, cxFontCenterX, tScale, tText);
}

void VavuViduriLevel::RenderReadout()
{
    float tPosX = 0.0f, tPosY = 0.0f, tPosZ = 0.0f, tRotX = 0.0f, tRotY = 0.0f, tRotZ = 0.0f;
    if (mCamera) {
        mCamera->Get3DPosition(tPosX, tPosY, tPosZ);
        mCamera->Get3DRotation(tRotX, tRotY, tRotZ);
    }
    rFont->DrawTextArgs(0.0f, 0.0f, 0, 1.0f, "Pos %5.2f %5.2f %5.2f", tPosX, tPosY, tPosZ);
    rFont->DrawTextArgs(0.0f, 16.0f, 0, 1.0f, "Rot %5.2f %5.2f %5.2f", tRotX, tRotY, tRotZ);
    rFont->DrawTextArgs(0.0f, 32.0f, 0, 1.0f, "Ply %5.2f %5.2f", mPlayerX, mPlayerY);
    const char* tFacingName = "Up";
    if (mFacing == cxFaceRight) tFacingName = "Right";
    else if (mFacing == cxFaceDown) tFacingName = "Down";
    else if (mFacing == cxFaceLeft) tFacingName = "Left";
    rFont->DrawText(0.0f, 48.0f, 0, 1.0f, tFacingName);
    rFont->DrawTextArgs(0.0f, 64.0f, 0, 1.0f, "Speed: %f", mSpeed);

}

void VavuViduriLevel::RenderLevelSelect()
{
    if (!mIsReady || !rFont) return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    rFont->DrawTextArgs(35.0f, 35.0f, 0, 3.0f, "Page %i/%i:", mPage + 1, GetPagesTotal());
    const float tRowHeight = 15.0f + 3.0f * rFont->GetLineHeight();
    const int tRows = GetRowsOnPage(mPage);
    for (int i = 0; i < tRows; i++) {
        const int tLevel = mPage * cxLevelsPerPage + i;
        const float tY = 135.0f + i * tRowHeight;
        rFont->DrawTextArgs(135.0f, tY, 0, 3.0f, "Level %i:", tLevel);
        const int tState = GetLevelState(tLevel);
        const char* tLabel = tState == 2 ? "Perfect!" : (tState == 1 ? "Complete" : "Incomplete");
        rFont->DrawText(335.0f, tY, 0, 3.0f, tLabel);
    }
    rFont->DrawText(135.0f, 135.0f + cxQuitRow * tRowHeight, 0, 3.0f, "Quit");
    // The keys of the list, as the player has them bound, one a row down the right side;
    // the page keys only when there is another page to turn to.
    char tHints[4][96];
    ComposeSelectHints(tHints);
    for (int i = 0; i < 4; i++) {
        if (!tHints[i][0]) continue;
        rFont->DrawText(DisplayManager::cxCanvasW - 35.0f, 35.0f + i * tRowHeight, cxFontRightAlign, 3.0f, tHints[i]);
    }
    if (rCursorImage) {
        const float tY = 135.0f + mCursorRow * tRowHeight;
        rCursorImage->DrawScaled(35.0f, tY - 48.0f, 3.0f, 3.0f);
    }
}
