// Shared drawing steps of the text level's screen and automap.
#include "textadv/draw/TextLevelDrawHelpers.h"

#include "core/math/KestrelColor.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>

namespace textdraw {

// Leaves the stencil test on when it returns, so the caller draws its pane next and then calls
// EndStencil.
void BeginStencilMask(BirchBitmap* pMask, int pReference)
{
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilMask(0xFF);
    // Every fragment that survives the alpha test passes here, and GL_REPLACE then writes the
    // reference.
    glStencilFunc(GL_ALWAYS, pReference, 0xFF);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    // Only the mask's own shape may mark the stencil, not its transparent surround.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_TEXTURE_2D);
    KestrelColor::ClearMixer();
    // Without a mask image nothing is marked, and later drawing passes only where the buffer
    // already holds the reference.
    if (pMask) pMask->Draw(0.0f, 0.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_EQUAL, pReference, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void EndStencil()
{
    glDisable(GL_STENCIL_TEST);
}

void FillRect(float pLft, float pTop, float pRgt, float pBot, const KestrelColor& pColor)
{
    BirchBitmap::DrawRectFill(pLft, pTop, pRgt, pBot, pColor);
    // Texturing is switched back on so that a textured draw can follow the plain fill.
    glEnable(GL_TEXTURE_2D);
    KestrelColor::ClearMixer();
}

void EmitQuad(float pLft, float pTop, float pRgt, float pBot, float pZ, const float pS[4], const float pT[4])
{
    // Issues vertices only; glBegin, glEnd and the texture binding belong to the caller, so many
    // quads can share one batch.
    glTexCoord2f(pS[0], pT[0]); glVertex3f(pLft, pTop, pZ);
    glTexCoord2f(pS[1], pT[1]); glVertex3f(pRgt, pTop, pZ);
    glTexCoord2f(pS[2], pT[2]); glVertex3f(pRgt, pBot, pZ);
    glTexCoord2f(pS[3], pT[3]); glVertex3f(pLft, pBot, pZ);
}

} // namespace textdraw
