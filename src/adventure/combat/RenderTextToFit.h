// Text helpers of the combat screen and the menus: one line centred on a point and
// squeezed horizontally into a width, and lines written down a running y.
#pragma once

class BirchFont;

// Nothing for a missing font or format or a width below 1. Formats into at most
// 8191 characters; the vertical size is never changed.
void RenderTextToFit(BirchFont* pFont, float pX, float pY, float pMaxWidth, const char* pFormat, ...)
    __attribute__((format(printf, 5, 6)));

// One line with its left edge at x and top at y, squeezed horizontally into a width when
// it is wider. Returns the width drawn; nothing (0) for a missing font or text.
float RenderTextLeftToFit(BirchFont* pFont, float pLeft, float pTop, float pMaxWidth, const char* pText);

// Draws a line with its left edge at x and top at y, then moves y down one line of
// the font. Nothing for a missing font or text.
void RenderStringByCursor(float pX, float& rY, BirchFont* pFont, const char* pText);
