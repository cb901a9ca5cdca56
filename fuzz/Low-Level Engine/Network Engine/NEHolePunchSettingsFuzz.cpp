// The hole-punch settings text and the lobby persistent file from any bytes; the first byte chooses
// which (odd: the persistent file). The settings stay in their ranges and stripping the
// hole-punch lines leaves a text without them, the same on a second pass; a lobby name read from a
// file lies inside it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "NEHolePunch.h"
#include "NEHolePunchSettings.h"

namespace {

void LobbyName(const uint8_t* data, size_t size)
{
    // A copy of exactly the file's length, so a read past it is caught.
    unsigned char* const block = new unsigned char[size == 0 ? 1 : size];
    if (size != 0)
        std::memcpy(block, data, size);
    std::u16string name;
    const bool read = NEHolePunchParseLobbyName(block, size, name);
    delete[] block;
    // The head, the name's count, the name, the stamp, 10 bytes and the tail's count.
    if (read && !name.empty() && 12 + 2 + name.size() * 2 + 16 > size)
        std::abort();
    if (!read && !name.empty() && size < 12)
        std::abort();
}

void Settings(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const NEHolePunchSettings settings = NEHolePunchParseSettings(text);
    if (settings.mPortRange < 1 || settings.mPortRange > 256)
        std::abort();
    if ((settings.mHolePunching && settings.mServer.empty()) ||
        (settings.mLog && !settings.mHolePunching))
        std::abort();

    std::string stripped = text;
    const bool removed = NEHolePunch::StripSettings(stripped);
    if (stripped.size() > text.size() || (!removed && stripped != text))
        std::abort();
    std::string again = stripped;
    if (NEHolePunch::StripSettings(again) || again != stripped)
        std::abort();
    const NEHolePunchSettings left = NEHolePunchParseSettings(stripped);
    const NEHolePunchSettings defaults;
    if (left.mHolePunching || left.mPort != defaults.mPort ||
        left.mPortRange != defaults.mPortRange || left.mDataTimeout != defaults.mDataTimeout ||
        left.mPortCheck != defaults.mPortCheck)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) != 0)
        LobbyName(data + 1, size - 1);
    else
        Settings(data + 1, size - 1);
    return 0;
}
