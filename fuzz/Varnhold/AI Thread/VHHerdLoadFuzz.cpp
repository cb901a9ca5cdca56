// A saved herd read from any bytes, against an animal table of ids 4 and 10. A herd that loads
// saves again, and what it saves loads and saves once more to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAnimal.h"
#include "VHHerd.h"

namespace {

std::vector<unsigned char> SavedBytes(const VHHerd& herd)
{
    FSMemoryFile file(64, true, 1);
    if (herd.Save(0, 0, file) != keseOK)
        std::abort();
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The table lives as long as the fuzzer (the records are static, never deleted).
    static VHAnimal sAnimals[2];
    if (VHAnimal::sTable.empty()) {
        sAnimals[0].mAnimalID = 10;
        sAnimals[1].mAnimalID = 4;
        VHAnimal::sTable = {&sAnimals[0], &sAnimals[1]};
    }
    unsigned char* const buffer = new unsigned char[size + 1];
    std::memcpy(buffer, data, size);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
    VHHerd herd;
    if (herd.Load(0, 0, file) != keseOK)
        return 0;
    if (herd.mHerdAnimal == nullptr)
        std::abort();
    const std::vector<unsigned char> first = SavedBytes(herd);
    unsigned char* const copy = new unsigned char[first.size() + 1];
    std::memcpy(copy, first.data(), first.size());
    FSMemoryFile again(copy, static_cast<unsigned long>(first.size()), 64, true);
    VHHerd reloaded;
    if (reloaded.Load(0, 0, again) != keseOK || SavedBytes(reloaded) != first)
        std::abort();
    return 0;
}
