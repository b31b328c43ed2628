// The lit field's light sum for every window pixel, kept in a float texture: a program
// of its own draws it from the lights the lighting program holds, and the world reads
// it instead of summing every light per fragment; the tile layers, the largest draws,
// read it through a program that does nothing else. Below the window's pixels the
// texture holds a row table: the sum along the rows that actors and midground tiles
// are lit at instead of their own. It is drawn again only when what it was drawn from
// changes, so a still frame reuses it.
#pragma once
#include <cstdint>
#include <vector>

class DisplayManager;

class AdventureLightMap
{
public:
    // The program the world is lit with, which holds the lights.
    static constexpr const char* cxLightingProgram = "AdventureLevel Lighting";
    // The program that draws the map; without it every fragment sums for itself.
    static constexpr const char* cxBuildProgram = "AdventureLevel Light Map";
    // The program a tile layer lit by the map alone is drawn with, when there is one.
    static constexpr const char* cxLayerProgram = "AdventureLevel Lit Layer";
    // Off: every fragment sums the lights itself, as the lighting program always did.
    static bool xIsEnabled;

    AdventureLightMap() = default;
    ~AdventureLightMap();
    AdventureLightMap(const AdventureLightMap&) = delete;
    AdventureLightMap& operator=(const AdventureLightMap&) = delete;

    // The row table's size; rows beyond it, and rows nobody foresaw, are summed per fragment.
    static constexpr int cxRowSlots = 256;

    // With the lighting program active and every uniform of the frame sent: reads back
    // what the program will light with, draws the map when that or the rows changed,
    // binds it on texture unit 1 and switches the lighting and layer programs to reading
    // it. The rows are the "uOverrideY" values the frame is expected to light at. The
    // lighting program is active again afterwards. Without the means to keep a map (no
    // float frame buffers, no build program, a lighting program that does not know the
    // map) the program is left to sum per fragment.
    void Prepare(DisplayManager* pDisplay, std::vector<float> pRows);
    // After the world is drawn: texture unit 1 empty again.
    void Release();

    // How often the whole map was drawn, and the row table alone; a still frame leaves both alone.
    int GetBuildCount() const { return mBuildCount; }
    int GetRowBuildCount() const { return mRowBuildCount; }
    // The rows the table holds this frame.
    int GetRowCount() const { return static_cast<int>(mRows.size()); }
    bool IsInUse() const { return mIsInUse; }
    // Whether this frame's layers without rows of their own may be drawn with the layer program.
    bool HasLayerProgram() const { return mIsInUse && mHasLayerProgram; }

private:
    static constexpr int cxSlots = 128;
    // Where the lighting program keeps what the sum depends on.
    struct SourceLocations
    {
        uint32_t mProgram = 0;
        int mTotal = -1;
        int mFrame[11] = {};
        int mSkip[cxSlots] = {};
        int mType[cxSlots] = {};
        int mPosition[cxSlots] = {};
        int mColor[cxSlots] = {};
        int mIntensity[cxSlots] = {};
        int mRowTable[cxRowSlots / 4] = {};
        int mRowInfo = -1;
    };
    // Where the build program takes it.
    struct BuildLocations
    {
        uint32_t mProgram = 0;
        int mCount = -1;
        int mPointCount = -1;
        int mFrame[4] = {};
        int mRect[cxSlots] = {};
        int mShade[cxSlots] = {};
        int mRowTable[cxRowSlots / 4] = {};
        int mRowInfo = -1;
    };

    // The sum's inputs as read back: the viewport, the frame's values and the lights in
    // use, each as its position (a square's rectangle) and a colour with intensity.
    bool ReadSource(uint32_t pProgram, const int* pViewport, std::vector<float>& rSource);
    bool EnsureTarget(int pW, int pH);
    // Draws the window's pixels and the row table, or the row table alone.
    void Build(DisplayManager* pDisplay, bool pRowsOnly);
    // The row table into a program, four rows to a vector.
    void SendRows(const int* pTable, int pInfo) const;

    SourceLocations mSourceAt;
    BuildLocations mBuildAt;
    std::vector<float> mSource;
    std::vector<float> mBuiltFrom;
    std::vector<float> mRows;
    std::vector<float> mRowsBuiltFrom;
    bool mIsInUse = false;
    bool mHasLayerProgram = false;
    bool mIsUnsupported = false;
    int mBuildCount = 0;
    int mRowBuildCount = 0;
    unsigned int mFramebuffer = 0;
    unsigned int mTexture = 0;
    // The window's part of the map; the row table follows it.
    int mW = 0;
    int mH = 0;
};
