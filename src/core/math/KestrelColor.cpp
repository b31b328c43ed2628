// RGBA colours and the current OpenGL drawing colour.
#include "core/math/KestrelColor.h"

#include <GL/gl.h>

// Builds colours from floats or from 0..255 integers and hands them to OpenGL as the current
// drawing colour. The Map functions fill a fresh colour through the setters, and each setter ends
// in SetRGBAF, which stores the four parts as given. The mixer functions change no colour object:
// they call glColor4f, whose state belongs to the context and stays in force until the next call
// replaces it, so tinted drawing has to be followed by ClearMixer.
const KestrelColor KestrelColor::cxWhite = {1.0f, 1.0f, 1.0f, 1.0f};
const KestrelColor KestrelColor::cxGrey = {0.5f, 0.5f, 0.5f, 1.0f};
const KestrelColor KestrelColor::cxBlack = {0.0f, 0.0f, 0.0f, 1.0f};

KestrelColor KestrelColor::MapRGBAF(float pRed, float pGreen, float pBlue, float pAlpha)
{
    KestrelColor tColor;
    tColor.SetRGBAF(pRed, pGreen, pBlue, pAlpha);
    return tColor;
}

KestrelColor KestrelColor::MapRGBF(float pRed, float pGreen, float pBlue)
{
    return MapRGBAF(pRed, pGreen, pBlue, 1.0f);
}

KestrelColor KestrelColor::MapRGBAI(int pRed, int pGreen, int pBlue, int pAlpha)
{
    KestrelColor tColor;
    tColor.SetRGBAI(pRed, pGreen, pBlue, pAlpha);
    return tColor;
}

KestrelColor KestrelColor::MapRGBI(int pRed, int pGreen, int pBlue)
{
    return MapRGBAI(pRed, pGreen, pBlue, 255);
}

void KestrelColor::SetDefault()
{
    SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
}

void KestrelColor::SetRGBI(int pRed, int pGreen, int pBlue)
{
    // Dividing by 255.0f keeps this in floating point; an integer division would turn 102 into 0
    // instead of 0.4.
    SetRGBAF(pRed / 255.0f, pGreen / 255.0f, pBlue / 255.0f, 1.0f);
}

void KestrelColor::SetRGBAI(int pRed, int pGreen, int pBlue, int pAlpha)
{
    SetRGBAF(pRed / 255.0f, pGreen / 255.0f, pBlue / 255.0f, pAlpha / 255.0f);
}

void KestrelColor::SetRGBF(float pRed, float pGreen, float pBlue)
{
    SetRGBAF(pRed, pGreen, pBlue, 1.0f);
}

void KestrelColor::SetRGBAF(float pRed, float pGreen, float pBlue, float pAlpha)
{
    r = pRed;
    g = pGreen;
    b = pBlue;
    a = pAlpha;
}

void KestrelColor::SetAsMixer() const
{
    glColor4f(r, g, b, a);
}

// The stored alpha is neither used nor changed, so one constant colour can be drawn at many
// opacities.
void KestrelColor::SetAsMixerAlpha(float pAlpha) const
{
    glColor4f(r, g, b, pAlpha);
}

void KestrelColor::ConditionalMixer(bool pFlag, const KestrelColor& pIfTrue, const KestrelColor& pIfFalse)
{
    if (pFlag)
        pIfTrue.SetAsMixer();
    else
        pIfFalse.SetAsMixer();
}

void KestrelColor::ClearMixer()
{
    // All four parts: after some attribute restores Mesa kept an old alpha under a
    // three-part colour, and the next drawing came out transparent.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void KestrelColor::SetMixer(float pRed, float pGreen, float pBlue, float pAlpha)
{
    glColor4f(pRed, pGreen, pBlue, pAlpha);
}
