// PNG images of any bytes as one frame, and the same bytes as the second frame behind a small good
// image: a conversion either gives a texture file whose frames fill it exactly or a message;
// nothing is read outside the image and nothing leaks.
#include <cstdlib>
#include <vector>

#include "GEOpenFormats.h"

namespace {

// The file's frames, each a format byte, an 18-byte Targa header and its pixels, end where the
// file ends.
bool FramesFill(const std::vector<uint8_t>& file)
{
    if (file.size() < 14)
        return false;
    const uint32_t frames =
        file[2] | file[3] << 8 | file[4] << 16 | static_cast<uint32_t>(file[5]) << 24;
    size_t at = 14;
    for (uint32_t f = 0; f < frames; ++f) {
        if (file.size() - at < 19)
            return false;
        const size_t width = file[at + 13] | file[at + 14] << 8;
        const size_t height = file[at + 15] | file[at + 16] << 8;
        at += 19 + width * height * (file[at + 17] / 8);
        if (at > file.size())
            return false;
    }
    return at == file.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> image(data, data + size);
    std::vector<uint8_t> output;
    std::string error;
    if (GEOpenFormats::PngToKxt({image}, output, error) && !FramesFill(output))
        std::abort();
    std::vector<uint8_t> first;
    if (GEOpenFormats::PngToKxt({image, image}, first, error) && !FramesFill(first))
        std::abort();
    return 0;
}
