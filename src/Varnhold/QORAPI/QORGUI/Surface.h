// The software drawing surface: a rectangle of pixels in memory with a row pitch, a current colour,
// an inclusive clip rectangle and the primitives every window and native image is drawn with
// (pixels, lines, rectangles, circles, ellipses, elliptic arcs and opaque or masked copies).
// Surface<uint32_t> holds 32-bit pixels 0xAARRGGBB; Surface<uint16_t> the 5-5-5 and 5-6-5 forms.
#pragma once

#include "RefCount.h"

#include <cstdint>

namespace QORAPI {

enum SurfaceFormat : int32_t
{
    kSurfaceFormat32 = 0,
    kSurfaceFormat555 = 1,
    kSurfaceFormat565 = 2,
};

class SurfaceBase : public RefCount
{
public:
    ~SurfaceBase() override;

    // A surface of the format without pixel memory; null for an unknown format.
    static SmartPtr<SurfaceBase> GetNewSurface(SurfaceFormat format);
    static SmartPtr<SurfaceBase> GetNewDefaultSurface();
    static void SetDefaultSurfaceFormat(SurfaceFormat format);

    // The inclusive clip is the rectangle cut to the surface (empty when outside it).
    void SetClipRect(int x, int y, int w, int h);
    void ClearClipRect();

    virtual void CopySurface(SurfaceBase* source, int dx, int dy, int sx, int sy, int w, int h) = 0;
    // Source pixels whose mask bit is set (one bit a source pixel, rows of ceil(source width / 8)
    // bytes, most significant bit first) leave the destination unchanged.
    virtual void CopySurface(SurfaceBase* source, const char* mask, int dx, int dy, int sx, int sy,
                             int w, int h) = 0;
    virtual unsigned int GetPixel(int x, int y) const = 0;
    virtual void PutPixel(int x, int y) = 0;
    virtual void SetPixel(int x, int y, unsigned int color) = 0;
    virtual void DrawCircle(int cx, int cy, int r) = 0;
    virtual void FillCircle(int cx, int cy, int r) = 0;
    virtual void DrawEllipse(int x, int y, int w, int h) = 0;
    virtual void FillEllipse(int x, int y, int w, int h) = 0;
    // Angles in degrees, counter-clockwise from the positive x axis with y up on the screen.
    virtual void DrawArc(int x, int y, int w, int h, int start, int sweep) = 0;
    virtual void DrawHorzLine(int x1, int x2, int y) = 0;
    virtual void DrawVertLine(int x, int y1, int y2) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void DrawRect(int x, int y, int w, int h) = 0;
    virtual void FillRect(int x, int y, int w, int h) = 0;
    virtual void SetColor(unsigned int color) = 0;
    virtual void Create(int w, int h);
    virtual void Free();
    virtual int GetPixelSize() const = 0;
    virtual SmartPtr<SurfaceBase> Duplicate() const = 0;

    SurfaceFormat GetFormat() const { return mFormat; }
    uint8_t* GetPixels() const { return mPixels; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetPitch() const { return mPitch; }
    int GetPitchPixels() const { return mPitchPixels; }
    int GetClipLeft() const { return mClipLeft; }
    int GetClipTop() const { return mClipTop; }
    int GetClipRight() const { return mClipRight; }
    int GetClipBottom() const { return mClipBottom; }

    // A colour 0x00RRGGBB in the surface's format (32-bit words unchanged).
    unsigned int ConvertColor(unsigned int color) const;

protected:
    explicit SurfaceBase(SurfaceFormat format);

    SurfaceFormat mFormat;
    uint8_t* mPixels = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    int mPitch = 0;
    int mPitchPixels = 0;
    int mClipLeft = 0;
    int mClipTop = 0;
    int mClipRight = -1;
    int mClipBottom = -1;
};

// The bounds of one octant of an arc on its monotonic coordinate (y for octants 0, 3, 4 and 7,
// x for the others); IncludeNone makes every test fail.
struct OctantEndPoint
{
    double mStartX = 0;
    double mStartY = 0;
    double mEndX = 0;
    double mEndY = 0;
    int mOctant = 0;
    bool mInverted = false;

    void SetOpen();
    void IncludeNone();
    bool Includes(double px, double py) const;
};

template <class T>
class Surface : public SurfaceBase
{
public:
    explicit Surface(SurfaceFormat format) : SurfaceBase(format) {}

    void CopySurface(SurfaceBase* source, int dx, int dy, int sx, int sy, int w, int h) override;
    void CopySurface(SurfaceBase* source, const char* mask, int dx, int dy, int sx, int sy, int w,
                     int h) override;
    unsigned int GetPixel(int x, int y) const override;
    void PutPixel(int x, int y) override;
    void SetPixel(int x, int y, unsigned int color) override;
    void DrawCircle(int cx, int cy, int r) override;
    void FillCircle(int cx, int cy, int r) override;
    void DrawEllipse(int x, int y, int w, int h) override;
    void FillEllipse(int x, int y, int w, int h) override;
    void DrawArc(int x, int y, int w, int h, int start, int sweep) override;
    void DrawHorzLine(int x1, int x2, int y) override;
    void DrawVertLine(int x, int y1, int y2) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawRect(int x, int y, int w, int h) override;
    void FillRect(int x, int y, int w, int h) override;
    void SetColor(unsigned int color) override;
    void Create(int w, int h) override;
    void Free() override;
    int GetPixelSize() const override { return static_cast<int>(sizeof(T)); }
    SmartPtr<SurfaceBase> Duplicate() const override;

    // The line of DrawLine with every pixel tested against the clip.
    void DrawLineClip(int x1, int y1, int x2, int y2);

    T* GetTypedPixels() const { return mTyped; }
    T GetColor() const { return mColor; }

private:
    template <bool Clipped>
    void StepLine(int x1, int y1, int x2, int y2);
    // The destination rectangle of a copy cut to the clip (inclusive edges); false when nothing
    // is left or the source cannot be copied (no pixels, another pixel size).
    bool ClipCopy(const SurfaceBase* source, int dx, int dy, int w, int h, int& left, int& top,
                  int& right, int& bottom) const;
    // The midpoint ellipse; plot(px, py, region) gets each point in centred coordinates, y up.
    template <class Plot>
    void EllipsePoints(int w, int h, Plot plot) const;
    T* Row(const int y) const { return mTyped + static_cast<ptrdiff_t>(y) * mPitchPixels; }
    bool InClip(const int x, const int y) const
    {
        return x >= mClipLeft && x <= mClipRight && y >= mClipTop && y <= mClipBottom;
    }

    T* mTyped = nullptr;
    T mColor = 0;
};

extern template class Surface<uint32_t>;
extern template class Surface<uint16_t>;

} // namespace QORAPI
