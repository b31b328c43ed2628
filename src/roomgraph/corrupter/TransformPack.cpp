// Transformations: the record, running it and the class-wide list.
#include "roomgraph/corrupter/TransformPack.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"

#include <cstdlib>

BirchLinkedList* TransformPack::xTransformationList = nullptr;

TransformPack::TransformPack()
{
    // The name stays null until SetName is called, so readers of GetName must expect null.
    mType = cxTypeCode;
}

TransformPack::~TransformPack()
{
    free(mName);
    free(mScript);
    free(mDescription);
}

void TransformPack::SetName(const char* pName)
{
    ResetString(mName, pName);
}

void TransformPack::SetScript(const char* pPath)
{
    ResetString(mScript, pPath);
}

void TransformPack::SetDescription(const char* pText)
{
    ResetString(mDescription, pText);
}

void TransformPack::SetDisplayImageS(const char* pPath)
{
    // Dropped first, so a missing library, a null path or an unknown entry leaves no image instead
    // of the previous one.
    rDisplayImage = nullptr;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return;
    // Lasts to the end of the function and so covers both the existence test and the fetch.
    DataLibrary::QuietScope tQuiet(rLibrary);
    if (rLibrary->DoesEntryExist(pPath)) rDisplayImage = rLibrary->GetBitmap(pPath);
}

void TransformPack::Execute()
{
    if (!mScript) return;
    // The "1" is the number of script arguments and "N" marks the one that follows as a number.
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->PushExecPop(this, mScript, 1, "N", 1.0);
}

BirchLinkedList* TransformPack::GetTransformationList()
{
    if (!xTransformationList) xTransformationList = new BirchLinkedList(true);
    return xTransformationList;
}

TransformPack* TransformPack::GetTransformationBySlot(int pSlot)
{
    // Only looks; an absent list is not created for it.
    if (!xTransformationList || pSlot < 0) return nullptr;
    return static_cast<TransformPack*>(xTransformationList->GetElementBySlot(pSlot));
}

void TransformPack::ClearTransformationList()
{
    if (!xTransformationList) return;
    while (xTransformationList->GetListSize() > 0) {
        BirchLinkedListEntry* rEntry = xTransformationList->GetHeadEntry();
        void* rTransformation = rEntry->rData;
        // Ownership passes from the entry to the garbage queue. Without this, DeleteHead would
        // destroy the transformation, perhaps while its own script is still running, and the queue
        // would then receive a dead pointer.
        rEntry->rDeletionFunc = DontDeleteThis;
        xTransformationList->DeleteHead();
        MemoryManager::AddGarbage(rTransformation, RootObject::DeleteThis);
    }
}
