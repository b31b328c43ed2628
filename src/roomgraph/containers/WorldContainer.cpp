// Containers of the room-graph mode: contents, traps, opening, the opening sentence,
// the open sound and the spawning of new containers with their generated names.
#include "roomgraph/containers/WorldContainer.h"

#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/entities/EntityManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>
#include <vector>

// Keeps a box's items and trap under its own ownership until it is opened, then passes them to the
// room or the opener, or deletes a trap that vanishes. Scripts steer this through the static
// fields: SpringTrap resets the two trap verdicts, runs the trap script and reads them back, while
// SpawnContainerIn runs the generator script and picks up the name and description it left. Open
// empties the slots, so AssembleOpenString has to be called before it, or the sentence will report
// an empty box.
char* WorldContainer::xContainerNameGeneratorPath = nullptr;
char* WorldContainer::xNextContainerName = nullptr;
char* WorldContainer::xNextContainerDescription = nullptr;
bool WorldContainer::xTrapDespawn = false;
bool WorldContainer::xTrapSucceeded = false;
int WorldContainer::xOpenSoundTimer = -1;

namespace {
unsigned int CurrentTick()
{
    Global* rGlobal = Global::Shared();
    return rGlobal ? rGlobal->gLogicTicks : 0;
}

// A null path and the word "None" in any letter case both mean no script. The constructor stores
// "None", so a new box has no extra trap.
bool IsNoScript(const char* pPath)
{
    return !pPath || !strcasecmp(pPath, "None");
}
} // namespace

WorldContainer::WorldContainer()
{
    mType = cxTypeCode;
    ResetString(mName, "Unnamed Container");
    ResetString(mDescription, "Undescribed Container");
    ResetString(mExtraTrapScript, "None");
}

WorldContainer::~WorldContainer()
{
    FreeContents();
    delete mTrap;
    free(mName);
    free(mDescription);
    free(mExtraTrapScript);
}

void WorldContainer::SetName(const char* pText)
{
    // Null leaves the current name in place, so the constructor's default stays until a real text
    // arrives.
    if (pText) ResetString(mName, pText);
}

void WorldContainer::SetDescription(const char* pText)
{
    if (pText) ResetString(mDescription, pText);
}

void WorldContainer::SetExtraTrap(const char* pText)
{
    if (pText) ResetString(mExtraTrapScript, pText);
}

// --- Contents ---------------------------------------------------------------------------

void WorldContainer::FreeContents()
{
    // Empty slots hold null, which delete ignores.
    for (int i = 0; i < mContentsCount; i++) delete mContents[i];
    free(mContents);
    mContents = nullptr;
    mContentsCount = 0;
}

void WorldContainer::SetContentsSize(int pCount)
{
    FreeContents();
    if (pCount < 1) return;
    // calloc leaves every slot null. SetContents deletes whatever a slot held before, so the slots
    // must not start with stray values.
    mContents = static_cast<InventoryItem**>(calloc(static_cast<size_t>(pCount), sizeof(InventoryItem*)));
    // The count is raised only once the array exists; after a failed allocation it stays 0 and
    // every slot number is out of range.
    if (mContents) mContentsCount = pCount;
}

void WorldContainer::SetContents(int pSlot, InventoryItem* pItem)
{
    if (pSlot < 0 || pSlot >= mContentsCount) {
        delete pItem;
        return;
    }
    // Storing the same item again must stop here, or the delete below would leave the slot
    // pointing at a freed item.
    if (mContents[pSlot] == pItem) return;
    delete mContents[pSlot];
    mContents[pSlot] = pItem;
}

InventoryItem* WorldContainer::GetContents(int pSlot) const
{
    if (pSlot < 0 || pSlot >= mContentsCount) return nullptr;
    return mContents[pSlot];
}

void WorldContainer::SetTrap(InventoryItem* pItem)
{
    if (pItem == mTrap) return;
    delete mTrap;
    mTrap = pItem;
}

// --- Fade -------------------------------------------------------------------------------

void WorldContainer::IncrementVisible()
{
    // The stamp is renewed even when the counter already stands at its maximum, so a box in view
    // does not start to fade.
    mLastVisibleTick = CurrentTick();
    if (mVisibilityTimer < cxMaxVisibility) mVisibilityTimer++;
}

void WorldContainer::DecrementVisible()
{
    // A box seen on tick 40 ignores a decrement on tick 40 and loses one step on tick 41 if it was
    // not seen again by then.
    if (mLastVisibleTick == CurrentTick()) return;
    if (mVisibilityTimer > 0) mVisibilityTimer--;
}

// --- Opening ----------------------------------------------------------------------------

void WorldContainer::SpringTrap(InventoryItem* pTrap, RootObject* pActing)
{
    LuaManager* rLua = LuaManager::Fetch();
    // The type code is checked before the cast; an acting entity that is not an Actor counts as no
    // opener.
    Actor* rActor = (pActing && pActing->GetType() == Actor::cxTypeCode) ? static_cast<Actor*>(pActing) : nullptr;
    // With no script to run, nobody to run it on or no Lua, the trap lands in the room as an item.
    // Open has already made sure that rOwner is set.
    if (!pTrap->GetTrapScript() || !rActor || !rLua) {
        rOwner->RegisterItem(pTrap);
        return;
    }
    // The verdicts are shared by all boxes, so they are reset before each run. A script that
    // reports nothing means the trap worked and the item stays.
    xTrapDespawn = false;
    xTrapSucceeded = true;
    const std::string tScript(pTrap->GetTrapScript());
    rLua->PushExecPop(rActor, tScript.c_str());
    const bool tVanishes = pTrap->AutoDespawns() || xTrapDespawn;
    if (xTrapSucceeded) {
        // The name is read from the trap item, so this has to come before the delete.
        rActor->UseItemByName(pTrap->GetName());
        if (tVanishes) delete pTrap;
        else rActor->RegisterItem(pTrap);
        return;
    }
    if (tVanishes) delete pTrap;
    else rOwner->RegisterItem(pTrap);
}

void WorldContainer::Open()
{
    // A script run by this opening cannot open it a second time.
    if (mIsOpening) return;
    // Without a room the items have nowhere to go. They stay in the box and are deleted with it.
    if (!rOwner) {
        mSelfDestruct = true;
        return;
    }
    mIsOpening = true;
    // Everything leaves the container before any script runs: from here on the items
    // belong to the room or the opener.
    InventoryItem* rTrap = mTrap;
    // The destructor deletes mTrap, so the pointer is cleared before the item passes to someone
    // else.
    mTrap = nullptr;
    std::vector<InventoryItem*> tContents;
    for (int i = 0; i < mContentsCount; i++)
        if (mContents[i]) tContents.push_back(mContents[i]);
    // Only the pointer array is freed; the items live on in tContents.
    free(mContents);
    mContents = nullptr;
    mContentsCount = 0;

    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rActing = rEntities ? rEntities->GetActingEntity() : nullptr;
    // The trap goes first, so its script runs while the contents are not yet registered in the
    // room.
    if (rTrap) SpringTrap(rTrap, rActing);
    for (InventoryItem* rItem : tContents) rOwner->RegisterItem(rItem);
    if (!IsNoScript(mExtraTrapScript)) {
        // The script may set this box's extra trap script and so replace the string it was started
        // from, hence the copy.
        const std::string tScript(mExtraTrapScript);
        if (LuaManager* rLua = LuaManager::Fetch()) {
            if (rActing) rLua->PushExecPop(rActing, tScript.c_str());
            else rLua->ExecuteLuaFile(tScript.c_str());
        }
    }
    // Flagged only now, so that a script asking the room for its containers while the
    // opening runs does not make the room delete this one under it.
    mSelfDestruct = true;
    mIsOpening = false;
}

char* WorldContainer::AssembleOpenString(const char* pSubject, bool pIsPlayer) const
{
    if (!pSubject) return InitializeString("An error occurred assembling this string.");
    char tBuffer[cxSentenceLength + 1];
    if (pIsPlayer) snprintf(tBuffer, sizeof(tBuffer), "You open the %s, revealing ", mName);
    else snprintf(tBuffer, sizeof(tBuffer), "%s opens the %s, revealing ", pSubject, mName);
    std::string tText = tBuffer;

    std::vector<const InventoryItem*> tItems;
    for (int i = 0; i < mContentsCount; i++)
        if (mContents[i]) tItems.push_back(mContents[i]);
    if (tItems.empty()) tText += "nothing at all!";
    char tPiece[cxPieceLength + 1];
    for (size_t i = 0; i < tItems.size(); i++) {
        const char* rName = tItems[i]->GetName() ? tItems[i]->GetName() : "";
        // One item gives "a Sword."; three give "a Sword, a Shield, and a Potion."
        if (tItems.size() == 1) snprintf(tPiece, sizeof(tPiece), "a %s.", rName);
        else if (i + 1 < tItems.size()) snprintf(tPiece, sizeof(tPiece), "a %s, ", rName);
        else snprintf(tPiece, sizeof(tPiece), "and a %s.", rName);
        tText += tPiece;
    }
    // The sentence keeps to its 255 characters; a longer one is cut.
    if (tText.size() > static_cast<size_t>(cxSentenceLength)) tText.resize(cxSentenceLength);
    // The text goes in as an argument, so a percent sign in an item name is not read as a format.
    return InitializeString("%s", tText.c_str());
}

void WorldContainer::PlayOpenSound()
{
    // The tick is widened to a signed type so that the starting value of -1 compares as less than
    // any tick. A sound at tick 100 sets the timer to 130: ticks 100 to 129 stay silent and 130
    // plays again.
    const int64_t tTicks = CurrentTick();
    if (tTicks < xOpenSoundTimer) return;
    xOpenSoundTimer = static_cast<int>(tTicks + cxSoundGapTicks);
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("World|OpenChest");
}

// --- Spawning ---------------------------------------------------------------------------

void WorldContainer::SetNameGeneratorPath(const char* pPath)
{
    ResetString(xContainerNameGeneratorPath, pPath);
}

void WorldContainer::SetNextName(const char* pText)
{
    ResetString(xNextContainerName, pText);
}

void WorldContainer::SetNextDescription(const char* pText)
{
    ResetString(xNextContainerDescription, pText);
}

WorldContainer* WorldContainer::SpawnContainerIn(const char* pRoomName, InventoryItem* pItem)
{
    WorldContainer* nContainer = new WorldContainer();
    nContainer->SetContentsSize(1);
    // The box owns the item from here on. A null item simply leaves the slot empty.
    nContainer->SetContents(0, pItem);

    bool tNamed = false;
    if (xContainerNameGeneratorPath) {
        // The generator script can itself set a new generator path, so it runs from a copy of the
        // old one.
        const std::string tScript(xContainerNameGeneratorPath);
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tScript.c_str());
        // A pair handed over before this call counts as well, since nothing is cleared before the
        // script runs.
        if (xNextContainerName && xNextContainerDescription) {
            nContainer->SetName(xNextContainerName);
            nContainer->SetDescription(xNextContainerDescription);
            SetNextName(nullptr);
            SetNextDescription(nullptr);
            tNamed = true;
        }
    }
    // A name or description handed over alone waits for the next container.
    if (!tNamed) nContainer->SetName("Black Box");

    MirefellLevel* rLevel = MirefellLevel::Fetch();
    // The room is looked up after the naming, so a handed-over name is used up even when the room
    // does not exist.
    MirefellRoom* rRoom = (rLevel && pRoomName) ? rLevel->GetRoom(pRoomName) : nullptr;
    if (!rRoom) {
        nContainer->SetDestruct(true);
        return nContainer;
    }
    rRoom->RegisterContainer(nContainer);
    return nContainer;
}
