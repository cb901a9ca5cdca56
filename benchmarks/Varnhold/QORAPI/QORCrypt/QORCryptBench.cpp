// The online client's cryptography against libcrypto called directly on the same values: Blowfish
// message mode against bare BF_cbc_encrypt of the same bytes, modExp against BN_mod_exp (the
// wrapper's cost), and the crypto of one peer-authentication handshake and one login against the
// bare exponentiations they contain.
#define OPENSSL_SUPPRESS_DEPRECATED 1

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <openssl/blowfish.h>
#include <openssl/bn.h>

#include "BigInteger.h"
#include "Blowfish.h"
#include "ElGamal.h"
#include "Random.h"

using QORAPI::BigInteger;
using QORAPI::ByteBuffer;
using QORAPI::ByteString;
using QORAPI::ConstSmartPtr;

namespace {

ByteString KeyFile(const char* name)
{
    std::ifstream in(std::string(VH_LOBBY_TEST_KEYS) + "/" + name, std::ios::binary);
    ByteString bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        std::abort();
    return bytes;
}

const ByteString& PrivateKeyBytes()
{
    static const ByteString bytes = KeyFile("test_private.der");
    return bytes;
}

const QORAPI::ElGamal& Key()
{
    static const QORAPI::ElGamal key(PrivateKeyBytes().data(),
                                     static_cast<int>(PrivateKeyBytes().size()), true);
    return key;
}

ByteString RandomBytes(size_t count, uint8_t seed)
{
    QORAPI::Random random(ByteString{seed});
    ByteString bytes(count);
    random.nextBytes(bytes);
    return bytes;
}

const uint8_t kKey[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};

void BM_BlowfishMessageEncrypt(benchmark::State& state)
{
    const QORAPI::Blowfish cipher(kKey, 8);
    const ByteString data = RandomBytes(state.range(0), 1);
    for (auto _ : state) {
        ConstSmartPtr<ByteBuffer> out = cipher.Encrypt(data.data(), static_cast<int>(data.size()));
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BlowfishMessageEncrypt)->Arg(100)->Arg(1024);

void BM_BlowfishMessageDecrypt(benchmark::State& state)
{
    const QORAPI::Blowfish cipher(kKey, 8);
    const ByteString data = RandomBytes(state.range(0), 2);
    const ConstSmartPtr<ByteBuffer> sealed =
        cipher.Encrypt(data.data(), static_cast<int>(data.size()));
    for (auto _ : state) {
        ConstSmartPtr<ByteBuffer> out =
            cipher.Decrypt(sealed->data(), static_cast<int>(sealed->length()));
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BlowfishMessageDecrypt)->Arg(100)->Arg(1024);

// The baseline: CBC over the same message-mode length into a buffer made once.
void BareCbc(benchmark::State& state, int direction)
{
    BF_KEY key;
    BF_set_key(&key, 8, kKey);
    const size_t length = (state.range(0) + 4) / 8 * 8 + 8;
    const ByteString in = RandomBytes(length, 3);
    ByteString out(length);
    for (auto _ : state) {
        uint8_t iv[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
        BF_cbc_encrypt(in.data(), out.data(), static_cast<long>(length), &key, iv, direction);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_BareCbcEncrypt(benchmark::State& state)
{
    BareCbc(state, BF_ENCRYPT);
}
BENCHMARK(BM_BareCbcEncrypt)->Arg(100)->Arg(1024);
void BM_BareCbcDecrypt(benchmark::State& state)
{
    BareCbc(state, BF_DECRYPT);
}
BENCHMARK(BM_BareCbcDecrypt)->Arg(100)->Arg(1024);

// The modulus is the test pair's 2048-bit p; the exponent has range(0) bits.
struct ExpOperands
{
    BigInteger base;
    BigInteger exponent;
    BigInteger modulus;
};

ExpOperands Operands(int exponentBits)
{
    QORAPI::Random random(ByteString{4});
    const ByteString key = PrivateKeyBytes();
    // p is the key's first INTEGER: tag, 0x82 and two length bytes, then its 257 bytes.
    const BigInteger p(ByteString(key.begin() + 8, key.begin() + 8 + 257));
    BigInteger exponent(exponentBits, random);
    exponent.setBit(exponentBits - 1);
    return {BigInteger(2047, random), exponent, p};
}

void BM_ModExp(benchmark::State& state)
{
    const ExpOperands o = Operands(static_cast<int>(state.range(0)));
    int nbits = 0;
    const BigInteger reciprocal = o.modulus.recip(nbits);
    for (auto _ : state) {
        BigInteger r = o.base.modExp(o.exponent, o.modulus, reciprocal, static_cast<short>(nbits));
        benchmark::DoNotOptimize(r.Raw());
    }
}
BENCHMARK(BM_ModExp)->Arg(2047)->Arg(230)->Unit(benchmark::kMicrosecond);

void BM_BnModExpDirect(benchmark::State& state)
{
    const ExpOperands o = Operands(static_cast<int>(state.range(0)));
    BN_CTX* const context = BN_CTX_new();
    BIGNUM* const r = BN_new();
    for (auto _ : state) {
        BN_mod_exp(r, o.base.Raw(), o.exponent.Raw(), o.modulus.Raw(), context);
        benchmark::DoNotOptimize(r);
    }
    BN_free(r);
    BN_CTX_free(context);
}
BENCHMARK(BM_BnModExpDirect)->Arg(2047)->Arg(230)->Unit(benchmark::kMicrosecond);

// One peer-authentication handshake, both sides: three key-block encryptions (challenge 1,
// challenge 2, completion) each decrypted by the other side, two certificate verifications and a
// new session key.
void BM_HandshakeCrypto(benchmark::State& state)
{
    const QORAPI::ElGamal& key = Key();
    const ByteString certificate = RandomBytes(300, 5);
    const ConstSmartPtr<ByteBuffer> signature =
        key.Sign(certificate.data(), static_cast<int>(certificate.size()));
    const ByteString secret = RandomBytes(40, 6);
    for (auto _ : state) {
        for (int message = 0; message < 3; ++message) {
            const ConstSmartPtr<ByteBuffer> sealed = key.Encrypt(secret.data(), 40);
            const ConstSmartPtr<ByteBuffer> opened =
                key.Decrypt(sealed->data(), static_cast<int>(sealed->length()));
            benchmark::DoNotOptimize(opened.get());
        }
        for (int side = 0; side < 2; ++side) {
            benchmark::DoNotOptimize(key.Verify(certificate.data(), 300, signature->data(),
                                                static_cast<int>(signature->length())));
        }
        QORAPI::Blowfish session;
        session.Create(8);
        benchmark::DoNotOptimize(session.GetKey().data());
    }
}
BENCHMARK(BM_HandshakeCrypto)->Unit(benchmark::kMillisecond);

// One login: the verifier block's signature checked, a session key made and encrypted to the
// server (which decrypts it), the login body, challenge, confirmation and a 2 KiB secret part
// under the session key, two certificates verified and the user's private key read.
void BM_LoginCrypto(benchmark::State& state)
{
    const QORAPI::ElGamal& key = Key();
    const ByteString block = RandomBytes(600, 7);
    const ConstSmartPtr<ByteBuffer> signature =
        key.Sign(block.data(), static_cast<int>(block.size()));
    const ByteString body = RandomBytes(100, 8);
    const ByteString secretPart = RandomBytes(2048, 9);
    for (auto _ : state) {
        for (int check = 0; check < 3; ++check) {
            benchmark::DoNotOptimize(key.Verify(block.data(), 600, signature->data(),
                                                static_cast<int>(signature->length())));
        }
        QORAPI::Blowfish session;
        session.Create(8);
        const ConstSmartPtr<ByteBuffer> sealedKey = key.Encrypt(session.GetKey().data(), 8);
        const ConstSmartPtr<ByteBuffer> serverKey =
            key.Decrypt(sealedKey->data(), static_cast<int>(sealedKey->length()));
        const QORAPI::Blowfish server(serverKey->data(), static_cast<int>(serverKey->length()));
        for (const ByteString* message : {&body, &secretPart}) {
            const ConstSmartPtr<ByteBuffer> sealed =
                session.Encrypt(message->data(), static_cast<int>(message->size()));
            benchmark::DoNotOptimize(
                server.Decrypt(sealed->data(), static_cast<int>(sealed->length())).get());
        }
        for (int small = 0; small < 2; ++small) {
            const ConstSmartPtr<ByteBuffer> sealed = server.Encrypt(body.data(), 16);
            benchmark::DoNotOptimize(
                session.Decrypt(sealed->data(), static_cast<int>(sealed->length())).get());
        }
        QORAPI::ElGamal user;
        benchmark::DoNotOptimize(user.SetPrivateKey(PrivateKeyBytes().data(),
                                                    static_cast<int>(PrivateKeyBytes().size())));
    }
}
BENCHMARK(BM_LoginCrypto)->Unit(benchmark::kMillisecond);

// The baselines of the two: the modular exponentiations they contain, by BN_mod_exp directly.
// An encryption is two with a 2047-bit exponent, a decryption one with x (230 bits), a
// verification two with 230-bit exponents.
void BareExponentiations(benchmark::State& state, int full, int short230)
{
    const ExpOperands wide = Operands(2047);
    const ExpOperands narrow = Operands(230);
    BN_CTX* const context = BN_CTX_new();
    BIGNUM* const r = BN_new();
    for (auto _ : state) {
        for (int i = 0; i < full; ++i)
            BN_mod_exp(r, wide.base.Raw(), wide.exponent.Raw(), wide.modulus.Raw(), context);
        for (int i = 0; i < short230; ++i)
            BN_mod_exp(r, narrow.base.Raw(), narrow.exponent.Raw(), narrow.modulus.Raw(), context);
        benchmark::DoNotOptimize(r);
    }
    BN_free(r);
    BN_CTX_free(context);
}

void BM_HandshakeBareExponentiations(benchmark::State& state)
{
    BareExponentiations(state, 6, 7);
}
BENCHMARK(BM_HandshakeBareExponentiations)->Unit(benchmark::kMillisecond);
void BM_LoginBareExponentiations(benchmark::State& state)
{
    BareExponentiations(state, 2, 7);
}
BENCHMARK(BM_LoginBareExponentiations)->Unit(benchmark::kMillisecond);

} // namespace
