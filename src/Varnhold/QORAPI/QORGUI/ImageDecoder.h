// Picture decoding: ImageDecoder is the base of the decoders of one format each, read through a
// FileReader from a file, a memory block or the caller's reader; MultiImageDecoder owns a set of
// them and hands each decode to the one registered for the file name's extension (any ASCII
// case), passing the skin patch over decodes by name and keeping the animation an animated format
// leaves behind.
#pragma once

#include "Animation.h"
#include "Image.h"
#include "StringUtil.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace QORAPI {

class DisplayContext;
class FileReader;

// The most pixels one decoded picture may have, and an animation's composite.
constexpr int64_t kDecodedImageMaxPixels = 16 * 1024 * 1024;
constexpr int64_t kAnimationMaxPixels = 64 * 1024 * 1024;

// Whether a picture of that size is within the decoders' pixel cap (sizes below 0 are not).
bool DecodedSizeAllowed(int64_t width, int64_t height, int64_t maxPixels = kDecodedImageMaxPixels);

struct ImageAttributes
{
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

class ImageDecoder
{
public:
    ImageDecoder() = default;
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;
    virtual ~ImageDecoder();

    // The entry points: each opens (or takes) a reader, makes it the current one and calls one Do
    // operation. A source that does not open gives null or false. A reader's exception and an
    // allocation that fails give null: a damaged or hostile picture never reaches the caller as
    // an exception.
    SmartPtr<NativeImage> Decode(DisplayContext* context, const char* name);
    SmartPtr<NativeImage> Decode(DisplayContext* context, FileReader& reader);
    SmartPtr<NativeImage> Decode(DisplayContext* context, const void* data, unsigned long length);
    SmartPtr<RawImage> DecodeRaw(const char* name);
    SmartPtr<RawImage> DecodeRaw(FileReader& reader);
    SmartPtr<RawImage> DecodeRaw(const void* data, unsigned long length);
    bool GetImageAttributes(const char* name, ImageAttributes& attributes);
    bool GetImageAttributes(FileReader& reader, ImageAttributes& attributes);
    bool GetImageAttributes(const void* data, unsigned long length, ImageAttributes& attributes);

    // Raw decodes, then converts for the context.
    virtual SmartPtr<NativeImage> DoDecode(DisplayContext* context);
    virtual SmartPtr<RawImage> DoDecodeRaw() = 0;
    // Reads no more than width and height; true when the stream is of this format.
    virtual bool DoGetAttrib(ImageAttributes& attributes) = 0;
    // The animation of the last decode of an animated format; null here.
    virtual SmartPtr<Animation> GetAnimation();
    // A new decoder of the same kind in its initial state, owned by the caller.
    virtual ImageDecoder* Duplicate() = 0;

    static SmartPtr<RawImage32> CreateRawImage32(int width, int height);
    static SmartPtr<RawImage8> CreateRawImage8(int width, int height, Palette* palette);

    FileReader* GetCurrentReader() const { return mReader; }
    void SetCurrentReader(FileReader* reader) { mReader = reader; }

protected:
    FileReader* mReader = nullptr;

private:
    SmartPtr<NativeImage> GuardedDecode(DisplayContext* context);
    SmartPtr<RawImage> GuardedDecodeRaw();
    bool GuardedAttrib(ImageAttributes& attributes);
};

class MultiImageDecoder : public ImageDecoder
{
public:
    MultiImageDecoder() = default;
    ~MultiImageDecoder() override;

    // Takes ownership; maps the extension (any case) to the decoder, replacing an earlier one,
    // which stays owned until the registry goes.
    void AddDecoder(ImageDecoder* decoder, const char* extension);
    // The extension is what follows the last '.' of the part after the last backslash.
    void SetFileName(const char* name);
    const std::string& GetExtension() const { return mExtension; }
    // The decoder mapped to the extension, or null.
    ImageDecoder* FindDecoder(const std::string& extension) const;

    // By name: the extension of the name picks the decoder; skin pictures are patched.
    SmartPtr<NativeImage> Decode(DisplayContext* context, const char* name);
    SmartPtr<RawImage> DecodeRaw(const char* name);
    bool GetImageAttributes(const char* name, ImageAttributes& attributes);
    using ImageDecoder::Decode;
    using ImageDecoder::DecodeRaw;
    using ImageDecoder::GetImageAttributes;

    SmartPtr<NativeImage> DoDecode(DisplayContext* context) override;
    SmartPtr<RawImage> DoDecodeRaw() override;
    bool DoGetAttrib(ImageAttributes& attributes) override;
    SmartPtr<Animation> GetAnimation() override { return GetAnimation(true); }
    // A fresh duplicate of each extension's decoder, one per extension.
    ImageDecoder* Duplicate() override;
    // The last animation; without includeSingleFrame only one of 2 frames or more.
    virtual SmartPtr<Animation> GetAnimation(bool includeSingleFrame);

    size_t GetDecoderCount() const { return mDecoders.size(); }

private:
    // The decoder for the current extension with the current reader handed on, or null.
    ImageDecoder* Dispatch();

    std::set<ImageDecoder*> mDecoders;
    std::map<std::string, ImageDecoder*, StringLessNoCase> mExtensions;
    SmartPtr<Animation> mLastAnimation;
    std::string mExtension;
};

// The most bytes of an encoded picture a decoder reads whole into memory.
constexpr uint64_t kEncodedImageMaxBytes = 256u * 1024 * 1024;

// What the reader holds from its position on, up to at most bytes (whole when 0); false when it
// is longer than kEncodedImageMaxBytes.
bool ReadRemainingBytes(FileReader& reader, std::vector<uint8_t>& bytes, uint64_t most = 0);

// Registers the decoders every window manager offers: BMP as "bmp", then QRI as "qri", then PNG
// as "png" and JPEG as "jpg", "jpe", "jpeg" and "pjpeg".
void RegisterStandardDecoders(MultiImageDecoder& registry);

} // namespace QORAPI
