// The lobby toolkit's BMP, QRI and TGA decoders from any bytes in memory, to native pictures and
// to raw ones: the first byte picks the decoder (its value mod 3) and the form (mod 6 below or
// above 3). A decode never throws, never reads outside the block and never makes a picture past
// the pixel cap.
#include "BMPDecoder.h"
#include "GUIDecoderFuzz.h"
#include "QRIDecoder.h"
#include "TGADecoder.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int choice = data[0] % 6;
    BMPDecoder bmp;
    QRIDecoder qri;
    TGADecoder tga;
    ImageDecoder* const decoders[3] = {&bmp, &qri, &tga};
    FuzzImageDecoder(*decoders[choice % 3], choice < 3, data + 1, size - 1);
    return 0;
}
