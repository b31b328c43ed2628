// The 2D and 3D cameras the world draws through. Held in the global record.
#pragma once
#include "core/base/IResettable.h"

struct lua_State;

class CameraManager : public IResettable
{
public:
    CameraManager();
    ~CameraManager() override;

    static CameraManager* Fetch();

    void Update();
    // "Full Game Reset" re-creates the default cameras.
    void Reset(const char* pResetName) override;

    static void HookToLuaState(lua_State* pLuaState);
};
