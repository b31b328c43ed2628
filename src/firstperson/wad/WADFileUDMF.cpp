// The text map reader: a line-oriented subset of UDMF. One assignment per line,
// block headers on their own line, a closing brace at the start of a line.
#include "firstperson/wad/WADFile.h"

#include "core/base/DebugManager.h"
#include "firstperson/map/UDMFValues.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"

#include <cstdint>
#include <cstring>
#include <strings.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int cxLineLength = 255;

enum class BlockKind
{
    cNone,
    cThing,
    cLinedef,
    cSidedef,
    cVertex,
    cSector
};

bool HasParts(const char* pKey, const char* pOperator, const char* pValue)
{
    return pKey && pOperator && pValue && pKey[0] && pOperator[0] && pValue[0];
}

} // namespace

void WADFile::LoadAsUDMF(WAD_Directory_Entry* pEntry)
{
    if (!pEntry || strcasecmp(pEntry->mName, "TEXTMAP")) return;
    ParseUDMF(pEntry->mSize, pEntry->mData.get());
}

void WADFile::RemoveComments(char* pLine, bool& sInBlockComment)
{
    if (!pLine) return;
    RemoveCommentsOfLength(pLine, static_cast<int>(strlen(pLine)), sInBlockComment);
}

void WADFile::RemoveCommentsOfLength(char* pLine, int pLength, bool& sInBlockComment)
{
    const int tLength = pLength;
    bool tInLineComment = false;
    // Most lines hold no slash and start no comment: nothing to erase in them.
    const bool tMayHoldComment = sInBlockComment || memchr(pLine, '/', static_cast<size_t>(tLength > 0 ? tLength : 0));
    for (int i = 0; tMayHoldComment && i < tLength; i++) {
        if (sInBlockComment) {
            if (pLine[i] == '*' && i + 1 < tLength && pLine[i + 1] == '/') {
                pLine[i] = '\0';
                pLine[i + 1] = '\0';
                i++;
                sInBlockComment = false;
                continue;
            }
            pLine[i] = '\0';
            continue;
        }
        if (tInLineComment) {
            // Nothing after a line comment's start is read: the rest goes at once.
            memset(pLine + i, 0, static_cast<size_t>(tLength - i));
            break;
        }
        if (pLine[i] != '/') {
            // Outside a comment only a slash can start one: pass on to the next.
            const void* rSlash = memchr(pLine + i + 1, '/', static_cast<size_t>(tLength - i - 1));
            i = rSlash ? static_cast<int>(static_cast<const char*>(rSlash) - pLine) - 1 : tLength;
            continue;
        }
        if (i + 1 < tLength && pLine[i + 1] == '/') {
            pLine[i] = '\0';
            pLine[i + 1] = '\0';
            i++;
            tInLineComment = true;
            continue;
        }
        if (i + 1 < tLength && pLine[i + 1] == '*') {
            pLine[i] = '\0';
            pLine[i + 1] = '\0';
            i++;
            sInBlockComment = true;
            continue;
        }
    }

    // Only spaces count as blanks, and erased characters are skipped with them, so a
    // comment at the line start vanishes while one after text ends the line there.
    int tStart = 0;
    while (tStart < tLength && (pLine[tStart] == '\0' || pLine[tStart] == ' ')) tStart++;
    if (tStart == 0) return;
    memmove(pLine, pLine + tStart, static_cast<size_t>(tLength - tStart));
    memset(pLine + (tLength - tStart), 0, static_cast<size_t>(tStart));
}

namespace {

// The characters the line scan must look at: line ends, zero bytes and slashes.
struct LineStops
{
    bool mStops[256] = {};
    LineStops()
    {
        mStops[static_cast<uint8_t>('\n')] = true;
        mStops[static_cast<uint8_t>('\r')] = true;
        mStops[0] = true;
        mStops[static_cast<uint8_t>('/')] = true;
    }
    bool operator[](uint8_t pChar) const { return mStops[pChar]; }
};
const LineStops xLineStops;

// The first place from pCursor on where a block of 16 bytes (all before pSize) holds a
// line stop; the scan finds the stop itself. Without SSE2 it returns pCursor.
uint32_t SkipOrdinaryBlocks(const uint8_t* pText, uint32_t pCursor, uint32_t pSize)
{
#if defined(__SSE2__)
    const __m128i tFeed = _mm_set1_epi8('\n');
    const __m128i tReturn = _mm_set1_epi8('\r');
    const __m128i tZero = _mm_setzero_si128();
    const __m128i tSlash = _mm_set1_epi8('/');
    while (pSize - pCursor >= 16) {
        const __m128i tBlock = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pText + pCursor));
        const __m128i tStops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(tBlock, tFeed), _mm_cmpeq_epi8(tBlock, tReturn)),
                                            _mm_or_si128(_mm_cmpeq_epi8(tBlock, tZero), _mm_cmpeq_epi8(tBlock, tSlash)));
        const int tMask = _mm_movemask_epi8(tStops);
        if (tMask != 0) return pCursor + static_cast<uint32_t>(__builtin_ctz(static_cast<unsigned>(tMask)));
        pCursor += 16;
    }
#else
    (void)pText;
    (void)pSize;
#endif
    return pCursor;
}

// What each character is to the cutting of an assignment.
constexpr uint8_t cxOther = 0;
constexpr uint8_t cxKeyCharacter = 1;
constexpr uint8_t cxBlank = 2;
constexpr uint8_t cxQuote = 3;
constexpr uint8_t cxEnd = 4;
struct AssignmentRoles
{
    uint8_t mRoles[256] = {};
    AssignmentRoles()
    {
        for (int c = 'a'; c <= 'z'; c++) mRoles[c] = cxKeyCharacter;
        for (int c = 'A'; c <= 'Z'; c++) mRoles[c] = cxKeyCharacter;
        for (int c = '0'; c <= '9'; c++) mRoles[c] = cxKeyCharacter;
        mRoles[static_cast<uint8_t>('_')] = cxKeyCharacter;
        mRoles[static_cast<uint8_t>(' ')] = cxBlank;
        mRoles[static_cast<uint8_t>('"')] = cxQuote;
        mRoles[static_cast<uint8_t>(';')] = cxEnd;
    }
    uint8_t operator[](uint8_t pChar) const { return mRoles[pChar]; }
};
const AssignmentRoles xAssignmentRoles;

// A block header: the line starts with the lower-case word pWord, in any case.
bool StartsWithWord(const char* pLine, size_t pLength, const char* pWord, size_t pWordLength)
{
    if (pLength < pWordLength) return false;
    for (size_t i = 0; i < pWordLength; i++) {
        char tChar = pLine[i];
        if (tChar >= 'A' && tChar <= 'Z') tChar = static_cast<char>(tChar - 'A' + 'a');
        if (tChar != pWord[i]) return false;
    }
    return true;
}

// The three phases of cutting an assignment of pLength bytes, into buffers of at least
// pLength + 1 bytes each (so no part can outgrow its buffer).
bool SplitIntoBuffers(const char* pLine, size_t pLength, char* pKey, char* pOperator, char* pValue)
{
    char* rKey = pKey;
    char* rOperator = pOperator;
    char* rValue = pValue;
    const uint8_t* rCursor = reinterpret_cast<const uint8_t*>(pLine);
    const uint8_t* rEnd = rCursor + pLength;
    for (; rCursor < rEnd; rCursor++) {
        const uint8_t tRole = xAssignmentRoles[*rCursor];
        if (tRole == cxKeyCharacter) *rKey++ = static_cast<char>(*rCursor);
        else if (tRole != cxBlank) break;
    }
    for (; rCursor < rEnd; rCursor++) {
        if (*rCursor == '=') *rOperator++ = '=';
        else if (*rCursor != ' ') break;
    }
    bool tEnded = false;
    for (; rCursor < rEnd; rCursor++) {
        const uint8_t tRole = xAssignmentRoles[*rCursor];
        if (tRole == cxEnd) {
            tEnded = true;
            break;
        }
        if (tRole != cxBlank && tRole != cxQuote) *rValue++ = static_cast<char>(*rCursor);
    }
    *rKey = '\0';
    *rOperator = '\0';
    *rValue = '\0';
    return tEnded;
}

} // namespace

bool WADFile::SplitToThree(const char* pLine, std::string& sKey, std::string& sOperator, std::string& sValue)
{
    sKey.clear();
    sOperator.clear();
    sValue.clear();
    if (!pLine) return false;
    const size_t tLength = strlen(pLine);
    const size_t tRoom = tLength + 1;
    std::vector<char> tBuffers(tRoom * 3);
    const bool tEnded = SplitIntoBuffers(pLine, tLength, tBuffers.data(), tBuffers.data() + tRoom, tBuffers.data() + 2 * tRoom);
    sKey = tBuffers.data();
    sOperator = tBuffers.data() + tRoom;
    sValue = tBuffers.data() + 2 * tRoom;
    return tEnded;
}

void WADFile::HandleVertex(UDMFVertex* pVertex, const char* pKey, const char* pOperator, const char* pValue)
{
    if (!pVertex || !HasParts(pKey, pOperator, pValue)) return;
    if (UDMFSameKey(pKey, "x")) {
        pVertex->mX = UDMFToFloat(pValue);
    } else if (UDMFSameKey(pKey, "y")) {
        pVertex->mY = -UDMFToFloat(pValue);
    } else if (UDMFSameKey(pKey, "zfloor")) {
        pVertex->mZFloor = UDMFToFloat(pValue);
        pVertex->mHasZFloor = true;
    } else if (UDMFSameKey(pKey, "zceiling")) {
        pVertex->mZCeiling = UDMFToFloat(pValue);
        pVertex->mHasZCeiling = true;
    }
}

void WADFile::HandleSidedef(UDMFSidedef* pSidedef, const char* pKey, const char* pOperator, const char* pValue)
{
    if (!pSidedef || !HasParts(pKey, pOperator, pValue)) return;
    struct IntKey
    {
        const char* mName;
        int UDMFSidedef::*mField;
    };
    static const IntKey cxIntKeys[] = {
        {"offsetx", &UDMFSidedef::mOffsetX},
        {"offsety", &UDMFSidedef::mOffsetY},
        {"offsetx_top", &UDMFSidedef::mOffsetXTop},
        {"offsety_top", &UDMFSidedef::mOffsetYTop},
        {"offsetx_middle", &UDMFSidedef::mOffsetXMiddle},
        {"offsety_middle", &UDMFSidedef::mOffsetYMiddle},
        {"offsetx_bottom", &UDMFSidedef::mOffsetXBottom},
        {"offsety_bottom", &UDMFSidedef::mOffsetYBottom},
        {"sector", &UDMFSidedef::mSector},
    };
    for (const IntKey& rKey : cxIntKeys) {
        if (UDMFSameKey(pKey, rKey.mName)) {
            pSidedef->*rKey.mField = UDMFToInt(pValue);
            return;
        }
    }
    if (UDMFSameKey(pKey, "texturetop")) UDMFCopyName(pSidedef->mTextureTop, pValue);
    else if (UDMFSameKey(pKey, "texturemiddle")) UDMFCopyName(pSidedef->mTextureMiddle, pValue);
    else if (UDMFSameKey(pKey, "texturebottom")) UDMFCopyName(pSidedef->mTextureBottom, pValue);
}

void WADFile::HandleSector(UDMFSector* pSector, const char* pKey, const char* pOperator, const char* pValue)
{
    if (!pSector || !HasParts(pKey, pOperator, pValue)) return;
    struct IntKey
    {
        const char* mName;
        int UDMFSector::*mField;
    };
    static const IntKey cxIntKeys[] = {
        {"heightfloor", &UDMFSector::mHeightFloor},
        {"heightceiling", &UDMFSector::mHeightCeiling},
        {"lightlevel", &UDMFSector::mLightLevel},
        {"special", &UDMFSector::mSpecial},
        {"id", &UDMFSector::mID},
        {"xpanningfloor", &UDMFSector::mXPanningFloor},
        {"ypanningfloor", &UDMFSector::mYPanningFloor},
        {"xpanningceiling", &UDMFSector::mXPanningCeiling},
        {"ypanningceiling", &UDMFSector::mYPanningCeiling},
    };
    for (const IntKey& rKey : cxIntKeys) {
        if (UDMFSameKey(pKey, rKey.mName)) {
            pSector->*rKey.mField = UDMFToInt(pValue);
            return;
        }
    }
    if (UDMFSameKey(pKey, "texturefloor")) UDMFCopyName(pSector->mTextureFloor, pValue);
    else if (UDMFSameKey(pKey, "textureceiling")) UDMFCopyName(pSector->mTextureCeiling, pValue);
}

void WADFile::HandleThing(WAD_WorldSprite* pSprite, const char* pKey, const char* pOperator, const char* pValue)
{
    if (!pSprite || !HasParts(pKey, pOperator, pValue)) return;
    if (UDMFSameKey(pKey, "x")) {
        pSprite->mX = UDMFToFloat(pValue);
    } else if (UDMFSameKey(pKey, "y")) {
        pSprite->mY = -UDMFToFloat(pValue);
    } else if (UDMFSameKey(pKey, "height")) {
        // The height is the picture's bottom itself, not a rise over the floor.
        pSprite->mZ = UDMFToFloat(pValue);
    } else if (StartsWithWord(pKey, strlen(pKey), "arg", 3)) {
        if (pKey[3] >= '0' && pKey[3] <= '4' && pKey[4] == '\0') pSprite->mArgs[pKey[3] - '0'] = UDMFToFloat(pValue);
    } else if (UDMFSameKey(pKey, "type")) {
        // The type rule sees the x and y read before it: the start is placed then.
        pSprite->mType = UDMFToInt(pValue);
        if (pSprite->mType == 1) {
            if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D()) {
                rCamera->SetPosition(pSprite->mX, -pSprite->mY, -48.0f);
            }
            return;
        }
        if (mThingLookups.empty()) BuildThingLookups();
        const char* rName = GetThingSpriteName(pSprite->mType);
        UDMFCopyName(pSprite->mName, rName ? rName : "-");
    }
}

void WADFile::ParseUDMF(uint32_t pSize, const uint8_t* pText)
{
    if (mThingLookups.empty()) BuildThingLookups();
    if (!pText) pSize = 0;

    std::vector<WAD_WorldSprite> tThings;
    // The records are read straight into the level's tables: emptied, they keep their
    // room from the last map read, so reading one of the same size again grows none.
    mVertices.clear();
    mLinedefs.clear();
    mSidedefs.clear();
    mSectors.clear();
    BlockKind tOpen = BlockKind::cNone;
    bool tInBlockComment = false;
    char tLine[cxLineLength + 1];
    char tKey[cxLineLength + 1];
    char tOperator[cxLineLength + 1];
    char tValue[cxLineLength + 1];

    uint32_t tCursor = 0;
    while (tCursor < pSize) {
        // A line ends at the first line feed or carriage return; a zero byte inside it
        // ends it there for the reader, as it would any C string.
        const uint32_t tLineStart = tCursor;
        uint32_t tZeroAt = UINT32_MAX;
        bool tHasSlash = false;
        while (tCursor < pSize) {
            // Whole runs of ordinary characters are passed over a block at a time, then
            // one table look-up passes over each of the rest.
            tCursor = SkipOrdinaryBlocks(pText, tCursor, pSize);
            if (tCursor >= pSize) break;
            const uint8_t tChar = pText[tCursor];
            if (!xLineStops[tChar]) {
                tCursor++;
                continue;
            }
            if (tChar == '\n' || tChar == '\r') break;
            if (tChar == 0 && tZeroAt == UINT32_MAX) tZeroAt = tCursor - tLineStart;
            tHasSlash |= tChar == '/';
            tCursor++;
        }
        const uint32_t tFullLength = tCursor - tLineStart;
        if (tCursor < pSize) tCursor++;
        // The rest of an over-long line is passed over, never read as a line of its own.
        const uint32_t tKept = tZeroAt < tFullLength ? tZeroAt : tFullLength;
        const int tLength = tKept < cxLineLength ? static_cast<int>(tKept) : cxLineLength;
        const char* rLine;
        size_t tLineLength;
        if (tInBlockComment || tHasSlash) {
            memcpy(tLine, pText + tLineStart, static_cast<size_t>(tLength));
            tLine[tLength] = '\0';
            RemoveCommentsOfLength(tLine, tLength, tInBlockComment);
            rLine = tLine;
            tLineLength = strlen(tLine);
        } else {
            // Without a comment the pass would only drop the leading spaces: read the
            // text where it lies, past them.
            int tSkip = 0;
            while (tSkip < tLength && pText[tLineStart + tSkip] == ' ') tSkip++;
            rLine = reinterpret_cast<const char*>(pText) + tLineStart + tSkip;
            tLineLength = static_cast<size_t>(tLength - tSkip);
        }
        if (tLineLength == 0) continue;
        if (rLine[0] == '}') {
            tOpen = BlockKind::cNone;
            continue;
        }
        if (tOpen == BlockKind::cNone) {
            if (StartsWithWord(rLine, tLineLength, "thing", 5)) {
                tThings.emplace_back();
                tThings.back().Initialize();
                tOpen = BlockKind::cThing;
                continue;
            }
            if (StartsWithWord(rLine, tLineLength, "linedef", 7)) {
                mLinedefs.emplace_back();
                mLinedefs.back().Initialize();
                tOpen = BlockKind::cLinedef;
                continue;
            }
            if (StartsWithWord(rLine, tLineLength, "sidedef", 7)) {
                mSidedefs.emplace_back();
                mSidedefs.back().Initialize();
                tOpen = BlockKind::cSidedef;
                continue;
            }
            if (StartsWithWord(rLine, tLineLength, "vertex", 6)) {
                mVertices.emplace_back();
                mVertices.back().Initialize();
                tOpen = BlockKind::cVertex;
                continue;
            }
            if (StartsWithWord(rLine, tLineLength, "sector", 6)) {
                mSectors.emplace_back();
                mSectors.back().Initialize();
                tOpen = BlockKind::cSector;
                continue;
            }
        }
        if (!SplitIntoBuffers(rLine, tLineLength, tKey, tOperator, tValue)) continue;
        switch (tOpen) {
        case BlockKind::cThing:
            HandleThing(&tThings.back(), tKey, tOperator, tValue);
            break;
        case BlockKind::cVertex:
            HandleVertex(&mVertices.back(), tKey, tOperator, tValue);
            break;
        case BlockKind::cLinedef:
            if (!mLinedefs.back().HandleProperty(tKey, tOperator, tValue)) {
                ReportLimited("UDMFLinedef:HandleProperty - Warning, unknown property %s.\n", tKey);
            }
            break;
        case BlockKind::cSidedef:
            HandleSidedef(&mSidedefs.back(), tKey, tOperator, tValue);
            break;
        case BlockKind::cSector:
            HandleSector(&mSectors.back(), tKey, tOperator, tValue);
            break;
        case BlockKind::cNone:
            break;
        }
    }

    HandleUDMFThings(tThings);

    DebugManager::PushPrint(true, "UDMF Report:\n");
    DebugManager::Print(" %i world sprites.\n", static_cast<int>(mWorldSprites.size()));
    DebugManager::Print(" %i Vertexes.\n", static_cast<int>(mVertices.size()));
    DebugManager::Print(" %i Linedefs.\n", static_cast<int>(mLinedefs.size()));
    DebugManager::Print(" %i Sidedefs.\n", static_cast<int>(mSidedefs.size()));
    DebugManager::Print(" %i Sectors.\n", static_cast<int>(mSectors.size()));
    DebugManager::PopPrint("Report complete.\n");

    const int tVertexCount = static_cast<int>(mVertices.size());
    const int tSidedefCount = static_cast<int>(mSidedefs.size());
    const int tSectorCount = static_cast<int>(mSectors.size());
    for (UDMFLinedef& rLine : mLinedefs) {
        if (!rLine.ResolveSpecials()) ReportLimited("UDMFLinedef:ResolveSpecials - Warning, unknown special %i.\n", rLine.mSpecial);
        rLine.Verify(tVertexCount, tSidedefCount, mSidedefs.empty() ? nullptr : mSidedefs.data(), tSectorCount);
    }

    LoadThingSprites();
}
