// The skeletal layer's skeleton-file reader. Every field is checked before use;
// the first fault refuses the whole file with a message naming file and field.
#include "platform/skeletal/SkeletalSkeletonJson.h"

#include "core/base/DebugManager.h"
#include "platform/skeletal/SkeletalAtlas.h"
#include "platform/skeletal/SkeletalCallbacks.h"
#include "platform/skeletal/SkeletalJsonValue.h"
#include "platform/skeletal/SkeletalSkeletonData.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Bounds that keep every later sum and product of setup values finite.
constexpr double cxLargestCoordinate = 1.0e6;
// Also bounds the y of curve handles, which may lie well outside 0..1.
constexpr double cxLargestScale = 1.0e4;
constexpr double cxLargestAngle = 1.0e6;
constexpr double cxLargestTime = 1.0e5;
// Mesh vertex indices are stored in 16 bits.
constexpr int cxLargestMeshVertices = 65535;
// Applies to each list by itself, such as one timeline's frames or one vertex's influences, not to
// the total in the file.
constexpr int cxLargestCount = 100000;

using Json = SkeletalJsonValue;

// Turns one parsed document into spSkeletonData. Read runs the sections in a fixed order, because
// each one resolves names against what the earlier ones stored: slots look up bones, attachments
// look up slots, and animations look up all three. The small helpers fetch and check single
// members; whichever method meets a fault reports it through Refuse and returns false or null, and
// callers pass that straight up without reporting again. Members nobody asks for by name are
// ignored.
class SkeletonReader
{
public:
    SkeletonReader(spSkeletonJson& rJson, const char* pName) : mJson(rJson), mName(pName ? pName : "(unnamed)") {}

    // Expects a length that is not negative, since it is cast to size_t;
    // spSkeletonJson_readSkeletonData checks that first. The caller owns the result and ends it
    // with spSkeletonData_dispose.
    spSkeletonData* Read(const char* pText, int pLength)
    {
        std::string tParseError;
        std::unique_ptr<Json> tRoot = Json::Parse(pText, static_cast<size_t>(pLength), tParseError);
        if (!tRoot) return Refuse("document", tParseError.c_str());
        if (!tRoot->IsObject()) return Refuse("document", "not an object");
        auto tData = std::make_unique<spSkeletonData>();
        // The data stays in the unique_ptr until every section has passed, so an early return
        // frees the half-filled skeleton and the caller never sees it.
        if (!ReadBones(*tRoot, *tData)) return nullptr;
        if (!ReadSlots(*tRoot, *tData)) return nullptr;
        if (!ReadAttachments(*tRoot, *tData)) return nullptr;
        if (!ReadAnimations(*tRoot, *tData)) return nullptr;
        // Cleared only on success, so a fault from an earlier read does not linger beside good
        // data.
        mJson.error.clear();
        return tData.release();
    }

private:
    // Held by reference because faults are written into its error; the reader must not outlive it.
    spSkeletonJson& mJson;
    std::string mName;

    // Builds a message such as "hero.json: bones[2].parent: no earlier bone of that name", stores
    // it for the caller and prints it. The null result lets methods that return pointers hand it
    // on directly; those that return bool must follow the call with their own return false.
    std::nullptr_t Refuse(const std::string& pField, const char* pFault)
    {
        mJson.error = mName + ": " + pField + ": " + pFault;
        DebugManager::ForcePrint("Skeletal skeleton %s.\n", mJson.error.c_str());
        return nullptr;
    }

    // A member that must be of the kind, or absent when pOptional.
    const Json* Member(const Json& pObject, const char* pName, Json::Kind pKind, const std::string& pField, bool pOptional, bool& rOk)
    {
        // Null comes back both for an absent optional member and for a fault, so callers must test
        // rOk before they read anything into a null result.
        rOk = true;
        const Json* tValue = pObject.Find(pName);
        if (!tValue) {
            if (!pOptional) { Refuse(pField + "." + pName, "missing"); rOk = false; }
            return nullptr;
        }
        // A JSON null is a kind of its own, so "x": null is refused here and does not count as
        // absent.
        if (tValue->GetKind() != pKind) {
            Refuse(pField + "." + pName, (std::string("not ") + Json::KindName(pKind)).c_str());
            rOk = false;
            return nullptr;
        }
        return tValue;
    }

    // Reads an optional number by default, with limits of -pBound and pBound. An absent member
    // yields pDefault, which is not checked against the bound; a present one must pass
    // CheckedNumber.
    bool Number(const Json& pObject, const char* pName, float pDefault, double pBound, const std::string& pField, float& rOut, bool pOptional = true)
    {
        bool tOk = true;
        const Json* tValue = Member(pObject, pName, Json::Kind::Number, pField, pOptional, tOk);
        if (!tOk) return false;
        rOut = pDefault;
        if (!tValue) return true;
        return CheckedNumber(*tValue, -pBound, pBound, pField + "." + pName, rOut);
    }

    bool CheckedNumber(const Json& pValue, double pLowest, double pHighest, const std::string& pField, float& rOut)
    {
        if (!pValue.IsNumber()) { Refuse(pField, "not a number"); return false; }
        const double tNumber = pValue.GetNumber();
        // The range is tested in double, before the value is narrowed to float. A NaN would slip
        // through both comparisons, so the finite test is needed as well.
        if (!std::isfinite(tNumber) || tNumber < pLowest || tNumber > pHighest) { Refuse(pField, "number out of range"); return false; }
        rOut = static_cast<float>(tNumber);
        return true;
    }

    // For indices: 3 and 3.0 both pass, 3.5 does not. The range test comes before the cast,
    // because casting a double that does not fit an int is undefined.
    bool CheckedInteger(const Json& pValue, int pLowest, int pHighest, const std::string& pField, int& rOut)
    {
        if (!pValue.IsNumber()) { Refuse(pField, "not a number"); return false; }
        const double tNumber = pValue.GetNumber();
        if (std::floor(tNumber) != tNumber || tNumber < pLowest || tNumber > pHighest) { Refuse(pField, "not a whole number in range"); return false; }
        rOut = static_cast<int>(tNumber);
        return true;
    }

    // Leaves rOut untouched when an optional name is absent, so callers put the default in first,
    // as with "normal" for inherit and blend. An empty string in the file is always refused, which
    // keeps empty free to mean "no name" in the data.
    bool Name(const Json& pObject, const char* pName, const std::string& pField, std::string& rOut, bool pOptional = false)
    {
        bool tOk = true;
        const Json* tValue = pObject.Find(pName);
        // Optional names may also be written as null. This must come before Member, which would
        // refuse null as not being a string.
        if (pOptional && tValue && tValue->IsNull()) return true;
        tValue = Member(pObject, pName, Json::Kind::String, pField, pOptional, tOk);
        if (!tOk) return false;
        if (tValue) {
            if (tValue->GetString().empty()) { Refuse(pField + "." + pName, "empty name"); return false; }
            rOut = tValue->GetString();
        }
        return true;
    }

    // For a required list, rOk being true means the result is not null, so ReadBones and ReadMesh
    // use it without a further test. An optional list can be null with rOk true.
    const Json* List(const Json& pObject, const char* pName, const std::string& pField, bool pOptional, bool& rOk)
    {
        const Json* tList = Member(pObject, pName, Json::Kind::Array, pField, pOptional, rOk);
        if (tList && tList->Items().size() > static_cast<size_t>(cxLargestCount)) {
            Refuse(pField + "." + pName, "too many entries");
            rOk = false;
            return nullptr;
        }
        return tList;
    }

    // Forms the indexed part of a field path. Calls can be nested: "attachments[2].weights" with 5
    // gives "attachments[2].weights[5]", and that with 0 gives "attachments[2].weights[5][0]".
    static std::string At(const char* pList, size_t pIndex)
    {
        return std::string(pList) + "[" + std::to_string(pIndex) + "]";
    }

    // Fills rData.bones in file order, so a bone's index equals its place in the vector. Slots,
    // influences and timelines all store that index, so the order must not change afterwards.
    bool ReadBones(const Json& pRoot, spSkeletonData& rData)
    {
        bool tOk = true;
        const Json* tBones = List(pRoot, "bones", "document", false, tOk);
        if (!tOk) return false;
        if (tBones->Items().empty()) { Refuse("bones", "no bones"); return false; }
        for (size_t i = 0; i < tBones->Items().size(); i++) {
            const Json& tEntry = *tBones->Items()[i];
            const std::string tField = At("bones", i);
            if (!tEntry.IsObject()) { Refuse(tField, "not an object"); return false; }
            spBoneData tBone;
            tBone.index = static_cast<int>(i);
            if (!Name(tEntry, "name", tField, tBone.name)) return false;
            // The bone is not in rData yet, so a hit can only be an earlier one with the same
            // name. Names must be unique because parents, slots and timelines refer to bones by
            // name.
            if (spSkeletonData_findBoneIndex(&rData, tBone.name.c_str()) >= 0) { Refuse(tField + ".name", "bone named twice"); return false; }
            std::string tParent;
            if (!Name(tEntry, "parent", tField, tParent, true)) return false;
            if (!tParent.empty()) {
                // Parents come first, so world transforms can be made in list order.
                tBone.parentIndex = spSkeletonData_findBoneIndex(&rData, tParent.c_str());
                // Only earlier bones are in rData at this point, so a bone naming itself or a
                // later one fails here too. That rules out cycles without a separate check.
                if (tBone.parentIndex < 0) { Refuse(tField + ".parent", "no earlier bone of that name"); return false; }
            } else if (i > 0) {
                // Bone 0 always ends up as the root: it may leave its parent out, and if it names
                // one, the search in the still empty list fails. Every later bone therefore leads
                // back to it.
                Refuse(tField + ".parent", "missing (only the first bone is the root)");
                return false;
            }
            if (!Number(tEntry, "length", 0.0f, cxLargestCoordinate, tField, tBone.length)) return false;
            if (!Number(tEntry, "x", 0.0f, cxLargestCoordinate, tField, tBone.x)) return false;
            if (!Number(tEntry, "y", 0.0f, cxLargestCoordinate, tField, tBone.y)) return false;
            if (!Number(tEntry, "rotation", 0.0f, cxLargestAngle, tField, tBone.rotation)) return false;
            if (!Number(tEntry, "scaleX", 1.0f, cxLargestScale, tField, tBone.scaleX)) return false;
            if (!Number(tEntry, "scaleY", 1.0f, cxLargestScale, tField, tBone.scaleY)) return false;
            if (!Number(tEntry, "shearX", 0.0f, cxLargestAngle, tField, tBone.shearX)) return false;
            if (!Number(tEntry, "shearY", 0.0f, cxLargestAngle, tField, tBone.shearY)) return false;
            std::string tInherit = "normal";
            if (!Name(tEntry, "inherit", tField, tInherit, true)) return false;
            if (tInherit == "normal") tBone.inherit = spInherit::Normal;
            else if (tInherit == "onlyTranslation") tBone.inherit = spInherit::OnlyTranslation;
            else if (tInherit == "noRotation") tBone.inherit = spInherit::NoRotation;
            else if (tInherit == "noScale") tBone.inherit = spInherit::NoScale;
            else { Refuse(tField + ".inherit", "unknown inheritance"); return false; }
            rData.bones.push_back(tBone);
        }
        return true;
    }

    // The list is optional, and a skeleton without slots is valid. Bones must be read already,
    // since each slot's bone name is turned into an index here.
    bool ReadSlots(const Json& pRoot, spSkeletonData& rData)
    {
        bool tOk = true;
        const Json* tSlots = List(pRoot, "slots", "document", true, tOk);
        if (!tOk) return false;
        if (!tSlots) return true;
        for (size_t i = 0; i < tSlots->Items().size(); i++) {
            const Json& tEntry = *tSlots->Items()[i];
            const std::string tField = At("slots", i);
            if (!tEntry.IsObject()) { Refuse(tField, "not an object"); return false; }
            spSlotData tSlot;
            tSlot.index = static_cast<int>(i);
            if (!Name(tEntry, "name", tField, tSlot.name)) return false;
            if (spSkeletonData_findSlotIndex(&rData, tSlot.name.c_str()) >= 0) { Refuse(tField + ".name", "slot named twice"); return false; }
            std::string tBone;
            if (!Name(tEntry, "bone", tField, tBone)) return false;
            tSlot.boneIndex = spSkeletonData_findBoneIndex(&rData, tBone.c_str());
            if (tSlot.boneIndex < 0) { Refuse(tField + ".bone", "unknown bone"); return false; }
            // Only the name is stored for now, as the attachments are read later. ReadAttachments
            // checks at its end that the name exists for this slot.
            if (!Name(tEntry, "attachment", tField, tSlot.attachmentName, true)) return false;
            std::string tBlend = "normal";
            if (!Name(tEntry, "blend", tField, tBlend, true)) return false;
            if (tBlend == "normal") tSlot.blendMode = SP_BLEND_MODE_NORMAL;
            else if (tBlend == "additive") tSlot.blendMode = SP_BLEND_MODE_ADDITIVE;
            else if (tBlend == "multiply") tSlot.blendMode = SP_BLEND_MODE_MULTIPLY;
            else if (tBlend == "screen") tSlot.blendMode = SP_BLEND_MODE_SCREEN;
            else { Refuse(tField + ".blend", "unknown blend mode"); return false; }
            rData.slots.push_back(tSlot);
        }
        return true;
    }

    bool ReadAttachments(const Json& pRoot, spSkeletonData& rData)
    {
        bool tOk = true;
        const Json* tList = List(pRoot, "attachments", "document", true, tOk);
        if (!tOk) return false;
        if (tList) {
            for (size_t i = 0; i < tList->Items().size(); i++) {
                if (!ReadAttachment(*tList->Items()[i], At("attachments", i), rData)) return false;
            }
        }
        // Setup attachments must exist: a slot naming a missing one is a broken file.
        for (const spSlotData& tSlot : rData.slots) {
            // Runs even when the file has no attachments list, so a slot that names an attachment
            // in such a file is still refused.
            if (!tSlot.attachmentName.empty() && !spSkeletonData_findAttachment(&rData, tSlot.index, tSlot.attachmentName)) {
                Refuse(At("slots", static_cast<size_t>(tSlot.index)) + ".attachment", "no such attachment for this slot");
                return false;
            }
        }
        return true;
    }

    bool ReadAttachment(const Json& pEntry, const std::string& pField, spSkeletonData& rData)
    {
        if (!pEntry.IsObject()) { Refuse(pField, "not an object"); return false; }
        std::string tSlotName, tName, tType, tRegionName;
        if (!Name(pEntry, "slot", pField, tSlotName)) return false;
        const int tSlotIndex = spSkeletonData_findSlotIndex(&rData, tSlotName.c_str());
        if (tSlotIndex < 0) { Refuse(pField + ".slot", "unknown slot"); return false; }
        if (!Name(pEntry, "name", pField, tName)) return false;
        // Names need to be unique within one slot only; two slots may each have an attachment
        // called "hand". Look-ups therefore always take the slot index along with the name.
        if (spSkeletonData_findAttachment(&rData, tSlotIndex, tName)) { Refuse(pField + ".name", "attachment named twice for its slot"); return false; }
        if (!Name(pEntry, "type", pField, tType)) return false;
        // The region defaults to the attachment's own name. An explicit "region" lets several
        // attachments share one picture.
        tRegionName = tName;
        if (!Name(pEntry, "region", pField, tRegionName, true)) return false;
        // The attachment keeps this pointer, and the region belongs to the atlas, so the atlas
        // must outlive the skeleton data.
        spAtlasRegion* tRegion = spAtlas_findRegion(mJson.atlas, tRegionName.c_str());
        if (!tRegion) { Refuse(pField + ".region", "no atlas region of that name"); return false; }

        std::unique_ptr<spAttachment> tAttachment;
        if (tType == "region") {
            auto tMade = std::make_unique<spRegionAttachment>();
            if (!ReadRegion(pEntry, pField, *tRegion, *tMade)) return false;
            tAttachment = std::move(tMade);
        } else if (tType == "mesh") {
            auto tMade = std::make_unique<spMeshAttachment>();
            if (!ReadMesh(pEntry, pField, rData, *tRegion, *tMade)) return false;
            tAttachment = std::move(tMade);
        } else {
            Refuse(pField + ".type", "unknown attachment type");
            return false;
        }
        // The shared fields are filled in here for both types; ReadRegion and ReadMesh set only
        // the type and their own geometry.
        tAttachment->name = tName;
        tAttachment->slotIndex = tSlotIndex;
        tAttachment->region = tRegion;
        rData.attachments.push_back(std::move(tAttachment));
        return true;
    }

    // Works out the four corners once, in the bone's frame, with the attachment's own scale,
    // rotation and position already applied. Posing then needs only the bone's world matrix.
    // Changing x, rotation or scaleX afterwards has no effect on the offsets.
    bool ReadRegion(const Json& pEntry, const std::string& pField, const spAtlasRegion& pRegion, spRegionAttachment& rOut)
    {
        rOut.type = spAttachmentType::Region;
        if (!Number(pEntry, "x", 0.0f, cxLargestCoordinate, pField, rOut.x)) return false;
        if (!Number(pEntry, "y", 0.0f, cxLargestCoordinate, pField, rOut.y)) return false;
        if (!Number(pEntry, "rotation", 0.0f, cxLargestAngle, pField, rOut.rotation)) return false;
        if (!Number(pEntry, "scaleX", 1.0f, cxLargestScale, pField, rOut.scaleX)) return false;
        if (!Number(pEntry, "scaleY", 1.0f, cxLargestScale, pField, rOut.scaleY)) return false;
        // Without a width the picture keeps its original size, which makes the region scale below
        // 1.
        if (!Number(pEntry, "width", static_cast<float>(pRegion.originalWidth), cxLargestCoordinate, pField, rOut.width)) return false;
        if (!Number(pEntry, "height", static_cast<float>(pRegion.originalHeight), cxLargestCoordinate, pField, rOut.height)) return false;

        // The quad covers the picture's cut part inside its original rectangle,
        // which is centred on the attachment's position.
        const float tRegionScaleX = rOut.width / static_cast<float>(pRegion.originalWidth);
        const float tRegionScaleY = rOut.height / static_cast<float>(pRegion.originalHeight);
        // Take width 100, an original width of 50, offsetX 5, a packed width of 30 and scaleX 1.
        // The region scale is 2, so left is -50 + 10 = -40 and right is -40 + 60 = 20. The trimmed
        // margins thus stay empty and the picture does not shift.
        const float tLeft = (-rOut.width / 2.0f + pRegion.offsetX * tRegionScaleX) * rOut.scaleX;
        const float tBottom = (-rOut.height / 2.0f + pRegion.offsetY * tRegionScaleY) * rOut.scaleY;
        const float tRight = tLeft + pRegion.PackedWidth() * tRegionScaleX * rOut.scaleX;
        const float tTop = tBottom + pRegion.PackedHeight() * tRegionScaleY * rOut.scaleY;
        const double tRadians = rOut.rotation * M_PI / 180.0;
        const float tCos = static_cast<float>(cos(tRadians));
        const float tSin = static_cast<float>(sin(tRadians));
        // Bottom left, top left, top right, bottom right. The texture coordinates below follow the
        // same order, so the two must change together.
        const float tCorners[8] = {tLeft, tBottom, tLeft, tTop, tRight, tTop, tRight, tBottom};
        for (int i = 0; i < 4; i++) {
            const float tX = tCorners[i * 2];
            const float tY = tCorners[i * 2 + 1];
            // Scale is already in the corners, then comes the turn, then the move. With x 5, y 0
            // and rotation 90, the corner (10, 0) lands on (5, 10).
            rOut.offset[i * 2] = rOut.x + tX * tCos - tY * tSin;
            rOut.offset[i * 2 + 1] = rOut.y + tX * tSin + tY * tCos;
        }
        // Page v grows downwards. A turned region's picture top runs down its right side.
        const float tU = pRegion.u, tV = pRegion.v, tU2 = pRegion.u2, tV2 = pRegion.v2;
        if (pRegion.rotate) {
            // The top left corner takes (u2, v) and the top right (u2, v2), so the picture's top
            // edge follows the page region's right side downwards.
            const float tUVs[8] = {tU, tV, tU2, tV, tU2, tV2, tU, tV2};
            for (int i = 0; i < 8; i++) rOut.uvs[i] = tUVs[i];
        } else {
            const float tUVs[8] = {tU, tV2, tU, tV, tU2, tV, tU2, tV2};
            for (int i = 0; i < 8; i++) rOut.uvs[i] = tUVs[i];
        }
        return true;
    }

    // Reads uvs first, because their count fixes the vertex count that triangles, vertices and
    // weights are all checked against. Fills either vertices or influences with influenceStart,
    // never both; IsWeighted later tells the two apart by whether influenceStart is empty.
    bool ReadMesh(const Json& pEntry, const std::string& pField, const spSkeletonData& pData, const spAtlasRegion& pRegion, spMeshAttachment& rOut)
    {
        rOut.type = spAttachmentType::Mesh;
        bool tOk = true;
        const Json* tUVs = List(pEntry, "uvs", pField, false, tOk);
        if (!tOk) return false;
        const size_t tUVCount = tUVs->Items().size();
        if (tUVCount == 0 || tUVCount % 2 != 0) { Refuse(pField + ".uvs", "needs u, v pairs"); return false; }
        if (tUVCount / 2 > static_cast<size_t>(cxLargestMeshVertices)) { Refuse(pField + ".uvs", "too many vertices"); return false; }
        rOut.vertexCount = static_cast<int>(tUVCount / 2);
        rOut.worldVerticesLength = rOut.vertexCount * 2;
        rOut.regionUVs.resize(tUVCount);
        for (size_t i = 0; i < tUVCount; i++) {
            if (!CheckedNumber(*tUVs->Items()[i], 0.0, 1.0, At((pField + ".uvs").c_str(), i), rOut.regionUVs[i])) return false;
        }
        rOut.uvs.resize(tUVCount);
        // The span of the region on the page. The file's 0..1 coordinates are stretched over it.
        const float tWidth = pRegion.u2 - pRegion.u;
        const float tHeight = pRegion.v2 - pRegion.v;
        for (int i = 0; i < rOut.vertexCount; i++) {
            const float tS = rOut.regionUVs[i * 2];
            const float tT = rOut.regionUVs[i * 2 + 1];
            if (pRegion.rotate) {
                // The same quarter turn as for regions: the picture's v runs backwards along the
                // page's u, and its u runs along the page's v. With u 0.25, u2 0.75 and a picture
                // v of 0.2, the page u is 0.25 + 0.8 * 0.5 = 0.65.
                rOut.uvs[i * 2] = pRegion.u + (1.0f - tT) * tWidth;
                rOut.uvs[i * 2 + 1] = pRegion.v + tS * tHeight;
            } else {
                rOut.uvs[i * 2] = pRegion.u + tS * tWidth;
                rOut.uvs[i * 2 + 1] = pRegion.v + tT * tHeight;
            }
        }

        const Json* tTriangles = List(pEntry, "triangles", pField, false, tOk);
        if (!tOk) return false;
        if (tTriangles->Items().empty() || tTriangles->Items().size() % 3 != 0) { Refuse(pField + ".triangles", "needs whole triangles"); return false; }
        for (size_t i = 0; i < tTriangles->Items().size(); i++) {
            int tIndex = 0;
            // With at most 65535 vertices the highest index is 65534, so the cast to unsigned
            // short loses nothing.
            if (!CheckedInteger(*tTriangles->Items()[i], 0, rOut.vertexCount - 1, At((pField + ".triangles").c_str(), i), tIndex)) return false;
            rOut.triangles.push_back(static_cast<unsigned short>(tIndex));
        }

        const Json* tVertices = pEntry.Find("vertices");
        const Json* tWeights = pEntry.Find("weights");
        // Equal results mean that both are present or both are absent, and either case is refused.
        // Past this line exactly one of the pointers is set.
        if ((tVertices != nullptr) == (tWeights != nullptr)) { Refuse(pField, "needs either vertices or weights"); return false; }
        if (tVertices) {
            if (!tVertices->IsArray()) { Refuse(pField + ".vertices", "not an array"); return false; }
            // Two coordinates per vertex, like the uvs, so the two counts must match exactly.
            if (tVertices->Items().size() != tUVCount) { Refuse(pField + ".vertices", "count differs from uvs"); return false; }
            rOut.vertices.resize(tUVCount);
            for (size_t i = 0; i < tUVCount; i++) {
                if (!CheckedNumber(*tVertices->Items()[i], -cxLargestCoordinate, cxLargestCoordinate, At((pField + ".vertices").c_str(), i), rOut.vertices[i])) return false;
            }
            return true;
        }
        if (!tWeights->IsArray()) { Refuse(pField + ".weights", "not an array"); return false; }
        // Here there is one entry per vertex, not per coordinate: 8 uv numbers call for 4 weight
        // lists.
        if (tWeights->Items().size() != static_cast<size_t>(rOut.vertexCount)) { Refuse(pField + ".weights", "count differs from uvs"); return false; }
        for (size_t i = 0; i < tWeights->Items().size(); i++) {
            const Json& tVertex = *tWeights->Items()[i];
            const std::string tVertexField = At((pField + ".weights").c_str(), i);
            if (!tVertex.IsArray() || tVertex.Items().empty() || tVertex.Items().size() > static_cast<size_t>(cxLargestCount)) {
                Refuse(tVertexField, "needs a list of [bone, x, y, weight]");
                return false;
            }
            // Stored before the vertex's influences are added, so it marks where they begin.
            // Vertices with 2, 1 and 3 influences give the starts 0, 2, 3 and, with the closing
            // entry after the loop, 6.
            rOut.influenceStart.push_back(static_cast<int>(rOut.influences.size()));
            for (size_t j = 0; j < tVertex.Items().size(); j++) {
                const Json& tPull = *tVertex.Items()[j];
                const std::string tPullField = At(tVertexField.c_str(), j);
                if (!tPull.IsArray() || tPull.Items().size() != 4) { Refuse(tPullField, "needs [bone, x, y, weight]"); return false; }
                spVertexInfluence tInfluence;
                // Influences refer to bones by index in file order, unlike slots and timelines,
                // which use names. The range check matters because posing indexes the bone vector
                // without one.
                if (!CheckedInteger(*tPull.Items()[0], 0, static_cast<int>(pData.bones.size()) - 1, tPullField + "[0]", tInfluence.boneIndex)) return false;
                if (!CheckedNumber(*tPull.Items()[1], -cxLargestCoordinate, cxLargestCoordinate, tPullField + "[1]", tInfluence.x)) return false;
                if (!CheckedNumber(*tPull.Items()[2], -cxLargestCoordinate, cxLargestCoordinate, tPullField + "[2]", tInfluence.y)) return false;
                if (!CheckedNumber(*tPull.Items()[3], 0.0, 1.0, tPullField + "[3]", tInfluence.weight)) return false;
                rOut.influences.push_back(tInfluence);
            }
        }
        // The closing entry ends the last vertex's range. Without it
        // spVertexAttachment_computeWorldVertices would read past the end of the list.
        rOut.influenceStart.push_back(static_cast<int>(rOut.influences.size()));
        return true;
    }

    // An absent curve leaves rOut as it came, and a fresh spCurve is linear. The curve belongs to
    // the span from this frame to the next.
    bool ReadCurve(const Json& pFrame, const std::string& pField, spCurve& rOut)
    {
        const Json* tCurve = pFrame.Find("curve");
        if (!tCurve) return true;
        if (tCurve->IsString()) {
            if (tCurve->GetString() == "linear") rOut.kind = spCurveKind::Linear;
            else if (tCurve->GetString() == "stepped") rOut.kind = spCurveKind::Stepped;
            else { Refuse(pField + ".curve", "unknown curve"); return false; }
            return true;
        }
        if (!tCurve->IsArray() || tCurve->Items().size() != 4) { Refuse(pField + ".curve", "needs \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]"); return false; }
        rOut.kind = spCurveKind::Bezier;
        // The handles' x stay within the span so the curve's time runs one way.
        if (!CheckedNumber(*tCurve->Items()[0], 0.0, 1.0, pField + ".curve[0]", rOut.cx1)) return false;
        // The handles' y may leave 0..1, which lets a value overshoot its target. With handles (0,
        // 2) and (1, 2), halfway through the span spCurve_apply gives 0.75 + 0.75 + 0.125 = 1.625.
        if (!CheckedNumber(*tCurve->Items()[1], -cxLargestScale, cxLargestScale, pField + ".curve[1]", rOut.cy1)) return false;
        if (!CheckedNumber(*tCurve->Items()[2], 0.0, 1.0, pField + ".curve[2]", rOut.cx2)) return false;
        if (!CheckedNumber(*tCurve->Items()[3], -cxLargestScale, cxLargestScale, pField + ".curve[3]", rOut.cy2)) return false;
        return true;
    }

    // Frames of one timeline: time, the named values, curve. Adds the timeline
    // and widens the animation's duration.
    bool ReadFrames(const Json& pFrames, const std::string& pField, spTimelineKind pKind, int pTarget, spAnimation& rAnimation)
    {
        // At least one frame is required, since times.back() is read after the loop.
        if (!pFrames.IsArray() || pFrames.Items().empty()) { Refuse(pField, "needs a list of frames"); return false; }
        if (pFrames.Items().size() > static_cast<size_t>(cxLargestCount)) { Refuse(pField, "too many frames"); return false; }
        spTimeline tTimeline;
        tTimeline.kind = pKind;
        tTimeline.targetIndex = pTarget;
        for (size_t i = 0; i < pFrames.Items().size(); i++) {
            const Json& tFrame = *pFrames.Items()[i];
            const std::string tField = At(pField.c_str(), i);
            if (!tFrame.IsObject()) { Refuse(tField, "not an object"); return false; }
            float tTime = 0.0f;
            bool tOk = true;
            // A frame without a time counts as time 0. That suits the first frame; after a frame
            // at 0.5 it is refused as going backwards.
            const Json* tTimeValue = Member(tFrame, "time", Json::Kind::Number, tField, true, tOk);
            if (!tOk) return false;
            if (tTimeValue && !CheckedNumber(*tTimeValue, 0.0, cxLargestTime, tField + ".time", tTime)) return false;
            // Equal times are allowed, so two frames may share a moment to make a jump.
            if (!tTimeline.times.empty() && tTime < tTimeline.times.back()) { Refuse(tField + ".time", "earlier than the frame before"); return false; }
            tTimeline.times.push_back(tTime);
            spCurve tCurve;
            if (!ReadCurve(tFrame, tField, tCurve)) return false;
            tTimeline.curves.push_back(tCurve);
            float tA = 0.0f, tB = 0.0f;
            // Each frame adds one time and one curve, plus one value for rotate or two for the
            // other bone kinds, so frame i of a translate timeline has its values at 2 * i and 2 *
            // i + 1. Attachment timelines leave values empty and add one name per frame. Any new
            // kind must keep these lists in step.
            switch (pKind) {
            case spTimelineKind::Rotate:
                if (!Number(tFrame, "angle", 0.0f, cxLargestAngle, tField, tA)) return false;
                tTimeline.values.push_back(tA);
                break;
            case spTimelineKind::Translate:
                if (!Number(tFrame, "x", 0.0f, cxLargestCoordinate, tField, tA)) return false;
                if (!Number(tFrame, "y", 0.0f, cxLargestCoordinate, tField, tB)) return false;
                tTimeline.values.push_back(tA);
                tTimeline.values.push_back(tB);
                break;
            case spTimelineKind::Scale:
                // A missing scale defaults to 1, where the other kinds use 0, so a frame that
                // gives only x leaves y unscaled.
                if (!Number(tFrame, "x", 1.0f, cxLargestScale, tField, tA)) return false;
                if (!Number(tFrame, "y", 1.0f, cxLargestScale, tField, tB)) return false;
                tTimeline.values.push_back(tA);
                tTimeline.values.push_back(tB);
                break;
            case spTimelineKind::Shear:
                if (!Number(tFrame, "x", 0.0f, cxLargestAngle, tField, tA)) return false;
                if (!Number(tFrame, "y", 0.0f, cxLargestAngle, tField, tB)) return false;
                tTimeline.values.push_back(tA);
                tTimeline.values.push_back(tB);
                break;
            case spTimelineKind::Attachment: {
                std::string tName;
                // An absent or null name stays empty and keys "no attachment"; an empty string in
                // the file is a fault.
                if (!Name(tFrame, "name", tField, tName, true)) return false;
                tTimeline.attachmentNames.push_back(tName);
                break;
            }
            }
        }
        // Times never decrease, so the last one is the timeline's greatest. The animation ends up
        // as long as its longest timeline.
        if (tTimeline.times.back() > rAnimation.duration) rAnimation.duration = tTimeline.times.back();
        rAnimation.timelines.push_back(std::move(tTimeline));
        return true;
    }

    // Animations sit in an object keyed by name, so this walks Names and Items side by side where
    // the other sections walk arrays. Bone and slot names become indices here, and each animation
    // joins rData only once all its timelines have passed.
    bool ReadAnimations(const Json& pRoot, spSkeletonData& rData)
    {
        bool tOk = true;
        const Json* tAnimations = Member(pRoot, "animations", Json::Kind::Object, "document", true, tOk);
        if (!tOk) return false;
        if (!tAnimations) return true;
        // Shared by all animations, bones and slots in the file, so only the first unsupported
        // timeline is printed and later ones are skipped silently.
        bool tSkipNoted = false;
        for (size_t i = 0; i < tAnimations->Items().size(); i++) {
            const std::string& tName = tAnimations->Names()[i];
            const std::string tField = "animations." + tName;
            const Json& tEntry = *tAnimations->Items()[i];
            if (!tEntry.IsObject()) { Refuse(tField, "not an object"); return false; }
            if (tName.empty()) { Refuse(tField, "empty name"); return false; }
            // Walking the object by index shows repeated member names, which Find would hide by
            // returning the first.
            if (spSkeletonData_findAnimation(&rData, tName.c_str())) { Refuse(tField, "animation named twice"); return false; }
            auto tAnimation = std::make_unique<spAnimation>();
            tAnimation->name = tName;

            const Json* tBones = Member(tEntry, "bones", Json::Kind::Object, tField, true, tOk);
            if (!tOk) return false;
            // The null test sits in the loop condition because an animation may have no "bones"
            // member; the loop then does not run.
            for (size_t b = 0; tBones && b < tBones->Items().size(); b++) {
                const std::string tBoneField = tField + ".bones." + tBones->Names()[b];
                const int tBone = spSkeletonData_findBoneIndex(&rData, tBones->Names()[b].c_str());
                if (tBone < 0) { Refuse(tBoneField, "unknown bone"); return false; }
                const Json& tKinds = *tBones->Items()[b];
                if (!tKinds.IsObject()) { Refuse(tBoneField, "not an object"); return false; }
                for (size_t k = 0; k < tKinds.Items().size(); k++) {
                    const std::string& tKindName = tKinds.Names()[k];
                    // Left unset on purpose: each branch below either assigns it or moves on to
                    // the next member before it is used.
                    spTimelineKind tKind;
                    if (tKindName == "rotate") tKind = spTimelineKind::Rotate;
                    else if (tKindName == "translate") tKind = spTimelineKind::Translate;
                    else if (tKindName == "scale") tKind = spTimelineKind::Scale;
                    else if (tKindName == "shear") tKind = spTimelineKind::Shear;
                    else {
                        // Other timeline kinds are not animated here; the file is still usable.
                        if (!tSkipNoted) DebugManager::ForcePrint("Skeletal skeleton %s: %s.%s: timeline kind not supported, skipped.\n", mName.c_str(), tBoneField.c_str(), tKindName.c_str());
                        tSkipNoted = true;
                        continue;
                    }
                    if (!ReadFrames(*tKinds.Items()[k], tBoneField + "." + tKindName, tKind, tBone, *tAnimation)) return false;
                }
            }

            const Json* tSlots = Member(tEntry, "slots", Json::Kind::Object, tField, true, tOk);
            if (!tOk) return false;
            for (size_t s = 0; tSlots && s < tSlots->Items().size(); s++) {
                const std::string tSlotField = tField + ".slots." + tSlots->Names()[s];
                const int tSlot = spSkeletonData_findSlotIndex(&rData, tSlots->Names()[s].c_str());
                if (tSlot < 0) { Refuse(tSlotField, "unknown slot"); return false; }
                const Json& tKinds = *tSlots->Items()[s];
                if (!tKinds.IsObject()) { Refuse(tSlotField, "not an object"); return false; }
                for (size_t k = 0; k < tKinds.Items().size(); k++) {
                    if (tKinds.Names()[k] != "attachment") {
                        if (!tSkipNoted) DebugManager::ForcePrint("Skeletal skeleton %s: %s.%s: timeline kind not supported, skipped.\n", mName.c_str(), tSlotField.c_str(), tKinds.Names()[k].c_str());
                        tSkipNoted = true;
                        continue;
                    }
                    const std::string tFramesField = tSlotField + ".attachment";
                    if (!ReadFrames(*tKinds.Items()[k], tFramesField, spTimelineKind::Attachment, tSlot, *tAnimation)) return false;
                    // Keyed attachments must exist, so applying never meets a missing one.
                    const spTimeline& tTimeline = tAnimation->timelines.back();
                    // ReadFrames has just added this timeline, so back() is the right one, and the
                    // reference holds because nothing is added while the names are checked. An
                    // empty name means the slot shows nothing and needs no look-up.
                    for (size_t f = 0; f < tTimeline.attachmentNames.size(); f++) {
                        const std::string& tKeyed = tTimeline.attachmentNames[f];
                        if (!tKeyed.empty() && !spSkeletonData_findAttachment(&rData, tSlot, tKeyed)) {
                            Refuse(At(tFramesField.c_str(), f) + ".name", "no such attachment for this slot");
                            return false;
                        }
                    }
                }
            }
            rData.animations.push_back(std::move(tAnimation));
        }
        return true;
    }
};

} // namespace

// Keeps the atlas pointer for later reads, which search it for every attachment's region. Free the
// result with spSkeletonJson_dispose.
spSkeletonJson* spSkeletonJson_create(spAtlas* pAtlas)
{
    auto* tJson = new spSkeletonJson();
    tJson->atlas = pAtlas;
    return tJson;
}

void spSkeletonJson_dispose(spSkeletonJson* pJson)
{
    delete pJson;
}

// Gives the skeleton data, or null with the reason in pJson->error; a null pJson gives null with
// no message. pName serves only to label messages. One spSkeletonJson can read several files in
// turn, and its error then describes the latest read.
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* pJson, const char* pText, int pLength, const char* pName)
{
    if (!pJson) return nullptr;
    SkeletonReader tReader(*pJson, pName);
    // Length 0 is let through and left to the parser; only a missing buffer or a negative length
    // stops here.
    if (!pText || pLength < 0) {
        pJson->error = std::string(pName ? pName : "(unnamed)") + ": document: no text";
        DebugManager::ForcePrint("Skeletal skeleton %s.\n", pJson->error.c_str());
        return nullptr;
    }
    return tReader.Read(pText, pLength);
}

// Loads the bytes and hands them to spSkeletonJson_readSkeletonData with the path as the name, so
// messages start with the path.
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* pJson, const char* pPath)
{
    if (!pJson) return nullptr;
    int tLength = 0;
    char* tBytes = _spUtil_readFile(pPath, &tLength);
    if (!tBytes) {
        pJson->error = std::string(pPath ? pPath : "(no path)") + ": cannot be read";
        DebugManager::ForcePrint("Skeletal skeleton %s.\n", pJson->error.c_str());
        return nullptr;
    }
    spSkeletonData* tData = spSkeletonJson_readSkeletonData(pJson, tBytes, tLength, pPath);
    // Freed whether or not the read succeeded. The skeleton data holds its own strings and
    // numbers, so nothing in it points into these bytes.
    free(tBytes);
    return tData;
}
