// The room actor of the room-graph mode; takes part in turns. Today it holds its
// type, whether the player drives it, what its context menu shows of it (team,
// description, portrait, stun, combat statistics) and its script functions; the
// mode itself is built by its own work.
#pragma once
#include "world/entities/RootEntity.h"

struct lua_State;

class BirchBitmap;
class ContextMenu;

class Actor : public RootEntity
{
public:
    static constexpr int cxTypeCode = 1002;

    // The player's pending instruction for the acting actor; -1 means none.
    static int xInstruction;
    // While false, player input is not turned into instructions.
    static bool xAreControlsEnabled;
    // Examine texts end with a blank line.
    static bool xPrintPaddingLines;
    static constexpr int cxCombatStatistics = 9;

    Actor() { mType = cxTypeCode; }

    // Whether the actor is driven by the player's commands.
    bool IsPlayerControlled() const { return mIsPlayerControlled; }
    void SetPlayerControlled(bool pFlag) { mIsPlayerControlled = pFlag; }

    int GetTeam() const { return mTeam; }
    void SetTeam(int pTeam) { mTeam = pTeam; }
    const char* GetDescription() const { return mDescription; }
    void SetDescription(const char* pText);
    BirchBitmap* GetActiveImage() const { return rActiveImage; }
    void SetActiveImage(BirchBitmap* pImage) { rActiveImage = pImage; }
    bool IsStunned() const { return mTurnsToRecovery > 0; }
    int GetTurnsToRecovery() const { return mTurnsToRecovery; }
    void SetTurnsToRecovery(int pTurns) { mTurnsToRecovery = pTurns; }
    // Another entity controls this actor.
    bool IsControlled() const { return mIsControlled; }
    void SetControlled(bool pFlag) { mIsControlled = pFlag; }
    bool HasCombatStatistics() const { return mHasCombatStatistics; }
    // Health, maximum health, willpower, maximum willpower, stamina, maximum stamina, then three more.
    const int* GetCombatStatistics() const { return mCombatStatistics; }
    void SetCombatStatistic(int pSlot, int pValue);

    // Adds the options the player's actor offers on a target: "Examine" so far.
    void PopulateContextMenuBy(RootEntity* pTarget, ContextMenu* pMenu);

    ~Actor() override;

    static void HookToLuaState(lua_State* pLuaState);

protected:
    bool mIsPlayerControlled = false;
    int mTeam = 0;
    char* mDescription = nullptr;
    BirchBitmap* rActiveImage = nullptr;
    int mTurnsToRecovery = 0;
    bool mIsControlled = false;
    bool mHasCombatStatistics = false;
    int mCombatStatistics[cxCombatStatistics] = {};
};
