// One image layer of an adventure level's background or foreground: an image spread
// over the canvas with offsets, parallax, autoscroll and an alpha that can fade.
#pragma once

class BirchBitmap;

struct OverlayPackage
{
    BirchBitmap* rImage = nullptr;
    float mScale = 1.0f;
    float mAutoscrollX = 0.0f;
    float mAutoscrollY = 0.0f;
    int mAlphaTimer = 100;
    int mAlphaTimerEnd = 100;
    float mAlpha = 0.0f;
    float mAlphaStart = 0.0f;
    float mAlphaEnd = 0.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    float mParallaxX = 0.0f;
    float mParallaxY = 0.0f;

    void Initialize() { *this = OverlayPackage(); }
    // Alpha clamped to 0..1; over more than one tick it fades from the current alpha.
    void SetAlpha(float pAlpha, int pTicks);
    // One tick: the fade moves on and the offsets scroll.
    void Tick();
    // One canvas-sized quad (1366 x 768 in the current units) seen from the camera.
    void Render(float pCameraLft, float pCameraTop) const;
};
