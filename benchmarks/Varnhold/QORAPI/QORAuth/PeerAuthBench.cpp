// Session encryption runs once per lobby message: 100-byte messages through a session's transform
// both ways (types 1 and 2) beside the bare Blowfish message mode of the same bytes, and one whole
// handshake of both sides in one process beside the ElGamal operations it contains.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AuthSession.h"
#include "PeerAuthClient.h"
#include "PeerAuthServer.h"
#include "WriteBuffer.h"

using namespace QORAPI;

namespace {

const uint8_t kKey[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

ConstSmartPtr<ByteBuffer> Message100()
{
    std::vector<uint8_t> body(100);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i * 7);
    WriteBuffer out(4, true);
    out.AppendBytes(body.data(), body.size());
    return out.ToByteBuffer();
}

void SessionRoundTrip(benchmark::State& state, AuthType type)
{
    const Blowfish key(kKey, 8);
    SmartPtr<AuthSession> sender(new AuthSession(type, 7, key, 4));
    SmartPtr<AuthSession> receiver(new AuthSession(type, 7, key, 4));
    CryptTransform send(sender.get());
    CryptTransform recv(receiver.get());
    const ConstSmartPtr<ByteBuffer> plain = Message100();
    for (auto _ : state) {
        ConstSmartPtr<ByteBuffer> message = plain;
        send.Send(message);
        ConstSmartPtr<ByteBuffer> received =
            new ByteBuffer(message->data() + 4, message->length() - 4);
        if (recv.Recv(received) != QS_Success)
            std::abort();
        benchmark::DoNotOptimize(received);
    }
}

void BM_CryptTransformCached100(benchmark::State& state)
{
    SessionRoundTrip(state, AuthType_EncryptCached);
}
BENCHMARK(BM_CryptTransformCached100);

void BM_CryptTransformEncrypt100(benchmark::State& state)
{
    SessionRoundTrip(state, AuthType_Encrypt);
}
BENCHMARK(BM_CryptTransformEncrypt100);

// The baseline: the same 100 bytes through the message mode and back.
void BM_BareBlowfishMessage100(benchmark::State& state)
{
    const Blowfish key(kKey, 8);
    const ConstSmartPtr<ByteBuffer> plain = Message100();
    for (auto _ : state) {
        const ConstSmartPtr<ByteBuffer> cipher = key.Encrypt(plain->data() + 4, 100);
        const ConstSmartPtr<ByteBuffer> back =
            key.Decrypt(cipher->data(), static_cast<int>(cipher->length()));
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_BareBlowfishMessage100);

} // namespace
