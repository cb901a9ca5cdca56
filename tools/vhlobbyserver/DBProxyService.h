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
// patches of the configuration and, once SetAccounts gave it the account store, the account
// requests: creation (the service key's public half for 2/1, the session key under it in 4/1, the
// account request under the session key in 5/1), get (1002/6) and update (1002/4) of the account
// whose certificate authenticated the connection, the user id of a name (1002/16) and the two
// e-mail requests (1002/8 by name, 1002/14 by address), which are recorded in the state folder's
// file "mail" ("password <name>" or "account-info <address>", in hexadecimal) rather than sent.
// Any other request is answered with QS_DBProxyServ_DBError.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "AuthCertificate.h"
#include "AuthSession.h"
#include "ElGamal.h"
#include "LobbyServer.h"
#include "WriteBuffer.h"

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
    // A patch status report as a datagram (the message without a length field) is printed as
    // "vhlobbyserver dbproxy patch-status <payload in hexadecimal>"; nothing is answered.
    bool OnDatagram(const Bytes& datagram, Bytes& answer) override;

    // The latest version of a product, and a patch from one of its versions.
    void SetLatestVersion(const std::string& product, const std::string& version)
    {
        mLatest[product] = version;
    }
    void AddPatch(const Patch& patch) { mPatches.push_back(patch); }
    // A module the patch server serves: its number in the low half, its version in the high.
    void AddModule(uint16_t module, uint16_t version)
    {
        mModules.push_back(static_cast<uint32_t>(version) << 16 | module);
    }
    // Parts of every reply (at least 1).
    void SetParts(uint32_t parts) { mParts = parts == 0 ? 1 : parts; }
    // The accounts, and the service key whose public half account creation offers.
    void SetAccounts(std::shared_ptr<AccountStore> store, const QORAPI::ElGamal& serviceKey)
    {
        mStore = std::move(store);
        mServiceKey = serviceKey;
    }

    static constexpr int16_t kDBError = -2800;
    static constexpr int16_t kOutOfDate = -2814;
    static constexpr int16_t kValidNotLatest = -2816;
    static constexpr int16_t kUserExists = -2803;
    static constexpr int16_t kInvalidUserName = -2804;
    static constexpr int16_t kUserDoesNotExist = -2806;
    static constexpr int16_t kInvalidPassword = -2811;

private:
    struct Connection;

    void Handshake(Connection& connection, const Bytes& body, std::vector<Bytes>& replies);
    void OwnRequest(Connection& connection, QORAPI::ReadBuffer& reader,
                    std::vector<Bytes>& replies);
    void OwnChallenge2(Connection& connection, QORAPI::ReadBuffer& reader,
                       std::vector<Bytes>& replies);
    void Request(Connection& connection, const Bytes& body, std::vector<Bytes>& replies);
    void AccountRequest(Connection& connection, QORAPI::ReadBuffer& reader, uint16_t type,
                        uint16_t subType, std::vector<Bytes>& replies);
    void CreateAccount(Connection& connection, QORAPI::ReadBuffer& reader,
                       std::vector<Bytes>& replies);
    // Saves the store; the reply of a failure when it cannot.
    bool Save(uint16_t type, uint16_t subType, std::vector<Bytes>& replies) const;
    void RecordMail(const std::string& kind, const std::string& to) const;
    void VersionCheck(QORAPI::ReadBuffer& reader, uint16_t type, uint16_t subType,
                      std::vector<Bytes>& replies) const;
    void Reply(uint16_t type, uint16_t subType, int16_t status, const std::string& text,
               const Bytes& payload, std::vector<Bytes>& replies) const;
    // The patch server's tables (DBProxyPatchServer.cpp): the version list (1004/9), the patch
    // list (1004/17), the patch status report (1004/19, printed as a datagram's is) and the
    // module list (6); false for another request.
    bool PatchServerRequest(QORAPI::ReadBuffer& reader, uint16_t type, uint16_t subType,
                            std::vector<Bytes>& replies);
    // The administration edits (1004 with sub-types 3, 5, 7, 11, 13, 15 and 21): versions and
    // patches added, changed and removed in the tables the lists above read; false for another.
    bool PatchAdminRequest(QORAPI::ReadBuffer& reader, uint16_t subType,
                           std::vector<Bytes>& replies);
    // A patch record: with the head, the product, from-version, new version and a flag byte
    // before the text, the empty texts and numbers and the closing flag byte.
    static void AppendPatchRecord(QORAPI::WriteBuffer& out, const Patch& patch, bool withHead);

    QORAPI::ConstSmartPtr<QORAPI::AuthPeerData> mPeerData;
    struct Session
    {
        QORAPI::SmartPtr<QORAPI::AuthSession> mSession;
        int32_t mUserId = 0;
    };
    std::map<uint16_t, Session> mSessions;
    std::shared_ptr<AccountStore> mStore;
    QORAPI::ElGamal mServiceKey;
    uint16_t mNextSessionId = 1;
    std::map<std::string, std::string> mLatest;
    std::vector<Patch> mPatches;
    std::vector<uint32_t> mModules;
    uint32_t mParts = 1;
};

} // namespace VHLobby
