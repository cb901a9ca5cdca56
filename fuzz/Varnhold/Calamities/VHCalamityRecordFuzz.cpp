// A saved calamity read from any bytes. A calamity that loads holds no more effect generations
// than the bytes could carry, and saving it gives bytes that load into the same saved form again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCalamity.h"

namespace {

std::vector<uint8_t> Saved(VHCalamity& calamity)
{
    FSMemoryFile file(64, true, 1);
    if (calamity.Save(0, 30, file) != keseOK)
        std::abort();
    std::vector<uint8_t> bytes(file.GetDataLength());
    unsigned long moved = 0;
    file.SetPosition(0, 0, false);
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<unsigned long>(bytes.size()), moved);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
    VHCalamity calamity;
    if (calamity.Load(0, 30, file) != keseOK)
        return 0;
    if (calamity.mEffectGenerations.size() * 4 > size)
        std::abort();
    const std::vector<uint8_t> first = Saved(calamity);
    unsigned char* const copy = new unsigned char[first.size() + 1];
    std::memcpy(copy, first.data(), first.size());
    FSMemoryFile again(copy, static_cast<unsigned long>(first.size()), 64, true);
    VHCalamity reloaded;
    if (reloaded.Load(0, 30, again) != keseOK || Saved(reloaded) != first)
        std::abort();
    return 0;
}
