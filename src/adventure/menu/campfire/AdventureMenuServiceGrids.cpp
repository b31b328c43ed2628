// The icon grids the relive, warp and forms screens lay their entries on: cells
// numbered outward from a start cell, cursor moves, and icons that fly out from
// the centre and grow when selected, as the campfire hub's own do.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/menu/AdventureMenuSupport.h"
#include "adventure/menu/campfire/PickerCardNames.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/GridHandler.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>
#include <strings.h>

namespace {

// On the 1366 x 768 canvas this is the middle across, the line below is 0.4 of the height, and the
// spacing is a tenth of the width.
constexpr float cxCentreX = 683.0f;
constexpr float cxCentreY = 307.2f;
constexpr float cxSpacing = 136.6f;
// A card grows from its size at rest to four and a half times its frame while highlighted.
constexpr float cxHighlightScale = 4.5f;

// Runs in a straight line from the resting scale at 0 to the highlight scale at 1: a card resting
// at 3.0 stands at 3.75 halfway. Clicks, icons and names all take their size from here, which
// keeps the clickable area equal to the card drawn.
float CardScale(const adventure_menu::RestCardLook& pLook, float pHigh)
{
    return pLook.mScale + (cxHighlightScale - pLook.mScale) * pHigh;
}

} // namespace

bool AdventureMenu::IsNoneText(const char* pText)
{
    // Case is ignored, so "null" counts as none too; an empty text does not.
    return !pText || !strcasecmp(pText, "Null");
}

// Null stands for no picture, whether the path is none or the library is not there; RenderIconCell
// then draws the frame alone.
BirchBitmap* AdventureMenu::FindImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || IsNoneText(pPath)) return nullptr;
    // Must stay a named local: it lasts until the return and so spans the lookup.
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetBitmap(pPath);
}

std::vector<AdventureMenu::IconCell> AdventureMenu::BuildIconGrid(int pWidth, int pHeight, int pStartX, int pStartY,
                                                                  int pCount)
{
    std::vector<IconCell> tCells;
    // An empty result is a normal answer, which the relive and warp screens take as their cue to
    // close.
    if (pWidth < 1 || pHeight < 1 || pCount < 1) return tCells;
    // Only as many entries as the grid has cells get one.
    const int tCount = pCount < pWidth * pHeight ? pCount : pWidth * pHeight;
    // The raw grid is owned here and is needed only until BuildGridList has read it; it is freed
    // right after, with the same width it was built with.
    int** tGrid = GridHandler::BuildGrid(pWidth, pHeight, pStartX, pStartY, tCount);
    if (!tGrid) return tCells;
    BirchLinkedList tList(true);
    GridHandler::BuildGridList(&tList, tGrid, pWidth, pHeight, tCount, cxCentreX, cxCentreY, cxSpacing, cxSpacing);
    GridHandler::DeallocateGrid(tGrid, pWidth);
    for (BirchLinkedListEntry* rEntry = tList.GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IconCell tCell;
        // Copied by value, because the list and its packages are local to this call. The order is
        // kept, since the neighbour numbers in each package are used as indexes into this vector.
        tCell.mGrid = *static_cast<const GridPackage*>(rEntry->rData);
        tCells.push_back(tCell);
    }
    return tCells;
}

// Needs a grid that is not empty and a cursor inside it; neither is checked here, so callers put
// the cursor right first. A neighbour of -1 means there is no cell that way, and the cursor stays.
bool AdventureMenu::MoveGridCursor(std::vector<IconCell>& rGrid, int32_t& rCursor)
{
    // Every arrow reads the cell the tick started on; a later arrow wins.
    const int32_t tStart = rCursor;
    const GridPackage& rCell = rGrid[static_cast<size_t>(tStart)].mGrid;
    if (adventure_menu::Pressed("Up") && rCell.mTop != -1) rCursor = rCell.mTop;
    if (adventure_menu::Pressed("Down") && rCell.mBot != -1) rCursor = rCell.mBot;
    if (adventure_menu::Pressed("Left") && rCell.mLft != -1) rCursor = rCell.mLft;
    if (adventure_menu::Pressed("Right") && rCell.mRgt != -1) rCursor = rCell.mRgt;
    for (size_t i = 0; i < rGrid.size(); i++) {
        int32_t& rHighlight = rGrid[i].mHighlight;
        // Highlights follow the cell the tick started on, so a newly reached cell begins to grow
        // on the next tick. Each counter moves one step a tick between 0 and 10, so a card left
        // halfway shrinks from the size it had.
        if (static_cast<int32_t>(i) == tStart) {
            if (rHighlight < 10) rHighlight++;
        } else if (rHighlight > 0) {
            rHighlight--;
        }
    }
    const bool tMoved = rCursor != tStart;
    if (tMoved) adventure_menu::PlaySound("Menu|ChangeHighlight");
    return tMoved;
}

bool AdventureMenu::ClickOnGrid(const std::vector<IconCell>& pGrid, int32_t& rCursor, int pFade,
                                const adventure_menu::RestCardLook& pLook) const
{
    float tClickX = 0.0f, tClickY = 0.0f;
    // The test below uses the cells' final places, which the cards reach only when the fade is
    // full; until then a click would meet cards drawn elsewhere.
    if (!adventure_menu::Clicked(tClickX, tClickY) || pFade < 10) return false;
    BirchBitmap* rFrame = mImagesReady ? mRes.rCampfire[9] : nullptr;
    if (!rFrame) return false;
    const float tWidth = static_cast<float>(rFrame->GetTrueWidth());
    // Cards are drawn in grid order, a later one over an earlier: the last under the point wins.
    for (size_t i = pGrid.size(); i-- > 0;) {
        const float tHigh = EasingFunction::QuadraticInOut(static_cast<float>(pGrid[i].mHighlight), 10.0f);
        // Half the side of the card as drawn now: a frame 30 wide at scale 4.5 reaches 67.5 pixels
        // from its centre. The width serves for both directions, as cards are treated as square.
        const float tHalf = tWidth * CardScale(pLook, tHigh) / 2.0f;
        if (std::fabs(tClickX - pGrid[i].mGrid.mXPos) < tHalf && std::fabs(tClickY - pGrid[i].mGrid.mYPos) < tHalf) {
            // The screens treat true just as they treat the Activate key.
            return adventure_menu::ClickHighlightsOrChooses(rCursor, static_cast<int>(i));
        }
    }
    return false;
}

void AdventureMenu::RenderIconCell(const IconCell& pCell, BirchBitmap* pPicture, float pPictureY, float pOut,
                                   float pAlpha, const adventure_menu::RestCardLook& pLook) const
{
    BirchBitmap* rFrame = mRes.rCampfire[9];
    // Without a frame the width is 0, and a picture then starts at the card's centre point instead
    // of around it.
    const float tWidth = rFrame ? static_cast<float>(rFrame->GetTrueWidth()) : 0.0f;
    const float tHigh = EasingFunction::QuadraticInOut(static_cast<float>(pCell.mHighlight), 10.0f);
    const float tBright = 0.75f + 0.25f * tHigh;
    const float tScale = CardScale(pLook, tHigh);
    // The stored position is the card's centre, so half the drawn side is taken off to get its
    // corner. A cell at 819.6 with pOut at 0.5 is centred on 751.3, halfway out from 683.
    const float tX = cxCentreX + (pCell.mGrid.mXPos - cxCentreX) * pOut - tWidth * tScale / 2.0f;
    const float tY = cxCentreY + (pCell.mGrid.mYPos - cxCentreY) * pOut - tWidth * tScale / 2.0f;
    // The mixer is left set on return; the caller clears it after its last cell.
    KestrelColor::SetMixer(tBright, tBright, tBright, pAlpha);
    glPushMatrix();
    glTranslatef(tX, tY, 0.0f);
    // Scaling comes after the move, so tX and tY stay in screen pixels while what is drawn next is
    // measured in frame pixels.
    glScalef(tScale, tScale, 1.0f);
    if (rFrame) rFrame->Draw(0.0f, 0.0f);
    if (pPicture) {
        // A picture under its full share stands centred across the card.
        glTranslatef(tWidth * (1.0f - pLook.mShare) / 2.0f, 0.0f, 0.0f);
        glScalef(pLook.mShare, pLook.mShare, 1.0f);
        // The offset is scaled along with the picture: -3 at full share and scale 4.5 lifts it
        // 13.5 pixels on the screen.
        pPicture->Draw(0.0f, pPictureY);
    }
    glPopMatrix();
}

void AdventureMenu::RenderIconName(const IconCell& pCell, const char* pName, const BirchBitmap* pPicture,
                                   float pPictureY, float pOut, float pAlpha, float pGrowth,
                                   const adventure_menu::RestCardLook& pLook) const
{
    BirchFont* rFont = mRes.rFontCampfireMain;
    BirchBitmap* rFrame = mRes.rCampfire[9];
    // Unlike the icon, the name needs the frame, since its whole layout is measured from the
    // frame's width.
    if (!rFont || !pName || !rFrame) return;
    const float tWidth = static_cast<float>(rFrame->GetTrueWidth());
    const float tHigh = EasingFunction::QuadraticInOut(static_cast<float>(pCell.mHighlight), 10.0f);
    const float tBright = 0.75f + 0.25f * tHigh;
    adventure_menu::PickerCard tCard;
    tCard.mSide = tWidth;
    tCard.mScale = CardScale(pLook, tHigh);
    // The same placing as in RenderIconCell; a change to one must be made in the other, or names
    // drift off their cards while flying out.
    tCard.mLeft = cxCentreX + (pCell.mGrid.mXPos - cxCentreX) * pOut - tWidth * tCard.mScale / 2.0f;
    tCard.mTop = cxCentreY + (pCell.mGrid.mYPos - cxCentreY) * pOut - tWidth * tCard.mScale / 2.0f;
    // Given in frame pixels like mSide, and shrunk by the share because the picture is drawn that
    // much smaller.
    tCard.mPictureBottom = adventure_menu::PictureBottomIn(pPicture, pPictureY) * pLook.mShare;
    tCard.mKeepLetterGaps = true;
    KestrelColor::SetMixer(tBright, tBright, tBright, pAlpha);
    // With a growth of 1.5 the last argument goes from 1.0 at rest to 2.5 under full highlight.
    adventure_menu::DrawNamesInCard(rFont, tCard, &pName, 1, 1.0f + pGrowth * tHigh);
}

// Finds one resting look for the whole set, so that all its cards match, and fills rPictureYs with
// an offset for each picture.
adventure_menu::RestCardLook AdventureMenu::IconCardLookFor(const std::vector<std::string>& pNames,
                                                            const std::vector<BirchBitmap*>& pPictures,
                                                            std::vector<float>& rPictureYs) const
{
    // A card at rest may grow while it stays clear of a highlighted neighbour, 136.6 apart.
    constexpr float cxMostRestScale = 4.0f;
    // At rest scale 4.0 beside a neighbour at 4.5, two cards 136.6 apart touch once the frame is
    // about 32 pixels wide.
    const BirchBitmap* rFrame = mImagesReady ? mRes.rCampfire[9] : nullptr;
    std::vector<adventure_menu::CardContent> tCards;
    for (size_t i = 0; i < pNames.size(); i++) {
        adventure_menu::CardContent tCard;
        tCard.mName = pNames[i].c_str();
        // There may be fewer pictures than names; the names left over count as cards without one.
        tCard.mPicture = i < pPictures.size() ? pPictures[i] : nullptr;
        tCards.push_back(tCard);
    }
    adventure_menu::RestCardLook tLook;
    // Without a frame or any names the look keeps its defaults, and the offsets below are worked
    // out from those.
    if (rFrame && !tCards.empty()) {
        tLook = adventure_menu::RestCardLookFor(mRes.rFontCampfireMain, static_cast<float>(rFrame->GetTrueWidth()),
                                                tCards.data(), static_cast<int>(tCards.size()), 3.0f, cxMostRestScale);
    }
    rPictureYs.clear();
    // Must follow the choice of look, as each offset depends on its share. The results match
    // pPictures by index, so there are as many offsets as pictures, not names.
    for (BirchBitmap* rPicture : pPictures) rPictureYs.push_back(adventure_menu::PictureYUnderRing(rPicture, tLook.mShare));
    return tLook;
}
