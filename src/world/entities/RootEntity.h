// Base of every world object that acts each tick (the player controller, room and
// tile-map actors, effects): a name, a drawing depth, a strict data list for its
// scripts and the flag by which it asks the entity manager to destroy it.
#pragma once
#include "core/base/IRenderable.h"

class DataList;
struct lua_State;

class RootEntity : public IRenderable
{
public:
    static constexpr int cxTypeCode = 1000;
    // Every entity class has a type code in this range (effects are the last).
    static constexpr int cxLastEntityType = 1100;
    static bool IsEntityType(int pType) { return pType >= cxTypeCode && pType <= cxLastEntityType; }

    RootEntity();
    ~RootEntity() override;

    float GetDepth() override { return mDepth; }
    void SetDepth(float pDepth) override { mDepth = pDepth; }

    // Turn operations of the turn system; the base has always finished its turn.
    virtual bool HasHandledTurn();
    // Called once by the entity manager just before it removes a destructing entity.
    virtual void RespondToSelfDestruct();
    virtual void Update();
    virtual void PostUpdate();
    virtual void HandleTurnUpdate();
    virtual void HandleEndOfTurn();

    const char* GetName() const { return mName; }
    void SetName(const char* pName);
    DataList* GetDataList() const { return mDataList; }

    bool IsSelfDestructing() const { return mSelfDestruct; }
    void SetSelfDestruct(bool pFlag)
    {
        mSelfDestruct = pFlag;
        if (pFlag) xDestructPending = true;
    }

    // Set whenever an entity asks to be destroyed; the entity manager looks for such
    // entities only while it is set, and clears it when it has removed them.
    static bool xDestructPending;

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mName = nullptr;
    float mDepth = 0.0f;
    DataList* mDataList = nullptr;
    bool mSelfDestruct = false;
};
