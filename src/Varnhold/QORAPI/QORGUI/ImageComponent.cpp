/*
 * Paints three display components: an image, a flat rectangle and a bevelled one. SetImage stores
 * the picture and forgets any stretched copy; Paint then picks one path in a fixed order: stretch,
 * tile, large picture, plain. Only the large-picture path makes a scaled copy, which is kept
 * between paints and remade when the image, the component size or the GUI scale no longer fits it.
 * The rectangles keep no state beyond their colours and edge settings.
 */
#include "ImageComponent.h"

#include "PlatNativeImage.h"

namespace QORAPI {

ImageComponent::ImageComponent(Image* const image, const bool tile)
{
    SetImageAndTile(image, tile);
}

void ImageComponent::SetImageAndTile(Image* const image, const bool tile)
{
    SetImage(image);
    mTile = tile;
}

void ImageComponent::SetImage(Image* const image)
{
    mImage = image;
    // The old copy has to go along with its source: a new image could be allocated at the old
    // one's address and pass the mScaledFrom test in Paint.
    mScaledImage = nullptr;
    mScaledFrom = nullptr;
    if (image != nullptr)
        SetSize(image->GetWidth(), image->GetHeight());
}

void ImageComponent::GetDesiredSize(int& w, int& h)
{
    if (mImage == nullptr) {
        w = 10;
        h = 10;
        return;
    }
    w = mImage->GetWidth();
    h = mImage->GetHeight();
}

void ImageComponent::Paint(Graphics& g)
{
    Component::Paint(g);
    Image* const image = mImage.get();
    if (image == nullptr)
        return;
    const int w = GetWidth();
    const int h = GetHeight();
    if (mStretch) {
        // Changes the shared image itself, so other holders see the new size as well.
        if (image->GetWidth() != w || image->GetHeight() != h)
            image->SetSize(w, h);
        g.DrawImage(image, 0, 0);
        return;
    }
    if (mTile) {
        const int iw = image->GetWidth();
        const int ih = image->GetHeight();
        // A zero step would keep the loops below from ever ending.
        if (iw <= 0 || ih <= 0)
            return;
        g.PushClipRect(0, 0, w, h);
        // For a component 100 wide and tiles 30 wide, x takes 0, 30, 60 and 90; the last tile
        // would reach 120, which the clip cuts off.
        for (int x = 0; x < w; x += iw)
            for (int y = 0; y < h; y += ih)
                g.DrawImage(image, x, y);
        g.PopClipRect();
        return;
    }
    const bool large = image->GetWidth() >= kScaleMinWidth && image->GetHeight() >= kScaleMinHeight;
    if (large && (image->GetWidth() != w || image->GetHeight() != h || PlatGUIGetScale() != 1.0f)) {
        const bool reusable = mScaledImage != nullptr && mScaledFrom == image &&
                              PlatGUIImageAtScale(mScaledImage.get()) &&
                              mScaledImage->GetWidth() == w && mScaledImage->GetHeight() == h;
        if (!reusable) {
            // Cleared first, so if the conversion or the stretch fails, the source itself is drawn
            // and the next paint tries again.
            mScaledImage = nullptr;
            mScaledFrom = nullptr;
            const SmartPtr<NativeImage> native = image->GetNative(g.GetContext());
            if (native != nullptr) {
                const SmartPtr<NativeImage> scaled = PlatGUIStretchImage(native.get(), w, h);
                if (scaled != nullptr) {
                    mScaledImage = scaled.get();
                    mScaledFrom = image;
                }
            }
        }
        g.DrawImage(mScaledImage != nullptr ? mScaledImage.get() : image, 0, 0);
        return;
    }
    g.DrawImage(image, 0, 0);
}

void RectangleComponent::Paint(Graphics& g)
{
    Component::Paint(g);
    if (mSolidColor != -1) {
        g.SetColor(static_cast<unsigned int>(mSolidColor));
        g.FillRect(0, 0, GetWidth(), GetHeight());
    }
    if (mOutlineColor != -1) {
        g.SetColor(static_cast<unsigned int>(mOutlineColor));
        g.DrawRect(0, 0, GetWidth(), GetHeight());
    }
}

RectangleComponent3D::RectangleComponent3D(const bool up, const int thickness)
    : mThickness(thickness), mUp(up)
{}

void RectangleComponent3D::Paint(Graphics& g)
{
    const int w = GetWidth();
    const int h = GetHeight();
    if (mSolidColor != -1) {
        g.SetColor(static_cast<unsigned int>(mSolidColor));
        g.FillRect(0, 0, w, h);
    }
    // The first colour goes to the top and left edges, the second to the right and bottom;
    // swapping them turns raised into sunken.
    const unsigned int first = static_cast<unsigned int>(mUp ? mLightColor : mDarkColor);
    const unsigned int second = static_cast<unsigned int>(mUp ? mDarkColor : mLightColor);
    for (int i = 0; i < mThickness; ++i) {
        g.SetColor(first);
        g.DrawLine(i, i, w - 1 - i, i);
        g.DrawLine(i, i, i, h - 1 - i);
        g.SetColor(second);
        g.DrawLine(w - 1 - i, i, w - 1 - i, h - 1);
        g.DrawLine(i, h - 1 - i, w - 1, h - 1 - i);
    }
}

} // namespace QORAPI
