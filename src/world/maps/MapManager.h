// Holds the one active level and, around it, what belongs to the screen rather
// than to one mode: the menu stack, the gallery, the fade and overlay, the shake,
// the post-tick script, and the adventure objects that outlive any level. Also
// answers the world's pixel clip queries.
#pragma once
#include "core/base/IRenderable.h"
#include "core/base/IResettable.h"
#include "core/math/KestrelColor.h"

#include <vector>

class AdventureCombatUI;
class AdventureInventory;
class BirchBitmap;
class BirchLinkedList;
class FlexMenu;
class GalleryMenu;
class RootLevel;
class WorldDialogue;
struct ThreeDimensionReal;
struct lua_State;

class MapManager : public IRenderable, public IResettable
{
public:
    // The step in pixels of the clip queries that walk a row or column.
    static int xIncrementor;
    static bool xOnlyOneGame;
    // Set by a level that updated or drew the menus itself this tick or frame.
    static bool xHasUpdatedMenus;
    static bool xHasRenderedMenus;
    static bool xDontRenderExtras;
    static float xCandidateAlpha;

    MapManager();
    ~MapManager() override;
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    static MapManager* Fetch();

    // Level hand-over. ReceiveLevel deletes the previous level at once unless it
    // may still be running (its update is under way or a script acts on it): then
    // the deletion queue frees it later. Receiving the active level changes nothing.
    RootLevel* ReceiveLevel(RootLevel* pLevel);
    RootLevel* LiberateLevel();
    RootLevel* GetActiveLevel() const { return mActiveLevel; }
    bool IsMapReady() const { return mActiveLevel != nullptr; }
    // The active level's name; null without a level.
    const char* GetMapName() const;

    // Clip queries in world pixels. Spans include their start and exclude their end.
    bool GetClipAt(int pX, int pY, int pZ);
    bool GetClipAt(int pX, int pY);
    bool CanMoveToH(int pX, int pY0, int pY1);
    bool CanMoveToV(int pY, int pX0, int pX1);
    bool IsTouchingGround(int pY, int pX0, int pX1);

    // On a position box, each edge truncated toward zero (TruncateToPixel). Left and top
    // neighbours are looked up one pixel outside the box, right and bottom on
    // the box's own right and bottom values.
    bool IsTouchingGround(const ThreeDimensionReal& pBox);
    bool IsLftBlocked(const ThreeDimensionReal& pBox);
    bool IsRgtBlocked(const ThreeDimensionReal& pBox);
    bool IsTopBlocked(const ThreeDimensionReal& pBox);
    bool IsBotBlocked(const ThreeDimensionReal& pBox);

    // Per tick and per frame. The map manager draws after the level and the entities.
    void Update();
    float GetDepth() override { return 1.0f; }
    void SetDepth(float) override {}
    void AddToRenderList(BirchLinkedList* pList) override;
    void Render() override;
    void Reset(const char* pResetName) override;

    // Menus. The stack owns its menus; the newest is the head and the one that has
    // the input. A menu leaving the stack while it may still be running is freed
    // through the deletion queue.
    void PushMenuStack(FlexMenu* pMenu);
    void PopMenuStack();
    int GetMenuStackSize() const;
    bool MenuStackHasContents() const;
    FlexMenu* GetMenuStackHead() const;
    bool UpdateMenuStack(bool pForce);
    void RenderMenuStack();
    void ShowGallery() { mGalleryShown = true; }
    // The menu under the gallery comes back with no entry chosen (FlexMenu::ForgetChoice).
    void HideGallery();
    GalleryMenu* GetGalleryMenu() const { return mGalleryMenu; }

    AdventureInventory* GetAdventureInventory() const { return mInventory; }
    AdventureCombatUI* GetAdventureCombatUI() const { return mCombatUI; }
    WorldDialogue* GetWorldDialogue() const { return mDialogue; }

    // Fade-in from black over 120 ticks, overlay colour and shake.
    void BeginFade();
    // The world is always drawn at scale 1.0; proposals of another scale are ignored.
    float GetScaleFactor() const { return 1.0f; }
    void SetScaleFactor(float) {}
    void SetOverlayColor(float pRed, float pGreen, float pBlue, float pAlpha);
    void BeginShake(float pMagnitude, int pTicks);
    void GetShakeFactors(float& sX, float& sY) const;
    bool IsFading() const { return mIsFading; }
    bool IsShaking() const { return mShakeActive; }
    int GetShakeTicksLeft() const { return mShakeTicksLeft; }
    const KestrelColor& GetOverlayColor() const { return mOverlayColor; }
    bool IsGalleryShown() const { return mGalleryShown; }
    bool IsOverlayShown() const { return mOverlayShown; }
    int GetFadeCounter() const { return mFadeCounter; }
    // The alpha of the black fade overlay: 1 right after BeginFade, falling by 1/120 a tick.
    float GetFadeAlpha() const;

    // What Render draws beneath the menus this frame, worked out without drawing.
    struct MenuBackdrop
    {
        BirchBitmap* rBase = nullptr;  // "MenuBG", under the menus or the gallery
        BirchBitmap* rOver = nullptr;  // "MenuBGOver", drawn at mOverAlpha
        float mOverAlpha = 1.0f;
        bool mDrawMenus = false;
        bool mDrawGallery = false;
    };
    MenuBackdrop PlanMenuBackdrop() const;

    // Run once after the next update, then cleared.
    void SetPostTickScript(const char* pPath);
    const char* GetPostTickScript() const { return mPostTickScript; }
    bool IsBackToTitleRequested() const { return mBackToTitle; }
    void SetBackToTitle(bool pFlag) { mBackToTitle = pFlag; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    // Frees the menu stack, gallery, adventure objects and post-tick path.
    void DestroyScreenParts();

    // Marks a level or menu as running for the length of one of its calls.
    class RunningScope;
    // Whether the object's update is under way or a script may be acting on it.
    bool MayBeRunning(const void* pObject) const;
    // Deletes a level or menu that has left the manager, or queues it while it may run.
    void Dispose(RootObject* pObject);
    // Takes the menu off the stack and disposes of it; false when it is not stacked.
    bool RemoveMenu(FlexMenu* pMenu);

    // The walk step; a step below 1 would never finish a span.
    static int SpanStep();

    RootLevel* mActiveLevel = nullptr;
    BirchLinkedList* mMenuStack = nullptr;
    bool mGalleryShown = false;
    GalleryMenu* mGalleryMenu = nullptr;
    bool mOverlayShown = false;
    bool mIsFading = false;
    int mFadeCounter = 0;
    KestrelColor mOverlayColor;
    AdventureInventory* mInventory = nullptr;
    AdventureCombatUI* mCombatUI = nullptr;
    WorldDialogue* mDialogue = nullptr;
    bool mShakeActive = false;
    float mShakeMagnitude = 0.0f;
    int mShakeTicksLeft = 0;
    int mShakeTicksTotal = 1;
    char* mPostTickScript = nullptr;
    bool mBackToTitle = false;
    // Levels and menus whose update is under way, innermost last.
    std::vector<const void*> mRunning;
};
