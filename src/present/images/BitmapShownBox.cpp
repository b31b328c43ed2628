// The box of the pixels a bitmap shows, read back from its texture.
#include "present/images/BitmapShownBox.h"

#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace bitmapshown {

// Finds the smallest box round the pixels whose alpha is not zero. Right and bottom are exclusive:
// a single visible pixel at (2, 1) gives left 2, top 1, right 3, bottom 2. The array must hold
// width x height RGBA pixels.
ShownBox ShownBoxOfTexels(const uint8_t* pTexels, int pWidth, int pHeight)
{
    // The box starts inside out, with left and top at their maximum and right and bottom at zero,
    // so the first visible pixel sets all four edges.
    ShownBox tBox{ pWidth, pHeight, 0, 0 };
    for (int y = 0; pTexels && y < pHeight; y++) {
        for (int x = 0; x < pWidth; x++) {
            // Four bytes per pixel, with alpha at offset 3. Even an alpha of 1 counts as shown.
            if (pTexels[(static_cast<size_t>(y) * static_cast<size_t>(pWidth) + static_cast<size_t>(x)) * 4 + 3] == 0) continue;
            tBox = { std::min(tBox.mLeft, x), std::min(tBox.mTop, y), std::max(tBox.mRight, x + 1), std::max(tBox.mBottom, y + 1) };
        }
    }
    // If no pixel was found the box is still inside out, so a plain default box is returned in its
    // place.
    return tBox.IsEmpty() ? ShownBox{} : tBox;
}

// Gives the box in the bitmap's own coordinates, offsets included. When the texture cannot be
// examined the whole bitmap rectangle is returned, whereas a texture that was read and shows
// nothing gives an empty box. Reading a texture back makes the CPU wait for GL, so this is costly
// to call for each frame.
ShownBox ShownBoxOf(const BirchBitmap* pBitmap)
{
    if (!pBitmap || pBitmap->GetWidth() < 1 || pBitmap->GetHeight() < 1) return ShownBox{};
    const int tWidth = pBitmap->GetWidth();
    const int tHeight = pBitmap->GetHeight();
    const ShownBox tWhole{ pBitmap->GetXOffset(), pBitmap->GetYOffset(), pBitmap->GetXOffset() + tWidth,
                           pBitmap->GetYOffset() + tHeight };
    // A tiled image is spread over several textures, so there is no single one to read.
    if (pBitmap->IsTiled() || !pBitmap->GetGLTextureHandle()) return tWhole;

    // The binding is remembered and put back after the read, so the caller's GL state keeps its
    // texture.
    GLint tWasBound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &tWasBound);
    pBitmap->Bind();
    GLint tTexWidth = 0, tTexHeight = 0;
    // The texture can be larger than the bitmap, as in an atlas, so its real size is asked of GL.
    // The buffer below must hold the whole level because glGetTexImage cannot read just a part.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tTexWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &tTexHeight);
    std::vector<uint8_t> tTexture;
    if (tTexWidth > 0 && tTexHeight > 0) {
        tTexture.assign(static_cast<size_t>(tTexWidth) * static_cast<size_t>(tTexHeight) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tTexture.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tWasBound));
    // GL reported no size for the level, so there are no pixels to judge by and the full rectangle
    // is used.
    if (tTexture.empty()) return tWhole;

    // The image's pixels as the bitmap draws them: its rectangle of the texture spread
    // over its width and height, top row first, turned over where it is stored flipped.
    float tT0 = pBitmap->GetAtlasTop();
    float tT1 = pBitmap->GetAtlasBot();
    // Swapping the two ends makes the loop below walk the rows in the opposite direction, with no
    // separate case for flipped images.
    if (pBitmap->GetInternalFlip()) std::swap(tT0, tT1);
    const float tS0 = pBitmap->GetAtlasLft();
    const float tS1 = pBitmap->GetAtlasRgt();
    std::vector<uint8_t> tImage(static_cast<size_t>(tWidth) * static_cast<size_t>(tHeight) * 4, 0);
    for (int y = 0; y < tHeight; y++) {
        // The half samples the middle of each row, away from the edges between texels. With 4
        // image rows over 0 to 0.5 of a texture 8 high, row 0 gives 0.0625 and texel row 0, and
        // row 3 gives 0.4375 and texel row 3.
        const float tT = tT0 + (tT1 - tT0) * (static_cast<float>(y) + 0.5f) / static_cast<float>(tHeight);
        // The clamp keeps a coordinate of 1.0, or a slight rounding error at the border, from
        // indexing past the last row.
        const int tRow = std::clamp(static_cast<int>(std::floor(tT * static_cast<float>(tTexHeight))), 0, tTexHeight - 1);
        for (int x = 0; x < tWidth; x++) {
            const float tS = tS0 + (tS1 - tS0) * (static_cast<float>(x) + 0.5f) / static_cast<float>(tWidth);
            const int tColumn = std::clamp(static_cast<int>(std::floor(tS * static_cast<float>(tTexWidth))), 0, tTexWidth - 1);
            const size_t tFrom = (static_cast<size_t>(tRow) * static_cast<size_t>(tTexWidth) + static_cast<size_t>(tColumn)) * 4;
            const size_t tTo = (static_cast<size_t>(y) * static_cast<size_t>(tWidth) + static_cast<size_t>(x)) * 4;
            std::copy(tTexture.begin() + static_cast<long>(tFrom), tTexture.begin() + static_cast<long>(tFrom) + 4,
                      tImage.begin() + static_cast<long>(tTo));
        }
    }
    ShownBox tBox = ShownBoxOfTexels(tImage.data(), tWidth, tHeight);
    // An empty box is returned before the offsets are added, so it stays a default box wherever
    // the bitmap is placed.
    if (tBox.IsEmpty()) return tBox;
    // The scan counts from the image's own corner; adding the offsets puts the result in the same
    // coordinates as the whole rectangle above.
    tBox.mLeft += pBitmap->GetXOffset();
    tBox.mRight += pBitmap->GetXOffset();
    tBox.mTop += pBitmap->GetYOffset();
    tBox.mBottom += pBitmap->GetYOffset();
    return tBox;
}

} // namespace bitmapshown
