#include "JPGDecoder.h"

#include "FileReader.h"
#include "GEJPEGCodec.h"

#include <vector>

namespace QORAPI {

SmartPtr<RawImage> JPGDecoder::DoDecodeRaw()
{
    if (mReader == nullptr)
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadRemainingBytes(*mReader, bytes) || bytes.empty())
        return nullptr;
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned long components = 0;
    if (GEReadJPEGHeader(bytes.data(), bytes.size(), width, height, components) != keseOK ||
        !DecodedSizeAllowed(static_cast<int64_t>(width), static_cast<int64_t>(height)))
        return nullptr;
    std::vector<uint8_t> rgb;
    size_t consumed = 0;
    GEDecodeJPEG(bytes.data(), bytes.size(), rgb, width, height, components, consumed);
    // A stream the reader completed after damage (cut short, say) keeps its rows and is taken.
    const size_t pixels = static_cast<size_t>(width) * height;
    if (pixels == 0 || rgb.size() != pixels * 3 ||
        !DecodedSizeAllowed(static_cast<int64_t>(width), static_cast<int64_t>(height)))
        return nullptr;
    SmartPtr<RawImage32> image =
        CreateRawImage32(static_cast<int>(width), static_cast<int>(height));
    uint32_t* const words = image->Words();
    const uint8_t* p = rgb.data();
    for (size_t i = 0; i < pixels; ++i, p += 3)
        words[i] = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    return image;
}

bool JPGDecoder::DoGetAttrib(ImageAttributes& attributes)
{
    if (mReader == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned long components = 0;
    if (!ReadRemainingBytes(*mReader, bytes) || bytes.empty() ||
        GEReadJPEGHeader(bytes.data(), bytes.size(), width, height, components) != keseOK)
        return false;
    attributes.mWidth = static_cast<int32_t>(width);
    attributes.mHeight = static_cast<int32_t>(height);
    return true;
}

} // namespace QORAPI
