// Small pieces the visual-novel level and its menus share: quiet asset lookups
// (missing art is expected before a story has loaded it), the press, release and
// sound calls, the mouse, the story path and script runs with one text argument.
#pragma once
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"

#include <cstdio>
#include <string>

class BirchBitmap;
class BirchFont;

namespace veilwood {

constexpr const char* cxStoryPathVar = "Root/Paths/System/Startup/sVeilwoodPath";
constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;
// One screen in the pixels of a background picture, which the level draws at half scale.
constexpr float cxScreenInPictureW = 2.0f * cxCanvasW;
constexpr float cxScreenInPictureH = 2.0f * cxCanvasH;

inline BirchBitmap* QuietBitmap(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetBitmap(pPath);
}

inline BirchFont* QuietFont(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetFontEntry(pPath);
}

inline bool Pressed(const char* pControl)
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pControl);
}

inline bool Released(const char* pControl)
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstRelease(pControl);
}

inline void PlaySound(const char* pCue)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pCue);
}

inline void ReadMouse(float& sX, float& sY)
{
    sX = 0.0f;
    sY = 0.0f;
    float tWheel = 0.0f;
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->GetMouseCoordsF(sX, sY, tWheel);
}

// The story folder followed by the tail, e.g. "/GalleryController.lua".
inline std::string StoryFile(const char* pTail)
{
    return std::string(DataLibrary::GetGamePath(cxStoryPathVar)) + pTail;
}

inline void RunScript(const char* pPath)
{
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(pPath);
}

inline void RunScriptWith(const char* pPath, const char* pArgument)
{
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(pPath, 1, "S", pArgument);
}

} // namespace veilwood

#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>

namespace veilwood {

// Texture coordinates of a picture, mapped into the part of its texture (or atlas)
// that holds it.
inline float AtlasS(const BirchBitmap* pImage, float pS)
{
    return pImage->GetAtlasLft() + pS * (pImage->GetAtlasRgt() - pImage->GetAtlasLft());
}
inline float AtlasT(const BirchBitmap* pImage, float pT)
{
    return pImage->GetAtlasTop() + pT * (pImage->GetAtlasBot() - pImage->GetAtlasTop());
}

// A part of a picture (texture coordinates s0..s1, t0..t1) drawn into a rectangle:
// t1 at the top edge, t0 at the bottom. Pictures without a texture draw nothing.
// The caller sets the colour.
inline void DrawPart(BirchBitmap* pImage, float pS0, float pT0, float pS1, float pT1, float pLft, float pTop, float pRgt,
                     float pBot)
{
    if (!pImage || !pImage->GetGLTextureHandle()) return;
    pImage->Bind();
    const float tS0 = AtlasS(pImage, pS0);
    const float tS1 = AtlasS(pImage, pS1);
    const float tT0 = AtlasT(pImage, pT0);
    const float tT1 = AtlasT(pImage, pT1);
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, tT1); glVertex2f(pLft, pTop);
    glTexCoord2f(tS1, tT1); glVertex2f(pRgt, pTop);
    glTexCoord2f(tS1, tT0); glVertex2f(pRgt, pBot);
    glTexCoord2f(tS0, tT0); glVertex2f(pLft, pBot);
    glEnd();
}

// The part of a background picture that the level shows on one screen before the
// player pans: from its top left corner, one screen or the whole picture where it is
// smaller. Texture coordinates s from 0 to mS1 and t from mT0 up to 1 (the top), and
// its size in picture pixels.
struct SceneShare
{
    float mS1 = 1.0f;
    float mT0 = 0.0f;
    float mW = 0.0f;
    float mH = 0.0f;
};
inline SceneShare ScreenShareOf(const BirchBitmap* pImage)
{
    SceneShare tShare;
    if (!pImage) return tShare;
    const float tTrueW = static_cast<float>(pImage->GetTrueWidth());
    const float tTrueH = static_cast<float>(pImage->GetTrueHeight());
    tShare.mW = std::min(tTrueW, cxScreenInPictureW);
    tShare.mH = std::min(tTrueH, cxScreenInPictureH);
    if (tTrueW > 0.0f) tShare.mS1 = tShare.mW / tTrueW;
    if (tTrueH > 0.0f) tShare.mT0 = 1.0f - tShare.mH / tTrueH;
    return tShare;
}

// A scene as the player saw it, stretched over a rectangle: a picture wider than the
// screen, which pans in play, shows the screen's part of it rather than the whole.
inline void DrawSceneStretched(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot)
{
    const SceneShare tShare = ScreenShareOf(pImage);
    DrawPart(pImage, 0.0f, tShare.mT0, tShare.mS1, 1.0f, pLft, pTop, pRgt, pBot);
}

// A corner button (close, settings) under the mouse: it lights up and takes a white
// frame, as the large buttons turn white under it.
inline void DrawCornerHighlight(const TwoDimensionReal& pRect)
{
    BirchBitmap::DrawRectFill(pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot, KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 0.3f));
    BirchBitmap::DrawRect(pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot, KestrelColor::cxWhite, 2.0f);
    KestrelColor::ClearMixer();
}

} // namespace veilwood
