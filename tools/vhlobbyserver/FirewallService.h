// Service 3, firewall detection (2-byte frames). Message 1 (port, flag, wait time) connects back
// to the requesting peer's own address at the given port; message 3 (port) sends one datagram
// there from the service's datagram socket. Both answer with message 2: status 0 when the port
// was reached (-1 otherwise) and the peer's address as a host-order value. Nothing but the peer
// that asked is ever reached.
#pragma once

#include "LobbyServer.h"

namespace VHLobby {

class FirewallService : public LobbyService
{
public:
    const char* Name() const override { return "firewall"; }
    int FieldSize() const override { return 2; }
    void OnMessage(const Bytes&, std::vector<Bytes>&) override {}
    void OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                       std::vector<Bytes>& replies) override;
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }

    // How long a connection back may take.
    static constexpr uint32_t kConnectWaitMs = 2000;
};

} // namespace VHLobby
