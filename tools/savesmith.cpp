// savesmith writes the sample data's adventure saves at build time with the engine's
// buffer writer: the preview block the save-slot browser reads (note, party with
// levels, map, time), in the current layout. Usage: savesmith <Saves folder>
#include "core/base/BirchAutoBuffer.h"

#include <cstdio>
#include <string>

namespace {

struct SampleSave
{
    const char* mFile;
    const char* mNote;
    const char* mParty[4];
    int mLevels[4];
    const char* mMap;
    const char* mTime;
};

bool WriteSave(const std::string& pFolder, const SampleSave& pSave)
{
    BirchAutoBuffer tBuffer;
    tBuffer.AppendStringWithoutNull("KESTv101");
    tBuffer.AppendStringWithoutNull("LOADINFO_");
    tBuffer.AppendStringWithLen(pSave.mNote);
    for (int i = 0; i < 4; i++) {
        tBuffer.AppendStringWithLen(pSave.mParty[i]);
        tBuffer.AppendInt32(pSave.mLevels[i]);
    }
    tBuffer.AppendStringWithLen(pSave.mMap);
    tBuffer.AppendStringWithLen(pSave.mTime);

    const std::string tPath = pFolder + "/" + pSave.mFile;
    FILE* tFile = fopen(tPath.c_str(), "wb");
    if (!tFile) {
        fprintf(stderr, "savesmith: cannot create %s\n", tPath.c_str());
        return false;
    }
    const size_t tBytes = tBuffer.GetCursor();
    const bool tWritten = fwrite(tBuffer.GetRawData(), 1, tBytes, tFile) == tBytes;
    const bool tClosed = fclose(tFile) == 0;
    if (!tWritten || !tClosed) fprintf(stderr, "savesmith: writing %s failed\n", tPath.c_str());
    return tWritten && tClosed;
}

} // namespace

int main(int pArgs, char** pArgv)
{
    if (pArgs != 2) {
        fprintf(stderr, "usage: savesmith <Saves folder>\n");
        return 2;
    }
    const SampleSave cxSaves[] = {
        { "File00.blf", "At the harbour", { "Rozidovid_Golem", "Zev_Human", "NULL", "NULL" }, { 4, 2, 0, 0 }, "Harbour",
          "Sat Jan  3 10:00:00 2026" },
        { "File03.blf", "Before the cellar", { "Zev_Human", "NULL", "NULL", "NULL" }, { 0, 0, 0, 0 }, "NOLEVEL",
          "Sun Jan  4 18:30:00 2026" },
    };
    bool tAllWritten = true;
    for (const SampleSave& rSave : cxSaves) tAllWritten = WriteSave(pArgv[1], rSave) && tAllWritten;
    return tAllWritten ? 0 : 1;
}
