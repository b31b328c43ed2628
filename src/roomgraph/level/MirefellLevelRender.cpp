// The room-graph level's frame: the map area, the panes, the context menu, the menu
// buttons and the menus over everything, and the framed box every pane uses.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/options/OptionsManager.h"
#include "menus/context/ContextMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "roomgraph/screen/ActorIconPack.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>

// Draws the level's frame from back to front: map, navigation pad, panes and context menu, then
// either the menu buttons or the shaded menu stack, and the corrupter menu last. What is drawn
// later covers what came before, so the order of the calls decides what the player sees on top.
// GetMapPlacement turns the player's position and the zoom into one offset, which RenderWorld
// draws with and MapRoomAt tests clicks with, so both agree on where a room lies. The drawing
// methods change shared OpenGL state directly and put it back before they return.
void MirefellLevel::AddToRenderList(BirchLinkedList* pList)
{
    if (pList) pList->AddElementAsTail(GetName() ? GetName() : "X", this);
}

void MirefellLevel::Render()
{
    // Without a room array nothing is drawn, and xHasRenderedMenus below stays untouched.
    if (!mRooms) return;
    RenderWorld();
    RenderNavigation();
    RenderCharacterPane();
    RenderEntitiesPane();
    RenderConsolePane();
    if (mIsContextMenuVisible) mContextMenu->Render();

    OptionsManager* rOptions = OptionsManager::Fetch();
    if (rOptions && rOptions->GetOptionB("ShowMouseDebug")) {
        int tX = 0, tY = 0, tWheel = 0;
        if (ControlManager* rControls = ControlManager::Fetch()) rControls->GetMouseCoords(tX, tY, tWheel);
        // Texturing is off so the square shows in plain green. It reaches 3 pixels each way from
        // the mouse: at x 100 it spans 97 to 103.
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(tX - 3.0f, tY - 3.0f);
        glVertex2f(tX + 3.0f, tY - 3.0f);
        glVertex2f(tX + 3.0f, tY + 3.0f);
        glVertex2f(tX - 3.0f, tY + 3.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        KestrelColor::ClearMixer();
    }

    // Set on each drawn frame, even with an empty stack, because this method takes care of the
    // menus itself.
    MapManager::xHasRenderedMenus = true;
    MapManager* rMaps = MapManager::Fetch();
    const bool tHasMenus = rMaps && rMaps->MenuStackHasContents();
    const KestrelColor cxButtonFill = KestrelColor::MapRGBAF(0.25f, 0.25f, 0.25f, 1.0f);
    const KestrelColor cxNoBorder = KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.0f);
    // The buttons show only while no menu is open. Otherwise a black sheet at three quarters
    // opacity dims everything drawn so far, and the stack goes over it.
    if (!tHasMenus) {
        RenderBorder(mSystemButton.mLft, mSystemButton.mTop, mSystemButton.mRgt, mSystemButton.mBot, 0.0f, cxNoBorder,
                     cxButtonFill);
        if (rSmallFont) rSmallFont->DrawText(mSystemButton.mLft, mSystemButton.mTop, 0, 1.0f, ">Open System Menu<");
        if (mMagicScript) {
            RenderBorder(mCorrupterButton.mLft, mCorrupterButton.mTop, mCorrupterButton.mRgt, mCorrupterButton.mBot, 0.0f,
                         cxNoBorder, cxButtonFill);
            if (rSmallFont)
                rSmallFont->DrawText(mCorrupterButton.mLft, mCorrupterButton.mTop, 0, 1.0f, ">Open Corrupter Menu<");
        }
    } else {
        RenderBorder(0.0f, 0.0f, 1366.0f, 768.0f, 0.0f, cxNoBorder, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.75f));
        rMaps->RenderMenuStack();
    }
    if (mCorrupterMenu->IsVisible()) mCorrupterMenu->Render();
}

// Gives the offset and zoom that place a map point on screen as offset + zoom * point. For a
// player at world X 3 the camera is -300, so map point 300 + cSquareOuter lands on x 383.575 at
// any zoom. Without a player the camera stays 0, as for a player at 0, 0. A zoom of 0 becomes 1,
// which RenderWorld relies on when it divides by it.
void MirefellLevel::GetMapPlacement(float& sOffsetX, float& sOffsetY, float& sZoom) const
{
    // The player's room stands at x 383.575 and halfway down the space above the
    // console, whatever the zoom: the rooms around it get the same room both ways.
    sZoom = xMapZoom != 0.0f ? xMapZoom : 1.0f;
    const float tCellHalf = MirefellRoom::cSquareOuter * sZoom;
    float tCameraX = 0.0f;
    float tCameraY = 0.0f;
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayerEntity = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    if (rPlayerEntity && rPlayerEntity->IsOfType(Actor::cxTypeCode)) {
        Actor* rPlayer = static_cast<Actor*>(rPlayerEntity);
        tCameraX = -100.0f * static_cast<float>(rPlayer->GetWorldX());
        tCameraY = -100.0f * static_cast<float>(rPlayer->GetWorldY());
        // With gliding icons the map follows the player's icon.
        ActorIconPack* rIcon = xActorIconsMove ? FindIconPack(static_cast<unsigned int>(rPlayer->GetID())) : nullptr;
        if (rIcon) {
            // Icon positions include cSquareOuter, so it is taken off first: an icon at 300 +
            // cSquareOuter gives -300, the same as a player at world X 3. Between rooms the value
            // changes with the icon, and the map glides along.
            tCameraX = -(rIcon->mCurrentX - MirefellRoom::cSquareOuter);
            tCameraY = -(rIcon->mCurrentY - MirefellRoom::cSquareOuter);
        }
    }
    sOffsetX = 383.575f - tCellHalf + sZoom * tCameraX;
    sOffsetY = mConsoleY * 0.5f - tCellHalf + sZoom * tCameraY;
}

void MirefellLevel::RenderWorld()
{
    float tOffsetX = 0.0f, tOffsetY = 0.0f, tZoom = 1.0f;
    GetMapPlacement(tOffsetX, tOffsetY, tZoom);
    // OpenGL applies the last call first, so points are scaled and then moved, matching the
    // formula MapRoomAt uses.
    glTranslatef(tOffsetX, tOffsetY, 0.0f);
    glScalef(tZoom, tZoom, 1.0f);

    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayerEntity = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    Actor* rPlayer = (rPlayerEntity && rPlayerEntity->IsOfType(Actor::cxTypeCode)) ? static_cast<Actor*>(rPlayerEntity) : nullptr;
    const int tFloor = rPlayer ? rPlayer->GetWorldZ() : 0;

    RenderUnderlay(tFloor);
    // Only rooms on the player's floor, or floor 0 without a player, are drawn in full. With
    // gliding icons the other floors still get their entity pass, before RenderActorIcons runs.
    for (int i = 0; i < mRoomCount; i++) {
        if (mRooms[i]->GetWorldZ() == tFloor) mRooms[i]->Render();
        else if (xActorIconsMove) mRooms[i]->RenderEntities(true);
    }
    if (xActorIconsMove) RenderActorIcons();
    RenderFogOverlay();

    // No matrix was saved, so the two steps are undone in reverse order. A return placed above
    // this would leave the panes shifted and scaled.
    glScalef(1.0f / tZoom, 1.0f / tZoom, 1.0f);
    glTranslatef(-tOffsetX, -tOffsetY, 0.0f);
    KestrelColor::ClearMixer();
}

// Draws a frame inside the given edges and a fill inset by the thickness. The fill is inset even
// when the border is transparent, so callers wanting a full box pass thickness 0.
void MirefellLevel::RenderBorder(float pLft, float pTop, float pRgt, float pBot, float pThickness, KestrelColor pBorder,
                                 KestrelColor pFill)
{
    glDisable(GL_TEXTURE_2D);
    if (pBorder.a > 0.0f && pThickness > 0.0f) {
        pBorder.SetAsMixer();
        glBegin(GL_QUADS);
        // The side strips stop short of the top and bottom ones, so a translucent border is not
        // blended twice at the corners. For a box from 0 to 100 with thickness 4 the sides run
        // from 4 to 96.
        const float tStrips[4][4] = {
            { pLft, pTop, pRgt, pTop + pThickness },
            { pLft, pBot - pThickness, pRgt, pBot },
            { pLft, pTop + pThickness, pLft + pThickness, pBot - pThickness },
            { pRgt - pThickness, pTop + pThickness, pRgt, pBot - pThickness },
        };
        for (const auto& rStrip : tStrips) {
            glVertex2f(rStrip[0], rStrip[1]);
            glVertex2f(rStrip[2], rStrip[1]);
            glVertex2f(rStrip[2], rStrip[3]);
            glVertex2f(rStrip[0], rStrip[3]);
        }
        glEnd();
    }
    if (pFill.a > 0.0f) {
        pFill.SetAsMixer();
        glBegin(GL_QUADS);
        glVertex2f(pLft + pThickness, pTop + pThickness);
        glVertex2f(pRgt - pThickness, pTop + pThickness);
        glVertex2f(pRgt - pThickness, pBot - pThickness);
        glVertex2f(pLft + pThickness, pBot - pThickness);
        glEnd();
    }
    // Bitmaps and text drawn next need the colour reset and texturing back on.
    KestrelColor::ClearMixer();
    glEnable(GL_TEXTURE_2D);
}
