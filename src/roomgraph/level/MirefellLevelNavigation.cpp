// The room-graph map's navigation pad: seven buttons that light up while the player
// may move that way, the click the player controller turns into an instruction, and
// the line that answers a click on a dimmed direction.
#include "roomgraph/level/MirefellLevel.h"

#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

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
