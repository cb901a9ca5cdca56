// The toolkit's own raw picture files: "QRI", a bit count of 32, an alpha flag, the width and the
// height, then the 32-bit pixels top row first.
#pragma once

#include "ImageDecoder.h"

namespace QORAPI {

// The largest width and height of a QRI picture.
constexpr int kQRIMaxSize = 32767;

class QRIDecoder : public ImageDecoder
{
public:
    SmartPtr<RawImage> DoDecodeRaw() override;
    bool DoGetAttrib(ImageAttributes& attributes) override;
    ImageDecoder* Duplicate() override { return new QRIDecoder(); }
};

} // namespace QORAPI
