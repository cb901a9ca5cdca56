// PNG pictures through the graphics engine's PNG reader: every colour type and depth, palettes
// with tRNS, interlaced or not, as 32-bit raw pictures 0xAARRGGBB. The header is read first and
// the decoders' pixel cap applies before any pixel memory; a damaged or refused file gives null.
#pragma once

#include "ImageDecoder.h"

namespace QORAPI {

class PNGDecoder : public ImageDecoder
{
public:
    // The transparency flag is set when the file has an alpha channel or a tRNS chunk.
    SmartPtr<RawImage> DoDecodeRaw() override;
    bool DoGetAttrib(ImageAttributes& attributes) override;
    ImageDecoder* Duplicate() override { return new PNGDecoder(); }
};

} // namespace QORAPI
