// The pop-up list of actions that the room-graph views open beside an actor, a
// ground item or a container: it fills itself from the target, sizes itself to its
// texts, hit-tests the mouse, runs the chosen option and draws itself.
#pragma once
#include "core/math/KestrelColor.h"

class Actor;
class BirchFont;
class BirchLinkedList;
class InventoryItem;
class WorldContainer;
struct ContextOption;

class ContextMenu
{
public:
    ContextMenu();
    ~ContextMenu();
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    void Reset();
    void ClearMenu();
    bool HasContents() const;
    // True after an update that ran an option, took a click on the menu or saw Escape.
    bool HasPendingClose() const { return mPendingClose; }
    bool HandledUpdate() const { return mHandledUpdate; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    float GetLineHeight() const { return mLineHeight; }
    int GetHighlightedRow() const { return mHighlightedRow; }
    BirchLinkedList* GetOptionList() const { return mOptions; }
    void SetPosition(float pX, float pY);

    void RegisterCommand(ContextOption* pOption);
    void RegisterLuaCommand(const char* pText, const char* pScriptPath);
    void RegisterFunctionCommand(const char* pText, void (*pFunction)(void*));

    void PopulateAroundActor(Actor* pActor);
    void PopulateAroundItem(InventoryItem* pItem, bool pRestricted);
    void PopulateAroundContainer(WorldContainer* pContainer, bool pRestricted);
    void CalculateAndResize();

    void Update(int pMouseX, int pMouseY);
    static void ExecuteContextOption(ContextOption* pOption);
    void Render();

    // The command functions; each takes its target as an untyped pointer.
    static void ExamineTargetActor(void* pActor);
    static void ExamineTargetItem(void* pItem);
    static void ExamineTargetContainer(void* pContainer);
    static void PickUpItem(void* pItem);
    static void UseGroundItem(void* pItem);
    static void AttackTargetActor(void* pActor);
    static void ExecuteLuaContextOption(void* pRecord);
    static void OpenContainer(void* pContainer);

private:
    // The start of every fill: no options, the smallest size.
    void BeginFill();
    void AddFunctionOption(const char* pText, void (*pFunction)(void*), void* pArgument);

    bool mHandledUpdate = false;
    bool mPendingClose = false;
    float mBorder = 3.0f;
    float mTextScale = 1.0f;
    float mLineHeight = 0.0f;
    KestrelColor mTextColor;
    KestrelColor mFrameColor;
    KestrelColor mBackgroundColor;
    BirchFont* rFont = nullptr;
    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 10.0f;
    float mHeight = 10.0f;
    int mHighlightedRow = -1;
    BirchLinkedList* mOptions = nullptr;
};
