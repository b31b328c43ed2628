// Player controller: the room-graph mode's keys and clicks, the lock list and the
// context commands.
#include "world/player/VuduriVovo.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/MirefellLevel.h"
#include "world/entities/EntityManager.h"
#include "world/player/LuaContextOption.h"

#include <cstring>
#include <strings.h>

namespace {

// The keys of the room-graph mode in the order they are asked, and their instructions.
struct KeyInstruction
{
    const char* mControl;
    int mInstruction;
};
constexpr KeyInstruction cxKeyInstructions[] = {
    { "Enter", 0 }, { "Up", 1 }, { "Right", 2 }, { "Down", 3 }, { "Left", 4 }, { "UpLevel", 5 }, { "DnLevel", 6 },
};

} // namespace

VuduriVovo::VuduriVovo() : mLockList(new BirchLinkedList(true)), mContextCommands(new BirchLinkedList(true))
{
    mType = cxTypeCode;
    SetName("Player");
}

VuduriVovo::~VuduriVovo()
{
    delete mLockList;
    delete mContextCommands;
}

VuduriVovo* VuduriVovo::Fetch()
{
    EntityManager* rEntities = EntityManager::Fetch();
    return rEntities ? rEntities->GetPlayer() : nullptr;
}

void VuduriVovo::Construct()
{
}

void VuduriVovo::RegisterContextOption(const char* pPath)
{
    if (!pPath) return;
    auto* tOption = new LuaContextOption();
    tOption->SetControlScript(pPath);
    mContextCommands->AddElementAsTail(tOption->GetName(), tOption, LuaContextOption::DeleteOption);
}

void VuduriVovo::WipeContextCommands()
{
    mContextCommands->ClearList();
}

void VuduriVovo::AddToLockList(const char* pName)
{
    if (!pName || mLockList->GetElementByName(pName)) return;
    KEST_MEMORY_HERE();
    void* tBlock = kestmemoryalloc(1);
    if (!tBlock) return;
    mLockList->AddElementAsTail(pName, tBlock, FreeThis);
}

void VuduriVovo::DelFromLockList(const char* pName)
{
    if (!pName) return;
    mLockList->RemoveElementS(pName);
}

void VuduriVovo::DelFromLockListPattern(const char* pPrefix)
{
    if (!pPrefix) return;
    const size_t tLength = strlen(pPrefix);
    mLockList->SetRandomPointerToHead();
    while (const char* rName = mLockList->GetRandomPointerName()) {
        // A removal moves the cursor back to the entry before (none at the head), so
        // the increment reaches the entry that followed.
        if (!strncmp(rName, pPrefix, tLength)) mLockList->RemoveRandomPointerEntry();
        mLockList->IncrementRandomPointer();
    }
}

void VuduriVovo::ClearLockList()
{
    mLockList->ClearList();
}

bool VuduriVovo::AreControlsLocked() const
{
    return mLockList->GetListSize() > 0;
}

void VuduriVovo::Reset(const char* pResetName)
{
    if (!pResetName) return;
    if (!strcasecmp(pResetName, "Full Game Reset")) WipeContextCommands();
    ClearLockList();
    mClickStartX = cxNoClick;
    mClickStartY = cxNoClick;
}

void VuduriVovo::Render()
{
}

void VuduriVovo::Update()
{
    if (!Actor::xAreControlsEnabled) return;
    // The first-person level, a room-graph level too, takes its input elsewhere.
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    if (!rLevel || rLevel->GetType() != MirefellLevel::cxTypeCode) return;
    // A menu over the level had this tick's input; its keys and clicks are not moves.
    if (rLevel->DidMenuTakeInput()) {
        mClickStartX = cxNoClick;
        mClickStartY = cxNoClick;
        return;
    }
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;

    for (const KeyInstruction& rKey : cxKeyInstructions) {
        if (!rControls->IsFirstPress(rKey.mControl)) continue;
        Actor::xInstruction = rKey.mInstruction;
        return;
    }
    int tMouseX = 0;
    int tMouseY = 0;
    int tWheel = 0;
    rControls->GetMouseCoords(tMouseX, tMouseY, tWheel);
    if (rControls->IsFirstPress("MouseLft")) {
        mClickStartX = tMouseX;
        mClickStartY = tMouseY;
    } else if (rControls->IsFirstRelease("MouseLft")) {
        const int tInstruction = rLevel->EmulateClick(mClickStartX, mClickStartY, tMouseX, tMouseY);
        if (tInstruction != -1) Actor::xInstruction = tInstruction;
        else rLevel->ExplainDimmedClick(mClickStartX, mClickStartY, tMouseX, tMouseY);
    }
}

void VuduriVovo::HookToLuaState(lua_State*)
{
}
