#include "TCPScrambler.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "ESVerify.h"
#include "TMTime.h"
#include "UConfig.h"
#include "URandom.h"

namespace {

// Guards the key table and the key-index draw; held only to copy a key or draw an index, so
// that every datagram's scrambling runs outside it.
std::mutex& CipherLock()
{
    static std::mutex lock;
    return lock;
}

typedef std::lock_guard<std::mutex> CipherGuard;

bool sHasTable = false;
unsigned char sKeyTable[kTCPKeyTableSize] = {};
// RC4's key schedule of every key index, made with the table: a datagram's scrambling starts from
// a copy of its key's permutation instead of mixing it anew.
uint8_t sSchedules[255][256];
URandom sRandom = kURandomStandard;

uint32_t SeedSetting()
{
    long seed = static_cast<long>(kTCPKeyTableSeedDefault);
    UConfig::GetValue("Network", "KeyTableSeed", seed);
    return static_cast<uint32_t>(seed);
}

} // namespace

namespace {

// RC4's key schedule for a 7-byte key.
void Schedule(const unsigned char* inKey, uint8_t (&outState)[256])
{
    for (unsigned int i = 0; i < 256; ++i) {
        outState[i] = static_cast<uint8_t>(i);
    }
    uint8_t j = 0;
    unsigned int k = 0;
    for (unsigned int i = 0; i < 256; ++i) {
        j = static_cast<uint8_t>(j + outState[i] + inKey[k]);
        k = k == 6 ? 0 : k + 1;
        const uint8_t swap = outState[i];
        outState[i] = outState[j];
        outState[j] = swap;
    }
}

// RC4's keystream laid over the bytes, from a scheduled state. The state is worked on in 32-bit
// cells, which the processor reads and writes faster than bytes.
void Stream(const uint8_t (&inState)[256], unsigned char* ioBytes, unsigned long inLength)
{
    uint32_t state[256];
    for (unsigned int i = 0; i < 256; ++i) {
        state[i] = inState[i];
    }
    uint32_t a = 0;
    uint32_t b = 0;
    for (unsigned long n = 0; n < inLength; ++n) {
        a = (a + 1) & 0xFF;
        const uint32_t sa = state[a];
        b = (b + sa) & 0xFF;
        const uint32_t sb = state[b];
        state[a] = sb;
        state[b] = sa;
        ioBytes[n] ^= static_cast<unsigned char>(state[(sa + sb) & 0xFF]);
    }
}

// Called under the cipher lock whenever the table changes.
void ScheduleAll()
{
    for (unsigned int index = 1; index < 255; ++index) {
        Schedule(sKeyTable + index - 1, sSchedules[index]);
    }
}

} // namespace

void TCPScramblerBuildKeyTable(uint32_t inSeed, unsigned char outTable[kTCPKeyTableSize])
{
    URandom random = kURandomStandard;
    random.mState = inSeed;
    for (unsigned long i = 0; i < kTCPKeyTableSize; ++i) {
        outTable[i] = static_cast<unsigned char>(255.0 * random.Generate());
    }
}

void TCPScramblerStart()
{
    CipherGuard lock(CipherLock());
    if (!sHasTable) {
        TCPScramblerBuildKeyTable(SeedSetting(), sKeyTable);
        ScheduleAll();
        sHasTable = true;
    }
    const uint32_t now = TMGetTime();
    sRandom = kURandomStandard;
    sRandom.mState = now != 0 ? now : 1;
}

void TCPScramblerStop()
{
    CipherGuard lock(CipherLock());
    sHasTable = false;
}

bool TCPScramblerHasKeyTable()
{
    CipherGuard lock(CipherLock());
    return sHasTable;
}

void TCPScramblerSetKeyTable(const unsigned char* inTable)
{
    const uint32_t seed = inTable == nullptr ? SeedSetting() : 0;
    CipherGuard lock(CipherLock());
    if (inTable == nullptr) {
        TCPScramblerBuildKeyTable(seed, sKeyTable);
    } else {
        std::memcpy(sKeyTable, inTable, kTCPKeyTableSize);
    }
    ScheduleAll();
    sHasTable = true;
}

void TCPEncipher(unsigned char* ioBytes, unsigned long inLength, uint8_t inKeyIndex)
{
    uint8_t state[256];
    {
        CipherGuard lock(CipherLock());
        if (inKeyIndex == 0 || !sHasTable) {
            return;
        }
        if (inKeyIndex == 255) {
            Schedule(sKeyTable + 254, state);
        } else {
            std::memcpy(state, sSchedules[inKeyIndex], sizeof state);
        }
    }
    Stream(state, ioBytes, inLength);
}

uint8_t TCPDrawKeyIndex()
{
    CipherGuard lock(CipherLock());
    return static_cast<uint8_t>(1 + static_cast<unsigned int>(254.0 * sRandom.Generate()));
}

void TCPUnscrambleDatagram(unsigned char* ioBytes, unsigned long inLength)
{
    if (inLength > 1) {
        TCPEncipher(ioBytes + 1, inLength - 1, ioBytes[0]);
    }
}

ESResult TCPSendScrambled(PlatSocket inSocket, const unsigned char* inData, unsigned long inLength,
                          const PlatSockAddrIn& inTarget)
{
    // One copy of the datagram, on the stack for every size the game sends.
    unsigned char local[2048];
    std::vector<unsigned char> large;
    unsigned char* datagram = local;
    if (inLength > sizeof local) {
        large.resize(inLength);
        datagram = large.data();
    }
    if (inLength > 0) {
        std::memcpy(datagram, inData, inLength);
        datagram[0] = TCPDrawKeyIndex();
        TCPEncipher(datagram + 1, inLength - 1, datagram[0]);
    }
    const int32_t sent =
        PlatSocketSendTo(inSocket, datagram, static_cast<int32_t>(inLength), &inTarget);
    if (sent < 0) {
        ESRecordNativeError(PlatSocketLastError());
        return keseFailed;
    }
    return static_cast<unsigned long>(sent) == inLength ? keseOK : keseBadData;
}
