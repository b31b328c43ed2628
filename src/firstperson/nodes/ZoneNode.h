// A movement node of the first-person view: a named point of the map with the view
// directions that can be taken there (facings), the node ahead in each, and the
// automatic transitions that carry the player on through it.
#pragma once
#include "core/math/KestrelColor.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class BirchLinkedList;
struct NodeAutoTransition;
struct NodeFacing;

class ZoneNode
{
public:
    // The node file stores both counts in one byte.
    static constexpr int cxMaxFacings = 255;
    static constexpr int cxMaxTransitions = 255;
    // ... and a name's length in one byte; longer names are cut when written.
    static constexpr int cxMaxNameLength = 255;
    // Map coordinates are 16-bit: a node read from a file is held within them, so that
    // its position stays a whole number of map units the view can convert.
    static constexpr float cxCoordinateLimit = 32768.0f;

    ZoneNode();
    ~ZoneNode();
    ZoneNode(const ZoneNode&) = delete;
    ZoneNode& operator=(const ZoneNode&) = delete;
    static void DeleteThis(void* pNode);

    uint32_t GetNodeID() const { return mNodeID; }
    const char* GetName() const { return mName; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetZ() const { return mZ; }
    const KestrelColor& GetColor() const { return mColor; }
    void SetUniqueID(uint32_t pID) { mNodeID = pID; }
    // Null is ignored.
    void SetName(const char* pName);
    void SetPosition(float pX, float pY, float pZ);

    // --- Facings; a facing's slot is its place in the list ---
    int GetFacingsTotal() const;
    NodeFacing* GetFacing(int pSlot) const;
    int GetSlotOfFacing(const NodeFacing* pFacing) const;
    // Null when the node already holds the most facings a node file can store.
    NodeFacing* AddFacing(float pPitch, float pRoll, float pYaw);
    void SetFacingDirection(int pSlot, float pPitch, float pRoll, float pYaw);
    void SetFacingConnection(int pSlot, uint32_t pNodeID);
    // Also removes the transitions that lead where the facing led.
    void RemoveFacing(int pSlot);
    // The first facing within 1 degree of the angle (no wrap-around at 0/360).
    NodeFacing* GetFacingByAngle(float pAngle) const;
    // The facing nearest the angle around the circle; ties keep the lower slot.
    NodeFacing* GetNearestFacingByAngle(float pAngle) const;
    NodeFacing* GetFacingByDestination(uint32_t pNodeID) const;

    // --- Automatic transitions ---
    int GetAutoTransitionsTotal() const;
    NodeAutoTransition* GetAutoTransition(int pSlot) const;
    // Null for id 0, even when a transition holds 0.
    NodeAutoTransition* GetAutoTransitionFrom(uint32_t pNodeID) const;
    // False for a 0 id, a destination no facing leads to, or a full node.
    bool AddAutoTransition(uint32_t pFromID, uint32_t pToID);
    void RemoveAutoTransition(int pSlot);
    void RemoveIllegalAutoTransitions();
    // Every transition of a node shares one teleport flag.
    void ToggleTeleportCase();

    void ActivateColorMixer() const;
    void ActivateReverseColorMixer() const;

    // --- Node file records (ZoneNodeFile.cpp) ---
    // Appends this node's record to the bytes.
    void AppendRecord(std::vector<uint8_t>& rBytes) const;
    // Writes one record in one piece; null handle: nothing.
    void WriteToFile(FILE* pFile) const;
    // Replaces name, id, position, facings and transitions with the next record.
    // False on a null handle or a bad or short record.
    bool ReadFromFile(FILE* pFile);

    // Brings an angle into [0, 360); a value that is not finite becomes 0.
    static float NormaliseAngle(float pAngle);

private:
    void ClearRecords();

    char* mName = nullptr;
    uint32_t mNodeID = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    KestrelColor mColor;
    BirchLinkedList* mFacings = nullptr;
    BirchLinkedList* mTransitions = nullptr;
};
