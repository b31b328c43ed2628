// The lit field's light sum for every window pixel, kept in a float texture: a program
// of its own draws it from the lights the lighting program holds, and the world reads
// it instead of summing every light per fragment; the tile layers, the largest draws,
// read it through a program that does nothing else. It is drawn again only when what
// it was drawn from changes, so a still frame reuses it.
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

    // With the lighting program active and every uniform of the frame sent: reads back
    // what the program will light with, draws the map when that changed, binds it on
    // texture unit 1 and switches the lighting and layer programs to reading it. The
    // lighting program is active again afterwards. Without the means to keep a map (no
    // float frame buffers, no build program, a lighting program that does not know the
    // map) the program is left to sum per fragment.
    void Prepare(DisplayManager* pDisplay);
    // After the world is drawn: texture unit 1 empty again.
    void Release();

    // How often the map was drawn; a still frame leaves it alone.
    int GetBuildCount() const { return mBuildCount; }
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
    };
    // Where the build program takes it.
    struct BuildLocations
    {
        uint32_t mProgram = 0;
        int mCount = -1;
        int mFrame[4] = {};
        int mRect[cxSlots] = {};
        int mShade[cxSlots] = {};
    };

    // The sum's inputs as read back: the viewport, the frame's values and the lights in
    // use in slot order, each as a rectangle (a point twice) and a colour with intensity.
    bool ReadSource(uint32_t pProgram, const int* pViewport, std::vector<float>& rSource);
    bool EnsureTarget(int pW, int pH);
    void Build(DisplayManager* pDisplay);

    SourceLocations mSourceAt;
    BuildLocations mBuildAt;
    std::vector<float> mSource;
    std::vector<float> mBuiltFrom;
    bool mIsInUse = false;
    bool mHasLayerProgram = false;
    bool mIsUnsupported = false;
    int mBuildCount = 0;
    unsigned int mFramebuffer = 0;
    unsigned int mTexture = 0;
    int mW = 0;
    int mH = 0;
};
