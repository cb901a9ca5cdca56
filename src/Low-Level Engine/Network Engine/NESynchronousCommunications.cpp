/*
 * Sets up the state that host and client share and turns the byte totals of protocol 0 into rates.
 * Each direction keeps its own sample of bytes and time, so asking for one rate leaves the other
 * undisturbed. When the protocol cannot be had, the old sample stands in for the total and the
 * rate comes out as 0.
 */
#include "NESynchronousCommunications.h"

#include "NEProtocol.h"
#include "TMTime.h"

NESynchronousCommunications* gCommunications = nullptr;

namespace {

// (total - sample) * 1000 / elapsed, and the new sample; 0 within the same millisecond.
uint64_t Rate(uint64_t inTotal, uint64_t& ioSampleBytes, uint32_t& ioSampleTime)
{
    const uint32_t now = TMGetTime();
    // Unsigned subtraction gives the right distance even when the clock has wrapped past zero.
    const uint32_t elapsed = now - ioSampleTime;
    if (elapsed == 0) {
        return 0;
    }
    // 5000 new bytes within 250 ms give 5000 * 1000 / 250 = 20000.
    const uint64_t rate = (inTotal - ioSampleBytes) * 1000 / elapsed;
    ioSampleBytes = inTotal;
    ioSampleTime = now;
    return rate;
}

} // namespace

NESynchronousCommunications::NESynchronousCommunications(uint64_t inCommunicationsTicksExecuted)
    : mLastCommunicationsTick(-2), mCommunicationsTicksExecuted(inCommunicationsTicksExecuted),
      mCpuLoad(0), mNumberOfMachines(0), mPaused(0), mMultiplayer(0), mReceiveSampleBytes(0),
      mReceiveSampleTime(TMGetTime()), mSendSampleBytes(0), mSendSampleTime(mReceiveSampleTime)
{}

uint64_t NESynchronousCommunications::GetCurrentReceiveBytesPerSec()
{
    NEProtocol* protocol = nullptr;
    const uint64_t total = NEProtocol::GetProtocol(0, protocol) == keseOK
                               ? protocol->GetBytesReceived()
                               : mReceiveSampleBytes;
    return Rate(total, mReceiveSampleBytes, mReceiveSampleTime);
}

uint64_t NESynchronousCommunications::GetCurrentSendBytesPerSec()
{
    NEProtocol* protocol = nullptr;
    const uint64_t total = NEProtocol::GetProtocol(0, protocol) == keseOK ? protocol->GetBytesSent()
                                                                          : mSendSampleBytes;
    return Rate(total, mSendSampleBytes, mSendSampleTime);
}
