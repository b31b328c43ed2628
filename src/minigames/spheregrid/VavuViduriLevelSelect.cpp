// The sphere-grid level's select screen (pages of ten levels and a Quit row), the
// hand-back to the level it was started from, and the reader of its level files.
#include "minigames/spheregrid/VavuViduriLevel.h"

#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileMapLumpReader.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <strings.h>
#include <vector>

namespace {
// With no control manager every key reads as not pressed, so the select screen idles instead of
// failing.
bool IsFirstPress(const char* pName)
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pName);
}

// Scripts may offer many levels, but not so many that their states exhaust memory.
constexpr int cxLargestLevelsTotal = 10000;

// One Tile layer of a level file, read whole before anything of the level changes.
struct PendingTileLayer
{
    int mWidth = 0;
    int mHeight = 0;
    // Holds the first plane only, mWidth * mHeight codes stored one column after another; a second
    // plane is read but not kept.
    std::vector<int16_t> mCodes;
};

// Strings from the reader and the archive are released with free(), so a plain unique_ptr with
// delete would not match. Holding them in OwnedText also covers the many early returns below.
struct FreeDeleter
{
    void operator()(char* pText) const { free(pText); }
};
using OwnedText = std::unique_ptr<char, FreeDeleter>;

// Reads the Tile layer after its kind; null with the reader failed (or pFault set) when it is malformed.
std::unique_ptr<PendingTileLayer> ReadTileLayer(TileMapLumpReader& rReader, bool pHasSecondPlane, const char*& rFault,
                                                char* sFaultBuffer, size_t pFaultLen)
{
    const OwnedText tName(rReader.ReadString());
    DebugManager::Print(" Layer name: %s\n", tName ? tName.get() : "");
    const int tProperties = rReader.ReadU16();
    // The result is not tested here because a failed check leaves the reader failed: the property
    // loop is then skipped and the HasFailed() test below reports the fault.
    rReader.CheckCount(tProperties, 2, "its property count runs past its end");
    DebugManager::Print(" Layer has %i properties\n", tProperties);
    for (int i = 0; i < tProperties && !rReader.HasFailed(); i++) {
        rReader.SkipString();
        rReader.SkipString();
    }
    // These two values are not used, but they must be read to reach the width and height stored
    // behind them.
    rReader.ReadI16();
    rReader.ReadI16();
    const int tWidth = rReader.ReadI16();
    const int tHeight = rReader.ReadI16();
    if (rReader.HasFailed()) {
        rFault = rReader.GetFault();
        return nullptr;
    }
    if (tWidth < 1 || tHeight < 1) {
        snprintf(sFaultBuffer, pFaultLen, "its size %i x %i is not at least 1 x 1", tWidth, tHeight);
        rFault = sFaultBuffer;
        return nullptr;
    }
    // The cell count is limited before any vector is sized from it, so a malformed size is refused
    // rather than turned into a huge allocation.
    const int64_t tCells = static_cast<int64_t>(tWidth) * tHeight;
    if (tCells > VavuViduriLevel::cxLargestCells) {
        snprintf(sFaultBuffer, pFaultLen, "its size %i x %i has more than %lli cells", tWidth, tHeight,
                 VavuViduriLevel::cxLargestCells);
        rFault = sFaultBuffer;
        return nullptr;
    }
    const int64_t tPlanes = pHasSecondPlane ? 2 : 1;
    // Both planes must fit in what is left of the lump, at two bytes a code. A 64 x 32 layer with
    // a second plane has 2048 * 2 = 4096 codes and so needs 8192 bytes.
    if (!rReader.CheckCount(tCells * tPlanes, 2, "its cell codes run past its end")) {
        rFault = rReader.GetFault();
        return nullptr;
    }
    std::unique_ptr<PendingTileLayer> tLayer(new PendingTileLayer());
    tLayer->mWidth = tWidth;
    tLayer->mHeight = tHeight;
    tLayer->mCodes.resize(static_cast<size_t>(tCells));
    rReader.ReadI16Array(tLayer->mCodes.data(), tCells);
    if (pHasSecondPlane) {
        // The second plane holds nothing this level uses.
        std::vector<int16_t> tIgnored(static_cast<size_t>(tCells));
        rReader.ReadI16Array(tIgnored.data(), tCells);
    }
    if (rReader.HasFailed()) {
        rFault = rReader.GetFault();
        return nullptr;
    }
    return tLayer;
}
} // namespace

// --- Select state --------------------------------------------------------------------

void VavuViduriLevel::ActivateLevelSelect(int pLevelsTotal)
{
    // Refused before any member is touched, so the current mode, list and stage stay as they were.
    if (pLevelsTotal > cxLargestLevelsTotal) {
        DebugManager::ForcePrint("VavuViduriLevel: Error, %i levels are more than the %i a select can offer. Nothing was changed.\n",
                                 pLevelsTotal, cxLargestLevelsTotal);
        return;
    }
    mIsLevelSelectMode = true;
    mPage = 0;
    mCursorRow = 0;
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlayMusic("NULL");
    // A count below 1 keeps the present list and its states. Update() passes -1 when a stage ends
    // or is given up, so returning to the list does not wipe what SetLevelState() recorded.
    if (pLevelsTotal >= 1) {
        mLevelsTotal = pLevelsTotal;
        mLevelStates.assign(static_cast<size_t>(pLevelsTotal), 0);
    }
    ResetStage();
}

void VavuViduriLevel::SetLevelState(int pIndex, int pState)
{
    // An index outside the list is ignored without a message. The vector's own size is tested as
    // well as mLevelsTotal, since the vector is what gets indexed.
    if (pIndex < 0 || pIndex >= mLevelsTotal || pIndex >= static_cast<int>(mLevelStates.size())) return;
    mLevelStates[static_cast<size_t>(pIndex)] = pState;
}

int VavuViduriLevel::GetLevelState(int pIndex) const
{
    // An unknown index reads as 0, the same state every level gets when a new list is set up.
    if (pIndex < 0 || pIndex >= static_cast<int>(mLevelStates.size())) return 0;
    return mLevelStates[static_cast<size_t>(pIndex)];
}

// Works out the rows from the levels left after the earlier pages. With 25 levels and ten to a
// page, page 1 has 10 rows, page 2 has 5, and page 3 comes to -5 and is returned as 0.
int VavuViduriLevel::GetRowsOnPage(int pPage) const
{
    const int tRows = mLevelsTotal - pPage * cxLevelsPerPage;
    if (tRows < 0) return 0;
    return tRows < cxLevelsPerPage ? tRows : cxLevelsPerPage;
}

// Takes ownership of pLevel and disposes of the level held before; null just lets the held one go.
// The same pointer given twice must do nothing, or the level would be deleted and then kept.
void VavuViduriLevel::ProvideSuspendedLevel(RootLevel* pLevel)
{
    if (pLevel == mSuspendedLevel) return;
    DisposeOfStoredLevel(mSuspendedLevel);
    mSuspendedLevel = pLevel;
}

void VavuViduriLevel::DisposeOfStoredLevel(RootLevel* pLevel)
{
    if (!pLevel) return;
    const DataLibrary* rLibrary = DataLibrary::Fetch();
    // A level still on the active stack may be in use further up the call chain, so it is queued
    // with its deleter instead of being deleted here. The direct delete is for levels off that
    // stack, or when no garbage list exists.
    if (rLibrary && rLibrary->IsOnActiveStack(pLevel) && MemoryManager::xGarbageList) {
        MemoryManager::AddGarbage(pLevel, RootObject::DeleteThis);
        return;
    }
    delete pLevel;
}

void VavuViduriLevel::FormatLevelPath(char* sBuffer, int pBufferLen, int pLevel)
{
    if (!sBuffer || pBufferLen < 1) return;
    // The number is padded to four digits, so level 7 becomes Level0007.blf inside the configured
    // folder. A path too long for the buffer is cut short but still terminated.
    snprintf(sBuffer, static_cast<size_t>(pBufferLen), "%s/Level%04i.blf",
             DataLibrary::GetGamePath("Root/Paths/System/Startup/sVavuViduriPath"), pLevel);
}

// --- Select tick ---------------------------------------------------------------------

void VavuViduriLevel::UpdateLevelSelect()
{
    const int tRows = GetRowsOnPage(mPage);
    // Opposite keys pressed in the same tick cancel each other.
    const bool tUp = IsFirstPress("Up") && !IsFirstPress("Down");
    const bool tDown = IsFirstPress("Down") && !IsFirstPress("Up");
    const bool tLeft = IsFirstPress("Left") && !IsFirstPress("Right");
    const bool tRight = IsFirstPress("Right") && !IsFirstPress("Left");

    if (tUp) {
        // Up runs from the first row to Quit and from Quit to the last row. On a page without rows
        // the cursor stays on Quit.
        if (mCursorRow == cxQuitRow) mCursorRow = tRows >= 1 ? tRows - 1 : cxQuitRow;
        else if (mCursorRow == 0) mCursorRow = cxQuitRow;
        else mCursorRow--;
    } else if (tDown) {
        // The test below uses >= because a page change keeps the cursor row: coming from row 8 to
        // a page of five rows, Down goes to Quit instead of further past the end.
        if (mCursorRow == cxQuitRow) mCursorRow = tRows >= 1 ? 0 : cxQuitRow;
        else if (mCursorRow >= tRows - 1) mCursorRow = cxQuitRow;
        else mCursorRow++;
    } else if (tLeft) {
        if (mPage > 0) mPage--;
    } else if (tRight) {
        // The last page index is the total divided by the page size, rounded down: 25 levels at
        // ten to a page allow pages 0 to 2.
        if (mPage < mLevelsTotal / cxLevelsPerPage) mPage++;
    }

    // Escape leaves the list from any row, as Quit does.
    if (IsFirstPress("Escape")) {
        LeaveToStoredLevel();
        return;
    }
    // Tested after the movement keys, so a move and Activate in the same tick act on the new row.
    if (!IsFirstPress("Activate")) return;
    if (mCursorRow == cxQuitRow) {
        LeaveToStoredLevel();
        return;
    }
    StartSelectedLevel();
}

void VavuViduriLevel::LeaveToStoredLevel()
{
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) return;
    // Without a stored level there is nothing to hand back, so the title screen is asked for
    // instead.
    if (!mSuspendedLevel) {
        rMaps->SetBackToTitle(true);
        return;
    }
    // The member is cleared before the hand-over because ownership goes with the pointer;
    // otherwise this object could still dispose of a level that the map manager now has.
    RootLevel* tLevel = mSuspendedLevel;
    mSuspendedLevel = nullptr;
    // This level is replaced, and possibly gone, once the call returns.
    rMaps->ReceiveLevel(tLevel);
}

void VavuViduriLevel::StartSelectedLevel()
{
    // A row past the last level of a short page holds no level.
    if (mCursorRow < 0 || mCursorRow >= GetRowsOnPage(mPage)) return;
    // Level numbers start at 0 and run on across pages: page 2, row 3 is level 23 at ten to a
    // page, read from Level0023.blf.
    mSelectedLevel = mPage * cxLevelsPerPage + mCursorRow;
    char tPath[512];
    FormatLevelPath(tPath, sizeof(tPath), mSelectedLevel);
    mIsLevelSelectMode = false;
    ReadFromFile(tPath);
    // On failure select mode is switched back on, so the next Update() returns to the list with
    // page and cursor unchanged. The music is changed only after this test has passed.
    if (!HasPlayableGrid()) {
        DebugManager::ForcePrint("VavuViduriLevel: Error, level file %s gave no grid to play. The level select stays.\n", tPath);
        mIsLevelSelectMode = true;
        return;
    }
    if (AudioManager* rAudio = AudioManager::Fetch()) {
        rAudio->StopAllMusic();
        rAudio->PlayMusic("VavuViduri");
    }
}

// --- Level files ---------------------------------------------------------------------

bool VavuViduriLevel::ReadFromFile(const char* pPath)
{
    if (!pPath) return false;
    BirchLumpManager tArchive;
    tArchive.Open(pPath);
    if (!tArchive.IsFileOpen()) {
        DebugManager::ForcePrint("VavuViduriLevel: Error, level file %s could not be opened. The level file was not read.\n", pPath);
        return false;
    }

    // Opens a debug print section that every return below must close with PopPrint(), whether the
    // file was read or refused.
    DebugManager::PushPrint(true, "Orthogonal Tiled Level - Begin parse\n");
    if (!tArchive.StandardSeek("AMapInfo", "MAPINFO")) {
        DebugManager::PopPrint("Error: No AMapInfo lump was located.\n");
        return false;
    }
    // The reader is limited to the bytes left in this lump, so a malformed lump cannot make it
    // read on into the next one.
    TileMapLumpReader tInfo(tArchive.GetVirtualFile(), tArchive.GetBytesLeftInLump());
    const int tMapKind = tInfo.ReadU8();
    if (tInfo.HasFailed()) {
        DebugManager::ForcePrint("VavuViduriLevel: Error, lump AMapInfo of %s is malformed: %s. The level file was not read.\n",
                                 pPath, tInfo.GetFault());
        DebugManager::PopPrint("Parsing completed.\n");
        return false;
    }
    if (tMapKind != 4) {
        DebugManager::PopPrint("Error: AMapInfo lump lists type as %i, not 4.\n", tMapKind);
        return false;
    }

    // Every layer is read and checked before the grid changes.
    std::vector<std::unique_ptr<PendingTileLayer>> tLayers;
    for (int n = 0;; n++) {
        char tLumpName[32];
        // Lumps are looked up as Layer 00, Layer 01 and so on. The first number not found ends the
        // search, so layers after a gap in the numbering are not read.
        snprintf(tLumpName, sizeof(tLumpName), "Layer %02i", n);
        if (!tArchive.StandardSeek(tLumpName, "LAYERDATA")) break;
        const OwnedText tTag(tArchive.GetHeaderOf(tLumpName));
        // The tenth tag character, '1' or higher, says that a second plane follows.
        const bool tHasSecondPlane = tTag && static_cast<signed char>(tTag.get()[9]) >= '1';

        TileMapLumpReader tReader(tArchive.GetVirtualFile(), tArchive.GetBytesLeftInLump());
        const OwnedText tKind(tReader.ReadString());
        const char* rFault = nullptr;
        char tFaultBuffer[160] = {};
        if (!tKind) {
            rFault = tReader.GetFault() ? tReader.GetFault() : "it has no kind";
        } else if (!strcasecmp(tKind.get(), "Tile")) {
            std::unique_ptr<PendingTileLayer> tLayer =
                ReadTileLayer(tReader, tHasSecondPlane, rFault, tFaultBuffer, sizeof(tFaultBuffer));
            if (tLayer) tLayers.push_back(std::move(tLayer));
        } else if (!strcasecmp(tKind.get(), "Object") || !strcasecmp(tKind.get(), "Image")) {
            // Nothing of these layers belongs to a sphere grid.
        } else {
            // An unknown kind is only reported. rFault stays null, so the layer is skipped and the
            // rest of the file still counts.
            DebugManager::ForcePrint("Error parsing layer lump: Unknown type %s\n", tKind.get());
        }
        // One malformed layer refuses the whole file. Only tLayers has been filled so far, so the
        // grid is still untouched at this return.
        if (rFault) {
            DebugManager::ForcePrint("VavuViduriLevel: Error, lump %s of %s is malformed: %s. The level file was not read.\n",
                                     tLumpName, pPath, rFault);
            DebugManager::PopPrint("Parsing completed.\n");
            return false;
        }
        DebugManager::Print("Layer parsed.\n");
    }

    for (const std::unique_ptr<PendingTileLayer>& rLayer : tLayers) {
        SizeMap(rLayer->mWidth, rLayer->mHeight);
        if (!HasPlayableGrid()) break;
        // Columns form the outer loop to match the storage order. In a layer 32 cells high, cell
        // (2, 5) is code 2 * 32 + 5 = 69.
        for (int x = 0; x < rLayer->mWidth; x++) {
            for (int y = 0; y < rLayer->mHeight; y++) {
                // Codes are stored column by column.
                const int tCode = rLayer->mCodes[static_cast<size_t>(x) * rLayer->mHeight + y];
                // Codes 0 to 3 fill a cell, while 16 to 19 set the player's start and facing and
                // leave the cell alone. If several start codes occur, the last one met in column
                // order decides.
                switch (tCode) {
                case 0: SetMapElement(x, y, cxCellBlue); break;
                case 1: SetMapElement(x, y, cxCellRedPlaced); break;
                case 2: SetMapElement(x, y, cxCellYellow); break;
                case 3: SetMapElement(x, y, cxCellBumper); break;
                case 16: SetPlayerPosition(static_cast<float>(x), static_cast<float>(y)); SetPlayerFacing(cxFaceUp); break;
                case 17: SetPlayerPosition(static_cast<float>(x), static_cast<float>(y)); SetPlayerFacing(cxFaceDown); break;
                case 18: SetPlayerPosition(static_cast<float>(x), static_cast<float>(y)); SetPlayerFacing(cxFaceLeft); break;
                case 19: SetPlayerPosition(static_cast<float>(x), static_cast<float>(y)); SetPlayerFacing(cxFaceRight); break;
                // Any other code, such as the -1 of an empty tile, is an empty cell.
                default: break;
                }
            }
        }
    }
    DebugManager::PopPrint("Parsing completed.\n");
    // A file without a Tile layer counts as not read, even if a playable grid was already there.
    return !tLayers.empty() && HasPlayableGrid();
}
