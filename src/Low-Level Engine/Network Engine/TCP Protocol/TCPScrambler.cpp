#include "TCPScrambler.h"

#include <cstring>
#include <vector>

#include "ESVerify.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "UConfig.h"
#include "URandom.h"

namespace {

TSCriticalSection& CipherLock()
{
    static TSCriticalSection lock;
    return lock;
}

bool sHasTable = false;
unsigned char sKeyTable[kTCPKeyTableSize] = {};
URandom sRandom = kURandomStandard;

uint32_t SeedSetting()
{
    long seed = static_cast<long>(kTCPKeyTableSeedDefault);
    UConfig::GetValue("Network", "KeyTableSeed", seed);
    return static_cast<uint32_t>(seed);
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
    TSCriticalSectionLock lock(CipherLock());
    if (!sHasTable) {
        TCPScramblerBuildKeyTable(SeedSetting(), sKeyTable);
        sHasTable = true;
    }
    const uint32_t now = TMGetTime();
    sRandom = kURandomStandard;
    sRandom.mState = now != 0 ? now : 1;
}

void TCPScramblerStop()
{
    TSCriticalSectionLock lock(CipherLock());
    sHasTable = false;
}

bool TCPScramblerHasKeyTable()
{
    TSCriticalSectionLock lock(CipherLock());
    return sHasTable;
}

void TCPScramblerSetKeyTable(const unsigned char* inTable)
{
    if (inTable == nullptr) {
        const uint32_t seed = SeedSetting();
        TSCriticalSectionLock lock(CipherLock());
        TCPScramblerBuildKeyTable(seed, sKeyTable);
    } else {
        TSCriticalSectionLock lock(CipherLock());
        std::memcpy(sKeyTable, inTable, kTCPKeyTableSize);
    }
    TSCriticalSectionLock lock(CipherLock());
    sHasTable = true;
}

void TCPEncipher(unsigned char* ioBytes, unsigned long inLength, uint8_t inKeyIndex)
{
    unsigned char key[7];
    {
        TSCriticalSectionLock lock(CipherLock());
        if (inKeyIndex == 0 || !sHasTable) {
            return;
        }
        std::memcpy(key, sKeyTable + inKeyIndex - 1, sizeof key);
    }
    // RC4 with the 7-byte key, its state made afresh for every call.
    uint8_t state[256];
    for (unsigned int i = 0; i < 256; ++i) {
        state[i] = static_cast<uint8_t>(i);
    }
    uint8_t j = 0;
    for (unsigned int i = 0; i < 256; ++i) {
        j = static_cast<uint8_t>(j + state[i] + key[i % sizeof key]);
        const uint8_t swap = state[i];
        state[i] = state[j];
        state[j] = swap;
    }
    uint8_t a = 0;
    uint8_t b = 0;
    for (unsigned long n = 0; n < inLength; ++n) {
        a = static_cast<uint8_t>(a + 1);
        b = static_cast<uint8_t>(b + state[a]);
        const uint8_t swap = state[a];
        state[a] = state[b];
        state[b] = swap;
        ioBytes[n] ^= state[static_cast<uint8_t>(state[a] + state[b])];
    }
}

uint8_t TCPDrawKeyIndex()
{
    TSCriticalSectionLock lock(CipherLock());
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
    std::vector<unsigned char> datagram(inData, inData + inLength);
    if (inLength > 0) {
        datagram[0] = TCPDrawKeyIndex();
        TCPEncipher(datagram.data() + 1, inLength - 1, datagram[0]);
    }
    const int32_t sent =
        PlatSocketSendTo(inSocket, datagram.data(), static_cast<int32_t>(inLength), &inTarget);
    if (sent < 0) {
        ESRecordNativeError(PlatSocketLastError());
        return keseFailed;
    }
    return static_cast<unsigned long>(sent) == inLength ? keseOK : keseBadData;
}
