/*
 * Runs picture decoding from a name, a reader or a memory block down to a format's own code. The
 * base entry points set mReader and call a guarded wrapper, which calls the matching Do operation
 * and turns read failures into null or false. The registry is itself a decoder: its Do operations
 * look up the decoder for mExtension, lend it the current reader and call its Do operation
 * directly. By-name calls on the registry set mExtension first; its reader and memory calls use
 * the extension already set, so SetFileName must come before them.
 */
#include "ImageDecoder.h"

#include "BMPDecoder.h"
#include "FileReader.h"
#include "JPGDecoder.h"
#include "PNGDecoder.h"
#include "PlatGUISkin.h"
#include "QRIDecoder.h"

#include <new>

namespace QORAPI {

bool DecodedSizeAllowed(const int64_t width, const int64_t height, const int64_t maxPixels)
{
    // The side limits come first and keep the product at or below 65535 * 65535, which int64_t
    // holds. With the default cap 4096 x 4096 just passes and 4097 x 4096 does not. Sides of zero
    // pass.
    return width >= 0 && height >= 0 && width <= kImageMaxSize && height <= kImageMaxSize &&
           width * height <= maxPixels;
}

ImageDecoder::~ImageDecoder() = default;

SmartPtr<NativeImage> ImageDecoder::GuardedDecode(DisplayContext* const context)
{
    try {
        return DoDecode(context);
    } catch (const FileReaderException&) {
    } catch (const std::bad_alloc&) {
    }
    return SmartPtr<NativeImage>();
}

SmartPtr<RawImage> ImageDecoder::GuardedDecodeRaw()
{
    try {
        return DoDecodeRaw();
    } catch (const FileReaderException&) {
    } catch (const std::bad_alloc&) {
    }
    return SmartPtr<RawImage>();
}

bool ImageDecoder::GuardedAttrib(ImageAttributes& attributes)
{
    try {
        return DoGetAttrib(attributes);
    } catch (const FileReaderException&) {
    }
    return false;
}

SmartPtr<NativeImage> ImageDecoder::Decode(DisplayContext* const context, const char* const name)
{
    FileReader reader;
    if (name == nullptr || !reader.Open(name))
        return SmartPtr<NativeImage>();
    mReader = &reader;
    SmartPtr<NativeImage> result = GuardedDecode(context);
    // The reader is a local that dies on return, so the pointer must not outlive this call. The
    // wrapper returns normally after the failures it catches, so this line runs for them too.
    mReader = nullptr;
    return result;
}

SmartPtr<NativeImage> ImageDecoder::Decode(DisplayContext* const context, FileReader& reader)
{
    if (!reader.IsOpen())
        return SmartPtr<NativeImage>();
    // Nothing rewinds the reader here: decoding starts wherever the caller left it.
    mReader = &reader;
    return GuardedDecode(context);
}

SmartPtr<NativeImage> ImageDecoder::Decode(DisplayContext* const context, const void* const data,
                                           const unsigned long length)
{
    // A block of length 0 counts as open: the reader holds a non-null pointer to it.
    static const uint8_t kEmpty = 0;
    FileReader reader(data != nullptr ? data : &kEmpty, data != nullptr ? length : 0);
    mReader = &reader;
    SmartPtr<NativeImage> result = GuardedDecode(context);
    mReader = nullptr;
    return result;
}

SmartPtr<RawImage> ImageDecoder::DecodeRaw(const char* const name)
{
    FileReader reader;
    if (name == nullptr || !reader.Open(name))
        return SmartPtr<RawImage>();
    mReader = &reader;
    SmartPtr<RawImage> result = GuardedDecodeRaw();
    mReader = nullptr;
    return result;
}

SmartPtr<RawImage> ImageDecoder::DecodeRaw(FileReader& reader)
{
    if (!reader.IsOpen())
        return SmartPtr<RawImage>();
    mReader = &reader;
    return GuardedDecodeRaw();
}

SmartPtr<RawImage> ImageDecoder::DecodeRaw(const void* const data, const unsigned long length)
{
    static const uint8_t kEmpty = 0;
    FileReader reader(data != nullptr ? data : &kEmpty, data != nullptr ? length : 0);
    mReader = &reader;
    SmartPtr<RawImage> result = GuardedDecodeRaw();
    mReader = nullptr;
    return result;
}

bool ImageDecoder::GetImageAttributes(const char* const name, ImageAttributes& attributes)
{
    FileReader reader;
    if (name == nullptr || !reader.Open(name))
        return false;
    mReader = &reader;
    const bool result = GuardedAttrib(attributes);
    mReader = nullptr;
    return result;
}

bool ImageDecoder::GetImageAttributes(FileReader& reader, ImageAttributes& attributes)
{
    if (!reader.IsOpen())
        return false;
    mReader = &reader;
    return GuardedAttrib(attributes);
}

bool ImageDecoder::GetImageAttributes(const void* const data, const unsigned long length,
                                      ImageAttributes& attributes)
{
    static const uint8_t kEmpty = 0;
    FileReader reader(data != nullptr ? data : &kEmpty, data != nullptr ? length : 0);
    mReader = &reader;
    const bool result = GuardedAttrib(attributes);
    mReader = nullptr;
    return result;
}

SmartPtr<NativeImage> ImageDecoder::DoDecode(DisplayContext* const context)
{
    const SmartPtr<RawImage> raw = DoDecodeRaw();
    if (!raw)
        return SmartPtr<NativeImage>();
    // When reached through Decode this runs inside GuardedDecode, so a failed allocation during
    // the conversion gives null as well.
    return raw->GetNative(context);
}

SmartPtr<Animation> ImageDecoder::GetAnimation()
{
    return SmartPtr<Animation>();
}

SmartPtr<RawImage32> ImageDecoder::CreateRawImage32(const int width, const int height)
{
    return SmartPtr<RawImage32>(new RawImage32(width, height));
}

SmartPtr<RawImage8> ImageDecoder::CreateRawImage8(const int width, const int height,
                                                  Palette* const palette)
{
    return SmartPtr<RawImage8>(new RawImage8(width, height, palette));
}

MultiImageDecoder::~MultiImageDecoder()
{
    // Walks the set rather than the map: a decoder mapped to four extensions is in the set once
    // and so is deleted once.
    for (ImageDecoder* const decoder : mDecoders)
        delete decoder;
}

void MultiImageDecoder::AddDecoder(ImageDecoder* const decoder, const char* const extension)
{
    if (decoder == nullptr)
        return;
    mDecoders.insert(decoder);
    // A null extension is filed under "", the key that a name without a dot looks up.
    mExtensions[extension != nullptr ? extension : ""] = decoder;
}

void MultiImageDecoder::SetFileName(const char* const name)
{
    const std::string path = name != nullptr ? name : "";
    const size_t slash = path.rfind('\\');
    // Cutting the folders off first keeps a dot in a folder name out of it: art.v2\logo gives no
    // extension rather than v2\logo.
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    mExtension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

ImageDecoder* MultiImageDecoder::FindDecoder(const std::string& extension) const
{
    const auto it = mExtensions.find(extension);
    return it != mExtensions.end() ? it->second : nullptr;
}

ImageDecoder* MultiImageDecoder::Dispatch()
{
    ImageDecoder* const decoder = FindDecoder(mExtension);
    if (decoder == nullptr || mReader == nullptr || !mReader->IsOpen())
        return nullptr;
    // The chosen decoder's own entry points are bypassed, so it works on the reader lent here, and
    // its exceptions travel up to the registry's wrapper.
    decoder->SetCurrentReader(mReader);
    return decoder;
}

SmartPtr<NativeImage> MultiImageDecoder::DoDecode(DisplayContext* const context)
{
    // Cleared before anything can fail, so a failed decode does not leave the animation of an
    // earlier picture.
    mLastAnimation = nullptr;
    ImageDecoder* const decoder = Dispatch();
    if (decoder == nullptr)
        return SmartPtr<NativeImage>();
    SmartPtr<NativeImage> result = decoder->DoDecode(context);
    if (result)
        mLastAnimation = decoder->GetAnimation();
    return result;
}

SmartPtr<RawImage> MultiImageDecoder::DoDecodeRaw()
{
    mLastAnimation = nullptr;
    ImageDecoder* const decoder = Dispatch();
    if (decoder == nullptr)
        return SmartPtr<RawImage>();
    SmartPtr<RawImage> result = decoder->DoDecodeRaw();
    if (result)
        mLastAnimation = decoder->GetAnimation();
    return result;
}

bool MultiImageDecoder::DoGetAttrib(ImageAttributes& attributes)
{
    ImageDecoder* const decoder = Dispatch();
    if (decoder == nullptr)
        return false;
    try {
        return decoder->DoGetAttrib(attributes);
    } catch (const FileReaderException&) {
        return false;
    }
}

// Hides the base method instead of overriding it, as that one is not virtual: a call through an
// ImageDecoder pointer skips this and leaves mExtension as it was.
SmartPtr<NativeImage> MultiImageDecoder::Decode(DisplayContext* const context,
                                                const char* const name)
{
    SetFileName(name);
    // A skin picture is decoded raw so that the patch can work on it before the conversion. If
    // that yields nothing, the ordinary decode below opens the file again.
    if (name != nullptr && PlatGUISkinWants(name)) {
        const SmartPtr<RawImage> raw = DecodeRaw(name);
        if (raw)
            return raw->GetNative(context);
    }
    return ImageDecoder::Decode(context, name);
}

SmartPtr<RawImage> MultiImageDecoder::DecodeRaw(const char* const name)
{
    SetFileName(name);
    const SmartPtr<RawImage> raw = ImageDecoder::DecodeRaw(name);
    // Runs even when the decode gave null, and the caller gets the patch's result rather than raw.
    return PlatGUISkinPatch(name != nullptr ? name : "", raw.get());
}

bool MultiImageDecoder::GetImageAttributes(const char* const name, ImageAttributes& attributes)
{
    SetFileName(name);
    return ImageDecoder::GetImageAttributes(name, attributes);
}

ImageDecoder* MultiImageDecoder::Duplicate()
{
    MultiImageDecoder* const copy = new MultiImageDecoder();
    // Copies per extension, not per decoder: the four standard decoders, with JPEG under four
    // names, become seven. Decoders that were replaced in the map are not copied.
    for (const auto& [extension, decoder] : mExtensions)
        copy->AddDecoder(decoder->Duplicate(), extension.c_str());
    return copy;
}

SmartPtr<Animation> MultiImageDecoder::GetAnimation(const bool includeSingleFrame)
{
    if (!mLastAnimation || includeSingleFrame || mLastAnimation->GetFrameCount() >= 2)
        return mLastAnimation;
    return SmartPtr<Animation>();
}

bool ReadRemainingBytes(FileReader& reader, std::vector<uint8_t>& bytes, const uint64_t most)
{
    const uint64_t position = reader.pos();
    const uint64_t total = reader.length();
    // The comparison keeps the unsigned subtraction from wrapping when the position is past the
    // end.
    uint64_t left = position < total ? total - position : 0;
    // With 1000 bytes and position 200, 800 are left; most = 500 makes that 500, and most = 0
    // keeps 800. This comes before the size test, so a huge source still passes when most is
    // small.
    if (most != 0 && left > most)
        left = most;
    if (left > kEncodedImageMaxBytes)
        return false;
    bytes.resize(static_cast<size_t>(left));
    // Cut down to the bytes actually read, which may be fewer than asked for.
    bytes.resize(static_cast<size_t>(reader.ReadMaxBytes(bytes.data(), left)));
    return true;
}

void RegisterStandardDecoders(MultiImageDecoder& registry)
{
    registry.AddDecoder(new BMPDecoder(), "bmp");
    registry.AddDecoder(new QRIDecoder(), "qri");
    registry.AddDecoder(new PNGDecoder(), "png");
    ImageDecoder* const jpeg = new JPGDecoder();
    for (const char* const extension : {"jpg", "jpe", "jpeg", "pjpeg"})
        registry.AddDecoder(jpeg, extension);
}

} // namespace QORAPI
