// A room on the room-graph map: its square (seen, pulsing under darkness or dimmed),
// the bars toward its neighbours, the stair arrows, the markers of the characters in
// it and the small icons of its containers, items and special objects.
#include "roomgraph/rooms/MirefellRoom.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/math/KestrelColor.h"
#include "core/options/OptionsManager.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/MirefellLevel.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>

namespace {

// Draws one room cell with immediate-mode OpenGL, in coordinates centred on the cell with y
// growing downward. Render shifts the matrix to that centre, draws body, bars, arrow and contents,
// and shifts back by the same amounts. Markers are counted before they are placed, because the
// count picks their layout; they are then drawn here or, when icons move, handed to the level. The
// steps share the GL matrix, the texture switch and the colour mixer, so what one changes it must
// put back for the next.
constexpr float cxRoomGrey = 191.0f / 255.0f;

// A missing symbol image draws nothing; the first miss of each names it, so a game
// that forgot to load its symbols learns why its map shows no markers.
BirchBitmap* MapImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return nullptr;
    {
        DataLibrary::QuietScope tQuiet(rLibrary);
        if (rLibrary->DoesEntryExist(pPath)) return rLibrary->GetBitmap(pPath);
    }
    // The insert's second is true only for a path not yet in the set; the set is static, so a
    // symbol missing in twenty rooms is reported once.
    if (MirefellRoom::xMissingSymbolsReported.insert(pPath).second) {
        DebugManager::ForcePrint("MirefellRoom: map symbol image %s not found, the symbol is not drawn.\n", pPath);
    }
    return nullptr;
}

bool OptionOn(const char* pName)
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions && rOptions->GetOptionB(pName);
}

// Standing symbols sit on the point; lying ones end at it.
void DrawStanding(const char* pPath, float pX, float pY)
{
    BirchBitmap* rImage = MapImage(pPath);
    if (!rImage) return;
    // A picture 20 high at pY 0 runs from -15 to 5: its foot hangs 5 below the point.
    rImage->Draw(pX - static_cast<float>(rImage->GetWidth() / 2), pY - static_cast<float>(rImage->GetHeight()) + 5.0f);
}

void DrawLying(const char* pPath, float pX, float pY)
{
    BirchBitmap* rImage = MapImage(pPath);
    if (!rImage) return;
    // A tall picture lying on the square's upper marks would poke out over the square's
    // edge: its top stays on the inner square.
    const float tTop = std::max(pY - static_cast<float>(rImage->GetHeight()), -MirefellRoom::cSquareInner / 2.0f);
    // With an inner square of 40, a chest 10 high at pY -14.8 would start at -24.8; it starts at
    // -20 instead and ends at -10.
    rImage->Draw(pX - static_cast<float>(rImage->GetWidth() / 2), tTop);
}

// Gives the corners in order around the rectangle, as GL_QUADS needs them; call it only between
// glBegin and glEnd.
void Quad(float pLft, float pTop, float pRgt, float pBot)
{
    glVertex2f(pLft, pTop);
    glVertex2f(pRgt, pTop);
    glVertex2f(pRgt, pBot);
    glVertex2f(pLft, pBot);
}

} // namespace

std::set<std::string> MirefellRoom::xMissingSymbolsReported;

// A room at map position 2, 1 has its centre at 250, 150. The matrix is not pushed, so a step that
// left a translation behind would displace everything drawn after it.
void MirefellRoom::Render()
{
    const float tX = 100.0f * mMapX;
    const float tY = 100.0f * mMapY;
    glTranslatef(tX, tY, 0.0f);
    glTranslatef(50.0f, 50.0f, 0.0f);
    if (MirefellLevel::xShow2DUnderlays) RenderReducedBody();
    else RenderBody();
    RenderConnections();
    RenderEntities(false);
    glTranslatef(-50.0f, -50.0f, 0.0f);
    glTranslatef(-tX, -tY, 0.0f);
}

// Gives 0 for a plain room, 1 for a darkened one and 2 for one away from the player. Distance is
// tested first, so a distant room with a darkness cloud is dimmed and does not pulse.
int MirefellRoom::GetVisibilityState() const
{
    const bool tNearPlayer = IsPlayerPresent() || IsPlayerAdjacent();
    if (!tNearPlayer) return 2;
    return HasDarknessCloud() ? 1 : 0;
}

// Swings between 0.1 and 0.3 over 180 ticks: tick 0 gives 0.2, tick 45 gives 0.3 and tick 135
// gives 0.1.
float MirefellRoom::GetPulseFactor(uint32_t pTick)
{
    return 0.2f + 0.1f * sinf(static_cast<float>(pTick) / 90.0f * 3.1415925f);
}

void MirefellRoom::RenderBody()
{
    const int tState = GetVisibilityState();
    float tFactor = 1.0f;
    if (tState == 1) tFactor = GetPulseFactor(Global::Shared()->gLogicTicks);
    else if (tState == 2) tFactor = 0.6f;
    glDisable(GL_TEXTURE_2D);
    glColor4f(cxRoomGrey * tFactor, cxRoomGrey * tFactor, cxRoomGrey * tFactor, 1.0f);
    glBegin(GL_QUADS);
    Quad(-25.0f, -25.0f, 25.0f, 25.0f);
    glEnd();
    glColor4f(tFactor, tFactor, tFactor, 1.0f);
    glBegin(GL_QUADS);
    // Drawn second, over the grey square, so a grey rim 5 wide remains. In a dimmed room the rim
    // is about 0.45 and the middle 0.6.
    Quad(-20.0f, -20.0f, 20.0f, 20.0f);
    glEnd();
    KestrelColor::ClearMixer();
    glEnable(GL_TEXTURE_2D);
}

void MirefellRoom::RenderReducedBody()
{
    const int tState = GetVisibilityState();
    float tFactor = 1.0f;
    if (tState == 1) tFactor = GetPulseFactor(Global::Shared()->gLogicTicks);
    else if (tState == 2) tFactor = 0.6f;
    glDisable(GL_TEXTURE_2D);
    glColor4f(cxRoomGrey * tFactor, cxRoomGrey * tFactor, cxRoomGrey * tFactor, 1.0f);
    // Counting from the square's corner lets the frame use 0 to 50; its side bars stop at 2 and 48
    // so the corners are not drawn twice.
    glTranslatef(-25.0f, -25.0f, 0.0f);
    glBegin(GL_QUADS);
    Quad(0.0f, 0.0f, 50.0f, 2.0f);
    Quad(0.0f, 48.0f, 50.0f, 50.0f);
    Quad(0.0f, 2.0f, 2.0f, 48.0f);
    Quad(48.0f, 2.0f, 50.0f, 48.0f);
    glEnd();
    glTranslatef(25.0f, 25.0f, 0.0f);
    KestrelColor::ClearMixer();
    glEnable(GL_TEXTURE_2D);
}

void MirefellRoom::RenderConnections()
{
    // The bars are compiled at the first drawing and replayed after it, so a
    // connection made later does not show: scripts connect rooms before drawing.
    if (mConnectionList) {
        glCallList(mConnectionList);
    } else {
        mConnectionList = glGenLists(1);
        // glGenLists gives 0 on failure: the bars are then drawn directly and the next frame tries
        // again. Otherwise compiling also executes, so the first frame shows them too.
        if (mConnectionList) glNewList(mConnectionList, GL_COMPILE_AND_EXECUTE);
        glDisable(GL_TEXTURE_2D);
        glColor4f(cxRoomGrey, cxRoomGrey, cxRoomGrey, 1.0f);
        glBegin(GL_QUADS);
        // Each bar runs from the square's edge at 25 to the cell's edge at 50, where a
        // neighbouring cell's bar can meet it.
        if (rConnections[cxNorth]) Quad(-2.5f, -50.0f, 2.5f, -25.0f);
        if (rConnections[cxEast]) Quad(25.0f, -2.5f, 50.0f, 2.5f);
        if (rConnections[cxSouth]) Quad(-2.5f, 25.0f, 2.5f, 50.0f);
        if (rConnections[cxWest]) Quad(-50.0f, -2.5f, -25.0f, 2.5f);
        glEnd();
        if (mConnectionList) glEndList();
    }

    // The list records the texture switch and the colour, so a replay leaves them changed as well;
    // both branches need this reset before the arrow is drawn.
    glEnable(GL_TEXTURE_2D);
    KestrelColor::ClearMixer();
    BirchBitmap* rArrow = nullptr;
    // Chosen anew at each drawing, outside the list, so a stair connection made later does change
    // the arrow.
    if (rConnections[cxUp] && !rConnections[cxDown]) rArrow = rUpArrow;
    else if (!rConnections[cxUp] && rConnections[cxDown]) rArrow = rDnArrow;
    else if (rConnections[cxUp] && rConnections[cxDown]) rArrow = rUpDnArrow;
    if (rArrow) rArrow->Draw(-rArrow->GetWidth() / 2.0f, -rArrow->GetHeight() / 2.0f);
}

// The filters here go with those of the drawing loop in RenderEntities, which takes its layout
// from this count; change them together. In a distant room nothing counts unless the option is on.
int MirefellRoom::CountVisibleMarkers() const
{
    const bool tAlwaysShow = OptionOn("Always Show Radar Indicators");
    const bool tNearPlayer = IsPlayerPresent() || IsPlayerAdjacent();
    int tCount = 0;
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        Actor* rActor = static_cast<Actor*>(rEntry->rData);
        if (rActor->IsObscured()) continue;
        // A player-controlled actor counts whatever its render type.
        if (rActor->IsPlayerControlled() && !tAlwaysShow) {
            tCount++;
            continue;
        }
        const int tFlag = rActor->GetRenderFlag();
        if (tFlag != Actor::cxRenderHuman && tFlag != Actor::cxRenderMonster) continue;
        if (tAlwaysShow || rActor->IsPlayerControlled() || tNearPlayer) tCount++;
    }
    return tCount;
}

// pNoIcons leaves out the special icons but not the markers. The icons go first, so that markers
// lie over them.
void MirefellRoom::RenderEntities(bool pNoIcons)
{
    const bool tNearPlayer = IsPlayerPresent() || IsPlayerAdjacent();
    const bool tAlwaysShow = OptionOn("Always Show Radar Indicators");
    if (!pNoIcons && (tNearPlayer || OptionOn("No Fog of War for Items") || tAlwaysShow)) RenderSpecialIcons();

    int tCount = 0;
    if (!MirefellLevel::xActorIconsMove) {
        tCount = CountVisibleMarkers();
    } else {
        // Obscured and distant actors count here too, as the loop that hands them to the level
        // takes them.
        for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const int tFlag = static_cast<Actor*>(rEntry->rData)->GetRenderFlag();
            if (tFlag == Actor::cxRenderHuman || tFlag == Actor::cxRenderMonster) tCount++;
        }
    }
    if (tCount == 0) return;
    // Row n - 1 holds the spots for n markers: three use row 2, and with six directions eight use
    // row 5, as six do. The return above keeps the row from being -1.
    const int tRow = (tCount > cxDirections ? cxDirections : tCount) - 1;

    if (!MirefellLevel::xActorIconsMove) {
        int tSpot = 0;
        for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            Actor* rActor = static_cast<Actor*>(rEntry->rData);
            if (rActor->IsObscured()) continue;
            if (!tAlwaysShow && !rActor->IsPlayerControlled() && !tNearPlayer) continue;
            const DicePackage& rSpot = xDicePackages[tRow][tSpot];
            rActor->GetLocalColor().SetAsMixer();
            const int tFlag = rActor->GetRenderFlag();
            if (tFlag == Actor::cxRenderHuman) RenderHumanSymbol(rSpot.mXOffset, rSpot.mYOffset);
            else if (tFlag == Actor::cxRenderMonster) RenderMonsterSymbol(rSpot.mXOffset, rSpot.mYOffset);
            else continue;
            // Further actors get no marker: the next spot would lie outside this row's layout.
            if (tSpot == tRow) break;
            tSpot++;
        }
    } else if (MirefellLevel* rLevel = MirefellLevel::Fetch()) {
        int tSpot = 0;
        for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            Actor* rActor = static_cast<Actor*>(rEntry->rData);
            const int tFlag = rActor->GetRenderFlag();
            if (tFlag != Actor::cxRenderHuman && tFlag != Actor::cxRenderMonster) continue;
            // Past the row's last spot every further actor shares it.
            const int tUse = tSpot > tRow ? tRow : tSpot;
            const DicePackage& rSpot = xDicePackages[tRow][tUse];
            // The level gets positions on the whole map, not relative to the room: at mMapX 2 an
            // offset of -5 gives 245.
            rLevel->AddActorToList(rActor, 100.0f * mMapX + 50.0f + rSpot.mXOffset, 100.0f * mMapY + 50.0f + rSpot.mYOffset);
            if (tSpot < cxDirections - 1) tSpot++;
        }
    }
    KestrelColor::ClearMixer();
}

void MirefellRoom::RenderSpecialIcons()
{
    // Less than half the inner side, so the points stay inside the inner square: a side of 40
    // gives 14.8.
    const float tK = 0.37f * cSquareInner;
    if (IsActorWithTagPresent(Actor::cxRenderGlyph)) RenderGlyphSymbol(0.0f, 0.0f);
    if (GetContainersTotal() > 0) RenderChestSymbol(-tK, -tK);
    if (IsOneItemPresent()) RenderItemSymbol(-tK + 8.0f, -tK);
    if (IsOneWeaponPresent()) RenderWeaponSymbol(-tK + 16.0f, -tK);
    // These four share one point, unlike the three above set 8 apart; where several are present,
    // later ones cover earlier.
    if (IsActorWithTagPresent(Actor::cxRenderTube)) RenderTubeSymbol(tK - 1.0f, tK + 1.0f);
    if (IsActorWithTagPresent(Actor::cxRenderMirror)) RenderMirrorSymbol(tK - 1.0f, tK + 1.0f);
    if (IsActorWithTagPresent(Actor::cxRenderNest)) RenderNestSymbol(tK - 1.0f, tK + 1.0f);
    if (IsActorWithTagPresent(Actor::cxRenderCoffin)) RenderCoffinSymbol(tK - 1.0f, tK + 1.0f);
}

void MirefellRoom::RenderHumanSymbol(float pX, float pY) { DrawStanding("Root/Images/GUI/Navigation/Human", pX, pY); }
void MirefellRoom::RenderMonsterSymbol(float pX, float pY) { DrawStanding("Root/Images/GUI/Navigation/Monster", pX, pY); }
void MirefellRoom::RenderTubeSymbol(float pX, float pY) { DrawStanding("Root/Images/GUI/Navigation/Tube", pX, pY); }
void MirefellRoom::RenderMirrorSymbol(float pX, float pY) { DrawStanding("Root/Images/GUI/Navigation/Mirror", pX, pY); }
void MirefellRoom::RenderNestSymbol(float pX, float pY) { DrawLying("Root/Images/GUI/Navigation/Nest", pX, pY); }
void MirefellRoom::RenderCoffinSymbol(float pX, float pY) { DrawLying("Root/Images/GUI/Navigation/Coffin", pX, pY); }
void MirefellRoom::RenderChestSymbol(float pX, float pY) { DrawLying("Root/Images/GUI/Navigation/Chest", pX, pY); }
void MirefellRoom::RenderItemSymbol(float pX, float pY) { DrawLying("Root/Images/GUI/Navigation/Item", pX, pY); }
void MirefellRoom::RenderWeaponSymbol(float pX, float pY) { DrawLying("Root/Images/GUI/Navigation/Weapon", pX, pY); }

void MirefellRoom::RenderGlyphSymbol(float pX, float pY)
{
    BirchBitmap* rImage = MapImage("Root/Images/GUI/Navigation/Glyph");
    if (!rImage) return;
    rImage->Draw(pX - rImage->GetWidth() / 2.0f, pY - rImage->GetHeight() / 2.0f);
}

void MirefellRoom::RenderCircle(float pX, float pY, float pRadius, float pStep)
{
    if (!(pStep > 0.0f)) return;
    glBegin(GL_LINE_LOOP);
    // pStep is in degrees. A step of 90 gives points at 0, 90, 180 and 270 and one more almost on
    // the first, because 360 * 0.017453 stays just under 6.283185; the line loop closes the rest.
    const float tIncrement = pStep * 0.017453f;
    for (float tAngle = 0.0f; tAngle < 6.283185f; tAngle += tIncrement) {
        glVertex2f(pX + cosf(tAngle) * pRadius, pY + sinf(tAngle) * pRadius);
        // A step too small to move the angle would never close the loop.
        if (tAngle + tIncrement == tAngle) break;
    }
    glEnd();
}
