// Containers of the room-graph mode: contents, opening and the opening sentence.
#include "roomgraph/containers/WorldContainer.h"

#include "core/base/Common.h"
#include "core/base/Global.h"
#include "present/audio/AudioManager.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int WorldContainer::xOpenSoundTimer = -1;

WorldContainer::WorldContainer()
{
    mType = cxTypeCode;
}

WorldContainer::~WorldContainer()
{
    FreeContents();
    delete mTrap;
    free(mName);
    free(mDescription);
}

void WorldContainer::SetName(const char* pText)
{
    if (pText) ResetString(mName, pText);
}

void WorldContainer::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void WorldContainer::FreeContents()
{
    for (int i = 0; i < mContentsCount; i++) delete mContents[i];
    free(mContents);
    mContents = nullptr;
    mContentsCount = 0;
}

void WorldContainer::SetContentsSize(int pCount)
{
    FreeContents();
    if (pCount < 1) return;
    mContents = static_cast<InventoryItem**>(calloc(static_cast<size_t>(pCount), sizeof(InventoryItem*)));
    if (mContents) mContentsCount = pCount;
}

void WorldContainer::SetContents(int pSlot, InventoryItem* pItem)
{
    if (pSlot < 0 || pSlot >= mContentsCount) {
        delete pItem;
        return;
    }
    delete mContents[pSlot];
    mContents[pSlot] = pItem;
}

void WorldContainer::IncrementVisible()
{
    mLastVisibleTick = static_cast<int>(Global::Shared()->gLogicTicks);
    if (mVisibilityTimer < cxMaxVisibility) mVisibilityTimer++;
}

void WorldContainer::DecrementVisible()
{
    if (mLastVisibleTick == static_cast<int>(Global::Shared()->gLogicTicks)) return;
    if (mVisibilityTimer > 0) mVisibilityTimer--;
}

void WorldContainer::Open()
{
    mSelfDestruct = true;
    if (!rOwner) return;
    // Traps and the extra trap script arrive with the mode's own work.
    for (int i = 0; i < mContentsCount; i++) {
        rOwner->RegisterItem(mContents[i]);
        mContents[i] = nullptr;
    }
    free(mContents);
    mContents = nullptr;
    mContentsCount = 0;
}

char* WorldContainer::AssembleOpenString(const char* pSubject, bool pIsPlayer) const
{
    if (!pSubject) return InitializeString("An error occurred assembling this string.");
    char tBuffer[256];
    if (pIsPlayer) snprintf(tBuffer, sizeof(tBuffer), "You open the %s, revealing ", GetName());
    else snprintf(tBuffer, sizeof(tBuffer), "%s opens the %s, revealing ", pSubject, GetName());
    std::string tText = tBuffer;

    std::vector<const InventoryItem*> tItems;
    for (int i = 0; i < mContentsCount; i++)
        if (mContents[i]) tItems.push_back(mContents[i]);
    if (tItems.empty()) tText += "nothing at all!";
    char tPiece[128];
    for (size_t i = 0; i < tItems.size(); i++) {
        if (tItems.size() == 1) snprintf(tPiece, sizeof(tPiece), "a %s.", tItems[i]->GetName());
        else if (i + 1 < tItems.size()) snprintf(tPiece, sizeof(tPiece), "a %s, ", tItems[i]->GetName());
        else snprintf(tPiece, sizeof(tPiece), "and a %s.", tItems[i]->GetName());
        tText += tPiece;
    }
    // The sentence keeps to 255 characters, as the console line it becomes.
    if (tText.size() > 255) tText.resize(255);
    return InitializeString("%s", tText.c_str());
}

void WorldContainer::PlayOpenSound()
{
    const int64_t tTicks = Global::Shared()->gLogicTicks;
    if (tTicks < xOpenSoundTimer) return;
    xOpenSoundTimer = static_cast<int>(tTicks + cxSoundGapTicks);
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("World|OpenChest");
}

void WorldContainer::SetTrap(InventoryItem* pItem)
{
    if (pItem == mTrap) return;
    delete mTrap;
    mTrap = pItem;
}

WorldContainer* WorldContainer::SpawnContainerIn(const char* pRoomName, InventoryItem* pItem)
{
    WorldContainer* nContainer = new WorldContainer();
    nContainer->SetContentsSize(1);
    nContainer->SetContents(0, pItem);
    nContainer->SetName("Black Box");
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    MirefellRoom* rRoom = rLevel ? rLevel->GetRoom(pRoomName) : nullptr;
    if (!rRoom) {
        nContainer->SetDestruct(true);
        return nContainer;
    }
    rRoom->RegisterContainer(nContainer);
    return nContainer;
}
