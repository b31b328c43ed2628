// Named network connections, updated once per logic tick, and the link to the
// companion tool "Quillon" on this machine. The sockets are inert, so a connection
// made here is dropped again on the next update. Held in the global record.
#pragma once
#include "core/net/KestrelPacket.h"

class BirchLinkedList;

class NetworkManager
{
public:
    NetworkManager();
    ~NetworkManager();

    static NetworkManager* Fetch();

    void AttemptConnection(const char* pName, const char* pAddress, int pPort);
    bool IsConnectedTo(const char* pName) const;
    void SendPacketTo(const char* pName, KestrelPacket pPacket);
    void FlagQuillon() { mQuillonRequested = true; }
    void Update();
    void UpdatePaused(bool) {}

private:
    BirchLinkedList* mSocketList;
    bool mQuillonRequested = false;
};
