// A saved contagion manager read from any bytes, at the version the first byte picks (odd: minor
// 230, without accumulated times; even: 231). A manager that loads holds no more unit ids than the
// bytes could carry, and its pointer repair without calamities or a world drops every helper.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCalamity.h"
#include "VHContagionHelper.h"
#include "VHContagionManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned long minor = (data[0] & 1) != 0 ? 230 : 231;
    unsigned char* const buffer = new unsigned char[size];
    std::memcpy(buffer, data + 1, size - 1);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size - 1), 64, true);
    VHContagionManager manager;
    if (manager.Load(0, minor, file) != keseOK)
        return 0;
    size_t ids = 0;
    for (const VHContagionHelper* const helper : manager.GetHelpers())
        ids += helper->GetPendingUnitIDs().size();
    if (ids * 4 > size)
        std::abort();
    std::vector<VHCalamity*> none;
    if (manager.RestorePointers(none) != keseOK || !manager.GetHelpers().empty())
        std::abort();
    return 0;
}
