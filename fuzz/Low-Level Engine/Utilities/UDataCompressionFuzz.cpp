// "PK01" blocks: UDataCompression::Decompress into room of the declared size, and the memory
// file's unpacking in place. Both refuse damage cleanly, never write beyond the room, and agree:
// the memory file unpacks exactly the blocks whose stream gives the declared size.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "UDataCompression.h"
#include "VHFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* const block = reinterpret_cast<const char*>(data);
    const unsigned long length = static_cast<unsigned long>(size);
    unsigned long declared = 0;
    const bool packed = UDataCompression::GetDecompressedSize(block, length, declared) == keseOK;
    if (packed != UDataCompression::GetIsCompressed(block, length))
        std::abort();

    const unsigned long largest = UDataCompression::GetLargestDecompressedSize(length);
    const unsigned long room = declared < largest ? declared : largest;
    std::vector<char> out(room);
    unsigned long produced = 0;
    UDataCompression codec;
    const ESResult result = codec.Decompress(block, length, out.data(), room, produced);
    if (result != keseOK && produced != 0)
        std::abort();
    const bool exact = result == keseOK && produced == declared;

    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data, size));
    unsigned long unpacked = 0;
    const ESResult inPlace = file->Decompress(unpacked);
    if (!packed) {
        if (inPlace != keseOK || unpacked != length)
            std::abort();
        return 0;
    }
    if ((inPlace == keseOK) != exact)
        std::abort();
    if (exact && (file->GetDataLength() != declared ||
                  (declared != 0 && std::memcmp(file->GetData(), out.data(), declared) != 0)))
        std::abort();
    return 0;
}
