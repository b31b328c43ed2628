// Storage of the program-wide record.
#include "core/Global.h"

Global* Global::Shared()
{
    static Global xRecord{};
    return &xRecord;
}
