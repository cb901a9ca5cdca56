// A computer player's own saved fields read from any bytes, in the layout the first byte picks,
// then the civilization manager's section from the bytes that follow. A block that fails leaves
// the player as made: it saves the bytes a new player saves. A block that loads saves in the
// current layout, and what it saves loads and saves once more to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPCivilizationManager.h"
#include "VHComputerPlayer.h"

namespace {

constexpr unsigned long kLayouts[] = {31, 140, 141, 175, 195, 197, 201, 205, 208, 213, 228, 231};

std::vector<unsigned char> OwnFields(const VHComputerPlayer& player)
{
    FSMemoryFile file(256, true, 256);
    // The due times are kept as the saved differences until the repair: saved at time 0 they
    // give the same differences again.
    if (player.SaveOwnFields(file, 0) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

std::vector<unsigned char> Section(const VHComputerPlayer& player)
{
    FSMemoryFile file(256, true, 256);
    if (player.GetCivilizationManager()->SaveState(file) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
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
    const std::vector<unsigned char> madeFields = OwnFields(made);
    const std::vector<unsigned char> madeSection = Section(made);
    VHComputerPlayer player;
    FSMemoryFile* const file = FileOf(data + 1, size - 1);
    const bool fieldsLoaded = player.LoadOwnFields(0, layout, *file) == keseOK;
    if (!fieldsLoaded && OwnFields(player) != madeFields)
        std::abort();
    const bool sectionLoaded =
        fieldsLoaded && player.GetCivilizationManager()->LoadState(*file) == keseOK;
    delete file;
    if (fieldsLoaded && !sectionLoaded && Section(player) != madeSection)
        std::abort();
    if (!fieldsLoaded)
        return 0;
    const std::vector<unsigned char> fields = OwnFields(player);
    VHComputerPlayer again;
    FSMemoryFile* const copy = FileOf(fields.data(), fields.size());
    const bool reloaded = again.LoadOwnFields(0, 231, *copy) == keseOK;
    delete copy;
    if (!reloaded || OwnFields(again) != fields)
        std::abort();
    return 0;
}
