// A test window as the platform window leaves it after Create: a display context, an off-screen
// picture of its size that the components paint into, and the platform's fonts. ContextTree
// pairs one with its window manager as the default window.
#pragma once

#include "DisplayContext.h"
#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "TestWindow.h"

#include <string>
#include <utility>
#include <vector>

namespace QORAPI {

class ContextWindow : public TestWindow
{
public:
    ContextWindow(const int width, const int height) : TestWindow(width, height)
    {
        mDisplayContext = new DisplayContext();
        mOffscreen = CreateImage(width, height);
    }

    SmartPtr<Font> PlatformGetFont(const FontDescriptor& descriptor) override
    {
        ++mFontsMade;
        return SmartPtr<Font>(new PlatGUIFont(mDisplayContext.get(), descriptor));
    }

    PlatNativeImage& Offscreen() const { return static_cast<PlatNativeImage&>(*mOffscreen); }
    uint32_t At(const int x, const int y) const
    {
        return Offscreen().GetSurface()->GetPixel(x, y) & 0x00FFFFFFu;
    }
    // Paints what is invalid into the off-screen picture, as a window's repaint does.
    void Repaint()
    {
        Graphics& g = *mOffscreen->GetGraphics();
        mRoot->PrePaint(g);
        mRoot->Paint(g);
    }

    int mFontsMade = 0;
};

using ColourNames = std::vector<std::pair<char, uint32_t>>;

// The off-screen picture as rows of letters, every step-th pixel each way: the letter of a named
// colour, else what `other` makes of the pixel.
inline std::vector<std::string> PixelLetters(const ContextWindow& w, const int width,
                                             const int height, const int step,
                                             const ColourNames& names, char (*other)(uint32_t))
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; y += step) {
        std::string row;
        for (int x = 0; x < width; x += step) {
            const uint32_t p = w.At(x, y);
            char c = other(p);
            for (const auto& [name, colour] : names)
                if (p == colour)
                    c = name;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

struct ContextTree
{
    explicit ContextTree(const int width = 64, const int height = 48)
    {
        mWindow = new ContextWindow(width, height);
        mManager.SetDefaultWindow(mWindow.get());
    }
    ~ContextTree()
    {
        mWindow->GetRootContainer()->RemoveAllChildren();
        mManager.ProcessEvents();
        mManager.SetDefaultWindow(nullptr);
        mWindow = nullptr;
    }

    RootContainer* Root() const { return mWindow->GetRootContainer(); }

    WindowManager mManager;
    SmartPtr<ContextWindow> mWindow;
};

} // namespace QORAPI
