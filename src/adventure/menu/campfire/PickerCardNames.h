// Names drawn inside the campfire pickers' cards (chat, costumes, forms, relive, warp),
// under each card's picture and within its frame.
#pragma once

class BirchBitmap;
class BirchFont;

namespace adventure_menu {

// A picker card on screen: its top-left corner, the frame's width (and height, 0 for a
// square frame) in its own pixels, the scale it is drawn at, and where the picture laid
// in it ends (in frame pixels from the card's top; 0 with no picture).
struct PickerCard
{
    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mSide = 0.0f;
    float mScale = 1.0f;
    float mPictureBottom = 0.0f;
    float mHeight = 0.0f;
    // The screen pixels the names keep clear inside the frame's edge.
    float mGap = 2.0f;
    // The glyphs snap to whole screen pixels: between the font's own size and half as
    // large again a one-pixel gap between two letters may close ("id" runs together).
    // Set, the names take no size in that range, only the font's own or from half as
    // large again up.
    bool mKeepLetterGaps = false;
};
// The frame pixels a picture drawn pY down in a card covers to, from the card's top.
float PictureBottomIn(const BirchBitmap* pPicture, float pY);
// The row of its own pixels a picture drawn at pShare of the card's scale is drawn at,
// placed by what it shows rather than by its canvas (a face's canvas may start with clear
// rows, or reach over the card's ring): its highest shown row stands just under the ring.
// A picture whose shown pixels cannot be found keeps the cards' usual place, 3 up.
float PictureYUnderRing(const BirchBitmap* pPicture, float pShare = 1.0f);
// The size a grid's cards stand at when not highlighted, and the share of it their
// pictures are drawn at.
struct RestCardLook
{
    float mScale = 3.0f;
    float mShare = 1.0f;
};
// A card's text and picture, as RestCardLookFor weighs them.
struct CardContent
{
    const char* mName = nullptr;
    const BirchBitmap* mPicture = nullptr;
};
// The card at rest, pFrameWidth of its own pixels wide and its top-left corner at the
// origin, with its picture placed under the ring at pShare of the card's scale.
PickerCard RestCardOf(const CardContent& pContent, float pFrameWidth, float pScale, float pShare);
// The look at which every card's name stands whole at the font's own size under its
// picture: the glyphs are sampled without smoothing, and under that size their letters
// lose rows and columns. The smallest card from pRestScale up to pMostScale that holds
// them, its pictures at the largest share down to half that leaves them room. Names that
// no such card holds keep pRestScale and the full share.
RestCardLook RestCardLookFor(BirchFont* pFont, float pFrameWidth, const CardContent* pCards, int pCount,
                             float pRestScale, float pMostScale);
// Draws up to pCount texts (names) inside the card, centred, within its two-pixel edge
// and stacked in the band under the picture, so that they never run onto the picture,
// the frame or a neighbouring card. pScale is the size wanted; a long name or a narrow
// band draws smaller, down to the font's own size, and breaks between its words onto
// more lines rather than go smaller; only a band too narrow for those lines, or a single
// word wider than the card, takes it under that size.
void DrawNamesInCard(BirchFont* pFont, const PickerCard& pCard, const char* const* pLines, int pCount, float pScale);
// Whether the texts, broken between their words, stand in the card under its picture at
// pScale, as DrawNamesInCard lays them out.
bool NamesFitInCard(BirchFont* pFont, const PickerCard& pCard, const char* const* pLines, int pCount, float pScale);

} // namespace adventure_menu
