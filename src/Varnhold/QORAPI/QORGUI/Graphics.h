// The toolkit's drawing front end: the state of one paint pass (target, translation, colour, font,
// clip stack and colour scheme). It turns component-relative coordinates into target coordinates,
// resolves system colours (0x80000000 + i is entry i of the scheme) and hands every primitive to
// a virtual hook that the platform implements (PlatGraphics).
#pragma once

#include "DisplayContext.h"
#include "Font.h"
#include "GUIString.h"
#include "QORRectangle.h"
#include "RefCount.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class Image;

constexpr uint32_t kSystemColorBase = 0x80000000;
constexpr int kColorSchemeSize = 17;

enum SystemColor : int32_t
{
    kColor3DDarkShadow = 0,
    kColor3DFace,
    kColor3DHilight,
    kColor3DShadow,
    kColorScrollbar,
    kColorButtonText,
    kColorGrayText,
    kColorHilight,
    kColorHilightText,
    kColorToolTipBack,
    kColorToolTipText,
    kColorMenuBack,
    kColorMenuText,
    kColorBack,
    kColorText,
    kColorLink,
    kColorLinkDown,
};

// Whether the colour word is a reference to a scheme entry (0x80000000 to 0x80000010).
constexpr bool IsSystemColor(const uint32_t c)
{
    return static_cast<int32_t>(c) <= static_cast<int32_t>(kSystemColorBase + 16);
}

class ColorScheme : public RefCount
{
public:
    // The generic defaults.
    ColorScheme();
    // Entries 0 to 14 take this platform's values (Link and LinkDown keep the generic ones).
    void SetPlatformDefaults();

    uint32_t mColors[kColorSchemeSize];
};

// The name of scheme entry i as the layout language writes it.
const char* ColorSchemeEntryName(int index);

struct tagPOINT
{
    int32_t x;
    int32_t y;
};

class Graphics
{
public:
    Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void Translate(int dx, int dy);
    void DoTranslate(int& x, int& y) const;
    void SetColor(unsigned int c);
    void SetSysColor(int index);
    unsigned int GetStandardColor(int index) const;
    void SetPixel(int x, int y, unsigned int c);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawRect(int x, int y, int w, int h);
    void FillRect(int x, int y, int w, int h);
    void DrawDottedRect(int x, int y, int w, int h);
    void FillRectBlend(int x, int y, int w, int h, int alpha);
    void DrawEllipse(int x, int y, int w, int h);
    void FillEllipse(int x, int y, int w, int h);
    void DrawArc(int x, int y, int w, int h, int start, int sweep);
    void DrawImage(Image* image, int x, int y);
    void DrawImage(Image* image, int x, int y, int sx, int sy, int w, int h);
    void SetFont(Font* font);
    void DrawString(const GUIString& text, int x, int y);
    void DrawString(const GUIString& text, unsigned short start, unsigned short count, int x,
                    int y);
    void PushClipRect(int x, int y, int w, int h);
    void PopClipRect();
    void PerformClip();

    virtual void ClearClipRectHook();
    virtual void SetClipRectHook(int x, int y, int w, int h);
    virtual unsigned int GetPixelHook(int x, int y);
    virtual void SetPixelHook(int x, int y, unsigned int c);
    virtual void SetColorHook();
    virtual void DrawLineHook(int x1, int y1, int x2, int y2);
    virtual void DrawRectHook(int x, int y, int w, int h);
    virtual void DrawDottedRectHook(int x, int y, int w, int h);
    virtual void FillRectHook(int x, int y, int w, int h);
    virtual void DrawPolygonHook(tagPOINT* points, int n);
    virtual void FillPolygonHook(tagPOINT* points, int n);
    virtual void DrawEllipseHook(int x, int y, int w, int h);
    virtual void FillEllipseHook(int x, int y, int w, int h);
    virtual void DrawArcHook(int x, int y, int w, int h, int start, int sweep);
    virtual void FillRectBlendHook(int x, int y, int w, int h, int alpha);
    virtual ~Graphics();
    virtual void Attach(DisplayContext* context);
    virtual void Detach();
    virtual bool BlendSupported();

    DisplayContext* GetContext() const { return mContext.get(); }
    Font* GetFont() const { return mFont.get(); }
    unsigned int GetColor() const { return mColor; }
    int GetTranslateX() const { return mTranslateX; }
    int GetTranslateY() const { return mTranslateY; }
    const QORRectangle& GetCurrentClip() const { return mCurrentClip; }
    size_t GetClipDepth() const { return mClipStack.size(); }

    // Resolves system colours; containers set it on each child before painting it.
    ColorScheme* mColorScheme = nullptr;

protected:
    SmartPtr<DisplayContext> mContext;
    int mTranslateX = 0;
    int mTranslateY = 0;
    SmartPtr<Font> mFont;
    unsigned int mColor = 0;
    std::vector<QORRectangle> mClipStack;
    QORRectangle mCurrentClip;
};

// The clip that stands for "no clip": (-10,000,000, -10,000,000, 20,000,001 x 20,000,001).
QORRectangle UnboundedClip();

} // namespace QORAPI
