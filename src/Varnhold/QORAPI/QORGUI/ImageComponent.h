// Display-only components: an image shown plain, stretched or tiled (large pictures get a cached
// stretched copy), a filled and outlined rectangle, and a raised or sunken 3D rectangle. None
// takes input or fires events.
#pragma once

#include "Component.h"
#include "Graphics.h"
#include "Image.h"

#include <cstdint>

namespace QORAPI {

class ImageComponent : public Component
{
public:
    explicit ImageComponent(Image* image = nullptr, bool tile = false);

    // Slots added after Component's, in this order.
    virtual void SetImageAndTile(Image* image, bool tile);
    // Sizes the component to a non-null image and drops the cached stretched copy.
    virtual void SetImage(Image* image);

    void GetDesiredSize(int& w, int& h) override;
    void Paint(Graphics& g) override;

    // The layout keys "IMAGE", "TILE" and "STRETCH".
    void SetTile(const bool tile) { mTile = tile; }
    void SetStretch(const bool stretch) { mStretch = stretch; }
    Image* GetImage() const { return mImage.get(); }
    Image* GetScaledImage() const { return mScaledImage.get(); }

    // Pictures at least this large are stretched to the component instead of drawn as they are.
    static constexpr int kScaleMinWidth = 640;
    static constexpr int kScaleMinHeight = 480;

protected:
    SmartPtr<Image> mImage;
    bool mTile = false;
    bool mStretch = false;
    SmartPtr<Image> mScaledImage;
    Image* mScaledFrom = nullptr;
};

// Colours are the toolkit's colour values; -1 is not drawn.
class RectangleComponent : public Component
{
public:
    RectangleComponent() = default;

    void Paint(Graphics& g) override;

    // The layout keys "SOLIDCOLOR" and "OUTLINECOLOR"; no repaint.
    void SetSolidColor(const int32_t color) { mSolidColor = color; }
    void SetOutlineColor(const int32_t color) { mOutlineColor = color; }

protected:
    int32_t mSolidColor = -1;
    int32_t mOutlineColor = -1;
};

class RectangleComponent3D : public Component
{
public:
    RectangleComponent3D(bool up, int thickness);

    void Paint(Graphics& g) override;

    // The layout keys "SOLIDCOLOR", "LIGHTCOLOR", "DARKCOLOR", "UP" and "THICKNESS".
    void SetSolidColor(const int32_t color) { mSolidColor = color; }
    void SetLightColor(const int32_t color) { mLightColor = color; }
    void SetDarkColor(const int32_t color) { mDarkColor = color; }
    void SetUp(const bool up) { mUp = up; }
    void SetThickness(const int thickness) { mThickness = thickness; }

protected:
    int32_t mSolidColor = -1;
    int32_t mLightColor = static_cast<int32_t>(kSystemColorBase + kColor3DHilight);
    int32_t mDarkColor = static_cast<int32_t>(kSystemColorBase + kColor3DShadow);
    int32_t mThickness;
    bool mUp;
};

} // namespace QORAPI
