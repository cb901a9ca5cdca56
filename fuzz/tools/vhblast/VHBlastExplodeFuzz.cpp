// vhblast_explode on any input: it must end in a result or a refusal, write nothing outside the
// output it is given, and never produce more than the PK01 reader's bound for a stream's length.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vhblast.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Room beyond the bound, so that passing it shows instead of filling the output.
    const size_t bound = size * 189;
    std::vector<uint8_t> output(bound + 64);
    const int64_t written = vhblast_explode(data, size, output.data(), output.size());
    if (written > static_cast<int64_t>(bound))
        std::abort();

    // With less room the output is refused as full; what it holds is the start of the whole
    // output, and the rest of the room is left as it was (a copy that does not fit is not begun).
    if (written > 0) {
        const size_t room = static_cast<size_t>(written) / 2;
        std::vector<uint8_t> small(room + 1, 0xA5);
        const int64_t again = vhblast_explode(data, size, small.data(), room);
        if (again != VHBLAST_ERR_OUTPUT_FULL || small[room] != 0xA5)
            std::abort();
        size_t same = 0;
        while (same < room && small[same] == output[same])
            ++same;
        for (size_t i = same; i < room; ++i) {
            if (small[i] != 0xA5)
                std::abort();
        }
    }
    return 0;
}
