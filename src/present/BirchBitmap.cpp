// Bitmaps.
#include "present/BirchBitmap.h"

bool BirchBitmap::xForcePowerOfTwo = false;
int BirchBitmap::xMaxTextureSize = 1024;
BitmapInterruptFunc BirchBitmap::xInterruptCall = nullptr;
bool BirchBitmap::xSuppressInterrupt = false;
