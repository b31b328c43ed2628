// Fonts.
#include "present/fonts/BirchFont.h"

#include "core/base/Common.h"
#include "core/script/LuaManager.h"
#include "present/images/BirchBitmap.h"

#include <cstdlib>

float BirchFont::xDownfadeBegin = 1.5f;
float BirchFont::xDownfadeEnd = 0.5f;
int BirchFont::xOutlineSize = 1;
FT_Library BirchFont::xFTLibrary = nullptr;

BirchFont::BirchFont()
{
    mType = cxTypeBirchFont;
}

BirchFont::~BirchFont()
{
    free(mPath);
}

bool BirchFont::ConstructWith(const char* pPath, int pSize, uint8_t pFlags)
{
    if (!pPath) return false;
    ResetString(mPath, pPath);
    mSize = pSize;
    mFlags = pFlags;
    return true;
}

void BirchFont::SetDownfade(float pTop, float pBottom)
{
    if (pTop < 0.0f || pBottom < 0.0f) {
        xDownfadeBegin = 1.5f;
        xDownfadeEnd = 0.5f;
        return;
    }
    xDownfadeBegin = pTop > 1.0f ? 1.0f : pTop;
    xDownfadeEnd = pBottom > 1.0f ? 1.0f : pBottom;
}

void BirchFont::SetOutlineWidth(int pWidth)
{
    if (pWidth <= 0) pWidth = 1;
    if (pWidth > 3) pWidth = 3;
    xOutlineSize = pWidth;
}

void BirchFont::SetInternalBitmap(BirchBitmap* pSheet)
{
    if (!pSheet) return;
    mIsBitmapMode = true;
    mFlipCharacterRows = true;
    rCharacterSheet = pSheet;
    mIsReady = true;
}

void BirchFont::RunVariableWidthScript(const char* pPath)
{
    mIsVariableWidth = pPath != nullptr;
    if (!pPath) return;
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->PushExecPop(this, pPath);
}
