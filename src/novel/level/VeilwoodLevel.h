// The level a visual-novel story plays in: the scene background with its
// cross-fade, offset, shake, colour inversion and rolling double image, the
// cutscene manager and dialogue engine ticked once a tick, the play time, the
// exit and settings buttons, the checkpoint that saves record, and the
// fast-forward of a loaded game to its saved checkpoint.
#pragma once
#include "core/math/TwoDimensionReal.h"
#include "world/maps/RootLevel.h"

#include <cstdint>

class BirchBitmap;
class BirchLinkedList;
struct lua_State;

class VeilwoodLevel : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2014;
    static constexpr int cxFadeInTicks = 45;
    static constexpr int cxCrossFadeTicks = 45;
    static constexpr int cxShakeTicks = 15;

    // Set while a loaded save replays its script up to the save's checkpoint.
    static bool xIsRunningToCheckpoint;
    // The save file of the game being played; null until the first new game or load.
    static char* xActiveGamePath;
    // Play time of the visual-novel mode, in ticks.
    static int32_t xPlayTime;
    // Low-resolution mode: images are loaded at half size, so portraits halve
    // their texture coordinates. Nothing sets it.
    static bool xIsLowResMode;

    VeilwoodLevel();
    ~VeilwoodLevel() override;

    bool IsOfType(int pCode) override;

    // The active visual-novel level, else a stand-by level made once and kept,
    // which is never drawn.
    static VeilwoodLevel* Fetch();

    // --- Frame ---------------------------------------------------------------------
    void AddToRenderList(BirchLinkedList* pList) override;
    void Update() override;
    void Render() override;
    // The background pass: previous and current pictures cross-faded, inverted on request.
    void RenderBackground(bool pInvert);
    // The corner button under the mouse, lit up while the settings overlay is closed.
    void RenderCornerHover();

    // --- Starting a story ----------------------------------------------------------
    // A new game saved to the path: a new level takes over the map manager, the play
    // time starts at 0 and the story's launch script runs.
    static void StartNewGame(const char* pSavePath);
    // A load: a new level takes over, the launch script runs under the fast-forward,
    // the save is read, and the checkpoint script replays the story up to the save.
    // A save that loading would refuse is refused first: false, and nothing has
    // changed (the caller, the title, still exists). True once the title is replaced.
    static bool StartLoadedGame(const char* pSavePath);

    // --- Checkpoints ---------------------------------------------------------------
    // "No Checkpoint", "No Script" and "No Argument" until one is set.
    const char* GetCheckpointName() const { return mCheckpointName; }
    const char* GetCheckpointScript() const { return mCheckpointScript; }
    const char* GetCheckpointArg() const { return mCheckpointArg; }
    // Nothing unless all three are given.
    void SetCheckpoint(const char* pName, const char* pScript, const char* pArgument);
    // Ends a running fast-forward when the name is the saved checkpoint's (any case).
    void HandleCheckpoint(const char* pName);
    void RunToCheckpointAfterLoading();
    // Writes the game's save again at the checkpoint it stands on, as it is while a
    // load's first line shows: nothing while a load still replays the story, with no
    // game chosen, or before the game has reached any checkpoint.
    static void SaveAtLoadedCheckpoint();

    // --- Background and effects ----------------------------------------------------
    // The background shown last ("No Background" when none).
    const char* GetLastBackgroundPath() const { return mLastBackgroundPath; }
    // Shows the background registered under the path; "Null" in any letter case
    // removes it. The path is also copied into the LastBackground variable.
    void SetBackground(const char* pPath);
    BirchBitmap* GetBackground() const { return rBackground; }
    BirchBitmap* GetPreviousBackground() const { return rPreviousBackground; }
    int GetCrossFadeTick() const { return mCrossFadeTick; }
    // In pixels of the background picture, which is drawn at half scale. Never above
    // 0, and never so low that the picture's right edge leaves the screen's.
    void SetBackgroundOffset(float pOffset);
    float GetBackgroundOffset() const { return mBackgroundOffset; }
    // The lowest offset the current background allows.
    float GetMinimumBackgroundOffset() const;

    // Fifteen ticks of shaking; a second call restarts them.
    void ShakeScreen() { mShakeTicks = cxShakeTicks; }
    int GetShakeTicks() const { return mShakeTicks; }
    // The horizontal offset of the whole scene; the dialogue draws its bars with it.
    float GetScreenShake() const { return mShakeOffset; }
    // The next update returns to the title.
    void FlagToMainMenu() { mToMainMenu = true; }
    bool IsFlaggedToMainMenu() const { return mToMainMenu; }

    int GetFadeInTick() const { return mFadeInTick; }
    bool AreAssetsReady() const { return mAssetsReady; }
    const TwoDimensionReal& GetExitRect() const { return mExitRect; }
    const TwoDimensionReal& GetSettingsRect() const { return mSettingsRect; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    // Resets the dialogue and the cutscenes and hands the map manager a new title.
    // The level is deleted inside: nothing of it may be touched afterwards.
    static void LeaveToTitle();
    // Ends a fast-forward and the replay mark of the events it queued, so that
    // neither outlives the loaded game.
    static void EndFastForward();

    int32_t mFadeInTick = 0;
    bool mToMainMenu = false;
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    char* mCheckpointName = nullptr;
    char* mCheckpointScript = nullptr;
    char* mCheckpointArg = nullptr;
    int32_t mCrossFadeTick = 0;
    float mBackgroundOffset = 0.0f;
    char* mLastBackgroundPath = nullptr;
    BirchBitmap* rPreviousBackground = nullptr;
    BirchBitmap* rBackground = nullptr;
    int32_t mShakeTicks = 0;
    float mShakeOffset = 0.0f;
    TwoDimensionReal mExitRect;
    TwoDimensionReal mSettingsRect;
    bool mAssetsReady = false;
    BirchBitmap* rExitImage = nullptr;
    BirchBitmap* rSettingsImage = nullptr;
};
