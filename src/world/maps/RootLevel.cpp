// The level base: a name and the do-nothing defaults of every level operation.
#include "world/maps/RootLevel.h"

#include "core/base/Common.h"

#include <cstdlib>

RootLevel::RootLevel()
{
    mType = cxTypeCode;
    ResetString(mName, "Unnamed Level");
}

RootLevel::~RootLevel()
{
    free(mName);
}

void RootLevel::AddToRenderList(BirchLinkedList* /*pList*/)
{
}

void RootLevel::Render()
{
}

bool RootLevel::GetClipAt(float /*pX*/, float /*pY*/, float /*pZ*/)
{
    return false;
}

void RootLevel::SetName(const char* pName)
{
    ResetString(mName, pName);
}

void RootLevel::Update()
{
}
