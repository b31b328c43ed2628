// The entity base: its name, depth, data list and the do-nothing defaults.
#include "world/entities/RootEntity.h"

#include "core/base/Common.h"
#include "core/base/DataList.h"

#include <cstdlib>

bool RootEntity::xDestructPending = false;

RootEntity::RootEntity()
    : mDataList(new DataList())
{
    mType = cxTypeCode;
    ResetString(mName, "Unnamed Entity");
    // Scripts must define a name before they may set it.
    mDataList->SetStrictFlag(true);
}

RootEntity::~RootEntity()
{
    free(mName);
    delete mDataList;
}

bool RootEntity::HasHandledTurn()
{
    return true;
}

void RootEntity::RespondToSelfDestruct()
{
}

void RootEntity::Update()
{
}

void RootEntity::PostUpdate()
{
}

void RootEntity::HandleTurnUpdate()
{
}

void RootEntity::HandleEndOfTurn()
{
}

void RootEntity::SetName(const char* pName)
{
    ResetString(mName, pName);
}
