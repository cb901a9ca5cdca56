// Truevision TGA pictures: colour-mapped and true-colour, uncompressed or run-length encoded, at
// 8, 16, 24 and 32 bits. A header the decoder does not take and an early end of the data throw
// FileReaderException (the decoders' entry points turn it into null).
#pragma once

#include "ImageDecoder.h"

#include <cstdint>

namespace QORAPI {

class FileReader;

struct TGAHeader
{
    uint8_t mIdLength = 0;
    uint8_t mColorMapType = 0;
    uint8_t mImageType = 0;
    int16_t mColorMapFirst = 0;
    int16_t mColorMapLength = 0;
    uint8_t mColorMapEntryBits = 0;
    int16_t mWidth = 0;
    int16_t mHeight = 0;
    uint8_t mPixelBits = 0;
    uint8_t mDescriptor = 0;
};

// Reads and checks the 18-byte header, then skips the image id; throws on a header it does not
// accept (an empty message).
void TGA_ReadHeader(FileReader& in, TGAHeader& header);

class TGADecoder : public ImageDecoder
{
public:
    SmartPtr<RawImage> DoDecodeRaw() override;
    bool DoGetAttrib(ImageAttributes& attributes) override;
    ImageDecoder* Duplicate() override { return new TGADecoder(); }
};

} // namespace QORAPI
