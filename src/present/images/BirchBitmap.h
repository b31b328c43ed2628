// A texture with its sizes and drawing operations: the rectangle of the texture
// that holds the image, the stored and untrimmed sizes, the offset of the stored
// image in its canvas, cached quads and a table of hitboxes. The class also
// holds the program-wide upload state: texture parameters, sprite padding, the
// loading hook, the shelf-packed atlas and the tiled upload of oversized images.
#pragma once
#include "core/math/KestrelColor.h"

#include <cstdint>

class BirchLinkedList;
struct BirchBitmapPrecache;
struct lua_State;

typedef void (*BitmapInterruptFunc)();

// Four 16-bit values in the order the IMAGE lump stores them; their meaning is the
// content's own.
struct BirchHitbox
{
    int16_t mValues[4];
};

class BirchBitmap
{
public:
    // Copied from the option "ForcePowerOfTwo" once the configuration has run.
    static bool xForcePowerOfTwo;
    // The driver's largest texture side; 1024 until the display manager asks.
    static int xMaxTextureSize;
    // No image side may exceed this, whatever the driver says: readers refuse larger
    // images, which keeps every size and cursor sum far from overflowing.
    static constexpr int cxLargestTextureSide = 16384;
    // The loading screen's progress hook, called after each long loading step
    // unless suppressed.
    static BitmapInterruptFunc xInterruptCall;
    static bool xSuppressInterrupt;

    // Texture parameters: minifying filter, magnifying filter, base level, maximum
    // level, wrap S, wrap T. The current set applies to every upload.
    static constexpr int cxTextureFlagsTotal = 6;
    static int32_t xStaticFlags[cxTextureFlagsTotal];
    static int32_t xDefaultFlags[cxTextureFlagsTotal];
    static bool xPadSpriteForEdging;
    // The compressed formats of payload codes 3 to 6.
    static const uint32_t cGLLookups[4];

    // The atlas of small lump images. Nothing clears xDisallowAtlasing, so every
    // lump image gets a texture of its own unless code sets it deliberately.
    static bool xDisallowAtlasing;
    static bool xIsAtlasModeActive;
    static BirchBitmap* xrActiveAtlas;
    static uint8_t* xAtlasData;
    static int xAtlasDataLen;
    static int xAtlasStride;
    static float xAtlasMaxSize;
    static int xAtlasCurrentX;
    static int xAtlasCurrentY;
    static int xAtlasCurrentTallest;
    static float xLastAtlasLft;
    static float xLastAtlasTop;
    static float xLastAtlasRgt;
    static float xLastAtlasBot;

    // A tiled upload prepared for the next bitmap made from a path.
    static bool xThisIsMultiTexture;
    static int xMultiTexX;
    static int xMultiTexY;
    static int xMultiTexSizeX;
    static int xMultiTexSizeY;
    static uint32_t** xMultiGLHandles;

    static int xTotalBitmaps;

    BirchBitmap();
    // Adopts the texture; a non-zero one gives its level-0 size as both sizes.
    explicit BirchBitmap(uint32_t pTexture);
    // A bitmap from an image file. Image files are not read: such a bitmap has no
    // texture and draws nothing unless a tiled upload was prepared for it.
    explicit BirchBitmap(const char* pPath);
    // Raw RGBA pixels, buffer row 0 first, uploaded into a texture of its own.
    BirchBitmap(uint8_t* pPixels, int pWidth, int pHeight);
    ~BirchBitmap();
    BirchBitmap(const BirchBitmap&) = delete;
    BirchBitmap& operator=(const BirchBitmap&) = delete;
    static void DeleteThis(void* pBitmap);
    // The deleter of a bitmap lent to the data library by an owner that keeps it:
    // it deletes nothing, and still marks the entry as a bitmap.
    static void KeepThis(void* pBitmap);
    // Pixels of an image file: none for every path, so the upload gives 0.
    static uint8_t* LoadBitmap(const char* pPath, int& rWidth, int& rHeight);
    static uint32_t ProcessBitmap(const char* pPath);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetTrueWidth() const { return mTrueWidth; }
    int GetTrueHeight() const { return mTrueHeight; }
    int GetXOffset() const { return mXOffset; }
    int GetYOffset() const { return mYOffset; }
    uint32_t GetGLTextureHandle() const { return mTextureHandle; }
    float GetAtlasLft() const { return mAtlasLft; }
    float GetAtlasTop() const { return mAtlasTop; }
    float GetAtlasRgt() const { return mAtlasRgt; }
    float GetAtlasBot() const { return mAtlasBot; }
    bool GetInternalFlip() const { return mInternalFlip; }
    // True when the bitmap owns its texture (the name is the engine's own).
    bool IsSubBitmap() const { return mOwnsTexture; }
    bool IsTiled() const { return mIsTiled; }
    int GetTileColumns() const { return mTilesX; }
    int GetTileRows() const { return mTilesY; }

    void SetSizes(int pWidth, int pHeight);
    void SetTrueSizes(int pWidth, int pHeight);
    void SetOffset(int pX, int pY);
    void SetInternalFlip(bool pFlag) { mInternalFlip = pFlag; }
    void SetAtlasCoordinates(float pLft, float pTop, float pRgt, float pBot);
    void FlipAtlasCoordinates();
    void MoveAtlasInBy(float pX, float pY);
    void AssignHandle(uint32_t pTexture, bool pOwnsTexture, bool pKeepSizes);
    void Bind() const;

    // Hitboxes.
    int GetTotalHitboxes() const { return mHitboxesTotal; }
    void AllocateHitboxes(int pTotal);
    void SetHitbox(int pSlot, int pA, int pB, int pC, int pD);
    void SetHitbox(int pSlot, const BirchHitbox& pHitbox);
    BirchHitbox GetHitbox(int pSlot) const;

    // Drawing, in the current model-view frame. Flags: 1 mirror across, 2 mirror down.
    void Draw();
    void Draw(float pX, float pY);
    void Draw(float pX, float pY, int pFlags);
    void DrawScaled(float pX, float pY, float pScaleX, float pScaleY);
    void DrawScaled(float pX, float pY, float pScaleX, float pScaleY, int pFlags);
    void RenderAt();
    static void DrawHorizontalPercent(BirchBitmap* pBitmap, float pFraction);
    // A bordered card: the image cut into nine pieces at pFractions of its width and
    // height (first 0, last 1), drawn between the columns pXs and rows pYs in one batch.
    void DrawNineSlice(const float pXs[4], const float pYs[4], const float pFractions[4]);
    void Rotate(float pAngle);
    void Unrotate(float pAngle);
    void TranslateOffsets();
    void UntranslateOffsets();
    void DrawMultiTexture(float pX, float pY, int pFlags);

    // Untextured fills; each leaves the colour opaque white.
    static void DrawFullBlack(float pAlpha);
    static void DrawFullColor(const KestrelColor& pColor);
    static void DrawRectFill(float pLft, float pTop, float pRgt, float pBot, const KestrelColor& pColor);
    static void DrawRect(float pLft, float pTop, float pRgt, float pBot, const KestrelColor& pColor, float pLineWidth);
    static void DrawPolyLines(const float* pPoints, const KestrelColor& pColor, float pScale);

    // Colour-swap shader uniforms.
    static constexpr int cxMaxSwapColors = 32;
    static void SetSwapColorsTotal(uint32_t pProgram, int pTotal);
    static void SetSwapColor(uint32_t pProgram, int pIndex, const KestrelColor& pSource, const KestrelColor& pDestination);

    // Uploads.
    static void SetPrecacheFlags(BirchBitmapPrecache* pRecord);
    static void RestoreDefaultTextureFlags();
    static uint32_t UploadCompressed(BirchBitmapPrecache* pRecord);
    static uint32_t UploadCompressed(uint8_t* pPixels, int pWidth, int pHeight, uint32_t pTexture, int pCode, uint32_t pLength);
    static uint32_t UploadData(uint8_t* pPixels, int pWidth, int pHeight);
    static uint32_t UploadData(uint8_t* pPixels, int pWidth, int pHeight, uint32_t pTexture);
    static uint32_t UploadMonoColor(uint8_t* pPixel, uint32_t pTexture);
    static uint32_t UploadBitmap(uint8_t* pPixels, int pWidth, int pHeight, uint32_t pTexture, int pCode, uint32_t pLength);
    static uint8_t* GetDataFrom(uint8_t* pPayload, int& sWidth, int& sHeight, int pCode, uint32_t& sLength);
    static void InterceptGlTexImage2D(uint32_t pTarget, int pLevel, int pInternalFormat, int pWidth, int pHeight,
                                      int pBorder, uint32_t pFormat, uint32_t pType, const void* pPixels);
    static void UploadBitmapMultiTexture(uint8_t* pPixels, int pWidth, int pHeight, int pCode, uint32_t pLength);
    // Forgets a prepared tiled upload nobody took, deleting its textures.
    static void ClearMultiTexture();

    // Run-line payloads (codes 8 and 9). Checks walk the whole stream and give the
    // first fault found, or null for a stream that stays inside its payload and image.
    static const char* CheckRunLines(const uint8_t* pPayload, uint32_t pLength, int pWidth, int pHeight, bool pVertical);
    static uint8_t* UncompressHorizontalData(const uint8_t* pPayload, uint32_t pLength, int& sWidth, int& sHeight);
    static uint8_t* UncompressVerticalData(const uint8_t* pPayload, uint32_t pLength, int& sWidth, int& sHeight);
    static void UncompressHorizontalDataIntoAtlas(const uint8_t* pPayload, uint32_t pLength, int pWidth, int pHeight);
    static void UncompressVerticalDataIntoAtlas(const uint8_t* pPayload, uint32_t pLength, int pWidth, int pHeight);
    // Bytes a payload of that code must hold for a w x h image; 0 for codes whose
    // size is not fixed by w and h (run lines) or that no upload accepts.
    static uint64_t RequiredPayloadBytes(int pCode, int pWidth, int pHeight);

    // The atlas.
    static void PutDataIntoAtlas(const uint8_t* pPayload, int& sWidth, int& sHeight, int pCode, uint32_t pLength);
    // Places a lump image at the packing cursor (starting or finishing atlases as
    // needed) and gives the bitmap its rectangle there.
    static void PlaceIntoAtlas(BirchBitmap* pBitmap, const uint8_t* pPayload, int pWidth, int pHeight, int pCode, uint32_t pLength);
    void FinishAtlas();
    void AddToAtlasList(BirchBitmap* pBitmap);
    // Makes this bitmap the head of a new, empty atlas.
    void BeginAtlas();

    static void HookToLuaState(lua_State* pLuaState);

private:
    void DropCachedQuads();
    void DeleteTiles();
    // Steps 3 to 8 of a draw: mirrors, flip, the cached list.
    void DrawQuad(float pX, float pY, int pFlags);

    bool mInternalFlip = false;
    int32_t mXOffset = 0;
    int32_t mYOffset = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mTrueWidth = 0;
    int32_t mTrueHeight = 0;
    bool mOwnsTexture = true;
    uint32_t mTextureHandle = 0;
    // The drawn quad of each mirror combination (0 none, 1 across, 2 down, 3 both),
    // fixed on its first draw and dropped when the texture changes.
    struct CachedQuad
    {
        bool mBuilt;
        float mS0, mS1, mT0, mT1;
        float mWidth, mHeight;
    };
    CachedQuad mQuads[4] = {};
    float mAtlasLft = 0.0f;
    float mAtlasRgt = 1.0f;
    float mAtlasTop = 0.0f;
    float mAtlasBot = 1.0f;
    BirchLinkedList* mAtlasList = nullptr;
    bool mIsTiled = false;
    int32_t mTilesX = 0;
    int32_t mTilesY = 0;
    uint32_t** mTileHandles = nullptr;
    int32_t mHitboxesTotal = 0;
    BirchHitbox* mHitboxes = nullptr;
};

// A new buffer holding the rectangle x0 <= x < x1, y0 <= y < y1 of a raw w x h image
// (negative starts become 0, ends are clipped to the image); null when empty.
uint8_t* CopyRegion(const uint8_t* pPixels, int pWidth, int pHeight, int pX0, int pY0, int pX1, int pY1, int& rOutWidth,
                    int& rOutHeight, uint32_t& rOutSize);
