#include "VHJoinIdentity.h"

#include <cstring>

#include "VHModHost.h"

const char* const gGameVersion = "2002.09.12.v2.00";
const uint32_t gJoinChecksum = 0x56480100u;

namespace {

bool sIdentityReady = false;

} // namespace

bool VHJoinIdentityStart()
{
    sIdentityReady = gGameVersion[0] != '\0';
    return sIdentityReady;
}

bool VHJoinIdentityReady()
{
    return sIdentityReady;
}

long VHJoinIdentityMatch(const char* const version, const unsigned long checksum)
{
    const long answer = VHMod().JoinIdentityMatch(version, checksum);
    if (answer >= 0) {
        return answer;
    }
    if (version == nullptr || std::strcmp(version, gGameVersion) != 0) {
        return 1;
    }
    return checksum == gJoinChecksum ? 0 : 2;
}
