// An RGBA colour of four floats that can make itself the current drawing colour.
// Components are meant to lie in 0..1; nothing clamps them (510 / 255 is 2.0).
#pragma once

struct KestrelColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static const KestrelColor cxWhite;
    static const KestrelColor cxGrey;
    static const KestrelColor cxBlack;

    static KestrelColor MapRGBAF(float pRed, float pGreen, float pBlue, float pAlpha);
    static KestrelColor MapRGBF(float pRed, float pGreen, float pBlue);
    static KestrelColor MapRGBAI(int pRed, int pGreen, int pBlue, int pAlpha);
    static KestrelColor MapRGBI(int pRed, int pGreen, int pBlue);

    void SetDefault();
    void SetRGBI(int pRed, int pGreen, int pBlue);
    void SetRGBAI(int pRed, int pGreen, int pBlue, int pAlpha);
    void SetRGBF(float pRed, float pGreen, float pBlue);
    void SetRGBAF(float pRed, float pGreen, float pBlue, float pAlpha);
    void CloneFrom(const KestrelColor& pSource) { *this = pSource; }
    KestrelColor Clone() const { return *this; }

    // These need the current OpenGL context.
    void SetAsMixer() const;
    void SetAsMixerAlpha(float pAlpha) const;
    static void ConditionalMixer(bool pFlag, const KestrelColor& pIfTrue, const KestrelColor& pIfFalse);
    // Drawing code calls this after tinted drawing so the next textured draw is not tinted.
    static void ClearMixer();
    static void SetMixer(float pRed, float pGreen, float pBlue, float pAlpha);
};
