/*
 * Paints the area behind a control in a fixed order: fill, outline, tiled image, then a component
 * on top. A stretched image replaces all of these, so its branch returns early. Each constructor
 * sets its own source and leaves the rest at the header's defaults, where a colour of -1 means
 * none.
 */
#include "Background.h"

#include "Graphics.h"

namespace QORAPI {

Background::Background() : mColor(static_cast<int32_t>(kSystemColorBase + kColorBack)) {}

Background::Background(Image* const image) : mImage(image) {}

Background::Background(const int color, const int borderColor)
    : mColor(color), mBorderColor(borderColor)
{}

Background::Background(Component* const component) : mComponent(component) {}

void Background::Init()
{
    mColor = -1;
    mBorderColor = -1;
    mScrolls = true;
    mStretch = false;
}

void Background::Paint(Graphics& g, const int x, const int y, const int width, const int height,
                       const int scrollX, const int scrollY)
{
    if (mStretch && mImage) {
        // Resizes the held image object itself, and only when the size differs.
        if (mImage->GetWidth() != width || mImage->GetHeight() != height)
            mImage->SetSize(width, height);
        g.DrawImage(mImage.get(), x, y);
        return;
    }
    // Everything below draws from (0, 0); the opposite translation at the end restores the
    // caller's origin.
    g.Translate(x, y);
    if (mColor != -1) {
        g.SetColor(static_cast<unsigned int>(mColor));
        g.FillRect(0, 0, width, height);
    }
    if (mBorderColor != -1) {
        g.SetColor(static_cast<unsigned int>(mBorderColor));
        g.DrawRect(0, 0, width, height);
    }
    // A missing or empty image gives 0 and skips the tiling, where 0 would divide by zero in the
    // remainder.
    const int w = mImage ? mImage->GetWidth() : 0;
    const int h = mImage ? mImage->GetHeight() : 0;
    if (w > 0 && h > 0) {
        g.PushClipRect(0, 0, width, height);
        // The remainder keeps the sign of the scroll value, so a negative scroll starts the
        // tiles right of or below the origin.
        const int x0 = mScrolls ? -(scrollX % w) : 0;
        // With a scroll of 70 and tiles 32 high, the rows start at -6, 26, 58 and so on; the clip
        // cuts off what lies outside.
        const int y0 = mScrolls ? -(scrollY % h) : 0;
        for (int ty = y0; ty < height; ty += h)
            for (int tx = x0; tx < width; tx += w)
                g.DrawImage(mImage.get(), tx, ty);
        g.PopClipRect();
    }
    if (mComponent) {
        mComponent->SetSize(width, height);
        mComponent->Invalidate();
        mComponent->Paint(g);
    }
    g.Translate(-x, -y);
}

} // namespace QORAPI
