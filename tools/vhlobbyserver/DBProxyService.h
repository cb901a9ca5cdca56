// Service 14, the database proxy (4-byte frames). A connection may first run peer authentication:
// auth mode 1 (auth types 2 and 3) through the library's accepting side, auth mode 2 (auth type 1)
// through this server's own handshake, which grants a session id; the server keeps those sessions,
// so that a later connection may go on with a cached session at once, and answers a message of a
// session it does not know with the plain session-expired notice (u32 1, u32 15). Once a session
// encrypts, the messages of the connection are decrypted and the replies encrypted with it; a
// message that does not decrypt closes nothing and gets no answer.
//
// Requests: u8 5, u16 14, u16 message type, u16 sub-type, payload. Replies: the same header, s16
// status, u16 text length and text, u8 flags (0x80 on the last part), payload; the reply's payload
// is split over SetParts parts. Served: the version check (1004/1) against the versions and
// patches of the configuration; any other request is answered with QS_DBProxyServ_DBError.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AuthCertificate.h"
#include "AuthSession.h"
#include "LobbyServer.h"

namespace VHLobby {

class DBProxyService : public LobbyService
{
public:
    struct Patch
    {
        std::string mProduct;
        std::string mFromVersion;
        std::string mNewVersion;
        std::string mText;
    };

    // The server's own peer data (its certificate signed by the service key).
    explicit DBProxyService(const QORAPI::AuthPeerData* peerData) : mPeerData(peerData) {}

    const char* Name() const override { return "dbproxy"; }
    void OnMessage(const Bytes&, std::vector<Bytes>&) override {}
    void OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                       std::vector<Bytes>& replies) override;
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }

    // The latest version of a product, and a patch from one of its versions.
    void SetLatestVersion(const std::string& product, const std::string& version)
    {
        mLatest[product] = version;
    }
    void AddPatch(const Patch& patch) { mPatches.push_back(patch); }
    // Parts of every reply (at least 1).
    void SetParts(uint32_t parts) { mParts = parts == 0 ? 1 : parts; }

    static constexpr int16_t kDBError = -2800;
    static constexpr int16_t kOutOfDate = -2814;
    static constexpr int16_t kValidNotLatest = -2816;

private:
    struct Connection;

    void Handshake(Connection& connection, const Bytes& body, std::vector<Bytes>& replies);
    void OwnRequest(Connection& connection, QORAPI::ReadBuffer& reader,
                    std::vector<Bytes>& replies);
    void OwnChallenge2(Connection& connection, QORAPI::ReadBuffer& reader,
                       std::vector<Bytes>& replies);
    void Request(const Bytes& body, std::vector<Bytes>& replies) const;
    void VersionCheck(QORAPI::ReadBuffer& reader, uint16_t type, uint16_t subType,
                      std::vector<Bytes>& replies) const;
    void Reply(uint16_t type, uint16_t subType, int16_t status, const std::string& text,
               const Bytes& payload, std::vector<Bytes>& replies) const;

    QORAPI::ConstSmartPtr<QORAPI::AuthPeerData> mPeerData;
    std::map<uint16_t, QORAPI::SmartPtr<QORAPI::AuthSession>> mSessions;
    uint16_t mNextSessionId = 1;
    std::map<std::string, std::string> mLatest;
    std::vector<Patch> mPatches;
    uint32_t mParts = 1;
};

} // namespace VHLobby
