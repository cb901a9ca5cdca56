// The lobby toolkit's resource collections from any bytes in memory: the table is read and
// checked, every entry decoded (images need a window and stay null here), every string, colour
// and font text read. An entry never claims data past the block, and nothing reads outside it.
#include "ResourceCollection.h"

#include <cstdlib>
#include <cstring>

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t* const block = new uint8_t[size != 0 ? size : 1];
    if (size != 0)
        std::memcpy(block, data, size);
    {
        ResourceCollection collection;
        collection.Open(block, size);
        for (const auto& [id, entry] : collection.GetEntries()) {
            if (entry->mDataOffset < 0 || entry->mDataSize < 0 ||
                static_cast<uint64_t>(entry->mDataOffset) +
                        static_cast<uint64_t>(entry->mDataSize) >
                    size)
                std::abort();
            collection.GetString(id);
            collection.GetColor(id);
            FontDescriptor descriptor;
            ResourceCollection::ParseFont(entry->mText, descriptor);
        }
        collection.DecodeAll(true);
    }
    delete[] block;
    return 0;
}
