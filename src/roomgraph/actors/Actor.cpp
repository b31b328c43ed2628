// The room actor's identity, images, rooms and world position, hostility with the
// disguise rule, obscurers, banes and its first-person fade.
#include "roomgraph/actors/Actor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DataList.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/items/InventorySubClass.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "roomgraph/screen/ActorIconPack.h"
#include "world/entities/EntityManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

int Actor::xInstruction = Actor::cxInstructionNone;
bool Actor::xAreControlsEnabled = false;
bool Actor::xWakeUpFlag = false;
const char* Actor::xrCorrupterCheckName = nullptr;
int Actor::xBaseFleeCost = 3;
bool Actor::xAllowOneWeapon = true;
bool Actor::xAllowOneArmor = true;
bool Actor::xPrintCombatRolls = true;
bool Actor::xPrintPaddingLines = true;

namespace {
// Name-only list entries (banes, missing images) point at this one value.
int xListMarker = 0;

// Without a Global the tick reads 0 on each call, so the visibility methods below would see time
// standing still.
uint32_t CurrentTick()
{
    Global* rGlobal = Global::Shared();
    return rGlobal ? rGlobal->gLogicTicks : 0;
}
} // namespace

Actor::Actor()
{
    mType = cxTypeCode;
    ResetString(mDescription, "This Actor has no description.");
    mObscurers = new BirchLinkedList(true);
    mStats.Clear();
    mBanes = new BirchLinkedList(false);
    // The defaults go through the formatter once, as scripts' phrases never do.
    mPlayerAttackPhrase = InitializeString("You attack %%s!");
    // InitializeString formats its text, so the doubled sign leaves a single %s in the stored
    // phrase. AssembleAttackPhrase fills it later: for an attacker named Wolf this one becomes
    // "Wolf attacks you!".
    mEnemyAttackPhrase = InitializeString("%%s attacks you!");
    // This phrase has two slots, the attacker's name first and the target's second, in the order
    // AssembleAttackPhrase supplies them.
    mNeutralAttackPhrase = InitializeString("%%s attacks %%s!");
    for (int& rSlot : mInstructions) rSlot = cxInstructionNone;
    mLocalColor = KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f);
    mItems = new InventorySubClass();
    mImages = new BirchLinkedList(false);
}

Actor::~Actor()
{
    // The room lists the actors standing in it.
    if (rCurrentRoom) rCurrentRoom->UnregisterActor(this);
    rCurrentRoom = nullptr;
    delete mObscurers;
    free(mDescription);
    free(mAIScript);
    free(mOverrideScript);
    free(mWakeupScript);
    free(mPlayerAttackPhrase);
    free(mEnemyAttackPhrase);
    free(mNeutralAttackPhrase);
    delete mItems;
    delete mImages;
    // Equipped items are owned through these two pointers as well, so code that hands one on must
    // clear the pointer first or the item is deleted here.
    delete mWeapon;
    delete mArmor;
    delete mBanes;
    // The level's icon list only borrows the pack.
    if (mIconPack) {
        if (MirefellLevel* rLevel = MirefellLevel::Fetch()) rLevel->RemoveActorPack(mIconPack);
        delete mIconPack;
        mIconPack = nullptr;
    }
}

// --- Identity and appearance ------------------------------------------------------------

void Actor::SetDescription(const char* pText)
{
    // A null is ignored here, while the script setters below take it as a request to clear.
    if (pText) ResetString(mDescription, pText);
}

void Actor::SetTeam(int pTeam)
{
    // The value is clamped before it is narrowed to a byte: 300 becomes 255 and -1 becomes 0. Team
    // 0 is hostile to nobody, so a negative number makes the actor neutral.
    mTeam = static_cast<uint8_t>(pTeam < 0 ? 0 : (pTeam > 255 ? 255 : pTeam));
}

void Actor::SetRenderFlag(int pCode)
{
    // Clamping prevents a wrap when the value is narrowed to 16 bits: 65538 would otherwise turn
    // into 2, the tube code.
    mRenderFlag = static_cast<uint16_t>(pCode < 0 ? 0 : (pCode > 65535 ? 65535 : pCode));
}

void Actor::SetAIScript(const char* pPath)
{
    ResetString(mAIScript, pPath);
}

void Actor::SetWakeupScript(const char* pPath)
{
    ResetString(mWakeupScript, pPath);
}

void Actor::SetOverrideScript(const char* pPath)
{
    // The null test must come first, because strcasecmp cannot take a null pointer. Clearing by
    // the word "NULL" returns early and leaves xAreControlsEnabled as it was.
    if (pPath && !strcasecmp(pPath, "NULL")) {
        ResetString(mOverrideScript, nullptr);
        return;
    }
    ResetString(mOverrideScript, pPath);
    // The player's next turn starts over under the new control.
    if (mIsPlayerControlled) xAreControlsEnabled = false;
}

void Actor::RegisterImageS(const char* pName, const char* pPath)
{
    if (!pName || !pPath) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchBitmap* rImage = rLibrary ? rLibrary->GetBitmap(pPath) : nullptr;
    // An image that could not be fetched is still registered, so the name exists in the list but
    // yields null from GetImageRef.
    RegisterImageP(pName, rImage);
}

void Actor::RegisterImageP(const char* pName, BirchBitmap* pImage)
{
    if (!pName) return;
    // The list ignores null values, so a missing image is filed under this marker
    // and read back as null.
    mImages->AddElementAsTail(pName, pImage ? static_cast<void*>(pImage) : static_cast<void*>(&xListMarker));
}

BirchBitmap* Actor::GetImageRef(const char* pName) const
{
    if (!pName) return nullptr;
    void* rEntry = mImages->GetElementByName(pName);
    // The marker has to be recognised before the cast, or the address of an int would be handed
    // out as a bitmap.
    return rEntry == &xListMarker ? nullptr : static_cast<BirchBitmap*>(rEntry);
}

void Actor::SetActiveImageS(const char* pName)
{
    // A name filed without an image sets the active image to null, which puts GetActiveImage back
    // on the standard image of the render code.
    rActiveImage = GetImageRef(pName);
}

void Actor::SetActiveImageDL(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    rActiveImage = (rLibrary && pPath) ? rLibrary->GetBitmap(pPath) : nullptr;
}

BirchBitmap* Actor::GetActiveImage() const
{
    // A chosen image wins over the render code. Only codes 2 to 6 have a standard image, so
    // humans, monsters and unlisted codes give null here and callers must cope with that.
    if (rActiveImage) return rActiveImage;
    const char* rPath = nullptr;
    switch (mRenderFlag) {
    case cxRenderTube: rPath = "Root/Images/GUI/3DUI/GolemTube"; break;
    case cxRenderMirror: rPath = "Root/Images/GUI/3DUI/SilverMirror"; break;
    case cxRenderNest: rPath = "Root/Images/GUI/3DUI/HarpyNest"; break;
    case cxRenderGlyph: rPath = "Root/Images/GUI/3DUI/Glyph"; break;
    case cxRenderCoffin: rPath = "Root/Images/GUI/3DUI/Coffin"; break;
    default: return nullptr;
    }
    DataLibrary* rLibrary = DataLibrary::Fetch();
    return rLibrary ? rLibrary->GetBitmap(rPath) : nullptr;
}

// --- Rooms and position -----------------------------------------------------------------

void Actor::SetRoom(MirefellRoom* pRoom)
{
    MirefellRoom* rOld = rCurrentRoom;
    // The pointer changes before either room is told, so anything a room asks of this actor during
    // the calls already sees the new room. A null room just takes the actor out of the old one.
    rCurrentRoom = pRoom;
    if (rOld && rOld != pRoom) rOld->UnregisterActor(this);
    if (pRoom) pRoom->RegisterActor(this);
}

void Actor::SetRoomByName(const char* pName)
{
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    MirefellRoom* rRoom = (rLevel && pName) ? rLevel->GetRoom(pName) : nullptr;
    // An unknown name leaves the actor where it stands; only SetRoom with null removes it from its
    // room.
    if (rRoom) SetRoom(rRoom);
}

void Actor::SetWorldPosition(int pX, int pY, int pZ)
{
    mWorldX = pX;
    mWorldY = pY;
    mWorldZ = pZ;
    // The z value alone decides for all three axes. After SetWorldPosition(5, 7, -31013) the 5 and
    // 7 are stored, but the getters answer with the room's coordinates.
    mHasOwnPosition = pZ != cxNoOwnPosition;
}

int Actor::GetWorldX() const
{
    if (mHasOwnPosition) return mWorldX;
    // An actor with neither its own position nor a room reports -1000 on this axis, and likewise
    // on the other two.
    return rCurrentRoom ? rCurrentRoom->GetWorldX() : cxNoRoomPosition;
}

int Actor::GetWorldY() const
{
    if (mHasOwnPosition) return mWorldY;
    return rCurrentRoom ? rCurrentRoom->GetWorldY() : cxNoRoomPosition;
}

int Actor::GetWorldZ() const
{
    if (mHasOwnPosition) return mWorldZ;
    return rCurrentRoom ? rCurrentRoom->GetWorldZ() : cxNoRoomPosition;
}

Actor* Actor::FetchLastPlayer()
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayer = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    if (!rPlayer || !rPlayer->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<Actor*>(rPlayer);
}

Actor* Actor::FindPlayer()
{
    EntityManager* rEntities = EntityManager::Fetch();
    BirchLinkedList* rList = rEntities ? rEntities->GetEntityList() : nullptr;
    // This searches the entity list itself and returns the first player-controlled actor in list
    // order, whereas FetchLastPlayer relies on the player entity the manager remembers.
    for (BirchLinkedListEntry* rEntry = rList ? rList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        RootEntity* rEntity = static_cast<RootEntity*>(rEntry->rData);
        // The type is checked before the cast, since IsPlayerControlled may only be called on an
        // entity that really is an Actor.
        if (rEntity->GetType() == cxTypeCode && static_cast<Actor*>(rEntity)->IsPlayerControlled())
            return static_cast<Actor*>(rEntity);
    }
    return nullptr;
}

// --- Hostility, obscurers, banes --------------------------------------------------------

bool Actor::IsHostileTo(int pTeam) const
{
    // Team 0 is neutral in both directions, and this test comes before the disguise rule, so no
    // disguise entry can change it.
    if (mTeam == 0 || pTeam == 0) return false;
    // The corrupter in disguise: only a flight check of a named actor looks at it.
    DataList* rData = GetDataList();
    // The mode entry counts by its presence, not its value. All four conditions must hold,
    // otherwise the plain team comparison at the end decides.
    if (pTeam == 1 && xrCorrupterCheckName && rData && rData->FetchDataEntry("iIsCorrupterMode")) {
        char tKey[256];
        // The key joins the prefix and the checked name, so "Mara" is looked up as
        // "iDisguiseMara". Names too long for the buffer are cut off.
        snprintf(tKey, sizeof(tKey), "iDisguise%s", xrCorrupterCheckName);
        if (rData->FetchDataEntry(tKey)) {
            const float* rValue = rData->FetchDataEntryN(tKey);
            // Once the entry exists it replaces the team comparison: 0 means undisguised and
            // hostile, any other number means not hostile.
            return rValue && *rValue == 0.0f;
        }
    }
    return mTeam != pTeam;
}

bool Actor::IsHostileTo(const Actor* pActor) const
{
    // The answer is this actor's view of the other's team. The disguise rule looks at the team
    // passed in, so asking the other way round can give a different result.
    return pActor && IsHostileTo(pActor->GetTeam());
}

void Actor::AddObscurer(int pID)
{
    // Each id is kept once, however often it is added.
    if (IsObscuredBy(pID)) return;
    // The list stores a pointer, so the id needs a heap copy that outlives this call.
    int* nID = static_cast<int*>(malloc(sizeof(int)));
    if (!nID) return;
    *nID = pID;
    mObscurers->AddElementAsTail("X", nID, FreeThis);
}

void Actor::RemoveObscurer(int pID)
{
    if (pID == 0) {
        mObscurers->ClearList();
        return;
    }
    int* rID = static_cast<int*>(mObscurers->SetToHeadAndReturn());
    while (rID) {
        // rID may point at freed memory after the removal; the next line replaces it before it is
        // read again.
        if (*rID == pID) mObscurers->RemoveRandomPointerEntry();
        rID = static_cast<int*>(mObscurers->IncrementAndGetRandomPointerEntry());
    }
}

bool Actor::IsObscured() const
{
    return mObscurers->GetListSize() > 0;
}

bool Actor::IsObscuredBy(int pID) const
{
    for (BirchLinkedListEntry* rEntry = mObscurers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (*static_cast<int*>(rEntry->rData) == pID) return true;
    return false;
}

void Actor::RecheckObscurers()
{
    EntityManager* rEntities = EntityManager::Fetch();
    int* rID = static_cast<int*>(mObscurers->SetToHeadAndReturn());
    while (rID) {
        // Obscurers are held as ids, so one that has gone shows up as a failed lookup. With no
        // entity manager nothing can be confirmed and the whole list is emptied.
        if (!rEntities || !rEntities->GetEntityI(*rID)) mObscurers->RemoveRandomPointerEntry();
        rID = static_cast<int*>(mObscurers->IncrementAndGetRandomPointerEntry());
    }
}

void Actor::AddBane(const char* pName)
{
    if (pName) mBanes->AddElementAsTail(pName, &xListMarker);
}

bool Actor::HasBane(const char* pName) const
{
    if (!pName) return false;
    // Names must match exactly, including case: "Fire" is not "fire".
    for (BirchLinkedListEntry* rEntry = mBanes->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (rEntry->rName && !strcmp(rEntry->rName, pName)) return true;
    return false;
}

// --- First-person fade ------------------------------------------------------------------

void Actor::IncrementVisible()
{
    mLastVisibleTick = CurrentTick();
    mWasEverVisible = true;
    // The counter stops at 15, so an actor seen for a long time fades out in as many steps as one
    // seen just long enough.
    if (mFadeCounter < cxMaxFade) mFadeCounter++;
}

void Actor::DecrementVisible()
{
    // A sighting in the same tick blocks the decrease, provided IncrementVisible ran first. In the
    // reverse order the two steps cancel out and the fade does not grow.
    if (mLastVisibleTick == CurrentTick()) return;
    if (mFadeCounter > 0) mFadeCounter--;
}

// True during a single tick value: an actor last seen at tick 100 gives true at 101 and false from
// 102 on. The unsigned sum also holds when the tick counter wraps to 0.
bool Actor::JustBecameInvisible() const
{
    // An actor never seen has no last tick: it cannot have just left the view.
    return mWasEverVisible && CurrentTick() == static_cast<uint32_t>(mLastVisibleTick + 1);
}
