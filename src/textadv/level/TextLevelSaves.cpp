// Text-adventure saves: the script table "gzTextVar" written to and read from
// ".tls" snapshot files in a folder the scripts choose, and the list of save names.
#include "textadv/level/TextLevel.h"

#include "core/base/DebugManager.h"
#include "core/files/BirchFileSystem.h"
#include "core/files/VirtualFile.h"
#include "core/script/LuaManager.h"
#include "core/script/PLSObject.h"
#include "core/script/PortableLuaState.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace {

constexpr const char* cxSaveExtension = ".tls";

bool EndsWithExtension(const char* pPath)
{
    const size_t tLength = strlen(pPath);
    return tLength >= 4 && !strcasecmp(pPath + tLength - 4, cxSaveExtension);
}

} // namespace

bool TextLevel::IsAllowedSavePath(const char* pPath)
{
    if (!pPath || !*pPath) return false;
    // Scripts pick the folder and the name; a name a player typed may be part of
    // it, so the path stays relative to the game's folder and never climbs out,
    // and it names a ".tls" file, never one of the game's scripts or settings.
    if (strlen(pPath) <= 4 || !EndsWithExtension(pPath)) return false;
    if (pPath[0] == '/' || pPath[0] == '\\') return false;
    if (isalpha(static_cast<unsigned char>(pPath[0])) && pPath[1] == ':') return false;
    const char* rPart = pPath;
    while (*rPart) {
        const char* rEnd = rPart;
        while (*rEnd && *rEnd != '/' && *rEnd != '\\') rEnd++;
        if (rEnd - rPart == 2 && rPart[0] == '.' && rPart[1] == '.') return false;
        rPart = *rEnd ? rEnd + 1 : rEnd;
    }
    return true;
}

void TextLevel::SaveFile(const char* pPath)
{
    if (!pPath) return;
    if (!IsAllowedSavePath(pPath)) {
        DebugManager::ForcePrint("TextLevel: Refused to save to %s: the path leaves the game's folder or does not end "
                                 "in \".tls\".\n",
                                 pPath);
        return;
    }
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    PortableLuaState tSnapshot;
    tSnapshot.OperateOn(rLua->GetLuaState(), "gzTextVar");
    if (tSnapshot.IsTooLarge()) {
        DebugManager::ForcePrint("TextLevel: gzTextVar holds more than %i entries, counting a table shared by several "
                                 "keys at each place; %s was not written and the old file is kept.\n",
                                 PLSObject::cxMaxCaptureNodes, pPath);
        return;
    }
    if (!tSnapshot.IsCaptured()) {
        DebugManager::ForcePrint("TextLevel: gzTextVar is not a table; %s was not written.\n", pPath);
        return;
    }
    // The snapshot writes through a temporary file, so a failed save keeps the old one whole.
    tSnapshot.WriteToFile(pPath);
}

void TextLevel::LoadFile(const char* pPath)
{
    if (!pPath) return;
    if (!IsAllowedSavePath(pPath)) {
        DebugManager::ForcePrint("TextLevel: Refused to load %s: the path leaves the game's folder or does not end "
                                 "in \".tls\".\n",
                                 pPath);
        return;
    }

    // The whole file is checked before gzTextVar is touched: a damaged or cut save
    // would otherwise replace the game's table with part of it.
    {
        VirtualFile tFile(pPath, true);
        if (!tFile.IsReady()) {
            DebugManager::ForcePrint("TextLevel: Unable to open %s; nothing was loaded.\n", pPath);
            return;
        }
        const char* tFault = nullptr;
        std::unique_ptr<PLSObject> tRoot(PLSObject::ReadFromBinary(&tFile, 0, tFault));
        if (!tRoot || tFault || tFile.GetRemainingBytes() > 0) {
            DebugManager::ForcePrint("TextLevel: %s is not a whole save (%s); nothing was loaded.\n", pPath,
                                     tFault ? tFault : (tRoot ? "bytes after its table" : "unreadable"));
            return;
        }
    }

    PortableLuaState tSnapshot;
    tSnapshot.ReadFromFile(pPath);
}

int TextLevel::PopulateSavePaths(const char* pFolder)
{
    for (int i = 0; i < cxSaveSlots; i++) strcpy(mSaveNames[i], "Null");
    if (!pFolder) return 0;

    BirchFileSystem tScanner;
    tScanner.SetRecursiveFlag(false);
    tScanner.ScanDirectory(pFolder);
    tScanner.SortDirectoryByLastAccess();

    int tCount = 0;
    for (int i = 0; i < tScanner.GetTotalEntries() && tCount < cxSaveSlots; i++) {
        const FileInfo* rEntry = tScanner.GetEntry(i);
        if (!rEntry || !rEntry->mPath || !EndsWithExtension(rEntry->mPath)) continue;
        const char* rName = rEntry->mPath;
        for (const char* rChar = rEntry->mPath; *rChar; rChar++) {
            if (*rChar == '/' || *rChar == '\\') rName = rChar + 1;
        }
        char* rSlot = mSaveNames[tCount];
        strncpy(rSlot, rName, cxSaveNameLen - 1);
        rSlot[cxSaveNameLen - 1] = '\0';
        const size_t tLength = strlen(rSlot);
        rSlot[tLength >= 4 ? tLength - 4 : 0] = '\0';
        tCount++;
    }
    return tCount;
}

const char* TextLevel::GetSaveIndex(int pIndex) const
{
    if (pIndex < 0 || pIndex >= cxSaveSlots) return "Null";
    return mSaveNames[pIndex];
}

bool TextLevel::SaveFileExists(const char* pPath)
{
    if (!pPath) return false;
    FILE* tFile = fopen(pPath, "rb");
    if (!tFile) return false;
    fclose(tFile);
    return true;
}
