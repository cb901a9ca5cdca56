// Saved data from any bytes: a run of chunks read one after another until one is refused. Chunks of
// odd tags are skipped unread, the others are read, unpacked and loaded through a test prototype
// registered for tags 0 to 3; every object loaded saves into a new chunk and loads back equal.
#include <cstdlib>
#include <memory>
#include <vector>

#include "FSChunk.h"
#include "FSMemoryFile.h"
#include "FSPersistent.h"
#include "FSPersistentList.h"
#include "UString.h"
#include "UWideString.h"
#include "VHFuzzSupport.h"
#include "VHFuzzRecord.h"

namespace {

// Loads the object of a chunk and checks that it saves and loads back equal.
void LoadAndRoundTrip(FSChunk& chunk)
{
    FSPersistent* loaded = nullptr;
    const ESResult result = chunk.LoadPersistentFromChunk(loaded);
    std::unique_ptr<FSPersistent> owned(loaded);
    if (result != keseOK)
        return;
    const VHFuzz::Record& record = static_cast<const VHFuzz::Record&>(*loaded);

    FSChunk out;
    VHFuzz::Record copy = record;
    if (out.SavePersistentToChunk(chunk.GetMajorVersion(), chunk.GetMinorVersion(), &copy) !=
        keseOK)
        return; // data that begins with the "PK01" magic is refused on saving
    FSMemoryFile file(256, true, 1);
    if (out.SaveChunkToFile(file) != keseOK)
        std::abort();
    file.SetPosition(0, 0, false);
    FSChunk back;
    if (back.LoadChunkFromFile(file) != keseOK)
        std::abort();
    FSPersistent* again = nullptr;
    const ESResult reloaded = back.LoadPersistentFromChunk(again);
    std::unique_ptr<FSPersistent> ownedAgain(again);
    if (reloaded != keseOK || !(static_cast<const VHFuzz::Record&>(*again) == record))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (int64_t tag = 0; tag < 4; ++tag)
        FSPersistentList::Instance()->RegisterPersistent(new VHFuzz::Record(tag));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data, size));
    for (;;) {
        FSChunk chunk;
        if (chunk.LoadChunkHeader(*file) != keseOK)
            return 0;
        if (chunk.GetTagID() & 1) {
            if (chunk.SkipChunk(*file) != keseOK)
                return 0;
            continue;
        }
        if (chunk.LoadChunkFromFile(*file) != keseOK)
            return 0;
        LoadAndRoundTrip(chunk);
    }
}
