// The toolkit's pictures: a counted Image with a logical width and height that draws any rectangle
// of itself onto a display context. Program images paint through a callback, pieces cut another
// image, raw images hold 1-, 8- or 32-bit pixels from the decoders, and native images (on this
// platform always PlatNativeImage) are ready to draw and can be drawn into.
#pragma once

#include "Graphics.h"
#include "QORRectangle.h"
#include "RefCount.h"

#include <cstdint>

namespace QORAPI {

class DisplayContext;
class NativeImage;
class PlatNativeImage;
class RawImage1;

// Width and height are kept in 16 bits: a size above this, or negative, makes an empty image.
constexpr int kImageMaxSize = 65535;

// Base of the picture types below. A holder keeps an image alive through SmartPtr, and GetNative
// is the step that turns any kind into one ready to draw for a given context; ImageComponent tests
// its result for null before stretching it.
class Image : public RefCount
{
public:
    Image(int width, int height);
    ~Image() override;

    // x and y are the target point on the context; left, top, width and height select the part of
    // this image to draw.
    virtual void Draw(DisplayContext* context, int x, int y, int left, int top, int width,
                      int height);
    virtual void SetSize(int width, int height);
    virtual SmartPtr<Image> Duplicate();
    virtual SmartPtr<NativeImage> GetNative(DisplayContext* context);

    void DrawEntire(DisplayContext* context, int x, int y);
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

protected:
    // Stores the size; one outside 0 to 65,535 becomes 0 x 0 with a log line.
    void StoreSize(int width, int height);

    // A plain assignment would wrap, 65,537 becoming 1, so sizes go through StoreSize, which sees
    // the full int first.
    uint16_t mWidth = 0;
    uint16_t mHeight = 0;
};

using ProgramImagePaint = void (*)(Graphics& graphics, int width, int height);

// Holds no pixels, just a function and the inherited size, so it can be painted at whatever size
// it has at that moment.
class ProgramImage : public Image
{
public:
    explicit ProgramImage(ProgramImagePaint paint);
    ProgramImage(int width, int height, ProgramImagePaint paint);

    void Draw(DisplayContext* context, int x, int y, int left, int top, int width,
              int height) override;
    void SetSize(int width, int height) override;
    SmartPtr<Image> Duplicate() override;
    virtual void Paint(Graphics& graphics);

protected:
    ProgramImagePaint mPaint;
};

// A window onto another image. With mLeft 20 and mTop 10, point (3, 4) of the piece is point (23,
// 14) of the source.
class ImagePiece : public Image
{
public:
    ImagePiece(Image* source, int left, int top, int width, int height);

    void Draw(DisplayContext* context, int x, int y, int left, int top, int width,
              int height) override;

private:
    // Counted, so the source lives at least as long as the piece cut from it.
    SmartPtr<Image> mSource;
    int32_t mLeft;
    int32_t mTop;
};

class NativeMask : public RefCount
{
public:
    explicit NativeMask(DisplayContext* context) : mContext(context) {}

protected:
    SmartPtr<DisplayContext> mContext;
};

class NativeIcon : public RefCount
{
public:
    explicit NativeIcon(DisplayContext* context) : mContext(context) {}

protected:
    SmartPtr<DisplayContext> mContext;
};

class RawImage32;

// Abstract: the platform class supplies Draw and PlatformGetGraphics. The image is tied to a
// context, which it keeps alive through its own count.
class NativeImage : public Image
{
public:
    NativeImage(DisplayContext* context, int width, int height);
    ~NativeImage() override;

    void Draw(DisplayContext* context, int x, int y, int left, int top, int width,
              int height) override = 0;
    SmartPtr<NativeImage> GetNative(DisplayContext* context) override;
    virtual Graphics* PlatformGetGraphics() = 0;
    virtual SmartPtr<NativeIcon> GetIcon();
    virtual SmartPtr<RawImage32> GetRaw();

    // The graphics aimed at this image, made and attached on first use.
    Graphics* GetGraphics();
    DisplayContext* GetContext() const { return mContext.get(); }
    NativeMask* GetMask() const { return mMask.get(); }
    void SetMask(NativeMask* mask) { mMask = mask; }

protected:
    // Stays null until GetGraphics first needs it. Unlike the two members below it is a bare
    // pointer, so copying it adds no count.
    Graphics* mGraphics = nullptr;
    SmartPtr<DisplayContext> mContext;
    SmartPtr<NativeMask> mMask;
};

// The values are tags, not bit depths: an 8-bit image has the value 1.
enum RawPixelFormat : int32_t
{
    kRawPixelFormat1 = 0,
    kRawPixelFormat8 = 1,
    kRawPixelFormat32 = 2,
};

class RawImage : public Image
{
public:
    ~RawImage() override;

    // Converts anew on every call and draws the native form.
    void Draw(DisplayContext* context, int x, int y, int left, int top, int width,
              int height) override;
    SmartPtr<NativeImage> GetNative(DisplayContext* context) override = 0;
    virtual bool HasTransparency() const;

    RawPixelFormat GetPixelFormat() const { return mPixelFormat; }
    uint8_t* GetBuffer() const { return mPixels; }
    size_t GetBufferSize() const { return static_cast<size_t>(mPixelsEnd - mPixels); }

protected:
    RawImage(RawPixelFormat format, int width, int height);
    void AllocateBuffer(size_t bytes);

    RawPixelFormat mPixelFormat;
    // mPixels is the first byte and mPixelsEnd one past the last; the two must change together or
    // GetBufferSize goes wrong.
    uint8_t* mPixels = nullptr;
    uint8_t* mPixelsEnd = nullptr;
    uint8_t* mCursor = nullptr;
    uint8_t* mRowEnd = nullptr;
};

class RawImage32 : public RawImage
{
public:
    RawImage32(int width, int height);

    // Rows follow each other with no padding, so pixel (2, 3) of an image 100 wide is word 302.
    // The coordinates are not checked; the caller keeps them inside the image.
    uint32_t GetPixel(int x, int y) const { return Words()[y * mWidth + x]; }
    void SetPixel(int x, int y, uint32_t word) { Words()[y * mWidth + x] = word; }
    // The words are the byte buffer seen four bytes at a time, so the buffer needs four bytes per
    // pixel. A const image still hands out writable pixels.
    uint32_t* Words() const { return reinterpret_cast<uint32_t*>(mPixels); }
    uint32_t* StartRowTraversal(int row);
    bool HasTransparency() const override { return mTransparent; }
    void SetTransparency(bool transparent) { mTransparent = transparent; }
    SmartPtr<Image> Duplicate() override;
    SmartPtr<PlatNativeImage> CreateNativeImage(DisplayContext* context);
    // With the transparency flag, alpha-0 pixels become a mask and are set to 0 in this image.
    SmartPtr<NativeImage> GetNative(DisplayContext* context) override;

private:
    // Set by hand, not worked out from the pixels: writing an alpha-0 word with SetPixel does not
    // turn it on.
    bool mTransparent = false;
};

class Palette : public RefCount
{
public:
    explicit Palette(int count);
    ~Palette() override;
    // The colours are held by bare pointer, so a member-wise copy would put two palettes on one
    // array; Duplicate is the way to get a second one.
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    SmartPtr<Palette> Duplicate() const;
    uint32_t* GetColors() const { return mColors; }
    int GetCount() const { return mCount; }

private:
    uint32_t* mColors;
    int32_t mCount;
};

class RawImage8 : public RawImage
{
public:
    RawImage8(int width, int height, Palette* palette);

    void CalcBytesPerRow();
    // Rows are mBytesPerRow apart, not mWidth, so that field must be set before pixels are
    // reached. With 104 bytes per row, pixel (2, 3) is byte 314.
    uint8_t GetPixel(int x, int y) const { return mPixels[y * mBytesPerRow + x]; }
    void SetPixel(int x, int y, uint8_t index) { mPixels[y * mBytesPerRow + x] = index; }
    uint8_t* StartRowTraversal(int row);
    bool HasTransparency() const override { return mTransparentIndex != -1; }
    SmartPtr<Image> Duplicate() override;
    SmartPtr<PlatNativeImage> CreateNativeImage(DisplayContext* context);
    SmartPtr<NativeImage> GetNative(DisplayContext* context) override;
    // The colour word of an index with its high byte cleared; 0 for a missing or transparent one.
    uint32_t ColorOf(uint8_t index) const;

    int GetBytesPerRow() const { return mBytesPerRow; }
    int GetRowSkip() const { return mRowSkip; }
    Palette* GetPalette() const { return mPalette.get(); }
    void SetPalette(Palette* palette) { mPalette = palette; }
    int GetTransparentIndex() const { return mTransparentIndex; }
    void SetTransparentIndex(int index) { mTransparentIndex = index; }

private:
    int32_t mRowSkip = 0;
    int32_t mBytesPerRow = 0;
    SmartPtr<Palette> mPalette;
    // Kept wider than a pixel so that -1 lies outside 0 to 255; in a uint8_t it would be 255, a
    // valid index.
    int32_t mTransparentIndex = -1;
};

class RawImage1 : public RawImage
{
public:
    RawImage1(int width, int height);

    void CalcBytesPerRow();
    bool GetBit(int x, int y) const
    {
        // The leftmost pixel is the top bit of its byte. For x = 10 that is byte 1 of the row and
        // the mask 0x80 >> 2, or 0x20.
        return (mPixels[y * mBytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
    }
    void SetBit(int x, int y, bool set);
    uint8_t* StartRowTraversal(int row);
    SmartPtr<NativeMask> GetMask(DisplayContext* context);
    SmartPtr<NativeImage> GetNative(DisplayContext* context) override;

    int GetBytesPerRow() const { return mBytesPerRow; }
    int GetRowSkip() const { return mRowSkip; }
    int GetEndMask() const { return mEndMask; }
    int GetUsedBytes() const { return mUsedBytes; }
    int GetFullBytes() const { return mFullBytes; }
    int GetExtraBits() const { return mExtraBits; }
    int GetCurrentBit() const { return mCurrentBit; }

private:
    int32_t mCurrentBit = 128;
    int32_t mRowSkip = 0;
    int32_t mEndMask = 0;
    int32_t mBytesPerRow = 0;
    int32_t mUsedBytes = 0;
    int32_t mFullBytes = 0;
    int32_t mExtraBits = 0;
};

enum ForegroundSelectionMode : int32_t
{
    kSelectionUseOriginal = 0,
    kSelectionInvertOriginal = 1,
    kSelectionUseForeground = 2,
};

// Holds plain values and no counted members, so copies are independent of each other.
struct SelectionColor
{
    SelectionColor();
    SelectionColor(unsigned long background, ForegroundSelectionMode mode);
    SelectionColor(unsigned long background, unsigned long foreground);

    unsigned long GetBackgroundColor(Graphics& graphics) const;
    unsigned long GetForegroundColor(Graphics& graphics, unsigned long original) const;

    unsigned long mBackground;
    unsigned long mForeground;
    ForegroundSelectionMode mMode;
};

} // namespace QORAPI
