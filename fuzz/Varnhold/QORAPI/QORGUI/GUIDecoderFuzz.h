// One fuzz input through one of the lobby toolkit's picture decoders: a copy of exactly the
// input's size (so that any read past it is caught) decoded to a native or a raw picture, then
// its attributes read. A picture past the pixel cap aborts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ImageDecoder.h"

inline void FuzzImageDecoder(QORAPI::ImageDecoder& decoder, const bool native,
                             const uint8_t* const data, const size_t length)
{
    using namespace QORAPI;
    uint8_t* const block = new uint8_t[length != 0 ? length : 1];
    if (length != 0)
        std::memcpy(block, data, length);
    int width = 0;
    int height = 0;
    if (native) {
        const SmartPtr<NativeImage> image = decoder.Decode(nullptr, block, length);
        if (image) {
            width = image->GetWidth();
            height = image->GetHeight();
        }
    } else {
        const SmartPtr<RawImage> raw = decoder.DecodeRaw(block, length);
        if (raw) {
            width = raw->GetWidth();
            height = raw->GetHeight();
        }
    }
    if (!DecodedSizeAllowed(width, height))
        std::abort();
    ImageAttributes attributes;
    decoder.GetImageAttributes(block, length, attributes);
    delete[] block;
}
