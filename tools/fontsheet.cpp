// fontsheet: renders the printable ASCII characters of a TrueType font into a
// character-sheet PNG and writes the width script that places each character.
//   fontsheet <font.ttf> <pixel size> <sheet width> <out.png> <out.lua> <sheet name>
// Every character gets a cell as wide as its advance and as tall as the line, all
// on one baseline; cells run left to right and wrap to a new band of the sheet.
// White pixels carry the coverage as alpha. The sample data's bitmap fonts were
// made with it from Debian's DejaVu Sans.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Cell
{
    int mCode;
    int mLeft;
    int mTop;
    int mAdvance;
};

int Fail(const char* pMessage)
{
    fprintf(stderr, "fontsheet: %s\n", pMessage);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) return Fail("usage: fontsheet <font.ttf> <pixel size> <sheet width> <out.png> <out.lua> <sheet name>");
    const int tSize = atoi(argv[2]);
    const int tSheetWidth = atoi(argv[3]);
    if (tSize < 4 || tSize > 64 || tSheetWidth < 64 || tSheetWidth > 4096) return Fail("size or width out of range");

    FT_Library tLibrary = nullptr;
    FT_Face tFace = nullptr;
    if (FT_Init_FreeType(&tLibrary) || FT_New_Face(tLibrary, argv[1], 0, &tFace)) return Fail("cannot open the font");
    FT_Set_Pixel_Sizes(tFace, 0, static_cast<FT_UInt>(tSize));
    const int tAscent = static_cast<int>(tFace->size->metrics.ascender >> 6);
    const int tLine = tAscent - static_cast<int>(tFace->size->metrics.descender >> 6);

    // Place the cells first, then size the sheet to hold them.
    std::vector<Cell> tCells;
    int tX = 0;
    int tTop = 0;
    for (int c = 32; c < 127; c++) {
        if (FT_Load_Char(tFace, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT)) continue;
        const int tAdvance = static_cast<int>((tFace->glyph->advance.x + 32) >> 6);
        if (tX + tAdvance > tSheetWidth) {
            tX = 0;
            tTop += tLine + 1;
        }
        tCells.push_back({c, tX, tTop, tAdvance});
        tX += tAdvance + 1;
    }
    const int tSheetHeight = tTop + tLine;
    std::vector<unsigned char> tPixels(static_cast<size_t>(tSheetWidth) * tSheetHeight * 4, 0);
    for (size_t i = 0; i < tPixels.size(); i += 4) tPixels[i] = tPixels[i + 1] = tPixels[i + 2] = 255;

    for (const Cell& rCell : tCells) {
        if (FT_Load_Char(tFace, static_cast<FT_ULong>(rCell.mCode), FT_LOAD_RENDER)) continue;
        const FT_Bitmap& rBitmap = tFace->glyph->bitmap;
        const int tPitch = rBitmap.pitch < 0 ? -rBitmap.pitch : rBitmap.pitch;
        for (int k = 0; k < static_cast<int>(rBitmap.rows); k++) {
            const int y = rCell.mTop + tAscent - tFace->glyph->bitmap_top + k;
            if (y < rCell.mTop || y >= rCell.mTop + tLine) continue;
            for (int l = 0; l < static_cast<int>(rBitmap.width); l++) {
                const int x = rCell.mLeft + tFace->glyph->bitmap_left + l;
                if (x < rCell.mLeft || x >= rCell.mLeft + rCell.mAdvance || x >= tSheetWidth) continue;
                tPixels[(static_cast<size_t>(y) * tSheetWidth + x) * 4 + 3] = rBitmap.buffer[k * tPitch + l];
            }
        }
    }

    png_image tImage = {};
    tImage.version = PNG_IMAGE_VERSION;
    tImage.width = static_cast<png_uint_32>(tSheetWidth);
    tImage.height = static_cast<png_uint_32>(tSheetHeight);
    tImage.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&tImage, argv[4], 0, tPixels.data(), 0, nullptr)) return Fail("cannot write the sheet");

    FILE* tScript = fopen(argv[5], "w");
    if (!tScript) return Fail("cannot write the width script");
    fprintf(tScript, "-- Width script of the \"%s\" character sheet: one BirchFont_SetBitmapCharacter\n", argv[6]);
    fprintf(tScript, "-- call per character (code, left, top, right, bottom, advance), rows counted\n");
    fprintf(tScript, "-- from the top of the sheet. Made by tools/fontsheet from DejaVu Sans at %i pixels.\n", tSize);
    for (const Cell& rCell : tCells) {
        fprintf(tScript, "BirchFont_SetBitmapCharacter(%i, %i, %i, %i, %i, %i)\n", rCell.mCode, rCell.mLeft, rCell.mTop,
                rCell.mLeft + rCell.mAdvance, rCell.mTop + tLine, rCell.mAdvance);
    }
    const bool tWritten = fclose(tScript) == 0;
    FT_Done_Face(tFace);
    FT_Done_FreeType(tLibrary);
    return tWritten ? 0 : Fail("cannot finish the width script");
}
