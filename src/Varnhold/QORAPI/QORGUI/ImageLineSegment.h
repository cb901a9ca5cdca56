// Pictures among the text: an image with spacing and a border, a linked image (the whole image
// one link, or its areas links through an image map) and an image repeated over a given size.
#pragma once

#include "ImageMap.h"
#include "LineSegment.h"

namespace QORAPI {

class ImageLineSegment : public LineSegment
{
public:
    explicit ImageLineSegment(Image* image);
    ~ImageLineSegment() override;

    int GetWidth() override;
    int GetHeight() override;
    SegmentVAlign GetVertAlign() override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;

    // The border rings that meet the clip of info (and of the graphics), the same pixels there
    // as one outline per ring; a box beyond 32 bits is worked out in 64.
    void PaintBorder(Graphics& g, int x, int y, const ElementPaintInfo& info);

    SmartPtr<Image> mImage;
    int32_t mHSpace = 5;
    int32_t mVSpace = 0;
    int32_t mBorder = 0;
    unsigned int mBorderColor = 0;
    int8_t mVAlign = SegmentVAlign_Baseline;
};

class ImageLinkLineSegment : public ImageLineSegment
{
public:
    ImageLinkLineSegment(TextLinkParam* param, unsigned int normalColor, unsigned int downColor,
                         Image* image);
    ~ImageLinkLineSegment() override;

    void LinkDown() override;
    void LinkUp() override;
    void MouseEnter(int x, int y) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseExit() override;
    bool CanStartSelection() override;

    unsigned int mNormalColor;
    unsigned int mDownColor;
    // The link under the pointer.
    SmartPtr<TextLinkParam> mLinkParam;
    // The link of the whole image; empty with a map.
    SmartPtr<TextLinkParam> mDefaultParam;
    SmartPtr<ImageMap> mImageMap;
};

class ScaledImageLineSegment : public ImageLineSegment
{
public:
    // The image repeated over width x height, without spacing.
    ScaledImageLineSegment(Image* image, int width, int height);

    int GetWidth() override;
    int GetHeight() override;
    void Paint(Graphics& g, int x, int y, ElementPaintInfo& info) override;

    int32_t mScaledWidth;
    int32_t mScaledHeight;
};

} // namespace QORAPI
