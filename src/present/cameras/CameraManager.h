// Owner of every camera: a named registry with one active 2D camera, which 2D
// drawing and the Camera_ functions use, and one active 3D camera, which the
// first-person view uses. Held in the global record.
#pragma once
#include "core/base/IResettable.h"

class BirchCamera;
class BirchCamera2D;
class BirchCamera3D;
class BirchLinkedList;
struct lua_State;

class CameraManager : public IResettable
{
public:
    CameraManager();
    ~CameraManager() override;
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    static CameraManager* Fetch();
    // The manager's active cameras; null only while there is no manager.
    static BirchCamera2D* FetchActiveCamera2D();
    static BirchCamera3D* FetchActiveCamera3D();
    BirchCamera2D* GetActiveCamera2D() const { return rActiveCamera2D; }
    BirchCamera3D* GetActiveCamera3D() const { return rActiveCamera3D; }

    // A new 2D camera under the name, not made active.
    void CreateCamera(const char* pName);
    // The registry takes the camera.
    void RegisterCamera(const char* pName, BirchCamera* pCamera);
    void SwitchCamera(const char* pName);
    bool HasSwitchMissed() const { return mSwitchMissed; }
    void RemoveCamera(const char* pName);
    // Makes sure "Default2D" and "Default3D" exist and that a camera of each kind is active.
    void PreserveCameraActivity();
    void ClearList();

    // "Full Game Reset": back to two fresh default cameras.
    void Reset(const char* pResetName) override;
    void Update();
    void UpdatePaused(unsigned char) {}

    BirchCamera* GetCamera(int pSlot) const;
    BirchCamera* GetCamera(const char* pName) const;
    int GetCameraCount() const;

    static void HookToLuaState(lua_State* pLuaState);

private:
    // The first camera of that exact name that is a 2D (or else a 3D) camera; null when none.
    BirchCamera* FindCameraOfKind(const char* pName, bool p2D) const;

    BirchLinkedList* mCameraList = nullptr;
    BirchCamera2D* rActiveCamera2D = nullptr;
    BirchCamera3D* rActiveCamera3D = nullptr;
    bool mSwitchMissed = false;
};
