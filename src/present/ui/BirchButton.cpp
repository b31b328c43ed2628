// Button base: name, rectangle and the execution packs run on Execute.
#include "present/ui/BirchButton.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/RootObject.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "present/ui/VirtualButtonExecutionPack.h"

#include <cstdlib>

BirchButton::BirchButton()
{
    mName = InitializeString("%s", "Unnamed Button");
    mDimensions.Set(0.0f, 0.0f, 1.0f, 1.0f);
    mExecPacks = new BirchLinkedList(true);
}

BirchButton::~BirchButton()
{
    free(mName);
    delete mExecPacks;
}

void BirchButton::DeleteThis(void* pButton)
{
    BirchButton* rButton = static_cast<BirchButton*>(pButton);
    if (!rButton) return;
    // A button that scripts can reach (a flexible button is also a root object) may
    // still be the active object: a menu cleared twice in one tick drops the buttons
    // registered in between, the last of them usually still active.
    const RootObject* rObject = dynamic_cast<const RootObject*>(rButton);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rObject && rLibrary) rLibrary->ForgetActiveEntity(rObject);
    delete rButton;
}

void BirchButton::SetName(const char* pName)
{
    if (!pName) return;
    char* tName = InitializeString("%s", pName);
    if (!tName) return;
    free(mName);
    mName = tName;
}

void BirchButton::SetPosition(float pX, float pY)
{
    mDimensions.SetPosition(pX, pY);
}

void BirchButton::SetDimensions(float pLft, float pTop, float pRgt, float pBot)
{
    mDimensions.Set(pLft, pTop, pRgt, pBot);
}

void BirchButton::SetDimensionsWH(float pLft, float pTop, float pWidth, float pHeight)
{
    mDimensions.SetWH(pLft, pTop, pWidth, pHeight);
}

void BirchButton::RegisterExecPack(VirtualButtonExecutionPack* pPack)
{
    if (!pPack) return;
    mExecPacks->AddElementAsTail("X", pPack, VirtualButtonExecutionPack::DeleteThis);
}

void BirchButton::RegisterLuaExecPack(int pPriority, const char* pScriptPath)
{
    RegisterLuaExecPack(pPriority, pScriptPath, 0.0f);
}

void BirchButton::RegisterLuaExecPack(int pPriority, const char* pScriptPath, float pArgument)
{
    if (!pScriptPath) return;
    KEST_MEMORY_HERE();
    VirtualButtonExecutionPack* tPack =
        static_cast<VirtualButtonExecutionPack*>(kestmemoryalloc(sizeof(VirtualButtonExecutionPack)));
    if (!tPack) return;
    tPack->Initialize();
    tPack->mPriority = pPriority;
    tPack->mIsLuaExec = true;
    tPack->mScriptPath = InitializeString("%s", pScriptPath);
    tPack->mArgument = pArgument;
    RegisterExecPack(tPack);
}

void BirchButton::SortPackages()
{
    mExecPacks->SortListUsing(CompareButtonPacks);
}

int BirchButton::CompareButtonPacks(const void* pA, const void* pB)
{
    // The list sort hands over pointers to its entries.
    const BirchLinkedListEntry* rEntryA = *static_cast<BirchLinkedListEntry* const*>(pA);
    const BirchLinkedListEntry* rEntryB = *static_cast<BirchLinkedListEntry* const*>(pB);
    const VirtualButtonExecutionPack* rPackA = static_cast<const VirtualButtonExecutionPack*>(rEntryA->rData);
    const VirtualButtonExecutionPack* rPackB = static_cast<const VirtualButtonExecutionPack*>(rEntryB->rData);
    return rPackA->mPriority - rPackB->mPriority;
}

void BirchButton::Execute()
{
    SortPackages();
    // The next entry is taken before each script runs: a script may add packs.
    BirchLinkedListEntry* rEntry = mExecPacks->SetToHeadAndReturn() ? mExecPacks->GetRandomPointerWholeEntry() : nullptr;
    while (rEntry) {
        BirchLinkedListEntry* rNext = rEntry->rNext;
        ExecutePackage(static_cast<VirtualButtonExecutionPack*>(rEntry->rData));
        rEntry = rNext;
    }
}

void BirchButton::ExecutePackage(VirtualButtonExecutionPack* pPack)
{
    if (!pPack || !pPack->mIsLuaExec || !pPack->mScriptPath) return;
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    rLua->ExecuteLuaFile(pPack->mScriptPath, 1, "N", static_cast<double>(pPack->mArgument));
}
