// Service 12, authentication (4-byte frames): the login of the online client. The server makes a
// service key S in the group of the committed key pair and hands out S's public half in a key
// block signed with the pair's private half (message 1, answered by 2). A login (3) carries the
// client's session key under S and, under the session key, the user name, password and
// community data, checked against the configured accounts; with challenges on, the server first
// sends 16 random bytes under the session key (4) and waits for the confirmation (5), unless the
// community data already carries a secret of an earlier challenge (kind 6). The reply (6) holds
// both certificates signed by S and, under the session key, the account's private key and the
// session key's echo. Scripted faults change one step of it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "AuthCertificate.h"
#include "ElGamal.h"
#include "LobbyServer.h"

namespace VHLobby {

class AuthenticationService : public LobbyService
{
public:
    enum class Fault
    {
        None,
        // A reply without the second-generation certificate.
        NoCertificate2,
        // Certificates whose signature does not verify.
        BadSignature,
        // The key block signed by a key that is not the pair's.
        ReplacedKeyBlock,
        // The challenge, then a refusal of the confirmed login.
        ChallengeThenRefuse,
    };

    // An account's key pair, made in the pair's group at its first login after a start.
    struct AccountKey
    {
        QORAPI::ElGamal mKey;
        QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> mPrivateKey;
        QORAPI::ConstSmartPtr<QORAPI::ByteBuffer> mPublicKey;
    };

    // The accounts the logins are checked against (shared with the database proxy).
    explicit AuthenticationService(std::shared_ptr<AccountStore> store = nullptr);

    const char* Name() const override { return "authentication"; }
    void OnMessage(const Bytes&, std::vector<Bytes>&) override {}
    void OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                       std::vector<Bytes>& replies) override;
    bool OnDatagram(const Bytes&, Bytes&) override { return false; }

    // The committed pair's private half (its key file) and the service key S (a key file, so that
    // every server of the service has the same one; empty: one made in the pair's group); false
    // when one cannot be read.
    bool LoadPairKey(const std::string& path, const std::string& servicePath, std::string& error);
    // An account of the configuration (kept as the store holds it when it has the name).
    void AddAccount(const std::string& name, const std::string& password,
                    const std::string& community, uint16_t trust);
    const std::shared_ptr<AccountStore>& Store() const { return mStore; }
    // The service key S, whose public half the key block carries (null half before the keys
    // are loaded).
    const QORAPI::ElGamal& ServiceKey() const { return mServiceKey; }
    void SetChallenges(bool on) { mChallenges = on; }
    void SetFault(Fault fault) { mFault = fault; }
    static bool ParseFault(const std::string& text, Fault& fault);
    // Peer data of a server of the service: a key of its own in the pair's group and both
    // certificates signed by S with the given trust level (null before the keys are loaded).
    QORAPI::SmartPtr<QORAPI::AuthPeerData>
    MakeServerPeerData(int32_t userId, const std::string& name, uint16_t trust) const;

    // Seconds the certificates are valid.
    static constexpr int32_t kLifetimeSeconds = 3600;

private:
    struct Login;

    Bytes KeyBlock() const;
    // Both generations of a certificate for the key, signed by S.
    void Certificates(int32_t userId, const QORAPI::ConstSmartPtr<QORAPI::ByteBuffer>& publicKey,
                      const std::string& name, uint16_t trust, Bytes& first, Bytes& second) const;
    // Header, body and the signature of the key over both.
    Bytes Signed(uint16_t type, const Bytes& body, const QORAPI::ElGamal& key) const;
    void Refuse(int16_t status, std::vector<Bytes>& replies) const;
    void Reply(Login& login, std::vector<Bytes>& replies);

    QORAPI::ElGamal mPair;
    QORAPI::ElGamal mServiceKey;
    QORAPI::ElGamal mStrangerKey;
    std::shared_ptr<AccountStore> mStore;
    std::map<std::string, AccountKey> mKeys;
    std::set<Bytes> mIssuedSecrets;
    bool mChallenges = false;
    Fault mFault = Fault::None;
};

} // namespace VHLobby
