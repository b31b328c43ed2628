// Base of every camera the camera manager keeps: the operations by which the
// manager and the drawing code treat 2D and 3D cameras alike.
#pragma once

class BirchCamera
{
public:
    BirchCamera() = default;
    virtual ~BirchCamera() = default;
    BirchCamera(const BirchCamera&) = delete;
    BirchCamera& operator=(const BirchCamera&) = delete;

    virtual bool Is2DCamera() { return false; }
    virtual bool Is3DCamera() { return false; }
    virtual void Clear() {}
    // Applies the camera's transformation to the model-view matrix; Unposition undoes it.
    virtual void PositionInWorld() {}
    virtual void UnpositionInWorld() {}
    // Once per logic tick for the active cameras.
    virtual void Update() {}

    // Deleter of the camera manager's registry; null does nothing.
    static void DeleteThis(void* pCamera) { delete static_cast<BirchCamera*>(pCamera); }
};
