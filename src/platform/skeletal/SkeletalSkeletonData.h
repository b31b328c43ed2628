// The skeletal layer's setup data, as read from a skeleton file: bones, slots in
// draw order, the attachments of the default skin and the animations. Shared by
// every skeleton made from it; it outlives them.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct spAtlasRegion;

// How much of its parent's transform a bone takes on.
enum class spInherit { Normal, OnlyTranslation, NoRotation, NoScale };

enum spBlendMode { SP_BLEND_MODE_NORMAL, SP_BLEND_MODE_ADDITIVE, SP_BLEND_MODE_MULTIPLY, SP_BLEND_MODE_SCREEN };

struct spBoneData
{
    std::string name;
    int index = 0;
    int parentIndex = -1; // always below index: parents come first
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
    spInherit inherit = spInherit::Normal;
};

struct spSlotData
{
    std::string name;
    int index = 0;
    int boneIndex = 0;
    std::string attachmentName; // empty: no attachment in the setup pose
    spBlendMode blendMode = SP_BLEND_MODE_NORMAL;
};

enum class spAttachmentType { Region, Mesh };

struct spAttachment
{
    virtual ~spAttachment() = default;
    std::string name;
    int slotIndex = 0;
    spAttachmentType type = spAttachmentType::Region;
    spAtlasRegion* region = nullptr; // owned by the atlas
};

struct spRegionAttachment : spAttachment
{
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    // Corners in the bone's frame (x, y pairs: bottom left, top left, top right,
    // bottom right) and their texture coordinates in the same order.
    float offset[8] = {};
    float uvs[8] = {};
};

// One bone's pull on a weighted vertex: the position in that bone's frame.
struct spVertexInfluence
{
    int boneIndex = 0;
    float x = 0.0f;
    float y = 0.0f;
    float weight = 0.0f;
};

struct spVertexAttachment : spAttachment
{
    // Plain vertices: x, y pairs in the slot's bone frame.
    std::vector<float> vertices;
    // Weighted vertices: influences of vertex i are
    // influences[influenceStart[i] .. influenceStart[i + 1]).
    std::vector<spVertexInfluence> influences;
    std::vector<int> influenceStart;
    int vertexCount = 0;
    int worldVerticesLength = 0; // 2 x vertexCount

    bool IsWeighted() const { return !influenceStart.empty(); }
};

struct spMeshAttachment : spVertexAttachment
{
    std::vector<float> regionUVs; // per vertex, within the picture (0..1, v down)
    std::vector<float> uvs;       // per vertex, on the page
    std::vector<unsigned short> triangles;
};

enum class spTimelineKind { Rotate, Translate, Scale, Shear, Attachment };
enum class spCurveKind { Linear, Stepped, Bezier };

// How a frame's value travels to the next frame's.
struct spCurve
{
    spCurveKind kind = spCurveKind::Linear;
    float cx1 = 0.0f;
    float cy1 = 0.0f;
    float cx2 = 1.0f;
    float cy2 = 1.0f;
};

struct spTimeline
{
    spTimelineKind kind = spTimelineKind::Rotate;
    int targetIndex = 0; // a bone, or for attachment timelines a slot
    std::vector<float> times; // never decreasing
    // Per frame: one value (rotate) or two (translate, scale, shear).
    std::vector<float> values;
    std::vector<spCurve> curves;
    // Attachment timelines: the name per frame, empty for none.
    std::vector<std::string> attachmentNames;
};

struct spAnimation
{
    std::string name;
    float duration = 0.0f;
    std::vector<spTimeline> timelines;
};

struct spSkeletonData
{
    std::vector<spBoneData> bones;
    std::vector<spSlotData> slots;
    std::vector<std::unique_ptr<spAttachment>> attachments; // the default skin
    std::vector<std::unique_ptr<spAnimation>> animations;
};

// Finders: null (or -1) for a missing name or data.
spAnimation* spSkeletonData_findAnimation(const spSkeletonData* pData, const char* pName);
int spSkeletonData_findBoneIndex(const spSkeletonData* pData, const char* pName);
int spSkeletonData_findSlotIndex(const spSkeletonData* pData, const char* pName);
// The default skin's attachment of that name for the slot, or null.
spAttachment* spSkeletonData_findAttachment(const spSkeletonData* pData, int pSlotIndex, const std::string& pName);
void spSkeletonData_dispose(spSkeletonData* pData);

// The value of a curve at fraction pPercent (0..1) of its span, itself 0..1.
float spCurve_apply(const spCurve& pCurve, float pPercent);
