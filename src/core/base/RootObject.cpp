// Root object model: type codes and unique ids.
#include "core/base/RootObject.h"

#include "core/base/Global.h"

RootObject::RootObject()
    : mUniqueID(Global::GetNextID())
{
}

bool RootObject::IsOfType(int pCode)
{
    if (mType == 0) return false;
    return pCode == mType;
}

void RootObject::DeleteThis(void* pObject)
{
    delete static_cast<RootObject*>(pObject);
}
