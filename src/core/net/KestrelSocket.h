// A network connection. This build carries no socket layer: a socket never opens,
// sends nothing and receives nothing, so every operation below is inert.
#pragma once
#include "core/net/KestrelPacket.h"

class KestrelSocket;
typedef void (*PacketHandler)(KestrelSocket* pSocket, KestrelPacket pPacket);

class KestrelSocket
{
public:
    void StartSocket() {}
    void DisconnectSocket() {}
    void ForgetClient() {}
    void Update() {}
    void ClientUpdate() {}
    void ServerUpdate() {}
    void PrintError() {}

    void StartServerOn(int) {}
    void ConnectTo(const char*, int) {}
    void SetConnecteeName(const char*) {}
    void SetIdentifyTimer(int) {}
    void SetPacketHandler(PacketHandler) {}

    void SendData(KestrelPacket) {}
    void SendData(const char*) {}

    bool IsSocketOpen() const { return false; }
    int GetConnectionsTotal() const { return 0; }
    int GetSocketErrorCode() const { return -1; }

    static void TakeDownNetwork() {}
    static void HandlePacket(KestrelSocket*, KestrelPacket) {}
    // Deleter handed to the owning socket list.
    static void DeleteThis(void* pSocket);
    // A packet of the type with pLength bytes of pData as payload; the length is cut
    // to the payload's size and a null pData gives a zeroed payload.
    static KestrelPacket PrefabPacket(int pType, const void* pData, int pLength);
};
