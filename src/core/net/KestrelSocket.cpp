// Network sockets (inert) and the packet builder.
#include "core/net/KestrelSocket.h"

#include <cstring>

// Frees sockets for a list that holds untyped pointers, and packs raw bytes into fixed-size
// packets.
void KestrelSocket::DeleteThis(void* pSocket)
{
    delete static_cast<KestrelSocket*>(pSocket);
}

KestrelPacket KestrelSocket::PrefabPacket(int pType, const void* pData, int pLength)
{
    KestrelPacket tPacket;
    if (pLength < 0) pLength = 0;
    // 300 bytes are cut to 258, which gives a total length of 264.
    if (pLength > cxPacketPayloadLen) pLength = cxPacketPayloadLen;
    tPacket.mType = static_cast<uint16_t>(pType);
    tPacket.mTotalLength = pLength + 6;
    if (pData && pLength > 0) memcpy(tPacket.mPayload, pData, pLength);
    return tPacket;
}
