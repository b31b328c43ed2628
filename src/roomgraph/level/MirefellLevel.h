// The room-graph level: console pane, room map and turn-taking actors. Today it holds
// what the turn system, the player controller and the context menu ask of it: the
// console's lines and wait for a key, the character pane's portrait and the
// navigation buttons; the mode itself is built by its own work.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "world/maps/RootLevel.h"

#include <string>
#include <vector>

class BirchBitmap;
struct lua_State;

class MirefellLevel : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2001;
    static constexpr int cxNavigationButtons = 7;
    static constexpr float cxNavigationButtonSize = 32.0f;

    MirefellLevel();

    bool IsOfType(int pCode) override;

    // The active room-graph level (also its first-person subclass), or null.
    static MirefellLevel* Fetch();
    // Appends a line to the console pane of the active room-graph level; nothing without one.
    static void AppendToConsoleStatic(const char* pText);
    void AppendToConsole(const char* pText);
    int GetConsoleLineCount() const { return static_cast<int>(mConsoleLines.size()); }
    const char* GetConsoleLine(int pLine) const;

    // The portrait shown in the character pane, and its name.
    void SetActivePortrait(BirchBitmap* pImage) { rActivePortrait = pImage; }
    BirchBitmap* GetActivePortrait() const { return rActivePortrait; }
    void SetActivePortraitName(const char* pName) { mActivePortraitName = pName ? pName : ""; }
    const char* GetActivePortraitName() const { return mActivePortraitName.c_str(); }

    // What the turn system asks of the level.
    bool IsWaitingOnKeypress() const { return mConsoleWaitsForKey; }
    // No damage pop-ups play yet.
    bool IsBlockingTurnChange() const { return false; }
    // The level's own work when a new turn begins.
    virtual void HandleNewTurn() {}

    // The instruction of the enabled navigation button holding both the press and
    // the release point; -1 when none does or while the corrupter menu is open.
    int EmulateClick(int pX0, int pY0, int pX1, int pY1) const;

    // The level's console starts its next line after a break.
    static bool xNextLineHasBreak;

    // Bound to "ActorsAnimateMove", "ActorsAnimateMoveTicks", "ShowDamageAnimations",
    // "Show2DUnderlays", "UseSmallConsoleFont" and "DisableDynamicFog".
    static bool xActorIconsMove;
    static int xActorMoveTicks;
    static bool xAnimateDamage;
    static bool xShow2DUnderlays;
    static bool xUseSmallConsoleFont;
    static bool xDisableDynamicFog;

    static void HookToLuaState(lua_State* pLuaState);

protected:
    bool mConsoleWaitsForKey = false;
    std::vector<std::string> mConsoleLines;
    BirchBitmap* rActivePortrait = nullptr;
    std::string mActivePortraitName;
    bool mIsCorrupterMenuOpen = false;
    // Laid out by the level's interface; none is enabled until then.
    TwoDimensionReal mNavigationButtons[cxNavigationButtons];
    bool mNavigationEnabled[cxNavigationButtons] = {false, false, false, false, false, false, false};
};
