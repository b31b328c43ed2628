// Camera manager: the registry, the two active cameras and the default cameras
// that always exist.
#include "present/cameras/CameraManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "present/cameras/BirchCamera3D.h"

#include <cstring>

namespace {

// PreserveCameraActivity looks these names up by exact spelling and camera kind, and registers a
// new camera for a name it cannot find.
constexpr const char* cxDefault2D = "Default2D";
constexpr const char* cxDefault3D = "Default3D";

} // namespace

CameraManager::CameraManager()
{
    // The list has to exist before PreserveCameraActivity runs, because that call searches it and
    // adds both defaults to it.
    mCameraList = new BirchLinkedList(true);
    mCameraList->SetCaseSensitivity(true);
    PreserveCameraActivity();
}

// The active pointers only borrow cameras that the list holds, so they are cleared before the list
// goes.
CameraManager::~CameraManager()
{
    rActiveCamera2D = nullptr;
    rActiveCamera3D = nullptr;
    delete mCameraList;
}

CameraManager* CameraManager::Fetch()
{
    return Global::Shared()->gCameraManager;
}

BirchCamera2D* CameraManager::FetchActiveCamera2D()
{
    const CameraManager* rManager = Fetch();
    return rManager ? rManager->rActiveCamera2D : nullptr;
}

BirchCamera3D* CameraManager::FetchActiveCamera3D()
{
    const CameraManager* rManager = Fetch();
    return rManager ? rManager->rActiveCamera3D : nullptr;
}

// The name is checked before the camera is allocated: RegisterCamera turns a null name away
// without taking the camera, which would then have no owner.
void CameraManager::CreateCamera(const char* pName)
{
    if (!pName) return;
    RegisterCamera(pName, new BirchCamera2D());
}

// When either argument is null nothing is registered and the camera stays with the caller.
void CameraManager::RegisterCamera(const char* pName, BirchCamera* pCamera)
{
    if (!pName || !pCamera) return;
    mCameraList->AddElementAsTail(pName, pCamera, BirchCamera::DeleteThis);
}

// Each kind has its own slot, so switching to a 2D camera leaves the active 3D one alone. An
// unknown name keeps both cameras and sets mSwitchMissed; a null name returns before the flag is
// touched.
void CameraManager::SwitchCamera(const char* pName)
{
    if (!pName) return;
    BirchCamera* rCamera = static_cast<BirchCamera*>(mCameraList->GetElementByName(pName));
    mSwitchMissed = (rCamera == nullptr);
    if (!rCamera) return;
    if (rCamera->Is2DCamera()) rActiveCamera2D = static_cast<BirchCamera2D*>(rCamera);
    if (rCamera->Is3DCamera()) rActiveCamera3D = static_cast<BirchCamera3D*>(rCamera);
}

void CameraManager::RemoveCamera(const char* pName)
{
    if (!pName) return;
    BirchCamera* rCamera = static_cast<BirchCamera*>(mCameraList->GetElementByName(pName));
    if (!rCamera) return;
    // The slots must let go of the camera before the list drops it. PreserveCameraActivity then
    // fills an emptied slot, and replaces a default if that was the one removed.
    if (rActiveCamera2D == rCamera) rActiveCamera2D = nullptr;
    if (rActiveCamera3D == rCamera) rActiveCamera3D = nullptr;
    // By pointer: another camera may carry the same name.
    mCameraList->RemoveElementP(rCamera);
    PreserveCameraActivity();
}

void CameraManager::PreserveCameraActivity()
{
    // A script may register a camera of the other kind under a default's name; only a
    // camera of the right kind counts as that default.
    BirchCamera* rDefault2D = FindCameraOfKind(cxDefault2D, true);
    if (!rDefault2D) {
        BirchCamera2D* tCamera = new BirchCamera2D();
        RegisterCamera(cxDefault2D, tCamera);
        // A newly made default becomes active at once, even when another 2D camera held the slot;
        // an existing default only fills an empty slot.
        rActiveCamera2D = tCamera;
    } else if (!rActiveCamera2D) {
        // Drawing never goes without a camera: the registered default takes over.
        rActiveCamera2D = static_cast<BirchCamera2D*>(rDefault2D);
    }

    BirchCamera* rDefault3D = FindCameraOfKind(cxDefault3D, false);
    if (!rDefault3D) {
        BirchCamera3D* tCamera = new BirchCamera3D();
        RegisterCamera(cxDefault3D, tCamera);
        rActiveCamera3D = tCamera;
    } else if (!rActiveCamera3D) {
        rActiveCamera3D = static_cast<BirchCamera3D*>(rDefault3D);
    }
}

// Walks from the head, so among equal names the earliest entry of the right kind wins. Entries
// without a name or camera are passed over.
BirchCamera* CameraManager::FindCameraOfKind(const char* pName, bool p2D) const
{
    for (BirchLinkedListEntry* rEntry = mCameraList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!rEntry->rName || strcmp(rEntry->rName, pName)) continue;
        BirchCamera* rCamera = static_cast<BirchCamera*>(rEntry->rData);
        if (rCamera && (p2D ? rCamera->Is2DCamera() : rCamera->Is3DCamera())) return rCamera;
    }
    return nullptr;
}

// With the list empty PreserveCameraActivity finds neither default, so it builds both anew and
// makes them active.
void CameraManager::ClearList()
{
    rActiveCamera2D = nullptr;
    rActiveCamera3D = nullptr;
    mCameraList->ClearList();
    PreserveCameraActivity();
}

void CameraManager::Reset(const char*)
{
    ClearList();
}

void CameraManager::Update()
{
    // Only the two active cameras advance; the other registered ones stand still until switched
    // to.
    if (rActiveCamera2D) rActiveCamera2D->Update();
    if (rActiveCamera3D) rActiveCamera3D->Update();
}

BirchCamera* CameraManager::GetCamera(int pSlot) const
{
    return static_cast<BirchCamera*>(mCameraList->GetElementBySlot(pSlot));
}

BirchCamera* CameraManager::GetCamera(const char* pName) const
{
    return pName ? static_cast<BirchCamera*>(mCameraList->GetElementByName(pName)) : nullptr;
}

int CameraManager::GetCameraCount() const
{
    return mCameraList->GetListSize();
}
