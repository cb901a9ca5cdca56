// The lobby's LAN datagram reader on any bytes: a datagram that reads has a valid name, a skill
// level below 5 and bounded hook bytes, and writes back to a datagram that reads the same.
#include <cstdint>
#include <cstdlib>

#include "LobbyWire.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LanDatagram d;
    std::string error;
    if (!LanReadDatagram(data, size, d, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (d.HasBody() && (!LanIsValidName(d.mName) || d.mSkill >= 5 ||
                        d.mHookBytes.size() > kLanMaxHookBytes || d.mLobbyPort == 0))
        std::abort();
    const std::vector<uint8_t> written = LanWriteDatagram(d);
    LanDatagram again;
    if (written.empty() || !LanReadDatagram(written.data(), written.size(), again, error) ||
        again.mName != d.mName || again.mHookBytes != d.mHookBytes ||
        again.mSequence != d.mSequence || LanWriteDatagram(again) != written)
        std::abort();
    return 0;
}
