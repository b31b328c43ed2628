// The room-graph map's fog of war: a 48 x 48 grid of brightness, lit around the
// player's room and its four horizontal neighbours at every new turn, drawn as a
// black overlay that blends from the old picture to the new one over 20 ticks.
#include "roomgraph/level/MirefellLevel.h"

#include "core/math/HitDetection.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <cstring>

namespace {

// Brightness is kept in two grids, the current and the previous picture, with mFogTimer as the
// position between them. RebuildFogInfo calls ClearFog, which saves the old grid and darkens the
// current one, and then adds light at the player and the neighbouring rooms. RenderFogOverlay
// turns both grids into black of varying opacity through GetFogAlpha. xDisableDynamicFog stops
// both the rebuilding and the drawing.
constexpr float cxDarkest = 0.15f;
constexpr float cxLightAmount = 750.0f;

} // namespace

// Outside the grid there is no light, which GetFogAlpha turns into full black.
float MirefellLevel::GetFogCurrent(int pI, int pJ) const
{
    if (pI < 0 || pJ < 0 || pI >= cxFogGridSize || pJ >= cxFogGridSize) return 0.0f;
    return mFogCurrent[pI][pJ];
}

float MirefellLevel::GetFogPrevious(int pI, int pJ) const
{
    if (pI < 0 || pJ < 0 || pI >= cxFogGridSize || pJ >= cxFogGridSize) return 0.0f;
    return mFogPrevious[pI][pJ];
}

float MirefellLevel::GetFogAlpha(int pI, int pJ) const
{
    const float tNow = 1.0f - GetFogCurrent(pI, pJ);
    if (mFogTimer >= cxFogBlendTicks) return tNow;
    const float tBlend = static_cast<float>(mFogTimer) / static_cast<float>(cxFogBlendTicks);
    // A cell going from 0.15 to 1 has, at tick 5 of 20, an opacity of 0 * 0.25 + 0.85 * 0.75 =
    // 0.6375.
    return tNow * tBlend + (1.0f - GetFogPrevious(pI, pJ)) * (1.0f - tBlend);
}

void MirefellLevel::ClearFog()
{
    if (xDisableDynamicFog) return;
    mFogTimer = 0;
    // The copy must come before the darkening below, or there would be no old picture to blend
    // from.
    memcpy(mFogPrevious, mFogCurrent, sizeof(mFogCurrent));
    for (auto& rColumn : mFogCurrent)
        for (float& rCell : rColumn) rCell = cxDarkest;
}

void MirefellLevel::AddBrightnessAt(float pX, float pY, float pAmount)
{
    if (xDisableDynamicFog) return;
    for (int i = 0; i < cxFogGridSize; i++) {
        for (int j = 0; j < cxFogGridSize; j++) {
            const float tDistance = GetPlanarDistance(i * cxFogCellSize, j * cxFogCellSize, pX + cxFogHalfSpan,
                                                      pY + cxFogHalfSpan);
            float& rCell = mFogCurrent[i][j];
            // Light falls with the square of the distance and adds up between sources: 750 at
            // distance 50 adds 0.3, raising a dark cell to 0.45. At distance 0 the division is
            // avoided.
            rCell += tDistance == 0.0f ? pAmount : pAmount / tDistance / tDistance;
            if (rCell > 1.0f) rCell = 1.0f;
        }
    }
}

void MirefellLevel::RebuildFogInfo()
{
    if (xDisableDynamicFog) return;
    ClearFog();
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    // Without a player the grid stays at its darkest.
    if (!rEntity || !rEntity->IsOfType(Actor::cxTypeCode)) return;
    Actor* rPlayer = static_cast<Actor*>(rEntity);
    AddBrightnessAt(100.0f * rPlayer->GetWorldX(), 100.0f * rPlayer->GetWorldY(), cxLightAmount);
    MirefellRoom* rRoom = rPlayer->GetCurrentRoom();
    if (!rRoom) return;
    // Stairs lead to other floors: only the four horizontal neighbours are lit.
    for (int tDirection = MirefellRoom::cxNorth; tDirection <= MirefellRoom::cxWest; tDirection++) {
        MirefellRoom* rNeighbour = rRoom->GetConnection(tDirection);
        if (!rNeighbour) continue;
        AddBrightnessAt(100.0f * rNeighbour->GetWorldX(), 100.0f * rNeighbour->GetWorldY(), cxLightAmount);
    }
}

void MirefellLevel::RenderFogOverlay()
{
    if (xDisableDynamicFog) return;
    glTranslatef(-cxFogHalfSpan, -cxFogHalfSpan, 0.0f);
    glTranslatef(25.0f, 25.0f, 0.0f);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int i = 1; i < cxFogGridSize; i++) {
        for (int j = 1; j < cxFogGridSize; j++) {
            const float tLft = i * cxFogCellSize;
            const float tTop = j * cxFogCellSize;
            const float tRgt = (i + 1) * cxFogCellSize;
            const float tBot = (j + 1) * cxFogCellSize;
            // Each corner takes its own cell's opacity, and neighbouring quads share corners, so
            // the shading runs on without seams. Starting at 1 keeps i - 1 and j - 1 inside the
            // grid.
            glColor4f(0.0f, 0.0f, 0.0f, GetFogAlpha(i - 1, j - 1));
            glVertex2f(tLft, tTop);
            glColor4f(0.0f, 0.0f, 0.0f, GetFogAlpha(i, j - 1));
            glVertex2f(tRgt, tTop);
            glColor4f(0.0f, 0.0f, 0.0f, GetFogAlpha(i, j));
            glVertex2f(tRgt, tBot);
            glColor4f(0.0f, 0.0f, 0.0f, GetFogAlpha(i - 1, j));
            glVertex2f(tLft, tBot);
        }
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glTranslatef(-25.0f, -25.0f, 0.0f);
    glTranslatef(cxFogHalfSpan, cxFogHalfSpan, 0.0f);
    KestrelColor::ClearMixer();
}
