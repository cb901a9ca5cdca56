#include "NEHolePunch.h"

bool NEHolePunch::HostBind(PlatSocket /*inGameSocket*/)
{
    return false;
}

bool NEHolePunch::JoinPort(PlatSocket /*inGameSocket*/, uint16_t& /*ioPort*/, bool& outBound)
{
    outBound = false;
    return false;
}

void NEHolePunch::Arrived(uint32_t /*inAddress*/) {}
