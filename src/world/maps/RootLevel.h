// Base of every play mode's level: the one level the map manager holds active.
#pragma once
#include "core/base/IRenderable.h"

class BirchLinkedList;

class RootLevel : public IRenderable
{
public:
    static constexpr int cxTypeCode = 2000;

    RootLevel();
    ~RootLevel() override;

    // A level that is to be drawn overrides this and adds itself and its parts.
    void AddToRenderList(BirchLinkedList* pList) override;
    void Render() override;
    // Whether the world point is blocked; nothing blocks in the base.
    virtual bool GetClipAt(float pX, float pY, float pZ);
    virtual void SetName(const char* pName);
    virtual void Update();

    const char* GetName() const { return mName; }

private:
    char* mName = nullptr;
};
