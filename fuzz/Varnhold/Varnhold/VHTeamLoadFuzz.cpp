// A saved team read from any bytes: byte 0 chooses the saved-game version (bit 0 set: an old save
// whose teams carry a wonder list), the rest is the team's record. A team that loads holds only
// slots 0 to 16, and saving it gives the member list again, byte for byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FSMemoryFile.h"
#include "VHTeam.h"

namespace {

constexpr unsigned long kOldMinor = 224;
constexpr unsigned long kCurrentMinor = 231;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long minor = (data[0] & 1) != 0 ? kOldMinor : kCurrentMinor;
    unsigned char* const buffer = new unsigned char[size];
    std::memcpy(buffer, data + 1, size - 1);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size - 1), 64, true);
    VHTeam team;
    if (team.Load(0, minor, file) != keseOK)
        return 0;
    for (const uint64_t slot : team.mPlayers) {
        if (slot > kVHTeamHighestSlot)
            std::abort();
    }
    FSMemoryFile saved(64, true, 1);
    if (team.Save(0, kCurrentMinor, saved) != keseOK)
        std::abort();
    saved.SetPosition(0, 0, false);
    VHTeam again;
    if (again.Load(0, kCurrentMinor, saved) != keseOK || again.mPlayers != team.mPlayers)
        std::abort();
    return 0;
}
