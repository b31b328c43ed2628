// The window and its context, display modes, fullscreen, the letterbox of the
// canvas, mouse mapping and the GL enumeration names.
#include "present/display/DisplayManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/options/OptionsManager.h"
#include "firstperson/level/VisualLevel.h"
#include "present/images/BirchBitmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int DisplayManager::xHorizontalOffset = 0;
int DisplayManager::xVerticalOffset = 0;
// A zero viewport size means that no letterbox has been computed yet: StdOrtho then sets no
// projection and MapMouseToCanvas refuses to map.
int DisplayManager::xViewportW = 0;
int DisplayManager::xViewportH = 0;
float DisplayManager::xViewportScaleX = 1.0f;
float DisplayManager::xViewportScaleY = 1.0f;
// The letterbox offsets divided by the viewport scale, that is, the band sizes in canvas units.
// StdOrtho derives them anew on each call.
float DisplayManager::xScaledOffsetX = 0.0f;
float DisplayManager::xScaledOffsetY = 0.0f;
// True confines drawing to the canvas image through glViewport; false lets StdOrtho open the whole
// window and place the canvas by translating and scaling.
bool DisplayManager::xUseHardLetterbox = true;
// FlipFullscreen clears this, and HasGrabbedMouse answers false for as long as it is clear.
bool DisplayManager::xHasHadRenderPassSinceFullscreen = false;
float DisplayManager::xMouseLockX = 0.0f;
float DisplayManager::xMouseLockY = 0.0f;
bool DisplayManager::xLowDefinitionFlag = false;
// Static, so it does not belong to one manager; ConstructEnumerationList fills it once and returns
// early after that.
BirchLinkedList* DisplayManager::xEnumerationList = nullptr;
char* DisplayManager::xShaderBuildPath = nullptr;

// ---- Display mode records ----

void DisplayModePack::Initialize()
{
    mWidth = 0;
    mHeight = 0;
    mRefreshRate = 0;
    mLabel = nullptr;
}

// Both the label and the record are released with free, so this fits only a record allocated on
// its own. The entries of mModes share one block and are released by the destructor instead.
void DisplayModePack::DeleteThis(void* pPack)
{
    if (!pPack) return;
    DisplayModePack* rPack = static_cast<DisplayModePack*>(pPack);
    free(rPack->mLabel);
    free(rPack);
}

// ---- Construction and destruction ----

DisplayManager::DisplayManager()
{
    mRenderList = new BirchLinkedList(false);
    // Emptied and refilled every frame: its entries are kept for the next one.
    mRenderList->SetKeepsStorage(true);
    mProgramList = new BirchLinkedList(true);
    mShaderList = new BirchLinkedList(true);
    mProgramConstructionList = new BirchLinkedList(false);
    mAliasList = new BirchLinkedList(false);

    // The modes must be read first, because ConstructorTail searches them for the one that matches
    // the window size.
    SaveDisplayModes();
    ConstructorTail();
}

DisplayManager::~DisplayManager()
{
    // The owning lists delete GL objects, which needs this window's context.
    if (mContext) SDL_GL_MakeCurrent(mWindow, mContext);
    delete mProgramList;
    delete mShaderList;
    delete mProgramConstructionList;
    delete mAliasList;
    delete mRenderList;

    // The labels are separate allocations, so they are freed before the array that holds their
    // pointers.
    for (int i = 0; i < mModeCount; i++) free(mModes[i].mLabel);
    free(mModes);
    free(mFallbackMode.mLabel);

    // Tear-down runs against the order of creation: the context before its window, and the GL
    // library last, only if this manager's load of it succeeded.
    if (mContext) SDL_GL_DeleteContext(mContext);
    if (mWindow) SDL_DestroyWindow(mWindow);
    if (mLoadedGLLibrary) SDL_GL_UnloadLibrary();
}

DisplayManager* DisplayManager::Fetch()
{
    return Global::Shared()->gDisplayManager;
}

// Falls back to the default both when there is no options manager and when the manager answers
// cxOptionNoValue, so an option can never deliver that one number as a real value.
int DisplayManager::ReadIntOption(const char* pName, int pDefault)
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    if (!rOptions) return pDefault;
    const int tValue = rOptions->GetOptionI(pName);
    return tValue == cxOptionNoValue ? pDefault : tValue;
}

bool DisplayManager::ReadBoolOption(const char* pName)
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions && rOptions->GetOptionB(pName);
}

// Builds the window, then the context, then everything that needs GL. A failure of either of the
// first two sets gQuit and returns early, leaving mWindow and mContext null and the enumeration
// list unbuilt by this call. Each way out also pops the debug level pushed at the top.
void DisplayManager::ConstructorTail()
{
    Global* rGlobal = Global::Shared();
    DebugManager::PushPrint(true, "[DisplayManager] Creating display...\n");

    mLoadedGLLibrary = (SDL_GL_LoadLibrary(nullptr) == 0);

    // SDL reads these attributes when it creates the window and context, so all of them, including
    // the stencil size further down, must be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, ReadIntOption("AccelVisual", 1));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, ReadIntOption("OpenGLMajor", 4));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, ReadIntOption("OpenGLMinor", 5));
    // The compatibility profile keeps the fixed-function matrix calls, such as the glTranslatef
    // and glScalef in StdOrtho, available.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    DebugManager::Print("Handling fullscreen/windowed flags.\n");
    Uint32 tFlags = SDL_WINDOW_OPENGL;
    mIsFullscreen = ReadBoolOption("Fullscreen");
    if (mIsFullscreen) tFlags |= SDL_WINDOW_FULLSCREEN;

    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    DebugManager::Print("Checking window location flags.\n");
    const int tWindowX = ReadIntOption("StartWinX", 0);
    const int tWindowY = ReadIntOption("StartWinY", 0);
    rGlobal->gWindowWidth = ReadIntOption("WinSizeX", 800);
    rGlobal->gWindowHeight = ReadIntOption("WinSizeY", 600);

    DebugManager::ForcePrint("\n");
    DebugManager::ForcePrint("If the program crashes at this point, then your display could not be created.\n");
    DebugManager::ForcePrint("This means your OGL drivers are not updated, or the program is unable to run.\n");

    mWindow = SDL_CreateWindow("Kestrel Engine", tWindowX, tWindowY, rGlobal->gWindowWidth, rGlobal->gWindowHeight,
                               tFlags);
    if (!mWindow) {
        DebugManager::ForcePrint("Display of size %i by %i failed to create. Error: %s\n", rGlobal->gWindowWidth,
                                 rGlobal->gWindowHeight, SDL_GetError());
        DebugManager::ForcePrint("With no display, the program will now exit\n");
        rGlobal->gQuit = true;
        DebugManager::Pop();
        return;
    }

    // Without a context no GL call may follow: the window goes and start-up ends.
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
        DebugManager::ForcePrint("OpenGL context of version %i.%i failed to create. Error: %s\n",
                                 ReadIntOption("OpenGLMajor", 4), ReadIntOption("OpenGLMinor", 5), SDL_GetError());
        DebugManager::ForcePrint("With no display, the program will now exit\n");
        SDL_DestroyWindow(mWindow);
        // Nulled so that the destructor does not destroy the window a second time and the later
        // window checks see that there is none.
        mWindow = nullptr;
        rGlobal->gQuit = true;
        DebugManager::Pop();
        return;
    }

    DebugManager::Print("Storing active display mode.\n");
    // A window of a size no mode lists has no mode of its own: taking the first mode
    // for it would show a size the window is not and swallow a pick of that mode.
    mActiveModeIndex = cxWindowOwnMode;
    for (int i = 0; i < mModeCount; i++) {
        if (mModes[i].mWidth == rGlobal->gWindowWidth && mModes[i].mHeight == rGlobal->gWindowHeight) {
            mActiveModeIndex = i;
            break;
        }
    }

    DebugManager::Print("Setting OpenGL standards.\n");
    ApplyStandardBlending();

    DebugManager::Print("Building enumerations list.\n");
    ConstructEnumerationList();

    DebugManager::Print("Getting GL statistics.\n");
    GLint tMaxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &tMaxTextureSize);
    BirchBitmap::xMaxTextureSize = tMaxTextureSize;
    // An atlas may take half the largest texture side: a limit of 16384 gives 8192.
    BirchBitmap::xAtlasMaxSize = static_cast<float>(tMaxTextureSize / 2);

    DebugManager::Print("Refreshing screen sizes.\n");
    // The window may not have got the size that was asked for, so the global record takes the size
    // SDL reports.
    SDL_GetWindowSize(mWindow, &rGlobal->gWindowWidth, &rGlobal->gWindowHeight);

    DebugManager::PopPrint("[DisplayManager] Display setup complete.\n");
}

// ---- Display modes ----

int DisplayManager::CollapseDisplayModes(const SDL_DisplayMode* pModes, int pCount, DisplayModePack*& rOut)
{
    // Set before any return, so a caller that gets 0 also gets a null array.
    rOut = nullptr;
    if (!pModes || pCount < 1) return 0;

    // The first pass counts the runs of equal size so that the array can be allocated exactly; the
    // second must use the same test or tSlot would run past the end. For 1920x1080 at 144,
    // 1920x1080 at 60 and 1280x720 at 60 the count is 2, and the labels are "1920x1080x144" and
    // "1280x720x60".
    int tDistinct = 0;
    for (int i = 0; i < pCount; i++) {
        if (i == 0 || pModes[i].w != pModes[i - 1].w || pModes[i].h != pModes[i - 1].h) tDistinct++;
    }

    KEST_MEMORY_HERE();
    rOut = static_cast<DisplayModePack*>(kestmemoryalloc(sizeof(DisplayModePack) * tDistinct));
    if (!rOut) return 0;

    int tSlot = 0;
    for (int i = 0; i < pCount; i++) {
        // Only the previous mode is compared, so equal sizes that are not neighbours each get a
        // record.
        if (i != 0 && pModes[i].w == pModes[i - 1].w && pModes[i].h == pModes[i - 1].h) continue;
        DisplayModePack& rPack = rOut[tSlot++];
        rPack.mWidth = pModes[i].w;
        rPack.mHeight = pModes[i].h;
        rPack.mRefreshRate = pModes[i].refresh_rate;
        rPack.mLabel = InitializeString("%ix%ix%i", rPack.mWidth, rPack.mHeight, rPack.mRefreshRate);
    }
    return tDistinct;
}

void DisplayManager::SaveDisplayModes()
{
    const int tReported = SDL_GetNumDisplayModes(0);
    if (tReported > 0) {
        KEST_MEMORY_HERE();
        SDL_DisplayMode* tModes = static_cast<SDL_DisplayMode*>(kestmemoryalloc(sizeof(SDL_DisplayMode) * tReported));
        int tRead = 0;
        if (tModes) {
            for (int i = 0; i < tReported; i++) {
                // tRead moves on only after a successful read, so a failed mode leaves no gap: the
                // next one is written into the same slot.
                if (SDL_GetDisplayMode(0, i, &tModes[tRead]) == 0) tRead++;
            }
            mModeCount = CollapseDisplayModes(tModes, tRead, mModes);
        }
        free(tModes);
    }

    // Initialize sets the label to null, so it has to come before the label is allocated.
    mFallbackMode.Initialize();
    mFallbackMode.mLabel = InitializeString("ERROR");
}

// The record is returned by value but its label pointer is shared with the manager, so the caller
// must not free it. An index out of range yields the fallback, 0 by 0 with the label "ERROR".
DisplayModePack DisplayManager::GetDisplayMode(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mModeCount) return mFallbackMode;
    return mModes[pIndex];
}

// While the window matches no listed mode the index comes back as cxWindowOwnMode and the record
// is the fallback.
DisplayModePack DisplayManager::GetActiveDisplayMode(int& pIndex) const
{
    pIndex = mActiveModeIndex;
    return GetDisplayMode(mActiveModeIndex);
}

// An index out of range, cxWindowOwnMode included, is ignored. Callers learn of a refusal only by
// comparing the active index afterwards, as ApplyPickedMode does.
void DisplayManager::SwitchDisplayModes(int pIndex)
{
    if (pIndex < 0 || pIndex >= mModeCount || pIndex == mActiveModeIndex) return;
    mActiveModeIndex = pIndex;
    Global* rGlobal = Global::Shared();
    rGlobal->gWindowWidth = mModes[pIndex].mWidth;
    rGlobal->gWindowHeight = mModes[pIndex].mHeight;
    if (mWindow) SDL_SetWindowSize(mWindow, rGlobal->gWindowWidth, rGlobal->gWindowHeight);
}

int DisplayManager::StepDisplayMode(int pIndex, bool pBackward) const
{
    // The window's own size stands before mode 0 in the cycle while it is active.
    const int tFirst = mActiveModeIndex == cxWindowOwnMode ? cxWindowOwnMode : 0;
    // Subtracting a first row of -1 adds the extra row. With 3 modes and the own size active there
    // are 4 rows, so stepping forward from index 2 gives row 0, which is index -1, and stepping
    // back from -1 gives index 2.
    const int tRows = mModeCount - tFirst;
    if (tRows < 1) return pIndex;
    // An index outside the cycle is pulled to the nearest end before the step is taken.
    const int tRow = std::max(0, std::min(tRows - 1, pIndex - tFirst));
    // Adding tRows before the modulo keeps the left side from going negative when stepping back
    // from row 0.
    return tFirst + (pBackward ? (tRow + tRows - 1) % tRows : (tRow + 1) % tRows);
}

void DisplayManager::ApplyPickedMode(int pIndex)
{
    if (pIndex == mActiveModeIndex) return;
    SwitchDisplayModes(pIndex);
    // SwitchDisplayModes refused the index, so nothing is saved. This check also keeps
    // cxWindowOwnMode from being used as an index into mModes below.
    if (pIndex != mActiveModeIndex) return;
    if (OptionsManager* rOptions = OptionsManager::Fetch()) {
        rOptions->SetOptionI("WinSizeX", mModes[pIndex].mWidth);
        rOptions->SetOptionI("WinSizeY", mModes[pIndex].mHeight);
    }
}

void DisplayManager::FormatModeText(int pIndex, char* pBuffer, size_t pSize) const
{
    if (!pBuffer || pSize < 1) return;
    // A copy, so filling in the window's own size below leaves the shared fallback record
    // unchanged.
    DisplayModePack tMode = GetDisplayMode(pIndex);
    if (pIndex == cxWindowOwnMode) {
        const Global* rGlobal = Global::Shared();
        SDL_DisplayMode tDesktop = {};
        tMode.mWidth = rGlobal->gWindowWidth;
        tMode.mHeight = rGlobal->gWindowHeight;
        // The own size has no mode record to take a rate from, so the desktop's current rate
        // stands in, or 0 if SDL cannot tell.
        tMode.mRefreshRate = SDL_GetDesktopDisplayMode(0, &tDesktop) == 0 ? tDesktop.refresh_rate : 0;
    }
    // SDL reports 0 for a rate it does not know; the size alone is shown then.
    if (tMode.mRefreshRate > 0) {
        snprintf(pBuffer, pSize, "%ix%i %ihz", tMode.mWidth, tMode.mHeight, tMode.mRefreshRate);
    } else {
        snprintf(pBuffer, pSize, "%ix%i", tMode.mWidth, tMode.mHeight);
    }
}

// The steps depend on each other: the window changes state, its new size is read back, the
// letterbox is computed from that size, and only then does the visual level set its UI constants.
void DisplayManager::FlipFullscreen()
{
    // The grab count starts over, so HasGrabbedMouse is false right after a flip.
    mGrabCounter = 0;
    xHasHadRenderPassSinceFullscreen = false;

    mIsFullscreen = !mIsFullscreen;
    Global* rGlobal = Global::Shared();
    if (mWindow) {
        // The desktop variant covers the screen at the desktop's resolution without changing the
        // display mode, so the window size can differ from any picked mode.
        SDL_SetWindowFullscreen(mWindow, mIsFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        SDL_GetWindowSize(mWindow, &rGlobal->gWindowWidth, &rGlobal->gWindowHeight);
    }

    // The lock point is the middle of the canvas, 683 by 384, in canvas units and not window
    // pixels.
    xMouseLockX = cxCanvasW / 2;
    xMouseLockY = cxCanvasH / 2;
    LetterboxOffsets();
    if (VisualLevel* rVisual = VisualLevel::Fetch()) rVisual->SetUIConstants();

    // The new state is kept for the next start without counting as a change.
    if (OptionsManager* rOptions = OptionsManager::Fetch()) {
        OptionPack* rOption = rOptions->GetOption("Fullscreen");
        // The value is written through a bool pointer, so the option must really be of bool type
        // before it is touched.
        if (rOption && rOption->rValue && rOption->mType == cxOptionTypeBool) {
            *static_cast<bool*>(rOption->rValue) = mIsFullscreen;
        }
    }
}

// ---- Letterbox ----

bool DisplayManager::ComputeLetterbox(int pWindowW, int pWindowH, int pCanvasW, bool pForceDirect,
                                      LetterboxPack& rResult)
{
    // The global viewport defaults to the whole window. The two failure returns and the
    // whole-multiple branch keep that value; only scaling with bands replaces it.
    rResult.mGlobalViewportW = pWindowW;
    rResult.mGlobalViewportH = pWindowH;
    if (pCanvasW == 0) return false;

    // A window smaller than the canvas in either direction is always scaled, even when direct
    // ratios are forced, since the smallest whole multiple would not fit.
    const bool tIsSmall = pWindowH < cxCanvasH || pWindowW < cxCanvasW;

    if (!pForceDirect || tIsSmall) {
        if (pWindowW == 0) return false;
        const float tRatio = static_cast<float>(pWindowH) / static_cast<float>(pWindowW);
        const float tCanvasRatio = static_cast<float>(cxCanvasH) / static_cast<float>(cxCanvasW);
        rResult.mHorizontalOffset = 0;
        rResult.mVerticalOffset = 0;
        rResult.mViewportW = 0;
        rResult.mViewportH = 0;

        // Equal shapes fill the window, as 2732x1536 does. A near match goes on to the band cases,
        // where a band may still round away: 1920x1080 is slightly taller, and its band of about
        // 0.26 pixels becomes 0.
        if (tRatio == tCanvasRatio) {
            rResult.mViewportW = pWindowW;
            rResult.mViewportH = pWindowH;
            return true;
        }
        if (tRatio < tCanvasRatio) {
            // Wider than the canvas: bands left and right.
            const float tImageW = cxCanvasW * (static_cast<float>(pWindowH) / static_cast<float>(cxCanvasH));
            // The image keeps the full window height. A 1920x768 window holds an image 1366 wide,
            // which leaves 554 pixels and an offset of 277.
            rResult.mHorizontalOffset = static_cast<int>((pWindowW - tImageW) / 2.0f);
            rResult.mViewportW = static_cast<int>(tImageW);
            rResult.mViewportH = pWindowH;
        } else {
            // Taller than the canvas: bands top and bottom.
            rResult.mVerticalOffset = static_cast<int>((pWindowH - pWindowW * tCanvasRatio) / 2.0f);
            rResult.mViewportW = pWindowW;
            // Taking off the rounded band twice keeps top and bottom equal. For 1024x768 the band
            // is 96.1, cut to 96, and the image is 576 high.
            rResult.mViewportH = pWindowH - 2 * rResult.mVerticalOffset;
        }
        rResult.mGlobalViewportW = rResult.mViewportW;
        rResult.mGlobalViewportH = rResult.mViewportH;
        return true;
    }

    // Whole multiples of the canvas only, and only with room to spare.
    int tImageW = cxCanvasW;
    int tImageH = cxCanvasH;
    // Both directions must exceed the next multiple, so an exact fit does not step up: 2732x1536
    // stays at one canvas with offsets 683 and 384, while 3000x1700 reaches 2732x1536 with offsets
    // 134 and 82.
    while (pWindowW > tImageW + cxCanvasW && pWindowH > tImageH + cxCanvasH) {
        tImageW += cxCanvasW;
        tImageH += cxCanvasH;
    }
    rResult.mHorizontalOffset = static_cast<int>((pWindowW - tImageW) / 2.0f);
    rResult.mVerticalOffset = static_cast<int>((pWindowH - tImageH) / 2.0f);
    rResult.mViewportW = tImageW;
    rResult.mViewportH = tImageH;
    return true;
}

void DisplayManager::LetterboxOffsets()
{
    Global* rGlobal = Global::Shared();
    // Starts from the current statics, so offsets and sizes that a computation does not set keep
    // their last values.
    LetterboxPack tResult = {xHorizontalOffset, xVerticalOffset, xViewportW, xViewportH, 0, 0};
    if (ComputeLetterbox(rGlobal->gWindowWidth, rGlobal->gWindowHeight, rGlobal->gCanvasWidth,
                         ReadBoolOption("ForceDirectAspectRatios"), tResult)) {
        xHorizontalOffset = tResult.mHorizontalOffset;
        xVerticalOffset = tResult.mVerticalOffset;
        xViewportW = tResult.mViewportW;
        xViewportH = tResult.mViewportH;
    }
    // Written even when the computation failed; the global viewport is then the whole window while
    // the statics stay as they were.
    rGlobal->gViewportWidth = tResult.mGlobalViewportW;
    rGlobal->gViewportHeight = tResult.mGlobalViewportH;
}

void DisplayManager::ComputeSoftLetterbox(int pWindowW, int pWindowH, float& rScale, int& rHorizontal,
                                          int& rVertical)
{
    const float tScaleX = static_cast<float>(pWindowW) / static_cast<float>(cxCanvasW);
    const float tScaleY = static_cast<float>(pWindowH) / static_cast<float>(cxCanvasH);
    // The smaller scale wins so that the whole canvas fits, and the other direction gets the
    // bands. A 2732x2000 window has scales 2 and about 2.6, so it uses 2, with a vertical offset
    // of (2000 - 1536) / 2 = 232.
    if (tScaleX > tScaleY) {
        rScale = tScaleY;
        rHorizontal = static_cast<int>((pWindowW - cxCanvasW * rScale) / 2.0f);
        rVertical = 0;
    } else {
        rScale = tScaleX;
        rVertical = static_cast<int>((pWindowH - cxCanvasH * rScale) / 2.0f);
        rHorizontal = 0;
    }
}

// Relies on LetterboxOffsets having set the viewport size. The hard letterbox uses its offsets as
// they are, while the soft one overwrites them with its own.
void DisplayManager::StdOrtho()
{
    Global* rGlobal = Global::Shared();
    xViewportScaleX = 1.0f;
    xViewportScaleY = 1.0f;

    if (xViewportW != 0 && xViewportH != 0) {
        if (xUseHardLetterbox) {
            StdOrtho(rGlobal->gCanvasWidth, rGlobal->gCanvasHeight);
            glViewport(xHorizontalOffset, xVerticalOffset, xViewportW, xViewportH);
        } else {
            // The whole window is drawable; canvas units land in the centred image.
            StdOrtho(rGlobal->gWindowWidth, rGlobal->gWindowHeight);
            glViewport(0, 0, rGlobal->gWindowWidth, rGlobal->gWindowHeight);
            float tScale = 1.0f;
            ComputeSoftLetterbox(rGlobal->gWindowWidth, rGlobal->gWindowHeight, tScale, xHorizontalOffset,
                                 xVerticalOffset);
            xViewportScaleX = tScale;
            xViewportScaleY = tScale;
            // Translating before scaling keeps the offset in window pixels. With scale 2 and a
            // vertical offset of 232, canvas y 100 lands at 232 + 200 = 432.
            glTranslatef(static_cast<float>(xHorizontalOffset), static_cast<float>(xVerticalOffset), 0.0f);
            glScalef(tScale, tScale, 1.0f);
        }
    }

    // A soft letterbox of a window with no width or height has scale 0, which must not be divided
    // by. Otherwise an offset of 232 at scale 2 becomes 116 canvas units.
    if (xViewportScaleX != 0.0f && xViewportScaleY != 0.0f) {
        xScaledOffsetX = xHorizontalOffset / xViewportScaleX;
        xScaledOffsetY = xVerticalOffset / xViewportScaleY;
    } else {
        xScaledOffsetX = 0.0f;
        xScaledOffsetY = 0.0f;
    }
}

// ---- Mouse ----

bool DisplayManager::MapMouseToCanvas(float& pX, float& pY, int pHorizontal, int pVertical, int pViewportW,
                                      int pViewportH)
{
    // No frame has been laid out yet: there is no canvas to map onto.
    if (pViewportW == 0 || pViewportH == 0) return false;
    // The result is not clamped, so a pointer over a band maps outside the canvas. With an offset
    // of 277 and a viewport 1366 wide, x 960 becomes 683 and x 0 becomes -277.
    pX = (pX - pHorizontal) / static_cast<float>(pViewportW) * cxCanvasW;
    pY = (pY - pVertical) / static_cast<float>(pViewportH) * cxCanvasH;
    return true;
}

bool DisplayManager::NormalizeMouse(float& pX, float& pY)
{
    return MapMouseToCanvas(pX, pY, xHorizontalOffset, xVerticalOffset, xViewportW, xViewportH);
}

void DisplayManager::LockMouse()
{
    // Only a change from unlocked to locked restarts the count, so repeated calls do not hold
    // HasGrabbedMouse back.
    if (!mIsMouseLocked) mGrabCounter = 0;
    mIsMouseLocked = true;
}

void DisplayManager::UnlockMouse()
{
    mIsMouseLocked = false;
}

bool DisplayManager::HasGrabbedMouse() const
{
    return mGrabCounter >= 3 && xHasHadRenderPassSinceFullscreen;
}

BirchLinkedList* DisplayManager::FetchRenderingList()
{
    DisplayManager* rManager = Fetch();
    return rManager ? rManager->mRenderList : nullptr;
}

// ---- Enumerations ----

void DisplayManager::ConstructEnumerationList()
{
    if (xEnumerationList) return;
    xEnumerationList = new BirchLinkedList(true);

    static const struct
    {
        const char* mName;
        uint32_t mValue;
    } cxEnumerations[] = {
        {"GL_LINEAR", GL_LINEAR},
        {"GL_NEAREST", GL_NEAREST},
        {"GL_LINEAR_MIPMAP_LINEAR", GL_LINEAR_MIPMAP_LINEAR},
        {"GL_LINEAR_MIPMAP_NEAREST", GL_LINEAR_MIPMAP_NEAREST},
        {"GL_NEAREST_MIPMAP_LINEAR", GL_NEAREST_MIPMAP_LINEAR},
        {"GL_NEAREST_MIPMAP_NEAREST", GL_NEAREST_MIPMAP_NEAREST},
        {"GL_CLAMP_TO_EDGE", GL_CLAMP_TO_EDGE},
        {"GL_CLAMP_TO_BORDER", GL_CLAMP_TO_BORDER},
        {"GL_REPEAT", GL_REPEAT},
    };
    for (const auto& rEntry : cxEnumerations) {
        KEST_MEMORY_HERE();
        uint32_t* tValue = static_cast<uint32_t*>(kestmemoryalloc(sizeof(uint32_t)));
        if (!tValue) continue;
        *tValue = rEntry.mValue;
        // The list frees the value through FreeThis once it has accepted it; when the add fails it
        // is still ours to free.
        if (!xEnumerationList->AddElement(rEntry.mName, tValue, FreeThis)) free(tValue);
    }
}

// Returns 0 for failure, which cannot be mistaken for an entry because none of the listed
// enumerations is 0. Only an unknown name is reported; a null name or an unbuilt list fails
// silently.
unsigned int DisplayManager::GetEnumeration(const char* pName)
{
    if (!pName || !xEnumerationList) return 0;
    const uint32_t* rValue = static_cast<uint32_t*>(xEnumerationList->GetElementByName(pName));
    if (!rValue) {
        DebugManager::ForcePrint("Error locating enumeration %s\n", pName);
        return 0;
    }
    return *rValue;
}
