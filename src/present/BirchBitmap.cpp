// Bitmaps.
#include "present/BirchBitmap.h"

// Sets the starting values of the shared texture limits and the loading-progress hook.
bool BirchBitmap::xForcePowerOfTwo = false;
int BirchBitmap::xMaxTextureSize = 1024;
float BirchBitmap::xAtlasMaxSize = 4096.0f;
BitmapInterruptFunc BirchBitmap::xInterruptCall = nullptr;
bool BirchBitmap::xSuppressInterrupt = false;
