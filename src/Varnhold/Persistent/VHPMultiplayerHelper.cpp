#include "VHPMultiplayerHelper.h"

#include "FSFile.h"
#include "NESynchronousServer.h"
#include "VHPhysics.h"

namespace {

constexpr int kCounters = 8;
constexpr int kHostPhysicsTick = 7;

} // namespace

ESResult VHPMultiplayerHelper::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    if (gPhysics == nullptr)
        return keseNotFound;
    ESResult result = gPhysics->Load(major, minor, file);
    unsigned int counters[kCounters] = {};
    for (int i = 0; result == keseOK && i < kCounters; ++i)
        result = file.Read(counters[i]);
    if (result != keseOK)
        return result;
    // The host goes on from the ticks of the turns its loaded simulation has taken. The saved
    // count may run further: a turn the host had sent was still waiting when the save was served
    // between turns, and the file does not hold it, so no simulation will ever run those ticks
    // (counted as sent, they would keep the host a turn ahead of every machine for good).
    NESynchronousServer* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    if (server != nullptr)
        server->mPhysicsTicksIssued = gPhysics->mPhysicsTickTotal;
    return keseOK;
}

ESResult VHPMultiplayerHelper::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    if (gPhysics == nullptr)
        return keseNotFound;
    ESResult result = gPhysics->Save(major, minor, file);
    uint64_t counters[kCounters] = {};
    NESynchronousCommunications* const communications = gCommunications;
    NESynchronousServer* const server = dynamic_cast<NESynchronousServer*>(communications);
    if (communications != nullptr) {
        counters[3] = communications->mCommunicationsTicksExecuted;
        counters[4] = static_cast<uint64_t>(communications->mLastCommunicationsTick);
        if (server != nullptr) {
            counters[0] = server->GetMessageManagerCurrentMessageNumber();
            counters[5] = static_cast<uint64_t>(server->mLastCommunicationsTick);
            counters[6] = server->GetCurrentCommunicationsTick();
            counters[kHostPhysicsTick] = server->mPhysicsTicksIssued;
        } else {
            // The client's physics tick is its own: a loaded game takes it from the host.
            counters[1] = communications->GetCurrentCommunicationsTick();
        }
    }
    for (int i = 0; result == keseOK && i < kCounters; ++i)
        result = file.Write(static_cast<unsigned int>(counters[i]));
    return result;
}
