// Network manager: the socket list and the companion-tool request.
#include "core/net/NetworkManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/net/KestrelSocket.h"

namespace {
// Keeps sockets in a list by name and serves requests for the companion tool. FlagQuillon only
// raises a flag; the next Update makes the attempt and then walks the list, updating each socket
// and dropping those that are not open. The list owns its sockets through the deleter passed with
// each one.
constexpr const char* cxQuillonName = "Quillon";
constexpr const char* cxQuillonAddress = "127.0.0.1";
constexpr int cxQuillonPort = 6012;
} // namespace

NetworkManager::NetworkManager() : mSocketList(new BirchLinkedList(true))
{
}

NetworkManager::~NetworkManager()
{
    delete mSocketList;
    KestrelSocket::TakeDownNetwork();
}

NetworkManager* NetworkManager::Fetch()
{
    return Global::Shared()->gNetworkManager;
}

void NetworkManager::AttemptConnection(const char* pName, const char* pAddress, int pPort)
{
    if (!pName) return;
    KestrelSocket* tSocket = new KestrelSocket();
    tSocket->StartSocket();
    tSocket->ConnectTo(pAddress, pPort);
    // When the list refuses the entry, ownership stays here and the socket has to be deleted.
    if (!mSocketList->AddElement(pName, tSocket, KestrelSocket::DeleteThis)) delete tSocket;
}

// Tests for an entry in the list, not for an open socket.
bool NetworkManager::IsConnectedTo(const char* pName) const
{
    return pName && mSocketList->GetElementByName(pName) != nullptr;
}

void NetworkManager::SendPacketTo(const char* pName, KestrelPacket pPacket)
{
    if (!pName) return;
    if (KestrelSocket* rSocket = static_cast<KestrelSocket*>(mSocketList->GetElementByName(pName))) {
        rSocket->SendData(pPacket);
    }
}

void NetworkManager::Update()
{
    if (mQuillonRequested) {
        // Cleared before the attempt, so one request makes at most one attempt.
        mQuillonRequested = false;
        if (!IsConnectedTo(cxQuillonName)) AttemptConnection(cxQuillonName, cxQuillonAddress, cxQuillonPort);
    }

    // Walk with the persistent cursor: a removal leaves it on the entry before, so
    // the next step reaches the entry that followed the dropped socket.
    for (auto* rSocket = static_cast<KestrelSocket*>(mSocketList->SetToHeadAndReturn()); rSocket;
         rSocket = static_cast<KestrelSocket*>(mSocketList->IncrementAndGetRandomPointerEntry())) {
        rSocket->Update();
        if (!rSocket->IsSocketOpen()) mSocketList->RemoveRandomPointerEntry();
    }
}
