// The player controller: turns the player's keys and clicks into the pending
// instruction of the acting room actor, keeps the control locks and owns the
// player's context commands. Made by the entity manager and registered there as "Player".
#pragma once
#include "world/entities/RootEntity.h"

class BirchLinkedList;
struct lua_State;

class VuduriVovo : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1001;
    // The click start before any press.
    static constexpr int cxNoClick = -100;

    VuduriVovo();
    ~VuduriVovo() override;

    // The controller the entity manager holds, or null before the manager exists.
    static VuduriVovo* Fetch();

    // Start-up's call; the controller is complete from its constructor on.
    void Construct();

    // Context commands.
    void RegisterContextOption(const char* pPath);
    void WipeContextCommands();
    BirchLinkedList* GetContextCommandList() const { return mContextCommands; }

    // Control locks: while any is held, the controls are locked.
    void AddToLockList(const char* pName);
    void DelFromLockList(const char* pName);
    // Removes every lock whose name begins with the prefix (compared with case).
    void DelFromLockListPattern(const char* pPrefix);
    void ClearLockList();
    bool AreControlsLocked() const;
    BirchLinkedList* GetLockList() const { return mLockList; }

    int GetClickStartX() const { return mClickStartX; }
    int GetClickStartY() const { return mClickStartY; }

    // The 2D camera's target left-top corner when it centres on the player; left as given.
    void HandleCamera(float&, float&) {}
    // Every reset empties the locks and the click; a full reset also the commands.
    void Reset(const char* pResetName);

    void Render() override;
    void Update() override;

    static void HookToLuaState(lua_State* pLuaState);

private:
    BirchLinkedList* mLockList = nullptr;
    int mClickStartX = cxNoClick;
    int mClickStartY = cxNoClick;
    BirchLinkedList* mContextCommands = nullptr;
};
