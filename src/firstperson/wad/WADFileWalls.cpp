// The wall pass: up to three vertical pieces per linedef (upper, lower, middle) with
// their texture, offsets and pegging.
#include "firstperson/wad/WADFile.h"

#include "core/base/DebugManager.h"
#include "firstperson/wad/WADFileIndices.h"
#include "present/images/BirchBitmap.h"

#include <cstring>

namespace {

// Offsets are summed wide: two map integers may not fit one.
float SumOffsets(int pA, int pB)
{
    return static_cast<float>(static_cast<long long>(pA) + static_cast<long long>(pB));
}

} // namespace

// Walks the linedefs once and gathers pieces in a local list that replaces mWalls at the end. The
// vertices, sidedefs, sectors and linedefs must be loaded first. A one-sided line gives one piece
// whether or not its texture is found. A two-sided line gives up to three, each needing a texture,
// and the upper and lower ones also needing a height difference.
void WADFile::PrecacheWalls()
{
    // Returns before PushPrint, so the push and the PopPrint at the end stay paired; mWalls keeps
    // what it held.
    if (mLinedefs.empty() || mSidedefs.empty()) return;
    DebugManager::PushPrint(false, "[Precache Walls] Begin with %i linedefs.\n", static_cast<int>(mLinedefs.size()));
    std::vector<WAD_WallPoly> tPieces;
    tPieces.reserve(mLinedefs.size());

    // A piece whose texture, looked up by the first name that finds one, sets its size
    // and name; false when none was found.
    auto tTexture = [&](WAD_WallPoly& rPiece, const char* pFirstName, const char* pSecondName) {
        // Tracks the name tried last, so when both lookups fail the second name is the one stored.
        const char* rName = pFirstName;
        BirchBitmap* rTexture = GetWallTexture(pFirstName);
        if (!rTexture && pSecondName) {
            rName = pSecondName;
            rTexture = GetWallTexture(pSecondName);
        }
        // Copies all eight bytes, even past an early zero, so both names must point to at least
        // eight readable bytes. A name of full length brings no terminator, hence the ninth byte
        // set below.
        memcpy(rPiece.mTextureName, rName, 8);
        rPiece.mTextureName[8] = '\0';
        rPiece.rTexture = rTexture;
        // On a miss the two sizes keep the values the piece was created with.
        if (rTexture) {
            rPiece.mTexWidth = static_cast<float>(rTexture->GetTrueWidth());
            rPiece.mTexHeight = static_cast<float>(rTexture->GetTrueHeight());
        }
        return rTexture != nullptr;
    };
    // The order of the ends tells which side the piece is seen from: callers pass V1 then V2 for
    // the front and the reverse for the back.
    auto tEnds = [&](WAD_WallPoly& rPiece, const UDMFVertex& pFirst, const UDMFVertex& pSecond) {
        rPiece.mX1 = pFirst.mX;
        rPiece.mY1 = pFirst.mY;
        rPiece.mX2 = pSecond.mX;
        rPiece.mY2 = pSecond.mY;
    };

    for (const UDMFLinedef& rLine : mLinedefs) {
        // These checks must come before the indexing below: a line without a usable front sector,
        // or with a vertex index outside the table, is skipped whole.
        const int tFrontSector = SectorOfSide(mSidedefs, mSectors.size(), rLine.mSideFront);
        if (tFrontSector == -1 || !IsInTable(rLine.mV1, mVertices.size()) || !IsInTable(rLine.mV2, mVertices.size())) continue;
        const UDMFSidedef& rF = mSidedefs[rLine.mSideFront];
        const UDMFSector& rFS = mSectors[tFrontSector];
        const UDMFVertex& rV1 = mVertices[rLine.mV1];
        const UDMFVertex& rV2 = mVertices[rLine.mV2];
        const float tFSFloor = static_cast<float>(rFS.mHeightFloor);
        const float tFSCeiling = static_cast<float>(rFS.mHeightCeiling);
        const int tBackSector = SectorOfSide(mSidedefs, mSectors.size(), rLine.mSideBack);

        // Without a usable back sector the wall spans the front sector from floor to ceiling. The
        // lookup result is ignored here, so rTexture may be null in a stored piece, and readers of
        // mWalls must allow for that.
        if (tBackSector == -1) {
            WAD_WallPoly tPiece;
            tTexture(tPiece, rF.mTextureMiddle, nullptr);
            tPiece.mTexOffsetX = SumOffsets(rF.mOffsetX, rF.mOffsetXMiddle);
            // The vertical offset is turned round against the texture height: height 128 with
            // offsets 8 and 4 gives 116.
            tPiece.mTexOffsetY = tPiece.mTexHeight - SumOffsets(rF.mOffsetY, rF.mOffsetYMiddle);
            tEnds(tPiece, rV1, rV2);
            tPiece.mTop = tFSCeiling;
            tPiece.mBottom = tFSFloor;
            tPiece.mSector = rF.mSector;
            tPiece.mPegBottom = rLine.mDontPegBottom;
            tPieces.push_back(tPiece);
            continue;
        }

        const UDMFSidedef& rB = mSidedefs[rLine.mSideBack];
        const UDMFSector& rBS = mSectors[tBackSector];
        const float tBSFloor = static_cast<float>(rBS.mHeightFloor);
        const float tBSCeiling = static_cast<float>(rBS.mHeightCeiling);

        // The upper piece fills the gap between the two ceilings and belongs to the side with the
        // higher one. Front 128 and back 96 give a front piece from 96 to 128; with the heights
        // exchanged it becomes a back piece with its ends swapped.
        if (rFS.mHeightCeiling != rBS.mHeightCeiling) {
            WAD_WallPoly tPiece;
            // The front name is tried first whichever side shows the piece; offsets and sector
            // come from the side chosen below.
            if (tTexture(tPiece, rF.mTextureTop, rB.mTextureTop)) {
                const bool tFrontHigher = tFSCeiling > tBSCeiling;
                const UDMFSidedef& rSide = tFrontHigher ? rF : rB;
                tPiece.mTexOffsetX = SumOffsets(rSide.mOffsetX, rSide.mOffsetXTop);
                tPiece.mTexOffsetY = tPiece.mTexHeight - SumOffsets(rSide.mOffsetY, rSide.mOffsetYTop);
                if (tFrontHigher) tEnds(tPiece, rV1, rV2);
                else tEnds(tPiece, rV2, rV1);
                tPiece.mTop = tFrontHigher ? tFSCeiling : tBSCeiling;
                tPiece.mBottom = tFrontHigher ? tBSCeiling : tFSCeiling;
                tPiece.mSector = rSide.mSector;
                tPiece.mPegBottom = !(rLine.mDontPegBottom || rLine.mDontPegTop);
                tPieces.push_back(tPiece);
            }
        }

        // The lower piece is the step between the floors, seen from the side with the lower floor.
        // Front 0 and back 24 give a front piece from 0 to 24.
        if (rFS.mHeightFloor != rBS.mHeightFloor) {
            WAD_WallPoly tPiece;
            if (tTexture(tPiece, rF.mTextureBottom, rB.mTextureBottom)) {
                const bool tFrontHigher = tFSFloor > tBSFloor;
                const UDMFSidedef& rSide = tFrontHigher ? rB : rF;
                tPiece.mTexOffsetX = SumOffsets(rSide.mOffsetX, rSide.mOffsetXBottom);
                tPiece.mTexOffsetY = tPiece.mTexHeight - SumOffsets(rSide.mOffsetY, rSide.mOffsetYBottom);
                if (tFrontHigher) tEnds(tPiece, rV2, rV1);
                else tEnds(tPiece, rV1, rV2);
                tPiece.mTop = tFrontHigher ? tFSFloor : tBSFloor;
                tPiece.mBottom = tFrontHigher ? tBSFloor : tFSFloor;
                tPiece.mSector = rSide.mSector;
                // This is the ceiling of the sector that sees the step, the same side as rSide.
                const float tReferenceCeiling = tFrontHigher ? tBSCeiling : tFSCeiling;
                if (rLine.mDontPegTop) {
                    // Lined up as if it hung from the ceiling.
                    tPiece.mPegBottom = false;
                    // With texture height 128, no offsets, ceiling 128 and step top 24, the offset
                    // becomes 128 - 104 = 24.
                    tPiece.mTexOffsetY -= tReferenceCeiling - tPiece.mTop;
                } else {
                    tPiece.mPegBottom = rLine.mDontPegBottom;
                }
                tPieces.push_back(tPiece);
            }
        }

        WAD_WallPoly tPiece;
        if (tTexture(tPiece, rF.mTextureMiddle, rB.mTextureMiddle)) {
            tPiece.mTexOffsetX = SumOffsets(rF.mOffsetX, rF.mOffsetXMiddle);
            tPiece.mTexOffsetY = tPiece.mTexHeight - SumOffsets(rF.mOffsetY, rF.mOffsetYMiddle);
            tEnds(tPiece, rV1, rV2);
            tPiece.mSector = rF.mSector;
            const bool tFrontHigher = tFSCeiling > tBSCeiling;
            tPiece.mTop = tFrontHigher ? tFSCeiling : tBSCeiling;
            tPiece.mBottom = tFrontHigher ? tFSFloor : tBSFloor;
            const float tStored = static_cast<float>(tPiece.rTexture->GetHeight());
            // Keeps the middle piece no taller than its texture by lowering the top: bottom 0, top
            // 128 and height 72 give a top of 72. The texture is not null here, since tTexture
            // returned true.
            if (tPiece.mTop - tPiece.mBottom > tStored) tPiece.mTop = tPiece.mBottom + tStored;
            tPiece.mPegBottom = false;
            tPieces.push_back(tPiece);
        }
    }
    // The count printed below is read from mWalls because tPieces has been moved from.
    mWalls = std::move(tPieces);
    DebugManager::PopPrint("[Precache Walls] %i pieces.\n", static_cast<int>(mWalls.size()));
}
