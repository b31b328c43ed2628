// Flexible menu: the treasure census, a developer report of the catalyst chests in
// every map of the debug adventure folder, started by a typed code.
#include "menus/FlexMenu.h"

#include "adventure/field/AdventureLevel.h"
#include "core/data/DataLibrary.h"
#include "core/files/AtomicFileWriter.h"
#include "core/files/BirchFileSystem.h"
#include "core/files/VirtualFile.h"
#include "core/lumps/BirchLumpManager.h"

#include <cstdio>
#include <string>

namespace {
// The map's label: its path from the last separator before the final character on.
std::string MapLabel(const char* pPath)
{
    const std::string tPath = pPath;
    // Shorter paths would make size() - 2 wrap round to a huge position in the search below.
    if (tPath.size() < 2) return tPath;
    // The search starts at the last but one character, so a trailing separator does not count:
    // "Root/Maps/Cave/" gives "/Cave/", with the leading separator kept.
    const size_t tCut = tPath.find_last_of("/\\", tPath.size() - 2);
    return tCut == std::string::npos ? tPath : tPath.substr(tCut);
}

// The format must take a string and then an integer, in that order. Lines past 1023 characters are
// cut.
void AppendLine(std::string& sText, const char* pFormat, const char* pLabel, int pValue)
{
    char tLine[1024];
    snprintf(tLine, sizeof(tLine), pFormat, pLabel, pValue);
    sText += tLine;
}
} // namespace

// Parses each map found and reads the results from the static counters of AdventureLevel, which
// keep growing from map to map. A map's own figure is therefore the difference across its parse.
// No member of the menu is used.
void FlexMenu::CountTreasures()
{
    AtomicFileWriter tWriter;
    if (!tWriter.Open("Treasure Results.txt")) return;
    // The counters outlive a run, so without this a second census would add to the first.
    for (int& rCount : AdventureLevel::xCountCatalyst) rCount = 0;

    std::string tReport = "[Map Data Listing]\n";
    char tFolder[1024];
    snprintf(tFolder, sizeof(tFolder), "%s/Maps/", DataLibrary::GetGamePath("Root/Paths/System/Startup/sDebugAdventurePath"));
    BirchFileSystem tScanner;
    tScanner.SetRecursiveFlag(true);
    tScanner.ScanDirectory(tFolder);

    BirchLumpManager* rLumps = BirchLumpManager::Fetch();
    // Without a lump manager no map is read, but the report is still written, with totals of 0.
    for (int i = 0; rLumps && i < tScanner.GetTotalEntries(); i++) {
        const FileInfo* rEntry = tScanner.GetEntry(i);
        if (!rEntry || !rEntry->mPath) continue;
        const std::string tArchive = std::string(rEntry->mPath) + "/MapData.blf";
        // Entries without this archive are not maps and are skipped. The path goes in as an
        // argument, not as the format, so a percent sign in it does no harm.
        if (!BirchFileSystem::FileExists("%s", tArchive.c_str())) continue;

        AdventureLevel tLevel;
        const bool tOldRAMLoading = VirtualFile::xUseRAMLoading;
        // Switched on just for the opening and put back right after, so other files load as
        // before.
        VirtualFile::xUseRAMLoading = true;
        rLumps->Open(tArchive.c_str());
        VirtualFile::xUseRAMLoading = tOldRAMLoading;
        // Taken before the parse: 5 before and 8 after means 3 in this map. A map that fails to
        // open leaves the counts equal and gets no line.
        const int tHealthBefore = AdventureLevel::xCountCatalyst[0];
        const int tAttackBefore = AdventureLevel::xCountCatalyst[1];
        if (rLumps->IsFileOpen()) tLevel.ParseFile(rLumps);
        const std::string tLabel = MapLabel(rEntry->mPath);
        if (AdventureLevel::xCountCatalyst[0] > tHealthBefore) {
            AppendLine(tReport, "%s contains %i health catalysts.\n", tLabel.c_str(),
                       AdventureLevel::xCountCatalyst[0] - tHealthBefore);
        }
        if (AdventureLevel::xCountCatalyst[1] > tAttackBefore) {
            AppendLine(tReport, "%s contains %i attack catalysts.\n", tLabel.c_str(),
                       AdventureLevel::xCountCatalyst[1] - tAttackBefore);
        }
        // Also reached when the archive did not open; the manager is shared by all passes of the
        // loop.
        rLumps->Close();
    }

    // Rows follow the counter indices, with health at 0 and attack at 1. A new kind needs a row
    // here, or its format would be null.
    static const char* const cxTotals[AdventureLevel::cxCatalystKinds] = {
        " Health %i\n", " Attack %i\n", " Initiative %i\n", " Dodge %i\n", " Accuracy %i\n", " Movement %i\n",
    };
    tReport += "\n[Catalyst Counts]\n";
    for (int k = 0; k < AdventureLevel::cxCatalystKinds; k++) {
        char tLine[64];
        snprintf(tLine, sizeof(tLine), cxTotals[k], AdventureLevel::xCountCatalyst[k]);
        tReport += tLine;
    }
    tWriter.Write(tReport.data(), tReport.size());
    tWriter.Commit();
}
