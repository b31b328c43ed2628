// One drawing on the 1366 x 768 canvas, scaled over the whole of the current GL
// window, read back as RGB; regions of the canvas are compared between two drawings.
#pragma once
#include <SDL.h>
#include <SDL_opengl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace ktest {

class CanvasReadback
{
public:
    // Clears to black, sets the canvas projection, draws and reads the back buffer.
    explicit CanvasReadback(const std::function<void()>& pDraw)
    {
        SDL_Window* rWindow = SDL_GL_GetCurrentWindow();
        if (rWindow) SDL_GL_GetDrawableSize(rWindow, &mWidth, &mHeight);
        if (mWidth < 1 || mHeight < 1) return;
        glViewport(0, 0, mWidth, mHeight);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, 1366.0, 768.0, 0.0, 0.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDrawBuffer(GL_BACK);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        pDraw();
        glFinish();
        mPixels.resize(static_cast<size_t>(mWidth) * mHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, mWidth, mHeight, GL_RGB, GL_UNSIGNED_BYTE, mPixels.data());
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    bool IsRead() const { return !mPixels.empty(); }

    // The window pixels under a canvas rectangle, row by row from its top.
    std::vector<uint8_t> Region(float pLeft, float pTop, float pRight, float pBottom) const
    {
        std::vector<uint8_t> tOut;
        if (mPixels.empty()) return tOut;
        const float tScaleX = static_cast<float>(mWidth) / 1366.0f;
        const float tScaleY = static_cast<float>(mHeight) / 768.0f;
        const int tX0 = static_cast<int>(pLeft * tScaleX);
        const int tX1 = static_cast<int>(pRight * tScaleX);
        const int tY0 = static_cast<int>(pTop * tScaleY);
        const int tY1 = static_cast<int>(pBottom * tScaleY);
        for (int y = tY0; y < tY1 && y < mHeight; y++) {
            for (int x = tX0; x < tX1 && x < mWidth; x++) {
                const size_t tAt = (static_cast<size_t>(mHeight - 1 - y) * mWidth + x) * 3;
                tOut.insert(tOut.end(), mPixels.begin() + static_cast<long>(tAt), mPixels.begin() + static_cast<long>(tAt) + 3);
            }
        }
        return tOut;
    }

    // The window's size, and one window pixel (x from the left, y from the top) as RGB.
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    std::array<int, 3> WindowPixel(int pX, int pY) const
    {
        if (mPixels.empty() || pX < 0 || pY < 0 || pX >= mWidth || pY >= mHeight) return { -1, -1, -1 };
        const size_t tAt = (static_cast<size_t>(mHeight - 1 - pY) * mWidth + pX) * 3;
        return { mPixels[tAt], mPixels[tAt + 1], mPixels[tAt + 2] };
    }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
};

} // namespace ktest
