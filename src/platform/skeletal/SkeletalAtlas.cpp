// The skeletal layer's atlas reader and the whole-file read behind the engine's
// file callback.
#include "platform/skeletal/SkeletalAtlas.h"

#include "core/base/DebugManager.h"
#include "platform/skeletal/SkeletalCallbacks.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns atlas text into pages and regions, one record per line, and loads whole files into memory.
// spAtlas_createFromFile gets the bytes through _spUtil_readFile, which forwards to _spReadFile,
// and spAtlas_create hands them to an AtlasReader. A region line belongs to the latest page line
// before it, so a page has to come first. The first bad line ends the reading, and the half-built
// atlas is destroyed on the way out, giving back its page textures. Texture coordinates are worked
// out after the last line.
char* _spReadFile(const char* pPath, int* rLength)
{
    if (rLength) *rLength = 0;
    if (!pPath) return nullptr;
    FILE* tFile = fopen(pPath, "rb");
    if (!tFile) return nullptr;
    char* tBytes = nullptr;
    // Stays -1 when seeking or telling the size fails, so the size test below turns both failures
    // into a null result.
    long tSize = -1;
    if (fseek(tFile, 0, SEEK_END) == 0) tSize = ftell(tFile);
    if (tSize >= 0 && tSize <= INT_MAX && fseek(tFile, 0, SEEK_SET) == 0) {
        // The extra byte holds a terminator that rLength does not count. An empty file therefore
        // gives a valid one-byte block with length 0, which callers can tell from the null of a
        // failed read.
        tBytes = static_cast<char*>(malloc(static_cast<size_t>(tSize) + 1));
        if (tBytes && fread(tBytes, 1, static_cast<size_t>(tSize), tFile) == static_cast<size_t>(tSize)) {
            tBytes[tSize] = '\0';
            if (rLength) *rLength = static_cast<int>(tSize);
        } else {
            // Reached on a failed allocation too, where freeing null does nothing.
            free(tBytes);
            tBytes = nullptr;
        }
    }
    fclose(tFile);
    return tBytes;
}

// The body runs before the members are destroyed, so the pages still exist while their textures
// are handed back. This also serves the refused files, whose partial atlas dies inside Read.
spAtlas::~spAtlas()
{
    for (auto& tPage : pages) _spAtlasPage_disposeTexture(tPage.get());
}

namespace {

// Page sides and region positions are pixel counts; this bound keeps every sum
// of two of them far inside an int.
constexpr long cxLargestPixelValue = 65536;

// Splits at runs of spaces, tabs and carriage returns, so fields are never empty and files with
// CRLF line ends read the same. There is no quoting: a name with a space in it becomes two fields
// and fails the field count.
std::vector<std::string> SplitFields(const std::string& pLine)
{
    std::vector<std::string> tFields;
    size_t tCursor = 0;
    while (tCursor < pLine.size()) {
        while (tCursor < pLine.size() && (pLine[tCursor] == ' ' || pLine[tCursor] == '\t' || pLine[tCursor] == '\r')) tCursor++;
        const size_t tStart = tCursor;
        while (tCursor < pLine.size() && pLine[tCursor] != ' ' && pLine[tCursor] != '\t' && pLine[tCursor] != '\r') tCursor++;
        if (tCursor > tStart) tFields.push_back(pLine.substr(tStart, tCursor - tStart));
    }
    return tFields;
}

// The whole field as a decimal integer within [pLowest, pHighest].
bool ReadInteger(const std::string& pField, long pLowest, long pHighest, int& rOut)
{
    if (pField.empty()) return false;
    errno = 0;
    char* tEnd = nullptr;
    const long tValue = strtol(pField.c_str(), &tEnd, 10);
    // strtol stops at the first character it cannot use, so the end test refuses "12px" as well as
    // a lone "-", where nothing was converted. errno catches values too large for a long; the
    // range test then makes the cast to int lossless.
    if (errno != 0 || *tEnd != '\0' || tValue < pLowest || tValue > pHighest) return false;
    rOut = static_cast<int>(tValue);
    return true;
}

// Reads one atlas text. It remembers the declared size of the latest page between lines, because
// the page object itself may by then hold the size of the engine's bitmap.
class AtlasReader
{
public:
    explicit AtlasReader(const char* pName) : mName(pName ? pName : "(unnamed)") {}

    spAtlas* Read(const char* pText, int pLength)
    {
        // Owned here until release() at the end, so each early return frees the pages and regions
        // read so far.
        auto tAtlas = std::make_unique<spAtlas>();
        const std::string tText(pText, static_cast<size_t>(pLength));
        size_t tCursor = 0;
        int tLine = 0;
        while (tCursor < tText.size()) {
            size_t tEnd = tText.find('\n', tCursor);
            // The last line may lack a newline; the cursor then lands one past the end and the
            // loop stops.
            if (tEnd == std::string::npos) tEnd = tText.size();
            tLine++;
            const std::vector<std::string> tFields = SplitFields(tText.substr(tCursor, tEnd - tCursor));
            tCursor = tEnd + 1;
            // Blank lines and lines whose first field starts with # are skipped but still counted,
            // so the numbers in messages match the file.
            if (tFields.empty() || tFields[0][0] == '#') continue;
            if (!ReadLine(*tAtlas, tFields, tLine)) return nullptr;
        }
        if (tAtlas->pages.empty()) return Refuse(tLine, "no page");
        // For example, x 64 and width 32 on a page 256 wide give u 0.25 and u2 0.375. The fallback
        // to 1 keeps a zero side from becoming a division by zero.
        for (auto& tRegion : tAtlas->regions) {
            const float tPageW = static_cast<float>(tRegion->page->width > 0 ? tRegion->page->width : 1);
            const float tPageH = static_cast<float>(tRegion->page->height > 0 ? tRegion->page->height : 1);
            tRegion->u = tRegion->x / tPageW;
            tRegion->v = tRegion->y / tPageH;
            tRegion->u2 = (tRegion->x + tRegion->width) / tPageW;
            tRegion->v2 = (tRegion->y + tRegion->height) / tPageH;
        }
        return tAtlas.release();
    }

private:
    std::string mName;

    // Prints the fault and returns null so that Read can return the call directly; the bool
    // methods ignore the result and return false themselves.
    spAtlas* Refuse(int pLine, const char* pFault)
    {
        DebugManager::ForcePrint("Skeletal atlas %s: line %i: %s.\n", mName.c_str(), pLine, pFault);
        return nullptr;
    }

    bool ReadLine(spAtlas& rAtlas, const std::vector<std::string>& pFields, int pLine)
    {
        if (pFields[0] == "page") return ReadPage(rAtlas, pFields, pLine);
        if (pFields[0] == "region") return ReadRegion(rAtlas, pFields, pLine);
        Refuse(pLine, "unknown line kind");
        return false;
    }

    bool ReadPage(spAtlas& rAtlas, const std::vector<std::string>& pFields, int pLine)
    {
        // The count includes the leading keyword. Checking it first makes the fixed indexes below
        // valid.
        if (pFields.size() != 6) { Refuse(pLine, "a page needs image, width, height, filter and repeat"); return false; }
        auto tPage = std::make_unique<spAtlasPage>();
        tPage->name = pFields[1];
        if (!ReadInteger(pFields[2], 1, cxLargestPixelValue, tPage->width)) { Refuse(pLine, "bad page width"); return false; }
        if (!ReadInteger(pFields[3], 1, cxLargestPixelValue, tPage->height)) { Refuse(pLine, "bad page height"); return false; }
        if (pFields[4] == "nearest") tPage->filter = spAtlasFilter::Nearest;
        else if (pFields[4] == "linear") tPage->filter = spAtlasFilter::Linear;
        else { Refuse(pLine, "bad page filter"); return false; }
        if (pFields[5] == "none") tPage->repeat = spAtlasRepeat::None;
        else if (pFields[5] == "x") tPage->repeat = spAtlasRepeat::X;
        else if (pFields[5] == "y") tPage->repeat = spAtlasRepeat::Y;
        else if (pFields[5] == "xy") tPage->repeat = spAtlasRepeat::XY;
        else { Refuse(pLine, "bad page repeat"); return false; }
        // Regions are checked against the declared size; texture coordinates use
        // the size of the image the engine gave, when it gave one.
        const int tDeclaredW = tPage->width;
        const int tDeclaredH = tPage->height;
        // The callback may replace width and height with those of the bitmap, which is why the
        // declared pair is saved before this call. With no bitmap it leaves the page as it is.
        _spAtlasPage_createTexture(tPage.get(), tPage->name.c_str());
        if (tPage->width <= 0 || tPage->height <= 0) {
            tPage->width = tDeclaredW;
            tPage->height = tDeclaredH;
        }
        mDeclaredWidth = tDeclaredW;
        mDeclaredHeight = tDeclaredH;
        rAtlas.pages.push_back(std::move(tPage));
        return true;
    }

    // Reads one region and adds it to the atlas after the last check has passed, so a refused
    // region never gets into the list.
    bool ReadRegion(spAtlas& rAtlas, const std::vector<std::string>& pFields, int pLine)
    {
        if (rAtlas.pages.empty()) { Refuse(pLine, "region before any page"); return false; }
        if (pFields.size() != 12) { Refuse(pLine, "a region needs name, x, y, width, height, rotate, original size, offset and index"); return false; }
        auto tRegion = std::make_unique<spAtlasRegion>();
        tRegion->name = pFields[1];
        // This plain pointer stays valid when more pages are added, since the vector moves the
        // owning pointers and not the pages themselves.
        tRegion->page = rAtlas.pages.back().get();
        int tRotate = 0;
        if (!ReadInteger(pFields[2], 0, cxLargestPixelValue, tRegion->x)) { Refuse(pLine, "bad region x"); return false; }
        if (!ReadInteger(pFields[3], 0, cxLargestPixelValue, tRegion->y)) { Refuse(pLine, "bad region y"); return false; }
        if (!ReadInteger(pFields[4], 1, cxLargestPixelValue, tRegion->width)) { Refuse(pLine, "bad region width"); return false; }
        if (!ReadInteger(pFields[5], 1, cxLargestPixelValue, tRegion->height)) { Refuse(pLine, "bad region height"); return false; }
        if (!ReadInteger(pFields[6], 0, 1, tRotate)) { Refuse(pLine, "bad region rotate (0 or 1)"); return false; }
        tRegion->rotate = tRotate != 0;
        if (!ReadInteger(pFields[7], 1, cxLargestPixelValue, tRegion->originalWidth)) { Refuse(pLine, "bad region original width"); return false; }
        if (!ReadInteger(pFields[8], 1, cxLargestPixelValue, tRegion->originalHeight)) { Refuse(pLine, "bad region original height"); return false; }
        if (!ReadInteger(pFields[9], 0, cxLargestPixelValue, tRegion->offsetX)) { Refuse(pLine, "bad region offset x"); return false; }
        if (!ReadInteger(pFields[10], 0, cxLargestPixelValue, tRegion->offsetY)) { Refuse(pLine, "bad region offset y"); return false; }
        if (!ReadInteger(pFields[11], -1, cxLargestPixelValue, tRegion->index)) { Refuse(pLine, "bad region index"); return false; }
        // Touching the edge is allowed: x 200 with width 56 fits a page 256 wide, while width 57
        // is refused.
        if (tRegion->x + tRegion->width > mDeclaredWidth || tRegion->y + tRegion->height > mDeclaredHeight) {
            Refuse(pLine, "region outside its page");
            return false;
        }
        // The offset and original size describe the upright picture, so the stored sides are
        // swapped for a rotated region. One stored 40 by 20 and rotated counts as 20 wide and 40
        // tall here.
        if (tRegion->offsetX + tRegion->PackedWidth() > tRegion->originalWidth ||
            tRegion->offsetY + tRegion->PackedHeight() > tRegion->originalHeight) {
            Refuse(pLine, "region larger than its original size");
            return false;
        }
        rAtlas.regions.push_back(std::move(tRegion));
        return true;
    }

    int mDeclaredWidth = 0;
    int mDeclaredHeight = 0;
};

} // namespace

// The text needs no terminator, as pLength bounds it. The caller owns the result and gives it back
// through spAtlas_dispose.
spAtlas* spAtlas_create(const char* pText, int pLength, const char* pName)
{
    AtlasReader tReader(pName);
    if (!pText || pLength < 0) {
        DebugManager::ForcePrint("Skeletal atlas %s: no text.\n", pName ? pName : "(unnamed)");
        return nullptr;
    }
    return tReader.Read(pText, pLength);
}

spAtlas* spAtlas_createFromFile(const char* pPath, void*)
{
    int tLength = 0;
    char* tBytes = _spUtil_readFile(pPath, &tLength);
    if (!tBytes) {
        DebugManager::ForcePrint("Skeletal atlas %s: cannot be read.\n", pPath ? pPath : "(no path)");
        return nullptr;
    }
    spAtlas* tAtlas = spAtlas_create(tBytes, tLength, pPath);
    // The reader works on its own copy of the text, so the block can go whether or not the atlas
    // was accepted. It came from malloc, hence free.
    free(tBytes);
    return tAtlas;
}

void spAtlas_dispose(spAtlas* pAtlas)
{
    delete pAtlas;
}

// Compares exact names in file order, so the earlier of two regions with the same name hides the
// later one. The atlas keeps ownership of the result.
spAtlasRegion* spAtlas_findRegion(const spAtlas* pAtlas, const char* pName)
{
    if (!pAtlas || !pName) return nullptr;
    for (const auto& tRegion : pAtlas->regions) {
        if (tRegion->name == pName) return tRegion.get();
    }
    return nullptr;
}
