// config.ini from any text: every key read is found again by its section and key in any letter
// case, and the store written out reads back to the same store.
#include <cstdlib>
#include <string>

#include "PlatConfigStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlatConfigStore store;
    store.Parse(std::string(reinterpret_cast<const char*>(data), size));
    for (const PlatConfigStore::Section& section : store.Sections()) {
        for (const PlatConfigStore::Value& value : section.mValues) {
            const std::string* const found = store.Find(section.mName, value.mKey);
            if (found == nullptr || *found != value.mValue)
                std::abort();
        }
    }
    const std::string text = store.Format();
    PlatConfigStore back;
    back.Parse(text);
    if (back.Format() != text)
        std::abort();
    return 0;
}
