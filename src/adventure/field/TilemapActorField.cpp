// What the adventure level asks of its actors: the player's controls, footsteps,
// autofire and placement on positions. The least of each: walking without collision,
// no footstep cues, no autofire scripts yet.
#include "adventure/field/TilemapActor.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/Common.h"
#include "present/input/ControlManager.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

// Directional controls change the actor's world position directly, and tile coordinates are
// converted to pixels before placement. The other setters normalise null, special or small inputs
// before storing them.
int TilemapActor::xAutofireCooldown = 0;

TilemapActor::~TilemapActor()
{
    free(mActivationScript);
}

bool TilemapActor::HandlePlayerControls(bool pAllowRunning)
{
    // Cleared before the early return, so a call without a level or controls leaves no old
    // movement behind.
    mMovementLastTick = 0.0f;
    ControlManager* rControls = ControlManager::Fetch();
    if (!AdventureLevel::Fetch() || !rControls) return false;
    SetRunning(rControls->IsDown("Run") && pAllowRunning);
    const bool tLeft = rControls->IsDown("Left");
    const bool tRight = rControls->IsDown("Right");
    const bool tUp = rControls->IsDown("Up");
    const bool tDown = rControls->IsDown("Down");
    const float tSpeed = GetMoveSpeed() * (mIsRunning ? 2.0f : 1.0f);
    // Opposite keys cancel to 0, yet the function still returns true because a key is held.
    const float tWishX = (tRight ? tSpeed : 0.0f) - (tLeft ? tSpeed : 0.0f);
    const float tWishY = (tDown ? tSpeed : 0.0f) - (tUp ? tSpeed : 0.0f);
    mWorldX += tWishX;
    mWorldY += tWishY;
    // Adds the two axis distances, so speed 1 held right and down records 2.
    mMovementLastTick = (tWishX < 0.0f ? -tWishX : tWishX) + (tWishY < 0.0f ? -tWishY : tWishY);
    return tLeft || tRight || tUp || tDown;
}

const char* TilemapActor::GetFootstepSFX(bool)
{
    return nullptr;
}

bool TilemapActor::HandleAutoActivation(int, int)
{
    return false;
}

void TilemapActor::SetPosition(float pTileX, float pTileY)
{
    // Tile 3, 2 becomes pixel 52, 40, from 48 + 4 and 32 + 8.
    SetPositionByPixel(pTileX * 16.0f + 4.0f, pTileY * 16.0f + 8.0f);
}

void TilemapActor::SetActivationScript(const char* pPath)
{
    // The word Null in any letter case clears the script, as a null pointer does.
    if (!pPath || !strcasecmp(pPath, "Null")) {
        ResetString(mActivationScript, nullptr);
        return;
    }
    ResetString(mActivationScript, pPath);
}

void TilemapActor::SetAutofire(float pRange)
{
    // A range of 0.5 is stored as 0, while 1 is kept.
    mAutofireRange = pRange < 1.0f ? 0.0f : pRange;
}

void TilemapActor::BuildGraphicsFromName(const char* pName, bool, bool)
{
    CopyBounded(mGraphicsName, sizeof(mGraphicsName), pName ? pName : "");
}
