// Owner of the one window and its OpenGL context: display modes and fullscreen,
// the letterbox that fits the 1366 x 768 canvas into the window, mouse mapping,
// the frame's render list, the GL enumeration names, the shader program registry,
// the standard projections and the run-time loaded GL entry points' fallbacks.
#pragma once
#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdint>

class BirchLinkedList;
struct lua_State;

// One distinct size of the main display.
struct DisplayModePack
{
    int mWidth;
    int mHeight;
    int mRefreshRate;
    char* mLabel; // owned, "%ix%ix%i"

    void Initialize();
    static void DeleteThis(void* pPack);
};

// Where the canvas image sits in a window, as computed by the letterbox.
struct LetterboxPack
{
    int mHorizontalOffset;
    int mVerticalOffset;
    int mViewportW;
    int mViewportH;
    // The global record's letterboxed viewport size.
    int mGlobalViewportW;
    int mGlobalViewportH;
};

// Looks up a GL function by name; SDL_GL_GetProcAddress unless a test swaps it.
typedef void* (*GLProcLookup)(const char* pName);

class DisplayManager
{
public:
    // Canvas every screen is laid out on.
    static constexpr int cxCanvasW = 1366;
    static constexpr int cxCanvasH = 768;
    // Attribute mask that pushes every attribute group.
    static constexpr GLbitfield cxAllAttribBits = 0xFFFFF;

    // --- Letterbox statics, recomputed every frame ---
    static int xHorizontalOffset;
    static int xVerticalOffset;
    static int xViewportW;
    static int xViewportH;
    static float xViewportScaleX;
    static float xViewportScaleY;
    static float xScaledOffsetX;
    static float xScaledOffsetY;
    static bool xUseHardLetterbox;
    static bool xHasHadRenderPassSinceFullscreen;
    static float xMouseLockX;
    static float xMouseLockY;
    static bool xLowDefinitionFlag;
    static BirchLinkedList* xEnumerationList;
    static char* xShaderBuildPath;
    static GLProcLookup xProcLookup;

    DisplayManager();
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    static DisplayManager* Fetch();

    // --- Flags ---
    bool IsFullscreen() const { return mIsFullscreen; }
    bool IsUsingSortedRendering() const { return mIsUsingSortedRendering; }
    bool IsHardwareMouseVisible() const { return mIsHardwareMouseVisible; }
    bool IsMouseLocked() const { return mIsMouseLocked; }

    // --- Display modes ---
    int GetTotalDisplayModes() const { return mModeCount; }
    DisplayModePack GetDisplayMode(int pIndex) const;
    DisplayModePack GetActiveDisplayMode(int& pIndex) const;
    void SwitchDisplayModes(int pIndex);
    // The active index while the window's size is none of the listed modes: option
    // screens then offer the window's own size as one more row of their cycle.
    static constexpr int cxWindowOwnMode = -1;
    // The next (or previous) row of a resolution cycle over the listed modes and,
    // while the window matches none, the window's own size; the index as it was
    // when there is nothing to cycle.
    int StepDisplayMode(int pIndex, bool pBackward) const;
    // Applies the mode an options screen's resolution row holds. Only a mode the
    // window takes is written to "WinSizeX" and "WinSizeY": a row left at the active
    // mode (or the window's own size) keeps the size the window was started with.
    void ApplyPickedMode(int pIndex);
    // "%ix%i %ihz" of a listed mode, or of the window's own size for cxWindowOwnMode;
    // "%ix%i" alone when the refresh rate is unknown.
    void FormatModeText(int pIndex, char* pBuffer, size_t pSize) const;
    void FlipFullscreen();
    // Collapses neighbouring modes of equal size into one record each (first of
    // the run wins). Returns the count; pOut is a new array the caller owns.
    static int CollapseDisplayModes(const SDL_DisplayMode* pModes, int pCount, DisplayModePack*& rOut);

    // --- Letterbox and mouse ---
    static void LetterboxOffsets();
    static void StdOrtho();
    // Window pixels to canvas units in place. False (and nothing changed) before a
    // letterbox exists: the caller ignores that motion.
    static bool NormalizeMouse(float& pX, float& pY);
    // The plain computations behind the three above.
    static bool ComputeLetterbox(int pWindowW, int pWindowH, int pCanvasW, bool pForceDirect, LetterboxPack& rResult);
    static void ComputeSoftLetterbox(int pWindowW, int pWindowH, float& rScale, int& rHorizontal, int& rVertical);
    static bool MapMouseToCanvas(float& pX, float& pY, int pHorizontal, int pVertical, int pViewportW,
                                 int pViewportH);

    // --- Render list and window ---
    BirchLinkedList* GetRenderingList() const { return mRenderList; }
    static BirchLinkedList* FetchRenderingList();
    BirchLinkedList* GetProgramConstructionList() const { return mProgramConstructionList; }
    SDL_Window* GetWindow() const { return mWindow; }
    SDL_GLContext GetContext() const { return mContext; }
    void* GetSurface() const { return nullptr; }

    // --- Enumerations ---
    static void ConstructEnumerationList();
    static unsigned int GetEnumeration(const char* pName);

    // --- Mouse lock ---
    void LockMouse();
    void UnlockMouse();
    bool HasGrabbedMouse() const;
    void ShowHardwareMouse() {}
    void HideHardwareMouse() {}
    void UpdateMouseLock() {}

    // --- Run-time GL entry points ---
    static void WrangleExec();
    static void* WrangleSubroutine(const char* pName, void* pFallback);

    // --- Shader programs ---
    void ShaderExec();
    void ShaderWorker(BirchLinkedList* pConstructionList, const char* pName, const char* pVertexFile,
                      const char* pFragmentFile);
    void RegisterProgram(const char* pName);
    void RegisterShader(const char* pName, const char* pPath, bool pIsVertex);
    void AttachShaderToProgram(const char* pProgramName, const char* pShaderName);
    void RegisterProgramAlias(const char* pAlias, const char* pProgramName);
    void CompileShaders();
    void LinkPrograms();
    void LinkProgram(const char* pName);
    static void PrintShaderInfoLog(unsigned int pHandle);
    static void PrintProgramInfoLog(unsigned int pHandle);
    void ClearAllShaderData();
    void ActivateProgram(const char* pName);
    uint32_t GetActiveProgramHandle() const { return mActiveProgramHandle; }
    static void DeleteProgram(void* pHandleBlock);
    static void DeleteShader(void* pHandleBlock);
    static char* TextFileRead(const char* pPath);

    // --- Projections and matrix stacks ---
    static void StdOrtho(int pWidth, int pHeight);
    static void CleanOrtho();
    static void StdFrustum();
    static void CleanFrustum();
    static void StdModelPush();
    static void StdModelPop();
    static void StdAttribPush();
    static void StdAttribPop();
    static void Project(float pX, float pY, float pZ, float* pOut);
    static void Unproject(float pX, float pY, float pZ, float* pOut);

    // --- Scripts ---
    static void HookToLuaState(lua_State* pLuaState);

    // --- Fallbacks for missing GL entry points: do nothing, return 0 ---
    static void APIENTRY dbglActiveTexture(GLenum pTexture);
    static void APIENTRY dbglAttachShader(GLuint pProgram, GLuint pShader);
    static void APIENTRY dbglBindBuffer(GLenum pTarget, GLuint pBuffer);
    static void APIENTRY dbglBindFramebuffer(GLenum pTarget, GLuint pFramebuffer);
    static void APIENTRY dbglBufferData(GLenum pTarget, GLsizeiptr pSize, const void* pData, GLenum pUsage);
    // Separate alpha factors cannot be had: blend with the colour factors.
    static void APIENTRY dbglBlendFuncSeparate(GLenum pSrcRGB, GLenum pDstRGB, GLenum pSrcAlpha, GLenum pDstAlpha);
    static void APIENTRY dbglBindVertexArray(GLuint pArray);
    static void APIENTRY dbglBlendEquation(GLenum pMode);
    static GLenum APIENTRY dbglCheckFramebufferStatus(GLenum pTarget);
    static void APIENTRY dbglClientActiveTexture(GLenum pTexture);
    static void APIENTRY dbglCompileShader(GLuint pShader);
    static void APIENTRY dbglCompressedTexImage2D(GLenum pTarget, GLint pLevel, GLenum pFormat, GLsizei pWidth,
                                                  GLsizei pHeight, GLint pBorder, GLsizei pSize, const void* pData);
    static GLuint APIENTRY dbglCreateProgram();
    static GLuint APIENTRY dbglCreateShader(GLenum pType);
    static void APIENTRY dbglDeleteBuffers(GLsizei pCount, const GLuint* pBuffers);
    static void APIENTRY dbglDeleteProgram(GLuint pProgram);
    static void APIENTRY dbglDeleteShader(GLuint pShader);
    static void APIENTRY dbglDeleteVertexArrays(GLsizei pCount, const GLuint* pArrays);
    static void APIENTRY dbglDrawBuffers(GLsizei pCount, const GLenum* pBuffers);
    static void APIENTRY dbglEnableVertexAttribArray(GLuint pIndex);
    static void APIENTRY dbglFramebufferTexture(GLenum pTarget, GLenum pAttachment, GLuint pTexture, GLint pLevel);
    static void APIENTRY dbglGenerateMipmap(GLenum pTarget);
    static void APIENTRY dbglGenBuffers(GLsizei pCount, GLuint* pBuffers);
    static void APIENTRY dbglGenFramebuffers(GLsizei pCount, GLuint* pFramebuffers);
    static void APIENTRY dbglDeleteFramebuffers(GLsizei pCount, const GLuint* pFramebuffers);
    static void APIENTRY dbglGenVertexArrays(GLsizei pCount, GLuint* pArrays);
    static void APIENTRY dbglGetShaderiv(GLuint pShader, GLenum pName, GLint* pParams);
    static void APIENTRY dbglGetShaderInfoLog(GLuint pShader, GLsizei pMax, GLsizei* pLength, GLchar* pLog);
    static void APIENTRY dbglGetProgramiv(GLuint pProgram, GLenum pName, GLint* pParams);
    static void APIENTRY dbglGetProgramInfoLog(GLuint pProgram, GLsizei pMax, GLsizei* pLength, GLchar* pLog);
    static GLint APIENTRY dbglGetUniformLocation(GLuint pProgram, const GLchar* pName);
    static void APIENTRY dbglLinkProgram(GLuint pProgram);
    static void APIENTRY dbglMultiTexCoord2f(GLenum pTarget, GLfloat pS, GLfloat pT);
    static void APIENTRY dbglMultiTexCoord3f(GLenum pTarget, GLfloat pS, GLfloat pT, GLfloat pR);
    static void APIENTRY dbglShaderSource(GLuint pShader, GLsizei pCount, const GLchar* const* pSources,
                                          const GLint* pLengths);
    static void APIENTRY dbglUseProgram(GLuint pProgram);
    static void APIENTRY dbglUniform1i(GLint pLocation, GLint pValue);
    static void APIENTRY dbglUniform1f(GLint pLocation, GLfloat pValue);
    static void APIENTRY dbglUniform4f(GLint pLocation, GLfloat pX, GLfloat pY, GLfloat pZ, GLfloat pW);
    static void APIENTRY dbglVertexAttribPointer(GLuint pIndex, GLint pSize, GLenum pType, GLboolean pNormalized,
                                                 GLsizei pStride, const void* pPointer);

private:
    void SaveDisplayModes();
    void ConstructorTail();
    // The option's value, or pDefault when there is no options manager or option.
    static int ReadIntOption(const char* pName, int pDefault);
    static bool ReadBoolOption(const char* pName);
    // Depth test, alpha blending and alpha test as every projection and the window's
    // first setup leave them.
    static void ApplyStandardBlending();
    // The handle block of a program by its registered name; null when absent.
    uint32_t* FindProgramBlock(const char* pName) const;

    bool mIsUsingSortedRendering = true;
    BirchLinkedList* mRenderList = nullptr;
    BirchLinkedList* mProgramList = nullptr;
    BirchLinkedList* mShaderList = nullptr;
    BirchLinkedList* mProgramConstructionList = nullptr;
    BirchLinkedList* mAliasList = nullptr;
    bool mIsFullscreen = false;
    int mActiveModeIndex = 0;
    int mModeCount = 0;
    DisplayModePack* mModes = nullptr;
    DisplayModePack mFallbackMode = {0, 0, 0, nullptr};
    int mGrabCounter = 0;
    bool mIsHardwareMouseVisible = true;
    bool mIsMouseLocked = false;
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    bool mLoadedGLLibrary = false;
    uint32_t mActiveProgramHandle = 0;
};
