// A room of the first-person view: a room-graph room that stands on a movement node.
// Its connections come from the node's facings (slot i is the i-th facing that leads
// anywhere), its arrival and departure words from the nodes' positions, and it draws
// itself as a square on the view's radar.
#pragma once
#include "roomgraph/rooms/MirefellRoom.h"

#include <cstdint>

class VisualLevel;
struct lua_State;

class VisualRoom : public MirefellRoom
{
public:
    static constexpr int cxTypeCode = 3001;
    // Room map units per node unit.
    static constexpr float cxNodeToMap = 0.3f;

    // Radar units per room map unit; the radar's zoom changes it, and every level
    // starts again from the start-up value when its rooms are placed.
    static float xDistanceScale;
    static constexpr float cxStartDistanceScale = 0.2f;

    VisualRoom();
    ~VisualRoom() override = default;

    bool IsOfType(int pCode) override;

    uint32_t GetAssociatedNodeID() const { return mNodeID; }
    uint32_t GetConnectionNodeID(int pSlot) const;
    bool IsRadarHighlighted() const { return mRadarHighlight; }
    void SetRadarHighlight(bool pFlag) { mRadarHighlight = pFlag; }
    // Places the room on the named node of the level under construction.
    void SetPositionByNode(const char* pName);
    // The angle of the ring the view stands this room's things on, laid the first time
    // the view stood here: the things keep their places in the room on every later visit.
    bool HasRingBase() const { return mHasRingBase; }
    float GetRingBase() const { return mRingBase; }
    void SetRingBase(float pAngle)
    {
        mRingBase = pAngle;
        mHasRingBase = true;
    }

    // Where a move from one node toward a neighbour really ends, through the chain
    // of automatic transitions; 0 when a node is missing.
    static uint32_t FollowIDTrail(uint32_t pFromID, uint32_t pToID, const VisualLevel* pLevel);
    // The neighbour of the from node through which the to node is reached in one
    // facing step; 0 when there is none.
    static uint32_t FindFirstID(uint32_t pFromID, uint32_t pToID, const VisualLevel* pLevel);
    // The word for going from node A to node B: "up", "down" or a compass point.
    static const char* GetDepartureWord(float pAX, float pAY, float pAZ, float pBX, float pBY, float pBZ);
    // The word for arriving at node A from node B: "below", "above" or "the north" ...
    static const char* GetArrivalWord(float pAX, float pAY, float pAZ, float pBX, float pBY, float pBZ);

    void BuildConnectivity(int pCount, MirefellRoom** pRooms) override;
    bool RecursivePather(MirefellRoom* pTarget, int pLength, const int* pMoves) override;
    void RespondToActorExit(Actor* pActor) override;
    void RespondToActorEntry(Actor* pActor, MirefellRoom* pRoomLeft) override;

    // --- Radar drawing (VisualRoomRender.cpp) ---
    void Render() override;
    void RenderBody() override;
    void RenderConnections() override;
    void RenderSpecialIcons() override;
    virtual void RenderEntities();

    static void HookToLuaState(lua_State* pLuaState);

private:
    uint32_t mNodeID = 0;
    uint32_t mConnectionNodeIDs[cxDirections] = {};
    bool mRadarHighlight = false;
    bool mHasRingBase = false;
    float mRingBase = 0.0f;
};
