// What a field enemy sees: the sight test against the player, the place a follower
// takes behind its leader, and the drawn view cone clipped at the walls.
#include "adventure/field/TilemapActor.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/debug/AdventureDebug.h"
#include "core/base/BirchLinkedList.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr float cxRadToDeg = 57.29578f;

float WrapDegrees(float pAngle)
{
    while (pAngle < 0.0f) pAngle += 360.0f;
    while (pAngle >= 360.0f) pAngle -= 360.0f;
    return pAngle;
}
} // namespace

bool TilemapActor::IsPlayerInSightCone()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    TilemapActor* rPlayer = rLevel ? rLevel->LocatePlayerActor() : nullptr;
    // Sight works only within one collision level, and the debug camouflage switch blinds every
    // enemy that asks.
    if (!rPlayer || rPlayer->GetCollisionDepth() != mCollisionDepth || AdventureDebug::xCamouflageMode) return false;
    const float tPX = rPlayer->GetWorldX();
    const float tPY = rPlayer->GetWorldY();
    const float tDX = tPX - mWorldX;
    const float tDY = tPY - mWorldY;
    if (sqrtf(tDX * tDX + tDY * tDY) > mViewDistance) return false;
    const float tBearing = WrapDegrees(atan2f(tPY - mWorldY + 4.0f, tPX - mWorldX + 4.0f) * cxRadToDeg);
    const float tView = WrapDegrees(mViewAngle);
    const float tHalf = mViewConeWidth / 2.0f;
    bool tInside = false;
    // The cone can straddle 0 degrees while the bearing is wrapped, so it is also tried one turn
    // lower and higher. A view of 350 with width 60 spans 320 to 380; a bearing of 10 misses that
    // but fits the shifted span from -40 to 20.
    for (float tShift : { 0.0f, -360.0f, 360.0f }) {
        if (tBearing >= tView - tHalf + tShift && tBearing <= tView + tHalf + tShift) tInside = true;
    }
    if (!tInside) return false;
    // Walls are tested last, only for a player already within range and inside the cone.
    return !rLevel->IsLineClipped(mWorldX + 4.0f, mWorldY + 4.0f, tPX, tPY, mCollisionDepth);
}

TwoDimensionReal TilemapActor::GetFollowPosition(const char* pName)
{
    if (!mFollowers) mFollowers = new BirchLinkedList(false);
    static int sDummy = 0;
    int tSlot = pName ? mFollowers->GetSlotOfElementByName(pName) : -1;
    if (pName && tSlot < 0) {
        // The list is used for its names and their order; the static int is just an address that
        // stays valid after the return. A follower is added on its first request and keeps asking
        // by the same name.
        mFollowers->AddElementAsTail(pName, &sDummy);
        tSlot = mFollowers->GetListSize() - 1;
    }
    if (tSlot < 0) tSlot = 0;
    const int tCount = mFollowers->GetListSize() > 0 ? mFollowers->GetListSize() : 1;
    const float tSpread = 1.0471799f;
    // The base angle points away from the previous facing, and followers fan out around it 60
    // degrees apart. With facing 0 and two followers, the slots lie at 60 and 120 degrees, so a
    // newcomer also shifts the places of the others.
    const float tAngle = (static_cast<float>(mPreviousFacing) * 45.0f + 90.0f) / cxRadToDeg + static_cast<float>(tSlot) * tSpread -
                         static_cast<float>(tCount - 1) * tSpread / 2.0f;
    const float tLft = mWorldX + cosf(tAngle) * 8.0f - 1.0f;
    const float tTop = mWorldY + sinf(tAngle) * 8.0f - 1.0f;
    TwoDimensionReal tPlace;
    // The result is a box 2 units wide and high, centred 8 units from the leader's position.
    tPlace.Set(tLft, tTop, tLft + 2.0f, tTop + 2.0f);
    return tPlace;
}

std::vector<TilemapActor::SightRayEnd> TilemapActor::ComputeViewConeEnds(AdventureLevel* pLevel) const
{
    std::vector<TilemapActor::SightRayEnd> tEnds;
    if (!pLevel) return tEnds;
    const float tCX = mWorldX + 4.0f;
    const float tCY = mWorldY + 4.0f;
    // One ray every 1.2 degrees, from the left edge of the cone up to but not including the right;
    // a width of 60 gives about 50. The angular order matters, since the triangle fan joins
    // neighbouring ends.
    for (float a = 0.0f; a < mViewConeWidth; a += 1.2f) {
        const float tRay = (mViewAngle + a - mViewConeWidth / 2.0f) / cxRadToDeg;
        TilemapActor::SightRayEnd tEnd;
        pLevel->ClipSightRay(mCollisionDepth, tCX, tCY, tCX + cosf(tRay) * mViewDistance, tCY + sinf(tRay) * mViewDistance,
                             tEnd.mX, tEnd.mY);
        tEnds.push_back(tEnd);
    }
    return tEnds;
}

void TilemapActor::RenderVisibilityCone(bool, float)
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (!xRenderViewcone || !mIsEnemy || mIsDisabled || mIgnoringPlayer || AdventureDebug::xCamouflageMode || !rLevel) return;
    if (rLevel->IsLevelTransitioning() || mIsBagRefill || mFollowTarget || mEnemyState == cxStateGivingUp || mIsDying) return;
    if (!mCombatEnemyList || mCombatEnemyList->GetListSize() < 1) return;
    // An enemy that has lost a fled party looks for nobody until it takes up its watch again.
    if (mHoldingOffAfterRetreat) return;
    TilemapActor* rPlayer = rLevel->LocatePlayerActor();
    if (!rPlayer || rPlayer->GetCollisionDepth() != mCollisionDepth) return;

    // This does more than set up the drawing: IsPlayerInSightCone and ComputeViewConeEnds read the
    // same field. Facing 0 gives -90, which is up on the map, and facing 2 gives 0, to the right.
    mViewAngle = static_cast<float>(mFacing) * 45.0f - 90.0f;
    float tRed = 1.0f, tGreen = 0.0f;
    // The cone turns from yellow at an empty meter to red at a full one, and a chasing enemy's is
    // plain red.
    if (mEnemyState != cxStateChasing) tGreen = 1.0f - static_cast<float>(mSpotMeter) / static_cast<float>(mSpotMeterMax);
    glLineWidth(2.0f);
    glDepthMask(GL_FALSE);
    // With depth testing and writing off, the cone lies over what is already drawn and does not
    // hide what comes later. Both are switched back on below.
    glDisable(GL_DEPTH_TEST);
    const float tCX = mWorldX + 4.0f;
    const float tCY = mWorldY + 4.0f;
    const std::vector<TilemapActor::SightRayEnd> tEnds = ComputeViewConeEnds(rLevel);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(tRed, tGreen, 0.0f, 0.0f);
    // Set once for the whole fan, so all its vertices sample the same texture point.
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(tCX, tCY);
    for (const TilemapActor::SightRayEnd& rEnd : tEnds) {
        const float tLength = sqrtf((rEnd.mX - tCX) * (rEnd.mX - tCX) + (rEnd.mY - tCY) * (rEnd.mY - tCY));
        // Opacity grows with distance from the enemy, from 0 at the centre to 0.45 at full range.
        // A ray stopped by a wall halfway ends at 0.225, so clipping does not squeeze the fade.
        glColor4f(tRed, tGreen, 0.0f, 0.45f * (tLength / mViewDistance));
        glVertex2f(rEnd.mX, rEnd.mY);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
