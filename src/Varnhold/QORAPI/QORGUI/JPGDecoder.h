// JPEG pictures through the graphics engine's JPEG reader, as 32-bit raw pictures 0x00RRGGBB
// (grey in all three channels, alpha 0, no transparency). The header is read first and the
// decoders' pixel cap applies before any pixel memory. A stream cut short still gives its picture
// at full size, the missing part as the reader completed it; an empty, damaged or refused file
// gives null.
#pragma once

#include "ImageDecoder.h"

namespace QORAPI {

class JPGDecoder : public ImageDecoder
{
public:
    SmartPtr<RawImage> DoDecodeRaw() override;
    bool DoGetAttrib(ImageAttributes& attributes) override;
    ImageDecoder* Duplicate() override { return new JPGDecoder(); }
};

} // namespace QORAPI
