// The visual-novel files of the save manager: checkpoint saves with their ring of
// ten backups, and the gallery file of unlocked entries shared by every save.
#include "core/saves/SaveManager.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/DebugManager.h"
#include "core/base/SysVar.h"
#include "core/files/VirtualFile.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/level/VeilwoodLevel.h"
#include "present/audio/AudioManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {
// Library path of the story folder. It bounds the checkpoint scripts a load accepts and is the
// starting point for finding the backup folder.
constexpr const char* cxVeilwoodPathVar = "Root/Paths/System/Startup/sVeilwoodPath";
constexpr const char* cxPlayerHeading = "Root/Variables/System/Player/";
constexpr const char* cxGalleryHeading = "Root/Variables/Gallery/All/";
constexpr const char* cxGalleryHeader = "Gallery Data v100";
constexpr int cxGalleryHeaderLen = 17;
constexpr int cxGalleryMaxNames = 100;
constexpr int cxBackupSlots = 10;

// False for a missing variable, for one without text, and for the text "NULL" in any letter case,
// which is what a variable made by FindOrCreateVariable holds until it is set.
bool HasString(const SysVar* pVar)
{
    return pVar && pVar->mAlpha && strcasecmp(pVar->mAlpha, "NULL");
}

bool FileExists(const std::string& pPath)
{
    FILE* tFile = fopen(pPath.c_str(), "rb");
    if (!tFile) return false;
    fclose(tFile);
    return true;
}

std::string BackupName(const std::string& pStem, int pSlot)
{
    char tNumber[16];
    snprintf(tNumber, sizeof(tNumber), "%02i.blf", pSlot);
    return pStem + tNumber;
}
} // namespace

// --- Visual-novel saves -------------------------------------------------------

SysVar* SaveManager::FindOrCreateVariable(const char* pPath)
{
    if (SysVar* tVar = FindVariable(pPath)) return tVar;
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return nullptr;
    // Something that is not a variable holds the name: leave it alone.
    {
        DataLibrary::QuietScope tQuiet(tLibrary);
        if (tLibrary->DoesEntryExist(pPath)) return nullptr;
    }
    SysVar* tVar = SysVar::Create();
    if (!tVar) return nullptr;
    tLibrary->AddPath(pPath);
    // The deleter goes in with the variable, so after a successful registration the library owns
    // it; when registration fails it is still ours and is deleted here.
    if (!tLibrary->RegisterPointer(pPath, tVar, DataLibrary::DeleteSysVar)) {
        SysVar::DeleteThis(tVar);
        return nullptr;
    }
    return tVar;
}

// Copies live state from the dialogue and the level into script variables first, then writes the
// whole library, so those values travel in the SCRIPTVARS_ block. A new value to be saved this way
// must be set before WriteToBuffer. Gives null without a library.
BirchAutoBuffer* SaveManager::BuildVeilwoodBuffer()
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return nullptr;
    VeilwoodDialogue* tDialogue = VeilwoodDialogue::Fetch();
    VeilwoodLevel* tLevel = VeilwoodLevel::Fetch();

    tLibrary->AddPath(cxPlayerHeading);
    if (SysVar* tVar = FindOrCreateVariable("Root/Variables/System/Player/Playername"))
        ResetString(tVar->mAlpha, tDialogue->GetPlayerName());
    if (SysVar* tVar = FindOrCreateVariable("Root/Variables/System/Player/PlayTime"))
        tVar->mNumeric = static_cast<float>(VeilwoodLevel::xPlayTime);
    if (SysVar* tVar = FindOrCreateVariable("Root/Variables/System/Player/LastBackground"))
        ResetString(tVar->mAlpha, tLevel->GetLastBackgroundPath());

    BirchAutoBuffer* tBuffer = new BirchAutoBuffer();
    // Together with the version this makes eight bytes, the offset LoadVeilwoodFile seeks to; a
    // longer magic would need that number changed too.
    tBuffer->AppendStringWithoutNull("KEST");
    tBuffer->AppendStringWithoutNull("v101");
    tBuffer->AppendStringWithoutNull("LOADINFO_");
    // Name, script, argument: CheckVeilwoodFile and LoadVeilwoodFile read the three strings in
    // this order.
    tBuffer->AppendStringWithLen(tLevel->GetCheckpointName());
    tBuffer->AppendStringWithLen(tLevel->GetCheckpointScript());
    tBuffer->AppendStringWithLen(tLevel->GetCheckpointArg());

    char* tCharacters = tDialogue->ComposeCharacterList();
    // Unlike the three variables above, this one is not created: without it in the library, the
    // save carries no character list.
    if (SysVar* tVar = FindVariable("Root/Variables/System/Player/VisibleChars")) ResetString(tVar->mAlpha, tCharacters);
    free(tCharacters);

    tBuffer->AppendStringWithoutNull("SCRIPTVARS_");
    tLibrary->WriteToBuffer(tBuffer);
    return tBuffer;
}

bool SaveManager::WriteVeilwoodSave(const char* pPath)
{
    BirchAutoBuffer* tBuffer = BuildVeilwoodBuffer();
    if (!tBuffer) return false;
    const bool tSaved = CommitBuffer(pPath, tBuffer);
    delete tBuffer;
    return tSaved;
}

// The answer speaks for the main save only: a backup that fails or is passed over still gives
// true. The backup is tried after the main file has been written.
bool SaveManager::SaveVeilwoodFile(const char* pPath)
{
    if (!pPath) return false;
    if (!WriteVeilwoodSave(pPath)) return false;
    if (xRunBackupSave) WriteVeilwoodBackup(pPath);
    return true;
}

void SaveManager::WriteVeilwoodBackup(const char* pPath)
{
    // The base name: after the last separator, up to the first dot.
    const char* tBase = pPath;
    // Both kinds of separator count, so with "Saves/Slot1.dat" tBase ends at "Slot1.dat" and the
    // stem becomes "Slot1Backup" inside the backup folder.
    for (const char* tLetter = pPath; *tLetter; tLetter++)
        if (*tLetter == '/' || *tLetter == '\\') tBase = tLetter + 1;
    std::string tStem = std::string(DataLibrary::GetGamePath(cxVeilwoodPathVar)) + "/../../SaveBackups/";
    // Backups are made only where the player keeps that folder; without it the save
    // itself stands alone and nothing needs saying.
    struct stat tFolder = {};
    // This return must stay ahead of clearing xRunBackupSave below; leaving after it would switch
    // backups off for later saves.
    if (stat(tStem.c_str(), &tFolder) != 0 || !S_ISDIR(tFolder.st_mode)) return;
    tStem.append(tBase, strcspn(tBase, "."));
    tStem += "Backup";
    xRunBackupSave = false;

    // The slot after the newest backup is always free; the first free slot is the next one.
    int tSlot = 0;
    while (tSlot < cxBackupSlots && FileExists(BackupName(tStem, tSlot))) tSlot++;
    // With all ten files present no gap marks the oldest, so the ring restarts at 00. Normally
    // there is a gap: after 09 is written, (9 + 1) % 10 = 0 frees 00; the next save takes 00 and
    // frees 01.
    if (tSlot == cxBackupSlots) tSlot = 0;

    // The next slot is only freed once this backup exists, so a failed copy
    // never costs an older one.
    if (WriteVeilwoodSave(BackupName(tStem, tSlot).c_str()))
        remove(BackupName(tStem, (tSlot + 1) % cxBackupSlots).c_str());

    xRunBackupSave = true;
}

// Reads the file once from magic to last byte and keeps only the checkpoint script, for the path
// test. On success the reader stands at the end of the file, so a caller that goes on to load must
// seek back. The first fault found is the one reported, as later tests are skipped once tFault is
// set.
bool SaveManager::CheckVeilwoodFile(VirtualFile* pFile, const char* pPath, const char** rRefusal)
{
    const char* tIgnored = nullptr;
    // Bound to the caller's pointer or to a local one, so the code below can set a reason without
    // testing for null. Clearing it also wipes the text CanLoadVeilwoodFile puts in beforehand,
    // which leaves null on success.
    const char*& rReason = rRefusal ? *rRefusal : tIgnored;
    rReason = nullptr;
    // Besides testing the magic, this sets the string width for the file, so it must come before
    // the string reads below.
    if (!ReadMagic(pFile)) {
        DebugManager::ForcePrint("SaveManager: %s is not a visual-novel save. Nothing was loaded.\n", pPath);
        rReason = cxRefusedNotASave;
        return false;
    }
    const char* tFault = nullptr;
    char* tScript = nullptr;
    if (!CheckHeader(pFile, "LOADINFO_")) {
        tFault = "LOADINFO_";
    } else {
        pFile->SkipLenString();
        tScript = pFile->ReadLenString();
        pFile->SkipLenString();
        if (!tScript || pFile->IsEndOfData()) tFault = "LOADINFO_";
    }
    if (!tFault && (!CheckHeader(pFile, "SCRIPTVARS_") || !DataLibrary::CheckBlock(pFile))) tFault = "SCRIPTVARS_";
    // A whole file ends exactly here: no byte left over and no read beyond the end. The
    // end-of-data flag therefore stands for a read that ran past the end, not for a position at
    // it.
    if (!tFault && (pFile->IsEndOfData() || pFile->GetRemainingBytes() > 0)) tFault = "end of file";
    if (tFault) {
        DebugManager::ForcePrint("SaveManager: %s is truncated or corrupt (at %s). Nothing was loaded.\n", pPath, tFault);
        rReason = cxRefusedDamaged;
        free(tScript);
        return false;
    }

    // The checkpoint script is run when the story resumes: it must lie inside the
    // story folder. "No Script" is the level's own mark for no checkpoint.
    const char* tStoryFolder = DataLibrary::GetGamePath(cxVeilwoodPathVar);
    const bool tScriptIsSafe = !strcmp(tScript, "No Script") || IsPathInsideFolder(tScript, tStoryFolder);
    if (!tScriptIsSafe) {
        DebugManager::ForcePrint("SaveManager: %s names the checkpoint script \"%s\", which is not inside the story folder \"%s\". Nothing was loaded.\n",
                                 pPath, tScript, tStoryFolder);
        rReason = cxRefusedCheckpoint;
    }
    free(tScript);
    return tScriptIsSafe;
}

bool SaveManager::CanLoadVeilwoodFile(const char* pPath, const char** rRefusal)
{
    if (rRefusal) *rRefusal = cxRefusedUnreadable;
    if (!pPath) return false;
    VirtualFile tFile(pPath, true);
    if (!tFile.IsReady()) {
        // The reader has already said why it refused a folder or device; once is enough.
        if (tFile.IsSpecialFile()) {
            if (rRefusal) *rRefusal = cxRefusedNotAFile;
        } else {
            DebugManager::ForcePrint("SaveManager: cannot read %s. Nothing was loaded.\n", pPath);
        }
        return false;
    }
    return CheckVeilwoodFile(&tFile, pPath, rRefusal);
}

// Runs in two passes over one open file: CheckVeilwoodFile reads everything and refuses a bad
// file, then the second pass applies it. The level, the library and the dialogue are not changed
// before the check has passed.
bool SaveManager::LoadVeilwoodFile(const char* pPath)
{
    if (!pPath) return false;
    DataLibrary* tLibrary = DataLibrary::Fetch();
    VirtualFile tFile(pPath, true);
    if (!tFile.IsReady() || !tLibrary) {
        if (!tFile.IsSpecialFile()) DebugManager::ForcePrint("SaveManager: cannot read %s. Nothing was loaded.\n", pPath);
        return false;
    }
    if (!CheckVeilwoodFile(&tFile, pPath)) return false;

    // The check left the reader at the end. Eight bytes skip the magic and version; the string
    // width was already set during the check and is not set again here.
    tFile.Seek(8);
    tFile.ClearEndOfData();
    CheckHeader(&tFile, "LOADINFO_");
    char* tName = tFile.ReadLenString();
    char* tScript = tFile.ReadLenString();
    char* tArgument = tFile.ReadLenString();
    VeilwoodLevel* tLevel = VeilwoodLevel::Fetch();
    tLevel->SetCheckpoint(tName, tScript, tArgument);
    free(tName);
    free(tScript);
    free(tArgument);
    CheckHeader(&tFile, "SCRIPTVARS_");
    // Must come before the lookups below, which read the values this call brings in.
    tLibrary->ReadFromFile(&tFile);

    // The scene comes back from the variables just read.
    VeilwoodDialogue* tDialogue = VeilwoodDialogue::Fetch();
    const SysVar* tPlayerName = FindVariable("Root/Variables/System/Player/Playername");
    tDialogue->SetPlayerName(tPlayerName && tPlayerName->mAlpha ? tPlayerName->mAlpha : "Vor");

    const SysVar* tMusic = FindVariable("Root/Variables/System/Player/LastMusic");
    if (HasString(tMusic) && strcasecmp(tMusic->mAlpha, "No Music")) {
        if (AudioManager* tAudio = AudioManager::Fetch()) tAudio->PlayMusic(tMusic->mAlpha);
    }
    const SysVar* tBackground = FindVariable("Root/Variables/System/Player/LastBackground");
    if (tBackground && tBackground->mAlpha) tLevel->SetBackground(tBackground->mAlpha);
    const SysVar* tCharacters = FindVariable("Root/Variables/System/Player/VisibleChars");
    if (tCharacters && tCharacters->mAlpha) tDialogue->ShowCharacterBySet(tCharacters->mAlpha);
    return true;
}

// --- Gallery ------------------------------------------------------------------

bool SaveManager::SaveVeilwoodGallery(const char* pPath)
{
    if (!pPath) return false;
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return false;
    BirchLinkedList* tHeading = nullptr;
    {
        DataLibrary::QuietScope tQuiet(tLibrary);
        tHeading = tLibrary->GetHeading(cxGalleryHeading);
    }
    if (!tHeading) return false;

    BirchAutoBuffer tBuffer;
    tBuffer.AppendVoidData(cxGalleryHeader, cxGalleryHeaderLen);
    // The count comes first, then for each entry a 16-bit length and its letters without a
    // terminator: "Dawn" takes 2 + 4 = 6 bytes. Only names are stored, not the values of the
    // variables.
    tBuffer.AppendInt32(tHeading->GetListSize());
    for (int i = 0; i < tHeading->GetListSize(); i++) {
        const char* tName = tHeading->GetNameOfElementBySlot(i);
        const size_t tLength = tName ? strnlen(tName, 65535) : 0;
        tBuffer.AppendUInt16(static_cast<uint16_t>(tLength));
        tBuffer.AppendVoidData(tName, static_cast<uint32_t>(tLength));
    }
    return CommitBuffer(pPath, &tBuffer);
}

bool SaveManager::LoadVeilwoodGallery(const char* pPath)
{
    if (!pPath) return false;
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return false;
    // Made before the file is opened, so the heading exists even when there is no file yet and a
    // later SaveVeilwoodGallery finds it.
    tLibrary->AddPath(cxGalleryHeading);

    // No file yet is the normal state of a new player.
    VirtualFile tFile(pPath, true);
    if (!tFile.IsReady()) return false;

    // One byte more than is read, and zeroed, so the text is terminated for strcasecmp even after
    // a short read.
    char tHeader[cxGalleryHeaderLen + 1] = {0};
    tFile.Read(tHeader, 1, cxGalleryHeaderLen);
    int32_t tCount = 0;
    tFile.Read(&tCount, sizeof(tCount), 1);
    if (tFile.IsEndOfData() || strcasecmp(tHeader, cxGalleryHeader)) {
        DebugManager::ForcePrint("SaveManager: %s is not a gallery file. Nothing was loaded.\n", pPath);
        return false;
    }
    if (tCount < 0 || tCount > cxGalleryMaxNames) {
        DebugManager::ForcePrint("SaveManager: %s holds %i gallery names, more than %i or negative. Nothing was loaded.\n",
                                 pPath, static_cast<int>(tCount), cxGalleryMaxNames);
        return false;
    }

    // Every name is read before any is applied, so a cut file changes nothing.
    std::vector<std::string> tNames;
    for (int32_t i = 0; i < tCount; i++) {
        uint16_t tLength = 0;
        tFile.Read(&tLength, sizeof(tLength), 1);
        // The length is tested against what is left before memory is taken for it. Leaving early
        // makes the list shorter than tCount, which the test after the loop turns into a refusal.
        if (tFile.IsEndOfData() || tLength > tFile.GetRemainingBytes()) break;
        std::string tName(tLength, '\0');
        tFile.Read(&tName[0], 1, tLength);
        tNames.push_back(tName);
    }
    if (static_cast<int32_t>(tNames.size()) != tCount || tFile.GetRemainingBytes() > 0) {
        DebugManager::ForcePrint("SaveManager: %s is truncated or corrupt. Nothing was loaded.\n", pPath);
        return false;
    }

    // Loading only adds: a listed entry is set to 1.0, made if needed, while entries in the
    // library that the file does not list keep their value. A bad name costs only itself, and the
    // answer is still true.
    for (const std::string& tName : tNames) {
        // A name must be one entry of the heading and fit the library's names.
        if (tName.empty() || tName.size() >= cxPathPartLen || tName.find_first_of("/\\") != std::string::npos ||
            tName.find('\0') != std::string::npos) {
            DebugManager::ForcePrint("SaveManager: %s holds a gallery name that is not a plain entry name, skipped.\n", pPath);
            continue;
        }
        const std::string tPath = cxGalleryHeading + tName;
        DebugManager::ForcePrint("Variable: %s\n", tPath.c_str());
        if (SysVar* tVar = FindOrCreateVariable(tPath.c_str())) tVar->mNumeric = 1.0f;
    }
    return true;
}
