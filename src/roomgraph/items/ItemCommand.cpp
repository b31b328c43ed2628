// Item command records: made, copied and freed with the tracked allocator.
#include "roomgraph/items/ItemCommand.h"

#include "core/base/Common.h"

#include <cstdlib>

// Sets up, copies and frees command records that live in raw memory without constructors, so
// Initialize must run before a field is read or freed, and only once per record.
void ItemCommand::Initialize()
{
    mName = InitializeString("Unnamed Command");
    mIsScript = false;
    mScriptPath = nullptr;
}

void ItemCommand::InitializeToScript(const char* pName, const char* pScript)
{
    Initialize();
    // With either half missing, the record stays a valid unnamed command without a script.
    if (!pName || !pScript) return;
    ResetString(mName, pName);
    mIsScript = true;
    ResetString(mScriptPath, pScript);
}

ItemCommand* ItemCommand::Clone() const
{
    KEST_MEMORY_HERE();
    ItemCommand* nCommand = static_cast<ItemCommand*>(kestmemoryalloc(sizeof(ItemCommand)));
    if (!nCommand) return nullptr;
    nCommand->mName = InitializeString("%s", mName ? mName : "");
    nCommand->mIsScript = mIsScript;
    // A null path becomes an empty string in the copy.
    nCommand->mScriptPath = InitializeString("%s", mScriptPath ? mScriptPath : "");
    return nCommand;
}

void ItemCommand::DeleteThis(void* pCommand)
{
    ItemCommand* rCommand = static_cast<ItemCommand*>(pCommand);
    if (!rCommand) return;
    free(rCommand->mName);
    free(rCommand->mScriptPath);
    free(rCommand);
}
