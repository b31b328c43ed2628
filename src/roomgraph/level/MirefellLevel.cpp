// Room-graph level: construction, the room set, item placement, effect pulses, the
// key wait, menu scripts, system lines and underlays.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/options/OptionsManager.h"
#include "core/script/LuaManager.h"
#include "menus/context/ContextMenu.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/ConsoleString.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "world/maps/MapManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Builds and tears down the room-graph level and keeps the state its panes read. Rooms wait on a
// construction list after RegisterRoom until FinalizeRooms moves them into a plain array; lookup
// by name or slot, item placement and effect pulses work on that array alone. Menu scripts, the
// key-wait script, the portrait name and the system lines are strings replaced through ResetString
// and freed by the destructor. Counts and pointers are reset together whenever an array is freed,
// so an empty level needs no special case.
bool MirefellLevel::xNextLineHasBreak = false;
bool MirefellLevel::xActorIconsMove = false;
int MirefellLevel::xActorMoveTicks = 15;
bool MirefellLevel::xAnimateDamage = false;
bool MirefellLevel::xShow2DUnderlays = false;
bool MirefellLevel::xUseSmallConsoleFont = true;
bool MirefellLevel::xDisableDynamicFog = false;
// Shared by all levels and written again by each constructor from the Map Zoom option.
float MirefellLevel::xMapZoom = 1.0f;

namespace {

// Entry i is loaded into rImages[i], so reordering this table changes which picture each index
// draws.
const char* const cxImagePaths[MirefellLevel::cxImageCount] = {
    "Root/Images/GUI/Navigation/NavBase",    "Root/Images/GUI/Navigation/North",
    "Root/Images/GUI/Navigation/East",       "Root/Images/GUI/Navigation/South",
    "Root/Images/GUI/Navigation/West",       "Root/Images/GUI/Navigation/Up",
    "Root/Images/GUI/Navigation/Down",       "Root/Images/GUI/Navigation/Skip",
    "Root/Images/GUI/EntitiesUI/ScrollBtnDn", "Root/Images/GUI/Background/MenuBG",
    "Root/Images/GUI/General/HideConsole",   "Root/Images/GUI/General/ShowConsole",
};

// The room array is freed through the deletion queue when a room's effect walk is
// still running: a script inside that walk may be what rebuilt the rooms.
void DeleteRoom(MirefellRoom* pRoom)
{
    if (!pRoom) return;
    // Runs on both paths, so the actors are let go at once even when the room itself waits in the
    // deletion queue.
    pRoom->ReleaseActors();
    if (pRoom->IsPulsing()) MemoryManager::AddGarbage(pRoom, RootObject::DeleteThis);
    else delete pRoom;
}

} // namespace

MirefellLevel::MirefellLevel()
{
    mType = cxTypeCode;
    SetName("Unnamed MirefellLevel");
    mRoomConstructionList = new BirchLinkedList(true);
    mConsoleLines = new BirchLinkedList(true);
    mContextMenu = new ContextMenu();
    mStackedInventory = new BirchLinkedList(true);
    mCorrupterMenu = new CorrupterMenu();
    // The packs belong to their actors; AddActorToList enters them with DontDeleteThis, so
    // deleting this list leaves them alone.
    mActorIcons = new BirchLinkedList(false);
    mDamageQueue = new BirchLinkedList(true);

    DataLibrary* rLibrary = DataLibrary::Fetch();
    bool tAllFound = rLibrary != nullptr;
    if (rLibrary) {
        // The scope lasts to the end of this block and so covers the font lookups as well as the
        // images.
        DataLibrary::QuietScope tQuiet(rLibrary);
        for (int i = 0; i < cxImageCount; i++) {
            // A missing image leaves null in its slot and clears tAllFound, but the loop goes on
            // so that the remaining images still load.
            rImages[i] = rLibrary->DoesEntryExist(cxImagePaths[i]) ? rLibrary->GetBitmap(cxImagePaths[i]) : nullptr;
            if (!rImages[i]) tAllFound = false;
        }
        if (rLibrary->FontAliasExists("Classic Level Main")) rMainFont = rLibrary->GetFont("Classic Level Main");
        if (rLibrary->FontAliasExists("Classic Level Small")) rSmallFont = rLibrary->GetFont("Classic Level Small");
    }
    rConsoleFont = xUseSmallConsoleFont ? rSmallFont : rMainFont;
    // Both fonts are required, including the one the console does not use.
    mAssetsReady = tAllFound && rMainFont && rSmallFont && rConsoleFont;
    SetupButtons();
    // Has to follow the font lookups, because the line height and the two menu buttons are
    // measured with rSmallFont.
    SetupUIConstants();

    // Without the option the map is drawn at its natural size.
    OptionsManager* rOptions = OptionsManager::Fetch();
    const float tZoom = rOptions ? rOptions->GetOptionF("Map Zoom") : 100.0f;
    // The option is a percentage: 150 gives a factor of 1.5. A value that is not finite, or is
    // exactly -700, falls back to 1.0.
    xMapZoom = (std::isfinite(tZoom) && tZoom != -700.0f) ? tZoom / 100.0f : 1.0f;
}

MirefellLevel::~MirefellLevel()
{
    // FinalizeRooms takes rooms off this list as it fills the array, so the list now holds only
    // rooms still pending and no room is freed by both this line and the next.
    delete mRoomConstructionList;
    ClearRoomArray();
    free(mActivePortraitName);
    delete mConsoleLines;
    FreeSystemLines();
    delete mContextMenu;
    free(mKeypressScript);
    free(mSelfMenuScript);
    free(mSystemMenuScript);
    free(mMagicScript);
    delete mCorrupterMenu;
    delete mStackedInventory;
    delete mActorIcons;
    delete mDamageQueue;
    FreeUnderlays();
}

// Also accepts the base class code, so a caller asking for a RootLevel gets a yes from this level.
bool MirefellLevel::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == RootLevel::cxTypeCode;
}

MirefellLevel* MirefellLevel::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    RootLevel* rLevel = rMaps ? rMaps->GetActiveLevel() : nullptr;
    // The static_cast below is valid only after this check; an active level of another kind gives
    // null.
    if (!rLevel || !rLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<MirefellLevel*>(rLevel);
}

void MirefellLevel::SetupUIConstants()
{
    // The layout does not depend on the assets; only the button sizes measure text.
    mTextColor = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    mHighlightColor = KestrelColor::MapRGBAF(1.0f, 0.5f, 0.9f, 1.0f);
    mBorderColor = KestrelColor::MapRGBAI(192, 192, 192, 255);
    mFillColor = KestrelColor::MapRGBAI(0, 0, 0, 192);
    mTextScale = 1.0f;
    // Without the small font the measures are zero: both buttons get no width and a height of 5,
    // and mLineHeight becomes 0.
    const float tSmallHeight = rSmallFont ? static_cast<float>(rSmallFont->GetTextHeight()) : 0.0f;
    const float tSystemWidth = rSmallFont ? static_cast<float>(rSmallFont->GetTextWidth(">Open System Menu<")) : 0.0f;
    const float tCorrupterWidth = rSmallFont ? static_cast<float>(rSmallFont->GetTextWidth(">Open Corrupter Menu<")) : 0.0f;
    mSystemButton.SetWH(0.0f, 0.0f, tSystemWidth * 1.0f, tSmallHeight * 1.0f + 5.0f);
    // Placed directly under the system button, so that one must be set first. With a text height
    // of 12 the system button is 17 high and this one starts at y 17.
    mCorrupterButton.SetWH(0.0f, mSystemButton.mBot, tCorrupterWidth * 1.0f, tSmallHeight * 1.0f + 5.0f);
    mLineHeight = tSmallHeight * mTextScale;
    mCharacterIndent = 3.0f;
    // The panes divide a canvas of 1366 by 768. The right column starts at x 966 and is 400 wide,
    // with the character pane 600 high above an entities pane of 168. The console fills the lower
    // left, 966 by 400 from y 368.
    mCharacterX = 1366.0f - 400.0f;
    mCharacterY = 0.0f;
    mCharacterW = 400.0f;
    mCharacterH = 600.0f;
    mEntitiesIndent = 3.0f;
    mEntitiesX = 1366.0f - 400.0f;
    mEntitiesY = mCharacterY + 600.0f;
    mEntitiesW = 400.0f;
    mEntitiesH = 768.0f - 600.0f;
    mConsoleIndent = 3.0f;
    mConsoleX = 0.0f;
    mConsoleY = 768.0f - 400.0f;
    mConsoleW = 1366.0f - 400.0f;
    mConsoleH = 400.0f;
    mInventoryLineCount = 0;
}

// --- Rooms -----------------------------------------------------------------------------

void MirefellLevel::RegisterRoom(MirefellRoom* pRoom)
{
    if (!pRoom) return;
    // The list name is the same for each room, since GetRoom later compares the room's own name.
    // The deleter is there for rooms still pending when the list is destroyed.
    mRoomConstructionList->AddElementAsTail("X", pRoom, RootObject::DeleteThis);
}

int MirefellLevel::GetPendingRoomCount() const
{
    return mRoomConstructionList->GetListSize();
}

MirefellRoom* MirefellLevel::GetRoomBySlot(int pSlot) const
{
    // Before the first FinalizeRooms the count is 0, so each slot is refused here and the null
    // array is not read.
    if (pSlot < 0 || pSlot >= mRoomCount) return nullptr;
    return mRooms[pSlot];
}

void MirefellLevel::ClearRoomArray()
{
    for (int i = 0; i < mRoomCount; i++) DeleteRoom(mRooms[i]);
    free(mRooms);
    // Pointer and count are reset together, so a repeated call does nothing and an EffectPulse
    // loop still running finds an empty set instead of freed rooms.
    mRooms = nullptr;
    mRoomCount = 0;
}

void MirefellLevel::FinalizeRooms()
{
    const int tCount = mRoomConstructionList->GetListSize();
    if (tCount < 1) return;
    KEST_MEMORY_HERE();
    MirefellRoom** tRooms = static_cast<MirefellRoom**>(kestmemoryalloc(sizeof(MirefellRoom*) * static_cast<size_t>(tCount)));
    // Without the new array the current rooms and the registered ones both stay.
    if (!tRooms) return;
    // The new set replaces the old one rather than extending it. This waits until the allocation
    // has succeeded, so a failure costs no rooms.
    ClearRoomArray();
    for (int i = 0; i < tCount; i++) {
        // Taking the head each time keeps registration order: the first room registered gets slot
        // 0. Liberating an entry passes the room from the list to the array, which frees it from
        // then on.
        mRoomConstructionList->SetRandomPointerToHead();
        tRooms[i] = static_cast<MirefellRoom*>(mRoomConstructionList->LiberateRandomPointerEntry());
    }
    mRooms = tRooms;
    mRoomCount = tCount;

    DebugManager::PushPrint(false, "Finalizing %i rooms.\n", mRoomCount);
    for (int i = 0; i < mRoomCount; i++) mRooms[i]->BuildConnectivity(mRoomCount, mRooms);
    // A separate loop, because a path can run through other rooms: each room must be connected
    // before the first path table is built.
    for (int i = 0; i < mRoomCount; i++) mRooms[i]->BuildPathing(mRoomCount, mRooms);
    DebugManager::PopPrint("Finished rooms.\n");
}

// Case is ignored, and among rooms with the same name the one in the lowest slot wins.
MirefellRoom* MirefellLevel::GetRoom(const char* pName) const
{
    if (!pName) return nullptr;
    for (int i = 0; i < mRoomCount; i++)
        if (!strcasecmp(mRooms[i]->GetName(), pName)) return mRooms[i];
    return nullptr;
}

// Ownership of the item passes in with the call. Each path either registers it with a room or
// deletes it, so the caller must not delete it or count on it still existing.
void MirefellLevel::SpawnItemIn(InventoryItem* pItem, const char* pPlace)
{
    if (!pItem) return;
    if (!pPlace) {
        delete pItem;
        return;
    }
    // The reserved inventory places hand the item to no one yet, so it must not be
    // left without an owner.
    if (!strcmp(pPlace, "PLAYERINV") || !strcmp(pPlace, "CHARINV|")) {
        // The message reads the item's name and so has to come before the delete.
        DebugManager::ForcePrint("SpawnItemIn: Item %s placed in %s has no owner there and is deleted.\n", pItem->GetName(),
                                 pPlace);
        delete pItem;
        return;
    }
    // Room names match in any case, while the reserved places above must match exactly.
    if (MirefellRoom* rRoom = GetRoom(pPlace)) {
        rRoom->RegisterItem(pItem);
        return;
    }
    DebugManager::ForcePrint("SpawnItemIn: Error, no room %s\n", pPlace);
    delete pItem;
}

// If the script of slot 2 rebuilds the rooms, the loop goes on with slot 3 of the new array. The
// old room is still pulsing at that moment, which is why DeleteRoom queues it instead of deleting
// it.
void MirefellLevel::EffectPulse()
{
    // The array is read afresh each step: an effect script may rebuild the rooms.
    for (int i = 0; i < mRoomCount; i++) mRooms[i]->EffectPulse();
}

// --- Turn flow and key wait ------------------------------------------------------------

bool MirefellLevel::IsBlockingTurnChange() const
{
    // The key wait is not part of this answer; callers ask for it through IsWaitingOnKeypress.
    return mIsDamageAnimating;
}

void MirefellLevel::WaitOnKeypress()
{
    mConsoleWaitsForKey = true;
    // Drops the script of an earlier wait, so that a plain pause does not inherit it.
    free(mKeypressScript);
    mKeypressScript = nullptr;
}

void MirefellLevel::WaitOnKeypress(const char* pScript, int pArgument)
{
    mConsoleWaitsForKey = true;
    // Waits do not queue: a second call before the key is pressed replaces the script and argument
    // of the first.
    ResetString(mKeypressScript, pScript);
    mKeypressArgument = pArgument;
}

void MirefellLevel::HandleNewTurn()
{
    RebuildFogInfo();
}

// --- Menus and system lines ------------------------------------------------------------

void MirefellLevel::SetSelfMenuScript(const char* pPath)
{
    ResetString(mSelfMenuScript, pPath);
}

void MirefellLevel::SetSystemMenuScript(const char* pPath)
{
    ResetString(mSystemMenuScript, pPath);
}

void MirefellLevel::SetMagicScript(const char* pPath)
{
    ResetString(mMagicScript, pPath);
}

void MirefellLevel::FreeSystemLines()
{
    // Lines that were never set are null, which free accepts.
    for (int i = 0; i < mSystemLineCount; i++) free(mSystemLines[i]);
    free(mSystemLines);
    mSystemLines = nullptr;
    mSystemLineCount = 0;
}

void MirefellLevel::SetTotalSystemLines(int pCount)
{
    // Asking for the current count keeps the texts. Another accepted count drops them all: going
    // from 3 lines to 4 leaves four unset lines.
    if (pCount == mSystemLineCount) return;
    if (pCount > cxMaxSystemLines) {
        DebugManager::ForcePrint("MirefellLevel: Error, %i system lines asked for, at most %i allowed.\n", pCount,
                                 cxMaxSystemLines);
        return;
    }
    FreeSystemLines();
    // Zero and negative counts just clear the lines. Returning here also keeps a negative number
    // from turning into a huge size in the cast below.
    if (pCount < 1) return;
    // A count from a script must not ask for more than memory can give.
    void* tBlock = calloc(static_cast<size_t>(pCount), sizeof(char*));
    // The old lines are already gone at this point, so a failed allocation leaves a valid, empty
    // set.
    if (!tBlock) {
        DebugManager::ForcePrint("MirefellLevel: Error, cannot allocate %i system lines.\n", pCount);
        return;
    }
    // The zeroed slots are null pointers, which GetSystemLine returns until SetSystemLine fills
    // them.
    mSystemLines = static_cast<char**>(tBlock);
    mSystemLineCount = pCount;
}

void MirefellLevel::SetSystemLine(int pIndex, const char* pText)
{
    // Lines exist only after SetTotalSystemLines; a text for an index outside that count is
    // dropped silently.
    if (pIndex < 0 || pIndex >= mSystemLineCount) return;
    ResetString(mSystemLines[pIndex], pText);
}

const char* MirefellLevel::GetSystemLine(int pIndex) const
{
    // Null therefore means either an index out of range or a line without text yet.
    if (pIndex < 0 || pIndex >= mSystemLineCount) return nullptr;
    return mSystemLines[pIndex];
}

void MirefellLevel::PushSelfMenu()
{
    if (!mSelfMenuScript) {
        DebugManager::ForcePrint("Error: No script for self-menu population.\n");
        return;
    }
    FlexMenu* nMenu = new FlexMenu();
    // The script fills the menu before it goes on the stack. Once pushed, the menu is in the map
    // manager's hands; without a manager it is deleted here.
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->PushExecPop(nMenu, mSelfMenuScript);
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->PushMenuStack(nMenu);
    else delete nMenu;
}

void MirefellLevel::SetActivePortraitName(const char* pName)
{
    ResetString(mActivePortraitName, pName);
}

// --- Underlays -------------------------------------------------------------------------

void MirefellLevel::FreeUnderlays()
{
    // The four arrays run in parallel, one entry per underlay. Only the arrays are freed, not the
    // bitmaps the last one points to.
    free(mUnderlayFloors);
    free(mUnderlayX);
    free(mUnderlayY);
    free(mUnderlayImages);
    mUnderlayFloors = nullptr;
    mUnderlayX = nullptr;
    mUnderlayY = nullptr;
    mUnderlayImages = nullptr;
    mUnderlayCount = 0;
}
