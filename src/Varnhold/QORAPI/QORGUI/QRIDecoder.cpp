#include "QRIDecoder.h"

#include "FileReader.h"

#include <cstring>

namespace QORAPI {
namespace {

// The magic and the bit count; false for anything but "QRI" and 32.
bool ReadSignature(FileReader& in)
{
    uint8_t magic[3];
    in.ReadBytes(magic, sizeof magic);
    return std::memcmp(magic, "QRI", 3) == 0 && in.ReadLong() == 32;
}

} // namespace

SmartPtr<RawImage> QRIDecoder::DoDecodeRaw()
{
    try {
        FileReader& in = *mReader;
        if (!ReadSignature(in))
            return SmartPtr<RawImage>();
        const bool alpha = in.ReadByte() != 0;
        const int64_t width = static_cast<int32_t>(in.ReadLong());
        const int64_t height = static_cast<int32_t>(in.ReadLong());
        // Each side on its own, then the product in 64 bits: two negative sides, or one that
        // the image's 16-bit size would cut, never reach the allocation.
        if (width <= 0 || height <= 0 || width > kQRIMaxSize || height > kQRIMaxSize ||
            !DecodedSizeAllowed(width, height))
            return SmartPtr<RawImage>();
        const uint64_t bytes = static_cast<uint64_t>(width * height * 4);
        const uint64_t position = in.pos();
        const uint64_t total = in.length();
        if (position > total || total - position < bytes)
            return SmartPtr<RawImage>();
        SmartPtr<RawImage32> image =
            CreateRawImage32(static_cast<int>(width), static_cast<int>(height));
        if (image->GetBufferSize() != bytes)
            return SmartPtr<RawImage>();
        image->SetTransparency(alpha);
        in.ReadBytes(image->GetBuffer(), bytes);
        return image;
    } catch (const FileReaderException&) {
        return SmartPtr<RawImage>();
    }
}

bool QRIDecoder::DoGetAttrib(ImageAttributes& attributes)
{
    FileReader& in = *mReader;
    if (!ReadSignature(in))
        return false;
    in.ReadByte();
    attributes.mWidth = static_cast<int32_t>(in.ReadLong());
    attributes.mHeight = static_cast<int32_t>(in.ReadLong());
    return true;
}

} // namespace QORAPI
