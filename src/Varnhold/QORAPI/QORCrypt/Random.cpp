/*
 * Stretches a digest state and a counter into a byte stream, handed out from a block that is
 * refilled once used up. Seeding changes only the state, and draws of whatever size share one
 * index into the block, so they continue the same stream. mDigest serves both seeding and block
 * making, which works because digest() leaves it empty each time.
 */
#include "Random.h"

#include <new>

#include <openssl/rand.h>

#include "PlatTime.h"

namespace QORAPI {

std::atomic<uint64_t> Random::sUsageCount{0};

namespace {

constexpr size_t kSystemSeedBytes = 32;

void AppendLittleEndian(ByteString& out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

Random::Random()
{
    // The clocks and the usage count alone are few enough values for an eavesdropper to search,
    // so the seed material starts with bytes from the system's generator.
    ByteString material(kSystemSeedBytes);
    if (RAND_bytes(material.data(), static_cast<int>(material.size())) != 1)
        throw std::bad_alloc();
    const ByteString clocks = getSeed(0);
    material.insert(material.end(), clocks.begin(), clocks.end());
    mState = mDigest.digest(material);
}

Random::Random(const ByteString& seed)
{
    mState = mDigest.digest(seed);
}

void Random::setSeed(const ByteString& seed)
{
    // Hashing the old state in first makes a new seed add to the earlier ones instead of replacing
    // them.
    mDigest.update(mState);
    mDigest.update(seed);
    mState = mDigest.digest();
}

void Random::setSeed(long long seed)
{
    if (seed != 0)
        setSeed(longToByteArray(seed));
}

void Random::nextBytes(ByteString& out)
{
    if (!out.empty())
        nextBytes(out.data(), static_cast<int>(out.size()));
}

void Random::nextBytes(void* out, int count)
{
    uint8_t* bytes = static_cast<uint8_t*>(out);
    for (int i = 0; i < count; ++i) {
        // A first request for 20 bytes uses all 16 of one block and 4 of the next, leaving mIndex
        // at 4 for the following call.
        if (mBlock.empty() || mIndex >= static_cast<int32_t>(mBlock.size())) {
            mDigest.update(mState);
            mDigest.update(longToByteArray(static_cast<long long>(mCounter)));
            mBlock = mDigest.digest();
            ++mCounter;
            mIndex = 0;
        }
        bytes[i] = mBlock[mIndex++];
    }
}

int Random::next(int bits)
{
    if (bits < 1)
        return 0;
    if (bits > 32)
        bits = 32;
    const int count = (bits + 7) / 8;
    uint8_t bytes[4] = {};
    nextBytes(bytes, count);
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    // Surplus low bits are dropped: for 10 bits, the bytes 0xAB 0xCD give 0xABCD >> 6 = 0x2AF.
    // With 32 bits the result can be negative.
    return static_cast<int>(value >> (8 * count - bits));
}

ByteString Random::getSeed(int)
{
    // The atomic increment gives calls with identical clock readings different values, even across
    // threads.
    const uint64_t usage = ++sUsageCount;
    const uint64_t ticks = PlatCounterTicks();
    const uint64_t milliseconds = PlatTimeMilliseconds64();
    uint64_t value = (ticks & ~uint64_t{0xFFFF}) | ((milliseconds >> 16) & 0xFFFF);
    value ^= PlatTimeWallClock100ns();
    value += usage;
    return longToByteArray(static_cast<long long>(value));
}

ByteString Random::longToByteArray(long long value)
{
    ByteString out;
    out.reserve(8);
    AppendLittleEndian(out, static_cast<uint64_t>(value));
    return out;
}

} // namespace QORAPI
