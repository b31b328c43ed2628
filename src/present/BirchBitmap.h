// A texture with its sizes and drawing operations. Only the switches that the
// core already reads exist so far.
#pragma once

typedef void (*BitmapInterruptFunc)();

class BirchBitmap
{
public:
    // Copied from the option "ForcePowerOfTwo" once the configuration has run.
    static bool xForcePowerOfTwo;
    // The driver's largest texture side; 1024 until the display manager asks.
    static int xMaxTextureSize;
    // Largest side of a texture atlas; half the driver's largest texture once
    // the display manager asks.
    static float xAtlasMaxSize;
    // The loading screen's progress hook, called after each long loading step
    // unless suppressed.
    static BitmapInterruptFunc xInterruptCall;
    static bool xSuppressInterrupt;
};
