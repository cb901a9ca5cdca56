// The drawing front end and the fonts of this platform: PlatGraphics draws every hook into a
// 32-bit software surface, mapping logical coordinates to physical pixels by the surface's scale;
// PlatGUIFont measures and draws with the platform's font engine, following the GUI scale lazily
// and keeping one second font for a surface of another scale. Metrics are logical.
#pragma once

#include "Font.h"
#include "Graphics.h"
#include "Surface.h"

#include <string>

struct PlatFont;

namespace QORAPI {

class PlatGraphics : public Graphics
{
public:
    PlatGraphics() = default;
    ~PlatGraphics() override;

    void ClearClipRectHook() override;
    void SetClipRectHook(int x, int y, int w, int h) override;
    // The pixel as 0x00BBGGRR (red and blue exchanged, the top byte dropped).
    unsigned int GetPixelHook(int x, int y) override;
    void SetPixelHook(int x, int y, unsigned int c) override;
    void DrawLineHook(int x1, int y1, int x2, int y2) override;
    void DrawRectHook(int x, int y, int w, int h) override;
    void DrawDottedRectHook(int x, int y, int w, int h) override;
    void FillRectHook(int x, int y, int w, int h) override;
    void DrawPolygonHook(tagPOINT* points, int n) override;
    void FillPolygonHook(tagPOINT* points, int n) override;
    void DrawEllipseHook(int x, int y, int w, int h) override;
    void FillEllipseHook(int x, int y, int w, int h) override;
    void DrawArcHook(int x, int y, int w, int h, int start, int sweep) override;
    void FillRectBlendHook(int x, int y, int w, int h, int alpha) override;
    void Attach(DisplayContext* context) override;
    void Detach() override;
    bool BlendSupported() override { return true; }

    // The surface with the current colour set; null without a surface or pixel memory.
    SurfaceBase* PrepareSurface();
    SurfaceBase* GetSurface() const { return mSurface; }

private:
    void ScaledLine(SurfaceBase* surface, float s, int x1, int y1, int x2, int y2);

    SurfaceBase* mSurface = nullptr;
};

class PlatGUIFont : public Font
{
public:
    PlatGUIFont(DisplayContext* context, const FontDescriptor& descriptor);
    ~PlatGUIFont() override;

    void PrepareContext(DisplayContext* context) override;
    void DrawString(DisplayContext* context, const GUIString& text, unsigned short start,
                    unsigned short count, int x, int y) override;
    int GetStringWidth(const GUIString& text, unsigned short start, unsigned short count) override;
    int GetCharacterWidth(int c) override;
    int GetHeight() override;
    int GetAscent() override;
    int GetDescent() override;

    void Make();
    // Re-makes the main font when the GUI scale changed.
    void Sync();
    // The main font for its scale, else the cached second font (re-made for another scale).
    PlatFont* GetFontAt(float scale);

    float GetMainScale() const { return mMainScale; }
    float GetSecondScale() const { return mSecondScale; }
    PlatFont* GetSecondFont() const { return mSecondFont; }

private:
    PlatFont* CreateAt(float scale) const;
    int Measure(const std::string& text);

    PlatFont* mMainFont = nullptr;
    float mMainScale = 1.0f;
    PlatFont* mSecondFont = nullptr;
    float mSecondScale = 0.0f;
    int32_t mHeight = 0;
    int32_t mAscent = 0;
    int32_t mDescent = 0;
};

// The pixel height of a font of that many points at the scale: 96 dots per inch, rounded, scaled
// and at least 1.
int PlatGUIFontPixelHeight(int size, float scale);

// The n wide characters in the platform's 8-bit text encoding (empty for null or 0).
std::string PlatGUIToText(const wchar_t* text, unsigned short n);

} // namespace QORAPI
