// The network manager stays inert: nothing it makes ever stays connected.
#include "core/net/KestrelSocket.h"
#include "core/net/NetworkManager.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// Whether a link was ever made can't be seen from outside, so only the state after each Update is
// checked.
TEST(NetworkManager, QuillonRequestConnectsAndDropsInOneUpdate)
{
    NetworkManager tNetwork;
    tNetwork.FlagQuillon();
    tNetwork.Update();
    EXPECT_FALSE(tNetwork.IsConnectedTo("Quillon"));
    // The flag was lowered: a second update makes nothing either.
    tNetwork.Update();
    EXPECT_FALSE(tNetwork.IsConnectedTo("Quillon"));
}

// Three entries put a first, a middle and a last one in the manager, so a removal that skips a
// neighbour while walking them would leave one connected.
TEST(NetworkManager, ConnectionsLastUntilTheNextUpdate)
{
    NetworkManager tNetwork;
    tNetwork.AttemptConnection("A", "127.0.0.1", 6012);
    tNetwork.AttemptConnection("B", "127.0.0.1", 6013);
    tNetwork.AttemptConnection("C", "127.0.0.1", 6014);
    EXPECT_TRUE(tNetwork.IsConnectedTo("B"));
    tNetwork.SendPacketTo("B", KestrelSocket::PrefabPacket(1, "x", 1));
    // Sending to a name that has no connection has to be harmless.
    tNetwork.SendPacketTo("Nobody", KestrelSocket::PrefabPacket(1, "x", 1));
    tNetwork.Update();
    EXPECT_FALSE(tNetwork.IsConnectedTo("A"));
    EXPECT_FALSE(tNetwork.IsConnectedTo("B"));
    EXPECT_FALSE(tNetwork.IsConnectedTo("C"));
    EXPECT_FALSE(tNetwork.IsConnectedTo(nullptr));
}

TEST(KestrelSocket, FixedAnswersAndPacketBuilding)
{
    KestrelSocket tSocket;
    tSocket.StartSocket();
    tSocket.ConnectTo("127.0.0.1", 6012);
    // Starting and connecting change nothing in the answers: the socket still reports closed, zero
    // connections and error code -1.
    EXPECT_FALSE(tSocket.IsSocketOpen());
    EXPECT_EQ(tSocket.GetConnectionsTotal(), 0);
    EXPECT_EQ(tSocket.GetSocketErrorCode(), -1);

    const char tData[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const KestrelPacket tPacket = KestrelSocket::PrefabPacket(7, tData, 10);
    EXPECT_EQ(tPacket.mType, 7);
    // The total counts 6 bytes on top of the payload: 10 + 6 = 16.
    EXPECT_EQ(tPacket.mTotalLength, 16);
    EXPECT_EQ(memcmp(tPacket.mPayload, tData, 10), 0);
    // The payload past the copied bytes is zero, not leftover memory.
    EXPECT_EQ(tPacket.mPayload[10], 0);

    // More than the payload holds is cut to it; a negative length copies nothing.
    char tLong[400];
    memset(tLong, 'a', sizeof(tLong));
    EXPECT_EQ(KestrelSocket::PrefabPacket(1, tLong, 400).mTotalLength, cxPacketPayloadLen + 6);
    EXPECT_EQ(KestrelSocket::PrefabPacket(1, tLong, -5).mTotalLength, 6);
    // A null source copies nothing even with a positive length, so the payload stays zeroed.
    EXPECT_EQ(KestrelSocket::PrefabPacket(1, nullptr, 4).mPayload[0], 0);
}

} // namespace
