// The save manager and the adventure mode's files: the tagged save of one slot,
// its preview and the controls script.
#include "core/saves/SaveManager.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/files/AtomicFileWriter.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "core/base/SysVar.h"
#include "core/files/VirtualFile.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

bool SaveManager::xRunBackupSave = true;

namespace {
constexpr const char* cxAdventurePathVar = "Root/Paths/System/Startup/sAdventurePath";
// The map built when a save has no map block.
constexpr const char* cxDefaultMap = "VodavidiW";
// The controls that the controls script rebinds, in file order.
constexpr const char* cxSavedControls[] = {"Up", "Left", "Down", "Right", "Activate", "Cancel", "Run", "UpLevel", "DnLevel"};

// Every read so far fitted in the file.
bool Fits(VirtualFile* pFile)
{
    return !pFile->IsEndOfData();
}

// Copies a string read from a file into a preview field, cut to fit.
void ReadIntoField(VirtualFile* pFile, char* pField, size_t pSize)
{
    char* tText = pFile->ReadLenString();
    CopyBounded(pField, pSize, tText ? tText : "");
    free(tText);
}

// Skips the head's fields after the note: each party slot's name and level,
// then the map name and the time.
void SkipPreviewFields(VirtualFile* pFile)
{
    for (int i = 0; i < cxLoadPartySlots; i++) {
        pFile->SkipLenString();
        pFile->SkipBytes(4);
    }
    pFile->SkipLenString();
    pFile->SkipLenString();
}

bool IsSeparator(char pLetter)
{
    return pLetter == '/' || pLetter == '\\';
}
} // namespace

bool CheckHeader(VirtualFile* pFile, const char* pTag)
{
    if (!pFile || !pTag) return false;
    char tBuffer[32] = {0};
    const size_t tLength = strlen(pTag);
    // The tags of the save files are short; a longer one cannot match the buffer.
    if (tLength >= sizeof(tBuffer)) {
        pFile->SkipBytes(static_cast<int64_t>(tLength));
        return false;
    }
    pFile->Read(tBuffer, 1, tLength);
    return !strcmp(tBuffer, pTag);
}

SaveManager::SaveManager()
{
    ResetString(mSavegameName, "Sample Game");
    ResetString(mSavegamePath, "Saves/Sample.blf");
}

SaveManager::~SaveManager()
{
    free(mSavegameName);
    free(mSavegamePath);
}

SaveManager* SaveManager::Fetch()
{
    return Global::Shared()->gSaveManager;
}

void SaveManager::SetSavegameName(const char* pName)
{
    if (pName) ResetString(mSavegameName, pName);
}

void SaveManager::SetSavegamePath(const char* pPath)
{
    if (pPath) ResetString(mSavegamePath, pPath);
}

// --- Checks shared by the loaders -------------------------------------------

bool SaveManager::IsPlainName(const char* pName)
{
    if (!pName || !*pName) return false;
    if (!strcmp(pName, ".") || !strcmp(pName, "..")) return false;
    for (const char* tLetter = pName; *tLetter; tLetter++)
        if (IsSeparator(*tLetter)) return false;
    return true;
}

bool SaveManager::IsPathInsideFolder(const char* pPath, const char* pRoot)
{
    if (!pPath || !pRoot) return false;
    size_t tRootLength = strlen(pRoot);
    while (tRootLength > 0 && IsSeparator(pRoot[tRootLength - 1])) tRootLength--;
    if (tRootLength == 0 || strncmp(pPath, pRoot, tRootLength) || !IsSeparator(pPath[tRootLength])) return false;

    // Past the folder, every part must be a plain name: no "..", no empty rest.
    const std::string tRest(pPath + tRootLength + 1);
    if (tRest.empty()) return false;
    size_t tStart = 0;
    while (tStart <= tRest.size()) {
        size_t tEnd = tStart;
        while (tEnd < tRest.size() && !IsSeparator(tRest[tEnd])) tEnd++;
        if (tRest.compare(tStart, tEnd - tStart, "..") == 0) return false;
        tStart = tEnd + 1;
    }
    return true;
}

SysVar* SaveManager::FindVariable(const char* pPath)
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return nullptr;
    DataLibrary::QuietScope tQuiet(tLibrary);
    return tLibrary->GetSysVar(pPath);
}

bool SaveManager::ReadMagic(VirtualFile* pFile)
{
    char tMagic[9] = {0};
    pFile->Read(tMagic, 1, 8);
    if (!strcasecmp(tMagic, "KESTv100")) {
        pFile->SetUseOneByteForStringLengths(true);
        return true;
    }
    if (!strcasecmp(tMagic, "KESTv101")) {
        pFile->SetUseOneByteForStringLengths(false);
        return true;
    }
    return false;
}

bool SaveManager::CommitBuffer(const char* pPath, BirchAutoBuffer* pBuffer)
{
    AtomicFileWriter tWriter;
    if (!tWriter.Open(pPath)) {
        DebugManager::ForcePrint("SaveManager: cannot create %s. Nothing was saved.\n", pPath);
        return false;
    }
    if (!tWriter.Write(pBuffer->GetRawData(), pBuffer->GetCursor()) || !tWriter.Commit()) {
        DebugManager::ForcePrint("SaveManager: writing %s failed. The previous file is unchanged.\n", pPath);
        return false;
    }
    return true;
}

// --- Adventure saves ---------------------------------------------------------

bool SaveManager::SaveAdventureFile(const char* pPath)
{
    if (!pPath) return false;
    AdventureCombatUI* tCombat = AdventureCombatUI::Fetch();
    AdventureInventory* tInventory = AdventureInventory::Fetch();
    WorldDialogue* tDialogue = WorldDialogue::Fetch();
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tCombat || !tInventory || !tDialogue || !tLibrary) {
        DebugManager::ForcePrint("SaveManager: the game is not set up, %s was not saved.\n", pPath);
        return false;
    }

    BirchAutoBuffer tBuffer;
    tBuffer.AppendStringWithoutNull("KEST");
    tBuffer.AppendStringWithoutNull("v101");
    tBuffer.AppendStringWithoutNull("LOADINFO_");
    tBuffer.AppendStringWithLen(mSavegameName);
    tCombat->WriteLoadInfo(&tBuffer);

    tBuffer.AppendStringWithoutNull("COMBAT_");
    if (!tCombat->WriteToBuffer(&tBuffer)) {
        DebugManager::ForcePrint("SaveManager: the party cannot be saved, %s was not written.\n", pPath);
        return false;
    }
    tBuffer.AppendStringWithoutNull("INVENTORY_");
    tInventory->WriteToBuffer(&tBuffer);
    tBuffer.AppendStringWithoutNull("TOPICS_");
    tDialogue->WriteToBuffer(&tBuffer);

    // Settings that the scripts keep in variables follow the live values; a save
    // that is not written puts the old numbers back.
    struct Mirrored
    {
        SysVar* rVar;
        float mWas;
    };
    std::vector<Mirrored> tMirrored;
    auto Mirror = [&tMirrored](SysVar* pVar, float pValue) {
        tMirrored.push_back({pVar, pVar->mNumeric});
        pVar->mNumeric = pValue;
    };
    SysVar* tMusicVar = FindVariable("Root/Variables/System/Special/fMusicVolume");
    SysVar* tSoundVar = FindVariable("Root/Variables/System/Special/fSoundVolume");
    if (tMusicVar && tSoundVar) {
        Mirror(tMusicVar, AudioManager::xMusicVolume);
        Mirror(tSoundVar, AudioManager::xSoundVolume);
    }
    // The pause menu's combat settings as they stand: leaving its options with Cancel or
    // Defaults changes them without touching their variables.
    const struct
    {
        const char* mPath;
        bool mOn;
    } cxCombatSettings[] = {
        { "Root/Variables/System/Special/iMemoryCursor", tCombat->IsMemoryCursor() },
        { "Root/Variables/System/Special/iAutoUseDoctorBag", tCombat->IsAutoDoctorBag() },
        { "Root/Variables/System/Special/iLeftHandedTurnOrder", tCombat->IsLeftTurnOrder() },
        { "Root/Variables/System/Special/iIsTouristMode", tCombat->IsTouristMode() },
    };
    for (const auto& rSetting : cxCombatSettings) {
        if (SysVar* tVar = FindVariable(rSetting.mPath)) Mirror(tVar, rSetting.mOn ? 1.0f : 0.0f);
    }
    // So do the other settings and the doctor bag, which live outside the variables: a
    // load takes them back from here, so they are the save's own and not the last game's.
    const struct
    {
        const char* mPath;
        float mValue;
    } cxHeldValues[] = {
        { "Root/Variables/System/Special/iAutoHastenDialogue", tDialogue->IsAutoHastening() ? 1.0f : 0.0f },
        { "Root/Variables/System/Special/fAmbientLightBoost", AdventureLevel::GetLightBoost() },
        { "Root/Variables/System/Special/iDoctorBagChargesMax", static_cast<float>(tInventory->GetDoctorBagChargesMax()) },
        { "Root/Variables/System/Special/iDoctorBagCharges", static_cast<float>(tInventory->GetDoctorBagCharges()) },
        { "Root/Variables/System/Special/fDoctorBagPotency", tInventory->GetDoctorBagPotency() },
    };
    for (const auto& rHeld : cxHeldValues) {
        if (SysVar* tVar = FindVariable(rHeld.mPath)) Mirror(tVar, rHeld.mValue);
    }

    tBuffer.AppendStringWithoutNull("SCRIPTVARS_");
    tLibrary->WriteToBuffer(&tBuffer);
    tBuffer.AppendStringWithoutNull("MAP_");
    bool tMapWritten = true;
    if (AdventureLevel* tLevel = AdventureLevel::Fetch()) tMapWritten = tLevel->WriteToBuffer(&tBuffer);
    else tBuffer.AppendStringWithLen("NOLEVEL");

    if (!tMapWritten || !CommitBuffer(pPath, &tBuffer)) {
        for (const Mirrored& tEntry : tMirrored) tEntry.rVar->mNumeric = tEntry.mWas;
        return false;
    }
    SaveControlsFile();
    return true;
}

bool SaveManager::CheckAdventureFile(VirtualFile* pFile, const char* pPath)
{
    const char* tFault = nullptr;
    auto Expect = [&](const char* pTag) {
        if (tFault) return false;
        if (!CheckHeader(pFile, pTag) || !Fits(pFile)) tFault = pTag;
        return !tFault;
    };
    auto Block = [&](const char* pTag, bool (*pCheck)(VirtualFile*)) {
        if (Expect(pTag) && (!pCheck(pFile) || !Fits(pFile))) tFault = pTag;
    };

    if (!ReadMagic(pFile)) {
        DebugManager::ForcePrint("SaveManager: %s is not an adventure save. Nothing was loaded.\n", pPath);
        return false;
    }
    if (Expect("LOADINFO_")) {
        pFile->SkipLenString();
        SkipPreviewFields(pFile);
        if (!Fits(pFile)) tFault = "LOADINFO_";
    }
    Block("COMBAT_", AdventureCombatUI::CheckBlock);
    Block("INVENTORY_", AdventureInventory::CheckBlock);
    Block("TOPICS_", WorldDialogue::CheckBlock);
    Block("SCRIPTVARS_", DataLibrary::CheckBlock);

    // A file may end right after the variables: the default map is built then.
    if (!tFault && pFile->GetRemainingBytes() > 0 && Expect("MAP_")) {
        char* tName = pFile->ReadLenString();
        if (!tName || !Fits(pFile)) {
            tFault = "MAP_";
        } else if (strcasecmp(tName, "NOLEVEL")) {
            if (!IsPlainName(tName)) {
                DebugManager::ForcePrint("SaveManager: %s names the map \"%s\", which is not a plain map name. Nothing was loaded.\n",
                                         pPath, tName);
                free(tName);
                return false;
            }
            if (!AdventureLevel::IsMapFolderName(MapFolderFor(tName))) {
                DebugManager::ForcePrint("SaveManager: %s names the map \"%s\", remapped to the folder \"%s\", "
                                         "which lies outside the maps. Nothing was loaded.\n",
                                         pPath, tName, MapFolderFor(tName));
                free(tName);
                return false;
            }
            // The name may stand alone: a map whose constructor builds no adventure
            // level has nothing more to save, and only an adventure level reads the rest.
            if (pFile->GetRemainingBytes() > 0 && (!AdventureLevel::CheckBlock(pFile) || !Fits(pFile))) tFault = "MAP_";
        }
        free(tName);
    }
    if (!tFault && pFile->GetRemainingBytes() > 0) tFault = "end of file";

    if (tFault) {
        DebugManager::ForcePrint("SaveManager: %s is truncated or corrupt (at %s). Nothing was loaded.\n", pPath, tFault);
        return false;
    }
    return true;
}

bool SaveManager::LoadFrom(const char* pPath)
{
    if (!pPath) return false;
    // Read whole into memory, so the bytes applied are the bytes checked.
    VirtualFile tFile(pPath, true);
    if (!tFile.IsReady()) {
        // No file is an empty slot and stays silent; one that is there but unreadable is a fault.
        if (access(pPath, F_OK) == 0) DebugManager::ForcePrint("SaveManager: cannot read %s. Nothing was loaded.\n", pPath);
        return false;
    }

    AdventureCombatUI* tCombat = AdventureCombatUI::Fetch();
    AdventureInventory* tInventory = AdventureInventory::Fetch();
    WorldDialogue* tDialogue = WorldDialogue::Fetch();
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tCombat || !tInventory || !tDialogue || !tLibrary) {
        DebugManager::ForcePrint("SaveManager: the game is not set up, %s was not loaded.\n", pPath);
        return false;
    }
    if (!CheckAdventureFile(&tFile, pPath)) return false;

    // The file is whole: apply it block by block, the map last, so that its
    // constructor sees the restored variables, inventory and party.
    tFile.Seek(8);
    tFile.ClearEndOfData();
    CheckHeader(&tFile, "LOADINFO_");
    char* tNote = tFile.ReadLenString();
    SetSavegameName(tNote);
    free(tNote);
    SkipPreviewFields(&tFile);

    CheckHeader(&tFile, "COMBAT_");
    tCombat->LoadFromFile(&tFile);
    CheckHeader(&tFile, "INVENTORY_");
    tInventory->ReadFromFile(&tFile);
    CheckHeader(&tFile, "TOPICS_");
    tDialogue->ReadFromFile(&tFile);
    CheckHeader(&tFile, "SCRIPTVARS_");
    tLibrary->ReadFromFile(&tFile);

    if (tFile.GetRemainingBytes() == 0) {
        RunMapConstructor(cxDefaultMap, nullptr);
        return true;
    }
    CheckHeader(&tFile, "MAP_");
    char* tLevelName = tFile.ReadLenString();
    // A block of the name alone leaves nothing for the level to read.
    VirtualFile* rRest = tFile.GetRemainingBytes() > 0 ? &tFile : nullptr;
    if (tLevelName && strcasecmp(tLevelName, "NOLEVEL")) RunMapConstructor(tLevelName, rRest);
    free(tLevelName);
    return true;
}

const char* SaveManager::MapFolderFor(const char* pLevelName)
{
    for (int i = 0; pLevelName && i < AdventureLevel::xRemappingsTotal; i++) {
        const char* tCheck = AdventureLevel::xRemappingsCheck ? AdventureLevel::xRemappingsCheck[i] : nullptr;
        const char* tResult = AdventureLevel::xRemappingsResult ? AdventureLevel::xRemappingsResult[i] : nullptr;
        if (tCheck && tResult && !strcasecmp(tCheck, pLevelName)) return tResult;
    }
    return pLevelName;
}

void SaveManager::RunMapConstructor(const char* pLevelName, VirtualFile* pFile)
{
    const char* tName = MapFolderFor(pLevelName);
    if (!AdventureLevel::IsMapFolderName(tName)) {
        DebugManager::ForcePrint("SaveManager: the map folder \"%s\", which lies outside the maps, was not built.\n",
                                 tName ? tName : "");
        return;
    }

    LuaManager* tLua = LuaManager::Fetch();
    if (!tLua || !AdventureLevel::xRootPath) {
        DebugManager::ForcePrint("SaveManager: no adventure root path or script state, the map %s was not built.\n", tName);
        return;
    }
    char* tPath = InitializeString("%s/Maps/%s/Constructor.lua", AdventureLevel::xRootPath, tName);
    if (!tPath) return;
    tLua->ExecuteLuaFile(tPath);
    if (pFile) {
        if (AdventureLevel* tLevel = AdventureLevel::Fetch()) tLevel->ReadFromFile(pFile);
    }
    tLua->ExecuteLuaFile(tPath, 1, "N", 1.0);
    free(tPath);
}

LoadingPack* SaveManager::GetSaveInfo(const char* pPath)
{
    if (!pPath) return nullptr;
    VirtualFile tFile(pPath, true);
    // An empty slot has no file; that is no fault.
    if (!tFile.IsReady()) return nullptr;
    // The slot menus preview every file they list on every visit: a file that is no
    // adventure save simply has no preview.
    if (!ReadMagic(&tFile) || !CheckHeader(&tFile, "LOADINFO_")) return nullptr;

    KEST_MEMORY_HERE();
    LoadingPack* tPack = static_cast<LoadingPack*>(kestmemoryalloc(sizeof(LoadingPack)));
    if (!tPack) return nullptr;
    memset(tPack, 0, sizeof(LoadingPack));

    ReadIntoField(&tFile, tPack->mNote, sizeof(tPack->mNote));
    CopyBounded(tPack->mFilePath, sizeof(tPack->mFilePath), pPath);
    const char* tFileName = pPath;
    for (const char* tLetter = pPath; *tLetter; tLetter++)
        if (IsSeparator(*tLetter)) tFileName = tLetter + 1;
    CopyBounded(tPack->mFileName, sizeof(tPack->mFileName), tFileName);
    for (int i = 0; i < cxLoadPartySlots; i++) {
        ReadIntoField(&tFile, tPack->mPartyNames[i], sizeof(tPack->mPartyNames[i]));
        tFile.Read(&tPack->mPartyLevels[i], sizeof(int32_t), 1);
    }
    ReadIntoField(&tFile, tPack->mMapName, sizeof(tPack->mMapName));
    ReadIntoField(&tFile, tPack->mTimestamp, sizeof(tPack->mTimestamp));

    if (tFile.IsEndOfData()) {
        DebugManager::ForcePrint("SaveManager: the head of %s is truncated, no preview.\n", pPath);
        free(tPack);
        return nullptr;
    }
    return tPack;
}

bool SaveManager::SaveControlsFile()
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return false;
    char* tPath = InitializeString("%s/../../Saves/AdventureControlsSDL.lua", DataLibrary::GetGamePath(cxAdventurePathVar));
    if (!tPath) return false;

    std::string tText = "--[Adventure Mode Control Rebinds]\n"
                        "--These rebinds are stored whenever the game is saved and are loaded when a game is loaded or started.\n"
                        "-- Do not hand-edit this file as it will be overwritten during the next save.\n";
    ControlManager* tControls = ControlManager::Fetch();
    for (const char* tName : cxSavedControls) {
        const ControlState* tState =
            tControls ? static_cast<ControlState*>(tControls->GetControlList()->GetElementByName(tName)) : nullptr;
        char tLine[128];
        snprintf(tLine, sizeof(tLine), "CM_Overbind(\"%s\", false, %i, %i, %i)\n", tName,
                 tState ? tState->mWatchKeyPri : -1, tState ? tState->mWatchMouseBtnPri : -1,
                 tState ? tState->mWatchJoyPri : -1);
        tText += tLine;
        snprintf(tLine, sizeof(tLine), "CM_Overbind(\"%s\", true, %i, %i, %i)\n", tName,
                 tState ? tState->mWatchKeySec : -1, tState ? tState->mWatchMouseBtnSec : -1,
                 tState ? tState->mWatchJoySec : -1);
        tText += tLine;
    }

    BirchAutoBuffer tBuffer;
    tBuffer.AppendVoidData(tText.data(), static_cast<uint32_t>(tText.size()));
    const bool tSaved = CommitBuffer(tPath, &tBuffer);
    free(tPath);
    return tSaved;
}
