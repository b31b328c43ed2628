// One context command of the player: a script that names the command (argument 0),
// tells whether it applies to a target (1) and carries it out (2).
#pragma once
#include "core/base/RootObject.h"

class RootEntity;
struct lua_State;

class LuaContextOption : public RootObject
{
public:
    static constexpr int cxTypeCode = 20;

    LuaContextOption();
    ~LuaContextOption() override;

    const char* GetName() const { return mName; }
    void SetName(const char* pName);
    const char* GetControlScript() const { return mControlScript; }
    // Runs the script once with argument 0 so that it can name the command.
    void SetControlScript(const char* pPath);
    bool IsLegalOnTarget(RootEntity* pCaller, RootEntity* pTarget);
    void ExecuteOnTarget(RootEntity* pCaller, RootEntity* pTarget);

    // Deleter of the player's command list. An option whose script is running (it is
    // on the active-object stack) goes through the deletion queue instead.
    static void DeleteOption(void* pOption);

    // The caller and target of the last test or execution, found again by their
    // ids: an entity deleted since then answers null instead of a stale pointer.
    static RootEntity* GetCaller();
    static RootEntity* GetTarget();

    // Set by the script of a legality test when the command applies.
    static bool xIsLegalTarget;
    // Ids of the caller and target of the last test or execution; 0 for none.
    static int xCallerID;
    static int xTargetID;

    static void HookToLuaState(lua_State* pLuaState);

private:
    // Runs the script with the option active and one numeric argument.
    void RunScript(RootEntity* pCaller, RootEntity* pTarget, double pPurpose);

    char* mName = nullptr;
    char* mControlScript = nullptr;
};
