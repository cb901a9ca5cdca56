// The game options' saved form as saved games and scenarios carry it, on any bytes. The first byte
// chooses the file version (minor 231, 200 or 199 of major 0, or major 1). Whatever loads holds
// only known slot kinds, and saving it and reading that back gives the same saved form again.
#include <cstdlib>
#include <vector>

#include "FSMemoryFile.h"
#include "VHFuzzSupport.h"
#include "VHGameOptions.h"

namespace {

std::vector<unsigned char> Saved(const VHGameOptions& options)
{
    FSMemoryFile file(256, true, 1);
    if (options.Save(file) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VHFuzz::Input input(data, size);
    const uint8_t version = input.U8() % 4;
    const unsigned long major = version == 3 ? 1 : 0;
    const unsigned long minor = version == 1 ? 200 : (version == 2 ? 199 : 231);
    const std::vector<uint8_t> rest = input.Rest();
    FSMemoryFile* const file = VHFuzz::MemoryFile(rest.data(), rest.size());
    VHGameOptions options;
    const ESResult result = options.Load(major, minor, *file);
    delete file;
    for (const VHGameOptionsPlayer& entry : options.mPlayers) {
        if (entry.mType > kVHSlotNotPlaying || entry.mOriginalType != entry.mType)
            std::abort();
    }
    if (result != keseOK)
        return 0;
    const std::vector<unsigned char> first = Saved(options);
    unsigned char* const block = new unsigned char[first.size()];
    std::copy(first.begin(), first.end(), block);
    FSMemoryFile again(block, static_cast<unsigned long>(first.size()), 256, true);
    VHGameOptions reloaded;
    if (reloaded.Load(0, 231, again) != keseOK || Saved(reloaded) != first)
        std::abort();
    return 0;
}
