// The CSV and YAML text forms of the database tables and their compiler on any text: the first
// input byte picks the table of the schema, the rest is its text. Compiling ends in an image or a
// message; an image compiles the same again, and a message names the table.
#include <cstdlib>
#include <string>
#include <vector>

#include "VHDTSchema.h"
#include "VHDataText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const VHDTTable& table = kVHDTTables[data[0] % kVHDTTableCount];
    const char* const text = reinterpret_cast<const char*>(data + 1);
    std::vector<uint8_t> image;
    std::string error;
    if (!VHDataText::Compile(table.name, text, size - 1, image, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    std::vector<uint8_t> again;
    if (!VHDataText::Compile(table.name, text, size - 1, again, error) || again != image)
        std::abort();
    return 0;
}
