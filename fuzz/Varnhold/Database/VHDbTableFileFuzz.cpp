// The binary table readers on any image: the first input byte picks the reader, the rest is the
// table file, handed in as a memory file. A reader refuses what it cannot read; it never reads
// outside the image or sizes a table by a count the image cannot hold. Every input starts from
// empty tables.
#include "VHDbFuzzTables.h"
#include "VHFuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const VHFuzz::TableReader& reader = VHFuzz::kTableReaders[data[0] % VHFuzz::kTableReaderCount];
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data + 1, size - 1));
    reader.mRead(file.get());
    VHFuzz::UnloadTables();
    return 0;
}
