// The shader program registry: programs, their shaders and the aliases drawing
// code activates them by, built from a script and compiled in steps.
#include "present/display/DisplayManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "platform/gl/GLEntryPoints.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {
// The construction list only needs names; every entry points here.
uint32_t xConstructionPlaceholder = 0;

// Puts a GL handle on the heap so that a list can hold it as a void* and free it through its
// deletion callback. Aliases point at the same block, so its address must stay valid as long as
// they do. Returns null when the allocation fails.
uint32_t* NewHandleBlock(uint32_t pHandle)
{
    KEST_MEMORY_HERE();
    uint32_t* tBlock = static_cast<uint32_t*>(kestmemoryalloc(sizeof(uint32_t)));
    if (tBlock) *tBlock = pHandle;
    return tBlock;
}

// Prints the info log of a shader or program; the two differ only in their GL queries.
void PrintInfoLog(GLuint pHandle, PFNGLGETSHADERIVPROC pGetParameter, PFNGLGETSHADERINFOLOGPROC pGetLog)
{
    GLint tLength = 0;
    pGetParameter(pHandle, GL_INFO_LOG_LENGTH, &tLength);
    // GL counts the terminating zero in the length, so 1 means an empty log and 0 no log at all.
    if (tLength <= 1) return;

    KEST_MEMORY_HERE();
    char* tLog = static_cast<char*>(kestmemoryalloc(static_cast<size_t>(tLength)));
    if (!tLog) return;
    // If the log query writes nothing, the buffer still reads as an empty string and nothing is
    // printed.
    tLog[0] = '\0';
    GLsizei tWritten = 0;
    pGetLog(pHandle, tLength, &tWritten, tLog);
    tLog[tLength - 1] = '\0';
    if (tLog[0] != '\0') DebugManager::ForcePrint("%s\n", tLog);
    free(tLog);
}
} // namespace

// Runs the shader script, whose DM_ calls do the building, and then reports what the lists hold.
// PushPrint and PopPrint must stay paired, so do not return early between them.
void DisplayManager::ShaderExec()
{
    DebugManager::PushPrint(true, "[GL Shaders] Begin\n");

    if (xShaderBuildPath) {
        // The script may set a new path while it runs: run from a copy.
        const std::string tPath = xShaderBuildPath;
        if (LuaManager* rLua = LuaManager::Fetch()) {
            // Script errors are made audible for this run only; the previous setting is put back
            // afterwards.
            const bool tWasSilent = LuaManager::xFailSilently;
            LuaManager::xFailSilently = false;
            rLua->ExecuteLuaFile(tPath.c_str());
            LuaManager::xFailSilently = tWasSilent;
        }
    } else {
        DebugManager::Print(
            "Shader compilation cancelled, no path. Call DM_SetShaderPath() to specify the shader path.\n");
    }

    DebugManager::Print(" Shader report.\n");
    DebugManager::Print("  Shaders built: %i.\n", mShaderList->GetListSize());
    DebugManager::Print("  Programs built: %i.\n", mProgramList->GetListSize());
    DebugManager::Print("  Listing:\n");
    // Both lists are read by the same slot, so the shorter one sets the limit: 3 programs and 6
    // shaders give 3 lines. A line pairs equal slots, not a program with its own shaders.
    const int tLines = mProgramList->GetListSize() < mShaderList->GetListSize() ? mProgramList->GetListSize()
                                                                                 : mShaderList->GetListSize();
    for (int i = 0; i < tLines; i++) {
        DebugManager::Print("   %i: %s %p %p\n", i, mProgramList->GetNameOfElementBySlot(i),
                            mProgramList->GetElementBySlot(i), mShaderList->GetElementBySlot(i));
    }

    DebugManager::PopPrint("[GL Shaders] Done\n");
}

uint32_t* DisplayManager::FindProgramBlock(const char* pName) const
{
    if (!pName) return nullptr;
    return static_cast<uint32_t*>(mProgramList->GetElementByName(pName));
}

// Builds one program from two source files. For the name "Blur" the shaders are registered as
// "BlurVert" and "BlurFrag" and attached at once, although they are compiled later. If a source
// cannot be read, its attach step finds no shader and does nothing, yet the program is still
// queued for linking.
void DisplayManager::ShaderWorker(BirchLinkedList* pConstructionList, const char* pName, const char* pVertexFile,
                                  const char* pFragmentFile)
{
    if (!pConstructionList || !pName || !pVertexFile || !pFragmentFile) return;

    RegisterProgram(pName);

    const std::string tVertexName = std::string(pName) + "Vert";
    RegisterShader(tVertexName.c_str(), pVertexFile, true);
    AttachShaderToProgram(pName, tVertexName.c_str());

    const std::string tFragmentName = std::string(pName) + "Frag";
    RegisterShader(tFragmentName.c_str(), pFragmentFile, false);
    AttachShaderToProgram(pName, tFragmentName.c_str());

    // LinkPrograms uses only the name, but its loop stops at a null value, so the entry needs a
    // non-null pointer.
    pConstructionList->AddElement(pName, &xConstructionPlaceholder);
}

void DisplayManager::RegisterProgram(const char* pName)
{
    if (!pName) return;
    uint32_t* tBlock = NewHandleBlock(bglCreateProgram());
    if (!tBlock) return;
    // Once added, the block belongs to the list, which deletes it through the callback. If the
    // list refuses it, it is released here.
    if (!mProgramList->AddElement(pName, tBlock, &DisplayManager::DeleteProgram)) DeleteProgram(tBlock);
}

void DisplayManager::RegisterShader(const char* pName, const char* pPath, bool pIsVertex)
{
    if (!pName || !pPath) return;

    // GL must never be handed a missing source: such a stage is left out, and
    // the program's link log then says what is missing.
    char* tSource = TextFileRead(pPath);
    if (!tSource) {
        DebugManager::ForcePrint("Shader %s: source file %s is missing, empty or unreadable; skipped.\n", pName,
                                 pPath);
        return;
    }

    // The source was read first, so an unreadable file leaves no GL shader object behind.
    uint32_t* tBlock = NewHandleBlock(bglCreateShader(pIsVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER));
    if (!tBlock) {
        free(tSource);
        return;
    }
    if (!mShaderList->AddElement(pName, tBlock, &DisplayManager::DeleteShader)) {
        DeleteShader(tBlock);
        free(tSource);
        return;
    }

    const GLchar* tSources[1] = {tSource};
    // Null lengths tell GL that the string is zero-terminated, which TextFileRead guarantees. GL
    // copies the text during the call, so it can be freed right after.
    bglShaderSource(*tBlock, 1, tSources, nullptr);
    free(tSource);
}

void DisplayManager::AttachShaderToProgram(const char* pProgramName, const char* pShaderName)
{
    if (!pProgramName || !pShaderName) return;
    const uint32_t* rProgram = FindProgramBlock(pProgramName);
    const uint32_t* rShader = static_cast<uint32_t*>(mShaderList->GetElementByName(pShaderName));
    if (!rProgram || !rShader) return;
    bglAttachShader(*rProgram, *rShader);
}

void DisplayManager::RegisterProgramAlias(const char* pAlias, const char* pProgramName)
{
    if (!pAlias || !pProgramName) return;
    uint32_t* rProgram = FindProgramBlock(pProgramName);
    if (!rProgram) return;
    // The alias stores the program's own handle block and no copy, so it is added without a
    // deletion callback; the program list remains the owner.
    mAliasList->AddElement(pAlias, rProgram);
}

// Can be called repeatedly as shaders are added: those that compiled earlier are skipped, while
// failed ones are tried again with the source they hold.
void DisplayManager::CompileShaders()
{
    DebugManager::PushPrint(true, "[DisplayManager] Compiling shaders\n");

    for (void* rValue = mShaderList->PushIterator(); rValue; rValue = mShaderList->AutoIterate()) {
        const uint32_t tHandle = *static_cast<uint32_t*>(rValue);
        // Status 0: never compiled, or failed before. Compiled shaders stay as they are.
        GLint tStatus = 0;
        bglGetShaderiv(tHandle, GL_COMPILE_STATUS, &tStatus);
        if (tStatus != 0) continue;

        bglCompileShader(tHandle);
        tStatus = 0;
        bglGetShaderiv(tHandle, GL_COMPILE_STATUS, &tStatus);
        DebugManager::Print("Shader %i %s Status: %i\n", static_cast<int>(tHandle), mShaderList->GetIteratorName(),
                            tStatus);
        if (tStatus == 0) PrintShaderInfoLog(tHandle);
    }

    DebugManager::PopPrint("[DisplayManager] Finished shader compilation\n");
}

void DisplayManager::LinkPrograms()
{
    for (void* rValue = mProgramConstructionList->PushIterator(); rValue;
         rValue = mProgramConstructionList->AutoIterate()) {
        LinkProgram(mProgramConstructionList->GetIteratorName());
    }
    // Emptying the queue means a later call links only programs built since this one.
    mProgramConstructionList->ClearList();
}

void DisplayManager::LinkProgram(const char* pName)
{
    const uint32_t* rProgram = FindProgramBlock(pName);
    if (!rProgram) return;
    bglLinkProgram(*rProgram);
    PrintProgramInfoLog(*rProgram);
}

void DisplayManager::PrintShaderInfoLog(unsigned int pHandle)
{
    PrintInfoLog(pHandle, bglGetShaderiv, bglGetShaderInfoLog);
}

void DisplayManager::PrintProgramInfoLog(unsigned int pHandle)
{
    PrintInfoLog(pHandle, bglGetProgramiv, bglGetProgramInfoLog);
}

void DisplayManager::ClearAllShaderData()
{
    // Aliases share the programs' handle blocks: they go before the programs do.
    mAliasList->ClearList();
    mProgramConstructionList->ClearList();
    // Deleting a program detaches its shaders, so the shaders deleted next are no longer held by
    // it. The callbacks call GL, so the context should still be current here.
    mProgramList->ClearList();
    mShaderList->ClearList();
}

// A program becomes reachable here only through RegisterProgramAlias; its own name works only if
// it was also registered as an alias.
void DisplayManager::ActivateProgram(const char* pName)
{
    if (!pName) {
        bglUseProgram(0);
        return;
    }

    // Only aliases are looked at. Deliberately, an unknown name leaves whatever
    // program was current on the GL side while the handle reads 0.
    mActiveProgramHandle = 0;
    const uint32_t* rProgram = static_cast<uint32_t*>(mAliasList->GetElementByName(pName));
    if (!rProgram) return;
    bglUseProgram(*rProgram);
    mActiveProgramHandle = *rProgram;
}

void DisplayManager::DeleteProgram(void* pHandleBlock)
{
    if (!pHandleBlock) return;
    // The entry point is null until it has been loaded; the block is freed either way.
    if (bglDeleteProgram) bglDeleteProgram(*static_cast<uint32_t*>(pHandleBlock));
    free(pHandleBlock);
}

void DisplayManager::DeleteShader(void* pHandleBlock)
{
    if (!pHandleBlock) return;
    if (bglDeleteShader) bglDeleteShader(*static_cast<uint32_t*>(pHandleBlock));
    free(pHandleBlock);
}

// Returns the whole file as a zero-terminated string that the caller must free, or null on any
// failure, including an empty file. Binary mode keeps the byte count equal to the size measured by
// seeking.
char* DisplayManager::TextFileRead(const char* pPath)
{
    if (!pPath) return nullptr;
    FILE* tFile = fopen(pPath, "rb");
    if (!tFile) return nullptr;
    // Only regular files: a directory opens but has no size worth reading.
    struct stat tInfo;
    if (fstat(fileno(tFile), &tInfo) != 0 || !S_ISREG(tInfo.st_mode)) {
        fclose(tFile);
        return nullptr;
    }

    char* tText = nullptr;
    long tSize = -1;
    if (fseek(tFile, 0, SEEK_END) == 0) tSize = ftell(tFile);
    if (tSize > 0 && fseek(tFile, 0, SEEK_SET) == 0) {
        KEST_MEMORY_HERE();
        // One extra byte for the terminator: a 10-byte file gets 11 bytes, with the zero at index
        // 10.
        tText = static_cast<char*>(kestmemoryalloc(static_cast<size_t>(tSize) + 1));
        if (tText) {
            const size_t tRead = fread(tText, 1, static_cast<size_t>(tSize), tFile);
            // A short read counts as failure, so half a shader never reaches the compiler.
            if (tRead != static_cast<size_t>(tSize)) {
                free(tText);
                tText = nullptr;
            } else {
                tText[tSize] = '\0';
            }
        }
    }
    fclose(tFile);
    return tText;
}
