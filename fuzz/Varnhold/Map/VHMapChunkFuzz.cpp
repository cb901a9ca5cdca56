// The map chunk of a saved game from any bytes: the first byte picks the chunk's minor version (0
// the current one, 231), the rest is the chunk. Whatever the header announces, no more is made
// than the bytes can hold; a map that loads is walked tile by tile and point by point, checksummed
// and saved, and its save loads and saves again byte for byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FSMemoryFile.h"
#include "VHFuzzSupport.h"
#include "VHMap.h"
#include "VHTile.h"

namespace {

std::unique_ptr<FSMemoryFile> Saved(VHMap& map, unsigned long minor)
{
    std::unique_ptr<FSMemoryFile> file = std::make_unique<FSMemoryFile>(4096, true, 1);
    if (map.Save(0, minor, *file) != keseOK)
        std::abort();
    return file;
}

// Every position of the grid and one past its edges; the number of tiles.
uint64_t Walk(const VHMap& map)
{
    const long n = static_cast<long>(map.mGridSize);
    float sum = 0.0f;
    uint64_t tiles = 0;
    for (long y = -1; y <= n; ++y) {
        for (long x = -1; x <= n; ++x) {
            if (const RTSTile* const tile = map.GetTile(x, y)) {
                sum += tile->mElevation;
                ++tiles;
            }
            if (const float* const z = map.GetVertexHeight(x, y))
                sum += *z;
            map.GetMeshTile(x, y);
        }
    }
    (void)sum;
    return tiles;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned long minor = data[0] == 0 ? 231 : data[0];
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data + 1, size - 1));
    // A map is too large for the stack.
    const std::unique_ptr<VHMap> loaded = std::make_unique<VHMap>();
    VHMap& map = *loaded;
    if (map.Load(0, minor, *file) != keseOK)
        return 0;
    // Each tile came from at least its elevation and visibility words of the input.
    if (Walk(map) * (4 + 4 * static_cast<uint64_t>(RTSTile::WordsFor(map.mNumPlayers))) > size)
        std::abort();
    map.ComputeChecksum();
    const std::unique_ptr<FSMemoryFile> first = Saved(map, 231);
    std::unique_ptr<FSMemoryFile> copy(
        VHFuzz::MemoryFile(first->GetData(), first->GetDataLength()));
    const std::unique_ptr<VHMap> reloaded = std::make_unique<VHMap>();
    if (reloaded->Load(0, 231, *copy) != keseOK)
        std::abort();
    Walk(*reloaded);
    const std::unique_ptr<FSMemoryFile> second = Saved(*reloaded, 231);
    if (second->GetDataLength() != first->GetDataLength() ||
        std::memcmp(second->GetData(), first->GetData(), first->GetDataLength()) != 0)
        std::abort();
    return 0;
}
