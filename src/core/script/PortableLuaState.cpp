// Lua table snapshots: capture, ".tls" files and the rebuild through the Lua manager.
#include "core/script/PortableLuaState.h"

#include "core/files/AtomicFileWriter.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/PLSObject.h"
#include "core/files/VirtualFile.h"

#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <string>

// Holds one snapshot at a time. OperateOn or ReadFromFile fills mRoot and sets mIsCaptured, and
// both refuse to run once it is set; WriteToFile and RenderSource do nothing until then. A read
// goes on to Reconstruct by itself, while a capture leaves that to the caller. mRoot starts as an
// empty node and is replaced, not cleared, so it can be used without a null test.
PortableLuaState::PortableLuaState()
    : mRoot(new PLSObject())
{
}

PortableLuaState::~PortableLuaState()
{
    // mName is released with free, not delete, so whatever fills it has to allocate to match.
    free(mName);
    delete mRoot;
}

void PortableLuaState::OperateOn(lua_State* pLuaState, const char* pName)
{
    if (mIsCaptured || !pLuaState || !pName) return;
    mIsCaptured = true;
    KEST_MEMORY_HERE();
    ResetString(mName, pName);

    // Pushes exactly one value, nil when no such global exists, and the pop at the end takes it
    // off on both branches. Traverse therefore has to leave the stack as it found it.
    lua_getglobal(pLuaState, pName);
    if (lua_istable(pLuaState, -1)) {
        mRoot->SetRoot(true);
        mRoot->SetIdentifierString(pName);
        mRoot->BecomeTable();
        if (!mRoot->Traverse(pLuaState)) {
            // A partial tree would save a game with entries missing; keep nothing.
            delete mRoot;
            mRoot = new PLSObject();
            mIsCaptured = false;
            mIsTooLarge = true;
        }
    } else {
        // The flag was set before the attempt; taking it back lets the object be used again for
        // another capture or a read.
        mIsCaptured = false;
    }
    lua_pop(pLuaState, 1);
}

void PortableLuaState::WriteToFile(const char* pPath)
{
    if (!mIsCaptured || !pPath) return;
    // The format stores string lengths in signed 16 bits, so a name of 32767 bytes passes and one
    // of 32768 is refused. The test comes before the writer is opened, so a refusal leaves any
    // existing file alone.
    if (!mName || strlen(mName) < 1 || strlen(mName) > static_cast<size_t>(PLSObject::cxMaxStringLength)) {
        DebugManager::ForcePrint("PortableLuaState: The table name cannot be saved; %s was not written.\n", pPath);
        return;
    }

    BirchAutoBuffer tBuffer;
    mRoot->RenderToBinary(&tBuffer);

    AtomicFileWriter tWriter;
    if (!tWriter.Open(pPath)) {
        DebugManager::ForcePrint("PortableLuaState: Unable to open %s for writing.\n", pPath);
        return;
    }
    tWriter.Write(tBuffer.GetRawData(), tBuffer.GetCursor());
    if (!tWriter.Commit()) DebugManager::ForcePrint("PortableLuaState: Unable to write %s; the old file is kept.\n", pPath);
}

void PortableLuaState::ReadFromFile(const char* pPath)
{
    if (mIsCaptured || !pPath) return;
    VirtualFile tFile(pPath, true);
    if (!tFile.IsReady()) return;

    const char* tFault = nullptr;
    PLSObject* tRoot = PLSObject::ReadFromBinary(&tFile, 0, tFault);
    // Without a root the object stays as it was and may still read another file.
    if (!tRoot) {
        DebugManager::ForcePrint("PortableLuaState: %s is not a table snapshot (%s); nothing was loaded.\n", pPath,
                                 tFault ? tFault : "unreadable");
        return;
    }
    // A root together with a fault is a partial tree, which is still loaded. Leftover bytes are
    // reported only for a read without a fault, because a read that stopped early leaves bytes
    // behind anyway.
    if (tFault) {
        DebugManager::ForcePrint("PortableLuaState: %s is damaged (%s); nothing after that point was loaded.\n", pPath,
                                 tFault);
    } else if (tFile.GetRemainingBytes() > 0) {
        DebugManager::ForcePrint("PortableLuaState: %s has %lld bytes after its table; they were ignored.\n", pPath,
                                 static_cast<long long>(tFile.GetRemainingBytes()));
    }

    // The old root goes only now that its replacement has been decoded.
    delete mRoot;
    mRoot = tRoot;
    mRoot->SetRoot(true);
    KEST_MEMORY_HERE();
    ResetString(mName, "gzTextVar");
    // The flag and the name must both be set before Reconstruct, since RenderSource returns false
    // without them.
    mIsCaptured = true;
    Reconstruct();
}

bool PortableLuaState::RenderSource(char*& rSource) const
{
    // The incoming pointer is overwritten, not freed, so it must not own anything. On success the
    // caller frees the new text; on an early return it is null.
    rSource = nullptr;
    if (!mIsCaptured || !mName) return false;

    // The root's name is a plain global name for every snapshot the engine makes;
    // any other name goes through _G so the source still compiles.
    std::string tPrefix;
    if (PLSObject::IsPlainLuaName(mName, strlen(mName))) {
        tPrefix = mName;
    } else {
        tPrefix = "_G[";
        PLSObject::AppendLuaString(tPrefix, mName, strlen(mName));
        tPrefix += "]";
    }
    std::string tSource;
    mRoot->RenderToBuffer(tPrefix, tSource);
    KEST_MEMORY_HERE();
    ResetString(rSource, tSource.c_str());
    return rSource != nullptr;
}

void PortableLuaState::Reconstruct()
{
    char* tSource = nullptr;
    if (!RenderSource(tSource)) return;
    LuaManager* tManager = LuaManager::Fetch();
    // Source that fails to load is not run, and the text is freed either way.
    if (tManager && tManager->LoadLuaString(tSource)) tManager->ExecuteLoadedFile();
    free(tSource);
}
