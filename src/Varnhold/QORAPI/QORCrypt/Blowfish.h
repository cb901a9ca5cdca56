// The online-service library's symmetric cipher: Blowfish (libcrypto's block and CBC functions)
// in the library's message mode. A message is enciphered as the stream count (32-bit
// little-endian), data, zero padding to floor((count + 4) / 8) x 8 + 8 bytes, chained block by
// block from an initial vector of eight 0xFF bytes; every message starts the chain again.
#pragma once

#include <cstdint>

#include <openssl/blowfish.h>

#include "ByteBuffer.h"
#include "ByteString.h"

namespace QORAPI {

class Blowfish
{
public:
    static constexpr int kMinKeyLength = 5;
    static constexpr int kMaxKeyLength = 56;
    static constexpr int kBlockLength = 8;

    // No key: Encrypt and Decrypt give null until a key is set.
    Blowfish() = default;
    Blowfish(const void* key, int length);

    // A key of 5 to 56 bytes runs the key schedule and returns true; any other length leaves the
    // object without a key and returns false.
    bool SetKey(const void* key, int length);
    // A random key of that many bytes from a newly seeded generator; false (nothing changed) for a
    // length outside 5 to 56.
    bool Create(int length);
    const ByteString& GetKey() const { return mKeyBytes; }
    bool IsValid() const { return mValid; }

    // Message mode; null without a key. Decrypt also gives null for a length of 0 or not a
    // multiple of 8, or a count that does not account for all but the padding.
    ConstSmartPtr<ByteBuffer> Encrypt(const void* data, int length) const;
    ConstSmartPtr<ByteBuffer> Decrypt(const void* data, int length) const;

    // One 8-byte block, two 32-bit halves big-endian, left half first.
    void encryptBlock(const uint8_t* in, uint8_t* out) const;
    void decryptBlock(const uint8_t* in, uint8_t* out) const;
    // Enciphers in[inIndex] (left) and in[inIndex + 1] (right) into out[outIndex] and
    // out[outIndex + 1] without byte reordering.
    void encryptTwoIntegers(const int32_t* in, int inIndex, int32_t* out, int outIndex) const;

private:
    BF_KEY mSchedule = {};
    ByteString mKeyBytes;
    bool mValid = false;
};

} // namespace QORAPI
