// Pictures that fit any size: a source cut into nine pieces by four border widths, the corners
// copied, the edges and the centre stretched or tiled (the centre may be left out). The filter
// builds the raw picture; StretchImage builds its native picture lazily, when first drawn at a new
// size; StretchCenterImage draws a centred picture on a stretchable background.
#pragma once

#include "ImageFilter.h"

#include <cstdint>

namespace QORAPI {

class StretchImageFilter : public ImageFilter
{
public:
    StretchImageFilter() = default;
    StretchImageFilter(int width, int height, int left, int top, int right, int bottom)
        : mWidth(width), mHeight(height), mLeft(left), mRight(right), mTop(top), mBottom(bottom)
    {}

    // A new 32- or 8-bit picture of at least the borders' size; null for another format or a size
    // past the decoders' pixel cap. Borders that reach past the source are cut to it.
    SmartPtr<RawImage> Filter(RawImage* source) override;

    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mLeft = 0;
    int32_t mRight = 0;
    int32_t mTop = 0;
    int32_t mBottom = 0;
    bool mTileHorizontally = true;
    bool mTileVertically = true;
    bool mSkipCenter = false;
};

class StretchImage : public ProgramImage
{
public:
    StretchImage(RawImage* source, int left, int top, int right, int bottom);

    void SetImage(RawImage* source) { mSource = source; }
    void SetBorders(int left, int top, int right, int bottom);
    void SetTile(bool horizontally, bool vertically);
    void SetSkipCenter(bool skip) { mSkipCenter = skip; }
    // Borders, tile and skip-centre flags and size of the other image, not its source.
    void CopyAttributes(const StretchImage* other);
    // Builds the native picture for the context.
    void CalcImage(DisplayContext* context);

    void SetSize(int width, int height) override;
    SmartPtr<Image> Duplicate() override;
    SmartPtr<NativeImage> GetNative(DisplayContext* context) override;
    void Paint(Graphics& graphics) override;

    RawImage* GetSource() const { return mSource.get(); }
    // The picture last built, without building; null before the first build.
    NativeImage* GetBuilt() const { return mBuilt.get(); }
    bool IsDirty() const { return mDirty; }
    // The border widths that stay unstretched.
    int GetLeft() const { return mLeft; }
    int GetTop() const { return mTop; }
    int GetRight() const { return mRight; }
    int GetBottom() const { return mBottom; }

private:
    SmartPtr<RawImage> mSource;
    SmartPtr<NativeImage> mBuilt;
    bool mDirty = true;
    int32_t mLeft;
    int32_t mRight;
    int32_t mTop;
    int32_t mBottom;
    bool mTileHorizontally = true;
    bool mTileVertically = true;
    bool mSkipCenter = false;
};

class StretchCenterImage : public ProgramImage
{
public:
    StretchCenterImage(Image* background, Image* center);

    void SetBackground(Image* background) { mBackground = background; }
    void SetCenter(Image* center) { mCenter = center; }
    Image* GetBackground() const { return mBackground.get(); }
    Image* GetCenter() const { return mCenter.get(); }

    void SetSize(int width, int height) override;
    SmartPtr<Image> Duplicate() override;
    void Paint(Graphics& graphics) override;

private:
    SmartPtr<Image> mBackground;
    SmartPtr<Image> mCenter;
};

} // namespace QORAPI
