// The lobby toolkit's GIF decoder from any bytes in memory: the first byte picks the native (even)
// or the raw (odd) form. A decode never throws, never reads outside the block and never makes a
// picture or a frame past the pixel caps.
#include "GIFDecoder.h"
#include "GUIDecoderFuzz.h"

using namespace QORAPI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    GIFDecoder decoder;
    FuzzImageDecoder(decoder, data[0] % 2 == 0, data + 1, size - 1);
    if (const SmartPtr<Animation> animation = decoder.GetAnimation()) {
        for (size_t i = 0; i < animation->GetFrameCount(); ++i) {
            const Image* const image = animation->GetFrame(i)->mImage.get();
            if (image != nullptr &&
                image->GetWidth() * int64_t{image->GetHeight()} > kGIFImageMaxPixels)
                std::abort();
        }
    }
    return 0;
}
