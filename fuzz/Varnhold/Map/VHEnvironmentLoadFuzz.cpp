// The environment chunk of a saved game on any bytes: a chunk that loads saves back to as many
// bytes as were read, and that save loads and saves again byte for byte (a storm's bounds are
// saved twice and the second copy is the one kept, so the first save may differ from the input);
// its storms then drop their effects (there is no effect manager), and a step runs on what is left.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FSMemoryFile.h"
#include "VHEnvironmentManager.h"
#include "VHFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data, size));
    VHEnvironmentManager manager;
    if (manager.Load(1, 0, *file) != keseOK) {
        if (!manager.mStorms.empty())
            std::abort();
        return 0;
    }
    unsigned long read = 0;
    file->GetPosition(read);
    FSMemoryFile saved(256, true, 1);
    if (manager.Save(1, 0, saved) != keseOK)
        std::abort();
    const unsigned long length = saved.GetDataLength();
    if (length != read)
        std::abort();
    std::unique_ptr<FSMemoryFile> again(VHFuzz::MemoryFile(saved.GetData(), length));
    VHEnvironmentManager reloaded;
    FSMemoryFile resaved(256, true, 1);
    if (reloaded.Load(1, 0, *again) != keseOK || reloaded.Save(1, 0, resaved) != keseOK ||
        resaved.GetDataLength() != length ||
        std::memcmp(resaved.GetData(), saved.GetData(), length) != 0)
        std::abort();
    manager.RepairPointers(1, 0);
    if (!manager.mStorms.empty())
        std::abort();
    manager.SetEnabled(true);
    manager.Step(1000);
    return 0;
}
