// The OpenGL functions past the fixed-function core, reached through pointers that
// DisplayManager::WrangleExec() fills once the context exists. Each pointer has the
// exact type of the function it stands for; after the fill none is ever null, a
// missing function being replaced by a do-nothing fallback of the same type.
#pragma once
#include <SDL_opengl.h>

// The swap interval goes through SDL, which knows the platform's own extension.
typedef int (*PFNBGLSWAPINTERVALPROC)(int pInterval);
// Multitexturing of the compatibility profile, whose pointer types the extension
// header leaves out.
typedef void(APIENTRYP PFNBGLCLIENTACTIVETEXTUREPROC)(GLenum pTexture);
typedef void(APIENTRYP PFNBGLMULTITEXCOORD2FPROC)(GLenum pTarget, GLfloat pS, GLfloat pT);
typedef void(APIENTRYP PFNBGLMULTITEXCOORD3FPROC)(GLenum pTarget, GLfloat pS, GLfloat pT, GLfloat pR);

extern PFNGLACTIVETEXTUREPROC bglActiveTexture;
extern PFNGLATTACHSHADERPROC bglAttachShader;
extern PFNGLBINDBUFFERPROC bglBindBuffer;
extern PFNGLBINDFRAMEBUFFERPROC bglBindFramebuffer;
extern PFNGLBUFFERDATAPROC bglBufferData;
extern PFNGLBLENDFUNCSEPARATEPROC bglBlendFuncSeparate;
extern PFNGLBINDVERTEXARRAYPROC bglBindVertexArray;
extern PFNGLBLENDEQUATIONPROC bglBlendEquation;
extern PFNGLCHECKFRAMEBUFFERSTATUSPROC bglCheckFramebufferStatus;
extern PFNBGLCLIENTACTIVETEXTUREPROC bglClientActiveTexture;
extern PFNGLCOMPILESHADERPROC bglCompileShader;
extern PFNGLCOMPRESSEDTEXIMAGE2DPROC bglCompressedTexImage2D;
extern PFNGLCREATEPROGRAMPROC bglCreateProgram;
extern PFNGLCREATESHADERPROC bglCreateShader;
extern PFNGLDELETEBUFFERSPROC bglDeleteBuffers;
extern PFNGLDELETEFRAMEBUFFERSPROC bglDeleteFramebuffers;
extern PFNGLDELETEPROGRAMPROC bglDeleteProgram;
extern PFNGLDELETESHADERPROC bglDeleteShader;
extern PFNGLDELETEVERTEXARRAYSPROC bglDeleteVertexArrays;
extern PFNGLDRAWBUFFERSPROC bglDrawBuffers;
extern PFNGLENABLEVERTEXATTRIBARRAYPROC bglEnableVertexAttribArray;
extern PFNGLFRAMEBUFFERTEXTUREPROC bglFramebufferTexture;
extern PFNGLGENERATEMIPMAPPROC bglGenerateMipmap;
extern PFNGLGENBUFFERSPROC bglGenBuffers;
extern PFNGLGENFRAMEBUFFERSPROC bglGenFramebuffers;
extern PFNGLGENVERTEXARRAYSPROC bglGenVertexArrays;
extern PFNGLGETSHADERIVPROC bglGetShaderiv;
extern PFNGLGETSHADERINFOLOGPROC bglGetShaderInfoLog;
extern PFNGLGETPROGRAMIVPROC bglGetProgramiv;
extern PFNGLGETPROGRAMINFOLOGPROC bglGetProgramInfoLog;
extern PFNGLGETUNIFORMLOCATIONPROC bglGetUniformLocation;
extern PFNGLLINKPROGRAMPROC bglLinkProgram;
extern PFNBGLMULTITEXCOORD2FPROC bglMultiTexCoord2f;
extern PFNBGLMULTITEXCOORD3FPROC bglMultiTexCoord3f;
extern PFNGLSHADERSOURCEPROC bglShaderSource;
extern PFNBGLSWAPINTERVALPROC bglSwapIntervalEXT;
extern PFNGLUSEPROGRAMPROC bglUseProgram;
extern PFNGLUNIFORM1IPROC bglUniform1i;
extern PFNGLUNIFORM1FPROC bglUniform1f;
extern PFNGLUNIFORM4FPROC bglUniform4f;
extern PFNGLVERTEXATTRIBPOINTERPROC bglVertexAttribPointer;
