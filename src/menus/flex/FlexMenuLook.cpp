// Flexible menu: the boxes of its full-page screens and of the gallery overlay in the
// chosen look, so that a player who picked the classic look meets it on every screen
// the main menu opens.
#include "menus/flex/FlexMenu.h"

#include "core/math/KestrelColor.h"
#include "firstperson/level/VisualLevel.h"
#include "present/images/QuadDraw.h"

#include <SDL_opengl.h>

namespace {
// The width of the classic look's grey frame, as on the menu card.
constexpr float cxClassicFrame = 4.5f;
} // namespace

void FlexMenu::RenderLookBox(BirchBitmap* pBorder, const TwoDimensionReal& pBox, bool pHighlighted, bool pOpaque)
{
    if (!xUseClassicUI) {
        // The border image is tinted by the colour in use: it is drawn in white.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        const KestrelColor tFill = KestrelColor::MapRGBAF(0.0f, 0.0f, pHighlighted ? 0.4f : 0.0f, pOpaque ? 1.0f : 0.85f);
        VisualLevel::RenderBorderCardOver(pBorder, pBox, 511, tFill);
        UseLookInk();
        return;
    }
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.7f, 0.7f, 0.7f, 1.0f);
    quaddraw::FillQuad(pBox.mLft, pBox.mTop, pBox.mRgt, pBox.mBot);
    if (pHighlighted) glColor4f(0.78f, 0.86f, 1.0f, 1.0f);
    else glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    quaddraw::FillQuad(pBox.mLft + cxClassicFrame, pBox.mTop + cxClassicFrame, pBox.mRgt - cxClassicFrame, pBox.mBot - cxClassicFrame);
    glEnable(GL_TEXTURE_2D);
    UseLookInk();
}

void FlexMenu::UseLookInk()
{
    if (xUseClassicUI) glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    else glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void FlexMenu::UseLookWarningInk()
{
    if (xUseClassicUI) glColor4f(0.8f, 0.0f, 0.0f, 1.0f);
    else glColor4f(1.0f, 0.4f, 0.4f, 1.0f);
}
