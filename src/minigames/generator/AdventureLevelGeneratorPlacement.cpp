// Stages 4 to 6: the entrance and exit ladders, treasure far from the way between
// them, and enemy spawns with their patrol paths.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "core/math/HitDetection.h"

#include <cstdio>

namespace {

// Turns a floor of dug tunnels into a playable one by adding ladders, treasure and enemies, in
// that order. Each of the three placing methods returns at once unless mStage shows that the step
// before it finished, and raises the stage only on success, so a floor without an exit gets no
// treasure and no enemies. They work by flooding: a flood writes distances into the tiles' mRange,
// and StepDownhill then follows falling distances back to the source. A new flood overwrites those
// distances, so ranges must be used before the next one starts. Results go into tile flags and
// also into the static record that scripts read.
constexpr float cxChannelEntrance = 106.75f;
constexpr float cxChannelExitPick = 108.75f;
constexpr float cxChannelEnemies = 110.75f;
constexpr float cxChannelEnemyOffsets = 111.75f;
// Added to whole counters before they go to Roll, so exit attempt 3 passes 3.55. Changing it, or a
// channel above, changes what a given seed produces.
constexpr float cxOffset = 0.55f;
constexpr int cxMainPathSteps = 100000;
// Limits the walk back from a treasure to the path and from a patrol target to its spawn. A longer
// patrol route keeps only the 1000 tiles nearest the target.
constexpr int cxWalkBackSteps = 1000;
constexpr int cxLocationTries = 20;
// Compared with a strict greater-than, so 17 is the smallest range that qualifies.
constexpr int cxTreasureMinimumRange = 16;

} // namespace

// Moves to the first floor neighbour, tried in the order up, right, down, left, whose range is at
// least 1 lower; from range 7 it accepts 6 or less. The range falls with every step, so a walk
// cannot circle. With pNeedsLatestPass, tiles not marked by the newest flood are skipped, since
// their ranges are left over from an earlier one. When no neighbour fits, the coordinates stay as
// they were and the result is false.
bool AdventureLevelGenerator::StepDownhill(int& sX, int& sY, bool pNeedsLatestPass) const
{
    const ALGTile* rTile = GetTile(sX, sY);
    if (!rTile) return false;
    const int tRange = rTile->mRange;
    const int tNeighbourX[4] = { sX, sX + 1, sX, sX - 1 };
    const int tNeighbourY[4] = { sY - 1, sY, sY + 1, sY };
    for (int i = 0; i < 4; i++) {
        const ALGTile* rNeighbour = GetTile(tNeighbourX[i], tNeighbourY[i]);
        if (!rNeighbour || !rNeighbour->IsFloor() || rNeighbour->mRange > tRange - 1) continue;
        if (pNeedsLatestPass && rNeighbour->mPassMark != mFloodPass) continue;
        sX = tNeighbourX[i];
        sY = tNeighbourY[i];
        return true;
    }
    return false;
}

// Reads mRange, so the answer depends on whichever flood ran last. Besides being far enough, the
// tile needs something blocked one or two tiles below it; rows beyond the map count as no match.
bool AdventureLevelGenerator::IsExitCandidate(int pX, int pY, int pThreshold) const
{
    const ALGTile* rTile = GetTile(pX, pY);
    if (!rTile || !rTile->IsFloor() || rTile->mRange < pThreshold) return false;
    const ALGTile* rBelow = GetTile(pX, pY + 1);
    const ALGTile* rTwoBelow = GetTile(pX, pY + 2);
    return (rBelow && rBelow->mBlocked != 0) || (rTwoBelow && rTwoBelow->mBlocked != 0);
}

void AdventureLevelGenerator::PlaceExits()
{
    if (mStage != cxStageTunnels) return;

    // The limits start outside the map on opposite sides, so a map with no floor gives a negative
    // width and leaves through the same test as one that is too narrow. Returning there keeps the
    // stage unchanged.
    int tMinX = mWidth;
    int tMaxX = -1;
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            if (!GetTile(x, y)->IsFloor()) continue;
            if (x < tMinX) tMinX = x;
            if (x > tMaxX) tMaxX = x;
        }
    }
    if (tMaxX - tMinX <= 2) return;

    // With floor from column 10 to 50 and a roll of 0.5, the entrance column is 10 + 0.5 * 40 =
    // 30.
    const int tEntranceX = static_cast<int>(static_cast<float>(tMinX) + Roll(cxOffset, cxOffset, cxChannelEntrance) * static_cast<float>(tMaxX - tMinX));
    int tEntranceY = 3;
    // The topmost floor tile of the column becomes the entrance. Starting at row 2 leaves room
    // above it for the ladder.
    for (int y = 2; y < mHeight; y++) {
        ALGTile* rTile = GetTile(tEntranceX, y);
        if (!rTile->IsFloor()) continue;
        rTile->mIsEntrance = true;
        mEntranceX = tEntranceX;
        mEntranceY = y;
        tEntranceY = y;
        break;
    }

    // The ladder stands in the tile above the entrance; its sides are closed.
    if (ALGTile* rLeft = GetTile(tEntranceX - 1, tEntranceY - 1)) rLeft->mBlocked = 1;
    if (ALGTile* rRight = GetTile(tEntranceX + 1, tEntranceY - 1)) rRight->mBlocked = 1;
    // Clears pits around the arrival point so that the player does not start beside one. The
    // comparison is strict, so a pit exactly three tiles to the side remains. Only mPit changes;
    // mBlocked is left alone.
    for (int x = tEntranceX - 5; x < tEntranceX + 5; x++) {
        for (int y = tEntranceY - 5; y < tEntranceY + 5; y++) {
            ALGTile* rTile = GetTile(x, y);
            if (!rTile) continue;
            if (GetPlanarDistance(static_cast<float>(x), static_cast<float>(y), static_cast<float>(tEntranceX), static_cast<float>(tEntranceY)) < 3.0f) rTile->mPit = 0;
        }
    }

    // Has to follow the closing of the ladder's sides, so that the distances take those blocked
    // tiles into account.
    MarkTilesByRange(tEntranceX, tEntranceY, false);
    if (mFloodRangeMax == 0) return;
    // A farthest distance of 82 gives 61.5, cut to a threshold of 61.
    const int tThreshold = static_cast<int>(static_cast<float>(mFloodRangeMax) * 0.75f);

    int tCandidates = 0;
    for (int x = 0; x < mWidth; x++) {
        // Stopping at mHeight - 3 keeps both rows tested below a candidate inside the map.
        for (int y = 0; y <= mHeight - 3; y++) {
            if (IsExitCandidate(x, y, tThreshold)) tCandidates++;
        }
    }
    if (tCandidates < 3) return;

    // Bounded, unlike enemy placement's model: a floor whose candidates all fail
    // would otherwise be retried forever. Running out leaves the stage at 3.
    for (int tAttempt = 1; tAttempt <= cxMaxExitAttempts; tAttempt++) {
        // A failed attempt puts its tiles back itself, so the next can start directly. The attempt
        // number feeds the roll, which lets each try pick a different candidate.
        if (!TryExitAttempt(tAttempt, tCandidates, tThreshold)) continue;
        xScriptData.mEntranceX = mEntranceX;
        xScriptData.mEntranceY = mEntranceY;
        xScriptData.mExitX = mExitX;
        xScriptData.mExitY = mExitY;
        // Has to run after the exit is dug, because the new pit also adds tiles to the brink and
        // its ladder tile must be left out.
        RecordBrinkPits();
        mStage = cxStageExits;
        return;
    }
}

bool AdventureLevelGenerator::TryExitAttempt(int pAttempt, int pCandidates, int pThreshold)
{
    // With 40 candidates and a roll of 0.25 the tenth one met in the scan is taken. Values 0 and 1
    // both mean the first, since the count is lowered before it is tested.
    int tPick = static_cast<int>(Roll(cxOffset, cxOffset + static_cast<float>(pAttempt), cxChannelExitPick) * static_cast<float>(pCandidates));
    int tChosenX = -1;
    int tChosenY = -1;
    // These bounds keep the whole 3 x 3 pit, which reaches one column to either side and two rows
    // down, at least one tile away from the map's edge.
    for (int x = 2; x <= mWidth - 3 && tChosenX == -1; x++) {
        for (int y = 2; y <= mHeight - 4; y++) {
            if (!IsExitCandidate(x, y, pThreshold)) continue;
            tPick--;
            if (tPick < 1) {
                tChosenX = x;
                tChosenY = y;
                break;
            }
        }
    }
    // Candidates are counted over a wider area than they are chosen from; a pick
    // beyond the chosen area fails like an unusable candidate.
    if (tChosenX == -1) return false;

    // All nine tiles are tested before any is changed, so these early returns have nothing to
    // undo. The tile above must be floor because it becomes the recorded exit position.
    for (int x = tChosenX - 1; x <= tChosenX + 1; x++) {
        for (int y = tChosenY; y <= tChosenY + 2; y++) {
            const ALGTile* rTile = GetTile(x, y);
            if (!rTile || rTile->mIsDug) return false;
        }
    }
    if (!IsFloorTile(tChosenX, tChosenY - 1)) return false;

    // A 3 x 3 pit with the ladder in its top middle, undone if it cuts off a room.
    GetTile(tChosenX, tChosenY)->mIsExit = true;
    mExitX = tChosenX;
    mExitY = tChosenY - 1;
    for (int x = tChosenX - 1; x <= tChosenX + 1; x++) {
        for (int y = tChosenY; y <= tChosenY + 2; y++) {
            ALGTile* rTile = GetTile(x, y);
            // Both old values must be saved before being overwritten; the undo below restores from
            // them.
            rTile->mSavedBlocked = rTile->mBlocked;
            rTile->mSavedPit = rTile->mPit;
            rTile->mBlocked = 1;
            rTile->mPit = 1;
        }
    }
    // The connection test needs a fresh flood made with the pit in place. It starts from the
    // corner of the first room, so afterwards the ranges no longer measure distance from the
    // entrance.
    MarkTilesByRange(mRooms.empty() ? -1 : mRooms[0].mX1, mRooms.empty() ? -1 : mRooms[0].mY1, false);
    if (!AreAnyTilesDisconnected()) return true;

    GetTile(tChosenX, tChosenY)->mIsExit = false;
    mExitX = 0;
    mExitY = 0;
    for (int x = tChosenX - 1; x <= tChosenX + 1; x++) {
        for (int y = tChosenY; y <= tChosenY + 2; y++) {
            ALGTile* rTile = GetTile(x, y);
            rTile->mBlocked = rTile->mSavedBlocked;
            rTile->mPit = rTile->mSavedPit;
        }
    }
    return false;
}

void AdventureLevelGenerator::PlaceTreasure()
{
    if (mStage != cxStageExits) return;

    // Flooding from the exit makes ranges fall towards it, so walking downhill from the entrance
    // traces the way between the two.
    MarkTilesByRange(mExitX, mExitY, false);
    std::vector<int> tPathX;
    std::vector<int> tPathY;
    int tX = mEntranceX;
    int tY = mEntranceY;
    // The position is stored before each step, so the list holds the entrance but not the exit
    // itself.
    for (int i = 0; i < cxMainPathSteps && (tX != mExitX || tY != mExitY); i++) {
        tPathX.push_back(tX);
        tPathY.push_back(tY);
        if (!StepDownhill(tX, tY, false)) break;
    }

    // From here on ranges measure the distance from the main path.
    MarkTilesByRange(&tPathX, &tPathY, false);
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y <= mHeight - 3; y++) {
            ALGTile* rTile = GetTile(x, y);
            const ALGTile* rBelow = GetTile(x, y + 1);
            // Candidates are settled once, against the main path alone. The tile below must be
            // floor or pit, and the row limit guarantees that it exists.
            if (rTile->IsFloor() && rTile->mRange > cxTreasureMinimumRange && (rBelow->IsFloor() || rBelow->mPit == 1)) rTile->mIsTreasureCandidate = true;
        }
    }

    std::vector<int> tTreasureX;
    std::vector<int> tTreasureY;
    // A chosen tile joins the path list, so its range stays 0 and the loop ends.
    while (true) {
        int tBestX = -1;
        int tBestY = -1;
        int tBestRange = 0;
        // Taken anew on each round from the latest flood: a farthest range of 40 demands 30, and
        // if the next flood reaches only 24 it demands 18. Later treasures may therefore lie
        // nearer to earlier finds than the fixed minimum range.
        const float tMinimum = static_cast<float>(mFloodRangeMax) * 0.75f;
        for (int x = 2; x <= mWidth - 3; x++) {
            for (int y = 2; y <= mHeight - 3; y++) {
                const ALGTile* rTile = GetTile(x, y);
                if (!rTile->IsFloor() || !rTile->mIsTreasureCandidate) continue;
                if (static_cast<float>(rTile->mRange) < tMinimum) continue;
                // Equal ranges do not replace the best so far, so ties go to the lowest x and then
                // the lowest y, keeping the choice repeatable.
                if (tBestX != -1 && rTile->mRange <= tBestRange) continue;
                tBestX = x;
                tBestY = y;
                tBestRange = rTile->mRange;
            }
        }
        if (tBestX == -1) break;

        GetTile(tBestX, tBestY)->mHasTreasure = true;
        tTreasureX.push_back(tBestX);
        tTreasureY.push_back(tBestY);
        // Adds the route from the treasure back to the known paths, so the next round favours
        // places far from this branch as well. The treasure's own tile is stored before the first
        // step, so it is in the list even if the walk stops at once.
        int tWalkX = tBestX;
        int tWalkY = tBestY;
        for (int i = 0; i < cxWalkBackSteps; i++) {
            tPathX.push_back(tWalkX);
            tPathY.push_back(tWalkY);
            if (GetTile(tWalkX, tWalkY)->mRange < 1) break;
            if (!StepDownhill(tWalkX, tWalkY, false)) break;
        }
        MarkTilesByRange(&tPathX, &tPathY, false);
    }

    mStage = cxStageTreasure;
    // Replaces both lists whole, so a floor without treasure also clears what the previous floor
    // left.
    xScriptData.mTreasureX = tTreasureX;
    xScriptData.mTreasureY = tTreasureY;
}

// A pit tile is kept when floor lies directly above, below or beside it; diagonal contact does not
// count. The method can be const because it writes only to the static record, which it empties
// first so that pits of an earlier floor do not linger.
void AdventureLevelGenerator::RecordBrinkPits() const
{
    xScriptData.mPitX.clear();
    xScriptData.mPitY.clear();
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            if (!IsPitTile(x, y) || GetTile(x, y)->mIsExit) continue;
            if (!IsFloorTile(x, y - 1) && !IsFloorTile(x + 1, y) && !IsFloorTile(x, y + 1) && !IsFloorTile(x - 1, y)) continue;
            xScriptData.mPitX.push_back(x);
            xScriptData.mPitY.push_back(y);
        }
    }
}

void AdventureLevelGenerator::RollLocationNear(int pEnemy, int& sX, int& sY) const
{
    const float tU = static_cast<float>(pEnemy) + cxOffset;
    for (int t = 0; t < cxLocationTries; t++) {
        const int tDeltaX = static_cast<int>(Roll(tU, cxOffset + static_cast<float>(t), cxChannelEnemyOffsets) * 10.0f - 5.0f);
        const int tDeltaY = static_cast<int>(Roll(tU, cxOffset - static_cast<float>(t), cxChannelEnemyOffsets) * 10.0f - 5.0f);
        if (IsFloorTile(sX + tDeltaX, sY + tDeltaY)) {
            sX += tDeltaX;
            sY += tDeltaY;
            return;
        }
    }
    sX = -1;
    sY = -1;
}

// An enemy number out of range leaves the coordinates untouched, whereas a failed roll sets them
// to -1. On success the tile is flagged at once, before any path is known.
void AdventureLevelGenerator::PlaceEnemyNear(int pEnemy, int& sX, int& sY)
{
    if (pEnemy < 0 || pEnemy >= ALGTile::cxEnemiesTotal) return;
    RollLocationNear(pEnemy, sX, sY);
    if (ALGTile* rTile = GetTile(sX, sY)) rTile->mEnemySpawn[pEnemy] = true;
}

// Searches breadth first from the spawn to the target and returns the route in walking order, or
// null when the target cannot be reached. It overwrites the shared flood data, so ranges from an
// earlier flood are lost.
std::unique_ptr<ALGEnemyPath> AdventureLevelGenerator::PlacePathsBetween(int pEnemy, int pStartX, int pStartY, int pTargetX, int pTargetY)
{
    if (pEnemy < 0 || pEnemy >= ALGTile::cxEnemiesTotal) return nullptr;
    StartFlood();
    if (!IsInside(pStartX, pStartY)) return nullptr;
    SeedFlood(pStartX, pStartY);

    bool tIsFound = false;
    for (size_t tHead = 0; tHead < mFloodQueue.size(); tHead++) {
        // Copied rather than referenced, since adding neighbours grows the queue and may move its
        // storage. The loop uses an index for the same reason.
        const FloodEntry tEntry = mFloodQueue[tHead];
        if (tEntry.mX == pTargetX && tEntry.mY == pTargetY) {
            tIsFound = true;
            // Stopping early leaves the rest of the map with ranges from older floods, which is
            // why the walk back accepts only tiles of the latest pass.
            break;
        }
        // Tiles that are not floor can enter the queue but are not expanded, so the search does
        // not pass through them.
        if (!GetTile(tEntry.mX, tEntry.mY)->IsFloor()) continue;
        if (tEntry.mDistance > mFloodRangeMax) mFloodRangeMax = tEntry.mDistance;
        PushFloodNeighbours(tEntry);
    }
    mFloodQueue.clear();
    if (!tIsFound) return nullptr;

    // Walked back from the target, so each tile goes in front of the ones after it.
    std::vector<int> tBackX;
    std::vector<int> tBackY;
    const char tLetter = static_cast<char>('A' + pEnemy);
    int tX = pTargetX;
    int tY = pTargetY;
    for (int i = 0; i < cxWalkBackSteps; i++) {
        ALGTile* rTile = GetTile(tX, tY);
        // Enemy 2 at range 7 gets the label "C07". A longer number is not shortened by the format,
        // but snprintf never writes past the label's length.
        snprintf(rTile->mPathLabel[pEnemy], ALGTile::cxPathLabelLength, "%c%02i", tLetter, rTile->mRange);
        tBackX.push_back(tX);
        tBackY.push_back(tY);
        if (rTile->mRange < 1) break;
        if (!StepDownhill(tX, tY, true)) break;
    }
    auto nPath = std::make_unique<ALGEnemyPath>();
    nPath->mXs.assign(tBackX.rbegin(), tBackX.rend());
    nPath->mYs.assign(tBackY.rbegin(), tBackY.rend());
    return nPath;
}

void AdventureLevelGenerator::PlaceEnemies()
{
    if (mStage != cxStageTreasure || mRooms.empty()) return;

    const int tRooms = GetRoomCount();
    const int tLow = static_cast<int>(static_cast<float>(tRooms) * 0.6f);
    const int tHigh = static_cast<int>(static_cast<float>(tRooms) * 1.2f);
    // Ten rooms give limits of 6 and 12, and a roll of 0.5 then asks for 9 enemies.
    int tWanted = static_cast<int>(static_cast<float>(tLow) + Roll(cxOffset, cxOffset, cxChannelEnemies) * static_cast<float>(tHigh - tLow));
    if (tWanted > cxMaxEnemies) tWanted = cxMaxEnemies;
    for (ALGRoom& rRoom : mRooms) rRoom.mEnemyWeight = ALGRoom::cxStartingWeight;

    std::vector<int> tSpawnXs;
    std::vector<int> tSpawnYs;
    std::vector<ALGEnemyPath> tPaths;
    int tPlaced = 0;
    // k counts attempts and tPlaced counts successes. Since k feeds the rolls, a rejected attempt
    // is followed by different ones, and the limit ends the loop when the floor cannot hold as
    // many enemies as wanted.
    for (int k = 1; tPlaced < tWanted && k <= cxMaxEnemyAttempts; k++) {
        const float tForward = static_cast<float>(k) + cxOffset;
        const float tBackward = cxOffset - static_cast<float>(k);
        int tTotal = 0;
        for (const ALGRoom& rRoom : mRooms) tTotal += rRoom.mEnemyWeight;

        int tSpawnRoom = 0;
        int tTargetRoom = 0;
        // Once every weight has been halved down to 0 there is nothing to walk, so all rooms
        // become equally likely again.
        if (tTotal < 1) {
            tSpawnRoom = static_cast<int>(Roll(tForward, tBackward, cxChannelEnemies) * static_cast<float>(tRooms));
            tTargetRoom = static_cast<int>(Roll(tBackward, tForward, cxChannelEnemies) * static_cast<float>(tRooms));
        } else {
            // Walk the weights: the room at which the roll drops below 1 is picked.
            int tRollA = static_cast<int>(Roll(tForward, tBackward, cxChannelEnemies) * static_cast<float>(tTotal));
            int tRollB = static_cast<int>(Roll(tBackward, tForward, cxChannelEnemies) * static_cast<float>(tTotal));
            // With weights 8, 4 and 8 and a roll of 10, room 0 leaves 2 and room 1 leaves -2, so
            // room 1 is picked. A roll of 0 skips the loop and keeps room 0.
            for (int i = 0; i < tRooms && tRollA > 0; i++) {
                tRollA -= mRooms[static_cast<size_t>(i)].mEnemyWeight;
                if (tRollA < 1) tSpawnRoom = i;
            }
            for (int i = 0; i < tRooms && tRollB > 0; i++) {
                tRollB -= mRooms[static_cast<size_t>(i)].mEnemyWeight;
                if (tRollB < 1) tTargetRoom = i;
            }
        }
        if (tSpawnRoom < 0) tSpawnRoom = 0;
        if (tSpawnRoom > tRooms - 1) tSpawnRoom = tRooms - 1;
        if (tTargetRoom < 0) tTargetRoom = 0;
        if (tTargetRoom > tRooms - 1) tTargetRoom = tRooms - 1;
        // A patrol needs two different rooms; the attempt is used up but no enemy is counted.
        if (tSpawnRoom == tTargetRoom) continue;

        ALGRoom& rSpawnRoom = mRooms[static_cast<size_t>(tSpawnRoom)];
        ALGRoom& rTargetRoom = mRooms[static_cast<size_t>(tTargetRoom)];
        int tTargetX = rTargetRoom.mX1;
        int tTargetY = rTargetRoom.mY1;
        // The target is settled before the spawn because PlaceEnemyNear flags a tile. In the other
        // order, a failed target would leave a spawn flag behind for an enemy that was not placed.
        RollLocationNear(tPlaced, tTargetX, tTargetY);
        if (tTargetX == -1) continue;
        int tSpawnX = rSpawnRoom.mX1;
        int tSpawnY = rSpawnRoom.mY1;
        PlaceEnemyNear(tPlaced, tSpawnX, tSpawnY);
        if (tSpawnX == -1) continue;

        std::unique_ptr<ALGEnemyPath> tPath = PlacePathsBetween(tPlaced, tSpawnX, tSpawnY, tTargetX, tTargetY);
        // An empty path is stored when no route exists, so spawns and paths keep matching indices.
        // The enemy still counts as placed.
        tPaths.push_back(tPath ? *tPath : ALGEnemyPath());
        tSpawnXs.push_back(tSpawnX);
        tSpawnYs.push_back(tSpawnY);
        tPlaced++;

        // Halving makes used rooms less likely and spreads enemies out. Fractions are dropped, so
        // 5 goes to 2, then 1, then 0.
        rSpawnRoom.mEnemyWeight = static_cast<int>(static_cast<float>(rSpawnRoom.mEnemyWeight) * 0.5f);
        if (rSpawnRoom.mEnemyWeight < 0) rSpawnRoom.mEnemyWeight = 0;
        rTargetRoom.mEnemyWeight = static_cast<int>(static_cast<float>(rTargetRoom.mEnemyWeight) * 0.5f);
        if (rTargetRoom.mEnemyWeight < 0) rTargetRoom.mEnemyWeight = 0;
    }

    // Reached even when fewer enemies than wanted were placed, so a sparse floor still counts as
    // finished. The three lists are replaced together to keep their indices in step.
    mStage = cxStageEnemies;
    xScriptData.mSpawnX = tSpawnXs;
    xScriptData.mSpawnY = tSpawnYs;
    xScriptData.mPaths = tPaths;
}
