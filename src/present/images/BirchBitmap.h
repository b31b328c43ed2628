// A texture with its sizes and drawing operations: the rectangle of the texture
// that holds the image, the stored and untrimmed sizes, the offset of the stored
// image in its canvas and a table of hitboxes. The class also holds the program-wide
// upload state: texture parameters, sprite padding, the loading hook and the atlas.
#pragma once
#include <cstdint>

class BirchLinkedList;
struct BirchBitmapPrecache;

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

    static int xTotalBitmaps;

    BirchBitmap();
    // A bitmap from an image file. Image files are not read: such a bitmap has no
    // texture and draws nothing; images reach the engine through archives.
    explicit BirchBitmap(const char* pPath);
    ~BirchBitmap();
    BirchBitmap(const BirchBitmap&) = delete;
    BirchBitmap& operator=(const BirchBitmap&) = delete;
    static void DeleteThis(void* pBitmap);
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

    void SetSizes(int pWidth, int pHeight);
    void SetTrueSizes(int pWidth, int pHeight);
    void SetOffset(int pX, int pY);
    void SetInternalFlip(bool pFlag) { mInternalFlip = pFlag; }
    void SetAtlasCoordinates(float pLft, float pTop, float pRgt, float pBot);
    void AssignHandle(uint32_t pTexture, bool pOwnsTexture, bool pKeepSizes);
    void Bind() const;
    // The image at its offset from the origin of the current model-view frame.
    void Draw();

    // Hitboxes.
    int GetTotalHitboxes() const { return mHitboxesTotal; }
    void AllocateHitboxes(int pTotal);
    void SetHitbox(int pSlot, int pA, int pB, int pC, int pD);
    void SetHitbox(int pSlot, const BirchHitbox& pHitbox);
    BirchHitbox GetHitbox(int pSlot) const;

    // Uploads.
    static void SetPrecacheFlags(BirchBitmapPrecache* pRecord);
    static uint32_t UploadCompressed(BirchBitmapPrecache* pRecord);
    static uint32_t UploadBitmap(uint8_t* pPixels, int pWidth, int pHeight, uint32_t pTexture, int pCode, uint32_t pLength);
    static uint8_t* GetDataFrom(uint8_t* pPayload, int& sWidth, int& sHeight, int pCode, uint32_t& sLength);

    // The atlas.
    static void PutDataIntoAtlas(const uint8_t* pPayload, int& sWidth, int& sHeight, int pCode, uint32_t pLength);
    void FinishAtlas();
    void AddToAtlasList(BirchBitmap* pBitmap);
    // Makes this bitmap the head of a new, empty atlas.
    void BeginAtlas();

private:
    void DeleteDisplayLists();

    bool mInternalFlip = false;
    int32_t mXOffset = 0;
    int32_t mYOffset = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mTrueWidth = 0;
    int32_t mTrueHeight = 0;
    bool mOwnsTexture = true;
    uint32_t mTextureHandle = 0;
    uint32_t mDisplayLists[4] = {0, 0, 0, 0};
    float mAtlasLft = 0.0f;
    float mAtlasRgt = 1.0f;
    float mAtlasTop = 0.0f;
    float mAtlasBot = 1.0f;
    BirchLinkedList* mAtlasList = nullptr;
    int32_t mHitboxesTotal = 0;
    BirchHitbox* mHitboxes = nullptr;
};
