// Shared pieces of the menu and card tests: border images whose 8 x 8 cells are
// told apart by colour, and the test window read back as RGBA pixels.
#pragma once
#include "present/fonts/FontFixtures.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace ktest {

struct Pixel
{
    int r = 0;
    int g = 0;
    int b = 0;
};

// The red value that marks border piece p (0 top left .. 8 bottom right).
inline int PieceRed(int pPiece)
{
    return 20 + 25 * pPiece;
}

// A border image of the given size: the nine cells the cards cut pieces from are
// painted red PieceRed(p) with the given green; every other pixel is pure blue.
// Rows go in bottom first and the image counts as flipped, as archive images do.
inline std::unique_ptr<BirchBitmap> MakeBorderImage(int pWidth, int pHeight, int pGreen)
{
    std::vector<uint8_t> tPixels(static_cast<size_t>(pWidth) * pHeight * 4);
    for (int y = 0; y < pHeight; y++) {
        for (int x = 0; x < pWidth; x++) {
            const int tCol = x < 8 ? 0 : (x >= pWidth - 8 ? 2 : (x < 16 ? 1 : -1));
            const int tRow = y < 8 ? 0 : (y >= pHeight - 8 ? 2 : (y < 16 ? 1 : -1));
            uint8_t* rOut = &tPixels[(static_cast<size_t>(pHeight - 1 - y) * pWidth + x) * 4];
            rOut[3] = 255;
            if (tCol < 0 || tRow < 0) {
                rOut[0] = 0;
                rOut[1] = 0;
                rOut[2] = 255;
                continue;
            }
            rOut[0] = static_cast<uint8_t>(PieceRed(tRow * 3 + tCol));
            rOut[1] = static_cast<uint8_t>(pGreen);
            rOut[2] = 0;
        }
    }
    auto tImage = std::make_unique<BirchBitmap>(tPixels.data(), pWidth, pHeight);
    tImage->SetInternalFlip(true);
    return tImage;
}

// The whole 256 x 256 test window as RGB, rows from the top.
class Readback
{
public:
    Readback()
    {
        glFinish();
        mPixels.resize(cxCanvasSide * cxCanvasSide * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, cxCanvasSide, cxCanvasSide, GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
    }
    Pixel At(int pX, int pY) const
    {
        const size_t tAt = (static_cast<size_t>(cxCanvasSide - 1 - pY) * cxCanvasSide + pX) * 4;
        return Pixel{ mPixels[tAt], mPixels[tAt + 1], mPixels[tAt + 2] };
    }
    // How many pixels differ from pure black.
    int CountLit() const
    {
        int tCount = 0;
        for (size_t i = 0; i < mPixels.size(); i += 4) {
            if (mPixels[i] || mPixels[i + 1] || mPixels[i + 2]) tCount++;
        }
        return tCount;
    }

private:
    std::vector<uint8_t> mPixels;
};

} // namespace ktest
