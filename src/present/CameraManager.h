// The 2D and 3D cameras the world draws through. Held in the global record.
#pragma once

struct lua_State;

class CameraManager
{
public:
    CameraManager();
    virtual ~CameraManager();

    static CameraManager* Fetch();

    void Update();

    static void HookToLuaState(lua_State* pLuaState);
};
