// Both sides of peer authentication on any bytes of the other side: the first input byte picks the
// side (client after its request; server waiting for the request, or after a refused one), the
// rest is the received message. Nothing unverified completes a handshake: the client never makes
// a session from a message that is not its challenge 1 answered, and no request is accepted, since
// nothing in the input is signed by the verifier key.
#include "PeerAuthClient.h"
#include "PeerAuthServer.h"
#include "QORAuthFuzzSupport.h"
#include "../QORCrypt/QORCryptFuzzKeys.h"
#include "WriteBuffer.h"

using namespace QORAPI;
using namespace QORAuthFuzz;

namespace {

// Peer data under the committed pair: the pair's key in a key block signed by itself, no
// certificates of its own.
ConstSmartPtr<AuthPeerData> MakePeer()
{
    const ElGamal& key = QORCryptFuzz::TestKey();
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
    const ConstSmartPtr<ByteBuffer> bytes = block.ToByteBuffer();
    const ConstSmartPtr<AuthPubKeyBlock> keys(new AuthPubKeyBlock(bytes->data(), bytes->length()));
    return new AuthPeerData(nullptr, keys.get(), key, 0, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    static const ConstSmartPtr<AuthPeerData> peer = MakePeer();
    const uint8_t mode = data[0] % 3;
    const bool second = (data[0] & 0x80) != 0;
    ConstSmartPtr<ByteBuffer> reply;
    if (mode == 0) {
        PeerAuthClient client;
        client.mPreferSecondCertificate = second;
        client.Start(peer.get(), (data[0] & 0x40) != 0 ? AuthType_EncryptCached : AuthType_Encrypt,
                     4);
        const QORStatus status = client.HandleRecvMsg(data + 1, size - 1, reply);
        Check(status != QS_Success || reply);
        Check(!client.GetSession());
        return 0;
    }
    PeerAuthServer server;
    server.mPreferSecondCertificate = second;
    server.Start(peer.get(), 4);
    if (mode == 2) {
        PeerAuthClient client;
        const ConstSmartPtr<ByteBuffer> request = client.Start(peer.get(), AuthType_Encrypt, 4);
        server.HandleRecvMsg(request->data() + 4, request->length() - 4, reply);
    }
    Check(server.HandleRecvMsg(data + 1, size - 1, reply) != QS_Success);
    Check(!server.GetSession());
    return 0;
}
