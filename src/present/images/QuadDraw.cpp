// Plain quads the boxes, frames and bars of many screens draw with.
#include "present/images/QuadDraw.h"

#include <SDL_opengl.h>

namespace quaddraw {

void FillQuad(float pLft, float pTop, float pRgt, float pBot)
{
    glBegin(GL_QUADS);
    glVertex2f(pLft, pTop);
    glVertex2f(pRgt, pTop);
    glVertex2f(pRgt, pBot);
    glVertex2f(pLft, pBot);
    glEnd();
}

} // namespace quaddraw
