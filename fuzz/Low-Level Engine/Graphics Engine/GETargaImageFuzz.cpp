// Targa decoding of any bytes: a decoded image has its stated size and exactly one pixel per
// position; a refused one leaves nothing behind.
#include <cstdlib>
#include <vector>

#include "GETargaImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned long width = 0;
    unsigned long height = 0;
    std::vector<uint32_t> pixels;
    const ESResult result = GEDecodeTarga(data, size, width, height, pixels);
    if (result == keseOK) {
        if (width == 0 || height == 0 || width > kGETargaMaximumSide ||
            height > kGETargaMaximumSide || pixels.size() != width * height)
            std::abort();
    } else if (result != keseBadData || width != 0 || height != 0 || !pixels.empty()) {
        std::abort();
    }
    return 0;
}
