// The online-service library's cryptographic random generator. Every byte it delivers comes from
// an MD5 digest of a seed state followed by a block counter: block i is MD5(state, i as 8 bytes
// least significant first). A default generator's seed mixes 32 bytes from libcrypto's RAND_bytes
// with three clocks and a process-wide usage count; a generator built from seed bytes is
// deterministic (tests). A generator is used by one thread at a time.
#pragma once

#include <atomic>
#include <cstdint>

#include "ByteString.h"
#include "MD5Digest.h"

namespace QORAPI {

class Random
{
public:
    // Seeds itself from libcrypto's generator, the clocks and the usage count.
    Random();
    // state = MD5 of the seed bytes.
    explicit Random(const ByteString& seed);

    // state = MD5(state, seed bytes); the bytes left in the current block are still delivered.
    void setSeed(const ByteString& seed);
    // A seed of 0 is ignored; otherwise state = MD5(state, the seed's 8 bytes).
    void setSeed(long long seed);

    // Fills every byte of out (its length is kept).
    void nextBytes(ByteString& out);
    void nextBytes(void* out, int count);
    // A value of 1 to 32 random bits, the first drawn byte most significant.
    int next(int bits);

    // The 8-byte clock seed (the argument is not used).
    static ByteString getSeed(int unused);
    static ByteString longToByteArray(long long value);

private:
    ByteString mState;
    MD5Digest mDigest;
    ByteString mBlock;
    int32_t mIndex = 0;
    uint64_t mCounter = 0;

    static std::atomic<uint64_t> sUsageCount;
};

} // namespace QORAPI
