// Rooms of the room-graph level: identity, connections, contents, queries, pulses
// and the console lines of actors leaving and entering.
#include "roomgraph/rooms/MirefellRoom.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/level/VisualLevel.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/effects/RootEffect.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/items/InventorySubClass.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "roomgraph/rooms/PathInstructions.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

// Keeps what stands, lies and acts in one room and tells the player who comes and goes.
// Connections are stored as names first and become room pointers in BuildConnectivity. Actors are
// only listed here, while items, containers and effects belong to the room. The item store carries
// a changed flag, and ReconstituteInventory, called by the methods that add, take or open
// something, turns a changed store into stacks of one name with a count. UpdatePulse and
// EffectPulse remove what has been flagged as finished.
bool MirefellRoom::xHasSetupRenderingPositions = false;
DicePackage MirefellRoom::xDicePackages[cxDirections][cxDirections] = {};
bool MirefellRoom::xHasBuiltDirectionNames = false;
char MirefellRoom::xDirectionNames[cxDirections][32] = {};
char MirefellRoom::xReverseNames[cxDirections][32] = {};

namespace {

// Three markers use row 2: two at -8 and 8 on one side and one centred opposite. Spots that a row
// does not list are zero-filled and have size 0.
void SetupDicePackages()
{
    const DicePackage cxLayouts[MirefellRoom::cxDirections][MirefellRoom::cxDirections] = {
        { { 0, 8, 16 } },
        { { -8, -8, 8 }, { 8, 8, 8 } },
        { { -8, -8, 8 }, { 8, -8, 8 }, { 0, 8, 8 } },
        { { -8, -8, 8 }, { 8, -8, 8 }, { -8, 8, 8 }, { 8, 8, 8 } },
        { { 0, -8, 6 }, { -8, -8, 6 }, { -8, 8, 6 }, { 8, -8, 6 }, { 8, 8, 6 } },
        { { -8, -8, 6 }, { -8, 0, 6 }, { -8, 8, 6 }, { 8, -8, 6 }, { 8, 0, 6 }, { 8, 8, 6 } },
    };
    memcpy(MirefellRoom::xDicePackages, cxLayouts, sizeof(cxLayouts));
    MirefellRoom::xHasSetupRenderingPositions = true;
}

// Null is a normal result here, given when there is no library or no such entry.
BirchBitmap* QuietBitmap(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return nullptr;
    // The map's arrows are optional: a miss is no fault.
    DataLibrary::QuietScope tQuiet(rLibrary);
    if (!rLibrary->DoesEntryExist(pPath)) return nullptr;
    return rLibrary->GetBitmap(pPath);
}

} // namespace

// The name, the lists and the store exist from here until the destructor, so the other methods use
// them without a null check. The arrows are borrowed from the library and not freed with the room.
MirefellRoom::MirefellRoom()
{
    mType = cxTypeCode;
    mName = InitializeString("Unnamed Room");
    // This list does not own its entries: ReleaseActors clears it and goes on using the actors.
    // Entries of the other lists are added with a deleter.
    mActors = new BirchLinkedList(false);
    mEffects = new BirchLinkedList(true);
    mItems = new InventorySubClass();
    mItemPacks = new BirchLinkedList(true);
    mContainers = new BirchLinkedList(true);
    rUpArrow = QuietBitmap("Root/Images/GUI/Map/UpArrow");
    rDnArrow = QuietBitmap("Root/Images/GUI/Map/DnArrow");
    rUpDnArrow = QuietBitmap("Root/Images/GUI/Map/UpDnArrow");
    if (!xHasSetupRenderingPositions) SetupDicePackages();
}

MirefellRoom::~MirefellRoom()
{
    // Actors go first, while the lists and the store still exist, because an actor leaving a room
    // comes off its list through UnregisterActor, which uses both.
    ReleaseActors();
    // Scripts may have this room as their active object, so the library has to drop it before the
    // memory goes.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->ForgetActiveEntity(this);
    free(mName);
    for (char*& rName : mConnectionNames) free(rName);
    delete mActors;
    delete mEffects;
    delete mItemPacks;
    delete mItems;
    delete mContainers;
    ClearPathing();
    // Only a room drawn under a GL context has compiled its connection bars.
    if (mConnectionList) glDeleteLists(mConnectionList, 1);
}

void MirefellRoom::SetupPathingNames()
{
    if (xHasBuiltDirectionNames) return;
    // Entry i of both tables belongs to the same move: whoever goes "north" (0) arrives from "the
    // south".
    const char* cxGo[cxDirections] = { "north", "east", "south", "west", "up", "down" };
    const char* cxFrom[cxDirections] = { "the south", "the west", "the north", "the east", "below", "above" };
    for (int i = 0; i < cxDirections; i++) {
        // At most 31 characters go into a zeroed row of 32, so the last byte stays 0 and ends the
        // string.
        strncpy(xDirectionNames[i], cxGo[i], 31);
        strncpy(xReverseNames[i], cxFrom[i], 31);
    }
    xHasBuiltDirectionNames = true;
}

// --- Identity and connections ----------------------------------------------------------

void MirefellRoom::SetName(const char* pName)
{
    // Null is ignored, so mName keeps holding a string; BuildConnectivity passes it to strcasecmp,
    // which cannot take null.
    if (pName) ResetString(mName, pName);
}

void MirefellRoom::SetPosition(int pX, int pY, int pZ)
{
    mMapX = static_cast<float>(pX);
    mMapY = static_cast<float>(pY);
    mMapZ = pZ;
}

// Stores the name only: rConnections does not change until BuildConnectivity runs. An index
// outside 0 to 5 is dropped silently.
void MirefellRoom::SetConnectivity(int pDirection, const char* pName)
{
    if (pDirection < 0 || pDirection >= cxDirections) return;
    ResetString(mConnectionNames[pDirection], pName);
}

const char* MirefellRoom::GetConnectionName(int pDirection) const
{
    if (pDirection < 0 || pDirection >= cxDirections) return nullptr;
    return mConnectionNames[pDirection];
}

MirefellRoom* MirefellRoom::GetConnection(int pDirection) const
{
    if (pDirection < 0 || pDirection >= cxDirections) return nullptr;
    return rConnections[pDirection];
}

// Null can mean an unknown word as well as a direction that leads nowhere. "up" and "U" both read
// slot 4.
MirefellRoom* MirefellRoom::GetConnection(const char* pWord) const
{
    if (!pWord) return nullptr;
    const char* cxLong[cxDirections] = { "North", "East", "South", "West", "Up", "Down" };
    const char* cxShort[cxDirections] = { "N", "E", "S", "W", "U", "D" };
    for (int i = 0; i < cxDirections; i++)
        if (!strcasecmp(pWord, cxLong[i]) || !strcasecmp(pWord, cxShort[i])) return rConnections[i];
    return nullptr;
}

// Links each direction to the first room in the array whose name matches, ignoring case, so with
// duplicate names the order of the array decides. A direction that is unnamed, named "None" or
// unmatched keeps the pointer it had. Only this side is linked; the way back needs the other
// room's own connection name.
void MirefellRoom::BuildConnectivity(int pCount, MirefellRoom** pRooms)
{
    if (pCount < 1 || !pRooms) return;
    for (int d = 0; d < cxDirections; d++) {
        const char* rWanted = mConnectionNames[d];
        if (!rWanted || !strcasecmp(rWanted, "None")) continue;
        for (int i = 0; i < pCount; i++) {
            MirefellRoom* rRoom = pRooms[i];
            if (!rRoom || rRoom == this || strcasecmp(rRoom->GetName(), rWanted)) continue;
            rConnections[d] = rRoom;
            DebugManager::Print(" Room %s connects to %s\n", mName, rRoom->GetName());
            break;
        }
    }
}

// --- Actors ----------------------------------------------------------------------------

void MirefellRoom::ReleaseActors()
{
    // An actor standing here must not keep a pointer to a room that is going away.
    // Leaving a room takes the actor off this list, so the list is emptied first.
    std::vector<Actor*> tActors;
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        tActors.push_back(static_cast<Actor*>(rEntry->rData));
    mActors->ClearList();
    // An actor that already counts another room as its own keeps it.
    for (Actor* rActor : tActors)
        if (rActor->GetCurrentRoom() == this) rActor->SetRoom(nullptr);
}

void MirefellRoom::RegisterActor(Actor* pActor)
{
    // A second registration is ignored, so an actor takes one slot and is counted once.
    if (!pActor || mActors->IsElementOnList(pActor)) return;
    mActors->AddElementAsTail("X", pActor);
    ReconstituteInventory();
}

void MirefellRoom::UnregisterActor(Actor* pActor)
{
    mActors->RemoveElementP(pActor);
    ReconstituteInventory();
}

int MirefellRoom::GetEntitiesPresentTotal() const
{
    return mActors->GetListSize();
}

Actor* MirefellRoom::GetEntity(int pSlot) const
{
    return static_cast<Actor*>(mActors->GetElementBySlot(pSlot));
}

// --- Items -----------------------------------------------------------------------------

void MirefellRoom::RegisterItem(InventoryItem* pItem)
{
    // The room takes the item over whatever the outcome. A refused item is deleted below, so the
    // caller must not rely on the pointer after the call.
    if (!pItem) return;
    if (mItems->RegisterItem(pItem) != InventorySubClass::cxAdded) {
        // Nothing else owns the item once the full store turns it away.
        DebugManager::ForcePrint("MirefellRoom: Error, room %s is full, item %s is deleted.\n", mName, pItem->GetName());
        delete pItem;
    }
    ReconstituteInventory();
}

bool MirefellRoom::LiberateItem(InventoryItem* pItem)
{
    if (!pItem || !mItems->IsItemInList(pItem)) return false;
    mItems->LiberateItemP(pItem);
    // The count must drop before the rebuild, because a count of 0 is how ReconstituteInventory
    // learns that the last item was taken and its picture may have to fade out. Names are unique
    // among the stacks, so the search ends at the first match.
    for (BirchLinkedListEntry* rEntry = mItemPacks->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        InventoryPack* rPack = static_cast<InventoryPack*>(rEntry->rData);
        if (rPack->rItem && !strcasecmp(rPack->rItem->GetName(), pItem->GetName())) {
            rPack->mCount--;
            break;
        }
    }
    ReconstituteInventory();
    return true;
}

int MirefellRoom::GetItemsTotal() const
{
    return mItems->GetInventorySize();
}

InventoryItem* MirefellRoom::GetItem(int pSlot) const
{
    return mItems->GetItemL(pSlot);
}

InventoryItem* MirefellRoom::GetItem(const char* pName) const
{
    return mItems->GetItemS(pName);
}

int MirefellRoom::GetCompressedInventorySize() const
{
    return mItemPacks->GetListSize();
}

InventoryPack* MirefellRoom::GetItemPack(int pSlot)
{
    // The store can also be changed through GetLocalInventory, so the stacks are brought up to
    // date before the slot is read. A later rebuild may free the returned pack, so it is not to be
    // kept.
    if (mItems->HasChanged()) ReconstituteInventory();
    return static_cast<InventoryPack*>(mItemPacks->GetElementBySlot(pSlot));
}

// Looks for consumables only: a room holding nothing but weapons answers false.
bool MirefellRoom::IsOneItemPresent() const
{
    for (int i = 0; i < mItems->GetInventorySize(); i++)
        if (mItems->GetItemL(i)->GetItemType() == InventoryItem::cxTypeConsumable) return true;
    return false;
}

bool MirefellRoom::IsOneWeaponPresent() const
{
    for (int i = 0; i < mItems->GetInventorySize(); i++)
        if (mItems->GetItemL(i)->GetItemType() == InventoryItem::cxTypeWeapon) return true;
    return false;
}

// Works in two passes: the first drops dead stacks and sets the rest to 0, the second counts each
// stored item into the stack of its name. With a first-person level, a stack of 2 whose store now
// holds 3 goes from 2 to 0 to 3. An unchanged store returns at once, so callers need not check
// first.
void MirefellRoom::ReconstituteInventory()
{
    if (!mItems->HasChanged()) return;
    VisualLevel* rVisual = VisualLevel::Fetch();
    if (rVisual) {
        // Stacks survive so that their display slot and fade stay.
        InventoryPack* rPack = static_cast<InventoryPack*>(mItemPacks->SetToHeadAndReturn());
        // The walk uses the list's own cursor, so that an entry can be removed in the middle of
        // it.
        while (rPack) {
            bool tRemove = false;
            if (!rPack->rItem) {
                tRemove = true;
            } else if (rPack->mCount <= 0) {
                tRemove = true;
                // A stack at fade 0 was not showing yet and leaves nothing to fade out. When
                // LiberateItem took the last item, that item still exists in its caller's hands,
                // so its image can be asked for.
                if (rPack->mFadeCounter > 0) {
                    ExtraEntityRenderPack* nFade = new ExtraEntityRenderPack();
                    nFade->Initialize();
                    nFade->mDisplaySlot = rPack->mDisplaySlot;
                    nFade->rImage = rPack->rItem->Get3DImageFor();
                    rVisual->RegisterExtraEntityPack(nFade);
                }
            } else if (mItems->IsItemInList(rPack->rItem)) {
                rPack->mCount = 0;
            } else {
                // The stack's sample item has left the store, though others of the name may
                // remain. Those get a fresh stack in the second pass, without a display slot and
                // with the fade back at 0.
                tRemove = true;
            }
            if (tRemove) mItemPacks->RemoveRandomPointerEntry();
            rPack = static_cast<InventoryPack*>(mItemPacks->IncrementAndGetRandomPointerEntry());
        }
    } else {
        // With no first-person level there is no slot or fade to keep, so the stacks are built
        // anew.
        mItemPacks->ClearList();
    }

    for (int i = 0; i < mItems->GetInventorySize(); i++) {
        InventoryItem* rItem = mItems->GetItemL(i);
        if (InventoryPack* rPack = static_cast<InventoryPack*>(mItemPacks->GetElementByName(rItem->GetName()))) {
            rPack->mCount++;
            continue;
        }
        KEST_MEMORY_HERE();
        // Raw memory with no constructor run, so each field is set below; it goes with FreeThis,
        // not with the DeleteThis used for effects and containers.
        InventoryPack* nPack = static_cast<InventoryPack*>(kestmemoryalloc(sizeof(InventoryPack)));
        if (!nPack) break;
        nPack->rItem = rItem;
        nPack->mCount = 1;
        nPack->mDisplaySlot = -1;
        nPack->mLastVisibleTick = 0;
        // With a first-person level the stack fades in from 0, otherwise it starts fully shown at
        // 15.
        nPack->mFadeCounter = rVisual ? 0 : 15;
        mItemPacks->AddElementAsTail(rItem->GetName(), nPack, FreeThis);
    }
    mItems->SetChanged(false);
}

// --- Containers and effects ------------------------------------------------------------

void MirefellRoom::RegisterContainer(WorldContainer* pContainer)
{
    if (!pContainer) return;
    // From here the list owns the container and destroys it on removal.
    mContainers->AddElementAsTail("X", pContainer, RootObject::DeleteThis);
    pContainer->SetOwner(this);
    ReconstituteInventory();
}

// Sets the flag to true but never back to false, so the caller has to start it at false and may
// gather other removals in it, as UpdatePulse does.
void MirefellRoom::RemoveFlaggedContainers(bool& rRemovedAny)
{
    WorldContainer* rContainer = static_cast<WorldContainer*>(mContainers->SetToHeadAndReturn());
    while (rContainer) {
        if (rContainer->IsSelfDestructing()) {
            mContainers->RemoveRandomPointerEntry();
            rRemovedAny = true;
        }
        rContainer = static_cast<WorldContainer*>(mContainers->IncrementAndGetRandomPointerEntry());
    }
}

int MirefellRoom::GetContainersTotal()
{
    bool tRemovedAny = false;
    // Flagged containers go before the count, so the total matches the slots OpenContainer can be
    // given next.
    RemoveFlaggedContainers(tRemovedAny);
    return mContainers->GetListSize();
}

// Opens the container and then destroys it. With no opener name, or no player in the room, this
// happens without console line, sound or fading chest. The container is found by slot but removed
// by pointer, since opening it may change the list.
void MirefellRoom::OpenContainer(int pSlot, const char* pOpenerName, bool pIsPlayer)
{
    WorldContainer* rContainer = static_cast<WorldContainer*>(mContainers->GetElementBySlot(pSlot));
    // One being opened further up is left to that opening, which still uses it.
    if (!rContainer || rContainer->IsOpening()) return;
    char* tSentence = rContainer->AssembleOpenString(pOpenerName, pIsPlayer);
    if (!pOpenerName || !IsPlayerPresent()) {
        rContainer->Open();
        ReconstituteInventory();
    } else {
        // The sentence goes out before Open, so that lines printed by the opening itself come
        // after it.
        MirefellLevel::AppendToConsoleStatic(tSentence);
        MirefellLevel::AppendToConsoleStatic(" ");
        rContainer->Open();
        ReconstituteInventory();
        WorldContainer::PlayOpenSound();
        VisualLevel* rVisual = VisualLevel::Fetch();
        // A container whose visibility timer is still above 0 gets no fading chest picture.
        if (rVisual && rContainer->GetVisibilityTimer() <= 0) {
            ExtraEntityRenderPack* nFade = new ExtraEntityRenderPack();
            nFade->Initialize();
            nFade->mDisplaySlot = rContainer->GetRenderSlot();
            DataLibrary* rLibrary = DataLibrary::Fetch();
            nFade->rImage = rLibrary ? rLibrary->GetBitmap("Root/Images/GUI/3DUI/TreasureChest") : nullptr;
            rVisual->RegisterExtraEntityPack(nFade);
        }
    }
    free(tSentence);
    // Comes last, because the render slot and timer are read from the container above.
    mContainers->RemoveElementP(rContainer);
}

void MirefellRoom::RegisterEffect(RootEffect* pEffect)
{
    if (!pEffect) return;
    mEffects->AddElementAsTail("X", pEffect, RootObject::DeleteThis);
    ReconstituteInventory();
}

// Compares the effect's internal name, while HasDarknessCloud goes by the display name.
bool MirefellRoom::IsEffectPresent(const char* pName) const
{
    if (!pName) return false;
    for (BirchLinkedListEntry* rEntry = mEffects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const char* rEffectName = static_cast<RootEffect*>(rEntry->rData)->GetName();
        if (rEffectName && !strcasecmp(rEffectName, pName)) return true;
    }
    return false;
}

// --- Queries ---------------------------------------------------------------------------

Actor* MirefellRoom::IsPlayerPresent() const
{
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        Actor* rActor = static_cast<Actor*>(rEntry->rData);
        if (rActor->IsPlayerControlled()) return rActor;
    }
    return nullptr;
}

// Follows only the connections leading out of this room: a player in a room with a one-way link to
// here does not count.
bool MirefellRoom::IsPlayerAdjacent() const
{
    for (MirefellRoom* rRoom : rConnections)
        if (rRoom && rRoom->IsPlayerPresent()) return true;
    return false;
}

// Stunned enemies are passed over, so a room with no others answers false.
bool MirefellRoom::HasHostileEntity(int pTeam) const
{
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        Actor* rActor = static_cast<Actor*>(rEntry->rData);
        if (rActor->IsHostileTo(pTeam) && !rActor->IsStunned()) return true;
    }
    return false;
}

bool MirefellRoom::HasDarknessCloud() const
{
    for (BirchLinkedListEntry* rEntry = mEffects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const char* rDisplay = static_cast<RootEffect*>(rEntry->rData)->GetDisplayName();
        if (rDisplay && !strcasecmp(rDisplay, "[Cloud of Darkness]")) return true;
    }
    return false;
}

bool MirefellRoom::IsActorWithTagPresent(int pCode) const
{
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (static_cast<Actor*>(rEntry->rData)->GetRenderFlag() == pCode) return true;
    return false;
}

// --- Pulses ----------------------------------------------------------------------------

void MirefellRoom::UpdatePulse()
{
    bool tRemovedAny = false;
    RemoveFlaggedContainers(tRemovedAny);
    if (mItems->PurgeMarkedItems()) tRemovedAny = true;
    if (tRemovedAny) ReconstituteInventory();
}

void MirefellRoom::EffectPulse()
{
    // Effect scripts may pulse again or create effects: the walk goes over the
    // effects present when it began, skips any that left meanwhile, and neither
    // pulses nor frees an effect whose script is still running further up.
    mPulseDepth++;
    std::vector<RootEffect*> tEffects;
    for (BirchLinkedListEntry* rEntry = mEffects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        tEffects.push_back(static_cast<RootEffect*>(rEntry->rData));
    bool tRemovedAny = false;
    for (RootEffect* rEffect : tEffects) {
        // Membership is tested by pointer before the effect is touched, since a script run earlier
        // in this loop may have had it removed and freed.
        if (!mEffects->IsElementOnList(rEffect) || rEffect->IsRunning()) continue;
        if (!rEffect->IsSelfDestructing()) rEffect->Update();
        // An effect flagged during its own Update leaves in this same pulse, and one flagged
        // earlier goes without another update. A nested pulse leaves a running effect alone, so it
        // is the outer pulse that removes it here.
        if (rEffect->IsSelfDestructing() && !rEffect->IsRunning() && mEffects->IsElementOnList(rEffect)) {
            mEffects->RemoveElementP(rEffect);
            tRemovedAny = true;
        }
    }
    // A depth and not a flag: when a nested pulse ends, 2 becomes 1 and IsPulsing stays true for
    // the outer one.
    mPulseDepth--;
    if (tRemovedAny) ReconstituteInventory();
}

// --- Movement lines --------------------------------------------------------------------

void MirefellRoom::RespondToActorExit(Actor* pActor)
{
    if (!pActor) return;
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayer = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    // Departures are told only while the player is on this room's list.
    if (!rPlayer || !mActors->IsElementOnList(rPlayer)) return;
    SetupPathingNames();
    // Instructions 1 to 6 become indexes 0 to 5: instruction 5 gives 4, "up". Instruction 0, a
    // skipped turn, gives -1 and reads "nowhere".
    const int tDirection = pActor->GetLastInstruction() - 1;
    const char* rWord = (tDirection >= 0 && tDirection < cxDirections) ? xDirectionNames[tDirection] : "nowhere";
    if (!pActor->WasLastMoveFlee()) {
        pActor->PrintByCode(9, false, pActor->GetName(), "Name2", rWord);
        return;
    }
    // With no one fled from in sight, the line names "something".
    const char* rFledFrom = "something";
    // With several hostile actors present, the first in list order is named.
    for (BirchLinkedListEntry* rEntry = mActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        Actor* rOther = static_cast<Actor*>(rEntry->rData);
        if (rOther != pActor && pActor->IsHostileTo(rOther)) {
            rFledFrom = rOther->GetName();
            break;
        }
    }
    pActor->PrintByCode(11, false, pActor->GetName(), rFledFrom, rWord);
}

void MirefellRoom::RespondToActorEntry(Actor* pActor, MirefellRoom*)
{
    if (!pActor) return;
    SetupPathingNames();
    const int tDirection = pActor->GetLastInstruction() - 1;
    // Same index as for the exit but the reverse table: an actor that went east, instruction 2,
    // comes from "the west".
    const char* rWord = (tDirection >= 0 && tDirection < cxDirections) ? xReverseNames[tDirection] : "nowhere";
    const int tCode = pActor->WasLastMoveFlee() ? 12 : 10;
    const bool tPrinted = pActor->PrintByCode(tCode, true, pActor->GetName(), mName, rWord);
    // Unlike the exit, no test for the player is made here; PrintByCode's result decides, and
    // without a printed line the list of those present is left out too.
    if (!tPrinted) return;
    EntityManager* rEntities = EntityManager::Fetch();
    if (rEntities && rEntities->GetLastPlayerEntity() == pActor) Actor::PrintEntitiesInRoom(mActors);
}
