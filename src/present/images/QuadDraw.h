// Plain quads the boxes, frames and bars of many screens draw with.
#pragma once

namespace quaddraw {

// One quad over the rectangle, corners top-left, top-right, bottom-right, bottom-left, in
// the colour and texturing already set; it changes no GL state.
void FillQuad(float pLft, float pTop, float pRgt, float pBot);

} // namespace quaddraw
