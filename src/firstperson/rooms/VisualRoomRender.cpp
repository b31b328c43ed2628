// First-person rooms on the view's radar: the square, the lines toward connected
// rooms, and the markers of what is in the room, kept upright while the radar turns.
#include "firstperson/rooms/VisualRoom.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/math/KestrelColor.h"
#include "core/options/OptionsManager.h"
#include "firstperson/level/VisualLevel.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"

#include <cmath>

#include <SDL_opengl.h>

namespace {

constexpr float cxRadarShrink = 0.4f;
constexpr float cxMarkerScale = 0.45f;
// People's symbols are drawn larger than their spots are spread, so that they read at
// the radar's size while two of them still fit side by side in the square.
constexpr float cxSymbolScale = 0.9f;
constexpr float cxGrey = 128.0f / 255.0f;

float ViewYaw()
{
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    if (rCamera) rCamera->Get3DRotation(tPitch, tRoll, tYaw);
    return tYaw;
}

void Square(float pHalf)
{
    glBegin(GL_QUADS);
    glVertex2f(-pHalf, -pHalf);
    glVertex2f(pHalf, -pHalf);
    glVertex2f(pHalf, pHalf);
    glVertex2f(-pHalf, pHalf);
    glEnd();
}

bool OptionOn(const char* pName)
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions && rOptions->GetOptionType(pName) == cxOptionTypeBool && rOptions->GetOptionB(pName);
}

} // namespace

void VisualRoom::Render()
{
    const float tX = mMapX * xDistanceScale + 0.5f;
    const float tY = mMapY * xDistanceScale + 0.5f;
    glTranslatef(tX, tY, 0.0f);
    glTranslatef(0.0f, 0.0f, -0.000006f);
    RenderConnections();
    glTranslatef(0.0f, 0.0f, 0.000006f - 0.000005f);
    RenderBody();
    glTranslatef(0.0f, 0.0f, 0.000005f);

    // Markers stay upright while the radar turns with the view.
    const float tYaw = ViewYaw();
    glRotatef(tYaw, 0.0f, 0.0f, -1.0f);
    RenderEntities();
    glRotatef(tYaw, 0.0f, 0.0f, 1.0f);
    glTranslatef(-tX, -tY, 0.0f);
}

void VisualRoom::RenderConnections()
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(191.0f / 255.0f, 191.0f / 255.0f, 191.0f / 255.0f, 1.0f);
    glBegin(GL_LINES);
    for (MirefellRoom* rOther : rConnections) {
        if (!rOther) continue;
        const float tDX = static_cast<float>(rOther->GetWorldX()) - mMapX;
        const float tDY = static_cast<float>(rOther->GetWorldY()) - mMapY;
        const float tDistance = std::sqrt(tDX * tDX + tDY * tDY);
        if (tDistance <= 0.0f) continue;
        const float tLength = tDistance * 0.5f * xDistanceScale + 2.0f;
        glVertex2f(0.0f, 0.0f);
        glVertex2f(tDX / tDistance * tLength, tDY / tDistance * tLength);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void VisualRoom::RenderBody()
{
    const bool tPlayerNear = IsPlayerPresent() || IsPlayerAdjacent();
    float tOuter[3] = { cxGrey * 0.75f, cxGrey * 0.75f, cxGrey * 0.75f };
    float tInner = 0.75f;
    if (tPlayerNear && !HasDarknessCloud()) {
        tOuter[0] = cxGrey;
        tOuter[1] = mRadarHighlight ? cxGrey / 2.0f : cxGrey;
        tOuter[2] = mRadarHighlight ? cxGrey / 2.0f : cxGrey;
        tInner = 1.0f;
    } else if (tPlayerNear) {
        const float tTicks = static_cast<float>(Global::Shared()->gLogicTicks);
        const float tPulse = 0.2f + 0.1f * std::sin(tTicks / 90.0f * 3.1415926f);
        tOuter[0] = tOuter[1] = tOuter[2] = cxGrey * tPulse;
        tInner = tPulse;
    }
    glDisable(GL_TEXTURE_2D);
    glColor4f(tOuter[0], tOuter[1], tOuter[2], 1.0f);
    Square(cSquareOuter / 2.0f * cxRadarShrink);
    glColor4f(tInner, tInner, tInner, 1.0f);
    Square(cSquareInner / 2.0f * cxRadarShrink);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void VisualRoom::RenderSpecialIcons()
{
    // The room map's own symbols, untinted, shrunk for the radar and laid in a row
    // hanging from the top of the inner square, so that each stands inside the square
    // of the room that holds it; the symbols of people's things stand at its foot.
    const float tInnerHalf = cSquareInner / 2.0f * cxRadarShrink / cxMarkerScale;
    auto tHeight = [](const char* pName) {
        DataLibrary* rLibrary = DataLibrary::Fetch();
        if (!rLibrary) return 0.0f;
        // A missing symbol is reported once where it is drawn.
        DataLibrary::QuietScope tQuiet(rLibrary);
        BirchBitmap* rImage = rLibrary->DoesEntryExist(pName) ? rLibrary->GetBitmap(pName) : nullptr;
        return rImage ? static_cast<float>(rImage->GetHeight()) : 0.0f;
    };
    const float tTop = -tInnerHalf;
    const float tFoot = tInnerHalf;
    KestrelColor::ClearMixer();
    glPushMatrix();
    glScalef(cxMarkerScale, cxMarkerScale, 1.0f);
    if (GetContainersTotal() > 0) RenderChestSymbol(-10.0f, tTop + tHeight("Root/Images/GUI/Navigation/Chest"));
    if (IsOneItemPresent()) RenderItemSymbol(-2.0f, tTop + tHeight("Root/Images/GUI/Navigation/Item"));
    if (IsOneWeaponPresent()) RenderWeaponSymbol(7.0f, tTop + tHeight("Root/Images/GUI/Navigation/Weapon"));
    if (IsActorWithTagPresent(Actor::cxRenderTube)) RenderTubeSymbol(tInnerHalf - 6.0f, tFoot);
    if (IsActorWithTagPresent(Actor::cxRenderMirror)) RenderMirrorSymbol(tInnerHalf - 6.0f, tFoot);
    if (IsActorWithTagPresent(Actor::cxRenderNest)) RenderNestSymbol(tInnerHalf - 6.0f, tFoot);
    if (IsActorWithTagPresent(Actor::cxRenderCoffin)) RenderCoffinSymbol(tInnerHalf - 6.0f, tFoot);
    if (IsActorWithTagPresent(Actor::cxRenderGlyph)) RenderGlyphSymbol(tInnerHalf - 6.0f, tFoot);
    glPopMatrix();
}

void VisualRoom::RenderEntities()
{
    const bool tAlwaysShow = OptionOn("Always Show Radar Indicators");
    const bool tNoItemFog = OptionOn("No Fog of War for Items");
    const bool tPlayerNear = IsPlayerPresent() || IsPlayerAdjacent();
    // The things' symbols are small and lie over the people's, which stay seen around them.
    const bool tShowThings = tPlayerNear || tAlwaysShow || tNoItemFog;

    auto tIsMarker = [](int pType) { return pType == Actor::cxRenderHuman || pType == Actor::cxRenderMonster; };
    auto tCounts = [&](const Actor* pActor) {
        if (pActor->IsObscured()) return false;
        const int tType = pActor->GetRenderFlag();
        if (tAlwaysShow) return tIsMarker(tType);
        return pActor->IsPlayerControlled() || (tPlayerNear && tIsMarker(tType));
    };
    int tCounted = 0;
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (tCounts(static_cast<const Actor*>(rEntry->rData))) tCounted++;
    if (tCounted == 0) {
        if (tShowThings) RenderSpecialIcons();
        return;
    }
    const int tRow = tCounted - 1 > cxDirections - 1 ? cxDirections - 1 : tCounted - 1;

    // Each actor in its own colour, with the room map's human or monster symbol.
    int tMarker = 0;
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry && tMarker <= tRow; rEntry = rEntry->rNext) {
        const Actor* rActor = static_cast<const Actor*>(rEntry->rData);
        if (rActor->IsObscured()) continue;
        if (!rActor->IsPlayerControlled() && !tPlayerNear && !tAlwaysShow) continue;
        const int tType = rActor->GetRenderFlag();
        if (!tIsMarker(tType)) continue;
        const DicePackage& rSpot = xDicePackages[tRow][tMarker++];
        rActor->GetLocalColor().SetAsMixer();
        glPushMatrix();
        glTranslatef(rSpot.mXOffset * cxMarkerScale, rSpot.mYOffset * cxMarkerScale, 0.0f);
        glScalef(cxSymbolScale, cxSymbolScale, 1.0f);
        if (tType == Actor::cxRenderHuman) RenderHumanSymbol(0.0f, 0.0f);
        else RenderMonsterSymbol(0.0f, 0.0f);
        glPopMatrix();
    }
    KestrelColor::ClearMixer();
    if (tShowThings) RenderSpecialIcons();
}
