// A computer player's saved block (the managers' blocks and the own fields behind the record's
// mark) read from any bytes, in the layout the first byte picks, then the running state kept
// behind the players from the bytes that follow. A block that fails leaves the player as made:
// it saves the bytes a new player saves. A block that loads saves in the current layout, and
// what it saves loads and saves once more to the same bytes. A running state that fails changes
// nothing of it either.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPCivilizationManager.h"
#include "VHComputerPlayer.h"

namespace {

constexpr unsigned long kLayouts[] = {31, 140, 141, 175, 195, 197, 201, 205, 208, 213, 228, 231};

std::vector<unsigned char> Bytes(const FSMemoryFile& file)
{
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

// The block as the player saves it in the current layout. The due times are kept as the saved
// differences until the repair: saved at time 0 they give the same differences again.
std::vector<unsigned char> State(const VHComputerPlayer& player)
{
    FSMemoryFile file(256, true, 256);
    if (player.SaveState(0, 231, file) != keseOK)
        std::abort();
    return Bytes(file);
}

std::vector<unsigned char> Running(const VHComputerPlayer& player)
{
    FSMemoryFile file(256, true, 256);
    if (player.SaveRunningState(file) != keseOK)
        std::abort();
    return Bytes(file);
}

// A memory file holding a copy of the bytes.
FSMemoryFile* FileOf(const unsigned char* data, size_t size)
{
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    return new FSMemoryFile(buffer, static_cast<unsigned long>(size), 64, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned long layout = kLayouts[data[0] % (sizeof kLayouts / sizeof kLayouts[0])];
    const VHComputerPlayer made;
    const std::vector<unsigned char> madeState = State(made);
    VHComputerPlayer player;
    FSMemoryFile* const file = FileOf(data + 1, size - 1);
    const bool loaded = player.LoadState(0, layout, *file) == keseOK;
    if (!loaded && (State(player) != madeState || !player.mResourceCenters.empty()))
        std::abort();
    if (loaded) {
        const std::vector<unsigned char> before = Running(player);
        if (player.LoadRunningState(*file, nullptr, 0) != keseOK && Running(player) != before)
            std::abort();
    }
    delete file;
    if (!loaded)
        return 0;
    const std::vector<unsigned char> state = State(player);
    VHComputerPlayer again;
    FSMemoryFile* const copy = FileOf(state.data(), state.size());
    const bool reloaded = again.LoadState(0, 231, *copy) == keseOK;
    delete copy;
    if (!reloaded || State(again) != state)
        std::abort();
    return 0;
}
