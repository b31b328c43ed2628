// Entries of the locality tree.
#include "textadv/level/LocalityCategory.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <cstdlib>

// Sets up and frees tree entries held in malloc-style memory: Initialize must run before any other
// use, and DeleteThis releases the name, the child list and the action before the record itself.
void LocalityCategory::Initialize()
{
    mName = nullptr;
    ResetString(mName, "Unnamed");
    mIsOpen = false;
    rIcon = nullptr;
    rIconSecond = nullptr;
    mChildren = nullptr;
    mAction = nullptr;
    mPriority = 0;
}

void LocalityCategory::DeleteThis(void* pCategory)
{
    if (!pCategory) return;
    LocalityCategory* rCategory = static_cast<LocalityCategory*>(pCategory);
    free(rCategory->mName);
    delete rCategory->mChildren;
    free(rCategory->mAction);
    free(rCategory);
}
