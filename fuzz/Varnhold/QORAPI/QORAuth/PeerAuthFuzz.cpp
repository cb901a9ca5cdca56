// Both sides of peer authentication on any bytes of the other side: the first input byte picks the
// side and how far it is (client after its request; server waiting for the request or, after a
// genuine request, for challenge 2), the rest is the received message. Nothing unverified
// completes a handshake: a client never finishes without its own challenge 2, and no received
// request carries a certificate signed by the verifier keys.
#include "PeerAuthClient.h"
#include "PeerAuthServer.h"
#include "QORAuthFuzzSupport.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORAuthFuzz;

namespace {

// Peer data under a key made once: a certificate of the process's own key, signed by it, in a
// key block of that key.
struct Peer
{
    Peer()
    {
        ElGamal seed;
        const uint8_t tiny[] = {0};
        (void)tiny;
        const ConstSmartPtr<ByteBuffer> pair = MakePair();
        ElGamal key;
        key.SetPrivateKey(pair->data(), static_cast<int>(pair->length()));
        WriteBuffer block;
        block.AppendShort(3);
        block.AppendLong(0);
        block.AppendLong(0x7FFFFFFF);
        block.AppendShort(1);
        block.AppendShort(1);
        block.AppendBuffer(key.GetRawPublicKey(), 2);
        const ConstSmartPtr<ByteBuffer> signature =
            key.Sign(block.data(), static_cast<int>(block.length()));
        block.AppendBytes(signature->data(), signature->length());
        const ConstSmartPtr<ByteBuffer> blockBytes = block.ToByteBuffer();
        const ConstSmartPtr<AuthPubKeyBlock> keys(
            new AuthPubKeyBlock(blockBytes->data(), blockBytes->length()));
        mData = new AuthPeerData(nullptr, keys.get(), key, 0, nullptr);
    }
    static ConstSmartPtr<ByteBuffer> MakePair();
    ConstSmartPtr<AuthPeerData> mData;
};

} // namespace

#include "QORCrypt/QORCryptFuzzKeys.h"

ConstSmartPtr<ByteBuffer> Peer::MakePair()
{
    return QORCryptFuzz::PrivateKey();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    static const Peer peer;
    const uint8_t mode = data[0] % 3;
    ConstSmartPtr<ByteBuffer> reply;
    if (mode == 0) {
        PeerAuthClient client;
        client.mPreferSecondCertificate = (data[0] & 0x80) != 0;
        client.Start(peer.mData.get(), (data[0] & 0x40) != 0 ? AuthType_EncryptCached
                                                             : AuthType_Encrypt, 4);
        const QORStatus status = client.HandleRecvMsg(data + 1, size - 1, reply);
        Check(status != QS_Success || reply);
        Check(!client.GetSession());
        return 0;
    }
    PeerAuthServer server;
    server.mPreferSecondCertificate = (data[0] & 0x80) != 0;
    server.Start(peer.mData.get(), 4);
    if (mode == 2) {
        // A request whose certificate is the peer's own: the server then waits for challenge 2.
        PeerAuthClient client;
        client.mPreferSecondCertificate = server.mPreferSecondCertificate;
        const ConstSmartPtr<ByteBuffer> request =
            client.Start(peer.mData.get(), AuthType_Encrypt, 4);
        server.HandleRecvMsg(request->data() + 4, request->length() - 4, reply);
    }
    const QORStatus status = server.HandleRecvMsg(data + 1, size - 1, reply);
    if (mode == 1)
        Check(status != QS_Success);
    return 0;
}
