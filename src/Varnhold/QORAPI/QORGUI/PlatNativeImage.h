// Native images of this platform: 32-bit software surfaces that are at once pictures and drawing
// targets, with an optional 1-bit mask and an optional alpha plane; the scale registry (the GUI
// scale, the pointer scale and each surface's scale) through which logical coordinates map onto
// physical pixels; and the helpers that keep large pictures ready at the GUI scale.
#pragma once

#include "Image.h"
#include "Surface.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

float PlatGUIGetScale();
// A scale that is not positive sets 1.
void PlatGUISetScale(float scale);
float PlatGUIGetPointerScale();
void PlatGUISetPointerScale(float scale);
// 1 for a surface that is not registered.
float PlatSurfaceGetScale(const SurfaceBase* surface);
// A scale of 0 or 1 removes the surface's entry.
void PlatSurfaceSetScale(const SurfaceBase* surface, float scale);

// Logical to physical: floor(v + 0.5) for v >= 0, -floor(-v + 0.5) below (half away from zero).
int PlatGUIRound(double value);

class PlatNativeMask : public NativeMask
{
public:
    // Copies height x bytesPerRow bytes (nothing for a negative height); set bits are transparent.
    PlatNativeMask(DisplayContext* context, int width, int height, int bytesPerRow,
                   const uint8_t* bits);

    // Whether (x, y) lies inside the mask and its bit is set.
    bool IsSet(const int x, const int y) const
    {
        return x >= 0 && y >= 0 && x < mWidth && y < mHeight &&
               (mBits[static_cast<size_t>(y) * mBytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
    }

    int32_t mWidth;
    int32_t mHeight;
    int32_t mBytesPerRow;
    std::vector<uint8_t> mBits;
};

class PlatNativeIcon : public NativeIcon
{
public:
    PlatNativeIcon(DisplayContext* context, NativeImage* image) : NativeIcon(context), mImage(image)
    {}

    SmartPtr<NativeImage> mImage;
};

class PlatNativeImage : public NativeImage
{
public:
    // A scale of 0 or below means the current GUI scale; the surface starts cleared to 0.
    PlatNativeImage(DisplayContext* context, int width, int height, float scale);
    ~PlatNativeImage() override;

    void Draw(DisplayContext* context, int x, int y, int left, int top, int width,
              int height) override;
    SmartPtr<Image> Duplicate() override;
    Graphics* PlatformGetGraphics() override;
    SmartPtr<NativeIcon> GetIcon() override;
    SmartPtr<RawImage32> GetRaw() override;

    uint32_t* GetPixels() const;
    int GetPitchPixels() const;
    SmartPtr<class Cursor> GetCursor(int, int);

    SurfaceBase* GetSurface() const { return mSurface.get(); }
    float GetScale() const { return mScale; }
    // The alpha plane counts only when it has one byte for every surface pixel.
    bool AlphaInUse() const;
    std::vector<uint8_t>& AlphaPlane() { return mAlpha; }
    const std::vector<uint8_t>& AlphaPlane() const { return mAlpha; }

private:
    void DrawSameSize(SurfaceBase* target, int sx, int sy, int dx, int dy, int w, int h) const;
    void DrawResampled(SurfaceBase* target, int sx0, int sy0, int sw, int sh, int dx0, int dy0,
                       int dw, int dh, int left, int top, int right, int bottom) const;

    SmartPtr<SurfaceBase> mSurface;
    float mScale;
    std::vector<uint8_t> mAlpha;
};

// True for a native image made at the current GUI scale.
bool PlatGUIImageAtScale(Image* image);
// A copy of that logical size at the GUI scale, resampled with 8-bit fixed-point weights; null
// for an unusable image or size. Mask and alpha plane are not carried over.
SmartPtr<NativeImage> PlatGUIStretchImage(NativeImage* image, int width, int height);

} // namespace QORAPI
