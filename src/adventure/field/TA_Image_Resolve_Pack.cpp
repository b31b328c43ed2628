// The deferred image paths of a tile-map actor.
#include "adventure/field/TA_Image_Resolve_Pack.h"

#include "core/base/BirchLinkedList.h"

#include <cstring>

// Zeroes both path tables, so an empty first character means nothing was stored, and creates the
// list that Delete later frees.
void TA_Image_Resolve_Pack::Initialize()
{
    memset(mMovePaths, 0, sizeof(mMovePaths));
    memset(mRunPaths, 0, sizeof(mRunPaths));
    mSpecialFramePaths = new BirchLinkedList(true);
}

void TA_Image_Resolve_Pack::Delete()
{
    delete mSpecialFramePaths;
    mSpecialFramePaths = nullptr;
}
