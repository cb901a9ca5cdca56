/*
 * Decodes a PNG stream into a 32-bit raw picture, or reads just its dimensions. Both paths pull
 * bytes from mReader and let GEOpenFormats parse them; any failure ends in null or false.
 */
#include "PNGDecoder.h"

#include "FileReader.h"
#include "GEOpenFormats.h"

#include <cstring>
#include <string>
#include <vector>

namespace QORAPI {

namespace {

// The signature and the header chunk: all the size query needs.
constexpr uint64_t kHeaderBytes = 33;

} // namespace

SmartPtr<RawImage> PNGDecoder::DoDecodeRaw()
{
    if (mReader == nullptr)
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!ReadRemainingBytes(*mReader, bytes))
        return nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string error;
    // The size in the header is checked before decoding, so an oversized picture is refused before
    // its pixels are unpacked.
    if (!GEOpenFormats::ReadPngSize(bytes.data(), bytes.size(), width, height, error) ||
        !DecodedSizeAllowed(width, height))
        return nullptr;
    std::vector<uint32_t> words;
    bool transparent = false;
    // Decoding writes width and height again, so the limit is applied to the values the image is
    // really created with.
    if (!GEOpenFormats::DecodePngWords(bytes.data(), bytes.size(), words, width, height,
                                       transparent, error) ||
        !DecodedSizeAllowed(width, height))
        return nullptr;
    SmartPtr<RawImage32> image =
        CreateRawImage32(static_cast<int>(width), static_cast<int>(height));
    // The copy below needs equal sizes: a 3 by 2 picture must have 6 words and a 24-byte buffer.
    if (image->GetBufferSize() != words.size() * 4)
        return nullptr;
    if (!words.empty())
        std::memcpy(image->Words(), words.data(), words.size() * 4);
    image->SetTransparency(transparent);
    return image;
}

bool PNGDecoder::DoGetAttrib(ImageAttributes& attributes)
{
    if (mReader == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string error;
    // Reads no more than the header bytes, and refuses dimensions that would turn negative in the
    // signed 32-bit attributes.
    if (!ReadRemainingBytes(*mReader, bytes, kHeaderBytes) ||
        !GEOpenFormats::ReadPngSize(bytes.data(), bytes.size(), width, height, error) ||
        width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    attributes.mWidth = static_cast<int32_t>(width);
    attributes.mHeight = static_cast<int32_t>(height);
    return true;
}

} // namespace QORAPI
