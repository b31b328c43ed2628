// The first-person view of the room-graph level. Today it holds whether the view is
// moving, which the turn system asks, and the bordered cards its interface draws;
// the mode itself is built by its own work.
#pragma once
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "roomgraph/level/MirefellLevel.h"

#include <cstdint>

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
struct ExtraEntityRenderPack;
struct lua_State;

// One piece of a card border: where it sits in the border image, in texture
// coordinates (left-top corner first).
struct CardPieceCoords
{
    float mS0;
    float mT0;
    float mS1;
    float mT1;
};

class VisualLevel : public MirefellLevel
{
public:
    static constexpr int cxTypeCode = 2002;

    VisualLevel();
    ~VisualLevel() override;

    bool IsOfType(int pCode) override;

    // The active first-person level, or null.
    static VisualLevel* Fetch();

    // Turning, a forward step queued, or walking to a target node.
    bool IsMoving() const { return mTurnTicksLeft > 0 || mIsStepQueued || mIsMovingToNode; }
    // Once per tick while the level is active: actor, item and container visibility.
    void UpdateVisiblityTimers();
    // Re-lays the interface panes after a window change.
    void SetUIConstants();

    // The text display shows the story instead of the console.
    void ActivateStoryMode() { mIsStoryMode = true; }
    bool IsStoryMode() const { return mIsStoryMode; }
    // The level owns the pack from here on; null is ignored.
    void RegisterExtraEntityPack(ExtraEntityRenderPack* pPack);
    BirchLinkedList* GetExtraRenderList() const { return mExtraRenderList; }

    // Bound to the options "UseAlternate3DUI" and "AllowDamageOverlay".
    static bool xUseAlternateUI;
    static bool xAllowDamageOverlay;

    // Bordered cards: a frame of 8-pixel pieces cut from a border image, one piece
    // per bit of the mask (1 top left, 2 top, 4 top right, 8 left, 16 the flat fill
    // inset 6 pixels, 32 right, 64 bottom left, 128 bottom, 256 bottom right). The
    // default fill is black at alpha 0.85. Nothing is drawn for mask 0, a null image
    // or a card narrower or lower than 24 pixels; a fill leaves the colour white.
    void RenderBorderCardOver(float pLft, float pTop, float pRgt, float pBot, uint16_t pMask);
    static void RenderBorderCardOver(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot,
                                     uint16_t pMask);
    static void RenderBorderCardOver(BirchBitmap* pImage, TwoDimensionReal pRect, uint16_t pMask);
    static void RenderBorderCardOver(BirchBitmap* pImage, TwoDimensionReal pRect, uint16_t pMask,
                                     KestrelColor pFill);
    static void RenderBorderCardOver(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot,
                                     uint16_t pMask, KestrelColor pFill);
    // The texture rectangle of piece n (0 top left .. 8 bottom right, 4 the unused
    // centre cell) of a border image; pieces are taken from each image itself.
    static CardPieceCoords GetCardPiece(const BirchBitmap* pImage, int pPiece);

    // The largest scale of at most 1 at which the text fits the width in the font.
    static float ResolveLargestScale(BirchFont* pFont, float pWidth, const char* pText);

    static void HookToLuaState(lua_State* pLuaState);

protected:
    int mTurnTicksLeft = 0;
    bool mIsStepQueued = false;
    bool mIsMovingToNode = false;
    bool mIsStoryMode = false;
    BirchLinkedList* mExtraRenderList = nullptr;

private:
    // The level's own border image, "Root/Images/GUI/3DUI/CardBorder", fetched when
    // the level is built; none until then.
    BirchBitmap* rCardBorder = nullptr;
};
