// The civilization file reader on any bytes, with three upgrade categories known. A read that
// succeeds gives a name of at most 511 bytes and only ids of the known categories.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCivilizationFile.h"
#include "VHCivilizationManager.h"

namespace {

bool AddCategories()
{
    VHCivilizationCategoryEntry entry;
    std::memset(&entry, 0, sizeof entry);
    for (int c = 0; c < 3; ++c)
        gCivilizationManager.AddCategory(entry);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool sCategories = AddCategories();
    (void)sCategories;
    unsigned char* const block = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(block, data, size);
    FSMemoryFile file(block, static_cast<unsigned long>(size), 64, true);
    file.Open(kfsaRead);
    UWideString name;
    std::vector<unsigned short> ids;
    if (VHReadCivilizationFile(file, name, ids) == keseOK) {
        if (name.GetByteLength() > static_cast<long>(kVHCivilizationNameLimit))
            std::abort();
        for (const unsigned short id : ids)
            if ((id >> 6) >= 3)
                std::abort();
    }
    return 0;
}
