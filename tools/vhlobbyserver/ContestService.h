// Service 4 in small headers, contest calls (2-byte frames). A connection first runs peer
// authentication through the library's accepting side with primary certificates (types 2 and
// 3; encrypted with type 2);
// then a call (03 04 01, u32 user id, s16 call type, 16 zero bytes, the call data) is answered
// with 03 04 02, status 0 and the call data as is. A call before authentication is answered with
// kNotAuthenticated, a call whose user id is not the authenticated user's with kWrongUser, a call
// shorter than its head with kBadCall; the reply data of those is empty.
#pragma once

#include <cstdint>

#include "AuthCertificate.h"
#include "LobbyServer.h"

namespace VHLobby {

class ContestService : public LobbyService
{
public:
    static constexpr int16_t kNotAuthenticated = -3001;
    static constexpr int16_t kWrongUser = -3002;
    static constexpr int16_t kBadCall = -3003;

    // The server's own peer data (its certificate signed by the service key); null: no call
    // authenticates.
    explicit ContestService(const QORAPI::AuthPeerData* peerData) : mPeerData(peerData) {}

    const char* Name() const override { return "contest"; }
    int FieldSize() const override { return 2; }
    void OnMessage(const Bytes&, std::vector<Bytes>&) override {}
    void OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                       std::vector<Bytes>& replies) override;
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }

private:
    struct Connection;

    QORAPI::ConstSmartPtr<QORAPI::AuthPeerData> mPeerData;
};

} // namespace VHLobby
