// A named, prioritised button with a screen rectangle and a list of actions that
// it runs in priority order when executed. Menus derive their buttons from it.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "present/ui/INameable.h"

class BirchLinkedList;
struct VirtualButtonExecutionPack;
struct lua_State;

class BirchButton : public INameable
{
public:
    BirchButton();
    ~BirchButton() override;
    BirchButton(const BirchButton&) = delete;
    BirchButton& operator=(const BirchButton&) = delete;

    // Deleter of the menus' button lists; null does nothing.
    static void DeleteThis(void* pButton);

    const char* GetName() override { return mName; }
    void SetName(const char* pName) override;
    int GetPriority() const { return mPriority; }
    void SetPriority(int pPriority) { mPriority = pPriority; }

    const TwoDimensionReal& GetDimensions() const { return mDimensions; }
    // Moves the left-top corner, keeping the size.
    void SetPosition(float pX, float pY);
    void SetDimensions(float pLft, float pTop, float pRgt, float pBot);
    void SetDimensionsWH(float pLft, float pTop, float pWidth, float pHeight);

    // The button takes the pack; nothing for null.
    void RegisterExecPack(VirtualButtonExecutionPack* pPack);
    void RegisterLuaExecPack(int pPriority, const char* pScriptPath);
    void RegisterLuaExecPack(int pPriority, const char* pScriptPath, float pArgument);
    BirchLinkedList* GetExecPackList() const { return mExecPacks; }
    void SortPackages();
    static int CompareButtonPacks(const void* pA, const void* pB);

    // Runs every Lua pack in ascending priority; equal priorities in no fixed order.
    virtual void Execute();
    void ExecutePackage(VirtualButtonExecutionPack* pPack);
    virtual void Update(int, int) {}

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mName = nullptr;
    int mPriority = 0;
    TwoDimensionReal mDimensions;
    BirchLinkedList* mExecPacks = nullptr;
};

// The native function behind BirchButton_SetProperty; button classes of their own
// hand it the keys they do not know, with the script's arguments unchanged.
int Hook_BirchButton_SetProperty(lua_State* L);
