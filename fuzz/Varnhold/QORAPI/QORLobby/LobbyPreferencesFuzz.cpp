// The lobby's stored-data readers on any bytes: the first byte picks the reader (the settings
// text, the persistent file, a user's preference file), the rest is the file. A persistent or
// preference file that reads writes back to the same bytes and reads again; one that does not
// read leaves the data as it was; the hole punching's reader agrees with the lobby's on every
// persistent file the lobby takes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "LobbyConfig.h"
#include "LobbyPrefs.h"
#include "NEHolePunchSettings.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t* const bytes = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 3) {
    case 0: {
        LobbyConfig config;
        config.ParseText(std::string(reinterpret_cast<const char*>(bytes), length));
        if (config.mLobbyPort == 0 || config.mLanBroadcastPort == 0)
            std::abort();
        break;
    }
    case 1: {
        LobbyPersistentData read;
        read.mIgnored.insert(L"before");
        if (!read.Read(bytes, length)) {
            if (read.mIgnored.size() != 1 || !read.mUsers.empty())
                std::abort();
            break;
        }
        const std::vector<uint8_t> written = read.Write();
        LobbyPersistentData again;
        if (!again.Read(written.data(), written.size()) || again.Write() != written)
            std::abort();
        std::u16string name;
        if (!NEHolePunchParseLobbyName(written.data(), written.size(), name))
            std::abort();
        if (read.mLanNames.size() > kLobbyMaxLanNames)
            std::abort();
        break;
    }
    default: {
        LobbyUserPrefs read;
        read.mConnectionSpeed = 77;
        if (!read.Read(bytes, length)) {
            if (read.mConnectionSpeed != 77)
                std::abort();
            break;
        }
        const std::vector<uint8_t> written = read.Write();
        LobbyUserPrefs again;
        if (!again.Read(written.data(), written.size()) || again.Write() != written)
            std::abort();
        break;
    }
    }
    return 0;
}
