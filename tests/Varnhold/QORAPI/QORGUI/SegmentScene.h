// Fixtures of the page-text tests: the fake platform's box font at a size where every character
// (the space too) is 10 wide and a line 25 high with the baseline 20 below its top, plain blocks
// of a given size (images without spacing), laying out and dumping a flow, and an in-memory
// canvas to paint segments into.
#pragma once

#include "FakePlat.h"
#include "ImageLineSegment.h"
#include "MultiLineElement.h"
#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "SegmentDump.h"
#include "Surface.h"
#include "TextLineSegment.h"

#include <string>
#include <vector>

namespace QORAPI {

// The box font on the fake platform in force.
inline SmartPtr<Font> MakeBoxFont()
{
    PlatGUISetScale(1.0f);
    return SmartPtr<Font>(new PlatGUIFont(nullptr, FontDescriptor("Box", 0, 15)));
}

// A text in the box font.
inline SmartPtr<TextLineSegment> BoxText(Font* box, const char* text,
                                         const unsigned int color = 0x000000)
{
    return SmartPtr<TextLineSegment>(new TextLineSegment(GUIString(text), color, box));
}

// Its own fake platform and box font; scenes with a window of their own use MakeBoxFont alone.
struct SegmentScene
{
    SegmentScene() : mBox(MakeBoxFont()) {}

    SmartPtr<TextLineSegment> Text(const char* text, const unsigned int color = 0x000000) const
    {
        return BoxText(mBox.get(), text, color);
    }
    // An image segment of exactly w x h (no spacing) on a blank image.
    static SmartPtr<ImageLineSegment> Block(const int w, const int h)
    {
        const SmartPtr<Image> image(new Image(w, h));
        const SmartPtr<ImageLineSegment> block(new ImageLineSegment(image.get()));
        block->mHSpace = 0;
        return block;
    }
    // Numbers the flow from 0, lays it out in the width, positions it at (0, 0) and dumps it.
    static std::string LayOut(MultiLineElement& flow, const int width)
    {
        SegmentContextGuard::Number(&flow);
        flow.SetMaxWidth(width);
        flow.SetViewport(nullptr, 0, 0);
        return DumpFlow(flow);
    }

    FakePlat mPlat;
    SmartPtr<Font> mBox;
};

// Lays out the flow at the width with the segments numbered from 0, as SegmentScene::LayOut.
inline std::string LayOutFlow(MultiLineElement& flow, const int width)
{
    return SegmentScene::LayOut(flow, width);
}

// A white surface of the size at scale 1 and its graphics, on the default colour scheme.
struct Canvas
{
    Canvas(const int w, const int h)
        : mImage(new PlatNativeImage(nullptr, w, h, 1.0f)),
          mGraphics(static_cast<PlatGraphics*>(mImage->GetGraphics())), mScheme(new ColorScheme())
    {
        mGraphics->mColorScheme = mScheme.get();
        mGraphics->SetColor(0xFFFFFF);
        mGraphics->FillRect(0, 0, w, h);
    }
    SurfaceBase& Surface() const { return *mImage->GetSurface(); }
    uint32_t Pixel(const int x, const int y) const { return Surface().GetPixel(x, y) & 0xFFFFFF; }
    std::vector<uint32_t> Pixels() const
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < Surface().GetHeight(); ++y)
            for (int x = 0; x < Surface().GetWidth(); ++x)
                out.push_back(Pixel(x, y));
        return out;
    }
    // One character a pixel: '.' for white, '#' for the colour given, '?' for any other.
    std::vector<std::string> Art(const uint32_t ink) const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < Surface().GetHeight(); ++y) {
            std::string row;
            for (int x = 0; x < Surface().GetWidth(); ++x) {
                const uint32_t p = Pixel(x, y);
                row += p == 0xFFFFFF ? '.' : p == ink ? '#' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    Graphics& G() const { return *mGraphics; }

    SmartPtr<PlatNativeImage> mImage;
    PlatGraphics* mGraphics;
    SmartPtr<ColorScheme> mScheme;
};

} // namespace QORAPI
