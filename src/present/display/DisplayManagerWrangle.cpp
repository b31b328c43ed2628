// Loading of the OpenGL functions past the fixed-function core, and the typed
// do-nothing fallbacks that stand in for any the driver lacks.
#include "present/display/DisplayManager.h"

#include "core/base/DebugManager.h"
#include "platform/gl/GLEntryPoints.h"

namespace {
// Gives SDL's lookup the exact signature of GLProcLookup, so that its address can be stored in
// xProcLookup.
void* SDLProcLookup(const char* pName)
{
    return SDL_GL_GetProcAddress(pName);
}
} // namespace

// All lookups by name go through this pointer, so replacing it before WrangleExec changes where
// the functions come from. Setting it to null makes every lookup fail and selects the fallbacks.
GLProcLookup DisplayManager::xProcLookup = &SDLProcLookup;

// Returns the driver's address for pName, or pFallback when the lookup finds none. With a non-null
// name and fallback the result is never null, which is why callers can use the bgl pointers
// without testing them once WrangleExec has run.
void* DisplayManager::WrangleSubroutine(const char* pName, void* pFallback)
{
    if (!pName) return nullptr;
    void* rAddress = xProcLookup ? xProcLookup(pName) : nullptr;
    if (rAddress) {
        DebugManager::Print("%s %p\n", pName, rAddress);
        return rAddress;
    }
    // ForcePrint is used for a missing function, while successful lookups go through the ordinary
    // Print.
    DebugManager::ForcePrint("Error wrangling %s %p, using dummy pointer.\n", pName, rAddress);
    return pFallback;
}

// Fills the bgl pointers one by one. It needs a current GL context for the lookups, and it has to
// run before ShaderExec, whose script creates, compiles and links through these pointers.
void DisplayManager::WrangleExec()
{
    DebugManager::PushPrint(true, "[GL Wrangling] Begin\n");
    // Each assignment names the function three times: the pointer type, the GL name and the
    // fallback. The casts go through void*, so the compiler cannot notice a mismatch; all three
    // must describe the same signature, or calls would pass their arguments wrongly. Follow the
    // same pattern when adding a function.
    bglActiveTexture = reinterpret_cast<PFNGLACTIVETEXTUREPROC>(
        WrangleSubroutine("glActiveTexture", reinterpret_cast<void*>(&DisplayManager::dbglActiveTexture)));
    bglAttachShader = reinterpret_cast<PFNGLATTACHSHADERPROC>(
        WrangleSubroutine("glAttachShader", reinterpret_cast<void*>(&DisplayManager::dbglAttachShader)));
    bglBindBuffer = reinterpret_cast<PFNGLBINDBUFFERPROC>(
        WrangleSubroutine("glBindBuffer", reinterpret_cast<void*>(&DisplayManager::dbglBindBuffer)));
    bglBindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(
        WrangleSubroutine("glBindFramebuffer", reinterpret_cast<void*>(&DisplayManager::dbglBindFramebuffer)));
    bglBufferData = reinterpret_cast<PFNGLBUFFERDATAPROC>(
        WrangleSubroutine("glBufferData", reinterpret_cast<void*>(&DisplayManager::dbglBufferData)));
    bglBlendFuncSeparate = reinterpret_cast<PFNGLBLENDFUNCSEPARATEPROC>(
        WrangleSubroutine("glBlendFuncSeparate", reinterpret_cast<void*>(&DisplayManager::dbglBlendFuncSeparate)));
    bglBindVertexArray = reinterpret_cast<PFNGLBINDVERTEXARRAYPROC>(
        WrangleSubroutine("glBindVertexArray", reinterpret_cast<void*>(&DisplayManager::dbglBindVertexArray)));
    bglBlendEquation = reinterpret_cast<PFNGLBLENDEQUATIONPROC>(
        WrangleSubroutine("glBlendEquation", reinterpret_cast<void*>(&DisplayManager::dbglBlendEquation)));
    bglCheckFramebufferStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
        WrangleSubroutine("glCheckFramebufferStatus", reinterpret_cast<void*>(&DisplayManager::dbglCheckFramebufferStatus)));
    bglClientActiveTexture = reinterpret_cast<PFNBGLCLIENTACTIVETEXTUREPROC>(
        WrangleSubroutine("glClientActiveTexture", reinterpret_cast<void*>(&DisplayManager::dbglClientActiveTexture)));
    bglCompileShader = reinterpret_cast<PFNGLCOMPILESHADERPROC>(
        WrangleSubroutine("glCompileShader", reinterpret_cast<void*>(&DisplayManager::dbglCompileShader)));
    bglCompressedTexImage2D = reinterpret_cast<PFNGLCOMPRESSEDTEXIMAGE2DPROC>(
        WrangleSubroutine("glCompressedTexImage2D", reinterpret_cast<void*>(&DisplayManager::dbglCompressedTexImage2D)));
    // The shader functions are looked up individually, so a driver lacking one of them leaves a
    // mixture of real functions and fallbacks. The registry code therefore presets its output
    // variables before each query.
    bglCreateProgram = reinterpret_cast<PFNGLCREATEPROGRAMPROC>(
        WrangleSubroutine("glCreateProgram", reinterpret_cast<void*>(&DisplayManager::dbglCreateProgram)));
    bglCreateShader = reinterpret_cast<PFNGLCREATESHADERPROC>(
        WrangleSubroutine("glCreateShader", reinterpret_cast<void*>(&DisplayManager::dbglCreateShader)));
    bglDeleteBuffers = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(
        WrangleSubroutine("glDeleteBuffers", reinterpret_cast<void*>(&DisplayManager::dbglDeleteBuffers)));
    bglDeleteFramebuffers = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(
        WrangleSubroutine("glDeleteFramebuffers", reinterpret_cast<void*>(&DisplayManager::dbglDeleteFramebuffers)));
    bglDeleteProgram = reinterpret_cast<PFNGLDELETEPROGRAMPROC>(
        WrangleSubroutine("glDeleteProgram", reinterpret_cast<void*>(&DisplayManager::dbglDeleteProgram)));
    bglDeleteShader = reinterpret_cast<PFNGLDELETESHADERPROC>(
        WrangleSubroutine("glDeleteShader", reinterpret_cast<void*>(&DisplayManager::dbglDeleteShader)));
    bglDeleteVertexArrays = reinterpret_cast<PFNGLDELETEVERTEXARRAYSPROC>(
        WrangleSubroutine("glDeleteVertexArrays", reinterpret_cast<void*>(&DisplayManager::dbglDeleteVertexArrays)));
    bglDrawBuffers = reinterpret_cast<PFNGLDRAWBUFFERSPROC>(
        WrangleSubroutine("glDrawBuffers", reinterpret_cast<void*>(&DisplayManager::dbglDrawBuffers)));
    bglEnableVertexAttribArray = reinterpret_cast<PFNGLENABLEVERTEXATTRIBARRAYPROC>(
        WrangleSubroutine("glEnableVertexAttribArray", reinterpret_cast<void*>(&DisplayManager::dbglEnableVertexAttribArray)));
    bglFramebufferTexture = reinterpret_cast<PFNGLFRAMEBUFFERTEXTUREPROC>(
        WrangleSubroutine("glFramebufferTexture", reinterpret_cast<void*>(&DisplayManager::dbglFramebufferTexture)));
    bglGenerateMipmap = reinterpret_cast<PFNGLGENERATEMIPMAPPROC>(
        WrangleSubroutine("glGenerateMipmap", reinterpret_cast<void*>(&DisplayManager::dbglGenerateMipmap)));
    bglGenBuffers = reinterpret_cast<PFNGLGENBUFFERSPROC>(
        WrangleSubroutine("glGenBuffers", reinterpret_cast<void*>(&DisplayManager::dbglGenBuffers)));
    bglGenFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(
        WrangleSubroutine("glGenFramebuffers", reinterpret_cast<void*>(&DisplayManager::dbglGenFramebuffers)));
    bglGenVertexArrays = reinterpret_cast<PFNGLGENVERTEXARRAYSPROC>(
        WrangleSubroutine("glGenVertexArrays", reinterpret_cast<void*>(&DisplayManager::dbglGenVertexArrays)));
    // The shader and program queries share one shape, which lets PrintInfoLog take either pair as
    // parameters.
    bglGetShaderiv = reinterpret_cast<PFNGLGETSHADERIVPROC>(
        WrangleSubroutine("glGetShaderiv", reinterpret_cast<void*>(&DisplayManager::dbglGetShaderiv)));
    bglGetShaderInfoLog = reinterpret_cast<PFNGLGETSHADERINFOLOGPROC>(
        WrangleSubroutine("glGetShaderInfoLog", reinterpret_cast<void*>(&DisplayManager::dbglGetShaderInfoLog)));
    bglGetProgramiv = reinterpret_cast<PFNGLGETPROGRAMIVPROC>(
        WrangleSubroutine("glGetProgramiv", reinterpret_cast<void*>(&DisplayManager::dbglGetProgramiv)));
    bglGetProgramInfoLog = reinterpret_cast<PFNGLGETPROGRAMINFOLOGPROC>(
        WrangleSubroutine("glGetProgramInfoLog", reinterpret_cast<void*>(&DisplayManager::dbglGetProgramInfoLog)));
    bglGetUniformLocation = reinterpret_cast<PFNGLGETUNIFORMLOCATIONPROC>(
        WrangleSubroutine("glGetUniformLocation", reinterpret_cast<void*>(&DisplayManager::dbglGetUniformLocation)));
    bglLinkProgram = reinterpret_cast<PFNGLLINKPROGRAMPROC>(
        WrangleSubroutine("glLinkProgram", reinterpret_cast<void*>(&DisplayManager::dbglLinkProgram)));
    bglMultiTexCoord2f = reinterpret_cast<PFNBGLMULTITEXCOORD2FPROC>(
        WrangleSubroutine("glMultiTexCoord2f", reinterpret_cast<void*>(&DisplayManager::dbglMultiTexCoord2f)));
    bglMultiTexCoord3f = reinterpret_cast<PFNBGLMULTITEXCOORD3FPROC>(
        WrangleSubroutine("glMultiTexCoord3f", reinterpret_cast<void*>(&DisplayManager::dbglMultiTexCoord3f)));
    bglShaderSource = reinterpret_cast<PFNGLSHADERSOURCEPROC>(
        WrangleSubroutine("glShaderSource", reinterpret_cast<void*>(&DisplayManager::dbglShaderSource)));
    // "wglSwapIntervalEXT" exists only on Windows; SDL sets the interval through
    // whatever the platform offers, with the same int(int) shape.
    bglSwapIntervalEXT = &SDL_GL_SetSwapInterval;
    // This pointer is set directly, without WrangleSubroutine, so its address is printed here to
    // keep the log complete.
    DebugManager::Print("%s %p\n", "SDL_GL_SetSwapInterval", reinterpret_cast<void*>(bglSwapIntervalEXT));
    bglUseProgram = reinterpret_cast<PFNGLUSEPROGRAMPROC>(
        WrangleSubroutine("glUseProgram", reinterpret_cast<void*>(&DisplayManager::dbglUseProgram)));
    bglUniform1i = reinterpret_cast<PFNGLUNIFORM1IPROC>(
        WrangleSubroutine("glUniform1i", reinterpret_cast<void*>(&DisplayManager::dbglUniform1i)));
    bglUniform1f = reinterpret_cast<PFNGLUNIFORM1FPROC>(
        WrangleSubroutine("glUniform1f", reinterpret_cast<void*>(&DisplayManager::dbglUniform1f)));
    bglUniform4f = reinterpret_cast<PFNGLUNIFORM4FPROC>(
        WrangleSubroutine("glUniform4f", reinterpret_cast<void*>(&DisplayManager::dbglUniform4f)));
    bglVertexAttribPointer = reinterpret_cast<PFNGLVERTEXATTRIBPOINTERPROC>(
        WrangleSubroutine("glVertexAttribPointer", reinterpret_cast<void*>(&DisplayManager::dbglVertexAttribPointer)));
    DebugManager::PopPrint("[GL Wrangling] Done\n");
}

// ---- Fallbacks ----

void APIENTRY DisplayManager::dbglActiveTexture(GLenum) {}
// The fallbacks carry APIENTRY because they are called through the same pointer types as the
// driver's functions; on 32-bit Windows a different calling convention would corrupt the stack.
void APIENTRY DisplayManager::dbglAttachShader(GLuint, GLuint) {}
void APIENTRY DisplayManager::dbglBindBuffer(GLenum, GLuint) {}
// Without framebuffer binding, drawing continues into whichever framebuffer is already bound.
void APIENTRY DisplayManager::dbglBindFramebuffer(GLenum, GLuint) {}
void APIENTRY DisplayManager::dbglBufferData(GLenum, GLsizeiptr, const void*, GLenum) {}
// The one fallback that still does some work. The separate alpha factors are dropped and the
// colour factors serve for both: a call with GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO
// becomes plain glBlendFunc with the first two.
void APIENTRY DisplayManager::dbglBlendFuncSeparate(GLenum pSrcRGB, GLenum pDstRGB, GLenum, GLenum)
{
    glBlendFunc(pSrcRGB, pDstRGB);
}
void APIENTRY DisplayManager::dbglBindVertexArray(GLuint) {}
void APIENTRY DisplayManager::dbglBlendEquation(GLenum) {}
// Zero differs from GL_FRAMEBUFFER_COMPLETE, so code that compares against that value sees the
// framebuffer as unusable and can take its other path.
GLenum APIENTRY DisplayManager::dbglCheckFramebufferStatus(GLenum)
{
    return 0;
}
void APIENTRY DisplayManager::dbglClientActiveTexture(GLenum) {}
// The compile status is not changed by this, so CompileShaders goes on to report whatever the
// status query returns, 0 if that is a fallback too.
void APIENTRY DisplayManager::dbglCompileShader(GLuint) {}
// No image is uploaded, so the bound texture keeps the contents it had.
void APIENTRY DisplayManager::dbglCompressedTexImage2D(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei,
                                                       const void*)
{
}
// GL never uses 0 for a real program. RegisterProgram still stores it in a block, so names and
// aliases resolve as usual, and activating such an alias leaves mActiveProgramHandle at 0.
GLuint APIENTRY DisplayManager::dbglCreateProgram()
{
    return 0;
}
// As with programs, 0 is no real shader, but it is stored and looked up like any other handle.
GLuint APIENTRY DisplayManager::dbglCreateShader(GLenum)
{
    return 0;
}
void APIENTRY DisplayManager::dbglDeleteBuffers(GLsizei, const GLuint*) {}
// DeleteProgram still frees the handle block after calling this, so the registry's own memory is
// released even without driver support.
void APIENTRY DisplayManager::dbglDeleteProgram(GLuint) {}
void APIENTRY DisplayManager::dbglDeleteShader(GLuint) {}
void APIENTRY DisplayManager::dbglDeleteVertexArrays(GLsizei, const GLuint*) {}
void APIENTRY DisplayManager::dbglDrawBuffers(GLsizei, const GLenum*) {}
void APIENTRY DisplayManager::dbglEnableVertexAttribArray(GLuint) {}
void APIENTRY DisplayManager::dbglFramebufferTexture(GLenum, GLenum, GLuint, GLint) {}
void APIENTRY DisplayManager::dbglGenerateMipmap(GLenum) {}
// The output array is not written. A caller that reads the names afterwards sees its own initial
// values, so the array should be zeroed before the call; the same goes for the framebuffer and
// vertex array versions below.
void APIENTRY DisplayManager::dbglGenBuffers(GLsizei, GLuint*) {}
void APIENTRY DisplayManager::dbglGenFramebuffers(GLsizei, GLuint*) {}
void APIENTRY DisplayManager::dbglDeleteFramebuffers(GLsizei, const GLuint*) {}
void APIENTRY DisplayManager::dbglGenVertexArrays(GLsizei, GLuint*) {}
// Leaves the output variable alone. CompileShaders presets its status to 0, so each shader counts
// as not compiled, and PrintInfoLog presets its length to 0, so it returns before allocating a
// buffer.
void APIENTRY DisplayManager::dbglGetShaderiv(GLuint, GLenum, GLint*) {}
// Writes neither text nor length. When the length query is real and only this one is a fallback,
// PrintInfoLog relies on the zero it placed at the start of the buffer.
void APIENTRY DisplayManager::dbglGetShaderInfoLog(GLuint, GLsizei, GLsizei*, GLchar*) {}
void APIENTRY DisplayManager::dbglGetProgramiv(GLuint, GLenum, GLint*) {}
void APIENTRY DisplayManager::dbglGetProgramInfoLog(GLuint, GLsizei, GLsizei*, GLchar*) {}
// GL reports an unknown uniform as -1, so a caller testing for that takes 0 as found and goes on
// to set a value. The uniform setters' fallbacks below ignore both location and value.
GLint APIENTRY DisplayManager::dbglGetUniformLocation(GLuint, const GLchar*)
{
    return 0;
}
// LinkProgram asks for the info log straight after this call, whether or not any linking took
// place.
void APIENTRY DisplayManager::dbglLinkProgram(GLuint) {}
void APIENTRY DisplayManager::dbglMultiTexCoord2f(GLenum, GLfloat, GLfloat) {}
void APIENTRY DisplayManager::dbglMultiTexCoord3f(GLenum, GLfloat, GLfloat, GLfloat) {}
void APIENTRY DisplayManager::dbglShaderSource(GLuint, GLsizei, const GLchar* const*, const GLint*) {}
// The current GL program stays as it was; ActivateProgram still records the handle it found for
// the alias.
void APIENTRY DisplayManager::dbglUseProgram(GLuint) {}
void APIENTRY DisplayManager::dbglUniform1i(GLint, GLint) {}
void APIENTRY DisplayManager::dbglUniform1f(GLint, GLfloat) {}
void APIENTRY DisplayManager::dbglUniform4f(GLint, GLfloat, GLfloat, GLfloat, GLfloat) {}
// Records no attribute layout, so the pointer argument is never read and the caller's data is not
// touched.
void APIENTRY DisplayManager::dbglVertexAttribPointer(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) {}
