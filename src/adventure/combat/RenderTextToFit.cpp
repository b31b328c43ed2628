// A line centred on a point and squeezed into a width when it is wider.
#include "adventure/combat/RenderTextToFit.h"

#include "present/fonts/BirchFont.h"

#include <SDL_opengl.h>
#include <cstdarg>
#include <cstdio>
#include <vector>

// Draws single lines of text, two of the three functions limiting the width by a horizontal GL
// scale. Those two measure the text at full size, move the GL origin to the text's top left corner
// and scale there, so the squeeze pulls toward that corner and not toward the screen origin. The
// third moves the caller's y down, ready for the next line.
void RenderTextToFit(BirchFont* pFont, float pX, float pY, float pMaxWidth, const char* pFormat, ...)
{
    if (!pFont || !pFormat || pMaxWidth < 1.0f) return;
    std::vector<char> tBuffer(8192);
    va_list tArgs;
    va_start(tArgs, pFormat);
    vsnprintf(tBuffer.data(), tBuffer.size(), pFormat, tArgs);
    va_end(tArgs);

    const float w = static_cast<float>(pFont->GetTextWidth(tBuffer.data()));
    const float h = static_cast<float>(pFont->GetTextHeight());
    float tSqueeze = 1.0f;
    float tLeft = pX - w / 2.0f;
    if (w > pMaxWidth) {
        tSqueeze = pMaxWidth / w;
        tLeft = pX - pMaxWidth / 2.0f;
    }
    glPushMatrix();
    glTranslatef(tLeft, pY - h / 2.0f, 0.0f);
    glScalef(tSqueeze, 1.0f, 1.0f);
    pFont->DrawText(0.0f, 0.0f, 0, 1.0f, tBuffer.data());
    glPopMatrix();
}

float RenderTextLeftToFit(BirchFont* pFont, float pLeft, float pTop, float pMaxWidth, const char* pText)
{
    if (!pFont || !pText) return 0.0f;
    const float w = static_cast<float>(pFont->GetTextWidth(pText));
    // A limit below 1 means no limit here, whereas RenderTextToFit draws nothing for it.
    if (w <= pMaxWidth || pMaxWidth < 1.0f) {
        pFont->DrawText(pLeft, pTop, 0, 1.0f, pText);
        return w;
    }
    glPushMatrix();
    glTranslatef(pLeft, pTop, 0.0f);
    glScalef(pMaxWidth / w, 1.0f, 1.0f);
    pFont->DrawText(0.0f, 0.0f, 0, 1.0f, pText);
    glPopMatrix();
    return pMaxWidth;
}

void RenderStringByCursor(float pX, float& rY, BirchFont* pFont, const char* pText)
{
    if (!pFont || !pText) return;
    pFont->DrawText(pX, rY, 0, 1.0f, pText);
    rY += static_cast<float>(pFont->GetTextHeight());
}
