// Windows bitmaps: the full reader (1, 4, 8, 16, 24 and 32 bits, bit fields, colour tables,
// top-down rows) gives native images; the raw reader (24, 8 and 4 bits) gives raw 32-bit or
// palette images for decodes through the registry.
#pragma once

#include "ImageDecoder.h"

namespace QORAPI {

// The largest width and height either reader accepts.
constexpr int kBMPMaxSize = 32767;

class BMPDecoder : public ImageDecoder
{
public:
    SmartPtr<NativeImage> DoDecode(DisplayContext* context) override;
    SmartPtr<RawImage> DoDecodeRaw() override;
    bool DoGetAttrib(ImageAttributes& attributes) override;
    ImageDecoder* Duplicate() override { return new BMPDecoder(); }

    // The full reader's pixels, before conversion for a display context; null on any failure.
    SmartPtr<RawImage32> DecodeFull();
};

} // namespace QORAPI
