// Storage of the program-wide record.
#include "core/base/Global.h"

Global* Global::Shared()
{
    static Global xRecord{};
    return &xRecord;
}

int Global::GetNextID()
{
    static int xLastID = 0;
    return ++xLastID;
}
