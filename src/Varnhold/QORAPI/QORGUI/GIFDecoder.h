// GIF pictures (87a and 89a): every image of the stream becomes one frame of an animation; the
// first frame's image is the result of a decode and the animation stays with the decoder until the
// next one. The LZW string table is part of the object, so a decode allocates nothing per code.
#pragma once

#include "ImageDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QORAPI {

// The most pixels one image of a GIF stream may have.
constexpr int64_t kGIFImageMaxPixels = 9000000;
// The most frames one stream gives; the images after them are not read.
constexpr size_t kGIFMaxFrames = 8192;

class GIFDecoder : public ImageDecoder
{
public:
    GIFDecoder();
    ~GIFDecoder() override;

    // Registers a new decoder as "gif".
    static void Add(MultiImageDecoder* registry);

    SmartPtr<NativeImage> DoDecode(DisplayContext* context) override;
    SmartPtr<RawImage> DoDecodeRaw() override;
    // The screen size; true when the stream begins with "GIF" in any case.
    bool DoGetAttrib(ImageAttributes& attributes) override;
    SmartPtr<Animation> GetAnimation() override { return mAnimation; }
    ImageDecoder* Duplicate() override { return new GIFDecoder(); }

    // What the last decode read, for callers that inspect a stream.
    int GetLoopCount() const { return mLoopCount; }
    int GetScreenWidth() const { return mScreenWidth; }
    int GetScreenHeight() const { return mScreenHeight; }

private:
    struct StringEntry
    {
        int16_t mPrefix;
        uint8_t mFirst;
        uint8_t mLast;
        uint16_t mLength;
    };

    void InitStringTable();
    bool ReadSignature();
    void ReadScreenDescriptor();
    SmartPtr<Palette> ReadColorMap(int count);
    void ReadExtension();
    void ReadImage();
    void ReadImageData();
    void NextImage();
    SmartPtr<Image> BaseDecode();

    // The LZW codes of one image into pixels (row-major, in stream row order); returns when the
    // data ends, however it ends, with the reader after the image's block terminator.
    void DecodeCodes(int minimumCodeSize, int firstBlockSize, std::vector<uint8_t>& pixels);

    DisplayContext* mContext = nullptr;
    std::string mSignature;
    uint16_t mScreenWidth = 0;
    uint16_t mScreenHeight = 0;
    uint8_t mGlobalTableExponent = 0;
    bool mGlobalTable = false;
    SmartPtr<Palette> mGlobalPalette;
    std::vector<SmartPtr<AnimationFrame>> mFrames;
    uint16_t mLoopCount = 0;
    int32_t mImageWidth = 0;
    int32_t mImageHeight = 0;
    int32_t mTransparentIndex = -1;
    bool mInterlaced = false;
    SmartPtr<Palette> mPalette;
    SmartPtr<AnimationFrame> mFrame;
    bool mPartialFrames = false;
    bool mRawMode = false;
    // The pixels of the frames read so far in this decode, held under the animation cap.
    int64_t mFramePixels = 0;
    SmartPtr<Image> mLastImage;
    SmartPtr<Animation> mAnimation;
    StringEntry mTable[4096];
};

} // namespace QORAPI
