// Drawing steps the text level's screen and automap files share: a pane's stencil
// mask, plain filled rectangles and textured quads of the current texture.
#pragma once

class BirchBitmap;
struct KestrelColor;

namespace textdraw {

// Marks the mask image's opaque pixels with the reference in the stencil buffer
// (colour and depth writes off), then limits drawing to them.
void BeginStencilMask(BirchBitmap* pMask, int pReference);
void EndStencil();

// An untextured rectangle in the given colour; leaves the mixer cleared.
void FillRect(float pLft, float pTop, float pRgt, float pBot, const KestrelColor& pColor);

// One quad of the bound texture inside a running GL_QUADS batch. Texture
// coordinates go to the corners top-left, top-right, bottom-right, bottom-left.
void EmitQuad(float pLft, float pTop, float pRgt, float pBot, float pZ, const float pS[4], const float pT[4]);

} // namespace textdraw
