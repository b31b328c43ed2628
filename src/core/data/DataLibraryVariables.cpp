// The "SCRIPTVARS_" save block: every script variable under "Root/Variables/",
// each as its string when it has one, else as its number.
#include "core/base/BirchAutoBuffer.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/DebugManager.h"
#include "core/base/SysVar.h"
#include "core/files/VirtualFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <strings.h>

namespace {
// Smallest record a block can hold: an empty 1-byte-prefixed path, the kind byte
// and an empty 1-byte-prefixed string.
constexpr int64_t cxSmallestRecord = 3;

// A variable path that a save may create or set: exactly a name under a heading
// under a catalogue of the "Variables" section.
bool IsVariablePath(const char* pPath)
{
    // The section name must match in exact letter case and the three names below it must not be
    // empty. Root/Variables/Town/Mill/Seen passes; a path without its last name, in another
    // section or too long for the pack does not.
    ResolvePack tPack;
    DataLibrary::GetNames(&tPack, pPath);
    return !tPack.mIsOverlong && !strcmp(tPack.mSectionName, "Variables") && tPack.mCatalogueName[0] &&
           tPack.mHeadingName[0] && tPack.mEntryName[0];
}
} // namespace

// The address of this function also serves as a type mark: WriteToBuffer saves only entries
// registered with it. A variable registered with another deleter would be missing from the save.
void DataLibrary::DeleteSysVar(void* pVar)
{
    SysVar::DeleteThis(pVar);
}

void DataLibrary::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    BirchLinkedList* tSection = static_cast<BirchLinkedList*>(mSections->GetElementByName("Variables"));
    if (!tSection) {
        // A count of zero is still written, so that the reader finds a complete block.
        pBuffer->AppendInt32(0);
        return;
    }

    // Collected first: the count leads the block.
    struct Record
    {
        std::string rPath;
        const SysVar* rVar;
    };
    std::vector<Record> tRecords;
    for (void* tC = tSection->PushIterator(); tC; tC = tSection->AutoIterate()) {
        BirchLinkedList* tCatalogue = static_cast<BirchLinkedList*>(tC);
        const std::string tCatalogueName = tSection->GetIteratorName();
        for (void* tH = tCatalogue->PushIterator(); tH; tH = tCatalogue->AutoIterate()) {
            BirchLinkedList* tHeading = static_cast<BirchLinkedList*>(tH);
            const std::string tPrefix = "Root/Variables/" + tCatalogueName + "/" + tCatalogue->GetIteratorName() + "/";
            for (void* tE = tHeading->PushIterator(); tE; tE = tHeading->AutoIterate()) {
                const char* tName = tHeading->GetIteratorName();
                // Only variables belong in the block, whatever else was stored here.
                const BirchLinkedListEntry* tEntry = tHeading->GetWholeEntryByName(tName);
                // The entry found by name must hold the very object the iterator stands on, and
                // must carry the variable deleter; otherwise the cast to SysVar below would be
                // wrong.
                if (!tEntry || tEntry->rData != tE || tEntry->rDeletionFunc != DeleteSysVar) continue;
                tRecords.push_back({tPrefix + tName, static_cast<const SysVar*>(tE)});
            }
        }
    }

    pBuffer->AppendInt32(static_cast<int32_t>(tRecords.size()));
    for (const Record& tRecord : tRecords) {
        pBuffer->AppendStringWithLen(tRecord.rPath.c_str());
        const char* tAlpha = tRecord.rVar->mAlpha;
        // The text NULL, in any letter case, counts as no string, matching what VM_GetVar returns
        // for a variable without one. Such a variable is saved by its number.
        if (tAlpha && strcasecmp(tAlpha, "NULL")) {
            pBuffer->AppendCharacter('S');
            pBuffer->AppendStringWithLen(tAlpha);
        } else {
            pBuffer->AppendCharacter('N');
            pBuffer->AppendFloat(tRecord.rVar->mNumeric);
        }
    }
}

// Walks the records in the layout ReadFromFile expects, but changes no variable. It does move the
// read position, so the caller must go back to the start of the block before loading it.
bool DataLibrary::CheckBlock(VirtualFile* pFile)
{
    if (!pFile) return false;
    pFile->SetZeroMeans256(true);
    int32_t tCount = 0;
    pFile->Read(&tCount, sizeof(tCount), 1);
    // Dividing the bytes left by the smallest record bounds the count before the loop: with 30
    // bytes left, 10 records may fit and 11 are refused. A count of zero or below passes and reads
    // no records.
    bool tFits = !pFile->IsEndOfData() && (tCount <= 0 || tCount <= pFile->GetRemainingBytes() / cxSmallestRecord);
    for (int32_t i = 0; tFits && i < tCount; i++) {
        pFile->SkipLenString();
        char tKind = 0;
        pFile->Read(&tKind, 1, 1);
        // Any kind other than N is taken as a string, here and in ReadFromFile; the two must agree
        // or the walk loses its place.
        if (tKind == 'N') {
            float tNumber = 0.0f;
            pFile->Read(&tNumber, sizeof(tNumber), 1);
        } else {
            pFile->SkipLenString();
        }
        tFits = !pFile->IsEndOfData();
    }
    pFile->SetZeroMeans256(false);
    return tFits;
}

bool DataLibrary::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile) return false;
    // An end mark left by an earlier read would otherwise look like a truncated block.
    pFile->ClearEndOfData();
    pFile->SetZeroMeans256(true);

    bool tClean = true;
    int32_t tCount = 0;
    pFile->Read(&tCount, sizeof(tCount), 1);
    if (pFile->IsEndOfData() || (tCount > 0 && tCount > pFile->GetRemainingBytes() / cxSmallestRecord)) {
        DebugManager::ForcePrint("DataLibrary: SCRIPTVARS_ block is truncated or its count (%i) is corrupt. Nothing was read.\n",
                                 static_cast<int>(tCount));
        pFile->SetZeroMeans256(false);
        return false;
    }

    // Variables that do not exist yet are normal in a load, so the misses below are not reported.
    QuietScope tQuiet(this);
    for (int32_t i = 0; i < tCount; i++) {
        // The whole record is read before anything is applied, so a record cut
        // short by the end of the file changes nothing.
        char* tPath = pFile->ReadLenString();
        char tKind = 0;
        pFile->Read(&tKind, 1, 1);
        float tNumber = 0.0f;
        char* tString = nullptr;
        if (tKind == 'N') pFile->Read(&tNumber, sizeof(tNumber), 1);
        else tString = pFile->ReadLenString();

        if (!tPath || pFile->IsEndOfData() || (tKind != 'N' && !tString)) {
            DebugManager::ForcePrint("DataLibrary: SCRIPTVARS_ block is truncated at record %i of %i. The rest was not read.\n",
                                     static_cast<int>(i + 1), static_cast<int>(tCount));
            free(tPath);
            free(tString);
            tClean = false;
            break;
        }

        // A save may only touch script variables, never images or other objects.
        if (!IsVariablePath(tPath)) {
            DebugManager::ForcePrint("DataLibrary: SCRIPTVARS_ record %s is not a variable under Root/Variables/, skipped.\n",
                                     tPath);
            free(tPath);
            free(tString);
            tClean = false;
            // A skipped record was read in full, so the next one starts at the right byte.
            // Truncation and a failed allocation end the loop instead; variables applied before
            // that stay.
            continue;
        }

        SysVar* tVar = GetSysVar(tPath);
        if (!tVar && DoesEntryExist(tPath)) {
            DebugManager::ForcePrint("DataLibrary: SCRIPTVARS_ record %s names an object that is not a variable, skipped.\n",
                                     tPath);
            free(tPath);
            free(tString);
            tClean = false;
            continue;
        }
        if (!tVar) {
            tVar = SysVar::Create();
            if (!tVar) {
                free(tPath);
                free(tString);
                tClean = false;
                break;
            }
            AddPath(tPath);
            if (!RegisterPointer(tPath, tVar, DeleteSysVar)) {
                SysVar::DeleteThis(tVar);
                tVar = nullptr;
            }
        }
        if (tVar) {
            if (tKind == 'N') {
                tVar->mNumeric = tNumber;
            } else {
                free(tVar->mAlpha);
                // The variable takes over the buffer instead of copying it. Clearing tString keeps
                // the free() below from releasing memory the variable now owns.
                tVar->mAlpha = tString;
                tString = nullptr;
            }
        }
        free(tPath);
        free(tString);
    }
    pFile->SetZeroMeans256(false);
    return tClean;
}
