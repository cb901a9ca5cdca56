// The engine's explode against vhblast_explode on any stream: both accept the same streams with the
// same bytes, and both refuse the same damaged ones. The first input byte picks the size of the
// pieces the engine's reader hands over (5 to 20 bytes, or all it asks for), so that stream ends
// inside a piece are tried too. Two differences are by design: the engine refuses a first block of
// fewer than 5 bytes (result 3) even where it would hold a whole stream, such as the 4 bytes
// imploding nothing gives; and a copy from before the first output byte, which vhblast refuses,
// copies zeros from the engine's cleared history.
#include <cstdlib>
#include <cstring>

#include "UDCLCodecFuzzSupport.h"
#include "vhblast.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned int piece = data[0] & 0x10 ? 5 + (data[0] & 0x0F) : 0;
    ++data;
    --size;

    std::vector<uint8_t> engine;
    const unsigned int result = VHFuzz::Explode(data, size, piece, engine);

    if (size < 5) {
        if (result != kUDCShortInput || !engine.empty())
            std::abort();
        return 0;
    }
    std::vector<uint8_t> reference(size * 189 + 64);
    const int64_t written = vhblast_explode(data, size, reference.data(), reference.size());
    if (written == VHBLAST_ERR_DISTANCE)
        return 0;
    if ((result == kUDCOK) != (written >= 0))
        std::abort();
    if (written >= 0) {
        if (engine.size() != static_cast<size_t>(written))
            std::abort();
        if (written != 0 && std::memcmp(engine.data(), reference.data(), engine.size()) != 0)
            std::abort();
    }
    return 0;
}
