// The lobby toolkit's BMP, QRI and TGA decoders from any bytes in memory, to native pictures and
// to raw ones: the first byte picks the decoder (its value mod 3) and the form (mod 6 below or
// above 3). A decode never throws, never reads outside the block and never makes a picture past
// the pixel cap.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "BMPDecoder.h"
#include "QRIDecoder.h"
#include "TGADecoder.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int choice = data[0] % 6;
    // A copy of exactly the picture's size, so that any read past it is caught.
    const size_t length = size - 1;
    uint8_t* const block = new uint8_t[length != 0 ? length : 1];
    if (length != 0)
        std::memcpy(block, data + 1, length);
    BMPDecoder bmp;
    QRIDecoder qri;
    TGADecoder tga;
    ImageDecoder* const decoders[3] = {&bmp, &qri, &tga};
    ImageDecoder& decoder = *decoders[choice % 3];
    int width = 0;
    int height = 0;
    if (choice < 3) {
        const SmartPtr<NativeImage> native = decoder.Decode(nullptr, block, length);
        if (native) {
            width = native->GetWidth();
            height = native->GetHeight();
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
    return 0;
}
