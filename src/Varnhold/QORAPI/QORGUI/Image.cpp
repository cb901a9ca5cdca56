#include "Image.h"

#include "DisplayContext.h"
#include "PlatMessage.h"
#include "PlatNativeImage.h"

#include <cstring>
#include <string>

namespace QORAPI {

namespace {

// A native image of the raw image's size at scale 1 whose pixel (x, y) is pixel(x, y).
template <class Pixel>
SmartPtr<PlatNativeImage> NativeOf(DisplayContext* const context, const int width, const int height,
                                   Pixel pixel)
{
    SmartPtr<PlatNativeImage> native(new PlatNativeImage(context, width, height, 1.0f));
    uint32_t* const pixels = native->GetPixels();
    const int pitch = native->GetPitchPixels();
    if (pixels != nullptr)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<ptrdiff_t>(y) * pitch + x] = pixel(x, y);
    return native;
}

} // namespace

Image::Image(const int width, const int height)
{
    StoreSize(width, height);
}

Image::~Image() = default;

void Image::StoreSize(const int width, const int height)
{
    if (width < 0 || height < 0 || width > kImageMaxSize || height > kImageMaxSize) {
        PlatDebugOutput(("QORGUI: an image of " + std::to_string(width) + " x " +
                         std::to_string(height) +
                         " pixels is beyond 0 to 65535; it is left empty\n")
                            .c_str());
        mWidth = 0;
        mHeight = 0;
        return;
    }
    mWidth = static_cast<uint16_t>(width);
    mHeight = static_cast<uint16_t>(height);
}

void Image::Draw(DisplayContext*, int, int, int, int, int, int) {}

void Image::SetSize(int, int) {}

SmartPtr<Image> Image::Duplicate()
{
    return nullptr;
}

SmartPtr<NativeImage> Image::GetNative(DisplayContext* const context)
{
    if (context == nullptr)
        return nullptr;
    SmartPtr<NativeImage> native = context->CreateImage(mWidth, mHeight);
    Graphics* const graphics = native->GetGraphics();
    graphics->DrawImage(this, 0, 0);
    return native;
}

void Image::DrawEntire(DisplayContext* const context, const int x, const int y)
{
    Draw(context, x, y, 0, 0, mWidth, mHeight);
}

ProgramImage::ProgramImage(const ProgramImagePaint paint) : Image(0, 0), mPaint(paint) {}

ProgramImage::ProgramImage(const int width, const int height, const ProgramImagePaint paint)
    : Image(width, height), mPaint(paint)
{}

void ProgramImage::Draw(DisplayContext* const context, const int x, const int y, const int left,
                        const int top, const int width, const int height)
{
    Graphics* const graphics = context != nullptr ? context->mGraphics : nullptr;
    if (graphics == nullptr)
        return;
    const int tx = graphics->GetTranslateX();
    const int ty = graphics->GetTranslateY();
    graphics->Translate(x - tx, y - ty);
    if (left == 0 && top == 0 && width == mWidth && height == mHeight) {
        Paint(*graphics);
    } else {
        graphics->PushClipRect(left, top, width, height);
        Paint(*graphics);
        graphics->PopClipRect();
    }
    graphics->Translate(tx - x, ty - y);
}

void ProgramImage::SetSize(const int width, const int height)
{
    StoreSize(width, height);
}

SmartPtr<Image> ProgramImage::Duplicate()
{
    return SmartPtr<Image>(new ProgramImage(mWidth, mHeight, mPaint));
}

void ProgramImage::Paint(Graphics& graphics)
{
    if (mPaint != nullptr)
        mPaint(graphics, mWidth, mHeight);
}

ImagePiece::ImagePiece(Image* const source, const int left, const int top, const int width,
                       const int height)
    : Image(width, height), mSource(source), mLeft(left), mTop(top)
{}

void ImagePiece::Draw(DisplayContext* const context, const int x, const int y, const int left,
                      const int top, const int width, const int height)
{
    if (mSource)
        mSource->Draw(context, x, y, left + mLeft, top + mTop, width, height);
}

NativeImage::NativeImage(DisplayContext* const context, const int width, const int height)
    : Image(width, height), mContext(context)
{}

NativeImage::~NativeImage()
{
    delete mGraphics;
}

SmartPtr<NativeImage> NativeImage::GetNative(DisplayContext*)
{
    return SmartPtr<NativeImage>(this);
}

SmartPtr<NativeIcon> NativeImage::GetIcon()
{
    return nullptr;
}

SmartPtr<RawImage32> NativeImage::GetRaw()
{
    return nullptr;
}

Graphics* NativeImage::GetGraphics()
{
    if (mGraphics == nullptr) {
        mGraphics = PlatformGetGraphics();
        mGraphics->Attach(mContext.get());
    }
    return mGraphics;
}

RawImage::RawImage(const RawPixelFormat format, const int width, const int height)
    : Image(width, height), mPixelFormat(format)
{}

RawImage::~RawImage()
{
    delete[] mPixels;
}

void RawImage::AllocateBuffer(const size_t bytes)
{
    delete[] mPixels;
    mPixels = new uint8_t[bytes];
    mPixelsEnd = mPixels + bytes;
    mCursor = mPixels;
    mRowEnd = mPixels;
}

void RawImage::Draw(DisplayContext* const context, const int x, const int y, const int left,
                    const int top, const int width, const int height)
{
    const SmartPtr<NativeImage> native = GetNative(context);
    if (native)
        native->Draw(context, x, y, left, top, width, height);
}

bool RawImage::HasTransparency() const
{
    return false;
}

RawImage32::RawImage32(const int width, const int height)
    : RawImage(kRawPixelFormat32, width, height)
{
    AllocateBuffer(static_cast<size_t>(mWidth) * mHeight * 4);
}

uint32_t* RawImage32::StartRowTraversal(const int row)
{
    mCursor = mPixels + static_cast<size_t>(row) * mWidth * 4;
    mRowEnd = mCursor + static_cast<size_t>(mWidth) * 4;
    return reinterpret_cast<uint32_t*>(mCursor);
}

SmartPtr<Image> RawImage32::Duplicate()
{
    RawImage32* const copy = new RawImage32(mWidth, mHeight);
    SmartPtr<Image> held(copy);
    copy->mTransparent = mTransparent;
    std::memcpy(copy->mPixels, mPixels, GetBufferSize());
    return held;
}

SmartPtr<PlatNativeImage> RawImage32::CreateNativeImage(DisplayContext* const context)
{
    const uint32_t* const words = Words();
    SmartPtr<PlatNativeImage> native = NativeOf(context, mWidth, mHeight, [&](int x, int y) {
        return words[static_cast<size_t>(y) * mWidth + x] & 0xFFFFFF;
    });
    SurfaceBase* const surface = native->GetSurface();
    const size_t count = static_cast<size_t>(mWidth) * mHeight;
    if (!mTransparent || surface->GetWidth() != mWidth || count == 0)
        return native;
    bool partial = false;
    for (size_t i = 0; i < count && !partial; ++i) {
        const uint32_t alpha = words[i] >> 24;
        partial = alpha >= 1 && alpha <= 254;
    }
    if (partial) {
        std::vector<uint8_t>& plane = native->AlphaPlane();
        plane.resize(count);
        for (size_t i = 0; i < count; ++i)
            plane[i] = static_cast<uint8_t>(words[i] >> 24);
    }
    return native;
}

SmartPtr<NativeImage> RawImage32::GetNative(DisplayContext* const context)
{
    if (!mTransparent)
        return SmartPtr<NativeImage>(CreateNativeImage(context).get());
    const SmartPtr<RawImage1> mask(new RawImage1(mWidth, mHeight));
    std::memset(mask->GetBuffer(), 0, mask->GetBufferSize());
    uint32_t* const words = Words();
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            uint32_t& word = words[static_cast<size_t>(y) * mWidth + x];
            if ((word >> 24) == 0) {
                mask->SetBit(x, y, true);
                word = 0;
            }
        }
    const SmartPtr<PlatNativeImage> native = CreateNativeImage(context);
    native->SetMask(mask->GetMask(context).get());
    return SmartPtr<NativeImage>(native.get());
}

Palette::Palette(const int count) : mCount(count > 0 ? count : 0)
{
    mColors = new uint32_t[static_cast<size_t>(mCount)]();
}

Palette::~Palette()
{
    delete[] mColors;
}

SmartPtr<Palette> Palette::Duplicate() const
{
    Palette* const copy = new Palette(mCount);
    SmartPtr<Palette> held(copy);
    std::memcpy(copy->mColors, mColors, static_cast<size_t>(mCount) * sizeof(uint32_t));
    return held;
}

RawImage8::RawImage8(const int width, const int height, Palette* const palette)
    : RawImage(kRawPixelFormat8, width, height), mPalette(palette)
{
    mTransparentIndex = -1;
    CalcBytesPerRow();
    AllocateBuffer(static_cast<size_t>(mHeight) * mBytesPerRow);
}

void RawImage8::CalcBytesPerRow()
{
    mBytesPerRow = mWidth % 4 == 0 ? mWidth : (mWidth & ~3) + 4;
    mRowSkip = mBytesPerRow - mWidth;
}

uint8_t* RawImage8::StartRowTraversal(const int row)
{
    mCursor = mPixels + static_cast<size_t>(row) * mBytesPerRow;
    mRowEnd = mCursor + mWidth;
    return mCursor;
}

SmartPtr<Image> RawImage8::Duplicate()
{
    RawImage8* const copy = new RawImage8(mWidth, mHeight, mPalette.get());
    SmartPtr<Image> held(copy);
    copy->mTransparentIndex = mTransparentIndex;
    std::memcpy(copy->mPixels, mPixels, GetBufferSize());
    return held;
}

uint32_t RawImage8::ColorOf(const uint8_t index) const
{
    const int count = mPalette ? mPalette->GetCount() : 0;
    if (index >= count || index == mTransparentIndex)
        return 0;
    return mPalette->GetColors()[index] & 0xFFFFFF;
}

SmartPtr<PlatNativeImage> RawImage8::CreateNativeImage(DisplayContext* const context)
{
    return NativeOf(context, mWidth, mHeight,
                    [this](const int x, const int y) { return ColorOf(GetPixel(x, y)); });
}

SmartPtr<NativeImage> RawImage8::GetNative(DisplayContext* const context)
{
    return SmartPtr<NativeImage>(CreateNativeImage(context).get());
}

RawImage1::RawImage1(const int width, const int height) : RawImage(kRawPixelFormat1, width, height)
{
    CalcBytesPerRow();
    AllocateBuffer(static_cast<size_t>(mHeight) * mBytesPerRow);
}

void RawImage1::CalcBytesPerRow()
{
    mFullBytes = mWidth / 8;
    mExtraBits = mWidth % 8;
    mUsedBytes = mFullBytes + (mExtraBits != 0 ? 1 : 0);
    mEndMask = 1 << (8 - mExtraBits);
    mBytesPerRow = (mUsedBytes + 3) / 4 * 4;
    mRowSkip = mBytesPerRow - mFullBytes;
}

void RawImage1::SetBit(const int x, const int y, const bool set)
{
    uint8_t& byte = mPixels[static_cast<size_t>(y) * mBytesPerRow + x / 8];
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    byte = set ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

uint8_t* RawImage1::StartRowTraversal(const int row)
{
    mCurrentBit = 128;
    mCursor = mPixels + static_cast<size_t>(row) * mBytesPerRow;
    mRowEnd = mCursor + mFullBytes;
    return mCursor;
}

SmartPtr<NativeMask> RawImage1::GetMask(DisplayContext* const context)
{
    return SmartPtr<NativeMask>(
        new PlatNativeMask(context, mWidth, mHeight, mBytesPerRow, mPixels));
}

SmartPtr<NativeImage> RawImage1::GetNative(DisplayContext* const context)
{
    const SmartPtr<PlatNativeImage> native =
        NativeOf(context, mWidth, mHeight,
                 [this](const int x, const int y) { return GetBit(x, y) ? 0xFFFFFFu : 0u; });
    return SmartPtr<NativeImage>(native.get());
}

SelectionColor::SelectionColor()
    : mBackground(kSystemColorBase + kColorHilight),
      mForeground(kSystemColorBase + kColorHilightText), mMode(kSelectionUseForeground)
{}

SelectionColor::SelectionColor(const unsigned long background, const ForegroundSelectionMode mode)
    : mBackground(background), mForeground(0xFFFFFF), mMode(mode)
{}

SelectionColor::SelectionColor(const unsigned long background, const unsigned long foreground)
    : mBackground(background), mForeground(foreground), mMode(kSelectionUseForeground)
{}

unsigned long SelectionColor::GetBackgroundColor(Graphics&) const
{
    return mBackground;
}

unsigned long SelectionColor::GetForegroundColor(Graphics&, const unsigned long original) const
{
    switch (mMode) {
    case kSelectionUseOriginal: return original;
    case kSelectionInvertOriginal: return original ^ 0xFFFFFF;
    case kSelectionUseForeground: return mForeground;
    }
    return 0xFFFFFF;
}

} // namespace QORAPI
