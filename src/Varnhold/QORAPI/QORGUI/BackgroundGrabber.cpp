/*
 * Keeps a picture of what lies under a component and draws it back before a repaint. The first
 * Paint copies that area from the window's offscreen image; Invalidate marks the grab, and the
 * next PrePaint draws it and removes the mark. Clear drops the grab so that Paint takes a new one.
 * For a translucent component, the Paint that grabs also lays the colour over the area, by the
 * graphics' own blending or pixel by pixel.
 */
#include "BackgroundGrabber.h"

#include "Component.h"
#include "Graphics.h"
#include "Window.h"

namespace QORAPI {

int64_t BackgroundGrabber::mImageOrderCounter = 0;

int TranslucentBlendAlpha(const int level)
{
    // Level 1 gives 223, level 4 gives 127 and level 7 gives 31.
    return (8 - level) * 255 / 8;
}

uint32_t TranslucentBlendPixel(const uint32_t p, const uint32_t c, const int level)
{
    // Shifting the whole word and masking each byte's top bits rounds every byte down on its own.
    const auto half = [](const uint32_t v) { return (v >> 1) & 0x7F7F7F7Fu; };
    const auto quarter = [](const uint32_t v) { return (v >> 2) & 0x3F3F3F3Fu; };
    const auto eighth = [](const uint32_t v) { return (v >> 3) & 0x1F1F1F1Fu; };
    // The colour gets 8 - level eighths, the background the rest: level 3 is 1/2 + 1/8 of the
    // colour and 1/4 + 1/8 of the background. The shares add up to one and round down, so no byte
    // carries into the next: at level 4, 255 over 255 gives 127 + 127 = 254.
    switch (level) {
    case 1: return half(c) + quarter(c) + eighth(c) + eighth(p);
    case 2: return half(c) + quarter(c) + quarter(p);
    case 3: return half(c) + eighth(c) + quarter(p) + eighth(p);
    case 4: return half(c) + half(p);
    case 5: return quarter(c) + eighth(c) + half(p) + eighth(p);
    case 6: return quarter(c) + half(p) + quarter(p);
    case 7: return eighth(c) + half(p) + quarter(p) + eighth(p);
    default: return p;
    }
}

void BackgroundGrabber::SetTranslucentColor(const int color, const int level)
{
    mTranslucentColor = color;
    mTranslucentLevel = level;
}

void BackgroundGrabber::Invalidate(Component*)
{
    if (mGrabbed)
        mRestorePending = true;
}

void BackgroundGrabber::Clear()
{
    // The image object stays, and Paint reuses it if the size still fits.
    mGrabbed = false;
    mRestorePending = false;
}

void BackgroundGrabber::SizeChanged(Component*) {}

void BackgroundGrabber::PrePaint(Component* const c, Graphics& g)
{
    if (!mGrabbed || !mRestorePending)
        return;
    if (mImage) {
        int cx = 0;
        int cy = 0;
        c->LocalToRoot(cx, cy);
        // The grab's place in the root, seen from the component's present place: grabbed at x 100
        // and now at 110, it is drawn at -10, over the old spot.
        g.DrawImage(mImage.get(), mX - cx, mY - cy);
    }
    mRestorePending = false;
}

void BackgroundGrabber::Paint(Component* const c, Graphics& g)
{
    if (mGrabbed)
        return;
    Window* const window = c->GetRootWindow();
    if (window == nullptr)
        return;
    mClip = g.GetCurrentClip();
    // Later grabs get higher numbers, across all components.
    mGrabOrder = mImageOrderCounter++;
    const int w = c->GetWidth();
    const int h = c->GetHeight();
    if (!mImage || mImage->GetWidth() != w || mImage->GetHeight() != h)
        mImage = window->CreateImage(w, h);
    NativeImage* const image = dynamic_cast<NativeImage*>(mImage.get());
    NativeImage* const offscreen = window->GetOffscreenImage();
    if (image != nullptr && offscreen != nullptr) {
        if (Graphics* const into = image->GetGraphics()) {
            int ox = 0;
            int oy = 0;
            // The root's origin in the component's coordinates, so that the part of the offscreen
            // image under the component lands at (0, 0) of the grab.
            c->RootToChild(ox, oy);
            into->DrawImage(offscreen, ox, oy);
        }
    }
    mX = 0;
    mY = 0;
    c->LocalToRoot(mX, mY);
    mGrabbed = true;

    if (!c->HasComponentFlags(kComponentTranslucent))
        return;
    const int level = mTranslucentLevel;
    const uint32_t color = static_cast<uint32_t>(mTranslucentColor);
    if (g.BlendSupported()) {
        g.SetColor(color);
        g.FillRectBlend(0, 0, w, h, TranslucentBlendAlpha(level));
        return;
    }
    if (image == nullptr)
        return;
    const SmartPtr<RawImage32> raw = image->GetRaw();
    if (!raw)
        return;
    // The copy is changed here, not through the graphics: a scheme colour is resolved first.
    uint32_t colorBytes = color;
    // The low five bits of a scheme colour pick its entry in the scheme's table.
    if (IsSystemColor(color) && g.mColorScheme != nullptr)
        colorBytes = g.mColorScheme->mColors[color & 0x1F];
    // With its top byte cleared, the colour adds nothing to the top byte of a blended pixel.
    colorBytes &= 0x00FFFFFFu;
    uint32_t* const words = raw->Words();
    const size_t count = static_cast<size_t>(raw->GetWidth()) * raw->GetHeight();
    for (size_t i = 0; i < count; ++i)
        words[i] = TranslucentBlendPixel(words[i], colorBytes, level);
    g.DrawImage(raw.get(), 0, 0);
}

} // namespace QORAPI
