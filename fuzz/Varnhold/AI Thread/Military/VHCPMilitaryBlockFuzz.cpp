// An attack subgroup's saved record read from any bytes. A record that fails to load leaves no
// member or path point that the bytes could not hold; one that loads saves, and what it saves
// loads and saves once more to the same bytes. The subgroup lets go of everything it read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPASGFactories.h"
#include "VHCPASGKinds.h"

namespace {

std::vector<unsigned char> Saved(const VHCPAttackSubGroup& subGroup)
{
    FSMemoryFile file(256, true, 256);
    if (subGroup.Save(0, 231, file) != keseOK)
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

// Reads the bytes into a new subgroup; the saved form when they load, else empty.
bool Read(const unsigned char* data, size_t size, std::vector<unsigned char>& saved)
{
    VHCPAttackSubGroup* const subGroup = new VHCPASGLand(nullptr, 0);
    FSMemoryFile* const file = FileOf(data, size);
    const bool loaded = subGroup->Load(0, 231, *file) == keseOK;
    delete file;
    if (subGroup->mUnits.size() > size || subGroup->mPath.size() > size)
        std::abort();
    if (loaded)
        saved = Saved(*subGroup);
    subGroup->Shutdown();
    subGroup->Dereference();
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (VHRegisterAttackSubGroupClasses(), true);
    (void)registered;
    std::vector<unsigned char> first;
    if (!Read(data, size, first))
        return 0;
    std::vector<unsigned char> second;
    if (!Read(first.data(), first.size(), second) || second != first)
        std::abort();
    return 0;
}
