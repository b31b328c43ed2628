// Context commands: one script, three purposes told apart by its argument.
#include "world/player/LuaContextOption.h"

#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "world/entities/EntityManager.h"
#include "world/entities/RootEntity.h"

#include <cstdlib>
#include <string>

// Runs a command's script with one number that picks the purpose, and gets the answer back through
// static fields. A legality test clears the flag, stores both ids, runs the script with 1 and
// reads the flag; execution stores the ids and runs it with 2, reading nothing back. The statics
// are shared by all options, so a test or execution started from inside a running script replaces
// the outer one's ids.
bool LuaContextOption::xIsLegalTarget = false;
int LuaContextOption::xCallerID = 0;
int LuaContextOption::xTargetID = 0;

namespace {

RootEntity* EntityByID(int pID)
{
    EntityManager* rEntities = EntityManager::Fetch();
    // Id 0 stands for no entity and is answered without a lookup.
    return rEntities && pID != 0 ? rEntities->GetEntityI(pID) : nullptr;
}

} // namespace

LuaContextOption::LuaContextOption()
{
    mType = cxTypeCode;
    ResetString(mName, "Unnamed Option");
}

LuaContextOption::~LuaContextOption()
{
    free(mName);
    free(mControlScript);
}

void LuaContextOption::DeleteOption(void* pOption)
{
    auto* rOption = static_cast<LuaContextOption*>(pOption);
    if (!rOption) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary && rLibrary->IsOnActiveStack(rOption)) {
        MemoryManager::AddGarbage(rOption, RootObject::DeleteThis);
        return;
    }
    delete rOption;
}

void LuaContextOption::SetName(const char* pName)
{
    if (!pName) return;
    ResetString(mName, pName);
}

void LuaContextOption::SetControlScript(const char* pPath)
{
    ResetString(mControlScript, pPath);
    if (!mControlScript) return;
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    // The local copy keeps the path valid for the whole call, even if mControlScript is replaced
    // or freed meanwhile.
    const std::string tPath(mControlScript);
    rLua->PushExecPop(this, tPath.c_str(), 1, "N", 0.0);
}

void LuaContextOption::RunScript(RootEntity* pCaller, RootEntity* pTarget, double pPurpose)
{
    // Both entities are used unchecked here; the two callers have already ruled out null.
    xCallerID = pCaller->GetID();
    xTargetID = pTarget->GetID();
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    const std::string tPath(mControlScript);
    rLua->PushExecPop(this, tPath.c_str(), 1, "N", pPurpose);
}

bool LuaContextOption::IsLegalOnTarget(RootEntity* pCaller, RootEntity* pTarget)
{
    // Cleared ahead of the guards, so the flag never keeps an earlier test's answer, and a script
    // that marks nothing means no.
    xIsLegalTarget = false;
    if (!mControlScript || !pCaller || !pTarget) return false;
    RunScript(pCaller, pTarget, 1.0);
    return xIsLegalTarget;
}

void LuaContextOption::ExecuteOnTarget(RootEntity* pCaller, RootEntity* pTarget)
{
    if (!mControlScript || !pCaller || !pTarget) return;
    RunScript(pCaller, pTarget, 2.0);
}

RootEntity* LuaContextOption::GetCaller()
{
    return EntityByID(xCallerID);
}

RootEntity* LuaContextOption::GetTarget()
{
    return EntityByID(xTargetID);
}
