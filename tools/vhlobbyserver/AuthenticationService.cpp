/*
 * Carries out the login exchange of each connection and signs the certificates it hands out.
 * LoadPairKey has to load the pair key first: until then OnPeerMessage answers nothing and
 * MakeServerPeerData returns null. OnPeerMessage reads a message, keeps what the connection has
 * reached in its Login, and on a login either refuses, sends a challenge or goes on to Reply,
 * which has Certificates and Signed build the proofs. The account keys and the issued secrets are
 * shared by the connections and live in memory, so a restart forgets them.
 */
#include "AuthenticationService.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

#include "Blowfish.h"
#include "Random.h"
#include "ReadBuffer.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace VHLobby {

namespace {

constexpr uint16_t kBlockId = 1;
constexpr int16_t kUserNotFound = -1506;
constexpr int16_t kBadPassword = -1507;
constexpr int16_t kBadCommunity = -1509;
// Must stay at 8 or more, because the first 8 bytes of a challenge become the secret for later
// logins.
constexpr size_t kChallengeLength = 16;

Bytes ToBytes(const WriteBuffer& out)
{
    return Bytes(out.data(), out.data() + out.length());
}

// A null buffer becomes empty bytes, so a block made from one has length 0.
Bytes ToBytes(const ConstSmartPtr<ByteBuffer>& buffer)
{
    return buffer ? Bytes(buffer->data(), buffer->data() + buffer->length()) : Bytes();
}

// Writes the five bytes that OnPeerMessage checks and skips at the start of incoming messages.
void Header(WriteBuffer& out, uint16_t type)
{
    out.AppendByte(5);
    out.AppendShort(12);
    out.AppendShort(type);
}

// The length goes out in 16 bits, so the bytes may number at most 65535.
void AppendBlock(WriteBuffer& out, const Bytes& bytes)
{
    out.AppendShort(static_cast<uint16_t>(bytes.size()));
    out.AppendBytes(bytes.data(), bytes.size());
}

} // namespace

// What one connection's login has reached.
struct AuthenticationService::Login
{
    // Takes its key from message 3; the challenge, its confirmation and the secrets of the reply
    // all use it.
    Blowfish mSession;
    // Set once the password and community have passed, to the name as the store holds it.
    std::string mUser;
    // True from the sending of a challenge until its confirmation is decrypted; a message 5 at any
    // other time is ignored.
    bool mAwaitingConfirm = false;
    Bytes mChallenge;
};

// An unknown word gives false and leaves fault as it was.
bool AuthenticationService::ParseFault(const std::string& text, Fault& fault)
{
    static const std::map<std::string, Fault> names = {
        {"none", Fault::None},
        {"no-certificate2", Fault::NoCertificate2},
        {"bad-signature", Fault::BadSignature},
        {"replaced-key-block", Fault::ReplacedKeyBlock},
        {"challenge-then-refuse", Fault::ChallengeThenRefuse},
    };
    const auto found = names.find(text);
    if (found == names.end())
        return false;
    fault = found->second;
    return true;
}

bool AuthenticationService::LoadPairKey(const std::string& path, const std::string& servicePath,
                                        std::string& error)
{
    // A file that cannot be opened gives empty bytes, which is why the results are tested for
    // being empty.
    const auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const Bytes bytes = read(path);
    // The pair comes first because the other two keys are made in its group.
    if (bytes.empty() || !mPair.SetPrivateKey(bytes.data(), static_cast<int>(bytes.size()))) {
        error = "cannot read the private key " + path;
        return false;
    }
    // Serves when no path is given, and is replaced below when there is one.
    ConstSmartPtr<ByteBuffer> service = mPair.MakeKeyInGroup();
    if (!servicePath.empty()) {
        const Bytes serviceBytes = read(servicePath);
        if (serviceBytes.empty()) {
            error = "cannot read the service key " + servicePath;
            return false;
        }
        service = new ByteBuffer(serviceBytes.data(), serviceBytes.size());
    }
    // Made whether or not a fault is set; KeyBlock signs with it under ReplacedKeyBlock.
    const ConstSmartPtr<ByteBuffer> stranger = mPair.MakeKeyInGroup();
    if (!service || !stranger ||
        !mServiceKey.SetPrivateKey(service->data(), static_cast<int>(service->length())) ||
        !mStrangerKey.SetPrivateKey(stranger->data(), static_cast<int>(stranger->length()))) {
        error = "cannot make the service key";
        return false;
    }
    return true;
}

// Without a store the service makes an empty one of its own, so mStore is not null after
// construction.
AuthenticationService::AuthenticationService(std::shared_ptr<AccountStore> store)
    : mStore(store ? std::move(store) : std::make_shared<AccountStore>())
{}

void AuthenticationService::AddAccount(const std::string& name, const std::string& password,
                                       const std::string& community, uint16_t trust)
{
    mStore->AddConfigured(name, password, community, trust);
}

// The signature covers the type, the two times and the body, and is appended without a length. The
// times are the moment of the call and 3600 seconds later.
Bytes AuthenticationService::Signed(uint16_t type, const Bytes& body, const ElGamal& key) const
{
    WriteBuffer out;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    out.AppendShort(type);
    out.AppendLong(static_cast<uint32_t>(now));
    out.AppendLong(static_cast<uint32_t>(now + kLifetimeSeconds));
    out.AppendBytes(body.data(), body.size());
    const ConstSmartPtr<ByteBuffer> signature =
        key.Sign(out.data(), static_cast<int>(out.length()));
    Bytes block = ToBytes(out);
    const Bytes tail = ToBytes(signature);
    block.insert(block.end(), tail.begin(), tail.end());
    // Flipping the lowest bit of the last byte spoils the signature and leaves the length alone.
    // Type 3, the key block, is spared so that the fault shows in the certificates and not already
    // in message 2.
    if (mFault == Fault::BadSignature && type != 3)
        block.back() ^= 0x01;
    return block;
}

// Both certificates state the same user id, public key and trust. The second also carries the name
// and wraps its identity part in a block with its own length.
void AuthenticationService::Certificates(int32_t userId, const ConstSmartPtr<ByteBuffer>& publicKey,
                                         const std::string& name, uint16_t trust, Bytes& first,
                                         Bytes& second) const
{
    WriteBuffer body;
    body.AppendLong(static_cast<uint32_t>(userId));
    body.AppendLong(1);
    body.AppendShort(trust);
    AppendBlock(body, ToBytes(publicKey));
    // Built apart from body2 because its length has to be known before it can be written there.
    WriteBuffer identity;
    identity.AppendLong(static_cast<uint32_t>(userId));
    AppendBlock(identity, ToBytes(publicKey));
    identity.AppendWString(std::wstring(name.begin(), name.end()), 2);
    identity.AppendByte(1);
    identity.AppendLong(1);
    identity.AppendShort(trust);
    WriteBuffer body2;
    body2.AppendShort(1);
    body2.AppendShort(0);
    AppendBlock(body2, ToBytes(identity));
    first = Signed(1, ToBytes(body), mServiceKey);
    second = Signed(2, ToBytes(body2), mServiceKey);
}

// Each call makes a new key, so two calls for one user id give different certificates. The blocks
// come from the same helpers as a client's, so the faults BadSignature and ReplacedKeyBlock show
// here as well.
SmartPtr<AuthPeerData> AuthenticationService::MakeServerPeerData(int32_t userId,
                                                                 const std::string& name,
                                                                 uint16_t trust) const
{
    if (!mPair.IsPrivate())
        return nullptr;
    const ConstSmartPtr<ByteBuffer> own = mPair.MakeKeyInGroup();
    ElGamal key;
    if (!own || !key.SetPrivateKey(own->data(), static_cast<int>(own->length())))
        return nullptr;
    Bytes first;
    Bytes second;
    Certificates(userId, key.GetRawPublicKey(), name, trust, first, second);
    const Bytes block = KeyBlock();
    const ConstSmartPtr<AuthCertificate> certificate(
        new AuthCertificate(first.data(), first.size()));
    const ConstSmartPtr<Auth2Certificate> certificate2(
        new Auth2Certificate(second.data(), second.size()));
    const ConstSmartPtr<AuthPubKeyBlock> keys(new AuthPubKeyBlock(block.data(), block.size()));
    return new AuthPeerData(certificate.get(), keys.get(), key, 0, certificate2.get());
}

// Built anew at each call, so its validity starts when it is asked for.
Bytes AuthenticationService::KeyBlock() const
{
    WriteBuffer body;
    body.AppendShort(kBlockId);
    body.AppendShort(1);
    AppendBlock(body, ToBytes(mServiceKey.GetRawPublicKey()));
    // The stranger's key is from the same group, so the replaced block has the normal form and
    // differs in who signed it.
    return Signed(3, ToBytes(body), mFault == Fault::ReplacedKeyBlock ? mStrangerKey : mPair);
}

// Uses the same message type as a successful reply: a status other than 0 marks the refusal, and
// the last zero stands where Reply writes its number of items.
void AuthenticationService::Refuse(int16_t status, std::vector<Bytes>& replies) const
{
    WriteBuffer out;
    Header(out, 6);
    out.AppendShort(static_cast<uint16_t>(status));
    out.AppendByte(0);
    out.AppendByte(0);
    replies.push_back(ToBytes(out));
}

// Finishes a login, either straight from message 3 or after a confirmed challenge. The caller must
// have set the user name and the session key before.
void AuthenticationService::Reply(Login& login, std::vector<Bytes>& replies)
{
    if (mFault == Fault::ChallengeThenRefuse) {
        Refuse(kBadPassword, replies);
        return;
    }
    // Looked up again because the store is shared, and the account may have gone while the
    // challenge was open.
    const AccountStore::Account* const stored = mStore->Find(login.mUser);
    if (stored == nullptr) {
        Refuse(kUserNotFound, replies);
        return;
    }
    // Creates an empty entry at the first login of the name; later logins find the key there and
    // get the same pair.
    AccountKey& account = mKeys[login.mUser];
    if (!account.mPrivateKey) {
        account.mPrivateKey = mPair.MakeKeyInGroup();
        if (!account.mPrivateKey ||
            !account.mKey.SetPrivateKey(account.mPrivateKey->data(),
                                        static_cast<int>(account.mPrivateKey->length()))) {
            // Without this the half-made entry would stay, with a private key set, and the next
            // login would skip making one.
            mKeys.erase(login.mUser);
            Refuse(-1500, replies);
            return;
        }
        account.mPublicKey = account.mKey.GetRawPublicKey();
    }
    Bytes certificate;
    Bytes certificate2;
    Certificates(stored->mUserId, account.mPublicKey, login.mUser, stored->mTrust, certificate,
                 certificate2);

    WriteBuffer out;
    Header(out, 6);
    out.AppendShort(0);
    out.AppendByte(0);
    const bool withSecond = mFault != Fault::NoCertificate2;
    // The number of items that follow: kinds 1, 6 and 7 make 3, and without kind 6 there are 2. It
    // has to change together with them.
    out.AppendByte(withSecond ? 3 : 2);
    out.AppendByte(1);
    AppendBlock(out, certificate);
    if (withSecond) {
        out.AppendByte(6);
        AppendBlock(out, certificate2);
    }
    WriteBuffer note;
    note.AppendShort(1);
    note.AppendLong(0);
    note.AppendWString(L"loopback", 2);
    out.AppendByte(7);
    AppendBlock(out, ToBytes(note));

    // Two items again, the private key as kind 2 and the session key as kind 4.
    WriteBuffer secrets;
    secrets.AppendByte(2);
    secrets.AppendByte(2);
    AppendBlock(secrets, ToBytes(account.mPrivateKey));
    const ByteString& key = login.mSession.GetKey();
    secrets.AppendByte(4);
    // The extra 2 counts the 16-bit zero written before the key: a key of 16 bytes gives a length
    // of 18.
    secrets.AppendShort(static_cast<uint16_t>(key.size() + 2));
    secrets.AppendShort(0);
    secrets.AppendBytes(key.data(), key.size());
    const ConstSmartPtr<ByteBuffer> sealed =
        login.mSession.Encrypt(secrets.data(), static_cast<int>(secrets.length()));
    // Wipes the private key and session key from this buffer, before the test below so that it
    // also happens when encryption failed.
    std::fill(secrets.data(), secrets.data() + secrets.length(), 0);
    if (!sealed)
        return;
    // Goes out without a length of its own: it is whatever remains of the message after the items.
    out.AppendBytes(sealed->data(), sealed->length());
    replies.push_back(ToBytes(out));
}

// Handles types 1, 3 and 5 and ignores others. A message cut short makes the reader throw, which
// ends in a refusal at the bottom instead of leaving this method.
void AuthenticationService::OnPeerMessage(const LobbyPeer& peer, const Bytes& body,
                                          std::vector<Bytes>& replies)
{
    const int32_t type = MessageType(body);
    // The size is tested before the bytes are looked at. A wrong header, or a pair key not yet
    // loaded, drops the message without a reply.
    if (body.size() < 5 || body[0] != 5 || body[1] != 12 || body[2] != 0 || !mPair.IsPrivate())
        return;
    // Made at the first well-formed message, so that message 5 finds the session key and challenge
    // left by message 3.
    if (!*peer.mState)
        *peer.mState = std::make_shared<Login>();
    Login& login = *static_cast<Login*>(peer.mState->get());
    ReadBuffer reader(body.data() + 5, body.size() - 5);
    try {
        if (type == 1) {
            WriteBuffer out;
            Header(out, 2);
            out.AppendShort(0);
            AppendBlock(out, KeyBlock());
            replies.push_back(ToBytes(out));
        } else if (type == 3) {
            reader.ReadShort();
            const uint16_t keyLength = static_cast<uint16_t>(reader.ReadShort());
            // The client sealed its session key to the service key, so the private half of that
            // key is needed here.
            const ConstSmartPtr<ByteBuffer> key =
                mServiceKey.Decrypt(reader.ReadBytes(keyLength), keyLength);
            const uint16_t bodyLength = static_cast<uint16_t>(reader.ReadShort());
            const uint8_t* const sealed = reader.ReadBytes(bodyLength);
            // An unreadable session key is refused before it is used to decrypt the body.
            if (!key || !login.mSession.SetKey(key->data(), static_cast<int>(key->length()))) {
                Refuse(-1500, replies);
                return;
            }
            const ConstSmartPtr<ByteBuffer> plain = login.mSession.Decrypt(sealed, bodyLength);
            if (!plain) {
                Refuse(-1500, replies);
                return;
            }
            ReadBuffer fields(*plain);
            // These values are not used, but they must be read to bring the reader to the user
            // name; the same goes for the new password further down.
            fields.ReadBytes(2);
            fields.ReadShort();
            fields.ReadLong();
            std::wstring user, password, newPassword;
            fields.ReadWString(user, 2);
            fields.ReadWString(password, 2);
            fields.ReadWString(newPassword, 2);
            // The community data: the names, then the entries; a known secret skips the
            // challenge.
            fields.ReadByte();
            const uint8_t communities = fields.ReadByte();
            // Held in the store's text form, so that they compare directly with the account's
            // community.
            std::set<std::string> names;
            for (uint8_t i = 0; i < communities; ++i) {
                std::wstring name;
                fields.ReadWString(name, 2);
                names.insert(AccountStore::Text(name));
            }
            bool knownSecret = false;
            const uint16_t entries = static_cast<uint16_t>(fields.ReadShort());
            for (uint16_t i = 0; i < entries; ++i) {
                const uint8_t kind = fields.ReadByte();
                const uint16_t length = static_cast<uint16_t>(fields.ReadShort());
                // Each entry gets a reader of its own length, so an entry of another kind is
                // skipped whole and a wrong count inside one cannot run into the next.
                ReadBuffer payload(fields.ReadBytes(length), length);
                if (kind != 6)
                    continue;
                const uint8_t count = payload.ReadByte();
                for (uint8_t s = 0; s < count; ++s) {
                    const uint8_t* const secret = payload.ReadBytes(8);
                    // One match is enough; the remaining secrets are still read.
                    knownSecret =
                        knownSecret || mIssuedSecrets.count(Bytes(secret, secret + 8)) != 0;
                }
            }
            // The checks run in the order name, password, community, and the first that fails
            // decides the status sent.
            const AccountStore::Account* const account = mStore->Find(AccountStore::Text(user));
            if (account == nullptr) {
                Refuse(kUserNotFound, replies);
                return;
            }
            if (!mStore->CheckPassword(*account, AccountStore::Text(password))) {
                Refuse(kBadPassword, replies);
                return;
            }
            // A client that names no community is not held to one; otherwise the account's own
            // must be among the names.
            if (!names.empty() && names.count(account->mCommunity) == 0) {
                Refuse(kBadCommunity, replies);
                return;
            }
            login.mUser = account->mName;
            // The fault forces a challenge even when challenges are off, but a known secret skips
            // it in both cases.
            if ((mChallenges || mFault == Fault::ChallengeThenRefuse) && !knownSecret) {
                Random random;
                login.mChallenge.assign(kChallengeLength, 0);
                random.nextBytes(login.mChallenge);
                const ConstSmartPtr<ByteBuffer> sealedChallenge = login.mSession.Encrypt(
                    login.mChallenge.data(), static_cast<int>(login.mChallenge.size()));
                WriteBuffer out;
                Header(out, 4);
                AppendBlock(out, ToBytes(sealedChallenge));
                replies.push_back(ToBytes(out));
                // The login pauses here: Reply runs when message 5 arrives on this connection.
                login.mAwaitingConfirm = true;
                return;
            }
            Reply(login, replies);
        } else if (type == 5 && login.mAwaitingConfirm) {
            const uint16_t length = static_cast<uint16_t>(reader.ReadShort());
            const ConstSmartPtr<ByteBuffer> plain =
                login.mSession.Decrypt(reader.ReadBytes(length), length);
            // Cleared before the answer is judged, so a wrong confirmation cannot be followed by
            // another try at the same challenge.
            login.mAwaitingConfirm = false;
            // The confirmation has to decrypt to exactly one byte of value 0.
            if (!plain || plain->length() != 1 || plain->data()[0] != 0) {
                Refuse(-1500, replies);
                return;
            }
            // The first 8 bytes of the challenge are the secret a later login may show.
            mIssuedSecrets.insert(Bytes(login.mChallenge.begin(), login.mChallenge.begin() + 8));
            // Runs after the secret is recorded, so the secret counts for later logins even if the
            // reply is a refusal.
            Reply(login, replies);
        }
    } catch (const ReadBufferException&) {
        Refuse(-1500, replies);
    }
}

} // namespace VHLobby
