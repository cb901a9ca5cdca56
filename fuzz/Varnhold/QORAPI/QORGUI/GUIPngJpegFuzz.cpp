// The lobby toolkit's PNG and JPEG decoders from any bytes in memory, to native pictures and to
// raw ones: the first byte picks the decoder (its value mod 2) and the form (mod 4 below or above
// 2). A decode never throws, never reads outside the block and never makes a picture past the
// pixel cap.
#include "GUIDecoderFuzz.h"
#include "JPGDecoder.h"
#include "PNGDecoder.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int choice = data[0] % 4;
    PNGDecoder png;
    JPGDecoder jpeg;
    ImageDecoder& decoder = choice % 2 == 0 ? static_cast<ImageDecoder&>(png) : jpeg;
    FuzzImageDecoder(decoder, choice < 2, data + 1, size - 1);
    return 0;
}
