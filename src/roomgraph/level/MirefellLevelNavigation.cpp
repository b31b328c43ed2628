// The room-graph map's navigation pad: seven buttons that light up while the player
// may move that way, the click the player controller turns into an instruction, the
// line that answers a click on a dimmed direction, and the line that says how to walk
// when a room of the map is clicked.
#include "roomgraph/level/MirefellLevel.h"

#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <cmath>
#include <cstdio>

namespace {

// Slot order: up, down, north, east, south, west, skip. The images are those of
// the level's interface list, whose slots 1 to 7 are north .. skip. Up and down sit
// in the corners beside east, 4 pixels clear of every other 32-pixel square.
struct ButtonLayout
{
    int mCode;
    float mX;
    float mY;
    int mImageSlot;
    int mConnection;
};
const ButtonLayout cxLayout[MirefellLevel::cxNavigationButtons] = {
    { 5, 132.0f, 232.0f, 5, MirefellRoom::cxUp },    { 6, 132.0f, 304.0f, 6, MirefellRoom::cxDown },
    { 1, 96.0f, 228.0f, 1, MirefellRoom::cxNorth },  { 2, 136.0f, 268.0f, 2, MirefellRoom::cxEast },
    { 3, 96.0f, 308.0f, 3, MirefellRoom::cxSouth },  { 4, 56.0f, 268.0f, 4, MirefellRoom::cxWest },
    { 0, 96.0f, 268.0f, 7, -1 },
};

} // namespace

void MirefellLevel::SetupButtons()
{
    for (int i = 0; i < cxNavigationButtons; i++)
        mButtons[i].Set(cxLayout[i].mCode, cxLayout[i].mX, cxLayout[i].mY, rImages[cxLayout[i].mImageSlot]);
    mButtonsSetUp = true;
}

void MirefellLevel::RecheckDisabledCases()
{
    for (ButtonStruct& rButton : mButtons) rButton.mIsDisabled = true;
    const bool tMenuWasVisible = mIsContextMenuVisible;
    mIsContextMenuVisible = false;

    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) return;
    RootEntity* rPlayer = rEntities->GetLastPlayerEntity();
    if (!rPlayer || rEntities->GetActingEntity() != rPlayer) return;
    mButtons[6].mIsDisabled = false;
    mIsContextMenuVisible = tMenuWasVisible;
    if (!rPlayer->IsOfType(Actor::cxTypeCode)) return;
    MirefellRoom* rRoom = static_cast<Actor*>(rPlayer)->GetCurrentRoom();
    if (!rRoom) return;
    for (int i = 0; i < cxNavigationButtons; i++) {
        if (cxLayout[i].mConnection < 0) continue;
        mButtons[i].mIsDisabled = rRoom->GetConnection(cxLayout[i].mConnection) == nullptr;
    }
}

void MirefellLevel::RenderNavigation()
{
    BirchBitmap* rBackdrop = rImages[0];
    if (!rBackdrop) return;
    rBackdrop->Draw(57.0f, 229.0f);
    for (const ButtonStruct& rButton : mButtons) {
        if (!rButton.rImage) continue;
        const float tBright = rButton.mFade / 16.0f * 0.75f + 0.25f;
        KestrelColor::MapRGBAF(tBright, tBright, tBright, 1.0f).SetAsMixer();
        rButton.rImage->Draw(rButton.mX, rButton.mY);
    }
    KestrelColor::ClearMixer();
}

int MirefellLevel::EmulateClick(int pX0, int pY0, int pX1, int pY1) const
{
    if (mCorrupterMenu->IsVisible()) return -1;
    for (const ButtonStruct& rButton : mButtons) {
        if (rButton.mIsDisabled) continue;
        if (rButton.Contains(static_cast<float>(pX0), static_cast<float>(pY0)) &&
            rButton.Contains(static_cast<float>(pX1), static_cast<float>(pY1))) {
            return rButton.mCode;
        }
    }
    // A press and release on one room of the map next to the player's walks there as
    // the pad's lit arrow toward it does.
    const int tSlot = MapStepToward(static_cast<float>(pX0), static_cast<float>(pY0));
    if (tSlot >= 0 && tSlot == MapStepToward(static_cast<float>(pX1), static_cast<float>(pY1)) &&
        MapRoomAt(static_cast<float>(pX0), static_cast<float>(pY0)) == MapRoomAt(static_cast<float>(pX1), static_cast<float>(pY1))) {
        return mButtons[tSlot].mCode;
    }
    return -1;
}

MirefellRoom* MirefellLevel::MapRoomAt(float pX, float pY) const
{
    if (mCorrupterMenu->IsVisible() || pY >= mConsoleY || pX >= mCharacterX) return nullptr;
    // The pad stands on the map and answers its own clicks.
    if (pX >= cxLayout[5].mX && pX <= cxLayout[3].mX + 32.0f && pY >= cxLayout[2].mY && pY <= cxLayout[4].mY + 32.0f) return nullptr;
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayerEntity = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    if (!rPlayerEntity || !rPlayerEntity->IsOfType(Actor::cxTypeCode)) return nullptr;
    MirefellRoom* rHere = static_cast<Actor*>(rPlayerEntity)->GetRoom();
    if (!rHere) return nullptr;

    float tOffsetX = 0.0f, tOffsetY = 0.0f, tZoom = 1.0f;
    GetMapPlacement(tOffsetX, tOffsetY, tZoom);
    const float tHalf = 0.5f * MirefellRoom::cSquareOuter * tZoom;
    for (int i = 0; i < mRoomCount; i++) {
        MirefellRoom* rRoom = mRooms[i];
        if (rRoom->GetWorldZ() != rHere->GetWorldZ()) continue;
        const float tCentreX = tOffsetX + tZoom * (100.0f * static_cast<float>(rRoom->GetWorldX()) + 50.0f);
        const float tCentreY = tOffsetY + tZoom * (100.0f * static_cast<float>(rRoom->GetWorldY()) + 50.0f);
        if (std::fabs(pX - tCentreX) <= tHalf && std::fabs(pY - tCentreY) <= tHalf) return rRoom;
    }
    return nullptr;
}

int MirefellLevel::MapStepToward(float pX, float pY) const
{
    MirefellRoom* rRoom = MapRoomAt(pX, pY);
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayerEntity = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    if (!rRoom || !rPlayerEntity || !rPlayerEntity->IsOfType(Actor::cxTypeCode)) return -1;
    MirefellRoom* rHere = static_cast<Actor*>(rPlayerEntity)->GetRoom();
    for (int i = 0; i < cxNavigationButtons; i++) {
        const int tWay = cxLayout[i].mConnection;
        if (tWay < 0 || mButtons[i].mIsDisabled || rHere->GetConnection(tWay) != rRoom) continue;
        return i;
    }
    return -1;
}

int MirefellLevel::GetNavigationFade(int pSlot) const
{
    if (pSlot < 0 || pSlot >= cxNavigationButtons) return 0;
    return mButtons[pSlot].mFade;
}

void MirefellLevel::ExplainDimmedClick(int pX0, int pY0, int pX1, int pY1) const
{
    if (mCorrupterMenu->IsVisible()) return;
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayer = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    // Outside the player's turn every button is dimmed, and the turn passes by itself.
    if (!rPlayer || rEntities->GetActingEntity() != rPlayer || !rPlayer->IsOfType(Actor::cxTypeCode)) return;
    for (int i = 0; i < cxNavigationButtons; i++) {
        const ButtonStruct& rButton = mButtons[i];
        if (!rButton.mIsDisabled || cxLayout[i].mConnection < 0) continue;
        if (rButton.Contains(static_cast<float>(pX0), static_cast<float>(pY0)) &&
            rButton.Contains(static_cast<float>(pX1), static_cast<float>(pY1))) {
            static_cast<Actor*>(rPlayer)->AppendNoExitToConsole(cxLayout[i].mConnection);
            return;
        }
    }
}

void MirefellLevel::ExplainMapClick(float pX, float pY)
{
    MirefellRoom* rClicked = MapRoomAt(pX, pY);
    if (!rClicked) return;
    // A room the pad could walk to now is walked to when the click is let go.
    if (MapStepToward(pX, pY) >= 0) return;
    MirefellRoom* rHere = static_cast<Actor*>(EntityManager::Fetch()->GetLastPlayerEntity())->GetRoom();

    const char* const cxWays[] = { "north", "east", "south", "west" };
    const char* const cxKeys[] = { "Up", "Right", "Down", "Left" };
    const char* rName = rClicked->GetName() ? rClicked->GetName() : "that room";
    char tLine[256];
    if (rClicked == rHere) {
        snprintf(tLine, sizeof(tLine), "You are in %s. Walk with the pad's arrows beside the map or the arrow keys.", rName);
    } else {
        snprintf(tLine, sizeof(tLine), "%s is not next to you: walk one room at a time with the pad's arrows beside the map or the arrow keys.", rName);
        for (int d = 0; d < 4; d++) {
            if (rHere->GetConnection(d) != rClicked) continue;
            snprintf(tLine, sizeof(tLine), "To walk to %s, press the pad's %s arrow beside the map or the %s key.", rName, cxWays[d], cxKeys[d]);
            break;
        }
    }
    // An entry of its own, spaced from the next as every other entry of the log.
    AppendToConsole(tLine);
    if (Actor::xPrintPaddingLines) AppendToConsole(" ");
}
