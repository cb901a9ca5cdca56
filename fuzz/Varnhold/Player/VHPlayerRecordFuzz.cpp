// A player's saved record read from any bytes, no unit classes known, at the version its first
// byte picks. A record that loads (without a tech tree) saves again, and what it saves loads and saves once more to the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHHumanPlayer.h"

namespace {

constexpr unsigned long kMinors[] = {207, 214, 215, 222, 223, 225, 231};

std::vector<unsigned char> SavedBytes(const VHPlayer& player, unsigned long minor)
{
    FSMemoryFile file(256, true, 256);
    if (player.Save(0, minor, file) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

bool Loads(VHPlayer& player, const unsigned char* data, size_t size, unsigned long minor)
{
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
    const bool loaded = player.Load(0, minor, file) == keseOK;
    player.ReleasePendingUnits();
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long minor = kMinors[data[0] % (sizeof kMinors / sizeof kMinors[0])];
    VHHumanPlayer player;
    // Without a loaded master tree a tree's record cannot be written again: only records without
    // one go round again.
    if (!Loads(player, data + 1, size - 1, minor) || player.mTechTree != nullptr)
        return 0;
    const std::vector<unsigned char> first = SavedBytes(player, minor);
    VHHumanPlayer again;
    if (!Loads(again, first.data(), first.size(), minor) || SavedBytes(again, minor) != first)
        std::abort();
    return 0;
}
