// Text helper of the combat screen and the menus: one line centred on a point and
// squeezed horizontally into a width.
#pragma once

class BirchFont;

// Nothing for a missing font or format or a width below 1. Formats into at most
// 8191 characters; the vertical size is never changed.
void RenderTextToFit(BirchFont* pFont, float pX, float pY, float pMaxWidth, const char* pFormat, ...)
    __attribute__((format(printf, 5, 6)));
